/*
 * Checks distances, bearings, destinations and midpoints on a sphere, with longitude before
 * latitude and all angles in degrees. Distances are expected on a radius of 6371009 m but
 * destinations on 6378206 m, so a measured distance laid off again ends slightly short. The
 * midpoint expectations carry that same ratio.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/great_circle.h"

// Reference distances were computed separately with the haversine formula on
// a sphere of radius 6371009 m.
TEST(great_circle, distances_and_bearings) {
  struct {
    const char* name;
    double lon1, lat1, lon2, lat2, metres, tolerance;
  } const distances[] = {
      {"same place", 12.5, -33.1, 12.5, -33.1, 0, 0},
      {"one degree of latitude", 0, 0, 0, 1, 6371009 * M_PI / 180, 1E-6},
      {"London to Paris", -0.1278, 51.5074, 2.3522, 48.8566, 343556.5457, 1E-3},
      {"New York to Los Angeles", -74.0060, 40.7128, -118.2437, 34.0522, 3935751.8144, 1E-3},
      {"antipodes", 0, 0, 180, 0, 6371009 * M_PI, 1E-6},
  };
  for (const auto& d : distances) {
    EXPECT_NEAR(Great_Circle_Distance(d.lon1, d.lat1, d.lon2, d.lat2), d.metres, d.tolerance) << d.name;
    // The end points are swapped here, so this also checks that distance does not depend on
    // direction.
    EXPECT_NEAR(Great_Circle_Distance_XY({d.lon2, d.lat2}, {d.lon1, d.lat1}), d.metres, d.tolerance) << d.name;
  }
  EXPECT_NEAR(Great_Circle_Distance(0, 0, 0, 1), 111195, 1);

  struct {
    // Bearings are signed: due west is -90, not 270.
    double lon2, lat2, bearing;
  } const bearings[] = {{1, 0, 90}, {-1, 0, -90}, {0, -1, 180}, {0, 1, 0}};
  for (const auto& b : bearings) EXPECT_NEAR(Great_Circle_Bearing(0, 0, b.lon2, b.lat2), b.bearing, 1E-12);
  EXPECT_NEAR(Great_Circle_Bearing_XY({-0.1278, 51.5074}, {2.3522, 48.8566}), 148.1156169, 1E-6);
  EXPECT_NEAR(Great_Circle_Bearing(-74.0060, 40.7128, -118.2437, 34.0522), -86.3128677, 1E-6);
}

TEST(great_circle, destinations_across_the_antimeridian) {
  double lon = 0, lat = 0;
  // This length is one degree on the larger sphere, hence latitude 1.
  Great_Circle_Destination(lon, lat, 0, 0, 0, 6378206 * M_PI / 180);
  EXPECT_NEAR(lon, 0, 1E-12);
  EXPECT_NEAR(lat, 1, 1E-12);

  Great_Circle_Destination(lon, lat, -0.1278, 51.5074, 148, 100000);
  EXPECT_NEAR(lon, 0.6244522732, 1E-8);
  EXPECT_NEAR(lat, 50.7431564163, 1E-8);

  Great_Circle_Destination(lon, lat, 179, 0, 90, 300000);
  // 300000 m is about 2.695 degrees on this sphere, and 179 + 2.695 stays 181.695: the longitude
  // is not wrapped to -178.305, so a line across the antimeridian remains continuous.
  EXPECT_NEAR(lon, 181.6949166982, 1E-8);
  EXPECT_NEAR(lat, 0, 1E-9);
  Great_Circle_Destination(lon, lat, -179, 0, 270, 300000);
  EXPECT_NEAR(lon, -181.6949166982, 1E-8);
  Great_Circle_Destination(lon, lat, 10, 0, 270, 3000000);  // near Greenwich the sign may change
  EXPECT_LT(lon, 0);
  EXPECT_GT(lon, -20);

  xy_type q{};
  Great_Circle_Destination_XY({179, 0}, q, 90, 300000);
  EXPECT_GT(q.x, 180);
}

TEST(great_circle, midpoint_falls_short_by_the_radius_ratio) {
  xy_type m{};
  Great_Circle_Midpoint_XY({0, 0}, {0, 10}, m);
  EXPECT_NEAR(m.x, 0, 1E-12);
  // Half the distance is measured on the smaller radius and laid off on the larger one: 5 *
  // 0.99887 is about 4.9944, not 5.
  EXPECT_NEAR(m.y, 5 * 6371009.0 / 6378206.0, 1E-9);
  EXPECT_LT(m.y, 5);
  double lon = 0, lat = 0;
  Great_Circle_Midpoint(lon, lat, -10, 0, 10, 0);
  // The shortfall lies on the side of the first point: ten degrees from -10 end near -0.0113, so
  // swapping the end points would change the sign.
  EXPECT_NEAR(lon, -10 + 10 * 6371009.0 / 6378206.0, 1E-9);
}
