// The histogram and the statistics surface of a point track, run from the
// main window's menus as a user runs them: the track named in the options
// form, Execute, and the result in the form's 2D or 3D tab.

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QAbstractButton>
#include <QComboBox>
#include <QDialog>
#include <QMessageBox>
#include <QTest>
#include <QTreeView>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "commands/menu_node.h"
#include "commands/ui/option_tree_delegate.h"
#include "commands/ui/option_tree_model.h"
#include "commands/ui/ov_menu_frame.h"
#include "commands/ui/super_menu_form.h"
#include "core/program_variables.h"
#include "database/dm.h"
#include "database/global_obj.h"
#include "platform/mem_ini_file.h"
#include "plot2d/gprime.h"
#include "plot2d/sc_base.h"
#include "Scenaro/ui/sc2d_frame.h"
#include "program/program_harness.h"

namespace ov_program {
namespace {

TEST_F(ProgramTest, a_point_tracks_histogram_and_statistics_surface_run_from_the_borehole_menus) {
  open_window();
  TDbConnection& db = dm->ADOConnection1;
  Use_Local_Metres();
  db.Execute("INSERT INTO [PointType] ([Name], [SortOrder], [Page], [Visible]) VALUES ('Temperature', 1, 1, 1)");
  // Four vertical holes at the corners of a rectangle, temperatures 5, 15,
  // 25 and 35 at those depths, plus 10 times the hole's number.
  const double corners[4][2] = {{0, 0}, {100, 0}, {0, 80}, {100, 80}};
  for (int h = 0; h < 4; ++h) {
    const std::string name = "T-" + std::to_string(h + 1);
    Insert_Vertical_Hole(name, corners[h][0], corners[h][1], 100, 100, 40);
    for (const double depth : {5.0, 15.0, 25.0, 35.0})
      Insert_Point_Sample(name, "Temperature", depth, depth + (depth == 35 ? 10.0 * h : 0.0));
  }
  dm->OpenDatabase();

  auto run_from_menu = [&](TOvCommandType command, const char* section) -> TSuperMenuForm* {
    QAction* item = command_action(command);
    EXPECT_NE(item, nullptr) << command;
    if (!item) return nullptr;
    EXPECT_TRUE(item->isEnabled()) << command;
    item->trigger();
    QApplication::processEvents();
    TSuperMenuForm* form = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (auto* shown = qobject_cast<TSuperMenuForm*>(widget); shown && shown->isVisible()) form = shown;
    EXPECT_NE(form, nullptr) << command;
    if (!form) return nullptr;
    TMenuNode* track = nullptr;
    for (TMenuNode* node : form->TreeFrame->Tree_Model().Nodes())
      if (node->Section == section && node->Key == "TRACK") track = node;
    EXPECT_NE(track, nullptr) << section;
    if (!track) return nullptr;
    EXPECT_TRUE(track->Accept_Edit("temperature")) << track->ErrMsg;
    form->process_action_Execute();
    EXPECT_TRUE(Wait_Until([this] { return !dialogs.pending(); }));
    return form;
  };

  // The histogram: bins of 10 from 0; every 5, 15 and 25 in its bin, the
  // 35s spread by the holes' offsets into 30-40, 40-50 (45), 50-60 (55) and
  // 60-70 (65).
  SetVarBool("HISTOGRAM", "LOG_SCALE", false);
  SetVarBool("HISTOGRAM", "LINEAR_AUTO_BINS", false);
  SetVarFloat("HISTOGRAM", "LINEAR_BIN_WIDTH", 10);
  SetVarBool("HISTOGRAM", "CONFIRM_RANGE", false);
  SetVarBool("HISTOGRAM", "FIXED_SIZE_RATIO", false);
  SetVarBool("HISTOGRAM", "PLOT_PERCENTAGES", false);
  TSuperMenuForm* form = run_from_menu(pdata_histogram_command, "PDATA_HISTOGRAM");
  ASSERT_NE(form, nullptr);
  ASSERT_TRUE(form->Tab_Shown(form->Scenaro2DSheet1));
  auto* viewer = dynamic_cast<TSC2DFrame*>(form->SC2DFrame1);
  ASSERT_NE(viewer, nullptr);
  ASSERT_NE(viewer->OrvList, nullptr);
  std::vector<std::pair<double, double>> columns;  // left edge, height
  for (TSCBase* drawn : viewer->OrvList->Items()) {
    if (drawn->Kind() != TSCKind::Polyfill) continue;
    double left = 1E300, top = -1E300;
    for (int k = 0; k < drawn->Count(); ++k) {
      left = std::min(left, drawn->GetVertex(k).x);
      top = std::max(top, drawn->GetVertex(k).y);
    }
    columns.emplace_back(left, top);
  }
  std::sort(columns.begin(), columns.end());
  const std::vector<std::pair<double, double>> counts = {{0, 4}, {10, 4}, {20, 4}, {30, 1}, {40, 1}, {50, 1}, {60, 1}};
  ASSERT_EQ(columns.size(), counts.size());
  for (std::size_t i = 0; i < counts.size(); ++i) {
    EXPECT_NEAR(columns[i].first, counts[i].first, 1e-9) << i;
    EXPECT_NEAR(columns[i].second / columns[0].second, counts[i].second / 4, 1e-9) << i;
  }
  dialogs.click("Do you want to save changes", "No");
  close_form(form);
  EXPECT_TRUE(Wait_Until([this] { return !dialogs.pending(); }));

  // The highest temperature of each hole as a surface in the 3D tab.
  SetVarInt("PDATA_STATMAP", "CONVERSION_TYPE", 2);
  SetVarInt("GRIDDING", "METHOD", 8);
  TSuperMenuForm* surface = run_from_menu(pdata_3d_statmap_command, "PDATA_STATMAP");
  ASSERT_NE(surface, nullptr);
  EXPECT_TRUE(surface->Tab_Shown(surface->Scenaro3DSheet1));
  EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(GlobalObj->project_folder()) /
                                      GetVarString("STATMAP", "GRID_NAME", "")));
  close_form(surface);
  EXPECT_TRUE(Wait_Until([this] { return !dialogs.pending(); }));
}


// A track picked in the option tree's drop-down list, as a user picks it:
// the list opened and the entry clicked, then the form run or closed. The
// pick is the stored value at once, and the project's Menus.Ini holds it
// when the run writes the file and after the program ends.
TEST_F(ProgramTest, a_track_picked_in_the_option_trees_list_is_stored_and_saved) {
  open_window();
  const std::filesystem::path menus_ini = std::filesystem::path(GlobalObj->project_folder()) / "System" / "Menus.Ini";
  auto saved = [&](const char* section) {
    return platform::TMemIniFile(menus_ini).ReadString(section, "TRACK", "none");
  };
  struct TCase {
    TOvCommandType command;
    const char* section;
    TDataTrackType kind;
    const char* type_table;
    bool run;  // Process, else the form is closed
  };
  const TCase cases[] = {
      {idata_model_command, "IDATA_SOLID", dttIData, "IntervalType", true},
      {pdata_histogram_command, "PDATA_HISTOGRAM", dttPData, "PointType", false},
  };
  // "Undefined" (id 1) as a new project has it, then "Au" (id 2).
  for (const TCase& c : cases) {
    TDbQuery* names = dm->TrackNames(c.kind);
    ASSERT_NE(names, nullptr);
    if (!names->Active()) names->Open();
    dm->ADOConnection1.Execute(std::string("INSERT INTO [") + c.type_table +
                               "] ([Name], [SortOrder], [Page], [Visible]) VALUES ('Au', 2, 1, 1)");
  }
  dm->OpenDatabase();
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.section);
    QAction* item = command_action(c.command);
    ASSERT_NE(item, nullptr);
    item->trigger();
    QApplication::processEvents();
    TSuperMenuForm* form = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (auto* shown = qobject_cast<TSuperMenuForm*>(widget); shown && shown->isVisible()) form = shown;
    ASSERT_NE(form, nullptr);
    TMenuNode* track = nullptr;
    for (TMenuNode* node : form->TreeFrame->Tree_Model().Nodes())
      if (node->Section == c.section && node->Key == "TRACK") track = node;
    ASSERT_NE(track, nullptr);
    ASSERT_EQ(track->AsString(), "Undefined");

    const QModelIndex cell = form->TreeFrame->Model->Index_Of(track, 1);
    for (QModelIndex parent = cell.parent(); parent.isValid(); parent = parent.parent())
      form->TreeFrame->Tree->expand(parent);
    form->TreeFrame->Tree->setCurrentIndex(cell.siblingAtColumn(0));
    form->TreeFrame->Edit_Item(cell);
    auto* editor = qobject_cast<TNodeComboEditor*>(form->TreeFrame->Tree->indexWidget(cell));
    ASSERT_NE(editor, nullptr);
    ASSERT_EQ(editor->Combo->currentText(), "Undefined");
    const int au = editor->Combo->findText("Au");
    ASSERT_GE(au, 0);
    editor->Combo->showPopup();
    QAbstractItemView* list = editor->Combo->view();
    ASSERT_TRUE(Wait_Until([list] { return list->isVisible(); }));
    const QRect entry = list->visualRect(list->model()->index(au, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, entry.center());
    ASSERT_TRUE(Wait_Until([list] { return !list->isVisible(); }));
    EXPECT_EQ(GetVarInt(c.section, "TRACK", 0), 2);

    if (c.run) {
      // The project has no samples, so the run ends in its error messages
      // on the track it was given; what matters is the file it wrote.
      std::vector<QString> errors;
      for (int k = 0; k < 3; ++k)
        dialogs.expect([&errors](QWidget* window) {
          errors.push_back(Describe_Dialog(window).text.simplified());
          if (auto* box = qobject_cast<QMessageBox*>(window))
            box->escapeButton() ? box->escapeButton()->click() : box->reject();
          else if (auto* plain = qobject_cast<QDialog*>(window))
            plain->reject();
          else
            window->close();
          return true;
        });
      form->process_action_Execute();
      EXPECT_TRUE(Wait_Until([this] { return !dialogs.pending(); }));
      // The file the run wrote holds the track the run used.
      EXPECT_EQ(saved(c.section), "2");
      ASSERT_FALSE(errors.empty());
      EXPECT_TRUE(errors.front().contains("Zero points extracted")) << errors.front().toStdString();
    }
    close_form(form);
    EXPECT_TRUE(Wait_Until([this] { return !dialogs.pending(); }));
    EXPECT_EQ(GetVarInt(c.section, "TRACK", 0), 2);
  }
  EXPECT_EQ(end_program(), 0);
  for (const TCase& c : cases) EXPECT_EQ(saved(c.section), "2") << c.section;
}

}  // namespace
}  // namespace ov_program
