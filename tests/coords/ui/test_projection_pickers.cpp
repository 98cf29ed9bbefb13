/*
 * Drives the zone, meridian and datum pickers and the buttons that open them, without a user. Some
 * checks set a form's public fields and call its methods with no dialog shown. The others click a
 * button, which opens its picker modally, after queuing the picker's action through When_Shown.
 * The starting choice has to be set before a form is prepared, filled or, for meridians,
 * constructed.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <functional>

#include "../coords_fixture.h"
#include "coords/ui/projection_pickers.h"
#include "coords/ui/projection_tools.h"

namespace {

// Runs `act` on the modal dialog of type T as soon as it is shown.
template <typename T>
void When_Shown(std::function<void(T&)> act) {
  // A button's click() does not return until the modal picker closes, so the action has to be
  // queued before it. The zero timer fires once the dialog's own event loop runs; `act` is copied
  // into the lambda because When_Shown has returned by then.
  QTimer::singleShot(0, [act] {
    if (auto* form = qobject_cast<T*>(QApplication::activeModalWidget())) act(*form);
  });
}

}  // namespace

// Columns start at x 17 and are 29.18 pixels wide. For x 400, (400 - 17) / 29.18 is 13.1, so 13
// columns lie to the left and the zone is 14; y 600 is in the southern half, which makes it -14.
TEST(projection_pickers, utm_map_highlights_and_picks_zones) {
  struct {
    int opened;
    int x, y;  // bitmap pixels at 100 %
    int result;
  } const cases[] = {
      {-13, 400, 600, -14},  // x 400 lies in 396.34 to 425.52
      {-13, 5, 100, 13},     // left of every column: the zone stays, north from y
      {0, 5, 100, 0},
      {5, 1770, 800, -5},    // right of the last column
      {1, 17, 455, -1},      // the first column's left edge; y 455 is south
      {1, 1767, 454, 60},
  };
  for (const auto& c : cases) {
    TGetUtmZoneForm form;
    form.zone = c.opened;
    form.Prepare();
    form.Map_Pressed(c.x, c.y);
    EXPECT_EQ(form.zone, c.result) << c.x << " " << c.y;
    EXPECT_EQ(form.result(), QDialog::Accepted);
  }

  TGetUtmZoneForm form;
  form.zone = -13;
  // Taken before Prepare draws the highlight; QImage detaches on writing, so this copy keeps the
  // unmarked pixels.
  const QImage plain = form.Map;
  form.Prepare();
  // Zones are six degrees wide from -180: zone 13 starts at -180 + 12 * 6 = -108.
  EXPECT_EQ(form.UtmZone->text(), "Zone 13 (-108 to -102)");
  EXPECT_EQ(form.Hemisphere->text(), "Southern Hemisphere");
  // Column 13 of the southern half is inverted, the northern half is not.
  const int x = 17 + 12 * 29.18 + 15;
  // x comes to 382, inside column 13 (367.16 to 396.34). The complement flips the alpha byte as
  // well, so it is masked off and set back to opaque.
  EXPECT_EQ(form.Map.pixel(x, 700), (~plain.pixel(x, 700) & 0xFFFFFF) | 0xFF000000);
  EXPECT_EQ(form.Map.pixel(x, 200), plain.pixel(x, 200));
  // A new highlight restores the old one.
  form.zone = 20;
  form.north = true;
  form.Show_UTM_Zone();
  EXPECT_EQ(form.Map.pixel(x, 700), plain.pixel(x, 700));

  // At 50 % a press on image point (200, 100) is bitmap point (400, 200).
  form.Set_Magnification("50%");
  EXPECT_EQ(form.Imager->width(), 891);
  form.Map_Pressed(200, 100);
  EXPECT_EQ(form.zone, 14);
  form.Set_Magnification("300%");
  EXPECT_EQ(form.zoom, 400);
}

TEST(projection_pickers, utm_button_opens_its_picker_and_signals_changes) {
  TOvUTMZoneBtn button;
  button.VerboseCaption = true;
  button.Set_Zone(-13);
  EXPECT_EQ(button.text(), "Zone = -13 (Southern Hemisphere)");
  EXPECT_EQ(button.toolTip(), "Zone = -13 (Southern Hemisphere)");
  button.VerboseCaption = false;
  button.Update_Caption();
  EXPECT_EQ(button.text(), "-13");

  QSignalSpy changes(&button, &TOvBitBtn::changed);
  button.Set_Zone(-13);
  EXPECT_EQ(changes.count(), 0);
  // A real click on the shown map, then the same zone confirmed again.
  When_Shown<TGetUtmZoneForm>([](TGetUtmZoneForm& form) { QTest::mouseClick(form.Imager, Qt::LeftButton, {}, {400, 200}); });
  button.click();
  EXPECT_EQ(button.Zone(), 14);
  EXPECT_EQ(changes.count(), 1);
  When_Shown<TGetUtmZoneForm>([](TGetUtmZoneForm& form) { form.Map_Pressed(400, 200); });
  button.click();
  EXPECT_EQ(button.Zone(), 14);
  // An accepted dialog counts as a change even when the zone is the same, unlike Set_Zone.
  EXPECT_EQ(changes.count(), 2);
  When_Shown<TGetUtmZoneForm>([](TGetUtmZoneForm& form) { form.reject(); });
  button.click();
  EXPECT_EQ(changes.count(), 2);

  button.Set_AutoSize(true);
  EXPECT_EQ(button.width(), button.fontMetrics().horizontalAdvance("14") + button.iconSize().width() + 24);
}

TEST(projection_pickers, meridian_map_and_button) {
  // The form checks the button of this shared variable while it is constructed, so it is set
  // first.
  Selected_Meridian = 8;
  {
    TGetMeridianForm form;
    ASSERT_NE(form.Button_Of(8), nullptr);
    EXPECT_TRUE(form.Button_Of(8)->isChecked());
    EXPECT_EQ(form.Button_Of(35), nullptr);  // no place on the map
    EXPECT_EQ(form.Button_Of(1)->toolTip().toStdString(),
              "Meridian = 1st Principal (1819) 296 Townships. BLM #1. R4W-R18E, T8S-T21N");
  }
  TOvMeridianBtn button;
  button.Set_Meridian(8);
  EXPECT_EQ(button.text(), "Meridian = Boise");
  When_Shown<TGetMeridianForm>([](TGetMeridianForm& form) { form.Button_Of(20)->click(); });
  button.click();
  EXPECT_EQ(button.Meridian(), 20);
  EXPECT_EQ(button.text(), "Meridian = Montana");
}

TEST(projection_pickers, state_plane_list_and_button) {
  TSPC_Zone_Form form;
  form.Zone = 4203;
  form.Fill_List();
  ASSERT_EQ(form.Zone_List->count(), 124);
  EXPECT_EQ(form.Zone_List->currentItem()->text(), "Texas Central (4203)");
  form.Zone = 9999;
  form.Fill_List();
  EXPECT_EQ(form.Zone_List->currentRow(), 0);

  TOvSPCZoneBtn button;
  button.VerboseCaption = true;
  button.Set_Zone(502);
  EXPECT_EQ(button.text(), "Zone = Colorado Central (502)");
  When_Shown<TSPC_Zone_Form>([](TSPC_Zone_Form& shown) {
    QListWidgetItem* item = shown.Zone_List->findItems("Puerto Rico & Virgin Islands (5200)", Qt::MatchExactly)[0];
    // Emitting the list's own signal picks the zone and closes the dialog without needing the
    // item's position on screen.
    emit shown.Zone_List->itemClicked(item);
  });
  button.click();
  EXPECT_EQ(button.Zone(), 5200);
}

TEST(projection_pickers, datum_selector_and_button) {
  // The form's list is filled by its constructor, so the datum file has to be in place first.
  ov_test::ScopedDatumFile datums(ov_test::shipped_datum_file());
  TDatum_Tester form;
  EXPECT_EQ(form.Datum_List->item(0)->text(), "*Custom (User-Defined)");  // sorted to the top
  form.Selected_Item = -1;
  form.Select_Current();
  EXPECT_EQ(form.Datum_List->currentItem()->text(), "*Custom (User-Defined)");
  form.Selected_Item = 22;
  form.Select_Current();
  EXPECT_EQ(form.Name_Label->text(), "WGS-84 1984 (NAD-83)");
  EXPECT_EQ(form.Equatorial_Label->text(), "Equatorial Radius: 6,378,137.0");
  // Thirty characters hold the 20 of the caption and 298.257223; later decimals are not compared.
  EXPECT_EQ(form.Flattening_Label->text().left(30).toStdString(), "Inverse Flattening: 298.257223");
  form.Datum_List->setCurrentItem(form.Datum_List->findItems("Clarke 1866 (NAD-27)", Qt::MatchExactly)[0]);
  // The radius as the catalogue gives it, not its binary remainder.
  EXPECT_EQ(form.Equatorial_Label->text(), "Equatorial Radius: 6,378,206.4");
  form.Take_Selection();
  // Selected_Item is a datum number and not a row: the custom entry sits in row 0 but is reached
  // with -1.
  EXPECT_EQ(form.Selected_Item, 4);

  TOvDatumBtn button;
  button.VerboseCaption = true;
  button.Set_Datum(22);
  EXPECT_EQ(button.text(), "Datum = WGS-84 1984 (NAD-83)");
  When_Shown<TDatum_Tester>([](TDatum_Tester& shown) {
    shown.Datum_List->setCurrentItem(shown.Datum_List->findItems("GRS-80 1980", Qt::MatchExactly)[0]);
    shown.Take_Selection();
    shown.accept();
  });
  button.click();
  EXPECT_EQ(button.Datum(), 10);
}
