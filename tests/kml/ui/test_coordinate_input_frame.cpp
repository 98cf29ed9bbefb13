// The coordinate input frame: filling from a record and back, the primary
// system chosen only by a press on a tab's image, and its Google Earth
// button, which writes the point as a package (read back by OGR) or refuses
// what does not convert.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QKeySequence>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTimer>

#include <filesystem>
#include <string>
#include <vector>

#include "commands/command_services.h"
#include "core/program_variables.h"
#include "core/zardoz.h"
#include "kml/commands/kml_commands.h"
#include "kml/kml_fixture.h"
#include "kml/ui/coordinate_input_frame.h"
#include "options/ui/option_tabs.h"

namespace {

namespace fs = std::filesystem;

// Keeps the texts of the boxes shown instead of showing them.
class TBoxRecorder : public IZardozFace {
 public:
  std::vector<std::string> boxes;
  void Show_Line(const std::string&) override {}
  void Progress(int, const std::string&) override {}
  void Clear() override {}
  void Close() override {}
  int Show_Box(const TZardozBox& box) override {
    std::string text;
    for (const std::string& line : box.lines) text += line + "\n";
    boxes.push_back(text);
    return mrOk;
  }
  int Confirm_Halt(const std::string&) override { return mrCancel; }
};

class CoordinateInputFrameTest : public kml_test::KmlProjectTest {
 protected:
  void SetUp() override {
    KmlProjectTest::SetUp();
    Set_Zardoz_Face(&recorder);
    SetVarBool("GE", "LAUNCH_GOOGLE_EARTH", false);
    SetVarBool("GE", "CONFIRM_AUTOLAUNCH", false);
    Command_Services().Show_Point_In_Google_Earth = &Show_Point_In_Google_Earth_With_Options;
  }
  void TearDown() override {
    Command_Services().Show_Point_In_Google_Earth = nullptr;
    Set_Zardoz_Face(nullptr);
    KmlProjectTest::TearDown();
  }
  TBoxRecorder recorder;
  TCoordinate_Input_Frame frame{nullptr};

  // A press on the tab of the page at x pixels from the control's left edge.
  void press_tab(TTabSheet* page, int x) {
    const QPoint at = frame.PageControl->Tab_Point(page, x);
    frame.PageControl->Press_At(at.x(), at.y());
  }
};

// The Lon/Lat captions show their ampersands: "Degrees & Decimal Minutes",
// with no letter taken for a shortcut.
TEST_F(CoordinateInputFrameTest, the_lon_lat_captions_show_their_ampersands) {
  for (QRadioButton* button : {frame.DD_Button, frame.DDM_Button, frame.DMS_Button}) {
    EXPECT_TRUE(QKeySequence::mnemonic(button->text()).isEmpty()) << button->text().toStdString();
    EXPECT_EQ(button->text().count(QStringLiteral("&&")), 1) << button->text().toStdString();
  }
}

// A stored range or township below 1 shows its size with "West" or
// "South"; 0 counts as below 1. Copied back, the direction gives the sign.
TEST_F(CoordinateInputFrameTest, ranges_and_townships_show_their_size_and_direction) {
  const struct {
    int stored;
    int shown;
    const char* range_direction;
  } cases[] = {{-3, 3, "West"}, {0, 0, "West"}, {4, 4, "East"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    frame.Input_Coord.Unitz.XY_Units = XY_PLS;
    frame.Input_Coord.pls_range = c.stored;
    frame.Input_Coord.pls_township = -c.stored;
    frame.Initialize(QStringLiteral("Location"));
    EXPECT_EQ(frame.PLS_Range->value(), c.shown);
    EXPECT_EQ(frame.Range_Direction->currentText().toStdString(), c.range_direction);
    EXPECT_EQ(frame.PLS_Township->value(), c.shown);
    EXPECT_EQ(frame.Township_Direction->currentText().toStdString(), -c.stored < 1 ? "South" : "North");
    EXPECT_EQ(frame.Primary_Type, 3);
    frame.Update_Input_Rec();
    EXPECT_EQ(frame.Input_Coord.pls_range, c.stored == 0 ? 0 : c.stored);
    EXPECT_EQ(frame.Input_Coord.pls_township, -c.stored == 0 ? 0 : -c.stored);
  }
  EXPECT_EQ(frame.Main_Group->title().toStdString(), "Location");
}

// Every field of a record survives a fill and a copy back, and the
// record's kind marks its page, radio button or units item.
TEST_F(CoordinateInputFrameTest, a_record_survives_the_round_trip_through_the_controls) {
  TUniversal_Coordinate_Type& r = frame.Input_Coord;
  r.Unitz.XY_Units = XY_DMS;
  r.dd_lon = "107° 25' 58.20\" W";
  r.dd_lat = "39.5";
  r.dms_lon_degrees = -107, r.dms_lon_minutes = 25, r.dms_lon_seconds = 58.2;
  r.dms_lat_degrees = 39, r.dms_lat_minutes = 30, r.dms_lat_seconds = 1.5;
  r.ddm_lon_degrees = -107, r.ddm_lon_minutes = 25.97;
  r.LCS_X = 1234.5, r.LCS_Y = -20.25, r.Unitz.LCS_Lon = -105.25, r.Unitz.LCS_Lat = 40.125;
  r.pls_meridian = 6, r.pls_section = 17, r.pls_offset_based = true, r.pls_x_offset = 660, r.pls_fwl = true;
  r.pls_y_offset = 1980, r.pls_fsl = false, r.pls_description = "NE/SW";
  r.spc_x = 3000000.5, r.spc_y = 1500000.25, r.Unitz.SPC_Zone = 501;
  r.utm_x = 500000, r.utm_y = 4400000, r.Unitz.UTM_Zone = 13;
  const TUniversal_Coordinate_Type before = r;
  frame.Initialize(QString());
  EXPECT_EQ(frame.Primary_Type, 1);
  EXPECT_TRUE(frame.DMS_Button->isChecked());
  EXPECT_EQ(frame.LonLatPageControl->currentWidget(), frame.DMS_Page);
  EXPECT_EQ(frame.PLS_Description_Control->currentWidget(), frame.Offset_Page);
  EXPECT_EQ(frame.PageControl->ActivePage(), frame.LonLat_Page);
  EXPECT_EQ(frame.LonLat_Page->ImageIndex(), Radio_Tab_On_Image);
  for (TTabSheet* page : {frame.LCS_Page, frame.PLS_Page, frame.SPC_Page, frame.UTM_Page})
    EXPECT_EQ(page->ImageIndex(), Radio_Tab_Off_Image);
  frame.Update_Input_Rec();
  EXPECT_EQ(r.Unitz.XY_Units, XY_DMS);
  EXPECT_EQ(r.dd_lon, before.dd_lon);
  EXPECT_EQ(r.dms_lon_degrees, -107);
  EXPECT_DOUBLE_EQ(r.dms_lon_seconds, 58.2);
  EXPECT_DOUBLE_EQ(r.dms_lat_seconds, 1.5);
  EXPECT_DOUBLE_EQ(r.ddm_lon_minutes, 25.97);
  EXPECT_DOUBLE_EQ(r.LCS_X, 1234.5);
  EXPECT_DOUBLE_EQ(r.LCS_Y, -20.25);
  EXPECT_DOUBLE_EQ(r.Unitz.LCS_Lon, -105.25);
  EXPECT_DOUBLE_EQ(r.Unitz.LCS_Lat, 40.125);
  EXPECT_EQ(r.pls_meridian, 6);
  EXPECT_EQ(r.pls_section, 17);
  EXPECT_TRUE(r.pls_offset_based);
  EXPECT_TRUE(r.pls_fwl);
  EXPECT_FALSE(r.pls_fsl);
  EXPECT_DOUBLE_EQ(r.pls_y_offset, 1980);
  EXPECT_EQ(r.pls_description, "NE/SW");
  EXPECT_EQ(r.Unitz.SPC_Zone, 501);
  EXPECT_DOUBLE_EQ(r.spc_x, 3000000.5);
  EXPECT_EQ(r.Unitz.UTM_Zone, 13);
  EXPECT_DOUBLE_EQ(r.utm_y, 4400000);

  // The description page and its radio buttons follow each other.
  frame.PLS_Description_Control->setCurrentWidget(frame.Quarter_Page);
  EXPECT_TRUE(frame.PLS_Quarter->isChecked());
  frame.PLS_Footage->setChecked(true);
  EXPECT_EQ(frame.PLS_Description_Control->currentWidget(), frame.Offset_Page);
}

// Showing a page does not make it the primary system: a press on its tab
// beyond the image strip only shows it. A press on the image does, and with
// "Meters" chosen on the UTM page the record becomes UTM metres.
TEST_F(CoordinateInputFrameTest, only_a_press_on_a_tab_image_changes_the_primary_system) {
  frame.Input_Coord.Unitz.XY_Units = XY_DD;
  frame.Initialize(QString());
  press_tab(frame.UTM_Page, Tab_Image_Strip + 10);
  EXPECT_EQ(frame.PageControl->ActivePage(), frame.UTM_Page);
  EXPECT_EQ(frame.Primary_Type, 1);
  EXPECT_EQ(frame.UTM_Page->ImageIndex(), Radio_Tab_Off_Image);
  frame.UTM_Units->setCurrentIndex(1);
  frame.Update_Input_Rec();
  EXPECT_EQ(frame.Input_Coord.Unitz.XY_Units, XY_DD);

  press_tab(frame.UTM_Page, 8);
  EXPECT_EQ(frame.Primary_Type, 5);
  EXPECT_EQ(frame.UTM_Page->ImageIndex(), Radio_Tab_On_Image);
  EXPECT_EQ(frame.LonLat_Page->ImageIndex(), Radio_Tab_Off_Image);
  frame.Update_Input_Rec();
  EXPECT_EQ(frame.Input_Coord.Unitz.XY_Units, XY_UTM_Meters);
  frame.UTM_Units->setCurrentIndex(0);
  frame.Update_Input_Rec();
  EXPECT_EQ(frame.Input_Coord.Unitz.XY_Units, XY_UTM_Feet);
  // A units box with no selection leaves the record's units as they were.
  frame.UTM_Units->setCurrentIndex(-1);
  frame.Update_Input_Rec();
  EXPECT_EQ(frame.Input_Coord.Unitz.XY_Units, XY_UTM_Feet);
}

// The button converts the entry to longitude and latitude and writes one
// placemark named by them in symbol 171; an entry that does not convert is
// refused with the error and leaves no package.
TEST_F(CoordinateInputFrameTest, the_google_earth_button_writes_the_point_or_refuses_the_entry) {
  frame.Input_Coord.Unitz.XY_Units = XY_DD;
  frame.Input_Coord.dd_lon = "xyz";
  frame.Input_Coord.dd_lat = "39.75";
  frame.Initialize(QString());
  frame.Google_Earth_Button->click();
  ASSERT_EQ(recorder.boxes.size(), 1u);
  EXPECT_NE(recorder.boxes[0].find("Unable to convert input to Longitude/Latitude."), std::string::npos);
  EXPECT_FALSE(fs::exists(project() / "Globrix_000.kmz"));

  // Degrees and decimal minutes: 105° 30' W, 39° 45' N.
  frame.DDM_Button->setChecked(true);
  frame.DDM_Longitude_Degrees->setValue(-105);
  frame.DDM_Longitude_Minutes->setValue(30);
  frame.DDM_Latitude_Degrees->setValue(39);
  frame.ddm_latitude_minutes->setValue(45);
  frame.Google_Earth_Button->click();
  EXPECT_EQ(recorder.boxes.size(), 1u) << recorder.boxes.back();
  const fs::path package = project() / "Globrix_000.kmz";
  ASSERT_TRUE(fs::exists(package));
  const auto features = kml_test::Read_With_Ogr(package);
  ASSERT_EQ(features.size(), 1u);
  EXPECT_EQ(features[0].name, "-105.5,39.75");
  EXPECT_EQ(features[0].geometry_kind, "POINT");
  EXPECT_NEAR(features[0].points[0].X, -105.5, 1e-9);
  EXPECT_NEAR(features[0].points[0].Y, 39.75, 1e-9);
}

// The quick locator opens on the last single-point entry and stores what
// its frame holds when it closes.
TEST_F(CoordinateInputFrameTest, the_quick_locator_opens_on_and_saves_the_last_entry) {
  SetVarString("CONVERTOMATIC", "CONVERSION_TYPE", Unit_Table[XY_UTM_Feet].Name);
  SetVarFloat("CONVERTOMATIC", "UTM_EASTING", 512345.5);
  SetVarInt("CONVERTOMATIC", "UTM_ZONE", 13);
  {
    TQuickLocatorForm form(nullptr);
    EXPECT_EQ(form.windowTitle().toStdString(), "Quick Locator");
    EXPECT_EQ(form.CF->Primary_Type, 5);
    EXPECT_EQ(form.CF->UTM_Units->currentText().toStdString(), "Feet");
    EXPECT_DOUBLE_EQ(form.CF->UTM_X->value(), 512345.5);
  }
  QTimer::singleShot(0, [] {
    auto* form = qobject_cast<TQuickLocatorForm*>(QApplication::activeModalWidget());
    ASSERT_NE(form, nullptr);
    form->CF->UTM_X->setValue(498000.25);
    form->CF->UTM_Units->setCurrentIndex(1);
    form->FinishedButton->click();
  });
  Show_Quick_Locator();
  EXPECT_EQ(GetVarString("CONVERTOMATIC", "CONVERSION_TYPE", ""), Unit_Table[XY_UTM_Meters].Name);
  EXPECT_DOUBLE_EQ(GetVarFloat("CONVERTOMATIC", "UTM_EASTING", 0), 498000.25);
  EXPECT_EQ(GetVarInt("CONVERTOMATIC", "UTM_ZONE", 0), 13);
}

}  // namespace
