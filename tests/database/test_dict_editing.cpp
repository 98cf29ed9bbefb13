/*
 * Tests the rules a TdmDict applies while its rows are edited: adding, moving, renumbering and
 * deleting index columns, indexes, tables and fields, up to dropping a column from a SQLite
 * database. Each case opens a small dictionary, goes to a table and mostly works on the datasets
 * directly, so the rules run from their assignments, posts and deletes. A refused edit shows up as
 * an EZardozAbort and a recorded message, an unknown field type as an EDbError. Child rows are
 * read for the current parent, so cases call RefreshTable after a move before they compare the
 * order.
 */
#include <gtest/gtest.h>

#include "core/zardoz.h"
#include "core/db/db_connection.h"
#include "core/db/db_error.h"
#include "small_dictionary.h"

namespace {

using ov_test::SmallDictTest;

// Reads through the dataset's present filter and order and leaves the cursor past the last row, so
// callers go to a row again before they edit.
std::vector<std::string> Column_Values(TClientDataSet& ds, const char* column) {
  std::vector<std::string> values;
  for (ds.First(); !ds.Eof(); ds.Next()) values.push_back(ds.FieldByName(column).AsString());
  return values;
}

class EditingTest : public SmallDictTest {
 protected:
  void SetUp() override {
    SmallDictTest::SetUp();
    Open_Small_Dictionary();
  }
  // Appends a column of the current index; false when a rule refused it
  // (the insert is then cancelled).
  bool Add_Index_Column(const std::string& field) {
    // The name is looked up among the current table's fields, so the caller must have gone to that
    // table first.
    const TDbValue id = dict->cdField.Lookup("FieldName", {TDbValue::Text(field)}, "FieldId");
    dict->cdIndexField.Append();
    dict->cdIndexField.FieldByName("FieldId").SetValue(id);
    try {
      dict->cdIndexField.Post();
    } catch (const EZardozAbort&) {
      // Without this the dataset would still hold the refused row when the next column is
      // appended. Exceptions of other kinds pass through and fail the test.
      dict->cdIndexField.Cancel();
      return false;
    }
    return true;
  }
  // An empty string stands for no message, which lets an accepted case be compared in the same way
  // as a refused one.
  std::string Last_Message() const { return messages.requests.empty() ? "" : messages.requests.back().text; }
};

TEST_F(EditingTest, index_columns_refuse_memos_and_duplicates_and_are_numbered_from_zero) {
  Go_To_Table("Location");
  ASSERT_TRUE(dict->cdIndex.Locate("IndexName", {TDbValue::Text("Name")}));
  dict->RefreshTable(dict->cdIndexField);
  EXPECT_EQ(dict->IndexFields(), std::vector<std::string>{"Name"});

  struct TCase {
    const char* field;
    bool accepted;
    const char* message;
  };
  const TCase cases[] = {
      {"Notes", false, "The field 'Notes' cannot be indexed."},
      {"Name", false, "The field 'Name' is already in this index."},
      {"Easting", true, ""},
      {"Drilled", true, ""},
  };
  for (const TCase& c : cases) {
    messages.requests.clear();
    EXPECT_EQ(Add_Index_Column(c.field), c.accepted) << c.field;
    EXPECT_EQ(Last_Message(), c.message) << c.field;
  }
  // Name had 0 already, Easting took 1 and Drilled 2; the two refusals before them used up no
  // number.
  EXPECT_EQ(Column_Values(dict->cdIndexField, "ColOrder"), (std::vector<std::string>{"0", "1", "2"}));

  // Editing an existing column to a field already in the index passes.
  dict->cdIndexField.Last();
  dict->cdIndexField.Edit();
  dict->cdIndexField.FieldByName("FieldId").SetValue(
      dict->cdField.Lookup("FieldName", {TDbValue::Text("Name")}, "FieldId"));
  // The last row, Drilled, becomes a second Name. The duplicate rule that refused Name above
  // applies to an insert but not to an edit.
  EXPECT_NO_THROW(dict->cdIndexField.Post());
}

TEST_F(EditingTest, index_columns_move_and_are_renumbered_after_a_delete_but_not_within_a_whole_index_delete) {
  Go_To_Table("Location");
  ASSERT_TRUE(dict->cdIndex.Locate("IndexName", {TDbValue::Text("Name")}));
  dict->RefreshTable(dict->cdIndexField);
  ASSERT_TRUE(Add_Index_Column("Easting"));
  ASSERT_TRUE(Add_Index_Column("Drilled"));

  // The column is given by its field name, and true means up, false down. A move past either end
  // or an unknown name changes nothing.
  dict->RenumberIndexColOrder("Drilled", false);  // the last one down: nothing
  dict->RenumberIndexColOrder("Missing", true);
  dict->RenumberIndexColOrder("Name", true);  // the first one up: nothing
  EXPECT_EQ(Column_Values(dict->cdIndexField, "Field"), (std::vector<std::string>{"Name", "Easting", "Drilled"}));
  dict->RenumberIndexColOrder("Drilled", true);
  dict->RefreshTable(dict->cdIndexField);
  EXPECT_EQ(Column_Values(dict->cdIndexField, "Field"), (std::vector<std::string>{"Name", "Drilled", "Easting"}));

  dict->cdIndexField.First();
  dict->cdIndexField.Delete();
  dict->RefreshTable(dict->cdIndexField);
  EXPECT_EQ(Column_Values(dict->cdIndexField, "Field"), (std::vector<std::string>{"Drilled", "Easting"}));
  // Deleting Name leaves Drilled with 1 and Easting with 2; the renumbering closes the gap to 0
  // and 1.
  EXPECT_EQ(Column_Values(dict->cdIndexField, "ColOrder"), (std::vector<std::string>{"0", "1"}));

  // A whole index: asked, and Cancel keeps it.
  messages.ok_cancel_answer = TMessageAnswer::Cancel;
  EXPECT_THROW(dict->cdIndex.Delete(), EZardozAbort);
  EXPECT_EQ(Last_Message(), "You about to delete the index: 'Name'.  Are you sure?");
  EXPECT_EQ(dict->cdIndexField.RecordCount(), 2);
  messages.ok_cancel_answer = TMessageAnswer::Ok;
  int renumbered = 0;
  // The handler is replaced by a counter: renumbering would post rows, so zero shows that the
  // cascade deletes without it.
  dict->cdIndexField.AfterPost = [&](TClientDataSet&) { ++renumbered; };
  dict->cdIndex.Delete();
  EXPECT_EQ(renumbered, 0);
  EXPECT_TRUE(dict->IndexFields().empty());
  dict->cdIndexField.SetFiltered(false);
  for (dict->cdIndexField.First(); !dict->cdIndexField.Eof(); dict->cdIndexField.Next())
    EXPECT_NE(dict->cdIndexField.FieldByName("Field").AsString(), "Easting");
}

TEST_F(EditingTest, a_table_delete_asks_and_takes_its_indexes_and_fields_unless_an_index_is_kept) {
  Go_To_Table("Lithology");
  const std::int64_t table = dict->cdTable.FieldByName("TableId").AsInteger();
  // Counts in the whole dataset and not in the filtered view, so rows left behind are found
  // whichever table is current. Each comparison adds 0 or 1, and the filter is back on at the end.
  auto count_of = [&](TClientDataSet& ds) {
    ds.SetFiltered(false);
    int n = 0;
    for (ds.First(); !ds.Eof(); ds.Next()) n += ds.FieldByName("TableId").AsInteger() == table;
    ds.SetFiltered(true);
    return n;
  };
  // The second question (the first index) is answered Cancel: the cascade stops.
  int questions = 0;
  // Questions come for the table first and then for its indexes, so cancelling the second one
  // stops a delete that was already agreed to for the table.
  class TCountingFace : public IMessageFace {
   public:
    explicit TCountingFace(int& count) : m_count(count) {}
    TMessageAnswer Show(const TMessageRequest&) override {
      return ++m_count == 2 ? TMessageAnswer::Cancel : TMessageAnswer::Ok;
    }

   private:
    int& m_count;
  } face(questions);
  Set_Message_Face(&face);
  EXPECT_THROW(dict->cdTable.Delete(), EZardozAbort);
  // The recorder goes back in before anything else is asked, because the counting face lives only
  // as long as this test.
  Set_Message_Face(&messages);
  EXPECT_TRUE(dict->cdTable.Locate("TableName", {TDbValue::Text("Lithology")}));
  EXPECT_EQ(count_of(dict->cdField), 7);
  EXPECT_EQ(count_of(dict->cdIndex), 2);

  messages.requests.clear();
  dict->cdTable.Delete();
  EXPECT_EQ(messages.requests.front().text,
            "You about to delete the table: 'Lithology', all of its fields and indicies.  Are you sure?");
  EXPECT_EQ(messages.requests.size(), 3u);  // the table and its two indexes
  EXPECT_FALSE(dict->cdTable.Locate("TableName", {TDbValue::Text("Lithology")}));
  EXPECT_EQ(count_of(dict->cdField), 0);
  EXPECT_EQ(count_of(dict->cdIndex), 0);
}

TEST_F(EditingTest, field_rows_take_sizes_from_their_type_and_are_checked_before_they_are_posted) {
  Go_To_Table("Location");
  const int fields = dict->cdField.RecordCount();
  auto type_id = [&](const char* name) {
    return dict->cdFieldType.Lookup("Name", {TDbValue::Text(name)}, "FieldTypeId");
  };

  dict->cdField.Append();
  EXPECT_EQ(dict->cdField.FieldByName("ColOrder").AsInteger(), fields + 1);
  EXPECT_EQ(dict->cdField.FieldByName("TableId").AsInteger(), dict->cdTable.FieldByName("TableId").AsInteger());
  dict->cdField.FieldByName("FieldName").SetAsString("Owner");
  struct TTypeCase {
    const char* type;
    int size;
  };
  for (const TTypeCase& c :
       {TTypeCase{"String", 50}, TTypeCase{"List", 255}, TTypeCase{"BitmapFile", 200}, TTypeCase{"Integer", 4}}) {
    // Setting the type writes the size at once, before any post, and a later type overwrites the
    // size of the earlier one.
    dict->cdField.FieldByName("ColTypeId").SetValue(type_id(c.type));
    EXPECT_EQ(dict->cdField.FieldByName("Size").AsInteger(), c.size) << c.type;
  }

  dict->cdField.FieldByName("ColTypeId").SetValue(type_id("String"));
  for (const int bad : {0, 256}) {
    dict->cdField.FieldByName("Size").SetAsInteger(bad);
    messages.requests.clear();
    // 0 and 256 lie just outside the range at either end. A refused post leaves the row open for
    // editing, so the same row is corrected and posted further down.
    EXPECT_THROW(dict->cdField.Post(), EZardozAbort) << bad;
    EXPECT_EQ(Last_Message(), "Invalid Value for Field Size! Must be between 1 and 255");
  }
  dict->cdField.FieldByName("Size").SetAsInteger(60);
  dict->cdField.FieldByName("IsForeignKey").SetAsBoolean(true);
  EXPECT_THROW(dict->cdField.Post(), EZardozAbort);
  EXPECT_EQ(Last_Message(), "All the foreign key references must be entered.");
  dict->cdField.FieldByName("IsForeignKey").SetAsBoolean(false);
  // A reference on a field that is not a foreign key is no error: the post clears it, which the
  // null check below shows.
  dict->cdField.FieldByName("ForeignTableId").SetAsInteger(1);
  dict->cdField.Post();
  EXPECT_TRUE(dict->cdField.FieldByName("ForeignTableId").IsNull());
  EXPECT_FALSE(dict->cdField.FieldByName("IsRequired").AsBoolean());

  // Booleans and keys become required; an unknown type is a database error.
  dict->cdField.Edit();
  dict->cdField.FieldByName("ColTypeId").SetValue(type_id("Boolean"));
  dict->cdField.Post();
  EXPECT_TRUE(dict->cdField.FieldByName("IsRequired").AsBoolean());
  dict->cdField.Edit();
  try {
    // The type is checked on assignment, so the exception comes here and not at a post.
    dict->cdField.FieldByName("ColTypeId").SetAsInteger(99);
    FAIL() << "an unknown type was taken";
  } catch (const EDbError& e) {
    EXPECT_EQ(std::string(e.what()), "Bad Field Type: (99) " + system.string() + "/");
  }
  dict->cdField.Cancel();
}

TEST_F(EditingTest, fields_move_one_place_and_are_renumbered_in_their_order) {
  Go_To_Table("Location");
  const std::vector<std::string> names = Column_Values(dict->cdField, "FieldName");
  dict->cdField.First();
  dict->RenumberFieldColOrder(true);  // the first up: nothing
  dict->cdField.Last();
  dict->RenumberFieldColOrder(false);  // the last down: nothing
  dict->RefreshTable(dict->cdField);
  EXPECT_EQ(Column_Values(dict->cdField, "FieldName"), names);

  ASSERT_TRUE(dict->cdField.Locate("FieldName", {TDbValue::Text("Easting")}));
  dict->RenumberFieldColOrder(true);
  EXPECT_EQ(dict->cdField.FieldByName("FieldName").AsString(), "Easting");
  dict->RefreshTable(dict->cdField);
  // Easting stood fourth, behind Enabled, and the two have changed places; the cursor went along
  // with the moved row.
  EXPECT_EQ(Column_Values(dict->cdField, "FieldName"),
            (std::vector<std::string>{"BhId", "Name", "Easting", "Enabled", "Notes", "Drilled"}));

  // Gaps and repeats in the order numbers become 1, 2, 3 ...
  for (dict->cdField.First(); !dict->cdField.Eof(); dict->cdField.Next()) {
    dict->cdField.Edit();
    dict->cdField.FieldByName("ColOrder").SetAsInteger(dict->cdField.FieldByName("ColOrder").AsInteger() * 10);
    dict->cdField.Post();
  }
  dict->RenumberFields();
  EXPECT_EQ(Column_Values(dict->cdField, "ColOrder"), (std::vector<std::string>{"1", "2", "3", "4", "5", "6"}));
  EXPECT_EQ(dict->cdField.IndexFieldNames(), "TableId;ColOrder");
}

TEST_F(EditingTest, a_program_field_is_dropped_only_with_permission_and_then_from_database_and_dictionary) {
  ov_test::ScopedEnvironment environment;
  Zardoz_Create("", (folder / "run.log").string());
  const std::string connection = "Provider=SQLite;Data Source=" + (folder / "p.sqlite").string();
  dict->CreateNewJetDatabase(connection);
  TDbConnection db;
  db.Open(connection);
  // Asks the database itself, so each drop is checked apart from what the dictionary says.
  auto has_column = [&](const char* name) {
    for (const TDbColumnInfo& column : db.Columns("Lithology"))
      if (column.Name == name) return true;
    return false;
  };

  // The last argument is the permission to drop a program field. The message speaks of To, the
  // caption of Depth2, whereas the unknown field below is named as it was asked for.
  dict->DeleteField(db, "Lithology", "Depth2", false);
  EXPECT_EQ(Last_Message(), "The field To is a Orvane field and cannot be deleted.");
  EXPECT_TRUE(has_column("Depth2"));
  dict->DeleteField(db, "lithology", "Nothing", true);
  EXPECT_EQ(Last_Message(), "The field Nothing was not found.");
  messages.requests.clear();
  dict->DeleteField(db, "NoTable", "Depth2", true);
  EXPECT_TRUE(messages.requests.empty());

  // An indexed column goes too; the table's other index stays.
  dict->DeleteField(db, "LITHOLOGY", "depth1", true);
  EXPECT_FALSE(has_column("Depth1"));
  EXPECT_FALSE(dict->cdField.Locate("FieldName", {TDbValue::Text("Depth1")}));
  EXPECT_EQ(dict->cdField.RecNo(), 1);

  // A drop that the database refuses says so and keeps the field in the
  // dictionary; the column and its values stay.
  db.Execute("UPDATE [Lithology] SET [Comment] = 'kept'");
  // From here SQLite refuses writes on this connection, so the value had to be stored before.
  // Writing is turned on again ahead of the second, successful attempt.
  db.Execute("PRAGMA query_only = ON");
  messages.requests.clear();
  EXPECT_FALSE(dict->DeleteField(db, "Lithology", "Comment", true));
  db.Execute("PRAGMA query_only = OFF");
  // Only the beginning is compared: rfind with position 0 matches at the start of the text or not
  // at all.
  EXPECT_EQ(Last_Message().rfind("The field Comment could not be deleted.", 0), 0u) << Last_Message();
  EXPECT_TRUE(has_column("Comment"));
  EXPECT_TRUE(dict->cdField.Locate("FieldName", {TDbValue::Text("Comment")}));
  EXPECT_TRUE(dict->DeleteField(db, "Lithology", "Comment", true));
  EXPECT_FALSE(has_column("Comment"));
  db.Close();
  Zardoz_Destroy();
}

TEST_F(EditingTest, a_foreign_key_resolves_to_its_key_and_result_fields) {
  Go_To_Table("Lithology");
  ASSERT_TRUE(dict->cdField.Locate("FieldName", {TDbValue::Text("LithTypeId")}));
  dict->RefreshTable(dict->cdForeignField);
  std::string key = "kept", result = "kept", label = "kept";
  int size = -1;
  dict->GetForeignKeyData(dict->cdField.FieldByName("ForeignFieldId").AsInteger(),
                          dict->cdField.FieldByName("ForeignResultFieldId").AsInteger(), key, result, size, label);
  EXPECT_EQ(key, "LithTypeId");
  EXPECT_EQ(result, "Name");
  EXPECT_EQ(size, 30);
  EXPECT_EQ(label, "Lithology");
  EXPECT_TRUE(dict->cdForeignField.Filtered());

  // Unknown ids leave the output arguments as they were, so a caller still sees the values of the
  // call before.
  dict->GetForeignKeyData(9999, 9998, key, result, size, label);
  EXPECT_EQ(key, "LithTypeId");
  EXPECT_EQ(size, 30);
}

}  // namespace
