/*
 * Checks TClientDataSet, an in-memory table with a cursor that can be kept in a file. Most tests
 * start from the four people that the fixture stores and read the visible rows back through Names,
 * which follows the current index and filter. Changes go through Append, Insert or Edit, then
 * field values, then Post or Cancel. The file tests rely on Close writing to FileName and Open
 * reading from it, so they set the name before either call.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/zardoz.h"
#include "database/client_dataset.h"
#include "core/db/db_error.h"
#include "support/test_environment.h"

namespace {

// People with a key, a name and a group: the rows are added in key order.
void Define_People(TClientDataSet& ds) {
  // Declares the columns only, so a caller still has to create the dataset or open a file before
  // rows can be added.
  ds.AddField("Id", TFieldType::ftInteger);
  // Texts are cut to 10 characters and a row can't be posted without one. The display label, not
  // the field name, appears in the message about a missing value.
  ds.AddField("Name", TFieldType::ftWideString, 10, true).DisplayLabel = "Person";
  ds.AddField("GroupId", TFieldType::ftInteger);
  ds.AddField("Active", TFieldType::ftBoolean).DefaultExpression = "True";
}

// Active is left to its default. Every call posts one insert, which counts as one entry in the
// change log.
void Add_Person(TClientDataSet& ds, int id, const std::string& name, int group) {
  ds.Append();
  ds.FieldByName("Id").SetAsInteger(id);
  ds.FieldByName("Name").SetAsString(name);
  ds.FieldByName("GroupId").SetAsInteger(group);
  ds.Post();
}

// The walk leaves the cursor past the last row, so a caller that wants to edit or read a row has
// to position it again.
std::vector<std::string> Names(TClientDataSet& ds) {
  std::vector<std::string> names;
  for (ds.First(); !ds.Eof(); ds.Next()) names.push_back(ds.FieldByName("Name").AsString());
  return names;
}

class ClientDataSetTest : public ::testing::Test {
 protected:
  // The fields are declared before CreateDataSet, and the rows after it. Stored order is bob,
  // Alice, alice, Carl, with bob and alice in group 2 and the others in group 1.
  void SetUp() override {
    Define_People(people);
    people.CreateDataSet();
    Add_Person(people, 1, "bob", 2);
    Add_Person(people, 2, "Alice", 1);
    Add_Person(people, 3, "alice", 2);
    Add_Person(people, 4, "Carl", 1);
  }
  TClientDataSet people{"people"};
};

TEST_F(ClientDataSetTest, an_index_orders_texts_without_case_then_lower_case_first_and_keeps_ties_in_order) {
  EXPECT_EQ(Names(people), (std::vector<std::string>{"bob", "Alice", "alice", "Carl"}));
  people.SetIndexFieldNames("Name");
  // alice was stored after Alice but comes first: the two are equal without case, and then lower
  // case wins.
  EXPECT_EQ(Names(people), (std::vector<std::string>{"alice", "Alice", "bob", "Carl"}));
  people.SetIndexFieldNames("GroupId");
  // Only the group is compared, so rows of one group stay in stored order: bob before alice.
  // Adding Name as the second key below turns that pair round.
  EXPECT_EQ(Names(people), (std::vector<std::string>{"Alice", "Carl", "bob", "alice"}));
  people.SetIndexFieldNames("GroupId;Name");
  EXPECT_EQ(Names(people), (std::vector<std::string>{"Alice", "Carl", "alice", "bob"}));
}

TEST_F(ClientDataSetTest, locate_and_lookup_find_rows_by_values) {
  struct TCase {
    std::string fields;
    std::vector<TDbValue> values;
    TLocateOptions options;
    int expected_id;  // 0: not found
  };
  // The first option ignores case, the second accepts the beginning of a text. ALICE without case
  // fits rows 2 and 3 and yields 2, the earlier one; Ca finds Carl. A real 1.0 matches the integer
  // group 1.
  const TCase cases[] = {
      {"Name", {TDbValue::Text("alice")}, {}, 3},
      {"Name", {TDbValue::Text("ALICE")}, {true, false}, 2},
      {"Name", {TDbValue::Text("ALICE")}, {}, 0},
      {"Name", {TDbValue::Text("Ca")}, {false, true}, 4},
      {"GroupId;Name", {TDbValue::Integer(2), TDbValue::Text("bob")}, {}, 1},
      {"GroupId", {TDbValue::Real(1.0)}, {}, 2},
  };
  for (const TCase& c : cases) {
    // Each search begins with the cursor on the first row, whatever the case before it found.
    people.First();
    EXPECT_EQ(people.Locate(c.fields, c.values, c.options), c.expected_id != 0) << c.fields;
    if (c.expected_id) {
      EXPECT_EQ(people.FieldByName("Id").AsInteger(), c.expected_id) << c.fields;
    }
  }
  people.First();
  EXPECT_EQ(people.Lookup("Id", {TDbValue::Integer(4)}, "Name").AsString(), "Carl");
  // A key that is not there gives a null value and no exception.
  EXPECT_TRUE(people.Lookup("Id", {TDbValue::Integer(9)}, "Name").IsNull());
  EXPECT_EQ(people.RecNo(), 1);  // Lookup does not move
}

TEST_F(ClientDataSetTest, a_filter_is_applied_when_the_rows_are_read_again) {
  int group = 1;
  // The handler holds group by reference, so the later assignment changes its answer without the
  // dataset noticing.
  people.OnFilterRecord = [&group](TClientDataSet& ds) { return ds.FieldByName("GroupId").AsInteger() == group; };
  people.SetFiltered(true);
  EXPECT_EQ(Names(people), (std::vector<std::string>{"Alice", "Carl"}));
  group = 2;
  // Both groups have two members, so the count alone could not tell which filter is in force; the
  // names do.
  EXPECT_EQ(people.RecordCount(), 2);
  EXPECT_EQ(Names(people), (std::vector<std::string>{"Alice", "Carl"}));
  people.Refresh();
  EXPECT_EQ(Names(people), (std::vector<std::string>{"bob", "alice"}));
  people.SetFiltered(false);
  EXPECT_EQ(people.RecordCount(), 4);
}

TEST_F(ClientDataSetTest, inserts_posts_cancels_and_deletes_keep_records_and_the_cursor_in_step) {
  people.SetIndexFieldNames("Name");
  people.Locate("Name", {TDbValue::Text("bob")});
  people.Insert();  // stored before bob, shown in name order once posted
  EXPECT_EQ(people.State(), TDataSetState::dsInsert);
  EXPECT_TRUE(people.FieldByName("Active").AsBoolean());  // default
  people.FieldByName("Id").SetAsInteger(5);
  people.FieldByName("Name").SetAsString("Bertrand the Great");  // cut to 10 characters
  people.Post();
  EXPECT_EQ(people.FieldByName("Name").AsString(), "Bertrand t");
  // In name order the new row follows alice and Alice and precedes bob, which makes it the third.
  // The cursor stays on it after Post.
  EXPECT_EQ(people.RecNo(), 3);
  const std::string stored = people.SaveToString();
  EXPECT_LT(stored.find("Name=\"Bertrand t\""), stored.find("Name=\"bob\""));

  people.Append();
  people.FieldByName("Id").SetAsInteger(6);
  people.Cancel();
  EXPECT_EQ(people.RecordCount(), 5);
  // Cancelling drops the new row and puts the cursor back on the row it stood on before Append.
  EXPECT_EQ(people.FieldByName("Id").AsInteger(), 5);

  people.Append();
  people.FieldByName("Id").SetAsInteger(7);
  try {
    people.Post();
    FAIL() << "a row without its required name was posted";
  } catch (const EDbError& e) {
    EXPECT_STREQ(e.what(), "Field 'Person' must have a value");
  }
  // A refused Post keeps the row in insert state, so the value can still be supplied. Here the row
  // is given up with Cancel.
  EXPECT_EQ(people.State(), TDataSetState::dsInsert);
  people.Cancel();

  people.Locate("Name", {TDbValue::Text("bob")});
  people.Delete();
  EXPECT_EQ(people.FieldByName("Name").AsString(), "Carl");  // the next row
  people.Last();
  people.Delete();
  EXPECT_EQ(people.FieldByName("Name").AsString(), "Bertrand t");  // the row before the last
  EXPECT_EQ(Names(people), (std::vector<std::string>{"alice", "Alice", "Bertrand t"}));

  // After Delete the dataset is browsing, and a field can be set only between Edit, Insert or
  // Append and the Post or Cancel that ends it.
  EXPECT_THROW(people.FieldByName("Name").SetAsString("x"), EDbError);  // not editing
  people.ReadOnly = true;
  EXPECT_THROW(people.Edit(), EDbError);
}

TEST_F(ClientDataSetTest, the_change_log_counts_posted_changes_until_merged) {
  // The four inserts made by the fixture.
  EXPECT_EQ(people.ChangeCount(), 4);
  people.MergeChangeLog();
  EXPECT_EQ(people.ChangeCount(), 0);
  people.First();
  people.Edit();
  people.FieldByName("GroupId").SetAsInteger(3);
  people.Post();
  people.Edit();
  people.FieldByName("GroupId").SetAsInteger(4);
  people.Post();
  people.Next();
  people.Delete();
  Add_Person(people, 9, "Dora", 1);
  // Two edits of the same row count once, so the sum is one edited row, one deleted row and one
  // added row.
  EXPECT_EQ(people.ChangeCount(), 3);
  people.MergeChangeLog();
  EXPECT_EQ(people.ChangeCount(), 0);
}

TEST_F(ClientDataSetTest, events_run_in_order_and_a_throwing_handler_stops_the_post) {
  std::vector<std::string> events;
  people.BeforeInsert = [&](TClientDataSet&) { events.push_back("BeforeInsert"); };
  // Active already reads True here, which shows that defaults are filled in before this handler
  // runs.
  people.OnNewRecord = [&](TClientDataSet& ds) {
    events.push_back("OnNewRecord " + ds.FieldByName("Active").AsString());
  };
  people.AfterInsert = [&](TClientDataSet& ds) {
    events.push_back("AfterInsert");
    // Setting Id records no event, as the change handler below is attached to Name alone.
    ds.FieldByName("Id").SetAsInteger(10);
  };
  people.BeforePost = [&](TClientDataSet& ds) {
    events.push_back("BeforePost");
    // An exception thrown here leaves Post before the row is stored, and AfterPost is not reached.
    if (ds.FieldByName("Name").AsString() == "nobody") throw EZardozAbort();
  };
  people.AfterPost = [&](TClientDataSet&) { events.push_back("AfterPost"); };
  people.FieldByName("Name").OnChange = [&](TField& field) { events.push_back("Changed " + field.AsString()); };

  people.Append();
  people.FieldByName("Name").SetAsString("nobody");
  EXPECT_THROW(people.Post(), EZardozAbort);
  EXPECT_EQ(people.State(), TDataSetState::dsInsert);
  people.FieldByName("Name").SetAsString("Eve");
  people.Post();
  // BeforePost appears twice, for the refused and the accepted attempt, but AfterPost once. The
  // insert events are not repeated, because the second Post finishes the same row.
  EXPECT_EQ(events, (std::vector<std::string>{"BeforeInsert", "OnNewRecord True", "AfterInsert", "Changed nobody",
                                              "BeforePost", "Changed Eve", "BeforePost", "AfterPost"}));
  EXPECT_EQ(people.FieldByName("Id").AsInteger(), 10);
  EXPECT_EQ(people.RecordCount(), 5);
}

TEST_F(ClientDataSetTest, lookup_fields_read_another_table_also_through_another_lookup) {
  TClientDataSet groups("groups");
  groups.AddField("GroupId", TFieldType::ftInteger);
  groups.AddField("Title", TFieldType::ftWideString, 20);
  groups.AddField("LeaderId", TFieldType::ftInteger);
  groups.CreateDataSet();
  for (auto [id, title, leader] : {std::tuple{1, "Ones", 4}, std::tuple{2, "Twos", 1}}) {
    groups.Append();
    groups.FieldByName("GroupId").SetAsInteger(id);
    groups.FieldByName("Title").SetAsString(title);
    groups.FieldByName("LeaderId").SetAsInteger(leader);
    groups.Post();
  }
  TClientDataSet members("members");
  members.AddField("Id", TFieldType::ftInteger);
  members.AddField("GroupId", TFieldType::ftInteger);
  // The fourth argument names the key field in this dataset; the last three give the other
  // dataset, its key field and the field whose value is shown.
  members.AddLookupField("Group", TFieldType::ftWideString, 20, "GroupId", groups, "GroupId", "Title");
  members.AddLookupField("Leader", TFieldType::ftInteger, 0, "GroupId", groups, "GroupId", "LeaderId");
  // The key is itself a looked-up field, so two steps are chained: group 2 gives leader 1, and
  // person 1 is bob.
  members.AddLookupField("LeaderName", TFieldType::ftWideString, 10, "Leader", people, "Id", "Name");
  members.CreateDataSet();
  members.Append();
  members.FieldByName("Id").SetAsInteger(1);
  members.FieldByName("GroupId").SetAsInteger(2);
  EXPECT_EQ(members.FieldByName("Group").AsString(), "Twos");  // while inserting too
  members.Post();
  EXPECT_EQ(members.FieldByName("LeaderName").AsString(), "bob");
  groups.Last();  // the lookup does not depend on where the other table stands
  EXPECT_EQ(members.FieldByName("Group").AsString(), "Twos");
  EXPECT_EQ(members.SaveToString().find("Group="), std::string::npos);  // not stored
  members.LookupFieldsEnabled = false;
  // Switching look-ups off makes the field null, though GroupId still holds 2.
  EXPECT_TRUE(members.FieldByName("Group").IsNull());
}

TEST_F(ClientDataSetTest, a_clone_shares_the_records_with_its_own_order_filter_and_position) {
  TClientDataSet clone("clone");
  // The clone shares the records of people, while the index and filter set on it from here on are
  // its own.
  clone.CloneCursor(people);
  clone.SetIndexFieldNames("Name");
  clone.OnFilterRecord = [](TClientDataSet& ds) { return ds.FieldByName("GroupId").AsInteger() == 2; };
  clone.SetFiltered(true);
  EXPECT_EQ(Names(clone), (std::vector<std::string>{"alice", "bob"}));
  people.First();
  // The source still shows bob first, as its own order is the stored one; the clone's index does
  // not reach it.
  EXPECT_EQ(people.FieldByName("Name").AsString(), "bob");

  Add_Person(people, 5, "Abe", 2);
  people.Locate("Name", {TDbValue::Text("bob")});
  people.Delete();
  // Rows added to or deleted from the source show up without a Refresh of the clone, and they
  // still pass through its filter and order.
  EXPECT_EQ(Names(clone), (std::vector<std::string>{"Abe", "alice"}));

  // After the source reads its file again the clone follows it.
  ov_test::TempFolder folder;
  // Close writes the records to this file and Open reads them back, so the name has to be set
  // first.
  people.FileName = (folder / "people.xml").string();
  people.Close();
  people.Open();
  Add_Person(people, 6, "Zed", 2);
  EXPECT_EQ(Names(clone), (std::vector<std::string>{"Abe", "alice", "Zed"}));
}

TEST(client_dataset, closing_writes_the_file_only_when_its_bytes_change) {
  ov_test::TempFolder folder;
  const std::filesystem::path file = folder / "people.xml";
  TClientDataSet people("people");
  Define_People(people);
  people.CreateDataSet();
  Add_Person(people, 1, "Ann", 1);
  people.FileName = file.string();
  people.Close();
  const std::string first = ov_test::read_file(file);
  const auto long_ago = std::filesystem::file_time_type::clock::now() - std::chrono::hours(48);
  // Setting the time back two days makes a later write visible, since it would give the file a
  // current time.
  std::filesystem::last_write_time(file, long_ago);
  people.Open();  // unchanged: closing leaves the file (and a read-only folder) alone
  people.Close();
  EXPECT_EQ(std::filesystem::last_write_time(file), long_ago);
  people.Open();
  people.Edit();
  people.FieldByName("Name").SetAsString("Anne");
  people.Post();
  people.Close();
  EXPECT_NE(ov_test::read_file(file), first);
  EXPECT_NE(ov_test::read_file(file).find("Name=\"Anne\""), std::string::npos);

  // Open needs a file to read: it throws without a file name and also when the named file does not
  // exist.
  TClientDataSet no_file("no file");
  Define_People(no_file);
  EXPECT_THROW(no_file.Open(), EDbError);
  no_file.FileName = (folder / "missing.xml").string();
  EXPECT_THROW(no_file.Open(), EDbError);
}

// Fields are found by name without regard to case, and a name found once is
// found again after the fields change: a dataset without declared fields
// takes the columns of each file it opens.
TEST(client_dataset, fields_are_found_by_name_after_the_columns_change) {
  ov_test::TempFolder folder;
  TClientDataSet people("people");
  Define_People(people);
  people.CreateDataSet();
  Add_Person(people, 1, "Ann", 1);
  people.FileName = (folder / "people.xml").string();
  people.Close();
  TClientDataSet codes("codes");
  // Name is a text in second place in the people file but an integer in first place here. A field
  // remembered from the first file would have the wrong type and position.
  codes.AddField("Name", TFieldType::ftInteger);
  codes.AddField("Code", TFieldType::ftWideString, 4);
  codes.CreateDataSet();
  codes.Append();
  codes.FieldByName("Code").SetAsString("X1");
  codes.FieldByName("Name").SetAsInteger(7);
  codes.Post();
  codes.FileName = (folder / "codes.xml").string();
  codes.Close();

  TClientDataSet any("any");
  any.FileName = people.FileName;
  any.Open();
  ASSERT_NE(any.FindField("name"), nullptr);
  EXPECT_EQ(any.FindField("NAME"), any.FindField("name"));
  EXPECT_EQ(any.FindField("name")->FieldName(), "Name");
  EXPECT_EQ(any.FieldByName("Name").AsString(), "Ann");
  EXPECT_NE(any.FindField("Id"), nullptr);
  EXPECT_EQ(any.FindField("Code"), nullptr);
  any.Close();
  any.FileName = codes.FileName;
  any.Open();
  ASSERT_NE(any.FindField("name"), nullptr);
  EXPECT_EQ(any.FindField("name")->Index(), 0);
  EXPECT_EQ(any.FieldByName("Name").AsInteger(), 7);
  // Columns of the file opened before are gone as well, not just joined by the new ones.
  EXPECT_EQ(any.FindField("Id"), nullptr);
  EXPECT_EQ(any.FieldByName("code").AsString(), "X1");

  // A field declared after a look-up is found as well.
  TClientDataSet declared("declared");
  declared.AddField("Id", TFieldType::ftInteger);
  // The failed search comes first on purpose: a miss must not be remembered once Extra has been
  // declared.
  EXPECT_EQ(declared.FindField("Extra"), nullptr);
  ASSERT_NE(declared.FindField("id"), nullptr);
  declared.AddField("Extra", TFieldType::ftInteger);
  ASSERT_NE(declared.FindField("extra"), nullptr);
  EXPECT_EQ(declared.FindField("extra")->Index(), 1);
  EXPECT_EQ(declared.FindField("ID")->Index(), 0);
}

}  // namespace

namespace {

// A dataset pointed at another file after closing (a project's dictionary
// copied from the master one) shows what that file holds: the records read
// from the first file serve only for a copy of the very bytes they were
// read from, and belong to the copy from then on.
TEST(client_dataset, a_dataset_pointed_at_a_copy_of_its_file_shows_the_copy) {
  ov_test::TempFolder folder;
  const std::filesystem::path master = folder / "master.xml", copy = folder / "copy.xml";
  // Closing the writer is what creates the file. Ids run from 1 in the order of the names, so
  // equal lists describe equal records.
  const auto write_people = [](const std::filesystem::path& file, const std::vector<std::string>& names) {
    TClientDataSet writer("writer");
    Define_People(writer);
    writer.CreateDataSet();
    for (std::size_t i = 0; i < names.size(); ++i) Add_Person(writer, static_cast<int>(i) + 1, names[i], 1);
    writer.FileName = file.string();
    writer.Close();
  };
  struct TCase {
    const char* what;
    std::function<void()> between;  // after the master was read and closed, before the copy opens
    std::vector<std::string> shown;
  };
  // The cases separate the bytes from other signs of sameness. Amy is as long as Ann, so the
  // length of the file cannot decide. In the last case the copy equals the master as it is now,
  // but not the bytes that were read from it.
  const std::vector<TCase> cases{
      {"a copy of the same bytes", [&] { std::filesystem::copy_file(master, copy); }, {"Ann", "Bob"}},
      {"another file of the same length", [&] { write_people(copy, {"Amy", "Bob"}); }, {"Amy", "Bob"}},
      {"a copy of the master written anew meanwhile",
       [&] {
         write_people(master, {"Cat", "Bob"});
         std::filesystem::copy_file(master, copy);
       },
       {"Cat", "Bob"}},
  };
  for (const TCase& test : cases) {
    // copy_file refuses to overwrite by default, so the copy left by the case before has to go.
    std::filesystem::remove(copy);
    write_people(master, {"Ann", "Bob"});
    TClientDataSet people("people");
    Define_People(people);
    people.FileName = master.string();
    // Reading and closing the master gives the dataset records that it could reuse when the copy
    // opens.
    people.Open();
    people.Close();
    test.between();
    // Taken after the step in between, because the last case rewrites the master there.
    const std::string master_now = ov_test::read_file(master);
    people.FileName = copy.string();
    people.Open();
    EXPECT_EQ(Names(people), test.shown) << test.what;
    // Names has run to the end, so the cursor returns to the first row before the edit.
    people.First();
    people.Edit();
    people.FieldByName("Name").SetAsString("Dee");
    people.Post();
    people.Close();
    // The edit must land in the copy and leave the master byte for byte as it was, even where the
    // records were first read from the master.
    EXPECT_NE(ov_test::read_file(copy).find("Name=\"Dee\""), std::string::npos) << test.what;
    EXPECT_EQ(ov_test::read_file(master), master_now) << test.what;
  }
}

}  // namespace
