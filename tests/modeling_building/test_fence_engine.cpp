#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "core/program_variables.h"
#include "database/data_track_type.h"
#include "database/dm.h"
#include "modeling/building/fence_engines/fence_engine.h"
#include "modeling_building/section_sample.h"
#include "scene3d_output/writer/s3d_object.h"

namespace ov_test {
namespace {

namespace fs = std::filesystem;

using FenceEngineTest = SectionSampleTest;

pugi::xml_node Fence_Group(pugi::xml_node parent, const std::string& name) {
  for (pugi::xml_node child : parent.children("GROUP"))
    if (name == child.attribute("Name").value()) return child;
  return {};
}

TEST_P(FenceEngineTest, BlockModelPanelsGetFreshGridNamesAndAPictureGroupEach) {
  SetVarInt("PDATA_SOLID", "TRACK", p.Temperature);
  SetVarString("PDATA_SOLID", "NEW_MODEL_NAME", (project / "PData.OvMod").string());
  SetVarBool("FENCE_OPTIONS", "PLOT_OUTLINE", true);
  // An older panel grid is left alone: the panels take the next free
  // numbers, every second one.
  write_file(project / "Fence_1.OvGrd", "older");
  dm->WriteFence({{50, 50, 350, 50}, {200, 200, 200, 200}, {350, 50, 350, 250}});
  TMake_Fence_Object engine(gridding, block_modeling);
  ASSERT_TRUE(engine.Process(pdata_fence_command));
  ASSERT_TRUE(engine.S3D);
  pugi::xml_document scene;
  ASSERT_TRUE(scene.load_string(engine.S3D->Document_Text().c_str()));
  const std::string title = dm->Track_Title(dttPData, p.Temperature);
  pugi::xml_node top = Fence_Group(scene.child("S3D").child("GROUP"), title + " Fence");
  ASSERT_TRUE(top);
  std::map<std::string, std::string> pictures;
  for (pugi::xml_node panel : top.children("GROUP")) {
    pictures[panel.attribute("Name").value()] = panel.child("VERTGRID").child_value("NAME");
    int outlines = 0;
    for (pugi::xml_node line : panel.children())
      if (std::string(line.child_value("NAME")) == "Outline") ++outlines;
    EXPECT_EQ(outlines, 1) << panel.attribute("Name").value();
  }
  // The panel of zero length holds nothing, though it used up its numbers.
  EXPECT_EQ(pictures, (std::map<std::string, std::string>{{"50.000::50.000::350.000::50.000", "Fence_2.OvGrd"},
                                                         {"350.000::50.000::350.000::250.000", "Fence_6.OvGrd"}}));
  EXPECT_EQ(read_file(project / "Fence_1.OvGrd"), "older");
}

TEST_P(FenceEngineTest, AnEmptyFenceTableGivesEmptyGroupsAndStillSucceeds) {
  dm->WriteFence({});
  for (const TOvCommandType command : {strat_fence_command, strat_xfence_command, aq_fence_command}) {
    TMake_Fence_Object engine(gridding, block_modeling);
    SetVarBool("STRATMOD", "INTERPOLATE_SURFACES", false);
    ASSERT_TRUE(engine.Process(command)) << static_cast<int>(command);
    pugi::xml_document scene;
    ASSERT_TRUE(scene.load_string(engine.S3D->Document_Text().c_str()));
    const char* name = command == aq_fence_command ? "Aquifers" : "Stratigraphy Fence";
    pugi::xml_node top = Fence_Group(scene.child("S3D").child("GROUP"), name);
    ASSERT_TRUE(top) << name;
    EXPECT_TRUE(scene.select_nodes("//TRI_LIST").empty()) << name;
  }
}

INSTANTIATE_TEST_SUITE_P(SQLite, FenceEngineTest, ::testing::Values(TDbProvider::SQLite));

}  // namespace
}  // namespace ov_test
