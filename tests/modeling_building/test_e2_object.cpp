#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "core/program_variables.h"
#include "database/outfo.h"
#include "model_building/diagram_engine/e2_object.h"
#include "model_building/sections/well_pick.h"
#include "modeling_tools/commands/gridding_options_reader.h"
#include "modeling/grid/grid_dimensions.h"
#include "modeling_building/diagram_sample_project.h"
#include "plot2d/ov_surface.h"
#include "plot2d/s2d_object.h"
#include "plot2d/sc_header7.h"
#include "plot2d/sc_layer.h"

namespace ov_test {
namespace {

using EngineTest = DiagramProjectTest;

TEST_P(EngineTest, SharedOptionsAreReadOnceAndScaledToTheProject) {
  SetVarFloat("PROFILE_OPTIONS", "TICK_SIZE", 5);
  SetVarFloat("PROFILE_OPTIONS", "TITLE_SIZE", 2);
  SetVarFloat("PROFILE_OPTIONS", "VERTICAL_EXAGGERATION", 4);
  SetVarInt("PROFILE_OPTIONS", "COORDINATE_DECIMALS", 3);
  SetVarString("PROFILE_OPTIONS", "TITLE", "North line");
  SetVarFloat("PROFILE_MAP", "LABEL_SIZE", 2);
  SetVarFloat("PROFILE_MAP", "LABEL_OFFSET", 1);
  SetVarString("PROFILE_MAP", "TRAVERSE_LTYPE", "0/3/255");
  SetVarBool("CONTOURS", "INCLUDE_CONTOURS", true);
  e2_object engine(gridding, block_modeling, Read_Diagram_Options());
  // Extents 400 x 300 x 80: a map diagonal of 500 and a 3D size of sqrt(256400).
  const double size_3d = std::sqrt(400.0 * 400 + 300 * 300 + 80 * 80);
  EXPECT_DOUBLE_EQ(engine.map_size, 500);
  EXPECT_DOUBLE_EQ(engine.map_font_size, 10);
  EXPECT_DOUBLE_EQ(engine.map_label_offset, 5);
  EXPECT_NEAR(engine.scene_scaler, size_3d, 1E-9);
  EXPECT_NEAR(engine.tick_size, 0.05 * size_3d, 1E-9);
  EXPECT_NEAR(engine.title_size, 0.02 * size_3d, 1E-9);
  // Left at the menu table's default of 1 %.
  EXPECT_NEAR(engine.coordinate_size, 0.01 * size_3d, 1E-9);
  EXPECT_EQ(engine.coordinate_decimals, 3);
  EXPECT_EQ(engine.title, "North line");
  EXPECT_EQ(engine.traverse_ltype.width, 3);
  EXPECT_EQ(engine.traverse_ltype.color, 255);
  EXPECT_TRUE(engine.include_contours);
  EXPECT_FALSE(engine.include_map);
  EXPECT_DOUBLE_EQ(engine.exaggeration, 4);
  EXPECT_DOUBLE_EQ(engine.z_min_project, 40);
  EXPECT_DOUBLE_EQ(engine.y_max_project, 300);
  // The unit table in GValue order, every unit.
  std::vector<std::string> units;
  for (engine.StratUnitData->First(); !engine.StratUnitData->Eof(); engine.StratUnitData->Next())
    units.push_back(engine.StratUnitData->FieldByName("Name").AsString());
  EXPECT_EQ(units, (std::vector<std::string>{"Sand", "Clay", "Rock"}));

  // A change after the engine was made does not reach it.
  SetVarFloat("PROFILE_OPTIONS", "TICK_SIZE", 50);
  EXPECT_NEAR(engine.tick_size, 0.05 * size_3d, 1E-9);
}

TEST_P(EngineTest, ProjectOfOnePointHasNoMapSize) {
  Outfo->X_Max = Outfo->X_Min;
  Outfo->Y_Max = Outfo->Y_Min;
  SetVarFloat("PROFILE_MAP", "LABEL_SIZE", 2);
  e2_object engine(gridding, block_modeling, Read_Diagram_Options());
  EXPECT_EQ(engine.map_size, 0);
  EXPECT_EQ(engine.map_font_size, 0);
}

TEST_P(EngineTest, GridLatticeSpansTheEnabledCollars) {
  SetVarBool("PROJECT", "HARDWIRE_DIMENSIONS", false);
  SetVarInt("GRIDSIZE", "DIMENSIONING_METHOD", 2);
  SetVarInt("GRIDSIZE", "NODE_DENSITY", 5);
  gridding = Read_Gridding_Options();
  // Disabled A-2 would stretch nothing; moving it far off shows it is left out.
  db.Execute("UPDATE [Location] SET [Easting] = 5000 WHERE [BhId] = :b", {{"b", TDbValue::Integer(p.A2)}});
  e2_object engine(gridding, block_modeling, Read_Diagram_Options());
  ASSERT_TRUE(engine.set_dimensions_for_all_grids());
  // Enabled collars: C-3 (0, 0), B-1 (100, 200) and the S boreholes up to (350, 250).
  EXPECT_DOUBLE_EQ(Grid_Dimensions.x_min, 0);
  EXPECT_DOUBLE_EQ(Grid_Dimensions.y_min, 0);
  EXPECT_DOUBLE_EQ(Grid_Dimensions.x_spacing, 87.5);
  EXPECT_EQ(Grid_Dimensions.x_nodes, 5);
  EXPECT_DOUBLE_EQ(Grid_Dimensions.y_max, 262.5);

  // Declining the dimensions declines the command.
  engine.Gridding.Grid_Size.Node_Density = 1;
  EXPECT_FALSE(engine.set_dimensions_for_all_grids());
}

TEST_P(EngineTest, PageTakesExtentsExaggerationAndAnnotationLayers) {
  // The endpoint labels are on unless turned off.
  SetVarBool("PROFILE_OPTIONS", "PLOT_LABELS", false);
  e2_object engine(gridding, block_modeling, Read_Diagram_Options());
  S2D_Object quiet(scSection, true, (project / "quiet.Ov2D").string());
  const std::size_t layers_before = quiet.Header().Layers.size();
  engine.start_profile_or_section(quiet);
  EXPECT_EQ(quiet.Header().Layers.size(), layers_before);
  EXPECT_DOUBLE_EQ(quiet.Header().ProjectDimensions.x_max, 400);
  EXPECT_DOUBLE_EQ(quiet.Header().ProjectDimensions.z_min, 40);

  SetVarBool("PROFILE_OPTIONS", "PLOT_TOP_LINE", true);
  SetVarBool("PROFILE_OPTIONS", "PLOT_LABELS", true);
  SetVarBool("PROFILE_OPTIONS", "SHOW_FAULTS", true);
  e2_object annotated(gridding, block_modeling, Read_Diagram_Options());
  EXPECT_TRUE(annotated.Options.page.show_faults);
  // The page takes the exaggeration of the command's options, not the
  // engine's own copy, nor the variable as it stands now.
  annotated.Options.page.exaggeration = 7;
  SetVarFloat("PROFILE_OPTIONS", "VERTICAL_EXAGGERATION", 9);
  S2D_Object page(scSection, true, (project / "page.Ov2D").string());
  annotated.start_profile_or_section(page);
  EXPECT_DOUBLE_EQ(page.Header().Vexag, 7);
  ASSERT_NE(page.OVSurface, nullptr);
  EXPECT_DOUBLE_EQ(page.OVSurface->VertExag, 7);
  EXPECT_NE(annotated.exaggeration, 7);
  const TSCLayer* top = page.Header().FindLayer("Panel.Top Line");
  const TSCLayer* labels = page.Header().FindLayer("Panel Annotation.Endpoint Labels");
  ASSERT_NE(top, nullptr);
  ASSERT_NE(labels, nullptr);
  EXPECT_EQ(top->ID, annotated.panel_annotation_top_line_layer_number);
  EXPECT_EQ(labels->ID, annotated.panel_annotation_endpoint_labels_layer_number);
  EXPECT_EQ(page.Header().FindLayer("Panel.Tick Marks"), nullptr);
  // No fault plotter is installed: the page goes on without faults and says so.
  EXPECT_FALSE(annotated.Show_Faults);
  EXPECT_EQ(annotated.FaultPlotter, nullptr);
  EXPECT_NE(std::find(face.lines.begin(), face.lines.end(),
                      "Faults on sections are not available yet; the page is drawn without them."),
            face.lines.end());
}

TEST_P(EngineTest, TraverseVerticesPickTheirNearestEnabledBoreholesOnce) {
  // Vertex 2 is nearest S-1 again; vertex 5 lies on disabled A-2, whose
  // nearest enabled neighbour is S-2.
  int id = 0;
  for (const auto& [x, y] : {std::pair{60.0, 40.0}, std::pair{40.0, 60.0}, std::pair{340.0, 240.0},
                             std::pair{90.0, 210.0}, std::pair{300.0, 100.0}})
    db.Execute("INSERT INTO [Section] ([SectionId], [X], [Y]) VALUES (:i, :x, :y)",
               {{"i", TDbValue::Integer(++id)}, {"x", TDbValue::Real(x)}, {"y", TDbValue::Real(y)}});
  Ensure_WellPick_Table();  // a stored pick is replaced
  db.Execute("INSERT INTO [WellPick] ([BhId]) VALUES (:b)", {{"b", TDbValue::Integer(p.C3)}});
  e2_object engine(gridding, block_modeling, Read_Diagram_Options());
  ASSERT_TRUE(engine.vertices_to_boreholes());
  EXPECT_EQ(Rows("SELECT [BhId] FROM [WellPick] ORDER BY [WellPickId]"),
            (std::vector<std::string>{std::to_string(s.S1), std::to_string(s.S4), std::to_string(p.B1),
                                      std::to_string(s.S2)}));
}

OV_DB_PROVIDERS(EngineTest);

}  // namespace
}  // namespace ov_test
