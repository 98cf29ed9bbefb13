// Assay tables as a user's script imports them: the built program reads a
// text table with one column per data type into the interval and point
// tables of a project, under the column map of BM_EXCHANGE
// ASSAY_FIELDS_MAP, and the rows are read back by value.
#include <QProcess>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/db/db_connection.h"
#include "support/batch_program.h"
#include "support/project_rows.h"
#include "support/test_environment.h"

namespace {

namespace fs = std::filesystem;

class AssayScript : public ::testing::Test {
 protected:
  ov_test::ScopedEnvironment environment;
  fs::path site = environment.root() / "Site";

  void SetUp() override {
    fs::create_directories(site);
    environment.set("OV_REGISTRY_FILE", (environment.root() / "none.conf").string());
    // A project in metres with borehole B1 in it.
    const ov_test::batch_result made = run(
        "SQL:\r\n"
        "DELETE FROM [ProjectInfo] WHERE [Category] = 'DBUnits';\r\n"
        "INSERT INTO [ProjectInfo] ([Category], [Item], [Value]) VALUES ('DBUnits', 'Coordinate Type', "
        "'XY_LCS_Meters');\r\n"
        "INSERT INTO [ProjectInfo] ([Category], [Item], [Value]) VALUES ('DBUnits', 'Z Units', 'Linear_Meters');\r\n"
        "INSERT INTO [Location] ([Name], [Easting], [Northing], [Elevation], [TotalDepth]) VALUES ('B1', 1, 2, 100, 30)"
        "\r\nSQL-END:\r\n");
    ASSERT_TRUE(made.finished);
    ASSERT_EQ(made.exit_code, 0) << made.errors;
  }

  ov_test::batch_result run(const std::string& script) {
    ov_test::write_file(site / "Import.ocl", script);
    return ov_test::Run_Program_Script(site / "Import.ocl", 120000);
  }

  std::vector<std::string> rows(const std::string& sql) const {
    return ov_test::Project_Rows("Provider=SQLite;Data Source=" + (site / "Site.sqlite").string(), sql);
  }

  std::string import_log() const {
    const fs::path log = site / "ImportError.log";
    return fs::exists(log) ? ov_test::read_file(log) : std::string();
  }
};

// Bore, Depth1, Depth2 and two elements, one of them new to the project; a
// blank cell writes nothing. A borehole the project lacks makes its row a
// bad one: the file is refused, or with SKIP_BAD_ROWS its other rows go in
// and the row is reported.
TEST_F(AssayScript, an_interval_table_imports_one_row_per_mapped_column) {
  ov_test::write_file(site / "assays.csv",
                      "Hole,From,To,Au,Cu,Note\r\nB1,0,1.5,0.25,100,x\r\nB1,1.5,3,0.5,,y\r\nQ9,0,1,1,1,z\r\n");
  const std::string settings =
      "DEFINE: EXPORT_TXT REPORT_NAME assays.csv\r\nDEFINE: EXPORT_TXT INCLUDE_COLUMN_TITLES Yes\r\n"
      "DEFINE: EXPORT_TXT DELIMITER 44\r\nDEFINE: BM_EXCHANGE ASSAY_FIELDS_MAP Bore,Depth1,Depth2,Au,Cu, \r\n";
  const std::string intervals =
      "SELECT t.[Name], a.[Depth1], a.[Depth2], a.[Value] FROM [Interval] a INNER JOIN [IntervalType] t "
      "ON a.[IntervalTypeId] = t.[IntervalTypeId] ORDER BY 1, 2";
  const std::string unknown = "the borehole \"Q9\" is neither in the project nor in the file's Location block";

  ov_test::batch_result result = run(settings + "EXECUTE: csv_2_idata\r\n");
  ASSERT_TRUE(result.finished);
  EXPECT_NE(result.exit_code, 0);
  EXPECT_NE(result.errors.find("assays.csv"), std::string::npos) << result.errors;
  EXPECT_NE(import_log().find(unknown), std::string::npos) << import_log();
  EXPECT_EQ(rows("SELECT COUNT(*) FROM [Interval]"), (std::vector<std::string>{"0"}));

  result = run(settings + "DEFINE: BM_EXCHANGE SKIP_BAD_ROWS Yes\r\nEXECUTE: csv_2_idata\r\n");
  ASSERT_TRUE(result.finished);
  EXPECT_EQ(result.exit_code, 0) << result.errors << import_log();
  EXPECT_EQ(rows(intervals), (std::vector<std::string>{"Au|0|1.5|0.25", "Au|1.5|3|0.5", "Cu|0|1.5|100"}))
      << import_log();
  EXPECT_NE(import_log().find(unknown), std::string::npos) << import_log();
}

// The values go to the database many rows at a time: a value the database
// refuses deep in a long table is still named by its own line, in a full
// group of rows or in the last one, whether the table names its boreholes
// or belongs to one; the whole file is undone.
TEST_F(AssayScript, a_refused_value_of_a_long_table_is_named_by_its_line) {
  struct TTable {
    const char* Table;
    const char* Command;
    const char* Map;
    const char* Extra;
    bool With_Borehole;
  };
  const TTable tables[] = {
      {"Interval", "csv_2_idata", "Bore,Depth1,Depth2,Au", "", true},
      {"Point", "csv_2_pdata", "Depth,Pressure", "DEFINE: GENERAL BOREHOLE_NAME B1\r\n", false},
  };
  // The titles are on line 1: sample k is on line k + 2.
  constexpr int samples = 150;
  for (const TTable& table : tables) {
    SCOPED_TRACE(table.Table);
    std::string file = table.With_Borehole ? "Hole,From,To,Au\r\n" : "Depth,Pressure\r\n";
    for (int k = 0; k < samples; ++k)
      file += (table.With_Borehole ? "B1," + std::to_string(k) + "," : std::string()) + std::to_string(k + 1) + "," +
              std::to_string(k) + "\r\n";
    ov_test::write_file(site / "samples.csv", file);
    const std::string script = std::string("DEFINE: EXPORT_TXT REPORT_NAME samples.csv\r\n"
                                           "DEFINE: EXPORT_TXT INCLUDE_COLUMN_TITLES Yes\r\n"
                                           "DEFINE: EXPORT_TXT DELIMITER 44\r\n") +
                               table.Extra + "DEFINE: BM_EXCHANGE ASSAY_FIELDS_MAP " + table.Map + "\r\nEXECUTE: " +
                               table.Command + "\r\n";
    // Last to first: the triggers of the earlier runs stay, and refuse rows
    // further down the table than this run's.
    for (const int refused : {149, 70, 0}) {
      SCOPED_TRACE(refused);
      const std::string value = std::to_string(refused);
      {
        TDbConnection db;
        db.Open("Provider=SQLite;Data Source=" + (site / "Site.sqlite").string());
        db.Execute(std::string("CREATE TRIGGER refuse_") + table.Table + "_" + value + " BEFORE INSERT ON [" +
                   table.Table + "] WHEN NEW.[Value] = " + value + " BEGIN SELECT RAISE(ABORT, 'refused'); END");
      }
      const ov_test::batch_result result = run(script);
      ASSERT_TRUE(result.finished);
      EXPECT_EQ(result.exit_code, 1) << result.errors;
      EXPECT_NE(result.errors.find("samples.csv, line " + std::to_string(refused + 2) +
                                   ": the project database refused the data (refused)"),
                std::string::npos)
          << result.errors;
      EXPECT_EQ(rows(std::string("SELECT COUNT(*) FROM [") + table.Table + "]"), (std::vector<std::string>{"0"}));
    }
  }
}

// A point table without a borehole column belongs to GENERAL BOREHOLE_NAME;
// a map without the depth column imports nothing and fails.
TEST_F(AssayScript, a_point_table_of_one_borehole_and_a_map_without_its_depth) {
  ov_test::write_file(site / "points.txt", "5;7\r\n6;8\r\n");
  ov_test::batch_result result = run(
      "DEFINE: EXPORT_TXT REPORT_NAME points.txt\r\nDEFINE: EXPORT_TXT INCLUDE_COLUMN_TITLES No\r\n"
      "DEFINE: EXPORT_TXT DELIMITER 59\r\nDEFINE: GENERAL BOREHOLE_NAME b1\r\n"
      "DEFINE: BM_EXCHANGE ASSAY_FIELDS_MAP Depth,Pressure\r\nEXECUTE: csv_2_pdata\r\n");
  ASSERT_TRUE(result.finished);
  EXPECT_EQ(result.exit_code, 0) << result.errors << import_log();
  EXPECT_EQ(rows("SELECT L.[Name], t.[Name], a.[Depth], a.[Value] FROM ([Point] a INNER JOIN [Location] L ON a.[BhId] "
                 "= L.[BhId]) INNER JOIN [PointType] t ON a.[PointTypeId] = t.[PointTypeId] ORDER BY 3"),
            (std::vector<std::string>{"B1|Pressure|5|7", "B1|Pressure|6|8"}));

  result = run(
      "DEFINE: EXPORT_TXT REPORT_NAME points.txt\r\nDEFINE: EXPORT_TXT DELIMITER 59\r\n"
      "DEFINE: GENERAL BOREHOLE_NAME B1\r\nDEFINE: BM_EXCHANGE ASSAY_FIELDS_MAP ,Pressure\r\nEXECUTE: csv_2_pdata\r\n");
  ASSERT_TRUE(result.finished);
  EXPECT_NE(result.exit_code, 0);
  EXPECT_EQ(rows("SELECT COUNT(*) FROM [Point]"), (std::vector<std::string>{"2"}));
}

// A workbook written by openpyxl: without a worksheet named the first sheet
// is read, with one that sheet.
TEST_F(AssayScript, a_workbook_imports_its_first_sheet_or_the_one_named) {
  QProcess python;
  python.start("/usr/bin/python3",
               {"-c",
                "import sys, openpyxl\n"
                "wb = openpyxl.Workbook()\n"
                "first = wb.active\n"
                "first.title = 'Assays'\n"
                "for row in [('Bore', 'Depth', 'Cu'), ('B1', 1.5, 120), ('B1', 2.5, 80.5)]: first.append(row)\n"
                "other = wb.create_sheet('Other')\n"
                "for row in [('Bore', 'Depth', 'Cu'), ('B1', 9, 7)]: other.append(row)\n"
                "wb.save(sys.argv[1])\n",
                QString::fromStdString((site / "assays.xlsx").string())});
  ASSERT_TRUE(python.waitForFinished(60000));
  ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
  const std::string points =
      "SELECT a.[Depth], a.[Value] FROM [Point] a INNER JOIN [PointType] t ON a.[PointTypeId] = t.[PointTypeId] "
      "WHERE t.[Name] = 'Cu' ORDER BY 1";
  const std::string settings =
      "DEFINE: BM_EXCHANGE XLS_FILE_NAME assays.xlsx\r\nDEFINE: EXPORT_TXT INCLUDE_COLUMN_TITLES Yes\r\n"
      "DEFINE: BM_EXCHANGE ASSAY_FIELDS_MAP Bore,Depth,Cu\r\n";
  ov_test::batch_result result = run(settings + "EXECUTE: xls_2_pdata\r\n");
  ASSERT_TRUE(result.finished);
  EXPECT_EQ(result.exit_code, 0) << result.errors << import_log();
  EXPECT_EQ(rows(points), (std::vector<std::string>{"1.5|120", "2.5|80.5"})) << import_log();
  // B1 has Cu points now: the other sheet's replace them only when told to.
  result = run(settings + "DEFINE: BM_EXCHANGE WRK_FILE_NAME Other\r\nEXECUTE: xls_2_pdata\r\n");
  ASSERT_TRUE(result.finished);
  EXPECT_EQ(result.exit_code, 0) << result.errors << import_log();
  EXPECT_EQ(rows(points), (std::vector<std::string>{"1.5|120", "2.5|80.5"})) << import_log();
  result = run(settings +
               "DEFINE: BM_EXCHANGE WRK_FILE_NAME Other\r\nDEFINE: BM_EXCHANGE EXISTING_DATA 2\r\n"
               "EXECUTE: xls_2_pdata\r\n");
  ASSERT_TRUE(result.finished);
  EXPECT_EQ(result.exit_code, 0) << result.errors << import_log();
  EXPECT_EQ(rows(points), (std::vector<std::string>{"9|7"})) << import_log();
}

// A second import of types a borehole has already skips them, replaces
// them or adds to them as EXISTING_DATA says (APPEND_TO_EXISTING adds
// whatever EXISTING_DATA says); the other types stay either way.
TEST_F(AssayScript, a_second_import_replaces_its_types_rows_or_appends_to_them) {
  ov_test::write_file(site / "first.csv", "Bore,Depth,Au,Ag\r\nB1,1,0.5,7\r\nB1,2,0.6,8\r\n");
  ov_test::write_file(site / "second.csv", "Bore,Depth,Au\r\nB1,3,0.9\r\n");
  const std::string settings =
      "DEFINE: EXPORT_TXT INCLUDE_COLUMN_TITLES Yes\r\nDEFINE: EXPORT_TXT DELIMITER 44\r\n";
  auto import = [&](const std::string& file, const std::string& map, const std::string& append,
                    const std::string& existing) {
    const ov_test::batch_result result =
        run(settings + "DEFINE: EXPORT_TXT REPORT_NAME " + file + "\r\nDEFINE: BM_EXCHANGE ASSAY_FIELDS_MAP " + map +
            "\r\nDEFINE: BM_EXCHANGE APPEND_TO_EXISTING " + append + "\r\nDEFINE: BM_EXCHANGE EXISTING_DATA " +
            existing + "\r\nEXECUTE: csv_2_pdata\r\n");
    ASSERT_TRUE(result.finished);
    EXPECT_EQ(result.exit_code, 0) << result.errors << import_log();
  };
  const std::string points =
      "SELECT t.[Name], a.[Depth], a.[Value] FROM [Point] a INNER JOIN [PointType] t ON a.[PointTypeId] = "
      "t.[PointTypeId] ORDER BY 1, 2";
  const std::vector<std::string> first{"Ag|1|7", "Ag|2|8", "Au|1|0.5", "Au|2|0.6"};
  import("first.csv", "Bore,Depth,Au,Ag", "No", "0");
  import("second.csv", "Bore,Depth,Au", "No", "0");
  EXPECT_EQ(rows(points), first);
  import("second.csv", "Bore,Depth,Au", "Yes", "0");
  EXPECT_EQ(rows(points), (std::vector<std::string>{"Ag|1|7", "Ag|2|8", "Au|1|0.5", "Au|2|0.6", "Au|3|0.9"}));
  import("second.csv", "Bore,Depth,Au", "No", "2");
  EXPECT_EQ(rows(points), (std::vector<std::string>{"Ag|1|7", "Ag|2|8", "Au|3|0.9"}));
  import("first.csv", "Bore,Depth,Au,Ag", "No", "1");
  EXPECT_EQ(rows(points), (std::vector<std::string>{"Ag|1|7", "Ag|1|7", "Ag|2|8", "Ag|2|8", "Au|1|0.5", "Au|2|0.6",
                                                    "Au|3|0.9"}));
}

// Stratigraphy runs from scripts too: a unit's top and base columns, or a
// unit named alone for its top; a unit the project lacks is added.
TEST_F(AssayScript, stratigraphy_tops_and_bases_import_from_a_script) {
  ov_test::write_file(site / "tops.csv", "Hole,SandTop,SandBase,ClayTop\r\nB1,0,4,4\r\n");
  const ov_test::batch_result result = run(
      "DEFINE: EXPORT_TXT REPORT_NAME tops.csv\r\nDEFINE: EXPORT_TXT INCLUDE_COLUMN_TITLES Yes\r\n"
      "DEFINE: EXPORT_TXT DELIMITER 44\r\nDEFINE: BM_EXCHANGE ASSAY_FIELDS_MAP Bore,Top:Sand,Base:Sand,Clay\r\n"
      "EXECUTE: csv_2_strat\r\n");
  ASSERT_TRUE(result.finished);
  EXPECT_EQ(result.exit_code, 0) << result.errors << import_log();
  EXPECT_EQ(rows("SELECT t.[Name], a.[Depth1], a.[Depth2] FROM [Stratigraphy] a INNER JOIN [StratType] t ON "
                 "a.[StratTypeId] = t.[StratTypeId] ORDER BY 2"),
            (std::vector<std::string>{"Sand|0|4", "Clay|4|"}))
      << import_log();
}

// An assay table goes into boreholes the project holds, positioned
// already. B1's samples get their positions as they go in when the table
// measures from the ground; B2, inclined by its survey, and B1 when the
// table measures from the collar (its stickup 5), are the recomputation's.
// Either way a full recomputation afterwards finds every position as it
// would write it.
TEST_F(AssayScript, sample_positions_are_those_a_full_recomputation_writes) {
  ov_test::write_file(site / "assays.csv", "Hole,From,To,Au\r\nB1,0,1.5,0.25\r\nB1,1.5,3,0.5\r\nB2,1,2,0.75\r\n");
  const std::string positions =
      "SELECT L.[Name], a.[Depth1], quote(a.[X1]), quote(a.[Y1]), quote(a.[Z1]), quote(a.[X2]), quote(a.[Y2]), "
      "quote(a.[Z2]) FROM [Interval] a INNER JOIN [Location] L ON a.[BhId] = L.[BhId] ORDER BY 1, 2";
  const std::string recompute =
      "SQL:\r\nUPDATE [Location] SET [NeedXYZCalc] = 1\r\nSQL-END:\r\nEXECUTE: compute_xyz_all\r\n";
  struct Case {
    const char* measure;
    std::vector<std::string> straight;  // B1's rows
  };
  const Case cases[] = {
      {"0", {"B1|0|0.0|0.0|0.0|0.0|0.0|-1.5", "B1|1.5|0.0|0.0|-1.5|0.0|0.0|-3.0"}},
      {"1", {"B1|0|0.0|0.0|5.0|0.0|0.0|3.5", "B1|1.5|0.0|0.0|3.5|0.0|0.0|2.0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("Interval measured from the collar: ") + c.measure);
    ov_test::batch_result result = run(
        std::string("SQL:\r\nDELETE FROM [Interval];\r\nDELETE FROM [Orientation];\r\nDELETE FROM [Location] WHERE "
                    "[Name] = 'B2';\r\nUPDATE [Location] SET [CollarElevation] = 105 WHERE [Name] = 'B1';\r\n"
                    "INSERT INTO [Location] ([Name], [Easting], [Northing], [Elevation], [TotalDepth]) VALUES "
                    "('B2', 5, 6, 100, 30);\r\nINSERT INTO [Orientation] ([BhId], [Depth], [Azimuth], [Inclination]) "
                    "SELECT [BhId], 0, 90, 45 FROM [Location] WHERE [Name] = 'B2';\r\n"
                    "DELETE FROM [ProjectInfo] WHERE [Category] = 'DepthsMeasure' AND [Item] = 'Interval';\r\n"
                    "INSERT INTO [ProjectInfo] ([Category], [Item], [Value]) VALUES ('DepthsMeasure', 'Interval', '") +
        c.measure + "')\r\nSQL-END:\r\n" + recompute);
    ASSERT_TRUE(result.finished);
    ASSERT_EQ(result.exit_code, 0) << result.errors;
    result = run(
        "DEFINE: EXPORT_TXT REPORT_NAME assays.csv\r\nDEFINE: EXPORT_TXT INCLUDE_COLUMN_TITLES Yes\r\n"
        "DEFINE: EXPORT_TXT DELIMITER 44\r\nDEFINE: BM_EXCHANGE ASSAY_FIELDS_MAP Bore,Depth1,Depth2,Au\r\n"
        "EXECUTE: csv_2_idata\r\n");
    ASSERT_TRUE(result.finished);
    ASSERT_EQ(result.exit_code, 0) << result.errors << import_log();
    const std::vector<std::string> imported = rows(positions);
    ASSERT_EQ(imported.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(imported.begin(), imported.begin() + 2), c.straight);
    // The survey's hole leans away from its collar.
    EXPECT_EQ(imported[2].find("B2|1|0.0|"), std::string::npos) << imported[2];

    result = run(recompute);
    ASSERT_TRUE(result.finished);
    ASSERT_EQ(result.exit_code, 0) << result.errors;
    EXPECT_EQ(rows(positions), imported);
  }
}

}  // namespace
