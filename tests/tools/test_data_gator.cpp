// The datasheet tool base: which rows reach a tool, in what order its
// variables are read, and what it records of a bad row.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "datasheet/super_grid.h"
#include "coords/units.h"
#include "core/zardoz_fixture.h"
#include "support/test_environment.h"
#include "datasheet/data_gator.h"

namespace {

// Keeps what every row it is handed read.
class TRecordingTool : public TDataGator {
 public:
  explicit TRecordingTool(TSuperGrid& sheet) : TDataGator(undefined_command, false, sheet) {}
  void Process_Row() override {
    rows.push_back(Data_Row());
    numbers.push_back(number.Value);
    switches.push_back(on.Value);
  }
  TGatorReal number;
  TGatorBoolean on;
  TGatorString name;
  std::vector<std::int32_t> rows;
  std::vector<double> numbers;
  std::vector<bool> switches;
};

struct gator_row {
  const char* use;
  const char* number;
  const char* on;
  const char* name;
};

void fill_gator_sheet(TSuperGrid& sheet, const std::vector<gator_row>& rows) {
  sheet.Clear(8, static_cast<std::int32_t>(rows.size()) + 4);
  sheet.Define_Column(2, "Number");
  sheet.Define_Column(3, "On");
  sheet.Define_Column(4, "Name");
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const std::int32_t row = sheet.Grid_Row_Of(static_cast<std::int32_t>(r) + 1);
    sheet.Set_Cells(TSuperGrid::Use_Column, row, rows[r].use);
    sheet.Set_Cells(2, row, rows[r].number);
    sheet.Set_Cells(3, row, rows[r].on);
    sheet.Set_Cells(4, row, rows[r].name);
  }
}

// Only a switch of exactly "0" turns a row off; a row with nothing but its
// switch is empty; a required variable that does not read ends the row
// before the variables after it.
TEST(DataGatorTest, rows_reach_the_tool_by_their_switch_and_their_cells) {
  TSuperGrid sheet(Generic_Personality);
  fill_gator_sheet(sheet, {
      {"1", "1.5", "yes", "a"},     // 1: read
      {"", "2", "False", "b"},      // 2: an empty switch is on
      {"0", "3", "y", "c"},         // 3: off
      {"00", "4", "T", "d"},        // 4: "00" is not "0"
      {" 0", "5", "1", "e"},        // 5: nor is " 0"
      {"1", "", "", ""},            // 6: empty
      {"1", "x", "t", "f"},         // 7: an optional number that does not read is 0
      {"1", "8", "", "g"},          // 8: the required switch is empty
      {"1", "9", "n", ""},          // 9: the required name is empty
      {"1", "12.5S", "y", "h"},     // 10: south is negative
      {"1", "3 1/2W", "y", "i"},    // 11: a fraction, west
      {"1", "7N", "y", "j"},        // 12: north is dropped
  });
  TRecordingTool tool(sheet);
  tool.DefCol(tool.number, 2, Units_Undefined, false, false);
  tool.DefCol(tool.on, 3, true);
  tool.DefCol(tool.name, 4, true);
  ASSERT_TRUE(tool.Process());
  EXPECT_EQ(tool.rows, (std::vector<std::int32_t>{1, 2, 4, 5, 7, 10, 11, 12}));
  EXPECT_EQ(tool.numbers, (std::vector<double>{1.5, 2, 4, 5, 0, -12.5, -3.5, 7}));
  EXPECT_EQ(tool.switches, (std::vector<bool>{true, false, true, true, true, true, true, true}));
}

TEST(DataGatorTest, a_sheet_without_a_usable_row_calls_no_row_and_succeeds) {
  TSuperGrid sheet(Generic_Personality);
  fill_gator_sheet(sheet, {{"0", "1", "y", "a"}, {"1", "", "", ""}});
  TRecordingTool tool(sheet);
  tool.DefConst(tool.on, true);
  ASSERT_TRUE(tool.Process());
  EXPECT_TRUE(tool.rows.empty());
}

// A row problem names the field, its text and the 1-based data row; the
// column statistics count the switched-on rows' numbers only.
TEST(DataGatorTest, field_errors_and_column_statistics) {
  TSuperGrid sheet(Generic_Personality);
  fill_gator_sheet(sheet, {{"1", "4", "", ""}, {"0", "100", "", ""}, {"1", "10S", "", ""}, {"1", "x", "", ""}});
  TRecordingTool tool(sheet);
  tool.Field_Error("Azimuth", "N9O", sheet.Grid_Row_Of(1));
  tool.Field_Error("Dip", "", sheet.Grid_Row_Of(3));
  EXPECT_EQ(tool.Error_List,
            (std::vector<std::string>{"Bad Azimuth (\"N9O\") within row #1.", "Bad Dip (\"\") within row #3."}));
  const TUniStats& all = tool.Compute_Column_Stats(2, false, 0, false, 0);
  EXPECT_EQ(all.Population, 2);
  EXPECT_DOUBLE_EQ(all.Min, -10);
  EXPECT_DOUBLE_EQ(all.Max, 4);
  EXPECT_DOUBLE_EQ(all.Range, 14);
  const TUniStats& cut = tool.Compute_Column_Stats(2, true, 0, false, 0);
  EXPECT_EQ(cut.Population, 1);
  EXPECT_DOUBLE_EQ(cut.Min, 4);
}

// Keeps every row's balloon.
class TBalloonTool : public TDataGator {
 public:
  explicit TBalloonTool(TSuperGrid& sheet) : TDataGator(undefined_command, false, sheet) {}
  void Process_Row() override { balloons.push_back(GatorHotlink); }
  TGatorHotlink hotlink;
  std::vector<std::string> balloons;
};

// Columns 2 to 4 of the description (only the middle one with a unit), a
// picture in column 5, a link and its caption in 6 and 7.
void fill_balloon_sheet(TSuperGrid& sheet, const std::vector<std::vector<std::string>>& rows) {
  sheet.Clear(10, static_cast<std::int32_t>(rows.size()) + 4);
  sheet.Define_Column(2, "Owner");
  sheet.Define_Column(3, "Depth", ctText, Linear_Feet);
  sheet.Define_Column(4, "Status");
  sheet.Define_Column(5, "Photo");
  sheet.Define_Column(6, "Link");
  sheet.Define_Column(7, "Caption");
  for (std::size_t r = 0; r < rows.size(); ++r)
    for (std::size_t c = 0; c < rows[r].size(); ++c)
      sheet.Set_Cells(static_cast<std::int32_t>(c) + 2, sheet.Grid_Row_Of(static_cast<std::int32_t>(r) + 1),
                      rows[r][c]);
}

// The balloon of each row: titled cells with the unit of the column that has
// one, the picture found in the project folder or at its own path (packed
// once, named by its bare name), a missing picture left out, the link under
// its caption or its own text; a run of columns ending before it starts
// gives no cells.
TEST(DataGatorTest, balloons_of_cells_pictures_and_links) {
  ov_test::TempFolder project;
  ov_test::TempFolder elsewhere;
  std::ofstream(project / "pit.png") << "png";
  std::ofstream(elsewhere / "core.png") << "png";
  const std::string feet = Unit_Table[Linear_Feet].Name;
  TSuperGrid sheet(Generic_Personality);
  fill_balloon_sheet(sheet, {{"Ada", "12", "open", "pit.png", "https://x.org/a", "Report"},
                             {"Bo", "", "shut", (elsewhere / "core.png").string(), "https://x.org/b", ""},
                             {"Cy", "3", "", "none.png", "", "Unused"},
                             {"Di", "4", "", "pit.png", "", ""}});
  TGatorHotlinkOptions options;
  options.Include = options.Include_Description = options.Include_Titles = true;
  options.Description_Start = 2;
  options.Description_End = 4;
  options.Include_Images = true;
  options.Image_Column = 5;
  options.Include_Links = true;
  options.Link_Column = 6;
  options.Link_Caption_Column = 7;
  TBalloonTool tool(sheet);
  tool.Output_Path = (project.path() / "").string();
  ASSERT_TRUE(tool.Define(tool.hotlink, options));
  ASSERT_TRUE(tool.Process());
  const std::string depth = "Depth (" + feet + "): ";
  EXPECT_EQ(tool.balloons,
            (std::vector<std::string>{
                "Owner: Ada<br/>" + depth + "12<br/>Status: open<br/><img src=\"pit.png\"/><br/>"
                "<a href=\"https://x.org/a\">Report</a>",
                "Owner: Bo<br/>" + depth + "<br/>Status: shut<br/><img src=\"core.png\"/><br/>"
                "<a href=\"https://x.org/b\">https://x.org/b</a>",
                "Owner: Cy<br/>" + depth + "3<br/>Status: <br/>",
                "Owner: Di<br/>" + depth + "4<br/>Status: <br/><img src=\"pit.png\"/><br/>"}));
  EXPECT_EQ(tool.GatorFileList,
            (std::vector<std::string>{(project / "pit.png").string(), (elsewhere / "core.png").string()}));

  options.Include_Titles = options.Include_Images = options.Include_Links = false;
  options.Description_Start = 3;
  options.Description_End = 2;
  TBalloonTool backwards(sheet);
  ASSERT_TRUE(backwards.Define(backwards.hotlink, options));
  ASSERT_TRUE(backwards.Process());
  EXPECT_EQ(backwards.balloons, std::vector<std::string>(4, ""));
}

// With balloons off nothing is declared and the balloon stays empty; the
// attachment list keeps a file once, takes the same file written another
// way as a second entry and is emptied when the run ends.
TEST(DataGatorTest, balloons_off_and_the_attachment_list) {
  ov_test::TempFolder project;
  std::ofstream(project / "a.png") << "png";
  TSuperGrid sheet(Generic_Personality);
  fill_balloon_sheet(sheet, {{"Ada", "12", "open", "a.png", "https://x.org/a", "Report"}});
  TBalloonTool tool(sheet);
  tool.GatorHotlink = "left from before";
  TGatorHotlinkOptions options;
  options.Include_Description = true;
  options.Description_Start = options.Description_End = 2;
  EXPECT_FALSE(tool.Define(tool.hotlink, options));
  ASSERT_TRUE(tool.Process());
  EXPECT_EQ(tool.balloons, std::vector<std::string>{""});

  const std::string file = (project / "a.png").string();
  const std::string other_spelling = (project.path() / "." / "a.png").string();
  tool.add_file(file);
  tool.add_file(file);
  tool.add_file(other_spelling);
  EXPECT_EQ(tool.GatorFileList, (std::vector<std::string>{file, other_spelling}));
  tool.Finalize();
  EXPECT_TRUE(tool.GatorFileList.empty());
}

}  // namespace

namespace {

class TXYTool : public TDataGator {
 public:
  explicit TXYTool(TSuperGrid& sheet) : TDataGator(undefined_command, false, sheet) {}
  void Process_Row() override { ++rows; }
  TGatorXY xy;
  int rows = 0;
};

using DataGatorWarnings = ov_test::ZardozTest;

// A pair that reads but cannot be brought into the tool's coordinates (UTM
// without a datum) is skipped with that reason, apart from cells that do
// not read at all.
TEST_F(DataGatorWarnings, rows_whose_coordinates_cannot_be_converted_say_so) {
  TSuperGrid sheet(Generic_Personality);
  sheet.Clear(6, 6);
  sheet.Define_Column(2, "Easting", ctXY, XY_UTM_Meters);
  sheet.Define_Column(3, "Northing", ctXY, XY_UTM_Meters);
  sheet.Unitz.Datum = {};
  const std::vector<std::pair<std::string, std::string>> pairs = {{"500100", "4000200"}, {"abc", "4000300"}};
  for (std::size_t r = 0; r < pairs.size(); ++r) {
    sheet.Set_Cells(2, sheet.Grid_Row_Of(static_cast<std::int32_t>(r) + 1), pairs[r].first);
    sheet.Set_Cells(3, sheet.Grid_Row_Of(static_cast<std::int32_t>(r) + 1), pairs[r].second);
  }
  TXYTool tool(sheet);
  ASSERT_TRUE(tool.DefCol(tool.xy, 2, XY_LCS_Meters, true, true, 3));
  ASSERT_TRUE(tool.Process());
  EXPECT_EQ(tool.rows, 0);
  std::vector<std::string> warnings;
  for (const TZardozBox& box : face.boxes)
    for (const std::string& line : box.lines)
      if (line.find("skipped") != std::string::npos) warnings.push_back(line);
  ASSERT_EQ(warnings.size(), 2u);
  EXPECT_EQ(warnings[0],
            "1 datasheet row was skipped: a cell that the command needs could not be read: row 2 (Easting 'abc', "
            "Northing '4000300').");
  EXPECT_EQ(warnings[1],
            "1 datasheet row was skipped: the coordinates cannot be converted from XY_UTM_Meters to XY_LCS_Meters "
            "(check the coordinate system of the datasheet's columns and of the project): row 1 (Easting '500100', "
            "Northing '4000200').");
}

}  // namespace
