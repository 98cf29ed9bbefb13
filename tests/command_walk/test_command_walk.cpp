// Every command of the command table run by the built program from a
// script of its own, with its default options, on a copy of the sample
// project and its demo datasheet. None may crash or hang; the commands the
// documentation lists as not in this version must say so, and no other may;
// a command that fails must say why in words of its own, not only that it
// failed; none may answer that it does nothing, but for the few numbers that
// have no work anywhere. The count of commands per outcome is printed.

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <mutex>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "commands/command_table.h"
#include "support/test_environment.h"

namespace {

namespace fs = std::filesystem;

// Commands that still have no engine, as the documentation lists them now.
std::set<std::string> documented_missing() {
  std::ifstream in(fs::path(OV_SOURCE_DIR) / "docs" / "commands_not_in_this_version.md");
  std::set<std::string> names;
  const std::regex item("^- `([a-z0-9_]+)`");
  std::string line;
  std::smatch match;
  while (std::getline(in, line))
    if (std::regex_search(line, match, item)) names.insert(match[1]);
  return names;
}

// The numbers that have no work in the window either: the developers'
// tests and two numbers the menus keep without options or engine.
const std::set<std::string> without_work = {"a_test", "custom_datum", "octree_test", "resample"};

struct TWalkResult {
  std::string name;
  std::string outcome;  // ok, failed, window-only, not-available, does-nothing, crash, hang
  std::string output;
};

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Whether a failed run said what went wrong: a line of the run's own beside
// the switch's catch-all and the script's closing count.
bool gave_a_reason(const std::string& output, const std::string& name) {
  const std::string catch_all = "The command \"" + name + "\" failed.";
  std::istringstream lines(output);
  std::string line;
  while (std::getline(lines, line)) {
    const bool message = contains(line, "error: ") || contains(line, "warning: ") || contains(line, "note: ");
    if (message && !contains(line, catch_all) && !contains(line, "ran with")) return true;
  }
  return false;
}

TWalkResult run_command(const std::string& name, const fs::path& root) {
  const fs::path place = root / name;
  const fs::path project = place / "Demo";
  const fs::path home = place / "home";
  fs::create_directories(home / "run");
  fs::permissions(home / "run", fs::perms::owner_all);
  fs::copy(fs::path(OV_SOURCE_DIR) / "samples", project, fs::copy_options::recursive);
  std::ofstream(project / "Walk.ocl", std::ios::binary) << "DATASHEET: Survey.ovDat\r\nEXECUTE: " << name << "\r\n";

  QProcess program;
  QProcessEnvironment variables = QProcessEnvironment::systemEnvironment();
  for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) variables.remove(variable);
  variables.insert("HOME", QString::fromStdString(home.string()));
  variables.insert("XDG_RUNTIME_DIR", QString::fromStdString((home / "run").string()));
  program.setProcessEnvironment(variables);
  program.setProcessChannelMode(QProcess::MergedChannels);
  program.start(ORVANE16_PROGRAM, {QString::fromStdString((project / "Walk.ocl").string())});

  TWalkResult result{name, "", ""};
  if (!program.waitForFinished(90000)) {
    program.kill();
    program.waitForFinished();
    result.outcome = "hang";
  } else {
    result.output = program.readAll().toStdString();
    if (program.exitStatus() != QProcess::NormalExit)
      result.outcome = "crash";
    else if (contains(result.output, "not available yet"))
      result.outcome = "not-available";
    else if (contains(result.output, "works in the program's window only"))
      result.outcome = "window-only";
    else if (contains(result.output, "does nothing") || contains(result.output, "nothing to do"))
      result.outcome = "does-nothing";
    else if (program.exitCode() == 0)
      result.outcome = "ok";
    else
      result.outcome = "failed";
  }
  std::error_code ignored;
  fs::remove_all(place, ignored);
  return result;
}

TEST(CommandWalk, every_command_runs_from_a_script_on_the_sample_project) {
  std::vector<std::string> names;
  for (int number = 0; number < Command_Count; ++number) {
    const std::string name = Command_Name_Of(static_cast<TOvCommandType>(number));
    if (!name.empty() && number != undefined_command) names.push_back(name);
  }
  ASSERT_GT(names.size(), 700u);
  const std::set<std::string> missing = documented_missing();

  ov_test::TempFolder root;
  std::vector<TWalkResult> results(names.size());
  std::atomic<std::size_t> next{0};
  // Two runs at a time: the walk shares the machine with the other tests.
  std::vector<std::thread> workers;
  for (int k = 0; k < 2; ++k)
    workers.emplace_back([&] {
      for (std::size_t at; (at = next++) < names.size();) results[at] = run_command(names[at], root.path());
    });
  for (std::thread& worker : workers) worker.join();

  std::map<std::string, int> counts;
  for (const TWalkResult& r : results) {
    const bool listed = missing.count(r.name) != 0;
    std::string outcome = r.outcome;
    if (outcome == "failed" && !gave_a_reason(r.output, r.name)) outcome = "failed-without-reason";
    ++counts[outcome];
    const std::string shown = r.output.substr(0, 600);
    EXPECT_NE(outcome, "crash") << r.name << ":\n" << shown;
    EXPECT_NE(outcome, "hang") << r.name;
    EXPECT_NE(outcome, "failed-without-reason") << r.name << " failed without saying why:\n" << shown;
    if (without_work.count(r.name) == 0)
      EXPECT_NE(outcome, "does-nothing") << r.name << " does nothing from a script:\n" << shown;
    // A script cannot tell whether the window would have a window-only
    // command: such a listed command may say either.
    if (listed)
      EXPECT_TRUE(outcome == "not-available" || outcome == "window-only")
          << r.name << " is listed as not in this version but ran (remove it from the list):\n" << shown;
    else
      EXPECT_NE(outcome, "not-available") << r.name << " says it is not available yet but is not listed:\n" << shown;
  }
  std::cout << "Commands run: " << results.size() << "\n";
  for (const auto& [outcome, count] : counts) std::cout << "  " << outcome << ": " << count << "\n";
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
