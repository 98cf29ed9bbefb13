// The datasheet tools that combine listed files, run by the built program
// from scripts: the plot montage (montage), the weighted anomaly grid
// (anomaly_map) and the polygon connector (gu_polyconnector), their plots,
// grid nodes and scene triangles read back by value.

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "Scenaro3D/scene_document.h"
#include "modeling/grid/grd.h"
#include "plot2d/sc_line.h"
#include "tool_batch_fixture.h"

namespace {

namespace fs = std::filesystem;

class CombiningBatchTest : public tool_test::ToolBatchTest {
 protected:
  ov_test::batch_run run(const std::string& lines) { return ToolBatchTest::run("0 100 10 0 100 10 0 100 10", lines); }

  static void save_grid(const fs::path& file, std::int32_t nodes, const std::function<double(int, int)>& value) {
    TGrd grid;
    grid.AllocateNewGrid(blok_type{0, 10.0 * (nodes - 1), 10, nodes, 0, 10.0 * (nodes - 1), 10, nodes});
    for (int x = 0; x < nodes; ++x)
      for (int y = 0; y < nodes; ++y) grid.Save_Node(x, y, value(x, y));
    ASSERT_TRUE(grid.Save(file.string()));
  }

  static TGrd load_grid(const fs::path& file) {
    TGrd grid;
    std::string name = file.string();
    EXPECT_TRUE(grid.Load(name, "")) << name;
    return grid;
  }
};

// Two plots scaled into their rows' rectangles: a diagonal over 0 to 10
// into 100 to 200, a line over 0 to 2 by 0 to 1 into 0 to 50 each way. A
// missing plot adds nothing; a flat one (a level line has no height to
// scale) fails the command.
TEST_F(CombiningBatchTest, montage_scales_each_plot_into_its_rectangle) {
  const auto make_plot = [this](const char* name, double x1, double y1, double x2, double y2, TColor colour) {
    std::unique_ptr<TGPrime> plot = Create_Plot_Document("", "");
    plot->Save_Line(0, LType{psSolid, 1, colour}, x1, y1, x2, y2, true);
    ASSERT_TRUE(plot->SaveToFile((site / name).string()));
  };
  make_plot("Diagonal.Ov2D", 0, 0, 10, 10, 255);
  make_plot("Small.Ov2D", 0, 0, 2, 1, 65280);
  make_plot("Level.Ov2D", 0, 5, 10, 5, 16711680);
  write_list(site / "Plots.ovDat", {{"Diagonal.Ov2D", "100", "100", "200", "200"},
                                    {"Small.Ov2D", "0", "0", "50", "50"},
                                    {"None.Ov2D", "0", "0", "50", "50"},
                                    {"Level.Ov2D", "0", "0", "50", "50"}});
  const std::string script =
      "DATASHEET: Plots.ovDat\r\nDEFINE: MONTAGE FILE_COLUMN 2\r\nDEFINE: MONTAGE X_MIN_COLUMN 3\r\n"
      "DEFINE: MONTAGE Y_MIN_COLUMN 4\r\nDEFINE: MONTAGE X_MAX_COLUMN 5\r\nDEFINE: MONTAGE Y_MAX_COLUMN 6\r\n"
      "DEFINE: GENERAL 2D_OUTPUT Montage.Ov2D\r\nEXECUTE: montage\r\n";
  ov_test::batch_run result = run(script);
  // The flat plot fails the run by name, and no montage is kept.
  EXPECT_EQ(result.exit_code, 1) << result.errors;
  EXPECT_NE(result.errors.find("Bad plot extent (\"" + (site / "Level.Ov2D").string() + "\") within row #4."),
            std::string::npos)
      << result.errors;
  EXPECT_FALSE(fs::exists(site / "Montage.Ov2D"));
  // Without it the missing plot is passed over and the other two placed.
  write_list(site / "Plots.ovDat", {{"Diagonal.Ov2D", "100", "100", "200", "200"},
                                    {"Small.Ov2D", "0", "0", "50", "50"},
                                    {"None.Ov2D", "0", "0", "50", "50"}});
  result = run(script);
  ASSERT_EQ(result.exit_code, 0) << result.errors;
  EXPECT_NE(result.errors.find("None.Ov2D"), std::string::npos) << result.errors;
  const auto montage = ov_test::Load_Plot(site / "Montage.Ov2D");
  ASSERT_NE(montage, nullptr) << result.errors;
  std::vector<const TSCLine*> lines;
  for (const TSCBase* item : montage->Items())
    if (item->Kind() == TSCKind::Line) lines.push_back(static_cast<const TSCLine*>(item));
  ASSERT_EQ(lines.size(), 2u);
  const double expected[2][4] = {{100, 100, 200, 200}, {0, 0, 50, 50}};
  for (std::size_t k = 0; k < 2; ++k) {
    SCOPED_TRACE(k);
    EXPECT_NEAR(lines[k]->Vertices()[0].x, expected[k][0], 1e-9);
    EXPECT_NEAR(lines[k]->Vertices()[0].y, expected[k][1], 1e-9);
    EXPECT_NEAR(lines[k]->Vertices()[1].x, expected[k][2], 1e-9);
    EXPECT_NEAR(lines[k]->Vertices()[1].y, expected[k][3], 1e-9);
  }
  EXPECT_EQ(lines[0]->fLineStyle.color, 255);
}

// A 3 x 3 grid of zeros with one spike scores 1/3 off the spike and 8/3 on
// it, whatever the spike's size; standardised again, the spike stays at 8/3
// and the rest falls below 1 and becomes 0. A second such grid with its
// spike in a corner adds nothing with weight 0; with weight -1 the two
// spikes become +7/3 and -7/3 and both score 2. A grid on another lattice
// stops the sum and fails the command, which keeps no grid.
TEST_F(CombiningBatchTest, anomaly_grid_of_weighted_standard_scores) {
  save_grid(site / "Centre.OvGrd", 3, [](int x, int y) { return x == 1 && y == 1 ? 9.0 : 0.0; });
  save_grid(site / "Corner.OvGrd", 3, [](int x, int y) { return x == 0 && y == 0 ? 5.0 : 0.0; });
  save_grid(site / "Wide.OvGrd", 4, [](int x, int) { return x; });
  struct expected {
    const char* second_row;
    bool succeeds;
    double centre, corner, side;
  } cases[] = {{"", true, 8.0 / 3, 0, 0},
               {"Corner.OvGrd,0", true, 8.0 / 3, 0, 0},
               {"Corner.OvGrd,-1", true, 2, 2, 0},
               {"Wide.OvGrd,1", false, 0, 0, 0}};
  for (const expected& e : cases) {
    SCOPED_TRACE(e.second_row);
    std::vector<std::vector<std::string>> rows = {{"Centre.OvGrd", "1"}};
    const std::string second = e.second_row;
    if (!second.empty()) rows.push_back({second.substr(0, second.find(',')), second.substr(second.find(',') + 1)});
    write_list(site / "Grids.ovDat", rows);
    fs::remove(site / "Anomalies.OvGrd");
    const ov_test::batch_run result =
        run("DATASHEET: Grids.ovDat\r\nDEFINE: ANOMALY_MAP GRID_COLUMN 2\r\nDEFINE: ANOMALY_MAP WEIGHT_COLUMN 3\r\n"
            "DEFINE: ANOMALY_MAP GRID_NAME Anomalies.OvGrd\r\nDEFINE: ANOMALY_MAP FILTER No\r\n"
            "DEFINE: ANOMALY_MAP 2D No\r\nEXECUTE: anomaly_map\r\n");
    EXPECT_EQ(result.exit_code == 0, e.succeeds) << result.errors;
    if (!e.succeeds) {
      // The failed sum keeps no grid; the scores it had reached are those
      // of the run with the first grid alone.
      EXPECT_NE(result.errors.find("Wide.OvGrd"), std::string::npos) << result.errors;
      EXPECT_FALSE(fs::exists(site / "Anomalies.OvGrd"));
      continue;
    }
    const TGrd grid = load_grid(site / "Anomalies.OvGrd");
    EXPECT_NEAR(grid.data[1][1], e.centre, 1e-9);
    EXPECT_NEAR(grid.data[0][0], e.corner, 1e-9);
    EXPECT_NEAR(grid.data[2][1], e.side, 1e-9);
  }
}

// Hot nodes (10 among zeros, every 10 m): a 2 x 2 patch of 400 m² and a
// single node of 100 m². With the filter at 300 m² the single node goes
// to 0 and the patch stays; the map of the grid is drawn on its own layer.
TEST_F(CombiningBatchTest, anomaly_patches_below_the_minimum_area_are_removed) {
  save_grid(site / "Hot.OvGrd", 6, [](int x, int y) {
    return (x >= 1 && x <= 2 && y >= 1 && y <= 2) || (x == 4 && y == 4) ? 10.0 : 0.0;
  });
  write_list(site / "Grids.ovDat", {{"Hot.OvGrd", "1"}});
  for (const char* filter : {"No", "Yes"}) {
    SCOPED_TRACE(filter);
    const ov_test::batch_run result =
        run(std::string("DATASHEET: Grids.ovDat\r\nDEFINE: ANOMALY_MAP GRID_COLUMN 2\r\n"
                        "DEFINE: ANOMALY_MAP WEIGHT_COLUMN 3\r\nDEFINE: ANOMALY_MAP GRID_NAME Anomalies.OvGrd\r\n"
                        "DEFINE: ANOMALY_MAP MIN_VALUE 1\r\nDEFINE: ANOMALY_MAP MIN_AREA 300\r\n"
                        "DEFINE: ANOMALY_MAP 2D Yes\r\nDEFINE: GENERAL 2D_OUTPUT Anomalies.Ov2D\r\n"
                        "DEFINE: ANOMALY_MAP FILTER ") +
            filter + "\r\nEXECUTE: anomaly_map\r\n");
    ASSERT_EQ(result.exit_code, 0) << result.errors;
    const TGrd grid = load_grid(site / "Anomalies.OvGrd");
    const double hot = grid.data[1][1];
    EXPECT_GT(hot, 1);
    EXPECT_DOUBLE_EQ(grid.data[2][2], hot);
    EXPECT_DOUBLE_EQ(grid.data[4][4], std::string(filter) == "Yes" ? 0 : hot);
    EXPECT_DOUBLE_EQ(grid.data[0][0], 0);
    const auto map = ov_test::Load_Plot(site / "Anomalies.Ov2D");
    ASSERT_NE(map, nullptr);
    bool anomaly_layer = false;
    for (const auto& layer : map->Header().Layers) anomaly_layer |= layer->Name.rfind("Anomalies", 0) == 0;
    EXPECT_TRUE(anomaly_layer);
  }
}

// A square at z 0 and a pentagon at z 10, both closed rings: 2 x 4 x 5 = 40
// triangles, each joining a segment of one ring to a point of the other. A
// row whose first file is missing is passed over; one whose first file has
// no points is named in an error and passed over.
TEST_F(CombiningBatchTest, polygon_connector_skins_two_rings) {
  write_points(site / "Square.ovDat", {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}});
  std::vector<xyz_type> pentagon;
  for (int k = 0; k < 5; ++k)
    pentagon.push_back({5 + 4 * std::sin(k * 2 * M_PI / 5), 5 + 4 * std::cos(k * 2 * M_PI / 5), 10});
  write_points(site / "Pentagon.ovDat", pentagon);
  write_points(site / "Empty.ovDat", {});
  write_list(site / "Rings.ovDat", {{"Skin", "Square.ovDat", "Pentagon.ovDat", "255"},
                                    {"Lost", "None.ovDat", "Pentagon.ovDat", "255"},
                                    {"Hollow", "Empty.ovDat", "Pentagon.ovDat", "255"}});
  const std::string lines =
      "DATASHEET: Rings.ovDat\r\nDEFINE: GU_POLYCONNECTOR NAME_COLUMN 2\r\n"
      "DEFINE: GU_POLYCONNECTOR FILE_A_COLUMN 3\r\nDEFINE: GU_POLYCONNECTOR FILE_B_COLUMN 4\r\n"
      "DEFINE: GU_POLYCONNECTOR COLOR_COLUMN 5\r\nDEFINE: GU_POLYCONNECTOR GROUP_NAME Rings\r\n"
      "DEFINE: CAGE PLOT_CAGE No\r\nDEFINE: GENERAL 3D_OUTPUT Rings.Du3Z\r\nEXECUTE: gu_polyconnector\r\n";
  ov_test::batch_run result = run(lines);
  // The ring without points fails the run by name, and no scene is kept.
  EXPECT_EQ(result.exit_code, 1) << result.errors;
  EXPECT_NE(result.errors.find("Unable to extract points from " + (site / "Empty.ovDat").string()),
            std::string::npos)
      << result.errors;
  EXPECT_FALSE(fs::exists(site / "Rings.Du3Z"));
  // Without it the missing file is passed over and the skin is built.
  write_list(site / "Rings.ovDat", {{"Skin", "Square.ovDat", "Pentagon.ovDat", "255"},
                                    {"Lost", "None.ovDat", "Pentagon.ovDat", "255"}});
  result = run(lines);
  ASSERT_EQ(result.exit_code, 0) << result.errors;
  pugi::xml_document scene;
  Load_Scene_File((site / "Rings.Du3Z").string(), scene);
  std::vector<pugi::xml_node> lists;
  for (const pugi::xpath_node& n : scene.select_nodes("//GROUP[@Name='Rings']/TRI_LIST")) lists.push_back(n.node());
  ASSERT_EQ(lists.size(), 1u);
  EXPECT_STREQ(lists[0].child_value("NAME"), "Skin");
  std::vector<xyz_type> vertices;
  for (pugi::xml_node v : lists[0].children("VERTEX_3D"))
    vertices.push_back({v.child("X").text().as_double(), v.child("Y").text().as_double(), v.child("Z").text().as_double()});
  ASSERT_EQ(vertices.size(), 40u * 3);
  // The first pair: (a0, b0, b1) and (a0, a1, b1).
  const xyz_type first[6] = {{0, 0, 0}, pentagon[0], pentagon[1], {0, 0, 0}, {10, 0, 0}, pentagon[1]};
  for (int k = 0; k < 6; ++k) {
    EXPECT_NEAR(vertices[k].X, first[k].X, 1e-3) << k;
    EXPECT_NEAR(vertices[k].Y, first[k].Y, 1e-3) << k;
    EXPECT_NEAR(vertices[k].Z, first[k].Z, 1e-3) << k;
  }
  // The last pair closes both rings: (a3, b4, b0) and (a3, a0, b0).
  const xyz_type last[3] = {{0, 10, 0}, {0, 0, 0}, pentagon[0]};
  for (int k = 0; k < 3; ++k) {
    EXPECT_NEAR(vertices[117 + k].X, last[k].X, 1e-3) << k;
    EXPECT_NEAR(vertices[117 + k].Y, last[k].Y, 1e-3) << k;
  }
}

}  // namespace
