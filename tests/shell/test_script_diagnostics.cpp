// The program as a user meets it from a terminal: bad scripts say what went
// wrong on stderr with the script's name and line, the exit status tells a
// failed run from a good one, and a failed command leaves earlier files alone.

#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <filesystem>
#include <string>
#include <vector>

#include "support/test_environment.h"

namespace fs = std::filesystem;

namespace {

// An exit code of -1 means there was no normal exit: the program failed to start, ran out of time
// or crashed. It matches none of the codes the tests expect, so such a run fails them.
struct TScriptRun {
  int exit_code = -1;
  std::string output;
  std::string errors;
};

// Each test gets its own environment root, and run() starts the real program there as a separate
// process, so the tests judge it by exit status, the two output streams and the files it leaves.
// Scripts are normally placed by project() and started by their full path; a bare file name is
// looked up in the root.
class ScriptDiagnosticsTest : public ::testing::Test {
 protected:
  ov_test::ScopedEnvironment environment;

  // Nothing here creates none.conf, so the program starts without stored settings and the results
  // don't depend on those of the user running the tests.
  void SetUp() override { environment.set("OV_REGISTRY_FILE", (environment.root() / "none.conf").string()); }

  // Runs the built program without a display.
  TScriptRun run(const QStringList& arguments, bool with_display = false) {
    QProcess program;
    QProcessEnvironment variables = QProcessEnvironment::systemEnvironment();
    // The display variables are inherited from the session running the tests, so they are removed
    // first; otherwise the cases without a display would behave differently on a desktop. The
    // offscreen platform then stands in for a display without needing a screen.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) variables.remove(QString::fromLatin1(name));
    if (with_display) variables.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program.setProcessEnvironment(variables);
    program.setWorkingDirectory(QString::fromStdString(environment.root().string()));
    program.start(ORVANE16_PROGRAM, arguments);
    TScriptRun result;
    // After 60 seconds, or when the program can't be started, the result keeps exit code -1 and
    // empty texts. The QProcess destructor kills a program that is still running.
    if (!program.waitForFinished(60000)) return result;
    // exitCode() means something only after a normal exit, so a crash is reported as -1.
    result.exit_code = program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1;
    result.output = program.readAllStandardOutput().toStdString();
    result.errors = program.readAllStandardError().toStdString();
    return result;
  }
  // A project folder of its own with the script (and the survey datasheet).
  fs::path project(const std::string& name, const std::string& script, const std::string& datasheet = "") {
    // The folder depends on the name alone, so two calls with one name in the same test would
    // share files.
    const fs::path folder = environment.root() / name;
    fs::create_directories(folder);
    ov_test::write_file(folder / "Bad.ocl", script);
    // Without datasheet text no file is written, which lets a script name a datasheet that isn't
    // there.
    if (!datasheet.empty()) ov_test::write_file(folder / "Survey.ovDat", datasheet);
    return folder;
  }
  static std::string survey() { return ov_test::read_file(fs::path(ORVANE16_SAMPLES) / "Survey.ovDat"); }
};

// Changes the first match only. The assertion catches a sample file that no longer holds the text,
// which would otherwise leave the case testing unaltered data. A fatal assertion needs a void
// function and leaves just this one: the calling test is marked failed but runs on.
void replace_once(std::string& text, const std::string& from, const std::string& to) {
  const auto at = text.find(from);
  ASSERT_NE(at, std::string::npos) << from;
  text.replace(at, from.size(), to);
}

// The demo's gridding set-up, up to its map command.
const std::string map_setup =
    "DIMENSIONS: 500000 501000 20 4000000 4001000 20 0 400 10\r\n"
    "DATASHEET: Survey.ovDat\r\n"
    "DEFINE: GRIDDING METHOD 2\r\n"
    "DEFINE: GRIDMAP CREATE_NEW_GRID Yes\r\n"
    "DEFINE: GRIDMAP NEW_GRID_NAME Elevation.OvGrd\r\n"
    "DEFINE: MAP X_COLUMN 2\r\n"
    "DEFINE: MAP Y_COLUMN 3\r\n"
    "DEFINE: MAP Z_COLUMN 4\r\n"
    "DEFINE: GRIDMAP 2D Yes\r\n"
    "DEFINE: GRIDMAP 3D No\r\n"
    "DEFINE: GRIDMAP REPORT No\r\n"
    "DEFINE: COLORFILL INCLUDE_COLORFILL Yes\r\n"
    "DEFINE: GENERAL 2D_OUTPUT Map.Ov2D\r\n";

TEST_F(ScriptDiagnosticsTest, bad_scripts_name_their_line_on_stderr_and_fail) {
  std::string typed = survey();
  // The second replacement has the letter O in place of the zero, a slip that is hard to see.
  // These two cells are the rows 1 and 3 named in the expected warning.
  replace_once(typed, "212.87", "abc");
  replace_once(typed, "208.08", "2O8.08");
  // Stations as borehole names, with the northing in other units than the
  // easting: the copy into the borehole database is refused by an error box.
  std::string wells = survey();
  replace_once(wells, "<TITLE>Station</TITLE>", "<TITLE>Name</TITLE>");
  // The search for the unit starts at the Northing title, so the first match after it is changed
  // and units given earlier in the file stay as they are. 13 is the length of "XY_UTM_Meters".
  const auto northing = wells.find("XY_UTM_Meters", wells.find("<TITLE>Northing</TITLE>"));
  ASSERT_NE(northing, std::string::npos);
  wells.replace(northing, 13, "XY_UTM_Feet");
  // Stations as borehole names with nothing for the required depths: every
  // insert is refused by an error box of its own.
  std::string stations = survey();
  replace_once(stations, "<TITLE>Station</TITLE>", "<TITLE>Name</TITLE>");
  // The message is looked for as a part of stderr, so it may stop early where the rest is a path
  // or wording that the case doesn't fix. The datasheet is the file's content, not its name, and
  // an empty one means no file.
  struct TCase {
    const char* name;
    std::string script;
    std::string datasheet;
    std::string message;  // the line expected on stderr
    int exit_code;
  };
  const std::vector<TCase> cases = {
      {"unknown command", ": a map\r\nEXECUTE: gridmapp\r\n", "", "Bad.ocl:2: error: Unrecognized Command: GRIDMAPP", 1},
      {"unknown command word", "EXECUT: gridmap\r\n", "", "Bad.ocl:1: error: Unknown OCL command = EXECUT:", 1},
      {"unknown option", "DEFINE: GRIDMAP THREE_D Yes\r\n", "",
       "Bad.ocl:1: error: OCL Error: Undefined variable: \"GRIDMAP, THREE_D\"", 1},
      {"bad value", "DEFINE: GRIDDING METHOD banana\r\n", "",
       "Bad.ocl:1: error: The value 'banana' of GRIDDING METHOD is not a whole number; the variable keeps its value.",
       1},
      {"missing datasheet", "\r\nDATASHEET: Nowhere.ovDat\r\n", "", "Bad.ocl:2: error: ", 1},
      {"missing input grid",
       "DEFINE: GRIDCMATH INPUT_FILE Nowhere.OvGrd\r\nDEFINE: GRIDCMATH OUTPUT_FILE Out.OvGrd\r\nEXECUTE: gridcmath\r\n",
       "", "Bad.ocl:3: error: The input grid file \"", 1},
      {"gridding method that does not exist", map_setup + "DEFINE: GRIDDING METHOD 0\r\nEXECUTE: gridmap\r\n", survey(),
       "Bad.ocl:15: error: ", 1},
      {"non-numeric cells", map_setup + "EXECUTE: gridmap\r\n", typed,
       "Bad.ocl:14: warning: 2 datasheet rows were skipped: a cell that the command needs could not be read: row 1 "
       "(Elevation 'abc'), row 3 (Elevation '2O8.08').",
       0},
      {"error box of a refused transfer", "DATASHEET: Survey.ovDat\r\nEXECUTE: tv_loc_2_bm\r\n", wells,
       "Bad.ocl:2: error: Error: Easting and Northing must be in the same units.", 1},
      {"every borehole insert refused", "DATASHEET: Survey.ovDat\r\nEXECUTE: tv_loc_2_bm\r\n", stations,
       "Bad.ocl ran with 60 errors; see the run log", 1},
      {"window-only command", "EXECUTE: borehole_manager\r\n", "",
       "Bad.ocl:1: error: \"borehole_manager\" works in the program's window only; it cannot run in batch mode", 1},
      {"command that only sets a window's options", "EXECUTE: sc2d_options\r\n", "",
       "Bad.ocl:1: error: \"sc2d_options\" works in the program's window only; it cannot run in batch mode", 1},
      {"script that runs itself", "DEFINE: OCL FILE_NAME Bad.ocl\r\nEXECUTE: ocl\r\n", "",
       "Bad.ocl:2: error: The script ", 1},
      // Commands that find nothing to work on say so, not only that they failed.
      {"rose diagram from logs without fractures", "EXECUTE: logs2rose\r\n", "",
       "Bad.ocl:1: error: Unable to create diagram - insufficient data.", 1},
      {"rose diagram of a grid that does not exist", "EXECUTE: grid_2_rose\r\n", "",
       "Bad.ocl:1: error: The input grid file \"", 1},
      {"predictive model that does not exist", "EXECUTE: lithopredict\r\n", "",
       "Bad.ocl:1: error: The input grid file \"", 1},
      {"histogram of a track without samples", "EXECUTE: pdata_histogram\r\n", "",
       "Bad.ocl:1: error: Zero points extracted.", 1},
      {"borehole scan without boreholes", "EXECUTE: scan_boreholes\r\n", "", "Bad.ocl:1: error: The project holds no", 1},
      // A line that names nothing is an error, and the lines after it run.
      {"command line without a command", "EXECUTE:\r\nEXECUT: x\r\n", "", "Bad.ocl:1: error: EXECUTE: names no command.",
       1},
      {"menu line without a known command", "MENU: gridmapp\r\nEXECUT: x\r\n", "",
       "Bad.ocl:2: error: Unknown OCL command = EXECUT:", 1},
      {"project line without a folder", "PROJECT:\r\nEXECUT: x\r\n", "",
       "Bad.ocl:1: error: PROJECT: names no folder", 1},
      {"datasheet by its full path", "DATASHEET: " + (fs::path(ORVANE16_SAMPLES) / "Survey.ovDat").string() + "\r\n",
       "", "Reading data from Survey.ovDat", 0},
      {"dimensions with a typing error", "DIMENSIONS: 500000 501000 0.0002 4000000 4001000 20\r\n", "",
       "Bad.ocl:1: error: DIMENSIONS: the x extent 500000 to 501000 with spacing 0.0002 gives 5,000,001 nodes", 1},
  };
  // Numbered folders keep the cases apart, so no case finds a datasheet or an output of the one
  // before.
  int index = 0;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path folder = project("Case" + std::to_string(++index), c.script, c.datasheet);
    // The script is passed by its full path, yet the expected messages begin with the bare file
    // name.
    const TScriptRun result = run({QString::fromStdString((folder / "Bad.ocl").string())});
    EXPECT_EQ(result.exit_code, c.exit_code) << result.errors;
    EXPECT_NE(result.errors.find(c.message), std::string::npos) << result.errors;
  }
}

TEST_F(ScriptDiagnosticsTest, a_command_that_made_nothing_leaves_the_earlier_map_alone) {
  const fs::path folder =
      project("Grids",
              "DEFINE: GENERAL 2D_OUTPUT Map.Ov2D\r\nDEFINE: GRIDMAP 2D Yes\r\n"
              "DEFINE: GRID_GRID_MATH MODEL_A Nowhere.OvGrd\r\nDEFINE: GRID_GRID_MATH MODEL_B Nowhere.OvGrd\r\n"
              "DEFINE: GRID_GRID_MATH MODEL_C Out.OvGrd\r\nEXECUTE: grid_grid_math\r\n"
              "DEFINE: SOLID_ORE_TO_GRID INPUT_FILE Nowhere.OvSld\r\nDEFINE: SOLID_ORE_TO_GRID OUTPUT_FILE Out.OvGrd\r\n"
              "EXECUTE: solid_ore_to_grid\r\n"
              "DEFINE: ORV2BMP ORV_FILE_NAME Nowhere.Ov2D\r\nDEFINE: ORV2BMP BMP_FILE_NAME Out.bmp\r\nEXECUTE: orv2bmp\r\n");
  // Plain text instead of a real plot: any rewriting of the file shows in the comparison below.
  ov_test::write_file(folder / "Map.Ov2D", "the map of an earlier run");
  const TScriptRun result = run({QString::fromStdString((folder / "Bad.ocl").string())});
  EXPECT_EQ(result.exit_code, 1);
  // Finding all three messages also proves that a failed command doesn't end the script.
  EXPECT_NE(result.errors.find("Bad.ocl:6: error: The input grid file"), std::string::npos) << result.errors;
  EXPECT_NE(result.errors.find("Bad.ocl:9: error: The input block model file"), std::string::npos) << result.errors;
  EXPECT_NE(result.errors.find("Bad.ocl:12: error: The input plot file"), std::string::npos) << result.errors;
  EXPECT_EQ(ov_test::read_file(folder / "Map.Ov2D"), "the map of an earlier run");
  EXPECT_FALSE(fs::exists(folder / "Out.OvGrd"));
  EXPECT_FALSE(fs::exists(folder / "Out.bmp"));
}

TEST_F(ScriptDiagnosticsTest, the_command_line_answers_help_and_version_without_a_display) {
  // All three spellings must give the same answer on standard output with status 0, since help
  // that was asked for is no error.
  for (const char* argument : {"--help", "-h", "/?"}) {
    SCOPED_TRACE(argument);
    const TScriptRun result = run({QString::fromLatin1(argument)});
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_NE(result.output.find("Usage: orvane16"), std::string::npos) << result.output;
    EXPECT_NE(result.output.find("Exit status:"), std::string::npos);
  }
  const TScriptRun version = run({QStringLiteral("--version")});
  EXPECT_EQ(version.exit_code, 0);
  // rfind from position 0 matches only at the very start, so nothing may be printed ahead of the
  // version.
  EXPECT_EQ(version.output.rfind("Orvane16 Revision ", 0), 0u) << version.output;

  // Without a display and without a script there is nothing the program can do.
  const TScriptRun bare = run({});
  // Status 2 is for a start that never gets as far as running a script; a script that ran with
  // errors gives 1.
  EXPECT_EQ(bare.exit_code, 2);
  EXPECT_NE(bare.errors.find("there is no display"), std::string::npos) << bare.errors;
  // The relative name is resolved in the working directory, the environment root, where no such
  // file was made.
  const TScriptRun missing = run({QStringLiteral("Nowhere.ocl")});
  EXPECT_EQ(missing.exit_code, 2);
  EXPECT_NE(missing.errors.find("Nowhere.ocl does not exist."), std::string::npos) << missing.errors;
  // A folder is no script, whatever its name.
  fs::create_directories(environment.root() / "Folder.ocl");
  const TScriptRun folder = run({QStringLiteral("Folder.ocl")});
  EXPECT_EQ(folder.exit_code, 2);
  EXPECT_NE(folder.errors.find("Folder.ocl is not a file."), std::string::npos) << folder.errors;
  // With a display too: the window does not open for a script that is not there.
  const TScriptRun shown = run({QStringLiteral("Nowhere.ocl")}, true);
  EXPECT_EQ(shown.exit_code, 2);
  EXPECT_NE(shown.errors.find("Nowhere.ocl does not exist."), std::string::npos) << shown.errors;
  // The folder after -Project belongs to the switch; no file is taken from it.
  const fs::path site = environment.root() / "Site";
  fs::create_directories(site);
  const TScriptRun project = run({QStringLiteral("-Project"), QString::fromStdString(site.string())});
  EXPECT_EQ(project.exit_code, 2);
  // The message is the same as for the bare start. Had the folder been taken for a script, the
  // complaint would have been that it is not a file.
  EXPECT_NE(project.errors.find("there is no display"), std::string::npos) << project.errors;
}

}  // namespace
