#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <utility>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/process.h"
#include "support/batch_program.h"
#include "support/test_environment.h"

namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

// The built program runs scripts in batch mode on a project folder: a text
// file fills the datasheet, the exchange commands carry it out and back in,
// and the delimited-text export shows what the sheet then holds.
class ExchangeBatch : public ::testing::Test {
 protected:
  ov_test::ScopedEnvironment environment;
  fs::path project = environment.root() / "Exchange";

  void SetUp() override {
    fs::create_directories(project);
    environment.set("OV_REGISTRY_FILE", (environment.root() / "none.conf").string());
  }

  ov_test::batch_result run(const std::string& script) {
    ov_test::write_file(project / "run.ocl", script);
    return ov_test::Run_Program_Script(project / "run.ocl", 120000);
  }

  Lines lines(const std::string& name) const {
    std::istringstream text(ov_test::read_file(project / name));
    Lines out;
    for (std::string line; std::getline(text, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      out.push_back(line);
    }
    return out;
  }

  static int run_tool(const std::vector<std::string>& command) {
    const auto started = platform::Start_Process(command);
    return started.error != 0 ? -1 : platform::Wait_Process(started.pid);
  }

  // The script lines that load a tab-delimited file with titles and units.
  static std::string load(const std::string& file) {
    return "DEFINE: ASCII2ATD INPUT_FILE " + file +
           "\n"
           "DEFINE: ASCII2ATD DELIMITER 9\n"
           "DEFINE: ASCII2ATD COLLAPSE_DELIMITERS No\n"
           "DEFINE: ASCII2ATD INCLUDES_HEADER Yes\n"
           "DEFINE: ASCII2ATD PROCESS_HEADER Yes\n"
           "DEFINE: ASCII2ATD ONE_ROW No\n"
           "DEFINE: ASCII2ATD HEADER_LINES_TO_SKIP 0\n"
           "DEFINE: ASCII2ATD DECIMATION_INTERVAL 1\n"
           "EXECUTE: txt_2_tv\n";
  }
  static std::string export_text(const std::string& file) {
    return "DEFINE: EXPORT_TXT REPORT_NAME " + file +
           "\n"
           "DEFINE: EXPORT_TXT DELIMITER 9\n"
           "DEFINE: EXPORT_TXT INCLUDE_COLUMN_TITLES Yes\n"
           "DEFINE: TV2TXT QUOTES No\n"
           "DEFINE: TV2TXT REMOVE_COMMAS No\n"
           "DEFINE: EXPORT_TXT EDIT_FILE No\n"
           "EXECUTE: tv_2_txt\n";
  }

  // Coordinates of six and seven digits, a depth with a trailing zero, dates,
  // texts with a comma and quotes, a code with leading zeros.
  const Lines sample = {"Hole\tEast\tNorth\tDepth\tSampled\tNote\tCode",
                        "TEXT\tXY_UTM_METERS\tXY_UTM_METERS\tLINEAR_FEET\tDATE\tTEXT\tTEXT",
                        "B-1\t512345.67\t4500000\t12.50\t3/15/2020\tfine sand, wet\tA7",
                        "B-2\t-3\t4512345.125\t0.125\t1/2/2021\tsaid \"dry\"\t007"};
  void write_sample() {
    std::string text;
    for (const auto& line : sample) text += line + "\r\n";
    ov_test::write_file(project / "in.txt", text);
  }
};

TEST_F(ExchangeBatch, a_sheet_goes_to_a_workbook_and_back_unchanged) {
  write_sample();
  const auto result = run(load("in.txt") +
                          "DEFINE: DATAGRID2XLS OUTPUT_FILE sheet.xlsx\n"
                          "DEFINE: XLS2DATAGRID INPUT_FILE sheet.xlsx\n"
                          "DEFINE: DATAGRID2XLS HEADER Yes\n"
                          "DEFINE: DATAGRID2XLS INCLUDE_UNITS Yes\n"
                          "DEFINE: EXPORT_TXT EDIT_FILE No\n"
                          "EXECUTE: tv_2_xls\n"
                          "DEFINE: XLS2DATAGRID DATASHEET 1\n"
                          "DEFINE: XLS2DATAGRID INCLUDES_HEADER Yes\n"
                          "DEFINE: XLS2DATAGRID PROCESS_HEADER Yes\n"
                          "DEFINE: XLS2DATAGRID ONE_ROW No\n"
                          "EXECUTE: xls_2_tv\n" +
                          export_text("out.txt"));
  ASSERT_TRUE(result.finished);
  ASSERT_EQ(result.exit_code, 0) << result.errors;
  EXPECT_EQ(lines("out.txt"), sample);
  // What openpyxl reads: numbers as numbers in the formats that show them as
  // the sheet did, dates as dates.
  ov_test::write_file(project / "cells.py",
                      "import sys, openpyxl\n"
                      "ws = openpyxl.load_workbook(sys.argv[1]).worksheets[0]\n"
                      "for c in ws[3]:\n"
                      "    print('%s|%s|%s' % (type(c.value).__name__, c.value, c.number_format))\n");
  ASSERT_EQ(run_tool({"/bin/sh", "-c", "/usr/bin/python3 \"$0\" \"$1\" > \"$2\"", (project / "cells.py").string(),
                      (project / "sheet.xlsx").string(), (project / "cells.txt").string()}),
            0);
  EXPECT_EQ(lines("cells.txt"), (Lines{"str|B-1|General", "float|512345.67|General", "int|4500000|General",
                                      "float|12.5|0.00", "datetime|2020-03-15 00:00:00|yyyy-mm-dd",
                                      "str|fine sand, wet|General", "str|A7|General"}));
}

// Written and read again with the same options, the text file is the same.
TEST_F(ExchangeBatch, a_sheet_goes_to_a_text_file_and_back_unchanged) {
  write_sample();
  const auto result = run(load("in.txt") + export_text("first.txt") + load("first.txt") + export_text("second.txt"));
  ASSERT_TRUE(result.finished);
  ASSERT_EQ(result.exit_code, 0) << result.errors;
  EXPECT_EQ(lines("first.txt"), sample);
  EXPECT_EQ(lines("second.txt"), sample);
}

// Column titles become field names; numbers travel as numeric fields, the
// rest as character fields; a table holds no units.
TEST_F(ExchangeBatch, a_sheet_goes_to_a_dbase_table_and_back) {
  write_sample();
  const auto result = run(load("in.txt") +
                          "DEFINE: DATAGRID2DBF FILE_NAME sheet.dbf\n"
                          "EXECUTE: tv_2_dbf\n"
                          "DEFINE: DBF2DATAGRID FILE_NAME sheet.dbf\n"
                          "EXECUTE: dbf_2_tv\n" +
                          export_text("out.txt"));
  ASSERT_TRUE(result.finished);
  ASSERT_EQ(result.exit_code, 0) << result.errors;
  // A numeric field keeps the value, not its trailing zero; the date column
  // comes back a date column.
  EXPECT_EQ(lines("out.txt"),
            (Lines{"HOLE\tEAST\tNORTH\tDEPTH\tSAMPLED\tNOTE\tCODE", "TEXT\tTEXT\tTEXT\tTEXT\tDATE\tTEXT\tTEXT",
                   "B-1\t512345.67\t4500000\t12.5\t3/15/2020\tfine sand, wet\tA7",
                   "B-2\t-3\t4512345.125\t0.125\t1/2/2021\tsaid \"dry\"\t007"}));
  const auto bad = run("DEFINE: DATAGRID2DBF FILE_NAME sheet.txt\nEXECUTE: tv_2_dbf\n");
  EXPECT_NE(bad.exit_code, 0);
  EXPECT_NE(bad.errors.find("the file extension must be .dbf"), std::string::npos) << bad.errors;
}

// A shapefile written by ogr2ogr, a table of an ODBC source and a track log
// each fill the sheet; the sheet then prints to a PDF file.
TEST_F(ExchangeBatch, shapefile_data_source_time_merge_and_printing) {
  ov_test::write_file(project / "points.geojson",
                      R"({"type":"FeatureCollection","features":[)"
                      R"({"type":"Feature","properties":{"NAME":"A"},"geometry":{"type":"Point","coordinates":[10.5,20]}},)"
                      R"({"type":"Feature","properties":{"NAME":"B"},"geometry":{"type":"Point","coordinates":[30,40.25]}}]})");
  ASSERT_EQ(run_tool({"/usr/bin/ogr2ogr", "-f", "ESRI Shapefile", (project / "points.shp").string(),
                      (project / "points.geojson").string()}),
            0);
  ASSERT_EQ(run_tool({"/usr/bin/sqlite3", (project / "source.db").string(),
                      "CREATE TABLE Samples (Name TEXT, Grade REAL); INSERT INTO Samples VALUES ('S1', 1.5), ('S2', 2.25);"}),
            0);
  ov_test::write_file(project / "track.txt", "</HEADER>\r\n10:00:00\t0\t0\r\n10:00:10\t10\t20\r\n");
  ov_test::write_file(project / "times.txt", "Time\tX\tY\r\nTEXT\tTEXT\tTEXT\r\n10:00:05\t\t\r\n10:00:10\t\t\r\n");

  const auto result = run(
      "DEFINE: SHP2DATAGRID FILE_NAME points.shp\n"
      "DEFINE: SHP2DATAGRID INCLUDE_ATTRIBUTES Yes\n"
      "EXECUTE: shp_2_tv\n" +
      export_text("shp.txt") +
      "DEFINE: ADO2DATAGRID CONNECTION Driver=SQLite3;Database=" + (project / "source.db").string() +
      "\n"
      "DEFINE: ADO2DATAGRID TABLE Samples\n"
      "EXECUTE: ado_2_tv\n" +
      export_text("ado.txt") + load("times.txt") +
      "DEFINE: TIME_MERGE TIME_COORD_FILE track.txt\n"
      "DEFINE: TIME_MERGE TIME_COLUMN 2\n"
      "DEFINE: TIME_MERGE X_COLUMN 3\n"
      "DEFINE: TIME_MERGE Y_COLUMN 4\n"
      "DEFINE: TIME_MERGE DECIMALS 1\n"
      "DEFINE: TIME_MERGE HOUR_OFFSET 0\n"
      "DEFINE: TIME_MERGE MINUTE_OFFSET 0\n"
      "DEFINE: TIME_MERGE SECOND_OFFSET 0\n"
      "EXECUTE: time_merge\n" +
      export_text("merged.txt") +
      "DEFINE: TV_PRINT PDF_FILE sheet.pdf\n"
      "DEFINE: TV_PRINT COPIES 2\n"
      "EXECUTE: tv_print\n");
  ASSERT_TRUE(result.finished);
  ASSERT_EQ(result.exit_code, 0) << result.errors;
  EXPECT_EQ(lines("shp.txt"), (Lines{"X\tY\tNAME", "TEXT\tTEXT\tTEXT", "10.5\t20.0\tA", "30.0\t40.25\tB"}));
  EXPECT_EQ(lines("ado.txt"), (Lines{"Name\tGrade", "TEXT\tTEXT", "S1\t1.5", "S2\t2.25"}));
  EXPECT_EQ(lines("merged.txt"), (Lines{"Time\tX\tY", "TEXT\tTEXT\tTEXT", "10:00:05\t5.0\t10.0", "10:00:10\t10.0\t20.0"}));
  // Two copies of a one-page table, each row's cells on its page.
  ov_test::write_file(project / "pages.py",
                      "import sys\n"
                      "from pdfminer.high_level import extract_pages, extract_text\n"
                      "print(len(list(extract_pages(sys.argv[1]))))\n"
                      "print(extract_text(sys.argv[1], page_numbers=[1]))\n");
  ASSERT_EQ(run_tool({"/bin/sh", "-c", "/usr/bin/python3 \"$0\" \"$1\" > \"$2\"", (project / "pages.py").string(),
                      (project / "sheet.pdf").string(), (project / "pages.txt").string()}),
            0);
  const Lines pages = lines("pages.txt");
  ASSERT_FALSE(pages.empty());
  EXPECT_EQ(pages[0], "2");
  EXPECT_TRUE(std::any_of(pages.begin(), pages.end(),
                          [](const std::string& line) { return line.find("10:00:05") != std::string::npos; }));
}

// Instrument and catalogue files: shot points replace the sheet, a
// catalogue replaces it again, particle paths and magnetometer readings are
// written over it.
TEST_F(ExchangeBatch, instrument_and_catalogue_files_fill_the_sheet) {
  std::string shots;
  for (int k = 0; k < 20; ++k) shots += "H header line\r\n";
  for (const auto& [number, easting] : {std::pair{1, 1000}, std::pair{2, 3000}}) {
    char line[80];
    std::snprintf(line, sizeof line, "S%-16s%8d %-9s%-10s%8d%8d\r\n", "L1", number, "4012345N", "1051234W", easting, 5000);
    shots += line;
  }
  ov_test::write_file(project / "shots.sp1", shots);
  ov_test::write_file(project / "quakes.txt", " 40.1000-105.2000 10.0 2.0 4.5 3.0 1.0\r\n");
  ov_test::write_file(project / "paths.txt", "header\r\n3 10 20 1 -5 100\r\n");
  ov_test::write_file(project / "gsm.txt", "GSM-19\r\nLINE 1 N\r\n120000 54321.5 54320.25\r\n");
  const auto result = run(
      "DEFINE: SEG_P1_IMPORT INPUT_FILE shots.sp1\n"
      "DEFINE: SEG_P1_IMPORT MINIMUM_DISTANCE 1000\n"
      "EXECUTE: seg_p1_2_tv\n" +
      export_text("shots.txt") +
      "DEFINE: NEIC INPUT_FILE quakes.txt\n"
      "DEFINE: NEIC LAT_START 1\nDEFINE: NEIC LAT_LENGTH 8\nDEFINE: NEIC LON_START 9\nDEFINE: NEIC LON_LENGTH 9\n"
      "DEFINE: NEIC DEPTH_START 18\nDEFINE: NEIC DEPTH_LENGTH 5\nDEFINE: NEIC MAG1_START 23\n"
      "DEFINE: NEIC MAG1_LENGTH 4\nDEFINE: NEIC MB_START 27\nDEFINE: NEIC MB_LENGTH 4\nDEFINE: NEIC MS_START 31\n"
      "DEFINE: NEIC MS_LENGTH 4\nDEFINE: NEIC MAG2_START 35\nDEFINE: NEIC MAG2_LENGTH 4\nDEFINE: NEIC MAX_DEPTH 0\n"
      "EXECUTE: neic_2_tv\n" +
      export_text("quakes_out.txt") +
      "DEFINE: MODPATH_IMPORT INPUT_FILE paths.txt\n"
      "DEFINE: MODPATH_IMPORT X_OFFSET 0\nDEFINE: MODPATH_IMPORT Y_OFFSET 0\n"
      "DEFINE: MODPATH_IMPORT XY_DECIMALS 1\nDEFINE: MODPATH_IMPORT TIME_DECIMALS 0\n"
      "DEFINE: MODPATH_IMPORT MAX_TIME 0\nDEFINE: MODPATH_IMPORT SPHERE_SIZE 3\n"
      "EXECUTE: modpath_2_tv\n" +
      export_text("paths_out.txt") +
      "DEFINE: GSM_IMPORT INPUT_FILE gsm.txt\n"
      "DEFINE: GSM_IMPORT INCLUDE_IDS Yes\nDEFINE: GSM_IMPORT ID_COLUMN 10\n"
      "DEFINE: GSM_IMPORT INCLUDE_TIME No\nDEFINE: GSM_IMPORT INCLUDE_MAG1 Yes\nDEFINE: GSM_IMPORT MAG1_COLUMN 11\n"
      "DEFINE: GSM_IMPORT INCLUDE_MAG2 No\n"
      "EXECUTE: gsm19_2_tv\n" +
      export_text("gsm_out.txt"));
  ASSERT_TRUE(result.finished);
  ASSERT_EQ(result.exit_code, 0) << result.errors;
  const Lines shot_lines = lines("shots.txt");
  ASSERT_EQ(shot_lines.size(), 4u);
  EXPECT_EQ(shot_lines[0], "Line#\tPoint#\tSymbol\tLabel\tLongitude\tLatitude\tEasting\tNorthing");
  EXPECT_EQ(shot_lines[2], "L1\t1\t14/32768\tL1-1\t-105.1234\t40.12345\t1000\t5000");
  EXPECT_EQ(shot_lines[3], "L1\t2\t14/255\tL1-2\t-105.1234\t40.12345\t3000\t5000");
  const Lines quake_lines = lines("quakes_out.txt");
  ASSERT_EQ(quake_lines.size(), 3u);
  EXPECT_EQ(quake_lines[2].substr(0, quake_lines[2].find("\t-10.0\t")), "-105.2\t40.1\t0\t14/0");
  const Lines path_lines = lines("paths_out.txt");
  ASSERT_GE(path_lines.size(), 3u);
  // The paths fill a fresh sheet: nothing of the catalogue stays beside them.
  EXPECT_EQ(path_lines[0], "Path\tX\tY\tZ\tTime\tColor\tSize");
  EXPECT_EQ(path_lines[2], "3\t10.0\t20.0\t-5.0\t100\t0\t3.0");
  // The magnetometer readings fill a fresh sheet, in the columns the options
  // choose (10 and 11), the columns before them blank.
  const Lines gsm_lines = lines("gsm_out.txt");
  ASSERT_EQ(gsm_lines.size(), 3u);
  EXPECT_EQ(gsm_lines[0], "2\t3\t4\t5\t6\t7\t8\t9\tIdentifier\tFirst reading");
  EXPECT_EQ(gsm_lines[2], "\t\t\t\t\t\t\t\tLINE 1 N \t54321.5");
}

// Damaged instrument and catalogue files from a script: each run fails with
// the script's line and the file's line on stderr and in ImportError.log,
// and the sheet loaded before keeps every cell (the export after the
// failed import equals the one before it).
TEST_F(ExchangeBatch, damaged_instrument_files_fail_the_run_and_leave_the_sheet) {
  write_sample();
  ov_test::write_file(project / "quakes.txt", " 40.1000-1O5.2000 10.0 2.0 4.5 3.0 1.0\r\n");
  ov_test::write_file(project / "paths.txt", "header\r\n3 10 2O 1 -5 100\r\n");
  ov_test::write_file(project / "empty.g38", "");
  ov_test::write_file(project / "gsm.txt", "GSM-19\r\n120000 54321.5 5432O.25\r\n");
  // What a cut copy, a shifted record and a mistyped time leave: values
  // that still read, at the wrong place or cut short.
  const std::string em38 = "EM38\r\nline 2\r\nline 3\r\n";
  ov_test::write_file(project / "time.g38", em38 + "T 1 0000 0000 000  1,5:00:0  123.456789 \r\n");
  ov_test::write_file(project / "gsmcut.txt", "GSM-19\r\n120000 56047.93 56047.01\r\n120001 56047.95 5604");
  ov_test::write_file(project / "gsmfew.txt", "GSM-19\r\n120000 56047.93 56047.01\r\n120001 56047.95\r\n");
  ov_test::write_file(project / "shifted.sp1",
                      "SL1                     1 4012345N 1051234W      1000    20.5\r\n"
                      "SL1                      2 4012345N 1051234W      1000    20.5\r\n");
  ov_test::write_file(project / "shifted.txt",
                      " 40.1000-105.2000 10.0 2.0 4.5 3.0 1.0\r\n40.1000 -95.2000 10.0 2.0 4.5 3.0 1.0\r\n");
  // A Tobin WCS well (type 2, longitude 100.1 west at columns 193 to 200)
  // whose copy stopped inside the longitude.
  std::string well(206, ' ');
  for (const auto& [column, text] : {std::pair<int, std::string>{1, "242"}, {45, "SMITH"}, {75, "1"},
                                     {146, " 8000"}, {186, "3150000"}, {193, "10010000"}, {202, " 2500"}})
    well.replace(static_cast<std::size_t>(column) - 1, text.size(), text);
  ov_test::write_file(project / "wells.wcs", well + "\r\n" + well.substr(0, 195));
  ov_test::write_file(project / "time.gpx",
                      "<gpx><wpt lat=\"38.5\" lon=\"-105.25\"><time>2024-05infT11:00:02Z</time></wpt></gpx>\n");
  const std::string neic =
      "DEFINE: NEIC INPUT_FILE quakes.txt\n"
      "DEFINE: NEIC LAT_START 1\nDEFINE: NEIC LAT_LENGTH 8\nDEFINE: NEIC LON_START 9\nDEFINE: NEIC LON_LENGTH 9\n"
      "DEFINE: NEIC DEPTH_START 18\nDEFINE: NEIC DEPTH_LENGTH 5\nDEFINE: NEIC MAG1_START 23\n"
      "DEFINE: NEIC MAG1_LENGTH 4\nDEFINE: NEIC MB_START 27\nDEFINE: NEIC MB_LENGTH 4\nDEFINE: NEIC MS_START 31\n"
      "DEFINE: NEIC MS_LENGTH 4\nDEFINE: NEIC MAG2_START 35\nDEFINE: NEIC MAG2_LENGTH 4\n";
  struct Case {
    std::string lines;  // the defines and the command, its EXECUTE last
    const char* error;
    // What ImportError.log holds of it.
    const char* logged;
  };
  // As every import into a table says it.
  const char* const layer_logged = "Nothing was imported.";
  const Case cases[] = {
      {neic + "EXECUTE: neic_2_tv\n",
       "Import refused: quakes.txt: line 1, column 9 (longitude): '-1O5.2000' is not a number. Nothing was imported.",
       layer_logged},
      {"DEFINE: MODPATH_IMPORT INPUT_FILE paths.txt\nEXECUTE: modpath_2_tv\n",
       "Import refused: paths.txt: line 2, column 6 (Y): '2O' is not a number. Nothing was imported.", layer_logged},
      {"DEFINE: GEONICS_EM38 INPUT_FILE empty.g38\nEXECUTE: geonics_em38_2_tv\n",
       "Import refused: empty.g38: the file is empty. Nothing was imported.", layer_logged},
      {"DEFINE: GSM_IMPORT INPUT_FILE gsm.txt\nEXECUTE: gsm19_2_tv\n",
       "Import refused: gsm.txt: line 2, column 16 (second reading): '5432O.25' is not a number. Nothing was imported.",
       layer_logged},
      {"DEFINE: SEG_P1_IMPORT INPUT_FILE Exchange\nEXECUTE: seg_p1_2_tv\n", "Import refused: Exchange: it is a folder, not a file. Nothing was imported.",
       layer_logged},
      {"DEFINE: GEONICS_EM38 INPUT_FILE time.g38\nEXECUTE: geonics_em38_2_tv\n",
       "Import refused: time.g38: line 4, column 19 (Time): '1,5:00:0' is not a time of day (h:mm:ss). Nothing was "
       "imported.",
       layer_logged},
      {"DEFINE: GSM_IMPORT INPUT_FILE gsmcut.txt\nEXECUTE: gsm19_2_tv\n",
       "Import refused: gsmcut.txt: line 3: is the file's last line, and it has no line end: the file is cut short. "
       "Nothing was imported.",
       layer_logged},
      {"DEFINE: GSM_IMPORT INPUT_FILE gsmfew.txt\nEXECUTE: gsm19_2_tv\n",
       "Import refused: gsmfew.txt: line 3, column 16: is missing: the line holds 2 values where the reading of "
       "line 2 holds 3. Nothing was imported.",
       layer_logged},
      {"DEFINE: SEG_P1_IMPORT INPUT_FILE shifted.sp1\nEXECUTE: seg_p1_2_tv\n",
       "Import refused: shifted.sp1 (4 problems): line 2, column 35 (latitude): '4012345N' is not in its columns",
       layer_logged},
      {neic + "DEFINE: NEIC INPUT_FILE shifted.txt\nEXECUTE: neic_2_tv\n",
       "Import refused: shifted.txt (7 problems): line 2, column 12 (longitude): '-95.2000' is not in its columns",
       layer_logged},
      {"DEFINE: TOBIN2GU INPUT_FILE wells.wcs\nEXECUTE: tobin_wcs_2_tv\n",
       "Import refused: wells.wcs: line 2: is the file's last line, and it has no line end: the file is cut short. "
       "Nothing was imported.",
       layer_logged},
      {"DEFINE: GPX_WAYPOINT_IMPORT INPUT_FILE time.gpx\nEXECUTE: gpx_gu_waypoint_import\n",
       "Import refused: time.gpx: line 1, column 36 (time): '2024-05infT11:00:02Z' is not a date and time",
       layer_logged},
  };
  for (const Case& c : cases) {
    const std::string before = load("in.txt") + export_text("before.txt");
    const int command_line = static_cast<int>(std::count(before.begin(), before.end(), '\n') +
                                              std::count(c.lines.begin(), c.lines.end(), '\n'));
    const std::string script = before + (c.lines.find("Exchange\n") != std::string::npos
                                             ? "DEFINE: SEG_P1_IMPORT INPUT_FILE " + project.string() + "\nEXECUTE: seg_p1_2_tv\n"
                                             : c.lines) +
                               export_text("after.txt");
    const auto result = run(script);
    ASSERT_TRUE(result.finished);
    EXPECT_EQ(result.exit_code, 1) << c.lines;
    EXPECT_NE(result.errors.find("run.ocl:" + std::to_string(command_line) + ": error: " + c.error), std::string::npos)
        << result.errors;
    EXPECT_EQ(lines("after.txt"), lines("before.txt")) << c.lines;
    EXPECT_NE(ov_test::read_file(project / "ImportError.log").find(c.logged), std::string::npos) << c.lines;
  }
}

// Every instrument format over the same cases, from a script: the intact
// file fills the sheet with its values; its last record cut short, shifted
// by a character, given a time that is none, a blank number or "nan" is
// refused with the run failing, and the sheet exported after equals the one
// exported before. Blank-separated formats take a shifted record as it is.
TEST_F(ExchangeBatch, instrument_formats_over_the_same_cases) {
  struct TFormat {
    const char* name;
    std::string head, first, second;  // the file's lines before, and its two records
    std::string script;               // its defines and EXECUTE line, the file being "case.txt"
    std::size_t number_at, number_length;  // a required number of the second record
    std::size_t time_at;                   // its time (npos: none)
    bool fixed_width;
    std::string imported;  // a line of the export after the intact file
  };
  const std::string neic_layout =
      "DEFINE: NEIC LAT_START 1\nDEFINE: NEIC LAT_LENGTH 8\nDEFINE: NEIC LON_START 9\nDEFINE: NEIC LON_LENGTH 9\n"
      "DEFINE: NEIC DEPTH_START 18\nDEFINE: NEIC DEPTH_LENGTH 5\nDEFINE: NEIC MAG1_START 23\n"
      "DEFINE: NEIC MAG1_LENGTH 4\nDEFINE: NEIC MB_START 27\nDEFINE: NEIC MB_LENGTH 4\nDEFINE: NEIC MS_START 31\n"
      "DEFINE: NEIC MS_LENGTH 4\nDEFINE: NEIC MAG2_START 35\nDEFINE: NEIC MAG2_LENGTH 4\nDEFINE: NEIC MAX_DEPTH 0\n";
  const TFormat formats[] = {
      {"EM38", "EM38\r\nline 2\r\nline 3\r\n", "T 1 0000 0000 000  12:30:45  123.456789 ",
       "T 1 0000 0000 000  12:30:46  124.500000 ", "DEFINE: GEONICS_EM38 INPUT_FILE case.txt\nEXECUTE: geonics_em38_2_tv\n",
       29, 10, 19, true, "12:30:46\t124.500000"},
      {"GSM-19", "GSM-19\r\n", "120000 56047.93 56047.01", "120001 56048.25 56047.50",
       "DEFINE: GSM_IMPORT INPUT_FILE case.txt\nDEFINE: GSM_IMPORT INCLUDE_IDS No\nDEFINE: GSM_IMPORT TIME_COLUMN 2\n"
       "DEFINE: GSM_IMPORT MAG1_COLUMN 3\nDEFINE: GSM_IMPORT MAG2_COLUMN 4\nEXECUTE: gsm19_2_tv\n",
       7, 8, 0, false, "120001\t56048.25\t56047.50"},
      {"MODPATH", "@ MODPATH\r\n", "1 100.5 200.25 9 -10.5 0", "1 101.5 201.25 9 -11.5 10",
       "DEFINE: MODPATH_IMPORT INPUT_FILE case.txt\nDEFINE: MODPATH_IMPORT XY_DECIMALS 2\n"
       "DEFINE: MODPATH_IMPORT TIME_DECIMALS 0\nEXECUTE: modpath_2_tv\n",
       2, 5, std::string::npos, false, "1\t101.5\t201.25\t-11.5\t10\t"},
      {"NEIC", "", " 40.1000-105.2000 10.0 2.0 4.5 3.0 1.0", " 41.5000-104.0000  5.0 7.5 1.0 1.0 1.0",
       neic_layout + "DEFINE: NEIC INPUT_FILE case.txt\nEXECUTE: neic_2_tv\n", 8, 9, std::string::npos, true,
       "-104.0\t41.5\t0\t14/0\t-5.0\t7.5\t"},
      {"SEG-P1", "", "SL1                     1 4012345N 1051234W      1000    20.5",
       "SL1                     2 4012345N 1051234W      3000    20.5",
       "DEFINE: SEG_P1_IMPORT INPUT_FILE case.txt\nEXECUTE: seg_p1_2_tv\n", 45, 8, std::string::npos, true,
       "L1\t2\t14/255\tL1-2\t-105.1234\t40.12345\t3000\t20.5"},
  };
  struct TCase {
    const char* name;
    // The second record as the case has it; empty: the case does not apply.
    std::function<std::string(const TFormat&)> second;
    bool cut;  // the file ends inside the second record, without a line end
  };
  const auto put = [](std::string line, std::size_t at, std::size_t length, const std::string& text) {
    return line.replace(at, length, std::string(length - std::min(length, text.size()), ' ') + text);
  };
  const TCase cases[] = {
      {"intact", [](const TFormat& f) { return f.second; }, false},
      {"cut", [](const TFormat& f) { return f.second.substr(0, f.second.size() - 3); }, true},
      {"shifted", [](const TFormat& f) { return " " + f.second; }, false},
      {"bad_time",
       [put](const TFormat& f) {
         return f.time_at == std::string::npos ? std::string() : put(f.second, f.time_at, 8, "1,5:00:0");
       },
       false},
      {"blank_number", [put](const TFormat& f) { return put(f.second, f.number_at, f.number_length, ""); }, false},
      {"nan", [put](const TFormat& f) { return put(f.second, f.number_at, f.number_length, "nan"); }, false},
  };
  write_sample();
  for (const TFormat& f : formats)
    for (const TCase& c : cases) {
      const std::string second = c.second(f);
      if (second.empty()) continue;
      const std::string what = std::string(f.name) + " " + c.name;
      ov_test::write_file(project / "case.txt", f.head + f.first + "\r\n" + second + (c.cut ? "" : "\r\n"));
      const auto result = run(load("in.txt") + export_text("before.txt") + f.script + export_text("after.txt"));
      ASSERT_TRUE(result.finished) << what;
      const bool taken = std::string(c.name) == "intact" || (std::string(c.name) == "shifted" && !f.fixed_width);
      if (!taken) {
        EXPECT_EQ(result.exit_code, 1) << what << "\n" << result.errors;
        EXPECT_NE(result.errors.find("error: Import refused: case.txt"), std::string::npos) << what << result.errors;
        EXPECT_EQ(lines("after.txt"), lines("before.txt")) << what;
        continue;
      }
      EXPECT_EQ(result.exit_code, 0) << what << "\n" << result.errors;
      const Lines after = lines("after.txt");
      EXPECT_TRUE(std::any_of(after.begin(), after.end(),
                              [&](const std::string& line) { return line.find(f.imported) != std::string::npos; }))
          << what << "\n" << ov_test::read_file(project / "after.txt");
    }
}

// A sheet of 120 rows prints on several pages, each under the titles and
// units, every row once and in order.
TEST_F(ExchangeBatch, a_long_sheet_prints_on_pages_under_its_headers) {
  std::string text = "Station\tReading\r\nTEXT\tLINEAR_METERS\r\n";
  for (int k = 1; k <= 120; ++k) text += "S" + std::to_string(k) + "\t" + std::to_string(k * 10) + ".5\r\n";
  ov_test::write_file(project / "long.txt", text);
  const auto result = run(load("long.txt") + "DEFINE: TV_PRINT PDF_FILE long.pdf\nDEFINE: TV_PRINT COPIES 1\n"
                                             "EXECUTE: tv_print\n");
  ASSERT_TRUE(result.finished);
  ASSERT_EQ(result.exit_code, 0) << result.errors;
  // Per page: the titles and units once, then the stations in order.
  ov_test::write_file(project / "pages.py",
                      "import sys, re\n"
                      "from pdfminer.high_level import extract_pages\n"
                      "from pdfminer.layout import LTTextContainer\n"
                      "for page in extract_pages(sys.argv[1]):\n"
                      "    words = ' '.join(e.get_text() for e in page if isinstance(e, LTTextContainer)).split()\n"
                      "    stations = [w for w in words if re.fullmatch(r'S[0-9]+', w)]\n"
                      "    print(words.count('Station'), words.count('Meters'), ' '.join(stations))\n");
  ASSERT_EQ(run_tool({"/bin/sh", "-c", "/usr/bin/python3 \"$0\" \"$1\" > \"$2\"", (project / "pages.py").string(),
                      (project / "long.pdf").string(), (project / "pages.txt").string()}),
            0);
  const Lines pages = lines("pages.txt");
  ASSERT_GE(pages.size(), 2u);
  std::string all;
  for (const std::string& page : pages) {
    EXPECT_EQ(page.rfind("1 1 S", 0), 0u) << page;
    all += page.substr(4) + " ";
  }
  std::string expected;
  for (int k = 1; k <= 120; ++k) expected += "S" + std::to_string(k) + " ";
  EXPECT_EQ(all, expected);
}

// Columns the sheet does not have would change nothing: the run fails.
TEST_F(ExchangeBatch, a_time_merge_into_a_column_the_sheet_lacks_fails_the_run) {
  ov_test::write_file(project / "track.txt", "10:00:00\t0\t0\r\n10:00:10\t10\t20\r\n");
  ov_test::write_file(project / "times.txt", "Time\tX\tY\r\nTEXT\tTEXT\tTEXT\r\n10:00:05\t\t\r\n");
  const auto result = run(load("times.txt") +
                          "DEFINE: TIME_MERGE TIME_COORD_FILE track.txt\nDEFINE: TIME_MERGE TIME_COLUMN 2\n"
                          "DEFINE: TIME_MERGE X_COLUMN 3\nDEFINE: TIME_MERGE Y_COLUMN 400\nEXECUTE: time_merge\n");
  ASSERT_TRUE(result.finished);
  EXPECT_NE(result.exit_code, 0);
  EXPECT_NE(result.errors.find("TIME_MERGE Y_COLUMN 400 is not a data column"), std::string::npos) << result.errors;
}

// A binary workbook whose record claims more bytes than its stream holds,
// or names a worksheet longer than its record, is refused before the
// workbook library reads it: the run fails, says where, and the sheet keeps
// what it held. The intact workbook is read, and the import log names the
// worksheet read and those left.
TEST_F(ExchangeBatch, a_damaged_binary_workbook_is_refused_and_an_intact_one_names_its_sheets) {
  const std::string intact = ov_test::read_file(ov_test::data_folder() / "exchange" / "blocks.xls");
  // The records of the workbook stream, which begins at the first sector.
  const std::size_t stream = 512;
  const auto u16 = [&](const std::string& bytes, std::size_t at) {
    return static_cast<std::size_t>(static_cast<unsigned char>(bytes[at]) |
                                    (static_cast<unsigned char>(bytes[at + 1]) << 8));
  };
  std::size_t sheet_record = 0;
  for (std::size_t at = stream; at + 4 <= intact.size() && !sheet_record; at += 4 + u16(intact, at + 2))
    if (u16(intact, at) == 0x0085) sheet_record = at;
  ASSERT_NE(sheet_record, 0u);
  std::string past_stream = intact, long_name = intact;
  past_stream[stream + 2] = '\xF0';  // the first record's length: 8176 bytes
  past_stream[stream + 3] = '\x1F';
  long_name[sheet_record + 4 + 6] = '\xFF';  // the worksheet's name: 255 characters
  const std::pair<const char*, const std::string*> files[] = {{"past.xls", &past_stream}, {"name.xls", &long_name}};
  write_sample();
  for (const auto& [name, bytes] : files) {
    SCOPED_TRACE(name);
    ov_test::write_file(project / name, *bytes);
    std::filesystem::remove(project / "ImportError.log");
    const auto result = run(load("in.txt") + "DEFINE: XLS2DATAGRID INPUT_FILE " + name +
                            "\nDEFINE: XLS2DATAGRID DATASHEET 1\nDEFINE: XLS2DATAGRID INCLUDES_HEADER No\n"
                            "EXECUTE: xls_2_tv\n" +
                            export_text("after.txt"));
    ASSERT_TRUE(result.finished);
    EXPECT_NE(result.exit_code, 0);
    EXPECT_NE(result.errors.find(std::string(name) + ": Unable to read the workbook"), std::string::npos)
        << result.errors;
    EXPECT_NE(result.errors.find(std::string(name) == "past.xls" ? "runs past the end of its stream"
                                                                 : "names a worksheet longer than its record"),
              std::string::npos)
        << result.errors;
    EXPECT_EQ(lines("after.txt"), sample);
    EXPECT_NE(ov_test::read_file(project / "ImportError.log").find(name), std::string::npos);
  }

  ov_test::write_file(project / "intact.xls", intact);
  const auto result = run("DEFINE: XLS2DATAGRID INPUT_FILE intact.xls\nDEFINE: XLS2DATAGRID DATASHEET 2\n"
                          "DEFINE: XLS2DATAGRID INCLUDES_HEADER No\nEXECUTE: xls_2_tv\n" +
                          export_text("intact.txt"));
  ASSERT_EQ(result.exit_code, 0) << result.errors;
  EXPECT_FALSE(lines("intact.txt").empty());
  const std::string log = ov_test::read_file(project / "ImportError.log");
  EXPECT_NE(log.find("Read the worksheet"), std::string::npos) << log;
  EXPECT_NE(log.find("; not read: "), std::string::npos) << log;
}

// Delimited text fills a fresh sheet: a second file replaces the first
// whole rather than mixing its rows into it.
TEST_F(ExchangeBatch, a_second_text_import_replaces_the_first) {
  write_sample();
  ov_test::write_file(project / "short.txt", "Hole\tDepth\r\nTEXT\tLINEAR_FEET\r\nC-9\t1.5\r\n");
  const auto result = run(load("in.txt") + load("short.txt") + export_text("out.txt"));
  ASSERT_EQ(result.exit_code, 0) << result.errors;
  EXPECT_EQ(lines("out.txt"), (Lines{"Hole\tDepth", "TEXT\tLINEAR_FEET", "C-9\t1.5"}));
}

// GENERAL DATASHEET_OUTPUT outlives the script that set it. A later script
// that names no datasheet output must not have its imports and datasheet
// commands replace the file the earlier one saved.
TEST_F(ExchangeBatch, a_datasheet_output_an_earlier_script_named_is_left_alone) {
  ov_test::write_file(project / "points.dxf",
                      "0\nSECTION\n2\nENTITIES\n0\nPOINT\n8\n0\n10\n1.5\n20\n2.5\n30\n3\n0\nENDSEC\n0\nEOF\n");
  const std::string dxf = "DEFINE: DXF2XYZ INPUT_FILE points.dxf\nDEFINE: DXF2XYZ X_COLUMN 2\n"
                          "DEFINE: DXF2XYZ Y_COLUMN 3\nDEFINE: DXF2XYZ Z_COLUMN 4\nDEFINE: DXF2XYZ STARTING_ROW 2\n"
                          "EXECUTE: dxf_xyz_2_tv\n";
  auto result = run("DEFINE: GENERAL DATASHEET_OUTPUT first_out.ovDat\n" + dxf);
  ASSERT_EQ(result.exit_code, 0) << result.errors;
  ASSERT_TRUE(std::filesystem::exists(project / "first_out.ovDat"));
  const std::string saved = ov_test::read_file(project / "first_out.ovDat");
  EXPECT_NE(saved.find("1.5"), std::string::npos);

  ov_test::write_file(project / "points.dxf",
                      "0\nSECTION\n2\nENTITIES\n0\nPOINT\n8\n0\n10\n7.5\n20\n8.5\n30\n9\n0\nENDSEC\n0\nEOF\n");
  result = run(dxf);
  ASSERT_EQ(result.exit_code, 0) << result.errors;
  EXPECT_EQ(ov_test::read_file(project / "first_out.ovDat"), saved);

  // A script's Save As needs the name from the script itself.
  result = run(dxf + "EXECUTE: tv_save_as\n");
  EXPECT_NE(result.exit_code, 0);
  EXPECT_NE(result.errors.find("No output datasheet file is named by this script"), std::string::npos)
      << result.errors;
  EXPECT_EQ(ov_test::read_file(project / "first_out.ovDat"), saved);
}

TEST_F(ExchangeBatch, a_missing_workbook_fails_the_run) {
  const auto result = run("DEFINE: XLS2DATAGRID INPUT_FILE none.xlsx\nEXECUTE: xls_2_tv\n");
  ASSERT_TRUE(result.finished);
  EXPECT_NE(result.exit_code, 0);
  EXPECT_NE(result.errors.find("none.xlsx: the file does not exist (XLS2DATAGRID INPUT_FILE)"), std::string::npos)
      << result.errors;
  // The refusal is in the import log, as every import's is.
  EXPECT_NE(ov_test::read_file(project / "ImportError.log").find("none.xlsx"), std::string::npos);
}

}  // namespace
