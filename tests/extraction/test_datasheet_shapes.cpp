/*
 * Checks the extractions that turn datasheet rows into dips, stereonet points, surveys, tubes,
 * panels, value lists and grid lists. SetUp defines common columns; the tests redefine those that
 * need other units or roles, enter rows as text, run an extraction and read its particles or list
 * back. Rows lacking a needed value drop out without stopping the run. Options and the stereonet
 * projection have to be set before the extraction that uses them.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/composite_options.h"
#include "extraction/extraction_fixture.h"
#include "modeling/extraction/commands/dip_columns_reader.h"
#include "modeling/extraction/datasheet_shapes.h"
#include "modeling/extraction/stereonet_projection.h"

namespace ov_test {
namespace {

// Radians in one degree; the stereonet extraction gives radians, while the cases are written in
// degrees.
constexpr double Degree = M_PI / 180;

// Projects onto a net of radius 500 centred on (500, 500), with azimuth 0 along +y and angles in
// radians. The dip counts outwards from the centre: 0 lands in the middle and 90 degrees on the
// rim in both branches, since tan 45 and sqrt(2) * sin 45 are both 1.
void Equal_Angle_Only(bool equal_area, double& x, double& y, double azimuth, double dip) {
  const double r = equal_area ? std::sqrt(2.0) * 500 * std::sin(dip / 2) : 500 * std::tan(dip / 2);
  x = 500 + r * std::sin(azimuth);
  y = 500 + r * std::cos(azimuth);
}

class DatasheetShapeTest : public ExtractionTest {
 protected:
  // The first text given to row() goes into column 2, so the numbering starts there. A test
  // changes a column's role by defining the same number again.
  void SetUp() override {
    ExtractionTest::SetUp();
    sheet.Define_Column(2, "X", ctXY, XY_UTM_Meters);
    sheet.Define_Column(3, "Y", ctXY, XY_UTM_Meters);
    sheet.Define_Column(4, "Z", ctZValue, Linear_Meters);
    sheet.Define_Column(5, "Direction");
    sheet.Define_Column(6, "Dip");
    sheet.Define_Column(7, "Radius", ctZValue, Linear_Meters);
    sheet.Define_Column(8, "Color");
  }
};

TEST_F(DatasheetShapeTest, DipsFromStrikesWithScaledColumnRadii) {
  // The columns as the commands read them from the options.
  SetVarInt("DIPS", "X_COLUMN", 2);
  SetVarInt("DIPS", "Y_COLUMN", 3);
  SetVarInt("DIPS", "Z_COLUMN", 4);
  SetVarInt("DIPS", "DIRECTION_COLUMN", 5);
  SetVarInt("DIPS", "dip_column", 6);
  SetVarInt("DIPS", "COLOR_COLUMN", 8);
  SetVarInt("DIPS", "RADIUS_COLUMN", 7);
  SetVarFloat("DIPS", "RADIUS_MULTIPLIER", 10);
  SetVarBool("DIPS", "DIRECTION_IS_STRIKE", true);
  TDip_Columns columns = Read_Dip_Columns();
  // Strike 300 becomes dip direction 300 + 90 = 390, wrapped to 30. Dip 45 comes out as -45, and
  // radius 2 times the multiplier 10 gives 20.
  row(1, {"10", "20", "5", "300", "45", "2", "255"});
  row(2, {"11", "21", "6", "30", "10", "", "0"});  // no radius: skipped
  TExtract_Dips_From_DataSheet_To_Particles dips(undefined_command, sheet, false, columns);
  dips.Include_Z = dips.Include_Radii = true;
  ASSERT_TRUE(dips.Process());
  ASSERT_EQ(dips.Particles.Population, 1);
  const TParticle p = dips.Particles.Get_Particle(0);
  EXPECT_EQ(p.ID, 1);
  EXPECT_DOUBLE_EQ(p.Z3, 5);
  EXPECT_DOUBLE_EQ(p.Azi1, 30);
  EXPECT_DOUBLE_EQ(p.Dip1, -45);
  EXPECT_DOUBLE_EQ(p.Radius, 20);
  EXPECT_EQ(p.Color, 255);

  columns.Fixed_Radius = true;
  columns.Radius_Value = 2;
  columns.Fixed_Color = true;
  columns.Color_Value = 9;
  // With a fixed radius the empty radius cell of row 2 no longer matters, so both rows count.
  TExtract_Dips_From_DataSheet_To_Particles fixed(undefined_command, sheet, false, columns);
  fixed.Include_Radii = true;
  ASSERT_TRUE(fixed.Process());
  ASSERT_EQ(fixed.Particles.Population, 2);
  EXPECT_DOUBLE_EQ(fixed.Particles.Radius.Dat[1], 2);  // a fixed radius is not scaled
  EXPECT_EQ(fixed.Particles.Color.Dat[1], 9);
}

TEST_F(DatasheetShapeTest, StereonetDirectionsAndLineStyles) {
  sheet.Define_Column(9, "Line");
  TGreat_Circle_Lines lines;
  lines.Line_Column = 9;
  row(1, {"", "", "", "10", "30", "", "", "DASH/2/255"});
  TParticles particles;
  // The same call succeeds as the first case below; here it throws because no projection is
  // installed yet.
  EXPECT_THROW(Extract_Stereonet_Particles(1, 5, 6, -1, true, false, lines, particles), EOvError);
  Set_Stereonet_Projection(&Equal_Angle_Only);
  struct TCase {
    int type;
    bool right_hand;
    double azimuth, dip;
  };
  // All start from direction 10 and dip 30. Type 1 keeps the dip and turns the direction: 10 - 90
  // + 360 = 280 with the right-hand flag, 10 + 180 = 190 without. Type 2 keeps the direction and
  // measures from the vertical, 90 - 30 = 60.
  for (const TCase& c : {TCase{1, true, 280, 30}, TCase{1, false, 190, 30}, TCase{2, false, 10, 60}}) {
    ASSERT_TRUE(Extract_Stereonet_Particles(c.type, 5, 6, -1, c.right_hand, false, lines, particles));
    const TParticle p = particles.Get_Particle(0);
    EXPECT_NEAR(p.Azi1, c.azimuth * Degree, 1E-12) << c.type;
    EXPECT_NEAR(p.Dip1, c.dip * Degree, 1E-12) << c.type;
    EXPECT_NEAR(p.X3, 500 + 500 * std::tan(p.Dip1 / 2) * std::sin(p.Azi1), 1E-9);
    EXPECT_EQ(p.Style, 1);
    EXPECT_EQ(p.Thickness, 2);
    EXPECT_EQ(p.Color, 255);
  }
  // A line plunging upwards is the same axis as its lower end, half a turn
  // round: it stays inside the net.
  row(1, {"", "", "", "10", "-30", "", "", "DASH/2/255"});
  // Measured from the vertical, -30 lies at 90 + 30 = 120 degrees, beyond the rim. The lower end
  // lies at 180 - 120 = 60, on azimuth 10 + 180 = 190.
  ASSERT_TRUE(Extract_Stereonet_Particles(2, 5, 6, -1, false, false, lines, particles));
  EXPECT_NEAR(particles.Azi1.Dat[0], 190 * Degree, 1E-12);
  EXPECT_NEAR(particles.Dip1.Dat[0], 60 * Degree, 1E-12);
  lines.Fixed_Style = true;
  lines.Line = Parse_Line_Type("DOT/3/7");
  ASSERT_TRUE(Extract_Stereonet_Particles(1, 5, 6, -1, true, true, lines, particles));
  EXPECT_EQ(particles.Style.Dat[0], 2);
  EXPECT_EQ(particles.Color.Dat[0], 7);
  // The projection outlives the test body. Left installed, it would defeat the expected throw
  // above when the test is repeated in one process.
  Set_Stereonet_Projection(nullptr);
}

TEST_F(DatasheetShapeTest, SurveyConventions) {
  sheet.Define_Column(4, "Depth", ctZValue, Linear_Feet);
  row(1, {"", "", "100", "45", "60"});
  TParticles particles;
  // The dip of 60 under each convention: 0 leaves it, 1 gives 60 - 90 = -30, 2 gives 60 - 180 =
  // -120.
  for (const auto& [convention, dip] : {std::pair{0, 60.0}, std::pair{1, -30.0}, std::pair{2, -120.0}}) {
    ASSERT_TRUE(Extract_Survey_Particles(sheet, 4, 5, 6, convention, particles));
    EXPECT_DOUBLE_EQ(particles.Dip1.Dat[0], dip) << convention;
  }
  EXPECT_NEAR(particles.D1.Dat[0], 30.48, 1E-9);
  EXPECT_DOUBLE_EQ(particles.Azi1.Dat[0], 45);
}

TEST_F(DatasheetShapeTest, TubesAndPanels) {
  sheet.Define_Column(5, "X2", ctXY, XY_UTM_Meters);
  sheet.Define_Column(6, "Y2", ctXY, XY_UTM_Meters);
  sheet.Define_Column(8, "Z2", ctZValue, Linear_Meters);
  // Column 7 is still the radius, so 0.5 stands before the second z in column 8. The tube call
  // takes both ends first and the radius last, hence 8 before 7.
  row(1, {"1", "2", "3", "4", "5", "0.5", "6"});
  TParticles particles;
  ASSERT_TRUE(Extract_Tube_Particles(2, 3, 4, 5, 6, 8, 7, particles));
  const TParticle t = particles.Get_Particle(0);
  EXPECT_DOUBLE_EQ(t.X1, 1);
  EXPECT_DOUBLE_EQ(t.Y2, 5);
  EXPECT_DOUBLE_EQ(t.Z2, 6);
  EXPECT_DOUBLE_EQ(t.Radius, 0.5);
  TExtract_VPanels panels(undefined_command, false, sheet);
  panels.X1_Column = 2, panels.Y1_Column = 3, panels.Z1_Column = 4;
  panels.X2_Column = 5, panels.Y2_Column = 6, panels.Z2_Column = 8;
  ASSERT_TRUE(panels.Process());
  ASSERT_EQ(panels.Particles.Population, 1);
  EXPECT_DOUBLE_EQ(panels.Particles.Z1.Dat[0], 3);
  EXPECT_DOUBLE_EQ(panels.Particles.X2.Dat[0], 4);
  // Units required on every column: a plain text column stops the run.
  sheet.Define_Column(7, "Radius");
  EXPECT_FALSE(Extract_Tube_Particles(2, 3, 4, 5, 6, 8, 7, particles));
  EXPECT_NE(boxes_text().find("Units Must Be Specified For Column: Radius (7)"), std::string::npos);
}

TEST_F(DatasheetShapeTest, ColumnValuesAndExtraPoints) {
  sheet.Define_Column(4, "Z", ctZValue, Linear_Feet);
  // Row 2 has no number for z and drops out of both extractions, so row 3 becomes entry 1. Its 20
  // feet are 20 * 0.3048 = 6.096 metres.
  row(1, {"1", "2", "10", "", "", "", "7"});
  row(2, {"3", "4", "x"});
  row(3, {"5", "6", "20", "", "", "", "8"});
  TExtract_Column column(undefined_command, false, sheet);
  column.Column = 4;
  ASSERT_TRUE(column.Process());
  ASSERT_EQ(column.DataList->Population(), 2);
  double value = 0;
  column.DataList->Load(1, value);
  EXPECT_NEAR(value, 6.096, 1E-9);
  EXPECT_EQ(lines_shown().front(), "Extracting data from datasheet column #4 into memory stream ...");

  TLoad_XYZG load(undefined_command, false, sheet);
  load.X_Column = 2, load.Y_Column = 3, load.Z_Column = 4, load.G_Column = 8;
  ASSERT_TRUE(load.Process());
  ASSERT_EQ(load.List.size(), 2u);
  EXPECT_DOUBLE_EQ(load.List[1].X, 5);
  EXPECT_NEAR(load.List[1].Z, 6.096, 1E-9);
  EXPECT_DOUBLE_EQ(load.List[1].G, 8);
}

TEST_F(DatasheetShapeTest, GridPairsOfExistingFiles) {
  // The content is no grid; for this list the files only have to exist.
  write_file(project / "top.OvGrd", "x");
  write_file(project / "base.OvGrd", "x");
  TSuperGrid grids(Generic_Personality);
  grids.Clear(10, 10);
  grids.Define_Column(6, "Cutoff", ctZValue, Linear_Meters);
  grids.Define_Column(7, "Offset");
  auto cells = [&](int data_row, const std::vector<std::string>& values) {
    for (std::size_t i = 0; i < values.size(); ++i)
      grids.Add(static_cast<std::int32_t>(i) + 2, grids.Grid_Row_Of(data_row), values[i]);
  };
  cells(1, {"Upper", "top.OvGrd", "base.OvGrd", "255", "1.5", "2"});
  // One missing file drops the row although its other file exists. Row 3 stays, and its empty
  // cutoff and offset read as 0.
  cells(2, {"Gone", "missing.OvGrd", "base.OvGrd", "3", "1", "1"});
  cells(3, {"Open", "top.OvGrd", "base.OvGrd", "4"});
  const TGrid_List_Columns columns{2, 3, 4, 5, 6, 7};
  TGU_Grids_To_List strat(grids_to_strat_command, false, grids, columns);
  ASSERT_TRUE(strat.Process());
  ASSERT_EQ(strat.Grid_List_Population, 2);
  EXPECT_EQ(strat.Grid_List[0].Title, "Upper");
  EXPECT_EQ(strat.Grid_List[0].SuperFace, (project / "top.OvGrd").string());
  EXPECT_EQ(strat.Grid_List[0].Color, 255u);
  EXPECT_DOUBLE_EQ(strat.Grid_List[0].Cutoff, 1.5);
  EXPECT_DOUBLE_EQ(strat.Grid_List[0].Offset, 2);
  EXPECT_DOUBLE_EQ(strat.Grid_List[1].Cutoff, 0);
  // The fence command lists the same two entries but leaves out cutoff 1.5 and offset 2.
  TGU_Grids_To_List fence(grids_to_fence_command, false, grids, columns);
  ASSERT_TRUE(fence.Process());
  ASSERT_EQ(fence.Grid_List_Population, 2);
  EXPECT_DOUBLE_EQ(fence.Grid_List[0].Cutoff, 0);
  EXPECT_DOUBLE_EQ(fence.Grid_List[0].Offset, 0);
}

}  // namespace
}  // namespace ov_test
