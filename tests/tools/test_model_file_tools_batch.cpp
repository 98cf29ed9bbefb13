// The grid and block-model file tools run by the built program from
// scripts: bulk statistics of listed files (grid_and_block_stats), the
// table-based replacement filter of a block model (solid_table_filter) and
// zone grids of a block model between surface grids (solid2zones), their
// cells, nodes and shapefile points read back by value.

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "../kml/kml_fixture.h"
#include "Scenaro3D/scene_document.h"
#include "modeling/block/solid.h"
#include "modeling/grid/grd.h"
#include "tool_batch_fixture.h"

namespace {

namespace fs = std::filesystem;

class ModelFileToolsBatchTest : public tool_test::ToolBatchTest {
 protected:
  ov_test::batch_run run(const std::string& lines) {
    return ToolBatchTest::run("0 10 10 0 10 10 0 40 10", "DEFINE: MODEL_DISPLAY INCLUDE_DIAGRAM No\r\n" + lines);
  }

  // A model over x and y 0 and 10 and the levels z (spacing 10 from 0).
  static TSolid model(std::int32_t levels, const std::function<float(int, int, int)>& value) {
    TSolid solid;
    solid.X_Nodes = solid.Y_Nodes = 2;
    solid.Z_Nodes = levels;
    solid.x_min = solid.y_min = solid.z_min = 0;
    solid.x_max = solid.y_max = 10;
    solid.z_max = 10.0 * (levels - 1);
    solid.x_spacing = solid.y_spacing = solid.z_spacing = 10;
    solid.Initialize(0);
    for (int x = 0; x < 2; ++x)
      for (int y = 0; y < 2; ++y)
        for (int z = 0; z < levels; ++z) solid.Save_Node(x, y, z, value(x, y, z));
    return solid;
  }

  static void save_grid(const fs::path& file, std::int32_t nodes, double spacing,
                        const std::function<double(int, int)>& value) {
    TGrd grid;
    grid.AllocateNewGrid(blok_type{0, spacing * (nodes - 1), spacing, nodes, 0, spacing * (nodes - 1), spacing, nodes});
    for (int x = 0; x < nodes; ++x)
      for (int y = 0; y < nodes; ++y) grid.Save_Node(x, y, value(x, y));
    ASSERT_TRUE(grid.Save(file.string()));
  }

};

// A 3 x 3 grid of 1 to 9 every 10 m (mean 5, volume 45 x 100 m², sum 45);
// a block model named with a lower-case extension, of 0 to 7 in 1000 m³
// voxels (mean 3.5, seven non-zero voxels, sum 28); a text file, reported;
// an unreadable grid; a missing file, passed over. The text file and the
// unreadable grid each fail the run, which keeps no sheet; the list without
// them is read back by value.
TEST_F(ModelFileToolsBatchTest, statistics_of_each_listed_file) {
  save_grid(site / "G.OvGrd", 3, 10, [](int x, int y) { return 1 + x + 3 * y; });
  int next = 0;
  ASSERT_TRUE(model(2, [&next](int, int, int) { return static_cast<float>(next++); }).save_model((site / "M.ovmod").string()));
  std::ofstream(site / "Notes.txt") << "notes\n";
  std::ofstream(site / "Bad.OvGrd") << "not a grid\n";
  write_list(site / "Models.ovDat", {{"G.OvGrd", "old", "old", "old"},
                                     {"M.ovmod"},
                                     {"Notes.txt", "old", "old", "old"},
                                     {"Bad.OvGrd", "old", "old", "old"},
                                     {"None.OvGrd", "old", "old", "old"}});
  const std::string script =
      "DATASHEET: Models.ovDat\r\nDEFINE: GRID_AND_BLOCK_STATS FILE_COLUMN 2\r\n"
      "DEFINE: GRID_AND_BLOCK_STATS DECIMALS 2\r\nDEFINE: GENERAL DATASHEET_OUTPUT Stats.ovDat\r\n"
      "EXECUTE: grid_and_block_stats\r\n";
  ov_test::batch_run result = run(script);
  EXPECT_EQ(result.exit_code, 1) << result.errors;
  EXPECT_NE(result.errors.find("Unrecognized file extension: .TXT"), std::string::npos) << result.errors;
  EXPECT_NE(result.errors.find("No document element found"), std::string::npos) << result.errors;
  EXPECT_FALSE(fs::exists(site / "Stats.ovDat"));

  write_list(site / "Models.ovDat", {{"G.OvGrd", "old", "old", "old"},
                                     {"M.ovmod"},
                                     {"None.OvGrd", "old", "old", "old"}});
  result = run(script);
  ASSERT_EQ(result.exit_code, 0) << result.errors;
  const auto loaded = load_sheet(site / "Stats.ovDat");
  const TSuperGrid& sheet = *loaded;
  EXPECT_EQ(sheet.Cells(3, 0), "Mean");
  EXPECT_EQ(sheet.Cells(4, 0), "Volume");
  EXPECT_EQ(sheet.Cells(5, 0), "Sum");
  const double expected[2][3] = {{5, 4500, 45}, {3.5, 7000, 28}};
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 3; ++c)
      EXPECT_NEAR(tool_test::Cell_Number(sheet, c + 3, r + 1), expected[r][c], 1e-9)
          << r << ", " << c;
  for (int c = 0; c < 3; ++c) EXPECT_EQ(sheet.Cells(c + 3, sheet.Grid_Row_Of(3)), "old") << c;
}

// Ranges in row order: 1 to 2 becomes 10, 1.5 to 3 becomes 20 (1.5 lies in
// both and takes the earlier row's), 5 to 4 holds nothing. Nodes outside
// every range keep their values, or all take the default when asked (that
// run also shows the filtered model in a scene).
TEST_F(ModelFileToolsBatchTest, table_filter_takes_the_first_range_holding_a_node) {
  const float levels[6] = {0.5f, 1.5f, 2.5f, 4.5f, 5.0f, 2.0f};
  ASSERT_TRUE(model(6, [&levels](int, int, int z) { return levels[z]; }).save_model((site / "In.OvMod").string()));
  write_list(site / "Table.ovDat", {{"1", "2", "10"}, {"1.5", "3", "20"}, {"5", "4", "99"}});
  struct expected {
    const char* change;
    float values[6];
  } cases[] = {{"No", {0.5f, 10, 20, 4.5f, 5, 10}}, {"Yes", {-7, 10, 20, -7, -7, 10}}};
  for (const expected& e : cases) {
    SCOPED_TRACE(e.change);
    const ov_test::batch_run result =
        run(std::string("DATASHEET: Table.ovDat\r\nDEFINE: SOLID_TABLE_FILTER MIN_COLUMN 2\r\n"
                        "DEFINE: SOLID_TABLE_FILTER MAX_COLUMN 3\r\nDEFINE: SOLID_TABLE_FILTER REPLACEMENT_COLUMN 4\r\n"
                        "DEFINE: SOLID_TABLE_FILTER INPUT_MODEL In.OvMod\r\n"
                        "DEFINE: SOLID_TABLE_FILTER OUTPUT_MODEL Out.OvMod\r\n"
                        "DEFINE: SOLID_TABLE_FILTER DEFAULT_VALUE -7\r\n"
                        "DEFINE: SOLID_TABLE_FILTER CHANGE_UNFILTERED_NODES ") +
            e.change + "\r\nDEFINE: MODEL_DISPLAY INCLUDE_DIAGRAM " + e.change +
            "\r\nDEFINE: GENERAL 3D_OUTPUT Filtered.Du3Z\r\nEXECUTE: solid_table_filter\r\n");
    ASSERT_EQ(result.exit_code, 0) << result.errors;
    TSolid out;
    std::string name = (site / "Out.OvMod").string();
    ASSERT_TRUE(out.Load_Model(name, true));
    for (int z = 0; z < 6; ++z) {
      EXPECT_FLOAT_EQ(out.node(1, 0, z), e.values[z]) << z;
      EXPECT_FLOAT_EQ(out.node(0, 1, z), e.values[z]) << z;
    }
    // With the display asked for, the filtered model is shown in a scene.
    if (std::string(e.change) == "Yes") {
      pugi::xml_document scene;
      Load_Scene_File((site / "Filtered.Du3Z").string(), scene);
      std::ostringstream text;
      scene.save(text);
      EXPECT_NE(text.str().find("Filtered Model"), std::string::npos);
    }
  }
}

// Voxels hold their elevation plus 100 per x column. The first zone, from
// 5 to 25, takes in the levels at 10 and 20; the second, from 25 to 45, those
// at 30 and 40; the maximum of each column becomes its node, also written
// as a PointZ shapefile that GDAL reads back. A row whose bottom grid is
// missing makes no grid.
TEST_F(ModelFileToolsBatchTest, zone_grids_between_surfaces) {
  ASSERT_TRUE(model(5, [](int x, int, int z) { return static_cast<float>(10 * z + 100 * x); })
                  .save_model((site / "Block.OvMod").string()));
  const double tops[2] = {25, 45}, bottoms[2] = {5, 25};
  for (int k = 0; k < 2; ++k) {
    save_grid(site / ("Top" + std::to_string(k + 1) + ".OvGrd"), 2, 10, [&](int, int) { return tops[k]; });
    save_grid(site / ("Bottom" + std::to_string(k + 1) + ".OvGrd"), 2, 10, [&](int, int) { return bottoms[k]; });
  }
  write_list(site / "Zones.ovDat", {{"Top1.OvGrd", "Bottom1.OvGrd", "Zone1.OvGrd"},
                                    {"Top2.OvGrd", "Bottom2.OvGrd", "Zone2.OvGrd"},
                                    {"Top1.OvGrd", "None.OvGrd", "Zone3.OvGrd"}});
  const ov_test::batch_run result =
      run("DATASHEET: Zones.ovDat\r\nDEFINE: SOLID2ZONES SUPERFACE 2\r\nDEFINE: SOLID2ZONES SUBFACE 3\r\n"
          "DEFINE: SOLID2ZONES GRID_OUTPUT 4\r\nDEFINE: SOLID2ZONES INPUT Block.OvMod\r\n"
          "DEFINE: SOLID2GRID CONVERSION_TYPE 1\r\nDEFINE: SOLID2ZONES CREATE_SHAPE_FILES Yes\r\n"
          "DEFINE: SOLID2ZONES NULL_REPLACE No\r\nDEFINE: SOLID2ZONES ELEVATION Yes\r\nEXECUTE: solid2zones\r\n");
  ASSERT_EQ(result.exit_code, 0) << result.errors;
  EXPECT_FALSE(fs::exists(site / "Zone3.OvGrd"));
  const double maxima[2] = {20, 40};
  for (int k = 0; k < 2; ++k) {
    SCOPED_TRACE(k);
    TGrd grid;
    std::string name = (site / ("Zone" + std::to_string(k + 1) + ".OvGrd")).string();
    ASSERT_TRUE(grid.Load(name, ""));
    for (int x = 0; x < 2; ++x)
      for (int y = 0; y < 2; ++y) EXPECT_DOUBLE_EQ(grid.Node(x, y), maxima[k] + 100 * x) << x << "," << y;
    const auto points = kml_test::Read_With_Ogr(site / ("Zone" + std::to_string(k + 1) + ".shp"));
    ASSERT_EQ(points.size(), 4u);
    for (const auto& p : points) {
      ASSERT_EQ(p.points.size(), 1u);
      EXPECT_DOUBLE_EQ(p.points[0].Z, maxima[k] + 10 * p.points[0].X);
    }
  }
}

}  // namespace
