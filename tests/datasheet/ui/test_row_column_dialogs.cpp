/*
 * Drives the row and column dialogs of a datasheet and its save dialog, both as forms shown
 * directly and through the calls that block until a dialog closes. For a blocking call, the test
 * first queues an action that fills in the fields and presses a button, then makes the call and
 * checks its answer. The rows shown to the user are one less than the sheet's grid rows, and most
 * expectations rest on that shift. Tests that install the dialog face take it out again at their
 * end.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <functional>

#include "datasheet/super_grid.h"
#include "datasheet_tools/ui/datasheet_dialog_face.h"
#include "datasheet_tools/ui/row_column_dialogs.h"
#include "support/test_environment.h"

namespace {

// Runs the action on the modal dialog that the next call opens.
void on_next_modal_row_column_dialogs(std::function<void(QWidget*)> action) {
  // The zero delay holds the action back until an event loop runs, which is the dialog's own loop,
  // so it must be queued before the blocking call.
  QTimer::singleShot(0, [action] {
    QWidget* modal = QApplication::activeModalWidget();
    ASSERT_NE(modal, nullptr);
    action(modal);
  });
}

void click(QWidget* window, const char* button) {
  auto* found = window->findChild<QPushButton*>(button);
  ASSERT_NE(found, nullptr) << button;
  found->click();
}

class RowColumnDialogs : public ::testing::Test {
 protected:
  ov_test::ScopedEnvironment environment;
  TSuperGrid sheet{Generic_Personality};
  void SetUp() override {
    sheet.Define_Column(3, "Depth");
    // The four numbers are first column, first row, last column and last row: columns 3 to 5 and
    // grid rows 4 to 9.
    sheet.Selection = {3, 4, 5, 9};
    sheet.Row = 6;
  }
};

TEST_F(RowColumnDialogs, forms_show_their_captions_controls_and_preselections) {
  TDeleteColumnForm delete_form(sheet);
  delete_form.show();
  EXPECT_EQ(delete_form.windowTitle(), "Delete Column(s) ...");
  EXPECT_EQ(delete_form.StartingColumn->count(), 99);
  EXPECT_EQ(delete_form.StartingColumn->currentText(), "Depth");
  EXPECT_EQ(delete_form.EndingColumn->currentText(), "Column 5");
  // The list starts at column 2, so index 6 is column 8. That lies after the ending column 5, and
  // the form hands the pair back in ascending order as 5 and 8.
  delete_form.StartingColumn->setCurrentIndex(6);
  std::int32_t first = 0, last = 0;
  ASSERT_TRUE(delete_form.Chosen_Columns(first, last));
  EXPECT_EQ(first, 5);
  EXPECT_EQ(last, 8);
  EXPECT_NE(delete_form.findChild<QPushButton*>("HelpButton"), nullptr);

  // Column 500 lies past the last one, so the form falls back to the last entry, index 98, which
  // is column 100.
  TInsertColumnForm insert_column(sheet, 500);
  EXPECT_EQ(insert_column.windowTitle(), "Insert Column ...");
  EXPECT_EQ(insert_column.Column->currentIndex(), 98);
  EXPECT_EQ(insert_column.Chosen_Column(3), 100);

  TInsertRowsForm insert_rows(sheet);
  EXPECT_EQ(insert_rows.windowTitle(), "Insert Row(s) ...");
  // Grid row 4 is shown as 3, and the six selected rows, 4 to 9, preset the number of insertions.
  EXPECT_EQ(insert_rows.RowNumber->text(), "3");
  EXPECT_EQ(insert_rows.Insertions->text(), "6");

  TGetRowForm get_row(sheet, "Goto Row #");
  EXPECT_EQ(get_row.windowTitle(), "Goto Row #");
  EXPECT_EQ(get_row.RowNumber->text(), "5");

  TGetRowsForm get_rows(sheet, "Delete Row(s) ...");
  EXPECT_EQ(get_rows.StartingRow->text(), "3");
  EXPECT_EQ(get_rows.EndingRow->text(), "8");
}

TEST_F(RowColumnDialogs, the_procedures_return_the_answers_of_ok_and_nothing_on_cancel) {
  std::int32_t first = 0, count = 0;
  on_next_modal_row_column_dialogs([](QWidget* dialog) {
    dialog->findChild<QLineEdit*>("RowNumber")->setText("4");
    dialog->findChild<QLineEdit*>("Insertions")->setText("2");
    click(dialog, "OkButton");
  });
  ASSERT_TRUE(Ask_Insert_Rows(sheet, first, count));
  // The typed row 4 comes back as grid row 5.
  EXPECT_EQ(first, 5);
  EXPECT_EQ(count, 2);

  std::int32_t last = 0;
  on_next_modal_row_column_dialogs([](QWidget* dialog) { click(dialog, "CancelButton"); });
  EXPECT_FALSE(Ask_Row_Range(sheet, "Delete Row(s) ...", first, last));

  // Through the installed face, the sheet's own operation.
  Install_Datasheet_Dialogs();
  on_next_modal_row_column_dialogs([](QWidget* dialog) {
    // The range is typed backwards. Rows 1 to 2 are grid rows 2 and 3, so "a" goes and "c" moves
    // up from grid row 4 to 2.
    dialog->findChild<QLineEdit*>("StartingRow")->setText("2");
    dialog->findChild<QLineEdit*>("EndingRow")->setText("1");
    click(dialog, "OkButton");
  });
  sheet.Add(2, 2, "a");
  sheet.Add(2, 4, "c");
  sheet.Delete_Rows();
  EXPECT_EQ(sheet.Cells(2, 2), "c");
  EXPECT_EQ(sheet.RowCount(), 98);
  Set_Datasheet_Dialogs(nullptr);
}

// The save dialog of the datasheet's File > Save As names its filters as the
// menus write them, not by the case-free patterns that list "WELLS.OVDAT" too.
TEST(DatasheetFileDialogs, the_save_dialog_shows_its_filters_by_their_captions) {
  ov_test::ScopedEnvironment environment;
  Install_Datasheet_Dialogs();
  TDatasheetFileRequest request;
  request.Title = "Save DataSheet As ...";
  request.Initial_Folder = environment.root().string();
  request.Filter = "Datasheet Files (*.ovDat)|*.ovdat|All Files (*.*)|*.*";
  request.Default_Extension = "ovDat";
  QStringList shown;
  on_next_modal_row_column_dialogs([&shown](QWidget* dialog) {
    // This is the object name that Qt's own file dialog gives its filter list.
    auto* filters = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    ASSERT_NE(filters, nullptr);
    for (int k = 0; k < filters->count(); ++k) shown << filters->itemText(k).trimmed();
    // Rejecting ends the dialog's loop, which makes Save_File return false.
    static_cast<QDialog*>(dialog)->reject();
  });
  std::string chosen;
  EXPECT_FALSE(Datasheet_Dialogs()->Save_File(request, chosen));
  EXPECT_EQ(shown, QStringList({"Datasheet Files (*.ovDat)", "All Files (*.*)"}));
  Set_Datasheet_Dialogs(nullptr);
}

}  // namespace
