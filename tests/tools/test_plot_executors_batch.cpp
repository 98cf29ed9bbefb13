// The plot and scene utilities run by the built program from scripts: the
// projection editor (add_projection_2d_g), the 2D and 3D appends
// (append_2d, append_3d) and the reference cage (cage), their plots' headers
// and items and their scenes' groups read back.

#include <filesystem>
#include <string>

#include <pugixml.hpp>

#include "Scenaro3D/scene_document.h"
#include "plot2d/sc_header7.h"
#include "plot2d/sc_line.h"
#include "tool_batch_fixture.h"

namespace {

namespace fs = std::filesystem;

class PlotExecutorsBatchTest : public tool_test::ToolBatchTest {
 protected:
  ov_test::batch_run run(const std::string& lines) { return ToolBatchTest::run("0 100 10 0 100 10 0 100 10", lines); }

  void make_plot(const char* name, bool with_line) {
    std::unique_ptr<TGPrime> plot = Create_Plot_Document("", "");
    if (with_line) plot->Save_Line(0, LType{psSolid, 1, 255}, 0, 0, 10, 10, true);
    ASSERT_TRUE(plot->SaveToFile((site / name).string()));
  }

  static std::size_t lines_in(const TGPrime& plot) {
    std::size_t count = 0;
    for (const TSCBase* item : plot.Items())
      if (item->Kind() == TSCKind::Line) ++count;
    return count;
  }

  std::size_t groups_named(const char* file, const char* name) {
    pugi::xml_document scene;
    Load_Scene_File((site / file).string(), scene);
    return scene.select_nodes((std::string("//GROUP[@Name='") + name + "']").c_str()).size();
  }
};

// Each projection type sets the header's coordinate and depth units by its
// metres flag (longitude/latitude ignores every flag); the zones, datum and
// local origin are written whatever the type, and the plot becomes a map.
TEST_F(PlotExecutorsBatchTest, the_projection_editor_writes_the_units_of_each_projection_type) {
  make_plot("Plain.Ov2D", true);
  const struct {
    int type;
    const char* metres;
    TOV_Units coordinates, depths;
  } cases[] = {
      {0, "UTM_METERS Yes", XY_UTM_Meters, Linear_Meters}, {0, "UTM_METERS No", XY_UTM_Feet, Linear_Feet},
      {1, "SPC_METERS Yes", XY_SPC_Meters, Linear_Meters}, {1, "SPC_METERS No", XY_SPC_Feet, Linear_Feet},
      {2, "UTM_METERS Yes", XY_DD, Linear_Degrees},        {3, "LCS_METERS No", XY_LCS_Feet, Linear_Feet},
      {3, "LCS_METERS Yes", XY_LCS_Meters, Linear_Meters},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.type) + " " + c.metres);
    fs::remove(site / "Projected.Ov2D");
    const ov_test::batch_run result =
        run("DEFINE: OV2D_PROJ INPUT_FILE Plain.Ov2D\r\nDEFINE: OV2D_PROJ OUTPUT_FILE Projected.Ov2D\r\n"
            "DEFINE: OV2D_PROJ UTM_METERS No\r\nDEFINE: OV2D_PROJ SPC_METERS No\r\nDEFINE: OV2D_PROJ LCS_METERS No\r\n"
            "DEFINE: OV2D_PROJ PROJ_TYPE " +
            std::to_string(c.type) + "\r\nDEFINE: OV2D_PROJ " + c.metres +
            "\r\nDEFINE: OV2D_PROJ UTM_ZONE -12\r\nDEFINE: OV2D_PROJ UTM_DATUM 5\r\nDEFINE: OV2D_PROJ SPC_ZONE 3101\r\n"
            "DEFINE: OV2D_PROJ LCS_LONG -105.5\r\nDEFINE: OV2D_PROJ LCS_LAT 40.25\r\nEXECUTE: add_projection_2d_g\r\n");
    ASSERT_EQ(result.exit_code, 0) << result.errors;
    const auto plot = ov_test::Load_Plot(site / "Projected.Ov2D");
    ASSERT_NE(plot, nullptr);
    const TSCHeader7& header = plot->Header();
    EXPECT_EQ(header.Diagram, scMap);
    EXPECT_EQ(header.CoordinateSystem.FCoordUnits, c.coordinates);
    EXPECT_EQ(header.CoordinateSystem.FDepthUnits, c.depths);
    EXPECT_EQ(header.CoordinateSystem.FUTMZone, -12);
    EXPECT_EQ(header.CoordinateSystem.FUTMDatum, 5);
    EXPECT_EQ(header.CoordinateSystem.FStatePlaneZone, 3101);
    EXPECT_EQ(header.CoordinateSystem.FLocalReference.x, -105.5);
    EXPECT_EQ(header.CoordinateSystem.FLocalReference.y, 40.25);
    EXPECT_EQ(lines_in(*plot), 1u);
  }
}

// A plot without primitives gives no output file and a failed run.
TEST_F(PlotExecutorsBatchTest, the_projection_editor_writes_nothing_for_an_empty_plot) {
  make_plot("Empty.Ov2D", false);
  const ov_test::batch_run result =
      run("DEFINE: OV2D_PROJ INPUT_FILE Empty.Ov2D\r\nDEFINE: OV2D_PROJ OUTPUT_FILE Projected.Ov2D\r\n"
          "EXECUTE: add_projection_2d_g\r\n");
  EXPECT_NE(result.exit_code, 0);
  EXPECT_FALSE(fs::exists(site / "Projected.Ov2D"));
}

// A plot appended to itself doubles its items; a missing appendage fails
// the run instead of showing the host alone as the composite.
TEST_F(PlotExecutorsBatchTest, a_plot_appended_to_itself_holds_every_item_twice) {
  make_plot("Line.Ov2D", true);
  ov_test::batch_run result =
      run("DEFINE: APPEND_2D HOST Line.Ov2D\r\nDEFINE: APPEND_2D APPENDAGE Line.Ov2D\r\n"
          "DEFINE: GENERAL 2D_OUTPUT Composite.Ov2D\r\nEXECUTE: append_2d\r\n");
  ASSERT_EQ(result.exit_code, 0) << result.errors;
  const auto composite = ov_test::Load_Plot(site / "Composite.Ov2D");
  ASSERT_NE(composite, nullptr);
  EXPECT_EQ(lines_in(*composite), 2u);

  fs::remove(site / "Composite.Ov2D");
  result =
      run("DEFINE: APPEND_2D HOST Line.Ov2D\r\nDEFINE: APPEND_2D APPENDAGE None.Ov2D\r\n"
          "DEFINE: GENERAL 2D_OUTPUT Composite.Ov2D\r\nEXECUTE: append_2d\r\n");
  EXPECT_NE(result.exit_code, 0);
  EXPECT_FALSE(fs::exists(site / "Composite.Ov2D"));
}

// The cage command's scene is the cage alone, without a second cage even
// when PLOT_CAGE is set; two of its scenes combined hold two cages and no
// third from PLOT_CAGE.
TEST_F(PlotExecutorsBatchTest, the_cage_scene_and_two_scenes_combined) {
  ov_test::batch_run result =
      run("DEFINE: CAGE PLOT_CAGE Yes\r\nDEFINE: CAGE DIMENSION_METHOD 0\r\n"
          "DEFINE: GENERAL 3D_OUTPUT Cage.Du3Z\r\nEXECUTE: cage\r\n");
  ASSERT_EQ(result.exit_code, 0) << result.errors;
  EXPECT_EQ(groups_named("Cage.Du3Z", "Perimeter Cage"), 1u);

  result =
      run("DEFINE: CAGE PLOT_CAGE Yes\r\nDEFINE: APPEND_3D INPUT_FILE_1 Cage.Du3Z\r\n"
          "DEFINE: APPEND_3D INPUT_FILE_2 Cage.Du3Z\r\nDEFINE: GENERAL 3D_OUTPUT Both.Du3Z\r\n"
          "EXECUTE: append_3d\r\n");
  ASSERT_EQ(result.exit_code, 0) << result.errors;
  EXPECT_EQ(groups_named("Both.Du3Z", "Perimeter Cage"), 2u);
}

}  // namespace
