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
#include <set>
#include <string>
#include <vector>

#include "commands/ui/super_menu_form.h"
#include "commands/menu_node.h"
#include "commands/menu_tree.h"
#include "commands/ui/ov_menu_frame.h"
#include "core/program_variables.h"
#include "core/project_file_names.h"
#include "database/dm.h"
#include "database/outfo.h"
#include "commands/ui/option_tree_model.h"
#include "model_building/ui/section_location_frame.h"
#include "plot2d/gprime.h"
#include "plot2d/sc_polyfill.h"
#include "plot2d/sc_scalebar.h"
#include "plot2d/sc_text.h"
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

// Stratigraphic units (name and colour) and the vertical holes that cut
// them: each hole's collar, ground and the depths of the units' bases (the
// last one its total depth).
struct TSite_Unit {
  const char* name;
  int colour;
};
struct TSite_Hole {
  const char* name;
  double x, y, ground;
  std::vector<double> bases;
};

void Make_Site(const std::vector<TSite_Unit>& units, const std::vector<TSite_Hole>& holes) {
  TDbConnection& db = dm->ADOConnection1;
  for (const TSite_Unit& unit : units)
    db.Execute("INSERT INTO [StratType] ([Name], [GValue], [ShowInLegend], [PatternTypeId], [PatternSize], "
               "[PatternThick], [Background], [Foreground], [FillPercent]) VALUES (:n, :g, 1, 0, 3, 1, :c, 0, 100)",
               {{"n", TDbValue::Text(unit.name)},
                {"g", TDbValue::Real(static_cast<double>(&unit - units.data()) + 1)},
                {"c", TDbValue::Integer(unit.colour)}});
  for (const TSite_Hole& hole : holes) {
    db.Execute("INSERT INTO [Location] ([Name], [Enabled], [NeedXYZCalc], [Easting], [Northing], [Elevation], "
               "[CollarElevation], [TotalDepth], [Orientation], [pls_offset_based], [pls_fwl], [pls_fsl]) VALUES "
               "(:n, 1, 0, :x, :y, :g, :g, :t, 1, 0, 0, 0)",
               {{"n", TDbValue::Text(hole.name)},
                {"x", TDbValue::Real(hole.x)},
                {"y", TDbValue::Real(hole.y)},
                {"g", TDbValue::Real(hole.ground)},
                {"t", TDbValue::Real(hole.bases.back())}});
    for (std::size_t k = 0; k < hole.bases.size() && k < units.size(); ++k)
      db.Execute("INSERT INTO [Stratigraphy] ([BhId], [StratTypeId], [Depth1], [Depth2]) SELECT l.[BhId], "
                 "t.[StratTypeId], :d1, :d2 FROM [Location] l, [StratType] t WHERE l.[Name] = :b AND t.[Name] = :u",
                 {{"d1", TDbValue::Real(k == 0 ? 0 : hole.bases[k - 1])},
                  {"d2", TDbValue::Real(hole.bases[k])},
                  {"b", TDbValue::Text(hole.name)},
                  {"u", TDbValue::Text(units[k].name)}});
  }
  dm->OpenDatabase();
}

// The Stratigraphy > Section form with strip logs at the exaggeration given,
// its traverse clicked through the holes; the viewer of the section drawn,
// framed by Best Fit (null with a failure when it did not come).
TSC2DFrame* Draw_Section_Through(TDialogAnswerer& dialogs, QAction* action,
                                 const std::vector<TSite_Hole>& holes, double exaggeration, TSuperMenuForm*& form,
                                 QSize size = {}) {
  action->trigger();
  QApplication::processEvents();
  form = shown_form();
  if (!form) {
    ADD_FAILURE() << "no section form";
    return nullptr;
  }
  if (!size.isEmpty()) form->resize(size);
  SetVarBool("ADD_2D_LOGS", "PLOT_LOGS", true);
  SetVarBool("PROFILE_MAP", "INCLUDE", false);
  SetVarFloat("PROFILE_OPTIONS", "VERTICAL_EXAGGERATION", exaggeration);
  auto* traverse = form->LocationSheet->findChild<TSectionLocationFrame*>();
  if (!traverse) {
    ADD_FAILURE() << "no location map";
    return nullptr;
  }
  form->PageControl->setCurrentWidget(form->LocationSheet);
  QApplication::processEvents();
  traverse->SnapCb->setChecked(false);
  traverse->ClearAction->trigger();
  for (const TSite_Hole& hole : holes) click_map(*traverse, hole.x, hole.y);
  EXPECT_EQ(traverse->points.size(), holes.size());
  form->process_action_Execute();
  EXPECT_TRUE(Wait_Until([&dialogs] { return !dialogs.pending(); }));
  QApplication::processEvents();
  if (!form->Tab_Shown(form->Scenaro2DSheet1)) {
    ADD_FAILURE() << "no section tab";
    return nullptr;
  }
  auto* viewer = form->Scenaro2DSheet1->findChild<TSC2DFrame*>();
  if (!viewer) {
    ADD_FAILURE() << "no viewer";
    return nullptr;
  }
  viewer->Best_Fit_Command();
  QApplication::processEvents();
  return viewer;
}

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
  const std::vector<TSite_Hole> boreholes{
      {"BH-1", 20, 30, 100, {8, 30, 60}}, {"BH-2", 50, 70, 105, {10, 35, 60}}, {"BH-3", 80, 40, 98, {6, 28, 60}}};
  Make_Site({{"Overburden", 0x40A0F0}, {"Sandstone", 0x80E0F0}, {"Shale", 0xC0A080}}, boreholes);
  TSuperMenuForm* form = nullptr;
  TSC2DFrame* viewer = Draw_Section_Through(dialogs, command_action(strat_section_command), boreholes, 4, form);
  ASSERT_NE(viewer, nullptr);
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

// The plot x range of what a log layer holds: its columns, or its texts.
std::pair<double, double> Layer_X_Range(TGPrime& plot, const std::string& layer, bool texts) {
  const std::int64_t id = plot.Layer_Number(layer);
  double lo = 1e300, hi = -1e300;
  for (TSCBase* item : plot.Items()) {
    if (item->fLayer != id || (std::string("TScText") == item->ClassName()) != texts) continue;
    for (int i = 0; i < item->Count(); ++i) {
      lo = std::min(lo, item->Vertices()[i].x);
      hi = std::max(hi, item->Vertices()[i].x);
    }
  }
  return {lo, hi};
}

// A site of three holes 160 m apart on a 400 by 300 m project whose ground
// lies near 50 m, drawn from the menu with strip logs at an exaggeration of
// 4 in a window of a desktop's size: after Best Fit (a viewer some 1100
// pixels wide) each log is a column a tenth or so of the section wide with
// its units filled, its units' names 8 pixels high or more and the hole's
// name 12, the last log's columns end at A' instead of hanging past it,
// and the section carries its elevation axes and its A and A' labels
// without being asked.
TEST_F(SectionMenuTest, hung_logs_read_at_best_fit_stay_within_the_section_and_come_with_their_annotation) {
  open_window();
  Use_Local_Metres();
  Outfo->X_Min = 0, Outfo->X_Max = 400, Outfo->x_spacing = 10, Outfo->x_nodes = 41;
  Outfo->Y_Min = 0, Outfo->Y_Max = 300, Outfo->y_spacing = 10, Outfo->y_nodes = 31;
  Outfo->Z_Min = 30, Outfo->Z_Max = 56, Outfo->z_spacing = 2, Outfo->z_nodes = 14;
  Outfo->Save();
  SetVarBool("PROJECT", "HARDWIRE_DIMENSIONS", true);
  const int clay = 0x3080C0;
  const std::vector<TSite_Hole> holes{{"BH-1", 40, 150, 52, {2.5, 9, 20}},
                                      {"BH-2", 200, 150, 50.5, {1.5, 11, 20}},
                                      {"BH-3", 360, 150, 47, {3, 8, 16}}};
  Make_Site({{"Made Ground", 0x808080}, {"Sand", 0x60D0F0}, {"Clay", clay}}, holes);
  TSuperMenuForm* form = nullptr;
  TSC2DFrame* viewer =
      Draw_Section_Through(dialogs, command_action(strat_section_command), holes, 4, form, QSize(1800, 1000));
  ASSERT_NE(viewer, nullptr);
  if (const char* pictures = std::getenv("OV_SECTION_PICTURES"))
    viewer->Image1.save(QString::fromUtf8(pictures) + "/hung_logs_best_fit.png");
  TGPrime& plot = *viewer->OrvList;
  const double length = 320;
  const double pixels_per_unit = viewer->X_To_Screen(1) - viewer->X_To_Screen(0);
  ASSERT_GT(pixels_per_unit, 0);

  for (const TSite_Hole& hole : holes) {
    const std::string layer = std::string("Log.") + hole.name;
    const auto [left, right] = Layer_X_Range(plot, layer, false);
    // A column of its share of the section: wide enough to be seen, not so
    // wide that it hides the panels.
    EXPECT_GE(right - left, length / 10) << layer;
    EXPECT_LE(right - left, length / 6 * 1.001) << layer;
    EXPECT_GE((right - left) * pixels_per_unit, 80) << layer;
    // Within the section, from A to A' (the first log's depth bar, left of
    // its axis, excepted; the last log's axis line lies on A').
    EXPECT_LE(right, length * 1.002) << layer;
    // The texts read: none of them below 7 pixels, the hole's name larger.
    int texts = 0;
    for (TSCBase* item : plot.Items()) {
      if (item->fLayer != plot.Layer_Number(layer) || std::string("TScText") != item->ClassName()) continue;
      auto* text = static_cast<TScText*>(item);
      const double height = text->Size() * pixels_per_unit;
      // Column titles are fitted into their column's width.
      if (text->fText == "Stratigraphy" || text->fText == "Depth") continue;
      ++texts;
      EXPECT_GE(height, text->fText == hole.name ? 12 : 8) << layer << " \"" << text->fText << "\"";
    }
    EXPECT_GE(texts, 4) << layer;
  }
  // The last log hangs its columns on the near side of its hole: they end
  // at A', on screen too.
  EXPECT_NEAR(Layer_X_Range(plot, "Log.BH-3", false).second, length, length * 0.002);
  EXPECT_LE(viewer->X_To_Screen(Layer_X_Range(plot, "Log.BH-3", true).second), viewer->X_To_Screen(length) + 1);

  // The clay of BH-2 fills its log's unit column (halfway down the clay,
  // 15.5 m below the ground, a few pixels inside the column's left edge).
  const QImage& image = viewer->Image1;
  double column_left = 1e300;
  for (TSCBase* item : plot.Items())
    if (item->fLayer == plot.Layer_Number("Log.BH-2") && std::string("TSCPolyfill") == item->ClassName() &&
        static_cast<TSCPolyfill*>(item)->fPattern.Background == clay)
      for (int i = 0; i < item->Count(); ++i) column_left = std::min(column_left, item->Vertices()[i].x);
  ASSERT_LT(column_left, 1e300) << "no clay fill in BH-2's log";
  const QRgb pixel = image.pixel(viewer->X_To_Screen(column_left) + 3, viewer->Y_To_Screen(50.5 - 15.5));
  EXPECT_EQ(static_cast<int>(qRed(pixel) | qGreen(pixel) << 8 | qBlue(pixel) << 16), clay);

  // Elevation axes on both sides and the endpoint labels, by default.
  for (const char* layer : {"Annotation.Left Elevation Bar", "Annotation.Right Elevation Bar"}) {
    bool bar = false;
    for (TSCBase* item : plot.Items())
      bar = bar || (item->fLayer == plot.Layer_Number(layer) && std::string("TSCScalebar") == item->ClassName());
    EXPECT_TRUE(bar) << layer;
  }
  std::set<std::string> labels;
  for (TSCBase* item : plot.Items())
    if (std::string("TScText") == item->ClassName()) labels.insert(static_cast<TScText*>(item)->fText);
  EXPECT_TRUE(labels.count("A") && labels.count("A'"));
  dialogs.click("Do you want to save changes", "No");
  form->close();
  ASSERT_TRUE(Wait_Until([this] { return !dialogs.pending(); }));
  QApplication::processEvents();
}

// Twelve holes 40 m apart on a 440 m section, drawn from the menu with strip
// logs at an exaggeration of 4 in a 1500 by 900 window: each log's share is
// too narrow for its units' names at a size that can be read, so after Best
// Fit each log is a filled column at least a 60th of the picture wide and no
// wider than its share, every text it carries (its hole's name) is 7 pixels
// high or more, none a speck, and both elevation axes are numbered at least
// three times within the project's range.
TEST_F(SectionMenuTest, twelve_hung_logs_are_filled_columns_named_readably_on_a_numbered_axis) {
  open_window();
  Use_Local_Metres();
  Outfo->X_Min = 0, Outfo->X_Max = 500, Outfo->x_spacing = 10, Outfo->x_nodes = 51;
  Outfo->Y_Min = 0, Outfo->Y_Max = 200, Outfo->y_spacing = 10, Outfo->y_nodes = 21;
  Outfo->Z_Min = 18, Outfo->Z_Max = 52, Outfo->z_spacing = 2, Outfo->z_nodes = 18;
  Outfo->Save();
  SetVarBool("PROJECT", "HARDWIRE_DIMENSIONS", true);
  static const char* const names[] = {"BH01", "BH02", "BH03", "BH04", "BH05", "BH06",
                                      "BH07", "BH08", "BH09", "BH10", "BH11", "BH12"};
  std::vector<TSite_Hole> holes;
  for (int i = 0; i < 12; ++i)
    holes.push_back({names[i], 30.0 + 40 * i, 100, 35 + 1.4 * i, {1.5 + 0.1 * i, 6 + 0.25 * i, 15.0 + i % 4}});
  Make_Site({{"Made Ground", 0x8080F0}, {"Alluvium", 0x80F080}, {"Clay", 0xF08080}}, holes);
  TSuperMenuForm* form = nullptr;
  TSC2DFrame* viewer =
      Draw_Section_Through(dialogs, command_action(strat_section_command), holes, 4, form, QSize(1500, 900));
  ASSERT_NE(viewer, nullptr);
  if (const char* pictures = std::getenv("OV_SECTION_PICTURES"))
    viewer->Image1.save(QString::fromUtf8(pictures) + "/twelve_hung_logs.png");
  TGPrime& plot = *viewer->OrvList;
  const double length = 440;
  const double pixels_per_unit = viewer->X_To_Screen(1) - viewer->X_To_Screen(0);
  ASSERT_GT(pixels_per_unit, 0);
  const int image_width = viewer->Image1.width();
  for (const TSite_Hole& hole : holes) {
    const std::string layer = std::string("Log.") + hole.name;
    const std::int64_t id = plot.Layer_Number(layer);
    const auto [left, right] = Layer_X_Range(plot, layer, false);
    EXPECT_GE((right - left) * pixels_per_unit, image_width / 60.0) << layer;
    EXPECT_LE(right - left, length / 24 * 1.01) << layer << " is wider than its share";
    bool filled = false, named = false;
    for (TSCBase* item : plot.Items()) {
      if (item->fLayer != id) continue;
      filled = filled || std::string("TSCPolyfill") == item->ClassName();
      if (std::string("TScText") != item->ClassName()) continue;
      auto* text = static_cast<TScText*>(item);
      named = named || text->fText == hole.name;
      // Its height on the screen, as the reader sees it.
      const Rectangle_Type& b = text->fBounds;
      EXPECT_GE(viewer->Y_To_Screen(b.Y_Min) - viewer->Y_To_Screen(b.Y_Max), 7) << layer << " \"" << text->fText << "\"";
    }
    EXPECT_TRUE(filled) << layer;
    EXPECT_TRUE(named) << layer;
  }
  for (const char* layer : {"Annotation.Left Elevation Bar", "Annotation.Right Elevation Bar"}) {
    int numbers = 0;
    for (TSCBase* item : plot.Items()) {
      if (item->fLayer == plot.Layer_Number(layer) && std::string("TSCScalebar") == item->ClassName())
        numbers += Axis_Numbers_Within(*static_cast<const TSCScalebar*>(item), Outfo->Z_Min, Outfo->Z_Max);
    }
    EXPECT_GE(numbers, 3) << layer;
  }
  dialogs.click("Do you want to save changes", "No");
  form->close();
  ASSERT_TRUE(Wait_Until([this] { return !dialogs.pending(); }));
  QApplication::processEvents();
}

// "Project Elevations" stands for the project's Z range: the section form
// shows that range beside it, as the project holds it, also when the
// program is started again.
TEST_F(SectionMenuTest, the_section_form_shows_the_project_elevations_beside_their_choice_after_a_restart_too) {
  auto shown_range = [this]() -> std::string {
    command_action(strat_section_command)->trigger();
    QApplication::processEvents();
    TSuperMenuForm* form = shown_form();
    if (!form) return "no form";
    std::string text = "no choice";
    for (const TMenuNode* node : form->TreeFrame->Tree_Model().Nodes())
      if (node->Section == "PROFILE_OPTIONS" && node->Key == "DIMENSION_METHOD" &&
          node->Caption.find("Project") != std::string::npos)
        text = form->TreeFrame->Model->Index_Of(node, 1).data(Qt::DisplayRole).toString().toStdString();
    form->close();
    QApplication::processEvents();
    return text;
  };
  open_window();
  EXPECT_EQ(shown_range(), "0.0 / 100.0") << "a new project";
  Outfo->Z_Min = 34.5;
  Outfo->Z_Max = 50.5;
  Outfo->Save();
  EXPECT_EQ(shown_range(), "34.5 / 50.5");
  ASSERT_EQ(end_program(), 0);
  open_window();
  EXPECT_EQ(shown_range(), "34.5 / 50.5") << "after a restart";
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
