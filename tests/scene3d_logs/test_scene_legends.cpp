// What the scene writer adds for layer kinds: pattern legends placed by
// their option sections as their commands read them, and the volume and mass notes of each lithology in
// a lithology block model; and the entry point through which diagrams add
// 3D logs of their own borehole lists.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "coords/units.h"
#include "core/program_variables.h"
#include "database/project_db_fixture.h"
#include "graphics_tables/graphics_fixture.h"
#include "database/client_dataset.h"
#include "modeling/block/solid.h"
#include "scene3d_output/commands/scene_legend_options_reader.h"
#include "strip_logs/logs3d/borehole_object_3d.h"
#include "scene3d_output/writer/s3d_object.h"

namespace {

class PatternLegends : public ov_test::GraphicsTest {
 protected:
  std::vector<pugi::xml_node> legends(s3d_object& writer) {
    std::vector<pugi::xml_node> out;
    for (pugi::xml_node l : writer.LgndNode.children("PATLEGEND")) out.push_back(l);
    return out;
  }
};

TEST_F(PatternLegends, EachKindWritesItsElementPlacedByItsSectionOrByTheCaller) {
  const char* s = "3D_WELL_CONST_LEGEND";
  SetVarInt(s, "INCLUDE", 0);
  SetVarString(s, "FONT", "Arial/12/Red/90");
  SetVarFloat(s, "SCALER", 1.5);
  SetVarInt(s, "POSITION", 0);
  SetVarFloat(s, "X_OFFSET", 3);
  SetVarFloat(s, "Y_OFFSET", 4);
  s3d_object writer("", false);

  // Switched off: the automatic form writes nothing, the plain form does;
  // images have no pattern legend at all.
  const s3d_pattern_legends off = Read_Pattern_Legends();
  writer.add_legend_auto(lttWellConst, off);
  writer.add_legend_auto(lttBitmap, off);
  writer.add_legend(lttBitmap, off);
  ASSERT_TRUE(legends(writer).empty());
  writer.add_legend(lttWellConst, off);
  writer.add_legend(lttWellConst, s3d_legend_place{2, 7, 8}, off);
  const std::vector<pugi::xml_node> written = legends(writer);
  ASSERT_EQ(written.size(), 2u);
  pugi::xml_node stored = written[0], placed = written[1];
  EXPECT_STREQ(stored.attribute("Enabled").value(), "y");
  EXPECT_STREQ(stored.attribute("Type").value(), "Well-Construction");
  EXPECT_STREQ(stored.child_value("NAME"), "Well Construction");
  EXPECT_STREQ(stored.child("FONT").child_value("NAME"), "Arial");
  EXPECT_STREQ(stored.child("FONT").child_value("SIZE"), "12");
  EXPECT_STREQ(stored.child("LOCATION").attribute("LocType").value(), "");
  EXPECT_DOUBLE_EQ(std::stod(stored.child_value("VERTICAL_OFFSET")), 4);
  EXPECT_DOUBLE_EQ(std::stod(stored.child_value("HORIZONTAL_OFFSET")), 3);
  EXPECT_DOUBLE_EQ(std::stod(stored.child_value("SCALER")), 1.5);
  EXPECT_STREQ(stored.child_value("FRAME"), "n");
  EXPECT_STREQ(placed.child("LOCATION").attribute("LocType").value(), "Right");
  EXPECT_DOUBLE_EQ(std::stod(placed.child_value("HORIZONTAL_OFFSET")), 7);
  EXPECT_DOUBLE_EQ(std::stod(placed.child_value("VERTICAL_OFFSET")), 8);

  // Switched on, the automatic form writes it too.
  SetVarInt(s, "INCLUDE", 1);
  writer.add_legend_auto(lttWellConst, Read_Pattern_Legends());
  EXPECT_EQ(legends(writer).size(), 3u);
}

TEST_F(PatternLegends, ColourLegendsOfLayerKindsBecomePatternLegends) {
  s3d_object writer("", false);
  // An option legend whose legend type is stratigraphy (6) is placed by the
  // option section it was asked for.
  SetVarBool("LEGEND_3D", "INCLUDE", true);
  SetVarInt("LEGEND_3D", "POSITION", 1);
  SetVarFloat("LEGEND_3D", "X_OFFSET", 5);
  SetVarInt("LEGEND_3D", "3D_LEGEND_TYPE", 6);
  writer.legendEx(Read_Value_Legend_Options("LEGEND_3D"), "model", 0, 0, 10, s3d_colour_args{});
  // A colour code of a layer kind (12, aquifers) writes that kind's legend
  // only when its own section wants it.
  SetVarInt("3D_AQUIFER_LEGEND", "INCLUDE", 0);
  writer.legend("water", 12, "", 0, 1, 0, 0, 0, false, false, 0, {}, Read_Pattern_Legends());
  SetVarInt("3D_AQUIFER_LEGEND", "INCLUDE", 1);
  writer.legend("water", 12, "", 0, 1, 0, 0, 0, false, false, 0, {}, Read_Pattern_Legends());
  const std::vector<pugi::xml_node> written = legends(writer);
  ASSERT_EQ(written.size(), 2u);
  EXPECT_STREQ(written[0].attribute("Type").value(), "Stratigraphy");
  EXPECT_STREQ(written[0].child("LOCATION").attribute("LocType").value(), "Left");
  EXPECT_DOUBLE_EQ(std::stod(written[0].child_value("HORIZONTAL_OFFSET")), 5);
  EXPECT_STREQ(written[1].attribute("Type").value(), "Aquifer");
  EXPECT_FALSE(writer.LgndNode.child("LEGEND"));
}

class LithologyVolumetrics : public ov_test::ProjectDbTest {};

TEST_P(LithologyVolumetrics, EachLithologyOfTheModelGetsItsVolumeAndMass) {
  Open_Sample();
  db.Execute(
      "INSERT INTO [LithType] ([Name], [GValue], [Density], [ShowInLegend]) VALUES ('Sand', 1, 2, :y), "
      "('Clay', 2, NULL, :y), ('Gravel', 3, 1.5, :y)",
      {{"y", TDbValue::Boolean(true)}});
  // Eight nodes of 2 x 1 x 0.5: three sand, five clay, no gravel.
  TSolid model;
  model.X_Nodes = model.Y_Nodes = model.Z_Nodes = 2;
  model.x_spacing = 2, model.y_spacing = 1, model.z_spacing = 0.5;
  model.units = XY_LCS_Meters;
  model.Initialize(2.0f);
  model.Save_Node(0, 0, 0, 1.00001f);
  model.Save_Node(1, 0, 0, 1);
  model.Save_Node(1, 1, 1, 1);
  s3d_object writer("", false);
  writer.lithology_volumetrics(writer.DataNode, model, "Lithology Volumetrics", Density_Tonnes_Per_Cubic_Meter,
                               false);
  std::vector<std::string> notes;
  for (pugi::xml_node info : writer.DataNode.find_child_by_attribute("GROUP", "Name", "Lithology Volumetrics")
                                 .children("INFO"))
    notes.push_back(info.child_value());
  std::string clay_volume, sand_volume, sand_mass;
  Format_Value_With_Units(dm->Volume(), Convert_Unit_Value(Volume_Cubic_Meters, dm->Volume(), 5), clay_volume);
  Format_Value_With_Units(dm->Volume(), Convert_Unit_Value(Volume_Cubic_Meters, dm->Volume(), 3), sand_volume);
  Format_Value_With_Units(dm->Mass(), Convert_Unit_Value(Mass_Kilograms, dm->Mass(), 6000), sand_mass);
  EXPECT_EQ(notes, (std::vector<std::string>{"Clay (2.0)", "   Volume: " + clay_volume,
                                              "   Mass: [DENSITY UNDEFINED] " + Units_To_Name(dm->Mass()),
                                              "Sand (1.0)", "   Volume: " + sand_volume, "   Mass: " + sand_mass}));
}

TEST_P(LithologyVolumetrics, DiagramsAddTheLogsOfTheirOwnBoreholeListUnlessADataTrackHasNoRange) {
  Open_Sample();
  db.Execute("INSERT INTO [LithType] ([Name], [GValue], [FillPercent], [Background]) VALUES ('Sand', 1, 100, 255)");
  db.Execute(
      "INSERT INTO [Lithology] ([BhId], [Depth1], [Depth2], [LithTypeId]) SELECT L.[BhId], 0, 5, T.[LithTypeId] "
      "FROM [Location] L, [LithType] T");
  SetVarBool("SYS", "USE_CUSTOM_SIZE", true);
  SetVarFloat("SYS", "CUSTOM_DIAGRAM_SIZE", 100);
  TLog3D_Options design;
  design.lith.include = true;
  design.lith.radius = 2;
  std::unique_ptr<TClientDataSet> only_b1 = dm->BoreHoleData(false, "", "B-1");
  s3d_object scene("", false);
  ASSERT_TRUE(Write_3D_Logs(scene, scene.DataNode, "Logs", design, only_b1.get()));
  pugi::xml_node logs = scene.DataNode.find_child_by_attribute("GROUP", "Name", "Logs");
  ASSERT_TRUE(logs);
  EXPECT_FALSE(logs.find_child_by_attribute("GROUP", "Name", "C-3"));  // enabled, but not listed
  pugi::xml_node lithology = logs.find_child_by_attribute("GROUP", "Name", "B-1")
                                 .find_child_by_attribute("GROUP", "Name", "Lithology");
  const pugi::xpath_node_set sand = lithology.select_nodes(".//CYLINDER");
  ASSERT_EQ(sand.size(), 1u);
  const pugi::xml_node top = sand.first().node().child("VERTEX_3D"), base = top.next_sibling("VERTEX_3D");
  EXPECT_DOUBLE_EQ(std::stod(top.child_value("X")), 100);
  EXPECT_DOUBLE_EQ(std::stod(base.child_value("Y")), 200);
  EXPECT_NEAR(std::stod(top.child_value("Z")) - std::stod(base.child_value("Z")), 5, 1E-9);
  EXPECT_DOUBLE_EQ(std::stod(sand.first().node().child_value("RADIUS")), 2);

  // Every enabled borehole of the project when the diagram gives no list.
  s3d_object every("", false);
  ASSERT_TRUE(Write_3D_Logs(every, every.DataNode, "Logs", design));
  EXPECT_EQ(every.DataNode.child("GROUP").select_nodes("GROUP").size(), 2u);  // B-1 and C-3; A-2 is disabled

  // An interval track whose type holds no value anywhere has no range: no logs.
  design.idata[1].include = true;
  design.idat[1].Info.Track = 999;
  s3d_object refused("", false);
  EXPECT_FALSE(Write_3D_Logs(refused, refused.DataNode, "Logs", design, only_b1.get()));
  EXPECT_FALSE(refused.DataNode.child("GROUP"));
}

INSTANTIATE_TEST_SUITE_P(Providers, LithologyVolumetrics, ::testing::Values(TDbProvider::SQLite),
                         ::ov_test::Provider_Test_Name);

}  // namespace
