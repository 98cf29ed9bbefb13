// The single-point coordinate converter: the texts of each notation, and the
// window driven offscreen: a UTM point converted by value against GDAL, the
// copy buttons, a kind the converter cannot reach, and the choices kept.

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>

#include <cstdio>
#include <filesystem>

#include "calculators/coordinate_texts.h"
#include "calculators/ui/coordinate_conversion_form.h"
#include "commands/settings_fixture.h"
#include "coords/coordinate_converter.h"
#include "coords/datum_catalogue.h"
#include "coords/ui/projection_tools.h"
#include "core/program_variables.h"
#include "core/text_conversions.h"
#include "kml/ui/coordinate_input_frame.h"
#include "options/ui/option_tabs.h"
#include "support/test_environment.h"

namespace {

namespace fs = std::filesystem;

TEST(CoordinateTexts, the_hemisphere_letter_alone_carries_the_sign) {
  struct TCase {
    int degrees;
    double minutes;
    const char* hemispheres;
    const char* text;
    double value;
  } const ddm[] = {
      {-105, 30, "WE", "105\xC2\xB0" "30.0'W", -105.5},  // trailing zeros trimmed to one decimal
      {39, 45.1234, "SN", "39\xC2\xB0" "45.123'N", 39.75205},
      {0, -30, "WE", "0\xC2\xB0" "30.0'W", -0.5},  // west of 0 by less than a degree
      {0, 12.5, "SN", "0\xC2\xB0" "12.5'N", 0.208333},
  };
  for (const TCase& c : ddm) {
    EXPECT_EQ(Degrees_Minutes_Text(c.degrees, c.minutes, c.hemispheres), c.text);
    // The value is signed by the letter alone.
    EXPECT_EQ(c.value < 0, std::string(c.text).back() == c.hemispheres[0]) << c.text;
    EXPECT_EQ(std::string(c.text).find('-'), std::string::npos) << c.text;
  }
  EXPECT_EQ(Degrees_Minutes_Seconds_Text(-105, 30, 15.254, "WE"), "105\xC2\xB0" "30'15.25\"W");
  EXPECT_EQ(Degrees_Minutes_Seconds_Text(0, 0, -7.5, "SN"), "0\xC2\xB0" "0'7.5\"S");
  EXPECT_EQ(Degrees_Minutes_Seconds_Text(12, 0, 0, "SN"), "12\xC2\xB0" "0'0.0\"N");
}

TEST(CoordinateTexts, failed_kinds_and_unlocated_sections_stay_empty) {
  TMegaCoord mega;
  mega.DD_X = "-105.5";
  mega.DD_Y = "40.0";
  mega.UTM_Meters_X = 457406.3;
  mega.UTM_Meters_Y = 4427915.0;
  mega.SPC_Meters_X = 12;
  mega.Failures = {{XY_SPC_Feet, "Improper state zone code."}, {XY_SPC_Meters, "Improper state zone code."}};
  mega.PLS_Meridian = 6;
  mega.PLS_Range = -68;
  mega.PLS_Township = -3;
  mega.PLS_Section = 14;
  mega.PLS_Description = "660.0FWL,1980.0FNL";

  TCoordinate_Texts t = Coordinate_Texts(mega, true);
  EXPECT_EQ(t.Longitude, "-105.5");
  EXPECT_EQ(t.UTM_Meters_Easting, "457406.30");  // two decimals, no grouping
  EXPECT_EQ(t.UTM_Meters_Northing, "4427915.00");
  EXPECT_EQ(t.SPC_Meters_Easting, "");
  EXPECT_EQ(t.SPC_Feet_Northing, "");
  EXPECT_EQ(t.PLS_Meridian, "6");
  EXPECT_EQ(t.PLS_Range, "68.0 W");
  EXPECT_EQ(t.PLS_Township, "3 S");
  EXPECT_EQ(t.PLS_Section, "14");
  EXPECT_EQ(t.PLS_Footage, "660.0FWL,1980.0FNL");

  EXPECT_EQ(Coordinate_Texts(mega, false).PLS_Range, "");
  mega.PLS_Section = 0;  // the land grid did not locate the point
  EXPECT_EQ(Coordinate_Texts(mega, true).PLS_Meridian, "");
}

// Longitude and latitude of WGS 84 UTM metres of zone 13 north, by GDAL.
std::pair<double, double> Utm13_To_Degrees(double easting, double northing) {
  QProcess gdal;
  gdal.start("gdaltransform", {"-s_srs", "EPSG:32613", "-t_srs", "EPSG:4326", "-output_xy"});
  gdal.waitForStarted();
  gdal.write(QString::asprintf("%.6f %.6f\n", easting, northing).toLatin1());
  gdal.closeWriteChannel();
  gdal.waitForFinished(60000);
  double longitude = 0, latitude = 0;
  std::sscanf(gdal.readAllStandardOutput().constData(), "%lf %lf", &longitude, &latitude);
  return {longitude, latitude};
}

class CoordinateConverterFormTest : public ov_test::SettingsTest {
 protected:
  void SetUp() override {
    SettingsTest::SetUp();
    Datum_File_Name = (ov_test::data_folder().parent_path().parent_path() / "tables" / "Datums.xml").string();
    ASSERT_TRUE(fs::exists(Datum_File_Name));
  }
  void TearDown() override {
    Datum_File_Name.clear();
    SettingsTest::TearDown();
  }

  // Makes UTM metres the input (a press on the page's tab image, as a user
  // chooses it) at a WGS 84 zone 13 point.
  static void enter_utm_point(TCoordinate_Input_Frame* frame, double easting, double northing) {
    frame->PageControl->SetActivePage(frame->UTM_Page);
    const QPoint image = frame->PageControl->Tab_Point(frame->UTM_Page, 8);
    frame->PageControl->Press_At(image.x(), image.y());
    frame->UTM_Units->setCurrentIndex(1);
    frame->UTM_Datum_Button->Set_Datum(22);
    frame->UTM_Zone_Button->Set_Zone(13);
    frame->UTM_X->setValue(easting);
    frame->UTM_Y->setValue(northing);
  }
};

// At its default size the converter fits a 1366 x 768 screen, title bar
// and all, with its Convert button inside the window.
TEST_F(CoordinateConverterFormTest, the_window_fits_a_laptop_screen_with_its_buttons_in_reach) {
  TCoordinateConversion form;
  form.show();
  QApplication::processEvents();
  const QSize size = form.size().expandedTo(form.sizeHint());
  EXPECT_LE(size.width(), 1366);
  // 768 less a title bar and a panel of about 30 pixels each.
  EXPECT_LE(size.height(), 768 - 60);
  EXPECT_GE(form.height(), form.minimumSizeHint().height());
  const QRect button(form.Convert_Button->mapTo(&form, QPoint(0, 0)), form.Convert_Button->size());
  EXPECT_TRUE(form.rect().contains(button)) << "the Convert button is out of the window";
}

TEST_F(CoordinateConverterFormTest, converts_a_utm_point_into_every_system_and_copies_each_pair) {
  TCoordinateConversion form;
  EXPECT_EQ(form.windowTitle(), "Coordinate Converter (Single Point)");
  // Nothing stored: every output follows the input, no land grid.
  EXPECT_TRUE(form.LCS_Same_Button->isChecked());
  EXPECT_FALSE(form.LCS_Origin_Group->isEnabled());
  EXPECT_FALSE(form.UTM_Zone_Button->isEnabled());
  EXPECT_FALSE(form.ComputePLS->isChecked());

  enter_utm_point(form.CF, 480000, 4400000);
  // The local system: 1000 m east and north of the custom origin's point.
  form.LCS_Custom_Button->setChecked(true);
  EXPECT_TRUE(form.LCS_Origin_Group->isEnabled());
  form.SPC_Custom_Button->setChecked(true);
  form.SPC_Zone_Button->Set_Zone(502);  // Colorado Central
  form.Convert_Button->click();
  EXPECT_TRUE(box_messages().empty()) << box_messages().front();

  const auto [longitude, latitude] = Utm13_To_Degrees(480000, 4400000);
  // Decimal degrees are shown with six decimals.
  EXPECT_NEAR(form.Longitude->text().toDouble(), longitude, 5.1E-7);
  EXPECT_NEAR(form.Latitude->text().toDouble(), latitude, 5.1E-7);
  EXPECT_TRUE(form.DDM_Longitude->text().startsWith("105\xC2\xB0"));
  EXPECT_TRUE(form.DDM_Longitude->text().endsWith("'W"));
  EXPECT_TRUE(form.DMS_Latitude->text().startsWith("39\xC2\xB0"));
  EXPECT_TRUE(form.DMS_Latitude->text().endsWith("\"N"));
  // The input's own system comes back as it went in.
  EXPECT_EQ(form.UTM_Meters_Easting->text(), "480000.00");
  EXPECT_EQ(form.UTM_Meters_Northing->text(), "4400000.00");
  EXPECT_NEAR(form.UTM_Feet_Easting->text().toDouble(), 480000 / 0.3048, 0.01);
  EXPECT_FALSE(form.SPC_Meters_Easting->text().isEmpty());
  EXPECT_NEAR(form.SPC_Feet_Northing->text().toDouble(), form.SPC_Meters_Northing->text().toDouble() / 0.3048, 0.01);
  EXPECT_FALSE(form.LCS_Meters_Easting->text().isEmpty());
  // Land grid not asked: its fields stay empty.
  EXPECT_TRUE(form.PLS_Meridian->text().isEmpty());
  EXPECT_TRUE(form.PLS_Description->text().isEmpty());

  form.Copy_Buttons[8]->click();  // "UTM (Meters):"
  EXPECT_EQ(QApplication::clipboard()->text(), "480000.00\t4400000.00");
  form.Copy_Buttons[0]->click();
  EXPECT_EQ(QApplication::clipboard()->text(), form.Longitude->text() + "\t" + form.Latitude->text());
  // The land grid's row is off with its group.
  EXPECT_FALSE(form.Copy_Buttons[9]->isEnabled());
  form.ComputePLS->setChecked(true);
  form.Copy_Buttons[9]->click();
  EXPECT_EQ(QApplication::clipboard()->text(), "\t\t\t\t");
  // Convert saved the input for the next single-point window.
  EXPECT_EQ(GetVarFloat("CONVERTOMATIC", "UTM_EASTING", 0), 480000);
}

TEST_F(CoordinateConverterFormTest, a_state_plane_zone_that_does_not_exist_costs_only_its_own_rows) {
  TCoordinateConversion form;
  enter_utm_point(form.CF, 480000, 4400000);
  form.SPC_Custom_Button->setChecked(true);
  form.SPC_Zone_Button->Set_Zone(9999);
  form.Convert_Button->click();
  EXPECT_TRUE(form.SPC_Feet_Easting->text().isEmpty());
  EXPECT_TRUE(form.SPC_Meters_Northing->text().isEmpty());
  EXPECT_EQ(form.UTM_Meters_Easting->text(), "480000.00");
  EXPECT_FALSE(form.Longitude->text().isEmpty());
  ASSERT_EQ(box_messages().size(), 1u);
  EXPECT_EQ(box_messages().front(), "Some coordinates could not be converted:");

  // An entry that is no number reaches no system at all.
  form.CF->PageControl->SetActivePage(form.CF->LonLat_Page);
  const QPoint image = form.CF->PageControl->Tab_Point(form.CF->LonLat_Page, 8);
  form.CF->PageControl->Press_At(image.x(), image.y());
  form.CF->DD_Button->setChecked(true);
  form.CF->DD_X->setText("west of here");
  form.CF->DD_Y->setText("40");
  form.Convert_Button->click();
  EXPECT_TRUE(form.Longitude->text().isEmpty());
  EXPECT_TRUE(form.UTM_Meters_Easting->text().isEmpty());
  ASSERT_EQ(box_messages().size(), 2u);
  EXPECT_EQ(box_messages().back().rfind("Unable to convert input to Longitude/Latitude.", 0), 0u);
}

// WGS 84 UTM metres of longitude and latitude in a zone, by PROJ's cs2cs.
std::pair<double, double> Degrees_To_Utm(double longitude, double latitude, int zone) {
  QProcess proj;
  proj.start("cs2cs", {"-f", "%.6f", "+proj=longlat", "+datum=WGS84", "+to", "+proj=utm",
                       QString("+zone=%1").arg(zone), "+datum=WGS84"});
  proj.waitForStarted();
  proj.write(QString::asprintf("%.9f %.9f\n", longitude, latitude).toLatin1());
  proj.closeWriteChannel();
  proj.waitForFinished(60000);
  double easting = 0, northing = 0;
  EXPECT_EQ(std::sscanf(proj.readAllStandardOutput().constData(), "%lf %lf", &easting, &northing), 2);
  return {easting, northing};
}

// A longitude and latitude with every output following the input: the UTM
// page shows the datum and zone the conversion uses (the program's WGS 84,
// zone 13, for an input never entered in UTM), and the UTM metres are
// PROJ's for that datum and zone, not the Airy ellipsoid's 313 m away.
// A custom datum chosen before is kept aside and comes back with "Custom".
TEST_F(CoordinateConverterFormTest, a_longitude_and_latitude_convert_on_the_datum_the_utm_page_shows) {
  TCoordinateConversion form;
  ASSERT_TRUE(form.UTM_Same_Button->isChecked());
  form.UTM_Custom_Button->setChecked(true);
  form.UTM_Datum_Button->Set_Datum(4);
  form.UTM_Same_Button->setChecked(true);
  form.CF->PageControl->SetActivePage(form.CF->LonLat_Page);
  const QPoint image = form.CF->PageControl->Tab_Point(form.CF->LonLat_Page, 8);
  form.CF->PageControl->Press_At(image.x(), image.y());
  form.CF->DD_Button->setChecked(true);
  form.CF->DD_X->setText("-105.25");
  form.CF->DD_Y->setText("39.75");
  form.Convert_Button->click();
  EXPECT_TRUE(box_messages().empty()) << box_messages().front();
  EXPECT_EQ(form.UTM_Datum_Button->Datum(), 22);
  EXPECT_EQ(form.UTM_Zone_Button->Zone(), 13);
  EXPECT_EQ(Datum_Caption(form.UTM_Datum_Button->Datum(), false).find("WGS"), 0u);
  const auto [easting, northing] = Degrees_To_Utm(-105.25, 39.75, 13);
  EXPECT_NEAR(form.UTM_Meters_Easting->text().toDouble(), easting, 0.006);
  EXPECT_NEAR(form.UTM_Meters_Northing->text().toDouble(), northing, 0.006);

  form.UTM_Custom_Button->setChecked(true);
  EXPECT_EQ(form.UTM_Datum_Button->Datum(), 4);
  form.UTM_Same_Button->setChecked(true);
  form.Close_Button->click();
  EXPECT_EQ(GetVarInt("CONVERTOMATIC", "UTM_OUTPUT_DATUM", 0), 4);
}

TEST_F(CoordinateConverterFormTest, closing_keeps_the_schemes_zones_datum_origin_and_land_grid_choice) {
  {
    TCoordinateConversion form;
    form.LCS_Custom_Button->setChecked(true);
    form.LCS_Origin_Longitude->setText("-105.25");
    form.LCS_Origin_Latitude->setText("39.5");
    form.SPC_Custom_Button->setChecked(true);
    form.SPC_Zone_Button->Set_Zone(4203);
    form.UTM_Custom_Button->setChecked(true);
    form.UTM_Datum_Button->Set_Datum(4);
    form.UTM_Zone_Button->Set_Zone(-34);
    form.ComputePLS->setChecked(true);
    form.Close_Button->click();
  }
  EXPECT_EQ(GetVarInt("CONVERTOMATIC", "LCS_OUTPUT_SCHEME", 0), 2);
  TCoordinateConversion reopened;
  EXPECT_TRUE(reopened.LCS_Custom_Button->isChecked());
  EXPECT_TRUE(reopened.SPC_Custom_Button->isChecked());
  EXPECT_TRUE(reopened.UTM_Custom_Button->isChecked());
  EXPECT_EQ(reopened.LCS_Origin_Longitude->text(), "-105.25");
  EXPECT_EQ(reopened.LCS_Origin_Latitude->text(), "39.5");
  EXPECT_EQ(reopened.SPC_Zone_Button->Zone(), 4203);
  EXPECT_EQ(reopened.UTM_Datum_Button->Datum(), 4);
  EXPECT_EQ(reopened.UTM_Zone_Button->Zone(), -34);
  EXPECT_TRUE(reopened.ComputePLS->isChecked());
  EXPECT_TRUE(reopened.UTM_Datum_Button->isEnabled());
  // Back to the input's own systems.
  reopened.LCS_Same_Button->setChecked(true);
  EXPECT_FALSE(reopened.LCS_Origin_Group->isEnabled());
  reopened.Close_Button->click();
  EXPECT_EQ(GetVarInt("CONVERTOMATIC", "LCS_OUTPUT_SCHEME", 0), 1);
}

}  // namespace
