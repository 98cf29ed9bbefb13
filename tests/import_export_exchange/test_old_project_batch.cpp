// A project made by an earlier build (data version 30, without the
// Location.Comments and Aquifer.Comment columns; tests/data/projects/Borefield
// holds its dictionary and database as that build left them) opened by the
// built program from a script: it is upgraded as it opens, after a backup,
// and the comments of a block file then go in and come out of it again.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/db/db_connection.h"
#include "core/db/db_query.h"
#include "platform/zip_archive.h"
#include "support/batch_program.h"
#include "support/test_environment.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> column_names(TDbConnection& db, const std::string& table) {
  std::vector<std::string> names;
  for (const TDbColumnInfo& column : db.Columns(table)) names.push_back(column.Name);
  return names;
}

// The comparison is exact, including case. It serves for column names and for the entry names of
// the backup archive alike.
bool has(const std::vector<std::string>& names, const std::string& name) {
  for (const std::string& n : names)
    if (n == name) return true;
  return false;
}

// Gives the first column of the first row as text. No row at all gives an empty string, the same
// as an empty value would.
std::string scalar(TDbConnection& db, const std::string& sql) {
  TDbQuery query(db);
  query.SetSQL(sql);
  query.Open();
  return query.Eof() ? std::string() : query.Fields(0).AsString();
}

TEST(OldProjectUpgrade, a_version_30_project_is_upgraded_on_opening_and_keeps_its_comments_both_ways) {
  ov_test::ScopedEnvironment environment;
  // The path names a file that the test never creates. It is set before the program starts,
  // because a child process takes its environment at that moment.
  environment.set("OV_REGISTRY_FILE", (environment.root() / "none.conf").string());
  const fs::path project = environment.root() / "Borefield";
  // The upgrade changes the project where it lies, so the test works on a copy and the stored
  // version 30 project stays as it is for the next run.
  fs::copy(ov_test::data_folder() / "projects" / "Borefield", project, fs::copy_options::recursive);
  const std::string database = "Provider=SQLite;Data Source=" + (project / "Borefield.sqlite").string();
  {
    // The connection lives only in this block and is closed before the program opens the same
    // database.
    TDbConnection db;
    db.Open(database);
    // These are preconditions: if the stored project already had the columns, the checks after the
    // run would pass without any upgrade.
    ASSERT_FALSE(has(column_names(db, "Location"), "Comments"));
    ASSERT_FALSE(has(column_names(db, "Aquifer"), "Comment"));
    ASSERT_EQ(scalar(db, "SELECT [Value] FROM [ProjectInfo] WHERE [Category] = 'General' AND [Item] = 'Version'"),
              "30");
  }

  // The double blank, the semicolon and the comma are there to show that comments pass through
  // unchanged. The two tabs after MW-1 leave SampleDate empty, and the export must keep that empty
  // cell.
  ov_test::write_file(project / "comments.txt",
                      "<COMMENTS>\r\nBore\tComment\r\nMW-1\tScreened in the upper sand;  dry in 2019\r\n</COMMENTS>\r\n"
                      "<AQUIFER>\r\nBore\tSampleDate\tDepth1\tDepth2\tAquifer\tComment\r\n"
                      "MW-1\t\t8\t20\tUpper Sand\tperched, seasonal\r\n</AQUIFER>\r\n");
  // The commands run in order, and a DEFINE holds for the EXECUTE after it. REPORT_NAME is the
  // input file for txt_2_bm and is then set again to name the output of bm_2_txt.
  ov_test::write_file(project / "round.ocl",
                      "DEFINE: BM_EXCHANGE REPORT_NAME comments.txt\r\n"
                      // MW-1 has its aquifer already: the file replaces it, comment and all.
                      "DEFINE: BM_EXCHANGE EXISTING_DATA 2\r\nEXECUTE: txt_2_bm\r\n"
                      "DEFINE: BM_EXCHANGE REPORT_NAME Exported.txt\r\nDEFINE: BM_EXCHANGE EXPORT_ALL_LOGS 3\r\n"
                      "EXECUTE: bm_2_txt\r\n");
  const ov_test::batch_result run = ov_test::Run_Program_Script(project / "round.ocl", 120000);
  ASSERT_TRUE(run.finished);
  EXPECT_EQ(run.exit_code, 0) << run.errors;
  // The upgrade notice arrives on the error stream although the run succeeds with exit code 0.
  EXPECT_NE(run.errors.find("was made by an earlier version of the program (data version 30); its database and "
                            "data dictionary were upgraded to version 31"),
            std::string::npos)
      << run.errors;

  // The backup holds the project as it was: the old database and dictionary.
  const fs::path backup = project / "Backup" / "Borefield000.zip";
  ASSERT_TRUE(fs::exists(backup)) << run.errors;
  {
    const platform::TZipReader zip(backup.string());
    std::vector<std::string> entries;
    for (const platform::TZipEntry& entry : zip.Entries()) entries.push_back(entry.Name);
    EXPECT_TRUE(has(entries, "System/Field.xml"));
    // Extract takes the position of an entry, not its name, so the position is searched first. A
    // missing database leaves it equal to the entry count, which the ASSERT catches before
    // extracting.
    std::size_t at = 0;
    while (at < entries.size() && entries[at] != "Borefield.sqlite") ++at;
    ASSERT_LT(at, entries.size());
    const fs::path copy = environment.root() / "kept.sqlite";
    zip.Extract(at, copy.string());
    TDbConnection kept;
    kept.Open("Provider=SQLite;Data Source=" + copy.string());
    // The missing column proves that the backup was taken before the upgrade and not after it.
    EXPECT_FALSE(has(column_names(kept, "Location"), "Comments"));
    EXPECT_EQ(scalar(kept, "SELECT [Name] FROM [Location]"), "MW-1");
  }

  TDbConnection db;
  db.Open(database);
  EXPECT_TRUE(has(column_names(db, "Location"), "Comments"));
  EXPECT_TRUE(has(column_names(db, "Aquifer"), "Comment"));
  EXPECT_EQ(scalar(db, "SELECT [Value] FROM [ProjectInfo] WHERE [Category] = 'General' AND [Item] = 'Version'"), "31");
  // The rows of the old project are all there.
  EXPECT_EQ(scalar(db, "SELECT Count(*) FROM [Location] WHERE [Name] = 'MW-1' AND [Easting] = 1000"), "1");
  EXPECT_EQ(scalar(db, "SELECT [Comments] FROM [Location] WHERE [Name] = 'MW-1'"),
            "Screened in the upper sand;  dry in 2019");
  EXPECT_EQ(scalar(db, "SELECT [Comment] FROM [Aquifer]"), "perched, seasonal");
  const std::string dictionary = ov_test::read_file(project / "System" / "Field.xml");
  EXPECT_NE(dictionary.find("FieldName=\"Comments\""), std::string::npos);

  const std::string exported = ov_test::read_file(project / "Exported.txt");
  // The block went in under the titles Bore and Comment and comes out under Name and Comments, so
  // the import accepts titles that the export does not write itself.
  EXPECT_NE(exported.find("<COMMENTS>\r\nName\tComments\r\nMW-1\tScreened in the upper sand;  dry in 2019\r\n"),
            std::string::npos)
      << exported;
  EXPECT_NE(exported.find("MW-1\t\t8\t20\tUpper Sand\tperched, seasonal\r\n"), std::string::npos) << exported;
  // The log may not exist at all; that counts as an empty log, in which no error can be found.
  const std::string log = fs::exists(project / "ImportError.log") ? ov_test::read_file(project / "ImportError.log") : "";
  EXPECT_EQ(log.find("Error"), std::string::npos) << log;

  // Opened again, the project is current: no second upgrade, no new backup.
  ov_test::write_file(project / "again.ocl", "DEFINE: BM_EXCHANGE REPORT_NAME Again.txt\r\nEXECUTE: bm_2_txt\r\n");
  const ov_test::batch_result again = ov_test::Run_Program_Script(project / "again.ocl", 120000);
  EXPECT_EQ(again.exit_code, 0) << again.errors;
  EXPECT_EQ(again.errors.find("upgraded"), std::string::npos) << again.errors;
  // The first backup was numbered 000, so a second one would be 001.
  EXPECT_FALSE(fs::exists(project / "Backup" / "Borefield001.zip"));
}

}  // namespace
