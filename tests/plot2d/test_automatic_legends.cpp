/*
 * Builds legends from the type tables of a small project database and checks the items they add to
 * a diagram. A test sets the options of a legend section as program variables, gives the diagram a
 * size with a line, then asks for legends by name or for all active ones; Read_Plot_Legends
 * supplies the table rows. The resulting legends are picked out of the diagram's items and
 * compared by caption, layer and position. The last test takes a diagram through saving, reading
 * back and rendering. The tests are parameterised by database provider.
 */
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "database/dm_fixture.h"
#include "graphics_tables/pattern_list.h"
#include "maps/commands/plot_legend_reader.h"
#include "plot2d/g_object.h"
#include "plot2d/legend_builder.h"
#include "plot2d/ov_surface.h"
#include "plot2d/render/plot_rendering.h"
#include "plot2d/s2d_object.h"
#include "plot2d/sc_header7.h"
#include "plot2d/sc_pattern_legend.h"
#include "plot2d/sc_polyfill.h"
#include "plot2d/sc_scalebar.h"

namespace {

// A small project whose lithology and well-construction type tables name
// their fills, on both providers.
class AutomaticLegends : public ov_test::DmTest {
 protected:
  void SetUp() override {
    DmTest::SetUp();
    // A skip in the base SetUp leaves only that function, so it has to be checked here before the
    // database is used.
    if (IsSkipped()) return;
    const char* tables = std::getenv("OV_TABLES");
    const std::filesystem::path folder = tables ? tables : "tables";
    SetVarString("SYS", "PATTERN_TABLE", (folder / "Toolvane.OvPat").string());
    std::filesystem::copy_file(folder / "ov_sym.sym", environment->root() / "ov_sym.sym");
    SetVarString("SYS", "SYMBOL_TABLE", (environment->root() / "ov_sym.sym").string());
    Install_Diagram_Surface_Maker();
    dm->OpenDatabase();
    // Arranged to tell orders and filters apart. Gravel is not marked for legends and must stay
    // out; Sand is inserted before Clay, so insertion order fails the check. Screen comes before
    // Casing by G-value but after it by name.
    Unit("LithType", "Sand", 3, true, 12, 65535);
    Unit("LithType", "Clay", 1, true, 20, 255);
    Unit("LithType", "Gravel", 2, false, 7, 0);
    Unit("WellConstructionType", "Screen", 1, true, 5, 16711680);
    Unit("WellConstructionType", "Casing", 2, true, 6, 8421504);
  }
  // Also runs when SetUp stopped early at a skip, so these calls have to cope with nothing having
  // been installed or loaded. They undo global state before the base class takes the environment
  // down.
  void TearDown() override {
    Set_Diagram_Surface_Maker(nullptr);
    Free_Global_Pattern_List();
    DmTest::TearDown();
  }
  void Unit(const std::string& table, const std::string& name, double g_value, bool shown, int pattern,
            TColor background) {
    std::string message;
    // Values are pasted into the statement, so a name must not contain an apostrophe. The fixed
    // pattern size 2.5 and thickness 2 are what the tests expect to find in the legend entries.
    const std::string sql = "INSERT INTO [" + table +
                            "] ([Name], [GValue], [ShowInLegend], [PatternTypeId], [PatternSize], [PatternThick], "
                            "[Background], [Foreground]) VALUES ('" +
                            name + "', " + std::to_string(g_value) + ", " + (shown ? "1" : "0") + ", " +
                            std::to_string(pattern) + ", 2.5, 2, " + std::to_string(background) + ", 0)";
    // A failed assertion leaves only this helper; SetUp goes on with the next row, but the test
    // body is then not run.
    ASSERT_TRUE(dm->process_sql_statement(dm->ProviderSupp().AdjustQueryString(sql), message)) << message;
  }
  // Writes the options of one legend section, all but SORTORDER, which a test sets itself when the
  // order matters. The width is a percentage of the project size, and the border text reads as
  // style, width and colour, so "SOLID/2/255" must come back as width 2 and colour 255.
  static void Options(const std::string& section, bool active, double width) {
    SetVarBool(section, "ACTIVE", active);
    SetVarBool(section, "PLOT_BORDER", true);
    SetVarBool(section, "PLOT_PATTERNS", true);
    SetVarBool(section, "FILL_BACKGROUND", true);
    SetVarBool(section, "PLOT_TITLE", true);
    SetVarString(section, "TITLE", "Legend");
    SetVarString(section, "BORDER_LTYPE", "SOLID/2/255");
    SetVarFloat(section, "TITLE_WIDTH", 80);
    SetVarFloat(section, "TITLE_HEIGHT", 10);
    SetVarFloat(section, "CELL_WIDTH", 30);
    SetVarFloat(section, "CELL_SPACING", 5);
    SetVarFloat(section, "LEFT_MARGIN", 5);
    SetVarFloat(section, "CENTER_MARGIN", 5);
    SetVarFloat(section, "RIGHT_MARGIN", 5);
    SetVarFloat(section, "WIDTH", width);
    SetVarFloat(section, "HEIGHT", 80);
    SetVarFloat(section, "X_OFFSET", 5);
  }
  static std::vector<std::string> Captions(const TSCPatternLegend& legend) {
    std::vector<std::string> captions;
    for (std::int32_t k = 0; k < legend.Items.Count(); ++k) captions.push_back(legend.Items.Get_Item(k)->caption);
    return captions;
  }
  // The pointers belong to the plot and are valid only while it lives. Legends come back in the
  // order they were added, so index 1 is the second one saved.
  static std::vector<TSCPatternLegend*> Legends(const TGPrime& plot) {
    std::vector<TSCPatternLegend*> found;
    for (TSCBase* item : plot.Items())
      if (auto* legend = dynamic_cast<TSCPatternLegend*>(item)) found.push_back(legend);
    return found;
  }
};

}  // namespace

TEST_P(AutomaticLegends, the_marked_rows_become_entries_in_the_sort_order) {
  Options("2D_LEGEND_LITHOLOGY", true, 20);
  g_object d(scSection);
  // Gives the diagram its extents, 200 by 100, from which the legend's place is worked out: it
  // starts at 200 + 5 % of 200 = 210 and is 20 % of 141.42 = 28.28 wide, ending near 238.28.
  d.Save_Line(0, LType{}, 0, 0, 200, 100, true);
  d.save_legend_automatic("lithology", Read_Plot_Legends());
  auto legends = Legends(d);
  ASSERT_EQ(legends.size(), 1u);
  EXPECT_EQ(Captions(*legends[0]), (std::vector<std::string>{"Clay", "Sand"}));
  const TLegendItem& clay = *legends[0]->Items.Get_Item(0);
  EXPECT_EQ(clay.pattern.Number, 20);
  EXPECT_EQ(clay.pattern.Background, 255);
  EXPECT_DOUBLE_EQ(clay.pattern.Size, 2.5);
  EXPECT_EQ(clay.pattern.Thickness, 2);
  EXPECT_EQ(legends[0]->fLayer, d.Header().FindLayer("Lithology Legend")->ID);
  EXPECT_EQ(legends[0]->fBorderLtype.width, 2);
  EXPECT_EQ(legends[0]->fBorderLtype.color, 255);
  EXPECT_TRUE(legends[0]->fPlotPatterns);
  EXPECT_EQ(legends[0]->fTitle, "Legend");
  // Beside the diagram: 5 % of its width to the right, 20 % of the project size wide.
  EXPECT_NEAR(legends[0]->GetVertex(0).x, 210, 1e-9);
  EXPECT_NEAR(legends[0]->GetVertex(1).x, 210 + 0.2 * 100 * std::sqrt(2.0), 1e-9);
  EXPECT_EQ(d.PatLegendList.Count(), 0);

  SetVarBool("2D_LEGEND_LITHOLOGY", "SORTORDER", true);
  d.save_legend("Lithology", d.legend_position(20, 80, 5, 0, true), Read_Plot_Legends());
  ASSERT_EQ(Legends(d).size(), 2u);
  EXPECT_EQ(Captions(*Legends(d)[1]), (std::vector<std::string>{"Clay", "Sand"}));
  EXPECT_EQ(Legends(d)[1]->fLayer, legends[0]->fLayer);  // the layer is not added twice
  std::size_t named = 0;
  for (const auto& layer : d.Header().Layers) named += layer->Name == "Lithology Legend";
  EXPECT_EQ(named, 1u);

  // Name order puts Clay first too, so reorder by G-value to tell them apart.
  std::string message;
  // With Sand at 0 and Clay at 1 the two orders differ: by name Clay, Sand; by G-value Sand, Clay.
  // The next two builds show that SORTORDER true means name order and false means G-value order.
  ASSERT_TRUE(dm->process_sql_statement("UPDATE [LithType] SET [GValue] = 0 WHERE [Name] = 'Sand'", message));
  d.save_legend("LITHOLOGY", d.legend_position(20, 80, 5, 0, true), Read_Plot_Legends());
  EXPECT_EQ(Captions(*Legends(d)[2]), (std::vector<std::string>{"Clay", "Sand"}));
  SetVarBool("2D_LEGEND_LITHOLOGY", "SORTORDER", false);
  d.save_legend("LITHOLOGY", d.legend_position(20, 80, 5, 0, true), Read_Plot_Legends());
  EXPECT_EQ(Captions(*Legends(d)[3]), (std::vector<std::string>{"Sand", "Clay"}));
}

// SORTORDER is not set here, and G-value order would put Screen (1) before Casing (2), so the
// expected captions prove that names decide. Note the different spellings: the request is
// "WellConstruction", the section ends in CONSTRUCTION and the layer name has spaces.
TEST_P(AutomaticLegends, well_construction_is_always_in_name_order) {
  Options("2D_LEGEND_CONSTRUCTION", true, 20);
  g_object d(scSection);
  d.Save_Line(0, LType{}, 0, 0, 200, 100, true);
  d.save_legend_automatic("WellConstruction", Read_Plot_Legends());
  ASSERT_EQ(Legends(d).size(), 1u);
  EXPECT_EQ(Captions(*Legends(d)[0]), (std::vector<std::string>{"Casing", "Screen"}));
  EXPECT_NE(d.Header().FindLayer("Well Construction Legend"), nullptr);
}

// The line is item 1, so a count that stays at 1 means no legend was added. Unknown names are
// passed over without an error.
TEST_P(AutomaticLegends, unknown_inactive_and_empty_requests_build_nothing) {
  g_object d(scSection);
  d.Save_Line(0, LType{}, 0, 0, 200, 100, true);
  // An option section without lines: everything off and zero.
  TLithologyLegend bare(&d, Read_Plot_Legends());
  EXPECT_FALSE(bare.Active);
  EXPECT_DOUBLE_EQ(bare.Title_Width, 0);
  EXPECT_DOUBLE_EQ(bare.Width, 0);
  EXPECT_EQ(bare.Border_LType.AsString(), "SOLID/1/0");
  EXPECT_EQ(bare.SortField, "GValue");
  bare.Auto_Save();
  EXPECT_EQ(d.Count(), 1);

  d.save_legend_automatic("Bitmap", Read_Plot_Legends());
  d.save_legend_automatic("Geology", Read_Plot_Legends());
  d.save_legend("Unknown", d.legend_position(20, 80, 5, 0, true), Read_Plot_Legends());
  d.save_legends(1, Read_Plot_Legends());
  EXPECT_EQ(d.Count(), 1);
  // Pins the position of this builder in the list and shows that case is ignored; -1 means there
  // is no builder of that name.
  EXPECT_EQ(Find_Legend_Builder("stratigraphy"), 4);
  EXPECT_EQ(Find_Legend_Builder("Bitmap"), -1);

  // Aquifers: the table has no row marked for legends, so only the layer appears.
  Options("2D_LEGEND_AQUIFERS", true, 20);
  // The layer is made even though no legend follows, so a layer's presence doesn't prove that a
  // legend exists.
  d.save_legend_automatic("Aquifer", Read_Plot_Legends());
  EXPECT_EQ(d.Count(), 1);
  EXPECT_NE(d.Header().FindLayer("Aquifer Legend"), nullptr);
}

TEST_P(AutomaticLegends, active_legends_stand_side_by_side_equally_wide) {
  Options("2D_LEGEND_LITHOLOGY", true, 10);
  Options("2D_LEGEND_CONSTRUCTION", true, 20);
  // Inactive, so its 30 % must not count towards the common width. The widest active one, 20 %,
  // sets both: the first legend runs from 210 to about 238.28 and the second from there to about
  // 266.57, without a gap.
  Options("2D_LEGEND_STRATIGRAPHY", false, 30);
  g_object d(scSection);
  d.Save_Line(0, LType{}, 0, 0, 200, 100, true);
  d.save_legends(2, Read_Plot_Legends());
  auto legends = Legends(d);
  ASSERT_EQ(legends.size(), 2u);
  EXPECT_EQ(Captions(*legends[0]), (std::vector<std::string>{"Clay", "Sand"}));
  EXPECT_EQ(Captions(*legends[1]), (std::vector<std::string>{"Casing", "Screen"}));
  const double widest = 0.2 * 100 * std::sqrt(2.0);
  EXPECT_NEAR(legends[0]->GetVertex(0).x, 210, 1e-9);
  EXPECT_NEAR(legends[0]->GetVertex(1).x, 210 + widest, 1e-9);
  EXPECT_NEAR(legends[1]->GetVertex(0).x, 210 + widest, 1e-9);
  EXPECT_NEAR(legends[1]->GetVertex(1).x, 210 + 2 * widest, 1e-9);
  // The first argument of save_legends ends up as the surface's vertical exaggeration.
  EXPECT_DOUBLE_EQ(d.OVSurface->VertExag, 2);
}

// A generator's whole round: a map with arcs, wedges, call-outs, symbols,
// legends and a border, closed into a plot file, read back and drawn.
TEST_P(AutomaticLegends, a_generated_diagram_is_saved_and_drawn) {
  // Has to come before the diagram is created, which takes the zone into its header; the same zone
  // is expected again after reading the file.
  dm->SetUTMZone(13);
  Options("2D_LEGEND_LITHOLOGY", true, 30);
  TMapBorderSettings border;
  border.dimensioning = 3;
  border.manual_x_min = border.manual_y_min = -100;
  border.manual_x_max = border.manual_y_max = 100;
  // South is the one side given an axis here, in line with the single scale bar counted after
  // reading back.
  border.south.include_axis = true;
  border.south.plot_labels = true;
  border.x_minor = 10;
  border.x_major = 50;
  border.tick_size = 1;
  border.tick_label_size = 2;
  border.plot_perimeter = true;
  border.perimeter_ltype = LType{psSolid, 3, 16711680};

  const std::string name = (environment->root() / "rose.Ov2D").string();
  {
    S2D_Object d(scMap, true, name);
    EXPECT_EQ(d.Header().CoordinateSystem.FUTMZone, 13);
    const std::int64_t rose = d.Layer_Number("Rose");
    // This is the one fill expected in the file. The other items must stay clear of (30, 30) and
    // (-30, 30), where the picture is sampled below; a symbol moved there would break the colour
    // checks.
    d.save_wedge(rose, 0, 0, 0, 80, 0, 90, true, 255, true, LType{}, false, 1, LType{}, 3);  // red, north-east
    d.save_arc(rose, LType{psSolid, 1, 32768}, 0, 0, 90, 180, 270, 5);
    d.save_callout(rose, 0, 0, 225, 60, font2d{"Arial", 5, 0, 0}, false, clWhite, "N-1", false);
    d.Save_Symbol(rose, LType{psSolid, 1, 0}, -50, 50, 1, 5, 5, 0, true);
    d.save_strike_and_dip_symbol(rose, LType{}, -50, -20, 30, 45, 8, true, 3);
    d.save_perimeter_annotation("Map", border);
    d.save_legend_automatic("Lithology", Read_Plot_Legends());
    d.Close(true, false, 1);
  }
  S2D_Object read(scUnknown, false, name);
  EXPECT_EQ(read.Header().CoordinateSystem.FUTMZone, 13);
  std::size_t legends = 0, bars = 0, fills = 0;
  for (TSCBase* item : read.Items()) {
    legends += dynamic_cast<TSCPatternLegend*>(item) != nullptr;
    bars += dynamic_cast<TSCScalebar*>(item) != nullptr;
    fills += dynamic_cast<TSCPolyfill*>(item) != nullptr;
  }
  EXPECT_EQ(legends, 1u);
  EXPECT_EQ(bars, 1u);
  EXPECT_EQ(fills, 1u);

  // Drawn 1:1 in pixels around the origin: the wedge fills the north-east quadrant in red.
  TPlotPage page = Plot_Page_For_Extents(read.Header().GetBounds(), 600, 600, 96, 1);
  const QImage image = Render_Plot_Image(read, page);
  // Turns plot coordinates into a pixel. Image rows count from the top, so y is flipped: the
  // view's lowest y lands on row Height - 1, and its smallest x on column 0.
  auto at = [&](double x, double y) {
    return QPoint(static_cast<int>(std::ceil((x - page.View.X_Min) / page.X_Scale * page.Dpi)),
                  page.Height - 1 - static_cast<int>((y - page.View.Y_Min) / page.Y_Scale * page.Dpi));
  };
  // Colours keep red in the lowest byte: the wedge's 255 is drawn as pure red, and the border's
  // 16711680, which is 255 * 65536, as pure blue.
  EXPECT_EQ(image.pixelColor(at(30, 30)), QColor(255, 0, 0));
  EXPECT_EQ(image.pixelColor(at(-30, 30)), QColor(255, 255, 255));  // the north-west quadrant stays white
  // The outer border in blue near the plot's left edge.
  const QPoint left = at(read.Header().X_Min, 0);
  bool blue_border = false;
  // Looks at seven pixels from the edge inwards, since rounding and pen width shift the line's
  // exact column; the loose limits accept a blue slightly mixed with its surroundings.
  for (int dx = 0; dx <= 6; ++dx) {
    const QColor c = image.pixelColor(left.x() + dx, left.y());
    blue_border = blue_border || (c.blue() > 200 && c.red() < 60 && c.green() < 60);
  }
  EXPECT_TRUE(blue_border);
}

// Parameterised tests run only when instantiated, so without this line the suite would check
// nothing.
OV_DB_PROVIDERS(AutomaticLegends);
