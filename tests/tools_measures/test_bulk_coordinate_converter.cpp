// The bulk coordinate converter against the single-point converter: one
// point through every output kind from decimal degrees, and back from every
// input kind, on a land-grid fixture for the land-survey kind.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "coords/land_grid_fixture.h"
#include "coords/universal_coordinate.h"
#include "coords/vorn_grid.h"
#include "core/text_conversions.h"
#include "measure_sheets.h"
#include "tools/measures/bulk_coordinate_converter.h"

namespace {

using ov_test::Fill_Sheet;

// The place of the test: inside section 1 of R1W T1N of meridian 6, whose
// square corner lies at 105 W, 40 N.
constexpr double Lon = -104.9962, Lat = 40.0071;

class BulkConverterTest : public ov_test::LandGridTest {
 protected:
  TSuperGrid sheet{Generic_Personality};

  void SetUp() override {
    LandGridTest::SetUp();
    ov_test::write_land_grid(landgrid, {{6, 10, -10, {ov_test::square_section(1, -105.0, 40.0, 0.01)}}});
  }

  // Both sides use the same parameters: Colorado Central State Plane, UTM
  // zone 13 on the catalogue's datum 22 and a local origin near the point.
  static TBulkConverterSide side(std::int32_t kind, std::int32_t first_column) {
    TBulkConverterSide s;
    s.Type = kind;
    s.LCS_Origin_Lon = -105.01;
    s.LCS_Origin_Lat = 39.99;
    s.SPC_Zone = 502;
    s.UTM_Datum = 22;
    s.UTM_Zone = 13;
    for (std::size_t k = 0; k < 6; ++k) s.Columns[k] = first_column + static_cast<std::int32_t>(k);
    return s;
  }
  static TUnitz system(TOV_Units units) {
    TUnitz u;
    u.XY_Units = units;
    u.LCS_Lon = -105.01;
    u.LCS_Lat = 39.99;
    u.SPC_Zone = 502;
    Datum_Record_By_Index(22, u.Datum);
    u.UTM_Zone = 13;
    return u;
  }
  // The single-point converter's answer for the test point in a kind.
  static TUniversal_Coordinate_Type single_point(TOV_Units units) {
    TUniversal_Coordinate_Type input, output;
    input.Unitz = system(XY_DD);
    input.dd_lon = Real_To_Text(10, Lon);
    input.dd_lat = Real_To_Text(10, Lat);
    output.Unitz = system(units);
    EXPECT_TRUE(Convert_Universal_Coordinate(input, output)) << Units_To_Name(units);
    return output;
  }
  // The converter's own one-column texts of the test point.
  static std::vector<std::string> converter_texts(TOV_Units unit) {
    TCoordinateConverter& c = Coordinate_Converter;
    c.InDat = system(XY_DD);
    c.OutDat = system(unit);
    c.X = Lon;
    c.Y = Lat;
    EXPECT_TRUE(c.Process());
    return unit == XY_DDM_String ? std::vector<std::string>{c.X_DDM_String, c.Y_DDM_String}
                                 : std::vector<std::string>{c.X_DMS_String, c.Y_DMS_String};
  }
  std::vector<std::string> row_cells(std::int32_t first_column, int count) const {
    std::vector<std::string> cells;
    for (int k = 0; k < count; ++k) cells.push_back(sheet.Cells(first_column + k, sheet.Grid_Row_Of(1)));
    return cells;
  }
  bool convert(std::int32_t in_kind, std::int32_t out_kind, const std::vector<std::string>& input) {
    Fill_Sheet(sheet, {}, {input});
    TBulkConverterOptions o{side(in_kind, 2), side(out_kind, 10)};
    TGU_CoordCon tool(sheet, o);
    const bool done = tool.Process();
    EXPECT_EQ(tool.Failed_Rows, 0) << in_kind << " to " << out_kind;
    return done;
  }
};

// Decimal degrees into every kind: the cells are the single-point
// converter's values written with the bulk converter's decimals, and the
// two text notations are the converter's texts.
TEST_F(BulkConverterTest, every_output_kind_agrees_with_the_single_point_converter) {
  const std::vector<std::string> point = {Real_To_Text(10, Lon), Real_To_Text(10, Lat)};
  for (std::int32_t kind = 0; kind < Bulk_Coordinate_Kinds; ++kind) {
    const TOV_Units unit = Bulk_Kind_Unit(kind);
    SCOPED_TRACE(Units_To_Name(unit));
    ASSERT_TRUE(convert(0, kind, point));
    const TUniversal_Coordinate_Type s = single_point(unit);
    // Cells hold plain numbers, without thousands separators.
    const auto text = [](int decimals, double v) { return Real_To_Text_Plain(decimals, v); };
    std::vector<std::string> expected;
    switch (unit) {
      case XY_DD: expected = {s.dd_lon, s.dd_lat}; break;
      case XY_DDM:
        expected = {std::to_string(s.ddm_lon_degrees), text(3, s.ddm_lon_minutes), std::to_string(s.ddm_lat_degrees),
                    text(3, s.ddm_lat_minutes)};
        break;
      case XY_DMS:
        expected = {std::to_string(s.dms_lon_degrees), std::to_string(s.dms_lon_minutes), text(2, s.dms_lon_seconds),
                    std::to_string(s.dms_lat_degrees), std::to_string(s.dms_lat_minutes), text(2, s.dms_lat_seconds)};
        break;
      case XY_LCS_Feet:
      case XY_LCS_Meters: expected = {text(1, s.LCS_X), text(1, s.LCS_Y)}; break;
      case XY_SPC_Feet:
      case XY_SPC_Meters: expected = {text(1, s.spc_x), text(1, s.spc_y)}; break;
      case XY_UTM_Feet:
      case XY_UTM_Meters: expected = {text(1, s.utm_x), text(1, s.utm_y)}; break;
      case XY_PLS:
        expected = {std::to_string(s.pls_meridian), TVornObj::RangeString(s.pls_range, true),
                    TVornObj::TownshipString(s.pls_township, true), std::to_string(s.pls_section), s.pls_description};
        break;
      default:
        // The one-column texts come from the converter itself.
        expected = converter_texts(unit);
        EXPECT_NE(expected[0].find("104"), std::string::npos) << expected[0];
    }
    EXPECT_EQ(row_cells(10, Bulk_Kind_Columns(kind)), expected);
    EXPECT_EQ(sheet.Unitz.XY_Units, unit);
  }
  // The UTM columns carry the UTM unit, the land-survey ones are texts.
  ASSERT_TRUE(convert(0, 11, point));
  EXPECT_EQ(sheet.ColUnit(10), XY_UTM_Meters);
  EXPECT_EQ(sheet.Cells(11, 0), "UTM Northing");
  ASSERT_TRUE(convert(0, 7, point));
  EXPECT_EQ(sheet.Cells(14, 0), "PLS Description");
}

// Every input kind, written as the single-point converter gives the test
// point in it, comes back to the point in decimal degrees (the land survey
// to its description's place, which the single-point converter also gives).
TEST_F(BulkConverterTest, every_input_kind_converts_back) {
  for (std::int32_t kind = 0; kind < Bulk_Coordinate_Kinds; ++kind) {
    const TOV_Units unit = Bulk_Kind_Unit(kind);
    SCOPED_TRACE(Units_To_Name(unit));
    const TUniversal_Coordinate_Type s = single_point(unit);
    const auto text = [](double v) { return Real_To_Text(10, v); };
    std::vector<std::string> input;
    double tolerance = 1E-6;
    switch (unit) {
      case XY_DD: input = {s.dd_lon, s.dd_lat}; break;
      case XY_DDM:
        input = {std::to_string(s.ddm_lon_degrees), text(s.ddm_lon_minutes), std::to_string(s.ddm_lat_degrees),
                 text(s.ddm_lat_minutes)};
        break;
      case XY_DMS:
        input = {std::to_string(s.dms_lon_degrees), std::to_string(s.dms_lon_minutes), text(s.dms_lon_seconds),
                 std::to_string(s.dms_lat_degrees), std::to_string(s.dms_lat_minutes), text(s.dms_lat_seconds)};
        break;
      case XY_LCS_Feet:
      case XY_LCS_Meters: input = {text(s.LCS_X), text(s.LCS_Y)}; break;
      case XY_SPC_Feet:
      case XY_SPC_Meters: input = {text(s.spc_x), text(s.spc_y)}; break;
      case XY_UTM_Feet:
      case XY_UTM_Meters: input = {text(s.utm_x), text(s.utm_y)}; break;
      case XY_PLS:
        input = {std::to_string(s.pls_meridian), std::to_string(s.pls_range), std::to_string(s.pls_township),
                 std::to_string(s.pls_section), "NE"};
        tolerance = 1E-9;
        break;
      default:
        input = converter_texts(unit);
        tolerance = 1E-5;
    }
    ASSERT_TRUE(convert(kind, 0, input));
    double lon = 0, lat = 0;
    ASSERT_TRUE(Text_To_Real_Mixed(sheet.Cells(10, sheet.Grid_Row_Of(1)), lon, TFormatSettings{}));
    ASSERT_TRUE(Text_To_Real_Mixed(sheet.Cells(11, sheet.Grid_Row_Of(1)), lat, TFormatSettings{}));
    if (unit == XY_PLS) {
      // The north-east quarter's place, as the single-point converter finds it.
      TUniversal_Coordinate_Type in, out;
      in.Unitz = system(XY_PLS);
      in.pls_meridian = s.pls_meridian;
      in.pls_range = s.pls_range;
      in.pls_township = s.pls_township;
      in.pls_section = s.pls_section;
      in.pls_description = "NE";
      out.Unitz = system(XY_DD);
      ASSERT_TRUE(Convert_Universal_Coordinate(in, out));
      EXPECT_EQ(sheet.Cells(10, sheet.Grid_Row_Of(1)), out.dd_lon);
      EXPECT_EQ(sheet.Cells(11, sheet.Grid_Row_Of(1)), out.dd_lat);
      EXPECT_NEAR(lon, -104.9925, 0.001);
      continue;
    }
    EXPECT_NEAR(lon, Lon, tolerance);
    EXPECT_NEAR(lat, Lat, tolerance);
  }
}

// Degrees, minutes and seconds in their own columns; a row that
// does not convert is left as it was and counted; switched-off and empty
// rows are not converted.
TEST_F(BulkConverterTest, rounding_failures_and_skipped_rows) {
  Fill_Sheet(sheet, {}, {{"-104.4934", "40.25"}, {"-104", "40"}, {"", ""}});
  sheet.Set_Row(sheet.Grid_Row_Of(2), false);
  TBulkConverterOptions o{side(0, 2), side(4, 10)};
  TGU_CoordCon dms(sheet, o);
  ASSERT_TRUE(dms.Process());
  // 104.4934 W is 104 degrees 29.604 minutes, 29 minutes 36.24 seconds.
  EXPECT_EQ(row_cells(10, 6), (std::vector<std::string>{"-104", "29", "36.24", "40", "15", "0.0"}));
  EXPECT_EQ(sheet.Cells(10, sheet.Grid_Row_Of(2)), "");
  EXPECT_EQ(sheet.Cells(10, sheet.Grid_Row_Of(3)), "");

  Fill_Sheet(sheet, {}, {{"-104.99", "40.005"}, {"-120", "45"}});
  TBulkConverterOptions to_land{side(0, 2), side(7, 10)};
  TGU_CoordCon land(sheet, to_land);
  ASSERT_TRUE(land.Process());
  EXPECT_EQ(land.Failed_Rows, 1);
  EXPECT_EQ(sheet.Cells(10, sheet.Grid_Row_Of(1)), "6");
  EXPECT_EQ(sheet.Cells(10, sheet.Grid_Row_Of(2)), "");
  bool warned = false;
  for (const TZardozBox& box : face.boxes) warned |= box.lines.front().rfind("1 row was not converted", 0) == 0;
  EXPECT_TRUE(warned);
}

}  // namespace
