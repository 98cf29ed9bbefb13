/*
 * Drives the borehole selection dialog through its widgets and reads back the flags it leaves on
 * the boreholes in the project database. The fixture builds and shows the dialog on the open
 * connection after the base fixture has set the project up, and destroys it before the project
 * goes down. The tests set criteria in the widgets, run them with OK or Apply, then compare
 * Flags(), the summary text and the collected messages.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QStatusBar>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "borehole_manager/manager_fixture.h"
#include "core/date_time.h"
#include "core/scoped_format_settings.h"
#include "borehole_manager/ui/select_boreholes_dialog.h"

namespace ov_test {
namespace {

class SelectBoreholesDialog : public ManagerProjectTest {
 protected:
  std::unique_ptr<TdlgSelectBoreholes> dialog;

  void SetUp() override {
    ManagerProjectTest::SetUp();
    // A skip in the base SetUp returns from that function alone, so without this check the dialog
    // would be built on a project that was not set up.
    if (IsSkipped()) return;
    dialog = std::make_unique<TdlgSelectBoreholes>(dm->ADOConnection1);
    dialog->show();
  }
  void TearDown() override {
    // The dialog works on the connection in dm, so it must go before the base tears the project
    // down.
    dialog.reset();
    ManagerProjectTest::TearDown();
  }
  // Picks an entry as a user would. QComboBox does not emit activated when code sets the index, so
  // the signal is sent by hand. A missing text fails here, but the assertion leaves just this
  // helper and the test goes on.
  void Choose(QComboBox* list, const QString& text) {
    const int index = list->findText(text);
    ASSERT_GE(index, 0) << text.toStdString();
    list->setCurrentIndex(index);
    emit list->activated(index);
  }
  // Key events make the edit emit textEdited, which setText would not. The old text goes first
  // because keys insert into it.
  void Type(QLineEdit* edit, const char* text) {
    edit->clear();
    QTest::keyClicks(edit, text);
  }
};

TEST_P(SelectBoreholesDialog, OpensOnTheFullExtentWithOnlyTheSurfaceChecked) {
  EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Filter Boreholes"));
  EXPECT_TRUE(dialog->cbSurface->isChecked());
  EXPECT_TRUE(dialog->rbRectangle->isChecked());
  EXPECT_FALSE(dialog->cbVertical->isChecked());
  EXPECT_FALSE(dialog->cbIData->isChecked());
  EXPECT_EQ(dialog->edEastFrom->text(), QStringLiteral("0.0"));
  EXPECT_EQ(dialog->edEastTo->text(), QStringLiteral("300.0"));
  EXPECT_EQ(dialog->edNorthTo->text(), QStringLiteral("200.0"));
  // The circle starts in the middle of the extent: 300 / 2 = 150 east and 200 / 2 = 100 north.
  EXPECT_EQ(dialog->edCircleEast->text(), QStringLiteral("150.0"));
  EXPECT_EQ(dialog->edCircleNorth->text(), QStringLiteral("100.0"));
  EXPECT_EQ(dialog->edRadius->text(), QStringLiteral("150.0"));
  EXPECT_FALSE(dialog->grpUpdates->isVisible());
  dialog->SetScreenMode(ovsmSelect);
  EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Select Boreholes"));
  EXPECT_TRUE(dialog->grpSelection->isVisible());

  // A type checks its criterion and fills the value range; "- none -" unchecks it.
  Choose(dialog->cbxIData, QStringLiteral("Gold"));
  EXPECT_TRUE(dialog->cbIData->isChecked());
  EXPECT_EQ(dialog->edIValueFrom->text(), QStringLiteral("0.6"));
  EXPECT_EQ(dialog->edIValueTo->text(), QStringLiteral("4.0"));
  Choose(dialog->cbxIData, QStringLiteral("- none -"));
  EXPECT_FALSE(dialog->cbIData->isChecked());
  EXPECT_TRUE(dialog->edIValueFrom->text().isEmpty());
}

TEST_P(SelectBoreholesDialog, FilterByDataRunsAndCloses) {
  dialog->cbSurface->setChecked(false);
  Choose(dialog->cbxIData, QStringLiteral("Gold"));
  // Gold has filled in 0.6 to 4.0. The lower bound becomes 2 and the upper one is emptied, so the
  // summary speaks of "greater than or equal to" without an upper limit.
  Type(dialog->edIValueFrom, "2");
  dialog->edIValueTo->clear();
  dialog->cbIData->setChecked(true);
  dialog->btnShowSummary->click();
  EXPECT_EQ(dialog->memSummary->toPlainText().toStdString(),
            "Boreholes will be Enabled for the following criteria:\n\n'Gold' values greater than or equal to 2\n");
  dialog->btnOk->click();
  EXPECT_EQ(dialog->result(), QDialog::Accepted);
  // The entries are name|flag. In filter mode the flag follows the criterion both ways: matching
  // boreholes get 1, and C-3, which does not match, gets 0.
  EXPECT_EQ(Flags(), (std::vector<std::string>{"A-2|1", "B-1|1", "C-3|0"}));
}

TEST_P(SelectBoreholesDialog, SelectModeDisablesInsideTheRectangleAndNeedsCriteria) {
  dialog->SetScreenMode(ovsmSelect);
  Type(dialog->edEastFrom, "50");
  Type(dialog->edEastTo, "150");
  // Empty north edits leave that direction without a bound, so east 50 to 150 alone decides.
  dialog->edNorthFrom->clear();
  dialog->edNorthTo->clear();
  dialog->rbDisables->setChecked(true);
  dialog->btnApply->click();
  EXPECT_EQ(Flags(), (std::vector<std::string>{"A-2|0", "B-1|0", "C-3|1"}));
  // One record was updated, so the boreholes outside the rectangle keep the flag they had, unlike
  // in filter mode.
  EXPECT_EQ(dialog->StatusBar->currentMessage(), QStringLiteral("    1 records updated"));

  dialog->cbSurface->setChecked(false);
  dialog->btnOk->click();
  // A dialog that has not finished reports Rejected, so this shows that OK was refused. The flags
  // must then be the ones Apply left.
  EXPECT_NE(dialog->result(), QDialog::Accepted);
  EXPECT_EQ(messages.seen.back().text, "No criteria selected.");
  EXPECT_EQ(Flags(), (std::vector<std::string>{"A-2|0", "B-1|0", "C-3|1"}));
}

TEST_P(SelectBoreholesDialog, FieldConditionsAreListedAndApplied) {
  dialog->btnOptAdd->click();
  EXPECT_EQ(messages.seen.back().text, "Pick a field.");
  dialog->cbxOptField->setCurrentIndex(1);  // Name comes first
  EXPECT_EQ(dialog->cbxOptOperator->count(), 8);  // text: LIKE and NOT LIKE offered
  dialog->cbxOptOperator->setCurrentIndex(7);
  Type(dialog->edOptValue, "B%");
  dialog->btnOptAdd->click();
  ASSERT_EQ(dialog->lstConditions->count(), 1);
  // The field's label comes first in the text, so just the operator and the value are compared.
  EXPECT_TRUE(dialog->lstConditions->item(0)->text().endsWith(QStringLiteral(" is NOT LIKE 'B%'")));
  EXPECT_TRUE(dialog->cbOptional->isChecked());

  dialog->cbSurface->setChecked(false);
  dialog->btnSQL->click();
  // The value is bound as a parameter and does not appear in the SQL text.
  EXPECT_NE(dialog->memSummary->toPlainText().indexOf(QStringLiteral("NOT (L.[Name] LIKE :p1)")), -1);
  dialog->btnOk->click();
  EXPECT_EQ(Flags(), (std::vector<std::string>{"A-2|1", "B-1|0", "C-3|1"}));

  dialog->btnOptClear->click();
  EXPECT_FALSE(dialog->cbOptional->isChecked());
}

// The list shows a date in the user's format, whose year may have two
// digits; the condition itself must keep the century.
TEST_P(SelectBoreholesDialog, DateConditionsSelectByTheExactDate) {
  ASSERT_TRUE(dmDict->AddAField("Location", "Drilled", "Drilled On", "", "Datetime", true, 0, false));
  // The new field must be a column of the database before the updates below can name it.
  dmDict->CheckDb(dm->ADOConnection1, nullptr);
  dm->OpenDatabase();
  double early = 0, late = 0;
  ASSERT_TRUE(Try_Encode_Date(1965, 5, 1, early) && Try_Encode_Date(2019, 1, 1, late));
  db.Execute("UPDATE [Location] SET [Drilled] = :d WHERE [Name] = :n",
             {{"d", TDbValue::DateTime(early)}, {"n", TDbValue::Text("B-1")}});
  db.Execute("UPDATE [Location] SET [Drilled] = :d WHERE [Name] = :n",
             {{"d", TDbValue::DateTime(late)}, {"n", TDbValue::Text("A-2")}});
  TFormatSettings two_digit_year = us_settings();
  two_digit_year.ShortDateFormat = "m/d/yy";
  ScopedFormatSettings format(two_digit_year);
  // SetUp built the dialog before the field existed, so its field list has to be loaded again.
  dialog->LoadOptFields();
  Choose(dialog->cbxOptField, QStringLiteral("Drilled On"));
  // Asked relative to its page, because isVisible would also be false when the page itself is not
  // in front.
  ASSERT_TRUE(dialog->dtOptValue->isVisibleTo(dialog->pgOptional));
  dialog->cbxOptOperator->setCurrentIndex(1);  // less than
  dialog->dtOptValue->setDateTime(QDateTime(QDate(1970, 1, 1), QTime(0, 0)));
  dialog->btnOptAdd->click();
  ASSERT_EQ(dialog->lstConditions->count(), 1);
  EXPECT_EQ(dialog->lstConditions->item(0)->text(), QStringLiteral("Drilled On is less than 1/1/70 12:00:00 AM"));
  dialog->cbSurface->setChecked(false);
  dialog->btnOk->click();
  EXPECT_EQ(dialog->result(), QDialog::Accepted);
  // 1965 lies before 1970 and 2019 does not. C-3 was given no date, and a comparison with NULL
  // selects nothing.
  EXPECT_EQ(Flags(), (std::vector<std::string>{"A-2|0", "B-1|1", "C-3|0"}));
}

OV_DB_PROVIDERS(SelectBoreholesDialog);

}  // namespace
}  // namespace ov_test
