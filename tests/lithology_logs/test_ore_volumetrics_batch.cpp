// Ore reserves of a small grade model measured by the built program from a
// script: the grade window, the mining rules against the ground surface,
// the ore thickness grid (and its mass), the distance classes of the ore
// and the report, each checked against figures worked out by hand.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "lithology_logs/batch_project.h"
#include "modeling/block/solid.h"
#include "modeling/grid/grd.h"

namespace ov_test {
namespace {

// Two columns of four voxels 300 x 10 x 10 (30000 cubic metres each),
// centred on S-1 (50, 50) and S-2 (350, 50), levels centred on 65 .. 95.
// Grades bottom first: S-1 2.0, 0.1, 1.5, 0.2; S-2 null, 0, 0, 3.0. A
// grade sample lies 5 m below each collar (elevation 95) in both holes.
class OreVolumetricsBatchTest : public LogsBatchTest {
 protected:
  int grade = 0;
  void add_rows() override {
    grade = add_type("IntervalType", "Grade");
    add_interval(grade, s.S1, 0, 10, 0.2);
    add_interval(grade, s.S2, 0, 10, 3.0);
  }

  void SetUp() override {
    LogsBatchTest::SetUp();
    if (IsSkipped()) return;
    TSolid solid;
    solid.X_Nodes = 2;
    solid.Y_Nodes = 1;
    solid.Z_Nodes = 4;
    solid.x_min = 50;
    solid.x_spacing = 300;
    solid.y_min = 50;
    solid.y_spacing = solid.z_spacing = 10;
    solid.z_min = 65;
    solid.Initialize(0);
    const float grades[2][4] = {{2.0f, 0.1f, 1.5f, 0.2f}, {-1E27f, 0, 0, 3.0f}};
    for (std::int32_t x = 0; x < 2; ++x)
      for (std::int32_t z = 0; z < 4; ++z) solid.Save_Node(x, 0, z, grades[x][z]);
    ASSERT_TRUE(solid.save_model((site / "Grade.OvMod").string()));
    TGrd ground;
    ground.AllocateNewGrid(blok_type{50, 350, 300, 2, 50, 50, 10, 1});
    ground.Save_Node(0, 0, 100);
    ground.Save_Node(1, 0, 100);
    ASSERT_TRUE(ground.Save((site / "Ground.OvGrd").string()));
  }

  std::string script(const std::string& lines) const {
    return std::string(Logs_Project_Lines) + "DEFINE: IDATA_VOLUME SOLID_MODEL Grade.OvMod\n" +
           "DEFINE: IDATA_VOLUME TRACK " + std::to_string(grade) + "\n" +
           "DEFINE: RESERVES SURFACE_GRID Ground.OvGrd\nDEFINE: RESERVES BOOLEAN_MODEL Ore.OvMod\n"
           "DEFINE: RESERVES GRID_NAME Ore.OvGrd\nDEFINE: RESERVES MIN_GRADE 1\nDEFINE: RESERVES MAX_GRADE 10\n"
           "DEFINE: RESERVES CREATE_REPORT Yes\nDEFINE: RESERVES DECIMALS 1\n"
           "DEFINE: RESERVES LENGTH_UNITS Meters\nDEFINE: RESERVES MASS_UNITS Tonnes\n"
           "DEFINE: GRIDMAP 2D No\nDEFINE: GRIDMAP REPORT No\nDEFINE: MODEL_DISPLAY INCLUDE_DIAGRAM No\n"
           "DEFINE: GENERAL REPORT_OUTPUT Ore.txt\n" +
           lines + "EXECUTE: idata_volume\n";
  }

  std::vector<std::string> report() const {
    std::ifstream in(site / "Ore.txt");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lines.push_back(line);
    }
    return lines;
  }

  // The report line that begins with the text; empty when there is none.
  std::string line_of(const std::string& start) const {
    for (const std::string& line : report())
      if (line.rfind(start, 0) == 0) return line;
    return {};
  }

  static bool ends_with(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
  }
};

// Ore 1.5 and 2.0 in S-1 and 3.0 in S-2. In S-1 the 0.1 between the two ore
// zones is 10 thick, under the 15 allowed, and becomes ore; the 0.2 between
// the upper one and the ground is as thin but is overburden, not
// interburden, and stays waste; below the ore of S-2 nothing changes. The
// ore voxels left in S-1 lie 10, 20 and 30 from the nearest sample, that of
// S-2 0.
// Report numbers are grouped as the display shows them.
TEST_P(OreVolumetricsBatchTest, GradeWindowInterburdenAndDistanceClasses) {
  run(
      script("DEFINE: RESERVES INTERBURDEN_FILTER Yes\nDEFINE: RESERVES MAX_INTERBED_THICKNESS 15\n"
             "DEFINE: RESERVES DISTANCE_QUALIFICATIONS Yes\nDEFINE: RESERVES PROVEN_DISTANCE 15\n"
             "DEFINE: RESERVES PROBABLE_DISTANCE 25\nDEFINE: RESERVES INFERRED_DISTANCE 28\n"
             "DEFINE: RESERVES DENSITY_CONVERSION Yes\nDEFINE: RESERVES DENSITY_FACTOR 2.5\n"));
  ASSERT_EQ(exit_code, 0) << errors;
  TSolid ore;
  std::string name = (site / "Ore.OvMod").string();
  ASSERT_TRUE(ore.Load_Model(name, true));
  const float expected[2][4] = {{1, 1, 1, 0}, {0, 0, 0, 1}};
  for (std::int32_t x = 0; x < 2; ++x)
    for (std::int32_t z = 0; z < 4; ++z) EXPECT_EQ(ore.node(x, 0, z), expected[x][z]) << x << " " << z;
  // Mass per cell: ore thickness x 300 x 10 x 2.5.
  std::unique_ptr<TGrd> g = grid("Ore.OvGrd");
  EXPECT_NEAR(g->Node(0, 0), 30 * 3000 * 2.5, 1e-6);
  EXPECT_NEAR(g->Node(1, 0), 10 * 3000 * 2.5, 1e-6);

  const std::string window = line_of("Ore (1) vs Non-Ore (0) Statistics (1.0 to 10.0) ");
  EXPECT_TRUE(ends_with(window, " 225,000.0 Tonnes (90,000.0 Cubic Meters)")) << window;
  EXPECT_EQ(window.find(" 225,000.0"), 61u) << window;
  const std::string interburden = line_of("After Converting Thin (< 15.0) Interburden Units To Ore ");
  EXPECT_TRUE(ends_with(interburden, " 300,000.0 Tonnes (120,000.0 Cubic Meters)")) << interburden;
  EXPECT_EQ(line_of("   Proven Reserves"), "   Proven Reserves ..... 150,000.0 Tonnes (60,000.0 Cubic Meters)");
  EXPECT_EQ(line_of("   Probable Reserves"), "   Probable Reserves ... 75,000.0 Tonnes (30,000.0 Cubic Meters)");
  EXPECT_EQ(line_of("   Inferred Reserves"), "   Inferred Reserves ... 0.0 Tonnes (0.0 Cubic Meters)");
  EXPECT_EQ(line_of("   Unclassified"), "   Unclassified ........ 75,000.0 Tonnes (30,000.0 Cubic Meters)");
  EXPECT_EQ(line_of("   Inferred Reserve Cutoff Distance"), "   Inferred Reserve Cutoff Distance ... 28.0 Meters");
  // Not verbose: no model dimensions.
  EXPECT_EQ(line_of("Model Dimensions"), "");
}

// Ore zones of 10 are thinner than the 15 required: no ore is left, which
// the verbose statistics say with "n/a"; the model's dimensions head the
// report.
TEST_P(OreVolumetricsBatchTest, ThinOreZonesBecomeWasteInAVerboseReport) {
  run(
      script("DEFINE: RESERVES ZONE_THICKNESS_FILTER Yes\nDEFINE: RESERVES WASTE_CUTOFF 15\n"
             "DEFINE: RESERVES VERBOSE_REPORT Yes\n"));
  ASSERT_EQ(exit_code, 0) << errors;
  const std::vector<std::string> lines = report();
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[0], "Model Dimensions");
  EXPECT_EQ(lines[1], "----------------");
  // Labels dotted out to column 58; counts print as reals.
  EXPECT_EQ(line_of("   Voxel Volume"), "   Voxel Volume " + std::string(42, '.') + " 30,000.0 Cubic Meters");
  EXPECT_EQ(line_of("   X-Nodes (east/west points)"), "   X-Nodes (east/west points) " + std::string(28, '.') + " 2.0");
  EXPECT_EQ(line_of("   Model Volume"), "   Model Volume " + std::string(42, '.') + " 240,000.0 Cubic Meters");
  EXPECT_EQ(line_of("Original Model Statistics:"), "Original Model Statistics:");
  EXPECT_EQ(line_of("After Removing Thin (<= 15.0) Ore Zones To Waste:"),
            "After Removing Thin (<= 15.0) Ore Zones To Waste: 0.0 Cubic Meters");
  // The last statistics section is the one after the rule.
  std::string last_minimum;
  for (const std::string& line : lines)
    if (line.rfind("   Minimum node value > 0", 0) == 0) last_minimum = line;
  EXPECT_EQ(last_minimum, "   Minimum node value > 0 ... n/a");
  std::unique_ptr<TGrd> g = grid("Ore.OvGrd");
  EXPECT_EQ(g->Node(0, 0), 0);
  EXPECT_EQ(g->Node(1, 0), 0);
}

// Without the ore model's name nothing is measured or written.
TEST_P(OreVolumetricsBatchTest, AMissingOreModelNameStopsTheRun) {
  run(script("DEFINE: RESERVES BOOLEAN_MODEL \n"));
  EXPECT_NE(errors.find("Ore Model Name Missing"), std::string::npos) << errors;
  EXPECT_FALSE(std::filesystem::exists(site / "Ore.OvGrd"));
  EXPECT_FALSE(std::filesystem::exists(site / "Ore.txt"));
}

// A clip polygon the project lacks: only the window could answer Continue,
// so a script stops there with the error and the run fails.
TEST_P(OreVolumetricsBatchTest, AScriptStopsAtAMissingClipPolygon) {
  run(script("DEFINE: RESERVES POLYGON_CLIPPING Yes\nDEFINE: TABLES POLYGON_TABLE Lease\n"));
  EXPECT_NE(exit_code, 0);
  EXPECT_NE(errors.find("Unable to locate Lease polygon table."), std::string::npos) << errors;
}

INSTANTIATE_TEST_SUITE_P(SQLite, OreVolumetricsBatchTest, ::testing::Values(TDbProvider::SQLite));

}  // namespace
}  // namespace ov_test
