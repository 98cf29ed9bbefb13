#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "commands/command_run.h"
#include "commands/command_services.h"
#include "core/program_variables.h"
#include "database/data_track_type.h"
#include "database/dm.h"
#include "model_building/diagram_engine/unit_grid_files.h"
#include "model_building/fence_engines/commands/fence_commands.h"
#include "model_building/fence_engines/commands/fence_options_reader.h"
#include "model_building/fence_engines/fence_engine.h"
#include "model_building/fence_engines/fence_panels.h"
#include "modeling/grid/grd.h"
#include "database/outfo.h"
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

// The number of records in a dBase table (the shapefile's one row a
// polygon), from its header.
std::uint32_t Dbf_Records(const fs::path& dbf) {
  std::ifstream in(dbf, std::ios::binary);
  unsigned char header[8] = {};
  in.read(reinterpret_cast<char*>(header), sizeof header);
  if (!in) return 0;
  return header[4] | header[5] << 8 | header[6] << 16 | static_cast<std::uint32_t>(header[7]) << 24;
}

// In the window the shapefile fence asks, in the warning box, whether to go
// on without a unit whose grid is missing: Cancel ends the command with no
// file, OK leaves the unit out and fences the others.
TEST_P(FenceEngineTest, AShapefileFenceAsksTheWindowWhetherToGoOnWithoutAUnitWhoseGridIsMissing) {
  Register_Fence_Commands();
  dm->WriteFence({{50, 50, 350, 50}});
  TCommandContext context;
  context.Command = strat_efence_command;
  SetVarBool("STRATMOD", "INTERPOLATE_SURFACES", true);
  SetVarString("STRAT_EFENCE", "ESRI_FILE", (project / "Made.shp").string());
  ASSERT_TRUE(Run_Command_Case(context).Success);
  ASSERT_EQ(Dbf_Records(project / "Made.dbf"), 3u);

  ASSERT_TRUE(fs::remove(Unit_Grid_File_Name("Clay", "base")));
  // The name the missing grid would have.
  const std::string clay_base = unit_grid("Clay", "base");
  SetVarBool("STRATMOD", "INTERPOLATE_SURFACES", false);
  SetVarBool("SYS", "MISSING_GRID_WARNING", true);
  std::vector<std::string> asked;
  bool go_on = false;
  Command_Services().Ask_Window_Warning = [&](const std::string& warning) {
    asked.push_back(warning);
    return go_on;
  };
  SetVarString("STRAT_EFENCE", "ESRI_FILE", (project / "Cancelled.shp").string());
  EXPECT_FALSE(Run_Command_Case(context).Success);
  EXPECT_FALSE(fs::exists(project / "Cancelled.shp"));
  go_on = true;
  SetVarString("STRAT_EFENCE", "ESRI_FILE", (project / "Kept.shp").string());
  EXPECT_TRUE(Run_Command_Case(context).Success);
  Command_Services().Ask_Window_Warning = nullptr;
  EXPECT_EQ(Dbf_Records(project / "Kept.dbf"), 2u);
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[0], "The \"" + clay_base + "\" grid model does not exist in this project folder.\r\r"
                      "Select OK to continue (without this unit) or Cancel to terminate the process.");
  EXPECT_EQ(asked[1], asked[0]);
  // The question was the window's: no warning box of the engine's own.
  for (const auto& box : face.boxes)
    for (const std::string& line : box.lines) EXPECT_EQ(line.find("grid model does not exist"), std::string::npos);
  for (const TOvCommandType command : {strat_efence_command, strat_exfence_command}) Register_Command(command, nullptr);
}

TEST_P(FenceEngineTest, BlockModelPanelsGetFreshGridNamesAndAPictureGroupEach) {
  SetVarInt("PDATA_SOLID", "TRACK", p.Temperature);
  SetVarString("PDATA_SOLID", "NEW_MODEL_NAME", (project / "PData.OvMod").string());
  SetVarBool("FENCE_OPTIONS", "PLOT_OUTLINE", true);
  // An older panel grid is left alone: the panels take the next free
  // numbers, every second one.
  write_file(project / "Fence_1.OvGrd", "older");
  dm->WriteFence({{50, 50, 350, 50}, {200, 200, 200, 200}, {350, 50, 350, 250}});
  TMake_Fence_Object engine(gridding, block_modeling, Read_Diagram_Options(), Read_Fence_Options(pdata_fence_command));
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
  // The panel grids stay in the project folder after they are embedded.
  TGrd kept;
  std::string kept_name = (project / "Fence_6.OvGrd").string();
  ASSERT_TRUE(kept.Load(kept_name, ""));
  EXPECT_NEAR(kept.X_Max, 200, 1e-4);
  EXPECT_TRUE(std::filesystem::exists(project / "Fence_2.OvGrd"));
}

TEST_P(FenceEngineTest, AnEmptyFenceTableGivesEmptyGroupsAndStillSucceeds) {
  dm->WriteFence({});
  db.Execute("INSERT INTO [AquiferType] ([Name], [GValue]) VALUES ('Upper', 1)");
  TFence_Options every_aquifer;
  every_aquifer.all_aquifers = true;
  for (const TOvCommandType command : {strat_fence_command, strat_xfence_command, aq_fence_command}) {
    // The unit surfaces are not interpolated: there are none to fence.
    TMake_Fence_Object engine(gridding, block_modeling, Read_Diagram_Options(), every_aquifer);
    ASSERT_TRUE(engine.Process(command)) << static_cast<int>(command);
    pugi::xml_document scene;
    ASSERT_TRUE(scene.load_string(engine.S3D->Document_Text().c_str()));
    const char* name = command == aq_fence_command ? "Aquifers" : "Stratigraphy Fence";
    pugi::xml_node top = Fence_Group(scene.child("S3D").child("GROUP"), name);
    ASSERT_TRUE(top) << name;
    EXPECT_TRUE(scene.select_nodes("//TRI_LIST").empty()) << name;
  }
}

// A project without aquifer types has no aquifer to fence: the command
// fails saying so, and reading the types adds none to the project.
TEST_P(FenceEngineTest, AnAquiferFenceWithoutAquiferTypesFailsAndSaysWhy) {
  dm->WriteFence({{50, 50, 350, 50}});
  face.boxes.clear();
  TFence_Options every_aquifer;
  every_aquifer.all_aquifers = true;
  TMake_Fence_Object engine(gridding, block_modeling, Read_Diagram_Options(), every_aquifer);
  EXPECT_FALSE(engine.Process(aq_fence_command));
  ASSERT_FALSE(face.boxes.empty());
  EXPECT_EQ(face.boxes.back().lines.front(), "The project has no aquifer types: there is no aquifer to draw.");
  EXPECT_EQ(Scalar("SELECT Count(*) FROM [AquiferType]").AsInteger(), 0);
}

TEST_P(FenceEngineTest, AStratigraphicFenceWithoutAnyUnitGridsFailsAndSaysWhy) {
  dm->WriteFence({{50, 50, 350, 50}});
  face.boxes.clear();
  TFence_Options fence;
  fence.interpolate_surfaces = false;
  TMake_Fence_Object engine(gridding, block_modeling, Read_Diagram_Options(), fence);
  EXPECT_FALSE(engine.Process(strat_fence_command));
  ASSERT_FALSE(face.boxes.empty());
  EXPECT_EQ(face.boxes.back().lines.front(),
            "No stratigraphic unit could be drawn: none has both its top and base grid models in the project folder. "
            "Create the stratigraphic model first, or have the fence interpolate its surfaces.");
}

TEST_P(FenceEngineTest, TemplateLayoutsCoverTheProjectArea) {
  // The project area is X 0-400, Y 0-300.
  ASSERT_DOUBLE_EQ(Outfo->X_Max - Outfo->X_Min, 400);
  TPanel_Spacing spacing{true, 5, 0};
  struct {
    TFencePanel layout;
    std::vector<xy_line_type> panels;
  } const cases[] = {
      {fpNSBorders, {{0, 300, 400, 300}, {0, 0, 400, 0}}},
      {fpCross, {{0, 150, 400, 150}, {200, 0, 200, 300}}},
      {fpNS, {{0, 0, 0, 300}, {100, 0, 100, 300}, {200, 0, 200, 300}, {300, 0, 300, 300}, {400, 0, 400, 300}}},
      {fpEW, {{0, 0, 400, 0}, {0, 75, 400, 75}, {0, 150, 400, 150}, {0, 225, 400, 225}, {0, 300, 400, 300}}},
  };
  for (const auto& c : cases) {
    ov_panel_object panels;
    panels.add_panels(c.layout, false, spacing);
    ASSERT_EQ(panels.size(), c.panels.size()) << c.layout;
    for (std::size_t i = 0; i < panels.size(); ++i) {
      EXPECT_NEAR(panels[i].x1, c.panels[i].x1, 1e-9) << c.layout << " " << i;
      EXPECT_NEAR(panels[i].y1, c.panels[i].y1, 1e-9) << c.layout << " " << i;
      EXPECT_NEAR(panels[i].x2, c.panels[i].x2, 1e-9) << c.layout << " " << i;
      EXPECT_NEAR(panels[i].y2, c.panels[i].y2, 1e-9) << c.layout << " " << i;
    }
  }
  // Diagonal-parallel panels every 100 along the 500 long diagonal run at
  // right angles to it and stay within the area (give or take its 0.1 %
  // margin).
  ov_panel_object hatch;
  hatch.add_panels(fpNW_SE, false, {false, 5, 100});
  ASSERT_EQ(hatch.size(), 4u);
  for (const xy_line_type& p : hatch) {
    EXPECT_NEAR((p.x2 - p.x1) * 400 + (p.y2 - p.y1) * 300, 0, 1e-6);
    for (const double x : {p.x1, p.x2}) EXPECT_TRUE(x >= -0.4 - 1e-9 && x <= 400.4 + 1e-9) << x;
  }
  // Concentric rectangles: four sides each, the last one still reaching
  // into the area.
  ov_panel_object rings;
  rings.add_panels(fpConcentric, false, {true, 5, 100});
  EXPECT_EQ(rings.size() % 4, 0u);
  EXPECT_GE(rings.size(), 8u);
  // A spacing that is not positive adds nothing.
  ov_panel_object none;
  none.add_panels(fpNS, false, {false, 5, 0});
  EXPECT_TRUE(none.empty());
}

TEST_P(FenceEngineTest, SavingPanelsCutsThemToTheAreaAndRefusesAnEmptyList) {
  dm->WriteFence({{1, 2, 3, 4}});
  ov_panel_object empty;
  bool truncated = false;
  face.boxes.clear();
  EXPECT_FALSE(Save_Fence_Panels(empty, true, truncated));
  EXPECT_EQ(dm->ReadFence().size(), 1u) << "the table keeps its panels";
  // An empty selection is a warning, with no Halt button.
  ASSERT_EQ(face.boxes.size(), 1u);
  EXPECT_EQ(face.boxes[0].lines.front(), "No panels selected.");
  EXPECT_EQ(face.boxes[0].type, mtWarning);
  EXPECT_FALSE(face.boxes[0].halt_button);

  ov_panel_object panels;
  panels.add_panel(50, 50, 50, 50, false);  // no length: not added
  panels.add_panel(-100, 150, 200, 150, false);
  panels.add_panel(50, 50, 350, 250, true);  // snapped onto S-1 and S-4
  ASSERT_EQ(panels.size(), 2u);
  face.boxes.clear();
  ASSERT_TRUE(Save_Fence_Panels(panels, true, truncated));
  EXPECT_TRUE(truncated);
  bool warned = false;
  for (const TZardozBox& box : face.boxes)
    for (const std::string& line : box.lines)
      if (line.find("Panels truncated accordingly.") != std::string::npos) {
        warned = true;
        // A routine note: the information box, with no Halt button.
        EXPECT_EQ(box.type, mtInformation);
        EXPECT_EQ(box.caption, "Information:");
        EXPECT_FALSE(box.halt_button);
      }
  EXPECT_TRUE(warned);
  const std::vector<xy_line_type> stored = dm->ReadFence();
  ASSERT_EQ(stored.size(), 2u);
  EXPECT_DOUBLE_EQ(stored[0].x1, 0);
  EXPECT_DOUBLE_EQ(stored[0].x2, 200);
  EXPECT_DOUBLE_EQ(stored[1].x1, 50);
  EXPECT_DOUBLE_EQ(stored[1].y2, 250);
}

INSTANTIATE_TEST_SUITE_P(SQLite, FenceEngineTest, ::testing::Values(TDbProvider::SQLite));

}  // namespace
}  // namespace ov_test
