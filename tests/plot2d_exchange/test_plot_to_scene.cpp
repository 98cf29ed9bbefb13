/*
 * Checks the way from a 2D plot to a 3D scene at several depths. Convex_Rings is tested alone, the
 * surface that drapes lines is driven directly against a reference worked out in the test, the
 * conversion function is called in process for pictures, and the real program runs a whole script
 * from data sheet to scenes. Elevation is read in two ways: Vertices_Of goes through the scene
 * reader and finds it in y, while the tests that read the XML text find it in Z. The picture test
 * also changes the project folder source, which is shared by the process, and sets it back at its
 * end.
 */
#include <gtest/gtest.h>

#include <QProcess>
#include <QImage>
#include <QProcessEnvironment>
#include <QString>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "Scenaro3D/scene_document.h"
#include "Scenaro3D/scene_vectors.h"
#include "Scenaro3D/scene_xml_values.h"
#include "core/project_file_names.h"
#include "modeling/grid/grd.h"
#include "plot2d/plot_fixture.h"
#include "plot2d/poly_to_tri.h"
#include "plot2d/render/qt_text_measurer.h"
#include "plot2d_exchange/commands/exchange_options.h"
#include "plot2d_exchange/scene_surface.h"
#include "scene3d_output/writer/s3d_object.h"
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
      // A vertex the reader cannot parse is left out, but its element is still listed, so an
      // element without usable vertices shows up as an empty list.
      if (XMLReadVertex3D(child, v)) points.push_back(v);
    }
    elements.push_back(points);
  }
  return elements;
}

// The order of the three commands matters: gridmap writes both the map and the grid, and the two
// conversions read them. The second conversion names no input file and goes on with the one
// defined for the first; it changes only the mode, the grid, the offset and the output name.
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
  // A 2 x 2 square without its upper right unit square, so its area is 3. The inward corner at (1,
  // 1) means that no single convex ring can cover it, hence at least two rings below.
  const std::vector<xy_type> l_shape{{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
  const auto rings = Convex_Rings(l_shape);
  ASSERT_GE(rings.size(), 2u);
  double area = 0;
  for (const auto& ring : rings) {
    std::vector<xy_type> closed = ring;
    // Area is given a closed ring, so the first vertex is repeated at the end. A clockwise ring
    // has a negative area, which is why the sum takes -a.
    closed.push_back(ring.front());
    const double a = TfPolyToTri::Area(closed);
    EXPECT_LE(a, 0) << "clockwise";
    area += -a;
    const std::size_t n = ring.size();
    for (std::size_t i = 0; i < n; ++i) {
      // The indices wrap around, so the first vertex is tested against the last one and the last
      // against the first.
      const xy_type &p = ring[(i + n - 1) % n], &c = ring[i], &q = ring[(i + 1) % n];
      // Cross product of the edges into and out of c; in a clockwise convex ring it is never
      // positive. For (0,0), (0,1), (1,1) it is 0 * 0 - 1 * 1 = -1. The small tolerance lets
      // vertices on a straight edge pass.
      EXPECT_LE((c.x - p.x) * (q.y - c.y) - (c.y - p.y) * (q.x - c.x), 1e-12) << "convex";
    }
  }
  EXPECT_NEAR(area, 3, 1e-12);
  // This square is already convex and clockwise, so it must come back as one ring.
  EXPECT_EQ(Convex_Rings({{0, 0}, {0, 1}, {1, 1}, {1, 0}}).size(), 1u);
}

// The demo map floated at 100 and draped on its own grid: both scenes load
// back through the scene reader without warnings, with the contours at the
// right heights.
TEST_F(PlotToSceneTest, demo_map_floats_and_drapes_as_scenes_the_reader_loads) {
  const fs::path project = file("Demo");
  fs::create_directories(project);
  // The script names the data sheet without a folder, so it is placed beside the script.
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
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty list.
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
  // Both start beyond any height expected here, so the first line replaces them.
  double lowest = 1e300, highest = -1e300;
  for (const auto& line : lines) {
    ASSERT_FALSE(line.empty());
    // With CONTOURS on, a line has to stay at one height instead of following the ground, so its
    // vertices are compared with its own first vertex and not with the grid.
    for (const TVector3& v : line) EXPECT_DOUBLE_EQ(v.y, line.front().y) << "level contour lines";
    lowest = std::min(lowest, line.front().y);
    highest = std::max(highest, line.front().y);
    // Goes up once per line, not once per distinct height; that heights differ is shown by lowest
    // and highest.
    ++levels;
  }
  EXPECT_GT(highest, lowest) << "contours of different levels lie at different heights";
  EXPECT_GT(levels, 0u);
}

// A grid of 6 x 5 nodes 10 apart whose values grow unevenly in x and y, with
// its north-east corner node null. Each draped vertex must carry the
// inverse-squared-distance average of the non-null nodes of the 3 x 3 block
// around its nearest node (or, outside the lattice, the nearest node), plus
// the offset; the reference is computed here from the node formula.
TEST_F(PlotToSceneTest, draped_vertices_average_the_nodes_around_them_and_gaps_leave_no_lone_points) {
  // The growth is uneven so that a wrong neighbour or weight changes the result: node(0, 0) is
  // 100, node(1, 1) is 110.5 and node(5, 1) is 280.5.
  const auto node = [](int i, int j) { return i == 5 && j == 4 ? -1E27 : 100.0 + 7.0 * i * i + 3.0 * j + 0.5 * i * j; };
  const double offset = 0.5;
  const auto reference = [&](double x, double y, bool& null) {
    null = false;
    // Rounds to the nearest node index and clamps it to the lattice: x = 13 gives 1, and x = 51
    // gives 5.
    const auto nearest = [](double t, int last) { return std::clamp(static_cast<int>(std::lround(t / 10)), 0, last); };
    const int ci = nearest(x, 5), cj = nearest(y, 4);
    if (x < 0 || x > 50 || y < 0 || y > 40) return node(ci, cj) + offset;
    // The limit lies just above the null value of -1E27, so nulls are recognised without an exact
    // comparison.
    if (node(ci, cj) < -9.99999E26) {
      null = true;
      return 0.0;
    }
    double sum = 0, weights = 0;
    // The block is cut at the lattice edges, so a corner node has 2 x 2 nodes to average instead
    // of 3 x 3.
    for (int i = std::max(ci - 1, 0); i <= std::min(ci + 1, 5); ++i)
      for (int j = std::max(cj - 1, 0); j <= std::min(cj + 1, 4); ++j) {
        if (node(i, j) < -9.99999E26) continue;
        const double d2 = (10.0 * i - x) * (10.0 * i - x) + (10.0 * j - y) * (10.0 * j - y);
        // On a node the weight 1 / d2 would divide by zero, so the node's own value is returned.
        if (d2 <= 1E-7) return node(i, j) + offset;
        // For (13, 7) the nearest node (10, 10) has d2 = 9 + 9 = 18, so its 110.5 counts with
        // weight 1/18.
        sum += node(i, j) / d2;
        weights += 1 / d2;
      }
    return sum / weights + offset;
  };

  TPlotToSceneOptions options;
  options.symbol_table = symbol_file();
  TSC3DSurface surface(options, Qt_Text_Measurer());
  // Neither a fixed elevation nor level contours: heights have to come from the grid at each
  // vertex.
  surface.fixed_elevation = false;
  surface.contours = false;
  surface.grid_offset = offset;
  surface.grid = std::make_unique<TGrd>();
  // For each axis the order is start, end, spacing and node count, and the count includes both
  // ends: 50 / 10 + 1 = 6.
  surface.grid->AllocateNewGrid(blok_type{0, 50, 10, 6, 0, 40, 10, 5});
  for (int i = 0; i < 6; ++i)
    for (int j = 0; j < 5; ++j) surface.grid->Save_Node(i, j, node(i, j));
  // The surface writes its lines into this document, so the document and its group are set up
  // before the first plot_line.
  surface.S3D = std::make_unique<s3d_object>("", true);
  surface.xTopGroup = surface.xCurrNode = surface.S3D->group("Top");

  const LType style{psSolid, 1, 0xFF};
  // The last vertex lies east of the lattice; the second line's third vertex
  // is nearest the null node, which cuts the ring and leaves its closing
  // vertex alone.
  const xy_type open_line[] = {{0, 0}, {13, 7}, {27, 33}, {51, 12}};
  const xy_type ring[] = {{44, 34}, {49, 34}, {49, 39}, {44, 34}};
  surface.plot_line(0, 4, open_line, style, 0);
  surface.plot_line(0, 4, ring, style, 0);

  struct TWritten {
    double x, y, z;
  };
  std::vector<std::vector<TWritten>> lines;
  for (const pugi::xpath_node& found : surface.S3D->XPDoc->select_nodes("//POLYLINE")) {
    lines.emplace_back();
    for (pugi::xml_node v : found.node().children("VERTEX_3D"))
      lines.back().push_back({std::stod(v.child_value("X")), std::stod(v.child_value("Y")), std::stod(v.child_value("Z"))});
  }
  // The open line densified every 10 units: 1, 2 and 3 points inserted.
  ASSERT_EQ(lines.size(), 2u);
  // The segments are about 14.8, 29.5 and 31.9 long, so the 4 given vertices and 6 inserted ones
  // make 10.
  EXPECT_EQ(lines[0].size(), 10u);
  // The ring's sides are shorter than 10, so nothing is inserted. (49, 39) is nearest the null
  // node and drops out, which leaves the first two vertices as the only line.
  ASSERT_EQ(lines[1].size(), 2u);
  EXPECT_DOUBLE_EQ(lines[1][1].x, 49);
  EXPECT_DOUBLE_EQ(lines[1][1].y, 34);
  for (const auto& line : lines)
    for (const TWritten& v : line) {
      bool null = false;
      const double expected = reference(v.x, v.y, null);
      // No written vertex may be nearest a null node, where the reference has no height to compare
      // with.
      ASSERT_FALSE(null) << v.x << "," << v.y;
      EXPECT_NEAR(v.z, expected, 1E-9) << v.x << "," << v.y;
    }
  EXPECT_NEAR(lines[0].front().z, node(0, 0) + offset, 1E-12) << "a vertex on a node takes the node";
  EXPECT_NEAR(lines[0].back().z, node(5, 1) + offset, 1E-12) << "east of the lattice the nearest node holds";
}

// A picture of the plot is saved in the project folder under the first free
// name made of its layer, and lies on its rectangle at the elevation, or on
// the grid in draped mode.
TEST_F(PlotToSceneTest, a_raster_is_saved_as_a_picture_and_placed_on_its_rectangle_or_the_grid) {
  // The lambda below captures nothing, so the path has to be static. It is assigned in a separate
  // statement because a static's initialiser would run only the first time the test runs in a
  // process.
  static std::string project;
  project = file("Pictures").string();
  fs::create_directories(project);
  Set_Project_Folder_Source([] { return project; });
  // Width and height differ, so a picture saved with its sides exchanged would be noticed.
  QImage picture(4, 2, QImage::Format_RGB32);
  picture.fill(Qt::red);
  const std::string source = file("air.png").string();
  ASSERT_TRUE(picture.save(QString::fromStdString(source)));
  const std::int64_t layer = plot->save_layer("Image", true, false, -1);
  plot->save_raster(layer, source, 10, 20, 30, 40, false, TRect{-1, 0, 0, 0}, false, LType{}, true, 100, -1, true);
  const std::string plot_file = file("Picture.Ov2D").string();
  ASSERT_TRUE(plot->SaveToFile(plot_file));
  TGrd ground;
  ground.AllocateNewGrid(blok_type{0, 40, 10, 5, 0, 40, 10, 5});
  for (int i = 0; i < 5; ++i)
    for (int j = 0; j < 5; ++j) ground.Save_Node(i, j, 50 + i + j);
  const std::string grid_file = (fs::path(project) / "Ground.OvGrd").string();
  ASSERT_TRUE(ground.Save(grid_file));

  struct {
    // The cases depend on their order: each run leaves its picture in the folder, so the next one
    // has to take the following number, in draped mode as well.
    bool floating;
    const char* image;
  } const cases[] = {{true, "3D_Image_1.png"}, {true, "3D_Image_2.png"}, {false, "3D_Image_3.png"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.image);
    // The settings must be in place before Read_Plot_To_Scene_Options is called below.
    SetVarBool("SC2D_TO_SC3D", "FLOAT", c.floating);
    SetVarFloat("SC2D_TO_SC3D", "ELEVATION", 7);
    SetVarString("SC2D_TO_SC3D", "GRID_NAME", grid_file);
    SetVarFloat("SC2D_TO_SC3D", "OFFSET", 0);
    std::unique_ptr<s3d_object> scene;
    ASSERT_TRUE(Convert_2D_Plot_To_Scene(plot_file, Read_Plot_To_Scene_Options(), scene, Qt_Text_Measurer()));
    const fs::path saved = fs::path(project) / c.image;
    ASSERT_TRUE(fs::exists(saved));
    const QImage back(QString::fromStdString(saved.string()));
    EXPECT_EQ(back.width(), 4);
    EXPECT_EQ(back.height(), 2);
    // The mask drops the alpha byte. Qt keeps red in the high colour byte, so red is 0xFF0000 here
    // and not the 0x0000FF of plot colours.
    EXPECT_EQ(back.pixel(3, 1) & 0xFFFFFF, 0xFF0000u);
    const pugi::xml_document& document = *scene->XPDoc;
    if (c.floating) {
      const pugi::xml_node bitmap = document.select_node("//BITMAP").node();
      ASSERT_TRUE(bitmap);
      EXPECT_STREQ(bitmap.child_value("NAME"), "Image");
      EXPECT_STREQ(bitmap.child_value("BITMAP_NAME"), c.image);
      // North-east, north-west, south-west, south-east.
      const double corners[4][2] = {{30, 40}, {10, 40}, {10, 20}, {30, 20}};
      int k = 0;
      for (pugi::xml_node v : bitmap.child("RECTANGLE_3D").children("VERTEX_3D")) {
        // Stops before a fifth vertex would read past the corner table; the count after the loop
        // catches a rectangle that is missing or short.
        ASSERT_LT(k, 4);
        EXPECT_DOUBLE_EQ(std::stod(v.child_value("X")), corners[k][0]);
        EXPECT_DOUBLE_EQ(std::stod(v.child_value("Y")), corners[k][1]);
        EXPECT_DOUBLE_EQ(std::stod(v.child_value("Z")), 7);
        ++k;
      }
      EXPECT_EQ(k, 4);
    } else {
      const pugi::xml_node drape = document.select_node("//IMAGE_DRAPE").node();
      ASSERT_TRUE(drape);
      EXPECT_STREQ(drape.child_value("NAME"), "Image");
      EXPECT_STREQ(drape.child_value("BITMAP_NAME"), c.image);
      EXPECT_STREQ(drape.child("GRID").child_value("X_NODES"), "5");
      EXPECT_TRUE(fs::exists(grid_file)) << "the user's grid is kept";
    }
  }
  Set_Project_Folder_Source(nullptr);
}
