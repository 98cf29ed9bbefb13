/*
 * Exercises the catalogue of ready-made optional fields and the editor that turns them into
 * columns of the Location table. A small catalogue file is written for each project test and
 * opened by TOptFieldTemplates, which groups, checks and stores its rows. TOptLocFields loads the
 * Location fields, takes over templates by id, renumbers the entries and deletes user fields.
 * Changes travel from the editor's entries to the dictionary and, through CheckDb or a deletion,
 * to the database; tests reopen the file or load a second editor to prove that a change was
 * stored. User messages are checked as the last box shown.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "borehole_manager/manager_fixture.h"
#include "borehole_manager/opt_field_templates.h"
#include "borehole_manager/opt_loc_fields.h"
#include "core/zardoz.h"
#include "core/db/db_catalog.h"
#include "core/db/db_connection.h"
#include "core/db/sql_tokens.h"

namespace ov_test {
namespace {

// A small catalogue: one field the Location table already has (Easting),
// an industry spelled two ways, and a gap in the ids.
constexpr const char* kCatalogue =
    R"(<?xml version="1.0" standalone="yes"?><DATAPACKET Version="2.0"><METADATA><FIELDS>)"
    R"(<FIELD attrname="OptFieldId" fieldtype="i4"/><FIELD attrname="FieldName" fieldtype="string.uni" WIDTH="100"/>)"
    R"(<FIELD attrname="ShortDesc" fieldtype="string.uni" WIDTH="200"/><FIELD attrname="LongDesc" fieldtype="string.uni" WIDTH="510"/>)"
    R"(<FIELD attrname="Industry" fieldtype="string.uni" WIDTH="200"/><FIELD attrname="ColTypeId" fieldtype="i4"/>)"
    R"(<FIELD attrname="Size" fieldtype="i4"/></FIELDS><PARAMS/></METADATA><ROWDATA>)"
    R"(<ROW OptFieldId="1" FieldName="Operator" ShortDesc="Operator" LongDesc="Operating company" Industry="Petroleum" ColTypeId="11" Size="0"/>)"
    R"(<ROW OptFieldId="2" FieldName="Easting" ShortDesc="Easting copy" Industry="petroleum" ColTypeId="3" Size="0"/>)"
    R"(<ROW OptFieldId="5" FieldName="PumpRate" ShortDesc="Pumping Rate" LongDesc="Yield" Industry="Water Wells" ColTypeId="3" Size="0"/>)"
    R"(</ROWDATA></DATAPACKET>)";

// The question as the editor window asks it: the confirmation box.
bool window_confirm(const std::string& question) { return Zardoz_Confirm(question); }

class OptionalFields : public ManagerProjectTest {
 protected:
  std::filesystem::path catalogue;

  // A skip raised in the base SetUp ends that function only, so control comes back here. The check
  // returns before the environment is used. The stream is a temporary, closed at the end of its
  // statement, so the catalogue is complete on disk when a test opens it.
  void SetUp() override {
    ManagerProjectTest::SetUp();
    if (IsSkipped()) return;
    catalogue = environment->root() / "OptFields.xml";
    std::ofstream(catalogue, std::ios::binary) << kCatalogue;
  }
  // Industries stand at the left margin and their fields below, as in "  2 Easting copy *"; the
  // star marks a field that the Location table already has.
  static std::vector<std::string> Tree(TOptFieldTemplates& templates) {
    std::vector<std::string> lines;
    for (const TTemplateIndustry& industry : templates.Catalogue()) {
      lines.push_back(industry.Industry);
      for (const TTemplateField& field : industry.Fields)
        lines.push_back("  " + std::to_string(field.OptFieldId) + " " + field.ShortDesc + (field.Present ? " *" : ""));
    }
    return lines;
  }
  // The emptiness test must come first, since back() on an empty vector is undefined. Earlier
  // boxes are ignored.
  bool Last_Box_Is(const std::string& text) {
    const std::vector<std::string> boxes = box_messages();
    return !boxes.empty() && boxes.back() == text;
  }
  // Asks the database itself and not the dictionary, so it tells whether a column was really
  // created or dropped.
  bool Location_Has_Column(const std::string& name) {
    for (const TDbColumnInfo& column : db.Columns("Location"))
      if (Sql_Same_Name(column.Name, name)) return true;
    return false;
  }
  // Gives lines such as "Name||0|disabled": field name, group, position in the group, and a mark
  // on entries that are not enabled.
  static std::vector<std::string> Entries(const TOptLocFields& editor) {
    std::vector<std::string> lines;
    for (const TOptField& e : editor.Opts)
      lines.push_back(e.FieldName + "|" + e.Group + "|" + std::to_string(e.ColIndex) + (e.Enabled ? "" : "|disabled"));
    return lines;
  }
  // An absent field gives Opts.size(). The tests compare with that value to show absence, and pass
  // it to Delete_Entry as "nothing selected", so the result must be checked before it is used as
  // an index.
  static size_t Index_Of(const TOptLocFields& editor, const std::string& field) {
    for (size_t i = 0; i < editor.Opts.size(); ++i)
      if (editor.Opts[i].FieldName == field) return i;
    return editor.Opts.size();
  }
};

TEST_P(OptionalFields, CatalogueGroupsIndustriesAndMarksFieldsTheLocationTableHas) {
  TOptFieldTemplates templates(*dmDict);
  ASSERT_TRUE(templates.Open(catalogue.string()));
  // The two spellings of one industry share the root of the first row.
  EXPECT_EQ(Tree(templates), (std::vector<std::string>{"petroleum", "  2 Easting copy *", "  1 Operator", "Water Wells",
                                                       "  5 Pumping Rate"}));
  // This is the highest id in use, not the number of rows: ids 1, 2 and 5 give 5, and the next new
  // row gets 6.
  EXPECT_EQ(templates.OptFieldsIndex, 5);
  EXPECT_EQ(templates.Industries(), (std::vector<std::string>{"petroleum", "Water Wells"}));

  // The program's own catalogue is seeded from the shipped tables.
  const std::string own = TOptFieldTemplates::Default_File_Name();
  EXPECT_TRUE(std::filesystem::exists(own));
  TOptFieldTemplates shipped(*dmDict);
  ASSERT_TRUE(shipped.Open(own));
  EXPECT_GE(shipped.Industries().size(), 3u);
}

// The box names the template file without its path, and the catalogue object stays usable but
// empty.
TEST_P(OptionalFields, MissingCatalogueOrLocationTableIsReported) {
  TOptFieldTemplates templates(*dmDict);
  EXPECT_FALSE(templates.Open((environment->root() / "none.xml").string()));
  EXPECT_TRUE(Last_Box_Is("The template file \"OptFields\" was not found."));
  EXPECT_TRUE(templates.Catalogue().empty());
}

TEST_P(OptionalFields, CatalogueRowsAreCheckedCompletedAndSavedOnClose) {
  // Declared outside the inner block so that it outlives the catalogue object, whose callback
  // writes to it. Leaving the block destroys that object, and the file is reopened only
  // afterwards.
  std::vector<std::pair<std::int64_t, bool>> stored;
  {
    TOptFieldTemplates templates(*dmDict);
    ASSERT_TRUE(templates.Open(catalogue.string()));
    templates.OnStored = [&](std::int64_t id, bool inserted) { stored.emplace_back(id, inserted); };
    TClientDataSet& rows = templates.cdOptfield;
    ASSERT_TRUE(templates.Locate_Id(1));  // the current industry becomes Petroleum

    // Refused rows stay in insert state with the reason shown.
    const std::vector<std::pair<std::string, std::string>> refusals = {
        {"", "The Fieldname cannot be blank."},
        {"easting", "The Fieldname \"easting\" is already in use."},
        {"Depth; DROP TABLE Location", "The Fieldname \"Depth; DROP TABLE Location\" is not a valid field name."},
        {"1st", "The Fieldname \"1st\" is not a valid field name."}};
    // One appended row serves all four refusals. A refused Post throws and leaves the row in
    // insert state, so the next name can be tried on it. The checks cover a blank name, one that
    // Location already has in another letter case, and two that are not identifiers.
    rows.Append();
    rows.FieldByName("ColTypeId").SetAsInteger(11);
    for (const auto& [name, message] : refusals) {
      rows.FieldByName("FieldName").SetAsString(name);
      EXPECT_THROW(rows.Post(), EZardozAbort) << name;
      EXPECT_TRUE(Last_Box_Is(message)) << name;
      EXPECT_EQ(rows.State(), TDataSetState::dsInsert);
    }
    // A String of size 0 gets 50; label, description and industry follow.
    rows.FieldByName("FieldName").SetAsString("Choke");
    rows.FieldByName("Size").SetAsInteger(0);
    rows.Post();
    // The highest id plus one: 5 gives 6, and the gap at 3 and 4 is not filled.
    EXPECT_EQ(rows.FieldByName("OptFieldId").AsInteger(), 6);
    EXPECT_EQ(rows.FieldByName("Size").AsInteger(), 50);
    EXPECT_EQ(rows.FieldByName("ShortDesc").AsString(), "Choke");
    EXPECT_EQ(rows.FieldByName("LongDesc").AsString(), "Choke");
    // Taken from the row located above, in that row's spelling, since no industry was entered.
    EXPECT_EQ(rows.FieldByName("Industry").AsString(), "Petroleum");

    // A new industry, and a field type of fixed length keeps no size.
    rows.Append();
    rows.FieldByName("FieldName").SetAsString("Permit");
    rows.FieldByName("ShortDesc").SetAsString("Permit Date");
    rows.FieldByName("Industry").SetAsString("Regulation");
    rows.FieldByName("ColTypeId").SetAsInteger(2);
    rows.Post();
    EXPECT_TRUE(rows.FieldByName("Size").IsNull());
    // Posting a row makes its industry the current one.
    EXPECT_EQ(templates.CurIndustry, "Regulation");

    // A field the Location table has cannot be edited here.
    ASSERT_TRUE(templates.Locate_Id(2));
    // Edit itself is refused, so the dataset stays in browse state and no edit has to be
    // cancelled.
    EXPECT_THROW(rows.Edit(), EZardozAbort);
    EXPECT_TRUE(Last_Box_Is("The Field \"Easting copy\" is already in use and cannot be edited here."));
    EXPECT_EQ(rows.State(), TDataSetState::dsBrowse);
  }
  // Both rows are reported as inserted, in the order of posting. The four refused attempts and the
  // refused edit report nothing.
  EXPECT_EQ(stored, (std::vector<std::pair<std::int64_t, bool>>{{6, true}, {7, true}}));

  TOptFieldTemplates again(*dmDict);
  ASSERT_TRUE(again.Open(catalogue.string()));
  // Within an industry the fields are sorted by label, so Choke comes between Easting copy and
  // Operator although its id is higher than both.
  EXPECT_EQ(Tree(again),
            (std::vector<std::string>{"petroleum", "  2 Easting copy *", "  6 Choke", "  1 Operator", "Regulation",
                                      "  7 Permit Date", "Water Wells", "  5 Pumping Rate"}));
}

// The count chooses between "1 new field" and "3 new fields", and the names are joined by commas
// on one line.
TEST(OptionalFieldTemplates, AddQuestionCountsTheChosenFields) {
  EXPECT_EQ(
      TOptFieldTemplates::Add_Question({"Operator"}),
      "Appending New Fields: \n  Operator\n\nYou are about to add 1 new field to the Location Table.\nAre you sure?");
  EXPECT_EQ(TOptFieldTemplates::Add_Question({"A", "B", "C"}),
            "Appending New Fields: \n  A, B, C\n\nYou are about to add 3 new fields to the Location Table.\n"
            "Are you sure?");
}

TEST_P(OptionalFields, LocationFieldsAreListedByGroupAndNumberedWithinIt) {
  TOptLocFields editor(*dmDict);
  // A table name must be set before Load. Setting it ignores letter case, as the "location" below
  // shows.
  EXPECT_THROW(editor.Load(), EOvError);  // no table name
  // The Location table's Comments are the Location page's memo, never an entry.
  editor.SetTableName("location");
  ASSERT_TRUE(editor.IsLocTable());
  editor.Load();
  // The required program fields come first, disabled; internal fields
  // (BhId, NeedXYZCalc) and fields that cannot be edited are left out.
  ASSERT_GE(editor.Opts.size(), 4u);
  EXPECT_EQ(Entries(editor)[0], "Name||0|disabled");
  EXPECT_EQ(Entries(editor)[1], "Enabled||0|disabled");
  for (const char* absent : {"BhId", "NeedXYZCalc", "Orientation", "Comments"})
    EXPECT_EQ(Index_Of(editor, absent), editor.Opts.size()) << absent;
  // The cursor starts at the first entry that can be edited: entries 0 and 1 are the disabled Name
  // and Enabled.
  EXPECT_EQ(editor.First_Cursor_Entry(), 2);

  // Orders 3, 7, 9 in one group come out as 0, 1, 2; disabled entries keep theirs.
  const size_t easting = Index_Of(editor, "Easting"), northing = Index_Of(editor, "Northing"),
               elevation = Index_Of(editor, "Elevation");
  // "Site" and "site" count as one group. Its positions 9, 3 and 7 rank Northing first, Elevation
  // second and Easting third, which gives 2, 0 and 1 in the order set here.
  editor.Opts[easting].Group = "Site";
  editor.Opts[easting].ColIndex = 9;
  editor.Opts[northing].Group = "site";
  editor.Opts[northing].ColIndex = 3;
  editor.Opts[elevation].Group = "Site";
  editor.Opts[elevation].ColIndex = 7;
  editor.Opts[elevation].Visible = false;
  editor.Opts[0].Name = "Hole Name";
  editor.Apply();
  EXPECT_TRUE(editor.FieldsModified);
  std::vector<std::string> site;
  // The entries are found by their text after Apply, not by the indexes taken before it, since
  // Apply may change their order. Both spellings are searched because Apply leaves each entry's
  // group as written.
  for (const std::string& line : Entries(editor))
    if (line.find("|Site|") != std::string::npos || line.find("|site|") != std::string::npos) site.push_back(line);
  EXPECT_EQ(site, (std::vector<std::string>{"Northing|site|0", "Elevation|Site|1", "Easting|Site|2"}));
  EXPECT_EQ(Entries(editor)[1], "Enabled||0|disabled");

  // Written to the dictionary: labels, visibility and the tab columns.
  TOptLocFields reread(*dmDict);
  // A second editor starts from the dictionary, so what it shows was really saved and is not left
  // over in the first editor's memory.
  reread.SetTableName("Location");
  reread.Load();
  EXPECT_EQ(reread.Opts[0].Name, "Hole Name");
  const TOptField& shown = reread.Opts[Index_Of(reread, "Elevation")];
  EXPECT_EQ(shown.Group, "Site");
  EXPECT_EQ(shown.ColIndex, 1);
  EXPECT_FALSE(shown.Visible);
}

TEST_P(OptionalFields, TemplateFieldsBecomeColumnsAndUserFieldsCanBeDeleted) {
  TOptFieldTemplates templates(*dmDict);
  ASSERT_TRUE(templates.Open(catalogue.string()));
  TOptLocFields editor(*dmDict);
  editor.SetTableName("Location");
  editor.Load();
  const size_t before = editor.Opts.size();

  // The second id is missing: the first field stays added.
  EXPECT_FALSE(editor.Add_Templates(templates, {1, 99}));
  EXPECT_TRUE(Last_Box_Is("The new field could not be found (FieldId=99)."));
  ASSERT_EQ(editor.Opts.size(), before + 1);
  EXPECT_TRUE(editor.AddedField);
  const TOptField added = editor.Opts.back();
  EXPECT_EQ(added.FieldName, "Operator");
  EXPECT_EQ(added.Group, "Petroleum");
  EXPECT_EQ(added.Size, 50);  // size 0 in the catalogue
  // Adding a template does not by itself prove a column. Apply saves the entries, and CheckDb then
  // brings the database into line with the dictionary, after which the columns are looked for.
  EXPECT_TRUE(editor.Add_Templates(templates, {5}));
  editor.Apply();
  dmDict->CheckDb(dm->ADOConnection1, nullptr);
  EXPECT_TRUE(Location_Has_Column("Operator"));
  EXPECT_TRUE(Location_Has_Column("PumpRate"));
  // A field already there is refused by the dictionary.
  EXPECT_FALSE(editor.Add_Templates(templates, {1}));
  EXPECT_TRUE(Last_Box_Is("The field Operator could not be added (Operator)."));

  // Refusals first: a program field, and no field at all.
  EXPECT_FALSE(editor.Delete_Entry(Index_Of(editor, "Easting"), dm->ADOConnection1, window_confirm));
  EXPECT_TRUE(Last_Box_Is(
      "The field \"Easting\" is required by Orvane and cannot be deleted.  You may hide it by un-checking it."));
  EXPECT_FALSE(editor.Delete_Entry(editor.Opts.size(), dm->ADOConnection1, window_confirm));
  EXPECT_TRUE(Last_Box_Is("No field is selected"));

  // The question answered No keeps the column and its data.
  db.Execute("UPDATE [Location] SET [Operator] = 'Acme'");
  // The recorded answer is what the confirmation box returns to window_confirm, so the test
  // decides between No and Yes here.
  face.answers = {mrNo};
  EXPECT_FALSE(editor.Delete_Entry(Index_Of(editor, "Operator"), dm->ADOConnection1, window_confirm));
  EXPECT_TRUE(Last_Box_Is("Are you sure you want to delete the field \"Operator\".  This action cannot be undone."));
  EXPECT_TRUE(Location_Has_Column("Operator"));
  // Without the window's question nobody can answer: No stands whatever
  // the face would say.
  EXPECT_FALSE(editor.Delete_Entry(Index_Of(editor, "Operator"), dm->ADOConnection1, {}));
  EXPECT_TRUE(Location_Has_Column("Operator"));
  face.answers = {mrYes};
  EXPECT_TRUE(editor.Delete_Entry(Index_Of(editor, "Operator"), dm->ADOConnection1, window_confirm));
  // A confirmed deletion drops the column at once, without another CheckDb, and the three
  // boreholes remain.
  EXPECT_FALSE(Location_Has_Column("Operator"));
  EXPECT_EQ(Index_Of(editor, "Operator"), editor.Opts.size());
  EXPECT_EQ(Count("Location"), 3);
  TOptLocFields reread(*dmDict);
  reread.SetTableName("Location");
  reread.Load();
  // The dictionary entry is gone along with the column, while PumpRate, added in the same session,
  // is still there.
  EXPECT_EQ(Index_Of(reread, "Operator"), reread.Opts.size());
  EXPECT_LT(Index_Of(reread, "PumpRate"), reread.Opts.size());
}

// A name starts with an ASCII letter and goes on with letters, digits or underscores, up to 50
// characters: "x1" passes, "_x" and "1st" fail on the first character, and "Größe" fails on its
// letters beyond ASCII. The two last cases mark the limit from both sides.
TEST(OptionalFieldNames, OnlyPlainIdentifiersPass) {
  const std::vector<std::pair<std::string, bool>> cases = {{"Operator", true},
                                                           {"API_Number", true},
                                                           {"x1", true},
                                                           {"", false},
                                                           {"1st", false},
                                                           {"_x", false},
                                                           {"a b", false},
                                                           {"a;b", false},
                                                           {"a]b", false},
                                                           {"Größe", false},
                                                           {std::string(50, 'a'), true},
                                                           {std::string(51, 'a'), false}};
  for (const auto& [name, valid] : cases) EXPECT_EQ(Is_Field_Identifier(name), valid) << name;
}

// Runs the OptionalFields suite for the database providers. The plain TEST cases above do not
// depend on it.
OV_DB_PROVIDERS(OptionalFields);

}  // namespace
}  // namespace ov_test
