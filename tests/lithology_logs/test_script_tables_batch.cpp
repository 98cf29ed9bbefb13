#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "lithology_logs/batch_project.h"

namespace ov_test {
namespace {

using ScriptTablesBatchTest = LogsBatchTest;

// A script names a traverse, fence pairs and a profile line by their files:
// each is loaded into the project where the sections, fences and profiles
// read it, replacing what was there; a table that is neither a file nor a
// project table stops the script with a message and changes nothing.
TEST_P(ScriptTablesBatchTest, define_lines_load_section_fence_and_profile_tables) {
  const std::string points = (site / "traverse.txt").string(), pairs = (site / "pairs.txt").string(),
                    line = (site / "line.txt").string();
  std::ofstream(points) << "10\t20\r\n30\t40\r\n55.5\t60\r\n";
  std::ofstream(pairs) << "0\t0\t100\t0\r\n100\t0\t100\t200\r\n";
  std::ofstream(line) << "1\t2\t301\t202\t25\r\n";
  run(std::string(Logs_Project_Lines) + "DEFINE: PROFILE XY_TABLE " + points + "\nDEFINE: PROFILE XY_PAIR_TABLE " +
      pairs + "\nDEFINE: PROFILE PROFILE_TABLE " + line + "\n");
  ASSERT_EQ(exit_code, 0) << errors;
  EXPECT_EQ(numbers("SELECT [X], [Y] FROM [Section] ORDER BY [X]"),
            (std::vector<std::vector<double>>{{10, 20}, {30, 40}, {55.5, 60}}));
  EXPECT_EQ(numbers("SELECT [X1], [Y1], [X2], [Y2] FROM [Fence] ORDER BY [Y2]"),
            (std::vector<std::vector<double>>{{0, 0, 100, 0}, {100, 0, 100, 200}}));
  std::ifstream ini(site / "System" / "Menus.Ini", std::ios::binary);
  std::stringstream text;
  text << ini.rdbuf();
  // The settings file keeps reals in its own exponent form.
  const auto stored = [&](const std::string& key) {
    const std::size_t at = text.str().find("\n" + key + "=");
    if (at == std::string::npos) return -1E300;
    const std::size_t start = at + key.size() + 2;
    return std::stod(text.str().substr(start, text.str().find('\r', start) - start));
  };
  EXPECT_EQ(stored("X1"), 1) << text.str();
  EXPECT_EQ(stored("Y1"), 2);
  EXPECT_EQ(stored("X2"), 301);
  EXPECT_EQ(stored("Y2"), 202);
  EXPECT_EQ(stored("CLIP_DISTANCE"), 25);

  run(std::string(Logs_Project_Lines) + "DEFINE: PROFILE XY_TABLE Nothing\n");
  EXPECT_NE(exit_code, 0);
  EXPECT_NE(errors.find("Unable to find the XY Table 'Nothing'."), std::string::npos) << errors;
  EXPECT_EQ(numbers("SELECT COUNT(*) FROM [Section]"), (std::vector<std::vector<double>>{{3}}));
}

// A land-grid section file imported by a script lands in the LandGrid table
// of the system database, replacing what it held; a file that is not there
// stops the command with its name.
TEST_P(ScriptTablesBatchTest, land_grid_sections_are_imported_into_the_system_database) {
  const std::string marker = (site / "sections.txt").string();
  std::ofstream(marker, std::ios::binary)
      << "*,T12N,R3W,S12\r\n104.0,40.0\r\n104.0,40.01\r\n103.99,40.01\r\n103.99,40.0\r\n"
         "*,T12N,R3W,S13\r\n104.0,39.99\r\n104.0,40.0\r\n103.99,40.0\r\n103.99,39.99\r\n";
  run(std::string(Logs_Project_Lines) + "DEFINE: LAND_IMPORT SOURCE_FILE " + marker +
      "\nDEFINE: LAND_IMPORT FILTER No\nDEFINE: LAND_IMPORT NEWFILE Yes\nDEFINE: SPOT MERIDIAN 6\n"
      "EXECUTE: land_import\n");
  ASSERT_EQ(exit_code, 0) << errors;
  std::vector<std::filesystem::path> databases;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(environment->root()))
    if (entry.path().filename() == "ov_system.sqlite") databases.push_back(entry.path());
  ASSERT_EQ(databases.size(), 1u);
  const std::vector<std::vector<double>> rows =
      numbers_of("Provider=SQLite;Data Source=" + databases[0].string(),
                 "SELECT [Meridian], [Section], [Points], [SWLongitude], [NELatitude] FROM [LandGrid] ORDER BY [Section]");
  EXPECT_EQ(rows, (std::vector<std::vector<double>>{{6, 12, 4, -104, 40.01}, {6, 13, 4, -104, 40}}));

  run(std::string(Logs_Project_Lines) + "DEFINE: LAND_IMPORT SOURCE_FILE " + (site / "none.txt").string() +
      "\nEXECUTE: land_import\n");
  EXPECT_NE(exit_code, 0);
  EXPECT_NE(errors.find("none.txt"), std::string::npos) << errors;
}

// A land-grid import while the project uses custom land-grid files asks
// which files to scan before it runs; a script answers Cancel, so nothing
// is scanned, and the LandGrid table is emptied as NEWFILE asks.
TEST_P(ScriptTablesBatchTest, a_land_grid_import_with_custom_files_asks_and_a_script_cancels_it) {
  const std::string marker = (site / "sections.txt").string();
  std::ofstream(marker, std::ios::binary)
      << "*,T12N,R3W,S12\r\n104.0,40.0\r\n104.0,40.01\r\n103.99,40.01\r\n103.99,40.0\r\n";
  const std::filesystem::path custom = site / "Custom Land Grid";
  std::filesystem::create_directories(custom);
  run(std::string(Logs_Project_Lines) + "DEFINE: LAND_IMPORT SOURCE_FILE " + marker +
      "\nDEFINE: LAND_IMPORT FILTER No\nDEFINE: LAND_IMPORT NEWFILE Yes\nDEFINE: SPOT MERIDIAN 6\n"
      "EXECUTE: land_import\n"
      "DEFINE: SYS USE_IMPORTED_LANDGRID Yes\nDEFINE: SYS IMPORTED_LANDGRID_FOLDER " + custom.string() +
      "\nEXECUTE: landgrid_import\n");
  ASSERT_EQ(exit_code, 0) << errors;
  EXPECT_NE(errors.find("Land Grid Files to Scan"), std::string::npos) << errors;
  EXPECT_NE(errors.find("You are currently using your custom Land Grid files. Please confirm which files to scan "
                        "for your import."),
            std::string::npos)
      << errors;
  std::vector<std::filesystem::path> databases;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(environment->root()))
    if (entry.path().filename() == "ov_system.sqlite") databases.push_back(entry.path());
  ASSERT_EQ(databases.size(), 1u);
  EXPECT_EQ(numbers_of("Provider=SQLite;Data Source=" + databases[0].string(), "SELECT COUNT(*) FROM [LandGrid]"),
            (std::vector<std::vector<double>>{{0}}));
}

INSTANTIATE_TEST_SUITE_P(SQLite, ScriptTablesBatchTest, ::testing::Values(TDbProvider::SQLite));

}  // namespace
}  // namespace ov_test
