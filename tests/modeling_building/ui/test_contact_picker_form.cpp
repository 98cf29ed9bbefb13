/*
 * Works the real contact picker window through its widgets and checks the grid, the drawing and
 * the tables it writes. The fixture's `run` installs a factory for the window, starts the picker
 * command, and hands the form to the test's lambda, which makes the picks and closes it. Questions
 * on closing arrive by two routes: the stratigraphy picker asks through the form's
 * Ask_Close_Options hook, the lithology picker through the message face. Tests therefore set their
 * answers before they press Exit, and compare the tables again after the command has returned.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include <deque>
#include <functional>

#include "commands/option_node_dialogs.h"
#include "core/message_boxes.h"
#include "core/program_variables.h"
#include "graphics_tables/render/qpainter_canvas.h"
#include "model_building/ui/contact_picker_form.h"
#include "modeling_building/contact_picker_fixture.h"

namespace ov_test {
namespace {

// Stands in for the user at message boxes: it records each text and gives the queued answers in
// order. With the queue empty it returns the default of the request, so an unexpected question
// does not block the test but still shows up in `asked`.
class TAnsweringFace : public IMessageFace {
 public:
  std::vector<std::string> asked;
  std::deque<TMessageAnswer> answers;
  TMessageAnswer Show(const TMessageRequest& request) override {
    asked.push_back(request.text);
    if (answers.empty()) return request.default_answer;
    const TMessageAnswer answer = answers.front();
    answers.pop_front();
    return answer;
  }
};

// The picker window on S-1 and S-2 of the diagram sample (ground 100, 300
// apart), clicked as a user clicks it; the picks are read back from the
// database the window wrote.
class ContactPickerFormTest : public ContactPickerProjectTest {
 protected:
  TAnsweringFace answers;
  void SetUp() override {
    ContactPickerProjectTest::SetUp();
    if (IsSkipped()) return;
    SetVarBool("PICK_CONTACTS", "EDGE_TO_EDGE", false);
    // Installed after the base SetUp, so that questions come here and not to a face set there.
    Set_Message_Face(&answers);
  }
  void TearDown() override {
    // The face is a member of this fixture, so the global pointer to it is cleared before the
    // fixture goes away.
    Set_Message_Face(nullptr);
    ContactPickerProjectTest::TearDown();
  }
  // Runs the command with the real window, which `drive` works and closes.
  bool run(TOvCommandType command, const std::function<void(TPickerForm&)>& drive) {
    // The form is shown without a modal loop, so `drive` runs straight through and the events it
    // sends are handled on the way. The value returned to the command tells whether the form was
    // accepted.
    Set_Contact_Picker_Window([&](TPicker_Session& session) {
      TPickerForm form(session);
      form.resize(1000, 800);
      form.show();
      QCoreApplication::processEvents();
      // Whole depths, so that a click a pixel off still reads the same.
      form.edtDecimals->setText("0");
      drive(form);
      return form.result() == QDialog::Accepted;
    });
    TPicker picker(gridding, block_modeling, Read_Diagram_Options());
    return picker.Process(command);
  }
  // Takes section coordinates, with y as an elevation. The ground is at 100, so a depth d is
  // clicked at 100 - d.
  static void click(TPickerForm& form, double x, double y) {
    QTest::mouseClick(form.Image, Qt::LeftButton, Qt::NoModifier, QPoint(form.x_local(x), form.y_local(y)));
  }
  // Sets the whole list: entries not named are unchecked, so a second call replaces the first
  // choice.
  static void tick(TPickerForm& form, const std::vector<QString>& entries) {
    for (int i = 0; i < form.CheckList->count(); ++i) {
      QListWidgetItem* item = form.CheckList->item(i);
      item->setCheckState(std::find(entries.begin(), entries.end(), item->text()) != entries.end() ? Qt::Checked
                                                                                                   : Qt::Unchecked);
    }
  }
  // A cell without an item reads as empty text, so a missing value fails the comparison instead of
  // dereferencing null.
  static QString cell(const TPickerForm& form, int row, int column) {
    const QTableWidgetItem* item = form.Grid->item(row, column);
    return item ? item->text() : QString();
  }
  using R = std::vector<std::tuple<int, double, double>>;
};

TEST_P(ContactPickerFormTest, ClicksOnTheLogsPickContactsWhichAreDrawnAndSavedOnlyWhenTheUserSaysSo) {
  const R s2_before = rows("Stratigraphy", "StratTypeId", s.S2);
  const bool exited = run(pick_contacts_command, [&](TPickerForm& form) {
    EXPECT_EQ(form.windowTitle(), "Stratigraphic Contact Picker");
    ASSERT_EQ(form.Grid->rowCount(), 2);
    EXPECT_EQ(cell(form, 0, 0), "S-1");
    EXPECT_EQ(cell(form, 1, 3), "10.00") << "the clay top of S-2 from the database";
    EXPECT_FALSE(form.RowsMenuButton->isVisible());

    // One click sets the base of the sand and the top of the clay of S-1.
    tick(form, {"Sand Base", "Clay Top"});
    click(form, 0, 100 - 13);
    EXPECT_EQ(cell(form, 0, 2), "13");
    EXPECT_EQ(cell(form, 0, 3), "13");
    // A click a little off S-2's axis still picks S-2.
    click(form, 290, 100 - 20);
    EXPECT_EQ(cell(form, 1, 2), "20");
    EXPECT_TRUE(form.Modified);
    // The sand band between the logs is drawn under them.
    const QColor sand = To_QColor(dynamic_cast<TStratPik&>(form.PikKind).formation[0].Background);
    // Halfway between the logs the sand base lies near 16.5, between 13 and 20, so depth 8 is
    // inside the band. Depth 45 is below the rock, which ends at 40, and stays white.
    EXPECT_EQ(form.Bitmap.pixelColor(form.x_local(150), form.y_local(100 - 8)), sand);
    EXPECT_EQ(form.Bitmap.pixelColor(form.x_local(150), form.y_local(100 - 45)), QColor(Qt::white));

    // Cancel in the close options keeps the window and writes nothing.
    int asked = 0;
    form.Ask_Close_Options = [&](bool before_editing) {
      EXPECT_FALSE(before_editing);
      // The first Exit is answered with Cancel and the second with Save, so the same window goes
      // through both outcomes.
      return ++asked == 1 ? ovctCancel : ovctSave;
    };
    form.ExitButton->click();
    EXPECT_TRUE(form.isVisible());
    // The picks are in the grid by now, but the table must still hold its old rows.
    EXPECT_EQ(rows("Stratigraphy", "StratTypeId", s.S2), s2_before);
    form.ExitButton->click();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(asked, 2);
  });
  EXPECT_TRUE(exited);
  EXPECT_EQ(rows("Stratigraphy", "StratTypeId", s.S1), (R{{s.Sand, 0, 13}, {s.Clay, 13, 25}, {s.Rock, 25, 40}}));
  // On S-2 the clay top moves from 10 to 20 together with the sand base, because both entries were
  // still ticked at the second click.
  EXPECT_EQ(rows("Stratigraphy", "StratTypeId", s.S2), (R{{s.Sand, 0, 20}, {s.Clay, 20, 25}, {s.Rock, 25, 40}}));
}

TEST_P(ContactPickerFormTest, EditingTheUnitsSavesThePicksFirstAndReloadsTheGridFromTheDatabase) {
  // Replaces the type table editor by a direct insert, as if the user had added a unit. The hook
  // is global, so it is reset at the end of the test.
  Option_Node_Dialogs().Edit_Type_Table = [](const std::string& key, bool) {
    EXPECT_EQ(key, "STRATIGRAPHY_TYPE_TABLE");
    dm->ADOConnection1.Execute(
        "INSERT INTO [StratType] ([Name], [GValue], [Background], [ShowInLegend]) VALUES ('Peat', 0.5, 255, 1)");
  };
  run(pick_contacts_command, [&](TPickerForm& form) {
    tick(form, {"Sand Base"});
    click(form, 0, 100 - 8);
    std::vector<bool> asked;
    form.Ask_Close_Options = [&](bool before_editing) {
      asked.push_back(before_editing);
      // The hook is told why it is asked: true before the editor opens, false on closing. Adjust
      // answers the first case, Discard the second.
      return before_editing ? ovctAdjust : ovctDiscard;
    };
    form.StratButton->click();
    ASSERT_EQ(asked, std::vector<bool>{true});
    // Adjusted and saved before the editor opened: the sand base and the
    // clay top of S-1 met at 9.
    EXPECT_EQ(rows("Stratigraphy", "StratTypeId", s.S1), (R{{s.Sand, 0, 9}, {s.Clay, 9, 25}, {s.Rock, 25, 40}}));
    // Four units with a top and a base each make eight entries. Peat comes first, which moves Sand
    // Base from column 2 to column 4, and its pick must move with it.
    ASSERT_EQ(form.CheckList->count(), 8);
    EXPECT_EQ(form.CheckList->item(0)->text(), "Peat Top");
    EXPECT_EQ(form.Grid->horizontalHeaderItem(4)->text(), "Sand Base");
    EXPECT_EQ(cell(form, 0, 4), "9");
    // Discarding on the way out writes nothing more.
    form.ExitButton->click();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(asked.size(), 2u);
  });
  Option_Node_Dialogs().Edit_Type_Table = nullptr;
  // The click was at 8; the 9 saved by Adjust before the editor opened outlives the Discard on
  // closing.
  EXPECT_EQ(rows("Stratigraphy", "StratTypeId", s.S1), (R{{s.Sand, 0, 9}, {s.Clay, 9, 25}, {s.Rock, 25, 40}}));
}

TEST_P(ContactPickerFormTest, ASaveTheDatabaseRefusesKeepsTheWindowAndItsPicks) {
  if (GetParam() != TDbProvider::SQLite) GTEST_SKIP() << "the refusing trigger is written for SQLite";
  run(pick_contacts_command, [&](TPickerForm& form) {
    tick(form, {"Clay Base"});
    click(form, 300, 100 - 30);
    form.Ask_Close_Options = [](bool) { return ovctSave; };
    // The trigger is created only after the pick, so what it refuses is the save on closing.
    db.Execute("CREATE TRIGGER refuse_all BEFORE INSERT ON [Stratigraphy] BEGIN SELECT RAISE(ABORT, 'refused'); END");
    form.ExitButton->click();
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(said("The picks were not saved; the database is unchanged"));
    // The pick must outlast the failed save, since the second Exit saves from the same window once
    // the trigger is dropped.
    EXPECT_EQ(cell(form, 1, 4), "30");
    db.Execute("DROP TRIGGER refuse_all");
    form.ExitButton->click();
    EXPECT_FALSE(form.isVisible());
  });
  // Save without Adjust stores the pick as it is: the clay base goes to 30 while the rock top
  // stays at 25, so the two overlap.
  EXPECT_EQ(rows("Stratigraphy", "StratTypeId", s.S2), (R{{s.Sand, 0, 10}, {s.Clay, 10, 30}, {s.Rock, 25, 40}}));
}

TEST_P(ContactPickerFormTest, TwoClicksPickALithologyIntervalWhichTheQuestionOnClosingSaves) {
  const bool exited = run(pick_lith_contacts_command, [&](TPickerForm& form) {
    EXPECT_EQ(form.windowTitle(), "Lithologic Interval Picker");
    EXPECT_FALSE(form.StratButton->isVisible());
    EXPECT_EQ(form.StatusPrompt->text(), "Select point at top of lithologic interval.");
    QListWidgetItem* silt = form.CheckList->item(1);
    ASSERT_EQ(silt->text(), "Silt");
    // A real mouse click is needed here; `tick` sets every state itself and would hide whether the
    // window keeps to one lithology.
    QTest::mouseClick(form.CheckList->viewport(), Qt::LeftButton, Qt::NoModifier,
                      form.CheckList->visualItemRect(silt).center());
    EXPECT_EQ(silt->checkState(), Qt::Checked);
    EXPECT_EQ(form.CheckList->item(0)->checkState(), Qt::Unchecked) << "one lithology at a time";
    // The base first, then the top: the same interval.
    click(form, 0, 100 - 15);
    EXPECT_EQ(form.StatusPrompt->text(), "Select point at base of lithologic interval.");
    click(form, 0, 100 - 5);
    ASSERT_GE(form.Grid->rowCount(), 1);
    EXPECT_EQ(cell(form, 0, 1), "S-1");
    EXPECT_EQ(cell(form, 0, 2), "5");
    EXPECT_EQ(cell(form, 0, 3), "15");
    EXPECT_EQ(cell(form, 0, 4), "Silt");

    // One answer for each attempt to close: Cancel goes to close(), Yes to the Exit button after
    // it.
    answers.answers = {TMessageAnswer::Cancel, TMessageAnswer::Yes};
    form.close();
    EXPECT_TRUE(form.isVisible()) << "Cancel keeps the picks on the screen";
    EXPECT_EQ(rows("Lithology", "LithTypeId", s.S1), (R{{s.Gravel, 0, 20}, {s.Silt, 20, 40}}));
    form.ExitButton->click();
    EXPECT_FALSE(form.isVisible());
  });
  EXPECT_TRUE(exited);
  ASSERT_EQ(answers.asked.size(), 2u);
  EXPECT_EQ(answers.asked[0], "Copy/overwrite changes to main database?");
  // The silt from 5 to 15 cuts the gravel of 0 to 20 in two, leaving 0 to 5 and 15 to 20; the silt
  // below is untouched.
  EXPECT_EQ(rows("Lithology", "LithTypeId", s.S1),
            (R{{s.Gravel, 0, 5}, {s.Silt, 5, 15}, {s.Gravel, 15, 20}, {s.Silt, 20, 40}}));
}

TEST_P(ContactPickerFormTest, ZoomExaggerationPasteAndAnUnchangedCloseBehaveAsTheUserExpects) {
  run(pick_lith_contacts_command, [&](TPickerForm& form) {
    // "250" typed into the zoom box and Enter.
    form.activateWindow();
    form.ZoomCmb->setFocus();
    form.ZoomCmb->lineEdit()->selectAll();
    QTest::keyClicks(form.ZoomCmb->lineEdit(), "250");
    QTest::keyClick(form.ZoomCmb->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(form.ZoomCmb->currentText(), "250%");
    EXPECT_DOUBLE_EQ(form.XZoom, 2.5);
    // The entry multiplies the current zoom: 250 % times 1.5 is 375 %.
    form.Apply_Zoom_Text("+ (1.5X)");
    EXPECT_EQ(form.ZoomCmb->currentText(), "375%");
    EXPECT_DOUBLE_EQ(form.YZoom, 3.75);
    EXPECT_GT(form.Image->width(), form.ImageScroll->viewport()->width());
    form.VEEd->setText("0");
    form.Apply_Exaggeration();
    EXPECT_DOUBLE_EQ(form.VertExag, 1) << "an exaggeration of 0 is ignored";
    // The mapping between pixels and the section holds at any zoom.
    EXPECT_NEAR(form.x_world(form.x_local(300)), 300, form.x_scale / form.Image->logicalDpiX());

    // A zoom band without height changes nothing but ends zoom mode; a band
    // a quarter of the view wide and half as high zooms by the smaller, 2.
    form.Apply_Zoom_Text("100");
    form.ZoomButton->click();
    EXPECT_EQ(form.CurrentMode, 2);
    QTest::mousePress(form.Image, Qt::LeftButton, Qt::NoModifier, QPoint(40, 40));
    QTest::mouseRelease(form.Image, Qt::LeftButton, Qt::NoModifier, QPoint(90, 40));
    EXPECT_EQ(form.CurrentMode, 1);
    EXPECT_FALSE(form.ZoomButton->isChecked());
    EXPECT_DOUBLE_EQ(form.XZoom, 1);
    const int view_width = form.ImageScroll->viewport()->width(), view_height = form.ImageScroll->viewport()->height();
    form.ZoomButton->click();
    QTest::mousePress(form.Image, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    QTest::mouseRelease(form.Image, Qt::LeftButton, Qt::NoModifier, QPoint(10 + view_width / 4, 10 + view_height / 2));
    // A quarter of the width would allow 4 and half the height allows 2; the smaller keeps the
    // whole band in view. The tolerance covers the whole-pixel division of the view size.
    EXPECT_NEAR(form.XZoom, 2, 0.05);
    EXPECT_DOUBLE_EQ(form.YZoom, form.XZoom);
    EXPECT_EQ(form.ZoomCmb->currentText(), QString::number(std::lround(form.XZoom * 100)) + "%");

    // Two lines of three fields at the third column of the first row.
    form.Grid->setCurrentCell(0, 2);
    form.Paste_Text("a\tb\tc\r\nd\te\tf\r\n");
    EXPECT_EQ(cell(form, 0, 2), "a");
    EXPECT_EQ(cell(form, 0, 4), "c");
    EXPECT_EQ(cell(form, 1, 4), "f");
    QString wide;
    // Pasting 250 fields from column 1 runs past the limit of 200 columns. Column c receives the
    // number c - 1, so the last one, 199, holds 198.
    for (int i = 0; i < 250; ++i) wide += QString::number(i) + "\t";
    form.Grid->clearSelection();
    form.Grid->setCurrentCell(0, 1);
    form.Paste_Text(wide + "\n" + wide);
    // The second paste overflows again, yet the count below expects a single report.
    form.Paste_Text(wide + "\n" + wide);
    EXPECT_EQ(form.Grid->columnCount(), 200);
    EXPECT_EQ(cell(form, 0, 199), "198");
    int reports = 0;
    for (const TZardozBox& box : face.boxes)
      for (const std::string& line : box.lines)
        if (line == "This program can only read up to 200 data columns.") ++reports;
    EXPECT_EQ(reports, 1);
    // Those rows name no borehole: answering No leaves the database alone.
    answers.answers = {TMessageAnswer::No};
    form.ExitButton->click();
    EXPECT_FALSE(form.isVisible());
  });
  EXPECT_EQ(rows("Lithology", "LithTypeId", s.S1), (R{{s.Gravel, 0, 20}, {s.Silt, 20, 40}}));

  // The face is shared by both runs, so the question from the first is cleared before the second
  // is checked.
  answers.asked.clear();
  int asked = 0;
  run(pick_contacts_command, [&](TPickerForm& form) {
    form.Ask_Close_Options = [&](bool) {
      ++asked;
      return ovctSave;
    };
    form.ExitButton->click();
    EXPECT_FALSE(form.isVisible());
  });
  // The hook would answer Save, which closes the window just the same; only the counter shows that
  // nothing was asked.
  EXPECT_EQ(asked, 0) << "a window without changes closes without a question";
  EXPECT_TRUE(answers.asked.empty());
}

OV_DB_PROVIDERS(ContactPickerFormTest);

}  // namespace
}  // namespace ov_test
