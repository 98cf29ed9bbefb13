/*
 * Fills the shell's service slots with functions that open the table dialogs or work on the tables
 * through TMTableMaker. The callers need only the slots, and table kinds cross them as plain int.
 * The functions look up dm and dmSys when they are called, so the hooks can be installed before a
 * database is open. Most actions run inside reporting, which turns a failure into a message.
 */
#include "shell/program/lookup_table_hooks.h"

#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "core/run_messages.h"
#include "core/ui/help_window.h"
#include "database/dm.h"
#include "database/misc_table_maker.h"
#include "database_tools/ui/data_edit_form.h"
#include "database_tools/ui/lookup_dialogs_install.h"
#include "database_tools/ui/lookup_kind_install.h"
#include "database_tools/ui/table_list_dialog.h"
#include "database_tools/ui/type_table_dialogs_install.h"
#include "graphics_tables/system_database.h"
#include "plot2d/ui/plot_dialog_services.h"
#include "shell/shell_services.h"

namespace {

// Runs the action and shows a std::exception as a run error instead of passing it on. The caller
// gets no sign of the failure, so a result must be preset before the call.
template <typename F>
void reporting(F&& action) {
  try {
    action();
  } catch (const std::exception& error) {
    Report_Run_Error("Error", error.what());
  }
}

}  // namespace

void Install_Lookup_Table_Hooks() {
  Install_Lookup_Table_Dialogs();
  Install_Lookup_Kind_Tools();
  Lookup_Editor_Kind_Tools().ShowHelp = Show_Help_Topic;

  TShellServices& services = Shell_Services();
  services.Lookup_Table_List = [] {
    std::vector<std::pair<std::string, int>> tables;
    // Without an open project database the list is empty, which is not reported as an error.
    if (!dm || !dm->ADOConnection1.Connected()) return tables;
    TMTableMaker maker(dm->ADOConnection1);
    std::vector<TMTableListItem> items;
    maker.GetTableList(items);
    for (const TMTableListItem& item : items) tables.emplace_back(item.Name, static_cast<int>(item.TableType));
    return tables;
  };
  services.Edit_Misc_Table = [](const std::string& table, int kind) {
    reporting([&] {
      // The dialog gets a local copy, so a name changed there does not reach the caller.
      std::string name = table;
      Edit_Misc_Table_Dialog(name, static_cast<TMTableType>(kind));
    });
  };
  services.Edit_System_Table = [](const std::string& table, int kind) {
    reporting([&] {
      // Thrown inside reporting, so the user sees this text; deleting and renaming, by contrast,
      // return silently when dm is null.
      if (!dmSys) throw EOvError("The system database is not open.");
      std::string name = table;
      Edit_System_Table_Dialog(name, static_cast<TMTableType>(kind), dmSys->ADOConnection1());
    });
  };
  services.Delete_Misc_Table = [](const std::string& type_name, const std::string& table) {
    reporting([&] {
      if (!dm) return;
      TMTableMaker(dm->ADOConnection1).DeleteTable(type_name, table);
    });
  };
  services.Rename_Misc_Table = [](const std::string& type_name, const std::string& old_name,
                                  const std::string& new_name) {
    reporting([&] {
      if (!dm) return;
      TMTableMaker(dm->ADOConnection1).RenameTable(type_name, old_name, new_name);
    });
  };
  Set_Table_List_Dialog([](const std::string& caption, const std::string& kind, std::string& table_name) {
    TMTableType type = mttUnknown;
    // A kind name that has no table type answers false before any dialog opens.
    if (!Table_Type_Of_Name(kind, type)) return false;
    // Stays false when the dialog throws, so the caller sees a failure as nothing chosen.
    bool chosen = false;
    reporting([&] { chosen = Table_List_Dialog(caption, table_name, type); });
    return chosen;
  });
}

void Install_Type_Table_Hooks() {
  Install_Type_Table_Dialogs();
  TShellServices& services = Shell_Services();
  services.Edit_Type_Table = [](const std::string& key, bool flag) { reporting([&] { Edit_Type_Table(key, flag); }); };
  services.Edit_Track_Names = [](const std::string& query_name) { reporting([&] { Edit_Track_Names(query_name); }); };
}
