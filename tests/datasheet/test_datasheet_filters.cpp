/*
 * Runs the value-range, polygon and project-box filter commands on a small sheet and checks which
 * rows remain switched on. The tests share one path: fill the sheet, define column units where
 * coordinates matter, set the command's options as program variables, run the command, then
 * compare switches(), which gives one digit per row, 1 for on and 0 for off. Options reach the
 * command through those variables and not as arguments, so they must be set before the run and
 * stay in force for later runs in the same test.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "core/program_variables.h"
#include "core/project_file_names.h"
#include "core/zardoz.h"
#include "datasheet_tools/engine/super_grid_engine.h"
#include "sheet_project_fixture.h"

namespace {

using ov_test::SheetProjectTest;

class RowFilters : public SheetProjectTest {
 protected:
  // Runs a filter command; it always succeeds and marks the sheet.
  void run(TOvCommandType command) {
    // ASSERT_TRUE returns from this helper alone, so after a failure the calling test still goes
    // on to its own checks.
    ASSERT_TRUE(Run_Datasheet_Engine(command, sheet()));
    // Expected even when no row changes its switch, as in the polygon tests that end with a
    // message.
    EXPECT_TRUE(sheet().Modified());
  }
  void xy_columns(TOV_Units units) {
    sheet().Define_Column(2, "X", ctXY, units);
    sheet().Define_Column(3, "Y", ctXY, units);
  }
};

TEST_P(RowFilters, value_ranges_switch_rows_off_by_the_first_failing_test) {
  struct TCase {
    const char* what;
    bool filter_a;
    std::string expected;
  };
  // Column A: 50 everywhere; column B: on the bounds, past them, text.
  const std::vector<std::string> rows = {"50|0", "50|10", "50|11", "50|text", "50|5", "50|-1"};
  // With B limited to 0 to 10, the values 0 and 10 stay on while 11 and -1 go off. The fifth row
  // holds 5, inside the limits, but was off beforehand, hence 110100.
  const TCase cases[] = {{"only B decides, bounds inclusive, text passes", false, "110100"},
                         {"A fails every row before B is asked", true, "000000"}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Refilled for each case, because a pass leaves rows off and a filter does not switch them on
    // again.
    fill(rows);
    // A row already off inside every limit stays off.
    sheet().Set_Row(sheet().Grid_Row_Of(5), false);
    SetVarBool("TV_FILTER", "FILTER_A", c.filter_a);
    SetVarInt("TV_FILTER", "COLUMN_A", 2);
    // These limits count only in the case that turns FILTER_A on; there 50 is above 40 in every
    // row.
    SetVarFloat("TV_FILTER", "A_MIN", 0);
    SetVarFloat("TV_FILTER", "A_MAX", 40);
    SetVarBool("TV_FILTER", "FILTER_B", true);
    SetVarInt("TV_FILTER", "COLUMN_B", 3);
    SetVarFloat("TV_FILTER", "B_MIN", 0);
    SetVarFloat("TV_FILTER", "B_MAX", 10);
    for (const char* letter : {"C", "D", "E"}) SetVarBool("TV_FILTER", std::string("FILTER_") + letter, false);
    run(tv_filter_command);
    EXPECT_EQ(switches(), c.expected);
  }
}

TEST_P(RowFilters, a_cancelled_pass_stops_after_the_current_row_and_keeps_what_it_switched) {
  fill({"50", "60", "70"});
  SetVarBool("TV_FILTER", "FILTER_A", true);
  SetVarInt("TV_FILTER", "COLUMN_A", 2);
  SetVarFloat("TV_FILTER", "A_MIN", 0);
  SetVarFloat("TV_FILTER", "A_MAX", 10);
  for (const char* letter : {"B", "C", "D", "E"}) SetVarBool("TV_FILTER", std::string("FILTER_") + letter, false);
  // The flag is read after each row: the first row is decided, the rest keep
  // their switch (without the flag all three would go off).
  Zardoz_Cancelled = true;
  run(tv_filter_command);
  EXPECT_EQ(switches(), "011");
  // The flag must be down again after the command, or it would cut short the next pass as well.
  EXPECT_FALSE(Zardoz_Cancelled);
}

TEST_P(RowFilters, a_script_filters_its_unsaved_untitled_sheet_without_asking_to_save_it) {
  // An imported sheet has no file name: a script has no one to name one, so
  // the save question asked before filtering is not put, nothing is saved,
  // and the rows are filtered (a Yes refused the filter with an error).
  fill({"50", "60"});
  // Unsaved changes together with reminders on are the state in which the save question could come
  // up.
  sheet().Set_Modified(true);
  SetVarBool("SYS", "REMINDERS", true);
  SetVarBool("TV_FILTER", "FILTER_A", true);
  SetVarInt("TV_FILTER", "COLUMN_A", 2);
  SetVarFloat("TV_FILTER", "A_MIN", 0);
  SetVarFloat("TV_FILTER", "A_MAX", 55);
  for (const char* letter : {"B", "C", "D", "E"}) SetVarBool("TV_FILTER", std::string("FILTER_") + letter, false);
  DNA->Set_Batch_Mode(true);
  Zardoz_Set_Batch_Errors(0);
  // The result and the error count are kept in locals, so that batch mode is off and the count is
  // back to zero before anything is checked.
  const bool done = Run_Datasheet_Engine(tv_filter_command, sheet());
  const int errors = Zardoz_Get_Batch_Errors();
  Zardoz_Set_Batch_Errors(0);
  DNA->Set_Batch_Mode(false);
  EXPECT_TRUE(done);
  EXPECT_EQ(errors, 0);
  // 50 lies within 0 to 55 and stays on; 60 is above it and goes off.
  EXPECT_EQ(switches(), "10");
  // Looks at the project folder itself, not its subfolders, for a sheet file that a save would
  // have left.
  for (const auto& entry : std::filesystem::directory_iterator(Current_Project_Folder()))
    EXPECT_NE(entry.path().extension().string(), ".ovDat") << entry.path();
}

TEST_P(RowFilters, a_polygon_switches_off_the_rows_inside_or_outside_it) {
  polygon_tables.polygons["Lease"] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  SetVarString("TABLES", "POLYGON_TABLE", "Lease");
  SetVarInt("TV_POLYFILTER", "X_COLUMN", 2);
  SetVarInt("TV_POLYFILTER", "Y_COLUMN", 3);
  const std::vector<std::string> rows = {"5|5", "15|5", "|5", "2|9.5"};
  // Rows 1 and 4 lie inside the square and row 2 outside, so the two settings give opposite digits
  // for them. Row 3 has no X and stays on both times.
  for (const auto& [keep_interior, expected] : {std::pair{false, "0110"}, std::pair{true, "1011"}}) {
    SCOPED_TRACE(keep_interior);
    fill(rows);
    xy_columns(XY_LCS_Meters);
    SetVarBool("TV_POLYFILTER", "KEEP_INTERIOR_POINTS", keep_interior);
    run(tv_polyfilter_command);
    // A row whose X cell is empty is never visited.
    EXPECT_EQ(switches(), expected);
  }
}

TEST_P(RowFilters, a_polygon_filter_without_units_or_without_an_area_changes_no_row) {
  polygon_tables.polygons["Lease"] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  polygon_tables.polygons["Line"] = {{0, 0}, {10, 0}};
  SetVarInt("TV_POLYFILTER", "X_COLUMN", 2);
  SetVarInt("TV_POLYFILTER", "Y_COLUMN", 3);
  SetVarBool("TV_POLYFILTER", "KEEP_INTERIOR_POINTS", true);

  // The point 15|5 is outside the square and would go off if the filter ran, so 11 proves that no
  // row was switched.
  fill({"5|5", "15|5"});
  xy_columns(Units_Undefined);
  SetVarString("TABLES", "POLYGON_TABLE", "Lease");
  run(tv_polyfilter_command);
  EXPECT_EQ(switches(), "11");
  EXPECT_EQ(box_messages().back(), "Units Must Be Specified For XY Columns: X (2) and Y (3)");

  // Line exists with two vertices and Missing was never added; both must end in the same message.
  for (const char* table : {"Line", "Missing"}) {
    fill({"5|5", "15|5"});
    xy_columns(XY_LCS_Meters);
    SetVarString("TABLES", "POLYGON_TABLE", table);
    run(tv_polyfilter_command);
    EXPECT_EQ(switches(), "11") << table;
    EXPECT_EQ(box_messages().back(), std::string("The polygon table \"") + table +
                                         "\" holds fewer than three vertices; no rows were switched.");
  }
}

TEST_P(RowFilters, the_project_box_widened_by_its_buffers_keeps_the_rows_inside_it) {
  Outfo->X_Min = 0, Outfo->X_Max = 1000;
  Outfo->Y_Min = 0, Outfo->Y_Max = 500;
  Outfo->Z_Min = 0, Outfo->Z_Max = 100;
  SetVarInt("TV_PROJECT_FILTER", "X_COLUMN", 2);
  SetVarInt("TV_PROJECT_FILTER", "Y_COLUMN", 3);
  SetVarInt("TV_PROJECT_FILTER", "Z_COLUMN", 4);
  // x, y and z in feet: 340 ft is 103.6 m, 350 ft 106.7 m.
  const std::vector<std::string> rows = {"1100|250|340", "1101|250|0", "500|-50|0", "500|551|0", "500|250|350"};
  struct TCase {
    const char* what;
    bool xy, xy_percent, z;
    std::string expected;
  };
  // With 10 percent, x runs from -100 to 1100 and y from -50 to 550, so 1100 and -50 stay while
  // 1101 and 551 go off. With 10 units the limits are -10 to 1010 and -10 to 510, which leaves the
  // last row. For z the limits are -5 to 105 metres.
  const TCase cases[] = {
      {"both tests off change nothing", false, false, false, "11111"},
      {"10 percent widens x by 100 and y by 50 each side", true, true, false, "10101"},
      {"a buffer of 10 units", true, false, false, "00001"},
      {"z only, 5 units of buffer, from feet into metres", false, false, true, "11110"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    fill(rows);
    xy_columns(XY_LCS_Meters);
    sheet().Define_Column(4, "Z", ctZValue, Linear_Feet);
    SetVarBool("TV_PROJECT_FILTER", "XY_FILTER", c.xy);
    // The same 10 serves every case; XY_PERCENT decides whether it is read as a percentage of the
    // box's extent or as plain units.
    SetVarFloat("TV_PROJECT_FILTER", "XY_BUFFER", 10);
    SetVarBool("TV_PROJECT_FILTER", "XY_PERCENT", c.xy_percent);
    SetVarBool("TV_PROJECT_FILTER", "Z_FILTER", c.z);
    SetVarFloat("TV_PROJECT_FILTER", "Z_BUFFER", 5);
    SetVarBool("TV_PROJECT_FILTER", "Z_PERCENT", false);
    run(tv_project_filter_command);
    EXPECT_EQ(switches(), c.expected);
  }

  // A test that is on needs its column's units.
  fill(rows);
  // The options are still those of the last case, with the z test on and the xy test off, so Z's
  // missing units are what stops this run. A case added after it would change that.
  xy_columns(XY_LCS_Meters);
  sheet().Define_Column(4, "Z", ctZValue, Units_Undefined);
  run(tv_project_filter_command);
  EXPECT_EQ(switches(), "11111");
  EXPECT_EQ(box_messages().back(), "Units Must Be Specified For Column: Z (4)");
}

// Tests written with TEST_P run only once their suite is given parameters, so the name here must
// be that of the fixture.
OV_DB_PROVIDERS(RowFilters);

}  // namespace
