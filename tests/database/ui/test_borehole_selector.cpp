/*
 * Drives the borehole list window, the name picker and the two forms of the three-button borehole
 * dialog against the sample project, once for each database provider. Modal dialogs block their
 * caller, so each test arms Answer_Modal before the call that opens the dialog, and the answer
 * then runs inside the dialog's event loop. Results are read from callbacks, output strings or
 * return values.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "core/program_variables.h"
#include "database_tools/ui/borehole_selector.h"
#include "fk_editor_fixture.h"

namespace ov_test {
namespace {

QStringList Items_borehole_selector(const QListWidget& list) {
  QStringList items;
  for (int i = 0; i < list.count(); ++i) items << list.item(i)->text();
  return items;
}

// Asks for selected items and not the current one, because a list can have a current row with
// nothing selected; a search without a match must give the empty string.
QString Selected_borehole_selector(const QListWidget& list) {
  return list.selectedItems().isEmpty() ? QString() : list.selectedItems().first()->text();
}

using BoreholeSelectorTest = EditorProjectTest;

TEST_P(BoreholeSelectorTest, lists_searches_hides_disabled_and_hands_the_choice_over_on_enter) {
  // The window takes the initial state of its box from this setting, so it is fixed here to make
  // the first list complete.
  SetVarBool("GENERAL", "HIDE_DISABLED", false);
  std::vector<int> chosen;
  {
    // The inner scope destroys this window before the stored setting is read back and a second
    // window is opened.
    TSelectBHFrm form;
    form.DblClickCallback = [&chosen](int id) { chosen.push_back(id); };
    form.show();
    EXPECT_EQ(Items_borehole_selector(*form.lbBorehole), (QStringList{"A-2", "B-1", "C-3"}));
    // points runs parallel to the list: row i shows the borehole whose id is points[i], so both
    // must be filtered together.
    EXPECT_EQ(form.points, (std::vector<int>{sample.A2, sample.B1, sample.C3}));
    EXPECT_EQ(Selected_borehole_selector(*form.lbBorehole), "A-2");

    // The search matches the beginning of a name and ignores case: "c" selects C-3, and "x"
    // matches nothing and clears the selection.
    form.edtSearch->setText("c");
    EXPECT_EQ(Selected_borehole_selector(*form.lbBorehole), "C-3");
    form.edtSearch->setText("x");
    EXPECT_EQ(Selected_borehole_selector(*form.lbBorehole), "");
    form.edtSearch->setText("b");

    form.cbHideDisabled->click();
    EXPECT_EQ(Items_borehole_selector(*form.lbBorehole), (QStringList{"B-1", "C-3"}));
    EXPECT_EQ(form.points, (std::vector<int>{sample.B1, sample.C3}));
    // Row 1 was B-1 before A-2 was hidden and is C-3 now, so an id list that did not follow the
    // filter would hand over the wrong borehole.
    form.lbBorehole->setCurrentRow(1);
    QTest::keyRelease(form.lbBorehole, Qt::Key_Return);
    EXPECT_EQ(chosen, (std::vector<int>{sample.C3}));
    EXPECT_FALSE(form.isVisible()) << "Enter closes the window";
  }
  EXPECT_TRUE(GetVarBool("GENERAL", "HIDE_DISABLED", false)) << "the box's state is kept for the next window";

  // Every borehole disabled and hidden: nothing to choose, Enter calls nobody.
  db.Execute("UPDATE [Location] SET [Enabled] = :f", {{"f", TDbValue::Boolean(false)}});
  TSelectBHFrm form;
  form.DblClickCallback = [&chosen](int id) { chosen.push_back(id); };
  EXPECT_TRUE(form.cbHideDisabled->isChecked());
  form.show();
  EXPECT_EQ(form.lbBorehole->count(), 0);
  QTest::keyRelease(form.edtSearch, Qt::Key_Enter);
  // The one entry is from the first window; this one added none.
  EXPECT_EQ(chosen.size(), 1u);
}

TEST_P(BoreholeSelectorTest, a_double_click_keeps_a_modeless_window_open_and_closes_a_modal_one) {
  std::vector<int> chosen;
  TSelectBHFrm form;
  form.DblClickCallback = [&chosen](int id) { chosen.push_back(id); };
  form.show();
  form.lbBorehole->setCurrentRow(1);
  emit form.lbBorehole->itemDoubleClicked(form.lbBorehole->item(1));
  EXPECT_TRUE(form.isVisible());
  // Armed here because exec() below does not return until the dialog closes. The answer waits
  // until a TSelectBHFrm is the active modal widget.
  Answer_Modal<TSelectBHFrm>([](TSelectBHFrm& modal) {
    modal.lbBorehole->setCurrentRow(2);
    emit modal.lbBorehole->itemDoubleClicked(modal.lbBorehole->item(2));
  });
  // The window is still open modeless, so it is hidden first and exec() then shows the same object
  // again as a modal one.
  form.hide();
  EXPECT_EQ(form.exec(), QDialog::Accepted);
  EXPECT_EQ(chosen, (std::vector<int>{sample.B1, sample.C3}));
}

TEST_P(BoreholeSelectorTest, the_name_picker_preselects_filters_confirms_and_cancels) {
  Answer_Modal<TfrmLogName>([](TfrmLogName& form) {
    EXPECT_EQ(Items_borehole_selector(*form.ListBox), (QStringList{"A-2", "B-1", "C-3"}));
    EXPECT_EQ(Selected_borehole_selector(*form.ListBox), "B-1") << "the suggestion ignoring case";
    form.Enabled->click();
    EXPECT_EQ(Items_borehole_selector(*form.ListBox), (QStringList{"B-1", "C-3"}));
    form.Edit1->setFocus();
    // The box already holds the suggestion b-1, so the typed z makes b-1z.
    QTest::keyClicks(form.Edit1, "z");
    QTest::keyClick(form.Edit1, Qt::Key_Return);
  });
  std::string name = "b-1";
  ASSERT_TRUE(Pick_Borehole_Name("Pick", name));
  EXPECT_EQ(name, "b-1z") << "no list item begins with the typed text, so the text itself is the answer";

  Answer_Modal<TfrmLogName>([](TfrmLogName& form) {
    // Emptied first so that "c" stands alone; it is the start of C-3, and Return then gives the
    // full list name instead of the typed letter.
    form.Edit1->setText("");
    QTest::keyClicks(form.Edit1, "c");
    QTest::keyClick(form.Edit1, Qt::Key_Return);
  });
  name = "B-1";
  ASSERT_TRUE(Pick_Borehole_Name("Pick", name));
  EXPECT_EQ(name, "C-3");

  Answer_Modal<TfrmLogName>([](TfrmLogName& form) { form.CancelButton->click(); });
  EXPECT_FALSE(Pick_Borehole_Name("Pick", name));
  // Cancel returns false and leaves the caller's name as it was.
  EXPECT_EQ(name, "C-3");
}

// The second button takes the second name, the third goes on to the name picker. Closing the
// dialog or cancelling the picker gives an empty string.
TEST_P(BoreholeSelectorTest, choosing_between_two_boreholes_or_picking_another) {
  std::string chosen;
  Answer_Modal<TdlgBoreholeSelect>([](TdlgBoreholeSelect& dialog) {
    EXPECT_FALSE(dialog.cbSuppressDlg->isVisible());
    dialog.btnDoor2->click();
  });
  Choose_Borehole_Dialog("B-1", "New-1", chosen);
  EXPECT_EQ(chosen, "New-1");

  Answer_Modal<TdlgBoreholeSelect>([](TdlgBoreholeSelect& dialog) { dialog.btnDoor3->click(); });
  // Two answers wait at the same time. Each reacts to its own dialog class only, so this one stays
  // idle until the third button has opened the picker.
  Answer_Modal<TfrmLogName>([](TfrmLogName& form) {
    EXPECT_EQ(form.windowTitle(), "B-1");
    form.ListBox->setCurrentRow(2);
    form.OkButton->click();
  });
  Choose_Borehole_Dialog("B-1", "New-1", chosen);
  EXPECT_EQ(chosen, "C-3");

  Answer_Modal<TdlgBoreholeSelect>([](TdlgBoreholeSelect& dialog) { dialog.btnDoor3->click(); });
  Answer_Modal<TfrmLogName>([](TfrmLogName& form) { form.CancelButton->click(); });
  Choose_Borehole_Dialog("B-1", "New-1", chosen);
  EXPECT_EQ(chosen, "") << "a cancelled pick gives no borehole";

  Answer_Modal<TdlgBoreholeSelect>([](TdlgBoreholeSelect& dialog) { dialog.reject(); });
  Choose_Borehole_Dialog("B-1", "New-1", chosen);
  EXPECT_EQ(chosen, "");
}

TEST_P(BoreholeSelectorTest, the_overwrite_question_gives_the_choice_and_the_repeat_flag) {
  struct TCase {
    int door;  // 0: closed without a choice
    bool repeat;
    int expected;
  };
  // Button n must return n, and closing the dialog without a choice returns 0.
  for (const TCase& c : {TCase{1, false, 1}, TCase{2, true, 2}, TCase{3, true, 3}, TCase{0, false, 0}}) {
    Answer_Modal<TdlgBoreholeSelect>([c](TdlgBoreholeSelect& dialog) {
      EXPECT_EQ(dialog.Label1->text(), "The Borehole 'B-1' already exists ");
      EXPECT_TRUE(dialog.cbSuppressDlg->isVisible());
      EXPECT_FALSE(dialog.cbSuppressDlg->isChecked()) << "the repeat flag starts clear";
      if (c.repeat) dialog.cbSuppressDlg->click();
      // The empty first slot lets the button number serve as the index; 0 is handled before the
      // array is used.
      QPushButton* doors[] = {nullptr, dialog.btnDoor1, dialog.btnDoor2, dialog.btnDoor3};
      if (c.door == 0)
        dialog.reject();
      else
        doors[c.door]->click();
    });
    // Starts as the opposite of the expected result, so the call has to write the flag in every
    // case. For {1, false, 1} it goes in true and must come back false.
    bool for_all = !c.repeat;
    EXPECT_EQ(Ask_Borehole_Overwrite_Option("B-1", for_all), c.expected);
    EXPECT_EQ(for_all, c.repeat);
  }
}

OV_DB_PROVIDERS(BoreholeSelectorTest);

}  // namespace
}  // namespace ov_test
