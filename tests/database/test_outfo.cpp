/*
 * Tests TOutfo, which holds the project's extent, grid spacing, node counts and units. One fixture
 * supplies only a settings file and covers sizes, resolution, the dimensions file and the
 * temporary copy. The other opens and closes a project database and follows the program-wide Outfo
 * through it. Both rely on globals, Project_INI and Outfo, so the order of setup, closing and
 * reopening matters.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/program_variables.h"
#include "database/dm_fixture.h"

namespace {

using ov_test::DmTest;

// Leaves the node counts as they were and accepts flat or reversed ranges, which the tests below
// use.
void Set_Extent(TOutfo& outfo, double x0, double x1, double dx, double y0, double y1, double dy, double z0, double z1,
                double dz) {
  outfo.X_Min = x0, outfo.X_Max = x1, outfo.x_spacing = dx;
  outfo.Y_Min = y0, outfo.Y_Max = y1, outfo.y_spacing = dy;
  outfo.Z_Min = z0, outfo.Z_Max = z1, outfo.z_spacing = dz;
}

// The program environment with a project settings file; no database.
class DimensionsFile : public ov_test::ProgramTest {
 protected:
  std::filesystem::path project = environment.root() / "Site";
  void SetUp() override {
    ProgramTest::SetUp();
    std::filesystem::create_directories(project / "System");
    Project_INI = std::make_unique<platform::TMemIniFile>(Project_Settings_File_Name(project.string(), ""));
  }
  void TearDown() override {
    // Undoes SetUp in reverse: the global settings object goes before the base fixture is torn
    // down.
    Project_INI.reset();
    ProgramTest::TearDown();
  }
};

class Dimensions : public DmTest {};

TEST_F(DimensionsFile, sizes_and_resolution_follow_the_extent_and_the_settings) {
  TOutfo outfo;
  // The defaults span 100 on each axis, so the sizes below are diagonals: 100 times the root of 2,
  // then of 3.
  EXPECT_EQ(outfo.Depth(), 100);
  EXPECT_NEAR(outfo.Project_Size(Size_2D), 141.4213562, 1e-6);
  EXPECT_NEAR(outfo.Project_Size(Size_3D), 173.2050808, 1e-6);
  EXPECT_EQ(outfo.Project_Size(static_cast<TSize_Type>(7)), 1);
  Set_Extent(outfo, 5, 5, 1, 5, 5, 1, 5, 5, 1);
  EXPECT_EQ(outfo.Project_Size(Size_2D), 0);
  EXPECT_EQ(outfo.Project_Size(Size_3D), 0);

  // A custom size replaces the diagonal for both size types, even while the extent is still flat.
  SetVarBool("SYS", "USE_CUSTOM_SIZE", true);
  SetVarFloat("SYS", "CUSTOM_DIAGRAM_SIZE", 500);
  EXPECT_EQ(outfo.Project_Size(Size_2D), 500);
  EXPECT_EQ(outfo.Project_Size(Size_3D), 500);
  SetVarBool("SYS", "USE_CUSTOM_SIZE", false);

  // Brings back the 100-unit extent after the flat one; the automatic resolution below depends on
  // it.
  outfo.Set_Defaults();
  SetVarFloat("WORM", "MANUAL_SPACING", 2.5);
  EXPECT_EQ(outfo.Vertical_Resolution(), 2.5);
  SetVarBool("WORM", "AUTOMATIC", true);
  SetVarInt("WORM", "AUTOMATIC_PPB", 10);
  // The 3D diagonal divided by the points per borehole: 173.2050808 / 10.
  EXPECT_NEAR(outfo.Vertical_Resolution(), 17.32050808, 1e-6);
  SetVarInt("WORM", "AUTOMATIC_PPB", 0);  // no points per borehole: the manual spacing stands in
  EXPECT_EQ(outfo.Vertical_Resolution(), 2.5);
}

TEST_F(DimensionsFile, the_dimensions_file_round_trips_and_node_counts_follow) {
  const std::string file = (project / "dims.txt").string();
  TOutfo outfo;
  Set_Extent(outfo, -50.5, 150, 10, 0, 100, 0, 1e6, -2e-7, 0.25);
  // Node counts are not written to the file. The value 99 would show up after loading if they were
  // not worked out again from extent and spacing.
  outfo.x_nodes = outfo.y_nodes = outfo.z_nodes = 99;
  outfo.Save_To_File(file);
  EXPECT_EQ(face.lines, (std::vector<std::string>{"Saving dimensions and units as 'dims.txt' ..."}));
  // Minimum, maximum and spacing for X, then Y, then Z. Each number has a sign or a space, 14
  // decimals and a four-digit exponent, so -50.5 becomes -5.05 with E+0001.
  EXPECT_EQ(ov_test::read_file(file),
            "-5.05000000000000E+0001\n 1.50000000000000E+0002\n 1.00000000000000E+0001\n"
            " 0.00000000000000E+0000\n 1.00000000000000E+0002\n 0.00000000000000E+0000\n"
            " 1.00000000000000E+0006\n-2.00000000000000E-0007\n 2.50000000000000E-0001\n");

  TOutfo read;
  ASSERT_TRUE(read.Load_From_File(file));
  EXPECT_EQ(read.X_Min, -50.5);
  EXPECT_EQ(read.Z_Max, -2e-7);
  EXPECT_EQ(read.z_spacing, 0.25);
  EXPECT_EQ(read.x_nodes, 21);  // 200.5 / 10 rounds to 20
  EXPECT_EQ(read.y_nodes, 1);   // no spacing
  EXPECT_EQ(read.z_nodes, static_cast<int>(std::nearbyint((-2e-7 - 1e6) / 0.25)) + 1);

  // Blank lines and text after a number are skipped, as a reader of numbers does.
  ov_test::write_file(file, "0 min\r\n\r\n100 max\r\n10\r\n0\n100\n10\n0\n50\n5 end\n");
  ASSERT_TRUE(read.Load_From_File(file));
  // The last three numbers are 0, 50 and 5, giving 50 / 5 + 1 nodes.
  EXPECT_EQ(read.z_nodes, 11);
  EXPECT_EQ(read.Z_Max, 50);

  // A file that ends early: the values read so far, defaults after them.
  ov_test::write_file(file, "1\n2\n3\n4\n");
  // Four numbers fill the X values and Y_Min; the fifth read finds nothing and throws.
  EXPECT_THROW(read.Load_From_File(file), EOvError);
  EXPECT_EQ(read.X_Min, 1);
  EXPECT_EQ(read.Y_Min, 4);
  EXPECT_EQ(read.Y_Max, 100);
  ov_test::write_file(file, "1\nabc\n");
  EXPECT_THROW(read.Load_From_File(file), EOvError);

  // A missing file is reported by a message box and a false result, not by an exception.
  EXPECT_FALSE(read.Load_From_File((project / "missing.txt").string()));
  EXPECT_EQ(box_messages().back(), "Unable to locate file \"" + (project / "missing.txt").string() + "\".");
}

TEST_F(DimensionsFile, a_temporary_copy_is_read_back_once) {
  TOutfo outfo;
  EXPECT_FALSE(outfo.Load_From_Temp());
  outfo.X_Max = 321;
  outfo.Save_To_Temp();
  const std::string temp = outfo.Temp_File_Name;
  ASSERT_FALSE(temp.empty());
  EXPECT_TRUE(std::filesystem::exists(temp));
  // Changed so that 321 can only come back from the temporary file.
  outfo.X_Max = 0;
  EXPECT_TRUE(outfo.Load_From_Temp());
  EXPECT_EQ(outfo.X_Max, 321);
  EXPECT_FALSE(std::filesystem::exists(temp));
  EXPECT_TRUE(outfo.Temp_File_Name.empty());
  EXPECT_FALSE(outfo.Load_From_Temp());
  auto other = std::make_unique<TOutfo>();
  other->Save_To_Temp();
  // The name is copied first because the object that holds it is about to be destroyed.
  const std::string left = other->Temp_File_Name;
  EXPECT_TRUE(std::filesystem::exists(left));
  other.reset();
  EXPECT_FALSE(std::filesystem::exists(left));  // removed with its object
}

// The program-wide dimensions follow the connection: saved into the database
// being closed, loaded from the one connected.
TEST_P(Dimensions, closing_saves_and_connecting_loads_the_project_dimensions) {
  ASSERT_TRUE(Outfo);
  Outfo->X_Max = 77;
  Outfo->Load();  // no database connected: the defaults
  EXPECT_EQ(Outfo->X_Max, 100);

  dm->OpenDatabase();
  EXPECT_EQ(Outfo->X_Max, 100);
  Set_Extent(*Outfo, 1, 2, 0.5, 3, 4, 0.5, -10, 10, 2);
  Outfo->x_nodes = 3;
  dm->CloseDatabase();
  // Stored as text in the same layout as the dimensions file, leading space included.
  EXPECT_EQ(Stored("Dimensions", "Xmin").AsString(), " 1.00000000000000E+0000");
  EXPECT_EQ(Stored("Dimensions", "Xnodes").AsString(), "3");
  // Minimum, maximum, spacing and node count for each of three axes.
  EXPECT_EQ(Count("ProjectInfo", "[Category] = 'Dimensions'"), 12);

  // Clears the values in memory, so what is found after reopening was read from the database.
  Outfo->Set_Defaults();
  // Plain text such as -20 must load as well as the exponent form that closing writes.
  db.Execute("UPDATE [ProjectInfo] SET [Value] = '-20' WHERE [Category] = 'Dimensions' AND [Item] = 'Zmin'");
  db.Execute("DELETE FROM [ProjectInfo] WHERE [Category] = 'Dimensions' AND [Item] = 'Ymax'");
  dm->OpenDatabase();
  EXPECT_EQ(Outfo->X_Min, 1);
  EXPECT_EQ(Outfo->x_nodes, 3);
  EXPECT_EQ(Outfo->Z_Min, -20);
  EXPECT_EQ(Outfo->Y_Max, 100);  // missing: the default

  dm->SetArea(Area_Hectares);
  EXPECT_EQ(Outfo->Area_Units(), Area_Hectares);
  Outfo->Save_Volume_Units(Volume_Gallons);
  Outfo->Save_Mass_Units(Mass_Pounds);
  EXPECT_EQ(Outfo->Volume_Units(), Volume_Gallons);
  // The unit is stored under the name of its enumerator, not as a number.
  EXPECT_EQ(Stored("Units", "Mass_Units").AsString(), "Mass_Pounds");
}

// Tests written with TEST_P run only once their suite is instantiated with parameters.
OV_DB_PROVIDERS(Dimensions);

}  // namespace
