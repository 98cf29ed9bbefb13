/*
 * Drives the modeling commands from end to end: a test stores options under a section and key,
 * runs the command through run(), then reads the written files back and compares their values. The
 * fixture registers the solid, grid and datasheet commands so that a command can be run by its
 * type alone. Options have to be stored before the run, and they keep their values for later runs
 * in the same test. Some steps read the file that the step before them wrote. Commands that work
 * on a datasheet receive it through the context.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "block_files_fixture.h"
#include "commands/command_run.h"
#include "datasheet/super_grid.h"
#include "modeling_tools/commands/datasheet_model_commands.h"
#include "modeling_tools/commands/grid_commands.h"
#include "modeling_tools/commands/solid_commands.h"

namespace {

using ov_test::BlockFilesTest;
using ov_test::Null;

class ModelCommandsTest : public BlockFilesTest {
 protected:
  void SetUp() override {
    BlockFilesTest::SetUp();
    // run() passes nothing but a command type, so the handlers have to be registered before a test
    // body starts.
    Register_Solid_Commands();
    Register_Grid_Commands();
    Register_Datasheet_Model_Commands();
  }
  // File commands leave sheet at null and take all their input from the stored options. Datasheet
  // commands get a pointer to a sheet that the test owns and that has to outlive the call.
  TCommandResult run(TOvCommandType command, TSuperGrid* sheet = nullptr) {
    TCommandContext context;
    context.Command = command;
    context.SuperGrid = sheet;
    return Run_Command_Case(context);
  }
  // A 3 x 1 grid holding 1, 2.4 and 3.
  std::string small_grid(const std::string& name) {
    // The zeros serve to size the lattice, 3 columns by 1 with nodes 2 apart; the node values come
    // from the lambda. The 2.4 in the middle is there so that rounding and scaling give results
    // that differ from their input.
    return grid(name, model_of({0, 0, 0}, 3, 1, 2, 2), [](int x, int) { return x == 1 ? 2.4 : x + 1.0; });
  }
};

TEST_F(ModelCommandsTest, the_shipped_option_menus_declare_the_commands_defaults) {
  // The last argument is what comes back when an option is absent. In these checks it differs from
  // the expected value, so an option missing from the menus fails the test instead of passing by
  // its fallback.
  EXPECT_EQ(GetVarInt("SOLID_RESAMPLE", "FILTER_SIZE", 0), 8);
  EXPECT_EQ(GetVarFloat("EXTRACT", "MAX_SLOPE", 0), -45);
  EXPECT_EQ(GetVarString("EXTRACT", "PIT_NAME", ""), "Pit");
  EXPECT_EQ(GetVarInt("TUBE_FILTER", "RADIUS_COLUMN", 0), 8);
  EXPECT_EQ(GetVarInt("MODEL_SLICE", "ORIENTATION", 0), 1);
  EXPECT_EQ(GetVarFloat("GRID_TO_BOOLEAN", "TRUE_VALUE", 0), 1);
  EXPECT_EQ(GetVarInt("FRAC_SOLID", "MODELING_METHOD", 0), 1);
  // The name is searched for rather than compared, so a folder in front of it does not matter.
  EXPECT_NE(GetVarFileName("GRIDCMATH", "OUTPUT_FILE", "").find("Output.OvGrd"), std::string::npos);
}

TEST_F(ModelCommandsTest, grid_commands_write_their_output_and_show_it_under_their_kind) {
  const std::string input = small_grid("in.OvGrd");
  // One command with its options, the caption its output must carry and the three node values it
  // must give for 1, 2.4 and 3. The boolean case shows that MAX_VALUE belongs to the range, since
  // 3 gives 1. Normalizing 2.4 from 1..3 to 0..4 gives (2.4 - 1) / 2 * 4 = 2.8.
  struct Case {
    TOvCommandType command;
    const char* section;
    std::vector<std::pair<const char*, double>> options;
    const char* kind;
    std::vector<double> expected;
  } cases[] = {
      {gridcmath_command, "GRIDCMATH", {{"OPERATION", 1}, {"CONSTANT", 10}}, "Grid", {11, 12.4, 13}},
      {grid_to_boolean_command,
       "GRID_TO_BOOLEAN",
       {{"MIN_VALUE", 2}, {"MAX_VALUE", 3}, {"TRUE_VALUE", 1}, {"FALSE_VALUE", 0}},
       "Boolean",
       {0, 1, 1}},
      {grid_rounding_command, "GRID_ROUNDING", {{"INTERVAL", 1}}, "Rounded", {1, 2, 3}},
      {grid_normalize_command, "GRID_NORMALIZE", {{"MIN", 0}, {"MAX", 4}}, "Normalized", {0, 2.8, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.section);
    SetVarString(c.section, "INPUT_FILE", input);
    SetVarString(c.section, "OUTPUT_FILE", path("out.OvGrd"));
    // The table holds all values as doubles, but OPERATION is an integer option and has to be
    // stored as one.
    for (const auto& [key, value] : c.options)
      if (std::string(key) == "OPERATION")
        SetVarInt(c.section, key, static_cast<int>(value));
      else
        SetVarFloat(c.section, key, value);
    TCommandResult result = run(c.command);
    ASSERT_TRUE(result.Success);
    // Checked with ASSERT because the lines below index the first output.
    ASSERT_EQ(result.Outputs.size(), 1u);
    EXPECT_EQ(result.Outputs[0].Caption, c.kind);
    EXPECT_EQ(result.Outputs[0].Grid_File_Name, path("out.OvGrd"));
    const std::vector<double> nodes = grid_values(path("out.OvGrd"));
    for (std::size_t i = 0; i < nodes.size(); ++i) EXPECT_NEAR(nodes[i], c.expected[i], 1E-9);
  }
  // A missing input grid fails the command by its option and shows nothing,
  // so that no map is drawn from an old or absent output.
  SetVarString("GRID_NORMALIZE", "INPUT_FILE", path("missing.OvGrd"));
  // The output option still names the file the loop wrote, so success here could come from that
  // older grid.
  EXPECT_FALSE(run(grid_normalize_command).Success);
  SetVarString("GRID_GRID_MATH", "MODEL_A", input);
  // The first input exists, so the failure has to come from the second one, and the message must
  // name the section and key that hold the bad path.
  SetVarString("GRID_GRID_MATH", "MODEL_B", path("missing.OvGrd"));
  SetVarString("GRID_GRID_MATH", "MODEL_C", path("c.OvGrd"));
  const TCommandResult math = run(grid_grid_math_command);
  EXPECT_FALSE(math.Success);
  EXPECT_TRUE(math.Outputs.empty());
  EXPECT_FALSE(std::filesystem::exists(path("c.OvGrd")));
  EXPECT_EQ(box_messages().back(), "The input grid file \"" + path("missing.OvGrd") +
                                       "\" (GRID_GRID_MATH MODEL_B) does not exist.");
}

TEST_F(ModelCommandsTest, block_model_commands_run_file_to_file_from_their_options) {
  // One column of eight levels, listed from the bottom up: an ore run of three voxels and a single
  // one. With a cutoff of 3 the run just reaches the limit and stays, while the single voxel is
  // cleared.
  const std::string ore = save("ore.OvMod", {0, 1, 1, 1, 0, 0, 1, 0});
  SetVarString("SOLID_MIN_ORE_FILTER", "INPUT_MODEL", ore);
  SetVarString("SOLID_MIN_ORE_FILTER", "OUTPUT_MODEL", path("min.OvMod"));
  SetVarFloat("SOLID_MIN_ORE_FILTER", "THICKNESS_CUTOFF", 3);
  SetVarBool("SOLID_MIN_ORE_FILTER", "USE_SURFACE_GRID", false);
  EXPECT_TRUE(run(solid_min_ore_filter_command).Success);
  EXPECT_EQ(values_of(path("min.OvMod")), (std::vector<float>{0, 1, 1, 1, 0, 0, 0, 0}));

  // Reads the filtered model from the step above, so the order of the two runs matters. Three ore
  // voxels remain and the grid holds 6, which is 2 for each voxel; the dropped voxel would have
  // made it 8.
  SetVarString("SOLID_ORE_TO_GRID", "INPUT_FILE", path("min.OvMod"));
  SetVarString("SOLID_ORE_TO_GRID", "OUTPUT_FILE", path("ore.OvGrd"));
  const TCommandResult thickness = run(solid_ore_to_grid_command);
  ASSERT_EQ(thickness.Outputs.size(), 1u);
  EXPECT_EQ(thickness.Outputs[0].Caption, "Ore");
  EXPECT_EQ(grid_values(path("ore.OvGrd")), (std::vector<double>{6}));

  // The void takes the 7 above it, not the 5 below and not their mean of 6.
  SetVarString("FILL_VOIDS", "INPUT_MODEL", save("voids.OvMod", {5, Null, 7}));
  SetVarString("FILL_VOIDS", "OUTPUT_MODEL", path("filled.OvMod"));
  EXPECT_TRUE(run(fill_voids_command).Success);
  EXPECT_EQ(values_of(path("filled.OvMod")), (std::vector<float>{5, 7, 7}));

  // Each axis is given as minimum, maximum, spacing and node count, so the target has 3 x 1
  // columns and 3 levels, all 2 apart.
  fake_project.dimensions = {0, 4, 2, 3, 0, 0, 2, 1, 0, 4, 2, 3};
  // The source is a single column with levels 4 apart. The target level at 2 lies midway and takes
  // the lower value, which gives 1, 1, 2. The other two columns repeat it because OUTSIDE_NULL is
  // off; they lie beyond the source.
  SetVarString("SOLID_RESAMPLE", "INPUT_FILE", save("small.OvMod", {1, 2}, 1, 1, 2, 4));
  SetVarString("SOLID_RESAMPLE", "OUTPUT_FILE", path("resampled.OvMod"));
  SetVarInt("SOLID_RESAMPLE", "SECTOR_BASED", 2);
  SetVarBool("SOLID_RESAMPLE", "OUTSIDE_NULL", false);
  EXPECT_TRUE(run(solid_resample_command).Success);
  EXPECT_EQ(values_of(path("resampled.OvMod")), (std::vector<float>{1, 1, 2, 1, 1, 2, 1, 1, 2}));

  SetVarString("SOLID_STRIPPING_FILTER", "INPUT_MODEL", path("missing.OvMod"));
  EXPECT_FALSE(run(solid_stripping_filter_command).Success);
}

TEST_F(ModelCommandsTest, initialisation_writes_a_constant_or_a_random_model) {
  // Makes the command take its lattice from the project dimensions set below, 3 nodes on each axis
  // and so 27 values.
  SetVarBool("PROJECT", "HARDWIRE_DIMENSIONS", true);
  SetVarBool("PROJECT", "CONFIRM_DIMENSIONS", false);
  fake_project.dimensions = {0, 100, 50, 3, 0, 100, 50, 3, 0, 100, 50, 3};
  SetVarString("SOLID_INITIALIZE", "FILE_NAME", path("init.OvMod"));
  SetVarBool("SOLID_INITIALIZE", "UNIFORM", true);
  SetVarFloat("SOLID_INITIALIZE", "DEFAULT_G", 4);
  ASSERT_TRUE(run(solid_initialize_command).Success);
  EXPECT_EQ(values_of(path("init.OvMod")), std::vector<float>(27, 4));

  // With both switches off the values are drawn at random between MIN_VALUE and MAX_VALUE. The
  // constant 4 from the first run lies outside 10..20, so a model that was not rewritten would be
  // noticed.
  SetVarBool("SOLID_INITIALIZE", "UNIFORM", false);
  SetVarBool("SOLID_INITIALIZE", "NORMAL", false);
  SetVarFloat("SOLID_INITIALIZE", "MIN_VALUE", 10);
  SetVarFloat("SOLID_INITIALIZE", "MAX_VALUE", 20);
  ASSERT_TRUE(run(solid_initialize_command).Success);
  const std::vector<float> first = values_of(path("init.OvMod"));
  for (float v : first) EXPECT_TRUE(v >= 10 && v < 20) << v;
  // The same options must give other values on a second run, so the random sequence may not start
  // afresh with each command.
  ASSERT_TRUE(run(solid_initialize_command).Success);
  EXPECT_NE(values_of(path("init.OvMod")), first);
}

TEST_F(ModelCommandsTest, grids_are_stacked_into_a_model_by_the_datasheet_rows) {
  SetVarBool("PROJECT", "HARDWIRE_DIMENSIONS", true);
  SetVarBool("PROJECT", "CONFIRM_DIMENSIONS", false);
  fake_project.dimensions = {0, 10, 10, 2, 0, 0, 10, 1, 0, 10, 2, 6};
  const TSolid like = model_of({0, 0}, 2, 1, 10, 2);
  // The rows below name their grids without a folder. The command looks for them in the project
  // folder, as the warning about gone.OvGrd shows.
  const std::string folder = Current_Project_Folder();
  grid("Site/top.OvGrd", like, [](int, int) { return 7.0; });
  grid("Site/base.OvGrd", like, [](int, int) { return 3.0; });
  grid("Site/high.OvGrd", like, [](int, int) { return 100.0; });
  // Nodes 5 apart: taken node by node, its first two nodes would lay a layer
  // from 3 to 11 under the model's columns at 0 and 10.
  grid("Site/fine.OvGrd", model_of({0, 0, 0}, 3, 1, 5, 2), [](int, int) { return 11.0; });
  TSuperGrid sheet(Generic_Personality);
  sheet.Set_ColCount(5);
  // Data starts below the heading rows, so the count is taken from the first data row to leave
  // room for four rows.
  sheet.Set_RowCount(sheet.First_Data_Row() + 4);
  const std::vector<std::vector<std::string>> rows = {
      {"1", "top.OvGrd", "base.OvGrd", "9"},
      {"0", "high.OvGrd", "base.OvGrd", "5"},  // switched off
      {"1", "top.OvGrd", "gone.OvGrd", "6"},   // a missing grid: warned and skipped
      {"1", "fine.OvGrd", "base.OvGrd", "4"},  // another lattice: refused and skipped
  };
  // Sheet columns are shifted by one against the table: the on/off switch goes to column 1 and the
  // three option columns below refer to 2, 3 and 4.
  for (std::size_t r = 0; r < rows.size(); ++r)
    for (std::size_t c = 0; c < 4; ++c)
      sheet.Set_Cells(static_cast<int>(c + 1), sheet.First_Data_Row() + static_cast<int>(r), rows[r][c]);
  SetVarString("GRIDS_TO_SOLID", "SOLID_NAME", path("stack.OvMod"));
  SetVarInt("GRIDS_TO_SOLID", "SUPERFACE_COLUMN", 2);
  SetVarInt("GRIDS_TO_SOLID", "SUBFACE_COLUMN", 3);
  SetVarInt("GRIDS_TO_SOLID", "G_COLUMN", 4);
  // Rows that are skipped do not fail the command; they show up as messages.
  ASSERT_TRUE(run(grids_to_solid_command, &sheet).Success);
  // Levels at 0, 2, ... 10: those strictly between 3 and 7 take 9.
  const std::vector<float> column = {Null, Null, 9, 9, Null, Null};
  // The model has two columns and its values are stored column after column. The nulls at 8 and 10
  // also prove two rows were left out: the switched-off row would have put 5 there, and the finer
  // grid 4.
  std::vector<float> expected = column;
  expected.insert(expected.end(), column.begin(), column.end());
  EXPECT_EQ(values_of(path("stack.OvMod")), expected);
  const std::vector<std::string> shown = lines_shown();
  EXPECT_NE(std::find(shown.begin(), shown.end(), "Warning: " + folder + "/gone.OvGrd does not exist."), shown.end());
  EXPECT_TRUE(error_shown("The grid model and solid model must have the same XY dimensions."));
}

TEST_F(ModelCommandsTest, dxf_lineations_fill_four_columns_and_grow_the_sheet) {
  // The stream is a temporary, so the file is flushed and closed at the end of the statement,
  // before the command opens it. A LINE gives one row; the POLYLINE with three vertices gives two,
  // each starting where the last one ended.
  std::ofstream(path("faults.dxf")) << "0\nLINE\n8\n0\n10\n1.5\n20\n2\n11\n3\n21\n4\n"
                                    << "0\nPOLYLINE\n66\n1\n0\nVERTEX\n10\n0\n20\n0\n0\nVERTEX\n10\n5\n20\n0\n"
                                    << "0\nVERTEX\n10\n5\n20\n5\n0\nSEQEND\n0\nEOF\n";
  TSuperGrid sheet(Generic_Personality);
  sheet.Set_ColCount(6);
  // Output starts in row 1, so three rows leave room for two segments. The third makes the sheet
  // grow by 100 rows at once, from 3 to 103.
  sheet.Set_RowCount(3);
  SetVarString("DXF2LINES", "FILE_NAME", path("faults.dxf"));
  for (const char* key : {"X1_COLUMN", "Y1_COLUMN", "X2_COLUMN", "Y2_COLUMN"}) SetVarInt("DXF2LINES", key, 0);
  SetVarInt("DXF2LINES", "X1_COLUMN", 2);
  SetVarInt("DXF2LINES", "Y1_COLUMN", 3);
  SetVarInt("DXF2LINES", "X2_COLUMN", 4);
  SetVarInt("DXF2LINES", "Y2_COLUMN", 5);
  ASSERT_TRUE(run(dxf2lines_command, &sheet).Success);
  EXPECT_EQ(sheet.RowCount(), 103);
  const std::vector<std::string> shown = lines_shown();
  EXPECT_NE(std::find(shown.begin(), shown.end(), "Number of rows increased to 103."), shown.end());
  const std::vector<std::vector<std::string>> expected = {
      {"1.5", "2.0", "3.0", "4.0"},
      {"0.0", "0.0", "5.0", "0.0"},
      {"5.0", "0.0", "5.0", "5.0"},
  };
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_EQ(sheet.Cells(c + 2, r + 1), expected[r][c]) << r << "," << c;

  // A coordinate that is not a number is an error, not a skipped entity. The importer is called
  // directly, so its exception reaches the test.
  std::ofstream(path("bad.dxf")) << "0\nLINE\n10\nabc\n20\n2\n11\n3\n21\n4\n";
  SetVarString("DXF2LINES", "FILE_NAME", path("bad.dxf"));
  EXPECT_THROW(import_dxf_lineations(sheet), EConvertError);
}

// Values that read like coordinate codes (a handle "21", a layer "10", a
// text "LINE") are values, not codes; an entity ends at the next group 0;
// every kind of line end reads alike.
TEST_F(ModelCommandsTest, dxf_lineations_read_group_codes_and_values_in_pairs) {
  // One entity a line, each line of the file ended by "\n" here.
  const std::string text =
      "  0\nSECTION\n  2\nENTITIES\n"
      "  0\nLINE\n  5\n21\n  8\n10\n 10\n1.5\n 20\n2.5\n 30\n0.0\n 11\n3.5\n 21\n4.5\n"
      "  0\nTEXT\n  1\nLINE\n 10\n7\n 20\n8\n"
      "  0\nLINE\n 10\n100\n 20\n200\n"
      "  0\nPOLYLINE\n 66\n1\n 10\n0\n 20\n0\n  0\nSEQEND\n"
      "  0\nPOLYLINE\n 66\n1\n 10\n0\n 20\n0\n"
      "  0\nVERTEX\n  5\n20\n 10\n-1\n 20\n-2\n"
      "  0\nVERTEX\n 10\n-3\n 20\n-4\n  0\nSEQEND\n"
      "  0\nLINE\n 10\n5\n 20\n6\n 11\n7\n 21\n8\n"
      "  0\nENDSEC\n  0\nEOF\n";
  // Three of the entities give a row. The TEXT, the LINE without an end point and the POLYLINE
  // without vertices give none; a polyline's own 10 and 20 are not a vertex. The blank fourth row
  // proves that nothing extra was written.
  const std::vector<std::vector<std::string>> expected = {
      {"1.5", "2.5", "3.5", "4.5"},
      {"-1.0", "-2.0", "-3.0", "-4.0"},
      {"5.0", "6.0", "7.0", "8.0"},
      {"", "", "", ""},
  };
  SetVarString("DXF2LINES", "FILE_NAME", path("pairs.dxf"));
  SetVarInt("DXF2LINES", "X1_COLUMN", 2);
  SetVarInt("DXF2LINES", "Y1_COLUMN", 3);
  SetVarInt("DXF2LINES", "X2_COLUMN", 4);
  SetVarInt("DXF2LINES", "Y2_COLUMN", 5);
  for (const char* line_end : {"\r\n", "\n", "\r"}) {
    std::string file;
    for (const char c : text) file += c == '\n' ? std::string(line_end) : std::string(1, c);
    // Binary mode keeps the line ends as built; text mode could turn "\n" into another ending on
    // some platforms.
    std::ofstream(path("pairs.dxf"), std::ios::binary) << file;
    // A new sheet for each line end, so cells filled by an earlier pass cannot satisfy the checks.
    TSuperGrid sheet(Generic_Personality);
    sheet.Set_ColCount(6);
    sheet.Set_RowCount(10);
    ASSERT_TRUE(run(dxf2lines_command, &sheet).Success);
    for (int r = 0; r < 4; ++r)
      for (int c = 0; c < 4; ++c)
        EXPECT_EQ(sheet.Cells(c + 2, r + 1), expected[r][c]) << r << "," << c << " line end " << int(line_end[0]);
  }
}

}  // namespace
