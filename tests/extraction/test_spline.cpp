/*
 * Checks the spline that interpolates values along increasing distances. A spline is created for a
 * fixed number of inputs, add_point fills them by index, and interpolate then writes a regular
 * series into output_array. Results stay within the two inputs around them, and rejected inputs
 * show a message box.
 */
#include <gtest/gtest.h>

#include "core/zardoz_fixture.h"
#include "modeling/extraction/spline_object.h"

namespace ov_test {
namespace {

class SplineTest : public ZardozTest {};

TEST_F(SplineTest, ValuesStayBetweenTheBracketingInputs) {
  struct TCase {
    const char* name;
    std::vector<xy_type> inputs;
    double x;
    double expected;
  };
  // On a straight line the first case would give 5, not 1.875. A distance within 5E-8 of an input
  // returns that input's value. Between two inputs of 10 the curve would bulge above them and is
  // held at 10.
  const TCase cases[] = {
      {"two points bend at the first", {{0, 0}, {10, 10}}, 5, 1.875},
      {"below all inputs: the first input's value", {{0, 3}, {10, 10}}, -5, 3},
      {"beyond all inputs: the last input's value", {{0, 3}, {10, 10}}, 15, 10},
      {"on an input exactly", {{0, 3}, {4, 7}, {10, 10}}, 4 + 5E-8, 7},
      {"one point everywhere", {{2, 6}}, 9, 6},
      {"overshoot is clamped", {{0, 0}, {1, 10}, {2, 10}, {3, 0}}, 1.5, 10},
  };
  for (const TCase& c : cases) {
    spline_object spline(static_cast<std::int32_t>(c.inputs.size()));
    for (std::size_t i = 0; i < c.inputs.size(); ++i)
      spline.add_point(static_cast<std::int32_t>(i), c.inputs[i].x, c.inputs[i].y);
    spline.interpolate(c.x, c.x, 1);
    EXPECT_NEAR(spline.output_array[0].y, c.expected, 1E-9) << c.name;
    // The array has one entry more than the number of points asked for.
    EXPECT_EQ(spline.output_array.size(), 2u) << c.name;
  }
}

TEST_F(SplineTest, RegularAbscissaeAndInputErrors) {
  spline_object spline(3);
  spline.add_point(0, 0, 1);
  spline.add_point(1, 5, 2);
  spline.add_point(2, 4, 9);  // decreasing: refused
  spline.add_point(3, 9, 9);  // beyond the capacity: refused
  ASSERT_EQ(face.boxes.size(), 2u);
  EXPECT_EQ(face.boxes[0].lines.front(), "Spline distance is decreasing!");
  EXPECT_EQ(face.boxes[1].lines.front(), "Spline input exceeds allocated amount.");
  // The refused points left slot 2 free, so it can still be filled.
  spline.add_point(2, 10, 3);
  spline.interpolate(0, 10, 5);
  ASSERT_EQ(spline.output_array.size(), 6u);
  // Five points include both ends, so the step is 10 / 4 = 2.5.
  for (int i = 0; i < 5; ++i) EXPECT_DOUBLE_EQ(spline.output_array[static_cast<std::size_t>(i)].x, 2.5 * i);
  EXPECT_DOUBLE_EQ(spline.output_array[0].y, 1);
  EXPECT_DOUBLE_EQ(spline.output_array[2].y, 2);
  EXPECT_DOUBLE_EQ(spline.output_array[4].y, 3);
}

TEST_F(SplineTest, EqualDistancesAreSeparated) {
  spline_object spline(3);
  for (int i = 0; i < 3; ++i) spline.add_point(i, 4, i);
  spline.interpolate(4, 4, 1);
  EXPECT_DOUBLE_EQ(spline.input_array[0].x, 4);
  // Only the second input is nudged, which leaves no two neighbours at the same distance.
  EXPECT_DOUBLE_EQ(spline.input_array[1].x, 4 + 1E-6);
  EXPECT_DOUBLE_EQ(spline.input_array[2].x, 4);
}

}  // namespace
}  // namespace ov_test
