// The picture tools of Google Earth (draped, floating, animated, upright and
// the sea-level animation) run by the built program from scripts on a
// datasheet whose pictures lie in the project folder; the packages read
// back by OGR (and the upright panels' models by assimp) and checked by
// value.

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "kml/ge_images.h"
#include "kml/ge_tool_batch_fixture.h"

namespace {
namespace image_tools {

using kml_test::GeToolBatchTest;
using kml_test::Kml_Blocks;
using kml_test::Kml_Number;

// Degrees of longitude and latitude in a metre at 40 N (WGS 84).
const double lon_per_metre = 1 / (111412.84 * std::cos(40 * M_PI / 180) - 93.5 * std::cos(3 * 40 * M_PI / 180));
const double lat_per_metre = 1 / 111034.6;

std::string defines(const std::vector<std::pair<std::string, std::string>>& settings) {
  std::string lines = "DEFINE: GE LAUNCH_GOOGLE_EARTH No\r\n";
  for (const auto& [key, value] : settings) lines += "DEFINE: " + key + " " + value + "\r\n";
  return lines;
}

// The numbers of the first LatLonBox of a document: north, south, east, west.
std::vector<double> box_of(const std::string& block) {
  const std::string box = Kml_Blocks(block, "LatLonBox").at(0);
  return {Kml_Number(box, "north"), Kml_Number(box, "south"), Kml_Number(box, "east"), Kml_Number(box, "west")};
}

// A picture of 200 x 100 m around (-105, 40), on the ground and floated at
// 150 m with a skirt; OGR reads each ground overlay as a polygon of its box.
TEST_F(GeToolBatchTest, centred_pictures_are_draped_and_floated_around_their_centre) {
  kml_test::Write_Bitmap(site / "Pic.bmp");
  write_sheet("Pics.ovDat",
              {{"File"}, {"Name"}, {"Lon", ctXY, XY_DD}, {"Lat", ctXY, XY_DD}, {"Width", ctZValue, Linear_Meters},
               {"Height", ctZValue, Linear_Meters}, {"Elevation", ctZValue, Linear_Meters}},
              {{"Pic.bmp", "Camp", "-105", "40", "200", "100", "150"}, {"Gone.bmp", "Missing", "-104", "40", "1", "1", "1"}});
  const std::string columns = defines({{"GE_PICS_1", "FILE_NAME_COLUMN 2"}, {"GE_PICS_1", "NAME_COLUMN 3"},
                                       {"GE_PICS_2", "X_COLUMN 4"}, {"GE_PICS_2", "Y_COLUMN 5"},
                                       {"GE_PICS_4", "WIDTH_COLUMN 6"}, {"GE_PICS_4", "HEIGHT_COLUMN 7"},
                                       {"GE_FLOAT_CENTERED_IMAGES", "ELEVATION_COLUMN 8"}, {"GE", "IMAGE_SKIRT Yes"},
                                       {"GE", "IMAGE_SKIRT_LINE_COLOR 255"}});
  const ov_test::batch_result draped = run("Pics.ovDat", columns, "ge_drape_centered_images");
  ASSERT_EQ(draped.exit_code, 0) << draped.errors;
  EXPECT_EQ(package_entries(), (std::vector<std::string>{"Globrix_000.kml", "Pic.bmp"}))
      << "the row whose picture is missing is left out";
  const std::string kml = document();
  ASSERT_EQ(Kml_Blocks(kml, "GroundOverlay").size(), 1u);
  const std::vector<double> box = box_of(kml);
  EXPECT_NEAR((box[2] - box[3]) / lon_per_metre, 200, 1);
  EXPECT_NEAR((box[0] - box[1]) / lat_per_metre, 100, 0.5);
  EXPECT_NEAR((box[2] + box[3]) / 2, -105, 1e-8);
  EXPECT_NE(kml.find("<altitudeMode>clampToGround</altitudeMode>"), std::string::npos);
  const auto features = kml_test::Read_With_Ogr(package());
  ASSERT_EQ(features.size(), 1u);
  EXPECT_EQ(features[0].name, "Camp");

  const ov_test::batch_result floated = run("Pics.ovDat", columns, "ge_float_centered_images");
  ASSERT_EQ(floated.exit_code, 0) << floated.errors;
  const std::string high = document(1);
  const std::string overlay = Kml_Blocks(high, "GroundOverlay").at(0);
  EXPECT_EQ(Kml_Number(overlay, "altitude"), 150);
  EXPECT_NE(overlay.find("<altitudeMode>absolute</altitudeMode>"), std::string::npos);
  EXPECT_EQ(box_of(high), box);
  EXPECT_NE(high.find("<name>Skirt</name>"), std::string::npos);
}

// Pictures over two corners: draped, floated, and shown for the time span
// of each row; a row whose start is no date is listed and left out.
TEST_F(GeToolBatchTest, pictures_over_two_corners_are_draped_floated_and_animated) {
  kml_test::Write_Bitmap(site / "Pic.bmp");
  write_sheet("Pics.ovDat",
              {{"File"}, {"Name"}, {"Start"}, {"End"}, {"SW Lon", ctXY, XY_DD}, {"SW Lat", ctXY, XY_DD},
               {"NE Lon", ctXY, XY_DD}, {"NE Lat", ctXY, XY_DD}, {"Elevation", ctZValue, Linear_Feet}},
              {{"Pic.bmp", "Spring", "3/1/2020", "5/31/2020", "-105", "40", "-104.9", "40.05", "100"},
               {"Pic.bmp", "Never", "soon", "5/31/2020", "-105", "40", "-104.9", "40.05", "100"}});
  const std::string columns =
      defines({{"GE_PICS_1", "FILE_NAME_COLUMN 2"}, {"GE_PICS_1", "NAME_COLUMN 3"}, {"GE_PICS_3", "X1_COLUMN 6"},
               {"GE_PICS_3", "Y1_COLUMN 7"}, {"GE_PICS_3", "X2_COLUMN 8"}, {"GE_PICS_3", "Y2_COLUMN 9"},
               {"GE_FLOAT_RECT_IMAGES", "ELEVATION_COLUMN 10"}, {"GE_DRAPE_ANIMATION", "START_DATE_COLUMN 4"},
               {"GE_DRAPE_ANIMATION", "END_DATE_COLUMN 5"}, {"GE_DRAPE_ANIMATION", "SW_X_COLUMN 6"},
               {"GE_DRAPE_ANIMATION", "SW_Y_COLUMN 7"}, {"GE_DRAPE_ANIMATION", "NE_X_COLUMN 8"},
               {"GE_DRAPE_ANIMATION", "NE_Y_COLUMN 9"}, {"GE_DRAPE_ANIMATION", "OPACITY 50"}, {"GE", "IMAGE_SKIRT No"}});
  const ov_test::batch_result draped = run("Pics.ovDat", columns, "ge_drape_rect_images");
  ASSERT_EQ(draped.exit_code, 0) << draped.errors;
  EXPECT_EQ(box_of(document()), (std::vector<double>{40.05, 40, -104.9, -105}));
  EXPECT_EQ(Kml_Blocks(document(), "GroundOverlay").size(), 2u);

  // The elevation column is in feet: 100 ft float at 30.48 m.
  const ov_test::batch_result floated = run("Pics.ovDat", columns, "ge_float_rect_images");
  ASSERT_EQ(floated.exit_code, 0) << floated.errors;
  EXPECT_NEAR(Kml_Number(document(1), "altitude"), 30.48, 1e-9);
  EXPECT_EQ(box_of(document(1)), (std::vector<double>{40.05, 40, -104.9, -105}));

  // The row without a date is an error of the run, listed in its summary,
  // and the failed run keeps no package; without that row the package
  // holds the other one.
  const ov_test::batch_result animated = run("Pics.ovDat", columns, "ge_drape_animation");
  EXPECT_EQ(animated.exit_code, 1) << animated.errors;
  EXPECT_FALSE(std::filesystem::exists(package(2)));
  const std::string log =
      ov_test::read_file(environment.home() / ".local/share/Vantorel/Orvane16/Orvane_Log.txt");
  EXPECT_NE(log.find("starting date (\"soon\")"), std::string::npos) << log;
  write_sheet("Pics.ovDat",
              {{"File"}, {"Name"}, {"Start"}, {"End"}, {"SW Lon", ctXY, XY_DD}, {"SW Lat", ctXY, XY_DD},
               {"NE Lon", ctXY, XY_DD}, {"NE Lat", ctXY, XY_DD}, {"Elevation", ctZValue, Linear_Feet}},
              {{"Pic.bmp", "Spring", "3/1/2020", "5/31/2020", "-105", "40", "-104.9", "40.05", "100"}});
  const ov_test::batch_result dated = run("Pics.ovDat", columns, "ge_drape_animation");
  ASSERT_EQ(dated.exit_code, 0) << dated.errors;
  const std::string kml = document(2);
  const std::vector<std::string> overlays = Kml_Blocks(kml, "GroundOverlay");
  ASSERT_EQ(overlays.size(), 1u);
  EXPECT_NE(overlays[0].find("<name>Spring</name>"), std::string::npos);
  EXPECT_NE(overlays[0].find("<begin>2020-03-01T00:00:00Z</begin>"), std::string::npos) << overlays[0];
  EXPECT_NE(overlays[0].find("<end>2020-05-31T00:00:00Z</end>"), std::string::npos);
  EXPECT_NE(overlays[0].find("<color>80FFFFFF</color>"), std::string::npos);

  // Floated over the same spans at each row's elevation (feet in metres),
  // absolute.
  const ov_test::batch_result floating =
      run("Pics.ovDat",
          columns + defines({{"GE_FLOAT_ANIMATION", "START_DATE_COLUMN 4"}, {"GE_FLOAT_ANIMATION", "END_DATE_COLUMN 5"},
                             {"GE_FLOAT_ANIMATION", "ELEVATION_COLUMN 10"}, {"GE_FLOAT_ANIMATION", "OPACITY 70"}}),
          "ge_float_animation");
  EXPECT_EQ(floating.exit_code, 0) << floating.errors;
  const std::vector<std::string> floats = Kml_Blocks(document(3), "GroundOverlay");
  ASSERT_EQ(floats.size(), 1u);
  EXPECT_NE(floats[0].find("<name>Spring</name>"), std::string::npos);
  EXPECT_NE(floats[0].find("<begin>2020-03-01T00:00:00Z</begin>"), std::string::npos) << floats[0];
  EXPECT_NE(floats[0].find("<end>2020-05-31T00:00:00Z</end>"), std::string::npos);
  EXPECT_NE(floats[0].find("<color>B2FFFFFF</color>"), std::string::npos);
  EXPECT_NEAR(Kml_Number(floats[0], "altitude"), 30.48, 1e-9);
  EXPECT_NE(floats[0].find("<altitudeMode>absolute</altitudeMode>"), std::string::npos);
  EXPECT_EQ(box_of(document(3)), (std::vector<double>{40.05, 40, -104.9, -105}));
}

// The sea level rising from 0 to 10 m by 2.5 stands at five levels, each
// for a fifth of the dates; falling from 10 to 0 it steps down whatever the
// sign of the increment. Captions are screen overlays of the same spans.
TEST_F(GeToolBatchTest, the_sea_level_rises_and_falls_in_steps_over_the_dates) {
  EXPECT_EQ(Ge_Sea_Levels(0, 10, 2.5), (std::vector<double>{0, 2.5, 5, 7.5, 10}));
  EXPECT_EQ(Ge_Sea_Levels(10, 0, 2.5), (std::vector<double>{10, 7.5, 5, 2.5, 0}));
  EXPECT_EQ(Ge_Sea_Levels(0, 1, -0.4), (std::vector<double>{0, 0.4, 0.8}));
  EXPECT_TRUE(Ge_Sea_Levels(0, 10, 0).empty());
  kml_test::Write_Bitmap(site / "Water.bmp");
  const std::string options = defines(
      {{"GE_FLOAT_SEA_LEVEL", "LON_MIN -105"}, {"GE_FLOAT_SEA_LEVEL", "LON_MAX -104"},
       {"GE_FLOAT_SEA_LEVEL", "LAT_MIN 40"}, {"GE_FLOAT_SEA_LEVEL", "LAT_MAX 41"},
       {"GE_FLOAT_SEA_LEVEL", "WATER_IMAGE " + (site / "Water.bmp").string()},
       {"GE_FLOAT_SEA_LEVEL", "STARTING_DATE 01/01/2000"}, {"GE_FLOAT_SEA_LEVEL", "ENDING_DATE 01/11/2000"},
       {"GE_FLOAT_SEA_LEVEL", "ELEVATION_INCREMENTS 2.5"}, {"GE_FLOAT_SEA_LEVEL", "ANNOTATION Yes"},
       {"GE_FLOAT_SEA_LEVEL", "SHOW_STARTING_TIME No"}, {"GE_FLOAT_SEA_LEVEL", "SHOW_ENDING_TIME No"},
       {"GE_FLOAT_SEA_LEVEL", "SHOW_SEA_LEVEL Yes"}});
  const ov_test::batch_result rising =
      run("", options + defines({{"GE_FLOAT_SEA_LEVEL", "STARTING_ELEVATION 0"}, {"GE_FLOAT_SEA_LEVEL", "ENDING_ELEVATION 10"}}),
          "ge_float_sea_level");
  ASSERT_EQ(rising.exit_code, 0) << rising.errors;
  const std::string kml = document();
  const std::vector<std::string> levels = Kml_Blocks(kml, "GroundOverlay");
  ASSERT_EQ(levels.size(), 5u);
  EXPECT_NE(levels[1].find("<name>Level = 2.5 Meters</name>"), std::string::npos) << levels[1];
  EXPECT_EQ(Kml_Number(levels[1], "altitude"), 2.5);
  EXPECT_NE(levels[1].find("<begin>2000-01-03T00:00:00Z</begin>"), std::string::npos) << levels[1];
  EXPECT_NE(levels[4].find("<end>2000-01-11T00:00:00Z</end>"), std::string::npos) << levels[4];
  const std::vector<std::string> captions = Kml_Blocks(kml, "ScreenOverlay");
  ASSERT_EQ(captions.size(), 5u);
  EXPECT_NE(captions[4].find("<begin>2000-01-09T00:00:00Z</begin>"), std::string::npos);
  EXPECT_EQ(kml_test::Read_With_Ogr(package()).size(), 5u);

  const ov_test::batch_result falling =
      run("", options + defines({{"GE_FLOAT_SEA_LEVEL", "STARTING_ELEVATION 10"}, {"GE_FLOAT_SEA_LEVEL", "ENDING_ELEVATION 0"},
                                 {"GE_FLOAT_SEA_LEVEL", "ANNOTATION No"}}),
          "ge_float_sea_level");
  ASSERT_EQ(falling.exit_code, 0) << falling.errors;
  const std::vector<std::string> down = Kml_Blocks(document(1), "GroundOverlay");
  ASSERT_EQ(down.size(), 5u);
  EXPECT_EQ(Kml_Number(down[0], "altitude"), 10);
  EXPECT_EQ(Kml_Number(down[4], "altitude"), 0);
  EXPECT_TRUE(Kml_Blocks(document(1), "ScreenOverlay").empty());

  const ov_test::batch_result still =
      run("", options + defines({{"GE_FLOAT_SEA_LEVEL", "ELEVATION_INCREMENTS 0"}}), "ge_float_sea_level");
  EXPECT_NE(still.exit_code, 0);
  EXPECT_FALSE(std::filesystem::exists(package(2)));
}

// Upright panels: between two ends from the ground (named by the picture's
// file), at absolute elevations raised and stretched (named by the row),
// through a centre along an azimuth, and two crossed panels; the panels'
// model, packed with them, is read by assimp.
TEST_F(GeToolBatchTest, upright_pictures_stand_between_their_ends) {
  kml_test::Write_Bitmap(site / "Face.bmp");
  write_sheet("Panels.ovDat",
              {{"File"}, {"Name"}, {"Lon1", ctXY, XY_DD}, {"Lat1", ctXY, XY_DD}, {"Lon2", ctXY, XY_DD},
               {"Lat2", ctXY, XY_DD}, {"Base", ctZValue, Linear_Meters}, {"Top", ctZValue, Linear_Meters},
               {"Height", ctZValue, Linear_Meters}, {"Azimuth"}, {"Width", ctZValue, Linear_Meters}},
              {{"Face.bmp", "Cut", "-105", "40", "-104.999", "40", "10", "30", "25", "90", "100"}});
  const std::string columns = defines(
      {{"GE_VPICS_1", "IMAGE_COLUMN 2"}, {"GE_VPICS_1", "X1_COLUMN 4"}, {"GE_VPICS_1", "Y1_COLUMN 5"},
       {"GE_VPICS_1", "X2_COLUMN 6"}, {"GE_VPICS_1", "Y2_COLUMN 7"}, {"GE_VPICS_1", "HEIGHT_COLUMN 10"},
       {"GE_VPICS_2", "NAME_COLUMN 3"}, {"GE_VPICS_2", "IMAGE_COLUMN 2"}, {"GE_VPICS_2", "X1_COLUMN 4"},
       {"GE_VPICS_2", "Y1_COLUMN 5"}, {"GE_VPICS_2", "X2_COLUMN 6"}, {"GE_VPICS_2", "Y2_COLUMN 7"},
       {"GE_VPICS_2", "Z1_COLUMN 8"}, {"GE_VPICS_2", "Z2_COLUMN 9"}, {"GE_VPICS_2", "OFFSET 5"},
       {"GE_VPICS_2", "EXAGGERATION 2"}, {"GE_VPICS_3", "IMAGE_COLUMN 2"}, {"GE_VPICS_3", "X_COLUMN 4"},
       {"GE_VPICS_3", "Y_COLUMN 5"}, {"GE_VPICS_3", "DIRECTION_COLUMN 11"}, {"GE_VPICS_3", "WIDTH_COLUMN 12"},
       {"GE_VPICS_3", "HEIGHT_COLUMN 10"}, {"GE_NINETY_DEGREE_IMAGES", "IMAGE_COLUMN 2"},
       {"GE_NINETY_DEGREE_IMAGES", "X_COLUMN 4"}, {"GE_NINETY_DEGREE_IMAGES", "Y_COLUMN 5"},
       {"GE_NINETY_DEGREE_IMAGES", "WIDTH_COLUMN 12"}, {"GE_NINETY_DEGREE_IMAGES", "HEIGHT_COLUMN 10"}});
  const double length = 0.001 / lon_per_metre;  // metres from end to end

  const ov_test::batch_result ends = run("Panels.ovDat", columns, "ge_vpics_1");
  ASSERT_EQ(ends.exit_code, 0) << ends.errors;
  std::string model = Kml_Blocks(document(), "Placemark").at(0);
  EXPECT_NE(document().find("<name>Face.bmp</name>"), std::string::npos);
  EXPECT_NE(model.find("relativeToGround"), std::string::npos);
  EXPECT_EQ(Kml_Number(model, "longitude"), -105);
  EXPECT_EQ(Kml_Number(model, "altitude"), 0);
  EXPECT_NEAR(Kml_Number(model, "x"), length, length * 0.003);
  EXPECT_EQ(Kml_Number(model, "z"), 25);
  EXPECT_NEAR(Kml_Number(model, "heading"), 0, 1e-3) << "east (the great circle's first bearing), less 90";
  EXPECT_EQ(package_entries(), (std::vector<std::string>{"Globrix_000.kml", "Face.bmp.dae", "Face.bmp"}));
  const std::filesystem::path dae = site / "Unpacked.dae";
  ov_test::write_file(dae, package_entry("Face.bmp.dae"));
  const std::string info = kml_test::Run_Tool("assimp", {"info", dae.string()});
  EXPECT_NE(info.find("Meshes:             1"), std::string::npos) << info;

  const ov_test::batch_result absolute = run("Panels.ovDat", columns, "ge_vpics_2");
  ASSERT_EQ(absolute.exit_code, 0) << absolute.errors;
  model = Kml_Blocks(document(1), "Placemark").at(0);
  EXPECT_NE(document(1).find("<name>Cut</name>"), std::string::npos);
  EXPECT_NE(model.find("<altitudeMode>absolute</altitudeMode>"), std::string::npos);
  EXPECT_EQ(Kml_Number(model, "altitude"), 30) << "(10 + 5) x 2";
  EXPECT_EQ(Kml_Number(model, "z"), 40) << "(30 + 5) x 2 - 30";

  // 100 m through the centre towards the east: from 50 m west of it.
  const ov_test::batch_result centred = run("Panels.ovDat", columns, "ge_vpics_3");
  ASSERT_EQ(centred.exit_code, 0) << centred.errors;
  model = Kml_Blocks(document(2), "Placemark").at(0);
  EXPECT_NEAR(Kml_Number(model, "longitude"), -105 - 50 * lon_per_metre, 2e-6);
  EXPECT_NEAR(Kml_Number(model, "latitude"), 40, 2e-6);
  EXPECT_NEAR(Kml_Number(model, "x"), 100, 0.5);
  EXPECT_NEAR(Kml_Number(model, "heading"), 0, 0.1);

  const ov_test::batch_result crossed = run("Panels.ovDat", columns, "ge_ninety_degree_images");
  ASSERT_EQ(crossed.exit_code, 0) << crossed.errors;
  const std::vector<std::string> panels = Kml_Blocks(document(3), "Placemark");
  ASSERT_EQ(panels.size(), 2u);
  // The ends are laid out on the destination sphere and measured on the
  // distance sphere, which is 0.11 % smaller.
  EXPECT_NEAR(Kml_Number(panels[0], "x"), 100 * 6371009.0 / 6378206.0, 0.01);
  EXPECT_NEAR(Kml_Number(panels[1], "x"), 100 * 6371009.0 / 6378206.0, 0.01);
  EXPECT_NEAR(Kml_Number(panels[0], "heading"), 0, 0.01) << "west to east";
  EXPECT_NEAR(Kml_Number(panels[1], "heading"), -90, 0.01) << "south to north";
}

}  // namespace image_tools
}  // namespace
