#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <cmath>
#include <numbers>

#include "calculators/local_origin.h"
#include "calculators/ui/local_origin_dialog.h"
#include "commands/settings_fixture.h"
#include "core/great_circle.h"
#include "core/program_variables.h"

namespace {

constexpr double degrees_per_metre = 180 / (std::numbers::pi * 6378206);

TEST(LocalOrigin, the_origin_lies_from_the_point_towards_local_zero) {
  struct TCase {
    double lon, lat, easting, northing;
    bool feet;
    double origin_lon, origin_lat;
  };
  const TCase cases[] = {
      // a point at local (0, 0) is the origin
      {-105.5, 39.75, 0, 0, false, -105.5, 39.75},
      // 3280.84 ft east of the origin on the equator: the origin is 1000 m due west
      {10, 0, 3280.84, 0, true, 10 - 1000 * 0.3048 * 3280.84 / 1000 * degrees_per_metre, 0},
      // 500 m south of the origin: the origin is 500 m due north
      {20, 0, 0, -500, false, 20, 500 * degrees_per_metre},
  };
  for (const TCase& c : cases) {
    const TLocalOrigin origin = Local_Coordinate_Origin(c.lon, c.lat, c.easting, c.northing, c.feet);
    EXPECT_NEAR(origin.longitude, c.origin_lon, 1E-9) << c.easting << " " << c.northing;
    EXPECT_NEAR(origin.latitude, c.origin_lat, 1E-9) << c.easting << " " << c.northing;
  }
  // Away from the equator the distance holds too (the two great-circle
  // radii differ by 0.11 %).
  const TLocalOrigin origin = Local_Coordinate_Origin(-105, 45, 3000, 4000, false);
  EXPECT_NEAR(Great_Circle_Distance(-105, 45, origin.longitude, origin.latitude), 5000, 5000 * 0.0015);
  EXPECT_LT(origin.longitude, -105);
  EXPECT_LT(origin.latitude, 45);
}

class LocalOriginDialogTest : public ov_test::SettingsTest {};

TEST_F(LocalOriginDialogTest, computes_copies_and_keeps_its_entries) {
  {
    TLocal_Origin_Dialog dialog;
    EXPECT_TRUE(dialog.Feet_Button->isChecked());
    // Copy before any Compute copies a lone tab.
    dialog.Copy_Click();
    EXPECT_EQ(QApplication::clipboard()->text(), "\t");
    dialog.Calibration_Longitude->setText("10");
    dialog.Calibration_Latitude->setText("0");
    dialog.Calibration_Easting->setText("1000");
    dialog.Calibration_Northing->setText("0");
    dialog.Meters_Button->setChecked(true);
    dialog.Compute_Button->click();
    EXPECT_EQ(dialog.Origin_Longitude->text(), "9.991017");
    EXPECT_EQ(dialog.Origin_Latitude->text(), "0.0");
    dialog.Copy_Button->click();
    EXPECT_EQ(QApplication::clipboard()->text(), "9.991017\t0.0");
    dialog.Close_Button->click();
  }
  EXPECT_EQ(GetVarFloat("LOCAL_ORIGIN", "CALIBRATION_EASTING", 0), 1000);
  EXPECT_EQ(GetVarInt("LOCAL_ORIGIN", "CALIBRATION_UNITS", 0), 1);
  TLocal_Origin_Dialog reopened;
  EXPECT_TRUE(reopened.Meters_Button->isChecked());
  EXPECT_EQ(reopened.Calibration_Longitude->text(), "10.0");
}

}  // namespace
