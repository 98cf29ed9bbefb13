/*
 * Tests the conversion between land descriptions (meridian, range, township, section, quarter or
 * footage) and longitude and latitude, both directly on TVornObj and through the coordinate
 * converter. Each LandGrid test starts with a small synthetic grid that SetUp writes to a folder
 * and opens with the engine. The engine takes its query from its underscore fields and leaves the
 * answer in the same fields, so a value set for one lookup is still there for the next. Many
 * expected positions are given in section widths, which turns quarter descriptions into plain
 * fractions.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "coords/universal_coordinate.h"
#include "core/great_circle.h"
#include "core/text_conversions.h"
#include "land_grid_fixture.h"

using ov_test::square_section;

namespace {

// Values that single precision holds exactly, as the files store them.
constexpr double X0 = -104.0, Y0 = 40.0, S = 1 / 64.0;

// Meridian 6, T1N: range 2W holds sections 2, 1 (north row), 11, 12 (south
// row) and the township outline; range 1W east of it sections 6 and 7.
// Meridian 22 lies far to the west.
std::vector<ov_test::TFixtureRange> fixture_ranges() {
  // An entry gives meridian, township, range and sections. Township and range are stored in tenths
  // whose last digit counts quarters: 10 is 1 north, -20 is 2 west and 52 is 5½ north. Section
  // number 0 marks the outline.
  return {
      {6, 10, -20,
       {square_section(2, X0, Y0 + S, S), square_section(1, X0 + S, Y0 + S, S), square_section(11, X0, Y0, S),
        square_section(12, X0 + S, Y0, S), {0, {{X0, Y0}, {X0 + 2 * S, Y0}, {X0 + 2 * S, Y0 + 2 * S}, {X0, Y0 + 2 * S}}}}},
      {6, 10, -10, {square_section(6, X0 + 2 * S, Y0 + S, S), square_section(7, X0 + 2 * S, Y0, S)}},
      {22, 52, -100, {square_section(3, -110, 36, S)}},
  };
}

class LandGrid : public ov_test::LandGridTest {
 protected:
  TVornObj engine;
  void SetUp() override {
    LandGridTest::SetUp();
    // The files have to be written before Init, which refuses a folder where some are missing.
    ov_test::write_land_grid(landgrid, fixture_ranges());
    ASSERT_TRUE(engine.Init(landgrid.string()));
  }
  // The centre found for a description of a section of T1N R2W.
  bool locate(int section, const std::string& description, double& x, double& y) {
    engine._Meridian = 6;
    engine._Range = -2;
    engine._Township = 1;
    engine._Section = section;
    engine._Description = description;
    const bool found = engine.PLS_To_LonLat();
    // The fields are copied out even when nothing was found, so callers look at the result before
    // they use x and y.
    x = engine._X;
    y = engine._Y;
    return found;
  }
};

}  // namespace

TEST_F(LandGrid, missing_files_are_named_and_refused) {
  std::filesystem::remove(landgrid / "vantorel_plattora2.05");
  std::filesystem::remove(landgrid / "vantorel_plattora2.07");
  std::string missing;
  EXPECT_FALSE(TVornObj::Test_Files(landgrid.string(), missing));
  // Each missing name brings its own line break and indent, so the list can be appended directly
  // to a heading.
  EXPECT_EQ(missing, "\r\n  vantorel_plattora2.05\r\n  vantorel_plattora2.07");
  TVornObj other;
  EXPECT_FALSE(other.Init(landgrid.string()));
  ASSERT_EQ(face.boxes.size(), 1u);
  EXPECT_NE(face.boxes[0].lines[0].find("Missing Plattora file: [Folder - " + landgrid.string() + "]"),
            std::string::npos);
}

TEST_F(LandGrid, quarter_descriptions_shrink_the_section) {
  // Quarters are read from right to left: NE/SW is the north-east quarter of the south-west
  // quarter, which spans 1/4 to 1/2 each way and has its centre at 3/8. In S2NE the south half of
  // the quarter spans 1/2 to 3/4 in y, centre 5/8. NEN gives the same centre as NE. Footages need
  // one north or south line and one east or west line; a single line or two parallel ones have no
  // crossing.
  struct {
    int section;
    const char* description;
    bool found;
    double x, y;  // in section widths from the section's south-west corner
  } const cases[] = {
      {11, "ne/sw", true, 3 / 8.0, 3 / 8.0},  {11, "NE SW", true, 3 / 8.0, 3 / 8.0},
      {11, "NE¼ SW¼", true, 3 / 8.0, 3 / 8.0}, {11, "SWNE", true, 5 / 8.0, 5 / 8.0},
      {11, "W2", true, 1 / 4.0, 1 / 2.0},      {11, "NEN", true, 3 / 4.0, 3 / 4.0},
      {11, "S2NE", true, 3 / 4.0, 5 / 8.0},    {2, "SE", true, 3 / 4.0, 1 + 1 / 4.0},
      {11, "660FNL", false, 0, 0},            {11, "660FNL,660FSL", false, 0, 0},
      {11, "660XYZ,660FWL", false, 0, 0},     {13, "NE", false, 0, 0},
  };
  for (const auto& c : cases) {
    double x = 0, y = 0;
    EXPECT_EQ(locate(c.section, c.description, x, y), c.found) << c.description;
    if (!c.found) continue;
    // Taking off the corner and dividing by S gives section widths. Section 2 lies one row up, so
    // its SE quarter has y = 1 + 1/4.
    EXPECT_NEAR((x - X0) / S, c.x, 1E-4) << c.description;
    EXPECT_NEAR((y - Y0) / S, c.y, 1E-4) << c.description;
  }
}

TEST_F(LandGrid, footage_descriptions_cross_two_moved_lines) {
  double x = 0, y = 0;
  // The comma in 1,980 belongs to the number, while the one after FNL separates the two lines.
  ASSERT_TRUE(locate(11, "660 FNL, 1,980 FWL", x, y));
  double lon = 0, lat = 0;
  // The expected latitude is the north-west corner moved due south by 660 ft, which is 201.168 m.
  Great_Circle_Destination(lon, lat, X0, Y0 + S, 180, 660 * 0.3048);
  EXPECT_NEAR(y, lat, 1E-6);
  // The west line moved east is not quite a meridian: its ends moved along
  // great circles from two latitudes.
  Great_Circle_Destination(lon, lat, X0, Y0, 90, 1980 * 0.3048);
  EXPECT_NEAR(x, lon, 5E-6);

  // Back from the point: the nearest corner is the north-west one, and the
  // footages are measured on the smaller sphere of the distance function.
  engine._X = x;
  engine._Y = y;
  ASSERT_TRUE(engine.LonLat_To_PLS());
  EXPECT_EQ(engine._Section, 11);
  EXPECT_EQ(engine._Meridian, 6);
  EXPECT_DOUBLE_EQ(engine._Range, -2);
  EXPECT_DOUBLE_EQ(engine._Township, 1);
  // Northing direction 2 goes with FNL and easting direction 1 with FWL; the next test gets 3 for
  // a point near the east line.
  EXPECT_EQ(engine.Northing_Direction, 2);
  EXPECT_EQ(engine.Easting_Direction, 1);
  // 660 * 6371009 / 6378206 is 659.26 and 1980 becomes 1977.77, which the description rounds to
  // 659 and 1978.
  EXPECT_NEAR(engine.Northing, 660 * 6371009.0 / 6378206.0, 0.5);
  EXPECT_NEAR(engine.Easting, 1980 * 6371009.0 / 6378206.0, 0.5);
  EXPECT_EQ(engine._Description, "1978FWL, 659FNL");
}

TEST_F(LandGrid, points_find_their_section_footages_and_quarter) {
  // North-east part of section 12.
  engine._X = X0 + 1.9 * S;
  engine._Y = Y0 + 0.8 * S;
  ASSERT_TRUE(engine.LonLat_To_PLS());
  EXPECT_EQ(engine._Section, 12);
  EXPECT_EQ(engine.Easting_Direction, 3);
  EXPECT_EQ(engine.Northing_Direction, 2);
  // Eight slashes join nine quarter names, the smallest first, so the last two letters name the
  // largest one. A point 0.9 across and 0.8 up the section is in NE.
  EXPECT_EQ(std::count(engine.Quarter.begin(), engine.Quarter.end(), '/'), 8);
  EXPECT_EQ(engine.Quarter.substr(engine.Quarter.size() - 2), "NE");
  std::string description;
  // The flags switch between township first with the letters T and R, and range first without
  // them.
  EXPECT_EQ(engine.Township_Name(false, true, false, description), "T1N,R2W");
  EXPECT_EQ(engine.Township_Name(true, false, true, description), "2W,1N");
  EXPECT_EQ(description, "Range: 2W\r\n<br/>Township: 1N");

  // The centre of a square section: the south-west corner wins the tie.
  engine._X = X0 + 1.5 * S;
  engine._Y = Y0 + 0.5 * S;
  ASSERT_TRUE(engine.LonLat_To_PLS());
  EXPECT_EQ(engine._Section, 12);
  EXPECT_EQ(engine._Description.substr(engine._Description.size() - 3), "FSL");
  EXPECT_NE(engine._Description.find("FWL, "), std::string::npos);

  // On the line between ranges 2W and 1W the range written first wins.
  engine._X = X0 + 2 * S;
  // x = X0 + 2S is both the east edge of section 1 and the west edge of section 6, so both touch
  // the point.
  engine._Y = Y0 + 1.5 * S;
  ASSERT_TRUE(engine.LonLat_To_PLS());
  EXPECT_EQ(engine._Section, 1);
  EXPECT_DOUBLE_EQ(engine._Range, -2);
  engine._X = X0 + 2.5 * S;
  ASSERT_TRUE(engine.LonLat_To_PLS());
  EXPECT_EQ(engine._Section, 6);
  EXPECT_DOUBLE_EQ(engine._Range, -1);

  engine._X = -110 + S / 2;
  engine._Y = 36 + S / 2;
  ASSERT_TRUE(engine.LonLat_To_PLS());
  EXPECT_EQ(engine._Meridian, 22);
  // The grid file holds 52 for this township, that is 5 and two quarters.
  EXPECT_EQ(engine.TownshipStr(0, false), "5½N");
  EXPECT_EQ(engine.RangeStr(0, true), "10W");

  // No range of the fixture reaches longitude -50.
  engine._X = -50;
  EXPECT_FALSE(engine.LonLat_To_PLS());

  // The cancel flag is global. It is put back at the end of the test, since it would otherwise
  // stay set for later lookups.
  Zardoz_Cancelled = true;
  engine._X = X0 + 0.5 * S;
  EXPECT_FALSE(engine.LonLat_To_PLS());
  EXPECT_EQ(face.lines.back(), "Operation aborted");
  Zardoz_Cancelled = false;
}

TEST_F(LandGrid, quarter_of_a_point_outside_its_corners_is_an_error) {
  EXPECT_EQ(Quarter_Of_Point({5, 5}, {0, 0}, {0, 1}, {1, 1}, {1, 0}), "Error");
  // Within the north-west quarter the point (0.3, 0.6) lies 0.6 across and 0.2 up, which makes the
  // next smaller part SE.
  const std::string q = Quarter_Of_Point({0.3, 0.6}, {0, 0}, {0, 1}, {1, 1}, {1, 0});
  EXPECT_EQ(q.substr(q.size() - 5), "SE/NW");  // the north-west quarter, then its south-east
}

TEST(land_grid_labels, townships_and_ranges) {
  // The digit after the point counts quarters: 12.2 is 12 and 2/4, -0.3 is 3/4 west, -3.1 is 3 and
  // 1/4 west. The sign picks the letter, and a township of 0 comes out as S.
  EXPECT_EQ(TVornObj::TownshipString(12.2, false), "12½N");
  EXPECT_EQ(TVornObj::TownshipString(12.2, true), "12.5N");
  EXPECT_EQ(TVornObj::RangeString(-0.3, true), "0.75W");
  EXPECT_EQ(TVornObj::RangeString(-3.1, false), "3¼W");
  EXPECT_EQ(TVornObj::TownshipString(0, false), "0S");
  EXPECT_EQ(TVornObj::RangeString(-3, false), "3W");
  EXPECT_EQ(TVornObj::RangeString(7, false), "7E");
  EXPECT_EQ(Grid_Number_Text(true, NAN), "");
}

TEST_F(LandGrid, statistics_summarise_each_meridian) {
  engine.Plattora_Stats();
  const auto& lines = face.lines;
  ASSERT_GE(lines.size(), 6u);
  EXPECT_EQ(lines[0], "Plattora Statistics (" + landgrid.string() + ")");
  EXPECT_EQ(lines[1], std::string(76, '_'));
  EXPECT_EQ(lines[3], "Meridian = 6th Principal (6)");
  // The seven sections include the outline: five entries in range 2W and two in 1W. The two
  // townships are T1N counted once for each range.
  EXPECT_EQ(lines[4], " 2 Townships - Ranges from 2W to 1W and Townships from 1N to 1N with 7 sections \r\n");
  EXPECT_EQ(lines[5], "Meridian = Navajo (22)");
  EXPECT_EQ(lines[6], " 1 Townships - Ranges from 10W to 10W and Townships from 5.5N to 5.5N with 1 sections \r\n");
}

TEST_F(LandGrid, converter_reaches_the_land_grid) {
  TUniversal_Coordinate_Type input, output;
  input.Unitz.XY_Units = XY_PLS;
  input.pls_meridian = 6;
  input.pls_range = -2;
  input.pls_township = 1;
  input.pls_section = 11;
  input.pls_description = "NE/SW";
  input.pls_fwl = true;  // ignored without offsets
  output.Unitz.XY_Units = XY_DD;
  ASSERT_TRUE(Convert_Universal_Coordinate(input, output));
  // NE/SW has its centre 3/8 of a section from the south-west corner in both directions. The
  // converter returns degrees as text, so they are parsed before the comparison.
  EXPECT_NEAR(Text_To_Real_Def(output.dd_lon, 0), X0 + 3 * S / 8, 1E-6);
  EXPECT_NEAR(Text_To_Real_Def(output.dd_lat, 0), Y0 + 3 * S / 8, 1E-6);

  input.pls_offset_based = true;
  input.pls_x_offset = 660;
  input.pls_y_offset = 1980;
  input.pls_fwl = true;
  input.pls_fsl = false;
  EXPECT_EQ(Universal_PLS_Description(input), "660.0FWL,1980.0FNL");
  input.pls_fsl = true;
  // The FSL form ends in a comma, and the conversion of the same input still succeeds.
  EXPECT_EQ(Universal_PLS_Description(input), "660.0FWL,1980.0FSL,");
  ASSERT_TRUE(Convert_Universal_Coordinate(input, output));

  TUniversal_Coordinate_Type back;
  back.Unitz.XY_Units = XY_PLS;
  output.Unitz.XY_Units = XY_DD;
  // The result of the first direction now serves as input for the other, so its texts are replaced
  // by a point in section 12.
  output.dd_lon = Real_To_Text(9, X0 + 1.9 * S);
  output.dd_lat = Real_To_Text(9, Y0 + 0.8 * S);
  ASSERT_TRUE(Convert_Universal_Coordinate(output, back));
  EXPECT_EQ(back.pls_section, 12);
  EXPECT_EQ(back.pls_range, -2);
  EXPECT_EQ(back.pls_township, 1);
  EXPECT_EQ(back.pls_meridian, 6);
  EXPECT_EQ(back.pls_quarter.substr(back.pls_quarter.size() - 2), "NE");

  input.pls_offset_based = false;
  input.pls_section = 13;  // not in the grid
  // The text is preset to show that a failed conversion leaves the output as it was.
  output.dd_lon = "unchanged";
  EXPECT_FALSE(Convert_Universal_Coordinate(input, output));
  EXPECT_EQ(output.dd_lon, "unchanged");

  TMegaCoord mega;
  // Section 13 is not in the grid, so the input goes back to 11 before its land fields are carried
  // over.
  input.pls_section = 11;
  EXPECT_TRUE(Fill_Mega_Coordinate(input, 502, 22, X0, Y0, 13, true, mega));
  EXPECT_EQ(mega.PLS_Section, 11);
  EXPECT_EQ(mega.PLS_Meridian, 6);
}

TEST_F(LandGrid, parcels_of_a_section) {
  TCoordinateConverter& c = Coordinate_Converter;
  // The converter is a shared object, so its zone and datum are set here and do not depend on what
  // an earlier test left.
  c.OutDat.UTM_Zone = 0;
  Datum_Record_By_Index(22, c.OutDat.Datum);
  double whole = 0, part = 0;
  xy_type middle{}, corner_mean{}, corners[4];
  ASSERT_TRUE(c.Spot_Lease(6, -2, 1, 11, "all", XY_DD, Area_Square_Meters, whole, middle, corners));
  // South-west, north-west, north-east and south-east corners of the section.
  const double corner_x[4] = {X0, X0, X0 + S, X0 + S}, corner_y[4] = {Y0, Y0 + S, Y0 + S, Y0};
  for (int k = 0; k < 4; ++k) {
    EXPECT_NEAR(corners[k].x, corner_x[k], 1E-6) << k;
    EXPECT_NEAR(corners[k].y, corner_y[k], 1E-6) << k;
  }
  EXPECT_NEAR(middle.x, X0 + S / 2, 1E-6);
  EXPECT_NEAR(middle.y, Y0 + S / 2, 1E-6);
  // S * 111033 m is about 1735 m north to south and S * 85390 m about 1334 m east to west,
  // together some 2.31 million square metres.
  EXPECT_NEAR(whole, S * 111033 * S * 85390, 0.01 * whole);  // about 1.7 km by 1.3 km

  // Lot 3 of section 6 is treated as NE/NW, a quarter of a quarter: 1/16 of the area, x from 1/4
  // to 1/2 and y from 3/4 to 1. A lot that cannot be resolved falls back to the whole section,
  // fraction 1. S2 NE and NE/S2 both cover 1/8 but in different places, with y centres of 5/8 and
  // 3/8.
  struct {
    int section;
    const char* description;
    double fraction, x, y;  // midpoint in section widths
  } const cases[] = {
      {6, "l3", 1 / 16.0, 3 / 8.0, 7 / 8.0},  // NE/NW
      {12, "L5", 1, 0.5, 0.5},                // a section without lots
      {6, "LX", 1, 0.5, 0.5},                 // an unreadable lot
      {6, "L8", 1, 0.5, 0.5},                 // beyond the section's lots
      {11, "S2 NE", 1 / 8.0, 3 / 4.0, 5 / 8.0},
      {11, "NE/S2", 1 / 8.0, 3 / 4.0, 3 / 8.0},
  };
  for (const auto& k : cases) {
    const double range = k.section == 6 ? -1 : -2;
    ASSERT_TRUE(c.Spot_Lease(6, range, 1, k.section, k.description, XY_DD, Area_Square_Meters, part, corner_mean,
                             corners))
        << k.description;
    // whole is the area of section 11. Section 6 lies one row further north and is about 0.02
    // percent narrower, well inside the tolerance.
    EXPECT_NEAR(part / whole, k.fraction, 0.002) << k.description;
    const double x0 = k.section == 6 ? X0 + 2 * S : (k.section == 12 ? X0 + S : X0);
    const double y0 = k.section == 6 ? Y0 + S : Y0;
    EXPECT_NEAR((corner_mean.x - x0) / S, k.x, 1E-4) << k.description;
    EXPECT_NEAR((corner_mean.y - y0) / S, k.y, 1E-4) << k.description;
  }
  EXPECT_FALSE(c.Spot_Lease(6, -2, 1, 13, "all", XY_DD, Area_Acres, part, middle, corners));

  // The acreage of the loaded section uses 0.000247 acres per square metre.
  ASSERT_TRUE(c.PLS->Load_Section(6, -2, 1, 11));
  // Section_Acreage works on the section loaded last, so Load_Section has to come first. The
  // result is about 572 acres.
  EXPECT_NEAR(c.Section_Acreage(), whole * 0.000247, 0.01);
  // Areas come out in the asked unit; XY units other than degrees convert the corners.
  ASSERT_TRUE(c.Spot_Lease(6, -2, 1, 11, "ALL", XY_UTM_Meters, Area_Hectares, part, middle, corners));
  EXPECT_NEAR(part, whole / 10000, 1E-9);
  // UTM gives a zone's central meridian an easting of 500000 m, and longitude -103.99 lies east of
  // the one at -105.
  EXPECT_GT(middle.x, 500000);
}

TEST_F(LandGrid, missing_files_end_land_grid_work_until_they_appear) {
  std::filesystem::remove_all(landgrid);
  int downloads = 0;
  // The callback captures nothing, so it reaches the local count through a static pointer, which a
  // lambda may use without a capture.
  static int* counter = nullptr;
  counter = &downloads;
  Set_Landgrid_Download([] { ++*counter; });
  TUniversal_Coordinate_Type input, output;
  input.Unitz.XY_Units = XY_PLS;
  output.Unitz.XY_Units = XY_DD;
  // The converter asks for a download once and still throws, because this callback brings no
  // files.
  EXPECT_THROW(Convert_Universal_Coordinate(input, output), EPLSSNotFound);
  EXPECT_EQ(downloads, 1);
  // No engine is kept after the failure, which lets the next call try the folder again.
  EXPECT_FALSE(Coordinate_Converter.PLS);
  // Once the files are there, the next call opens them.
  ov_test::write_land_grid(landgrid, fixture_ranges());
  input.pls_meridian = 6;
  input.pls_range = -2;
  input.pls_township = 1;
  input.pls_section = 12;
  input.pls_description = "NE";
  EXPECT_TRUE(Convert_Universal_Coordinate(input, output));
  // The static pointer refers to a local of this test, so the callback is removed before that
  // local goes away.
  Set_Landgrid_Download(nullptr);
}
