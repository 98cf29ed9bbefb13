#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "core/date_time.h"
#include "diagram_checks.h"
#include "diagrams/hydrograph.h"
#include "plot2d/sc_polyfill.h"
#include "plot2d/sc_symbol.h"
#include "plot2d/sc_text.h"

namespace {

namespace fs = std::filesystem;

double day(int year, int month, int d) {
  double value = 0;
  Try_Encode_Date(year, month, d, value);
  return value;
}

TEST(HydrographTimeSteps, steps_coarsen_before_they_crowd_and_months_start_on_the_first) {
  const TDate_Amount_Dat none;
  // 15 minutes over 1000 days would be 96000 steps: every 15 hours instead.
  const std::vector<THydrograph_Step> minutes = Hydrograph_Time_Steps(2, 15, 0, 1000, none);
  ASSERT_EQ(minutes.size(), 1600u);
  EXPECT_NEAR(minutes[1].time, 15.0 / 24, 1E-12);
  // A quarter day over 5000 days doubles to a half day: 10000 steps.
  const std::vector<THydrograph_Step> days = Hydrograph_Time_Steps(4, 0.25, 0, 5000, none);
  ASSERT_EQ(days.size(), 10000u);
  EXPECT_NEAR(days[1].time, 0.5, 1E-12);
  // Every third month from the first first-of-month inside the range.
  const std::vector<THydrograph_Step> months =
      Hydrograph_Time_Steps(5, 3, day(2009, 12, 20), day(2011, 1, 1), none);
  ASSERT_EQ(months.size(), 4u);
  EXPECT_EQ(months[0].time, day(2010, 1, 1));
  EXPECT_EQ(months[3].time, day(2010, 10, 1));
  // Steps that would never end give none.
  EXPECT_TRUE(Hydrograph_Time_Steps(4, 0, 0, 10, none).empty());
  EXPECT_TRUE(Hydrograph_Time_Steps(5, 0.4, 0, 100, none).empty());
  EXPECT_TRUE(Hydrograph_Time_Steps(9, 1, 0, 100, none).empty());
  // The samples' own dates and texts.
  TDate_Amount_Dat series;
  series.Init();
  series.Add({"first", 10, 1});
  series.Add({"second", 12, -1E27});
  const std::vector<THydrograph_Step> own = Hydrograph_Time_Steps(1, 0, 0, 100, series);
  ASSERT_EQ(own.size(), 2u);
  EXPECT_EQ(own[1].text, "second");
  // A null amount is kept but does not widen the range.
  EXPECT_EQ(series.Y_Max, 1);
  EXPECT_EQ(series.Y_Min, 1);
}

class HydrographScript : public ::testing::Test {
 protected:
  ov_test::ScopedEnvironment environment;
  fs::path site = environment.root() / "Site";
  void SetUp() override {
    fs::create_directories(site);
    environment.set("OV_REGISTRY_FILE", (environment.root() / "none.conf").string());
  }
};

TEST_F(HydrographScript, the_left_series_is_scaled_labelled_and_joined_latest_first) {
  // Dates, water levels and one rainfall (a single right-hand sample is not
  // drawn); a row without an amount and a row switched off are no samples.
  TSuperGrid sheet(Generic_Personality);
  sheet.Define_Column(2, "Date");
  sheet.Define_Column(3, "Level");
  sheet.Define_Column(4, "Rain");
  const char* rows[5][3] = {{"03/15/2014", "30", ""},
                            {"01/02/2014", "10", "4"},
                            {"12/31/2013", "20", ""},
                            {"02/01/2014", "", ""},
                            {"02/10/2014", "99", ""}};
  for (int r = 0; r < 5; ++r)
    for (int c = 0; c < 3; ++c) sheet.Add(c + 2, sheet.Grid_Row_Of(r + 1), std::string_view(rows[r][c]));
  sheet.Set_Row(sheet.Grid_Row_Of(5), false);
  sheet.XML_Save((site / "Levels.ovDat").string(), false);
  std::ofstream(site / "Run.ocl")
      << "DATASHEET: Levels.ovDat\r\n"
         "DEFINE: HYDROGRAPH DATE_COLUMN 2\r\nDEFINE: HYDROGRAPH D1_COLUMN 3\r\nDEFINE: HYDROGRAPH D2_COLUMN 4\r\n"
         "DEFINE: HYDROGRAPH WIDTH 2\r\nDEFINE: HYDROGRAPH HEIGHT 1\r\nDEFINE: HYDROGRAPH LABEL_SIZE 2\r\n"
         "DEFINE: HYDROGRAPH D1_CURVE Yes\r\nDEFINE: HYDROGRAPH D1_CURVE_WIDTH 3\r\n"
         "DEFINE: HYDROGRAPH D1_CURVE_COLOR 701\r\nDEFINE: HYDROGRAPH D1_POINTS Yes\r\n"
         "DEFINE: HYDROGRAPH D1_BARGRAPH No\r\nDEFINE: HYDROGRAPH D1_TITLE Level\r\n"
         "DEFINE: HYDROGRAPH D2_CURVE_COLOR 702\r\nDEFINE: HYDROGRAPH D2_CURVE Yes\r\n"
         "DEFINE: HYDROGRAPH D2_BARGRAPH Yes\r\nDEFINE: HYDROGRAPH D2_TITLE Rain\r\n"
         "DEFINE: HYDROGRAPH LABEL_STYLE 1\r\nDEFINE: HYDROGRAPH TICK_STYLE 4\r\n"
         "DEFINE: HYDROGRAPH TICK_INTERVAL 7\r\n"
         "DEFINE: GENERAL 2D_OUTPUT Hydrograph.Ov2D\r\nEXECUTE: hydrograph\r\n";
  const ov_test::batch_run result = ov_test::Run_Batch_Script(site / "Run.ocl");
  ASSERT_EQ(result.exit_code, 0) << result.errors;
  std::unique_ptr<TGPrime> p = ov_test::Load_Plot(site / "Hydrograph.Ov2D");
  ASSERT_NE(p, nullptr);

  // Levels 10 .. 30 widened twice by 1 %: 9.596 .. 30.404, span 20.808 and
  // labels every 5 from 10; 74 days widened likewise: 76.9896 days from
  // 31 December 2013 less 1.4948 days.
  const double y0 = 9.596, span_y = 20.808, x0 = day(2013, 12, 31) - 1.4948, span_x = 76.9896;
  std::vector<std::string> values;
  for (const TScText* t : ov_test::All_Of<TScText>(*p, TSCKind::Text))
    if (t->fForeground == 701 && std::fabs(t->Vertices()[0].x + 0.06) < 1E-9) {
      values.push_back(t->fText);
      EXPECT_EQ(t->fHAlign, 2);
    }
  EXPECT_EQ(values, (std::vector<std::string>{"10", "15", "20", "25", "30"}));
  // The curve joins the samples latest first.
  const std::vector<const TSCLine*> curve = ov_test::Lines_Of_Color(*p, 701);
  std::vector<const TSCLine*> pieces;
  for (const TSCLine* l : curve)
    if (l->fLineStyle.width == 3 && l->Vertices()[0].y >= 0 && l->Vertices()[0].x >= 0) pieces.push_back(l);
  ASSERT_EQ(pieces.size(), 2u);
  EXPECT_NEAR(pieces[0]->Vertices()[0].x, (day(2014, 3, 15) - x0) / span_x * 2, 1E-9);
  EXPECT_NEAR(pieces[0]->Vertices()[0].y, (30 - y0) / span_y, 1E-9);
  EXPECT_NEAR(pieces[1]->Vertices()[1].x, (day(2013, 12, 31) - x0) / span_x * 2, 1E-9);
  EXPECT_NEAR(pieces[1]->Vertices()[1].y, (20 - y0) / span_y, 1E-9);
  // Three symbols; the samples' own date texts as labels under the chart.
  EXPECT_EQ(ov_test::All_Of<TSCSymbol>(*p, TSCKind::Symbol).size(), 3u);
  std::vector<std::string> dates;
  for (const TScText* t : ov_test::All_Of<TScText>(*p, TSCKind::Text))
    if (t->fForeground == 701 && t->fAngle == 0 && t->Vertices()[0].y < 0) dates.push_back(t->fText);
  EXPECT_EQ(dates, (std::vector<std::string>{"03/15/2014", "01/02/2014", "12/31/2013"}));
  // The right-hand series has one sample: nothing of it but its title,
  // dashed as a bar graph's.
  for (const TScText* t : ov_test::All_Of<TScText>(*p, TSCKind::Text))
    if (t->fForeground == 702) EXPECT_EQ(t->fText, "-Rain-");
}

}  // namespace

namespace {

// BH-1 with two dated water levels of the aquifer "Water" (8 and 10 m below
// its ground at 50 m), a perched level and an undated one; BH-2 switched off.
const std::string Wells_SQL = R"(SQL:
INSERT INTO [Location] ([Name], [Enabled], [NeedXYZCalc], [Easting], [Northing], [Elevation], [CollarElevation], [TotalDepth], [SymbolTypeId], [Color], [pls_offset_based], [pls_fwl], [pls_fsl]) VALUES ('BH-1', 1, 1, 1000, 2000, 50, 50, 30, 1, 0, 0, 0, 0)
SQL-END:
SQL:
INSERT INTO [AquiferType] ([AquiferTypeId], [Name], [PatternTypeId], [PatternSize], [PatternThick], [Background], [Foreground], [FillPercent], [ShowInLegend]) VALUES (3, 'Water', 0, 3, 1, 16764057, 0, 100, 1)
SQL-END:
SQL:
INSERT INTO [AquiferType] ([AquiferTypeId], [Name], [PatternTypeId], [PatternSize], [PatternThick], [Background], [Foreground], [FillPercent], [ShowInLegend]) VALUES (4, 'Perched', 0, 3, 1, 16764057, 0, 100, 1)
SQL-END:
SQL:
INSERT INTO [Aquifer] ([BhId], [Depth1], [Depth2], [AquiferTypeId], [SampleDate]) SELECT [BhId], 8, 30, 3, '2020-01-15' FROM [Location] WHERE [Name] = 'BH-1'
SQL-END:
SQL:
INSERT INTO [Aquifer] ([BhId], [Depth1], [Depth2], [AquiferTypeId], [SampleDate]) SELECT [BhId], 10, 30, 3, '2020-03-15' FROM [Location] WHERE [Name] = 'BH-1'
SQL-END:
SQL:
INSERT INTO [Aquifer] ([BhId], [Depth1], [Depth2], [AquiferTypeId], [SampleDate]) SELECT [BhId], 2, 4, 4, '2020-02-15' FROM [Location] WHERE [Name] = 'BH-1'
SQL-END:
SQL:
INSERT INTO [Aquifer] ([BhId], [Depth1], [Depth2], [AquiferTypeId]) SELECT [BhId], 12, 30, 3 FROM [Location] WHERE [Name] = 'BH-1'
SQL-END:
SQL:
INSERT INTO [Location] ([Name], [Enabled], [NeedXYZCalc], [Easting], [Northing], [Elevation], [CollarElevation], [TotalDepth], [SymbolTypeId], [Color], [pls_offset_based], [pls_fwl], [pls_fsl]) VALUES ('BH-2', 0, 1, 2000, 1000, 50, 50, 30, 1, 0, 0, 0, 0)
SQL-END:
)";

std::string Crlf(const std::string& text) {
  std::string crlf;
  for (char c : text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return crlf;
}

// The Borehole Manager's hydrograph: the current borehole's water levels of
// one aquifer, as elevations (the interval top below the ground), on the
// right-hand axis.
TEST_F(HydrographScript, a_boreholes_water_levels_of_its_aquifer_are_the_right_hand_series) {
  TSuperGrid sheet(Generic_Personality);
  sheet.Define_Column(2, "Date");
  sheet.Define_Column(3, "Rain");
  sheet.Add(2, sheet.Grid_Row_Of(1), std::string_view("02/01/2020"));
  sheet.Add(3, sheet.Grid_Row_Of(1), std::string_view("5"));
  sheet.XML_Save((site / "Rain.ovDat").string(), false);
  std::string script = std::string(ov_test::Metres_Units_Script) + Wells_SQL + R"(EXECUTE: compute_xyz_all
DATASHEET: Rain.ovDat
DEFINE: HYDROGRAPH DATE_COLUMN 2
DEFINE: HYDROGRAPH D1_COLUMN 3
DEFINE: HYDROGRAPH WIDTH 2
DEFINE: HYDROGRAPH HEIGHT 1
DEFINE: HYDROGRAPH LABEL_SIZE 2
DEFINE: HYDROGRAPH TITLE Levels
DEFINE: HYDROGRAPH INCLUDE_BH_NAME Yes
DEFINE: HYDROGRAPH D2_CURVE Yes
DEFINE: HYDROGRAPH D2_CURVE_WIDTH 1
DEFINE: HYDROGRAPH D2_CURVE_COLOR 702
DEFINE: HYDROGRAPH D2_BARGRAPH No
DEFINE: HYDROGRAPH D2_POINTS No
DEFINE: HYDROGRAPH D1_POINTS No
DEFINE: AQ_UNITS TRACK water
DEFINE: GENERAL 2D_OUTPUT Levels.Ov2D
EXECUTE: bm_hydrograph
)";
  std::ofstream(site / "Run.ocl") << Crlf(script);
  const ov_test::batch_run result = ov_test::Run_Batch_Script(site / "Run.ocl");
  ASSERT_EQ(result.exit_code, 0) << result.errors;
  std::unique_ptr<TGPrime> p = ov_test::Load_Plot(site / "Levels.Ov2D");
  ASSERT_NE(p, nullptr);
  // 42 m on 15 January and 40 m on 15 March (the perched level and the
  // undated one left out): one piece of curve, latest first, on 39.9596 ..
  // 42.0404 with labels every 0.5.
  std::vector<const TSCLine*> curve;
  for (const TSCLine* l : ov_test::Lines_Of_Color(*p, 702))
    if (std::fabs(l->Vertices()[0].y - l->Vertices()[1].y) > 1E-9 &&
        std::fabs(l->Vertices()[0].x - l->Vertices()[1].x) > 1E-9)
      curve.push_back(l);
  ASSERT_EQ(curve.size(), 1u);
  const double y0 = 39.9596, span_y = 2.0808;
  EXPECT_NEAR(curve[0]->Vertices()[0].y, (40 - y0) / span_y, 1E-9);
  EXPECT_NEAR(curve[0]->Vertices()[1].y, (42 - y0) / span_y, 1E-9);
  EXPECT_GT(curve[0]->Vertices()[0].x, curve[0]->Vertices()[1].x);
  std::vector<std::string> values;
  for (const TScText* t : ov_test::All_Of<TScText>(*p, TSCKind::Text))
    if (t->fForeground == 702 && t->fHAlign == 0 && t->fAngle == 90) values.push_back(t->fText);
  EXPECT_EQ(values, (std::vector<std::string>{"40.0", "40.5", "41.0", "41.5", "42.0"}));
  std::vector<std::string> texts;
  for (const TScText* t : ov_test::All_Of<TScText>(*p, TSCKind::Text)) texts.push_back(t->fText);
  EXPECT_NE(std::find(texts.begin(), texts.end(), "BH-1 Levels"), texts.end());
}

// The call-out's pointer leaves from the boundary point nearest to the
// location; a location inside the box, or a plain box, gives the corners.
TEST(HydrographCallout, the_pointer_starts_at_the_nearest_of_sixteen_boundary_points) {
  Rectangle_Type box{};
  box.X_Min = 0, box.Y_Min = 0, box.X_Max = 100, box.Y_Max = 40;
  std::optional<xy_type> leader;
  // Left of the box at mid-height: the left side's midpoint (point 3).
  std::vector<xy_type> balloon = Hydrograph_Callout(box, {-50, 20}, 1, leader);
  ASSERT_EQ(balloon.size(), 18u);
  const double reach = 0.05 * std::hypot(100.0, 40.0);
  EXPECT_NEAR(balloon[2].y, 20 - reach, 1E-9);
  EXPECT_EQ(balloon[3].x, -50);
  EXPECT_NEAR(balloon[4].y, 20 + reach, 1E-9);
  EXPECT_FALSE(leader);
  // Below the right half: point 14 (a quarter from the lower right corner).
  const std::vector<xy_type> boxed = Hydrograph_Callout(box, {80, -30}, 2, leader);
  ASSERT_EQ(boxed.size(), 4u);
  ASSERT_TRUE(leader);
  EXPECT_EQ(leader->x, 75);
  EXPECT_EQ(leader->y, 0);
  EXPECT_EQ(Hydrograph_Callout(box, {50, 20}, 1, leader).size(), 4u);
  EXPECT_TRUE(Hydrograph_Callout(box, {-50, 20}, 7, leader).empty());
}

// The map: BH-1's hydrograph in a box up and right of it, with a balloon
// pointing back at it; the switched-off BH-2 has none.
TEST_F(HydrographScript, the_map_puts_each_enabled_boreholes_hydrograph_in_a_balloon_by_it) {
  TSuperGrid sheet(Generic_Personality);
  sheet.Define_Column(2, "Date");
  sheet.Define_Column(3, "Rain");
  sheet.XML_Save((site / "Rain.ovDat").string(), false);
  const std::string script = std::string(ov_test::Metres_Units_Script) + Wells_SQL + R"(EXECUTE: compute_xyz_all
DATASHEET: Rain.ovDat
DIMENSIONS: 0 3000 10 0 4000 10
DEFINE: HYDROGRAPH DATE_COLUMN 2
DEFINE: HYDROGRAPH D1_COLUMN 3
DEFINE: HYDROGRAPH WIDTH 2
DEFINE: HYDROGRAPH HEIGHT 1
DEFINE: HYDROGRAPH D2_CURVE Yes
DEFINE: HYDROGRAPH D2_POINTS Yes
DEFINE: HYDROGRAPH D2_SYMBOL 3/702
DEFINE: AQ_UNITS TRACK Water
DEFINE: BM_MAP INCLUDE_BOREHOLES No
DEFINE: CALLOUT POSITION 4
DEFINE: CALLOUT OFFSET 2
DEFINE: CALLOUT LEADER_STYLE 1
DEFINE: CALLOUT PERIMETER_COLOR 703
DEFINE: CALLOUT OPAQUE_BACKGROUND Yes
DEFINE: CALLOUT BACKGROUND_COLOR 16777215
DEFINE: MAP_BORDER PLOT_BORDER No
DEFINE: GENERAL 2D_OUTPUT LevelMap.Ov2D
EXECUTE: bm_hydrograph_map
)";
  std::ofstream(site / "Run.ocl") << Crlf(script);
  const ov_test::batch_run result = ov_test::Run_Batch_Script(site / "Run.ocl");
  ASSERT_EQ(result.exit_code, 0) << result.errors;
  std::unique_ptr<TGPrime> p = ov_test::Load_Plot(site / "LevelMap.Ov2D");
  ASSERT_NE(p, nullptr);
  // On a 5,000 m project the box is 100 by 50 m, 100 m up and right of
  // (1000, 2000); the balloon is the box widened by 1 % with a pointer
  // from its lower left corner to the borehole.
  std::vector<const TSCPolyfill*> balloons;
  for (const TSCPolyfill* f : ov_test::All_Of<TSCPolyfill>(*p, TSCKind::Polyfill))
    if (f->fLineStyle.color == 703) balloons.push_back(f);
  ASSERT_EQ(balloons.size(), 1u);
  // (The quarter points along the straight sides are not kept as vertices.)
  bool to_borehole = false, lower_left_corner = false;
  double right = -1E27;
  for (std::int32_t n = 0; n < balloons[0]->Count(); ++n) {
    const xy_type v = balloons[0]->Vertices()[n];
    to_borehole |= std::fabs(v.x - 1000) < 1E-9 && std::fabs(v.y - 2000) < 1E-9;
    lower_left_corner |= std::fabs(v.x - 1099) < 1E-9 && std::fabs(v.y - 2099.5) < 1E-9;
    right = std::max(right, v.x);
  }
  EXPECT_TRUE(to_borehole);
  EXPECT_FALSE(lower_left_corner);
  EXPECT_NEAR(right, 1201, 1E-9);
  // The two levels' symbols inside the box.
  const std::vector<const TSCSymbol*> levels = ov_test::All_Of<TSCSymbol>(*p, TSCKind::Symbol);
  ASSERT_EQ(levels.size(), 2u);
  for (const TSCSymbol* level : levels) {
    EXPECT_GT(level->Vertices()[0].x, 1100);
    EXPECT_LT(level->Vertices()[0].x, 1200);
    EXPECT_GT(level->Vertices()[0].y, 2100);
    EXPECT_LT(level->Vertices()[0].y, 2150);
  }
}

}  // namespace
