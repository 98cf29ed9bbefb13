// The datasheet tools that build one simple 3D object per row, run by the
// built program from scripts: tubes, tanks, image panels and cubes,
// triangles, the perimeter fence and flow lines, their scenes read back by
// value.

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "scene_tool_fixture.h"

namespace {

namespace fs = std::filesystem;
using namespace tool_test;
using namespace tool_test::sheet_columns;


class SceneObjectBatchTest : public ToolBatchTest {
 protected:
  // Runs the command on the sheet and loads the scene it wrote.
  pugi::xml_document scene_of(const std::string& sheet, const std::string& defines, const std::string& command) {
    const fs::path out = site / (command + ".Du3Z");
    const ov_test::batch_run result =
        run("0 100 10 0 100 10 0 100 10", "DATASHEET: " + sheet + "\r\n" + defines +
                                              "DEFINE: CAGE PLOT_CAGE No\r\nDEFINE: GENERAL 3D_OUTPUT " +
                                              out.filename().string() + "\r\nEXECUTE: " + command + "\r\n");
    pugi::xml_document scene;
    EXPECT_TRUE(fs::exists(out)) << command << ": " << result.errors;
    if (fs::exists(out)) Load_Scene_File(out.string(), scene);
    return scene;
  }
};

// Tubes run from the second point to the first; a tube whose ends coincide is still written and a row without a
// radius is passed over. Tanks lie along two points or stand on one, each
// in a group of its ID with its label raised by the row's offset above
// the tank's top.
TEST_F(SceneObjectBatchTest, tubes_and_tanks_are_placed_between_their_rows_points) {
  Write_Typed_Sheet(site / "Tubes.ovDat", {text, colour, x, y, z, x, y, z, z},
                    {{"A", "255", "10", "20", "30", "40", "50", "60", "3"},
                     {"Dot", "65280", "5", "5", "5", "5", "5", "5", "1"},
                     {"None", "255", "1", "2", "3", "4", "5", "6", ""}});
  pugi::xml_document tubes = scene_of(
      "Tubes.ovDat",
      Column_Lines("TUBES", {"ID_COLUMN", "COLOR_COLUMN", "X1_COLUMN", "Y1_COLUMN", "Z1_COLUMN", "X2_COLUMN",
                             "Y2_COLUMN", "Z2_COLUMN", "RADIUS_COLUMN"}) +
          "DEFINE: TUBES GROUP_NAME Pipes\r\n",
      "tubes");
  const auto cylinders = Select(tubes, "//GROUP[@Name='Pipes']/CYLINDERS");
  ASSERT_EQ(cylinders.size(), 2u);
  EXPECT_STREQ(cylinders[0].child_value("NAME"), "A");
  EXPECT_STREQ(cylinders[1].child_value("NAME"), "Dot");
  const pugi::xml_node a = cylinders[0].child("CYLINDER");
  Expect_Points(Vertices_Of(a), {{40, 50, 60}, {10, 20, 30}});
  EXPECT_NEAR(a.child("RADIUS").text().as_double(), 3, 1e-9);
  Expect_Points(Vertices_Of(cylinders[1].child("CYLINDER")), {{5, 5, 5}, {5, 5, 5}});

  Write_Typed_Sheet(site / "HTanks.ovDat", {text, x, y, x, y, z, z, z, colour},
                    {{"T1", "0", "0", "20", "0", "5", "2", "3", "255"}});
  pugi::xml_document lying = scene_of(
      "HTanks.ovDat",
      Column_Lines("H_TANKS", {"ID_COLUMN", "X1_COLUMN", "Y1_COLUMN", "X2_COLUMN", "Y2_COLUMN", "Z_COLUMN",
                               "RADIUS_COLUMN", "OFFSET_COLUMN", "COLOR_COLUMN"}) +
          "DEFINE: H_TANKS GROUP_NAME Tanks\r\nDEFINE: H_TANKS PLOT_LABELS Yes\r\n",
      "h_tanks");
  const auto tank = Select(lying, "//GROUP[@Name='Tanks']/GROUP[@Name='T1']/CYLINDERS");
  ASSERT_EQ(tank.size(), 1u);
  EXPECT_STREQ(tank[0].child_value("NAME"), "Tank");
  Expect_Points(Vertices_Of(tank[0].child("CYLINDER")), {{20, 0, 5}, {0, 0, 5}});
  // The text point (three above the top), then the anchor at the top.
  const auto label = Select(lying, "//GROUP[@Name='T1']/BMPTEXT/TEXT_DATA");
  ASSERT_EQ(label.size(), 1u);
  EXPECT_STREQ(label[0].child_value("CAPTION"), "T1");
  Expect_Points(Vertices_Of(label[0]), {{10, 0, 10}, {10, 0, 7}});

  Write_Typed_Sheet(site / "VTanks.ovDat", {text, x, y, z, z, z, z, colour},
                    {{"V1", "7", "8", "100", "2", "15", "1", "65535"}});
  pugi::xml_document standing = scene_of(
      "VTanks.ovDat",
      Column_Lines("V_TANKS", {"ID_COLUMN", "X_COLUMN", "Y_COLUMN", "Z_COLUMN", "RADIUS_COLUMN", "HEIGHT_COLUMN",
                               "OFFSET_COLUMN", "COLOR_COLUMN"}) +
          "DEFINE: V_TANKS GROUP_NAME Tanks\r\nDEFINE: V_TANKS PLOT_LABELS No\r\n",
      "v_tanks");
  const auto upright = Select(standing, "//GROUP[@Name='V1']/CYLINDERS/CYLINDER");
  ASSERT_EQ(upright.size(), 1u);
  Expect_Points(Vertices_Of(upright[0]), {{7, 8, 115}, {7, 8, 100}});
  EXPECT_TRUE(Select(standing, "//BMPTEXT").empty());
}

// Flat panels take the row's one elevation at all four corners; upright
// panels stand between two points and two elevations. Image cubes put the
// six faces in the order top, base, west, east, south, north; with a width
// unlike the depth the west face spans the depth and the south face the
// width. A cube row with a face image that does not exist is not drawn.
TEST_F(SceneObjectBatchTest, image_panels_and_cubes_put_their_images_on_the_right_corners) {
  for (const char* name : {"a.png", "b.png"}) std::ofstream(site / name) << "image";
  Write_Typed_Sheet(site / "Flat.ovDat", {text, file, x, y, x, y, x, y, x, y, z},
                    {{"Map", "a.png", "0", "0", "0", "10", "10", "10", "10", "0", "42"},
                     {"Lost", "none.png", "0", "0", "0", "10", "10", "10", "10", "0", "42"}});
  pugi::xml_document flat = scene_of(
      "Flat.ovDat",
      Column_Lines("H_PANELS", {"NAME_COLUMN", "FILE_COLUMN", "X1_COLUMN", "Y1_COLUMN", "X2_COLUMN", "Y2_COLUMN",
                                "X3_COLUMN", "Y3_COLUMN", "X4_COLUMN", "Y4_COLUMN", "Z_COLUMN"}) +
          "DEFINE: H_PANELS GROUP_NAME Panels\r\nDEFINE: H_PANELS TRANSPARENT No\r\n",
      "h_panels");
  const auto panels = Select(flat, "//GROUP[@Name='Panels']/BITMAP");
  ASSERT_EQ(panels.size(), 1u);
  EXPECT_STREQ(panels[0].child_value("NAME"), "Map");
  EXPECT_EQ(fs::path(panels[0].child_value("BITMAP_NAME")).filename(), "a.png");
  // The rectangle is kept north-east, north-west, south-west, south-east:
  // the third, second, first and fourth corners.
  Expect_Points(Vertices_Of(panels[0].child("RECTANGLE_3D")), {{10, 10, 42}, {0, 10, 42}, {0, 0, 42}, {10, 0, 42}});

  Write_Typed_Sheet(site / "Upright.ovDat", {text, file, x, y, x, y, z, z},
                    {{"Wall", "b.png", "0", "0", "30", "40", "5", "25"}});
  pugi::xml_document upright = scene_of(
      "Upright.ovDat",
      Column_Lines("V_PANELS", {"NAME_COLUMN", "FILE_COLUMN", "X1_COLUMN", "Y1_COLUMN", "X2_COLUMN", "Y2_COLUMN",
                                "Z1_COLUMN", "Z2_COLUMN"}) +
          "DEFINE: V_PANELS GROUP_NAME Panels\r\n",
      "v_panels");
  const auto wall = Select(upright, "//GROUP[@Name='Panels']/BITMAP/RECTANGLE_3D");
  ASSERT_EQ(wall.size(), 1u);
  Expect_Points(Vertices_Of(wall[0]), {{30, 40, 25}, {0, 0, 25}, {0, 0, 5}, {30, 40, 5}});

  Write_Typed_Sheet(site / "Cubes.ovDat", {text, x, y, z, z, z, z, file, file, file, file, file, file},
                    {{"Box", "50", "50", "10", "4", "2", "6", "a.png", "a.png", "a.png", "b.png", "a.png", "b.png"},
                     {"Gap", "0", "0", "0", "1", "1", "1", "a.png", "a.png", "a.png", "a.png", "a.png", "no.png"}});
  pugi::xml_document cubes = scene_of(
      "Cubes.ovDat",
      Column_Lines("PICCUBE", {"TITLE_COLUMN", "X_COLUMN", "Y_COLUMN", "Z_COLUMN", "WIDTH_COLUMN", "DEPTH_COLUMN",
                               "HEIGHT_COLUMN", "TOP_COLUMN", "BASE_COLUMN", "WEST_COLUMN", "EAST_COLUMN",
                               "SOUTH_COLUMN", "NORTH_COLUMN"}) +
          "DEFINE: PICCUBE GROUP_NAME Cubes\r\nDEFINE: PICCUBE FIXED_DIMENSIONS No\r\n",
      "pic_cube");
  EXPECT_TRUE(Select(cubes, "//GROUP[@Name='Gap']").empty());
  const auto faces = Select(cubes, "//GROUP[@Name='Cubes']/GROUP[@Name='Box']/BITMAP");
  ASSERT_EQ(faces.size(), 6u);
  const char* order[6] = {"Top", "Base", "West", "East", "South", "North"};
  for (int k = 0; k < 6; ++k) EXPECT_STREQ(faces[k].child_value("NAME"), order[k]);
  EXPECT_EQ(fs::path(faces[3].child_value("BITMAP_NAME")).filename(), "b.png");
  // West: (x-w, y+d, z-h), (x-w, y+d, z+h), (x-w, y-d, z+h), (x-w, y-d, z-h)
  // with w 2, d 1, h 3, kept as third, second, first, fourth.
  Expect_Points(Vertices_Of(faces[2].child("RECTANGLE_3D")), {{48, 49, 13}, {48, 51, 13}, {48, 51, 7}, {48, 49, 7}});
  // South spans the width: x from 48 to 52 at y 49.
  Expect_Points(Vertices_Of(faces[4].child("RECTANGLE_3D")), {{52, 49, 13}, {48, 49, 13}, {48, 49, 7}, {52, 49, 7}});
}

// Triangles are filled, named "Triangle" without a title, or outlined in
// three segments named "Triangle Outline". The perimeter is one strip of
// vertex pairs from lower to upper elevation. Flow paths start a tube
// chain at each change of path name, with no tube between two paths and
// an empty chain for a path of one row.
TEST_F(SceneObjectBatchTest, triangles_perimeter_and_flow_paths_follow_the_rows) {
  Write_Typed_Sheet(site / "Tri.ovDat", {text, colour, x, y, z, x, y, z, x, y, z},
                    {{"", "255", "0", "0", "0", "10", "0", "1", "0", "10", "2"}});
  const std::string tri_columns =
      Column_Lines("3D_TRIANGLES", {"TITLE_COLUMN", "COLOR_COLUMN", "X1_COLUMN", "Y1_COLUMN", "Z1_COLUMN",
                                    "X2_COLUMN", "Y2_COLUMN", "Z2_COLUMN", "X3_COLUMN", "Y3_COLUMN", "Z3_COLUMN"});
  pugi::xml_document filled = scene_of("Tri.ovDat", tri_columns + "DEFINE: 3D_TRIANGLES OUTLINE No\r\n",
                                       "triangles_3d");
  const auto triangle = Select(filled, "//GROUP[@Name='Triangles']/GROUP/TRIANGLE");
  ASSERT_EQ(triangle.size(), 1u);
  EXPECT_STREQ(triangle[0].child_value("NAME"), "Triangle");
  Expect_Points(Vertices_Of(triangle[0]), {{0, 0, 0}, {10, 0, 1}, {0, 10, 2}});
  pugi::xml_document outlined = scene_of(
      "Tri.ovDat", tri_columns + "DEFINE: 3D_TRIANGLES OUTLINE Yes\r\nDEFINE: 3D_TRIANGLES THICKNESS 3\r\n",
      "triangles_3d");
  const auto outline = Select(outlined, "//GROUP[@Name='Triangles']/GROUP/LINES");
  ASSERT_EQ(outline.size(), 1u);
  EXPECT_STREQ(outline[0].child_value("NAME"), "Triangle Outline");
  EXPECT_EQ(outline[0].child("LINE_WIDTH").text().as_int(), 3);
  Expect_Points(Vertices_Of(outline[0]),
                {{0, 0, 0}, {10, 0, 1}, {10, 0, 1}, {0, 10, 2}, {0, 10, 2}, {0, 0, 0}});

  Write_Typed_Sheet(site / "Fence.ovDat", {x, y, z, z}, {{"0", "0", "-5", "5"}, {"10", "0", "-6", "6"}});
  pugi::xml_document fence = scene_of(
      "Fence.ovDat",
      Column_Lines("PERIMETER_3D", {"X_COLUMN", "Y_COLUMN", "Z_MIN_COLUMN", "Z_MAX_COLUMN"}) +
          "DEFINE: PERIMETER_3D COLOR 255\r\n",
      "perimeter_3d");
  const auto strip = Select(fence, "//GROUP[@Name='Perimeter']/TRI_LIST");
  ASSERT_EQ(strip.size(), 1u);
  EXPECT_STREQ(strip[0].child_value("NAME"), "Vertices");
  Expect_Points(Vertices_Of(strip[0]), {{0, 0, -5}, {0, 0, 5}, {10, 0, -6}, {10, 0, 6}});

  Write_Typed_Sheet(site / "Flow.ovDat", {text, x, y, z, colour},
                    {{"P1", "0", "0", "0", "255"},
                     {"P1", "10", "0", "0", "255"},
                     {"P1", "10", "10", "0", ""},
                     {"P2", "50", "50", "0", "255"},
                     {"P3", "70", "70", "0", "255"},
                     {"P3", "80", "70", "0", "65280"}});
  pugi::xml_document flow = scene_of(
      "Flow.ovDat",
      Column_Lines("FLOWLINE", {"PATH_COLUMN", "X_COLUMN", "Y_COLUMN", "Z_COLUMN", "COLOR_COLUMN"}) +
          "DEFINE: FLOWLINE RADIUS 0.5\r\n",
      "flowlines");
  const auto paths = Select(flow, "//GROUP[@Name='Flowlines']/CYLINDERS");
  ASSERT_EQ(paths.size(), 3u);
  EXPECT_STREQ(paths[0].child_value("NAME"), "Path: P1");
  EXPECT_STREQ(paths[1].child_value("NAME"), "Path: P2");
  const auto p1 = Select(flow, "//CYLINDERS[NAME='Path: P1']/CYLINDER");
  ASSERT_EQ(p1.size(), 2u);
  Expect_Points(Vertices_Of(p1[0]), {{10, 0, 0}, {0, 0, 0}});
  Expect_Points(Vertices_Of(p1[1]), {{10, 10, 0}, {10, 0, 0}});
  // An empty colour cell reads as black.
  EXPECT_EQ(p1[0].child("COLOR").attribute("Red").as_int(), 255);
  EXPECT_EQ(p1[1].child("COLOR").attribute("Red").as_int(), 0);
  EXPECT_NEAR(p1[0].child("RADIUS").text().as_double(), 0.5, 1e-9);
  EXPECT_TRUE(Select(flow, "//CYLINDERS[NAME='Path: P2']/CYLINDER").empty());
  const auto p3 = Select(flow, "//CYLINDERS[NAME='Path: P3']/CYLINDER");
  ASSERT_EQ(p3.size(), 1u);
  Expect_Points(Vertices_Of(p3[0]), {{80, 70, 0}, {70, 70, 0}});
}

}  // namespace
