// The design of the 3D logs as its command reads it and Initialize takes it,
// and the clipping box:
// how path points and intervals are kept, cut or dropped.
#include <gtest/gtest.h>

#include <memory>

#include "core/program_variables.h"
#include "database/outfo.h"
#include "graphics_tables/graphics_fixture.h"
#include "strip_logs/logs3d/borehole_object_3d.h"
#include "strip_logs/logs3d/commands/log3d_options_reader.h"

namespace {

TWormRec at(double x, double y, double z) { return {x, y, z, 0, 0, -90}; }

// The clipping box 0..10 x 0..10 x 0..100.
void clip_to_box(borehole_object_3d& logs) {
  logs.clip = true;
  logs.clip_x_min = 0, logs.clip_x_max = 10;
  logs.clip_y_min = 0, logs.clip_y_max = 10;
  logs.clip_z_min = 0, logs.clip_z_max = 100;
}

TEST(Log3DClipping, IntervalsAreOrderedAndCutToTheBox) {
  borehole_object_3d logs;
  clip_to_box(logs);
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

// The ends of a slanting interval are cut where the segment meets the box,
// so they stay on it: bars and images built from them stay beside the path.
TEST(Log3DClipping, CutEndsOfASlantingIntervalStayOnTheSegment) {
  borehole_object_3d logs;
  clip_to_box(logs);
  struct Case {
    const char* what;
    TWormRec base, top, want_base, want_top;
  };
  const Case cases[] = {
      {"base below the floor", at(2, 5, -10), at(6, 5, 10), at(4, 5, 0), at(6, 5, 10)},
      {"top above the roof", at(2, 2, 90), at(4, 6, 110), at(2, 2, 90), at(3, 4, 100)},
      {"base outside in plan", at(-10, 5, 0), at(10, 5, 20), at(0, 5, 10), at(10, 5, 20)},
      {"top outside in plan, given upside down", at(8, 20, 40), at(8, 0, 20), at(8, 0, 20), at(8, 10, 30)},
  };
  for (const Case& c : cases) {
    TWormRec base = c.base, top = c.top;
    bool changed = false;
    ASSERT_TRUE(logs.clip_interval(base, top, changed)) << c.what;
    EXPECT_TRUE(changed) << c.what;
    EXPECT_NEAR(base.x, c.want_base.x, 1E-9) << c.what;
    EXPECT_NEAR(base.y, c.want_base.y, 1E-9) << c.what;
    EXPECT_NEAR(base.z, c.want_base.z, 1E-9) << c.what;
    EXPECT_NEAR(top.x, c.want_top.x, 1E-9) << c.what;
    EXPECT_NEAR(top.y, c.want_top.y, 1E-9) << c.what;
    EXPECT_NEAR(top.z, c.want_top.z, 1E-9) << c.what;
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

class Log3DDesign : public ov_test::GraphicsTest {
 protected:
  void SetUp() override {
    GraphicsTest::SetUp();
    Outfo = std::make_shared<TOutfo>();
    SetVarBool("SYS", "USE_CUSTOM_SIZE", true);
    SetVarFloat("SYS", "CUSTOM_DIAGRAM_SIZE", 2000);
  }
  void TearDown() override {
    Outfo.reset();
    GraphicsTest::TearDown();
  }
};

TEST_F(Log3DDesign, PercentagesBecomeSceneUnitsAndTheDerivedSpacingsFollow) {
  const char* s = "LOG3D";
  SetVarFloat(s, "TITLE_OFFSET", 5);
  SetVarBool(s, "LITH_PLOT", true);
  SetVarFloat(s, "LITH_OFFSET_DIRECTION", 30);
  SetVarFloat(s, "LITH_OFFSET_DISTANCE", 1);
  SetVarFloat(s, "LITH_COLUMN_RADIUS", 2);
  SetVarFloat(s, "STRAT_OFFSET_DISTANCE", 4);
  SetVarFloat(s, "STRAT_COLUMN_RADIUS", 1);
  SetVarBool(s, "AUTOMATIC_DEPTHBAR", false);
  SetVarFloat(s, "DEPTHBAR_INTERVAL", 10);
  SetVarBool(s, "DEPTHBAR_PLOT", true);
  SetVarFloat(s, "DEPTHBAR_TICK_WIDTH", 1);
  SetVarFloat(s, "AXIS_RADIUS_IN_MAP_UNITS", 3);
  SetVarString(s, "BITMAP_COLUMN_TITLE", "never shown");
  SetVarBool("3D_LOG_CLIP", "ACTIVE", true);
  SetVarFloat("3D_LOG_CLIP", "Z_MAX", 10);  // its axis switch is off

  const TLog3D_Options design = Read_Log3D_Options();
  EXPECT_DOUBLE_EQ(design.lith.radius, 2);  // percent as stored
  borehole_object_3d logs;
  ASSERT_TRUE(logs.Initialize(design));
  EXPECT_DOUBLE_EQ(logs.vertical_diagonal, 2000);
  EXPECT_DOUBLE_EQ(logs.title_vertical_offset, 100);
  EXPECT_TRUE(logs.lith.include);
  EXPECT_DOUBLE_EQ(logs.lith.offset_direction, 30);  // degrees stay degrees
  EXPECT_DOUBLE_EQ(logs.lith.offset_distance, 20);
  EXPECT_DOUBLE_EQ(logs.lith.radius, 40);
  EXPECT_DOUBLE_EQ(logs.lith.left, 0);  // never inside the path
  EXPECT_DOUBLE_EQ(logs.lith.right, 60);
  EXPECT_DOUBLE_EQ(logs.strat.left, 60);
  EXPECT_DOUBLE_EQ(logs.strat.right, 100);
  EXPECT_DOUBLE_EQ(logs.axis_radius_in_map_units, 3);  // not a percentage
  EXPECT_DOUBLE_EQ(logs.major_depth_spacing, 10);
  EXPECT_DOUBLE_EQ(logs.minor_depth_spacing, 2);
  EXPECT_DOUBLE_EQ(logs.major_tick_width, 20);
  EXPECT_DOUBLE_EQ(logs.minor_tick_left, 10);
  EXPECT_DOUBLE_EQ(logs.major_tick_right, 0);
  EXPECT_TRUE(logs.bitmaps.column_title.empty());
  EXPECT_TRUE(logs.clip);
  EXPECT_DOUBLE_EQ(logs.clip_z_max, 1E27);
  EXPECT_DOUBLE_EQ(logs.clip_x_min, -1E27);
}

// The stratigraphy column's contact inference is asked only when that
// column is drawn, so other runs leave STRAT_PREF as it was.
TEST_F(Log3DDesign, PartialContactInferenceIsReadOnlyForADrawnStratigraphyColumn) {
  SetVarBool("STRAT_PREF", "INSERT_MISSING_UNITS", true);
  EXPECT_FALSE(Read_Log3D_Options().insert_missing_units);
  EXPECT_FALSE(Settings_File_Of("STRAT_PREF").ValueExists("STRAT_PREF", "INFER_PARTIAL_CONTACTS"));
  SetVarBool("LOG3D", "STRAT_PLOT", true);
  const TLog3D_Options drawn = Read_Log3D_Options();
  EXPECT_TRUE(drawn.insert_missing_units);
  EXPECT_FALSE(drawn.infer_partial_contacts);
}

}  // namespace
