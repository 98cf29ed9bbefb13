// Structure surfaces of the stratigraphy and models between listed grids, run
// by the built program from scripts on the tilted diagram sample: S-1 (50, 50)
// and S-3 (50, 250) stand at 100, S-2 (350, 50) and S-4 (350, 250) at 115, the
// ground rising 0.05 a unit eastwards; in each Sand 0-10, Clay 10-25, Rock
// 25-40. Every contact surface is the plane z = top + 0.05 (x - 50), which
// triangulation of the four collars gives exactly inside them.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "datasheet/super_grid.h"
#include "lithology_logs/batch_project.h"
#include "modeling/base64.h"
#include "plot2d/s2d_object.h"
#include "plot2d/sc_base.h"
#include "plot2d/sc_header7.h"

namespace ov_test {
namespace {

namespace fs = std::filesystem;

// An embedded grid of a scene element: its lattice and nodes (x outer).
struct TEmbedded {
  double x = 0, y = 0, dx = 0, dy = 0;
  int nx = 0, ny = 0;
  std::vector<double> nodes;
  double at(double px, double py) const {
    const int i = static_cast<int>(std::lround((px - x) / dx)), j = static_cast<int>(std::lround((py - y) / dy));
    return nodes.at(static_cast<std::size_t>(i * ny + j));
  }
};

TEmbedded embedded(pugi::xml_node grid) {
  TEmbedded g;
  g.x = grid.child("X").text().as_double();
  g.y = grid.child("Y").text().as_double();
  g.dx = grid.child("X_SPACING").text().as_double();
  g.dy = grid.child("Y_SPACING").text().as_double();
  g.nx = grid.child("X_NODES").text().as_int();
  g.ny = grid.child("Y_NODES").text().as_int();
  g.nodes.resize(static_cast<std::size_t>(g.nx * g.ny));
  Base64_Decode(grid.child_value("DATA"), reinterpret_cast<std::uint8_t*>(g.nodes.data()),
                g.nodes.size() * sizeof(double));
  return g;
}

// The named children of a scene group, in order.
std::vector<std::string> group_names(pugi::xml_node group) {
  std::vector<std::string> names;
  for (pugi::xml_node child : group.children("GROUP")) names.push_back(child.attribute("Name").as_string());
  return names;
}

pugi::xml_node group_named(const pugi::xml_document& scene, const std::string& name) {
  return scene.select_node(("//GROUP[@Name='" + name + "']").c_str()).node();
}

double plane(double top, double x) { return top + 0.05 * (x - 50); }

// The contacts gridded by triangulation on the project lattice (50 apart).
const char* const Structure_Lines =
    "DEFINE: GRIDDING METHOD 1\nDEFINE: DECLUSTER_XYZ ACTIVE No\nDEFINE: STRAT_PREF INFER_PARTIAL_CONTACTS No\n"
    "DEFINE: STRAT_PREF INFER_MISSING_CONTACTS No\nDEFINE: STRAT_PREF INSERT_MISSING_UNITS No\n"
    "DEFINE: CAGE PLOT_CAGE No\nDEFINE: ADD_3D_LOGS PLOT_LOGS No\n";

class StructureSurfacesBatchTest : public LogsBatchTest {
 protected:
  StructureSurfacesBatchTest() { tilted = true; }
  int marl = 0;
  void add_rows() override {
    // Marl under the Rock of two boreholes only: two contacts make no surface.
    db.Execute("INSERT INTO [StratType] ([Name], [GValue], [ShowInLegend]) VALUES ('Marl', 4, 1)");
    marl = static_cast<int>(Scalar("SELECT Max([StratTypeId]) FROM [StratType]").AsInteger());
    for (const int bhid : {s.S1, s.S2})
      db.Execute("INSERT INTO [Stratigraphy] ([BhId], [StratTypeId], [Depth1], [Depth2]) VALUES (:b, :t, 40, 45)",
                 {{"b", TDbValue::Integer(bhid)}, {"t", TDbValue::Integer(marl)}});
    db.Execute("UPDATE [StratType] SET [Background] = 32768 WHERE [Name] = 'Clay'");
  }
  std::string project(const std::string& lines) { return std::string(Logs_Project_Lines) + Structure_Lines + lines; }
};

// The top of Sand as a map and the base of Clay as a scene surface: the grids
// hold the planes through the collars, the map is drawn on the "Structure"
// layers and the scene surface stands in the unit's group, flat when asked.
// A unit the type table lacks makes neither grid nor picture.
TEST_P(StructureSurfacesBatchTest, OneUnitsContactsBecomeAStructureMapOrSurface) {
  run(project("DEFINE: 2D_STRUCTURE STRAT_UNIT sand\nDEFINE: 2D_STRUCTURE SUPERFACE Yes\n"
              "DEFINE: 2D_STRUCTURE GRID_NAME SandTop.OvGrd\nDEFINE: COLORFILL INCLUDE_COLORFILL Yes\n"
              "DEFINE: GENERAL 2D_OUTPUT Structure.Ov2D\nEXECUTE: structure_2d\n"));
  ASSERT_EQ(exit_code, 0) << errors;
  std::unique_ptr<TGrd> top = grid("SandTop.OvGrd");
  for (const auto& [x, y] : std::vector<std::pair<int, int>>{{1, 1}, {7, 1}, {4, 3}, {7, 5}})
    EXPECT_NEAR(top->Node(x, y), plane(100, 50.0 * x), 1e-3) << x << "," << y;
  S2D_Object map(scUnknown, false, (site / "Structure.Ov2D").string());
  std::size_t drawn = 0;
  std::set<std::int64_t> layers;
  for (const auto& l : map.Header().Layers)
    if (l->Name.rfind("Structure", 0) == 0) layers.insert(l->ID);
  for (TSCBase* item : map.Items()) drawn += layers.count(item->fLayer);
  EXPECT_GT(drawn, 0u);

  const std::string clay_base =
      "DEFINE: 3D_STRUCTURE STRAT_UNIT Clay\nDEFINE: 3D_STRUCTURE SUPERFACE No\n"
      "DEFINE: 3D_STRUCTURE GRID_NAME ClayBase.OvGrd\nDEFINE: GRIDMAP SKIRT No\nDEFINE: GENERAL 3D_OUTPUT Clay.Du3Z\n";
  run(project(clay_base + "DEFINE: GRIDMAP FLAT_SURFACE No\nEXECUTE: structure_3d\n"));
  ASSERT_EQ(exit_code, 0) << errors;
  {
    pugi::xml_document scene;
    ASSERT_TRUE(scene.load_file((site / "Clay.Du3Z").c_str()));
    const pugi::xml_node surface = group_named(scene, "Clay Structure").child("ELEVGRID");
    ASSERT_TRUE(surface);
    const TEmbedded g = embedded(surface.child("GRID"));
    EXPECT_NEAR(g.at(200, 150), plane(75, 200), 1e-3);
    EXPECT_NEAR(g.at(350, 250), plane(75, 350), 1e-3);
  }
  run(project(clay_base + "DEFINE: GRIDMAP FLAT_SURFACE Yes\nDEFINE: GRIDMAP FLAT_SURFACE_ELEVATION 40\n"
                          "EXECUTE: structure_3d\n"));
  ASSERT_EQ(exit_code, 0) << errors;
  {
    pugi::xml_document scene;
    ASSERT_TRUE(scene.load_file((site / "Clay.Du3Z").c_str()));
    const pugi::xml_node flat = group_named(scene, "Clay Structure").child("FLATGRID");
    ASSERT_TRUE(flat);
    EXPECT_DOUBLE_EQ(flat.child("ELEVATION").text().as_double(), 40);
  }

  fs::remove(site / "Clay.Du3Z");
  run(project("DEFINE: 3D_STRUCTURE STRAT_UNIT Granite\nDEFINE: 3D_STRUCTURE GRID_NAME Granite.OvGrd\n"
              "DEFINE: GENERAL 3D_OUTPUT Clay.Du3Z\nEXECUTE: structure_3d\n"));
  EXPECT_NE(exit_code, 0);
  EXPECT_NE(errors.find("The stratigraphic unit \"Granite\" is not in the stratigraphy types table."),
            std::string::npos)
      << errors;
  EXPECT_FALSE(fs::exists(site / "Granite.OvGrd"));
  EXPECT_FALSE(fs::exists(site / "Clay.Du3Z"));
}

// Every unit's top contacts in unit order, each gridded into the project grid
// named after it and drawn in one scene; Marl, with two contacts, is left out
// with a warning.
TEST_P(StructureSurfacesBatchTest, EveryUnitsTopContactsBecomeSurfacesInOneScene) {
  run(project("DEFINE: GENERAL 3D_OUTPUT Contacts.Du3Z\nEXECUTE: contacts_3d\n"));
  ASSERT_EQ(exit_code, 0) << errors;
  EXPECT_NE(errors.find("Unable to generate surface for Marl.  Only 2 point(s) after declustering."),
            std::string::npos)
      << errors;
  pugi::xml_document scene;
  ASSERT_TRUE(scene.load_file((site / "Contacts.Du3Z").c_str()));
  const pugi::xml_node contacts = group_named(scene, "Stratigraphic Contacts");
  ASSERT_TRUE(contacts);
  EXPECT_EQ(group_names(contacts), (std::vector<std::string>{"Sand", "Clay", "Rock"}));
  const struct {
    const char* unit;
    double top;
  } units[] = {{"Sand", 100}, {"Clay", 90}, {"Rock", 75}};
  for (const auto& u : units) {
    const pugi::xml_node surface = group_named(scene, u.unit).child("ELEVGRID");
    ASSERT_TRUE(surface) << u.unit;
    EXPECT_NEAR(embedded(surface.child("GRID")).at(200, 150), plane(u.top, 200), 1e-3) << u.unit;
    // The project grid of the unit holds the same surface.
    std::unique_ptr<TGrd> g = grid(std::string(u.unit) + ".OvGrd");
    EXPECT_NEAR(g->Node(7, 5), plane(u.top, 350), 1e-3) << u.unit;
  }
  EXPECT_FALSE(fs::exists(site / "Marl.OvGrd"));
}

// The units the datasheet lists between their grids: as they lie, raised by
// n times a uniform distance, or by the running sum of the rows' offsets;
// the raised copies never reach the project folder and the sources stay.
TEST_P(StructureSurfacesBatchTest, ListedGridPairsBecomeAnExplodedStratigraphicModel) {
  auto flat_grid = [&](const std::string& name, double value) {
    TGrd g;
    g.AllocateNewGrid(blok_type{0, 400, 100, 5, 0, 300, 100, 4});
    for (int x = 0; x < 5; ++x)
      for (int y = 0; y < 4; ++y) g.Save_Node(x, y, value);
    ASSERT_TRUE(g.Save((site / name).string()));
  };
  flat_grid("UpperTop.OvGrd", 100);
  flat_grid("UpperBase.OvGrd", 90);
  flat_grid("LowerBase.OvGrd", 70);
  {
    TSuperGrid sheet(Generic_Personality);
    sheet.Clear(8, 6);
    const std::vector<std::vector<std::string>> rows = {
        {"Upper", "UpperTop.OvGrd", "UpperBase.OvGrd", "255", "0", "5"},
        {"Lower", "UpperBase.OvGrd", "LowerBase.OvGrd", "65280", "2", "7"}};
    for (std::size_t r = 0; r < rows.size(); ++r)
      for (std::size_t c = 0; c < rows[r].size(); ++c)
        sheet.Set_Cells(static_cast<std::int32_t>(c) + 2, sheet.Grid_Row_Of(static_cast<std::int32_t>(r) + 1),
                        rows[r][c]);
    // The least thickness is a length: its column carries a unit.
    sheet.Set_ColType(6, TSuperGrid::Get_ColType(Linear_Meters));
    sheet.Set_ColUnit(6, Linear_Meters);
    sheet.XML_Save((site / "Units.ovDat").string(), false);
  }
  const std::string list =
      "DATASHEET: Units.ovDat\nDEFINE: GRIDS_TO_STRAT TITLE_COLUMN 2\nDEFINE: GRIDS_TO_STRAT SUPERFACE_COLUMN 3\n"
      "DEFINE: GRIDS_TO_STRAT SUBFACE_COLUMN 4\nDEFINE: GRIDS_TO_STRAT COLOR_COLUMN 5\n"
      "DEFINE: GRIDS_TO_STRAT CUTOFF_COLUMN 6\nDEFINE: GRIDS_TO_STRAT OFFSET_COLUMN 7\n"
      "DEFINE: GRIDS_TO_STRAT SEPARATION_DISTANCE 10\nDEFINE: GENERAL 3D_OUTPUT Model.Du3Z\n";
  const struct {
    const char* options;
    double raised[2];
  } cases[] = {
      {"DEFINE: GRIDS_TO_STRAT EXPLODE No\n", {0, 0}},
      {"DEFINE: GRIDS_TO_STRAT EXPLODE Yes\nDEFINE: GRIDS_TO_STRAT UNIFORM_SPACING Yes\n", {10, 20}},
      {"DEFINE: GRIDS_TO_STRAT EXPLODE Yes\nDEFINE: GRIDS_TO_STRAT UNIFORM_SPACING No\n", {5, 12}},
  };
  const double tops[2] = {100, 90}, bases[2] = {90, 70};
  for (const auto& c : cases) {
    run(project(list + c.options + "EXECUTE: grids_to_strat\n"));
    ASSERT_EQ(exit_code, 0) << c.options << errors;
    pugi::xml_document scene;
    ASSERT_TRUE(scene.load_file((site / "Model.Du3Z").c_str()));
    const pugi::xml_node model = group_named(scene, "Stratigraphic Model");
    ASSERT_TRUE(model);
    std::vector<pugi::xml_node> units;
    for (pugi::xml_node u : model.children("STRATUNIT")) units.push_back(u);
    ASSERT_EQ(units.size(), 2u) << c.options;
    for (std::size_t k = 0; k < 2; ++k) {
      EXPECT_STREQ(units[k].child_value("NAME"), k == 0 ? "Upper" : "Lower");
      EXPECT_NEAR(embedded(units[k].child("TOP_MGRID")).at(200, 100), tops[k] + c.raised[k], 1e-9) << c.options;
      EXPECT_NEAR(embedded(units[k].child("BASE_MGRID")).at(200, 100), bases[k] + c.raised[k], 1e-9) << c.options;
    }
    EXPECT_NEAR(units[1].child("MIN_THICK").child("HEIGHT").text().as_double(), 2, 1e-9);
    for (const auto& entry : fs::directory_iterator(site))
      EXPECT_EQ(entry.path().filename().string().find("_offset"), std::string::npos) << entry.path();
  }
  std::unique_ptr<TGrd> source = grid("UpperBase.OvGrd");
  EXPECT_EQ(source->Node(2, 1), 90);

  // A list none of whose grids are in the project folder makes no scene.
  fs::remove(site / "Model.Du3Z");
  for (const char* name : {"UpperTop.OvGrd", "UpperBase.OvGrd", "LowerBase.OvGrd"}) fs::remove(site / name);
  run(project(list + "EXECUTE: grids_to_strat\n"));
  EXPECT_NE(exit_code, 0);
  EXPECT_FALSE(fs::exists(site / "Model.Du3Z"));
}

INSTANTIATE_TEST_SUITE_P(SQLite, StructureSurfacesBatchTest, ::testing::Values(TDbProvider::SQLite));

}  // namespace
}  // namespace ov_test
