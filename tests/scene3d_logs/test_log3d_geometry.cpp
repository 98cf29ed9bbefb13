// The clipping box of the 3D logs: how path points and intervals are kept,
// cut or dropped.
#include <gtest/gtest.h>

#include "scene3d_output/logs3d/borehole_object_3d.h"

namespace {

TWormRec at(double x, double y, double z) { return {x, y, z, 0, 0, -90}; }

TEST(Log3DClipping, IntervalsAreOrderedAndCutToTheBox) {
  borehole_object_3d logs;
  logs.clip = true;
  logs.clip_x_min = 0, logs.clip_x_max = 10;
  logs.clip_y_min = 0, logs.clip_y_max = 10;
  logs.clip_z_min = 0, logs.clip_z_max = 100;
  struct Case {
    TWormRec base, top;
    bool kept, changed;
    double base_z, top_z;
  };
  const Case cases[] = {
      {at(5, 5, 20), at(5, 5, 40), true, false, 20, 40},    // inside: untouched
      {at(5, 5, 40), at(5, 5, 20), true, false, 20, 40},    // given upside down: swapped
      {at(5, 5, 90), at(5, 5, 120), true, true, 90, 100},   // straddles the top: cut there
      {at(5, 5, -5), at(5, 5, 10), true, true, 0, 10},      // straddles the base
      {at(5, 5, 100), at(5, 5, 120), false, false, 0, 0},   // base on the top face: out
      {at(5, 5, -20), at(5, 5, 0), false, false, 0, 0},     // top on the base face: out
      {at(20, 5, 20), at(20, 5, 40), false, false, 0, 0},   // beside the box
  };
  for (const Case& c : cases) {
    TWormRec base = c.base, top = c.top;
    bool changed = false;
    EXPECT_EQ(logs.clip_interval(base, top, changed), c.kept) << c.base.z << " " << c.top.z;
    if (!c.kept) continue;
    EXPECT_EQ(changed, c.changed);
    EXPECT_DOUBLE_EQ(base.z, c.base_z);
    EXPECT_DOUBLE_EQ(top.z, c.top_z);
  }
}

TEST(Log3DClipping, WithoutClippingEverythingIsKeptAndPointsIncludeTheFaces) {
  borehole_object_3d logs;
  TWormRec base = at(1E9, 0, 5), top = at(1E9, 0, 1);
  bool changed = true;
  EXPECT_TRUE(logs.clip_interval(base, top, changed));
  EXPECT_FALSE(changed);
  EXPECT_EQ(base.z, 1);  // still ordered
  EXPECT_TRUE(logs.clip_point(at(1E9, -1E9, 0)));
  logs.clip = true;
  logs.clip_x_min = 0, logs.clip_x_max = 10, logs.clip_y_min = 0, logs.clip_y_max = 10;
  logs.clip_z_min = 0, logs.clip_z_max = 10;
  EXPECT_TRUE(logs.clip_point(at(10, 0, 10)));
  EXPECT_FALSE(logs.clip_point(at(10, 0, 10.001)));
}

}  // namespace
