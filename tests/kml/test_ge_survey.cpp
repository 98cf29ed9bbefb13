// Locating survey stations from the known ones along the legs, and the
// survey-to-points run stopped by Cancel.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "core/zardoz.h"
#include "datasheet/super_grid.h"
#include "kml/ge_points.h"
#include "kml/ge_survey.h"
#include "kml/kml_fixture.h"

namespace {

// Degrees of longitude in 1000 m due east at latitude 40, and of latitude
// in 1000 m due north, on the destination sphere of 6378206 m.
constexpr double leg_east_1000_at_40 = 0.0117265463;
constexpr double leg_north_1000 = 0.0089830557;

TSurveyStation known_station(double longitude, double latitude) {
  TSurveyStation station;
  station.Known = true;
  station.Longitude = longitude;
  station.Latitude = latitude;
  return station;
}

TEST(SurveyStations, legs_place_stations_forward_backward_and_along_chains_in_any_order) {
  TSurveyNetwork network;
  network.Maximum = 9;
  network.Stations[1] = known_station(-105, 40);
  network.Stations[4] = known_station(-100, 35);
  network.Stations[7] = known_station(-90, 30);
  network.Stations[8] = known_station(-91, 31);
  // The chain 1-2-3 in reverse row order; 5 behind known 4 (bearing 0 from
  // 5 to 4 puts 5 south of 4); 7 and 8 both given; 6 and 9 never reached;
  // a leg to a number above the largest is passed over.
  network.Legs = {{2, 3, 90, 1000}, {1, 2, 90, 1000}, {5, 4, 0, 1000}, {7, 8, 45, 5000},
                  {6, 9, 0, 10},    {1, 12, 0, 10}};
  ASSERT_TRUE(Locate_Survey_Stations(network, 0));
  const TSurveyStation& s2 = network.Stations[2];
  const TSurveyStation& s3 = network.Stations[3];
  ASSERT_TRUE(s2.Known);
  EXPECT_NEAR(s2.Longitude, -105 + leg_east_1000_at_40, 1e-8);
  EXPECT_NEAR(s2.Latitude, 40, 1e-5);
  ASSERT_TRUE(s3.Known);
  EXPECT_NEAR(s3.Longitude, -105 + 2 * leg_east_1000_at_40, 1e-7);
  const TSurveyStation& s5 = network.Stations[5];
  ASSERT_TRUE(s5.Known);
  EXPECT_NEAR(s5.Longitude, -100, 1e-12);
  EXPECT_NEAR(s5.Latitude, 35 - leg_north_1000, 1e-8);
  EXPECT_EQ(network.Stations[7].Longitude, -90);
  EXPECT_EQ(network.Stations[8].Longitude, -91);
  EXPECT_EQ(network.Stations[8].Latitude, 31);
  EXPECT_FALSE(network.Stations[6].Known);
  EXPECT_FALSE(network.Stations[9].Known);
  EXPECT_EQ(network.Stations.count(12), 0u);
}

TEST(SurveyStations, texts_are_cut_to_eighty_characters_not_bytes) {
  std::string accented;
  for (int k = 0; k < 90; ++k) accented += "é";
  EXPECT_EQ(Survey_Text(accented).size(), 160u);
  EXPECT_EQ(Survey_Text(std::string(100, 'a')), std::string(80, 'a'));
  EXPECT_EQ(Survey_Text("Corner"), "Corner");
}

// Cancels at the first progress report.
class TCancelAtOnce : public IZardozFace {
 public:
  void Show_Line(const std::string&) override {}
  void Progress(int, const std::string&) override { Zardoz_Cancelled = true; }
  void Clear() override {}
  void Close() override {}
  int Show_Box(const TZardozBox&) override { return mrOk; }
  int Confirm_Halt(const std::string&) override { return mrCancel; }
};

using kml_test::KmlProjectTest;

// A survey stopped by Cancel fails and leaves neither document nor package.
TEST_F(KmlProjectTest, ACancelledSurveyToPointsWritesNothing) {
  TSuperGrid sheet(Generic_Personality);
  sheet.Clear(8, 10);
  sheet.Define_Column(2, "Point");
  sheet.Define_Column(3, "Lon", ctXY, XY_DD);
  sheet.Define_Column(4, "Lat", ctXY, XY_DD);
  sheet.Set_Cells(2, sheet.Grid_Row_Of(1), "1");
  sheet.Set_Cells(3, sheet.Grid_Row_Of(1), "-105");
  sheet.Set_Cells(4, sheet.Grid_Row_Of(1), "40");
  TGeSurveyPointsOptions options;
  options.Point_Number_Column = 2;
  options.X_Column = 3;
  options.Y_Column = 4;
  TCancelAtOnce face;
  Set_Zardoz_Face(&face);
  const bool written = Survey_To_GE_Points(sheet, options, {});
  Set_Zardoz_Face(nullptr);
  Zardoz_Cancelled = false;
  EXPECT_FALSE(written);
  for (const char* name : {"Globrix_000.kmz", "Globrix_000.kml"})
    EXPECT_FALSE(std::filesystem::exists(project() / name)) << name;
  // Run again without the cancel, the same survey gives its package.
  EXPECT_TRUE(Survey_To_GE_Points(sheet, options, {}));
  EXPECT_TRUE(std::filesystem::exists(project() / "Globrix_000.kmz"));
}

}  // namespace
