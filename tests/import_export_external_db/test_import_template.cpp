// Import template files: what a written template holds, in which order, and
// what a reader gets from elements that are missing or hold no number.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/errors/ov_error.h"
#include "core/scoped_format_settings.h"
#include "import_export/external_db/import_template.h"
#include "support/test_environment.h"

namespace {

// Takes a template through its three ways in: New_Ado_Import_Template for a blank one,
// Parse_Ado_Import_Template for text and Load_Ado_Import_Template for a file. Values are set by
// setters and by Add on the nested lists, leave as XML through Xml or SaveToFile, and are parsed
// again to compare the typed getters. Parsing refuses a wrong root or broken XML, but number text
// is converted only when its getter is called, so a bad number shows up there.
TEST(ImportTemplate, a_root_alone_reads_as_the_program_defaults) {
  const TXMLAdoImportTemplateType t = Parse_Ado_Import_Template("<?xml version=\"1.0\"?><AdoImportTemplate/>");
  EXPECT_EQ(t.ConnectionString(), "");
  EXPECT_EQ(t.KeyDelims(), "");
  EXPECT_EQ(t.XYUnits(), "");
  EXPECT_EQ(t.LCSLon(), 0);
  EXPECT_EQ(t.LCSLat(), 0);
  EXPECT_EQ(t.SPCZone(), 502u);
  EXPECT_EQ(t.UTMZone(), 13);
  EXPECT_EQ(t.UTMDatum(), 22u);
  EXPECT_EQ(t.Table().Count(), 0);
}

TEST(ImportTemplate, a_written_template_holds_its_elements_in_the_order_of_the_setters_and_reads_back) {
  ov_test::ScopedEnvironment environment;
  TXMLAdoImportTemplateType t = New_Ado_Import_Template();
  t.SetIndent(true);
  t.SetConnectionString("Provider=SQLite;Data Source=/data/wells.db");
  t.SetKeyDelims("[]");
  t.SetXYUnits("XY_UTM_Meters");
  t.SetZUnits("Linear_Feet");
  // Zero is also what a reader gets for a missing element, so the search for <LCSLon>0 in the text
  // is what proves that a set zero is written.
  t.SetLCSLon(0);
  t.SetLCSLat(5.25);
  t.SetSPCZone(4203);
  t.SetUTMZone(-33);
  t.SetUTMDatum(7);
  // location, key and assays are held by value, yet what is set on them after Add reaches the
  // saved file: they refer to t's elements and are not detached copies.
  TXMLTableType location = t.Table().Add();
  location.SetTableName("Collars");
  location.SetOvTableName("Location");
  TXMLFieldType key = location.Field().Add();
  key.SetImField("HoleKey");
  key.SetOvField("Borehole Reference");
  TXMLTableType assays = t.Table().Add();
  assays.SetMode("Columnar");
  assays.SetTableName("Assays");
  assays.SetOvTableName("Interval");
  assays.SetColName("Element");
  assays.SetColValue("Result");
  assays.Column().Add("Zn");
  // Inserted at 0 after Zn was added, so the file must hold Cu before Zn: the list's order counts,
  // not the order of the calls.
  assays.Column().Insert(0, "Cu");
  const std::filesystem::path file = environment.root() / "ImportTemplate.xml";
  t.SaveToFile(file.string());

  const std::string xml = ov_test::read_file(file);
  // With a start position of 0, rfind can match only at the very beginning, so this checks that
  // the declaration comes first.
  EXPECT_EQ(xml.rfind("<?xml version=\"1.0\"?>", 0), 0u) << xml;
  // One element a line, in the order written; the mode is the only attribute.
  const char* const order[] = {"<ConnectionString>", "<KeyDelims>[]", "<XYUnits>", "<ZUnits>", "<LCSLon>0",
                               "<LCSLat>5.25",       "<SPCZone>4203", "<UTMZone>-33", "<UTMDatum>7",
                               "<Table>",            "<TableName>Collars", "<Table mode=\"Columnar\">",
                               "<ColName>Element",   "<Column>Cu",    "<Column>Zn"};
  // Each search resumes where the last part was found, so a part that stands only earlier in the
  // text fails. With Zn written before Cu, the search from Cu would find no Zn.
  std::size_t at = 0;
  for (const char* part : order) {
    const std::size_t found = xml.find(part, at);
    ASSERT_NE(found, std::string::npos) << part << " after " << at << " in\n" << xml;
    at = found;
  }
  // SetIndent(true) puts a child of the root on its own line behind one tab.
  EXPECT_NE(xml.find("\n\t<Table>"), std::string::npos) << xml;

  const TXMLAdoImportTemplateType back = Load_Ado_Import_Template(file.string());
  EXPECT_EQ(back.ConnectionString(), "Provider=SQLite;Data Source=/data/wells.db");
  EXPECT_EQ(back.LCSLat(), 5.25);
  EXPECT_EQ(back.UTMZone(), -33);
  ASSERT_EQ(back.Table().Count(), 2);
  EXPECT_FALSE(back.Table().Items(0).Columnar());
  EXPECT_EQ(back.Table().Items(0).Field().Items(0).OvField(), "Borehole Reference");
  const TXMLTableType second = back.Table().Items(1);
  EXPECT_TRUE(second.Columnar());
  ASSERT_EQ(second.Column().Count(), 2);
  EXPECT_EQ(second.Column().Items(0), "Cu");
  EXPECT_EQ(second.Column().Items(1), "Zn");
}

// The reals follow the user's number format, so a template written under a
// decimal comma reads back under it.
TEST(ImportTemplate, origin_values_use_the_users_decimal_separator) {
  // Must outlive both conversions below: -105.5 is written as -105,5, and the getter needs the
  // same separator to read it back.
  ov_test::ScopedFormatSettings comma(ov_test::comma_settings());
  TXMLAdoImportTemplateType t = New_Ado_Import_Template();
  t.SetLCSLon(-105.5);
  EXPECT_NE(t.Xml().find("<LCSLon>-105,5</LCSLon>"), std::string::npos) << t.Xml();
  EXPECT_EQ(Parse_Ado_Import_Template(t.Xml()).LCSLon(), -105.5);
}

TEST(ImportTemplate, a_layout_mode_is_columnar_only_when_it_says_so_in_any_case) {
  const TXMLAdoImportTemplateType t = Parse_Ado_Import_Template(
      "<AdoImportTemplate><Table mode=\"columnar\"/><Table mode=\"Datasheet\"/><Table/></AdoImportTemplate>");
  // Lower case here, where the round trip above writes Columnar.
  EXPECT_TRUE(t.Table().Items(0).Columnar());
  EXPECT_FALSE(t.Table().Items(1).Columnar());
  EXPECT_FALSE(t.Table().Items(2).Columnar());
}

TEST(ImportTemplate, bad_files_and_bad_numbers_are_refused_for_readers_to_catch) {
  // A well-formed document with another root has an error type of its own.
  EXPECT_THROW(Parse_Ado_Import_Template("<?xml version=\"1.0\"?><ImportTemplate/>"), ETemplateRootError);
  EXPECT_THROW(Parse_Ado_Import_Template("<AdoImportTemplate><Table>"), EOvError);
  EXPECT_THROW(Load_Ado_Import_Template("/nonexistent/ImportTemplate.xml"), EOvError);
  // Parsing succeeds although three of the four numbers are bad; one bad element does not make the
  // others unreadable, as UTMDatum shows.
  const TXMLAdoImportTemplateType t = Parse_Ado_Import_Template(
      "<AdoImportTemplate><SPCZone>north</SPCZone><UTMZone>12x</UTMZone><LCSLon>abc</LCSLon>"
      "<UTMDatum>7</UTMDatum></AdoImportTemplate>");
  EXPECT_THROW(t.SPCZone(), EConvertError);
  // Text after the digits is refused too: 12x does not read as 12.
  EXPECT_THROW(t.UTMZone(), EConvertError);
  EXPECT_THROW(t.LCSLon(), EConvertError);
  EXPECT_EQ(t.UTMDatum(), 7u);
}

}  // namespace
