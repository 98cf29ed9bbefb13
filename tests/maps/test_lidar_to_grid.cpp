// LIDAR points to a grid: the line reader, the one-pass binning, the block
// reader across block ends, and the program's command checked node by node
// against GDAL's moving average on the same points.

#include <gtest/gtest.h>

#include <QProcess>
#include <QStringList>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "batch_run.h"
#include "map_fixture.h"
#include "maps/lidar_to_grid.h"
#include "core/zardoz.h"
#include "core/zardoz_fixture.h"
#include "modeling/grid/grd.h"
#include "modeling/modeling_services.h"
#include "support/test_environment.h"

namespace {

TEST(lidar_lines, fields_are_cut_numbered_and_read) {
  struct TCase {
    const char* line;
    bool space;
    int x_column, y_column, z_column;
    bool good;
    double x, y, z;
  };
  const std::vector<TCase> cases = {
      {"1.5 2.5 3.5", true, 1, 2, 3, true, 1.5, 2.5, 3.5},
      {"   1.5    2.5\t 3.5  ", true, 1, 2, 3, true, 1.5, 2.5, 3.5},
      {"id7 3.5 1.5 2.5", true, 3, 4, 2, true, 1.5, 2.5, 3.5},
      {"1.5\t\t2.5", false, 1, 3, 3, true, 1.5, 2.5, 2.5},
      {"1.5\t2.5\t3.5", false, 1, 2, 3, true, 1.5, 2.5, 3.5},
      {"104.5W 40.25N 1,234.5", true, 1, 2, 3, true, -104.5, 40.25, 1234.5},
      {"1.5 2.5", true, 1, 2, 3, false, 0, 0, 0},
      {"x y z", true, 1, 2, 3, false, 0, 0, 0},
      {"1.5 2.5 nan", true, 1, 2, 3, false, 0, 0, 0},
      {"", true, 1, 2, 3, false, 0, 0, 0},
  };
  for (const TCase& c : cases) {
    double x = 0, y = 0, z = 0;
    EXPECT_EQ(Parse_Lidar_Line(c.line, c.space, c.x_column, c.y_column, c.z_column, x, y, z), c.good) << c.line;
    if (!c.good) continue;
    EXPECT_DOUBLE_EQ(x, c.x) << c.line;
    EXPECT_DOUBLE_EQ(y, c.y) << c.line;
    EXPECT_DOUBLE_EQ(z, c.z) << c.line;
  }
}

TEST(lidar_binning, each_node_takes_the_mean_of_its_points_and_empty_nodes_stay_null) {
  ov_test::TMetreProject metres;
  Set_Modeling_Services(&metres);
  // Nodes at 0, 10, 20 by 0, 10.
  TLidarBinner binner(blok_type{0, 20, 10, 3, 0, 10, 10, 2});
  EXPECT_TRUE(binner.Add(1, 1, 4));
  EXPECT_TRUE(binner.Add(-4.9, 4.9, 8));  // nearest node (0, 0) although outside the extent
  EXPECT_TRUE(binner.Add(15, 9, 1));      // halfway between columns: the even one, 2
  EXPECT_FALSE(binner.Add(25.1, 0, 100)); // nearest column 3 does not exist
  EXPECT_FALSE(binner.Add(0, -5.1, 100));
  EXPECT_EQ(binner.Binned(), 3);
  EXPECT_EQ(binner.Dropped(), 2);
  TGrd grid;
  binner.Fill(grid);
  EXPECT_EQ(grid.X_Nodes, 3);
  EXPECT_EQ(grid.Y_Nodes, 2);
  EXPECT_DOUBLE_EQ(grid.Node(0, 0), 6);
  EXPECT_DOUBLE_EQ(grid.Node(2, 1), 1);
  for (const auto& [i, j] : std::vector<std::pair<int, int>>{{1, 0}, {2, 0}, {0, 1}, {1, 1}})
    EXPECT_LE(grid.Node(i, j), -9.99999E26) << i << "," << j;
  EXPECT_EQ(grid.XY_Units, XY_UTM_Meters);
  Set_Modeling_Services(nullptr);
}

TEST(lidar_streaming, lines_end_in_any_convention_and_survive_block_ends) {
  ov_test::TempFolder folder;
  const std::string name = (folder / "points.txt").string();
  // Long enough to cross a block end, with each kind of line end.
  std::ostringstream text;
  const char* ends[] = {"\r\n", "\n", "\r"};
  const int lines = 300000;
  for (int i = 0; i < lines; ++i) text << i << " " << i * 2 << " " << i % 7 << ends[i % 3];
  text << "last 1 2";  // no end at all
  ov_test::write_file(name, text.str());
  ASSERT_GT(text.str().size(), std::size_t{4} << 20);
  int counted = 0;
  bool in_order = true;
  std::string last;
  ASSERT_TRUE(Stream_Lidar_Lines(name, [&](std::string_view line) {
    double x = 0, y = 0, z = 0;
    if (Parse_Lidar_Line(line, true, 1, 2, 3, x, y, z)) {
      in_order = in_order && x == counted && y == 2.0 * counted;
      ++counted;
    }
    last = std::string(line);
    return true;
  }));
  EXPECT_EQ(counted, lines);
  EXPECT_TRUE(in_order);
  EXPECT_EQ(last, "last 1 2");
}

// Without a scan the grid is the project's lattice; a run cancelled while it
// reads writes nothing.
TEST(lidar_file, the_project_lattice_takes_the_points_and_a_cancelled_run_writes_nothing) {
  ov_test::TMetreProject metres;  // nodes 0 .. 40 by 0 .. 30, spacing 10
  Set_Modeling_Services(&metres);
  ov_test::TempFolder folder;
  const std::string input = (folder / "points.txt").string(), output = (folder / "out.OvGrd").string();
  ov_test::write_file(input, "x\ty\tz\r\n9\t1\t5\r\n11\t-1\t7\r\n40\t30\t2\r\n99\t99\t1\r\n");
  ASSERT_TRUE(Lidar_File_To_Grid("Lidar Grid", input, false, 2, 2, false, output, 3, 2, 1));
  TGrd grid;
  std::string name = output;
  ASSERT_TRUE(grid.Load(name, ""));
  EXPECT_EQ(grid.X_Nodes, 5);
  EXPECT_EQ(grid.Y_Nodes, 4);
  EXPECT_DOUBLE_EQ(grid.Node(1, 0), 6);
  EXPECT_DOUBLE_EQ(grid.Node(4, 3), 2);
  EXPECT_LE(grid.Node(0, 0), -9.99999E26);

  const std::string cancelled = (folder / "cancelled.OvGrd").string();
  Zardoz_Cancelled = true;
  EXPECT_FALSE(Lidar_File_To_Grid("Lidar Grid", input, false, 2, 2, false, cancelled, 3, 2, 1));
  Zardoz_Cancelled = false;
  EXPECT_FALSE(std::filesystem::exists(cancelled));
  Set_Modeling_Services(nullptr);
}

// A run that stores no point, because no line reads in the columns given or
// every point lies off the project, fails and keeps the grid it would replace.
class LidarEmptyRunTest : public ov_test::ZardozTest {};

TEST_F(LidarEmptyRunTest, a_run_that_bins_no_point_fails_and_keeps_the_earlier_grid) {
  ov_test::TMetreProject metres;  // nodes 0 .. 40 by 0 .. 30, spacing 10
  Set_Modeling_Services(&metres);
  ov_test::TempFolder folder;
  const std::string input = (folder / "points.txt").string(), output = (folder / "out.OvGrd").string();
  ov_test::write_file(output, "earlier");
  struct Case {
    const char* name;
    std::int32_t x_column, y_column, z_column;
    const char* points;
  };
  const Case cases[] = {
      {"columns beyond the fields", 2, 3, 4, "9 1 5\n11 -1 7\n"},
      {"points off the project", 1, 2, 3, "900 1 5\n11 -100 7\n"},
  };
  for (const Case& c : cases) {
    face.boxes.clear();
    ov_test::write_file(input, c.points);
    EXPECT_FALSE(Lidar_File_To_Grid("Lidar Grid", input, true, 2, 2, false, output, c.z_column, c.y_column,
                                    c.x_column))
        << c.name;
    std::ifstream kept(output);
    std::string text;
    std::getline(kept, text);
    EXPECT_EQ(text, "earlier") << c.name;
    EXPECT_EQ(face.boxes.size(), 1u) << c.name;
  }
  Set_Modeling_Services(nullptr);
}

// Points scattered around the nodes of a 0..100 by 0..50 lattice with a
// spacing of 10, each within 4.5 of its node, so that the nearest node and
// GDAL's search circle of radius 4.99 pick the same points. One node gets
// none. The corners fix the scanned extent.
class LidarGdalTest : public ov_test::BatchMapTest {
 protected:
  void write_points(int count) {
    std::mt19937 random(42);
    std::uniform_int_distribution<int> column(0, 10), row(0, 5);
    std::uniform_real_distribution<double> unit(0, 1);
    std::ofstream txt(site / "Cloud.txt"), csv(site / "Cloud.csv");
    csv << "x,y,z\n";
    auto write = [&](double x, double y, double z) {
      char line[96];
      std::snprintf(line, sizeof line, "%.4f %.4f %.4f\n", x, y, z);
      txt << line;
      std::snprintf(line, sizeof line, "%.4f,%.4f,%.4f\n", x, y, z);
      csv << line;
    };
    write(0, 0, 1);
    write(100, 50, 2);
    for (int k = 0; k < count; ++k) {
      const int i = column(random), j = row(random);
      if (i == 3 && j == 2) continue;
      const double r = 4.5 * std::sqrt(unit(random)), angle = 2 * M_PI * unit(random);
      const double x = std::clamp(10.0 * i + r * std::cos(angle), 0.0, 100.0);
      const double y = std::clamp(10.0 * j + r * std::sin(angle), 0.0, 50.0);
      write(x, y, 0.5 * x + y + 10 * unit(random));
    }
  }
  // GDAL's moving average on the same points, by node position.
  std::map<std::pair<long, long>, double> gdal_average() {
    ov_test::write_file(site / "Cloud.vrt",
                        "<OGRVRTDataSource><OGRVRTLayer name=\"Cloud\"><SrcDataSource>" + (site / "Cloud.csv").string() +
                            "</SrcDataSource><GeometryType>wkbPoint</GeometryType><GeometryField "
                            "encoding=\"PointFromColumns\" x=\"x\" y=\"y\" z=\"z\"/></OGRVRTLayer></OGRVRTDataSource>");
    const QString folder = QString::fromStdString(site.string());
    EXPECT_EQ(QProcess::execute("gdal_grid",
                                {"-q", "-a", "average:radius1=4.99:radius2=4.99:min_points=1:nodata=-9999", "-txe",
                                 "-5", "105", "-tye", "-5", "55", "-outsize", "11", "6", "-ot", "Float64", "-of",
                                 "GTiff", "-l", "Cloud", folder + "/Cloud.vrt", folder + "/Gdal.tif"}),
              0);
    EXPECT_EQ(QProcess::execute("gdal_translate", {"-q", "-of", "XYZ", folder + "/Gdal.tif", folder + "/Gdal.xyz"}),
              0);
    std::map<std::pair<long, long>, double> nodes;
    std::ifstream in(site / "Gdal.xyz");
    double x = 0, y = 0, z = 0;
    while (in >> x >> y >> z) nodes[{std::lround(x), std::lround(y)}] = z;
    return nodes;
  }
};

// OV_LIDAR_CHECK_POINTS=10000000 runs the same check on a full-size cloud.
TEST_F(LidarGdalTest, the_command_bins_the_cloud_as_gdal_averages_it_node_by_node) {
  const char* size = std::getenv("OV_LIDAR_CHECK_POINTS");
  write_points(size ? std::atoi(size) : 300000);
  const ov_test::batch_result run =
      run_script("Lidar.ocl",
                 "DEFINE: LIDAR_TO_GRID INPUT_FILE Cloud.txt\r\nDEFINE: LIDAR_TO_GRID SPACE_DELIMITED Yes\r\n"
                 "DEFINE: LIDAR_TO_GRID SCAN_FIRST Yes\r\nDEFINE: LIDAR_TO_GRID X_NODES 11\r\n"
                 "DEFINE: LIDAR_TO_GRID Y_NODES 6\r\nDEFINE: LIDAR_TO_GRID OUTPUT_FILE Cloud.OvGrd\r\n"
                 "DEFINE: GRIDMAP 2D No\r\nEXECUTE: lidar_to_grid\r\n");
  ASSERT_EQ(run.exit_code, 0) << run.errors;
  TGrd grid;
  std::string name = (site / "Cloud.OvGrd").string();
  ASSERT_TRUE(grid.Load(name, ""));
  ASSERT_EQ(grid.X_Nodes, 11);
  ASSERT_EQ(grid.Y_Nodes, 6);
  EXPECT_DOUBLE_EQ(grid.X_Min, 0);
  EXPECT_DOUBLE_EQ(grid.x_spacing, 10);
  EXPECT_DOUBLE_EQ(grid.y_spacing, 10);

  const std::map<std::pair<long, long>, double> gdal = gdal_average();
  ASSERT_EQ(gdal.size(), 66u);
  int compared = 0;
  for (int i = 0; i < grid.X_Nodes; ++i)
    for (int j = 0; j < grid.Y_Nodes; ++j) {
      const double expected = gdal.at({10L * i, 10L * j});
      const double ours = grid.Node(i, j);
      if (i == 3 && j == 2) {
        EXPECT_EQ(expected, -9999);
        EXPECT_LE(ours, -9.99999E26);
        continue;
      }
      // GDAL averages in single precision.
      EXPECT_NEAR(ours, expected, 1E-5 * std::fabs(expected)) << i << "," << j;
      ++compared;
    }
  EXPECT_EQ(compared, 65);
}

}  // namespace
