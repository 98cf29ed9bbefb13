// Strip logs drawn from the main window's Borehole Logs menu as a user
// draws them: the borehole named in the options form, Execute, and the log
// in the form's 2D tab; then the multi-log map and plan view.

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "commands/menu_node.h"
#include "core/program_variables.h"
#include "commands/ui/menu_maker.h"
#include "commands/ui/ov_menu_frame.h"
#include "commands/ui/super_menu_form.h"
#include "database/dm.h"
#include "graphics_tables/pattern_list.h"
#include "plot2d/sc_base.h"
#include "Scenaro/ui/sc2d_frame.h"
#include "Scenaro/ui/sc2d_print.h"
#include "program/program_harness.h"
#include "program/walk_steps.h"
#include "shell/main_menus.h"
#include "shell/ui/main_window.h"

namespace ov_program {
namespace {

TEST_F(ProgramTest, a_single_strip_log_from_the_borehole_logs_menu_shows_the_lithology_at_its_depths) {
  TOV& main = open_window();
  // The fresh project gets its units and one borehole with two layers.
  TDbConnection& db = dm->ADOConnection1;
  Use_Local_Metres();
  db.Execute(
      "INSERT INTO [Location] ([Name], [Enabled], [NeedXYZCalc], [Easting], [Northing], [Elevation], "
      "[CollarElevation], [TotalDepth], [SymbolTypeId], [Color], [pls_offset_based], [pls_fwl], [pls_fsl]) VALUES "
      "('MW-7', 1, 0, 10, 20, 100, 100, 12, 1, 0, 0, 0, 0)");
  db.Execute("INSERT INTO [LithType] ([Name], [Background], [FillPercent], [ShowInLegend]) VALUES ('Silt', 65535, 100, 1)");
  db.Execute(
      "INSERT INTO [Lithology] ([BhId], [Depth1], [Depth2], [LithTypeId]) SELECT L.[BhId], 0, 4, T.[LithTypeId] FROM "
      "[Location] L, [LithType] T");
  db.Execute(
      "INSERT INTO [Lithology] ([BhId], [Depth1], [Depth2], [LithTypeId]) SELECT L.[BhId], 4, 12, T.[LithTypeId] "
      "FROM [Location] L, [LithType] T");
  // MW-8 runs east at 45 degrees below the horizon, for the plan view.
  db.Execute(
      "INSERT INTO [Location] ([Name], [Enabled], [NeedXYZCalc], [Easting], [Northing], [Elevation], "
      "[CollarElevation], [TotalDepth], [Orientation], [SymbolTypeId], [Color], [pls_offset_based], [pls_fwl], "
      "[pls_fsl]) VALUES ('MW-8', 1, 0, 60, 20, 100, 100, 20, 2, 1, 0, 0, 0, 0)");
  db.Execute(
      "INSERT INTO [Orientation] ([BhId], [Depth], [Azimuth], [Inclination]) SELECT [BhId], 0, 90, -45 FROM "
      "[Location] WHERE [Name] = 'MW-8'");
  dm->OpenDatabase();

  QAction* item = nullptr;
  for (const auto& [name, pulldown] : main.Pulldowns)
    if (!item) item = Find_Menu_Command(pulldown, striplog_2d_command);
  ASSERT_NE(item, nullptr);
  ASSERT_TRUE(item->isEnabled());
  item->trigger();
  QApplication::processEvents();
  TSuperMenuForm* form = nullptr;
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (auto* found = qobject_cast<TSuperMenuForm*>(widget); found && found->isVisible()) form = found;
  ASSERT_NE(form, nullptr);
  TMenuNode* name = nullptr;
  for (TMenuNode* node : form->TreeFrame->Tree_Model().Nodes())
    if (node->Section == "GENERAL" && node->Key == "BOREHOLE_NAME") name = node;
  ASSERT_NE(name, nullptr);
  ASSERT_TRUE(name->Accept_Edit("MW-7")) << name->ErrMsg;
  form->process_action_Execute();
  ASSERT_TRUE(Wait_Until([this] { return !dialogs.pending(); }));
  ASSERT_TRUE(form->Tab_Shown(form->Scenaro2DSheet1));
  auto* viewer = dynamic_cast<TSC2DFrame*>(form->SC2DFrame1);
  ASSERT_NE(viewer, nullptr);
  ASSERT_NE(viewer->OrvList, nullptr);
  // Two lithology fills on the borehole's layer, 100 to 96 and 96 to 88.
  int found = 0;
  const std::int64_t layer = viewer->OrvList->Layer_Number("Log.MW-7");
  for (TSCBase* drawn : viewer->OrvList->Items()) {
    if (drawn->fLayer != layer || drawn->Kind() != TSCKind::Polyfill) continue;
    double low = 1E300, high = -1E300;
    for (int k = 0; k < drawn->Count(); ++k) {
      low = std::min(low, drawn->GetVertex(k).y);
      high = std::max(high, drawn->GetVertex(k).y);
    }
    if ((std::fabs(high - 100) < 1E-6 && std::fabs(low - 96) < 1E-6) ||
        (std::fabs(high - 96) < 1E-6 && std::fabs(low - 88) < 1E-6))
      ++found;
  }
  EXPECT_EQ(found, 2);

  // The Borehole Manager moves on to MW-8 while the form still shows MW-7:
  // Execute asks which one is meant, draws the one chosen and shows it in
  // the form. Closing the question draws nothing.
  const auto logs_drawn = [&] {
    std::vector<std::string> layers;
    if (auto* shown = dynamic_cast<TSC2DFrame*>(form->SC2DFrame1); shown && shown->OrvList)
      for (const char* log : {"Log.MW-7", "Log.MW-8"})
        for (TSCBase* drawn : shown->OrvList->Items())
          if (drawn->fLayer == shown->OrvList->Layer_Number(log)) {
            layers.push_back(log);
            break;
          }
    return layers;
  };
  for (const char* answer : {"", "MW-8"}) {
    ASSERT_TRUE(name->Accept_Edit("MW-7"));
    SetVarString("GENERAL", "BOREHOLE_NAME", "MW-8");
    if (*answer) {
      dialogs.click("Which Borehole would you like to use", answer);
    } else {
      dialogs.expect([](QWidget* question) {
        if (!Describe_Dialog(question).text.contains("Which Borehole")) return false;
        static_cast<QDialog*>(question)->reject();
        return true;
      });
    }
    form->process_action_Execute();
    ASSERT_TRUE(Wait_Until([this] { return !dialogs.pending(); }));
    EXPECT_TRUE(dialogs.saw("Which Borehole would you like to use")) << answer;
    if (*answer) {
      EXPECT_EQ(name->AsString(), "MW-8");
      EXPECT_EQ(logs_drawn(), std::vector<std::string>{"Log.MW-8"});
    } else {
      EXPECT_EQ(name->AsString(), "MW-7") << "a closed question changes nothing";
      EXPECT_FALSE(form->Tab_Shown(form->Scenaro2DSheet1));
    }
  }
  dialogs.click("Do you want to save changes", "No");
  form->close();
  EXPECT_TRUE(Wait_Until([this] { return !dialogs.pending(); }));

  // The multi-log map and plan view run from the same menu with the same
  // design: each shows its map with the borehole's log on it.
  for (const TOvCommandType command : {logmap_command, logplan_command}) {
    QAction* map_item = nullptr;
    for (const auto& [title, pulldown] : main.Pulldowns)
      if (!map_item) map_item = Find_Menu_Command(pulldown, command);
    ASSERT_NE(map_item, nullptr);
    ASSERT_TRUE(map_item->isEnabled());
    map_item->trigger();
    QApplication::processEvents();
    TSuperMenuForm* map_form = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (auto* shown = qobject_cast<TSuperMenuForm*>(widget); shown && shown->isVisible()) map_form = shown;
    ASSERT_NE(map_form, nullptr);
    map_form->process_action_Execute();
    ASSERT_TRUE(Wait_Until([this] { return !dialogs.pending(); }));
    ASSERT_TRUE(map_form->Tab_Shown(map_form->Scenaro2DSheet1)) << command;
    auto* map_viewer = dynamic_cast<TSC2DFrame*>(map_form->SC2DFrame1);
    ASSERT_NE(map_viewer, nullptr);
    ASSERT_NE(map_viewer->OrvList, nullptr);
    // The inclined hole's log lies along its trace east of (60, 20) in plan,
    // and hangs below its location on the log map.
    const std::int64_t mw8 = map_viewer->OrvList->Layer_Number("Log.MW-8");
    double east = -1E300;
    for (TSCBase* drawn : map_viewer->OrvList->Items())
      if (drawn->fLayer == mw8)
        for (int k = 0; k < drawn->Count(); ++k) east = std::max(east, drawn->GetVertex(k).x);
    if (command == logplan_command) {
      EXPECT_NEAR(east, 60 + 20 * std::cos(M_PI / 4), 3) << "plan";
    } else {
      EXPECT_GT(east, 60);
    }
    dialogs.click("Do you want to save changes", "No");
    map_form->close();
    EXPECT_TRUE(Wait_Until([this] { return !dialogs.pending(); }));
  }
}

// A borehole with an interval track and a point track: the single log of
// the design as it comes shows both beside the lithology, on the first track
// of each kind, without the user turning them on.
TEST_F(ProgramTest, the_default_single_log_shows_the_boreholes_interval_and_point_tracks) {
  TOV& main = open_window();
  TDbConnection& db = dm->ADOConnection1;
  Use_Local_Metres();
  db.Execute(
      "INSERT INTO [Location] ([Name], [Enabled], [NeedXYZCalc], [Easting], [Northing], [Elevation], "
      "[CollarElevation], [TotalDepth], [SymbolTypeId], [Color], [pls_offset_based], [pls_fwl], [pls_fsl]) VALUES "
      "('MW-7', 1, 0, 10, 20, 100, 100, 12, 1, 0, 0, 0, 0)");
  db.Execute("INSERT INTO [LithType] ([Name], [Background], [FillPercent], [ShowInLegend]) VALUES ('Silt', 65535, 100, 1)");
  db.Execute(
      "INSERT INTO [Lithology] ([BhId], [Depth1], [Depth2], [LithTypeId]) SELECT L.[BhId], 0, 12, T.[LithTypeId] FROM "
      "[Location] L, [LithType] T");
  db.Execute("INSERT INTO [IntervalType] ([Name], [Visible], [RangeChecking]) VALUES ('Gold', 1, 0)");
  db.Execute("INSERT INTO [PointType] ([Name], [Visible], [RangeChecking]) VALUES ('Heat', 1, 0)");
  for (const char* row : {"2, 6, 5", "6, 10, 8", "10, 12, 0"})
    db.Execute(std::string("INSERT INTO [Interval] ([BhId], [IntervalTypeId], [Depth1], [Depth2], [Value]) SELECT "
                           "L.[BhId], T.[IntervalTypeId], ") +
               row + " FROM [Location] L, [IntervalType] T");
  for (const char* row : {"3, 20", "9, 30"})
    db.Execute(std::string("INSERT INTO [Point] ([BhId], [PointTypeId], [Depth], [Value]) SELECT L.[BhId], "
                           "T.[PointTypeId], ") +
               row + " FROM [Location] L, [PointType] T");
  dm->OpenDatabase();

  TSuperMenuForm* form = Draw_Single_Log(main, dialogs, "MW-7");
  ASSERT_NE(form, nullptr);
  auto* viewer = dynamic_cast<TSC2DFrame*>(form->SC2DFrame1);
  ASSERT_NE(viewer, nullptr);
  ASSERT_NE(viewer->OrvList, nullptr);
  // The interval bars from 98 to 94 and 94 to 90 m (the third, of 0, is
  // the scale's start and has no length); the point curve through 97 and
  // 91 m.
  int bars = 0, curves = 0;
  const std::int64_t layer = viewer->OrvList->Layer_Number("Log.MW-7");
  for (TSCBase* drawn : viewer->OrvList->Items()) {
    if (drawn->fLayer != layer || drawn->Count() == 0) continue;
    double low = 1E300, high = -1E300;
    for (int k = 0; k < drawn->Count(); ++k) {
      low = std::min(low, drawn->GetVertex(k).y);
      high = std::max(high, drawn->GetVertex(k).y);
    }
    auto at = [&](double top, double base) { return std::fabs(high - top) < 1E-6 && std::fabs(low - base) < 1E-6; };
    if (drawn->Kind() == TSCKind::Polyfill && (at(98, 94) || at(94, 90))) ++bars;
    if (drawn->Kind() == TSCKind::Polyline && drawn->Count() == 2 && at(97, 91)) ++curves;
  }
  EXPECT_EQ(bars, 2) << "the interval track";
  EXPECT_EQ(curves, 1) << "the point track";
  dialogs.click("Do you want to save changes", "No");
  form->close();
  EXPECT_TRUE(Wait_Until([this] { return !dialogs.pending(); }));
}

// A sand interval with a pattern over its yellow: the viewer shows the
// pattern, and printing the log to a PDF on a new account (whose print
// settings hold no pattern sizing of the user's) keeps it, at the sizing
// the viewer draws with.
TEST_F(ProgramTest, a_strip_log_printed_to_pdf_keeps_the_lithology_patterns_the_viewer_shows) {
  TOV& main = open_window();
  // The user has chosen the shipped pattern table.
  const char* data = std::getenv("OV_TEST_DATA");
  ASSERT_NE(data, nullptr);
  const std::filesystem::path patterns = std::filesystem::path(data) / ".." / ".." / "tables" / "Toolvane.OvPat";
  ASSERT_TRUE(std::filesystem::exists(patterns));
  SetVarString("SYS", "PATTERN_TABLE", std::filesystem::canonical(patterns).string());
  Free_Global_Pattern_List();
  TDbConnection& db = dm->ADOConnection1;
  Use_Local_Metres();
  Insert_Vertical_Hole("MW-7", 10, 20, 100, 100, 12);
  db.Execute(
      "INSERT INTO [LithType] ([Name], [Background], [Foreground], [PatternTypeId], [PatternSize], [PatternThick], "
      "[FillPercent], [ShowInLegend]) VALUES ('Sand', 65535, 0, 3, 0.5, 1, 100, 1)");
  db.Execute(
      "INSERT INTO [Lithology] ([BhId], [Depth1], [Depth2], [LithTypeId]) SELECT L.[BhId], 0, 12, T.[LithTypeId] FROM "
      "[Location] L, [LithType] T");
  dm->OpenDatabase();

  TSuperMenuForm* form = Draw_Single_Log(main, dialogs, "MW-7");
  ASSERT_NE(form, nullptr);
  auto* viewer = dynamic_cast<TSC2DFrame*>(form->SC2DFrame1);
  ASSERT_NE(viewer, nullptr);
  QApplication::processEvents();
  const double on_screen = Pattern_Share(viewer->Image1);
  EXPECT_GT(on_screen, 0.1) << "the viewer shows the sand's pattern";

  const std::filesystem::path pdf = account.home() / "MW-7.pdf";
  bool dynamic_offered = false;
  dialogs.expect([&dynamic_offered](QWidget* window) {
    auto* options = qobject_cast<TPrinterScalingForm*>(window);
    if (!options) return false;
    dynamic_offered = options->DynamicSizingRb->isChecked();
    options->PrinterCmb->setCurrentText(QStringLiteral("Print to File (PDF)"));
    options->PrintBtn->click();
    return true;
  });
  dialogs.choose_file(pdf);
  viewer->Print_Command();
  ASSERT_TRUE(Wait_Until([this] { return !dialogs.pending(); }, 30000));
  EXPECT_TRUE(dynamic_offered) << "the print starts from the viewer's pattern sizing";
  ASSERT_TRUE(std::filesystem::exists(pdf));
  // The PDF drawn by GDAL at 100 dots per inch.
  QProcess render;
  const QString drawn = QString::fromStdString((account.home() / "printed.png").string());
  render.start(QStringLiteral("gdal_translate"),
               {QStringLiteral("-q"), QStringLiteral("-oo"), QStringLiteral("DPI=100"), QStringLiteral("-of"),
                QStringLiteral("PNG"), QString::fromStdString(pdf.string()), drawn});
  ASSERT_TRUE(render.waitForFinished(60000));
  QImage paper(drawn);
  ASSERT_FALSE(paper.isNull());
  EXPECT_GT(Pattern_Share(paper), 0.04) << "the PDF shows the sand's pattern too";
  dialogs.click("Do you want to save changes", "No");
  form->close();
  EXPECT_TRUE(Wait_Until([this] { return !dialogs.pending(); }));
}

}  // namespace
}  // namespace ov_program
