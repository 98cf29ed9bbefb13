// The Google Earth tours (the fly-overs, the virtual tour and the golf
// shot) run by the built program from scripts; each package is opened by
// OGR and its tour's flights read back and checked by value: positions,
// camera heading, tilt and range, durations, balloon updates and pauses.

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "kml/ge_tool_batch_fixture.h"
#include "kml/ge_tours.h"

namespace {
namespace tour_tools {

using kml_test::GeToolBatchTest;
using kml_test::KmlProjectTest;
using kml_test::TTour;
using kml_test::TTourStep;

std::string defines(const std::vector<std::pair<std::string, std::string>>& settings) {
  std::string lines = "DEFINE: GE LAUNCH_GOOGLE_EARTH No\r\n";
  for (const auto& [key, value] : settings) lines += "DEFINE: " + key + " " + value + "\r\n";
  return lines;
}

constexpr double Earth = 6371009;
constexpr double Rad = M_PI / 180;

// Haversine distance (metres) and initial bearing (degrees) on the sphere
// the program measures on.
double distance(double lon1, double lat1, double lon2, double lat2) {
  const double a = std::pow(std::sin((lat2 - lat1) * Rad / 2), 2) +
                   std::cos(lat1 * Rad) * std::cos(lat2 * Rad) * std::pow(std::sin((lon2 - lon1) * Rad / 2), 2);
  return 2 * Earth * std::asin(std::sqrt(a));
}
double bearing(double lon1, double lat1, double lon2, double lat2) {
  const double y = std::sin((lon2 - lon1) * Rad) * std::cos(lat2 * Rad);
  const double x =
      std::cos(lat1 * Rad) * std::sin(lat2 * Rad) - std::sin(lat1 * Rad) * std::cos(lat2 * Rad) * std::cos((lon2 - lon1) * Rad);
  return std::atan2(y, x) / Rad;
}
// Two headings alike whatever their turn.
double heading_gap(double a, double b) {
  const double d = std::fmod(std::fabs(a - b), 360.0);
  return std::min(d, 360 - d);
}

class TourBatchTest : public GeToolBatchTest {
 protected:
  // The package's single tour, after OGR has opened the package and found
  // its top folder.
  TTour tour_of(int number = 0, const std::string& folder = "Fly-Over") {
    const std::vector<std::string> layers = kml_test::Ogr_Layer_Names(package(number));
    EXPECT_FALSE(layers.empty()) << "OGR cannot open " << package(number);
    if (!layers.empty()) EXPECT_EQ(layers.front(), folder);
    const std::vector<TTour> tours = kml_test::Read_Tours(document(number));
    EXPECT_EQ(tours.size(), 1u);
    return tours.empty() ? TTour{} : tours.front();
  }
  std::string log() const {
    return ov_test::read_file(environment.home() / ".local/share/Vantorel/Orvane16/Orvane_Log.txt");
  }
};

// The scripted tour: a start, a flight, a circle named in lower case, a
// bounce, a pause and a command it does not know.
TEST_F(TourBatchTest, the_scripted_fly_over_performs_each_rows_command) {
  write_sheet("Script.ovDat",
              {{"Command"}, {"Lon", ctXY, XY_DD}, {"Lat", ctXY, XY_DD}, {"Elev", ctZValue, Linear_Meters},
               {"Heading"}, {"Incl"}, {"Seconds"}},
              {{"START", "-105", "40", "2000", "30", "-20", "9"},
               {"FlyTo", "-104.9", "40.1", "1500", "45", "-30", "5"},
               {"circle", "-104.9", "40.1", "1200", "90", "-40", "4"},
               {"BOUNCE", "-104.8", "40", "1000", "0", "-90", "7"},
               {"Wait", "", "", "", "", "", "3"},
               {"HOVER", "-104", "41", "10", "0", "0", "1"}});
  const auto result = run("Script.ovDat",
                          defines({{"GE_FLYOVER1 TOUR_TITLE", "Rim"}, {"GE_FLYOVER1 CIRCLE_RADIUS", "500"},
                                   {"GE_FLYOVER1 CIRCLE_DURATION", "2"}}),
                          "ge_flyover1");
  ASSERT_EQ(result.exit_code, 0) << result.errors;
  const TTour tour = tour_of();
  EXPECT_EQ(tour.name, "Rim");
  const auto flights = tour.flights();
  ASSERT_EQ(flights.size(), 1u + 1 + 36 + 1);
  const TTourStep& start = *flights[0];
  EXPECT_EQ(start.duration, 0);
  EXPECT_EQ(start.mode, "smooth");
  EXPECT_EQ(start.longitude, -105);
  EXPECT_EQ(start.latitude, 40);
  EXPECT_EQ(start.altitude, 2000);
  EXPECT_EQ(start.heading, 30);
  EXPECT_EQ(start.tilt, 70) << "an inclination of -20 looks 70 degrees from straight down";
  EXPECT_EQ(start.range, 0);
  EXPECT_EQ(start.altitude_mode, "absolute");
  EXPECT_EQ(flights[1]->duration, 5);
  EXPECT_EQ(flights[1]->mode, "smooth");
  // The circle: 36 cameras 500 m from the point, from heading - 180 (due
  // west) round by 10 degrees, each looking at the point.
  for (int k = 0; k < 36; ++k) {
    const TTourStep& f = *flights[2 + k];
    EXPECT_NEAR(distance(f.longitude, f.latitude, -104.9, 40.1), 500, 1) << k;
    EXPECT_LT(heading_gap(bearing(-104.9, 40.1, f.longitude, f.latitude), -90 + 10.0 * k), 0.01) << k;
    EXPECT_LT(heading_gap(f.heading, bearing(f.longitude, f.latitude, -104.9, 40.1)), 0.01) << k;
    EXPECT_EQ(f.altitude, 1200);
    EXPECT_EQ(f.tilt, 50);
    EXPECT_EQ(f.mode, k == 0 ? "bounce" : "smooth");
    EXPECT_EQ(f.duration, k == 0 ? 4 : 2);
  }
  EXPECT_EQ(flights[38]->mode, "bounce");
  EXPECT_EQ(flights[38]->duration, 7);
  EXPECT_EQ(flights[38]->tilt, 0);
  ASSERT_EQ(tour.steps.back().kind, "Wait");
  EXPECT_EQ(tour.steps.back().duration, 3);

  // Rows of no known command make no tour and no package.
  write_sheet("Idle.ovDat", {{"Command"}}, {{"HOVER"}});
  EXPECT_NE(run("Idle.ovDat", defines({}), "ge_flyover1").exit_code, 0);
  EXPECT_FALSE(std::filesystem::exists(package(1)));
}

// Along the datasheet's points, looking ahead (210) and at their centre
// (211), smoothed or not; two points are too few.
TEST_F(TourBatchTest, path_fly_overs_look_ahead_or_at_the_centre) {
  const std::vector<std::vector<std::string>> path = {
      {"-105", "40"}, {"-104.99", "40"}, {"-104.98", "40.01"}, {"-104.97", "40.01"}};
  write_sheet("Path.ovDat", {{"Lon", ctXY, XY_DD}, {"Lat", ctXY, XY_DD}}, path);
  const std::string settings = defines({{"GE_FLYOVER2 ALTITUDE", "250"},
                                        {"GE_FLYOVER2 TILT", "-30"},
                                        {"GE_FLYOVER2 DURATION", "3"},
                                        {"GE_FLYOVER2 SMOOTHING_FACTOR", "0"}});
  ASSERT_EQ(run("Path.ovDat", settings, "ge_flyover2").exit_code, 0);
  const TTour ahead_tour = tour_of(0);
  const auto ahead = ahead_tour.flights();
  ASSERT_EQ(ahead.size(), 4u);
  for (std::size_t k = 0; k < 4; ++k) {
    EXPECT_EQ(ahead[k]->longitude, std::stod(path[k][0]));
    EXPECT_EQ(ahead[k]->latitude, std::stod(path[k][1]));
    EXPECT_EQ(ahead[k]->altitude, 250);
    EXPECT_EQ(ahead[k]->altitude_mode, "relativeToGround");
    EXPECT_EQ(ahead[k]->tilt, 60);
    EXPECT_EQ(ahead[k]->duration, 3);
    EXPECT_EQ(ahead[k]->mode, "smooth");
    const std::size_t to = std::min<std::size_t>(k + 1, 3), from = to - 1;
    EXPECT_NEAR(ahead[k]->heading,
                bearing(std::stod(path[from][0]), std::stod(path[from][1]), std::stod(path[to][0]),
                        std::stod(path[to][1])),
                1e-6)
        << k;
  }
  EXPECT_NEAR(ahead[0]->heading, 90, 0.01);

  ASSERT_EQ(run("Path.ovDat", settings, "ge_flyover3").exit_code, 0);
  const TTour centred_tour = tour_of(1);
  const auto centred = centred_tour.flights();
  ASSERT_EQ(centred.size(), 4u);
  for (std::size_t k = 0; k < 4; ++k)
    EXPECT_NEAR(centred[k]->heading, bearing(centred[k]->longitude, centred[k]->latitude, -104.985, 40.005), 1e-6);

  // Smoothed once: the inner points move to the mean of their neighbours and
  // themselves, the ends stay; the centre is still the unsmoothed one.
  ASSERT_EQ(run("Path.ovDat", settings + "DEFINE: GE_FLYOVER2 SMOOTHING_FACTOR 1\r\n", "ge_flyover3").exit_code, 0);
  const TTour smoothed_tour = tour_of(2);
  const auto smoothed = smoothed_tour.flights();
  ASSERT_EQ(smoothed.size(), 4u);
  EXPECT_EQ(smoothed[0]->longitude, -105);
  EXPECT_NEAR(smoothed[1]->longitude, -104.99, 1e-9);
  EXPECT_NEAR(smoothed[1]->latitude, (40 + 40 + 40.01) / 3, 1e-9);
  EXPECT_NEAR(smoothed[2]->latitude, (40 + 40.01 + 40.01) / 3, 1e-9);
  EXPECT_NEAR(smoothed[3]->heading, bearing(-104.97, 40.01, -104.985, 40.005), 1e-6);

  write_sheet("Two.ovDat", {{"Lon", ctXY, XY_DD}, {"Lat", ctXY, XY_DD}}, {path[0], path[1]});
  const auto two = run("Two.ovDat", settings, "ge_flyover2");
  EXPECT_NE(two.exit_code, 0);
  EXPECT_NE(log().find("This program requires at least 3 data points."), std::string::npos) << log();
  EXPECT_FALSE(std::filesystem::exists(package(3)));
}

// The project descent: 3 + 111 + 2 flights, its circles 2.5, 1.5 and 1
// radius from the centre at their heights and tilts; no datasheet.
TEST_F(TourBatchTest, the_project_descent_spirals_down_and_back_up) {
  const auto result = run("",
                          defines({{"GE_FLYOVER4 LONGITUDE", "-106.5"},
                                   {"GE_FLYOVER4 LATITUDE", "39.5"},
                                   {"GE_FLYOVER4 GROUND_ELEVATION", "2500"},
                                   {"GE_FLYOVER4 PROJECT_RADIUS", "400"},
                                   {"GE_FLYOVER4 TOUR_TITLE", "Descent"}}),
                          "ge_flyover4");
  ASSERT_EQ(result.exit_code, 0) << result.errors;
  const TTour tour = tour_of();
  EXPECT_EQ(tour.name, "Descent");
  const auto f = tour.flights();
  ASSERT_EQ(f.size(), 116u);
  const struct {
    std::size_t at;
    double duration;
    const char* mode;
    double altitude;
  } straight[] = {{0, 0, "smooth", 14324000}, {1, 50, "bounce", 4500}, {2, 10, "smooth", 3300},
                  {114, 10, "smooth", 3300},  {115, 50, "bounce", 14324000}};
  for (const auto& s : straight) {
    EXPECT_EQ(f[s.at]->duration, s.duration) << s.at;
    EXPECT_EQ(f[s.at]->mode, s.mode) << s.at;
    EXPECT_EQ(f[s.at]->altitude, s.altitude) << s.at;
    EXPECT_EQ(f[s.at]->tilt, 0) << s.at;
    EXPECT_EQ(f[s.at]->heading, 0) << s.at;
    EXPECT_EQ(f[s.at]->longitude, -106.5);
    EXPECT_EQ(f[s.at]->altitude_mode, "absolute");
  }
  const struct {
    double radius, altitude, tilt;
  } turns[] = {{1000, 3300, 45}, {600, 2900, 60}, {400, 2600, 70}};
  for (int t = 0; t < 3; ++t)
    for (int k = 0; k < 37; ++k) {
      const TTourStep& c = *f[3 + 37 * t + k];
      EXPECT_NEAR(distance(c.longitude, c.latitude, -106.5, 39.5), turns[t].radius, turns[t].radius * 2e-3);
      EXPECT_EQ(c.altitude, turns[t].altitude);
      EXPECT_EQ(c.tilt, turns[t].tilt);
      EXPECT_EQ(c.duration, k == 0 ? 5 : 1);
      EXPECT_EQ(c.mode, k == 0 ? "bounce" : "smooth");
    }
  // Each turn starts and ends due south of the centre.
  EXPECT_NEAR(f[3]->longitude, -106.5, 1e-9);
  EXPECT_LT(f[3]->latitude, 39.5);
  EXPECT_NEAR(f[39]->latitude, f[3]->latitude, 1e-9);
}

// A circle round each row's point: 37 flights, the first a bounce lasting
// the transition time, then 10 degrees per second when a turn takes 36 s.
TEST_F(TourBatchTest, each_point_is_circled_at_its_own_radius_and_pace) {
  write_sheet("Points.ovDat",
              {{"Lon", ctXY, XY_DD},
               {"Lat", ctXY, XY_DD},
               {"Elev", ctZValue, Linear_Meters},
               {"Radius", ctZValue, Linear_Meters},
               {"Tilt"},
               {"Shift"},
               {"Turn"}},
              {{"-105", "40", "1800", "300", "-35", "8", "36"}, {"-104", "41", "1500", "200", "-60", "4", "72"}});
  const auto result = run("Points.ovDat", defines({}), "ge_flyover5");
  ASSERT_EQ(result.exit_code, 0) << result.errors;
  const TTour tour = tour_of();
  const auto f = tour.flights();
  ASSERT_EQ(f.size(), 74u);
  const double radius[2] = {300, 200}, lon[2] = {-105, -104}, lat[2] = {40, 41};
  for (int p = 0; p < 2; ++p)
    for (int k = 0; k < 37; ++k) {
      const TTourStep& c = *f[37 * p + k];
      EXPECT_NEAR(distance(c.longitude, c.latitude, lon[p], lat[p]), radius[p], 0.5);
      EXPECT_LT(heading_gap(bearing(lon[p], lat[p], c.longitude, c.latitude), 180 + 10.0 * k), 0.01);
      EXPECT_EQ(c.duration, k == 0 ? (p == 0 ? 8 : 4) : (p == 0 ? 1 : 2));
      EXPECT_EQ(c.mode, k == 0 ? "bounce" : "smooth");
    }
  EXPECT_EQ(f[0]->altitude, 1800);
  EXPECT_EQ(f[0]->tilt, 55);
  EXPECT_EQ(f[40]->tilt, 30);
}

// Three sites: the hop of 1000 m between the first two at equal height
// rises on its arc to nearly a fifth of the distance; each site's balloon
// opens and the tour pauses; placemarks by row number and a route.
TEST_F(TourBatchTest, the_virtual_tour_hops_on_arcs_and_shows_each_site) {
  const std::string b_lon = std::to_string(-105 + 1000 / (Earth * std::cos(40 * Rad) * Rad));
  const double east = std::stod(b_lon) + 105;
  ov_test::write_file(site / "notes.txt", "<b>Quarry</b>\r\nface & bench]]>\r\n");
  write_sheet("Sites.ovDat",
              {{"Lon", ctXY, XY_DD},
               {"Lat", ctXY, XY_DD},
               {"Elev", ctZValue, Linear_Meters},
               {"Offset", ctZValue, Linear_Meters},
               {"Name"},
               {"Link"}},
              {{"-105", "40", "100", "0", "Camp", "www.example.com/a?b=1&c=2"},
               {b_lon, "40", "100", "0", "Quarry", "notes.txt"},
               {b_lon, "40.005", "150", "20", "Ridge", "missing.txt"}});
  const auto result = run("Sites.ovDat", defines({{"GE_VIRTUAL_TOUR TOUR_TITLE", "Field"}}), "ge_virtual_tour");
  ASSERT_EQ(result.exit_code, 0) << result.errors;
  const TTour tour = tour_of(0, "Tour");
  EXPECT_EQ(tour.name, "Field");
  const auto f = tour.flights();
  ASSERT_EQ(f.size(), 1u + 11 + 11);
  EXPECT_EQ(f[0]->mode, "bounce");
  EXPECT_EQ(f[0]->duration, 0);
  EXPECT_EQ(f[0]->tilt, 0);
  EXPECT_EQ(f[0]->altitude, 100);
  for (int b = 0; b <= 10; ++b) {
    const TTourStep& c = *f[1 + b];
    EXPECT_NEAR(distance(-105, 40, c.longitude, c.latitude), 100.0 * b, 0.2 + 0.0012 * 100 * b) << b;
    EXPECT_NEAR(c.heading, 90, 0.01);
    EXPECT_EQ(c.duration, 1);
    EXPECT_EQ(c.mode, "smooth");
    EXPECT_EQ(c.altitude_mode, "absolute");
  }
  EXPECT_NEAR(f[1]->altitude, 100, 1e-9);
  EXPECT_NEAR(f[6]->altitude, 300, 2) << "the arc's top, near 0.2 x 1000 m above the sites";
  EXPECT_GT(f[6]->altitude, f[5]->altitude);
  EXPECT_NEAR(f[11]->altitude, 100, 0.5);
  // Looking down at the next site: at the start from 1000 m at the same height.
  EXPECT_NEAR(f[1]->tilt, 90, 1e-6);
  EXPECT_NEAR(f[6]->tilt, 90 + std::atan((100 - f[6]->altitude) / 500) / Rad, 0.5);
  // The second hop ends at the third site's height plus its offset.
  EXPECT_NEAR(f[22]->altitude, 170, 0.5);
  // Per site: balloon open, pause, balloon closed, targeted by row number.
  std::vector<std::string> opened;
  for (std::size_t k = 0; k < tour.steps.size(); ++k)
    if (tour.steps[k].kind == "AnimatedUpdate" && tour.steps[k].balloon == 1) {
      opened.push_back(tour.steps[k].target);
      ASSERT_LT(k + 2, tour.steps.size());
      EXPECT_EQ(tour.steps[k + 1].play_mode, "pause");
      EXPECT_EQ(tour.steps[k + 2].balloon, 0);
      EXPECT_EQ(tour.steps[k + 2].target, tour.steps[k].target);
    }
  EXPECT_EQ(opened, (std::vector<std::string>{"1", "2", "3"}));

  const auto features = kml_test::Read_With_Ogr(package());
  ASSERT_EQ(features.size(), 4u);
  EXPECT_EQ(features[1].name, "Quarry");
  ASSERT_EQ(features[1].points.size(), 1u);
  EXPECT_NEAR(features[1].points[0].X, -105 + east, 1e-9);
  EXPECT_EQ(features[1].points[0].Z, 105);
  EXPECT_EQ(features[2].points[0].Z, 155);
  EXPECT_EQ(features[3].geometry_kind, "LINESTRING");
  ASSERT_EQ(features[3].points.size(), 3u);
  EXPECT_EQ(features[3].points[2].Y, 40.005);
  const std::string kml = document();
  EXPECT_NE(kml.find("<Placemark id=\"2\">"), std::string::npos);
  EXPECT_NE(kml.find("<a href=\"www.example.com/a?b=1&amp;c=2\">Click here for more information.</a>"),
            std::string::npos);
  EXPECT_NE(kml.find("<description><![CDATA[<b>Quarry</b>face & bench]]]]><![CDATA[>]]></description>"),
            std::string::npos)
      << "the file's lines run together, its own section end split";
  EXPECT_NE(kml.find("<description></description>"), std::string::npos) << "a missing file gives no text";
  EXPECT_NE(kml.find("<color>FF00FFFF</color>"), std::string::npos) << "a yellow route";

  // A single site: one bounce, one balloon-and-pause, one placemark, no route.
  write_sheet("One.ovDat",
              {{"Lon", ctXY, XY_DD}, {"Lat", ctXY, XY_DD}, {"Elev", ctZValue, Linear_Meters}, {"Offset"}, {"Name"}},
              {{"-105", "40", "100", "10", "Camp"}});
  ASSERT_EQ(run("One.ovDat", defines({}), "ge_virtual_tour").exit_code, 0);
  const TTour one = tour_of(1, "Tour");
  ASSERT_EQ(one.flights().size(), 1u);
  EXPECT_EQ(one.flights()[0]->altitude, 110);
  EXPECT_EQ(one.steps.size(), 4u);
  const auto one_features = kml_test::Read_With_Ogr(package(1));
  ASSERT_EQ(one_features.size(), 1u);
  EXPECT_EQ(one_features[0].geometry_kind, "POINT");
}

// A 420 m hole flown from 15 m behind and 3 m above the tee until the
// camera is within 30 m of the pin; a hole shorter than that flies nothing.
TEST_F(TourBatchTest, the_golf_shot_follows_its_arc_toward_the_pin) {
  const double north = 420 / (Earth * Rad);
  write_sheet("Holes.ovDat",
              {{"Hole"},
               {"Tee lon", ctXY, XY_DD},
               {"Tee lat", ctXY, XY_DD},
               {"Tee elev", ctZValue, Linear_Meters},
               {"Pin lon", ctXY, XY_DD},
               {"Pin lat", ctXY, XY_DD},
               {"Pin elev", ctZValue, Linear_Meters}},
              {{"7", "-105", "40", "1600.04", "-105", std::to_string(40 + north), "1620"},
               {"8", "-105.01", "40", "1600", "-105.01", "40.0001", "1600"}});
  const auto result = run("Holes.ovDat", defines({{"GE_GOLFSIM01 TOUR_TITLE", "Links"}}), "ge_golfsim01");
  ASSERT_EQ(result.exit_code, 0) << result.errors;
  const TTour tour = tour_of();
  const auto f = tour.flights();
  // D = 435 m, steps of D / 14: the camera is at 31 m from the pin after 13
  // steps, under 30 m after 14.
  ASSERT_EQ(f.size(), 14u);
  EXPECT_NEAR(distance(f[0]->longitude, f[0]->latitude, -105, 40), 15, 0.05);
  EXPECT_LT(f[0]->latitude, 40) << "behind the tee";
  EXPECT_NEAR(f[0]->altitude, 1603.04, 1e-9);
  EXPECT_EQ(f[0]->tilt, 90) << "no bump at the start";
  double highest = 0, lowest_tilt = 90;
  for (std::size_t k = 0; k < f.size(); ++k) {
    EXPECT_NEAR(f[k]->heading, 0, 1e-6);
    EXPECT_EQ(f[k]->duration, 1);
    EXPECT_NEAR(distance(f[0]->longitude, f[0]->latitude, f[k]->longitude, f[k]->latitude), 435.0 / 14 * k, 0.6);
    highest = std::max(highest, f[k]->altitude);
    lowest_tilt = std::min(lowest_tilt, f[k]->tilt);
  }
  EXPECT_GT(highest, 1603.04 + 0.8 * 43.5);
  EXPECT_LT(highest, 1620 + 43.5);
  EXPECT_LT(lowest_tilt, 90 - 20) << "tilting down as the arc rises";
  EXPECT_GT(lowest_tilt, 90 - 25.001);
  // After the first flight: the balloon of hole 7 for 3 s; the hole ends
  // with a pause of 1 s; hole 8 writes nothing but its pause.
  const auto& s = tour.steps;
  ASSERT_GE(s.size(), 5u);
  EXPECT_EQ(s[1].kind, "AnimatedUpdate");
  EXPECT_EQ(s[1].target, "7");
  EXPECT_EQ(s[1].balloon, 1);
  EXPECT_EQ(s[2].kind, "Wait");
  EXPECT_EQ(s[2].duration, 3);
  EXPECT_EQ(s[3].balloon, 0);
  EXPECT_EQ(s[s.size() - 2].kind, "Wait");
  EXPECT_EQ(s[s.size() - 1].kind, "Wait");
  EXPECT_EQ(s.size(), 14u + 3 + 2);
  const std::string kml = document();
  EXPECT_NE(kml.find("   <gx:duration>3.0</gx:duration>"), std::string::npos);
  EXPECT_NE(kml.find("   <gx:duration>1.0</gx:duration>"), std::string::npos);
  EXPECT_NE(kml.find("      <coordinates>-105.000000,40.000000,1600.0</coordinates>"), std::string::npos);
  const auto features = kml_test::Read_With_Ogr(package());
  ASSERT_EQ(features.size(), 2u);
  EXPECT_EQ(features[0].name, "Hole #7");
  EXPECT_EQ(features[1].name, "Hole #8");
  EXPECT_EQ(features[1].points[0].X, -105.01);
  EXPECT_EQ(features[1].points[0].Z, 1600);
}

// The clipboard procedures on what they cannot fly: no KML, a placemark
// without a point (it would be circled at 0, 0), a path of two points. Each
// fails and leaves no document or package; a path of three is flown.
TEST_F(KmlProjectTest, clipboard_fly_overs_refuse_what_they_cannot_fly) {
  std::string clipboard;
  const auto saved = Kml_Services().Clipboard_Text;
  Kml_Services().Clipboard_Text = [&clipboard] { return clipboard; };
  const std::string head = "<kml xmlns=\"http://www.opengis.net/kml/2.2\"><Placemark><name>P</name>";
  const auto package_count = [this] {
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(project()))
      count += entry.path().extension() == ".kmz" || entry.path().extension() == ".kml";
    return count;
  };
  clipboard = "not KML at all";
  EXPECT_FALSE(Ge_Clip_To_Circle({}, {}));
  clipboard = head + "<LineString><coordinates>1,2 3,4 5,6</coordinates></LineString></Placemark></kml>";
  EXPECT_FALSE(Ge_Clip_To_Circle({}, {}));
  clipboard = head + "<LineString><coordinates>1,2 3,4</coordinates></LineString></Placemark></kml>";
  EXPECT_FALSE(Ge_Clip_To_Flyover({}, {}));
  EXPECT_EQ(package_count(), 0);
  clipboard = head + "<LineString><coordinates>1,2 1.01,2 1.02,2.01</coordinates></LineString></Placemark></kml>";
  EXPECT_TRUE(Ge_Clip_To_Flyover({}, {}));
  EXPECT_TRUE(std::filesystem::exists(project() / "Globrix_000.kmz"));
  Kml_Services().Clipboard_Text = saved;
}

}  // namespace tour_tools
}  // namespace
