// The Utilities page of the running program as a user works it: a
// datasheet typed, saved, closed and reopened; the project dimensions
// scanned from the datasheet and the grid-based map from the Utilities
// menu; Cancel pressed while the map is made; closing the program with an
// unsaved sheet.

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMetaObject>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Scenaro/ui/sc2d_frame.h"
#include "Scenaro/ui/sc2d_print.h"
#include "commands/menu_value_nodes.h"
#include "commands/ui/col_config.h"
#include "commands/ui/menu_maker.h"
#include "commands/ui/ov_menu_frame.h"
#include "commands/ui/option_tree_model.h"
#include "commands/ui/recent_form.h"
#include "commands/ui/super_menu_form.h"
#include "core/program_variables.h"
#include "core/ui/zardoz_window.h"
#include "database/dm.h"
#include "database/global_obj.h"
#include "database/outfo.h"
#include "datasheet/column_types.h"
#include "datasheet_tools/ui/super_grid_frame.h"
#include "datasheet_tools/ui/super_grid_model.h"
#include "datasheet_tools/ui/super_grid_view.h"
#include "datasheet_tools/ui/tablet_base.h"
#include "maps/contour_checks.h"
#include "maps/ui/contour_options_dialog.h"
#include "modeling/grid/grd.h"
#include "plot2d/sc_color_legend.h"
#include "plot2d/sc_text.h"
#include "options/ui/output_info_frame.h"
#include "options/ui/project_dimensions_form.h"
#include "program/program_harness.h"
#include "program/walk_steps.h"
#include "shell/main_menus.h"
#include "shell/ui/main_window.h"
#include "support/pdf_pixels.h"

namespace fs = std::filesystem;

namespace ov_program {
namespace {

// The progress window of the program (one for the whole run).
TZardoz* progress_window() {
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (auto* window = qobject_cast<TZardoz*>(widget); window && !window->isModal()) return window;
  return nullptr;
}

class UtilitiesTest : public OpenWindowTest {
 protected:
  void SetUp() override {
    OpenWindowTest::SetUp();
    main->Change_Page(Utilities_Page_Index);
    QCoreApplication::processEvents();
  }

  TSuperGridFrame& sheet_frame() { return *main->RU; }
  TSuperGrid& sheet() { return sheet_frame().SuperGrid(); }

  void trigger(const char* name) {
    QAction* action = sheet_frame().Action(name);
    ASSERT_NE(action, nullptr) << name;
    action->trigger();
    ASSERT_TRUE(Wait_Until([this] { return !dialogs.pending(); })) << name << " left a window unanswered";
  }

  // Types the text into a cell as the user does: the first key opens the
  // editor, Return commits it.
  void type_cell(std::int32_t col, std::int32_t data_row, const std::string& text) {
    TSuperGridView& view = *sheet_frame().Grid_View();
    view.Set_Grid_Mode(rgmSelection);
    const std::int32_t row = sheet().Grid_Row_Of(data_row);
    sheet().Col = col;
    sheet().Row = row;
    sheet().Selection = {col, row, col, row};
    view.Sync_From_Sheet();
    QTest::keyClick(&view, text[0]);
    ASSERT_NE(view.Editor(), nullptr);
    QTest::keyClicks(view.Editor(), QString::fromStdString(text.substr(1)));
    QTest::keyClick(view.Editor(), Qt::Key_Return);
    QApplication::processEvents();
    ASSERT_EQ(sheet().Cells(col, row), text);
  }

  int section_of(std::int32_t col) {
    const TSuperGridView& view = *sheet_frame().Grid_View();
    for (int section = 0; section < view.Grid_Model()->columnCount(); ++section)
      if (view.Grid_Model()->Grid_Col(section) == col) return section;
    return -1;
  }
  int width_of(std::int32_t col) { return sheet_frame().Grid_View()->horizontalHeader()->sectionSize(section_of(col)); }
};

TEST_F(UtilitiesTest, a_datasheet_typed_saved_closed_and_reopened_holds_its_values_and_widths) {
  type_cell(2, 1, "Sand");
  type_cell(3, 1, "12.5");
  type_cell(2, 2, "Clay");
  type_cell(3, 2, "3.25");
  QHeaderView& header = *sheet_frame().Grid_View()->horizontalHeader();
  header.resizeSection(section_of(2), 137);
  header.resizeSection(section_of(3), 64);
  EXPECT_TRUE(sheet().Modified());

  const fs::path file = project / "Typed.ovDat";
  dialogs.choose_file(file);
  trigger("File_Save_As_");
  ASSERT_TRUE(fs::exists(file));
  EXPECT_FALSE(sheet().Modified());
  EXPECT_NE(ov_test::read_file(file).find("<WIDTH>137</WIDTH>"), std::string::npos);

  // A change, then a new sheet: the save question is answered Yes and the
  // file holds the change.
  type_cell(3, 2, "4.75");
  dialogs.click("Do you want to save changes to the datasheet?", "Yes");
  trigger("File_New_Blank_");
  EXPECT_TRUE(dialogs.saw("Do you want to save changes to the datasheet?"));
  EXPECT_EQ(sheet().Cells(3, sheet().Grid_Row_Of(2)), "");

  // Reopened: values and column widths as saved.
  dialogs.choose_file(file);
  trigger("File_Open_");
  EXPECT_EQ(sheet().Cells(2, sheet().Grid_Row_Of(1)), "Sand");
  EXPECT_EQ(sheet().Cells(3, sheet().Grid_Row_Of(2)), "4.75");
  EXPECT_EQ(sheet().ColWidths(2), 137);
  EXPECT_EQ(width_of(2), 137);
  EXPECT_EQ(width_of(3), 64);
  EXPECT_FALSE(sheet().Modified());
}

// On a fresh account a sheet that was saved and never opened is in File >
// Recent: saving puts it on the list. While it is the open sheet the list
// has nothing else to offer and says so.
TEST_F(UtilitiesTest, a_sheet_saved_on_a_fresh_account_is_offered_by_file_recent) {
  type_cell(2, 1, "Sand");
  const fs::path file = project / "Logged.ovDat";
  dialogs.choose_file(file);
  trigger("File_Save_As_");
  ASSERT_TRUE(fs::exists(file));
  dialogs.click("History list is empty.", "OK");
  trigger("File_Recent_");
  EXPECT_TRUE(dialogs.saw("History list is empty."));

  trigger("File_New_Blank_");
  ASSERT_EQ(sheet().Cells(2, sheet().Grid_Row_Of(1)), "");
  QStringList listed;
  dialogs.expect([&listed](QWidget* dialog) {
    auto* recent = qobject_cast<TRecentForm*>(dialog);
    if (!recent) return false;
    for (int row = 0; row < recent->List->count(); ++row) listed << recent->List->item(row)->text();
    recent->List->setCurrentRow(0);
    recent->OkButton->click();
    return true;
  });
  trigger("File_Recent_");
  EXPECT_EQ(listed, QStringList{QString::fromStdString(file.string())});
  EXPECT_EQ(sheet().Cells(2, sheet().Grid_Row_Of(1)), "Sand");
}

// A sheet typed or imported with one title row has no units; Column
// Properties is where the user gives its coordinate and level columns the
// units that maps and grids ask for, column after column, and the file keeps them.
TEST_F(UtilitiesTest, column_properties_give_columns_their_types_and_units_and_the_file_keeps_them) {
  type_cell(2, 1, "1000");
  type_cell(3, 1, "2000");
  type_cell(4, 1, "101.5");
  sheet().Col = 2;
  dialogs.expect([](QWidget* dialog) {
    auto* config = qobject_cast<TColConfig*>(dialog);
    if (!config) return false;
    config->Column_Title->setText("Easting");
    config->Type_Button(ctXY)->click();
    config->XY_List->setCurrentText("UTM Meters");
    config->Right_Button->click();
    config->Column_Title->setText("Northing");
    config->Type_Button(ctXY)->click();
    config->XY_List->setCurrentText("UTM Meters");
    config->Right_Button->click();
    config->Column_Title->setText("Level");
    config->Type_Button(ctZValue)->click();
    config->Linear_List->setCurrentText("Feet");
    config->OkButton->click();
    return true;
  });
  trigger("View_Column_Properties_");
  ASSERT_FALSE(dialogs.saw("not available")) << "the column-properties dialog did not open";
  const auto expect_column = [this](std::int32_t col, const char* title, std::int32_t type, TOV_Units unit) {
    EXPECT_EQ(sheet().Column_Name(col), title);
    EXPECT_EQ(sheet().ColType(col), type) << title;
    EXPECT_EQ(sheet().ColUnit(col), unit) << title;
  };
  expect_column(2, "Easting", ctXY, XY_UTM_Meters);
  expect_column(4, "Level", ctZValue, Linear_Feet);
  EXPECT_TRUE(sheet().Modified());

  const fs::path file = project / "Units.ovDat";
  dialogs.choose_file(file);
  trigger("File_Save_As_");
  trigger("File_New_Blank_");
  dialogs.choose_file(file);
  trigger("File_Open_");
  expect_column(2, "Easting", ctXY, XY_UTM_Meters);
  expect_column(3, "Northing", ctXY, XY_UTM_Meters);
  expect_column(4, "Level", ctZValue, Linear_Feet);
  EXPECT_EQ(sheet().Cells(4, sheet().Grid_Row_Of(1)), "101.5");

  // An edit not yet saved stays unsaved when the dialog is closed without a change.
  type_cell(4, 2, "99.5");
  dialogs.expect([](QWidget* dialog) {
    auto* config = qobject_cast<TColConfig*>(dialog);
    if (!config) return false;
    config->reject();
    return true;
  });
  trigger("View_Column_Properties_");
  EXPECT_TRUE(sheet().Modified());
  trigger("File_Save_");
  EXPECT_FALSE(sheet().Modified());
}

// In a project where no datasheet was opened yet, File > Open starts in the
// project folder, not in whatever folder a dialog showed last.
// A column command run with Process on its option form: the sheet shows the
// new column and the status bar its cursor at once, without the user
// touching the sheet to have it drawn again.
TEST_F(UtilitiesTest, a_column_command_processed_on_its_form_shows_its_result_at_once) {
  type_cell(2, 1, "48.8");
  type_cell(3, 1, "6.7");
  type_cell(2, 2, "70.1");
  type_cell(3, 2, "3.3");
  SetVarInt("COLUMN_MATH", "COLUMN_A", 2);
  SetVarInt("COLUMN_MATH", "COLUMN_B", 3);
  SetVarInt("COLUMN_MATH", "OPERATION", 4);
  SetVarInt("COLUMN_MATH", "COLUMN_C", 5);
  SetVarInt("COLUMN_MATH", "DECIMALS", 2);
  trigger("Column_Math_Column_");
  TSuperMenuForm* form = nullptr;
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (auto* found = qobject_cast<TSuperMenuForm*>(widget); found && found->isVisible()) form = found;
  ASSERT_NE(form, nullptr) << "the column math form did not open";
  TSuperGridView& view = *sheet_frame().Grid_View();
  QSignalSpy redrawn(&view, &TSuperGridView::Sheet_Changed);
  form->process_action_Execute();
  EXPECT_EQ(sheet().Cells(5, sheet().Grid_Row_Of(1)), "7.28");
  EXPECT_EQ(sheet().Cells(5, sheet().Grid_Row_Of(2)), "21.24");
  EXPECT_GE(redrawn.count(), 1) << "the sheet was not drawn again after the command";
  QStringList status;
  for (QLabel* label : sheet_frame().findChildren<QLabel*>()) status << label->text();
  EXPECT_TRUE(status.contains("Column: 5")) << status.join(" | ").toStdString();
  form->close();
  // The typed sheet is not kept when the program closes.
  dialogs.click("Do you want to save changes to the datasheet?", "No");
}

TEST_F(UtilitiesTest, open_starts_in_the_project_folder_before_any_datasheet_was_opened) {
  // The user browsed another folder before (opening the project, say): a
  // file dialog without a folder of its own would show that one.
  Visit_Folder_In_File_Dialog(account.documents());
  SetVarString("GENERAL", "ATD_FILE_NAME", "");
  QString offered_folder;
  dialogs.expect([&offered_folder](QWidget* dialog) {
    auto* files = qobject_cast<QFileDialog*>(dialog);
    if (!files) return false;
    offered_folder = files->directory().absolutePath();
    static_cast<QDialog*>(files)->reject();
    return true;
  });
  trigger("File_Open_");
  EXPECT_EQ(fs::weakly_canonical(offered_folder.toStdString()), fs::weakly_canonical(project));
}

// The program closes with an unsaved sheet once the question is answered
// Yes and the sheet is saved.
TEST_F(UtilitiesTest, closing_the_program_with_unsaved_changes_saves_them_on_yes_and_closes) {
  type_cell(2, 1, "Gravel");
  const fs::path file = project / "Closing.ovDat";
  dialogs.click("Do you want to save changes to the datasheet?", "Yes");
  dialogs.choose_file(file);
  main->close();
  ASSERT_TRUE(Wait_Until([this] { return !dialogs.pending(); }));
  EXPECT_FALSE(main->isVisible());
  ASSERT_TRUE(fs::exists(file));
  EXPECT_NE(ov_test::read_file(file).find("Gravel"), std::string::npos);
}

// File > Import > WCS (Tobin Well Locations) opens its options; Process
// fills the datasheet with a row per well of the file the options name.
TEST_F(UtilitiesTest, the_wcs_import_fills_the_datasheet_from_its_options) {
  // Fixed-width cells of a type 2 well line.
  std::string line(206, ' ');
  for (const auto& [column, text] : std::vector<std::pair<int, std::string>>{
           {1, "2"}, {2, "42"}, {7, "00017"}, {12, "00"}, {45, "MESA"}, {75, "3"}, {146, " 6100"}, {202, " 3100"}})
    line.replace(static_cast<std::size_t>(column) - 1, text.size(), text);
  const fs::path file = project / "Wells.txt";
  ov_test::write_file(file, line + "\r\n");
  SetVarString("TOBIN2GU", "INPUT_FILE", file.string());
  for (const char* key : {"API_NUMBER", "WELL_NAME", "TOTAL_DEPTH"}) SetVarBool("TOBIN2GU", key, true);
  SetVarInt("TOBIN2GU", "API_NUMBER_COLUMN", 2);
  SetVarInt("TOBIN2GU", "WELL_NAME_COLUMN", 3);
  SetVarInt("TOBIN2GU", "TOTAL_DEPTH_COLUMN", 4);
  for (const char* key : {"COMPLETION_DATE", "COUNTY", "DATA_SOURCE", "EASTING", "ELEVATION", "FIELD", "GENERATION",
                          "LAST_UPDATE", "LATITUDE", "LEASE", "LOCATION_TYPE", "LONGITUDE", "METADATA", "NORTHING",
                          "OPERATOR", "STATE", "STATUS", "SYMBOL", "WELL_NUMBER"})
    SetVarBool("TOBIN2GU", key, false);
  QAction* action = sheet_frame().Action("Import_WCS_");
  ASSERT_NE(action, nullptr);
  ASSERT_TRUE(action->isEnabled());
  action->trigger();
  QApplication::processEvents();
  TSuperMenuForm* form = nullptr;
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (auto* shown = qobject_cast<TSuperMenuForm*>(widget); shown && shown->isVisible()) form = shown;
  ASSERT_NE(form, nullptr);
  form->process_action_Execute();
  ASSERT_TRUE(Wait_Until([this] { return !dialogs.pending(); }));
  QApplication::processEvents();
  EXPECT_EQ(sheet().Column_Name(2), "API#");
  EXPECT_EQ(sheet().Column_Name(3), "Well Name");
  EXPECT_EQ(sheet().Column_Name(4), "TD");
  const std::int32_t row = sheet().Grid_Row_Of(1);
  EXPECT_EQ(sheet().Cells(2, row), "00017");
  EXPECT_EQ(sheet().Cells(3, row), "MESA 3");
  EXPECT_EQ(sheet().Cells(4, row), "6,100");
  EXPECT_EQ(sheet().Cells(2, sheet().Grid_Row_Of(2)), "");
  form->close();
  EXPECT_TRUE(dialogs.unexpected().empty());
  // The imported rows are new work: the program asks before it drops them.
  dialogs.click("Do you want to save changes to the datasheet?", "No");
}

// File > Import > DXF opens its options; Process puts the drawing's
// vertices into the chosen columns and offers to update the dimensions.
TEST_F(UtilitiesTest, the_dxf_import_puts_the_vertices_of_a_drawing_into_the_datasheet) {
  const fs::path drawing = project / "Lines.dxf";
  ov_test::write_file(drawing,
                      "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n100.0\n20\n200.0\n30\n5.0\n11\n120.0\n21\n200.0\n"
                      "31\n5.0\n0\nCIRCLE\n10\n1\n20\n1\n40\n3\n0\nENDSEC\n0\nEOF\n");
  SetVarString("DXF2XYZ", "INPUT_FILE", drawing.string());
  SetVarInt("DXF2XYZ", "X_COLUMN", 3);
  SetVarInt("DXF2XYZ", "Y_COLUMN", 4);
  SetVarInt("DXF2XYZ", "Z_COLUMN", 5);
  SetVarInt("DXF2XYZ", "STARTING_ROW", sheet().Grid_Row_Of(1));
  SetVarBool("DXF2XYZ", "EXTRA_POINTS", true);
  SetVarFloat("DXF2XYZ", "LINE_DIST", 10);
  dialogs.click("Do you want to update the project dimensions based on this new data?", "No");
  QAction* action = sheet_frame().Action("Import_DXF_");
  ASSERT_NE(action, nullptr);
  ASSERT_TRUE(action->isEnabled());
  action->trigger();
  QApplication::processEvents();
  TSuperMenuForm* form = nullptr;
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (auto* shown = qobject_cast<TSuperMenuForm*>(widget); shown && shown->isVisible()) form = shown;
  ASSERT_NE(form, nullptr);
  form->process_action_Execute();
  ASSERT_TRUE(Wait_Until([this] { return !dialogs.pending(); }));
  QApplication::processEvents();
  std::vector<std::string> rows;
  for (int row = 1; row <= 4; ++row) {
    const std::int32_t r = sheet().Grid_Row_Of(row);
    rows.push_back(sheet().Cells(3, r) + "|" + sheet().Cells(4, r) + "|" + sheet().Cells(5, r));
  }
  EXPECT_EQ(rows, (std::vector<std::string>{"100.0|200.0|5.0", "110.0|200.0|5.0", "120.0|200.0|5.0", "||"}));
  form->close();
  EXPECT_TRUE(dialogs.unexpected().empty());
  dialogs.click("Do you want to save changes to the datasheet?", "No");
}

// Utilities > Coords > Rotate XY Data turns the datasheet's points about the
// origin its options name.
TEST_F(UtilitiesTest, rotate_xy_from_the_coords_menu_turns_the_datasheet_points) {
  for (int row = 1; row <= 2; ++row) {
    sheet().Set_Cells(2, sheet().Grid_Row_Of(row), row == 1 ? "0" : "10");
    sheet().Set_Cells(3, sheet().Grid_Row_Of(row), row == 1 ? "10" : "0");
  }
  const char* keys[] = {"X_INPUT", "Y_INPUT", "X_OUTPUT", "Y_OUTPUT"};
  for (int k = 0; k < 4; ++k) SetVarInt("ROTATE_XY", keys[k], k + 2);
  SetVarFloat("ROTATE_XY", "ANGLE", 90);
  TSuperMenuForm* form = run_from_menu(rotate_xy_command);
  ASSERT_NE(form, nullptr);
  QApplication::processEvents();
  EXPECT_EQ(sheet().Cells(4, sheet().Grid_Row_Of(1)) + "|" + sheet().Cells(5, sheet().Grid_Row_Of(1)), "10.0|0.0");
  EXPECT_EQ(sheet().Cells(4, sheet().Grid_Row_Of(2)) + "|" + sheet().Cells(5, sheet().Grid_Row_Of(2)), "0.0|-10.0");
  form->close();
  EXPECT_TRUE(dialogs.unexpected().empty());
  dialogs.click("Do you want to save changes to the datasheet?", "No");
}

// File > Import > Laser Atlanta and GPX Waypoints open their options;
// Process fills the datasheet with the file's points.
TEST_F(UtilitiesTest, the_field_instrument_imports_fill_the_datasheet_from_their_options) {
  const fs::path survey = project / "Survey.txt";
  ov_test::write_file(survey, "$LA1KA,10,F,90,D,x,90,D\r\n");
  SetVarString("LA_IMPORT", "SOURCE_FILE", survey.string());
  SetVarFloat("LA_IMPORT", "X_INSTRUMENT", 100);
  SetVarFloat("LA_IMPORT", "Y_INSTRUMENT", 200);
  SetVarFloat("LA_IMPORT", "Z_INSTRUMENT", 5);
  SetVarBool("LA_IMPORT", "LA_FORMAT", false);
  const fs::path gpx = project / "Points.gpx";
  ov_test::write_file(gpx, "<gpx><wpt lat=\"38.5\" lon=\"-105.25\"><name>CAMP</name></wpt></gpx>");
  SetVarString("GPX_WAYPOINT_IMPORT", "INPUT_FILE", gpx.string());
  auto process = [this](const char* name) {
    QAction* action = sheet_frame().Action(name);
    ASSERT_NE(action, nullptr) << name;
    ASSERT_TRUE(action->isEnabled()) << name;
    action->trigger();
    QApplication::processEvents();
    TSuperMenuForm* form = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (auto* shown = qobject_cast<TSuperMenuForm*>(widget); shown && shown->isVisible()) form = shown;
    ASSERT_NE(form, nullptr) << name;
    form->process_action_Execute();
    ASSERT_TRUE(Wait_Until([this] { return !dialogs.pending(); }));
    QApplication::processEvents();
    form->close();
  };
  process("Import_LA_");
  // Level (90 less 90) and east of the instrument by 10.
  const std::int32_t row = sheet().Grid_Row_Of(1);
  EXPECT_EQ(sheet().Cells(2, row), "110.0") << run_log();
  EXPECT_EQ(sheet().Cells(3, row), "200.0");
  EXPECT_EQ(sheet().Cells(4, row), "5.0");
  process("Import_GPX_Waypoints_");
  EXPECT_EQ(sheet().Column_Name(2), "ID");
  EXPECT_EQ(sheet().Cells(2, row), "CAMP");
  EXPECT_EQ(sheet().Cells(3, row), "-105.25");
  EXPECT_TRUE(dialogs.unexpected().empty());
  dialogs.click("Do you want to save changes to the datasheet?", "No");
}

// The datasheet's tablet windows (the sensor detector and the row editor)
// close when they are closed as soon as they show, while they still set
// themselves up: the modal run ends and the program goes on. The sensor
// detector once hid and left its modal run waiting for ever.
TEST_F(UtilitiesTest, the_tablet_windows_close_when_closed_while_they_set_themselves_up) {
  // Closes every tablet window it meets; a close asked for during the set-up
  // waits for the window's own loop, so the window may be met once more.
  std::vector<std::string> closed;
  auto closer = std::make_shared<TDialogAnswerer::THandler>();
  *closer = [this, closer, &closed](QWidget* dialog) {
    if (!qobject_cast<TTabletBase*>(dialog)) return false;
    dialogs.expect(*closer);
    closed.push_back(dialog->metaObject()->className());
    dialog->close();
    return true;
  };
  dialogs.expect(*closer);
  for (const auto& [name, window] : {std::pair<const char*, const char*>{"Import_Sensor_Data_", "TSensorsDialog"},
                                     {"Edit_Row_", "TDatasheet_Row_Editor"}}) {
    // Should the run not end, the watchdog ends it, so that the failure shows.
    bool stuck = false;
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [&stuck] {
      if (auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
        stuck = true;
        // A hidden window's run only ends once it shows again.
        modal->show();
        modal->done(QDialog::Rejected);
      }
    });
    watchdog.start(10000);
    QAction* action = sheet_frame().Action(name);
    ASSERT_NE(action, nullptr) << name;
    action->trigger();
    watchdog.stop();
    EXPECT_FALSE(stuck) << name;
    EXPECT_NE(std::find(closed.begin(), closed.end(), window), closed.end()) << name;
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << name;
  }
  EXPECT_TRUE(dialogs.unexpected().empty());
}

// The project dimensions scanned from the datasheet of the program's first
// project, and the grid-based map from the Utilities menu.
class DatasheetMap : public UtilitiesTest {
 protected:
  fs::path grid_file;
  TOutputInfoFrame* dimensions = nullptr;

  void SetUp() override {
    UtilitiesTest::SetUp();
    grid_file = project / "Grid-Based.OvGrd";
    dimensions = main->findChild<TOutputInfoFrame*>();
    ASSERT_NE(dimensions, nullptr);
  }

  // The scan of the datasheet, from the dimensions frame under the pages.
  void scan_datasheet() {
    dialogs.expect([](QWidget* dialog) {
      auto* scan = qobject_cast<TSuperMenuForm*>(dialog);
      if (!scan) return false;
      scan->process_action_Execute();
      return true;
    });
    dimensions->Scan_Datasheet_Button->click();
    ASSERT_TRUE(Wait_Until([this] { return !dialogs.pending(); }));
  }

  // The grid-based map's options form, opened from the Utilities page's
  // pull-down.
  TSuperMenuForm* open_grid_map() {
    QAction* item = Find_Pulldown_Command(*main, gridmap_command);
    if (!item || !item->isEnabled()) return nullptr;
    item->trigger();
    QApplication::processEvents();
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (auto* form = qobject_cast<TSuperMenuForm*>(widget); form && form->isVisible()) return form;
    return nullptr;
  }

  // Makes the map on the scanned dimensions; the options form it drew in.
  TSuperMenuForm* make_map() {
    scan_datasheet();
    TSuperMenuForm* form = open_grid_map();
    if (!form) return nullptr;
    for (TMenuNode* node : form->TreeFrame->Tree_Model().Nodes())
      if (node->Caption == "Grid Based On Output Dimensions") form->TreeFrame->Tree_Model().Set_Checked(*node, true);
    form->process_action_Execute();
    return form;
  }
};

// Survey.ovDat opened in the datasheet.
class FreshProjectMap : public DatasheetMap {
 protected:
  fs::path survey;

  void SetUp() override {
    DatasheetMap::SetUp();
    if (HasFatalFailure()) return;
    survey = project / "Survey.ovDat";
    fs::copy_file(fs::path(OV_SAMPLES_FOLDER) / "Survey.ovDat", survey, fs::copy_options::overwrite_existing);
    dialogs.choose_file(survey);
    trigger("File_Open_");
    ASSERT_EQ(sheet().Cells(5, sheet().Grid_Row_Of(1)), "P01");
  }
};

TEST_F(FreshProjectMap, the_grid_based_map_from_the_utilities_menu_is_gridded_in_the_scanned_dimensions) {
  // The sheet's columns as wide as the file says.
  EXPECT_EQ(width_of(2), 90);
  EXPECT_EQ(width_of(5), 60);
  // A new project: the default dimensions, 0 to 100 on every axis.
  EXPECT_DOUBLE_EQ(Outfo->X_Min, 0);
  EXPECT_DOUBLE_EQ(Outfo->X_Max, 100);
  // Under the Utilities page the datasheet is what can be scanned.
  EXPECT_TRUE(dimensions->Scan_Datasheet_Button->isEnabled());
  EXPECT_FALSE(dimensions->Scan_Boreholes_Button->isEnabled());
  scan_datasheet();
  // Every survey point lies inside; margins and round values around them.
  EXPECT_LT(Outfo->X_Min, 500103.73);
  EXPECT_GT(Outfo->X_Max, 500998.74);
  EXPECT_LT(Outfo->Y_Min, 4000196.40);
  EXPECT_GT(Outfo->Y_Max, 4000973.86);
  EXPECT_GE(Outfo->x_nodes, 30);
  EXPECT_LE(Outfo->x_nodes, Maximum_Axis_Nodes);
  EXPECT_EQ(dimensions->X_Nodes->text().toInt(), Outfo->x_nodes);
  EXPECT_TRUE(dimensions->status_label->isHidden());
  if (const char* target = std::getenv("OV_MAIN_WINDOW_SCREENSHOT")) {
    QTest::qWait(200);
    EXPECT_TRUE(main->grab().save(QString::fromUtf8(target)));
  }

  TSuperMenuForm* form = open_grid_map();
  ASSERT_NE(form, nullptr);
  // The column choices name the datasheet's columns.
  const QList<QComboBox*> columns = form->TreeFrame->InputColumnsPanel->findChildren<QComboBox*>();
  ASSERT_GE(columns.size(), 3);
  EXPECT_EQ(columns[0]->currentText(), "Easting");
  EXPECT_EQ(columns[2]->currentText(), "Elevation");
  TMenuNode* hardwire = nullptr;
  for (TMenuNode* node : form->TreeFrame->Tree_Model().Nodes())
    if (node->Caption == "Grid Based On Output Dimensions") hardwire = node;
  ASSERT_NE(hardwire, nullptr);
  form->TreeFrame->Tree_Model().Set_Checked(*hardwire, true);
  form->process_action_Execute();
  EXPECT_FALSE(dialogs.saw("None of the points lie within"));
  ASSERT_TRUE(form->Tab_Shown(form->Scenaro2DSheet1));
  // The job is over: its progress window is not left on the screen.
  ASSERT_TRUE(Wait_Until([] { return !progress_window() || !progress_window()->isVisible(); }, 2000))
      << "the progress window still shows " << progress_window()->windowTitle().toStdString();

  TGrd grid;
  std::string name = grid_file.string();
  ASSERT_TRUE(grid.Load(name, ""));
  EXPECT_EQ(grid.X_Nodes, Outfo->x_nodes);
  EXPECT_EQ(grid.Y_Nodes, Outfo->y_nodes);
  EXPECT_DOUBLE_EQ(grid.X_Min, Outfo->X_Min);
  EXPECT_DOUBLE_EQ(grid.Y_Min, Outfo->Y_Min);
  EXPECT_DOUBLE_EQ(grid.x_spacing, Outfo->x_spacing);

  auto* viewer = dynamic_cast<TSC2DFrame*>(form->SC2DFrame1);
  ASSERT_NE(viewer, nullptr);
  ASSERT_NE(viewer->OrvList, nullptr);
  EXPECT_GT(ov_test::Polylines_On(*viewer->OrvList, "Grid-Based.Contours").size(), 5u);
  EXPECT_GT(ov_test::Count_Kind_On(*viewer->OrvList, "Points", TSCKind::Symbol), 50);

  if (const char* target = std::getenv("OV_FRESH_MAP_SCREENSHOT")) {
    form->resize(1200, 800);
    QTest::qWait(300);
    viewer->ResizeImage();
    QTest::qWait(300);
    EXPECT_TRUE(form->grab().save(QString::fromUtf8(target)));
  }
  // The map is new: closing its form asks whether to keep it.
  dialogs.click("Do you want to save changes", "No");
  form->close();
  EXPECT_TRUE(Wait_Until([this] { return !dialogs.pending(); }));
}

// The user presses Cancel in the progress window as the line of a stage
// shows: while the nodes are interpolated, and while the grid is turned into
// contours. The map made before stays as it was, nothing new is written.
TEST_F(FreshProjectMap, cancel_during_gridding_or_drawing_stops_says_so_and_writes_nothing) {
  TSuperMenuForm* made = make_map();
  ASSERT_NE(made, nullptr);
  ASSERT_TRUE(made->Tab_Shown(made->Scenaro2DSheet1));
  dialogs.click("Do you want to save changes", "No");
  made->close();
  ASSERT_TRUE(Wait_Until([this] { return !dialogs.pending(); }));
  ASSERT_TRUE(fs::exists(grid_file));
  const std::string before = ov_test::read_file(grid_file);
  const fs::file_time_type stamp = fs::last_write_time(grid_file);

  TZardoz* progress = progress_window();
  ASSERT_NE(progress, nullptr);
  for (const char* moment : {"Interpolating node values", "Converting grid to triangles"}) {
    TSuperMenuForm* form = open_grid_map();
    ASSERT_NE(form, nullptr) << moment;
    bool cancelled = false;
    const QMetaObject::Connection watch =
        QObject::connect(progress->Memo, &QPlainTextEdit::textChanged, progress, [&cancelled, progress, moment] {
          if (cancelled || !progress->Memo->toPlainText().contains(QString::fromLatin1(moment))) return;
          cancelled = true;
          progress->CancelButton->click();
        });
    dialogs.click("Aborted", "");
    form->process_action_Execute();
    QObject::disconnect(watch);
    EXPECT_TRUE(cancelled) << moment;
    EXPECT_TRUE(Wait_Until([this] { return !dialogs.pending(); })) << moment;
    EXPECT_TRUE(dialogs.saw("Aborted")) << moment;
    EXPECT_FALSE(form->Tab_Shown(form->Scenaro2DSheet1)) << moment;
    EXPECT_EQ(ov_test::read_file(grid_file), before) << moment;
    EXPECT_EQ(fs::last_write_time(grid_file), stamp) << moment;
    form->close();
    QApplication::processEvents();
  }
  // No other grid or plot file came about in the project.
  for (const fs::directory_entry& entry : fs::directory_iterator(project)) {
    const std::string extension = entry.path().extension().string();
    EXPECT_TRUE(extension != ".Ov2D" && (extension != ".OvGrd" || entry.path() == grid_file)) << entry.path();
  }
}


// A new user's plain CSV of stations in a new UTM project: a one-row header
// of Station, Easting, Northing, Elevation and no units. The import gives
// the coordinate columns the project's units, the pickers propose the
// columns the titles name, the offered dimension update scans the sheet,
// and the map is gridded without a visit to Column Properties.
TEST_F(DatasheetMap, a_plain_csv_of_stations_in_a_utm_project_is_scanned_and_mapped_as_it_comes) {
  const std::vector<std::string> scan_columns = Import_Plain_Stations_Csv(*main, dialogs, project / "stations.csv");
  for (const TSeenDialog& seen : dialogs.seen())
    EXPECT_FALSE(seen.text.contains("Units Must Be Specified")) << seen.text.toStdString();
  EXPECT_TRUE(dialogs.unexpected().empty());
  ASSERT_EQ(sheet().Cells(2, sheet().Grid_Row_Of(1)), "S1000");
  // The coordinate columns carry the project's units; Station stays text.
  EXPECT_EQ(sheet().ColUnit(2), Units_Undefined);
  EXPECT_EQ(sheet().ColUnit(3), XY_UTM_Meters);
  EXPECT_EQ(sheet().ColUnit(4), XY_UTM_Meters);
  EXPECT_EQ(sheet().ColUnit(5), Linear_Meters);
  EXPECT_EQ(scan_columns, (std::vector<std::string>{"Easting", "Northing", "Elevation"}));

  // The scan: every station inside, 5 % of each range around them, and
  // the 20 elevation nodes asked.
  const double east_range = 17 * 55 + 10, north_range = 16 * 58 + 12;
  EXPECT_LE(Outfo->X_Min, 500000 - 0.05 * east_range + 1E-6);
  EXPECT_GE(Outfo->X_Min, 500000 - 0.05 * east_range - 2 * Outfo->x_spacing);
  EXPECT_LE(Outfo->Y_Min, 4000000 - 0.05 * north_range + 1E-6);
  EXPECT_GE(Outfo->Y_Max, 4000000 + north_range);
  EXPECT_NEAR(Outfo->Z_Min, 385.9, 1E-6);
  EXPECT_NEAR(Outfo->Z_Max, 498.1, 1E-6);
  EXPECT_EQ(Outfo->z_nodes, 20);

  TSuperMenuForm* form = open_grid_map();
  ASSERT_NE(form, nullptr);
  const std::vector<std::string> map_columns = Proposed_Columns(*form);
  ASSERT_GE(map_columns.size(), 3u);
  EXPECT_EQ(std::vector<std::string>(map_columns.begin(), map_columns.begin() + 3),
            (std::vector<std::string>{"Easting", "Northing", "Elevation"}));
  for (TMenuNode* node : form->TreeFrame->Tree_Model().Nodes())
    if (node->Caption == "Grid Based On Output Dimensions") form->TreeFrame->Tree_Model().Set_Checked(*node, true);
  form->process_action_Execute();
  ASSERT_TRUE(Wait_Until([this] { return !dialogs.pending(); }));
  ASSERT_TRUE(form->Tab_Shown(form->Scenaro2DSheet1));
  TGrd grid;
  std::string name = grid_file.string();
  ASSERT_TRUE(grid.Load(name, ""));
  EXPECT_EQ(grid.X_Nodes, Outfo->x_nodes);
  EXPECT_DOUBLE_EQ(grid.X_Min, Outfo->X_Min);
  // The gridded elevations are the stations' (an interpolator may overshoot a little).
  EXPECT_GE(grid.z_min, 381);
  EXPECT_LE(grid.z_max, 503);
  EXPECT_GT(grid.z_max - grid.z_min, 60);
  dialogs.click("Do you want to save changes", "No");
  form->close();
  EXPECT_TRUE(Wait_Until([this] { return !dialogs.pending(); }));
  EXPECT_TRUE(dialogs.unexpected().empty());
  // The imported sheet is new: ending the program asks about it.
  dialogs.click("save changes to the datasheet", "No");
}

// The nodes of an options form's tree by variable, and typing into one's
// value cell as its in-place editor hands the text to the tree.
TMenuNode* node_of(TSuperMenuForm& form, const std::string& section, const std::string& key) {
  for (TMenuNode* node : form.TreeFrame->Tree_Model().Nodes())
    if (node->Section == section && node->Key == key) return node;
  return nullptr;
}

bool type_into(TSuperMenuForm& form, TMenuNode* node, const QString& text) {
  auto* model = static_cast<TOptionTreeModel*>(form.TreeFrame->Tree->model());
  return node && model->setData(model->Index_Of(node, 1), text, Qt::EditRole);
}

QString shown_value(TSuperMenuForm& form, TMenuNode* node) {
  auto* model = static_cast<TOptionTreeModel*>(form.TreeFrame->Tree->model());
  return model->data(model->Index_Of(node, 1), Qt::DisplayRole).toString();
}

// Intervals typed in the grid-based map's options (contours 5, labels 10,
// colours 5) for the survey's range of 164.55 to 277.28: regular contours
// take the range's own (10, 50 and 10), the user is told so with the reason
// once the map is drawn, and the tree then shows what was used. With
// Confirm Intervals ticked the dialog proposes the range's intervals, and
// what the user chooses there is offered again at the next map, the
// proposal beside it.
TEST_F(FreshProjectMap, typed_intervals_the_range_replaces_are_said_shown_and_a_dialog_choice_is_offered_again) {
  scan_datasheet();
  TSuperMenuForm* form = open_grid_map();
  ASSERT_NE(form, nullptr);
  for (TMenuNode* node : form->TreeFrame->Tree_Model().Nodes())
    if (node->Caption == "Grid Based On Output Dimensions") form->TreeFrame->Tree_Model().Set_Checked(*node, true);
  TMenuNode* contour = node_of(*form, "CONTOURS", "CONTOUR_INTERVAL");
  TMenuNode* labeling = node_of(*form, "CONTOURS", "LABELING_INTERVAL");
  TMenuNode* color = node_of(*form, "COLORFILL", "CONTOUR_INTERVAL");
  ASSERT_TRUE(contour && labeling && color);
  ASSERT_TRUE(type_into(*form, contour, "5"));
  ASSERT_TRUE(type_into(*form, labeling, "10"));
  ASSERT_TRUE(type_into(*form, color, "5"));
  EXPECT_EQ(shown_value(*form, contour), "5.0");
  QString note;
  dialogs.expect([&note](QWidget* window) {
    for (QPlainTextEdit* memo : window->findChildren<QPlainTextEdit*>())
      if (memo->toPlainText().contains("is replaced by")) note = memo->toPlainText();
    if (note.isEmpty()) return false;
    for (QPushButton* button : window->findChildren<QPushButton*>())
      if (button->isVisible()) {
        button->click();
        break;
      }
    return true;
  });
  form->process_action_Execute();
  ASSERT_TRUE(Wait_Until([this] { return !dialogs.pending(); }));
  ASSERT_TRUE(form->Tab_Shown(form->Scenaro2DSheet1));
  for (const char* part :
       {"The contour interval (CONTOURS CONTOUR_INTERVAL) 5.0 is replaced by 10.0, the interval proposed for the "
        "range 164.55 to 277.28.",
        "The labeling interval (CONTOURS LABELING_INTERVAL) 10.0 is replaced by 50.0",
        "The color interval (COLORFILL CONTOUR_INTERVAL) 5.0 is replaced by 10.0",
        "follow the range of each map unless their Confirm Intervals option is ticked"})
    EXPECT_TRUE(note.contains(QString::fromUtf8(part))) << part << " in " << note.toStdString();
  EXPECT_EQ(shown_value(*form, contour), "10.0");
  EXPECT_EQ(shown_value(*form, labeling), "50.0");
  EXPECT_EQ(shown_value(*form, color), "10.0");

  // Drawn again: the stored intervals are the map's own; nothing to say.
  form->process_action_Execute();
  ASSERT_TRUE(Wait_Until([this] { return !dialogs.pending(); }));

  // Confirm Intervals: the dialog proposes, with the proposal said beside
  // the edits; the user's 5, 25 and 5 are drawn and offered next time.
  for (const auto& [section, key] : {std::pair{"CONTOURS", "CONFIRM"}, std::pair{"COLORFILL", "CONFIRM_INTERVAL"}}) {
    TMenuNode* confirm = node_of(*form, section, key);
    ASSERT_NE(confirm, nullptr) << key;
    form->TreeFrame->Tree_Model().Set_Checked(*confirm, true);
  }
  std::vector<std::array<QString, 4>> offered;
  const auto answer = [&offered](const char* contour_text, const char* labeling_text, const char* color_text) {
    return [&offered, contour_text, labeling_text, color_text](QWidget* window) {
      auto* dialog = qobject_cast<TContourOptionsDialog*>(window);
      if (!dialog) return false;
      offered.push_back({dialog->ContourInterval->text(), dialog->LabelInterval->text(),
                         dialog->ColorInterval->text(), dialog->ProposedLbl->text()});
      if (contour_text) dialog->ContourInterval->setText(QString::fromUtf8(contour_text));
      if (labeling_text) dialog->LabelInterval->setText(QString::fromUtf8(labeling_text));
      if (color_text) dialog->ColorInterval->setText(QString::fromUtf8(color_text));
      dialog->OkButton->click();
      return true;
    };
  };
  dialogs.expect(answer("5", "25", "5"));
  form->process_action_Execute();
  ASSERT_TRUE(Wait_Until([this] { return !dialogs.pending(); }));
  EXPECT_EQ(shown_value(*form, contour), "5.0");
  EXPECT_EQ(shown_value(*form, labeling), "25.0");
  EXPECT_EQ(shown_value(*form, color), "5.0");
  dialogs.expect(answer(nullptr, nullptr, nullptr));
  form->process_action_Execute();
  ASSERT_TRUE(Wait_Until([this] { return !dialogs.pending(); }));
  ASSERT_EQ(offered.size(), 2u);
  EXPECT_EQ(offered[0][0], "10.0") << "the stored intervals were the range's own";
  EXPECT_EQ(offered[0][1], "50.0");
  EXPECT_EQ(offered[0][3], "Proposed for this range: contour 10.0, labeling 50.0, color 10.0.");
  EXPECT_EQ(offered[1][0], "5.0") << "the user's choice is offered again";
  EXPECT_EQ(offered[1][1], "25.0");
  EXPECT_EQ(offered[1][2], "5.0");
  EXPECT_EQ(offered[1][3], "Proposed for this range: contour 10.0, labeling 50.0, color 10.0.");
  // The map is drawn at the chosen intervals.
  auto* viewer = dynamic_cast<TSC2DFrame*>(form->SC2DFrame1);
  ASSERT_NE(viewer, nullptr);
  ASSERT_NE(viewer->OrvList, nullptr);
  const std::vector<ov_test::drawn_line> lines = ov_test::Polylines_On(*viewer->OrvList, "Grid-Based.Contours");
  ASSERT_GT(lines.size(), 10u);
  for (const ov_test::drawn_line& line : lines) EXPECT_NEAR(std::remainder(line.z, 5.0), 0, 1E-9) << line.z;
  dialogs.click("Do you want to save changes", "No");
  form->close();
  EXPECT_TRUE(Wait_Until([this] { return !dialogs.pending(); }));
}

// The survey's map with its stations labelled, printed from its 2D tab to a
// PDF as a new user prints it: the colour bands, drawn by a PDF viewer at
// 600 dots per inch, show no paper between their fragments, and no posted
// label reaches over the map's frame.
TEST_F(FreshProjectMap, the_map_printed_to_pdf_shows_no_seams_and_its_labels_stay_inside_the_frame) {
  SetVarBool("RADLAB", "PLOT_LABELS", true);
  SetVarInt("RADLAB", "COLUMN_1", 4);
  TSuperMenuForm* form = make_map();
  ASSERT_NE(form, nullptr);
  ASSERT_TRUE(Wait_Until([this] { return !dialogs.pending(); }));
  ASSERT_TRUE(form->Tab_Shown(form->Scenaro2DSheet1));
  auto* viewer = dynamic_cast<TSC2DFrame*>(form->SC2DFrame1);
  ASSERT_NE(viewer, nullptr);
  ASSERT_NE(viewer->OrvList, nullptr);

  // The labels: every station's, inside the grid the bands fill.
  TGrd grid;
  std::string name = grid_file.string();
  ASSERT_TRUE(grid.Load(name, ""));
  const double x_max = grid.X_Min + (grid.X_Nodes - 1) * grid.x_spacing;
  const double y_max = grid.Y_Min + (grid.Y_Nodes - 1) * grid.y_spacing;
  int labels = 0;
  for (TSCBase* item : viewer->OrvList->Items()) {
    if (item->Kind() != TSCKind::Text) continue;
    const auto* text = static_cast<const TScText*>(item);
    if (text->fText.size() != 3 || text->fText[0] != 'P') continue;
    ++labels;
    const Rectangle_Type box = item->fBounds;
    EXPECT_GE(box.X_Min, grid.X_Min - 1E-6) << text->fText;
    EXPECT_LE(box.X_Max, x_max + 1E-6) << text->fText;
    EXPECT_GE(box.Y_Min, grid.Y_Min - 1E-6) << text->fText;
    EXPECT_LE(box.Y_Max, y_max + 1E-6) << text->fText;
  }
  EXPECT_EQ(labels, 60);

  const fs::path pdf = account.home() / "survey_map.pdf";
  dialogs.expect([](QWidget* window) {
    auto* options = qobject_cast<TPrinterScalingForm*>(window);
    if (!options) return false;
    options->PrinterCmb->setCurrentText(QStringLiteral("Print to File (PDF)"));
    options->PrintBtn->click();
    return true;
  });
  dialogs.choose_file(pdf);
  viewer->Print_Command();
  ASSERT_TRUE(Wait_Until([this] { return !dialogs.pending(); }, 30000));
  ASSERT_TRUE(fs::exists(pdf));
  // The bands' colours, as the map's legend gives them.
  std::vector<unsigned> colors;
  for (TSCBase* item : viewer->OrvList->Items())
    if (item->Kind() == TSCKind::ColorLegend)
      for (const auto& band : static_cast<const TSCColorLegend*>(item)->Bands()) colors.push_back(band.color);
  ASSERT_GT(colors.size(), 5u);
  for (const int dpi : {150, 600}) {
    SCOPED_TRACE(std::to_string(dpi) + " dots per inch");
    std::string why;
    const QImage paper = ov_test::Rendered_Pdf_Page(pdf, dpi, &why);
    ASSERT_FALSE(paper.isNull()) << why;
    // The map's bands, apart from the legend to the right; inside them,
    // away from the frame line by half a millimetre.
    const QRect inside = ov_test::Map_Bands_Area(paper, dpi / 50);
    ASSERT_GT(inside.width(), 2 * dpi) << "the map's bands span " << inside.left() << " to " << inside.right();
    ASSERT_GT(inside.height(), 2 * dpi);
    EXPECT_EQ(ov_test::Near_White_Pixels(paper, inside), 0) << "the paper shows between the bands' fragments";
    // Drawn one fill a fragment, a tenth of these pixels were paper mixed
    // into a band's colour along the fragments' edges.
    EXPECT_EQ(ov_test::Paper_Mixed_Pixels(paper, inside, colors), 0) << "seams of paper between the bands' fragments";
  }
  dialogs.click("Do you want to save changes", "No");
  form->close();
  EXPECT_TRUE(Wait_Until([this] { return !dialogs.pending(); }));
}

}  // namespace
}  // namespace ov_program
