/*
 * Opens the editor that belongs to a settings key or a names query, and lends the same editors to
 * option nodes as hooks. Names are looked up in two small tables with Sql_Same_Name, and a name
 * without an editor ends in an EOvError. Editors on project tables need an open database, so
 * Require_Project runs before they open; the pattern and symbol pickers do without it. The hooks
 * run their work inside Guarded_Click, while direct callers of the two edit functions receive the
 * exception.
 */
#include "database_tools/ui/type_table_dialogs_install.h"

#include <exception>
#include <utility>

#include "commands/option_node_dialogs.h"
#include "platform/errors/ov_error.h"
#include "core/format_text.h"
#include "core/guarded_click.h"
#include "core/program_variables.h"
#include "database/dm.h"
#include "database_tools/ui/fk_editor.h"
#include "database_tools/ui/track_name_dialog.h"
#include "graphics_tables/ui/pattern_picker.h"
#include "graphics_tables/ui/symbol_picker.h"
#include "core/db/sql_tokens.h"

namespace {

struct TTypeTableKey {
  const char* Key;
  TLayerTrackType Kind;
};

constexpr TTypeTableKey kTypeTableKeys[] = {{"AQUIFER_TYPE_TABLE", lttAquifer},
                                            {"BITMAP_TYPE_TABLE", lttBitmap},
                                            {"CONSTRUCTION_TYPE_TABLE", lttWellConst},
                                            {"LITHOLOGY_TYPE_TABLE", lttLith},
                                            {"STRATIGRAPHY_TYPE_TABLE", lttStrat}};

constexpr std::pair<const char*, TDataTrackType> kNamesQueries[] = {{"qIntervalNames", dttIData},
                                                                    {"qTmIntervalNames", dttTData},
                                                                    {"qITextNames", dttIText},
                                                                    {"qPointNames", dttPData},
                                                                    {"qPTextNames", dttPText}};

// Throws rather than returning a status, so a caller may use dm right after it without a null test
// of its own.
void Require_Project() {
  if (!dm || !dm->Connected()) throw EOvError("The project database is not open.");
}

}  // namespace

void Edit_Type_Table(const std::string& key, bool AllowDeletes) {
  for (const TTypeTableKey& row : kTypeTableKeys) {
    if (!Sql_Same_Name(key, row.Key)) continue;
    Require_Project();
    Show_Fk_Editor(row.Kind, row.Kind == lttStrat ? AllowDeletes : true);
    return;
  }
  if (Sql_Same_Name(key, "PATTERN_TABLE")) {
    pattern_rec pattern;
    Select_Pattern_Record(pattern);
    return;
  }
  if (Sql_Same_Name(key, "SYMBOL_TABLE")) {
    std::string file = GetVarString("SYS", "SYMBOL_TABLE", "");
    // The picker takes a number and a colour to start from, but whatever it leaves in them is
    // dropped; only the file name goes back to the settings.
    int number = 14;
    TColor colour = 0;
    Select_Symbol_Dialog(file, number, colour, true);
    SetVarString("SYS", "SYMBOL_TABLE", file);
    return;
  }
  throw EOvError(Format_Text("There is no type table editor for \"%s\".", key));
}

void Edit_Track_Names(const std::string& query_name) {
  for (const auto& [name, kind] : kNamesQueries) {
    if (!Sql_Same_Name(query_name, name)) continue;
    Require_Project();
    TDbQuery* names = dm->TrackNames(kind);
    // A kind without a dataset leaves the loop and ends in the same error as an unknown query
    // name.
    if (!names) break;
    Edit_Track_Names_Dialog(*names);
    return;
  }
  throw EOvError(Format_Text("There is no track-name editor for \"%s\".", query_name));
}

void Install_Type_Table_Dialogs() {
  TOptionNodeDialogs& dialogs = Option_Node_Dialogs();
  // An option form stays open whatever the editor met; the editor says why.
  dialogs.Edit_Type_Table = [](const std::string& key, bool flag) {
    Guarded_Click([&] { Edit_Type_Table(key, flag); });
  };
  dialogs.Show_Fk_Editor_And_Pick = [](TLayerTrackType kind, std::string& name, bool flag) {
    // A pick is detected by comparing names, so choosing the name already set returns false, as
    // does an error that leaves the name unchanged.
    const std::string before = name;
    Guarded_Click([&] {
      Require_Project();
      Show_Fk_Editor_And_Pick(kind, name, flag);
    });
    return name != before;
  };
  dialogs.Pick_Track_Name_Dialog = [](TDataTrackType kind, std::string& name) {
    const std::string before = name;
    Guarded_Click([&] { Pick_Track_Name_Dialog(kind, name); });
    return name != before;
  };
}
