/*
 * Keeps the Borehole Manager's pull-downs and speed buttons as tables of rows and turns such rows
 * into menu items. Each table function hands out a constant list in display order, in which a row
 * pairs a caption with a command, with the name of a shared action, or with nothing. Add_BM_Rows
 * walks a list from top to bottom, looks up the named actions in the action module and passes each
 * row to the menu builder. A menu is therefore changed by editing its table, while the loop stays
 * the same for all of them.
 */
#include "borehole_manager/ui/bm_menus.h"

#include "commands/ui/action_module.h"
#include "commands/ui/menu_maker.h"

// The depth of an item is the number of blanks before its caption, and its parent is the nearest
// row above with one blank fewer. "   Stratigraphy..." with three blanks thus sits under "  Single
// Tables", " Text" and "Import". A row moved without its children, or given one blank too many or
// too few, changes the tree. Captions repeat ("   I-Data..." occurs under both Text and Excel, "
// Util" under many headings), so a caption alone does not identify a row.
const std::vector<TBmMenuRow>& BM_File_Rows() {
  // Fields are filled by position: caption, command, action name. {"Import"} keeps the defaults
  // undefined_command and null, which makes it a heading. A row with an action name must spell out
  // undefined_command in second place to reach the third field.
  static const std::vector<TBmMenuRow> rows = {
      {"Backup Database", backup_database_command},
      {"Restore Database ...", restore_database_command},
      {"-"},
      {"Archive Database to Text", send_2_ov_command},
      {"-"},
      {"Check Database Integrity", check_database_command},
      {"Check Data Integrity ...", check_data_integrity_command},
      {"Refresh Database", refresh_database_command},
      {"-"},
      {"Import"},
      {" ADO (e.g. acQuire, Halvek) ...", ado_2_bm_command},
      {" ADO from a Template ...", ado_2_bm_ocl_command},
      {" AGS Data Format ...", ags_2_bm_command},
      {" Text"},
      {"  Multiple Tables", txt_2_bm_command},
      {"  Single Tables"},
      {"   Stratigraphy...", undefined_command, "CSV_2_Strat_"},
      {"   I-Data...", undefined_command, "CSV_2_Idata_"},
      {"   I-Text...", undefined_command, "CSV_2_Itext_"},
      {"   T-Data...", undefined_command, "CSV_2_Tdata_"},
      {"   P-Data...", undefined_command, "CSV_2_Pdata_"},
      {"   P-Text...", undefined_command, "CSV_2_Ptext_"},
      {" Colog to P-Data", undefined_command, "Colog_2_Pdata_"},
      {" Excel"},
      {"  Multiple Tables", xls_2_bm_command},
      {"  Single Tables"},
      {"   Excel -> Locations ...", xls_2_bm_command},
      {"   Stratigraphy...", undefined_command, "XLS_2_Strat_"},
      {"   I-Data...", undefined_command, "XLS_2_Idata_"},
      {"   I-Text...", undefined_command, "XLS_2_Itext_"},
      {"   T-Data...", undefined_command, "XLS_2_Tdata_"},
      {"   P-Data...", undefined_command, "XLS_2_Pdata_"},
      {"   P-Text...", undefined_command, "XLS_2_Ptext_"},
      {" Fugro CPT"},
      {"  Lithology...", fugro_2_lith_command},
      {"  P-Data...", fugro_2_pdata_command},
      {" gINT ...", gint_2_bm_command},
      {" GDS (Geological Data Services) ..."},
      {"  II (ASCII Fixed-Column Format) ...", gds_2_bm_command},
      {"  CSV (Comma-Delimited Flat File) ...", gdscsv_2_bm_command},
      {"  CSV-Texas (Comma-Delimited Flat File) ...", gdscsvtx_2_bm_command},
      {" IHS (PI/Dwight) ...", ihs_2_bm_command},
      {" Kansas Geological Survey ...", kgs_2_bm_command},
      {" LAS (Log ASCII Standard)"},
      {"  One File ...", las_single_import_command},
      {"  Multiple Files ...", las_bulk_import_command},
      {" Tallyra (DAT) ...", tallyra_2_bm_command},
      {" Penetrometer (FieldScout Spectrum SC9000) ...", penetrometer_2_bm_command},
      {" Tobin WCS ...", tobin_2_bm_command},
      {"Export"},
      {" Multiple Tables"},
      {"  Text (TXT) ...", bm_2_txt_command},
      {"  Excel (Bulk Export) ...", bm_2_xls_command},
      {"  Tallyra (DAT) ...", bm_2_tl_command},
      {" Lithology"},
      {"  Shape", undefined_command, "Lith_2_SHP_"},
      {"  Text-Single", undefined_command, "Lith_2_TXT_"},
      {"  Util", undefined_command, "Lith_2_Util_"},
      {" Stratigraphy"},
      {"  Google Earth Logs"},
      {"   Simple", ge_strat_logs_simple_command},
      {"   Advanced", ge_strat_logs_advanced_command},
      {"  Corvel", undefined_command, "Strat_2_Corvel_"},
      {"  Shape", undefined_command, "Strat_2_SHP_"},
      {"  Text-Single", undefined_command, "Strat_2_TXT_"},
      {"  Util", undefined_command, "Strat_2_Util_"},
      {" I-Data"},
      {"  Shape", undefined_command, "Idata_2_SHP_"},
      {"  Text-All", undefined_command, "Idata_2_CSV_"},
      {"  Text-Single", undefined_command, "Idata_2_TXT_"},
      {"  Util", undefined_command, "Idata_2_Util_"},
      {" I-Text"},
      {"  Text-All", undefined_command, "Itext_2_CSV_"},
      {" T-Data"},
      {"  Shape", undefined_command, "Tdata_2_SHP_"},
      {"  Text-All", undefined_command, "Tdata_2_CSV_"},
      {"  Text-Single", undefined_command, "Tdata_2_TXT_"},
      {"  Util", undefined_command, "Tdata_2_Util_"},
      {" P-Data"},
      {"  Shape", undefined_command, "Pdata_2_SHP_"},
      {"  Text-All", undefined_command, "Pdata_2_CSV_"},
      {"  Text-Single", undefined_command, "Pdata_2_TXT_"},
      {"  Util", undefined_command, "Pdata_2_Util_"},
      {" P-Text"},
      {"  Text-All", undefined_command, "Ptext_2_CSV_"},
      {" Fractures"},
      {"  Shape", undefined_command, "Frac_2_SHP_"},
      {"  Text-Single", undefined_command, "Frac_2_TXT_"},
      {"  Util", undefined_command, "Frac_2_Util_"},
      {" Aquifers"},
      {"  Shape", undefined_command, "Aq_2_SHP_"},
      {"  Text-Single", undefined_command, "Aq_2_TXT_"},
      {"  Util", undefined_command, "Aq_2_Util_"},
      {" Well Construction"},
      {"  Shape", undefined_command, "Well_2_SHP_"},
      {" Colors"},
      {"  Text-Single", undefined_command, "Color_2_TXT_"},
      {"  Util", undefined_command, "Color_2_Util_"},
      {" Vectors"},
      {"  Text-Single", undefined_command, "Vector_2_TXT_"},
      {"  Util", undefined_command, "Vector_2_Util_"},
      {"Transfer"},
      {" Locations -> Utilities Datasheet", bm_loc_2_tv_command},
      {" Stratigraphy -> Utilities Datasheet", bm_2_gu_command},
  };
  // The list is built on the first call and lives until the program ends, so callers may keep the
  // reference. The action names point to string literals and stay valid as well.
  return rows;
}

// A flat menu: no caption here starts with a blank and no row names a shared action. Cut, Copy,
// Paste and Delete carry no command either, so they reach the builder in the same form as a
// heading, with undefined_command.
const std::vector<TBmMenuRow>& BM_Edit_Rows() {
  static const std::vector<TBmMenuRow> rows = {
      {"New Borehole ...", new_log_command},
      {"-"},
      {"Erase Borehole", erase_log_command},
      {"Erase All Disabled Boreholes", erase_disabled_logs_command},
      {"Duplicate Borehole", duplicate_log_command},
      {"-"},
      {"Cut"},
      {"Copy"},
      {"Paste"},
      {"Delete"},
      {"-"},
      {"Enable All Boreholes", enable_all_command},
      {"Disable All Boreholes", disable_all_command},
      {"-"},
      {"Adjust Elevations Based On Grid Model ...", shift_collars_command},
      {"Adjust Total Depths ...", adjust_total_depths_command},
      {"Field Conversions ...", conv_loc_field_command},
      {"Update Symbol Based on Status ...", update_wellstatus_command},
      {"Coordinate Converter (from Easting/Northing) ...", bore_bulk_coord_en_to_command},
      {"Coordinate Converter (to Easting/Northing) ...", bore_bulk_coord_to_en_command},
      {"-"},
      {"Calculate XYZ Values For All Boreholes", compute_xyz_all_command},
      {"Calculate XYZ Values For Current Borehole", compute_xyz_current_command},
      {"-"},
      {"Edit Data As Datasheet", edit_as_datasheet_command},
  };
  return rows;
}

// The position of the first separator matters here, because the frame's own item is placed
// relative to it. It is now the third row, which puts that item just before "Find Borehole"; a
// separator added further up would move the item with it.
const std::vector<TBmMenuRow>& BM_View_Rows() {
  // "Hide Disabled Boreholes" is the frame's own item, put in after the
  // first separator.
  static const std::vector<TBmMenuRow> rows = {
      {"Filter Boreholes ...", filter_boreholes_command},
      {"Select Boreholes ...", select_boreholes_command},
      {"-"},
      {"Find Borehole", find_log_command},
      {"Borehole Summary", bh_summary_command},
      {"Database Statistics", project_statistics_command},
      {"Total Drilled Thickness ...", total_drilled_thickness_command},
      {"-"},
      {"Change Sort of Boreholes ...", loc_sort_command},
      {"-"},
      {"Locate Closest Borehole", locate_hole_command},
      {"-"},
      {"Tab Manager ...", tab_manager_command},
      {"Optional Fields ...", optional_fields_command},
  };
  return rows;
}

// Each command here also has a row in the Edit or View table, under a longer caption: "Calc XYZ"
// and "Calculate XYZ Values For Current Borehole" both stand for compute_xyz_current_command. When
// such an operation gets another command, both tables have to change.
const std::vector<TBmMenuRow>& BM_Speed_Buttons() {
  // Two rows share a source line only to save space. The order runs left to right, then down: New,
  // Erase, Erase Disabled, Duplicate and so on.
  static const std::vector<TBmMenuRow> rows = {
      {"New", new_log_command},           {"Erase", erase_log_command},
      {"Erase Disabled", erase_disabled_logs_command}, {"Duplicate", duplicate_log_command},
      {"Enable All", enable_all_command}, {"Disable All", disable_all_command},
      {"Calc XYZ All", compute_xyz_all_command},       {"Calc XYZ", compute_xyz_current_command},
      {"Edit As DS", edit_as_datasheet_command},       {"Filter", filter_boreholes_command},
      {"Select", select_boreholes_command},            {"Change Sort", loc_sort_command},
      {"Locate", locate_hole_command},                 {"Tab Manager", tab_manager_command},
  };
  return rows;
}

// Action names are resolved during this call, not when an item is chosen, so the shared actions
// have to exist in the action module before the menu is filled. The rows are only read, so the
// same table can be used again.
void Add_BM_Rows(TMenuMakerObject& maker, QMenu* menu, const std::vector<TBmMenuRow>& rows, TAction_Module& actions) {
  // The order of the rows must be kept, since the blanks of a caption have meaning only in
  // relation to the rows added before it.
  for (const TBmMenuRow& row : rows) {
    // Rows without an action name skip the lookup, so a null name is never passed to the action
    // module.
    QAction* action = row.Action ? actions.Action(row.Action) : nullptr;
    // With a shared action found, the row's own command is left out and undefined_command goes
    // along with the action. If the name is not found, the row is still added, with its own
    // command: {"  Util", undefined_command, "Aq_2_Util_"} would then go in as a caption with
    // undefined_command, just like a heading. A misspelled name therefore raises no error here.
    if (row.Action && action)
      maker.Add_To_Pulldown(menu, row.Caption, -1, undefined_command, action);
    else
      maker.Add_To_Pulldown(menu, row.Caption, -1, row.Command);
  }
}
