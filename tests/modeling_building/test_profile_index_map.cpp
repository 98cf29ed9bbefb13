#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>

#include "core/program_variables.h"
#include "maps/commands/map_border_reader.h"
#include "model_building/profile_engines/profile_index_map.h"
#include "modeling_building/section_sample.h"
#include "plot2d/s2d_object.h"
#include "plot2d/sc_text.h"

namespace ov_test {
namespace {

using ProfileIndexMapTest = DiagramProjectTest;

// The end labels of the map, by text.
std::map<std::string, xy_type> labels_of(S2D_Object& map) {
  std::map<std::string, xy_type> labels;
  for (TSCBase* item : Section_Items_Of(map, "TScText", map.Layer_Number("Traverse.End Points")))
    labels[static_cast<TScText*>(item)->fText] = item->Vertices()[0];
  return labels;
}

// A profile from (x1, y) to (x2, y) with no series, swath, boreholes or border.
TProfile_Options Profile_Along(double x1, double x2, double y) {
  TProfile_Options p;
  p.p1 = {x1, y};
  p.p2 = {x2, y};
  return p;
}

TEST_P(ProfileIndexMapTest, TheSeriesOnTheMapIsTheSeriesOfTheProfilesUpToTheProjectEdge) {
  // West to east along y = 50, offset north by 100 up to 500: the project
  // ends at y = 300, so the series stops after y = 250, as the pages do.
  TProfile_Options p = Profile_Along(0, 400, 50);
  p.series.multiple = true;
  p.series.direction = -90;
  p.series.spacing = 100;
  p.series.max_distance = 500;
  p.series.start = 1;
  p.series.prefix = "B";
  p.series.truncate = true;
  TDiagram_Options d;
  d.page.label_map_endpoints = true;
  d.page.map_label_offset = 0;
  d.section.show_profile_swath = true;
  d.section.swath_half_width = 20;
  Profile_Map_Object maker(d, p);
  ASSERT_TRUE(maker.Process());
  S2D_Object& map = *maker.S2D;
  EXPECT_EQ(map.Header().Diagram, scMap);
  const auto lines = Section_Items_Of(map, "TSCLine", map.Layer_Number("Traverse.Line"));
  ASSERT_EQ(lines.size(), 3u);
  for (std::size_t n = 0; n < 3; ++n) {
    EXPECT_NEAR(lines[n]->Vertices()[0].y, 50 + 100.0 * n, 1e-6);
    EXPECT_NEAR(lines[n]->Vertices()[1].x, 400, 1e-6);
  }
  // Offset 0: the labels sit on the traverse ends.
  const auto labels = labels_of(map);
  ASSERT_EQ(labels.size(), 6u);
  EXPECT_NEAR(labels.at("B3").y, 250, 1e-6);
  EXPECT_NEAR(labels.at("B3'").x, 400, 1e-6);
  // The band of the first traverse reaches 20 either side of it.
  const auto bands = Section_Items_Of(map, "TSCPolyfill", map.Layer_Number("Traverse.Swath"));
  ASSERT_EQ(bands.size(), 3u);
  double low = 1e9, high = -1e9;
  for (int i = 0; i < bands[0]->Count(); ++i) {
    low = std::min(low, bands[0]->Vertices()[i].y);
    high = std::max(high, bands[0]->Vertices()[i].y);
  }
  EXPECT_NEAR(low, 30, 1e-6);
  EXPECT_NEAR(high, 70, 1e-6);
}

TEST_P(ProfileIndexMapTest, ATraverseOutsideTheProjectLeavesTheMapWithoutIt) {
  Profile_Map_Object maker(TDiagram_Options{}, Profile_Along(500, 900, 400));
  ASSERT_TRUE(maker.Process());
  EXPECT_TRUE(Section_Items_Of(*maker.S2D, "TSCLine", maker.S2D->Layer_Number("Traverse.Line")).empty());
}

// The borehole layer of the map holds the enabled collars only; the border
// is the map's own, drawn once on "Map", not a second time by the composer
// that adds the boreholes.
TEST_P(ProfileIndexMapTest, TheBoreholesAreTheEnabledCollarsAndTheBorderIsDrawnOnce) {
  db.Execute("UPDATE [Location] SET [Enabled] = 0 WHERE [BhId] = :b", {{"b", TDbValue::Integer(s.S4)}});
  TDiagram_Options d;
  d.section.index_map_boreholes = true;
  d.section.index_map_border = true;
  // The map border itself takes its design from the BORDER settings its
  // command reads.
  SetVarBool("MAP_BORDER", "PLOT_BORDER", true);
  SetVarInt("BORDER", "DIMENSIONING", 1);
  d.map.border = Read_Map_Border_Settings();
  Profile_Map_Object maker(d, Profile_Along(0, 400, 150));
  ASSERT_TRUE(maker.Process());
  S2D_Object& map = *maker.S2D;
  std::set<std::pair<long, long>> collars;
  for (TSCBase* item : Section_Items_Of(map, "TSCSymbol", map.Layer_Number("Location Map.Boreholes.Symbols")))
    collars.insert({std::lround(item->Vertices()[0].x), std::lround(item->Vertices()[0].y)});
  // The sample's B-1 (100, 200) and C-3 (0, 0) besides the S holes; A-2 and
  // S-4 are disabled.
  EXPECT_EQ(collars, (std::set<std::pair<long, long>>{{50, 50}, {350, 50}, {50, 250}, {100, 200}, {0, 0}}));
  std::size_t own_border = 0;
  for (const auto& layer : map.Header().Layers) {
    EXPECT_NE(layer->Name.rfind("Location Map.Border", 0), 0u) << layer->Name;
    if (layer->Name.rfind("Map.Border", 0) == 0)
      for (TSCBase* item : map.Items()) own_border += item->fLayer == layer->ID;
  }
  EXPECT_GT(own_border, 0u);
}

OV_DB_PROVIDERS(ProfileIndexMapTest);

}  // namespace
}  // namespace ov_test
