#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/errors/ov_error.h"
#include "import_export/import_layer/import_formats.h"
#include "import_export/import_layer/import_refusal.h"
#include "exchange_sheet_fixture.h"
#include "graphics_tables/color_helpers.h"
#include "import_export/datasheet_exchange/instrument_imports.h"
#include "import_export/readers/record_checks.h"

namespace {

using Lines = std::vector<std::string>;

class InstrumentImport : public ov_test::ExchangeSheetTest {
 protected:
  std::string file(const std::string& name, const std::string& text) {
    ov_test::write_file(project / name, text);
    return path(name);
  }
};

TEST_F(InstrumentImport, em38_readings_after_three_header_lines) {
  const std::string header = "EM38 survey\r\nline 2\r\nline 3\r\n";
  fill({"a", "b", "keep"}, {{"x", "y", "z"}});
  //                 1        10        20        30        40
  const std::string line = "T 1 0000 0000 000  12:30:45  123.456789 ";
  const TImportOutcome outcome = Import_Geonics_EM38_File(file("em.g38", header + line + "\r\n" + line + "\r\n"), sheet);
  EXPECT_TRUE(outcome.Imported) << outcome.Reason;
  EXPECT_EQ(outcome.Rows_Written, 2u);
  // The readings fill a fresh sheet: nothing of the earlier one stays among them.
  EXPECT_EQ(titles(3), (Lines{"Time", "Magnitude"}));
  EXPECT_EQ(data_rows(), (Lines{"12:30:45|123.456789", "12:30:45|123.456789"}));
}

// Each format's files that cannot be read whole: refused with the line and
// column of the first problem, and the sheet keeps every cell.
TEST_F(InstrumentImport, damaged_files_are_refused_and_the_sheet_stays) {
  const std::string em38 = "EM38 survey\r\nline 2\r\nline 3\r\n";
  std::filesystem::create_directories(project / "folder.txt");
  file("empty.txt", "");
  struct Case {
    const char* name;
    // The reason the file was refused; empty when it was imported.
    std::function<std::string(const std::string&)> import;
    std::string text;
    const char* problem;
  };
  const auto em38_import = [this](const std::string& f) { return Import_Geonics_EM38_File(f, sheet).Reason; };
  const auto gsm_import = [this](const std::string& f) {
    TGsm19_Options o;
    o.INPUT_FILE = f;
    return Import_Gsm19_File(sheet, o).Reason;
  };
  const auto modpath_import = [this](const std::string& f) {
    TModpath_Options o;
    o.INPUT_FILE = f;
    return Import_Modpath_File(sheet, o).Reason;
  };
  const auto neic_import = [this](const std::string& f) {
    TNeic_Options o;
    o.LAT_START = 1, o.LAT_LENGTH = 8, o.LON_START = 9, o.LON_LENGTH = 9, o.DEPTH_START = 18, o.DEPTH_LENGTH = 5;
    o.MAG1_START = 23, o.MAG1_LENGTH = 4, o.MB_START = 27, o.MB_LENGTH = 4, o.MS_START = 31, o.MS_LENGTH = 4;
    o.MAG2_START = 35, o.MAG2_LENGTH = 4;
    o.INPUT_FILE = f;
    return Import_Neic_File(sheet, o).Reason;
  };
  const auto seg_import = [this](const std::string& f) {
    TSegP1_Options o;
    o.INPUT_FILE = f;
    return Import_Seg_P1_File(sheet, o).Reason;
  };
  const Case cases[] = {
      // Cut inside the reading: "123.4" still reads, the missing line end shows the cut.
      {"cut.g38", em38_import, em38 + "T 1 0000 0000 000  12:30:45  123.456789 \r\nT 1 0000 0000 000  12:30:46  123.4",
       "line 5: is the file's last line, and it has no line end: the file is cut short"},
      {"time.g38", em38_import, em38 + "T 1 0000 0000 000  1,5:00:0  123.456789 \r\n",
       "line 4, column 19 (Time): '1,5:00:0' is not a time of day (h:mm:ss)"},
      {"hour.g38", em38_import, em38 + "T 1 0000 0000 000  24:00:00  123.456789 \r\n",
       "line 4, column 19 (Time): '24:00:00' is not a time of day (h:mm:ss)"},
      // A reading moved one column to the right: a time and a number still.
      {"shift.g38", em38_import,
       em38 + "T 1 0000 0000 000  12:30:45  123.456789 \r\nT 1 0000 0000 000  12:30:46   123.45678\r\n",
       "line 5, column 34 (Magnitude): '123.45678' is not in its columns: it is aligned at column 34 where the file's "
       "first record has it at column 33 (the record is shifted or cut short)"},
      {"nan.g38", em38_import, em38 + "T 1 0000 0000 000  12:30:45  nan\r\n",
       "line 4, column 29 (Magnitude): 'nan' is not a number"},
      // A file of one reading, cut inside it.
      {"cut_only.g38", em38_import, em38 + "T 1 0000 0000 000  12:30:45  123.4",
       "line 4: is the file's last line, and it has no line end: the file is cut short"},
      {"date.g38", em38_import, em38 + "T 1 0000 0000 000  12/30/45  123.456789 \r\n",
       "line 4, column 19 (Time): '12/30/45' is not a time of day (h:mm:ss)"},
      {"three.g38", em38_import, em38, "the file holds no readings after its three header lines"},
      {"text.g38", em38_import, em38 + "T 1 0000 0000 000  12:30:45  12,5\r\n",
       "line 4, column 29 (Magnitude): '12,5' is not a number"},
      {"gone.g38", em38_import, "", "the file does not exist"},
      {"folder.txt", gsm_import, "", "it is a folder, not a file"},
      {"empty.txt", gsm_import, "", "the file is empty"},
      {"gsm.txt", gsm_import, "GSM-19\r\n120000 543x1.2 1\r\n", "line 2, column 8 (first reading): '543x1.2' is not a number"},
      {"gsm1.txt", gsm_import, "GSM-19\r\n120000\r\n", "line 2, column 7 (first reading): is missing"},
      // 56047.93 cut to "5604": a number, but the line has no end.
      {"gsmcut.txt", gsm_import, "GSM-19\r\n120000 56047.93 56047.01\r\n120001 56047.95 5604",
       "line 3: is the file's last line, and it has no line end: the file is cut short"},
      {"gsmfew.txt", gsm_import, "GSM-19\r\n120000 56047.93 56047.01\r\n120001 56047.95\r\n",
       "line 3, column 16: is missing: the line holds 2 values where the reading of line 2 holds 3"},
      {"gsmtime.txt", gsm_import, "GSM-19\r\n12h000 56047.93 56047.01\r\n",
       "line 2, column 1 (time): '12h000' is not a time of day (hhmmss or h:mm:ss)"},
      {"gsminf.txt", gsm_import, "GSM-19\r\n120000 inf 56047.01\r\n",
       "line 2, column 8 (first reading): 'inf' is not a number"},
      // 56047.93 cut to 5604 at the end of the file.
      {"gsm_cut.txt", gsm_import, "GSM-19\r\n120000 56047.12 56046.01\r\n120001 56047.50 5604",
       "line 3: is the file's last line, and it has no line end: the file is cut short"},
      // A reading line that lost a value: its first reading must not pass for a whole record.
      {"gsm_short.txt", gsm_import, "GSM-19\r\n120000 56047.12 56046.01\r\n120001 56047.50\r\n",
       "line 3, column 16: is missing: the line holds 2 values where the reading of line 2 holds 3"},
      {"gsm_stray.txt", gsm_import, "GSM-19\r\n120000 56047.12 56046.01\r\n120001 56047.50 56046.40 7\r\n",
       "line 3, column 26: is too many: the line holds 4 values where the reading of line 2 holds 3"},
      {"gsm_time.txt", gsm_import, "GSM-19\r\n12:61:00 56047.12 56046.01\r\n",
       "line 2, column 1 (time): '12:61:00' is not a time of day (hhmmss or h:mm:ss)"},
      // The value MODPATH would store as -1.7E308, and a line cut short.
      {"paths.txt", modpath_import, "@ MODPATH\r\n1 100.5 2OO.25 9 -10.5 0\r\n", "line 2, column 9 (Y): '2OO.25' is not a number"},
      {"short.txt", modpath_import, "@ MODPATH\r\n1 100.5 200.25 9\r\n",
       "line 2, column 17 (Z): is missing: the line has 4 of the 6 fields"},
      // The longitude NEIC would place at 0.0.
      {"neic.txt", neic_import, " 40.1000-1O5.2000 10.0 2.0 4.5 3.0 1.0\r\n", "line 1, column 9 (longitude): '-1O5.2000' is not a number"},
      // The second event moved one column to the left (a field before it
      // lost a character): every field still reads, at the wrong place.
      {"neicshift.txt", neic_import,
       " 40.1000-105.2000 10.0 2.0 4.5 3.0 1.0\r\n40.1000 -95.2000 10.0 2.0 4.5 3.0 1.0\r\n",
       "line 2, column 12 (longitude): '-95.2000' is not in its columns: it is aligned at column 12 where the file's "
       "first record has it at column 13 (the record is shifted or cut short)"},
      {"neic2.txt", neic_import, " 40.1000-105.2000 10.0                \r\n", "line 1, column 27 (magnitude): is missing: the event has no magnitude"},
      // A shot point: line name 2-17, point 18-25, latitude 27-35, longitude
      // 36-45, easting 46-53, northing 54-61.
      {"seg.sp1", seg_import, "SL1                    1 4012345N 1051234W      1O00    5000\r\n",
       "line 1, column 46 (easting): '1O00' is not a number"},
      // The second record moved one column to the right: every field still reads.
      {"segshift.sp1", seg_import,
       "SL1                     1 4012345N 1051234W      1000    20.5\r\n"
       "SL1                      2 4012345N 1051234W      1000    20.5\r\n",
       "line 2, column 35 (latitude): '4012345N' is not in its columns: it is aligned at column 35 where the file's "
       "first record has it at column 34 (the record is shifted or cut short)"},
      // The northing 20.5 cut to "2".
      {"segcut.sp1", seg_import,
       "SL1                     1 4012345N 1051234W      1000    20.5\r\n"
       "SL1                     2 4012345N 1051234W      1000    2",
       "line 2, column 58 (northing): '2' is not in its columns: it is aligned at column 58 where the file's first "
       "record has it at column 60 (the record is shifted or cut short)"},
      {"segfar.sp1", seg_import, "SL1                     1 9512345N 1051234W      1000    20.5\r\n",
       "line 1, column 27 (latitude): '95.12345 / -105.1234' is no place on the earth"},
      // A northing cut from 20.5 to 2: the record has no line end.
      {"seg_cut.sp1", seg_import, "SL1                    1 4012345N 1051234W      1000      2",
       "line 1: is the file's last line, and it has no line end: the file is cut short"},
      {"neic_cut.txt", neic_import, " 40.1000-105.2000 10.0 2.0 4.5 3.0 1",
       "line 1: is the file's last line, and it has no line end: the file is cut short"},
      {"paths_cut.txt", modpath_import, "@ MODPATH\r\n1 100.5 200.25 9 -10.5 1",
       "line 2: is the file's last line, and it has no line end: the file is cut short"},
  };
  for (const Case& c : cases) {
    fill({"a", "b", "keep"}, {{"x", "y", "z"}});
    const std::string name = c.text.empty() ? path(c.name) : file(c.name, c.text);
    const std::string reason = c.import(name);
    EXPECT_NE(reason.find(c.problem), std::string::npos) << c.name << ": " << reason;
    EXPECT_EQ(data_rows(), (Lines{"x|y|z"})) << c.name;
    EXPECT_EQ(titles(4), (Lines{"a", "b", "keep"})) << c.name;
  }
}

// The formats are rows of the import layer's table: a file of another kind
// (a workbook) is refused by the row's first-bytes check before its reader
// sees it, and the row's reader gives a row per record with its line.
TEST_F(InstrumentImport, the_instrument_formats_are_rows_of_the_format_table) {
  Add_Instrument_Import_Formats();
  for (const char* name : {Geonics_Em38_Format, Gsm19_Format, Modpath_Format, Neic_Format, Seg_P1_Format}) {
    const TImportFormat& row = Import_Format(name);
    // A UTF-16 file of readings is one of the instruments' texts.
    EXPECT_TRUE(row.Looks_Like(std::string_view("\xFF\xFE" "1\0" "2\0", 6))) << name;
    EXPECT_FALSE(row.Looks_Like(std::string_view("PK\x03\x04\0\0", 6))) << name;
    EXPECT_THROW(Check_Import_File(row, file("book.xlsx", std::string("PK\x03\x04\0\0", 6))), EImportFault) << name;
  }
  const TRawFile raw = Import_Format(Gsm19_Format).Read(
      file("gsm.txt", "GSM-19\r\nLINE 1 N\r\n120000 54321.5 54320.25\r\n\r\n120001 54321.75 54320.5\r\n"), TReadOptions());
  ASSERT_EQ(raw.Groups.size(), 1u);
  ASSERT_EQ(raw.Groups[0].Rows.size(), 2u);
  const TRawRow& second = raw.Groups[0].Rows[1];
  EXPECT_EQ(second.Line, 5);
  EXPECT_EQ(std::string(second.Text(0)) + "|" + std::string(second.Text(2)) + "@" + std::to_string(second.Column(2)),
            "LINE 1 N |54321.75@8");
}

// Where a file ends tells a cut copy from a whole one: what follows the
// last line end (UTF-16's NUL byte, blanks, a DOS end-of-file mark) is no
// record, a last record without its line end is cut.
TEST_F(InstrumentImport, a_file_ends_whole_only_after_a_line_end) {
  const struct {
    const char* name;
    std::string text;
    bool whole;
  } tails[] = {
      {"lf.txt", "120000 1.5\n", true},
      {"crlf.txt", "120000 1.5\r\n", true},
      {"cr.txt", "120000 1.5\r", true},
      {"utf16.txt", std::string("\xFF\xFE" "1\0\r\0\n\0", 8), true},
      {"blanks.txt", "120000 1.5\r\n   \t", true},
      {"dos.txt", "120000 1.5\r\n\x1A", true},
      {"cut.txt", "120000 1.5", false},
      {"cut16.txt", std::string("\xFF\xFE" "1\0" "5\0", 6), false},
      {"cutblank.txt", "120000 1.5  ", false},
      {"blank.txt", "   ", false},
  };
  for (const auto& t : tails) EXPECT_EQ(File_Ends_With_Line_End(file(t.name, t.text)), t.whole) << t.name;
}

// The times the instruments write, and texts that only look like them.
TEST(InstrumentTimes, times_of_day_and_xml_date_times_read_whole_or_not_at_all) {
  const struct {
    const char* text;
    bool compact;
    double seconds;  // < 0: refused
  } times[] = {
      {"12:30:45", false, 45045},   {"9:05", false, 32700},        {"23:59:59.5", false, 86399.5},
      {"120001", true, 43201},      {"120001.25", true, 43201.25}, {"120001", false, -1},
      {"1,5:00:0", false, -1},      {"24:00:00", false, -1},       {"12:60:00", false, -1},
      {"12:30:4", false, -1},       {"12:30:45.", false, -1},      {"123:00", false, -1},
      {"nan", true, -1},            {"", false, -1},               {"12:30:45x", false, -1},
  };
  for (const auto& t : times) {
    double seconds = -1;
    EXPECT_EQ(Read_Time_Of_Day(t.text, seconds, t.compact), t.seconds >= 0) << t.text;
    if (t.seconds >= 0) EXPECT_DOUBLE_EQ(seconds, t.seconds) << t.text;
  }
  for (const char* good : {"2024-05-01T11:00:02Z", "2024-05-01T11:00:02.125Z", "2024-05-01T11:00:02+05:30",
                           "2024-05-01T11:00:02", "2024-02-29T00:00:00-07:00"})
    EXPECT_TRUE(Read_Xml_Date_Time(good)) << good;
  for (const char* bad : {"2024-05infT11:00:02Z", "2023-02-29T00:00:00Z", "2024-05-01 11:00:02Z", "2024-05-01T25:00:00Z",
                          "2024-05-01T11:00:02ZZ", "2024-05-01T11:00:02.Z", "2024-05-01T11:00:02+5:30", "2024-05-01"})
    EXPECT_FALSE(Read_Xml_Date_Time(bad)) << bad;
}

TEST_F(InstrumentImport, gsm19_identifier_lines_name_the_readings_that_follow) {
  TGsm19_Options o;
  o.INPUT_FILE = file("gsm.txt",
                      "GEM Systems GSM-19\r\n"
                      "120000  54321.12  54320.01\r\n"
                      "\r\n"
                      "  LINE 10  N  \r\n"
                      "120001   54322.5 54322.4\r\n"
                      "120002 5.4E4 1\r\n"
                      "120003 54323 54322.9\r\n");
  o.INCLUDE_MAG2 = false;
  sheet.Clear(6, 10);
  EXPECT_EQ(Import_Gsm19_File(sheet, o).Rows_Written, 3u);
  // The reading with an exponent letter counts as an identifier line.
  EXPECT_EQ(data_rows(), (Lines{"|120000|54321.12", "LINE 10 N |120001|54322.5", "120002 5.4E4 1 |120003|54323"}));
}

TEST_F(InstrumentImport, modpath_paths_with_offsets_colours_and_sizes) {
  TModpath_Options o;
  o.INPUT_FILE = file("paths.txt",
                      "@ [ MODPATH 5.0 ]\r\n"
                      "1 100.5 200.25 9 -10.5 0 7\r\n"
                      "1 101 201 9 -11 1000 7\r\n"
                      "2  5 6   7 8 9\r\n");
  o.X_OFFSET = 1000;
  o.Y_OFFSET = 2000;
  o.XY_DECIMALS = 1;
  o.TIME_DECIMALS = 0;
  o.MAX_TIME = 1000;
  o.SPHERE_SIZE = 2.5;
  sheet.Clear(10, 10);
  EXPECT_EQ(Import_Modpath_File(sheet, o).Rows_Written, 3u);
  EXPECT_EQ(titles(8), (Lines{"Path", "X", "Y", "Z", "Time", "Color", "Size"}));
  const Lines rows = data_rows();
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0], "1|1100.5|2200.3|-10.5|0|" + std::to_string(Spectrum_Color(1000, 0, 1000)) + "|2.5");
  EXPECT_EQ(rows[1], "1|1101.0|2201.0|-11.0|1000|" + std::to_string(Spectrum_Color(0, 0, 1000)) + "|2.5");
  // Columns aligned by several blanks keep their values in place.
  EXPECT_EQ(rows[2], "2|1005.0|2006.0|8.0|9|" + std::to_string(Spectrum_Color(991, 0, 1000)) + "|2.5");
}

TEST_F(InstrumentImport, neic_events_from_fixed_width_fields) {
  TNeic_Options o;
  o.LAT_START = 1, o.LAT_LENGTH = 8, o.LON_START = 9, o.LON_LENGTH = 9, o.DEPTH_START = 18, o.DEPTH_LENGTH = 5;
  o.MAG1_START = 23, o.MAG1_LENGTH = 4, o.MB_START = 27, o.MB_LENGTH = 4, o.MS_START = 31, o.MS_LENGTH = 4;
  o.MAG2_START = 35, o.MAG2_LENGTH = 4;
  o.SYMBOL = 14;
  o.MAX_DEPTH = 0;
  //                    lat     lon      depth mag1 mb  ms  mag2
  o.INPUT_FILE = file("neic.txt",
                      " 40.1000-105.2000 10.0 2.0 4.5 3.0 1.0\r\n"
                      "\r\n"
                      " 41.5000-104.0000  0.0 7.5 1.0 1.0 1.0\r\n");
  sheet.Clear(12, 3);
  const TImportOutcome outcome = Import_Neic_File(sheet, o);
  EXPECT_TRUE(outcome.Imported) << outcome.Reason;
  const Lines rows = data_rows();
  ASSERT_EQ(rows.size(), 2u);
  // MAX_DEPTH 0: black; MAG1 exactly 2 takes the lower class; the largest
  // magnitude; depth in metres, negative.
  EXPECT_EQ(rows[0].substr(0, rows[0].find("|-10.0|")), "-105.2|40.1|0|14/0");
  EXPECT_NE(rows[0].find("|-10.0|4.5|"), std::string::npos) << rows[0];
  EXPECT_EQ(rows[0].substr(rows[0].size() - 12), "|-10000|3000") << rows[0];
  EXPECT_EQ(rows[1].substr(rows[1].size() - 8), "|0|30000") << rows[1];
}

TEST_F(InstrumentImport, seg_p1_points_are_marked_and_labelled_along_each_line) {
  EXPECT_EQ(Seg_P1_Degrees("4012345N ", 2), "40.12345");
  EXPECT_EQ(Seg_P1_Degrees("1051234W  ", 3), "-105.1234");
  EXPECT_EQ(Seg_P1_Degrees("40.5S", 2), "-40.5");

  // A SEG-P1 point line: line name at 2-17, point 18-25, latitude 27-35,
  // longitude 36-45, easting 46-53, northing 54-61.
  const auto point = [](const std::string& name, int number, double easting) {
    char text[80];
    std::snprintf(text, sizeof text, "S%-16s%8d %-9s%-10s%8.0f%8.0f", name.c_str(), number, "4012345N", "1051234W",
                  easting, 5000.0);
    return std::string(text) + "\r\n";
  };
  std::string text = "H0100 header\r\n";
  for (int k = 0; k < 19; ++k) text += "H more header\r\n";
  text += point("L1", 1, 1000) + point("L1", 2, 1500) + point("L1", 3, 2000) + point("L1", 4, 2100) +
          point("L2", 10, 9000) + point("L2", 11, 9100);
  TSegP1_Options o;
  o.INPUT_FILE = file("shots.sp1", text);
  o.MINIMUM_DISTANCE = 1000;
  sheet.Clear(10, 10);
  EXPECT_EQ(Import_Seg_P1_File(sheet, o).Rows_Written, 6u);
  EXPECT_EQ(data_rows(), (Lines{"L1|1|14/32768|L1-1|-105.1234|40.12345|1000|5000",
                                "L1|2|1/0||-105.1234|40.12345|1500|5000",
                                // Exactly the minimum distance away: unlabelled.
                                "L1|3|1/0||-105.1234|40.12345|2000|5000",
                                "L1|4|14/255|L1-4|-105.1234|40.12345|2100|5000",
                                "L2|10|14/32768|L2-10|-105.1234|40.12345|9000|5000",
                                "L2|11|14/255|L2-11|-105.1234|40.12345|9100|5000"}));
}

}  // namespace
