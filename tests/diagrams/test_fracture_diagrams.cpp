// The stereonets and rose diagrams of borehole fractures, run by the built
// program from an .ocl script that fills a small project itself: poles,
// petals and the placing of the small diagrams on the maps are read back
// from the plot files and checked by value.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

#include "diagram_checks.h"
#include "plot2d/sc_symbol.h"
#include "plot2d/sc_text.h"

namespace {

namespace fs = std::filesystem;

struct TFracture {
  const char* borehole;
  double depth, azimuth, inclination;
};

// BH-1 and BH-2 are enabled and carry fractures; BH-3 is switched off and
// its fracture must be left out; BH-4 has none.
const TFracture Fractures[] = {{"BH-1", 12, 90, 45},  {"BH-1", 14, 90, 60}, {"BH-1", 20, 200, 30},
                               {"BH-2", 5, 10, 80},   {"BH-2", 8, 100, 20}, {"BH-3", 3, 300, 50}};

std::string Project_Script(bool with_fractures) {
  // Local metres throughout, so that collars are project coordinates as stored.
  std::string script = ov_test::Metres_Units_Script;
  auto sql = [&script](const std::string& statement) { script += "SQL:\r\n" + statement + "\r\nSQL-END:\r\n"; };
  sql("INSERT INTO [Location] ([Name], [Enabled], [NeedXYZCalc], [Easting], [Northing], [Elevation], "
      "[CollarElevation], [TotalDepth], [SymbolTypeId], [Color]) VALUES ('BH-1', 1, 0, 100, 200, 50, 50, 30, 3, 255)");
  sql("INSERT INTO [Location] ([Name], [Enabled], [NeedXYZCalc], [Easting], [Northing], [Elevation], "
      "[CollarElevation], [TotalDepth], [SymbolTypeId], [Color]) VALUES ('BH-2', 1, 0, 300, 100, 50, 50, 30, 5, 0)");
  sql("INSERT INTO [Location] ([Name], [Enabled], [NeedXYZCalc], [Easting], [Northing], [Elevation], "
      "[CollarElevation], [TotalDepth], [SymbolTypeId], [Color]) VALUES ('BH-3', 0, 0, 200, 250, 50, 50, 30, 3, 0)");
  sql("INSERT INTO [Location] ([Name], [Enabled], [NeedXYZCalc], [Easting], [Northing], [Elevation], "
      "[CollarElevation], [TotalDepth], [SymbolTypeId], [Color]) VALUES ('BH-4', 1, 0, 350, 250, 50, 50, 30, 3, 0)");
  if (with_fractures)
    for (const TFracture& f : Fractures)
      sql("INSERT INTO [Fracture] ([BhId], [Depth], [Azimuth], [Inclination], [Color]) SELECT [BhId], " +
          std::to_string(f.depth) + ", " + std::to_string(f.azimuth) + ", " + std::to_string(f.inclination) +
          ", 0 FROM [Location] WHERE [Name] = '" + f.borehole + "'");
  // Extent 400 by 300: the project's size, its diagonal, is 500.
  script += "EXECUTE: refresh_database\r\nDIMENSIONS: 0 400 10 0 300 10 0 100 10\r\n"
            "DEFINE: PROJECT HARDWIRE_DIMENSIONS Yes\r\nDEFINE: MAP_BORDER PLOT_BORDER No\r\n";
  return script;
}

// Rose options that leave only the petals as filled items.
const char* const Plain_Rose =
    "DEFINE: ROSE CELL_WIDTH 30\r\nDEFINE: ROSE FULL_DIAGRAM Yes\r\nDEFINE: ROSE FREQ_TYPE 1\r\n"
    "DEFINE: ROSE PLOT_PETALS Yes\r\nDEFINE: ROSE PETAL_FILL_STYLE 1\r\nDEFINE: ROSE PLOT_LEGEND Yes\r\n"
    "DEFINE: ROSE PLOT_CIRCLES No\r\nDEFINE: ROSE PLOT_RAYS No\r\nDEFINE: ROSE PLOT_RAY_LABELS No\r\n"
    "DEFINE: ROSE PLOT_MEAN_RAY No\r\nDEFINE: ROSE PLOT_MEAN_ARC No\r\nDEFINE: ROSE PLOT_TITLE No\r\n";

class FractureDiagramTest : public ::testing::Test {
 protected:
  ov_test::ScopedEnvironment environment;
  fs::path site = environment.root() / "Site";

  void SetUp() override {
    fs::create_directories(site);
    environment.set("OV_REGISTRY_FILE", (environment.root() / "none.conf").string());
  }

  ov_test::batch_run run(const std::string& script) {
    std::ofstream(site / "Fractures.ocl") << script;
    return ov_test::Run_Batch_Script(site / "Fractures.ocl");
  }
};

// The equal-area position of a fracture's pole: its trend opposite the dip
// direction, its distance from the centre the dip.
xy_type Pole(double azimuth, double inclination) {
  const double d = std::numbers::pi / 180;
  const double r = std::sqrt(2.0) * 500 * std::sin(inclination * d / 2);
  return {500 + r * std::sin((azimuth - 180) * d), 500 + r * std::cos((azimuth - 180) * d)};
}

// The union of the bounds of every item on a layer.
Rectangle_Type Layer_Bounds(const TGPrime& plot, const std::string& layer_name) {
  Rectangle_Type b{1E300, 1E300, -1E300, -1E300};
  const TSCLayer* layer = plot.Header().FindLayer(layer_name);
  if (!layer) return b;
  for (const TSCBase* item : plot.Items()) {
    if (item->fLayer != layer->ID) continue;
    b.X_Min = std::min(b.X_Min, item->fBounds.X_Min);
    b.Y_Min = std::min(b.Y_Min, item->fBounds.Y_Min);
    b.X_Max = std::max(b.X_Max, item->fBounds.X_Max);
    b.Y_Max = std::max(b.Y_Max, item->fBounds.Y_Max);
  }
  return b;
}

// Petal counts of 30-degree classes about a centre: each petal's class from
// the middle bearing of its rim, its value from its reach over the radius of
// the scale maximum.
std::vector<double> Petal_Counts(const std::vector<const TSCBase*>& petals, double cx, double cy,
                                 double full_radius, double scale_maximum) {
  std::vector<double> counts(12, 0.0);
  for (const TSCBase* item : petals) {
    double r = 0, s = 0, c = 0;
    for (std::int32_t n = 0; n < item->Count(); ++n) {
      const double dx = item->Vertices()[n].x - cx, dy = item->Vertices()[n].y - cy;
      const double h = std::hypot(dx, dy);
      r = std::max(r, h);
      if (h > 1E-9 * full_radius) s += dx / h, c += dy / h;
    }
    const double middle = std::fmod(std::atan2(s, c) * 180 / std::numbers::pi + 360, 360);
    counts.at(static_cast<std::size_t>(middle / 30)) += r / full_radius * scale_maximum;
  }
  return counts;
}

TEST_F(FractureDiagramTest, stereonets_place_each_enabled_fracture_pole_and_label_it_with_borehole_and_depth) {
  const ov_test::batch_run result =
      run(Project_Script(true) +
          "DEFINE: STEREO EQUAL_AREA Yes\r\nDEFINE: STEREO PLOT_STATISTICS Yes\r\n"
          "DEFINE: STEREO PLOT_GREAT_CIRCLES Yes\r\nDEFINE: STEREO BEST_FIT_CIRCLE No\r\n"
          "DEFINE: CONTOURS INCLUDE_CONTOURS No\r\nDEFINE: COLORFILL INCLUDE_COLORFILL No\r\n"
          "DEFINE: LOGNET INCLUDE_SYMBOLS Yes\r\nDEFINE: LOGNET UNIFORM_SYMBOLS No\r\n"
          "DEFINE: LOGNET INCLUDE_LABELS Yes\r\n"
          "DEFINE: GENERAL 2D_OUTPUT Net.Ov2D\r\nEXECUTE: logs2stereonet\r\n"
          "DEFINE: STEREONET_MAP MINIMUM_FRACTURES 2\r\nDEFINE: STEREONET_MAP STEREONET_WIDTH 10\r\n"
          "DEFINE: STEREONET_MAP STEREONET_HEIGHT 10\r\n"
          "DEFINE: GENERAL 2D_OUTPUT NetMap.Ov2D\r\nEXECUTE: stereonet_map\r\n");
  ASSERT_EQ(result.exit_code, 0) << result.errors;

  std::unique_ptr<TGPrime> net = ov_test::Load_Plot(site / "Net.Ov2D");
  ASSERT_NE(net, nullptr);
  EXPECT_EQ(ov_test::Table_Value(*net, "Number of Sample Points:"), "5");
  EXPECT_EQ(ov_test::Items_On<TSCBase>(*net, "Great Circles", TSCKind::Polyline).size() +
                ov_test::Items_On<TSCBase>(*net, "Great Circles", TSCKind::Line).size(),
            5u);
  // One symbol per pole, in its borehole's own symbol and colour.
  const auto symbols = ov_test::Items_On<TSCSymbol>(*net, "Points", TSCKind::Symbol);
  ASSERT_EQ(symbols.size(), 5u);
  for (const TFracture& f : Fractures) {
    if (std::string(f.borehole) == "BH-3") continue;
    const xy_type want = Pole(f.azimuth, f.inclination);
    const auto found = std::find_if(symbols.begin(), symbols.end(), [&](const TSCSymbol* s) {
      return std::hypot(s->GetVertex(0).x - want.x, s->GetVertex(0).y - want.y) < 1E-6;
    });
    ASSERT_NE(found, symbols.end()) << f.borehole << " " << f.depth;
    EXPECT_EQ((*found)->fIndex, std::string(f.borehole) == "BH-1" ? 3 : 5);
    EXPECT_EQ((*found)->fLine.color, std::string(f.borehole) == "BH-1" ? 255u : 0u);
  }
  std::vector<std::string> labels;
  for (const TScText* t : ov_test::Items_On<TScText>(*net, "Points", TSCKind::Text)) labels.push_back(t->fText);
  for (const char* want : {"BH-1 (12.0)", "BH-1 (20.0)", "BH-2 (5.0)", "BH-2 (8.0)"})
    EXPECT_NE(std::find(labels.begin(), labels.end(), want), labels.end()) << want;

  // The map: a net per borehole with at least two fractures, all its items
  // on a layer of the borehole's name, 2 x 25 high (10 percent of 500), the
  // net's centre on the collar (its title and statistics beside it).
  std::unique_ptr<TGPrime> map = ov_test::Load_Plot(site / "NetMap.Ov2D");
  ASSERT_NE(map, nullptr);
  struct TCollar {
    const char* name;
    double x, y;
  };
  for (const TCollar& c : {TCollar{"BH-1", 100, 200}, TCollar{"BH-2", 300, 100}}) {
    SCOPED_TRACE(c.name);
    const Rectangle_Type b = Layer_Bounds(*map, c.name);
    // Text boxes are measured again when the plot is read back: within a
    // few thousandths of a unit.
    EXPECT_NEAR(b.Y_Max - b.Y_Min, 50, 0.01);
    // The widest line of the net is its primitive circle, around the centre.
    const TSCLayer* layer = map->Header().FindLayer(std::string(c.name));
    ASSERT_NE(layer, nullptr);
    Rectangle_Type circle{};
    for (const TSCBase* item : map->Items())
      if (item->fLayer == layer->ID && item->Kind() != TSCKind::Text &&
          item->fBounds.X_Max - item->fBounds.X_Min > circle.X_Max - circle.X_Min)
        circle = item->fBounds;
    EXPECT_GT(circle.X_Max - circle.X_Min, 10);
    EXPECT_NEAR((circle.X_Min + circle.X_Max) / 2, c.x, 1E-6);
    EXPECT_NEAR((circle.Y_Min + circle.Y_Max) / 2, c.y, 1E-6);
    EXPECT_EQ(ov_test::Items_On<TSCSymbol>(*map, c.name, TSCKind::Symbol).size(), 1u);  // the mean lineation
    // The poles' symbols share the layer "Points" and lie on their own net.
    std::size_t poles = 0;
    for (const TSCSymbol* s : ov_test::Items_On<TSCSymbol>(*map, "Points", TSCKind::Symbol))
      if (s->GetVertex(0).x > b.X_Min && s->GetVertex(0).x < b.X_Max && s->GetVertex(0).y > b.Y_Min &&
          s->GetVertex(0).y < b.Y_Max)
        ++poles;
    EXPECT_EQ(poles, std::string(c.name) == "BH-1" ? 3u : 2u);
  }
  EXPECT_EQ(map->Header().FindLayer("BH-3"), nullptr);
  EXPECT_EQ(map->Header().FindLayer("BH-4"), nullptr);
}

// Fractures logged without an azimuth or an inclination have no pole: they
// are left off the nets, not drawn as a pole at north or at the centre. The
// rose still takes the one whose azimuth is known.
TEST_F(FractureDiagramTest, fractures_without_an_orientation_have_no_pole) {
  std::string unmeasured;
  for (const char* values : {"16, NULL, 40", "18, 250, NULL"})
    unmeasured += std::string("SQL:\r\nINSERT INTO [Fracture] ([BhId], [Depth], [Azimuth], [Inclination], [Color]) ") +
                  "SELECT [BhId], " + values + ", 0 FROM [Location] WHERE [Name] = 'BH-1'\r\nSQL-END:\r\n";
  const ov_test::batch_run result =
      run(Project_Script(true) + unmeasured +
          "DEFINE: STEREO EQUAL_AREA Yes\r\nDEFINE: STEREO PLOT_STATISTICS Yes\r\n"
          "DEFINE: CONTOURS INCLUDE_CONTOURS No\r\nDEFINE: COLORFILL INCLUDE_COLORFILL No\r\n"
          "DEFINE: LOGNET INCLUDE_SYMBOLS Yes\r\nDEFINE: LOGNET UNIFORM_SYMBOLS No\r\n"
          "DEFINE: GENERAL 2D_OUTPUT Net.Ov2D\r\nEXECUTE: logs2stereonet\r\n"
          "DEFINE: STEREONET_MAP MINIMUM_FRACTURES 1\r\nDEFINE: STEREONET_MAP STEREONET_WIDTH 10\r\n"
          "DEFINE: STEREONET_MAP STEREONET_HEIGHT 10\r\n"
          "DEFINE: GENERAL 2D_OUTPUT NetMap.Ov2D\r\nEXECUTE: stereonet_map\r\n" +
          Plain_Rose + "DEFINE: GENERAL 2D_OUTPUT Rose.Ov2D\r\nEXECUTE: logs2rose\r\n");
  ASSERT_EQ(result.exit_code, 0) << result.errors;
  std::unique_ptr<TGPrime> net = ov_test::Load_Plot(site / "Net.Ov2D");
  ASSERT_NE(net, nullptr);
  EXPECT_EQ(ov_test::Table_Value(*net, "Number of Sample Points:"), "5");
  EXPECT_EQ(ov_test::Items_On<TSCSymbol>(*net, "Points", TSCKind::Symbol).size(), 5u);
  std::unique_ptr<TGPrime> map = ov_test::Load_Plot(site / "NetMap.Ov2D");
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(ov_test::Items_On<TSCSymbol>(*map, "Points", TSCKind::Symbol).size(), 5u);
  std::unique_ptr<TGPrime> rose = ov_test::Load_Plot(site / "Rose.Ov2D");
  ASSERT_NE(rose, nullptr);
  EXPECT_EQ(ov_test::Table_Value(*rose, "Population:"), "6");
}

TEST_F(FractureDiagramTest, roses_count_each_enabled_fracture_azimuth_in_its_class) {
  const ov_test::batch_run result = run(Project_Script(true) + Plain_Rose +
                                        "DEFINE: GENERAL 2D_OUTPUT Rose.Ov2D\r\nEXECUTE: logs2rose\r\n"
                                        "DEFINE: ROSE_MAP ROSE_WIDTH 10\r\nDEFINE: ROSE_MAP ROSE_HEIGHT 10\r\n"
                                        "DEFINE: ROSE PLOT_LEGEND No\r\nDEFINE: ROSE PLOT_TITLE Yes\r\n"
                                        "DEFINE: GENERAL 2D_OUTPUT RoseMap.Ov2D\r\nEXECUTE: rose_map\r\n");
  ASSERT_EQ(result.exit_code, 0) << result.errors;

  // Azimuths 90, 90, 200, 10 and 100 of the enabled boreholes; the largest
  // class holds 3, the scale maximum.
  std::unique_ptr<TGPrime> rose = ov_test::Load_Plot(site / "Rose.Ov2D");
  ASSERT_NE(rose, nullptr);
  EXPECT_EQ(ov_test::Table_Value(*rose, "Population:"), "5");
  std::vector<const TSCBase*> petals;
  for (const TSCBase* item : rose->Items())
    if (item->Kind() == TSCKind::Polyfill) petals.push_back(item);
  const std::vector<double> counts = Petal_Counts(petals, 500, 500, 500, 3);
  const std::vector<double> want = {1, 0, 0, 3, 0, 0, 1, 0, 0, 0, 0, 0};
  for (std::size_t k = 0; k < want.size(); ++k) EXPECT_NEAR(counts[k], want[k], 1E-6) << "class " << k;

  // The map: each borehole's own rose, titled with its name, in a
  // rectangle 2 x 25 high centred on its collar.
  std::unique_ptr<TGPrime> map = ov_test::Load_Plot(site / "RoseMap.Ov2D");
  ASSERT_NE(map, nullptr);
  std::vector<std::string> titles;
  for (const TSCBase* item : map->Items())
    if (item->Kind() == TSCKind::Text) titles.push_back(static_cast<const TScText*>(item)->fText);
  EXPECT_NE(std::find(titles.begin(), titles.end(), "BH-1"), titles.end());
  EXPECT_NE(std::find(titles.begin(), titles.end(), "BH-2"), titles.end());
  EXPECT_EQ(std::find(titles.begin(), titles.end(), "BH-3"), titles.end());
  struct TCase {
    double x, y;
    std::vector<double> counts;
  };
  // BH-1: 90, 90, 200 (scale maximum 2); BH-2: 10, 100 (scale maximum 1).
  const TCase cases[] = {{100, 200, {0, 0, 0, 2, 0, 0, 1, 0, 0, 0, 0, 0}},
                         {300, 100, {1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0}}};
  for (const TCase& c : cases) {
    std::vector<const TSCBase*> near;
    for (const TSCBase* item : map->Items())
      if (item->Kind() == TSCKind::Polyfill &&
          std::hypot((item->fBounds.X_Min + item->fBounds.X_Max) / 2 - c.x,
                     (item->fBounds.Y_Min + item->fBounds.Y_Max) / 2 - c.y) < 60)
        near.push_back(item);
    ASSERT_EQ(near.size(), 2u) << c.x << ", " << c.y;
    // The rose's centre is the corner its petals share, on the collar
    // whatever the title above it; the scale maximum's radius is the reach
    // of the longest petal.
    xy_type centre{};
    bool found = false;
    for (std::int32_t n = 0; n < near[0]->Count() && !found; ++n)
      for (std::int32_t m = 0; m < near[1]->Count() && !found; ++m)
        if (std::hypot(near[0]->Vertices()[n].x - near[1]->Vertices()[m].x,
                       near[0]->Vertices()[n].y - near[1]->Vertices()[m].y) < 1E-9) {
          centre = near[0]->Vertices()[n];
          found = true;
        }
    ASSERT_TRUE(found);
    EXPECT_NEAR(centre.x, c.x, 1E-6);
    EXPECT_NEAR(centre.y, c.y, 1E-6);
    double reach = 0;
    for (const TSCBase* p : near)
      for (std::int32_t n = 0; n < p->Count(); ++n)
        reach = std::max(reach, std::hypot(p->Vertices()[n].x - centre.x, p->Vertices()[n].y - centre.y));
    const double scale = *std::max_element(c.counts.begin(), c.counts.end());
    const std::vector<double> counts_here = Petal_Counts(near, centre.x, centre.y, reach, scale);
    for (std::size_t k = 0; k < 12; ++k) EXPECT_NEAR(counts_here[k], c.counts[k], 1E-6) << c.x << " class " << k;
  }
}

TEST_F(FractureDiagramTest, without_fractures_the_roses_and_the_stereonet_map_fail_and_write_nothing) {
  const ov_test::batch_run rose =
      run(Project_Script(false) + Plain_Rose + "DEFINE: GENERAL 2D_OUTPUT RoseMap.Ov2D\r\nEXECUTE: rose_map\r\n");
  EXPECT_NE(rose.exit_code, 0);
  EXPECT_NE(rose.errors.find("Unable to generate at least one rose diagram."), std::string::npos) << rose.errors;
  EXPECT_FALSE(fs::exists(site / "RoseMap.Ov2D"));

  // A stereonet map without a stereonet would be its border alone, framing
  // the project's extent as if it were a result.
  const ov_test::batch_run net = run(
      "DIMENSIONS: 0 400 10 0 300 10 0 100 10\r\nDEFINE: MAP_BORDER PLOT_BORDER Yes\r\n"
      "DEFINE: BORDER DIMENSIONING 2\r\nDEFINE: GENERAL 2D_OUTPUT NetMap.Ov2D\r\nEXECUTE: stereonet_map\r\n");
  EXPECT_EQ(net.exit_code, 1) << net.errors;
  EXPECT_NE(net.errors.find("nothing to write: the project has no fracture data"), std::string::npos) << net.errors;
  EXPECT_FALSE(fs::exists(site / "NetMap.Ov2D"));
}

// Directional-weighting gridding finds the fabric of its first,
// nearest-point grid on its own. Samples on a 100 m lattice rise only
// 1E-4 per column toward the east: as stored, no facet reaches the analysis'
// minimum slope and the fabric has no direction; rescaled to the grid's own
// extent the east-west steps are steep and strike due north.
TEST_F(FractureDiagramTest, the_grid_fabric_is_measured_on_the_normalised_surface) {
  std::vector<std::vector<double>> rows;
  for (int i = 0; i < 5; ++i)
    for (int j = 0; j < 5; ++j) rows.push_back({100.0 * i, 100.0 * j, 1E-4 * i});
  ov_test::Write_Datasheet(site / "Gentle.ovDat", {"X", "Y", "Z"}, rows);
  const ov_test::batch_run result =
      run("DIMENSIONS: 0 400 20 0 400 20 0 100 10\r\nDEFINE: PROJECT HARDWIRE_DIMENSIONS Yes\r\n"
          "DATASHEET: Gentle.ovDat\r\nDEFINE: GRIDDING METHOD 6\r\nDEFINE: GRIDDING DWEIGHT_METHOD 1\r\n"
          "DEFINE: GRIDDING BIDIRECTIONAL_AUTOMATIC Yes\r\nDEFINE: GRIDDING BIDIRECTIONAL_REPORT Yes\r\n"
          "DEFINE: GRIDMAP CREATE_NEW_GRID Yes\r\nDEFINE: GRIDMAP NEW_GRID_NAME Gentle.OvGrd\r\n"
          "DEFINE: GRIDMAP DATAGRID_BASED Yes\r\nDEFINE: MAP X_COLUMN 2\r\nDEFINE: MAP Y_COLUMN 3\r\n"
          "DEFINE: MAP Z_COLUMN 4\r\nDEFINE: GRIDMAP 2D Yes\r\nDEFINE: GRIDMAP 3D No\r\n"
          "DEFINE: GRIDMAP REPORT No\r\nDEFINE: MAP_BORDER PLOT_BORDER No\r\n"
          "DEFINE: GENERAL 2D_OUTPUT Gentle.Ov2D\r\nEXECUTE: gridmap\r\n");
  ASSERT_EQ(result.exit_code, 0) << result.errors;
  const std::size_t at = result.errors.find("Fabric Direction = ");
  ASSERT_NE(at, std::string::npos) << result.errors;
  const double direction = std::stod(result.errors.substr(at + 19));
  const std::size_t r_at = result.errors.find("R-Mag = ", at);
  ASSERT_NE(r_at, std::string::npos) << result.errors;
  const double r = std::stod(result.errors.substr(r_at + 8));
  EXPECT_LT(std::min(direction, 180 - direction), 1.0) << result.errors.substr(at, 80);
  EXPECT_GT(r, 0.9) << result.errors.substr(at, 80);
}

}  // namespace
