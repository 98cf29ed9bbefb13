/*
 * Runs batch scripts that turn lithology contacts and borehole statistics into grids, plan views
 * and 3D scenes, and checks the results against the sample database. The fixtures add their rows
 * to the sample, a test passes script text to run, and then it reads exit_code, errors and the
 * files left in site. Expected values come from the database or from the sample's known depths,
 * and node_at compares them with the grid at the boreholes. A grid read back this way then serves
 * as the reference for the surface in a scene file, so the scene checks rely on the grid file
 * having been read first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <map>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "Scenaro3D/elev_grid.h"
#include "Scenaro3D/scene_document.h"
#include "lithology_logs/batch_project.h"
#include "core/db/db_query.h"
#include "plot2d/s2d_object.h"
#include "plot2d/sc_base.h"
#include "plot2d/sc_header7.h"

namespace ov_test {
namespace {

namespace fs = std::filesystem;

// x and y are map coordinates, not node indices; node_at converts them for whatever lattice the
// grid has.
struct TNodeAt {
  const char* borehole;
  double x, y;
};
// The sample's boreholes that carry lithology, and B-1 (no lithology).
const TNodeAt s_boreholes[] = {{"S-1", 50, 50}, {"S-2", 350, 50}, {"S-3", 50, 250}, {"S-4", 350, 250}};
// Kept out of s_boreholes so that the loops over lithology contacts pass it by; the statistics
// test adds it by hand.
const TNodeAt b1{"B-1", 100, 200};

// Rounds to the nearest node and does not interpolate, so a comparison to 1e-9 makes sense only
// where the borehole stands on a node. With X_Min 0 and a spacing of 50, x = 350 gives index 7.
// The indices are not checked here, so the point must lie within the lattice.
double node_at(TGrd& g, const TNodeAt& at) {
  return g.Node(static_cast<std::int32_t>(std::lround((at.x - g.X_Min) / g.x_spacing)),
                static_cast<std::int32_t>(std::lround((at.y - g.Y_Min) / g.y_spacing)));
}

// How many items a plot file holds on the layers of a map layer name (its
// contours, bands and legend are "<name>.Contours" and so on).
std::size_t items_on(S2D_Object& map, const std::string& layer_name) {
  // Items refer to their layer by number, so the names are first resolved to a set of IDs. The dot
  // is part of the prefix, which keeps a layer such as "Silt Top2.Contours" from counting for
  // "Silt Top".
  std::set<std::int64_t> layers;
  for (const auto& l : map.Header().Layers)
    if (l->Name.rfind(layer_name + ".", 0) == 0) layers.insert(l->ID);
  std::size_t drawn = 0;
  // The set holds an ID at most once, so count adds 1 for an item on a matching layer and 0 for
  // any other.
  for (TSCBase* item : map.Items()) drawn += layers.count(item->fLayer);
  return drawn;
}

// The elevation surface a scene file holds in the group of that name, as the
// viewer's scene reader loads it; the scene keeps the surface alive.
T3DElevGrid* surface_in(TS3DScene& scene, const std::filesystem::path& file, const std::string& group) {
  pugi::xml_document document;
  Load_Scene_File(file.string(), document);
  TSceneDocumentState state;
  Read_Scene_Document(document, scene, state);
  // The streamed message is evaluated only when the check fails, so front() is not reached while
  // the list is empty.
  EXPECT_TRUE(state.Warnings.empty()) << state.Warnings.front();
  // A depth-first walk with its own stack. The name is compared with the parent item and the
  // surface must be its direct child; a surface deeper down is found only under the name of the
  // item right above it.
  std::vector<TSceneTreeItem*> open{Scene_Roots(scene).Data};
  while (!open.empty()) {
    TSceneTreeItem* item = open.back();
    open.pop_back();
    for (std::int32_t i = 0; i < item->Count(); ++i) {
      TSceneTreeItem* child = item->Child(i);
      // An item with no data or data of another kind casts to null and is pushed, so the search
      // goes on below it.
      if (auto* grid = dynamic_cast<T3DElevGrid*>(child->Data()); grid && item->Text == group) return grid;
      open.push_back(child);
    }
  }
  // Records a failure but does not end the test, which is why callers assert that the pointer is
  // not null before they use it.
  ADD_FAILURE() << "no elevation surface in group " << group << " of " << file;
  return nullptr;
}

// The surface's lattice and nodes are the grid file's, node for node.
void expect_same_nodes(const T3DElevGrid& surface, TGrd& g) {
  // These asserts leave only this helper, not the calling test. The node counts must agree before
  // the loop, because indices taken from the grid are used on the surface's model as well.
  ASSERT_TRUE(surface.IsLoaded());
  ASSERT_EQ(surface.xnodes, g.X_Nodes);
  ASSERT_EQ(surface.ynodes, g.Y_Nodes);
  EXPECT_DOUBLE_EQ(surface.xmin, g.X_Min);
  EXPECT_DOUBLE_EQ(surface.ymin, g.Y_Min);
  EXPECT_DOUBLE_EQ(surface.xspacing, g.x_spacing);
  EXPECT_DOUBLE_EQ(surface.yspacing, g.y_spacing);
  for (std::int32_t i = 0; i < g.X_Nodes; ++i)
    for (std::int32_t j = 0; j < g.Y_Nodes; ++j) {
      // Undefined nodes are compared as a state, not as a number, so the two sides need not hold
      // the same marker value; defined nodes must agree as doubles.
      const double v = (*surface.Model)(i, j, 0);
      if (Is_No_Data(g.Node(i, j)))
        EXPECT_TRUE(Is_No_Data(v)) << i << "," << j;
      else
        EXPECT_DOUBLE_EQ(v, g.Node(i, j)) << i << "," << j;
    }
}

// Clay (G 3) from 40 to 50 below the Silt of every S borehole, so that the
// model's Silt ends where the boreholes say rather than at its floor.
class LithGridBatchTest : public LogsBatchTest {
 protected:
  void add_rows() override {
    db.Execute("INSERT INTO [LithType] ([Name], [GValue], [ShowInLegend]) VALUES ('Clay', 3, 1)");
    // The highest id is that of the row just inserted, provided that ids grow with each insert.
    const auto clay = Scalar("SELECT Max([LithTypeId]) FROM [LithType]").AsInteger();
    for (const int bhid : {s.S1, s.S2, s.S3, s.S4})
      db.Execute("INSERT INTO [Lithology] ([BhId], [LithTypeId], [Depth1], [Depth2]) VALUES (:b, :t, 40, 50)",
                 {{"b", TDbValue::Integer(bhid)}, {"t", TDbValue::Integer(clay)}});
  }
};

TEST_P(LithGridBatchTest, TopAndBaseGridsOfALithologyMeetItsContactsAtTheBoreholes) {
  // Elevations of the contacts from the database: ground 100 minus depths.
  const double ground = Scalar("SELECT [Elevation] FROM [Location] WHERE [Name] = 'S-1'").AsFloat();
  // One Min over all boreholes stands for the contact in each of them, so the unit has to start
  // and end at the same depths in every S borehole. A contact at depth 40 below ground at 100 is
  // expected at elevation 60.
  auto depth = [&](const char* unit, const char* edge) {
    return Scalar(std::string("SELECT Min([") + edge + "]) FROM [Lithology] INNER JOIN [LithType] ON "
                  "[Lithology].[LithTypeId] = [LithType].[LithTypeId] WHERE [LithType].[Name] = '" + unit + "'")
        .AsFloat();
  };
  struct {
    const char* command;
    const char* section;
    const char* unit;
    double expected;
  } const cases[] = {
      {"lith_top", "LITH_TOP", "Silt", ground - depth("Silt", "Depth1")},
      {"lith_base", "LITH_BASE", "Silt", ground - depth("Silt", "Depth2")},
      {"lith_base", "LITH_BASE", "Gravel", ground - depth("Gravel", "Depth2")},
  };
  for (const auto& c : cases) {
    const std::string grid_file = std::string(c.unit) + "_" + c.section + ".OvGrd";
    run(std::string(Logs_Project_Lines) +
        "DEFINE: LITHOMOD CREATE_NEW_MODEL Yes\n"
        "DEFINE: LITHOMOD NEW_MODEL_NAME Lith.OvMod\n"
        "DEFINE: GRIDMAP 2D Yes\n"
        "DEFINE: GRIDMAP REPORT No\n"
        "DEFINE: " + c.section + " LITH_UNIT " + c.unit + "\n" +
        "DEFINE: " + c.section + " OUTPUT_GRID " + grid_file + "\n" +
        "DEFINE: GENERAL 2D_OUTPUT " + c.unit + ".Ov2D\n" +
        "EXECUTE: " + c.command + "\n");
    // Ends the whole test, the remaining cases included, since without a successful run there is
    // no grid to open.
    ASSERT_EQ(exit_code, 0) << c.command << " " << c.unit << "\n" << errors;
    std::unique_ptr<TGrd> g = grid(grid_file);
    for (const TNodeAt& at : s_boreholes) EXPECT_NEAR(node_at(*g, at), c.expected, 1e-9) << c.unit << " " << at.borehole;
    // The plan view is drawn on a layer named after the surface.
    S2D_Object map(scUnknown, false, (site / (std::string(c.unit) + ".Ov2D")).string());
    // Both Silt cases write Silt.Ov2D, so the file is read straight after its own run and the
    // layer title tells top from base. The std::string makes this a comparison of text; two bare
    // char pointers would compare addresses.
    const std::string title = std::string(c.unit) + (c.section == std::string("LITH_TOP") ? " Top" : " Base");
    EXPECT_GT(items_on(map, title), 0u) << title;
  }
}

TEST_P(LithGridBatchTest, ALithologyNameOutsideTheTypeTableIsAnErrorAndWritesNoGrid) {
  // Names match exactly: "silt" is no type. Searching a stand-in code would
  // save the blocks of whatever holds it (with undefined nodes set to 0,
  // the whole unmodelled region) as this lithology's surface.
  for (const char* command : {"lith_top", "lith_base"}) {
    const std::string section = command == std::string("lith_top") ? "LITH_TOP" : "LITH_BASE";
    run(std::string(Logs_Project_Lines) +
        "DEFINE: LITHOMOD CREATE_NEW_MODEL Yes\n"
        "DEFINE: LITHOMOD NEW_MODEL_NAME Lith.OvMod\n"
        "DEFINE: NULL SET_UNDEFINED_TO_NULL No\n"
        "DEFINE: NULL UNDEFINED_G_VALUE 0\n"
        "DEFINE: GRIDMAP 2D No\n"
        "DEFINE: " + section + " LITH_UNIT silt\n" +
        "DEFINE: " + section + " OUTPUT_GRID None.OvGrd\n" +
        "EXECUTE: " + command + "\n");
    EXPECT_NE(exit_code, 0) << command;
    // The message must quote the name as the script spells it, which ties the failure to the
    // lookup and not to some other error in the script.
    EXPECT_NE(errors.find("The lithology \"silt\" is not in the lithology types table."), std::string::npos)
        << command << "\n" << errors;
    EXPECT_FALSE(fs::exists(site / "None.OvGrd")) << command;
  }
}

// S-2 gets one more temperature, so that the boreholes' statistics differ;
// an interval track holds no samples at all.
class StatMapBatchTest : public LogsBatchTest {
 protected:
  // Id of the interval track without samples, 0 until add_rows has run.
  int empty = 0;
  void add_rows() override {
    empty = add_type("IntervalType", "Empty");
    // This 100 becomes the highest temperature of S-2 and is the upper bound that the 3D
    // statistics test relies on.
    db.Execute("INSERT INTO [Point] ([PointTypeId], [BhId], [Depth], [Value], [X], [Y], [Z]) "
               "VALUES (:t, :b, 45, 100, 0, 0, -45)",
               {{"t", TDbValue::Integer(p.Temperature)}, {"b", TDbValue::Integer(s.S2)}});
  }
};

TEST_P(StatMapBatchTest, EachBoreholesStatisticIsGriddedAtTheBorehole) {
  // The temperatures of each borehole, read back from the database.
  std::map<std::string, std::vector<double>> values;
  // Read from the test's own database, not from the program's output, so the expected statistics
  // are computed independently of the command.
  for (const TNodeAt& at : {s_boreholes[0], s_boreholes[1], b1}) {
    TDbQuery q(db);
    q.SetSQL("SELECT [Value] FROM [Point] INNER JOIN [Location] ON [Point].[BhId] = [Location].[BhId] "
             "WHERE [Location].[Name] = '" + std::string(at.borehole) + "'");
    q.Open();
    for (q.First(); !q.Eof(); q.Next()) values[at.borehole].push_back(q.FieldByName("Value").AsFloat());
  }
  struct {
    int conversion;
    const char* title;
    // Needs at least one value: the maximum of an empty list cannot be dereferenced and the
    // average would divide by zero. Each borehole compared below must therefore have a
    // temperature.
    double (*statistic)(const std::vector<double>&);
  } const cases[] = {
      {2, "Highest Temperature", [](const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); }},
      {3, "Sum Temperature", [](const std::vector<double>& v) { return std::accumulate(v.begin(), v.end(), 0.0); }},
      {4, "Average Temperature",
       [](const std::vector<double>& v) { return std::accumulate(v.begin(), v.end(), 0.0) / v.size(); }},
  };
  for (const auto& c : cases) {
    run(std::string(Logs_Project_Lines) + "DEFINE: PDATA_STATMAP TRACK " + std::to_string(p.Temperature) + "\n" +
        "DEFINE: PDATA_STATMAP CONVERSION_TYPE " + std::to_string(c.conversion) + "\n" +
        "DEFINE: GRIDDING METHOD 8\n"
        "DEFINE: STATMAP GRID_NAME Stat.OvGrd\n"
        "DEFINE: GENERAL 2D_OUTPUT Stat.Ov2D\n"
        "EXECUTE: pdata_2d_statmap\n");
    // All cases write the same Stat.OvGrd, so a failed run must stop here; otherwise the grid of
    // the case before could be read in its place.
    ASSERT_EQ(exit_code, 0) << c.title << "\n" << errors;
    std::unique_ptr<TGrd> g = grid("Stat.OvGrd");
    for (const TNodeAt& at : {s_boreholes[0], s_boreholes[1], b1})
      EXPECT_NEAR(node_at(*g, at), c.statistic(values[at.borehole]), 1e-9) << c.title << " " << at.borehole;
    S2D_Object map(scUnknown, false, (site / "Stat.Ov2D").string());
    EXPECT_GT(items_on(map, c.title), 0u) << c.title;
  }
}

TEST_P(LithGridBatchTest, TheTopSurfaceOfALithologyGoesIntoASceneNodeForNode) {
  run(std::string(Logs_Project_Lines) +
      "DEFINE: LITHOMOD CREATE_NEW_MODEL Yes\n"
      "DEFINE: LITHOMOD NEW_MODEL_NAME Lith.OvMod\n"
      "DEFINE: GRIDMAP 2D No\n"
      "DEFINE: GRIDMAP 3D Yes\n"
      "DEFINE: GRIDMAP REPORT No\n"
      "DEFINE: LITH_TOP LITH_UNIT Clay\n"
      "DEFINE: LITH_TOP OUTPUT_GRID Clay_Top.OvGrd\n"
      "DEFINE: GENERAL 3D_OUTPUT Clay_Top.Du3Z\n"
      "EXECUTE: lith_top\n");
  ASSERT_EQ(exit_code, 0) << errors;
  std::unique_ptr<TGrd> g = grid("Clay_Top.OvGrd");
  // The clay's top lies at ground 100 minus its depth 40 in every S hole.
  for (const TNodeAt& at : s_boreholes) EXPECT_NEAR(node_at(*g, at), 60, 1e-9) << at.borehole;
  TS3DScene scene;
  // The group carries the same title as the plan view's layers, unit plus " Top".
  const T3DElevGrid* surface = surface_in(scene, site / "Clay_Top.Du3Z", "Clay Top");
  ASSERT_NE(surface, nullptr);
  // The grid was checked against the contacts above, so equality with it places the scene's
  // surface at the contacts too.
  expect_same_nodes(*surface, *g);
}

// The script runs the command twice, first with an empty grid name and then with a valid one. The
// second run uses another model name, so a Lith.OvMod on disk could only come from the first.
TEST_P(LithGridBatchTest, ASurfaceWithoutAGridNameSaysWhichBuildsNothingAndTheScriptGoesOn) {
  for (const char* section : {"LITH_TOP", "LITH_BASE"}) {
    // Adds the section to the failure messages below, most of which do not name it.
    SCOPED_TRACE(section);
    const std::string command = section == std::string("LITH_TOP") ? "lith_top" : "lith_base";
    // The second pass would otherwise find the Next.OvGrd of the first and succeed without having
    // written anything. Removing a file that does not exist is no error.
    fs::remove(site / "Lith.OvMod");
    fs::remove(site / "Next.OvGrd");
    run(std::string(Logs_Project_Lines) +
        "DEFINE: LITHOMOD CREATE_NEW_MODEL Yes\n"
        "DEFINE: LITHOMOD NEW_MODEL_NAME Lith.OvMod\n"
        "DEFINE: GRIDMAP 2D No\n"
        "DEFINE: " + section + " LITH_UNIT Silt\n" +
        "DEFINE: " + section + " OUTPUT_GRID \n" +
        "EXECUTE: " + command + "\n" +
        "DEFINE: LITHOMOD NEW_MODEL_NAME Next.OvMod\n"
        "DEFINE: " + section + " OUTPUT_GRID Next.OvGrd\n" +
        "EXECUTE: " + command + "\n");
    // The exit code stays 1 although the later command succeeds: going on with the script does not
    // hide the earlier error.
    EXPECT_EQ(exit_code, 1);
    EXPECT_NE(errors.find("No output grid file is named (" + std::string(section) + " OUTPUT_GRID)."),
              std::string::npos)
        << errors;
    EXPECT_FALSE(fs::exists(site / "Lith.OvMod")) << "a model was built for a surface that cannot be saved";
    EXPECT_TRUE(fs::exists(site / "Next.OvGrd")) << "the script stopped at the unnamed grid\n" << errors;
  }
}

// The parameterised tests run only through an instantiation like this one, which covers all tests
// of the fixture wherever they stand in the file.
INSTANTIATE_TEST_SUITE_P(SQLite, LithGridBatchTest, ::testing::Values(TDbProvider::SQLite));
TEST_P(StatMapBatchTest, AStatisticsSurfaceHoldsTheGridNodesColouredOverTheGridsOwnRange) {
  // A lattice on which no borehole stands on a node: inverse distances then
  // keep every node strictly inside the boreholes' range of highest values
  // (12 in B-1 up to 100 in S-2).
  run("DIMENSIONS: 0 400 40 0 320 40 45 115 10\n"
      "DEFINE: PROJECT HARDWIRE_DIMENSIONS Yes\n"
      "DEFINE: PDATA_STATMAP TRACK " + std::to_string(p.Temperature) + "\n" +
      "DEFINE: PDATA_STATMAP CONVERSION_TYPE 2\n"
      "DEFINE: GRIDDING METHOD 2\n"
      "DEFINE: STATMAP GRID_NAME Highest.OvGrd\n"
      "DEFINE: GRIDMAP FLAT_SURFACE No\n"
      "DEFINE: GRIDMAP SKIRT No\n"
      "DEFINE: GENERAL 3D_OUTPUT Highest.Du3Z\n"
      "EXECUTE: pdata_3d_statmap\n");
  ASSERT_EQ(exit_code, 0) << errors;
  std::unique_ptr<TGrd> g = grid("Highest.OvGrd");
  // The starting values lie beyond any expected temperature, so the first defined node replaces
  // both. Undefined nodes are skipped, or their marker would enter the range.
  double lowest = 1E300, highest = -1E300;
  for (std::int32_t i = 0; i < g->X_Nodes; ++i)
    for (std::int32_t j = 0; j < g->Y_Nodes; ++j)
      if (!Is_No_Data(g->Node(i, j))) {
        lowest = std::min(lowest, g->Node(i, j));
        highest = std::max(highest, g->Node(i, j));
      }
  // The strict bounds make the grid's range narrower than the boreholes' 12 to 100. A surface
  // coloured over the range of the samples would then fail the gmin and gmax checks below.
  ASSERT_GT(lowest, 12);
  ASSERT_LT(highest, 100);
  TS3DScene scene;
  const T3DElevGrid* surface = surface_in(scene, site / "Highest.Du3Z", "Highest Temperature");
  ASSERT_NE(surface, nullptr);
  expect_same_nodes(*surface, *g);
  // The scene stores its colour range to 15 significant digits.
  EXPECT_NEAR(surface->gmin, lowest, 1e-12 * highest);
  // The tolerance scales with the highest value: below 100 it is under 1e-10, while rounding to 15
  // digits moves such a value by less than 1e-12.
  EXPECT_NEAR(surface->gmax, highest, 1e-12 * highest);
}

// The track exists but holds no rows, so there is nothing to grid. The test looks only at the
// files: neither the scene nor the grid it would be built from may appear.
TEST_P(StatMapBatchTest, AStatisticsSurfaceOfATrackWithoutSamplesWritesNoScene) {
  run(std::string(Logs_Project_Lines) + "DEFINE: IDATA_STATMAP TRACK " + std::to_string(empty) + "\n" +
      "DEFINE: STATMAP GRID_NAME None.OvGrd\n"
      "DEFINE: GENERAL 3D_OUTPUT None.Du3Z\n"
      "EXECUTE: idata_3d_statmap\n");
  EXPECT_FALSE(std::filesystem::exists(site / "None.Du3Z"));
  EXPECT_FALSE(std::filesystem::exists(site / "None.OvGrd"));
}

INSTANTIATE_TEST_SUITE_P(SQLite, StatMapBatchTest, ::testing::Values(TDbProvider::SQLite));

}  // namespace
}  // namespace ov_test
