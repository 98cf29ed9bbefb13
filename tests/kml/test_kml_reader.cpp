/*
 * Runs the KML reader and the datasheet extractor on small KML and KMZ files written into the
 * project folder, then checks cells, written files and return values. Most tests fill a
 * kml_extract_object with an input file, units and one import mode, call Process_File, and look up
 * the results in the shared sheet by column and data row. Much of the input is made by GDAL's
 * ogr2ogr, which also supplies reference coordinates in UTM. A probe derived from the reader
 * records the order in which document parts are handled, and the progress test goes through
 * Extract_KML_To_Datasheet instead.
 */
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "coords/datum_catalogue.h"
#include "coords/units.h"
#include "platform/errors/ov_error.h"
#include "core/zardoz_fixture.h"
#include "datasheet/super_grid.h"
#include "kml/kml_extract.h"
#include "kml/kml_fixture.h"
#include "kml/kml_reader.h"
#include "platform/zip_archive.h"

namespace {

namespace fs = std::filesystem;
using kml_test::KmlProjectTest;

// Three wells, a road of five vertices and a lot of four corners, written
// as KML by GDAL (with its schema of the extra field "depth").
const char* const kml_test_geojson = R"({"type":"FeatureCollection","features":[
{"type":"Feature","properties":{"Name":"Well A","depth":12.5},"geometry":{"type":"Point","coordinates":[-105.1234567,40.7654321,1600]}},
{"type":"Feature","properties":{"Name":"Well B","depth":20},"geometry":{"type":"Point","coordinates":[-105.2,40.8,1610]}},
{"type":"Feature","properties":{"Name":"Well C","depth":7},"geometry":{"type":"Point","coordinates":[-105.3,40.9,1620]}},
{"type":"Feature","properties":{"Name":"Road","depth":0},"geometry":{"type":"LineString","coordinates":[[-105.0,40.0],[-105.1,40.1],[-105.2,40.15],[-105.3,40.2],[-105.4,40.3]]}},
{"type":"Feature","properties":{"Name":"Lot","depth":0},"geometry":{"type":"Polygon","coordinates":[[[-104.0,39.0],[-103.9,39.0],[-103.9,39.1],[-104.0,39.1],[-104.0,39.0]]]}}
]})";

// Each test starts with a new gdal.kml made from the GeoJSON above and with a cleared sheet. A
// test that needs other content either overwrites gdal.kml, so that extract() picks it up, or
// writes a file of its own and sets up its own extractor.
class KmlExtractTest : public KmlProjectTest {
 protected:
  void SetUp() override {
    KmlProjectTest::SetUp();
    ov_test::write_file(project() / "in.geojson", kml_test_geojson);
    // Starting at -1 keeps a run that sets no exit code from passing as success.
    int code = -1;
    kml_test::Run_Tool("ogr2ogr", {"-f", "KML", (project() / "gdal.kml").string(), (project() / "in.geojson").string()},
                       &code);
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test goes on without its
    // input file.
    ASSERT_EQ(code, 0);
    // These numbers do not limit the data rows: the progress test fills 200 of them after the same
    // call.
    sheet.Clear(10, 20);
  }
  // Runs the extractor in one mode on GDAL's file, output in degrees.
  void extract(bool kml_extract_object::*mode) {
    // A new extractor for each call, so a mode switched on by an earlier call cannot stay on
    // beside the new one.
    kml_extract_object extractor(sheet);
    extractor.input_file_name = (project() / "gdal.kml").string();
    extractor.Unitz.XY_Units = XY_DD;
    extractor.Unitz.Z_Units = Linear_Meters;
    extractor.output_folder = project().string();
    // Tests that build their own extractor and leave these options alone still find names in
    // column 2 and X in column 4.
    extractor.import_names = extractor.import_descriptions = extractor.import_schema_based_fields = true;
    // The mode arrives as a pointer to a bool member, so one helper can switch on whichever import
    // flag the test names.
    extractor.*mode = true;
    // A failure here leaves only this helper; the calling test carries on and its cell checks fail
    // as well.
    ASSERT_TRUE(extractor.Process_File());
  }
  // Data rows count from 1. Grid_Row_Of turns them into the grid's own rows, and Cells takes the
  // column first.
  double number(int col, int data_row) { return kml_test::Sheet_Number(sheet.Cells(col, sheet.Grid_Row_Of(data_row))); }
  std::string text(int col, int data_row) { return sheet.Cells(col, sheet.Grid_Row_Of(data_row)); }
  // A test that extracts twice clears this sheet in between, since cells left by the first mode
  // could satisfy or spoil the checks of the second.
  TSuperGrid sheet{Generic_Personality};
};

TEST_F(KmlExtractTest, PointsOfGdalKmlFillOneRowEach) {
  extract(&kml_extract_object::import_points);
  EXPECT_EQ(sheet.Column_Name(2), "Name");
  EXPECT_EQ(sheet.Column_Name(4), "X (Easting)");
  EXPECT_EQ(sheet.Column_Name(6), "Z (Altitude)");
  EXPECT_EQ(sheet.Column_Name(7), "depth") << "the schema's field titles the schema column";
  EXPECT_EQ(text(2, 1), "Well A");
  EXPECT_EQ(text(2, 3), "Well C");
  // The tolerance admits a coordinate rounded to six decimals: -105.123457 is 3e-7 away from the
  // source value.
  EXPECT_NEAR(number(4, 1), -105.1234567, 5e-7);
  EXPECT_NEAR(number(5, 1), 40.7654321, 5e-7);
  EXPECT_NEAR(number(6, 2), 1610, 1e-9);
  EXPECT_TRUE(text(2, 4).empty()) << "lines and polygons give no point rows";
}

TEST_F(KmlExtractTest, LinesGiveVerticesSegmentsOrFiles) {
  extract(&kml_extract_object::import_polyline);
  EXPECT_NEAR(number(2, 5), -105.4, 1e-9);
  EXPECT_NEAR(number(3, 5), 40.3, 1e-9);
  // The road has five vertices. If the lot's ring were taken for a line too, its corners would
  // follow from row 6.
  EXPECT_TRUE(text(2, 6).empty());

  sheet.Clear(10, 20);
  extract(&kml_extract_object::import_lineations);
  // Data row k holds the segment from vertex k to vertex k + 1, with the line's name repeated in
  // each row. Row 3 therefore runs from -105.2 to -105.3.
  EXPECT_EQ(text(2, 3), "Road");
  EXPECT_NEAR(number(4, 3), -105.2, 1e-9);  // X1 of segment 3-4
  EXPECT_NEAR(number(6, 3), -105.3, 1e-9);  // X2
  EXPECT_TRUE(text(2, 5).empty()) << "four segments of five vertices";

  sheet.Clear(10, 20);
  extract(&kml_extract_object::import_polylines);
  EXPECT_EQ(text(2, 1), "Road");
  EXPECT_EQ(text(4, 1), "Polyline_0001.OvDat");
  // In this mode the sheet gets one row per line, and the vertices go to a datasheet file named in
  // column 4. Loading that file into a second sheet shows it can be read back, with vertex 5 in
  // data row 5 as in the vertex mode.
  TSuperGrid file(Generic_Personality);
  ASSERT_TRUE(file.XML_Load((project() / "Polyline_0001.OvDat").string()));
  EXPECT_EQ(file.Column_Name(2), "X");
  EXPECT_NEAR(kml_test::Sheet_Number(file.Cells(2, file.Grid_Row_Of(5))), -105.4, 1e-9);
  EXPECT_NEAR(kml_test::Sheet_Number(file.Cells(3, file.Grid_Row_Of(5))), 40.3, 1e-9);
}

// Twelve lines give twelve files numbered in four digits, so that a folder
// listing sorts them in order: the tenth is Polyline_0010, not Polyline_00010.
TEST_F(KmlExtractTest, LineFilesAreNumberedInFourDigits) {
  std::string kml = R"(<?xml version="1.0" encoding="UTF-8"?><kml xmlns="http://www.opengis.net/kml/2.2"><Document>)";
  for (int k = 1; k <= 12; ++k)
    kml += "<Placemark><name>L" + std::to_string(k) + "</name><LineString><coordinates>-105,40,0 -105.1," +
           std::to_string(40 + k * 0.01) + ",0</coordinates></LineString></Placemark>";
  kml += "</Document></kml>";
  ov_test::write_file(project() / "lines.kml", kml);
  kml_extract_object extractor(sheet);
  extractor.input_file_name = (project() / "lines.kml").string();
  extractor.Unitz.XY_Units = XY_DD;
  extractor.Unitz.Z_Units = Linear_Meters;
  extractor.output_folder = project().string();
  extractor.import_names = true;
  extractor.import_polylines = true;
  ASSERT_TRUE(extractor.Process_File());
  // Rows 9 and 10 straddle the step from one digit to two, where a fixed prefix of three zeros
  // would give the five-digit name denied below. Only the first entry spells out std::pair; the
  // others take their type from it.
  for (const auto& [row, name] : {std::pair{1, "Polyline_0001.OvDat"}, {9, "Polyline_0009.OvDat"},
                                  {10, "Polyline_0010.OvDat"}, {12, "Polyline_0012.OvDat"}}) {
    EXPECT_EQ(text(4, row), name);
    EXPECT_TRUE(fs::exists(project() / name)) << name;
  }
  EXPECT_FALSE(fs::exists(project() / "Polyline_00010.OvDat"));
}

// The lot's ring has five points, the last equal to the first. The ring mode writes one row per
// point, so row 5 repeats the first corner's latitude of 39.0, while the corners mode puts the
// whole polygon into one row.
TEST_F(KmlExtractTest, PolygonsGiveRingsCornersOrFiles) {
  extract(&kml_extract_object::import_polygon);
  EXPECT_NEAR(number(2, 3), -103.9, 1e-9);
  EXPECT_NEAR(number(3, 3), 39.1, 1e-9);
  EXPECT_NEAR(number(3, 5), 39.0, 1e-9) << "the ring's first point again";

  sheet.Clear(12, 20);
  extract(&kml_extract_object::import_polygon_corners);
  EXPECT_EQ(text(2, 1), "Lot");
  // Corner k has its X in column 2 + 2k and its Y in column 3 + 2k, so X3 is in column 8 and Y4 in
  // column 11.
  EXPECT_NEAR(number(8, 1), -103.9, 1e-9);  // X3
  EXPECT_NEAR(number(11, 1), 39.1, 1e-9);   // Y4
}

// Walks a hand-made document through the reader's records.
class KmlReaderProbe : public kml_reader_object {
 public:
  std::vector<std::string> seen;
  // The base call fills Placemark and also runs Process_LineString for the lines inside, so the
  // fields are read after it, and the entries of a placemark's lines come before its own entry.
  void process_placemark(const pugi::xml_node& node) override {
    kml_reader_object::process_placemark(node);
    seen.push_back(Placemark.Name + "|" + Placemark.Description + "|" + (Placemark.Style_Defined ? "styled" : "plain"));
  }
  // The base call comes first here too, as it loads LineString and Particles from the node;
  // Particles then holds the points of this line alone.
  void Process_LineString(const pugi::xml_node& node) override {
    kml_reader_object::Process_LineString(node);
    seen.push_back("line " + std::to_string(MultiGeometry_Counter) + " of " + std::to_string(MultiGeometry_Nodes) +
                   (LineString.Extrude ? " extruded" : "") + " mode " + std::to_string(LineString.AltitudeMode) +
                   " points " + std::to_string(Particles.size()));
  }
};

TEST_F(KmlProjectTest, ReaderRecordsFollowTheDocument) {
  ov_test::write_file(project() / "hand.kml", R"(<?xml version="1.0"?>
<kml xmlns="http://www.opengis.net/kml/2.2"><Document>
<Style id="s1"><LineStyle><color>ff0000ff</color><width>3</width></LineStyle></Style>
<Placemark><name>First</name><description><![CDATA[<B>Well</B><BR>12]]></description><styleUrl>#s1</styleUrl>
<MultiGeometry>
<LineString><extrude>true</extrude><altitudeMode>clampToGround</altitudeMode><coordinates>10,20 11,21,5</coordinates></LineString>
<LineString><extrude>1</extrude><altitudeMode>absolute</altitudeMode><coordinates>1,2,3</coordinates></LineString>
</MultiGeometry></Placemark>
<Placemark><name>Second</name><styleUrl>#s2</styleUrl></Placemark>
<Style id="s2"/>
</Document></kml>)");
  KmlReaderProbe reader;
  reader.input_file_name = (project() / "hand.kml").string();
  reader.Unitz.XY_Units = XY_DD;
  ASSERT_TRUE(reader.Process_File());
  // The lines of First come before First itself, and the counter runs from 1 within its
  // MultiGeometry. The description loses its tags, with the line break turned into a space, which
  // gives "Well 12". First counts as styled because s1 stands ahead of it in the document.
  const std::vector<std::string> expected = {
      "line 1 of 2 mode 1 points 2",
      "line 2 of 2 extruded mode 3 points 1",
      "First|Well 12|styled",
      "Second||plain",
  };
  EXPECT_EQ(reader.seen, expected) << "a style defined after its placemark is not found";
  // Second has no geometry, so Particles still holds the last line's only point, 1,2,3.
  EXPECT_NEAR(reader.Particles[0].Z, 3, 1e-12);
}

// Coordinates arrive converted to the wanted system: UTM metres of zone 13,
// WGS 84, as GDAL converts them; and KMZ packages are read from their
// first KML entry.
TEST_F(KmlExtractTest, UtmOutputMatchesGdalAndKmzIsRead) {
  int code = -1;
  // GDAL's /vsizip/ path writes doc.kml straight into a new zip archive, which makes the KMZ
  // package.
  kml_test::Run_Tool("ogr2ogr", {"-f", "KML", "/vsizip/" + (project() / "gdal.kmz").string() + "/doc.kml",
                                 (project() / "in.geojson").string()},
                     &code);
  ASSERT_EQ(code, 0);
  kml_extract_object extractor(sheet);
  extractor.input_file_name = (project() / "gdal.kmz").string();
  extractor.Unitz.XY_Units = XY_UTM_Meters;
  extractor.Unitz.Z_Units = Linear_Feet;
  // UTM output needs the datum's ellipsoid as well as the zone. Without this call the conversion
  // fails, as PointsThatCannotBeConvertedStopTheReader shows.
  Datum_Record_By_Index(22, extractor.Unitz.Datum);
  extractor.Unitz.UTM_Zone = 13;
  extractor.import_points = true;
  ASSERT_TRUE(extractor.Process_File());
  const std::string reference = kml_test::Run_Tool(
      "ogr2ogr", {"-f", "CSV", "/vsistdout/", (project() / "in.geojson").string(), "-t_srs", "EPSG:32613", "-lco",
                  "GEOMETRY=AS_XY", "-where", "Name = 'Well A'"});
  double x = 0, y = 0;
  // The text after the first line end is the data row below the CSV header, with X and Y in front.
  // If ogr2ogr printed no line end, find gives npos, npos + 1 wraps to 0, and the scan starts at
  // the beginning; finding no two numbers there, it fails the test and shows the output.
  ASSERT_EQ(std::sscanf(reference.substr(reference.find('\n') + 1).c_str(), "%lf,%lf", &x, &y), 2) << reference;
  // The margin is just over the 0.005 m that rounding to centimetres can cost.
  EXPECT_NEAR(number(4, 1), x, 0.006);
  EXPECT_NEAR(number(5, 1), y, 0.006);
  // 1600 m is 5249.344 ft; the cell's 5249.3 differs by 0.044, inside the margin.
  EXPECT_NEAR(number(6, 1), 1600 / 0.3048, 0.05) << "altitudes in feet, to the unit's one decimal";
}

// A UTM system whose datum holds no ellipsoid (an index the catalogue does
// not know) gives no position: the reader stops instead of leaving the
// longitudes and latitudes in the columns of UTM metres.
TEST_F(KmlExtractTest, PointsThatCannotBeConvertedStopTheReader) {
  kml_extract_object extractor(sheet);
  extractor.input_file_name = (project() / "gdal.kml").string();
  extractor.Unitz.XY_Units = XY_UTM_Meters;
  extractor.Unitz.Z_Units = Linear_Meters;
  extractor.Unitz.UTM_Zone = 13;
  extractor.import_points = true;
  // The failed conversion leaves Process_File as an exception, whereas a file that is not KML
  // makes it return false.
  EXPECT_THROW(extractor.Process_File(), EOvError);
  EXPECT_EQ(text(4, 1), "") << "no degrees under the UTM columns";
}

// Names and descriptions over several lines or with tabs (as GDAL writes a
// multi-line attribute) stay in their own cells: a cell holding a tab or a
// line end would split its row in the datasheet file and the text export.
TEST_F(KmlExtractTest, MultiLineNamesAndDescriptionsStayInTheirCells) {
  // Overwrites GDAL's file under the same name, because extract() reads gdal.kml.
  ov_test::write_file(project() / "gdal.kml",
                      "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<kml><Document><Folder>"
                      "<Placemark><name>Well\tA</name><description>line one\r\nline two\nthree</description>"
                      "<Point><coordinates>-105,40,10</coordinates></Point></Placemark>"
                      "<Placemark><name>Road</name><description>a\tb</description>"
                      "<LineString><coordinates>-105,40 -105.1,40.1</coordinates></LineString></Placemark>"
                      "</Folder></Document></kml>");
  extract(&kml_extract_object::import_points);
  EXPECT_EQ(text(2, 1), "Well A");
  // The CR LF pair becomes one space, not two, just like the single LF after it.
  EXPECT_EQ(text(3, 1), "line one line two three");
  EXPECT_NEAR(number(4, 1), -105, 1e-9) << "the coordinates stay in their columns";

  sheet.Clear(10, 20);
  extract(&kml_extract_object::import_lineations);
  EXPECT_EQ(text(3, 1), "a b");

  sheet.Clear(10, 20);
  extract(&kml_extract_object::import_polylines);
  // The file name in column 4 would move one column on if the tab in the description survived.
  EXPECT_EQ(text(3, 1), "a b");
  EXPECT_EQ(text(4, 1), "Polyline_0001.OvDat");
}

// A package as GDAL's LIBKML driver writes it: doc.kml holds only a
// NetworkLink to layers/in.kml, where the placemarks are.
TEST_F(KmlExtractTest, KmzDocumentsLinkedInsideThePackageAreRead) {
  int code = -1;
  kml_test::Run_Tool("ogr2ogr",
                     {"-f", "LIBKML", (project() / "libkml.kmz").string(), (project() / "in.geojson").string()}, &code);
  ASSERT_EQ(code, 0);
  kml_extract_object extractor(sheet);
  extractor.input_file_name = (project() / "libkml.kmz").string();
  extractor.Unitz.XY_Units = XY_DD;
  extractor.Unitz.Z_Units = Linear_Meters;
  extractor.import_points = true;
  ASSERT_TRUE(extractor.Process_File());
  EXPECT_EQ(text(2, 1), "Well A");
  EXPECT_EQ(text(2, 3), "Well C");
  EXPECT_NEAR(number(4, 1), -105.1234567, 5e-7);
}

// Links are followed inside the package only, each document once: two
// documents that link to each other (and one to itself) are each read once,
// and a link that climbs out of the package or names a web address is not
// followed.
TEST_F(KmlExtractTest, KmzLinksEndAtDocumentsAlreadyReadAndAtThePackageEdge) {
  auto link = [](const std::string& href) {
    return "<NetworkLink><Link><href>" + href + "</href></Link></NetworkLink>";
  };
  auto well = [](const std::string& name, double x) {
    return "<Placemark><name>" + name + "</name><Point><coordinates>" + std::to_string(x) +
           ",40</coordinates></Point></Placemark>";
  };
  // The first link is percent-encoded, while the package entry is stored with a plain space, so
  // the reader has to decode it. outside.kml does exist at the package's root: if "../" were
  // merely clamped there, "Outside" would turn up in row 3.
  ov_test::write_file(project() / "doc.kml", "<kml><Document>" + well("First", -105) + link("sub/b%20c.kml") +
                                                 link("../outside.kml") + link("http://example.com/x.kml") +
                                                 "</Document></kml>");
  // Links resolve from the folder of the document that holds them. From sub/, "../doc.kml" is the
  // document already being read and "b%20c.kml" is this one, so neither is opened again and
  // "Second" follows.
  ov_test::write_file(project() / "b c.kml", "<kml><Folder>" + link("../doc.kml") + link("b%20c.kml") +
                                                 well("Second", -104) + "</Folder></kml>");
  ov_test::write_file(project() / "outside.kml", "<kml>" + well("Outside", -103) + "</kml>");
  ASSERT_TRUE(platform::Write_Zip((project() / "links.kmz").string(),
                                  {{"doc.kml", (project() / "doc.kml").string()},
                                   {"sub/b c.kml", (project() / "b c.kml").string()},
                                   {"outside.kml", (project() / "outside.kml").string()}},
                                  "", {}));
  kml_extract_object extractor(sheet);
  extractor.input_file_name = (project() / "links.kmz").string();
  extractor.Unitz.XY_Units = XY_DD;
  extractor.Unitz.Z_Units = Linear_Meters;
  extractor.import_points = true;
  ASSERT_TRUE(extractor.Process_File());
  EXPECT_EQ(text(2, 1), "First");
  EXPECT_EQ(text(2, 2), "Second");
  EXPECT_EQ(text(2, 3), "") << "nothing read twice, nothing from outside the links' reach";
}

// Folders nested far deeper than a call stack could follow element by
// element: the placemark at the bottom is read and the program lives.
TEST_F(KmlExtractTest, DeeplyNestedFoldersAreWalkedWithoutRecursion) {
  constexpr int depth = 100000;
  // Called text_kml because a local named text would hide the member function used in the checks
  // below.
  std::string text_kml = "<kml>";
  // Each level takes 17 characters, 8 to open and 9 to close, so 20 per level leaves room for the
  // placemark.
  text_kml.reserve(20 * depth);
  for (int k = 0; k < depth; ++k) text_kml += "<Folder>";
  text_kml += "<Placemark><name>Deep</name><Point><coordinates>-105,40,7</coordinates></Point></Placemark>";
  for (int k = 0; k < depth; ++k) text_kml += "</Folder>";
  ov_test::write_file(project() / "gdal.kml", text_kml + "</kml>");
  extract(&kml_extract_object::import_points);
  EXPECT_EQ(text(2, 1), "Deep");
  EXPECT_NEAR(number(6, 1), 7, 1e-9);
}

// The extraction runs on the options its command hands it; it reports its
// progress through the document and stops on Cancel, failing the command.
TEST_F(KmlExtractTest, ExtractionReportsProgressAndStopsOnCancel) {
  std::string text_kml = "<kml><Document>";
  for (int k = 0; k < 200; ++k)
    text_kml += "<Placemark><name>P" + std::to_string(k) + "</name><Point><coordinates>-105," +
                std::to_string(40 + k * 0.001) + ",1</coordinates></Point></Placemark>";
  ov_test::write_file(project() / "many.kml", text_kml + "</Document></kml>");
  TKmlExtractOptions options;
  options.Input_File = (project() / "many.kml").string();
  options.Unitz.XY_Units = XY_DD;
  options.Unitz.Z_Units = Linear_Meters;
  options.Output_Folder = project().string();

  struct TGauge : ov_test::TRecordingZardozFace {
    // 101 lies beyond any percentage, so the first run goes through uncancelled; the second run
    // lowers it to 50.
    int cancel_at = 101;
    void Progress(int percent, const std::string& caption) override {
      // Recording comes before the test for cancelling, so the report that triggers the cancel is
      // also kept in progress.
      TRecordingZardozFace::Progress(percent, caption);
      if (percent >= cancel_at) Zardoz_Cancelled = true;
    }
  } face;
  Set_Zardoz_Face(&face);
  ASSERT_TRUE(Extract_KML_To_Datasheet(kml_extract_points_command, options, sheet));
  EXPECT_EQ(text(2, 200), "P199");
  ASSERT_FALSE(face.progress.empty());
  EXPECT_GT(face.progress.back().first, 90);
  // The pairs compare by percentage and then by caption, so the percentages may repeat but must
  // not fall.
  EXPECT_TRUE(std::is_sorted(face.progress.begin(), face.progress.end()));

  // A separate sheet, so rows from the complete run cannot pass for rows of the cancelled one.
  TSuperGrid cancelled{Generic_Personality};
  cancelled.Clear(10, 20);
  face.progress.clear();
  face.cancel_at = 50;
  EXPECT_FALSE(Extract_KML_To_Datasheet(kml_extract_points_command, options, cancelled));
  // face is a local object of this test, so the program's pointer to it is reset once both runs
  // are over.
  Set_Zardoz_Face(nullptr);
  EXPECT_TRUE(Zardoz_Cancelled);
  // The flag is global and stays set after a cancelled run, so it is cleared for whatever runs
  // next.
  Zardoz_Cancelled = false;
  ASSERT_FALSE(face.progress.empty());
  // The first report of 50 or more sets the flag, and the reading ends before it can report 60.
  EXPECT_LT(face.progress.back().first, 60);
  // A cancelled run returns false but leaves the rows it had already written.
  EXPECT_EQ(cancelled.Cells(2, cancelled.Grid_Row_Of(1)), "P0");
  EXPECT_EQ(cancelled.Cells(2, cancelled.Grid_Row_Of(200)), "") << "the reading stopped at the cancel";
}

TEST_F(KmlProjectTest, NotKmlIsRefused) {
  // Well-formed XML with a different root element is refused; the second file has the right root
  // but unclosed elements. Both give false rather than an exception, and the same reader object
  // takes the second file after refusing the first.
  ov_test::write_file(project() / "other.kml", "<gpx></gpx>");
  kml_reader_object reader;
  reader.input_file_name = (project() / "other.kml").string();
  EXPECT_FALSE(reader.Process_File());
  ov_test::write_file(project() / "broken.kml", "<kml><Placemark>");
  reader.input_file_name = (project() / "broken.kml").string();
  EXPECT_FALSE(reader.Process_File());
}

}  // namespace
