/*
 * Drives the running main window through whole user flows: typing and saving a datasheet, mapping
 * survey data, cancelling a map and closing the program. The tests share one window and one
 * project folder and run in the order written, so a later test can rest on what an earlier one
 * left behind. File and scan dialogs are answered by actions queued before the step that opens
 * them, and save questions by answers pushed beforehand.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "Scenaro/ui/sc2d_frame.h"
#include "commands/menu_value_nodes.h"
#include "commands/ui/menu_maker.h"
#include "commands/ui/ov_menu_frame.h"
#include "commands/ui/super_menu_form.h"
#include "core/program_variables.h"
#include "database/outfo.h"
#include "datasheet/ui/super_grid_frame.h"
#include "datasheet/ui/super_grid_model.h"
#include "datasheet/ui/super_grid_view.h"
#include "maps/contour_checks.h"
#include "modeling/grid/grd.h"
#include "options/ui/output_info_frame.h"
#include "shell/flows/flow_fixture.h"
#include "shell/main_menus.h"

namespace {

namespace fs = std::filesystem;
using ov_test::TFlowEnvironment;

// Needs a completed TFlowEnvironment::SetUp, as the pointer is dereferenced without a check.
TOV& window() { return *TFlowEnvironment::Window; }
TSuperGridFrame& sheet_frame() { return *window().RU; }
TSuperGrid& sheet() { return sheet_frame().SuperGrid(); }

// Fires a sheet action by name, then processes events so that queued work is done before the
// caller checks results. A modal dialog runs inside this call, so its reply must be queued first.
// An unknown name fails the test, but the ASSERT leaves just this function and the caller goes on.
void trigger(const char* name) {
  QAction* action = sheet_frame().Action(name);
  ASSERT_NE(action, nullptr) << name;
  action->trigger();
  QApplication::processEvents();
}

// Types the text into a cell as the user does: the first key opens the
// editor, Return commits it.
void type_cell(std::int32_t col, std::int32_t data_row, const std::string& text) {
  TSuperGridView& view = *sheet_frame().Grid_View();
  view.Set_Grid_Mode(rgmSelection);
  // Callers count data rows, while the sheet addresses cells by grid row, so the row is translated
  // first.
  const std::int32_t row = sheet().Grid_Row_Of(data_row);
  sheet().Col = col;
  sheet().Row = row;
  sheet().Selection = {col, row, col, row};
  // The cursor was set on the sheet; the view receives the key presses and has to take over that
  // position first.
  view.Sync_From_Sheet();
  // The view gets the first character and the editor the rest: for "Sand" that is S, then "and".
  // The text needs at least one character, because substr(1) throws on an empty string.
  QTest::keyClick(&view, text[0]);
  ASSERT_NE(view.Editor(), nullptr);
  QTest::keyClicks(view.Editor(), QString::fromStdString(text.substr(1)));
  QTest::keyClick(view.Editor(), Qt::Key_Return);
  QApplication::processEvents();
  ASSERT_EQ(sheet().Cells(col, row), text);
}

// Finds the header section that shows a sheet column by asking the model section by section, and
// gives -1 if none does. Header sizes are addressed by section, so a sheet column number must be
// translated before it is used there.
int section_of(std::int32_t col) {
  const TSuperGridView& view = *sheet_frame().Grid_View();
  for (int section = 0; section < view.Grid_Model()->columnCount(); ++section)
    if (view.Grid_Model()->Grid_Col(section) == col) return section;
  return -1;
}

// Searches depth first in menu order: an item is compared before its submenu is entered, and the
// first match wins. Gives null if the command is nowhere below this menu.
QAction* menu_item(QMenu* menu, TOvCommandType command) {
  for (QAction* item : menu->actions()) {
    if (Menu_Item_Command(item) == command) return item;
    if (item->menu())
      if (QAction* found = menu_item(item->menu(), command)) return found;
  }
  return nullptr;
}

// The item of the Utilities page's pull-downs that runs the command.
QAction* utilities_menu_item(TOvCommandType command) {
  for (const auto& [name, pulldown] : window().Pulldowns)
    if (QAction* item = menu_item(pulldown, command)) return item;
  return nullptr;
}

// The visibility test passes over forms that were closed but still exist, such as one from an
// earlier map.
TSuperMenuForm* shown_options_form() {
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (auto* form = qobject_cast<TSuperMenuForm*>(widget); form && form->isVisible()) return form;
  return nullptr;
}

TMenuNode* node_captioned(TSuperMenuForm& form, const std::string& caption) {
  for (TMenuNode* node : form.TreeFrame->Tree_Model().Nodes())
    if (node->Caption == caption) return node;
  return nullptr;
}

class ProgramFlows : public ::testing::Test {
 protected:
  // The recorders live as long as the environment. Without this clearing, saw() could match a
  // message from an earlier test, and an unused answer could be taken for the next question.
  void SetUp() override {
    TFlowEnvironment::Messages->requests.clear();
    TFlowEnvironment::Messages->answers.clear();
    TFlowEnvironment::Progress->boxes.clear();
    TFlowEnvironment::Html->shown.clear();
    window().Change_Page(Utilities_Page_Index);
  }
};

TEST_F(ProgramFlows, a_datasheet_typed_saved_closed_and_reopened_holds_its_values_and_widths) {
  type_cell(2, 1, "Sand");
  type_cell(3, 1, "12.5");
  type_cell(2, 2, "Clay");
  type_cell(3, 2, "3.25");
  QHeaderView& header = *sheet_frame().Grid_View()->horizontalHeader();
  header.resizeSection(section_of(2), 137);
  header.resizeSection(section_of(3), 64);
  EXPECT_TRUE(sheet().Modified());

  const fs::path file = TFlowEnvironment::Project / "Typed.ovDat";
  // Queued ahead of the trigger, since the file dialog holds up trigger() until it is accepted.
  ov_test::choose_file_next(file);
  trigger("File_Save_As_");
  ASSERT_TRUE(fs::exists(file));
  EXPECT_FALSE(sheet().Modified());
  EXPECT_NE(ov_test::read_file(file).find("<WIDTH>137</WIDTH>"), std::string::npos);

  // A change, then a new sheet: the save question is answered Yes and the
  // file holds the change.
  type_cell(3, 2, "4.75");
  TFlowEnvironment::Messages->answers.push_back(TMessageAnswer::Yes);
  trigger("File_New_Blank_");
  EXPECT_TRUE(TFlowEnvironment::Messages->saw("Do you want to save changes to the datasheet?"));
  // The cell that held 4.75 is empty now, so the value read after reopening must have come from
  // the file.
  EXPECT_EQ(sheet().Cells(3, sheet().Grid_Row_Of(2)), "");

  // Reopened: values and column widths as saved.
  ov_test::choose_file_next(file);
  trigger("File_Open_");
  EXPECT_EQ(sheet().Cells(2, sheet().Grid_Row_Of(1)), "Sand");
  EXPECT_EQ(sheet().Cells(3, sheet().Grid_Row_Of(2)), "4.75");
  // The width is checked in the sheet and in the header, as either could be restored without the
  // other.
  EXPECT_EQ(sheet().ColWidths(2), 137);
  EXPECT_EQ(header.sectionSize(section_of(2)), 137);
  EXPECT_EQ(header.sectionSize(section_of(3)), 64);
  EXPECT_FALSE(sheet().Modified());
}

// Survey.ovDat in the project's datasheet, the dimensions scanned from it.
class FreshProjectMap : public ProgramFlows {
 protected:
  // Fixture objects are built anew for each test, after the environment's SetUp, so Project
  // already has its value here.
  const fs::path survey = TFlowEnvironment::Project / "Survey.ovDat";
  const fs::path grid_file = TFlowEnvironment::Project / "Grid-Based.OvGrd";

  void SetUp() override {
    ProgramFlows::SetUp();
    // The copy and the opening are each skipped when already done, so a second test of this
    // fixture keeps the sheet as it stands.
    if (!fs::exists(survey)) fs::copy_file(fs::path(OV_SAMPLES_FOLDER) / "Survey.ovDat", survey);
    if (sheet().File_Name != survey.string()) {
      // Meant for the save question that a modified sheet may raise on opening. If it is not used,
      // the next test's SetUp drops it.
      TFlowEnvironment::Messages->answers.push_back(TMessageAnswer::No);
      ov_test::choose_file_next(survey);
      trigger("File_Open_");
      ASSERT_EQ(sheet().Cells(5, sheet().Grid_Row_Of(1)), "P01");
    }
  }
  // Runs the grid-based map from the Utilities menu; its options form.
  TSuperMenuForm* open_grid_map() {
    // A menu without the command and a form that did not appear both give null, so callers assert
    // on the result before using it.
    QAction* item = utilities_menu_item(gridmap_command);
    if (!item) return nullptr;
    item->trigger();
    QApplication::processEvents();
    return shown_options_form();
  }
};

TEST_F(FreshProjectMap, the_grid_based_map_from_the_utilities_menu_is_gridded_in_the_scanned_dimensions) {
  // The sheet's columns as wide as the file says.
  EXPECT_EQ(sheet_frame().Grid_View()->horizontalHeader()->sectionSize(section_of(2)), 90);
  EXPECT_EQ(sheet_frame().Grid_View()->horizontalHeader()->sectionSize(section_of(5)), 60);
  // A new project: the default dimensions, 0 to 100 on every axis.
  EXPECT_DOUBLE_EQ(Outfo->X_Max, 100);
  auto* dimensions = window().findChild<TOutputInfoFrame*>();
  ASSERT_NE(dimensions, nullptr);
  // Under the Utilities page the datasheet is what can be scanned.
  EXPECT_TRUE(dimensions->Scan_Datasheet_Button->isEnabled());
  EXPECT_FALSE(dimensions->Scan_Boreholes_Button->isEnabled());
  // The scan of the datasheet, from the dimensions frame under the pages.
  ov_test::on_next_modal([](QWidget* modal) {
    auto* scan = qobject_cast<TSuperMenuForm*>(modal);
    ASSERT_NE(scan, nullptr);
    scan->process_action_Execute();
  });
  // The action queued above executes the scan form while this click is still running, so Outfo
  // holds the scanned dimensions when the checks below read it.
  dimensions->Scan_Datasheet_Button->click();
  // Every survey point lies inside; margins and round values around them.
  EXPECT_LT(Outfo->X_Min, 500103.73);
  EXPECT_GT(Outfo->X_Max, 500998.74);
  EXPECT_LT(Outfo->Y_Min, 4000196.40);
  EXPECT_GT(Outfo->Y_Max, 4000973.86);
  EXPECT_GE(Outfo->x_nodes, 30);
  EXPECT_LE(Outfo->x_nodes, Maximum_Axis_Nodes);
  EXPECT_EQ(dimensions->X_Nodes->text().toInt(), Outfo->x_nodes);
  EXPECT_TRUE(dimensions->status_label->isHidden());
  // A picture is saved just when the variable names a target file; the wait gives the window time
  // to paint.
  if (const char* target = std::getenv("OV_MAIN_WINDOW_SCREENSHOT")) {
    QTest::qWait(200);
    EXPECT_TRUE(window().grab().save(QString::fromUtf8(target)));
  }

  TSuperMenuForm* form = open_grid_map();
  ASSERT_NE(form, nullptr);
  // The column choices name the datasheet's columns.
  const QList<QComboBox*> columns = form->TreeFrame->InputColumnsPanel->findChildren<QComboBox*>();
  // Guards the indexes 0 and 2 used below.
  ASSERT_GE(columns.size(), 3);
  EXPECT_EQ(columns[0]->currentText(), "Easting");
  EXPECT_EQ(columns[2]->currentText(), "Elevation");
  TMenuNode* hardwire = node_captioned(*form, "Grid Based On Output Dimensions");
  ASSERT_NE(hardwire, nullptr);
  // With this node checked, the grid is expected to take its node counts, minimums and spacing
  // from Outfo; the TGrd checks below compare them.
  form->TreeFrame->Tree_Model().Set_Checked(*hardwire, true);
  form->process_action_Execute();
  EXPECT_FALSE(TFlowEnvironment::Progress->saw("None of the points lie within"));
  EXPECT_FALSE(TFlowEnvironment::Messages->saw("None of the points lie within"));
  // The map's tab appears once the run succeeds; the cancel test relies on the opposite.
  ASSERT_TRUE(form->Tab_Shown(form->Scenaro2DSheet1));

  TGrd grid;
  std::string name = grid_file.string();
  // Reads the grid back from disk, so the checks cover what was written and not what the form
  // holds in memory.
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
  form->close();
}

// Builds the same map twice and cancels it at a different progress line each time. Show_Line
// presses Cancel when a line contains the given text, so both texts must match what the program
// reports while it works.
TEST_F(FreshProjectMap, cancel_during_gridding_or_drawing_stops_says_so_and_writes_nothing) {
  ASSERT_TRUE(fs::exists(grid_file)) << "the map of the test before made it";
  const std::string before = ov_test::read_file(grid_file);
  const fs::file_time_type stamp = fs::last_write_time(grid_file);
  for (const char* moment : {"Interpolating node values", "Converting grid to triangles"}) {
    // Cleared on each pass, or the "Aborted" of the first would satisfy the check of the second.
    TFlowEnvironment::Messages->requests.clear();
    TSuperMenuForm* form = open_grid_map();
    ASSERT_NE(form, nullptr);
    // Show_Line empties cancel_at when it fires, and cancelled stays true afterwards, so both are
    // set again for each pass.
    TFlowEnvironment::Progress->cancel_at = moment;
    TFlowEnvironment::Progress->cancelled = false;
    form->process_action_Execute();
    EXPECT_TRUE(TFlowEnvironment::Progress->cancelled) << moment;
    EXPECT_TRUE(TFlowEnvironment::Messages->saw("Aborted")) << moment;
    EXPECT_FALSE(form->Tab_Shown(form->Scenaro2DSheet1)) << moment;
    EXPECT_EQ(ov_test::read_file(grid_file), before) << moment;
    // Equal bytes alone would not show a rewrite with the same content; the unchanged time does.
    EXPECT_EQ(fs::last_write_time(grid_file), stamp) << moment;
    form->close();
    QApplication::processEvents();
  }
  // No other grid or plot file came about in the project.
  for (const fs::directory_entry& entry : fs::directory_iterator(TFlowEnvironment::Project)) {
    const std::string extension = entry.path().extension().string();
    // The iterator forms its paths from Project, as grid_file is formed, so the two compare equal
    // for the one grid allowed here.
    EXPECT_TRUE(extension != ".Ov2D" && (extension != ".OvGrd" || entry.path() == grid_file)) << entry.path();
  }
}

// Last: the program closes with an unsaved sheet once the question is
// answered Yes and the sheet is saved.
using ProgramClose = ProgramFlows;
// GoogleTest keeps tests of one suite name together and runs suites in the order they first
// appear. Under the alias this test forms a suite of its own after FreshProjectMap; under the name
// ProgramFlows it would run second and close the window that the map tests need.
TEST_F(ProgramClose, closing_the_program_with_unsaved_changes_saves_them_on_yes_and_closes) {
  // An unmodified sheet lets the new blank one open without a save question, so the Yes pushed
  // below is left for the closing.
  ASSERT_FALSE(sheet().Modified());
  trigger("File_New_Blank_");
  type_cell(2, 1, "Gravel");
  const fs::path file = TFlowEnvironment::Project / "Closing.ovDat";
  TFlowEnvironment::Messages->answers.push_back(TMessageAnswer::Yes);
  // The new sheet has no file yet, so Yes leads on to a file dialog. Both replies must be ready
  // before close(), which runs the question and the dialog inside itself.
  ov_test::choose_file_next(file);
  window().close();
  QApplication::processEvents();
  EXPECT_FALSE(window().isVisible());
  ASSERT_TRUE(fs::exists(file));
  EXPECT_NE(ov_test::read_file(file).find("Gravel"), std::string::npos);
}

}  // namespace
