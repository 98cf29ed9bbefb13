// Map layers drawn from the project's lookup tables: polygons, faults and
// point-symbol ranges, on both database providers.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "database/client_dataset.h"
#include "database/dict_data.h"
#include "database/dict_fixture.h"
#include "database/dm_fixture.h"
#include "database/lookup_data_tables.h"
#include "database/misc_table_kinds.h"
#include "database/plot_project_sources.h"
#include "maps/fault_map.h"
#include "maps/commands/grid_map_options_reader.h"
#include "maps/commands/map_border_reader.h"
#include "maps/commands/map_layer_options_reader.h"
#include "maps/point_map.h"
#include "maps/polygon_plots.h"
#include "modeling/points/particles.h"
#include "datasheet/super_grid.h"
#include "plot2d/g_object.h"
#include "plot2d/s2d_object.h"
#include "plot2d/render/plot_rendering.h"
#include "plot2d/sc_line.h"
#include "plot2d/sc_header7.h"
#include "plot2d/sc_polyfill.h"
#include "plot2d/sc_scalebar.h"
#include "plot2d/sc_symbol.h"

namespace fs = std::filesystem;
using namespace ov_test;

namespace {

// The folder comes from the OV_TABLES environment variable. When it is unset, the fallback is a
// relative path, so the tests must then run from a directory that holds "tables".
fs::path shipped_tables() {
  const char* folder = std::getenv("OV_TABLES");
  return folder ? fs::path(folder) : fs::path("tables");
}

// Each test fills lookup tables through the helpers, stores options with the SetVar calls, runs a
// plotting routine and then looks at the items drawn and the messages shown. Tables are passed to
// the plotting code by name, so a test must write its rows before it draws.
class MapTablesTest : public DmTest {
 protected:
  // Created last in SetUp, once the surface maker and the project services are installed, and
  // released first in TearDown. It stays null when the test is skipped.
  std::unique_ptr<g_object> map;

  void SetUp() override {
    DmTest::SetUp();
    // A skip raised in the base SetUp only returns from that function, so it has to be checked
    // here before the database is touched.
    if (IsSkipped()) return;
    Create_Lookup_Data_Tables();
    dm->OpenDatabase();
    SetVarString("SYS", "PATTERN_TABLE", (shipped_tables() / "Toolvane.OvPat").string());
    const fs::path symbols = environment->root() / "ov_sym.sym";
    // The symbol table is used from a copy in the test's own folder, while the pattern table is
    // read where it is shipped. This form of copy_file throws if the target already exists, so the
    // folder must not hold an earlier copy.
    fs::copy_file(shipped_tables() / "ov_sym.sym", symbols);
    SetVarString("SYS", "SYMBOL_TABLE", symbols.string());
    Install_Diagram_Surface_Maker();
    Install_Plot_Project_Services();
    map = std::make_unique<g_object>(scMap);
  }
  void TearDown() override {
    // TearDown also runs after a skipped SetUp, where resetting the null pointer does nothing.
    // Otherwise the map goes before the surface maker and the database it was set up with.
    map.reset();
    Set_Diagram_Surface_Maker(nullptr);
    DmTest::TearDown();
  }

  // The lookup data tables exactly as the shipped dictionary makes them.
  void Create_Lookup_Data_Tables() {
    // The namespace is needed because this member hides the free function of the same name.
    ov_test::Create_Lookup_Data_Tables(db, environment->root(), {mttPointmapRange, mttFaults, mttPolygon, mttPolygons});
  }

  // Adds rows of (field, value) pairs to the named table of the kind.
  template <typename TTable>
  void Table(const std::string& name, const std::vector<std::vector<std::pair<const char*, double>>>& rows) {
    // TTable selects the kind of lookup table. All values go in as floats, even for whole-number
    // fields such as SymbolTypeId. With no rows nothing is appended, but the table still exists
    // afterwards, which the blank fault map below depends on.
    TTable table;
    table.Load(name, &dm->ADOConnection1);
    table.Open();
    for (const auto& row : rows) {
      table.Dataset()->Append();
      for (const auto& [field, value] : row) table.Dataset()->FieldByName(field).SetAsFloat(value);
      table.Dataset()->Post();
    }
  }
  // The ring is stored in the order given and is not closed by repeating its first point: four
  // corners make four rows, and the drawn polygon also counts four vertices.
  void Polygon(const std::string& name, const std::vector<xy_type>& ring) {
    std::vector<std::vector<std::pair<const char*, double>>> rows;
    for (const xy_type& p : ring) rows.push_back({{"X", p.x}, {"Y", p.y}});
    Table<TPolygon>(name, rows);
  }
  // The cast is unchecked, so T must be the class that belongs to the kind. The pointers are not
  // owned and keep the map's item order, which lets tests identify a result by its index.
  template <typename T>
  std::vector<T*> Items(TSCKind kind) const {
    std::vector<T*> found;
    for (TSCBase* item : map->Items())
      if (item->Kind() == kind) found.push_back(static_cast<T*>(item));
    return found;
  }
  // Only the first line of each box is kept, and boxes without lines are passed over. Comparing
  // the whole list therefore also proves that no further message was shown.
  std::vector<std::string> Errors() const {
    std::vector<std::string> texts;
    for (const auto& box : face.boxes)
      if (!box.lines.empty()) texts.push_back(box.lines.front());
    return texts;
  }
};

// Four calls leave two polygons: the two-point table is dropped without a message, and the unknown
// name adds nothing but is reported.
TEST_P(MapTablesTest, PolygonTablesBecomeFilledPolygons) {
  Polygon("Pit", {{0, 0}, {10, 0}, {10, 10}, {0, 10}});
  Polygon("Line", {{0, 0}, {5, 5}});
  pattern_rec fill{};
  fill.Number = 4;
  fill.Background = 0x00FF00;
  fill.Foreground = 0x0000FF;
  fill.Thickness = 2;
  const LType border{psDash, 3, 0xFF0000};
  Plot_Polygon_Into_Diagram("Pit", true, border, *map, fill);
  Plot_Polygon_Into_Diagram("Line", true, border, *map, fill);  // two points: no polygon
  fill.Background = clWhite;
  Plot_Polygon_Into_Diagram("Pit", false, border, *map, fill);
  Plot_Polygon_Into_Diagram("Nowhere", true, border, *map, fill);
  const auto polygons = Items<TSCPolyfill>(TSCKind::Polyfill);
  ASSERT_EQ(polygons.size(), 2u);
  EXPECT_EQ(polygons[0]->Count(), 4);
  // Vertices count from zero, so index 2 is the third corner of the ring, (10, 10).
  EXPECT_EQ(polygons[0]->GetVertex(2).x, 10);
  EXPECT_EQ(polygons[0]->GetVertex(2).y, 10);
  EXPECT_TRUE(polygons[0]->fFillBG);
  EXPECT_EQ(polygons[0]->fBackground, 0x00FF00u);
  EXPECT_TRUE(polygons[0]->fBorder);
  EXPECT_EQ(polygons[0]->fLineStyle.style, psDash);
  EXPECT_EQ(polygons[0]->fLayer, 0);
  // A white background leaves the polygon unfilled.
  EXPECT_FALSE(polygons[1]->fFillBG);
  EXPECT_FALSE(polygons[1]->fBorder);
  EXPECT_EQ(Errors(), std::vector<std::string>{"Polygon clipping table ( Nowhere ) not found."});
}

TEST_P(MapTablesTest, APolygonsTableDrawsEachListedPolygonWithItsOwnBorder) {
  Polygon("North", {{0, 10}, {5, 10}, {5, 15}});
  Polygon("South", {{0, 0}, {5, 0}, {5, 5}});
  {
    // The inner block ends the life of this table object before the plotting routine opens the
    // same table by name.
    TPolygons list;
    list.Load("Blocks", &dm->ADOConnection1);
    list.Open();
    struct Row {
      const char* caption;
      int style, width, color, background;
    };
    // The backgrounds differ on purpose: 0xFFFF is a colour and gives a filled polygon, while
    // 0xFFFFFF is white and leaves the second one unfilled.
    for (const Row& row : {Row{"North", 3, 2, 255, 0xFFFF}, Row{"South", 0, 4, 65280, 0xFFFFFF}}) {
      TClientDataSet& rows = *list.Dataset();
      rows.Append();
      rows.FieldByName("Caption").SetAsString(row.caption);
      rows.FieldByName("LineStyle").SetAsInteger(row.style);
      rows.FieldByName("LineWidth").SetAsInteger(row.width);
      rows.FieldByName("LineColor").SetAsInteger(row.color);
      rows.FieldByName("PatternTypeId").SetAsInteger(2);
      rows.FieldByName("PatternSize").SetAsFloat(1.5);
      rows.FieldByName("PatternThick").SetAsInteger(1);
      rows.FieldByName("Background").SetAsInteger(row.background);
      rows.FieldByName("Foreground").SetAsInteger(0);
      rows.Post();
    }
  }
  // The line style and pattern passed here differ from those in the rows, so the checks below show
  // that the values of each row win over the arguments.
  Plot_Polygons_Into_Diagram(false, "", LType{psSolid, 1, 0}, *map, "Blocks", pattern_rec{});
  Plot_Polygons_Into_Diagram(false, "", LType{psSolid, 1, 0}, *map, "Missing", pattern_rec{});
  const auto polygons = Items<TSCPolyfill>(TSCKind::Polyfill);
  ASSERT_EQ(polygons.size(), 2u);
  // North stores style 3, which becomes pen style 2, psDot.
  EXPECT_EQ(polygons[0]->fLineStyle.style, psDot);  // styles 1 to 5 are pen styles 0 to 4
  EXPECT_EQ(polygons[0]->fLineStyle.color, 255u);
  EXPECT_TRUE(polygons[0]->fFillBG);
  // Style 0 keeps the previous row's style; width and colour are its own.
  EXPECT_EQ(polygons[1]->fLineStyle.style, psDot);
  EXPECT_EQ(polygons[1]->fLineStyle.width, 4);
  EXPECT_EQ(polygons[1]->fLineStyle.color, 65280u);
  EXPECT_FALSE(polygons[1]->fFillBG);
  EXPECT_EQ(Errors(), std::vector<std::string>{"Polygons Table ( Missing ) not found."});
}

// A missing table gives a null map and a message, whereas a table that exists gives a map even
// when it has no rows.
TEST_P(MapTablesTest, AFaultMapDrawsTheFaultTableOrReportsItMissing) {
  TFault_Map_Options options;
  options.table_name = "Faults";
  options.fault_ltype = LType{psDash, 2, 255};
  EXPECT_EQ(Fault_Map_From_Table(options), nullptr);
  EXPECT_EQ(Errors(), std::vector<std::string>{"The fault table [Faults] does not exist."});
  Table<TFaults>("Faults", {{{"X1", 0}, {"Y1", 0}, {"X2", 10}, {"Y2", 10}},
                            {{"X1", 5}, {"Y1", 0}, {"X2", 5}, {"Y2", 20}}});
  const std::unique_ptr<S2D_Object> faults = Fault_Map_From_Table(options);
  ASSERT_NE(faults, nullptr);
  // The map has a layer named after the table, and the fault lines are expected to lie on it.
  const std::int64_t layer = faults->Layer_Number("Faults");
  std::vector<const TSCBase*> lines;
  for (const TSCBase* item : faults->Items())
    if (item->Kind() == TSCKind::Line) lines.push_back(item);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1]->GetVertex(0).x, 5);
  EXPECT_EQ(lines[1]->GetVertex(1).y, 20);
  EXPECT_EQ(lines[1]->fLayer, layer);
  EXPECT_EQ(static_cast<const TSCLine*>(lines[0])->fLineStyle.color, 255u);
  // A table without rows still gives a (blank) map with its layer.
  Table<TFaults>("Empty", {});
  options.table_name = "Empty";
  const std::unique_ptr<S2D_Object> blank = Fault_Map_From_Table(options);
  ASSERT_NE(blank, nullptr);
  EXPECT_EQ(blank->Count(), 0);
}

// The border is read by the command, only when it is switched on, and the
// map it is handed to frames itself with it.
TEST_P(MapTablesTest, AFaultTableMapIsFramedByTheBorderItsCommandReads) {
  // With the border switched off nothing is returned, although the south axis is already switched
  // on in the other group.
  SetVarBool("MAP_BORDER", "PLOT_BORDER", false);
  SetVarBool("BORDER", "PLOT_SOUTH_AXIS", true);
  EXPECT_FALSE(Read_Map_Border().has_value());
  SetVarBool("MAP_BORDER", "PLOT_BORDER", true);
  SetVarInt("BORDER", "DIMENSIONING", 3);
  SetVarFloat("BORDER", "X_MAX", 20);
  SetVarFloat("BORDER", "Y_MAX", 20);
  SetVarBool("BORDER", "PLOT_SOUTHERN_TITLE", true);
  SetVarString("BORDER", "SOUTHERN_TITLE", "Easting");
  SetVarFloat("BORDER", "X_MINOR", 5);
  SetVarFloat("BORDER", "X_MAJOR", 10);
  // The text holds style, width and colour separated by slashes, here width 3 and colour 16711680.
  SetVarString("BORDER", "PERIMETER_LTYPE", "SOLID/3/16711680");
  const std::optional<TMapBorderSettings> border = Read_Map_Border();
  ASSERT_TRUE(border.has_value());
  EXPECT_TRUE(border->south.include_axis);
  EXPECT_FALSE(border->north.include_axis);
  EXPECT_EQ(border->south.title, "Easting");
  EXPECT_EQ(border->dimensioning, 3);
  EXPECT_EQ(border->manual_x_max, 20);
  EXPECT_EQ(border->x_major, 10);
  EXPECT_EQ(border->perimeter_ltype.color, 16711680u);
  EXPECT_EQ(border->perimeter_ltype.width, 3);

  Table<TFaults>("Faults", {{{"X1", 0}, {"Y1", 0}, {"X2", 10}, {"Y2", 10}}});
  TFault_Map_Options options;
  options.table_name = "Faults";
  options.border = border;
  const std::unique_ptr<S2D_Object> faults = Fault_Map_From_Table(options);
  ASSERT_NE(faults, nullptr);
  std::vector<const TSCScalebar*> bars;
  for (const TSCBase* item : faults->Items())
    if (const auto* bar = dynamic_cast<const TSCScalebar*>(item)) bars.push_back(bar);
  // Only the south axis was switched on, so exactly one scale bar is expected.
  ASSERT_EQ(bars.size(), 1u);
  EXPECT_EQ(bars[0]->fTitle, "Easting");
  EXPECT_NE(faults->Header().FindLayer("Border.Border.Scalebars"), nullptr);
}

// A grid surface's faults and skirt come with their options only when
// switched on; the bevel offset only with the bevel.
TEST_P(MapTablesTest, TheSceneSurfacePartsAreReadWhenSwitchedOn) {
  SetVarBool("GRIDMAP", "PLOT_3D_FAULTS", false);
  SetVarBool("GRIDMAP", "SKIRT", false);
  // The style is stored while the faults are off. It is not reported then, but comes back as 2
  // once they are switched on.
  SetVarInt("GRIDMAP", "3D_FAULT_STYLE", 2);
  const s3d_surface_parts off = Read_Grid_Surface_Parts();
  EXPECT_FALSE(off.faults.has_value());
  EXPECT_FALSE(off.skirt.has_value());
  EXPECT_FALSE(off.perimeter.has_value());

  SetVarBool("GRIDMAP", "PLOT_3D_FAULTS", true);
  SetVarFloat("GRIDMAP", "3D_PANEL_HEIGHT_UPPER_OFFSET", 4);
  SetVarBool("GRIDMAP", "SKIRT", true);
  SetVarFloat("GRIDMAP", "SKIRT_BASE_ELEVATION", -20);
  SetVarFloat("GRIDMAP", "SKIRT_FRAME_RADIUS", 0.5);
  // The offset is stored as 3 but reads as 0 until SKIRT_BEVEL is on as well.
  SetVarFloat("GRIDMAP", "SKIRT_BEVEL_OFFSET", 3);
  const s3d_surface_parts on = Read_Grid_Surface_Parts();
  ASSERT_TRUE(on.faults.has_value());
  EXPECT_EQ(on.faults->style, 2);
  EXPECT_EQ(on.faults->panel_upper_offset, 4);
  ASSERT_TRUE(on.skirt.has_value());
  EXPECT_EQ(on.skirt->base_elevation, -20);
  EXPECT_EQ(on.skirt->frame_radius, 0.5);  // percent, as stored
  EXPECT_FALSE(on.skirt->bevel);
  EXPECT_EQ(on.skirt->bevel_offset, 0);
  SetVarBool("GRIDMAP", "SKIRT_BEVEL", true);
  EXPECT_EQ(Read_Grid_Surface_Parts().skirt->bevel_offset, 3);
  // The full option reader must deliver the same surface parts as the separate reader.
  EXPECT_EQ(Read_Grid_Map_Options().surface_parts.skirt->bevel_offset, 3);
}

TEST_P(MapTablesTest, FaultsCrossingASectionPanelAreMarkedAtTheirDistance) {
  TSection_Fault_Options options;
  options.table_name = "Faults";
  options.plot_fault_line = true;
  options.plot_upper_fault_mark = true;
  options.dimension_method = 1;
  options.z_min = -50;
  options.z_max = 100;
  TFaultPlotObject missing;
  EXPECT_FALSE(missing.Initialize(*map, options));
  // The last fault runs from (70, -10) to (80, 10) and meets the panel line y = 0 halfway, at x =
  // 75. A fault that only touches the panel's end gets no mark, and neither does a parallel one.
  Table<TFaults>("Faults", {{{"X1", 30}, {"Y1", -10}, {"X2", 30}, {"Y2", 10}},    // crosses at 30
                            {{"X1", 0}, {"Y1", 5}, {"X2", 100}, {"Y2", 5}},      // parallel
                            {{"X1", 100}, {"Y1", -5}, {"X2", 100}, {"Y2", 5}},   // touches the end
                            {{"X1", 70}, {"Y1", -10}, {"X2", 80}, {"Y2", 10}}}); // crosses at 75
  TFaultPlotObject faults;
  ASSERT_TRUE(faults.Initialize(*map, options));
  // Emptying the map first means that the count below covers only what Plot_Verticals adds.
  map->ClearList();
  // The panel runs east from (0, 0) to (100, 0); its axis starts at 1000.
  faults.Plot_Verticals(0, 0, 100, 0, 1000, 0);
  std::vector<const TSCBase*> lines;
  for (const TSCBase* item : map->Items())
    if (item->Kind() == TSCKind::Line) lines.push_back(item);
  ASSERT_EQ(lines.size(), 6u);  // two faults: a vertical and two ticks each
  const double t = faults.tick_width;
  // The position is the axis start plus the distance along the panel, 1000 + 30, and the vertical
  // spans z_min to z_max.
  EXPECT_EQ(lines[0]->GetVertex(0).x, 1030);
  EXPECT_EQ(lines[0]->GetVertex(0).y, -50);
  EXPECT_EQ(lines[0]->GetVertex(1).y, 100);
  // The first tick starts one tick width left of and above the top of the vertical and ends at its
  // height, 100.
  EXPECT_DOUBLE_EQ(lines[1]->GetVertex(0).x, 1030 - t);
  EXPECT_DOUBLE_EQ(lines[1]->GetVertex(0).y, 100 + t);
  EXPECT_EQ(lines[1]->GetVertex(1).y, 100);
  // Each fault adds its vertical before its two ticks, so index 3 is the second fault's vertical,
  // at 1000 + 75.
  EXPECT_DOUBLE_EQ(lines[3]->GetVertex(0).x, 1075);
  for (const TSCBase* line : lines) EXPECT_EQ(line->fLayer, 0);
}

TEST_P(MapTablesTest, RangeTableSymbolsDrawOnePerMatchingRange) {
  // The ranges overlap from 5 to 10, so a value there should draw two symbols at one point.
  Table<TPointMapRange>("Grades", {{{"Minimum", 0}, {"Maximum", 10}, {"SymbolTypeId", 2}, {"DisplaySize", 2}},
                                   {{"Minimum", 5}, {"Maximum", 20}, {"SymbolTypeId", 7}, {"DisplaySize", 4}}});
  // These settings have to be stored before Read_Point_Map_Options is called, and the column
  // number must match the sheet column filled below.
  SetVarBool("SYMAP", "PLOT_TABSYM", true);
  SetVarInt("SYMAP", "TABSYM_Z_COLUMN", 2);
  SetVarString("TABLES", "SYMBOL_RANGE_TABLE", "Grades");
  TSuperGrid sheet(Generic_Personality);
  sheet.Clear(5, 10);
  TParticles points;
  const char* values[] = {"10", "3", "25", ""};
  for (int i = 0; i < 4; ++i) {
    // Sheet row and point ID both come from i + 1, which pairs each value with its point. The
    // fourth value is blank and must draw nothing.
    sheet.Add(2, sheet.Grid_Row_Of(i + 1), values[i]);
    points.X3.Dat.push_back(i * 30.0);
    points.Y3.Dat.push_back(i * 40.0);
    points.ID.Dat.push_back(i + 1);
  }
  points.Population = 4;
  TPointMap point_map(Read_Point_Map_Options());
  // With the size range preset to 100, display sizes 2 and 4 come out as widths 2 and 4.
  point_map.use_preset_range_for_size = true;
  point_map.preset_range_for_size = 100;
  point_map.create_symbol_map(points, sheet, *map, 0, true, 0, 90, 0, 120, true, false);
  const auto symbols = Items<TSCSymbol>(TSCKind::Symbol);
  // 10 lies in both ranges (bounds included), 3 in the first, 25 in none.
  ASSERT_EQ(symbols.size(), 3u);
  // The first two symbols both belong to the value 10 and follow the order of the table's rows.
  EXPECT_EQ(symbols[0]->fIndex, 2);
  EXPECT_DOUBLE_EQ(symbols[0]->fWidth, 2);
  EXPECT_EQ(symbols[1]->fIndex, 7);
  EXPECT_DOUBLE_EQ(symbols[1]->fWidth, 4);
  // The point at x = 30 carries the value 3, so the last symbol is its single match.
  EXPECT_EQ(symbols[2]->GetVertex(0).x, 30);
}

// Parameterised tests run only once they are instantiated, which this line does for the database
// providers.
OV_DB_PROVIDERS(MapTablesTest);

}  // namespace
