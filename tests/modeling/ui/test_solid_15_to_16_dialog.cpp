/*
 * Opens the block model converter on a filled state, checks what it shows, then changes
 * projection, unit and texts and reads the choices into a second record. Clicking a projection
 * also switches which coordinate fields are enabled, so those checks follow the click.
 */
#include <gtest/gtest.h>

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include "modeling/ui/solid_15_to_16_dialog.h"

namespace {

TEST(solid_15_to_16_dialog, shows_the_old_model_and_returns_the_choices) {
  TSolid15to16_State state;
  state.Projection = TSolid15to16_State::TProjection::Local;
  state.XYZ_Unit = TSolid15to16_State::TXYZ_Unit::Meters;
  state.Longitude = -105.5;
  state.SPC_Zone = 501;
  state.Xmin = "100.0";
  state.Explanation = "first\r\rsecond";
  state.Memo = "memo line";
  TSolid15to16 dialog(state);
  dialog.show();
  EXPECT_EQ(dialog.windowTitle(), "Orvane15 to Orvane16 Block Model (Solid) Converter");
  EXPECT_TRUE(dialog.Meters->isChecked());
  EXPECT_TRUE(dialog.Local_Origin->isEnabled());
  EXPECT_FALSE(dialog.SPC_Zone->isEnabled());
  EXPECT_EQ(dialog.Longitude->text(), "-105.5");
  EXPECT_EQ(dialog.findChild<QLabel*>("Explanation")->text(), "first\n\nsecond");

  dialog.UTM_Coordinates->click();
  EXPECT_FALSE(dialog.Local_Origin->isEnabled());
  EXPECT_TRUE(dialog.UTM_Zone->isEnabled());
  EXPECT_TRUE(dialog.Datum->isEnabled());
  dialog.Feet->click();
  // A spin box clamps to its range, so this also needs a range that admits negative zones.
  dialog.UTM_Zone->setValue(-14);
  // Text that is no number reads back as 0 rather than keeping the earlier latitude.
  dialog.Latitude->setText("not a number");
  // Starting from a copy of the state means that the memo and longitude checks hold whether
  // Read_State rewrites those fields or leaves them alone.
  TSolid15to16_State chosen = state;
  dialog.Read_State(chosen);
  EXPECT_EQ(chosen.Projection, TSolid15to16_State::TProjection::UTM);
  EXPECT_EQ(chosen.XYZ_Unit, TSolid15to16_State::TXYZ_Unit::Feet);
  EXPECT_EQ(chosen.UTM_Zone, -14);
  EXPECT_EQ(chosen.Latitude, 0);
  EXPECT_EQ(chosen.Longitude, -105.5);
  EXPECT_EQ(chosen.Memo, "memo line");
}

}  // namespace
