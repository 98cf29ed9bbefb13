/*
 * Checks the designer that places 3D log columns as circles around an axis. Each test stores LOG3D
 * settings first and then builds the frame, which turns the stored directions, distances and radii
 * into circle positions. Mouse drags and Align_Columns work the other way, back into settings. One
 * unit is 10 pixels, with 0 degrees up and angles running clockwise.
 */
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "commands/ui/ov_menu_frame.h"
#include "options/ui/bore3d_design_frame.h"
#include "options/ui/option_settings_fixture.h"

namespace {

class Log3DDesignerTest : public ov_test::OptionSettingsTest {
 protected:
  // The probe frame is built only to read the entity stubs. LITH_PLOT is set after the loop, which
  // would otherwise switch it off again.
  void only_lithology() {
    TBore3dDesignFrame probe(nullptr);
    for (const auto& entity : probe.Entities) SetVarBool("LOG3D", entity.stub + "_PLOT", false);
    SetVarBool("LOG3D", "LITH_PLOT", true);
    SetVarFloat("LOG3D", "LITH_OFFSET_DIRECTION", 90);
    SetVarFloat("LOG3D", "LITH_OFFSET_DISTANCE", 2);
    SetVarFloat("LOG3D", "LITH_COLUMN_RADIUS", 1);
    SetVarBool("3D_LAYOUT", "SNAP_TO_45", true);
  }
  // Drags the circle by the press point (circle coordinates) to the release point.
  static void drag(TOVShape* shape, QPoint from, QPoint to) {
    QTest::mousePress(shape, Qt::LeftButton, {}, from);
    // As in a real drag, the move reports the left button as held while button() itself is
    // NoButton.
    QMouseEvent move(QEvent::MouseMove, QPointF(to), shape->mapToGlobal(QPointF(to)), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(shape, &move);
    QTest::mouseRelease(shape, Qt::LeftButton, {}, to);
  }
};

TEST_F(Log3DDesignerTest, a_column_is_placed_by_direction_and_distance_around_the_axis) {
  only_lithology();
  TBore3dDesignFrame frame(nullptr);
  frame.Initialize();
  frame.FormShow();
  TOVShape* lith = frame.Entities[1].Shape;
  EXPECT_EQ(frame.Entities.size(), 23u);
  EXPECT_TRUE(lith->isVisibleTo(frame.Preview));
  EXPECT_FALSE(frame.Entities[0].Shape->isVisibleTo(frame.Preview));
  // Distance 2 at 90 degrees is 20 pixels right of the axis, and radius 1 gives a circle 20 pixels
  // wide.
  EXPECT_EQ(lith->GetPosition(), frame.Axis_Centre() + QPoint(20, 0));
  EXPECT_EQ(lith->width(), 20);
  // Loading selects nothing of its own; a click on a label loads its options.
  QTest::mouseClick(frame.Entities[12].Label, Qt::LeftButton);
  EXPECT_EQ(frame.Layout_Box->title(), "P-Data #1 Options");
  EXPECT_TRUE(frame.TreeFrame->MenuLoaded());
  QTest::mouseClick(frame.Entities[15].Label, Qt::LeftButton);
  EXPECT_EQ(frame.Layout_Box->title(), "P-Data Curve #4 Options");
  frame.MoreButton->click();
  EXPECT_EQ(frame.Layout_Box->title(), "Miscellaneous Options");
  EXPECT_TRUE(frame.TreeFrame->MenuLoaded());
  EXPECT_EQ(frame.previous_entity, -1);
}

TEST_F(Log3DDesignerTest, dragging_snaps_to_the_axes_and_keeps_circles_round_and_at_least_17_pixels) {
  // The cut is not at half of 45: 23.4 degrees past a multiple stays with it, and so does 338 (315
  // + 23), while 339 (315 + 24) goes on and wraps to 0, not 360.
  EXPECT_EQ(Snap_Direction_To_Axes(30), 45);
  EXPECT_EQ(Snap_Direction_To_Axes(339), 0);
  EXPECT_EQ(Snap_Direction_To_Axes(338), 315);
  EXPECT_EQ(Snap_Direction_To_Axes(23.4), 0);
  EXPECT_EQ(Snap_Direction_To_Axes(203), 180);
  only_lithology();
  TBore3dDesignFrame frame(nullptr);
  frame.Initialize();
  frame.FormShow();
  frame.show();
  TOVShape* lith = frame.Entities[1].Shape;
  // To an azimuth of about 30 degrees, 40 pixels out: stored as 45.
  const QPoint axis = frame.Axis_Centre();
  const QPoint target = axis + QPoint(20, -35);
  const QPoint centre = lith->GetPosition();
  // Both points are relative to the circle. The angle snaps but the distance does not: hypot(20,
  // 35) is about 40.3 pixels, stored as about 4.03.
  drag(lith, QPoint(lith->width() / 2, lith->height() / 2), QPoint(lith->width() / 2, lith->height() / 2) + target - centre);
  EXPECT_DOUBLE_EQ(GetVarFloat("LOG3D", "LITH_OFFSET_DIRECTION", 0), 45);
  EXPECT_NEAR(GetVarFloat("LOG3D", "LITH_OFFSET_DISTANCE", 0), std::hypot(20, 35) * 0.1, 1e-9);
  EXPECT_EQ(frame.Layout_Box->title(), "Lithology Options");

  // The lower right handle sizes it: 10 by 30 becomes 17 round, 40 by 30 becomes 30.
  struct TCase {
    QSize drawn;
    int kept;
  };
  for (const TCase& test : {TCase{{10, 30}, 17}, TCase{{40, 30}, 30}}) {
    const QPoint corner(lith->width() - 1, lith->height() - 1);
    // The size is read again on each pass, since the first leaves 17. The smaller drawn side
    // decides: 10 is raised to 17, a radius of 0.85, and 30 stays, a radius of 1.5.
    drag(lith, corner, corner + QPoint(test.drawn.width() - lith->width(), test.drawn.height() - lith->height()));
    EXPECT_EQ(lith->width(), test.kept);
    EXPECT_EQ(lith->height(), test.kept);
    EXPECT_DOUBLE_EQ(GetVarFloat("LOG3D", "LITH_COLUMN_RADIUS", 0), test.kept * 0.1 / 2);
  }
}

TEST_F(Log3DDesignerTest, align_puts_the_shown_columns_in_a_row_and_a_zero_radius_is_not_written) {
  only_lithology();
  SetVarBool("LOG3D", "DEPTHBAR_PLOT", true);
  SetVarBool("LOG3D", "STRAT_PLOT", true);
  SetVarFloat("LOG3D", "STRAT_COLUMN_RADIUS", 0);
  TBore3dDesignFrame frame(nullptr);
  frame.Initialize();
  frame.FormShow();
  // The shown columns are spaced in entity order with the first on the axis: 0, 1.5 and 3 units at
  // 180 degrees, so 0, 15 and 30 pixels down.
  frame.Align_Columns(180, 1.5);
  const QPoint axis = frame.Axis_Centre();
  EXPECT_EQ(frame.Entities[0].Shape->GetPosition(), axis);
  EXPECT_EQ(frame.Entities[1].Shape->GetPosition(), axis + QPoint(0, 15));
  EXPECT_EQ(frame.Entities[2].Shape->GetPosition(), axis + QPoint(0, 30));
  EXPECT_DOUBLE_EQ(GetVarFloat("LOG3D", "STRAT_OFFSET_DISTANCE", 0), 3);
  EXPECT_DOUBLE_EQ(GetVarFloat("LOG3D", "LITH_OFFSET_DIRECTION", 0), 180);
  // The radius is stored and compared as text, so a rewrite with another value or number format
  // would show.
  SetVarString("LOG3D", "STRAT_COLUMN_RADIUS", "0");
  frame.save_settings();
  EXPECT_EQ(GetVarString("LOG3D", "STRAT_COLUMN_RADIUS", ""), "0");
  EXPECT_DOUBLE_EQ(GetVarFloat("LOG3D", "LITH_COLUMN_RADIUS", 0), 1);

  frame.Uncheck_All_Click();
  for (const auto& entity : frame.Entities) EXPECT_FALSE(GetVarBool("LOG3D", entity.stub + "_PLOT", true) && entity.CB->isChecked());
  frame.save_settings();
  EXPECT_FALSE(GetVarBool("LOG3D", "LITH_PLOT", true));
  EXPECT_EQ(frame.Layout_Box->title(), "Title Options");
}

}  // namespace
