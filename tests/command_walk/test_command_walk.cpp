// Every command of the command table run by the built program from a
// script of its own, with its default options, on a fresh copy of the
// sample project and its demo datasheet, in a HOME as the program's first
// start leaves it. None may crash or hang; the commands the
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

// Starts the built program on `script` with `home` as its HOME.
void start_program(const fs::path& script, const fs::path& home, QProcess& program) {
  QProcessEnvironment variables = QProcessEnvironment::systemEnvironment();
  for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) variables.remove(variable);
  variables.insert("HOME", QString::fromStdString(home.string()));
  variables.insert("XDG_RUNTIME_DIR", QString::fromStdString((home / "run").string()));
  program.setProcessEnvironment(variables);
  program.setProcessChannelMode(QProcess::MergedChannels);
  program.start(ORVANE16_PROGRAM, {QString::fromStdString(script.string())});
}

// A copy of the sample project at `project`, with a script of `lines`.
void make_project(const fs::path& project, const std::string& lines) {
  fs::copy(fs::path(OV_SOURCE_DIR) / "samples", project, fs::copy_options::recursive);
  std::ofstream(project / "Walk.ocl", std::ios::binary) << lines;
}

// Where one worker runs its commands, one after the other: a HOME as a
// user's is after the program's first start, and the sample project. The
// first start installs the tutorial samples and raster symbols into HOME,
// some eighty files each written to the disk, which took most of the
// walk's time when every command paid it: it is made once here and every
// command starts from a copy of that HOME at the same place.
class TWalkPlace {
 public:
  explicit TWalkPlace(const fs::path& base)
      : m_home(base / "home"), m_first(base / "home_after_first_start"), m_project(base / "Demo") {
    fs::create_directories(m_home / "run");
    fs::permissions(m_home / "run", fs::perms::owner_all);
    make_project(m_project, ": The program's first start in this HOME.\r\n");
    QProcess program;
    start_program(m_project / "Walk.ocl", m_home, program);
    m_ready = program.waitForFinished(90000) && program.exitStatus() == QProcess::NormalExit &&
              program.exitCode() == 0;
    if (!m_ready) {
      program.kill();
      program.waitForFinished();
      m_failure = program.readAll().toStdString();
      return;
    }
    fs::copy(m_home, m_first, fs::copy_options::recursive);
  }

  bool Ready() const { return m_ready; }
  const std::string& Failure() const { return m_failure; }

  TWalkResult Run(const std::string& name) {
    std::error_code ignored;
    fs::remove_all(m_home, ignored);
    fs::remove_all(m_project, ignored);
    fs::copy(m_first, m_home, fs::copy_options::recursive);
    fs::permissions(m_home / "run", fs::perms::owner_all);
    make_project(m_project, "DATASHEET: Survey.ovDat\r\nEXECUTE: " + name + "\r\n");

    QProcess program;
    start_program(m_project / "Walk.ocl", m_home, program);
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
    return result;
  }

 private:
  fs::path m_home, m_first, m_project;
  bool m_ready = false;
  std::string m_failure;
};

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
  constexpr int worker_count = 2;
  std::vector<int> ready(worker_count, 0);
  std::vector<std::string> failures(worker_count);
  std::vector<std::thread> workers;
  for (int k = 0; k < worker_count; ++k)
    workers.emplace_back([&, k] {
      TWalkPlace place(root.path() / ("worker_" + std::to_string(k)));
      ready[static_cast<std::size_t>(k)] = place.Ready();
      failures[static_cast<std::size_t>(k)] = place.Failure();
      if (!place.Ready()) return;
      for (std::size_t at; (at = next++) < names.size();) results[at] = place.Run(names[at]);
    });
  for (std::thread& worker : workers) worker.join();
  for (int k = 0; k < worker_count; ++k) {
    ASSERT_TRUE(ready[static_cast<std::size_t>(k)])
        << "The program's first start failed:\n" << failures[static_cast<std::size_t>(k)];
  }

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
