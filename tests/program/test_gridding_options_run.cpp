// The gridding options dialog as a user reaches it: from the "Gridding
// Options" node of the grid-based map's option tree, a method and a
// post-processing option chosen on their tabs, OK, then Process: the grid
// the program writes is made with what the dialog stored.

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QRadioButton>
#include <QTest>

#include <cmath>
#include <filesystem>
#include <set>
#include <string>

#include "Scenaro/ui/sc2d_frame.h"
#include "commands/ui/menu_maker.h"
#include "commands/ui/option_tree_delegate.h"
#include "commands/ui/option_tree_model.h"
#include "commands/ui/ov_menu_frame.h"
#include "commands/ui/super_menu_form.h"
#include "core/program_variables.h"
#include "core/text_conversions.h"
#include "database/global_obj.h"
#include "datasheet_tools/ui/super_grid_frame.h"
#include "maps/contour_checks.h"
#include "modeling/grid/grd.h"
#include "plot2d/sc_text.h"
#include "options/ui/contour_frames.h"
#include "options/ui/master_form.h"
#include "options/ui/cell_map_form.h"
#include "options/ui/grid_algor.h"
#include "options/ui/output_info_frame.h"
#include "options/ui/option_controls.h"
#include "options/ui/option_tabs.h"
#include "program/program_harness.h"
#include "shell/main_menus.h"
#include "shell/ui/main_window.h"

namespace fs = std::filesystem;

namespace ov_program {
namespace {

// Drives the grid-based map's options form through its dialogs and checks what the program then
// stores, draws and writes. The fixture loads the sample survey, keeps its z values and sets the
// output dimensions, so each test starts from an open sheet. A test ticks nodes in the option
// tree, queues a handler for the dialog, emits the tree's cell button signal, and waits until no
// dialog is pending before it executes the form. Handlers and answers are queued before the step
// that opens their window, because that step may not return until the window is answered.
void press_tab(TPageControl* control, TTabSheet* sheet, int x) {
  auto* tabs = control->findChild<QListWidget*>(QStringLiteral("Tabs"));
  ASSERT_NE(tabs, nullptr);
  // Tab_Point answers in the control's coordinates, while the click goes to the list's viewport,
  // so the point is mapped down to it. mapFrom needs the control to be an ancestor of the
  // viewport, which holds because the list was found as its child.
  const QPoint at = control->Tab_Point(sheet, x);
  QTest::mouseClick(tabs->viewport(), Qt::LeftButton, {}, tabs->viewport()->mapFrom(control, at));
}

// Searches depth first and returns the first match. A submenu without the command does not end the
// search; its later siblings are still tried, and null comes back only when the whole menu has
// been walked.
QAction* find_gridmap(QMenu* menu) {
  for (QAction* action : menu->actions()) {
    if (Menu_Item_Command(action) == gridmap_command) return action;
    if (action->menu())
      if (QAction* found = find_gridmap(action->menu())) return found;
  }
  return nullptr;
}

class GriddingOptionsRun : public OpenWindowTest {
 protected:
  // Column 4 of the survey in row order, filled once by SetUp and read by near_a_data_value.
  std::vector<double> z_values;

  // A fatal failure in here keeps the test body from running, so the tests can rely on the sheet
  // being loaded and scanned.
  void SetUp() override {
    OpenWindowTest::SetUp();
    main->Change_Page(Utilities_Page_Index);
    QCoreApplication::processEvents();
    const fs::path survey = project / "Survey.ovDat";
    fs::copy_file(fs::path(OV_SAMPLES_FOLDER) / "Survey.ovDat", survey, fs::copy_options::overwrite_existing);
    // The file to pick is queued before File_Open_ is triggered, since the trigger is what brings
    // up the file dialog.
    dialogs.choose_file(survey);
    main->RU->Action("File_Open_")->trigger();
    ASSERT_TRUE(Wait_Until([this] { return !dialogs.pending(); }));
    TSuperGrid& sheet = main->RU->SuperGrid();
    // The loop has no row limit: it ends at the first cell of column 4 that does not read as a
    // number. Grid_Row_Of turns the data row, counted from 1, into the sheet's own row.
    for (std::int32_t row = 1;; ++row) {
      double z = 0;
      if (!Try_Text_To_Real(sheet.Cells(4, sheet.Grid_Row_Of(row)), z)) break;
      z_values.push_back(z);
    }
    // A blank or unreadable z in the middle would end the loop early; the exact count catches that
    // before the values serve as a reference.
    ASSERT_EQ(z_values.size(), 60u);
    // The project's dimensions from the datasheet's points.
    auto* dimensions = main->findChild<TOutputInfoFrame*>();
    ASSERT_NE(dimensions, nullptr);
    // The handler returns false for a window that is not the scan's form, so it acts only on the
    // one it was queued for.
    dialogs.expect([](QWidget* dialog) {
      auto* scan = qobject_cast<TSuperMenuForm*>(dialog);
      if (!scan) return false;
      scan->process_action_Execute();
      return true;
    });
    dimensions->Scan_Datasheet_Button->click();
    ASSERT_TRUE(Wait_Until([this] { return !dialogs.pending(); }));
  }

  // Keeps the first matching item over all pull-downs and gives null when it is missing, disabled
  // or opens no form. The form is found as the first visible TSuperMenuForm, so another one left
  // open could be returned in its place; the tests close theirs at the end.
  TSuperMenuForm* open_grid_map() {
    QAction* item = nullptr;
    for (const auto& [name, pulldown] : main->Pulldowns)
      if (!item) item = find_gridmap(pulldown);
    if (!item || !item->isEnabled()) return nullptr;
    item->trigger();
    QApplication::processEvents();
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (auto* form = qobject_cast<TSuperMenuForm*>(widget); form && form->isVisible()) return form;
    return nullptr;
  }

  // Captions are compared exactly and the first match wins; null when there is none, so callers
  // assert on the result before using it.
  TMenuNode* node_captioned(TSuperMenuForm* form, const std::string& caption) {
    for (TMenuNode* node : form->TreeFrame->Tree_Model().Nodes())
      if (node->Caption == caption) return node;
    return nullptr;
  }

  // Closest point with the maximum-distance filter: every node holds the
  // value of a data point or is blank, and some of each.
  void expect_closest_point_with_blanks(const fs::path& file) {
    TGrd grid;
    std::string name = file.string();
    ASSERT_TRUE(grid.Load(name, "")) << name;
    // Keeps a tiny grid from passing the node checks below almost without testing anything.
    ASSERT_GT(grid.X_Nodes, 10);
    int nulls = 0, values = 0;
    // A grid filled with one data value would pass the comparison at every node; more than ten
    // distinct values shows that the nodes follow different points.
    std::set<double> distinct;
    for (std::int32_t x = 0; x < grid.X_Nodes; ++x)
      for (std::int32_t y = 0; y < grid.Y_Nodes; ++y) {
        const double value = grid.Node(x, y);
        // Blanks are recognised by a threshold rather than by equality: -1E27 counts as blank and
        // is left out of the comparison with the data.
        if (value < -9E26) {
          ++nulls;
          continue;
        }
        ++values;
        distinct.insert(value);
        EXPECT_TRUE(near_a_data_value(value)) << name << " " << x << " " << y << " " << value;
      }
    EXPECT_GT(nulls, 0) << name;
    EXPECT_GT(values, 0) << name;
    EXPECT_GT(distinct.size(), 10u) << name;
  }

  // The tolerance is one millionth of the data value but never under 1e-6: 0.00025 for a z of 250,
  // 1e-6 for a z of 0.2. With no data values the answer is false.
  bool near_a_data_value(double value) const {
    for (double z : z_values)
      if (std::fabs(value - z) <= 1e-6 * std::max(1.0, std::fabs(z))) return true;
    return false;
  }
};

TEST_F(GriddingOptionsRun, the_grid_is_made_with_the_method_and_filter_chosen_in_the_dialog) {
  TSuperMenuForm* form = open_grid_map();
  ASSERT_NE(form, nullptr);
  TMenuNode* variable = node_captioned(form, "Grid Based On Output Dimensions");
  ASSERT_NE(variable, nullptr);
  form->TreeFrame->Tree_Model().Set_Checked(*variable, true);
  TMenuNode* options = node_captioned(form, "Gridding Options");
  ASSERT_NE(options, nullptr);
  EXPECT_EQ(options->Cell_Button_Caption(), "Options ...");

  // Tells a handler that ran to its end from a wait that merely finished. The handler holds it by
  // reference, so it has to live until the wait below is over.
  bool answered = false;
  dialogs.expect([&answered](QWidget* window) {
    auto* dialog = qobject_cast<TGridAlgor*>(window);
    if (!dialog) return false;
    // The sheet's index is the method's number: 8 here is the 8 expected in METHOD and in the
    // script line further down.
    press_tab(dialog->PC1, dialog->Method_Sheets[8], 10);
    press_tab(dialog->PC2, dialog->Max_Dist_Sheet, 10);
    dialog->Max_Distance_Cutoff->setText("3");
    dialog->Max_Distance_Null->click();
    dialog->OkButton->click();
    answered = true;
    return true;
  });
  auto* delegate = form->TreeFrame->findChild<TOptionTreeDelegate*>();
  ASSERT_NE(delegate, nullptr);
  // The delegate's signal is emitted directly, with the index of the node's column 1, instead of a
  // mouse click on the painted button.
  emit delegate->Cell_Button_Clicked(form->TreeFrame->Model->Index_Of(options, 1));
  ASSERT_TRUE(Wait_Until([this] { return !dialogs.pending(); }));
  ASSERT_TRUE(answered);
  // The fallbacks 0 and false differ from the expected values, so a setting the dialog failed to
  // store cannot pass.
  EXPECT_EQ(GetVarInt("GRIDDING", "METHOD", 0), 8);
  EXPECT_TRUE(GetVarBool("GRIDDING", "MAX_DISTANCE_FILTER", false));
  // The tree shows the method the dialog chose.
  TMenuNode* closest = node_captioned(form, "Closest Point");
  ASSERT_NE(closest, nullptr);

  form->process_action_Execute();
  ASSERT_TRUE(Wait_Until([this] { return !dialogs.pending(); }));
  expect_closest_point_with_blanks(project / "Grid-Based.OvGrd");

  // The node's script lines carry the same choice into a script run in a
  // new project, whose own settings say inverse distance.
  const std::string lines = options->OCL_Command();
  EXPECT_NE(lines.find("DEFINE: GRIDDING         METHOD                     8\r\n"), std::string::npos) << lines;
  const fs::path scripted = account.root() / "Scripted";
  fs::create_directories(scripted);
  fs::copy_file(fs::path(OV_SAMPLES_FOLDER) / "Survey.ovDat", scripted / "Survey.ovDat");
  // The options' lines are placed before EXECUTE so that they are defined when gridmap runs.
  // EXECUTE is joined straight onto them, so the text from OCL_Command has to end with a line
  // break of its own.
  ov_test::write_file(scripted / "grid.ocl",
                      "DIMENSIONS: 500000 501000 20 4000000 4001000 20 0 400 10\r\n"
                      "DATASHEET: Survey.ovDat\r\n"
                      "DEFINE: GRIDMAP CREATE_NEW_GRID Yes\r\n"
                      "DEFINE: GRIDMAP NEW_GRID_NAME Scripted.OvGrd\r\n"
                      "DEFINE: GRIDMAP DATAGRID_BASED Yes\r\n"
                      "DEFINE: MAP X_COLUMN 2\r\nDEFINE: MAP Y_COLUMN 3\r\nDEFINE: MAP Z_COLUMN 4\r\n"
                      "DEFINE: GRIDMAP 2D No\r\nDEFINE: GRIDMAP 3D No\r\nDEFINE: GRIDMAP REPORT No\r\n" +
                          lines + "EXECUTE: gridmap\r\n");
  QString errors;
  // The script has to end with 0 before its grid is read; the collected error text is printed when
  // it does not.
  ASSERT_EQ(run_program_process({QString::fromStdString((scripted / "grid.ocl").string())}, &errors), 0)
      << errors.toStdString();
  expect_closest_point_with_blanks(scripted / "Scripted.OvGrd");

  // The answer is queued before close, which is what raises the question about the unsaved map.
  dialogs.click("Do you want to save changes", "No");
  form->close();
  EXPECT_TRUE(Wait_Until([this] { return !dialogs.pending(); }));
}

// The map's two layers switched on the tabs of the contour options: with
// contour lines off the map has colour bands and no contour line.
TEST_F(GriddingOptionsRun, the_contour_options_switch_the_layers_of_the_map) {
  TSuperMenuForm* form = open_grid_map();
  ASSERT_NE(form, nullptr);
  TMenuNode* hardwire = node_captioned(form, "Grid Based On Output Dimensions");
  ASSERT_NE(hardwire, nullptr);
  form->TreeFrame->Tree_Model().Set_Checked(*hardwire, true);
  TMenuNode* options = node_captioned(form, "Contour And Color Options");
  ASSERT_NE(options, nullptr);
  // The starting state matters: the press below has to turn the contours from on to off, and would
  // prove nothing if they were off already.
  EXPECT_TRUE(GetVarBool("CONTOURS", "INCLUDE_CONTOURS", false));
  dialogs.expect([](QWidget* window) {
    auto* dialog = qobject_cast<TMaster_Form*>(window);
    if (!dialog) return false;
    TContour_Options_Frame* frame = dialog->Contour_Options_Frame;
    if (!frame) return false;
    // This press is the only change made before OK, so it alone accounts for INCLUDE_CONTOURS
    // becoming false.
    press_tab(frame->PC1, frame->Lines_Sheet, 10);
    dialog->Ok_Button->click();
    return true;
  });
  auto* delegate = form->TreeFrame->findChild<TOptionTreeDelegate*>();
  ASSERT_NE(delegate, nullptr);
  emit delegate->Cell_Button_Clicked(form->TreeFrame->Model->Index_Of(options, 1));
  ASSERT_TRUE(Wait_Until([this] { return !dialogs.pending(); }));
  EXPECT_TRUE(dialogs.unexpected().empty());
  // The fallback is the opposite of the expected value in both checks, so a missing variable
  // fails. Colour fill staying on shows that only one layer was switched.
  EXPECT_FALSE(GetVarBool("CONTOURS", "INCLUDE_CONTOURS", true));
  EXPECT_TRUE(GetVarBool("COLORFILL", "INCLUDE_COLORFILL", false));

  form->process_action_Execute();
  ASSERT_TRUE(Wait_Until([this] { return !dialogs.pending(); }));
  ASSERT_TRUE(form->Tab_Shown(form->Scenaro2DSheet1));
  auto* viewer = dynamic_cast<TSC2DFrame*>(form->SC2DFrame1);
  ASSERT_NE(viewer, nullptr);
  ASSERT_NE(viewer->OrvList, nullptr);
  EXPECT_EQ(ov_test::Polylines_On(*viewer->OrvList, "Grid-Based.Contours").size(), 0u);
  // More than 50 point symbols prove that a map was drawn, so the zero contour lines above do not
  // come from an empty plot.
  EXPECT_GT(ov_test::Count_Kind_On(*viewer->OrvList, "Points", TSCKind::Symbol), 50);
  dialogs.click("Do you want to save changes", "No");
  form->close();
  EXPECT_TRUE(Wait_Until([this] { return !dialogs.pending(); }));
}

// The cell map's labels follow the "Cell Labeling Options" dialog opened
// from its node: manual decimals and cell borders chosen there show on the
// map the program draws.
TEST_F(GriddingOptionsRun, the_cell_labels_follow_the_cell_labeling_dialog) {
  TSuperMenuForm* form = open_grid_map();
  ASSERT_NE(form, nullptr);
  TMenuNode* hardwire = node_captioned(form, "Grid Based On Output Dimensions");
  ASSERT_NE(hardwire, nullptr);
  form->TreeFrame->Tree_Model().Set_Checked(*hardwire, true);
  TMenuNode* cells = node_captioned(form, "Cell Map");
  ASSERT_NE(cells, nullptr);
  // The cell map itself has to be ticked as well; the labeling dialog only sets how its cells
  // look.
  form->TreeFrame->Tree_Model().Set_Checked(*cells, true);
  TMenuNode* options = node_captioned(form, "Cell Labeling Options");
  ASSERT_NE(options, nullptr);
  bool answered = false;
  dialogs.expect([&answered](QWidget* window) {
    auto* dialog = qobject_cast<TCellMapForm*>(window);
    if (!dialog) return false;
    dialog->Borders->click();
    dialog->Manual_Decimals->click();
    dialog->Decimals->setValue(3);
    dialog->OkButton->click();
    answered = true;
    return true;
  });
  auto* delegate = form->TreeFrame->findChild<TOptionTreeDelegate*>();
  ASSERT_NE(delegate, nullptr);
  emit delegate->Cell_Button_Clicked(form->TreeFrame->Model->Index_Of(options, 1));
  ASSERT_TRUE(Wait_Until([this] { return !dialogs.pending(); }));
  ASSERT_TRUE(answered);
  // Fallbacks of true and 0 make sure that both values were really stored by the dialog.
  EXPECT_FALSE(GetVarBool("CELLMAP", "AUTO_DECIMALS", true));
  EXPECT_EQ(GetVarInt("CELLMAP", "DECIMALS", 0), 3);

  form->process_action_Execute();
  ASSERT_TRUE(Wait_Until([this] { return !dialogs.pending(); }));
  ASSERT_TRUE(form->Tab_Shown(form->Scenaro2DSheet1));
  auto* viewer = dynamic_cast<TSC2DFrame*>(form->SC2DFrame1);
  ASSERT_NE(viewer, nullptr);
  ASSERT_NE(viewer->OrvList, nullptr);
  TGPrime& plot = *viewer->OrvList;
  const std::int64_t labels = plot.Layer_Number("Map.CellMap.Labels");
  // Labels show at most the chosen decimals (trailing zeroes dropped), and
  // the smooth grid's values need all three in most cells.
  int texts = 0, three_decimals = 0;
  for (TSCBase* item : plot.Items()) {
    // The kind is tested first because the cast below is valid only for text items; texts on other
    // layers are not cell labels.
    if (item->Kind() != TSCKind::Text || item->fLayer != labels) continue;
    const std::string& text = static_cast<const TScText*>(item)->fText;
    // Counted before the NULL test, so blank cells are included: they have a border too, and the
    // border count below must equal this one.
    ++texts;
    if (text == "NULL") continue;
    const std::size_t point = text.find('.');
    // Without a point the position would be npos and the subtraction below would be meaningless,
    // so the test stops here.
    ASSERT_NE(point, std::string::npos) << text;
    EXPECT_LE(text.size() - point - 1, 3u) << text;
    // The comparison is evaluated before the addition, which adds 1 or 0. "12.345" has 6 - 2 - 1 =
    // 3 decimals and counts; "12.5" has 1, which is allowed but does not count.
    three_decimals += text.size() - point - 1 == 3;
  }
  EXPECT_GT(texts, 50);
  // NULL labels are part of texts, so they raise the number of three-decimal labels needed.
  EXPECT_GT(three_decimals, texts / 2);
  EXPECT_EQ(ov_test::Count_Kind_On(plot, "Map.CellMap.Borders", TSCKind::Rectangle), texts);
  dialogs.click("Do you want to save changes", "No");
  form->close();
  EXPECT_TRUE(Wait_Until([this] { return !dialogs.pending(); }));
}

}  // namespace
}  // namespace ov_program
