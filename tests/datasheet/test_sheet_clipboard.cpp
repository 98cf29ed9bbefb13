/*
 * Checks how sheet cells become clipboard text and how pasted text is spread over a selection, and
 * then the small rules that turn typed cell texts into switches, colours, symbols, file names and
 * pick list values. Rectangles are given as left column, top row, right column and bottom row. The
 * expected values follow the number format in force, which one test swaps for a format with a
 * decimal comma.
 */
#include <gtest/gtest.h>

#include "core/scoped_format_settings.h"
#include "datasheet/sheet_clipboard.h"
#include "datasheet/typed_cell_text.h"
#include "datasheet_fixture.h"

namespace {

using ov_test::DatasheetTest;

TEST_F(DatasheetTest, copied_blocks_are_tab_separated_lines_without_number_grouping) {
  TSuperGrid sheet(Generic_Personality);
  sheet.Set_Cells(2, 2, "1,234");
  sheet.Set_Cells(3, 2, "1,2,3");
  sheet.Set_Cells(2, 3, "a,b");
  sheet.Set_Cells(3, 3, "12.5 m");
  // The corners are given in reverse and still yield the block from column 2, row 2 onwards.
  // Commas go from texts that read as numbers, even from the uneven 1,2,3, while a,b and 12.5 m
  // are copied as they stand.
  EXPECT_EQ(Block_Text(sheet, {3, 3, 2, 2}), "1234\t123\r\na,b\t12.5 m\r\n");
  // An empty cell still gives its line end.
  EXPECT_EQ(Block_Text(sheet, {4, 2, 4, 2}), "\r\n");

  // Holds from here to the end of the test. The point now groups digits and the comma marks
  // decimals, so 1.234,5 loses its point and keeps its comma.
  ov_test::ScopedFormatSettings comma(ov_test::comma_settings());
  sheet.Set_Cells(2, 2, "1.234,5");
  EXPECT_EQ(Block_Text(sheet, {2, 2, 2, 2}), "1234,5\r\n");
}

TEST_F(DatasheetTest, pasted_text_fills_one_cell_a_selection_or_a_block) {
  const struct {
    const char* text;
    TGridRect selection;
    std::vector<std::tuple<int, int, const char*>> cells;
  } cases[] = {
      // A block: consecutive rows and columns from the selection's corner.
      {"a\tb\r\nc\r\n", {2, 2, 2, 2}, {{2, 2, "a"}, {3, 2, "b"}, {2, 3, "c"}, {3, 3, "old"}}},
      // An empty field empties its cell; a trailing TAB adds no field.
      {"x\t\ty\t\r\nz\r\n", {2, 2, 2, 2}, {{2, 2, "x"}, {3, 2, ""}, {4, 2, "y"}, {5, 2, "old"}, {2, 3, "z"}}},
      // One value and CR LF into a 3 x 2 selection fills all six cells.
      {"v\r\n", {2, 2, 4, 3}, {{2, 2, "v"}, {4, 2, "v"}, {3, 3, "v"}, {4, 3, "v"}, {5, 2, "old"}}},
      // One value into one cell is trimmed of blanks and leading TABs.
      {"\t  w  ", {3, 4, 3, 4}, {{3, 4, "w"}, {2, 4, "old"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    TSuperGrid sheet(Generic_Personality);
    // Filled beforehand so that a cell the paste must leave alone can be told from one it has
    // emptied.
    for (int col = 2; col <= 5; ++col)
      for (int row = 2; row <= 4; ++row) sheet.Set_Cells(col, row, "old");
    const TPasteResult result = Paste_Text(sheet, c.text, c.selection);
    EXPECT_FALSE(result.Columns_Dropped);
    EXPECT_TRUE(sheet.Modified());
    for (const auto& [col, row, text] : c.cells) EXPECT_EQ(sheet.Cells(col, row), text) << col << "," << row;
  }
}

TEST_F(DatasheetTest, a_paste_grows_the_rows_and_drops_fields_past_column_199) {
  TSuperGrid sheet(Generic_Personality);
  sheet.Set_ColCount(TSuperGrid::Max_Columns);
  std::string text;
  for (int line = 0; line < 3; ++line) text += "p\tq\tr\r\n";
  // Starting at column 198, p and q fit into 198 and 199, and r would land in 200 and is dropped.
  // The three lines need rows 98 to 100, one more than a fresh sheet of 100 rows has, so it grows
  // to 200.
  const TPasteResult dropped = Paste_Text(sheet, text, {198, 98, 198, 98});
  EXPECT_TRUE(dropped.Columns_Dropped);
  EXPECT_EQ(sheet.RowCount(), 200);
  EXPECT_EQ(sheet.Cells(198, 100), "p");
  EXPECT_EQ(sheet.Cells(199, 100), "q");
  EXPECT_EQ(sheet.Cells(200, 100), "");
  EXPECT_EQ(Too_Many_Columns_Text(), "This program can only read up to 200 data columns.");

  // Fields past the sheet's last column are not kept, and add no column.
  TSuperGrid narrow(Table_Personality);
  EXPECT_FALSE(Paste_Text(narrow, "1\t2\t3\r\n", {2, 1, 2, 1}).Columns_Dropped);
  EXPECT_EQ(narrow.ColCount(), 3);
  EXPECT_EQ(narrow.Cells(2, 1), "1");
}

TEST_F(DatasheetTest, typed_cell_texts_follow_their_rules) {
  // The two toggles treat unknown text differently. A status is on unless it is 0, so yes turns to
  // 0; a boolean is on if it is 1, so yes counts as off and turns to 1.
  EXPECT_EQ(Toggled_Status_Text("0"), "1");
  EXPECT_EQ(Toggled_Status_Text("yes"), "0");
  EXPECT_EQ(Toggled_Boolean_Text("1"), "0");
  EXPECT_EQ(Toggled_Boolean_Text("yes"), "1");
  EXPECT_EQ(Cell_Color("255"), 255);
  EXPECT_EQ(Cell_Color("-5"), 0);
  EXPECT_EQ(Cell_Color("red"), 0);
  EXPECT_TRUE(Is_Right_Aligned_Text("12.5"));
  EXPECT_TRUE(Is_Right_Aligned_Text("1,234"));
  EXPECT_TRUE(Is_Right_Aligned_Text("3/5/2024"));
  EXPECT_FALSE(Is_Right_Aligned_Text("12.5 m"));

  const struct {
    const char* text;
    std::int32_t number;
    TColor colour;
  } symbols[] = {{"", 14, 0}, {"7", 7, 0}, {"3/255", 3, 255}, {"0/9", 1, 9}};
  for (const auto& s : symbols) {
    std::int32_t number = 0;
    // Starts with a value that no case expects, so a colour that is not written shows up.
    TColor colour = -1;
    Parse_Size_Color(s.text, number, colour);
    EXPECT_EQ(number, s.number) << s.text;
    EXPECT_EQ(colour, s.colour) << s.text;
  }

  std::int32_t index = -1;
  EXPECT_TRUE(Raster_Symbol_Index("/sym/0012.bmp", index));
  EXPECT_EQ(index, 12);
  EXPECT_FALSE(Raster_Symbol_Index("/sym/arrow.bmp", index));
  // The digits alone are not enough; the name needs its bmp ending.
  EXPECT_FALSE(Raster_Symbol_Index("0012", index));
  EXPECT_EQ(Raster_Symbol_File("/sym/", 7), "/sym/0007.bmp");

  // This path leads back into the project folder, but it is kept in full because it does not name
  // the file directly beneath that folder.
  const std::string inside = project.string() + "/logs/../Well 1.txt";
  EXPECT_EQ(File_Cell_Text(project.string() + "/Well 1.txt"), "Well 1.txt");
  EXPECT_EQ(File_Cell_Text(inside), inside);
  EXPECT_EQ(File_Cell_Text("/elsewhere/Well 1.txt"), "/elsewhere/Well 1.txt");

  // The text is cut at the first colon, so later colons do not matter.
  EXPECT_EQ(Pick_List_Value("A:first: more"), "A");
  EXPECT_EQ(Pick_List_Value("Sand"), "Sand");
  EXPECT_EQ(Pick_List_Title("/tables/Pik_Lithology.txt"), "Lithology");
  EXPECT_EQ(Pick_List_File_Name("Lithology"), tables.string() + "/Pik_Lithology.txt");
}

}  // namespace
