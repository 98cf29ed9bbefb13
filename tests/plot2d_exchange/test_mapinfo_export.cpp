#include <gtest/gtest.h>

#include <QProcess>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "comma_locale.h"
#include "export_options.h"
#include "ogr_reader.h"
#include "plot2d/plot_fixture.h"
#include "plot2d/render/qt_text_measurer.h"
#include "plot2d_exchange/mapinfo_surface.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> Lines_Of(const fs::path& file) {
  std::vector<std::string> lines;
  const std::string text = ov_test::read_file(file);
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find("\r\n", start);
    if (end == std::string::npos) break;
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

class MapInfoExportTest : public ov_test::PlotTest {
 protected:
  fs::path mif = file("map.MIF");
  void SetUp() override {
    PlotTest::SetUp();
    SetVarString("SYS", "SYMBOL_TABLE", symbol_file());
    plot->Header().Diagram = scMap;
    plot->Header().CoordinateSystem.FCoordUnits = XY_DD;
  }
};

}  // namespace

TEST(mapinfo_fields, names_lengths_and_colours) {
  EXPECT_EQ(TMIField(miChar, std::string(40, 'n'), 255).AsString(), std::string(31, 'n') + " Char(254)");
  EXPECT_EQ(TMIField(miFloat, "Value", 80).AsString(), "Value Float");
  EXPECT_EQ(Color2MI(0x0000FF), 16711680) << "red";
  EXPECT_EQ(Color2MI(0xFF0000), 255) << "blue";
}

// Header, regions with and without brush, quoted layers and 7-bit text, all
// as OGR reads them.
TEST_F(MapInfoExportTest, map_items_become_objects_and_rows) {
  const std::int64_t lots = plot->save_layer("Lot \"A\"", true, false, -1);
  Stage({{-105.0, 40.0}, {-104.9, 40.0}, {-104.9, 40.1}, {-105.0, 40.1}});
  plot->save_polyfill(lots, true, 0x0000FF, true, LType{psSolid, 1, 0x0000FF}, false, 0, LType{}, 1, 100, true);
  Stage({{-104.0, 39.0}, {-103.9, 39.0}, {-103.95, 39.1}});
  plot->save_polyfill(lots, false, 0, true, LType{psDash, 1, 0}, false, 0, LType{}, 1, 100, true);
  Stage({{-105.123456789, 40.5}, {-105.2, 40.6}});
  plot->save_polyline(lots, LType{psSolid, 2, 0x0000FF}, "", 0, 0, false, clWhite, 0, 7.5, 0, plNone, 0, 0, 0, 0, true);
  Rectangle_Type bounds{};
  plot->save_text(lots, -104.5, 40.2, 90, 0.05, 0, 2, 0, false, clWhite, "Café", bounds, true);
  ASSERT_TRUE(Export_Plot_To_MapInfo(*plot, exchange_test::MapInfo_Options(mif), Qt_Text_Measurer()));

  const auto lines = Lines_Of(mif);
  ASSERT_GE(lines.size(), 9u);
  const std::vector<std::string> header = {"Version   600",
                                           "Charset \"WindowsLatin1\"",
                                           "Delimiter \",\"",
                                           "CoordSys Earth Projection 1, 104",
                                           "Columns 3",
                                           "  Layer Char(80)",
                                           "  Text Char(80)",
                                           "  Value Float",
                                           "Data",
                                           ""};
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 10), header);
  const auto rows = Lines_Of(file("map.MID"));
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0], "\"Lot \"\"A\"\"\",\"255\",0");
  EXPECT_EQ(rows[1], "\"Lot \"\"A\"\"\",\"255\",0") << "the last fill colour stays, its brush does not";
  EXPECT_EQ(rows[2], "\"Lot \"\"A\"\"\",\"Line\",7.5");
  EXPECT_EQ(rows[3], "\"Lot \"\"A\"\"\",\"Caf?\",0");
  const std::string text = ov_test::read_file(mif);
  EXPECT_NE(text.find("  brush (2, 16711680, 16711680)\r\n"), std::string::npos);
  EXPECT_NE(text.find("  pen (2, 2, 16711680)\r\n"), std::string::npos);
  EXPECT_EQ(text.find("brush", text.find("brush") + 1), std::string::npos) << "one brush only";

  std::string errors;
  const auto features = exchange_test::Read_With_Ogr(mif, &errors);
  ASSERT_EQ(features.size(), 4u) << errors;
  EXPECT_EQ(features[0].geometry, "Polygon");
  EXPECT_EQ(features[0].attributes.at("Layer"), "Lot \"A\"");
  EXPECT_EQ(features[2].geometry, "LineString");
  EXPECT_NEAR(features[2].points[0].X, -105.123456789, 1e-9);
  EXPECT_EQ(features[2].attributes.at("Value"), "7.5");
  EXPECT_EQ(features[3].geometry, "Point") << "OGR reads MapInfo text as a point";
}

TEST_F(MapInfoExportTest, documents_without_projection_are_refused_and_nothing_is_written) {
  Stage({{0, 0}, {1, 1}});
  plot->save_polyline(0, LType{}, "", 0, 0, false, clWhite, 0, 0, 0, plNone, 0, 0, 0, 0, true);
  plot->Header().CoordinateSystem.FCoordUnits = Units_Undefined;
  EXPECT_NE(MapInfo_Export_Refusal(*plot).find("no projection information"), std::string::npos);
  EXPECT_FALSE(Export_Plot_To_MapInfo(*plot, exchange_test::MapInfo_Options(mif), Qt_Text_Measurer()));
  EXPECT_FALSE(fs::exists(mif));
}

// Whenever the map's projection is known the MIF file says which longitude
// and latitude its coordinates are, and GDAL reads that coordinate system:
// WGS 84 by its own number, State Plane maps as NAD 83, other datums by
// their ellipsoid. A datum MapInfo cannot name leaves the clause out.
TEST_F(MapInfoExportTest, the_coordinate_system_is_written_whenever_the_projection_is_known) {
  struct coordsys_case {
    TOV_Units units;
    std::int32_t datum;
    std::string clause;     // empty: no clause
    std::string ogr_datum;  // what GDAL names the datum
  };
  const coordsys_case cases[] = {
      {XY_DD, 22, "CoordSys Earth Projection 1, 104", "DATUM[\"World Geodetic System 1984\""},
      {XY_UTM_Meters, 22, "CoordSys Earth Projection 1, 104", "DATUM[\"World Geodetic System 1984\""},
      {XY_UTM_Feet, 4, "CoordSys Earth Projection 1, 999, 7, 0, 0, 0", "ELLIPSOID[\"Clarke 1866\""},
      {XY_LCS_Meters, 13, "CoordSys Earth Projection 1, 999, 4, 0, 0, 0", "ELLIPSOID[\"International 1924\""},
      {XY_SPC_Feet, 22, "CoordSys Earth Projection 1, 74", "DATUM[\"North American Datum 1983\""},
      {XY_UTM_Meters, -1, "", ""},
      {Units_Undefined, 22, "", ""},
  };
  for (const coordsys_case& c : cases) {
    TCoordSys system;
    system.FCoordUnits = c.units;
    system.FUTMDatum = c.datum;
    SCOPED_TRACE(std::to_string(c.units) + " datum " + std::to_string(c.datum));
    EXPECT_EQ(MapInfo_CoordSys_Clause(system), c.clause);
    if (c.clause.empty()) continue;

    // The file written, as GDAL reads its coordinate system.
    plot = New_Plot();
    plot->Header().Diagram = scMap;
    TCoordSys& header = plot->Header().CoordinateSystem;
    header = system;
    header.FUTMZone = 13;
    header.FStatePlaneZone = 502;
    header.FLocalReference = {-105, 40};
    if (c.units == XY_DD)
      Stage({{-105, 40}, {-104.9, 40.1}});
    else
      Stage({{500000, 4000000}, {500100, 4000100}});
    plot->save_polyline(0, LType{}, "", 0, 0, false, clWhite, 0, 0, 0, plNone, 0, 0, 0, 0, true);
    ASSERT_TRUE(Export_Plot_To_MapInfo(*plot, exchange_test::MapInfo_Options(mif), Qt_Text_Measurer()));
    EXPECT_EQ(Lines_Of(mif).at(3), c.clause);
    QProcess ogrinfo;
    ogrinfo.start("ogrinfo", {"-so", "-al", QString::fromStdString(mif.string())});
    ASSERT_TRUE(ogrinfo.waitForFinished(60000));
    const std::string info = ogrinfo.readAllStandardOutput().toStdString();
    EXPECT_NE(info.find(c.ogr_datum), std::string::npos) << info;
    EXPECT_EQ(info.find("(unknown)"), std::string::npos) << info;
  }
}

// Text colours go in MapInfo's red-green-blue order like pen and brush
// colours: red text (document 0x0000FF) is written 16711680, its blue
// background (0xFF0000) 255.
TEST_F(MapInfoExportTest, text_colours_are_written_in_mapinfo_order) {
  Rectangle_Type bounds{};
  plot->save_text(0, -104.5, 40.2, 90, 0.05, 0, 2, 0x0000FF, true, 0xFF0000, "Well", bounds, true);
  ASSERT_TRUE(Export_Plot_To_MapInfo(*plot, exchange_test::MapInfo_Options(mif), Qt_Text_Measurer()));
  const auto lines = Lines_Of(mif);
  ASSERT_EQ(lines.size(), 13u);
  EXPECT_EQ(lines[10], "text \"Well\"");
  EXPECT_EQ(lines[12], "  font (\"Arial\", 0, 8, 16711680, 255)");
}

// Under a locale with a decimal comma the coordinates and values still use a
// point, so that MapInfo and OGR read the pairs as two numbers.
TEST_F(MapInfoExportTest, numbers_keep_the_decimal_point_under_a_comma_locale) {
  const exchange_test::TCommaLocale comma;
  if (!comma.Available()) GTEST_SKIP() << "no locale with a decimal comma is installed";
  Stage({{-105.25, 40.5}, {-105.125, 40.75}});
  plot->save_polyline(0, LType{}, "", 0, 0, false, clWhite, 0, 7.5, 0, plNone, 0, 0, 0, 0, true);
  ASSERT_TRUE(Export_Plot_To_MapInfo(*plot, exchange_test::MapInfo_Options(mif), Qt_Text_Measurer()));
  const auto lines = Lines_Of(mif);
  ASSERT_GE(lines.size(), 14u);
  EXPECT_EQ(lines[12], "  -105.250000000 40.500000000");
  EXPECT_EQ(lines[13], "  -105.125000000 40.750000000");
  const auto rows = Lines_Of(file("map.MID"));
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0], "\"Default\",\"Line\",7.5");
}

// A map in UTM metres is written in longitude and latitude; the reference
// values come from PROJ (gdaltransform, EPSG:32613 to EPSG:4326).
TEST_F(MapInfoExportTest, utm_maps_are_written_in_degrees) {
  plot->Header().CoordinateSystem.FCoordUnits = XY_UTM_Meters;
  plot->Header().CoordinateSystem.FUTMZone = 13;
  plot->Header().CoordinateSystem.FUTMDatum = 22;
  Stage({{500000, 4000000}, {523456.75, 4012345.5}});
  plot->save_polyline(0, LType{}, "", 0, 0, false, clWhite, 0, 0, 0, plNone, 0, 0, 0, 0, true);
  ASSERT_TRUE(Export_Plot_To_MapInfo(*plot, exchange_test::MapInfo_Options(mif), Qt_Text_Measurer()));
  const auto features = exchange_test::Read_With_Ogr(mif);
  ASSERT_EQ(features.size(), 1u);
  ASSERT_EQ(features[0].points.size(), 2u);
  EXPECT_NEAR(features[0].points[0].X, -105.0, 1e-8);
  EXPECT_NEAR(features[0].points[0].Y, 36.1447180988178, 1e-8);
  EXPECT_NEAR(features[0].points[1].X, -104.738893153004, 1e-8);
  EXPECT_NEAR(features[0].points[1].Y, 36.2557357358829, 1e-8);
}

// Map frames in UTM zone 13 far from its central meridian (740000 E), where
// grid north leans about 1.7 degrees from true north: each frame is still
// one region of four points, and every corner lands where PROJ puts it
// (gdaltransform, EPSG:32613 to OGC:CRS84), to about a millimetre. A frame
// converted by its two corners only stays an upright box in degrees and
// misses its NW and SE corners by more than a hundred metres.
TEST_F(MapInfoExportTest, utm_frames_keep_every_corner) {
  TCoordSys& system = plot->Header().CoordinateSystem;
  system.FCoordUnits = XY_UTM_Meters;
  system.FUTMZone = 13;
  system.FUTMDatum = 22;
  const std::int64_t frames = plot->save_layer("Frames", true, false, -1);
  // A colour-filled frame, and a pattern-filled one drawn from its NE corner.
  plot->save_rectangle(frames, LType{psSolid, 2, 0x0000FF}, Rectangle_Type{{{738000, 4420000, 742000, 4424000}}},
                       true, 0x00FF00, false, 0, LType{}, 1, 100, true);
  plot->save_rectangle(frames, LType{psDash, 1, 0}, Rectangle_Type{{{741000, 4423000, 739000, 4421000}}}, false, 0,
                       true, 5, LType{}, 1, 100, true);
  ASSERT_TRUE(Export_Plot_To_MapInfo(*plot, exchange_test::MapInfo_Options(mif), Qt_Text_Measurer()));

  struct TFrame {
    std::vector<xyz_type> corners;  // SW, NW, NE, SE
    std::string value;
  };
  const std::vector<TFrame> expected = {
      {{{-102.216186687966, 39.8966808908313, 0},
        {-102.214727791361, 39.9326779826059, 0},
        {-102.167969964901, 39.9315444439278, 0},
        {-102.169453273661, 39.895548788878, 0}},
       "0"},
      {{{-102.204137083877, 39.9053988373076, 0},
        {-102.20340458389, 39.9233972047232, 0},
        {-102.180028723547, 39.9228306149952, 0},
        {-102.180767326573, 39.9048326067608, 0}},
       "5"},
  };
  std::string errors;
  const auto features = exchange_test::Read_With_Ogr(mif, &errors);
  ASSERT_EQ(features.size(), expected.size()) << errors;
  for (std::size_t f = 0; f < expected.size(); ++f) {
    SCOPED_TRACE("frame " + std::to_string(f));
    EXPECT_EQ(features[f].geometry, "Polygon");
    EXPECT_EQ(features[f].attributes.at("Layer"), "Frames");
    EXPECT_EQ(features[f].attributes.at("Value"), expected[f].value);
    // The ring, closed by OGR, holds each corner once in some order.
    ASSERT_EQ(features[f].points.size(), 5u);
    for (const xyz_type& corner : expected[f].corners) {
      int found = 0;
      for (std::size_t k = 0; k < 4; ++k)
        if (std::abs(features[f].points[k].X - corner.X) < 1e-8 && std::abs(features[f].points[k].Y - corner.Y) < 1e-8)
          ++found;
      EXPECT_EQ(found, 1) << "corner " << corner.X << " " << corner.Y;
    }
  }
  // Both frames are regions of four points with their own pens; only the
  // colour-filled one carries a brush.
  const auto lines = Lines_Of(mif);
  std::vector<std::string> objects;
  for (std::size_t k = 10; k < lines.size(); ++k)
    if (!lines[k].empty() && lines[k][0] != ' ' && k + 1 < lines.size()) objects.push_back(lines[k] + "|" + lines[k + 1]);
  EXPECT_EQ(objects, (std::vector<std::string>{"region 1|  4", "region 1|  4"}));
  const std::string text = ov_test::read_file(mif);
  EXPECT_NE(text.find("  pen (2, 2, 16711680)\r\n  brush (2, 65280, 65280)\r\n"), std::string::npos);
  EXPECT_NE(text.find("  pen (1, 7, 0)\r\n"), std::string::npos);
  EXPECT_EQ(text.find("brush", text.find("brush") + 1), std::string::npos) << "one brush only";
}

// A label with quotes, a backslash and a line break stays one text object and
// one row: the objects after it are still read, and the text object's box
// lies along the horizontal reading of the text from its anchor (left and
// bottom aligned here), so that MapInfo sizes the letters from the text's
// height, not from its length.
TEST_F(MapInfoExportTest, labels_keep_their_objects_rows_and_horizontal_box) {
  Rectangle_Type bounds{};
  plot->save_text(0, -104.5, 40.2, 90, 0.05, 0, 2, 0, false, clWhite, "Say \"hi\"\r\nnext \\ x", bounds, true);
  plot->save_text(0, -104.0, 40.0, 90, 0.05, 0, 2, 0, false, clWhite, "A long label, wider than high", bounds, true);
  Stage({{-105.25, 40.5}, {-105.125, 40.75}});
  plot->save_polyline(0, LType{}, "", 0, 0, false, clWhite, 0, 7.5, 0, plNone, 0, 0, 0, 0, true);
  ASSERT_TRUE(Export_Plot_To_MapInfo(*plot, exchange_test::MapInfo_Options(mif), Qt_Text_Measurer()));

  const auto lines = Lines_Of(mif);
  ASSERT_GE(lines.size(), 16u);
  EXPECT_EQ(lines[10], "text \"Say \\\"hi\\\"\\nnext \\\\ x\"");
  EXPECT_EQ(lines[13], "text \"A long label, wider than high\"");
  double ul_x = 0, ul_y = 0, lr_x = 0, lr_y = 0;
  ASSERT_EQ(std::sscanf(lines[14].c_str(), "%lf %lf %lf %lf", &ul_x, &ul_y, &lr_x, &lr_y), 4);
  EXPECT_NEAR(ul_x, -104.0, 1e-9) << "left-aligned: the box starts at the anchor";
  EXPECT_NEAR(lr_y, 40.0, 1e-9) << "bottom-aligned: the box ends at the anchor";
  EXPECT_GT(lr_x - ul_x, 5 * (ul_y - lr_y)) << "the box runs along the text";
  const auto rows = Lines_Of(file("map.MID"));
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0], "\"Default\",\"Say \"\"hi\"\" next \\ x\",0");

  std::string errors;
  const auto features = exchange_test::Read_With_Ogr(mif, &errors);
  ASSERT_EQ(features.size(), 3u) << errors;
  EXPECT_EQ(features[0].attributes.at("Text"), "Say \"hi\" next \\ x");
  EXPECT_EQ(features[1].geometry, "Point");
  EXPECT_NEAR(features[1].points[0].X, -104.0, 1e-9);
  EXPECT_NEAR(features[1].points[0].Y, 40.0, 1e-9);
  EXPECT_EQ(features[2].geometry, "LineString");
  EXPECT_NEAR(features[2].points[1].X, -105.125, 1e-9);
}
