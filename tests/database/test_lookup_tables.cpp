/*
 * Takes lookup tables through their three stores, the project database, the system database and
 * tab-separated text files, and compares what comes back with what was entered. Small helpers
 * derive cell values from a row number and a column position, so one loop can serve every kind
 * without its own data. A table is bound with Load or LoadSys and then opened; database rows are
 * stored as they are posted, while a file is written on Save. Further tests cover the register of
 * project tables and its events, the row rules, older table layouts, copying, and the colour and
 * contour readers built on these tables.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/file_utilities.h"
#include "core/zardoz_fixture.h"
#include "database/misc_table_kinds.h"
#include "database/misc_table_loaders.h"
#include "database/misc_table_maker.h"
#include "dict_fixture.h"
#include "dm_fixture.h"
#include "lookup_data_tables.h"
#include "graphics_tables/color_fill.h"
#include "graphics_tables/system_tables.h"
#include "maps/contour_table.h"
#include "maps/contour_table_reader.h"
#include "core/db/db_error.h"

namespace fs = std::filesystem;
using namespace ov_test;

namespace {

// ---------------------------------------------------------------- helpers

bool is_data_column(const TMiscColumn& column) {
  // The key, the link to the register and SortOrder are filled in by the table or its store, so
  // the tests neither set them through this list nor compare them as data.
  return column.ColumnType != lookup::ctKey && column.ColumnType != lookup::ctFKey && column.FieldName != "SortOrder";
}

// A value of the column for a row that survives every store: line styles
// stay within the five pen styles, symbol numbers at 1 or more, memos keep
// their line ends, blanks and quotes.
TDbValue sample(const TMiscColumn& column, int row, int position) {
  // Cells of a row differ from each other and from the same cells of other rows, so swapped
  // columns or rows show up. Row 2, position 3 gives 23.
  const int n = row * 10 + position;
  switch (column.ColumnType) {
    case lookup::ctLine:
      return TDbValue::Integer(row % 5);
    case lookup::ctSymbol:
      return TDbValue::Integer(row + 1);
    case lookup::ctColor:
      // Row 1, position 3 gives 0x102033, so the three colour bytes differ and a swapped byte
      // order would be noticed.
      return TDbValue::Integer(0x102030 * row + position);
    default:
      break;
  }
  switch (column.FieldType) {
    case TFieldType::ftFloat:
      // A quarter is exact in binary, so the value can be compared for equality after it has been
      // through a store.
      return TDbValue::Real(n + 0.25);
    case TFieldType::ftWideMemo:
      return TDbValue::Text("-105." + std::to_string(n) + "\r\n40 \"north\"\r\n");
    case TFieldType::ftWideString:
      return TDbValue::Text("r" + std::to_string(row) + " " + column.FieldName.substr(0, 3));
    default:
      return TDbValue::Integer(n);
  }
}

// The position advances on data columns alone. expected_row counts in the same way, and the two
// must stay in step or the comparisons would look for the wrong values. SortOrder is left for the
// table to assign.
void fill_row(TCustomMiscTable& table, int row) {
  TClientDataSet& rows = *table.Dataset();
  rows.Append();
  int position = 0;
  for (const TMiscColumn& column : table.Columns())
    if (is_data_column(column)) rows.FieldByName(column.FieldName).SetValue(sample(column, row, ++position));
  rows.Post();
}

std::vector<TDbValue> expected_row(TCustomMiscTable& table, int row) {
  std::vector<TDbValue> values;
  int position = 0;
  for (const TMiscColumn& column : table.Columns())
    if (is_data_column(column)) values.push_back(sample(column, row, ++position));
  return values;
}

// The data columns of the current row.
std::vector<TDbValue> current_row(TCustomMiscTable& table) {
  // Values are taken in the column order that expected_row uses, so the two vectors can be
  // compared directly.
  std::vector<TDbValue> values;
  for (const TMiscColumn& column : table.Columns())
    if (is_data_column(column)) values.push_back(table.Dataset()->FieldByName(column.FieldName).Value());
  return values;
}

// Walking the rows moves the dataset's cursor and leaves it at the end; callers that need a
// certain row must go there again afterwards.
std::vector<std::vector<TDbValue>> all_rows(TCustomMiscTable& table) {
  std::vector<std::vector<TDbValue>> rows;
  TClientDataSet& dataset = *table.Dataset();
  for (dataset.First(); !dataset.Eof(); dataset.Next()) rows.push_back(current_row(table));
  return rows;
}

std::vector<double> orders(TCustomMiscTable& table) {
  std::vector<double> values;
  TClientDataSet& dataset = *table.Dataset();
  for (dataset.First(); !dataset.Eof(); dataset.Next()) values.push_back(dataset.FieldByName("SortOrder").AsFloat());
  return values;
}

// Chosen fields of every row, "a|b|c" per row.
std::vector<std::string> rows_text(TCustomMiscTable& table, const std::vector<std::string>& fields) {
  std::vector<std::string> rows;
  TClientDataSet& dataset = *table.Dataset();
  for (dataset.First(); !dataset.Eof(); dataset.Next()) {
    std::string row;
    for (const std::string& field : fields) row += (row.empty() ? "" : "|") + dataset.FieldByName(field).AsString();
    rows.push_back(row);
  }
  return rows;
}

// Binds without opening, so a caller can fill a file that does not exist yet. With a null
// connection the name is taken as a file name.
std::unique_ptr<TCustomMiscTable> loaded(TMTableType kind, const std::string& name, TDbConnection* connection) {
  std::unique_ptr<TCustomMiscTable> table = TMTableMaker::CreateTable(kind);
  table->Load(name, connection);
  return table;
}

// Turns the outcome into text, so a missing exception fails an EXPECT_EQ with a readable
// difference instead of ending the test. Exceptions not derived from std::exception pass through.
template <typename F>
std::string error_of(F&& action) {
  try {
    action();
  } catch (const std::exception& error) {
    return error.what();
  }
  return "(no error)";
}

struct TMonitorEvents {
  std::vector<std::string> seen;
  // The handlers capture this, so the object must stay where it is for as long as the monitor can
  // call them.
  void watch(TMiscTableMon& monitor) {
    monitor.OnCreated = [this](const std::string& name, TMTableType type) {
      // The kind is written as its enum number, as in "created Heat 1".
      seen.push_back("created " + name + " " + std::to_string(type));
    };
    monitor.OnDeleted = [this](const std::string& name, TMTableType type) {
      seen.push_back("deleted " + name + " " + std::to_string(type));
    };
    monitor.OnRenamed = [this](const std::string& from, const std::string& to, TMTableType type) {
      seen.push_back("renamed " + from + " " + to + " " + std::to_string(type));
    };
  }
};

// ---------------------------------------------------------------- project database fixture

// The project database of DmTest with the lookup data tables made exactly as
// the shipped dictionary makes them, connected through dm.
class LookupDbTest : public DmTest {
 protected:
  TMiscTableMon monitor;
  TMonitorEvents events;
  TDbConnection* connection = nullptr;

  void SetUp() override {
    DmTest::SetUp();
    if (IsSkipped()) return;
    // The data tables are made in the database file before the project is opened on it through dm.
    Create_Lookup_Data_Tables();
    dm->OpenDatabase();
    connection = &dm->ADOConnection1;
    // The monitor reports changes made through its own connection, so it has to be given the one
    // the tables use.
    monitor.Connection = connection;
    events.watch(monitor);
    // The tables report through this global pointer, so the handlers are set before it is
    // published.
    MiscTableMon = &monitor;
  }
  void TearDown() override {
    // The pointer refers to a member of this fixture and must be cleared before the fixture goes.
    // TearDown also runs after a skipped SetUp, where this changes nothing.
    MiscTableMon = nullptr;
    DmTest::TearDown();
  }

  void Create_Lookup_Data_Tables() {
    std::vector<TMTableType> kinds;
    // Relies on the project kinds being consecutive in the enum, from mttMinMaxColor to
    // mttSymbolIndex.
    for (int i = mttMinMaxColor; i <= mttSymbolIndex; ++i) kinds.push_back(static_cast<TMTableType>(i));
    // The qualifier is needed: the member function of the same name hides the one in ov_test.
    ov_test::Create_Lookup_Data_Tables(db, environment->root(), kinds);
  }
};

OV_DB_PROVIDERS(LookupDbTest);

// ---------------------------------------------------------------- file fixture

class LookupFileTest : public ZardozTest {
 protected:
  TempFolder folder;

  std::string file(const std::string& name) const { return (folder.path() / name).string(); }
  // The message of every box shown, its lines joined by "\n".
  std::vector<std::string> box_lines() const {
    std::vector<std::string> texts;
    for (const TZardozBox& box : face.boxes) {
      std::string text;
      // The last line of each box is left out, so a box of three lines gives two. Writing the test
      // as i + 1 < size also copes with a box without lines, where size - 1 would wrap round.
      for (size_t i = 0; i + 1 < box.lines.size(); ++i) text += (i ? "\n" : "") + box.lines[i];
      texts.push_back(text);
    }
    return texts;
  }
};

}  // namespace

// ---------------------------------------------------------------- every kind in every store

TEST_P(LookupDbTest, every_project_kind_is_written_read_renamed_and_deleted) {
  TMTableMaker maker(*connection);
  std::vector<std::string> expected_events;
  for (int k = mttMinMaxColor; k <= mttSymbolIndex; ++k) {
    const auto kind = static_cast<TMTableType>(k);
    SCOPED_TRACE(Table_Type_Name(kind));
    const std::string name = "Site " + Table_Type_Name(kind);
    // A profile table holds a single row, so the steps for a second row are left out for that
    // kind.
    const int row_count = kind == mttProfile ? 1 : 2;
    {
      // The writing object is gone before the next one loads the name. There is no Save call:
      // posting a row is enough to store it in the database.
      auto table = loaded(kind, name, connection);
      table->Open();
      for (int row = 1; row <= row_count; ++row) fill_row(*table, row);
    }
    auto table = loaded(kind, name, connection);
    table->Open();
    std::vector<std::vector<TDbValue>> expected;
    for (int row = 1; row <= row_count; ++row) expected.push_back(expected_row(*table, row));
    EXPECT_EQ(all_rows(*table), expected);
    // In the project database the order numbers start at 1.
    EXPECT_EQ(orders(*table), (row_count == 1 ? std::vector<double>{1} : std::vector<double>{1, 2}));

    // An edit and a delete reach the database.
    TClientDataSet& rows = *table->Dataset();
    rows.First();
    rows.Edit();
    int position = 0;
    // The first row takes the values of row 3, which neither stored row has, so an edit that did
    // not arrive cannot pass unnoticed.
    for (const TMiscColumn& column : table->Columns())
      if (is_data_column(column)) rows.FieldByName(column.FieldName).SetValue(sample(column, 3, ++position));
    rows.Post();
    expected[0] = expected_row(*table, 3);
    if (row_count == 2) {
      rows.Last();
      rows.Delete();
      expected.pop_back();
    }
    // Replacing the object discards its rows, so the edit and the delete are judged by what the
    // database returns.
    table = loaded(kind, name, connection);
    table->Open();
    EXPECT_EQ(all_rows(*table), expected);

    maker.RenameTable(Table_Type_Name(kind), name, name + " Renamed");
    EXPECT_FALSE(Misc_Table_Exists(name, kind));
    EXPECT_TRUE(Misc_Table_Exists(name + " Renamed", kind));
    table = loaded(kind, name + " Renamed", connection);
    table->Open();
    EXPECT_EQ(all_rows(*table), expected);

    maker.DeleteTable(Table_Type_Name(kind), name + " Renamed");
    EXPECT_FALSE(Misc_Table_Exists(name + " Renamed", kind));
    // Deleting a table must remove its data rows as well as its register entry. Each kind cleans
    // up after itself, so this count is not disturbed by the kinds before it.
    EXPECT_EQ(Count(Misc_Data_Table_Name(kind)), 0);
    const std::string ordinal = std::to_string(k);
    // One created event is expected per kind although the name is loaded several times, since
    // later loads find it registered.
    expected_events.insert(expected_events.end(),
                           {"created " + name + " " + ordinal, "renamed " + name + " " + name + " Renamed " + ordinal,
                            "deleted " + name + " Renamed " + ordinal});
  }
  EXPECT_EQ(events.seen, expected_events);
  EXPECT_EQ(Count("ProjectTables"), 0);
}

TEST_F(LookupFileTest, every_system_kind_is_written_read_and_deleted_in_the_system_database) {
  // OV_TABLES must name the folder of the shipped tables. The assertion stops here because the
  // system database is built from them.
  const char* shipped = std::getenv("OV_TABLES");
  ASSERT_NE(shipped, nullptr);
  const std::string database = file("ov_system.sqlite");
  std::string error;
  ASSERT_TRUE(Build_System_Database(database, shipped, error)) << error;
  TDbConnection system;
  system.Open(System_Database_Connection_String(database));
  for (int k = mttColorName; k <= mttWellStatus; ++k) {
    const auto kind = static_cast<TMTableType>(k);
    SCOPED_TRACE(Table_Type_Name(kind));
    auto table = TMTableMaker::CreateTable(kind);
    table->LoadSys(Table_Type_Name(kind), &system);
    table->Open();
    // The shipped tables already hold rows, so the later counts are measured against this number
    // instead of zero.
    const int shipped_rows = table->Dataset()->RecordCount();
    fill_row(*table, 1);
    // The store assigns the id when the row is posted. It is the one sure way to find the test row
    // again among the shipped ones.
    const TDbValue id = table->Dataset()->FieldByName("id").Value();
    ASSERT_FALSE(id.IsNull());

    auto again = TMTableMaker::CreateTable(kind);
    again->LoadSys(Table_Type_Name(kind), &system);
    again->Open();
    EXPECT_EQ(again->Dataset()->RecordCount(), shipped_rows + 1);
    ASSERT_TRUE(again->Dataset()->Locate("id", {id}));
    EXPECT_EQ(current_row(*again), expected_row(*again, 1));
    // The edit goes through the second object, and the first is then loaded again to see it, so
    // both directions between two objects are covered.
    again->Dataset()->Edit();
    int position = 0;
    for (const TMiscColumn& column : again->Columns())
      if (is_data_column(column))
        again->Dataset()->FieldByName(column.FieldName).SetValue(sample(column, 2, ++position));
    again->Dataset()->Post();

    table->LoadSys(Table_Type_Name(kind), &system);
    table->Open();
    ASSERT_TRUE(table->Dataset()->Locate("id", {id}));
    EXPECT_EQ(current_row(*table), expected_row(*table, 2));
    // Removes the test row; the reload below must then show the shipped number again.
    table->Dataset()->Delete();
    table->LoadSys(Table_Type_Name(kind), &system);
    table->Open();
    EXPECT_EQ(table->Dataset()->RecordCount(), shipped_rows);
  }
}

TEST_F(LookupFileTest, every_kind_is_written_to_a_text_file_and_read_back) {
  for (int k = mttMinMaxColor; k <= mttWellStatus; ++k) {
    const auto kind = static_cast<TMTableType>(k);
    SCOPED_TRACE(Table_Type_Name(kind));
    const std::string name = file(Table_Type_Name(kind) + ".tab");
    const int row_count = kind == mttProfile ? 1 : 2;
    {
      // The table is filled without being opened, because Open on a file that does not exist is an
      // error.
      auto table = loaded(kind, name, nullptr);
      for (int row = 1; row <= row_count; ++row) fill_row(*table, row);
      // Unlike database rows, rows bound to a file are written when Save is called.
      table->Save();
    }
    auto table = loaded(kind, name, nullptr);
    table->Open();
    std::vector<std::vector<TDbValue>> expected;
    for (int row = 1; row <= row_count; ++row) expected.push_back(expected_row(*table, row));
    EXPECT_EQ(all_rows(*table), expected);
    if (Is_Project_Table_Type(kind)) {
      // In a text file the order numbers come from the reading position and start at 0, not at 1
      // as in the project database. The check is limited to project kinds.
      EXPECT_EQ(orders(*table), (row_count == 1 ? std::vector<double>{0} : std::vector<double>{0, 1}));
    }
  }
  EXPECT_TRUE(face.boxes.empty());
  EXPECT_TRUE(face.lines.empty());
}

// ---------------------------------------------------------------- the register

TEST_P(LookupDbTest, binding_registers_a_new_name_once_and_never_a_file_name) {
  TMinMaxColor first;
  first.Load("Heat", connection);
  EXPECT_GT(first.ProjectTablesId(), 0);
  EXPECT_EQ(Count("ProjectTables", "[TableName] = 'Heat' AND [TableType] = 'MinMaxColor'"), 1);
  TMinMaxColor second;
  // Names are compared without regard to case, so HEAT binds to the entry made for Heat and raises
  // no second event.
  second.Load("HEAT", connection);
  EXPECT_EQ(second.ProjectTablesId(), first.ProjectTablesId());
  TXYPair quoted;
  // Quotes of both sorts must reach the register unchanged and be found again.
  quoted.Load("O'Neil's \"pairs\"", connection);
  EXPECT_TRUE(Misc_Table_Exists("O'Neil's \"pairs\"", mttXyPair));
  EXPECT_EQ(events.seen, (std::vector<std::string>{"created Heat 1", "created O'Neil's \"pairs\" 6"}));

  // A name with a folder or the pattern "*.tab" is taken as a file even when a connection is
  // given: the id stays -1, no register entry is made, and opening gives an empty table.
  for (const char* file_name : {"C:\\Maps\\heat.tab", "*.tab", "/maps/heat.tab"}) {
    TMinMaxColor table;
    table.Load(file_name, connection);
    EXPECT_EQ(table.ProjectTablesId(), -1) << file_name;
    table.Open();
    EXPECT_TRUE(table.Dataset()->IsEmpty()) << file_name;
  }
  EXPECT_EQ(Count("ProjectTables"), 2);

  // In batch mode an unknown name is an error instead of a new table, so a misspelt name does not
  // leave an empty table behind.
  DNA->Set_Batch_Mode(true);
  TMinMaxColor unknown;
  EXPECT_EQ(error_of([&] { unknown.Load("Nope", connection); }), "Color Fill Table 'Nope' does not exist.");
  TMinMaxColor known;
  known.Load("heat", connection);  // a registered name binds in batch mode too
  DNA->Set_Batch_Mode(false);
  EXPECT_EQ(Count("ProjectTables"), 2);
  // A name of blanks is refused outside batch mode too, before anything is registered.
  EXPECT_EQ(error_of([&] { unknown.Load("  ", connection); }), "No table specified to load.");
}

TEST_P(LookupDbTest, the_register_lists_tables_by_kind_by_caption_and_all_together) {
  // Temporaries are enough, since Load alone makes the register entry. B comes before A so that
  // the order of entry differs from the order of names.
  for (const char* name : {"B", "A"}) TXYPair().Load(name, connection);
  TContour().Load("C", connection);
  db.Execute("INSERT INTO [ProjectTables] ([TableName], [TableType]) VALUES ('Zed', 'Legacy')");
  TMTableMaker maker(*connection);

  std::vector<std::string> names;
  maker.GetTableList(mttXyPair, names);
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"A", "B"}));
  // The caption is matched without regard to case, and the names found before are replaced, not
  // added to.
  maker.GetTableList("contour table", names);
  EXPECT_EQ(names, std::vector<std::string>{"C"});
  // A caption of no known kind leaves the list as it was, so C is still there from the call above.
  maker.GetTableList("No Such Table", names);
  EXPECT_EQ(names, std::vector<std::string>{"C"});

  // A type of no kind keeps the kind of the group before it.
  std::vector<TMTableListItem> all;
  maker.GetTableList(all);
  // Groups follow the stored type text: Contour, Legacy, XYPair. Legacy is no kind, so Zed is
  // listed with mttContour, the kind of the group before it.
  EXPECT_EQ(all,
            (std::vector<TMTableListItem>{{"C", mttContour}, {"Zed", mttContour}, {"A", mttXyPair}, {"B", mttXyPair}}));

  std::vector<TMTableListItem> kinds;
  TMTableMaker::GetStoredTableTypeList(kinds);
  ASSERT_EQ(kinds.size(), 19u);
  EXPECT_EQ(kinds.front(), (TMTableListItem{"Color Fill Table", mttMinMaxColor}));
  EXPECT_EQ(kinds.back(), (TMTableListItem{"Symbol Index Table", mttSymbolIndex}));

  // Unregistered names change nothing; a monitor of another connection hears nothing.
  events.seen.clear();
  // The maker works on the other connection, so renaming A to A2 takes effect below while the
  // monitor stays silent.
  monitor.Connection = &db;
  maker.DeleteTable("XYPair", "Nobody");
  maker.RenameTable("XYPair", "Nobody", "Somebody");
  maker.RenameTable("XYPair", "A", "A2");
  EXPECT_TRUE(events.seen.empty());
  EXPECT_TRUE(Misc_Table_Exists("A2", mttXyPair));
  // Zed is registered as Legacy, not under this type text, so the call ends before the text is
  // looked at as a kind.
  EXPECT_EQ(error_of([&] { maker.DeleteTable("X]; DROP TABLE [Location", "Zed"); }), "(no error)");  // not registered
  db.Execute("INSERT INTO [ProjectTables] ([TableName], [TableType]) VALUES ('Bad', 'X]; DROP TABLE [Location')");
  // Here the entry exists, so the type text is checked against the known kinds and refused before
  // it can become part of a statement; the Location table is still present.
  EXPECT_EQ(error_of([&] { maker.DeleteTable("X]; DROP TABLE [Location", "Bad"); }),
            "\"X]; DROP TABLE [Location\" is not a lookup table kind.");
  EXPECT_TRUE(db.TableExists("Location"));
}

TEST_F(LookupFileTest, table_objects_are_made_by_kind_and_a_database_without_register_says_so) {
  EXPECT_EQ(error_of([] { TMTableMaker::CreateTable(mttUnknown); }), "Table request is for unknown type. ");
  EXPECT_EQ(error_of([] { TMTableMaker::CreateTable(static_cast<TMTableType>(30)); }),
            "Table request is for unknown type. ");
  EXPECT_EQ(error_of([] { TMTableMaker::CreateMiscTable(mttUnknown); }),
            "Table requested is not in the Project Db [mttUnknown]. ");
  // Asking for the class of an unknown kind gives null, whereas asking for an object throws.
  EXPECT_EQ(TMTableMaker::GetTableClass(mttUnknown), nullptr);
  // Faults share the class of the pair tables and differ by kind, caption and help page, so the
  // class alone does not tell which of the two a table is.
  const auto faults = TMTableMaker::CreateMiscTable(mttFaults);
  EXPECT_NE(dynamic_cast<TXYPair*>(faults.get()), nullptr);
  EXPECT_EQ(faults->TableTypeCaption(), "Fault Table");
  EXPECT_EQ(faults->HelpLink, "table_fault.htm");
  EXPECT_EQ(TMTableMaker::CreateTable(mttWellStatus)->HelpLink, "table_wellstatus.htm");

  const std::string connection_string = "Provider=SQLite;Data Source=" + file("empty.sqlite");
  TDbConnection::Create_Database(connection_string);
  TDbConnection empty;
  empty.Open(connection_string);
  // The old entry shows that the list is emptied even when the register cannot be read.
  std::vector<std::string> names{"stale"};
  TMTableMaker(empty).GetTableList(mttXy, names);
  EXPECT_TRUE(names.empty());
  EXPECT_EQ(box_lines(), std::vector<std::string>{
                             "There is no list of project tables in this database. Run 'Check Database Integrity'."});
}

// ---------------------------------------------------------------- rows, rules and copies

TEST_P(LookupDbTest, new_rows_follow_the_insert_and_post_rules) {
  TProfile profile;
  profile.Load("Line", connection);
  profile.Open();
  fill_row(profile, 1);
  // The second row is given up quietly: no exception, and the dataset is back in the browse state
  // with its one row.
  profile.Dataset()->Append();  // a profile keeps one row
  EXPECT_EQ(profile.Dataset()->State(), TDataSetState::dsBrowse);
  EXPECT_EQ(profile.Dataset()->RecordCount(), 1);

  TXYCoordinate points;
  points.Load("Points", connection);
  points.Open();
  TClientDataSet& rows = *points.Dataset();
  rows.Append();
  // A row without data is abandoned with EZardozAbort, which ends the post without a message.
  EXPECT_THROW(rows.Post(), EZardozAbort);  // nothing entered: dropped without a word
  EXPECT_TRUE(face.boxes.empty());
  rows.Append();
  rows.FieldByName("X").SetAsFloat(5);
  // With X entered the row counts as filled, so the cleared order number is now worth a message.
  // The row is dropped all the same and nothing reaches the database.
  rows.FieldByName("SortOrder").Clear();
  EXPECT_THROW(rows.Post(), EZardozAbort);
  EXPECT_EQ(box_messages(), std::vector<std::string>{"The Index field cannot be empty."});
  EXPECT_EQ(rows.RecordCount(), 0);
  EXPECT_EQ(Count("tXYCoordinate"), 0);

  rows.Append();
  rows.FieldByName("X").SetAsFloat(5);
  rows.Post();
  // The rules apply to new rows. An existing row may lose both its value and its order number, and
  // both are stored as null.
  rows.Edit();  // edits pass without the rules
  rows.FieldByName("X").Clear();
  rows.FieldByName("SortOrder").Clear();
  rows.Post();
  EXPECT_EQ(Scalar("SELECT Count(*) FROM [tXYCoordinate] WHERE [X] IS NULL AND [SortOrder] IS NULL").AsInteger(), 1);
}

TEST_P(LookupDbTest, older_data_tables_take_the_order_from_index_or_the_row_position) {
  // The table object lives only inside the lambda: loading registers the name and the id is kept,
  // so no object is bound to the data table when it is dropped below.
  const int polygon = [&] {
    TPolygon table;
    table.Load("Old", connection);
    return table.ProjectTablesId();
  }();
  const int points = [&] {
    TXYCoordinate table;
    table.Load("Older", connection);
    return table.ProjectTablesId();
  }();
  db.Execute("DROP TABLE [tPolygon]");
  db.Execute(
      "CREATE TABLE [tPolygon] ([id] COUNTER, [ProjectTablesId] LONG, [Index] DOUBLE, [X] DOUBLE, [Y] DOUBLE, "
      "CONSTRAINT [PrimaryKey] PRIMARY KEY ([id]))");
  db.Execute("DROP TABLE [tXYCoordinate]");
  db.Execute(
      "CREATE TABLE [tXYCoordinate] ([id] COUNTER, [ProjectTablesId] LONG, [X] DOUBLE, [Y] DOUBLE, "
      "CONSTRAINT [PrimaryKey] PRIMARY KEY ([id]))");
  // The rows go in with Index 2 before 1, so the order read back must come from Index and not from
  // the order of insertion.
  for (const auto& [index, x] : std::vector<std::pair<int, int>>{{2, 20}, {1, 10}})
    db.Execute("INSERT INTO [tPolygon] ([ProjectTablesId], [Index], [X], [Y]) VALUES (:p, :i, :x, 0)",
               {{"p", TDbValue::Integer(polygon)}, {"i", TDbValue::Integer(index)}, {"x", TDbValue::Integer(x)}});
  for (int x : {30, 10, 20})
    db.Execute("INSERT INTO [tXYCoordinate] ([ProjectTablesId], [X], [Y]) VALUES (:p, :x, 0)",
               {{"p", TDbValue::Integer(points)}, {"x", TDbValue::Integer(x)}});

  TPolygon old;
  old.Load("Old", connection);
  old.Open();
  // The stored table has no SortOrder column; the field takes its values from Index.
  EXPECT_EQ(rows_text(old, {"SortOrder", "X"}), (std::vector<std::string>{"1|10", "2|20"}));
  EXPECT_EQ(old.Dataset()->IndexFieldNames(), "ProjectTablesId;Index");
  old.Dataset()->First();
  old.Dataset()->Edit();
  // Raising Index from 1 to 3 moves the row behind the one with 2, and SortOrder follows to 3.
  old.Dataset()->FieldByName("Index").SetAsFloat(3);
  old.Dataset()->Post();
  EXPECT_EQ(rows_text(old, {"SortOrder", "X"}), (std::vector<std::string>{"2|20", "3|10"}));

  TXYCoordinate older;
  older.Load("Older", connection);
  older.Open();
  // With neither column present, the rows are numbered 1, 2, 3 as they are read, whatever their X.
  EXPECT_EQ(rows_text(older, {"SortOrder", "X"}), (std::vector<std::string>{"1|30", "2|10", "3|20"}));
  // A new row can still be stored although the table has no column for its order number.
  fill_row(older, 1);
  EXPECT_EQ(Count("tXYCoordinate"), 4);
}

TEST_P(LookupDbTest, a_table_is_copied_into_another_project_table_in_its_order) {
  TSynonym source;
  source.Load("*.tab", nullptr);  // a new table that has no file yet
  TClientDataSet& rows = *source.Dataset();
  // Clay is entered first but has the higher order, 9 against 5. The copy must therefore start
  // with Sand and be numbered afresh as 1 and 2.
  for (const auto& [order, target] : std::vector<std::pair<double, std::string>>{{9, "Clay"}, {5, "Sand"}}) {
    rows.Append();
    rows.FieldByName("SortOrder").SetAsFloat(order);
    rows.FieldByName("Target").SetAsString(target);
    rows.FieldByName("Replacement").SetAsString(target + "s");
    rows.Post();
  }
  source.SaveAsTable("Names", connection);
  source.SaveAsTable("Names", connection);  // the rows are replaced, not added
  TSynonym copy;
  copy.Load("Names", connection);
  copy.Open();
  EXPECT_EQ(rows_text(copy, {"SortOrder", "Target", "Replacement"}),
            (std::vector<std::string>{"1|Sand|Sands", "2|Clay|Clays"}));
  // The second copy finds the name registered, so one created event is seen for the two calls.
  EXPECT_EQ(events.seen, std::vector<std::string>{"created Names 15"});

  // Source and target are compared without regard to case. The check comes before any row is
  // replaced, as the count of 2 at the end shows.
  EXPECT_EQ(error_of([&] { copy.SaveAsTable("NAMES", connection); }), "Table cannot overwrite itself.");
  EXPECT_EQ(error_of([&] { copy.SaveAsTable("Names", nullptr); }), "No database connected.");
  EXPECT_EQ(Count("tSynonym"), 2);
}

// ---------------------------------------------------------------- values

TEST_F(LookupFileTest, colour_and_bar_graph_tables_answer_the_first_range_that_holds_a_value) {
  TMinMaxColor colors;
  TBargraphScale sizes;
  colors.Load("*.tab", nullptr);
  sizes.Load("*.tab", nullptr);
  struct TRange {
    double min, max;
    int value;
  };
  // The ranges touch at 10, which makes that value the test of which one wins.
  for (const TRange& range : {TRange{0, 10, 0x0000FF}, TRange{10, 20, 0xFF0000}}) {
    for (TCustomMiscTable* table : {static_cast<TCustomMiscTable*>(&colors), static_cast<TCustomMiscTable*>(&sizes)}) {
      TClientDataSet& rows = *table->Dataset();
      rows.Append();
      rows.FieldByName("MinValue").SetAsFloat(range.min);
      rows.FieldByName("MaxValue").SetAsFloat(range.max);
      // The same number serves as colour in one table and as size in the other, so one list of
      // cases can check both.
      rows.FieldByName(table == &colors ? "Color" : "DisplaySize").SetAsInteger(range.value);
      rows.Post();
    }
  }
  struct TCase {
    double value;
    bool defined;
    TColor color;
  };
  // Both ends belong to a range. 10 lies in both and gets the first one's 0x0000FF, 20 still gets
  // the second's colour, and 25 and -0.5 lie outside.
  for (const TCase& c : {TCase{10, true, 0x0000FF}, TCase{15, true, 0xFF0000}, TCase{0, true, 0x0000FF},
                         TCase{20, true, 0xFF0000}, TCase{25, false, clWhite}, TCase{-0.5, false, clWhite}}) {
    // Starts as the opposite of the expected answer, so the check fails if the call leaves the
    // flag untouched.
    bool defined = !c.defined;
    EXPECT_EQ(colors.Color(c.value, defined), c.color) << c.value;
    EXPECT_EQ(defined, c.defined) << c.value;
    EXPECT_EQ(sizes.Size(c.value), c.defined ? c.color : 0) << c.value;
  }
}

TEST_P(LookupDbTest, colour_fill_arrays_come_from_the_named_table_sorted_or_in_table_order) {
  // Load_MinMaxColor_Array works through an installed reader, which has to be in place before the
  // first call.
  Install_Lookup_Table_Services();
  {
    TMinMaxColor table;
    table.Load("Ramp", connection);
    table.Open();
    // The higher range is entered first, so table order and sorted order give different texts.
    for (const TColorfill_interval& interval :
         {TColorfill_interval{10, 20, 0xFF0000}, TColorfill_interval{0, 10, 255}}) {
      table.Dataset()->Append();
      table.Dataset()->FieldByName("MinValue").SetAsFloat(interval.min);
      table.Dataset()->FieldByName("MaxValue").SetAsFloat(interval.max);
      table.Dataset()->FieldByName("Color").SetAsInteger(interval.color);
      table.Dataset()->Post();
    }
  }
  auto text = [](const TColorfill_Array& colors) {
    std::string result;
    for (const TColorfill_interval& c : colors)
      result += std::to_string(static_cast<int>(c.min)) + "-" + std::to_string(static_cast<int>(c.max)) + ":" +
                std::to_string(c.color) + " ";
    return result;
  };
  TColorfill_Array colors;
  // With false the rows keep their table order; with true, below, they are sorted by value.
  // 0xFF0000 reads as 16711680 in the text.
  Load_MinMaxColor_Array("Ramp", false, colors);
  EXPECT_EQ(text(colors), "10-20:16711680 0-10:255 ");
  Load_MinMaxColor_Array("ramp", true, colors);
  EXPECT_EQ(text(colors), "0-10:255 10-20:16711680 ");
  // An unknown name empties the array left by the call before. It must not be registered either,
  // as loading a table by that name would do.
  Load_MinMaxColor_Array("Missing", true, colors);
  EXPECT_TRUE(colors.empty());
  EXPECT_FALSE(Misc_Table_Exists("Missing", mttMinMaxColor));
  // Takes the reader out again so that it does not stay installed for later tests.
  Set_Load_MinMaxColor_Array(nullptr);
}

TEST_P(LookupDbTest, contour_levels_come_from_the_named_table_in_table_order) {
  Install_Contour_Table_Reader();
  {
    TContour table;
    table.Load("Levels", connection);
    table.Open();
    struct TRow {
      double level;
      int style, width, color;
      const char* label;
    };
    // 50 is entered before 10 to show that the levels are not sorted, and the second label is
    // blank to show what that does to label_it.
    for (const TRow& row : {TRow{50, 2, 3, 0xFF, "Fifty"}, TRow{10, 0, 1, 0, ""}}) {
      table.Dataset()->Append();
      table.Dataset()->FieldByName("Level").SetAsFloat(row.level);
      table.Dataset()->FieldByName("LineStyle").SetAsInteger(row.style);
      table.Dataset()->FieldByName("LineWidth").SetAsInteger(row.width);
      table.Dataset()->FieldByName("LineColor").SetAsInteger(row.color);
      table.Dataset()->FieldByName("Label").SetAsString(row.label);
      table.Dataset()->Post();
    }
  }
  const LType pen;
  // The other arguments leave no trace in the result: just the two stored rows come back, with
  // their own style, width and colour.
  TContourLevelList levels =
      Generate_Contour_Table(ctLookupTable, "Levels", false, 0, 100, 1, 0, pen, pen, false, 0, false);
  ASSERT_EQ(levels.size(), 2u);
  EXPECT_EQ(levels[0].z, 50);
  EXPECT_EQ(levels[0].style, 2);
  EXPECT_EQ(levels[0].width, 3);
  EXPECT_EQ(levels[0].color, 0xFFu);
  EXPECT_EQ(levels[0].lab, "Fifty");
  EXPECT_TRUE(levels[0].label_it);
  EXPECT_EQ(levels[1].z, 10);
  // A level with an empty label is drawn unlabelled; the flag follows from the text, as the table
  // has no separate field set for it here.
  EXPECT_FALSE(levels[1].label_it);
  // A table that is not there is reported and gives no levels.
  levels = Generate_Contour_Table(ctLookupTable, "Missing", false, 0, 100, 1, 0, pen, pen, false, 0, false);
  EXPECT_TRUE(levels.empty());
  Set_Contour_Table_Reader(nullptr);
}

// ---------------------------------------------------------------- text files

TEST_F(LookupFileTest, text_files_are_read_field_by_field_or_as_polylines) {
  // Three points make two segments and two points make one, three rows in all. The comment and the
  // blank line are skipped, and the second polyline has no end marker, so the end of the file must
  // close it.
  const std::string polylines = "POLYLINE\n0\t0\n1\t0\n1\t1\nEND-POLYLINE:\n: a comment\n\nPOLYLINE\n5\t5\n6\t6\n";
  const std::string no_polyline = "\"Polyline:\" style files can only be imported into XY Pair Tables.";
  // The progress texts are the lines written while reading and the boxes are the messages shown;
  // an empty list means that none may appear.
  struct TCase {
    const char* name;
    TMTableType kind;
    std::string text;
    bool decimal_comma;
    std::vector<std::string> fields;
    std::vector<std::string> rows;
    std::vector<std::string> progress;
    std::vector<std::string> boxes;
  };
  // An unreadable number becomes 0 and is counted, but an unreadable polyline point is left out,
  // so 3,3 joins straight to 5,5. In the symbol case the second line has three empty number cells,
  // hence three errors, and its symbol 0 is raised to 1. In the last case the line without tabs is
  // split at its blanks: Dark is the caption, Red gives colour 0 and 128 lands in ColorSystem.
  const std::vector<TCase> cases{
      {"tabs, decimal comma",
       mttMinMaxColor,
       "1,0\t5,0\t255\r\n",
       true,
       {"MinValue", "MaxValue", "Color", "SortOrder"},
       {"1|5|255|0"},
       {},
       {}},
      {"blanks, decimal comma",
       mttMinMaxColor,
       "  1,0 5,0   255\n\n",
       true,
       {"MinValue", "MaxValue", "Color", "SortOrder"},
       {"1|5|255|0"},
       {},
       {}},
      {"unreadable number",
       mttMinMaxColor,
       "abc\t5\t0\n",
       false,
       {"MinValue", "MaxValue"},
       {"0|5"},
       {"Problem parsing \"abc\" into the field MinValue."},
       {"\nThere were 1 parsing errors.             "}},
      {"polylines into pairs",
       mttXyPair,
       polylines,
       false,
       {"SortOrder", "X1", "Y1", "X2", "Y2"},
       {"1|0|0|1|0", "2|1|0|1|1", "3|5|5|6|6"},
       {},
       {}},
      {"polylines into faults",
       mttFaults,
       polylines,
       false,
       {"SortOrder", "X1", "Y1", "X2", "Y2"},
       {"1|0|0|1|0", "2|1|0|1|1", "3|5|5|6|6"},
       {},
       {}},
      {"polylines elsewhere", mttContour, polylines, false, {"Level"}, {}, {}, {no_polyline}},
      {"points before the first marker",
       mttXyPair,
       "0\t0\n2\t2\nPOLYLINE\n3\t3\nx\t4\n5\t5\n",
       false,
       {"X1", "Y1", "X2", "Y2"},
       {"0|0|2|2", "3|3|5|5"},
       {},
       {"\nThere were 1 parsing errors.             "}},
      {"symbol cells",
       mttPointmapRange,
       "1\t2\t12/255\t3\n\t\t0\t\n",
       false,
       {"Minimum", "Maximum", "SymbolTypeId", "Color", "DisplaySize"},
       {"1|2|12|255|3", "0|0|1|0|0"},
       {"Problem parsing \"\" into the field Minimum.", "Problem parsing \"\" into the field Maximum.",
        "Problem parsing \"\" into the field DisplaySize."},
       {"\nThere were 3 parsing errors.             "}},
      {"line and pattern cells",
       mttPolygons,
       "Pond\tDASH/2/255\t7/2.5/16777215/0/3\n",
       false,
       {"Caption", "LineStyle", "LineWidth", "LineColor", "PatternTypeId", "PatternSize", "Background", "Foreground",
        "PatternThick"},
       {"Pond|1|2|255|7|2.5|16777215|0|3"},
       {},
       {}},
      {"one profile line", mttProfile, "1\t2\t3\t4\t50\n5\t6\t7\t8\t60\n", false, {"X1", "Swath"}, {"1|50"}, {}, {}},
      {"captions with blanks need tabs",
       mttColorName,
       "Dark Red\t128\t1\nDark Red 128 1\n",
       false,
       {"Caption", "Color", "ColorSystem"},
       {"Dark|0|128", "Dark Red|128|1"},
       {},
       {}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The number format must be in force before the file is read, because it decides whether "1,0"
    // is a number.
    ScopedFormatSettings format(c.decimal_comma ? comma_settings() : us_settings());
    // Lines and boxes pile up over the life of the fixture, so each case starts from empty lists.
    face.lines.clear();
    face.boxes.clear();
    write_file(file("in.txt"), c.text);
    auto table = loaded(c.kind, file("in.txt"), nullptr);
    table->Open();
    EXPECT_EQ(rows_text(*table, c.fields), c.rows);
    EXPECT_EQ(face.lines, c.progress);
    EXPECT_EQ(box_lines(), c.boxes);
  }
}

TEST_F(LookupFileTest, text_files_are_written_with_tabs_in_the_users_number_format) {
  // The decimal comma shows in the file as 2,5, while the field text compared further down keeps
  // its point.
  ScopedFormatSettings format(comma_settings());
  TPatternIndex patterns;
  patterns.Load("*.tab", nullptr);
  TClientDataSet& rows = *patterns.Dataset();
  rows.Append();
  rows.FieldByName("PatternTypeId").SetAsInteger(7);
  rows.FieldByName("PatternSize").SetAsFloat(2.5);
  rows.FieldByName("PatternThick").SetAsInteger(3);
  rows.FieldByName("Background").SetAsInteger(16777215);
  rows.FieldByName("Foreground").SetAsInteger(255);
  rows.FieldByName("Caption").SetAsString("Sand and gravel");
  rows.Post();
  patterns.SaveAsTab(file("out.tab"), '\t');
  // The five pattern fields share one cell, joined by slashes in the order type, size, background,
  // foreground, thickness. The caption has a cell of its own, so its blanks do no harm.
  EXPECT_EQ(read_file(folder.path() / "out.tab"), "7/2,5/16777215/255/3\tSand and gravel\r\n");
  TPatternIndex back;
  back.Load(file("out.tab"), nullptr);
  back.Open();
  EXPECT_EQ(rows_text(back, {"PatternTypeId", "PatternSize", "Background", "Foreground", "PatternThick", "Caption"}),
            std::vector<std::string>{"7|2.5|16777215|255|3|Sand and gravel"});

  // A name without a folder is saved in the temporary folder; "*.tab" never.
  TPatternIndex plain;
  plain.Load("plain.tab", nullptr);
  plain.Save();
  // Save puts the folder in front and keeps the full name, so later calls on this object go to the
  // same file.
  EXPECT_EQ(plain.SourceTableName(), Get_Temp_Folder() + "plain.tab");
  EXPECT_TRUE(fs::exists(plain.SourceTableName()));
  // The name gains the folder here as well, but no file is written for the pattern.
  patterns.Save();
  EXPECT_EQ(patterns.SourceTableName(), Get_Temp_Folder() + "*.tab");
  EXPECT_FALSE(fs::exists(patterns.SourceTableName()));

  // Failures: a save is reported and goes no further, a missing file is an error.
  patterns.SaveAsTab(file("no such folder/out.tab"), '\t');
  ASSERT_EQ(face.boxes.size(), 1u);
  // Searching from position 0 tests that the message begins with this text. What follows the first
  // line is not compared.
  EXPECT_EQ(box_lines().front().rfind("Could not save \"" + file("no such folder/out.tab") + "\" as a tab file.\n", 0),
            0u);
  TPatternIndex missing;
  missing.Load(file("missing.tab"), nullptr);
  // Load accepts the name of a missing file, since a new table starts that way; the error comes
  // when Open tries to read it.
  EXPECT_EQ(error_of([&] { missing.Open(); }), "The file does not exist\r" + file("missing.tab"));
}
