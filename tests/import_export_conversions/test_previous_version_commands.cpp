// The five previous-version conversions as the project converter's script
// runs them: the built program in batch mode on a project whose old files
// lie in another folder, every new file read back by value.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "core/program_fixture.h"
#include "core/program_variables.h"
#include "datasheet/super_grid.h"
#include "modeling/block/solid.h"
#include "modeling/grid/grd.h"
#include "plot2d/gprime.h"
#include "plot2d/plot_file_version.h"
#include "plot2d/render/plot_rendering.h"
#include "plot2d/sc_line.h"
#include "platform/mem_ini_file.h"
#include "support/batch_program.h"
#include "support/previous_version_project.h"
#include "support/test_environment.h"

namespace {

namespace fs = std::filesystem;

class PreviousVersionCommandsTest : public ::testing::Test {
 protected:
  ov_test::ScopedEnvironment environment;
  ov_test::TEmptyVariableTable variables;
  fs::path old_project = environment.root() / "Old Site";
  fs::path site = environment.root() / "Site";

  void SetUp() override {
    fs::create_directories(site);
    environment.set("OV_REGISTRY_FILE", (environment.root() / "none.conf").string());
    ov_test::Write_Previous_Version_Project(old_project);
    // Loading a datasheet notes its name in the settings: the reader's own.
    Project_INI = std::make_unique<platform::TMemIniFile>(environment.root() / "reader.ini");
    Set_Variable_Table(&variables);
  }
  void TearDown() override {
    Set_Variable_Table(nullptr);
    Project_INI.reset();
  }
  // A DEFINE pair and the EXECUTE line, as the converter writes them.
  std::string triple(const std::string& section, const std::string& in_key, const std::string& old_name,
                     const std::string& out_key, const std::string& new_name, const std::string& command) {
    return "DEFINE: " + section + " " + in_key + " " + (old_project / old_name).string() + "\r\nDEFINE: " + section +
           " " + out_key + " " + (site / new_name).string() + "\r\nEXECUTE: " + command + "\r\n";
  }
  ov_test::batch_result run(const std::string& lines) {
    std::ofstream(site / "convert.ocl", std::ios::binary) << ov_test::Metres_Units_Script << "EXECUTE: refresh_database\r\n"
                                                     << lines;
    return ov_test::Run_Program_Script(site / "convert.ocl", 300000);
  }
};

TEST_F(PreviousVersionCommandsTest, every_kind_converts_into_the_project_with_its_values) {
  const ov_test::batch_result result =
      run(":GRIDS\r\n" + triple("GRID_CONVERT", "GRID_INPUT", "Site A.grd", "GRID_OUTPUT", "Site A.OvGrd", "GRID_15_TO_16") +
          ":MODELS\r\n" +
          triple("SOLID_CONVERT", "SOLID_INPUT", "Pit.v2.mod", "SOLID_OUTPUT", "Pit.v2.OvMod", "SOLID_15_TO_16") +
          ":Data Sheets\r\n" + triple("CONVERT", "ATD_IN", "Wells.atd", "ATD_OUT", "Wells.OvDat", "ATD_TO_OVDAT") +
          ":Scenaro2D\r\n" +
          triple("CONVERT", "VQ6_INPUT", "Base Map.vq6", "OV2D_OUTPUT", "Base Map.Ov2D", "VQ6_TO_OV2D") +
          ":Scenaro3D\r\n" + triple("CONVERT", "S3DXML_IN", "Pit.s3dxml", "DU3Z_OUT", "Pit.Du3Z", "S3DXML_TO_DU3Z"));
  ASSERT_TRUE(result.finished);
  ASSERT_EQ(result.exit_code, 0) << result.errors;

  // The grid takes the project's coordinate kind.
  TGrd grid;
  std::string name = (site / "Site A.OvGrd").string();
  ASSERT_TRUE(grid.Load(name, ""));
  EXPECT_EQ(grid.X_Nodes, 2);
  EXPECT_EQ(grid.Y_Nodes, 2);
  EXPECT_EQ(grid.X_Min, 10);
  EXPECT_EQ(grid.Y_Max, 22.5);
  EXPECT_EQ(grid.Node(0, 1), 11);
  EXPECT_EQ(grid.Node(1, 0), 15);
  EXPECT_EQ(grid.Node(1, 1), 16.5);
  EXPECT_EQ(grid.XY_Units, XY_LCS_Meters);

  TSolid solid;
  name = (site / "Pit.v2.OvMod").string();
  ASSERT_TRUE(solid.Load_Model(name, true));
  EXPECT_EQ(solid.X_Nodes, 2);
  EXPECT_EQ(solid.Z_Nodes, 2);
  EXPECT_EQ(solid.node(1, 0, 0), 2.5f);
  EXPECT_EQ(solid.node(1, 0, 1), 4.5f);
  EXPECT_EQ(solid.units, XY_LCS_Meters);

  // The datasheet gains its switch column, every row on.
  TSuperGrid sheet(Generic_Personality);
  ASSERT_TRUE(sheet.XML_Load((site / "Wells.OvDat").string()));
  EXPECT_EQ(sheet.Cells(2, 0), "East");
  EXPECT_EQ(sheet.ColUnit(2), XY_LCS_Meters);
  EXPECT_EQ(sheet.Cells(3, 0), "Well");
  EXPECT_EQ(sheet.Cells(1, 2), "1");
  EXPECT_EQ(sheet.Cells(2, 3), "250.5");
  EXPECT_EQ(sheet.Cells(3, 3), "MW-2");
  const std::string saved = ov_test::read_file(site / "Wells.OvDat");
  EXPECT_NE(saved.find("<OVDAT"), std::string::npos);

  ASSERT_EQ(Read_Plot_File_Version((site / "Base Map.Ov2D").string()), Current_Plot_Version());
  auto plot = Create_Plot_Document("", "");
  ASSERT_TRUE(plot->LoadFromFile((site / "Base Map.Ov2D").string()));
  ASSERT_EQ(plot->Count(), 2);
  auto* fault = dynamic_cast<TSCLine*>(plot->Item(0));
  ASSERT_NE(fault, nullptr);
  EXPECT_EQ(fault->LayerName(), "Faults");
  EXPECT_EQ(fault->GetVertex(1).x, 10);
  EXPECT_EQ(plot->Item(1)->GetVertex(0).y, 3);
  EXPECT_EQ(plot->Item(1)->LayerName(), "Default");

  EXPECT_EQ(ov_test::read_file(site / "Pit.Du3Z"), ov_test::Previous_Scene_Text);
}

// What is refused fails the run, says why and writes nothing; a missing
// plot is named by its option; a plot that is current already is left
// alone, with a note that says so.
TEST_F(PreviousVersionCommandsTest, old_unknown_and_current_plots) {
  // The oldest binary format: only its version record.
  ov_test::Write_Legacy_Plot((old_project / "Oldest.vq6").string(), "OV32", {}, 0, 1, 0, 1, false);
  auto current = Create_Plot_Document("", "");
  current->save_layer("Default", true, false, 0);
  ASSERT_TRUE(current->SaveToFile((old_project / "Current.vq6").string()));

  struct TCase {
    std::string input;
    int exit_code;
    std::string said;
  };
  const std::string old_scenaro = " is an old Scenaro (pre 7/21/99).  Unable to process.";
  for (const TCase& c :
       {TCase{"Oldest.vq6", 1, "error: Oldest.vq6" + old_scenaro}, TCase{"notes.txt", 1, "error: notes.txt" + old_scenaro},
        TCase{"Absent.vq6", 1, "Absent.vq6\" (CONVERT VQ6_INPUT) does not exist."},
        TCase{"Current.vq6", 0,
              "note: Current.vq6 is a plot file of this version already: there is nothing to convert, and Out.Ov2D "
              "was not written."}}) {
    SCOPED_TRACE(c.input);
    const ov_test::batch_result result =
        run(triple("CONVERT", "VQ6_INPUT", c.input, "OV2D_OUTPUT", "Out.Ov2D", "VQ6_TO_OV2D"));
    ASSERT_TRUE(result.finished);
    EXPECT_EQ(result.exit_code, c.exit_code) << result.errors;
    EXPECT_NE(result.errors.find(c.said), std::string::npos) << result.errors;
    EXPECT_FALSE(fs::exists(site / "Out.Ov2D"));
  }
}

// A datasheet or scene that is not there is named by its option, and the
// run fails; a scene converted over itself keeps its bytes.
TEST_F(PreviousVersionCommandsTest, missing_inputs_fail_and_a_scene_may_replace_itself) {
  ov_test::batch_result result =
      run(triple("CONVERT", "ATD_IN", "Absent.atd", "ATD_OUT", "Absent.OvDat", "ATD_TO_OVDAT") +
          triple("CONVERT", "S3DXML_IN", "Absent.s3dxml", "DU3Z_OUT", "Absent.Du3Z", "S3DXML_TO_DU3Z"));
  ASSERT_TRUE(result.finished);
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_NE(result.errors.find("Absent.atd"), std::string::npos) << result.errors;
  EXPECT_NE(result.errors.find("(CONVERT S3DXML_IN) does not exist"), std::string::npos) << result.errors;
  EXPECT_FALSE(fs::exists(site / "Absent.OvDat"));
  EXPECT_FALSE(fs::exists(site / "Absent.Du3Z"));

  fs::copy_file(old_project / "Pit.s3dxml", site / "Same.Du3Z");
  result = run("DEFINE: CONVERT S3DXML_IN Same.Du3Z\r\nDEFINE: CONVERT DU3Z_OUT Same.Du3Z\r\nEXECUTE: S3DXML_TO_DU3Z\r\n");
  ASSERT_TRUE(result.finished);
  EXPECT_EQ(result.exit_code, 0) << result.errors;
  EXPECT_EQ(ov_test::read_file(site / "Same.Du3Z"), ov_test::Previous_Scene_Text);
}

}  // namespace
