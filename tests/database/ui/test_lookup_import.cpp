/*
 * Tests the dialog that copies rows into a lookup table, either from another project's database or
 * from table files in a folder. The parameterised tests build a second project with one three-row
 * table, point the dialog at an open target table and a folder, call its click handlers directly
 * and compare the rows and messages that result. Answers to questions must be queued in
 * messages.answers before a handler runs, because the handler asks and acts within the one call.
 * The final test uses colour-name files alone and needs no project.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QSpinBox>

#include <filesystem>
#include <fstream>
#include <memory>

#include "database_tools/ui/import_misc_table_dialog.h"
#include "lookup_fixture.h"
#include "core/db/db_connection.h"

namespace fs = std::filesystem;

namespace ov_test {
namespace {

// Joins the named fields of each row with a bar, in the dataset's own order, so that a table can
// be compared as a list of strings. It moves the dataset's cursor and leaves it past the last row.
std::vector<std::string> table_rows(TCustomMiscTable& table, const std::vector<std::string>& fields) {
  std::vector<std::string> rows;
  TClientDataSet& data = *table.Dataset();
  for (data.First(); !data.Eof(); data.Next()) {
    std::string row;
    // The bar is added only once the row has text, so an empty leading field leaves no mark: an
    // empty field followed by 5 gives "5", not "|5".
    for (const std::string& field : fields) row += (row.empty() ? "" : "|") + data.FieldByName(field).AsString();
    rows.push_back(row);
  }
  return rows;
}

// Colour names kept in a file: caption, colour, system.
void write_color_names(const std::string& file, const std::vector<std::tuple<std::string, int, int>>& rows) {
  // The temporary stream creates the file, or empties an existing one, and closes it at once, so
  // the table finds a file to load.
  std::ofstream{file};
  TColorName names;
  names.LoadSys(file, nullptr);
  names.Open();
  for (const auto& [caption, colour, system] : rows) {
    TClientDataSet& data = *names.Dataset();
    data.Append();
    data.FieldByName("Caption").SetAsString(caption);
    data.FieldByName("Color").SetAsInteger(colour);
    data.FieldByName("ColorSystem").SetAsInteger(system);
    data.Post();
  }
  // Post only puts a row in the dataset; the file is written here, once, after the last row.
  names.Save();
}

class LookupImportTest : public LookupEditorTest {
 protected:
  TempFolder others;
  fs::path other;
  std::unique_ptr<TdlgImportMTable> dialog;

  void SetUp() override {
    LookupEditorTest::SetUp();
    // A skip in the base SetUp returns from that function only, so this one has to stop by itself
    // before it builds anything.
    if (IsSkipped()) return;
    // Another project (SQLite whatever the provider under test) with a
    // three-row colour-fill table "Ramp".
    other = others.path() / "Other";
    fs::create_directories(other);
    const std::string cs = "Provider=SQLite;Data Source=" + (other / "Other.sqlite").string();
    TDbConnection::Create_Database(cs);
    // The table below is given this connection's address. It is declared later, so it is destroyed
    // first.
    TDbConnection connection;
    connection.Open(cs);
    Create_Master_Project_Tables(connection, cs);
    TMinMaxColor ramp;
    ramp.Load("Ramp", &connection);
    ramp.Open();
    // Gives the ranges 100-150, 200-250 and 300-350 with colours 1, 2 and 3. SortOrder is not set
    // here, yet the tests expect imported rows to carry one.
    for (int i = 1; i <= 3; ++i) {
      TClientDataSet& data = *ramp.Dataset();
      data.Append();
      data.FieldByName("MinValue").SetAsFloat(i * 100);
      data.FieldByName("MaxValue").SetAsFloat(i * 100 + 50);
      data.FieldByName("Color").SetAsInteger(i);
      data.Post();
    }
  }
  void TearDown() override {
    // The dialog goes before the base fixture takes the project down.
    dialog.reset();
    LookupEditorTest::TearDown();
  }
  // Replaces any earlier dialog and returns the new one without showing it. The target is passed
  // by address and stays the caller's, so it must live as long as the dialog is used.
  TdlgImportMTable& Open_Dialog(TCustomMiscTable& target, const fs::path& folder) {
    dialog = std::make_unique<TdlgImportMTable>();
    dialog->SetCurrentTable(&target);
    dialog->edtDir->setText(QString::fromStdString(folder.string()));
    return *dialog;
  }
  // Loads a table by name from the project under test, not from the second one, and opens it. The
  // caller owns the result.
  std::unique_ptr<TCustomMiscTable> Target(const std::string& name, TMTableType kind = mttMinMaxColor) {
    std::unique_ptr<TCustomMiscTable> table = TMTableMaker::CreateTable(kind);
    table->Load(name, &Project());
    table->Open();
    return table;
  }
};

TEST_P(LookupImportTest, another_projects_table_fills_an_empty_table_with_its_order_and_no_question) {
  auto warm = Target("Warm");
  TdlgImportMTable& import = Open_Dialog(*warm, other);
  import.show();
  EXPECT_EQ(import.windowTitle(), QString::fromStdString("Import " + Table_Type_Caption(mttMinMaxColor)));
  EXPECT_EQ(Items(*import.lbTables), (std::vector<std::string>{"Ramp"}));
  EXPECT_TRUE(import.btnImportClick());
  // An empty target has no rows to lose, so the replace question is not asked.
  EXPECT_TRUE(message_texts().empty());
  EXPECT_EQ(import.result(), QDialog::Accepted);
  EXPECT_EQ(Stored_Rows("Warm"), (std::vector<std::string>{"1|100|150|1", "2|200|250|2", "3|300|350|3"}));
}

TEST_P(LookupImportTest, appending_numbers_the_new_rows_on_from_the_largest_order) {
  // Leaves a gap in the numbering: the two rows of Heat now have orders 1 and 7. Counting rows
  // would number the next one 3, while going on from the largest gives 8. The update comes before
  // the table is opened, so the open dataset has the new order too.
  db.Execute("UPDATE [tMinMaxColor] SET [SortOrder] = 7 WHERE [MinValue] = 10");
  auto heat = Target("Heat");
  TdlgImportMTable& import = Open_Dialog(*heat, other);
  import.show();
  import.cbAppend->setChecked(true);
  ASSERT_TRUE(import.btnImportClick());
  EXPECT_EQ(Stored_Rows("Heat"), (std::vector<std::string>{"1|0|10|255", "7|10|20|65280", "8|100|150|1",
                                                           "9|200|250|2", "10|300|350|3"}));
}

TEST_P(LookupImportTest, replacing_asks_first_and_no_keeps_the_rows) {
  auto heat = Target("Heat");
  TdlgImportMTable& import = Open_Dialog(*heat, other);
  import.show();
  messages.answers = {TMessageAnswer::No};
  EXPECT_FALSE(import.btnImportClick());
  EXPECT_EQ(message_texts(), (std::vector<std::string>{
                                 "Import data from the table 'Ramp'?\rAny data in the current table will be deleted."}));
  // The refused import has deleted nothing; both original rows are still stored.
  EXPECT_EQ(Stored_Rows("Heat").size(), 2u);
  messages.answers = {TMessageAnswer::Yes};
  EXPECT_TRUE(import.btnImportClick());
  // Three rows and not five: the old two were deleted before the three from Ramp came in.
  EXPECT_EQ(Stored_Rows("Heat").size(), 3u);
}

TEST_P(LookupImportTest, a_source_that_cannot_be_read_leaves_the_rows_in_place) {
  auto heat = Target("Heat");
  const fs::path file = others.path() / "gone.tab";
  // The file has to exist while the dialog builds its list, otherwise there would be nothing to
  // import and the missing file would never be reached.
  std::ofstream{file};
  TdlgImportMTable& import = Open_Dialog(*heat, others.path());
  import.rbFile->setChecked(true);
  import.rbSourceClick();
  fs::remove(file);
  // Two answers are needed: Yes to the replace question, then Ok to the error about the file.
  messages.answers = {TMessageAnswer::Yes, TMessageAnswer::Ok};
  EXPECT_FALSE(import.btnImportClick());
  EXPECT_EQ(message_texts().back(), "The file does not exist\r" + file.string());
  EXPECT_EQ(Stored_Rows("Heat").size(), 2u);
  // The open dataset is checked as well as the stored rows, since either could lose them on its
  // own.
  EXPECT_EQ(heat->Dataset()->RecordCount(), 2);
}

TEST_P(LookupImportTest, a_profile_is_never_appended_to_and_its_row_is_replaced) {
  auto profile = Target("Line", mttProfile);
  TClientDataSet& rows = *profile->Dataset();
  // Gives the profile a row of its own, so that the import has something to replace and must ask.
  rows.Append();
  rows.FieldByName("X1").SetAsFloat(1);
  rows.Post();
  const std::string file = (others.path() / "line.tab").string();
  {
    // The block ends the source table's life before the dialog reads the same file.
    std::ofstream{file};
    auto source = TMTableMaker::CreateTable(mttProfile);
    source->Load(file, nullptr);
    source->Open();
    source->Dataset()->Append();
    source->Dataset()->FieldByName("X1").SetAsFloat(5);
    source->Dataset()->FieldByName("Swath").SetAsFloat(30);
    source->Dataset()->Post();
    source->Save();
  }
  TdlgImportMTable& import = Open_Dialog(*profile, others.path());
  EXPECT_TRUE(import.cbAppend->isHidden());
  import.rbFile->setChecked(true);
  import.rbSourceClick();
  EXPECT_EQ(Items(*import.lbTables), (std::vector<std::string>{"line.tab"}));
  messages.answers = {TMessageAnswer::Yes};
  ASSERT_TRUE(import.btnImportClick());
  EXPECT_EQ(message_texts(), (std::vector<std::string>{"Import data from the file '" + others.path().string() +
                                                       "/line.tab'?\rAny data in the current table will be deleted."}));
  // One row with the file's values is left; the row with X1 = 1 is gone.
  EXPECT_EQ(table_rows(*profile, {"X1", "Swath"}), (std::vector<std::string>{"5|30"}));
}

TEST_P(LookupImportTest, a_folder_without_a_project_is_reported_and_lists_nothing) {
  auto warm = Target("Warm");
  // This subfolder is never created, so no project database can be found in it.
  TdlgImportMTable& import = Open_Dialog(*warm, others.path() / "Nothing");
  import.show();
  EXPECT_TRUE(Items(*import.lbTables).empty());
  EXPECT_EQ(message_texts(), (std::vector<std::string>{
                                 "Could not connect to the project database, it may not be a Orvane project folder."}));
  // With an empty list there is no table to import, and the click stops at the complaint checked
  // next.
  EXPECT_FALSE(import.btnImportClick());
  EXPECT_EQ(box_messages(), (std::vector<std::string>{"Please choose a table to import"}));
}

// Parameterised tests run only when their suite is instantiated; the test below stands outside
// this and runs once.
OV_DB_PROVIDERS(LookupImportTest);

TEST(LookupImportFiles, file_types_filter_the_list_and_colour_names_take_a_new_system_number) {
  TempFolder folder;
  const std::string target_file = (folder.path() / "target.txt").string();
  // The target uses systems 1 and 2, and both incoming colours claim system 1, so without a new
  // number they would mix with Red.
  write_color_names(target_file, {{"Red", 255, 1}, {"Sky", 16711680, 2}});
  write_color_names((folder.path() / "more.tab").string(), {{"Moss", 32768, 1}, {"Sand", 8421631, 1}});
  // Has an extension that none of the file types accepts, so it must never be listed.
  std::ofstream(folder.path() / "notes.doc") << "x";

  TColorName target;
  target.LoadSys(target_file, nullptr);
  target.Open();
  // Declared after the target it points to, and so destroyed before it.
  TdlgImportMTable import;
  import.SetCurrentTable(&target);
  import.ConfigureForSystemTable();
  import.edtDir->setText(QString::fromStdString(folder.path().string()));
  EXPECT_TRUE(import.rbFile->isChecked());
  EXPECT_TRUE(import.rbProject->isHidden());
  EXPECT_TRUE(import.cbAppend->isChecked());
  EXPECT_FALSE(import.cbOverrideSystem->isHidden());
  // The number offered is one above the largest system in the target: 1 and 2 are taken, so 3.
  EXPECT_EQ(import.edtSystemNum->value(), 3);
  import.show();

  for (const auto& [type, expected] : std::vector<std::pair<int, std::vector<std::string>>>{
           {0, {"more.tab", "target.txt"}}, {1, {"more.tab"}}, {2, {"target.txt"}}}) {
    import.cbxFileType->setCurrentIndex(type);
    EXPECT_EQ(Items(*import.lbTables), expected) << type;
  }
  import.cbxFileType->setCurrentIndex(1);
  import.cbOverrideSystem->setChecked(true);
  // File type 1 leaves more.tab as the only entry, so the target's own file cannot be the one
  // imported.
  ASSERT_TRUE(import.btnImportClick());
  // Moss and Sand move from system 1 to 3, while Red and Sky keep theirs. The rows come in caption
  // order, not in the order they were added.
  EXPECT_EQ(table_rows(target, {"Caption", "ColorSystem"}),
            (std::vector<std::string>{"Moss|3", "Red|1", "Sand|3", "Sky|2"}));
}

}  // namespace
}  // namespace ov_test
