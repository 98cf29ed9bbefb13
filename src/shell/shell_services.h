#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

// The services of other subsystems that the main window, the project
// manager and the download component call. Each module sets the hooks it
// provides when it starts; while a hook is empty the caller says plainly
// that the service is not available yet in this build.
struct TShellServices {
  // Whether the computer is on line (platform Is_Internet_Connected unless
  // replaced).
  std::function<bool()> Is_Internet_Connected;

  // --- Lookup tables of the project (data dictionary and table editors) ---
  // Every lookup table of the project with its kind (1 to 19), ordered by
  // kind and name.
  std::function<std::vector<std::pair<std::string, int>>()> Lookup_Table_List;
  // Opens the lookup-table editor on a table of a kind (a new name creates it).
  std::function<void(const std::string& table, int kind)> Edit_Misc_Table;
  // Deletes or renames a lookup table by its kind's type name.
  std::function<void(const std::string& type_name, const std::string& table)> Delete_Misc_Table;
  std::function<void(const std::string& type_name, const std::string& old_name, const std::string& new_name)>
      Rename_Misc_Table;
  // Opens the system-table editor on a system-database table (kinds 20 to 24).
  std::function<void(const std::string& table, int kind)> Edit_System_Table;
  // The type-table editor by key ("LITHOLOGY_TYPE_TABLE", "PATTERN_TABLE" ...).
  std::function<void(const std::string& key, bool flag)> Edit_Type_Table;
  // The track-name editor on one of the type-name queries ("qIntervalNames" ...).
  std::function<void(const std::string& query_name)> Edit_Track_Names;
};

TShellServices& Shell_Services();
