#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "block_files_fixture.h"
#include "commands/command_outputs.h"
#include "commands/command_run.h"
#include "modeling/block/open_pit.h"
#include "modeling_tools/commands/solid_commands.h"

namespace {

using ov_test::BlockFilesTest;

// 13 x 13 columns and 4 levels, spacing 10 (levels at 0, 10, 20, 30), the
// ground flat at 35; ore (value 5) in the 3 x 3 columns 5..7 on levels 0
// and 1, rock (value 1) elsewhere. With walls at -40 degrees the cones of
// the nine level-0 ore voxels reach 1 column out on level 1 (straight
// neighbours only), about 2.4 columns on level 2 and 3.6 on level 3.
class OpenPitTest : public BlockFilesTest {
 protected:
  static constexpr int N = 13, Levels = 4;
  TSolid pit_model() {
    std::vector<float> values(N * N * Levels, 1);
    TSolid solid = model_of(values, N, N, 10, 10);
    for (int x = 5; x <= 7; ++x)
      for (int y = 5; y <= 7; ++y)
        for (int z = 0; z <= 1; ++z) solid.model[x][y][z] = 5;
    return solid;
  }
  void SetUp() override {
    BlockFilesTest::SetUp();
    TSolid solid = pit_model();
    ASSERT_TRUE(solid.save_model(path("grade.OvMod")));
    flat_grid("ground.OvGrd", solid, 35);
    options.min_grade = 5;
    options.max_grade = 10;
    options.max_slope = -40;
  }
  bool excavate() {
    return Excavate_Open_Pit(path("ground.OvGrd"), path("grade.OvMod"), path("pit.OvGrd"), path("pit.OvMod"), options,
                             results);
  }
  double node(int x, int y) { return grid_values(path("pit.OvGrd"))[x * N + y]; }

  TOpen_Pit_Options options;
  TOpen_Pit_Results results;
};

TEST_F(OpenPitTest, the_cones_of_the_ore_turn_the_rock_above_into_waste) {
  ASSERT_TRUE(excavate());
  // Waste: 12 straight neighbours on level 1, 45 columns on level 2 and 69
  // on level 3 (the ore columns' rock included).
  EXPECT_DOUBLE_EQ(results.ore_volume, 18 * 1000);
  EXPECT_DOUBLE_EQ(results.waste_volume, (12 + 45 + 69) * 1000);
  EXPECT_DOUBLE_EQ(results.pit_volume, (18 + 126) * 1000);
  EXPECT_DOUBLE_EQ(results.stripping_ratio, 7);
  EXPECT_DOUBLE_EQ(results.max_depth, 40);
  EXPECT_DOUBLE_EQ(results.air_volume, 0);
  // The excavated surface: the bottom of the deepest mined voxel per column.
  EXPECT_DOUBLE_EQ(node(6, 6), -5);
  EXPECT_DOUBLE_EQ(node(4, 6), 5);
  EXPECT_DOUBLE_EQ(node(3, 6), 15);
  EXPECT_DOUBLE_EQ(node(3, 3), 25);  // two columns out diagonally: level 3 only
  EXPECT_DOUBLE_EQ(node(2, 6), 25);
  EXPECT_DOUBLE_EQ(node(1, 6), 35);  // untouched ground
  EXPECT_EQ(values_of(path("pit.OvMod")), values_of(path("grade.OvMod")));
}

TEST_F(OpenPitTest, benches_step_the_surface_down_from_its_highest_node) {
  options.add_benches = true;
  options.bench_height = 20;
  ASSERT_TRUE(excavate());
  EXPECT_DOUBLE_EQ(node(6, 6), -5);
  EXPECT_DOUBLE_EQ(node(4, 6), -5);
  EXPECT_DOUBLE_EQ(node(3, 6), 15);
  EXPECT_DOUBLE_EQ(node(2, 6), 15);
  EXPECT_DOUBLE_EQ(node(1, 6), 35);
}

TEST_F(OpenPitTest, settings_that_leave_no_ore_abort_without_writing) {
  struct Case {
    const char* what;
    double slope, min_grade;
    const char* message;
  } cases[] = {
      {"positive slope", 10, 5, "Maximum slope must be negative."},
      {"flat walls reach the grid edge", 0, 5, "All ore has been removed by filter settings.  Aborting process."},
      {"no ore in the grade window", -40, 50, "All ore has been removed by filter settings.  Aborting process."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    options.max_slope = c.slope;
    options.min_grade = c.min_grade;
    face.boxes.clear();
    EXPECT_FALSE(excavate());
    EXPECT_TRUE(error_shown(c.message));
    EXPECT_FALSE(std::filesystem::exists(path("pit.OvGrd")));
  }
  // An ore body one level thick has no valid ore box.
  TSolid thin = pit_model();
  for (int x = 5; x <= 7; ++x)
    for (int y = 5; y <= 7; ++y) thin.model[x][y][1] = 1;
  ASSERT_TRUE(thin.save_model(path("grade.OvMod")));
  options = TOpen_Pit_Options{};
  options.min_grade = 5, options.max_grade = 10, options.max_slope = -40;
  EXPECT_FALSE(excavate());
}

TEST_F(OpenPitTest, optimisation_counts_buffer_and_waste_in_the_ore_box_and_removes_ore_from_the_top) {
  // The buffer ring around the ore on levels 0 and 1: on level 0 the ring
  // lies 40 from the grid edge, within reach of the walls, and is left to the
  // perimeter; level 1 keeps its 16 buffer voxels against 18 of ore.
  options.add_buffer = true;
  options.optimize = true;
  options.max_stripping_ratio = 1;
  ASSERT_TRUE(excavate());
  const std::vector<std::string> shown = lines_shown();
  EXPECT_NE(
      std::find(shown.begin(), shown.end(), "Optimization Pass #1, Stripping Ratio = 0.889, @ Min.Elevation = 0.0"),
      shown.end());
  EXPECT_NE(std::find(shown.begin(), shown.end(), "Best ratio so far = 0.89, @ Min. Elevation= 0.0"), shown.end());
  EXPECT_DOUBLE_EQ(results.ore_volume, 18 * 1000);
  EXPECT_DOUBLE_EQ(results.perimeter_volume, 16 * 1000);

  // Too high a ratio: the top ore level goes, and one level of ore is no body.
  options.max_stripping_ratio = 0.5;
  face.boxes.clear();
  EXPECT_FALSE(excavate());
  EXPECT_TRUE(error_shown("All ore has been removed by filter settings.  Aborting process."));
}

TEST_F(OpenPitTest, the_property_polygon_keeps_the_pit_inside_it) {
  options.perimeter_filter = true;
  options.polygon_file = "Lease";
  fake_project.polygon_rows = std::vector<xy_type>{{-10, -10}, {130, -10}, {130, 130}, {-10, 130}};
  ASSERT_TRUE(excavate());
  EXPECT_DOUBLE_EQ(results.waste_volume, 126 * 1000);
  EXPECT_DOUBLE_EQ(results.perimeter_volume, 0);
  // A boundary through the ore: every ore voxel's cone reaches beyond it.
  fake_project.polygon_rows = std::vector<xy_type>{{-10, -10}, {65, -10}, {65, 130}, {-10, 130}};
  std::filesystem::remove(path("pit.OvGrd"));
  EXPECT_FALSE(excavate());
  EXPECT_TRUE(error_shown("All ore has been removed by filter settings.  Aborting process."));
  EXPECT_FALSE(std::filesystem::exists(path("pit.OvGrd")));
}

TEST_F(OpenPitTest, the_extraction_command_reads_its_options_and_writes_the_report) {
  SetVarString("EXTRACT", "INPUT_GRID", path("ground.OvGrd"));
  SetVarString("EXTRACT", "INPUT_MODEL", path("grade.OvMod"));
  SetVarString("EXTRACT", "OUTPUT_GRID", path("pit.OvGrd"));
  SetVarString("EXTRACT", "OUTPUT_MODEL", path("pit.OvMod"));
  SetVarFloat("EXTRACT", "THRESHOLD_MIN", 5);
  SetVarFloat("EXTRACT", "THRESHOLD_MAX", 10);
  SetVarFloat("EXTRACT", "MAX_SLOPE", -40);
  SetVarFloat("EXTRACT", "DENSITY", 2.5);
  SetVarString("EXTRACT", "LENGTH_UNITS", "Meters");
  SetVarString("EXTRACT", "MASS_UNITS", "Tonnes");
  SetVarString("EXTRACT", "TARGET_NAME", "Ore");
  SetVarString("EXTRACT", "PIT_NAME", "Pit");
  SetVarBool("EXTRACT", "ADD_BENCHES", false);
  SetVarBool("EXTRACT", "MAX_DEPTH_FILTER", false);
  SetVarBool("EXTRACT", "PERIMETER_FILTER", false);
  SetVarBool("EXTRACT", "OPTIMIZE", false);
  SetVarBool("EXTRACT", "ADD_BUFFER", false);
  Register_Solid_Commands();
  Report_File_2 = path("report.txt");
  TCommandContext context;
  context.Command = extract_command;
  SetVarBool("MODEL_DISPLAY", "INCLUDE_DIAGRAM", true);
  TCommandResult result = Run_Command_Case(context);
  ASSERT_TRUE(result.Success);
  EXPECT_TRUE(std::filesystem::exists(path("pit.OvGrd")));
  // The excavated surface, the 3D diagram of the pit and the report, in that order.
  ASSERT_EQ(result.Outputs.size(), 3u);
  EXPECT_EQ(result.Outputs[0].Caption, "Excavated Surface");
  EXPECT_EQ(result.Outputs[1].Kind, TCommandOutput::TKind::Scene_3D);
  EXPECT_EQ(result.Outputs[1].Caption, "Extraction Diagram");
  ASSERT_TRUE(result.Outputs[1].Scene);
  result.Outputs[1].Scene->Save_To_File(path("pit.Du3Z"));
  const std::string scene = ov_test::read_file(path("pit.Du3Z"));
  EXPECT_NE(scene.find("<NAME>Solid</NAME>"), std::string::npos);
  const std::size_t surface = scene.find("<GROUP Name=\"Excavation\"");
  ASSERT_NE(surface, std::string::npos) << scene;
  EXPECT_NE(scene.find("<ELEVGRID", surface), std::string::npos);
  EXPECT_NE(scene.find("<GRID_NAME>pit</GRID_NAME>", surface), std::string::npos);
  EXPECT_NE(scene.find("Embedded=\"y\"", surface), std::string::npos);
  EXPECT_EQ(result.Outputs[2].Caption, "Extraction Report");
  const std::string report = ov_test::read_file(path("report.txt"));
  for (const char* line :
       {"\n Solid Extraction Statistics\n", "      Volume ... 18,000 Cubic Meters\n",
        "      Mass ..... 45,000.0 Tonnes\n", "   Stripping Ratio: 7.0:1\n", "   Maximum Pit Depth: 40.0 Meters\n",
        "      - Maximum Slope = -40.0 degrees.\n", "      - No maximum pit depth specified.\n"})
    EXPECT_NE(report.find(line), std::string::npos) << line;
}

}  // namespace
