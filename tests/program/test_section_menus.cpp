#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QTabWidget>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "commands/ui/super_menu_form.h"
#include "commands/menu_node.h"
#include "commands/menu_tree.h"
#include "commands/ui/ov_menu_frame.h"
#include "core/program_variables.h"
#include "core/project_file_names.h"
#include "database/dm.h"
#include "model_building/ui/section_location_frame.h"
#include "plot2d/gprime.h"
#include "Scenaro/ui/sc2d_frame.h"
#include "program/program_harness.h"
#include "shell/ui/main_window.h"

namespace ov_program {
namespace {

TSuperMenuForm* shown_form() {
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (auto* form = qobject_cast<TSuperMenuForm*>(widget); form && form->isVisible()) return form;
  return nullptr;
}

void click_map(TIndexMapFrame& frame, double x, double y) {
  QTest::mouseClick(frame.MapImage, Qt::LeftButton, Qt::NoModifier,
                    QPoint(static_cast<int>(std::lround(frame.x_local(x))),
                           static_cast<int>(std::lround(frame.y_local(y)))));
}

class SectionMenuTest : public ProgramTest {};

// The section and projected-section items of the main menus open their
// options forms with the location map on which the traverse is drawn; the
// form stores it in the project before the command runs.
TEST_F(SectionMenuTest, section_items_open_their_form_on_the_location_map_whose_traverse_is_stored) {
  open_window();
  struct {
    TOvCommandType command;
    const char* caption;
    bool profile;
  } const items[] = {{strat_section_command, "Section Selection Map", false},
                     {strat_polypro_command, "Projected Section Selection Map", true}};
  for (const auto& item : items) {
    QAction* action = command_action(item.command);
    ASSERT_NE(action, nullptr) << item.caption;
    ASSERT_TRUE(action->isEnabled()) << item.caption;
    action->trigger();
    QApplication::processEvents();
    TSuperMenuForm* form = shown_form();
    ASSERT_NE(form, nullptr) << item.caption;
    // The manual elevations stand under "Manual Elevations", so that the
    // form does not show 0 and 100 under "Project Elevations" as though
    // they were the project's range.
    for (const char* key : {"MINIMUM_ELEVATION", "MAXIMUM_ELEVATION"}) {
      const TMenuNode* bound = nullptr;
      for (const TMenuNode* node : form->TreeFrame->Tree_Model().Nodes())
        if (node->Section == "PROFILE_OPTIONS" && node->Key == key) bound = node;
      ASSERT_NE(bound, nullptr) << item.caption << " " << key;
      ASSERT_NE(bound->Parent(), nullptr) << key;
      EXPECT_EQ(bound->Parent()->Key, "DIMENSION_METHOD") << key;
      EXPECT_NE(bound->Parent()->Caption.find("Manual"), std::string::npos) << key << " " << bound->Parent()->Caption;
    }
    EXPECT_EQ(form->PageControl->tabText(form->PageControl->indexOf(form->LocationSheet)).toStdString(),
              item.caption);
    auto* frame = form->LocationSheet->findChild<TSectionLocationFrame*>();
    ASSERT_NE(frame, nullptr) << item.caption;
    EXPECT_EQ(dynamic_cast<TContProfileLocationFrame*>(frame) != nullptr, item.profile);
    form->PageControl->setCurrentWidget(form->LocationSheet);
    QApplication::processEvents();
    frame->SnapCb->setChecked(false);
    frame->ClearAction->trigger();
    // A new project spans 0 to 100.
    click_map(*frame, 20, 30);
    click_map(*frame, 80, 70);
    ASSERT_EQ(frame->points.size(), 2u);
    ASSERT_TRUE(form->Save_Location_Frame());
    const std::vector<xy_type> stored = dm->ReadSection();
    ASSERT_EQ(stored.size(), 2u);
    const double pixel = frame->scale / frame->ppi();
    EXPECT_NEAR(stored[0].x, 20, pixel);
    EXPECT_NEAR(stored[1].y, 70, pixel);
    form->close();
    QApplication::processEvents();
  }
}


// Stratigraphy > Section with strip logs hung at the three boreholes of a
// new project (0 to 100 each way), from the menu, at a vertical
// exaggeration of 4: the section's tab shows the panels as the larger part
// of the window after Best Fit, the whole drawing inside it, and the
// exaggeration it was drawn with.
TEST_F(SectionMenuTest, a_section_with_hung_logs_is_framed_whole_by_best_fit_with_its_panels_filling_most_of_it) {
  open_window();
  Use_Local_Metres();
  TDbConnection& db = dm->ADOConnection1;
  const struct {
    const char* name;
    int colour;
  } units[] = {{"Overburden", 0x40A0F0}, {"Sandstone", 0x80E0F0}, {"Shale", 0xC0A080}};
  for (const auto& unit : units)
    db.Execute("INSERT INTO [StratType] ([Name], [GValue], [ShowInLegend], [PatternTypeId], [PatternSize], "
               "[PatternThick], [Background], [Foreground], [FillPercent]) VALUES (:n, :g, 1, 0, 3, 1, :c, 0, 100)",
               {{"n", TDbValue::Text(unit.name)},
                {"g", TDbValue::Real(static_cast<double>(&unit - units) + 1)},
                {"c", TDbValue::Integer(unit.colour)}});
  const struct {
    const char* name;
    double x, y, ground, sandstone, shale;
  } boreholes[] = {{"BH-1", 20, 30, 100, 8, 30}, {"BH-2", 50, 70, 105, 10, 35}, {"BH-3", 80, 40, 98, 6, 28}};
  for (const auto& bh : boreholes) {
    db.Execute("INSERT INTO [Location] ([Name], [Enabled], [NeedXYZCalc], [Easting], [Northing], [Elevation], "
               "[CollarElevation], [TotalDepth], [Orientation], [pls_offset_based], [pls_fwl], [pls_fsl]) VALUES "
               "(:n, 1, 0, :x, :y, :g, :g, 60, 1, 0, 0, 0)",
               {{"n", TDbValue::Text(bh.name)},
                {"x", TDbValue::Real(bh.x)},
                {"y", TDbValue::Real(bh.y)},
                {"g", TDbValue::Real(bh.ground)}});
    const std::pair<const char*, std::pair<double, double>> rows[] = {
        {"Overburden", {0, bh.sandstone}}, {"Sandstone", {bh.sandstone, bh.shale}}, {"Shale", {bh.shale, 60}}};
    for (const auto& [unit, depths] : rows)
      db.Execute("INSERT INTO [Stratigraphy] ([BhId], [StratTypeId], [Depth1], [Depth2]) SELECT l.[BhId], "
                 "t.[StratTypeId], :d1, :d2 FROM [Location] l, [StratType] t WHERE l.[Name] = :b AND t.[Name] = :u",
                 {{"d1", TDbValue::Real(depths.first)},
                  {"d2", TDbValue::Real(depths.second)},
                  {"b", TDbValue::Text(bh.name)},
                  {"u", TDbValue::Text(unit)}});
  }
  dm->OpenDatabase();

  QAction* action = command_action(strat_section_command);
  ASSERT_NE(action, nullptr);
  action->trigger();
  QApplication::processEvents();
  TSuperMenuForm* form = shown_form();
  ASSERT_NE(form, nullptr);
  SetVarBool("ADD_2D_LOGS", "PLOT_LOGS", true);
  SetVarBool("PROFILE_MAP", "INCLUDE", false);
  SetVarFloat("PROFILE_OPTIONS", "VERTICAL_EXAGGERATION", 4);
  auto* traverse = form->LocationSheet->findChild<TSectionLocationFrame*>();
  ASSERT_NE(traverse, nullptr);
  form->PageControl->setCurrentWidget(form->LocationSheet);
  QApplication::processEvents();
  traverse->SnapCb->setChecked(false);
  traverse->ClearAction->trigger();
  for (const auto& bh : boreholes) click_map(*traverse, bh.x, bh.y);
  ASSERT_EQ(traverse->points.size(), 3u);
  form->process_action_Execute();
  ASSERT_TRUE(Wait_Until([this] { return !dialogs.pending(); }));
  QApplication::processEvents();
  ASSERT_TRUE(form->Tab_Shown(form->Scenaro2DSheet1));
  auto* viewer = form->Scenaro2DSheet1->findChild<TSC2DFrame*>();
  ASSERT_NE(viewer, nullptr);
  viewer->Best_Fit_Command();
  QApplication::processEvents();
  // The section is drawn at the exaggeration of 4 asked for, and the
  // viewer's panel says so.
  auto* exaggeration = viewer->findChild<QLabel*>(QStringLiteral("VEPanel"));
  ASSERT_NE(exaggeration, nullptr);
  EXPECT_EQ(exaggeration->text(), QStringLiteral("VE: 4.00"));
  EXPECT_NEAR(viewer->x_scale / viewer->y_scale, 4, 1e-6);
  if (const char* pictures = std::getenv("OV_SECTION_PICTURES"))
    form->grab().save(QString::fromUtf8(pictures) + "/section_with_logs_window.png");

  // The traverse runs 50 + 50 = 100 (BH-1 to BH-2 is 30-40-50).
  const double length = std::hypot(30, 40) + std::hypot(30, 30);
  TGPrime& plot = *viewer->OrvList;
  double x_min = 0, y_min = 0, x_max = 0, y_max = 0;
  plot.GetExtents(x_min, y_min, x_max, y_max);
  const QImage& image = viewer->Image1;
  // Everything drawn is on the picture, within a pixel.
  EXPECT_GE(viewer->X_To_Screen(x_min), -1);
  EXPECT_LE(viewer->X_To_Screen(x_max), image.width() + 1);
  EXPECT_GE(viewer->Y_To_Screen(y_max), -1);
  EXPECT_LE(viewer->Y_To_Screen(y_min), image.height() + 1);
  // The panels from station 0 to the traverse's end take most of the width
  // the drawing has.
  const double panels = viewer->X_To_Screen(length) - viewer->X_To_Screen(0);
  const double drawing = viewer->X_To_Screen(x_max) - viewer->X_To_Screen(x_min);
  ASSERT_GT(drawing, 0);
  EXPECT_GE(panels / drawing, 0.75) << "panels " << panels << " of " << drawing << " pixels";
  // Halfway between BH-1 and BH-2, 20 below the ground, the sandstone's
  // colour fills the panel.
  const QRgb sandstone = image.pixel(viewer->X_To_Screen(length / 4), viewer->Y_To_Screen(82));
  EXPECT_EQ(static_cast<int>(qRed(sandstone) | qGreen(sandstone) << 8 | qBlue(sandstone) << 16), 0x80E0F0);
  dialogs.click("Do you want to save changes", "No");
  form->close();
  ASSERT_TRUE(Wait_Until([this] { return !dialogs.pending(); }));
  QApplication::processEvents();
}

// The section map's Options button: what the user sets there (a picture on
// typed corners, borehole traces with their base symbols) is what the map
// then draws.
TEST_F(SectionMenuTest, the_section_map_options_put_a_raster_and_borehole_traces_on_the_map) {
  open_window();
  Use_Local_Metres();
  // DH-7 at (50, 50) runs east 30 degrees below the horizon for 40 m; green.
  dm->ADOConnection1.Execute(
      "INSERT INTO [Location] ([Name], [Enabled], [NeedXYZCalc], [Easting], [Northing], [Elevation], "
      "[CollarElevation], [TotalDepth], [Orientation], [SymbolTypeId], [Color], [pls_offset_based], [pls_fwl], "
      "[pls_fsl]) VALUES ('DH-7', 1, 0, 50, 50, 120, 120, 40, 2, 1, 65280, 0, 0, 0)");
  dm->ADOConnection1.Execute(
      "INSERT INTO [Orientation] ([BhId], [Depth], [Azimuth], [Inclination]) SELECT [BhId], 0, 90, -30 FROM "
      "[Location] WHERE [Name] = 'DH-7'");
  dm->OpenDatabase();
  const std::string picture = Current_Project_Folder() + "/Air Photo.png";
  QImage image(20, 10, QImage::Format_RGB32);
  image.fill(Qt::blue);
  ASSERT_TRUE(image.save(QString::fromStdString(picture)));

  QAction* action = command_action(strat_section_command);
  ASSERT_NE(action, nullptr);
  action->trigger();
  QApplication::processEvents();
  TSuperMenuForm* form = shown_form();
  ASSERT_NE(form, nullptr);
  auto* frame = form->LocationSheet->findChild<TSectionLocationFrame*>();
  ASSERT_NE(frame, nullptr);
  form->PageControl->setCurrentWidget(form->LocationSheet);
  QApplication::processEvents();
  EXPECT_FALSE(frame->display_raster);

  dialogs.expect([&picture](QWidget* dialog) {
    auto* options = qobject_cast<TSuperMenuForm*>(dialog);
    if (!options || options->Command != section_locmap_options_command) return false;
    TMenuTree& tree = options->TreeFrame->Tree_Model();
    const std::pair<const char*, const char*> values[] = {
        {"RASTER_FILE", nullptr}, {"MIN_X", "10"}, {"MIN_Y", "20"}, {"MAX_X", "30"}, {"MAX_Y", "40"}};
    for (TMenuNode* node : tree.Nodes()) {
      if (node->Section != "SECLOC_OPTIONS") continue;
      if (node->Key == "INCLUDE_BOREHOLES" || node->Key == "DISPLAY_RASTER" || node->Key == "PLOT_LOG_TRACES" ||
          node->Key == "PLOT_LOG_TRACES_SYM")
        tree.Set_Checked(*node, true);
      if (node->Key == "GEOREFERENCE" && node->Caption.find("Corners") != std::string::npos)
        tree.Set_Checked(*node, true);
      for (const auto& [key, text] : values)
        if (node->Key == key) EXPECT_TRUE(node->Accept_Edit(text ? text : picture)) << key << ": " << node->ErrMsg;
    }
    options->process_action_Execute();
    return true;
  });
  frame->OptionsAction->trigger();
  ASSERT_TRUE(Wait_Until([this] { return !dialogs.pending(); }));
  EXPECT_TRUE(dialogs.unexpected().empty()) << dialogs.unexpected().front().text.toStdString();
  EXPECT_EQ(GetVarInt("SECLOC_OPTIONS", "GEOREFERENCE", -1), 1);
  ASSERT_TRUE(frame->display_raster);
  EXPECT_TRUE(frame->include_borehole_traces);
  EXPECT_TRUE(frame->include_base_symbol);
  auto pixel = [&](double x, double y, int dx = 0, int dy = 0) {
    return frame->Bitmap.pixelColor(static_cast<int>(frame->x_local(x)) + dx, static_cast<int>(frame->y_local(y)) + dy);
  };
  EXPECT_EQ(pixel(20, 30), QColor(Qt::blue));
  EXPECT_EQ(pixel(35, 30), QColor(Qt::white));
  EXPECT_EQ(pixel(20, 45), QColor(Qt::white));
  // The trace towards the east and the square at its bottom, 34.6 m east.
  EXPECT_EQ(pixel(70, 50), QColor(Qt::green));
  EXPECT_EQ(pixel(50 + 40 * std::cos(M_PI / 6), 50, 0, 2), QColor(Qt::green));
  EXPECT_EQ(pixel(70, 50, 0, 3), QColor(Qt::white)) << "a line, not a band";
  form->close();
  QApplication::processEvents();
}

}  // namespace
}  // namespace ov_program
