// Point logs standardized by the built program from a script on the sample
// project: each borehole's samples as (value - mid line) / standard
// deviation, split by saturation, with the mid lines stored in a Location
// field, against figures worked out by hand.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "lithology_logs/batch_project.h"
#include "tools/analyses/stat_o_matic.h"

namespace ov_test {
namespace {

// S-1 .. S-4 hold temperatures 5, 15, 25, 35 at those depths; B-1 10 and 12
// at 1 and 2; the disabled A-2 -1 at 3. S-1's saturation track is dry from
// 0 to 20 and wet from 20 to 30.
class StatOMaticBatchTest : public LogsBatchTest {
 protected:
  int standard = 0, saturation = 0;
  void add_rows() override {
    standard = add_type("PointType", "Standardized");
    saturation = add_type("IntervalType", "Saturation");
    add_interval(saturation, s.S1, 0, 20, 0);
    add_interval(saturation, s.S1, 20, 30, 1);
    db.Execute("ALTER TABLE [Location] ADD COLUMN [MidLine] REAL");
    db.Execute("ALTER TABLE [Location] ADD COLUMN [WetMidLine] REAL");
  }
  void standardize(const std::string& lines) {
    run(std::string(Logs_Project_Lines) + "DEFINE: STATOMATIC INPUT_TRACK " + std::to_string(p.Temperature) +
        "\nDEFINE: STATOMATIC OUTPUT_TRACK " + std::to_string(standard) +
        "\nDEFINE: BM_EXCHANGE EXPORT_ALL_LOGS 2\n" + lines + "EXECUTE: statomatic\n");
  }
  std::vector<double> output(int bhid) {
    std::vector<double> values;
    for (const auto& row : numbers("SELECT [Value] FROM [Point] WHERE [PointTypeId] = " + std::to_string(standard) +
                                   " AND [BhId] = " + std::to_string(bhid) + " ORDER BY [Depth]"))
      values.push_back(row[0]);
    return values;
  }
  static void expect_near(const std::vector<double>& got, const std::vector<double>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t k = 0; k < want.size(); ++k) EXPECT_NEAR(got[k], want[k], 1e-9) << k;
  }
};

// Means: S-1 20 with deviation sqrt(125); B-1 11 with deviation 1. The
// disabled A-2 gets nothing.
TEST_P(StatOMaticBatchTest, enabled_boreholes_are_standardized_by_their_mean) {
  standardize("DEFINE: STATOMATIC MID_LINE_CHOICE 1\nDEFINE: STATOMATIC USE_SATURATION No\n");
  ASSERT_EQ(exit_code, 0) << errors;
  const double d = std::sqrt(125.0);
  expect_near(output(s.S1), {-15 / d, -5 / d, 5 / d, 15 / d});
  expect_near(output(p.B1), {-1, 1});
  EXPECT_TRUE(output(p.A2).empty());
}

// Dry samples 5 and 15: lower median 5, deviation 5, giving 0 and 2. Wet
// ones 25 and 35 (35 lies below the wet interval's base and still counts
// as wet): constant 30, deviation 5, giving -1 and 1. The mid lines go to
// the Location fields. S-2 has no saturation track: all its samples are
// dry, and its wet group, empty, stores no mid line.
TEST_P(StatOMaticBatchTest, saturated_samples_have_a_mid_line_of_their_own) {
  standardize("DEFINE: STATOMATIC USE_SATURATION Yes\nDEFINE: STATOMATIC SATURATION_TRACK " +
              std::to_string(saturation) +
              "\nDEFINE: STATOMATIC MID_LINE_CHOICE 2\nDEFINE: STATOMATIC SAVE_MIDLINE Yes\n"
              "DEFINE: STATOMATIC OUT_FIELD_NAME MidLine\nDEFINE: STATOMATIC SAT_MID_LINE_CHOICE 4\n"
              "DEFINE: STATOMATIC SAT_CONSTANT_VALUE 30\nDEFINE: STATOMATIC SAT_SAVE_MIDLINE Yes\n"
              "DEFINE: STATOMATIC SAT_OUT_FIELD_NAME WetMidLine\n");
  ASSERT_EQ(exit_code, 0) << errors;
  expect_near(output(s.S1), {0, 2, -1, 1});
  const auto s1 = numbers("SELECT [MidLine], [WetMidLine] FROM [Location] WHERE [BhId] = " + std::to_string(s.S1));
  ASSERT_EQ(s1.size(), 1u);
  EXPECT_EQ(s1[0], (std::vector<double>{5, 30}));
  // S-2: 5, 15, 25, 35 all dry, lower median 15, deviation sqrt(125).
  const double d = std::sqrt(125.0);
  expect_near(output(s.S2), {-10 / d, 0, 10 / d, 20 / d});
}

// A Location field that is not there stops the run before any track is
// written: its name never reaches a statement.
TEST_P(StatOMaticBatchTest, an_unknown_location_field_is_refused) {
  standardize("DEFINE: STATOMATIC MID_LINE_CHOICE 5\nDEFINE: STATOMATIC IN_FIELD_NAME Name] FROM [Point\n");
  EXPECT_NE(exit_code, 0);
  EXPECT_NE(errors.find("The Location table has no field"), std::string::npos) << errors;
  EXPECT_TRUE(output(s.S1).empty());
}

INSTANTIATE_TEST_SUITE_P(SQLite, StatOMaticBatchTest, ::testing::Values(TDbProvider::SQLite));

// The group statistics by their rules: the lower of the two middle values,
// and the mode's class of 100 between the extremes (all alike: the value).
TEST(StatOMatic, lower_median_and_mode) {
  EXPECT_EQ(TStatOMatic::Lower_Median({4, 1, 3, 2}), 2);
  EXPECT_EQ(TStatOMatic::Lower_Median({5}), 5);
  EXPECT_EQ(TStatOMatic::Mode_Of({7, 7, 7}), 7);
  // 0 and 99 span the classes one unit each: 3 occurs most.
  EXPECT_DOUBLE_EQ(TStatOMatic::Mode_Of({0, 3, 3, 50, 99}), 3);
}

}  // namespace
}  // namespace ov_test
