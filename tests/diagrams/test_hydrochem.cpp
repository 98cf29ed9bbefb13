#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "commands/command_run.h"
#include "platform/errors/ov_error.h"
#include "commands/command_services.h"
#include "core/program_variables.h"
#include "diagram_checks.h"
#include "plot2d/recording_surface.h"
#include "plot2d/render/qt_text_measurer.h"
#include "plot2d/sc_color_legend.h"
#include "diagrams/commands/diagram_commands.h"
#include "diagrams/hydrochem.h"
#include "graphics_tables/graphics_fixture.h"
#include "plot2d/sc_line.h"
#include "plot2d/sc_symbol.h"
#include "plot2d/sc_text.h"

namespace {

namespace fs = std::filesystem;

// Columns of the sample sheets: name, symbol, Na, K, Ca, Mg, Cl, HCO3, CO3,
// SO4, then the balance and TDS outputs, then one extra cation.
constexpr std::int32_t Balance_Column = 12, TDS_Column = 13, Extra_Column = 14;

THydroChem_Columns sheet_columns() {
  THydroChem_Columns c;
  c.id_column = 2, c.symbol_column = 3;
  c.na_column = 4, c.k_column = 5, c.ca_column = 6, c.mg_column = 7;
  c.cl_column = 8, c.hco3_column = 9, c.co3_column = 10, c.so4_column = 11;
  c.ion_balance_column = Balance_Column, c.tds_column = TDS_Column;
  c.cation_column[0] = Extra_Column;
  c.cation_factor[0] = 0.0358;  // iron(II): 2 / 55.85
  return c;
}

// One sample a row: name, symbol, then Na, K, Ca, Mg, Cl, HCO3, CO3, SO4.
void fill_sheet(TSuperGrid& sheet, const std::vector<std::vector<std::string>>& rows) {
  const char* titles[] = {"ID", "Symbol", "Na", "K", "Ca", "Mg", "Cl", "HCO3", "CO3", "SO4", "Balance", "TDS", "Fe"};
  for (std::int32_t c = 0; c < 13; ++c) sheet.Define_Column(c + 2, titles[c]);
  for (std::size_t r = 0; r < rows.size(); ++r)
    for (std::size_t c = 0; c < rows[r].size(); ++c)
      sheet.Add(static_cast<std::int32_t>(c) + 2, sheet.Grid_Row_Of(static_cast<std::int32_t>(r) + 1),
                std::string_view(rows[r][c]));
}

// A calcium-bicarbonate groundwater (mg/l): Ca 92, Mg 34, Na 8.2, K 1.4,
// HCO3 325, SO4 84, Cl 9.6. By hand with the usual factors (charge over
// formula weight): cations 4.5908 + 2.79786 + 0.3567 + 0.035812 = 7.781172
// meq/l, anions 5.32675 + 1.74888 + 0.270816 = 7.346446 meq/l, balance
// 0.434726 / 15.127618 = 2.87 %, dissolved solids 554.2 mg/l.
const std::vector<std::string> groundwater = {"W-1", "3/255", "8.2", "1.4", "92", "34", "9.6", "325", "", "84"};

TEST(HydroChemIons, a_groundwater_analysis_converts_to_meq_and_balances_as_computed_by_hand) {
  TSuperGrid sheet(Generic_Personality);
  fill_sheet(sheet, {groundwater, {"Na only", "", "23"}});
  THydroChem engine(sheet_columns());
  engine.DataGrid = &sheet;
  engine.create_full_ion_list();
  ASSERT_EQ(engine.ion_list.size(), 2u);
  const ion_type& w = engine.ion_list[0];
  EXPECT_EQ(w.id, "W-1");
  EXPECT_EQ(w.symbol, 3);
  EXPECT_EQ(w.color, 255u);
  EXPECT_NEAR(w.ca_a, 4.5908, 1e-9);
  EXPECT_NEAR(w.mg_a, 2.79786, 1e-9);
  EXPECT_NEAR(w.na_a, 0.3567, 1e-9);
  EXPECT_NEAR(w.k_a, 0.035812, 1e-9);
  EXPECT_NEAR(w.hco3_a, 5.32675, 1e-9);
  EXPECT_NEAR(w.so4_a, 1.74888, 1e-9);
  EXPECT_NEAR(w.cl_a, 0.270816, 1e-9);
  EXPECT_NEAR(w.ion_balance, 100 * (7.781172 - 7.346446) / (7.781172 + 7.346446), 1e-9);
  EXPECT_NEAR(w.tds, 554.2, 1e-9);
  // 23 mg/l of sodium is one millimole of a singly charged ion, and a
  // sample of cations only is wholly out of balance.
  const ion_type& na = engine.ion_list[1];
  EXPECT_EQ(na.symbol, 14);
  EXPECT_NEAR(na.na_a, 1.0005, 1e-12);
  EXPECT_DOUBLE_EQ(na.ion_balance, 100);
}

TEST(HydroChemIons, rows_switched_off_or_blank_are_no_samples_and_pages_count_only_samples) {
  TSuperGrid sheet(Generic_Personality);
  // Data rows 1 to 6: a sample, a switched-off sample, a sample, a blank
  // row, two samples.
  fill_sheet(sheet, {{"A", "", "23"}, {"Off", "", "46"}, {"B", "", "", "", "20"}, {}, {"C", "", "1"}, {"D"}});
  sheet.Set_Row(sheet.Grid_Row_Of(2), false);
  THydroChem engine(sheet_columns());
  engine.DataGrid = &sheet;
  // From the blank row on, two samples to a page: C and D, and the next
  // page starts after D.
  EXPECT_EQ(engine.create_ion_list(sheet.Grid_Row_Of(4), 2), sheet.Grid_Row_Of(7));
  ASSERT_EQ(engine.ion_list.size(), 2u);
  EXPECT_EQ(engine.ion_list[0].id, "C");
  EXPECT_EQ(engine.ion_list[1].id, "D");
  EXPECT_EQ(engine.create_ion_list(sheet.Grid_Row_Of(1), 2), sheet.Grid_Row_Of(4));
  ASSERT_EQ(engine.ion_list.size(), 2u);
  EXPECT_EQ(engine.ion_list[1].id, "B");

  engine.compute_ion_balances();
  engine.compute_tds();
  const auto cell = [&](std::int32_t col, std::int32_t data_row) {
    return std::string(sheet.Cell(col, sheet.Grid_Row_Of(data_row)));
  };
  EXPECT_EQ(cell(Balance_Column, 1), "100.0");
  EXPECT_EQ(cell(Balance_Column, 2), "");  // switched off: untouched
  EXPECT_EQ(cell(TDS_Column, 2), "");
  EXPECT_EQ(cell(Balance_Column, 3), "100.0");
  EXPECT_EQ(cell(TDS_Column, 3), "20.0");
  EXPECT_EQ(cell(TDS_Column, 4), "");  // blank row: no sample
  // A sample without ions has no balance and no dissolved solids.
  EXPECT_EQ(cell(Balance_Column, 6), "");
  EXPECT_EQ(cell(TDS_Column, 6), "0.0");
}

TEST(HydroChemIons, extra_ions_count_only_when_included_and_ranges_take_cations_as_negative) {
  TSuperGrid sheet(Generic_Personality);
  std::vector<std::string> row = {"Fe", "", "", "", "", "", "35.45", "", "", "", "", "", "55.85"};
  fill_sheet(sheet, {row, {"Empty"}});
  THydroChem_Columns columns = sheet_columns();
  THydroChem without(columns);
  without.DataGrid = &sheet;
  without.create_full_ion_list();
  EXPECT_DOUBLE_EQ(without.ion_list[0].tds, 35.45);
  EXPECT_DOUBLE_EQ(without.ion_list[0].ion_balance, -100);
  columns.cation_include[0] = true;
  THydroChem with(columns);
  with.DataGrid = &sheet;
  with.create_full_ion_list();
  const ion_type& s = with.ion_list[0];
  EXPECT_DOUBLE_EQ(s.tds, 35.45 + 55.85);
  EXPECT_NEAR(s.c_a[0], 55.85 * 0.0358, 1e-12);
  EXPECT_NEAR(s.ion_balance, 100 * (55.85 * 0.0358 - 35.45 * 0.02821) / (55.85 * 0.0358 + 35.45 * 0.02821), 1e-9);
  // The Stiff range leaves the extra ions out, and the sample without ions.
  with.compute_ion_ranges();
  EXPECT_DOUBLE_EQ(with.ion_min, 0);
  EXPECT_NEAR(with.ion_max, 35.45 * 0.02821, 1e-12);
}

TEST(TrilinearKit, ternary_positions_rotations_and_diamond_crossings) {
  const struct {
    double top, left, right, x, y;
  } positions[] = {{0, 0, 0, 0.5, 0.5}, {1, 0, 0, 0.5, 0.866}, {0, 1, 0, 0, 0}, {0, 0, 1, 1, 0}, {1, 1, 2, 0.625, 0.2165}};
  for (const auto& p : positions) {
    const xy_type at = Ternary_Position(p.top, p.left, p.right, 1);
    EXPECT_NEAR(at.x, p.x, 1e-12) << p.top << " " << p.left << " " << p.right;
    EXPECT_NEAR(at.y, p.y, 1e-12) << p.top << " " << p.left << " " << p.right;
  }
  double x = 1, y = 0;
  Rotate_About(x, y, 0, 0, -90);
  EXPECT_NEAR(x, 0, 1e-12);
  EXPECT_NEAR(y, 1, 1e-12);
  x = 0.3, y = 0.7;
  Rotate_About(x, y, 0, 0, -90);
  EXPECT_NEAR(x, -0.7, 1e-12);
  EXPECT_NEAR(y, 0.3, 1e-12);

  const double h = std::sqrt(3.0) / 2;
  // Inside both segments; and at the very start of one (a sample on a
  // triangle's corner lands on the diamond's border instead of failing).
  xy_type p = Diamond_Crossing({0, 0}, 30, {1, 0}, -30);
  EXPECT_NEAR(p.x, 0.5, 1e-12);
  EXPECT_NEAR(p.y, h, 1e-12);
  p = Diamond_Crossing({0, 0}, 90, {0, 1}, 180);
  EXPECT_EQ(p.x, 0);
  EXPECT_EQ(p.y, 0);
  p = Diamond_Crossing({0, 0}, 30, {2, 0}, -30);  // both segments' far ends
  EXPECT_NEAR(p.x, 1, 1e-12);
  EXPECT_NEAR(p.y, 2 * h, 1e-12);
  // Parallel, or crossing beyond the two units of a segment.
  EXPECT_THROW(Diamond_Crossing({0, 0}, 30, {1, 0}, 30), EOvError);
  EXPECT_THROW(Diamond_Crossing({0, 0}, 30, {3, 0}, -30), EOvError);
  EXPECT_EQ(Sample_Label("W-12 a"), "W12a");
}

// The commands on a sheet narrower than their output column (the datasheet
// of the window, cleared to a few columns, under a script run through
// automation): the sheet is widened to take the column, which a cell beyond
// its last column would never reach, and a column past the datasheet's 200
// is refused.
class HydroChemCommand : public ov_test::GraphicsTest {};

TEST_F(HydroChemCommand, an_output_column_beyond_the_sheet_widens_it_and_one_past_200_is_refused) {
  Register_Hydrochem_Commands();
  TSuperGrid sheet(Generic_Personality);
  sheet.Clear(6, 10);
  sheet.Add(2, sheet.Grid_Row_Of(1), std::string_view("23"));
  ASSERT_LT(sheet.ColCount(), 20);
  SetVarInt("HYDROCHEM", "NA_COLUMN", 2);
  for (const char* key : {"ID_COLUMN", "SYMBOL_COLUMN", "K_COLUMN", "CA_COLUMN", "MG_COLUMN", "CL_COLUMN",
                          "HCO3_COLUMN", "CO3_COLUMN", "SO4_COLUMN"})
    SetVarInt("HYDROCHEM", key, 0);
  for (const char* ion : {"CATION", "ANION"})
    for (const char* letter : {"A", "B", "C", "D"})
      SetVarBool("HYDROCHEM", std::string("INCLUDE_") + ion + "_" + letter, false);
  TCommandContext context;
  context.SuperGrid = &sheet;
  SetVarInt("IONBAL", "OUTPUT_COLUMN", 20);
  context.Command = ionbal_command;
  EXPECT_TRUE(Run_Command_Case(context).Success);
  EXPECT_EQ(sheet.Cells(20, sheet.Grid_Row_Of(1)), "100.0");
  SetVarInt("TDS", "OUTPUT_COLUMN", 30);
  context.Command = tds_command;
  EXPECT_TRUE(Run_Command_Case(context).Success);
  EXPECT_EQ(sheet.Cells(30, sheet.Grid_Row_Of(1)), "23.0");
  SetVarInt("TDS", "OUTPUT_COLUMN", 201);
  EXPECT_FALSE(Run_Command_Case(context).Success);
  for (const TOvCommandType command :
       {ionbal_command, tds_command, piper_command, durov_command, stiff_command, stiffmap_command})
    Register_Command(command, nullptr);
}

// In the window a balance column that holds data is replaced only when the
// user answers Yes to the question that names it.
TEST_F(HydroChemCommand, a_column_that_holds_data_is_replaced_only_when_the_user_says_so) {
  Register_Hydrochem_Commands();
  TSuperGrid sheet(Generic_Personality);
  sheet.Clear(8, 10);
  sheet.Define_Column(7, "Notes");
  sheet.Add(2, sheet.Grid_Row_Of(1), std::string_view("23"));
  sheet.Add(7, sheet.Grid_Row_Of(2), std::string_view("dry"));
  SetVarInt("HYDROCHEM", "NA_COLUMN", 2);
  for (const char* key : {"ID_COLUMN", "SYMBOL_COLUMN", "K_COLUMN", "CA_COLUMN", "MG_COLUMN", "CL_COLUMN",
                          "HCO3_COLUMN", "CO3_COLUMN", "SO4_COLUMN"})
    SetVarInt("HYDROCHEM", key, 0);
  for (const char* ion : {"CATION", "ANION"})
    for (const char* letter : {"A", "B", "C", "D"})
      SetVarBool("HYDROCHEM", std::string("INCLUDE_") + ion + "_" + letter, false);
  SetVarInt("IONBAL", "OUTPUT_COLUMN", 7);
  // The window's question, answered No and then Yes.
  std::vector<std::string> questions;
  Command_Services().Ask_Window_Question = [&questions](const std::string&, const std::string& question) {
    questions.push_back(question);
    return questions.size() > 1;
  };
  TCommandContext context;
  context.SuperGrid = &sheet;
  context.Command = ionbal_command;
  EXPECT_FALSE(Run_Command_Case(context).Success);
  EXPECT_EQ(sheet.Cells(7, sheet.Grid_Row_Of(2)), "dry");
  EXPECT_TRUE(Run_Command_Case(context).Success);
  EXPECT_EQ(sheet.Cells(7, sheet.Grid_Row_Of(1)), "100.0");
  Command_Services().Ask_Window_Question = nullptr;
  ASSERT_EQ(questions.size(), 2u);
  EXPECT_NE(questions[0].find("Column 7 \"Notes\" (IONBAL OUTPUT_COLUMN) holds data in 1 row"),
            std::string::npos)
      << questions[0];
  for (const TOvCommandType command :
       {ionbal_command, tds_command, piper_command, durov_command, stiff_command, stiffmap_command})
    Register_Command(command, nullptr);
}

// --- The commands in a script -----------------------------------------------------

class HydroChemScript : public ::testing::Test {
 protected:
  ov_test::ScopedEnvironment environment;
  fs::path site = environment.root() / "Site";

  void SetUp() override {
    fs::create_directories(site);
    environment.set("OV_REGISTRY_FILE", (environment.root() / "none.conf").string());
    TSuperGrid sheet(Generic_Personality);
    fill_sheet(sheet, {groundwater,
                       {"Ca-HCO3", "2/0", "", "", "40", "", "", "122"},
                       {"NaCl", "", "46", "", "", "", "35.5"},
                       {"Off", "", "100"},
                       {},
                       {"Cl only", "", "", "", "", "", "10"},
                       {"No ions"}});
    sheet.Set_Row(sheet.Grid_Row_Of(4), false);
    sheet.XML_Save((site / "Water.ovDat").string(), false);
  }

  static std::string columns_script() {
    std::string lines = "DATASHEET: Water.ovDat\r\n";
    const char* keys[] = {"ID", "SYMBOL", "NA", "K", "CA", "MG", "CL", "HCO3", "CO3", "SO4"};
    for (int n = 0; n < 10; ++n)
      lines += "DEFINE: HYDROCHEM " + std::string(keys[n]) + "_COLUMN " + std::to_string(n + 2) + "\r\n";
    for (const char* ion : {"CATION", "ANION"})
      for (const char* letter : {"A", "B", "C", "D"})
        lines += std::string("DEFINE: HYDROCHEM INCLUDE_") + ion + "_" + letter + " No\r\n";
    return lines;
  }

  ov_test::batch_run run(const std::string& lines) {
    std::ofstream(site / "Run.ocl") << columns_script() << lines;
    return ov_test::Run_Batch_Script(site / "Run.ocl");
  }

  std::vector<std::string> lines_of(const char* name) {
    std::ifstream in(site / name, std::ios::binary);
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      out.push_back(line);
    }
    return out;
  }
};

std::vector<std::string> split_tabs(const std::string& line) {
  std::vector<std::string> fields;
  std::stringstream in(line);
  for (std::string field; std::getline(in, field, '\t');) fields.push_back(field);
  return fields;
}

TEST_F(HydroChemScript, ion_balance_and_dissolved_solids_fill_their_columns) {
  const ov_test::batch_run result = run(
      "DEFINE: IONBAL OUTPUT_COLUMN 12\r\nEXECUTE: ionbal\r\n"
      "DEFINE: TDS OUTPUT_COLUMN 13\r\nEXECUTE: tds\r\n"
      "DEFINE: EXPORT_TXT REPORT_NAME Water.txt\r\nDEFINE: EXPORT_TXT INCLUDE_COLUMN_TITLES Yes\r\n"
      "EXECUTE: tv_2_txt\r\n");
  ASSERT_EQ(result.exit_code, 0) << result.errors;
  const std::vector<std::string> lines = lines_of("Water.txt");
  // Titles, units, the rows switched on (the blank one included).
  ASSERT_EQ(lines.size(), 2u + 6u);
  // Name, balance and TDS of each sample: Ca-HCO3 holds 1.996 meq/l of
  // calcium against 1.99958 of bicarbonate; NaCl 2.001 of sodium against
  // 1.001455 of chloride.
  const std::vector<std::vector<std::string>> expected = {{"W-1", "2.9", "554.2"},   {"Ca-HCO3", "-0.1", "162.0"},
                                                          {"NaCl", "33.3", "81.5"},
                                                          {"Cl only", "-100.0", "10.0"}, {"No ions", "", "0.0"}};
  std::size_t next = 0;
  for (std::size_t n = 2; n < lines.size() && next < expected.size(); ++n) {
    const std::vector<std::string> fields = split_tabs(lines[n]);
    if (fields.empty() || fields[0].empty()) continue;
    SCOPED_TRACE(lines[n]);
    ASSERT_GE(fields.size(), 10u);
    EXPECT_EQ(fields[0], expected[next][0]);
    EXPECT_EQ(fields.size() > 10 ? fields[10] : "", expected[next][1]);
    EXPECT_EQ(fields.size() > 11 ? fields[11] : "", expected[next][2]);
    ++next;
  }
  EXPECT_EQ(next, expected.size());

  // Columns 0 and 1 are the row numbers and the row switches.
  const ov_test::batch_run refused = run("DEFINE: IONBAL OUTPUT_COLUMN 1\r\nEXECUTE: ionbal\r\n");
  EXPECT_NE(refused.exit_code, 0);
  EXPECT_NE(refused.errors.find("must be a data column"), std::string::npos) << refused.errors;
}

// The balance and TDS columns come from the menu's defaults (12 and 13)
// unless a script names them: columns that hold the user's data there are
// refused, and the sheet keeps them; naming the column is the script's word
// that it may be replaced.
TEST_F(HydroChemScript, default_output_columns_that_hold_data_are_refused_unless_the_script_names_them) {
  TSuperGrid sheet(Generic_Personality);
  std::vector<std::string> row = groundwater;
  row.insert(row.end(), {"field note", "lab id"});
  fill_sheet(sheet, {row});
  sheet.XML_Save((site / "Water.ovDat").string(), false);
  const char* const export_lines =
      "DEFINE: EXPORT_TXT REPORT_NAME Water.txt\r\nDEFINE: EXPORT_TXT INCLUDE_COLUMN_TITLES Yes\r\nEXECUTE: tv_2_txt\r\n";
  ov_test::batch_run result = run(std::string("EXECUTE: ionbal\r\nEXECUTE: tds\r\n") + export_lines);
  EXPECT_EQ(result.exit_code, 1);
  for (const char* expected :
       {"Column 12 \"Balance\" (IONBAL OUTPUT_COLUMN) holds data in 1 row, which the ion balances would replace",
        "DEFINE: IONBAL OUTPUT_COLUMN 12", "Column 13 \"TDS\" (TDS OUTPUT_COLUMN) holds data in 1 row"})
    EXPECT_NE(result.errors.find(expected), std::string::npos) << expected << "\n" << result.errors;
  std::vector<std::string> fields = split_tabs(lines_of("Water.txt").at(2));
  ASSERT_GE(fields.size(), 12u);
  EXPECT_EQ(fields[10], "field note");
  EXPECT_EQ(fields[11], "lab id");

  result = run(std::string("DEFINE: IONBAL OUTPUT_COLUMN 12\r\nEXECUTE: ionbal\r\n") + export_lines);
  ASSERT_EQ(result.exit_code, 0) << result.errors;
  fields = split_tabs(lines_of("Water.txt").at(2));
  ASSERT_GE(fields.size(), 12u);
  EXPECT_EQ(fields[10], "2.9");
  EXPECT_EQ(fields[11], "lab id");
}

// Cells that are no concentration: text, an infinity, a negative amount.
// Each refused sample is named with its row and the cell, left out whole
// (its balance and TDS cells emptied of what an earlier run left), and the
// run fails; the others are computed and drawn. An empty cell is an ion not
// reported: it counts as none, and the run says which. By hand, the
// groundwater without its 34 mg/l of Mg holds 4.983312 meq/l of cations
// against 7.346446 of anions: -2.363134 / 12.329758 = -19.17 %, and 520.2
// mg/l dissolved.
TEST_F(HydroChemScript, cells_that_are_no_concentration_leave_their_sample_out_by_name) {
  TSuperGrid sheet(Generic_Personality);
  std::vector<std::vector<std::string>> rows(5, groundwater);
  rows[1][0] = "Na abc", rows[1][2] = "abc";
  rows[2][0] = "K inf", rows[2][3] = "inf";
  rows[3][0] = "Cl neg", rows[3][6] = "-5";
  rows[4][0] = "No Mg", rows[4][5] = "";
  for (auto& row : rows) row.insert(row.end(), {"99.9", "777"});  // an earlier run's balance and TDS
  fill_sheet(sheet, rows);
  sheet.XML_Save((site / "Water.ovDat").string(), false);
  const ov_test::batch_run result = run(
      "DEFINE: IONBAL OUTPUT_COLUMN 12\r\nEXECUTE: ionbal\r\n"
      "DEFINE: TDS OUTPUT_COLUMN 13\r\nEXECUTE: tds\r\n"
      "DEFINE: EXPORT_TXT REPORT_NAME Water.txt\r\nDEFINE: EXPORT_TXT INCLUDE_COLUMN_TITLES Yes\r\n"
      "EXECUTE: tv_2_txt\r\n"
      "DEFINE: PIPER PLOT_POINTS Yes\r\nDEFINE: PIPER PLOT_LABELS No\r\nDEFINE: PIPER PLOT_MINORS No\r\n"
      "DEFINE: PIPER PLOT_MAJORS No\r\nDEFINE: GENERAL 2D_OUTPUT Piper.Ov2D\r\nEXECUTE: piper\r\n");
  EXPECT_EQ(result.exit_code, 1) << result.errors;
  for (const char* named : {"sample \"Na abc\" (row 2): Na 'abc'", "sample \"K inf\" (row 3): K 'inf'",
                            "sample \"Cl neg\" (row 4): Cl '-5'", "3 samples were left out: a cell holds no concentration",
                            "sample \"No Mg\" (row 5): Mg", "2 samples computed, 3 left out.",
                            "2 samples drawn, 3 left out."})
    EXPECT_NE(result.errors.find(named), std::string::npos) << named << "\n" << result.errors;

  const std::vector<std::string> lines = lines_of("Water.txt");
  ASSERT_EQ(lines.size(), 2u + 5u);
  const struct {
    const char* name;
    const char* balance;
    const char* tds;
  } expected[] = {{"W-1", "2.9", "554.2"}, {"Na abc", "", ""}, {"K inf", "", ""}, {"Cl neg", "", ""},
                  {"No Mg", "-19.2", "520.2"}};
  for (std::size_t k = 0; k < 5; ++k) {
    SCOPED_TRACE(expected[k].name);
    const std::vector<std::string> fields = split_tabs(lines[2 + k]);
    ASSERT_GE(fields.size(), 10u);
    EXPECT_EQ(fields[0], expected[k].name);
    EXPECT_EQ(fields.size() > 10 ? fields[10] : "", expected[k].balance);
    EXPECT_EQ(fields.size() > 11 ? fields[11] : "", expected[k].tds);
  }
  // The diagram that left samples out is an error of the run and is not
  // kept; without those samples it holds the two that read, three points
  // each.
  EXPECT_FALSE(fs::exists(site / "Piper.Ov2D"));
  TSuperGrid readable(Generic_Personality);
  fill_sheet(readable, {rows[0], rows[4]});
  readable.XML_Save((site / "Water.ovDat").string(), false);
  const ov_test::batch_run kept = run(
      "DEFINE: PIPER PLOT_POINTS Yes\r\nDEFINE: PIPER PLOT_LABELS No\r\nDEFINE: PIPER PLOT_MINORS No\r\n"
      "DEFINE: PIPER PLOT_MAJORS No\r\nDEFINE: GENERAL 2D_OUTPUT Piper.Ov2D\r\nEXECUTE: piper\r\n");
  ASSERT_EQ(kept.exit_code, 0) << kept.errors;
  std::unique_ptr<TGPrime> plot = ov_test::Load_Plot(site / "Piper.Ov2D");
  ASSERT_NE(plot, nullptr);
  EXPECT_EQ(ov_test::Items_On<TSCSymbol>(*plot, "Piper.Point Symbols", TSCKind::Symbol).size(), 6u);
}

TEST_F(HydroChemScript, piper_puts_each_sample_where_the_construction_does) {
  const ov_test::batch_run result = run(
      "DEFINE: PIPER PRIMARY_TITLE Wells\r\nDEFINE: PIPER SECONDARY_TITLE\r\n"
      "DEFINE: PIPER PLOT_POINTS Yes\r\nDEFINE: PIPER POINT_SIZE 2\r\n"
      "DEFINE: PIPER PLOT_LABELS Yes\r\nDEFINE: PIPER LABEL_SIZE 2\r\nDEFINE: PIPER AUTO_OFFSET No\r\n"
      "DEFINE: PIPER PLOT_LEADERS No\r\nDEFINE: PIPER PLOT_CIRCLES Yes\r\nDEFINE: PIPER CIRCLE_SCALER 1000\r\n"
      "DEFINE: PIPER PLOT_SCALEBAR Yes\r\nDEFINE: PIPER PLOT_INDEX No\r\n"
      "DEFINE: PIPER PLOT_MINORS Yes\r\nDEFINE: PIPER MINOR_SPACING 20\r\n"
      "DEFINE: PIPER PLOT_MAJORS Yes\r\nDEFINE: PIPER MAJOR_SPACING 50\r\n"
      "DEFINE: PIPER PLOT_AXIS_TITLES Yes\r\nDEFINE: PIPER PLOT_AXIS_LABELS Yes\r\nDEFINE: PIPER PLOT_BORDER Yes\r\n"
      "DEFINE: GENERAL 2D_OUTPUT Piper.Ov2D\r\nEXECUTE: piper\r\n");
  ASSERT_EQ(result.exit_code, 0) << result.errors;
  std::unique_ptr<TGPrime> plot = ov_test::Load_Plot(site / "Piper.Ov2D");
  ASSERT_NE(plot, nullptr);

  const std::vector<const TSCSymbol*> symbols = ov_test::Items_On<TSCSymbol>(*plot, "Piper.Point Symbols", TSCKind::Symbol);
  // Three samples (the row switched off and the blank row are none; the one
  // without cations and the one without ions cannot be placed and are left
  // out, and said so), three points each: cation triangle, anion triangle,
  // diamond.
  ASSERT_EQ(symbols.size(), 9u);
  EXPECT_NE(result.errors.find("sample \"Cl only\" (row 6): no cations"), std::string::npos) << result.errors;
  EXPECT_NE(result.errors.find("sample \"No ions\" (row 7): no ions"), std::string::npos) << result.errors;
  EXPECT_NE(result.errors.find("3 samples drawn, 2 left out."), std::string::npos) << result.errors;
  const auto at = [&](std::size_t sample, std::size_t point) { return symbols[3 * sample + point]->Vertices()[0]; };
  const double h = 0.8660254037844386;
  const struct {
    std::size_t sample;
    double cx, cy, ax, ay, dx, dy;
  } cases[] = {
      // Computed apart from the program: ternary positions with the 0.866
      // apex factor, the two 30-degree rays crossed, the diamond lifted by
      // (0.1, 0.175).
      {0, 0.23022778573716143, 0.31138583750622656, 1.3558925227245937, 0.20615819948856903, 0.762683551663036,
       1.2354211961159551},
      // Pure calcium bicarbonate: the calcium and carbonate corners and the
      // diamond's left corner.
      {1, 0, 0, 1.2, 0, 0.6, 0.175 + h},
      // Pure sodium chloride: the right corners.
      {2, 1, 0, 2.2, 0, 1.6, 0.175 + h},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sample);
    EXPECT_NEAR(at(c.sample, 0).x, c.cx, 1e-9);
    EXPECT_NEAR(at(c.sample, 0).y, c.cy, 1e-9);
    EXPECT_NEAR(at(c.sample, 1).x, c.ax, 1e-9);
    EXPECT_NEAR(at(c.sample, 1).y, c.ay, 1e-9);
    EXPECT_NEAR(at(c.sample, 2).x, c.dx, 1e-9);
    EXPECT_NEAR(at(c.sample, 2).y, c.dy, 1e-9);
  }
  EXPECT_EQ(symbols[0]->fIndex, 3);
  EXPECT_EQ(symbols[0]->fLine.color, 255u);
  EXPECT_NEAR(symbols[0]->fWidth, 0.02, 1e-12);

  // The minor diamond grid every 20 %: six lines along each pair of sides
  // and, through the horizontal diagonal, five a side with the middle one
  // twice; the major grid has no horizontals.
  EXPECT_EQ(ov_test::Items_On<TSCLine>(*plot, "Piper.Minor Diamond Grid", TSCKind::Line).size(), 12u + 10u);
  EXPECT_EQ(ov_test::Items_On<TSCLine>(*plot, "Piper.Major Diamond Grid", TSCKind::Line).size(), 6u);
  // Each triangle every 20 %: its three sides and four lines a family.
  EXPECT_EQ(ov_test::Items_On<TSCLine>(*plot, "Piper.Minor Triangle Grid", TSCKind::Line).size(), 2u * 15u);
  EXPECT_EQ(ov_test::Items_On<TSCLine>(*plot, "Piper.Triangle Border", TSCKind::Line).size(), 6u);
  EXPECT_EQ(ov_test::Items_On<TSCLine>(*plot, "Piper.Diamond Border", TSCKind::Line).size(), 4u);
  EXPECT_EQ(ov_test::Items_On<TSCLine>(*plot, "Piper.Axis Arrows", TSCKind::Line).size(), 30u);

  // Labels keep letters and digits; without auto offset each stands at its
  // anchor, right of and above the point.
  const std::vector<const TScText*> labels = ov_test::Items_On<TScText>(*plot, "Piper.Point Labels", TSCKind::Text);
  ASSERT_EQ(labels.size(), 9u);
  EXPECT_EQ(labels[0]->fText, "W1");
  EXPECT_EQ(labels[3]->fText, "CaHCO3");
  // Formulas carry their subscripts in the text, drawn in the text's font.
  std::vector<std::string> axis_titles;
  for (const TScText* t : ov_test::Items_On<TScText>(*plot, "Piper.Axis Titles", TSCKind::Text))
    axis_titles.push_back(t->fText);
  for (const char* formula : {"HCO%%v3+CO%%v3", "SO%%v4", "Sulfate (SO%%v4)", "Carbonate (CO%%v3) + Bicarbonate (HCO%%v3)"})
    EXPECT_NE(std::find(axis_titles.begin(), axis_titles.end(), formula), axis_titles.end()) << formula;
  EXPECT_EQ(std::find(axis_titles.begin(), axis_titles.end(), "3"), axis_titles.end()) << "no loose subscripts";
  const std::vector<const TScText*> title = ov_test::Items_On<TScText>(*plot, "Piper.Primary Title", TSCKind::Text);
  ASSERT_EQ(title.size(), 1u);
  EXPECT_EQ(title[0]->fText, "Wells");
  EXPECT_TRUE(ov_test::Items_On<TScText>(*plot, "Piper.Secondary Title", TSCKind::Text).empty());
  // The TDS scale bar's values, one fifth of the scale apart, grouped as
  // the program writes numbers.
  std::vector<std::string> ticks;
  for (const TScText* t : ov_test::Items_On<TScText>(*plot, "Piper.Scalebar", TSCKind::Text)) ticks.push_back(t->fText);
  EXPECT_EQ(ticks, (std::vector<std::string>{"Total Dissolved Solids", "(Parts Per Million)", "0.0", "200.0", "400.0",
                                             "600.0", "800.0", "1,000.0"}));
}

TEST_F(HydroChemScript, durov_puts_each_sample_in_both_triangles_and_the_square_and_contours_its_density) {
  const ov_test::batch_run result = run(
      "DEFINE: DUROV PRIMARY_TITLE Wells\r\nDEFINE: DUROV SECONDARY_TITLE\r\n"
      "DEFINE: DUROV PLOT_POINTS Yes\r\nDEFINE: DUROV POINT_SIZE 2\r\nDEFINE: DUROV SYMBOL_THICKNESS 2\r\n"
      "DEFINE: DUROV PLOT_LABELS No\r\nDEFINE: DUROV AUTO_OFFSET No\r\n"
      "DEFINE: DUROV PLOT_CIRCLES Yes\r\nDEFINE: DUROV CIRCLE_SCALER 1000\r\n"
      "DEFINE: DUROV PLOT_SCALEBAR No\r\nDEFINE: DUROV PLOT_INDEX Yes\r\n"
      "DEFINE: DUROV PLOT_MINORS Yes\r\nDEFINE: DUROV MINOR_SPACING 20\r\nDEFINE: DUROV PLOT_MAJORS No\r\n"
      "DEFINE: DUROV PLOT_TERNARY_TITLES Yes\r\nDEFINE: DUROV PLOT_VERTEX_LABELS No\r\n"
      "DEFINE: DUROV PLOT_AXIS_TITLES No\r\nDEFINE: DUROV PLOT_AXIS_LABELS Yes\r\nDEFINE: DUROV PLOT_BORDER No\r\n"
      "DEFINE: DUROV CONTOUR_DATA Yes\r\nDEFINE: DUROV CONTOUR_TDS No\r\nDEFINE: DUROV GRID_DENSITY 21\r\n"
      "DEFINE: GRID_SMOOTHING ACTIVATED No\r\nDEFINE: CONTOURS INCLUDE_CONTOURS Yes\r\n"
      "DEFINE: COLORFILL INCLUDE_COLORFILL No\r\n"
      "DEFINE: GENERAL 2D_OUTPUT Durov.Ov2D\r\nEXECUTE: durov\r\n");
  ASSERT_EQ(result.exit_code, 0) << result.errors;
  std::unique_ptr<TGPrime> plot = ov_test::Load_Plot(site / "Durov.Ov2D");
  ASSERT_NE(plot, nullptr);
  const std::vector<const TSCSymbol*> symbols = ov_test::Items_On<TSCSymbol>(*plot, "Durov.Point Symbols", TSCKind::Symbol);
  // The samples without cations or without any ion are left out, as in the
  // Piper diagram.
  ASSERT_EQ(symbols.size(), 9u);
  const auto at = [&](std::size_t sample, std::size_t point) { return symbols[3 * sample + point]->Vertices()[0]; };
  const struct {
    std::size_t sample;
    double cx, cy, ax, ay, sx, sy;
  } cases[] = {
      // The cation triangle turned a quarter left of the square, the anion
      // triangle on top of it; the square point takes the anion point's x
      // and the cation point's y.
      {0, -0.31138583750622656, 0.7697722142628385, 0.8441074772754064, 1.206158199488569, 0.8441074772754064,
       0.7697722142628385},
      // Calcium bicarbonate: the Ca and HCO3 corners meet at the square's
      // upper right corner; sodium chloride at its lower left, on the border.
      {1, 0, 1, 1, 1, 1, 1},
      {2, 0, 0, 0, 1, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sample);
    EXPECT_NEAR(at(c.sample, 0).x, c.cx, 1e-9);
    EXPECT_NEAR(at(c.sample, 0).y, c.cy, 1e-9);
    EXPECT_NEAR(at(c.sample, 1).x, c.ax, 1e-9);
    EXPECT_NEAR(at(c.sample, 1).y, c.ay, 1e-9);
    EXPECT_NEAR(at(c.sample, 2).x, c.sx, 1e-9);
    EXPECT_NEAR(at(c.sample, 2).y, c.sy, 1e-9);
  }
  EXPECT_EQ(symbols[0]->fLine.width, 2);

  // A circle of 554.2 mg/l at a scale of 1000 has a radius of 0.2771 round
  // the square point.
  const std::vector<const TSCBase*> circles = ov_test::Items_On<TSCBase>(*plot, "Durov.TDS Circles", TSCKind::Polyline);
  ASSERT_EQ(circles.size(), 3u);
  double left = 1E300, right = -1E300;
  for (std::int32_t n = 0; n < circles[0]->Count(); ++n) {
    left = std::min(left, circles[0]->Vertices()[n].x);
    right = std::max(right, circles[0]->Vertices()[n].x);
  }
  EXPECT_NEAR(left, 0.8441074772754064 - 0.2771, 1e-9);
  EXPECT_NEAR(right, 0.8441074772754064 + 0.2771, 1e-9);

  // Both triangles every 20 % (15 lines each) and the square's six lines
  // each way, edges included.
  EXPECT_EQ(ov_test::Items_On<TSCLine>(*plot, "Durov.Minor Triangle Grid", TSCKind::Line).size(), 30u);
  EXPECT_EQ(ov_test::Items_On<TSCLine>(*plot, "Durov.Minor Diamond Grid", TSCKind::Line).size(), 12u);
  EXPECT_EQ(ov_test::Items_On<TSCLine>(*plot, "Durov.Diamond Border", TSCKind::Line).size(), 4u);
  EXPECT_EQ(ov_test::Items_On<TSCBase>(*plot, "Durov.Axis Arrows", TSCKind::Arrow).size() +
                ov_test::Items_On<TSCBase>(*plot, "Durov.Axis Arrows", TSCKind::Line).size() +
                ov_test::Items_On<TSCBase>(*plot, "Durov.Axis Arrows", TSCKind::Polyline).size(),
            6u);
  std::vector<std::string> titles;
  for (const TScText* t : ov_test::Items_On<TScText>(*plot, "Durov.Axis Titles", TSCKind::Text)) titles.push_back(t->fText);
  EXPECT_EQ(titles, (std::vector<std::string>{"C A T I O N S", "(%meq/l)", "A N I O N S", "(%meq/l)"}));
  // The index lists the three samples by name, with their symbols.
  EXPECT_EQ(ov_test::Items_On<TSCSymbol>(*plot, "Durov.Point Index", TSCKind::Symbol).size(), 3u);
  // The sample density over the square is contoured on the diagram's own
  // layer: every line lies in the square.
  const auto contour_lines = ov_test::Items_On<TSCBase>(*plot, "Durov.Contours", TSCKind::Polyline);
  for (const TSCBase* item : contour_lines)
    for (std::int32_t n = 0; n < item->Count(); ++n) {
      EXPECT_GE(item->Vertices()[n].x, -1e-9);
      EXPECT_LE(item->Vertices()[n].x, 1 + 1e-9);
      EXPECT_GE(item->Vertices()[n].y, -1e-9);
      EXPECT_LE(item->Vertices()[n].y, 1 + 1e-9);
    }
  EXPECT_GT(contour_lines.size(), 0u);

  // TDS in bands: the legend left at its general default title says so.
  const ov_test::batch_run tds = run(
      "DEFINE: DUROV CONTOUR_DATA Yes\r\nDEFINE: DUROV CONTOUR_TDS Yes\r\nDEFINE: DUROV GRID_DENSITY 21\r\n"
      "DEFINE: CONTOURS INCLUDE_CONTOURS No\r\nDEFINE: COLORFILL INCLUDE_COLORFILL Yes\r\n"
      "DEFINE: 2D_COLOR_LEGEND ACTIVE Yes\r\nDEFINE: 2D_COLOR_LEGEND TITLE Z Values\r\n"
      "DEFINE: GENERAL 2D_OUTPUT Durov.Ov2D\r\nEXECUTE: durov\r\n");
  ASSERT_EQ(tds.exit_code, 0) << tds.errors;
  plot = ov_test::Load_Plot(site / "Durov.Ov2D");
  ASSERT_NE(plot, nullptr);
  EXPECT_FALSE(ov_test::Items_On<TSCBase>(*plot, "Durov.Contour Bands", TSCKind::ColorFill).empty());
  std::vector<std::string> legend_titles;
  for (const TSCBase* item : ov_test::All_Of<TSCBase>(*plot, TSCKind::ColorLegend))
    legend_titles.push_back(static_cast<const TSCColorLegend*>(item)->fTitle);
  EXPECT_EQ(legend_titles, std::vector<std::string>{"TDS (ppm)"});
}

std::vector<std::string> texts_on(const TGPrime& plot, const std::string& layer) {
  std::vector<std::string> texts;
  for (const TScText* t : ov_test::Items_On<TScText>(plot, layer, TSCKind::Text)) texts.push_back(t->fText);
  return texts;
}

const std::string stiff_script =
    "DEFINE: STIFF PRIMARY_TITLE Wells\r\nDEFINE: STIFF SECONDARY_TITLE\r\nDEFINE: STIFF PLOT_COLUMN_TITLES No\r\n"
    "DEFINE: STIFF PLOT_HOR_AXIS Yes\r\nDEFINE: STIFF PLOT_VERT_AXIS Yes\r\nDEFINE: STIFF PLOT_POINTS Yes\r\n"
    "DEFINE: STIFF PLOT_LABELS Yes\r\nDEFINE: STIFF PLOT_IDS Yes\r\nDEFINE: STIFF CENTER_IDS No\r\n"
    "DEFINE: STIFF FILL_POLYGONS Yes\r\nDEFINE: STIFF MONOCHROME_POLYGONS No\r\n"
    "DEFINE: STIFF AUTOSCALE No\r\nDEFINE: STIFF CATION_MAX 10\r\nDEFINE: STIFF ANION_MAX 5\r\n"
    "DEFINE: STIFF LABEL_INCREMENTS 2\r\nDEFINE: STIFF SCALER 1\r\nDEFINE: STIFF POINT_SPACING 0.25\r\n"
    "DEFINE: STIFF INCLUDE_BORDER No\r\n";

// Two published groundwater analyses (U.S. Geological Survey Water-Resources
// Investigations Report 02-4045, table 4, the environmental samples; mg/l):
// a sodium bicarbonate water and a calcium-magnesium sulfate one. By hand
// with charge over formula weight: the first holds 1.2475 meq/l of Ca,
// 1.15206 of Mg, 8.265 of Na and 0.33254 of K (10.9971) against 11.58773 of
// HCO3, 0.19747 of Cl and 0.024984 of SO4 (11.810184), a balance of
// -0.813084 / 22.807284 = -3.565 %; the second 27.445, 23.0412, 11.745 and
// 0.35812 (62.58932) against 5.34314, 0.50778 and 56.214 (62.06492), a
// balance of 0.5244 / 124.65424 = 0.4207 %. Dissolved solids are the sums of
// the mg/l: 957.2 and 4,158.0.
TEST_F(HydroChemScript, a_published_analysis_converts_to_meq_and_balances_as_computed_by_hand) {
  TSuperGrid sheet(Generic_Personality);
  fill_sheet(sheet, {{"Na-HCO3", "", "190", "13", "25", "14", "7", "707", "", "1.2"},
                     {"Ca-SO4", "", "270", "14", "550", "280", "18", "326", "", "2700"}});
  sheet.XML_Save((site / "Water.ovDat").string(), false);
  // Fixed Stiff extents of 60 meq/l a side: 6 units for 120 meq/l, so a
  // vertex stands 0.05 a meq/l from the zero line.
  const ov_test::batch_run result = run(
      "DEFINE: IONBAL OUTPUT_COLUMN 12\r\nEXECUTE: ionbal\r\n"
      "DEFINE: TDS OUTPUT_COLUMN 13\r\nEXECUTE: tds\r\n"
      "DEFINE: EXPORT_TXT REPORT_NAME Water.txt\r\nDEFINE: EXPORT_TXT INCLUDE_COLUMN_TITLES Yes\r\n"
      "EXECUTE: tv_2_txt\r\n" +
      stiff_script + "DEFINE: STIFF CATION_MAX 60\r\nDEFINE: STIFF ANION_MAX 60\r\nDEFINE: STIFF LABEL_INCREMENTS 10\r\n"
      "DEFINE: STIFF POLYGONS_PER_PAGE 2\r\nDEFINE: GENERAL 2D_OUTPUT Published.Ov2D\r\nEXECUTE: stiff\r\n"
      "DEFINE: PIPER PLOT_POINTS Yes\r\nDEFINE: PIPER PLOT_LABELS No\r\nDEFINE: PIPER PLOT_MINORS No\r\n"
      "DEFINE: PIPER PLOT_MAJORS No\r\nDEFINE: GENERAL 2D_OUTPUT PublishedPiper.Ov2D\r\nEXECUTE: piper\r\n"
      "DEFINE: DUROV PLOT_POINTS Yes\r\nDEFINE: DUROV PLOT_LABELS No\r\nDEFINE: DUROV PLOT_MINORS No\r\n"
      "DEFINE: DUROV PLOT_MAJORS No\r\nDEFINE: DUROV CONTOUR_DATA No\r\n"
      "DEFINE: GENERAL 2D_OUTPUT PublishedDurov.Ov2D\r\nEXECUTE: durov\r\n");
  ASSERT_EQ(result.exit_code, 0) << result.errors;
  const std::vector<std::string> lines = lines_of("Water.txt");
  ASSERT_GE(lines.size(), 4u);
  const std::vector<std::string> first = split_tabs(lines[2]), second = split_tabs(lines[3]);
  ASSERT_GE(first.size(), 12u);
  ASSERT_GE(second.size(), 12u);
  EXPECT_EQ(first[0], "Na-HCO3");
  EXPECT_EQ(first[10], "-3.6");
  EXPECT_EQ(first[11], "957.2");
  EXPECT_EQ(second[0], "Ca-SO4");
  EXPECT_EQ(second[10], "0.4");
  EXPECT_EQ(second[11], "4158.0");  // a plain number, as every reader of the export takes it

  std::unique_ptr<TGPrime> plot = ov_test::Load_Plot(site / "Published.Ov2D");
  ASSERT_NE(plot, nullptr);
  const struct {
    const char* name;
    double meq[6];  // Cl, HCO3+CO3, SO4, then -Mg, -Ca, -(Na+K)
  } samples[] = {{"Na-HCO3", {0.19747, 11.58773, 0.024984, -1.15206, -1.2475, -8.59754}},
                 {"Ca-SO4", {0.50778, 5.34314, 56.214, -23.0412, -27.445, -12.10312}}};
  for (const auto& sample : samples) {
    SCOPED_TRACE(sample.name);
    const std::vector<const TSCBase*> polygon = ov_test::Items_On<TSCBase>(*plot, sample.name, TSCKind::Polyfill);
    ASSERT_EQ(polygon.size(), 1u);
    ASSERT_GE(polygon[0]->Count(), 6);
    for (int n = 0; n < 6; ++n) EXPECT_NEAR(polygon[0]->Vertices()[n].x, sample.meq[n] * 0.05, 1e-9) << n;
  }

  // Piper's construction from the percentages of the cation and anion sums:
  // in the triangles by their corners, in the diamond where the lines
  // through the two triangle points parallel to the triangles' outer sides
  // meet. With n the sodium-potassium and c the carbonate share, that is
  // (1.1 + (n - c) / 2, 0.175 + h (2 - n - c)) for the lifted diamond (the
  // program's triangles round their height to 0.866, hence the tolerance).
  // The Durov square takes the anion point's x and the cation point's y.
  std::unique_ptr<TGPrime> piper = ov_test::Load_Plot(site / "PublishedPiper.Ov2D");
  std::unique_ptr<TGPrime> durov = ov_test::Load_Plot(site / "PublishedDurov.Ov2D");
  ASSERT_NE(piper, nullptr);
  ASSERT_NE(durov, nullptr);
  const std::vector<const TSCSymbol*> piper_points = ov_test::Items_On<TSCSymbol>(*piper, "Piper.Point Symbols", TSCKind::Symbol);
  const std::vector<const TSCSymbol*> durov_points = ov_test::Items_On<TSCSymbol>(*durov, "Durov.Point Symbols", TSCKind::Symbol);
  ASSERT_EQ(piper_points.size(), 6u);
  ASSERT_EQ(durov_points.size(), 6u);
  const double h = std::sqrt(3.0) / 2;
  for (std::size_t k = 0; k < 2; ++k) {
    SCOPED_TRACE(samples[k].name);
    const double* m = samples[k].meq;
    const double ca = -m[4], mg = -m[3], na_k = -m[5], cl = m[0], hco3 = m[1], so4 = m[2];
    const double cations = ca + mg + na_k, anions = cl + hco3 + so4;
    const double n = na_k / cations, c = hco3 / anions;
    const xy_type cation = piper_points[3 * k]->Vertices()[0], anion = piper_points[3 * k + 1]->Vertices()[0],
                  diamond = piper_points[3 * k + 2]->Vertices()[0];
    EXPECT_NEAR(cation.x, n + mg / cations / 2, 1e-9);
    EXPECT_NEAR(cation.y, 0.866 * mg / cations, 1e-9);
    EXPECT_NEAR(anion.x, 1.2 + cl / anions + so4 / anions / 2, 1e-9);
    EXPECT_NEAR(anion.y, 0.866 * so4 / anions, 1e-9);
    EXPECT_NEAR(diamond.x, 1.1 + (n - c) / 2, 1e-4);
    EXPECT_NEAR(diamond.y, 0.175 + h * (2 - n - c), 1e-4);
    const xy_type square = durov_points[3 * k + 2]->Vertices()[0];
    EXPECT_NEAR(square.x, 1 - cl / anions - so4 / anions / 2, 1e-9);
    EXPECT_NEAR(square.y, 1 - n - mg / cations / 2, 1e-9);
  }
}

TEST_F(HydroChemScript, stiff_pages_stack_each_samples_polygon_on_a_fixed_scale) {
  const ov_test::batch_run result =
      run(stiff_script + "DEFINE: STIFF POLYGONS_PER_PAGE 2\r\nDEFINE: STIFF MULTIPAGE_WARNING Yes\r\n"
                         "DEFINE: GENERAL 2D_OUTPUT Stiff.Ov2D\r\nEXECUTE: stiff\r\n");
  ASSERT_EQ(result.exit_code, 0) << result.errors;
  // Five samples two to a page: three pages.
  std::unique_ptr<TGPrime> first = ov_test::Load_Plot(site / "Stiff.Ov2D");
  std::unique_ptr<TGPrime> second = ov_test::Load_Plot(site / "Stiff_A.Ov2D");
  std::unique_ptr<TGPrime> third = ov_test::Load_Plot(site / "Stiff_B.Ov2D");
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  ASSERT_NE(third, nullptr);
  EXPECT_FALSE(fs::exists(site / "Stiff_C.Ov2D"));
  EXPECT_NE(first->Header().FindLayer("W-1"), nullptr);
  EXPECT_NE(first->Header().FindLayer("Ca-HCO3"), nullptr);
  EXPECT_NE(second->Header().FindLayer("NaCl"), nullptr);
  EXPECT_NE(second->Header().FindLayer("Cl only"), nullptr);
  EXPECT_NE(third->Header().FindLayer("No ions"), nullptr);

  // Cations to 10 and anions to 5 meq/l span 6 units (0.4 a meq/l); the axis
  // runs out to whole steps of 2, -10 to 6, and reads positive both ways.
  EXPECT_EQ(texts_on(*first, "Horizontal Axis Labels"),
            (std::vector<std::string>{"10", "8", "6", "4", "2", "2", "4", "6"}));
  const std::vector<const TSCLine*> axis = ov_test::Items_On<TSCLine>(*first, "Horizontal Axis", TSCKind::Line);
  ASSERT_EQ(axis.size(), 1u + 9u);
  EXPECT_NEAR(axis[0]->Vertices()[0].x, -4, 1e-12);
  EXPECT_NEAR(axis[0]->Vertices()[1].x, 2.4, 1e-12);

  // The groundwater's polygon: Cl, HCO3, SO4 down the right, Mg, Ca, Na+K up
  // the left, rows 0.25 apart.
  const std::vector<const TSCBase*> polygon = ov_test::Items_On<TSCBase>(*first, "W-1", TSCKind::Polyfill);
  ASSERT_EQ(polygon.size(), 1u);
  const double ring[6][2] = {{0.270816, 0}, {5.32675, -0.25}, {1.74888, -0.5},
                             {-2.79786, -0.5}, {-4.5908, -0.25}, {-0.392512, 0}};
  ASSERT_GE(polygon[0]->Count(), 6);
  for (int n = 0; n < 6; ++n) {
    EXPECT_NEAR(polygon[0]->Vertices()[n].x, ring[n][0] * 0.4, 1e-9) << n;
    EXPECT_NEAR(polygon[0]->Vertices()[n].y, ring[n][1], 1e-12) << n;
  }
  // Its ion names, anions starting right of their vertex, cations ending left
  // of theirs, and the sample's name at the right end of the axis.
  std::vector<std::string> names = texts_on(*first, "W-1");
  EXPECT_EQ(names, (std::vector<std::string>{"Cl", "HCO3+CO3", "SO4", "Mg", "Ca", "Na+K", "W-1"}));
  EXPECT_EQ(ov_test::Items_On<TSCSymbol>(*first, "W-1", TSCKind::Symbol).size(), 6u);
  // The name stands beyond the anions' names, which reach past the axis.
  ov_test::TRecordingSurface surface(Qt_Text_Measurer());
  const auto box_of = [&surface](const TScText* t) {
    return surface.get_ov_text_metrics(t->Size(), "Arial", t->fAngle, t->fHAlign, t->fVAlign, t->fText,
                                       t->GetVertex(0), 1);
  };
  const std::vector<const TScText*> w1 = ov_test::Items_On<TScText>(*first, "W-1", TSCKind::Text);
  ASSERT_EQ(w1.size(), 7u);
  const Rectangle_Type sample_name = box_of(w1.back());
  for (std::size_t k = 0; k + 1 < w1.size(); ++k) EXPECT_GT(sample_name.X_Min, box_of(w1[k]).X_Max) << w1[k]->fText;
  // The next polygon starts a row spacing below the first one's bottom.
  const std::vector<const TSCBase*> next = ov_test::Items_On<TSCBase>(*first, "Ca-HCO3", TSCKind::Polyfill);
  ASSERT_EQ(next.size(), 1u);
  EXPECT_NEAR(next[0]->Vertices()[0].y, -0.75, 1e-12);
  // The zero line joins each polygon's top to the row spacing above it.
  const std::vector<const TSCLine*> zero = ov_test::Items_On<TSCLine>(*first, "Vertical Axis", TSCKind::Line);
  ASSERT_EQ(zero.size(), 2u);
  EXPECT_NEAR(zero[1]->Vertices()[0].y, -0.5, 1e-12);
  EXPECT_NEAR(zero[1]->Vertices()[1].y, -0.75, 1e-12);

  // A zero increment would never end the rounding of the range.
  const ov_test::batch_run refused =
      run(stiff_script + "DEFINE: STIFF LABEL_INCREMENTS 0\r\nDEFINE: GENERAL 2D_OUTPUT Zero.Ov2D\r\nEXECUTE: stiff\r\n");
  EXPECT_NE(refused.exit_code, 0);
  EXPECT_NE(refused.errors.find("LABEL_INCREMENTS"), std::string::npos) << refused.errors;
}

TEST_F(HydroChemScript, stiff_map_fits_each_samples_diagram_round_its_position) {
  TSuperGrid sheet(Generic_Personality);
  fill_sheet(sheet, {groundwater, {"Ca-HCO3", "2/0", "", "", "40", "", "", "122"}, {"No place", "", "23"}});
  sheet.Define_Column(12, "X");
  sheet.Define_Column(13, "Y");
  const char* xy[2][2] = {{"1000", "2000"}, {"3000", "500"}};
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 2; ++c) sheet.Add(12 + c, sheet.Grid_Row_Of(r + 1), std::string_view(xy[r][c]));
  sheet.XML_Save((site / "Water.ovDat").string(), false);
  const ov_test::batch_run result =
      run(stiff_script + "DEFINE: STIFFMAP X_COLUMN 12\r\nDEFINE: STIFFMAP Y_COLUMN 13\r\n"
                         "DEFINE: STIFFMAP STIFF_WIDTH 5\r\nDEFINE: STIFFMAP STIFF_HEIGHT 10\r\n"
                         "DEFINE: MAP_BORDER PLOT_BORDER No\r\nDIMENSIONS: 0 3000 10 0 4000 10\r\n"
                         "DEFINE: GENERAL 2D_OUTPUT StiffMap.Ov2D\r\nEXECUTE: stiffmap\r\n");
  ASSERT_EQ(result.exit_code, 0) << result.errors;
  std::unique_ptr<TGPrime> map = ov_test::Load_Plot(site / "StiffMap.Ov2D");
  ASSERT_NE(map, nullptr);
  // One layer a sample that has a position, everything of its diagram on it
  // and no titles, fitted into a box round the sample: 5 % of the project's
  // 5,000 m diagonal wide and 10 % high.
  EXPECT_EQ(map->Header().FindLayer("No place"), nullptr);
  EXPECT_TRUE(texts_on(*map, "").empty());
  const double centres[2][2] = {{1000, 2000}, {3000, 500}};
  for (int n = 0; n < 2; ++n) {
    const char* name = n == 0 ? "W-1" : "Ca-HCO3";
    SCOPED_TRACE(name);
    const TSCLayer* layer = map->Header().FindLayer(name);
    ASSERT_NE(layer, nullptr);
    const std::vector<std::string> texts = texts_on(*map, name);
    EXPECT_EQ(std::find(texts.begin(), texts.end(), "Wells"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), name), texts.end());
    double x_min = 1E300, x_max = -1E300, y_min = 1E300, y_max = -1E300;
    for (TSCBase* item : map->Items())
      if (item->fLayer == layer->ID && item->Kind() != TSCKind::Text)
        for (std::int32_t v = 0; v < item->Count(); ++v) {
          x_min = std::min(x_min, item->Vertices()[v].x), x_max = std::max(x_max, item->Vertices()[v].x);
          y_min = std::min(y_min, item->Vertices()[v].y), y_max = std::max(y_max, item->Vertices()[v].y);
        }
    EXPECT_GE(x_min, centres[n][0] - 125 - 1e-6);
    EXPECT_LE(x_max, centres[n][0] + 125 + 1e-6);
    EXPECT_GE(y_min, centres[n][1] - 250 - 1e-6);
    EXPECT_LE(y_max, centres[n][1] + 250 + 1e-6);
    // The diagram keeps its proportions and fills the box's width; its rows
    // are spaced out until it fills the height too.
    EXPECT_GT(x_max - x_min, 0.8 * 250);
    EXPECT_GT(y_max - y_min, 0.8 * 500);
    // Its texts, measured in the font they are drawn with, shrink with it:
    // they stay inside the box (within 1 % of its width, what measuring at
    // another size gives) and none runs into another.
    const double tolerance = 2.5;
    ov_test::TRecordingSurface surface(Qt_Text_Measurer());
    std::vector<std::pair<std::string, Rectangle_Type>> boxes;
    for (const TScText* t : ov_test::Items_On<TScText>(*map, name, TSCKind::Text)) {
      const Rectangle_Type r = surface.get_ov_text_metrics(t->Size(), "Arial", t->fAngle, t->fHAlign, t->fVAlign,
                                                           t->fText, t->GetVertex(0), 1);
      EXPECT_GE(r.X_Min, centres[n][0] - 125 - tolerance) << t->fText;
      EXPECT_LE(r.X_Max, centres[n][0] + 125 + tolerance) << t->fText;
      EXPECT_GE(r.Y_Min, centres[n][1] - 250 - tolerance) << t->fText;
      EXPECT_LE(r.Y_Max, centres[n][1] + 250 + tolerance) << t->fText;
      boxes.emplace_back(t->fText, r);
    }
    ASSERT_GT(boxes.size(), 10u);
    for (std::size_t a = 0; a < boxes.size(); ++a)
      for (std::size_t b = a + 1; b < boxes.size(); ++b) {
        const Rectangle_Type &p = boxes[a].second, &q = boxes[b].second;
        EXPECT_TRUE(p.X_Max <= q.X_Min || q.X_Max <= p.X_Min || p.Y_Max <= q.Y_Min || q.Y_Max <= p.Y_Min)
            << boxes[a].first << " runs into " << boxes[b].first;
      }
  }
}

}  // namespace
