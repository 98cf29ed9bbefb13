// The block imports as a user's script runs them: the built program imports
// a block text file or a workbook into a fresh project (embedded, or on the
// server inside ./test.sh's cluster), and the rows are read back by value.
#include <gtest/gtest.h>

#include <QImage>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/db/db_connection.h"
#include "platform/process.h"
#include "platform_db/db_fixture.h"
#include "support/batch_program.h"
#include "support/project_rows.h"
#include "support/test_environment.h"

namespace {

namespace fs = std::filesystem;

class BlockImportScript : public ::testing::TestWithParam<TDbProvider> {
 protected:
  ov_test::ScopedEnvironment environment;
  fs::path site = environment.root() / "Site";
  // The server project's folder; its database takes the folder's name.
  fs::path team = environment.root() / ("import_" + std::to_string(::getpid()));
  bool server = GetParam() == TDbProvider::PostgreSQL;

  void SetUp() override {
    if (server && !ov_test::Server_Tests_Enabled())
      GTEST_SKIP() << "PostgreSQL tests run with OV_PG_TESTS=1 inside pg_virtualenv (./test.sh does so)";
    fs::create_directories(site);
    environment.set("OV_REGISTRY_FILE", (environment.root() / "none.conf").string());
  }
  void TearDown() override {
    if (!server || !ov_test::Server_Tests_Enabled()) return;
    try {
      TDbConnection::Drop_Database(connection_string());
    } catch (const std::exception&) {
    }
  }

  fs::path project() const { return server ? team : site; }
  std::string connection_string() const {
    return server ? "Provider=PostgreSQL;Integrated Security=SSPI;Database=" + team.filename().string()
                  : "Provider=SQLite;Data Source=" + (site / "Site.sqlite").string();
  }

  // The lines that open the project: on the server a project of its own.
  std::string project_lines() const {
    if (!server) return {};
    const char* host = std::getenv("PGHOST");
    const char* port = std::getenv("PGPORT");
    return "DEFINE: SYS DEFAULT_PROVIDERTYPE PostgreSQL (server)\r\nDEFINE: SYS DEFAULT_SOURCE " +
           std::string(host ? host : "localhost") + ":" + (port ? port : "5432") + "\r\nPROJECT: " + team.string() +
           "\r\n";
  }

  // A first run makes the project with metre units (the test may then run
  // a statement of its own on it) and an unused "Undefined" lithology that a successful
  // import removes; the run of `script` opens it as a user's next session.
  ov_test::batch_result run_on_new_project(const std::string& script, const std::string& between = {}) {
    const ov_test::batch_result made = run(
        project_lines() +
        "SQL:\r\n"
        "DELETE FROM [ProjectInfo] WHERE [Category] = 'DBUnits';\r\n"
        "INSERT INTO [ProjectInfo] ([Category], [Item], [Value]) VALUES ('DBUnits', 'Coordinate Type', "
        "'XY_LCS_Meters');\r\n"
        "INSERT INTO [ProjectInfo] ([Category], [Item], [Value]) VALUES ('DBUnits', 'Z Units', 'Linear_Meters');\r\n"
        "INSERT INTO [LithType] ([Name]) VALUES ('Undefined')\r\nSQL-END:\r\n");
    EXPECT_TRUE(made.finished);
    EXPECT_EQ(made.exit_code, 0) << made.errors;
    if (!between.empty()) {
      TDbConnection db;
      db.Open(connection_string());
      db.Execute(between);
    }
    return run(project_lines() + script);
  }

  ov_test::batch_result run(const std::string& script) {
    ov_test::write_file(site / "Import.ocl", script);
    return ov_test::Run_Program_Script(site / "Import.ocl", 120000);
  }

  // Every row of the query on the project, as "value|value|...".
  std::vector<std::string> rows(const std::string& sql) const {
    return ov_test::Project_Rows(connection_string(), sql);
  }
  std::string import_log() const {
    const fs::path log = project() / "ImportError.log";
    return fs::exists(log) ? ov_test::read_file(log) : std::string();
  }
};

// Two boreholes with their lithology and gold assays, as the program's own
// text export writes them, and a Location line whose name is missing.
const char* const Block_File =
    "<LOCATIONS>\r\n"
    "Bore\tEnabled\tSymbol\tColor\tGEIcon\tEasting\tNorthing\tElevation\tCollarElevation\tTotalDepth\r\n"
    "BH-1\tTrue\t14\t0\t1\t100\t200\t50\t51\t30\r\n"
    "BH-2\tFalse\t3\t255\t0\t300\t100\t40\t40\t20\r\n"
    "\tTrue\t14\t0\t1\t7\t7\t7\t7\t7\r\n"
    "</LOCATIONS>\r\n\r\n"
    "<LITHOLOGY>\r\n"
    "Bore\tDepth1\tDepth2\tLithology\tComment\r\n"
    "BH-1\t0\t5\tSand\tfine\r\n"
    "BH-1\t5\t30\tClay\t\r\n"
    "BH-2\t0\t20\tSand\t\r\n"
    "</LITHOLOGY>\r\n\r\n"
    "<I-DATA>\r\n"
    "Bore\tType\tDepth1\tDepth2\tValue\r\n"
    "BH-1\tGold\t0\t5\t1.5\r\n"
    "BH-1\tGold\t5\t10\t-2\r\n"
    "BH-2\tGold\t0\t10\t4\r\n"
    "</I-DATA>\r\n";

TEST_P(BlockImportScript, a_text_block_file_imports_from_a_script_with_every_value_in_place) {
  ov_test::write_file(site / "blocks.txt", Block_File);
  const ov_test::batch_result result = run_on_new_project(
      "DEFINE: BM_EXCHANGE REPORT_NAME " + (site / "blocks.txt").string() +
      "\r\nDEFINE: BM_EXCHANGE SKIP_BAD_ROWS Yes\r\nDEFINE: GENERAL NEGATIVE_BEHAVIOR 2\r\n"
      "DEFINE: GENERAL NEGATIVE_REPLACEMENT 0\r\nEXECUTE: txt_2_bm\r\n");
  ASSERT_TRUE(result.finished);
  EXPECT_EQ(result.exit_code, 0) << result.errors << import_log();
  // The line without a name is no borehole named "True": it is left out and
  // told, with its place, on stderr and in the import log.
  EXPECT_NE(result.errors.find("Import.ocl:" + std::string(server ? "8" : "5") +
                               ": warning: Rows skipped: 1 row of blocks.txt could not be read and was skipped"),
            std::string::npos)
      << result.errors;
  EXPECT_NE(result.errors.find("blocks.txt, line 5, column 1 (Name): \"\" is empty, and the field needs a value"),
            std::string::npos)
      << result.errors;
  EXPECT_EQ(rows("SELECT [Name], [Easting], [Northing], [Elevation], [CollarElevation], [TotalDepth], "
                 "[SymbolTypeId], [Color] FROM [Location] ORDER BY [Name]"),
            (std::vector<std::string>{"BH-1|100|200|50|51|30|14|0", "BH-2|300|100|40|40|20|3|255"}));
  EXPECT_EQ(rows("SELECT [Name] FROM [Location] WHERE [Enabled] = True"), (std::vector<std::string>{"BH-1"}));
  EXPECT_EQ(rows("SELECT L.[Name], a.[Depth1], a.[Depth2], t.[Name], a.[Comment] FROM ([Lithology] a INNER JOIN "
                 "[Location] L ON a.[BhId] = L.[BhId]) INNER JOIN [LithType] t ON a.[LithTypeId] = t.[LithTypeId] "
                 "ORDER BY 1, 2"),
            (std::vector<std::string>{"BH-1|0|5|Sand|fine", "BH-1|5|30|Clay|", "BH-2|0|20|Sand|"}));
  // The negative gold value is replaced as GENERAL says; the samples got
  // their positions (offsets from the ground point of the vertical holes).
  EXPECT_EQ(rows("SELECT L.[Name], a.[Depth1], a.[Value], a.[X1], a.[Y1], a.[Z1], a.[Z2] FROM [Interval] a INNER JOIN "
                 "[Location] L ON a.[BhId] = L.[BhId] ORDER BY 1, 2"),
            (std::vector<std::string>{"BH-1|0|1.5|0|0|0|-5", "BH-1|5|0|0|0|-5|-10", "BH-2|0|4|0|0|0|-10"}));
  EXPECT_EQ(rows("SELECT [Name] FROM [IntervalType]"), (std::vector<std::string>{"Gold"}));
  // The unused "Undefined" lithology is gone after the import.
  EXPECT_EQ(rows("SELECT [Name] FROM [LithType] ORDER BY [Name]"), (std::vector<std::string>{"Clay", "Sand"}));
  EXPECT_NE(import_log().find("blocks.txt, line 5, column 1 (Name)"), std::string::npos) << import_log();
}

// Straight holes get their sample positions as their rows are written; a
// table measured from the collar and a hole with survey stations are
// located after the import, by the same rules, and the types' value ranges
// are those of the rows written.
TEST_P(BlockImportScript, positions_written_with_the_rows_follow_the_depth_measure_and_the_survey) {
  ov_test::write_file(site / "blocks.txt",
                      std::string(Block_File) +
                          "\r\n<I-DATA>\r\nBore\tType\tDepth1\tDepth2\tValue\r\nBH-3\tGold\t0\t10\t7\r\n</I-DATA>\r\n"
                          "\r\n<P-DATA>\r\nBore\tType\tDepth\tValue\r\nBH-1\tGamma\t2\t10\r\n</P-DATA>\r\n");
  const ov_test::batch_result made = run_on_new_project("");
  ASSERT_EQ(made.exit_code, 0) << made.errors;
  {
    TDbConnection db;
    db.Open(connection_string());
    // Points measured from the collar (BH-1 stands 1 above its ground);
    // BH-3 is in the project already, with a path leaning east.
    db.Execute("INSERT INTO [ProjectInfo] ([Category], [Item], [Value]) VALUES ('DepthsMeasure', 'Point', '1')");
    db.Execute("INSERT INTO [Location] ([Name], [Easting], [Northing], [Elevation], [TotalDepth], [Enabled], "
               "[NeedXYZCalc]) VALUES ('BH-3', 10, 10, 10, 10, 1, 1)");
    for (const char* depth : {"0", "10"})
      db.Execute(std::string("INSERT INTO [Orientation] ([BhId], [Depth], [Azimuth], [Inclination]) SELECT [BhId], ") +
                 depth + ", 90, 45 FROM [Location] WHERE [Name] = 'BH-3'");
  }
  const ov_test::batch_result result =
      run(project_lines() + "DEFINE: BM_EXCHANGE REPORT_NAME " + (site / "blocks.txt").string() +
          "\r\nDEFINE: BM_EXCHANGE SKIP_BAD_ROWS Yes\r\nEXECUTE: txt_2_bm\r\n");
  ASSERT_TRUE(result.finished);
  EXPECT_EQ(result.exit_code, 0) << result.errors << import_log();
  EXPECT_EQ(rows("SELECT L.[Name], a.[Depth1], a.[X1], a.[Y1], a.[Z1], a.[Z2] FROM [Interval] a INNER JOIN "
                 "[Location] L ON a.[BhId] = L.[BhId] WHERE L.[Name] <> 'BH-3' ORDER BY 1, 2"),
            (std::vector<std::string>{"BH-1|0|0|0|0|-5", "BH-1|5|0|0|-5|-10", "BH-2|0|0|0|0|-10"}));
  EXPECT_EQ(rows("SELECT L.[Name], p.[Depth], p.[X], p.[Y], p.[Z] FROM [Point] p INNER JOIN [Location] L ON "
                 "p.[BhId] = L.[BhId]"),
            (std::vector<std::string>{"BH-1|2|0|0|-1"}));
  // The leaning hole's end lies east of its collar and above the depth.
  const std::vector<std::string> leaning =
      rows("SELECT a.[X2] > 1, a.[Z2] > -9.9 FROM [Interval] a INNER JOIN [Location] L ON a.[BhId] = L.[BhId] "
           "WHERE L.[Name] = 'BH-3'");
  EXPECT_EQ(leaning, (std::vector<std::string>{server ? "True|True" : "1|1"}));
  EXPECT_EQ(rows("SELECT [NeedXYZCalc] FROM [Location] WHERE [NeedXYZCalc] <> " + std::string(server ? "false" : "0")),
            std::vector<std::string>{});
  EXPECT_EQ(rows("SELECT [Name], [MinValue], [MaxValue] FROM [IntervalType]"),
            (std::vector<std::string>{"Gold|-2|7"}));
}

// Every track kind of a new straight hole is located as its rows are
// written, and nothing is left stale; stations that a later block brings
// still bend the hole they belong to.
TEST_P(BlockImportScript, every_track_kind_is_located_and_later_stations_still_count) {
  ov_test::write_file(site / "blocks.txt",
                      std::string(Block_File) +
                          "\r\n<I-Text>\r\nBore\tType\tDepth1\tDepth2\tValue\r\nBH-1\tNote\t1\t2\twet\r\n</I-Text>\r\n"
                          "\r\n<T-Data>\r\nBore\tType\tDepth1\tDepth2\tSampleDate\tValue\r\nBH-1\tLevel\t3\t4\t\t3.5\r\n"
                          "</T-Data>\r\n"
                          "\r\n<P-Text>\r\nBore\tType\tDepth\tValue\r\nBH-1\tRemark\t6\tdry\r\n</P-Text>\r\n"
                          "\r\n<P-Data>\r\nBore\tType\tDepth\tValue\r\nBH-1\tGamma\t7\t10\r\n</P-Data>\r\n"
                          "\r\n<Orientation>\r\nBore\tDepth\tAzimuth\tInclination\r\nBH-2\t0\t90\t45\r\n"
                          "BH-2\t20\t90\t45\r\n</Orientation>\r\n");
  const ov_test::batch_result result = run_on_new_project(
      "DEFINE: BM_EXCHANGE REPORT_NAME " + (site / "blocks.txt").string() +
      "\r\nDEFINE: BM_EXCHANGE SKIP_BAD_ROWS Yes\r\nEXECUTE: txt_2_bm\r\n");
  ASSERT_TRUE(result.finished);
  EXPECT_EQ(result.exit_code, 0) << result.errors << import_log();
  const std::string straight = " a INNER JOIN [Location] L ON a.[BhId] = L.[BhId] WHERE L.[Name] = 'BH-1' ORDER BY 1";
  EXPECT_EQ(rows("SELECT a.[Depth1], a.[X1], a.[Y1], a.[Z1], a.[X2], a.[Y2], a.[Z2] FROM [Interval]" + straight),
            (std::vector<std::string>{"0|0|0|0|0|0|-5", "5|0|0|-5|0|0|-10"}));
  for (const char* table : {"IText", "TmInterval"})
    EXPECT_EQ(rows("SELECT a.[X1], a.[Y1], a.[Z1] - a.[Z2], a.[Z1] + a.[Depth1] FROM [" + std::string(table) + "]" +
                   straight),
              (std::vector<std::string>{"0|0|1|0"}))
        << table;
  for (const char* table : {"PText", "Point"})
    EXPECT_EQ(rows("SELECT a.[X], a.[Y], a.[Z] + a.[Depth] FROM [" + std::string(table) + "]" + straight),
              (std::vector<std::string>{"0|0|0"}))
        << table;
  const std::vector<std::string> leaning =
      rows("SELECT a.[X2] > 1, a.[Z2] > -9.9 FROM [Interval] a INNER JOIN [Location] L ON a.[BhId] = L.[BhId] "
           "WHERE L.[Name] = 'BH-2'");
  EXPECT_EQ(leaning, (std::vector<std::string>{server ? "True|True" : "1|1"}));
  EXPECT_EQ(rows("SELECT [Name], [Orientation] FROM [Location] ORDER BY 1"),
            (std::vector<std::string>{"BH-1|1", "BH-2|3"}));
  EXPECT_EQ(rows("SELECT [NeedXYZCalc] FROM [Location] WHERE [NeedXYZCalc] <> " + std::string(server ? "false" : "0")),
            std::vector<std::string>{});
}

// A script alone imports boreholes into a folder that is not yet a project:
// it gives the project units itself, as nobody is there to answer the
// units question. Without them, or with units no project can have, the
// import stops naming the settings and writes nothing.
TEST_P(BlockImportScript, a_script_gives_a_new_project_its_units_and_imports_into_it) {
  ov_test::write_file(site / "blocks.txt", Block_File);
  // The file's Location line without a name is left out.
  const std::string import = "DEFINE: BM_EXCHANGE REPORT_NAME " + (site / "blocks.txt").string() +
                             "\r\nDEFINE: BM_EXCHANGE SKIP_BAD_ROWS Yes\r\nEXECUTE: txt_2_bm\r\n";
  struct TCase {
    std::string units;
    std::string error;
  };
  const TCase refused[] = {
      {"", "error: The project units are undefined, and a script cannot ask for them: give them before the first "
           "borehole is written, with DEFINE: PROJECT_UNITS COORDINATE_TYPE"},
      {"DEFINE: PROJECT_UNITS COORDINATE_TYPE XY_DD\r\n",
       "error: \"XY_DD\" (PROJECT_UNITS COORDINATE_TYPE) is not a coordinate type of a project"},
      {"DEFINE: PROJECT_UNITS COORDINATE_TYPE XY_UTM_Feet\r\nDEFINE: PROJECT_UNITS OUTPUT_UNITS XY_SPC_Feet\r\n",
       "error: \"XY_SPC_Feet\" (PROJECT_UNITS OUTPUT_UNITS) is not the coordinate type XY_UTM_Feet in feet or metres."},
      {"DEFINE: PROJECT_UNITS COORDINATE_TYPE XY_UTM_Feet\r\nDEFINE: PROJECT_UNITS UTM_ZONE 61\r\n",
       "error: 61 (PROJECT_UNITS UTM_ZONE) is not a UTM zone"},
  };
  // Settings a script defines stay in the project's settings file: each run
  // starts from none.
  std::string cleared;
  for (const char* key : {"COORDINATE_TYPE", "Z_UNITS", "OUTPUT_UNITS", "UTM_ZONE", "UTM_DATUM"})
    cleared += std::string("DEFINE: PROJECT_UNITS ") + key + "\r\n";
  for (const TCase& c : refused) {
    const ov_test::batch_result result = run(project_lines() + cleared + c.units + import);
    ASSERT_TRUE(result.finished);
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_NE(result.errors.find(c.error), std::string::npos) << result.errors;
    EXPECT_TRUE(rows("SELECT [Name] FROM [Location]").empty());
  }
  const ov_test::batch_result result =
      run(project_lines() + cleared +
          "DEFINE: PROJECT_UNITS COORDINATE_TYPE XY_UTM_Feet\r\nDEFINE: PROJECT_UNITS Z_UNITS Linear_Meters\r\n"
          "DEFINE: PROJECT_UNITS UTM_ZONE -33\r\nDEFINE: PROJECT_UNITS UTM_DATUM 3\r\n" +
          import);
  ASSERT_TRUE(result.finished);
  EXPECT_EQ(result.exit_code, 0) << result.errors << import_log();
  EXPECT_EQ(rows("SELECT [Name], [Easting] FROM [Location] ORDER BY [Name]"),
            (std::vector<std::string>{"BH-1|100", "BH-2|300"}));
  EXPECT_EQ(rows("SELECT [Item], [Value] FROM [ProjectInfo] WHERE [Category] IN ('DBUnits', 'Units') AND [Item] IN "
                 "('Coordinate Type', 'Z Units', 'UTM Zone', 'UTM Datum', 'Output Units') ORDER BY [Item]"),
            (std::vector<std::string>{"Coordinate Type|XY_UTM_Feet", "Output Units|XY_UTM_Feet", "UTM Datum|3",
                                      "UTM Zone|-33", "Z Units|Linear_Meters"}));
  // A project that has its units keeps them, whatever a later script gives.
  const ov_test::batch_result again =
      run(project_lines() + "DEFINE: PROJECT_UNITS COORDINATE_TYPE XY_LCS_Meters\r\n" + import);
  EXPECT_EQ(again.exit_code, 0) << again.errors;
  EXPECT_EQ(rows("SELECT [Value] FROM [ProjectInfo] WHERE [Category] = 'DBUnits' AND [Item] = 'Coordinate Type'"),
            (std::vector<std::string>{"XY_UTM_Feet"}));
}

// A workbook written by openpyxl: the Location sheet and an I-Data sheet.
TEST_P(BlockImportScript, a_workbook_imports_from_a_script) {
  const fs::path maker = site / "make.py";
  ov_test::write_file(maker,
                      "import sys, openpyxl\n"
                      "wb = openpyxl.Workbook()\n"
                      "ws = wb.active\n"
                      "ws.title = 'Location'\n"
                      "ws.append(['Bore', 'Enabled', 'Symbol', 'Color', 'GEIcon', 'Easting', 'Northing', 'Elevation',"
                      " 'CollarElevation', 'TotalDepth'])\n"
                      "ws.append(['W-1', True, 14, 0, 1, 10.5, 20.25, 5, 5, 12])\n"
                      "ws = wb.create_sheet('I-Data')\n"
                      "ws.append(['Bore', 'Type', 'Depth1', 'Depth2', 'Value'])\n"
                      "ws.append(['W-1', 'Zinc', 1, 2, 0.125])\n"
                      "ws.append(['W-1', 'Zinc', 2, 4.5, 7])\n"
                      "ws = wb.create_sheet('Lithology')\n"
                      "ws.append(['Bore', 'Depth1', 'Depth2', 'Lithology'])\n"
                      "ws.append(['W-1', 0, 3, 'Peat'])\n"
                      "ws.append(['W-1', 3, 12, 'Chalk'])\n"
                      "ws = wb.create_sheet('Stratigraphy')\n"
                      "ws.append(['Bore', 'Depth1', 'Depth2', 'Stratigraphy'])\n"
                      "ws.append(['W-1', 0, 5, 'Upper'])\n"
                      "ws.append(['W-1', 5, 12, 'Lower'])\n"
                      "wb.save(sys.argv[1])\n");
  const auto started = platform::Start_Process({"/usr/bin/python3", maker.string(), (site / "wells.xlsx").string()});
  ASSERT_EQ(started.error, 0);
  ASSERT_EQ(platform::Wait_Process(started.pid), 0);
  const ov_test::batch_result result = run_on_new_project("DEFINE: BM_EXCHANGE XLS_FILE_NAME " +
                                                          (site / "wells.xlsx").string() + "\r\nEXECUTE: xls_2_bm\r\n");
  ASSERT_TRUE(result.finished);
  EXPECT_EQ(result.exit_code, 0) << result.errors << import_log();
  EXPECT_EQ(rows("SELECT [Name], [Easting], [Northing], [TotalDepth] FROM [Location]"),
            (std::vector<std::string>{"W-1|10.5|20.25|12"}));
  EXPECT_EQ(rows("SELECT a.[Depth1], a.[Depth2], a.[Value] FROM [Interval] a ORDER BY 1"),
            (std::vector<std::string>{"1|2|0.125", "2|4.5|7"}));
  // The lithologies and units the workbook brings are new to the project:
  // each gets a style of its own, none the blank white of a bare row.
  for (const char* table : {"LithType", "StratType"}) {
    const std::vector<std::string> styles =
        rows(std::string("SELECT [PatternTypeId], [Background] FROM [") + table + "] WHERE [Name] <> 'Undefined'");
    ASSERT_EQ(styles.size(), 2u) << table;
    EXPECT_NE(styles[0], styles[1]) << table;
    for (const std::string& style : styles) EXPECT_NE(style.substr(style.find('|') + 1), "16777215") << table;
  }
}

INSTANTIATE_TEST_SUITE_P(Providers, BlockImportScript,
                         ::testing::Values(TDbProvider::SQLite, TDbProvider::PostgreSQL),
                         [](const auto& info) { return info.param == TDbProvider::SQLite ? "SQLite" : "PostgreSQL"; });

using BlockImportScriptSQLite = BlockImportScript;

// Quoted fields are read as delimited text reads them: the quotes go, a
// delimiter and a doubled quote inside stay as text; a quote left open is
// refused with its line. An interval whose base lies above its top is a bad
// row naming both depths (never stored swapped); with SKIP_BAD_ROWS the
// rest goes in. The new types' styles do not depend on the run.
TEST_P(BlockImportScriptSQLite, quotes_are_read_and_inverted_intervals_refused_with_their_line) {
  const std::string file =
      "<LOCATIONS>\r\nBore\tEasting\tNorthing\tElevation\tTotalDepth\r\nBH-1\t100\t200\t50\t30\r\n</LOCATIONS>\r\n"
      "<LITHOLOGY>\r\n\"Bore\"\tDepth1\tDepth2\tLithology\tComment\r\n"
      "BH-1\t0\t5\t\"Clay, silty\"\t\"a \"\"soft\"\"\tlayer\"\r\n"
      "BH-1\t12\t5\tSand\t\r\n"
      "BH-1\t12\t30\tGravel\t\r\n</LITHOLOGY>\r\n";
  const std::string lithology =
      "SELECT a.[Depth1], a.[Depth2], t.[Name], a.[Comment] FROM [Lithology] a INNER JOIN [LithType] t ON "
      "a.[LithTypeId] = t.[LithTypeId] ORDER BY 1";
  const std::string import = "DEFINE: BM_EXCHANGE REPORT_NAME " + (site / "blocks.txt").string() + "\r\n";

  ov_test::write_file(site / "blocks.txt", file);
  const ov_test::batch_result refused = run_on_new_project(import + "EXECUTE: txt_2_bm\r\n");
  EXPECT_EQ(refused.exit_code, 1) << refused.errors;
  const std::string said =
      "blocks.txt, line 8, column 3 (Depth2): \"5\" lies above the interval's top, \"12\" (Depth1, column 2)";
  EXPECT_NE(refused.errors.find(said), std::string::npos) << refused.errors;
  EXPECT_NE(import_log().find(said), std::string::npos) << import_log();
  EXPECT_TRUE(rows(lithology).empty());

  const ov_test::batch_result skipped =
      run(import + "DEFINE: BM_EXCHANGE SKIP_BAD_ROWS Yes\r\nEXECUTE: txt_2_bm\r\n");
  EXPECT_EQ(skipped.exit_code, 0) << skipped.errors;
  EXPECT_NE(skipped.errors.find("warning: Rows skipped: 1 row of blocks.txt"), std::string::npos) << skipped.errors;
  EXPECT_EQ(rows(lithology), (std::vector<std::string>{"0|5|Clay, silty|a \"soft\"\tlayer", "12|30|Gravel|"}));
  const std::vector<std::string> styles =
      rows("SELECT [Name], [PatternTypeId], [Background] FROM [LithType] ORDER BY [Name]");

  // The same import into a project made anew gives its types the same styles.
  fs::remove_all(site);
  fs::create_directories(site);
  ov_test::write_file(site / "blocks.txt", file);
  const ov_test::batch_result again =
      run_on_new_project(import + "DEFINE: BM_EXCHANGE SKIP_BAD_ROWS Yes\r\nEXECUTE: txt_2_bm\r\n");
  EXPECT_EQ(again.exit_code, 0) << again.errors;
  EXPECT_EQ(rows("SELECT [Name], [PatternTypeId], [Background] FROM [LithType] ORDER BY [Name]"), styles);

  // A quote left open: the file is refused with the line, nothing is written.
  std::string open_quote = file;
  open_quote.replace(open_quote.find("layer\""), 6, "layer");
  ov_test::write_file(site / "blocks.txt", open_quote);
  const std::vector<std::string> before = rows(lithology);
  const ov_test::batch_result unclosed = run(import + "EXECUTE: txt_2_bm\r\n");
  EXPECT_EQ(unclosed.exit_code, 1) << unclosed.errors;
  EXPECT_NE(unclosed.errors.find("blocks.txt, line 7: a quote opened on this line is not closed before the line ends."),
            std::string::npos)
      << unclosed.errors;
  EXPECT_EQ(rows(lithology), before);
}

// A row the database refuses (here a trigger of the user's) undoes the
// whole file: the boreholes and blocks before it are not kept either, and
// the script fails naming the row and the database's reason.
TEST_P(BlockImportScriptSQLite, a_row_the_database_refuses_undoes_the_whole_file) {
  std::string file = Block_File;
  file.replace(file.find("BH-2\tGold\t0\t10\t4"), 17, "BH-2\tGold\t0\t10\t666");
  file.replace(file.find("\tTrue\t14\t0\t1\t7\t7\t7\t7\t7\r\n"), 24, "");
  file += "<COMMENTS>\r\nBore\tComment\r\nBH-2\tafter the failure\r\n</COMMENTS>\r\n";
  ov_test::write_file(site / "blocks.txt", file);
  const ov_test::batch_result result = run_on_new_project(
      "DEFINE: BM_EXCHANGE REPORT_NAME blocks.txt\r\nEXECUTE: txt_2_bm\r\n",
      "CREATE TRIGGER refuse BEFORE INSERT ON [Interval] WHEN NEW.[Value] = 666 BEGIN SELECT RAISE(ABORT, 'the value "
      "666 is refused'); END");
  ASSERT_TRUE(result.finished);
  EXPECT_EQ(result.exit_code, 1) << result.errors;
  EXPECT_TRUE(rows("SELECT [Name] FROM [Location]").empty());
  EXPECT_TRUE(rows("SELECT [LithTypeId] FROM [Lithology]").empty());
  EXPECT_EQ(rows("SELECT [Name] FROM [LithType]"), (std::vector<std::string>{"Undefined"}));
  const std::string expected =
      "blocks.txt, line 18: the project database refused the data (the value 666 is refused); the whole file was "
      "undone. Nothing was imported.";
  EXPECT_NE(result.errors.find("Import.ocl:2: error: Import refused: " + expected), std::string::npos)
      << result.errors;
  EXPECT_NE(import_log().find(expected), std::string::npos) << import_log();
}

// A lookup table's block fills the project's table of that name, row by
// row in the file's order, with the values of the fields its titles name;
// the pen-file and Location rows of the same file go in beside it.
TEST_P(BlockImportScriptSQLite, a_lookup_table_block_fills_its_table_value_by_value) {
  ov_test::write_file(site / "blocks.txt",
                      std::string("<tXYZ>\r\nTable\tX\tY\tZ\r\nPts\t1\t2\t3\r\nPts\t4.5\t-5\t6\r\n</tXYZ>\r\n") +
                          Block_File);
  const ov_test::batch_result result = run_on_new_project(
      "DEFINE: BM_EXCHANGE REPORT_NAME blocks.txt\r\nDEFINE: BM_EXCHANGE SKIP_BAD_ROWS Yes\r\nEXECUTE: txt_2_bm\r\n",
      "INSERT INTO [ProjectTables] ([TableName], [TableType]) VALUES ('Pts', 'XYZ')");
  ASSERT_TRUE(result.finished);
  EXPECT_EQ(result.exit_code, 0) << result.errors << import_log();
  EXPECT_EQ(rows("SELECT t.[TableName], x.[SortOrder], x.[X], x.[Y], x.[Z] FROM [tXYZ] x INNER JOIN [ProjectTables] t "
                 "ON x.[ProjectTablesId] = t.[ProjectTablesId] ORDER BY x.[SortOrder]"),
            (std::vector<std::string>{"Pts|1|1|2|3", "Pts|2|4.5|-5|6"}));
  EXPECT_EQ(rows("SELECT [Name], [Easting], [TotalDepth] FROM [Location] ORDER BY [Name]"),
            (std::vector<std::string>{"BH-1|100|30", "BH-2|300|20"}));
}

// The track rows go to the database in groups: a refused row deep in a
// long block is still named by its own line, whether it falls in a full
// group or in the last one.
TEST_P(BlockImportScriptSQLite, a_refused_row_of_a_long_block_is_named_by_its_line) {
  std::string file =
      "<LOCATIONS>\r\nBore\tEnabled\tSymbol\tColor\tGEIcon\tEasting\tNorthing\tElevation\r\n"
      "BH-1\tTrue\t14\t0\t1\t1\t1\t10\r\n</LOCATIONS>\r\n"
      "<I-DATA>\r\nBore\tType\tDepth1\tDepth2\tValue\r\n";
  // The Location block and the titles take lines 1 to 6: sample k is on line k + 7.
  constexpr int samples = 150;
  for (int k = 0; k < samples; ++k)
    file += "BH-1\tGold\t" + std::to_string(k) + "\t" + std::to_string(k + 1) + "\t" + std::to_string(k) + "\r\n";
  file += "</I-DATA>\r\n";
  ov_test::write_file(site / "blocks.txt", file);
  // Last to first: the triggers of the earlier runs stay, and refuse rows
  // further down the block than this run's.
  for (const int refused : {149, 70, 0}) {
    SCOPED_TRACE(refused);
    const std::string value = std::to_string(refused);
    const ov_test::batch_result result = run_on_new_project(
        "DEFINE: BM_EXCHANGE REPORT_NAME blocks.txt\r\nEXECUTE: txt_2_bm\r\n",
        "CREATE TRIGGER refuse_" + value + " BEFORE INSERT ON [Interval] WHEN NEW.[Value] = " + value +
            " BEGIN SELECT RAISE(ABORT, 'refused'); END");
    ASSERT_TRUE(result.finished);
    EXPECT_EQ(result.exit_code, 1) << result.errors;
    EXPECT_NE(result.errors.find("blocks.txt, line " + std::to_string(refused + 7) +
                                 ": the project database refused the data (refused)"),
              std::string::npos)
        << result.errors;
    EXPECT_TRUE(rows("SELECT [Name] FROM [Location]").empty());
    EXPECT_TRUE(rows("SELECT [IntervalId] FROM [Interval]").empty());
  }
}

// Raster log images: an image from the block file's folder is copied into
// the project folder (once the import is in) and placed with its edges
// beyond the header and footer rows; a line without thickness is a bad row,
// skipped as the script asks; a second line with the same image keeps the
// one copy.
TEST_P(BlockImportScriptSQLite, bitmap_lines_place_images_copied_into_the_project) {
  const fs::path data = environment.root() / "logs";
  fs::create_directories(data);
  QImage image(10, 100, QImage::Format_RGB32);
  image.fill(Qt::white);
  ASSERT_TRUE(image.save(QString::fromStdString((data / "log1.png").string())));
  std::string file = Block_File;
  file += "<BITMAPS>\r\nBore\tDepth1\tDepth2\tHeader\tFooter\tFilename\tBitmapType\r\n"
          "BH-1\t0\t8\t10\t90\tlog1.png\tScan\r\n"
          "BH-1\t9\t9\t10\t90\tlog1.png\tScan\r\n"
          "BH-2\t2\t10\t0\t0\tlog1.png\t\r\n"
          "</BITMAPS>\r\n";
  ov_test::write_file(data / "blocks.txt", file);
  const ov_test::batch_result result = run_on_new_project(
      "DEFINE: BM_EXCHANGE REPORT_NAME " + (data / "blocks.txt").string() +
      "\r\nDEFINE: BM_EXCHANGE SKIP_BAD_ROWS Yes\r\nEXECUTE: txt_2_bm\r\n");
  ASSERT_TRUE(result.finished);
  EXPECT_EQ(result.exit_code, 0) << result.errors << import_log();
  EXPECT_TRUE(fs::is_regular_file(site / "log1.png"));
  EXPECT_EQ(rows("SELECT L.[Name], b.[Depth1], b.[Depth2], b.[Depth1Adj], b.[Depth2Adj], b.[Filename], b.[BitmapWidth], "
                 "b.[BitmapHeight], t.[Name] FROM ([Bitmap] b INNER JOIN [Location] L ON b.[BhId] = L.[BhId]) INNER JOIN "
                 "[BitmapType] t ON b.[BitmapTypeId] = t.[BitmapTypeId] ORDER BY 1, 2"),
            (std::vector<std::string>{"BH-1|0|8|-1|9|log1.png|10|100|Scan", "BH-2|2|10|2|10|log1.png|10|100|Undefined"}));
  const std::string log = import_log();
  EXPECT_NE(log.find("blocks.txt, line 24: the image's interval has no thickness"), std::string::npos) << log;
}

INSTANTIATE_TEST_SUITE_P(SQLite, BlockImportScriptSQLite, ::testing::Values(TDbProvider::SQLite));

}  // namespace
