#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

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
  ASSERT_TRUE(Export_Plot_To_MapInfo(*plot, mif.string(), Qt_Text_Measurer()));

  const auto lines = Lines_Of(mif);
  ASSERT_GE(lines.size(), 9u);
  const std::vector<std::string> header = {"Version   600", "Charset \"WindowsLatin1\"", "Delimiter \",\"",
                                           "Columns 3",     "  Layer Char(80)",          "  Text Char(80)",
                                           "  Value Float", "Data",                      ""};
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 9), header);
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
  EXPECT_FALSE(Export_Plot_To_MapInfo(*plot, mif.string(), Qt_Text_Measurer()));
  EXPECT_FALSE(fs::exists(mif));
}
