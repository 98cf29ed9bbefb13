#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "core/db/db_connection.h"
#include "core/db/db_query.h"
#include "support/test_environment.h"

namespace {

struct TRun {
  int exit_code = -1;
  std::string errors;
};

// Runs the built program with a script in a private home, without a display.
class BatchProgramTest : public ::testing::Test {
 protected:
  ov_test::ScopedEnvironment environment;
  std::filesystem::path project = environment.root() / "Site";
  std::filesystem::path config = environment.home() / ".local/share/Vantorel/Orvane16";

  void SetUp() override {
    std::filesystem::create_directories(project);
    environment.set("OV_REGISTRY_FILE", (environment.root() / "none.conf").string());
  }
  TRun run(const std::string& script_name, const std::string& script) {
    ov_test::write_file(project / script_name, script);
    QProcess program;
    QProcessEnvironment variables = QProcessEnvironment::systemEnvironment();
    variables.remove("DISPLAY");
    variables.remove("WAYLAND_DISPLAY");
    variables.remove("QT_QPA_PLATFORM");
    program.setProcessEnvironment(variables);
    program.setWorkingDirectory(QString::fromStdString(environment.root().string()));
    program.start(ORVANE16_PROGRAM, {QString::fromStdString((project / script_name).string())});
    TRun result;
    if (!program.waitForFinished(30000)) return result;
    result.exit_code = program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1;
    result.errors = program.readAllStandardError().toStdString();
    return result;
  }
  // The text of the run log's last line, after its time stamps.
  static std::string last_log_line(std::string log) {
    while (!log.empty() && (log.back() == '\n' || log.back() == '\r')) log.pop_back();
    std::string line = log.substr(log.find_last_of('\n') + 1);
    const std::size_t text = line.find(": -- ");
    return text == std::string::npos ? line : line.substr(text + 2);
  }
};

TEST_F(BatchProgramTest, a_script_exports_the_menu_settings_and_ends_with_success) {
  const TRun result = run("Export.ocl",
                          ": Export both settings files\r\n"
                          "DEFINE: MENU_EXPORT GLOBAL Yes\r\n"
                          "DEFINE: MENU_EXPORT PROJECT Yes\r\n"
                          "DEFINE: MENU_EXPORT FILE_NAME Global_Export.ini\r\n"
                          "DEFINE: MENU_EXPORT PROJ_FILE_NAME Project_Export.ini\r\n"
                          "EXECUTE: menu_export\r\n");
  EXPECT_EQ(result.exit_code, 0) << result.errors;

  const std::string global = ov_test::read_file(project / "Global_Export.ini");
  EXPECT_NE(global.find("[SYS]"), std::string::npos);
  const std::string settings = ov_test::read_file(project / "Project_Export.ini");
  // The folder's settings file was made with every default, in table order.
  EXPECT_NE(settings.find("[MENU_EXPORT]\r\nGLOBAL=1\r\nFILE_NAME=Global_Export.ini\r\nPROJECT=1\r\n"
                          "PROJ_FILE_NAME=Project_Export.ini\r\n"),
            std::string::npos)
      << settings;
  EXPECT_EQ(ov_test::read_file(project / "System" / "Menus.Ini"), settings);

  const std::string usage = ov_test::read_file(config / "Orvane_Usage.bin");
  ASSERT_EQ(usage.size(), 792u * 4u);
  EXPECT_EQ(usage.substr(444 * 4, 4), std::string("\x01\x00\x00\x00", 4));
  const std::string log = ov_test::read_file(config / "Orvane_Log.txt");
  EXPECT_NE(log.find("Executing: \"menu_export\" ..."), std::string::npos);
  EXPECT_NE(log.find("-- Done reading OCL file: "), std::string::npos);
  EXPECT_EQ(last_log_line(log), "-- The script " + (project / "Export.ocl").string() +
                                    " ran without errors; exit status 0.");
}

TEST_F(BatchProgramTest, a_failing_script_ends_with_a_failure_status) {
  const TRun result = run("Broken.ocl", "NOSUCH: line\r\nEXECUTE: ge_quick_locator\r\nDEFINE: MENU_EXPORT GLOBAL No\r\n");
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_NE(result.errors.find("with 2 errors"), std::string::npos) << result.errors;
  const std::string log = ov_test::read_file(config / "Orvane_Log.txt");
  // A dialog command: it stays an error of a script whatever else gets built.
  EXPECT_NE(log.find("works in the program's window only; it cannot run in batch mode"), std::string::npos) << log;
  EXPECT_NE(log.find("-- Total OCL Errors = 2"), std::string::npos);
  // The script went on after its errors.
  EXPECT_NE(ov_test::read_file(project / "System" / "Menus.Ini").find("GLOBAL=0"), std::string::npos);
  // The run log ends as the run did, after every line of the closing steps.
  EXPECT_EQ(last_log_line(log), "-- The script " + (project / "Broken.ocl").string() +
                                    " ran with 2 errors; exit status 1.");

  const TRun stopped = run("Stop.ocl", "EXIT:\r\n");
  EXPECT_EQ(stopped.exit_code, 1);
  EXPECT_NE(stopped.errors.find("Stop.ocl stopped before its last line;"), std::string::npos) << stopped.errors;
  EXPECT_EQ(last_log_line(ov_test::read_file(config / "Orvane_Log.txt")),
            "-- The script " + (project / "Stop.ocl").string() + " stopped before its last line; exit status 1.");
}

TEST_F(BatchProgramTest, a_script_opens_a_new_project_folder_creating_its_database_and_backs_it_up) {
  const std::filesystem::path fresh = environment.root() / "Fresh Site";
  const TRun result = run("Project.ocl", "PROJECT: " + fresh.string() + "\r\nBACKUP:\r\nRESTORE:\r\n");
  EXPECT_EQ(result.exit_code, 0) << result.errors;

  // The script's own folder became a project first, then the new folder.
  const std::string sqlite_header("SQLite format 3\0", 16);
  EXPECT_EQ(ov_test::read_file(project / "Site.sqlite").substr(0, 16), sqlite_header);
  const std::string database = (fresh / "Fresh Site.sqlite").string();
  EXPECT_EQ(ov_test::read_file(database).substr(0, 16), sqlite_header);
  EXPECT_TRUE(std::filesystem::exists(fresh / "System" / "Field.xml"));
  const std::string settings = ov_test::read_file(fresh / "System" / "Menus.Ini");
  EXPECT_NE(settings.find("DATA_SOURCE=Provider=SQLite;Data Source=" + database), std::string::npos) << settings;
  EXPECT_TRUE(std::filesystem::exists(fresh / "Backup" / "Fresh Site000.zip"));

  // RESTORE: reset the script folder's settings and kept its database.
  const std::string site_settings = ov_test::read_file(project / "System" / "Menus.Ini");
  EXPECT_NE(site_settings.find("Data Source=" + (project / "Site.sqlite").string()), std::string::npos);
  EXPECT_NE(ov_test::read_file(config / "Orvane_Menus.ini").find("PROJECT_FOLDER=" + project.string()),
            std::string::npos);
  const std::string log = ov_test::read_file(config / "Orvane_Log.txt");
  EXPECT_NE(log.find("Project Folder = \"" + fresh.string() + "\""), std::string::npos) << log;
}

// Two scripts started together in a folder that is not yet a project: one
// program makes it a project while the other waits, then opens the finished
// project; both runs' rows are stored and both runs' lines are in the run
// logs (the second program writes the log beside the first one's).
TEST_F(BatchProgramTest, two_scripts_started_together_in_a_new_folder_both_run_on_one_project) {
  for (int round = 0; round < 3; ++round) {
    const std::filesystem::path folder = environment.root() / ("Together " + std::to_string(round));
    std::filesystem::create_directories(folder);
    QProcess programs[2];
    for (int k = 0; k < 2; ++k) {
      const std::string name = k == 0 ? "First.ocl" : "Second.ocl";
      ov_test::write_file(folder / name, "SQL:\r\nINSERT INTO [Fence] ([X1], [Y1], [X2], [Y2]) VALUES (" +
                                             std::to_string(k + 1) + ", 0, 0, 0)\r\nSQL-END:\r\n");
      QProcessEnvironment variables = QProcessEnvironment::systemEnvironment();
      for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) variables.remove(variable);
      programs[k].setProcessEnvironment(variables);
      programs[k].start(ORVANE16_PROGRAM, {QString::fromStdString((folder / name).string())});
    }
    std::string logs;
    for (QProcess& program : programs) {
      ASSERT_TRUE(program.waitForFinished(60000));
      EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
    }
    for (const char* log : {"Orvane_Log.txt", "Orvane_Log_2.txt"})
      if (std::filesystem::exists(config / log)) logs += ov_test::read_file(config / log);
    for (const char* name : {"First.ocl", "Second.ocl"})
      EXPECT_NE(logs.find("-- Processing: " + (folder / name).string()), std::string::npos) << logs;

    TDbConnection database;
    database.Open("Provider=SQLite;Data Source=" + (folder / (folder.filename().string() + ".sqlite")).string());
    TDbQuery rows(database);
    rows.SetSQL("SELECT [X1] FROM [Fence] ORDER BY [X1]");
    rows.Open();
    std::vector<double> stored;
    for (; !rows.Eof(); rows.Next()) stored.push_back(rows.Fields(0).AsFloat());
    EXPECT_EQ(stored, (std::vector<double>{1, 2})) << "round " << round;
    EXPECT_FALSE(std::filesystem::exists(folder / (folder.filename().string() + ".sqlite.partial")));
  }
}

// A project copied to a folder of another name keeps its database under the
// old name, and its settings name the old folder's file. A script run there
// makes no empty database in its place: a borehole command fails at once
// naming the file it looked for, and a datasheet grid comes out as in the
// project that has its database.
TEST_F(BatchProgramTest, a_project_copied_under_another_name_runs_without_a_stand_in_database) {
  const std::string grid_script =
      "DIMENSIONS: 500000 501000 50 4000000 4001000 50 0 400 10\r\n"
      "DEFINE: PROJECT HARDWIRE_DIMENSIONS Yes\r\n"
      "DATASHEET: Survey.ovDat\r\n"
      "DEFINE: GRIDDING METHOD 2\r\n"
      "DEFINE: GRIDMAP CREATE_NEW_GRID Yes\r\n"
      "DEFINE: GRIDMAP NEW_GRID_NAME Survey.OvGrd\r\n"
      "DEFINE: GRIDMAP DATAGRID_BASED Yes\r\n"
      "DEFINE: MAP X_COLUMN 2\r\nDEFINE: MAP Y_COLUMN 3\r\nDEFINE: MAP Z_COLUMN 4\r\n"
      "DEFINE: GRIDMAP 2D No\r\nDEFINE: GRIDMAP 3D No\r\nDEFINE: GRIDMAP REPORT No\r\n"
      "EXECUTE: gridmap\r\n";
  std::filesystem::copy_file(ov_test::data_folder().parent_path().parent_path() / "samples" / "Survey.ovDat",
                             project / "Survey.ovDat");
  TRun result = run("Grid.ocl", grid_script);
  ASSERT_EQ(result.exit_code, 0) << result.errors;
  ASSERT_TRUE(std::filesystem::exists(project / "Site.sqlite"));

  const std::filesystem::path copy = environment.root() / "Copy";
  std::filesystem::copy(project, copy, std::filesystem::copy_options::recursive);
  std::filesystem::remove(copy / "Survey.OvGrd");
  const std::string database = ov_test::read_file(copy / "Site.sqlite");
  project = copy;

  result = run("Boreholes.ocl",
               "DEFINE: OPTIONAL_FIELD_MAP FIELD_NAME Name\r\n"
               "DEFINE: OPTIONAL_FIELD_MAP GRID_NAME Field.OvGrd\r\n"
               "EXECUTE: optional_field_map\r\n");
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_NE(result.errors.find("Boreholes.ocl:3: error: The project database \"" + (copy / "Copy.sqlite").string() +
                               "\" was not found."),
            std::string::npos)
      << result.errors;
  EXPECT_FALSE(std::filesystem::exists(copy / "Copy.sqlite"));
  EXPECT_FALSE(std::filesystem::exists(copy / "Field.OvGrd"));
  EXPECT_EQ(ov_test::read_file(copy / "Site.sqlite"), database);

  result = run("Grid.ocl", grid_script);
  EXPECT_EQ(result.exit_code, 0) << result.errors;
  EXPECT_EQ(ov_test::read_file(copy / "Survey.OvGrd"),
            ov_test::read_file(environment.root() / "Site" / "Survey.OvGrd"));
  EXPECT_FALSE(std::filesystem::exists(copy / "Copy.sqlite"));
}

// Every run opens the project and saves the settings, the project history
// and the usage counts; a run that changes none of them must not replace
// them (each replacement waits for the disk). Files replaced through a
// temporary get a new inode, so the inode shows a rewrite even within one
// tick of the clock.
TEST_F(BatchProgramTest, a_run_that_changes_no_setting_rewrites_no_settings_file) {
  ASSERT_EQ(run("Export.ocl", "DEFINE: MENU_EXPORT GLOBAL Yes\r\nEXECUTE: menu_export\r\n").exit_code, 0);
  ASSERT_EQ(run("Empty.ocl", "").exit_code, 0);

  struct TState {
    ino_t inode;
    std::filesystem::file_time_type written;
    std::string bytes;
  };
  const std::filesystem::path files[] = {config / "Orvane_Menus.ini", config / "Project_History_List.txt",
                                         config / "Orvane_Usage.bin", project / "System" / "Menus.Ini"};
  const auto state = [&] {
    std::map<std::string, TState> states;
    for (const std::filesystem::path& file : files) {
      struct stat status {};
      EXPECT_EQ(::stat(file.c_str(), &status), 0) << file;
      states[file.string()] = {status.st_ino, std::filesystem::last_write_time(file), ov_test::read_file(file)};
    }
    return states;
  };
  const std::map<std::string, TState> before = state();
  EXPECT_EQ(before.at((config / "Project_History_List.txt").string()).bytes, project.string() + "\n");
  EXPECT_EQ(before.at((config / "Orvane_Usage.bin").string()).bytes.substr(444 * 4, 4),
            std::string("\x01\x00\x00\x00", 4));

  const TRun again = run("Empty.ocl", "");
  EXPECT_EQ(again.exit_code, 0) << again.errors;
  const std::map<std::string, TState> after = state();
  for (const std::filesystem::path& file : files) {
    const TState& old = before.at(file.string());
    const TState& now = after.at(file.string());
    EXPECT_EQ(now.inode, old.inode) << file << " was replaced";
    EXPECT_EQ(now.written, old.written) << file << " was written";
    EXPECT_EQ(now.bytes, old.bytes) << file;
  }
  // The open dictionary's marker went with the dictionary.
  EXPECT_FALSE(std::filesystem::exists(project / "System" / "dictionary.txt"));

  // A run that does change a setting still saves it.
  ASSERT_EQ(run("Change.ocl", "DEFINE: MENU_EXPORT GLOBAL No\r\n").exit_code, 0);
  EXPECT_NE(ov_test::read_file(project / "System" / "Menus.Ini").find("GLOBAL=0"), std::string::npos);
}

}  // namespace
