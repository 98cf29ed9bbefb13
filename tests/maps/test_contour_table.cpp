/*
 * Checks the contour levels that Generate_Contour_Table returns for regular, labelled, logarithmic
 * and lookup-table requests, and the requests it answers with an empty list. Each test passes
 * literal ranges and intervals and compares the resulting heights, label flags, label texts or
 * pens with values worked out by hand or by a separate formula. The two constant pens differ in
 * style, width and colour, so a level shows which one it was given. The lookup-table test also
 * installs a reader that outlives the call, so it has to be cleared again before the test ends.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "graphics_tables/graphics_fixture.h"
#include "maps/contour_table.h"

namespace {

const LType labelled_pen{psSolid, 3, 255};
const LType plain_pen{psDash, 1, 0};

std::vector<double> values(const TContourLevelList& levels) {
  std::vector<double> z;
  for (const auto& level : levels) z.push_back(level.z);
  return z;
}

struct RegularCase {
  const char* name;
  double z_min, z_max, interval;
  std::vector<double> expected;
};

class ContourTableTest : public ov_test::GraphicsTest {};

// A level list starts by rounding the minimum up to a multiple of the interval: 5 with interval 10
// starts at 10, and -15 starts at -10. That first level is kept even when it lies above the
// maximum, so the range 5 to 8 still gives 10.
TEST_F(ContourTableTest, RegularLevelsStartAtTheFirstMultipleNotBelowTheMinimum) {
  const RegularCase cases[] = {
      {"minimum on a multiple", 10, 30, 10, {10, 20, 30}},
      {"minimum between multiples", 5, 30, 10, {10, 20, 30}},
      {"negative minimum", -15, 10, 10, {-10, 0, 10}},
      {"range inside one interval", 5, 8, 10, {10}},
      // Levels accumulate by addition: 0.1 + 0.1 + 0.1 lies just above 0.3.
      {"fractional interval", 0.05, 0.3, 0.1, {0.1, 0.2}},
  };
  for (const RegularCase& c : cases) {
    const TContourLevelList levels = Generate_Contour_Table(ctRegular, "", false, c.z_min, c.z_max, c.interval, 0,
                                                            labelled_pen, plain_pen, false, 1, false);
    const std::vector<double> z = values(levels);
    // Stops on a size mismatch, because the loop below indexes both vectors with the same k.
    ASSERT_EQ(z.size(), c.expected.size()) << c.name;
    for (std::size_t k = 0; k < z.size(); ++k) EXPECT_NEAR(z[k], c.expected[k], 1E-9) << c.name;
    for (const auto& level : levels) {
      EXPECT_FALSE(level.label_it) << c.name;
      EXPECT_EQ(level.style, psDash) << c.name;
    }
  }
}

TEST_F(ContourTableTest, LabelIntervalPicksTheLabelledLevelsAndTheirPen) {
  const TContourLevelList levels =
      Generate_Contour_Table(ctRegularAlternate, "", true, 0, 200, 10, 50, labelled_pen, plain_pen, false, 0, false);
  ASSERT_EQ(levels.size(), 21u);
  for (const auto& level : levels) {
    // Adding 0.5 before the cast rounds to the nearest whole number, so a level accumulated to
    // 49.9999 still counts as 50. This works only because the levels here are not negative.
    const bool expected = static_cast<int>(level.z + 0.5) % 50 == 0;
    EXPECT_EQ(level.label_it, expected) << level.z;
    EXPECT_EQ(level.width, expected ? 3 : 1) << level.z;
    EXPECT_EQ(level.color, expected ? 255 : 0) << level.z;
  }
  // Index 5 is 0 + 5 * 10, the first labelled level after zero.
  EXPECT_EQ(levels[5].lab, "50");
}

TEST_F(ContourTableTest, LabelledLevelsAreTheMultiplesOfTheLabelIntervalAtAnyMagnitude) {
  struct LabelCase {
    const char* name;
    double z_min, z_max, interval, label_interval;
  };
  // In the last case the intervals do not divide each other: steps of 0.3 meet whole numbers only
  // at multiples of 3, so 0.9 and 1.2 must stay unlabelled.
  const LabelCase cases[] = {
      {"elevations", 1000, 1003, 0.1, 1},
      {"total magnetic field", 100000, 100003, 0.1, 1},
      {"tiny values", 0, 5E-6, 1E-7, 1E-6},
      {"misaligned intervals", 0, 6, 0.3, 1},
  };
  for (const LabelCase& c : cases) {
    const TContourLevelList levels = Generate_Contour_Table(ctRegular, "", true, c.z_min, c.z_max, c.interval,
                                                            c.label_interval, labelled_pen, plain_pen, false, 3, false);
    ASSERT_FALSE(levels.empty()) << c.name;
    int labelled = 0;
    for (const auto& level : levels) {
      const double multiples = level.z / c.label_interval;
      // The tolerance is a fraction of the label interval, not an absolute height, so the same
      // test serves steps of 1E-7 and values near 100000. The nearest unlabelled levels are about
      // 0.1 of an interval away, far outside 1E-3.
      const bool expected = std::fabs(multiples - std::round(multiples)) < 1E-3;
      EXPECT_EQ(level.label_it, expected) << c.name << " " << level.z;
      labelled += level.label_it;
    }
    // Keeps the comparison above from passing on a list where no level is expected to be labelled.
    EXPECT_GE(labelled, 2) << c.name;
  }
}

// The digits argument is 0 in these calls, yet 0.25 keeps both decimals: with the automatic flag
// set, the text follows the values instead.
TEST_F(ContourTableTest, AutomaticDecimalsTrimTheLabelText) {
  const TContourLevelList levels =
      Generate_Contour_Table(ctRegular, "", true, 0, 1, 0.25, 0.25, labelled_pen, plain_pen, true, 0, false);
  ASSERT_EQ(levels.size(), 5u);
  EXPECT_EQ(levels[1].lab, "0.25");
  EXPECT_EQ(levels[2].lab, "0.5");
  // Whole intervals over a range that would allow a decimal get none.
  const TContourLevelList whole =
      Generate_Contour_Table(ctRegular, "", true, 150, 260, 20, 40, labelled_pen, plain_pen, true, 0, false);
  ASSERT_EQ(whole.size(), 6u);
  // The levels run 160, 180, 200 and on to 260, so the third is 200.
  EXPECT_EQ(whole[2].lab, "200");
  const TContourLevelList halves =
      Generate_Contour_Table(ctRegular, "", true, 150, 260, 2.5, 5, labelled_pen, plain_pen, true, 0, false);
  EXPECT_EQ(halves[1].lab, "152.5");
}

TEST_F(ContourTableTest, LogarithmicLevelsPutSubdivisionsFirst) {
  TContourLevelList levels =
      Generate_Contour_Table(ctLogarithmic, "", true, 20, 50, 0, 0, labelled_pen, plain_pen, false, 0, false);
  ASSERT_EQ(levels.size(), 1u);
  // The first power of ten not below 20 is 100; it is returned although it exceeds the maximum of
  // 50.
  EXPECT_DOUBLE_EQ(levels[0].z, 100);
  EXPECT_TRUE(levels[0].label_it);

  levels = Generate_Contour_Table(ctLogarithmic, "", true, 0.5, 2000, 0, 0, labelled_pen, plain_pen, false, 0, true);
  // Four decades (1, 10, 100, 1000) each bring nine subdivisions, followed by the four labelled
  // powers themselves.
  ASSERT_EQ(levels.size(), 36u + 4u);
  for (int decade = 0; decade < 4; ++decade)
    for (int k = 2; k <= 10; ++k) {
      // Decade 1 with k = 3 reads index 10, which holds 30. At k = 10 the subdivision equals the
      // next power of ten, so 10, 100 and 1000 occur twice, once plain and once labelled.
      const auto& level = levels[decade * 9 + (k - 2)];
      EXPECT_NEAR(level.z, k * std::pow(10.0, decade), 1E-9);
      EXPECT_FALSE(level.label_it);
      EXPECT_TRUE(level.lab.empty());
    }
  const char* texts[] = {"1", "10", "100", "1,000"};
  for (int k = 0; k < 4; ++k) {
    EXPECT_NEAR(levels[36 + k].z, std::pow(10.0, k), 1E-9);
    EXPECT_TRUE(levels[36 + k].label_it);
    EXPECT_EQ(levels[36 + k].lab, texts[k]);
  }
  levels = Generate_Contour_Table(ctLogarithmic, "", false, 0.002, 0.002, 0, 0, labelled_pen, plain_pen, false, 0,
                                  false);
  ASSERT_EQ(levels.size(), 1u);
  EXPECT_EQ(levels[0].lab, "0.01");
}

TEST_F(ContourTableTest, UnusableRequestsGiveNoLevels) {
  EXPECT_TRUE(Generate_Contour_Table(ctRegular, "", false, 0, 10, 0, 0, labelled_pen, plain_pen, false, 0, false)
                  .empty());
  EXPECT_TRUE(Generate_Contour_Table(ctRegular, "", true, 0, 10, 1, -5, labelled_pen, plain_pen, false, 0, false)
                  .empty());
  EXPECT_TRUE(Generate_Contour_Table(7, "", false, 0, 10, 1, 0, labelled_pen, plain_pen, false, 0, false).empty());
  // A grid without data reaches the null value: refused at once instead of stepping forever.
  EXPECT_TRUE(Generate_Contour_Table(ctRegular, "", true, -1E27, 100, 10, 50, labelled_pen, plain_pen, false, 0, false)
                  .empty());
  EXPECT_TRUE(Generate_Contour_Table(ctRegular, "", false, 0, 1E9, 1, 0, labelled_pen, plain_pen, false, 0, false)
                  .empty());
  // Values far from zero start at the right multiple without stepping all the way there.
  EXPECT_EQ(values(Generate_Contour_Table(ctRegular, "", false, 4.0000003E9, 4.0000005E9, 100, 0, labelled_pen,
                                          plain_pen, false, 0, false)),
            (std::vector<double>{4.0000003E9, 4.0000004E9, 4.0000005E9}));
  // A count of 10001 levels is still accepted, while the request above for about 1E9 levels is
  // refused; a limit on the count has to lie between them.
  EXPECT_EQ(Generate_Contour_Table(ctRegular, "", false, 0, 10000, 1, 0, labelled_pen, plain_pen, false, 0, false)
                .size(),
            10001u);
}

TEST_F(ContourTableTest, LookupTableLevelsComeFromTheInstalledReaderInTableOrder) {
  Set_Contour_Table_Reader(nullptr);
  EXPECT_TRUE(Generate_Contour_Table(ctLookupTable, "Levels", false, 0, 10, 1, 0, labelled_pen, plain_pen, false, 0,
                                     false)
                  .empty());
  // Pushes 7 before 3 so that any sorting would show, and stores the name it receives as a label
  // to prove that the table name is passed through.
  Set_Contour_Table_Reader([](const std::string& name, TContourLevelList& levels) {
    contour_description_type a;
    a.z = 7;
    a.lab = name;
    a.label_it = true;
    levels.push_back(a);
    contour_description_type b;
    b.z = 3;
    levels.push_back(b);
  });
  const TContourLevelList levels =
      Generate_Contour_Table(ctLookupTable, "Levels", false, 0, 10, 1, 0, labelled_pen, plain_pen, false, 0, false);
  // Cleared before the assertions, since a failing ASSERT returns from the test at once and would
  // leave this reader installed for later tests.
  Set_Contour_Table_Reader(nullptr);
  ASSERT_EQ(values(levels), (std::vector<double>{7, 3}));
  EXPECT_EQ(levels[0].lab, "Levels");
  EXPECT_TRUE(levels[0].label_it);
}

}  // namespace
