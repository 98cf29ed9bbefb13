/*
 * These tests work the calculator windows as a user would and compare the texts shown with values
 * worked out by hand. Show_Calculators opens a window, triggering one of its actions puts a
 * calculator in window->Frame, and the test casts that frame to the expected type before typing
 * into its fields or clicking its buttons. Each trigger replaces the frame, so a pointer to the
 * earlier one must not be used afterwards. Stored settings that a calculator starts from have to
 * be set before its trigger. The tests leave their windows open, and the fixture deletes them.
 */
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QHeaderView>
#include <QTableWidget>

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "calculators/ui/calculators_window.h"
#include "calculators/ui/geometry_frames.h"
#include "calculators/ui/unit_converter_frames.h"
#include "commands/settings_fixture.h"
#include "core/program_environment.h"

namespace {

// Adds the program's own tables and help to the settings fixture, and clears away the windows a
// test opened.
class CalculatorsWindowTest : public ov_test::SettingsTest {
 protected:
  void SetUp() override {
    // The unit table and the help pages are the program's own.
    const std::string shipped = std::getenv("OV_TABLES");
    SettingsTest::SetUp();
    DNA->Orvane_Tables_Folder = shipped;
    // Help is a sibling of the tables folder: for tables in /a/Tables the path is
    // /a/Help/Orvane16.chm.
    DNA->Help_File_Path = (std::filesystem::path(shipped).parent_path() / "Help" / "Orvane16.chm").string();
  }
  void TearDown() override {
    // A window takes its pop-ups with it: each is deleted once.
    std::vector<QPointer<QWidget>> windows;
    // The list is copied into QPointers before anything is deleted. When a window takes a listed
    // pop-up with it, that QPointer turns null, and deleting null does nothing.
    for (QWidget* window : QApplication::topLevelWidgets()) windows.emplace_back(window);
    for (const QPointer<QWidget>& window : windows) delete window.data();
    SettingsTest::TearDown();
  }
  // Sends real key presses, so the handlers for user edits run as they would for a person.
  // Selecting everything first makes the first key replace the old text. Keys arrive one by one,
  // so a frame that computes as typed also sees the partial texts: "10" passes through "1".
  static void type(QLineEdit* edit, const QString& text) {
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
  }
};

TEST_F(CalculatorsWindowTest, each_call_opens_a_window_on_its_page) {
  TGeoToolsForm* conversions = Show_Calculators(3);
  EXPECT_EQ(conversions->PageControl->tabText(conversions->PageControl->currentIndex()), "Unit Conversions");
  TGeoToolsForm* other = Show_Calculators(9);
  // A second call opens a window of its own instead of bringing the first one to another page.
  EXPECT_NE(other, conversions);
  EXPECT_EQ(other->PageControl->tabText(other->PageControl->currentIndex()), "GeoTrig");
  // Pins the number of actions, so adding or removing a calculator action means changing this
  // count.
  EXPECT_EQ(other->Actions.size(), 39u);
}

TEST_F(CalculatorsWindowTest, a_calculator_chosen_again_starts_fresh_and_computes_as_typed) {
  TGeoToolsForm* window = Show_Calculators(0);
  window->Action("area_circle")->trigger();
  auto* circle = dynamic_cast<TCircleCalcFrame*>(window->Frame);
  ASSERT_NE(circle, nullptr);
  EXPECT_EQ(window->MainGroup->title(), "Circle Calculator");
  type(circle->CircleRadius, "2");
  // Radius 2 gives the area 4 pi and the circumference 4 pi, so both fields read 12.566.
  EXPECT_EQ(circle->CircleArea->text(), "12.566");
  EXPECT_EQ(circle->CircleDiameter->text(), "4.0");
  EXPECT_EQ(circle->CircleCircumference->text(), "12.566");
  EXPECT_EQ(circle->CircleRadius->text(), "2");  // the typed text stays as typed

  window->Action("area_circle")->trigger();
  // The frame is fetched again because the trigger built a new one; its radius of 0 shows that
  // nothing typed before was carried over.
  circle = dynamic_cast<TCircleCalcFrame*>(window->Frame);
  ASSERT_NE(circle, nullptr);
  EXPECT_EQ(circle->CircleRadius->text(), "0");
  // The old frame must be gone at once: one that was merely hidden, or waiting for a deferred
  // delete, would still be counted as a child.
  EXPECT_EQ(window->findChildren<TBaseFrame*>().size(), 1u);

  window->Action("area_cone")->trigger();
  auto* cone = dynamic_cast<TConeCalcFrame*>(window->Frame);
  ASSERT_NE(cone, nullptr);
  // Before any dimensions are entered the volume shows a question mark, not a number.
  EXPECT_EQ(cone->ConeVolume->text(), "?");
  type(cone->ConeHeight, "4");
  type(cone->ConeRadius, "3");
  // Height 4 and radius 3 make a 3-4-5 triangle, so the side is 5. The surface includes the base,
  // pi * 3 * (3 + 5) = 75.398, and the volume is pi * 9 * 4 / 3 = 37.699.
  EXPECT_EQ(cone->ConeSideLength->text(), "5.0");
  EXPECT_EQ(cone->ConeSurfaceArea->text(), "75.398");
  EXPECT_EQ(cone->ConeVolume->text(), "37.699");

  window->Action("area_polygon")->trigger();
  auto* polygon = dynamic_cast<TPolygonCalcFrame*>(window->Frame);
  ASSERT_NE(polygon, nullptr);
  EXPECT_EQ(polygon->PolygonGrid->item(1, 0)->text(), "Square");
  // Half the diagonal of a square with side 1, the length the frame opens with.
  EXPECT_EQ(polygon->PolygonGrid->item(1, 5)->text(), "0.707");  // Max.Radius
  type(polygon->PolygonSideLength, "2");
  // The area for side 2; a perimeter would read 8.
  EXPECT_EQ(polygon->PolygonGrid->item(1, 2)->text(), "4.0");
}

TEST_F(CalculatorsWindowTest, the_length_converter_shows_a_typed_value_in_every_unit) {
  TGeoToolsForm* window = Show_Calculators(3);
  window->Action("convert_length")->trigger();
  auto* length = dynamic_cast<TLengthCalcFrame*>(window->Frame);
  ASSERT_NE(length, nullptr);
  TConversionTableFrame* table = length->ConversionTableFrame1;
  // Rows are found by unit name, so the test does not depend on the order of the unit table. The
  // -1 marks a unit that was not found, and the assertions stop the test before it could be used
  // as an index.
  int metres = -1, feet = -1, kilometres = -1;
  for (int row = 0; row < table->Grid->rowCount(); ++row) {
    const QString unit = table->Grid->item(row, 3)->text();
    if (unit == "Meters") metres = row;
    if (unit == "Feet") feet = row;
    if (unit == "Kilometers") kilometres = row;
  }
  ASSERT_GE(metres, 0);
  ASSERT_GE(feet, 0);
  ASSERT_GE(kilometres, 0);
  type(table->Edits[static_cast<std::size_t>(metres)], "1");
  // The edit shows 1 / 0.3048 in exponent form, while column 1 of the grid shows the same digits
  // plainly.
  EXPECT_EQ(table->Edits[static_cast<std::size_t>(feet)]->text(), "3.28083989501312E+0000");
  EXPECT_EQ(table->Grid->item(feet, 1)->text(), "3.28083989501312");
  // One metre is 0.001 km, which column 2 puts into words.
  EXPECT_EQ(table->Grid->item(kilometres, 2)->text(), "1.0 thousandths");
  EXPECT_EQ(table->Edits[static_cast<std::size_t>(metres)]->text(), "1");
  // A reload (every resize) keeps what the rows show.
  length->resize(length->width() + 10, length->height());
  // Lets pending events run, so that the reload has happened before the grid is read.
  QApplication::processEvents();
  EXPECT_EQ(table->Grid->item(feet, 1)->text(), "3.28083989501312");
  // One foot in metres keeps its digits.
  type(table->Edits[static_cast<std::size_t>(feet)], "1");
  EXPECT_EQ(table->Grid->item(metres, 1)->text(), "0.3048");
  // Text that is no number is refused where it was typed, and the rows
  // keep what they showed instead of turning to 0.
  QLineEdit* typed_metres = table->Edits[static_cast<std::size_t>(metres)];
  type(typed_metres, "abc");
  // A refusal is recorded on the edit itself, as a "refused" property with the reason in the
  // tooltip. The other rows still show the conversion of one foot.
  EXPECT_TRUE(typed_metres->property("refused").toBool());
  EXPECT_EQ(typed_metres->toolTip(), "'abc' is not a number.");
  EXPECT_EQ(table->Edits[static_cast<std::size_t>(feet)]->text(), "1");
  EXPECT_EQ(table->Grid->item(metres, 1)->text(), "0.3048");
  type(typed_metres, "2");
  EXPECT_FALSE(typed_metres->property("refused").toBool());
  // A readable number lifts the refusal and converts again: 2 / 0.3048 = 6.56167979002625.
  EXPECT_EQ(table->Grid->item(feet, 1)->text(), "6.56167979002625");
}

// The table converters open with columns wide enough to read: each as wide
// as its heading at least, the four filling the grid.
TEST_F(CalculatorsWindowTest, a_converters_columns_are_readable_when_it_opens) {
  TGeoToolsForm* window = Show_Calculators(3);
  window->Action("convert_length")->trigger();
  // The layout has to settle before the column widths mean anything.
  QApplication::processEvents();
  auto* length = dynamic_cast<TLengthCalcFrame*>(window->Frame);
  ASSERT_NE(length, nullptr);
  QTableWidget* grid = length->ConversionTableFrame1->Grid;
  const QFontMetrics metrics(grid->horizontalHeader()->font());
  int total = 0;
  for (int column = 0; column < grid->columnCount(); ++column) {
    const QString heading = grid->horizontalHeaderItem(column)->text();
    // The heading is measured in the header's own font, giving the least width in pixels that
    // shows it whole.
    EXPECT_GE(grid->columnWidth(column), metrics.horizontalAdvance(heading)) << heading.toStdString();
    total += grid->columnWidth(column);
  }
  // The widths add up to the visible width within 4 pixels, so there is neither a wide gap nor
  // much to scroll sideways.
  EXPECT_NEAR(total, grid->viewport()->width(), 4);
  EXPECT_LE(window->width(), 1366);
  // The height is taken from the frame geometry so that the title bar counts towards the 768
  // pixels.
  EXPECT_LE(window->frameGeometry().height(), 768);
}

TEST_F(CalculatorsWindowTest, temperature_and_bearing_fields_fill_the_others_when_left) {
  TGeoToolsForm* window = Show_Calculators(3);
  window->Action("convert_temperature")->trigger();
  auto* temperature = dynamic_cast<TTemperatureCalcFrame*>(window->Frame);
  ASSERT_NE(temperature, nullptr);
  // These fields convert when editing ends, not on each key, so the signal is emitted by hand
  // after typing.
  const auto leave = [](QLineEdit* edit, const QString& text) {
    type(edit, text);
    emit edit->editingFinished();
  };
  // 0 degrees Celsius is 273.15 K exactly (273.16 K is water's triple point).
  const struct {
    QLineEdit* edit;
    const char* typed;
    // The field typed into keeps its text, while the computed ones get at least one decimal: -40
    // typed as Fahrenheit stays "-40" and Centigrade shows "-40.0".
    const char *centigrade, *fahrenheit, *kelvin;
  } cases[] = {{temperature->Centigrade, "100", "100", "212.0", "373.15"},
               {temperature->Centigrade, "0", "0", "32.0", "273.15"},
               {temperature->Fahrenheit, "-40", "-40.0", "-40", "233.15"},
               {temperature->Kelvin, "0", "-273.15", "-459.67", "0"}};
  // The order matters: the last case, 0 K, leaves the -459.67 and 0 that the refusal checks below
  // expect to find unchanged.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    leave(c.edit, c.typed);
    EXPECT_EQ(temperature->Centigrade->text(), c.centigrade);
    EXPECT_EQ(temperature->Fahrenheit->text(), c.fahrenheit);
    EXPECT_EQ(temperature->Kelvin->text(), c.kelvin);
  }
  // Text, and a temperature below absolute zero, are refused in place: the
  // other fields keep the last conversion, and leaving one of them without
  // a change converts nothing from the refused text.
  leave(temperature->Centigrade, "abc");
  EXPECT_TRUE(temperature->Centigrade->property("refused").toBool());
  EXPECT_EQ(temperature->Centigrade->toolTip(), "'abc' is not a number.");
  EXPECT_EQ(temperature->Fahrenheit->text(), "-459.67");
  EXPECT_EQ(temperature->Kelvin->text(), "0");
  // Leaving Fahrenheit without a change must not convert its -459.67 either, or the refused "abc"
  // would be overwritten.
  emit temperature->Fahrenheit->editingFinished();
  EXPECT_EQ(temperature->Centigrade->text(), "abc");
  EXPECT_EQ(temperature->Kelvin->text(), "0");
  leave(temperature->Kelvin, "-5");
  EXPECT_EQ(temperature->Kelvin->toolTip(), "-5 lies below absolute zero.");
  EXPECT_EQ(temperature->Fahrenheit->text(), "-459.67");
  // One good value clears both refusals, Centigrade's "abc" and Kelvin's -5, because the
  // conversion fills all three fields: 25 + 273.15 = 298.15.
  leave(temperature->Centigrade, "25");
  EXPECT_FALSE(temperature->Centigrade->property("refused").toBool());
  EXPECT_FALSE(temperature->Kelvin->property("refused").toBool());
  EXPECT_EQ(temperature->Kelvin->text(), "298.15");

  window->Action("convert_bearing")->trigger();
  auto* bearing = dynamic_cast<TBearingCalcFrame*>(window->Frame);
  ASSERT_NE(bearing, nullptr);
  leave(bearing->CompassAzimuth, "225");
  EXPECT_EQ(bearing->CompassQuadrant->text().toStdString().substr(0, 1), "S");
  // 225 degrees points south-west, and 225 * pi / 180 = 3.926991.
  EXPECT_EQ(bearing->CompassRadians->text(), "3.926991");
  leave(bearing->CompassAzimuth, "south");
  EXPECT_TRUE(bearing->CompassAzimuth->property("refused").toBool());
  EXPECT_EQ(bearing->CompassRadians->text(), "3.926991");
}

}  // namespace

#include "calculators/ui/geotrig_frames.h"
#include "core/program_variables.h"

namespace {

TEST_F(CalculatorsWindowTest, geotrig_calculators_work_through_their_controls) {
  TGeoToolsForm* window = Show_Calculators(2);
  // Stored before the trigger because the frame takes its starting values from the settings; X2
  // then shows as 3.0 with nothing typed.
  SetVarFloat("GEOTRIG", "X2", 3);
  SetVarFloat("GEOTRIG", "Y2", 4);
  window->Action("trig_2_points")->trigger();
  auto* two = dynamic_cast<TTwoPtsFrame*>(window->Frame);
  ASSERT_NE(two, nullptr);
  EXPECT_EQ(two->TwoPointX2->text(), "3.0");
  // Azimuths run clockwise from north, so 3 east and 4 north give atan(3 / 4) = 36.87; measured
  // from east it would be 53.13.
  EXPECT_EQ(two->ForesightAzimuth->text(), "36.87");
  EXPECT_EQ(two->DirectDistance->text(), "5.0");
  type(two->TwoPointZ2, "5");
  // A rise of 5 over the horizontal distance of 5 is a slope of 45 degrees.
  EXPECT_EQ(two->SlopeDegrees->text(), "45.0");
  EXPECT_EQ(GetVarFloat("GEOTRIG", "Z2", 0), 5);  // kept for the next time

  window->Action("trig_true_thick")->trigger();
  auto* bed = dynamic_cast<TDThickFrame*>(window->Frame);
  ASSERT_NE(bed, nullptr);
  // Setting the texts directly is enough here, because the button's click does the computing.
  bed->DthickTop->setText("10");
  bed->DthickBase->setText("20");
  bed->DthickThickness->setText("5");
  bed->DipButton->click();
  // A bed 5 thick that spans 10 vertically, from 10 to 20, dips at acos(5 / 10) = 60 degrees. The
  // click also rewrites the inputs in the program's format, so "10" becomes "10.0".
  EXPECT_EQ(bed->DthickDip->text(), "60.0");
  EXPECT_EQ(bed->DthickTop->text(), "10.0");

  window->Action("trig_vertexag")->trigger();
  auto* exaggeration = dynamic_cast<TVertExagFrame*>(window->Frame);
  ASSERT_NE(exaggeration, nullptr);
  type(exaggeration->ExagHorizontalScale, "10");
  type(exaggeration->ExagVerticalScale, "1");
  type(exaggeration->ExagTrueDip, "45");
  // Scales of 10 and 1 exaggerate ten times: atan(10 * tan 45) = 84.3.
  EXPECT_EQ(exaggeration->ExagApparentDip->text(), "84.3");

  window->Action("trig_3_points")->trigger();
  auto* three = dynamic_cast<TThreePtsFrame*>(window->Frame);
  ASSERT_NE(three, nullptr);
  // A plane rising 1 in 1 to the north dips 45 degrees to the south.
  type(three->ThreePointX2, "10");
  // With the typed values the points are (0,0,0), (10,0,0) and (0,10,10), which lie on the plane z
  // = y.
  type(three->ThreePointY3, "10");
  type(three->ThreePointZ3, "10");
  EXPECT_EQ(three->ThreePointDip->text(), "45.0");
  EXPECT_EQ(three->ThreePointDipDirection->text(), "180.0");
  EXPECT_EQ(three->ThreePointStrike->text(), "90.0");
  EXPECT_EQ(three->ThreePointStatus->text(), "");
  // Points on one rising line span no plane: no attitude, and why.
  type(three->ThreePointX3, "20");
  type(three->ThreePointY2, "0");
  type(three->ThreePointY3, "0");
  // The points are now (0,0,0), (10,0,5) and (20,0,10), so the second lies halfway between the
  // other two. The old attitude has to be cleared, not left standing beside the message.
  type(three->ThreePointZ2, "5");
  EXPECT_EQ(three->ThreePointDip->text(), "");
  EXPECT_EQ(three->ThreePointStrike->text(), "");
  EXPECT_EQ(three->ThreePointDipDirection->text(), "");
  EXPECT_EQ(three->ThreePointStatus->text(), "The three points lie on one line: they define no plane.");
  type(three->ThreePointY1, "north");
  EXPECT_EQ(three->ThreePointStatus->text(), "#1: Northing(y) is not a number.");

  window->Action("trig_apparent")->trigger();
  auto* apparent = dynamic_cast<TAppDipFrame*>(window->Frame);
  ASSERT_NE(apparent, nullptr);
  type(apparent->AppDipTrueDipAngle, "45");
  // The true direction is given as a quadrant bearing and the apparent one as an azimuth. Both
  // mean due east, so the apparent dip equals the true dip.
  type(apparent->AppDipTrueDipDirection, "N90E");
  type(apparent->AppDipApparentDipDirection, "90");
  EXPECT_EQ(apparent->AppDipAnswer->text(), "45.0");

  window->Action("trig_polar2xyz")->trigger();
  auto* polar = dynamic_cast<TPolar2XyzFrame*>(window->Frame);
  ASSERT_NE(polar, nullptr);
  type(polar->Polar2xyzBearing, "90");
  type(polar->Polar2xyzDistance, "10");
  // Bearing 90 is due east, so the whole distance goes into X: 10 * sin 90 = 10.
  EXPECT_EQ(polar->Polar2xyzX->text(), "10.0");
  type(polar->Polar2xyzDistance, "x");
  EXPECT_EQ(polar->Polar2xyzX->text(), "10.0");  // unreadable input leaves the target
}

}  // namespace

#include <QRadioButton>

#include "calculators/ui/finance_frames.h"

namespace {

TEST_F(CalculatorsWindowTest, the_lease_buttons_solve_their_field_or_say_error) {
  TGeoToolsForm* window = Show_Calculators(1);
  window->Action("finance_lease")->trigger();
  auto* lease = dynamic_cast<TLeaseFrame*>(window->Frame);
  ASSERT_NE(lease, nullptr);
  lease->SquareFootage->setText("10");
  lease->FootageRate->setText("6");
  lease->ComputeRent->click();
  // The rate is per year and rent starts out monthly: 10 * 6 / 12 = 5.00. With Annual checked the
  // same lease gives 60.00.
  EXPECT_EQ(lease->RentPayment->text(), "5.00");
  lease->Annual->setChecked(true);
  lease->ComputeRent->click();
  EXPECT_EQ(lease->RentPayment->text(), "60.00");
  lease->RentPayment->setText("sixty");
  lease->ComputeFootageRate->click();
  // The rent cannot be read, so the field being solved for says Error instead of keeping its old
  // 6.
  EXPECT_EQ(lease->FootageRate->text(), "Error");
}

}  // namespace
