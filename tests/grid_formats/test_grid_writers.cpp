#include <QProcess>
// The writers of the grid export: layouts, number texts, nulls.
#include <sys/stat.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>

#include "platform/errors/ov_error.h"
#include "grid_formats/grid_file_io.h"
#include "grid_formats/grid_formats.h"
#include "grid_formats/grid_values.h"
#include "grid_formats/point_shape_writer.h"
#include "grid_formats/surfer7_grid.h"
#include "grid_formats_fixture.h"
#include "platform/atomic_file.h"
#include "Scenaro3D/exports/export_services.h"

namespace {

using namespace ov_test;

// The hidden files (temporaries of a save) in the folder of `file`.
int hidden_files_beside(const std::string& file) {
  int count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(file).parent_path()))
    count += entry.path().filename().string().front() == '.';
  return count;
}

// A 3 x 2 grid over x 0..20, y 0..10 with a null at (1, 1).
TGrd small_grid() {
  TGrd grid;
  grid.AllocateNewGrid({0, 20, 10, 3, 0, 10, 10, 2});
  const double values[3][2] = {{100, 250}, {400, -1E27}, {175.5, 300}};
  for (int x = 0; x < 3; ++x)
    for (int y = 0; y < 2; ++y) grid.Save_Node(x, y, values[x][y]);
  return grid;
}

TEST(GridNumberTexts, the_fixed_the_default_and_the_general_real_texts) {
  EXPECT_EQ(Fixed_Real_Text(2, 1.005), "1.00");
  EXPECT_EQ(Fixed_Real_Text(0, -2.5), "-2");
  EXPECT_EQ(Default_Real_Text(0.2), " 2.00000000000000E-0001");
  EXPECT_EQ(Default_Real_Text(1.70141E38), " 1.70141000000000E+0038");
  EXPECT_EQ(Default_Real_Text(-1E27), "-1.00000000000000E+0027");
  EXPECT_EQ(Default_Real_Text(0), " 0.00000000000000E+0000");
  EXPECT_EQ(General_Real_Text(-1E27), "-1E27");
  EXPECT_EQ(General_Real_Text(0.125), "0.125");
  EXPECT_EQ(General_Real_Text(1.5E-7), "1.5E-7");
  EXPECT_EQ(General_Real_Text(250), "250");
}

TEST_F(GridFormatsTest, the_text_matrix_and_xyz_texts_lay_the_nodes_out_as_their_readers_expect) {
  const std::string input = save_grid(small_grid(), "small.OvGrd");
  TGridExportOptions matrix;
  matrix.matrix_z_decimals = 2;
  matrix.matrix_delimiter = ',';
  ASSERT_TRUE(export_grid(282, input, path("matrix.txt"), matrix));
  EXPECT_EQ(text_lines(path("matrix.txt")),
            (std::vector<std::string>{"250.00,-1000000000000000013287555072.00,300.00,", "100.00,400.00,175.50,"}));

  TGridExportOptions xyz;
  xyz.xy_decimals = 1;
  xyz.z_decimals = 1;
  xyz.xyz_delimiter = '\t';
  ASSERT_TRUE(export_grid(283, input, path("nodes.xyz"), xyz));
  const std::vector<std::string> lines = text_lines(path("nodes.xyz"));
  ASSERT_EQ(lines.size(), 6u + 5u) << "the null node is skipped";
  EXPECT_EQ(lines[0], "0.0 <--- Minimum X coordinate.");
  EXPECT_EQ(lines[5], "10.0 <--- Vertical (Y) node spacing.");
  EXPECT_EQ(lines[6], "0.0\t0.0\t100.0") << "column after column, rows upward";
  EXPECT_EQ(lines[7], "0.0\t10.0\t250.0");
  EXPECT_EQ(lines[9], "20.0\t0.0\t175.5");
  // The program reads its own XYZ text back.
  expect_same_grid(import(path("nodes.xyz"), gifAsciiXYZ), small_grid());

  xyz.export_nulls = true;
  ASSERT_TRUE(export_grid(283, input, path("nodes.xyz"), xyz));
  EXPECT_EQ(text_lines(path("nodes.xyz")).at(9), "10.0\t10.0\t-1000000000000000013287555072.0");
}

TEST_F(GridFormatsTest, replaced_nulls_show_in_every_text_export_but_gxf_keeps_them) {
  const std::string input = save_grid(small_grid(), "small.OvGrd");
  TGridExportOptions options;
  options.replace_nulls = true;
  options.null_replacement = 0;
  options.matrix_delimiter = ' ';
  options.matrix_z_decimals = 0;
  ASSERT_TRUE(export_grid(282, input, path("matrix.txt"), options));
  EXPECT_EQ(text_lines(path("matrix.txt")).at(0), "250 0 300 ");
  ASSERT_TRUE(export_grid(281, input, path("surfer.grd"), options));
  EXPECT_EQ(text_lines(path("surfer.grd")).at(9), " 0.00000000000000E+0000");
  ASSERT_TRUE(export_grid(273, input, path("grid.gxf"), options));
  EXPECT_NE(read_text(path("grid.gxf")).find(" 250 -1E27 300"), std::string::npos) << read_text(path("grid.gxf"));
}

TEST_F(GridFormatsTest, an_esri_export_of_unequal_spacings_is_refused_and_leaves_the_earlier_file) {
  TGrd grid = small_grid();
  grid.y_spacing = 10.5;
  const std::string input = save_grid(grid, "uneven.OvGrd");
  write_file(path("grid.asc"), "earlier");
  EXPECT_FALSE(export_grid(271, input, path("grid.asc")));
  EXPECT_EQ(read_text(path("grid.asc")), "earlier");
  EXPECT_EQ(hidden_files_beside(path("grid.asc")), 0);
}

TEST_F(GridFormatsTest, an_export_onto_a_full_disk_keeps_the_earlier_file_and_a_later_one_keeps_its_permissions) {
  const std::string input = save_grid(small_grid(), "small.OvGrd");
  const std::string output = path("grid.asc");
  write_file(output, "earlier");
  ::chmod(output.c_str(), 0600);
  {
    platform::TScopedWriteFailure full_disk(10);
    std::string failure = "(no failure)";
    try {
      if (export_grid(271, input, output)) failure = "(reported as done)";
    } catch (const EOsError& error) {
      failure = error.what();
    }
    EXPECT_EQ(failure, "Unable to write " + output + ": No space left on device");
  }
  EXPECT_EQ(read_text(output), "earlier");
  EXPECT_EQ(hidden_files_beside(output), 0);
  // With room again the export goes through, and a file its owner kept to
  // himself stays so.
  ASSERT_TRUE(export_grid(271, input, output));
  EXPECT_EQ(text_lines(output).at(0).substr(0, 5), "ncols");
  EXPECT_EQ(std::filesystem::status(output).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

TEST_F(GridFormatsTest, binary_layouts_of_surfer_terrain_and_vistapro_models) {
  const std::string input = save_grid(small_grid(), "small.OvGrd");
  write_file(path("six.grd"), std::string(500, 'x'));
  ASSERT_TRUE(export_grid(278, input, path("six.grd")));
  const std::string six = read_text(path("six.grd"));
  ASSERT_EQ(six.size(), 80u) << "an older, longer file is replaced";
  EXPECT_EQ(six.substr(0, 4), "DSBB");
  float blank = 0;
  std::memcpy(&blank, six.data() + 56 + 4 * 4, 4);
  EXPECT_EQ(blank, Surfer_Blank_Single) << "the null node (1, 1)";

  ASSERT_TRUE(export_grid(279, input, path("seven.grd")));
  ASSERT_TRUE(export_grid(280, input, path("eight.grd")));
  EXPECT_EQ(read_text(path("seven.grd")).size(), 100u + 6u * 8u);
  EXPECT_EQ(read_text(path("seven.grd")), read_text(path("eight.grd")));

  ASSERT_TRUE(export_grid(275, input, path("terrain.vtm")));
  const std::string vtm = read_text(path("terrain.vtm"));
  ASSERT_EQ(vtm.size(), 64u + 6u * 2u);
  std::uint16_t heights[6];
  std::memcpy(heights, vtm.data() + 64, 12);
  // Column after column: (0,0)=100, (0,1)=250, (1,0)=400, (1,1) null, ...
  EXPECT_EQ(heights[0], 0);
  EXPECT_EQ(heights[1], 30000);
  EXPECT_EQ(heights[2], 60000);
  EXPECT_EQ(heights[3], 0) << "a null node has height 0";

  TGrd rounding;
  rounding.AllocateNewGrid({0, 10, 10, 2, 0, 0, 1, 1});
  rounding.Save_Node(0, 0, 1234.5);
  rounding.Save_Node(1, 0, 1235.5);
  ASSERT_TRUE(export_grid(284, save_grid(rounding, "rounding.OvGrd"), path("vista.grd")));
  const std::string vista = read_text(path("vista.grd"));
  ASSERT_EQ(vista.size(), 4u);
  std::int16_t words[2];
  std::memcpy(words, vista.data(), 4);
  EXPECT_EQ(words[0], 1234);
  EXPECT_EQ(words[1], 1236);
}

// The vertices of the mesh: (x, y, z) in file order.
std::vector<std::array<double, 3>> mesh_vertices(const std::vector<std::string>& lines, int& m, int& n) {
  std::vector<std::array<double, 3>> vertices;
  for (std::size_t i = 0; i + 1 < lines.size(); i += 2) {
    if (lines[i] == "71") m = std::stoi(lines[i + 1]);
    if (lines[i] == "72") n = std::stoi(lines[i + 1]);
    if (lines[i] == "0" && lines[i + 1] == "VERTEX")
      vertices.push_back({std::stod(lines[i + 5]), std::stod(lines[i + 7]), std::stod(lines[i + 9])});
  }
  return vertices;
}

TEST_F(GridFormatsTest, the_dxf_mesh_runs_rows_south_to_north_and_its_skirt_closes_it_down) {
  const std::string input = save_grid(small_grid(), "small.OvGrd");
  TGridExportOptions options;
  options.dxf.layer = 5;
  options.export_nulls = true;
  ASSERT_TRUE(export_grid(269, input, path("mesh.dxf"), options));
  std::vector<std::string> lines = text_lines(path("mesh.dxf"));
  int m = 0, n = 0;
  auto vertices = mesh_vertices(lines, m, n);
  EXPECT_EQ(m, 2);
  EXPECT_EQ(n, 3);
  ASSERT_EQ(vertices.size(), 6u);
  EXPECT_EQ(vertices[1], (std::array<double, 3>{10, 0, 400}));
  EXPECT_EQ(vertices[3], (std::array<double, 3>{0, 10, 250}));
  EXPECT_EQ(lines.back(), "EOF");
  // Layer "5" in the table and on every entity.
  int on_layer = 0;
  for (std::size_t i = 0; i + 1 < lines.size(); i += 2)
    if (lines[i] == "8") on_layer += lines[i + 1] == "5" ? 1 : -1000;
  EXPECT_EQ(on_layer, 7);

  options.dxf.skirt = true;
  options.dxf.auto_skirt = true;
  options.dxf.rescale = true;
  options.dxf.vertical_scale = 2;
  ASSERT_TRUE(export_grid(269, input, path("skirt.dxf"), options));
  vertices = mesh_vertices(text_lines(path("skirt.dxf")), m, n);
  EXPECT_EQ(m, 4);
  EXPECT_EQ(n, 5);
  ASSERT_EQ(vertices.size(), 20u);
  EXPECT_EQ(vertices[0], (std::array<double, 3>{0, 0, 0})) << "the skirt at node (0, 0)'s place, at the minimum";
  EXPECT_EQ(vertices[6], (std::array<double, 3>{0, 0, 0})) << "node (0, 0) itself, 100 at the minimum";
  EXPECT_EQ(vertices[8][2], (175.5 - 100) * 2);
}

TEST_F(GridFormatsTest, the_point_shapefile_export_writes_every_node_as_a_point_ogr_reads) {
  const std::string input = save_grid(small_grid(), "small.OvGrd");
  // Without the program's writer installed the export says so.
  Set_Point_Shape_Writer_Factory(nullptr);
  EXPECT_FALSE(export_grid(272, input, path("nodes.shp")));
  ASSERT_FALSE(face.boxes.empty());
  EXPECT_EQ(face.boxes.back().lines.at(0), "Writing ESRI shapefiles is not available yet in this build.");
  EXPECT_FALSE(std::filesystem::exists(path("nodes.shp")));

  Install_Scene_Export_Services();
  TGridExportOptions options;
  options.shape_elevations = true;
  options.export_nulls = true;
  ASSERT_TRUE(export_grid(272, input, path("Nodes.shp"), options));
  Set_Point_Shape_Writer_Factory(nullptr);
  QProcess ogr;
  ogr.start("ogrinfo", {"-ro", "-al", QString::fromStdString(path("Nodes.shp"))});
  ASSERT_TRUE(ogr.waitForFinished(60000));
  const std::string out = ogr.readAllStandardOutput().toStdString();
  EXPECT_NE(out.find("Feature Count: 6"), std::string::npos) << out;
  EXPECT_NE(out.find("Geometry: 3D Measured Point"), std::string::npos) << out;
  // Node (2, 0) at x 20, y 0 with its value as elevation and attribute.
  EXPECT_NE(out.find("Elevation (Real) = 175.500000000\n  POINT ZM (20 0 175.5 0)"), std::string::npos) << out;
}

// Without EXPORT_NULLS a null node is no point of the surface: the ENZ text
// and the point shapefile leave it out, and the DXF becomes 3D faces of the
// cells around it (triangles where one corner is null) with walls down to
// the skirt below the defined outer nodes only. ezdxf and OGR read them.
TEST_F(GridFormatsTest, null_nodes_stay_out_of_the_enz_shapefile_and_dxf_unless_asked_for) {
  const std::string input = save_grid(small_grid(), "small.OvGrd");
  TGridExportOptions options;
  ASSERT_TRUE(export_grid(270, input, path("grid.enz"), options));
  const std::vector<std::string> enz = text_lines(path("grid.enz"));
  ASSERT_EQ(enz.size(), 5u);
  EXPECT_EQ(enz[3], "20.000000,0.000000,175.500000") << "after (1, 0) comes (2, 0): (1, 1) is null";

  Install_Scene_Export_Services();
  ASSERT_TRUE(export_grid(272, input, path("nodes.shp"), options));
  Set_Point_Shape_Writer_Factory(nullptr);
  const TToolRun ogr = run_tool("ogrinfo", {"-ro", "-al", "-q", path("nodes.shp")});
  EXPECT_EQ(ogr.exit_code, 0) << ogr.errors;
  EXPECT_EQ(ogr.output.find("-1e+27"), std::string::npos) << ogr.output;
  const TToolRun count = run_tool("ogrinfo", {"-ro", "-al", "-so", path("nodes.shp")});
  EXPECT_NE(count.output.find("Feature Count: 5"), std::string::npos) << count.output;

  options.dxf.skirt = true;
  options.dxf.auto_skirt = false;
  options.dxf.skirt_elevation = 50;
  ASSERT_TRUE(export_grid(269, input, path("faces.dxf"), options));
  const TToolRun faces = run_tool(
      "/usr/bin/python3",
      {"-c",
       "import sys, ezdxf\n"
       "for e in ezdxf.readfile(sys.argv[1]).modelspace():\n"
       "    print(e.dxftype(), e.dxf.layer, ' '.join('%g,%g,%g' % tuple(v) for v in e.wcs_vertices()))\n",
       path("faces.dxf")});
  ASSERT_EQ(faces.exit_code, 0) << faces.errors;
  std::vector<std::string> lines;
  std::istringstream in(faces.output);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  EXPECT_EQ(lines, (std::vector<std::string>{
                       // The two cells, each a triangle without the null corner.
                       "3DFACE 1 0,0,100 10,0,400 0,10,250",
                       "3DFACE 1 10,0,400 20,0,175.5 20,10,300",
                       // Walls along the south, the east and the west edges.
                       "3DFACE 1 0,0,100 10,0,400 10,0,50 0,0,50",
                       "3DFACE 1 10,0,400 20,0,175.5 20,0,50 10,0,50",
                       "3DFACE 1 20,0,175.5 20,10,300 20,10,50 20,0,50",
                       "3DFACE 1 0,10,250 0,0,100 0,0,50 0,10,50",
                   }));
}

// The Surfer 7 export takes a grid file's nodes a band of rows at a time
// without loading the grid; its file must be the one the loaded grid gives
// (its nulls replaced first when asked), byte for byte. The header's z
// range is the one the load and the replacement leave: over the nodes that
// are neither null nor above 9.99999E26, and a zero extreme keeps the sign
// of the zero that comes first column after column (row after row meets
// another one first here). Values that are no number are null; a node of
// exactly -9.99999E26 is null but not below the null value, so it is not
// replaced.
TEST_F(GridFormatsTest, the_surfer_7_export_from_the_grid_file_is_the_file_of_the_loaded_grid) {
  constexpr int columns = 37, rows = 131;
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  struct TCase {
    const char* name;
    std::function<double(int, int)> node;
  };
  const TCase cases[] = {
      {"mixed", [&](int x, int y) {
         if (x == 3 && y == 4) return nan;
         if (x == 36 && y == 130) return inf;
         if (x == 20 && y == 0) return -inf;
         if (x == 7 && y == 50) return -Null_Threshold;
         if (x == 8 && y == 51) return 5E27;
         return (x * 7 + y * 13) % 11 == 0 ? -1E27 : x * 0.5 - y * 0.25 + 1000;
       }},
      {"zero low", [](int x, int y) {
         if (x == 5 && y == 0) return 0.0;
         if (x == 0 && y == 100) return -0.0;
         return (x + y) % 9 == 0 ? -1E27 : 1.0 + x + y;
       }},
      {"zero high", [](int x, int y) {
         if (x == 9 && y == 2) return -0.0;
         if (x == 1 && y == 120) return 0.0;
         return -1.0 - x * y;
       }},
      {"all null", [](int, int) { return -1E27; }},
  };
  for (const TCase& c : cases) {
    TGrd grid;
    grid.AllocateNewGrid({1000, 1000 + 25.0 * (columns - 1), 25, columns, 2000, 2000 + 10.0 * (rows - 1), 10, rows});
    for (int x = 0; x < columns; ++x)
      for (int y = 0; y < rows; ++y) grid.data[x][y] = c.node(x, y);
    const std::string input = save_grid(grid, std::string(c.name) + ".OvGrd");
    for (const auto& [replace, replacement] : {std::pair{false, 0.0}, std::pair{true, 0.0}, std::pair{true, -0.0},
                                               std::pair{true, 5E27}, std::pair{true, nan}, std::pair{true, -2.5}}) {
      TGrid_Export loaded(input, replace, replacement);
      ASSERT_TRUE(loaded.Open_Input_File()) << c.name;
      ASSERT_TRUE(Save_Surfer7_File(*loaded.grid, path("loaded.grd")));
      const std::string expected = read_text(path("loaded.grd"));
      SCOPED_TRACE(testing::Message() << c.name << ", replace " << replace << " by " << replacement);
      // The zeros do tell the two orders apart.
      double z[2];
      std::memcpy(z, expected.data() + 60, sizeof z);
      if (std::string(c.name) == "zero low" && !replace) EXPECT_TRUE(z[0] == 0 && std::signbit(z[0]));
      if (std::string(c.name) == "zero high") EXPECT_TRUE(z[1] == 0 && !std::signbit(z[1]));
      for (const int band : {1, 7, 0})
        for (const int threads : {1, 3}) {
          TGrid_File_Columns source;
          ASSERT_TRUE(source.Open(input));
          ASSERT_TRUE(Save_Surfer7_File_From_Rows(source, path("rows.grd"), threads, {replace, replacement}, band));
          EXPECT_TRUE(read_text(path("rows.grd")) == expected) << "band " << band << ", " << threads << " threads";
        }
      TGridExportOptions options;
      options.replace_nulls = replace;
      options.null_replacement = replacement;
      ASSERT_TRUE(export_grid(279, input, path("command.grd"), options));
      EXPECT_TRUE(read_text(path("command.grd")) == expected) << "the export command";
    }
  }
}

// A grid file whose node block turns out damaged while its rows are read
// is loaded instead, which raises the damage for the command to report:
// the export fails as it always did and leaves the earlier file and no
// temporary. A file cut short after it was opened writes nothing.
TEST_F(GridFormatsTest, a_surfer_7_export_of_a_damaged_grid_file_keeps_the_earlier_file) {
  TGrd grid;
  grid.AllocateNewGrid({0, 360, 10, 37, 0, 1300, 10, 131});
  for (std::int32_t x = 0; x < 37; ++x)
    for (std::int32_t y = 0; y < 131; ++y) grid.Save_Node(x, y, x * 0.5 - y * 0.25);
  const std::string input = save_grid(grid, "sound.OvGrd");
  std::string text = read_text(input);
  text[text.find("<GRID><![CDATA[") + 20000] = '!';
  write_file(path("damaged.OvGrd"), text);
  write_file(path("earlier.grd"), "earlier");
  EXPECT_THROW(export_grid(279, path("damaged.OvGrd"), path("earlier.grd")), EOvError);
  EXPECT_EQ(read_text(path("earlier.grd")), "earlier");
  EXPECT_EQ(hidden_files_beside(path("earlier.grd")), 0);

  TGrid_File_Columns source;
  ASSERT_TRUE(source.Open(input));
  std::filesystem::resize_file(input, std::filesystem::file_size(input) / 2);
  EXPECT_FALSE(Save_Surfer7_File_From_Rows(source, path("earlier.grd"), 1, {}));
  EXPECT_EQ(read_text(path("earlier.grd")), "earlier");
  EXPECT_EQ(hidden_files_beside(path("earlier.grd")), 0);
}

TEST_F(GridFormatsTest, surfer_7_and_esri_files_are_the_same_bytes_on_any_thread_count) {
  // 37 x 131 nodes with nulls: rows that fill no piece of rows evenly on
  // any of these thread counts, so parts, pieces and the last short piece
  // all meet. The Surfer 7 file holds each node at its row-major place from
  // the southern row; the ESRI file has a line per row from the northern
  // one; the Surfer grid reads back node for node on many threads too.
  TGrd grid;
  grid.AllocateNewGrid({0, 360, 10, 37, 0, 1300, 10, 131});
  for (std::int32_t x = 0; x < 37; ++x)
    for (std::int32_t y = 0; y < 131; ++y)
      grid.Save_Node(x, y, (x * 7 + y * 13) % 11 == 0 ? -1E27 : x * 0.5 - y * 0.25 + 1000);
  const std::string input = save_grid(grid, "odd.OvGrd");
  std::string surfer, esri;
  for (const int threads : {1, 2, 3, 4}) {
    TGridExportOptions options;
    options.threads = threads;
    options.z_decimals = 3;
    const std::string tag = std::to_string(threads);
    ASSERT_TRUE(export_grid(279, input, path("odd" + tag + ".grd"), options));
    ASSERT_TRUE(export_grid(271, input, path("odd" + tag + ".asc"), options));
    if (threads == 1) {
      surfer = read_text(path("odd1.grd"));
      esri = read_text(path("odd1.asc"));
      continue;
    }
    EXPECT_EQ(read_text(path("odd" + tag + ".grd")), surfer) << threads;
    EXPECT_EQ(read_text(path("odd" + tag + ".asc")), esri) << threads;
  }
  ASSERT_EQ(surfer.size(), 100u + 37u * 131u * 8u);
  for (const auto& [x, y] : {std::pair{0, 0}, std::pair{36, 0}, std::pair{5, 17}, std::pair{36, 130}, std::pair{22, 77}}) {
    double value = 0;
    std::memcpy(&value, surfer.data() + 100 + (static_cast<std::size_t>(y) * 37 + x) * 8, 8);
    EXPECT_EQ(value, Is_No_Data(grid.data[x][y]) ? Surfer_Blank_Double : grid.data[x][y]) << x << " " << y;
  }
  std::vector<std::string> lines;
  for (std::size_t at = 0, end; (end = esri.find("\r\n", at)) != std::string::npos; at = end + 2)
    lines.push_back(esri.substr(at, end - at));
  ASSERT_EQ(lines.size(), 6u + 131u);
  EXPECT_EQ(lines[6].substr(0, 9), " 967.500 ") << "the northern row first";
  EXPECT_EQ(lines.back().substr(0, 6), " -9999") << "node (0, 0) is null";

  TGridImportOptions options;
  options.input_file = path("odd1.grd");
  options.output_file = path("odd_back.OvGrd");
  options.input_format = gifSurfer;
  options.threads = 3;
  grid_import_object importer(options);
  ASSERT_TRUE(importer.import_grid());
  expect_same_grid(load_grid(options.output_file), grid);

  // The ESRI file reads back node for node, and its grid file (range
  // included) is the same bytes on any thread count: runs of rows that end
  // inside the lattice and a last short run.
  std::string esri_back;
  for (const int threads : {1, 2, 3, 5}) {
    options.input_file = path("odd1.asc");
    options.output_file = path("odd_esri" + std::to_string(threads) + ".OvGrd");
    options.input_format = gifEsriAscii;
    options.threads = threads;
    grid_import_object esri_importer(options);
    ASSERT_TRUE(esri_importer.import_grid()) << threads;
    if (threads == 1) {
      esri_back = read_text(options.output_file);
      expect_same_grid(load_grid(options.output_file), grid);
    } else {
      EXPECT_EQ(read_text(options.output_file), esri_back) << threads;
    }
  }
}

}  // namespace
