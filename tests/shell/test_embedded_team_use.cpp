// Several copies of the built program on one embedded project at once, as a
// team works: writers that add boreholes in multi-statement SQL: blocks
// (each block one transaction), readers that report on the boreholes and
// compute the new ones' positions as they go, and scripts that start
// together on a folder that is no project yet. No block is refused, no
// reader fails, and every borehole is stored whole.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/db/db_connection.h"
#include "core/db/db_query.h"
#include "support/batch_program.h"
#include "support/test_environment.h"

namespace embedded_team_use {

namespace fs = std::filesystem;

// The expected totals in the first test are computed from these counts, so they can be changed
// here alone. Reports_Per_Reader must stay at least 1, because the check of each reader's last
// report uses Reports_Per_Reader - 1.
constexpr int Writers = 4;
constexpr int Blocks_Per_Writer = 60;
constexpr int Readers = 2;
constexpr int Reports_Per_Reader = 4;

// The Location row must come first, since both Stratigraphy inserts look up its BhId by name. The
// name must be unique: a second borehole of that name would match too and gain extra layers. The
// types 'Upper' and 'Lower' must already exist, because a SELECT that matches nothing inserts no
// row and raises no error.
std::string borehole_block(const std::string& name, int number) {
  // Fifty boreholes to a row, 3 apart, so no two numbers share a position: number 0 gives (10,
  // 10), 49 gives (157, 10), 50 gives (10, 13) and 240 gives (130, 22).
  const std::string x = std::to_string(10 + number % 50 * 3), y = std::to_string(10 + number / 50 * 3);
  return "SQL:\r\n"
         "INSERT INTO [Location] ([Name], [Enabled], [NeedXYZCalc], [Easting], [Northing], [Elevation], "
         "[CollarElevation], [TotalDepth], [SymbolTypeId], [Color], [pls_offset_based], [pls_fwl], [pls_fsl]) "
         "VALUES ('" + name + "', 1, 1, " + x + ", " + y + ", 50, 50, 30, 1, 0, 0, 0, 0);\r\n"
         "INSERT INTO [Stratigraphy] ([BhId], [Depth1], [Depth2], [StratTypeId]) SELECT L.[BhId], 0, 12, "
         "T.[StratTypeId] FROM [Location] L, [StratType] T WHERE T.[Name] = 'Upper' AND L.[Name] = '" + name + "';\r\n"
         "INSERT INTO [Stratigraphy] ([BhId], [Depth1], [Depth2], [StratTypeId]) SELECT L.[BhId], 12, 30, "
         "T.[StratTypeId] FROM [Location] L, [StratType] T WHERE T.[Name] = 'Lower' AND L.[Name] = '" + name + "'\r\n"
         "SQL-END:\r\n";
}

// This is a plain pointer, so a script that begins with it and goes on with a literal needs
// std::string around it first; two char pointers cannot be added.
const char* const Project_Lines =
    "DIMENSIONS: 0 200 10 0 300 10 0 100 10\r\n"
    "DEFINE: PROJECT HARDWIRE_DIMENSIONS Yes\r\n"
    "DEFINE: WORM AUTOMATIC No\r\n"
    "DEFINE: WORM MANUAL_SPACING 1\r\n";

class EmbeddedTeamUse : public ::testing::Test {
 protected:
  ov_test::ScopedEnvironment environment;
  // Must be declared after environment, whose root it reads while the fixture is being built.
  fs::path project = environment.root() / "Site";

  void SetUp() override {
    fs::create_directories(project);
    environment.set("OV_REGISTRY_FILE", (environment.root() / "none.conf").string());
  }

  // Every run log: programs that run at once write one each.
  std::string logs() const {
    std::string text;
    // The name test is a prefix match, so Orvane_Log.txt and Orvane_Log_2.txt both count. Files
    // come in no fixed order, so the joined text suits searches for a phrase, not for a sequence.
    // The iterator throws if the folder does not exist, so a program must have run first.
    for (const auto& entry : fs::directory_iterator(environment.home() / ".local/share/Vantorel/Orvane16"))
      if (entry.path().filename().string().rfind("Orvane_Log", 0) == 0) text += ov_test::read_file(entry.path());
    return text;
  }

  // Reads the first field of the first row without testing for an end, so the SQL must always
  // yield a row, as count(*) does even on an empty table.
  std::int64_t count(const std::string& sql) {
    TDbConnection db;
    db.Open("Provider=SQLite;Data Source=" + (project / "Site.sqlite").string());
    TDbQuery query(db);
    query.SetSQL(sql);
    query.Open();
    return query.Fields(0).Value().AsInteger();
  }
};

TEST_F(EmbeddedTeamUse, four_writers_and_two_readers_refuse_no_block_and_fail_no_reader) {
  // This script runs alone and to its end before the others start: the writers' blocks need its
  // two types, and the readers have a borehole to report on from their first command.
  ov_test::write_file(project / "Make.ocl",
                      std::string(ov_test::Metres_Units_Script) +
                          "SQL:\r\n"
                          "INSERT INTO [StratType] ([Name], [PatternTypeId], [PatternSize], [PatternThick], "
                          "[Background], [Foreground], [FillPercent], [ShowInLegend], [GValue]) VALUES "
                          "('Upper', 3, 3, 1, 16776960, 0, 100, 1, 1);\r\n"
                          "INSERT INTO [StratType] ([Name], [PatternTypeId], [PatternSize], [PatternThick], "
                          "[Background], [Foreground], [FillPercent], [ShowInLegend], [GValue]) VALUES "
                          "('Lower', 4, 3, 1, 16711935, 0, 100, 1, 2)\r\n"
                          "SQL-END:\r\n" +
                          borehole_block("FIRST", 0) + Project_Lines);
  ASSERT_EQ(ov_test::Wait_For_Program(ov_test::Start_Program_Script(project / "Make.ocl")), 0);

  std::vector<fs::path> scripts;
  for (int w = 0; w < Writers; ++w) {
    std::string script = Project_Lines;
    // Number 0 belongs to FIRST, so writer 0 takes 1 to 60, writer 1 takes 61 to 120 and writer 3
    // ends at 240.
    for (int b = 0; b < Blocks_Per_Writer; ++b)
      script += borehole_block("W" + std::to_string(w) + "-" + std::to_string(b), w * Blocks_Per_Writer + b + 1);
    scripts.push_back(project / ("Writer" + std::to_string(w) + ".ocl"));
    ov_test::write_file(scripts.back(), script);
  }
  for (int r = 0; r < Readers; ++r) {
    std::string script = Project_Lines;
    for (int n = 0; n < Reports_Per_Reader; ++n) {
      // Reader and round together name the output, as in Summary1_3.txt, so no report overwrites
      // another and a missing one can be told.
      const std::string tag = std::to_string(r) + "_" + std::to_string(n);
      script += "DEFINE: GENERAL REPORT_OUTPUT Summary" + tag + ".txt\r\nEXECUTE: bh_summary\r\n"
                "DEFINE: EXPORT_TXT REPORT_NAME Upper" + tag + ".txt\r\nDEFINE: STRAT_TYPE TARGET Upper\r\n"
                "DEFINE: HORIZON DATA_TYPE 0\r\nEXECUTE: strat_2_txt\r\n";
    }
    scripts.push_back(project / ("Reader" + std::to_string(r) + ".ocl"));
    ov_test::write_file(scripts.back(), script);
  }
  std::vector<pid_t> programs;
  // All programs are started before the first wait; waiting inside this loop would run them one
  // after another and test nothing shared.
  for (const fs::path& script : scripts) programs.push_back(ov_test::Start_Program_Script(script));
  // EXPECT rather than ASSERT, so that a failed program does not keep the rest from being waited
  // for.
  for (std::size_t i = 0; i < programs.size(); ++i)
    EXPECT_EQ(ov_test::Wait_For_Program(programs[i]), 0) << scripts[i].filename();

  // 4 * 60 + 1 = 241 boreholes, and with two layers each 482 Stratigraphy rows. A block stored in
  // part would upset one of the two counts.
  const int boreholes = Writers * Blocks_Per_Writer + 1;
  EXPECT_EQ(count("SELECT count(*) FROM [Location]"), boreholes);
  EXPECT_EQ(count("SELECT count(*) FROM [Stratigraphy]"), 2 * boreholes);
  const std::string log = logs();
  // SQLite reports a refused access as "database is locked", so the word in any run's log shows a
  // collision.
  EXPECT_EQ(log.find("locked"), std::string::npos) << log;
  for (int r = 0; r < Readers; ++r) {
    const std::string last = std::to_string(r) + "_" + std::to_string(Reports_Per_Reader - 1);
    EXPECT_TRUE(fs::exists(project / ("Summary" + last + ".txt"))) << last;
    EXPECT_TRUE(fs::exists(project / ("Upper" + last + ".txt"))) << last;
  }
}

// Scripts started together on a folder that is no project yet: each makes
// or finds the project's database, and none stops at its first line because
// another one is building it.
TEST_F(EmbeddedTeamUse, scripts_started_together_on_a_new_folder_all_run) {
  // Whether the starts collide depends on timing, so the race is repeated, each time on a fresh
  // folder.
  constexpr int Trials = 6, Together = 3;
  for (int trial = 0; trial < Trials; ++trial) {
    SCOPED_TRACE("trial " + std::to_string(trial));
    const fs::path folder = environment.root() / ("New" + std::to_string(trial));
    fs::create_directories(folder);
    std::vector<fs::path> scripts;
    for (int s = 0; s < Together; ++s) {
      scripts.push_back(folder / ("Start" + std::to_string(s) + ".ocl"));
      // Each script stores its own Item, so the rows can be told apart. The DELETE matches none of
      // these rows; it makes the block one of several statements.
      ov_test::write_file(scripts.back(), std::string(Project_Lines) +
                                              "SQL:\r\nINSERT INTO [ProjectInfo] ([Category], [Item], [Value]) "
                                              "VALUES ('Team', 'Script " + std::to_string(s) +
                                              "', 'ran');\r\nDELETE FROM [ProjectInfo] WHERE [Category] = 'None'\r\n"
                                              "SQL-END:\r\n");
    }
    std::vector<pid_t> programs;
    for (const fs::path& script : scripts) programs.push_back(ov_test::Start_Program_Script(script));
    for (std::size_t i = 0; i < programs.size(); ++i)
      EXPECT_EQ(ov_test::Wait_For_Program(programs[i]), 0) << scripts[i].filename();
    // count() reads only Site.sqlite, so this folder's database, such as New0/New0.sqlite, is
    // opened here.
    TDbConnection db;
    db.Open("Provider=SQLite;Data Source=" + (folder / ("New" + std::to_string(trial) + ".sqlite")).string());
    TDbQuery query(db);
    query.SetSQL("SELECT count(*) FROM [ProjectInfo] WHERE [Category] = 'Team'");
    query.Open();
    EXPECT_EQ(query.Fields(0).Value().AsInteger(), Together);
    // For New0.sqlite.partial the extension is ".partial"; searching within it also catches a
    // longer ending such as ".partial-journal".
    for (const auto& entry : fs::directory_iterator(folder))
      EXPECT_EQ(entry.path().extension().string().find("partial"), std::string::npos) << entry.path();
  }
}

// A project database of 0 bytes (a copy that failed) is no database: the
// script's run makes it anew and says so, instead of failing on its first
// table.
TEST_F(EmbeddedTeamUse, an_empty_database_file_is_made_anew) {
  // SQLite opens a file of 0 bytes as a valid database without tables, so opening it alone would
  // not reveal the failed copy.
  ov_test::write_file(project / "Site.sqlite", "");
  ov_test::write_file(project / "Run.ocl",
                      std::string(Project_Lines) +
                          "SQL:\r\nINSERT INTO [ProjectInfo] ([Category], [Item], [Value]) VALUES ('Team', 'A', 'ran')\r\n"
                          "SQL-END:\r\n");
  ASSERT_EQ(ov_test::Wait_For_Program(ov_test::Start_Program_Script(project / "Run.ocl")), 0);
  // The row can be stored only if the new database has its ProjectInfo table.
  EXPECT_EQ(count("SELECT count(*) FROM [ProjectInfo] WHERE [Category] = 'Team'"), 1);
  const std::string log = logs();
  EXPECT_NE(log.find("was an empty file (0 bytes); a new one was made in its place."), std::string::npos) << log;
}

}  // namespace embedded_team_use
