// Grade-thickness volumetrics run by the built program from scripts on a
// small sample datasheet: the class grids, the masses of the report against
// hand-computed tonnages, the block diagram's boxes and the map poster; and
// the poster layout and the density units in this process.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "grid_tools/gt_volumetrics.h"
#include "grid_tools/poster_maker.h"
#include "modeling/grid/grd.h"
#include "plot2d/plot_project.h"
#include "plot2d/render/plot_rendering.h"
#include "plot2d/sc_base.h"
#include "plot2d/s2d_object.h"
#include "plot2d/sc_header7.h"
#include "tools/tool_batch_fixture.h"

namespace {

namespace fs = std::filesystem;

// Three samples on a lattice of 4 x 2 nodes every 10 m (x 0 to 30, y 0 to
// 10), gridded by the closest point:
//   (0, 0)   thickness 2, grade 1    -> GT 2 at the nodes x 0 and 10 of row 0
//   (0, 10)  thickness 4, grade 2    -> GT 8 at the nodes x 0 and 10 of row 10
//   (30, 10) thickness 1, grade 0.5  -> GT 0.5 at x 20 and 30 (below the low cut-off)
// Nodes x 0 lie on a sample (distance 0); nodes x 10 lie exactly 10 m from
// one, the measured cut-off, and so are indicated. GT 8 equals the high
// cut-off and so is high grade. Each 10 x 10 m cell of GT g holds
// 100 m2 x g (% x m) x 2500 kg/m3 / 100 = 2500 g kg of ore.
class GTVolumetricsTest : public tool_test::ToolBatchTest {
 protected:
  void SetUp() override {
    ToolBatchTest::SetUp();
    Install_Diagram_Surface_Maker();
    // No project is open in this process.
    Plot_Project_Coordinates().Coordinate_System = [](TCoordSys&) { return false; };
    Plot_Project_Coordinates().Extents = [] { return TPlotProjectExtents{}; };
  }
  void TearDown() override {
    Plot_Project_Coordinates() = TPlotProjectCoordinates();
    Set_Diagram_Surface_Maker(nullptr);
    ToolBatchTest::TearDown();
  }

  void write_samples(bool elevations) {
    TSuperGrid sheet(Generic_Personality);
    sheet.Clear(8, 8);
    sheet.Define_Column(2, "X", ctXY, XY_LCS_Meters);
    sheet.Define_Column(3, "Y", ctXY, XY_LCS_Meters);
    const double rows[3][4] = {{0, 0, 2, 1}, {0, 10, 4, 2}, {30, 10, 1, 0.5}};
    if (elevations) {
      sheet.Define_Column(4, "Base", ctZValue, Linear_Meters);
      sheet.Define_Column(5, "Top", ctZValue, Linear_Meters);
      sheet.Define_Column(6, "Grade", ctZValue, Units_Undefined);
    } else {
      sheet.Define_Column(4, "Thickness", ctZValue, Linear_Meters);
      sheet.Define_Column(5, "Grade", ctZValue, Units_Undefined);
    }
    for (std::int32_t k = 0; k < 3; ++k) {
      const std::int32_t row = sheet.Grid_Row_Of(k + 1);
      sheet.Add(2, row, rows[k][0], 3);
      sheet.Add(3, row, rows[k][1], 3);
      if (elevations) {
        // The base at 100 - 10 k, the top a thickness above it.
        sheet.Add(4, row, 100 - 10.0 * k, 3);
        sheet.Add(5, row, 100 - 10.0 * k + rows[k][2], 3);
        sheet.Add(6, row, rows[k][3], 3);
      } else {
        sheet.Add(4, row, rows[k][2], 3);
        sheet.Add(5, row, rows[k][3], 3);
      }
    }
    sheet.XML_Save((site / "Samples.ovDat").string(), false);
  }

  static std::string common_lines() {
    return "DATASHEET: Samples.ovDat\r\n"
           "DEFINE: GRIDDING METHOD 8\r\nDEFINE: GRIDDING SMOOTH No\r\nDEFINE: GRIDDING HIGH_FIDELITY No\r\n"
           "DEFINE: GRIDDING POLYENHANCE No\r\nDEFINE: GRIDDING LOGARITHMIC No\r\nDEFINE: GRIDDING DENSIFY No\r\n"
           "DEFINE: DECLUSTER_XYZ ACTIVE No\r\n"
           "DEFINE: MAP X_COLUMN 2\r\nDEFINE: MAP Y_COLUMN 3\r\n"
           "DEFINE: GT_VOLUMETRICS OUTPUT_PREFIX Ore\r\nDEFINE: GT_VOLUMETRICS ORE_NAME Cu\r\n"
           "DEFINE: GT_VOLUMETRICS ROCK_DENSITY 2.5\r\nDEFINE: GT_VOLUMETRICS DENSITY_UNITS 3\r\n"
           "DEFINE: GT_VOLUMETRICS MEASURED_CUTOFF 10\r\nDEFINE: GT_VOLUMETRICS INDICATED_CUTOFF 15\r\n"
           "DEFINE: GT_VOLUMETRICS INFERRED_CUTOFF 100\r\n"
           "DEFINE: GT_VOLUMETRICS LOW_CUTOFF 1\r\nDEFINE: GT_VOLUMETRICS HIGH_CUTOFF 8\r\n"
           "DEFINE: GENERAL REPORT_OUTPUT GT_Report.txt\r\n";
  }

  static TGrd load(const fs::path& file) {
    TGrd grid;
    std::string name = file.string();
    EXPECT_TRUE(grid.Load(name, "")) << name;
    return grid;
  }

  static std::string read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  // The lines of the report under a class, up to the next class.
  static std::string class_block(const std::string& report, const std::string& group, const std::string& sub) {
    const std::size_t g = report.find("\t" + group + ":\r\n");
    if (g == std::string::npos) return "no group " + group;
    const std::size_t c = report.find("\t\t" + sub + ":\r\n", g);
    if (c == std::string::npos) return "no class " + sub;
    const std::size_t end = report.find(":\r\n", c + sub.size() + 5);
    return report.substr(c, end == std::string::npos ? std::string::npos : report.rfind("\r\n", end) - c);
  }
};

constexpr const char* Dimensions = "0 30 10 0 10 10 0 10 1";

TEST_F(GTVolumetricsTest, thicknesses_and_grades_give_the_hand_computed_tonnage_of_every_class) {
  write_samples(false);
  const ov_test::batch_run result =
      run(Dimensions, common_lines() +
                          "DEFINE: GT_VOLUMETRICS_01 THICKNESS_COLUMN 4\r\nDEFINE: GT_VOLUMETRICS_01 GRADE_COLUMN 5\r\n"
                          "DEFINE: GRIDMAP 2D No\r\nEXECUTE: gt_volumetrics_01\r\n");
  ASSERT_EQ(result.exit_code, 0) << result.errors;

  // The GT grid is grade times thickness node by node.
  const TGrd gt = load(site / "Ore_GT.OvGrd");
  ASSERT_EQ(gt.X_Nodes, 4);
  ASSERT_EQ(gt.Y_Nodes, 2);
  const double expected_gt[4][2] = {{2, 8}, {2, 8}, {0.5, 0.5}, {0.5, 0.5}};
  for (std::int32_t x = 0; x < 4; ++x)
    for (std::int32_t y = 0; y < 2; ++y) EXPECT_DOUBLE_EQ(gt.data[x][y], expected_gt[x][y]) << x << ", " << y;

  // Class grids keep only their own nodes: a distance equal to the measured
  // cut-off is indicated, a GT equal to the high cut-off is high grade.
  struct class_case {
    const char* name;
    std::vector<std::pair<int, int>> nodes;
  };
  const class_case cases[] = {{"Measured_Low", {{0, 0}}},
                              {"Measured_High", {{0, 1}}},
                              {"Indicated_Low", {{1, 0}}},
                              {"Indicated_All", {{1, 0}, {1, 1}}},
                              {"Measured_Indicated_High", {{0, 1}, {1, 1}}},
                              {"Inferred_All", {}}};
  for (const class_case& c : cases) {
    SCOPED_TRACE(c.name);
    const TGrd grid = load(site / (std::string("Ore_") + c.name + "_GT.OvGrd"));
    for (std::int32_t x = 0; x < 4; ++x)
      for (std::int32_t y = 0; y < 2; ++y) {
        const bool member = std::find(c.nodes.begin(), c.nodes.end(), std::pair{x, y}) != c.nodes.end();
        if (member)
          EXPECT_DOUBLE_EQ(grid.data[x][y], expected_gt[x][y]) << x << ", " << y;
        else
          EXPECT_TRUE(Is_No_Data(grid.data[x][y])) << x << ", " << y;
      }
  }

  const std::string report = read(site / "GT_Report.txt");
  ASSERT_FALSE(report.empty());
  ASSERT_EQ(report.rfind("Ore [ Report Date = ", 0), 0u) << report;
  const std::string measured = "Measured ( Distance < 10 Meters )";
  const std::string indicated = "Indicated ( Distance = 10 to 15 Meters )";
  const std::string both = "Measured + Indicated ( Distance < 15 Meters )";
  const std::string inferred = "Inferred ( Distance = 15 to 100 Meters )";
  // The classes are bounded by GT, and say so in its unit.
  const std::string unit = " %Cu x Thickness (Meters)";
  const std::string low = "GT = 1.0 to 8.0" + unit, high = "GT > 8.0" + unit, all = "GT > 1.0" + unit;
  ASSERT_NE(report.find("\t" + measured + ":\r\n\t\t" + low + ":\r\n"), std::string::npos) << report;
  // Masses in kilograms: 2500 x GT per cell.
  const std::pair<std::string, const char*> masses[] = {
      {class_block(report, measured, low), "5,000"},   {class_block(report, measured, high), "20,000"},
      {class_block(report, measured, all), "25,000"},  {class_block(report, indicated, low), "5,000"},
      {class_block(report, indicated, all), "25,000"}, {class_block(report, both, low), "10,000"},
      {class_block(report, both, high), "40,000"},     {class_block(report, both, all), "50,000"}};
  for (const auto& [block, mass] : masses) EXPECT_NE(block.find(std::string("Mass ......................... ") + mass), std::string::npos) << block;

  // Measured, both grades: thickness 2 and 4, grade 1 and 2 (GT 2 and 8),
  // weighted by GT: thickness (2 x 2 + 8 x 4) / 10, grade (2 x 1 + 8 x 2) / 10.
  const std::string m_all = class_block(report, measured, all);
  EXPECT_NE(m_all.find("Average Thickness ............ 3"), std::string::npos) << m_all;
  EXPECT_NE(m_all.find("Average Grade ................ 1.5 %Cu"), std::string::npos) << m_all;
  EXPECT_NE(m_all.find("Average GT ................... 5.0 %Cu x Thickness (Meters)"), std::string::npos) << m_all;
  EXPECT_NE(m_all.find("Volume ....................... 600"), std::string::npos) << m_all;
  EXPECT_NE(m_all.find("Average Weighted Thickness ... 3.6"), std::string::npos) << m_all;
  EXPECT_NE(m_all.find("Average Weighted Grade ....... 1.8 %Cu"), std::string::npos) << m_all;
  EXPECT_NE(m_all.find("Average Weighted GT .......... 6.48 %Cu"), std::string::npos) << m_all;

  // An empty class prints its zero mass and "n/a" only.
  const std::string none = class_block(report, inferred, low);
  EXPECT_NE(none.find("Average GT ................... n/a"), std::string::npos) << none;
  EXPECT_EQ(none.find("Average Thickness"), std::string::npos) << none;
  EXPECT_NE(report.find("   Rock Density ................ 2.5 Grams Per Cubic Centimeter\r\n" + std::string(34, ' ') +
                        "(2,500.0 Kilograms Per Cubic Meter)"),
            std::string::npos)
      << report;
  EXPECT_NE(report.find("      X-Nodes .................. 4\r\n"), std::string::npos) << report;
  EXPECT_NE(report.find("   Algorithm ................... 8\r\n"), std::string::npos) << report;
  EXPECT_NE(report.find("Errors:"), std::string::npos);
  EXPECT_NE(report.find("   - Unable to compute weighted stats. - No resources for the "), std::string::npos);
}

TEST_F(GTVolumetricsTest, tops_and_bases_give_a_block_diagram_and_a_poster_of_maps) {
  write_samples(true);
  const ov_test::batch_run result =
      run(Dimensions, common_lines() +
                          "DEFINE: GT_VOLUMETRICS_02 Z_MIN_COLUMN 4\r\nDEFINE: GT_VOLUMETRICS_02 Z_MAX_COLUMN 5\r\n"
                          "DEFINE: GT_VOLUMETRICS_02 GRADE_COLUMN 6\r\nDEFINE: GT_VOLUMETRICS_02 CREATE_DIAGRAM Yes\r\n"
                          "DEFINE: GT_VOLUMETRICS_02 COLOR_SCHEME 1\r\n"
                          "DEFINE: GT_VOLUMETRICS_02 MONOCHROMATIC_COLOR 255\r\n"
                          "DEFINE: GRIDMAP 2D Yes\r\nDEFINE: GRIDMAP 3D No\r\nDEFINE: COLORFILL INCLUDE_COLORFILL Yes\r\n"
                          "DEFINE: GT_VOLUMETRICS COLS_PER_ROW 2\r\n"
                          "DEFINE: GT_VOLUMETRICS MAP_01 Yes\r\nDEFINE: GT_VOLUMETRICS MAP_03 Yes\r\n"
                          "DEFINE: GT_VOLUMETRICS MAP_04 Yes\r\n"
                          "DEFINE: BORDER NORTHERN_TITLE Kept\r\n"
                          "DEFINE: GENERAL 2D_OUTPUT Poster.Ov2D\r\nDEFINE: GENERAL 3D_OUTPUT Blocks.du3z\r\n"
                          "EXECUTE: gt_volumetrics_02\r\n");
  ASSERT_EQ(result.exit_code, 0) << result.errors;

  // Top minus base is the thickness of the nearest sample.
  const TGrd thickness = load(site / "Ore_Thickness.OvGrd");
  ASSERT_EQ(thickness.X_Nodes, 4);
  EXPECT_DOUBLE_EQ(thickness.data[0][0], 2);
  EXPECT_DOUBLE_EQ(thickness.data[1][1], 4);
  EXPECT_DOUBLE_EQ(thickness.data[3][1], 1);
  const std::string report = read(site / "GT_Report.txt");
  EXPECT_NE(class_block(report, "Measured + Indicated ( Distance < 15 Meters )", "GT > 1.0 %Cu x Thickness (Meters)")
                .find("Mass ......................... 50,000"),
            std::string::npos)
      << report;

  // One box per class node from the base to the top: the measured class of
  // both grades holds the two nodes at x 0, the low one at (0, 0) from 100 to 102.
  const std::string scene = read(site / "Blocks.du3z");
  ASSERT_FALSE(scene.empty());
  std::size_t boxes = 0;
  for (std::size_t at = scene.find("<CUBE"); at != std::string::npos; at = scene.find("<CUBE", at + 1))
    if (scene.compare(at, 6, "<CUBES") != 0) ++boxes;
  // 1 + 1 + 2 measured, 1 + 1 + 2 indicated, 2 + 2 + 4 measured + indicated,
  // none inferred, 2 + 2 + 4 in all.
  EXPECT_EQ(boxes, 24u);
  EXPECT_NE(scene.find("Measured + Indicated + Inferred / Low + High"), std::string::npos);

  // Three maps, two a row: the third starts a second row below the first.
  S2D_Object poster(scUnknown, false, (site / "Poster.Ov2D").string());
  ASSERT_GT(poster.Count(), 0);
  // The colour bands of each map, where the poster put them.
  const auto bands = [&poster](const std::string& title) {
    const TSCLayer* layer = poster.Header().FindLayer(title + ".Contour Bands");
    Rectangle_Type r{};
    r.X_Min = r.Y_Min = 1E300;
    r.X_Max = r.Y_Max = -1E300;
    if (!layer) return r;
    for (const TSCBase* item : poster.Items())
      if (item->fLayer == layer->ID) {
        r.X_Min = std::min(r.X_Min, item->fBounds.X_Min);
        r.Y_Min = std::min(r.Y_Min, item->fBounds.Y_Min);
        r.X_Max = std::max(r.X_Max, item->fBounds.X_Max);
        r.Y_Max = std::max(r.Y_Max, item->fBounds.Y_Max);
      }
    return r;
  };
  const Rectangle_Type first = bands("Distance-to-Point"), second = bands("GT"), third = bands("Thickness");
  ASSERT_LT(first.X_Min, first.X_Max);
  ASSERT_LT(second.X_Min, second.X_Max);
  ASSERT_LT(third.X_Min, third.X_Max);
  EXPECT_GT(second.X_Min, first.X_Max);  // second in the first row
  EXPECT_NEAR(second.Y_Max, first.Y_Max, 1E-6);
  EXPECT_LT(third.Y_Max, first.Y_Min);  // first in the second row
  EXPECT_NEAR(third.X_Min, first.X_Min, 1E-6);
}

// A negative thickness or grade would weigh as negative ore and pull the
// weighted averages outside every sample (a weighted thickness of 6.76 m
// over samples of at most 5 m); a top below its base is a negative
// thickness too. The run names each such row, fails and computes nothing.
TEST_F(GTVolumetricsTest, negative_thicknesses_grades_and_tops_below_bases_are_refused_by_row) {
  const struct {
    const char* name;
    bool elevations;
    std::int32_t column;  // the cell of the second sample made wrong
    const char* cell;
    const char* named;
  } cases[] = {
      {"a negative thickness", false, 4, "-3", "row 2: Thickness -3.0 is a negative thickness"},
      {"a negative grade", false, 5, "-0.5", "row 2: Grade -0.5 is a negative grade"},
      {"a top below its base", true, 5, "85", "row 2: the top 85.0 lies below the base 90.0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    write_samples(c.elevations);
    TSuperGrid sheet(Generic_Personality);
    ASSERT_TRUE(sheet.XML_Load((site / "Samples.ovDat").string()));
    sheet.Set_Cells(c.column, sheet.Grid_Row_Of(2), c.cell);
    sheet.XML_Save((site / "Samples.ovDat").string(), false);
    fs::remove(site / "GT_Report.txt");
    fs::remove(site / "Ore_GT.OvGrd");
    const std::string columns = c.elevations ? "DEFINE: GT_VOLUMETRICS_02 Z_MIN_COLUMN 4\r\n"
                                               "DEFINE: GT_VOLUMETRICS_02 Z_MAX_COLUMN 5\r\n"
                                               "DEFINE: GT_VOLUMETRICS_02 GRADE_COLUMN 6\r\n"
                                               "DEFINE: GT_VOLUMETRICS_02 CREATE_DIAGRAM No\r\n"
                                             : "DEFINE: GT_VOLUMETRICS_01 THICKNESS_COLUMN 4\r\n"
                                               "DEFINE: GT_VOLUMETRICS_01 GRADE_COLUMN 5\r\n";
    const ov_test::batch_run result =
        run(Dimensions, common_lines() + columns + "DEFINE: GRIDMAP 2D No\r\nEXECUTE: " +
                            (c.elevations ? "gt_volumetrics_02" : "gt_volumetrics_01") + "\r\n");
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_NE(result.errors.find(c.named), std::string::npos) << result.errors;
    EXPECT_NE(result.errors.find("nothing was computed"), std::string::npos) << result.errors;
    EXPECT_FALSE(fs::exists(site / "GT_Report.txt"));
    EXPECT_FALSE(fs::exists(site / "Ore_GT.OvGrd"));
  }
}

// Clipping by a polygon table the project does not have leaves nothing
// inside: every clipped grid is null throughout, every class empty, and the
// report says why.
TEST_F(GTVolumetricsTest, clipping_by_a_missing_polygon_table_empties_every_class_and_says_so) {
  write_samples(false);
  const ov_test::batch_run result =
      run(Dimensions, common_lines() +
                          "DEFINE: GT_VOLUMETRICS_01 THICKNESS_COLUMN 4\r\nDEFINE: GT_VOLUMETRICS_01 GRADE_COLUMN 5\r\n"
                          "DEFINE: GRIDMAP 2D No\r\nDEFINE: GT_VOLUMETRICS POLYCLIP Yes\r\n"
                          "DEFINE: POLYDEF PRIMARY_SINGLE Yes\r\nDEFINE: POLYDEF PRIMARY_TABLE Claims\r\n"
                          "EXECUTE: gt_volumetrics_01\r\n");
  ASSERT_EQ(result.exit_code, 0) << result.errors;
  for (const char* grid : {"Ore_Distance.OvGrd", "Ore_GT.OvGrd", "Ore_Grade.OvGrd", "Ore_Thickness.OvGrd"}) {
    const TGrd clipped = load(site / grid);
    ASSERT_EQ(clipped.X_Nodes, 4) << grid;
    for (std::int32_t x = 0; x < 4; ++x)
      for (std::int32_t y = 0; y < 2; ++y) EXPECT_TRUE(Is_No_Data(clipped.data[x][y])) << grid << " " << x << ", " << y;
  }
  const std::string report = read(site / "GT_Report.txt");
  EXPECT_EQ(report.find("Average Thickness"), std::string::npos) << report;
  EXPECT_NE(report.find("   - Polygon clipping table ( Claims ) not found.\r\n"), std::string::npos) << report;
}

// Two panels to a row: the margin is a twentieth of the first panel's
// diagonal, the third panel starts the second row below the lowest one.
TEST_F(GTVolumetricsTest, the_poster_lays_panels_out_row_by_row) {
  const auto panel = [] {
    auto plot = std::make_unique<S2D_Object>(scMap, true, "");
    Rectangle_Type r{};
    r.X_Min = 5;
    r.Y_Min = 3;
    r.X_Max = 15;
    r.Y_Max = 11;  // 10 x 8 of extent
    plot->save_rectangle(0, LType{psSolid, 1, 0}, r, false, 0, false, 0, LType{psSolid, 1, 0}, 0, 100, true);
    plot->Update_Header();
    return plot;
  };
  S2D_Object poster(scMap, true, "");
  TPosterMaker maker(poster, 2);
  const double margin = 0.05 * std::sqrt(10.0 * 10 + 8 * 8);
  const double expected[3][4] = {{0, -8, 10, 0}, {10 + margin, -8, 20 + margin, 0}, {0, -16 - margin, 10, -8 - margin}};
  for (const auto& e : expected) {
    auto p = panel();
    const double x_before = maker.X_Min, y_top = maker.Y_Max;
    maker.Add(std::move(p));
    EXPECT_NEAR(x_before, e[0], 1E-9);
    EXPECT_NEAR(y_top, e[3], 1E-9);
  }
  EXPECT_NEAR(maker.Margin, margin, 1E-12);
  EXPECT_NEAR(poster.Header().X_Min, 0, 1E-9);
  EXPECT_NEAR(poster.Header().x_max, 20 + margin, 1E-9);
  EXPECT_NEAR(poster.Header().y_min, -16 - margin, 1E-9);
  EXPECT_NEAR(poster.Header().y_max, 0, 1E-9);
}

TEST(GTDensity, the_five_density_units_convert_to_kilograms_per_cubic_metre) {
  EXPECT_NEAR(GT_Density_Kg_Per_M3(12.5, 1), 2562.9541382741, 1E-9);
  EXPECT_NEAR(GT_Density_Kg_Per_M3(0.4, 2), 2500, 1E-9);
  EXPECT_NEAR(GT_Density_Kg_Per_M3(2.5, 3), 2500, 1E-9);
  EXPECT_NEAR(GT_Density_Kg_Per_M3(2650, 4), 2650, 1E-9);
  EXPECT_NEAR(GT_Density_Kg_Per_M3(150, 5), 2402.7695066469, 1E-9);
  EXPECT_EQ(GT_Density_Kg_Per_M3(2.5, 6), 0);
}

}  // namespace
