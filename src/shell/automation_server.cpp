#include "shell/automation_server.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <exception>
#include <iostream>
#include <system_error>

#include "commands/command_services.h"
#include "commands/script_processor.h"
#include "platform/errors/ov_error.h"
#include "core/location_fields.h"
#include "core/program_environment.h"
#include "core/program_variables.h"
#include "core/safe_save.h"
#include "core/service_slots.h"
#include "core/text_utilities.h"
#include "core/zardoz.h"
#include "database/dm.h"
#include "database/global_obj.h"
#include "core/db/db_query.h"
#include "platform/known_folders.h"

namespace {

bool script_running = false;

Tdm& project_module() {
  if (!dm) throw EOvError(Not_Available_Text("The project database module"));
  return *dm;
}

TGlobalObj& current_project() {
  if (!GlobalObj) throw EOvError(Not_Available_Text("The current project"));
  return *GlobalObj;
}

const TAutomationWindow& window_hooks() { return Automation_Window(); }

// The text after "key=" (any case) up to the next ";". A value that no ";"
// ends counts as missing, as older clients expect.
std::string connection_value(const std::string& connection, const std::string& key) {
  const std::string lowered = Lower_Case(connection);
  const std::size_t at = lowered.find(Lower_Case(key) + "=");
  if (at == std::string::npos) return {};
  const std::size_t start = at + key.size() + 1;
  const std::size_t end = connection.find(';', start);
  if (end == std::string::npos) return {};
  return connection.substr(start, end - start);
}

// Point rows are checked before anything is deleted, so that a bad call
// leaves the project's table as it was.
void check_points(const std::vector<std::vector<double>>& points, int count, std::size_t width, const char* what) {
  if (static_cast<std::size_t>(count) > points.size())
    throw EOvError(std::string(what) + ": " + std::to_string(count) + " points announced, " +
                   std::to_string(points.size()) + " given");
  for (int i = 0; i < count; ++i) {
    const auto& point = points[static_cast<std::size_t>(i)];
    if (point.size() < width)
      throw EOvError(std::string(what) + ": point " + std::to_string(i) + " needs " + std::to_string(width) +
                     " coordinates");
    // A NaN would reach the table as an empty coordinate, an infinity as a
    // point no section can be drawn through.
    for (std::size_t axis = 0; axis < width; ++axis)
      if (!std::isfinite(point[axis]))
        throw EOvError(std::string(what) + ": point " + std::to_string(i) + " has a coordinate that is no number");
  }
}

// The Exec line of a service file splits at blanks; a path with blanks or
// quotes is quoted, with its quotes and backslashes escaped.
std::string exec_argument(const std::string& path) {
  if (path.find_first_of(" \t\"'\\") == std::string::npos) return path;
  std::string quoted = "\"";
  for (const char c : path) {
    if (c == '"' || c == '\\') quoted += '\\';
    quoted += c;
  }
  return quoted + "\"";
}

}  // namespace

TAutomationWindow& Automation_Window() {
  static TAutomationWindow hooks;
  return hooks;
}

namespace {

[[maybe_unused]] const bool automation_window_slots = [] {
  using W = TAutomationWindow;
  auto slot = []<class M>(const char* name, M W::*member) {
    Register_Member_Slot(std::string("Automation_Window.") + name, false, &Automation_Window, member);
  };
  slot("Window_State", &W::Window_State);
  slot("Set_Window_State", &W::Set_Window_State);
  slot("Window_Handle", &W::Window_Handle);
  slot("Close_Viewer_Windows", &W::Close_Viewer_Windows);
  slot("Set_Project_Folder", &W::Set_Project_Folder);
  return true;
}();

}  // namespace

bool TOV_OCL::Script_Running() { return script_running; }

void TOV_OCL::reported(const char* member, const std::function<void()>& body) {
  try {
    body();
  } catch (const std::exception& failure) {
    // The client gets success; the reason stays with the user's run log.
    const std::string line = std::string("Automation call ") + member + " failed: " + failure.what();
    std::cerr << line << "\n";
    Zardoz_Log_Line(line);
  }
}

int TOV_OCL::WindowState() {
  int state = 0;
  reported("WindowState", [&] {
    if (!window_hooks().Window_State) throw EOvError(Not_Available_Text("The main window"));
    state = window_hooks().Window_State();
  });
  return state;
}

void TOV_OCL::SetWindowState(int state) {
  reported("WindowState", [&] {
    if (!window_hooks().Set_Window_State) throw EOvError(Not_Available_Text("The main window"));
    try {
      window_hooks().Set_Window_State(state);
    } catch (const std::exception&) {
      // A state the window cannot take is left as it is.
    }
  });
}

std::uint64_t TOV_OCL::WHandle() {
  std::uint64_t handle = 0;
  reported("WHandle", [&] {
    if (!window_hooks().Window_Handle) throw EOvError(Not_Available_Text("The main window"));
    handle = window_hooks().Window_Handle();
  });
  return handle;
}

bool TOV_OCL::Run_Ocl(const std::string& OCL_Name, bool Prompt) {
  bool value = false;
  reported("Run_Ocl", [&] {
    if (!DNA) throw EOvError(Not_Available_Text("The program environment"));
    DNA->Set_Batch_Mode(true);
    script_running = true;
    try {
      // Only a script file that exists is run: a client cannot make the
      // program read a folder or a device as a script.
      std::error_code error;
      if (std::filesystem::is_regular_file(OCL_Name, error)) {
        // A script that reported errors did not do what the client asked,
        // even when it was read to its end.
        int errors = 0;
        value = RunOclScript(OCL_Name, !Prompt, &errors) && errors == 0;
      } else {
        Zardoz_Log_Line("Automation: the script \"" + OCL_Name + "\" does not exist.");
      }
    } catch (...) {
      script_running = false;
      DNA->Set_Batch_Mode(false);
      throw;
    }
    script_running = false;
    // The window stays as the user left it: minimising it after every call
    // took it away from someone working in it while a client ran scripts.
    DNA->Set_Batch_Mode(false);
  });
  return value;
}

void TOV_OCL::CloseSC2D() {
  reported("CloseSC2D", [&] {
    if (window_hooks().Close_Viewer_Windows) window_hooks().Close_Viewer_Windows();
    project_module().CloseDatabase();
  });
}

int TOV_OCL::Version() {
  int version = 0;
  reported("Version", [&] { version = project_module().Version(); });
  return version;
}

void TOV_OCL::AddProfilePoints(float x1, float y1, float x2, float y2) {
  reported("AddProfilePoints", [&] {
    // Settings hold numbers only: a NaN or an infinity written there would
    // make every later reading of the profile fail.
    for (const float coordinate : {x1, y1, x2, y2})
      if (!std::isfinite(coordinate)) throw EOvError("AddProfilePoints: a coordinate is no number");
    SetVarFloat("PROFILE", "X1", x1);
    SetVarFloat("PROFILE", "Y1", y1);
    SetVarFloat("PROFILE", "X2", x2);
    SetVarFloat("PROFILE", "Y2", y2);
  });
}

void TOV_OCL::AddSectionPoints(const std::vector<std::vector<double>>& points, int Count) {
  reported("AddSectionPoints", [&] {
    if (Count < 2) return;
    check_points(points, Count, 2, "AddSectionPoints");
    std::vector<xy_type> section;
    for (int i = 0; i < Count; ++i) {
      const auto& point = points[static_cast<std::size_t>(i)];
      section.push_back({point[0], point[1]});
    }
    project_module().WriteSection(section);
  });
}

void TOV_OCL::AddFencePoints(const std::vector<std::vector<double>>& points, int Count) {
  reported("AddFencePoints", [&] {
    if (Count == 0) return;
    // A negative count empties the table and adds nothing.
    if (Count > 0) check_points(points, Count, 4, "AddFencePoints");
    std::vector<xy_line_type> fence;
    for (int i = 0; i < Count; ++i) {
      const auto& point = points[static_cast<std::size_t>(i)];
      fence.push_back({point[0], point[1], point[2], point[3]});
    }
    project_module().WriteFence(fence);
  });
}

int TOV_OCL::GetFieldList(std::vector<std::pair<std::string, std::string>>& Fields) {
  Fields.clear();
  try {
    std::vector<std::string> descriptions;
    std::vector<std::string> names;
    const TOptionalFieldFilter filter;
    Load_Location_Field_List(descriptions, names, &filter);
    for (std::size_t i = 0; i < names.size() && i < descriptions.size(); ++i)
      Fields.emplace_back(names[i], descriptions[i]);
  } catch (const std::exception& failure) {
    Zardoz_Log_Line(std::string("Automation call GetFieldList failed: ") + failure.what());
    Fields.clear();
  }
  return static_cast<int>(Fields.size());
}

bool TOV_OCL::SetProjFolder(const std::string& Folder) {
  try {
    if (!TGlobalObj::ValidateFolder(Folder)) return false;
    if (window_hooks().Set_Project_Folder) {
      window_hooks().Set_Project_Folder(Folder);
      // The window may keep its project: the user declines a new database
      // or keeps a window with unsaved work open. The client is told so.
      if (!GlobalObj) return false;
      std::error_code error;
      return std::filesystem::equivalent(Folder, GlobalObj->project_folder(), error) && !error;
    }
    // Without a main window (a program started only to serve a client) the
    // project changes as a script's PROJECT: line changes it.
    return Change_Project_Folder(Folder);
  } catch (const std::exception& failure) {
    Zardoz_Log_Line(std::string("Automation call SetProjFolder failed: ") + failure.what());
    return false;
  }
}

int TOV_OCL::GetProjectInfo(TProjectInfo& Project) {
  Project = TProjectInfo();
  try {
    TGlobalObj& project = current_project();
    const TConnectionParts parts = Connection_Parts(project_module().ConnectionString());
    Project.Kind = parts.Kind;
    Project.Texts = {project.project(), project.project_folder()};
    if (parts.Kind == 0) {
      Project.Texts.push_back(project.ProjectDB());
    } else {
      Project.Texts.push_back(parts.Server);
      Project.Texts.push_back(parts.Database);
    }
    return static_cast<int>(Project.Texts.size()) + 1;
  } catch (const std::exception& failure) {
    Zardoz_Log_Line(std::string("Automation call GetProjectInfo failed: ") + failure.what());
    Project = TProjectInfo();
    return 0;
  }
}

int TOV_OCL::GetStratItems(std::vector<std::string>& StratItems) {
  StratItems.clear();
  try {
    auto units = project_module().GetStratUnits(true, "GValue");
    for (; !units->Eof(); units->Next()) StratItems.push_back(units->FieldByName("Name").AsString());
  } catch (const std::exception& failure) {
    Zardoz_Log_Line(std::string("Automation call GetStratItems failed: ") + failure.what());
    StratItems.clear();
  }
  return static_cast<int>(StratItems.size());
}

TConnectionParts Connection_Parts(const std::string& connection_string) {
  TConnectionParts parts;
  const std::string provider = Lower_Case(connection_value(connection_string + ";", "Provider"));
  if (provider != "sqloledb" && provider != "postgresql") return parts;
  parts.Kind = 1;
  parts.Server = connection_value(connection_string, "Data Source");
  if (parts.Server.empty()) parts.Server = connection_value(connection_string, "Server");
  parts.Database = connection_value(connection_string, "Initial Catalog");
  if (parts.Database.empty()) parts.Database = connection_value(connection_string, "Database");
  return parts;
}

std::filesystem::path Automation_Service_File() {
  return platform::Local_App_Data_Folder() / "dbus-1" / "services" / (std::string(Automation_Service_Name) + ".service");
}

bool Register_Automation_Service(const std::filesystem::path& program_file, std::string& error) {
  try {
    const std::filesystem::path file = Automation_Service_File();
    std::filesystem::create_directories(file.parent_path());
    const std::string text = std::string("[D-BUS Service]\nName=") + Automation_Service_Name +
                             "\nExec=" + exec_argument(program_file.string()) + " -Embedding\n";
    Save_File_Safely(file.string(), text);
    return true;
  } catch (const std::exception& failure) {
    error = failure.what();
    return false;
  }
}

bool Unregister_Automation_Service(std::string& error) {
  std::error_code code;
  std::filesystem::remove(Automation_Service_File(), code);
  if (!code) return true;
  error = "Unable to remove " + Automation_Service_File().string() + ": " + code.message();
  return false;
}
