/*
 * Runs the interval and point data handlers against the test database and checks the particles
 * they collect. Each test fills in a handler's fields, calls Process with the kind of data wanted
 * and then reads Particles and the counters. Duplicate removal and the date window are switched on
 * through program variables instead, which have to be set before Process is called. Where a
 * position is hard to state as a number, a second handler without reduction supplies the expected
 * one.
 */
#include <gtest/gtest.h>

#include "extraction/extraction_db_fixture.h"
#include "modeling/extraction/data_handler.h"

namespace ov_test {
namespace {

class DataHandlerTest : public ExtractionDbTest {};

TEST_P(DataHandlerTest, IntervalDataOfEnabledBoreholesAtTheirMiddles) {
  idata_handler_object handler;
  handler.track = p.Gold;
  ASSERT_TRUE(handler.Process(IData_Particles, nullptr));
  const TParticles& s = handler.Particles;
  ASSERT_EQ(s.Population, 3);  // A-2 is disabled
  EXPECT_EQ(s.G.Title, "G (Gold)");
  const TParticle first = s.Get_Particle(0);
  EXPECT_EQ(first.ID, p.B1);
  EXPECT_DOUBLE_EQ(first.D1, 0);
  EXPECT_DOUBLE_EQ(first.D2, 5);
  // The middle of 0 to 5; X3, Y3 and Z3 belong to this depth.
  EXPECT_DOUBLE_EQ(first.D3, 2.5);
  EXPECT_NEAR(first.X3, 100, 1E-9);
  EXPECT_NEAR(first.Y3, 200, 1E-9);
  // The elevation falls by the full interval length of 5, as in a vertical hole.
  EXPECT_NEAR(first.Z1 - first.Z2, 5, 1E-9);
  EXPECT_NEAR(first.Z3, (first.Z1 + first.Z2) / 2, 1E-9);
  EXPECT_DOUBLE_EQ(first.G, 1.5);
  const TParticle inclined = s.Get_Particle(2);
  EXPECT_EQ(inclined.ID, p.C3);
  EXPECT_DOUBLE_EQ(inclined.D3, 3);
  // 3 along a hole dipping 30 degrees towards the east.
  EXPECT_NEAR(inclined.X3, 3 * std::cos(std::acos(-1.0) / 6), 1E-6);
  // At a dip of 30 degrees the elevation falls by half the length drilled, so a drop of 1 means an
  // interval of length 2 around depth 3, from 2 to 4.
  EXPECT_NEAR(inclined.Z1 - inclined.Z2, 1, 1E-6);
  EXPECT_DOUBLE_EQ(inclined.G, 0.6);
}

TEST_P(DataHandlerTest, ReductionsKeepOnePointPerBorehole) {
  struct TCase {
    T_Gvalue_Extraction_Type type;
    double g, d3;
  };
  // The lowest or highest interval keeps its own depths (the high one is
  // 5 .. 10); sums and means take the first interval's.
  for (const TCase& c : {TCase{extract_low_g_data, 1.5, 2.5}, TCase{extract_high_g_data, 2.5, 7.5},
                         TCase{extract_sum_g_data, 4, 2.5}, TCase{extract_average_g_data, 2, 2.5}}) {
    idata_handler_object handler;
    handler.track = p.Gold;
    handler.single_log = true;
    handler.log_name = "B-1";
    handler.extraction_type = c.type;
    ASSERT_TRUE(handler.Process(IData_Particles, nullptr));
    ASSERT_EQ(handler.Particles.Population, 1) << c.type;
    EXPECT_DOUBLE_EQ(handler.Particles.G.Dat[0], c.g) << c.type;
    EXPECT_DOUBLE_EQ(handler.Particles.D3.Dat[0], c.d3) << c.type;
  }
  // The high value's position is taken over by the one point.
  idata_handler_object handler;
  handler.track = p.Gold;
  handler.single_log = true;
  handler.log_name = "B-1";
  handler.extraction_type = extract_high_g_data;
  handler.Process(IData_Particles, nullptr);
  idata_handler_object all;
  all.track = p.Gold;
  all.single_log = true;
  all.log_name = "B-1";
  all.Process(IData_Particles, nullptr);
  // Index 1 of the unreduced set is the second interval, the one with the high value 2.5.
  EXPECT_DOUBLE_EQ(handler.Particles.Z3.Dat[0], all.Particles.Z3.Dat[1]);
}

TEST_P(DataHandlerTest, DuplicateIntervalsWithinOneBoreholeAreDroppedAndReported) {
  // The new row repeats the depths 0 to 5 of an existing interval with another value, 9, so the
  // match rests on position and not on the value. Four rows are read and three remain.
  db.Execute("INSERT INTO [Interval] ([IntervalTypeId], [BhId], [Depth1], [Depth2], [Value]) VALUES (:t, :b, 0, 5, 9)",
             {{"t", TDbValue::Integer(p.Gold)}, {"b", TDbValue::Integer(p.B1)}});
  SetVarBool("SPATIAL_FILTER", "REMOVE_DUPLICATES", true);
  idata_handler_object handler;
  handler.track = p.Gold;
  handler.Create_Report = true;
  ASSERT_TRUE(handler.Process(IData_Particles, nullptr));
  EXPECT_EQ(handler.Particles.Population, 3);
  EXPECT_EQ(handler.duplicates, 1);
  std::string report;
  // Each line gets its own line end, so the searches below also fix where a line stops: a count of
  // 1 would not match 10.
  for (const std::string& line : G_Filter_Report) report += line + "\n";
  EXPECT_NE(report.find("   Duplicate Point Removed: Borehole ID = B-1.  Depth1 = 0.00\n"), std::string::npos);
  EXPECT_NE(report.find("   Duplicates " + std::string(30, '.') + " 1\n"), std::string::npos);
  EXPECT_NE(report.find("   Population " + std::string(30, '.') + " 3\n"), std::string::npos);
}

TEST_P(DataHandlerTest, IntervalResamplingEnclosingOrBogus) {
  idata_handler_object handler;
  handler.track = p.Gold;
  handler.single_log = true;
  handler.log_name = "B-1";
  handler.G_Filter.resample = true;
  // Each sample stands for a step of 10 around its depth, so the one at 15 covers 10 to 20. Depth
  // 5 touches both 0 .. 5 and 5 .. 10 and takes 1.5 from the upper. Depths 15 and 25 lie below
  // both intervals and get the bogus value, which makes one interpolated and two bogus points.
  handler.G_Filter.resample_interval = 10;
  handler.G_Filter.resample_method = 1;
  handler.G_Filter.add_bogus_values = true;
  handler.G_Filter.bogus_value = -9;
  ASSERT_TRUE(handler.Process(IData_Particles, nullptr));
  // Depths 5, 15, 25 on a 30-long hole: 5 is in the first interval (the upper one).
  const TParticles& s = handler.Particles;
  ASSERT_EQ(s.Population, 3);
  EXPECT_DOUBLE_EQ(s.D3.Dat[0], 5);
  EXPECT_DOUBLE_EQ(s.G.Dat[0], 1.5);
  EXPECT_DOUBLE_EQ(s.D1.Dat[1], 10);
  EXPECT_DOUBLE_EQ(s.D2.Dat[1], 20);
  EXPECT_DOUBLE_EQ(s.G.Dat[1], -9);
  EXPECT_EQ(handler.interpolated_points, 1);
  EXPECT_EQ(handler.bogus_points, 2);
}

TEST_P(DataHandlerTest, TheLowestPointKeepsItsOwnDepthAndPosition) {
  // B-1's lowest temperature is its first sample (depth 1), not the last read.
  pdata_handler_object all;
  all.track = p.Temperature;
  all.single_log = true;
  all.log_name = "B-1";
  ASSERT_TRUE(all.Process(PData_Particles, nullptr));
  pdata_handler_object low;
  low.track = p.Temperature;
  low.single_log = true;
  low.log_name = "B-1";
  low.extraction_type = extract_low_g_data;
  ASSERT_TRUE(low.Process(PData_Particles, nullptr));
  ASSERT_EQ(low.Particles.Population, 1);
  EXPECT_DOUBLE_EQ(low.Particles.G.Dat[0], 10);
  EXPECT_DOUBLE_EQ(low.Particles.D3.Dat[0], 1);
  // The reduced point must carry the first sample's elevation, index 0 in the full set.
  EXPECT_DOUBLE_EQ(low.Particles.Z3.Dat[0], all.Particles.Z3.Dat[0]);
}

TEST_P(DataHandlerTest, PointDataLinearAndSplineResampling) {
  pdata_handler_object linear;
  linear.track = p.Temperature;
  linear.single_log = true;
  linear.log_name = "B-1";
  linear.G_Filter.resample = true;
  // Both ends of the hole are sampled, so a length of 30 in steps of 1 gives 31 points.
  linear.G_Filter.resample_interval = 1;
  linear.G_Filter.resample_method = 4;
  ASSERT_TRUE(linear.Process(PData_Particles, nullptr));
  // Depths 0 .. 30: 0 and 1 take the first sample, 2 the second, deeper ones 0.
  ASSERT_EQ(linear.Particles.Population, 31);
  EXPECT_DOUBLE_EQ(linear.Particles.G.Dat[0], 10);
  EXPECT_DOUBLE_EQ(linear.Particles.G.Dat[1], 10);
  EXPECT_DOUBLE_EQ(linear.Particles.G.Dat[2], 12);
  EXPECT_DOUBLE_EQ(linear.Particles.G.Dat[3], 0);

  pdata_handler_object spline;
  spline.track = p.Temperature;
  spline.single_log = true;
  spline.log_name = "B-1";
  spline.G_Filter.resample = true;
  spline.G_Filter.resample_interval = 0.5;
  spline.G_Filter.resample_method = 3;
  ASSERT_TRUE(spline.Process(PData_Particles, nullptr));
  // Here only the span between the samples at 1 and 2 is covered, not the whole hole.
  ASSERT_EQ(spline.Particles.Population, 3);  // 1, 1.5, 2
  // The straight line between 10 and 12 gives 11 at the middle. With second derivatives of 0.5 at
  // the first point and 0 at the last, the cubic term adds (0.125 - 0.5) * 0.5 / 6 = -0.03125,
  // hence 10.96875.
  EXPECT_DOUBLE_EQ(spline.Particles.D3.Dat[1], 1.5);
  // The first point is held at second derivative 0.5, so two points bend.
  EXPECT_NEAR(spline.Particles.G.Dat[1], 10.96875, 1E-9);
}

TEST_P(DataHandlerTest, TimeIntervalDataPassTheDateWindow) {
  SetVarBool("TIME", "FILTER", true);
  SetVarBool("TIME", "EXACT_DATE", true);
  SetVarFloat("TIME", "TARGET_DATE", 43862);  // 2020-02-01
  idata_handler_object handler;
  handler.track = p.Level;
  ASSERT_TRUE(handler.Process(TData_Particles, nullptr));
  ASSERT_EQ(handler.Particles.Population, 1);
  EXPECT_DOUBLE_EQ(handler.Particles.G.Dat[0], 5);
  EXPECT_DOUBLE_EQ(handler.Particles.Time.Dat[0], 43862);

  // The exact date and the target date stay set; with the filter off they no longer matter and
  // both rows come through.
  SetVarBool("TIME", "FILTER", false);
  idata_handler_object all;
  all.track = p.Level;
  ASSERT_TRUE(all.Process(TData_Particles, nullptr));
  EXPECT_EQ(all.Particles.Population, 2);
}

TEST_P(DataHandlerTest, ReportLinesArePaddedWithDots) {
  // Label, space and dots together fill 44 characters: 26 + 1 + 17. With 43 letters no room is
  // left for dots, and the spaces on either side of them remain as two.
  EXPECT_EQ(Handler_Report_Line(std::string(26, 'a'), "v"), std::string(26, 'a') + " " + std::string(17, '.') + " v");
  EXPECT_EQ(Handler_Report_Line(std::string(43, 'a'), "v"), std::string(43, 'a') + "  v");
}

OV_DB_PROVIDERS(DataHandlerTest);

}  // namespace
}  // namespace ov_test
