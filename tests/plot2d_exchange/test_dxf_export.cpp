#include <gtest/gtest.h>

#include <QFont>
#include <QFontMetricsF>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "core/dxf_text.h"
#include "graphics_tables/pattern.h"
#include "graphics_tables/pattern_graphics.h"
#include "graphics_tables/pattern_list.h"
#include "plot2d/plot_fixture.h"
#include "plot2d/render/qt_text_measurer.h"
#include "plot2d_exchange/commands/exchange_options.h"
#include "plot2d_exchange/dxf_surface.h"
#include "comma_locale.h"
#include "ogr_reader.h"
#include "support/batch_program.h"
#include "support/test_environment.h"

namespace {

namespace fs = std::filesystem;

// One entity as ezdxf reads it: the fields split at "|".
using TWrittenEntity = std::vector<std::string>;

struct TDxfRead {
  std::vector<std::string> layers;
  std::vector<TWrittenEntity> entities;
  std::vector<TWrittenEntity> Of(const std::string& kind) const {
    std::vector<TWrittenEntity> found;
    for (const TWrittenEntity& e : entities)
      if (e[0] == kind) found.push_back(e);
    return found;
  }
};

TDxfRead Read_With_Ezdxf(const fs::path& file) {
  QProcess python;
  python.start("/usr/bin/python3", {QString::fromLatin1(OV_DXF_READER), QString::fromStdString(file.string())});
  EXPECT_TRUE(python.waitForFinished(60000));
  EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
  TDxfRead read;
  std::istringstream lines(python.readAllStandardOutput().toStdString());
  std::string line;
  while (std::getline(lines, line)) {
    if (line.rfind("LAYERS", 0) == 0) {
      std::istringstream names(line.substr(6));
      std::string name;
      while (names >> name) read.layers.push_back(name);
      continue;
    }
    TWrittenEntity fields;
    std::istringstream parts(line);
    std::string part;
    while (std::getline(parts, part, '|')) fields.push_back(part);
    read.entities.push_back(fields);
  }
  return read;
}

std::vector<xy_type> Points_Of(const std::string& field) {
  std::vector<xy_type> points;
  std::istringstream pairs(field);
  std::string pair;
  while (pairs >> pair) {
    xy_type p{0, 0};
    std::sscanf(pair.c_str(), "%lf,%lf", &p.x, &p.y);
    points.push_back(p);
  }
  return points;
}

}  // namespace

TEST(dxf_numbers, colour_indexes_follow_palette_grey_levels_and_hue) {
  struct Case {
    int r, g, b;
    std::int32_t index;
  };
  const Case cases[] = {
      {0, 0, 0, 0},        {255, 0, 0, 1},       {255, 255, 255, 7},  {0, 189, 0, 93},    {20, 20, 20, 0},
      {40, 40, 40, 250},   {200, 200, 200, 254}, {126, 189, 126, 91}, {60, 10, 10, 7},    {129, 86, 86, 15},
      // Hue 355 degrees wraps to the red sector, not to the greys.
      {255, 0, 21, 10},    {200, 150, 155, 11},  {255, 255, 100, 50}, {255, 255, 254, 7},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Dxf_Color_Index(c.r + 256 * c.g + 65536 * c.b), c.index) << c.r << "," << c.g << "," << c.b;
}

TEST(dxf_numbers, reals_have_fifteen_digits_and_a_four_digit_exponent) {
  EXPECT_EQ(Dxf_Real(1.5), " 1.50000000000000E+0000");
  EXPECT_EQ(Dxf_Real(-1.5), "-1.50000000000000E+0000");
  EXPECT_EQ(Dxf_Real(0), " 0.00000000000000E+0000");
  EXPECT_EQ(Dxf_Real(4000123.25), " 4.00012325000000E+0006");
  EXPECT_EQ(Dxf_Real(-0.000125), "-1.25000000000000E-0004");
  // What a reader could not take back is written as 0.
  EXPECT_EQ(Dxf_Real(-0.0), " 0.00000000000000E+0000");
  EXPECT_EQ(Dxf_Real(std::nan("")), " 0.00000000000000E+0000");
  EXPECT_EQ(Dxf_Clean_Layer_Name("Main roads (2024)/a-b"), "Main_roads__2024__a-b");
}

// The program runs under the user's locale; a decimal comma there must not
// reach the file, where every DXF reader expects a point.
TEST(dxf_numbers, reals_keep_the_decimal_point_under_a_comma_locale) {
  const exchange_test::TCommaLocale comma;
  if (!comma.Available()) GTEST_SKIP() << "no locale with a decimal comma is installed";
  EXPECT_EQ(Dxf_Real(1.5), " 1.50000000000000E+0000");
  EXPECT_EQ(Dxf_Real(-4000123.25), "-4.00012325000000E+0006");
  EXPECT_EQ(Dxf_Real(1e-300), " 1.00000000000000E-0300");
}

class DxfExportTest : public ov_test::PlotTest {
 protected:
  fs::path dxf = file("out.dxf");

  void Export(const std::vector<std::pair<const char*, std::string>>& options = {}) {
    SetVarString("ORV2DXF", "OUTPUT_FILE", dxf.string());
    SetVarString("SYS", "SYMBOL_TABLE", symbol_file());
    SetVarFloat("ORV2DXF", "EXAGGERATION", 1);
    SetVarInt("ORV2DXF", "SEPARATE_LAYERS", 2);
    for (const auto& [key, value] : options) SetVarString("ORV2DXF", key, value);
    ASSERT_TRUE(Export_Plot_To_DXF(*plot, Read_Dxf_Export_Options(), Qt_Text_Measurer()));
  }
};

// A polyline, a filled and bordered polygon, a text and a circle on named
// layers come out as entities on those layers, at their coordinates.
TEST_F(DxfExportTest, plot_items_become_entities_on_their_layers) {
  const std::int64_t roads = plot->save_layer("Main roads (north)", true, false, -1);
  const std::int64_t lots = plot->save_layer("Lots", true, false, -1);
  Stage({{500000.5, 4000000.25}, {500100, 4000050}, {500200, 4000000}});
  plot->save_polyline(roads, LType{psDash, 1, 0x0000FF}, "", 0, 0, false, clWhite, 0, 0, 0, plNone, 0, 0, 0, 0,
                      true);
  // An L-shaped lot: the fill is triangulated into four solids.
  Stage({{0, 0}, {20, 0}, {20, 10}, {10, 10}, {10, 20}, {0, 20}});
  plot->save_polyfill(lots, true, 0x00BD00, true, LType{psSolid, 1, 0}, false, 0, LType{}, 1, 100, true);
  Rectangle_Type bounds{};
  plot->save_text(lots, 5, 5, 90, 4, 0, 2, 0, false, clWhite, "Lot^1", bounds, true);
  plot->save_circle(roads, 50, 60, 3, false, 0, true, LType{psSolid, 1, 0x0000FF}, true);
  Export();

  const TDxfRead read = Read_With_Ezdxf(dxf);
  // Every layer an entity is on is in the layer table, as CAD programs list it.
  for (const TWrittenEntity& e : read.entities)
    EXPECT_NE(std::find(read.layers.begin(), read.layers.end(), e[1]), read.layers.end()) << e[0] << " on " << e[1];
  EXPECT_NE(std::find(read.layers.begin(), read.layers.end(), "Lots"), read.layers.end());
  EXPECT_NE(std::find(read.layers.begin(), read.layers.end(), "Main_roads__north_"), read.layers.end());
  // An export without errors leaves no error log.
  EXPECT_FALSE(fs::exists(file("DXF Errors.Txt")));
  const auto polylines = read.Of("POLYLINE");
  ASSERT_EQ(polylines.size(), 2u);
  EXPECT_EQ(polylines[0][1], "Main_roads__north_");
  EXPECT_EQ(polylines[0][2], "1");
  EXPECT_EQ(polylines[0][3], "0");
  EXPECT_EQ(polylines[0][4], "DASHED");
  const auto road = Points_Of(polylines[0][5]);
  ASSERT_EQ(road.size(), 3u);
  EXPECT_NEAR(road[0].x, 500000.5, 1e-6);
  EXPECT_NEAR(road[0].y, 4000000.25, 1e-6);
  EXPECT_EQ(polylines[1][1], "Lots");
  EXPECT_EQ(polylines[1][3], "1") << "the lot's border is a closed polyline";
  EXPECT_EQ(Points_Of(polylines[1][5]).size(), 6u);

  const auto solids = read.Of("SOLID");
  ASSERT_EQ(solids.size(), 4u);
  double area = 0;
  for (const TWrittenEntity& s : solids) {
    EXPECT_EQ(s[1], "Lots");
    EXPECT_EQ(s[2], "93");
    const auto p = Points_Of(s[3]);
    area += std::fabs((p[1].x - p[0].x) * (p[2].y - p[0].y) - (p[2].x - p[0].x) * (p[1].y - p[0].y)) / 2;
  }
  EXPECT_NEAR(area, 300, 1e-9) << "the solids cover the L exactly once";

  const auto texts = read.Of("TEXT");
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0][3], "Lot^ 1");
  EXPECT_EQ(texts[0][4], "0.000") << "azimuth 90 reads left to right: no rotation";
  {
    // A text of size 4 is as high in the file as its capitals are drawn.
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(400);
    const double capitals = 4 * QFontMetricsF(font).capHeight() / 400;
    EXPECT_NEAR(std::stod(texts[0][5]), capitals, 0.01 * capitals);
  }
  const auto circles = read.Of("CIRCLE");
  ASSERT_EQ(circles.size(), 1u);
  EXPECT_EQ(circles[0][1], "Main_roads__north_");
  EXPECT_EQ(circles[0][2], "1");
  EXPECT_EQ(circles[0][3], "50.000000000,60.000000000");
  EXPECT_NEAR(std::stod(circles[0][4]), 3, 1e-9);
}

// DXF text has no raised or lowered characters: a formula's subscripts go
// on the line, and the insertion point is worked out from the text written.
TEST_F(DxfExportTest, subscripts_are_written_on_the_line) {
  Rectangle_Type bounds{};
  plot->save_text(0, 100, 100, 90, 10, 2, 2, 0, false, clWhite, "HCO%%v3+CO%%v3", bounds, true);
  plot->save_text(0, 100, 200, 90, 10, 2, 2, 0, false, clWhite, "HCO3+CO3", bounds, true);
  Export();
  const auto texts = Read_With_Ezdxf(dxf).Of("TEXT");
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0][3], "HCO3+CO3");
  EXPECT_NEAR(Points_Of(texts[0][6]).at(0).x, Points_Of(texts[1][6]).at(0).x, 1e-6);
}

// Exaggeration scales Y only; one layer per kind names layers by their kind
// and drops the kinds switched off.
TEST_F(DxfExportTest, exaggeration_and_layers_by_kind) {
  Stage({{10, 5}, {20, 5}});
  plot->save_polyline(0, LType{psSolid, 1, 0}, "", 0, 0, false, clWhite, 0, 0, 0, plNone, 0, 0, 0, 0, true);
  Rectangle_Type bounds{};
  plot->save_text(0, 5, 5, 0, 4, 1, 1, 0, false, clWhite, "up", bounds, true);
  Export({{"EXAGGERATION", "2"},
          {"SEPARATE_LAYERS", "1"},
          {"ROOT_NAME", "Map"},
          {"EXPORT_POLYLINES", "1"},
          {"POLYLINE_LAYER", "Lines here"},
          {"EXPORT_TEXT", "0"}});
  const TDxfRead read = Read_With_Ezdxf(dxf);
  EXPECT_NE(std::find(read.layers.begin(), read.layers.end(), "Map-Lines_here"), read.layers.end());
  EXPECT_EQ(std::find(read.layers.begin(), read.layers.end(), "Map-"), read.layers.end())
      << "switched-off kinds with empty names get no entry";
  EXPECT_TRUE(read.Of("TEXT").empty());
  const auto lines = read.Of("POLYLINE");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0][1], "Map-Lines_here");
  const auto points = Points_Of(lines[0][5]);
  ASSERT_EQ(points.size(), 2u);
  EXPECT_NEAR(points[0].x, 10, 1e-9);
  EXPECT_NEAR(points[0].y, 10, 1e-9);
}

// Texts and layer names keep every character: those of the file's code page
// (Windows-1252, which readers assume when none is declared) as its bytes,
// the others as "\\U+XXXX" escapes, never as "?". Checked in both layer modes
// that carry names from the plot or the options into the file.
TEST_F(DxfExportTest, texts_and_layer_names_keep_characters_outside_the_code_page) {
  const std::string label = "Zo\u00EB \u5317 <tag a=\"1\"> & \u20AC5";
  const std::int64_t zone = plot->save_layer("Zo\u00EB \u5317\u533A", true, false, -1);
  Rectangle_Type bounds{};
  plot->save_text(zone, 5, 5, 90, 4, 0, 2, 0, false, clWhite, label, bounds, true);
  Export();
  const std::string bytes = ov_test::read_file(dxf);
  EXPECT_NE(bytes.find("\r\nZo\xEB \\U+5317 <tag a=\"1\"> & \x80" "5\r\n"), std::string::npos)
      << "code-page characters as bytes, the others escaped";
  EXPECT_EQ(bytes.find('?'), std::string::npos);
  auto texts = Read_With_Ezdxf(dxf).Of("TEXT");
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0][1], "Zo\u00EB_\u5317\u533A");
  EXPECT_EQ(texts[0][3], label);

  Export({{"SEPARATE_LAYERS", "1"}, {"ROOT_NAME", "\u5317 Zo\u00EB"}, {"EXPORT_TEXT", "1"},
          {"TEXT_LAYER", "\u30E9\u30D9\u30EB"}});
  const TDxfRead read = Read_With_Ezdxf(dxf);
  EXPECT_NE(std::find(read.layers.begin(), read.layers.end(), "\u5317_Zo\u00EB-\u30E9\u30D9\u30EB"), read.layers.end());
  texts = read.Of("TEXT");
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0][1], "\u5317_Zo\u00EB-\u30E9\u30D9\u30EB");
  EXPECT_EQ(texts[0][3], label);
}

// A value is one line of the file: line breaks become blanks, and characters
// past U+FFFF are written as the escapes of their two UTF-16 halves.
TEST(dxf_strings, string_values_in_the_code_page_or_escaped) {
  const std::pair<std::string, std::string> cases[] = {
      {"plain <&>", "plain <&>"},
      {"caf\u00E9 \u20AC \u0153", "caf\xE9 \x80 \x9C"},
      {"\u5317\u4EAC", "\\U+5317\\U+4EAC"},
      {"\u0141\u00F3d\u017A", "\\U+0141\xF3" "d\\U+017A"},
      {"\u0081", "\\U+0081"},
      {"two\r\nlines\tand tab", "two  lines and tab"},
      {"\U0001F600", "\\U+D83D\\U+DE00"},
  };
  for (const auto& [text, value] : cases) EXPECT_EQ(Dxf_String_Value(text), value) << text;
}

// A filled circle is a closed polyline of two half-circle bulges, half a
// radius either side of the centre and as wide as the radius: a disc whose
// outer edge is the circle. Rescaling shrinks the width with the vertices,

// Readers that place text by its insertion point (GIS readers do) must find
// every text where CAD programs draw it from the alignment point: the start
// of its baseline, back along the reading direction by the share of the
// text's width before the alignment point and across from the alignment
// line to the baseline. Every alignment, in three reading directions, read
// by ezdxf and by OGR.
TEST_F(DxfExportTest, text_insertion_points_are_the_start_of_the_baseline_for_every_alignment) {
  const std::string label = "C A T I O N S";
  // The file's height is the capital height the plot draws at this size,
  // and the width follows the font's own proportions at that height.
  const double size = 10;
  QFont font(QStringLiteral("Liberation Sans"));
  font.setPixelSize(400);
  const QFontMetricsF metrics(font);
  const double height = size * metrics.capHeight() / 400;
  const double width = metrics.horizontalAdvance(QString::fromStdString(label)) * height / metrics.capHeight();
  struct Placed {
    double azimuth;
    std::int32_t horizontal, vertical;
    xy_type origin;
  };
  std::vector<Placed> placed;
  Rectangle_Type bounds{};
  for (const double azimuth : {90.0, 0.0, 30.0})
    for (std::int32_t horizontal = 0; horizontal <= 2; ++horizontal)
      for (std::int32_t vertical = 0; vertical <= 2; ++vertical) {
        const auto k = static_cast<double>(placed.size());
        const xy_type origin{1000 + 300 * k, 500 - 20 * k};
        placed.push_back({azimuth, horizontal, vertical, origin});
        plot->save_text(0, origin.x, origin.y, azimuth, size, horizontal, vertical, 0, false, clWhite, label, bounds,
                        true);
      }
  Export();

  const auto texts = Read_With_Ezdxf(dxf).Of("TEXT");
  std::string errors;
  const auto features = exchange_test::Read_With_Ogr(dxf, &errors);
  ASSERT_EQ(texts.size(), placed.size());
  ASSERT_EQ(features.size(), placed.size()) << errors;
  // Plot vertical alignment 0 is the capitals' top, 1 their middle, 2 the baseline.
  const double up_of[3] = {1, 0.5, 0};
  const std::string valign_of[3] = {"3", "2", "0"};
  for (std::size_t i = 0; i < placed.size(); ++i) {
    const Placed& p = placed[i];
    const std::string what = "azimuth " + std::to_string(p.azimuth) + ", alignment " +
                             std::to_string(p.horizontal) + "/" + std::to_string(p.vertical);
    const xy_type insert = Points_Of(texts[i][6]).at(0), align = Points_Of(texts[i][7]).at(0);
    EXPECT_NEAR(std::stod(texts[i][5]), height, 0.01 * height) << what;
    EXPECT_EQ(texts[i][8], std::to_string(p.horizontal)) << what;
    EXPECT_EQ(texts[i][9], valign_of[p.vertical]) << what;
    if (p.horizontal != 0 || p.vertical != 2) {
      EXPECT_NEAR(align.x, p.origin.x, 1e-6) << what;
      EXPECT_NEAR(align.y, p.origin.y, 1e-6) << what;
    }
    // The offset of the insertion point from the plot's origin, along and
    // across the reading direction (the mathematical angle of the azimuth).
    const double radians = (90 - p.azimuth) * M_PI / 180;
    const double dx = insert.x - p.origin.x, dy = insert.y - p.origin.y;
    const double along = dx * std::cos(radians) + dy * std::sin(radians);
    const double across = -dx * std::sin(radians) + dy * std::cos(radians);
    EXPECT_NEAR(along, -width * p.horizontal / 2, 0.05 * width) << what;
    EXPECT_NEAR(across, -up_of[p.vertical] * std::stod(texts[i][5]), 1e-6) << what;
    // OGR reads the same text at the same point.
    EXPECT_EQ(features[i].attributes.at("Text"), label) << what;
    ASSERT_EQ(features[i].points.size(), 1u) << what;
    EXPECT_NEAR(features[i].points[0].X, insert.x, 1e-6) << what;
    EXPECT_NEAR(features[i].points[0].Y, insert.y, 1e-6) << what;
  }
}

// so the disc keeps the circle's scaled radius.
TEST_F(DxfExportTest, filled_circles_are_discs_of_their_scaled_radius) {
  plot->save_circle(0, 50, 60, 3, true, 0x0000FF, false, LType{psSolid, 1, 0}, true);
  const struct {
    const char* scale;
    double centre_x, centre_y, radius;
  } cases[] = {{"1", 50, 60, 3}, {"10", 5, 6, 0.3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("scale ") + c.scale);
    Export({{"RESCALE", "1"}, {"HORIZONTAL_SCALE", c.scale}, {"VERTICAL_SCALE", c.scale}});
    const auto discs = Read_With_Ezdxf(dxf).Of("POLYLINE");
    ASSERT_EQ(discs.size(), 1u);
    ASSERT_EQ(discs[0].size(), 7u);
    EXPECT_EQ(discs[0][2], "1");
    EXPECT_EQ(discs[0][3], "1") << "closed";
    const auto ends = Points_Of(discs[0][5]);
    ASSERT_EQ(ends.size(), 2u);
    const double width = std::stod(discs[0][6]);
    EXPECT_NEAR(ends[0].x, c.centre_x - c.radius / 2, 1e-9);
    EXPECT_NEAR(ends[1].x, c.centre_x + c.radius / 2, 1e-9);
    EXPECT_NEAR(ends[0].y, c.centre_y, 1e-9);
    EXPECT_NEAR(width, c.radius, 1e-9);
    EXPECT_NEAR(ends[1].x - ends[0].x + width, 2 * c.radius, 1e-9) << "the disc spans the circle's diameter";
  }
}

TEST_F(DxfExportTest, a_plot_without_visible_items_gives_an_empty_entities_section) {
  const std::int64_t hidden = plot->save_layer("Hidden", false, false, -1);
  Stage({{0, 0}, {1, 1}});
  plot->save_polyline(hidden, LType{}, "", 0, 0, false, clWhite, 0, 0, 0, plNone, 0, 0, 0, 0, true);
  Export();
  const std::string text = ov_test::read_file(dxf);
  EXPECT_NE(text.find("ENTITIES\r\n0\r\nENDSEC\r\n0\r\nEOF\r\n"), std::string::npos);
  EXPECT_TRUE(Read_With_Ezdxf(dxf).entities.empty());
}

TEST_F(DxfExportTest, a_plot_that_does_not_load_writes_nothing) {
  const fs::path project = file("Unloadable");
  fs::create_directories(project);
  ov_test::write_file(project / "in.Ov2D", "not a plot");
  ov_test::write_file(project / "run.ocl",
                      "DEFINE: ORV2DXF INPUT_FILE in.Ov2D\nDEFINE: ORV2DXF OUTPUT_FILE out.dxf\nEXECUTE: orv2dxf\n");
  const auto run = ov_test::Run_Program_Script(project / "run.ocl", 120000);
  ASSERT_TRUE(run.finished);
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_FALSE(fs::exists(project / "out.dxf"));
}

// A pattern fill is written as the pattern's strokes, tile by tile, cut to
// the filled polygon, in the pattern's foreground colour; a fill smaller than
// one tile writes no strokes. Nothing goes to the error log.
TEST_F(DxfExportTest, pattern_fills_become_the_patterns_strokes_cut_to_the_polygon) {
  // Pattern 7: one diagonal across its design square.
  {
    TPatternList library;
    library.PadPatterns(7);
    auto line = std::make_unique<TPatLine>(library.GetItem(7));
    line->AddPoint({0, 0});
    line->AddPoint({1500, 1500});
    library.GetItem(7)->Add(std::move(line));
    ASSERT_TRUE(library.SaveToFile(file("patterns.OvPat").string()));
  }
  SetVarString("SYS", "PATTERN_TABLE", file("patterns.OvPat").string());
  Free_Global_Pattern_List();
  const std::int64_t fills = plot->save_layer("Fills", true, false, -1);
  Stage({{0, 0}, {20, 0}, {20, 10}, {0, 10}});
  plot->save_polyfill(fills, false, 0, true, LType{psSolid, 1, 0}, true, 7, LType{psSolid, 1, 0x0000FF}, 1, 100,
                      true);
  Stage({{30, 30}, {30.1, 30}, {30, 30.1}});
  plot->save_polyfill(fills, false, 0, true, LType{psSolid, 1, 0}, true, 7, LType{psSolid, 1, 0x0000FF}, 1, 100,
                      true);
  Export({{"HORIZONTAL_PATTERN_SCALER", "1"}, {"VERTICAL_PATTERN_SCALER", "1"}});
  const TDxfRead read = Read_With_Ezdxf(dxf);
  int strokes = 0;
  for (const TWrittenEntity& e : read.Of("POLYLINE")) {
    const std::vector<xy_type> points = Points_Of(e[5]);
    if (points.size() != 2 || e[3] != "0") continue;
    ++strokes;
    EXPECT_EQ(e[1], "Fills");
    EXPECT_EQ(e[2], "1") << "red foreground";
    for (const xy_type& p : points) {
      EXPECT_GE(p.x, -1e-9);
      EXPECT_LE(p.x, 20 + 1e-9);
      EXPECT_GE(p.y, -1e-9);
      EXPECT_LE(p.y, 10 + 1e-9);
    }
    // The pattern's diagonal, wherever it was cut.
    EXPECT_NEAR(points[1].x - points[0].x, points[1].y - points[0].y, 1e-6);
    EXPECT_GT(points[1].x - points[0].x, 0);
  }
  // Tiles of 0.447 units (a fiftieth of the plot's diagonal) over 20 by 10:
  // diagonals cut at the borders.
  EXPECT_GT(strokes, 200);
  // The small triangle (beside the square, off its strokes) holds none.
  for (const TWrittenEntity& e : read.Of("POLYLINE"))
    for (const xy_type& p : Points_Of(e[5])) EXPECT_FALSE(p.x > 25 && Points_Of(e[5]).size() == 2) << e[5];
  EXPECT_FALSE(fs::exists(file("DXF Errors.Txt")));
}
