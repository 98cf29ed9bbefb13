// The borehole formats as rows of the import format table: every row has
// its reader, its first-bytes check and the filter its file dialog shows;
// the AGS and the source-database rows read their files whole, and refuse
// what their imports refuse.
#include <gtest/gtest.h>

#include <fnmatch.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/db/db_connection.h"
#include "import_export/ags/ags_import_format.h"
#include "import_export/ags/ags_reader.h"
#include "import_export/external_db/ado_import_table.h"
#include "import_export/import_layer/import_formats.h"
#include "import_export/las/las_import_format.h"
#include "import_export/vendor/vendor_rows.h"
#include "support/raw_rows.h"
#include "support/test_environment.h"

namespace {

namespace fs = std::filesystem;

class FormatRows : public ::testing::Test {
 protected:
  ov_test::ScopedEnvironment environment;
  ov_test::TempFolder folder;

  void SetUp() override {
    Las_Import_Format();
    Add_Vendor_Import_Formats();
    Ags_Import_Format();
    Source_Database_Format();
  }

  std::string write(const std::string& name, const std::string& bytes) {
    ov_test::write_file(folder / name, bytes);
    return (folder / name).string();
  }

  // What Check_Import_File says of the file; empty when it takes it.
  static std::string check(const TImportFormat& format, const std::string& file) {
    try {
      Check_Import_File(format, file);
      return {};
    } catch (const EImportFault& fault) {
      return fault.what();
    }
  }
  static std::string read_fault(const TImportFormat& format, const std::string& file) {
    try {
      format.Read(file, {});
      return {};
    } catch (const EImportFault& fault) {
      return fault.what();
    }
  }
  // The masks of the first entry of a dialog filter ("A (*.x)|*.x;*.y|...").
  static std::vector<std::string> masks(const std::string& filter) {
    std::vector<std::string> result;
    const std::size_t begin = filter.find('|') + 1;
    const std::string list = filter.substr(begin, filter.find('|', begin) - begin);
    std::size_t at = 0;
    while (at <= list.size()) {
      const std::size_t end = std::min(list.find(';', at), list.size());
      result.push_back(list.substr(at, end - at));
      at = end + 1;
    }
    return result;
  }
  static std::vector<std::string> cells(const TRawGroup& group) { return ov_test::Raw_Cells(group); }
};

// Whatever a row reads, its dialog offers the files its extensions name,
// and its first-bytes check refuses a picture given under such a name,
// naming the row's format.
TEST_F(FormatRows, every_row_has_its_reader_its_dialog_masks_and_its_first_bytes_check) {
  const std::string picture("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x10\0\0\0\x10\x08\x06\0\0\0", 33);
  std::vector<std::string> names;
  for (const TImportFormat& format : Import_Formats()) {
    SCOPED_TRACE(format.Name);
    names.emplace_back(format.Name);
    ASSERT_NE(format.Read, nullptr);
    ASSERT_NE(format.Looks_Like, nullptr);
    const std::string extensions = format.Extensions;
    ASSERT_FALSE(extensions.empty());
    const std::string extension = extensions.substr(0, extensions.find(';'));
    // A mask with a wildcard of its own ("97*") names a file by one it matches.
    std::string name = "file." + extension;
    std::replace(name.begin(), name.end(), '*', 'a');
    const std::vector<std::string> offered = masks(Import_Dialog_Filter(format));
    EXPECT_TRUE(std::any_of(offered.begin(), offered.end(), [&](const std::string& mask) {
      return fnmatch(mask.c_str(), name.c_str(), 0) == 0;
    })) << Import_Dialog_Filter(format);
    const std::string file = write(name, picture);
    const std::string told = check(format, file);
    const std::string format_name = format.Name;
    const bool vowel = std::string("AEIOU").find(format_name[0]) != std::string::npos;
    EXPECT_NE(told.find(std::string(vowel ? "it is not an " : "it is not a ") + format_name + " file"),
              std::string::npos)
        << told;
  }
  for (const char* expected : {Block_Text_Format, Las_Format, Ihs_Well_Format, Tobin_Well_Format, Ags_Format,
                               Source_Database_Format_Name})
    EXPECT_NE(std::find(names.begin(), names.end(), expected), names.end()) << expected;
  EXPECT_EQ(Qt_File_Filter(Import_Dialog_Filter(Ags_Import_Format())), "AGS Files (*.ags);;All Files (*.*)");
  EXPECT_EQ(Import_File_Filter(Source_Database_Format()), "SQLite Databases (*.db,*.sqlite)|*.db;*.sqlite");
}

// The AGS row tells AGS 3 and AGS 4 by their first quoted line, in UTF-8
// with or without its mark and in UTF-16; it reads every group with its
// headings and lines, and refuses a file the AGS rules keep from being read
// whole with the faults the import names.
TEST_F(FormatRows, the_ags_row_reads_every_group_and_refuses_a_damaged_file_as_the_import_does) {
  const TImportFormat& ags = Ags_Import_Format();
  const std::string site4 = ov_test::read_file(ov_test::data_folder() / "ags" / "site4.ags");
  std::string wide = "\xFF\xFE";
  for (const char byte : site4) wide += std::string{byte, '\0'};
  const struct {
    const char* Name;
    std::string Bytes;
    bool Taken;
  } heads[] = {
      {"site4.ags", site4, true},
      {"site3.ags", ov_test::read_file(ov_test::data_folder() / "ags" / "site3.ags"), true},
      {"bom.ags", "\xEF\xBB\xBF" + site4, true},
      {"wide.ags", wide, true},
      {"notes.ags", "Project notes\r\n\"PROJ\",\"x\"\r\n", false},
      {"tabs.ags", "GROUP\tPROJ\r\nHEADING\tPROJ_ID\r\n", false},
  };
  for (const auto& head : heads) {
    SCOPED_TRACE(head.Name);
    const std::string told = check(ags, write(head.Name, head.Bytes));
    EXPECT_EQ(told.empty(), head.Taken) << told;
    if (!head.Taken) EXPECT_NE(told.find("it is not an AGS data file"), std::string::npos) << told;
  }

  const TRawFile raw = ags.Read(write("site4.ags", site4), {});
  const TRawGroup* loca = nullptr;
  for (const TRawGroup& group : raw.Groups)
    if (group.Name == "LOCA") loca = &group;
  ASSERT_NE(loca, nullptr);
  ASSERT_GE(loca->Titles.size(), 3u);
  EXPECT_EQ(loca->Titles[0], "LOCA_ID");
  const std::vector<std::string> rows = cells(*loca);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].substr(0, rows[0].find('|', rows[0].find('|') + 1)), "18:BH1|1000.00");
  const auto* reader = std::any_cast<std::shared_ptr<TAGSReader>>(&raw.Reader_Result);
  ASSERT_NE(reader, nullptr);
  EXPECT_EQ((*reader)->Version(), 4);
  // The wizard takes the reader alone and reads its groups as its pages ask.
  TReadOptions reader_only;
  reader_only.Reader_Setup = TAgsReadSetup{nullptr, true};
  const TRawFile listed = ags.Read(write("site4.ags", site4), reader_only);
  EXPECT_TRUE(listed.Groups.empty());
  const auto& blocks = std::any_cast<std::shared_ptr<TAGSReader>>(listed.Reader_Result)->AvailableBlocks;
  EXPECT_NE(std::find(blocks.begin(), blocks.end(), "LOCA"), blocks.end());

  // A group given twice: the reader names both lines, as the import does.
  std::string twice = site4;
  const std::string group = "\"GROUP\",\"GEOL\"";
  const std::size_t at = twice.find(group);
  ASSERT_NE(at, std::string::npos);
  const std::size_t next = twice.find("\"GROUP\"", at + group.size());
  twice += "\r\n" + twice.substr(at, next == std::string::npos ? std::string::npos : next - at);
  const std::string fault = read_fault(ags, write("twice.ags", twice));
  EXPECT_NE(fault.find("group GEOL"), std::string::npos) << fault;
  EXPECT_NE(fault.find("the group is in the file a second time"), std::string::npos) << fault;
  EXPECT_NE(read_fault(ags, write("text.ags", "just words\n")).find("it is not an AGS file"), std::string::npos);
}

// The source database row takes an SQLite file by its header and reads
// each of its tables as records, values by value.
TEST_F(FormatRows, the_source_database_row_reads_each_table_as_records) {
  const TImportFormat& database = Source_Database_Format();
  const std::string file = (folder / "wells.db").string();
  TDbConnection::Create_Database("Provider=SQLite;Data Source=" + file);
  {
    TDbConnection db;
    db.Open("Provider=SQLite;Data Source=" + file);
    db.Execute("CREATE TABLE Holes (HoleKey INTEGER, Name TEXT, East REAL)");
    db.Execute("INSERT INTO Holes VALUES (1, 'B1', 1000.25), (2, 'B2', NULL)");
  }
  EXPECT_EQ(check(database, file), "");
  const TRawFile raw = database.Read(file, {});
  const TRawGroup* holes = nullptr;
  for (const TRawGroup& group : raw.Groups)
    if (group.Name == "Holes") holes = &group;
  ASSERT_NE(holes, nullptr);
  EXPECT_TRUE(holes->Records);
  EXPECT_EQ(holes->Titles, (std::vector<std::string>{"HoleKey", "Name", "East"}));
  EXPECT_EQ(cells(*holes), (std::vector<std::string>{"1:1|B1|1000.25", "2:2|B2|"}));
  ASSERT_EQ(holes->Rows[0].Kind(2), TRawKind::Number);
  EXPECT_EQ(holes->Rows[0].Number(2), 1000.25);

  const std::string text = write("notes.db", "HoleKey,Name\n1,B1\n");
  EXPECT_NE(check(database, text).find("it is not a SQLite database file"), std::string::npos) << check(database, text);
}

}  // namespace
