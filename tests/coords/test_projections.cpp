#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "coords/datum_catalogue.h"
#include "coords/projection_parameters.h"
#include "coords/spcs83.h"
#include "coords/utm_projection.h"
#include "coords_fixture.h"
#include "platform/errors/ov_error.h"
#include "support/test_environment.h"

namespace {

// The numbers of the data lines of a reference file (lines starting with "#"
// are comments).
std::vector<std::vector<double>> read_reference(const std::string& name) {
  std::ifstream in(ov_test::data_folder() / "coords" / name);
  std::vector<std::vector<double>> rows;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::vector<double> row;
    double value;
    while (fields >> value) row.push_back(value);
    rows.push_back(row);
  }
  return rows;
}

// Ground distance in metres between two nearby points given in degrees.
double ground_distance(double lon1, double lat1, double lon2, double lat2) {
  const double dx = (lon2 - lon1) * std::cos(lat1 * M_PI / 180) * 111320;
  const double dy = (lat2 - lat1) * 110574;
  return std::sqrt(dx * dx + dy * dy);
}

constexpr double Millimetre = 0.001;

}  // namespace

TEST(utm_projection, zone_of_a_point) {
  struct {
    double lat, lon;
    int zone;
  } const cases[] = {{40, -105, 13}, {-33.9, 18.4, -34}, {0, -180, 1},  {10, 180, 1},     {10, 540, 1},
                     {10, 179.99, 60}, {0, 0, 31},      {-0.001, 0, -31}, {45, -102, 14}, {45, -102.0001, 13}};
  for (const auto& c : cases) EXPECT_EQ(Lon_To_UTM_Zone(c.lat, c.lon), c.zone) << c.lat << " " << c.lon;
  // no number, no zone
  EXPECT_EQ(Lon_To_UTM_Zone(10, NAN), 0);
  EXPECT_EQ(Lon_To_UTM_Zone(-10, -INFINITY), 0);
}

TEST(utm_projection, agrees_with_the_reference_both_ways_to_a_millimetre) {
  ov_test::ScopedDatumFile file(ov_test::shipped_datum_file());
  const auto rows = read_reference("utm_reference.txt");
  ASSERT_GE(rows.size(), 20u);
  for (const auto& r : rows) {
    TDatum_Rec datum;
    Datum_Record_By_Index(static_cast<int>(r[0]), datum);
    const int zone = static_cast<int>(r[1]);
    double e = 0, n = 0;
    UTM_Forward(datum, zone, false, r[2], r[3], e, n);
    EXPECT_NEAR(e, r[4], Millimetre) << r[2] << " " << r[3];
    EXPECT_NEAR(n, r[5], Millimetre) << r[2] << " " << r[3];
    double lon = 0, lat = 0;
    UTM_Inverse(datum, zone, false, r[4], r[5], lon, lat);
    EXPECT_LT(ground_distance(r[2], r[3], lon, lat), Millimetre) << r[2] << " " << r[3];
    // The zone of the point's own longitude when none is given, in feet too.
    double ef = 0, nf = 0;
    UTM_Forward(datum, 0, true, r[2], r[3], ef, nf);
    EXPECT_NEAR(ef, r[4] * 3.2808399, 0.01);
    UTM_Inverse(datum, zone, true, r[4] / 0.3048, r[5] / 0.3048, lon, lat);
    EXPECT_LT(ground_distance(r[2], r[3], lon, lat), Millimetre);
  }
}

// A point across the antimeridian from its zone's central meridian lies a
// few degrees from it the short way round: zone 60 reaches 180 and beyond,
// zone 1 reaches back past -180, and a longitude below -180 is the same
// meridian one turn on. The inverse writes the longitude within [-180, 180].
// References: PROJ, EPSG 326zz/327zz.
TEST(utm_projection, points_across_the_antimeridian_from_their_zone) {
  ov_test::ScopedDatumFile file(ov_test::shipped_datum_file());
  TDatum_Rec datum;
  Datum_Record_By_Index(22, datum);
  struct {
    int zone;
    double lon, lat, easting, northing, lon_back;
  } const cases[] = {
      {60, 180, 10, 828928.7361, 1106908.8542, 180},        // 3 degrees east of 177 E, written 180
      {60, -179, 10, 938719.2880, 1108075.0014, -179},      // 4 degrees east of 177 E
      {-60, -178, -60, 778711.2298, 3338046.9595, -178},    // southern, 5 degrees east
      {-1, 179, -45, 184738.5728, 5009261.7384, 179},       // 4 degrees west of 177 W
      {0, -200, 10, 609600.7725, 1105578.5892, 160},        // zone 57 by its own longitude
  };
  for (const auto& c : cases) {
    double e = 0, n = 0;
    UTM_Forward(datum, c.zone, false, c.lon, c.lat, e, n);
    EXPECT_NEAR(e, c.easting, 0.02) << c.zone << " " << c.lon;
    EXPECT_NEAR(n, c.northing, 0.02) << c.zone << " " << c.lon;
    double lon = 0, lat = 0;
    UTM_Inverse(datum, c.zone == 0 ? 57 : c.zone, false, c.easting, c.northing, lon, lat);
    EXPECT_GE(lon, -180) << c.zone << " " << c.lon;
    EXPECT_LE(lon, 180) << c.zone << " " << c.lon;
    // 180 and -180 are one meridian
    const double lon_near = c.lon_back + std::remainder(lon - c.lon_back, 360.0);
    EXPECT_LT(ground_distance(c.lon_back, c.lat, lon_near, lat), 0.02) << c.zone << " " << c.lon;
  }
}

TEST(utm_projection, hemisphere_and_datum_shift) {
  ov_test::ScopedDatumFile file(ov_test::shipped_datum_file());
  TDatum_Rec datum;
  Datum_Record_By_Index(22, datum);
  double e = 0, n = 0;
  UTM_Forward(datum, 13, false, -105, 0, e, n);
  EXPECT_NEAR(n, 0, 1E-9);
  // A southern point gets the false northing even with a positive zone; the
  // inverse needs the negative zone to take it off again.
  UTM_Forward(datum, 34, false, 18.4, -33.9, e, n);
  EXPECT_GT(n, 6000000);
  double lon = 0, lat = 0;
  UTM_Inverse(datum, -34, false, e, n, lon, lat);
  EXPECT_NEAR(lat, -33.9, 1E-9);
  UTM_Inverse(datum, 34, false, e, n, lon, lat);
  EXPECT_GT(lat, 50);

  // A southern zone keeps its false northing for points just north of the
  // equator (an Ecuadorian or Kenyan project in zone -18 or -37), so the
  // inverse of the same zone gives them back. References: PROJ, EPSG 327zz.
  struct {
    int zone;
    double lon, lat, easting, northing;
  } const southern_zone_cases[] = {
      {-34, 18.4, 0.0001, 210585.0814, 10000011.0645},
      {-18, -75, 0.5, 500000.0, 10055265.0371},
      {-18, -78.5, 2.0, 110529.9554, 10221476.5406},
  };
  for (const auto& c : southern_zone_cases) {
    UTM_Forward(datum, c.zone, false, c.lon, c.lat, e, n);
    EXPECT_NEAR(e, c.easting, 0.02) << c.zone << " " << c.lat;
    EXPECT_NEAR(n, c.northing, 0.02) << c.zone << " " << c.lat;
    UTM_Inverse(datum, c.zone, false, e, n, lon, lat);
    EXPECT_LT(ground_distance(c.lon, c.lat, lon, lat), Millimetre) << c.zone << " " << c.lat;
  }

  // The datum's offsets shift the projected point, and are taken off again.
  TDatum_Rec shifted = datum;
  shifted.X_Offset = -12.5;
  shifted.Y_Offset = 180;
  double es = 0, ns = 0;
  UTM_Forward(datum, 13, false, -105.2, 40.1, e, n);
  UTM_Forward(shifted, 13, false, -105.2, 40.1, es, ns);
  EXPECT_NEAR(es - e, -12.5, 1E-9);
  EXPECT_NEAR(ns - n, 180, 1E-9);
  UTM_Forward(shifted, 13, true, -105.2, 40.1, e, n);
  EXPECT_NEAR(e, es * 3.2808399, 1E-6);  // feet after the shift
  UTM_Inverse(shifted, 13, false, es, ns, lon, lat);
  EXPECT_LT(ground_distance(-105.2, 40.1, lon, lat), Millimetre);
}

TEST(state_plane, every_offered_zone_agrees_with_the_reference_both_ways) {
  const spcs83_object spc;
  const auto rows = read_reference("spc_reference.txt");
  std::vector<int> zones_seen;
  for (const auto& r : rows) {
    const int code = static_cast<int>(r[0]);
    double e = 0, n = 0;
    spc.lon_lat_to_spc(code, r[1], r[2], e, n);
    EXPECT_NEAR(e, r[3], Millimetre) << code << " " << r[1] << " " << r[2];
    EXPECT_NEAR(n, r[4], Millimetre) << code << " " << r[1] << " " << r[2];
    double lon = 0, lat = 0;
    spc.spc_to_lon_lat(code, r[3], r[4], lon, lat);
    EXPECT_LT(ground_distance(r[1], r[2], lon, lat), Millimetre) << code;
    if (zones_seen.empty() || zones_seen.back() != code) zones_seen.push_back(code);
  }
  EXPECT_EQ(zones_seen, std::vector<int>(SPC_Zone_Codes.begin(), SPC_Zone_Codes.end()));
}

TEST(state_plane, zone_table_and_its_errors) {
  const spcs83_object spc;
  int counts[128] = {};
  for (int k = 0; k < spcs83_object::Zone_Rows; ++k) ++counts[spc.ap[k]];
  EXPECT_EQ(counts['T'], 56);
  EXPECT_EQ(counts['L'], 69);
  EXPECT_EQ(counts['O'], 1);
  EXPECT_EQ(counts['N'], 9);
  EXPECT_EQ(spc.izc[spcs83_object::Zone_Rows], 0);  // entry 136 stays empty

  double e = 0, n = 0, lon = 0, lat = 0;
  spc.lon_lat_to_spc(101, -(85 + 50 / 60.0), 30.5, e, n);
  EXPECT_NEAR(e, 200000, 1E-6);
  EXPECT_NEAR(n, 0, 1E-6);
  spc.spc_to_lon_lat(101, 200000, 0, lon, lat);
  EXPECT_NEAR(lon, -(85 + 50 / 60.0), 1E-10);
  EXPECT_NEAR(lat, 30.5, 1E-10);

  struct {
    int code;
    const char* message;
  } const errors[] = {{0, "SPC Zone constants not available."},
                      {5300, "SPC Zone constants not available."},
                      {9999, "Improper state zone code."}};
  for (const auto& c : errors) {
    try {
      spc.lon_lat_to_spc(c.code, -100, 40, e, n);
      ADD_FAILURE() << c.code;
    } catch (const EOvError& error) {
      EXPECT_STREQ(error.what(), c.message);
    }
    EXPECT_THROW(spc.spc_to_lon_lat(c.code, 1000, 1000, lon, lat), EOvError);
  }

  // An east longitude (Guam) is a west-positive angle above 180 degrees and
  // comes back as an east longitude.
  spc.lon_lat_to_spc(5400, 144.75, 13.5, e, n);
  spc.spc_to_lon_lat(5400, e, n, lon, lat);
  EXPECT_NEAR(lon, 144.75, 1E-9);
  EXPECT_NEAR(lat, 13.5, 1E-9);
  spc.lon_lat_to_spc(5401, 144.75, 13.5, e, n);
  EXPECT_NEAR(e, 200000, 1E-6);  // scale 1 on its own central meridian
  EXPECT_NEAR(n, 100000, 1E-6);
}

TEST(projection_parameters, captions) {
  EXPECT_EQ(UTM_Zone_Caption(-13, true), "Zone = -13 (Southern Hemisphere)");
  EXPECT_EQ(UTM_Zone_Caption(-13, false), "-13");
  EXPECT_EQ(UTM_Zone_Caption(13, true), "Zone = 13 (Northern Hemisphere)");
  EXPECT_EQ(UTM_Zone_Caption(0, true), "Select UTM Zone");
  EXPECT_EQ(UTM_Zone_Caption(0, false), "UTM Zone");
  EXPECT_EQ(SPC_Zone_Caption(9999, true), "Select SPC Zone");
  EXPECT_EQ(SPC_Zone_Caption(9999, false), "SPC Zone");
  EXPECT_EQ(SPC_Zone_Caption(5200, false), "Puerto Rico & Virgin Islands (5200)");
  EXPECT_EQ(SPC_Zone_Caption(4203, true), "Zone = Texas Central (4203)");
  EXPECT_EQ(Meridian_Caption(35, false), "Meridian = Ohio River Survey (Ohio)");
  EXPECT_EQ(Meridian_Caption(49, true), "Set Meridian");
  EXPECT_EQ(Meridian_Caption(0, false), "Set Meridian");
  EXPECT_EQ(Meridian_Caption(1, true), "Meridian = 1st Principal (1819) 296 Townships. BLM #1. R4W-R18E, T8S-T21N");
  EXPECT_EQ(Meridian_Caption(8, false), "Meridian = Boise");
}
