#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/errors/ov_error.h"
#include "core/program_variables.h"
#include "datasheet_tools/engine/datasheet_engine_services.h"
#include "datasheet_tools/engine/delimited_text_export.h"
#include "datasheet_tools/engine/super_grid_engine.h"
#include "datasheet_fixture.h"
#include "import_export/datasheet_exchange/datasheet_text_import.h"

namespace {

using ov_test::DatasheetTest;
using Rows = std::vector<std::string>;

class TextImport : public DatasheetTest {
 protected:
  TSuperGrid sheet{Generic_Personality};

  void SetUp() override {
    DatasheetTest::SetUp();
    for (int k = 0; k < 20; ++k) messages.answers.push_back(TMessageAnswer::No);
    Datasheet_Engine_Services().Import_Delimited_Text = &Import_Datasheet_Text;
  }
  void TearDown() override {
    Datasheet_Engine_Services().Import_Delimited_Text = nullptr;
    DatasheetTest::TearDown();
  }
  // Writes the file and the options of a tab-delimited import.
  std::string text_file(const std::string& text) {
    const std::string file = (project / "import.txt").string();
    ov_test::write_file(file, text);
    SetVarString("ASCII2ATD", "INPUT_FILE", file);
    return file;
  }
  static void options(bool header, bool process, bool one_row, int skip, int decimation, bool collapse,
                      char delimiter = '\t') {
    SetVarInt("ASCII2ATD", "DELIMITER", delimiter);
    SetVarBool("ASCII2ATD", "INCLUDES_HEADER", header);
    SetVarBool("ASCII2ATD", "PROCESS_HEADER", process);
    SetVarBool("ASCII2ATD", "ONE_ROW", one_row);
    SetVarInt("ASCII2ATD", "HEADER_LINES_TO_SKIP", skip);
    SetVarInt("ASCII2ATD", "DECIMATION_INTERVAL", decimation);
    SetVarBool("ASCII2ATD", "COLLAPSE_DELIMITERS", collapse);
  }
  // Grid row as "c0|c1|c2...", trailing empty cells dropped.
  std::string grid_row(std::int32_t row) const {
    std::int32_t last = sheet.ColCount() - 1;
    while (last >= 0 && sheet.Cell_Is_Empty(last, row)) --last;
    std::string text;
    for (std::int32_t col = 0; col <= last; ++col) text += (col ? "|" : "") + sheet.Cells(col, row);
    return text;
  }
  Rows data_rows() const {
    Rows rows;
    for (std::int32_t row = sheet.First_Data_Row(); row < sheet.RowCount(); ++row) {
      std::string text;
      std::int32_t last = sheet.ColCount() - 1;
      while (last >= 2 && sheet.Cell_Is_Empty(last, row)) --last;
      for (std::int32_t col = 2; col <= last; ++col) text += (col > 2 ? "|" : "") + sheet.Cells(col, row);
      if (!text.empty()) rows.push_back(text);
    }
    return rows;
  }
};

TEST_F(TextImport, titles_and_units_lines_define_the_columns_and_rows_are_numbered) {
  sheet.Clear(5, 40);
  text_file("Name\tEasting\tDepth\r\nTEXT\tXY_UTM_Meters\tLinear_Feet\r\nA\t1\t2\r\nB\t3\t4\r\n");
  options(true, true, false, 0, 1, false);
  ASSERT_TRUE(Run_Datasheet_Engine(txt_2_tv_command, sheet));
  // The file fills a fresh sheet: its rows and columns, none of the 40 rows
  // and 5 columns the sheet had.
  EXPECT_EQ(sheet.RowCount(), 4);
  EXPECT_EQ(sheet.ColCount(), 5);
  EXPECT_EQ(grid_row(0), "||Name|Easting|Depth");
  // The units row is rewritten from the defined units when the sheet is fitted.
  EXPECT_EQ(grid_row(1), "|||UTM Meters|Feet");
  EXPECT_EQ(grid_row(2), "1|1|A|1|2");
  EXPECT_EQ(grid_row(3), "2|1|B|3|4");
  EXPECT_EQ(sheet.ColUnit(3), XY_UTM_Meters);
  EXPECT_EQ(sheet.ColType(3), TSuperGrid::Get_ColType(XY_UTM_Meters));
  EXPECT_EQ(sheet.ColUnit(4), Linear_Feet);
  EXPECT_EQ(sheet.ColType(2), ctText);
  EXPECT_EQ(sheet.ColUnit(2), Units_Undefined);
  EXPECT_EQ(face.lines.front(), "Reading " + (project / "import.txt").string() + " ...");
}

TEST_F(TextImport, header_options_decimation_and_delimiters_choose_the_lines_and_items) {
  struct TCase {
    const char* what;
    std::string text;
    bool header, process, one_row;
    int skip, decimation;
    bool collapse;
    char delimiter;
    Rows expected;
    // Not empty: the file is refused, and the refusal says this.
    std::string refused = {};
  };
  const TCase cases[] = {
      {"every third line from the first data line", "L1\nL2\nL3\nL4\nL5\nL6\nL7\nL8\n", false, false, true, 0, 3,
       false, '\t', {"L1", "L4", "L7"}},
      {"an interval below 1 keeps every line", "L1\nL2\n", false, false, true, 0, 0, false, '\t', {"L1", "L2"}},
      {"unprocessed header lines are skipped", "junk\njunk\na\tb\nc\td\n", true, false, true, 2, 1, false, '\t',
       {"a|b", "c|d"}},
      {"a one-row header", "T1\tT2\na\tb\n", true, true, true, 0, 1, false, '\t', {"a|b"}},
      {"a file of its header alone is refused", "T1\tT2\nTEXT\tDATE\n", true, true, false, 0, 1, false, '\t', {},
       "holds no rows to import"},
      {"runs of delimiters kept", "a,,b\n,c,\n", false, false, true, 0, 1, false, ',', {"a||b", "|c"}},
      {"runs of delimiters collapsed", "a,,b\n,c,,d\n", false, false, true, 0, 1, true, ',', {"a|b", "c|d"}},
      // A line of fewer fields than the others is a record cut short or a
      // field lost: its values would land under the wrong titles.
      {"a line of fewer fields", "a,,b\n,c\n", false, false, true, 0, 1, false, ',', {},
       "line 2: the row has 2 fields where the table's first row has 3 fields"},
      // Spreadsheets quote a field holding the delimiter and double its quotes.
      {"quoted fields keep their delimiters and quotes", "MW-5,\"near road, fenced\",2.5\nx,\"say \"\"hi\"\"\",y\n",
       false, false, true, 0, 1, false, ',', {"MW-5|near road, fenced|2.5", "x|say \"hi\"|y"}},
      {"quoted fields collapsed", "\"a\",,\"b,c\"\n\"\",d\n", false, false, true, 0, 1, true, ',', {"a|b,c", "|d"}},
      // Every field after a quote left open would be part of it.
      {"a quote never closed", "\"12 inch,4\n", false, false, true, 0, 1, false, ',', {},
       "a quote opened here is not closed"},
      {"an inch mark inside a field is a character", "12\" pipe,4\n", false, false, true, 0, 1, false, ',',
       {"12\" pipe|4"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    sheet.Clear(5, 40);
    sheet.Set_Cells(2, sheet.First_Data_Row(), "before");
    text_file(c.text);
    options(c.header, c.process, c.one_row, c.skip, c.decimation, c.collapse, c.delimiter);
    messages.requests.clear();
    const bool imported = Run_Datasheet_Engine(txt_2_tv_command, sheet);
    EXPECT_EQ(imported, c.refused.empty());
    if (c.refused.empty()) {
      EXPECT_EQ(data_rows(), c.expected);
    } else {
      // The sheet is as it was.
      EXPECT_EQ(data_rows(), Rows{"before"});
      ASSERT_FALSE(messages.requests.empty());
      EXPECT_NE(messages.requests.back().text.find(c.refused), std::string::npos) << messages.requests.back().text;
    }
  }
}

TEST_F(TextImport, a_csv_file_is_read_with_commas_into_as_many_columns_as_it_has) {
  sheet.Clear(3, 20);
  sheet.Set_Cells(3, 3, "earlier");
  text_file("a,b,c,d,e\nf,g,h,i,j\n");
  options(false, false, true, 0, 7, true, '\t');
  ASSERT_TRUE(Run_Datasheet_Engine(csv_2_tv_command, sheet));
  EXPECT_EQ(sheet.ColCount(), 7);
  EXPECT_EQ(grid_row(2), "1|1|a|b|c|d|e");
  // Nothing of the earlier sheet is left among the file's rows.
  EXPECT_EQ(grid_row(3), "2|1|f|g|h|i|j");
}

TEST_F(TextImport, a_csv_file_keeps_the_commas_inside_quoted_titles_and_values) {
  sheet.Clear(6, 20);
  text_file("Site,\"Pb, mg/L\",Note,Date\nMW-5,2.5,\"near road, fenced\",2024-03-14\n");
  options(true, true, true, 0, 1, false);
  ASSERT_TRUE(Run_Datasheet_Engine(csv_2_tv_command, sheet));
  EXPECT_EQ(sheet.Cells(3, 0), "Pb, mg/L");
  EXPECT_EQ(grid_row(2), "1|1|MW-5|2.5|near road, fenced|2024-03-14");
}

TEST_F(TextImport, missing_empty_and_folder_files_and_files_shorter_than_their_header_fail) {
  sheet.Clear(5, 40);
  sheet.Set_Cells(2, sheet.First_Data_Row(), "before");
  sheet.Set_Modified(false);
  const std::string folder = (project / "folder.txt").string();
  std::filesystem::create_directories(folder);
  const struct {
    std::string file;
    std::string text;  // written when not a folder or absent
    bool one_row;
    std::string reason;
  } cases[] = {
      {(project / "absent.txt").string(), "", true, "the file does not exist"},
      {folder, "", true, "it is a folder, not a file"},
      {(project / "import.txt").string(), "", true, "the file is empty"},
      {(project / "import.txt").string(), "T1\tT2\n", false, "the units row is missing"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reason);
    if (c.file.ends_with("import.txt")) text_file(c.text);
    SetVarString("ASCII2ATD", "INPUT_FILE", c.file);
    options(true, true, c.one_row, 0, 1, false);
    messages.requests.clear();
    EXPECT_FALSE(Run_Datasheet_Engine(txt_2_tv_command, sheet));
    ASSERT_FALSE(messages.requests.empty());
    EXPECT_NE(messages.requests.back().text.find(c.reason), std::string::npos) << messages.requests.back().text;
    EXPECT_EQ(data_rows(), Rows{"before"});
    EXPECT_FALSE(sheet.Modified());
    // The refusal is in the import log too.
    const auto log = project / "ImportError.log";
    ASSERT_TRUE(std::filesystem::exists(log));
    EXPECT_NE(ov_test::read_file(log).find(c.reason), std::string::npos);
  }
}

// The file's encoding and line ends as the import reads them: a byte-order
// mark chooses UTF-8 or UTF-16, bytes that are not UTF-8 are the legacy code
// page, and CR, LF and CR LF all end a line.
TEST_F(TextImport, encodings_and_line_ends_are_read_into_the_same_values) {
  const std::string expected = "Caf\xC3\xA9|-4.2E+07";
  struct TCase {
    const char* what;
    std::string mark, line;
  };
  const TCase cases[] = {
      {"UTF-8", "", "Caf\xC3\xA9\t-4.2E+07\n"},
      {"UTF-8 with its mark", "\xEF\xBB\xBF", "Caf\xC3\xA9\t-4.2E+07\r\n"},
      {"UTF-16LE with its mark", "\xFF\xFE",
       std::string("C\0a\0f\0\xE9\0\t\0-\0" "4\0.\0" "2\0E\0+\0" "0\0" "7\0\r\0", 28)},
      {"legacy code page", "", "Caf\xE9\t-4.2E+07\r"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    sheet.Clear(5, 40);
    text_file(c.mark + c.line + c.line);
    options(false, false, true, 0, 1, false);
    ASSERT_TRUE(Run_Datasheet_Engine(txt_2_tv_command, sheet));
    EXPECT_EQ(data_rows(), (Rows{expected, expected}));
  }
}

// The gauge moved, and the window ran its events, for every line of the
// file: a million-line import spent most of its time redrawing the window.
// Now it moves a few times per hundredth at most, every value still read,
// and a cancel stops the import.
TEST_F(TextImport, a_long_file_moves_the_gauge_by_hundredths_and_a_cancel_stops_it) {
  const int lines = 20000;
  std::string text;
  const auto line = [](int k) { return std::to_string(k) + "\t" + std::to_string(k * 0.5e-3) + "\t\"n, " + std::to_string(k) + "\""; };
  for (int k = 0; k < lines; ++k) text += line(k) + "\r\n";
  text_file(text);
  options(false, false, true, 0, 1, false);
  sheet.Clear(5, 40);
  ASSERT_TRUE(Run_Datasheet_Engine(txt_2_tv_command, sheet));
  EXPECT_LE(face.progress.size(), 102U);
  const Rows rows = data_rows();
  ASSERT_EQ(rows.size(), static_cast<std::size_t>(lines));
  for (int k = 0; k < lines; ++k)
    ASSERT_EQ(rows[static_cast<std::size_t>(k)], std::to_string(k) + "|" + std::to_string(k * 0.5e-3) + "|n, " + std::to_string(k)) << k;

  // A cancel leaves the sheet as it was: half a file is not the file.
  ov_test::TCancellingFace cancelling;
  cancelling.cancel_at = 50;
  Set_Zardoz_Face(&cancelling);
  sheet.Clear(5, 40);
  sheet.Set_Cells(2, sheet.First_Data_Row(), "before");
  EXPECT_FALSE(Run_Datasheet_Engine(txt_2_tv_command, sheet));
  Set_Zardoz_Face(&face);
  EXPECT_EQ(data_rows(), Rows{"before"});
}

// The delimited-text export through its datasheet command: the options the
// command reads, switched-off rows left out, titles and units, quoting and
// comma removal, one value a line, and UTF-8 only when the text needs it.
class TextExport : public DatasheetTest {
 protected:
  TSuperGrid sheet{Generic_Personality};
  std::string file;

  void SetUp() override {
    DatasheetTest::SetUp();
    Datasheet_Engine_Services().Export_Datasheet_Text = &Export_Datasheet_Text;
    file = (project / "export.txt").string();
    sheet.Define_Column(2, "Name", ctText, Units_Undefined);
    sheet.Define_Column(3, "Depth", ctZValue, Linear_Meters);
    const char* rows[][2] = {{"MW-1, north", "12.5"}, {"MW-2", "3"}, {"MW-3", "7"}};
    for (int k = 0; k < 3; ++k) {
      sheet.Add(2, sheet.First_Data_Row() + k, rows[k][0]);
      sheet.Add(3, sheet.First_Data_Row() + k, rows[k][1]);
    }
    sheet.Set_Row(sheet.First_Data_Row() + 1, false);
  }
  void TearDown() override {
    Datasheet_Engine_Services().Export_Datasheet_Text = nullptr;
    DatasheetTest::TearDown();
  }
  std::string run(int delimiter, bool titles, bool quotes, bool remove_commas) {
    SetVarString("EXPORT_TXT", "REPORT_NAME", file);
    SetVarInt("EXPORT_TXT", "DELIMITER", delimiter);
    SetVarBool("EXPORT_TXT", "INCLUDE_COLUMN_TITLES", titles);
    SetVarBool("EXPORT_TXT", "EDIT_FILE", false);
    SetVarBool("TV2TXT", "QUOTES", quotes);
    SetVarBool("TV2TXT", "REMOVE_COMMAS", remove_commas);
    EXPECT_TRUE(Run_Datasheet_Engine(tv_2_txt_command, sheet));
    return ov_test::read_file(file);
  }
};

TEST_F(TextExport, writes_the_switched_on_rows_as_the_options_ask) {
  struct Case {
    int delimiter;
    bool titles, quotes, remove_commas;
    std::string text;
  };
  const Case cases[] = {
      {9, true, false, false, "Name\tDepth\r\nTEXT\tLINEAR_METERS\r\nMW-1, north\t12.5\r\nMW-3\t7\r\n"},
      {44, false, false, false, "MW-1, north,12.5\r\nMW-3,7\r\n"},
      {44, false, true, true, "\"MW-1 north\",\"12.5\"\r\n\"MW-3\",\"7\"\r\n"},
      {4, true, false, false, "Name\r\nDepth\r\nTEXT\r\nLINEAR_METERS\r\nMW-1, north\r\n12.5\r\nMW-3\r\n7\r\n"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(run(c.delimiter, c.titles, c.quotes, c.remove_commas), c.text) << c.delimiter << c.quotes;

  // A quote inside a quoted value is doubled, so that the import reads the
  // value back whole.
  sheet.Add(2, sheet.First_Data_Row() + 2, "6\" casing");
  EXPECT_EQ(run(44, false, true, false), "\"MW-1, north\",\"12.5\"\r\n\"6\"\" casing\",\"7\"\r\n");

  // A name beyond ASCII is kept, in a file marked as UTF-8.
  sheet.Add(2, sheet.First_Data_Row() + 2, "Caf\xC3\xA9");
  EXPECT_EQ(run(44, false, false, false), "\xEF\xBB\xBFMW-1, north,12.5\r\nCaf\xC3\xA9,7\r\n");

  // A long sheet moves the gauge once per hundredth of its rows; a cancel
  // ends the command as not done and leaves the file as it was.
  for (std::int32_t row = sheet.First_Data_Row(); row < sheet.First_Data_Row() + 20000; ++row)
    sheet.Add(3, row, std::to_string(row));
  face.progress.clear();
  const std::string whole = run(44, false, false, false);
  EXPECT_LE(face.progress.size(), 102U);
  EXPECT_EQ(std::count(whole.begin(), whole.end(), '\n'), 20000 - 1);
  ov_test::TCancellingFace cancelling;
  cancelling.cancel_at = 50;
  Set_Zardoz_Face(&cancelling);
  ov_test::write_file(file, "before");
  SetVarString("EXPORT_TXT", "REPORT_NAME", file);
  EXPECT_THROW(Run_Datasheet_Engine(tv_2_txt_command, sheet), EZardozAbort);
  Set_Zardoz_Face(&face);
  EXPECT_EQ(ov_test::read_file(file), "before");

  // Without a file name nothing is written and the command says why.
  std::filesystem::remove(file);
  SetVarString("EXPORT_TXT", "REPORT_NAME", "");
  EXPECT_THROW(Run_Datasheet_Engine(tv_2_txt_command, sheet), EOvError);
  EXPECT_FALSE(std::filesystem::exists(file));
}

}  // namespace
