#include <gtest/gtest.h>

#include <unistd.h>

#include <QProcessEnvironment>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/db/db_connection.h"
#include "core/db/db_query.h"
#include "platform_db/db_fixture.h"
#include "support/batch_program.h"
#include "support/test_environment.h"

namespace fs = std::filesystem;

namespace {

std::size_t occurrences(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
  return count;
}

std::int64_t count_rows(const std::string& connection_string, const std::string& sql) {
  TDbConnection connection;
  connection.Open(connection_string);
  TDbQuery query(connection);
  query.SetSQL(sql);
  query.Open();
  return query.Fields(0).AsInteger();
}

// The built program run on scripts in a private home, as a team member runs
// it from a terminal: the script's folder is "Site", the server project a
// folder beside it.
class ServerScriptTest : public ::testing::Test {
 protected:
  ov_test::ScopedEnvironment environment;
  fs::path site = environment.root() / "Site";
  fs::path config = environment.home() / ".local/share/Vantorel/Orvane16";

  void SetUp() override {
    fs::create_directories(site);
    environment.set("OV_REGISTRY_FILE", (environment.root() / "none.conf").string());
  }

  ov_test::batch_result run(const std::string& script) {
    ov_test::write_file(site / "Team.ocl", script);
    return ov_test::Run_Program_Script(site / "Team.ocl", 120000);
  }

  // The lines that make a folder a project on a server, as the README shows.
  static std::string server_project(const std::string& source, const fs::path& folder) {
    return "DEFINE: SYS DEFAULT_PROVIDERTYPE PostgreSQL (server)\r\nDEFINE: SYS DEFAULT_SOURCE " + source +
           "\r\nPROJECT: " + folder.string() + "\r\n";
  }
  static std::string sql(const std::string& statements) { return "SQL:\r\n" + statements + "\r\nSQL-END:\r\n"; }
  std::string site_database() const { return "Provider=SQLite;Data Source=" + (site / "Site.sqlite").string(); }
};

// A server that cannot be reached leaves the script's own folder as the
// open project; the lines meant for the server must not land there.
TEST_F(ServerScriptTest, a_project_line_that_cannot_reach_its_server_stops_the_script) {
  const fs::path team = environment.root() / "team_unreachable";
  const ov_test::batch_result result =
      run(server_project("127.0.0.1:1", team) +
          sql("INSERT INTO [Location] ([Name], [Enabled]) VALUES ('BH-1', -1)") + "DEFINE: GRIDMAP TITLE After\r\n");
  ASSERT_TRUE(result.finished);
  EXPECT_EQ(result.exit_code, 1) << result.errors;
  EXPECT_NE(result.errors.find("Team.ocl:3: error: PROJECT: the project \"" + team.string() +
                               "\" could not be opened; the script stops here"),
            std::string::npos)
      << result.errors;
  EXPECT_EQ(count_rows(site_database(), "SELECT Count(*) FROM [Location]"), 0);
  const std::string log = ov_test::read_file(config / "Orvane_Log.txt");
  EXPECT_EQ(log.find("Processing SQL Command"), std::string::npos) << log;
  EXPECT_EQ(log.find("GRIDMAP TITLE"), std::string::npos) << log;
}

// A script that runs another stops where that one could not open its
// project: every line after it was written for the same project.
TEST_F(ServerScriptTest, a_nested_script_whose_project_cannot_be_opened_stops_its_caller) {
  const fs::path team = environment.root() / "team_unreachable";
  ov_test::write_file(site / "Inner.ocl", server_project("127.0.0.1:1", team) + "DEFINE: GRIDMAP TITLE Inner\r\n");
  const ov_test::batch_result result =
      run("DEFINE: OCL FILE_NAME Inner.ocl\r\nEXECUTE: ocl\r\n" +
          sql("INSERT INTO [Location] ([Name], [Enabled]) VALUES ('BH-1', -1)"));
  ASSERT_TRUE(result.finished);
  EXPECT_EQ(result.exit_code, 1) << result.errors;
  EXPECT_NE(result.errors.find("Inner.ocl:3: error: PROJECT: the project"), std::string::npos) << result.errors;
  EXPECT_EQ(count_rows(site_database(), "SELECT Count(*) FROM [Location]"), 0);
  const std::string log = ov_test::read_file(config / "Orvane_Log.txt");
  EXPECT_EQ(log.find("Processing SQL Command"), std::string::npos) << log;
}

// The lines after an SQL block work with what the block stored: here the
// project's coordinate system and local origin, which the collar
// conversion then uses. A DEFINE value keeps the blanks it was written with.
TEST_F(ServerScriptTest, later_lines_see_the_settings_an_sql_block_stored_and_define_values_keep_their_blanks) {
  const auto info = [](const char* item, const char* value) {
    return std::string("UPDATE [ProjectInfo] SET [Value] = '") + value +
           "' WHERE [Category] = 'DBUnits' AND [Item] = '" + item + "';\r\n";
  };
  const ov_test::batch_result result =
      run("DEFINE: SC2D_SHAPE_EXPORT ROOT North  Pit\t 2\r\n" +
          sql("INSERT INTO [Location] ([Name], [Easting], [Northing], [Elevation], [Enabled]) "
              "VALUES ('BH-1', 500000, 4427757.2187, 100, -1);\r\n" +
              info("Coordinate Type", "XY_UTM_Meters") + info("Z Units", "Linear_Meters") +
              info("UTM Zone", "13") + info("LCS Lon", "-105") + info("LCS Lat", "40") + "SELECT 1") +
          "DEFINE: BM_COORDS BM_COORD_SYS 1\r\nDEFINE: BM_COORDS DOALL Yes\r\nDEFINE: BM_COORDS NOTNULL No\r\n"
          "EXECUTE: bore_bulk_coord_en_to\r\n");
  ASSERT_TRUE(result.finished);
  EXPECT_EQ(result.exit_code, 0) << result.errors;
  // The collar at (-105, 40) is the origin itself.
  EXPECT_EQ(count_rows(site_database(),
                       "SELECT Count(*) FROM [Location] WHERE Abs([lcs_x]) < 0.02 AND Abs([lcs_y]) < 0.02"),
            1);
  EXPECT_NE(ov_test::read_file(site / "System/Menus.Ini").find("ROOT=North  Pit\t 2\r\n"), std::string::npos);
}

class ServerProjectScriptTest : public ServerScriptTest {
 protected:
  // The database takes the folder's name, which must not meet another run's.
  fs::path team = environment.root() / ("team_" + std::to_string(::getpid()));
  std::string team_database = "Provider=PostgreSQL;Integrated Security=SSPI;Database=" + team.filename().string();

  void SetUp() override {
    if (!ov_test::Server_Tests_Enabled())
      GTEST_SKIP() << "PostgreSQL tests run with OV_PG_TESTS=1 inside pg_virtualenv (./test.sh does so)";
    ServerScriptTest::SetUp();
  }
  void TearDown() override {
    if (!ov_test::Server_Tests_Enabled()) return;
    try {
      TDbConnection::Drop_Database(team_database);
    } catch (const std::exception&) {
    }
  }
  static std::string source() {
    const char* host = std::getenv("PGHOST");
    const char* port = std::getenv("PGPORT");
    return std::string(host ? host : "localhost") + ":" + (port ? port : "5432");
  }
  std::int64_t boreholes(const std::string& where) {
    return count_rows(team_database, "SELECT Count(*) FROM [Location] WHERE " + where);
  }
};

// Each SQL: block is one transaction of translated statements: a block
// written with BEGIN; and COMMIT; stores Jet Booleans, a failed block keeps
// nothing of itself and the next block runs on a clean connection.
TEST_F(ServerProjectScriptTest, each_sql_block_is_one_translated_transaction_on_the_server) {
  const ov_test::batch_result result =
      run(server_project(source(), team) +
          sql("BEGIN;\r\nINSERT INTO [Location] ([Name], [Enabled]) VALUES ('BH-1', -1);\r\n"
              "INSERT INTO [Location] ([Name], [Enabled]) VALUES ('BH-2', 0);\r\nCOMMIT;") +
          sql("BEGIN;\r\nINSERT INTO [Location] ([Name], [Enabled]) VALUES ('BH-3', 0);\r\n"
              "INSERT INTO [Location] ([Name], [Enabled], [NoSuchField]) VALUES ('BH-4', 0);\r\nCOMMIT;") +
          sql("INSERT INTO [Location] ([Name], [Enabled]) VALUES ('BH-5', 0);\r\n"
              "UPDATE [Location] SET [Enabled] = -1 WHERE [Name] = 'BH-5'"));
  ASSERT_TRUE(result.finished);
  EXPECT_EQ(result.exit_code, 1) << result.errors;
  EXPECT_EQ(occurrences(result.errors, ": error: "), 1u) << result.errors;
  EXPECT_NE(result.errors.find("Team.ocl:15: error: SQL Error: statement 2 of 2 failed; none of the block's changes "
                               "were kept"),
            std::string::npos)
      << result.errors;
  EXPECT_EQ(boreholes("[Name] IN ('BH-1', 'BH-5') AND [Enabled] = True"), 2);
  EXPECT_EQ(boreholes("[Name] = 'BH-2' AND [Enabled] = False"), 1);
  EXPECT_EQ(boreholes("[Name] IN ('BH-3', 'BH-4')"), 0);
  // Nothing of it went into the script folder's own database.
  EXPECT_EQ(count_rows(site_database(), "SELECT Count(*) FROM [Location]"), 0);
}

// A session the server ends in the middle of a script (the server stopped,
// or the session was terminated, as here) stops the script at that line
// with one message, instead of one failure for every statement after it.
TEST_F(ServerProjectScriptTest, a_lost_server_connection_stops_the_script_at_once) {
  std::string tail;
  for (int i = 0; i < 40; ++i)
    tail += sql("INSERT INTO [Location] ([Name]) VALUES ('After-" + std::to_string(i) + "')");
  const ov_test::batch_result result =
      run(server_project(source(), team) + sql("INSERT INTO [Location] ([Name]) VALUES ('Before')") +
          sql("INSERT INTO [Location] ([Name]) VALUES ('Lost');\r\nSELECT pg_terminate_backend(pg_backend_pid())") +
          tail);
  ASSERT_TRUE(result.finished);
  EXPECT_EQ(result.exit_code, 1) << result.errors;
  EXPECT_EQ(occurrences(result.errors, ": error: "), 1u) << result.errors;
  EXPECT_NE(result.errors.find("Team.ocl:10: error: SQL Error: statement 2 of 2 failed; none of the block's changes "
                               "were kept: The connection to the database server was lost"),
            std::string::npos)
      << result.errors;
  EXPECT_NE(result.errors.find("The script stops here; no line after this one runs."), std::string::npos)
      << result.errors;
  EXPECT_EQ(boreholes("[Name] = 'Before'"), 1);
  EXPECT_EQ(boreholes("[Name] <> 'Before'"), 0);
  const std::string log = ov_test::read_file(config / "Orvane_Log.txt");
  EXPECT_EQ(occurrences(log, "Processing SQL Command"), 2u) << log;
}

}  // namespace
