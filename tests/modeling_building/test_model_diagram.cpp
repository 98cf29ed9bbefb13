/*
 * Checks the engine that closes the sides of a gridded unit, working on small synthetic grids
 * whose expected walls and nulls can be worked out by hand. The fixture gives each test an engine
 * with an empty scene. The wall tests pass an upper and a lower grid to the panel builder and read
 * the resulting triangles back from the scene's XML. The thinning test instead compares the grids
 * in memory with the clipped files on disk.
 */
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "model_building/model_engines/model_diagram.h"
#include "modeling/grid/grd.h"
#include "modeling_building/diagram_sample_project.h"
#include "scene3d_output/writer/s3d_object.h"

namespace ov_test {
namespace {

namespace fs = std::filesystem;

// Lies below the -9.99999E26 threshold that the tests use to recognise a null node.
constexpr double hole = -1E27;

class ModelDiagramTest : public DiagramProjectTest {
 protected:
  // Built from the base fixture's gridding and block modelling members, so it has to be released
  // before they are torn down.
  std::unique_ptr<TMake_Model_Diagram> engine;

  void SetUp() override {
    DiagramProjectTest::SetUp();
    // A skip raised in the base SetUp only returns from that function, so it must be tested again
    // here before the engine is built.
    if (IsSkipped()) return;
    engine = std::make_unique<TMake_Model_Diagram>(gridding, block_modeling, Read_Diagram_Options());
    engine->S3D = std::make_unique<s3d_object>("", true);
  }
  void TearDown() override {
    engine.reset();
    DiagramProjectTest::TearDown();
  }

  // A grid of nx by ny nodes 10 apart from (0, 0), each from the function.
  template <typename F>
  static TGrd grid(int nx, int ny, F value) {
    TGrd g;
    // The maximum is the last node's coordinate: 5 nodes at spacing 10 run from 0 to 40.
    g.AllocateNewGrid(blok_type{0, 10.0 * (nx - 1), 10, nx, 0, 10.0 * (ny - 1), 10, ny});
    for (int i = 0; i < nx; ++i)
      for (int j = 0; j < ny; ++j) g.Save_Node(i, j, value(i, j));
    return g;
  }
  // The interior walls the panels wrote, each as its four vertices.
  static std::vector<std::vector<std::array<double, 3>>> walls(pugi::xml_node parent) {
    std::vector<std::vector<std::array<double, 3>>> out;
    for (const pugi::xpath_node& t : parent.select_nodes(".//TRI_LIST")) {
      // Triangle lists with other names are ignored, so the counts cover interior walls only, in
      // document order.
      if (std::string(t.node().child_value("NAME")) != "Int") continue;
      std::vector<std::array<double, 3>> v;
      for (pugi::xml_node p : t.node().children("VERTEX_3D"))
        v.push_back({std::stod(p.child_value("X")), std::stod(p.child_value("Y")), std::stod(p.child_value("Z"))});
      out.push_back(v);
    }
    return out;
  }
};

TEST_P(ModelDiagramTest, AHoleInTheUpperSurfaceIsWalledAtEachCornerByItsEdgeNeighbours) {
  // Upper 20 + i rising eastward, a hole at (2, 2); lower 5.
  TGrd upper = grid(5, 5, [](int i, int j) { return i == 2 && j == 2 ? hole : 20.0 + i; });
  const TGrd lower = grid(5, 5, [](int, int) { return 5.0; });
  pugi::xml_node parent = engine->S3D->group("Unit");
  ASSERT_TRUE(engine->Create_Edge_Panels(parent, upper, lower, 255));
  const auto found = walls(parent);
  // The hole's four edge neighbours, taken in adjacent pairs, give one wall per corner. Node (2,
  // 1) lies at x 20, y 10 with an upper value of 20 + 2 = 22.
  ASSERT_EQ(found.size(), 4u);
  // The first corner: (2, 1) then (1, 2); tops first, then bottoms.
  const std::vector<std::array<double, 3>> first{{20, 10, 22}, {10, 20, 21}, {20, 10, 5}, {10, 20, 5}};
  EXPECT_EQ(found[0], first);
  // The fourth corner pairs (3, 2) with (2, 1).
  const std::vector<std::array<double, 3>> last{{30, 20, 23}, {20, 10, 22}, {30, 20, 5}, {20, 10, 5}};
  EXPECT_EQ(found[3], last);
}

TEST_P(ModelDiagramTest, ALoneNodeIsPrunedBeforeWallsAndANullLowerValueTakesTheUpper) {
  // A lone node would be walled from every null neighbour around it.
  TGrd lone = grid(5, 5, [](int i, int j) { return i == 2 && j == 2 ? 30.0 : hole; });
  const TGrd flat = grid(5, 5, [](int, int) { return 5.0; });
  pugi::xml_node a = engine->S3D->group("Lone");
  ASSERT_TRUE(engine->Create_Edge_Panels(a, lone, flat, 255));
  EXPECT_TRUE(walls(a).empty());
  // The pruning alters the caller's own upper grid, not a private copy.
  EXPECT_LE(lone.data[2][2], -9.99999E26) << "pruned in memory";

  // A pair of neighbours beside a hole, the lower surface missing there:
  // the wall has no height.
  TGrd upper = grid(3, 3, [](int i, int j) { return i == 1 && j == 1 ? hole : 40.0; });
  const TGrd lower = grid(3, 3, [](int, int) { return hole; });
  pugi::xml_node b = engine->S3D->group("No base");
  ASSERT_TRUE(engine->Create_Edge_Panels(b, upper, lower, 255));
  const auto found = walls(b);
  ASSERT_EQ(found.size(), 4u);
  // With the lower surface null everywhere, the bottom vertices also take the upper value 40.
  for (const auto& w : found)
    for (const auto& v : w) EXPECT_EQ(v[2], 40.0);
}

TEST_P(ModelDiagramTest, ThinningNullsThinAndOneSidedNodesAndWritesClippedCopiesOnlyWhenItChangedSomething) {
  const fs::path folder = project;
  struct {
    const char* name;
    double base_00, base_11;
    bool changes;
  } const cases[] = {
      {"Thick", 5, 5, false},
      {"Zero", 10, 5, true},   // zero thickness at the cutoff 0
      {"Holed", 5, hole, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TGrd top = grid(3, 3, [](int, int) { return 10.0; });
    TGrd base = grid(3, 3, [&](int i, int j) { return i == 0 && j == 0 ? c.base_00 : i == 1 && j == 1 ? c.base_11 : 5.0; });
    std::string top_file = (folder / (std::string(c.name) + "_Top.OvGrd")).string();
    std::string base_file = (folder / (std::string(c.name) + "_Base.OvGrd")).string();
    // Both file names are passed as variables because the call may redirect them: after a change,
    // top_file names the clipped copy.
    ASSERT_TRUE(engine->set_node_values_to_null_where_thickness_is_below_cutoff(top_file, base_file, 0, top, base));
    const std::string clipped_top = (folder / (std::string(c.name) + "_Top_clipped.OvGrd")).string();
    EXPECT_EQ(top_file == clipped_top, c.changes);
    EXPECT_EQ(fs::exists(clipped_top), c.changes);
    // At (0, 0) "Zero" has thickness 10 - 10 = 0, which a cutoff of 0 already removes; "Holed"
    // lacks only its base at (1, 1), yet the top is nulled there too.
    const bool nulled_00 = c.base_00 == 10, nulled_11 = c.base_11 == hole;
    EXPECT_EQ(top.data[0][0] <= -9.99999E26, nulled_00);
    EXPECT_EQ(base.data[0][0] <= -9.99999E26, nulled_00);
    EXPECT_EQ(top.data[1][1] <= -9.99999E26, nulled_11);
    EXPECT_EQ(top.data[2][2], 10.0);
    if (c.changes) {
      // Reloading shows that the nulls reached the file and not just the grids in memory.
      TGrd saved;
      std::string name = clipped_top;
      ASSERT_TRUE(saved.Load(name, ""));
      EXPECT_EQ(saved.data[0][0] <= -9.99999E26, nulled_00);
      EXPECT_EQ(saved.data[1][1] <= -9.99999E26, nulled_11);
    }
  }
}

OV_DB_PROVIDERS(ModelDiagramTest);

}  // namespace
}  // namespace ov_test
