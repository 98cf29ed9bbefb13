/*
 * Tests the dialog that edits the track names of one data kind, checking its effect by reading the
 * type tables back. Open creates the dialog on dm's name list for a kind, and the tests then call
 * its handlers directly or, for the modal picker, queue an answer first. Rows yields each record
 * as its columns joined by "|", which is the form of the expected values. The import test adds a
 * second project and a scripted message face.
 */
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTableView>

#include <filesystem>
#include <string>
#include <vector>

#include "core/message_boxes.h"
#include "database/dm.h"
#include "database_tools/ui/db_grid_model.h"
#include "database_tools/ui/track_name_dialog.h"
#include "fk_editor_fixture.h"
#include "support/test_environment.h"

namespace ov_test {
namespace {

class TrackNameTest : public EditorProjectTest {
 protected:
  // Works on a name list that belongs to dm, so TearDown deletes it before the base class takes
  // the project down.
  std::unique_ptr<TdlgName> dialog;

  void TearDown() override {
    dialog.reset();
    EditorProjectTest::TearDown();
  }
  TdlgName& Open(TDataTrackType kind, const std::string& name = "") {
    // The new dialog is built before the assignment deletes the old one, so a test that opens a
    // second dialog calls dialog.reset() first. The returned reference is good until then.
    dialog = Create_Track_Name_Dialog(*dm->TrackNames(kind), kind, name);
    dialog->show();
    return *dialog;
  }
  // The range -7 to 7 serves as a marker: finding it again later shows that the row's range was
  // not touched.
  void Add_Interval_Type(const std::string& name, double order) {
    db.Execute("INSERT INTO [IntervalType] ([Name], [SortOrder], [Visible], [Page], [MinValue], [MaxValue]) "
               "VALUES (:n, :o, :v, 1, -7, 7)",
               {{"n", TDbValue::Text(name)}, {"o", TDbValue::Real(order)}, {"v", TDbValue::Boolean(true)}});
  }
  QStringList Titles() {
    QStringList titles;
    for (int i = 0; i < dialog->Model().columnCount(); ++i)
      if (!dialog->dbgNames->isColumnHidden(i)) titles << dialog->Model().headerData(i, Qt::Horizontal, Qt::DisplayRole).toString();
    return titles;
  }
};

TEST_P(TrackNameTest, closing_an_empty_kind_leaves_one_visible_undefined_track) {
  // Texts are deleted before their types, so none is left pointing at a missing type.
  db.Execute("DELETE FROM [PText]");
  db.Execute("DELETE FROM [PTextType]");
  Open(dttPText).btnOkClick();
  EXPECT_EQ(Rows("SELECT [Name], [Visible], [SortOrder], [Page] FROM [PTextType]"),
            (std::vector<std::string>{"Undefined|True|1|1"}));
  EXPECT_EQ(dialog->result(), QDialog::Accepted);
}

TEST_P(TrackNameTest, disabling_every_track_and_closing_turns_them_all_back_on) {
  TdlgName& names = Open(dttIData);
  // The disabled state reaches the table at once, before the dialog is closed, which is why it can
  // be checked here.
  names.btnDisableAllClick();
  EXPECT_EQ(Rows("SELECT [Name], [Visible] FROM [IntervalType] ORDER BY [Name]"),
            (std::vector<std::string>{"Copper|False", "Gold|False"}));
  names.btnOkClick();
  EXPECT_EQ(Rows("SELECT [Name], [Visible] FROM [IntervalType] ORDER BY [Name]"),
            (std::vector<std::string>{"Copper|True", "Gold|True"}));
}

TEST_P(TrackNameTest, renumbering_closes_the_gaps_in_the_previous_order) {
  db.Execute("UPDATE [IntervalType] SET [SortOrder] = 1 WHERE [Name] = 'Gold'");
  db.Execute("UPDATE [IntervalType] SET [SortOrder] = 9 WHERE [Name] = 'Copper'");
  Add_Interval_Type("Zinc", 5);
  Add_Interval_Type("Lead", 5);
  // The orders 1, 5, 5, 9 become 1, 2, 3, 4. Zinc and Lead tie at 5, and Zinc, added first, stays
  // ahead although Lead comes first by name.
  Open(dttIData).cmdRenumberExecute();
  EXPECT_EQ(Rows("SELECT [Name], [SortOrder] FROM [IntervalType] ORDER BY [SortOrder]"),
            (std::vector<std::string>{"Gold|1", "Zinc|2", "Lead|3", "Copper|4"}));
}

TEST_P(TrackNameTest, min_and_max_come_from_the_data_of_each_type_that_has_values) {
  Add_Interval_Type("Zinc", 3);
  // Copper's data gives 0.25 for both ends, while Zinc has no data and keeps its -7 to 7.
  Open(dttIData).cmdFindMinMaxExecute();
  EXPECT_EQ(Rows("SELECT [Name], [MinValue], [MaxValue] FROM [IntervalType] ORDER BY [Name]"),
            (std::vector<std::string>{"Copper|0.25|0.25", "Gold|0.6|4", "Zinc|-7|7"}));
}

TEST_P(TrackNameTest, text_kinds_show_no_range_units_or_range_button) {
  Open(dttIText);
  EXPECT_EQ(Titles(), (QStringList{"Visible", "Order", "Column Name", "Description"}));
  EXPECT_TRUE(dialog->btnSetMinMax->isHidden());
  EXPECT_EQ(dialog->windowTitle(), "Text (I-Text)  Columns");
  dialog.reset();
  Open(dttIData);
  EXPECT_EQ(Titles(), (QStringList{"Visible", "Order", "Column Name", "Min Value", "Max Value", "Units",
                                   "Description"}));
  EXPECT_FALSE(dialog->btnSetMinMax->isHidden());
  EXPECT_EQ(dialog->windowTitle(), "Interval (I-Data)  Columns");
}

TEST_P(TrackNameTest, a_picker_returns_the_current_name_and_an_edited_name_is_stored) {
  // The lower-case spelling finds "Copper" regardless of case, and the caller gets back the stored
  // spelling.
  std::string name = "copper";
  // The answer must be set up before the call below, since the picker is modal and returns only
  // when closed.
  Answer_Modal<TdlgName>([](TdlgName& names) {
    EXPECT_EQ(names.Names()->FieldByName("Name").AsString(), "Copper");
    names.dbgNamesDblClick();
  });
  Pick_Track_Name_Dialog(dttIData, name);
  EXPECT_EQ(name, "Copper");
  // The picker closes the name list when it is done, so the next use reads it afresh.
  EXPECT_FALSE(dm->TrackNames(dttIData)->Active());

  name = "Nickel";
  std::string first;
  Answer_Modal<TdlgName>([&first](TdlgName& names) {
    // Column 2 is "Column Name", after "Visible" and "Order".
    first = names.Model().index(0, 2).data().toString().toStdString();
    names.btnOk->click();
  });
  Pick_Track_Name_Dialog(dttIData, name);
  EXPECT_FALSE(first.empty());
  EXPECT_EQ(name, first) << "a name that does not exist leaves the first row current";

  TdlgName& names = Open(dttIData);
  TDbGridModel& model = names.Model();
  // The edit goes to whichever name is in the first row, and btnOkClick is what gets it stored.
  // The expected list therefore holds the other of the two names, followed by "Silver".
  ASSERT_TRUE(model.setData(model.index(0, 2), "Silver", Qt::EditRole));
  names.btnOkClick();
  EXPECT_EQ(Rows("SELECT [Name] FROM [IntervalType] ORDER BY [Name]"),
            (std::vector<std::string>{first == "Gold" ? "Copper" : "Gold", "Silver"}));
}

// Answers every question with one answer and keeps what it was asked.
class TScriptedAnswer : public IMessageFace {
 public:
  // Installs itself for its own lifetime and leaves no face behind rather than an earlier one, so
  // two of these must not overlap.
  explicit TScriptedAnswer(TMessageAnswer answer) : fAnswer(answer) { Set_Message_Face(this); }
  ~TScriptedAnswer() override { Set_Message_Face(nullptr); }
  std::vector<std::string> asked;
  TMessageAnswer Show(const TMessageRequest& request) override {
    // Only the first line of the text is kept; without a '\r' find returns npos and substr takes
    // the whole text.
    asked.push_back(request.title + ": " + request.text.substr(0, request.text.find('\r')));
    return fAnswer;
  }

 private:
  TMessageAnswer fAnswer;
};

TEST_P(TrackNameTest, names_are_imported_from_another_project_keeping_or_replacing_a_name_already_here) {
  TempFolder others;
  // The older table lacks the order, visibility and maximum columns, and its "GOLD" differs from
  // the project's "Gold" only in case, which is enough to count as the same name.
  const std::filesystem::path folder =
      Other_Project(others.path(), "Older",
                    {"CREATE TABLE intervaltype (IntervalTypeId INTEGER PRIMARY KEY, Name TEXT, Units TEXT, "
                     "Description TEXT, MinValue REAL)",
                     "INSERT INTO intervaltype VALUES (1, 'Zinc', 'ppm', 'zinc assay', 5), "
                     "(2, 'GOLD', 'g/t', 'fire assay', 9)"});
  const std::string reading = "SELECT [Name], [Units], [Description], [Visible] FROM [IntervalType] ORDER BY [Name]";
  const std::vector<std::string> before = Rows(reading);
  ASSERT_EQ(before.size(), 2u);
  ASSERT_EQ(before[1].substr(0, 5), "Gold|");
  // Visible is the last column read, so it is what follows the last "|". Replacing a name keeps
  // this value.
  const std::string gold_visible = before[1].substr(before[1].rfind('|') + 1);
  const std::string zinc = "Zinc|ppm|zinc assay|True";
  struct TCase {
    TMessageAnswer answer;
    std::vector<std::string> rows;
  };
  // Yes has to come first: it leaves Gold as it was, while No renames it to "GOLD", after which
  // the row expected for Yes would no longer match.
  const TCase cases[] = {
      {TMessageAnswer::Yes, {before[0], before[1], zinc}},  // "Keep Current"
      {TMessageAnswer::No, {before[0], "GOLD|g/t|fire assay|" + gold_visible, zinc}},  // "Replace with New"
  };
  for (const TCase& c : cases) {
    // Removes the Zinc row the previous case imported, so that it is new again and only GOLD
    // raises a question.
    db.Execute("DELETE FROM [IntervalType] WHERE [Name] = 'Zinc'");
    TScriptedAnswer answers(c.answer);
    Open(dttIData).Import_From_Project(folder.string());
    EXPECT_EQ(answers.asked, (std::vector<std::string>{
                                 "Interval (I-Data)  Columns Import: Same Column Name Found: A column with the same "
                                 "name already exists: 'GOLD'"}));
    EXPECT_EQ(Rows(reading), c.rows);
    // Order, visibility and range are not copied: the new name has a new row's.
    EXPECT_NE(Rows("SELECT [MinValue] FROM [IntervalType] WHERE [Name] = 'Zinc'"), (std::vector<std::string>{"5"}));
    dialog.reset();
    // As the dialog's callers do: the names are read again next time.
    dm->TrackNames(dttIData)->Close();
  }
  // A project without the kind's table changes nothing and asks nothing.
  TScriptedAnswer answers(TMessageAnswer::No);
  // The other project was made with an interval type table only, so importing point types finds
  // nothing to read.
  const std::vector<std::string> points = Rows("SELECT [Name] FROM [PointType] ORDER BY [Name]");
  Open(dttPData).Import_From_Project(folder.string());
  EXPECT_TRUE(answers.asked.empty());
  EXPECT_EQ(Rows("SELECT [Name] FROM [PointType] ORDER BY [Name]"), points);
}

OV_DB_PROVIDERS(TrackNameTest);

}  // namespace
}  // namespace ov_test
