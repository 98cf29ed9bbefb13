// The land survey map as a Google Earth package (ge_pls_map) run by the built
// program from scripts on the land-grid fixture of the section map: one
// township of four sections, each 0.01 degree square. The package is read
// back with GDAL's ogrinfo; its document is checked as written.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "coords/land_grid_fixture.h"
#include "datasheet/super_grid.h"
#include "diagrams/diagram_checks.h"
#include "kml/kml_fixture.h"

namespace {

namespace fs = std::filesystem;

class LandSurveyKmlBatchTest : public ::testing::Test {
 protected:
  ov_test::ScopedEnvironment environment;
  fs::path site = environment.root() / "Site";
  fs::path grid = environment.root() / "Grid";
  // Sections 1 to 4 from the north-east, anticlockwise; section 0 is the
  // township's outline.
  const double corners[5][2] = {{0, 0}, {0.01, 0.01}, {0, 0.01}, {0, 0}, {0.01, 0}};

  void SetUp() override {
    fs::create_directories(site);
    environment.set("OV_REGISTRY_FILE", (environment.root() / "none.conf").string());
    std::vector<ov_test::TFixtureSection> sections{ov_test::square_section(0, 0, 0, 0.02)};
    for (int s = 1; s <= 4; ++s) sections.push_back(ov_test::square_section(s, corners[s][0], corners[s][1], 0.01));
    ov_test::write_land_grid(grid, {{6, 10, -10, sections}});
  }

  // The script opens no project: the package goes to the script's folder.
  ov_test::batch_run run(const std::string& lines) {
    std::ofstream(site / "Run.ocl") << "DEFINE: SYS USE_IMPORTED_LANDGRID Yes\r\nDEFINE: SYS IMPORTED_LANDGRID_FOLDER "
                                    << grid.string()
                                    << "\r\nDEFINE: LAND_MAP EXTENT_METHOD 1\r\n"
                                       "DEFINE: LAND_MAP EXTENT_WEST -0.1\r\nDEFINE: LAND_MAP EXTENT_EAST 0.1\r\n"
                                       "DEFINE: LAND_MAP EXTENT_SOUTH -0.1\r\nDEFINE: LAND_MAP EXTENT_NORTH 0.1\r\n"
                                       "DEFINE: GE_PLS_MAP PLOT_TOWNSHIP_BORDERS Yes\r\n"
                                       "DEFINE: GE_PLS_MAP TOWNSHIP_BORDER_COLOR 255\r\n"
                                       "DEFINE: GE_PLS_MAP TOWNSHIP_BORDER_THICKNESS 3\r\n"
                                       "DEFINE: GE_PLS_MAP FILL_TOWNSHIPS No\r\n"
                                       "DEFINE: GE_PLS_MAP PLOT_TOWNSHIP_LABELS Yes\r\n"
                                       "DEFINE: GE_PLS_MAP VERBOSE_TOWNSHIP_LABELS Yes\r\n"
                                       "DEFINE: GE_PLS_MAP PLOT_SECTION_BORDERS Yes\r\n"
                                       "DEFINE: GE_PLS_MAP FILL_SECTIONS Yes\r\n"
                                       "DEFINE: GE_PLS_MAP SECTION_FIXED_COLOR Yes\r\n"
                                       "DEFINE: GE_PLS_MAP SECTION_FILL_COLOR 65535\r\n"
                                       "DEFINE: GE_PLS_MAP SECTION_FILL_OPACITY 40\r\n"
                                       "DEFINE: GE_PLS_MAP PLOT_SECTION_LABELS Yes\r\n"
                                       "DEFINE: GE_PLS_MAP VERBOSE_SECTION_LABELS No\r\n"
                                       "DEFINE: GE_PLS_MAP PLOT_ACREAGES No\r\n"
                                       "DEFINE: GE_PLS_MAP DECIMAL_FRACTIONS No\r\n"
                                       "DEFINE: GE_PLS_MAP WYOMING_STYLE_LABELS No\r\n"
                                    << lines << "EXECUTE: ge_pls_map\r\n";
    return ov_test::Run_Batch_Script(site / "Run.ocl");
  }

  std::vector<kml_test::TOgrFeature> features_named(const std::string& name, const std::string& kind) {
    std::vector<kml_test::TOgrFeature> found;
    for (const auto& f : kml_test::Read_With_Ogr(site / "Globrix_000.kmz"))
      if (f.name == name && f.geometry_kind == kind) found.push_back(f);
    return found;
  }

  // The land-grid files keep single-precision degrees.
  static void expect_at(const xyz_type& p, double longitude, double latitude) {
    EXPECT_NEAR(p.X, longitude, 1e-6) << longitude << "," << latitude;
    EXPECT_NEAR(p.Y, latitude, 1e-6) << longitude << "," << latitude;
  }
};

// Every section a folder named after its number holding its caption at its
// middle and its outline where the land grid puts it; the township a folder
// of its verbose caption, after the sections, all in the "PLSS Map" folder.
TEST_F(LandSurveyKmlBatchTest, sections_and_township_as_folders_of_caption_and_outline) {
  const ov_test::batch_run result = run("");
  ASSERT_EQ(result.exit_code, 0) << result.errors;
  const std::string kml = ov_test::read_file(site / "Globrix_000.kml");
  std::vector<std::string> folders;
  for (std::size_t at = kml.find("<Folder>"); at != std::string::npos; at = kml.find("<Folder>", at + 1)) {
    const std::size_t name = kml.find("<name>", at) + 6;
    folders.push_back(kml.substr(name, kml.find("</name>", name) - name));
  }
  EXPECT_EQ(folders, (std::vector<std::string>{"PLSS Map", "1", "2", "3", "4", "T1N,R1W"}));
  for (int s = 1; s <= 4; ++s) {
    SCOPED_TRACE(s);
    const std::string name = std::to_string(s);
    const auto captions = features_named(name, "POINT");
    ASSERT_EQ(captions.size(), 1u);
    expect_at(captions[0].points[0], corners[s][0] + 0.005, corners[s][1] + 0.005);
    const auto outlines = features_named(name, "POLYGON");
    ASSERT_EQ(outlines.size(), 1u);
    ASSERT_GE(outlines[0].points.size(), 4u);
    const double x = corners[s][0], y = corners[s][1];
    expect_at(outlines[0].points[0], x, y);
    expect_at(outlines[0].points[1], x + 0.01, y);
    expect_at(outlines[0].points[2], x + 0.01, y + 0.01);
    expect_at(outlines[0].points[3], x, y + 0.01);
  }
  const auto township = features_named("T1N,R1W", "POLYGON");
  ASSERT_EQ(township.size(), 1u);
  expect_at(township[0].points[2], 0.02, 0.02);
  ASSERT_EQ(features_named("T1N,R1W", "POINT").size(), 1u);
  expect_at(features_named("T1N,R1W", "POINT")[0].points[0], 0.01, 0.01);
  // The sections filled at 40 % in the fixed colour (yellow), the township's
  // border red and 3 wide.
  EXPECT_NE(kml.find("<color>6600FFFF</color>"), std::string::npos);
  EXPECT_NE(kml.find("<color>FF0000FF</color>\r\n<width>3"), std::string::npos);
}

// Captions are left out when switched off; sections labelled without borders
// or fill are folders of their caption alone; a window clips the western
// sections at its edge.
TEST_F(LandSurveyKmlBatchTest, captions_and_outlines_as_the_options_ask) {
  {
    const ov_test::batch_run result = run(
        "DEFINE: LAND_MAP EXTENT_WEST 0.005\r\nDEFINE: GE_PLS_MAP PLOT_TOWNSHIP_LABELS No\r\n"
        "DEFINE: GE_PLS_MAP PLOT_TOWNSHIP_BORDERS No\r\nDEFINE: GE_PLS_MAP PLOT_SECTION_LABELS No\r\n");
    ASSERT_EQ(result.exit_code, 0) << result.errors;
    const auto features = kml_test::Read_With_Ogr(site / "Globrix_000.kmz");
    std::size_t polygons = 0;
    for (const auto& f : features) {
      SCOPED_TRACE(f.name);
      EXPECT_EQ(f.geometry_kind, "POLYGON");
      if (f.geometry_kind != "POLYGON") continue;
      ++polygons;
      double x_min = 1E300;
      for (const xyz_type& p : f.points) x_min = std::min(x_min, p.X);
      EXPECT_NEAR(x_min, f.name == "2" || f.name == "3" ? 0.005 : 0.01, 1e-6);
    }
    EXPECT_EQ(polygons, 4u);
  }
  fs::remove(site / "Globrix_000.kmz");
  fs::remove(site / "Globrix_000.kml");
  const ov_test::batch_run result = run(
      "DEFINE: GE_PLS_MAP PLOT_SECTION_BORDERS No\r\nDEFINE: GE_PLS_MAP FILL_SECTIONS No\r\n"
      "DEFINE: GE_PLS_MAP PLOT_TOWNSHIP_LABELS No\r\nDEFINE: GE_PLS_MAP PLOT_ACREAGES Yes\r\n");
  ASSERT_EQ(result.exit_code, 0) << result.errors;
  const auto features = kml_test::Read_With_Ogr(site / "Globrix_000.kmz");
  std::vector<std::string> points, polygons;
  for (const auto& f : features) (f.geometry_kind == "POINT" ? points : polygons).push_back(f.name);
  EXPECT_EQ(points, (std::vector<std::string>{"1", "2", "3", "4"}));
  EXPECT_EQ(polygons, (std::vector<std::string>{"T1N,R1W"}));
  // With acreages the section folders carry them; the balloons give them
  // with two decimals.
  const std::string kml = ov_test::read_file(site / "Globrix_000.kml");
  EXPECT_NE(kml.find("<name>1 ("), std::string::npos);
  EXPECT_NE(kml.find("Acreage: "), std::string::npos);
}

// Without its land-grid files no package is written and the run says why.
TEST_F(LandSurveyKmlBatchTest, missing_land_grid_files_write_no_package) {
  fs::remove_all(grid);
  const ov_test::batch_run result = run("");
  EXPECT_NE(result.exit_code, 0);
  EXPECT_FALSE(fs::exists(site / "Globrix_000.kmz"));
  EXPECT_FALSE(fs::exists(site / "Globrix_000.kml"));
}

// Leases located on the land grid: the north-east quarter of section 1 and
// the whole of section 3, each a folder of its title with its caption at
// the parcel's middle and the parcel filled in red; a section the grid does
// not hold is passed over. With the outline off the parcel is drawn in its
// fill colour.
TEST_F(LandSurveyKmlBatchTest, leases_are_parcels_located_on_the_land_grid) {
  TSuperGrid sheet(Generic_Personality);
  sheet.Clear(10, 8);
  const char* titles[6] = {"Title", "Meridian", "Range", "Township", "Section", "Legal"};
  for (int c = 0; c < 6; ++c) sheet.Define_Column(c + 2, titles[c]);
  const char* rows[3][6] = {{"Alpha", "6", "R1W", "T1N", "1", "NE"},
                            {"Nowhere", "6", "R1W", "T1N", "13", "ALL"},
                            {"Beta", "6", "R1W", "T1N", "3", "ALL"}};
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 6; ++c) sheet.Set_Cells(c + 2, sheet.Grid_Row_Of(r + 1), rows[r][c]);
  sheet.XML_Save((site / "Leases.ovDat").string(), false);
  std::string lines = "DATASHEET: Leases.ovDat\r\nDEFINE: SYS USE_IMPORTED_LANDGRID Yes\r\n"
                      "DEFINE: SYS IMPORTED_LANDGRID_FOLDER " + grid.string() + "\r\n"
                      "DEFINE: QMAP GE_TITLES Yes\r\nDEFINE: QMAP GE_PERIMETER No\r\nDEFINE: QMAP OPACITY 40\r\n"
                      "DEFINE: GE LAUNCH_GOOGLE_EARTH No\r\n";
  const char* keys[6] = {"TITLE_COLUMN", "MERIDIAN_COLUMN", "RANGE_COLUMN", "TOWNSHIP_COLUMN", "SECTION_COLUMN",
                         "LEGAL_COLUMN"};
  for (int k = 0; k < 6; ++k) lines += "DEFINE: GE_LEASE_MAP_SIMPLE " + std::string(keys[k]) + " " + std::to_string(k + 2) + "\r\n";
  std::ofstream(site / "Leases.ocl") << lines << "EXECUTE: ge_lease_map_simple\r\n";
  const ov_test::batch_run result = ov_test::Run_Batch_Script(site / "Leases.ocl");
  ASSERT_EQ(result.exit_code, 0) << result.errors;
  std::vector<std::string> names;
  for (const auto& f : kml_test::Read_With_Ogr(site / "Globrix_000.kmz")) names.push_back(f.name + " " + f.geometry_kind);
  EXPECT_EQ(names, (std::vector<std::string>{"Alpha POINT", "Alpha POLYGON", "Beta POINT", "Beta POLYGON"}));
  const auto alpha = features_named("Alpha", "POLYGON");
  ASSERT_EQ(alpha.size(), 1u);
  ASSERT_GE(alpha[0].points.size(), 4u);
  // South-west, north-west, north-east and south-east corners of the quarter.
  expect_at(alpha[0].points[0], 0.015, 0.015);
  expect_at(alpha[0].points[1], 0.015, 0.02);
  expect_at(alpha[0].points[2], 0.02, 0.02);
  expect_at(alpha[0].points[3], 0.02, 0.015);
  expect_at(features_named("Alpha", "POINT")[0].points[0], 0.0175, 0.0175);
  expect_at(features_named("Beta", "POINT")[0].points[0], 0.005, 0.005);
  const std::string kml = ov_test::read_file(site / "Globrix_000.kml");
  EXPECT_NE(kml.find("<LineStyle>\r\n<color>FF0000FF</color>"), std::string::npos);
  EXPECT_NE(kml.find("<PolyStyle>\r\n<color>660000FF</color>"), std::string::npos);
}

// The advanced lease map colours each parcel from its row and passes over
// the leases outside the time filter's dates; a date that does not read is
// listed by its row and its lease left out.
TEST_F(LandSurveyKmlBatchTest, advanced_leases_take_their_colour_and_pass_the_date_filter) {
  TSuperGrid sheet(Generic_Personality);
  sheet.Clear(12, 8);
  const char* titles[8] = {"Title", "Colour", "Meridian", "Range", "Township", "Section", "Legal", "Date"};
  for (int c = 0; c < 8; ++c) sheet.Define_Column(c + 2, titles[c]);
  const char* rows[3][8] = {{"Alpha", "65280", "6", "R1W", "T1N", "1", "NE", "5/1/2020"},
                            {"Old", "255", "6", "R1W", "T1N", "3", "ALL", "1/1/1999"},
                            {"Gamma", "255", "6", "R1W", "T1N", "3", "ALL", "soon"}};
  const auto write_leases = [&](int count) {
    sheet.Clear(12, 8);
    for (int c = 0; c < 8; ++c) sheet.Define_Column(c + 2, titles[c]);
    for (int r = 0; r < count; ++r)
      for (int c = 0; c < 8; ++c) sheet.Set_Cells(c + 2, sheet.Grid_Row_Of(r + 1), rows[r][c]);
    sheet.XML_Save((site / "Leases.ovDat").string(), false);
  };
  write_leases(3);
  std::string lines = "DATASHEET: Leases.ovDat\r\nDEFINE: SYS USE_IMPORTED_LANDGRID Yes\r\n"
                      "DEFINE: SYS IMPORTED_LANDGRID_FOLDER " + grid.string() + "\r\n"
                      "DEFINE: QMAP GE_TITLES No\r\nDEFINE: QMAP GE_PERIMETER Yes\r\n"
                      "DEFINE: QMAP GE_PERIMETER_COLOR 16777215\r\nDEFINE: QMAP OPACITY 40\r\n"
                      "DEFINE: GE_HOTLINK INCLUDE No\r\nDEFINE: GE LAUNCH_GOOGLE_EARTH No\r\n"
                      "DEFINE: TIME FILTER Yes\r\nDEFINE: TIME EXACT_DATE No\r\n"
                      "DEFINE: TIME MIN_DATE 01/01/2010\r\nDEFINE: TIME MAX_DATE 12/31/2030\r\n";
  const char* keys[8] = {"TITLE_COLUMN", "COLOR_COLUMN", "MERIDIAN_COLUMN", "RANGE_COLUMN", "TOWNSHIP_COLUMN",
                         "SECTION_COLUMN", "LEGAL_COLUMN", "DATE_COLUMN"};
  for (int k = 0; k < 8; ++k)
    lines += "DEFINE: GE_LEASE_MAP_ADVANCED " + std::string(keys[k]) + " " + std::to_string(k + 2) + "\r\n";
  std::ofstream(site / "Leases.ocl") << lines << "EXECUTE: ge_lease_map_advanced\r\n";
  ov_test::batch_run result = ov_test::Run_Batch_Script(site / "Leases.ocl");
  // The unreadable date is an error of the run, listed in its summary, and
  // the failed run keeps no package.
  EXPECT_EQ(result.exit_code, 1) << result.errors;
  EXPECT_NE(result.errors.find("Bad date (\"soon\") within row #3."), std::string::npos) << result.errors;
  EXPECT_FALSE(fs::exists(site / "Globrix_000.kmz"));
  EXPECT_FALSE(fs::exists(site / "Globrix_000.kml"));
  // Without that lease the package holds the one inside the dates.
  write_leases(2);
  result = ov_test::Run_Batch_Script(site / "Leases.ocl");
  ASSERT_EQ(result.exit_code, 0) << result.errors;
  std::vector<std::string> names;
  for (const auto& f : kml_test::Read_With_Ogr(site / "Globrix_000.kmz")) names.push_back(f.name + " " + f.geometry_kind);
  EXPECT_EQ(names, (std::vector<std::string>{"Alpha POLYGON"}));
  const auto alpha = features_named("Alpha", "POLYGON");
  ASSERT_EQ(alpha.size(), 1u);
  expect_at(alpha[0].points[0], 0.015, 0.015);
  expect_at(alpha[0].points[2], 0.02, 0.02);
  const std::string kml = ov_test::read_file(site / "Globrix_000.kml");
  EXPECT_NE(kml.find("<LineStyle>\r\n<color>FFFFFFFF</color>"), std::string::npos);
  EXPECT_NE(kml.find("<PolyStyle>\r\n<color>6600FF00</color>"), std::string::npos);
}

}  // namespace
