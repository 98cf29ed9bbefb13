/*
 * Builds colour band tables and checks the band count, the colour looked up for a value, the free
 * transparent colour and the messages raised. The local Table helper fixes the arguments most
 * cases do not vary, so a case lists little more than scheme, range, interval and cycles. Messages
 * collect in the fixture and are read through box_texts, so they are cleared where a count must
 * belong to one case. The named-table test depends on its order: no loader, then a fake one, then
 * none again.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/errors/ov_error.h"
#include "graphics_fixture.h"
#include "graphics_tables/color_fill.h"
#include "graphics_tables/color_helpers.h"

using ov_test::GraphicsTest;

namespace {

// Colours hold blue in the high byte and red in the low one, the reverse of the usual RRGGBB
// notation.
constexpr TColor Blue = 0xFF0000;
constexpr TColor Red = 0x0000FF;
constexpr TColor Green = 0x00FF00;

// The array is taken by value, so entries that Create_Color_Table hands back are lost here; a test
// that needs them must call the method itself. Scheme 0 runs from Blue to Red, scheme 1 runs Blue,
// Green, Red, and scheme 2 uses the pair 111 and 222.
TColorFill Table(int scheme, double z_min, double z_max, double interval, int cycles, TColorfill_Array colors = {},
                 const std::string& name = "") {
  TColorFill table;
  table.Create_Color_Table(scheme, z_min, z_max, interval, false, 0, false, 0, 111, 222, Blue, Red, Blue, Green, Red,
                           cycles, name, colors);
  return table;
}

}  // namespace

TEST_F(GraphicsTest, ramps_band_the_range_from_the_first_colour_to_the_last) {
  struct TCase {
    int scheme;
    double z_min, z_max, interval;
    int cycles;
    int count;
    double first_width;
    std::vector<std::pair<double, TColor>> colours;  // value, colour
  };
  // Cycles multiply the bands and divide their width: 0 to 10 at interval 1 gives 10 bands, and
  // with 2 cycles 20 bands of 0.5, so the second ramp starts again with Blue just above 5.
  const std::vector<TCase> cases{
      {0, 0, 10, 1, 1, 10, 1, {{0.5, Blue}, {9.5, Red}}},
      {0, 10, 0, -1, 1, 10, 1, {{0.5, Blue}, {9.5, Red}}},  // swapped range, negative interval
      {0, 0, 10, 1, 2, 20, 0.5, {{0.2, Blue}, {4.8, Red}, {5.2, Blue}, {9.8, Red}}},
      {1, 0, 5, 1, 1, 10, 0.5, {{0.2, Blue}, {2.4, Green}, {4.8, Red}}},  // 5 bands is odd: interval 0.5
      {0, 0.5, 9.7, 2, 1, 5, 2, {{0.5, Blue}, {9.5, Red}}},               // widened to 0 .. 10
      {2, 0, 0, 0, 1, 2, 2, {{0, 111}, {1, 222}}},
  };
  for (const TCase& c : cases) {
    const TColorFill table = Table(c.scheme, c.z_min, c.z_max, c.interval, c.cycles);
    // Stops the test on a wrong count, because the next line indexes the first band and an empty
    // table has none.
    ASSERT_EQ(table.Count(), c.count) << c.scheme << " " << c.cycles;
    EXPECT_DOUBLE_EQ(table.colorfill_array[0].max - table.colorfill_array[0].min, c.first_width);
    for (const auto& [value, colour] : c.colours) EXPECT_EQ(table.color(value), colour) << value;
  }
  // A boundary belongs to the lower band; values outside take the top colour.
  const TColorFill table = Table(0, 0, 10, 1, 1);
  // The value 1 is both the top of band 0 to 1 and the bottom of band 1 to 2.
  EXPECT_EQ(table.color(1), table.colorfill_array[0].color);
  EXPECT_EQ(table.color(50), Red);
  EXPECT_EQ(table.color(-50), Red);
  EXPECT_TRUE(box_texts().empty());
}

TEST_F(GraphicsTest, an_interval_larger_than_the_range_is_adjusted_or_leaves_an_empty_table) {
  const TColorFill narrowed = Table(0, 0, 0.05, 1, 1);
  // 0 .. 0.05 widens to 0 .. 1 with interval 1: no adjustment needed.
  EXPECT_EQ(narrowed.Count(), 1);
  // Here the range has no width at all, so unlike 0 to 0.05 it leaves no band.
  const TColorFill empty = Table(0, 5, 5, 1, 1);
  EXPECT_EQ(empty.Count(), 0);
  EXPECT_EQ(empty.color(5), 0);
  // Building the empty table and looking up a colour in it together raise exactly one message, and
  // the lookup still answers 0.
  EXPECT_EQ(box_texts(), std::vector<std::string>{"Color scheme has not been initialized."});
  EXPECT_EQ(empty.GetTransparentColor(0), 0xFFFFFF);
}

TEST_F(GraphicsTest, a_stray_value_or_a_tiny_interval_is_refused_instead_of_billions_of_bands) {
  // One elevation of 1E308 among ordinary ones, an interval far below the
  // range, too many cycles, a range up to infinity: each gives a message and
  // an empty table at once. The largest table allowed is still made.
  struct TCase {
    int scheme;
    double z_min, z_max, interval;
    int cycles;
  };
  // The cases fail in different ways: 100 bands times 1000 cycles makes 100000, 1 / 1E-300 makes
  // 1E300, and 1E308 - (-1E308) overflows a double to infinity before any division by the
  // interval.
  const TCase refused[] = {{0, 0, 1E308, 10, 1}, {1, -50, 1E308, 10, 1}, {0, 0, 1, 1E-300, 1},
                           {0, 0, 100, 1, 1000}, {0, 0, HUGE_VAL, 1, 1}, {1, -1E308, 1E308, 1E290, 1}};
  for (const TCase& c : refused) {
    // Without this, messages of earlier cases would add up and the check for exactly one would
    // fail from the second case on.
    face.boxes.clear();
    const TColorFill table = Table(c.scheme, c.z_min, c.z_max, c.interval, c.cycles);
    EXPECT_EQ(table.Count(), 0) << c.z_max << " " << c.interval;
    ASSERT_EQ(box_texts().size(), 1u);
    EXPECT_NE(box_texts()[0].find("colour bands"), std::string::npos) << box_texts()[0];
  }
  face.boxes.clear();
  EXPECT_EQ(Table(0, 0, 10000, 1, 1).Count(), 10000);
  EXPECT_TRUE(box_texts().empty());
}

TEST_F(GraphicsTest, the_transparent_colour_is_the_first_unused_one_below_white) {
  TColorFill table;
  // White and 0xFFFFFE are both taken, so the search from white downwards first finds 0xFFFFFD
  // free.
  table.CopyColorTable({{0, 1, 0xFFFFFF}, {1, 2, Blue}, {2, 3, 0xFFFFFE}});
  EXPECT_EQ(table.GetTransparentColor(0), 0xFFFFFD);
  // White is the answer although the first band holds it, so the argument affects which bands
  // count as used.
  EXPECT_EQ(table.GetTransparentColor(2), 0xFFFFFF);
  TColorFill other;
  other.CopyColorTable({{0, 1, 0xFFFFFF}, {1, 2, Blue}});
  // 16777214 is 0xFFFFFE, one below white.
  EXPECT_EQ(other.GetTransparentColor(1), 16777214);
}

namespace {
// Stands in for the database loader. It clears the array first, so an unknown name yields no
// ranges instead of leftovers, and it checks that the table asks for unsorted ranges.
void Fake_Range_Table(const std::string& name, bool sorted, TColorfill_Array& colors) {
  EXPECT_FALSE(sorted);
  colors.clear();
  if (name == "Grades") colors = {{0, 5, Blue}, {5, 10, Red}};
}
}  // namespace

TEST_F(GraphicsTest, named_tables_come_from_the_project_database_or_a_given_copy) {
  TColorfill_Array colors;
  // Must run before the loader is registered, since the exception comes from its absence.
  EXPECT_THROW(Table(3, 0, 0, 0, 1, colors, "Grades"), EOvError);  // no database side yet
  Set_Load_MinMaxColor_Array(&Fake_Range_Table);
  TColorFill table;
  table.Create_Color_Table(3, 0, 0, 0, false, 0, false, 0, 0, 0, 0, 0, 0, 0, 0, 1, "Grades", colors);
  EXPECT_EQ(table.Count(), 2);
  EXPECT_EQ(table.color(7), Red);
  EXPECT_EQ(colors.size(), 2u);  // handed back
  // The fake would deliver two bands for this name, so a count of one shows that a filled array
  // takes precedence over the loader.
  colors = {{0, 1, Green}};
  table.Create_Color_Table(3, 0, 0, 0, false, 0, false, 0, 0, 0, 0, 0, 0, 0, 0, 1, "Grades", colors);
  EXPECT_EQ(table.Count(), 1);
  EXPECT_EQ(table.color(0.5), Green);
  TColorfill_Array none;
  table.Create_Color_Table(3, 0, 0, 0, false, 0, false, 0, 0, 0, 0, 0, 0, 0, 0, 1, "Missing", none);
  EXPECT_EQ(table.Count(), 0);
  // The registration is not tied to this table, so it is undone to keep the fake from serving
  // later tests.
  Set_Load_MinMaxColor_Array(nullptr);
  // An unknown scheme gives an empty table even with a valid range, and does not throw although no
  // loader is set.
  EXPECT_EQ(Table(9, 0, 10, 1, 1).Count(), 0);
}
