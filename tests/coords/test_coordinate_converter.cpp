#include <gtest/gtest.h>

#include <cmath>
#include <utility>

#include "coords/coordinate_converter.h"
#include "coords/ui/convertomatic_settings.h"
#include "coords/universal_coordinate.h"
#include "coords_fixture.h"
#include "platform/errors/ov_error.h"
#include "core/program_variables.h"
#include "core/scoped_format_settings.h"
#include "core/variable_table.h"
#include "platform/mem_ini_file.h"
#include "support/test_environment.h"

namespace {

// A fresh state of the global converter for each test.
class ConverterTest : public ::testing::Test {
 protected:
  ov_test::ScopedDatumFile datums{ov_test::shipped_datum_file()};
  ov_test::ScopedFormatSettings format{ov_test::us_settings()};
  TCoordinateConverter& c = Coordinate_Converter;
  void SetUp() override {
    c.InDat = TUnitz{};
    c.OutDat = TUnitz{};
    Datum_Record_By_Index(22, c.InDat.Datum);
    Datum_Record_By_Index(22, c.OutDat.Datum);
  }
};

}  // namespace

TEST_F(ConverterTest, undefined_units_raise_even_without_a_conversion) {
  c.InDat.XY_Units = Units_Undefined;
  c.OutDat.XY_Units = XY_DD;
  try {
    c.Process();
    ADD_FAILURE();
  } catch (const EOvError& error) {
    EXPECT_STREQ(error.what(), "Units are undefined.");
  }
  c.InDat.XY_Units = XY_DD;
  c.OutDat.XY_Units = Units_Undefined;
  EXPECT_THROW(c.Process(), EOvError);
}

TEST_F(ConverterTest, same_system_unit_changes_are_plain_scales) {
  struct {
    TOV_Units in, out;
    double lon1, lon2;  // local origins
    int zone1, zone2;   // SPC or UTM zones
    double factor;      // NaN: projected through longitude/latitude
  } const cases[] = {
      {XY_UTM_Meters, XY_UTM_Feet, 0, 0, 13, 13, 3.2808399},
      {XY_UTM_Feet, XY_UTM_Meters, 0, 0, 13, 13, 0.3048},
      {XY_SPC_Meters, XY_SPC_Feet, 0, 0, 502, 502, 3.2808399},
      {XY_LCS_Feet, XY_LCS_Meters, -105, -105 + 1E-8, 0, 0, 0.3048},
      {XY_LCS_Feet, XY_LCS_Meters, -105, -105 + 1E-6, 0, 0, NAN},
      {XY_UTM_Meters, XY_UTM_Feet, 0, 0, 13, 12, NAN},
  };
  for (const auto& k : cases) {
    c.InDat.XY_Units = k.in;
    c.OutDat.XY_Units = k.out;
    c.InDat.LCS_Lon = k.lon1;
    c.OutDat.LCS_Lon = k.lon2;
    c.InDat.LCS_Lat = c.OutDat.LCS_Lat = 40;
    c.InDat.SPC_Zone = c.InDat.UTM_Zone = k.zone1;
    c.OutDat.SPC_Zone = c.OutDat.UTM_Zone = k.zone2;
    c.X = 500000;
    c.Y = 4400000;
    if (k.in == XY_LCS_Feet) {
      c.X = 1000;
      c.Y = 2000;
    }
    const double x0 = c.X, y0 = c.Y;
    EXPECT_TRUE(c.Process());
    if (std::isnan(k.factor)) {
      EXPECT_GT(std::fabs(c.X - x0 * (k.in == XY_LCS_Feet ? 0.3048 : 3.2808399)), 1E-3);
    } else {
      EXPECT_DOUBLE_EQ(c.X, x0 * k.factor);
      EXPECT_DOUBLE_EQ(c.Y, y0 * k.factor);
    }
  }
  // The same system needs nothing at all.
  c.InDat.XY_Units = c.OutDat.XY_Units = XY_DMS;
  c.X = 1;
  c.X_Degrees = 5;
  EXPECT_TRUE(c.Process());
  EXPECT_EQ(c.X_Degrees, 5);
}

TEST_F(ConverterTest, degree_minute_second_outputs_and_inputs) {
  c.InDat.XY_Units = XY_DD;
  c.OutDat.XY_Units = XY_DDM;
  c.X = -105.5;
  c.Y = 40.25;
  ASSERT_TRUE(c.Process());
  EXPECT_EQ(c.X_Degrees, -105);
  EXPECT_DOUBLE_EQ(c.X_Minutes, 30);
  EXPECT_EQ(c.Y_Degrees, 40);
  EXPECT_DOUBLE_EQ(c.Y_Minutes, 15);

  c.OutDat.XY_Units = XY_DDM_String;
  c.X = -105.5;
  ASSERT_TRUE(c.Process());
  EXPECT_EQ(c.X_DDM_String, "105°30.0’W");
  EXPECT_EQ(c.Y_DDM_String, "40°15.0’N");
  c.X = -0.5;
  c.Y = -12.125;
  ASSERT_TRUE(c.Process());
  EXPECT_EQ(c.X_DDM_String, "0°30.0’W");
  EXPECT_EQ(c.Y_DDM_String, "12°7.5’S");

  c.OutDat.XY_Units = XY_DMS;
  c.X = 45.5125;
  c.Y = -33.75;
  ASSERT_TRUE(c.Process());
  EXPECT_EQ(c.X_Degrees, 45);
  EXPECT_DOUBLE_EQ(c.X_Minutes, 30);
  EXPECT_NEAR(c.X_Seconds, 45, 1E-9);
  EXPECT_EQ(c.Y_Degrees, -33);
  EXPECT_DOUBLE_EQ(c.Y_Minutes, 45);
  EXPECT_NEAR(c.Y_Seconds, 0, 1E-9);

  c.OutDat.XY_Units = XY_DMS_String;
  c.X = -105.5125;
  c.Y = 40.0;
  ASSERT_TRUE(c.Process());
  EXPECT_EQ(c.X_DMS_String, "105°30’45.0”W");
  EXPECT_EQ(c.Y_DMS_String, "40°0’0.0”N");

  // Each notation read back gives the decimal degrees again, the sign of a
  // value between -1 and 0 included.
  const double points[][2] = {{-105.5125, 40.1}, {-0.5, -0.25}, {-0.004, 0.003}, {151.2093, -33.8688}};
  for (TOV_Units kind : {XY_DDM, XY_DMS, XY_DDM_String, XY_DMS_String}) {
    for (const auto& p : points) {
      c.InDat.XY_Units = XY_DD;
      c.OutDat.XY_Units = kind;
      c.X = p[0];
      c.Y = p[1];
      ASSERT_TRUE(c.Process());
      c.InDat.XY_Units = kind;
      c.OutDat.XY_Units = XY_DD;
      c.X = c.Y = 999;
      ASSERT_TRUE(c.Process());
      const double tolerance = (kind == XY_DDM_String) ? 1E-5 : (kind == XY_DMS_String ? 3E-6 : 1E-12);
      EXPECT_NEAR(c.X, p[0], tolerance) << Units_To_Name(kind) << " " << p[0];
      EXPECT_NEAR(c.Y, p[1], tolerance) << Units_To_Name(kind) << " " << p[1];
    }
  }
}

// Whole minutes whose fraction of a degree is not exact as a double (39.3 is
// 39.2999... ) must not lose a minute, and a text part that rounds up to 60
// is carried into the next larger one.
TEST_F(ConverterTest, degree_minute_second_parts_stay_whole_and_consistent) {
  c.InDat.XY_Units = XY_DD;
  c.OutDat.XY_Units = XY_DMS;
  struct {
    double value;
    int degrees, minutes;
  } const cases[] = {{39.3, 39, 18}, {1.2, 1, 12}, {-104.05, -104, 3}, {45.15, 45, 9}, {-105.45, -105, 27}};
  for (const auto& k : cases) {
    c.X = k.value;
    c.Y = 0;
    ASSERT_TRUE(c.Process());
    EXPECT_EQ(c.X_Degrees, k.degrees) << k.value;
    EXPECT_DOUBLE_EQ(c.X_Minutes, k.minutes) << k.value;
    EXPECT_NEAR(c.X_Seconds, 0, 1E-6) << k.value;
  }
  // Every hundredth of a second of a few degrees: the parts add up to the value.
  for (int degrees : {1, 33, 105, 179}) {
    for (int hundredths = 0; hundredths < 360000; hundredths += 7) {
      const double value = degrees + hundredths / 360000.0;
      c.X = value;
      c.Y = 0;
      ASSERT_TRUE(c.Process());
      const double x = c.X_Degrees + c.X_Minutes / 60 + c.X_Seconds / 3600;
      ASSERT_NEAR(x, value, 1E-9) << value;
      ASSERT_GE(c.X_Seconds, 0);
      ASSERT_LT(c.X_Seconds, 60);
      ASSERT_LT(c.X_Minutes, 60);
    }
  }

  c.OutDat.XY_Units = XY_DMS_String;
  c.X = 45.99999999;
  c.Y = -10.2;
  ASSERT_TRUE(c.Process());
  EXPECT_EQ(c.X_DMS_String, "46°0’0.0”E");
  EXPECT_EQ(c.Y_DMS_String, "10°12’0.0”S");
  c.OutDat.XY_Units = XY_DDM_String;
  c.X = -45.9999999999;
  c.Y = 10.99999999;
  ASSERT_TRUE(c.Process());
  EXPECT_EQ(c.X_DDM_String, "46°0.0’W");
  EXPECT_EQ(c.Y_DDM_String, "11°0.0’N");
}

// Local offsets are a range and bearing laid out on one sphere, radius
// 6378206 m, in both directions: a local point taken to longitude/latitude
// and back is the point that was entered, at any distance and bearing.
TEST_F(ConverterTest, local_coordinates_come_back_from_longitude_and_latitude) {
  c.InDat.LCS_Lon = c.OutDat.LCS_Lon = -105;
  c.InDat.LCS_Lat = c.OutDat.LCS_Lat = 40;
  struct {
    double x, y;
  } const points[] = {{1000, 0}, {0, -2500}, {-35000.25, 12000.5}, {150000, 150000}, {0, 0}};
  for (const auto& p : points) {
    c.InDat.XY_Units = XY_LCS_Meters;
    c.OutDat.XY_Units = XY_DD;
    c.X = p.x;
    c.Y = p.y;
    ASSERT_TRUE(c.Process());
    c.InDat.XY_Units = XY_DD;
    c.OutDat.XY_Units = XY_LCS_Meters;
    ASSERT_TRUE(c.Process());
    EXPECT_NEAR(c.X, p.x, 0.001) << p.x << " " << p.y;
    EXPECT_NEAR(c.Y, p.y, 0.001) << p.x << " " << p.y;
  }
  // One hundredth of a degree due north of the origin, in feet.
  c.OutDat.XY_Units = XY_LCS_Feet;
  c.X = -105;
  c.Y = 40.01;
  ASSERT_TRUE(c.Process());
  EXPECT_NEAR(c.X, 0, 1E-6);
  EXPECT_NEAR(c.Y, 0.01 * M_PI / 180 * 6378206 * 3.2808399, 1E-6);
}

TEST_F(ConverterTest, projected_kinds_go_through_longitude_and_latitude) {
  // State Plane feet of Colorado Central to UTM metres of zone 13 and back.
  c.InDat.XY_Units = XY_DD;
  c.OutDat.XY_Units = XY_SPC_Feet;
  c.OutDat.SPC_Zone = 502;
  c.X = -105.2;
  c.Y = 39.1;
  ASSERT_TRUE(c.Process());
  const double spc_x = c.X, spc_y = c.Y;
  c.InDat = c.OutDat;
  c.OutDat = TUnitz{};
  c.OutDat.XY_Units = XY_UTM_Meters;
  Datum_Record_By_Index(22, c.OutDat.Datum);
  ASSERT_TRUE(c.Process());
  double e = 0, n = 0;
  ASSERT_TRUE(Lon_Lat_To_UTM_For_Datum(22, 13, -105.2, 39.1, e, n));
  EXPECT_NEAR(c.X, e, 1E-3);
  EXPECT_NEAR(c.Y, n, 1E-3);
  double lon = 0, lat = 0;
  ASSERT_TRUE(UTM_To_Lon_Lat_For_Datum(22, 13, e, n, lon, lat));
  EXPECT_NEAR(lon, -105.2, 1E-8);  // a millimetre
  EXPECT_NEAR(lat, 39.1, 1E-8);

  // Convert_XY keeps the zones and datums the caller set.
  c.InDat.SPC_Zone = 502;
  c.OutDat.SPC_Zone = 502;
  double x = 0, y = 0;
  // Feet go out with 3.2808399 and come in with 0.3048, a pair that is not
  // exactly reciprocal: 1.5 mm on a million feet.
  ASSERT_TRUE(Convert_XY(XY_SPC_Feet, XY_DD, spc_x, spc_y, x, y));
  EXPECT_NEAR(x, -105.2, 2E-8);
  EXPECT_NEAR(y, 39.1, 2E-8);

  // Output zone 0: the zone of each point's own longitude.
  c.OutDat.UTM_Zone = 0;
  double e1 = 0, e2 = 0;
  ASSERT_TRUE(Convert_XY(XY_DD, XY_UTM_Meters, -102.0001, 40, e1, y));
  ASSERT_TRUE(Convert_XY(XY_DD, XY_UTM_Meters, -101.9999, 40, e2, y));
  EXPECT_GT(e1, 700000);  // east edge of zone 13
  EXPECT_LT(e2, 300000);  // west edge of zone 14

  c.OutDat.XY_Units = XY_SPC_Meters;
  c.OutDat.SPC_Zone = 9999;
  EXPECT_THROW(Convert_XY(XY_DD, XY_SPC_Meters, -105, 40, x, y), EOvError);
}

// State Plane feet are international feet (0.3048 m), one for each kind of
// projection: transverse Mercator, Lambert (Michigan North with its
// 8000 km false easting, the largest numbers of the table) and the oblique
// Mercator of Alaska zone 1. A US survey foot would be off by 2 ppm, 52 ft
// in Michigan. References: PROJ with +units=ft, the zones' NAD83
// definitions. Feet go out with 3.2808399 per metre, a hair above
// 1 / 0.3048; feet come in with 0.3048 exactly, so the reference feet give
// the point back to a millimetre.
TEST_F(ConverterTest, state_plane_feet_are_international_feet) {
  struct {
    int zone;
    double lon, lat, east_ft, north_ft;
  } const cases[] = {
      {101, -85.5, 32.0, 759503.0595, 545776.2476},
      {502, -105.0, 39.5, 3141097.7870, 1607395.2809},
      {2111, -87.5, 46.5, 26120808.4590, 626375.3976},
      {5001, -134.5, 57.5, 2522047.5109, 2070471.3403},
  };
  const double pair = 3.2808399 * 0.3048;
  for (const auto& k : cases) {
    c.InDat = TUnitz{};
    c.OutDat = TUnitz{};
    c.InDat.XY_Units = XY_DD;
    c.OutDat.XY_Units = XY_SPC_Feet;
    c.OutDat.SPC_Zone = k.zone;
    c.X = k.lon;
    c.Y = k.lat;
    ASSERT_TRUE(c.Process());
    EXPECT_NEAR(c.X, k.east_ft * pair, 0.003) << k.zone;
    EXPECT_NEAR(c.Y, k.north_ft * pair, 0.003) << k.zone;

    std::swap(c.InDat, c.OutDat);
    c.X = k.east_ft;
    c.Y = k.north_ft;
    ASSERT_TRUE(c.Process());
    EXPECT_NEAR(c.X, k.lon, 1E-8) << k.zone;  // a millimetre
    EXPECT_NEAR(c.Y, k.lat, 1E-8) << k.zone;
  }
}

TEST_F(ConverterTest, universal_records_convert_into_their_own_fields) {
  TUniversal_Coordinate_Type input, output;
  input.Unitz.XY_Units = XY_DD;
  // Texts with a hemisphere letter are degree-minute-second notation.
  input.dd_lon = "105°30'w";
  input.dd_lat = "40°N";
  output.Unitz.XY_Units = XY_DD;
  output.utm_x = 77;
  ASSERT_TRUE(Convert_Universal_Coordinate(input, output));
  EXPECT_EQ(output.dd_lon, "-105.5");
  EXPECT_EQ(output.dd_lat, "40.0");
  EXPECT_EQ(output.utm_x, 77);  // fields of other kinds stay
  // The same notation without marks.
  input.dd_lon = "105 30 W";
  input.dd_lat = "40 N";
  ASSERT_TRUE(Convert_Universal_Coordinate(input, output));
  EXPECT_EQ(output.dd_lon, "-105.5");
  EXPECT_EQ(output.dd_lat, "40.0");

  // A text that is no angle (also one that merely holds a hemisphere
  // letter) fails instead of converting as 0 degrees or a huge number.
  for (const char* bad : {"not a number", "WEST", "E", "abc", ""}) {
    input.dd_lon = bad;
    output.dd_lon = "kept";
    EXPECT_FALSE(Convert_Universal_Coordinate(input, output)) << bad;
    EXPECT_EQ(output.dd_lon, "kept") << bad;
  }

  input.dd_lon = "-105.5";
  input.dd_lat = "40";
  output.Unitz.XY_Units = XY_DMS;
  ASSERT_TRUE(Convert_Universal_Coordinate(input, output));
  EXPECT_EQ(output.dms_lon_degrees, -105);
  EXPECT_EQ(output.dms_lon_minutes, 30);

  input.dd_lon = "45.5125";
  output.Unitz.XY_Units = XY_DMS;
  ASSERT_TRUE(Convert_Universal_Coordinate(input, output));
  EXPECT_EQ(output.dms_lon_minutes, 30);
  EXPECT_NEAR(output.dms_lon_seconds, 45, 1E-6);

  output.Unitz.XY_Units = XY_UTM_Meters;
  output.Unitz.UTM_Zone = 13;
  Datum_Record_By_Index(22, output.Unitz.Datum);
  input.dd_lon = "-105";
  ASSERT_TRUE(Convert_Universal_Coordinate(input, output));
  EXPECT_NEAR(output.utm_x, 500000, 1E-6);
  EXPECT_NEAR(output.utm_y, 4427757.22, 0.01);

  TMegaCoord mega;
  mega.PLS_Description = "untouched";
  EXPECT_TRUE(Fill_Mega_Coordinate(input, 502, 22, -105, 39.5, 13, false, mega));
  EXPECT_EQ(mega.DD_X, "-105.0");
  EXPECT_EQ(mega.DDM_Lon_Degrees, -105);
  EXPECT_NEAR(mega.UTM_Meters_X, 500000, 1E-6);
  EXPECT_NEAR(mega.UTM_Feet_Y, mega.UTM_Meters_Y * 3.2808399, 1E-6);
  EXPECT_NEAR(mega.SPC_Feet_X, mega.SPC_Meters_X * 3.2808399, 1E-6);
  EXPECT_NEAR(mega.LCS_Feet_Y, mega.LCS_Meters_Y * 3.2808399, 1E-6);
  EXPECT_NEAR(mega.LCS_Meters_Y, 0.5 * M_PI / 180 * 6378206, 1);
  EXPECT_EQ(mega.PLS_Description, "untouched");
  EXPECT_TRUE(mega.Failures.empty());

  // A State Plane zone that does not exist costs the State Plane kinds only.
  TMegaCoord partial;
  EXPECT_FALSE(Fill_Mega_Coordinate(input, 0, 22, -105, 39.5, 13, false, partial));
  ASSERT_EQ(partial.Failures.size(), 2u);
  EXPECT_TRUE(partial.Failed(XY_SPC_Feet));
  EXPECT_TRUE(partial.Failed(XY_SPC_Meters));
  EXPECT_FALSE(partial.Failed(XY_UTM_Meters));
  EXPECT_EQ(partial.Failures.front().second, "SPC Zone constants not available.");
  EXPECT_EQ(partial.SPC_Meters_X, 0);
  EXPECT_NEAR(partial.UTM_Meters_X, 500000, 1E-6);
  EXPECT_NEAR(partial.LCS_Meters_Y, mega.LCS_Meters_Y, 1E-9);
}

namespace {
class TNoVariables : public IVariableTable {
 public:
  void Scan(const std::function<void(TVariableItem&)>&) override {}
  std::unique_ptr<TVariableItem> Find(const std::string&, const std::string&) override { return nullptr; }
};
}  // namespace

TEST_F(ConverterTest, convertomatic_settings_round_trip) {
  ov_test::TempFolder folder;
  TNoVariables variables;
  Set_Variable_Table(&variables);
  Project_INI = std::make_unique<platform::TMemIniFile>(folder / "project.ini");

  TUniversal_Coordinate_Type loaded;
  Load_Convertomatic_Settings(loaded);
  EXPECT_EQ(loaded.Unitz.XY_Units, XY_DDM_String);  // nothing stored: the first empty display name

  TUniversal_Coordinate_Type saved;
  saved.Unitz.XY_Units = XY_UTM_Feet;
  Datum_Record_By_Index(4, saved.Unitz.Datum);
  saved.Unitz.UTM_Zone = -34;
  saved.Unitz.SPC_Zone = 4203;
  saved.Unitz.LCS_Lon = -105.25;
  saved.utm_x = 123456.789;
  saved.dd_lon = "105°30'W";
  saved.dms_lat_seconds = 12.5;
  saved.pls_township = -12;
  saved.pls_fsl = true;
  saved.pls_description = "NE/SW";
  Save_Convertomatic_Settings(saved);
  EXPECT_EQ(Project_INI->ReadString("CONVERTOMATIC", "CONVERSION_TYPE", ""), "UTM Feet");
  EXPECT_EQ(Project_INI->ReadString("CONVERTOMATIC", "UTM_DATUM", ""), "4");
  Load_Convertomatic_Settings(loaded);
  EXPECT_EQ(loaded.Unitz.XY_Units, XY_UTM_Feet);
  EXPECT_EQ(loaded.Unitz.Datum.Name, "Clarke 1866 (NAD-27)");
  EXPECT_EQ(loaded.Unitz.UTM_Zone, -34);
  EXPECT_EQ(loaded.Unitz.SPC_Zone, 4203);
  EXPECT_DOUBLE_EQ(loaded.Unitz.LCS_Lon, -105.25);
  EXPECT_DOUBLE_EQ(loaded.utm_x, 123456.789);
  EXPECT_EQ(loaded.dd_lon, "105°30'W");
  EXPECT_DOUBLE_EQ(loaded.dms_lat_seconds, 12.5);
  EXPECT_EQ(loaded.pls_township, -12);
  EXPECT_TRUE(loaded.pls_fsl);
  EXPECT_EQ(loaded.pls_description, "NE/SW");

  saved.Unitz.XY_Units = XY_DDM_String;
  Save_Convertomatic_Settings(saved);
  Load_Convertomatic_Settings(loaded);
  EXPECT_EQ(loaded.Unitz.XY_Units, XY_DDM_String);

  Project_INI.reset();
  Set_Variable_Table(nullptr);
}
