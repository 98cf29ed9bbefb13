// The datasheet tool base: which rows reach a tool, in what order its
// variables are read, and what it records of a bad row.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "datasheet/super_grid.h"
#include "tools/data_gator.h"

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

}  // namespace
