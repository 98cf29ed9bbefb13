#include <gtest/gtest.h>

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
  for (const char* stored : {"X1=1", "Y1=2", "X2=301", "Y2=202", "CLIP_DISTANCE=25"})
    EXPECT_NE(text.str().find(stored), std::string::npos) << stored << "\n" << text.str();

  run(std::string(Logs_Project_Lines) + "DEFINE: PROFILE XY_TABLE Nothing\n");
  EXPECT_NE(exit_code, 0);
  EXPECT_NE(errors.find("Unable to find the XY Table 'Nothing'."), std::string::npos) << errors;
  EXPECT_EQ(numbers("SELECT COUNT(*) FROM [Section]"), (std::vector<std::vector<double>>{{3}}));
}

INSTANTIATE_TEST_SUITE_P(SQLite, ScriptTablesBatchTest, ::testing::Values(TDbProvider::SQLite));

}  // namespace
}  // namespace ov_test
