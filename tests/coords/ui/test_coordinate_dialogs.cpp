/*
 * Runs the coordinate dialogs without a user and checks what they show, store and return. Modal
 * dialogs are operated by a zero-delay timer that is queued first and fires inside the dialog's
 * own event loop, while the projection defaults form is loaded and stored by direct calls. The
 * tests work on global defaults, hooks and the shared converter.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <map>

#include "../coords_fixture.h"
#include "coords/coordinate_converter.h"
#include "coords/ui/coordinate_dialogs.h"
#include "coords/ui/projection_tools.h"
#include "platform/errors/ov_error.h"
#include "core/scoped_format_settings.h"

namespace {

std::map<std::string, std::string> written_defaults;
// Stands in for the writer of the location defaults and keeps the last value of each field, so a
// second store replaces entries and does not add any.
bool Record_Default(const std::string& field, const std::string& value) {
  written_defaults[field] = value;
  return true;
}

}  // namespace

TEST(coordinate_dialogs, local_origin_dialog_sets_the_origin_a_point_converts_with) {
  ov_test::ScopedFormatSettings format(ov_test::us_settings());
  xy_type origin{-105, 40};
  // This has to be queued before Edit_LCS_Origin, which does not return until the dialog closes.
  QTimer::singleShot(0, [] {
    auto* form = qobject_cast<TfrmLCSOrigin*>(QApplication::activeModalWidget());
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->edtOrigin_Longitude->text(), "-105.0");
    form->edtOrigin_Longitude->setText("-104.5");
    form->edtOrigin_Latitude->setText("39.75");
    // setText does not emit editingFinished, so the signal is sent by hand.
    emit form->edtOrigin_Latitude->editingFinished();
    form->accept();
  });
  ASSERT_TRUE(Edit_LCS_Origin(origin));
  EXPECT_DOUBLE_EQ(origin.x, -104.5);
  EXPECT_DOUBLE_EQ(origin.y, 39.75);

  // The origin becomes the local system of a conversion.
  TCoordinateConverter& c = Coordinate_Converter;
  c.InDat.LCS_Lon = origin.x;
  c.InDat.LCS_Lat = origin.y;
  double lon = 0, lat = 0;
  // A point 1000 m due north of the origin keeps its longitude and gains 1000 / 6378206 radians,
  // about 0.00898 degrees of latitude.
  ASSERT_TRUE(Convert_XY(XY_LCS_Meters, XY_DD, 0, 1000, lon, lat));
  EXPECT_NEAR(lon, -104.5, 1E-12);
  EXPECT_NEAR(lat, 39.75 + 1000 / 6378206.0 * 180 / M_PI, 1E-9);

  Set_Project_Origin_Access(nullptr);
  EXPECT_THROW(Set_LCS_Origin_Dialog(), EOvError);
}

TEST(coordinate_dialogs, projection_defaults_show_and_store_signed_values) {
  ov_test::ScopedDatumFile datums(ov_test::shipped_datum_file());
  // The sign carries the direction: -3 is shown as 3 with West checked, and 12 as 12 with North
  // checked. Storing puts the sign back.
  Default_PLS_Range = -3;
  Default_PLS_Township = 12;
  Default_PLS_Section = 7;
  Default_SPC_Zone = 502;
  Set_Location_Default_Writer(&Record_Default);
  TfrmDefaultProjectionValues form;
  form.Load_Defaults();
  EXPECT_TRUE(form.rbWest->isChecked());
  EXPECT_EQ(form.edtPLS_Range->text(), "3");
  EXPECT_TRUE(form.rbNorth->isChecked());
  EXPECT_EQ(form.edtPLS_Township->text(), "12");
  EXPECT_EQ(form.btnSPC_Zone->text(), "Zone = Colorado Central (502)");
  EXPECT_EQ(form.btnUtm_Datum->text(), "Datum = WGS-84 1984 (NAD-83)");
  EXPECT_EQ(form.Pages->tabText(0), "PLSS");

  form.Store_Defaults();
  EXPECT_EQ(Default_PLS_Range, -3);
  EXPECT_EQ(Default_PLS_Township, 12);
  EXPECT_EQ(written_defaults["pls_range"], "-3");
  EXPECT_EQ(written_defaults["pls_township"], "12");
  EXPECT_EQ(written_defaults["spc_zone"], "502");
  EXPECT_EQ(written_defaults.size(), 7u);

  form.edtPLS_Township->setText("4");
  form.rbSouth->setChecked(true);
  form.btnUTM_Zone->Set_Zone(-20);
  form.Store_Defaults();
  EXPECT_EQ(Default_PLS_Township, -4);
  EXPECT_EQ(Default_UTM_Zone, -20);

  // Zero has no direction, and the form then checks West.
  Default_PLS_Range = 0;
  form.Load_Defaults();
  EXPECT_TRUE(form.rbWest->isChecked());
  EXPECT_EQ(form.edtPLS_Range->text(), "0");
  // The writer is a global hook, and if it stayed set, later stores in the same run would still
  // land in written_defaults.
  Set_Location_Default_Writer(nullptr);
  Default_PLS_Range = Default_PLS_Township = Default_PLS_Section = 0;
  Default_UTM_Zone = 13;
}

TEST(coordinate_dialogs, reference_point_accepts_positive_pairs) {
  ov_test::ScopedFormatSettings format(ov_test::us_settings());
  TdlgNorthEast dialog;
  dialog.Show_Values(0.5, 2);
  EXPECT_EQ(dialog.edtEast->text(), "0");
  EXPECT_EQ(dialog.edtNorth->text(), "2.0");
  // The values are handed back even when the result is false. Text that is no number becomes
  // -1.7E308, which fails the test for a positive value just as -105 does.
  struct {
    const char *east, *north;
    bool result;
    double e, n;
  } const cases[] = {
      {"1234.5", "567", true, 1234.5, 567},
      {"-105", "40", false, -105, 40},
      {"abc", "40", false, -1.7E308, 40},
  };
  for (const auto& c : cases) {
    double east = 1, north = 1;
    QTimer::singleShot(0, [&c] {
      auto* shown = qobject_cast<TdlgNorthEast*>(QApplication::activeModalWidget());
      ASSERT_NE(shown, nullptr);
      shown->edtEast->setText(c.east);
      shown->edtNorth->setText(c.north);
      shown->accept();
    });
    EXPECT_EQ(dialog.Execute(east, north), c.result) << c.east;
    EXPECT_DOUBLE_EQ(east, c.e);
    EXPECT_DOUBLE_EQ(north, c.n);
  }
  double east = 5, north = 6;
  // Closing the dialog, unlike accepting it, leaves the caller's value alone.
  QTimer::singleShot(0, [] { QApplication::activeModalWidget()->close(); });
  EXPECT_FALSE(dialog.Execute(east, north));
  EXPECT_EQ(east, 5);
}
