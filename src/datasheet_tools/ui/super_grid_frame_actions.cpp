/*
 * Registers the frame's actions under text names, arranges them in menus, speed buttons and a
 * context menu, and carries them out. Build_Actions has to run first, because the other builders
 * find actions by name and leave out those the personality did not register. A triggered action
 * takes one of two paths: Run_Command passes a command number and the sheet to the dispatcher,
 * while the others call a member function inside a catch block. Most handlers then end in
 * After_Sheet_Change, so that grid and status line follow the sheet. Two function pointers, shared
 * by all frames, are installed from outside and may be null.
 */
#include <QAction>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QMenu>
#include <QPlainTextEdit>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <exception>

#include "commands/command_execution.h"
#include "commands/command_services.h"
#include "commands/command_run.h"
#include "core/service_slots.h"
#include "core/ui/window_helpers.h"
#include "core/zardoz.h"
#include "database/dm.h"
#include "datasheet_tools/ui/datasheet_row_editor.h"
#include "datasheet_tools/ui/sensors_dialog.h"
#include "datasheet_tools/ui/super_grid_frame.h"
#include "datasheet_tools/ui/super_grid_view.h"

// The frame's menus, speed buttons and context menu, and what their items do.

namespace {

// Both pointers belong to the program rather than to a frame, and stay null until their Set_
// function is called. Code that uses them tests for null first.
TColumnConfigDialog column_config_dialog = nullptr;
TGlobrixPageQuery globrix_page_query = nullptr;
// The constants exist for the sake of their initializers, which register the slots during static
// initialization. The lambdas read the pointers when they are called, so a dialog or query
// installed later is still seen.
[[maybe_unused]] const bool column_config_dialog_slot =
    Register_Window_Slot("Column_Config_Dialog", [] { return column_config_dialog != nullptr; });
[[maybe_unused]] const bool globrix_page_query_slot =
    Register_Window_Slot("Globrix_Page_Query", [] { return globrix_page_query != nullptr; });

// One menu entry: an action by name, a heading opening the entries under it
// (empty action, caption as given), or a separator ("-").
struct TMenuEntry {
  // An entry uses one of the two fields. fill_menu tests heading first and reads action only when
  // heading is null, so an entry with both null is not allowed.
  const char* action;
  const char* heading;
};

// Menus keep their items' tips to themselves unless told: the greyed items
// of commands not in this version say why only where tips are shown.
void fill_menu(QMenu* menu, const TSuperGridFrame& frame, std::initializer_list<TMenuEntry> entries) {
  menu->setToolTipsVisible(true);
  // Entries go to the current menu, which starts as the pull-down itself and changes with each
  // heading.
  QMenu* current = menu;
  for (const TMenuEntry& entry : entries) {
    if (entry.heading) {
      // Submenus are added to the top menu and not to the current one, so they are one level deep.
      // An empty caption leads back to the top: after "New", its three items and the empty
      // heading, "File_Open_" lands in the File menu again.
      current = entry.heading[0] == '\0' ? menu : menu->addMenu(entry.heading);
      current->setToolTipsVisible(true);
      continue;
    }
    if (std::string(entry.action) == "-") {
      current->addSeparator();
    } else if (QAction* action = frame.Action(entry.action)) {
      // A name without an action is passed over, which lets one table serve all personalities.
      current->addAction(action);
    }
  }
  // Headings whose items the personality leaves out are dropped.
  for (QAction* item : menu->actions())
    if (item->menu() && item->menu()->actions().isEmpty()) menu->removeAction(item);
}

// A command this build cannot run stays in its menu, disabled, saying why.
void show_whether_built(QAction* action, bool built) {
  // An action that is built keeps its state and tip, so calling this for any action does no harm.
  if (built) return;
  action->setEnabled(false);
  action->setToolTip(QString::fromLatin1(Not_Built_Tip));
}

}  // namespace

void Set_Column_Config_Dialog(TColumnConfigDialog dialog) { column_config_dialog = dialog; }
void Set_Globrix_Page_Query(TGlobrixPageQuery query) { globrix_page_query = query; }

// Makes an action that runs a dispatcher command. The name is the key for Action() and for the
// menu tables, so it must be unique: a second action under the same name would take the first
// one's place in the map.
QAction* TSuperGridFrame::Add_Action(const std::string& name, const QString& caption, TOvCommandType command) {
  auto* action = new QAction(caption, this);
  action->setObjectName(QString::fromStdString(name));
  // The command number is also kept as a property, so it can be read from the action itself.
  // Actions with a handler carry undefined_command in the same place.
  action->setProperty("command", static_cast<int>(command));
  connect(action, &QAction::triggered, this, [this, command] { Run_Command(command); });
  show_whether_built(action, Command_Built(command));
  m_actions[name] = action;
  // An action's shortcut works only through a widget that holds the action. Build_Actions moves
  // those with edit keys from the frame to the view.
  addAction(action);
  return action;
}

// Makes an action that runs one of the frame's own methods. The pointer to member is captured by
// value, because the parameter is gone by the time the action is triggered.
QAction* TSuperGridFrame::Add_Action(const std::string& name, const QString& caption,
                                     void (TSuperGridFrame::*handler)()) {
  auto* action = new QAction(caption, this);
  action->setObjectName(QString::fromStdString(name));
  action->setProperty("command", static_cast<int>(undefined_command));
  connect(action, &QAction::triggered, this, [this, handler] {
    // Qt does not support exceptions leaving a slot, so they are caught here and shown. The
    // handler may have stopped halfway, before its own After_Sheet_Change, and therefore the
    // refresh is repeated in the catch block.
    try {
      (this->*handler)();
    } catch (const std::exception& error) {
      Zardoz_Error(error.what());
      After_Sheet_Change();
    }
  });
  m_actions[name] = action;
  addAction(action);
  return action;
}

void TSuperGridFrame::Build_Actions() {
  using F = TSuperGridFrame;
  // Transfers to the Borehole Manager are offered for the generic personality alone. With the
  // dispatcher personality Allow_Input is false, and the new, open, import and transfer actions
  // are all absent.
  const bool transfer = Allow_Input && m_sheet->Personality == Generic_Personality;
  if (Allow_Input) {
    Add_Action("File_New_Blank_", "Blank", &F::File_New_Blank);
    Add_Action("File_New_From_Template_", "Use Template ...", &F::File_New_From_Template);
    Add_Action("File_New_From_File_", "Use Existing File As Template ...", &F::File_New_From_File);
    Add_Action("File_Open_", "Open ...", &F::File_Open);
    Add_Action("File_Recent_", "Recent ...", &F::File_Recent);
  }
  // Saving, printing and the exports below do not depend on the personality.
  Add_Action("File_Save_", "Save", &F::File_Save);
  Add_Action("File_Save_As_", "Save As ...", &F::File_Save_As);
  Add_Action("File_Save_As_Template_", "Save As Template ...", &F::File_Save_As_Template);
  Add_Action("File_Print_", "Print ...", tv_print_command);
  if (Allow_Input) {
    Add_Action("Import_ADO_", "ADO (Microsoft ActiveX Database Objects) ...", ado_2_tv_command);
    Add_Action("Import_ASCII_", "Text File ...", txt_2_tv_command);
    Add_Action("Import_CSV_", "CSV (Comma Separated Values) ...", csv_2_tv_command);
    Add_Action("Import_DBF_", "DBF (dBase, ArcGIS) ...", dbf_2_tv_command);
    // In a caption "&&" shows one ampersand; a single "&" would instead mark the next letter as
    // the access key.
    Add_Action("Import_DXF_", "DXF  (AutoCAD Lines && Points) ...", dxf_xyz_2_tv_command);
    Add_Action("Import_XLS_", "Excel ...", xls_2_tv_command);
    Add_Action("Import_Garmin_", "Garmin TXT (From MapSource) ...", garmin_2_tv_command);
    Add_Action("Import_EM38_", "Geonics EM38 ...", geonics_em38_2_tv_command);
    Add_Action("Import_GPL_", "GPL (Delorme GPS) ...", delorme_gpl_2_tv_command);
    // The GPX items run one of two commands, by the page they are chosen on;
    // while neither is built they are greyed as the other imports are.
    show_whether_built(Add_Action("Import_GPX_Track_", "GPX (Universal GPS) Track ...", &F::Import_GPX_Track),
                       Command_Built(gpx_gu_track_import_command) || Command_Built(gpx_gq_track_import_command));
    show_whether_built(
        Add_Action("Import_GPX_Waypoints_", "GPX (Universal GPS) Waypoints ...", &F::Import_GPX_Waypoints),
        Command_Built(gpx_gu_waypoint_import_command) || Command_Built(gpx_gq_waypoint_import_command));
    Add_Action("Import_GSM19_", "GSM-19 (GEM Systems Mag.) ...", gsm19_2_tv_command);
    Add_Action("Import_LA_", "Laser Atlanta (Survey) ...", laser_atlanta_2_tv_command);
    Add_Action("Import_LAS_File_", "LAS File (Log ASCII Format) ...", las_import_to_grid_command);
    Add_Action("Import_ModPath_", "ModPath (Particle Flowpaths) ..", modpath_2_tv_command);
    Add_Action("Import_NEIC_", "NEIC (USGS Seismic) ...", neic_2_tv_command);
    Add_Action("Import_SEG_P1_", "SEG-P1 (Shotpoint Locations) ...", seg_p1_2_tv_command);
    Add_Action("Import_SHP_", "SHP (ESRI Shapefile) ...", shp_2_tv_command);
    Add_Action("Import_WCS_", "WCS (Tobin Well Locations) ...", tobin_wcs_2_tv_command);
    Add_Action("Create_File_List_", "Create File List ...", create_file_list_command);
  }
  Add_Action("Export_ASCII_", "Text File ...", tv_2_txt_command);
  Add_Action("Export_DBF_", "DBF (dBase, ArcGIS) ...", tv_2_dbf_command);
  Add_Action("Export_XLS_", "Excel", tv_2_xls_command);
  if (transfer) {
    Add_Action("Transfer_Locations_", "Locations -> Borehole Manager ...", tv_loc_2_bm_command);
    Add_Action("Transfer_Stratigraphy_", "Stratigraphy -> Borehole Manager", tv_2_bm_command);
  }

  // The edit keys belong to the sheet: the boxes of the information panel
  // keep their own Delete, copy and paste.
  const auto shortcut = [this](QAction* action, const QKeySequence& keys) {
    // The context makes the key work while the focus is in the widget holding the action or in one
    // of its children. The information panel's boxes are children of the frame, so an action left
    // on the frame would answer there too.
    action->setShortcut(keys);
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    // Takes back the addAction done in Add_Action. The frame still owns the action and m_actions
    // still lists it, so menus and buttons find it as before.
    removeAction(action);
    m_view->addAction(action);
  };
  shortcut(Add_Action("Edit_Cut_", "Cut", &F::Edit_Cut), QKeySequence(Qt::CTRL | Qt::Key_X));
  shortcut(Add_Action("Edit_Copy_", "Copy", &F::Edit_Copy), QKeySequence(Qt::CTRL | Qt::Key_C));
  shortcut(Add_Action("Edit_Paste_", "Paste", &F::Edit_Paste), QKeySequence(Qt::CTRL | Qt::Key_V));
  shortcut(Add_Action("Edit_Delete_", "Delete", &F::Edit_Delete), QKeySequence(Qt::Key_Delete));
  Add_Action("Edit_Cut_All_", "Cut All", &F::Edit_Cut_All);
  Add_Action("Edit_Copy_All_", "Copy All", &F::Edit_Copy_All);
  shortcut(Add_Action("Edit_Select_All_", "Select All", &F::Edit_Select_All), QKeySequence(Qt::CTRL | Qt::Key_A));
  Add_Action("Edit_Enable_All_", "Enable All", &F::Edit_Enable_All);
  Add_Action("Edit_Disable_All_", "Disable All", &F::Edit_Disable_All);
  Add_Action("Edit_Row_", "Edit Row In Large-Font Editor", &F::Edit_Row);
  Add_Action("Import_Sensor_Data_", "Import Sensor Data", &F::Import_Sensor_Data);

  Add_Action("View_Find_Closest_Point_", "Find Closest Point ...", locate_point_command);
  Add_Action("View_Optimize_", "Optimize Column Widths", &F::View_Optimize);

  // Where configuring is not allowed this action does not exist, and the Columns menu simply
  // starts with the insert item.
  if (Allow_Config) Add_Action("View_Column_Properties_", "Column Properties ...", &F::View_Column_Properties);
  Add_Action("Column_Insert_", "Insert Column(s) ...", &F::Column_Insert);
  Add_Action("Column_Delete_", "Delete Column(s) ...", &F::Column_Delete);
  Add_Action("Column_Math_Absolute_", "Absolute ...", tv_col_abs_command);
  Add_Action("Column_Math_Column_", "Column && Column ...", tv_col_col_math_command);
  Add_Action("Column_Math_Constant_", "Column && Constant ...", tv_col_con_math_command);
  Add_Action("Column_Merge_", "Merge", tv_col_merge_command);
  Add_Action("Column_Increment_", "Increment ...", tv_col_increment_command);
  Add_Action("Column_Filter_", "Filter ...", tv_col_filter_command);
  Add_Action("Column_Fix_", "Fix (Remove spaces, commas from numeric values)  ...", tv_col_fix_command);
  Add_Action("Column_Statistics_", "Column Statistics ...", univariate_command);
  Add_Action("Column_Translate_", "Translate ...", tv_col_translate_command);
  Add_Action("Column_Decimal_To_RGB_", "Decimal Colors -> RGB ...", tv_decimal_to_rgb_command);
  Add_Action("Column_RGB_To_Decimal_", "RGB -> Decimal Colors", tv_rgb_to_decimal_command);
  Add_Action("Column_Numbers_To_Colors_", "Numbers/Range -> Colors ...", numbers_to_colors_command);

  Add_Action("Row_Insert_", "Insert Row(s) ...", &F::Row_Insert);
  Add_Action("Row_Delete_", "Delete Row(s) ...", &F::Row_Delete);
  Add_Action("Row_GoTo_First_", "First", &F::Row_GoTo_First);
  Add_Action("Row_GoTo_Last_", "Last", &F::Row_GoTo_Last);
  Add_Action("Row_GoTo_", "Specific ...", &F::Row_GoTo);
  Add_Action("Row_Sort_", "Sort Rows ...", tv_row_sort_command);

  Add_Action("Filter_On_Columns_", "Disable Data Based On Column Parameters ...", tv_filter_command);
  Add_Action("Filter_On_Project_", "Disable Data Outside Project Area ...", tv_project_filter_command);
  Add_Action("Filter_On_Polygon_", "Disable Data Inside or Outside Polygon ...", tv_polyfilter_command);
  Add_Action("Filter_Remove_Disabled_", "&Remove Disabled Rows", &F::Remove_Disabled_Rows);
  Add_Action("Filter_Sort_Enabled_Rows_", "&Sort by Enabled Rows", &F::Filter_Sort_Enabled_Rows);
}

void TSuperGridFrame::Build_Menus(QHBoxLayout* bar) {
  // Makes one button of the menu bar with an empty menu and returns that menu for fill_menu. The
  // menu is a child of its button, so it is deleted with it. InstantPopup opens the menu on a
  // press, as the button has no action of its own.
  const auto pulldown = [this, bar](const char* name, const QString& caption) {
    auto* button = new QToolButton(this);
    button->setObjectName(name);
    button->setText(caption);
    button->setPopupMode(QToolButton::InstantPopup);
    button->setAutoRaise(true);
    auto* menu = new QMenu(button);
    button->setMenu(menu);
    bar->addWidget(button);
    return menu;
  };
  // The entry that closes a submenu: its empty heading sends the following entries back to the
  // pull-down's top level.
  const TMenuEntry top = {nullptr, ""};
  // For the dispatcher personality "New", "Import" and "Transfer" end up without items, and
  // fill_menu removes those headings. A name here must match the one given in Build_Actions letter
  // for letter, since an unknown name is skipped in silence.
  fill_menu(pulldown("File_Menu", "File"), *this,
            {{nullptr, "New"},
             {"File_New_Blank_", nullptr},
             {"File_New_From_Template_", nullptr},
             {"File_New_From_File_", nullptr},
             top,
             {"File_Open_", nullptr},
             {"File_Recent_", nullptr},
             {"File_Save_", nullptr},
             {"File_Save_As_", nullptr},
             {"File_Save_As_Template_", nullptr},
             {"-", nullptr},
             {"File_Print_", nullptr},
             {"-", nullptr},
             {nullptr, "Import"},
             {"Import_ADO_", nullptr},
             {"Import_ASCII_", nullptr},
             {"Import_CSV_", nullptr},
             {"Import_DBF_", nullptr},
             {"Import_DXF_", nullptr},
             {"Import_XLS_", nullptr},
             {"Import_Garmin_", nullptr},
             {"Import_EM38_", nullptr},
             {"Import_GPL_", nullptr},
             {"Import_GPX_Track_", nullptr},
             {"Import_GPX_Waypoints_", nullptr},
             {"Import_GSM19_", nullptr},
             {"Import_LA_", nullptr},
             {"Import_LAS_File_", nullptr},
             {"Import_ModPath_", nullptr},
             {"Import_NEIC_", nullptr},
             {"Import_SEG_P1_", nullptr},
             {"Import_SHP_", nullptr},
             {"Import_WCS_", nullptr},
             {"-", nullptr},
             {"Create_File_List_", nullptr},
             top,
             {nullptr, "Export"},
             {"Export_ASCII_", nullptr},
             {"Export_DBF_", nullptr},
             {"Export_XLS_", nullptr},
             top,
             {nullptr, "Transfer"},
             {"Transfer_Locations_", nullptr},
             {"Transfer_Stratigraphy_", nullptr}});
  fill_menu(pulldown("Edit_Menu", "Edit"), *this,
            {{"Edit_Cut_", nullptr},
             {"Edit_Copy_", nullptr},
             {"Edit_Paste_", nullptr},
             {"Edit_Delete_", nullptr},
             {"-", nullptr},
             {"Edit_Cut_All_", nullptr},
             {"Edit_Copy_All_", nullptr},
             {"Edit_Select_All_", nullptr},
             {"-", nullptr},
             {"Edit_Enable_All_", nullptr},
             {"Edit_Disable_All_", nullptr},
             {"-", nullptr},
             {"Edit_Row_", nullptr},
             {"Import_Sensor_Data_", nullptr}});
  // Names from the View and Columns groups of actions need not stay in the menu their prefix
  // suggests: the column properties are listed under Columns.
  fill_menu(pulldown("View_Menu", "&View"), *this,
            {{"View_Find_Closest_Point_", nullptr}, {"View_Optimize_", nullptr}});
  fill_menu(pulldown("Columns_Menu", "&Columns"), *this,
            {{"View_Column_Properties_", nullptr},
             {"Column_Insert_", nullptr},
             {"Column_Delete_", nullptr},
             {nullptr, "Math"},
             {"Column_Math_Absolute_", nullptr},
             {"Column_Math_Column_", nullptr},
             {"Column_Math_Constant_", nullptr},
             top,
             {"Column_Merge_", nullptr},
             {"Column_Increment_", nullptr},
             {"Column_Filter_", nullptr},
             {"Column_Fix_", nullptr},
             {"Column_Statistics_", nullptr},
             {"Column_Translate_", nullptr},
             {nullptr, "Convert"},
             {"Column_Decimal_To_RGB_", nullptr},
             {"Column_RGB_To_Decimal_", nullptr},
             {"Column_Numbers_To_Colors_", nullptr}});
  fill_menu(pulldown("Rows_Menu", "&Rows"), *this,
            {{"Row_Insert_", nullptr},
             {"Row_Delete_", nullptr},
             {nullptr, "Goto"},
             {"Row_GoTo_First_", nullptr},
             {"Row_GoTo_Last_", nullptr},
             {"Row_GoTo_", nullptr},
             top,
             {"Row_Sort_", nullptr}});
  fill_menu(pulldown("Filter_Menu", "Fil&ter"), *this,
            {{"Filter_On_Columns_", nullptr},
             {"Filter_On_Project_", nullptr},
             {"Filter_On_Polygon_", nullptr},
             {"-", nullptr},
             {"Filter_Remove_Disabled_", nullptr},
             {"Filter_Sort_Enabled_Rows_", nullptr}});
  bar->addStretch(1);
}

// Fills the narrow panel at the left with the check box on top and the strip of buttons under it.
// Only the widgets are made here; the constructor sets the strip's visibility and the panel's
// width afterwards through Show_Speed_Buttons.
void TSuperGridFrame::Build_Speed_Buttons() {
  Button_Panel = new QWidget(this);
  Button_Panel->setObjectName("Button_Panel");
  Speed_Button_Check = new QCheckBox(Button_Panel);
  Speed_Button_Check->setObjectName("Speed_Button_Check");
  Speed_Button_Check->setStatusTip("Display/Hide Project \"Speed Buttons\"");
  Show_As_Plus_Minus(Speed_Button_Check);
  Speed_Button_Strip = new QWidget(Button_Panel);
  Speed_Button_Strip->setObjectName("Speed_Button_Strip");
  auto* strip = new QVBoxLayout(Speed_Button_Strip);
  strip->setContentsMargins(0, 0, 0, 0);
  strip->setSpacing(1);
  // The order of this table is the order of the buttons from top to bottom.
  const std::pair<const char*, QStyle::StandardPixmap> buttons[] = {
      {"File_New_Blank_", QStyle::SP_FileIcon},
      {"File_Open_", QStyle::SP_DialogOpenButton},
      {"File_Recent_", QStyle::SP_FileDialogDetailedView},
      {"File_Save_", QStyle::SP_DialogSaveButton},
      {"File_Save_As_", QStyle::SP_DriveFDIcon},
      {"File_Print_", QStyle::SP_ComputerIcon},
      {"View_Optimize_", QStyle::SP_ToolBarHorizontalExtensionButton},
      {"Edit_Row_", QStyle::SP_FileDialogContentsView},
      {"Import_Sensor_Data_", QStyle::SP_DriveNetIcon}};
  for (const auto& [name, icon] : buttons) {
    QAction* action = Action(name);
    // Without Allow_Input the new, open and recent actions are missing, and the strip just gets
    // shorter.
    if (!action) continue;
    // The icon is set on the action, so menu items that share the action can show it too.
    action->setIcon(style()->standardIcon(icon));
    auto* button = new QToolButton(Speed_Button_Strip);
    // The name ends in an underscore already, so "File_Open_" gives "File_Open_Button".
    button->setObjectName(QString(name) + "Button");
    // The default action supplies text, tip and enabled state, so a greyed command is greyed here
    // as well.
    button->setDefaultAction(action);
    button->setAutoRaise(true);
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    strip->addWidget(button);
  }
  // The stretch takes up the spare height and keeps the buttons together at the top.
  strip->addStretch(1);
  auto* layout = new QVBoxLayout(Button_Panel);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(Speed_Button_Check);
  layout->addWidget(Speed_Button_Strip, 1);
}

void TSuperGridFrame::Build_Context_Menu() {
  m_context_menu = new QMenu(this);
  m_context_menu->setObjectName("Context_Menu");
  m_context_menu->setToolTipsVisible(true);
  // Adds a group of actions followed by a separator. Names the personality lacks are left out.
  const auto add = [this](std::initializer_list<const char*> names) {
    for (const char* name : names)
      if (QAction* action = Action(name)) m_context_menu->addAction(action);
    m_context_menu->addSeparator();
  };
  if (Allow_Config) add({"View_Column_Properties_"});
  add({"Edit_Cut_", "Edit_Copy_", "Edit_Paste_", "Edit_Delete_"});
  add({"Edit_Cut_All_", "Edit_Copy_All_", "Edit_Select_All_"});
  add({"Column_Insert_", "Column_Delete_", "Column_Statistics_"});
  add({"Row_Insert_", "Row_Delete_", "Row_Sort_"});
  // Build_Actions registers these two for every personality, so they are added without a null
  // test. That test becomes necessary if either is made conditional.
  for (const char* name : {"Edit_Row_", "Import_Sensor_Data_"}) m_context_menu->addAction(Action(name));
}

void TSuperGridFrame::Header_Context(std::int32_t column, const QPoint& global_position) {
  // A right click on a column heading goes straight to that column's properties where configuring
  // is allowed. Columns 0 and 1 are excepted: with Allow_Config set, heading 3 opens the dialog
  // and heading 1 the context menu.
  if (Allow_Config && column >= 2) {
    Column_Properties(column);
    return;
  }
  m_context_menu->popup(global_position);
}

// --- Handlers ---------------------------------------------------------------------------------------

void TSuperGridFrame::Run_Command(TOvCommandType command) {
  // The dispatcher gets a plain pointer and the frame keeps ownership of the sheet. A command that
  // throws may already have changed some cells, so the refresh stands after the catch and runs in
  // both cases.
  try {
    ExecuteCommand(command, m_sheet.get(), false);
  } catch (const std::exception& error) {
    Zardoz_Error(error.what());
  }
  After_Sheet_Change();
}

void TSuperGridFrame::File_New_Blank() {
  // When File_New reports false the metadata stays as it is and only the display is refreshed.
  if (!m_sheet->File_New()) return After_Sheet_Change();
  // Clearing the memo fires textChanged, whose handler would mark the sheet as modified. The flag
  // silences it, and for that reason the sheet's notes have to be cleared separately.
  m_showing_metadata = true;
  Notes_Memo->clear();
  m_showing_metadata = false;
  m_sheet->Notes.clear();
  // The project's units go into the sheet before Update_MetaData, which then shows them in the
  // panel.
  if (dm) dm->SetUnitzFromDB(m_sheet->Unitz);
  Update_MetaData(true);
  After_Sheet_Change();
}

void TSuperGridFrame::File_New_From_Template() {
  // A sheet made from a template or from another file counts as new, so project defaults are
  // applied to it. The method is skipped on failure, which leaves the panel on the sheet's earlier
  // metadata.
  if (m_sheet->File_New_From_Template()) Update_MetaData(true);
  After_Sheet_Change();
}

void TSuperGridFrame::File_New_From_File() {
  if (m_sheet->File_New_From_File()) Update_MetaData(true);
  After_Sheet_Change();
}

void TSuperGridFrame::File_Open() {
  // The argument false keeps the units read from the file; with true the project's defaults could
  // replace them.
  if (m_sheet->File_Open()) Update_MetaData(false);
  After_Sheet_Change();
}

void TSuperGridFrame::File_Recent() {
  if (m_sheet->File_Recent()) Update_MetaData(false);
  After_Sheet_Change();
}

void TSuperGridFrame::File_Save() {
  // The view is put in selection mode before the sheet is written, as it is ahead of inserting and
  // deleting rows or columns.
  m_view->Set_Grid_Mode(rgmSelection);
  // The notes are taken from the memo once more, so the file receives the text on display.
  m_sheet->Notes = Notes_Memo->toPlainText().toStdString();
  m_sheet->File_Save();
  After_Sheet_Change();
}

void TSuperGridFrame::File_Save_As() {
  m_view->Set_Grid_Mode(rgmSelection);
  m_sheet->Notes = Notes_Memo->toPlainText().toStdString();
  m_sheet->File_Save_As();
  After_Sheet_Change();
}

void TSuperGridFrame::File_Save_As_Template() {
  m_sheet->File_Save_Template();
  After_Sheet_Change();
}

void TSuperGridFrame::Import_GPX_Track() {
  // The page is asked for at the moment of the click, so one menu item serves both pages. With no
  // query installed the first test fails and the gpx_gu command runs.
  Run_Command(globrix_page_query && globrix_page_query() ? gpx_gq_track_import_command : gpx_gu_track_import_command);
}

void TSuperGridFrame::Import_GPX_Waypoints() {
  Run_Command(globrix_page_query && globrix_page_query() ? gpx_gq_waypoint_import_command
                                                         : gpx_gu_waypoint_import_command);
}

// The clipboard and delete handlers leave the work to the view and do not call After_Sheet_Change.
// The view reports changes through Sheet_Changed, which the constructor ties to Show_Status.
void TSuperGridFrame::Edit_Cut() { m_view->Cut_Block(); }
void TSuperGridFrame::Edit_Copy() { m_view->Copy_Block(); }
void TSuperGridFrame::Edit_Paste() { m_view->Paste(); }
void TSuperGridFrame::Edit_Delete() { m_view->Delete_Block(); }
void TSuperGridFrame::Edit_Cut_All() { m_view->Cut_All(); }
void TSuperGridFrame::Edit_Copy_All() { m_view->Copy_All(); }

// The selection is made in the sheet and then carried over to the view. Without the second step
// the view would not be told of it. No cell changes, so the modified flag is left alone.
void TSuperGridFrame::Edit_Select_All() {
  m_view->Set_Grid_Mode(rgmSelection);
  m_sheet->Select_All();
  m_view->Sync_From_Sheet();
}

void TSuperGridFrame::Edit_Row() {
  // The editor works on the frame's own sheet through a borrowed pointer and lives only for this
  // call. The result of exec is not looked at, because the grid is refreshed however the dialog
  // was closed.
  TDatasheet_Row_Editor editor(this);
  editor.SuperGrid = m_sheet.get();
  editor.exec();
  After_Sheet_Change();
}

void TSuperGridFrame::Import_Sensor_Data() {
  Show_Sensor_Detector(*m_sheet, this);
  After_Sheet_Change();
}

void TSuperGridFrame::View_Optimize() {
  m_sheet->Optimize();
  After_Sheet_Change();
}

// The menu item means the column of the sheet's cursor, whereas a click on a heading passes the
// clicked column.
void TSuperGridFrame::View_Column_Properties() { Column_Properties(m_sheet->Col); }

void TSuperGridFrame::Column_Properties(std::int32_t column) {
  // Without an installed dialog the user gets a message and the sheet is not touched.
  if (!column_config_dialog) {
    Zardoz_Error(Not_Available_Text("The column-properties dialog"));
    return;
  }
  if (column_config_dialog(*m_sheet, column)) {
    // A column's unit may have changed, and the units decide which coordinate controls the panel
    // shows. The order of these two lines matters: Update_MetaData clears the modified flag, so
    // setting it first would lose the user's change.
    Update_MetaData(false);
    m_sheet->Set_Modified(true);
  }
  After_Sheet_Change();
}

void TSuperGridFrame::Column_Insert() {
  m_view->Set_Grid_Mode(rgmSelection);
  // The cursor's column gives the place of the insertion.
  m_sheet->Insert_Column(m_sheet->Col, false);
  After_Sheet_Change();
}

void TSuperGridFrame::Column_Delete() {
  m_view->Set_Grid_Mode(rgmSelection);
  m_sheet->Delete_Column();
  After_Sheet_Change();
}

void TSuperGridFrame::Row_Insert() {
  m_view->Set_Grid_Mode(rgmSelection);
  m_sheet->Insert_Rows();
  After_Sheet_Change();
}

void TSuperGridFrame::Row_Delete() {
  m_view->Set_Grid_Mode(rgmSelection);
  m_sheet->Delete_Rows();
  After_Sheet_Change();
}

// The three Goto handlers move the cursor and change no data; the refresh lets grid and status
// line follow it.
void TSuperGridFrame::Row_GoTo_First() {
  m_sheet->Go_First_Row();
  After_Sheet_Change();
}

void TSuperGridFrame::Row_GoTo_Last() {
  m_sheet->Go_Last_Row();
  After_Sheet_Change();
}

void TSuperGridFrame::Row_GoTo() {
  m_sheet->Go_Row();
  After_Sheet_Change();
}

void TSuperGridFrame::Filter_Sort_Enabled_Rows() {
  // Rows are sorted on their Use cell, the one ToggleAll fills with "1" or "0", so rows with the
  // same setting come together. Unlike Remove_Disabled_Rows, this handler does not go on to empty
  // the switched-off rows.
  m_sheet->Sort_Rows(TSuperGrid::Use_Column, false, true);
  After_Sheet_Change();
}
