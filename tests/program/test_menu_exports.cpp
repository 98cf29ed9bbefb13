// Exports run from the main window's menus as a user runs them: a grid
// written as an ESRI ASCII grid and read back by GDAL, a map of the
// survey sheet sent to Google Earth as a KMZ package and read back by OGR,
// and the borehole database exported as text blocks through its dialog.

#include <QAction>
#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QComboBox>
#include <QProcess>
#include <QRadioButton>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "commands/menu_node.h"
#include "commands/ui/menu_maker.h"
#include "commands/ui/ov_menu_frame.h"
#include "commands/ui/super_menu_form.h"
#include "commands/ui/text_editor_frame.h"
#include "core/text_conversions.h"
#include "database/dm.h"
#include "database/global_obj.h"
#include "datasheet_tools/ui/report_grid_frame.h"
#include "datasheet_tools/ui/super_grid_frame.h"
#include "grid_formats/grid_min_area_filter.h"
#include "grid_tools/ui/grid_edit_frame.h"
#include "grid_tools/ui/grid_editor_window.h"
#include "grid_tools/ui/voxel_editor_window.h"
#include "import_export/commands/ui/export_dialog.h"
#include "kml/kml_fixture.h"
#include "modeling/extraction/datasheet_extractors.h"
#include "modeling/block/solid.h"
#include "modeling/grid/grd.h"
#include "coords/units.h"
#include "database/outfo.h"
#include "datasheet/super_grid.h"
#include "options/ui/output_info_frame.h"
#include "core/program_variables.h"
#include "core/db/db_connection.h"
#include "core/db/db_query.h"
#include "Scenaro/ui/sc2d_frame.h"
#include "plot2d/render/plot_rendering.h"
#include "program/program_harness.h"
#include "program/walk_steps.h"
#include "shell/main_menus.h"
#include "shell/ui/main_window.h"

namespace fs = std::filesystem;

namespace ov_program {
namespace {

std::vector<std::string> lines_of(const fs::path& file) {
  std::ifstream in(file);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::vector<double> numbers_of(const std::string& line) {
  std::istringstream in(line);
  std::vector<double> values;
  for (double value; in >> value;) values.push_back(value);
  return values;
}

class MenuExports : public OpenWindowTest {
 protected:
  // The options form that the command's item in the main window's pull-down
  // menus opens; null when the item is missing or disabled.
  TSuperMenuForm* open_form(TOvCommandType command) {
    QAction* item = nullptr;
    for (const auto& [name, pulldown] : main->Pulldowns)
      if (!item) item = Find_Menu_Command(pulldown, command);
    if (!item || !item->isEnabled()) return nullptr;
    item->trigger();
    QApplication::processEvents();
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (auto* form = qobject_cast<TSuperMenuForm*>(widget); form && form->isVisible()) return form;
    return nullptr;
  }

  static TMenuNode* node_of(TSuperMenuForm& form, const std::string& section, const std::string& key) {
    for (TMenuNode* node : form.TreeFrame->Tree_Model().Nodes())
      if (node->Section == section && node->Key == key) return node;
    return nullptr;
  }

  // The value typed into the node's cell, as its editor hands it over.
  static void type_value(TSuperMenuForm& form, const std::string& section, const std::string& key,
                         const std::string& value) {
    TMenuNode* node = node_of(form, section, key);
    ASSERT_NE(node, nullptr) << section << " " << key;
    ASSERT_TRUE(node->Accept_Edit(value)) << key << ": " << node->ErrMsg;
  }

  void execute(TSuperMenuForm& form) {
    form.process_action_Execute();
    ASSERT_TRUE(Wait_Until([this] { return !dialogs.pending(); }));
    for (const TSeenDialog& seen : dialogs.unexpected())
      ADD_FAILURE() << "unexpected window " << seen.title.toStdString() << ": " << seen.text.toStdString();
  }
};

TEST_F(MenuExports, a_grid_exported_as_esri_ascii_from_the_grids_menu_is_read_back_by_gdal_with_its_nodes) {
  const fs::path source = project / "Kriged.OvGrd";
  const fs::path target = project / "Kriged.asc";
  fs::copy_file(fs::path(std::getenv("OV_TEST_DATA")) / "maps" / "Kriged.OvGrd", source);
  TGrd grid;
  std::string name = source.string();
  ASSERT_TRUE(grid.Load(name, ""));
  ASSERT_EQ(grid.X_Nodes, 21);
  ASSERT_EQ(grid.Y_Nodes, 21);

  TSuperMenuForm* form = open_form(grid_2_esri_ascii_grid_command);
  ASSERT_NE(form, nullptr);
  type_value(*form, "GRID_EXPORT", "INPUT_FILE", source.string());
  type_value(*form, "GRID_2_ESRI_ASCII", "OUTPUT_FILE", target.string());
  type_value(*form, "GRID_EXPORT", "Z_DECIMALS", "3");
  execute(*form);
  ASSERT_TRUE(fs::exists(target));

  // The header gives the lower-left corner of the cells around the nodes;
  // the lines end as the program's text files do.
  const std::string text = ov_test::read_file(target);
  EXPECT_EQ(text.substr(0, text.find("\r\n", text.find("NODATA")) + 2),
            "ncols        21\r\nnrows        21\r\nxllcorner    499975\r\nyllcorner    3999975\r\n"
            "cellsize     50\r\nNODATA_value -9999\r\n");
  const std::vector<std::string> lines = lines_of(target);
  ASSERT_EQ(lines.size(), 6u + 21u);
  // Rows from the north, every node to three decimals.
  for (int row = 0; row < 21; ++row) {
    const std::vector<double> values = numbers_of(lines[6 + row]);
    ASSERT_EQ(values.size(), 21u) << row;
    for (int column = 0; column < 21; ++column)
      EXPECT_NEAR(values[column], grid.data[column][20 - row], 0.0005 + 1e-9) << column << " " << row;
  }

  // GDAL places the raster where the grid is and finds a node's value.
  QProcess gdal;
  gdal.start("gdalinfo", {QString::fromStdString(target.string())});
  ASSERT_TRUE(gdal.waitForFinished(30000));
  const std::string info = gdal.readAllStandardOutput().toStdString();
  EXPECT_NE(info.find("Size is 21, 21"), std::string::npos) << info;
  EXPECT_NE(info.find("Origin = (499975.000000000000000,4001025.000000000000000)"), std::string::npos) << info;
  gdal.start("gdallocationinfo", {"-valonly", QString::fromStdString(target.string()), "7", "4"});
  ASSERT_TRUE(gdal.waitForFinished(30000));
  EXPECT_NEAR(std::stod(gdal.readAllStandardOutput().toStdString()), grid.data[7][16], 0.0005 + 1e-9);
  form->close();
  QApplication::processEvents();
}

// The grid tools of the Grids menu's Filters and Calculations: small
// patches of the kriged grid removed, the result turned into mass per cell;
// each output grid node by node as the filters give it in memory.
TEST_F(MenuExports, the_grids_menu_removes_small_patches_and_converts_the_result_to_mass) {
  const fs::path source = project / "Kriged.OvGrd";
  fs::copy_file(fs::path(std::getenv("OV_TEST_DATA")) / "maps" / "Kriged.OvGrd", source);
  TGrd expected;
  std::string name = source.string();
  ASSERT_TRUE(expected.Load(name, ""));
  const double middle = (expected.z_min + expected.z_max) / 2;
  const double cell = expected.x_spacing * expected.y_spacing;
  Min_Area_Filter_Grid(expected, middle, 30 * cell);
  // The grids alone: no map tabs, whose closing would ask to save them.
  for (const char* key : {"2D", "3D", "REPORT"}) SetVarBool("GRIDMAP", key, false);

  TSuperMenuForm* form = open_form(grid_min_area_filter_command);
  ASSERT_NE(form, nullptr);
  type_value(*form, "GRID_MIN_AREA_FILTER", "INPUT_FILE", source.string());
  type_value(*form, "GRID_MIN_AREA_FILTER", "OUTPUT_FILE", (project / "Patches.OvGrd").string());
  type_value(*form, "GRID_MIN_AREA_FILTER", "MIN_VALUE", std::to_string(middle));
  type_value(*form, "GRID_MIN_AREA_FILTER", "MIN_AREA", std::to_string(30 * cell));
  execute(*form);
  form->close();
  QApplication::processEvents();
  TGrd patches;
  name = (project / "Patches.OvGrd").string();
  ASSERT_TRUE(patches.Load(name, ""));
  ASSERT_EQ(patches.X_Nodes, expected.X_Nodes);
  int kept = 0;
  for (std::int32_t x = 0; x < expected.X_Nodes; ++x)
    for (std::int32_t y = 0; y < expected.Y_Nodes; ++y) {
      EXPECT_NEAR(patches.data[x][y], expected.data[x][y], 1E-9) << x << " " << y;
      kept += patches.data[x][y] != 0;
    }
  EXPECT_GT(kept, 0);

  form = open_form(grid_density_command);
  ASSERT_NE(form, nullptr);
  type_value(*form, "GRID_DENSITY", "INPUT_GRID", (project / "Patches.OvGrd").string());
  type_value(*form, "GRID_DENSITY", "OUTPUT_GRID", (project / "Mass.OvGrd").string());
  type_value(*form, "GRID_DENSITY", "DENSITY_FACTOR", "2.5");
  execute(*form);
  form->close();
  QApplication::processEvents();
  TGrd mass;
  name = (project / "Mass.OvGrd").string();
  ASSERT_TRUE(mass.Load(name, ""));
  for (std::int32_t x = 0; x < expected.X_Nodes; ++x)
    for (std::int32_t y = 0; y < expected.Y_Nodes; ++y)
      EXPECT_NEAR(mass.data[x][y], expected.data[x][y] * cell * 2.5, 1E-6) << x << " " << y;
}

// Grade-thickness volumetrics from the Volumetrics menu on three samples in
// the Utilities datasheet, over a 4 x 2 lattice every 10 m: the closest
// sample's grade times thickness at every node (GT 2 in the row of the
// (0, 0) sample, 8 beside (0, 10), 0.5 under the low cut-off beside
// (30, 10)), and the measured class (within 10 m, the cut-off itself
// excluded) holding 100 m2 x GT x 2500 kg/m3 / 100 per cell.
TEST_F(MenuExports, the_volumetrics_menu_classes_grade_thickness_samples_and_reports_their_ore_mass) {
  main->Change_Page(Utilities_Page_Index);
  QApplication::processEvents();
  TSuperGrid& sheet = Main_Window_Datasheet();
  sheet.Clear(8, 8);
  sheet.Define_Column(2, "X", ctXY, XY_LCS_Meters);
  sheet.Define_Column(3, "Y", ctXY, XY_LCS_Meters);
  sheet.Define_Column(4, "Thickness", ctZValue, Linear_Meters);
  sheet.Define_Column(5, "Grade", ctZValue, Units_Undefined);
  const double samples[3][4] = {{0, 0, 2, 1}, {0, 10, 4, 2}, {30, 10, 1, 0.5}};
  for (std::int32_t k = 0; k < 3; ++k)
    for (std::int32_t c = 0; c < 4; ++c) sheet.Add(c + 2, sheet.Grid_Row_Of(k + 1), samples[k][c], 3);
  // Samples typed in for this run only: closing asks nothing about them.
  sheet.Set_Modified(false);
  Outfo->X_Min = 0;
  Outfo->X_Max = 30;
  Outfo->x_spacing = 10;
  Outfo->x_nodes = 4;
  Outfo->Y_Min = 0;
  Outfo->Y_Max = 10;
  Outfo->y_spacing = 10;
  Outfo->y_nodes = 2;
  SetVarBool("PROJECT", "HARDWIRE_DIMENSIONS", true);
  SetVarBool("PROJECT", "CONFIRM_DIMENSIONS", false);
  SetVarInt("GRIDDING", "METHOD", 8);
  for (const char* key : {"SMOOTH", "HIGH_FIDELITY", "POLYENHANCE", "LOGARITHMIC", "DENSIFY"})
    SetVarBool("GRIDDING", key, false);
  SetVarBool("DECLUSTER_XYZ", "ACTIVE", false);
  SetVarBool("GRIDMAP", "2D", false);
  SetVarInt("MAP", "X_COLUMN", 2);
  SetVarInt("MAP", "Y_COLUMN", 3);
  SetVarInt("GT_VOLUMETRICS_01", "THICKNESS_COLUMN", 4);
  SetVarInt("GT_VOLUMETRICS_01", "GRADE_COLUMN", 5);
  SetVarInt("GT_VOLUMETRICS", "DENSITY_UNITS", 4);

  TSuperMenuForm* form = open_form(gt_volumetrics_01_command);
  ASSERT_NE(form, nullptr);
  type_value(*form, "GT_VOLUMETRICS", "OUTPUT_PREFIX", "Lode");
  type_value(*form, "GT_VOLUMETRICS", "ORE_NAME", "Zn");
  type_value(*form, "GT_VOLUMETRICS", "ROCK_DENSITY", "2500");
  type_value(*form, "GT_VOLUMETRICS", "MEASURED_CUTOFF", "10");
  type_value(*form, "GT_VOLUMETRICS", "INDICATED_CUTOFF", "15");
  type_value(*form, "GT_VOLUMETRICS", "INFERRED_CUTOFF", "100");
  type_value(*form, "GT_VOLUMETRICS", "LOW_CUTOFF", "1");
  type_value(*form, "GT_VOLUMETRICS", "HIGH_CUTOFF", "8");
  execute(*form);
  // The report as its tab shows it, a line feed after each line.
  ASSERT_NE(form->TextEditorFrame1, nullptr);
  const std::string report = form->TextEditorFrame1->Text();
  form->close();
  QApplication::processEvents();

  TGrd measured;
  std::string name = (project / "Lode_Measured_All_GT.OvGrd").string();
  ASSERT_TRUE(measured.Load(name, ""));
  ASSERT_EQ(measured.X_Nodes, 4);
  ASSERT_EQ(measured.Y_Nodes, 2);
  for (std::int32_t x = 0; x < 4; ++x)
    for (std::int32_t y = 0; y < 2; ++y) {
      if (x == 0)
        EXPECT_DOUBLE_EQ(measured.data[x][y], y == 0 ? 2 : 8);
      else
        EXPECT_TRUE(Is_No_Data(measured.data[x][y])) << x << " " << y;
    }
  // 25,000 kg of zinc in the project's mass units.
  const TOV_Units mass_units = dm->Mass() != Units_Undefined ? dm->Mass() : Mass_Kilograms;
  double mass = 0;
  Convert_Units(Mass_Kilograms, mass_units, mass, 25000);
  std::string mass_text;
  Format_Value_With_Units(mass_units, mass, mass_text);
  const std::string all_class = "\t\tGT > 1.0 %Zn x Thickness (Meters):\n";
  const std::string expected = all_class + "\t\t\tMass ......................... " + mass_text + " Zn\n";
  const std::size_t all = report.find(all_class);
  ASSERT_NE(all, std::string::npos) << report;
  EXPECT_EQ(report.substr(all, expected.size()), expected) << report;
  EXPECT_EQ(report.find("Lode [ Report Date = "), 0u) << report;
  EXPECT_EQ(report.find("(2,500.0 Kilograms Per Cubic Meter)"), std::string::npos) << report;
}

// The grid editor from the Grids menu: a grid opened in it, one node changed
// with a click in change mode, another's value copied with Shift-click and
// painted over a 3 x 3 window, and the grid saved; the file holds exactly
// those changes.
TEST_F(MenuExports, the_grid_editor_changes_nodes_with_the_mouse_and_saves_the_grid) {
  const fs::path file = project / "Edited.OvGrd";
  TGrd original;
  original.AllocateNewGrid(blok_type{0, 90, 10, 10, 0, 70, 10, 8});
  for (std::int32_t x = 0; x < 10; ++x)
    for (std::int32_t y = 0; y < 8; ++y) original.Save_Node(x, y, x + 10.0 * y);
  ASSERT_TRUE(original.Save(file.string()));
  QAction* item = nullptr;
  for (const auto& [name, pulldown] : main->Pulldowns)
    if (!item) item = Find_Menu_Command(pulldown, grid_edit_command);
  ASSERT_NE(item, nullptr);
  ASSERT_TRUE(item->isEnabled());
  bool edited = false;
  dialogs.expect([&](QWidget* dialog) {
    auto* editor = qobject_cast<TGridEditorForm*>(dialog);
    if (!editor) return false;
    TGridEditFrm& frame = *editor->EditFrame;
    editor->grid_name = file.string();
    editor->Load_Grid_File();
    EXPECT_TRUE(frame.grid_has_been_loaded);
    EXPECT_EQ(editor->windowTitle().toStdString(), "Grid Editor: " + file.string());
    frame.cell_size = 12;
    frame.DoUpdate();
    frame.change_->trigger();
    frame.NodeValue->setText(QStringLiteral("-7.5"));
    frame.WindowSizeCmb->setCurrentIndex(0);
    QApplication::processEvents();
    // Node (2, 5) lies in column 2, row 8 - 1 - 5 = 2 from the top.
    QTest::mouseClick(frame.ss, Qt::LeftButton, Qt::NoModifier, frame.ss->Node_Centre(2, 5));
    EXPECT_TRUE(frame.grid_has_been_changed);
    // Shift-click copies node (7, 1)'s value (17) into the replacement
    // value; a click with a 3 x 3 window then writes it around (8, 6).
    QTest::mouseClick(frame.ss, Qt::LeftButton, Qt::ShiftModifier, frame.ss->Node_Centre(7, 1));
    EXPECT_EQ(frame.NodeValue->text().toStdString(), "17");
    frame.WindowSizeCmb->setCurrentIndex(1);
    QApplication::processEvents();
    QTest::mouseClick(frame.ss, Qt::LeftButton, Qt::NoModifier, frame.ss->Node_Centre(8, 6));
    frame.save_->trigger();
    EXPECT_FALSE(frame.grid_has_been_changed);
    editor->close();
    edited = true;
    return true;
  });
  item->trigger();
  ASSERT_TRUE(Wait_Until([this] { return !dialogs.pending(); }));
  ASSERT_TRUE(edited);
  TGrd saved;
  std::string name = file.string();
  ASSERT_TRUE(saved.Load(name, ""));
  ASSERT_EQ(saved.X_Nodes, 10);
  ASSERT_EQ(saved.Y_Nodes, 8);
  for (std::int32_t x = 0; x < 10; ++x)
    for (std::int32_t y = 0; y < 8; ++y) {
      const double expected = x == 2 && y == 5 ? -7.5 : (x >= 7 && x <= 9 && y >= 5 && y <= 7) ? 17 : x + 10.0 * y;
      EXPECT_EQ(saved.data[x][y], expected) << x << " " << y;
    }
}

// The voxel editor from the Solid menu: a block model opened through its
// options, a voxel set by a click on its face, the model saved and the
// window closed with its question answered; the file holds exactly that edit.
TEST_F(MenuExports, the_voxel_editor_sets_a_voxel_with_the_mouse_and_saves_the_model) {
  const fs::path file = project / "Lego.OvMod";
  {
    TSolid solid;
    solid.X_Nodes = 4;
    solid.Y_Nodes = 3;
    solid.Z_Nodes = 2;
    solid.x_spacing = solid.y_spacing = solid.z_spacing = 10;
    solid.Initialize(0);
    for (std::int32_t x = 0; x < 4; ++x)
      for (std::int32_t y = 0; y < 3; ++y)
        for (std::int32_t z = 0; z < 2; ++z) solid.Save_Node(x, y, z, static_cast<float>(x + 10 * y + 100 * z));
    ASSERT_TRUE(solid.save_model(file.string()));
  }
  TSuperMenuForm* form = open_form(solid_edit_lego_command);
  ASSERT_NE(form, nullptr);
  type_value(*form, "SOLID_EDIT_LEGO", "MODEL_NAME", file.string());
  bool edited = false;
  dialogs.expect([&](QWidget* dialog) {
    auto* editor = qobject_cast<TLegoForm*>(dialog);
    if (!editor) return false;
    EXPECT_EQ(editor->windowTitle().toStdString(), "Editing: " + file.string());
    editor->create_diagram();
    QPoint face;
    for (const TPointType& r : editor->voxel_points)
      if (r.x_node == 1 && r.y_node == 0 && r.z_node == 0) face = QPoint(r.x_local, r.y_local);
    EXPECT_FALSE(face.isNull());
    editor->OtherButton->setChecked(true);
    editor->OtherValue->setText(QStringLiteral("12.5"));
    QTest::mouseClick(editor->Pic, Qt::LeftButton, Qt::NoModifier, face);
    editor->Save_->trigger();
    EXPECT_FALSE(editor->modified);
    editor->close();
    edited = true;
    return true;
  });
  dialogs.click("Save your changes?", "No");
  execute(*form);
  form->close();
  QApplication::processEvents();
  ASSERT_TRUE(edited);
  TSolid saved;
  std::string name = file.string();
  ASSERT_TRUE(saved.Load_Model(name, true));
  for (std::int32_t x = 0; x < 4; ++x)
    for (std::int32_t y = 0; y < 3; ++y)
      for (std::int32_t z = 0; z < 2; ++z)
        EXPECT_EQ(saved.node(x, y, z), x == 1 && y == 0 && z == 0 ? 12.5f : static_cast<float>(x + 10 * y + 100 * z))
            << x << " " << y << " " << z;
}

// Block-model volumetrics by level from the Solid menu: one grade range
// over two benches of a small model, shown on the form's grid page.
TEST_F(MenuExports, the_solid_menu_measures_a_grade_range_bench_by_bench) {
  const fs::path file = project / "Grade.OvMod";
  {
    // 2 x 2 x 2 voxels of 10 m from (0, 0, 5): the lower layer 1, 2, 3, 4,
    // the upper one 5, 6, 7, 8.
    TSolid solid;
    solid.X_Nodes = solid.Y_Nodes = solid.Z_Nodes = 2;
    solid.x_spacing = solid.y_spacing = solid.z_spacing = 10;
    solid.z_min = 5;
    solid.Initialize(0);
    for (std::int32_t x = 0; x < 2; ++x)
      for (std::int32_t y = 0; y < 2; ++y)
        for (std::int32_t z = 0; z < 2; ++z) solid.Save_Node(x, y, z, static_cast<float>(1 + x + 2 * y + 4 * z));
    ASSERT_TRUE(solid.save_model(file.string()));
  }
  const std::string s = "BLOCK_MOD_STATS";
  SetVarBool(s, "SINGLE_CUTOFF", true);
  SetVarString(s, "SINGLE_TITLE", "Ore");
  SetVarFloat(s, "MINIMUM_G", 3);
  SetVarFloat(s, "MAXIMUM_G", 6);
  SetVarBool(s, "ALL_LAYERS", false);
  SetVarFloat(s, "TOP_ELEVATION", 20);
  SetVarFloat(s, "BASE_ELEVATION", 0);
  SetVarFloat(s, "INTERVAL", 10);
  for (const char* key : {"SHOW_NODES", "SHOW_VOLUME"}) SetVarBool(s, key, true);
  for (const char* key : {"SHOW_MASS", "SHOW_PERCENT", "SHOW_MINIMUM", "SHOW_MAXIMUM", "SHOW_AVERAGE"})
    SetVarBool(s, key, false);
  TSuperMenuForm* form = open_form(block_mod_stats_command);
  ASSERT_NE(form, nullptr);
  type_value(*form, s, "INPUT_FILE", file.string());
  execute(*form);
  ASSERT_TRUE(form->Tab_Shown(form->GridSheet));
  auto* frame = dynamic_cast<TReportGridFrame*>(form->ReportGridFrame);
  ASSERT_NE(frame, nullptr);
  const TSuperGrid& sheet = frame->SuperGrid();
  EXPECT_EQ(sheet.Column_Name(5), "Ore");
  EXPECT_EQ(sheet.Column_Name(6), "Undefined");
  const auto number = [&](std::int32_t column, std::int32_t data_row) {
    double value = 0;
    EXPECT_TRUE(Try_Text_To_Real_Settings(sheet.Cells(column, sheet.Grid_Row_Of(data_row)), sheet.NumericFormat, value))
        << column << " " << data_row;
    return value;
  };
  // Upper bench: 5 and 6 are ore, 7 and 8 not; lower bench: 3 and 4 are ore.
  EXPECT_EQ(number(5, 1), 2);
  EXPECT_EQ(number(6, 1), 2);
  EXPECT_EQ(number(5, 3), 2);
  EXPECT_EQ(number(6, 3), 2);
  EXPECT_EQ(sheet.Cells(2, sheet.Grid_Row_Of(5)), "Totals:");
  EXPECT_EQ(number(5, 5), 4);
  EXPECT_EQ(number(5, 6), 4000);
  form->close();
  QApplication::processEvents();
}

// Stratigraphic volumetrics between grid surfaces from the Stratigraphy
// menu: Sand's grids over two cells of 10 x 10, 10 and 5 thick in the upper
// bench; Clay has no grids and keeps an empty column.
TEST_F(MenuExports, the_stratigraphy_menu_measures_units_between_their_grids_bench_by_bench) {
  Use_Local_Metres();
  TDbConnection& db = dm->ADOConnection1;
  db.Execute("INSERT INTO [StratType] ([Name], [GValue], [Background], [ShowInLegend]) VALUES ('Sand', 1, 65535, 1)");
  db.Execute("INSERT INTO [StratType] ([Name], [GValue], [Background], [ShowInLegend]) VALUES ('Clay', 2, 255, 1)");
  dm->OpenDatabase();
  for (const auto& [name, west, east] : {std::tuple{"Sand_Top.OvGrd", 100.0, 100.0},
                                         std::tuple{"Sand_Base.OvGrd", 90.0, 85.0}}) {
    TGrd grid;
    grid.AllocateNewGrid(blok_type{0, 10, 10, 2, 0, 0, 10, 1});
    grid.Save_Node(0, 0, west);
    grid.Save_Node(1, 0, east);
    ASSERT_TRUE(grid.Save((project / name).string()));
  }
  const std::string s = "STRATAVOLUME";
  SetVarBool(s, "SHOW_VOLUME", true);
  SetVarBool(s, "SHOW_MASS", false);
  SetVarBool("SPATIAL_FILTER", "ACTIVE", false);
  TSuperMenuForm* form = open_form(stratavolume_command);
  ASSERT_NE(form, nullptr);
  type_value(*form, s, "TOP_ELEVATION", "100");
  type_value(*form, s, "BASE_ELEVATION", "80");
  type_value(*form, s, "INTERVAL", "10");
  type_value(*form, s, "VOLUME_DECIMALS", "1");
  execute(*form);
  ASSERT_TRUE(form->Tab_Shown(form->GridSheet));
  auto* frame = dynamic_cast<TReportGridFrame*>(form->ReportGridFrame);
  ASSERT_NE(frame, nullptr);
  const TSuperGrid& sheet = frame->SuperGrid();
  EXPECT_EQ(sheet.Column_Name(4), "Sand");
  EXPECT_EQ(sheet.Column_Name(5), "Clay");
  EXPECT_EQ(sheet.Column_Name(6), "Total");
  const auto number = [&](std::int32_t column, std::int32_t data_row) {
    double value = 0;
    EXPECT_TRUE(Try_Text_To_Real_Settings(sheet.Cells(column, sheet.Grid_Row_Of(data_row)), sheet.NumericFormat, value))
        << column << " " << data_row;
    return value;
  };
  // Upper bench 10 + 10 thick, lower bench 0 + 5 thick.
  EXPECT_EQ(number(2, 1), 100);
  EXPECT_EQ(number(3, 1), 90);
  EXPECT_EQ(number(4, 1), 2000);
  EXPECT_EQ(number(4, 2), 500);
  EXPECT_EQ(sheet.Cells(5, sheet.Grid_Row_Of(1)), "");
  EXPECT_EQ(sheet.Cells(1, sheet.Grid_Row_Of(3)), "Totals:");
  EXPECT_EQ(number(4, 3), 2500);
  EXPECT_EQ(number(6, 3), 2500);
  form->close();
  QApplication::processEvents();
}

// Ore volumetrics from the I-Data menu: a grade model of two columns over
// two boreholes with a grade sample each; the window keeps 1.5 and 3.0 as
// ore, and the report and the ore thickness grid come out of the run.
TEST_F(MenuExports, the_idata_menu_measures_the_ore_of_a_grade_model) {
  Use_Local_Metres();
  TDbConnection& db = dm->ADOConnection1;
  for (const char* row :
       {"('BH-A', 1, 0, 50, 50, 100, 100, 30, 1, 0, 0, 0, 0)", "('BH-B', 1, 0, 350, 50, 100, 100, 30, 1, 0, 0, 0, 0)"})
    db.Execute(std::string("INSERT INTO [Location] ([Name], [Enabled], [NeedXYZCalc], [Easting], [Northing], "
                           "[Elevation], [CollarElevation], [TotalDepth], [SymbolTypeId], [Color], "
                           "[pls_offset_based], [pls_fwl], [pls_fsl]) VALUES ") +
               row);
  db.Execute("INSERT INTO [IntervalType] ([Name], [SortOrder], [Page], [Visible]) VALUES ('Grade', 1, 1, 1)");
  db.Execute("INSERT INTO [Interval] ([IntervalTypeId], [BhId], [Depth1], [Depth2], [Value]) SELECT "
             "T.[IntervalTypeId], L.[BhId], 0, 10, 1 FROM [IntervalType] T, [Location] L");
  dm->OpenDatabase();
  int track = 0;
  {
    TDbQuery q(db);
    q.SetSQL("SELECT Max([IntervalTypeId]) FROM [IntervalType]");
    q.Open();
    track = static_cast<int>(q.Fields(0).AsInteger());
  }
  {
    // Levels centred on 75 and 85; 1.5 over 0.5 in the west, 0 over 3.0 in
    // the east.
    TSolid solid;
    solid.X_Nodes = 2;
    solid.Y_Nodes = 1;
    solid.Z_Nodes = 2;
    solid.x_min = 50;
    solid.x_spacing = 300;
    solid.y_min = 50;
    solid.y_spacing = solid.z_spacing = 10;
    solid.z_min = 75;
    solid.Initialize(0);
    solid.Save_Node(0, 0, 0, 0.5f);
    solid.Save_Node(0, 0, 1, 1.5f);
    solid.Save_Node(1, 0, 0, 3.0f);
    solid.Save_Node(1, 0, 1, 0.0f);
    ASSERT_TRUE(solid.save_model((project / "Grade.OvMod").string()));
    TGrd ground;
    ground.AllocateNewGrid(blok_type{50, 350, 300, 2, 50, 50, 10, 1});
    ground.Save_Node(0, 0, 100);
    ground.Save_Node(1, 0, 100);
    ASSERT_TRUE(ground.Save((project / "Ground.OvGrd").string()));
  }
  for (const char* key : {"2D", "REPORT"}) SetVarBool("GRIDMAP", key, false);
  SetVarBool("MODEL_DISPLAY", "INCLUDE_DIAGRAM", false);
  SetVarBool("RESERVES", "CREATE_REPORT", true);
  SetVarInt("IDATA_VOLUME", "TRACK", track);
  TSuperMenuForm* form = open_form(idata_volume_command);
  ASSERT_NE(form, nullptr);
  type_value(*form, "IDATA_VOLUME", "SOLID_MODEL", (project / "Grade.OvMod").string());
  type_value(*form, "RESERVES", "SURFACE_GRID", (project / "Ground.OvGrd").string());
  type_value(*form, "RESERVES", "BOOLEAN_MODEL", (project / "Ore.OvMod").string());
  type_value(*form, "RESERVES", "GRID_NAME", (project / "Ore.OvGrd").string());
  type_value(*form, "RESERVES", "MIN_GRADE", "1");
  type_value(*form, "RESERVES", "MAX_GRADE", "5");
  execute(*form);
  EXPECT_TRUE(form->Tab_Shown(form->ReportSheet1));
  TGrd ore;
  std::string name = (project / "Ore.OvGrd").string();
  ASSERT_TRUE(ore.Load(name, ""));
  EXPECT_EQ(ore.Node(0, 0), 10);
  EXPECT_EQ(ore.Node(1, 0), 10);
  form->close();
  QApplication::processEvents();
}

// Grid-based reserves from the Volumetrics menu: three thickness samples in
// the Utilities datasheet on a 3 x 1 lattice gridded node by node; the
// thickness filter drops the thinnest, and the report tab shows the rest.
TEST_F(MenuExports, the_volumetrics_menu_grids_the_reserves_of_a_seam) {
  Use_Local_Metres();
  main->Change_Page(Utilities_Page_Index);
  QApplication::processEvents();
  TSuperGrid& sheet = Main_Window_Datasheet();
  sheet.Clear(6, 8);
  sheet.Define_Column(2, "X", ctXY, XY_LCS_Meters);
  sheet.Define_Column(3, "Y", ctXY, XY_LCS_Meters);
  sheet.Define_Column(4, "Thickness", ctZValue, Linear_Meters);
  const double samples[3][3] = {{0, 0, 1}, {10, 0, 4}, {20, 0, 6}};
  for (std::int32_t k = 0; k < 3; ++k)
    for (std::int32_t c = 0; c < 3; ++c) sheet.Add(2 + c, sheet.Grid_Row_Of(k + 1), samples[k][c], 3);
  sheet.Set_Modified(false);
  Outfo->X_Min = 0;
  Outfo->X_Max = 20;
  Outfo->x_spacing = 10;
  Outfo->x_nodes = 3;
  Outfo->Y_Min = 0;
  Outfo->Y_Max = 0;
  Outfo->y_spacing = 10;
  Outfo->y_nodes = 1;
  SetVarBool("PROJECT", "HARDWIRE_DIMENSIONS", true);
  SetVarBool("PROJECT", "CONFIRM_DIMENSIONS", false);
  SetVarInt("GRIDDING", "METHOD", 8);
  for (const char* key : {"2D", "3D", "REPORT"}) SetVarBool("GRIDMAP", key, false);
  const std::string s = "RES2D";
  SetVarBool(s, "CREATE_REPORT", true);
  SetVarBool(s, "THICKNESS_FILTER", true);
  TSuperMenuForm* form = open_form(reserves_2d_command);
  ASSERT_NE(form, nullptr);
  type_value(*form, s, "GRID_NAME", (project / "Seam.OvGrd").string());
  type_value(*form, s, "THICKNESS_CUTOFF", "2");
  execute(*form);
  EXPECT_TRUE(form->Tab_Shown(form->ReportSheet1));
  TGrd seam;
  std::string name = (project / "Seam.OvGrd").string();
  ASSERT_TRUE(seam.Load(name, ""));
  ASSERT_EQ(seam.X_Nodes, 3);
  EXPECT_EQ(seam.Node(0, 0), 0);
  EXPECT_EQ(seam.Node(1, 0), 4);
  EXPECT_EQ(seam.Node(2, 0), 6);
  form->close();
  QApplication::processEvents();
}

// Append from the Plot menu's 2D utilities: a plot of one line appended to
// itself shows a composite of two lines.
TEST_F(MenuExports, the_plot_menu_appends_a_plot_to_itself) {
  {
    std::unique_ptr<TGPrime> plot = Create_Plot_Document("", "");
    plot->Save_Line(0, LType{psSolid, 1, 255}, 0, 0, 10, 10, true);
    ASSERT_TRUE(plot->SaveToFile((project / "Line.Ov2D").string()));
  }
  TSuperMenuForm* form = open_form(append_2d_command);
  ASSERT_NE(form, nullptr);
  type_value(*form, "APPEND_2D", "HOST", (project / "Line.Ov2D").string());
  type_value(*form, "APPEND_2D", "APPENDAGE", (project / "Line.Ov2D").string());
  execute(*form);
  ASSERT_TRUE(form->Tab_Shown(form->Scenaro2DSheet1));
  auto* frame = dynamic_cast<TSC2DFrame*>(form->SC2DFrame1);
  ASSERT_NE(frame, nullptr);
  ASSERT_NE(frame->OrvList, nullptr);
  int lines = 0;
  for (TSCBase* item : frame->OrvList->Items())
    if (item->Kind() == TSCKind::Line) ++lines;
  EXPECT_EQ(lines, 2);
  dialogs.click("Do you want to save changes to the Composite Diagram?", "No");
  form->close();
  EXPECT_TRUE(Wait_Until([this] { return !dialogs.pending(); }));
}

// The grid mosaic from the Grids menu: two grids of 3 x 3 nodes listed in
// the Utilities datasheet, side by side with a gap of one column, merged
// over the project's lattice; each node comes from its own grid and the gap
// from the nearer grid's edge.
TEST_F(MenuExports, the_grid_mosaic_merges_the_grids_the_datasheet_lists) {
  main->Change_Page(Utilities_Page_Index);
  QApplication::processEvents();
  for (const auto& [name, x_min, base] : {std::tuple{"West.OvGrd", 0.0, 0.0}, std::tuple{"East.OvGrd", 40.0, 100.0}}) {
    TGrd grid;
    grid.AllocateNewGrid(blok_type{x_min, x_min + 20, 10, 3, 0, 20, 10, 3});
    for (std::int32_t i = 0; i < 3; ++i)
      for (std::int32_t j = 0; j < 3; ++j) grid.Save_Node(i, j, base + 10.0 * i + j);
    ASSERT_TRUE(grid.Save((project / name).string()));
  }
  TSuperGrid& sheet = Main_Window_Datasheet();
  sheet.Clear(6, 6);
  sheet.Set_Cells(2, sheet.Grid_Row_Of(1), "West.OvGrd");
  sheet.Set_Cells(2, sheet.Grid_Row_Of(2), "East.OvGrd");
  sheet.Set_Modified(false);
  Outfo->X_Min = 0;
  Outfo->X_Max = 60;
  Outfo->x_spacing = 10;
  Outfo->x_nodes = 7;
  Outfo->Y_Min = 0;
  Outfo->Y_Max = 20;
  Outfo->y_spacing = 10;
  Outfo->y_nodes = 3;
  SetVarBool("PROJECT", "HARDWIRE_DIMENSIONS", true);
  SetVarBool("PROJECT", "CONFIRM_DIMENSIONS", false);
  for (const char* key : {"2D", "3D", "REPORT"}) SetVarBool("GRIDMAP", key, false);
  SetVarInt("GRID_MOSAIC", "INPUT_COLUMN", 2);
  TSuperMenuForm* form = open_form(grid_mosaic_command);
  ASSERT_NE(form, nullptr);
  type_value(*form, "GRID_MOSAIC", "OUTPUT_FILE", (project / "Merged.OvGrd").string());
  execute(*form);
  form->close();
  QApplication::processEvents();
  TGrd merged;
  std::string name = (project / "Merged.OvGrd").string();
  ASSERT_TRUE(merged.Load(name, ""));
  ASSERT_EQ(merged.X_Nodes, 7);
  ASSERT_EQ(merged.Y_Nodes, 3);
  for (std::int32_t i = 0; i < 7; ++i)
    for (std::int32_t j = 0; j < 3; ++j) {
      // Column 3 (x 30) lies 10 from both; the earlier grid wins the tie.
      const double expected = i <= 3 ? 10.0 * std::min(i, 2) + j : 100 + 10.0 * (i - 4) + j;
      EXPECT_EQ(merged.data[i][j], expected) << i << " " << j;
    }
}

// The survey's points in its UTM metres: the rows of the sheet file's data
// block, tab-separated after the row switch.
std::vector<xy_type> survey_points(const fs::path& file) {
  const std::string text = ov_test::read_file(file);
  const std::size_t start = text.find("<![CDATA[", text.find("<ROWDATA>")) + 9;
  std::istringstream rows(text.substr(start, text.find("]]>", start) - start));
  std::vector<xy_type> points;
  for (std::string row; std::getline(rows, row);) {
    xy_type p{0, 0};
    int use = 0;
    if (std::sscanf(row.c_str(), "%d\t%lf\t%lf", &use, &p.x, &p.y) == 3) points.push_back(p);
  }
  return points;
}

TEST_F(MenuExports, a_map_of_the_survey_sent_to_google_earth_from_the_grafix_menu_puts_each_point_at_its_longitude_latitude) {
  main->Change_Page(Utilities_Page_Index);
  QApplication::processEvents();
  const fs::path survey = project / "Survey.ovDat";
  fs::copy_file(fs::path(OV_SAMPLES_FOLDER) / "Survey.ovDat", survey, fs::copy_options::overwrite_existing);
  dialogs.choose_file(survey);
  QAction* open = main->RU->Action("File_Open_");
  ASSERT_NE(open, nullptr);
  open->trigger();
  ASSERT_TRUE(Wait_Until([this] { return !dialogs.pending(); }));
  // The survey is in UTM metres of zone 13 (WGS 84).
  dm->SetCoordType(XY_UTM_Meters);
  dm->SetOutXYUnits(XY_UTM_Meters);
  dm->SetUTMZone(13);
  // Points only: the colour bands and contours of the map would make the
  // package tens of megabytes, which OGR reads for most of a minute.
  SetVarBool("COLORFILL", "INCLUDE_COLORFILL", false);
  SetVarBool("CONTOURS", "INCLUDE_CONTOURS", false);

  // The map: dimensions scanned from the sheet, then the grid-based map.
  dialogs.expect([](QWidget* dialog) {
    auto* scan = qobject_cast<TSuperMenuForm*>(dialog);
    if (!scan) return false;
    scan->process_action_Execute();
    return true;
  });
  main->findChild<TOutputInfoFrame*>()->Scan_Datasheet_Button->click();
  ASSERT_TRUE(Wait_Until([this] { return !dialogs.pending(); }));
  TSuperMenuForm* map = open_form(gridmap_command);
  ASSERT_NE(map, nullptr);
  for (TMenuNode* node : map->TreeFrame->Tree_Model().Nodes())
    if (node->Caption == "Grid Based On Output Dimensions") map->TreeFrame->Tree_Model().Set_Checked(*node, true);
  execute(*map);
  ASSERT_TRUE(map->Tab_Shown(map->Scenaro2DSheet1));
  // Kept as a plot file when its form closes.
  const fs::path plot = project / "Survey_Map.Ov2D";
  dialogs.click("Do you want to save changes", "Yes");
  dialogs.choose_file(plot);
  map->close();
  ASSERT_TRUE(Wait_Until([this] { return !dialogs.pending(); }));
  ASSERT_TRUE(fs::exists(plot));

  TSuperMenuForm* form = open_form(orv2ge_command);
  ASSERT_NE(form, nullptr);
  type_value(*form, "ORV2GE", "INPUT_FILE", plot.string());
  TMenuNode* icons = node_of(*form, "ORV2GE", "REPLACE_SYMBOLS");
  ASSERT_NE(icons, nullptr);
  form->TreeFrame->Tree_Model().Set_Checked(*icons, true);
  type_value(*form, "ORV2GE", "SYMBOL_NUMBER", "-1");
  execute(*form);
  const fs::path kmz = project / "Globrix_000.kmz";
  ASSERT_TRUE(fs::exists(kmz));

  const std::vector<xy_type> expected = kml_test::Utm_To_Lon_Lat_By_Gdal(13, survey_points(survey));
  ASSERT_EQ(expected.size(), 60u);
  std::vector<xy_type> icons_at;
  for (const kml_test::TOgrFeature& feature : kml_test::Read_With_Ogr(kmz))
    if (feature.name == "Symbol" && feature.geometry_kind == "POINT")
      icons_at.push_back({feature.points[0].X, feature.points[0].Y});
  ASSERT_EQ(icons_at.size(), expected.size());
  for (const xy_type& want : expected)
    EXPECT_TRUE(std::any_of(icons_at.begin(), icons_at.end(),
                            [&](const xy_type& got) {
                              return std::fabs(got.x - want.x) < 1e-7 && std::fabs(got.y - want.y) < 1e-7;
                            }))
        << want.x << " " << want.y;
  form->close();
  QApplication::processEvents();
}

// Borehole Manager > Export > Multiple Tables > Text: the Export Options
// dialog with only the Location table and every borehole chosen, then OK;
// the file holds the one block, and the dialog's choices are stored.
TEST_F(MenuExports, the_text_export_of_the_borehole_manager_writes_the_blocks_chosen_in_its_dialog) {
  Use_Local_Metres();
  dm->ADOConnection1.Execute(
      "INSERT INTO [Location] ([Name], [Enabled], [NeedXYZCalc], [Easting], [Northing], [Elevation], "
      "[CollarElevation], [TotalDepth], [SymbolTypeId], [Color], [pls_offset_based], [pls_fwl], [pls_fsl]) VALUES "
      "('DH-9', 0, 1, 500, 800, 120, 121, 40, 1, 0, 0, 0, 0)");
  dm->OpenDatabase();
  const fs::path out = project / "Wells.txt";
  dialogs.expect([&](QWidget* window) {
    auto* form = qobject_cast<TfrmExport*>(window);
    if (!form) return false;
    form->btnDisableAllClick();
    form->Check_Box("INCLUDE_LOCATIONS")->setChecked(true);
    form->chkHeaders->setChecked(true);
    form->rgBoreholeData->button(2)->setChecked(true);
    form->edtFilename->setText(QString::fromStdString(out.string()));
    form->accept();
    return true;
  });
  QAction* item = command_action(bm_2_txt_command);
  ASSERT_NE(item, nullptr);
  ASSERT_TRUE(item->isEnabled());
  item->trigger();
  ASSERT_TRUE(Wait_Until([this] { return !dialogs.pending(); }));
  for (const TSeenDialog& seen : dialogs.unexpected())
    ADD_FAILURE() << "unexpected window " << seen.title.toStdString() << ": " << seen.text.toStdString();
  ASSERT_TRUE(Wait_Until([&] { return fs::exists(out); }));
  const std::string text = ov_test::read_file(out);
  EXPECT_EQ(text.rfind("<LOCATIONS>\r\nBore\tEnabled\t", 0), 0u) << text;
  EXPECT_NE(text.find("\r\nDH-9\tFalse\t1\t0\t1\t500\t800\t120\t121\t40\t"), std::string::npos) << text;
  EXPECT_EQ(text.find("<", 1), text.find("</LOCATIONS>"));
  EXPECT_EQ(GetVarString("BM_EXCHANGE", "INCLUDE_LOCATIONS", ""), "-1");
  EXPECT_EQ(GetVarString("BM_EXCHANGE", "INCLUDE_ORIENTATIONS", ""), "0");
  EXPECT_EQ(GetVarString("BM_EXCHANGE", "REPORT_NAME", ""), "Wells.txt");
}

}  // namespace
}  // namespace ov_program
