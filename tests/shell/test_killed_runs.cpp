// The built program killed with SIGKILL at several points of a command's
// saves (while it writes the new grid, once it has replaced the grid, while
// it writes the plot, while its temporary folder holds work), then started
// again: once the next run has started, the project folder is as it was
// before the killed command, nothing hidden is left beside the outputs, the
// killed run's temporary folder is gone and the run log says what was put
// right.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "support/batch_program.h"
#include "support/test_environment.h"

namespace killed_runs {

namespace fs = std::filesystem;

// A grid of 501 x 501 nodes and its map: a few megabytes of grid and tens
// of megabytes of plot, so that each save lasts long enough to be caught.
std::string grid_script(int method) {
  return "DIMENSIONS: 500000 501000 2 4000000 4001000 2 0 400 10\r\n"
         "DEFINE: PROJECT HARDWIRE_DIMENSIONS Yes\r\n"
         "DATASHEET: Survey.ovDat\r\n"
         "DEFINE: GRIDDING METHOD " +
         std::to_string(method) +
         "\r\n"
         "DEFINE: GRIDMAP CREATE_NEW_GRID Yes\r\n"
         "DEFINE: GRIDMAP NEW_GRID_NAME Grid.OvGrd\r\n"
         "DEFINE: GRIDMAP DATAGRID_BASED Yes\r\n"
         "DEFINE: MAP X_COLUMN 2\r\nDEFINE: MAP Y_COLUMN 3\r\nDEFINE: MAP Z_COLUMN 4\r\n"
         "DEFINE: GRIDMAP 2D Yes\r\nDEFINE: GRIDMAP 3D No\r\nDEFINE: GRIDMAP REPORT No\r\n"
         "DEFINE: CONTOURS INCLUDE_CONTOURS Yes\r\n"
         "DEFINE: COLORFILL INCLUDE_COLORFILL Yes\r\n"
         "DEFINE: GENERAL 2D_OUTPUT Map.Ov2D\r\n"
         "EXECUTE: gridmap\r\n";
}

class KilledRuns : public ::testing::Test {
 public:
  ov_test::ScopedEnvironment environment;
  fs::path project = environment.root() / "Site";

  void SetUp() override {
    fs::create_directories(project);
    environment.set("OV_REGISTRY_FILE", (environment.root() / "none.conf").string());
    fs::copy_file(fs::path(ORVANE16_SAMPLES) / "Survey.ovDat", project / "Survey.ovDat");
    ov_test::write_file(project / "First.ocl", grid_script(2));
    ov_test::write_file(project / "Second.ocl", grid_script(1));
    ov_test::write_file(project / "Nothing.ocl", ": starts the program and ends\r\n");
  }

  pid_t start(const std::string& script) const { return ov_test::Start_Program_Script(project / script); }
  int run(const std::string& script) const { return ov_test::Wait_For_Program(start(script)); }

  std::map<std::string, std::string> outputs() const {
    std::map<std::string, std::string> files;
    for (const char* name : {"Grid.OvGrd", "Map.Ov2D"}) files[name] = ov_test::read_file(project / name);
    return files;
  }

  std::vector<std::string> hidden_files() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(project))
      if (entry.path().filename().string().front() == '.') names.push_back(entry.path().filename().string());
    return names;
  }

  std::vector<fs::path> run_folders() const {
    std::vector<fs::path> folders;
    for (const auto& entry : fs::directory_iterator(environment.temp()))
      if (entry.path().filename().string().rfind("orvane16-", 0) == 0) folders.push_back(entry.path());
    return folders;
  }
};

struct TKillPoint {
  const char* name;
  // True once the running program has reached the point.
  std::function<bool(const KilledRuns&)> reached;
  bool grid_replaced;  // the run log then says the old grid was put back
};

bool hidden_beside(const fs::path& folder, const std::string& prefix, const std::string& part = {}) {
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind(prefix, 0) == 0 && name.find(part) != std::string::npos) return true;
  }
  return false;
}

TEST_F(KilledRuns, the_next_run_leaves_the_folder_as_it_was_before_the_killed_command) {
  ASSERT_EQ(run("First.ocl"), 0);
  const std::map<std::string, std::string> before = outputs();
  ASSERT_GT(before.at("Map.Ov2D").size(), 1000000u);
  ASSERT_EQ(hidden_files(), std::vector<std::string>{});
  struct stat grid_status {};
  ASSERT_EQ(::stat((project / "Grid.OvGrd").c_str(), &grid_status), 0);
  const ino_t grid_file = grid_status.st_ino;

  const TKillPoint points[] = {
      {"while the command works in its temporary folder",
       [](const KilledRuns& test) {
         for (const fs::path& folder : test.run_folders())
           if (hidden_beside(folder, "OV_")) return true;
         return false;
       },
       false},
      {"while the new grid is written", [](const KilledRuns& test) { return hidden_beside(test.project, ".Grid.OvGrd."); },
       false},
      {"once the grid has replaced the old one",
       [grid_file](const KilledRuns& test) {
         struct stat status {};
         return ::stat((test.project / "Grid.OvGrd").c_str(), &status) == 0 && status.st_ino != grid_file;
       },
       true},
      {"while the plot is written", [](const KilledRuns& test) { return hidden_beside(test.project, ".Map.Ov2D."); },
       true},
  };
  for (const TKillPoint& point : points) {
    SCOPED_TRACE(point.name);
    const pid_t program = start("Second.ocl");
    bool reached = false, ended = false;
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!reached && !ended && std::chrono::steady_clock::now() < give_up) {
      reached = point.reached(*this);
      ended = ::waitpid(program, nullptr, WNOHANG) == program;
    }
    if (!ended) {
      ::kill(program, SIGKILL);
      ::waitpid(program, nullptr, 0);
    }
    ASSERT_TRUE(reached) << "the program ended before the point";
    ASSERT_EQ(run_folders().size(), 1u);

    ASSERT_EQ(run("Nothing.ocl"), 0);
    EXPECT_EQ(outputs(), before);
    EXPECT_EQ(hidden_files(), std::vector<std::string>{});
    EXPECT_EQ(run_folders(), std::vector<fs::path>{});
    const std::string log =
        ov_test::read_file(environment.home() / ".local/share/Vantorel/Orvane16/Orvane_Log.txt");
    EXPECT_NE(log.find("ended before it finished its work; what it left was put right:"), std::string::npos) << log;
    EXPECT_NE(log.find("Removed the temporary folder"), std::string::npos) << log;
    if (point.grid_replaced)
      EXPECT_NE(log.find("Put back \"" + (project / "Grid.OvGrd").string() + "\""), std::string::npos) << log;
  }
}

}  // namespace killed_runs
