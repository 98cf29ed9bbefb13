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
