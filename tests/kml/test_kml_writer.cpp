#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "core/great_circle.h"
#include "core/program_environment.h"
#include "kml/ge_surface.h"
#include "kml/kml_fixture.h"
#include "kml/kml_writer.h"
#include "kml/plot_to_kml.h"
#include "platform/zip_archive.h"
#include "plot2d/gprime.h"
#include "plot2d/text_measurer.h"

namespace {

namespace fs = std::filesystem;
using kml_test::KmlProjectTest;
using kml_test::Read_With_Ogr;

std::vector<std::string> kml_lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end = text.find("\r\n"); end != std::string::npos; end = text.find("\r\n", start)) {
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  EXPECT_EQ(start, text.size()) << "every line ends with CR LF";
  return lines;
}


// Numbers as plain decimals, the shortest that read back as the value,
// whatever the size: readers of coordinates and of the balloons' HTML take
// no exponents.
TEST(KmlNumbers, reals_are_plain_decimals_that_read_back_exactly) {
  const std::pair<double, const char*> cases[] = {
      {0, "0"},          {-0.0, "0"},        {1, "1"},      {1.5, "1.5"}, {-105.123456789, "-105.123456789"},
      {0.00001, "0.00001"}, {123456789.125, "123456789.125"}, {12, "12"}, {std::nan(""), "0"}};
  for (const auto& [value, text] : cases) EXPECT_EQ(Kml_Real(value), text) << value;
  for (const double value : {0.1 + 0.2, 1.0 / 3, -7.1e-9, 4.4e13}) {
    const std::string text = Kml_Real(value);
    EXPECT_EQ(text.find_first_of("eE"), std::string::npos) << text;
    EXPECT_EQ(std::stod(text), value) << text;
  }
}

class KmlWriterTest : public KmlProjectTest {
 protected:
  void SetUp() override {
    KmlProjectTest::SetUp();
    symbols = project() / "symbols";
    fs::create_directories(symbols);
    DNA->Raster_Symbols_Folder = symbols.string();
  }
  fs::path symbols;
};

// One icon placemark from head to end, as the document and the package
// hold it, and as OGR reads it.
TEST_F(KmlWriterTest, IconDocumentIsExactAndReadByOgr) {
  kml_test::Write_Bitmap(symbols / "0007.bmp");
  {
    kml_writer_object writer(ge_icons_simple_command, nullptr, "Icons");
    writer.icon("Well 1", 1, 0, -105, 40, false, 0, 100, 1, 0, 7);
    writer.Finalize();
  }
  const std::vector<std::string> expected = {
      "<kml xmlns=\"http://www.opengis.net/kml/2.2\"",
      "xmlns:gx=\"http://www.google.com/kml/ext/2.2\">",
      "<Folder>",
      "<name>Icons</name>",
      "<Placemark>",
      "<name>Well 1</name>",
      "<Style>",
      "<IconStyle>",
      "<scale>1</scale>",
      "<heading>0</heading>",
      "<Icon>",
      "<href>0007.png</href>",
      "</Icon>",
      "</IconStyle>",
      "</Style>",
      "<Point>",
      "<extrude>0</extrude>",
      "<altitudeMode>clampToGround</altitudeMode>",
      "<coordinates>-105,40,0</coordinates>",
      "</Point>",
      "</Placemark>",
      "</Folder>",
      "</kml>",
  };
  EXPECT_EQ(kml_lines(kml_test::Package_Entry(project() / "Globrix_000.kmz", "Globrix_000.kml")), expected);
  EXPECT_EQ(kml_test::Package_Entry_Names(project() / "Globrix_000.kmz"), (std::vector<std::string>{"Globrix_000.kml", "0007.png"}));
  // The document beside the package links the icon's copy beside it.
  std::vector<std::string> loose = expected;
  loose[11] = "<href>Globrix_000.Addenda/0007.png</href>";
  EXPECT_EQ(kml_lines(ov_test::read_file(project() / "Globrix_000.kml")), loose);
  EXPECT_TRUE(fs::exists(project() / "Globrix_000.Addenda" / "0007.png"));
  EXPECT_TRUE(fs::exists(symbols / "0007.png")) << "the icon is made from the bitmap";

  const auto features = Read_With_Ogr(project() / "Globrix_000.kmz");
  ASSERT_EQ(features.size(), 1u);
  EXPECT_EQ(features[0].name, "Well 1");
  ASSERT_EQ(features[0].points.size(), 1u);
  EXPECT_NEAR(features[0].points[0].X, -105, 1e-7);
  EXPECT_NEAR(features[0].points[0].Y, 40, 1e-7);
}

// A missing bitmap falls back to symbol 1, even when the PNG of the asked
// symbol exists; symbol -1 shows the label alone.
TEST_F(KmlWriterTest, IconStyleFallsBackToSymbolOneAndMinusOneHasNoIcon) {
  kml_test::Write_Bitmap(symbols / "0001.bmp");
  ov_test::write_file(symbols / "0007.png", "not used");
  kml_writer_object writer(ge_icons_simple_command, nullptr, "Icons");
  writer.set_icon_style(false, 0, 100, 2, 0, 7);
  writer.set_icon_style(true, 255, 50, 2, 0, -1);
  const std::string text = writer.Text();
  EXPECT_NE(text.find("<href>0001.png</href>"), std::string::npos);
  EXPECT_EQ(text.find("0007"), std::string::npos);
  EXPECT_NE(text.find("<color>800000FF</color>\r\n<scale>0</scale>\r\n<heading>"),
            std::string::npos);
  EXPECT_EQ(writer.GatorFileList.size(), 2u);
  writer.Abort();
}

TEST_F(KmlWriterTest, PackagesTakeTheNextFreeNumberAndAbortLeavesNothing) {
  ov_test::write_file(project() / "Globrix_000.kmz", "x");
  ov_test::write_file(project() / "Globrix_001.kmz", "x");
  {
    kml_writer_object writer(ge_icons_simple_command, nullptr, "Icons");
    EXPECT_EQ(writer.kmz_file_name, (project() / "Globrix_002.kmz").string());
    EXPECT_EQ(writer.kml_file_name, (project() / "Globrix_002.kml").string());
    EXPECT_EQ(writer.addenda_folder, (project() / "Globrix_002.Addenda").string());
    writer.icon("A", 1, 0, 1, 2, false, 0, 100, 1, 0, -1);
    writer.Abort();
  }
  EXPECT_FALSE(fs::exists(project() / "Globrix_002.kml"));
  EXPECT_FALSE(fs::exists(project() / "Globrix_002.kmz"));
  {
    // A document of nothing but its folder would open in Google Earth as
    // if the tool had worked: it makes no package, and says why.
    kml_writer_object writer(ge_icons_simple_command, nullptr, "Empty");
    writer.Finalize();
    EXPECT_FALSE(writer.Package_Written());
  }
  EXPECT_FALSE(fs::exists(project() / "Globrix_002.kmz"));
  EXPECT_FALSE(fs::exists(project() / "Globrix_002.kml"));
  {
    kml_writer_object writer(ge_icons_simple_command, nullptr, "Icons");
    writer.icon("A", 1, 0, 1, 2, false, 0, 100, 1, 0, -1);
    writer.Finalize();
    EXPECT_TRUE(writer.Package_Written());
  }
  EXPECT_EQ(kml_test::Package_Entry_Names(project() / "Globrix_002.kmz"), (std::vector<std::string>{"Globrix_002.kml"}));
}

TEST_F(KmlWriterTest, ElementWritersFollowTheirConventions) {
  kml_writer_object writer(ge_icons_simple_command, nullptr, "T");
  const std::size_t head = writer.Text().size();
  writer.set_color(255, 100);
  writer.set_color(255, 50);
  writer.set_altitude_mode(0);
  writer.set_description("");
  writer.set_name("A&B \"<x>\"");
  writer.FlyTo(2, true, 1, 2, 2, 3, 725, -90);
  std::string description;
  writer.add_to_description(description, "a<b");
  EXPECT_EQ(description, "a&lt;b<br/>");
  std::string label = "N. 12/3";
  ASSERT_TRUE(writer.addenda_name(label, ".png"));
  EXPECT_EQ(label, (project() / "Globrix_000.Addenda" / "F_N_ 12_3.png").string());
  const std::string text = writer.Text().substr(head);
  EXPECT_EQ(text.rfind("<color>FF0000FF</color>\r\n<color>800000FF</color>\r\n<name>A&amp;B &quot;&lt;x&gt;&quot;</name>\r\n",
                       0),
            0u);
  EXPECT_NE(text.find("<heading>5</heading>"), std::string::npos);
  EXPECT_NE(text.find("<tilt>0</tilt>"), std::string::npos);
  EXPECT_NE(text.find("<altitudeMode>relativeToGround</altitudeMode>\r\n</LookAt>"), std::string::npos);
  writer.Abort();
}

// Lines, polylines, polygons and circles, read back by OGR.
TEST_F(KmlWriterTest, ShapesAreReadBackByOgr) {
  {
    kml_writer_object writer(ge_lines_advanced_command, nullptr, "Shapes");
    writer.line("Edge", -105.25, 40.5, 0, -105.125, 40.75, 0, 255, 100, 0.5, 1, false);
    writer.polyline("Road", {{10.1234567, 50.7654321, 0}, {10.2, 50.8, 0}, {10.3, 50.85, 0}}, true, 0, 100, 2, false,
                    0, 100, 1, false, true);
    writer.polygon("Lot", {{1, 1, 0}, {2, 1, 0}, {2, 2, 0}}, true, 0, 100, 1, true, 255, 50, 1, false, false, "", 1);
    writer.polygon("Skipped", {{1, 1, 0}, {2, 1, 0}}, true, 0, 100, 1, true, 255, 50, 1, false, false, "", 1);
    writer.circle("Ring", -100, 45, 0, 1000, true, 255, true, 0, 1, 1, false, 0, 1);
    const std::string text = writer.Text();
    EXPECT_NE(text.find("<width>1</width>"), std::string::npos) << "width raised to 1";
    EXPECT_EQ(text.find("Skipped"), std::string::npos) << "two points write nothing, not even the style";
    writer.Finalize();
  }
  const auto features = Read_With_Ogr(project() / "Globrix_000.kmz");
  ASSERT_EQ(features.size(), 4u);
  EXPECT_EQ(features[0].name, "Edge");
  ASSERT_EQ(features[0].points.size(), 2u);
  EXPECT_NEAR(features[0].points[1].X, -105.125, 1e-7);
  EXPECT_NEAR(features[0].points[1].Y, 40.75, 1e-7);
  EXPECT_EQ(features[1].name, "Road");
  EXPECT_EQ(features[1].geometry_kind, "LINESTRING");
  ASSERT_EQ(features[1].points.size(), 3u);
  EXPECT_NEAR(features[1].points[0].X, 10.1234567, 1e-7);
  EXPECT_NEAR(features[1].points[0].Y, 50.7654321, 1e-7);
  EXPECT_EQ(features[2].name, "Lot");
  EXPECT_EQ(features[2].geometry_kind, "POLYGON");
  ASSERT_EQ(features[2].points.size(), 4u) << "the ring repeats its first point";
  EXPECT_NEAR(features[2].points[3].X, 1, 1e-7);
  EXPECT_EQ(features[3].name, "Ring");
  ASSERT_EQ(features[3].points.size(), 38u) << "37 bearings from 0 to 360 and the first point again";
  // Bearing 90 from the centre: 1000 m east on the sphere of the destination rule.
  const double east = -100 + 1000 / (6378206.0 * std::cos(45 * M_PI / 180)) * 180 / M_PI;
  EXPECT_NEAR(features[3].points[9].X, east, 1e-6);
  EXPECT_NEAR(features[3].points[0].Y, 45 + 1000 / 6378206.0 * 180 / M_PI, 1e-7);
}

// Polygons of different colours in one document, as the cells of a cell map
// or the bands of a colour fill: a reader gives each its own outline and
// fill (OGR writes colours as #rrggbbaa).
TEST_F(KmlWriterTest, EachPolygonKeepsItsOwnColoursInOgr) {
  struct TCase {
    const char* name;
    TColor line_color;
    TColor area_color;
    std::int32_t opacity;
    const char* style;
  };
  const TCase cases[] = {
      {"Red", 0x000000, 0x0000FF, 100, "PEN(c:#000000FF,w:2.000000px);BRUSH(fc:#FF0000FF)"},
      {"Blue", 0x00FF00, 0xFF0000, 50, "PEN(c:#00FF0080,w:2.000000px);BRUSH(fc:#0000FF80)"},
      {"A&B <1>", 0xFFFFFF, 0x00FF00, 0, "PEN(c:#FFFFFF00,w:2.000000px);BRUSH(fc:#00FF0000)"},
  };
  {
    kml_writer_object writer(ge_polygons_command, nullptr, "Cells");
    double x = 10;
    for (const TCase& c : cases) {
      writer.polygon(c.name, {{x, 1, 0}, {x + 1, 1, 0}, {x + 1, 2, 0}}, true, c.line_color, c.opacity, 2, true,
                     c.area_color, c.opacity, 1, false, true, "", 1);
      x += 2;
    }
    writer.Finalize();
  }
  const auto features = Read_With_Ogr(project() / "Globrix_000.kmz");
  ASSERT_EQ(features.size(), std::size(cases));
  for (std::size_t k = 0; k < features.size(); ++k) {
    EXPECT_EQ(features[k].name, cases[k].name);
    EXPECT_EQ(features[k].style, cases[k].style) << cases[k].name;
  }
}

// A tube across the prime meridian becomes two tubes meeting there; a disk
// dipping 90 degrees has its top quarter point straight above the centre.
TEST_F(KmlWriterTest, TubesSplitAtMeridiansAndDisksTilt) {
  kml_writer_object writer(ge_tubes_simple_command, nullptr, "Tubes");
  writer.tube("T", -0.01, 10, 0, 5, 0.01, 10, 0, 5, 255, false, 1, false, "", 0, 1, 0, 0, 0, 100);
  const std::string text = writer.Text();
  std::size_t faces = 0;
  for (std::size_t at = text.find("<name>T</name>"); at != std::string::npos; at = text.find("<name>T</name>", at + 1))
    ++faces;
  EXPECT_EQ(faces, 2u + 64u) << "two folders of 32 faces each";
  const std::size_t before = writer.Text().size();
  writer.disk("D", -105, 40, 100, 90, 90, 10, 255, 3);
  const std::string disk = writer.Text().substr(before);
  EXPECT_NE(disk.find(",110\r\n"), std::string::npos) << "slot 180: radius above the centre";
  const std::size_t open = disk.find("<coordinates>"), close = disk.find("</coordinates>");
  std::size_t corners = 0;
  for (std::size_t at = disk.find("\r\n", open); at + 2 < close; at = disk.find("\r\n", at + 1)) ++corners;
  EXPECT_EQ(corners, 33u) << "32 ring points and the first again";
  writer.Abort();
}

// A screen overlay's picture (a rendered legend or label in the addenda
// folder) is referred to by the name it has inside the package.
TEST_F(KmlWriterTest, ScreenOverlayRefersToItsPackageEntry) {
  fs::create_directories(project() / "Globrix_000.Addenda");
  const fs::path legend = project() / "Globrix_000.Addenda" / "F_Legend.png";
  ov_test::write_file(legend, "png");
  std::string text;
  {
    kml_writer_object writer(ge_legend_command, nullptr, "Legend");
    writer.set_screen_overlay("Legend", legend.string(), false, 0, 0);
    writer.Finalize();
    text = writer.Text();
  }
  EXPECT_NE(text.find("<Icon>\r\n<href>F_Legend.png</href>\r\n</Icon>"), std::string::npos) << text;
  EXPECT_EQ(text.find(project().string()), std::string::npos) << "no path of this computer in the document";
  EXPECT_EQ(kml_test::Package_Entry_Names(project() / "Globrix_000.kmz"),
            (std::vector<std::string>{"Globrix_000.kml", "F_Legend.png"}));
}

TEST_F(KmlWriterTest, OverlaysAndSkirts) {
  ov_test::write_file(project() / "map.png", "png");
  {
    kml_writer_object writer(ge_float_rect_images_command, nullptr, "Images");
    writer.drape_rectilinear_image("map.png", "Map", -105, 40, -104, 41);
    writer.float_image("map.png", "Float", false, -105, 40, -104, 41, 0, 0, 500, true, 2, 0, 100, 1, true, 255, 50);
    writer.vertical_image("Wall", (project() / "map.png").string(), -105, 40, -104.99, 40, true, 100, 150);
    const std::string text = writer.Text();
    EXPECT_NE(text.find("<href>map.png</href>"), std::string::npos);
    EXPECT_NE(text.find("<heading>"), std::string::npos);
    const std::size_t heading = text.find("<Orientation>\r\n<heading>") + 24;
    EXPECT_NEAR(std::stod(text.substr(heading, text.find('<', heading) - heading)), 0, 0.01) << "due east stands at heading 0";
    EXPECT_TRUE(fs::exists(project() / "map.png.dae"));
    writer.Finalize();
  }
  EXPECT_EQ(kml_test::Package_Entry_Names(project() / "Globrix_000.kmz"),
            (std::vector<std::string>{"Globrix_000.kml", "map.png", "map.png.dae"}))
      << "the upright picture's model travels with the package";
  const auto features = Read_With_Ogr(project() / "Globrix_000.kmz");
  std::vector<std::string> skirt;
  for (const auto& f : features) {
    if (f.name == "Map") {
      // The ground overlay's box, as OGR reads it: west -105 to east -104.
      ASSERT_EQ(f.points.size(), 5u);
      EXPECT_NEAR(std::min(f.points[0].X, f.points[2].X), -105, 1e-7);
      EXPECT_NEAR(std::max(f.points[0].Y, f.points[2].Y), 41, 1e-7);
    } else if (f.geometry_kind == "POLYGON" && f.name != "Float") {
      skirt.push_back(f.name);
      EXPECT_EQ(f.points.size(), 4u) << "three corners and the first again";
    }
  }
  EXPECT_EQ(skirt, (std::vector<std::string>{"W", "N", "E", "S"}));
}

// Texts that are not markup stay texts: a control character in a name, the
// end of a CDATA section in a description, an ampersand in an image's name
// and an opacity outside 0 to 100 still give documents that XML readers take,
// with the description's text whole and colours of eight digits. Links are
// URLs: a "#" in a file's name would cut the link short, so the package
// entry and the links to it do without it.
TEST_F(KmlWriterTest, AnyTextGivesWellFormedDocuments) {
  ov_test::write_file(project() / "a&b #1.png", "png");
  {
    kml_writer_object writer(ge_polygons_command, nullptr, "Lots\x01 & <more>");
    writer.polygon("Lot\x0B-7", {{1, 1, 0}, {2, 1, 0}, {2, 2, 0}}, true, 0, 150, 1, true, 255, -5, 1, false, false,
                   "x]]>y", 1);
    writer.vertical_image("Wall", (project() / "a&b #1.png").string(), -105, 40, -104.99, 40, true, 100, 150);
    writer.Finalize();
  }
  EXPECT_EQ(kml_test::Package_Entry_Names(project() / "Globrix_000.kmz"),
            (std::vector<std::string>{"Globrix_000.kml", "a&b 1.png.dae", "a&b 1.png"}));
  platform::TZipReader package((project() / "Globrix_000.kmz").string());
  ASSERT_EQ(package.Entries().size(), 3u);
  ov_test::write_file(project() / "doc.kml", package.Read(0));
  ov_test::write_file(project() / "model.dae", package.Read(1));
  int code = -1;
  const std::string out = kml_test::Run_Tool(
      "/usr/bin/python3",
      {"-c",
       "import sys, xml.etree.ElementTree as ET\n"
       "k = '{http://www.opengis.net/kml/2.2}'\n"
       "doc = ET.parse(sys.argv[1]).getroot()\n"
       "print(' '.join(c.text for c in doc.iter(k + 'color')))\n"
       "print(next(doc.iter(k + 'description')).text.strip())\n"
       "print(next(doc.iter(k + 'Link')).find(k + 'href').text)\n"
       "dae = ET.parse(sys.argv[2]).getroot()\n"
       "print(next(dae.iter('{http://www.collada.org/2005/11/COLLADASchema}image'))[0].text)\n",
       (project() / "doc.kml").string(), (project() / "model.dae").string()},
      &code);
  ASSERT_EQ(code, 0) << out;
  EXPECT_EQ(out,
            "FF000000 000000FF\n"
            "<table width=\"300\"><tr><td>x]]>y</td></tr></table>\n"
            "a&b 1.png.dae\n"
            "a&b 1.png\n");
}

}  // namespace

namespace {

// Text widths do not matter to the KML; any measure serves.
class TFlatMeasurer : public TTextMeasurer {
 public:
  TFontMeasure Measure_Font(const std::string&, TFontStyles, std::int32_t Height) override {
    return {0.8 * Height, 0.2 * Height, 0, 0};
  }
  double Measure_Width(const std::string&, TFontStyles, std::int32_t Height, const std::string& Text) override {
    return 0.6 * Height * static_cast<double>(Text.size());
  }
};

}  // namespace

// A map in UTM metres (zone 13) with a circle of 100 m, a filled square and
// a text goes to Google Earth: the positions agree with GDAL's, and the
// circle keeps its radius in metres on the ground (the plot's conversion to
// degrees scales the radius into degrees, which the KML circle must not take
// for metres).
TEST_F(KmlWriterTest, UtmPlotToKmlKeepsPositionsAndCircleRadius) {
  const auto measurer = std::make_shared<TFlatMeasurer>();
  const fs::path plot_file = project() / "utm.Ov2D";
  {
    // Only a place for the plot's header while it is built: never drawn
    // on nor finished, it leaves no file.
    TGESurface surface("", "", measurer);
    TGPrime plot(&surface, false);
    plot.save_layer("Default", true, false, 0);
    TSCHeader7& header = plot.Header();
    header.Diagram = scMap;
    header.CoordinateSystem.FCoordUnits = XY_UTM_Meters;
    header.CoordinateSystem.FUTMZone = 13;
    header.CoordinateSystem.FUTMDatum = 22;
    plot.save_circle(0, 500500, 4000500, 100, true, 0x00FF00, true, LType{}, true);
    for (const xy_type& p :
         {xy_type{500000, 4000000}, xy_type{501000, 4000000}, xy_type{501000, 4001000}, xy_type{500000, 4001000}})
      plot.XyList.Add(p);
    plot.save_polyfill(0, true, 0x0000FF, false, LType{}, false, 0, LType{}, 1, 100, true);
    Rectangle_Type rect;
    plot.save_text(0, 500200, 4000800, 0, 20, 0, 0, 0, false, 0xFFFFFF, "Well A", rect, true);
    ASSERT_TRUE(plot.SaveToFile(plot_file.string(), false));
  }
  ASSERT_TRUE(Convert_2D_Plot_To_KML(plot_file.string(), 100, false, "", "", 1, 1, measurer, {}));

  // The centre, the square's four corners and the text's point.
  const std::vector<xy_type> utm = {{500500, 4000500}, {500000, 4000000}, {501000, 4000000},
                                    {501000, 4001000}, {500000, 4001000}, {500200, 4000800}};
  const std::vector<xy_type> expected = kml_test::Utm_To_Lon_Lat_By_Gdal(13, utm);
  ASSERT_EQ(expected.size(), 6u);
  const xy_type& centre = expected[0];
  bool circle_seen = false, square_seen = false, text_seen = false;
  for (const auto& f : Read_With_Ogr(project() / "Globrix_000.kmz")) {
    if (f.geometry_kind == "POINT") {
      text_seen = text_seen || f.name == "Well A";
      ASSERT_EQ(f.points.size(), 1u);
      EXPECT_NEAR(f.points[0].X, expected[5].x, 1e-7);
      EXPECT_NEAR(f.points[0].Y, expected[5].y, 1e-7);
    } else if (f.geometry_kind == "POLYGON" && f.points.size() == 38) {
      circle_seen = true;
      for (const xyz_type& p : f.points)
        EXPECT_NEAR(Great_Circle_Distance(centre.x, centre.y, p.X, p.Y), 100, 0.5) << p.X << " " << p.Y;
    } else if (f.geometry_kind == "POLYGON") {
      square_seen = true;
      ASSERT_GE(f.points.size(), 5u);
      for (std::size_t k = 0; k < 4; ++k) {
        EXPECT_NEAR(f.points[k].X, expected[k + 1].x, 1e-7) << k;
        EXPECT_NEAR(f.points[k].Y, expected[k + 1].y, 1e-7) << k;
      }
      EXPECT_EQ(f.points.back().X, f.points.front().X);
      EXPECT_EQ(f.points.back().Y, f.points.front().Y);
    }
  }
  EXPECT_TRUE(circle_seen);
  EXPECT_TRUE(square_seen);
  EXPECT_TRUE(text_seen);
  // The square's red fill (TColor 0x0000FF) at full opacity, as aabbggrr.
  const std::string kml = ov_test::read_file(project() / "Globrix_000.kml");
  const std::size_t fill = kml.find("<name>Polyfill</name>");
  ASSERT_NE(fill, std::string::npos);
  EXPECT_NE(kml.find("<PolyStyle>\r\n<color>FF0000FF</color>\r\n<outline>0</outline>\r\n<fill>1</fill>", fill),
            std::string::npos);
}

// A map frame far from the zone's central meridian (740000 E, zone 13),
// where grid north and true north differ by about 1.7 degrees: the filled
// frame and a polyline traced along its edges must land on the same four
// corners, each where GDAL puts it. A frame converted by its two corners
// only stays an upright box in degrees, tens of metres off at the NW and SE
// corners.
TEST_F(KmlWriterTest, UtmFrameFarFromCentralMeridianKeepsEveryCorner) {
  const auto measurer = std::make_shared<TFlatMeasurer>();
  const fs::path plot_file = project() / "frame.Ov2D";
  // SW, NW, NE, SE: the order in which a frame's outline is written.
  const std::vector<xy_type> utm = {{738000, 4420000}, {738000, 4424000}, {742000, 4424000}, {742000, 4420000}};
  {
    TGESurface surface("", "", measurer);
    TGPrime plot(&surface, false);
    const std::int64_t frame = plot.save_layer("Frame", true, false, 0);
    const std::int64_t edges = plot.save_layer("Edges", true, false, 1);
    TSCHeader7& header = plot.Header();
    header.Diagram = scMap;
    header.CoordinateSystem.FCoordUnits = XY_UTM_Meters;
    header.CoordinateSystem.FUTMZone = 13;
    header.CoordinateSystem.FUTMDatum = 22;
    plot.save_rectangle(frame, LType{psSolid, 2, 0}, Rectangle_Type{{{738000, 4420000, 742000, 4424000}}}, true,
                        0x00FF00, false, 0, LType{}, 1, 60, true);
    for (const xy_type& p : utm) plot.XyList.Add(p);
    plot.XyList.Add(utm[0]);
    plot.save_polyline(edges, LType{}, "", 0, 1, false, clWhite, 100, 0, 0, plNone, 1, 10, 14, 0, true);
    ASSERT_TRUE(plot.SaveToFile(plot_file.string(), false));
  }
  ASSERT_TRUE(Convert_2D_Plot_To_KML(plot_file.string(), 100, false, "", "", 1, 1, measurer, {}));

  const std::vector<xy_type> expected = kml_test::Utm_To_Lon_Lat_By_Gdal(13, utm);
  ASSERT_EQ(expected.size(), 4u);
  // About a millimetre on the ground at 40 degrees north.
  const double tolerance = 1e-8;
  // The outlines are rings of five points; a fill's ring repeats its first
  // point once more, as every filled item's ring does.
  const auto expect_ring = [&](const kml_test::TOgrFeature& f) {
    ASSERT_GE(f.points.size(), 5u) << f.name << " " << f.geometry_kind;
    ASSERT_LE(f.points.size(), 6u) << f.name << " " << f.geometry_kind;
    for (std::size_t k = 0; k < f.points.size(); ++k) {
      const xy_type& corner = expected[k < 4 ? k : 0];
      EXPECT_NEAR(f.points[k].X, corner.x, tolerance) << f.name << " " << f.geometry_kind << " point " << k;
      EXPECT_NEAR(f.points[k].Y, corner.y, tolerance) << f.name << " " << f.geometry_kind << " point " << k;
    }
  };
  int frame_lines = 0, edge_lines = 0, fills = 0;
  for (const auto& f : Read_With_Ogr(project() / "Globrix_000.kmz")) {
    if (f.geometry_kind == "LINESTRING" && f.name == "Frame") {
      ++frame_lines;
      expect_ring(f);
    } else if (f.geometry_kind == "LINESTRING" && f.name == "Edges") {
      ++edge_lines;
      expect_ring(f);
    } else if (f.geometry_kind == "POLYGON" && f.name == "Frame") {
      ++fills;
      expect_ring(f);
    }
  }
  EXPECT_EQ(frame_lines, 1);
  EXPECT_EQ(edge_lines, 1);
  EXPECT_EQ(fills, 1);
  // The fill keeps its colour and opacity (60 % of 255 is 0x99), as aabbggrr.
  const std::string kml = ov_test::read_file(project() / "Globrix_000.kml");
  EXPECT_NE(kml.find("<color>9900FF00</color>\r\n<outline>0</outline>\r\n<fill>1</fill>"), std::string::npos);
}

// A picture of 1000 by 500 m draped centred on a point, north and south of
// the equator: the box's corners are GDAL's (WGS 84 UTM zones 13 N and 56 S)
// of the centre's easting and northing plus and minus half the size.
TEST_F(KmlWriterTest, CentredDrapeBoxMatchesGdalInBothHemispheres) {
  struct Case {
    double lon, lat, west, south, east, north;
  };
  const Case cases[] = {
      {-105.5, 39.2, -105.505774181679, 39.1977223319669, -105.494225443133, 39.2022773833599},
      {151.2, -33.9, 151.194547187667, -33.9021745214565, 151.205452543993, -33.8978252273062},
  };
  ov_test::write_file(project() / "map.png", "png");
  for (const Case& c : cases) {
    kml_writer_object writer(ge_drape_centered_images_command, nullptr, "Images");
    writer.drape_centered_image("map.png", "Map", c.lon, c.lat, 1000, 500);
    const std::string text = writer.Text();
    auto value = [&text](const std::string& tag) {
      const std::size_t at = text.find("<" + tag + ">") + tag.size() + 2;
      return std::stod(text.substr(at, text.find('<', at) - at));
    };
    EXPECT_NEAR(value("west"), c.west, 1e-8) << c.lon;
    EXPECT_NEAR(value("south"), c.south, 1e-8) << c.lat;
    EXPECT_NEAR(value("east"), c.east, 1e-8) << c.lon;
    EXPECT_NEAR(value("north"), c.north, 1e-8) << c.lat;
    writer.Abort();
  }
}
