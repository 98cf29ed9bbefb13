/*
 * Fills a datasheet with a project's boreholes and reads the cells back. BM_To_SuperGrid is called
 * directly for the selection and the columns, and once through the registered command. Part of the
 * input travels in program variables, which have to be set before the fill, and the fixture's
 * helpers find columns by title and rows by borehole name.
 */
#include <gtest/gtest.h>

#include "commands/command_run.h"
#include "core/program_variables.h"
#include "database_tools/commands/database_commands.h"
#include "database_tools/commands/location_to_datasheet.h"
#include "database/dm.h"
#include "datasheet/column_types.h"
#include "datasheet/super_grid.h"
#include "fk_editor_fixture.h"

namespace ov_test {
namespace {

class LocationToDatasheet : public EditorProjectTest {
 protected:
  TSuperGrid sheet{Generic_Personality};

  std::int32_t Col(const std::string& title) {
    // Titles stand in row 0, and the search starts at column 1. A missing title gives -1.
    for (std::int32_t c = 1; c < sheet.ColCount(); ++c)
      if (sheet.Cells(c, 0) == title) return c;
    return -1;
  }
  // Borehole|Enabled of every filled row.
  std::vector<std::string> Listed() {
    std::vector<std::string> rows;
    // Rows with no borehole name are skipped, so blank rows in the sheet do not count.
    for (std::int32_t row = sheet.First_Data_Row(); row < sheet.RowCount(); ++row)
      if (!sheet.Cells(2, row).empty()) rows.push_back(sheet.Cells(2, row) + "|" + sheet.Cells(3, row));
    return rows;
  }
  std::int32_t Row_Of(const std::string& name) {
    for (std::int32_t row = sheet.First_Data_Row(); row < sheet.RowCount(); ++row)
      if (sheet.Cells(2, row) == name) return row;
    ADD_FAILURE() << "no row for " << name;
    // Row 0 is the title row, so after the recorded failure the caller's cell reads stay within
    // the sheet.
    return 0;
  }
};

TEST_P(LocationToDatasheet, the_borehole_selection_picks_all_the_enabled_or_the_named_borehole) {
  struct TCase {
    int AllLogs;
    std::string Named;
    bool Result;
    std::vector<std::string> Rows;
  };
  // Mode 0 takes every borehole, 2 the enabled ones and 1 the one named in the variable. A-2 is
  // the disabled one. An unknown name gives false and an empty list.
  const std::vector<TCase> cases = {
      {0, "", true, {"A-2|False", "B-1|True", "C-3|True"}},
      {2, "", true, {"B-1|True", "C-3|True"}},
      {1, "C-3", true, {"C-3|True"}},
      {1, "Nowhere", false, {}},
  };
  for (const TCase& c : cases) {
    SetVarString("GENERAL", "BOREHOLE_NAME", c.Named);
    // The same sheet serves all the cases, so a fill must also remove the rows of the one before:
    // three rows, then two, then one, then none.
    EXPECT_EQ(BM_To_SuperGrid(c.AllLogs, sheet), c.Result) << c.AllLogs;
    EXPECT_EQ(Listed(), c.Rows) << c.AllLogs;
    EXPECT_EQ(Col("Total Depth"), 8) << "the columns are defined in every case";
  }
}

TEST_P(LocationToDatasheet, collars_come_in_output_units_with_the_location_fields_after_them) {
  SetVarBool("LOC_2_KX", "BM_COORD_AT_TD", true);
  ASSERT_TRUE(BM_To_SuperGrid(0, sheet));
  EXPECT_EQ(sheet.ColType(4), ctXY);
  EXPECT_EQ(sheet.ColType(8), ctZValue);
  // Six decimals at most, in the sheet's number format.
  const std::int32_t b1 = Row_Of("B-1"), c3 = Row_Of("C-3");
  EXPECT_EQ(sheet.Cells(Col("Easting"), b1), "100.0");
  EXPECT_EQ(sheet.Cells(Col("Northing"), b1), "200.0");
  EXPECT_EQ(sheet.Cells(Col("Collar Elevation"), b1), "51.0");
  EXPECT_EQ(sheet.Cells(Col("Total Depth"), b1), "30.0");
  EXPECT_EQ(sheet.Cells(Col("Easting at TD"), b1), "100.0");
  // C-3 runs 10 down a hole inclined 30 degrees below east.
  EXPECT_EQ(sheet.Cells(Col("Easting at TD"), c3), "8.660254");
  EXPECT_EQ(sheet.Cells(Col("Northing at TD"), c3), "0.0");
  const std::int32_t symbol = Col("Symbol");
  ASSERT_GT(symbol, 11) << "the dictionary's columns follow the fixed ones";
  EXPECT_EQ(sheet.ColType(symbol), ctSymbol);
  EXPECT_NE(sheet.Cells(symbol, b1).find('/'), std::string::npos) << sheet.Cells(symbol, b1);
  // The fill leaves the current column on the borehole names.
  EXPECT_EQ(sheet.Col, 2);
}

TEST_P(LocationToDatasheet, the_command_fills_the_datasheet_it_is_given) {
  Register_Database_Commands();
  // The command takes its mode from this variable, with the same meaning of 2 as above: enabled
  // boreholes only.
  SetVarInt("BM_EXCHANGE", "EXPORT_ALL_LOGS", 2);
  TCommandContext context;
  context.Command = bm_loc_2_tv_command;
  context.SuperGrid = &sheet;
  EXPECT_TRUE(Run_Command_Case(context).Success);
  EXPECT_EQ(Listed(), (std::vector<std::string>{"B-1|True", "C-3|True"}));
}

OV_DB_PROVIDERS(LocationToDatasheet);

}  // namespace
}  // namespace ov_test
