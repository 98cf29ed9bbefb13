/*
 * Exercises the sheet without a window: cell storage, default shapes, row switches, growth,
 * insertion and deletion, dialog input, sorting and column fitting. Row 0 holds the titles and, in
 * the usual two-row heading, row 1 the units, so data row n stands in grid row n + 1; column 1 is
 * the Use switch. The fixture's dialogs.answers supplies replies for the commands that ask for
 * rows or columns, and face records the boxes and lines shown. Two of the tests guard speed as
 * well as results.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "datasheet/cell_column.h"
#include "datasheet_tools/engine/super_grid_engine.h"
#include "datasheet/row_column_requests.h"
#include "datasheet_fixture.h"

namespace {

using ov_test::DatasheetTest;

// The expected shape of a fresh sheet. The total is listed separately because it is not a fixed
// distance from the column count: 101 columns give 98 on a generic sheet but 99 on a text block.
struct TShape {
  TPersonality personality;
  std::int32_t columns, rows, fixed_rows, total_columns;
};

// Megabytes of cells, so that the column's storage grows into large blocks
// (whose new room is not cleared) and its pool is rebuilt: the cells skipped
// over must still read empty, and every text must survive the moves.
TEST(cell_column, a_large_column_keeps_its_texts_and_gaps_through_growth_and_rebuilding) {
  constexpr std::int32_t count = 400000;
  // Odd cells get long texts and even ones at most three digits, so both kinds lie side by side in
  // the column.
  const auto text = [](std::int32_t k) {
    return k % 2 ? "value " + std::to_string(k) + " with a longer tail" : std::to_string(k % 1000);
  };
  TCellColumn column;
  column.Resize(count);
  // Two cells out of three are skipped and must later read as empty.
  for (std::int32_t k = 0; k < count; k += 3) column.Set(k, text(k));
  // Replacing the pooled texts leaves more dead bytes than live ones.
  for (std::int32_t k = 1; k < count; k += 6) column.Set(k + 2, text(k + 2) + "!");
  std::int32_t wrong = 0, first_wrong = -1;
  for (std::int32_t k = 0; k < count; ++k) {
    // Not a multiple of 3 is a gap, an odd multiple was replaced with a text ending in an
    // exclamation mark, and an even multiple still has its first text.
    const std::string expected = k % 3 ? "" : k % 2 ? text(k) + "!" : text(k);
    // Mismatches are counted instead of reported one by one, since a fault in the storage could
    // hit hundreds of thousands of cells. The index is stored at the first one.
    if (column.Get(k) != expected && wrong++ == 0) first_wrong = k;
  }
  // The streamed part is evaluated just on failure, so column.Get is not called with -1 when all
  // cells match.
  EXPECT_EQ(wrong, 0) << "first at cell " << first_wrong << ": \"" << column.Get(first_wrong) << "\"";
}

TEST_F(DatasheetTest, fresh_sheets_take_the_shape_of_their_personality) {
  const TShape shapes[] = {{Generic_Personality, 101, 100, 2, 98},
                           {Dispatcher_Personality, 101, 100, 2, 98},
                           {Table_Personality, 3, 2, 1, 1},
                           {Text_Block_Personality, 101, 100, 1, 99}};
  for (const TShape& shape : shapes) {
    TSuperGrid sheet(shape.personality, true);
    SCOPED_TRACE(shape.personality);
    EXPECT_EQ(sheet.ColCount(), shape.columns);
    EXPECT_EQ(sheet.RowCount(), shape.rows);
    EXPECT_EQ(sheet.FixedRows(), shape.fixed_rows);
    EXPECT_EQ(sheet.Total_Columns(), shape.total_columns);
    EXPECT_FALSE(sheet.Modified());
    EXPECT_EQ(sheet.ColType(1), ctStatus);
    // A fresh sheet has its data rows switched on by an explicit 1, not by an empty cell.
    for (std::int32_t row = sheet.First_Data_Row(); row < sheet.RowCount(); ++row) EXPECT_EQ(sheet.Cells(1, row), "1");
  }
  TSuperGrid main_sheet(Generic_Personality, true);
  EXPECT_EQ(main_sheet.Status_Panels()[2], "Rows: 98");
  EXPECT_EQ(main_sheet.Status_Panels()[3], "UNTITLED");
  EXPECT_EQ(main_sheet.File_Name, project.string() + "/Untitled.ovDat");
  EXPECT_EQ(main_sheet.Unitz.SPC_Zone, 502);
  EXPECT_EQ(main_sheet.Unitz.Datum.Index, 22);
  EXPECT_EQ(main_sheet.Unitz.UTM_Zone, 13);
}

TEST_F(DatasheetTest, only_exactly_zero_switches_a_row_off) {
  TSuperGrid sheet(Generic_Personality);
  // The text is compared as it stands and not as a number, so a blank before the zero or a second
  // zero leaves the row on.
  const struct {
    const char* use;
    bool enabled;
  } cases[] = {{"", true}, {"1", true}, {"0", false}, {" 0", true}, {"00", true}, {"no", true}};
  for (const auto& c : cases) {
    sheet.Set_Cells(1, 5, c.use);
    EXPECT_EQ(sheet.RowEnabled(5), c.enabled) << '"' << c.use << '"';
  }
  // Heading rows and the row just past the end count as off, so a loop that asks RowEnabled skips
  // them.
  EXPECT_FALSE(sheet.RowEnabled(0));
  EXPECT_FALSE(sheet.RowEnabled(1));
  EXPECT_FALSE(sheet.RowEnabled(sheet.RowCount()));
  sheet.ToggleRowEnabled(6, false);
  // A heading row has no switch, so this call must leave the title cell empty.
  sheet.ToggleRowEnabled(0, false);
  EXPECT_EQ(sheet.Cells(1, 6), "0");
  EXPECT_EQ(sheet.Cells(1, 0), "");
}

TEST_F(DatasheetTest, writes_grow_rows_by_hundreds_and_ignore_columns_outside) {
  TSuperGrid sheet(Generic_Personality);
  // Row 250 lies past the 100 rows of a fresh sheet, which grows by whole hundreds to 300 and not
  // to 251.
  sheet.Add(3, 250, "x");
  EXPECT_EQ(sheet.RowCount(), 300);
  EXPECT_EQ(sheet.Cells(3, 250), "x");
  EXPECT_TRUE(sheet.Modified());
  // The last column is 100. Unlike a row, a column past the end is not created by a write, and the
  // text is dropped.
  sheet.Add(101, 5, "lost");
  EXPECT_EQ(sheet.ColCount(), 101);
  // A number in a cell carries no thousands separators.
  sheet.Add(2, 2, 1234567.125, 2);
  EXPECT_EQ(sheet.Cells(2, 2), "1234567.13");
  sheet.Add(2, 3, std::int64_t{-42});
  EXPECT_EQ(sheet.Cells(2, 3), "-42");
  // A long text lands in the column's pool and survives being overwritten
  // around it.
  const std::string long_text(300, 'q');
  sheet.Add(4, 7, long_text);
  sheet.Add(4, 8, "short");
  EXPECT_EQ(sheet.Cells(4, 7), long_text);

  sheet.Define_Column(201, "nothing", ctZValue, Linear_Meters, 50);
  sheet.Define_Column(4, "Depth", ctZValue, Linear_Feet, 50);
  EXPECT_EQ(sheet.Cells(4, 0), "Depth");
  EXPECT_EQ(sheet.Cells(4, 1), "Feet");
  EXPECT_EQ(sheet.ColType(4), ctZValue);

  // Types can be looked up by name or by unit. An unknown name and degrees, minutes and seconds
  // both fall back to text, while undefined units give the density type.
  EXPECT_EQ(TSuperGrid::Get_ColType("volume"), ctVolume);
  EXPECT_EQ(TSuperGrid::Get_ColType("no such type"), ctText);
  EXPECT_EQ(TSuperGrid::Get_ColType(XY_UTM_Meters), ctXY);
  EXPECT_EQ(TSuperGrid::Get_ColType(XY_DMS), ctText);
  EXPECT_EQ(TSuperGrid::Get_ColType(Units_Undefined), ctDensity);
}

TEST_F(DatasheetTest, automatic_growth_stops_at_two_hundred_columns) {
  TSuperGrid sheet(Generic_Personality);
  // Asking for the last column, 100, adds one more behind it. The new column 101 takes the title
  // 100.
  sheet.Check_Cols(100);
  EXPECT_EQ(sheet.ColCount(), 102);
  EXPECT_EQ(sheet.Cells(101, 0), "100");
  sheet.Set_ColCount(200);
  sheet.Check_Cols(199);
  EXPECT_EQ(sheet.ColCount(), 200);
  // Rows behave in the same way: a request for the last row, 99, adds one row, unless Auto_Row_Add
  // is off.
  sheet.Check_Rows(sheet.RowCount() - 1);
  EXPECT_EQ(sheet.RowCount(), 101);
  sheet.Auto_Row_Add = false;
  sheet.Check_Rows(100);
  EXPECT_EQ(sheet.RowCount(), 101);
}

TEST_F(DatasheetTest, inserted_and_deleted_columns_carry_cells_types_and_default_titles) {
  TSuperGrid sheet(Generic_Personality);
  sheet.Initialize_Column_Titles();
  sheet.Define_Column(2, "X", ctXY, XY_UTM_Meters, 70);
  sheet.Add(2, 2, "10");
  sheet.Add(3, 2, "20");
  // The defined column moves from 2 to 3 with its title, unit, type, width and cells, and column 2
  // is left blank with a default title.
  sheet.Insert_Column(2, true);
  EXPECT_EQ(sheet.ColCount(), 102);
  EXPECT_EQ(sheet.Cells(2, 0), "2");
  EXPECT_EQ(sheet.Cells(2, 2), "");
  EXPECT_EQ(sheet.ColType(2), ctText);
  EXPECT_EQ(sheet.Cells(3, 0), "X");
  EXPECT_EQ(sheet.Cells(3, 1), "UTM Meters");
  EXPECT_EQ(sheet.ColWidths(3), 70);
  EXPECT_EQ(sheet.Cells(3, 2), "10");
  EXPECT_EQ(sheet.Cells(4, 0), "4");  // the default title "3" follows its column
  EXPECT_EQ(sheet.Cells(4, 2), "20");

  // Reversed range, same result; titles that were default are renumbered.
  dialogs.answers.push_back({4, 3});
  sheet.Delete_Column();
  EXPECT_EQ(sheet.ColCount(), 100);
  EXPECT_EQ(sheet.Cells(3, 0), "3");
  EXPECT_EQ(sheet.Cells(2, 0), "2");

  // The range includes column 1, so the whole request is refused and columns 2 and 3 stay as well.
  EXPECT_FALSE(sheet.Delete_Columns(1, 3));
  sheet.Insert_Column(1, true);
  EXPECT_EQ(sheet.ColCount(), 100);
  ASSERT_EQ(face.boxes.size(), 2u);
  EXPECT_EQ(face.boxes[0].lines.front(), "Sorry ... you cannot delete the \"Use\" column.");
  EXPECT_EQ(face.boxes[1].lines.front(), "Sorry ... you cannot insert a column to the left of the \"Use\" column.");

  // At these widths an insertion cannot widen the sheet. The cells still shift right, so the text
  // in the last column falls off and its neighbour takes its place.
  for (const std::int32_t count : {200, 201}) {
    sheet.Set_ColCount(count);
    sheet.Add(count - 1, 3, "last");
    sheet.Add(count - 2, 3, "before");
    sheet.Insert_Column(5, true);
    EXPECT_EQ(sheet.ColCount(), count);
    EXPECT_EQ(sheet.Cells(count - 1, 3), "before");
  }
}

TEST_F(DatasheetTest, row_insertion_and_deletion_follow_the_dialog_answers) {
  TSuperGrid sheet(Generic_Personality);
  for (int row = 2; row < 7; ++row) sheet.Add(2, row, std::to_string(row));
  sheet.Set_Row(3, false);

  // The answer means row 3 and two new rows. The old row 3 ends up in row 5 and takes its switch,
  // still off, along with it.
  dialogs.answers.push_back({3, 2});
  sheet.Insert_Rows();
  EXPECT_EQ(sheet.RowCount(), 102);
  EXPECT_EQ(row_text(sheet, 3), "");
  EXPECT_EQ(row_text(sheet, 4), "");
  EXPECT_EQ(row_text(sheet, 5), "0|3");
  EXPECT_TRUE(sheet.RowEnabled(3));
  EXPECT_EQ(sheet.Row, 3);

  for (const std::int32_t count : {0, -4}) {
    dialogs.answers.push_back({3, count});
    sheet.Insert_Rows();
    EXPECT_EQ(sheet.RowCount(), 102);
  }
  sheet.Insert_Rows();  // cancelled
  EXPECT_EQ(sheet.RowCount(), 102);

  // Rows 3 to 5 are removed, although the range is given in reverse. They are the two inserted
  // rows and the one that was switched off, so the row with 4 moves up to 3.
  dialogs.answers.push_back({5, 3});
  sheet.Delete_Rows();
  EXPECT_EQ(dialogs.asked.back(), "Delete Row(s) ...");
  EXPECT_EQ(sheet.RowCount(), 99);
  EXPECT_EQ(row_text(sheet, 3), "1|4");
  EXPECT_EQ(row_text(sheet, 2), "1|2");

  // A deletion never leaves fewer than one data row.
  sheet.Delete_Row_Range(2, 500);
  EXPECT_EQ(sheet.RowCount(), 3);
}

TEST_F(DatasheetTest, dialog_answers_become_grid_positions_within_the_sheet) {
  TSuperGrid sheet(Generic_Personality);
  std::int32_t first = 0, last = 0, count = 0;
  EXPECT_TRUE(Resolve_Delete_Columns(sheet, 7, 4, first, last));
  EXPECT_EQ(first, 4);
  EXPECT_EQ(last, 7);
  EXPECT_FALSE(Resolve_Delete_Columns(sheet, 2, 99, first, last));  // Total_Columns is 98
  // Column numbers are brought into the range from 2, right of the Use column, to 100, the last
  // column.
  EXPECT_EQ(Resolve_Insert_Column(sheet, 0), 2);
  EXPECT_EQ(Resolve_Insert_Column(sheet, 500), 100);

  // The row text is read with its grouping comma as 1000 and then limited to the last row, 99. A
  // count that is not a number becomes 0, which inserts nothing.
  Resolve_Insert_Rows(sheet, "1,000", "abc", first, count);
  EXPECT_EQ(first, 99);
  EXPECT_EQ(count, 0);
  Resolve_Row_Range(sheet, "500", "600", first, last);
  EXPECT_EQ(first, 99);
  EXPECT_EQ(last, 99);
  // Data row 9 is grid row 10, and the unreadable x becomes the first data row, 2. The two are
  // then put in order.
  Resolve_Row_Range(sheet, "9", "x", first, last);
  EXPECT_EQ(first, 2);
  EXPECT_EQ(last, 10);

  sheet.Move_Cursor(3, 6);
  EXPECT_EQ(Row_Number_Box(sheet), "5");
  EXPECT_EQ(Resolve_Row_Number(sheet, "1"), 2);
  // Data row 7 resolves to grid row 8, which is where Go_Row puts the cursor.
  dialogs.answers.push_back({Resolve_Row_Number(sheet, "7"), 0});
  sheet.Go_Row();
  EXPECT_EQ(dialogs.asked.back(), "Goto Row #");
  EXPECT_EQ(sheet.Row, 8);

  sheet.Define_Column(3, "Name");
  // Entry 0 stands for column 2. A column without a title is listed by its number, and a column
  // past the end maps to the last entry.
  const std::vector<std::string> entries = Data_Column_Entries(sheet);
  EXPECT_EQ(entries[0], "Column 2");
  EXPECT_EQ(entries[1], "Name");
  EXPECT_EQ(Entry_Of_Column(sheet, 1000), static_cast<int>(entries.size()) - 1);
}

TEST_F(DatasheetTest, sorting_puts_blank_cells_last_and_breaks_ties_on_the_next_key) {
  TSuperGrid sheet(Generic_Personality);
  const char* rows[][2] = {{"5", "b"}, {"", "a"}, {"x", "c"}, {"10", "a"}, {"5", "a"}, {"-1", ""}};
  for (int k = 0; k < 6; ++k) {
    sheet.Add(2, 2 + k, rows[k][0]);
    sheet.Add(3, 2 + k, rows[k][1]);
  }
  sheet.Set_Row(4, false);  // the row with "x" moves with its switch

  const auto column = [&](std::int32_t col) {
    std::string text;
    for (std::int32_t row = 2; row < 8; ++row) text += sheet.Cells(col, row) + ",";
    return text;
  };
  // A key holds the column, then ascending, then numeric. Column 2 sorts from high to low, and
  // column 3 settles the two fives. In a numeric key x counts as blank just like the empty cell,
  // so both go last and the second key orders them, a before c.
  sheet.Sort_Rows({{2, false, true}, {3, true, false}}, 2);
  EXPECT_EQ(column(2), "10,5,5,-1,,x,");
  EXPECT_EQ(column(3), "a,a,b,,a,c,");
  // Row 7 now holds x, and its switch has moved with it.
  EXPECT_EQ(sheet.Cells(1, 7), "0");
  EXPECT_TRUE(sheet.Modified());
  EXPECT_EQ(sheet.Row, 2);

  sheet.Sort_Rows(3, true, false);
  EXPECT_EQ(column(3), "a,a,a,b,c,,");
  // Reversing the order turns round the filled cells, while the blank one stays last.
  sheet.Sort_Rows(3, false, false);
  EXPECT_EQ(column(3), "c,b,a,a,a,,");
  EXPECT_EQ(face.lines[0], "Locating last non-blank row ...");
  EXPECT_EQ(face.lines[1], "Last non-blank row = 7");
  EXPECT_EQ(face.lines[2], "Sorting ...");

  // The command takes its keys from these variables. With the second key now descending, b comes
  // before a among the fives, and x with c comes before the empty cell with a.
  SetVarInt("ROW_SORT", "INDEX_COLUMN", 2);
  SetVarBool("ROW_SORT", "ASCENDING", true);
  SetVarBool("ROW_SORT", "NUMERIC", true);
  SetVarBool("ROW_SORT", "SORT_COLUMN2", true);
  SetVarInt("ROW_SORT", "INDEX_COLUMN2", 3);
  SetVarBool("ROW_SORT", "ASCENDING2", false);
  ASSERT_TRUE(Run_Datasheet_Engine(tv_row_sort_command, sheet));
  EXPECT_EQ(column(2), "-1,5,5,10,x,,");
  EXPECT_EQ(column(3), ",b,a,a,c,a,");
}

TEST_F(DatasheetTest, a_million_rows_of_twenty_columns_fill_and_sort_quickly) {
  TSuperGrid sheet(Generic_Personality);
  const std::int32_t rows = 1000000;
  const auto start = std::chrono::steady_clock::now();
  sheet.Set_RowCount(rows + sheet.FixedRows());
  for (std::int32_t col = 2; col < 22; ++col)
    for (std::int32_t row = 0; row < rows; ++row)
      sheet.Set_Cells(col, row + 2, std::to_string((static_cast<long long>(row) * 7919 + col) % 100003));
  sheet.Sort_Rows(2, true, true);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_EQ(sheet.Cells(2, 2), "0");
  // Data starts in grid row 2, so the last of the rows is rows + 1.
  EXPECT_EQ(sheet.Cells(2, rows + 1), "100002");
  EXPECT_LT(seconds, 30.0);  // generous: shared and small CI machines; a quadratic fill would take minutes
}

}  // namespace

// A view that measures a text as 7 pixels a byte and counts what it measured.
class TCountingView : public ISheetView {
 public:
  // Counts calls and not distinct texts, so measuring the same text again is noticed.
  int measured = 0;
  void Begin_Update() override {}
  void End_Update() override {}
  void Repaint() override {}
  int Text_Width(std::string_view text) override {
    ++measured;
    return 7 * static_cast<int>(text.size());
  }
};

// Fitting the widths of a long sheet in its window measured every cell of
// all two hundred columns, empty or not (two hundred million texts for a
// million rows, a quarter of an hour); only the texts there are measured, and
// each distinct one once.
TEST_F(DatasheetTest, fitting_the_columns_measures_each_distinct_text_once_and_gives_the_same_widths) {
  TSuperGrid sheet(Generic_Personality);
  TCountingView view;
  sheet.Set_View(&view);
  const std::int32_t rows = 5000;
  sheet.Set_RowCount(rows + sheet.FixedRows());
  for (std::int32_t row = sheet.First_Data_Row(); row < sheet.RowCount(); ++row) {
    sheet.Set_Cells(1, row, "1");
    // Different in each row, so these 5000 texts make up nearly the whole allowance checked below.
    sheet.Set_Cells(2, row, std::to_string(row * 3001));
    sheet.Set_Cells(3, row, row % 2 ? "Sand" : "Sandstone, grey");
  }
  sheet.Set_Cells(5, sheet.First_Data_Row() + 7, "a lone long note in column five");
  sheet.Define_Column(6, "A long column title");
  sheet.Optimize();
  // The row switches, the numbers, the two lithologies, the note, the
  // column titles and unit names.
  EXPECT_LT(view.measured, rows + 400);
  // The widest number is the last, 5001 * 3001 = 15008001. Its eight digits take 56 pixels, and
  // the fitted width adds 4.
  EXPECT_EQ(sheet.ColWidths(2), 7 * static_cast<int>(std::to_string((rows + 1) * 3001).size()) + 4);
  EXPECT_EQ(sheet.ColWidths(3), 7 * 15 + 4);
  // An empty column with no title of its own keeps the default width instead of shrinking.
  EXPECT_EQ(sheet.ColWidths(4), TSuperGrid::Default_Column_Width);
  EXPECT_EQ(sheet.ColWidths(5), 7 * 31 + 4);
  EXPECT_EQ(sheet.ColWidths(6), 7 * 19 + 4);
  // The view is declared after the sheet and is destroyed before it, so the sheet must let go of
  // the pointer first.
  sheet.Set_View(nullptr);
}
