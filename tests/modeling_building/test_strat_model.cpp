/*
 * Runs the stratigraphic modelling engine on a small sample project and checks the files, messages
 * and scene nodes it leaves behind. Most tests call strat_mod, whose first flag grids the unit
 * contacts and whose second paints a block model from the unit grids in the project folder; the
 * model is then read back from disk and compared column by column. Some tests put grids of their
 * own into that folder first. Settings have to be changed before the options are read, because the
 * engine is built from those options. The remaining tests cover the aquifer grids and the 3D
 * formation panels, which go into an XML tree held in memory.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <sstream>

#include <pugixml.hpp>

#include "core/program_variables.h"
#include "core/ranges.h"
#include "modeling/block/solid.h"
#include "model_building/diagram_engine/diagram_services.h"
#include "model_building/diagram_engine/e2_object.h"
#include "modeling_tools/commands/block_modeling_options_reader.h"
#include "modeling/grid/grd.h"
#include "modeling_building/diagram_sample_project.h"
#include "scene3d_output/writer/s3d_object.h"

namespace ov_test {
namespace {

// Kept as a float so that blanks compare exactly with the float columns taken from a model.
constexpr float null_node = -1E27f;

// Adds the means to prepare unit grids by hand and to read a finished model back. In the models
// checked here Sand is painted as 1, Clay as 2 and Rock as 3.
class ModelTest : public DiagramProjectTest {
 protected:
  // A unit grid on the project lattice, every node from the function.
  template <typename F>
  void write_grid(const std::string& unit, const std::string& suffix, F value) {
    TGrd grid;
    // Each axis is given as low end, high end, spacing and node count, and these must agree: 400 /
    // 50 + 1 = 9 and 300 / 50 + 1 = 7.
    grid.AllocateNewGrid(blok_type{0, 400, 50, 9, 0, 300, 50, 7});
    for (int i = 0; i < 9; ++i)
      for (int j = 0; j < 7; ++j) grid.Save_Node(i, j, value(i, j));
    // A fatal assertion leaves this helper alone, not the test that called it: a failed save marks
    // the test as failed, but its next lines still run.
    ASSERT_TRUE(grid.Save(unit_grid(unit, suffix)));
  }
  std::unique_ptr<TSolid> load_model(const std::string& name) {
    auto model = TSolid::Create();
    std::string file = (project / name).string();
    // EXPECT rather than ASSERT, since a fatal assertion cannot be used in a function that returns
    // a value. After a failed load the caller still gets a model object.
    EXPECT_TRUE(model->Load_Model(file, true)) << file;
    return model;
  }
  // The model's values up one column, from z 40 to 120.
  static std::vector<float> column(const TSolid& model, int x, int y) {
    std::vector<float> values;
    // Runs from the bottom up, so on the project lattice index k stands for elevation 40 + 10 * k.
    for (int z = 0; z < model.Z_Nodes; ++z) values.push_back(model.node(x, y, z));
    return values;
  }
};

TEST_P(ModelTest, FlatLayersFillTheirLevelsAndTheUpperUnitWinsAContact) {
  e2_object engine(gridding, block_modeling, Read_Diagram_Options());
  // A bare name is put in the project folder.
  ASSERT_TRUE(engine.strat_mod(true, true, "Strat.OvMod", true));
  std::unique_ptr<TSolid> model = load_model("Strat.OvMod");
  ASSERT_EQ(model->X_Nodes, 9);
  ASSERT_EQ(model->Z_Nodes, 9);
  ASSERT_DOUBLE_EQ(model->z_min, 40);
  // Levels 40 .. 120: Rock 60-75, Clay 75-90, Sand 90-100; the contact at 90
  // belongs to Sand, the one at 75 is between levels.
  const std::vector<float> expected{null_node, null_node, 3, 3, 2, 1, 1, null_node, null_node};
  // Two opposite corners and the middle: flat layers must come out the same right to the edge of
  // the lattice.
  for (const auto& [x, y] : {std::pair{0, 0}, std::pair{4, 3}, std::pair{8, 6}})
    EXPECT_EQ(column(*model, x, y), expected) << x << "," << y;
  EXPECT_EQ(engine.Solid_Name, (project / "Strat.OvMod").string());
}

TEST_P(ModelTest, ScannedDimensionsHoldTheLowestUnitWhole) {
  // Without the project's lattice the model spans the contacts: from the
  // base of Rock at 60 up to the top of Sand at 100.
  SetVarBool("PROJECT", "HARDWIRE_DIMENSIONS", false);
  SetVarInt("SOLID_RESOLUTION", "HORIZONTAL_DENSITY", 5);
  SetVarInt("SOLID_RESOLUTION", "VERTICAL_DENSITY", 5);
  // The options are a snapshot, so they are read again to take in the three settings changed
  // above; the engine must be built after this.
  block_modeling = Read_Block_Modeling_Options();
  e2_object engine(gridding, block_modeling, Read_Diagram_Options());
  ASSERT_TRUE(engine.strat_mod(true, true, "Scanned.OvMod", true));
  std::unique_ptr<TSolid> model = load_model("Scanned.OvMod");
  ASSERT_DOUBLE_EQ(model->z_min, 60);
  ASSERT_EQ(model->Z_Nodes, 5);
  // Five nodes from 60 to 100 leave four steps: (100 - 60) / 4 = 10.
  EXPECT_DOUBLE_EQ(model->z_spacing, 10);
  // Levels 60 .. 100: Rock at 60 and 70, Clay at 80, Sand from its contact
  // with Clay at 90 up to 100.
  EXPECT_EQ(column(*model, 0, 0), (std::vector<float>{3, 3, 2, 1, 1}));
}

TEST_P(ModelTest, GridsWithoutAModelWriteNoModelFile) {
  e2_object engine(gridding, block_modeling, Read_Diagram_Options());
  ASSERT_TRUE(engine.strat_mod(true, false, "Strat.OvMod", true));
  EXPECT_FALSE(std::filesystem::exists(project / "Strat.OvMod"));
  // No file under this name may be left behind in the project folder either.
  EXPECT_FALSE(std::filesystem::exists(project / "_donot save"));
  EXPECT_TRUE(std::filesystem::exists(unit_grid("Rock", "Base")));
  // Neither asked for: nothing happens at all.
  std::filesystem::remove(unit_grid("Rock", "Base"));
  // Having nothing to do counts as success. The Rock base was deleted just before, so its absence
  // afterwards proves that no gridding took place.
  ASSERT_TRUE(engine.strat_mod(false, false, "Strat.OvMod", true));
  EXPECT_FALSE(std::filesystem::exists(unit_grid("Rock", "Base")));
}

TEST_P(ModelTest, NullBaseFillsToTheBottomAndMissingUnitsAreSkipped) {
  write_grid("Sand", "Top", [](int, int) { return 100.0; });
  write_grid("Sand", "Base", [](int, int) { return 90.0; });
  write_grid("Clay", "Top", [](int, int) { return 90.0; });
  // The base is blank at the single node (2, 2), x 100 and y 100; the neighbouring column (3, 2)
  // serves as the normal case.
  write_grid("Clay", "Base", [](int i, int j) { return i == 2 && j == 2 ? No_Data_Value : 75.0; });
  // Rock has a top but no base grid.
  write_grid("Rock", "Top", [](int, int) { return 75.0; });
  e2_object engine(gridding, block_modeling, Read_Diagram_Options());
  // The first flag is off, so the model is painted from the grids written above instead of from
  // newly made ones. The name carries its folder this time.
  ASSERT_TRUE(engine.strat_mod(false, true, (project / "Hand.OvMod").string(), true));
  std::unique_ptr<TSolid> model = load_model("Hand.OvMod");
  // With no base, Clay runs from below its contact at 90 down to the lowest level: 40 to 80 are
  // all 2. Sand keeps 90 and 100.
  EXPECT_EQ(column(*model, 2, 2), (std::vector<float>{2, 2, 2, 2, 2, 1, 1, null_node, null_node}));
  // With the base at 75, level 80 alone is Clay. The levels below stay blank, because Rock is
  // skipped as a whole when one of its two grids is missing.
  EXPECT_EQ(column(*model, 3, 2), (std::vector<float>{null_node, null_node, null_node, null_node, 2, 1, 1,
                                                      null_node, null_node}));
  EXPECT_NE(std::find(face.lines.begin(), face.lines.end(), "Rock does not exist in this project."),
            face.lines.end());
}

TEST_P(ModelTest, GridsOnAnotherLatticeArePaintedWhereTheyLie) {
  // Sand's grids left by an earlier run on a 70-unit lattice from (0, 0);
  // its top rises from 100 to 110 at the grid nodes east of x = 200. The
  // model is on the project's 50-unit lattice.
  for (const char* suffix : {"Top", "Base"}) {
    TGrd grid;
    grid.AllocateNewGrid(blok_type{0, 420, 70, 7, 0, 350, 70, 6});
    for (int i = 0; i < 7; ++i)
      for (int j = 0; j < 6; ++j)
        grid.Save_Node(i, j, suffix == std::string("Base") ? 90.0 : i * 70 < 200 ? 100.0 : 110.0);
    ASSERT_TRUE(grid.Save(unit_grid("Sand", suffix)));
  }
  for (const char* unit : {"Clay", "Rock"}) {
    // Removing a file that is not there is no error, so this works whether or not the grids exist.
    // Sand is then the one unit left to paint.
    std::filesystem::remove(unit_grid(unit, "Top"));
    std::filesystem::remove(unit_grid(unit, "Base"));
  }
  e2_object engine(gridding, block_modeling, Read_Diagram_Options());
  ASSERT_TRUE(engine.strat_mod(false, true, "Moved.OvMod", true));
  std::unique_ptr<TSolid> model = load_model("Moved.OvMod");
  ASSERT_EQ(model->X_Nodes, 9);
  ASSERT_EQ(model->Y_Nodes, 7);
  // Each column takes the grid node nearest to it: 140 for x = 150, 210 for
  // x = 200; the grid reaches every column of the model.
  const std::vector<float> low{null_node, null_node, null_node, null_node, null_node, 1, 1, null_node, null_node};
  // The top at 110 adds one level: 90, 100 and 110 are Sand, against 90 and 100 in the low
  // columns.
  const std::vector<float> high{null_node, null_node, null_node, null_node, null_node, 1, 1, 1, null_node};
  for (int x = 0; x < 9; ++x)
    for (int y = 0; y < 7; ++y) EXPECT_EQ(column(*model, x, y), x * 50 < 200 ? low : high) << x << "," << y;
  // The run succeeds, yet one message box has been recorded.
  EXPECT_EQ(face.boxes.size(), 1u);
}

TEST_P(ModelTest, NoContactToModelFailsAndWritesNoModel) {
  // Every unit is left out of the legend and only shown units are modelled:
  // there is nothing to grid, and no extents for a scanned lattice.
  db.Execute("UPDATE [StratType] SET [ShowInLegend] = :shown", {{"shown", TDbValue::Boolean(false)}});
  // The outcome must not depend on where the lattice comes from, so both sources are tried; the
  // trace names the one that failed.
  for (const bool hardwired : {false, true}) {
    SCOPED_TRACE(hardwired);
    SetVarBool("PROJECT", "HARDWIRE_DIMENSIONS", hardwired);
    block_modeling = Read_Block_Modeling_Options();
    // Boxes pile up across passes, so the count of one below would fail in the second pass without
    // this.
    face.boxes.clear();
    e2_object engine(gridding, block_modeling, Read_Diagram_Options());
    EXPECT_FALSE(engine.strat_mod(true, true, "None.OvMod", false));
    EXPECT_FALSE(std::filesystem::exists(project / "None.OvMod"));
    ASSERT_EQ(face.boxes.size(), 1u);
    EXPECT_EQ(face.boxes[0].lines.front(), "No stratigraphic contacts were found for the units to be modelled.");
  }
}

class TiltedModelTest : public ModelTest {
 protected:
  // Set in the constructor because GoogleTest runs it before SetUp, so the base fixture already
  // finds the flag when it prepares the project.
  TiltedModelTest() { tilted = true; }
};

TEST_P(TiltedModelTest, PlanarLayersFollowTheGround) {
  // Triangulation reproduces a plane between its data points, so the expected contacts can be
  // worked out from the slope of the ground. The columns checked lie inside the four collars.
  gridding.METHOD = gmTriangulation;
  e2_object engine(gridding, block_modeling, Read_Diagram_Options());
  ASSERT_TRUE(engine.strat_mod(true, true, "Tilted.OvMod", true));
  std::unique_ptr<TSolid> model = load_model("Tilted.OvMod");
  // Ground 107.5 at x 200: Sand down to 97.5, Clay to 82.5, Rock to 67.5.
  EXPECT_EQ(column(*model, 4, 3), (std::vector<float>{null_node, null_node, null_node, 3, 3, 2, 1, null_node,
                                                      null_node}));
  // Ground 102.5 at x 100: Sand down to 92.5, Clay to 77.5, Rock to 62.5.
  EXPECT_EQ(column(*model, 2, 2), (std::vector<float>{null_node, null_node, null_node, 3, 2, 2, 1, null_node,
                                                      null_node}));
}

TEST_P(ModelTest, AquiferGridsCarryTheDatesInTheirNames) {
  db.Execute("INSERT INTO [AquiferType] ([Name]) VALUES ('A/B')");
  // The database assigns the id; the row just added has the highest one.
  const auto type = Scalar("SELECT Max([AquiferTypeId]) FROM [AquiferType]").AsInteger();
  for (const int bhid : {s.S1, s.S2, s.S3, s.S4})
    db.Execute(
        "INSERT INTO [Aquifer] ([BhId], [AquiferTypeId], [Depth1], [Depth2], [SampleDate]) VALUES (:b, :t, 5, 8, "
        ":d)",
        {{"b", TDbValue::Integer(bhid)}, {"t", TDbValue::Integer(type)}, {"d", TDbValue::DateTime(43831)}});
  e2_object engine(gridding, block_modeling, Read_Diagram_Options());
  std::string top, base, isopach;
  ASSERT_TRUE(engine.aquifer_grids("A/B", top, base, isopach));
  // The slash in the aquifer's name becomes an underscore, as it would otherwise split the file
  // name into a folder and a file.
  EXPECT_EQ(std::filesystem::path(top).filename().string(), "A_B_All Dates_top.OvGrd");
  EXPECT_EQ(std::filesystem::path(isopach).filename().string(), "A_B_All Dates_isopach.OvGrd");
  TGrd grids[3];
  for (int k = 0; k < 3; ++k) {
    std::string name = k == 0 ? top : k == 1 ? base : isopach;
    ASSERT_TRUE(grids[k].Load(name, ""));
  }
  // The ground is flat at 100, so depths 5 and 8 give a top of 95, a base of 92 and a thickness of
  // 3.
  EXPECT_NEAR(grids[0].Node(1, 1), 95, 1E-9);
  EXPECT_NEAR(grids[1].Node(1, 1), 92, 1E-9);
  EXPECT_NEAR(grids[2].Node(1, 1), 3, 1E-9);
  EXPECT_EQ(grids[1].X_Nodes, grids[0].X_Nodes);

  // An aquifer without records fails, its names still given.
  ASSERT_FALSE(engine.aquifer_grids("None", top, base, isopach));
  EXPECT_EQ(std::filesystem::path(base).filename().string(), "None_All Dates_base.OvGrd");
}

// Adds a scene writer, an XML root to draw into and readers that turn the drawn triangle lists
// into plain values for comparison.
class PanelTest : public ModelTest {
 protected:
  std::unique_ptr<s3d_object> scene;
  pugi::xml_document document;
  // Members are initialised in the order of their declaration, so the document must stay above
  // this line.
  pugi::xml_node root = document.append_child("S3D");
  pattern_rec pattern = Make_Pattern_Rec(1, 0x00FF00, 0, 1, 1);

  void SetUp() override {
    ModelTest::SetUp();
    // A skip or fatal failure in the base SetUp returns from that function alone; without this
    // check the scene would be built on a project that is not ready.
    if (IsSkipped() || HasFatalFailure()) return;
    scene = std::make_unique<s3d_object>("", true);
  }

  // Takes a plain function pointer, so the lambdas passed in must not capture anything.
  static TGrd make(double (*value)(int, int)) {
    TGrd grid;
    grid.AllocateNewGrid(blok_type{0, 400, 50, 9, 0, 300, 50, 7});
    for (int i = 0; i < 9; ++i)
      for (int j = 0; j < 7; ++j) grid.Save_Node(i, j, value(i, j));
    return grid;
  }
  // Vertex counts of the triangle lists, and every vertex as "x,y,z" to 1E-6.
  std::vector<std::size_t> list_sizes() const {
    std::vector<std::size_t> sizes;
    for (pugi::xml_node list : root.children("TRI_LIST"))
      sizes.push_back(static_cast<std::size_t>(
          std::distance(list.children("VERTEX_3D").begin(), list.children("VERTEX_3D").end())));
    return sizes;
  }
  static std::string text(double value) {
    std::ostringstream out;
    // Rounding hides tiny arithmetic differences, and the stream then drops trailing zeros:
    // 100.0000001 becomes "100". The stream prints six significant digits, which is enough for the
    // coordinates used here.
    out << std::round(value * 1E6) / 1E6;
    return out.str();
  }
  // Keeps the order of the document, in which each sample gives its upper vertex and then its
  // lower one. Even indices are therefore tops and odd ones bases.
  std::vector<std::string> vertices() const {
    std::vector<std::string> all;
    for (pugi::xml_node list : root.children("TRI_LIST"))
      for (pugi::xml_node v : list.children("VERTEX_3D"))
        all.push_back(text(std::stod(v.child_value("X"))) + "," + text(std::stod(v.child_value("Y"))) + "," +
                      text(std::stod(v.child_value("Z"))));
    return all;
  }
};

TEST_P(PanelTest, NullLowerSurfaceBreaksThePanelIntoTwoStrips) {
  const TGrd upper = make([](int, int) { return 100.0; });
  // Node 4 lies at x 200, in the middle of the panel.
  const TGrd lower = make([](int i, int) { return i == 4 ? No_Data_Value : 50.0; });
  e2_object engine(gridding, block_modeling, Read_Diagram_Options());
  ASSERT_TRUE(engine.create_3d_formation_profile(*scene, root, "Clay", upper, lower, 0, 150, 400, 150, pattern, 0));
  // x 0 .. 150, a break at 200, x 250 .. 400 and the far end again.
  EXPECT_EQ(list_sizes(), (std::vector<std::size_t>{8, 10}));
  const pugi::xml_node colour = root.child("TRI_LIST").child("COLOR");
  // Puts the colour together with red in the lowest byte and blue in the highest, the layout of
  // the pattern's colour value.
  EXPECT_EQ(colour.attribute("Red").as_int() + 256 * colour.attribute("Green").as_int() +
                65536 * colour.attribute("Blue").as_int(),
            0x00FF00);
  EXPECT_EQ(std::string(root.child("TRI_LIST").child_value("NAME")), "Clay");
  const std::vector<std::string> v = vertices();
  EXPECT_EQ(v[0], "0,150,100");
  EXPECT_EQ(v[1], "0,150,50");
  EXPECT_EQ(v[7], "150,150,50");
  EXPECT_EQ(v.back(), "400,150,50");
}

TEST_P(PanelTest, SceneWriterTakesTheProjectsPatternTables) {
  std::vector<std::string> lithology;
  for (pugi::xml_node table : scene->TableNode.children("TABLE"))
    if (std::string(table.attribute("Type").value()) == "LITHOLOGY")
      for (pugi::xml_node entry : table.children("LEGEND_ENTRY"))
        lithology.push_back(std::string(entry.child_value("NAME")) + " " + entry.attribute("GValue").value());
  // Compared as text, so the number format of GValue is fixed here along with the names and their
  // order.
  EXPECT_EQ(lithology, (std::vector<std::string>{"Gravel 1.00000000000000E+0000", "Silt 2.00000000000000E+0000"}));
}

TEST_P(PanelTest, PanelShorterThanAStepHoldsItsTwoEnds) {
  const TGrd upper = make([](int, int) { return 100.0; });
  const TGrd lower = make([](int, int) { return 50.0; });
  e2_object engine(gridding, block_modeling, Read_Diagram_Options());
  // The panel runs from x 10 to 20, far less than the 50 between grid nodes, so it has no samples
  // between its ends.
  ASSERT_TRUE(engine.create_3d_formation_profile(*scene, root, "Sand", upper, lower, 10, 10, 20, 10, pattern, 0));
  EXPECT_EQ(vertices(), (std::vector<std::string>{"10,10,100", "10,10,50", "20,10,100", "20,10,50"}));
}

TEST_P(PanelTest, SmoothingAveragesInnerSamplesWithTheirNeighbours) {
  // A single peak of 130 at x 100 shows how far one pass spreads it.
  const TGrd upper = make([](int i, int) { return i == 2 ? 130.0 : 100.0; });
  const TGrd lower = make([](int, int) { return 50.0; });
  e2_object engine(gridding, block_modeling, Read_Diagram_Options());
  ASSERT_TRUE(engine.create_3d_formation_profile(*scene, root, "Sand", upper, lower, 0, 150, 250, 150, pattern, 1));
  std::vector<std::string> tops;
  const std::vector<std::string> v = vertices();
  for (std::size_t k = 0; k < v.size(); k += 2) tops.push_back(v[k]);
  // At x 50, 100 and 150 the mean of three is (100 + 100 + 130) / 3 = 110. The means use the
  // heights from before the pass: with the new 110 at x 50, the one at x 100 would be 113.33. The
  // far end is sampled twice and stays as it is.
  EXPECT_EQ(tops, (std::vector<std::string>{"0,150,100", "50,150,110", "100,150,110", "150,150,110",
                                            "200,150,100", "250,150,100", "250,150,100"}));
  EXPECT_NE(std::find(face.lines.begin(), face.lines.end(), "Smoothing: Pass #1"), face.lines.end());
}

// GoogleTest instantiates parameterised tests by fixture class, and a derived fixture does not
// inherit the tests of its base, so a new fixture needs a line of its own here.
OV_DB_PROVIDERS(ModelTest);
OV_DB_PROVIDERS(TiltedModelTest);
OV_DB_PROVIDERS(PanelTest);

}  // namespace
}  // namespace ov_test
