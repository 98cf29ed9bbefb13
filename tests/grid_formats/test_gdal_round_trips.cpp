// Every grid format GDAL knows, checked against GDAL: what the program
// writes GDAL reads with the same lattice, no-data and values, and what
// GDAL writes the program imports with the same values.
#include "grid_formats_fixture.h"

namespace {

using namespace ov_test;

struct TRoundTrip {
  const char* name;
  int export_command;
  // What GDAL rewrites the export as, with its options, and the reader of
  // that file.
  const char* gdal_format;
  std::vector<std::string> gdal_options;
  int import_code;
};

class GdalRoundTripTest : public GridFormatsTest, public ::testing::WithParamInterface<TRoundTrip> {};

TEST_P(GdalRoundTripTest, gdal_reads_the_export_and_the_program_reads_gdals_copy_node_by_node) {
  const TRoundTrip& trip = GetParam();
  const TGrd original = reference_grid();
  const std::string input = save_grid(original, "reference.OvGrd");
  const std::string exported = path(std::string("exported_") + trip.name);
  TGridExportOptions options;
  options.z_decimals = 4;
  ASSERT_TRUE(export_grid(trip.export_command, input, exported, options));

  expect_gdal_sees(gdal_read(exported), original);

  const std::string copy = path(std::string("gdal_copy_") + trip.name);
  gdal_translate(exported, copy, trip.gdal_format, trip.gdal_options);
  expect_same_grid(import(copy, trip.import_code), original, 1E-6);
}

INSTANTIATE_TEST_SUITE_P(
    Formats, GdalRoundTripTest,
    ::testing::Values(TRoundTrip{"surfer_ascii", 281, "GSAG", {}, gifSurfer},
                      TRoundTrip{"surfer_6", 278, "GSBG", {}, gifSurfer},
                      TRoundTrip{"surfer_7", 279, "GS7BG", {}, gifSurfer},
                      TRoundTrip{"surfer_8", 280, "GS7BG", {}, gifSurfer},
                      TRoundTrip{"esri", 271, "AAIGrid", {}, gifEsriAscii},
                      // ZMAP+ nodes lie on the extents' edges: GDAL writes
                      // them so when asked to treat pixels as points.
                      TRoundTrip{"esri_to_zmap", 271, "ZMap", {"--config", "ZMAP_PIXEL_IS_POINT", "YES"}, gifZmap},
                      TRoundTrip{"gxf", 273, "AAIGrid", {}, gifEsriAscii}),
    [](const ::testing::TestParamInfo<TRoundTrip>& info) { return std::string(info.param.name); });

TEST_F(GridFormatsTest, gdal_reads_the_xyz_and_enz_texts_with_the_nulls_as_the_programs_null_value) {
  const TGrd original = reference_grid();
  const std::string input = save_grid(original, "reference.OvGrd");
  TGridExportOptions xyz;
  xyz.xyz_header = false;
  xyz.export_nulls = true;
  xyz.z_decimals = 4;
  ASSERT_TRUE(export_grid(283, input, path("grid.xyz"), xyz));
  expect_gdal_sees(gdal_read(path("grid.xyz")), original, false);
  ASSERT_TRUE(export_grid(270, input, path("grid.enz"), xyz));
  expect_gdal_sees(gdal_read(path("grid.enz")), original, false);
}

TEST_F(GridFormatsTest, the_gxf_export_reads_back_through_the_programs_own_reader) {
  const TGrd original = reference_grid();
  const std::string input = save_grid(original, "reference.OvGrd");
  ASSERT_TRUE(export_grid(273, input, path("grid.gxf")));
  expect_same_grid(import(path("grid.gxf"), gifGeosoftGxf), original);
}

// GDAL writes the first cell of a floating-point ESRI grid with a decimal
// point ("-9999.0") to mark the type: a no-data cell there is no data all
// the same, not a node of -9999.
TEST_F(GridFormatsTest, an_esri_grid_from_gdal_with_its_first_cell_void_imports_that_cell_as_null) {
  write_file(path("void_corner.asc"),
             "ncols 3\nnrows 2\nxllcorner 0\nyllcorner 0\ncellsize 10\nNODATA_value -9999\n"
             "-9999 2.5 3.5\n4.5 -9999 6.5\n");
  gdal_translate(path("void_corner.asc"), path("gdal_float.asc"), "AAIGrid", {"-ot", "Float32"});
  ASSERT_NE(read_text(path("gdal_float.asc")).find("-9999.0 2.5"), std::string::npos)
      << "GDAL no longer marks the type this way: " << read_text(path("gdal_float.asc"));
  const TGrd imported = import(path("gdal_float.asc"), gifEsriAscii);
  ASSERT_EQ(imported.X_Nodes, 3);
  ASSERT_EQ(imported.Y_Nodes, 2);
  EXPECT_LE(imported.data[0][1], -9.99999E26) << "the north-west cell";
  EXPECT_LE(imported.data[1][0], -9.99999E26);
  EXPECT_EQ(imported.data[1][1], 2.5);
  EXPECT_EQ(imported.data[2][0], 6.5);
}

// A three-arc-second DEM that GDAL writes from a geographic grid: 5
// profiles of 4 elevations from (-90, 40), one of them void.
TEST_F(GridFormatsTest, a_usgs_dem_written_by_gdal_imports_with_its_lattice_and_elevations) {
  const double step = 1.0 / 1200;
  std::ostringstream asc;
  asc.precision(17);
  asc << "ncols 5\nnrows 4\nxllcorner " << -90 - step / 2 << "\nyllcorner " << 40 - step / 2 << "\ncellsize "
      << step << "\nNODATA_value -9999\n";
  for (std::int32_t y = 3; y >= 0; --y) {
    for (std::int32_t x = 0; x < 5; ++x) asc << ' ' << (x == 2 && y == 1 ? -9999 : 100 + 10 * y + x);
    asc << '\n';
  }
  write_file(path("geographic.asc"), asc.str());
  gdal_translate(path("geographic.asc"), path("gdal.dem"), "USGSDEM", {"-a_srs", "EPSG:4326", "-ot", "Int16"});

  TGridImportOptions options;
  options.input_file = path("gdal.dem");
  options.output_file = path("dem.OvGrd");
  options.input_format = gifUsgsDem;
  options.dem_type = 1;
  options.dem_default_method = 3;
  options.dem_output_units = Linear_Meters;
  grid_import_object importer(options);
  ASSERT_TRUE(importer.import_grid()) << (face.boxes.empty() ? "" : face.boxes.back().lines.at(0));
  const TGrd imported = load_grid(options.output_file);
  ASSERT_EQ(imported.X_Nodes, 5);
  ASSERT_EQ(imported.Y_Nodes, 4);
  EXPECT_NEAR(imported.X_Min, -90, 1E-9);
  EXPECT_NEAR(imported.Y_Min, 40, 1E-9);
  // The project grid file keeps six decimals of the spacing.
  EXPECT_NEAR(imported.x_spacing, step, 1E-6);
  for (std::int32_t x = 0; x < 5; ++x)
    for (std::int32_t y = 0; y < 4; ++y)
      if (x == 2 && y == 1)
        EXPECT_LE(imported.data[x][y], -9.99999E26) << "the void elevation is no data";
      else
        EXPECT_EQ(imported.data[x][y], 100 + 10 * y + x) << x << ", " << y;
}

// A ten-metre DEM in UTM from GDAL, read with the thirty-metre choice: the
// profiles stand as far apart as the file's header says, not 30 m.
TEST_F(GridFormatsTest, a_ten_metre_usgs_dem_from_gdal_imports_at_the_resolution_its_header_gives) {
  write_file(path("utm.asc"),
             "ncols 4\nnrows 3\nxllcorner 499995\nyllcorner 4399995\ncellsize 10\nNODATA_value -9999\n"
             "10 20 30 40\n50 60 70 80\n90 100 110 120\n");
  gdal_translate(path("utm.asc"), path("utm.dem"), "USGSDEM", {"-a_srs", "EPSG:26913", "-ot", "Int16"});
  TGridImportOptions options;
  options.input_file = path("utm.dem");
  options.output_file = path("utm.OvGrd");
  options.input_format = gifUsgsDem;
  options.dem_type = 2;
  options.dem_default_method = 3;
  options.dem_output_units = Linear_Meters;
  grid_import_object importer(options);
  ASSERT_TRUE(importer.import_grid());
  TGrd expected;
  expected.AllocateNewGrid({500000, 500030, 10, 4, 4400000, 4400020, 10, 3});
  for (std::int32_t x = 0; x < 4; ++x)
    for (std::int32_t y = 0; y < 3; ++y) expected.Save_Node(x, y, 90 + 10 * x - 40 * y);
  expect_same_grid(load_grid(options.output_file), expected);
}

}  // namespace

namespace {

using namespace ov_test;

// GDAL's XYZ text has no header: the lattice comes from the coordinates, in
// whatever order the lines stand, past a line of column titles. GDAL writes
// a no-data cell as its no-data number, which the text cannot mark.
TEST_F(GridFormatsTest, a_plain_xyz_list_from_gdal_imports_on_the_lattice_of_its_coordinates) {
  TGrd original = reference_grid();
  ASSERT_TRUE(export_grid(271, save_grid(original, "reference.OvGrd"), path("reference.asc")));
  for (std::int32_t x = 0; x < original.X_Nodes; ++x)
    for (std::int32_t y = 0; y < original.Y_Nodes; ++y)
      if (original.data[x][y] <= -9.99999E26) original.data[x][y] = -9999;

  gdal_translate(path("reference.asc"), path("plain.xyz"), "XYZ");
  expect_same_grid(import(path("plain.xyz"), gifAsciiXYZ), original);
  gdal_translate(path("reference.asc"), path("titled.xyz"), "XYZ",
                 {"-co", "ADD_HEADER_LINE=YES", "-co", "COLUMN_SEPARATOR=,"});
  expect_same_grid(import(path("titled.xyz"), gifAsciiXYZ), original);
  // The same lines from the south-east corner up, a node left out.
  std::vector<std::string> lines = text_lines(path("plain.xyz"));
  std::reverse(lines.begin(), lines.end());
  lines.erase(lines.begin() + 3);
  std::string reversed;
  for (const std::string& line : lines) reversed += line + "\n";
  write_file(path("reversed.xyz"), reversed);
  const TGrd imported = import(path("reversed.xyz"), gifAsciiXYZ, -5);
  ASSERT_EQ(imported.X_Nodes, 5);
  ASSERT_EQ(imported.Y_Nodes, 4);
  EXPECT_EQ(imported.data[1][0], -5) << "the node no line gives takes DEFAULT_Z";
  EXPECT_EQ(imported.data[2][0], original.data[2][0]);
  EXPECT_EQ(imported.data[0][3], original.data[0][3]);
}

TEST_F(GridFormatsTest, points_off_any_lattice_are_refused_with_the_reason) {
  const struct {
    const char* points;
    const char* reason;
  } cases[] = {
      {"0 0 1\n10 0 2\n0 10 3\n25 10 4\n", "lies between the lattice lines 12.5 apart from 0"},
      // Thirds written with two decimals are a lattice all the same.
      {"0 0 1\n0.33 0 2\n0.67 0 3\n1 0 4\n0 1 5\n1 1 6\n", ""},
      {"0 0 1\n1000 0 2\n0 1000 3\n1 1 4\n", "fill less than one in a hundred of the 1001 x 1001 nodes"},
      {"0 0 1\n10 0 2\n", "it has 2 x 1 nodes"},
  };
  for (const auto& c : cases) {
    write_file(path("points.xyz"), c.points);
    if (!*c.reason) {
      const TGrd thirds = import(path("points.xyz"), gifAsciiXYZ);
      EXPECT_EQ(thirds.X_Nodes, 4);
      EXPECT_NEAR(thirds.x_spacing, 1.0 / 3, 1E-12);
      EXPECT_EQ(thirds.data[2][0], 3);
      continue;
    }
    const std::string message = refused_import(path("points.xyz"), gifAsciiXYZ);
    EXPECT_NE(message.find(c.reason), std::string::npos) << message;
  }
}

// A grid in degrees of 1/1200-degree cells with values of a millionth: the
// headers of the ESRI and Surfer ASCII exports keep the lattice and the
// value range exactly, whatever the display decimals.
TEST_F(GridFormatsTest, text_headers_keep_a_fine_lattice_and_a_small_value_range_in_full) {
  const double step = 1.0 / 1200;
  TGrd grid;
  grid.AllocateNewGrid({-105 + step / 2, -105 + step / 2 + 4 * step, step, 5, 40 + step / 2, 40 + step / 2 + 3 * step,
                        step, 4});
  for (std::int32_t x = 0; x < 5; ++x)
    for (std::int32_t y = 0; y < 4; ++y) grid.Save_Node(x, y, 1E-7 * (1 + x + 5 * y));
  const std::string input = save_grid(grid, "degrees.OvGrd");
  TGridExportOptions options;
  options.xy_decimals = 2;
  options.z_decimals = 9;
  ASSERT_TRUE(export_grid(271, input, path("degrees.asc"), options));
  ASSERT_TRUE(export_grid(281, input, path("degrees.grd"), options));
  const TGrd saved = load_grid(input);
  for (const char* file : {"degrees.asc", "degrees.grd"}) {
    const TGdalRaster raster = gdal_read(path(file));
    EXPECT_NEAR(raster.pixel_x, step, 1E-15) << file;
    EXPECT_NEAR(raster.origin_x, -105, 1E-12) << file;
    EXPECT_NEAR(raster.origin_y, 40 + 4 * step, 1E-12) << file;
    ASSERT_EQ(raster.cells.size(), 20u) << file;
  }
  const std::vector<std::string> surfer = text_lines(path("degrees.grd"));
  EXPECT_EQ(surfer.at(4), "1e-07 2e-06") << "the z range line";
  // The XYZ header keeps the lattice too: with XY_DECIMALS 7 the nodes
  // themselves keep their places, and the text reads back as the grid.
  options.xy_decimals = 7;
  options.z_decimals = 12;
  ASSERT_TRUE(export_grid(283, input, path("degrees.xyz"), options));
  EXPECT_EQ(text_lines(path("degrees.xyz")).at(4), "0.000833333333333 <--- Horizontal (X) node spacing.");
  expect_same_grid(import(path("degrees.xyz"), gifAsciiXYZ), saved, 1E-15);

  // A grid without a defined node has no range: 0 to 0, never low above high.
  TGrd empty;
  empty.AllocateNewGrid({0, 10, 10, 2, 0, 10, 10, 2});
  empty.Initialize(-1E27);
  ASSERT_TRUE(export_grid(281, save_grid(empty, "empty.OvGrd"), path("empty.grd")));
  EXPECT_EQ(text_lines(path("empty.grd")).at(4), "0 0");
  EXPECT_EQ(gdal_read(path("empty.grd")).columns, 2);
}

}  // namespace
