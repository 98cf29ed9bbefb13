// The Google Earth strike-and-dip tools (ge_strike_dip, ge_strike_dip_disks_1,
// ge_strike_dip_disks_2) run by the built program from scripts; their
// packages read back by OGR and checked by value.

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "kml/ge_tool_batch_fixture.h"

namespace {

using kml_test::GeToolBatchTest;
using kml_test::Kml_Blocks;
using kml_test::Kml_Number;

// Columns: 2 longitude, 3 latitude, 4 direction, 5 dip, 6 name, 7 radius
// (feet), 8 thickness (feet), 9 colour.
const std::vector<kml_test::TSheetColumn> attitude_columns = {
    {"Lon", ctXY, XY_DD}, {"Lat", ctXY, XY_DD}, {"Direction"}, {"Dip"}, {"Name"},
    {"Radius", ctZValue, Linear_Feet}, {"Thickness", ctZValue, Linear_Feet}, {"Colour"}};

std::string columns_of(const std::string& section) {
  return "DEFINE: " + section + " X_COLUMN 2\r\nDEFINE: " + section + " Y_COLUMN 3\r\nDEFINE: " + section +
         " DIRECTION_COLUMN 4\r\nDEFINE: " + section + " DIP_COLUMN 5\r\nDEFINE: GE LAUNCH_GOOGLE_EARTH No\r\n";
}

// Each icon's heading and symbol picture, in document order.
struct TSymbolIcon {
  double heading;
  std::string href;
};
std::vector<TSymbolIcon> symbol_icons(const std::string& kml) {
  std::vector<TSymbolIcon> icons;
  for (const std::string& style : Kml_Blocks(kml, "IconStyle")) {
    const std::vector<std::string> href = Kml_Blocks(style, "href");
    icons.push_back({Kml_Number(style, "heading"), href.empty() ? "" : href.front()});
  }
  return icons;
}

// Symbols turned to the strike: a dip of 0 takes the horizontal symbol and
// no turn, dips of 90 and -90 the vertical one, others the dipping one.
// Read as dip directions, 120 turns to 30 and 10 to -80 (not wrapped). With
// labels off the names are empty, the label style stays.
TEST_F(GeToolBatchTest, strike_dip_symbols_turn_to_the_strike_and_show_the_kind_of_plane) {
  for (const char* name : {"0005.bmp", "0006.bmp", "0007.bmp"}) kml_test::Write_Bitmap(raster_symbols() / name);
  write_sheet("Attitudes.ovDat", attitude_columns,
              {{"-105", "40", "30", "45", "A"},
               {"-105.1", "40", "10", "0", "B"},
               {"-105.2", "40", "200", "90", "C"},
               {"-105.3", "40", "100", "-90", "D"}});
  const std::string lines = columns_of("GE_STRIKE_DIP") +
                            "DEFINE: GE_STRIKE_DIP DIPPING_PLANE_SYMBOL 5\r\n"
                            "DEFINE: GE_STRIKE_DIP VERTICAL_PLANE_SYMBOL 6\r\n"
                            "DEFINE: GE_STRIKE_DIP HORIZONTAL_PLANE_SYMBOL 7\r\n"
                            "DEFINE: GE SYMBOL_SCALE 1.5\r\nDEFINE: GE LABEL_COLUMN 6\r\n"
                            "DEFINE: GE LABEL_COLOR 255\r\nDEFINE: GE LABEL_SIZE 2\r\nDEFINE: GE_HOTLINK INCLUDE No\r\n";
  ov_test::batch_result result = run("Attitudes.ovDat", lines + "DEFINE: GE LABEL_INCLUDE Yes\r\n", "ge_strike_dip");
  ASSERT_EQ(result.exit_code, 0) << result.errors;
  const auto features = kml_test::Read_With_Ogr(package());
  ASSERT_EQ(features.size(), 4u);
  EXPECT_EQ(features[0].name, "A");
  EXPECT_NEAR(features[2].points[0].X, -105.2, 1e-12);
  std::string kml = document();
  const std::vector<TSymbolIcon> icons = symbol_icons(kml);
  ASSERT_EQ(icons.size(), 4u);
  const double headings[] = {30, 0, 200, 100};
  const char* hrefs[] = {"0005.png", "0007.png", "0006.png", "0006.png"};
  for (std::size_t k = 0; k < 4; ++k) {
    EXPECT_EQ(icons[k].heading, headings[k]) << k;
    EXPECT_EQ(icons[k].href, hrefs[k]) << k;
  }
  EXPECT_EQ(Kml_Blocks(kml, "IconStyle")[0].find("<color>"), std::string::npos) << "the symbol keeps its colours";
  EXPECT_EQ(Kml_Number(Kml_Blocks(kml, "IconStyle")[0], "scale"), 1.5);

  write_sheet("Dips.ovDat", attitude_columns, {{"-105", "40", "120", "30", "A"}, {"-105", "40.1", "10", "30", "B"}});
  result = run("Dips.ovDat",
               lines + "DEFINE: GE LABEL_INCLUDE No\r\nDEFINE: GE_STRIKE_DIP DIRECTION_IS_STRIKE No\r\n",
               "ge_strike_dip");
  ASSERT_EQ(result.exit_code, 0) << result.errors;
  kml = document(1);
  EXPECT_EQ(symbol_icons(kml)[0].heading, 30);
  EXPECT_EQ(symbol_icons(kml)[1].heading, -80);
  EXPECT_EQ(Kml_Blocks(kml, "name"), (std::vector<std::string>{"SD Symbols", "", ""}));
  EXPECT_EQ(Kml_Blocks(kml, "LabelStyle"),
            std::vector<std::string>(2, "\r\n<color>FF0000FF</color>\r\n<scale>2</scale>\r\n"));
}

// The rim of a disk: every vertex of its polygons, and the lowest and
// highest of them relative to the ground.
struct TDiskRim {
  std::vector<xyz_type> points;
  xyz_type lowest{0, 0, 1E300}, highest{0, 0, -1E300};
};
TDiskRim disk_rim(const std::vector<kml_test::TOgrFeature>& features) {
  TDiskRim rim;
  for (const auto& f : features)
    for (const xyz_type& p : f.points) {
      rim.points.push_back(p);
      if (p.Z < rim.lowest.Z) rim.lowest = p;
      if (p.Z > rim.highest.Z) rim.highest = p;
    }
  return rim;
}

// A disk of 10 m radius and 2 m thickness dipping 45 degrees: its rim
// spans 2 * 10 * sin 45 + 2 * cos 45 metres in height about the ground.
// A horizontal disk spans its thickness. The per-row form reads the radius
// and thickness in feet and the colour from the row.
TEST_F(GeToolBatchTest, strike_dip_disks_tilt_to_the_dip_with_their_size_and_colour) {
  write_sheet("Disk.ovDat", attitude_columns, {{"-105", "40", "30", "45"}});
  const std::string fixed = columns_of("GE_STRIKE_DIP_DISKS_1") +
                            "DEFINE: GE_STRIKE_DIP_DISKS_1 RADIUS 10\r\nDEFINE: GE_STRIKE_DIP_DISKS_1 THICKNESS 2\r\n"
                            "DEFINE: GE_STRIKE_DIP_DISKS_1 COLOR 65280\r\n";
  ov_test::batch_result result = run("Disk.ovDat", fixed, "ge_strike_dip_disks_1");
  ASSERT_EQ(result.exit_code, 0) << result.errors;
  TDiskRim rim = disk_rim(kml_test::Read_With_Ogr(package()));
  ASSERT_FALSE(rim.points.empty());
  const double span = 2 * 10 * std::sin(M_PI / 4) + 2 * std::cos(M_PI / 4);
  EXPECT_NEAR(rim.highest.Z - rim.lowest.Z, span, 0.05);
  EXPECT_NEAR(rim.highest.Z + rim.lowest.Z, 0, 0.05) << "centred on the ground";
  std::string kml = document();
  EXPECT_NE(kml.find("<color>FF00FF00</color>"), std::string::npos);

  write_sheet("Flat.ovDat", attitude_columns, {{"-105", "40", "30", "0", "", "32.808399", "3.2808399", "255"}});
  const std::string per_row = columns_of("GE_STRIKE_DIP_DISKS_2") +
                              "DEFINE: GE_STRIKE_DIP_DISKS_2 RADIUS_COLUMN 7\r\n"
                              "DEFINE: GE_STRIKE_DIP_DISKS_2 THICKNESS_COLUMN 8\r\n"
                              "DEFINE: GE_STRIKE_DIP_DISKS_2 COLOR_COLUMN 9\r\n";
  result = run("Flat.ovDat", per_row, "ge_strike_dip_disks_2");
  ASSERT_EQ(result.exit_code, 0) << result.errors;
  rim = disk_rim(kml_test::Read_With_Ogr(package(1)));
  EXPECT_NEAR(rim.highest.Z - rim.lowest.Z, 1, 1e-3);
  double widest = 0;
  for (const xyz_type& p : rim.points) widest = std::max(widest, std::abs(p.Y - 40));
  EXPECT_NEAR(widest, 10 * 0.0089830557 / 1000, 1e-6) << "a radius of 32.8 feet is 10 m";
  kml = document(1);
  EXPECT_NE(kml.find("<color>FF0000FF</color>"), std::string::npos);
}

}  // namespace
