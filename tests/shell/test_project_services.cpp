/*
 * Puts rows into a project database or datasheet and checks what comes back through the service
 * interfaces that engines and script lines use. Setup installs the provider behind
 * Modeling_Services(), and each test then fills tables through their own table classes and reads
 * them by name through that interface, so writing and reading take different routes. The script
 * test adds a second set of services and follows values into dm and the script variables. The last
 * test goes the whole way, from script variables and a saved model through a command to an output
 * file. The installed services and variables are reached through globals, so installation and
 * removal have to stay paired.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "commands/command_run.h"
#include "commands/command_services.h"
#include "platform/errors/ov_error.h"
#include "core/program_variables.h"
#include "database/dm.h"
#include "database/misc_table.h"
#include "database/misc_table_kinds.h"
#include "database/outfo.h"
#include "database/worm.h"
#include "datasheet/sheet_project_fixture.h"
#include "modeling/block/solid.h"
#include "modeling_tools/commands/solid_commands.h"
#include "modeling/modeling_services.h"
#include "modeling/points/particles.h"
#include "shell/project_services.h"
#include "shell/project_script_services.h"
#include "core/script_data_services.h"
#include "core/script_variables.h"

namespace ov_test {
namespace {

// The sample project open with the program's own provider installed: the
// engines' questions are answered from the project database and the
// Utilities datasheet.
class ProjectServicesTest : public SheetProjectTest {
 protected:
  // The base setup can skip the test, and then nothing is installed; TearDown repeats the same
  // check. The datasheet hook captures this, so it must not be called once the fixture is gone.
  // The Outfo limits enclose the collars used below, such as (300, 100) and (100, 200).
  void SetUp() override {
    SheetProjectTest::SetUp();
    if (IsSkipped()) return;
    Install_Project_Services();
    Command_Services().Utilities_Datasheet = [this] { return &sheet(); };
    Outfo->X_Min = 0, Outfo->X_Max = 400, Outfo->Y_Min = 0, Outfo->Y_Max = 300, Outfo->Z_Min = 0, Outfo->Z_Max = 60;
  }
  // The provider goes first, while the project that the base class tears down is still there.
  void TearDown() override {
    if (!IsSkipped()) Remove_Project_Services();
    SheetProjectTest::TearDown();
  }
  IModeling_Services& services() { return Modeling_Services(); }

  // Appends rows of (field, value) pairs to the named lookup table of the kind.
  template <typename TTable>
  void lookup_table(const std::string& name, const std::vector<std::vector<std::pair<const char*, double>>>& rows) {
    // Each row is appended and posted by itself, so the order of the rows in the argument is the
    // order of insertion that the tests expect back. Fields a row doesn't name are not set here.
    TTable table;
    table.Load(name, &dm->ADOConnection1);
    table.Open();
    for (const auto& row : rows) {
      table.Dataset()->Append();
      for (const auto& [field, value] : row) table.Dataset()->FieldByName(field).SetAsFloat(value);
      table.Dataset()->Post();
    }
  }
  std::string path(const std::string& name) const { return (project / name).string(); }
};

TEST_P(ProjectServicesTest, LookupTablesReadBackInTableOrderAndMissingOnesAreNamed) {
  // The X values 5, 0, 10 are deliberately unsorted: a reader that ordered by coordinate would
  // return 0 first. The second table of the same kind holds one row, so a reader that ignored the
  // name would give four points instead of three.
  lookup_table<TPolygon>("Outline", {{{"X", 5}, {"Y", 5}}, {{"X", 0}, {"Y", 0}}, {{"X", 10}, {"Y", 0}}});
  lookup_table<TPolygon>("Other", {{{"X", 99}, {"Y", 99}}});
  const std::vector<xy_type> outline = services().Read_Polygon_Table("Outline");
  ASSERT_EQ(outline.size(), 3u);
  EXPECT_DOUBLE_EQ(outline[0].x, 5);
  EXPECT_DOUBLE_EQ(outline[1].x, 0);
  EXPECT_DOUBLE_EQ(outline[2].x, 10);
  EXPECT_DOUBLE_EQ(outline[2].y, 0);

  // The second fault has no Y2, yet it must still count as a row; its missing end is left
  // unchecked and only x2 is compared.
  lookup_table<TFaults>("Faults", {{{"X1", 1}, {"Y1", 2}, {"X2", 3}, {"Y2", 4}}, {{"X1", 5}, {"Y1", 6}, {"X2", 7}}});
  EXPECT_TRUE(services().Fault_Table_Exists("Faults"));
  EXPECT_FALSE(services().Fault_Table_Exists("Outline"));  // a polygon table, not a fault table
  const std::vector<xy_line_type> faults = services().Read_Fault_Table("Faults");
  ASSERT_EQ(faults.size(), 2u);
  EXPECT_DOUBLE_EQ(faults[0].y2, 4);
  EXPECT_DOUBLE_EQ(faults[1].x2, 7);

  lookup_table<TDWGriddingSector>("Sectors", {{{"MinAngle", 0}, {"MaxAngle", 90}, {"Exponent", 2.5}}});
  EXPECT_TRUE(services().Sector_Table_Exists("Sectors"));
  const std::vector<TDW_Sector_Row> sectors = services().Read_Sector_Table("Sectors");
  ASSERT_EQ(sectors.size(), 1u);
  EXPECT_EQ(sectors[0].MaxAngle, 90);
  EXPECT_DOUBLE_EQ(sectors[0].Exponent, 2.5);

  lookup_table<TIDWSolidModelingSector>(
      "Cones",
      {{{"MinInclination", -90}, {"MaxInclination", 0}, {"MinAzimuth", 10}, {"MaxAzimuth", 20}, {"MaxDistance", 50}}});
  const std::vector<TIDW_Sector_Row> cones = services().Read_IDW_Sector_Table("Cones");
  ASSERT_EQ(cones.size(), 1u);
  EXPECT_DOUBLE_EQ(cones[0].MinAzimuth, 10);
  EXPECT_DOUBLE_EQ(cones[0].MinInclination, -90);
  EXPECT_DOUBLE_EQ(cones[0].MaxDistance, 50);

  // Reading a table that is not there names it and leaves the register alone.
  try {
    services().Read_Polygon_Table("Missing");
    FAIL() << "a missing table was read";
  } catch (const EOvError& error) {
    EXPECT_NE(std::string(error.what()).find("\"Missing\""), std::string::npos) << error.what();
  }
  // The name is in use, but for a table of the other sector kind, so the lookup has to match name
  // and kind together.
  EXPECT_THROW(services().Read_IDW_Sector_Table("Sectors"), EOvError);  // the wrong kind
  EXPECT_FALSE(Misc_Table_Exists("Missing", mttPolygon));
}

TEST_P(ProjectServicesTest, SectionAndFenceAreReplacedAndReadBackInOrder) {
  // The second write is shorter than the first. Were rows appended, five would come back; were
  // they overwritten in place, the old third vertex (5, 6) would remain and the size would be 3.
  services().Write_Section_Table({{3, 4}, {1, 2}, {5, 6}});
  services().Write_Section_Table({{30, 40}, {10, 20}});
  const std::vector<xy_type> section = services().Read_Section_Table();
  ASSERT_EQ(section.size(), 2u);
  EXPECT_DOUBLE_EQ(section[0].x, 30);
  EXPECT_DOUBLE_EQ(section[1].y, 20);

  services().Write_Fence_Table({{1, 2, 3, 4}, {3, 4, 5, 6}});
  const std::vector<xy_line_type> fence = services().Read_Fence_Table();
  ASSERT_EQ(fence.size(), 2u);
  EXPECT_DOUBLE_EQ(fence[0].x1, 1);
  EXPECT_DOUBLE_EQ(fence[1].y2, 6);
  // An empty list is a valid write that clears the fence, not a request to leave the two stored
  // panels alone.
  services().Write_Fence_Table({});
  EXPECT_TRUE(services().Read_Fence_Table().empty());
}

// Script lines name tracks by number or name and load the section line,
// the fence and the profile from lookup tables or files of the project.
TEST_P(ProjectServicesTest, ScriptLinesNameTracksAndLoadSectionFenceAndProfileTables) {
  Install_Project_Script_Services();
  // Removal hangs on a local destructor because a failing ASSERT returns from the middle of the
  // test, and the services must not stay installed for the next one.
  struct TRemove {
    ~TRemove() { Remove_Project_Script_Services(); }
  } remove;
  const std::shared_ptr<var_bin_object> variables = var_bin_object::Create();
  auto define = [&](std::string line) { variables->define_item(line); };
  // The variable stores a track number, so a name has to be turned into one while the line is
  // read. The lower-case name gives sample.Temperature, and the next line passes a number as text,
  // which must come through unchanged.
  define("PDATA_HISTOGRAM TRACK temperature");
  EXPECT_EQ(GetVarInt("PDATA_HISTOGRAM", "TRACK", 0), sample.Temperature);
  define("IDATA_HISTOGRAM TRACK " + std::to_string(sample.Copper));
  EXPECT_EQ(GetVarInt("IDATA_HISTOGRAM", "TRACK", 0), sample.Copper);
  // A P-track name that is an interval type is no P-track: refused, kept.
  define("PDATA_HISTOGRAM TRACK Gold");
  EXPECT_EQ(GetVarInt("PDATA_HISTOGRAM", "TRACK", 0), sample.Temperature);

  IScriptDataServices& script = *Script_Data_Services();
  lookup_table<TXYCoordinate>("Traverse", {{{"X", 10}, {"Y", 20}}, {{"X", 30}, {"Y", 40}}, {{"X", 50}, {"Y", 20}}});
  EXPECT_TRUE(script.Misc_Table_Exists("Traverse", TScriptTableKind::XY_Table));
  EXPECT_FALSE(script.Misc_Table_Exists("Traverse", TScriptTableKind::XY_Pair_Table));
  // Loading by name copies the rows into the project's current section, which is why the result is
  // read from dm and not from the named table.
  script.Store_Table_From_Project(TScriptTableKind::XY_Table, "Traverse");
  const std::vector<xy_type> section = dm->ReadSection();
  ASSERT_EQ(section.size(), 3u);
  EXPECT_DOUBLE_EQ(section[1].x, 30);
  EXPECT_DOUBLE_EQ(section[2].y, 20);

  // The stream is a temporary, destroyed at the end of this statement, so the file is flushed and
  // closed before the next line reads it. Binary mode keeps the CR LF endings as written.
  std::ofstream(path("Panels.txt"), std::ios::binary) << "1\t2\t3\t4\r\n5\t6\t7\t8\r\n";
  script.Store_Table_From_File(TScriptTableKind::XY_Pair_Table, path("Panels.txt"));
  const std::vector<xy_line_type> fence = dm->ReadFence();
  ASSERT_EQ(fence.size(), 2u);
  EXPECT_DOUBLE_EQ(fence[0].x2, 3);
  EXPECT_DOUBLE_EQ(fence[1].y2, 8);

  lookup_table<TProfile>("Line", {{{"X1", 1}, {"Y1", 2}, {"X2", 3}, {"Y2", 4}, {"Swath", 25}}});
  // One table row is spread over two groups of variables: the end points go to PROFILE, and Swath
  // 25 becomes CLIP_DISTANCE of LOG_PROFILE.
  script.Store_Table_From_Project(TScriptTableKind::Profile_Table, "Line");
  EXPECT_DOUBLE_EQ(GetVarFloat("PROFILE", "X1", 0), 1);
  EXPECT_DOUBLE_EQ(GetVarFloat("PROFILE", "Y2", 0), 4);
  EXPECT_DOUBLE_EQ(GetVarFloat("LOG_PROFILE", "CLIP_DISTANCE", 0), 25);

  const TProjectConnectionSettings connection = script.Project_Connection();
  EXPECT_EQ(connection.Data_Source, dm->ConnectionString());
  EXPECT_FALSE(connection.Data_Source.empty());
}

TEST_P(ProjectServicesTest, BoreholePathsAreSampledAlongEnabledBoreholesOnly) {
  double conversion = 1;
  // The borehole's own top and step supply the expected values, so the test does not depend on a
  // fixed sampling interval.
  const std::unique_ptr<TWorm> b1 = dm->GetAnOutputWorm(conversion, sample.B1, -1);
  const double top = b1->Origin().z, step = b1->Increment();
  // Must hold before the division by step below.
  ASSERT_GT(step, 0);
  const std::vector<xyz_type> samples = services().Borehole_Path_Samples();
  std::vector<xyz_type> along_b1;
  for (const xyz_type& p : samples) {
    EXPECT_FALSE(std::fabs(p.X - 300) < 1E-6 && std::fabs(p.Y - 100) < 1E-6) << "A-2 is disabled";
    if (std::fabs(p.X - 100) < 1E-6 && std::fabs(p.Y - 200) < 1E-6) along_b1.push_back(p);
  }
  // B-1 is vertical and 30 long, with a sample at both ends: a step of 1 would give 30 + 1 = 31.
  // Rounding keeps a quotient just under a whole number from losing a sample. A wrong count stops
  // the test before front(), [1] and back() are used.
  ASSERT_EQ(along_b1.size(), static_cast<std::size_t>(std::lround(30 / step)) + 1);
  EXPECT_NEAR(along_b1.front().Z, top, 1E-9);
  EXPECT_NEAR(along_b1[1].Z, top - step, 1E-9);
  EXPECT_NEAR(along_b1.back().Z, top - 30, 1E-6);
  // C-3 runs east from (0, 0): its samples leave the collar.
  EXPECT_TRUE(std::any_of(samples.begin(), samples.end(), [](const xyz_type& p) { return p.X > 1 && p.X < 10; }));

  TParticles collars;
  ASSERT_TRUE(services().Extract_Location_Particles(0, "", 1, collars));
  EXPECT_EQ(collars.Population, 2);  // B-1 and C-3
}

TEST_P(ProjectServicesTest, DatasheetPointsAndTubesComeFromEnabledRowsInOutputUnits) {
  // The expected heights are written in meters, so another output unit would make them wrong.
  ASSERT_EQ(services().Project_Units().Out_Z_Units, Linear_Meters);
  const TOV_Units xy = services().Project_Units().Out_XY_Units;
  // The first value of a row lands in column 2, so the eight values fill columns 2 to 9 as defined
  // below. X and Y are declared in the output units and pass unchanged, while Z is in feet: 10 ft
  // becomes 10 x 0.3048 = 3.048 m.
  fill({"100|200|10|7|110|210|20|2", "1|2|3|4", "|5|6|7", "300|100|0|9|300|100|10|1"});
  sheet().Define_Column(2, "X", ctXY, xy);
  sheet().Define_Column(3, "Y", ctXY, xy);
  sheet().Define_Column(4, "Z", ctZValue, Linear_Feet);
  sheet().Define_Column(5, "G");
  sheet().Define_Column(6, "X2", ctXY, xy);
  sheet().Define_Column(7, "Y2", ctXY, xy);
  sheet().Define_Column(8, "Z2", ctZValue, Linear_Meters);
  sheet().Define_Column(9, "Radius", ctZValue, Linear_Meters);
  // Set_Row takes a grid row, so the data row number is translated first.
  sheet().Set_Row(sheet().Grid_Row_Of(2), false);

  const std::vector<TXYZG_Point> points = services().Load_Datasheet_XYZG(2, 3, 4, 5);
  ASSERT_EQ(points.size(), 2u);  // row 2 switched off, row 3 without X
  EXPECT_DOUBLE_EQ(points[0].X, 100);
  EXPECT_DOUBLE_EQ(points[0].Y, 200);
  EXPECT_NEAR(points[0].Z, 3.048, 1E-9);
  EXPECT_DOUBLE_EQ(points[0].G, 7);
  EXPECT_DOUBLE_EQ(points[1].X, 300);

  // Columns 2, 3, 4 give one end and 6, 7, 8 the other. Units belong to the column: in the first
  // row Z 10 in feet becomes 3.048, while Z2 20 in meters stays 20.
  const std::vector<TTube> tubes = services().Load_Datasheet_Tubes(2, 3, 4, 6, 7, 8, 9);
  ASSERT_EQ(tubes.size(), 2u);
  EXPECT_NEAR(tubes[0].a.Z, 3.048, 1E-9);
  EXPECT_DOUBLE_EQ(tubes[0].b.X, 110);
  EXPECT_DOUBLE_EQ(tubes[0].b.Z, 20);
  EXPECT_DOUBLE_EQ(tubes[0].radius, 2);
  EXPECT_DOUBLE_EQ(tubes[1].radius, 1);
}

// The borehole distance filter run as a command asks the provider for the
// borehole paths: of six voxels at z 30 on a 100 m lattice only the one on
// B-1 is near a path; the one on A-2 is not, A-2 being switched off.
TEST_P(ProjectServicesTest, BoreholeDistanceFilterCommandUsesTheProjectsPaths) {
  TSolid solid;
  solid.X_Nodes = 3, solid.Y_Nodes = 2, solid.Z_Nodes = 1;
  solid.x_min = 100, solid.x_max = 300, solid.x_spacing = 100;
  solid.y_min = 100, solid.y_max = 200, solid.y_spacing = 100;
  solid.z_min = solid.z_max = 30, solid.z_spacing = 1;
  solid.Initialize(0);
  // Values 1 to 6 tell the voxels apart, and the null value 7 set below is none of them. With x
  // outermost the index is ix * 2 + iy: B-1 at (100, 200) is index 1, value 2, and A-2 at (300,
  // 100) is index 4, value 5.
  for (std::int32_t i = 0; i < 6; ++i) solid.model.Data()[i] = static_cast<float>(i + 1);
  ASSERT_TRUE(solid.save_model(path("in.OvMod")));

  Register_Solid_Commands();
  SetVarString("SOLID_BH_FILT", "INPUT_FILE", path("in.OvMod"));
  SetVarString("SOLID_BH_FILT", "OUTPUT_FILE", path("out.OvMod"));
  SetVarBool("SOLID_BH_FILT", "NULLIFY_INTERIOR", false);
  // With voxels 100 apart, a cutoff of 5 can keep only those practically on a path.
  // NULLIFY_INTERIOR is off, so the voxels beyond the cutoff are the ones nulled.
  SetVarFloat("SOLID_BH_FILT", "CUTOFF_DISTANCE", 5);
  SetVarFloat("SOLID_BH_FILT", "NULL_VALUE", 7);
  TCommandContext context;
  context.Command = solid_bh_filter_command;
  ASSERT_TRUE(Run_Command_Case(context).Success);

  TSolid out;
  std::string name = path("out.OvMod");
  ASSERT_TRUE(out.Load_Model(name, true));
  // x outermost, then y: (100,100) (100,200) (200,100) (200,200) (300,100) (300,200).
  EXPECT_EQ(std::vector<float>(out.model.Data(), out.model.Data() + 6), (std::vector<float>{7, 2, 7, 7, 7, 7}));
}

// Tests written with TEST_P run only when their suite is instantiated, so the fixture has to be
// named here.
OV_DB_PROVIDERS(ProjectServicesTest);

}  // namespace
}  // namespace ov_test
