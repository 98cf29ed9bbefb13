// The thickness plan maps and the control points of a general model, run by
// the built program from .ocl scripts on a copy of the section sample. The
// grids each map draws are read back and checked node by node.

#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/text_conversions.h"
#include "datasheet/super_grid.h"
#include "graphics_tables/raster_functions.h"
#include "graphics_tables/raster_image.h"
#include "modeling/block/solid.h"
#include "modeling/grid/grd.h"
#include "modeling_building/section_batch_site.h"
#include "plot2d/s2d_object.h"
#include "plot2d/sc_header7.h"
#include "plot2d/sc_layer.h"
#include "plot2d/sc_polyfill.h"
#include "plot2d/sc_text.h"
#include "support/test_environment.h"

namespace ov_test {
namespace {

namespace fs = std::filesystem;

// The project lattice: 0..400 by 50 in x, 0..300 by 50 in y, so that every
// borehole of the sample stands on a node.
const char* const Plan_Project_Lines =
    "DIMENSIONS: 0 400 50 0 300 50 40 120 20\n"
    "DEFINE: PROJECT HARDWIRE_DIMENSIONS Yes\n"
    "DEFINE: GRIDDING METHOD 2\n"
    "DEFINE: DECLUSTER_XYZ ACTIVE No\n"
    "DEFINE: BM_MAP INCLUDE_BOREHOLES Yes\n"
    "DEFINE: COLORFILL INCLUDE_COLORFILL Yes\n"
    "DEFINE: CONTOURS INCLUDE_CONTOURS No\n"
    "DEFINE: MAP_BORDER PLOT_BORDER No\n";

class PlanBatchTest : public SectionBatchSiteTest {
 protected:

  void SetUp() override {
    SectionBatchSiteTest::SetUp();
    if (IsSkipped()) return;
    // The aquifer "Main" 5 to 20 below the ground in every borehole but S-6,
    // where it reaches 30.
    db.Execute("INSERT INTO [AquiferType] ([Name], [GValue]) VALUES ('Main', 1)");
    const int main_aquifer = static_cast<int>(Scalar("SELECT Max([AquiferTypeId]) FROM [AquiferType]").AsInteger());
    for (const int hole : {s.S1, s.S2, s.S3, s.S4, S5, S6})
      db.Execute("INSERT INTO [Aquifer] ([BhId], [AquiferTypeId], [Depth1], [Depth2]) VALUES (:b, :a, 5, :d)",
                 {{"b", TDbValue::Integer(hole)},
                  {"a", TDbValue::Integer(main_aquifer)},
                  {"d", TDbValue::Real(hole == S6 ? 30 : 20)}});
    Make_Site("Plan");
  }

  TGrd grid(const fs::path& file) {
    TGrd g;
    std::string name = file.string();
    EXPECT_TRUE(g.Load(name, "")) << file;
    return g;
  }
  static double at(TGrd& g, double x, double y) { return g.Node(g.X_Local(x), g.Y_Local(y)); }
  // A file of the project folder whose name holds both parts.
  fs::path project_file(const std::string& part, const std::string& ending) {
    for (const auto& entry : fs::directory_iterator(site)) {
      const std::string name = entry.path().filename().string();
      if (name.find(part) != std::string::npos && name.size() >= ending.size() &&
          name.compare(name.size() - ending.size(), ending.size(), ending) == 0)
        return entry.path();
    }
    ADD_FAILURE() << "no file with " << part << " ending in " << ending;
    return {};
  }
  // A model on the project lattice, 40 to 120 by 20 high, every node fill.
  static TSolid lattice_model(float fill) {
    TSolid model;
    model.x_min = 0, model.y_min = 0, model.z_min = 40;
    model.x_spacing = model.y_spacing = 50, model.z_spacing = 20;
    model.X_Nodes = 9, model.Y_Nodes = 7, model.Z_Nodes = 5;
    model.x_max = 400, model.y_max = 300, model.z_max = 120;
    model.Initialize(fill);
    return model;
  }
  // The background colour of each class cell of a plan, by the cell's
  // rounded centre.
  std::map<std::pair<long, long>, TColor> class_cells(const std::string& document) {
    std::map<std::pair<long, long>, TColor> cells;
    S2D_Object plot(scUnknown, false, (site / document).string());
    for (TSCBase* item : Section_Items_Of(plot, "TSCPolyfill", 0)) {
      double x = 0, y = 0;
      for (int i = 0; i < item->Count(); ++i)
        x += item->Vertices()[i].x / item->Count(), y += item->Vertices()[i].y / item->Count();
      cells[{std::lround(x), std::lround(y)}] = static_cast<TSCPolyfill*>(item)->fPattern.Background;
    }
    return cells;
  }
  // The number of items on the layers whose names begin with the prefix.
  std::size_t items_on_layers(const std::string& document, const std::string& prefix) {
    S2D_Object plot(scUnknown, false, (site / document).string());
    std::set<std::int64_t> ids;
    for (const auto& layer : plot.Header().Layers)
      if (layer->Name.rfind(prefix, 0) == 0) ids.insert(layer->ID);
    std::size_t count = 0;
    for (TSCBase* item : plot.Items()) count += ids.count(item->fLayer);
    return count;
  }
};

struct TBoreholeNode {
  const char* name;
  double x, y, sand_thickness;
};
// Sand 0-10 in S-1 to S-4, 0-4 in S-5, 0-16 in S-6.
const TBoreholeNode Sample_Nodes[] = {{"S-1", 50, 50, 10},  {"S-2", 350, 50, 10}, {"S-3", 50, 250, 10},
                                      {"S-4", 350, 250, 10}, {"S-5", 200, 50, 4},  {"S-6", 200, 250, 16}};

TEST_P(PlanBatchTest, AnIsopachIsTheUpperContactLessTheLowerAndNegativeThicknessCanBeCut) {
  // Sand's top less Clay's top is the sand's thickness; the other way round
  // it is negative, which the filter turns to 0.
  run(std::string(Plan_Project_Lines) +
      "DEFINE: ISOPACH SAVE_GRID Yes\n"
      "DEFINE: ISOPACH SUPERFACE sand\nDEFINE: ISOPACH SUPERFACE_TOP Yes\n"
      "DEFINE: ISOPACH SUBFACE Clay\nDEFINE: ISOPACH SUBFACE_TOP Yes\n"
      "DEFINE: ISOPACH FILTER_NEGATIVE Yes\n"
      "DEFINE: ISOPACH GRID_NAME Sand.OvGrd\n"
      "DEFINE: GENERAL 2D_OUTPUT Sand.Ov2D\nEXECUTE: isopach\n"
      "DEFINE: ISOPACH SUPERFACE Clay\nDEFINE: ISOPACH SUBFACE Sand\n"
      "DEFINE: ISOPACH FILTER_NEGATIVE No\n"
      "DEFINE: ISOPACH GRID_NAME Negative.OvGrd\n"
      "DEFINE: GENERAL 2D_OUTPUT Negative.Ov2D\nEXECUTE: isopach\n"
      "DEFINE: ISOPACH FILTER_NEGATIVE Yes\n"
      "DEFINE: ISOPACH GRID_NAME Cut.OvGrd\n"
      "DEFINE: GENERAL 2D_OUTPUT Cut.Ov2D\nEXECUTE: isopach\n");
  ASSERT_EQ(exit_code, 0) << errors;
  TGrd sand = grid(site / "Sand.OvGrd"), negative = grid(site / "Negative.OvGrd"), cut = grid(site / "Cut.OvGrd");
  ASSERT_EQ(sand.X_Nodes, 9);
  ASSERT_EQ(sand.Y_Nodes, 7);
  for (const TBoreholeNode& b : Sample_Nodes) {
    EXPECT_NEAR(at(sand, b.x, b.y), b.sand_thickness, 1e-6) << b.name;
    EXPECT_NEAR(at(negative, b.x, b.y), -b.sand_thickness, 1e-6) << b.name;
  }
  int nodes = 0;
  for (int i = 0; i < 9; ++i)
    for (int j = 0; j < 7; ++j) {
      const double n = negative.Node(i, j), c = cut.Node(i, j);
      ASSERT_EQ(n < -1e26, c < -1e26) << "a null stays null: " << i << ", " << j;
      if (n < -1e26) continue;
      ++nodes;
      EXPECT_NEAR(c, n < 0 ? 0 : n, 1e-9) << i << ", " << j;
      EXPECT_NEAR(sand.Node(i, j), -n, 1e-6) << i << ", " << j;
    }
  EXPECT_GT(nodes, 40);
  EXPECT_GT(items_on_layers("Sand.Ov2D", "Isopach"), 0u);
}

TEST_P(PlanBatchTest, AnIsopachOfAUnitNotInTheTypesTableFailsSaysWhyAndWritesNoMap) {
  run(std::string(Plan_Project_Lines) +
      "DEFINE: ISOPACH SAVE_GRID Yes\nDEFINE: ISOPACH GRID_NAME Missing.OvGrd\n"
      "DEFINE: ISOPACH SUPERFACE Sand\nDEFINE: ISOPACH SUBFACE Granite\n"
      "DEFINE: GENERAL 2D_OUTPUT Missing.Ov2D\nEXECUTE: isopach\n");
  EXPECT_NE(exit_code, 0);
  EXPECT_NE(errors.find("The stratigraphic unit \"Granite\" is not in the stratigraphy types table."), std::string::npos)
      << errors;
  EXPECT_FALSE(fs::exists(site / "Missing.Ov2D"));
  EXPECT_FALSE(fs::exists(site / "Missing.OvGrd"));
}

TEST_P(PlanBatchTest, AnAquiferPlanDrawsTheGridOfTheMapTypeAndAnUnknownAquiferDrawsNoGrid) {
  run(std::string(Plan_Project_Lines) +
      "DEFINE: AQ_UNITS TRACK main\n"
      "DEFINE: AQ_PLAN MAP_TYPE 1\n"
      "DEFINE: GENERAL 2D_OUTPUT Top.Ov2D\nEXECUTE: aq_plan\n"
      "DEFINE: AQ_PLAN MAP_TYPE 0\n"
      "DEFINE: GENERAL 2D_OUTPUT Isopach.Ov2D\nEXECUTE: aq_plan\n"
      "DEFINE: AQ_UNITS TRACK Perched\n"
      "DEFINE: GENERAL 2D_OUTPUT None.Ov2D\nEXECUTE: aq_plan\n");
  ASSERT_EQ(exit_code, 0) << errors;
  TGrd top = grid(project_file("Main", "top.OvGrd")), isopach = grid(project_file("Main", "isopach.OvGrd"));
  for (const TBoreholeNode& b : Sample_Nodes) {
    EXPECT_NEAR(at(top, b.x, b.y), Sample_Ground(true, b.x) - 5, 1e-6) << b.name;
    EXPECT_NEAR(at(isopach, b.x, b.y), std::string(b.name) == "S-6" ? 25 : 15, 1e-6) << b.name;
  }
  EXPECT_GT(items_on_layers("Top.Ov2D", "Aquifer Superface"), 0u);
  EXPECT_EQ(items_on_layers("Top.Ov2D", "Aquifer Isopach"), 0u);
  EXPECT_GT(items_on_layers("Isopach.Ov2D", "Aquifer Isopach"), 0u);
  // The unknown aquifer's map holds the borehole locations and nothing of a grid.
  EXPECT_GT(items_on_layers("None.Ov2D", "Aquifer Isopach.Boreholes"), 0u);
  EXPECT_EQ(items_on_layers("None.Ov2D", "Aquifer Isopach") - items_on_layers("None.Ov2D", "Aquifer Isopach.Boreholes"),
            0u);
}

TEST_P(PlanBatchTest, ALithologyIsopachSpansTheHighestTopToTheLowestBaseOfTheLithology) {
  // Gravel (G 1) in the model: columns with one run, with two runs apart
  // (the isopach spans the gap), and columns without gravel (null).
  TSolid model = lattice_model(2);
  std::map<std::pair<int, int>, double> expected;
  for (int i = 0; i < 9; ++i)
    for (int j = 0; j < 7; ++j) {
      if ((i + j) % 4 == 0) continue;  // no gravel
      const int low = (i + 2 * j) % 3, high = low + (i % 2);
      for (int k = low; k <= high; ++k) model.Save_Node(i, j, k, 1);
      double thickness = (high - low + 1) * 20.0;
      if (i == 4 && j == 3) {
        model.Save_Node(i, j, 4, 1);  // a second run at the top
        thickness = (4 - low + 1) * 20.0;
      }
      expected[{i, j}] = thickness;
    }
  ASSERT_TRUE(model.save_model((site / "Lith.OvMod").string()));
  run(std::string(Plan_Project_Lines) +
      "DEFINE: LITH_ISOPACH_2D MODEL_NAME Lith.OvMod\n"
      "DEFINE: LITH_ISOPACH_2D LITH_UNIT gravel\n"
      "DEFINE: LITH_ISOPACH_2D OUTPUT_GRID Gravel.OvGrd\n"
      "DEFINE: GENERAL 2D_OUTPUT Gravel.Ov2D\nEXECUTE: lith_isopach_2d\n");
  ASSERT_EQ(exit_code, 0) << errors;
  TGrd gravel = grid(site / "Gravel.OvGrd");
  ASSERT_EQ(gravel.X_Nodes, 9);
  ASSERT_EQ(gravel.Y_Nodes, 7);
  for (int i = 0; i < 9; ++i)
    for (int j = 0; j < 7; ++j) {
      const auto found = expected.find({i, j});
      if (found == expected.end())
        EXPECT_LT(gravel.Node(i, j), -1e26) << i << ", " << j;
      else
        EXPECT_NEAR(gravel.Node(i, j), found->second, 1e-4) << i << ", " << j;
    }
  EXPECT_GT(items_on_layers("Gravel.Ov2D", "Lithology Isopach"), 0u);
}

TEST_P(PlanBatchTest, VerticalPanelsBecomeARockColourModelWithTheColumnsAndModelNamedOnItsForm) {
  // One panel standing along y = 150 from x = 0 to 400, 40 to 120 high: a
  // picture red in its left half and blue in its right.
  TOvGraphic image(40, 8);
  image.Fill(0xFF0000);
  for (int x = 0; x < 20; ++x)
    for (int y = 0; y < 8; ++y) image.Set_Pixel(x, y, 0x0000FF);
  ASSERT_TRUE(Save_Bmp_File(image, (site / "panel.bmp").string(), pf24bit));
  TSuperGrid sheet(Generic_Personality);
  sheet.Clear(10, 10);
  for (int c : {2, 3, 5, 6}) sheet.Define_Column(c, "XY", ctXY, XY_LCS_Meters);
  for (int c : {4, 7}) sheet.Define_Column(c, "Z", ctZValue, Linear_Meters);
  const char* const cells[] = {"0", "150", "40", "400", "150", "120", "panel.bmp"};
  for (int c = 0; c < 7; ++c) sheet.Add(c + 2, sheet.Grid_Row_Of(1), cells[c]);
  sheet.XML_Save((site / "Panels.ovDat").string(), false);

  run(std::string(Plan_Project_Lines) +
      "DATASHEET: Panels.ovDat\n"
      "DEFINE: V_PANELS X1_COLUMN 2\nDEFINE: V_PANELS Y1_COLUMN 3\nDEFINE: V_PANELS Z1_COLUMN 4\n"
      "DEFINE: V_PANELS X2_COLUMN 5\nDEFINE: V_PANELS Y2_COLUMN 6\nDEFINE: V_PANELS Z2_COLUMN 7\n"
      "DEFINE: V_PANELS FILE_COLUMN 8\n"
      "DEFINE: V_PANELS_TO_SOLID NEW_MODEL Yes\nDEFINE: V_PANELS_TO_SOLID NEW_MODEL_NAME Panels.OvMod\n"
      "DEFINE: IMAGE_SAMPLING X_INCREMENT 2\nDEFINE: IMAGE_SAMPLING Y_INCREMENT 2\n"
      "DEFINE: MODEL_DISPLAY INCLUDE_DIAGRAM No\n"
      // Inverse distance over the closest points: the isotropic default
      // gives the square root of the weighted mean, which is no colour.
      "DEFINE: MOD ALGORITHM 8\n"
      "EXECUTE: v_panels_to_solid\n");
  ASSERT_EQ(exit_code, 0) << errors;
  TSolid model;
  std::string name = (site / "Panels.OvMod").string();
  ASSERT_TRUE(model.Load_Model(name, true)) << errors;
  // The nodes on the panel's line take the colour of the picture's half
  // they lie in (colours as the program stores them, red in the low byte).
  const auto at = [&](double x) {
    const auto i = static_cast<std::int32_t>(std::lround((x - model.x_min) / model.x_spacing));
    const auto j = static_cast<std::int32_t>(std::lround((150 - model.y_min) / model.y_spacing));
    const auto k = static_cast<std::int32_t>(std::lround((80 - model.z_min) / model.z_spacing));
    return static_cast<std::int64_t>(model.node(i, j, k));
  };
  EXPECT_EQ(at(50), 0x0000FF) << errors;
  EXPECT_EQ(at(350), 0xFF0000);
}

TEST_P(PlanBatchTest, AGeneralModelShowsTheDatasheetPointsThatPassTheSpatialFilter) {
  TSolid model = lattice_model(0);
  for (int i = 0; i < 9; ++i) model.Save_Node(i, 0, 0, static_cast<float>(i));
  ASSERT_TRUE(model.save_model((site / "Grade.OvMod").string()));
  TSuperGrid sheet(Generic_Personality);
  sheet.Clear(10, 10);
  sheet.Define_Column(2, "X", ctXY, XY_LCS_Meters);
  sheet.Define_Column(3, "Y", ctXY, XY_LCS_Meters);
  sheet.Define_Column(4, "Z", ctZValue, Linear_Meters);
  const double points[][3] = {{120, 80, 60}, {300, 210, 95.5}, {390, 20, 70}, {10, 290, 110}};
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 3; ++c) sheet.Add(c + 2, sheet.Grid_Row_Of(r + 1), std::to_string(points[r][c]));
  // A row switched off stays out as well.
  for (int c = 0; c < 3; ++c) sheet.Add(c + 2, sheet.Grid_Row_Of(5), "200");
  sheet.Add(1, sheet.Grid_Row_Of(5), "0");
  sheet.XML_Save((site / "Points.ovDat").string(), false);
  // The spatial filter keeps x from 0 to 350. Its options belong to the
  // Rules & Filters group of the options form, not to a menu a script can
  // define, so the project's settings hold them.
  fs::create_directories(site / "System");
  write_file(site / "System" / "Menus.Ini",
             "\xEF\xBB\xBF[SPATIAL_FILTER]\r\nACTIVE=1\r\nX_FILTER=1\r\nX_MIN=0\r\nX_MAX=350\r\n");

  run(std::string(Plan_Project_Lines) +
      "DATASHEET: Points.ovDat\n"
      "DEFINE: SYS PROJECT_MANAGER_SOLID Grade.OvMod\n"
      "DEFINE: MODEL_DISPLAY INCLUDE_DIAGRAM Yes\n"
      "DEFINE: GENERIC_SOLID PLOT_CONTROL_POINTS Yes\n"
      "DEFINE: XYZG_INPUT X_COLUMN 2\nDEFINE: XYZG_INPUT Y_COLUMN 3\nDEFINE: XYZG_INPUT Z_COLUMN 4\n"
      "DEFINE: GENERAL 3D_OUTPUT Grade.du3z\nEXECUTE: solid_display\n");
  ASSERT_EQ(exit_code, 0) << errors;
  pugi::xml_document scene;
  ASSERT_TRUE(scene.load_file((site / "Grade.du3z").c_str())) << errors;
  pugi::xml_node data = scene.child("S3D").child("GROUP");
  ASSERT_TRUE(data.child("MODEL3D")) << "the model itself";
  pugi::xml_node control;
  for (pugi::xml_node g : data.children("GROUP"))
    if (std::string(g.attribute("Name").value()) == "Control Points") control = g;
  ASSERT_TRUE(control);
  std::vector<std::vector<double>> spheres;
  for (const pugi::xpath_node& s : control.select_nodes(".//SPHERE")) {
    pugi::xml_node v = s.node().child("VERTEX_3D");
    spheres.push_back({std::stod(v.child_value("X")), std::stod(v.child_value("Y")), std::stod(v.child_value("Z"))});
  }
  // The third point lies east of the filter's window; the fourth is kept.
  ASSERT_EQ(spheres.size(), 3u);
  for (int r : {0, 1, 3}) {
    bool seen = false;
    for (const auto& p : spheres)
      seen = seen || (std::fabs(p[0] - points[r][0]) < 1e-6 && std::fabs(p[1] - points[r][1]) < 1e-6 &&
                      std::fabs(p[2] - points[r][2]) < 1e-6);
    EXPECT_TRUE(seen) << "point " << r;
  }
}

// A plan whose grid file has no name says which option is empty, builds and
// writes nothing, and the script goes on with its next line.
TEST_P(PlanBatchTest, APlanWithAnUnnamedGridSaysWhichAndTheScriptGoesOn) {
  const struct {
    const char* lines;
    const char* message;
  } cases[] = {
      {"DEFINE: LITHOMOD CREATE_NEW_MODEL Yes\nDEFINE: LITHOMOD NEW_MODEL_NAME Lith.OvMod\n"
       "DEFINE: LITH_PLAN GRID_NAME \nEXECUTE: lith_plan\n",
       "No output grid file is named (LITH_PLAN GRID_NAME)."},
      {"DEFINE: STRATMOD INTERPOLATE_SURFACES Yes\nDEFINE: STRAT_PLAN GRID_NAME \nEXECUTE: strat_plan\n",
       "No output grid file is named (STRAT_PLAN GRID_NAME)."},
      {"DEFINE: LITH_ISOPACH_2D MODEL_NAME Lith.OvMod\nDEFINE: LITH_ISOPACH_2D LITH_UNIT Gravel\n"
       "DEFINE: LITH_ISOPACH_2D OUTPUT_GRID \nEXECUTE: lith_isopach_2d\n",
       "No output grid file is named (LITH_ISOPACH_2D OUTPUT_GRID)."},
      {"DEFINE: ISOPACH SUPERFACE Sand\nDEFINE: ISOPACH SUBFACE Clay\n"
       "DEFINE: ISOPACH SAVE_GRID Yes\nDEFINE: ISOPACH GRID_NAME \nEXECUTE: isopach\n",
       "No output grid file is named (ISOPACH GRID_NAME)."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    fs::remove(site / "Unnamed.Ov2D");
    fs::remove(site / "Next.OvGrd");
    run(std::string(Plan_Project_Lines) + "DEFINE: MODEL_SLICE COORDINATE 80\n" +
        "DEFINE: GENERAL 2D_OUTPUT Unnamed.Ov2D\n" + c.lines +
        "DEFINE: ISOPACH SAVE_GRID Yes\nDEFINE: ISOPACH SUPERFACE Sand\nDEFINE: ISOPACH SUBFACE Clay\n"
        "DEFINE: ISOPACH GRID_NAME Next.OvGrd\nDEFINE: GENERAL 2D_OUTPUT Next.Ov2D\nEXECUTE: isopach\n");
    EXPECT_EQ(exit_code, 1);
    EXPECT_NE(errors.find(c.message), std::string::npos) << errors;
    EXPECT_FALSE(fs::exists(site / "Unnamed.Ov2D"));
    EXPECT_FALSE(fs::exists(site / "Lith.OvMod")) << "the model was built for a plan that cannot be saved";
    EXPECT_TRUE(fs::exists(site / "Next.OvGrd")) << "the script stopped at the unnamed grid\n" << errors;
  }
}

TEST_P(PlanBatchTest, ALithologyPlanShowsWhatEachHoleCrossesAtTheElevationAlongALeaningPath) {
  // D-1 leans 45 degrees east from (125, 100), collar 115: Silt down to 30
  // along the hole, Gravel from 30 to 60. At elevation 90 it has come 25 east
  // to (150, 100), a node, 35.36 along the hole: in gravel, where a hole
  // read straight down would still be in silt. The S holes, Gravel 0-20 and
  // Silt 20-40 below grounds of 100 (x 50) and 115 (x 350), are in gravel
  // and in silt there.
  const std::string d1 = "(SELECT [BhId] FROM [Location] WHERE [Name] = 'D-1')";
  auto lith = [&](const char* type, int from, int to) {
    return "SQL:\nINSERT INTO [Lithology] ([BhId], [LithTypeId], [Depth1], [Depth2]) VALUES (" + d1 +
           ", (SELECT [LithTypeId] FROM [LithType] WHERE [Name] = '" + type + "'), " + std::to_string(from) + ", " +
           std::to_string(to) + ")\nSQL-END:\n";
  };
  run(std::string(Plan_Project_Lines) +
      "DIMENSIONS: 0 400 50 0 300 50 40 120 10\n"
      "SQL:\nINSERT INTO [Location] ([Name], [Enabled], [NeedXYZCalc], [Easting], [Northing], [Elevation], "
      "[CollarElevation], [TotalDepth], [Orientation]) VALUES ('D-1', 1, 1, 125, 100, 115, 115, 60, 2)\nSQL-END:\n"
      "SQL:\nINSERT INTO [Orientation] ([BhId], [Depth], [Azimuth], [Inclination]) VALUES (" + d1 +
      ", 0, 90, -45)\nSQL-END:\n" + lith("Silt", 0, 30) + lith("Gravel", 30, 60) +
      "SQL:\nUPDATE [LithType] SET [Background] = 65535 WHERE [Name] = 'Gravel'\nSQL-END:\n"
      "SQL:\nUPDATE [LithType] SET [Background] = 8421504 WHERE [Name] = 'Silt'\nSQL-END:\n"
      "DEFINE: LITHOMOD CREATE_NEW_MODEL Yes\n"
      "DEFINE: LITHOMOD NEW_MODEL_NAME Lith.OvMod\n"
      "DEFINE: MOD LITH_ALGORITHM 12\n"
      "DEFINE: MODEL_SLICE COORDINATE 90\n"
      "DEFINE: MODEL_SLICE ORIENTATION 3\n"
      "DEFINE: LITH_PLAN GRID_NAME Slice.OvGrd\n"
      "DEFINE: DISCRETE_MAP PLOT_BACKGROUND Yes\n"
      "DEFINE: DISCRETE_MAP BEVEL_EDGES No\n"
      "DEFINE: BM_MAP INCLUDE_BOREHOLES No\n"
      "DEFINE: GENERAL 2D_OUTPUT Lith_Plan.Ov2D\nEXECUTE: lith_plan\n");
  ASSERT_EQ(exit_code, 0) << errors;
  // A plan is a level whatever axis the slice options name, and it leaves
  // that axis to the next vertical slice.
  TGrd slice = grid(site / "Slice.OvGrd");
  ASSERT_EQ(slice.X_Nodes, 9);
  ASSERT_EQ(slice.Y_Nodes, 7);
  {
    std::ifstream settings(site / "System" / "Menus.Ini", std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(settings)), std::istreambuf_iterator<char>());
    const std::size_t section = text.find("[MODEL_SLICE]");
    ASSERT_NE(section, std::string::npos);
    EXPECT_NE(text.find("ORIENTATION=3", section), std::string::npos);
    EXPECT_LT(text.find("ORIENTATION=3", section), text.find("\n[", section + 1));
  }
  struct {
    const char* hole;
    double x, y, g;
  } const crossings[] = {{"D-1", 150, 100, 1}, {"S-1", 50, 50, 1}, {"S-3", 50, 250, 1},
                         {"S-2", 350, 50, 2},  {"S-4", 350, 250, 2}};
  // The plan draws the model's level at 90, cell by cell in its colours.
  TSolid model;
  std::string model_file = (site / "Lith.OvMod").string();
  ASSERT_TRUE(model.Load_Model(model_file, false));
  const int level = static_cast<int>(std::lround((90 - model.z_min) / model.z_spacing));
  const std::map<std::pair<long, long>, TColor> cells = class_cells("Lith_Plan.Ov2D");
  for (const auto& c : crossings) {
    const int i = slice.X_Local(c.x), j = slice.Y_Local(c.y);
    EXPECT_NEAR(slice.Node(i, j), c.g, 1e-6) << c.hole;
    EXPECT_NEAR(model.node(i, j, level), c.g, 1e-6) << c.hole;
    const auto cell = cells.find({std::lround(c.x), std::lround(c.y)});
    ASSERT_NE(cell, cells.end()) << c.hole;
    EXPECT_EQ(cell->second, c.g == 1 ? 65535 : 8421504) << c.hole;
  }
}

// A class code that single precision cannot hold (20000.3 is kept as
// 20000.30078 in every node, and so in the slice grid) still draws its
// cells in its type's colour, in a lithology plan as in a stratigraphy plan.
TEST_P(PlanBatchTest, AClassPlanDrawsTheCellsOfACodeThatANodeRounds) {
  const struct {
    const char* command;
    const char* table;
    const char* rounded;  // the type given the code 20000.3
    const char* other;
    double other_g;
    double elevation;
    const char* lines;
  } cases[] = {
      {"lith_plan", "LithType", "Silt", "Gravel", 1, 90,
       "DEFINE: LITHOMOD CREATE_NEW_MODEL Yes\nDEFINE: LITHOMOD NEW_MODEL_NAME Lith.OvMod\n"
       "DEFINE: MOD LITH_ALGORITHM 12\nDEFINE: LITH_PLAN GRID_NAME Slice.OvGrd\n"},
      {"strat_plan", "StratType", "Clay", "Sand", 1, 95,
       "DEFINE: STRATMOD INTERPOLATE_SURFACES Yes\nDEFINE: STRATMOD ALL_STRATA_TYPES Yes\n"
       "DEFINE: STRAT_PLAN GRID_NAME Slice.OvGrd\n"},
  };
  const float rounded = static_cast<float>(20000.3);
  ASSERT_GT(std::fabs(static_cast<double>(rounded) - 20000.3), 1e-4) << "the code must be one a node rounds";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    const std::string table = c.table;
    run(std::string(Plan_Project_Lines) + "DIMENSIONS: 0 400 50 0 300 50 40 120 5\n" +
        "SQL:\nUPDATE [" + table + "] SET [GValue] = 20000.3, [Background] = 8421504 WHERE [Name] = '" + c.rounded +
        "'\nSQL-END:\n" + "SQL:\nUPDATE [" + table + "] SET [Background] = 65535 WHERE [Name] = '" + c.other +
        "'\nSQL-END:\n" + c.lines + "DEFINE: MODEL_SLICE COORDINATE " + std::to_string(c.elevation) + "\n" +
        "DEFINE: DISCRETE_MAP PLOT_BACKGROUND Yes\nDEFINE: DISCRETE_MAP BEVEL_EDGES No\n"
        "DEFINE: BM_MAP INCLUDE_BOREHOLES No\n"
        "DEFINE: GENERAL 2D_OUTPUT Class_Plan.Ov2D\nEXECUTE: " + c.command + "\n");
    ASSERT_EQ(exit_code, 0) << errors;
    TGrd slice = grid(site / "Slice.OvGrd");
    const std::map<std::pair<long, long>, TColor> cells = class_cells("Class_Plan.Ov2D");
    int rounded_nodes = 0, other_nodes = 0;
    for (int i = 0; i < slice.X_Nodes; ++i)
      for (int j = 0; j < slice.Y_Nodes; ++j) {
        const double v = slice.Node(i, j);
        if (v != static_cast<double>(rounded) && v != c.other_g) continue;
        const bool is_rounded = v == static_cast<double>(rounded);
        ++(is_rounded ? rounded_nodes : other_nodes);
        const auto cell = cells.find({std::lround(slice.X_Global(i)), std::lround(slice.Y_Global(j))});
        ASSERT_NE(cell, cells.end()) << i << ", " << j << " holds " << v;
        EXPECT_EQ(cell->second, is_rounded ? 8421504 : 65535) << i << ", " << j;
      }
    EXPECT_GT(rounded_nodes, 0) << c.rounded;
    EXPECT_GT(other_nodes, 0) << c.other;
  }
}

// A lithology isopach of a name that is no lithology type says so and
// writes neither its grid nor a map, though the model holds undefined
// nodes of 0 that some stand-in code would find.
TEST_P(PlanBatchTest, ALithologyIsopachOfANameThatIsNoTypeSaysSoAndWritesNothing) {
  TSolid model = lattice_model(0);
  for (int i = 0; i < 9; ++i)
    for (int j = 0; j < 7; ++j) model.Save_Node(i, j, 0, 1);
  ASSERT_TRUE(model.save_model((site / "Lith.OvMod").string()));
  run(std::string(Plan_Project_Lines) +
      "DEFINE: LITH_ISOPACH_2D MODEL_NAME Lith.OvMod\n"
      "DEFINE: LITH_ISOPACH_2D LITH_UNIT Gravell\n"
      "DEFINE: LITH_ISOPACH_2D OUTPUT_GRID Gravell.OvGrd\n"
      "DEFINE: GENERAL 2D_OUTPUT Gravell.Ov2D\nEXECUTE: lith_isopach_2d\n");
  EXPECT_NE(exit_code, 0);
  EXPECT_NE(errors.find("The lithology \"Gravell\" is not in the lithology types table."), std::string::npos)
      << errors;
  for (const char* file : {"Gravell.OvGrd", "Gravell.Ov2D"}) EXPECT_FALSE(fs::exists(site / file)) << file;
}

// A lithology or stratigraphy plan with boreholes and border: a symbol and
// a title at every enabled collar (the disabled left out, two
// holes at one place both drawn, the name that is not ASCII kept byte for
// byte), and one border, the plan's own; the composer that adds the
// boreholes draws none of its own.
TEST_P(PlanBatchTest, AClassPlanShowsTheEnabledCollarsAndOneBorder) {
  const struct {
    const char* command;
    const char* border_layer;
    const char* lines;
  } cases[] = {
      {"lith_plan", "Lithology-Plan",
       "DEFINE: LITHOMOD CREATE_NEW_MODEL Yes\nDEFINE: LITHOMOD NEW_MODEL_NAME Lith.OvMod\n"
       "DEFINE: MOD LITH_ALGORITHM 12\nDEFINE: LITH_PLAN GRID_NAME Slice.OvGrd\n"},
      {"strat_plan", "Strat-Plan",
       "DEFINE: STRATMOD INTERPOLATE_SURFACES Yes\nDEFINE: STRAT_PLAN GRID_NAME Slice.OvGrd\n"},
  };
  const std::string named = "B\xC3\xB8-\xC3\xBCn\xC3\xAF";
  const auto location = [](const std::string& name, int enabled, int x, int y) {
    return "SQL:\nINSERT INTO [Location] ([Name], [Enabled], [NeedXYZCalc], [Easting], [Northing], [Elevation], "
           "[CollarElevation], [TotalDepth], [Orientation]) VALUES ('" + name + "', " + std::to_string(enabled) +
           ", 1, " + std::to_string(x) + ", " + std::to_string(y) + ", 110, 110, 50, 1)\nSQL-END:\n";
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    Make_Site("Plan");
    run(std::string(Plan_Project_Lines) + location(named, 1, 100, 150) + location("T-2", 1, 100, 150) +
        location("X-9", 0, 300, 150) + c.lines +
        "DEFINE: MODEL_SLICE COORDINATE 80\nDEFINE: MAP_BORDER PLOT_BORDER Yes\nDEFINE: BORDER DIMENSIONING 1\n"
        "DEFINE: GENERAL 2D_OUTPUT Class_Plan.Ov2D\nEXECUTE: " + c.command + "\n");
    ASSERT_EQ(exit_code, 0) << errors;
    S2D_Object plot(scUnknown, false, (site / "Class_Plan.Ov2D").string());
    std::multiset<std::pair<long, long>> collars, expected{{100, 150}, {100, 150}, {100, 200}, {0, 0}};
    for (const TBoreholeNode& b : Sample_Nodes) expected.insert({std::lround(b.x), std::lround(b.y)});
    for (TSCBase* item : Section_Items_Of(plot, "TSCSymbol", plot.Layer_Number("Borehole Locations.Boreholes.Symbols")))
      collars.insert({std::lround(item->Vertices()[0].x), std::lround(item->Vertices()[0].y)});
    EXPECT_EQ(collars, expected);
    std::set<std::string> titles;
    for (TSCBase* item : Section_Items_Of(plot, "TScText", plot.Layer_Number("Borehole Locations.Boreholes.Labels")))
      titles.insert(static_cast<TScText*>(item)->fText);
    EXPECT_EQ(titles, (std::set<std::string>{"B-1", "C-3", "S-1", "S-2", "S-3", "S-4", "S-5", "S-6", "T-2", named}));
    EXPECT_EQ(items_on_layers("Class_Plan.Ov2D", "Borehole Locations.Border"), 0u);
    EXPECT_GT(items_on_layers("Class_Plan.Ov2D", std::string(c.border_layer) + ".Border"), 0u);
  }
}

// A project whose database holds feet, drawn in metres: the plan's collar
// symbols and the coordinates and total depth in the titles are the
// database values times 0.3048, written with the titles' decimals.
TEST_P(PlanBatchTest, APlanOfAProjectInFeetDrawsTheCollarsInTheOutputUnits) {
  const auto info = [](const char* category, const char* item, const char* value) {
    return std::string("SQL:\nINSERT INTO [ProjectInfo] ([Category], [Item], [Value]) VALUES ('") + category +
           "', '" + item + "', '" + value + "')\nSQL-END:\n";
  };
  run("SQL:\nDELETE FROM [ProjectInfo] WHERE [Category] = 'DBUnits' OR ([Category] = 'Units' AND [Item] = "
      "'Output Units')\nSQL-END:\n" +
      info("DBUnits", "Coordinate Type", "XY_LCS_Feet") + info("DBUnits", "Z Units", "Linear_Feet") +
      info("Units", "Output Units", "XY_LCS_Meters") + "PROJECT: " + site.string() + "\n" + Plan_Project_Lines +
      "DEFINE: BOREHOLE_MAP INCLUDE_XY Yes\nDEFINE: BOREHOLE_MAP INCLUDE_TD Yes\n"
      "DEFINE: BOREHOLE_MAP DECIMALS 3\n"
      "DEFINE: AQ_UNITS TRACK None\nDEFINE: GENERAL 2D_OUTPUT Feet.Ov2D\nEXECUTE: aq_plan\n");
  ASSERT_EQ(exit_code, 0) << errors;
  S2D_Object plot(scUnknown, false, (site / "Feet.Ov2D").string());
  std::map<std::pair<long, long>, int> collars;
  for (TSCBase* item :
       Section_Items_Of(plot, "TSCSymbol", plot.Layer_Number("Aquifer Isopach.Boreholes.Symbols")))
    ++collars[{std::lround(item->Vertices()[0].x * 1000), std::lround(item->Vertices()[0].y * 1000)}];
  std::vector<std::string> titles;
  for (TSCBase* item : Section_Items_Of(plot, "TScText", plot.Layer_Number("Aquifer Isopach.Boreholes.Labels")))
    titles.push_back(static_cast<TScText*>(item)->fText);
  for (const TBoreholeNode& b : Sample_Nodes) {
    EXPECT_EQ((collars[{std::lround(b.x * 304.8), std::lround(b.y * 304.8)}]), 1) << b.name;
    const std::string x = "X: " + Real_To_Text(3, b.x * 0.3048), y = "Y: " + Real_To_Text(3, b.y * 0.3048);
    const auto name = std::find(titles.begin(), titles.end(), b.name);
    ASSERT_LE(name + 4, titles.end()) << b.name;
    EXPECT_EQ(*(name + 1), x) << b.name;
    EXPECT_EQ(*(name + 2), y) << b.name;
    EXPECT_EQ(*(name + 3), "TD: " + Real_To_Text(3, 50 * 0.3048)) << b.name;
  }
}

INSTANTIATE_TEST_SUITE_P(SQLite, PlanBatchTest, ::testing::Values(TDbProvider::SQLite));

}  // namespace
}  // namespace ov_test
