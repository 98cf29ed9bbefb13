// The 3D graphics command files compiled by the program in batch mode, the
// written scene read back and checked element by element.

#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "Scenaro3D/scene_document.h"
#include "Scenaro3D/scene_vectors.h"
#include "Scenaro3D/scene_xml_values.h"
#include "maps/batch_run.h"
#include "modeling/grid/grd.h"

namespace {

using Points = std::vector<TVector3>;

// The scene's GROUP elements by name, at any depth.
pugi::xml_node Group_Named(pugi::xml_node root, const std::string& name) {
  return root.find_node([&name](pugi::xml_node node) {
    return std::string(node.name()) == "GROUP" && node.attribute("Name").value() == name;
  });
}

// The direct children of a kind.
std::vector<pugi::xml_node> Children(pugi::xml_node parent, const char* tag) {
  std::vector<pugi::xml_node> found;
  for (pugi::xml_node child : parent.children(tag)) found.push_back(child);
  return found;
}

// The vertices of an element, its own and those of its children, in order,
// as easting, northing, elevation (the scene reader's vectors have y up).
Points Vertices(pugi::xml_node element) {
  Points points;
  for (pugi::xml_node node = element.first_child(); node; node = node.next_sibling()) {
    TVector3 v;
    if (XMLReadVertex3D(node, v))
      points.push_back({v.x, v.z, v.y});
    else
      for (const TVector3& w : Vertices(node)) points.push_back(w);
  }
  return points;
}

double Child_Real(pugi::xml_node element, const char* tag, int which = 0) {
  for (pugi::xml_node child : element.children(tag))
    if (which-- == 0) return XMLReadFloat(child);
  return std::nan("");
}

void Expect_Points(const Points& got, const Points& want, const std::string& what) {
  ASSERT_EQ(got.size(), want.size()) << what;
  for (std::size_t i = 0; i < got.size(); ++i) {
    EXPECT_NEAR(got[i].x, want[i].x, 1e-9) << what << " vertex " << i;
    EXPECT_NEAR(got[i].y, want[i].y, 1e-9) << what << " vertex " << i;
    EXPECT_NEAR(got[i].z, want[i].z, 1e-9) << what << " vertex " << i;
  }
}

class Ascii3DBatchTest : public ov_test::BatchMapTest {
 protected:
  pugi::xml_document scene;
  pugi::xml_node data;

  void compile(const std::string& commands) {
    ov_test::write_file(site / "Objects.txt", commands);
    const ov_test::batch_result run = run_script(
        "Objects.ocl",
        "DEFINE: SURFACEOBJ INPUT Objects.txt\r\nDEFINE: SURFACEOBJ ELEVATION 100\r\n"
        "DEFINE: GENERAL 3D_OUTPUT Objects.du3z\r\nEXECUTE: surfaceobj\r\n");
    ASSERT_EQ(run.exit_code, 0) << run.errors;
    Load_Scene_File((site / "Objects.du3z").string(), scene);
    data = scene.child("S3D").child("GROUP");
    ASSERT_TRUE(data);
  }
};

TEST_F(Ascii3DBatchTest, every_kind_of_object_is_written_where_and_as_the_file_says) {
  compile(
      ": a depot, its haul road, a fence and the markers of the yard\r\n"
      "BUILDING_HEIGHT: 12\r\n"
      "BUILDING: Depot\r\n0 0\r\n40 0\r\n40 20\r\n0 20\r\nEND:\r\n"
      "ROAD_WIDTH: 8   { half of it either side\r\n"
      "ROAD: Haul Road\r\n0 -20\r\n100 -20\r\n100 50\r\nEND:\r\n"
      "WALL_HEIGHT: 3\r\n"
      "WALL: Fence\r\n0 100\r\n50 100\r\n50 150\r\n100 150\r\nEND:\r\n"
      "GROUP_START: Markers\r\n"
      "CONE: 200 200 Pile\r\n"
      "CYLINDER_RADIUS: 2\r\nCYLINDER: 210 200 Well\r\n"
      "OBLATE_H_RADIUS: 5\r\nOBLATE_V_RADIUS: 2\r\nOBLATE: 220 200 Tank\r\n"
      "GROUP_END:\r\n"
      "LABEL_HEIGHT: 30\r\nLABEL: 230 200 \"North Gate\"\r\n"
      "HALT:\r\n"
      "CONE: 0 0 After the halt\r\n");

  // The building: four walls (the last closing the outline) from the ground
  // at 100 to 112, a roof of two triangles at 112, its area and its label.
  pugi::xml_node depot = Group_Named(data, "Depot");
  ASSERT_TRUE(depot);
  const auto walls = Children(Group_Named(depot, "Walls"), "TRI_LIST");
  ASSERT_EQ(walls.size(), 4u);
  Expect_Points(Vertices(walls[0]), {{0, 0, 112}, {0, 0, 100}, {40, 0, 112}, {40, 0, 100}}, "first wall");
  Expect_Points(Vertices(walls[3]), {{0, 20, 112}, {0, 20, 100}, {0, 0, 112}, {0, 0, 100}}, "closing wall");
  const auto roof = Children(Group_Named(depot, "Roof"), "TRIANGLE");
  ASSERT_EQ(roof.size(), 2u);
  double roof_area = 0;
  for (pugi::xml_node triangle : roof) {
    const Points p = Vertices(triangle);
    ASSERT_EQ(p.size(), 3u);
    for (const TVector3& v : p) EXPECT_EQ(v.z, 112);
    roof_area += std::fabs((p[1].x - p[0].x) * (p[2].y - p[0].y) - (p[2].x - p[0].x) * (p[1].y - p[0].y)) / 2;
  }
  EXPECT_NEAR(roof_area, 800, 1e-9) << "the roof covers the outline once";
  EXPECT_STREQ(depot.child("INFO").text().get(), "Area = 800.0");
  pugi::xml_node depot_label = depot.child("BMPTEXT").child("TEXT_DATA");
  EXPECT_STREQ(depot_label.child("CAPTION").text().get(), "Depot");
  Expect_Points(Vertices(depot_label), {{20, 10, 150}, {20, 10, 100}}, "building label");

  // The road: 8 wide, two segments and the connector at the bend.
  const auto road = Children(Group_Named(data, "Haul Road"), "TRI_LIST");
  ASSERT_EQ(road.size(), 3u);
  EXPECT_STREQ(road[0].child("NAME").text().get(), "Segment");
  Expect_Points(Vertices(road[0]), {{0, -16, 100}, {100, -16, 100}, {0, -24, 100}, {100, -24, 100}}, "segment");
  EXPECT_STREQ(road[2].child("NAME").text().get(), "Connector");

  // The wall: three panels, not closed, 3 high.
  const auto fence = Children(Group_Named(data, "Fence"), "TRI_LIST");
  ASSERT_EQ(fence.size(), 3u);
  Expect_Points(Vertices(fence[0]), {{0, 100, 100}, {0, 100, 103}, {50, 100, 100}, {50, 100, 103}}, "fence");

  // The point objects in their group, at the ground elevation.
  pugi::xml_node markers = Group_Named(data, "Markers");
  ASSERT_TRUE(markers);
  pugi::xml_node cone = markers.child("CONES");
  EXPECT_STREQ(cone.child("NAME").text().get(), "Pile");
  EXPECT_EQ(Child_Real(cone, "RADIUS"), 10);
  Expect_Points(Vertices(cone), {{200, 200, 100}, {200, 200, 125}}, "cone");
  pugi::xml_node cylinder = markers.child("CYLINDERS").child("CYLINDER");
  Expect_Points(Vertices(cylinder), {{210, 200, 100}, {210, 200, 150}}, "cylinder");
  EXPECT_EQ(Child_Real(cylinder, "RADIUS"), 2);
  pugi::xml_node oblate = markers.child("OBLATES").child("SPHERE");
  Expect_Points(Vertices(oblate), {{220, 200, 100}}, "oblate");
  EXPECT_EQ(Child_Real(oblate, "RADIUS", 0), 5);
  EXPECT_EQ(Child_Real(oblate, "RADIUS", 1), 2);

  // The label after the group's end, back in the scene's own group; nothing
  // after the halt.
  pugi::xml_node gate = data.child("BMPTEXT").child("TEXT_DATA");
  EXPECT_STREQ(gate.child("CAPTION").text().get(), "North Gate");
  Expect_Points(Vertices(gate), {{240, 210, 130}, {230, 200, 100}}, "label");
  EXPECT_FALSE(data.child("CONES"));
  std::size_t cones = 0;
  for (pugi::xpath_node found : scene.select_nodes("//CONES")) cones += found.node() ? 1 : 0;
  EXPECT_EQ(cones, 1u);
}

TEST_F(Ascii3DBatchTest, concave_outlines_straight_roads_and_label_heights) {
  compile(
      "BUILDING_LABEL_HEIGHT: 30\r\n"
      "BUILDING: Ell\r\n30 0\r\n30 10\r\n10 10\r\n10 30\r\n0 30\r\n0 0\r\nEND:\r\n"
      "ROAD: Straight\r\n0 -10\r\n50 -10\r\n100 -10\r\nEND:\r\n"
      "ROAD: Empty\r\nEND:\r\n");
  // An L of area 500, begun at a corner that does not see the whole outline:
  // its roof covers it exactly, no triangle over the notch.
  pugi::xml_node ell = Group_Named(data, "Ell");
  double roof_area = 0;
  for (pugi::xml_node triangle : Children(Group_Named(ell, "Roof"), "TRIANGLE")) {
    const Points p = Vertices(triangle);
    ASSERT_EQ(p.size(), 3u);
    roof_area += std::fabs((p[1].x - p[0].x) * (p[2].y - p[0].y) - (p[2].x - p[0].x) * (p[1].y - p[0].y)) / 2;
    const double cx = (p[0].x + p[1].x + p[2].x) / 3, cy = (p[0].y + p[1].y + p[2].y) / 3;
    EXPECT_FALSE(cx > 10 && cy > 10) << "a roof triangle over the notch at " << cx << ", " << cy;
  }
  EXPECT_NEAR(roof_area, 500, 1e-9);
  EXPECT_EQ(Children(Group_Named(ell, "Walls"), "TRI_LIST").size(), 6u);
  EXPECT_STREQ(ell.child("INFO").text().get(), "Area = 500.0");
  // The label height is the label's Z offset under its other name.
  const Points label = Vertices(ell.child("BMPTEXT").child("TEXT_DATA"));
  ASSERT_EQ(label.size(), 2u);
  EXPECT_EQ(label[0].z, 130);

  // Three vertices in a line: two segments, no connector.
  const auto straight = Children(Group_Named(data, "Straight"), "TRI_LIST");
  ASSERT_EQ(straight.size(), 2u);
  for (pugi::xml_node segment : straight) EXPECT_STREQ(segment.child("NAME").text().get(), "Segment");
  // A road without vertices is its empty group.
  pugi::xml_node empty = Group_Named(data, "Empty");
  ASSERT_TRUE(empty);
  EXPECT_FALSE(empty.child("TRI_LIST"));
}

TEST_F(Ascii3DBatchTest, warped_objects_stand_on_the_nearest_ground_node_and_off_the_grid_at_the_elevation) {
  // Ground 0-100 by 10 in both directions, rising 1 per unit east from 200.
  TGrd ground;
  ground.AllocateNewGrid({0, 100, 10, 11, 0, 100, 10, 11});
  for (int i = 0; i < 11; ++i)
    for (int j = 0; j < 11; ++j) ground.Save_Node(i, j, 200 + 10 * i);
  ASSERT_TRUE(ground.Save((site / "Ground.OvGrd").string()));
  ov_test::write_file(site / "Objects.txt",
                      "CONE: 32 40 On\r\nCONE: 500 500 Off\r\nROAD_WIDTH: 2\r\nROAD: Slope\r\n0 50\r\n35 50\r\nEND:\r\n");
  const ov_test::batch_result run = run_script(
      "Warp.ocl",
      "DEFINE: SURFACEOBJ INPUT Objects.txt\r\nDEFINE: SURFACEOBJ ELEVATION 100\r\nDEFINE: SURFACEOBJ WARP Yes\r\n"
      "DEFINE: SURFACEOBJ SURFACE Ground.OvGrd\r\nDEFINE: GENERAL 3D_OUTPUT Warp.du3z\r\nEXECUTE: surfaceobj\r\n");
  ASSERT_EQ(run.exit_code, 0) << run.errors;
  Load_Scene_File((site / "Warp.du3z").string(), scene);
  data = scene.child("S3D").child("GROUP");
  const auto cones = Children(data, "CONES");
  ASSERT_EQ(cones.size(), 2u);
  Expect_Points(Vertices(cones[0]), {{32, 40, 230}, {32, 40, 255}}, "cone on the grid");
  Expect_Points(Vertices(cones[1]), {{500, 500, 100}, {500, 500, 125}}, "cone off the grid");
  // 35 long over a grid of spacing 10: four stretches of 8.75, each corner on
  // its nearest node.
  const auto road = Children(Group_Named(data, "Slope"), "TRI_LIST");
  ASSERT_EQ(road.size(), 4u);
  Expect_Points(Vertices(road[0]), {{0, 51, 200}, {8.75, 51, 210}, {0, 49, 200}, {8.75, 49, 210}}, "first stretch");
}

TEST_F(Ascii3DBatchTest, a_file_with_three_faults_reports_all_three_and_writes_no_scene) {
  ov_test::write_file(site / "Bad.txt",
                      "CONE: 10 ten Pile\r\n"
                      "BUILDING_HEIGHT: high\r\n"
                      "CYLINDER: 5 5 Stack\r\n"
                      "ROAD: Track\r\n0 0\r\n5 x\r\n10 0\r\nEND:\r\n");
  const ov_test::batch_result run = run_script(
      "Bad.ocl",
      "DEFINE: SURFACEOBJ INPUT Bad.txt\r\nDEFINE: GENERAL 3D_OUTPUT Bad.du3z\r\nEXECUTE: surfaceobj\r\n");
  EXPECT_NE(run.exit_code, 0);
  EXPECT_NE(run.errors.find("3 errors"), std::string::npos) << run.errors;
  for (const char* fault : {"Bad.txt:1: Bad \"Y\" field: \"ten\"", "Bad.txt:2: Bad \"height\" field: \"high\"",
                            "Bad.txt:6: Bad \"Y\" field: \"x\""})
    EXPECT_NE(run.errors.find(fault), std::string::npos) << fault << "\n" << run.errors;
  EXPECT_EQ(run.errors.find("Bad.txt:3:"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(site / "Bad.du3z"));
}

}  // namespace
