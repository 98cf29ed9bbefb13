#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <functional>

#include "datasheet/super_grid.h"
#include "datasheet/ui/datasheet_dialog_face.h"
#include "datasheet/ui/row_column_dialogs.h"
#include "support/test_environment.h"

namespace {

// Runs the action on the modal dialog that the next call opens.
void on_next_modal_row_column_dialogs(std::function<void(QWidget*)> action) {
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
  delete_form.StartingColumn->setCurrentIndex(6);
  std::int32_t first = 0, last = 0;
  ASSERT_TRUE(delete_form.Chosen_Columns(first, last));
  EXPECT_EQ(first, 5);
  EXPECT_EQ(last, 8);
  EXPECT_NE(delete_form.findChild<QPushButton*>("HelpButton"), nullptr);

  TInsertColumnForm insert_column(sheet, 500);
  EXPECT_EQ(insert_column.windowTitle(), "Insert Column ...");
  EXPECT_EQ(insert_column.Column->currentIndex(), 98);
  EXPECT_EQ(insert_column.Chosen_Column(3), 100);

  TInsertRowsForm insert_rows(sheet);
  EXPECT_EQ(insert_rows.windowTitle(), "Insert Row(s) ...");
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
  EXPECT_EQ(first, 5);
  EXPECT_EQ(count, 2);

  std::int32_t last = 0;
  on_next_modal_row_column_dialogs([](QWidget* dialog) { click(dialog, "CancelButton"); });
  EXPECT_FALSE(Ask_Row_Range(sheet, "Delete Row(s) ...", first, last));

  // Through the installed face, the sheet's own operation.
  Install_Datasheet_Dialogs();
  on_next_modal_row_column_dialogs([](QWidget* dialog) {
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

TEST(DatasheetFileDialogs, filters_match_extensions_in_any_case) {
  EXPECT_EQ(Datasheet_Name_Filters("Datasheet Files (*.ovDat)|*.ovdat|All Files (*.*)|*.*"),
            "Datasheet Files (*.[oO][vV][dD][aA][tT]);;All Files (*.*)");
}

}  // namespace
