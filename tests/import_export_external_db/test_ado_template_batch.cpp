// The import of an outside database through a saved template, as a user's
// script runs it: the built program reads a source database through ODBC
// (an SQLite file, or a PostgreSQL database inside ./test.sh's cluster) into
// a fresh project, and the rows are read back by value.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/db/db_connection.h"
#include "core/db/db_query.h"
#include "platform_db/db_fixture.h"
#include "support/batch_program.h"
#include "support/test_environment.h"

namespace {

namespace fs = std::filesystem;

// Boreholes in feet with a remark, assays of two elements side by side, a
// lithology log and point samples one element a row. Key 9 is no borehole
// of the source; B3 is in the project before the import.
const char* const Source_Tables[] = {
    "CREATE TABLE Collars (HoleKey INTEGER PRIMARY KEY, HoleName TEXT, East REAL, North REAL, Elev REAL, "
    "Depth REAL, Remarks TEXT)",
    "INSERT INTO Collars VALUES (1, 'B1', 1000, 2000, 100, 30, 'dry')",
    "INSERT INTO Collars VALUES (2, 'B2', 1100, 2100, NULL, 20, NULL)",
    "INSERT INTO Collars VALUES (3, 'B3', 1200, 2200, 90, 10, NULL)",
    "CREATE TABLE Assays (HoleKey INTEGER, FromD REAL, ToD REAL, Cu REAL, Zn REAL)",
    "INSERT INTO Assays VALUES (1, 0, 10, 1.5, NULL)",
    "INSERT INTO Assays VALUES (1, 10, 20, 2.5, 3)",
    "INSERT INTO Assays VALUES (2, 0, 10, NULL, 4)",
    "INSERT INTO Assays VALUES (3, 0, 10, 9, 9)",
    "INSERT INTO Assays VALUES (9, 0, 1, 5, 5)",
    "CREATE TABLE Lith (HoleKey INTEGER, TopD REAL, BaseD REAL, Rock TEXT)",
    "INSERT INTO Lith VALUES (1, 0, 10, 'Sand')",
    "INSERT INTO Lith VALUES (1, 10, 20, 'Clay')",
    "INSERT INTO Lith VALUES (2, 0, 20, 'Sand')",
    "INSERT INTO Lith VALUES (3, 0, 10, 'Gravel')",
    "CREATE TABLE Samples (HoleKey INTEGER, AtDepth REAL, Element TEXT, Result REAL)",
    "INSERT INTO Samples VALUES (1, 5, 'Au', 0.25)",
    "INSERT INTO Samples VALUES (1, 5, 'Ag', 7)",
    "INSERT INTO Samples VALUES (2, 10, 'Au', 0.5)",
};

// The server folds names that are not delimited to lower case, as its
// source tables were made: its template delimits nothing.
std::string Template_Text(const std::string& connection, const std::string& location_table = "Collars",
                          const std::string& delims = "\"\"") {
  std::string xml = "<?xml version=\"1.0\"?>\n<AdoImportTemplate>\n";
  if (!connection.empty()) xml += "<ConnectionString>" + connection + "</ConnectionString>\n";
  xml +=
      "<KeyDelims>" + delims + "</KeyDelims>\n<XYUnits>XY_LCS_Feet</XYUnits>\n<ZUnits>Linear_Feet</ZUnits>\n"
      "<Table><TableName>" + location_table + "</TableName><OvTableName>Location</OvTableName>\n"
      " <Field><ImField>HoleKey</ImField><OvField>Borehole Reference</OvField></Field>\n"
      " <Field><ImField>HoleName</ImField><OvField>Borehole Name</OvField></Field>\n"
      " <Field><ImField>East</ImField><OvField>Easting</OvField></Field>\n"
      " <Field><ImField>North</ImField><OvField>Northing</OvField></Field>\n"
      " <Field><ImField>Elev</ImField><OvField>Elevation</OvField></Field>\n"
      " <Field><ImField>Depth</ImField><OvField>Total Depth</OvField></Field>\n"
      " <Field><ImField>Remarks</ImField><OvField>Comments</OvField></Field>\n"
      "</Table>\n"
      "<Table mode=\"Horizontal\"><TableName>assays</TableName><OvTableName>Interval</OvTableName>\n"
      " <Field><ImField>HoleKey</ImField><OvField>Borehole Reference</OvField></Field>\n"
      " <Field><ImField>FromD</ImField><OvField>Top Depth</OvField></Field>\n"
      " <Field><ImField>ToD</ImField><OvField>Base Depth</OvField></Field>\n"
      " <Column>Cu</Column><Column>Zn</Column>\n"
      "</Table>\n"
      "<Table><TableName>Lith</TableName><OvTableName>Lithology</OvTableName>\n"
      " <Field><ImField>HoleKey</ImField><OvField>Borehole Reference</OvField></Field>\n"
      " <Field><ImField>TopD</ImField><OvField>Top Depth</OvField></Field>\n"
      " <Field><ImField>BaseD</ImField><OvField>Base Depth</OvField></Field>\n"
      " <Field><ImField>Rock</ImField><OvField>Lithology</OvField></Field>\n"
      "</Table>\n"
      "<Table mode=\"columnar\"><TableName>Samples</TableName><OvTableName>Point</OvTableName>\n"
      " <ColName>Element</ColName><ColValue>Result</ColValue>\n"
      " <Field><ImField>HoleKey</ImField><OvField>Borehole Reference</OvField></Field>\n"
      " <Field><ImField>AtDepth</ImField><OvField>Depth</OvField></Field>\n"
      " <Column>Au</Column>\n"
      "</Table>\n"
      "<Table><TableName>Missing</TableName><OvTableName>Fracture</OvTableName></Table>\n"
      "</AdoImportTemplate>\n";
  return xml;
}

class AdoTemplateScript : public ::testing::Test {
 protected:
  ov_test::ScopedEnvironment environment;
  fs::path site = environment.root() / "Site";

  void SetUp() override {
    fs::create_directories(site);
    environment.set("OV_REGISTRY_FILE", (environment.root() / "none.conf").string());
  }

  std::string project() const { return "Provider=SQLite;Data Source=" + (site / "Site.sqlite").string(); }

  void Make_Source(const std::string& connection_string) {
    TDbConnection db;
    db.Open(connection_string);
    for (const char* statement : Source_Tables) db.Execute(statement);
  }

  // A first run makes the project in metres with borehole B3 in it; the
  // second runs the import as a user's next session.
  ov_test::batch_result Import(const std::string& lines) {
    const ov_test::batch_result made = run(
        "SQL:\r\n"
        "DELETE FROM [ProjectInfo] WHERE [Category] = 'DBUnits';\r\n"
        "INSERT INTO [ProjectInfo] ([Category], [Item], [Value]) VALUES ('DBUnits', 'Coordinate Type', "
        "'XY_LCS_Meters');\r\n"
        "INSERT INTO [ProjectInfo] ([Category], [Item], [Value]) VALUES ('DBUnits', 'Z Units', 'Linear_Meters');\r\n"
        "INSERT INTO [Location] ([Name], [Easting], [Northing], [Elevation], [TotalDepth]) VALUES ('B3', 1, 2, 3, 4)"
        "\r\nSQL-END:\r\n");
    EXPECT_TRUE(made.finished);
    EXPECT_EQ(made.exit_code, 0) << made.errors;
    return run(lines);
  }

  ov_test::batch_result run(const std::string& script) {
    ov_test::write_file(site / "Import.ocl", script);
    return ov_test::Run_Program_Script(site / "Import.ocl", 120000);
  }

  std::vector<std::string> rows(const std::string& sql) const {
    TDbConnection db;
    db.Open(project());
    TDbQuery query(db);
    query.SetSQL(sql);
    query.Open();
    std::vector<std::string> result;
    for (; !query.Eof(); query.Next()) {
      std::string row;
      for (int i = 0; i < query.FieldCount(); ++i) {
        std::string text = query.Fields(i).AsString();
        // Converted values to four decimals, so that the test reads them plainly.
        if (query.Fields(i).DataType() == TDbFieldType::ftFloat && !query.Fields(i).IsNull()) {
          char buffer[64];
          std::snprintf(buffer, sizeof buffer, "%.4f", query.Fields(i).AsFloat());
          text = buffer;
          while (text.back() == '0') text.pop_back();
          if (text.back() == '.') text.pop_back();
        }
        row += (i ? "|" : "") + text;
      }
      result.push_back(row);
    }
    return result;
  }

  std::string import_log() const {
    const fs::path log = site / "ImportError.log";
    return fs::exists(log) ? ov_test::read_file(log) : std::string();
  }

  void Expect_Imported() {
    // Feet into metres: coordinates through the converter, elevations and
    // depths by the unit factor; B2's null elevation stays none, not 0; B3
    // was in the project and is left alone, its rows (which it had none of)
    // joining it.
    EXPECT_EQ(rows("SELECT [Name], [Easting], [Northing], [Elevation], [TotalDepth], [CollarElevation] FROM "
                   "[Location] ORDER BY [Name]"),
              (std::vector<std::string>{"B1|304.8|609.6|30.48|9.144|0", "B2|335.28|640.08||6.096|0", "B3|1|2|3|4|"}))
        << import_log();
    EXPECT_EQ(rows("SELECT [Comments] FROM [Location] WHERE [Name] = 'B1'"),
              (std::vector<std::string>{"Remarks ........... dry"}));
    // One value per row and column; a null value stores nothing; the row of
    // the unknown key 9 is left out (SKIP_BAD_ROWS) and reported; depths
    // unrounded (10 ft).
    EXPECT_EQ(rows("SELECT L.[Name], t.[Name], a.[Depth1], a.[Depth2], a.[Value] FROM ([Interval] a INNER JOIN "
                   "[Location] L ON a.[BhId] = L.[BhId]) INNER JOIN [IntervalType] t ON a.[IntervalTypeId] = "
                   "t.[IntervalTypeId] ORDER BY 2, 1, 3"),
              (std::vector<std::string>{"B1|Cu|0|3.048|1.5", "B1|Cu|3.048|6.096|2.5", "B3|Cu|0|3.048|9",
                                        "B1|Zn|3.048|6.096|3", "B2|Zn|0|3.048|4", "B3|Zn|0|3.048|9"}));
    // The rock names become lithology types; depths as the source gives them.
    EXPECT_EQ(rows("SELECT L.[Name], a.[Depth1], a.[Depth2], t.[Name] FROM ([Lithology] a INNER JOIN [Location] L "
                   "ON a.[BhId] = L.[BhId]) INNER JOIN [LithType] t ON a.[LithTypeId] = t.[LithTypeId] ORDER BY 1, 2"),
              (std::vector<std::string>{"B1|0|3.048|Sand", "B1|3.048|6.096|Clay", "B2|0|6.096|Sand",
                                        "B3|0|3.048|Gravel"}));
    // Columnar samples: only the element asked for.
    EXPECT_EQ(rows("SELECT L.[Name], a.[Depth], a.[Value] FROM [Point] a INNER JOIN [Location] L ON a.[BhId] = "
                   "L.[BhId] ORDER BY 1"),
              (std::vector<std::string>{"B1|1.524|0.25", "B2|3.048|0.5"}));
    EXPECT_EQ(rows("SELECT [Name] FROM [PointType]"), (std::vector<std::string>{"Au"}));
    const std::string log = import_log();
    EXPECT_NE(log.find("Table 'Missing' was not found in the import data."), std::string::npos) << log;
    EXPECT_NE(log.find("B3: Location"), std::string::npos) << log;
    EXPECT_NE(log.find("\"\" is empty"), std::string::npos) << log;
  }
};

// The program's own form of an SQLite file is read by the program's own
// engine; the ODBC form of the same file goes through the SQLite ODBC
// driver. Both import the same rows; only the first keeps a real's last
// digits (the driver hands values over as text of 15 digits).
TEST_F(AdoTemplateScript, an_sqlite_source_imports_through_its_template_from_a_script_in_either_form) {
  const std::string source = (site / "wells.db").string();
  TDbConnection::Create_Database("Provider=SQLite;Data Source=" + source);
  Make_Source("Provider=SQLite;Data Source=" + source);
  {
    TDbConnection db;
    db.Open("Provider=SQLite;Data Source=" + source);
    db.Execute("UPDATE Assays SET Zn = 3.0000000000000004 WHERE HoleKey = 1 AND FromD = 10");
  }
  for (const std::string& connection :
       {"Provider=SQLite;Data Source=" + source, "Driver=SQLite3;Database=" + source + ";StepAPI=1"}) {
    SCOPED_TRACE(connection);
    if (connection.rfind("Driver", 0) == 0) {
      // A project of its own, named as the first.
      site = environment.root() / "Odbc" / "Site";
      fs::create_directories(site);
    }
    ov_test::write_file(site / "wells.xml", Template_Text(connection));
    const ov_test::batch_result result =
        Import("DEFINE: BM_EXCHANGE SKIP_BAD_ROWS Yes\r\nDEFINE: ADO_IMPORT TEMPLATE wells.xml\r\nEXECUTE: ado_2_bm_ocl\r\n");
    ASSERT_TRUE(result.finished);
    EXPECT_EQ(result.exit_code, 0) << result.errors << import_log();
    Expect_Imported();
    // The samples got their positions: a vertical hole's offsets from its ground point.
    EXPECT_EQ(rows("SELECT a.[Z1], a.[Z2] FROM [Interval] a INNER JOIN [Location] L ON a.[BhId] = L.[BhId] WHERE "
                   "L.[Name] = 'B2'"),
              (std::vector<std::string>{"0|-3.048"}));
    TDbConnection db;
    db.Open(project());
    TDbQuery zinc(db);
    zinc.SetSQL("SELECT [Value] FROM [Interval] WHERE [Value] > 2.99 AND [Value] < 3.01");
    zinc.Open();
    ASSERT_FALSE(zinc.Eof());
    EXPECT_EQ(zinc.Fields(0).AsFloat(), connection.rfind("Provider", 0) == 0 ? 3.0000000000000004 : 3.0);
  }
}

// A template without a source takes the data link file's; a template whose
// borehole table is missing from the source imports nothing.
TEST_F(AdoTemplateScript, the_data_link_names_the_source_and_a_template_without_boreholes_imports_nothing) {
  const std::string source = (site / "wells.db").string();
  TDbConnection::Create_Database("Provider=SQLite;Data Source=" + source);
  Make_Source("Provider=SQLite;Data Source=" + source);
  // A data link file: UTF-16LE with its mark, "[oledb]", a comment, the string.
  const std::string text = "[oledb]\r\n; Everything after this line is an OLE DB initstring\r\nProvider=SQLite;Data Source=" +
                           source + "\r\n";
  std::string utf16 = "\xFF\xFE";
  for (char c : text) utf16 += std::string{c, '\0'};
  ov_test::write_file(site / "wells.udl", utf16);
  ov_test::write_file(site / "linked.xml", Template_Text(""));
  ov_test::write_file(site / "broken.xml", Template_Text("Provider=SQLite;Data Source=" + source, "Holes"));

  ov_test::batch_result result = Import(
      "DEFINE: ADO_IMPORT TEMPLATE broken.xml\r\nEXECUTE: ado_2_bm_ocl\r\n");
  ASSERT_TRUE(result.finished);
  EXPECT_EQ(rows("SELECT [Name] FROM [Location]"), (std::vector<std::string>{"B3"}));
  const std::string log = import_log();
  EXPECT_NE(log.find("Table 'Holes' was not found in the import data."), std::string::npos) << log;
  EXPECT_NE(log.find("The template must contain mappings for the Location table."), std::string::npos) << log;

  result = run("DEFINE: BM_EXCHANGE SKIP_BAD_ROWS Yes\r\nDEFINE: ADO_IMPORT TEMPLATE linked.xml\r\nDEFINE: ADO_IMPORT DATA_LINK wells.udl\r\n"
               "EXECUTE: ado_2_bm_ocl\r\n");
  ASSERT_TRUE(result.finished);
  EXPECT_EQ(result.exit_code, 0) << result.errors << import_log();
  Expect_Imported();
}

// A source file that is no SQLite database (a text given the name) is
// refused by the first-bytes check of the source database row before it is
// opened, and nothing is imported.
TEST_F(AdoTemplateScript, a_source_file_that_is_no_database_is_refused_by_its_row) {
  const std::string source = (site / "wells.db").string();
  ov_test::write_file(site / "wells.db", "HoleKey,HoleName\r\n1,B1\r\n");
  ov_test::write_file(site / "wells.xml", Template_Text("Provider=SQLite;Data Source=" + source));
  const ov_test::batch_result result =
      Import("DEFINE: ADO_IMPORT TEMPLATE wells.xml\r\nEXECUTE: ado_2_bm_ocl\r\n");
  ASSERT_TRUE(result.finished);
  EXPECT_EQ(result.exit_code, 1) << result.errors;
  EXPECT_NE(result.errors.find("wells.db: it is not a SQLite database file"), std::string::npos) << result.errors;
  EXPECT_EQ(ov_test::read_file(site / "wells.db"), "HoleKey,HoleName\r\n1,B1\r\n");
  EXPECT_EQ(rows("SELECT [Name] FROM [Location]"), (std::vector<std::string>{"B3"}));
}

// A disk that fills up refuses the project's rows and the import log alike:
// the whole file is undone, and the user still hears why, with a word that
// the log could not be kept (its file here is /dev/full, which refuses
// every write as a full disk does).
TEST_F(AdoTemplateScript, on_a_full_disk_the_undone_import_still_says_why) {
  const std::string source = (site / "wells.db").string();
  TDbConnection::Create_Database("Provider=SQLite;Data Source=" + source);
  Make_Source("Provider=SQLite;Data Source=" + source);
  {
    // Rows enough to outgrow the project file's free pages.
    TDbConnection db;
    db.Open("Provider=SQLite;Data Source=" + source);
    db.Execute("INSERT INTO Assays WITH RECURSIVE d(x) AS (SELECT 20 UNION ALL SELECT x + 1 FROM d WHERE x < 20000) "
               "SELECT 1, x, x + 1, 1, 2 FROM d");
  }
  ov_test::write_file(site / "wells.xml", Template_Text("Provider=SQLite;Data Source=" + source));
  ASSERT_TRUE(Import("").finished);
  fs::create_symlink("/dev/full", site / "ImportError.log");
  ov_test::write_file(site / "Import.ocl",
                      "DEFINE: BM_EXCHANGE SKIP_BAD_ROWS Yes\r\nDEFINE: ADO_IMPORT TEMPLATE wells.xml\r\n"
                      "EXECUTE: ado_2_bm_ocl\r\n");
  const ov_test::batch_result result =
      ov_test::Run_Program_Script_On_Full_Disk(site / "Import.ocl", 120000, fs::file_size(site / "Site.sqlite"));
  ASSERT_TRUE(result.finished);
  EXPECT_EQ(result.exit_code, 1) << result.errors;
  EXPECT_NE(result.errors.find("Import.ocl:3: error: Import refused: wells.db, line "), std::string::npos)
      << result.errors;
  EXPECT_NE(result.errors.find(": the project database refused the data ("), std::string::npos) << result.errors;
  EXPECT_NE(result.errors.find("the whole file was undone. Nothing was imported."), std::string::npos) << result.errors;
  EXPECT_NE(result.errors.find("could not be written: the disk is full (No space left on device)"), std::string::npos)
      << result.errors;
  EXPECT_EQ(result.errors.find("The import log \"" + (site / "ImportError.log").string() + "\" could not be written."),
            std::string::npos)
      << result.errors;
  EXPECT_EQ(rows("SELECT [Name] FROM [Location]"), (std::vector<std::string>{"B3"}));
  EXPECT_EQ(rows("SELECT COUNT(*) FROM [Interval]"), (std::vector<std::string>{"0"}));
}

TEST_F(AdoTemplateScript, a_postgresql_source_imports_through_its_odbc_driver) {
  if (!ov_test::Server_Tests_Enabled())
    GTEST_SKIP() << "PostgreSQL tests run with OV_PG_TESTS=1 inside pg_virtualenv (./test.sh does so)";
  const std::string database = "adosource_" + std::to_string(::getpid());
  const std::string server = "Provider=PostgreSQL;Integrated Security=SSPI;Database=" + database;
  TDbConnection::Create_Database(server);
  struct TDrop {
    std::string connection;
    ~TDrop() {
      try {
        TDbConnection::Drop_Database(connection);
      } catch (...) {
      }
    }
  } drop{server};
  Make_Source(server);
  // The ODBC driver is told where the cluster is as libpq is.
  auto from = [](const char* name) {
    const char* value = std::getenv(name);
    return std::string(value ? value : "");
  };
  std::string connection = "Provider=PostgreSQL;Database=" + database;
  if (!from("PGHOST").empty()) connection += ";Server=" + from("PGHOST");
  if (!from("PGPORT").empty()) connection += ";Port=" + from("PGPORT");
  if (!from("PGUSER").empty()) connection += ";User ID=" + from("PGUSER");
  ov_test::write_file(site / "server.xml", Template_Text(connection, "Collars", ""));
  const ov_test::batch_result result = Import("DEFINE: BM_EXCHANGE SKIP_BAD_ROWS Yes\r\nDEFINE: ADO_IMPORT TEMPLATE server.xml\r\nEXECUTE: ado_2_bm_ocl\r\n");
  ASSERT_TRUE(result.finished);
  EXPECT_EQ(result.exit_code, 0) << result.errors << import_log();
  Expect_Imported();
}

}  // namespace
