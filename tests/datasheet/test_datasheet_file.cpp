#include <gtest/gtest.h>

#include <chrono>

#include "core/polygon_list.h"
#include "datasheet_fixture.h"

namespace {

using ov_test::DatasheetTest;
using ov_test::read_file;
using ov_test::write_file;

// A current-format document around the given COLUMNS children and row text.
std::string document(const std::string& columns, const std::string& rows) {
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<OVDAT version=\"1.0\"><HEADER><NOTES/><DATUMS/><COLUMNS>" +
         columns + "</COLUMNS></HEADER><ROWDATA><![CDATA[" + rows + "]]></ROWDATA></OVDAT>";
}

std::string column(const std::string& title, const std::string& type, const std::string& unit,
                   const std::string& width = "40") {
  return "<COLUMN><TITLE>" + title + "</TITLE><WIDTH>" + width + "</WIDTH><TYPE>" + type + "</TYPE><UNIT>" + unit +
         "</UNIT></COLUMN>";
}

class DatasheetFileTest : public DatasheetTest {
 protected:
  std::string path(const std::string& name) const { return (project / name).string(); }
};

TEST_F(DatasheetFileTest, a_sheet_round_trips_its_columns_rows_and_projection_byte_for_byte) {
  TSuperGrid sheet(Generic_Personality);
  sheet.Define_Column(2, "Easting", ctXY, XY_UTM_Meters, 80);
  sheet.Define_Column(3, "Depth", ctZValue, Linear_Feet);
  sheet.Define_Column(4, "Lith", ctPicklist, Units_Undefined, 3);
  sheet.Define_Column(5, "Area", ctArea, Area_Acres);
  sheet.Notes = "first line\r\nsecond ]]> line";
  sheet.NumericFormat.DecimalSeparator = ",";
  sheet.NumericFormat.ThousandSeparator = ".";
  sheet.Unitz.LCS_Lat = 39.5;
  sheet.Unitz.LCS_Lon = -105.125;
  sheet.Unitz.SPC_Zone = 501;
  sheet.Unitz.Datum.Index = 7;
  sheet.Unitz.UTM_Zone = -12;
  // Row 2 blank, then data; row 5 off; row 6 holds only a switch "0".
  sheet.Add(2, 3, " 512,5 ");
  sheet.Add(3, 3, "10");
  sheet.Add(4, 3, " sand ");
  sheet.Add(2, 4, "513");
  sheet.Add(5, 4, "7");
  sheet.Add(2, 5, "514");
  sheet.Set_Row(5, false);
  sheet.Set_Row(6, false);
  sheet.Add(2, 7, "515");
  sheet.Add(3, 7, "x]]>y");
  sheet.XML_Save("site.ovDat", false);
  EXPECT_FALSE(sheet.Modified());
  const std::string bytes = read_file(project / "site.ovDat");
  EXPECT_TRUE(
      bytes.starts_with("<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<OVDAT version=\"1.0\">\r\n\t<HEADER>\r\n"
                        "\t\t<NOTES><![CDATA[first line\r\nsecond ]]"));
  EXPECT_NE(bytes.find("\t\t\t<THOUSANDS_SEPARATOR>.</THOUSANDS_SEPARATOR>\r\n"), std::string::npos);
  EXPECT_NE(bytes.find("<LCS_LON>-105.125</LCS_LON>"), std::string::npos);
  EXPECT_NE(bytes.find("<TYPE>XY</TYPE>\r\n\t\t\t\t<UNIT>XY_UTM_Meters</UNIT>"), std::string::npos);
  EXPECT_NE(
      bytes.find(
          "<ROWDATA><![CDATA[\r\n\r\n1\t512,5\t10\t sand \r\n1\t513\t\t\t7\r\n0\t514\r\n\r\n1\t515\tx]]]]><![CDATA[>y]]>"
          "</ROWDATA>\r\n</OVDAT>\r\n"),
      std::string::npos);

  TSuperGrid loaded(Generic_Personality);
  ASSERT_TRUE(loaded.XML_Load("site.ovDat"));
  EXPECT_FALSE(loaded.Modified());
  EXPECT_EQ(loaded.File_Name, "site.ovDat");
  EXPECT_EQ(loaded.ColCount(), 201);
  EXPECT_EQ(loaded.RowCount(), 100);
  EXPECT_EQ(loaded.Notes, sheet.Notes);
  EXPECT_EQ(loaded.NumericFormat.DecimalSeparator, ",");
  EXPECT_EQ(loaded.NumericFormat.ThousandSeparator, ".");
  EXPECT_EQ(loaded.Unitz.LCS_Lat, 39.5);
  EXPECT_EQ(loaded.Unitz.LCS_Lon, -105.125);
  EXPECT_EQ(loaded.Unitz.SPC_Zone, 501);
  EXPECT_EQ(loaded.Unitz.Datum.Index, 7);
  EXPECT_EQ(loaded.Unitz.UTM_Zone, -12);
  const struct {
    std::int32_t col;
    const char* title;
    std::int32_t type;
    TOV_Units unit;
    std::int32_t width;
  } columns[] = {{1, "", ctStatus, Units_Undefined, 22},
                 {2, "Easting", ctXY, XY_UTM_Meters, 80},
                 {3, "Depth", ctZValue, Linear_Feet, 60},
                 {4, "Lith", ctPicklist, Units_Undefined, 5},
                 {5, "Area", ctArea, Area_Acres, 60}};
  for (const auto& c : columns) {
    EXPECT_EQ(loaded.Cells(c.col, 0), c.title);
    EXPECT_EQ(loaded.ColType(c.col), c.type) << c.col;
    EXPECT_EQ(loaded.ColUnit(c.col), c.unit) << c.col;
    EXPECT_EQ(loaded.ColWidths(c.col), c.width) << c.col;
  }
  EXPECT_EQ(loaded.Cells(2, 1), "UTM Meters");
  // The blank first row is written as two empty lines, of which readers
  // drop the first: every row keeps its place.
  EXPECT_EQ(row_text(loaded, 2), "");
  EXPECT_EQ(row_text(loaded, 3), "1|512,5|10| sand ");
  EXPECT_EQ(row_text(loaded, 4), "1|513|||7");
  EXPECT_EQ(row_text(loaded, 5), "0|514");
  EXPECT_FALSE(loaded.RowEnabled(5));
  EXPECT_EQ(row_text(loaded, 6), "");
  EXPECT_TRUE(loaded.RowEnabled(6));
  EXPECT_EQ(row_text(loaded, 7), "1|515|x]]>y");
  EXPECT_EQ(GetVarFileName("GENERAL", "ATD_FILE_NAME", ""), path("site.ovDat"));
  EXPECT_EQ(Project_INI->ReadString("GENERAL", "ATD_FILE_NAME", ""), "site.ovDat");

  // A sheet without a thousands separator writes a blank, which reads as the
  // user's separator.
  TSuperGrid plain(Generic_Personality);
  plain.NumericFormat.ThousandSeparator.clear();
  plain.XML_Save(path("plain.ovDat"), false);
  EXPECT_NE(read_file(project / "plain.ovDat").find("<THOUSANDS_SEPARATOR> </THOUSANDS_SEPARATOR>"), std::string::npos);
  ASSERT_TRUE(plain.XML_Load(path("plain.ovDat")));
  EXPECT_EQ(plain.NumericFormat.ThousandSeparator, ",");

  loaded.XML_Save(path("again.ovDat"), false);
  TSuperGrid reloaded(Generic_Personality);
  ASSERT_TRUE(reloaded.XML_Load(path("again.ovDat")));
  reloaded.XML_Save(path("third.ovDat"), false);
  EXPECT_EQ(read_file(project / "again.ovDat"), read_file(project / "third.ovDat"));
}

TEST_F(DatasheetFileTest, a_widened_untitled_column_keeps_its_width_and_untouched_ones_are_left_out) {
  TSuperGrid sheet(Generic_Personality);
  // Every column titled with its number, as the datasheet window titles a
  // new sheet's columns.
  sheet.Clear(8, 10);
  for (std::int32_t col = 2; col < sheet.ColCount(); ++col)
    sheet.Define_Column(col, std::to_string(col), ctText, Units_Undefined, TSuperGrid::Default_Column_Width);
  sheet.Add(2, 2, "1");
  sheet.Add(3, 2, "2");
  sheet.Add(4, 2, "3");
  sheet.Set_ColWidths(3, 137);
  sheet.XML_Save("widths.ovDat", false);
  const std::string bytes = read_file(project / "widths.ovDat");
  // Columns 1 to 3 are written, column 4 (untitled, TEXT, default width) not.
  std::size_t columns = 0;
  for (std::size_t at = bytes.find("<COLUMN>"); at != std::string::npos; at = bytes.find("<COLUMN>", at + 1))
    ++columns;
  EXPECT_EQ(columns, 3u);
  TSuperGrid loaded(Generic_Personality);
  ASSERT_TRUE(loaded.XML_Load(path("widths.ovDat")));
  EXPECT_EQ(loaded.ColWidths(3), 137);
  EXPECT_EQ(loaded.Cells(4, 2), "3");
}

TEST_F(DatasheetFileTest, column_definitions_are_checked_against_their_types_on_loading) {
  write_file(
      project / "types.ovDat",
      document(column("Use", "STATUS", "") + column("A", "AREA", "Linear_Meters") + column("T", "TEXT", "Linear_Feet") +
                   column("V", "volume", "Volume_Liters") + column("C", "C", "", "2") +
                   column("Z", " ZVALUE ", " linear_feet ") + column("U", "", "no such unit"),
               "\r\n1\t2\t3"));
  TSuperGrid sheet(Generic_Personality);
  ASSERT_TRUE(sheet.XML_Load(path("types.ovDat")));
  const struct {
    std::int32_t type;
    TOV_Units unit;
  } expected[] = {{ctArea, Area_Square_Meters}, {ctText, Units_Undefined}, {ctText, Units_Undefined},
                  {ctColor, Units_Undefined},   {ctZValue, Linear_Feet},   {ctText, Units_Undefined}};
  for (std::int32_t k = 0; k < 6; ++k) {
    EXPECT_EQ(sheet.ColType(k + 2), expected[k].type) << k;
    EXPECT_EQ(sheet.ColUnit(k + 2), expected[k].unit) << k;
  }
  EXPECT_EQ(sheet.ColWidths(5), 5);
  EXPECT_EQ(row_text(sheet, 2), "1|2|3");
  // A blank thousands separator reads as the user's separator.
  EXPECT_EQ(sheet.NumericFormat.ThousandSeparator, ",");
}

TEST_F(DatasheetFileTest, the_row_count_follows_the_number_of_lines) {
  for (const int lines : {50, 98, 99, 250}) {
    std::string rows;
    for (int k = 0; k < lines; ++k) rows += (k ? "\r\n1\t" : "1\t") + std::to_string(k);
    write_file(project / "rows.ovDat", document(column("", "STATUS", ""), rows));
    TSuperGrid sheet(Generic_Personality);
    ASSERT_TRUE(sheet.XML_Load(path("rows.ovDat")));
    EXPECT_EQ(sheet.RowCount(), std::max(100, lines + 2)) << lines;
    EXPECT_EQ(sheet.Cells(2, lines + 1), std::to_string(lines - 1));
  }
}

TEST_F(DatasheetFileTest, rows_split_at_every_kind_of_line_end) {
  // Rows 2, 3, 4 as row_text shows them. The lines switch their rows off, so
  // that they stand out from the rows after them, which are switched on
  // ("1"); a blank line is an empty row.
  const struct {
    const char* rows;
    const char* expected[3];
  } cases[] = {
      {"0\ta\n0\tb", {"0|a", "0|b", "1"}},
      {"0\ta\r0\tb\r", {"0|a", "0|b", "1"}},
      {"0\ta\r\n0\tb\r\n", {"0|a", "0|b", "1"}},
      // A blank first line is no row; a blank line further down is one.
      {"\r\n0\ta\r\n\r\n0\tb", {"0|a", "", "0|b"}},
      {" \t\n0\ta\n\n0\tb", {"0|a", "", "0|b"}},
      {"0\ta\r\n\n0\tb", {"0|a", "", "0|b"}},
      // Later lines may fill more columns than the first.
      {"0\n0\ta\tb\tc\n0\tx", {"0", "0|a|b|c", "0|x"}},
  };
  for (const auto& c : cases) {
    write_file(project / "ends.ovDat", document(column("", "STATUS", "") + column("A", "TEXT", ""), c.rows));
    TSuperGrid sheet(Generic_Personality);
    ASSERT_TRUE(sheet.XML_Load(path("ends.ovDat"))) << c.rows;
    for (std::int32_t k = 0; k < 3; ++k) EXPECT_EQ(row_text(sheet, 2 + k), c.expected[k]) << c.rows << " row " << k;
    EXPECT_EQ(row_text(sheet, 5), "1") << c.rows;
  }
}

TEST_F(DatasheetFileTest, a_cell_with_tabs_or_line_ends_keeps_its_row_and_columns_on_saving) {
  // Multi-line texts reach cells through imports; the file separates cells
  // by tabs and rows by line ends, so each becomes a blank there.
  TSuperGrid sheet(Generic_Personality);
  sheet.Add(2, 2, "line one\r\nline two");
  sheet.Add(3, 2, "a\tb");
  sheet.Add(4, 2, "last\ncell");
  sheet.Add(2, 3, "cr\r\rends");
  sheet.Add(3, 3, "next");
  sheet.XML_Save("multi.ovDat", false);
  TSuperGrid loaded(Generic_Personality);
  ASSERT_TRUE(loaded.XML_Load(path("multi.ovDat")));
  EXPECT_EQ(row_text(loaded, 2), "1|line one line two|a b|last cell");
  EXPECT_EQ(row_text(loaded, 3), "1|cr  ends|next");
  EXPECT_EQ(row_text(loaded, 4), "1");
}

TEST_F(DatasheetFileTest, older_datasheets_are_converted_on_loading) {
  TSuperGrid sheet(Generic_Personality);
  ASSERT_TRUE(sheet.XML_Load((ov_test::data_folder() / "datasheet" / "older.atd").string()));
  EXPECT_FALSE(sheet.Modified());
  EXPECT_EQ(sheet.Cells(2, 0), "East");
  EXPECT_EQ(sheet.ColType(2), ctXY);
  EXPECT_EQ(sheet.ColUnit(2), XY_UTM_Meters);
  EXPECT_EQ(sheet.Cells(3, 0), "Tiefe \xC2\xB5");
  EXPECT_EQ(sheet.ColType(3), ctColor);
  EXPECT_EQ(sheet.ColWidths(3), 5);
  EXPECT_EQ(row_text(sheet, 2), "1|7|8");
  EXPECT_EQ(row_text(sheet, 3), "1");
  EXPECT_EQ(row_text(sheet, 4), "1|9|255");

  // A current-format sheet of an earlier version has no Use column.
  write_file(project / "nouse.ovDat", document(column("X", "TEXT", "") + column("2", "TEXT", ""), "10\t20\r\n11\t21"));
  ASSERT_TRUE(sheet.XML_Load(path("nouse.ovDat")));
  EXPECT_TRUE(sheet.Modified());
  EXPECT_EQ(sheet.ColType(1), ctStatus);
  EXPECT_EQ(sheet.Cells(2, 0), "X");
  EXPECT_EQ(sheet.Cells(3, 0), "3");
  EXPECT_EQ(row_text(sheet, 2), "1|10|20");
  EXPECT_EQ(row_text(sheet, 3), "1|11|21");
  EXPECT_EQ(sheet.Cells(1, 99), "1");
  EXPECT_NE(std::find(face.lines.begin(), face.lines.end(), "Updating/fixing older-format file ..."), face.lines.end());
}

TEST_F(DatasheetFileTest, missing_and_foreign_files_are_refused) {
  TSuperGrid sheet(Generic_Personality);
  sheet.Add(2, 2, "kept");
  EXPECT_FALSE(sheet.XML_Load("absent.ovDat"));
  EXPECT_EQ(sheet.Cells(2, 2), "kept");
  ASSERT_EQ(face.boxes.size(), 1u);
  EXPECT_EQ(face.boxes[0].lines.front(), "Unable to locate file \"" + path("absent.ovDat") + "\".");

  write_file(project / "grid.ovDat", "<?xml version=\"1.0\"?><OVGRD/>");
  try {
    sheet.XML_Load(path("grid.ovDat"));
    ADD_FAILURE() << "no error";
  } catch (const EOvError& error) {
    EXPECT_EQ(std::string(error.what()),
              "The file \"" + path("grid.ovDat") + "\" is not in the correct format (ovDat).");
  }
  EXPECT_EQ(sheet.Cells(2, 2), "");
  write_file(project / "broken.ovDat", "<OVDAT><HEADER></OVDAT>");
  EXPECT_THROW(sheet.XML_Load(path("broken.ovDat")), EOvError);
}

TEST_F(DatasheetFileTest, templates_keep_the_columns_and_leave_the_data_unsaved) {
  TSuperGrid sheet(Generic_Personality);
  sheet.Define_Column(2, "Sample", ctText, Units_Undefined);
  sheet.Add(2, 2, "S-1");
  sheet.Notes = "not in templates";
  dialogs.files.push_back(path("form"));
  sheet.File_Save_Template();
  EXPECT_TRUE(sheet.Modified());
  const std::string bytes = read_file(project / "form.ovDatTemplate");
  EXPECT_NE(bytes.find("<NOTES />"), std::string::npos);
  EXPECT_NE(bytes.find("<ROWDATA />"), std::string::npos);
  EXPECT_EQ(bytes.find("S-1"), std::string::npos);

  sheet.Set_Modified(false);
  dialogs.files.push_back(path("form.ovDatTemplate"));
  ASSERT_TRUE(sheet.File_New_From_Template());
  EXPECT_EQ(sheet.Cells(2, 0), "Sample");
  EXPECT_EQ(sheet.Cells(2, 2), "");
  EXPECT_EQ(sheet.File_Name, TSuperGrid::Untitled_File_Name());
}

TEST_F(DatasheetFileTest, saving_asks_for_a_name_when_the_sheet_has_none_or_an_older_format) {
  TSuperGrid sheet(Generic_Personality);
  sheet.Add(2, 2, "1");
  dialogs.files.push_back(path("named.ovDat"));
  sheet.File_Save();
  EXPECT_EQ(dialogs.asked.back(), "Save DataSheet As ...");
  EXPECT_EQ(sheet.File_Name, path("named.ovDat"));
  EXPECT_FALSE(sheet.Modified());

  sheet.File_Name = path("old.ATD");
  sheet.Add(2, 2, "2");
  sheet.File_Save();  // Save As cancelled
  EXPECT_EQ(face.boxes.back().lines.front().substr(0, 32), "Modifications to this file can't");
  EXPECT_EQ(sheet.File_Name, "old.ATD");
  EXPECT_TRUE(sheet.Modified());
  EXPECT_FALSE(std::filesystem::exists(project / "old.ATD"));
}

TEST_F(DatasheetFileTest, unsaved_changes_are_asked_about_before_the_sheet_is_replaced) {
  TSuperGrid sheet(Generic_Personality);
  EXPECT_TRUE(sheet.Can_Continue());
  sheet.Add(2, 2, "1");
  messages.answers = {TMessageAnswer::Cancel, TMessageAnswer::No};
  EXPECT_FALSE(sheet.File_New());
  EXPECT_EQ(sheet.Cells(2, 2), "1");
  EXPECT_EQ(messages.requests[0].title, "Save warning ...");
  EXPECT_EQ(messages.requests[0].text, "Do you want to save changes to the datasheet?");
  EXPECT_TRUE(sheet.File_New());
  EXPECT_EQ(sheet.Cells(2, 2), "");

  // Yes saves; a cancelled Save As keeps the sheet.
  sheet.Add(2, 2, "1");
  sheet.Place_Caption = "Utilities";
  messages.answers = {TMessageAnswer::Yes};
  EXPECT_FALSE(sheet.Can_Continue());
  EXPECT_EQ(messages.requests[2].text, "Do you want to save changes to the Utilities?");

  // A titled file is not asked about while the reminders are off.
  sheet.File_Name = path("titled.ovDat");
  SetVarBool("SYS", "REMINDERS", false);
  EXPECT_TRUE(sheet.Can_Continue());
  EXPECT_EQ(messages.requests.size(), 3u);
  SetVarBool("SYS", "REMINDERS", true);
  messages.answers = {TMessageAnswer::Yes};
  EXPECT_TRUE(sheet.Can_Continue());
  EXPECT_EQ(messages.requests.back().text, "Do you want to save changes to the Utilities?\n\n" + path("titled.ovDat"));
  EXPECT_TRUE(std::filesystem::exists(project / "titled.ovDat"));
}

// A script cannot name an untitled sheet: its changes are dropped without a
// question (a Yes would open a Save As nobody answers and refuse the
// replacement). A titled sheet is asked about as in the window.
TEST_F(DatasheetFileTest, a_script_replaces_an_untitled_sheet_without_asking_to_save_it) {
  ASSERT_TRUE(DNA);
  DNA->Set_Batch_Mode(true);
  TSuperGrid sheet(Generic_Personality);
  sheet.Add(2, 2, "1");
  SetVarBool("SYS", "REMINDERS", true);
  EXPECT_TRUE(sheet.File_New()) << "a Save As nobody answers refused the new sheet";
  EXPECT_EQ(sheet.Cells(2, 2), "");
  for (const auto& entry : std::filesystem::directory_iterator(project))
    EXPECT_EQ(entry.path().extension().string() == ".ovDat", false) << entry.path();

  // The console answers the question about a titled sheet with its default, Yes.
  sheet.File_Name = path("titled.ovDat");
  sheet.Add(2, 2, "2");
  EXPECT_TRUE(sheet.Can_Continue());
  EXPECT_TRUE(std::filesystem::exists(project / "titled.ovDat"));
  DNA->Set_Batch_Mode(false);
}

TEST_F(DatasheetFileTest, polygon_vertices_are_read_by_their_numbers) {
  write_file(project / "poly.ovDat", document(column("", "STATUS", "") + column("N", "TEXT", "") +
                                                  column("X", "TEXT", "") + column("Y", "TEXT", ""),
                                              "1\t2\t20\t200\r\n1\t0\t1.5\t10S\r\n1\t\t99\t99\r\n1\t1\t30\t300"));
  TSuperGrid sheet(Generic_Personality);
  TxyList list;
  ASSERT_TRUE(sheet.Load_XY_List(list, "poly.ovDat", 2, 3, 4));
  ASSERT_EQ(list.Population(), 4);
  const xy_type expected[] = {{1.5, -10}, {30, 300}, {20, 200}, {0, 0}};
  for (std::int32_t k = 0; k < 4; ++k) {
    xy_type point{};
    ASSERT_TRUE(list.Load(k, point));
    EXPECT_EQ(point.x, expected[k].x) << k;
    EXPECT_EQ(point.y, expected[k].y) << k;
  }
  EXPECT_FALSE(sheet.Load_XY_List(list, "absent.ovDat", 2, 3, 4));
}

TEST_F(DatasheetFileTest, large_sheets_save_and_load_in_seconds) {
  TSuperGrid sheet(Generic_Personality);
  const std::int32_t rows = 300000;
  sheet.Set_RowCount(rows + 2);
  for (std::int32_t col = 2; col < 22; ++col)
    for (std::int32_t row = 2; row < rows + 2; ++row) sheet.Set_Cells(col, row, std::to_string(row * 31 + col));
  const auto start = std::chrono::steady_clock::now();
  sheet.XML_Save(path("large.ovDat"), false);
  TSuperGrid loaded(Generic_Personality);
  ASSERT_TRUE(loaded.XML_Load(path("large.ovDat")));
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_EQ(loaded.RowCount(), rows + 2);
  EXPECT_EQ(loaded.Cells(21, rows + 1), std::to_string((rows + 1) * 31 + 21));
  EXPECT_LT(seconds, 10.0);
}

}  // namespace
