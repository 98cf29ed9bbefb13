#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "core/program_variables.h"
#include "datasheet_tools/engine/datasheet_engine_services.h"
#include "datasheet_tools/engine/super_grid_engine.h"
#include "datasheet_fixture.h"
#include "graphics_tables/color_helpers.h"

namespace {

using ov_test::DatasheetTest;
using Options = std::vector<std::tuple<const char*, const char*, const char*>>;
using Rows = std::vector<std::string>;

// A sheet of data columns 2 to 7 whose data rows are written as "a|b|c"
// (column 2 first) and read back the same way, trailing empty cells dropped.
class EngineTest : public DatasheetTest {
 protected:
  TSuperGrid sheet{Generic_Personality};

  void SetUp() override {
    DatasheetTest::SetUp();
    // "No" to every question about the project dimensions.
    for (int k = 0; k < 5; ++k) messages.answers.push_back(TMessageAnswer::No);
  }
  void fill(const Rows& rows) {
    sheet.Clear(7, sheet.FixedRows() + static_cast<std::int32_t>(rows.size()) + 1);
    for (std::size_t k = 0; k < rows.size(); ++k) {
      std::string rest = rows[k];
      for (std::int32_t col = 2; !rest.empty() || col == 2; ++col) {
        const auto bar = rest.find('|');
        sheet.Set_Cells(col, sheet.Grid_Row_Of(static_cast<std::int32_t>(k) + 1), rest.substr(0, bar));
        rest = bar == std::string::npos ? std::string() : rest.substr(bar + 1);
        if (bar == std::string::npos) break;
      }
    }
    sheet.Set_Modified(false);
  }
  std::string data_row(std::int32_t data_row) const {
    const std::int32_t row = sheet.Grid_Row_Of(data_row);
    std::int32_t last = sheet.ColCount() - 1;
    while (last >= 2 && sheet.Cell_Is_Empty(last, row)) --last;
    std::string text;
    for (std::int32_t col = 2; col <= last; ++col) text += (col > 2 ? "|" : "") + sheet.Cells(col, row);
    return text;
  }
  static void set(const Options& options) {
    for (const auto& [section, key, value] : options) SetVarString(section, key, value);
  }
};

struct TColumnCase {
  const char* what;
  TOvCommandType command;
  Options options;
  Rows rows;
  Rows expected;
  std::int32_t cursor_column;
};

TEST_F(EngineTest, column_commands_compute_their_output_columns) {
  const std::vector<TColumnCase> cases = {
      {"absolute values: empty input untouched, text empties the output",
       tv_col_abs_command,
       {{"COLUMN_ABSOLUTE", "INPUT_COLUMN", "2"}, {"COLUMN_ABSOLUTE", "OUTPUT_COLUMN", "3"},
        {"COLUMN_ABSOLUTE", "DECIMALS", "2"}},
       {"-2.5|x", "|x", "abc|x", "-1234.567|x"},
       {"-2.5|2.5", "|x", "abc", "-1234.567|1,234.57"},
       3},
      {"column and column: sum, nulls empty the result",
       tv_col_col_math_command,
       {{"COLUMN_MATH", "COLUMN_A", "2"}, {"COLUMN_MATH", "COLUMN_B", "3"}, {"COLUMN_MATH", "OPERATION", "1"},
        {"COLUMN_MATH", "COLUMN_C", "4"}, {"COLUMN_MATH", "DECIMALS", "1"}},
       {"1|2|old", "|2|old", "1.5|abc|old", "-1|1"},
       {"1|2|3.0", "|2", "1.5|abc", "-1|1|0.0"},
       4},
      {"column and column: a zero divisor gives 0",
       tv_col_col_math_command,
       {{"COLUMN_MATH", "OPERATION", "4"}},
       {"5|0", "5|2", "-6|4"},
       {"5|0|0.0", "5|2|2.5", "-6|4|-1.5"},
       4},
      {"column and column: an unknown operation gives 0",
       tv_col_col_math_command,
       {{"COLUMN_MATH", "OPERATION", "9"}},
       {"5|2", "|2"},
       {"5|2|0.0", "|2"},
       4},
      {"column and constant: constant minus A, bearings and fractions read",
       tv_col_con_math_command,
       {{"COLUMN_AND_CONSTANT_MATH", "COLUMN_A", "2"}, {"COLUMN_AND_CONSTANT_MATH", "OPERATION", "13"},
        {"COLUMN_AND_CONSTANT_MATH", "CONSTANT", "10"}, {"COLUMN_AND_CONSTANT_MATH", "COLUMN_B", "3"},
        {"COLUMN_AND_CONSTANT_MATH", "DECIMALS", "2"}},
       {"4", "N45E", "12 1/2", "abc|old", "|old"},
       {"4|6.0", "N45E|-35.0", "12 1/2|-2.5", "abc", ""},
       3},
      {"column and constant: constant over A gives 0 for a zero A",
       tv_col_con_math_command,
       {{"COLUMN_AND_CONSTANT_MATH", "OPERATION", "14"}},
       {"0", "4"},
       {"0|0.0", "4|2.5"},
       3},
      {"column and constant: a zero constant divisor gives 0",
       tv_col_con_math_command,
       {{"COLUMN_AND_CONSTANT_MATH", "OPERATION", "4"}, {"COLUMN_AND_CONSTANT_MATH", "CONSTANT", "0"}},
       {"4"},
       {"4|0.0"},
       3},
      {"column filter: cut-offs themselves stay, text stays, replacements may be empty",
       tv_col_filter_command,
       {{"COLUMN_FILTER", "COLUMN", "2"}, {"COLUMN_FILTER", "LOW_STOP_FILTER", "1"},
        {"COLUMN_FILTER", "LOW_STOP_CUTOFF", "0"}, {"COLUMN_FILTER", "LOW_STOP_REPLACEMENT", "low"},
        {"COLUMN_FILTER", "HIGH_STOP_FILTER", "1"}, {"COLUMN_FILTER", "HIGH_STOP_CUTOFF", "10"},
        {"COLUMN_FILTER", "HIGH_STOP_REPLACEMENT", ""}},
       {"-1|a", "0|a", "10|a", "11|a", "abc|a", "1,000|a"},
       {"low|a", "0|a", "10|a", "|a", "abc|a", "|a"},
       2},
      {"column fix: blanks and commas go, blank-only and text cells are emptied",
       tv_col_fix_command,
       {{"COLUMN_FIX", "STARTING_COLUMN", "2"}, {"COLUMN_FIX", "ENDING_COLUMN", "3"}, {"COLUMN_FIX", "DECIMALS", "1"}},
       {"1 234,5|  , |x", "7|abc|x", "|2.25|x"},
       {"12,345.0||x", "7.0||x", "|2.3|x"},
       2},
      {"column fix: an ending column before the start fixes nothing",
       tv_col_fix_command,
       {{"COLUMN_FIX", "STARTING_COLUMN", "3"}, {"COLUMN_FIX", "ENDING_COLUMN", "2"}},
       {"1 0|1 0"},
       {"1 0|1 0"},
       3},
      {"increment: data rows 2 to 3 from 10 by 2.5",
       tv_col_increment_command,
       {{"INCREMENT", "COLUMN", "2"}, {"INCREMENT", "STARTING_ROW", "2"}, {"INCREMENT", "ENDING_ROW", "3"},
        {"INCREMENT", "INITIAL_VALUE", "10"}, {"INCREMENT", "INCREMENT", "2.5"}, {"INCREMENT", "DECIMALS", "1"}},
       {"a", "b", "c", "d"},
       {"a", "10.0", "12.5", "d"},
       2},
      {"increment: an ending row before the start writes the start only",
       tv_col_increment_command,
       {{"INCREMENT", "STARTING_ROW", "3"}, {"INCREMENT", "ENDING_ROW", "1"}},
       {"a", "b", "c", "d"},
       {"a", "b", "10.0", "d"},
       2},
      {"merge: rows with both inputs empty are passed over",
       tv_col_merge_command,
       {{"COLUMN_MERGE", "COLUMN_A", "2"}, {"COLUMN_MERGE", "COLUMN_B", "3"}, {"COLUMN_MERGE", "COLUMN_C", "4"},
        {"COLUMN_MERGE", "SEPARATOR", "/"}},
       {"x|y", "||old", "x||"},
       {"x|y|x/y", "||old", "x||x/"},
       4},
      {"decimal colours to red, green and blue",
       tv_decimal_to_rgb_command,
       {{"DECIMAL_TO_RGB", "DECIMAL_COLUMN", "2"}, {"DECIMAL_TO_RGB", "RED_COLUMN", "3"},
        {"DECIMAL_TO_RGB", "GREEN_COLUMN", "4"}, {"DECIMAL_TO_RGB", "BLUE_COLUMN", "5"}},
       {"16711680", "258", ""},
       {"16711680|0|0|255", "258|2|1|0", ""},
       3},
      {"red, green and blue to decimal colours",
       tv_rgb_to_decimal_command,
       {{"RGB_TO_DECIMAL", "RED_COLUMN", "2"}, {"RGB_TO_DECIMAL", "GREEN_COLUMN", "3"},
        {"RGB_TO_DECIMAL", "BLUE_COLUMN", "4"}, {"RGB_TO_DECIMAL", "DECIMAL_COLUMN", "5"}},
       {"255|0|0", "1|1|257", "1||1"},
       {"255|0|0|255", "1|1|257|65793", "1||1"},
       5},
      {"decimal colours: a text or a fraction is no colour and leaves its row alone",
       tv_decimal_to_rgb_command,
       {{"DECIMAL_TO_RGB", "DECIMAL_COLUMN", "2"}, {"DECIMAL_TO_RGB", "RED_COLUMN", "3"},
        {"DECIMAL_TO_RGB", "GREEN_COLUMN", "4"}, {"DECIMAL_TO_RGB", "BLUE_COLUMN", "5"}},
       {"abc|9|9|9", "12.5|9|9|9", " 255 |9|9|9", "1,000"},
       {"abc|9|9|9", "12.5|9|9|9", " 255 |255|0|0", "1,000|232|3|0"},
       3},
      {"red, green and blue: a text or a fraction among them leaves the row alone",
       tv_rgb_to_decimal_command,
       {{"RGB_TO_DECIMAL", "RED_COLUMN", "2"}, {"RGB_TO_DECIMAL", "GREEN_COLUMN", "3"},
        {"RGB_TO_DECIMAL", "BLUE_COLUMN", "4"}, {"RGB_TO_DECIMAL", "DECIMAL_COLUMN", "5"}},
       {"x|1|2|old", "1|1.5|2|old", "1|2|3|old"},
       {"x|1|2|old", "1|1.5|2|old", "1|2|3|197121"},
       5},
  };
  for (const TColumnCase& c : cases) {
    SCOPED_TRACE(c.what);
    set(c.options);
    fill(c.rows);
    ASSERT_TRUE(Run_Datasheet_Engine(c.command, sheet));
    for (std::size_t k = 0; k < c.expected.size(); ++k)
      EXPECT_EQ(data_row(static_cast<std::int32_t>(k) + 1), c.expected[k]) << "data row " << k + 1;
    EXPECT_EQ(sheet.Col, c.cursor_column);
    EXPECT_TRUE(sheet.Modified());
  }
}

// A script can name any column. One outside the sheet, or a result written
// into the Use column, is refused with the option's name before a row
// changes, and the command does not count as done.
TEST_F(EngineTest, an_option_naming_a_column_outside_the_sheet_is_refused_and_the_sheet_kept) {
  struct TBadColumn {
    TOvCommandType command;
    Options options;
    const char* named;
  };
  // The sheet has grid columns 0 to 7.
  const std::vector<TBadColumn> cases = {
      {tv_col_abs_command,
       {{"COLUMN_ABSOLUTE", "INPUT_COLUMN", "2"}, {"COLUMN_ABSOLUTE", "OUTPUT_COLUMN", "8"}},
       "Column 8 (COLUMN_ABSOLUTE OUTPUT_COLUMN)"},
      {tv_col_abs_command, {{"COLUMN_ABSOLUTE", "OUTPUT_COLUMN", "1"}}, "Column 1 (COLUMN_ABSOLUTE OUTPUT_COLUMN)"},
      {tv_col_abs_command,
       {{"COLUMN_ABSOLUTE", "INPUT_COLUMN", "0"}, {"COLUMN_ABSOLUTE", "OUTPUT_COLUMN", "3"}},
       "Column 0 (COLUMN_ABSOLUTE INPUT_COLUMN)"},
      {tv_col_col_math_command,
       {{"COLUMN_MATH", "COLUMN_A", "2"}, {"COLUMN_MATH", "COLUMN_B", "3"}, {"COLUMN_MATH", "COLUMN_C", "0"},
        {"COLUMN_MATH", "OPERATION", "1"}},
       "Column 0 (COLUMN_MATH COLUMN_C)"},
      {tv_col_con_math_command,
       {{"COLUMN_AND_CONSTANT_MATH", "COLUMN_A", "2"}, {"COLUMN_AND_CONSTANT_MATH", "COLUMN_B", "-1"}},
       "Column -1 (COLUMN_AND_CONSTANT_MATH COLUMN_B)"},
      {tv_col_filter_command,
       {{"COLUMN_FILTER", "COLUMN", "1"}, {"COLUMN_FILTER", "LOW_STOP_FILTER", "1"},
        {"COLUMN_FILTER", "LOW_STOP_CUTOFF", "5"}},
       "Column 1 (COLUMN_FILTER COLUMN)"},
      {tv_col_fix_command,
       {{"COLUMN_FIX", "STARTING_COLUMN", "1"}, {"COLUMN_FIX", "ENDING_COLUMN", "3"}},
       "Column 1 (COLUMN_FIX STARTING_COLUMN)"},
      {tv_col_fix_command,
       {{"COLUMN_FIX", "STARTING_COLUMN", "2"}, {"COLUMN_FIX", "ENDING_COLUMN", "9"}},
       "Column 9 (COLUMN_FIX ENDING_COLUMN)"},
      {tv_col_increment_command, {{"INCREMENT", "COLUMN", "8"}}, "Column 8 (INCREMENT COLUMN)"},
      {tv_col_merge_command,
       {{"COLUMN_MERGE", "COLUMN_A", "2"}, {"COLUMN_MERGE", "COLUMN_B", "3"}, {"COLUMN_MERGE", "COLUMN_C", "1"}},
       "Column 1 (COLUMN_MERGE COLUMN_C)"},
      {tv_col_translate_command,
       {{"COLUMN_TRANSLATE", "INPUT_COLUMN", "2"}, {"COLUMN_TRANSLATE", "OUTPUT_COLUMN", "99"}},
       "Column 99 (COLUMN_TRANSLATE OUTPUT_COLUMN)"},
      {tv_decimal_to_rgb_command,
       {{"DECIMAL_TO_RGB", "DECIMAL_COLUMN", "2"}, {"DECIMAL_TO_RGB", "RED_COLUMN", "3"},
        {"DECIMAL_TO_RGB", "GREEN_COLUMN", "4"}, {"DECIMAL_TO_RGB", "BLUE_COLUMN", "8"}},
       "Column 8 (DECIMAL_TO_RGB BLUE_COLUMN)"},
      {tv_rgb_to_decimal_command,
       {{"RGB_TO_DECIMAL", "RED_COLUMN", "2"}, {"RGB_TO_DECIMAL", "GREEN_COLUMN", "3"},
        {"RGB_TO_DECIMAL", "BLUE_COLUMN", "4"}, {"RGB_TO_DECIMAL", "DECIMAL_COLUMN", "1"}},
       "Column 1 (RGB_TO_DECIMAL DECIMAL_COLUMN)"},
      {numbers_to_colors_command,
       {{"NUMBERS_TO_COLORS", "NUMBER_COLUMN", "50"}, {"NUMBERS_TO_COLORS", "COLOR_COLUMN", "3"}},
       "Column 50 (NUMBERS_TO_COLORS NUMBER_COLUMN)"},
      {tv_row_sort_command,
       {{"ROW_SORT", "INDEX_COLUMN", "2"}, {"ROW_SORT", "NUMERIC", "1"}, {"ROW_SORT", "SORT_COLUMN2", "1"},
        {"ROW_SORT", "INDEX_COLUMN2", "9"}},
       "Column 9 (ROW_SORT INDEX_COLUMN2)"},
      {tv_filter_command,
       {{"TV_FILTER", "FILTER_A", "0"}, {"TV_FILTER", "FILTER_C", "1"}, {"TV_FILTER", "COLUMN_C", "30"},
        {"TV_FILTER", "C_MIN", "0"}, {"TV_FILTER", "C_MAX", "1"}},
       "Column 30 (TV_FILTER COLUMN_C)"},
  };
  for (const TBadColumn& c : cases) {
    SCOPED_TRACE(c.named);
    set(c.options);
    fill({"5|-3|x", "-1|7|y"});
    sheet.Set_Row(sheet.Grid_Row_Of(2), false);
    sheet.Set_Modified(false);
    face.boxes.clear();
    EXPECT_FALSE(Run_Datasheet_Engine(c.command, sheet));
    ASSERT_EQ(box_messages().size(), 1u);
    EXPECT_EQ(box_messages()[0].rfind(c.named, 0), 0u) << box_messages()[0];
    EXPECT_EQ(row_text(sheet, sheet.Grid_Row_Of(1)), "1|5|-3|x");
    EXPECT_EQ(row_text(sheet, sheet.Grid_Row_Of(2)), "0|-1|7|y");
    EXPECT_FALSE(sheet.Modified());
  }
}

TEST_F(EngineTest, a_column_command_over_empty_rows_only_moves_the_cursor_and_marks_the_sheet) {
  set({{"COLUMN_MATH", "COLUMN_A", "2"}, {"COLUMN_MATH", "COLUMN_B", "3"}, {"COLUMN_MATH", "COLUMN_C", "6"},
       {"COLUMN_MATH", "OPERATION", "1"}});
  fill({"", "", ""});
  sheet.Move_Cursor(2, 4);
  ASSERT_TRUE(Run_Datasheet_Engine(tv_col_col_math_command, sheet));
  for (std::int32_t row = 1; row <= 3; ++row) EXPECT_EQ(data_row(row), "");
  EXPECT_EQ(sheet.Col, 6);
  EXPECT_EQ(sheet.Row, sheet.First_Data_Row());
  EXPECT_TRUE(sheet.Modified());
  EXPECT_EQ(face.lines.back(), "Performing column & column math ...");
}

TEST_F(EngineTest, an_increment_past_the_last_row_grows_the_sheet_by_ten_rows_at_a_time) {
  set({{"INCREMENT", "COLUMN", "3"}, {"INCREMENT", "STARTING_ROW", "1"}, {"INCREMENT", "ENDING_ROW", "14"},
       {"INCREMENT", "INITIAL_VALUE", "1"}, {"INCREMENT", "INCREMENT", "1"}, {"INCREMENT", "DECIMALS", "0"}});
  fill({"a", "b"});
  ASSERT_EQ(sheet.RowCount(), 5);
  ASSERT_TRUE(Run_Datasheet_Engine(tv_col_increment_command, sheet));
  EXPECT_EQ(sheet.RowCount(), 25);
  EXPECT_EQ(data_row(1), "a|1");
  EXPECT_EQ(data_row(14), "|14");
  EXPECT_EQ(data_row(15), "");
  EXPECT_EQ(face.lines.back(), "Initializing data column # 3 ...");
}

TEST_F(EngineTest, an_increment_starting_before_the_first_data_row_leaves_the_title_and_units_rows) {
  // A script can give a starting row below 1: the series keeps its values
  // row by row, and the column title and units row stay as they were.
  set({{"INCREMENT", "COLUMN", "3"}, {"INCREMENT", "STARTING_ROW", "-2"}, {"INCREMENT", "ENDING_ROW", "2"},
       {"INCREMENT", "INITIAL_VALUE", "1"}, {"INCREMENT", "INCREMENT", "1"}, {"INCREMENT", "DECIMALS", "0"}});
  fill({"a", "b", "c"});
  sheet.Define_Column(3, "Station", ctText, Units_Undefined);
  const std::string units_row = sheet.Cells(3, 1);
  ASSERT_TRUE(Run_Datasheet_Engine(tv_col_increment_command, sheet));
  EXPECT_EQ(sheet.Cells(3, 0), "Station");
  EXPECT_EQ(sheet.Cells(3, 1), units_row);
  EXPECT_EQ(data_row(1), "a|4");
  EXPECT_EQ(data_row(2), "b|5");
  EXPECT_EQ(data_row(3), "c");
  EXPECT_EQ(sheet.Row, sheet.First_Data_Row());
}

TEST_F(EngineTest, numbers_become_spectrum_colours_over_the_column_range) {
  set({{"NUMBERS_TO_COLORS", "NUMBER_COLUMN", "2"}, {"NUMBERS_TO_COLORS", "COLOR_COLUMN", "3"}});
  fill({"0", "25", "100", "abc", ""});
  ASSERT_TRUE(Run_Datasheet_Engine(numbers_to_colors_command, sheet));
  for (const auto& [row, value] : {std::pair{1, 0.0}, std::pair{2, 25.0}, std::pair{3, 100.0}})
    EXPECT_EQ(sheet.Cells(3, sheet.Grid_Row_Of(row)), std::to_string(Spectrum_Color(value, 0, 100)));
  // A text that is no number still gets a colour, from its failure value.
  EXPECT_EQ(sheet.Cells(3, sheet.Grid_Row_Of(4)), std::to_string(Spectrum_Color(-1.7E308, 0, 100)));
  EXPECT_TRUE(sheet.Cell_Is_Empty(3, sheet.Grid_Row_Of(5)));

  fill({"7", "7"});
  ASSERT_TRUE(Run_Datasheet_Engine(numbers_to_colors_command, sheet));
  EXPECT_EQ(sheet.Cells(3, sheet.Grid_Row_Of(1)), std::to_string(Spectrum_Color(7, 7, 0)));
}

TEST_F(EngineTest, the_nearest_row_is_selected_whatever_its_switch_and_the_first_of_equals_wins) {
  set({{"LOCATE_POINT", "X_COLUMN", "3"}, {"LOCATE_POINT", "Y_COLUMN", "4"}, {"LOCATE_POINT", "EASTING", "10"},
       {"LOCATE_POINT", "NORTHING", "10"}});
  fill({"far|100|100", "tie one|13|14", "text|abc|10", "tie two|7|6", "half|10|"});
  ASSERT_TRUE(Run_Datasheet_Engine(locate_point_command, sheet));
  EXPECT_EQ(sheet.Selection.Top, sheet.Grid_Row_Of(2));
  EXPECT_EQ(sheet.Selection.Bottom, sheet.Grid_Row_Of(2));
  EXPECT_EQ(sheet.Selection.Left, 1);
  EXPECT_EQ(sheet.Selection.Right, sheet.ColCount() - 1);

  sheet.Set_Row(sheet.Grid_Row_Of(4), false);
  sheet.Set_Cells(3, sheet.Grid_Row_Of(4), "10");
  sheet.Set_Cells(4, sheet.Grid_Row_Of(4), "11");
  ASSERT_TRUE(Run_Datasheet_Engine(locate_point_command, sheet));
  EXPECT_EQ(sheet.Selection.Top, sheet.Grid_Row_Of(4));
}

TEST_F(EngineTest, imports_and_exports_of_other_subsystems_say_they_are_missing_and_leave_the_sheet) {
  fill({"keep|me"});
  for (TOvCommandType command : {tv_2_txt_command, las_import_to_grid_command, neic_2_tv_command, xls_2_tv_command,
                                 tv_print_command, ado_2_tv_command}) {
    face.boxes.clear();
    EXPECT_FALSE(Run_Datasheet_Engine(command, sheet)) << command;
    ASSERT_EQ(box_messages().size(), 1u) << command;
    EXPECT_NE(box_messages()[0].find("is not available yet in this build."), std::string::npos);
    EXPECT_EQ(data_row(1), "keep|me");
    EXPECT_FALSE(sheet.Modified());
  }
  // With the service in place the command runs its own steps around it.
  // The import gets the sheet as it is (it clears it only once its file was
  // read whole), and an import that fails fails the command and leaves it.
  int imports = 0;
  bool read = false;
  Datasheet_Engine_Services().Las_To_Grid = [&](TSuperGrid& target) {
    ++imports;
    EXPECT_EQ(data_row(1), "keep|me");
    if (read) target.Clear(2, 3);
    return read;
  };
  EXPECT_FALSE(Run_Datasheet_Engine(las_import_to_grid_command, sheet));
  EXPECT_EQ(data_row(1), "keep|me");
  EXPECT_FALSE(sheet.Modified());
  read = true;
  EXPECT_TRUE(Run_Datasheet_Engine(las_import_to_grid_command, sheet));
  Datasheet_Engine_Services() = TDatasheet_Engine_Services();
  EXPECT_EQ(imports, 2);
  EXPECT_TRUE(sheet.Modified());
}

TEST_F(EngineTest, an_untitled_sheet_takes_the_name_of_what_was_imported_into_it) {
  TSuperGrid shown(Generic_Personality, true);
  shown.Clear(3, 5);
  shown.Update_Status(true, true, true, true);
  ASSERT_EQ(shown.Status_Panels()[3], "UNTITLED");
  auto& services = Datasheet_Engine_Services();
  services.Import_Datasheet_Excel = [](TSuperGrid& target) {
    target.Set_Cells(2, 2, "read");
    return true;
  };
  SetVarString("XLS2DATAGRID", "INPUT_FILE", (project / "Wells.xlsx").string());
  ASSERT_TRUE(Run_Datasheet_Engine(xls_2_tv_command, shown));
  EXPECT_EQ(shown.Status_Panels()[3], (project / "Wells.ovDat").string());
  EXPECT_TRUE(shown.Modified());

  // A sheet with a file of its own keeps its name; the dBase import passes no
  // name, so an untitled sheet shows the bare extension.
  shown.File_Name = (project / "Mine.ovDat").string();
  shown.Update_Status(false, false, false, true);
  ASSERT_TRUE(Run_Datasheet_Engine(xls_2_tv_command, shown));
  EXPECT_EQ(shown.Status_Panels()[3], (project / "Mine.ovDat").string());
  shown.Reset_File_Name();
  shown.Update_Status(false, false, false, true);
  services.Show_Dbf_Import = [](TSuperGrid&) {};
  ASSERT_TRUE(Run_Datasheet_Engine(dbf_2_tv_command, shown));
  EXPECT_EQ(shown.Status_Panels()[3], ".ovDat");
  Datasheet_Engine_Services() = TDatasheet_Engine_Services();
}

}  // namespace
