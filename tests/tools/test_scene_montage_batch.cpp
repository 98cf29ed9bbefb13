// Listed scenes combined into one, and listed block models made into a
// morph, by the built program from scripts; the scenes read back.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "modeling/block/solid.h"
#include "scene3d_output/writer/s3d_object.h"
#include "scene_tool_fixture.h"
#include "tools/scenes/scene_montage.h"

namespace {

namespace fs = std::filesystem;
using namespace tool_test;

// The interval is a hundredth of the range: 10 / 100 = 0.1 and 20 / 100 = 0.2. The iso level is 1
// for 0 to 10, but for -10 to 10 it is the minimum itself, not a tenth of the way up, which would
// be -8.
TEST(MorphScheme, the_iso_level_and_interval_follow_the_value_range) {
  EXPECT_DOUBLE_EQ(Morph_Iso_Level(0, 10), 1);
  EXPECT_DOUBLE_EQ(Morph_Contour_Interval(0, 10), 0.1);
  EXPECT_DOUBLE_EQ(Morph_Iso_Level(-10, 10), -10);
  EXPECT_DOUBLE_EQ(Morph_Contour_Interval(-10, 10), 0.2);
}

class SceneMontageBatchTest : public ToolBatchTest {
 protected:
  // Builds a cubic lattice from the origin with nodes every 10 units, so 3 nodes reach 20 and 2
  // nodes reach 10. The node counts are set before Initialize, which is given only the fill value,
  // and the nodes are saved after it.
  static TSolid model(std::int32_t nodes, const std::function<float(int, int, int)>& value) {
    TSolid solid;
    solid.X_Nodes = solid.Y_Nodes = solid.Z_Nodes = nodes;
    solid.x_min = solid.y_min = solid.z_min = 0;
    solid.x_max = solid.y_max = solid.z_max = 10.0 * (nodes - 1);
    solid.x_spacing = solid.y_spacing = solid.z_spacing = 10;
    solid.Initialize(0);
    for (int x = 0; x < nodes; ++x)
      for (int y = 0; y < nodes; ++y)
        for (int z = 0; z < nodes; ++z) solid.Save_Node(x, y, z, value(x, y, z));
    return solid;
  }
  // The group name is what the montage test searches for, so each scene needs its own.
  void scene_with_line(const std::string& file, const std::string& group_name) {
    s3d_object scene("", true);
    const pugi::xml_node group = scene.group(scene.DataNode, group_name);
    scene.line(group, group_name + " line", 255, 1, 0, {0, 0, 0}, {10, 10, 10});
    scene.Save_To_File((site / file).string());
  }
  // The run log of the account the scripts run on.
  std::string run_log() const {
    // A log that does not exist reads as empty text, so a search in it fails as an ordinary
    // expectation.
    const fs::path log = environment.home() / ".local/share/Vantorel/Orvane16/Orvane_Log.txt";
    return fs::exists(log) ? ov_test::read_file(log) : std::string();
  }
};

TEST_F(SceneMontageBatchTest, the_montage_holds_every_listed_scene_and_names_the_one_it_cannot_read) {
  scene_with_line("North.Du3Z", "North");
  scene_with_line("South.Du3Z", "South");
  ov_test::write_file(site / "Broken.Du3Z", "not a scene");
  // The unreadable and the missing scene come before South, so finding South in the result shows
  // that the montage carried on after both.
  write_list(site / "Scenes.ovDat", {{"North.Du3Z"}, {"Broken.Du3Z"}, {"Missing.Du3Z"}, {"South.Du3Z"}});
  const ov_test::batch_run result =
      run("0 10 10 0 10 10 0 10 10", "DATASHEET: Scenes.ovDat\r\nDEFINE: MONTAGE_3D FILE_COLUMN 2\r\n"
                                     "DEFINE: CAGE PLOT_CAGE No\r\nDEFINE: GENERAL 3D_OUTPUT Montage.Du3Z\r\n"
                                     "EXECUTE: montage_3d\r\n");
  pugi::xml_document scene;
  Load_Scene_File((site / "Montage.Du3Z").string(), scene);
  EXPECT_EQ(Select(scene, "//GROUP[@Name='North']").size(), 1u) << result.errors;
  EXPECT_EQ(Select(scene, "//GROUP[@Name='South']").size(), 1u);
  EXPECT_NE(run_log().find("Failed to append file."), std::string::npos) << run_log();
}

TEST_F(SceneMontageBatchTest, the_morph_steps_through_the_models_of_one_lattice) {
  // A alone spans the expected range: 5 x gives 0, 5 and 10 over its three nodes. B is 2
  // throughout and C runs from 0 to 2, so neither widens it.
  ASSERT_TRUE(model(3, [](int x, int, int) { return static_cast<float>(5 * x); }).save_model((site / "A.OvMod").string()));
  ASSERT_TRUE(model(3, [](int, int, int) { return 2.0f; }).save_model((site / "B.OvMod").string()));
  // Two nodes each way instead of three make this the odd lattice. Its value of 50 would raise the
  // maximum checked below if the model were counted in the range.
  ASSERT_TRUE(model(2, [](int, int, int) { return 50.0f; }).save_model((site / "Other.OvMod").string()));
  ASSERT_TRUE(model(3, [](int, int, int z) { return static_cast<float>(z); }).save_model((site / "C.OvMod").string()));
  write_list(site / "Models.ovDat", {{"A.OvMod"}, {"B.OvMod"}, {"Other.OvMod"}, {"C.OvMod"}});
  const ov_test::batch_run result = run(
      "0 20 10 0 20 10 0 20 10", "DATASHEET: Models.ovDat\r\nDEFINE: MORPH_SOLIDS FILE_COLUMN 2\r\n"
                                 "DEFINE: MORPH_SOLIDS GROUP_NAME Grades\r\nDEFINE: MORPH_SOLIDS INCREMENTS 4\r\n"
                                 "DEFINE: CAGE PLOT_CAGE No\r\nDEFINE: GENERAL 3D_OUTPUT Morph.Du3Z\r\n"
                                 "EXECUTE: morph_solids\r\n");
  pugi::xml_document scene;
  Load_Scene_File((site / "Morph.Du3Z").string(), scene);
  const std::vector<pugi::xml_node> morph = Select(scene, "//MORPH_MODEL[NAME='Grades']");
  // The checks below read morph[0], so the test must stop if the group was not written.
  ASSERT_EQ(morph.size(), 1u) << result.errors;
  std::vector<std::string> steps;
  std::vector<int> counts;
  for (const pugi::xml_node step : morph[0].children("MODEL_STEP")) {
    // Only the file name is compared, so a stored folder path does not matter.
    steps.push_back(fs::path(step.attribute("MNAME").value()).filename().string());
    counts.push_back(step.attribute("STEPS").as_int());
  }
  // The model of another lattice is left out; the last step has no steps.
  EXPECT_EQ(steps, (std::vector<std::string>{"A.OvMod", "B.OvMod", "C.OvMod"}));
  // A step's count is the number of increments towards the next model: 4 from A to B and 4 from B
  // to C, which follow each other once Other is dropped.
  EXPECT_EQ(counts, (std::vector<int>{4, 4, 0}));
  EXPECT_NE(run_log().find("Other.OvMod has another lattice"), std::string::npos) << run_log();
  // The values run from 0 to 10 over the three models.
  const pugi::xml_node range = morph[0].child("COLOR_SCHEME").child("MIN_MAX_INTERVAL");
  EXPECT_DOUBLE_EQ(range.child("MINIMUM_VALUE").text().as_double(), 0);
  EXPECT_DOUBLE_EQ(range.child("MAXIMUM_VALUE").text().as_double(), 10);
  // This equals the interval that Morph_Contour_Interval gives for 0 to 10; a maximum of 50 would
  // have given 0.5.
  EXPECT_DOUBLE_EQ(morph[0].child("CAP_SCHEME").text().as_double(), 0.1);
}

}  // namespace
