#include <gtest/gtest.h>

#include <cmath>

#include "core/zardoz.h"
#include "maps/mask_object.h"

namespace {

Rectangle_Type R(double x_min, double y_min, double x_max, double y_max) {
  Rectangle_Type r{};
  r.X_Min = x_min;
  r.Y_Min = y_min;
  r.X_Max = x_max;
  r.Y_Max = y_max;
  return r;
}

bool intersects_centre(const Rectangle_Type& r) { return r.X_Min < 0 && r.X_Max > 0 && r.Y_Min < 0 && r.Y_Max > 0; }

TEST(LabelMask, CollisionsCountCornersAndCentresWithInclusiveBounds) {
  struct Case {
    const char* what;
    Rectangle_Type candidate;
    bool collides;
  };
  const Case cases[] = {
      {"apart", R(3, 0, 4, 1), false},
      {"touching along an edge", R(2, 0, 3, 2), true},
      {"touching at a corner", R(2, 2, 3, 3), true},
      {"inside", R(0.5, 0.5, 1.5, 1.5), true},
      {"around", R(-1, -1, 3, 3), true},
  };
  Mask_Object_Type masks;
  EXPECT_EQ(masks.radius_increment, 0.01);
  EXPECT_FALSE(masks.overlap(R(0, 0, 2, 2))) << "no rectangle recorded yet";
  masks.Add_Mask(R(0, 0, 2, 2));
  for (const Case& c : cases) EXPECT_EQ(masks.overlap(c.candidate), c.collides) << c.what;
  // Crossing like a plus sign, neither holding a corner or the centre of
  // the other.
  Mask_Object_Type bar;
  bar.Add_Mask(R(0, 0, 1, 10));
  EXPECT_FALSE(bar.overlap(R(-5, 2, 10, 3)));
}

TEST(LabelMask, RecordedRectanglesAreNormalised) {
  Mask_Object_Type masks;
  masks.Add_Mask(R(5, 4, 2, 1));
  ASSERT_EQ(masks.total_masks, 1);
  const Rectangle_Type& r = masks.Masks()[0];
  EXPECT_EQ(r.X_Min, 2);
  EXPECT_EQ(r.X_Max, 5);
  EXPECT_EQ(r.Y_Min, 1);
  EXPECT_EQ(r.Y_Max, 4);
}

TEST(LabelMask, AFreeLabelStaysWhereItIs) {
  Mask_Object_Type masks;
  Rectangle_Type label = R(4.25, -0.5, 6.75, 0.5);
  ASSERT_TRUE(masks.Find_Position(0, 0, label));
  EXPECT_EQ(label.X_Min, 4.25);
  EXPECT_EQ(label.X_Max, 6.75);
  EXPECT_EQ(label.Y_Min, -0.5);
  EXPECT_EQ(label.Y_Max, 0.5);
  EXPECT_EQ(masks.total_masks, 1);
}

TEST(LabelMask, ABlockedLabelTurnsAboutItsAnchorUntilItIsFree) {
  Mask_Object_Type masks;
  masks.Add_Mask(R(4, -1, 6, 1));
  // East of the anchor at distance 5: 15 degrees up still touches the
  // occupied square, 30 degrees clears it.
  Rectangle_Type label = R(4, -1, 6, 1);
  ASSERT_TRUE(masks.Find_Position(0, 0, label));
  const double cx = (label.X_Min + label.X_Max) / 2, cy = (label.Y_Min + label.Y_Max) / 2;
  EXPECT_NEAR(std::hypot(cx, cy), 5, 1E-9);
  EXPECT_NEAR(std::atan2(cy, cx), 2 * 0.2618, 1E-9);
  EXPECT_NEAR(label.X_Max - label.X_Min, 2, 1E-12);
  EXPECT_EQ(masks.total_masks, 2);
  // Later labels avoid the one just placed as well.
  EXPECT_TRUE(masks.overlap(R(cx - 0.1, cy - 0.1, cx + 0.1, cy + 0.1)));
}

TEST(LabelMask, ALabelOnItsAnchorMovesOutwardsAfterAFullTurn) {
  Mask_Object_Type masks;
  masks.radius_increment = 10;
  masks.Add_Mask(R(-1, -1, 1, 1));
  Rectangle_Type label = R(-1, -1, 1, 1);
  ASSERT_TRUE(masks.Find_Position(0, 0, label));
  // The turn starts north (no direction from the anchor).
  EXPECT_NEAR((label.X_Min + label.X_Max) / 2, 0, 1E-9);
  EXPECT_NEAR((label.Y_Min + label.Y_Max) / 2, 10, 1E-9);
}

TEST(LabelMask, ASearchWithoutRadiusGrowthStillEnds) {
  Mask_Object_Type masks;
  masks.radius_increment = 0;
  masks.Add_Mask(R(-1, -1, 1, 1));
  Rectangle_Type label = R(-1, -1, 1, 1);
  ASSERT_TRUE(masks.Find_Position(0, 0, label));
  EXPECT_FALSE(intersects_centre(label));
}

TEST(LabelMask, CancellingGivesUpWithoutRecording) {
  Mask_Object_Type masks;
  masks.Add_Mask(R(-1, -1, 1, 1));
  Rectangle_Type label = R(-1, -1, 1, 1);
  Zardoz_Cancelled = true;
  EXPECT_FALSE(masks.Find_Position(0, 0, label));
  Zardoz_Cancelled = false;
  EXPECT_EQ(masks.total_masks, 1);
}


// A frame to keep labels in: a label crossing its edge moves inside, and
// one that finds no room inside gives up once the search has gone beyond
// the frame instead of turning for ever.
TEST(LabelMask, LabelsKeptInsideAFrameMoveInOrGiveUp) {
  Mask_Object_Type masks;
  masks.radius_increment = 0.1;
  masks.Keep_Inside(R(0, 0, 10, 10));
  // Anchored at the east edge, first placed across it.
  Rectangle_Type label = R(9.5, 4.5, 11.5, 5.5);
  ASSERT_TRUE(masks.Find_Position(10, 5, label));
  EXPECT_GE(label.X_Min, 0);
  EXPECT_LE(label.X_Max, 10);
  EXPECT_GE(label.Y_Min, 0);
  EXPECT_LE(label.Y_Max, 10);
  EXPECT_NEAR(label.X_Max - label.X_Min, 2, 1e-12);

  Mask_Object_Type full;
  full.radius_increment = 0.1;
  full.Keep_Inside(R(0, 0, 10, 10));
  full.Add_Mask(R(0, 0, 10, 10));
  const std::int32_t before = full.total_masks;
  Rectangle_Type crowded = R(4, 4, 6, 5);
  EXPECT_FALSE(full.Find_Position(5, 5, crowded));
  EXPECT_EQ(full.total_masks, before) << "a label left out is not recorded";
}

}  // namespace
