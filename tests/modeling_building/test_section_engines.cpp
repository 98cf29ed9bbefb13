#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/errors/ov_error.h"
#include "core/program_variables.h"
#include "core/project_file_names.h"
#include "database/data_track_type.h"
#include "database/dm.h"
#include "database/outfo.h"
#include "model_building/section_engines/aquifers.h"
#include "model_building/section_engines/polyline_profile.h"
#include "model_building/section_engines/section_engine.h"
#include "model_building/section_engines/section_index_map.h"
#include "model_building/sections/section_geometry.h"
#include "model_building/sections/well_pick.h"
#include "modeling/grid/grd.h"
#include "modeling_building/section_sample.h"
#include "plot2d/s2d_object.h"
#include "plot2d/sc_base.h"
#include "plot2d/sc_text.h"

namespace ov_test {
namespace {

using SectionEngineTest = SectionSampleTest;

// Logs hung on a section share half its length between them, one or two
// logs as though there were three: wider logs are shrunk to their share,
// narrower ones grown to it; logs that drew nothing to measure keep the
// design's sizes.
TEST(SectionLogSize, LogsAreSizedToTheirShareOfTheSection) {
  const struct {
    TLog_Girth girth;
    double length;
    std::size_t logs;
    double factor;
  } cases[] = {
      {{-10, 120}, 300, 3, 50.0 / 130},  // each log may reach 300 / 6 = 50
      {{-10, 120}, 300, 6, 25.0 / 130},  // six logs: 25 each
      {{-10, 120}, 300, 2, 50.0 / 130},  // two logs take no more than three
      {{-10, 120}, 300, 1, 50.0 / 130},  // nor does a lone one
      {{-5, 20}, 300, 3, 2},             // 25 of 50: grown to it
      {{-25, 25}, 300, 3, 1},            // exactly its share: kept
      {{-10, 120}, 0, 3, 1},             // a section of no length
      {{-10, 120}, 300, 0, 1},           // no log placed
      {{1E27, -1E27}, 300, 3, 1},        // nothing drawn
      {{0, 0}, 300, 3, 1},               // columns of no width
  };
  for (const auto& c : cases)
    EXPECT_NEAR(Section_Log_Size_Factor(c.girth, c.length, c.logs), c.factor, 1e-12)
        << c.girth.X_Min << " " << c.girth.X_Max << " " << c.length << " " << c.logs;
}

TEST_P(SectionEngineTest, StratigraphicSectionHasTheDatabaseContactsAtItsBoreholesAndTheGridsBetween) {
  // S-1 -> S-5 -> S-2 along y = 50, then north to S-4.
  dm->WriteSection({{50, 50}, {200, 50}, {350, 50}, {350, 250}});
  SetVarBool("PROFILE_MAP", "INCLUDE", false);
  // A type that no borehole holds, as every new project has, in the legend.
  db.Execute("INSERT INTO [StratType] ([Name], [GValue], [ShowInLegend]) VALUES ('Undefined', 0, 1)");
  face.boxes.clear();
  TMake_Section_Object engine(gridding, block_modeling, Read_Section_Diagram_Options());
  ASSERT_TRUE(engine.Process(strat_section_command));
  ASSERT_TRUE(engine.S2D);
  S2D_Object& page = *engine.S2D;
  EXPECT_EQ(page.Header().Diagram, scSection);
  // It stops the section with no question and makes no layer of its own.
  EXPECT_TRUE(face.boxes.empty()) << face.boxes.front().lines.front();
  for (const auto& layer : page.Header().Layers) EXPECT_NE(layer->Name, "Undefined");

  struct {
    double x;  // distance along the traverse
    double ground;
    double sand_base, clay_base;  // depths in the borehole there
  } const at_boreholes[] = {{0, 100, 10, 25}, {150, 107.5, 4, 30}, {300, 115, 10, 25}, {500, 115, 10, 25}};
  const auto sand = Section_Items_Of(page, "TSCPolyfill", page.Layer_Number("Sand"));
  const auto clay = Section_Items_Of(page, "TSCPolyfill", page.Layer_Number("Clay"));
  ASSERT_FALSE(sand.empty());
  ASSERT_FALSE(clay.empty());
  const double tolerance = 1e-6 * (Outfo->Z_Max - Outfo->Z_Min);
  for (const auto& b : at_boreholes) {
    const auto [sand_top, sand_bottom] = Section_Band_At(sand, b.x);
    const auto [clay_top, clay_bottom] = Section_Band_At(clay, b.x);
    EXPECT_NEAR(sand_top, b.ground, tolerance) << "x " << b.x;
    EXPECT_NEAR(sand_bottom, b.ground - b.sand_base, tolerance) << "x " << b.x;
    EXPECT_NEAR(clay_top, b.ground - b.sand_base, tolerance) << "x " << b.x;
    EXPECT_NEAR(clay_bottom, b.ground - b.clay_base, tolerance) << "x " << b.x;
  }

  // Between boreholes the band follows the unit grids the model wrote.
  TGrd sand_base;
  std::string name = unit_grid("Sand", "Base");
  ASSERT_TRUE(sand_base.Load(name, ""));
  std::vector<TProfile_Sample> samples;
  ASSERT_TRUE(Sample_Grid_Profile(sand_base, 0, 50, 50, 200, 50, samples));
  int compared = 0;
  for (const TProfile_Sample& sample : samples) {
    const double x = std::hypot(sample.x - 50, sample.y - 50);
    if (sample.null || x < 1 || x > 149) continue;
    const auto [top, bottom] = Section_Band_At(sand, x);
    if (bottom > 1e29) continue;
    EXPECT_NEAR(bottom, sample.z, tolerance) << "x " << x;
    ++compared;
  }
  EXPECT_GT(compared, 0);
}

TEST_P(SectionEngineTest, AnIndexMapAppendedBelowTheSectionHoldsTheTraverseAndItsLabels) {
  dm->WriteSection({{50, 50}, {200, 50}, {350, 50}});
  SetVarBool("PROFILE_MAP", "INCLUDE", true);
  SetVarBool("PROFILE_OPTIONS", "APPEND_INDEX_MAP", true);
  SetVarInt("PROFILE_OPTIONS", "INDEX_MAP_POSITION", 3);
  SetVarInt("PROFILE_OPTIONS", "INDEX_MAP_SIZE", 3);
  SetVarFloat("PROFILE_OPTIONS", "INDEX_MAP_VERTICAL_GAP", 10);
  SetVarBool("PROFILE_MAP", "LABEL_ENDPOINTS", true);
  SetVarString("PROFILE_OPTIONS", "LEFT_LABEL", "West");
  SetVarString("PROFILE_OPTIONS", "RIGHT_LABEL", "East");
  SetVarBool("MAP_BORDER", "PLOT_BORDER", false);
  SetVarBool("BM_MAP", "INCLUDE_BOREHOLES", false);
  TMake_Section_Object engine(gridding, block_modeling, Read_Section_Diagram_Options());
  ASSERT_TRUE(engine.Process(strat_section_command));
  S2D_Object& page = *engine.S2D;
  std::map<std::string, xy_type> labels;
  for (TSCBase* item : page.Items())
    if (std::string("TScText") == item->ClassName() || std::string("TSCText") == item->ClassName())
      labels[static_cast<TScText*>(item)->fText] = item->Vertices()[0];
  ASSERT_TRUE(labels.count("West"));
  ASSERT_TRUE(labels.count("East"));
  // The map lies below the page and keeps the traverse's west-east order.
  double section_bottom = 1e30;
  for (const TSCBase* item : Section_Items_Of(page, "TSCPolyfill", page.Layer_Number("Rock")))
    for (int i = 0; i < item->Count(); ++i) section_bottom = std::min(section_bottom, item->Vertices()[i].y);
  ASSERT_LT(section_bottom, 1e29);
  EXPECT_LT(labels["West"].y, section_bottom);
  EXPECT_LT(labels["East"].y, section_bottom);
  EXPECT_LT(labels["West"].x, labels["East"].x);
}

TEST_P(SectionEngineTest, AProfileSwathPicksTheBoreholesWithinItAndWritesTheirOffsets) {
  dm->WriteSection({{40, 60}, {360, 60}});
  SetVarFloat("LOG_PROFILE", "CLIP_DISTANCE", 60);
  SetVarBool("ADD_2D_LOGS", "PLOT_LOGS", true);
  SetVarBool("COLLARDIST", "SHOW", true);
  SetVarInt("COLLARDIST", "DECIMALS", 1);
  SetVarBool("PROFILE_MAP", "INCLUDE", false);
  TMake_ContProfile engine(gridding, block_modeling, Read_Section_Diagram_Options());
  ASSERT_TRUE(engine.Process(strat_polypro_command));
  TWellPick picks;
  EXPECT_EQ(std::vector<std::int32_t>(picks.begin(), picks.end()), (std::vector<std::int32_t>{s.S1, S5, s.S2}));
  std::map<double, std::string> offsets;
  for (TSCBase* item : Section_Items_Of(*engine.S2D, "TScText", engine.S2D->Layer_Number("Collar Offsets")))
    offsets[std::round(item->Vertices()[0].x)] = static_cast<TScText*>(item)->fText;
  EXPECT_EQ(offsets, (std::map<double, std::string>{{10, "10.0"}, {160, "10.0"}, {310, "10.0"}}));
}

TEST_P(SectionEngineTest, CollarOffsetTicksShrinkWithTheExaggerationButTheirLabelsDoNot) {
  dm->WriteSection({{40, 60}, {360, 60}});
  SetVarFloat("LOG_PROFILE", "CLIP_DISTANCE", 60);
  SetVarBool("ADD_2D_LOGS", "PLOT_LOGS", true);
  SetVarBool("COLLARDIST", "SHOW", true);
  SetVarFloat("COLLARDIST", "TICK_HEIGHT", 2);
  SetVarFloat("COLLARDIST", "FONT_SIZE", 1.5);
  SetVarInt("COLLARDIST", "ORIENTATION", 3);
  SetVarInt("PROFILE_OPTIONS", "DIMENSION_METHOD", 0);
  SetVarBool("PROFILE_MAP", "INCLUDE", false);
  const double size = Outfo->Project_Size(Size_3D);
  for (const double exaggeration : {1.0, 2.0, 5.0}) {
    SetVarFloat("PROFILE_OPTIONS", "VERTICAL_EXAGGERATION", exaggeration);
    TMake_ContProfile engine(gridding, block_modeling, Read_Section_Diagram_Options());
    ASSERT_TRUE(engine.Process(strat_polypro_command));
    S2D_Object& page = *engine.S2D;
    const std::int64_t layer = page.Layer_Number("Collar Offsets");
    const auto labels = Section_Items_Of(page, "TScText", layer);
    ASSERT_EQ(labels.size(), 3u) << exaggeration;
    const double tick = 0.02 * size / exaggeration;
    for (TSCBase* item : labels) {
      EXPECT_NEAR(static_cast<TScText*>(item)->Size(), 0.015 * size, 1e-9) << exaggeration;
      EXPECT_NEAR(item->Vertices()[0].y, Outfo->Z_Max + 1.5 * tick, 1e-9) << exaggeration;
    }
  }
}

TEST_P(SectionEngineTest, ARepeatedTraverseVertexIsAPanelOfNoWidthNotAFailedSection) {
  // S-1, S-5 twice, S-2: the stretch between the two S-5 vertices has no
  // length, so S-2 stays at 300.
  dm->WriteSection({{50, 50}, {200, 50}, {200, 50}, {350, 50}});
  SetVarBool("PROFILE_MAP", "INCLUDE", false);
  SetVarBool("PROFILE_OPTIONS", "PLOT_PANEL_EDGES", true);
  SetVarInt("PDATA_SOLID", "TRACK", p.Temperature);
  SetVarString("PDATA_SOLID", "NEW_MODEL_NAME", (project / "Repeated.OvMod").string());
  struct {
    TOvCommandType command;
    std::string layer, item_class;
  } const kinds[] = {
      {strat_section_command, "Sand", "TSCPolyfill"},
      {lith_section_command, "Gravel", "TSCPolyfill"},
      {pdata_section_command, "Section." + dm->Track_Title(dttPData, p.Temperature) + ".Colorfill", "TSCColorFill"},
  };
  for (const auto& kind : kinds) {
    SCOPED_TRACE(TMake_Section_Object::Kind_Name(kind.command));
    TMake_Section_Object engine(gridding, block_modeling, Read_Section_Diagram_Options());
    ASSERT_TRUE(engine.Process(kind.command));
    S2D_Object& page = *engine.S2D;
    const auto items = Section_Items_Of(page, kind.item_class, page.Layer_Number(kind.layer));
    ASSERT_FALSE(items.empty());
    double right = -1e30;
    for (const TSCBase* item : items)
      for (int i = 0; i < item->Count(); ++i) right = std::max(right, item->Vertices()[i].x);
    EXPECT_NEAR(right, 300, 1e-6) << "the repeated vertex adds no distance";
    std::vector<double> edges;
    for (TSCBase* item : page.Items())
      if (item->fLayer == page.Layer_Number("Panel Annotation.Edge Lines")) edges.push_back(item->Vertices()[0].x);
    std::sort(edges.begin(), edges.end());
    EXPECT_EQ(edges, (std::vector<double>{0, 150, 150, 150, 150, 300}));
    if (kind.command == strat_section_command) {
      const auto [top, base] = Section_Band_At(items, 300);
      EXPECT_NEAR(top, 115, 1e-6);
      EXPECT_NEAR(base, 105, 1e-6);
    }
  }
}

TEST_P(SectionEngineTest, AquiferTypesAreLookedUpInGValueOrderIgnoringCase) {
  db.Execute("INSERT INTO [AquiferType] ([Name], [GValue]) VALUES ('Upper', 2)");
  db.Execute("INSERT INTO [AquiferType] ([Name], [GValue]) VALUES ('lower', 1)");
  db.Execute("INSERT INTO [AquiferType] ([Name], [GValue]) VALUES ('UPPER', 3)");
  TAquifers aquifers;
  ASSERT_EQ(aquifers.Count(), 3);
  EXPECT_EQ(aquifers.GetAquifer(0).name, "lower");
  EXPECT_EQ(aquifers.IndexOf("LOWER"), 0);
  EXPECT_EQ(aquifers.IndexOf("upper"), 1);
  EXPECT_EQ(aquifers.Aquifer_Number("Middle"), -1);
  EXPECT_EQ(aquifers.Aquifer_Name(aquifers.GetAquifer(1).number), "Upper");
  for (const int bad : {-1, 3}) {
    try {
      aquifers.GetAquifer(bad);
      ADD_FAILURE() << bad;
    } catch (const EOvError& error) {
      EXPECT_EQ(std::string(error.what()), "List index out of bounds (" + std::to_string(bad) + ")");
    }
  }
}


TEST_P(SectionEngineTest, ASectionWithoutALineSaysSoAndDrawsNothing) {
  const std::string model = (project / "Lines.OvMod").string();
  SetVarBool("LITHOMOD", "CREATE_NEW_MODEL", true);
  SetVarString("LITHOMOD", "NEW_MODEL_NAME", model);
  for (const std::vector<xy_type>& line : {std::vector<xy_type>{}, std::vector<xy_type>{{50, 50}}}) {
    SCOPED_TRACE(line.size());
    dm->WriteSection(line);
    face.boxes.clear();
    TMake_Section_Object engine(gridding, block_modeling, Read_Section_Diagram_Options());
    EXPECT_FALSE(engine.Process(lith_section_command));
    EXPECT_EQ(engine.S2D, nullptr);
    ASSERT_EQ(face.boxes.size(), 1u);
    EXPECT_EQ(face.boxes[0].lines.front(),
              "The section line has fewer than two points: pick its points on the section location map.");
  }
  // No model is built for a page that cannot be drawn.
  EXPECT_FALSE(std::filesystem::exists(model));
}

// Units and aquifers without models are passed over one by one; when that
// leaves nothing to draw, the section fails with a reason instead of handing
// back an empty frame as a finished page.
TEST_P(SectionEngineTest, ASectionWithNothingModelledToCutFailsAndSaysWhy) {
  dm->WriteSection({{50, 50}, {200, 50}, {350, 50}});
  SetVarBool("PROFILE_MAP", "INCLUDE", false);
  SetVarBool("STRATMOD", "INTERPOLATE_SURFACES", false);
  db.Execute("INSERT INTO [AquiferType] ([Name], [GValue]) VALUES ('Main', 1)");
  struct {
    TOvCommandType command;
    bool all_aquifers;
    std::string aquifer, said;
  } const cases[] = {
      {strat_section_command, true, "",
       "No stratigraphic unit could be drawn: none has both its top and base grid models in the project folder. "
       "Create the stratigraphic model first, or have the section interpolate its surfaces."},
      {aq_section_command, false, "Nowhere",
       "No aquifer to draw: the aquifer named for the section is not in the aquifer type table."},
      // Main is in the table, but no borehole holds it, so it has no grids.
      {aq_section_command, true, "", "No aquifer could be drawn: the top and base grid models of none could be made."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.said);
    SetVarBool("AQ_UNITS", "ALL", c.all_aquifers);
    SetVarString("AQ_UNITS", "TRACK", c.aquifer);
    face.boxes.clear();
    TMake_Section_Object engine(gridding, block_modeling, Read_Section_Diagram_Options());
    EXPECT_FALSE(engine.Process(c.command));
    EXPECT_EQ(engine.S2D, nullptr);
    ASSERT_FALSE(face.boxes.empty());
    EXPECT_EQ(face.boxes.back().lines.front(), c.said);
  }
  // One unit without grids is still left out quietly while the others are
  // drawn.
  SetVarBool("STRATMOD", "INTERPOLATE_SURFACES", true);
  {
    face.boxes.clear();
    TMake_Section_Object engine(gridding, block_modeling, Read_Section_Diagram_Options());
    const bool drawn = engine.Process(strat_section_command);
    std::string said;
    for (const TZardozBox& box : face.boxes) said += box.lines.front() + "\n";
    ASSERT_TRUE(drawn) << said;
  }
  SetVarBool("STRATMOD", "INTERPOLATE_SURFACES", false);
  int removed = 0;
  for (const std::string& file : {Project_Grid_File_Name("Clay", "Top"), Project_Grid_File_Name("Clay", "Base")})
    removed += std::filesystem::remove(file) ? 1 : 0;
  ASSERT_EQ(removed, 2);
  TMake_Section_Object engine(gridding, block_modeling, Read_Section_Diagram_Options());
  ASSERT_TRUE(engine.Process(strat_section_command));
  EXPECT_FALSE(Section_Items_Of(*engine.S2D, "TSCPolyfill", engine.S2D->Layer_Number("Sand")).empty());
  EXPECT_TRUE(Section_Items_Of(*engine.S2D, "TSCPolyfill", engine.S2D->Layer_Number("Clay")).empty());
}

TEST_P(SectionEngineTest, ReferenceLinesStepDownFromTheSnappedTopInsideTheProjectRange) {
  dm->WriteSection({{0, 0}, {3, 0}, {3, 4}});
  SetVarInt("PROFILE_OPTIONS", "DIMENSION_METHOD", 0);
  SetVarBool("SNIP", "ACTIVE", false);
  struct {
    double z_min, z_max;
    double first, last;
  } const cases[] = {{103, 187, 180, 110}, {100, 190, 190, 100}};
  for (const auto& c : cases) {
    Outfo->Z_Min = c.z_min;
    Outfo->Z_Max = c.z_max;
    TMake_Section_Object engine(gridding, block_modeling, Read_Section_Diagram_Options());
    engine.Horizontal_Reference_Lines_Automatic = false;
    engine.Horizontal_Reference_Lines_Interval = 10;
    engine.S2D = std::make_unique<S2D_Object>(scSection, true, "SECTION");
    engine.S2D->Save_Line(0, LType{}, 1, 150, 2, 150, true);  // a panel drawn before
    engine.Draw_Horizontal_Reference_Lines(true, false, false, 0);
    const std::int64_t layer = engine.S2D->Layer_Number("Horizontal Reference Lines");
    std::vector<double> levels;
    for (TSCBase* item : engine.S2D->Items())
      if (item->fLayer == layer) {
        levels.push_back(item->Vertices()[0].y);
        EXPECT_DOUBLE_EQ(item->Vertices()[0].x, 0);
        EXPECT_DOUBLE_EQ(item->Vertices()[1].x, 7) << "the traverse is 3 + 4 long";
      }
    ASSERT_FALSE(levels.empty());
    EXPECT_DOUBLE_EQ(levels.front(), c.first);
    EXPECT_DOUBLE_EQ(levels.back(), c.last);
    EXPECT_EQ(levels.size(), static_cast<std::size_t>((c.first - c.last) / 10 + 1));
    // In the background the lines come before everything drawn earlier.
    EXPECT_EQ(engine.S2D->Item(0)->fLayer, layer);
  }
}

TEST_P(SectionEngineTest, EveryElevationRangeOfThePageFollowsTheDimensionMethodTheEngineWasGiven) {
  dm->WriteSection({{0, 0}, {3, 0}, {3, 4}});
  Outfo->Z_Min = 100;
  Outfo->Z_Max = 190;
  // The stored options say something else: the engine goes by what its
  // command handed it.
  SetVarInt("PROFILE_OPTIONS", "DIMENSION_METHOD", 2);
  SetVarFloat("PROFILE_OPTIONS", "MINIMUM_ELEVATION", -500);
  SetVarFloat("PROFILE_OPTIONS", "MAXIMUM_ELEVATION", 500);
  struct {
    int method;
    double minimum, maximum;
    double annotation_bottom, annotation_top;  // the page annotation
    double profile_bottom, profile_top;        // a profile page's annotation
    double first_line, last_line;              // reference lines, every 10
  } const cases[] = {
      {0, 0, 0, 100, 190, 100, 190, 190, 100},
      // The drawing spans 120..160: the annotation adds a twentieth of it.
      {1, 0, 0, 118, 162, 120, 160, 160, 120},
      {2, 110, 150, 110, 150, 110, 150, 150, 110},
      // An upside-down manual range: a profile falls back to the project's.
      {2, 150, 110, 150, 110, 100, 190, 110, 150},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.method << " " << c.minimum << ".." << c.maximum);
    TDiagram_Options options = Read_Section_Diagram_Options();
    options.section.dimension_method = c.method;
    options.section.minimum_elevation = c.minimum;
    options.section.maximum_elevation = c.maximum;
    options.section.reference_lines_automatic = false;
    options.section.reference_lines_interval = 10;
    options.snip.active = false;
    TMake_Section_Object engine(gridding, block_modeling, options);
    engine.S2D = std::make_unique<S2D_Object>(scSection, true, "SECTION");
    engine.S2D->Save_Line(0, LType{}, 1, 120, 2, 160, true);
    engine.S2D->Update_Header();
    double bottom = 0, top = 0;
    engine.Annotation_Range(bottom, top);
    EXPECT_NEAR(bottom, c.annotation_bottom, 1e-9);
    EXPECT_NEAR(top, c.annotation_top, 1e-9);
    engine.Profile_Options_Range(bottom, top);
    EXPECT_NEAR(bottom, c.profile_bottom, 1e-9);
    EXPECT_NEAR(top, c.profile_top, 1e-9);
    engine.Draw_Horizontal_Reference_Lines(false, false, false, 0);
    const std::int64_t layer = engine.S2D->Layer_Number("Horizontal Reference Lines");
    std::vector<double> levels;
    for (TSCBase* item : engine.S2D->Items())
      if (item->fLayer == layer) levels.push_back(item->Vertices()[0].y);
    if (c.first_line < c.last_line) {
      EXPECT_TRUE(levels.empty()) << "no line walks up an upside-down range";
      continue;
    }
    ASSERT_FALSE(levels.empty());
    EXPECT_DOUBLE_EQ(levels.front(), c.first_line);
    EXPECT_DOUBLE_EQ(levels.back(), c.last_line);
  }
}

TEST_P(SectionEngineTest, TheIndexMapIsScaledBesideOrBelowTheHostPage) {
  struct {
    int position;
    double lateral_gap, vertical_gap;
    Rectangle_Type expected;
  } const cases[] = {{1, 5, 0, {1050, 25, 1100, 75}}, {3, 0, 10, {250, -510, 750, -10}}};
  for (const auto& c : cases) {
    S2D_Object host(scSection, true, "HOST"), map(scMap, true, "MAP");
    host.Save_Line(0, LType{}, 0, 0, 1000, 100, true);
    map.Save_Line(0, LType{}, 0, 0, 500, 500, true);
    TSection_Options placement;
    placement.index_map_position = c.position;
    placement.index_map_size = 2;
    placement.index_map_lateral_gap = c.lateral_gap;
    placement.index_map_vertical_gap = c.vertical_gap;
    Append_Map_Object append(placement);
    ASSERT_TRUE(append.Process(&host, &map));
    ASSERT_EQ(host.Count(), 2);
    const TSCBase& placed = *host.Item(1);
    EXPECT_NEAR(placed.Vertices()[0].x, c.expected.X_Min, 1e-9);
    EXPECT_NEAR(placed.Vertices()[0].y, c.expected.Y_Min, 1e-9);
    EXPECT_NEAR(placed.Vertices()[1].x, c.expected.X_Max, 1e-9);
    EXPECT_NEAR(placed.Vertices()[1].y, c.expected.Y_Max, 1e-9);
  }
  Append_Map_Object append{TSection_Options{}};
  S2D_Object host(scSection, true, "HOST");
  EXPECT_FALSE(append.Process(&host, nullptr));
}

TEST(SectionTraverse, DistancesAddTheStraightLengthsOfTheSegments) {
  EXPECT_EQ(Traverse_Distances({{0, 0}, {3, 0}, {3, 4}}), (std::vector<double>{0, 3, 7}));
  EXPECT_EQ(Traverse_Distances({{0, 0}, {3, 0}, {3, 0}, {3, 4}}), (std::vector<double>{0, 3, 3, 7}));
  EXPECT_TRUE(Traverse_Distances({}).empty());
}

// One borehole against the swath of a traverse: whether it is picked and,
// when it is, its distance along the traverse and its offset.
struct TSwathCase {
  std::vector<xy_type> traverse;
  double half_width;
  xy_type borehole;
  bool picked;
  double distance, offset;
};

void Check_Swath_Cases(const std::vector<TSwathCase>& cases) {
  for (const TSwathCase& c : cases) {
    std::vector<xy_type> swath;
    std::vector<TPolySwath> cells;
    const double length = Build_Swath_Cells(c.traverse, c.half_width, swath, cells);
    double distance = -1, offset = -1;
    const bool picked = length > 0 && Pick_In_Swath(c.traverse, swath, cells, c.borehole, distance, offset);
    EXPECT_EQ(picked, c.picked) << c.borehole.x << "," << c.borehole.y << " w " << c.half_width;
    if (!c.picked || !picked) continue;
    EXPECT_NEAR(distance, c.distance, 1e-9) << c.borehole.x << "," << c.borehole.y;
    EXPECT_NEAR(offset, c.offset, 1e-9) << c.borehole.x << "," << c.borehole.y;
  }
}

TEST(ProfileSwath, BoreholesAreProjectedOntoTheTraverseOrPlacedAtTheBend) {
  Check_Swath_Cases({
      {{{0, 0}, {100, 0}}, 20, {30, 10}, true, 30, 10},
      {{{0, 0}, {100, 0}}, 20, {30, -15}, true, 30, 15},
      {{{0, 0}, {100, 0}}, 20, {30, 25}, false, 0, 0},
      {{{0, 0}, {100, 0}}, 20, {100, 0}, true, 100, 0},
      {{{0, 0}, {100, 0}}, 0, {100, 0}, false, 0, 0},
      {{{0, 0}, {100, 0}, {100, 100}}, 20, {110, -10}, true, 100, std::sqrt(200.0)},
      {{{0, 0}, {100, 0}, {100, 100}}, 20, {90, 50}, true, 150, 10},
      {{{0, 0}}, 20, {0, 0}, false, 0, 0},
  });
}

// The swath holds every borehole no farther from the traverse than its
// half-width: one standing exactly on its edge is in, whichever side or end
// of the band that edge is, and one a hair beyond is out.
TEST(ProfileSwath, ABoreholeOnTheSwathEdgeIsInOnEverySideAndEnd) {
  Check_Swath_Cases({
      {{{0, 0}, {100, 0}}, 20, {30, 20}, true, 30, 20},
      {{{0, 0}, {100, 0}}, 20, {30, -20}, true, 30, 20},
      {{{0, 0}, {100, 0}}, 20, {0, 10}, true, 0, 10},
      {{{0, 0}, {100, 0}}, 20, {100, 10}, true, 100, 10},
      {{{0, 0}, {100, 0}}, 20, {100, -20}, true, 100, 20},
      {{{0, 0}, {100, 0}}, 20, {30, 20.001}, false, 0, 0},
      {{{0, 0}, {100, 0}}, 20, {100.001, 10}, false, 0, 0},
      // Northward: the band's sides are its west and east edges.
      {{{10, 0}, {10, 100}}, 20, {30, 40}, true, 40, 20},
      {{{10, 0}, {10, 100}}, 20, {-10, 40}, true, 40, 20},
      {{{10, 0}, {10, 100}}, 20, {10, 100}, true, 100, 0},
      // A bend: the far end of the second leg and the inner side of the first.
      {{{0, 0}, {100, 0}, {100, 100}}, 20, {110, 100}, true, 200, 10},
      {{{0, 0}, {100, 0}, {100, 100}}, 20, {50, 20}, true, 50, 20},
  });
}

// A traverse that repeats a vertex (a table filled by a script or by hand)
// is the same line: its band and every borehole's distance and offset are
// those of the line without the repeat.
TEST(ProfileSwath, ARepeatedTraverseVertexLeavesTheBandAndTheDistancesAsTheyWere) {
  Check_Swath_Cases({
      {{{0, 0}, {50, 0}, {50, 0}, {100, 0}}, 20, {30, 10}, true, 30, 10},
      {{{0, 0}, {50, 0}, {50, 0}, {100, 0}}, 20, {70, -15}, true, 70, 15},
      {{{0, 0}, {50, 0}, {50, 0}, {100, 0}}, 20, {50, 15}, true, 50, 15},
      {{{0, 0}, {100, 0}, {100, 0}}, 20, {90, 15}, true, 90, 15},
      {{{0, 0}, {0, 0}, {100, 0}, {100, 100}}, 20, {110, -10}, true, 100, std::sqrt(200.0)},
      {{{0, 0}, {100, 0}, {100, 0}, {100, 100}}, 20, {90, 50}, true, 150, 10},
  });
}

TEST_P(SectionEngineTest, EveryDataKindDrawsItsModelOnItsLayer) {
  dm->WriteSection({{50, 50}, {200, 50}, {350, 50}});
  SetVarBool("PROFILE_MAP", "INCLUDE", false);
  // An aquifer 5-20 below the ground, rock colours and a fracture in every
  // S borehole.
  db.Execute("INSERT INTO [AquiferType] ([Name], [GValue]) VALUES ('Main', 1)");
  const int main_aquifer = static_cast<int>(Scalar("SELECT Max([AquiferTypeId]) FROM [AquiferType]").AsInteger());
  for (const int bhid : {s.S1, s.S2, s.S3, s.S4, S5, S6}) {
    const TDbValue b = TDbValue::Integer(bhid);
    db.Execute("INSERT INTO [Aquifer] ([BhId], [AquiferTypeId], [Depth1], [Depth2]) VALUES (:b, :a, 5, 20)",
               {{"b", b}, {"a", TDbValue::Integer(main_aquifer)}});
    db.Execute("INSERT INTO [RockColor] ([BhId], [Depth1], [Depth2], [Color]) VALUES (:b, 0, 20, 255)", {{"b", b}});
    db.Execute("INSERT INTO [RockColor] ([BhId], [Depth1], [Depth2], [Color]) VALUES (:b, 20, 40, 65280)", {{"b", b}});
    db.Execute(
        "INSERT INTO [Fracture] ([BhId], [Depth], [Azimuth], [Inclination], [Radius], [Aperture], [Color]) "
        "VALUES (:b, 15, 0, 45, 30, 1, 0)",
        {{"b", b}});
  }
  SetVarInt("PDATA_SOLID", "TRACK", p.Temperature);
  SetVarInt("IDATA_SOLID", "TRACK", p.Gold);
  SetVarString("AQ_UNITS", "TRACK", "MAIN");
  SetVarBool("AQ_UNITS", "ALL", false);
  const std::string pdata_model = (project / "PData.OvMod").string();
  SetVarString("PDATA_SOLID", "NEW_MODEL_NAME", pdata_model);
  SetVarString("S_SECTION", "MODEL_NAME", pdata_model);
  const std::string temperature = dm->Track_Title(dttPData, p.Temperature);
  const std::string gold = dm->Track_Title(dttIData, p.Gold);
  ASSERT_FALSE(temperature.empty());
  struct {
    TOvCommandType command;
    std::string layer, item_class;
  } const kinds[] = {
      {aq_section_command, "Aquifer", "TSCPolyfill"},
      {lith_section_command, "Gravel", "TSCPolyfill"},
      {pdata_section_command, "Section." + temperature + ".Colorfill", "TSCColorFill"},
      {solid_section_command, "Section.Solid.Colorfill", "TSCColorFill"},
      {idata_section_command, "Section." + gold + ".Colorfill", "TSCColorFill"},
      {color_section_command, "Section.Color.Colorfill", "TSCColorFill"},
      {frac_section_command, "Frac.Section.Colorfill", "TSCColorFill"},
  };
  for (const auto& kind : kinds) {
    SCOPED_TRACE(TMake_Section_Object::Kind_Name(kind.command));
    TMake_Section_Object engine(gridding, block_modeling, Read_Section_Diagram_Options());
    const bool drawn = engine.Process(kind.command);
    std::string said;
    for (const TZardozBox& box : face.boxes)
      for (const std::string& line : box.lines) said += line + "\n";
    for (const std::string& line : face.lines) said += line + "\n";
    ASSERT_TRUE(drawn) << said;
    EXPECT_FALSE(Section_Items_Of(*engine.S2D, kind.item_class, engine.S2D->Layer_Number(kind.layer)).empty())
        << kind.layer;
    if (kind.command == aq_section_command) {
      // The aquifer band at S-1 (ground 100) and S-2 (ground 115).
      const auto aquifer = Section_Items_Of(*engine.S2D, "TSCPolyfill", engine.S2D->Layer_Number("Aquifer"));
      EXPECT_NEAR(Section_Band_At(aquifer, 0).first, 95, 1e-6);
      EXPECT_NEAR(Section_Band_At(aquifer, 0).second, 80, 1e-6);
      // The aquifer's grids have a lattice of their own, on which S-2 is
      // no node; being planes parallel to the ground they stay 15 apart.
      const auto [top, base] = Section_Band_At(aquifer, 300);
      EXPECT_NEAR(top - base, 15, 1e-6);
    }
  }
}

TEST_P(SectionEngineTest, ALogSectionCorrelatesTheUnitsOfNeighbouringLogsAtTheirPositions) {
  // S-1, S-5 and S-2 are 150 apart along y = 50.
  dm->WriteSection({{50, 50}, {200, 50}, {350, 50}});
  SetVarBool("PROFILE_MAP", "INCLUDE", false);
  SetVarBool("LOG_SECTION", "INCLUDE_STRIPLOGS", false);
  SetVarBool("LOG_SECTION", "INCLUDE_CORRELATIONS", true);
  SetVarInt("LOG_SECTION", "CORRELATION_TYPE", 0);
  SetVarInt("LOG_SECTION", "STRAT_CORRELATION_TYPE", 3);
  struct {
    bool fixed;
    double second_log;
  } const spacings[] = {{false, 150}, {true, 40}};
  for (const auto& spacing : spacings) {
    SetVarBool("LOG_SECTION", "FIXED_SPACING", spacing.fixed);
    SetVarFloat("LOG_SECTION", "LOG_SPACING", 40);
    TMake_Section_Object engine(gridding, block_modeling, Read_Section_Diagram_Options());
    ASSERT_TRUE(engine.Process(log_section_command)) << spacing.fixed;
    const auto sand = Section_Items_Of(*engine.S2D, "TSCPolyfill", engine.S2D->Layer_Number("Sand"));
    ASSERT_EQ(sand.size(), 2u) << "one panel per pair of neighbouring logs";
    // The sand between S-1 (ground 100, base at 10) and S-5 (ground 107.5, base at 4).
    const std::vector<xy_type> corners = std::vector<xy_type>(sand[0]->Vertices(), sand[0]->Vertices() + 4);
    EXPECT_EQ(corners, (std::vector<xy_type>{{0, 90}, {0, 100}, {spacing.second_log, 107.5}, {spacing.second_log, 103.5}}))
        << spacing.fixed;
  }

  // Strip logs wait for the strip-log module; evenly spaced logs refuse
  // interpolated I-data panels, which need true distances.
  SetVarBool("LOG_SECTION", "FIXED_SPACING", false);
  SetVarBool("LOG_SECTION", "INCLUDE_STRIPLOGS", true);
  {
    TMake_Section_Object engine(gridding, block_modeling, Read_Section_Diagram_Options());
    EXPECT_FALSE(engine.Process(log_section_command));
    EXPECT_FALSE(engine.S2D);
  }
  SetVarBool("LOG_SECTION", "INCLUDE_STRIPLOGS", false);
  SetVarBool("LOG_SECTION", "FIXED_SPACING", true);
  SetVarInt("LOG_SECTION", "CORRELATION_TYPE", 1);
  {
    TMake_Section_Object engine(gridding, block_modeling, Read_Section_Diagram_Options());
    EXPECT_FALSE(engine.Process(log_section_command));
  }
}

TEST_P(SectionEngineTest, ALogSectionHungOnAUnitPutsEveryLogsContactAtElevationZero) {
  // S-1 -> S-5 -> S-6: 150 and then 200 apart; the clay tops lie 10, 4 and
  // 16 below the collars, so hung on the clay every collar stands that high
  // and the sand above it ends at 0.
  dm->WriteSection({{50, 50}, {200, 50}, {200, 250}});
  SetVarBool("PROFILE_MAP", "INCLUDE", false);
  SetVarBool("LOG_SECTION", "INCLUDE_STRIPLOGS", false);
  SetVarBool("LOG_SECTION", "INCLUDE_CORRELATIONS", true);
  SetVarInt("LOG_SECTION", "CORRELATION_TYPE", 0);
  SetVarInt("LOG_SECTION", "STRAT_CORRELATION_TYPE", 3);
  SetVarBool("LOG_SECTION", "FIXED_SPACING", false);
  SetVarBool("HANG", "ACTIVATED", true);
  SetVarString("HANG", "HANG_INDEX", "clay");
  TMake_Section_Object engine(gridding, block_modeling, Read_Section_Diagram_Options());
  ASSERT_TRUE(engine.Process(log_section_command));
  const auto sand = Section_Items_Of(*engine.S2D, "TSCPolyfill", engine.S2D->Layer_Number("Sand"));
  ASSERT_EQ(sand.size(), 2u);
  EXPECT_EQ(std::vector<xy_type>(sand[0]->Vertices(), sand[0]->Vertices() + 4),
            (std::vector<xy_type>{{0, 0}, {0, 10}, {150, 4}, {150, 0}}));
  EXPECT_EQ(std::vector<xy_type>(sand[1]->Vertices(), sand[1]->Vertices() + 4),
            (std::vector<xy_type>{{150, 0}, {150, 4}, {350, 16}, {350, 0}}));
}

TEST_P(SectionEngineTest, LogDataPanelsInterpolateTheTrackBetweenNeighbouringLogs) {
  // Temperature (the depth) is logged in S-1 and S-2 but not in S-5, which
  // stands between them: each panel is filled from its one logged side, up
  // to the middle of the gap.
  dm->WriteSection({{50, 50}, {200, 50}, {350, 50}});
  SetVarBool("PROFILE_MAP", "INCLUDE", false);
  SetVarBool("LOG_SECTION", "INCLUDE_STRIPLOGS", false);
  SetVarBool("LOG_SECTION", "FIXED_SPACING", false);
  SetVarBool("LOG_SECTION", "INCLUDE_CORRELATIONS", true);
  SetVarInt("LOG_SECTION", "CORRELATION_TYPE", 2);
  SetVarInt("PDATA_EZSECTION", "TRACK", p.Temperature);
  SetVarBool("CONTOURS", "INCLUDE_CONTOURS", true);
  SetVarBool("COLORFILL", "INCLUDE_COLORFILL", false);
  TMake_Section_Object engine(gridding, block_modeling, Read_Section_Diagram_Options());
  ASSERT_TRUE(engine.Process(log_section_command));
  const std::string title = dm->Track_Title(dttPData, p.Temperature);
  const auto lines = Section_Items_Of(*engine.S2D, "TSCPolyline", engine.S2D->Layer_Number(title + ".Contours.Contours"));
  ASSERT_FALSE(lines.empty());
  EXPECT_DOUBLE_EQ(engine.g_min, 5);
  EXPECT_DOUBLE_EQ(engine.g_max, 35);
  int left_vertices = 0, right_vertices = 0;
  for (const TSCBase* line : lines)
    for (int i = 0; i < line->Count(); ++i) {
      const xy_type v = line->Vertices()[i];
      // Left of S-5 only S-1's values reach the first half of the gap;
      // right of it S-2's the second half.
      const bool left_half = v.x >= -1e-9 && v.x <= 75 + 1e-9;
      const bool right_half = v.x >= 225 - 1e-9 && v.x <= 300 + 1e-9;
      EXPECT_TRUE(left_half || right_half) << v.x;
      left_vertices += left_half;
      right_vertices += right_half;
    }
  EXPECT_GT(left_vertices, 0);
  EXPECT_GT(right_vertices, 0);
}

OV_DB_PROVIDERS(SectionEngineTest);

}  // namespace
}  // namespace ov_test
