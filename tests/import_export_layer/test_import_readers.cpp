// The readers of the import formats: what they make of a file, and the
// files they refuse whole before anything of them is interpreted.
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "core/zardoz.h"
#include "import_export/import_layer/import_formats.h"
#include "platform/process.h"
#include "support/raw_rows.h"
#include "support/test_environment.h"

namespace {

namespace fs = std::filesystem;

class ImportReaders : public ::testing::Test {
 protected:
  ov_test::ScopedEnvironment environment;
  ov_test::TempFolder folder;

  std::string write(const std::string& name, const std::string& bytes) {
    ov_test::write_file(folder / name, bytes);
    return (folder / name).string();
  }
  // The cells of a group, row by row: "line:cell|cell".
  static std::vector<std::string> cells(const TRawGroup& group) { return ov_test::Raw_Cells(group); }
  // The fault a reading raises; empty when the file reads.
  static std::string fault(const TImportFormat& format, const std::string& file, const TReadOptions& options = {}) {
    try {
      Check_Import_File(format, file);
      format.Read(file, options);
    } catch (const EImportFault& error) {
      return error.Reason();
    }
    return {};
  }
  // Runs a Python script of openpyxl that writes the workbook `name`.
  std::string workbook(const std::string& name, const std::string& body) {
    const std::string maker = write("make_" + name + ".py", "import sys, openpyxl\nwb = openpyxl.Workbook()\n" + body +
                                                                "wb.save(sys.argv[1])\n");
    const auto started = platform::Start_Process({"/usr/bin/python3", maker, (folder / name).string()});
    EXPECT_EQ(started.error, 0);
    EXPECT_EQ(platform::Wait_Process(started.pid), 0);
    return (folder / name).string();
  }
  // A workbook of one sheet whose sheetData holds `rows` as written here:
  // openpyxl's workbook with its sheet part replaced, for orders and places
  // of cells that openpyxl itself does not write.
  std::string sheet_workbook(const std::string& name, const std::string& rows) {
    const std::string plain = workbook("plain_" + name, "ws = wb.active\nws['A1'] = 'x'\n");
    const std::string sheet = write(name + ".sheet.xml",
                                    "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
                                    "<sheetData>" + rows + "</sheetData></worksheet>");
    const std::string replacer = write("replace_sheet.py",
                                       "import sys, zipfile\n"
                                       "with zipfile.ZipFile(sys.argv[1]) as src, zipfile.ZipFile(sys.argv[2], 'w') as out:\n"
                                       "    for item in src.infolist():\n"
                                       "        data = src.read(item.filename)\n"
                                       "        if item.filename == 'xl/worksheets/sheet1.xml':\n"
                                       "            data = open(sys.argv[3], 'rb').read()\n"
                                       "        out.writestr(item.filename, data)\n");
    const auto started = platform::Start_Process({"/usr/bin/python3", replacer, plain, (folder / name).string(), sheet});
    EXPECT_EQ(started.error, 0);
    EXPECT_EQ(platform::Wait_Process(started.pid), 0);
    return (folder / name).string();
  }
};

TEST_F(ImportReaders, block_text_gives_every_block_with_its_lines_and_fields_in_place) {
  const std::string file = write("blocks.txt",
                                 "\xEF\xBB\xBF<LOCATIONS>\r\n"
                                 "Bore\tEasting\t\"Total\tDepth\"\r\n"
                                 "\tB\t\r\n"
                                 "  B-1 \t 100 \t30\r\n"
                                 "B-2\t\"1\t00\"\t \"a \"\"b\"\", c\" \r\n"
                                 "\r\n"
                                 "</LOCATIONS>\n\n<I-DATA>\rBore\tValue\rB-1\t1.5\r</I-Data>\r\n");
  const TRawFile raw = Read_Block_Text(file, {});
  ASSERT_EQ(raw.Groups.size(), 2u);
  const TRawGroup& locations = raw.Groups[0];
  EXPECT_EQ(locations.Name, "LOCATIONS");
  EXPECT_EQ(locations.Line, 1);
  // Quoted titles and fields are read as delimited text reads them: the
  // quotes go, a delimiter inside stays, a doubled quote is one.
  EXPECT_EQ(locations.Titles, (std::vector<std::string>{"Bore", "Easting", "Total\tDepth"}));
  EXPECT_EQ(locations.Titles_Line, 2);
  // Leading and trailing empty fields keep their places; cells lose their blanks.
  EXPECT_EQ(cells(locations), (std::vector<std::string>{"3:|B|", "4:B-1|100|30", "5:B-2|1\t00|a \"b\", c"}));
  EXPECT_EQ(cells(raw.Groups[1]), (std::vector<std::string>{"11:B-1|1.5"}));
  // With a blank as the delimiter every blank divides, a run of them
  // giving empty fields, and a quoted field keeps its blanks.
  TReadOptions blanks;
  blanks.Delimiter = ' ';
  const TRawFile spaced = Read_Block_Text(write("spaced.txt", "<A>\na b c\n1  \"x y\"\n</A>\n"), blanks);
  EXPECT_EQ(cells(spaced.Groups[0]), (std::vector<std::string>{"3:1||x y"}));
  // A file without tags is one block of all its lines.
  const TRawFile plain = Read_Block_Text(write("plain.txt", "a\tb\n1\t2\n"), {});
  ASSERT_EQ(plain.Groups.size(), 1u);
  EXPECT_EQ(plain.Groups[0].Name, "untitled");
  EXPECT_EQ(cells(plain.Groups[0]), (std::vector<std::string>{"2:1|2"}));
}

// Each file that cannot be read whole, and what the user is told.
TEST_F(ImportReaders, a_block_file_that_cannot_be_read_whole_is_refused_with_its_place) {
  const TImportFormat& blocks = Import_Format(Block_Text_Format);
  const std::string good = "<LITHOLOGY>\nBore\tDepth1\tDepth2\tLithology\nB-1\t0\t5\tSand\nB-1\t5\t9\tClay\n</LITHOLOGY>\n";
  fs::create_directories(folder / "a folder");
  const struct {
    std::string name, bytes, fault;
  } cases[] = {
      {"cut_in_a_row.txt", good.substr(0, good.find("\tClay")), "cut_in_a_row.txt, line 4: the block <LITHOLOGY>, opened on line 1, is not closed before the file ends; is the file cut short?"},
      {"short_row.txt", "<LITHOLOGY>\nBore\tDepth1\tDepth2\tLithology\nB-1\t0\t5\n</LITHOLOGY>\n", "short_row.txt, line 3: the row has 3 fields where the block <LITHOLOGY> has 4 columns (titles on line 2); is the file cut short, or a field missing?"},
      {"cut_in_the_block.txt", good.substr(0, good.find("</LITHOLOGY>")), "cut_in_the_block.txt, line 4: the block <LITHOLOGY>, opened on line 1, is not closed before the file ends; is the file cut short?"},
      {"cut_in_a_tag.txt", good.substr(0, good.rfind("LOGY>\n")), "cut_in_a_tag.txt, line 5: the tag \"</LITHO\" has no closing \">\"; is the file cut short?"},
      {"too_many.txt", "<LITHOLOGY>\nBore\tDepth1\nB-1\t0\t5\n</LITHOLOGY>\n", "too_many.txt, line 3: the row has 3 fields where the block <LITHOLOGY> has 2 columns (titles on line 2)."},
      {"wrong_tag.txt", "<A>\nx\n</B>\n", "wrong_tag.txt, line 3: the closing tag </B> does not close the block <A>, opened on line 1."},
      {"outside.txt", "<A>\nx\n</A>\nstray\n", "outside.txt, line 4: the line is outside every block."},
      {"nested.txt", "<A>\nx\n<B>\n", "nested.txt, line 3: the block <B> opens before the block <A>, opened on line 1, is closed."},
      {"open_quote.txt", "<LITHOLOGY>\nBore\tDepth1\tDepth2\tLithology\nB-1\t0\t5\t\"Clay, silty\n</LITHOLOGY>\n",
       "open_quote.txt, line 3: a quote opened on this line is not closed before the line ends."},
      {"after_quote.txt", "<LITHOLOGY>\nBore\tDepth1\tDepth2\tLithology\nB-1\t0\t5\t\"Clay\" silty\n</LITHOLOGY>\n",
       "after_quote.txt, line 3: text follows the closing quote of a field."},
      {"blank.txt", "\r\n  \r\n", "holds no data"},
      {"empty.txt", "", "is empty"},
      {"binary.txt", std::string("PK\x03\x04rest", 8), "is not a Block exchange text file"},
  };
  for (const auto& c : cases) {
    const std::string reason = fault(blocks, write(c.name, c.bytes));
    EXPECT_NE(reason.find(c.fault), std::string::npos) << c.name << ": " << reason;
  }
  EXPECT_NE(fault(blocks, (folder / "a folder").string()).find("a folder: it is a folder, not a file."), std::string::npos);
  EXPECT_NE(fault(blocks, (folder / "missing.txt").string()).find("missing.txt: the file does not exist."), std::string::npos);
  EXPECT_EQ(fault(blocks, write("good.txt", good)), "");
}

TEST_F(ImportReaders, a_delimited_table_reads_quoted_fields_and_refuses_a_quote_left_open) {
  const TImportFormat& table = Import_Format(Delimited_Table_Format);
  TReadOptions options;
  options.Delimiter = ',';
  const TRawFile raw = Read_Delimited_Table(
      write("assay.csv", "Hole,Depth,Note\n\"B-1\",1.5,\"sandy, \"\"wet\"\"\"\n B-2 ,2,\"two\nlines\"\nB-3,3,\n"), options);
  EXPECT_EQ(raw.Groups[0].Titles, (std::vector<std::string>{"Hole", "Depth", "Note"}));
  EXPECT_EQ(cells(raw.Groups[0]),
            (std::vector<std::string>{"2:B-1|1.5|sandy, \"wet\"", "3:B-2|2|two\nlines", "5:B-3|3|"}));
  EXPECT_NE(fault(table, write("open.csv", "Hole,Note\nB-1,\"never closed\nB-2,x\n"), options)
                .find("open.csv, line 2: a quote opened here is not closed before the file ends."),
            std::string::npos);
  EXPECT_NE(fault(table, write("short.csv", "Hole,Depth,Note\nB-1,2\n"), options)
                .find("short.csv, line 2: the row has 2 fields where the table has 3 columns"),
            std::string::npos);
}

TEST_F(ImportReaders, a_workbook_gives_its_sheets_with_typed_cells_and_their_places) {
  const std::string file = workbook("wells.xlsx",
                                    "ws = wb.active\nws.title = 'Location'\n"
                                    "ws['B2'] = 'Bore'\nws['C2'] = 'Easting'\nws['D2'] = None\n"
                                    "ws['B3'] = 'W-1'\nws['C3'] = 523200.5\n"
                                    "ws['B5'] = 'W-2'\nws['C5'] = '523200,00'\nws['D5'] = None\n");
  const TRawFile raw = Read_Workbook_Blocks(file, {});
  ASSERT_EQ(raw.Groups.size(), 1u);
  const TRawGroup& sheet = raw.Groups[0];
  EXPECT_TRUE(sheet.Worksheet);
  EXPECT_EQ(sheet.First_Column, 2);
  EXPECT_EQ(sheet.Titles, (std::vector<std::string>{"Bore", "Easting"}));
  EXPECT_EQ(cells(sheet), (std::vector<std::string>{"3:W-1|523200.5", "5:W-2|523200,00"}));
  EXPECT_EQ(sheet.Rows[0].Kind(1), TRawKind::Number);
  EXPECT_DOUBLE_EQ(sheet.Rows[0].Number(1), 523200.5);
  EXPECT_EQ(sheet.Rows[1].Kind(1), TRawKind::Text);
  EXPECT_EQ(Cell_Place(raw, sheet, 5, 1, "Easting"), "wells.xlsx, sheet Location, cell C5 (Easting)");
  // A sheet's cells cannot shift: a value beyond the titled columns is in a
  // column of its own, named as the sheet shows it.
  const std::string wide = workbook("wide.xlsx", "ws = wb.active\nws.title = 'Location'\nws.append(['Bore'])\n"
                                                 "ws.append(['W-1', 'stray'])\n");
  const TRawFile wider = Read_Workbook_Blocks(wide, {});
  EXPECT_EQ(wider.Groups[0].Titles, (std::vector<std::string>{"Bore", "Column B"}));
  EXPECT_EQ(cells(wider.Groups[0]), (std::vector<std::string>{"2:W-1|stray"}));
}

// A worksheet part may name its elements with a namespace prefix of its
// own ("x:row", "x:c"); its cells read as those of the plain part, whole
// numbers written as their digits and fractions in full.
TEST_F(ImportReaders, a_worksheet_with_prefixed_names_reads_as_the_plain_one) {
  workbook("plain_names.xlsx",
           "ws = wb.active\nws.title = 'Interval'\nws.append(['Bore', 'Depth1', 'Value'])\n"
           "ws.append(['B1', 0, 0.125])\nws.append(['B2', 999999999999999, -3])\n"
           "ws.append(['B3', 1e15, 12.5])\n");
  const std::string prefixer = write("prefix.py",
                                     "import re, sys, zipfile\n"
                                     "with zipfile.ZipFile(sys.argv[1]) as src, zipfile.ZipFile(sys.argv[2], 'w') as out:\n"
                                     "    for item in src.infolist():\n"
                                     "        data = src.read(item.filename)\n"
                                     "        if item.filename == 'xl/worksheets/sheet1.xml':\n"
                                     "            data = re.sub(rb'<(/?)([A-Za-z]+)', rb'<\\1x:\\2', data)\n"
                                     "            data = data.replace(b' xmlns=\"', b' xmlns:x=\"', 1)\n"
                                     "        out.writestr(item.filename, data)\n");
  const std::string prefixed = (folder / "prefixed.xlsx").string();
  const auto started =
      platform::Start_Process({"/usr/bin/python3", prefixer, (folder / "plain_names.xlsx").string(), prefixed});
  ASSERT_EQ(started.error, 0);
  ASSERT_EQ(platform::Wait_Process(started.pid), 0);
  const std::vector<std::string> expected = {"2:B1|0|0.125", "3:B2|999999999999999|-3", "4:B3|1E15|12.5"};
  for (const std::string& file : {(folder / "plain_names.xlsx").string(), prefixed}) {
    SCOPED_TRACE(file);
    const TRawFile raw = Read_Workbook_Blocks(file, {});
    ASSERT_EQ(raw.Groups.size(), 1u);
    EXPECT_EQ(raw.Groups[0].Titles, (std::vector<std::string>{"Bore", "Depth1", "Value"}));
    EXPECT_EQ(cells(raw.Groups[0]), expected);
    ASSERT_EQ(raw.Groups[0].Rows.size(), 3u);
    EXPECT_EQ(raw.Groups[0].Rows[1].Kind(1), TRawKind::Number);
    EXPECT_DOUBLE_EQ(raw.Groups[0].Rows[1].Number(1), 999999999999999.0);
  }
}

// A few kilobytes must not cost gigabytes: a value at a sheet's far corner,
// and a part that unpacks to far more than workbooks hold.
TEST_F(ImportReaders, a_workbook_is_laid_out_by_what_it_holds_not_by_what_it_claims) {
  const TImportFormat& format = Import_Format(Block_Workbook_Format);
  for (const char* corner : {"BL1048576", "P1048576"}) {
    const std::string file = workbook(std::string("corner_") + corner + ".xlsx",
                                      std::string("ws = wb.active\nws['A1'] = 'x'\nws['") + corner + "'] = 'y'\n");
    EXPECT_LT(fs::file_size(file), 20000u);
    const std::string reason = fault(format, file);
    EXPECT_NE(reason.find(std::string("the used range A1:") + corner + " of a worksheet spans"), std::string::npos)
        << reason;
    EXPECT_NE(reason.find("but holds 2 values"), std::string::npos) << reason;
  }
  // A sheet of one cell padded with 80 MB of blanks, which pack to almost nothing.
  workbook("plain.xlsx", "ws = wb.active\nws['A1'] = 'x'\n");
  const std::string padder = write("pad.py",
                                   "import sys, zipfile\n"
                                   "with zipfile.ZipFile(sys.argv[1]) as src, zipfile.ZipFile(sys.argv[2], 'w', "
                                   "zipfile.ZIP_DEFLATED) as out:\n"
                                   "    for item in src.infolist():\n"
                                   "        data = src.read(item.filename)\n"
                                   "        if item.filename == 'xl/worksheets/sheet1.xml':\n"
                                   "            data = data.replace(b'</worksheet>', b' ' * (80 << 20) + b'</worksheet>')\n"
                                   "        out.writestr(item.filename, data)\n");
  const std::string bomb = (folder / "bomb.xlsx").string();
  const auto started = platform::Start_Process({"/usr/bin/python3", padder, (folder / "plain.xlsx").string(), bomb});
  ASSERT_EQ(started.error, 0);
  ASSERT_EQ(platform::Wait_Process(started.pid), 0);
  EXPECT_LT(fs::file_size(bomb), 200000u);
  const std::string reason = fault(format, bomb);
  EXPECT_NE(reason.find("more than a workbook's data packs to; it is refused rather than unpacked"), std::string::npos)
      << reason;
}

// A sheet's rows as the import takes them, from sheets whose cells come in
// any order and place: the used range begins at the leftmost value of any
// row, so a later row may move the first column of all the rows before it;
// a place given twice holds its later value; rows and cells are in the
// sheet's order however the part gives them; empty texts at a row's end go,
// and a row of nothing else with them, while the titles keep the range's
// whole width.
TEST_F(ImportReaders, a_sheets_rows_hold_their_cells_in_the_places_of_the_sheet) {
  const auto text = [](const char* place, const char* value) {
    return std::string("<c r=\"") + place + "\" t=\"inlineStr\"><is><t>" + value + "</t></is></c>";
  };
  const auto number = [](const char* place, const char* value) {
    return std::string("<c r=\"") + place + "\"><v>" + value + "</v></c>";
  };
  const std::string left_later = "<row r=\"1\">" + text("C1", "Bore") + text("E1", "Depth") + "</row>" +
                                 "<row r=\"2\">" + text("C2", "W-1") + number("D2", "5") + "</row>" +
                                 "<row r=\"4\">" + number("B4", "7") + number("E4", "2.5") + "</row>";
  struct TCase {
    const char* name;
    std::string rows;
    bool titled;
    int first_column;
    std::vector<std::string> titles, cells;
  };
  const std::vector<TCase> cases = {
      {"left_later", left_later, true, 2, {"Column B", "Bore", "Column D", "Depth"}, {"2:|W-1|5", "4:7|||2.5"}},
      {"untitled", left_later, false, 2, {}, {"1:|Bore||Depth", "2:|W-1|5", "4:7|||2.5"}},
      {"out_of_order",
       "<row r=\"3\">" + number("A3", "3") + "</row><row r=\"1\">" + text("A1", "N") + text("B1", "M") + "</row>" +
           "<row r=\"2\">" + number("B2", "8") + number("A2", "1") + number("A2", "2") + "</row>",
       true, 1, {"N", "M"}, {"2:2|8", "3:3"}},
      // A number cell with an empty value is an empty text that still widens
      // the range; surrounding blanks of a text go.
      {"empty_ends",
       "<row r=\"1\">" + text("A1", "A") + text("B1", "B") + text("C1", "C") + "</row>" + "<row r=\"2\">" +
           number("A2", "1") + "<c r=\"C2\"><v/></c></row><row r=\"3\"><c r=\"D3\"><v/></c></row>" + "<row r=\"4\">" +
           text("A4", " W 1 ") + number("C4", "0.5") + "</row>",
       true, 1, {"A", "B", "C", "Column D"}, {"2:1", "4:W 1||0.5"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    TReadOptions options;
    options.Column_Titles = c.titled;
    const TRawFile raw = Read_Workbook_Blocks(sheet_workbook(std::string(c.name) + ".xlsx", c.rows), options);
    ASSERT_EQ(raw.Groups.size(), 1u);
    EXPECT_EQ(raw.Groups[0].First_Column, c.first_column);
    EXPECT_EQ(raw.Groups[0].Titles, c.titles);
    EXPECT_EQ(cells(raw.Groups[0]), c.cells);
  }
}

TEST_F(ImportReaders, a_cancel_during_the_reading_stops_it) {
  std::string text = "<A>\nx\n";
  for (int i = 0; i < 10000; ++i) text += "1\n";
  text += "</A>\n";
  const std::string file = write("long.txt", text);
  Zardoz_Cancelled = true;
  EXPECT_THROW(Read_Block_Text(file, {}), EZardozAbort);
  Zardoz_Cancelled = false;
}

}  // namespace

namespace {

// A data file of the log-plotting product: each section cut by its kind,
// the record that runs over lines whole with its tabs and line breaks, the
// terminators the product writes after single and multi-column values
// gone; a record the kind has no room for, and a file without its END-LOG:
// line, refused with the place.
TEST_F(ImportReaders, tallyra_sections_are_cut_by_their_kind) {
  const TImportFormat& format = Import_Format(Tallyra_Data_Format);
  const std::string file = write("W-1.dat",
                                 ":free\r\nSETUP:\t0\t25\t500\t600\t30\t\r\n"
                                 "TEXT-COLUMN:\tRemarks\r\n1.5\twet\tsandy\r\nstill wet^\r\nEND-DATA:\r\n"
                                 "HISTOGRAM:\tGold\r\n0\t2\t1.5^\r\n2\t4\t\r\nEND-DATA:\r\n"
                                 "MULTIHISTOGRAM:\r\n\"Cu\" \"Zn\"\r\n0\t2\t7^\t8^\r\nEND-DATA:\r\nEND-LOG:\r\n");
  ASSERT_EQ(fault(format, file), "");
  const TRawFile raw = format.Read(file, {});
  std::vector<std::string> groups;
  for (const TRawGroup& group : raw.Groups) {
    std::string titles;
    for (const std::string& title : group.Titles) titles += "," + title;
    groups.push_back(group.Kind + " " + group.Name + titles);
  }
  EXPECT_EQ(groups, (std::vector<std::string>{"FREE-TEXT FREE-TEXT", "SETUP SETUP,Reference,Total depth,Easting,Northing,Elevation",
                                              "TEXT-COLUMN Remarks,Depth,Text", "HISTOGRAM Gold,Top,Base,Value",
                                              "MULTIHISTOGRAM ,Top,Base,Cu,Zn"}));
  EXPECT_EQ(cells(raw.Groups[1]), (std::vector<std::string>{"2:0|25|500|600|30"}));
  EXPECT_EQ(cells(raw.Groups[2]), (std::vector<std::string>{"4:1.5|wet\tsandy\r\nstill wet"}));
  EXPECT_EQ(cells(raw.Groups[3]), (std::vector<std::string>{"8:0|2|1.5", "9:2|4|"}));
  EXPECT_EQ(cells(raw.Groups[4]), (std::vector<std::string>{"13:0|2|7|8"}));

  const struct {
    const char* text;
    const char* said;
  } refused[] = {
      {"SETUP:\t0\t1\t2\t3\t4\r\nHISTOGRAM:\tGold\r\n0\t2\t1.5\tstray\r\nEND-DATA:\r\nEND-LOG:\r\n",
       "W-2.dat, line 3: the row has 4 fields where the HISTOGRAM section \"Gold\" (line 2) has 3."},
      {"SETUP:\t0\t1\t2\t3\t4\r\nHISTOGRAM:\tGold\r\n0\r\nEND-DATA:\r\nEND-LOG:\r\n",
       "W-2.dat, line 3: the row has 1 field where the HISTOGRAM section \"Gold\" (line 2) needs 2"},
      {"SETUP:\t0\t1\t2\t3\t4\r\nHISTOGRAM:\tGold\r\n0\t2\t1.5\r\nEND-DATA:\r\n",
       "W-2.dat: the file ends without its END-LOG: line, so it was cut short (its last section begins on line 2)."},
      {"SETUP:\t0\t1\t2\t3\t4\t5\r\nEND-LOG:\r\n", "W-2.dat, line 1: the SETUP line has 6 fields where it has 5."},
      {"<LOCATIONS>\r\nEND-LOG:\r\n", "is not a Tallyra data file."},
  };
  for (const auto& r : refused) {
    const std::string said = fault(format, write("W-2.dat", r.text));
    EXPECT_NE(said.find(r.said), std::string::npos) << r.text << "\n" << said;
  }
}

// A CPT file's lines: five numbers then the soil (empty when there is
// none); a line short of its numbers, or a last line without its line end,
// is a file cut short.
TEST_F(ImportReaders, fugro_lines_are_five_numbers_and_the_soil) {
  const TImportFormat& format = Import_Format(Fugro_Cpt_Format);
  TReadOptions options;
  options.Skip_Lines = 2;
  const std::string file = write("a.cpt", "Date: 1\r\nJob: 2\r\n0.5 1.2\t0.03 2.5 0.1  Silty sand \r\n\r\n1 2 3 4 5\r\n");
  ASSERT_EQ(fault(format, file, options), "");
  EXPECT_EQ(cells(format.Read(file, options).Groups.at(0)),
            (std::vector<std::string>{"3:0.5|1.2|0.03|2.5|0.1|Silty sand", "5:1|2|3|4|5|"}));
  EXPECT_EQ(fault(format, write("b.cpt", "h\r\nh\r\n0.5 1.2 0.03\r\n"), options),
            "b.cpt, line 3: the line holds 3 of its five numbers, the friction ratio missing; is the file cut short?");
  EXPECT_EQ(fault(format, write("c.cpt", "h\r\nh\r\n0.5 1.2 0.03 2.5 0.1 Sand\r\n1 2 3 4 5 Cl"), options),
            "c.cpt, line 4: the last line has no line end; is the file cut short?");
}

}  // namespace

namespace {

bool never(std::string_view) { return false; }
TRawFile nothing(const std::string&, const TReadOptions&) { return {}; }

}  // namespace

// Every row of the table is a format with its reader and its files' masks;
// the dialogs' filters are made of the rows, the table takes any number of
// rows without moving one, and a name it has keeps its first row.
TEST(ImportFormatTable, every_row_has_its_reader_and_gives_its_dialog_filter) {
  for (const TImportFormat& format : Import_Formats()) {
    EXPECT_NE(format.Read, nullptr) << format.Name;
    EXPECT_NE(format.Looks_Like, nullptr) << format.Name;
    EXPECT_FALSE(std::string(format.Extensions).empty()) << format.Name;
    EXPECT_EQ(&Import_Format(format.Name), &format);
  }
  EXPECT_EQ(Import_Dialog_Filter(Import_Format(Block_Text_Format)), "Text Files (*.txt)|*.txt|All Files (*.*)|*.*");
  EXPECT_EQ(Import_Dialog_Filter(Import_Format(Block_Workbook_Format)),
            "Excel Files (*.xls,*.xlsx)|*.xls;*.xlsx|All Files (*.*)|*.*");
  EXPECT_EQ(Import_File_Filter(Import_Format(Tallyra_Data_Format)), "Tallyra Data (*.dat)|*.dat");
  // A row without a caption is shown by its name.
  EXPECT_EQ(Import_File_Filter(Import_Format(Fugro_Cpt_Format)), "Fugro CPT (*.out,*.txt,*.cpt)|*.out;*.txt;*.cpt");
  EXPECT_EQ(Qt_File_Filter("Excel Files (*.xls,*.xlsx)|*.xls;*.xlsx|All Files (*.*)|*.*"),
            "Excel Files (*.xls *.xlsx);;All Files (*.*)");

  const TImportFormat* first = &Import_Format(Block_Text_Format);
  static std::deque<std::string> names;
  for (int i = 0; i < 200; ++i) {
    names.push_back("Test format " + std::to_string(i));
    Add_Import_Format({names.back().c_str(), "tst", &never, &nothing});
  }
  EXPECT_EQ(&Import_Format(Block_Text_Format), first);
  EXPECT_EQ(Import_Format("Test format 199").Read, &nothing);
  Add_Import_Format({Block_Text_Format, "other", &never, &nothing});
  EXPECT_EQ(std::string(Import_Format(Block_Text_Format).Extensions), "txt");
  EXPECT_THROW(Import_Format("No such format"), EOvError);
}
