// The datasheet's imports of field-instrument files: Garmin positions and
// times decoded as the export writes them, laser rangefinder records moved
// from the instrument's position, GPX points read element by element, and
// the built program importing a GPX file into a UTM project from a script
// (projected positions against GDAL's transformation of the same points).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/date_time.h"
#include "core/project_file_names.h"
#include "core/zardoz.h"
#include "core/text_conversions.h"
#include "tool_batch_fixture.h"
#include "import_export/import_layer/import_formats.h"
#include "tools/field_instrument_imports.h"
#include "import_export_vendor/vendor_files.h"

namespace {

namespace fs = std::filesystem;
using tool_test::Cell_Number;

// The second argument of Garmin_Position names the layout of the text: 1 for decimal degrees, 2
// for degrees and minutes, 3 for degrees, minutes and seconds. In layout 2, "N38 42.5 W105 30.25"
// gives 38 + 42.5 / 60 = 38.708333 and -(105 + 30.25 / 60) = -105.504167. The longitude comes back
// before the latitude, although the text has them the other way round.
TEST(GarminText, positions_and_times_as_the_export_writes_them) {
  double longitude = 0, latitude = 0;
  Garmin_Position("N38 42.5 W105 30.25", 2, longitude, latitude);
  // The expected value is written to six decimals, so the tolerance is half a unit of the sixth.
  EXPECT_NEAR(latitude, 38.708333, 5e-7);
  EXPECT_NEAR(longitude, -105.504167, 5e-7);
  Garmin_Position("S33 52 12 E151 12 36", 3, longitude, latitude);
  // The sign of S belongs to the whole sum, not to the degrees alone: 33 + 0.866667 + 0.003333 =
  // 33.87, then negated. Negating only the 33 would give -32.13.
  EXPECT_NEAR(latitude, -(33 + 52 / 60.0 + 12 / 3600.0), 1e-12);
  EXPECT_NEAR(longitude, 151 + 12 / 60.0 + 36 / 3600.0, 1e-12);
  Garmin_Position("N38.5 W105.25", 1, longitude, latitude);
  // An exact comparison is possible here because 38.5 and 105.25 have exact binary values and no
  // division takes place.
  EXPECT_EQ(latitude, 38.5);
  EXPECT_EQ(longitude, -105.25);
  // No position, a piece that is no number, a latitude without N or S.
  for (const char* bad : {"", "N38 4x.5 W105 30.25", "38 42.5 W105 30.25", "N38 42.5"}) {
    // Both variables still hold values of an earlier call when the loop starts, so the two zero
    // checks show that a failing call clears them. That holds too for "N38 42.5", whose latitude
    // alone could be read.
    EXPECT_FALSE(Garmin_Position(bad, 2, longitude, latitude)) << bad;
    EXPECT_EQ(latitude, 0);
    EXPECT_EQ(longitude, 0);
  }

  // The result is on the 24-hour clock with no leading zeros: 1:02:03 PM becomes 1 + 12 = 13,
  // hence "13:2:3". Noon keeps its 12, and a time without AM or PM passes through with its hours
  // unchanged.
  const std::pair<const char*, const char*> times[] = {{"4/5/2010 1:02:03 PM", "13:2:3"},
                                                       {"4/5/2010 12:00:00 PM", "12:0:0"},
                                                       {"4/5/2010 12:30:00 AM", "12:30:0"},
                                                       {"4/5/2010 23:59:58", "23:59:58"}};
  for (const auto& [text, expected] : times) {
    EXPECT_EQ(Garmin_Time(text), expected) << text;
    EXPECT_TRUE(Garmin_Date_Time_Reads(text)) << text;
  }
  // Day-first dates with dots and year-first dates with hyphens are accepted as well as the
  // month-first form with slashes. Only the check is tested on them, not the time made from them.
  for (const char* other : {"5.4.2010 13:02:03", "2010-04-05 1:02:03 PM"})
    EXPECT_TRUE(Garmin_Date_Time_Reads(other)) << other;
  // What Garmin_Time would turn into some time of day all the same.
  for (const char* bad : {"4/5/2010 1,5:00:0 PM", "13/5/2010 1:00:00", "2/30/2010 1:00:00", "4/5/2010 13:00:00 PM",
                          "4/5/2010 0:30:00 AM", "4/5/2010 1:60:00", "4/5/2010 1:00:00 XM", "4/5/2010", "nan", "31.4.2010 1:00:00",
                          "2010-13-01 1:00:00"})
    EXPECT_FALSE(Garmin_Date_Time_Reads(bad)) << bad;
}

// What the progress window was asked to show in its error boxes.
class TBoxFace : public IZardozFace {
 public:
  std::string errors;
  void Show_Line(const std::string&) override {}
  void Progress(int, const std::string&) override {}
  void Clear() override {}
  void Close() override {}
  // Answers at once, so a refusal that opens a box cannot hold up the test run waiting for a user.
  // The lines add up over all the boxes of one test.
  int Show_Box(const TZardozBox& box) override {
    for (const std::string& line : box.lines) errors += line + "\n";
    return mrOk;
  }
  int Confirm_Halt(const std::string&) override { return mrCancel; }
};

// The folder is kept at namespace scope because the hook is given the address of a free function,
// which has no fixture to read it from. SetUp must fill it before an importer asks for the
// project's folder.
std::string site_folder;
std::string Site_Folder() { return site_folder; }

// Runs the importers inside the test process on the fixture's own datasheet, with the project
// folder and the progress window's face pointed at the test. The script tests below use the same
// fixture but start the built program instead, and read back the files it saves.
class FieldImportTest : public tool_test::ToolBatchTest {
 protected:
  // The test framework builds a new fixture for each test, so every test starts with an unused
  // sheet and an empty error text.
  TSuperGrid sheet{Generic_Personality};
  TBoxFace face;
  // The base's set-up comes first because site is read straight after it. The two hooks are set
  // for the process, not for this object, so whatever is set here has to be undone in TearDown.
  void SetUp() override {
    ToolBatchTest::SetUp();
    site_folder = site.string();
    Set_Project_Folder_Source(&Site_Folder);
    Set_Zardoz_Face(&face);
  }
  // The face is a member of this fixture, so its pointer must be withdrawn before the fixture is
  // destroyed; otherwise the next importer to report something would call a dead object. The base
  // is torn down last, in the reverse of SetUp.
  void TearDown() override {
    Set_Zardoz_Face(nullptr);
    Set_Project_Folder_Source(nullptr);
    ToolBatchTest::TearDown();
  }
  // Takes a data row counted from 1 and lets the sheet turn it into a grid row. The column comes
  // first, as in Cells.
  std::string cell(std::int32_t col, std::int32_t data_row) const {
    return sheet.Cells(col, sheet.Grid_Row_Of(data_row));
  }
  // Reads the log anew at each call, and gives an empty text when no log was written, so a check
  // for a message fails with a plain mismatch instead of on opening a missing file.
  std::string Log() const {
    return fs::exists(site / "ImportError.log") ? ov_test::read_file(site / "ImportError.log") : std::string();
  }
};

// A record whose inclination counts as the elevation angle's complement
// stands straight up; counted the other way, 90 is level. Ids and symbols
// follow the points.
TEST_F(FieldImportTest, laser_records_are_points_moved_from_the_instrument) {
  // After the tag the fields used are the distance (first), the azimuth (third) and the
  // inclination (sixth). The blank line between the first two records takes no row: the second
  // record lands in row 3, directly below the first.
  const fs::path file = site / "survey.txt";
  std::ofstream(file) << "$LA1KA,100.0,F,45.0,D,x,0.0,D\r\n\r\n"
                      << "$LA1KA,100.0,F,45.0,D,x,90.0,D\r\n"
                      << "$LA1KA,50,F,180,D,x,90,D\r\n";
  TLaserImportOptions o;
  o.Source_File = file.string();
  // Three records numbered from 7 get the ids 7, 8 and 9.
  o.Save_Ids = true, o.Starting_Id = 7;
  o.Save_Symbol = true, o.Symbol = "22/255/1.5";
  // With a starting row of 2 the records fill data rows 2 to 4, and row 1 must stay empty.
  o.Starting_Row = 2;
  {
    TGU_Atlanta tool(sheet, o);
    ASSERT_TRUE(tool.Process());
  }
  EXPECT_EQ(cell(2, 1), "");
  EXPECT_EQ(cell(2, 2), "0.0");
  EXPECT_EQ(cell(3, 2), "0.0");
  // Inclination 0 gives an elevation angle of 90 - 0 = 90, so the whole distance of 100 goes into
  // the height and none into x and y.
  EXPECT_EQ(cell(4, 2), "100.0");
  EXPECT_EQ(cell(5, 2), "7");
  // Of the symbol's three parts only the first two reach the cell.
  EXPECT_EQ(cell(6, 2), "22/255");
  // Inclination 90 counted as the elevation angle's complement: level, 100
  // along azimuth 45.
  EXPECT_EQ(cell(2, 3), "70.71");
  // 100 * cos 45 = 70.7107, written with two decimals; x and y agree because azimuth 45 lies
  // midway between north and east.
  EXPECT_EQ(cell(3, 3), "70.71");
  EXPECT_EQ(cell(4, 3), "0.0");
  EXPECT_EQ(cell(5, 3), "8");
  // Azimuth 180 is due south, so a level shot of 50 gives y = -50.
  EXPECT_EQ(cell(3, 4), "-50.0");
  EXPECT_EQ(cell(5, 4), "9");
  // Three records make three rows: the row after the last one stays empty.
  EXPECT_EQ(cell(2, 5), "");

  o.LA_Format = true;
  // A second sheet is used so that no cell left by the first run can pass for a result of this
  // one. The other options carry over, so the points again start in row 2.
  TSuperGrid other(Generic_Personality);
  TGU_Atlanta level(other, o);
  ASSERT_TRUE(level.Process());
  // Counted the other way, 0 points straight down and 90 is level.
  EXPECT_EQ(other.Cells(4, other.Grid_Row_Of(2)), "-100.0");
  // The two conventions mirror each other about level: 90 - 90 and 90 - 90 reversed are both 0, so
  // this record gives the same x as before, while the record at 0 changes from +100 to -100.
  EXPECT_EQ(other.Cells(2, other.Grid_Row_Of(3)), "70.71");
  EXPECT_EQ(other.Cells(4, other.Grid_Row_Of(3)), "0.0");
}

// The files of the four tools that cannot be read whole: each refused with
// its first problem on stderr (a script's run) and in ImportError.log, and
// the datasheet keeps its cells.
TEST_F(FieldImportTest, damaged_files_are_refused_and_the_sheet_stays) {
  // A folder whose name ends like a GPX file: the name alone must not get it past the check for a
  // file.
  fs::create_directories(site / "folder.gpx");
  std::ofstream(site / "empty.txt").flush();
  // Writes a file and returns its path, so that the table of cases can create each file in the row
  // that uses it. Binary mode keeps the line ends exactly as given, which matters for the cases
  // about a missing last line end.
  const auto write = [this](const char* name, const std::string& text) {
    std::ofstream(site / name, std::ios::binary) << text;
    return (site / name).string();
  };
  // One whole record of zeros with 95 as the latitude at byte 8. By itself it has a valid length
  // and a latitude out of range; with one more byte it is 57 bytes long and must be refused for
  // its length.
  std::string gpl(56, '\0');
  const double north = 95;
  std::memcpy(&gpl[8], &north, 8);
  // The importer is held in a std::function because each lambda has a type of its own. The message
  // is a part of the expected text, not all of it.
  struct Case {
    std::string file;
    std::function<bool(TSuperGrid&, const std::string&)> import;
    const char* message;
  };
  // The messages count columns from 1 and fields from after the tag. "$LA1KA," is 7 characters, so
  // the distance starts at column 8. The record cut after "45.0,D" has the 4 fields 100.0, F, 45.0
  // and D out of 7, and column 21 is where that last D stands.
  const auto laser = [](TSuperGrid& s, const std::string& f) {
    TLaserImportOptions o;
    o.Source_File = f;
    TGU_Atlanta tool(s, o);
    return tool.Process();
  };
  // Waypoints are read in all the GPX cases, so a file holding only a track counts as having
  // nothing to import.
  const auto gpx = [](TSuperGrid& s, const std::string& f) {
    TGpxImportOptions o;
    o.Input_File = f;
    o.Waypoints = true;
    TGU_GpxImport tool(gpx_gq_waypoint_import_command, s, o);
    return tool.Process();
  };
  const auto garmin = [](TSuperGrid& s, const std::string& f) {
    TGarminImportOptions o;
    o.Input_File = f;
    TGU_GarminImport tool(s, o);
    return tool.Process();
  };
  const auto delorme = [](TSuperGrid& s, const std::string& f) {
    TGplImportOptions o;
    o.Input_File = f;
    TGU_GplImport tool(s, o);
    return tool.Process();
  };
  // The problem as ImportError.log lists it.
  const Case cases[] = {
      {write("cut.txt", "$LA1KA,100.0,F,45.0,D,x,0.0,D\r\n$LA1KA,100.0,F,45.0,D\r\n"), laser,
       "line 2, column 21: is missing: the record ends after 4 of its 7 fields"},
      {write("abc.txt", "$LA1KA,abc,F,45.0,D,x,0.0,D\r\n"), laser, "line 1, column 8 (Distance): 'abc' is not a number"},
      {write("other.txt", "GPS,1,2,3\r\n$LA1KA,100.0,F,45.0,D,x,0.0,D\r\n"), laser,
       "line 1, column 1: 'GPS,1,2,3' is no laser rangefinder record ($LA1KA)"},
      {(site / "folder.gpx").string(), gpx, "it is a folder, not a file"},
      {write("broken.gpx", "<gpx>\n <wpt lat=\"38.5\" lon=\"-105\"><name>A</name>\n</gpx>\n"), gpx, "line 3, column "},
      {write("far.gpx", "<gpx>\n <wpt lat=\"98.5\" lon=\"-105\"/>\n <wpt lat=\"38\" lon=\"-1O5\"/>\n</gpx>\n"), gpx,
       "line 2, column 2 (latitude): '98.5' is not a latitude (beyond 90 degrees); line 3, column 2 (longitude): '-1O5' "
       "is not a number"},
      {write("none.gpx", "<gpx><trk/></gpx>"), gpx, "the file holds no waypoints (wpt)"},
      // A time that is no date and time would be stored as text.
      {write("time.gpx", "<gpx>\n<wpt lat=\"38.5\" lon=\"-105.25\">\n <time>2024-05infT11:00:02Z</time></wpt></gpx>"),
       gpx, "line 3, column 2 (time): '2024-05infT11:00:02Z' is not a date and time (yyyy-mm-ddThh:mm:ssZ)"},
      {write("day.gpx", "<gpx><wpt lat=\"38.5\" lon=\"-105.25\"><time>2024-02-30T11:00:02Z</time></wpt></gpx>"),
       gpx, "'2024-02-30T11:00:02Z' is not a date and time"},
      {write("cutline.txt", "$LA1KA,100.0,F,45.0,D,x,0.0,D\r\n$LA1KA,100.0,F,45.0,D,x,0.0,D"), laser,
       "line 2: is the file's last line, and it has no line end: the file is cut short"},
      {write("track.txt", "Header\r\nTrackpoint\tN38 42.5 W105 30.25\t4/5/2010 1,5:00:0 PM\t1234 ft\t\r\n"),
       [](TSuperGrid& s, const std::string& f) {
         // This case needs its own importer because it reads track points, while the shared Garmin
         // lambda leaves Waypoints at its default.
         TGarminImportOptions o;
         o.Input_File = f;
         o.Waypoints = false;
         TGU_GarminImport tool(s, o);
         return tool.Process();
       },
       "line 2 (time): '4/5/2010 1,5:00:0 PM' is not a date and time (m/d/yyyy h:mm:ss AM or PM)"},
      {(site / "empty.txt").string(), garmin, "the file is empty"},
      {write("garmin.txt", "Header\r\nWaypoint\tA\tdesc\tx\tN38 42.5 W105 3O.25\t1234 ft\t\r\n"), garmin,
       "line 2 (position): 'N38 42.5 W105 3O.25' is no position of the chosen format"},
      {write("odd.gpl", gpl + "x"), delorme, "its 57 bytes are no whole number of 56-byte records"},
      {write("north.gpl", gpl), delorme, "(record 1 latitude): '95' is not a latitude"},
  };
  for (const Case& c : cases) {
    // Each case gets a new sheet with one marked cell. An importer that cleared the sheet or wrote
    // rows before it had checked the whole file would lose the mark.
    TSuperGrid kept(Generic_Personality);
    kept.Clear(5, 5);
    kept.Set_Cells(2, kept.First_Data_Row(), "keep");
    EXPECT_FALSE(c.import(kept, c.file)) << c.file;
    EXPECT_EQ(kept.Cells(2, kept.First_Data_Row()), "keep") << c.file;
    const std::string name = fs::path(c.file).filename().string();
    // The import layer's one outcome, on screen and in the log.
    EXPECT_NE(Log().find("Import refused"), std::string::npos) << Log();
    // Every case has a file name of its own, so finding the name ties the log's text to this file.
    // The log gives the name whether or not the folder stands before it.
    EXPECT_NE(Log().find(name), std::string::npos) << Log();
    EXPECT_NE(Log().find(c.message), std::string::npos) << c.message << "\n" << Log();
    EXPECT_NE(Log().find("Nothing was imported."), std::string::npos) << Log();
  }
}

// Points read as XML: a point spread over several lines is one row, its
// texts unchanged; a point without elevation or time still takes its row.
TEST_F(FieldImportTest, gpx_waypoints_and_track_points_a_row_each) {
  // The second waypoint has its attributes on two lines and no elevation or time, and the track
  // has two segments, so rows must follow elements and not lines. The elements are in the file's
  // default namespace and must still be found by their plain names.
  const fs::path file = site / "walk.gpx";
  std::ofstream(file) << R"(<?xml version="1.0"?>
<gpx version="1.1" creator="test" xmlns="http://www.topografix.com/GPX/1/1">
 <wpt lat="38.5" lon="-105.25"><ele>2100.5</ele><time>2010-04-05T13:02:03Z</time><name>CAMP</name><cmt>water</cmt></wpt>
 <wpt lat="38.6"
      lon="-105.3">
   <name>PEAK</name>
 </wpt>
 <trk><trkseg><trkpt lat="1.5" lon="2.5"><ele>10</ele></trkpt><trkpt lat="1.6" lon="2.6"/></trkseg>
      <trkseg><trkpt lat="1.7" lon="2.7"><time>2010-04-05T13:02:05.5+01:00</time></trkpt></trkseg></trk>
</gpx>
)";
  TGpxImportOptions o;
  o.Input_File = file.string();
  o.Waypoints = true;
  TGU_GpxImport waypoints(gpx_gq_waypoint_import_command, sheet, o);
  ASSERT_TRUE(waypoints.Process());
  std::string titles;
  // The titles are joined into one text, so a single comparison checks both their wording and
  // their order.
  for (int col = 2; col <= 7; ++col) titles += sheet.Column_Name(col) + "|";
  EXPECT_EQ(titles, "ID|Longitude|Latitude|Altitude|Date + Time|Comments|");
  EXPECT_EQ(cell(2, 1) + "|" + cell(3, 1) + "|" + cell(4, 1) + "|" + cell(5, 1) + "|" + cell(6, 1) + "|" + cell(7, 1),
            "CAMP|-105.25|38.5|2100.5|2010-04-05T13:02:03Z|water");
  // PEAK has no elevation; its altitude cell is empty and not 0, and the values after it do not
  // move to the left.
  EXPECT_EQ(cell(2, 2) + "|" + cell(3, 2) + "|" + cell(4, 2) + "|" + cell(5, 2), "PEAK|-105.3|38.6|");
  // The track points of the same file do not count as waypoints.
  EXPECT_EQ(cell(2, 3), "");

  TSuperGrid tracks(Generic_Personality);
  o.Waypoints = false;
  // Track points have no ID column, so every title moves one column to the left of its place in
  // the waypoint sheet: longitude is in column 2 and the time in column 5.
  TGU_GpxImport track(gpx_gq_track_import_command, tracks, o);
  ASSERT_TRUE(track.Process());
  EXPECT_EQ(tracks.Column_Name(2), "Longitude");
  EXPECT_EQ(tracks.Column_Name(5), "Date + Time");
  // Rows 1 to 3 expect 2.5, 2.6 and 2.7. The third point is in the second segment, so a new
  // segment neither starts a new table nor leaves an empty row.
  for (int row = 1; row <= 3; ++row)
    EXPECT_EQ(tracks.Cells(2, tracks.Grid_Row_Of(row)), "2." + std::to_string(4 + row)) << row;
  EXPECT_EQ(tracks.Cells(4, tracks.Grid_Row_Of(1)), "10");
  // The fraction of a second and the zone offset stay in the text; the time is not converted to
  // UTC.
  EXPECT_EQ(tracks.Cells(5, tracks.Grid_Row_Of(3)), "2010-04-05T13:02:05.5+01:00");
  EXPECT_EQ(tracks.Cells(2, tracks.Grid_Row_Of(4)), "");
}

TEST(DeLormeGpl, time_patterns) {
  double day = 0;
  ASSERT_TRUE(Try_Encode_Date(2010, 4, 5, day));
  // A date and time is a day number plus a fraction of a day: 13:02:03 is 46923 seconds, and 46923
  // / 86400 is about 0.5431.
  const double when = day + (13 * 3600 + 2 * 60 + 3) / 86400.0;
  // In these patterns n is the minute, which leaves m to the month. Doubled letters pad with a
  // zero and single ones do not, an am/pm mark switches the hours to the 12-hour clock and is
  // written in its own case, and quoted text is copied, so the d and y of "day" are not taken for
  // date parts.
  const std::pair<const char*, const char*> cases[] = {{"yyyy-mm-dd hh:nn:ss", "2010-04-05 13:02:03"},
                                                       {"d/m/yy h:n:s", "5/4/10 13:2:3"},
                                                       {"hh:nn am/pm", "01:02 pm"},
                                                       {"h:nn AM/PM", "1:02 PM"},
                                                       {"\"day\" dd", "day 05"}};
  for (const auto& [pattern, expected] : cases) EXPECT_EQ(Format_Date_Time_Pattern(pattern, when), expected) << pattern;
}

// Records of 56 bytes; time 0 seven hours west of Greenwich is the evening
// before.
// The GPX and rangefinder files are rows of the import layer's table: a
// workbook given as a GPX file is refused by the row's first-bytes check,
// and a GPX document in UTF-16 (by its byte-order mark) passes it and reads.
TEST_F(FieldImportTest, gpx_and_rangefinder_files_are_rows_of_the_format_table) {
  const std::string xml = "<gpx><wpt lat=\"38.5\" lon=\"-105.25\"><name>CAMP</name></wpt></gpx>";
  // The byte-order mark FF FE announces little-endian UTF-16, in which each ASCII character is its
  // own byte followed by a zero byte. This simple widening is right only while the document is
  // plain ASCII.
  std::string utf16 = "\xFF\xFE";
  for (const char c : xml) utf16 += std::string{c, '\0'};
  std::ofstream(site / "wide.gpx", std::ios::binary) << utf16;
  // The length is given because the bytes include zeros, at the first of which a string made from
  // the literal alone would end. PK 03 04 opens a ZIP archive, the container of an .xlsx workbook.
  std::ofstream(site / "book.gpx", std::ios::binary) << std::string("PK\x03\x04\0\0", 6);
  TGpxImportOptions o;
  o.Waypoints = true;
  o.Input_File = (site / "wide.gpx").string();
  TGU_GpxImport wide(gpx_gq_waypoint_import_command, sheet, o);
  ASSERT_TRUE(wide.Process());
  EXPECT_EQ(cell(2, 1) + "|" + cell(3, 1) + "|" + cell(4, 1), "CAMP|-105.25|38.5");
  TSuperGrid kept(Generic_Personality);
  kept.Clear(5, 5);
  kept.Set_Cells(2, kept.First_Data_Row(), "keep");
  o.Input_File = (site / "book.gpx").string();
  TGU_GpxImport book(gpx_gq_waypoint_import_command, kept, o);
  EXPECT_FALSE(book.Process());
  EXPECT_EQ(kept.Cells(2, kept.First_Data_Row()), "keep");
  EXPECT_NE(Log().find("it is not a GPX waypoints file"), std::string::npos) << Log();
  // Looks up each format by its constant and expects the row found to bear the same name, so a
  // lookup that fell back to some other row would fail.
  for (const char* name : {Gpx_Waypoint_Format, Gpx_Track_Format, Laser_Rangefinder_Format})
    EXPECT_EQ(std::string(Import_Format(name).Name), name);
}

TEST_F(FieldImportTest, gpl_records_a_row_each) {
  const fs::path file = site / "track.gpl";
  // Places the doubles at bytes 8, 16, 24 and 32 and the 4-byte time at 48, and leaves all other
  // bytes zero. The importer relies on these offsets, so they must change together with it.
  auto record = [](double latitude, double longitude, double altitude, double heading, std::uint32_t time) {
    std::string bytes(56, '\0');
    std::memcpy(&bytes[8], &latitude, 8);
    std::memcpy(&bytes[16], &longitude, 8);
    std::memcpy(&bytes[24], &altitude, 8);
    std::memcpy(&bytes[32], &heading, 8);
    std::memcpy(&bytes[48], &time, 4);
    return bytes;
  };
  std::ofstream(file, std::ios::binary) << record(38.5, -105.25, 100, 271.25, 0)
                                        << record(38.6, -105.3, 0, 0, 86400 + 3600);
  TGplImportOptions o;
  o.Input_File = file.string();
  o.Time_Format = "yyyy-mm-dd hh:nn";
  // The second record's time is 90000 seconds, 01:00 on 2 January 1970 in Greenwich; seven hours
  // earlier is 18:00 on 1 January. The first record's 0 becomes 17:00 on 31 December 1969, so a
  // negative local time has to work too.
  o.Gmt_Offset_Hours = -7;
  o.Output_Z_Units = Linear_Feet;
  {
    TGU_GplImport tool(sheet, o);
    ASSERT_TRUE(tool.Process());
  }
  EXPECT_EQ(cell(2, 1), "1969-12-31 17:00");
  EXPECT_EQ(cell(2, 2), "1970-01-01 18:00");
  EXPECT_EQ(Cell_Number(sheet, 3, 1), -105.25);
  EXPECT_EQ(Cell_Number(sheet, 4, 2), 38.6);
  EXPECT_NEAR(Cell_Number(sheet, 7, 1), 328.08, 0.05);  // 100 m in feet, to the unit's decimals
  // The heading is written with one decimal: 271.25 becomes 271.3.
  EXPECT_EQ(Cell_Number(sheet, 8, 1), 271.3);
  EXPECT_EQ(cell(2, 3), "");

}

// A UTM project (zone 14, metres): the Utilities page's GPX waypoint
// import from a script writes each point's UTM position and its elevation
// in the project's output units, read back from the script's datasheet
// output.
TEST_F(FieldImportTest, a_gpx_file_into_a_utm_project_from_a_script) {
  // Longitude -102.25 lies a quarter of a degree west of zone 14, which starts at -102, and so
  // belongs to zone 13 by itself. The expected easting is the one of zone 14: the project's zone
  // decides, not the point's longitude.
  std::ofstream(site / "wells.gpx") << R"(<gpx><wpt lat="31.5" lon="-102.25"><ele>762</ele><name>W1</name></wpt></gpx>)";
  // The old unit rows are deleted before the new ones are inserted, so that none is left to
  // compete with them. The refresh comes last, when all the rows are in place, and before the
  // import that depends on them.
  const std::string units =
      "SQL:\r\nDELETE FROM [ProjectInfo] WHERE [Category] = 'DBUnits' OR ([Category] = 'Units' AND [Item] = "
      "'Output Units')\r\nSQL-END:\r\n"
      "SQL:\r\nINSERT INTO [ProjectInfo] ([Category], [Item], [Value]) VALUES ('DBUnits', 'Coordinate Type', "
      "'XY_UTM_Meters')\r\nSQL-END:\r\n"
      "SQL:\r\nINSERT INTO [ProjectInfo] ([Category], [Item], [Value]) VALUES ('DBUnits', 'Z Units', "
      "'Linear_Meters')\r\nSQL-END:\r\n"
      "SQL:\r\nINSERT INTO [ProjectInfo] ([Category], [Item], [Value]) VALUES ('DBUnits', 'UTM Zone', '14')\r\n"
      "SQL-END:\r\n"
      "SQL:\r\nINSERT INTO [ProjectInfo] ([Category], [Item], [Value]) VALUES ('DBUnits', 'UTM Datum', '22')\r\n"
      "SQL-END:\r\n"
      "SQL:\r\nINSERT INTO [ProjectInfo] ([Category], [Item], [Value]) VALUES ('Units', 'Output Units', "
      "'XY_UTM_Meters')\r\nSQL-END:\r\nEXECUTE: refresh_database\r\n";
  std::ofstream(site / "Run.ocl") << units
                                  << "DEFINE: GPX_WAYPOINT_IMPORT INPUT_FILE wells.gpx\r\n"
                                     "DEFINE: GENERAL DATASHEET_OUTPUT Points.ovDat\r\n"
                                     "EXECUTE: gpx_gu_waypoint_import\r\n"
                                     "DEFINE: GPX_WAYPOINT_IMPORT INPUT_FILE missing.gpx\r\n"
                                     "DEFINE: GENERAL DATASHEET_OUTPUT Missing.ovDat\r\n"
                                     "EXECUTE: gpx_gu_waypoint_import\r\n";
  const ov_test::batch_run result = ov_test::Run_Batch_Script(site / "Run.ocl");
  // One failing line is enough for exit code 1, even though the import before it worked and saved
  // its sheet.
  EXPECT_EQ(result.exit_code, 1) << "the missing file's line fails the script";
  EXPECT_NE(result.errors.find("Run.ocl:25: error: Import refused: missing.gpx: the file does not exist "
                               "(GPX_WAYPOINT_IMPORT INPUT_FILE). Nothing was imported."),
            std::string::npos)
      << result.errors;
  // The refusal has to reach the log as well as stderr. The line number 25 expected on stderr is
  // the second import's EXECUTE: the units take 19 lines, and each import takes 3.
  EXPECT_NE(ov_test::read_file(site / "ImportError.log").find("the file does not exist"), std::string::npos);
  const auto points = load_sheet(site / "Points.ovDat");
  EXPECT_EQ(points->Column_Name(7), "ProjectX");
  EXPECT_EQ(points->Column_Name(10), "Comments");
  // GDAL: -102.25 31.5 from EPSG:4326 to EPSG:32614 is 191290.253, 3489594.427.
  EXPECT_NEAR(Cell_Number(*points, 7, 1), 191290.3, 0.051);
  // The cells hold one decimal, so rounding can move a value by up to 0.05; the tolerance is just
  // above that.
  EXPECT_NEAR(Cell_Number(*points, 8, 1), 3489594.4, 0.051);
  // The file's elevation and the project's output are both in metres, so 762 stays as it is; a
  // conversion to feet would give 2500.
  EXPECT_EQ(Cell_Number(*points, 9, 1), 762);
  // An output name was set for the failed import as well, but a refused import must not leave a
  // sheet under it.
  EXPECT_FALSE(fs::exists(site / "Missing.ovDat"));
}

// A file of each datasheet import of a field instrument, intact and then
// damaged, imported by a user's script with the sheet saved after each: the
// intact file's sheet holds its values, the damaged one fails its line
// with the place of the damage, says so in ImportError.log, and saves no
// sheet and leaves the earlier one as it was.
struct TScriptImport {
  // The command, section and key make up the script lines "DEFINE: Section Key File" and "EXECUTE:
  // Command", so one loop can serve every importer.
  const char* Command;
  const char* Section;
  const char* Key;
  const char* File;
  // These are the whole contents of the two files. They are std::string because the GPL records
  // contain zero bytes, at which a C string would end.
  std::string Intact, Damaged;
  // Cells of the intact sheet: column, data row 1, text.
  std::vector<std::pair<std::int32_t, std::string>> Cells;
  // What stderr says of the damaged file after "Import refused: ".
  std::string Refusal;
  // Script lines to put before the imports, such as units. It stands last and has a default so
  // that rows without such lines can leave it out; its lines shift the line number expected in the
  // error.
  std::string More_Lines = {};
};

std::string gpl_record(double latitude, double longitude, double altitude, double heading, std::uint32_t seconds) {
  std::string record(56, '\0');
  const double values[] = {latitude, longitude, altitude, heading, 0};
  // The five values fill bytes 8 to 47, one double after the other, and the time follows at 48.
  for (int k = 0; k < 5; ++k) std::memcpy(&record[8 + 8 * k], &values[k], 8);
  std::memcpy(&record[48], &seconds, 4);
  return record;
}

// Each pair is a position counted from 1 and the text that starts there. The longitude takes
// positions 193 to 200, so the first 196 characters end after its "1001". Latitude and longitude
// have five decimals implied: 3245678 is read as 32.45678.
const std::string Wcs_Line =
    ov_test::Fixed({{1, "2"}, {2, "42"}, {4, "329"}, {7, "31234"}, {12, "00"}, {14, "A"}, {15, "ACME OIL"},
                    {45, "SMITH RANCH"}, {75, "7"}, {81, "SPRABERRY TREND"}, {111, "990102"}, {140, "870315"},
                    {146, " 8000"}, {151, "OIL"}, {154, "3"}, {156, "GRID0001"}, {166, ov_test::Right("2145000", 10)},
                    {176, ov_test::Right("10250000", 10)}, {186, "3245678"}, {193, "10010000"}, {201, "G"},
                    {202, " 2500"}});

// Two of the damaged files start with the intact record and spoil only the second, so they also
// show that a good first record is not kept by itself. In the track file, column 50 is where the
// <time> tag starts, not the text inside it.
std::vector<TScriptImport> Script_Imports() {
  return {
      {"gpx_gq_track_import", "GPX_TRACK_IMPORT", "INPUT_FILE", "track.gpx",
       "<gpx>\n<trk><trkseg>\n<trkpt lat=\"38.5\" lon=\"-105.25\"><ele>1612.5</ele><time>2024-05-01T11:00:02Z</time>"
       "</trkpt>\n</trkseg></trk></gpx>\n",
       "<gpx>\n<trk><trkseg>\n<trkpt lat=\"38.5\" lon=\"-105.25\"><ele>1612.5</ele><time>2024-05infT11:00:02Z</time>"
       "</trkpt>\n</trkseg></trk></gpx>\n",
       {{2, "-105.25"}, {3, "38.5"}, {4, "1612.5"}, {5, "2024-05-01T11:00:02Z"}},
       "track.gpx: line 3, column 50 (time): '2024-05infT11:00:02Z' is not a date and time"},
      // 1234 feet are 376 metres.
      {"garmin_2_tv", "GARMIN_TXT", "INPUT_FILE", "points.txt",
       "Header\tName\r\nWaypoint\tW1\tCamp\tx\tN38 42.5 W105 30.25\t1234 ft\t\r\n",
       "Header\tName\r\nWaypoint\tW1\tCamp\tx\tN38 42.5 W105 30.25\t1234 ft\t",
       {{2, "W1"}, {3, "Camp"}, {6, "376"}, {7, "-105.504167"}, {8, "38.708333"}},
       "points.txt: line 2: is the file's last line, and it has no line end: the file is cut short",
       "DEFINE: GARMIN_TXT INPUT_Z_UNITS Feet\r\nDEFINE: GARMIN_TXT OUTPUT_Z_UNITS Meters\r\n"},
      // 1714561202 s after 1970 is 2024-05-01 11:00:02 UTC.
      {"delorme_gpl_2_tv", "DELORME_GPL", "INPUT_FILE", "track.gpl", gpl_record(38.5, -105.25, 1600, 45, 1714561202),
       gpl_record(38.5, -105.25, 1600, 45, 1714561202) + gpl_record(95, -105.25, 1600, 45, 1714561262),
       {{2, "2024-05-01 11:00:02"}, {3, "-105.25"}, {4, "38.5"}, {8, "45.0"}},
       "track.gpl: (record 2 latitude): '95' is not a latitude"},
      // 100 along azimuth 45, level.
      {"laser_atlanta_2_tv", "LA_IMPORT", "SOURCE_FILE", "shots.txt", "$LA1KA,100.0,F,45.0,D,x,90.0,D\r\n",
       "$LA1KA,100.0,F,45.0,D,x,90.0,D\r\n$LA1KA,10O.0,F,45.0,D,x,90.0,D\r\n", {{2, "70.71"}, {3, "70.71"}, {4, "0.0"}},
       "shots.txt: line 2, column 8 (Distance): '10O.0' is not a number"},
      // Cut inside the last record's longitude: "1001" would read as 0.01001.
      {"tobin_wcs_2_tv", "TOBIN2GU", "INPUT_FILE", "wells.txt", Wcs_Line + "\r\n", Wcs_Line.substr(0, 196),
       {{2, "31234"}, {11, "32.45678"}, {14, "-100.1"}, {21, "8,000"}},
       "wells.txt: line 1: is the file's last line, and it has no line end: the file is cut short"},
  };
}

TEST_F(FieldImportTest, each_import_from_a_script_saves_its_sheet_or_nothing) {
  for (const TScriptImport& c : Script_Imports()) {
    SCOPED_TRACE(c.Command);
    // Both outputs carry the command's name, so a sheet saved by an earlier case cannot pass for
    // one of this case.
    const fs::path good = site / (std::string(c.Command) + "_good.ovDat");
    const fs::path bad = site / (std::string(c.Command) + "_bad.ovDat");
    std::ofstream(site / c.File, std::ios::binary) << c.Intact;
    std::ofstream(site / ("damaged_" + std::string(c.File)), std::ios::binary) << c.Damaged;
    // With the log of the case before removed, a log found after the run must come from this run.
    fs::remove(site / "ImportError.log");
    const std::string define = "DEFINE: " + std::string(c.Section) + " " + c.Key + " ";
    std::ofstream(site / "Run.ocl") << c.More_Lines << define << c.File << "\r\nDEFINE: GENERAL DATASHEET_OUTPUT "
                                    << good.filename().string() << "\r\nEXECUTE: " << c.Command << "\r\n"
                                    << define << "damaged_" << c.File << "\r\nDEFINE: GENERAL DATASHEET_OUTPUT "
                                    << bad.filename().string() << "\r\nEXECUTE: " << c.Command << "\r\n";
    const ov_test::batch_run result = ov_test::Run_Batch_Script(site / "Run.ocl");
    // The script ends in failure because of its second import, yet the sheet of the first must
    // exist: a later refusal does not take back what was already saved.
    EXPECT_EQ(result.exit_code, 1) << result.errors;
    const int line = std::count(c.More_Lines.begin(), c.More_Lines.end(), '\n') + 6;
    EXPECT_NE(result.errors.find("Run.ocl:" + std::to_string(line) + ": error: Import refused: damaged_" + c.Refusal),
              std::string::npos)
        << result.errors;
    // Once: no second report of the same refusal.
    EXPECT_EQ(result.errors.find("error:", result.errors.find("error: Import refused") + 1), std::string::npos)
        << result.errors;
    ASSERT_TRUE(fs::exists(site / "ImportError.log"));
    // Refusal begins with the file's name, so putting "damaged_" before it gives the name of the
    // damaged file followed by the place and the problem.
    EXPECT_NE(ov_test::read_file(site / "ImportError.log").find("damaged_" + c.Refusal), std::string::npos)
        << ov_test::read_file(site / "ImportError.log");
    EXPECT_FALSE(fs::exists(bad));
    ASSERT_TRUE(fs::exists(good));
    const auto sheet = load_sheet(good);
    for (const auto& [col, text] : c.Cells) EXPECT_EQ(sheet->Cells(col, sheet->Grid_Row_Of(1)), text) << col;
    // The intact file holds one record, so the second data row must be empty.
    EXPECT_EQ(sheet->Cells(2, sheet->Grid_Row_Of(2)), "");
  }
}

// A unit option that names no unit fails the command before a file is read.
TEST_F(FieldImportTest, a_garmin_unit_that_names_no_unit_fails_the_command) {
  // The input file exists, so the command cannot be failing for want of it.
  std::ofstream(site / "points.txt") << "Waypoint\tW1\tCamp\tx\tN38 42.5 W105 30.25\t1234 ft\t\r\n";
  std::ofstream(site / "Run.ocl") << "DEFINE: GARMIN_TXT INPUT_FILE points.txt\r\nDEFINE: GARMIN_TXT OUTPUT_Z_UNITS "
                                     "Furlongs\r\nDEFINE: GENERAL DATASHEET_OUTPUT Points.ovDat\r\nEXECUTE: garmin_2_tv\r\n";
  const ov_test::batch_run result = ov_test::Run_Batch_Script(site / "Run.ocl");
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_NE(result.errors.find("Run.ocl:4: error: GARMIN_TXT OUTPUT_Z_UNITS 'Furlongs' names no unit"),
            std::string::npos)
      << result.errors;
  EXPECT_FALSE(fs::exists(site / "Points.ovDat"));
}

}  // namespace
