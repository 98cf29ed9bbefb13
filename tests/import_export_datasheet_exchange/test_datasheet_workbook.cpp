#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "exchange_sheet_fixture.h"
#include "import_export/datasheet_exchange/datasheet_workbook.h"

namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

// Lists a workbook's cells as openpyxl reads them: the sheet names, then
// "row|column|type|value" per filled cell of the first sheet, and "|format"
// after a cell whose number format is not the general one.
const char* const List_Cells =
    "import sys, openpyxl\n"
    "wb = openpyxl.load_workbook(sys.argv[1])\n"
    "print(','.join(wb.sheetnames))\n"
    "for row in wb.worksheets[0].iter_rows():\n"
    "    for c in row:\n"
    "        if c.value is not None:\n"
    "            shown = '' if c.number_format == 'General' else '|' + c.number_format\n"
    "            print('%d|%d|%s|%s%s' % (c.row, c.column, type(c.value).__name__, c.value, shown))\n";

class WorkbookExchange : public ov_test::ExchangeSheetTest {
 protected:
  Lines cells(const std::string& file) {
    Lines out;
    std::string text = python(List_Cells, {file}), line;
    for (char c : text) {
      if (c == '\n') {
        out.push_back(line);
        line.clear();
      } else {
        line += c;
      }
    }
    return out;
  }
  static TXlsOptions export_options(const std::string& file, bool titles, bool units) {
    TXlsOptions o;
    o.Xls_Output_File_name = file;
    o.Xls_export_include_header = titles;
    o.Xls_include_units = units;
    return o;
  }
  static TXlsOptions import_options(const std::string& file, bool header, bool process, bool one_row, int sheet = 1) {
    TXlsOptions o;
    o.Xls_File_name = file;
    o.Xls_File_Has_Header = header;
    o.Use_Header_Information = process;
    o.One_Header_Row = one_row;
    o.Sheet_Number = sheet;
    return o;
  }
};

// What openpyxl sees: the untitled sheet's worksheet name, titles and units,
// integers, reals, dates and texts as their own types, a switched-off row
// left out without a gap, and ".xlsx" added to a name without extension.
TEST_F(WorkbookExchange, an_export_opens_in_openpyxl_with_native_cell_types) {
  fill({"Name", "Count", "Grade", "Sampled", "Code"},
       {{"B-1", "12", "0.25", "3/15/2020", "$1F"},
        {"off", "1", "1", "1/1/2000", "x"},
        {"B-2", "-7", "1,234.5", "12/1/2021 6:30:00 PM", "007A"}});
  sheet.Define_Column(5, "Sampled", TSuperGrid::Get_ColType(std::string("DATE")), Units_Undefined);
  sheet.Define_Column(3, "Count", TSuperGrid::Get_ColType(Linear_Meters), Linear_Meters);
  sheet.Set_Row(sheet.First_Data_Row() + 1, false);
  ASSERT_TRUE(TXlsObject(sheet, export_options(path("out"), true, true)).Export_Data());
  ASSERT_TRUE(fs::exists(path("out.xlsx")));
  const Lines got = cells(path("out.xlsx"));
  const Lines expected = {"Orvane Data",
                          "1|1|str|Name",
                          "1|2|str|Count",
                          "1|3|str|Grade",
                          "1|4|str|Sampled",
                          "1|5|str|Code",
                          "2|1|str|TEXT",
                          "2|2|str|LINEAR_METERS",
                          "2|3|str|TEXT",
                          "2|4|str|DATE",
                          "2|5|str|TEXT",
                          "3|1|str|B-1",
                          "3|2|int|12",
                          "3|3|float|0.25",
                          "3|4|datetime|2020-03-15 00:00:00|yyyy-mm-dd",
                          "3|5|int|31",
                          "4|1|str|B-2",
                          "4|2|int|-7",
                          "4|3|float|1234.5|#,##0.0",
                          "4|4|datetime|2021-12-01 18:30:00|yyyy-mm-dd hh:mm:ss",
                          "4|5|str|007A"};
  EXPECT_EQ(got, expected);
}

TEST_F(WorkbookExchange, a_titled_sheet_names_its_worksheet_after_its_file) {
  EXPECT_EQ(TXlsObject::Worksheet_Name("/p/Wells 2020.ovDat"), "Wells 2020");
  EXPECT_EQ(TXlsObject::Worksheet_Name("/p/UNTITLED.ovDat"), "Orvane Data");
  EXPECT_EQ(TXlsObject::Worksheet_Name("/p/a[1]:b?.ovDat"), "a_1__b_");
  EXPECT_EQ(TXlsObject::Worksheet_Name("/p/" + std::string(40, 'w') + ".ovDat"), std::string(31, 'w'));
}

// Titles, units and types come back from the header rows; every cell comes
// back as it was written.
TEST_F(WorkbookExchange, export_then_import_restores_cells_titles_units_and_types) {
  fill({"Hole", "East", "Depth", "Date", "Note"},
       {{"B-1", "1000.5", "12", "3/15/2020", "fine sand, wet"}, {"B-2", "-3", "0.125", "1/2/2021", "Ünïcode"}});
  sheet.Define_Column(3, "East", TSuperGrid::Get_ColType(XY_UTM_Meters), XY_UTM_Meters);
  sheet.Define_Column(4, "Depth", TSuperGrid::Get_ColType(Linear_Feet), Linear_Feet);
  sheet.Define_Column(5, "Date", TSuperGrid::Get_ColType(std::string("DATE")), Units_Undefined);
  const Lines before = data_rows();
  ASSERT_TRUE(TXlsObject(sheet, export_options(path("round.xlsx"), true, true)).Export_Data());

  sheet.Clear(8, 12);
  ASSERT_TRUE(TXlsObject(sheet, import_options(path("round.xlsx"), true, true, false)).Import_Data());
  EXPECT_EQ(data_rows(), before);
  EXPECT_EQ(titles(6), (Lines{"Hole", "East", "Depth", "Date", "Note"}));
  EXPECT_EQ(sheet.ColUnit(3), XY_UTM_Meters);
  EXPECT_EQ(sheet.ColType(3), TSuperGrid::Get_ColType(XY_UTM_Meters));
  EXPECT_EQ(sheet.ColUnit(4), Linear_Feet);
  EXPECT_EQ(sheet.ColType(5), TSuperGrid::Get_ColType(std::string("DATE")));
  EXPECT_EQ(sheet.ColType(2), TSuperGrid::Get_ColType(std::string("TEXT")));
  EXPECT_TRUE(sheet.Modified());
}

// Numbers are numbers with every digit; a number whose written form the
// general format does not give keeps it through a format code of its own
// (trailing and leading zeros, grouping), and digits a double cannot hold,
// or digits joined by separators that group nothing, stay text. Every cell
// comes back as the sheet held it.
TEST_F(WorkbookExchange, numbers_keep_their_digits_and_their_written_form_both_ways) {
  fill({"East", "North", "Grade", "Code", "Total", "Share", "Account"},
       {{"512345.67", "4500000", "12.50", "007", "1,234.5", ".5", "12345678901234567890"},
        {"-0.125", "100000", "3.0", "0", "12,345,678", "0.05", "9007199254740993"},
        {"1,2,3", "1E-5", "+5", "-1.5E20"}});
  const Lines before = data_rows();
  ASSERT_TRUE(TXlsObject(sheet, export_options(path("digits.xlsx"), false, false)).Export_Data());
  EXPECT_EQ(cells(path("digits.xlsx")),
            (Lines{"Orvane Data", "1|1|float|512345.67", "1|2|int|4500000", "1|3|float|12.5|0.00", "1|4|int|7|000",
                   "1|5|float|1234.5|#,##0.0", "1|6|float|0.5|#.0", "1|7|str|12345678901234567890",
                   "2|1|float|-0.125", "2|2|int|100000", "2|3|int|3|0.0", "2|4|int|0", "2|5|int|12345678|#,##0",
                   "2|6|float|0.05", "2|7|str|9007199254740993", "3|1|str|1,2,3", "3|2|float|1e-05", "3|3|int|5",
                   "3|4|float|-1.5e+20"}));
  sheet.Clear(8, 12);
  ASSERT_TRUE(TXlsObject(sheet, import_options(path("digits.xlsx"), false, false, false)).Import_Data());
  Lines expected = before;
  expected[2].replace(expected[2].find("|+5|"), 4, "|5|");  // a sign is not a digit
  EXPECT_EQ(data_rows(), expected);

  // Another program's formats: one that shows every digit is kept, one that
  // would cut decimals is not.
  python(
      "import sys, openpyxl\n"
      "wb = openpyxl.Workbook()\n"
      "ws = wb.active\n"
      "for value, code in [(2.5, '0.000'), (2.345678, '0.00'), (1234567.891, 'General'), (4500000.0, 'General'),\n"
      "                    (0.1 + 0.2, 'General'), (42, '0.00;[Red]-0.00')]:\n"
      "    ws.append([value])\n"
      "    ws.cell(row=ws.max_row, column=1).number_format = code\n"
      "wb.save(sys.argv[1])\n",
      {path("formats.xlsx")});
  sheet.Clear(8, 12);
  ASSERT_TRUE(TXlsObject(sheet, import_options(path("formats.xlsx"), false, false, false)).Import_Data());
  EXPECT_EQ(data_rows(), (Lines{"2.500", "2.345678", "1234567.891", "4500000", "0.3", "42"}));
}

// A workbook another program wrote: header rows read as data unless they are
// processed, one filled cell a sheet of its own, every column kept.
TEST_F(WorkbookExchange, a_workbook_written_by_openpyxl_imports) {
  python(
      "import sys, datetime, openpyxl\n"
      "wb = openpyxl.Workbook()\n"
      "ws = wb.active\n"
      "ws.title = 'First'\n"
      "ws.append(['Hole', 'Depth', 'When', 'Flag'])\n"
      "ws.append(['H1', 2.5, datetime.datetime(2019, 7, 4), True])\n"
      "ws.append(['H2', 10, datetime.datetime(2019, 7, 5, 12, 0), False])\n"
      "wide = wb.create_sheet('Wide')\n"
      "wide.append(list(range(1, 13)))\n"
      "one = wb.create_sheet('One')\n"
      "one['A1'] = '  lonely  '\n"
      "wb.save(sys.argv[1])\n",
      {path("other.xlsx")});

  sheet.Clear(8, 12);
  ASSERT_TRUE(TXlsObject(sheet, import_options(path("other.xlsx"), true, false, false)).Import_Data());
  EXPECT_EQ(data_rows(), (Lines{"Hole|Depth|When|Flag", "H1|2.5|7/4/2019|True", "H2|10|7/5/2019 12:00:00 PM|False"}));

  sheet.Clear(8, 12);
  ASSERT_TRUE(TXlsObject(sheet, import_options(path("other.xlsx"), true, true, true)).Import_Data());
  EXPECT_EQ(titles(5), (Lines{"Hole", "Depth", "When", "Flag"}));
  EXPECT_EQ(data_rows(), (Lines{"H1|2.5|7/4/2019|True", "H2|10|7/5/2019 12:00:00 PM|False"}));

  // A sheet of seven data columns takes all twelve of the worksheet: the
  // import fills a fresh sheet as wide as the worksheet.
  sheet.Clear(8, 12);
  ASSERT_TRUE(TXlsObject(sheet, import_options(path("other.xlsx"), false, false, false, 2)).Import_Data());
  EXPECT_EQ(data_rows(), (Lines{"1|2|3|4|5|6|7|8|9|10|11|12"}));

  // One filled cell is the whole worksheet: nothing of the earlier sheet
  // stays beside it.
  fill({"A", "B"}, {{"keep", "this"}, {"and", "that"}});
  ASSERT_TRUE(TXlsObject(sheet, import_options(path("other.xlsx"), false, false, false, 3)).Import_Data());
  EXPECT_EQ(data_rows(), (Lines{"lonely"}));
}

TEST_F(WorkbookExchange, a_missing_file_or_worksheet_leaves_the_sheet_as_it_was) {
  fill({"A"}, {{"1"}, {"2"}});
  sheet.Set_Modified(false);
  EXPECT_FALSE(TXlsObject(sheet, import_options(path("none.xlsx"), false, false, false)).Import_Data());
  ASSERT_TRUE(TXlsObject(sheet, export_options(path("two.xlsx"), false, false)).Export_Data());
  EXPECT_FALSE(TXlsObject(sheet, import_options(path("two.xlsx"), false, false, false, 2)).Import_Data());
  ov_test::write_file(project / "fake.xlsx", "not a workbook");
  EXPECT_FALSE(TXlsObject(sheet, import_options(path("fake.xlsx"), false, false, false)).Import_Data());
  EXPECT_EQ(data_rows(), (Lines{"1", "2"}));
  EXPECT_FALSE(sheet.Modified());
  // Each refusal is one error message, naming the file and why, and is in
  // the import log.
  ASSERT_EQ(messages.requests.size(), 3u);
  EXPECT_NE(messages.requests[0].text.find("none.xlsx: the file does not exist"), std::string::npos)
      << messages.requests[0].text;
  EXPECT_NE(messages.requests[1].text.find("the worksheet number 2 (XLS2DATAGRID DATASHEET) is not among its 1 "
                                           "worksheets"),
            std::string::npos)
      << messages.requests[1].text;
  EXPECT_NE(messages.requests[2].text.find("fake.xlsx"), std::string::npos) << messages.requests[2].text;
  const std::string log = ov_test::read_file(project / "ImportError.log");
  EXPECT_NE(log.find("fake.xlsx"), std::string::npos) << log;

  // An empty name or a folder that does not exist writes nothing.
  EXPECT_FALSE(TXlsObject(sheet, export_options("", false, false)).Export_Data());
  EXPECT_FALSE(TXlsObject(sheet, export_options(path("no/such/folder/x.xlsx"), false, false)).Export_Data());
  const auto box_text = [&](std::size_t k) {
    std::string text;
    for (const std::string& line : face.boxes.at(k).lines) text += line + "\n";
    return text;
  };
  ASSERT_EQ(face.boxes.size(), 2u);
  EXPECT_NE(box_text(1).find("Message Number = 1096"), std::string::npos) << box_text(1);
  EXPECT_FALSE(fs::exists(path("no")));
}

}  // namespace
