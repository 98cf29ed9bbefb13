// The AGS dictionaries and the AGS 3 and AGS 4 readers on small files
// written by the tests: the version test, the parsing rules of each version,
// the merge of a file's own definitions into the dictionary and the reports
// of damaged lines by group and line.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/date_time.h"
#include "platform/errors/ov_error.h"
#include "import_export/ags/ags_dictionary_source.h"
#include "import_export/ags/ags_dm.h"
#include "import_export/ags/ags_import_table.h"
#include "import_export/ags/ags_reader.h"
#include "import_export/exchange/error_obj.h"
#include "core/db/db_connection.h"
#include "core/db/db_query.h"
#include "support/test_environment.h"

namespace {

namespace fs = std::filesystem;

std::string tables_folder() {
  const char* tables = std::getenv("OV_TABLES");
  return tables ? tables : "";
}

int count_rows(TDbConnection& db, const std::string& sql) {
  TDbQuery query(db);
  query.SetSQL(sql);
  query.Open();
  return static_cast<int>(query.Fields(0).AsInteger());
}

class AgsFiles : public ::testing::Test {
 protected:
  ov_test::TempFolder folder;
  std::unique_ptr<TdmAGS> dictionary;

  void SetUp() override {
    dictionary = std::make_unique<TdmAGS>((folder / "data").string(), tables_folder());
    ErrorObj = std::make_unique<TErrorObj>((folder / "ImportError.log").string());
    ErrorObj->SetMode(elmFile);
  }
  void TearDown() override { ErrorObj.reset(); }

  std::string log() {
    ErrorObj->CloseErrFile();
    const fs::path file = folder / "ImportError.log";
    return fs::exists(file) ? ov_test::read_file(file) : std::string();
  }

  std::unique_ptr<TAGSReader> reader(const std::string& text, const std::string& name = "file.ags") {
    ov_test::write_file(folder / name, text);
    return CreateAgsReader((folder / name).string(), dictionary.get());
  }
};

// ---------------------------------------------------------------- dictionary

TEST_F(AgsFiles, the_dictionaries_follow_the_files_version_and_hold_the_standards_groups_and_codes) {
  dictionary->SetVersion(3);
  ASSERT_EQ(dictionary->AgsVersion, 3);
  ASSERT_NE(dictionary->FindGroup("hole"), nullptr);
  EXPECT_EQ(dictionary->FindGroup("LOCA"), nullptr);
  dictionary->SetVersion(4);
  ASSERT_EQ(dictionary->AgsVersion, 4);
  const TAgsGroup* loca = dictionary->FindGroup("LOCA");
  ASSERT_NE(loca, nullptr);
  EXPECT_EQ(loca->Desc, "Location Details");
  dictionary->SetFieldTable("geol");
  const TAgsHeading* top = dictionary->FindField("GEOL_TOP");
  ASSERT_NE(top, nullptr);
  ASSERT_TRUE(top->UnitId && top->DtypId);
  EXPECT_EQ(dictionary->UnitById(*top->UnitId)->Unit, "m");
  EXPECT_EQ(dictionary->TypeById(*top->DtypId)->Type, "2DP");
  EXPECT_THROW(dictionary->SetFieldTable("NOPE"), EOvError);

  // A heading with codes makes exactly its codes current, in code order.
  EXPECT_TRUE(dictionary->IsFieldPickList("samp_type"));
  ASSERT_TRUE(dictionary->AbbrOpen());
  std::vector<std::string> codes;
  for (const TAgsAbbr& abbr : dictionary->Abbrs()) codes.push_back(abbr.Code);
  EXPECT_EQ(codes, (std::vector<std::string>{"AMAL", "B", "BLK", "C", "CBR", "COMP", "CONCB", "CONCC", "D", "ES", "EW",
                                             "G", "L", "LB", "M", "MOS", "P", "SPTLS", "TW", "U", "UT", "W"}));
  EXPECT_FALSE(dictionary->IsFieldPickList("GEOL_DESC"));
  EXPECT_FALSE(dictionary->AbbrOpen());

  // Adding what is there adds nothing; new rows are marked. The standard
  // lists no codes of GEOL_GEO2 and no unit barg.
  dictionary->InsertAbbr("GEOL_GEO2", "SAND", "Sand");
  dictionary->InsertAbbr("geol_geo2", "SAND", "Sand again");
  dictionary->InsertAbbr("GEOL_LEG", "101", "Topsoil again");
  dictionary->InsertUnit("m", "metre");
  dictionary->InsertUnit("barg", "bar gauge pressure");
  EXPECT_EQ(count_rows(dictionary->cnAGS, "SELECT COUNT(*) FROM [ABBR] WHERE [ABBR_HDNG] = 'GEOL_GEO2'"), 1);
  EXPECT_EQ(count_rows(dictionary->cnAGS, "SELECT COUNT(*) FROM [ABBR] WHERE [Temp] <> 0"), 1);
  EXPECT_EQ(count_rows(dictionary->cnAGS, "SELECT COUNT(*) FROM [UNIT] WHERE [UNIT_UNIT] = 'm'"), 1);
  EXPECT_EQ(count_rows(dictionary->cnAGS, "SELECT COUNT(*) FROM [UNIT] WHERE [Temp] <> 0"), 1);
  // The codes added are read at the next scan.
  EXPECT_FALSE(dictionary->IsFieldPickList("GEOL_GEO2"));
  dictionary->CloseAbbrHdng();
  EXPECT_TRUE(dictionary->IsFieldPickList("GEOL_GEO2"));

  EXPECT_THROW(dictionary->SetVersion(5), EOvError);
  EXPECT_EQ(dictionary->AgsVersion, 5);
}

TEST_F(AgsFiles, a_missing_dictionary_is_reported_and_a_damaged_text_names_its_line) {
  TdmAGS nowhere((folder / "data").string(), (folder / "no tables").string());
  nowhere.SetVersion(4);
  EXPECT_EQ(nowhere.AgsVersion, -1);
  EXPECT_NE(log().find("AGS Version"), std::string::npos);

  ov_test::write_file(folder / "bad.txt", "# test\nUNIT|m|metre\nGROUP|LOCA|Location|\nHEADING|LOCA_ID|KEY|X|ft|id|BH1\n");
  try {
    Build_Ags_Dictionary((folder / "bad.txt").string(), (folder / "bad.sqlite").string());
    FAIL() << "a heading with an undefined unit was taken";
  } catch (const EOvError& error) {
    EXPECT_NE(std::string(error.what()).find("bad.txt:4:"), std::string::npos) << error.what();
  }
}

// A newer shipped dictionary replaces the program-data copy at the next
// open and keeps what the user's files added to the older one; an unchanged
// one leaves the copy as it is.
TEST_F(AgsFiles, a_newer_shipped_dictionary_replaces_the_copy_and_keeps_what_files_added) {
  const fs::path tables = folder / "tables";
  const fs::path data = folder / "copies";
  fs::create_directories(tables);
  const std::string first =
      "TYPE|X|Text\nTYPE|2DP|Value; 2 decimal places\nUNIT|m|metre\n"
      "GROUP|LOCA|Location Details|\nHEADING|LOCA_ID|KEY|X||Location identifier|BH1\n";
  ov_test::write_file(tables / "AGS4DD.txt", first);
  {
    TdmAGS copy(data.string(), tables.string());
    copy.SetVersion(4);
    ASSERT_EQ(copy.AgsVersion, 4);
    // What a user's file adds: a type, a unit, a group with a heading of
    // both, a code; and a row put in by hand, unmarked.
    copy.InsertType("5DP", "Value; 5 decimal places");
    copy.InsertUnit("barg", "bar gauge pressure");
    const std::int32_t group = copy.InsertGroup("XPRS", "Pressure readings", "LOCA");
    copy.InsertField("XPRS_VAL", "OTHER", "Pressure", "1.5", group, copy.FindUnit("barg")->Id,
                     copy.FindType("5DP")->Id);
    copy.InsertAbbr("GEOL_GEO2", "SAND", "Sand");
    copy.cnAGS.Execute("INSERT INTO [UNIT] ([UNIT_UNIT], [UNIT_DESC], [Temp]) VALUES ('zz', 'by hand', 0)");
  }
  const auto unit_rows = [&](const char* unit) {
    TdmAGS copy(data.string(), tables.string());
    copy.SetVersion(4);
    return count_rows(copy.cnAGS, std::string("SELECT COUNT(*) FROM [UNIT] WHERE [UNIT_UNIT] = '") + unit + "'");
  };
  // The same shipped text: the copy is kept, the hand-made row with it.
  EXPECT_EQ(unit_rows("zz"), 1);

  ov_test::write_file(tables / "AGS4DD.txt", first +
                                                 "UNIT|kPa|kilopascal\nGROUP|GEOL|Field Geological Descriptions|LOCA\n"
                                                 "HEADING|GEOL_TOP|KEY|2DP|m|Depth to the top of stratum|16.21\n");
  TdmAGS copy(data.string(), tables.string());
  copy.SetVersion(4);
  ASSERT_EQ(copy.AgsVersion, 4);
  // The newer dictionary's rows ...
  ASSERT_NE(copy.FindGroup("GEOL"), nullptr);
  EXPECT_NE(copy.FindUnit("kPa"), nullptr);
  // ... and the file's additions, the heading with its unit and type found
  // again in the new copy.
  const TAgsGroup* xprs = copy.FindGroup("XPRS");
  ASSERT_NE(xprs, nullptr);
  EXPECT_EQ(xprs->Desc, "Pressure readings");
  copy.SetFieldTable("XPRS");
  const TAgsHeading* value = copy.FindField("XPRS_VAL");
  ASSERT_NE(value, nullptr);
  ASSERT_TRUE(value->UnitId && value->DtypId);
  EXPECT_EQ(copy.UnitById(*value->UnitId)->Unit, "barg");
  EXPECT_EQ(copy.TypeById(*value->DtypId)->Type, "5DP");
  EXPECT_EQ(count_rows(copy.cnAGS, "SELECT COUNT(*) FROM [ABBR] WHERE [ABBR_HDNG] = 'GEOL_GEO2' AND [Temp] <> 0"), 1);
  // The unmarked row was not a file's: the shipped dictionary replaced it.
  EXPECT_EQ(count_rows(copy.cnAGS, "SELECT COUNT(*) FROM [UNIT] WHERE [UNIT_UNIT] = 'zz'"), 0);
  EXPECT_EQ(count_rows(copy.cnAGS, "SELECT COUNT(*) FROM [UNIT] WHERE [UNIT_UNIT] = 'barg'"), 1);
  EXPECT_FALSE(fs::exists(data / "AGS4DD.sqlite.part"));
}

// ---------------------------------------------------------------- version test

TEST_F(AgsFiles, the_first_quoted_line_tells_the_version) {
  struct TCase {
    const char* text;
    int version;  // 0: refused
  };
  const TCase cases[] = {
      {"\n\"**PROJ\"\n\"*PROJ_ID\"\n", 3},
      {"\"GROUP\",\"LOCA\"\n\"HEADING\",\"LOCA_ID\"\n", 4},
      {"x\n\"GROUP\",\"PROJ\"", 0},           // the only quoted line is the last
      {"\"**PRO\"\n\"*PROJ_ID\"\n", 0},         // shorter than 8 characters
      {"\"**proj\"\n\"*PROJ_ID\"\n", 0},        // the prefix test is case-sensitive
      {"\"HEADING\",\"A\"\n\"DATA\",\"1\"\n", 0},
      {"no quotes at all\n", 0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.text);
    if (c.version == 0) {
      EXPECT_THROW(reader(c.text), EOvError);
    } else {
      auto r = reader(c.text);
      ASSERT_TRUE(r);
      EXPECT_EQ(r->Version(), c.version);
      EXPECT_EQ(dictionary->AgsVersion, c.version);
      EXPECT_EQ(r->BhRefName, c.version == 3 ? "HOLE_ID" : "LOCA_ID");
    }
  }
  EXPECT_EQ(CreateAgsReader((folder / "missing.ags").string(), dictionary.get()), nullptr);
}

// ---------------------------------------------------------------- AGS 3

const char* const Ags3_File =
    "\"**PROJ\"\r\n"
    "\"*PROJ_ID\",\"*PROJ_NAME\"\r\n"
    "\"121415\",\"Gas Works\"\r\n"
    "\r\n"
    "\"**HOLE\"\r\n"
    "\"*HOLE_ID\",\"*HOLE_NATE\",\r\n"
    "\"*HOLE_NATN\",\r\n"
    "\"*?HOLE_XX\"\r\n"
    "\"<UNITS>\",\"m\"\r\n"
    "\"BH1\",\"100.5\",\"200\",\"say \"\"hi\"\", ok\"\r\n"
    "\"<CONT>\",\"\",\"5\",\" there\"\r\n"
    "\"BH2\",\"101\",\"201\"\r\n"
    "\"**?MYGRP\"\r\n"
    "\"<CONT>\",\"lost\"\r\n"
    "\"*HOLE_ID\",\"*MYGRP_VAL\"\r\n"
    "\"<UNITS>\",\"\",\"kPa\",\"extra\"\r\n"
    "\"BH1\",\"7\"\r\n"
    "\"**ABBR\"\r\n"
    "\"*ABBR_HDNG\",\"*ABBR_CODE\",\"*ABBR_DESC\"\r\n"
    "\"GEOL_LEG\",\"102\",\"Clay\"\r\n"
    "\"**CODE\"\r\n"
    "\"*CODE_CODE\",\"*CODE_DESC\"\r\n"
    "\"Zn\",\"Zinc\"\r\n";

TEST_F(AgsFiles, an_ags3_file_reads_its_groups_headings_units_and_continuations) {
  auto r = reader(Ags3_File);
  ASSERT_TRUE(r);
  r->GetAvailableBlocks();
  EXPECT_EQ(r->AvailableBlocks, (std::vector<std::string>{"HOLE", "MYGRP"}));
  EXPECT_EQ(r->AvailableDescription, (std::vector<std::string>{"Exploratory Hole Information", "MYGRP"}));

  ASSERT_TRUE(r->FindBlock("hole"));
  ASSERT_TRUE(r->NextBlock());
  const TInputBlockAgs& hole = r->AgsBlock();
  EXPECT_EQ(hole.Name, "HOLE");
  EXPECT_EQ(hole.Title, "Location");
  // The heading line over three lines, "*?" dropped; units padded.
  EXPECT_EQ(hole.ColTitles, (std::vector<std::string>{"HOLE_ID", "HOLE_NATE", "HOLE_NATN", "HOLE_XX"}));
  EXPECT_EQ(hole.ColUnits, (std::vector<std::string>{"", "m", "", ""}));
  ASSERT_EQ(hole.LineCount(), 2);
  EXPECT_EQ(hole.Cell(0, hole.ColumnByName("HOLE_NATN")), "2005");
  EXPECT_EQ(hole.Cell(0, 3), "say \"hi\", ok there");
  EXPECT_EQ(hole.Cell(1, 0), "BH2");

  ASSERT_TRUE(r->FindBlock("MYGRP"));
  ASSERT_TRUE(r->NextBlock());
  const TInputBlockAgs& mine = r->AgsBlock();
  EXPECT_EQ(mine.ColTitles, (std::vector<std::string>{"HOLE_ID", "MYGRP_VAL"}));
  ASSERT_EQ(mine.LineCount(), 1);  // the early <CONT> had nothing to continue
  EXPECT_EQ(mine.Cell(0, 1), "7");
  // Too many units (the marker counts): reported with both counts, the group
  // and the line.
  EXPECT_NE(log().find("2 headings, 4 units (group MYGRP, line 16)"), std::string::npos) << log();

  // The file's codes went into the dictionary, CODE under CNMT_TYPE.
  EXPECT_TRUE(dictionary->IsFieldPickList("GEOL_LEG"));
  ASSERT_EQ(dictionary->Abbrs().size(), 1u);
  EXPECT_EQ(dictionary->Abbrs()[0].Desc, "Clay");
  EXPECT_TRUE(dictionary->IsFieldPickList("CNMT_TYPE"));

  EXPECT_FALSE(r->FindBlock("GEOL"));
  EXPECT_FALSE(r->NextBlock());
}

TEST_F(AgsFiles, an_empty_ags3_heading_ends_the_read_with_the_groups_title) {
  auto r = reader("\"**PROJ\"\n\"*PROJ_ID\"\n\"1\"\n\"**HOLE\"\n\"*HOLE_ID\",\"*\"\n\"BH1\",\"2\"\n");
  ASSERT_TRUE(r->FindBlock("HOLE"));
  try {
    r->NextBlock();
    FAIL();
  } catch (const EOvError& error) {
    EXPECT_STREQ(error.what(), "Column title was empty for block \"Location\".");
  }
}

// ---------------------------------------------------------------- AGS 4

const char* const Ags4_File =
    "\"GROUP\",\"PROJ\"\n"
    "\"HEADING\",\"PROJ_ID\",\"PROJ_NAME\"\n"
    "\"UNIT\",\"\",\"\"\n"
    "\"TYPE\",\"ID\",\"X\"\n"
    "\"DATA\",\"P1\",\"Test\"\n"
    "\n"
    "\"GROUP\",\"TRAN\"\n"
    "\"HEADING\",\"TRAN_ISNO\"\n"
    "\"DATA\",\"1\"\n"
    "\"GROUP\",\"UNIT\"\n"
    "\"HEADING\",\"UNIT_UNIT\",\"UNIT_DESC\"\n"
    "\"DATA\",\"barg\",\"bar gauge pressure\"\n"
    "\"GROUP\",\"TYPE\"\n"
    "\"HEADING\",\"TYPE_TYPE\",\"TYPE_DESC\"\n"
    "\"DATA\",\"5DP\",\"Value; 5 decimal places\"\n"
    "\"GROUP\",\"DICT\"\n"
    "\"HEADING\",\"DICT_TYPE\",\"DICT_GRP\",\"DICT_HDNG\",\"DICT_STAT\",\"DICT_DTYP\",\"DICT_DESC\",\"DICT_UNIT\","
    "\"DICT_EXMP\",\"DICT_PGRP\"\n"
    "\"DATA\",\"GROUP\",\"XPRS\",\"\",\"\",\"\",\"Pressure readings\",\"\",\"\",\"LOCA\"\n"
    "\"DATA\",\"HEADING\",\"XPRS\",\"XPRS_VAL\",\"OTHER\",\"5DP\",\"Pressure\",\"barg\",\"1.5\",\"\"\n"
    "\"DATA\",\"HEADING\",\"GEOL\",\"GEOL_XTRA\",\"OTHER\",\"X\",\"Extra\",\"\",\"\",\"\"\n"
    "\"DATA\",\"OTHER\",\"GEOL\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"\n"
    "\"GROUP\",\"LBSG\"\n"
    "\"HEADING\",\"LOCA_ID\"\n"
    "\"GROUP\",\"LOCA\"\n"
    "\"HEADING\",\"LOCA_ID\",\"LOCA_NATE\",\"LOCA_REM\"\n"
    "\"TYPE\",\"ID\",\"2DP\",\"X\"\n"
    "\"DATA\",\"BH1\",\"523145.00\",\"a, b\"\n"
    "\"DATA\",\"BH2\",\"523150.00\",\"c\",\"surplus\"\n"
    "\"GROUP\",\"XPRS\"\n"
    "\"HEADING\",\"LOCA_ID\",\"XPRS_VAL\"\n"
    "\"DATA\",\"BH1\",\"1.25\n";

TEST_F(AgsFiles, an_ags4_file_reads_its_groups_and_merges_its_own_definitions) {
  auto r = reader(Ags4_File);
  ASSERT_TRUE(r);
  r->GetAvailableBlocks();
  EXPECT_EQ(r->AvailableBlocks, (std::vector<std::string>{"LOCA", "XPRS"}));
  EXPECT_EQ(r->AvailableDescription, (std::vector<std::string>{"Location Details", "Pressure readings"}));

  ASSERT_TRUE(r->FindBlock("LOCA"));
  ASSERT_TRUE(r->NextBlock());
  const TInputBlockAgs& loca = r->AgsBlock();
  EXPECT_EQ(loca.Title, "Location");
  EXPECT_EQ(loca.ColTitles, (std::vector<std::string>{"LOCA_ID", "LOCA_NATE", "LOCA_REM"}));
  EXPECT_EQ(loca.ColTypes, (std::vector<std::string>{"ID", "2DP", "X"}));
  // No UNIT line: one empty unit per heading after reading.
  EXPECT_EQ(loca.ColUnits, (std::vector<std::string>{"", "", ""}));
  ASSERT_EQ(loca.LineCount(), 2);
  EXPECT_EQ(loca.Cell(0, 2), "a, b");
  EXPECT_EQ(loca.Cell(1, 3), "surplus");  // a longer row stays whole

  ASSERT_TRUE(r->FindBlock("XPRS"));
  ASSERT_TRUE(r->NextBlock());
  EXPECT_EQ(r->AgsBlock().Cell(0, 1), "1.25");

  const std::string text = log();
  // TYPE before UNIT; the surplus value; the unclosed quote; the bad DICT_TYPE.
  EXPECT_NE(text.find("3 headings, 0 units (group LOCA, line 26)"), std::string::npos) << text;
  EXPECT_NE(text.find("3 headings, 4 values (group LOCA, line 28)"), std::string::npos) << text;
  EXPECT_NE(text.find("(group XPRS, line 31)"), std::string::npos) << text;
  EXPECT_NE(text.find("DICT_TYPE must be 'GROUP' or 'HEADING'."), std::string::npos) << text;

  // The file's group, headings, unit and type are in the dictionary, marked new.
  const TAgsGroup* group = dictionary->FindGroup("XPRS");
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->RevMarker, "New");
  EXPECT_EQ(group->Parent, "LOCA");
  dictionary->SetFieldTable("XPRS");
  const TAgsHeading* value = dictionary->FindField("XPRS_VAL");
  ASSERT_NE(value, nullptr);
  EXPECT_EQ(value->Desc, "Pressure");
  ASSERT_TRUE(value->UnitId && value->DtypId);
  EXPECT_EQ(dictionary->UnitById(*value->UnitId)->Desc, "bar gauge pressure");
  EXPECT_EQ(dictionary->TypeById(*value->DtypId)->Type, "5DP");
  dictionary->SetFieldTable("GEOL");
  EXPECT_NE(dictionary->FindField("GEOL_XTRA"), nullptr);

  // A second read of the same file adds nothing more.
  auto again = reader(Ags4_File, "again.ags");
  again->GetAvailableBlocks();
  EXPECT_EQ(count_rows(dictionary->cnAGS, "SELECT COUNT(*) FROM [GRP] WHERE [DICT_GRP] = 'XPRS'"), 1);
  EXPECT_EQ(count_rows(dictionary->cnAGS, "SELECT COUNT(*) FROM [HDNG] WHERE [DICT_HDNG] = 'XPRS_VAL'"), 1);
}

// The row source of an import keeps the groups it has read: going back to
// one gives its rows as read, a group the file lacks leaves the current one
// in place, and another file's groups are its own, whatever their names.
TEST_F(AgsFiles, the_row_source_goes_back_to_groups_it_read_and_forgets_them_with_their_file) {
  auto first = reader(Ags4_File);
  ASSERT_TRUE(first);
  TAgsRowSource source;
  source.Reader = first.get();
  ASSERT_TRUE(source.Load("LOCA"));
  ASSERT_TRUE(source.Load("XPRS"));
  EXPECT_EQ(first->AgsBlock().Cell(0, 1), "1.25");
  ASSERT_TRUE(source.Load("loca"));
  EXPECT_EQ(first->AgsBlock().Name, "LOCA");
  ASSERT_EQ(first->AgsBlock().LineCount(), 2);
  EXPECT_EQ(first->AgsBlock().Cell(0, 2), "a, b");
  EXPECT_EQ(first->AgsBlock().ColTypes, (std::vector<std::string>{"ID", "2DP", "X"}));
  EXPECT_FALSE(source.Load("GEOL"));
  EXPECT_EQ(first->AgsBlock().Name, "LOCA");
  ASSERT_TRUE(source.Load("XPRS"));
  EXPECT_EQ(first->AgsBlock().Cell(0, 1), "1.25");

  std::string other = Ags4_File;
  other.replace(other.find("a, b"), 4, "c, d");
  auto second = reader(other, "other.ags");
  ASSERT_TRUE(second);
  source.Reader = second.get();
  ASSERT_TRUE(source.Load("LOCA"));
  EXPECT_EQ(second->AgsBlock().Cell(0, 2), "c, d");
}

TEST_F(AgsFiles, a_heading_of_a_group_nobody_defined_ends_the_scan) {
  auto r = reader(
      "\"GROUP\",\"DICT\"\n\"HEADING\",\"DICT_TYPE\",\"DICT_GRP\",\"DICT_HDNG\"\n"
      "\"DATA\",\"HEADING\",\"ZZZZ\",\"ZZZZ_A\"\n\"GROUP\",\"LOCA\"\n");
  try {
    r->GetAvailableBlocks();
    FAIL();
  } catch (const EOvError& error) {
    EXPECT_STREQ(error.what(), "DICT_GRP='ZZZZ' must exist or be defined in DICT block. ");
  }
}

// A DICT group whose description heading is missing (or misspelt) still
// defines its groups, and the log says that they come without descriptions.
TEST_F(AgsFiles, a_dict_group_without_its_description_heading_is_told) {
  auto r = reader(
      "\"GROUP\",\"DICT\"\n\"HEADING\",\"DICT_TYPE\",\"DICT_GRP\",\"DICT_HDNG\",\"D,ICT_DESC\"\n"
      "\"DATA\",\"GROUP\",\"XPRS\",\"\",\"Pressures\"\n");
  r->GetAvailableBlocks();
  ASSERT_NE(dictionary->FindGroup("XPRS"), nullptr);
  EXPECT_EQ(dictionary->FindGroup("XPRS")->Desc, "");
  const std::string text = log();
  EXPECT_NE(text.find("The DICT group has no heading DICT_DESC: the file's own groups and headings get no description "
                      "(group DICT, line"),
            std::string::npos)
      << text;
}

// The structure a file must have to be read whole: the shipped site files
// have none of the faults; each damage is named with its group and line,
// AGS 3 heading lines joined over their comma-ended lines first.
TEST_F(AgsFiles, the_structure_of_a_file_is_checked_by_the_rules_of_its_version) {
  for (const char* name : {"site3.ags", "site4.ags"}) {
    auto clean = reader(ov_test::read_file(ov_test::data_folder() / "ags" / name), name);
    ASSERT_TRUE(clean);
    EXPECT_EQ(clean->Structure_Faults(), std::vector<std::string>{}) << name;
  }
  auto ags3 = reader(
      "\"**PROJ\"\r\n\"*PROJ_ID\"\r\n\"P1\"\r\n\"**HOLE\"\r\n\"<UNITS>\",\"\"\r\n\"*HOLE_ID\",\r\n"
      "\"*HOLE_NATE\",\"*?HOLE_ID\"\r\n\"BH1\",\"5\",\"x\"\r\n\"**HOLE\"\r\n\"*HOLE_ID\"\r\n",
      "faults3.ags");
  ASSERT_TRUE(ags3);
  EXPECT_EQ(ags3->Structure_Faults(),
            (std::vector<std::string>{"group HOLE, line 5: the <UNITS> line comes before the headings",
                                      "group HOLE, line 6: the heading HOLE_ID is in the group twice",
                                      "group HOLE, line 9: the group is in the file a second time (first at line 4)"}));
  auto ags4 = reader(
      "\"GROUP\",\"LOCA\"\r\n\"HEADING\",\"LOCA_ID\",\"LOCA_GL\"\r\n\"UNIT\",\"\"\r\n\"DATA\",\"B1\",\"1\"\r\n"
      "stray text\r\n\"DATA\",\"B2\"\r\n\"HEADING\",\"LOCA_ID\"\r\n",
      "faults4.ags");
  ASSERT_TRUE(ags4);
  EXPECT_EQ(ags4->Structure_Faults(),
            (std::vector<std::string>{"group LOCA, line 3: the UNIT line has 1 entries where the group has 2 headings",
                                      "group LOCA, line 5: the line is not a row of quoted fields",
                                      "group LOCA, line 6: the row has 1 fields where the group has 2 headings",
                                      "group LOCA, line 7: a second heading line (the first at line 2)",
                                      "group LOCA, line 1: the group has no TYPE line"}));
}

TEST(AgsLines, fields_split_at_commas_outside_quotes) {
  bool unclosed = false;
  EXPECT_EQ(TAGSReader::Split_Line("\"a,b\", \"c\"\"d\" ,e,,\"\"", unclosed),
            (std::vector<std::string>{"a,b", "c\"d", "e", "", ""}));
  EXPECT_FALSE(unclosed);
  EXPECT_EQ(TAGSReader::Split_Line("\"a\",\"b,", unclosed), (std::vector<std::string>{"a", "b,"}));
  EXPECT_TRUE(unclosed);
  // A quote inside a field that was not doubled closes the field early.
  bool stray = false;
  EXPECT_EQ(TAGSReader::Split_Line("\"5\" pipe\",\"b\"", unclosed, &stray), (std::vector<std::string>{"5pipe\"", "b"}));
  EXPECT_TRUE(stray);
  TAGSReader::Split_Line("\"a\"\"b\",\"c\"", unclosed, &stray);
  EXPECT_FALSE(stray);
}

TEST(AgsLines, file_dates_read_by_their_format) {
  double date = 0;
  ASSERT_TRUE(Try_Encode_Date(2009, 3, 2, date));
  EXPECT_EQ(TAGSReader::FixDateTime("dd/mm/yyyy", "02/03/2009"), date);
  EXPECT_EQ(TAGSReader::FixDateTime("mm/dd/yyyy", "03/02/2009"), date);
  EXPECT_EQ(TAGSReader::FixDateTime("yyyy-mm-dd", "2009-03-02"), date);
  EXPECT_DOUBLE_EQ(TAGSReader::FixDateTime("yyyy-mm-ddThh:mm", "2009-03-02T12:00"), date + 0.5);
  EXPECT_THROW(TAGSReader::FixDateTime("dd/mm/yyyy", "32/03/2009"), EConvertError);
  EXPECT_THROW(TAGSReader::FixDateTime("yyyy-mm-dd", "2009-3-2"), EConvertError);
  EXPECT_THROW(TAGSReader::FixDateTime("", "not a date"), EConvertError);
}

}  // namespace
