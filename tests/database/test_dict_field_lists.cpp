/*
 * Tests what a TdmDict builds out of its stored rows and how new rows get into them. For an
 * editor, CreateDataSet writes the SQL, CreatePersistentFields adds the editing fields, and the
 * borehole parameter is set before the query is opened. Further cases cover the lists of fields a
 * user may choose from, the clean-up of stored sort orders, and the adding of fields, tables and
 * columns. Many of these calls work on the current table or tab sheet, so the cases position it
 * first.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "core/zardoz.h"
#include "database/data_packet.h"
#include "database/edit_fields.h"
#include "core/db/db_connection.h"
#include "core/db/db_error.h"
#include "small_dictionary.h"

namespace {

namespace fs = std::filesystem;
using ov_test::SmallDictTest;

class FieldListTest : public SmallDictTest {
 protected:
  void SetUp() override {
    SmallDictTest::SetUp();
    Open_Small_Dictionary();
  }
  // Walks the fields of the current table in their order and ends past the last one, so a case
  // that goes on with a field has to locate it again.
  std::vector<std::string> Field_Names() {
    std::vector<std::string> names;
    for (dict->cdField.First(); !dict->cdField.Eof(); dict->cdField.Next())
      names.push_back(dict->cdField.FieldByName("FieldName").AsString());
    return names;
  }
};

// ---------------------------------------------------------------- datasets

TEST_F(FieldListTest, queries_select_the_shown_fields_with_a_borehole_filter_and_the_preferred_order) {
  // A field none of shown, required, editable or computed is left out.
  Go_To_Table("Lithology");
  ASSERT_TRUE(dict->cdField.Locate("FieldName", {TDbValue::Text("Picture")}));
  dict->cdField.Edit();
  dict->cdField.FieldByName("IsDisplayed").SetAsBoolean(false);
  dict->cdField.FieldByName("IsEditable").SetAsBoolean(false);
  dict->cdField.Post();

  // This connection is never opened: the SQL is built from the dictionary alone.
  TDbConnection unopened;
  const std::pair<const char*, const char*> cases[] = {
      {"Location",
       "SELECT [Location].[BhId], [Location].[Name], [Location].[Enabled], [Location].[Easting], [Location].[Notes], "
       "[Location].[Drilled]\r\n FROM [Location]\r\n ORDER BY [Name]"},
      {"lithology",
       "SELECT [lithology].[LithId], [lithology].[BhId], [lithology].[LithTypeId], [lithology].[Depth1], "
       "[lithology].[Depth2], [lithology].[Comment]\r\n FROM [lithology]\r\n WHERE ([BhId] = :BhId) \r\n"
       " ORDER BY [BhId], [Depth1]"},
      {"Section", "SELECT [Section].[SectionId], [Section].[Title]\r\n FROM [Section]"},
  };
  for (const auto& [table, sql] : cases) {
    const auto query = dict->CreateDataSet(table, unopened, nullptr);
    // The table name goes into the SQL and the query's name as the caller spelled it, so lithology
    // stays in lower case. Location holds BhId too but gets no filter on it, and Section has
    // neither filter nor order.
    EXPECT_EQ(query->SQL(), sql);
    EXPECT_EQ(query->Name(), std::string("qrym") + table);
    EXPECT_EQ(query->Parameters().size(), std::string(sql).find(":BhId") != std::string::npos ? 1u : 0u);
  }
  try {
    dict->CreateDataSet("Nowhere", unopened, nullptr);
    FAIL() << "a table the dictionary lacks";
  } catch (const EDbError& e) {
    EXPECT_STREQ(e.what(), "Table 'Nowhere' not found in data dictionary.");
  }
  try {
    // Section is a known table, as its query above shows; what it lacks is a tab sheet, and the
    // message ends in (TabSheet) to tell the two failures apart.
    dict->PositionCdTabSheet("Section");
    FAIL() << "a table without a tab sheet";
  } catch (const EDbError& e) {
    EXPECT_STREQ(e.what(), "Table 'Section' not found in data dictionary (TabSheet).");
  }
  dict->PositionCdTabSheet("lithology");
  EXPECT_EQ(dict->cdTabColumn.FieldByName("FieldName").AsString(), "Depth1");
}

TEST_F(FieldListTest, persistent_fields_carry_the_editing_class_and_settings_of_their_type) {
  TDbConnection unopened;
  auto query = dict->CreateDataSet("Lithology", unopened, nullptr);
  dict->CreatePersistentFields("Lithology", *query);

  struct TExpected {
    const char* field;
    const char* class_name;
    bool visible, read_only;
    int size, width, tag;
  };
  // The key to Location gets no lookup; the key to the type table gets one,
  // placed before it.
  const TExpected expected[] = {
      {"LithId", "TAutoIncField", false, true, 0, 0, 0},
      {"BhId", "TIntegerField", false, false, 0, 0, 0},
      {"LithType", "TWideStringLookupField", true, false, 30, 0, 0},
      {"LithTypeId", "TIntegerField", true, false, 0, 0, 0},
      {"Depth1", "TFloatField", true, false, 0, 0, 0},
      {"Depth2", "TFloatField", true, false, 0, 0, 0},
      {"Picture", "TBitmapFileField", true, false, 5, 0, 0},
      {"Comment", "TWideStringField", true, false, 20, 0, 5},
  };
  const auto& fields = query->PersistentFields();
  // Eight entries come from seven stored fields and one lookup. A wrong count ends the test here,
  // because the loop and the fixed positions below rely on it.
  ASSERT_EQ(fields.size(), std::size(expected));
  for (size_t i = 0; i < fields.size(); ++i) {
    const TEditField& f = *fields[i];
    const TExpected& e = expected[i];
    SCOPED_TRACE(e.field);
    EXPECT_EQ(f.FieldName, e.field);
    EXPECT_STREQ(f.ClassName(), e.class_name);
    EXPECT_EQ(f.Visible, e.visible);
    EXPECT_EQ(f.ReadOnly, e.read_only);
    EXPECT_EQ(f.Size, e.size);
    EXPECT_EQ(f.DisplayWidth, e.width);
    EXPECT_EQ(f.Tag, e.tag);
  }
  EXPECT_NE(dynamic_cast<const TFileField*>(fields[6].get()), nullptr);
  const auto* depth = dynamic_cast<const TFloatField*>(fields[4].get());
  ASSERT_NE(depth, nullptr);
  EXPECT_EQ(depth->DisplayFormat, "#,##0.0######");
  EXPECT_EQ(depth->DisplayLabel, "From");
  EXPECT_TRUE(depth->Required);
  EXPECT_EQ(depth->Name, "LithologyDepth1");

  const TEditField& lookup = *fields[2];
  // Names are put together in two ways: an ordinary field has table plus field, as in
  // LithologyDepth1, while a lookup has the query's name plus its own, qrymLithology plus
  // LithType. The lookup matches the row's LithTypeId to the same column of qryFkLithType and
  // shows Name from there.
  EXPECT_EQ(lookup.Name, "qrymLithologyLithType");
  EXPECT_EQ(lookup.KeyFields, "LithTypeId");
  EXPECT_EQ(lookup.LookupKeyFields, "LithTypeId");
  EXPECT_EQ(lookup.LookupResultField, "Name");
  EXPECT_EQ(lookup.DisplayLabel, "Lithology");
  ASSERT_NE(lookup.LookupDataSet, nullptr);
  EXPECT_EQ(lookup.LookupDataSet->Name(), "qryFkLithType");
  // The lookup query has fields of its own; a colour column takes its picker.
  EXPECT_STREQ(lookup.LookupDataSet->FindEditField("Color")->ClassName(), "TColorField");
  // A String field of size 5 would be widened; one of size 40 is not.
  auto boreholes = dict->CreateDataSet("Location", unopened, nullptr);
  dict->CreatePersistentFields("Location", *boreholes);
  EXPECT_EQ(boreholes->FindEditField("Name")->DisplayWidth, 0);
  EXPECT_EQ(boreholes->FindEditField("Notes")->DisplayWidth, 220);
  EXPECT_STREQ(boreholes->FindEditField("Drilled")->ClassName(), "TDateTimeField");
  EXPECT_EQ(boreholes->FindEditField("Enabled")->DefaultExpression, "True");
}

TEST_F(FieldListTest, an_editor_dataset_reads_one_borehole_with_its_lookups_and_read_only_keys) {
  ov_test::ScopedEnvironment environment;
  Zardoz_Create("", (folder / "run.log").string());
  const std::string connection = "Provider=SQLite;Data Source=" + (folder / "p.sqlite").string();
  dict->CreateNewJetDatabase(connection);
  TDbConnection db;
  db.Open(connection);
  db.Execute("INSERT INTO [Location] ([Name]) VALUES ('B-1')");
  db.Execute("INSERT INTO [Location] ([Name]) VALUES ('B-2')");
  db.Execute("INSERT INTO [LithType] ([Name]) VALUES ('Sand')");
  db.Execute("INSERT INTO [LithType] ([Name]) VALUES ('Clay')");
  // The rows above are numbered from 1 in the order of insertion, so Sand is type 1 and Clay type
  // 2. Borehole 1 therefore has Clay and borehole 2 has Sand.
  db.Execute("INSERT INTO [Lithology] ([BhId], [LithTypeId], [Depth1]) VALUES (1, 2, 0)");
  db.Execute("INSERT INTO [Lithology] ([BhId], [LithTypeId], [Depth1]) VALUES (2, 1, 3)");

  int inserted = 0;
  {
    auto query = dict->CreateDataSet("Lithology", db, [&](TDbQuery&) { ++inserted; });
    dict->CreatePersistentFields("Lithology", *query);
    // The parameter has to be set before Open, since the query filters on it: 2 selects the single
    // row of B-2, whose type 1 is shown as Sand. Clay would mean that the wrong borehole or type
    // row was read.
    query->ParamByName("BhId").Value = TDbValue::Integer(2);
    query->Open();
    ASSERT_EQ(query->RecordCount(), 1);
    EXPECT_EQ(query->FindEditField("LithType")->Value().AsString(), "Sand");
    EXPECT_TRUE(query->FieldByName("LithId").ReadOnly);
    EXPECT_EQ(query->FieldByName("LithTypeId").DefaultExpression, "");
    query->Append();
    EXPECT_EQ(inserted, 1);
    query->Cancel();
  }
  // The query went out of scope with the block above, so it is destroyed before its connection is
  // closed.
  db.Close();
  Zardoz_Destroy();
}

// ---------------------------------------------------------------- field lists

TEST_F(FieldListTest, field_lists_offer_the_fields_a_user_may_choose) {
  std::vector<std::string> list;
  dict->ListLocationFields(&list, false);
  // BhId is not offered in either form; the flag decides only about Name.
  EXPECT_EQ(list, (std::vector<std::string>{"Enabled", "Easting", "Notes", "Drilled"}));
  list.clear();
  dict->ListLocationFields(&list, true);
  EXPECT_EQ(list, (std::vector<std::string>{"Name", "Enabled", "Easting", "Notes", "Drilled"}));
  dict->ListLocationFields(nullptr, true);
  list.clear();
  dict->ListLocationFieldsWType(&list, false);
  EXPECT_EQ(list, (std::vector<std::string>{"Enabled=Boolean", "Easting=Float", "Notes=Memo", "Drilled=Datetime"}));
  list.clear();
  dict->ListTableFields("Lithology", list, true);
  // This list holds captions and not field names: Depth1 appears as From and Depth2 as To. The
  // keys LithId and BhId are left out.
  EXPECT_EQ(list, (std::vector<std::string>{"Lithology name", "From", "To", "Picture", "Comment"}));
}

TEST_F(FieldListTest, stored_sort_fields_lose_the_names_that_are_no_fields) {
  dict->PositionCdTable("Location");
  struct TCase {
    const char* before;
    bool changed;
    const char* after;
  };
  const TCase cases[] = {
      {"Name DESC,Owner", true, "Name"},
      {"Easting desc", false, "Easting desc"},
      {"Name,Easting", false, "Name,Easting"},
      {"Name, Easting", true, "Name"},  // split strictly at ","
      {"Owner", true, ""},
  };
  // A list is rewritten only when a name has to go, and rewriting drops the directions: Name
  // DESC,Owner comes out as Name, while Easting desc is left as it is. With a space after the
  // comma, the second part keeps that space and matches no field. When nothing remains the list is
  // empty and the result is still true.
  for (const TCase& c : cases) {
    std::string list = c.before;
    EXPECT_EQ(dict->CheckLocationIndex(list), c.changed) << c.before;
    EXPECT_EQ(list, c.after) << c.before;
  }
}

// ---------------------------------------------------------------- additions

TEST_F(FieldListTest, fields_are_added_under_the_rules_and_refused_by_result) {
  struct TCase {
    const char* table;
    const char* name;
    const char* caption;
    const char* type;
    int size;
    bool added;
    const char* stored_name;
    const char* stored_caption;
    int order;
  };
  // Location starts with 6 fields, so the three accepted ones are numbered 7, 8 and 9. Well
  // (Owner) 2 loses its spaces and brackets, and an empty caption is replaced by the cleaned name.
  // Names and captions are compared without regard to case. Size 0 is refused for a String but
  // accepted for a Float and a Boolean.
  const TCase cases[] = {
      {"location", "Well (Owner) 2", "", "String", 30, true, "WellOwner2", "WellOwner2", 7},
      {"Location", "Depth", "Total Depth", "float", 0, true, "Depth", "Total Depth", 8},
      {"Location", "Flag", "", "Boolean", 0, true, "Flag", "Flag", 9},
      {"Location", "Code", "", "String", 0, false, "", "", 0},
      {"Location", "Other", "total depth", "Float", 0, false, "", "", 0},  // caption taken
      {"Location", "easting", "", "Float", 0, false, "", "", 0},           // name taken
      {"Location", "Kind", "", "Colour", 0, false, "", "", 0},             // no such type
      {"Nowhere", "Kind", "", "Float", 0, false, "", "", 0},
      {" ", "Kind", "", "Float", 0, false, "", "", 0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The rows are counted with the filter off, so that a row added to another table would show
    // too; the filter is back on before AddAField runs.
    const int before = [&] {
      dict->cdField.SetFiltered(false);
      const int n = dict->cdField.RecordCount();
      dict->cdField.SetFiltered(true);
      return n;
    }();
    EXPECT_EQ(dict->AddAField(c.table, c.name, c.caption, "", c.type, true, c.size, false), c.added);
    // A refused addition has to leave no open insert behind, or the next case would start in the
    // middle of it.
    EXPECT_EQ(dict->cdField.State(), TDataSetState::dsBrowse);
    dict->cdField.SetFiltered(false);
    EXPECT_EQ(dict->cdField.RecordCount(), before + (c.added ? 1 : 0));
    dict->cdField.SetFiltered(true);
    if (!c.added) continue;
    dict->RefreshTable(dict->cdField);
    ASSERT_TRUE(dict->cdField.Locate("FieldName", {TDbValue::Text(c.stored_name)}));
    EXPECT_EQ(dict->cdField.FieldByName("ShortDesc").AsString(), c.stored_caption);
    EXPECT_EQ(dict->cdField.FieldByName("LongDesc").AsString(), c.stored_caption);
    EXPECT_EQ(dict->cdField.FieldByName("ColOrder").AsInteger(), c.order);
  }
  ASSERT_TRUE(dict->cdField.Locate("FieldName", {TDbValue::Text("Flag")}));
  EXPECT_EQ(dict->cdField.FieldByName("DefaultValue").AsString(), "True");
  ASSERT_TRUE(dict->cdField.Locate("FieldName", {TDbValue::Text("WellOwner2")}));
  EXPECT_EQ(dict->cdField.FieldByName("Size").AsInteger(), 30);
  EXPECT_FALSE(dict->cdField.FieldByName("IsOV").AsBoolean());

  // A table without fields numbers its first field 0.
  Go_To_Table("Section");
  dict->ClearDataSet(dict->cdField);
  EXPECT_TRUE(dict->AddAField("Section", "Title", "", "", "String", true, 10, false));
  // AddAField counts on from the last number and, with the fields cleared, has none to go on from.
  // It then gives 0, unlike an Append on cdField, which gives the first field of a new table 1.
  EXPECT_EQ(dict->cdField.FieldByName("ColOrder").AsInteger(), 0);
}

TEST_F(FieldListTest, tables_coordinates_tab_columns_and_database_columns_are_added_to_the_dictionary) {
  dict->AddATable("lithology", "Colour", "Colours", "Colour intervals", false);
  dict->AddATable("Missing", "Other", "", "", false);
  EXPECT_FALSE(dict->cdTable.Locate("TableName", {TDbValue::Text("Other")}));
  dict->PositionCdTable("Colour");
  // The fields are copied from Lithology with one change of name: the key LithId becomes ColourId,
  // after the new table.
  EXPECT_EQ(Field_Names(),
            (std::vector<std::string>{"ColourId", "BhId", "LithTypeId", "Depth1", "Depth2", "Picture", "Comment"}));
  dict->cdField.First();
  EXPECT_EQ(dict->cdField.FieldByName("ShortDesc").AsString(), "ColourId");
  EXPECT_TRUE(dict->cdField.FieldByName("IsPrimaryKey").AsBoolean());
  ASSERT_TRUE(dict->cdField.Locate("FieldName", {TDbValue::Text("Picture")}));
  EXPECT_EQ(dict->cdField.FieldByName("Size").AsInteger(), 5);
  dict->RefreshTable(dict->cdIndex);
  // The indexes of Lithology are not copied; the new table gets a single primary one, named after
  // the table and holding only the new key.
  ASSERT_EQ(dict->cdIndex.RecordCount(), 1);
  EXPECT_EQ(dict->cdIndex.FieldByName("IndexName").AsString(), "Colour_PK");
  EXPECT_TRUE(dict->cdIndex.FieldByName("IsPrimary").AsBoolean());
  dict->RefreshTable(dict->cdIndexField);
  EXPECT_EQ(dict->IndexFields(), std::vector<std::string>{"ColourId"});
  // The source keeps its own fields.
  dict->PositionCdTable("Lithology");
  EXPECT_EQ(Field_Names().front(), "LithId");

  // Computed sample coordinates, numbered after the fields.
  dict->PositionCdTable("Colour");
  dict->AddX1Y1Z1X2Y2Z2();
  dict->RefreshTable(dict->cdField);
  EXPECT_EQ(Field_Names().back(), "Z2");
  ASSERT_TRUE(dict->cdField.Locate("FieldName", {TDbValue::Text("X1")}));
  // Colour has 7 fields, so X1 starts at 8 and the six coordinates end at 13.
  EXPECT_EQ(dict->cdField.FieldByName("ColOrder").AsInteger(), 8);
  EXPECT_EQ(dict->cdField.FieldByName("ColType").AsString(), "Float");
  EXPECT_EQ(dict->cdField.FieldByName("Prec").AsInteger(), 53);
  EXPECT_TRUE(dict->cdField.FieldByName("IsComputed").AsBoolean());
  EXPECT_FALSE(dict->cdField.FieldByName("IsDisplayed").AsBoolean());

  // A database table's columns the dictionary lacks; memos are never taken.
  ov_test::ScopedEnvironment environment;
  const std::string connection = "Provider=SQLite;Data Source=" + (folder / "c.sqlite").string();
  TDbConnection::Create_Database(connection);
  TDbConnection db;
  db.Open(connection);
  db.Execute(
      "CREATE TABLE [Section] ([SectionId] COUNTER PRIMARY KEY, [Title] TEXT(50), [Code] TEXT(12), "
      "[Length] DOUBLE, [Remarks] MEMO, [Surveyed] DATETIME)");
  TDbQuery query(db);
  query.SetSQL("SELECT * FROM [Section]");
  dict->CheckTable("Section", query, true);
  EXPECT_FALSE(query.Active());
  dict->PositionCdTable("Section");
  // Of the four columns the dictionary lacked, Code, Length and Surveyed are taken and the memo
  // Remarks is passed over.
  EXPECT_EQ(Field_Names(), (std::vector<std::string>{"SectionId", "Title", "Code", "Length", "Surveyed"}));
  ASSERT_TRUE(dict->cdField.Locate("FieldName", {TDbValue::Text("Code")}));
  EXPECT_EQ(dict->cdField.FieldByName("Size").AsInteger(), 12);
  db.Close();

  // A grid column of the current tab sheet.
  dict->PositionCdTabSheet("Location");
  dict->InsertTabColumn(2, 70, "Total (m)", "Total", true);
  // The field name is cleaned as in AddAField, from Total (m) to Totalm. TabId comes from the
  // current tab sheet, so the sheet has to be positioned before the column is inserted.
  EXPECT_EQ(dict->cdTabColumn.FieldByName("FieldName").AsString(), "Totalm");
  EXPECT_EQ(dict->cdTabColumn.FieldByName("TabId").AsInteger(), dict->cdTabSheet.FieldByName("TabId").AsInteger());

  // The version, and the files written elsewhere.
  dict->SetVersion(31);
  EXPECT_EQ(dict->Version(), 31);
  const fs::path copy = folder / "copy";
  fs::create_directories(copy);
  dict->SaveXmlToFile(copy.string());
  // A second module reads the written files, so the version and the count below cannot come from
  // what the first one holds in memory.
  auto dictionary = TdmDict::CreateMstr();
  dictionary->Config_Folder = master.string();
  dictionary->OpenDictionary(copy.string());
  EXPECT_EQ(dictionary->Version(), 31);
  dictionary->PositionCdTable("Colour");
  // 7 copied fields and 6 coordinates make 13.
  EXPECT_EQ(dictionary->cdField.RecordCount(), 13);
}

}  // namespace
