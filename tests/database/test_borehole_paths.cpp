/*
 * Checks the paths and collar positions that dm derives from stored boreholes. Internal_Path
 * builds a reference worm straight from kSurvey, and Expect_Same_Records compares it with what
 * MakeAWorm reads back through the database; the test of output units scales that reference by
 * hand. The tests open a project first, because its units and settings decide how stored numbers
 * are read, then add a borehole and ask dm for a result. Project settings and the global
 * Zardoz_Cancelled are shared state, so the order of steps within a test matters.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "coords/coordinate_converter.h"
#include "core/ranges.h"
#include "core/zardoz.h"
#include "database/client_dataset.h"
#include "database/worm.h"
#include "xyz_fixture.h"

namespace {

using ov_test::XyzTest;

// The survey used throughout, in the internal convention (-90 straight down).
const std::vector<TSurveyRec> kSurvey = {{0, 30, -85}, {20, 60, -70}, {45, 80, -55}};

// The stations go in before BuildWorm, which turns them into records spaced by increment. No
// database and no inclination offset take part, so a difference from this path points at the
// reading side.
TWorm Internal_Path(double increment, double td) {
  TWorm worm(increment, td);
  for (const TSurveyRec& s : kSurvey) worm.Add_Survey_Point(s.Depth, s.Azimuth, s.Inclination);
  worm.BuildWorm();
  return worm;
}

// The counts are asserted first because the loop indexes both paths by the count of actual. A
// failed ASSERT leaves this helper but not the test that called it.
void Expect_Same_Records(const TWorm& actual, const TWorm& expected) {
  ASSERT_EQ(actual.WormCount(), expected.WormCount());
  for (int k = 0; k < actual.WormCount(); ++k) {
    const TWormRec a = actual.WormRec(k), e = expected.WormRec(k);
    EXPECT_NEAR(a.x, e.x, 1E-9) << k;
    EXPECT_NEAR(a.y, e.y, 1E-9) << k;
    EXPECT_NEAR(a.z, e.z, 1E-9) << k;
    EXPECT_NEAR(a.Azimuth, e.Azimuth, 1E-9) << k;
    EXPECT_NEAR(a.Inclination, e.Inclination, 1E-9) << k;
  }
}

using BoreholePathTest = XyzTest;

TEST_P(BoreholePathTest, every_inclination_convention_reads_back_the_same_path) {
  Open_Project();
  struct Case {
    int offset;
    const char* column;
  };
  // Each expression undoes its offset. For the station at -85, offset 90 stores 5, and 5 - 90 is
  // -85; offset 180 stores 85, and -1 * 85 is -85.
  const Case cases[] = {{0, "(s.[Inclination])"},
                        {90, "(s.[Inclination] - 90) as [Inclination]"},
                        {180, "(-1 * s.[Inclination]) as [Inclination]"}};
  const TWorm expected = Internal_Path(2, 50);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.offset);
    const int bhid = Add_Borehole("B" + std::to_string(c.offset), 50);
    for (const TSurveyRec& s : kSurvey)
      Add_Station(bhid, s.Depth, s.Azimuth, Tdm::NewInclination(s.Inclination, 0, c.offset));
    // The setting goes in before the path is requested, as it tells dm how to read the stored
    // values. Read with offset 0, a stored 5 would mean 5 and not -85.
    dm->SetInt("General", "OrientationOffset", c.offset);
    EXPECT_EQ(dm->GetOrientationQryString("s."), c.column);
    const std::unique_ptr<TWorm> worm = dm->MakeAWorm(bhid, 50, 0, 0, 2);
    EXPECT_EQ(worm->BhName(), "B" + std::to_string(c.offset));
    Expect_Same_Records(*worm, expected);
  }

  // Rotating the stored values keeps the path: offset 90 stores straight
  // down as 0, offset 180 as 90.
  const int bhid = Add_Borehole("Rotated", 50);
  // RotateInclinationTo converts from the offset in the settings to the one given, so the setting
  // has to match the stations before it runs.
  dm->SetInt("General", "OrientationOffset", 90);
  for (const TSurveyRec& s : kSurvey) Add_Station(bhid, s.Depth, s.Azimuth, Tdm::NewInclination(s.Inclination, 0, 90));
  Add_Station(bhid, 60, 80, 0);
  dm->RotateInclinationTo(180);
  EXPECT_EQ(dm->GetInt("General", "OrientationOffset", 0), 180);
  // The added station was stored as 0, straight down at offset 90: 0 - 90 gives -90, which offset
  // 180 negates to 90.
  EXPECT_EQ(Scalar("SELECT [Inclination] FROM [Orientation] WHERE [BhId] = :b AND [Depth] = 60",
                   {{"b", TDbValue::Integer(bhid)}})
                .AsFloat(),
            90);
  EXPECT_EQ(Tdm::NewInclination(0, 90, 180), 90);
  // Depth 40 stays above the added station at 60, which kSurvey lacks, so both paths rest on the
  // same directions.
  Expect_Same_Records(*dm->MakeAWorm(bhid, 40, 0, 0, 2), Internal_Path(2, 40));

  dm->SetInt("General", "OrientationOffset", 45);
  try {
    dm->GetOrientationQryString(std::string());
    FAIL() << "offset 45 was taken";
  } catch (const EOvError& error) {
    EXPECT_STREQ(error.what(), "Invalid Orientation Offset");
  }
  // The setting is still 45, so the conversion fails on the offset it starts from, although 0 is a
  // valid target.
  EXPECT_THROW(dm->RotateInclinationTo(0), EOvError);
  EXPECT_THROW(Tdm::NewInclination(10, 45, 0), EOvError);
}

// The third argument of MakeAWorm picks the source of the directions: 0 takes the survey, 1 goes
// straight down, 2 keeps the surveyed inclinations but takes the azimuth from the fourth argument.
// The last argument is the spacing.
TEST_P(BoreholePathTest, a_path_can_ignore_the_survey_or_take_one_direction) {
  Open_Project();
  const int bhid = Add_Borehole("B", 30, 5, 6);
  for (const TSurveyRec& s : kSurvey) Add_Station(bhid, s.Depth, s.Azimuth, s.Inclination);

  const std::unique_ptr<TWorm> vertical = dm->MakeAWorm(bhid, 30, 1, 0, 1);
  EXPECT_EQ(vertical->Orientation(), otVertical);
  // The stickup comes from the borehole: collar 6 less ground 5.
  EXPECT_EQ(vertical->Stickup(), 1);

  const std::unique_ptr<TWorm> east = dm->MakeAWorm(bhid, 30, 2, 90, 1);
  ASSERT_EQ(east->Orientation(), otDeviated);
  for (int k = 1; k < east->WormCount(); ++k) EXPECT_DOUBLE_EQ(east->WormRec(k).Azimuth, 90);
  // At a spacing of 1, record 20 lies on the station at depth 20. Its inclination of -70 is kept,
  // while its azimuth of 60 gives way to 90.
  EXPECT_NEAR(east->WormRec(20).Inclination, -70, 1E-12);
  // Azimuth 90 is due east, so the path gains no northing.
  EXPECT_NEAR(east->WormRec(10).y, 0, 1E-9);
}

TEST_P(BoreholePathTest, an_output_path_lies_at_the_collar_in_output_units) {
  // Stored in feet, shown in metres; the path spacing of 10 is in metres.
  Open_Project(XY_LCS_Feet, Linear_Feet, XY_LCS_Meters, 10);
  const int bhid = Add_Borehole("B", 300, 100, 103, 1000, 2000, false);
  for (const TSurveyRec& s : kSurvey) Add_Station(bhid, s.Depth, s.Azimuth, s.Inclination);

  double conversion = 0;
  const std::unique_ptr<TWorm> worm = dm->GetAnOutputWorm(conversion, bhid, -1);
  ASSERT_TRUE(worm);
  EXPECT_EQ(conversion, 0.3048);
  EXPECT_NEAR(worm->Increment(), 10, 1E-9);
  EXPECT_NEAR(worm->Stickup(), 3 * 0.3048, 1E-9);
  // The reference is built in feet with the spacing converted, 10 metres being about 32.81 feet,
  // so that record k means the same depth in both paths.
  const TWorm feet = Internal_Path(10 / 0.3048, 300);
  ASSERT_EQ(worm->WormCount(), feet.WormCount());
  for (int k : {0, 1, 5, feet.WormCount() - 1}) {
    const TWormRec a = worm->WormRec(k), e = feet.WormRec(k);
    // Collar position plus scaled offset: 1000, 2000 and 100 feet are 304.8, 609.6 and 30.48
    // metres. Heights start from the ground at 100, not from the collar at 103.
    EXPECT_NEAR(a.x, 304.8 + 0.3048 * e.x, 1E-7);
    EXPECT_NEAR(a.y, 609.6 + 0.3048 * e.y, 1E-7);
    EXPECT_NEAR(a.z, 30.48 + 0.3048 * e.z, 1E-7);
    // This holds for the last record too, so the path ends on a whole step and not at the total
    // depth of 91.44 metres.
    EXPECT_NEAR(a.Depth, 10.0 * k, 1E-7);
  }

  // A stale borehole is brought up to date on the way, and a cancelled
  // update ends the request.
  const int stale = Add_Borehole("Stale", 100, 0, 0, 0, 0, true);
  Add_Station(stale, 0, 45, -60);
  Add_Station(stale, 50, 45, -50);
  const int point = Add_Point(stale, 25);
  Zardoz_Cancelled = true;
  try {
    dm->GetAnOutputWorm(conversion, stale, -1);
    FAIL() << "a cancelled update gave a path";
  } catch (const ECancelledXYZCalc& error) {
    EXPECT_STREQ(error.what(), "Calculation of XYZ Values was canceled.");
  }
  // A cancelled update leaves the borehole marked stale, so the next request computes it again.
  // The global flag has to be cleared before that request, or it would be cancelled as well.
  EXPECT_TRUE(Stale(stale));
  Zardoz_Cancelled = false;
  ASSERT_TRUE(dm->GetAnOutputWorm(conversion, stale, -1));
  EXPECT_FALSE(Stale(stale));
  EXPECT_GT(Count("Ouroboros", "[BhId] = :b", {{"b", TDbValue::Integer(stale)}}), 0);
  EXPECT_FALSE(std::isnan(Stored("Point", "PointId", point, {"X"})[0]));
}

TEST_P(BoreholePathTest, collars_convert_to_the_system_asked_for) {
  Open_Project(XY_UTM_Meters, Linear_Meters, XY_UTM_Feet);
  dm->SetUTMZone(13);
  const int bhid = Add_Borehole("B", 100, 1500, 1501, 500000, 4400000, false);
  TDbQuery location(db);
  location.SetSQL("SELECT * FROM [Location] WHERE [BhId] = :b");
  location.ParamByName("b").Value = TDbValue::Integer(bhid);
  location.Open();

  // Within one system only the length unit changes; elevations follow the
  // output length unit.
  double x = 0, y = 0, z = 0, td = 0, ce = 0;
  // The query must be open on the borehole's row, because the collar is read from its current
  // record.
  ASSERT_TRUE(dm->Compute_Collar(location, XY_UTM_Feet, x, y, z, td, ce));
  EXPECT_NEAR(x, 500000 * Feet_Per_Meter, 1E-6);
  EXPECT_NEAR(y, 4400000 * Feet_Per_Meter, 1E-6);
  EXPECT_NEAR(z, 1500 * Feet_Per_Meter, 1E-9);
  EXPECT_NEAR(td, 100 * Feet_Per_Meter, 1E-9);
  EXPECT_NEAR(ce, 1501 * Feet_Per_Meter, 1E-9);

  // Across systems through longitude and latitude: a local system whose
  // origin is the collar puts the collar at its origin.
  double lon = 0, lat = 0;
  // The order matters here: the longitude and latitude found for the collar become the local
  // origin, and that origin has to be set before the collar is converted to the local system.
  ASSERT_TRUE(dm->Compute_LonLat(location, lon, lat));
  double expected_lon = 0, expected_lat = 0;
  UTM_To_Lon_Lat_For_Datum(dm->UTMDatum(), 13, 500000, 4400000, expected_lon, expected_lat);
  EXPECT_NEAR(lon, expected_lon, 1E-9);
  EXPECT_NEAR(lat, expected_lat, 1E-9);
  dm->SetLCSOrigin({lon, lat});
  ASSERT_TRUE(dm->Compute_Collar(location, XY_LCS_Meters, x, y, z, td, ce));
  // A millimetre is allowed, as the position goes from UTM to degrees and from there to local
  // metres.
  EXPECT_NEAR(x, 0, 1E-3);
  EXPECT_NEAR(y, 0, 1E-3);
  ASSERT_TRUE(dm->Compute_Collar_DD(location, x, y, z, td, ce));
  EXPECT_NEAR(x, lon, 1E-9);
  // With degrees for the position, the elevation comes back in metres, although the output system
  // of this project is in feet.
  EXPECT_EQ(z, 1500);

  const std::pair<TOV_Units, const char*> refused[] = {
      {XY_DD, "Compute Collar is expecting an XY type value [XY_DD]"},
      {Linear_Meters,
       "Compute Collar is expecting an XY type value and instead got a Linear type value [Linear_Meters]"},
  };
  for (const auto& [unit, message] : refused) {
    try {
      dm->Compute_Collar(location, unit, x, y, z, td, ce);
      // A non-fatal failure, so the remaining unit is still tried.
      ADD_FAILURE() << message;
    } catch (const EOvError& error) {
      EXPECT_STREQ(error.what(), message);
    }
  }
}

// A collar without its own elevation stands on the ground: the output path
// starts at the ground elevation with no stickup, so that depths measured
// from the collar are not moved by the ground elevation.
TEST_P(BoreholePathTest, a_collar_without_its_own_elevation_stands_on_the_ground) {
  Open_Project(XY_LCS_Feet, Linear_Feet, XY_LCS_Meters, 10);
  const int bhid = Add_Borehole("B", 300, 40, 0, 1000, 2000, false);
  for (const TSurveyRec& s : kSurvey) Add_Station(bhid, s.Depth, s.Azimuth, s.Inclination);
  // The fixture stores a collar of 0, which is a value; only the NULL means that there is none.
  // Taken as 0, it would give a stickup of 0 - 40 = -40 feet.
  db.Execute("UPDATE [Location] SET [CollarElevation] = NULL WHERE [BhId] = :b", {{"b", TDbValue::Integer(bhid)}});

  double conversion = 0;
  const std::unique_ptr<TWorm> worm = dm->GetAnOutputWorm(conversion, bhid, -1);
  ASSERT_TRUE(worm);
  EXPECT_EQ(worm->Stickup(), 0);
  EXPECT_NEAR(worm->Origin().z, 40 * 0.3048, 1E-9);

  double x = 0, y = 0, z = 0, td = 0, ce = 0;
  // This overload takes no unit and answers in the project's output system, so 40 feet become
  // 12.192 metres.
  ASSERT_TRUE(dm->Compute_Collar(bhid, x, y, z, td, ce));
  EXPECT_NEAR(ce, 40 * 0.3048, 1E-9);
  TDbQuery location(db);
  location.SetSQL("SELECT * FROM [Location] WHERE [BhId] = :b");
  location.ParamByName("b").Value = TDbValue::Integer(bhid);
  location.Open();
  ASSERT_TRUE(dm->Compute_Collar_DD(location, x, y, z, td, ce));
  EXPECT_NEAR(ce, 40 * 0.3048, 1E-9);
}

// A Location row missing its position, ground elevation or total depth has
// no place: it is never drawn, modelled or snapped to at 0, 0 or at sea level.
// Every reader that places boreholes leaves it out, and the path request
// says which borehole and why.
TEST_P(BoreholePathTest, a_collar_missing_a_value_is_left_out_with_a_warning) {
  Open_Project(XY_LCS_Feet, Linear_Feet, XY_LCS_Meters, 10);
  const int complete = Add_Borehole("Complete", 300, 40, 42, 1000, 2000, false);
  const char* const fields[] = {"Easting", "Northing", "Elevation", "TotalDepth"};
  std::vector<int> unplaced;
  for (const char* field : fields) {
    const int bhid = Add_Borehole(std::string("No") + field, 300, 40, 42, 1000, 2000, false);
    db.Execute(std::string("UPDATE [Location] SET [") + field + "] = NULL WHERE [BhId] = :b",
               {{"b", TDbValue::Integer(bhid)}});
    unplaced.push_back(bhid);
  }
  // With all five enabled, a borehole can be absent below because of its missing value, not
  // because it is disabled.
  db.Execute("UPDATE [Location] SET [Enabled] = :t", {{"t", TDbValue::Boolean(true)}});

  double conversion = 0;
  ASSERT_TRUE(dm->GetAnOutputWorm(conversion, complete, -1));
  std::vector<int> placed_ids;
  for (const Tdm::TCollarPoint& c : dm->Collar_Points(XY_LCS_Meters, true)) placed_ids.push_back(c.BhId);
  EXPECT_EQ(placed_ids, std::vector<int>{complete});
  std::string nearest;
  // Read as 0, the missing easting would put NoEasting at 0, 609.6, nearer to the asked point than
  // the complete borehole at 304.8, 609.6.
  EXPECT_EQ(dm->GetClosestPoint(0, 0, XY_LCS_Meters, true, nearest), complete);

  const std::unique_ptr<TClientDataSet> enabled = dm->BoreHoleData(true, "", "");
  ASSERT_EQ(enabled->RecordCount(), 1);
  EXPECT_EQ(enabled->FieldByName("BhId").AsInteger(), complete);
  // Without the restriction to enabled boreholes the list keeps the four incomplete rows beside
  // the complete one.
  const std::unique_ptr<TClientDataSet> all = dm->BoreHoleData(false, "", "");
  EXPECT_EQ(all->RecordCount(), 5);

  for (std::size_t k = 0; k < unplaced.size(); ++k) {
    const std::string field = fields[k];
    SCOPED_TRACE(field);
    const int bhid = unplaced[k];
    const std::string warning = "Warning: borehole 'No" + field + "' has no " + field + " and is left out.";

    // Lines from earlier requests are dropped, so the count of exactly one belongs to this
    // request.
    face.lines.clear();
    EXPECT_FALSE(dm->GetAnOutputWorm(conversion, bhid, -1));
    EXPECT_EQ(std::count(face.lines.begin(), face.lines.end(), warning), 1);

    double x = 0, y = 0, z = 0, td = 0, ce = 0;
    EXPECT_FALSE(dm->Compute_Collar(bhid, x, y, z, td, ce));
    // Both coordinates are withheld whichever value is missing: NoTotalDepth has an easting and a
    // northing but still gets no position.
    EXPECT_EQ(x, No_Data_Value);
    EXPECT_EQ(y, No_Data_Value);
    // What is known is still given in output units; nothing reads as 0.
    EXPECT_NEAR(z, field == "Elevation" ? No_Data_Value : 40 * 0.3048, 1E-9);
    EXPECT_NEAR(td, field == "TotalDepth" ? No_Data_Value : 300 * 0.3048, 1E-9);
    EXPECT_NEAR(ce, 42 * 0.3048, 1E-9);
    EXPECT_FALSE(dm->GetXYZValues(bhid, x, y, z, td, ce));
    EXPECT_EQ(x, No_Data_Value);

    // A list of all boreholes keeps the row, its placed values null.
    ASSERT_TRUE(all->Locate("BhId", {TDbValue::Integer(bhid)}));
    EXPECT_TRUE(all->FieldByName("ProjectX").IsNull());
    EXPECT_TRUE(all->FieldByName("ProjectY").IsNull());
    EXPECT_EQ(all->FieldByName("ProjectZ").IsNull(), field == "Elevation");
    EXPECT_EQ(all->FieldByName("ProjectTD").IsNull(), field == "TotalDepth");
  }

  // The project's extent is that of the complete borehole alone.
  xyz_type max{}, min{};
  // An easting or northing read as 0 would pull the minimum to 0, where 304.8 is expected for X.
  ASSERT_TRUE(dm->GetProjLimits(max, min, XY_LCS_Meters, false));
  EXPECT_NEAR(min.X, 1000 * 0.3048, 1E-6);
  EXPECT_NEAR(max.Y, 2000 * 0.3048, 1E-6);
}

// Googletest runs TEST_P cases once for each parameter the suite is instantiated with.
OV_DB_PROVIDERS(BoreholePathTest);

}  // namespace
