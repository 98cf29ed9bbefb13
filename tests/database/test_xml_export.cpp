/*
 * Builds a small SQLite project from an altered data dictionary, exports it with ExportXML and
 * reads the XML and XSD output back. The fixture makes the dictionary changes first, then creates
 * the database from them and fills it with a few rows whose automatic keys the tests rely on. One
 * test checks the data file, one the schema, and the last spoils the dictionary and expects the
 * export to throw. Nesting and order are checked on nodes parsed by pugixml, while exact layout is
 * checked by searching the raw text.
 */
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include "core/zardoz.h"
#include "core/db/db_connection.h"
#include "small_dictionary.h"

namespace {

namespace fs = std::filesystem;
using ov_test::read_file;

// Names come in document order with duplicates kept, so one comparison covers presence, order and
// count. Line breaks between elements do not show up, because pugixml drops whitespace-only text
// by default.
std::vector<std::string> Child_Names(const pugi::xml_node& node) {
  std::vector<std::string> names;
  for (const pugi::xml_node& child : node.children()) names.emplace_back(child.name());
  return names;
}

class ExportTest : public ov_test::SmallDictTest {
 protected:
  void SetUp() override {
    SmallDictTest::SetUp();
    // Made before Zardoz_Create and released last in TearDown, so the scoped environment is in
    // place for the whole life of the program object.
    environment = std::make_unique<ov_test::ScopedEnvironment>();
    Zardoz_Create("", (folder / "run.log").string());
    Open_Small_Dictionary();
    // A user field of a program table, and a second table with a key into
    // the type table.
    ASSERT_TRUE(dict->AddAField("Location", "Owner", "Owner", "", "String", true, 20, false));
    // The three ids are read while LithType is the current table. A field name such as Name does
    // not say which table is meant, so these lookups must come before the move to Section.
    dict->PositionCdTable("LithType");
    const TDbValue type_table = dict->cdTable.FieldByName("TableId").Value();
    const TDbValue key = dict->cdField.Lookup("FieldName", {TDbValue::Text("LithTypeId")}, "FieldId");
    const TDbValue name = dict->cdField.Lookup("FieldName", {TDbValue::Text("Name")}, "FieldId");
    dict->PositionCdTable("Section");
    // The new row is given no table id; it relies on the positioning on Section just before. The
    // schema test later expects Section among the tables that refer to LithType.
    dict->cdField.Append();
    dict->cdField.FieldByName("FieldName").SetAsString("LithTypeId");
    dict->cdField.FieldByName("ColTypeId")
        .SetValue(dict->cdFieldType.Lookup("Name", {TDbValue::Text("Integer")}, "FieldTypeId"));
    dict->cdField.FieldByName("IsOV").SetAsBoolean(true);
    dict->cdField.FieldByName("IsForeignKey").SetAsBoolean(true);
    // A reference is stored as three ids: the table pointed to, its key field, and the field of it
    // to show, here Name.
    dict->cdField.FieldByName("ForeignTableId").SetValue(type_table);
    dict->cdField.FieldByName("ForeignFieldId").SetValue(key);
    dict->cdField.FieldByName("ForeignResultFieldId").SetValue(name);
    dict->cdField.Post();

    const std::string connection = "Provider=SQLite;Data Source=" + (folder / "p.sqlite").string();
    // The database is created only after the dictionary edits, since the first insert below names
    // [Owner], a column that comes from the field added above.
    dict->CreateNewJetDatabase(connection);
    db.Open(connection);
    // No insert gives its own key, so the boreholes become 1 and 2 and the types Sand 1 and Clay
    // 2. The Lithology rows below depend on these numbers. The date literal is month first.
    db.Execute(
        "INSERT INTO [Location] ([Name], [Easting], [Owner], [Drilled]) "
        "VALUES ('B-1', 10.5, 'Me', #05/17/2020 08:30:00#)");
    db.Execute("INSERT INTO [Location] ([Name], [Enabled]) VALUES ('A<B & C', 0)");
    db.Execute("INSERT INTO [LithType] ([Name]) VALUES ('Sand')");
    db.Execute("INSERT INTO [LithType] ([Name]) VALUES ('Clay')");
    // The row of borehole 2 goes in before those of borehole 1, so insertion order differs from
    // borehole order and the export has to match rows by BhId.
    db.Execute("INSERT INTO [Lithology] ([BhId], [LithTypeId], [Depth1], [Depth2]) VALUES (2, 2, 0, 3)");
    db.Execute("INSERT INTO [Lithology] ([BhId], [LithTypeId], [Depth1]) VALUES (1, 1, 0)");
    db.Execute("INSERT INTO [Lithology] ([BhId], [LithTypeId], [Depth1]) VALUES (1, 2, 4)");
  }
  void TearDown() override {
    db.Close();
    Zardoz_Destroy();
    SmallDictTest::TearDown();
    environment.reset();
  }

  std::unique_ptr<ov_test::ScopedEnvironment> environment;
  TDbConnection db;
};

TEST_F(ExportTest, the_data_file_nests_borehole_rows_in_their_borehole_and_leaves_out_nulls_and_user_fields) {
  // A row of a borehole that is gone does not stop the rows of the next.
  db.Execute("PRAGMA foreign_keys = OFF");
  // Foreign keys are off just for this insert, as no borehole -5 exists. The key is lower than
  // both real ones, so in BhId order this row comes first, ahead of the rows that must still be
  // exported.
  db.Execute("INSERT INTO [Lithology] ([BhId], [LithTypeId], [Depth1]) VALUES (-5, 1, 9)");
  db.Execute("PRAGMA foreign_keys = ON");

  const fs::path file = folder / "Export.xml";
  // The first flag asks for the data file and the second for the schema; the other tests switch
  // one of them off.
  dict->ExportXML(file.string(), true, true, db, true);
  const std::string text = read_file(file);
  // rfind with position 0 is a "starts with" test. The expected text stops at the opening quote of
  // generated, whose value is not checked.
  EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<dataroot xmlns:od=\"urn:schemas-microsoft-com:"
                       "officedata\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"  "
                       "xsi:noNamespaceSchemaLocation=\"Export.xsd\" generated=\"",
                       0),
            0u)
      << text.substr(0, 300);

  pugi::xml_document document;
  ASSERT_TRUE(document.load_string(text.c_str())) << text;
  const pugi::xml_node root = document.child("dataroot");
  // Lithology is missing here because its rows sit inside their Location element, while LithType
  // rows stay at the top level.
  EXPECT_EQ(Child_Names(root), (std::vector<std::string>{"Location", "Location", "LithType", "LithType"}));
  const pugi::xml_node first = root.first_child();
  // Owner holds 'Me' in this row, so it is left out for being a user field and not for being null.
  EXPECT_EQ(Child_Names(first),
            (std::vector<std::string>{"BhId", "Name", "Enabled", "Easting", "Drilled", "Lithology", "Lithology"}));
  // The insert did not mention Enabled, so the 1 comes from the column's default.
  EXPECT_STREQ(first.child_value("Enabled"), "1");
  EXPECT_STREQ(first.child_value("Easting"), "10.5");
  EXPECT_STREQ(first.child_value("Drilled"), "2020-05-17T08:30:00");
  EXPECT_STREQ(first.child("Lithology").child_value("Depth1"), "0");
  EXPECT_STREQ(first.child("Lithology").next_sibling("Lithology").child_value("Depth1"), "4");
  const pugi::xml_node second = first.next_sibling();
  EXPECT_STREQ(second.child_value("Name"), "A<B & C");
  EXPECT_STREQ(second.child_value("Enabled"), "0");
  EXPECT_STREQ(second.child("Lithology").child_value("Depth2"), "3");
  EXPECT_STREQ(root.last_child().child_value("Name"), "Clay");
  EXPECT_EQ(text.find("-5"), std::string::npos);
  EXPECT_EQ(text.find("<Owner>"), std::string::npos);
}

TEST_F(ExportTest, the_schema_describes_each_program_table_with_its_indexes_types_and_references) {
  const fs::path file = folder / "Export.xml";
  // With the data flag off only the schema is written, and its name is the XML path with the
  // extension changed to xsd.
  dict->ExportXML(file.string(), false, true, db, true);
  EXPECT_FALSE(fs::exists(file));
  const std::string text = read_file(folder / "Export.xsd");
  pugi::xml_document document;
  ASSERT_TRUE(document.load_string(text.c_str())) << text;
  const pugi::xml_node schema = document.child("xsd:schema");
  EXPECT_STREQ(schema.attribute("xmlns:od").value(), "urn:schemas-microsoft-com:officedata");

  // The root lists Location and each referenced table once.
  std::vector<std::string> roots;
  for (const pugi::xml_node& ref : schema.find_child_by_attribute("xsd:element", "name", "dataroot")
                                       .child("xsd:complexType")
                                       .child("xsd:sequence")
                                       .children())
    roots.emplace_back(ref.attribute("ref").value());
  // LithType is referred to by both Lithology and Section, yet it must appear once.
  EXPECT_EQ(roots, (std::vector<std::string>{"Location", "LithType"}));

  // The search covers direct children of the schema, so it finds the table's own declaration and
  // not a reference nested in another element.
  const pugi::xml_node type_table = schema.find_child_by_attribute("xsd:element", "name", "LithType");
  std::vector<std::string> references;
  // Child tables carry a ref attribute and plain fields a name; a missing pugixml attribute tests
  // false, which skips the fields.
  for (const pugi::xml_node& element : type_table.child("xsd:complexType").child("xsd:sequence").children())
    if (element.attribute("ref")) references.emplace_back(element.attribute("ref").value());
  EXPECT_EQ(references, (std::vector<std::string>{"Lithology", "Section"}));

  // These are compared as raw text because attribute order and spacing count. The index key has a
  // space after each field, the last included, and the nullable Notes has minOccurs 0 and no
  // nonNullable attribute.
  const std::string lines[] = {
      "<od:index index-name=\"Depths\" index-key=\"BhId Depth1 \" primary=\"no\" unique=\"no\" clustered=\"no\"/>",
      "<xsd:element name=\"BhId\" minOccurs=\"1\" od:nonNullable=\"yes\" od:jetType=\"autonumber\" "
      "od:sqlSType=\"int\" od:autoUnique=\"yes\" type=\"xsd:int\"/>",
      "<xsd:element name=\"Enabled\" minOccurs=\"1\" od:nonNullable=\"yes\" od:jetType=\"YESNO\" od:sqlSType=\"BIT\" "
      "type=\"xsd:boolean\"/>",
      "<xsd:element name=\"Name\" minOccurs=\"1\" od:nonNullable=\"yes\" od:jetType=\"TEXT\" od:sqlSType=\"NVARCHAR\">"
      "\r\n<xsd:simpleType>\r\n<xsd:restriction base=\"xsd:string\">\r\n<xsd:maxLength value=\"40\"/>",
      "<xsd:element name=\"Notes\" minOccurs=\"0\" od:jetType=\"MEMO\" od:sqlSType=\"NTEXT\">\r\n<xsd:simpleType>\r\n"
      "<xsd:restriction base=\"xsd:string\">\r\n<xsd:maxLength value=\"536870910\"/>",
  };
  for (const std::string& line : lines) EXPECT_NE(text.find(line), std::string::npos) << line;
  EXPECT_EQ(text.find("Owner"), std::string::npos);
  // The closing tag has 13 characters and CR LF adds 2, which gives the 15.
  EXPECT_EQ(text.substr(text.size() - 15), "</xsd:schema>\r\n");
}

// Clearing IsOV takes Location out of the export. The error must come before a file is left on
// disk, which the last check confirms.
TEST_F(ExportTest, an_export_without_the_borehole_table_is_refused) {
  dict->PositionCdTable("Location");
  dict->cdTable.Edit();
  dict->cdTable.FieldByName("IsOV").SetAsBoolean(false);
  dict->cdTable.Post();
  try {
    dict->ExportXML((folder / "Export.xml").string(), true, false, db, true);
    FAIL() << "exported without Location";
  } catch (const EOvError& e) {
    EXPECT_STREQ(e.what(), "\"Location\" was not selected for export.");
  }
  EXPECT_FALSE(fs::exists(folder / "Export.xml"));
}

}  // namespace
