#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/run_log.h"
#include "platform/mem_ini_file.h"
#include "support/test_environment.h"

namespace fs = std::filesystem;

namespace {

// Runs the built program with the arguments in the current environment and
// returns its exit status (-1 when it did not end normally).
int run_program(const std::vector<std::string>& arguments) {
  std::vector<std::string> words{OV_PROGRAM_FILE};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  const pid_t child = ::fork();
  if (child == 0) {
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  int status = 0;
  if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

}  // namespace

// The report-only start under a fresh home: the run log, the Global INI with
// its defaults and the report are written, the shipped table files are put
// in place, and no system database is made.
TEST(program_start, report_only_start_writes_the_settings_log_and_report_and_no_window) {
  ov_test::ScopedEnvironment environment;
  environment.set("OV_REGISTRY_FILE", (environment.root() / "none.conf").string());
  environment.set("QT_QPA_PLATFORM", "offscreen");
  ASSERT_EQ(run_program({"-Diag"}), 0);

  const fs::path data = environment.home() / ".local" / "share" / "Vantorel";
  const fs::path config = data / "Orvane16";
  const auto log = Split_Message_Lines(ov_test::read_file(config / "Orvane_Log.txt"));
  ASSERT_GE(log.size(), 5u);
  EXPECT_NE(log[0].find(": log created for: " + std::string(OV_PROGRAM_FILE)), std::string::npos);
  EXPECT_EQ(log[4], std::string(58, '-'));

  platform::TMemIniFile settings(config / "Orvane_Menus.ini");
  EXPECT_EQ(settings.ReadString("SYS", "DECIMALS", ""), "7");
  EXPECT_EQ(settings.ReadString("SYS", "NUMBER_PROCESSORS", ""), "-1");
  EXPECT_EQ(settings.ReadString("SYS", "PATTERN_TABLE", ""), (data / "Toolvane.OvPat").string());
  EXPECT_EQ(settings.ReadString("COLORSYSTEM", "2", ""), "Munsell Colors");
  EXPECT_TRUE(fs::is_regular_file(data / "Toolvane.OvPat"));

  const std::string report = ov_test::read_file(environment.home() / "Documents" / "OvDiagReport.txt");
  EXPECT_EQ(report.substr(0, 3), "\xEF\xBB\xBF");
  EXPECT_NE(report.find("Orvane Revision "), std::string::npos);
  EXPECT_NE(report.find("Orvane_Config_Folder"), std::string::npos);
  EXPECT_NE(report.find((data / "Toolvane.OvPat").string()), std::string::npos);

  EXPECT_FALSE(fs::exists(config / "ov_system.sqlite"));
  EXPECT_FALSE(fs::exists(config / "Temp"));
}
