#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "Scenaro3D/scene_document.h"
#include "Scenaro3D/scene_vectors.h"
#include "Scenaro3D/scene_xml_values.h"
#include "plot2d/plot_fixture.h"
#include "plot2d/poly_to_tri.h"
#include "plot2d_exchange/scene_surface.h"
#include "support/test_environment.h"

namespace {

namespace fs = std::filesystem;

// The vertices of every element of a tag, element by element. The reader
// keeps scenes Y-up: a vertex's elevation is its y.
std::vector<std::vector<TVector3>> Vertices_Of(const pugi::xml_document& scene, const char* tag) {
  std::vector<std::vector<TVector3>> elements;
  for (const pugi::xpath_node& node : scene.select_nodes((std::string("//") + tag).c_str())) {
    std::vector<TVector3> points;
    for (pugi::xml_node child : node.node().children("VERTEX_3D")) {
      TVector3 v;
      if (XMLReadVertex3D(child, v)) points.push_back(v);
    }
    elements.push_back(points);
  }
  return elements;
}

const char* const demo_to_scenes = R"(DIMENSIONS: 500000 501000 20 4000000 4001000 20 0 400 10
DEFINE: PROJECT HARDWIRE_DIMENSIONS Yes
DATASHEET: Survey.ovDat
DEFINE: GRIDDING METHOD 2
DEFINE: GRIDMAP CREATE_NEW_GRID Yes
DEFINE: GRIDMAP NEW_GRID_NAME Demo_Elevation.OvGrd
DEFINE: GRIDMAP DATAGRID_BASED Yes
DEFINE: MAP X_COLUMN 2
DEFINE: MAP Y_COLUMN 3
DEFINE: MAP Z_COLUMN 4
DEFINE: GRIDMAP 2D Yes
DEFINE: GRIDMAP 3D No
DEFINE: GRIDMAP REPORT No
DEFINE: CONTOURS INCLUDE_CONTOURS Yes
DEFINE: CONTOURS CONTOURING_STYLE 1
DEFINE: CONTOURS INCLUDE_LABELS No
DEFINE: COLORFILL INCLUDE_COLORFILL No
DEFINE: 2D_COLOR_LEGEND ACTIVE No
DEFINE: SYMAP PLOT_SYMBOLS Yes
DEFINE: RADLAB PLOT_LABELS No
DEFINE: MAP_BORDER PLOT_BORDER No
DEFINE: GENERAL 2D_OUTPUT Demo_Map.Ov2D
EXECUTE: gridmap
DEFINE: SCD_TO_SC3D INPUT_FILE Demo_Map.Ov2D
DEFINE: SC2D_TO_SC3D FLOAT 1
DEFINE: SC2D_TO_SC3D ELEVATION 100
DEFINE: GENERAL 3D_OUTPUT Floating.Du3Z
EXECUTE: sc2d2sc3d
DEFINE: SC2D_TO_SC3D FLOAT 0
DEFINE: SC2D_TO_SC3D GRID_NAME Demo_Elevation.OvGrd
DEFINE: SC2D_TO_SC3D CONTOURS Yes
DEFINE: SC2D_TO_SC3D OFFSET 5
DEFINE: GENERAL 3D_OUTPUT Draped.Du3Z
EXECUTE: sc2d2sc3d
)";

class PlotToSceneTest : public ov_test::PlotTest {};

}  // namespace

// An L-shaped fill is cut into convex rings that cover it exactly.
TEST(plot_to_scene, concave_fill_rings_split_into_convex_clockwise_fragments) {
  const std::vector<xy_type> l_shape{{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
  const auto rings = Convex_Rings(l_shape);
  ASSERT_GE(rings.size(), 2u);
  double area = 0;
  for (const auto& ring : rings) {
    std::vector<xy_type> closed = ring;
    closed.push_back(ring.front());
    const double a = TfPolyToTri::Area(closed);
    EXPECT_LE(a, 0) << "clockwise";
    area += -a;
    const std::size_t n = ring.size();
    for (std::size_t i = 0; i < n; ++i) {
      const xy_type &p = ring[(i + n - 1) % n], &c = ring[i], &q = ring[(i + 1) % n];
      EXPECT_LE((c.x - p.x) * (q.y - c.y) - (c.y - p.y) * (q.x - c.x), 1e-12) << "convex";
    }
  }
  EXPECT_NEAR(area, 3, 1e-12);
  EXPECT_EQ(Convex_Rings({{0, 0}, {0, 1}, {1, 1}, {1, 0}}).size(), 1u);
}

// The demo map floated at 100 and draped on its own grid: both scenes load
// back through the scene reader without warnings, with the contours at the
// right heights.
TEST_F(PlotToSceneTest, demo_map_floats_and_drapes_as_scenes_the_reader_loads) {
  const fs::path project = file("Demo");
  fs::create_directories(project);
  fs::copy_file(fs::path(OV_SAMPLES_FOLDER) / "Survey.ovDat", project / "Survey.ovDat");
  ov_test::write_file(project / "run.ocl", demo_to_scenes);
  QProcess program;
  QProcessEnvironment variables = QProcessEnvironment::systemEnvironment();
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) variables.remove(name);
  program.setProcessEnvironment(variables);
  program.start(ORVANE16_PROGRAM, {QString::fromStdString((project / "run.ocl").string())});
  ASSERT_TRUE(program.waitForFinished(120000));
  ASSERT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();

  for (const char* name : {"Floating.Du3Z", "Draped.Du3Z"}) {
    SCOPED_TRACE(name);
    pugi::xml_document document;
    Load_Scene_File((project / name).string(), document);
    TS3DScene scene;
    TSceneDocumentState state;
    Read_Scene_Document(document, scene, state);
    EXPECT_TRUE(state.Warnings.empty()) << state.Warnings.front();
    EXPECT_GT(Scene_Roots(scene).Data->Count(), 0);
  }

  pugi::xml_document floating;
  Load_Scene_File((project / "Floating.Du3Z").string(), floating);
  const auto flat = Vertices_Of(floating, "POLYLINE");
  ASSERT_GE(flat.size(), 5u);
  for (const auto& line : flat)
    for (const TVector3& v : line) EXPECT_DOUBLE_EQ(v.y, 100);

  pugi::xml_document draped;
  Load_Scene_File((project / "Draped.Du3Z").string(), draped);
  const auto lines = Vertices_Of(draped, "POLYLINE");
  ASSERT_GE(lines.size(), flat.size()) << "draped contours are densified, never fewer";
  std::size_t levels = 0;
  double lowest = 1e300, highest = -1e300;
  for (const auto& line : lines) {
    ASSERT_FALSE(line.empty());
    for (const TVector3& v : line) EXPECT_DOUBLE_EQ(v.y, line.front().y) << "level contour lines";
    lowest = std::min(lowest, line.front().y);
    highest = std::max(highest, line.front().y);
    ++levels;
  }
  EXPECT_GT(highest, lowest) << "contours of different levels lie at different heights";
  EXPECT_GT(levels, 0u);
}
