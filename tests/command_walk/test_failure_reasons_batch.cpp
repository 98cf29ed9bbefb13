// Commands that fail, run by the built program from scripts as a user runs
// them: the reason names the option, the cell or the file to mend, and a
// failed command, or one that writes no data, leaves the project's tables
// and type tables as they were.

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/db/db_connection.h"
#include "core/db/db_query.h"
#include "support/batch_program.h"
#include "support/test_environment.h"

namespace {

namespace fs = std::filesystem;

// One failing command: name labels the case in test output, script is put after the head shared by
// the table, and said is searched for as a substring, so a case may leave out the script name and
// line number that come before its text.
struct TCase {
  const char* name;
  std::string script;
  std::string said;  // a part of stderr
};

// Each test works in its own project folder and runs the program on scripts written there. A test
// either reads the result of run itself or hands a table of failing scripts to expect_reasons.
class FailureReasons : public ::testing::Test {
 protected:
  ov_test::ScopedEnvironment environment;
  // Built from environment.root(), so environment has to stay declared above it: members are
  // initialised in the order of their declaration.
  fs::path site = environment.root() / "Site";

  // The folder must exist before a test copies the datasheet or writes a script into it. The
  // registry variable points at a path inside the private root that the fixture itself does not
  // create.
  void SetUp() override {
    fs::create_directories(site);
    environment.set("OV_REGISTRY_FILE", (environment.root() / "none.conf").string());
  }
  // Each call overwrites the same run.ocl, which is why expected messages begin with that name.
  // The folder is not emptied between calls, so what one script leaves there is present for the
  // next.
  ov_test::batch_result run(const std::string& script) {
    ov_test::write_file(site / "run.ocl", script);
    return ov_test::Run_Program_Script(site / "run.ocl", 120000);
  }
  // Expects every script to end with exit code 1 and its own reason. The ASSERT returns from this
  // helper only: the remaining cases are skipped, but the calling test goes on with its next
  // statement.
  void expect_reasons(const std::vector<TCase>& cases, const std::string& head) {
    for (const TCase& c : cases) {
      const ov_test::batch_result result = run(head + c.script);
      // A run that did not finish has no exit code or error text worth judging, so the checks
      // below depend on this one.
      ASSERT_TRUE(result.finished) << c.name;
      EXPECT_EQ(result.exit_code, 1) << c.name;
      EXPECT_NE(result.errors.find(c.said), std::string::npos) << c.name << ":\n" << result.errors;
      // The reason stands alone: the switch's catch-all is not needed.
      EXPECT_EQ(result.errors.find("\" failed."), std::string::npos) << c.name << ":\n" << result.errors;
    }
  }
};

// On the demo datasheet (columns 2 to 5: Easting, Northing, Elevation,
// Station).
TEST_F(FailureReasons, wrong_columns_and_files_are_named_by_their_options) {
  // Copied next to run.ocl, so the scripts can name the datasheet without a folder.
  fs::copy_file(fs::path(ORVANE16_SAMPLES) / "Survey.ovDat", site / "Survey.ovDat");
  // The script gives the bare name, while the message must show the full path in the project
  // folder.
  const std::string missing = (site / "Missing.OvGrd").string();
  expect_reasons(
      {
          {"a column beyond the sheet", "DEFINE: ARROW_MAP X2_COLUMN 9\r\nEXECUTE: arrow_map\r\n",
           "run.ocl:3: error: Column 9 (ARROW_MAP X2_COLUMN) does not exist: the datasheet's data columns are 2 to 5."},
          {"no column at all", "DEFINE: ARROW_MAP X1_COLUMN 0\r\nEXECUTE: arrow_map\r\n",
           "error: No datasheet column is chosen (ARROW_MAP X1_COLUMN): the datasheet's data columns begin at column "
           "2."},
          {"an input file that is not there", "DEFINE: GRID_EXPORT INPUT_FILE Missing.OvGrd\r\nEXECUTE: grid_2_enz\r\n",
           "error: The input grid file \"" + missing + "\" (GRID_EXPORT INPUT_FILE) does not exist."},
          {"an instrument file that is not there",
           "DEFINE: GSM_IMPORT INPUT_FILE Absent.txt\r\nEXECUTE: gsm19_2_tv\r\n",
           "error: Import refused: Absent.txt: the file does not exist (GSM_IMPORT INPUT_FILE). Nothing was imported."},
          {"sieve columns without titles",
           "DEFINE: SIEVE FIRST_SIEVE_COLUMN 5\r\nDEFINE: SIEVE LAST_SIEVE_COLUMN 7\r\nEXECUTE: sieve\r\n",
           "error: The title \"Station\" of the datasheet's column 5 of the sieve columns 5 to 7 (SIEVE "
           "FIRST_SIEVE_COLUMN to SIEVE LAST_SIEVE_COLUMN) gives no mesh size"},
          {"an empty clipboard", "EXECUTE: ge_clip2circ\r\n",
           "error: The clipboard holds no KML: copy a placemark or a path in Google Earth first."},
      },
      "DATASHEET: Survey.ovDat\r\n");

  // A number that reads but is not what the cell must hold says why it was
  // refused; a missing file does not stop the script.
  const ov_test::batch_result files =
      run("DATASHEET: Survey.ovDat\r\nDEFINE: ANOMALY_MAP GRID_COLUMN 2\r\nEXECUTE: anomaly_map\r\n"
          "DEFINE: GSM_IMPORT INPUT_FILE Absent.txt\r\nEXECUTE: gsm19_2_tv\r\nDEFINE: MENU_EXPORT GLOBAL No\r\n");
  // Column 2 holds Easting, so the coordinate 500548.12 is taken for a grid file name. The 60 rows
  // are reported in one warning, with row 1 as the example.
  EXPECT_NE(files.errors.find("warning: 60 datasheet rows were skipped: a cell that must name a file names none in the "
                              "project folder " +
                              site.string() + "/: row 1 (Easting '500548.12')"),
            std::string::npos)
      << files.errors;
  // The import of Absent.txt fails in the middle of this script, and the lines after it must still
  // be run.
  EXPECT_EQ(files.errors.find("stopped before its last line"), std::string::npos) << files.errors;
  // Proof that the last line was reached: its DEFINE sets GLOBAL to No, which is stored in the
  // settings file as 0.
  EXPECT_NE(ov_test::read_file(site / "System" / "Menus.Ini").find("GLOBAL=0"), std::string::npos);
}

// Files and tables that a model or map command reads are named with the
// option that names them, when they are missing or not named at all.
TEST_F(FailureReasons, missing_grids_models_templates_and_tables_are_named) {
  fs::copy_file(fs::path(ORVANE16_SAMPLES) / "Survey.ovDat", site / "Survey.ovDat");
  expect_reasons(
      {
          {"a map of a grid that is not there",
           "DEFINE: GRIDMAP CREATE_NEW_GRID No\r\nDEFINE: GRIDMAP OLD_GRID_NAME Missing.OvGrd\r\n"
           "DEFINE: GRIDMAP 2D Yes\r\nEXECUTE: gridmap\r\n",
           "run.ocl:6: error: The grid file \"" + (site / "Missing.OvGrd").string() + "\" does not exist. (1090)"},
          {"a block model text file that is not there",
           "DEFINE: SOLID_IMPORT INPUT_FILE Model.txt\r\nEXECUTE: solid_import\r\n",
           "error: The input block model text file \"" + (site / "Model.txt").string() +
               "\" (SOLID_IMPORT INPUT_FILE) does not exist."},
          {"a polygon filter without its table", "DEFINE: TABLES POLYGON_TABLE\r\nEXECUTE: solid_polygon_filter\r\n",
           "error: No polygon table is named: set TABLES POLYGON_TABLE to the polygon table that clips the model."},
          {"a well-data import without its file",
           "DEFINE: PROJECT_UNITS COORDINATE_TYPE XY_UTM_Meters\r\nDEFINE: GDS_2_BM DAT_FILE_NAME\r\nEXECUTE: gds_2_bm\r\n",
           "error: No well-data file is named: set GDS_2_BM DAT_FILE_NAME to the file to import."},
          {"a well-data sheet import without its file", "DEFINE: TOBIN2GU INPUT_FILE\r\nEXECUTE: tobin_wcs_2_tv\r\n",
           "error: No well-data file is named: set TOBIN2GU INPUT_FILE to the file to import."},
          {"an outside database import without its template",
           "DEFINE: ADO_IMPORT TEMPLATE Absent.xml\r\nEXECUTE: ado_2_bm_ocl\r\n",
           "error: The input import template file \"" + (site / "Absent.xml").string() +
               "\" (ADO_IMPORT TEMPLATE) does not exist."},
      },
      "DATASHEET: Survey.ovDat\r\nDIMENSIONS: 500000 501000 20 4000000 4001000 20 0 400 10\r\n");
}

// A script's contour interval that the grid's range replaces under the
// regular contouring style is said as a warning naming both intervals.
TEST_F(FailureReasons, a_replaced_contour_interval_is_a_warning) {
  fs::copy_file(fs::path(ORVANE16_SAMPLES) / "Survey.ovDat", site / "Survey.ovDat");
  const ov_test::batch_result result =
      run("DATASHEET: Survey.ovDat\r\nDIMENSIONS: 500000 501000 20 4000000 4001000 20 0 400 10\r\n"
          "DEFINE: GRIDMAP NEW_GRID_NAME Elevation.OvGrd\r\nDEFINE: GRIDMAP 2D Yes\r\n"
          "DEFINE: CONTOURS INCLUDE_CONTOURS Yes\r\nDEFINE: CONTOURS CONTOURING_STYLE 1\r\n"
          "DEFINE: CONTOURS CONTOUR_INTERVAL 5\r\nDEFINE: GENERAL 2D_OUTPUT Map.Ov2D\r\nEXECUTE: gridmap\r\n");
  // A replaced interval is no failure: the map is made and the exit code stays 0.
  ASSERT_EQ(result.exit_code, 0) << result.errors;
  // The expected text stops before the range itself, so the test does not depend on the exact
  // limits of the computed grid.
  EXPECT_NE(result.errors.find("run.ocl:9: warning: The contour interval (CONTOURS CONTOUR_INTERVAL) 5.0 is replaced "
                               "by 10.0, the interval proposed for the range "),
            std::string::npos)
      << result.errors;
}

// The project's tables and the rows of its type tables, to compare.
std::vector<std::string> project_state(const fs::path& database) {
  // Opens the database anew for each snapshot, so a later call reads what the program has written
  // in the meantime.
  TDbConnection connection;
  connection.Open("Provider=SQLite;Data Source=" + database.string());
  std::vector<std::string> state = connection.TableNames();
  // Sorted so that the order in which the database lists its tables does not matter. This comes
  // before the type rows are added, which keep the order of the list below.
  std::sort(state.begin(), state.end());
  // Only the names in these type tables are part of the snapshot. Rows of other tables are not
  // compared, just the presence of those tables.
  for (const char* table : {"AquiferType", "WellConstructionType", "LithType", "StratType", "IntervalType",
                            "PointType", "TmIntervalType", "ITextType", "PTextType"}) {
    TDbQuery rows(connection);
    rows.SetSQL(std::string("SELECT [Name] FROM [") + table + "] ORDER BY [Name]");
    rows.Open();
    // The table name goes in front, as in "StratType: Sand", so that the same name in two type
    // tables gives two different entries.
    for (; !rows.Eof(); rows.Next()) state.push_back(std::string(table) + ": " + rows.Fields(0).AsString());
  }
  return state;
}

// A borehole project made by a script alone: two units, two lithologies, no
// aquifers, no I-data.
TEST_F(FailureReasons, borehole_commands_name_what_is_not_chosen_and_leave_the_project_alone) {
  // Tab-separated blocks, one per table. Intervals of a borehole join without a gap, as BH-1 with
  // Sand from 0 to 20 and Clay from 20 to 60, and end at its TotalDepth of 60. All three boreholes
  // lie inside the DIMENSIONS of the script that imports them.
  ov_test::write_file(site / "blocks.txt",
                      "<LOCATIONS>\r\nBore\tEnabled\tEasting\tNorthing\tElevation\tTotalDepth\r\n"
                      "BH-1\tTrue\t500100\t4000200\t150\t60\r\nBH-2\tTrue\t500600\t4000300\t140\t60\r\n"
                      "BH-3\tTrue\t500300\t4000800\t160\t60\r\n</LOCATIONS>\r\n"
                      "<STRATIGRAPHY>\r\nBore\tDepth1\tDepth2\tStratigraphy\r\nBH-1\t0\t20\tSand\r\n"
                      "BH-1\t20\t60\tClay\r\nBH-2\t0\t25\tSand\r\nBH-2\t25\t60\tClay\r\nBH-3\t0\t15\tSand\r\n"
                      "BH-3\t15\t60\tClay\r\n</STRATIGRAPHY>\r\n"
                      "<LITHOLOGY>\r\nBore\tDepth1\tDepth2\tLithology\r\nBH-1\t0\t60\tGravel\r\n"
                      "BH-2\t0\t60\tShale\r\nBH-3\t0\t60\tGravel\r\n</LITHOLOGY>\r\n");
  const ov_test::batch_result made =
      run("DIMENSIONS: 500000 501000 20 4000000 4001000 20 0 200 10\r\n"
          "DEFINE: PROJECT_UNITS COORDINATE_TYPE XY_UTM_Meters\r\nDEFINE: BM_EXCHANGE REPORT_NAME blocks.txt\r\n"
          "EXECUTE: txt_2_bm\r\n");
  // Everything below compares against the database this import makes, so the test stops here when
  // it fails.
  ASSERT_EQ(made.exit_code, 0) << made.errors;
  // The database takes its name from the project folder, Site.
  const fs::path database = site / "Site.sqlite";
  // Taken after the import and before the first failing command, so the types the import added
  // count as the state to keep.
  const std::vector<std::string> before = project_state(database);
  // Guards the comparisons below: two snapshots without any types would be equal and prove
  // nothing. It also shows that the import entered its units in the type table.
  ASSERT_NE(std::find(before.begin(), before.end(), "StratType: Sand"), before.end());

  // The isopach case sets SUBFACE, so that SUPERFACE is the option found missing. The aquifer
  // fence asks for all aquifers, which needs no name and so reaches the check that the project has
  // any aquifer types.
  expect_reasons(
      {
          {"structure map", "EXECUTE: structure_2d\r\n",
           "error: No stratigraphic unit is named (2D_STRUCTURE STRAT_UNIT): choose one of the stratigraphy types "
           "table."},
          {"isopach", "DEFINE: ISOPACH SUBFACE Clay\r\nEXECUTE: isopach\r\n",
           "error: No stratigraphic unit is named (ISOPACH SUPERFACE): choose one of the stratigraphy types table."},
          {"lithology top", "EXECUTE: lith_top\r\n",
           "error: No lithology is named (LITH_TOP LITH_UNIT): choose one of the lithology types table."},
          {"stratigraphy export", "EXECUTE: strat_2_txt\r\n",
           "error: No stratigraphic unit is named (STRAT_TYPE TARGET): choose one of the stratigraphy types table."},
          {"aquifer export", "EXECUTE: aq_2_txt\r\n",
           "error: No aquifer is named (AQ_UNITS TRACK): choose one of the aquifer types table."},
          {"aquifer fence", "DEFINE: AQ_UNITS ALL Yes\r\nEXECUTE: aq_fence\r\n",
           "error: The project has no aquifer types: there is no aquifer to draw."},
          {"section without its line", "EXECUTE: strat_section\r\n", "error: The section line has fewer than two points"},
          {"profile without its line", "EXECUTE: lith_profile\r\n", "error: The profile line has no length"},
      },
      "");
  // Compared once after all the cases, so a difference shows that one of them wrote to the
  // project, but not which one.
  EXPECT_EQ(project_state(database), before) << "a failed command changed the project's tables or type tables";

  // Commands that read types for their legends and write no data to the
  // project leave its type tables as they were.
  for (const char* script : {"EXECUTE: cage\r\n", "DEFINE: GENERAL 3D_OUTPUT Model.Du3Z\r\nEXECUTE: lith_model\r\n",
                             "DEFINE: IDATA_EXPORT REPORT_NAME IData.txt\r\nEXECUTE: idata_2_txt\r\n"}) {
    // The result is not looked at: this loop is about the database alone.
    run(script);
    // Compared after each script, so that the message can name the one that changed something.
    EXPECT_EQ(project_state(database), before) << script;
  }
}

}  // namespace

int main(int argc, char** argv) {
  // Made before the first test and kept until the last has run, because Qt's event handling needs
  // an application object.
  QCoreApplication application(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
