// The land survey map (land_map) run by the built program from scripts on a
// land-grid fixture: one township of four sections, each 0.01 degree
// square. The scripts open no project, so the map keeps the land grid's
// longitude and latitude.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "coords/land_grid_fixture.h"
#include "diagrams/diagram_checks.h"
#include "plot2d/sc_polyfill.h"
#include "plot2d/sc_text.h"

namespace {

namespace fs = std::filesystem;

class LandSurveyMapBatchTest : public ::testing::Test {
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

  ov_test::batch_run run(const std::string& lines) {
    std::ofstream(site / "Run.ocl") << "DEFINE: SYS USE_IMPORTED_LANDGRID Yes\r\nDEFINE: SYS IMPORTED_LANDGRID_FOLDER "
                                    << grid.string()
                                    << "\r\nDEFINE: LAND_MAP EXTENT_METHOD 1\r\n"
                                       "DEFINE: LAND_MAP EXTENT_WEST -0.1\r\nDEFINE: LAND_MAP EXTENT_EAST 0.1\r\n"
                                       "DEFINE: LAND_MAP EXTENT_SOUTH -0.1\r\nDEFINE: LAND_MAP EXTENT_NORTH 0.1\r\n"
                                       "DEFINE: LAND_MAP PLOT_TOWNSHIP_BORDERS Yes\r\n"
                                       "DEFINE: LAND_MAP TOWNSHIP_LINE_STYLE SOLID/2/255\r\n"
                                       "DEFINE: LAND_MAP FILL_TOWNSHIPS No\r\nDEFINE: LAND_MAP PLOT_TOWNSHIP_LABELS Yes\r\n"
                                       "DEFINE: LAND_MAP PLOT_VERBOSE_TOWNSHIP_LABELS Yes\r\n"
                                       "DEFINE: LAND_MAP TOWNSHIP_LABEL_SIZE 20\r\nDEFINE: LAND_MAP PLOT_SECTION_BORDERS Yes\r\n"
                                       "DEFINE: LAND_MAP FILL_SECTIONS Yes\r\nDEFINE: LAND_MAP SECTION_FIXED_COLOR Yes\r\n"
                                       "DEFINE: LAND_MAP SECTION_FILL_COLOR 65535\r\nDEFINE: LAND_MAP SECTION_FILL_OPACITY 40\r\n"
                                       "DEFINE: LAND_MAP PLOT_SECTION_LABELS Yes\r\n"
                                       "DEFINE: LAND_MAP PLOT_VERBOSE_SECTION_LABELS No\r\n"
                                       "DEFINE: LAND_MAP SECTION_LABEL_SIZE 10\r\nDEFINE: LAND_MAP PLOT_ACREAGES No\r\n"
                                       "DEFINE: LAND_MAP DECIMAL_FRACTIONS No\r\nDEFINE: LAND_MAP WYOMING_STYLE_LABELS No\r\n"
                                       "DEFINE: MAP_BORDER PLOT_BORDER No\r\nDEFINE: GENERAL 2D_OUTPUT Land.Ov2D\r\n"
                                    << lines << "EXECUTE: land_map\r\n";
    return ov_test::Run_Batch_Script(site / "Run.ocl");
  }

  // The land-grid files keep single-precision degrees.
  static void expect_at(const xy_type& p, double longitude, double latitude) {
    EXPECT_NEAR(p.x, longitude, 1e-6) << longitude << "," << latitude;
    EXPECT_NEAR(p.y, latitude, 1e-6) << longitude << "," << latitude;
  }
};

// Every section outline where the land grid puts it, filled in the fixed
// colour, with its number at its middle; the township's outline and its
// verbose caption.
TEST_F(LandSurveyMapBatchTest, sections_and_township_where_the_land_grid_puts_them) {
  const ov_test::batch_run result = run("");
  ASSERT_EQ(result.exit_code, 0) << result.errors;
  const auto map = ov_test::Load_Plot(site / "Land.Ov2D");
  ASSERT_NE(map, nullptr);
  const auto sections = ov_test::Items_On<TSCPolyfill>(*map, "RTS Map.Section Borders", TSCKind::Polyfill);
  ASSERT_EQ(sections.size(), 4u);
  for (std::size_t s = 0; s < 4; ++s) {
    SCOPED_TRACE(s + 1);
    const TSCPolyfill& outline = *sections[s];
    ASSERT_GE(outline.Count(), 4);
    // The fixture lists the corners anticlockwise from the south-west one.
    const double x = corners[s + 1][0], y = corners[s + 1][1];
    expect_at(outline.Vertices()[0], x, y);
    expect_at(outline.Vertices()[1], x + 0.01, y);
    expect_at(outline.Vertices()[2], x + 0.01, y + 0.01);
    expect_at(outline.Vertices()[3], x, y + 0.01);
    EXPECT_TRUE(outline.fFillBG);
    EXPECT_EQ(outline.fBackground, 65535);
    EXPECT_EQ(outline.FOpacity, 40);
  }
  const auto numbers = ov_test::Items_On<TScText>(*map, "RTS Map.Section Labels", TSCKind::Text);
  ASSERT_EQ(numbers.size(), 4u);
  for (std::size_t s = 0; s < 4; ++s) {
    EXPECT_EQ(numbers[s]->fText, std::to_string(s + 1));
    expect_at(numbers[s]->Vertices()[0], corners[s + 1][0] + 0.005, corners[s + 1][1] + 0.005);
    // Ten hundredths of a mile, in degrees.
    EXPECT_NEAR(numbers[s]->Size(), 0.0014538, 1e-9);
  }
  const auto township = ov_test::Items_On<TSCPolyfill>(*map, "RTS Map.Township Borders", TSCKind::Polyfill);
  ASSERT_EQ(township.size(), 1u);
  expect_at(township[0]->Vertices()[2], 0.02, 0.02);
  EXPECT_EQ(township[0]->fLineStyle.color, 255);
  const auto caption = ov_test::Items_On<TScText>(*map, "RTS Map.Township Labels", TSCKind::Text);
  ASSERT_EQ(caption.size(), 1u);
  EXPECT_EQ(caption[0]->fText, "T1N,R1W");
  expect_at(caption[0]->Vertices()[0], 0.01, 0.01);
}

// A window that cuts the western sections in half: they are drawn clipped
// at the window's edge but not labelled (half of a section is too little
// for its caption); the eastern ones keep their labels.
TEST_F(LandSurveyMapBatchTest, a_window_clips_sections_and_drops_the_labels_of_the_mostly_clipped) {
  const ov_test::batch_run result = run("DEFINE: LAND_MAP EXTENT_WEST 0.005\r\nDEFINE: LAND_MAP PLOT_TOWNSHIP_BORDERS No\r\n"
                                        "DEFINE: LAND_MAP PLOT_TOWNSHIP_LABELS No\r\n");
  ASSERT_EQ(result.exit_code, 0) << result.errors;
  const auto map = ov_test::Load_Plot(site / "Land.Ov2D");
  ASSERT_NE(map, nullptr);
  const auto sections = ov_test::Items_On<TSCPolyfill>(*map, "RTS Map.Section Borders", TSCKind::Polyfill);
  ASSERT_EQ(sections.size(), 4u);
  for (const std::size_t west : {std::size_t{1}, std::size_t{2}}) {
    double x_min = 1E300;
    for (std::int32_t n = 0; n < sections[west]->Count(); ++n) x_min = std::min(x_min, sections[west]->Vertices()[n].x);
    EXPECT_NEAR(x_min, 0.005, 1e-9);
  }
  const auto numbers = ov_test::Items_On<TScText>(*map, "RTS Map.Section Labels", TSCKind::Text);
  ASSERT_EQ(numbers.size(), 2u);
  EXPECT_EQ(numbers[0]->fText, "1");
  EXPECT_EQ(numbers[1]->fText, "4");
  EXPECT_TRUE(ov_test::Items_On<TSCBase>(*map, "RTS Map.Township Borders", TSCKind::Polyfill).empty());
}

// Without its land-grid files the map is not made and the run says why.
TEST_F(LandSurveyMapBatchTest, missing_land_grid_files_stop_the_map) {
  fs::remove_all(grid);
  const ov_test::batch_run result = run("");
  EXPECT_NE(result.exit_code, 0);
  EXPECT_FALSE(fs::exists(site / "Land.Ov2D"));
}

}  // namespace
