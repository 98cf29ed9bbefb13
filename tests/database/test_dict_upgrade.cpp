/*
 * Exercises two ways an older dictionary folder is brought up to date: converting its 8-bit text
 * columns in place, and merging a newer master into an open project dictionary. The tests build
 * both folders from the small dictionary text, age or edit one of them, run the conversion or
 * merge through dict, and then compare files or dataset contents. The system folder holds the
 * project and the master folder the newer program dictionary, so each must be written before the
 * call that reads it. Datasets in dict keep a current row and a filter between calls, which is why
 * the tests position them before reading.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "platform/errors/ov_error.h"
#include "database/data_packet.h"
#include "small_dictionary.h"

namespace {

namespace fs = std::filesystem;
using ov_test::read_file;
using ov_test::write_file;

// Changes the first occurrence only. A missing pattern is recorded as a failure that names it and
// the text comes back unchanged, so a changed sample dictionary shows up here and not as a
// puzzling merge result.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  const size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// ---------------------------------------------------------------- previous versions

// A dictionary file as a previous version wrote it: 8-bit text columns
// whose widths count characters, and Field.xml without IsInternal.
void Write_Previous_Layout(const fs::path& file) {
  TDataPacket packet = Read_Data_Packet_File(file.string());
  // Only wide text columns are touched; other column types keep their width. The type is changed
  // first and the attributes are then scanned from the start, so WIDTH is found whether it stands
  // before or after fieldtype. A width of 100 becomes 50.
  for (TPacketField& field : packet.Fields)
    for (size_t i = 0; i < field.Attributes.size(); ++i)
      if (field.Attributes[i].first == "fieldtype" && field.Attributes[i].second == "string.uni") {
        field.Attributes[i].second = "string";
        for (auto& [name, value] : field.Attributes)
          if (name == "WIDTH") value = std::to_string(std::stoi(value) / 2);
      }
  for (size_t column = 0; column < packet.Fields.size(); ++column)
    if (packet.Fields[column].Name() == "IsInternal") {
      // The field and the cell at the same position go together in each row, since values are
      // matched to fields by position. A packet without IsInternal passes through with its columns
      // intact.
      packet.Fields.erase(packet.Fields.begin() + static_cast<long>(column));
      for (auto& row : packet.Rows) row.erase(row.begin() + static_cast<long>(column));
    }
  write_file(file, Write_Data_Packet(packet));
}

class UpgradeTest : public ov_test::SmallDictTest {};

TEST_F(UpgradeTest, a_previous_version_dictionary_is_converted_in_place_and_then_opens) {
  // The system folder starts in the present layout and four of its files are then aged. Table.xml
  // is left alone, so its bytes can show later that the conversion does not rewrite a file that
  // needs no change.
  Write_Master_Dictionary(ov_test::Small_Dictionary_Text(), system.string());
  const std::string table_before = read_file(system / "Table.xml");
  for (const char* name : {"Key.xml", "TabSheet.xml", "TabColumn.xml", "Field.xml"})
    Write_Previous_Layout(system / name);
  // Checks the preparation itself: without a narrow column in the file, the conversion below would
  // have nothing to prove. It is an ASSERT so that the test stops here in that case.
  ASSERT_NE(read_file(system / "Field.xml").find("fieldtype=\"string\" WIDTH=\"50\""), std::string::npos);
  EXPECT_FALSE(dict->TestDictionaryUpgrade(system.string()));

  // The conversion takes the master folder as well as the old one, so a master in the present
  // layout has to exist before the call.
  Write_Master_Dictionary(ov_test::Small_Dictionary_Text(), master.string());
  dict->FixTablesForUnicode(system.string(), master.string());
  EXPECT_TRUE(dict->TestDictionaryUpgrade(system.string()));
  const std::string fields = read_file(system / "Field.xml");
  // The type and the width must change together: a column of 50 characters has to come back as
  // 100, the reverse of the halving done above.
  EXPECT_NE(fields.find("attrname=\"FieldName\" fieldtype=\"string.uni\" WIDTH=\"100\""), std::string::npos);
  EXPECT_EQ(read_file(system / "Table.xml"), table_before);  // left as it was

  dict->OpenDictionary(system.string());
  // No request means that opening the converted dictionary asked the user nothing.
  EXPECT_TRUE(messages.requests.empty());
  dict->PositionCdTable("Lithology");
  EXPECT_EQ(dict->cdField.RecordCount(), 7);
  // Field.xml had lost this column altogether, so reading it for each field shows that the
  // conversion added it again, with false as the value of these seven fields.
  for (dict->cdField.First(); !dict->cdField.Eof(); dict->cdField.Next())
    EXPECT_FALSE(dict->cdField.FieldByName("IsInternal").AsBoolean());
  dict->PositionCdTabSheet("Lithology");
  EXPECT_EQ(dict->cdTabColumn.FieldByName("Caption").AsString(), "From");
}

TEST_F(UpgradeTest, widening_leaves_files_without_fields_and_refuses_a_text_column_without_width) {
  const fs::path plain = folder / "plain.xml";
  write_file(plain, "<?xml version=\"1.0\"?><DATAPACKET Version=\"2.0\"><ROWDATA/></DATAPACKET>");
  TdmDict::WidenStringFields(plain.string());
  // The comparison covers the whole text, so even a rewrite with the same meaning but another
  // layout would fail.
  EXPECT_EQ(read_file(plain), "<?xml version=\"1.0\"?><DATAPACKET Version=\"2.0\"><ROWDATA/></DATAPACKET>");

  const fs::path broken = folder / "broken.xml";
  write_file(broken,
             "<?xml version=\"1.0\"?><DATAPACKET><METADATA><fields><FIELD attrname=\"A\" FieldType=\"String\" "
             "required=\"true\" WIDTH=\"4\"/></fields></METADATA></DATAPACKET>");
  try {
    TdmDict::WidenStringFields(broken.string());
    // FAIL returns from the test and is no exception, so the handler below cannot swallow it. An
    // exception of another type is not caught here and fails the test too.
    FAIL() << "a text column without its width was widened";
  } catch (const EOvError& e) {
    EXPECT_STREQ(e.what(), "Conversion to Unicode string failed.");
  }
}

// ---------------------------------------------------------------- merging the master

// The master of version 3 gained the table Section, the field
// Lithology.SectionId with a key into it and a tab for it; the project of
// version 2 lacks them, has an old program field, an "API" field of the
// program, a changed caption and its own field, index and tab widths.
std::string Master_Text() {
  std::string text = ov_test::Small_Dictionary_Text(3);
  // The new field is placed directly behind Comment, the seventh field of Lithology, and so gets
  // column order 8 in the merged outline.
  text = Replaced(
      text, "  field Comment    List(20) \"Comment\"\n",
      "  field Comment    List(20) \"Comment\"\n  field SectionId  Integer fk=Section.SectionId>Title \"Section\"\n");
  return text + "tab Section \"Sections\" create=0\n  column Title 90\n";
}

std::string Project_Text() {
  std::string text = ov_test::Small_Dictionary_Text(2);
  text = Replaced(text, "field Easting Float \"Easting\"", "field Easting Float \"East (old)\"");
  text =
      Replaced(text, "  field Notes   Memo \"Notes\"\n",
               "  field API     String(10) \"API\"\n  field Notes   Memo \"Notes\"\n  field OldField Float \"Old\"\n");
  text = Replaced(text, "  column Name 100 \"Borehole\"", "  column Name 150 \"Hole\"");
  text = Replaced(text, "  column Depth1 60 \"From\"", "  column Depth1 61 \"Top\"");
  // Cuts out everything from the Section table up to the first tab. This works only while that
  // table is the last one before "tab Location"; the search cannot stop at "table Location",
  // because "tab" must be followed by a space.
  return text.substr(0, text.find("table Section")) + text.substr(text.find("tab Location"));
}

class MergeTest : public ov_test::SmallDictTest {
 protected:
  // Builds the project in two steps: the text supplies the old program content, then the open
  // dictionary receives a field and an index as a user would add them. An ASSERT that fails here
  // keeps the test body from running.
  void SetUp() override {
    SmallDictTest::SetUp();
    Write_Master_Dictionary(Master_Text(), master.string());
    Write_Master_Dictionary(Project_Text(), system.string());
    dict->OpenDictionary(system.string());
    ASSERT_TRUE(dict->AddAField("Location", "Owner", "Owner", "", "String", true, 30, false));
    Go_To_Table("Location");
    dict->cdIndex.Append();
    dict->cdIndex.FieldByName("IndexName").SetAsString("ByOwner");
    // The index is posted and its field list refreshed before a field row is added. That row is
    // given only a FieldId here, looked up by name because keys are assigned by the dictionary.
    dict->cdIndex.Post();
    dict->RefreshTable(dict->cdIndexField);
    dict->cdIndexField.Append();
    dict->cdIndexField.FieldByName("FieldId").SetValue(
        dict->cdField.Lookup("FieldName", {TDbValue::Text("Owner")}, "FieldId"));
    dict->cdIndexField.Post();
  }

  // Every table with its fields, and every tab with its columns, as text.
  std::string Outline() {
    // Keys are left out on purpose, since a merge may renumber them. What remains is name, caption
    // and order for a field, as in "Easting/Easting/4", and name, width and caption for a tab
    // column, as in "Name/150/Hole".
    std::string text;
    dict->RefreshTable(dict->cdTable);
    for (dict->cdTable.First(); !dict->cdTable.Eof(); dict->cdTable.Next()) {
      text += dict->cdTable.FieldByName("TableName").AsString() + ":";
      // The field list has to be refreshed for each table row, otherwise the fields of an earlier
      // table would be listed again.
      dict->RefreshTable(dict->cdField);
      for (dict->cdField.First(); !dict->cdField.Eof(); dict->cdField.Next())
        text += " " + dict->cdField.FieldByName("FieldName").AsString() + "/" +
                dict->cdField.FieldByName("ShortDesc").AsString() + "/" +
                dict->cdField.FieldByName("ColOrder").AsString();
      text += "\n";
    }
    for (dict->cdTabSheet.First(); !dict->cdTabSheet.Eof(); dict->cdTabSheet.Next()) {
      // The tab columns are not refreshed per tab; the loop walks them and picks those with this
      // key.
      const std::int64_t tab = dict->cdTabSheet.FieldByName("TabId").AsInteger();
      text += "tab " + dict->cdTabSheet.FieldByName("TableName").AsString() + ":";
      for (dict->cdTabColumn.First(); !dict->cdTabColumn.Eof(); dict->cdTabColumn.Next())
        if (dict->cdTabColumn.FieldByName("TabId").AsInteger() == tab)
          text += " " + dict->cdTabColumn.FieldByName("FieldName").AsString() + "/" +
                  dict->cdTabColumn.FieldByName("Width").AsString() + "/" +
                  dict->cdTabColumn.FieldByName("Caption").AsString();
      text += "\n";
    }
    return text;
  }
  std::vector<std::int64_t> Index_Keys(bool program) {
    std::vector<std::int64_t> keys;
    // With the filter off the walk reaches the indexes of the other tables too. It is switched on
    // again because later lookups expect only the current table's indexes, and callers must
    // reposition cdIndex, which is left at its end.
    dict->cdIndex.SetFiltered(false);
    for (dict->cdIndex.First(); !dict->cdIndex.Eof(); dict->cdIndex.Next())
      if (dict->cdIndex.FieldByName("IsOV").AsBoolean() == program)
        keys.push_back(dict->cdIndex.FieldByName("IndexId").AsInteger());
    dict->cdIndex.SetFiltered(true);
    return keys;
  }
};

TEST_F(MergeTest, the_master_is_merged_by_name_keeping_what_the_user_added) {
  EXPECT_EQ(dict->Version(), 2);
  // Taken before the merge, because afterwards the old keys can no longer be read from the
  // dictionary.
  const std::vector<std::int64_t> program_indexes = Index_Keys(true);
  dict->UpdateDictionary(master.string());
  EXPECT_EQ(dict->Version(), 3);
  EXPECT_EQ(dict->CurrentPath(), system.string() + "/");
  // The outline shows each merge rule at once. OldField is gone, and Easting has the master's
  // caption in place of "East (old)". API and Owner stay behind the program's fields with orders 8
  // and 9. The Location tab keeps 150 and "Hole", while Depth1 on the Lithology tab returns from
  // 61 and "Top" to 60 and "From".
  EXPECT_EQ(Outline(),
            "Lithology: LithId/Lithology Id/1 BhId/Borehole/2 LithTypeId/Type/3 Depth1/From/4 Depth2/To/5 "
            "Picture/Picture/6 Comment/Comment/7 SectionId/Section/8\n"
            "LithType: LithTypeId/Type Id/1 Name/Lithology/2 Color/Colour/3\n"
            "Location: BhId/Borehole Id/1 Name/Borehole Name/2 Enabled/Enabled/3 Easting/Easting/4 Notes/Notes/5 "
            "Drilled/Drilled/6 API/API/8 Owner/Owner/9\n"
            "Section: SectionId/Section Id/1 Title/Title/2\n"
            "tab Location: Name/150/Hole Easting/80/Easting\n"
            "tab Lithology: Depth1/60/From Depth2/60/To\n"
            "tab Section: Title/90/Title\n");

  // The "API" field of the program became the user's; the key of the new
  // field reaches the new table.
  dict->PositionCdTable("Location");
  ASSERT_TRUE(dict->cdField.Locate("FieldName", {TDbValue::Text("API")}));
  EXPECT_FALSE(dict->cdField.FieldByName("IsOV").AsBoolean());
  dict->PositionCdTable("Lithology");
  ASSERT_TRUE(dict->cdField.Locate("FieldName", {TDbValue::Text("SectionId")}));
  EXPECT_TRUE(dict->cdField.FieldByName("IsForeignKey").AsBoolean());
  // The foreign key is followed by its stored number to a row, and the name is read there. A key
  // number carried over from the master without translation could point at another table.
  ASSERT_TRUE(TdmDict::PositionDataSet(dict->cdForeignTable, dict->cdField.FieldByName("ForeignTableId").AsInteger()));
  EXPECT_EQ(dict->cdForeignTable.FieldByName("TableName").AsString(), "Section");
  EXPECT_TRUE(messages.requests.empty());

  // The program's indexes are made again under new keys; the user's stays.
  const std::vector<std::int64_t> rebuilt = Index_Keys(true);
  EXPECT_EQ(rebuilt.size(), program_indexes.size() + 1);  // Section's key
  for (const std::int64_t key : rebuilt)
    EXPECT_EQ(std::count(program_indexes.begin(), program_indexes.end(), key), 0) << key;
  // The one remaining index is ByOwner from SetUp.
  EXPECT_EQ(Index_Keys(false).size(), 1u);
  // Index_Keys has moved cdIndex, so the table is chosen again before the lookup. Reading the
  // field names back shows that the rebuilt index refers to fields that exist, in their former
  // order.
  Go_To_Table("Lithology");
  ASSERT_TRUE(dict->cdIndex.Locate("IndexName", {TDbValue::Text("Depths")}));
  dict->RefreshTable(dict->cdIndexField);
  EXPECT_EQ(dict->IndexFields(), (std::vector<std::string>{"BhId", "Depth1"}));

  // Merged again (now the versions are equal): the same dictionary, and a
  // program field the user recaptioned keeps its caption.
  const std::string outline = Outline();
  dict->PositionCdTable("Location");
  ASSERT_TRUE(dict->cdField.Locate("FieldName", {TDbValue::Text("Easting")}));
  dict->cdField.Edit();
  // In the first merge, from version 2 to 3, a differing caption was replaced. With equal versions
  // this one must survive, so the expected outline differs from the former in that single entry.
  dict->cdField.FieldByName("ShortDesc").SetAsString("Custom");
  dict->cdField.Post();
  dict->UpdateDictionary(master.string());
  EXPECT_EQ(Outline(), Replaced(outline, "Easting/Easting/4", "Easting/Custom/4"));
}

TEST_F(MergeTest, a_merge_needs_an_open_dictionary_and_a_complete_master) {
  fs::remove(master / "TabColumn.xml");
  try {
    dict->UpdateDictionary(master.string());
    FAIL() << "merged a master without TabColumn.xml";
  } catch (const EOvError& e) {
    EXPECT_EQ(std::string(e.what()),
              "Could not open master dictionary at " + master.string() + "/\nTabColumn.xml is missing.");
  }
  // The master still lacks TabColumn.xml, so the different message below also shows that the open
  // dictionary is checked before the master's files.
  dict->CloseDictionary();
  try {
    dict->UpdateDictionary(master.string());
    FAIL() << "merged into a closed dictionary";
  } catch (const EOvError& e) {
    EXPECT_STREQ(e.what(), "A data dictionary to be updated is not open, cannot run update.");
  }
}

}  // namespace
