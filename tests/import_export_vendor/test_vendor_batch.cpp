// The vendor imports as a user's script runs them: the built program
// imports an IHS 297 file, a GDSII file, both GDS flat files, a Kansas
// Geological Survey well and tops list and a Tobin WCS file into a new
// project with UTM coordinates and feet, and the wells are read back by
// value (positions against GDAL's transformation of the files' longitudes
// and latitudes).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "core/program_variables.h"
#include "datasheet/super_grid.h"
#include "platform/mem_ini_file.h"
#include "import_export_vendor/vendor_files.h"
#include "core/db/db_connection.h"
#include "core/db/db_query.h"
#include "support/batch_program.h"
#include "support/test_environment.h"

namespace ov_test {
namespace {

namespace fs = std::filesystem;

const char* const Units = R"(SQL:
DELETE FROM [ProjectInfo] WHERE [Category] = 'DBUnits' OR ([Category] = 'Units' AND [Item] = 'Output Units')
SQL-END:
SQL:
INSERT INTO [ProjectInfo] ([Category], [Item], [Value]) VALUES ('DBUnits', 'Coordinate Type', 'XY_UTM_Meters')
SQL-END:
SQL:
INSERT INTO [ProjectInfo] ([Category], [Item], [Value]) VALUES ('DBUnits', 'Z Units', 'Linear_Feet')
SQL-END:
SQL:
INSERT INTO [ProjectInfo] ([Category], [Item], [Value]) VALUES ('DBUnits', 'UTM Zone', '14')
SQL-END:
SQL:
INSERT INTO [ProjectInfo] ([Category], [Item], [Value]) VALUES ('DBUnits', 'UTM Datum', '22')
SQL-END:
SQL:
INSERT INTO [ProjectInfo] ([Category], [Item], [Value]) VALUES ('Units', 'Output Units', 'XY_UTM_Meters')
SQL-END:
EXECUTE: refresh_database
)";

// Returns one string per result row with the columns joined by "|", so a whole table can be
// compared as a list. An empty column keeps its bar: a top without a base reads "CHASE|250|". No
// rows gives an empty vector. The connection is opened anew on each call and lives only as long as
// the call, so call it after a program run has finished to see what that run left.
std::vector<std::string> Rows(const fs::path& database, const std::string& sql) {
  TDbConnection db;
  db.Open("Provider=SQLite;Data Source=" + database.string());
  TDbQuery query(db);
  query.SetSQL(sql);
  query.Open();
  std::vector<std::string> rows;
  // The order of the rows is the query's own, so a caller that expects more than one row needs an
  // ORDER BY.
  for (; !query.Eof(); query.Next()) {
    std::string row;
    for (int i = 0; i < query.FieldCount(); ++i) row += (i ? "|" : "") + query.Fields(i).AsString();
    rows.push_back(row);
  }
  return rows;
}

// One script runs all six imports into the same project, so the checks on the tables see the wells
// of every format side by side. An import that disturbed the rows of an earlier one would show
// here.
TEST(VendorBatch, every_vendor_format_imports_from_a_script) {
  ScopedEnvironment environment;
  const fs::path project = environment.root() / "Wells";
  // The settings and dictionary files that the tests read back lie in this folder.
  fs::create_directories(project / "System");
  // The name points at a file the test does not create, so the run is not handed a registry file
  // of the machine it runs on.
  environment.set("OV_REGISTRY_FILE", (environment.root() / "none.conf").string());
  // Writes an input file into the project folder and returns its full path, ready to be pasted
  // into a DEFINE line.
  const auto file = [&](const char* name, const std::string& text) {
    write_file(project / name, text);
    return (project / name).string();
  };
  // The tops are given out of depth order, CHASE at 250 before ADMIRE at 100. The import has to
  // sort them, since the base of a top is taken from the next deeper one: ADMIRE is expected as
  // 100 to 250 and CHASE as 250 with no base.
  const std::string ihs =
      file("wells.97f", Lines({Ihs_Header("Fixed", 1), Ihs_Label(true, "42001000010000"),
                               Ihs_A("42001000010000", "31.5", "-102.25", "OIL", "2500", "8000", "20210315"),
                               Ihs_Top("CHASE", "250"), Ihs_Top("ADMIRE", "100"), Ihs_Survey("1000", "3", "45"),
                               Ihs_Label(false, "42001000010000")}));
  // Each pair is a column, counted from 1, and the text that starts there. The position has no
  // decimal point and no sign: "3550000" and "009725000" stand for 35.5 north and 97.25 west,
  // which is where the expected easting and northing of GDSII 1 lie.
  const std::string gdsii = file(
      "wells.dat",
      Lines({Fixed({{1, "HDR1"}, {5, "    0"}, {18, "3500100001"}, {32, "OK"}, {46, "GDSII"}, {66, "1"}}),
             Fixed({{1, "HDR2"}, {5, "ACME OIL"}}),
             Fixed({{1, "HDR3"}, {5, "1200"}, {11, " 5000"}, {22, "OIL"}, {30, "3550000"}, {38, "009725000"}}),
             Fixed({{1, "LOC1"}, {5, "C 12N       5W"}, {25, "  10"}, {29, "1980 FNL 660 FEL"}}),
             Fixed({{1, "TOP1"}, {5, "CHSE  250  -1000"}})}));
  // This layout writes its degrees with a decimal point, but the longitude is still a positive
  // number for west: 97.5 has to become -97.5 to reach the expected easting of 635621.796.
  const std::string flat = file("land.csv", Lines({"0,1,ACME,FLAT 1,1200,KB,5000,20200101,OIL,N,35.75,97.5,12,N,5,W,"
                                                   "10,C,OK,GRADY,,1980 FNL 660 FEL,WILDCAT,G1,WOLF,CHSE,300"}));
  // Unlike the other flat file, this one has degrees without a decimal point: 3175000 and 10250000
  // are 31.75 north and 102.5 west.
  const std::string texas = file("texas.csv", Lines({"0,2,ACME,TEXAS 2,1000,GL,4000,20200101,GAS,N,3175000,"
                                                     "10250000,SURVEY A,BLK 7,12,TX,MIDLAND,NE/4,,PERMIAN,G2"}));
  const std::string kgs = file("kgs.txt", Lines({"KID,API_NUMBER,API_NUM_NODASH,LEASE,WELL,LATITUDE,LONGITUDE,"
                                                 "ELEVATION,DEPTH",
                                                 "1001,15-001-00001,1500100001,KANSAS,1,38.5,-98.25,1800,3500"}));
  // The API column holds only "x", so the Lansing top can reach its well through the KID 1001
  // alone, which it shares with the line in kgs.txt.
  const std::string tops = file("tops.txt", Lines({"KID,API,FORMATION,TOP,BASE", "1001,x,Lansing,3000,3100"}));
  // The digits 3150000 and 10225000 give 31.5 north and 102.25 west, the position of the IHS well.
  // The two wells are therefore expected at the same easting and northing although one file writes
  // decimals and the other does not.
  const std::string wcs = file(
      "wells.wcs",
      Lines({Fixed({{1, "2"}, {2, "42"}, {7, "00001"}, {12, "00"}, {45, "TOBIN"}, {75, "1"}, {146, " 8000"},
                    {151, "OIL"}, {186, "3150000"}, {193, "10225000"}, {201, "G"}, {202, " 2500"}})}));
  // Definitions hold until they are set again: CSV_FILE_NAME is defined anew before the Texas
  // import, while the GDS WELLNAME is given once, before the first GDS import. The appended lines
  // end in a carriage return and line feed and those of Units in a line feed alone, so the script
  // has both kinds of line end.
  const std::string script =
      std::string(Units) + "DEFINE: IHS_2_BM FILE_NAME " + ihs +
      "\r\nDEFINE: IHS_2_BM CLEANSTRAT True\r\nDEFINE: IHS_2_BM WELLNAME UWI\r\nEXECUTE: ihs_2_bm\r\n"
      "DEFINE: GDS_2_BM DAT_FILE_NAME " + gdsii +
      "\r\nDEFINE: GDS_2_BM SETSYMBOL True\r\nDEFINE: GDS_2_BM WELLNAME Well Name\r\nEXECUTE: gds_2_bm\r\n"
      "DEFINE: GDS_2_BM CSV_FILE_NAME " + flat + "\r\nEXECUTE: gdscsv_2_bm\r\n"
      "DEFINE: GDS_2_BM CSV_FILE_NAME " + texas + "\r\nEXECUTE: gdscsvtx_2_bm\r\n"
      "DEFINE: KGS_2_BM INPUT_FILE " + kgs + "\r\nDEFINE: KGS_2_BM STRAT_FILE " + tops +
      "\r\nDEFINE: KGS_2_BM WELLNAME Lease Name;Well Number\r\nEXECUTE: kgs_2_bm\r\n"
      "DEFINE: TOBIN2DB INPUT_FILE " + wcs +
      "\r\nDEFINE: TOBIN2DB WELLNAME Lease Name;Well Number\r\nEXECUTE: tobin_2_bm\r\n";
  write_file(project / "vendor.ocl", script);
  const batch_result run = Run_Program_Script(project / "vendor.ocl", 180000);
  // A run that did not finish ends the test here, since the checks below read the database and the
  // files that the run leaves.
  ASSERT_TRUE(run.finished);
  const fs::path log = project / "ImportError.log";
  // The log is looked for before it is read because a run without errors may leave none. The text
  // after << is put together only when the check fails.
  EXPECT_EQ(run.exit_code, 0) << run.errors << (fs::exists(log) ? read_file(log) : std::string());

  const fs::path database = project / "Wells.sqlite";
  // The result is compared by index with the expected wells, which are therefore listed in name
  // order. A new well has to be added at its sorted place, not at the end.
  const std::vector<std::string> wells =
      Rows(database, "SELECT [Name], [Easting], [Northing], [Elevation], [TotalDepth] FROM [Location] ORDER BY [Name]");
  // Eastings and northings are metres in UTM zone 14, whose central meridian, 99 degrees west, has
  // easting 500000. KANSAS 1 at 98.25 west lies east of it at 565398.830. The wells at 102.25 and
  // 102.5 west lie beyond the zone's edge at 102 and are still expected in zone 14, with eastings
  // below 200000.
  struct Expected {
    const char* name;
    double easting, northing, elevation, depth;
  };
  // The GDS wells are named by their name and number, the Texas flat-file
  // well (whose API number has no column) keeps its driver's name.
  const Expected expected[] = {{"42001000010000", 191290.253, 3489594.427, 2500, 8000},
                               {"FLAT 1", 635621.796, 3957257.726, 1200, 5000},
                               {"GDSII 1", 658721.029, 3929901.296, 1200, 5000},
                               {"KANSAS 1", 565398.830, 4261559.893, 1800, 3500},
                               {"TEXAS 2", 168419.749, 3518058.978, 1000, 4000},
                               {"TOBIN 1", 191290.253, 3489594.427, 2500, 8000}};
  // The sizes are asserted, not just expected, because the loop below uses one index for both
  // lists.
  ASSERT_EQ(wells.size(), std::size(expected)) << run.errors;
  for (std::size_t i = 0; i < wells.size(); ++i) {
    char name[64] = {};
    double e = 0, n = 0, z = 0, d = 0;
    // The width 63 leaves room for the closing zero in the 64 characters of name. An empty number
    // stops the scan, so a well without an elevation or a depth gives fewer than 5 fields and
    // fails here with its row shown.
    ASSERT_EQ(std::sscanf(wells[i].c_str(), "%63[^|]|%lf|%lf|%lf|%lf", name, &e, &n, &z, &d), 5) << wells[i];
    EXPECT_EQ(std::string(name), expected[i].name);
    // Positions go through a transformation and get a tolerance of 5 centimetres. Elevations and
    // depths are feet in the files and in the project, so they must come through unchanged.
    EXPECT_NEAR(e, expected[i].easting, 0.05) << name;
    EXPECT_NEAR(n, expected[i].northing, 0.05) << name;
    EXPECT_DOUBLE_EQ(z, expected[i].elevation) << name;
    EXPECT_DOUBLE_EQ(d, expected[i].depth) << name;
  }
  // Sorted by well name and then by upper depth. The texas.csv and wells.wcs files carry no tops,
  // so TEXAS 2 and TOBIN 1 have no row in this list.
  EXPECT_EQ(Rows(database, "SELECT L.[Name], t.[Name], s.[Depth1], s.[Depth2] FROM ([Stratigraphy] s INNER JOIN "
                           "[Location] L ON s.[BhId] = L.[BhId]) INNER JOIN [StratType] t ON s.[StratTypeId] = "
                           "t.[StratTypeId] ORDER BY 1, 3"),
            (std::vector<std::string>{"42001000010000|ADMIRE|100|250", "42001000010000|CHASE|250|",
                                      "FLAT 1|CHSE|300|", "GDSII 1|CHSE|250|", "KANSAS 1|Lansing|3000|3100"}));
  // The survey line gives 3 degrees away from the vertical at azimuth 45, while the project counts
  // the inclination from the horizontal with down as negative: 3 - 90 = -87.
  EXPECT_EQ(Rows(database, "SELECT [Depth], [Azimuth], [Inclination] FROM [Orientation]"),
            (std::vector<std::string>{"1000|45|-87"}));
  // The 1980 comes from the footage "1980 FNL 660 FEL" on the file's LOC1 line.
  EXPECT_EQ(Rows(database, "SELECT [SymbolTypeId], [pls_y_offset], [pls_offset_based] FROM [Location] WHERE "
                           "[Name] = 'GDSII 1'"),
            (std::vector<std::string>{"20|1980|True"}));
  // The choices of the runs are kept for the next ones.
  const std::string settings = read_file(project / "System" / "Menus.Ini");
  // This is the value that the script defines for the KGS and the Tobin import. The IHS and GDS
  // imports use other names, so they cannot satisfy the search.
  EXPECT_NE(settings.find("WELLNAME=Lease Name;Well Number"), std::string::npos) << settings;
}

// Files a script's vendor import cannot read whole: each run fails with the
// script's line and the file's line on stderr and leaves the project as it
// was, the schema and the data dictionary included (the vendor's own
// Location columns come only with a file found whole).
TEST(VendorBatch, files_that_cannot_be_read_whole_change_nothing) {
  ScopedEnvironment environment;
  const fs::path project = environment.root() / "Wells";
  fs::create_directories(project / "System");
  environment.set("OV_REGISTRY_FILE", (environment.root() / "none.conf").string());
  write_file(project / "setup.ocl", Units);
  // The setup run creates the project database, so the state recorded below is that of a finished,
  // empty project. Without it, creating the schema would itself look like a change made by the
  // first failing import.
  ASSERT_EQ(Run_Program_Script(project / "setup.ocl", 120000).exit_code, 0);
  const fs::path database = project / "Wells.sqlite";
  // Sorted by name, so the lists before and after differ only if a column was added, dropped or
  // renamed, not if the order changed.
  const auto columns = [&database] { return Rows(database, "SELECT name FROM pragma_table_info('Location') ORDER BY 1"); };
  const std::vector<std::string> before = columns();
  // A new project has neither of the vendor's columns until a vendor file comes in.
  ASSERT_EQ(std::count(before.begin(), before.end(), "API"), 0);
  ASSERT_EQ(std::count(before.begin(), before.end(), "WellStatus"), 0);
  // Both dictionary files are kept as whole texts and compared in full after the last case, so
  // even a rewrite with the same meaning fails the test.
  const std::string fields = read_file(project / "System" / "Field.xml");
  const std::string keys = read_file(project / "System" / "Key.xml");

  // Cut short after the first well of two; one line with a quote that is
  // never closed; a tops list that does not exist; no file at all.
  write_file(project / "cut.97f", Lines({Ihs_Header("Fixed", 2), Ihs_Label(true, "42001000010000"),
                                         Ihs_A("42001000010000", "31.5", "-102.25", "OIL", "2500", "8000", ""),
                                         Ihs_Label(false, "42001000010000"), Ihs_Label(true, "42001000020000"),
                                         Ihs_Top("CHASE", "250")}));
  // The quote opens at the fifth character of the line, after "0,1,", and that is the "column 5"
  // of the expected message: the position is counted in characters here, not in fields.
  write_file(project / "quote.csv", "0,1,\"ACME,SMITH 1,1200,KB,5000,20200101,OIL,N,35.5,97.25");
  // This well file is good in itself. It is there to show that a tops list which cannot be found
  // also keeps the well out.
  write_file(project / "kgs.txt", Lines({"KID,LEASE,WELL,LATITUDE,LONGITUDE", "1001,KANSAS,1,38.5,-98.25"}));
  // The script is the whole of run.ocl, so the line number expected in a message is that of its
  // EXECUTE line: 2 after one DEFINE, 3 after two.
  struct Case {
    std::string script;
    const char* error;   // on stderr
    const char* logged;  // in ImportError.log
  };
  const Case cases[] = {
      {"DEFINE: IHS_2_BM FILE_NAME cut.97f\r\nEXECUTE: ihs_2_bm\r\n",
       "run.ocl:2: error: Import refused: cut.97f, line 5: begins the well 42001000020000, which the file cuts "
       "short: its END LABEL is missing",
       "line 5: begins the well 42001000020000"},
      {"DEFINE: GDS_2_BM CSV_FILE_NAME quote.csv\r\nEXECUTE: gdscsv_2_bm\r\n",
       "run.ocl:2: error: Import refused: quote.csv, line 1, column 5 (Operator):",
       "opens a quote that the line does not close"},
      {"DEFINE: GDS_2_BM CSV_FILE_NAME quote.csv\r\nEXECUTE: gdscsvtx_2_bm\r\n",
       "opens a quote that the line does not close", "line 1, column 5 (Operator)"},
      {"DEFINE: KGS_2_BM INPUT_FILE kgs.txt\r\nDEFINE: KGS_2_BM STRAT_FILE tops.txt\r\nEXECUTE: kgs_2_bm\r\n",
       "run.ocl:3: error: Import refused: tops.txt: the file does not exist (KGS_2_BM STRAT_FILE)",
       "tops.txt: the file does not exist"},
      {"DEFINE: GDS_2_BM DAT_FILE_NAME gone.dat\r\nEXECUTE: gds_2_bm\r\n",
       "\"gone.dat\" was not imported: the file does not exist (GDS_2_BM DAT_FILE_NAME). Nothing was imported.",
       "the file does not exist"},
      {"DEFINE: TOBIN2DB INPUT_FILE System\r\nEXECUTE: tobin_2_bm\r\n",
       "\"System\" was not imported: it is a folder, not a file. Nothing was imported.", "it is a folder, not a file"},
  };
  // All cases run against the same project, one after the other, with run.ocl overwritten each
  // time. That works only because each import must leave the project untouched, and the check for
  // wells inside the loop names the first script that does not.
  for (const Case& c : cases) {
    write_file(project / "run.ocl", c.script);
    const batch_result run = Run_Program_Script(project / "run.ocl", 60000);
    ASSERT_TRUE(run.finished) << c.script;
    EXPECT_EQ(run.exit_code, 1) << c.script;
    EXPECT_NE(run.errors.find(c.error), std::string::npos) << run.errors;
    const fs::path log = project / "ImportError.log";
    EXPECT_NE((fs::exists(log) ? read_file(log) : std::string()).find(c.logged), std::string::npos) << c.script;
    EXPECT_TRUE(Rows(database, "SELECT [Name] FROM [Location]").empty()) << c.script;
  }
  // Compared once, after all the cases: a column or dictionary entry added by any of them would
  // still be there.
  EXPECT_EQ(columns(), before);
  EXPECT_EQ(read_file(project / "System" / "Field.xml"), fields);
  EXPECT_EQ(read_file(project / "System" / "Key.xml"), keys);
}

}  // namespace
}  // namespace ov_test

namespace ov_test {
namespace {

// gINT is reached only through its Windows COM class: a script that asks for
// a gINT import learns that gINT is not available and nothing is imported.
TEST(VendorBatch, a_gint_import_says_gint_is_not_available) {
  ScopedEnvironment environment;
  const fs::path project = environment.root() / "Wells";
  fs::create_directories(project / "System");
  environment.set("OV_REGISTRY_FILE", (environment.root() / "none.conf").string());
  // The unit lines run before the import, so the project database exists by the time the wells are
  // counted, and an empty result means that the table holds none.
  write_file(project / "gint.ocl", std::string(Units) + "EXECUTE: gint_2_bm\r\n");
  const batch_result run = Run_Program_Script(project / "gint.ocl", 120000);
  ASSERT_TRUE(run.finished);
  EXPECT_NE(run.errors.find("It appears gINT is not available on this computer."), std::string::npos) << run.errors;
  EXPECT_TRUE(Rows(project / "Wells.sqlite", "SELECT [Name] FROM [Location]").empty());
}

// A Halvek database from a script: a good one brings its boreholes; one
// with an interval whose base is above its top fails the script's line,
// names the cell on stderr and in ImportError.log, and stores nothing.
TEST(VendorBatch, a_halvek_database_imports_from_a_script_or_not_at_all) {
  ScopedEnvironment environment;
  const fs::path project = environment.root() / "Wells";
  fs::create_directories(project / "System");
  environment.set("OV_REGISTRY_FILE", (environment.root() / "none.conf").string());
  // The second value is the top of the one assay interval and also tells the two files apart. With
  // 0 the interval is 0 to 2 in hole DH-1; with 4 it is 4 to 2 in hole BAD-1, upside down. The
  // differing hole names show which file a stored row came from.
  for (const auto& [name, top] : {std::pair{"good.sqlite", 0}, std::pair{"inverted.sqlite", 4}}) {
    TDbConnection::Create_Database("Provider=SQLite;Data Source=" + (project / name).string());
    TDbConnection halvek;
    halvek.Open("Provider=SQLite;Data Source=" + (project / name).string());
    halvek.Execute("CREATE TABLE Collar (Hole_Id TEXT, Easting REAL, Northing REAL, Elevation REAL, Td REAL)");
    halvek.Execute(std::string("INSERT INTO Collar VALUES ('") + (top ? "BAD-1" : "DH-1") + "', 1000, 2000, 300, 50)");
    // The survey table stays empty in both files, and the good one must import all the same.
    halvek.Execute("CREATE TABLE Survey (Hole_Id TEXT, Depth REAL, Azimuth REAL, Inclination REAL)");
    halvek.Execute("CREATE TABLE Assays (Hole_Id TEXT, Sample TEXT, [From] REAL, [To] REAL, Lab TEXT, gold REAL)");
    halvek.Execute(std::string("INSERT INTO Assays VALUES ('") + (top ? "BAD-1" : "DH-1") + "', 'S1', " +
                   std::to_string(top) + ", 2, 'A', 1.5)");
  }
  write_file(project / "halvek.ocl", std::string(Units) +
                                         "DEFINE: HALVEK_IMPORT DATABASE good.sqlite\r\nEXECUTE: halvek_2_bm\r\n"
                                         "DEFINE: HALVEK_IMPORT DATABASE inverted.sqlite\r\nEXECUTE: halvek_2_bm\r\n");
  const batch_result run = Run_Program_Script(project / "halvek.ocl", 120000);
  ASSERT_TRUE(run.finished);
  // One refused import is enough to make the exit code of the whole script 1, although the first
  // import succeeded.
  EXPECT_EQ(run.exit_code, 1) << run.errors;
  const std::string problem =
      "inverted.sqlite, line 1, column 4 (Assays.To): \"2\" lies above the interval's top, \"4\" (Assays.From, column 3)";
  EXPECT_NE(run.errors.find("halvek.ocl:23: error: Import refused: 1 row of inverted.sqlite cannot be read"),
            std::string::npos)
      << run.errors;
  EXPECT_NE(run.errors.find(problem), std::string::npos) << run.errors;
  EXPECT_NE(read_file(project / "ImportError.log").find(problem), std::string::npos);
  // BAD-1 must be absent although its collar row is sound: the bad interval refuses the whole
  // database.
  EXPECT_EQ(Rows(project / "Wells.sqlite", "SELECT [Name], [Easting], [Northing], [Elevation], [TotalDepth] FROM [Location]"),
            (std::vector<std::string>{"DH-1|1000|2000|300|50"}));
  EXPECT_EQ(Rows(project / "Wells.sqlite", "SELECT [Depth1], [Depth2], [Value] FROM [Interval]"),
            (std::vector<std::string>{"0|2|1.5"}));
}

// A Halvek database imported again: with the default setting the project
// stays row for row as the first run left it and the run says what it
// kept; with EXISTING_DATA 2 each hole's collar, surveys and assays are the
// second database's, once, and the run says what each replace took away.
TEST(VendorBatch, a_halvek_database_imported_again_is_kept_or_replaced_never_doubled) {
  ScopedEnvironment environment;
  const fs::path project = environment.root() / "Wells";
  fs::create_directories(project / "System");
  environment.set("OV_REGISTRY_FILE", (environment.root() / "none.conf").string());
  // The second database differs from the first in three values derived from east. With 1000 they
  // are easting 1000, azimuth 95 and gold 3 in sample S2; with 1005 they are 1005, 100 and 8. Each
  // of the three kinds of data, collars, surveys and assays, thus has one value that shows which
  // file it came from.
  for (const auto& [name, east] : {std::pair{"first.sqlite", 1000}, std::pair{"second.sqlite", 1005}}) {
    TDbConnection::Create_Database("Provider=SQLite;Data Source=" + (project / name).string());
    TDbConnection halvek;
    halvek.Open("Provider=SQLite;Data Source=" + (project / name).string());
    const std::string e = std::to_string(east);
    // The plain literals are wrapped in std::string because the elements of a braced list in a
    // range-for must all have one type, and the concatenated ones are strings already.
    for (const std::string& sql :
         {std::string("CREATE TABLE Collar (Hole_Id TEXT, Easting REAL, Northing REAL, Elevation REAL, Td REAL)"),
          "INSERT INTO Collar VALUES ('DH-1', " + e + ", 2000, 300, 50)",
          std::string("INSERT INTO Collar VALUES ('DH-2', 1100, 2100, 310, 40)"),
          std::string("CREATE TABLE Survey (Hole_Id TEXT, Depth REAL, Azimuth REAL, Inclination REAL)"),
          std::string("INSERT INTO Survey VALUES ('DH-1', 0, 90, -60)"),
          "INSERT INTO Survey VALUES ('DH-1', 40, " + std::to_string(east - 905) + ", -58)",
          std::string("CREATE TABLE Assays (Hole_Id TEXT, Sample TEXT, [From] REAL, [To] REAL, Lab TEXT, gold REAL, "
                      "Cu REAL)"),
          std::string("INSERT INTO Assays VALUES ('DH-1', 'S1', 0, 2, 'A', 1.5, 0.25)"),
          "INSERT INTO Assays VALUES ('DH-1', 'S2', 2, 4, 'A', " + std::to_string(east - 997) + ", NULL)",
          std::string("INSERT INTO Assays VALUES ('DH-2', 'S3', 0, 1, 'A', 3.5, 0.5)")})
      halvek.Execute(sql);
  }
  const fs::path db = project / "Wells.sqlite";
  // Puts collars, surveys and assays into a single list, each part sorted, so that one comparison
  // finds a changed value as well as a doubled or lost row.
  const auto state = [&db] {
    std::vector<std::string> all;
    for (const char* sql :
         {"SELECT [Name], [Enabled], [Easting], [Northing], [Elevation], [CollarElevation], [TotalDepth] FROM "
          "[Location] ORDER BY 1",
          "SELECT L.[Name], o.[Depth], o.[Azimuth], o.[Inclination] FROM [Orientation] o INNER JOIN [Location] L ON "
          "o.[BhId] = L.[BhId] ORDER BY 1, 2",
          "SELECT L.[Name], t.[Name], i.[Depth1], i.[Depth2], i.[Value] FROM ([Interval] i INNER JOIN [Location] L "
          "ON i.[BhId] = L.[BhId]) INNER JOIN [IntervalType] t ON i.[IntervalTypeId] = t.[IntervalTypeId] ORDER BY "
          "1, 2, 3"})
      for (const std::string& row : Rows(db, sql)) all.push_back(row);
    return all;
  };
  // Returns what the run wrote to stderr, because a successful import reports there what it kept
  // or replaced. EXPECT is used rather than ASSERT, which returns without a value and so does not
  // compile in a lambda that returns one.
  const auto run = [&](const std::string& name, const std::string& lines) {
    write_file(project / name, lines);
    const batch_result result = Run_Program_Script(project / name, 120000);
    EXPECT_TRUE(result.finished);
    EXPECT_EQ(result.exit_code, 0) << result.errors;
    return result.errors;
  };
  run("first.ocl", std::string(Units) + "DEFINE: HALVEK_IMPORT DATABASE first.sqlite\r\nEXECUTE: halvek_2_bm\r\n");
  const std::vector<std::string> first = state();
  // Two assay samples with two metals in DH-1 give three rows, not four: the Cu of sample S2 is
  // NULL and makes no interval. Cu sorts before gold because capitals come first.
  EXPECT_EQ(first, (std::vector<std::string>{"DH-1|True|1000|2000|300|300|50", "DH-2|True|1100|2100|310|310|40",
                                             "DH-1|0|90|-60", "DH-1|40|95|-58", "DH-1|Cu|0|2|0.25",
                                             "DH-1|gold|0|2|1.5", "DH-1|gold|2|4|3", "DH-2|Cu|0|1|0.5",
                                             "DH-2|gold|0|1|3.5"}));

  const std::string again = run("again.ocl", "DEFINE: HALVEK_IMPORT DATABASE first.sqlite\r\nEXECUTE: halvek_2_bm\r\n");
  EXPECT_EQ(state(), first);
  // A group is one hole's data of one kind: two collars, the surveys of DH-1 (DH-2 has none) and
  // two metals for each of two holes, which makes 7.
  EXPECT_NE(again.find("again.ocl:2: warning: Import: 7 groups of first.sqlite that the project already holds were "
                       "left as they were, the file's rows not imported: DH-1: Location; DH-2: Location; DH-1: "
                       "Orientation; DH-1: I-Data gold; DH-1: I-Data Cu; DH-2: I-Data gold; DH-2: I-Data Cu."),
            std::string::npos)
      << again;

  const std::string replaced = run("replace.ocl", "DEFINE: BM_EXCHANGE EXISTING_DATA 2\r\n"
                                                  "DEFINE: HALVEK_IMPORT DATABASE second.sqlite\r\nEXECUTE: halvek_2_bm\r\n");
  // Only the three values that differ in second.sqlite have changed: easting 1005, azimuth 100 and
  // gold 8. The row count stays at nine, so the old rows went before the new ones were stored.
  EXPECT_EQ(state(), (std::vector<std::string>{"DH-1|True|1005|2000|300|300|50", "DH-2|True|1100|2100|310|310|40",
                                               "DH-1|0|90|-60", "DH-1|40|100|-58", "DH-1|Cu|0|2|0.25",
                                               "DH-1|gold|0|2|1.5", "DH-1|gold|2|4|8", "DH-2|Cu|0|1|0.5",
                                               "DH-2|gold|0|1|3.5"}));
  // The counts are of the project's old rows. DH-1 loses two stations and two gold intervals but
  // only one Cu row, as its NULL was never stored.
  EXPECT_NE(replaced.find("replace.ocl:3: warning: Import: 7 groups that the project held were replaced by the rows "
                          "of second.sqlite (with the count of the project's rows that went): DH-1: Location (1 row); "
                          "DH-2: Location (1 row); DH-1: Orientation (2 rows); DH-1: I-Data gold (2 rows); DH-1: "
                          "I-Data Cu (1 row); DH-2: I-Data gold (1 row); DH-2: I-Data Cu (1 row)."),
            std::string::npos)
      << replaced;
  // The replaced collars and stations left no borehole with stale positions.
  EXPECT_EQ(Rows(db, "SELECT COUNT(*) FROM [Location] WHERE [NeedXYZCalc] <> 0"), (std::vector<std::string>{"0"}));
}

// A Halvek database cut short reads, past its end, as pages of nothing:
// refused whole by the length its header declares, even where bad rows
// would be skipped, so that no part of it is imported.
TEST(VendorBatch, a_halvek_database_cut_short_imports_nothing_even_skipping_bad_rows) {
  ScopedEnvironment environment;
  const fs::path project = environment.root() / "Wells";
  fs::create_directories(project / "System");
  environment.set("OV_REGISTRY_FILE", (environment.root() / "none.conf").string());
  const fs::path file = project / "cut.sqlite";
  {
    // The inner braces end the scope of the connection before the file is read back and shortened
    // as plain bytes.
    TDbConnection::Create_Database("Provider=SQLite;Data Source=" + file.string());
    TDbConnection halvek;
    halvek.Open("Provider=SQLite;Data Source=" + file.string());
    for (const char* sql :
         {"CREATE TABLE Collar (Hole_Id TEXT, Easting REAL, Northing REAL, Elevation REAL, Td REAL)",
          "INSERT INTO Collar VALUES ('DH-1', 1000, 2000, 300, 50)",
          "CREATE TABLE Survey (Hole_Id TEXT, Depth REAL, Azimuth REAL, Inclination REAL)",
          "CREATE TABLE Assays (Hole_Id TEXT, Sample TEXT, [From] REAL, [To] REAL, Lab TEXT, gold REAL)",
          "INSERT INTO Assays VALUES ('DH-1', 'S1', 0, 2, 'A', 1.5)"})
      halvek.Execute(sql);
  }
  // The last page loses its end, where the engine keeps the assay rows.
  const std::string bytes = read_file(file);
  // A file of 16384 bytes, for instance, becomes one of 15384, and the expected message names both
  // figures. The file has to be longer than 1000 bytes: otherwise the unsigned difference would
  // wrap around and substr would keep everything.
  write_file(file, bytes.substr(0, bytes.size() - 1000));
  write_file(project / "cut.ocl", std::string(Units) + "DEFINE: BM_EXCHANGE SKIP_BAD_ROWS Yes\r\n"
                                                       "DEFINE: HALVEK_IMPORT DATABASE cut.sqlite\r\nEXECUTE: halvek_2_bm\r\n");
  const batch_result run = Run_Program_Script(project / "cut.ocl", 120000);
  ASSERT_TRUE(run.finished);
  EXPECT_EQ(run.exit_code, 1) << run.errors;
  EXPECT_NE(run.errors.find("cut.ocl:22: error: Import refused: cut.sqlite: the database is cut short: it holds " +
                            std::to_string(bytes.size() - 1000) + " bytes of the " + std::to_string(bytes.size()) +
                            " its header declares. Nothing was imported."),
            std::string::npos)
      << run.errors;
  EXPECT_TRUE(Rows(project / "Wells.sqlite", "SELECT [Name] FROM [Location]").empty());
}

// The WCS import into the datasheet from a script: a row per well with the
// attributes the script leaves on, in their columns; the sheet goes to the
// script's datasheet output. A missing well file fails the line.
TEST(VendorBatch, a_wcs_file_goes_into_the_datasheet_from_a_script) {
  ScopedEnvironment environment;
  const fs::path project = environment.root() / "Wells";
  fs::create_directories(project / "System");
  environment.set("OV_REGISTRY_FILE", (environment.root() / "none.conf").string());
  // The middle line is not a well record and must be passed over without leaving a blank row, so
  // the third line becomes data row 2. The second well has no position and no completion date,
  // which shows how absent values appear.
  write_file(project / "wells.txt",
             Lines({Fixed({{1, "2"}, {2, "42"}, {7, "00001"}, {12, "01"}, {14, "A"}, {15, "ACME"}, {45, "TOBIN"},
                           {75, "1"}, {140, "870315"}, {146, " 8000"}, {151, "OIL"}, {166, Right("2145000", 10)},
                           {186, "3150000"}, {193, "10225000"}, {201, "G"}, {202, "99999"}}),
                    "9 not a well",
                    Fixed({{1, "3"}, {2, "35"}, {7, "00002"}, {12, "00"}, {45, "ROSS"}, {75, "2"},
                           {146, " 4200"}, {202, " 1250"}})}));
  // No unit lines are needed here: the easting is expected as the file has it, 2145000, with only
  // the number format added.
  std::string script = "DEFINE: TOBIN2GU INPUT_FILE wells.txt\r\nDEFINE: GENERAL DATASHEET_OUTPUT Wells.ovDat\r\n";
  for (const char* off : {"COUNTY", "OPERATOR", "STATUS", "SYMBOL", "METADATA", "DATA_SOURCE", "LOCATION_TYPE",
                          "FIELD", "LEASE", "WELL_NUMBER", "LAST_UPDATE", "NORTHING", "STATE"})
    script += std::string("DEFINE: TOBIN2GU ") + off + " No\r\n";
  // The attributes left on are given columns 2 to 10, one each with no gaps, and the checks below
  // read the sheet by these numbers.
  script += "DEFINE: TOBIN2GU API_NUMBER_COLUMN 2\r\nDEFINE: TOBIN2GU WELL_NAME_COLUMN 3\r\n"
            "DEFINE: TOBIN2GU TOTAL_DEPTH_COLUMN 4\r\nDEFINE: TOBIN2GU ELEVATION_COLUMN 5\r\n"
            "DEFINE: TOBIN2GU GENERATION_COLUMN 6\r\nDEFINE: TOBIN2GU LATITUDE_COLUMN 7\r\n"
            "DEFINE: TOBIN2GU LONGITUDE_COLUMN 8\r\nDEFINE: TOBIN2GU EASTING_COLUMN 9\r\n"
            "DEFINE: TOBIN2GU COMPLETION_DATE_COLUMN 10\r\nEXECUTE: tobin_wcs_2_tv\r\n";
  write_file(project / "wcs.ocl", script);
  const batch_result run = Run_Program_Script(project / "wcs.ocl", 120000);
  ASSERT_TRUE(run.finished);
  EXPECT_EQ(run.exit_code, 0) << run.errors;
  // Reading the sheet back asks for settings of this process's own.
  Project_INI = std::make_unique<platform::TMemIniFile>(environment.root() / "reader.ini");
  // Project_INI is shared by the whole process, so it has to be emptied even when an ASSERT leaves
  // the test early; the destructor sees to that. It is declared before the sheet and therefore
  // destroyed after it, which keeps the settings in place for as long as the sheet exists.
  struct TDropSettings {
    ~TDropSettings() { Project_INI.reset(); }
  } drop_settings;
  TSuperGrid sheet(Generic_Personality);
  ASSERT_TRUE(sheet.XML_Load((project / "Wells.ovDat").string())) << run.errors;
  // Joins columns 2 to 9 of a data row, counted from 1; Grid_Row_Of turns that number into the
  // grid's own row. Eight cells make seven bars, so an empty row reads "|||||||". Column 10, the
  // completion date, is checked separately.
  auto row = [&](int data_row) {
    std::string cells;
    for (int col = 2; col <= 9; ++col) cells += (col > 2 ? "|" : "") + sheet.Cells(col, sheet.Grid_Row_Of(data_row));
    return cells;
  };
  std::string titles;
  for (int col = 2; col <= 10; ++col) titles += (col > 2 ? "|" : "") + sheet.Column_Name(col);
  EXPECT_EQ(titles, "API#|Well Name|TD|Elevation|Generation|Latitude|Longitude|Easting|Completed");
  // The elevation 99999 in the file is shown as "n/a", while the 1250 of the second well comes out
  // as "1,250.0".
  EXPECT_EQ(row(1), "00001|TOBIN 1|8,000|n/a|1st Sidetrack|31.5|-102.25|2,145,000.0");
  EXPECT_EQ(row(2), "00002|ROSS 2|4,200|1,250.0|Original Well|||");
  // The date only has to be there; its format is not pinned down.
  EXPECT_FALSE(sheet.Cells(10, sheet.Grid_Row_Of(1)).empty());
  EXPECT_EQ(sheet.Cells(10, sheet.Grid_Row_Of(2)), "");
  // There are two wells, so the third data row must be blank. A row here would mean that the line
  // "9 not a well" had been taken for one.
  EXPECT_EQ(row(3), "|||||||");
  // Nothing beyond the chosen columns was written: no title, no cell.
  EXPECT_EQ(sheet.Column_Name(11), "");
  EXPECT_EQ(sheet.Cells(11, sheet.Grid_Row_Of(1)), "");

  // The other settings are not defined in this script: the file name alone has to be enough for
  // the refusal.
  write_file(project / "missing.ocl", "DEFINE: TOBIN2GU INPUT_FILE gone.txt\r\nEXECUTE: tobin_wcs_2_tv\r\n");
  const batch_result failed = Run_Program_Script(project / "missing.ocl", 120000);
  ASSERT_TRUE(failed.finished);
  EXPECT_NE(failed.exit_code, 0);
  EXPECT_NE(failed.errors.find("Import refused: gone.txt: the file does not exist (TOBIN2GU INPUT_FILE). Nothing was "
                               "imported."),
            std::string::npos)
      << failed.errors;
}

}  // namespace
}  // namespace ov_test
