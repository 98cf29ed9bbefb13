#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "exchange_fixture.h"
#include "import_export/exchange/import_readers.h"
#include "import_export/exchange/workbook_reader.h"
#include "platform/process.h"

namespace {

using ov_test::ExchangeTest;

struct TReadBlock {
  std::string title, name;
  std::vector<std::string> titles;
  std::vector<std::vector<std::string>> rows;
};

// Every block the reader returns, copied before the next call reuses it.
std::vector<TReadBlock> Read_All(TCustomReader& reader) {
  std::vector<TReadBlock> blocks;
  reader.FirstBlock();
  while (reader.NextBlock()) {
    TInputBlock& block = reader.Block();
    TReadBlock copy{block.Title, block.Name, block.ColTitles, {}};
    for (int r = 0; r < block.LineCount(); ++r) {
      std::vector<std::string> row;
      for (int c = 0; c < block.ColCount; ++c) row.push_back(block.Cell(r, c));
      copy.rows.push_back(row);
    }
    blocks.push_back(copy);
  }
  return blocks;
}

using Rows = std::vector<std::vector<std::string>>;
using Titles = std::vector<std::string>;

class BlockReaderTest : public ExchangeTest {
 protected:
  std::vector<TReadBlock> Read_Text(const std::string& text, TASCIIReader& reader) {
    reader.Set_File_Name(write("blocks.txt", text).string());
    reader.GetAvailableBlocks();
    return Read_All(reader);
  }
  // The workbook `name` that a Python script of openpyxl writes: `body`
  // fills `wb`, whose active sheet is `ws`.
  std::filesystem::path openpyxl_workbook(const std::string& name, const std::string& body) {
    const std::filesystem::path maker = write(
        "make_" + name + ".py", "import random, sys, openpyxl\nwb = openpyxl.Workbook()\nws = wb.active\n" + body +
                                    "wb.save(sys.argv[1])\n");
    const auto started = platform::Start_Process({"/usr/bin/python3", maker.string(), file(name).string()});
    EXPECT_EQ(started.error, 0);
    EXPECT_EQ(platform::Wait_Process(started.pid), 0);
    return file(name);
  }
};

TEST_F(BlockReaderTest, text_blocks_are_found_by_title_in_any_case_and_unknown_ones_skipped) {
  TASCIIReader reader;
  // The export writes the data-track blocks under their upper-cased keys,
  // which the reader's own list does not know (their titles are I-Data ...).
  const auto blocks = Read_Text(
      "<LOCATIONS>\r\nBorehole\tEasting\tNorthing\r\nBH-1\t100\t200\r\n\r\n  BH-2\t110\t210  \r\n</LOCATIONS>\r\n\r\n"
      "<INTERVAL>\r\nBorehole\tDepth1\r\nBH-1\t1\r\n</INTERVAL>\r\n"
      "<lith type>\nName\nSand\n</lith type>\n",
      reader);
  ASSERT_EQ(blocks.size(), 2u);
  EXPECT_EQ(blocks[0].title, "Location");
  EXPECT_EQ(blocks[0].name, "LOCATIONS");
  EXPECT_EQ(blocks[0].titles, (Titles{"Borehole", "Easting", "Northing"}));
  EXPECT_EQ(blocks[0].rows, (Rows{{"BH-1", "100", "200"}, {"BH-2", "110", "210"}}));
  EXPECT_EQ(blocks[1].title, "LithType");
  EXPECT_EQ(reader.AvailableBlocks, (Titles{"Locations", "Interval", "Lith Type"}));
  EXPECT_EQ(log_text(), "");

  // Once the title of Interval is the name found in the file, the block is read.
  for (auto& entry : reader.ExpectedBlocks)
    if (entry == "Interval=I-Data") entry = "Interval=INTERVAL";
  const auto again = Read_All(reader);
  ASSERT_EQ(again.size(), 3u);
  EXPECT_EQ(again[1].title, "Interval");
  EXPECT_EQ(again[1].rows, (Rows{{"BH-1", "1"}}));
}

TEST_F(BlockReaderTest, a_wrong_closing_tag_is_reported_and_a_missing_one_ends_the_block_at_the_end) {
  TASCIIReader reader;
  const auto blocks = Read_Text(
      "<Locations>\nBorehole\nBH-1\n</Lithology>\n<Lithology>\nBorehole\tDepth1\tDepth2\tLith\nBH-1\t0\t2\tSand\n", reader);
  ASSERT_EQ(blocks.size(), 2u);
  EXPECT_EQ(blocks[0].rows, (Rows{{"BH-1"}}));
  EXPECT_EQ(blocks[1].title, "Lithology");
  EXPECT_EQ(blocks[1].rows, (Rows{{"BH-1", "0", "2", "Sand"}}));
  EXPECT_EQ(ErrorObj->ErrorCount, 1);
  const std::string log = log_text();
  EXPECT_NE(log.find("ASCII Reader error:"), std::string::npos) << log;
  EXPECT_NE(log.find(" unmatched closing tag: </Lithology>\r\n Looking for 'Locations'"), std::string::npos) << log;
}

TEST_F(BlockReaderTest, a_file_without_tags_is_one_untitled_block_and_fields_split_as_the_format_says) {
  TASCIIReader reader;
  // Two delimiters between titles give two titles; a quoted title keeps its
  // delimiter; empty fields stay where they are, leading ones too (a line
  // that lost them would shift its fields by a column).
  const auto blocks =
      Read_Text("Name\t\tValue\t\"A\tB\"\n\t\tonly\nx\t\tz\nfirst\tsecond\tthird\tfourth\tfifth\n", reader);
  ASSERT_EQ(blocks.size(), 1u);
  EXPECT_EQ(blocks[0].title, "untitled");
  EXPECT_EQ(blocks[0].name, "untitled");
  EXPECT_EQ(blocks[0].titles, (Titles{"Name", "Value", "\"A\tB\""}));
  EXPECT_EQ(blocks[0].rows, (Rows{{"", "", "only"}, {"x", "", "z"}, {"first", "second", "third"}}));
  EXPECT_EQ(reader.Block().LineWidth(), 25);
}

TEST_F(BlockReaderTest, lines_before_the_first_tag_form_an_untitled_block_that_takes_the_tag_as_its_end) {
  TASCIIReader reader;
  const auto blocks = Read_Text("a\tb\n1\t2\n<Locations>\nBorehole\nBH-1\n</Locations>\n", reader);
  ASSERT_GE(blocks.size(), 1u);
  EXPECT_EQ(blocks[0].title, "untitled");
  EXPECT_EQ(blocks[0].rows, (Rows{{"1", "2"}}));
  EXPECT_NE(log_text().find("Looking for 'untitled'"), std::string::npos);
}

TEST_F(BlockReaderTest, find_block_reads_one_block_and_column_lookup_ignores_case) {
  TASCIIReader reader;
  reader.Set_File_Name(write("blocks.txt", "<Unit System>\nCoordinate Type\nXY\n</Unit System>\n"
                                           "<Locations>\nBorehole\tDepth1\nBH-9\t4\n</Locations>\n")
                           .string());
  reader.GetAvailableBlocks();
  ASSERT_TRUE(reader.FindBlock("LOCATIONS"));
  ASSERT_TRUE(reader.NextBlock());
  EXPECT_EQ(reader.Block().Title, "Location");
  EXPECT_EQ(reader.Block().ColumnByName("depth1"), 1);
  EXPECT_THROW(
      {
        try {
          reader.Block().ColumnByName("Depth2");
        } catch (const EOvError& error) {
          EXPECT_STREQ(error.what(), "The column 'Depth2' was not found in input block");
          throw;
        }
      },
      EOvError);
  EXPECT_FALSE(reader.FindBlock("Lithology"));
}

TEST_F(BlockReaderTest, delimiter_test_keeps_a_delimiter_found_and_guesses_another) {
  const struct {
    const char* text;
    const char* given;
    bool result;
    const char* after;
  } cases[] = {{"a\tb\n", "\t", true, "\t"},
               {"a;b\n", "\t", false, ";"},
               {"a,b;c\n", "\t", false, ","},
               {"a\xC2\xA6" "b\n", "\t", false, "\xC2\xA6"},
               {"ab\n", ",", false, ","},
               {"<Locations>\n</Locations>\n", "\t", false, "\t"}};
  for (const auto& c : cases) {
    TASCIIReader reader;
    reader.Set_File_Name(write("delimited.txt", c.text).string());
    std::string delimiter = c.given;
    EXPECT_EQ(reader.TestDelimiter(delimiter), c.result) << c.text;
    EXPECT_EQ(delimiter, c.after) << c.text;
  }
}

TEST_F(BlockReaderTest, a_missing_file_and_a_cancel_stop_the_reader) {
  TASCIIReader missing;
  missing.Set_File_Name(file("none.txt").string());
  try {
    missing.GetAvailableBlocks();
    FAIL() << "no exception";
  } catch (const EOvError& error) {
    EXPECT_EQ(std::string(error.what()), "File \"" + file("none.txt").string() + "\" does not exist.");
  }
  TASCIIReader reader;
  reader.Set_File_Name(write("blocks.txt", "<Locations>\nBorehole\nBH-1\n</Locations>\n").string());
  reader.GetAvailableBlocks();
  Zardoz_Cancelled = true;
  EXPECT_FALSE(reader.NextBlock());
}

TEST_F(BlockReaderTest, penetrometer_files_give_the_lines_with_readings_as_one_location_block) {
  TPenReader reader;
  reader.Set_File_Name(write("cone.txt", "Site 4, probe 2\nDepth,Blows\n0.1,N=4,BH-4\nremark\n0.2,N=7,BH-4\n").string());
  reader.GetAvailableBlocks();
  EXPECT_EQ(reader.AvailableBlocks, (Titles{"Locations"}));
  EXPECT_TRUE(reader.FindBlock("LOCATIONS"));
  reader.Block().hasColTitles = false;
  const auto blocks = Read_All(reader);
  ASSERT_EQ(blocks.size(), 1u);
  EXPECT_EQ(blocks[0].title, "Location");
  EXPECT_TRUE(blocks[0].titles.empty());
  EXPECT_EQ(blocks[0].rows, (Rows{{"0.1", "N=4", "BH-4"}, {"0.2", "N=7", "BH-4"}}));
}

// blocks.xlsx and blocks.xls were written by openpyxl and by xlwt, so that
// the workbook reader is tested on files of other writers.
TEST_F(BlockReaderTest, workbook_sheets_are_read_in_the_order_of_the_expected_list) {
  TExcelReader reader;
  reader.Set_File_Name((ov_test::data_folder() / "exchange" / "blocks.xlsx").string());
  reader.GetAvailableBlocks();
  EXPECT_EQ(reader.AvailableBlocks, (Titles{"Lithology", "Empty", "Unit System"}));
  reader.ExpectedBlocks = {"Units=Unit System", "Lithology=LITHOLOGY", "Point=P-Data", "Location=Location"};
  const auto blocks = Read_All(reader);
  ASSERT_EQ(blocks.size(), 2u);  // the missing P-Data sheet ends the walk
  EXPECT_EQ(blocks[0].title, "Units");
  EXPECT_EQ(blocks[0].rows, (Rows{{"XY_LCS_Meters"}}));
  EXPECT_EQ(blocks[1].title, "Lithology");
  // The used range starts at B2; its empty third title becomes "Column C".
  EXPECT_EQ(blocks[1].titles, (Titles{"Borehole", "Depth1", "Column C", "Lith"}));
  ASSERT_EQ(blocks[1].rows.size(), 3u);
  EXPECT_EQ(blocks[1].rows[0], (std::vector<std::string>{"BH-1", "0", "2.5", "Sand"}));
  EXPECT_EQ(blocks[1].rows[1], (std::vector<std::string>{"BH-1", "2.5", "7.125", "True"}));
  EXPECT_EQ(blocks[1].rows[2][0], "BH-2");
  EXPECT_EQ(blocks[1].rows[2][3], "");
  EXPECT_NE(blocks[1].rows[2][1].find("2024"), std::string::npos) << blocks[1].rows[2][1];
  const std::string log = log_text();
  EXPECT_NE(log.find("Error reading worksheet"), std::string::npos) << log;
  EXPECT_NE(log.find("P-Data"), std::string::npos) << log;

  ASSERT_TRUE(reader.FindBlock("lithology"));
  ASSERT_TRUE(reader.NextBlock());
  EXPECT_EQ(reader.Block().Title, "Lithology");
}

// A script's set-up looks at a sheet just before the import reads the same
// open workbook whole: the import takes the sheet from what the look kept,
// once, and reads it again from the file after that.
TEST_F(BlockReaderTest, a_taken_workbook_hands_over_the_sheet_read_before_once) {
  // Rows of text that does not pack, so that a second reading of the sheet
  // must go to the file again.
  const std::filesystem::path copy = openpyxl_workbook(
      "kept.xlsx", "random.seed(7)\nws.title = 'Location'\nws.append(['Bore', 'Note'])\n"
                   "for k in range(3000): ws.append(['B%d' % k, '%032x' % random.getrandbits(128)])\n");
  ASSERT_FALSE(HasFailure());
  TExcelReader reader;
  reader.Keep_Sheets_Read = true;
  reader.Set_File_Name(copy.string());
  reader.GetAvailableBlocks();
  reader.ExpectedBlocks = {"Location=Location"};
  ASSERT_TRUE(reader.FindBlock("location"));
  ASSERT_TRUE(reader.NextBlock());
  EXPECT_EQ(reader.Block().ColTitles, (Titles{"Bore", "Note"}));
  const std::unique_ptr<TWorkbookReader> workbook = reader.Take_Workbook();
  ASSERT_TRUE(workbook);
  // The file emptied after the look: the sheet is still had, from what was
  // kept, and only once.
  write("kept.xlsx", "");
  const TWorkbookRange kept = workbook->Used_Range(0);
  EXPECT_EQ(kept.Rows, 3001);
  EXPECT_EQ(kept.Columns, 2);
  EXPECT_EQ(kept.At(3000, 0).Text, "B2999");
  EXPECT_THROW(workbook->Used_Range(0), EOvError);
}

// The set-up's look at the Location sheet reads only its columns: the
// titles, ColCount and width must be what a full read gives, with or without
// a title row, and a kept sheet must still reach the import whole.
TEST_F(BlockReaderTest, a_look_at_a_sheets_columns_matches_the_full_read_without_its_rows) {
  // A sheet whose title row has gaps and whose used range begins left of
  // it, in a later row.
  const std::filesystem::path gaps = openpyxl_workbook(
      "gaps.xlsx", "ws.title = 'Gaps'\nws['C1'] = 'Bore'\nws['E1'] = 'Depth'\nws['C2'] = 'W-1'\n"
                   "ws['B4'] = 7\nws['E4'] = 2.5\n");
  ASSERT_FALSE(HasFailure());
  const std::filesystem::path fixture = ov_test::data_folder() / "exchange" / "blocks.xlsx";
  struct TCase {
    std::string sheet;
    bool titles, keep;
    std::filesystem::path source;
  };
  const TCase cases[] = {{"Lithology", true, false, fixture},  {"Lithology", false, false, fixture},
                         {"Lithology", true, true, fixture},   {"Unit System", true, false, fixture},
                         {"Unit System", false, true, fixture}, {"Empty", true, false, fixture},
                         {"Gaps", true, false, gaps},          {"Gaps", true, true, gaps},
                         {"Gaps", false, false, gaps}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.sheet + (c.titles ? " titled" : " untitled") + (c.keep ? " kept" : ""));
    const std::filesystem::path source = c.source, copy = file("look.xlsx");
    std::filesystem::copy_file(source, copy, std::filesystem::copy_options::overwrite_existing);
    const auto open = [&](TExcelReader& reader, const std::filesystem::path& path) {
      reader.Keep_Sheets_Read = c.keep;
      reader.Set_File_Name(path.string());
      reader.Block().hasColTitles = c.titles;
      reader.GetAvailableBlocks();
      reader.ExpectedBlocks = {"Sheet=" + c.sheet};
      return reader.FindBlock(c.sheet);
    };
    TExcelReader full, look;
    ASSERT_TRUE(open(full, source));
    ASSERT_TRUE(open(look, copy));
    ASSERT_EQ(full.NextBlock(), look.NextBlockTitles());
    const TInputBlock &all = full.Block(), &columns = look.Block();
    EXPECT_EQ(columns.Title, all.Title);
    EXPECT_EQ(columns.ColTitles, all.ColTitles);
    EXPECT_EQ(columns.ColCount, all.ColCount);
    EXPECT_EQ(columns.LineWidth(), all.LineWidth());
    EXPECT_EQ(columns.LineCount(), 0);
    if (!c.keep) continue;
    const std::unique_ptr<TWorkbookReader> workbook = look.Take_Workbook();
    ASSERT_TRUE(workbook);
    const auto& sheets = workbook->Sheet_Names();
    const int sheet = static_cast<int>(std::find(sheets.begin(), sheets.end(), c.sheet) - sheets.begin());
    ASSERT_LT(sheet, static_cast<int>(sheets.size()));
    // Emptied, the file cannot give the sheet again: the import gets it from the look.
    write("look.xlsx", "");
    const TWorkbookRange kept = workbook->Used_Range(sheet);
    EXPECT_EQ(kept.Rows, all.LineCount() + (c.titles ? 1 : 0));
    EXPECT_EQ(kept.Columns, all.ColCount);
  }
}

TEST_F(BlockReaderTest, older_binary_workbooks_are_read_too) {
  TExcelReader reader;
  reader.Set_File_Name((ov_test::data_folder() / "exchange" / "blocks.xls").string());
  reader.GetAvailableBlocks();
  EXPECT_EQ(reader.AvailableBlocks, (Titles{"Location", "Lith Type"}));
  reader.ExpectedBlocks = {"LithType=Lith Type", "Location=Location"};
  const auto blocks = Read_All(reader);
  ASSERT_EQ(blocks.size(), 2u);
  EXPECT_EQ(blocks[0].title, "LithType");
  EXPECT_EQ(blocks[0].rows, (Rows{{"Sand"}, {"Clay"}}));
  EXPECT_EQ(blocks[1].titles, (Titles{"Borehole", "Easting", "Northing", "Elevation", "Drilled"}));
  ASSERT_EQ(blocks[1].rows.size(), 2u);
  EXPECT_EQ(blocks[1].rows[0][1], "1000.5");
  EXPECT_EQ(blocks[1].rows[0][3], "101.25");
  EXPECT_NE(blocks[1].rows[0][4].find("2024"), std::string::npos) << blocks[1].rows[0][4];
  EXPECT_EQ(blocks[1].rows[1], (std::vector<std::string>{"BH-2", "1010", "2010.75", "99", ""}));
}

TEST_F(BlockReaderTest, a_missing_or_damaged_workbook_is_reported) {
  TExcelReader missing;
  missing.Set_File_Name(file("none.xlsx").string());
  EXPECT_THROW(missing.GetAvailableBlocks(), EZardozAbort);
  EXPECT_NE(log_text().find(" file does not exist '"), std::string::npos);
  for (const char* bytes : {"PK\x03\x04 not a zip", "plain text"}) {
    TExcelReader damaged;
    damaged.Set_File_Name(write("damaged.xlsx", bytes).string());
    EXPECT_THROW(damaged.GetAvailableBlocks(), EOvError) << bytes;
  }
}

// Damaged copies of blocks.xls: its sheet list and shared strings given
// lengths that run past their records and their stream, then bytes changed
// at random and the file cut short. Each is read whole or refused with a
// reason; none reaches libfreexl with a record that would have it read past
// its buffers (under the sanitizers, such a read ends the run).
TEST_F(BlockReaderTest, a_damaged_binary_workbook_is_read_or_refused) {
  const std::string intact = ov_test::read_file(ov_test::data_folder() / "exchange" / "blocks.xls");
  // Where blocks.xls holds its first sheet's entry (BOUNDSHEET: type, length,
  // position, kind, name length, flags, "Location") and its shared strings
  // (SST: type, length, counts, then "Borehole" with its length and flags).
  const std::size_t sheet = intact.find("Location") - 12, strings = intact.find("Borehole") - 15;
  ASSERT_EQ(intact.compare(sheet, 2, "\x85\x00", 2), 0);
  ASSERT_EQ(intact.compare(strings, 2, "\xfc\x00", 2), 0);
  // The first sheet's DIMENSIONS: type 0x0200, 14 bytes.
  const std::size_t dimensions = intact.find(std::string("\x00\x02\x0e\x00", 4));
  ASSERT_NE(dimensions, std::string::npos);
  const auto patched = [&](std::size_t at, const std::string& bytes) {
    std::string copy = intact;
    copy.replace(at, bytes.size(), bytes);
    return copy;
  };
  const std::vector<std::string> refused = {
      patched(sheet + 10, "\xff"),                  // a sheet name past its record
      patched(sheet + 10, "\xff\x01"),              // ... in UTF-16
      patched(sheet + 2, "\xff\xff"),              // the sheet entry past the stream
      patched(strings + 2, "\xff\xff"),            // the strings past the stream
      patched(strings + 12, "\xff\xff"),           // a string past its record
      patched(strings + 12, "\xff\xff\x01"),       // ... in UTF-16
      patched(strings + 8, "\xff\xff\xff\x7f"),    // more strings than the record holds
      // The first sheet's dimensions swallowing its first rows (the
      // library would drop their cells), and its cells without them.
      patched(dimensions + 2, "\xe7"),
      patched(dimensions, "\x11\x00"),
  };
  std::vector<std::string> damaged = refused;
  std::uint32_t state = 2024;
  const auto next = [&state] { return (state = state * 1103515245u + 12345u) >> 8; };
  for (int i = 0; i < 200; ++i) {
    std::string copy = intact;
    for (int changes = 1 + i % 6; changes > 0; --changes) copy[512 + next() % (copy.size() - 512)] = static_cast<char>(next());
    damaged.push_back(copy);
  }
  for (std::size_t length = 0; length < intact.size(); length += 97) damaged.push_back(intact.substr(0, length));

  std::size_t read = 0;
  for (std::size_t i = 0; i < damaged.size(); ++i) {
    SCOPED_TRACE(i);
    TExcelReader reader;
    reader.Set_File_Name(write("damaged.xls", damaged[i]).string());
    try {
      reader.GetAvailableBlocks();
      reader.ExpectedBlocks = {"LithType=Lith Type", "Location=Location"};
      Read_All(reader);
      ++read;
      EXPECT_GE(i, refused.size()) << "a record past its end was read";
    } catch (const EOvError&) {
      // Refused with a reason (a cancel of the reader is one too).
    }
  }
  // Most random changes fall in cells and padding that still read.
  EXPECT_GT(read, 0u);
}

}  // namespace
