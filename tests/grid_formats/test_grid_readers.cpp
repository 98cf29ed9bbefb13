// The readers of the grid import on small files that show one rule each.
#include <charconv>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>

#include "graphics_tables/raster_functions.h"
#include "grid_formats/grid_file_io.h"
#include "grid_formats/grid_format_drivers.h"
#include "grid_formats/grid_values.h"
#include "grid_formats/surfer7_grid.h"
#include "grid_formats_fixture.h"

namespace {

using namespace ov_test;

std::string read_whole(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// --- Surfer 7 ------------------------------------------------------------------------

struct TBytes {
  std::string bytes;
  TBytes& i32(std::int32_t v) { return raw(&v, 4); }
  TBytes& f64(double v) { return raw(&v, 8); }
  TBytes& tag(const char* t) { bytes.append(t, 4); return *this; }
  TBytes& raw(const void* p, std::size_t n) { bytes.append(static_cast<const char*>(p), n); return *this; }
};

// A 2 x 2 grid whose southern row holds a and b: header version, then the
// sections in the order given.
TBytes surfer7(int version, double blank, double a, double b, bool data_first = false, int grid_length = 72,
               bool fault = false) {
  TBytes grid_section;
  grid_section.tag("GRID").i32(grid_length).i32(2).i32(2).f64(0).f64(0).f64(1).f64(1).f64(0).f64(9).f64(0).f64(blank);
  TBytes data_section;
  data_section.tag("DATA").i32(32).f64(a).f64(b).f64(0).f64(0);
  TBytes file;
  file.tag("DSRB").i32(4).i32(version);
  if (data_first) file.bytes += data_section.bytes;
  file.bytes += grid_section.bytes;
  if (fault) file.tag("FLTI").i32(8).f64(0);
  if (!data_first) file.bytes += data_section.bytes;
  return file;
}

TEST_F(GridFormatsTest, surfer7_blanks_are_null_by_the_files_blank_and_in_version_1_by_the_threshold) {
  write_file(path("v2.grd"), surfer7(2, Surfer_Blank_Double, Surfer_Blank_Double, std::nextafter(Surfer_Blank_Double, 0.0)).bytes);
  TGrd v2 = import(path("v2.grd"), gifSurfer);
  EXPECT_LE(v2.data[0][0], -9.99999E26);
  EXPECT_GT(v2.data[1][0], 1E38) << "a value just below the blank stays";

  write_file(path("v1.grd"), surfer7(1, 5.0, 2E38, 3.0, false, 72, true).bytes);
  TGrd v1 = import(path("v1.grd"), gifSurfer);
  EXPECT_LE(v1.data[0][0], -9.99999E26);
  EXPECT_EQ(v1.data[1][0], 3.0) << "a fault section between the sections is skipped";

  // A blank of the file's own choosing: only nodes exactly equal to it.
  write_file(path("own.grd"), surfer7(2, -99.0, -99.0, std::nextafter(-99.0, 0.0)).bytes);
  TGrd own = import(path("own.grd"), gifSurfer);
  EXPECT_LE(own.data[0][0], -9.99999E26);
  EXPECT_EQ(own.data[1][0], std::nextafter(-99.0, 0.0));
  EXPECT_EQ(own.data[0][1], 0.0);
}

// The import takes the nodes from the file a band of columns at a time: its
// grid file is byte for byte the save of the grid the loader reads, across
// bands that end within a line of the node block, a last band whose width
// is no multiple of four, a last block of rows shorter than the others,
// blanks (the file's own, and in a version-1 file those at or above the
// threshold), values that are no number, and on one or three threads.
TEST_F(GridFormatsTest, surfer7_import_writes_the_grid_file_of_the_loaded_grid) {
  const std::int32_t columns = 1101, rows = 13;
  for (const int version : {2, 1}) {
    TBytes file;
    file.tag("DSRB").i32(4).i32(version);
    file.tag("GRID").i32(72).i32(rows).i32(columns).f64(500).f64(-20).f64(2.5).f64(4).f64(-3).f64(900).f64(0).f64(-77);
    file.tag("DATA").i32(columns * rows * 8);
    for (std::int32_t r = 0; r < rows; ++r)
      for (std::int32_t c = 0; c < columns; ++c) {
        const std::int32_t k = r * columns + c;
        const double value = k % 97 == 0   ? -77.0
                             : k % 89 == 0 ? std::numeric_limits<double>::quiet_NaN()
                             : k % 83 == 0 ? std::numeric_limits<double>::infinity()
                             : k % 79 == 0 ? Surfer_Blank_Double
                             : k % 73 == 0 ? 2E38
                                           : (c * 0.37 - r * 1.9) / 3.0;
        file.f64(value);
      }
    SCOPED_TRACE(testing::Message() << "version " << version);
    write_file(path("wide.grd"), file.bytes);
    TSurfer7_grid loaded;
    ASSERT_TRUE(loaded.load_surfer_grid(path("wide.grd"), 1, true));
    TGrd expected;
    expected.X_Min = loaded.X_Min;
    expected.Y_Min = loaded.Y_Min;
    expected.x_spacing = loaded.x_spacing;
    expected.y_spacing = loaded.y_spacing;
    expected.X_Nodes = loaded.X_Nodes;
    expected.Y_Nodes = loaded.Y_Nodes;
    expected.X_Max = expected.X_Min + (columns - 1) * expected.x_spacing;
    expected.Y_Max = expected.Y_Min + (rows - 1) * expected.y_spacing;
    expected.data = std::move(loaded.data);
    EXPECT_LE(expected.data[0][0], -9.99999E26) << "the file's blank is null";
    EXPECT_LE(expected.data[89][0], -9.99999E26) << "a NaN is null";
    EXPECT_EQ(expected.data[73][0] > 1E38, version == 2) << "2E38 is a blank in version 1 only";
    ASSERT_TRUE(expected.Save(path("expected.OvGrd")));
    const std::string wanted = read_whole(path("expected.OvGrd"));
    for (const std::int32_t threads : {1, 3}) {
      TGridImportOptions options;
      options.input_file = path("wide.grd");
      options.output_file = path("imported.OvGrd");
      options.input_format = gifSurfer;
      options.threads = threads;
      grid_import_object importer(options);
      ASSERT_TRUE(importer.import_grid());
      EXPECT_TRUE(read_whole(path("imported.OvGrd")) == wanted) << threads << " thread(s)";
    }
  }
}

TEST_F(GridFormatsTest, damaged_surfer7_files_are_refused_with_their_reason) {
  const struct {
    TBytes file;
    const char* message;
  } cases[] = {
      {surfer7(1, 0, 1, 2, true), " - The Grid Section must precede the Data Section."},
      {surfer7(1, 0, 1, 2, false, 80), "ERROR: Invalid Grid Section."},
      {surfer7(3, 0, 1, 2), " - Only reads Version 1 + 2 of Surfer 7/8/9 grid file."},
      {TBytes{surfer7(1, 0, 1, 2).bytes.substr(0, surfer7(1, 0, 1, 2).bytes.size() - 8)}, "ERROR: Invalid Data Section."},
  };
  for (const auto& c : cases) {
    write_file(path("bad.grd"), c.file.bytes);
    // The loader on its own answers as every grid reader does: false after
    // one report of the reason, no exception.
    face.boxes.clear();
    TSurfer7_grid grid;
    bool loaded = true;
    EXPECT_NO_THROW(loaded = grid.load_surfer_grid(path("bad.grd"))) << c.message;
    EXPECT_FALSE(loaded) << c.message;
    ASSERT_EQ(face.boxes.size(), 1u) << c.message;
    EXPECT_NE(face.boxes[0].lines.at(0).find(c.message), std::string::npos) << face.boxes[0].lines.at(0);
    const std::string shown = refused_import(path("bad.grd"), gifSurfer);
    EXPECT_NE(shown.find(c.message), std::string::npos) << shown;
  }
}

// One error policy for every reader of the driver table: a damaged file,
// whether its reader checks for itself or its parse stops on the fault, is
// answered with false and one report of its reason; nothing is thrown at
// the caller.
TEST_F(GridFormatsTest, every_reader_answers_a_damaged_file_with_false_and_one_report) {
  TBytes no_data = surfer7(2, 0, 1, 2);
  no_data.bytes.resize(no_data.bytes.size() - 40);  // the data section's tag and values gone
  const struct {
    std::string content;
    int code;
    std::string message;  // the start of the one error box
  } cases[] = {
      {surfer7(3, 0, 1, 2).bytes, gifSurfer, path("bad") + " - Only reads Version 1 + 2"},
      {no_data.bytes, gifSurfer, path("bad") + " - The file holds no complete grid."},
      {"ncols 2\nxllcorner 0\nyllcorner 0\ncellsize 1\n1 2\n3 4\n", gifEsriAscii, "Line 2, missing nrows"},
      {"ncols 2\nnrows 2\nxllcorner 0\nyllcorner 0\ncellsize one\n1 2\n3 4\n", gifEsriAscii,
       "'one' is not a valid floating point value"},
      {"ncols 2\nnrows 2\nxllcorner 0\n", gifEsriAscii,
       "The file \"" + path("bad") + "\" is not a valid ESRI ASCIIGRID: it ends after line 3, inside its header"},
      {"", gifEsriAscii, "The file \"" + path("bad") + "\" is not a valid ESRI ASCIIGRID: the file is empty."},
      {"ncols 2\nnrows 2\nxllcorner 0\nyllcorner 0\ncellsize 1\n1 2\n3 x\n", gifEsriAscii,
       "Line 7, 'x' is not a valid floating point value"},
      {"#POINTS\ntwo\n#ROWS\n2\n#GRID\n1 2\n3 4\n", gifGeosoftGxf, "'two' is not a valid integer value"},
      {"#POINTS\n2\n#ROWS\n2\n1 2\n3 4\n", gifGeosoftGxf, "Error reading " + path("bad")},
      {"#POINTS\n2\n#ROWS\n2\n#GRID\n1 2\n3 4e\n", gifGeosoftGxf, "'4e' is not a valid floating point value"},
      {"DSAA\n2 2\n0 1\n0 1\n0 1\n1 2\nthree 4\n", gifSurfer, "Invalid numeric input 'three'"},
      {"!\n@G, POINT, 5\n", gifZmap, "bad is not a ZMAP GRID file."},
      {"O7 \n0\n", gifOrvane7, "Header does not contain \"O7\" flag."},
  };
  for (const auto& c : cases) {
    write_file(path("bad"), c.content);
    TGridImportOptions options;
    options.input_file = path("bad");
    options.input_format = c.code;
    grid_import_object importer(options);
    importer.grid = std::make_unique<TGrd>();
    const TGridFormatDriver* driver = Grid_Reader_For(c.code, Read_File_Head(path("bad")));
    ASSERT_NE(driver, nullptr) << c.message;
    face.boxes.clear();
    bool read = true;
    EXPECT_NO_THROW(read = driver->Read(importer)) << c.message;
    EXPECT_FALSE(read) << c.message;
    ASSERT_EQ(face.boxes.size(), 1u) << c.message;
    EXPECT_EQ(face.boxes[0].lines.at(0).substr(0, c.message.size()), c.message) << c.message;
  }
  // A cancel is no damage: it stops the reader and passes on to the command,
  // with no report of its own.
  const struct {
    const char* content;
    int code;
  } sound[] = {{"!\n@G, GRID, 5\n15, 1E30, , 7, 1\n2, 2, 0, 1, 0, 1\n0.0, 0.0, 0.0\n@\n1 2\n3 4\n", gifZmap},
               {"ncols 2\nnrows 2\nxllcorner 0\nyllcorner 0\ncellsize 1\n1 2\n3 4\n", gifEsriAscii}};
  for (const auto& c : sound) {
    write_file(path("sound"), c.content);
    TGridImportOptions options;
    options.input_file = path("sound");
    options.input_format = c.code;
    grid_import_object importer(options);
    importer.grid = std::make_unique<TGrd>();
    face.boxes.clear();
    Zardoz_Cancelled = true;
    EXPECT_THROW(Grid_Reader_For(c.code, Read_File_Head(path("sound")))->Read(importer), EZardozAbort) << c.code;
    Zardoz_Cancelled = false;
    EXPECT_TRUE(face.boxes.empty()) << c.code;
  }
}

// --- Text readers ------------------------------------------------------------------------

TEST_F(GridFormatsTest, xyz_points_land_on_the_nearest_node_halves_to_even_and_outside_points_are_dropped) {
  write_file(path("points.xyz"),
             "0 <--- Minimum X coordinate.\n100 <--- x max\n0\n100\n10\n10\n4.9 0 1\n5 10 2\n15 20 3\n"
             "150 0 9\n95 100 4\n");
  const TGrd grid = import(path("points.xyz"), gifAsciiXYZ, -5);
  ASSERT_EQ(grid.X_Nodes, 11);
  ASSERT_EQ(grid.Y_Nodes, 11);
  EXPECT_EQ(grid.data[0][0], 1);
  EXPECT_EQ(grid.data[0][1], 2) << "x = 5 rounds to column 0";
  EXPECT_EQ(grid.data[2][2], 3);
  EXPECT_EQ(grid.data[10][10], 4) << "x = 95 rounds to column 10";
  EXPECT_EQ(grid.data[5][5], -5) << "nodes no point reaches keep DEFAULT_Z";
}

TEST_F(GridFormatsTest, surfer_ascii_and_surfer6_set_the_lattice_from_the_outer_nodes) {
  write_file(path("ascii.grd"), "DSAA\r\n2 2\r\n0 10\r\n100 150\r\n1 4\r\n1.70141E38 1.7E38\r\n3 4\r\n");
  const TGrd ascii = import(path("ascii.grd"), gifSurfer);
  EXPECT_EQ(ascii.x_spacing, 10);
  EXPECT_EQ(ascii.y_spacing, 50);
  EXPECT_LE(ascii.data[0][0], -9.99999E26);
  EXPECT_EQ(ascii.data[1][0], 1.7E38) << "1.7E38 itself is a value";

  TBytes six;
  six.tag("DSBB");
  const std::int16_t columns = 3, rows = 2;
  six.raw(&columns, 2).raw(&rows, 2).f64(0).f64(10).f64(100).f64(150).f64(0).f64(5);
  for (const float v : {1.0f, 2.0f, Surfer_Blank_Single, 4.0f, 5.0f, 6.0f}) six.raw(&v, 4);
  write_file(path("six.grd"), six.bytes);
  const TGrd binary = import(path("six.grd"), gifSurfer);
  EXPECT_EQ(binary.x_spacing, 5);
  EXPECT_EQ(binary.y_spacing, 50);
  EXPECT_LE(binary.data[2][0], -9.99999E26);
  EXPECT_EQ(binary.data[2][1], 6);
}

TEST_F(GridFormatsTest, failed_reads_write_nothing_and_fail) {
  write_file(path("imported.OvGrd"), "earlier grid");
  const struct {
    const char* content;
    int code;
  } cases[] = {{"O7 \n0\n", gifOrvane7}, {"@GRID FILE, GRID, 5\n", gifZmap}, {"#POINTS\n3\n", gifGeosoftGxf},
               {"anything\n", 99},
               {"ncols 2\nnrows 3\nxllcorner 0\nyllcorner 0\ncellsize 1\nNODATA_value -9999\n1000 2000\n3000 4000\n",
                gifEsriAscii}};
  for (const auto& c : cases) {
    write_file(path("bad.txt"), c.content);
    TGridImportOptions options;
    options.input_file = path("bad.txt");
    options.output_file = path("imported.OvGrd");
    options.input_format = c.code;
    grid_import_object importer(options);
    EXPECT_FALSE(importer.import_grid()) << c.content;
    EXPECT_EQ(read_text(path("imported.OvGrd")), "earlier grid") << c.content;
  }
  ASSERT_GE(face.boxes.size(), 5u);
  EXPECT_EQ(face.boxes[0].lines.at(0), "Header does not contain \"O7\" flag.");
  EXPECT_EQ(face.boxes[1].lines.at(0), "bad.txt is not a valid ZMAP file.");
  EXPECT_EQ(face.boxes[2].lines.at(0), "Error reading " + path("bad.txt"));
  EXPECT_EQ(face.boxes[4].lines.at(0), path("bad.txt") + " ends after 2 of its 3 rows; nothing was imported.");
}

// A damaged header that claims 30000 x 30000 nodes in a file of a few bytes is
// refused before the grid is sized (or the size asked about): that grid would
// take 7 GB only to fail on its first row.
TEST_F(GridFormatsTest, headers_claiming_more_nodes_than_the_file_holds_fail_before_the_grid_is_sized) {
  TBytes six;
  const std::int16_t claimed = 30000;
  const float value = 1;
  six.tag("DSBB").raw(&claimed, 2).raw(&claimed, 2).f64(0).f64(1).f64(0).f64(1).f64(0).f64(1).raw(&value, 4);
  const std::string claims = path("claims.grd") + " claims 30000 x 30000 nodes, more than the ";
  const struct {
    std::string content;
    int code;
    std::string message;  // the start of the error box
  } cases[] = {
      {six.bytes, gifSurfer, claims},
      {"DSAA\n30000 30000\n0 1\n0 1\n0 1\n1 2 3\n", gifSurfer, claims},
      {"O7\n0\n0\n0\n1\n1\n30000\n30000\n1\n2\n", gifOrvane7, claims},
      {"ncols 30000\nnrows 30000\nxllcorner 0\nyllcorner 0\ncellsize 1\n1 2 3\n", gifEsriAscii, claims},
      {"#POINTS\n30000\n#ROWS\n30000\n#GRID\n1 2\n", gifGeosoftGxf, "Invalid format in " + path("claims.grd")},
      {"!\n@G, GRID, 5\n15, 1E30, , 7, 1\n30000, 30000, 0, 1, 0, 1\n0.0, 0.0, 0.0\n@\n1\n", gifZmap,
       "claims.grd - the file ends before its last node."},
      // Nodes of an XYZ lattice that no point reaches are legitimate, but
      // not a billion of them for three points.
      {"0 x min\n29999 x max\n0\n29999\n1\n1\n1 2 3\n", gifAsciiXYZ,
       path("claims.grd") + " gives a lattice of 30000 x 30000 nodes, a thousand times more"},
  };
  for (const auto& c : cases) {
    write_file(path("claims.grd"), c.content);
    EXPECT_EQ(refused_import(path("claims.grd"), c.code).substr(0, c.message.size()), c.message);
  }
}

// The window's user answers; the importer shows no box of its own.
TEST_F(GridFormatsTest, a_large_grid_asks_the_window_before_it_is_imported_and_a_script_goes_on) {
  grid_import_object importer({});
  std::vector<std::string> asked;
  bool go_on = false;
  importer.go_on_with_large_grid = [&](const std::string& question) {
    asked.push_back(question);
    return go_on;
  };
  EXPECT_FALSE(importer.Confirm_Large_Grid(500 * 1000));
  EXPECT_TRUE(asked.empty());
  EXPECT_TRUE(importer.Confirm_Large_Grid(800 * 700)) << "No stops the import";
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_NE(asked[0].find("(560000)"), std::string::npos) << asked[0];
  EXPECT_NE(asked[0].find("Do you want to continue?"), std::string::npos) << asked[0];
  go_on = true;
  EXPECT_FALSE(importer.Confirm_Large_Grid(800 * 700));
  EXPECT_EQ(asked.size(), 2u);
  EXPECT_TRUE(face.boxes.empty());
  // A script, and a run without the window, import what they were asked to.
  Zardoz_Set_Batch_Mode(true);
  go_on = false;
  EXPECT_FALSE(importer.Confirm_Large_Grid(800 * 700));
  Zardoz_Set_Batch_Mode(false);
  importer.go_on_with_large_grid = nullptr;
  EXPECT_FALSE(importer.Confirm_Large_Grid(800 * 700));
  EXPECT_EQ(asked.size(), 2u);
  EXPECT_TRUE(face.boxes.empty());
}

TEST_F(GridFormatsTest, esri_headers_are_found_in_any_case_and_cells_split_at_blanks_tabs_and_commas) {
  write_file(path("grid.asc"),
             "NCOLS 4\nnrows 3\nxllcorner 0\nyllcorner 0\ncellsize 10\nnodata_value -9999\n"
             "1,2, 3  4\n-9999 -9999.0 7\t8\n9 10 11 12\n");
  const TGrd grid = import(path("grid.asc"), gifEsriAscii, 42);
  EXPECT_EQ(grid.X_Min, 5);
  EXPECT_EQ(grid.Y_Min, 5);
  EXPECT_EQ(grid.data[3][2], 4) << "the first data line is the northern row";
  EXPECT_EQ(grid.data[0][1], 42) << "the no-data text gives DEFAULT_Z";
  EXPECT_EQ(grid.data[1][1], 42) << "-9999.0 is the no-data number written otherwise";
}

// A value that is no number, or a row short of values, is named with its
// line, the first in the file whichever thread parsed it; nothing is
// imported.
TEST_F(GridFormatsTest, esri_faults_in_the_data_name_their_line_on_any_thread_count) {
  std::string text = "ncols 3\nnrows 40\nxllcorner 0\nyllcorner 0\ncellsize 10\nNODATA_value -9999\n";
  for (int row = 0; row < 40; ++row)
    text += row == 29 ? "1 2 x3\n" : row == 33 ? "1 2\n" : row == 17 ? "4 5\r\n" : "10 20 30\n";
  write_file(path("faults.asc"), text);
  for (const int threads : {1, 4}) {
    TGridImportOptions options;
    options.input_file = path("faults.asc");
    options.output_file = path("faults.OvGrd");
    options.input_format = gifEsriAscii;
    options.threads = threads;
    face.boxes.clear();
    grid_import_object importer(options);
    EXPECT_FALSE(importer.import_grid());
    EXPECT_FALSE(std::filesystem::exists(options.output_file));
    ASSERT_EQ(face.boxes.size(), 1u);
    EXPECT_EQ(face.boxes[0].lines.at(0), "Line 24, only 2 of the row's 3 values") << threads;
  }
  text.replace(text.find("4 5\r\n"), 5, "4 5 6\r\n");
  write_file(path("faults.asc"), text);
  EXPECT_EQ(refused_import(path("faults.asc"), gifEsriAscii), "Line 36, 'x3' is not a valid floating point value");
}

// Whole lines a piece at a time, as Read_Line gives them: ends of CR LF, LF
// or a lone CR, a CR LF cut by a piece's end, a line longer than a piece,
// a last line without an end, and no more than the lines asked for.
// Short fixed-point values are read without the general conversion: every
// text must give the general conversion's answer and bits, at the limits of
// the shortcut (2^53, 19 digits, 22 after the point) and past them, for
// forms it leaves alone (exponents, signs, stray characters) and for many
// random values of every length.
TEST(PlainReals, values_read_as_the_general_conversion_reads_them) {
  const auto general = [](std::string_view text, double& value) {
    const char* begin = text.data();
    const char* const end = begin + text.size();
    if (begin != end && *begin == '+') ++begin;
    if (begin == end) return false;
    const char first = *begin == '-' && end - begin > 1 ? begin[1] : *begin;
    if (!(first >= '0' && first <= '9') && first != '.') return false;
    const auto [stop, error] = std::from_chars(begin, end, value);
    return error == std::errc() && stop == end;
  };
  std::vector<std::string> texts = {".5", "5.", "-.5", "-5.", ".", "-.", "-", "+", "+.5", "0", "-0", "-0.000000",
                                    "00.10", "1e5", "1.5E-3", "9007199254740992", "9007199254740993",
                                    "0.9007199254740993", "1234567890123456789", "12345678901234567890",
                                    "0.0000000000000000000001", "0.00000000000000000000001", "1..2", "1.2.3", "inf",
                                    "1-", "+-1", "123.456789", "-119.237922", "0.1", "0.3", "2.675"};
  std::uint64_t state = 88172645463325252ULL;
  const auto next = [&] {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return state;
  };
  for (int i = 0; i < 200000; ++i) {
    std::string text = next() % 3 == 0 ? "-" : "";
    for (std::uint64_t k = 0, n = next() % 12; k < n; ++k) text += char('0' + next() % 10);
    if (next() % 4 != 0) {
      text += '.';
      for (std::uint64_t k = 0, n = next() % 24; k < n; ++k) text += char('0' + next() % 10);
    }
    texts.push_back(text);
  }
  for (const std::string& text : texts) {
    double expected = 7, got = 7;
    const bool read = general(text, expected);
    ASSERT_EQ(Parse_Plain_Real_Token(text, got), read) << text;
    if (read) ASSERT_EQ(std::memcmp(&got, &expected, sizeof got), 0) << text;
  }
}

TEST(GridLinePieces, hands_out_whole_lines_across_the_ends_of_pieces) {
  const std::string long_line(10000, 'z');
  std::string text = "head\n";
  std::vector<std::string> expected;
  for (int k = 0; k < 3000; ++k) {
    const std::string line = k == 1500 ? long_line : k % 7 == 3 ? std::string() : "line " + std::to_string(k);
    expected.push_back(line);
    text += line + (k % 3 == 0 ? "\r\n" : k % 3 == 1 ? "\n" : "\r");
  }
  text += "last";
  expected.push_back("last");
  const std::string file = (std::filesystem::temp_directory_path() / "ov_line_pieces.txt").string();
  {
    std::ofstream out(file, std::ios::binary);
    out << text;
  }
  TGridFileReader in(file);
  std::string first;
  ASSERT_TRUE(in.Read_Line(first));
  TGridLinePieces pieces(in, 4096);
  std::vector<std::string> got;
  std::size_t calls = 0;
  for (;;) {
    const std::vector<std::string_view>& lines = pieces.Next(100);
    if (lines.empty()) break;
    EXPECT_LE(lines.size(), 100u);
    ++calls;
    for (const std::string_view line : lines) got.emplace_back(line);
  }
  EXPECT_GT(calls, 30u);
  EXPECT_EQ(got, expected);
  // The same lines as Read_Line reads.
  in.Rewind();
  std::vector<std::string> by_line;
  for (std::string line; in.Read_Line(line);) by_line.push_back(line);
  by_line.erase(by_line.begin());
  EXPECT_EQ(by_line, expected);
  std::filesystem::remove(file);
}

// Both standard placements of the lower-left cell, an optional no-data line
// and cells of their own size each way (as GDAL writes non-square cells).
TEST_F(GridFormatsTest, esri_headers_give_the_corner_or_the_centre_and_may_leave_out_the_no_data_line) {
  const struct {
    const char* header;
    double x_min, y_min, x_spacing, y_spacing;
  } cases[] = {
      {"ncols 3\nnrows 2\nxllcenter 100\nyllcenter 200\ncellsize 10\n", 100, 200, 10, 10},
      {"NCOLS 3\nNROWS 2\nXLLCORNER 95\nYLLCENTER 200\nCELLSIZE 10\nNODATA_VALUE -1\n", 100, 200, 10, 10},
      {"nrows 2\nncols 3\nxllcorner 0\nyllcorner 0\ndx 10\ndy 20\n", 5, 10, 10, 20},
  };
  for (const auto& c : cases) {
    write_file(path("grid.asc"), std::string(c.header) + "-9999 2 3\n4 5 6\n");
    const TGrd grid = import(path("grid.asc"), gifEsriAscii, 42);
    ASSERT_EQ(grid.X_Nodes, 3) << c.header;
    ASSERT_EQ(grid.Y_Nodes, 2) << c.header;
    EXPECT_EQ(grid.X_Min, c.x_min) << c.header;
    EXPECT_EQ(grid.Y_Min, c.y_min) << c.header;
    EXPECT_EQ(grid.x_spacing, c.x_spacing) << c.header;
    EXPECT_EQ(grid.y_spacing, c.y_spacing) << c.header;
    EXPECT_EQ(grid.data[0][1], -9999) << "without a no-data line every cell is a value";
    EXPECT_EQ(grid.data[2][0], 6) << c.header;
  }
}

// Lattices no command can work on are refused before anything is sized or
// written: a corner that is not a number, a cell size of 0 or below, a GXF
// separation of 0, Surfer extents inverted or equal, a single row.
TEST_F(GridFormatsTest, imports_refuse_lattices_no_grid_can_be_made_of) {
  TBytes nan_corner;
  const std::int16_t three = 3;
  nan_corner.tag("DSBB").raw(&three, 2).raw(&three, 2).f64(std::nan("")).f64(10).f64(0).f64(10).f64(0).f64(1);
  for (int k = 0; k < 9; ++k) nan_corner.raw(&k, 4);
  const std::string esri = "ncols 2\nnrows 2\nxllcorner 0\nyllcorner 0\ncellsize ";
  const struct {
    std::string content;
    int code;
  } cases[] = {
      {nan_corner.bytes, gifSurfer},
      {esri + "0\n1 2\n3 4\n", gifEsriAscii},
      {esri + "-25\n1 2\n3 4\n", gifEsriAscii},
      {"ncols 2\nnrows 1\nxllcorner 0\nyllcorner 0\ncellsize 5\n1 2\n", gifEsriAscii},
      {"#POINTS\n2\n#ROWS\n2\n#PTSEPARATION\n0\n#GRID\n1 2\n3 4\n", gifGeosoftGxf},
      {"DSAA\n2 2\n10 0\n0 10\n1 4\n1 2\n3 4\n", gifSurfer},
      {"DSAA\n2 2\n0 10\n5 5\n1 4\n1 2\n3 4\n", gifSurfer},
      {"!\n@G, GRID, 5\n15, 1E30, , 7, 1\n2, 2, 0, 0, 0, 1\n0.0, 0.0, 0.0\n@\n1 2\n3 4\n", gifZmap},
  };
  for (const auto& c : cases) {
    write_file(path("lattice.grd"), c.content);
    const std::string message = refused_import(path("lattice.grd"), c.code);
    EXPECT_NE(message.find("lattice.grd gives no usable grid: "), std::string::npos) << message;
  }
}

TEST_F(GridFormatsTest, zmap_columns_run_north_to_south_over_lines_and_blanks_match_ignoring_case) {
  std::string text = "! comment\n@name, GRID, 5\n15, 1.0E+30, , 4, 1\n7, 2, 0.0, 10.0, 0.0, 60.0\n0.0, 0.0, 0.0\n@\n";
  const auto field = [](const std::string& v) { return std::string(15 - v.size(), ' ') + v; };
  for (int x = 0; x < 2; ++x) {
    text += field("1.0e+30") + field(std::to_string(x * 10 + 5)) + field("2") + field("3") + field("4") + "\n";
    text += field("5") + field(std::to_string(x * 10 + 6)) + "\n";
  }
  write_file(path("grid.zmap"), text);
  const TGrd grid = import(path("grid.zmap"), gifZmap, -1);
  ASSERT_EQ(grid.X_Nodes, 2);
  ASSERT_EQ(grid.Y_Nodes, 7);
  EXPECT_EQ(grid.y_spacing, 10);
  EXPECT_EQ(grid.data[0][6], -1) << "the blank text, in another case, leaves DEFAULT_Z";
  EXPECT_EQ(grid.data[1][5], 15);
  EXPECT_EQ(grid.data[0][0], 6) << "the seventh value, on the column's second line, is the southern node";
  EXPECT_EQ(grid.data[1][0], 16);
}

TEST_F(GridFormatsTest, gxf_rows_may_span_lines_and_the_header_transforms_the_values) {
  write_file(path("grid.gxf"),
             "#SENSE\n1\n#POINTS\n3\n#ROWS\n2\n#DUMMY\n-99999\n#TRANSFORM\n0.1, 100\n#UNIT_LENGTH\nm, 2\n"
             "#XORIGIN\n10\n#PTSEPARATION\n5\n#GRID\n1 2\n-99999.0\n-99999 5 6 7\n");
  const TGrd grid = import(path("grid.gxf"), gifGeosoftGxf, 0);
  ASSERT_EQ(grid.X_Nodes, 3);
  ASSERT_EQ(grid.Y_Nodes, 2);
  EXPECT_EQ(grid.x_spacing, 10) << "the unit-length factor doubles the spacing";
  EXPECT_EQ(grid.y_spacing, 2);
  EXPECT_EQ(grid.X_Min, 10);
  EXPECT_NEAR(grid.data[0][0], 100.1, 1E-9) << "the first values form the southern row";
  EXPECT_NEAR(grid.data[2][0], 0.1 * -99999 + 100, 1E-9) << "-99999.0 is not the dummy text";
  EXPECT_EQ(grid.data[0][1], 0) << "the dummy takes DEFAULT_Z as it is: the transform is for stored numbers";
  EXPECT_NEAR(grid.data[1][1], 100.5, 1E-9) << "a new row starts on a new line";
}

TEST_F(GridFormatsTest, gxf_blanks_stay_null_under_a_transform) {
  // A scaled survey grid with one blank, imported with the menu's DEFAULT_Z.
  write_file(path("scaled.gxf"), "#POINTS\n2\n#ROWS\n2\n#DUMMY\n-1\n#TRANSFORM\n0.1, 100\n"
                                 "#GRID\n10 -1\n20 30\n");
  const TGrd grid = import(path("scaled.gxf"), gifGeosoftGxf);
  EXPECT_LE(grid.data[1][0], -9.99999E26) << "the blank is still null, not -1E26";
  EXPECT_NEAR(grid.data[0][0], 101, 1E-9);
  EXPECT_NEAR(grid.data[1][1], 103, 1E-9);
  EXPECT_NEAR(grid.z_min, 101, 1E-9) << "the blank takes no part in the range";
}

// --- USGS DEM -------------------------------------------------------------------------

// A thirty-metre DEM of two profiles of two elevations in feet, one void.
std::string dem_30m(const std::string& second_profile_elevations) {
  std::string a(1024, ' ');
  const auto put = [&a](std::size_t column, const std::string& text) { a.replace(column - 1, text.size(), text); };
  put(157, "     1");
  put(535, "     1");
  put(859, "     2");
  std::string file = a + "\n";
  const auto origin = [](double x, double y) {
    std::string text(120, ' ');
    const std::string xs = std::to_string(x) + "D+00", ys = std::to_string(y) + "D+00";
    text.replace(24 - xs.size(), xs.size(), xs);
    text.replace(48 - ys.size(), ys.size(), ys);
    return text;
  };
  file += "     1     1     2     1" + origin(1000, 2000) + "  1000  2000\n";
  file += "     1     2     3     1" + origin(1030, 1970) + second_profile_elevations + "\n";
  return file;
}

TEST_F(GridFormatsTest, dem_elevations_convert_to_the_output_unit_and_undefined_nodes_fill_by_the_method) {
  write_file(path("site.dem"), dem_30m("   100 -32767   300"));
  const struct {
    int method;
    double filled;  // node (1, 2): no elevation reaches it
  } cases[] = {{1, 305}, {2, (305 + 610 + 30 + 91) / 4.0}, {3, -7}};  // nearest: three at 30 m, the first read wins
  for (const auto& c : cases) {
    TGridImportOptions options;
    options.input_file = path("site.dem");
    options.output_file = path("site.OvGrd");
    options.input_format = gifUsgsDem;
    options.dem_type = 2;
    options.dem_default_method = c.method;
    options.dem_output_units = Linear_Meters;
    options.default_z = -7;
    grid_import_object importer(options);
    ASSERT_TRUE(importer.import_grid());
    const TGrd grid = load_grid(options.output_file);
    ASSERT_EQ(grid.X_Nodes, 2);
    ASSERT_EQ(grid.Y_Nodes, 3);
    EXPECT_EQ(grid.X_Min, 1000);
    EXPECT_EQ(grid.Y_Min, 1970);
    EXPECT_EQ(grid.data[0][1], 305) << "1000 feet";
    EXPECT_EQ(grid.data[1][0], 30) << "100 feet";
    EXPECT_NEAR(grid.data[1][2], 91, 0) << "300 feet";
    EXPECT_NEAR(grid.data[1][1], c.filled, 1E-9) << "the void, method " << c.method;
  }
}

// A three-arc-second DEM of three profiles of two elevations from (-90°,
// 40°), written as the format lays it out; `a_record` may be changed first.
std::string dem_3sec(const std::function<void(std::string&)>& damage = {}, const char* second_column = "2") {
  std::string a(1024, ' ');
  const auto put = [&a](std::size_t column, const std::string& text) { a.replace(column - 1, text.size(), text); };
  put(157, "     0");
  put(535, "     2");
  put(547, "  -3.240000000000000D+05");
  put(571, "   1.440000000000000D+05");
  put(643, "  -3.239940000000000D+05");
  put(667, "   1.440030000000000D+05");
  put(817, "3.000000D+00");
  put(829, "3.000000D+00");
  put(853, "     1");
  put(859, "     3");
  if (damage) damage(a);
  std::string file = a.substr(0, 1024);
  for (const std::string column : {"1", second_column, "3"})
    file += "     1     " + column + "     2     1" + std::string(120, ' ') + "   100   200";
  return file;
}

// Fields shifted or damaged in the A or B records would make a grid of a
// column or two that passes for the whole file: they are refused, naming
// what disagrees.
TEST_F(GridFormatsTest, a_dem_whose_records_are_shifted_or_damaged_is_refused) {
  write_file(path("good.dem"), dem_3sec());
  TGridImportOptions options;
  options.input_file = path("good.dem");
  options.output_file = path("good.OvGrd");
  options.input_format = gifUsgsDem;
  options.dem_default_method = 3;
  grid_import_object importer(options);
  ASSERT_TRUE(importer.import_grid());
  const TGrd good = load_grid(options.output_file);
  EXPECT_EQ(good.X_Nodes, 3);
  EXPECT_EQ(good.Y_Nodes, 2);

  const struct {
    std::string file;
    std::string message;
  } cases[] = {
      // Six characters too many before the row count: the profile count
      // reads the row count's 1.
      {dem_3sec([](std::string& a) { a.insert(852, 6, ' '); }),
       "The A record of " + path("damaged.dem") + " gives 1 profiles, but its corners span 3 columns 3 arc-seconds"},
      {dem_3sec([](std::string& a) { a.replace(643 - 1, 24, "  -3.000000000000000D+05"); }),
       "The A record of " + path("damaged.dem") + " gives 3 profiles, but its corners span 8001 columns"},
      {dem_3sec({}, "7"), "Profile 2 of " + path("damaged.dem") + " is numbered column 7 with 2 elevations"},
  };
  for (const auto& c : cases) {
    write_file(path("damaged.dem"), c.file);
    const std::string message = refused_import(path("damaged.dem"), gifUsgsDem);
    EXPECT_EQ(message.substr(0, c.message.size()), c.message) << message;
  }
}

TEST_F(GridFormatsTest, a_dem_of_the_other_variant_is_refused) {
  write_file(path("site.dem"), dem_30m("   100   200   300"));
  TGridImportOptions options;
  options.input_file = path("site.dem");
  options.output_file = path("site.OvGrd");
  options.input_format = gifUsgsDem;
  options.dem_type = 1;
  grid_import_object importer(options);
  EXPECT_FALSE(importer.import_grid());
  ASSERT_FALSE(face.boxes.empty());
  EXPECT_EQ(face.boxes.back().lines.at(0), "The file [" + path("site.dem") + "] is not a valid 3 Second DEM.");
  EXPECT_FALSE(std::filesystem::exists(options.output_file));
}

// --- Images ---------------------------------------------------------------------------

// Every pixel is a node at the pixel's centre. GDAL places the image by its
// world file the same way: its cells and the grid's nodes agree one by one.
TEST_F(GridFormatsTest, an_image_gives_a_node_at_every_pixel_centre_where_gdal_places_the_pixels) {
  TOvGraphic image(6, 4);
  for (std::int32_t x = 0; x < 6; ++x)
    for (std::int32_t y = 0; y < 4; ++y) image.Set_Pixel(x, y, static_cast<TColor>(10 * x + 50 * y + 1));
  image.Set_Pixel(1, 3, 0xFF0000);  // bottom row: blue
  ASSERT_TRUE(Save_Graphic_File(path("map.png"), &image, 90, ifTrueColor, tcNone, ifTrueColor, pf24bit));
  // 10 m pixels, the upper-left pixel's centre at (1005, 2035).
  write_file(path("map.pgw"), "10\n0\n0\n-10\n1005\n2035\n");
  TGridImportOptions options;
  options.input_file = path("map.png");
  options.output_file = path("map.OvGrd");
  options.input_format = gifImage;
  grid_import_object importer(options);
  importer.image_locator = [](const std::string&, double& x0, double& y0, double& x1, double& y1) {
    x0 = 1000, y0 = 2000, x1 = 1060, y1 = 2040;  // the image's outer edges
    return true;
  };
  ASSERT_TRUE(importer.import_grid());
  TGrd grid = load_grid(options.output_file);
  ASSERT_EQ(grid.X_Nodes, 6);
  ASSERT_EQ(grid.Y_Nodes, 4);
  EXPECT_EQ(grid.X_Min, 1005);
  EXPECT_EQ(grid.Y_Min, 2005);
  EXPECT_EQ(grid.x_spacing, 10);
  EXPECT_EQ(grid.y_spacing, 10);
  EXPECT_EQ(grid.data[0][3], 1) << "the upper-left pixel is the north-western node";
  EXPECT_EQ(grid.data[5][0], 50 + 150 + 1) << "the lower-right pixel is the south-eastern node";
  EXPECT_EQ(grid.data[1][0], 16711680) << "blue is 65536 x 255";
  grid.Save_Node(1, 0, 0);  // band 1 of GDAL's view is the red of that pixel
  expect_gdal_sees(gdal_read(path("map.png")), grid, false);

  importer.image_locator = nullptr;
  EXPECT_FALSE(importer.import_grid()) << "an image without placement is not imported";
}

// The image decoders hand back a picture from a short BMP, TIFF or JPEG
// (the missing rows in one colour); the import refuses such a file instead
// of saving a grid that looks whole.
TEST_F(GridFormatsTest, an_image_cut_short_is_refused_and_writes_no_grid) {
  TOvGraphic image(40, 30);
  for (std::int32_t x = 0; x < 40; ++x)
    for (std::int32_t y = 0; y < 30; ++y) image.Set_Pixel(x, y, static_cast<TColor>((x * 7 + y * 11) % 256));
  for (const std::string extension : {"bmp", "tif", "jpg", "png"}) {
    const std::string whole = path("whole." + extension);
    ASSERT_TRUE(Save_Graphic_File(whole, &image, 90, ifTrueColor, tcNone, ifTrueColor, pf24bit)) << extension;
    TGridImportOptions options;
    options.input_file = whole;
    options.output_file = path("whole_" + extension + ".OvGrd");
    options.input_format = gifImage;
    grid_import_object importer(options);
    importer.image_locator = [](const std::string&, double& x0, double& y0, double& x1, double& y1) {
      x0 = 0, y0 = 0, x1 = 40, y1 = 30;
      return true;
    };
    ASSERT_TRUE(importer.import_grid()) << extension;
    EXPECT_EQ(load_grid(options.output_file).X_Nodes, 40) << extension;

    const std::string bytes = read_text(whole);
    // Cut in the pixel data and just before the end (a JPEG's end marker).
    for (const std::size_t length : {bytes.size() * 2 / 3, bytes.size() - 2}) {
      const std::string cut = path("cut_" + std::to_string(length) + "." + extension);
      write_file(cut, bytes.substr(0, length));
      options.input_file = cut;
      options.output_file = path("cut_" + std::to_string(length) + "_" + extension + ".OvGrd");
      grid_import_object short_import(options);
      short_import.image_locator = importer.image_locator;
      EXPECT_FALSE(short_import.import_grid()) << extension << " cut to " << length << " of " << bytes.size();
      EXPECT_FALSE(std::filesystem::exists(options.output_file)) << extension << " cut to " << length;
    }
  }
}

}  // namespace
