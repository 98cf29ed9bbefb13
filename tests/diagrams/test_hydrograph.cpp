#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/date_time.h"
#include "diagram_checks.h"
#include "diagrams/hydrograph.h"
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
