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

// What one run of the program gives back. The defaults describe a run that did not end by itself,
// so a time-out fails a check for 0 as well as a check for 1, with empty text to show for it.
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

// Googletest builds a new fixture for each TEST_F, so each test starts from a project made afresh
// by SetUp. Within one test the cases share that project: they run one after another in the same
// folder, and a file or database change left by one case is there for the next.
class FailedCommandOutputs : public ::testing::Test {
 protected:
  // Must stay declared before `project`, whose initialiser calls environment.root(); members are
  // initialised in the order of their declaration.
  ov_test::ScopedEnvironment environment;
  fs::path project = environment.root() / "Site";

  // Builds the inputs that the case tables name, then runs the program once. Every input has to be
  // written here or before a test's first snapshot, because project_files() compares names and
  // would report a late one as added.
  void SetUp() override {
    fs::create_directories(project);
    // The path lies beside the Site folder and not inside it, so nothing that happens to that file
    // can show up in project_files().
    environment.set("OV_REGISTRY_FILE", (environment.root() / "none.conf").string());
    // All the small sheets are cut from this one sample, so they keep its column titles, types and
    // units and differ from it in their rows alone.
    const std::string survey = ov_test::read_file(fs::path(ORVANE16_SAMPLES) / "Survey.ovDat");
    ov_test::write_file(project / "Survey.ovDat", survey);
    // The survey's columns without a row, and with every position unreadable.
    const std::size_t rows = survey.find("<![CDATA[", survey.find("<ROWDATA>")) + 9;
    // `rows` is the first character after the 9 characters of "<![CDATA[", and `end` is where the
    // closing "]]>" starts, so the text between them is exactly the row data. The cut relies on
    // the sample holding its rows in a CDATA section after <ROWDATA>.
    const std::size_t end = survey.find("]]>", rows);
    // Joins the head and the tail with nothing between them: the CDATA section is still there but
    // holds no characters, so the sheet stays well formed and has columns without rows.
    ov_test::write_file(project / "Empty.ovDat", survey.substr(0, rows) + survey.substr(end));
    // Each row has one bad coordinate: "abc" stands in column 2 of the first and "north" in column
    // 3 of the second. The number of rows matters, since All_Skipped_Text expects "(2 rows)";
    // adding a row here means changing that text too.
    ov_test::write_file(project / "Skipped.ovDat", survey.substr(0, rows) +
                                                       "1\tabc\t4000345.83\t212.87\tP01\n"
                                                       "1\t500844.85\tnorth\t221.11\tP02\n" +
                                                       survey.substr(end));
    ov_test::write_file(project / "empty.agl", "");
    // Two lines that set a colour and a width and no line that draws, so the file is not empty and
    // still has to be refused as drawing nothing.
    ov_test::write_file(project / "settings.agl", "COLOR 255\r\nLINEWIDTH 2\r\n");
    ov_test::write_file(project / "empty.s3dxml", "");
    std::string noise;
    std::uint32_t state = 12345;
    // A fixed seed gives the same 4000 bytes in every run, so a failure can be repeated. The
    // unsigned 32-bit state wraps modulo 2^32 by definition, and the top byte is taken because the
    // low bits of such a generator repeat after short periods. The first step turns 12345 into
    // 3554416254, whose top byte is 211.
    for (int i = 0; i < 4000; ++i) noise += static_cast<char>((state = state * 1103515245u + 12345u) >> 24);
    ov_test::write_file(project / "random.s3dxml", noise);
    // Well-formed XML, so it gets past the parser and must be refused for its root element;
    // random.s3dxml and empty.s3dxml cover the refusals before that point.
    ov_test::write_file(project / "other.s3dxml", "<?xml version=\"1.0\"?><KML><Document/></KML>");
    // Five letters followed by 40 bytes of 0xFF, 45 bytes in all: the start is text and nothing
    // after it is.
    ov_test::write_file(project / "damaged.vq6", "OV32D" + std::string(40, '\xff'));
    // The first run makes the folder a project; what it leaves is the
    // folder every case must leave as it found it.
    ASSERT_EQ(run(": makes the project\r\n").exit_code, 0);
  }

  // Runs the built program on `script` and waits for it to end. The script always goes to Run.ocl,
  // replacing the one before; since SetUp has already run once, the file exists in every later
  // snapshot and never counts as added. The error checks depend on this name too, because they
  // look for "Run.ocl:" and a line number.
  TNothingRun run(const std::string& script) {
    ov_test::write_file(project / "Run.ocl", script);
    QProcess program;
    // Taken again at each call, so it is a copy of the environment as it stands after SetUp, and
    // removing names from it leaves the test's own process unchanged.
    QProcessEnvironment variables = QProcessEnvironment::systemEnvironment();
    // Without these three the run does not depend on the desktop session or the Qt platform
    // setting of whoever starts the tests, and the program has to manage with no display.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) variables.remove(name);
    program.setProcessEnvironment(variables);
    // No shell is involved: the path goes over as a single argument, so spaces in the temporary
    // folder's name do no harm.
    program.start(ORVANE16_PROGRAM, {QString::fromStdString((project / "Run.ocl").string())});
    TNothingRun result;
    // The limit is 120000 ms, two minutes. The wait also returns false when the program could not
    // be started, and then the default result goes back as well.
    if (!program.waitForFinished(120000)) {
      program.kill();
      // Waits again after the kill so that the process is gone before `program` is destroyed and
      // before the next run writes to the same folder.
      program.waitForFinished();
      return result;
    }
    // After a crash the exit code has no meaning, so it is replaced by -1; otherwise a crash could
    // pass for the status 1 that the failing cases expect.
    result.exit_code = program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1;
    // Standard error is a channel of its own by default, so what the program prints to standard
    // output never gets into the text that the reasons are looked up in.
    result.errors = program.readAllStandardError().toStdString();
    return result;
  }

  // Full paths of everything below the project, directories included. A set has one order whatever
  // the order of the directory walk, so two snapshots can be compared with ==. It holds names
  // only; changed contents are found by comparing bytes.
  std::set<std::string> project_files() const {
    std::set<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(project)) names.insert(entry.path().string());
    return names;
  }

  // Runs `lines` and then EXECUTE: `command` beside the `earlier` files,
  // which keep their bytes, with no file added and status 1. The run, with
  // the start of an error on the EXECUTE line in `error_start`.
  TNothingRun run_failing(const std::map<std::string, std::string>& earlier, const std::string& lines,
                          const char* command, std::string& error_start) {
    // Taken before the script runs, after the caller has written its earlier files, so these
    // belong to the expected state.
    const std::set<std::string> before = project_files();
    // Each script line ends in one '\n', so the count of them plus one is the line that EXECUTE
    // lands on. Six option lines and one DATASHEET line hold 7 of them, which gives "Run.ocl:8:
    // error: ". It is counted and not written down because the cases have different numbers of
    // lines.
    const int execute_line = static_cast<int>(std::count(lines.begin(), lines.end(), '\n')) + 1;
    error_start = "Run.ocl:" + std::to_string(execute_line) + ": error: ";
    // EXECUTE is joined directly to `lines`, so these must end with a line break or be empty;
    // otherwise the command would become part of the last option.
    const TNothingRun result = run(lines + "EXECUTE: " + command + "\r\n");
    // These are EXPECT checks, so a wrong status still lets the files be compared, and the caller
    // still gets the run to look for its reason in.
    EXPECT_EQ(result.exit_code, 1) << result.errors;
    for (const auto& [file, bytes] : earlier) EXPECT_EQ(ov_test::read_file(project / file), bytes) << file;
    // Equality works both ways: it fails for a file left behind, such as a temporary one, and for
    // a file that has disappeared.
    EXPECT_EQ(project_files(), before);
    return result;
  }
};

// One command that has to fail, with its set-up and the words that prove it failed for the
// expected reason. The tables fill the members by position, so their order here is the order in
// each row.
struct TNothingCase {
  // Shown by SCOPED_TRACE when a check fails; without it a failure inside the loop would not tell
  // which row of the table it came from.
  const char* name;
  // Lines before the command's EXECUTE line (the 7th line of the script).
  std::string lines;
  const char* command;
  // A piece of the message, searched for as plain text in stderr. It can stop in the middle of a
  // phrase, as "Column 6 (MONTAGE" does, where the rest of the message is not part of the check.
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

// Starts without its subject, so that it can be looked up alone or behind "The command ", as the
// test of the inner script does.
const char* const No_Rows_Text = "has nothing to work on: the datasheet has no data rows";
// The 2 is the number of rows that SetUp writes to Skipped.ovDat.
const char* const All_Skipped_Text = "has nothing to work on: every datasheet row was skipped (2 rows)";

// Each command runs after Earlier_Output_Lines, so an output it makes by mistake would land on one
// of the earlier files. The conversions take their output from options of their own, and their
// lines therefore point these at Map.Ov2D or Scene.Du3Z. A new case should also aim at a file of
// Earlier_Run_Outputs, or the check of the bytes has nothing to catch.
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
  // Written once for the whole loop and not again for each case. A case that damages a file
  // therefore makes the cases after it fail as well, and the first trace in the output is the one
  // to look at.
  for (const auto& [name, bytes] : Earlier_Run_Outputs) ov_test::write_file(project / name, bytes);
  for (const TNothingCase& c : Nothing_Cases) {
    SCOPED_TRACE(c.name);
    std::string error_start;
    const TNothingRun result = run_failing(Earlier_Run_Outputs, Earlier_Output_Lines + c.lines, c.command, error_start);
    // The place and the reason are searched for separately here, so other words may stand between
    // them; the column test is stricter and wants them side by side.
    EXPECT_NE(result.errors.find(error_start), std::string::npos) << result.errors;
    EXPECT_NE(result.errors.find(c.reason), std::string::npos) << result.errors;
  }
}

// --- Columns that the options choose wrongly ------------------------------------------------

// A column that a script names but the demo sheet (columns 2 to 5: Easting,
// Northing, Elevation, Station) lacks, a column option left blank, and a
// column without units where the command needs them: the reason names the
// option as the script writes it, before the shared texts "This program
// requires at least ..." and "Units Must Be Specified ..." that the
// command's engine adds.
const TNothingCase Column_Cases[] = {
    {"distance filter beyond the sheet", "DEFINE: SOLID_DISTANCE_FILTER Z_COLUMN 9\r\n", "solid_distance_filter",
     "Column 9 (SOLID_DISTANCE_FILTER Z_COLUMN) does not exist: the datasheet's data columns are 2 to 5."},
    {"tube filter without its first column", "DEFINE: TUBE_FILTER X1_COLUMN\r\n", "tube_filter",
     "No datasheet column is chosen (TUBE_FILTER X1_COLUMN): the datasheet's data columns begin at column 2."},
    {"stereonet beyond the sheet", "DEFINE: STEREO DIP_COLUMN 9\r\n", "stereo", "Column 9 (STEREO DIP_COLUMN) does not exist"},
    {"histogram without its column", "DEFINE: HISTOGRAM INPUT_COLUMN\r\n", "histogram",
     "No datasheet column is chosen (HISTOGRAM INPUT_COLUMN)"},
    {"grid map beyond the sheet", "DEFINE: MAP Z_COLUMN 9\r\nDEFINE: GRIDMAP 2D Yes\r\n", "gridmap",
     "Column 9 (MAP Z_COLUMN) does not exist"},
    {"trend report without its column", "DEFINE: TRENDREP Z_COLUMN\r\n", "trendrep",
     "No datasheet column is chosen (TRENDREP Z_COLUMN)"},
    {"point distances beyond the sheet", "DEFINE: POINT_DISTANCE_STATS Z_COLUMN 7\r\n", "point_distance_stats",
     "Column 7 (POINT_DISTANCE_STATS Z_COLUMN) does not exist"},
    {"volume beyond the sheet", "DEFINE: EZVOLUME THICKNESS_COLUMN 9\r\n", "ezvolume",
     "Column 9 (EZVOLUME THICKNESS_COLUMN) does not exist"},
    {"fly-over without its Y column", "DEFINE: GE_FLYOVER2 Y_COLUMN\r\n", "ge_flyover2",
     "No datasheet column is chosen (GE_FLYOVER2 Y_COLUMN)"},
    {"cell map beyond the sheet", "DEFINE: GE_CELLMAP Z_COLUMN 8\r\n", "ge_cellmap_weighted",
     "Column 8 (GE_CELLMAP Z_COLUMN) does not exist"},
    // The orientation columns are read by one reader for every command.
    {"strike and dip map beyond the sheet", "DEFINE: DIPS DIP_COLUMN 9\r\n", "sd_map",
     "Column 9 (DIPS DIP_COLUMN) does not exist"},
    {"dip ribbon beyond the sheet", "DEFINE: DIPS DIP_COLUMN 9\r\n", "dip_ribbon",
     "Column 9 (DIPS DIP_COLUMN) does not exist"},
    {"a text column as a length", "DEFINE: V_TANKS Z_COLUMN 4\r\nDEFINE: V_TANKS RADIUS_COLUMN 5\r\n", "v_tanks",
     "Column 5 \"Station\" (V_TANKS RADIUS_COLUMN), column #4 in Column Properties, has no units.\n"
     "  Units Must Be Specified For Column: Station (5)"},
    // A column the sheet has by its title only.
    {"trend report of a column without values", "DATASHEET: Titled.ovDat\r\nDEFINE: TRENDREP Z_COLUMN 6\r\n",
     "trendrep",
     "The command has nothing to work on: every datasheet row was skipped (60 rows), since a cell that the command "
     "needs is empty or could not be read: "
     "column 6 \"Grade\" (TRENDREP Z_COLUMN), column #5 in Column Properties, is empty in every row."},
    {"trend report of a text column", "DEFINE: TRENDREP Z_COLUMN 5\r\n", "trendrep",
     "The command has nothing to work on: every datasheet row was skipped (60 rows), since a cell that the command "
     "needs is empty or could not be read: column 5 \"Station\" (TRENDREP Z_COLUMN), column #4 in Column "
     "Properties, could not be read in any row."},
    {"a text column as the X column", "DEFINE: GE_CELLMAP X_COLUMN 5\r\n", "ge_cellmap_weighted",
     "Column 5 \"Station\" (GE_CELLMAP X_COLUMN), column #4 in Column Properties, has no units, and the X and Y "
     "columns are read in the units of the X column.\n  Units Must Be Specified For XY Columns: Station (5) and "
     "Northing (3)"},
};

// Runs each command on a sheet that does have rows, so the chosen column is the only thing that
// can stop it, and checks where the reason stands in stderr as well as that it is there.
TEST_F(FailedCommandOutputs, a_wrong_column_is_named_by_its_option_and_keeps_every_earlier_file) {
  std::string titled = ov_test::read_file(project / "Survey.ovDat");
  const std::size_t columns_end = titled.find("</COLUMNS>");
  // Has to stop the test here: insert() throws when it is given npos as the position.
  ASSERT_NE(columns_end, std::string::npos);
  // The new column comes after the four data columns 2 to 5 and so gets number 6. The rows are
  // left as they are and have no value for it, which is why the case that uses it expects column 6
  // to be empty in all 60 rows.
  titled.insert(columns_end, "<COLUMN><TITLE>Grade</TITLE><WIDTH>60</WIDTH><TYPE>ZVALUE</TYPE>"
                             "<UNIT>Linear_Meters</UNIT></COLUMN>");
  ov_test::write_file(project / "Titled.ovDat", titled);
  for (const auto& [name, bytes] : Earlier_Run_Outputs) ov_test::write_file(project / name, bytes);
  for (const TNothingCase& c : Column_Cases) {
    SCOPED_TRACE(c.name);
    std::string error_start;
    const TNothingRun result = run_failing(
        Earlier_Run_Outputs,
        Earlier_Output_Lines + "DIMENSIONS: 500000 501000 20 4000000 4001000 20 0 400 10\r\nDATASHEET: Survey.ovDat\r\n" +
            c.lines,
        c.command, error_start);
    // The start and the reason are searched for as one string, so the reason must be the first
    // thing said after "Run.ocl:9: error: ".
    const std::size_t named = result.errors.find(error_start + c.reason);
    // An ASSERT, because `named` is compared as a position below and npos would make that
    // comparison meaningless. It ends the whole test, so the cases after a failing one are not
    // run.
    ASSERT_NE(named, std::string::npos) << result.errors;
    // The shared texts, when the engine adds them, follow the reason.
    for (const char* shared : {"requires at least", "Units Must Be Specified"}) {
      // Finds the first occurrence, so if that one lies after the reason then all of them do. Some
      // reasons contain "Units Must Be Specified" themselves, and these pass because the words
      // come later than the reason's own start.
      const std::size_t at = result.errors.find(shared);
      if (at != std::string::npos) {
        EXPECT_GT(at, named) << shared << "\n" << result.errors;
      }
    }
    EXPECT_EQ(result.errors.find("Undefined variable"), std::string::npos) << result.errors;
  }
}

// --- Commands that read the project database -------------------------------------------------

// One borehole, BH-1, holding every kind of downhole data: lithology and
// stratigraphy, interval, point and time values of track 7 (time: 4), text
// of both kinds, a fracture and an aquifer. The cases switch it off, take
// away what an ordinary project lacks, or empty its values.
const std::string Borehole_Project_Script = std::string(ov_test::Metres_Units_Script) + R"(SQL:
INSERT INTO [Location] ([Name], [Enabled], [NeedXYZCalc], [Easting], [Northing], [Elevation], [CollarElevation], [TotalDepth], [SymbolTypeId], [Color], [pls_offset_based], [pls_fwl], [pls_fsl]) VALUES ('BH-1', 1, 1, 100, 200, 50, 50, 30, 1, 0, 0, 0, 0)
SQL-END:
SQL:
INSERT INTO [LithType] ([Name], [PatternTypeId], [PatternSize], [PatternThick], [Background], [Foreground], [FillPercent], [ShowInLegend], [Density], [GValue]) VALUES ('Sand', 5, 3, 1, 65535, 0, 100, 1, 2.5, 1)
SQL-END:
SQL:
INSERT INTO [Lithology] ([BhId], [Depth1], [Depth2], [LithTypeId]) SELECT L.[BhId], 0, 30, T.[LithTypeId] FROM [Location] L, [LithType] T
SQL-END:
SQL:
INSERT INTO [StratType] ([Name], [PatternTypeId], [PatternSize], [PatternThick], [Background], [Foreground], [FillPercent], [ShowInLegend], [GValue]) VALUES ('Upper', 3, 3, 1, 16776960, 0, 100, 1, 1)
SQL-END:
SQL:
INSERT INTO [Stratigraphy] ([BhId], [Depth1], [Depth2], [StratTypeId]) SELECT L.[BhId], 0, 12, T.[StratTypeId] FROM [Location] L, [StratType] T
SQL-END:
SQL:
INSERT INTO [PointType] ([PointTypeId], [Name], [Visible], [RangeChecking]) VALUES (7, 'Temperature', 1, 0)
SQL-END:
SQL:
INSERT INTO [Point] ([BhId], [PointTypeId], [Depth], [Value]) SELECT [BhId], 7, 5, 10 FROM [Location]
SQL-END:
SQL:
INSERT INTO [IntervalType] ([IntervalTypeId], [Name], [Visible], [RangeChecking]) VALUES (7, 'Gold', 1, 0)
SQL-END:
SQL:
INSERT INTO [Interval] ([BhId], [IntervalTypeId], [Depth1], [Depth2], [Value]) SELECT [BhId], 7, 0, 10, 2.5 FROM [Location]
SQL-END:
SQL:
INSERT INTO [ITextType] ([ITextTypeId], [Name], [Visible]) VALUES (5, 'Log note', 1)
SQL-END:
SQL:
INSERT INTO [IText] ([BhId], [ITextTypeId], [Depth1], [Depth2], [Value]) SELECT [BhId], 5, 0, 10, 'sand' FROM [Location]
SQL-END:
SQL:
INSERT INTO [TmIntervalType] ([TmIntervalTypeId], [Name], [Visible], [RangeChecking]) VALUES (4, 'Nitrate', 1, 0)
SQL-END:
SQL:
INSERT INTO [TmInterval] ([BhId], [TmIntervalTypeId], [Depth1], [Depth2], [SampleDate], [Value]) SELECT [BhId], 4, 2, 4, '2020-01-15', 3.5 FROM [Location]
SQL-END:
SQL:
INSERT INTO [Fracture] ([BhId], [Depth], [Azimuth], [Inclination], [Radius], [Aperture]) SELECT [BhId], 12, 90, 45, 1.5, 0.25 FROM [Location]
SQL-END:
SQL:
INSERT INTO [AquiferType] ([AquiferTypeId], [Name], [PatternTypeId], [PatternSize], [PatternThick], [Background], [Foreground], [FillPercent], [ShowInLegend]) VALUES (3, 'Water', 0, 3, 1, 16764057, 0, 100, 1)
SQL-END:
SQL:
INSERT INTO [Aquifer] ([BhId], [Depth1], [Depth2], [AquiferTypeId], [SampleDate]) SELECT [BhId], 8, 30, 3, '2020-01-15' FROM [Location]
SQL-END:
EXECUTE: refresh_database
DIMENSIONS: 0 200 10 100 300 10 0 100 10
DEFINE: PROJECT HARDWIRE_DIMENSIONS Yes
)";

// What each group of cases makes of the borehole, run before the group.
const char* const Switch_Off_Borehole = "SQL:\r\nUPDATE [Location] SET [Enabled] = 0\r\nSQL-END:\r\n";
// Switches the borehole on again, since the group before left it off and the database is the same
// one. The rows of track 4 are deleted but their TmIntervalType entry stays, so the track is known
// and has no data. Point and interval rows are kept, because the next group needs them.
const char* const Ordinary_Project =
    "SQL:\r\nUPDATE [Location] SET [Enabled] = 1\r\nSQL-END:\r\n"
    "SQL:\r\nDELETE FROM [Aquifer]\r\nSQL-END:\r\nSQL:\r\nDELETE FROM [AquiferType]\r\nSQL-END:\r\n"
    "SQL:\r\nDELETE FROM [TmInterval]\r\nSQL-END:\r\nSQL:\r\nDELETE FROM [Fracture]\r\nSQL-END:\r\n";
// The rows stay and only their values go, so the commands find data of the track and must notice
// that none of it can be used. That is another message than the one for a project with no such
// rows.
const char* const Null_Values =
    "SQL:\r\nUPDATE [Point] SET [Value] = NULL\r\nSQL-END:\r\nSQL:\r\nUPDATE [Interval] SET [Value] = NULL\r\n"
    "SQL-END:\r\n";

// The outputs of an earlier run that the database commands name, beside
// those every case names.
const std::map<std::string, std::string> Earlier_Exports = {
    {"Export.txt", "Bore\tDepth\tGold\r\nBH-1\t0\t2.5\r\n"},
    {"Shape.shp", "the shapes of an earlier run"},
    {"Shape.shx", "the shape index of an earlier run"},
    {"Shape.dbf", "the shape table of an earlier run"},
    {"Composite.csv", "the composites of an earlier run"},
    {"Model.OvMod", "the model of an earlier run"},
    {"Lines.txt", "the intersections of an earlier run"},
};

// The output and track options of the database cases, beside
// Earlier_Output_Lines.
const std::string Export_Lines =
    "DEFINE: EXPORT_TXT REPORT_NAME Export.txt\r\n"
    "DEFINE: IDATA_STATS TRACK 7\r\nDEFINE: PDATA_STATS TRACK 7\r\nDEFINE: TDATA_STATS TRACK 4\r\n"
    "DEFINE: PDATA_LITHO_STATS P_TRACK 7\r\n"
    "DEFINE: IDATA_EXPORT TRACK 7\r\nDEFINE: PDATA_EXPORT TRACK 7\r\nDEFINE: TDATA_EXPORT TRACK 4\r\n"
    "DEFINE: IDATA_2_SHAPE TRACK 7\r\nDEFINE: PDATA_2_SHAPE TRACK 7\r\nDEFINE: TDATA_2_SHAPE TRACK 4\r\n"
    "DEFINE: IDATA_GT_COMPOSITE INTRACK 7\r\nDEFINE: PDATA_GT_COMPOSITE INTRACK 7\r\n"
    "DEFINE: GT_COMPOSITE OUTPUT_TO_CSV Yes\r\nDEFINE: GT_COMPOSITE CSV_FILE_NAME Composite.csv\r\n"
    "DEFINE: GRIDS_TO_SOLID SOLID_NAME Model.OvMod\r\n"
    "DEFINE: BETA_INTERSECTIONS OUTPUT_FILE Lines.txt\r\n";

// Cases that share one state of the project database. The state is not put back after a group, so
// each group starts from what the ones before it left.
struct TNoDataGroup {
  const char* name;
  // Run once before the group's cases.
  const char* project_change;
  // Run in this order within the group, each as a separate run of the program.
  std::vector<TNothingCase> cases;
};

// Gives the option that sends a command's shapes to the earlier shapefile: "AQ_2_SHAPE" becomes
// "DEFINE: AQ_2_SHAPE SHAPE_NAME Shape.shp" and a line break. The first literal is made a
// std::string because two char pointers cannot be added.
std::string shape_lines(const char* section) {
  return std::string("DEFINE: ") + section + " SHAPE_NAME Shape.shp\r\n";
}

// Shared by most cases of the first group: the borehole and its data exist, but it is switched
// off.
const char* const No_Enabled = "nothing to write: no enabled borehole";
// A table of column titles alone, refused where batch runs save tables.
const char* const Blank_Table = "The datasheet has no data row (every row is blank): the command has nothing to write";

// The order of the groups is part of the test. The first switches the borehole off; the second
// switches it on and deletes its aquifer, time and fracture data; the third empties the point and
// interval values that the second kept; the last changes nothing and works on sheets. So
// "tdata_stats" fails twice for different reasons: first for want of an enabled borehole, then for
// want of time data of track 4.
const TNoDataGroup No_Data_Groups[] = {
    {"the borehole switched off",
     Switch_Off_Borehole,
     {
         {"interval statistics", "", "idata_stats", No_Enabled},
         {"point statistics", "", "pdata_stats", No_Enabled},
         {"time statistics", "", "tdata_stats", No_Enabled},
         {"point statistics by lithology", "", "pdata_litho_stats", No_Enabled},
         {"borehole map", "", "borehole_map", No_Enabled},
         {"time graph map", "", "bm_timegraph_map", No_Enabled},
         {"stereonet map", "", "stereonet_map", No_Enabled},
         {"log fence", "", "log_fence", No_Enabled},
         {"3D log without a borehole named", "DEFINE: GENERAL BOREHOLE_NAME \r\n", "log_3d",
          "no borehole is named (GENERAL BOREHOLE_NAME)"},
         {"stratigraphy fence", "", "strat_fence", No_Enabled},
         {"stratigraphy cross fence", "", "strat_xfence", No_Enabled},
         {"lithology fence", "", "lith_fence", No_Enabled},
         {"interval fence", "", "idata_fence", No_Enabled},
         {"point fence", "", "pdata_fence", No_Enabled},
         {"interval points to text", "", "idata_2_txt", No_Enabled},
         {"interval table to text", "", "idata_2_csv", No_Enabled},
         {"interval text table", "", "itext_2_csv", No_Enabled},
         {"point points to text", "", "pdata_2_txt", No_Enabled},
         {"point table to text", "", "pdata_2_csv", No_Enabled},
         {"point text table", "", "ptext_2_csv", No_Enabled},
         {"time points to text", "", "tdata_2_txt", No_Enabled},
         {"time table to text", "", "tdata_2_csv", No_Enabled},
         {"stratigraphy shapes", shape_lines("STRAT_2_SHAPE"), "strat_2_shape", No_Enabled},
         {"lithology shapes", shape_lines("LITH_2_SHAPE"), "lith_2_shape", No_Enabled},
         {"interval shapes", shape_lines("IDATA_2_SHAPE"), "idata_2_shape", No_Enabled},
         {"point shapes", shape_lines("PDATA_2_SHAPE"), "pdata_2_shape", No_Enabled},
         {"interval composites", "", "idata_gt_composite", No_Enabled},
         {"point composites", "", "pdata_gt_composite", No_Enabled},
         {"stereonet of the logs", "", "logs2stereonet", No_Enabled},
         {"borehole hydrograph without water levels", "DATASHEET: Empty.ovDat\r\n", "bm_hydrograph",
          "the datasheet gives no dated value and the borehole fewer than two dated water levels"},
         {"stratigraphy fence panels as shapes", "", "strat_efence", "(the shapefile holds no shape); it is not kept."},
         {"stratigraphy cross fence panels as shapes", "", "strat_exfence",
          "(the shapefile holds no shape); it is not kept."},
         {"strata volumetrics without a model", "", "stratavolume", "no stratigraphic unit has its top and base grids"},
         {"stratigraphic thickness table", "", "strat_2_corvel", Blank_Table},
         {"borehole locations to the sheet", "", "bm_2_gu", Blank_Table},
     }},
    {"an ordinary project: no aquifer, time or fracture data",
     Ordinary_Project,
     {
         {"aquifer plan", "", "aq_plan", "the project has no aquifer data"},
         {"aquifer shapes", shape_lines("AQ_2_SHAPE"), "aq_2_shape", "the project has no aquifer data"},
         {"time statistics", "", "tdata_stats", "the project has no time data of track 4"},
         {"time points to text", "", "tdata_2_txt", "the project has no time data of track 4"},
         {"time table to text", "", "tdata_2_csv", "the project has no time data"},
         {"time shapes", shape_lines("TDATA_2_SHAPE"), "tdata_2_shape", "the project has no time data of track 4"},
         {"time graph", "DEFINE: GENERAL BOREHOLE_NAME BH-1\r\n", "bm_timegraph", "the project has no time data"},
         {"time graph map", "", "bm_timegraph_map", "the project has no time data"},
         {"stereonet map", "", "stereonet_map", "the project has no fracture data"},
         {"fracture shapes", shape_lines("FRAC_2_SHAPE"), "frac_2_shape", "the project has no fracture data"},
         {"fracture points to text", "", "frac_2_txt", "the project has no fracture data"},
         {"stereonet of the logs", "", "logs2stereonet", "the project has no fracture data"},
     }},
    {"every value null",
     Null_Values,
     {
         {"interval statistics", "", "idata_stats", "every value is null (interval data of track 7"},
         {"point statistics", "", "pdata_stats", "every value is null (point data of track 7"},
         {"point statistics by lithology", "", "pdata_litho_stats", "every value is null (point data of track 7"},
         {"point shapes", shape_lines("PDATA_2_SHAPE"), "pdata_2_shape", "every value is null (point data"},
         {"interval shapes", shape_lines("IDATA_2_SHAPE"), "idata_2_shape", "every value is null (interval data"},
         {"point points to text", "", "pdata_2_txt", "every value is null (point data of track 7"},
         {"interval composites", "", "idata_gt_composite", "every value is null (interval data of track 7"},
         {"interval table to text", "", "idata_2_csv", "every value is null (interval data"},
         {"point table to text", "", "pdata_2_csv", "every value is null (point data"},
     }},
    {"a sheet of column titles alone",
     "",
     {
         {"univariate statistics", "DATASHEET: Empty.ovDat\r\n", "univariate", "nothing to write: the datasheet has no data rows"},
         {"univariate statistics of an empty column", "DATASHEET: Blank.ovDat\r\nDEFINE: UNIVARIATE INPUT_COLUMN 4\r\n",
          "univariate", "every value is null in column 4 (Elevation)"},
         {"ion balances", "DATASHEET: Empty.ovDat\r\n", "ionbal", "nothing to write: the datasheet has no data rows"},
         {"dissolved solids", "DATASHEET: Empty.ovDat\r\n", "tds", "nothing to write: the datasheet has no data rows"},
         {"sheet to text", "DATASHEET: Empty.ovDat\r\n", "tv_2_txt", "nothing to write: the datasheet has no data rows"},
         {"sheet to dBase", "DATASHEET: Empty.ovDat\r\n", "tv_2_dbf", "nothing to write: no switched-on datasheet row"},
         {"sheet to a workbook", "DATASHEET: Empty.ovDat\r\n", "tv_2_xls", "nothing to write: the datasheet has no data rows"},
         {"beta intersections", "DATASHEET: Empty.ovDat\r\n", "beta_intersections",
          "no datasheet row holds a plane's direction and dip"},
         {"grids stacked into a model", "DATASHEET: Empty.ovDat\r\n", "grids_to_solid",
          "the datasheet has no row that names a superface grid"},
         {"end-member comparisons", "DATASHEET: Empty.ovDat\r\n", "endcomp", "\"Endpoint Comparisons\" has no data row"},
         {"star dates", "DATASHEET: Empty.ovDat\r\n", "stardate", Blank_Table},
         {"rock classification diagram", "DATASHEET: Empty.ovDat\r\n", "scatclass_1",
          "no datasheet row has values in both column 2 (SCATCLASS_1 X_COLUMN)"},
     }},
};

// Each group's cases, run from scripts beside an earlier run's outputs of
// every kind: the plots, scenes, reports, tables, exports, shapefiles,
// composites and models all keep their bytes, no file is added, the run
// ends with status 1 and stderr gives the reason on the command's line.
TEST_F(FailedCommandOutputs, a_command_that_finds_no_data_of_its_kind_keeps_every_earlier_file_and_says_why) {
  // Everything below depends on this borehole, so the test stops if the script that makes it
  // fails.
  ASSERT_EQ(run(Borehole_Project_Script).exit_code, 0);
  const std::string survey = ov_test::read_file(project / "Survey.ovDat");
  const std::size_t rows = survey.find("<![CDATA[", survey.find("<ROWDATA>")) + 9;
  // Two rows with good positions and nothing between the tabs of column 4, Elevation. Unlike
  // Empty.ovDat this sheet has rows, so the statistics must find out that the one column they were
  // given is empty.
  ov_test::write_file(project / "Blank.ovDat", survey.substr(0, rows) + "1\t500548.12\t4000345.83\t\tP01\n" +
                                                   "1\t500844.85\t4000288.60\t\tP02\n" +
                                                   survey.substr(survey.find("]]>", rows)));
  std::map<std::string, std::string> earlier = Earlier_Run_Outputs;
  // insert() leaves a name that is already in the map as it was. The two lists share no name, so
  // the result has their 5 and 7 files, 12 in all.
  earlier.insert(Earlier_Exports.begin(), Earlier_Exports.end());
  // Done after the borehole script, so nothing that run writes can replace these bytes before the
  // cases begin.
  for (const auto& [name, bytes] : earlier) ov_test::write_file(project / name, bytes);
  for (const TNoDataGroup& group : No_Data_Groups) {
    SCOPED_TRACE(group.name);
    // An empty string means that the group needs no change, and looking at its first character
    // tests for that. A change that fails ends the test, because the cases after it would meet the
    // wrong project.
    if (*group.project_change) ASSERT_EQ(run(group.project_change).exit_code, 0);
    for (const TNothingCase& c : group.cases) {
      SCOPED_TRACE(c.name);
      // Taken for each case, after the group's change has run, so files that the change itself may
      // leave are not held against a command.
      const std::set<std::string> before = project_files();
      const std::string lines = Earlier_Output_Lines + Export_Lines + c.lines;
      const int execute_line = static_cast<int>(std::count(lines.begin(), lines.end(), '\n')) + 1;
      const TNothingRun result = run(lines + "EXECUTE: " + c.command + "\r\n");
      EXPECT_EQ(result.exit_code, 1) << result.errors;
      EXPECT_NE(result.errors.find("Run.ocl:" + std::to_string(execute_line) + ": error: "), std::string::npos)
          << result.errors;
      EXPECT_NE(result.errors.find(c.reason), std::string::npos) << result.errors;
      // An option the case names wrongly would fail the run for another reason.
      EXPECT_EQ(result.errors.find("Undefined variable"), std::string::npos) << result.errors;
      // Compares all the files after every command and not just the one the command would write,
      // so damage to an output it has no business with is found too.
      for (const auto& [file, bytes] : earlier) EXPECT_EQ(ov_test::read_file(project / file), bytes) << file;
      EXPECT_EQ(project_files(), before);
    }
  }
}

// The same options on the borehole with its data: each export is written,
// so the cases above fail for want of data and not for their options.
TEST_F(FailedCommandOutputs, the_database_commands_write_their_outputs_when_the_data_are_there) {
  // This fixture has its own new project, so the borehole is switched on and has all its data,
  // whatever the test of the failing groups did to its own.
  ASSERT_EQ(run(Borehole_Project_Script).exit_code, 0);
  // Each row gives the command, its extra lines and the one file that has to change. The rows are
  // a selection from the failing cases, with at least one for most kinds of output.
  const struct {
    const char* command;
    std::string lines;
    const char* output;
  } cases[] = {
      {"idata_stats", "", "Report.txt"},
      {"pdata_2_txt", "", "Export.txt"},
      {"idata_2_csv", "", "Export.txt"},
      {"tdata_2_csv", "", "Export.txt"},
      {"pdata_2_shape", shape_lines("PDATA_2_SHAPE"), "Shape.shp"},
      {"aq_2_shape", shape_lines("AQ_2_SHAPE"), "Shape.shp"},
      {"frac_2_shape", shape_lines("FRAC_2_SHAPE"), "Shape.shp"},
      {"idata_gt_composite", "", "Composite.csv"},
      {"log_fence", "", "Scene.Du3Z"},
      {"stereonet_map", "", "Map.Ov2D"},
      {"logs2stereonet", "", "Map.Ov2D"},
      {"scatclass_1", "DATASHEET: Survey.ovDat\r\n", "Map.Ov2D"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    // Written again before each case, because several of them share an output: three write
    // Export.txt, three Shape.shp and three Map.Ov2D. Without this the file of the case before
    // would pass for the output of the next.
    ov_test::write_file(project / c.output, "an earlier run");
    const TNothingRun result = run(Earlier_Output_Lines + Export_Lines + c.lines + "EXECUTE: " + c.command + "\r\n");
    EXPECT_EQ(result.exit_code, 0) << result.errors;
    // Any other content passes. The point is that the command got as far as replacing the file,
    // not what it wrote there.
    EXPECT_NE(ov_test::read_file(project / c.output), "an earlier run");
  }
}

// A whole script, with its own EXECUTE line, and not a set of options like the other strings. It
// ends in a line break, so more commands can be put behind it. The 3D scene and the report are
// switched off, which leaves the map and the grid as its outputs; the test below counts on exactly
// these two.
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
  // Holds the earlier map as well, so replacing it adds no name; only the grid is new.
  const std::set<std::string> before = project_files();
  const TNothingRun result = run(Grid_Map_Lines);
  ASSERT_EQ(result.exit_code, 0) << result.errors;
  EXPECT_NE(ov_test::read_file(project / "Map.Ov2D"), "the map of an earlier run");
  // The earlier text has 25 bytes, so this tells a real map from a file that was merely emptied or
  // barely begun.
  EXPECT_GT(fs::file_size(project / "Map.Ov2D"), 1000u);
  std::set<std::string> added;
  for (const std::string& file : project_files())
    if (!before.count(file)) added.insert(fs::path(file).filename().string());
  // Asks for exactly one new name. A copy of the old map kept under another name would appear in
  // the set and fail the check.
  EXPECT_EQ(added, (std::set<std::string>{"Grid.OvGrd"}));
}

// A script run by a command: each of its commands decides for its own files,
// so a later failure in it does not take back an earlier command's map.
TEST_F(FailedCommandOutputs, a_failure_late_in_an_inner_script_keeps_what_its_earlier_commands_made) {
  ov_test::write_file(project / "Map.Ov2D", "the map of an earlier run");
  // The inner script draws its map from the survey, then changes to the sheet without rows and
  // fails. It does not change the 2D output in between, so the failing arrow_map is aimed at the
  // same Map.Ov2D that gridmap has just written.
  ov_test::write_file(project / "Inner.ocl", Grid_Map_Lines + "DATASHEET: Empty.ovDat\r\nEXECUTE: arrow_map\r\n");
  const TNothingRun result = run("DEFINE: OCL FILE_NAME Inner.ocl\r\nEXECUTE: ocl\r\n");
  // The failure inside has to come out through the `ocl` command, which ends the outer run with 1
  // as well.
  EXPECT_EQ(result.exit_code, 1) << result.errors;
  EXPECT_NE(result.errors.find("The command " + std::string(No_Rows_Text)), std::string::npos) << result.errors;
  // If the failure took back everything done under the outer `ocl` command, the earlier text would
  // be here again and the grid checked next would be gone.
  EXPECT_NE(ov_test::read_file(project / "Map.Ov2D"), "the map of an earlier run");
  EXPECT_TRUE(fs::exists(project / "Grid.OvGrd"));
}

}  // namespace failed_outputs
