// The Google Earth icon and label tools (ge_icons_simple,
// ge_icons_proportional, ge_icons_advanced, ge_raster_labels, ge_legend)
// run by the built program from scripts; their packages read back by OGR
// and checked by value.

#include <QImage>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "kml/ge_tool_batch_fixture.h"

namespace {

namespace fs = std::filesystem;
using kml_test::GeToolBatchTest;
using kml_test::Kml_Blocks;
using kml_test::Kml_Number;

// Columns: 2 longitude, 3 latitude, 4 value, 5 name, 6 symbol, 7 height
// (feet), 8 colour.
const std::vector<kml_test::TSheetColumn> point_columns = {
    {"Lon", ctXY, XY_DD},        {"Lat", ctXY, XY_DD},      {"Value"}, {"Name"},
    {"Symbol"}, {"Height", ctZValue, Linear_Feet}, {"Colour"}};

const std::string xy_lines = "DEFINE: GE X_COLUMN 2\r\nDEFINE: GE Y_COLUMN 3\r\n";
const std::string label_lines = "DEFINE: GE LABEL_INCLUDE Yes\r\nDEFINE: GE LABEL_COLUMN 5\r\n"
                                "DEFINE: GE LABEL_COLOR 255\r\nDEFINE: GE LABEL_SIZE 1.5\r\n";

// Each placemark's icon scale, in document order.
std::vector<double> icon_scales(const std::string& kml) {
  std::vector<double> scales;
  for (const std::string& style : Kml_Blocks(kml, "IconStyle")) scales.push_back(Kml_Number(style, "scale"));
  return scales;
}

// Simple icons: one placemark per row at its point on the ground, named by
// its label, in symbol 3 packed beside the document; with labels off the
// names are empty and the label is hidden by colour 0 and scale 0.
TEST_F(GeToolBatchTest, simple_icons_are_placemarks_at_their_points_with_or_without_labels) {
  kml_test::Write_Bitmap(raster_symbols() / "0003.bmp");
  write_sheet("Points.ovDat", point_columns,
              {{"-105.5", "40.25", "1", "Well A"}, {"-105.25", "40.5", "2", "Well B"}, {"-105", "40.75", "3", ""}});
  ov_test::batch_result result =
      run("Points.ovDat", xy_lines + label_lines + "DEFINE: GE_ICONS_SIMPLE ICON_NUMBER 3\r\n", "ge_icons_simple");
  ASSERT_EQ(result.exit_code, 0) << result.errors;
  EXPECT_EQ(package_entries(), (std::vector<std::string>{"Globrix_000.kml", "0003.png"}));
  const auto features = kml_test::Read_With_Ogr(package());
  ASSERT_EQ(features.size(), 3u);
  const char* names[] = {"Well A", "Well B", ""};
  const double points[3][2] = {{-105.5, 40.25}, {-105.25, 40.5}, {-105, 40.75}};
  for (std::size_t k = 0; k < 3; ++k) {
    EXPECT_EQ(features[k].name, names[k]);
    EXPECT_EQ(features[k].geometry_kind, "POINT");
    EXPECT_NEAR(features[k].points[0].X, points[k][0], 1e-12);
    EXPECT_NEAR(features[k].points[0].Y, points[k][1], 1e-12);
  }
  std::string kml = document();
  EXPECT_NE(kml.find("<LabelStyle>\r\n<color>FF0000FF</color>\r\n<scale>1.5</scale>"),
            std::string::npos);
  EXPECT_NE(kml.find("<IconStyle>\r\n<color>FFFFFFFF</color>\r\n<scale>1</scale>"),
            std::string::npos);
  EXPECT_EQ(Kml_Blocks(kml, "altitudeMode"), std::vector<std::string>(3, "clampToGround"));
  // The icon is the symbol chosen, linked by its entry in the package; the
  // document beside the package links a copy beside it, the same picture.
  EXPECT_EQ(Kml_Blocks(kml, "href"), std::vector<std::string>(3, "0003.png"));
  const std::string loose = ov_test::read_file(site / "Globrix_000.kml");
  EXPECT_EQ(Kml_Blocks(loose, "href"), std::vector<std::string>(3, "Globrix_000.Addenda/0003.png"));
  ASSERT_TRUE(fs::exists(site / "Globrix_000.Addenda" / "0003.png"));
  EXPECT_EQ(ov_test::read_file(site / "Globrix_000.Addenda" / "0003.png"), package_entry("0003.png"));

  result = run("Points.ovDat", xy_lines + "DEFINE: GE LABEL_INCLUDE No\r\n", "ge_icons_simple");
  ASSERT_EQ(result.exit_code, 0) << result.errors;
  kml = document(1);
  EXPECT_EQ(Kml_Blocks(kml, "name"), (std::vector<std::string>{"Icons", "", "", ""}));
  EXPECT_EQ(Kml_Blocks(kml, "LabelStyle"),
            std::vector<std::string>(3, "\r\n<color>FF000000</color>\r\n<scale>0</scale>\r\n"));
}

// A new installation: the program's own raster symbols are installed at
// the first start, and the icon chosen is drawn from them into the package
// (a transparent picture of its shape, with nothing in its corners).
TEST_F(GeToolBatchTest, a_new_installation_packs_the_chosen_shipped_symbol) {
  write_sheet("Points.ovDat", point_columns, {{"-105.5", "40.25", "1", "Well A"}});
  const fs::path folder = environment.home() / ".local/share/Vantorel/RasterSymbols";
  ASSERT_FALSE(fs::exists(folder));
  const ov_test::batch_result result =
      run("Points.ovDat", xy_lines + "DEFINE: GE_ICONS_SIMPLE ICON_NUMBER 17\r\n", "ge_icons_simple");
  ASSERT_EQ(result.exit_code, 0) << result.errors;
  std::size_t bitmaps = 0;
  for (const auto& entry : fs::directory_iterator(folder)) bitmaps += entry.path().extension() == ".bmp";
  EXPECT_EQ(bitmaps, 60u);
  EXPECT_EQ(package_entries(), (std::vector<std::string>{"Globrix_000.kml", "0017.png"}));
  EXPECT_EQ(Kml_Blocks(document(), "href"), std::vector<std::string>{"0017.png"});
  const std::string png = package_entry("0017.png");
  QImage icon;
  ASSERT_TRUE(icon.loadFromData(reinterpret_cast<const uchar*>(png.data()), static_cast<int>(png.size()), "PNG"));
  EXPECT_EQ(icon.size(), QSize(64, 64));
  EXPECT_EQ(qAlpha(icon.pixel(0, 0)), 0) << "the corners are see-through";
  EXPECT_EQ(qAlpha(icon.pixel(32, 32)), 255) << "the shape is not";
}

// Proportional icons with the filter on: rows outside the limits are left
// out, a row at either limit is drawn, and the scale runs over the values
// inside the limits only, from the smallest scale to the largest.
TEST_F(GeToolBatchTest, proportional_icons_scale_over_the_filtered_values) {
  write_sheet("Points.ovDat", point_columns,
              {{"-105", "40", "10", "a"}, {"-105", "40.1", "20", "b"}, {"-105", "40.2", "30", "c"},
               {"-105", "40.3", "40", "d"}, {"-105", "40.4", "50", "e"}});
  const std::string lines = xy_lines + label_lines +
                            "DEFINE: GE Z_COLUMN 4\r\nDEFINE: GE FILTER Yes\r\nDEFINE: GE FILTER_MIN 20\r\n"
                            "DEFINE: GE FILTER_MAX 40\r\nDEFINE: GE_ICONS_PROPORTIONAL ICON_MIN_SCALE 1\r\n"
                            "DEFINE: GE_ICONS_PROPORTIONAL ICON_MAX_SCALE 3\r\n";
  ov_test::batch_result result = run("Points.ovDat", lines, "ge_icons_proportional");
  ASSERT_EQ(result.exit_code, 0) << result.errors;
  std::vector<std::string> names;
  for (const auto& f : kml_test::Read_With_Ogr(package())) names.push_back(f.name);
  EXPECT_EQ(names, (std::vector<std::string>{"b", "c", "d"}));
  EXPECT_EQ(icon_scales(document()), (std::vector<double>{1, 2, 3}));

  // Every value alike: no range to scale over, every icon at the smallest scale.
  write_sheet("Same.ovDat", point_columns, {{"-105", "40", "7", "a"}, {"-105", "40.1", "7", "b"}});
  result = run("Same.ovDat", lines + "DEFINE: GE FILTER No\r\n", "ge_icons_proportional");
  ASSERT_EQ(result.exit_code, 0) << result.errors;
  EXPECT_EQ(icon_scales(document(1)), (std::vector<double>{1, 1}));
}

// Advanced icons: symbols from a column rounded half to even (2.5 gives 2,
// 3.5 gives 4), the scale from a value column, the altitude from a column in
// feet written in metres above the ground on a stalk, and each row's balloon.
TEST_F(GeToolBatchTest, advanced_icons_take_symbol_scale_altitude_and_balloon_from_their_rows) {
  for (const char* name : {"0001.bmp", "0002.bmp", "0004.bmp"}) kml_test::Write_Bitmap(raster_symbols() / name);
  write_sheet("Points.ovDat", point_columns,
              {{"-105", "40", "0", "North", "2.5", "100"}, {"-104.9", "40", "10", "South", "3.5", "50"},
               {"-104.8", "40", "5", "East", "3.5", "0"}});
  const std::string lines =
      xy_lines + label_lines +
      "DEFINE: GE_ICONS_ADVANCED ICON_UNIFORM No\r\nDEFINE: GE_ICONS_ADVANCED ICON_COLUMN 6\r\n"
      "DEFINE: GE_ICONS_ADVANCED SIZE_SCHEME 3\r\nDEFINE: GE_ICONS_ADVANCED SIZE_Z_COLUMN 4\r\n"
      "DEFINE: GE_ICONS_ADVANCED SIZE_MIN 0.5\r\nDEFINE: GE_ICONS_ADVANCED SIZE_MAX 2.5\r\n"
      "DEFINE: GE_ICONS_ADVANCED ALTITUDE_UNIFORM No\r\nDEFINE: GE_ICONS_ADVANCED ALTITUDE_COLUMN 7\r\n"
      "DEFINE: GE_HOTLINK INCLUDE Yes\r\nDEFINE: GE_HOTLINK INCLUDE_DESCRIPTIONS Yes\r\n"
      "DEFINE: GE_HOTLINK DESCRIPTION_START_COLUMN 4\r\nDEFINE: GE_HOTLINK DESCRIPTION_END_COLUMN 4\r\n"
      "DEFINE: GE_HOTLINK INCLUDE_COLUMN_TITLES Yes\r\nDEFINE: GE_HOTLINK INCLUDE_IMAGES No\r\n"
      "DEFINE: GE_HOTLINK INCLUDE_LINKS No\r\n";
  const ov_test::batch_result result = run("Points.ovDat", lines, "ge_icons_advanced");
  ASSERT_EQ(result.exit_code, 0) << result.errors;
  const std::string kml = document();
  std::vector<std::string> icons;
  for (const std::string& style : Kml_Blocks(kml, "IconStyle")) icons.push_back(Kml_Blocks(style, "href").at(0));
  EXPECT_EQ(icons, (std::vector<std::string>{"0002.png", "0004.png", "0004.png"}));
  EXPECT_EQ(icon_scales(kml), (std::vector<double>{0.5, 2.5, 1.5}));
  EXPECT_EQ(Kml_Blocks(kml, "altitudeMode"), std::vector<std::string>(3, "relativeToGround"));
  EXPECT_EQ(Kml_Blocks(kml, "extrude"), std::vector<std::string>(3, "1"));
  const auto features = kml_test::Read_With_Ogr(package());
  ASSERT_EQ(features.size(), 3u);
  const double heights[] = {30.48, 15.24, 0};
  for (std::size_t k = 0; k < 3; ++k) EXPECT_NEAR(features[k].points[0].Z, heights[k], 1e-9) << k;
  std::vector<std::string> balloons;
  for (const std::string& d : Kml_Blocks(kml, "description"))
    balloons.push_back(d.substr(d.find("<td>") + 4, d.find("</td>") - d.find("<td>") - 4));
  EXPECT_EQ(balloons, (std::vector<std::string>{"Value: 0<br/>", "Value: 10<br/>", "Value: 5<br/>"}));
}

// Raster labels: each row's text draped on the ground as a picture centred
// on its point, as tall as the row's text height (feet, written in metres),
// in its colour; the pictures are packed with the document.
TEST_F(GeToolBatchTest, raster_labels_are_pictures_draped_at_their_points) {
  write_sheet("Labels.ovDat",
              {{"Text"}, {"Colour"}, {"Height", ctZValue, Linear_Feet}, {"Lon", ctXY, XY_DD}, {"Lat", ctXY, XY_DD}},
              {{"Camp", "255", "328.084", "-105", "40"}, {"Pit", "65280", "164.042", "-104.9", "40.1"}});
  const ov_test::batch_result result =
      run("Labels.ovDat",
          "DEFINE: GE_RASTER_LABELS LABEL_COLUMN 2\r\nDEFINE: GE_RASTER_LABELS COLOR_COLUMN 3\r\n"
          "DEFINE: GE_RASTER_LABELS SIZE_COLUMN 4\r\nDEFINE: GE_RASTER_LABELS X_COLUMN 5\r\n"
          "DEFINE: GE_RASTER_LABELS Y_COLUMN 6\r\n",
          "ge_raster_labels");
  ASSERT_EQ(result.exit_code, 0) << result.errors;
  EXPECT_EQ(package_entries(), (std::vector<std::string>{"Globrix_000.kml", "F_Camp.png", "F_Pit.png"}));
  const std::vector<std::string> overlays = Kml_Blocks(document(), "GroundOverlay");
  ASSERT_EQ(overlays.size(), 2u);
  const double centres[2][2] = {{-105, 40}, {-104.9, 40.1}};
  const double heights[] = {100, 50};
  const char* colours[] = {"FF0000FF", "FF00FF00"};
  for (std::size_t k = 0; k < 2; ++k) {
    SCOPED_TRACE(k);
    const double north = Kml_Number(overlays[k], "north"), south = Kml_Number(overlays[k], "south");
    const double east = Kml_Number(overlays[k], "east"), west = Kml_Number(overlays[k], "west");
    EXPECT_NEAR((north + south) / 2, centres[k][1], 1e-6);
    EXPECT_NEAR((east + west) / 2, centres[k][0], 1e-6);
    // A degree of latitude is about 111 km.
    EXPECT_NEAR((north - south) * 111000, heights[k], heights[k] * 0.01);
    EXPECT_GT(east - west, 0);
    EXPECT_EQ(Kml_Blocks(overlays[k], "color").at(0), colours[k]);
    EXPECT_EQ(Kml_Blocks(overlays[k], "altitudeMode").at(0), "clampToGround");
  }
}

// The legend: exactly one screen overlay naming its packed picture, and no
// placemark whatever the datasheet holds; a missing picture stops the
// command before any package is made.
TEST_F(GeToolBatchTest, the_legend_is_one_screen_overlay_and_a_missing_picture_makes_nothing) {
  write_sheet("Points.ovDat", point_columns, {{"-105", "40", "1", "a"}});
  ov_test::write_file(site / "Key #1.png", "picture");
  ov_test::batch_result result = run("Points.ovDat", "DEFINE: GE_LEGEND IMAGE_NAME Key #1.png\r\n", "ge_legend");
  ASSERT_EQ(result.exit_code, 0) << result.errors;
  EXPECT_EQ(package_entries(), (std::vector<std::string>{"Globrix_000.kml", "Key 1.png"}));
  EXPECT_EQ(package_entry("Key 1.png"), "picture");
  const std::string kml = document();
  EXPECT_EQ(Kml_Blocks(kml, "ScreenOverlay").size(), 1u);
  EXPECT_EQ(kml.find("<Placemark>"), std::string::npos);
  EXPECT_NE(kml.find("<name>Legend</name>\r\n<Icon>\r\n<href>Key 1.png</href>\r\n</Icon>\r\n"
                     "<overlayXY x=\"0.005\" y=\"0.04\" xunits=\"fraction\" yunits=\"fraction\"/>"),
            std::string::npos);

  result = run("Points.ovDat", "DEFINE: GE_LEGEND IMAGE_NAME Gone.png\r\n", "ge_legend");
  EXPECT_NE(result.exit_code, 0);
  EXPECT_NE(result.errors.find("Gone.png"), std::string::npos) << result.errors;
  EXPECT_FALSE(fs::exists(package(1)));
}

// X and Y columns without coordinate units cannot be placed: the tool stops
// with the units message, fails its command and writes no package.
TEST_F(GeToolBatchTest, icons_from_columns_without_units_fail_and_write_nothing) {
  write_sheet("Bare.ovDat", {{"X"}, {"Y"}}, {{"-105", "40"}});
  const ov_test::batch_result result = run("Bare.ovDat", xy_lines, "ge_icons_simple");
  EXPECT_NE(result.exit_code, 0);
  EXPECT_NE(result.errors.find("Units Must Be Specified For XY Columns"), std::string::npos) << result.errors;
  EXPECT_FALSE(fs::exists(package()));
  EXPECT_FALSE(fs::exists(site / "Globrix_000.kml"));
}

}  // namespace
