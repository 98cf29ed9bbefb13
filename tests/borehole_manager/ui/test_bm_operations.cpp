/*
 * Runs the borehole commands against a live frame and checks what the user is asked, what the
 * database then holds and which borehole ends up current. Commands go through the dispatcher with
 * only the command set; their options are written beforehand as program variables. Message boxes
 * are answered from a prepared list and recorded, while real dialogs are handled by timers queued
 * before the command starts. The LAS tests add a fake importer on top of the same fixture. Several
 * tests change globals such as services, report paths or message faces, which have to be put back.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "borehole_manager/borehole_operations.h"
#include "borehole_manager/ui/bm_frame.h"
#include "borehole_manager/ui/bore_names_model.h"
#include "borehole_manager/ui/frame_fixture.h"
#include "borehole_manager/ui/location_page.h"
#include "borehole_manager/ui/table_page.h"
#include "commands/command_outputs.h"
#include "commands/command_run.h"
#include "commands/command_services.h"
#include "core/html_message.h"
#include "core/program_variables.h"
#include "database_tools/ui/borehole_selector.h"
#include "database_tools/ui/db_grid_model.h"
#include "database_tools/ui/edit_grid.h"
#include "graphics_tables/system_database.h"
#include "graphics_tables/system_tables.h"
#include "import_export/las/las_import_service.h"
#include "import_export/loader/load_dm.h"

namespace ov_test {
namespace {

class BoreholeOperationsFrame : public ManagerFrameTest {
 protected:
  void TearDown() override {
    // The service table outlives the test, while the statistics test installs a lambda that refers
    // to one of its local strings. Clearing it first means no later call can write to a dead
    // variable.
    Command_Services().Open_Document = nullptr;
    ManagerFrameTest::TearDown();
  }
  std::vector<std::string> Listed() {
    std::vector<std::string> names;
    for (const auto& row : frame->Names->Rows()) names.push_back(row.Name);
    return names;
  }
  std::string Current() { return dm->qLocNames.FieldByName("Name").AsString(); }
  // Every row with the name is selected in turn, so with two equal names the last one ends up
  // current. The final check also catches a name that is not listed.
  void Select(const std::string& name) {
    for (size_t i = 0; i < frame->Names->Rows().size(); ++i) {
      if (frame->Names->Rows()[i].Name == name) {
        ASSERT_TRUE(frame->Select_Row(static_cast<int>(i)));
      }
    }
    ASSERT_EQ(Current(), name);
  }
  void Run(TOvCommandType command) {
    TCommandContext context;
    context.Command = command;
    Run_Command_Case(context);
  }
  std::int64_t Rows_Of(const std::string& table, int id) {
    return Count(table, "[BhId] = :b", {{"b", TDbValue::Integer(id)}});
  }
  // Looks for the text within any line of any recorded box, so callers can pass a fragment and
  // need not know the full wording.
  bool Saw_Box(const std::string& part) {
    for (const auto& box : face.boxes)
      for (const std::string& line : box.lines)
        if (line.find(part) != std::string::npos) return true;
    return false;
  }
  // Replaces the whole content of the box and confirms it with Return, as a user would. Text that
  // must stay unconfirmed cannot go through here.
  void Type(const std::string& field, const std::string& text) {
    QLineEdit* edit = frame->Location_Page->Editor(field);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, QString::fromStdString(text));
    QTest::keyClick(edit, Qt::Key_Return);
  }
};

TEST_P(BoreholeOperationsFrame, EraseAsksFirstAndDeletesOnlyTheCurrentBorehole) {
  Select("B-1");
  // The answer has to be set before the command runs, because the question is asked inside it.
  // Cancel must leave all three boreholes listed.
  messages.answers = {TMessageAnswer::Cancel};
  Run(erase_log_command);
  ASSERT_EQ(messages.seen.size(), 1u);
  EXPECT_EQ(messages.seen[0].title, "Delete Borehole");
  EXPECT_EQ(messages.seen[0].text, "Delete all the information for \"B-1\"?\rThe data is not recoverable.");
  EXPECT_EQ(Listed().size(), 3u);

  messages.answers = {TMessageAnswer::Ok};
  Run(erase_log_command);
  EXPECT_EQ(Listed(), (std::vector<std::string>{"A-2", "C-3"}));
  for (const char* table : {"Interval", "Point", "TmInterval", "IText", "PText"})
    EXPECT_EQ(Rows_Of(table, sample.B1), 0) << table;
  // The counts for the other two boreholes show that the deletes were limited to B-1's id and did
  // not empty whole tables.
  EXPECT_EQ(Rows_Of("Interval", sample.A2), 1);
  EXPECT_EQ(Rows_Of("Interval", sample.C3), 1);
  EXPECT_EQ(Rows_Of("Point", sample.A2), 1);
}

TEST_P(BoreholeOperationsFrame, AFailedEraseIsReportedAndKeepsTheBorehole) {
  // A borehole table that refuses deletes.
  db.Execute("DROP TABLE [PText]");
  // DISTINCT makes the view one that cannot be updated, while its BhId column still lets a delete
  // by borehole find the column it names. The erase therefore fails on the delete itself.
  db.Execute("CREATE VIEW [PText] AS SELECT DISTINCT [BhId] FROM [Location]");
  Select("B-1");
  messages.answers = {TMessageAnswer::Ok};
  Run(erase_log_command);
  // The first message is the question, the second the report of the failure.
  ASSERT_EQ(messages.seen.size(), 2u);
  // rfind with position 0 tests only how the text starts; what follows the \r is not compared.
  EXPECT_EQ(messages.seen[1].text.rfind("Could not delete the borehole \"B-1\"\r", 0), 0u) << messages.seen[1].text;
  EXPECT_EQ(Listed(), (std::vector<std::string>{"A-2", "B-1", "C-3"}));
  // All three Interval rows must survive, so a failure in one table may not leave the borehole
  // half deleted.
  EXPECT_EQ(Rows_Of("Interval", sample.B1), 3);
}

TEST_P(BoreholeOperationsFrame, EraseWhileInsertingOnlyCancelsTheInsert) {
  Run(new_log_command);
  ASSERT_EQ(dm->qLocNames.State(), TDataSetState::dsInsert);
  // The unfinished borehole has no stored row, so there is nothing to ask about: the insert is
  // dropped without a message and the three stored boreholes stay.
  Run(erase_log_command);
  EXPECT_TRUE(messages.seen.empty());
  EXPECT_EQ(dm->qLocNames.State(), TDataSetState::dsBrowse);
  EXPECT_EQ(Count("Location"), 3);
}

TEST_P(BoreholeOperationsFrame, ANewBoreholeIsStoredOnceItsNameAndCollarAreEntered) {
  Run(new_log_command);
  EXPECT_EQ(frame->Data_Page_Control->currentWidget(), frame->Location_Page);
  EXPECT_EQ(frame->focusWidget(), frame->Location_Page->Editor("Name"));
  Type("Name", "D-4");
  Type("Easting", "5");
  Type("Northing", "6");
  Type("Elevation", "7");
  // Name and three collar values are in, but the total depth is still missing. The record stays in
  // insert state and the table keeps its 3 rows until "8" is confirmed below.
  EXPECT_EQ(dm->qLocNames.State(), TDataSetState::dsInsert);
  EXPECT_EQ(Count("Location"), 3);
  Type("TotalDepth", "8");
  EXPECT_EQ(dm->qLocNames.State(), TDataSetState::dsBrowse);
  EXPECT_EQ(Rows("SELECT [Easting], [Northing], [Elevation], [TotalDepth], [Enabled], [NeedXYZCalc] FROM [Location] "
                 "WHERE [Name] = 'D-4'").size(),
            1u);
  EXPECT_EQ(Listed(), (std::vector<std::string>{"A-2", "B-1", "C-3", "D-4"}));
  EXPECT_EQ(Current(), "D-4");
}

TEST_P(BoreholeOperationsFrame, ANewBoreholeAskedForBeforeTheLastHasANameSaysSoAndKeepsTheLast) {
  Run(new_log_command);
  Type("Easting", "5");
  // The second command would have to store the unfinished record first, which has no name. That
  // must end in a message, not in an exception leaving the command, and the typed Easting must
  // still be there.
  EXPECT_NO_THROW(Run(new_log_command));
  ASSERT_EQ(messages.seen.size(), 1u);
  EXPECT_EQ(messages.seen[0].title, "Value required");
  EXPECT_EQ(dm->qLocNames.State(), TDataSetState::dsInsert);
  EXPECT_EQ(frame->Location_Page->Editor("Easting")->text(), QStringLiteral("5"));
  EXPECT_EQ(Count("Location"), 3);
  // Completed, it is stored as any other.
  Type("Name", "D-4");
  Type("Northing", "6");
  Type("Elevation", "7");
  Type("TotalDepth", "8");
  EXPECT_EQ(Listed(), (std::vector<std::string>{"A-2", "B-1", "C-3", "D-4"}));
}

TEST_P(BoreholeOperationsFrame, EraseDisabledDeletesEveryDisabledBoreholeAfterAsking) {
  messages.answers = {TMessageAnswer::Ok};
  Run(erase_disabled_logs_command);
  ASSERT_EQ(messages.seen.size(), 1u);
  EXPECT_EQ(messages.seen[0].title, "Delete Boreholes");
  EXPECT_EQ(Listed(), (std::vector<std::string>{"B-1", "C-3"}));
  // A-2 is the sample's only disabled borehole, so its intervals go while B-1 keeps its three.
  EXPECT_EQ(Rows_Of("Interval", sample.A2), 0);
  EXPECT_EQ(Rows_Of("Interval", sample.B1), 3);
  EXPECT_NE(std::find(face.lines.begin(), face.lines.end(), "Deleting disabled boreholes..."), face.lines.end());

  // None left: it asks, shows its line and deletes nothing.
  face.lines.clear();
  // The recorded lines were emptied above, so the search below can match only a line from this
  // run. The messages were not, hence a count of 2 for the two questions.
  Run(erase_disabled_logs_command);
  EXPECT_EQ(messages.seen.size(), 2u);
  EXPECT_NE(std::find(face.lines.begin(), face.lines.end(), "Deleting disabled boreholes..."), face.lines.end());
  EXPECT_EQ(Listed(), (std::vector<std::string>{"B-1", "C-3"}));
}

TEST_P(BoreholeOperationsFrame, DuplicateMovesToTheCopyAndAFailureToTheFirstRow) {
  Select("C-3");
  Run(duplicate_log_command);
  // The copy takes the original's name with "_1" added: C-3 becomes C-3_1.
  EXPECT_EQ(Listed(), (std::vector<std::string>{"A-2", "B-1", "C-3", "C-3_1"}));
  EXPECT_EQ(Current(), "C-3_1");
  EXPECT_EQ(frame->Location_Page->Editor("Name")->text(), QStringLiteral("C-3_1"));

  // The borehole vanishes behind the frame's back: the copy fails.
  Select("B-1");
  // This delete goes past the frame, whose list still shows B-1 as current. The duplicate command
  // then works on an id that no longer exists, and the frame falls back to the first row, A-2.
  TLoadModuleScope()->DeleteBh(sample.B1);
  Run(duplicate_log_command);
  ASSERT_FALSE(messages.seen.empty());
  EXPECT_EQ(messages.seen.back().text.rfind("Could not duplicate the borehole \"B-1\"\r", 0), 0u);
  EXPECT_EQ(Current(), "A-2");
}

// What the user typed on the Location page and not yet confirmed (a value
// still in its edit box, a comment) is part of the borehole when a speed
// button or a script starts an operation that rereads the database: it is
// stored first, goes into the copy and is never silently dropped.
// The well-status update refuses a field it cannot use; the frame says why,
// in the boxes the update showed itself before.
TEST_P(BoreholeOperationsFrame, TheWellStatusUpdateSaysWhichFieldItCannotUse) {
  struct THtmlRecorder : IHtmlMessageFace {
    std::vector<std::string> shown;
    // Recording the HTML and returning at once keeps the test from waiting for someone to close a
    // box.
    int Show(TMsgDlgType, const std::string& view_html) override {
      shown.push_back(view_html);
      return 1;
    }
  } html;
  // The face points to a local object, so it is unhooked again before the first ASSERT, which
  // could leave the test early.
  Set_Html_Message_Face(&html);
  frame->UpdateSymbolStatus("  ", true, 0, 9, 255);
  // The name is trimmed before use: the message below quotes it without the surrounding blanks. In
  // the same way, the two blanks in the call above count as no field at all.
  frame->UpdateSymbolStatus(" NoSuchField ", true, 0, 9, 255);
  Set_Html_Message_Face(nullptr);
  // The two refusals take different routes: the missing name arrives as a plain message, the
  // unknown field as an HTML box. Each recorder must therefore hold exactly one entry.
  ASSERT_EQ(messages.seen.size(), 1u);
  EXPECT_EQ(messages.seen[0].kind, TMessageKind::Error);
  EXPECT_EQ(messages.seen[0].title, "Error");
  EXPECT_EQ(messages.seen[0].text, "No Field to base the update on was specified.");
  ASSERT_EQ(html.shown.size(), 1u);
  EXPECT_NE(html.shown[0].find("The Field '<i>NoSuchField</i>' was not found."), std::string::npos);
}

TEST_P(BoreholeOperationsFrame, OperationsKeepWhatWasTypedOnTheLocationPage) {
  // Typed without leaving the box, as before a click on a speed button,
  // which takes no focus.
  const auto type_unconfirmed = [this](const std::string& field, const std::string& text) {
    QLineEdit* edit = frame->Location_Page->Editor(field);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, QString::fromStdString(text));
  };
  const std::string collar = "SELECT [Name], [Easting], [Comments] FROM [Location] ORDER BY [Name]";
  // The Location table's Comments column comes with every new project.
  Select("B-1");
  type_unconfirmed("Easting", "777");
  frame->Location_Page->memComments->setPlainText(QStringLiteral("cased to 12 m"));
  Run(duplicate_log_command);
  // Rows() joins the columns of a record with "|", so "A-2|300|" means an empty comment. Both B-1
  // and its copy must carry the typed Easting and comment.
  EXPECT_EQ(Rows(collar), (std::vector<std::string>{"A-2|300|", "B-1|777|cased to 12 m", "B-1_1|777|cased to 12 m",
                                                    "C-3|0|"}));

  Select("C-3");
  type_unconfirmed("Northing", "55");
  // Computing the positions rereads the record. The typed Northing has to be stored before that,
  // or the old value would come back.
  Run(compute_xyz_current_command);
  EXPECT_EQ(Rows("SELECT [Northing] FROM [Location] WHERE [Name] = 'C-3'"), std::vector<std::string>{"55"});

  // An edit of a borehole that erase-disabled removes is stored first and
  // goes with it; nothing of it lands elsewhere and the erase is not stopped.
  Select("A-2");
  frame->Location_Page->memComments->setPlainText(QStringLiteral("dry"));
  messages.answers = {TMessageAnswer::Ok};
  Run(erase_disabled_logs_command);
  EXPECT_EQ(Rows(collar), (std::vector<std::string>{"B-1|777|cased to 12 m", "B-1_1|777|cased to 12 m", "C-3|0|"}));
  // Only the question itself may appear; storing the comment of A-2 just before its removal must
  // raise no message of its own.
  EXPECT_EQ(messages.seen.size(), 1u);
}

// A rename is stored as typed, quotes and accents included; a name that
// another borehole has (ignoring case) or a blank one is refused with a
// message and the database keeps what it had, also for a new borehole.
TEST_P(BoreholeOperationsFrame, RenamesKeepBoreholeNamesDistinct) {
  // setText clears the modified flag and does not emit editingFinished, so both are done by hand
  // to make the page treat the text as typed by a user.
  const auto rename = [this](const std::string& name) {
    QLineEdit* edit = frame->Location_Page->Editor("Name");
    edit->setText(QString::fromStdString(name));
    edit->setModified(true);
    emit edit->editingFinished();
  };
  const std::string names = "SELECT [BhId], [Name] FROM [Location] ORDER BY [BhId]";
  const auto stored = Rows(names);
  struct TCase {
    std::string typed;
    std::string message;  // empty: accepted
  };
  // The three cases differ from a name in use only by case, match one after a trailing blank is
  // cut, or are blank altogether. Only the start of the message is compared.
  for (const TCase& c : std::vector<TCase>{{"a-2", "A borehole named \"a-2\" already exists."},
                                           {"B-1 ", "A borehole named \"B-1\" already exists."},
                                           {"   ", "Borehole Name must have a value."}}) {
    Select("C-3");
    messages.seen.clear();
    rename(c.typed);
    ASSERT_EQ(messages.seen.size(), 1u) << c.typed;
    EXPECT_EQ(messages.seen[0].text.rfind(c.message, 0), 0u) << messages.seen[0].text;
    // A refused name must change nothing in the database, and the box must show C-3 again.
    EXPECT_EQ(Rows(names), stored) << c.typed;
    EXPECT_EQ(frame->Location_Page->Editor("Name")->text(), QStringLiteral("C-3"));
  }
  // The name holds both kinds of quotes and the two UTF-8 bytes of "ü". It is looked up by id
  // below, as the single quote would end an SQL literal.
  const std::string odd = "O'Br\"ien \xC3\xBC";
  Select("C-3");
  rename(odd);
  EXPECT_EQ(Rows("SELECT [Name] FROM [Location] WHERE [BhId] = :b", {{"b", TDbValue::Integer(sample.C3)}}),
            std::vector<std::string>{odd});
  EXPECT_EQ(Count("Location"), 3);

  // A pair of equal names from before is no reason to refuse other edits.
  db.Execute("UPDATE [Location] SET [Name] = 'B-1' WHERE [BhId] = :b", {{"b", TDbValue::Integer(sample.A2)}});
  frame->RefreshDatabaseExecute();
  Select(odd);
  Select("B-1");
  messages.seen.clear();
  Type("Easting", "101");
  EXPECT_TRUE(messages.seen.empty());
  // Two boreholes are called B-1 at this point, so the edited one is found by the id of the
  // current record and not by name.
  EXPECT_EQ(Rows("SELECT [Easting] FROM [Location] WHERE [BhId] = :b", {{"b", TDbValue::Integer(dm->current_log())}}),
            std::vector<std::string>{"101"});
  db.Execute("UPDATE [Location] SET [Name] = 'A-2' WHERE [BhId] = :b", {{"b", TDbValue::Integer(sample.A2)}});
  // A-2 got its name back by SQL, so the list is reread before the next part relies on distinct
  // names.
  frame->RefreshDatabaseExecute();

  // A new borehole under a name in use stays open for the user to change.
  messages.seen.clear();
  Run(new_log_command);
  Type("Name", "b-1");
  Type("Easting", "5");
  Type("Northing", "6");
  Type("Elevation", "7");
  Type("TotalDepth", "8");
  ASSERT_FALSE(messages.seen.empty());
  EXPECT_EQ(messages.seen.back().text.rfind("A borehole named \"b-1\" already exists.", 0), 0u);
  // "b-1" clashes with B-1 although all the values are in. The insert must stay open so that what
  // was typed is not lost.
  EXPECT_EQ(dm->qLocNames.State(), TDataSetState::dsInsert);
  EXPECT_EQ(Count("Location"), 3);
  // The other values are still in the open record, so correcting the name alone is enough to store
  // it as the fourth borehole.
  Type("Name", "D-4");
  EXPECT_EQ(dm->qLocNames.State(), TDataSetState::dsBrowse);
  EXPECT_EQ(Count("Location"), 4);
}

TEST_P(BoreholeOperationsFrame, FindMovesToTheChosenBorehole) {
  frame->pmiHideDisabled->trigger();
  bool hide_disabled = false;
  std::vector<std::string> offered;
  // The timer is queued before the command because Run does not return while the dialog is open;
  // it fires inside the dialog's own event loop. Capturing locals by reference works since the
  // dialog has ended before the test goes on.
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<TSelectBHFrm*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    hide_disabled = dialog->cbHideDisabled->isChecked();
    for (int i = 0; i < dialog->lbBorehole->count(); ++i)
      offered.push_back(dialog->lbBorehole->item(i)->text().toStdString());
    QListWidgetItem* item = dialog->lbBorehole->findItems(QStringLiteral("C-3"), Qt::MatchExactly).value(0);
    ASSERT_NE(item, nullptr);
    dialog->lbBorehole->setCurrentItem(item);
    // Sends the signal of a double click on the entry, which has to choose it and close the
    // dialog, or Run would not return.
    emit dialog->lbBorehole->itemDoubleClicked(item);
  });
  Select("B-1");
  Run(find_log_command);
  EXPECT_TRUE(hide_disabled);
  // The dialog takes over the frame's filter: its box is ticked and A-2 is not offered.
  EXPECT_EQ(offered, (std::vector<std::string>{"B-1", "C-3"}));
  EXPECT_EQ(Current(), "C-3");
  EXPECT_EQ(frame->Location_Page->Editor("Name")->text(), QStringLiteral("C-3"));
}

TEST_P(BoreholeOperationsFrame, StatisticsAreWrittenToTheProjectFolderAndOpened) {
  std::string opened;
  // Catches the path in place of opening the document, so no viewer is started.
  Command_Services().Open_Document = [&](const std::string& file) { opened = file; };
  Run(project_statistics_command);
  ASSERT_EQ(std::filesystem::path(opened), project / "Statistics.txt");
  std::ifstream in(opened);
  std::string first, second;
  std::getline(in, first);
  std::getline(in, second);
  // getline cuts at \n only, so a line that ends in CR LF keeps its \r here.
  EXPECT_EQ(first, "Project Dimensions\r");
  EXPECT_EQ(second.rfind("  X (Easting)   : Min = ", 0), 0u) << second;
}

TEST_P(BoreholeOperationsFrame, ShowXyzTogglesTheComputedColumnsOfTablePages) {
  const int lithology = frame->TabSheetByTable("Lithology");
  ASSERT_GT(lithology, 0);
  frame->Data_Page_Control->setCurrentIndex(lithology);
  TDbBob* page = frame->TablePage("Lithology");
  std::vector<int> computed;
  const auto& columns = page->Model().Columns();
  for (size_t c = 0; c < columns.size(); ++c)
    if (Is_Computed_Position_Name(columns[c].FieldName)) computed.push_back(static_cast<int>(c));
  // Without at least one computed column the loops below would pass without checking anything.
  ASSERT_FALSE(computed.empty());
  for (int c : computed) EXPECT_TRUE(page->Grid->isColumnHidden(c));
  Run(show_xyz_command);
  EXPECT_TRUE(frame->ShowXYZValues());
  for (int c : computed) EXPECT_FALSE(page->Grid->isColumnHidden(c));
  // The command is a toggle, so running it a second time must hide the same columns again.
  Run(show_xyz_command);
  for (int c : computed) EXPECT_TRUE(page->Grid->isColumnHidden(c));
}

TEST_P(BoreholeOperationsFrame, EditAsDatasheetOpensTheActivePagesRowsOrHandsTheLocationsOn) {
  Select("B-1");
  frame->Data_Page_Control->setCurrentIndex(frame->TabSheetByTable("Lithology"));
  std::string title;
  QTimer::singleShot(0, [&] {
    auto* editor = qobject_cast<TfrmEditGrid*>(QApplication::activeModalWidget());
    ASSERT_NE(editor, nullptr);
    title = editor->windowTitle().toStdString();
    // Rejecting closes the editor without accepting anything; only its title, with table and
    // borehole, is of interest.
    editor->reject();
  });
  Run(edit_as_datasheet_command);
  EXPECT_EQ(title, "Lithology for Borehole B-1");

  frame->Show_Location_Page(false);
  Run(edit_as_datasheet_command);
  // The locations go on to the transfer command, whose options form (or
  // runner) this frame alone does not have.
  EXPECT_TRUE(Saw_Box("bm_loc_2_tv"));
}

// Adjust Total Depths hands its report to the options form as report file 1
// ("Total Depth Change Report"); reporting only leaves the depths as they are,
// raising them moves the total depth down to the deepest data.
TEST_P(BoreholeOperationsFrame, AdjustTotalDepthsReportsThroughTheFormAndRaisesOnRequest) {
  db.Execute("UPDATE [Location] SET [TotalDepth] = 1 WHERE [Name] = 'B-1'");
  // The report path is a global that outlives the test, so the old value is kept here and put back
  // on the last line.
  const std::string saved_report = Report_File_1;
  Report_File_1 = (std::filesystem::path(testing::TempDir()) / "total_depths.txt").string();
  // The action travels as the program variable FIXTDD, not in the command context. As used below,
  // 3 only reports and 1 changes the depths.
  const auto run = [&](int action) {
    SetVarInt("DATA_INTEGRITY", "FIXTDD", action);
    TCommandContext context;
    context.Command = adjust_total_depths_command;
    return Run_Command_Case(context);
  };
  const auto total_depth = [&] {
    return Rows("SELECT [TotalDepth] FROM [Location] WHERE [Name] = 'B-1'").at(0);
  };

  TCommandResult reported = run(3);
  EXPECT_TRUE(reported.Success);
  ASSERT_EQ(reported.Outputs.size(), 1u);
  EXPECT_EQ(reported.Outputs[0].Kind, TCommandOutput::TKind::Report);
  EXPECT_EQ(reported.Outputs[0].Caption, "Total Depth Change Report");
  EXPECT_EQ(reported.Outputs[0].Which, 1);
  std::ifstream file(Report_File_1);
  const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("B-1"), std::string::npos) << text;
  // The report names B-1, whose total depth of 1 is above its deepest data, yet the stored value
  // is still 1.
  EXPECT_EQ(std::stod(total_depth()), 1.0);

  EXPECT_TRUE(run(1).Success);
  EXPECT_GT(std::stod(total_depth()), 1.0);
  Report_File_1 = saved_report;
}

TEST_P(BoreholeOperationsFrame, LocateMovesToTheNearestEnabledBorehole) {
  Select("C-3");
  // A-2 at (300, 100) is nearer but disabled.
  SetVarFloat("LOCATE_BOREHOLE", "EASTING", 290);
  // From (290, 110), A-2 is about 14 away, while B-1 at Easting 100 is at least 190 away. Choosing
  // B-1 shows that disabled boreholes are left out before distances are compared.
  SetVarFloat("LOCATE_BOREHOLE", "NORTHING", 110);
  Run(locate_hole_command);
  EXPECT_EQ(Current(), "B-1");
  EXPECT_EQ(frame->Location_Page->Editor("Name")->text(), QStringLiteral("B-1"));
}

TEST_P(BoreholeOperationsFrame, XyzForAllBoreholesKeepsTheCurrentOne) {
  Select("C-3");
  // Flags every borehole, the disabled A-2 included, so the count of 0 below shows that the
  // command reached them all. It must still come back to C-3.
  db.Execute("UPDATE [Location] SET [NeedXYZCalc] = :t", {{"t", TDbValue::Boolean(true)}});
  Run(compute_xyz_all_command);
  EXPECT_EQ(Count("Location", "[NeedXYZCalc] = :t", {{"t", TDbValue::Boolean(true)}}), 0);
  EXPECT_EQ(Current(), "C-3");
}

TEST_P(BoreholeOperationsFrame, StatusSymbolsWithoutAFieldChangeNothing) {
  SetVarString("WELLSTATUS", "IN_FIELD_NAME", "");
  Run(update_wellstatus_command);
  ASSERT_FALSE(messages.seen.empty());
  EXPECT_EQ(messages.seen.back().text, "No Field to base the update on was specified.");
  // Every borehole of the sample has symbol 14, so no row may differ from it after the refused
  // update.
  EXPECT_EQ(Count("Location", "[SymbolTypeId] <> 14"), 0);
}

TEST_P(BoreholeOperationsFrame, StatusSymbolsFollowTheWellStatusSettings) {
  std::string error;
  const std::string database = (environment->root() / "ov_system.sqlite").string();
  ASSERT_TRUE(Build_System_Database(database, std::getenv("OV_TABLES"), error)) << error;
  Create_System_Data_Module(database);
  db.Execute("UPDATE [Location] SET [pls_description] = 'Water'");
  Select("C-3");
  SetVarString("WELLSTATUS", "IN_FIELD_NAME", "pls_description");
  // With 1 only the current borehole is updated, here C-3; with 0, further down, all of them are.
  SetVarInt("WELLSTATUS", "ALL_LOGS", 1);
  // The text holds a symbol and a colour, 9 and 255, for boreholes whose description is not found.
  // "Water" is found, so this run gives C-3 symbol 12 instead.
  SetVarString("WELLSTATUS", "STATUS_SYMBOL", "9/255");
  Run(update_wellstatus_command);
  EXPECT_EQ(Rows("SELECT [Name], [SymbolTypeId] FROM [Location] ORDER BY [Name]"),
            (std::vector<std::string>{"A-2|14", "B-1|14", "C-3|12"}));
  // The record shown is read again.
  EXPECT_EQ(dm->qLocData.FieldByName("SymbolTypeId").AsInteger(), 12);

  db.Execute("UPDATE [Location] SET [pls_description] = 'Unknown'");
  SetVarInt("WELLSTATUS", "ALL_LOGS", 0);
  // With NOT_FOUND on, the unknown description gives all three boreholes the fallback, which
  // leaves the single distinct pair 9|255.
  SetVarBool("WELLSTATUS", "NOT_FOUND", true);
  Run(update_wellstatus_command);
  EXPECT_EQ(Rows("SELECT DISTINCT [SymbolTypeId], [Color] FROM [Location]"), std::vector<std::string>{"9|255"});
  Free_System_Data_Module();
}

// Stands in for the LAS importers: remembers what it was given and answers
// as told, leaving its own choices in the bulk settings.
class TFakeLasImporter : public ILasImportService {
 public:
  bool answer = true;
  std::vector<TLasFileImport> files;
  std::vector<TLasBulkImport> bulks;
  bool Import_File(TLasFileImport& settings, QWidget*) override {
    files.push_back(settings);
    return answer;
  }
  bool Import_Bulk(TLasBulkImport& settings, TDbConnection&, QWidget*) override {
    // The settings are recorded before they are changed, so bulks holds what the frame passed in.
    // The changes go back through the reference even when the answer is false, which lets a test
    // see whether the frame drops them.
    bulks.push_back(settings);
    settings.NameMap = 2;
    settings.Bearing = "AZIM";
    settings.NewInclin = 180;
    return answer;
  }
};

class LasImportFrame : public BoreholeOperationsFrame {
 protected:
  TFakeLasImporter importer;
  void TearDown() override {
    // The service refers to a member of this fixture, so it is withdrawn before the fixture and
    // its importer are destroyed.
    Set_Las_Import_Service(nullptr);
    BoreholeOperationsFrame::TearDown();
  }
  // The spelling of the column name may depend on the database, so both cases are accepted.
  bool Has_Api_Column() {
    for (const TDbColumnInfo& column : db.Columns("Location"))
      if (column.Name == "API" || column.Name == "api") return true;
    return false;
  }
};

TEST_P(LasImportFrame, WithoutTheImportersTheEntriesSaySoAndChangeNothing) {
  Run(las_single_import_command);
  Run(las_bulk_import_command);
  EXPECT_TRUE(Saw_Box("The LAS import is not available yet"));
  EXPECT_TRUE(Saw_Box("The LAS bulk import is not available yet"));
  // The API column belongs to the import, so it must not be added when there is no importer to use
  // it.
  EXPECT_FALSE(Has_Api_Column());
}

TEST_P(LasImportFrame, OneFileGetsTheProjectConventionAndStaleBoreholesAreComputed) {
  Set_Las_Import_Service(&importer);
  dm->SetInt("General", "OrientationOffset", 90);
  db.Execute("UPDATE [Location] SET [NeedXYZCalc] = :t WHERE [Name] = 'B-1'", {{"t", TDbValue::Boolean(true)}});
  Run(las_single_import_command);
  ASSERT_EQ(importer.files.size(), 1u);
  EXPECT_TRUE(importer.files[0].InputFile.empty());
  // The project's offset of 90 is handed over both as the current and as the target convention.
  EXPECT_EQ(importer.files[0].CurrentIncl, 90);
  EXPECT_EQ(importer.files[0].ConvertIncl, 90);
  EXPECT_TRUE(Has_Api_Column());
  // B-1 was marked for computing before the import, and the fake importer changes nothing. The
  // mark is gone all the same, so the frame computes positions for any borehole that needs it once
  // the import is over.
  EXPECT_EQ(Count("Location", "[NeedXYZCalc] = :t", {{"t", TDbValue::Boolean(true)}}), 0);
  EXPECT_EQ(frame->Data_Page_Control->currentWidget(), frame->Location_Page);

  // The project manager names the file.
  SetVarString("LAS_IMPORTER", "INPUT_FILE", (project / "well.las").string());
  // Called directly, the import takes the file from the INPUT_FILE variable; the command above
  // left the name empty.
  frame->ImportLASFiles();
  ASSERT_EQ(importer.files.size(), 2u);
  EXPECT_EQ(importer.files[1].InputFile, (project / "well.las").string());
}

TEST_P(LasImportFrame, TheBulkImporterKeepsItsChoicesOnlyAfterOk) {
  Set_Las_Import_Service(&importer);
  SetVarInt("LAS_IMPORTER", "NAMEMAP", 1);
  importer.answer = false;
  Run(las_bulk_import_command);
  ASSERT_EQ(importer.bulks.size(), 1u);
  EXPECT_EQ(importer.bulks[0].LasDir, project.string());
  EXPECT_EQ(importer.bulks[0].NameMap, 1);
  EXPECT_EQ(importer.bulks[0].Bearing, "BEARING");
  EXPECT_EQ(importer.bulks[0].Inclination, "INCLINATION");
  // The fake wrote NameMap 2 into the settings but answered false, so the stored value must still
  // be 1.
  EXPECT_EQ(GetVarInt("LAS_IMPORTER", "NAMEMAP", 0), 1);

  importer.answer = true;
  Run(las_bulk_import_command);
  // After an accepted import the importer's choices are stored: the name map goes from 1 to 2,
  // with the bearing name and the new inclination of 180 beside it.
  EXPECT_EQ(GetVarInt("LAS_IMPORTER", "NAMEMAP", 0), 2);
  EXPECT_EQ(GetVarString("LAS_IMPORTER", "BEARING", ""), "AZIM");
  EXPECT_EQ(GetVarInt("LAS_IMPORTER", "INCLOFFSET", 0), 180);
}

OV_DB_PROVIDERS(BoreholeOperationsFrame);
// A derived fixture is a suite of its own and needs its own instantiation; the line above covers
// only the tests of the base fixture.
OV_DB_PROVIDERS(LasImportFrame);

}  // namespace
}  // namespace ov_test
