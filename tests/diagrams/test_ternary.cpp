#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "diagram_checks.h"
#include "plot2d/sc_color_legend.h"
#include "plot2d/sc_polyfill.h"
#include "plot2d/sc_symbol.h"
#include "plot2d/sc_text.h"

namespace {

namespace fs = std::filesystem;

// Ternary diagrams and the ternary map drawn by the program from scripts,
// read back from their plot files and checked against the construction:
// a composition (U, L, R) at x = (1 - L - U/2) 1000, y = 866 U.
class TernaryScript : public ::testing::Test {
 protected:
  ov_test::ScopedEnvironment environment;
  fs::path site = environment.root() / "Site";

  void SetUp() override {
    fs::create_directories(site);
    environment.set("OV_REGISTRY_FILE", (environment.root() / "none.conf").string());
  }

  // Columns Upper (2), Left (3), Right (4), Name (5); cells as given.
  void sheet(const fs::path& file, const std::vector<std::vector<std::string>>& rows) {
    TSuperGrid grid(Generic_Personality);
    const char* titles[] = {"Upper", "Left", "Right", "Name"};
    for (std::int32_t c = 0; c < 4; ++c) grid.Define_Column(c + 2, titles[c]);
    for (std::size_t r = 0; r < rows.size(); ++r)
      for (std::size_t c = 0; c < rows[r].size(); ++c)
        grid.Add(static_cast<std::int32_t>(c) + 2, grid.Grid_Row_Of(static_cast<std::int32_t>(r) + 1),
                 std::string_view(rows[r][c]));
    grid.XML_Save(file.string(), false);
  }

  // Everything of the diagram off but its points, so that each test turns
  // on what it looks at.
  static std::string quiet_options() {
    std::string lines =
        "DEFINE: TERNARY UPPER_COLUMN 2\r\nDEFINE: TERNARY LEFT_COLUMN 3\r\nDEFINE: TERNARY RIGHT_COLUMN 4\r\n"
        "DEFINE: SYMAP PLOT_SYMBOLS Yes\r\nDEFINE: SYMAP PLOT_UNISYM Yes\r\nDEFINE: RADLAB PLOT_LABELS No\r\n"
        "DEFINE: CONTOURS INCLUDE_CONTOURS No\r\nDEFINE: COLORFILL INCLUDE_COLORFILL No\r\n"
        "DEFINE: TERNARY SECONDARY_TITLE\r\n";
    for (const char* key : {"PLOT_PERIMETER", "PLOT_SUBDIVISIONS", "LABEL_AXES", "PLOT_TICKS",
                            "PLOT_CLASSIFICATION_OVERLAY"})
      lines += std::string("DEFINE: TERNARY ") + key + " No\r\n";
    return lines;
  }

  ov_test::batch_run run(const std::string& lines, const char* command = "ternary") {
    std::ofstream(site / "Run.ocl") << quiet_options() << lines << "DEFINE: GENERAL 2D_OUTPUT Out.Ov2D\r\nEXECUTE: "
                                    << command << "\r\n";
    return ov_test::Run_Batch_Script(site / "Run.ocl");
  }

  std::unique_ptr<TGPrime> plot() { return ov_test::Load_Plot(site / "Out.Ov2D"); }
};

const TScText* text_of(const TGPrime& plot, const std::string& caption) {
  for (const TScText* t : ov_test::All_Of<TScText>(plot, TSCKind::Text))
    if (t->fText == caption) return t;
  return nullptr;
}

TEST_F(TernaryScript, compositions_land_where_the_construction_puts_them_with_grids_titles_labels_and_ticks) {
  sheet(site / "Rocks.ovDat", {{"20", "30", "50", "A"},
                               {"0.2", "0.3", "0.5", "B"},
                               {"0", "0", "5", "Right"},
                               {"1", "0", "0", "Upper"},
                               {"0", "7", "0", "Left"},
                               {"x", "1", "1", "Bad"}});
  const ov_test::batch_run result = run(
      "DATASHEET: Rocks.ovDat\r\n"
      "DEFINE: TERNARY PRIMARY_TITLE Rocks\r\nDEFINE: TERNARY PRIMARY_TITLE_SIZE 4\r\n"
      "DEFINE: TERNARY LEFT_TITLE Clay\r\nDEFINE: TERNARY RIGHT_TITLE Silt\r\nDEFINE: TERNARY UPPER_TITLE Sand\r\n"
      "DEFINE: TERNARY VERTEX_LABEL_SIZE 3\r\n"
      "DEFINE: TERNARY PLOT_SUBDIVISIONS Yes\r\nDEFINE: TERNARY DIVISION_INTERVAL_10_2 Yes\r\n"
      "DEFINE: TERNARY PLOT_MAJOR_GRID Yes\r\nDEFINE: TERNARY MAJOR_GRID_LTYPE 0/1/501\r\n"
      "DEFINE: TERNARY PLOT_MINOR_GRID Yes\r\nDEFINE: TERNARY MINOR_GRID_LTYPE 0/1/502\r\n"
      "DEFINE: TERNARY LABEL_AXES Yes\r\nDEFINE: TERNARY PLOT_10_PERCENT_LABELS No\r\n"
      "DEFINE: TERNARY PLOT_TICKS Yes\r\nDEFINE: TERNARY PLOT_10_PERCENT_TICKS Yes\r\n"
      "DEFINE: TERNARY INTERNAL_TICKS Yes\r\n");
  ASSERT_EQ(result.exit_code, 0) << result.errors;
  std::unique_ptr<TGPrime> p = plot();
  ASSERT_NE(p, nullptr);

  // 20/30/50 and 0.2/0.3/0.5 both at (600, 173.2); the pure components at
  // the corners; the unreadable row is no point.
  const std::vector<const TSCSymbol*> symbols = ov_test::Items_On<TSCSymbol>(*p, "Points", TSCKind::Symbol);
  const double expected[5][2] = {{600, 173.2}, {600, 173.2}, {1000, 0}, {500, 866}, {0, 0}};
  ASSERT_EQ(symbols.size(), 5u);
  for (std::size_t n = 0; n < 5; ++n) {
    EXPECT_NEAR(symbols[n]->Vertices()[0].x, expected[n][0], 1E-9) << n;
    EXPECT_NEAR(symbols[n]->Vertices()[0].y, expected[n][1], 1E-9) << n;
  }

  // Every 10 % (9 levels) and 2 % (49), a line parallel to each side; the
  // 10 % base line from (86.6 / 1.73, 86.6) to (1000 - 86.6 / 1.73, 86.6).
  const std::vector<const TSCLine*> major = ov_test::Lines_Of_Color(*p, 501);
  ASSERT_EQ(major.size(), 27u);
  EXPECT_NEAR(major[0]->Vertices()[0].x, 86.6 / 1.73, 1E-9);
  EXPECT_NEAR(major[0]->Vertices()[0].y, 86.6, 1E-9);
  EXPECT_NEAR(major[0]->Vertices()[1].x, 1000 - 86.6 / 1.73, 1E-9);
  // The left-side parallel of 10 %: from (100 + 779.4 / 1.7321, 779.4) to (100, 0).
  EXPECT_NEAR(major[2]->Vertices()[0].x, 100 + 779.4 / 1.7321, 1E-9);
  EXPECT_NEAR(major[2]->Vertices()[1].x, 100, 1E-9);
  EXPECT_EQ(ov_test::Lines_Of_Color(*p, 502).size(), 147u);

  // Titles centred over their anchors: the primary at 950 (no secondary),
  // the corner labels below the base corners and above the apex, sizes in
  // percent of the side of 1000.
  const TScText* title = text_of(*p, "Rocks");
  ASSERT_NE(title, nullptr);
  EXPECT_NEAR(title->Vertices()[0].x, 500, 1E-9);
  EXPECT_NEAR(title->Vertices()[0].y, 950, 1E-9);
  EXPECT_NEAR(title->Size(), 40, 1E-9);
  const TScText* clay = text_of(*p, "Clay");
  ASSERT_NE(clay, nullptr);
  EXPECT_NEAR(clay->Vertices()[0].y, -33, 1E-9);
  const TScText* sand = text_of(*p, "Sand");
  ASSERT_NE(sand, nullptr);
  EXPECT_NEAR(sand->Vertices()[0].y, 880, 1E-9);

  // The 20 % labels from the template, 4 a side; the 10 % ticks inside the
  // triangle, 9 a side, 15 units long.
  std::size_t percent_labels = 0;
  for (const char* caption : {"20", "40", "60", "80"})
    for (const TScText* t : ov_test::All_Of<TScText>(*p, TSCKind::Text)) percent_labels += t->fText == caption;
  EXPECT_EQ(percent_labels, 12u);
  EXPECT_EQ(text_of(*p, "10"), nullptr);
  std::size_t ticks = 0;
  for (const TSCLine* line : ov_test::Lines_Of_Color(*p, clBlack)) {
    const xy_type a = line->Vertices()[0], b = line->Vertices()[1];
    if (std::fabs(std::hypot(b.x - a.x, b.y - a.y) - 15) < 0.01) {
      ++ticks;
      // Inward: the tick's inner end is inside the triangle.
      EXPECT_GT(b.y, -1E-9);
      EXPECT_LE(b.y, 866 * (1 - std::fabs(b.x - 500) / 500) + 1E-6);
    }
  }
  EXPECT_EQ(ticks, 27u);
}

// A negative share would plot outside the triangle as a composition the row
// is not, and a row of nothing has no place: each is named with its row and
// left out, the run fails, and it says how many rows it drew.
TEST_F(TernaryScript, negative_and_empty_compositions_are_named_and_left_out) {
  sheet(site / "Rocks.ovDat", {{"20", "30", "50", "Good"},
                               {"-10", "60", "50", "Negative upper"},
                               {"0", "0", "0", "Nothing"},
                               {"30", "80", "-10", "Negative right"},
                               {"x", "1", "1", "Unreadable"}});
  const ov_test::batch_run result = run("DATASHEET: Rocks.ovDat\r\n");
  EXPECT_EQ(result.exit_code, 1) << result.errors;
  for (const char* named : {"Row 2: a component is negative (Upper -10.0); the row is left out.",
                            "Row 3: every component is 0; the row has no place on the diagram and is left out.",
                            "Row 4: a component is negative (Right -10.0)", "row 5 (Upper 'x')",
                            "1 row drawn, 4 left out."})
    EXPECT_NE(result.errors.find(named), std::string::npos) << named << "\n" << result.errors;
  // The failed run keeps no diagram; the good row alone is drawn.
  EXPECT_FALSE(std::filesystem::exists(site / "Out.Ov2D"));
  sheet(site / "Rocks.ovDat", {{"20", "30", "50", "Good"}});
  const ov_test::batch_run good = run("DATASHEET: Rocks.ovDat\r\n");
  ASSERT_EQ(good.exit_code, 0) << good.errors;
  std::unique_ptr<TGPrime> p = plot();
  ASSERT_NE(p, nullptr);
  const std::vector<const TSCSymbol*> symbols = ov_test::Items_On<TSCSymbol>(*p, "Points", TSCKind::Symbol);
  ASSERT_EQ(symbols.size(), 1u);
  EXPECT_NEAR(symbols[0]->Vertices()[0].x, 600, 1E-9);
  EXPECT_NEAR(symbols[0]->Vertices()[0].y, 173.2, 1E-9);
}

TEST_F(TernaryScript, classification_fields_density_contours_and_their_masks) {
  // Points spread over the lower middle of the triangle, two samples of
  // each composition.
  std::vector<std::vector<std::string>> rows;
  for (int u = 5; u <= 35; u += 10)
    for (int l = 10; l <= 50; l += 10)
      for (int twice = 0; twice < 2; ++twice)
        rows.push_back({std::to_string(u), std::to_string(l), std::to_string(100 - u - l)});
  sheet(site / "Soils.ovDat", rows);
  const ov_test::batch_run result = run(
      "DATASHEET: Soils.ovDat\r\n"
      "DEFINE: TERNARY PLOT_PERIMETER Yes\r\nDEFINE: TERNARY INTERIOR_COLOR 15790320\r\n"
      "DEFINE: TERNARY PLOT_CLASSIFICATION_OVERLAY Yes\r\nDEFINE: TERNARY CLASSIFICATION_TYPE 4\r\n"
      "DEFINE: TERNARY PLOT_USDA_BW_POLYGONS Yes\r\nDEFINE: TERNARY PLOT_USDA_LABELS Yes\r\n"
      "DEFINE: TERNARY GRID_DENSITY 51\r\nDEFINE: GRID_SMOOTHING ACTIVATED No\r\n"
      "DEFINE: CONTOURS INCLUDE_CONTOURS Yes\r\nDEFINE: COLORFILL INCLUDE_COLORFILL Yes\r\n"
      "DEFINE: 2D_COLOR_LEGEND ACTIVE Yes\r\n");
  ASSERT_EQ(result.exit_code, 0) << result.errors;
  std::unique_ptr<TGPrime> p = plot();
  ASSERT_NE(p, nullptr);

  // Twelve soil-texture fields, outlines only, and their names.
  std::size_t fields = 0;
  for (const TSCPolyfill* f : ov_test::All_Of<TSCPolyfill>(*p, TSCKind::Polyfill))
    if (f->fBorder && !f->fFillBG) ++fields;
  // The perimeter's outline is drawn unfilled too.
  EXPECT_EQ(fields, 12u + 1u);
  EXPECT_NE(text_of(*p, "Silty Clay Loam"), nullptr);
  EXPECT_NE(text_of(*p, "Loamy Sand"), nullptr);

  // Nodes 20 apart along x and 17.32 along y: six white masks reaching two
  // spacings beyond the triangle, the first the strip left of it.
  std::vector<const TSCPolyfill*> masks;
  for (const TSCPolyfill* f : ov_test::All_Of<TSCPolyfill>(*p, TSCKind::Polyfill))
    if (f->fFillBG && f->fBackground == clWhite) masks.push_back(f);
  ASSERT_EQ(masks.size(), 6u);
  EXPECT_NEAR(masks[0]->Vertices()[0].x, -40, 1E-9);
  EXPECT_NEAR(masks[0]->Vertices()[0].y, -40, 1E-9);
  EXPECT_NEAR(masks[1]->Vertices()[3].x, 1040, 1E-9);
  EXPECT_EQ(ov_test::All_Of<TSCBase>(*p, TSCKind::ColorLegend).size(), 1u);
  // The density's contour lines or bands lie under the masks.
  const std::size_t contour_items = ov_test::All_Of<TSCBase>(*p, TSCKind::Polyline).size() +
                                    ov_test::All_Of<TSCBase>(*p, TSCKind::ColorFill).size() +
                                    ov_test::All_Of<TSCBase>(*p, TSCKind::TriangleFill).size() +
                                    ov_test::All_Of<TSCBase>(*p, TSCKind::QuadFill).size();
  EXPECT_GT(contour_items, 0u);
  // On the diagram's own layers, with the fields' outlines drawn over the
  // bands, and a legend that says what the colours count.
  const auto bands_drawn = ov_test::Items_On<TSCBase>(*p, "Ternary.Contour Bands", TSCKind::ColorFill);
  ASSERT_FALSE(bands_drawn.empty());
  EXPECT_FALSE(ov_test::Items_On<TSCBase>(*p, "Ternary.Contours", TSCKind::Polyline).empty());
  std::size_t last_band = 0, first_field = p->Count();
  for (std::int32_t k = 0; k < p->Count(); ++k) {
    const TSCBase* item = p->Item(k);
    if (item == bands_drawn.back()) last_band = static_cast<std::size_t>(k);
    // The first outline is a field's: the perimeter's follows the fields.
    const auto* outline = item->Kind() == TSCKind::Polyfill ? static_cast<const TSCPolyfill*>(item) : nullptr;
    if (outline && outline->fBorder && !outline->fFillBG)
      first_field = std::min(first_field, static_cast<std::size_t>(k));
  }
  EXPECT_LT(last_band, first_field) << "the fields lie over the density";
  EXPECT_EQ(static_cast<const TSCColorLegend*>(ov_test::All_Of<TSCBase>(*p, TSCKind::ColorLegend)[0])->fTitle,
            "Samples per Cell");

  // Coloured fields over a density are outlines; a few samples, each alone
  // in its cell, have no density to show: no bands and no legend hide the
  // fields, which keep their colours, and the run says why.
  std::vector<std::vector<std::string>> few;
  for (std::size_t r = 0; r < rows.size(); r += 2) few.push_back(rows[r]);
  sheet(site / "Few.ovDat", few);
  const std::string usda = "DEFINE: TERNARY PLOT_CLASSIFICATION_OVERLAY Yes\r\nDEFINE: TERNARY CLASSIFICATION_TYPE 4\r\n"
                           "DEFINE: TERNARY PLOT_USDA_BW_POLYGONS No\r\nDEFINE: TERNARY GRID_DENSITY 51\r\n"
                           "DEFINE: CONTOURS INCLUDE_CONTOURS Yes\r\nDEFINE: COLORFILL INCLUDE_COLORFILL Yes\r\n"
                           "DEFINE: 2D_COLOR_LEGEND ACTIVE Yes\r\n";
  const auto filled_fields = [](const TGPrime& plot) {
    std::size_t n = 0;
    for (const TSCPolyfill* f : ov_test::All_Of<TSCPolyfill>(plot, TSCKind::Polyfill))
      n += f->fFillBG && f->fBackground != clWhite;
    return n;
  };
  ASSERT_EQ(run("DATASHEET: Soils.ovDat\r\n" + usda).exit_code, 0);
  p = plot();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(filled_fields(*p), 0u) << "fields over a density are outlines";
  EXPECT_FALSE(ov_test::All_Of<TSCBase>(*p, TSCKind::ColorFill).empty());
  const ov_test::batch_run sparse = run("DATASHEET: Few.ovDat\r\n" + usda);
  ASSERT_EQ(sparse.exit_code, 0) << sparse.errors;
  EXPECT_NE(sparse.errors.find("their density is not contoured"), std::string::npos) << sparse.errors;
  p = plot();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(filled_fields(*p), 12u);
  EXPECT_TRUE(ov_test::All_Of<TSCBase>(*p, TSCKind::ColorFill).empty());
  EXPECT_TRUE(ov_test::All_Of<TSCBase>(*p, TSCKind::ColorLegend).empty());

  // The Schlee fields are bands of the upper corner's (gravel's) share:
  // over 50 %, 10 to 50 %, and under 10 % (named by Shepard's diagram).
  const std::string schlee_lines =
      "DATASHEET: Soils.ovDat\r\nDEFINE: TERNARY PLOT_CLASSIFICATION_OVERLAY Yes\r\n"
      "DEFINE: TERNARY CLASSIFICATION_TYPE 2\r\nDEFINE: TERNARY PLOT_SCHLEE_BW_POLYGONS No\r\n"
      "DEFINE: TERNARY PLOT_SCHLEE_LABELS Yes\r\n";
  const ov_test::batch_run schlee = run(schlee_lines);
  ASSERT_EQ(schlee.exit_code, 0) << schlee.errors;
  EXPECT_EQ(schlee.errors.find("warning"), std::string::npos) << schlee.errors;
  p = plot();
  ASSERT_NE(p, nullptr);
  std::vector<const TSCPolyfill*> bands;
  for (const TSCPolyfill* f : ov_test::All_Of<TSCPolyfill>(*p, TSCKind::Polyfill))
    if (f->fFillBG) bands.push_back(f);
  ASSERT_EQ(bands.size(), 3u);
  const auto heights = [](const TSCPolyfill& f) {
    double low = 1E9, high = -1E9;
    for (std::int32_t k = 0; k < f.Count(); ++k) low = std::min(low, f.Vertices()[k].y), high = std::max(high, f.Vertices()[k].y);
    return std::pair{low, high};
  };
  const double band_edges[][2] = {{433, 866}, {86.6, 433}, {0, 86.6}};
  for (std::size_t b = 0; b < 3; ++b) {
    EXPECT_NEAR(heights(*bands[b]).first, band_edges[b][0], 1E-6) << b;
    EXPECT_NEAR(heights(*bands[b]).second, band_edges[b][1], 1E-6) << b;
  }
  // The middle band's corners lie on the two sides at 10 % and 50 % gravel.
  EXPECT_NEAR(bands[1]->Vertices()[0].x, (1 - 0.9 - 0.05) * 1000, 1E-9);
  EXPECT_NEAR(bands[1]->Vertices()[2].x, (1 - 0.0 - 0.25) * 1000, 1E-9);
  EXPECT_NE(text_of(*p, "Gravel"), nullptr);
  EXPECT_NE(text_of(*p, "Gravelly Sediment"), nullptr);
  EXPECT_EQ(ov_test::All_Of<TSCSymbol>(*p, TSCKind::Symbol).size(), rows.size());

  // Templates of a tables folder that lacks the fields: the diagram is drawn
  // without an overlay, and the run says why.
  const fs::path tables = environment.root() / "Tables";
  fs::copy(std::getenv("OV_TABLES"), tables, fs::copy_options::recursive);
  {
    std::ifstream in(tables / "graftypes.xml");
    std::string xml((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (const char* name : {"SCHLEE_POLYGONS_01", "SCHLEE_LABELS_01"}) {
      const std::size_t from = xml.find(std::string("<GRAPH NAME=\"") + name);
      ASSERT_NE(from, std::string::npos) << name;
      xml.erase(from, xml.find("</GRAPH>", from) + 8 - from);
    }
    std::ofstream(tables / "graftypes.xml", std::ios::trunc) << xml;
  }
  environment.set("OV_TABLES", tables.string());
  const ov_test::batch_run missing = run(schlee_lines);
  ASSERT_EQ(missing.exit_code, 0) << missing.errors;
  EXPECT_NE(missing.errors.find("warning: The Schlee classification fields (SCHLEE_POLYGONS_01) are not installed, so "
                                "the diagram has no classification overlay: the graph template file \"" +
                                (tables / "graftypes.xml").string() + "\" has no graph of that name."),
            std::string::npos)
      << missing.errors;
  p = plot();
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(ov_test::All_Of<TSCPolyfill>(*p, TSCKind::Polyfill).empty());

  // A density grid needs two nodes along the base.
  const ov_test::batch_run refused =
      run("DATASHEET: Soils.ovDat\r\nDEFINE: TERNARY GRID_DENSITY 1\r\nDEFINE: CONTOURS INCLUDE_CONTOURS Yes\r\n");
  EXPECT_NE(refused.exit_code, 0);
  EXPECT_NE(refused.errors.find("GRID_DENSITY"), std::string::npos) << refused.errors;
}

TEST_F(TernaryScript, the_map_fits_each_rows_diagram_round_its_position_and_skips_missing_files) {
  sheet(site / "Well A.ovDat", {{"1", "0", "0"}, {"0", "1", "0"}, {"0", "0", "1"}});
  TSuperGrid wells(Generic_Personality);
  wells.Define_Column(2, "X", ctXY, XY_LCS_Meters);
  wells.Define_Column(3, "Y", ctXY, XY_LCS_Meters);
  wells.Define_Column(4, "File");
  const char* rows[2][3] = {{"1000", "2000", "Well A.ovDat"}, {"3000", "500", "Missing.ovDat"}};
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 3; ++c) wells.Add(c + 2, wells.Grid_Row_Of(r + 1), std::string_view(rows[r][c]));
  wells.XML_Save((site / "Wells.ovDat").string(), false);
  const ov_test::batch_run result =
      run("DATASHEET: Wells.ovDat\r\nDIMENSIONS: 0 3000 10 0 4000 10\r\n"
          "DEFINE: TERNARY_MAP X_COLUMN 2\r\nDEFINE: TERNARY_MAP Y_COLUMN 3\r\nDEFINE: TERNARY_MAP FILE_COLUMN 4\r\n"
          "DEFINE: TERNARY_MAP WIDTH 10\r\nDEFINE: TERNARY_MAP HEIGHT 10\r\nDEFINE: MAP_BORDER PLOT_BORDER No\r\n"
          "DEFINE: TERNARY PRIMARY_TITLE\r\nDEFINE: TERNARY LEFT_TITLE\r\nDEFINE: TERNARY RIGHT_TITLE\r\n"
          "DEFINE: TERNARY UPPER_TITLE\r\n",
          "ternary_map");
  ASSERT_EQ(result.exit_code, 0) << result.errors;
  std::unique_ptr<TGPrime> p = plot();
  ASSERT_NE(p, nullptr);
  // Only Well A's three corners, fitted into 10 % of the 5,000 m diagonal
  // round (1000, 2000).
  const std::vector<const TSCSymbol*> symbols = ov_test::All_Of<TSCSymbol>(*p, TSCKind::Symbol);
  ASSERT_EQ(symbols.size(), 3u);
  for (const TSCSymbol* s : symbols) {
    EXPECT_GE(s->Vertices()[0].x, 750 - 1E-6);
    EXPECT_LE(s->Vertices()[0].x, 1250 + 1E-6);
    EXPECT_GE(s->Vertices()[0].y, 1750 - 1E-6);
    EXPECT_LE(s->Vertices()[0].y, 2250 + 1E-6);
  }
  double x_min = 1E27, x_max = -1E27;
  for (const TSCSymbol* s : symbols) {
    x_min = std::min(x_min, s->Vertices()[0].x);
    x_max = std::max(x_max, s->Vertices()[0].x);
  }
  // The left and right corners are the diagram's extent but for the
  // symbols' own size.
  EXPECT_NEAR(x_max - x_min, 500, 50);
  EXPECT_NEAR((x_max + x_min) / 2, 1000, 1E-6);
}

}  // namespace
