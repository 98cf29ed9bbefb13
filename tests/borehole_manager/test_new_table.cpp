/*
 * Registers new borehole data tables in the project's dictionary and checks the fields, indexes
 * and tab sheet that result, including that failed registrations leave nothing behind. The tests
 * read the dictionary through its shared datasets: a table is positioned first, and the field and
 * index datasets then show that table's rows. Cursor, filter and sort order are therefore shared
 * state, and code that changes a filter or order has to put it back before the next lookup.
 * Registration writes the dictionary alone; the real table appears in the database once CheckDb
 * has run.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "borehole_manager/manager_fixture.h"
#include "borehole_manager/new_table.h"
#include "platform/errors/ov_error.h"
#include "database/dm.h"
#include "core/db/db_query.h"

namespace ov_test {
namespace {

class NewBoreholeTable : public ManagerProjectTest {
 protected:
  // The dictionary's field names of a table, in their column order.
  std::vector<std::string> Field_Names(const std::string& table) {
    // Positioning comes first, because it decides which table's rows cdField shows.
    dmDict->PositionCdTable(table);
    dmDict->cdField.SetIndexFieldNames("ColOrder");
    std::vector<std::string> names;
    for (dmDict->cdField.First(); !dmDict->cdField.Eof(); dmDict->cdField.Next())
      names.push_back(dmDict->cdField.FieldByName("FieldName").AsString());
    // The sort order belongs to the shared dataset, so it is cleared again for whoever uses
    // cdField next.
    dmDict->cdField.SetIndexFieldNames("");
    return names;
  }
  // "IndexName:primary:unique:field" of every index of a table.
  std::vector<std::string> Indexes(const std::string& table) {
    // Yields rows such as "Samples_PK:PU:SamplesId;", where P marks the primary and U a unique
    // index, a dash stands for "not", and each field ends in a semicolon.
    dmDict->PositionCdTable(table);
    dmDict->RefreshTable(dmDict->cdIndex);
    std::vector<std::string> rows;
    for (dmDict->cdIndex.First(); !dmDict->cdIndex.Eof(); dmDict->cdIndex.Next()) {
      // The index fields depend on the current index row, so they are refreshed inside the loop,
      // before they are read.
      dmDict->RefreshTable(dmDict->cdIndexField);
      std::string fields;
      for (dmDict->cdIndexField.First(); !dmDict->cdIndexField.Eof(); dmDict->cdIndexField.Next())
        fields += dmDict->cdIndexField.FieldByName("Field").AsString() + ";";
      rows.push_back(dmDict->cdIndex.FieldByName("IndexName").AsString() + ":" +
                     (dmDict->cdIndex.FieldByName("IsPrimary").AsBoolean() ? "P" : "-") +
                     (dmDict->cdIndex.FieldByName("IsUnique").AsBoolean() ? "U" : "-") + ":" + fields);
    }
    return rows;
  }
  int Rows_With_Table_Id(TClientDataSet& ds, const TDbValue& id) {
    int count = 0;
    ds.SetFiltered(false);
    for (ds.First(); !ds.Eof(); ds.Next()) count += ds.FieldByName("TableId").AsInteger() == id.AsInteger();
    ds.SetFiltered(true);
    return count;
  }
};

// The last member of the request chooses between intervals and points. True gives Depth1 and
// Depth2 with a coordinate triple for each end, false gives one Depth with X, Y and Z. The rest of
// the registration is the same for both cases.
TEST_P(NewBoreholeTable, RegistersTheTableWithKeysDepthsCoordinatesIndexesAndATab) {
  struct TCase {
    TNewTableRequest request;
    std::vector<std::string> fields;
  };
  const std::vector<TCase> cases = {
      {{"Samples", "Rock Samples", "Where the samples were taken", true},
       {"SamplesId", "BhId", "Depth1", "Depth2", "X1", "Y1", "Z1", "X2", "Y2", "Z2"}},
      {{"Gauges", "Gauges", "Gauges", false}, {"GaugesId", "BhId", "Depth", "X", "Y", "Z"}},
  };
  for (const TCase& c : cases) {
    const std::string& t = c.request.TableName;
    ASSERT_TRUE(Register_Borehole_Table(*dmDict, c.request)) << t;
    EXPECT_EQ(Field_Names(t), c.fields);
    // The borehole index is neither primary nor unique, since one borehole may have many rows in
    // the table.
    EXPECT_EQ(Indexes(t), (std::vector<std::string>{t + "_PK:PU:" + t + "Id;", "Borehole" + t + ":--:BhId;"}));
    // Positioned again so that the Locate and the field reads below work on this table, whatever
    // the helpers left behind.
    dmDict->PositionCdTable(t);
    EXPECT_EQ(dmDict->cdTable.FieldByName("ShortDesc").AsString(), c.request.DisplayLabel);
    EXPECT_FALSE(dmDict->cdTable.FieldByName("IsOV").AsBoolean());
    ASSERT_TRUE(dmDict->cdField.Locate("FieldName", {TDbValue::Text("BhId")}));
    // The borehole key is required but hidden: it links the row to its borehole and is not shown
    // to the user.
    EXPECT_TRUE(dmDict->cdField.FieldByName("IsForeignKey").AsBoolean());
    EXPECT_TRUE(dmDict->cdField.FieldByName("IsRequired").AsBoolean());
    EXPECT_FALSE(dmDict->cdField.FieldByName("IsDisplayed").AsBoolean());
    dmDict->PositionCdTabSheet(t);
    EXPECT_EQ(dmDict->cdTabSheet.FieldByName("Caption").AsString(), c.request.DisplayLabel);
    EXPECT_EQ(dmDict->cdTabSheet.FieldByName("Background").AsInteger(), 16775416);
    EXPECT_EQ(dmDict->cdTabSheet.FieldByName("CreateTab").AsInteger(), 1);
    EXPECT_TRUE(dmDict->cdTabSheet.FieldByName("Visible").AsBoolean());
  }
  // The dictionary's check builds the tables, with their borehole key.
  dmDict->CheckDb(dm->ADOConnection1, nullptr);
  // SamplesId is left out of the insert, so the row goes in only if the table supplies its own
  // key.
  db.Execute("INSERT INTO [Samples] ([BhId], [Depth1], [Depth2]) VALUES (:b, 1, 2)",
             {{"b", TDbValue::Integer(sample.B1)}});
  EXPECT_EQ(Rows("SELECT [Location].[Name], [Depth2] FROM [Samples] INNER JOIN [Location] ON "
                 "[Location].[BhId] = [Samples].[BhId]"),
            std::vector<std::string>{"B-1|2"});
}

// The name is matched without regard to letter case: "fracture" finds the existing Fracture table.
// Its fields stay as they were although the request also asks for two depths, and only the deleted
// tab sheet is created anew with the caption from the request.
TEST_P(NewBoreholeTable, AKnownTableWithoutATabGainsOnlyItsTab) {
  const std::vector<std::string> before = Field_Names("Fracture");
  dmDict->PositionCdTabSheet("Fracture");
  dmDict->cdTabSheet.Delete();
  ASSERT_TRUE(Register_Borehole_Table(*dmDict, {"fracture", "Cracks", "Cracks", true}));
  EXPECT_EQ(Field_Names("Fracture"), before);
  dmDict->PositionCdTabSheet("Fracture");
  EXPECT_EQ(dmDict->cdTabSheet.FieldByName("Caption").AsString(), "Cracks");
}

TEST_P(NewBoreholeTable, AFieldThatCannotBeAddedUndoesTheRegistration) {
  // Without the Float type the depth field cannot be added.
  ASSERT_TRUE(dmDict->cdFieldType.Locate("Name", {TDbValue::Text("Float")}));
  // The type list is normally read-only, and the row cannot be deleted until that is lifted.
  dmDict->cdFieldType.ReadOnly = false;
  dmDict->cdFieldType.Delete();
  const int tables = dmDict->cdTable.RecordCount();
  const int sheets = dmDict->cdTabSheet.RecordCount();
  // cdIndex normally shows the current table's indexes alone. The filter is lifted for the count,
  // so that a leftover index of any table would be noticed, and is then set again.
  dmDict->cdIndex.SetFiltered(false);
  const int indexes = dmDict->cdIndex.RecordCount();
  dmDict->cdIndex.SetFiltered(true);
  // The failure comes partway: SamplesId precedes the depth field in the column order, so there is
  // something to undo when Float turns out to be missing.
  EXPECT_FALSE(Register_Borehole_Table(*dmDict, {"Samples", "Samples", "Samples", true}));
  EXPECT_EQ(dmDict->cdTable.RecordCount(), tables);
  EXPECT_FALSE(dmDict->cdTable.Locate("TableName", {TDbValue::Text("Samples")}));
  EXPECT_EQ(dmDict->cdTabSheet.RecordCount(), sheets);
  dmDict->cdIndex.SetFiltered(false);
  EXPECT_EQ(dmDict->cdIndex.RecordCount(), indexes);
  dmDict->cdIndex.SetFiltered(true);
  dmDict->cdField.SetFiltered(false);
  // The table row is gone, so its fields can no longer be reached by positioning. The search runs
  // unfiltered over the fields of all tables and looks for the key field's name.
  bool orphan = false;
  for (dmDict->cdField.First(); !dmDict->cdField.Eof(); dmDict->cdField.Next())
    orphan = orphan || dmDict->cdField.FieldByName("FieldName").AsString() == "SamplesId";
  dmDict->cdField.SetFiltered(true);
  EXPECT_FALSE(orphan);
}

TEST_P(NewBoreholeTable, TheDescriptionIsCutAndAMissingLocationFieldWritesNothing) {
  // The limit is read from the dataset, so the test follows the dictionary's definition. The text
  // is 40 characters longer than the limit, and exactly the first `limit` characters must remain.
  const int limit = dmDict->cdTable.FieldByName("LongDesc").Size();
  ASSERT_GT(limit, 0);
  const std::string long_text(static_cast<size_t>(limit) + 40, 'd');
  ASSERT_TRUE(Register_Borehole_Table(*dmDict, {"Samples", "Samples", long_text, false}));
  dmDict->PositionCdTable("Samples");
  EXPECT_EQ(dmDict->cdTable.FieldByName("LongDesc").AsString(), long_text.substr(0, static_cast<size_t>(limit)));

  // Renaming the entry in the dictionary, not the database column, is enough to make Location's
  // Name field impossible to find.
  dmDict->PositionCdTable("Location");
  ASSERT_TRUE(dmDict->cdField.Locate("FieldName", {TDbValue::Text("Name")}));
  dmDict->cdField.Edit();
  dmDict->cdField.FieldByName("FieldName").SetAsString("Title");
  dmDict->cdField.Post();
  // Counted after Samples was registered; the same count at the end shows that "Other" left no
  // table row behind.
  const int tables = dmDict->cdTable.RecordCount();
  try {
    Register_Borehole_Table(*dmDict, {"Other", "Other", "Other", false});
    FAIL() << "no error";
  } catch (const EOvError& error) {
    EXPECT_STREQ(error.what(), "Name field was not found in Location table in dictionary");
  }
  EXPECT_EQ(dmDict->cdTable.RecordCount(), tables);
}

// Instantiates the suite for the database providers; without it the TEST_P bodies would not run.
OV_DB_PROVIDERS(NewBoreholeTable);

}  // namespace
}  // namespace ov_test
