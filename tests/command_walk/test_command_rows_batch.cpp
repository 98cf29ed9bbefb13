// The project, grid, block-model, datasheet-file and census commands run by
// the built program from scripts: the grids, datasheets and lists they write
// checked by value, and what a run refused left unwritten.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "kml/census_boundaries.h"
#include "modeling/block/solid.h"
#include "modeling/grid/grd.h"
#include "tools/tool_batch_fixture.h"

namespace {

namespace fs = std::filesystem;

class CommandRowsBatchTest : public tool_test::ToolBatchTest {
 protected:
  TGrd load_grid(const std::string& name) {
    TGrd grid;
    std::string file = (site / name).string();
    EXPECT_TRUE(grid.Load(file, "")) << name;
    return grid;
  }
  static std::string read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  static constexpr const char* no_maps = "DEFINE: GRIDMAP 2D No\r\nDEFINE: GRIDMAP 3D No\r\nDEFINE: GRIDMAP REPORT No\r\n";
};

// A flat grid and an inclined plane over the project's output dimensions;
// the plane descends toward its dip direction through the reference point.
TEST_F(CommandRowsBatchTest, GridInitLaysAPlaneOverTheProjectDimensions) {
  ov_test::batch_run result =
      run("0 100 10 0 50 10 0 10 1", std::string(no_maps) +
                                         "DEFINE: GRID_INIT GRID_NAME Flat.OvGrd\r\nDEFINE: GRID_INIT HORIZONTAL Yes\r\n"
                                         "DEFINE: GRID_INIT DEFAULT_Z 12.5\r\nEXECUTE: grid_init\r\n");
  ASSERT_EQ(result.exit_code, 0) << result.errors;
  const TGrd flat = load_grid("Flat.OvGrd");
  ASSERT_EQ(flat.X_Nodes, 11);
  ASSERT_EQ(flat.Y_Nodes, 6);
  EXPECT_EQ(flat.data[0][0], 12.5);
  EXPECT_EQ(flat.data[10][5], 12.5);

  result = run("0 100 10 0 50 10 0 10 1",
               std::string(no_maps) +
                   "DEFINE: GRID_INIT GRID_NAME Plane.OvGrd\r\nDEFINE: GRID_INIT HORIZONTAL No\r\n"
                   "DEFINE: GRID_INIT DIP_DIRECTION 90\r\nDEFINE: GRID_INIT DIP_AMOUNT 45\r\n"
                   "DEFINE: GRID_INIT REFERENCE_X 50\r\nDEFINE: GRID_INIT REFERENCE_Y 20\r\n"
                   "DEFINE: GRID_INIT REFERENCE_Z 100\r\nEXECUTE: grid_init\r\n");
  ASSERT_EQ(result.exit_code, 0) << result.errors;
  const TGrd plane = load_grid("Plane.OvGrd");
  ASSERT_EQ(plane.X_Nodes, 11);
  for (int x = 0; x < 11; ++x)
    for (int y = 0; y < 6; ++y) EXPECT_NEAR(plane.data[x][y], 150.0 - 10.0 * x, 1e-9) << x << " " << y;

}

// The level of a block model nearest the script's elevation as a grid,
// whatever orientation the other slice commands were left with.
TEST_F(CommandRowsBatchTest, SolidPlanExtractsTheLevelNearestTheElevation) {
  TSolid model;
  model.X_Nodes = 3;
  model.Y_Nodes = 2;
  model.Z_Nodes = 4;
  model.x_min = model.y_min = model.z_min = 0;
  model.x_max = 20;
  model.y_max = 10;
  model.z_max = 30;
  model.x_spacing = model.y_spacing = model.z_spacing = 10;
  model.Initialize(0);
  for (int x = 0; x < 3; ++x)
    for (int y = 0; y < 2; ++y)
      for (int z = 0; z < 4; ++z) model.Save_Node(x, y, z, static_cast<float>(100 * z + 10 * x + y));
  ASSERT_TRUE(model.save_model((site / "Block.OvMod").string()));

  const std::string setup = std::string(no_maps) +
                            "DEFINE: SOLID_PLAN MODEL_NAME Block.OvMod\r\nDEFINE: SOLID_PLAN GRID_NAME Plan.OvGrd\r\n"
                            "DEFINE: MODEL_SLICE DISPLAY_DIALOG No\r\nDEFINE: MODEL_SLICE ORIENTATION 3\r\n";
  ov_test::batch_run result =
      run("0 20 10 0 10 10 0 30 10", setup + "DEFINE: MODEL_SLICE COORDINATE 21\r\nEXECUTE: solid_plan\r\n");
  ASSERT_EQ(result.exit_code, 0) << result.errors;
  const TGrd plan = load_grid("Plan.OvGrd");
  ASSERT_EQ(plan.X_Nodes, 3);
  ASSERT_EQ(plan.Y_Nodes, 2);
  for (int x = 0; x < 3; ++x)
    for (int y = 0; y < 2; ++y) EXPECT_EQ(plan.data[x][y], 200 + 10 * x + y) << x << " " << y;

  fs::remove(site / "Plan.OvGrd");
  result = run("0 20 10 0 10 10 0 30 10",
               std::string(no_maps) + "DEFINE: SOLID_PLAN MODEL_NAME None.OvMod\r\nEXECUTE: solid_plan\r\n");
  EXPECT_NE(result.exit_code, 0);
  EXPECT_NE(result.errors.find("(SOLID_PLAN MODEL_NAME) does not exist"), std::string::npos) << result.errors;
  EXPECT_FALSE(fs::exists(site / "Plan.OvGrd"));
}

// A fault table that the project does not have is named; no map is made.
TEST_F(CommandRowsBatchTest, FaultMapNamesAMissingFaultTable) {
  const ov_test::batch_run result =
      run("0 100 10 0 100 10 0 10 1", "DEFINE: GENERAL 2D_OUTPUT Faults.Ov2D\r\nDEFINE: GENERAL FAULT_TABLE Breaks\r\n"
                                      "EXECUTE: fault_map\r\n");
  EXPECT_NE(result.exit_code, 0);
  EXPECT_NE(result.errors.find("The fault table [Breaks] does not exist."), std::string::npos) << result.errors;
  EXPECT_FALSE(fs::exists(site / "Faults.Ov2D"));
}

// A script opens the datasheet GENERAL ATD_FILE_NAME names, saves it under
// GENERAL DATASHEET_OUTPUT, and saves the opened file in place; the saved
// sheets hold the opened rows.
TEST_F(CommandRowsBatchTest, DatasheetFilesOpenAndSaveFromAScript) {
  write_list(site / "Wells.ovDat", {{"W-1", "12.5"}, {"W-2", "7"}});
  ov_test::batch_run result =
      run("0 100 10 0 100 10 0 10 1",
          "DEFINE: GENERAL ATD_FILE_NAME Wells.ovDat\r\nEXECUTE: tv_open\r\n"
          "DEFINE: GENERAL DATASHEET_OUTPUT Copy.ovDat\r\nEXECUTE: tv_save_as\r\n");
  ASSERT_EQ(result.exit_code, 0) << result.errors;
  const auto copy = load_sheet(site / "Copy.ovDat");
  EXPECT_EQ(copy->Cells(2, copy->Grid_Row_Of(1)), "W-1");
  EXPECT_EQ(copy->Cells(3, copy->Grid_Row_Of(2)), "7");

  // An untitled sheet has no file of its own: tv_save needs the output name.
  result = run("0 100 10 0 100 10 0 10 1", "DEFINE: GENERAL DATASHEET_OUTPUT \r\nEXECUTE: tv_save\r\n");
  EXPECT_NE(result.exit_code, 0);
  EXPECT_NE(result.errors.find("No output datasheet file is named (GENERAL DATASHEET_OUTPUT)."), std::string::npos)
      << result.errors;

  // A file that is not there is named, and the script's sheet stays.
  result = run("0 100 10 0 100 10 0 10 1", "DEFINE: GENERAL ATD_FILE_NAME Gone.ovDat\r\nEXECUTE: tv_open\r\n");
  EXPECT_NE(result.exit_code, 0);
  EXPECT_NE(result.errors.find("(GENERAL ATD_FILE_NAME) does not exist"), std::string::npos) << result.errors;
}

// A script saves its datasheet as a template and the project's output
// dimensions to a file, and reads dimensions from another, each file named in
// the command's own section; a dimensions file that is not there is named.
TEST_F(CommandRowsBatchTest, TemplateAndDimensionFilesFromAScript) {
  write_list(site / "Wells.ovDat", {{"W-1", "12.5"}, {"W-2", "7"}});
  std::ofstream(site / "Other.ovDim") << "5\n25\n5\n-10\n10\n2\n0\n4\n0.5\n";
  ov_test::batch_run result =
      run("0 100 10 0 50 10 0 10 1",
          "DATASHEET: Wells.ovDat\r\nDEFINE: TV_SAVE_AS_TEMPLATE OUTPUT_FILE Wells\r\nEXECUTE: tv_save_as_template\r\n"
          "DEFINE: SAVE_DIMENSIONS OUTPUT_FILE First.ovDim\r\nEXECUTE: save_dimensions\r\n"
          "DEFINE: LOAD_DIMENSIONS INPUT_FILE Other.ovDim\r\nEXECUTE: load_dimensions\r\n"
          "DEFINE: SAVE_DIMENSIONS OUTPUT_FILE Second.ovDim\r\nEXECUTE: save_dimensions\r\n");
  ASSERT_EQ(result.exit_code, 0) << result.errors;
  // The template keeps the sheet's layout without its rows.
  const std::string layout = read(site / "Wells.ovDatTemplate");
  EXPECT_NE(layout.find("<OVDAT"), std::string::npos) << layout.substr(0, 300);
  EXPECT_EQ(layout.find("W-1"), std::string::npos);
  const auto from_template = load_sheet(site / "Wells.ovDatTemplate");
  EXPECT_EQ(from_template->Cells(2, from_template->Grid_Row_Of(1)), "");

  const auto values = [this](const std::string& name) {
    std::istringstream lines(read(site / name));
    std::vector<double> numbers;
    for (double value; lines >> value;) numbers.push_back(value);
    return numbers;
  };
  EXPECT_EQ(values("First.ovDim"), (std::vector<double>{0, 100, 10, 0, 50, 10, 0, 10, 1}));
  EXPECT_EQ(values("Second.ovDim"), (std::vector<double>{5, 25, 5, -10, 10, 2, 0, 4, 0.5}));

  result = run("0 100 10 0 50 10 0 10 1", "DEFINE: LOAD_DIMENSIONS INPUT_FILE Gone.ovDim\r\nEXECUTE: load_dimensions\r\n");
  EXPECT_NE(result.exit_code, 0);
  EXPECT_NE(result.errors.find("(LOAD_DIMENSIONS INPUT_FILE) does not exist"), std::string::npos) << result.errors;
}

// Each state's boundary file becomes its XY list in the user's Google
// Earth development folder; a missing state file stops the run and names
// the file.
TEST_F(CommandRowsBatchTest, CensusFilesBecomeXYLists) {
  EXPECT_EQ(Census_Boundary_To_XY("  1  -105.5   39.25\r\n-105.5  39.5\r\n   -104.25    39.5\r\nEND\r\n7\r\n"),
            "-1.05500000000000E+0002\t 3.95000000000000E+0001\r\n"
            "-1.04250000000000E+0002\t 3.95000000000000E+0001\r\n-999\t-999\r\n");
  const std::vector<std::string> names = Census_State_Names();
  ASSERT_EQ(names.size(), 53u);
  EXPECT_EQ(names[7], "Delaware");
  EXPECT_EQ(names[8], "DC");
  EXPECT_EQ(names[29], "New_Hampshire");
  EXPECT_EQ(names[52], "USA");

  const fs::path home = environment.home();
  const fs::path raw = home / "Documents" / "Orvane16 Data" / "Census Data";
  fs::create_directories(raw);
  for (const std::string& name : names) std::ofstream(raw / (name + ".dat")) << "1 2\nEND\n";
  std::ofstream(raw / "Utah.dat") << "-111.05 41.99\n-109.04 41.99\nEND\n";
  ov_test::batch_run result = run("0 100 10 0 100 10 0 10 1", "EXECUTE: census_to_xy\r\n");
  ASSERT_EQ(result.exit_code, 0) << result.errors;
  const fs::path out = home / "Documents" / "Orvane16 Data" / "Google Earth Development";
  EXPECT_EQ(read(out / "Utah.xy"),
            "-1.11050000000000E+0002\t 4.19900000000000E+0001\r\n"
            "-1.09040000000000E+0002\t 4.19900000000000E+0001\r\n-999\t-999\r\n");
  EXPECT_EQ(read(out / "USA.xy"), " 1.00000000000000E+0000\t 2.00000000000000E+0000\r\n-999\t-999\r\n");

  fs::remove(raw / "Texas.dat");
  fs::remove(out / "Utah.xy");
  result = run("0 100 10 0 100 10 0 10 1", "EXECUTE: census_to_xy\r\n");
  EXPECT_NE(result.exit_code, 0);
  EXPECT_NE(result.errors.find("Texas.dat\" cannot be opened"), std::string::npos) << result.errors;
  EXPECT_TRUE(fs::exists(out / "Tennessee.xy"));
}

// The users of the sample project's database: the embedded file is open by
// the user running the script.
TEST_F(CommandRowsBatchTest, ShowUsersListsWhoHasTheProjectOpen) {
  const ov_test::batch_run result = run("0 100 10 0 100 10 0 10 1", "EXECUTE: show_users\r\n");
  ASSERT_EQ(result.exit_code, 0) << result.errors;
  const fs::path log = environment.home() / ".local" / "share" / "Vantorel" / "Orvane16" / "Orvane_Log.txt";
  const std::string text = read(log);
  EXPECT_NE(text.find("Users of the \"Site\" database:"), std::string::npos) << text.substr(0, 2000);
}

}  // namespace
