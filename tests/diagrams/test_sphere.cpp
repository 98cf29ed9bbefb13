/*
 * Checks the drawing of points, lines and world outlines on a globe, first through direct calls
 * and then through scripts run by the built program. The direct tests fix the map projection, the
 * choice of view centre, the 3D axes and the reading of outline files, and the script tests reuse
 * those numbers as expected coordinates. The SphereScript fixture writes datasheets into a
 * temporary project, puts a quiet set of definitions ahead of the test's own, runs one command and
 * reads back the 2D plot or the 3D scene. A test must write its sheets before the run and check
 * the exit code before it opens the output.
 */
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/errors/ov_error.h"
#include "diagram_checks.h"
#include "diagrams/sphere_diagram.h"
#include "plot2d/sc_polyline.h"
#include "plot2d/sc_symbol.h"
#include "plot2d/sc_text.h"

namespace {

namespace fs = std::filesystem;

// --- The view and the outline reader ------------------------------------------------------------

TEST(GlobeView, projects_the_near_cap_orthographically_and_hides_the_far_side_unless_transparent) {
  // The view looks straight at longitude 0, latitude 0, where the projection reduces to x = 3432 *
  // sin(longitude) on the equator and y = 3432 * sin(latitude) on the central meridian. At 80
  // degrees x is about 3379.8.
  const TGlobe_View front(Spherical_Projection, 0, 0, false);
  double x = 0, y = 0;
  ASSERT_TRUE(front.project(80, 0, x, y));
  EXPECT_NEAR(x, 3432 * std::sin(80 * M_PI / 180), 1E-9);
  EXPECT_NEAR(y, 0, 1E-9);
  ASSERT_TRUE(front.project(0, 30, x, y));
  EXPECT_NEAR(x, 0, 1E-9);
  EXPECT_NEAR(y, 3432 * 0.5, 1E-9);
  // 90 degrees away lies beyond the 84.1-degree cap; 84 is just inside it.
  EXPECT_FALSE(front.project(90, 0, x, y));
  EXPECT_FALSE(front.project(-120, 10, x, y));
  EXPECT_TRUE(front.project(84, 0, x, y));
  // The pair 84 and 84.2 brackets the edge of the cap closely, so a small shift of the limit is
  // noticed on either side.
  EXPECT_FALSE(front.project(84.2, 0, x, y));

  // Transparency lifts the cap limit altogether. The point at 180 is exactly behind the centre and
  // lands on the same spot, as sin(180) = 0, so x alone no longer tells the near side from the far
  // one.
  const TGlobe_View seen_through(Spherical_Projection, 0, 0, true);
  ASSERT_TRUE(seen_through.project(90, 0, x, y));
  EXPECT_NEAR(x, 3432, 1E-9);
  ASSERT_TRUE(seen_through.project(180, 0, x, y));
  EXPECT_NEAR(x, 0, 1E-9);

  // Above Denver the centre projects to the middle and north is up.
  const TGlobe_View denver(Spherical_Projection, -105, 39.7, false);
  ASSERT_TRUE(denver.project(-105, 39.7, x, y));
  EXPECT_NEAR(x, 0, 1E-9);
  EXPECT_NEAR(y, 0, 1E-9);
  double xn = 0, yn = 0, xe = 0, ye = 0;
  ASSERT_TRUE(denver.project(-105, 49.7, xn, yn));
  // Only the sign of xe is checked. Away from the equator a point of equal latitude does not
  // project level with the centre: ten degrees east of Denver it comes out about 26 units higher.
  ASSERT_TRUE(denver.project(-95, 39.7, xe, ye));
  EXPECT_NEAR(xn, 0, 1E-9);
  EXPECT_GT(yn, 0);
  EXPECT_GT(xe, 0);

  // The cylindrical view returns longitude and latitude unchanged, hence the exact comparison.
  // Neither the view centre nor the lack of transparency hides or shifts a point there.
  const TGlobe_View flat(Cylindrical_Projection, -105, 39.7, false);
  ASSERT_TRUE(flat.project(170, -80, x, y));
  EXPECT_EQ(x, 170);
  EXPECT_EQ(y, -80);
  // The two constants and the radius 3432 belong together: atan(33255.3755 / 3432) is 84.1
  // degrees, the edge of the cap, and 3432 times its sine is 3413.8684. Changing one of them alone
  // breaks the match between the rim and the points that are let through.
  EXPECT_NEAR(TGlobe_View::L, 33255.3755, 1E-4);
  EXPECT_NEAR(TGlobe_View::A, 3413.8684, 1E-4);
}

// The centre is read from the two numbers in brackets within the canned text, and words before or
// after them do not matter. Without a complete pair, as in "Broken (12.5)", the viewer's own
// position is used. The manual flag wins even over a text that could be read.
TEST(GlobeView, the_view_centre_comes_from_the_canned_location_unless_the_viewer_is_placed_by_hand) {
  struct row {
    bool manual;
    const char* canned;
    double longitude, latitude;
  } const rows[] = {
      {false, "Denver (-105, 39.7)", -105, 39.7},
      {false, "Sydney, Australia (151.2, -33.9) and more", 151.2, -33.9},
      {false, "No position here", 10, 20},
      {false, "Broken (12.5)", 10, 20},
      {true, "Denver (-105, 39.7)", 10, 20},
  };
  for (const row& r : rows) {
    TSphere2D_Options o;
    o.manual_viewer_position = r.manual;
    // The viewer stands at (10, 20) in every row, a place no canned text names, so the result
    // shows which source was used.
    o.viewer_longitude = 10, o.viewer_latitude = 20;
    o.canned_location = r.canned;
    double longitude = 0, latitude = 0;
    Sphere_View_Centre(o, longitude, latitude);
    EXPECT_NEAR(longitude, r.longitude, 1E-12) << r.canned;
    EXPECT_NEAR(latitude, r.latitude, 1E-12) << r.canned;
  }
}

// The rows fit x = cx - r * cos(lat) * sin(lon), y = cy + r * cos(lat) * cos(lon) and z = cz + r *
// sin(lat). For the last one, longitude -90 gives 100 + 6371 = 6471 in x and leaves y and z at the
// centre. The 3D script tests rely on the same axes.
TEST(GlobeView, positions_in_3d_put_longitude_0_towards_north_and_east_towards_minus_x) {
  const xyz_type o{0, 0, 0};
  struct row {
    xyz_type centre;
    double latitude, longitude, x, y, z;
  } const rows[] = {{{0, 0, 0}, 0, 0, 0, 6371, 0},
                    {{0, 0, 0}, 0, 90, -6371, 0, 0},
                    {{0, 0, 0}, 90, 0, 0, 0, 6371},
                    {{100, 200, 300}, 0, -90, 100 + 6371, 200, 300}};
  for (const row& r : rows) {
    const xyz_type p = Sphere_Position(r.centre, 6371, r.latitude, r.longitude);
    EXPECT_NEAR(p.X, r.x, 1E-9) << r.latitude << " " << r.longitude;
    EXPECT_NEAR(p.Y, r.y, 1E-9) << r.latitude << " " << r.longitude;
    EXPECT_NEAR(p.Z, r.z, 1E-9) << r.latitude << " " << r.longitude;
  }
}

// The source tree's tables folder, which the tests are given.
fs::path shipped_tables() {
  const char* folder = std::getenv("OV_TABLES");
  // The null test must come first, since a path cannot be built from a null pointer. Without the
  // variable the file names are looked up in the working directory.
  return folder ? fs::path(folder) : fs::path();
}

// The lines of an outline file: runs of points between pen-ups.
std::vector<std::vector<std::pair<double, double>>> outline_lines(const std::string& file) {
  // Starting with one empty line keeps back() valid even if points come before the first pen-up. A
  // pen-up opens a new line only when the current one has points, so repeated pen-ups leave no
  // empty lines, and the one a final pen-up may leave is removed at the end. A file without points
  // gives an empty list.
  std::vector<std::vector<std::pair<double, double>>> lines(1);
  Read_World_Outline(file, [&](bool pen_up, double longitude, double latitude) {
    if (pen_up) {
      if (!lines.back().empty()) lines.emplace_back();
      return;
    }
    lines.back().emplace_back(longitude, latitude);
  });
  if (lines.back().empty()) lines.pop_back();
  return lines;
}

TEST(WorldOutlines, records_are_minutes_of_arc_with_pen_ups_and_a_broken_or_missing_file_raises) {
  ov_test::ScopedEnvironment environment;
  const fs::path file = environment.root() / "earth_01.bin";
  // Pen up, (1 deg, -0.5 deg), (-180 deg, 90 deg), pen up, (0, 0).
  const unsigned char bytes[] = {0x8D, 0x80, 0, 0, 60, 0, 0xE2, 0xFF, 0xD0, 0xD5, 0x18, 0x15, 0x8D, 0x80, 0, 0, 0, 0, 0, 0};
  // Binary mode keeps the bytes as they are on platforms that translate line ends, and the
  // temporary stream is closed before the file is read.
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes), sizeof bytes);
  const auto lines = outline_lines(file.string());
  ASSERT_EQ(lines.size(), 2u);
  ASSERT_EQ(lines[0].size(), 2u);
  // Exact equality is sound here because 1, -0.5, -180 and 90 all have exact binary values.
  EXPECT_EQ(lines[0][0], std::make_pair(1.0, -0.5));
  EXPECT_EQ(lines[0][1], std::make_pair(-180.0, 90.0));
  EXPECT_EQ(lines[1].size(), 1u);

  // The five records above fill twenty bytes, four each, so two more bytes leave half a record at
  // the end. Append mode keeps the good records in front, which shows that a valid start does not
  // excuse a broken tail.
  std::ofstream(file, std::ios::binary | std::ios::app).write("\x01\x02", 2);
  EXPECT_THROW(outline_lines(file.string()), EOvError);
  EXPECT_THROW(outline_lines((environment.root() / "none.bin").string()), EOvError);
}

TEST(WorldOutlines, the_shipped_files_hold_lines_on_the_earth) {
  for (int kind = 0; kind < Outline_Kinds; ++kind) {
    const auto lines = outline_lines((shipped_tables() / Outline_File_Name(kind)).string());
    // Without this check an empty file would pass, because the loops below would have nothing to
    // test.
    EXPECT_GT(lines.size(), 100u) << Outline_File_Name(kind);
    for (const auto& line : lines) {
      EXPECT_GE(line.size(), 2u);
      for (const auto& [longitude, latitude] : line) {
        // ASSERT ends the test at the first bad point, where EXPECT could report thousands of them
        // from a misread file.
        ASSERT_LE(std::fabs(longitude), 180.0);
        ASSERT_LE(std::fabs(latitude), 90.0);
      }
    }
  }
}

// --- The six commands from scripts -----------------------------------------------------------

class SphereScript : public ::testing::Test {
 protected:
  // The environment must stay declared before site: members are initialised in the order of
  // declaration, and site is built from environment.root().
  ov_test::ScopedEnvironment environment;
  fs::path site = environment.root() / "Site";

  void SetUp() override {
    fs::create_directories(site);
    environment.set("OV_REGISTRY_FILE", (environment.root() / "none.conf").string());
  }

  // Longitude (2) and latitude (3) in decimal degrees, then free columns.
  void sheet(const fs::path& file, const std::vector<std::vector<std::string>>& rows, bool units = true) {
    TSuperGrid grid(Generic_Personality);
    // Leaving the units off is what the refusal test needs. The other sheets must carry decimal
    // degrees, as the commands turn down coordinate columns without units.
    if (units) {
      grid.Define_Column(2, "Longitude", ctXY, XY_DD);
      grid.Define_Column(3, "Latitude", ctXY, XY_DD);
    } else {
      grid.Define_Column(2, "Longitude");
      grid.Define_Column(3, "Latitude");
    }
    for (std::int32_t c = 4; c <= 7; ++c) grid.Define_Column(c, "C" + std::to_string(c));
    // The first string of a row goes to column 1, unlike in a list that starts at the longitude.
    // That is why the rows in the tests open with an empty string: {"", "80", "0"} puts 80 in
    // column 2 and 0 in column 3.
    for (std::size_t r = 0; r < rows.size(); ++r)
      for (std::size_t c = 0; c < rows[r].size(); ++c)
        grid.Add(static_cast<std::int32_t>(c) + 1, grid.Grid_Row_Of(static_cast<std::int32_t>(r) + 1),
                 std::string_view(rows[r][c]));
    grid.XML_Save(file.string(), false);
  }

  // A sheet whose column 4 names the line files, relative to the project.
  void file_list(const std::vector<std::string>& files) {
    std::vector<std::vector<std::string>> rows;
    // Three empty strings move the file name to column 4, which both sets of definitions name as
    // FILE_COLUMN.
    for (const std::string& f : files) rows.push_back({"", "", "", f});
    sheet(site / "Lines.ovDat", rows);
  }

  static std::string quiet_2d() {
    // A plain baseline for the 2D commands: the view from (0, 0), not transparent, with the
    // symbols on. The expected x = 3432 * sin(longitude) in the tests holds only for this viewer
    // position.
    std::string lines = "DEFINE: SPHEREPLOT X_COLUMN 2\r\nDEFINE: SPHEREPLOT Y_COLUMN 3\r\n"
                        "DEFINE: SPHEREPLOT FILE_COLUMN 4\r\n"
                        "DEFINE: SPHERE2D MANUAL_VIEWER_POSITION Yes\r\nDEFINE: SPHERE2D VIEWER_LONGITUDE 0\r\n"
                        "DEFINE: SPHERE2D VIEWER_LATITUDE 0\r\nDEFINE: SPHERE2D TRANSPARENT No\r\n"
                        "DEFINE: SYMAP PLOT_SYMBOLS Yes\r\nDEFINE: SYMAP PLOT_UNISYM Yes\r\n"
                        "DEFINE: RADLAB PLOT_LABELS No\r\nDEFINE: SPHERE2D POLYLINE_LTYPE 0/1/777\r\n";
    // Every optional layer is switched off, so what a test counts comes from the layers it
    // switches on itself.
    for (const char* key : {"PLOT_LONGITUDE_LINES", "PLOT_LATITUDE_LINES", "PLOT_COASTLINES", "PLOT_ISLANDS",
                            "PLOT_RIVERS", "PLOT_COUNTRIES", "PLOT_STATES", "LONLAT_BORDER_ANNOTATION",
                            "PLOT_UTM_ZONE_INDEX"})
      lines += std::string("DEFINE: SPHERE2D ") + key + " No\r\n";
    return lines;
  }

  static std::string quiet_3d() {
    // The 3D baseline fixes the crust and the points at radius 6371, the number the expected
    // positions are built from. A test that wants a column instead must turn the matching FIXED
    // definition off.
    std::string lines = "DEFINE: SPHEREPLOT X_COLUMN 2\r\nDEFINE: SPHEREPLOT Y_COLUMN 3\r\n"
                        "DEFINE: SPHEREPLOT FILE_COLUMN 4\r\nDEFINE: SPHERE3D CRUST_RADIUS 6371\r\n"
                        "DEFINE: SPHERE3D PLOT_LABELS No\r\nDEFINE: SPHERE3D PLOT_POINTS Yes\r\n"
                        "DEFINE: SPHERE3D POINT_FIXED_COLOR Yes\r\nDEFINE: SPHERE3D POINT_COLOR 255\r\n"
                        "DEFINE: SPHERE3D POINT_FIXED_SIZE Yes\r\nDEFINE: SPHERE3D POINT_SIZE 50\r\n"
                        "DEFINE: SPHERE3D POINT_FIXED_RADIUS Yes\r\nDEFINE: SPHERE3D POINT_RADIUS 6371\r\n";
    for (const char* key : {"PLOT_LONGITUDE_LINES", "PLOT_LATITUDE_LINES", "PLOT_COASTLINES", "PLOT_ISLANDS",
                            "PLOT_RIVERS", "PLOT_COUNTRIES", "PLOT_STATES", "PLOT_IONOSPHERE", "PLOT_MESOSPHERE",
                            "PLOT_STRATOSPHERE", "PLOT_OZONE", "PLOT_TROPOPAUSE", "PLOT_TROPOSPHERE", "PLOT_CRUST",
                            "PLOT_OUTER_CORE", "PLOT_INNER_CORE"})
      lines += std::string("DEFINE: SPHERE3D ") + key + " No\r\n";
    return lines;
  }

  ov_test::batch_run run(const std::string& datasheet, const std::string& lines, const char* command) {
    // rfind with position 0 can match only at the start, so this is a prefix test. It selects both
    // the baseline and the kind of output file.
    const bool three_d = std::string(command).rfind("sphere3d", 0) == 0;
    // The order matters: the test's lines follow the baseline, so their Yes overrides its No, and
    // EXECUTE comes last, once everything is defined. Every run in a test writes the same script
    // and output names.
    std::ofstream(site / "Run.ocl") << "DATASHEET: " << datasheet << "\r\n"
                                    << (three_d ? quiet_3d() : quiet_2d()) << lines
                                    << (three_d ? "DEFINE: GENERAL 3D_OUTPUT Out.Du3Z\r\n"
                                                : "DEFINE: GENERAL 2D_OUTPUT Out.Ov2D\r\n")
                                    << "EXECUTE: " << command << "\r\n";
    return ov_test::Run_Batch_Script(site / "Run.ocl");
  }

  std::unique_ptr<TGPrime> plot() { return ov_test::Load_Plot(site / "Out.Ov2D"); }

  pugi::xml_node scene(pugi::xml_document& document) {
    // ASSERT cannot be used in a function that returns a value, so a failed load is only recorded
    // here. The search then gives a null node, which the caller must check. The node points into
    // the caller's document, which has to outlive it.
    EXPECT_TRUE(document.load_file((site / "Out.Du3Z").c_str()));
    return document.select_node("//GROUP[@Name='Sphere']").node();
  }
};

// An item's vertices as a list.
std::vector<xy_type> corners(const TSCBase* item) {
  return std::vector<xy_type>(item->Vertices(), item->Vertices() + item->Count());
}

struct point3 {
  double x, y, z;
};
point3 vertex(pugi::xml_node v) {
  // child_value gives an empty string for a missing element and std::stod throws on that, so an
  // incomplete vertex fails the test rather than passing as 0.
  return {std::stod(v.child_value("X")), std::stod(v.child_value("Y")), std::stod(v.child_value("Z"))};
}
std::vector<point3> vertices(pugi::xml_node element) {
  std::vector<point3> out;
  // Only direct children are taken, in document order, which lets the tests address a vertex by
  // its number along the line.
  for (pugi::xml_node v : element.children("VERTEX_3D")) out.push_back(vertex(v));
  return out;
}
void expect_at(const point3& p, double x, double y, double z, const std::string& what) {
  EXPECT_NEAR(p.x, x, 1E-6) << what;
  EXPECT_NEAR(p.y, y, 1E-6) << what;
  EXPECT_NEAR(p.z, z, 1E-6) << what;
}

TEST_F(SphereScript, spherical_points_land_on_the_near_cap_and_the_far_side_is_left_out) {
  // The points at 90 and at 150 lie beyond the cap and are dropped. The other three keep the order
  // of their rows, which the comparison by index depends on.
  sheet(site / "Places.ovDat",
        {{"", "80", "0"}, {"", "90", "0"}, {"", "0", "30"}, {"", "-80", "0"}, {"", "150", "20"}});
  const ov_test::batch_run result = run("Places.ovDat",
                                        "DEFINE: SPHERE2D PLOT_LONGITUDE_LINES Yes\r\n"
                                        "DEFINE: SPHERE2D LONGITUDE_LINE_SPACING 30\r\n"
                                        "DEFINE: SPHERE2D LONGITUDE_LINE_LTYPE 0/1/501\r\n"
                                        "DEFINE: SPHERE2D PLOT_COASTLINES Yes\r\n",
                                        "sphere2d_sph_points");
  ASSERT_EQ(result.exit_code, 0) << result.errors;
  std::unique_ptr<TGPrime> p = plot();
  ASSERT_NE(p, nullptr);

  const std::vector<const TSCSymbol*> symbols = ov_test::Items_On<TSCSymbol>(*p, "Points", TSCKind::Symbol);
  const double expected[3][2] = {{3432 * std::sin(80 * M_PI / 180), 0}, {0, 1716}, {-3432 * std::sin(80 * M_PI / 180), 0}};
  ASSERT_EQ(symbols.size(), 3u);
  for (std::size_t n = 0; n < 3; ++n) {
    EXPECT_NEAR(symbols[n]->Vertices()[0].x, expected[n][0], 1E-6) << n;
    EXPECT_NEAR(symbols[n]->Vertices()[0].y, expected[n][1], 1E-6) << n;
  }

  // The globe's rim: a circle of radius A about the origin.
  const auto rim = ov_test::Items_On<TSCPolyline>(*p, "Outline", TSCKind::Polyline);
  ASSERT_EQ(rim.size(), 1u);
  for (const xy_type& v : corners(rim[0])) EXPECT_NEAR(std::hypot(v.x, v.y), TGlobe_View::A, 1E-6);

  // Meridians of the near side only, each segment within the visible disc;
  // the meridian 0 runs straight up the middle.
  const auto meridians = ov_test::Lines_Of_Color(*p, 501);
  ASSERT_FALSE(meridians.empty());
  std::size_t on_centre = 0;
  for (const TSCLine* line : meridians)
    for (const xy_type& v : corners(line)) {
      EXPECT_LE(std::hypot(v.x, v.y), TGlobe_View::A + 1E-6);
      // Both ends of each segment are visited, so an inner point of the meridian counts twice.
      // With five-degree steps the stretch from 80 S to 80 N alone would give 32 segments and 64
      // ends, well over the 30 asked for.
      on_centre += std::fabs(v.x) < 1E-9;
    }
  EXPECT_GT(on_centre, 30u);

  // Coastlines: every vertex on the visible disc, broken where they leave it.
  const auto coasts = ov_test::Items_On<TSCPolyline>(*p, "Coastlines", TSCKind::Polyline);
  // A minimum is asked for because the number of pieces depends on how often the shipped lines
  // cross the edge of the cap.
  EXPECT_GT(coasts.size(), 50u);
  for (const TSCPolyline* line : coasts)
    for (const xy_type& v : corners(line)) ASSERT_LE(std::hypot(v.x, v.y), TGlobe_View::A + 1E-6);
}

TEST_F(SphereScript, the_flat_map_draws_graticule_outlines_border_bars_and_zone_index_in_longitude_latitude) {
  sheet(site / "Places.ovDat", {{"", "-105", "39.7"}, {"", "151.2", "-33.9"}});
  const ov_test::batch_run result = run("Places.ovDat",
                                        "DEFINE: SPHERE2D PLOT_LONGITUDE_LINES Yes\r\n"
                                        "DEFINE: SPHERE2D LONGITUDE_LINE_SPACING 30\r\n"
                                        "DEFINE: SPHERE2D LONGITUDE_LINE_LTYPE 0/1/501\r\n"
                                        "DEFINE: SPHERE2D PLOT_LATITUDE_LINES Yes\r\n"
                                        "DEFINE: SPHERE2D LATITUDE_LINE_SPACING 30\r\n"
                                        "DEFINE: SPHERE2D LATITUDE_LINE_LTYPE 0/1/502\r\n"
                                        "DEFINE: SPHERE2D PLOT_COUNTRIES Yes\r\n"
                                        "DEFINE: SPHERE2D LONLAT_BORDER_ANNOTATION Yes\r\n"
                                        "DEFINE: SPHERE2D BORDER_ANNOTATION_SIZE 4\r\n"
                                        "DEFINE: SPHERE2D PLOT_UTM_ZONE_INDEX Yes\r\n",
                                        "sphere2d_cyl_points");
  ASSERT_EQ(result.exit_code, 0) << result.errors;
  std::unique_ptr<TGPrime> p = plot();
  ASSERT_NE(p, nullptr);

  const std::vector<const TSCSymbol*> symbols = ov_test::Items_On<TSCSymbol>(*p, "Points", TSCKind::Symbol);
  ASSERT_EQ(symbols.size(), 2u);
  EXPECT_NEAR(symbols[0]->Vertices()[0].x, -105, 1E-9);
  EXPECT_NEAR(symbols[0]->Vertices()[0].y, 39.7, 1E-9);
  EXPECT_NEAR(symbols[1]->Vertices()[0].x, 151.2, 1E-9);

  // 13 meridians (-180 and 180 both) of 36 five-degree segments; parallels
  // at -60, -30, 0, 30, 60 and 90 of 72 segments.
  const auto meridians = ov_test::Lines_Of_Color(*p, 501);
  // A spacing of 30 gives 360 / 30 + 1 = 13 meridians, and 180 / 5 = 36 segments each, 468 in all.
  // They are drawn from west to east, so the first begins at -180 and the last ends at 180.
  EXPECT_EQ(meridians.size(), 13u * 36u);
  EXPECT_NEAR(meridians.front()->Vertices()[0].x, -180, 1E-9);
  EXPECT_NEAR(meridians.back()->Vertices()[1].x, 180, 1E-9);
  const auto parallels = ov_test::Lines_Of_Color(*p, 502);
  // Here 360 / 5 = 72 segments make up each parallel, 432 in all. The list starts at -60, so no
  // parallel is drawn at -90, though there is one at 90.
  ASSERT_EQ(parallels.size(), 6u * 72u);
  EXPECT_NEAR(parallels.front()->Vertices()[0].y, -60, 1E-9);
  EXPECT_NEAR(parallels.back()->Vertices()[0].y, 90, 1E-9);

  // Every country border of the shipped file is drawn, unbroken.
  const auto borders = ov_test::Items_On<TSCPolyline>(*p, "Countries", TSCKind::Polyline);
  // The expected number is read from the same file by outline_lines, so the check holds if the
  // table changes. A border split or left out would make the counts differ.
  EXPECT_EQ(borders.size(), outline_lines((shipped_tables() / "earth_04.bin").string()).size());

  EXPECT_EQ(ov_test::Items_On<TSCBase>(*p, "Border Annotation", TSCKind::Scalebar).size(), 4u);
  // 61 zone boundaries and the equator, two bars and 120 zone numbers.
  const auto zones = p->Header().FindLayer("UTM Zones");
  ASSERT_NE(zones, nullptr);
  EXPECT_EQ(ov_test::Items_On<TSCLine>(*p, "UTM Zones", TSCKind::Line).size(), 62u);
  EXPECT_EQ(ov_test::Items_On<TSCBase>(*p, "UTM Zones", TSCKind::Scalebar).size(), 2u);
  const auto numbers = ov_test::Items_On<TScText>(*p, "UTM Zones", TSCKind::Text);
  ASSERT_EQ(numbers.size(), 120u);
  EXPECT_EQ(numbers[0]->fText, "1");
  // Zones are 6 degrees wide and the number stands in the middle, at 6 * n - 183: -177 for zone 1
  // and 177 for zone 60. Each number appears twice, at latitudes 45 and -45.
  EXPECT_NEAR(numbers[0]->Vertices()[0].x, -177, 1E-9);
  EXPECT_NEAR(numbers[0]->Vertices()[0].y, 45, 1E-9);
  EXPECT_EQ(numbers[119]->fText, "60");
  EXPECT_NEAR(numbers[119]->Vertices()[0].x, 177, 1E-9);
  EXPECT_NEAR(numbers[119]->Vertices()[0].y, -45, 1E-9);
}

TEST_F(SphereScript, polylines_come_from_the_files_the_rows_name_and_break_behind_the_globe) {
  sheet(site / "A.ovDat", {{"", "-10", "0"}, {"", "0", "10"}, {"", "10", "0"}});
  sheet(site / "Short.ovDat", {{"", "5", "5"}});
  // Along the equator from 60 E round the back to 60 W.
  sheet(site / "Round.ovDat", {{"", "60", "0"}, {"", "80", "0"}, {"", "120", "0"}, {"", "-120", "0"},
                               {"", "-80", "0"}, {"", "-60", "0"}});
  file_list({"A.ovDat", "Short.ovDat", "Missing.ovDat", "Round.ovDat"});

  // The short file and the missing one are rows in error: the run fails
  // and keeps no plot.
  const ov_test::batch_run failed = run("Lines.ovDat", "", "sphere2d_cyl_polylines");
  // The failing run has to come before the good ones. They write the same Out.Ov2D, and a plot
  // left by one of them could upset the check that none exists.
  EXPECT_EQ(failed.exit_code, 1) << failed.errors;
  EXPECT_NE(failed.errors.find("Short.ovDat gives no line of 2 points or more"), std::string::npos) << failed.errors;
  EXPECT_FALSE(fs::exists(site / "Out.Ov2D"));

  // Without them the others are drawn.
  file_list({"A.ovDat", "Round.ovDat"});
  const ov_test::batch_run flat = run("Lines.ovDat", "", "sphere2d_cyl_polylines");
  ASSERT_EQ(flat.exit_code, 0) << flat.errors;
  std::unique_ptr<TGPrime> p = plot();
  ASSERT_NE(p, nullptr);
  auto lines = ov_test::Items_On<TSCPolyline>(*p, "Polylines", TSCKind::Polyline);
  ASSERT_EQ(lines.size(), 2u);
  ASSERT_EQ(lines[0]->Count(), 3);
  EXPECT_NEAR(lines[0]->Vertices()[1].x, 0, 1E-9);
  EXPECT_NEAR(lines[0]->Vertices()[1].y, 10, 1E-9);
  // The step from 120 to -120 does not break the line on the flat map, so all six points stay in
  // one polyline.
  EXPECT_EQ(lines[1]->Count(), 6);
  EXPECT_EQ(lines[0]->fLineStyle.color, 777u);

  const ov_test::batch_run round = run("Lines.ovDat", "", "sphere2d_sph_polylines");
  ASSERT_EQ(round.exit_code, 0) << round.errors;
  // Assigning the new plot destroys the old one, and the pointers in lines point into it. They
  // must be fetched again before they are used.
  p = plot();
  ASSERT_NE(p, nullptr);
  lines = ov_test::Items_On<TSCPolyline>(*p, "Polylines", TSCKind::Polyline);
  // The round line leaves the visible cap after 80 E and comes back at 80 W.
  ASSERT_EQ(lines.size(), 3u);
  // The first polyline is A, wholly in view. Round gives the other two, 60 to 80 E and 80 to 60 W.
  // The ends are the last visible points of the sheet, at x = 3379.8, with no extra point put in
  // at the rim.
  EXPECT_EQ(lines[1]->Count(), 2);
  EXPECT_NEAR(lines[1]->Vertices()[1].x, 3432 * std::sin(80 * M_PI / 180), 1E-6);
  EXPECT_EQ(lines[2]->Count(), 2);
  EXPECT_NEAR(lines[2]->Vertices()[0].x, -3432 * std::sin(80 * M_PI / 180), 1E-6);
}

TEST_F(SphereScript, points_become_spheres_and_labels_about_the_centroid_with_shells_at_the_origin) {
  // Columns 4 to 7 hold colour, size, a radius and the label. The radii 7000 to 9000 are a decoy:
  // the baseline keeps POINT_FIXED_RADIUS at Yes, so the spheres must still sit at 6371.
  sheet(site / "Places.ovDat", {{"", "0", "0", "65280", "10", "7000", "Zero"},
                                {"", "90", "0", "", "20", "8000", "East"},
                                {"", "0", "90", "255", "30", "9000", " Pole "}});
  const ov_test::batch_run result =
      run("Places.ovDat",
          "DEFINE: SPHERE3D CENTROID_X 100\r\nDEFINE: SPHERE3D CENTROID_Y 200\r\nDEFINE: SPHERE3D CENTROID_Z 300\r\n"
          "DEFINE: SPHERE3D PLOT_CRUST Yes\r\nDEFINE: SPHERE3D CRUST_COLOR 8421376\r\n"
          "DEFINE: SPHERE3D PLOT_INNER_CORE Yes\r\nDEFINE: SPHERE3D INNER_CORE_RADIUS 1220\r\n"
          "DEFINE: SPHERE3D PLOT_LONGITUDE_LINES Yes\r\nDEFINE: SPHERE3D LONGITUDE_LINE_SPACING 30\r\n"
          "DEFINE: SPHERE3D PLOT_LATITUDE_LINES Yes\r\nDEFINE: SPHERE3D LATITUDE_LINE_SPACING 30\r\n"
          "DEFINE: SPHERE3D RESOLUTION 5\r\n"
          "DEFINE: SPHERE3D POINT_FIXED_COLOR No\r\nDEFINE: SPHERE3D POINT_COLOR_COLUMN 4\r\n"
          "DEFINE: SPHERE3D POINT_FIXED_SIZE No\r\nDEFINE: SPHERE3D POINT_SIZE_COLUMN 5\r\n"
          "DEFINE: SPHERE3D PLOT_LABELS Yes\r\nDEFINE: SPHERE3D LABEL_COLUMN 7\r\n"
          "DEFINE: SPHERE3D LABEL_RADIUS 10000\r\nDEFINE: SPHERE3D PLOT_LEADERS Yes\r\n",
          "sphere3d_points");
  ASSERT_EQ(result.exit_code, 0) << result.errors;
  pugi::xml_document document;
  const pugi::xml_node sphere = scene(document);
  ASSERT_TRUE(sphere);

  // The shells stay at the origin.
  const pugi::xml_node crust = sphere.select_node("OBLATES[NAME='Crust']").node();
  ASSERT_TRUE(crust);
  expect_at(vertex(crust.child("SPHERE").child("VERTEX_3D")), 0, 0, 0, "crust");
  // The inner core was switched on and is present, while the outer core keeps the No of the
  // baseline and must be absent.
  EXPECT_TRUE(sphere.select_node("OBLATES[NAME='Inner Core']").node());
  EXPECT_FALSE(sphere.select_node("OBLATES[NAME='Outer Core']").node());

  // 13 meridians of 37 vertices, 6 parallels of 73, about the centroid.
  const pugi::xml_node meridians = sphere.select_node("GROUP[@Name='Longitude Lines']").node();
  std::vector<pugi::xml_node> m;
  for (pugi::xml_node line : meridians.children("POLYLINE")) m.push_back(line);
  ASSERT_EQ(m.size(), 13u);
  EXPECT_STREQ(m.front().child_value("NAME"), "Longitude = -180.0");
  EXPECT_STREQ(m.back().child_value("NAME"), "Longitude = 180.0");
  // With a spacing of 30, index 6 is -180 + 6 * 30 = 0. Its vertices run from the south pole in
  // steps of 5 degrees, so number 18 is on the equator and number 36 at the north pole.
  const std::vector<point3> zero = vertices(m[6]);
  ASSERT_EQ(zero.size(), 37u);
  expect_at(zero[18], 100, 200 + 6371, 300, "meridian 0 at the equator");
  expect_at(zero[36], 100, 200, 300 + 6371, "north pole");
  const pugi::xml_node parallels = sphere.select_node("GROUP[@Name='Latitude Lines']").node();
  std::size_t parallel_count = 0;
  for (pugi::xml_node line : parallels.children("POLYLINE")) {
    // A parallel has 360 / 5 = 72 steps and one vertex more, as its start is repeated to close the
    // ring.
    EXPECT_EQ(vertices(line).size(), 73u);
    ++parallel_count;
  }
  EXPECT_EQ(parallel_count, 6u);

  // The points: colour and size from their columns (an empty colour is 0).
  const pugi::xml_node points = sphere.select_node("OBLATES[NAME='Points']").node();
  std::vector<pugi::xml_node> spheres;
  for (pugi::xml_node s : points.children("SPHERE")) spheres.push_back(s);
  ASSERT_EQ(spheres.size(), 3u);
  expect_at(vertex(spheres[0].child("VERTEX_3D")), 100, 200 + 6371, 300, "(0, 0)");
  expect_at(vertex(spheres[1].child("VERTEX_3D")), 100 - 6371, 200, 300, "(90, 0)");
  expect_at(vertex(spheres[2].child("VERTEX_3D")), 100, 200, 300 + 6371, "(0, 90)");
  // The 20 from column 5 appears unchanged as the radius. The fixed size of 50 in the baseline
  // would show up here if the override failed.
  EXPECT_DOUBLE_EQ(std::stod(spheres[1].child_value("RADIUS")), 20);

  const pugi::xml_node labels = sphere.select_node("BMPTEXT[NAME='Labels']").node();
  std::vector<pugi::xml_node> texts;
  for (pugi::xml_node t : labels.children("TEXT_DATA")) texts.push_back(t);
  ASSERT_EQ(texts.size(), 3u);
  // The blanks around the label in the sheet are trimmed.
  EXPECT_STREQ(texts[2].child_value("CAPTION"), "Pole");
  const std::vector<point3> ends = vertices(texts[0]);
  // With leaders on, a label carries two vertices: its own place at radius 10000, then the point
  // it belongs to at 6371, both in the same direction from the centroid.
  ASSERT_EQ(ends.size(), 2u);
  expect_at(ends[0], 100, 200 + 10000, 300, "label position");
  expect_at(ends[1], 100, 200 + 6371, 300, "labelled point");
}

TEST_F(SphereScript, polylines_in_3d_and_outlines_follow_the_crust) {
  sheet(site / "A.ovDat", {{"", "0", "0"}, {"", "90", "0"}});
  sheet(site / "B.ovDat", {{"", "0", "90"}, {"", "0", "0"}, {"", "-90", "0"}});
  file_list({"A.ovDat", "B.ovDat"});
  const ov_test::batch_run result = run("Lines.ovDat",
                                        "DEFINE: SPHERE3D POLYLINE_RADIUS 7000\r\nDEFINE: SPHERE3D POLYLINE_COLOR 777\r\n"
                                        "DEFINE: SPHERE3D PLOT_STATES Yes\r\n",
                                        "sphere3d_polylines");
  ASSERT_EQ(result.exit_code, 0) << result.errors;
  pugi::xml_document document;
  const pugi::xml_node sphere = scene(document);
  ASSERT_TRUE(sphere);
  std::vector<pugi::xml_node> lines;
  // Only direct children count, so the border lines nested in the States group do not mix with the
  // two polylines from the files.
  for (pugi::xml_node line : sphere.children("POLYLINE")) lines.push_back(line);
  ASSERT_EQ(lines.size(), 2u);
  const std::vector<point3> a = vertices(lines[0]), b = vertices(lines[1]);
  ASSERT_EQ(a.size(), 2u);
  ASSERT_EQ(b.size(), 3u);
  // The polylines use their own radius of 7000, while the state borders below stay on the crust.
  // East is towards minus x, so 90 E is at -7000 and 90 W at 7000.
  expect_at(a[1], -7000, 0, 0, "90 E");
  expect_at(b[2], 7000, 0, 0, "90 W");

  // Every state border vertex on the crust of 6371.
  const pugi::xml_node states = sphere.select_node("GROUP[@Name='States']").node();
  ASSERT_TRUE(states);
  std::size_t count = 0;
  for (pugi::xml_node line : states.children("POLYLINE"))
    for (const point3& v : vertices(line)) {
      // The distance is measured from the origin, which works because this test sets no centroid.
      ASSERT_NEAR(std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z), 6371, 1E-6);
      ++count;
    }
  EXPECT_GT(count, 1000u);
}

TEST_F(SphereScript, refusals_name_what_is_missing) {
  // The false leaves the coordinate columns without units, the only thing wrong with this run.
  sheet(site / "Plain.ovDat", {{"", "10", "10"}}, false);
  const ov_test::batch_run no_units = run("Plain.ovDat", "", "sphere2d_cyl_points");
  EXPECT_NE(no_units.exit_code, 0);
  EXPECT_NE(no_units.errors.find("Units Must Be Specified For Column"), std::string::npos) << no_units.errors;

  // This sheet has its units, so the refusal that follows can come only from the spacing. A step
  // of 0 would never get from one meridian to the next, and the message must name the definition
  // at fault.
  sheet(site / "Places.ovDat", {{"", "10", "10"}});
  const ov_test::batch_run spacing = run("Places.ovDat",
                                         "DEFINE: SPHERE2D PLOT_LONGITUDE_LINES Yes\r\n"
                                         "DEFINE: SPHERE2D LONGITUDE_LINE_SPACING 0\r\n",
                                         "sphere2d_sph_points");
  EXPECT_NE(spacing.exit_code, 0);
  EXPECT_NE(spacing.errors.find("SPHERE2D LONGITUDE_LINE_SPACING"), std::string::npos) << spacing.errors;
  EXPECT_FALSE(fs::exists(site / "Out.Ov2D"));
}

}  // namespace
