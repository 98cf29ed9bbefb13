#pragma once

#include <string>
#include <utility>
#include <vector>

// What script DEFINE lines and the menu-settings reset need from the project
// database and the grid model. Those subsystems register one implementation
// when they start; until then the operations that need them say that they are
// not available yet.

// The lookup-table kinds that table variables load.
enum class TScriptTableKind { XY_Table = 5, XY_Pair_Table = 6, Profile_Table = 9 };

// The open project's database connection, as the project settings store it.
struct TProjectConnectionSettings {
  std::string Data_Source;
  bool Login_Prompt = false;
  bool Execute_Scripts = false;
};

class IScriptDataServices {
 public:
  virtual ~IScriptDataServices() = default;
  // The track types of a kind (1 interval, 2 interval text, 3 point, 4 point
  // text, 5 time interval) as (number, name), in table order.
  virtual std::vector<std::pair<int, std::string>> Track_Names(int track_kind) = 0;
  // True when the project holds a lookup table of that name and kind.
  virtual bool Misc_Table_Exists(const std::string& table, TScriptTableKind kind) = 0;
  // Loads the points, pairs or profile of a file, or of a project lookup
  // table, into the grid model's object of that kind and stores it (the
  // Section or Fence table, or the profile variables).
  virtual void Store_Table_From_File(TScriptTableKind kind, const std::string& file_name) = 0;
  virtual void Store_Table_From_Project(TScriptTableKind kind, const std::string& table) = 0;
  virtual TProjectConnectionSettings Project_Connection() = 0;
};

// Not owned; nullptr removes them.
void Set_Script_Data_Services(IScriptDataServices* services);
IScriptDataServices* Script_Data_Services();
