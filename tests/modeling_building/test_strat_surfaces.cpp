#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "core/html_message.h"
#include "core/program_variables.h"
#include "database/client_dataset.h"
#include "modeling_building/diagram_sample_project.h"
#include "model_building/diagram_engine/e2_object.h"
#include "modeling/block/solid.h"
#include "modeling/grid/grd.h"

namespace ov_test {
namespace {

class RecordingHtmlFace : public IHtmlMessageFace {
 public:
  std::vector<std::string> shown;
  int Show(TMsgDlgType, const std::string& view_html) override {
    shown.push_back(view_html);
    return mrOk;
  }
};

class SurfaceTest : public DiagramProjectTest {
 protected:
  RecordingHtmlFace html;
  void SetUp() override {
    DiagramProjectTest::SetUp();
    if (IsSkipped()) return;
    Set_Html_Message_Face(&html);
  }
  void TearDown() override {
    Set_Html_Message_Face(nullptr);
    DiagramProjectTest::TearDown();
  }
  TGrd grid(const std::string& unit, const std::string& suffix) {
    TGrd g;
    std::string name = unit_grid(unit, suffix);
    EXPECT_TRUE(g.Load(name, "")) << name;
    return g;
  }
  // Lets stratigraphy rows leave a contact out, as imports do.
  void allow_missing_depths() {
    db.Execute("ALTER TABLE [Stratigraphy] ALTER COLUMN [Depth1] DOUBLE NULL");
    db.Execute("ALTER TABLE [Stratigraphy] ALTER COLUMN [Depth2] DOUBLE NULL");
  }
  void add_row(int bhid, int type, std::optional<double> d1, std::optional<double> d2) {
    auto depth = [](std::optional<double> d) { return d ? TDbValue::Real(*d) : TDbValue(); };
    db.Execute("INSERT INTO [Stratigraphy] ([BhId], [StratTypeId], [Depth1], [Depth2]) VALUES (:b, :t, :d1, :d2)",
               {{"b", TDbValue::Integer(bhid)}, {"t", TDbValue::Integer(type)}, {"d1", depth(d1)}, {"d2", depth(d2)}});
  }
  int add_vertical_borehole(const std::string& name, double x, double y, double ground) {
    db.Execute(
        "INSERT INTO [Location] ([Name], [Enabled], [NeedXYZCalc], [Easting], [Northing], [Elevation], "
        "[CollarElevation], [TotalDepth], [Orientation]) VALUES (:n, 1, 0, :x, :y, :g, :g, 50, 1)",
        {{"n", TDbValue::Text(name)}, {"x", TDbValue::Real(x)}, {"y", TDbValue::Real(y)}, {"g", TDbValue::Real(ground)}});
    return static_cast<int>(Scalar("SELECT Max([BhId]) FROM [Location]").AsInteger());
  }
};

TEST_P(SurfaceTest, FlatLayersGiveFlatTopAndBaseGrids) {
  e2_object engine(gridding, block_modeling, Read_Diagram_Options());
  ASSERT_TRUE(engine.set_dimensions_for_all_grids());
  ASSERT_TRUE(engine.strat_grids(false, true));
  const struct {
    const char* unit;
    double top, base;
  } expected[] = {{"Sand", 100, 90}, {"Clay", 90, 75}, {"Rock", 75, 60}};
  for (const auto& e : expected) {
    TGrd top = grid(e.unit, "Top"), base = grid(e.unit, "Base");
    ASSERT_EQ(top.X_Nodes, 9);
    ASSERT_EQ(top.Y_Nodes, 7);
    for (const auto& [i, j] : {std::pair{0, 0}, std::pair{1, 1}, std::pair{4, 3}, std::pair{8, 6}}) {
      EXPECT_NEAR(top.Node(i, j), e.top, 1E-9) << e.unit << " " << i << "," << j;
      EXPECT_NEAR(base.Node(i, j), e.base, 1E-9) << e.unit << " " << i << "," << j;
    }
  }
  EXPECT_TRUE(html.shown.empty());

  // The readers ask in lower case and find the grids all the same.
  std::unique_ptr<TGrd> upper, lower;
  ASSERT_EQ(engine.load_contacts("clay", upper, lower), 0);
  EXPECT_NEAR(upper->Node(2, 2), 90, 1E-9);
  EXPECT_NEAR(lower->Node(2, 2), 75, 1E-9);
}

class TiltedSurfaceTest : public SurfaceTest {
 protected:
  TiltedSurfaceTest() { tilted = true; }
};

TEST_P(TiltedSurfaceTest, TriangulatedPlanesFollowTheGround) {
  gridding.METHOD = gmTriangulation;
  e2_object engine(gridding, block_modeling, Read_Diagram_Options());
  ASSERT_TRUE(engine.set_dimensions_for_all_grids());
  ASSERT_TRUE(engine.strat_grids(false, true));
  TGrd sand_top = grid("Sand", "Top"), rock_base = grid("Rock", "Base");
  // Nodes inside the four collars: x 50 .. 350, y 50 .. 250.
  for (const auto& [i, j] : {std::pair{1, 1}, std::pair{4, 3}, std::pair{6, 5}, std::pair{7, 2}}) {
    const double ground = Sample_Ground(true, i * 50.0);
    // The triangulation nudges its vertices by a hair, hence the tolerance.
    EXPECT_NEAR(sand_top.Node(i, j), ground, 1E-3) << i << "," << j;
    EXPECT_NEAR(rock_base.Node(i, j), ground - 40, 1E-3) << i << "," << j;
  }
}

TEST_P(SurfaceTest, CrossingBaseComesDownToItsTop) {
  allow_missing_depths();
  // A fifth hole knows only where Clay ends, 5 below a ground of 100: the
  // gridded base rises above the top around it.
  add_row(add_vertical_borehole("X-5", 200, 150, 100), s.Clay, std::nullopt, 5.0);
  e2_object engine(gridding, block_modeling, Read_Diagram_Options());
  ASSERT_TRUE(engine.set_dimensions_for_all_grids());
  ASSERT_TRUE(engine.strat_grids(false, true));
  TGrd top = grid("Clay", "Top"), base = grid("Clay", "Base");
  EXPECT_NEAR(base.Node(4, 3), 90, 1E-9);
  for (int i = 0; i < base.X_Nodes; ++i)
    for (int j = 0; j < base.Y_Nodes; ++j) EXPECT_LE(base.Node(i, j), top.Node(i, j)) << i << "," << j;
}

TEST_P(SurfaceTest, OnlapClosesAMissingMiddleUnit) {
  db.Execute("DELETE FROM [Stratigraphy] WHERE [BhId] = :b", {{"b", TDbValue::Integer(s.S4)}});
  add_row(s.S4, s.Sand, 0.0, 10.0);
  add_row(s.S4, s.Rock, 10.0, 40.0);
  SetVarBool("STRAT_MODELING", "ONLAP", true);
  e2_object engine(gridding, block_modeling, Read_Diagram_Options());
  ASSERT_TRUE(engine.set_dimensions_for_all_grids());
  ASSERT_TRUE(engine.strat_grids(false, true));
  TGrd clay_top = grid("Clay", "Top"), clay_base = grid("Clay", "Base"), rock_top = grid("Rock", "Top");
  // At S-4 (node 7, 5) Clay is absent: it has no thickness there.
  EXPECT_NEAR(rock_top.Node(7, 5), 90, 1E-9);
  EXPECT_NEAR(clay_top.Node(7, 5), 90, 1E-9);
  EXPECT_NEAR(clay_base.Node(7, 5), 90, 1E-9);
  // Elsewhere each base is the top of the unit below.
  EXPECT_NEAR(clay_base.Node(1, 1), rock_top.Node(1, 1), 1E-9);
  EXPECT_NEAR(grid("Sand", "Base").Node(7, 5), 90, 1E-9);
}

TEST_P(SurfaceTest, BaseplateFlattensTheDeepestBaseAndLiftsWhatLiesBelow) {
  SetVarBool("BASEPLATE", "ACTIVE", true);
  SetVarString("BASEPLATE", "STRAT_UNIT", "rock");
  SetVarFloat("BASEPLATE", "ELEVATION", 80);
  SetVarBool("BASEPLATE", "TRUNCATE_BELOW_BASEPLATE", true);
  e2_object engine(gridding, block_modeling, Read_Diagram_Options());
  ASSERT_TRUE(engine.set_dimensions_for_all_grids());
  ASSERT_TRUE(engine.strat_grids(true, true));
  TGrd rock_top = grid("Rock", "Top"), rock_base = grid("Rock", "Base"), clay_base = grid("Clay", "Base");
  for (const auto& [i, j] : {std::pair{0, 0}, std::pair{4, 3}, std::pair{8, 6}}) {
    EXPECT_DOUBLE_EQ(rock_base.Node(i, j), 80);
    EXPECT_NEAR(rock_top.Node(i, j), 80, 1E-9);   // 75 lifted
    EXPECT_NEAR(clay_base.Node(i, j), 80, 1E-9);  // 75 lifted
    EXPECT_NEAR(grid("Sand", "Base").Node(i, j), 90, 1E-9);
  }
  // Without allow_baseplate the baseplate is not used.
  ASSERT_TRUE(engine.strat_grids(false, true));
  EXPECT_NEAR(grid("Rock", "Base").Node(4, 3), 60, 1E-9);
}

TEST_P(SurfaceTest, GroundFilterRaisesSurfacesBelowTheGroundAndReplacesTheFirstTop) {
  TGrd ground;
  ground.AllocateNewGrid(blok_type{0, 400, 50, 9, 0, 300, 50, 7});
  for (int i = 0; i < 9; ++i)
    for (int j = 0; j < 7; ++j) ground.Save_Node(i, j, i < 4 ? 95 : 70);
  const std::string ground_file = (project / "Ground.OvGrd").string();
  ASSERT_TRUE(ground.Save(ground_file));
  SetVarBool("STRAT_MODELING", "GROUND_FILTER", true);
  SetVarString("STRAT_MODELING", "GROUND_FILTER_GRID", ground_file);
  SetVarBool("STRAT_MODELING", "GROUND_FILTER_REPLACE", true);
  e2_object engine(gridding, block_modeling, Read_Diagram_Options());
  ASSERT_TRUE(engine.set_dimensions_for_all_grids());
  ASSERT_TRUE(engine.strat_grids(false, true));
  // Truncate-above off: where the ground is 95 every lower surface rises to it.
  EXPECT_NEAR(grid("Sand", "Base").Node(1, 1), 95, 1E-9);
  EXPECT_NEAR(grid("Rock", "Base").Node(2, 5), 95, 1E-9);
  EXPECT_NEAR(grid("Sand", "Base").Node(6, 1), 90, 1E-9);
  // The first unit's top is the ground grid itself.
  EXPECT_NEAR(grid("Sand", "Top").Node(6, 1), 70, 1E-9);

  engine.Options.strata.truncate_above = true;
  engine.Options.strata.ground_replace = false;
  ASSERT_TRUE(engine.strat_grids(false, true));
  // Truncate-above on: surfaces above the 70 ground come down to it.
  EXPECT_NEAR(grid("Sand", "Top").Node(6, 1), 70, 1E-9);
  EXPECT_NEAR(grid("Clay", "Base").Node(6, 1), 70, 1E-9);
  EXPECT_NEAR(grid("Rock", "Base").Node(6, 1), 60, 1E-9);
  EXPECT_NEAR(grid("Sand", "Top").Node(1, 1), 95, 1E-9);
}

TEST_P(SurfaceTest, PolygonFilterNullsInsideOrOutside) {
  db.Execute("CREATE TABLE [Lease] ([Id] INTEGER, [X] DOUBLE, [Y] DOUBLE)");
  int id = 0;
  for (const auto& [x, y] : {std::pair{0.0, 0.0}, std::pair{120.0, 0.0}, std::pair{120.0, 120.0}, std::pair{0.0, 120.0}})
    db.Execute("INSERT INTO [Lease] ([Id], [X], [Y]) VALUES (:i, :x, :y)",
               {{"i", TDbValue::Integer(++id)}, {"x", TDbValue::Real(x)}, {"y", TDbValue::Real(y)}});
  fake_project.polygon_rows = std::vector<xy_type>{{0, 0}, {120, 0}, {120, 120}, {0, 120}};
  SetVarBool("STRAT_MODELING", "POLY_FILTER", true);
  SetVarString("TABLES", "POLYGON_TABLE", "Lease");
  e2_object engine(gridding, block_modeling, Read_Diagram_Options());
  ASSERT_TRUE(engine.set_dimensions_for_all_grids());
  ASSERT_TRUE(engine.strat_grids(false, true));
  EXPECT_LE(grid("Sand", "Top").Node(1, 1), -9.99999E26);
  EXPECT_LE(grid("Rock", "Base").Node(2, 2), -9.99999E26);
  EXPECT_NEAR(grid("Sand", "Top").Node(3, 1), 100, 1E-9);

  engine.Options.strata.poly_ignore_exterior = true;
  ASSERT_TRUE(engine.strat_grids(false, true));
  EXPECT_NEAR(grid("Sand", "Top").Node(1, 1), 100, 1E-9);
  EXPECT_LE(grid("Sand", "Top").Node(3, 1), -9.99999E26);
}

// A type that no borehole holds (a new project's "Undefined") is left out
// with a line in the run log: no error box, no grids, nothing for the
// sections to draw; a unit with a contact or two is still an error.
TEST_P(SurfaceTest, AUnitNoBoreholeHoldsIsLeftOutQuietlyAndAUnitWithTooFewContactsIsReported) {
  db.Execute("INSERT INTO [StratType] ([Name], [GValue], [ShowInLegend]) VALUES ('Peat', 1.5, 1)");
  const int peat = static_cast<int>(Scalar("SELECT [StratTypeId] FROM [StratType] WHERE [Name] = 'Peat'").AsInteger());
  // Grids of Peat from an earlier run, when it was still logged.
  for (const char* suffix : {"Top", "Base"}) std::ofstream(unit_grid("Peat", suffix)) << "stale";
  e2_object engine(gridding, block_modeling, Read_Diagram_Options());
  ASSERT_TRUE(engine.set_dimensions_for_all_grids());
  face.lines.clear();
  ASSERT_TRUE(engine.strat_grids(false, true));
  EXPECT_TRUE(html.shown.empty());
  EXPECT_TRUE(face.boxes.empty());
  EXPECT_EQ(std::count(face.lines.begin(), face.lines.end(),
                       "Peat is left out: no borehole holds a contact of this unit."),
            1);
  EXPECT_FALSE(std::filesystem::exists(unit_grid("Peat", "Top")));
  EXPECT_FALSE(std::filesystem::exists(unit_grid("Peat", "Base")));
  EXPECT_NEAR(grid("Rock", "Top").Node(3, 3), 75, 1E-9);

  // Logged in one borehole: too few contacts to grid, which the user is told.
  add_row(s.S1, peat, 0, 1);
  ASSERT_TRUE(engine.strat_grids(false, true));
  ASSERT_EQ(html.shown.size(), 1u);
  EXPECT_NE(html.shown[0].find("Unable to create Peat layer."), std::string::npos);
  EXPECT_NE(html.shown[0].find("Only Units Flagged with Show in Legend"), std::string::npos);
  ASSERT_FALSE(face.boxes.empty());
  EXPECT_EQ(face.boxes.back().lines.front(), "This program requires at least 3 data points.");

  // The isopach names its units itself: one that no borehole holds is an error there.
  face.boxes.clear();
  db.Execute("DELETE FROM [Stratigraphy] WHERE [StratTypeId] = :t", {{"t", TDbValue::Integer(peat)}});
  EXPECT_FALSE(engine.create_strata("Peat", true, "Peat", false, false));
  EXPECT_FALSE(face.boxes.empty());
}

// The window answers the error of a unit that cannot be made: Cancel ends
// the unit surfaces there, OK goes on to the units below without it.
std::vector<std::string> layer_errors;
bool go_on_without_layer = false;
bool answer_layer_error(const std::string& error_html) {
  layer_errors.push_back(error_html);
  return go_on_without_layer;
}

TEST_P(SurfaceTest, TheWindowDecidesWhetherTheSurfacesGoOnWithoutAUnitThatCannotBeMade) {
  // Sand is logged in two boreholes only: too few contacts to grid.
  db.Execute("DELETE FROM [Stratigraphy] WHERE [StratTypeId] = :t AND [BhId] IN (:a, :b)",
             {{"t", TDbValue::Integer(s.Sand)}, {"a", TDbValue::Integer(s.S3)}, {"b", TDbValue::Integer(s.S4)}});
  e2_object engine(gridding, block_modeling, Read_Diagram_Options());
  ASSERT_TRUE(engine.set_dimensions_for_all_grids());
  layer_errors.clear();
  Set_Layer_Failed_Question(&answer_layer_error);
  go_on_without_layer = false;
  const bool cancelled_run = engine.strat_grids(false, true);
  const bool rock_after_cancel = std::filesystem::exists(unit_grid("Rock", "Top"));
  go_on_without_layer = true;
  const bool kept_run = engine.strat_grids(false, true);
  Set_Layer_Failed_Question(nullptr);
  EXPECT_FALSE(cancelled_run);
  EXPECT_FALSE(rock_after_cancel);
  EXPECT_TRUE(kept_run);
  EXPECT_NEAR(grid("Rock", "Top").Node(3, 3), 75, 1E-9);
  ASSERT_EQ(layer_errors.size(), 2u);
  EXPECT_NE(layer_errors[0].find("Unable to create Sand layer."), std::string::npos);
  // The window showed the box: the engine showed none of its own.
  EXPECT_TRUE(html.shown.empty());
}

TEST_P(SurfaceTest, AUnitThatCanNoLongerBeGriddedLeavesNoGridsOfAnEarlierRun) {
  e2_object engine(gridding, block_modeling, Read_Diagram_Options());
  ASSERT_TRUE(engine.set_dimensions_for_all_grids());
  ASSERT_TRUE(engine.strat_grids(false, true));
  ASSERT_TRUE(std::filesystem::exists(unit_grid("Rock", "Top")));
  // Rock is logged in two boreholes only now: too few contacts to grid.
  db.Execute("DELETE FROM [Stratigraphy] WHERE [StratTypeId] = :t AND [BhId] IN (:a, :b)",
             {{"t", TDbValue::Integer(s.Rock)}, {"a", TDbValue::Integer(s.S3)}, {"b", TDbValue::Integer(s.S4)}});
  ASSERT_TRUE(engine.strat_grids(false, true));
  ASSERT_EQ(html.shown.size(), 1u);
  EXPECT_NE(html.shown[0].find("Unable to create Rock layer."), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(unit_grid("Rock", "Top")));
  EXPECT_FALSE(std::filesystem::exists(unit_grid("Rock", "Base")));
  EXPECT_NEAR(grid("Clay", "Base").Node(3, 3), 75, 1E-9);
  // The model leaves the unit out instead of painting it from stale grids.
  ASSERT_TRUE(engine.strat_mod(false, true, "Strat.OvMod", true));
  TSolid model;
  std::string file = (project / "Strat.OvMod").string();
  ASSERT_TRUE(model.Load_Model(file, true));
  int rock = 0, clay = 0;
  for (int x = 0; x < model.X_Nodes; ++x)
    for (int y = 0; y < model.Y_Nodes; ++y)
      for (int z = 0; z < model.Z_Nodes; ++z) rock += model.node(x, y, z) == 3.0f, clay += model.node(x, y, z) == 2.0f;
  EXPECT_EQ(rock, 0);
  EXPECT_GT(clay, 0);
}

TEST_P(SurfaceTest, MissingUnitGridsSkipOrStop) {
  e2_object engine(gridding, block_modeling, Read_Diagram_Options());
  ASSERT_TRUE(engine.set_dimensions_for_all_grids());
  std::unique_ptr<TGrd> upper, lower;
  // Warning off: a missing grid skips the unit silently.
  EXPECT_EQ(engine.load_contacts("Sand", upper, lower), 1);
  EXPECT_TRUE(messages.seen.empty());
  ASSERT_TRUE(engine.create_strata("Sand", true, "Sand", false, false));
  std::filesystem::remove(unit_grid("Sand", "Base"));
  EXPECT_EQ(engine.load_contacts("Sand", upper, lower), 1);
  EXPECT_TRUE(messages.seen.empty());
  EXPECT_EQ(upper, nullptr);

  // Warning on: the caller's question decides, OK leaves the unit out,
  // Cancel stops the run. The engine shows no box of its own.
  engine.Options.strata.missing_grid_warning = true;
  const std::string warning = "The \"" + unit_grid("Sand", "base") +
                              "\" grid model does not exist in this project folder.\r\r"
                              "Select OK to continue (without this unit) or Cancel to terminate the process.";
  std::vector<std::string> asked;
  bool go_on = true;
  engine.Go_On_Without_Unit = [&](const std::string& question) {
    asked.push_back(question);
    return go_on;
  };
  EXPECT_EQ(engine.load_contacts("Sand", upper, lower), 1);
  go_on = false;
  EXPECT_EQ(engine.load_contacts("Sand", upper, lower), 2);
  EXPECT_EQ(asked, (std::vector<std::string>{warning, warning}));
  EXPECT_TRUE(messages.seen.empty());
  // Without a question (a script) the warning is reported and the unit left out.
  engine.Go_On_Without_Unit = nullptr;
  EXPECT_EQ(engine.load_contacts("Sand", upper, lower), 1);
  ASSERT_EQ(messages.seen.size(), 1u);
  EXPECT_EQ(messages.seen[0].text, warning);
  EXPECT_EQ(messages.seen[0].kind, TMessageKind::Warning);
}

TEST_P(SurfaceTest, MissingContactsAreFilledWithinEachBorehole) {
  allow_missing_depths();
  db.Execute("DELETE FROM [Stratigraphy]");
  add_row(s.S1, s.Sand, 0.0, 10.0);
  add_row(s.S1, s.Clay, std::nullopt, std::nullopt);
  add_row(s.S1, s.Rock, 30.0, 40.0);
  add_row(s.S2, s.Clay, std::nullopt, 25.0);  // first row of S-2: nothing above it to borrow
  add_row(s.S2, s.Rock, 25.0, 40.0);
  e2_object engine(gridding, block_modeling, Read_Diagram_Options());
  ASSERT_TRUE(engine.set_dimensions_for_all_grids());
  std::unique_ptr<TClientDataSet> data = dm->StratData();
  auto depths = [&] {
    std::vector<std::string> rows;
    for (data->First(); !data->Eof(); data->Next())
      rows.push_back(data->FieldByName("Depth1").AsString() + "-" + data->FieldByName("Depth2").AsString());
    return rows;
  };
  ASSERT_TRUE(engine.fill_gaps(*data));  // INFER_MISSING_CONTACTS off: nothing changes
  EXPECT_EQ(depths(), (std::vector<std::string>{"0-10", "-", "30-40", "-25", "25-40"}));
  engine.Options.strata.contacts.Infer_Missing = true;
  ASSERT_TRUE(engine.fill_gaps(*data));
  EXPECT_EQ(depths(), (std::vector<std::string>{"0-10", "10-30", "30-40", "-25", "25-40"}));
}

OV_DB_PROVIDERS(SurfaceTest);
OV_DB_PROVIDERS(TiltedSurfaceTest);

}  // namespace
}  // namespace ov_test
