/*
 * Drives the frame through its own widgets, models and commands, then compares three views of the
 * same data: the borehole list, the page editors and the rows stored in the database. Each test
 * starts with a new frame on the sample project, where A-2 is disabled and B-1 and C-3 are
 * enabled. Where a test changes rows by SQL, the frame does not take part, so a refresh or a new
 * selection follows before the frame is checked. Every case runs once for each database provider
 * the suite is instantiated with.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTableView>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <cstdlib>

#include "borehole_manager/ui/frame_fixture.h"
#include "borehole_manager/ui/bm_frame.h"
#include "borehole_manager/ui/bore_names_model.h"
#include "borehole_manager/ui/location_page.h"
#include "borehole_manager/ui/table_page.h"
#include "database_tools/ui/db_grid_model.h"
#include "commands/command_run.h"
#include "commands/ui/menu_maker.h"
#include "core/program_variables.h"

namespace ov_test {
namespace {

class BoreholeManagerFrame : public ManagerFrameTest {
 protected:
  // Writes each row as its name plus "+" when enabled or "-" when disabled, so one comparison
  // checks order, names and flags. A disabled A-2 reads "A-2-".
  std::vector<std::string> Listed() {
    std::vector<std::string> names;
    for (const auto& row : frame->Names->Rows()) names.push_back(row.Name + (row.Enabled ? "+" : "-"));
    return names;
  }
  std::string Counter() { return frame->lblBoreholeCounter->text().toStdString(); }
  std::string Current() { return dm->qLocNames.FieldByName("Name").AsString(); }
  // Row numbers shift when disabled boreholes are hidden: without A-2, B-1 moves from row 1 to row
  // 0. Tests therefore look the row up by name; -1 means the name is not listed.
  int Row_Of(const std::string& name) {
    for (size_t i = 0; i < frame->Names->Rows().size(); ++i)
      if (frame->Names->Rows()[i].Name == name) return static_cast<int>(i);
    return -1;
  }
  void Run(TOvCommandType command) {
    TCommandContext context;
    context.Command = command;
    Run_Command_Case(context);
  }
};

TEST_P(BoreholeManagerFrame, ListsTheBoreholesWithCounterAndHidesDisabledOnes) {
  EXPECT_EQ(Listed(), (std::vector<std::string>{"A-2-", "B-1+", "C-3+"}));
  EXPECT_EQ(Counter(), "3 boreholes (2 Enabled)");
  // A picture for the documentation when asked for.
  if (const char* path = std::getenv("OV_BM_SCREENSHOT"); path && GetParam() == TDbProvider::SQLite) {
    frame->Set_Show_Buttons(true);
    frame->Select_Row(Row_Of("B-1"));
    QCoreApplication::processEvents();  // lets the layouts settle before the picture
    EXPECT_TRUE(frame->grab().save(QString::fromUtf8(path)));
  }
  // Two actions switch the same filter. Triggering either one must also move the check mark of the
  // other, so the test switches on with one and off with the other.
  frame->HideDisabled->trigger();
  EXPECT_TRUE(frame->pmiHideDisabled->isChecked());
  EXPECT_EQ(Listed(), (std::vector<std::string>{"B-1+", "C-3+"}));
  EXPECT_EQ(Counter(), "2 boreholes (2 Enabled)");
  frame->pmiHideDisabled->trigger();
  EXPECT_FALSE(frame->HideDisabled->isChecked());
  EXPECT_EQ(Listed().size(), 3u);

  // One borehole listed: the singular word.
  db.Execute("UPDATE [Location] SET [Enabled] = :e WHERE [Name] = 'C-3'", {{"e", TDbValue::Boolean(false)}});
  frame->pmiHideDisabled->trigger();
  // C-3 was disabled by SQL, past the frame, so the list has to be reread. With A-2 and C-3
  // hidden, only B-1 is left to count.
  frame->RefreshDatabaseExecute();
  EXPECT_EQ(Counter(), "1 borehole (1 Enabled)");
}

TEST_P(BoreholeManagerFrame, TheEnabledBoxAndTheCommandsWriteTheFlags) {
  const QModelIndex box = frame->Names->index(Row_Of("A-2"), 0);
  // Ticking the box in column 0 has to reach the database at once; no separate save step follows
  // before the flags are read.
  ASSERT_TRUE(frame->Names->setData(box, Qt::Checked, Qt::CheckStateRole));
  EXPECT_EQ(Flags(), (std::vector<std::string>{"A-2|1", "B-1|1", "C-3|1"}));
  EXPECT_EQ(Counter(), "3 boreholes (3 Enabled)");
  Run(disable_all_command);
  EXPECT_EQ(Flags(), (std::vector<std::string>{"A-2|0", "B-1|0", "C-3|0"}));
  EXPECT_EQ(Listed(), (std::vector<std::string>{"A-2-", "B-1-", "C-3-"}));
  Run(enable_all_command);
  EXPECT_EQ(Counter(), "3 boreholes (3 Enabled)");
}

TEST_P(BoreholeManagerFrame, SearchCompletesTheFirstMatchingName) {
  frame->edtSearch->setFocus();
  // A lower-case "c" finds "C-3", and the box takes the stored spelling. The added part, "-3",
  // stays selected so that further typing replaces it.
  QTest::keyClicks(frame->edtSearch, "c");
  EXPECT_EQ(Current(), "C-3");
  EXPECT_EQ(frame->edtSearch->text(), QStringLiteral("C-3"));
  EXPECT_EQ(frame->edtSearch->selectedText(), QStringLiteral("-3"));
  EXPECT_EQ(frame->dbgBoreList->currentIndex().row(), Row_Of("C-3"));
  // Backspace removes the completion without completing again.
  QTest::keyClick(frame->edtSearch, Qt::Key_Backspace);
  EXPECT_EQ(frame->edtSearch->text(), QStringLiteral("C"));
  // No match: nothing moves.
  frame->btnSearch->click();
  // The button empties the box. Without that, "zz" would be typed behind the "C" that Backspace
  // left.
  EXPECT_TRUE(frame->edtSearch->text().isEmpty());
  QTest::keyClicks(frame->edtSearch, "zz");
  EXPECT_EQ(Current(), "C-3");
  EXPECT_EQ(frame->edtSearch->text(), QStringLiteral("zz"));
}

TEST_P(BoreholeManagerFrame, MenusAndSpeedButtonsAreBuiltOnce) {
  // Adds up the entries of the three menus and the speed bar, so a second build that appended
  // anything would change the total.
  const auto count = [this] {
    return frame->FileMenu->actions().size() + frame->EditMenu->actions().size() +
           frame->ViewMenu->actions().size() + frame->SpeedBar->actions().size();
  };
  const auto before = count();
  frame->SetMenusAndButtons();
  EXPECT_EQ(count(), before);
  EXPECT_EQ(frame->ViewMenu->actions().at(3), frame->HideDisabled);
  EXPECT_EQ(frame->SpeedBar->actions().size(), 14);
  EXPECT_EQ(Menu_Item_Command(frame->EditMenu->actions().at(0)), static_cast<int>(new_log_command));
  EXPECT_EQ(frame->bmFileButton->menu(), frame->FileMenu);

  frame->Set_Show_Buttons(true);
  EXPECT_EQ(frame->Buttons_Panel->width(), 33);
  EXPECT_EQ(frame->Show_Buttons->toolTip(), QStringLiteral("Hide Speed Buttons"));
  frame->Show_Buttons->click();
  // The click undoes Set_Show_Buttons(true): the panel shrinks from 33 to 11 pixels, the bar
  // disappears and the setting outside the frame follows.
  EXPECT_EQ(frame->Buttons_Panel->width(), 11);
  EXPECT_FALSE(frame->SpeedBar->isVisible());
  EXPECT_FALSE(Show_BM_Buttons);
}

TEST_P(BoreholeManagerFrame, TheLocationPageEditsTheCurrentRecord) {
  ASSERT_TRUE(frame->Select_Row(Row_Of("B-1")));
  TLocationPage& page = *frame->Location_Page;
  EXPECT_EQ(page.Editor("Name")->text(), QStringLiteral("B-1"));
  EXPECT_EQ(page.Editor("Easting")->text(), QStringLiteral("100.0"));
  EXPECT_EQ(page.Vertical->title(), QStringLiteral("Vertical: Meters"));
  EXPECT_EQ(page.Horizontal->title(), QStringLiteral("Horizontal: Local Meters, Local Origin (0.00, 0.00)"));
  EXPECT_EQ(page.VerticalUnits.at(0)->text(), QStringLiteral("Meters"));

  QLineEdit* easting = page.Editor("Easting");
  easting->setFocus();
  // Selecting the old text first makes the keys replace "100.0" instead of adding to it. Return
  // then confirms the value and stores it.
  easting->selectAll();
  QTest::keyClicks(easting, "123.5");
  QTest::keyClick(easting, Qt::Key_Return);
  EXPECT_EQ(Rows("SELECT [Easting] FROM [Location] WHERE [Name] = 'B-1'").at(0), "123.5");

  easting->selectAll();
  // Text that is no number is refused with a message. The stored 123.5 stays, and the box goes
  // back to it.
  QTest::keyClicks(easting, "abc");
  QTest::keyClick(easting, Qt::Key_Return);
  EXPECT_EQ(Rows("SELECT [Easting] FROM [Location] WHERE [Name] = 'B-1'").at(0), "123.5");
  EXPECT_EQ(easting->text(), QStringLiteral("123.5"));
  ASSERT_FALSE(messages.seen.empty());

  // Another borehole's record follows the list.
  ASSERT_TRUE(frame->Select_Row(Row_Of("A-2")));
  EXPECT_EQ(page.Editor("Name")->text(), QStringLiteral("A-2"));
  EXPECT_EQ(page.Editor("Elevation")->text(), QStringLiteral("40.0"));
}

TEST_P(BoreholeManagerFrame, TablePagesFollowTheDictionaryAndEditTheCurrentBorehole) {
  EXPECT_EQ(frame->Data_Page_Control->tabText(0), QStringLiteral("Location"));
  // The lookup ignores case. It must give more than 0, since tab 0 is the Location page, and -1
  // stands for a table without a tab.
  const int lithology = frame->TabSheetByTable("lithology");
  ASSERT_GT(lithology, 0);
  EXPECT_EQ(frame->Data_Page_Control->tabText(lithology), QStringLiteral("Lithology"));
  EXPECT_EQ(frame->TabSheetByTable("RockColor"), -1);  // not visible
  EXPECT_LT(frame->TabSheetByTable("Orientation"), lithology);

  db.Execute("INSERT INTO [LithType] ([Name], [GValue], [ShowInLegend], [PatternTypeId]) VALUES ('Clay', 1, 1, 0)");
  // The insert leaves the id to the database, so it is read back by name before the Lithology row
  // can refer to it.
  const std::string clay = Rows("SELECT [LithTypeId] FROM [LithType] WHERE [Name] = 'Clay'").at(0);
  db.Execute("INSERT INTO [Lithology] ([BhId], [LithTypeId], [Depth1], [Depth2]) VALUES (:b, :t, 0, 2)",
             {{"b", TDbValue::Integer(sample.B1)}, {"t", TDbValue::Integer(std::stoi(clay))}});
  ASSERT_TRUE(frame->Select_Row(Row_Of("A-2")));
  frame->Data_Page_Control->setCurrentIndex(lithology);
  TDbBob* page = frame->TablePage("Lithology");
  ASSERT_NE(page, nullptr);
  // Nothing logged: one blank row to type into, which is no record.
  EXPECT_EQ(page->Model().Record_Count(), 0);
  EXPECT_EQ(page->Model().rowCount(), 1);
  ASSERT_TRUE(frame->Select_Row(Row_Of("B-1")));
  // B-1 has one stored record and the model one row, so the blank row is there only while a
  // borehole has no records.
  ASSERT_EQ(page->Model().rowCount(), 1);

  // Starting at -1 lets the assertion below catch a missing Depth2 column before the index is
  // used.
  int depth2 = -1;
  for (size_t c = 0; c < page->Model().Columns().size(); ++c)
    if (page->Model().Columns()[c].FieldName == "Depth2") depth2 = static_cast<int>(c);
  ASSERT_GE(depth2, 0);
  ASSERT_TRUE(page->Model().setData(page->Model().index(0, depth2), QStringLiteral("3.5"), Qt::EditRole));
  EXPECT_EQ(Rows("SELECT [Depth2] FROM [Lithology]"), std::vector<std::string>{"3.5"});
}

// TEST_P cases run only when their suite is instantiated with parameters, here the database
// providers.
OV_DB_PROVIDERS(BoreholeManagerFrame);

}  // namespace
}  // namespace ov_test
