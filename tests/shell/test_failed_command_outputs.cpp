// Commands that find nothing to draw or write, or fail, run by the built
// program from scripts in a project that already holds the outputs of an
// earlier run: every one of those files keeps its bytes, no file is added,
// the run ends with status 1 and stderr says why on the command's line.

#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "support/test_environment.h"

namespace failed_outputs {

namespace fs = std::filesystem;

struct TNothingRun {
  int exit_code = -1;
  std::string errors;
};

// The files of an earlier run that every case names as its outputs.
const std::map<std::string, std::string> Earlier_Run_Outputs = {
    {"Map.Ov2D", "the map of an earlier run"},
    {"Scene.Du3Z", "<S3D>the scene of an earlier run</S3D>"},
    {"Report.txt", "the report of an earlier run"},
    {"Table.ovDat", "the table of an earlier run"},
    {"Grid.OvGrd", "the grid of an earlier run"},
};

class FailedCommandOutputs : public ::testing::Test {
 protected:
  ov_test::ScopedEnvironment environment;
  fs::path project = environment.root() / "Site";

  void SetUp() override {
    fs::create_directories(project);
    environment.set("OV_REGISTRY_FILE", (environment.root() / "none.conf").string());
    const std::string survey = ov_test::read_file(fs::path(ORVANE16_SAMPLES) / "Survey.ovDat");
    ov_test::write_file(project / "Survey.ovDat", survey);
    // The survey's columns without a row, and with every position unreadable.
    const std::size_t rows = survey.find("<![CDATA[", survey.find("<ROWDATA>")) + 9;
    const std::size_t end = survey.find("]]>", rows);
    ov_test::write_file(project / "Empty.ovDat", survey.substr(0, rows) + survey.substr(end));
    ov_test::write_file(project / "Skipped.ovDat", survey.substr(0, rows) +
                                                       "1\tabc\t4000345.83\t212.87\tP01\n"
                                                       "1\t500844.85\tnorth\t221.11\tP02\n" +
                                                       survey.substr(end));
    ov_test::write_file(project / "empty.agl", "");
    ov_test::write_file(project / "settings.agl", "COLOR 255\r\nLINEWIDTH 2\r\n");
    ov_test::write_file(project / "empty.s3dxml", "");
    std::string noise;
    std::uint32_t state = 12345;
    for (int i = 0; i < 4000; ++i) noise += static_cast<char>((state = state * 1103515245u + 12345u) >> 24);
    ov_test::write_file(project / "random.s3dxml", noise);
    ov_test::write_file(project / "other.s3dxml", "<?xml version=\"1.0\"?><KML><Document/></KML>");
    ov_test::write_file(project / "damaged.vq6", "OV32D" + std::string(40, '\xff'));
    // The first run makes the folder a project; what it leaves is the
    // folder every case must leave as it found it.
    ASSERT_EQ(run(": makes the project\r\n").exit_code, 0);
  }

  TNothingRun run(const std::string& script) {
    ov_test::write_file(project / "Run.ocl", script);
    QProcess program;
    QProcessEnvironment variables = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) variables.remove(name);
    program.setProcessEnvironment(variables);
    program.start(ORVANE16_PROGRAM, {QString::fromStdString((project / "Run.ocl").string())});
    TNothingRun result;
    if (!program.waitForFinished(120000)) {
      program.kill();
      program.waitForFinished();
      return result;
    }
    result.exit_code = program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1;
    result.errors = program.readAllStandardError().toStdString();
    return result;
  }

  std::set<std::string> project_files() const {
    std::set<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(project)) names.insert(entry.path().string());
    return names;
  }
};

struct TNothingCase {
  const char* name;
  // Lines before the command's EXECUTE line (the 7th line of the script).
  std::string lines;
  const char* command;
  const char* reason;
};

// The output options every case sets, naming the files of the earlier run.
const std::string Earlier_Output_Lines =
    "DEFINE: GENERAL 2D_OUTPUT Map.Ov2D\r\n"
    "DEFINE: GENERAL 3D_OUTPUT Scene.Du3Z\r\n"
    "DEFINE: GENERAL REPORT_OUTPUT Report.txt\r\n"
    "DEFINE: GENERAL DATASHEET_OUTPUT Table.ovDat\r\n"
    "DEFINE: GRIDMAP CREATE_NEW_GRID Yes\r\n"
    "DEFINE: GRIDMAP NEW_GRID_NAME Grid.OvGrd\r\n";

const char* const No_Rows_Text = "has nothing to work on: the datasheet has no data rows";
const char* const All_Skipped_Text = "has nothing to work on: every datasheet row was skipped (2 rows)";

const TNothingCase Nothing_Cases[] = {
    {"arrow map of an empty sheet", "DATASHEET: Empty.ovDat\r\n", "arrow_map", No_Rows_Text},
    {"arrow map whose rows are all skipped", "DATASHEET: Skipped.ovDat\r\n", "arrow_map", All_Skipped_Text},
    {"line map", "DATASHEET: Empty.ovDat\r\n", "linemap", No_Rows_Text},
    {"ternary map", "DATASHEET: Empty.ovDat\r\n", "ternary_map", No_Rows_Text},
    {"seismic map", "DATASHEET: Skipped.ovDat\r\n", "seismap", All_Skipped_Text},
    {"polylines", "DATASHEET: Empty.ovDat\r\n", "gu_polylines_simple", No_Rows_Text},
    {"polygons", "DATASHEET: Skipped.ovDat\r\n", "gu_polygons_simple", All_Skipped_Text},
    {"hydrograph", "DATASHEET: Empty.ovDat\r\n", "hydrograph", No_Rows_Text},
    {"multiple histograms", "DATASHEET: Empty.ovDat\r\n", "multihist", No_Rows_Text},
    {"scattergram", "DATASHEET: Empty.ovDat\r\n", "scattergram", No_Rows_Text},
    {"montage with a column the sheet lacks", "DATASHEET: Empty.ovDat\r\n", "montage", "Column 6 (MONTAGE"},
    {"piper diagram", "DATASHEET: Empty.ovDat\r\n", "piper", "No sample has both the cations and the anions"},
    {"durov diagram", "DATASHEET: Empty.ovDat\r\n", "durov", "No sample has both the cations and the anions"},
    {"stiff map without positions", "DATASHEET: Survey.ovDat\r\n", "stiffmap", "No Stiff diagram was placed"},
    {"polygon table map without a table", "", "polygon_table", "Polygon clipping table"},
    {"flow map without its grid", "", "flow_map", "(FLOW INPUT_FILE) does not exist"},
    {"grid map of an empty sheet", "DATASHEET: Empty.ovDat\r\n", "gridmap", No_Rows_Text},
    {"borehole hydrograph without a borehole", "DATASHEET: Empty.ovDat\r\n", "bm_hydrograph",
     "The hydrograph has no borehole"},
    {"advanced polygons", "DATASHEET: Empty.ovDat\r\n", "gu_polygons_advanced", No_Rows_Text},
    {"advanced polylines", "DATASHEET: Skipped.ovDat\r\n", "gu_polylines_advanced", All_Skipped_Text},
    {"grid volumetrics of a sheet that grids nothing", "DATASHEET: Empty.ovDat\r\n", "gt_volumetrics_01",
     No_Rows_Text},
    {"grid volumetrics between two grids", "DATASHEET: Empty.ovDat\r\n", "gt_volumetrics_02", No_Rows_Text},
    {"aquifer fence without aquifers", "", "aq_fence", "The project has no aquifer types"},
    {"aquifer model without aquifers", "", "aq_model", "The project has no aquifer types"},
    {"lease map for Google Earth", "DATASHEET: Empty.ovDat\r\n", "ge_lease_map_advanced", No_Rows_Text},
    {"predefined polygons for Google Earth", "DATASHEET: Empty.ovDat\r\n", "ge_predef_poly_simple", No_Rows_Text},
    // Its package is written, then the rows' missing outlines fail the run.
    {"predefined polygons that are not found", "DATASHEET: Survey.ovDat\r\n", "ge_predef_poly_advanced",
     "Unable to find"},
    {"empty AGL file", "DEFINE: AGL2ORV INPUT_FILE_NAME empty.agl\r\n", "agl2orv", "empty.agl draws nothing"},
    {"AGL file of settings only", "DEFINE: AGL2ORV INPUT_FILE_NAME settings.agl\r\n", "agl2orv",
     "settings.agl draws nothing"},
    {"damaged old plot", "DEFINE: CONVERT VQ6_INPUT damaged.vq6\r\nDEFINE: CONVERT OV2D_OUTPUT Map.Ov2D\r\n",
     "vq6_to_ov2d", "damaged.vq6"},
    {"empty scene file", "DEFINE: CONVERT S3DXML_IN empty.s3dxml\r\nDEFINE: CONVERT DU3Z_OUT Scene.Du3Z\r\n",
     "s3dxml_to_du3z", "empty.s3dxml is not a 3D scene file: it is empty."},
    {"random bytes as a scene", "DEFINE: CONVERT S3DXML_IN random.s3dxml\r\nDEFINE: CONVERT DU3Z_OUT Scene.Du3Z\r\n",
     "s3dxml_to_du3z", "random.s3dxml is not a 3D scene file: it does not read as XML"},
    {"XML of another kind as a scene",
     "DEFINE: CONVERT S3DXML_IN other.s3dxml\r\nDEFINE: CONVERT DU3Z_OUT Scene.Du3Z\r\n", "s3dxml_to_du3z",
     "its root element is <KML>, where a scene has <S3D>"},
};

TEST_F(FailedCommandOutputs, a_command_that_makes_nothing_keeps_every_earlier_file_and_says_why) {
  for (const auto& [name, bytes] : Earlier_Run_Outputs) ov_test::write_file(project / name, bytes);
  for (const TNothingCase& c : Nothing_Cases) {
    SCOPED_TRACE(c.name);
    const std::set<std::string> before = project_files();
    // Line numbers: the output lines, the case's lines, then EXECUTE.
    std::string lines = Earlier_Output_Lines + c.lines;
    const int execute_line = static_cast<int>(std::count(lines.begin(), lines.end(), '\n')) + 1;
    const TNothingRun result = run(lines + "EXECUTE: " + c.command + "\r\n");
    EXPECT_EQ(result.exit_code, 1) << result.errors;
    EXPECT_NE(result.errors.find("Run.ocl:" + std::to_string(execute_line) + ": error: "), std::string::npos)
        << result.errors;
    EXPECT_NE(result.errors.find(c.reason), std::string::npos) << result.errors;
    for (const auto& [file, bytes] : Earlier_Run_Outputs) EXPECT_EQ(ov_test::read_file(project / file), bytes) << file;
    EXPECT_EQ(project_files(), before);
  }
}

const std::string Grid_Map_Lines =
    "DIMENSIONS: 500000 501000 20 4000000 4001000 20 0 400 10\r\n"
    "DATASHEET: Survey.ovDat\r\n"
    "DEFINE: GRIDDING METHOD 2\r\n"
    "DEFINE: GRIDMAP CREATE_NEW_GRID Yes\r\n"
    "DEFINE: GRIDMAP NEW_GRID_NAME Grid.OvGrd\r\n"
    "DEFINE: GRIDMAP DATAGRID_BASED Yes\r\n"
    "DEFINE: MAP X_COLUMN 2\r\nDEFINE: MAP Y_COLUMN 3\r\nDEFINE: MAP Z_COLUMN 4\r\n"
    "DEFINE: GRIDMAP 2D Yes\r\nDEFINE: GRIDMAP 3D No\r\nDEFINE: GRIDMAP REPORT No\r\n"
    "DEFINE: CONTOURS INCLUDE_CONTOURS Yes\r\n"
    "DEFINE: GENERAL 2D_OUTPUT Map.Ov2D\r\n"
    "EXECUTE: gridmap\r\n";

// The journal that takes back a failed command's files lets a command that
// succeeds replace them, and leaves no second name of the old file behind.
TEST_F(FailedCommandOutputs, a_command_that_draws_replaces_the_earlier_file) {
  ov_test::write_file(project / "Map.Ov2D", "the map of an earlier run");
  const std::set<std::string> before = project_files();
  const TNothingRun result = run(Grid_Map_Lines);
  ASSERT_EQ(result.exit_code, 0) << result.errors;
  EXPECT_NE(ov_test::read_file(project / "Map.Ov2D"), "the map of an earlier run");
  EXPECT_GT(fs::file_size(project / "Map.Ov2D"), 1000u);
  std::set<std::string> added;
  for (const std::string& file : project_files())
    if (!before.count(file)) added.insert(fs::path(file).filename().string());
  EXPECT_EQ(added, (std::set<std::string>{"Grid.OvGrd"}));
}

// A script run by a command: each of its commands decides for its own files,
// so a later failure in it does not take back an earlier command's map.
TEST_F(FailedCommandOutputs, a_failure_late_in_an_inner_script_keeps_what_its_earlier_commands_made) {
  ov_test::write_file(project / "Map.Ov2D", "the map of an earlier run");
  ov_test::write_file(project / "Inner.ocl", Grid_Map_Lines + "DATASHEET: Empty.ovDat\r\nEXECUTE: arrow_map\r\n");
  const TNothingRun result = run("DEFINE: OCL FILE_NAME Inner.ocl\r\nEXECUTE: ocl\r\n");
  EXPECT_EQ(result.exit_code, 1) << result.errors;
  EXPECT_NE(result.errors.find("The command " + std::string(No_Rows_Text)), std::string::npos) << result.errors;
  EXPECT_NE(ov_test::read_file(project / "Map.Ov2D"), "the map of an earlier run");
  EXPECT_TRUE(fs::exists(project / "Grid.OvGrd"));
}

}  // namespace failed_outputs
