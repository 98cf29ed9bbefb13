/*
 * These tests run the deviated-survey engine on a sample borehole project and check its outputs: a
 * listing sheet, plan and profile drawings, and a 3D scene. The fixture stores survey stations and
 * settings. Each test then reads the settings into an engine, names a borehole or a datasheet as
 * the source, and calls Process. A setting has to be stored before Read_Deviated_Survey_Options to
 * reach that engine. Expected values come from the database module's own path or from plain
 * geometry.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "borehole_outputs/commands/borehole_output_commands.h"
#include "borehole_outputs/deviated_survey.h"
#include "core/program_variables.h"
#include "core/text_conversions.h"
#include "database/dm.h"
#include "database/plot_project_sources.h"
#include "datasheet/sheet_project_fixture.h"
#include "plot2d/render/plot_rendering.h"
#include "plot2d/plot_project.h"
#include "plot2d/s2d_object.h"
#include "plot2d/sc_base.h"
#include "scene3d_output/writer/s3d_object.h"

namespace {

// Text that cannot be read becomes -1E30, far outside every tolerance used here, so a bad cell
// fails a comparison instead of passing as 0.
double number(const std::string& text) { return Text_To_Real_Def(text, -1E30); }

// The datasheet extraction takes its units from the project.
class TSurveyProjectUnits : public ov_test::TPolygonTables {
 public:
  TModeling_Project_Units Project_Units() override {
    TModeling_Project_Units units;
    units.Out_XY_Units = units.Coord_Type = dm->OutXYUnits();
    units.Out_Z_Units = dm->OutZUnits();
    return units;
  }
};

// The sample project (local metres) with B-1 given a survey whose first
// station lies below the collar.
class DeviatedSurveyTest : public ov_test::SheetProjectTest {
 protected:
  // A member rather than a local of SetUp, because Set_Modeling_Services is given its address and
  // the engine runs later, in the test body.
  TSurveyProjectUnits units;

  void SetUp() override {
    SheetProjectTest::SetUp();
    // A skip in the base SetUp ends only that function; without this check the inserts below would
    // still run.
    if (IsSkipped()) return;
    Set_Modeling_Services(&units);
    for (const auto& [depth, azimuth, inclination] :
         std::vector<std::tuple<double, double, double>>{{10, 45, -80}, {20, 90, -60}, {30, 90, -50}})
      db.Execute("INSERT INTO [Orientation] ([BhId], [Depth], [Azimuth], [Inclination]) VALUES (:b, :d, :a, :i)",
                 {{"b", TDbValue::Integer(sample.B1)},
                  {"d", TDbValue::Real(depth)},
                  {"a", TDbValue::Real(azimuth)},
                  {"i", TDbValue::Real(inclination)}});
    // 7 divides none of the station depths 10, 20 and 30, so the samples at 7, 14, 21 and 28 all
    // fall between stations and test the interpolation.
    SetVarFloat("BOREHOLE_SURVEY", "INCREMENT", 7);
    // Rounding to six decimals shifts a listed value by at most 5E-7, which stays inside the 1E-6
    // tolerance of the comparisons.
    SetVarInt("BOREHOLE_SURVEY", "DECIMALS", 6);
    Install_Diagram_Surface_Maker();
    Install_Plot_Project_Services();
  }
  void TearDown() override {
    // These hooks and tables are shared by the whole process, so they are reset here to keep one
    // test from affecting the next. GoogleTest calls TearDown after a skipped SetUp too, so this
    // also has to work when nothing was installed.
    Set_Diagram_Surface_Maker(nullptr);
    Plot_Project_Coordinates() = TPlotProjectCoordinates();
    Plot_Lookup_Tables() = TPlotLookupTables();
    SheetProjectTest::TearDown();
  }

  // Depth, X, Y, Z, H-distance, true depth of every listed row.
  static std::vector<std::vector<double>> listing(TSuperGrid& sheet) {
    std::vector<std::vector<double>> rows;
    for (std::int32_t row = sheet.First_Data_Row(); row < sheet.RowCount(); ++row) {
      // The sheet has more rows than a listing fills; the first blank depth cell marks the end.
      if (Trim_Text(sheet.Cells(2, row)).empty()) break;
      std::vector<double> values;
      // Sheet columns 2 to 7 become indexes 0 to 5, so rows[k][3] is the Z of column 5.
      for (int col = 2; col <= 7; ++col) values.push_back(number(sheet.Cells(col, row)));
      rows.push_back(values);
    }
    return rows;
  }
};

TEST_P(DeviatedSurveyTest, the_listed_path_is_the_database_path_whether_the_stations_come_from_the_project_or_a_sheet) {
  TSuperGrid from_project(Generic_Personality);
  from_project.Clear(100, 100);
  Tdh_deviated_survey_object by_borehole;
  Read_Deviated_Survey_Options(by_borehole);
  by_borehole.BhId = sample.B1;
  by_borehole.SuperGrid = &from_project;
  ASSERT_TRUE(by_borehole.Process());

  // The database module's own path of B-1, sampled at the same depths: 30 m
  // deep stepped by 7 lists 0 to 28, the collar first.
  double factor = 1;
  const std::unique_ptr<TWorm> path = dm->GetAnOutputWorm(factor, sample.B1, -1);
  ASSERT_TRUE(path);
  // Confirms that the inserted stations were picked up; against a straight path the comparison
  // below would prove little.
  ASSERT_EQ(path->Orientation(), otDeviated);
  const std::vector<std::vector<double>> rows = listing(from_project);
  // Fatal on a mismatch, because rows[4] is read directly further down.
  ASSERT_EQ(rows.size(), 5u);
  for (std::size_t k = 0; k < rows.size(); ++k) {
    TWormRec p{};
    path->Depth_To_XYZ(7.0 * static_cast<double>(k), p);
    EXPECT_NEAR(rows[k][0], 7.0 * static_cast<double>(k), 1E-6);
    EXPECT_NEAR(rows[k][1], p.x, 1E-6);
    EXPECT_NEAR(rows[k][2], p.y, 1E-6);
    EXPECT_NEAR(rows[k][3], p.z, 1E-6);
    // The collar is at 100, 200, 50: the H-distance is measured from it in plan, and the true
    // depth is the drop below it.
    EXPECT_NEAR(rows[k][4], std::hypot(p.x - 100, p.y - 200), 1E-6);
    EXPECT_NEAR(rows[k][5], 50 - p.z, 1E-6);
  }
  // The hole turns east: it has left the collar's vertical by 28 m.
  EXPECT_GT(rows[4][1] - 100, 5);
  EXPECT_EQ(from_project.Cells(2, 0), "Depth");
  EXPECT_EQ(from_project.Cells(9, 0), "Inclination");

  // The same stations typed into a datasheet with the collar at B-1's
  // ground point give the same path.
  fill({"10|45|-80", "20|90|-60", "30|90|-50"}, 4);
  sheet().Define_Column(2, "Depth", ctZValue, Linear_Meters);
  // The sheet holds stations only, so the collar comes from the settings. They are stored before
  // the second engine reads its options.
  SetVarFloat("BOREHOLE_SURVEY", "COLLAR_X", 100);
  SetVarFloat("BOREHOLE_SURVEY", "COLLAR_Y", 200);
  SetVarFloat("BOREHOLE_SURVEY", "COLLAR_Z", 50);
  SetVarBool("BOREHOLE_SURVEY", "AUTO_TD", true);
  TSuperGrid from_sheet(Generic_Personality);
  from_sheet.Clear(100, 100);
  Tdh_deviated_survey_object by_sheet;
  Read_Deviated_Survey_Options(by_sheet);
  by_sheet.load_from_datagrid = true;
  by_sheet.DataGrid = &sheet();
  by_sheet.SuperGrid = &from_sheet;
  ASSERT_TRUE(by_sheet.Process());
  const std::vector<std::vector<double>> sheet_rows = listing(from_sheet);
  // Fatal, since the loop below indexes sheet_rows by the size of rows.
  ASSERT_EQ(sheet_rows.size(), rows.size());
  for (std::size_t k = 0; k < rows.size(); ++k)
    for (std::size_t c = 0; c < rows[k].size(); ++c) EXPECT_NEAR(sheet_rows[k][c], rows[k][c], 1E-6) << k << "," << c;
}

TEST_P(DeviatedSurveyTest, drawings_and_tubes_follow_the_sampled_path) {
  Tdh_deviated_survey_object engine;
  Read_Deviated_Survey_Options(engine);
  engine.BhId = sample.B1;
  // No SuperGrid is set: the listing is optional, and the drawings and the scene are made without
  // it.
  ASSERT_TRUE(engine.Process());
  ASSERT_TRUE(engine.S2D_Map && engine.S2D_Profile && engine.S3D);
  // Plan: the collar symbol, four segments and a survey symbol per station
  // (the inserted vertical one at the collar among them).
  int lines = 0, symbols = 0;
  const std::int64_t layer = engine.S2D_Map->Layer_Number("Deviated-Survey");
  for (TSCBase* item : engine.S2D_Map->Items()) {
    // Counting on the survey's layer alone keeps other items of the map out of the totals.
    if (item->fLayer != layer) continue;
    if (item->Kind() == TSCKind::Line) ++lines;
    if (item->Kind() == TSCKind::Symbol) ++symbols;
  }
  // The five samples at 0, 7, 14, 21 and 28 are joined by four segments.
  EXPECT_EQ(lines, 4);
  EXPECT_EQ(symbols, 1 + 4);
  // Profiles: four scale bars per profile.
  int bars = 0;
  for (TSCBase* item : engine.S2D_Profile->Items())
    if (item->Kind() == TSCKind::Scalebar) ++bars;
  // Eight bars at four per profile means two profiles were drawn.
  EXPECT_EQ(bars, 8);
  // Tubes: one per step, named by the depths they join.
  const std::string scene = engine.S3D->Document_Text();
  EXPECT_NE(scene.find("<NAME>0.0 - 7.0</NAME>"), std::string::npos);
  EXPECT_NE(scene.find("<NAME>21.0 - 28.0</NAME>"), std::string::npos);
  // A further full step would end at 35, past the last station at 30.
  EXPECT_EQ(scene.find("28.0 - 35.0"), std::string::npos);
  EXPECT_NE(scene.find("Tube Segments"), std::string::npos);
}

TEST_P(DeviatedSurveyTest, a_vertical_hole_runs_straight_down_and_is_one_point_in_plan) {
  TSuperGrid listing_sheet(Generic_Personality);
  listing_sheet.Clear(100, 100);
  // Replaces the fixture's 7, and has to come before the options are read.
  SetVarFloat("BOREHOLE_SURVEY", "INCREMENT", 5);
  Tdh_deviated_survey_object engine;
  Read_Deviated_Survey_Options(engine);
  // The fixture inserts stations for B-1 only, so this hole gets none from it.
  engine.BhId = sample.A2;
  engine.SuperGrid = &listing_sheet;
  ASSERT_TRUE(engine.Process());
  const std::vector<std::vector<double>> rows = listing(listing_sheet);
  ASSERT_EQ(rows.size(), 5u);  // 0 .. 20 by 5
  for (std::size_t k = 0; k < rows.size(); ++k) {
    // The tolerance can be tighter than the six listed decimals because every expected value is a
    // whole number.
    EXPECT_NEAR(rows[k][1], 300, 1E-9);
    EXPECT_NEAR(rows[k][2], 100, 1E-9);
    EXPECT_NEAR(rows[k][3], 40 - 5.0 * static_cast<double>(k), 1E-9);
    EXPECT_NEAR(rows[k][4], 0, 1E-9);
  }
  int items = 0;
  for (TSCBase* item : engine.S2D_Map->Items())
    if (item->fLayer == engine.S2D_Map->Layer_Number("Deviated-Survey")) ++items;
  // All samples share the plan point 300, 100, so no segments are drawn and a single item remains.
  EXPECT_EQ(items, 1);
}

TEST_P(DeviatedSurveyTest, an_increment_that_is_not_positive_is_refused) {
  // A step of 0 would never move down the hole. Process has to return false and leave no scene
  // behind.
  SetVarFloat("BOREHOLE_SURVEY", "INCREMENT", 0);
  Tdh_deviated_survey_object engine;
  Read_Deviated_Survey_Options(engine);
  engine.BhId = sample.B1;
  EXPECT_FALSE(engine.Process());
  EXPECT_FALSE(engine.S3D);
}

OV_DB_PROVIDERS(DeviatedSurveyTest);

}  // namespace
