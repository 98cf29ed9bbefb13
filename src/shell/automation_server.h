#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

// The automation object that outside programs (the project converter, user
// scripts) drive over the session bus: run command scripts, read the
// project and hand over profile, section and fence points. This half holds
// what each member does; automation_adaptor.h puts it on the bus.
//
// Members come in two kinds. Reported members turn any failure into a line of
// the run log and still answer the client with success, so that a client
// never sees a half-finished call as an error it cannot interpret. The plain
// members (GetFieldList, SetProjFolder, GetProjectInfo, GetStratItems) answer
// 0, false or an empty list after a failure.

// The bus names the object answers under.
inline constexpr const char* Automation_Service_Name = "Orvane16.OV_OCL";
inline constexpr const char* Automation_Object_Path = "/OV_OCL";
inline constexpr const char* Automation_Interface_Name = "Orvane16.IOV_OCL";

// What the object needs from the main window; the window installs these when
// it exists. While a hook is empty the member says that the window is not
// available yet.
struct TAutomationWindow {
  // 0 normal, 1 minimised, 2 maximised.
  std::function<int()> Window_State;
  std::function<void(int state)> Set_Window_State;
  // The native id of the program's top window (0 when it has none).
  std::function<std::uint64_t()> Window_Handle;
  // Closes the 2D and 3D viewers, the options forms and the page-layout
  // editors, last opened first.
  std::function<void()> Close_Viewer_Windows;
  // Makes a folder the project folder as the main window does.
  std::function<void(const std::string& folder)> Set_Project_Folder;
};

TAutomationWindow& Automation_Window();

class TOV_OCL {
 public:
  // --- Reported members ---
  int WindowState();
  void SetWindowState(int state);
  std::uint64_t WHandle();
  // Runs a script file in batch mode: unattended unless prompt. False for a
  // file that does not exist, a script that did not reach its end or one that
  // reported errors. The main window keeps its state; batch mode is off
  // again afterwards.
  bool Run_Ocl(const std::string& OCL_Name, bool Prompt);
  void CloseSC2D();
  // The project database's version number (-1 without a project database).
  int Version();
  void AddProfilePoints(float x1, float y1, float x2, float y2);
  // Each point row holds X and Y (section) or X1, Y1, X2, Y2 (fence); a row
  // that is too short, or a Count beyond the rows given, refuses the call
  // before the table is touched.
  void AddSectionPoints(const std::vector<std::vector<double>>& points, int Count);
  void AddFencePoints(const std::vector<std::vector<double>>& points, int Count);

  // --- Plain members ---
  // Pairs of field name and short description.
  int GetFieldList(std::vector<std::pair<std::string, std::string>>& Fields);
  bool SetProjFolder(const std::string& Folder);
  // {0, name, folder, database file} for an embedded database; {1, name,
  // folder, server, database} for a server database. Numbers are the
  // integers 0 or 1, the rest texts.
  struct TProjectInfo {
    int Kind = 0;
    std::vector<std::string> Texts;
  };
  int GetProjectInfo(TProjectInfo& Project);
  int GetStratItems(std::vector<std::string>& StratItems);

  // Whether a script started by Run_Ocl is under way (calls that arrive while
  // it pumps events are refused by the bus side).
  static bool Script_Running();

 private:
  // Runs a reported member's body: a failure goes to the run log.
  void reported(const char* member, const std::function<void()>& body);
};

// The parts of a connection string: the server's host and its database
// (empty when the string names none); kind 1 for a server database.
struct TConnectionParts {
  int Kind = 0;
  std::string Server;
  std::string Database;
};
TConnectionParts Connection_Parts(const std::string& connection_string);

// The service file that lets the session bus start the program for a client:
// <XDG data home>/dbus-1/services/Orvane16.OV_OCL.service.
std::filesystem::path Automation_Service_File();
// Writes it (starting program_file with the Embedding switch) or removes it.
// False after an error, which has been written to error.
bool Register_Automation_Service(const std::filesystem::path& program_file, std::string& error);
bool Unregister_Automation_Service(std::string& error);
