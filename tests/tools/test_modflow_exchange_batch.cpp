// Zones between a block model and a MODFLOW-2000 model: the discretisation
// file read (constant and listed widths, the length units), and the import
// and export run by the built program from scripts, read back by value.

#include <filesystem>
#include <string>
#include <vector>

#include "commands/settings_fixture.h"
#include "modeling/block/solid.h"
#include "tool_batch_fixture.h"
#include "tools/models/modflow_exchange.h"

namespace {

namespace fs = std::filesystem;
using namespace tool_test;

// Two layers, two rows, three columns, in metres: columns 100 wide; the
// northern row 50 high and the southern one 150; top 100, layer bottoms 50
// and 0.
const char* const dis_text =
    "# A small test model\r\n"
    "2 2 3 1 4 2\r\n"
    "0 0\r\n"
    "0 100.0(10G12.0) -1\r\n"
    "INTERNAL 1.0 (FREE) -1\r\n"
    "50 150\r\n"
    "CONSTANT 100.0\r\n"
    "INTERNAL 1.0 (FREE) -1\r\n"
    "50 50 50\r\n"
    "50 50 50\r\n"
    "CONSTANT 0.0\r\n";

// The northern row first in each layer.
const char* const zone_text =
    "# zones\r\n"
    "2\r\n"
    "Zone1\r\n"
    "INTERNAL 1 (FREE) -1\r\n"
    "1 2 3\r\n"
    "4 5 6\r\n"
    "Zone2\r\n"
    "INTERNAL 1 (FREE) -1\r\n"
    "7 8 9\r\n"
    "10 11 12\r\n";

class ModflowTest : public ov_test::SettingsTest {
 protected:
  TModflowOptions options(const std::string& dis, TOV_Units z_units = Linear_Meters) {
    ov_test::write_file(project / "Model.dis", dis);
    TModflowOptions o;
    o.Discretization_File_Name = (project / "Model.dis").string();
    o.Z_Units = z_units;
    o.X_Origin = 1000;
    o.Y_Origin = 2000;
    return o;
  }
};

TEST_F(ModflowTest, the_grid_is_read_with_its_widths_heights_and_length_units) {
  TModflow modflow(options(dis_text));
  ASSERT_TRUE(modflow.Load_Discretization_File());
  const TModflow_Model& m = modflow.Model;
  EXPECT_EQ(m.Number_Of_Layers, 2);
  EXPECT_EQ(m.Number_Of_Rows, 2);
  EXPECT_EQ(m.Number_Of_Columns, 3);
  EXPECT_FALSE(m.Variable_Cell_Widths);
  EXPECT_DOUBLE_EQ(m.Fixed_Cell_Width, 100);
  EXPECT_TRUE(m.Variable_Cell_Heights);
  EXPECT_DOUBLE_EQ(modflow.Cell_X0(2), 1200);
  // Rows count from the south: the southern row is the file's second, 150 high.
  EXPECT_DOUBLE_EQ(modflow.Cell_Y0(0), 2000);
  EXPECT_DOUBLE_EQ(modflow.Cell_Height(0), 150);
  EXPECT_DOUBLE_EQ(modflow.Cell_Y0(1), 2150);
  EXPECT_DOUBLE_EQ(modflow.Cell_Top(0, 1, 1), 100);
  EXPECT_DOUBLE_EQ(modflow.Cell_Bottom(0, 1, 1), 50);
  EXPECT_DOUBLE_EQ(modflow.Cell_Top(1, 1, 1), 50);
  EXPECT_DOUBLE_EQ(modflow.Cell_Bottom(1, 1, 1), 0);

  // Feet in a metre project are converted; LENUNI 0 follows the default.
  struct units_case {
    const char* header;
    bool default_to_feet;
    double width;
  };
  for (const units_case& c : {units_case{"2 2 3 1 4 1", false, 30.48}, units_case{"2 2 3 1 4 2", true, 100},
                              units_case{"2 2 3 1 4 0", true, 30.48}, units_case{"2 2 3 1 4 0", false, 100}}) {
    std::string text = dis_text;
    text.replace(text.find("2 2 3 1 4 2"), 11, c.header);
    TModflowOptions o = options(text);
    o.Default_To_Feet = c.default_to_feet;
    TModflow other(o);
    ASSERT_TRUE(other.Load_Discretization_File()) << c.header;
    EXPECT_NEAR(other.Model.Fixed_Cell_Width, c.width, 1e-9) << c.header;
    EXPECT_NEAR(other.Cell_Top(0, 0, 0), c.width, 1e-9) << c.header;
  }

  TModflowOptions missing = options(dis_text);
  missing.Discretization_File_Name = (project / "None.dis").string();
  EXPECT_FALSE(TModflow(missing).Load_Discretization_File());
  EXPECT_EQ(box_messages().back(), "\"None.dis\" was not imported: the file does not exist.");
}

// Files whose grid cannot be read whole are refused before anything is
// allocated for them: a header asking for more cells than the file holds
// values or than the program reads, geometry that is no finite number, a
// cell size of 0, a file cut short.
TEST_F(ModflowTest, damaged_discretisation_files_are_refused) {
  struct Case {
    std::string text;
    const char* problem;
  };
  std::string nan_top = dis_text;
  nan_top.replace(nan_top.find("CONSTANT 100.0"), 14, "CONSTANT nan");
  std::string zero_height = dis_text;
  zero_height.replace(zero_height.find("50 150"), 6, "0 150");
  std::string inf_bottom = dis_text;
  inf_bottom.replace(inf_bottom.find("50 50 50\r\n50 50 50"), 8, "50 inf 5");
  // A separator typed into a number leaves one value too many at the end
  // of the array, which must not be dropped in silence.
  std::string split_bottom = dis_text;
  split_bottom.replace(split_bottom.find("50 50 50\r\n50 50 50"), 18, "50 50 50\r\n50 50 5,0");
  const Case cases[] = {
      {split_bottom, "line 10, column 9 (BOTM of layer 1): '0' is more than the array's 6 values"},
      // 150 bytes asking for 10,000 layers of 10,000 by 10,000 cells.
      {"10000 10000 10000 1 4 2\r\n0\r\nCONSTANT 1\r\nCONSTANT 1\r\nCONSTANT 1\r\nCONSTANT 0\r\n",
       "more than the 134217728 this program reads"},
      {"1 3000 3000 1 4 2\r\n0\r\nCONSTANT 1\r\nCONSTANT 1\r\nINTERNAL 1 (FREE) -1\r\n1 2 3\r\n",
       "(TOP): needs 9000000 values, more than the rest of the file can hold"},
      {nan_top, "line 7 (TOP): 'nan' is not a number"},
      {inf_bottom, "line 9, column 4 (BOTM of layer 1): 'inf' is not a number"},
      {zero_height, "(DELC 1): '0' is no cell size (it must be above 0)"},
      {std::string(dis_text).substr(0, std::string(dis_text).find("CONSTANT 0.0")),
       "the file ends before the bottom of layer 2: it was cut short"},
      {"x y z\r\n", "line 1, column 1 (NLAY NROW NCOL): 'x y z' gives no layers, rows or columns"},
  };
  for (const Case& c : cases) {
    TModflow modflow(options(c.text));
    EXPECT_FALSE(modflow.Load_Discretization_File()) << c.problem;
    EXPECT_NE(box_messages().back().find(c.problem), std::string::npos) << box_messages().back();
  }
}

TEST(ModflowZoneFile, the_written_file_has_its_header_control_lines_and_rows_north_first) {
  EXPECT_EQ(Modflow_Zone_Control_Line(), "        40         1(50I3)                      -1     ?");
  const std::vector<TModflow_Grid> zones = {{{1, 4}, {2, 5.25}}};  // [column][row from the south]
  EXPECT_EQ(Modflow_Zone_File_Text(zones, 2, 2),
            "# MODFLOW2000 Zone File\r\n# Created by Orvane -> Modflow2000 conversion program.\r\n1\r\nZone1\r\n"
            "        40         1(50I3)                      -1     ?\r\n4.0 5.3\r\n1.0 2.0\r\n");
}

class ModflowBatchTest : public ToolBatchTest {
 protected:
  std::string lines() {
    ov_test::write_file(site / "Model.dis", dis_text);
    return "DEFINE: MODFLOW DIS_FILE Model.dis\r\nDEFINE: MODFLOW X_ORIGIN 0\r\nDEFINE: MODFLOW Y_ORIGIN 0\r\n"
           "DEFINE: MODFLOW SHOW_STATS No\r\nDEFINE: MODEL_DISPLAY INCLUDE_DIAGRAM No\r\n";
  }
  std::string script(const std::string& lines) { return std::string(ov_test::Metres_Units_Script) + lines; }
};

// The project's model: nodes every 50 over x 0 to 400, y 0 to 200 and z 0
// to 100; the MODFLOW grid covers x 0 to 300.
TEST_F(ModflowBatchTest, zones_come_into_a_block_model_and_cell_means_go_out) {
  ov_test::write_file(site / "Model.zone", zone_text);
  const ov_test::batch_run imported =
      run("0 400 50 0 200 50 0 100 50",
          script(lines() + "DEFINE: MODFLOW_IMPORT ZONE_FILE Model.zone\r\n"
                           "DEFINE: MODFLOW_IMPORT OUTPUT_FILE Zones.OvMod\r\nEXECUTE: modflow_import\r\n"));
  TSolid model;
  std::string name = (site / "Zones.OvMod").string();
  ASSERT_TRUE(model.Load_Model(name, true)) << imported.errors;
  ASSERT_EQ(model.X_Nodes, 9);
  ASSERT_EQ(model.Z_Nodes, 3);
  // x 50, y 50, z 100: layer 1, western column, southern row.
  EXPECT_EQ(model.model[1][1][2], 4.0f);
  // x 250, y 200, z 0: layer 2, eastern column, northern row.
  EXPECT_EQ(model.model[5][4][0], 9.0f);
  // z 50 is the boundary of both layers: the second, later, wins.
  EXPECT_EQ(model.model[1][1][1], 10.0f);
  // x 400 lies east of the grid: untouched.
  EXPECT_EQ(model.model[8][1][1], 0.0f);

  // The export of a model whose node (ix, iy, iz) holds 10 ix + iy + 100 iz:
  // each cell the mean of the nodes inside it (the nodes east of the grid
  // count nowhere).
  TSolid values;
  values.X_Nodes = 9, values.Y_Nodes = 5, values.Z_Nodes = 3;
  values.x_max = 400, values.y_max = 200, values.z_max = 100;
  values.x_spacing = values.y_spacing = values.z_spacing = 50;
  values.Initialize(0);
  for (int x = 0; x < 9; ++x)
    for (int y = 0; y < 5; ++y)
      for (int z = 0; z < 3; ++z) values.Save_Node(x, y, z, static_cast<float>(10 * x + y + 100 * z));
  ASSERT_TRUE(values.save_model((site / "Values.OvMod").string()));
  const ov_test::batch_run exported =
      run("0 400 50 0 200 50 0 100 50",
          script(lines() + "DEFINE: MODFLOW_EXPORT INPUT_FILE Values.OvMod\r\n"
                           "DEFINE: MODFLOW_EXPORT ZONE_FILE Out.zone\r\nEXECUTE: modflow_export\r\n"));
  const std::string control = Modflow_Zone_Control_Line();
  // Columns: x nodes 0-2, 2-4, 4-6; rows: y nodes 0-3 (south), 3-4 (north);
  // layers: z nodes 1-2 (top layer), 0-1.
  EXPECT_EQ(ov_test::read_file(site / "Out.zone"),
            "# MODFLOW2000 Zone File\r\n# Created by Orvane -> Modflow2000 conversion program.\r\n2\r\n"
            "Zone1\r\n" + control + "\r\n163.5 183.5 203.5\r\n161.5 181.5 201.5\r\n"
            "Zone2\r\n" + control + "\r\n63.5 83.5 103.5\r\n61.5 81.5 101.5\r\n")
      << exported.errors;

  // Read back, the written file gives the same zones.
  const ov_test::batch_run again =
      run("0 400 50 0 200 50 0 100 50",
          script(lines() + "DEFINE: MODFLOW_IMPORT ZONE_FILE Out.zone\r\n"
                           "DEFINE: MODFLOW_IMPORT OUTPUT_FILE Again.OvMod\r\nEXECUTE: modflow_import\r\n"));
  TSolid back;
  std::string again_name = (site / "Again.OvMod").string();
  ASSERT_TRUE(back.Load_Model(again_name, true)) << again.errors;
  EXPECT_EQ(back.model[0][0][2], 161.5f);
  EXPECT_EQ(back.model[6][4][0], 103.5f);
}

}  // namespace

namespace {

// A discretisation file a script's import cannot read whole fails the run
// with the script's line and the file's line, and writes no model.
TEST_F(ModflowBatchTest, a_damaged_discretisation_file_fails_the_run_and_writes_no_model) {
  ov_test::write_file(site / "Model.zone", zone_text);
  std::string damaged = dis_text;
  damaged.replace(damaged.find("CONSTANT 100.0"), 14, "CONSTANT inf");
  const std::string run_lines = lines();
  ov_test::write_file(site / "Model.dis", damaged);
  const ov_test::batch_run result =
      run("0 400 50 0 200 50 0 100 50",
          script(run_lines + "DEFINE: MODFLOW_IMPORT ZONE_FILE Model.zone\r\n"
                             "DEFINE: MODFLOW_IMPORT OUTPUT_FILE Zones.OvMod\r\nEXECUTE: modflow_import\r\n"));
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_NE(result.errors.find("error: \"Model.dis\" was not imported: line 7 (TOP): 'inf' is not a number."),
            std::string::npos)
      << result.errors;
  EXPECT_FALSE(fs::exists(site / "Zones.OvMod"));
  EXPECT_NE(ov_test::read_file(site / "ImportError.log").find("'inf' is not a number"), std::string::npos);
}

}  // namespace
