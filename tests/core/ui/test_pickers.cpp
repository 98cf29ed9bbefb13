/*
 * Checks four choosers: the field list form, the string grid's cell editors, the date dialog and
 * the AVI compression dialog. The field form is shown with open(), which returns at once, so its
 * tests send events and read results in a straight line. The compression dialog runs modally
 * inside InitEngine(), so what to do with it is queued beforehand with a zero timer. The field
 * source, message face and compression dialog that are set here are global, and are set back to
 * null when the test is over.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>

#include <filesystem>
#include <functional>

#include "core/date_time.h"
#include "core/location_fields.h"
#include "core/program_fixture.h"
#include "core/scoped_format_settings.h"
#include "core/ui/avi_compression_dialog.h"
#include "core/ui/date_dialog.h"
#include "core/ui/loc_field_form.h"
#include "core/ui/ov_string_grid.h"

namespace {

// Gives out the rows a test puts in it. They are returned by value, so a caller gets its own copy
// and sees later changes only by asking again.
class TFixedDictionary : public ILocationFieldSource {
 public:
  std::vector<TDictFieldRow> rows;
  std::vector<TDictFieldRow> Location_Field_Rows() override { return rows; }
};

void press_key(QWidget* widget, int key) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
  QApplication::sendEvent(widget, &press);
}

// Sends a press and a release straight to the widget, at a point in its own coordinates. The
// release lists no held button, since the left one is up by then.
void click(QWidget* widget, QPoint at) {
  QMouseEvent press(QEvent::MouseButtonPress, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QMouseEvent release(QEvent::MouseButtonRelease, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QApplication::sendEvent(widget, &press);
  QApplication::sendEvent(widget, &release);
}

class LocFieldFormTest : public ov_test::ProgramTest {
 protected:
  TFixedDictionary dictionary;
  void SetUp() override {
    ProgramTest::SetUp();
    // The rows tell the filters apart. Bore, the one row whose second flag is true, and Plugged,
    // the Boolean one, must not appear under fftOptional. Depth is spelled "FLOAT", so the real
    // filter must ignore case to list it beside Elevation.
    dictionary.rows = {
        {"Elevation", "Ground elevation", "Float", false, false, true, true},
        {"Bore", "Borehole name", "String", false, true, true, true},
        {"Driller", "Drilling company", "String", false, false, true, true},
        {"Plugged", "Hole plugged", "Boolean", false, false, true, true},
        {"Depth", "Total depth", "FLOAT", false, false, true, true},
    };
    Set_Location_Field_Source(&dictionary);
  }
  void TearDown() override {
    Set_Location_Field_Source(nullptr);
    ProgramTest::TearDown();
  }
  QStringList listed(const TfrmLocField& form) const {
    QStringList items;
    for (int row = 0; row < form.ListBox->count(); ++row) items << form.ListBox->item(row)->text();
    return items;
  }
};

}  // namespace

TEST_F(LocFieldFormTest, lists_the_filtered_fields_and_returns_the_chosen_name) {
  TfrmLocField form;
  form.Set_FieldFilterType(fftOptional);
  form.open();
  // The list shows the second string of a row, while Get_Field() returns the first: "Drilling
  // company" in the list comes back as "Driller".
  EXPECT_EQ(listed(form), (QStringList{"Ground elevation", "Drilling company", "Total depth"}));
  const int row_height = form.ListBox->sizeHintForRow(0);
  // The height is that of five rows plus the panel, although three entries are listed.
  EXPECT_EQ(form.height(), 5 * row_height + form.Panel1->sizeHint().height());

  form.OkButton->click();  // nothing chosen yet
  EXPECT_TRUE(form.isVisible());
  ASSERT_EQ(message_face.seen.size(), 1u);
  EXPECT_EQ(message_face.seen[0].text, "Please choose a field");

  // Row 1 of the filtered list is the third dictionary row, so the answer can't be taken from the
  // dictionary by list position.
  form.ListBox->setCurrentRow(1);
  press_key(form.ListBox, Qt::Key_Return);
  EXPECT_FALSE(form.isVisible());
  EXPECT_EQ(form.result(), QDialog::Accepted);
  EXPECT_EQ(form.Get_Field(), "Driller");
}

TEST_F(LocFieldFormTest, a_click_chooses_and_the_real_filter_lists_floats) {
  TfrmLocField form;
  form.Set_FieldFilterType(fftReal);
  form.open();
  EXPECT_EQ(listed(form), (QStringList{"Ground elevation", "Total depth"}));
  // visualItemRect() answers in viewport coordinates, and item views take their mouse events on
  // the viewport, so the click goes there and not to the list box.
  const QRect second = form.ListBox->visualItemRect(form.ListBox->item(1));
  click(form.ListBox->viewport(), second.center());
  EXPECT_FALSE(form.isVisible());
  EXPECT_EQ(form.result(), QDialog::Accepted);
  EXPECT_EQ(form.Get_Field(), "Depth");
}

TEST_F(LocFieldFormTest, leaving_across_the_left_edge_closes_and_no_dictionary_is_said) {
  TfrmLocField form;
  form.Set_FieldFilterType(fftOptional);
  form.move(200, 100);
  form.open();
  // A leave event carries no position, so the pointer itself is put 5 pixels left of the form
  // before the event is sent.
  QCursor::setPos(form.mapToGlobal(QPoint(-5, 10)));
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(&form, &leave);
  EXPECT_FALSE(form.isVisible());
  EXPECT_EQ(form.result(), QDialog::Rejected);
  EXPECT_EQ(form.Get_Field(), "");

  Set_Location_Field_Source(nullptr);
  TfrmLocField lonely;
  lonely.Set_FieldFilterType(fftOptional);
  lonely.open();
  EXPECT_EQ(lonely.ListBox->count(), 0);
  // One message in all also shows that the first form closed without saying anything.
  ASSERT_EQ(message_face.seen.size(), 1u);
  EXPECT_EQ(message_face.seen[0].text, "The data dictionary is not available yet");
  lonely.CancelButton->click();
  EXPECT_FALSE(lonely.isVisible());
}

TEST(ov_string_grid, cells_edit_in_the_style_the_owner_chooses) {
  TOvStringGrid grid;
  grid.setRowCount(3);
  grid.setColumnCount(3);
  grid.resize(400, 300);
  grid.show();
  EXPECT_EQ(grid.Get_DropdownRowCount(), 8);
  // Opens the cell's editor and returns it. It takes column before row, while the QTableWidget
  // calls take row before column. An empty cell first gets an item, because editItem() works on an
  // item.
  auto open_editor = [&](int column, int row) {
    if (!grid.item(row, column)) grid.setItem(row, column, new QTableWidgetItem("start"));
    grid.setCurrentCell(row, column);
    grid.editItem(grid.item(row, column));
    return grid.InplaceEditor();
  };
  // Opening the next editor closes the one before.
  for (int cell = 0; cell < 3; ++cell)  // no style event: plain text everywhere
    EXPECT_NE(qobject_cast<QLineEdit*>(open_editor(cell, cell)), nullptr);

  // A cell whose style is left untouched keeps the plain text editor. So column 2 has an ellipsis
  // in row 0 but a line edit in row 1, as the last check shows.
  grid.Set_OnGetEditStyle([](int column, int row, TEditStyle& style) {
    if (column == 1) style = TEditStyle::esPickList;
    if (column == 2 && row == 0) style = TEditStyle::esEllipsis;
  });
  grid.Set_OnGetPickListItems([](int column, int row, QStringList& items) {
    items << QString("c%1r%2").arg(column).arg(row) << "Sand"
          << "Clay";
  });
  auto* combo = qobject_cast<QComboBox*>(open_editor(1, 2));
  ASSERT_NE(combo, nullptr);
  // The built entry plus "Sand" and "Clay" make three. The cell's text "start" is current although
  // it is not among them.
  EXPECT_EQ(combo->count(), 3);
  EXPECT_EQ(combo->itemText(0), "c1r2");
  EXPECT_EQ(combo->currentText(), "start");
  EXPECT_EQ(combo->maxVisibleItems(), 8);
  // Both setters must reach the editor that is already open: the visible rows go from 8 to 3, and
  // the list is filled again with one entry.
  grid.Set_DropdownRowCount(3);
  EXPECT_EQ(combo->maxVisibleItems(), 3);
  grid.Set_OnGetPickListItems([](int, int, QStringList& items) { items << "Gravel"; });
  EXPECT_EQ(combo->count(), 1);
  combo->setCurrentIndex(0);
  press_key(combo, Qt::Key_Return);
  // Lets a commit that the key press has queued reach the item before its text is read.
  QApplication::processEvents();
  EXPECT_EQ(grid.item(2, 1)->text(), "Gravel");

  int clicks = 0;
  grid.Set_OnEditButtonClick([&] { ++clicks; });
  QWidget* ellipsis = open_editor(2, 0);
  auto* button = ellipsis ? ellipsis->findChild<QToolButton*>("EllipsisButton") : nullptr;
  ASSERT_NE(button, nullptr);
  button->click();
  EXPECT_EQ(clicks, 1);
  EXPECT_NE(qobject_cast<QLineEdit*>(open_editor(2, 1)), nullptr);
}

TEST(date_dialog, date_and_time_round_trip_and_a_bad_time_is_refused) {
  // The expected text "1:45:30 PM" for 13:45:30 depends on the format settings, so the US ones
  // hold for the whole test.
  ov_test::ScopedFormatSettings format{ov_test::us_settings()};
  ov_test::TRecordingMessageFace face;
  Set_Message_Face(&face);
  TdlgDate dialog;
  EXPECT_EQ(dialog.windowTitle(), "Select Date");
  double date = 0, time = 0;
  Try_Encode_Date(2016, 3, 5, date);
  Try_Encode_Time(13, 45, 30, 0, time);
  dialog.Set_Date_Time(date + time);
  EXPECT_EQ(dialog.edtDate->date(), QDate(2016, 3, 5));
  EXPECT_EQ(dialog.edtTime->text(), "1:45:30 PM");
  // The tolerance of 1e-8 day is a little under a millisecond, so whole seconds must survive the
  // round trip.
  EXPECT_NEAR(dialog.Get_Date_Time(), date + time, 1e-8);
  EXPECT_TRUE(face.seen.empty());

  dialog.edtDate->setDate(QDate(1899, 12, 29));
  dialog.edtTime->setText("6:00");
  // Before day zero, 30 December 1899, the time of day is counted away from zero. 29 December is
  // -1 and 6:00 is a quarter of a day, which gives -1.25 and not -0.75.
  EXPECT_NEAR(dialog.Get_Date_Time(), -1.25, 1e-8);

  dialog.edtDate->setDate(QDate(2016, 3, 5));
  dialog.edtTime->setText("25:00");
  // A time that can't be read adds nothing: the date comes back alone, with one error shown and
  // the focus moved to the time field.
  EXPECT_EQ(dialog.Get_Date_Time(), date);
  ASSERT_EQ(face.seen.size(), 1u);
  EXPECT_EQ(face.seen[0].text, "Invalid time.");
  EXPECT_EQ(face.seen[0].kind, TMessageKind::Error);
  EXPECT_EQ(dialog.focusWidget(), dialog.edtTime);
  Set_Message_Face(nullptr);
}

namespace {

class AviDialogTest : public ov_test::ProgramTest {
 protected:
  // The dialog is installed after the base set-up and removed before the base tear-down, so it is
  // in place only while the program environment is up.
  void SetUp() override {
    ProgramTest::SetUp();
    Install_AVI_Compression_Dialog();
  }
  void TearDown() override {
    Set_AVI_Compression_Dialog(nullptr);
    ProgramTest::TearDown();
  }
};

// Call this before the call that opens the dialog. The action is copied into the timer's lambda,
// because the callable passed in may be a temporary that is gone when the timer fires.
void when_compression_dialog_opens(const std::function<void(TAVICompressionDialog*)>& act) {
  QTimer::singleShot(0, [act] {
    auto* dialog = qobject_cast<TAVICompressionDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    act(dialog);
  });
}

}  // namespace

TEST_F(AviDialogTest, the_compression_dialog_chooses_the_stream_or_cancels_it) {
  ov_test::write_file(tables / "memos.txt", "<AVI_COMPRESSION>\nPick one.\n</AVI_COMPRESSION>\n");
  TBitmapInfoHeader header;
  header.biWidth = 8;
  header.biHeight = 8;
  {
    TAVIGenerator avi((environment.root() / "a.avi").string());
    when_compression_dialog_opens([](TAVICompressionDialog* dialog) {
      EXPECT_TRUE(dialog->JpegButton->isChecked());
      EXPECT_EQ(dialog->QualityEdit->value(), 90);
      EXPECT_EQ(dialog->HelpMemo->toPlainText(), "Pick one.");
      EXPECT_TRUE(dialog->ProblemLabel->isHidden());
      dialog->UncompressedButton->setChecked(true);
      EXPECT_FALSE(dialog->QualityEdit->isEnabled());
      dialog->accept();
    });
    ASSERT_TRUE(avi.InitEngine(10, header, false));
    EXPECT_EQ(avi.Get_Compression(), TAVICompression::Uncompressed);
  }
  // Checked after the block, when the generator's destructor has run.
  EXPECT_TRUE(std::filesystem::exists(environment.root() / "a.avi"));
  {
    TAVIGenerator avi((environment.root() / "b.avi").string());
    when_compression_dialog_opens([](TAVICompressionDialog* dialog) { dialog->reject(); });
    // Rejecting the dialog makes InitEngine() return false, and no file may be left under that
    // name.
    EXPECT_FALSE(avi.InitEngine(10, header, false));
  }
  EXPECT_FALSE(std::filesystem::exists(environment.root() / "b.avi"));
}
