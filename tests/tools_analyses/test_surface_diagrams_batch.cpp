// Block-model values mapped where the model meets a ground surface, by the
// built program from scripts on the sample project: the voxel each surface
// node takes (at, below and above the surface), surfaces outside the model,
// and the lithology model's classes at the surface.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/ranges.h"
#include "lithology_logs/batch_project.h"
#include "modeling/block/solid.h"
#include "modeling/grid/grd.h"
#include "diagrams/diagram_checks.h"
#include "plot2d/sc_layer.h"

namespace ov_test {
namespace {

namespace fs = std::filesystem;

// The project lattice: X 0-400 and Y 0-300 by 50, levels centred on 45 ..
// 115 by 10. The stored P-data model holds 10 k + 1 at level k, except a
// null voxel at level 5 of column (0, 0).
class SurfaceDiagramBatchTest : public LogsBatchTest {
 protected:
  void SetUp() override {
    LogsBatchTest::SetUp();
    if (IsSkipped()) return;
    write_project_model("Heat.OvMod", [](int i, int j, int k) {
      return i == 0 && j == 0 && k == 5 ? -1E27f : static_cast<float>(10 * k + 1);
    });
  }
  // The ground at 100, except the nodes given.
  void write_surface(const std::vector<std::pair<std::pair<int, int>, double>>& nodes, double ground = 100) {
    TGrd grid;
    grid.AllocateNewGrid(blok_type{0, 400, 50, 9, 0, 300, 50, 7});
    grid.Initialize(ground);
    for (const auto& [node, z] : nodes) grid.Save_Node(node.first, node.second, z);
    ASSERT_TRUE(grid.Save((site / "Ground.OvGrd").string()));
  }
};

// HEIGHT_ADJUST 0 looks half a level below the surface: the ground at 100
// takes level 95 (51), a surface on the boundary 80 the level below it (75:
// 31); the null voxel stays null, and surfaces above or below the model
// leave their nodes null.
TEST_P(SurfaceDiagramBatchTest, each_node_takes_the_voxel_at_the_surface) {
  write_surface({{{1, 0}, 80}, {{2, 0}, 200}, {{3, 0}, 0}});
  run(std::string(Logs_Project_Lines) +
      "DEFINE: PDATA_SOLID NEW_MODEL No\nDEFINE: PDATA_SOLID OLD_MODEL_NAME Heat.OvMod\n"
      "DEFINE: PDATA_SOLID TRACK " + std::to_string(p.Temperature) +
      "\nDEFINE: PDATA_SURFACE SURFACE_GRID Ground.OvGrd\nDEFINE: PDATA_SURFACE GRID_NAME Surface.OvGrd\n"
      "DEFINE: VOXEL_ADJUST HEIGHT_ADJUST 0\nDEFINE: GENERAL 2D_OUTPUT Surface.Ov2D\nEXECUTE: pdata_surface\n");
  ASSERT_EQ(exit_code, 0) << errors;
  auto g = grid("Surface.OvGrd");
  ASSERT_EQ(g->X_Nodes, 9);
  ASSERT_EQ(g->Y_Nodes, 7);
  EXPECT_TRUE(Is_No_Data(g->Node(0, 0)));
  EXPECT_EQ(g->Node(1, 0), 31);
  EXPECT_TRUE(Is_No_Data(g->Node(2, 0)));
  EXPECT_TRUE(Is_No_Data(g->Node(3, 0)));
  EXPECT_EQ(g->Node(4, 0), 51);
  EXPECT_EQ(g->Node(8, 6), 51);
  EXPECT_TRUE(fs::exists(site / "Surface.Ov2D"));
}

// At the surface itself (HEIGHT_ADJUST 1) a boundary rounds to the even
// level: 80 to level 4 (85: 41), the ground at 100 to level 6 (105: 61).
TEST_P(SurfaceDiagramBatchTest, at_the_surface_a_boundary_rounds_to_the_even_level) {
  write_surface({{{1, 0}, 80}});
  run(std::string(Logs_Project_Lines) +
      "DEFINE: PDATA_SOLID NEW_MODEL No\nDEFINE: PDATA_SOLID OLD_MODEL_NAME Heat.OvMod\n"
      "DEFINE: PDATA_SOLID TRACK " + std::to_string(p.Temperature) +
      "\nDEFINE: PDATA_SURFACE SURFACE_GRID Ground.OvGrd\nDEFINE: PDATA_SURFACE GRID_NAME Surface.OvGrd\n"
      "DEFINE: VOXEL_ADJUST HEIGHT_ADJUST 1\nDEFINE: GENERAL 2D_OUTPUT Surface.Ov2D\nEXECUTE: pdata_surface\n");
  ASSERT_EQ(exit_code, 0) << errors;
  auto g = grid("Surface.OvGrd");
  EXPECT_EQ(g->Node(1, 0), 41);
  EXPECT_EQ(g->Node(4, 0), 61);
}

// Every value model reads the stored model its options name and maps it
// alike, under a layer named after its kind or its track.
TEST_P(SurfaceDiagramBatchTest, every_value_model_is_mapped_from_its_stored_model) {
  write_surface({});
  const struct {
    const char* command;
    const char* surface_section;
    const char* model_section;
    std::string track;
    const char* layer;
  } cases[] = {
      {"idata_surface", "IDATA_SURFACE", "IDATA_SOLID", std::to_string(p.Gold), "Surface.Gold"},
      {"tdata_surface", "TDATA_SURFACE", "TDATA_SOLID", std::to_string(p.Level), "Surface.Level"},
      {"color_surface", "COLOR_SURFACE", "COLOR_SOLID", "", "Surface.Color"},
      {"frac_surface", "FRAC_SURFACE", "FRAC_SOLID", "", "Surface.Fractures"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    fs::remove(site / "Surface.OvGrd");
    const std::string m = c.model_section, g = c.surface_section;
    run(std::string(Logs_Project_Lines) + "DEFINE: " + m + " NEW_MODEL No\nDEFINE: " + m +
        " OLD_MODEL_NAME Heat.OvMod\n" + (c.track.empty() ? "" : "DEFINE: " + m + " TRACK " + c.track + "\n") +
        "DEFINE: " + g + " SURFACE_GRID Ground.OvGrd\nDEFINE: " + g + " GRID_NAME Surface.OvGrd\n"
        "DEFINE: VOXEL_ADJUST HEIGHT_ADJUST 0\nDEFINE: GENERAL 2D_OUTPUT Surface.Ov2D\nEXECUTE: " + c.command + "\n");
    ASSERT_EQ(exit_code, 0) << errors;
    EXPECT_EQ(grid("Surface.OvGrd")->Node(4, 3), 51);
    auto plot = Load_Plot(site / "Surface.Ov2D");
    ASSERT_NE(plot, nullptr);
    bool found = false;
    for (const auto& layer : plot->Header().Layers)
      if (layer->Name.rfind(c.layer, 0) == 0) found = true;
    EXPECT_TRUE(found) << c.layer;
  }
}

// The lithology model (closest point: Gravel, G 1, from 100 down to 80,
// Silt, G 2, to 60): a ground at 100 lies as close to level 95 as to 105,
// and the lower level wins: Gravel, as at the S boreholes' own nodes; a
// ground at 70 meets Silt. The model holds nothing above the collars: C-3's
// stands at 10 on node (0, 0), so no lithology lies at 100 there.
TEST_P(SurfaceDiagramBatchTest, the_lithology_at_the_surface_is_mapped_by_class) {
  std::vector<std::pair<std::pair<int, int>, double>> low;
  for (int j = 0; j < 7; ++j) low.push_back({{8, j}, 70});
  write_surface(low);
  run(std::string(Logs_Project_Lines) +
      "DEFINE: LITHOMOD CREATE_NEW_MODEL Yes\nDEFINE: LITHOMOD NEW_MODEL_NAME Lith.OvMod\n"
      "DEFINE: MOD LITH_ALGORITHM 12\nDEFINE: LITH_SURFACE SURFACE_GRID Ground.OvGrd\n"
      "DEFINE: LITH_SURFACE GRID_NAME Lith_Surface.OvGrd\nDEFINE: GENERAL 2D_OUTPUT Lith.Ov2D\n"
      "EXECUTE: lith_surface\n");
  ASSERT_EQ(exit_code, 0) << errors;
  auto g = grid("Lith_Surface.OvGrd");
  EXPECT_EQ(g->Node(1, 1), 1);
  EXPECT_EQ(g->Node(7, 5), 1);
  EXPECT_LT(g->Node(0, 0), -9.99999E26);
  EXPECT_EQ(g->Node(8, 0), 2);
  EXPECT_EQ(g->Node(8, 6), 2);
  EXPECT_TRUE(fs::exists(site / "Lith.Ov2D"));
}

// The stratigraphic model (Sand 100-90, Clay 90-75, Rock 75-60; levels
// centred on 45 .. 115 by 10) clipped at the surface: each level takes the
// surfaces from half a level below its centre to a whole level above, so a
// ground at 104, above the model's top, still meets Sand, one at 106 meets
// nothing; 83 meets the Clay of level 85 (which overwrites level 75), 63 the
// Rock of level 65.
TEST_P(SurfaceDiagramBatchTest, the_stratigraphy_at_the_surface_reaches_a_level_above_the_top) {
  write_surface({{{0, 0}, 104}, {{1, 0}, 106}, {{2, 0}, 83}, {{3, 0}, 63}});
  run(std::string(Logs_Project_Lines) +
      "DEFINE: STRATMOD INTERPOLATE_SURFACES Yes\nDEFINE: STRATMOD ALL_STRATA_TYPES No\n"
      "DEFINE: STRAT_SURFACE SURFACE_GRID Ground.OvGrd\nDEFINE: STRAT_SURFACE GRID_NAME Strat_Surface.OvGrd\n"
      "DEFINE: GENERAL 2D_OUTPUT Strat.Ov2D\nEXECUTE: strat_surface\n");
  ASSERT_EQ(exit_code, 0) << errors;
  auto g = grid("Strat_Surface.OvGrd");
  EXPECT_EQ(g->Node(0, 0), 1);
  EXPECT_TRUE(Is_No_Data(g->Node(1, 0)));
  EXPECT_EQ(g->Node(2, 0), 2);
  EXPECT_EQ(g->Node(3, 0), 3);
  EXPECT_EQ(g->Node(4, 3), 1) << "the ground at 100";
  EXPECT_TRUE(fs::exists(site / "Strat.Ov2D"));
}

// A surface grid that does not exist is named, and nothing is built.
TEST_P(SurfaceDiagramBatchTest, a_missing_surface_grid_stops_the_command) {
  run(std::string(Logs_Project_Lines) +
      "DEFINE: COLOR_SURFACE SURFACE_GRID None.OvGrd\nDEFINE: COLOR_SURFACE GRID_NAME Color.OvGrd\n"
      "EXECUTE: color_surface\n");
  EXPECT_NE(exit_code, 0);
  EXPECT_NE(errors.find("COLOR_SURFACE SURFACE_GRID"), std::string::npos) << errors;
  EXPECT_FALSE(fs::exists(site / "Color.OvGrd"));
}

INSTANTIATE_TEST_SUITE_P(SQLite, SurfaceDiagramBatchTest, ::testing::Values(TDbProvider::SQLite));

}  // namespace
}  // namespace ov_test
