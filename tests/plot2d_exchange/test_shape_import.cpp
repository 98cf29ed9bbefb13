/*
 * Runs the shapefile reader on files written by GDAL, on damaged copies and on sets made by the
 * program's own writer, and runs the shape2orv command as a separate process. The fixture turns
 * GeoJSON into a shapefile through ogr2ogr, so that tool, and ogrinfo for the last test, must be
 * installed. The constructor of TShapeReader already gives the shape type and the attribute table;
 * LoadShapes then fills ShapeList, a flat list of headers and points, and ShapeIdx, which holds
 * for each record the position in that list where its items begin.
 */
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "plot2d/plot_fixture.h"
#include "plot2d/recording_surface.h"
#include "plot2d_exchange/shape_reader.h"
#include "shapefile/shape_file.h"
#include "support/batch_program.h"
#include "support/test_environment.h"

namespace {

namespace fs = std::filesystem;

// Shapefiles written by GDAL from GeoJSON: what other programs hand over.
class ShapeImportTest : public ov_test::PlotTest {
 protected:
  fs::path folder = file("gis");

  void SetUp() override {
    PlotTest::SetUp();
    fs::create_directories(folder);
  }
  // Returns the .shp path even if the conversion failed: the checks are EXPECT because ASSERT
  // cannot be used in a function that returns a value. The caller then fails on the file itself,
  // with ogr2ogr's error text already logged.
  fs::path Shapefile(const std::string& name, const std::string& geojson) {
    const fs::path source = folder / (name + ".geojson");
    ov_test::write_file(source, geojson);
    QProcess ogr;
    ogr.start("ogr2ogr", {"-f", "ESRI Shapefile", QString::fromStdString((folder / (name + ".shp")).string()),
                          QString::fromStdString(source.string())});
    EXPECT_TRUE(ogr.waitForFinished(60000));
    EXPECT_EQ(ogr.exitCode(), 0) << ogr.readAllStandardError().toStdString();
    return folder / (name + ".shp");
  }
};

// One record with two separate rings of four and five points, closing points included; the unequal
// lengths show whose count a header holds.
const char* const two_lots = R"({"type":"FeatureCollection","features":[
{"type":"Feature","properties":{"name":"Lots"},"geometry":{"type":"MultiPolygon","coordinates":[
 [[[500000.5,4000000.25],[500100,4000000],[500100,4000100],[500000.5,4000000.25]]],
 [[[500200,4000200],[500300,4000200],[500300,4000300],[500200,4000300],[500200,4000200]]]]}}]})";

const char* const z_road = R"({"type":"FeatureCollection","features":[
{"type":"Feature","properties":{"id":1},"geometry":{"type":"LineString","coordinates":[[1,2,5],[3,4,6],[5,6,7]]}}]})";

// GDAL writes PointZ records without the optional measure (28 bytes), and a
// feature without geometry as a null shape.
const char* const z_wells = R"({"type":"FeatureCollection","features":[
{"type":"Feature","properties":{"id":1},"geometry":{"type":"Point","coordinates":[1.5,2,3]}},
{"type":"Feature","properties":{"id":2},"geometry":null},
{"type":"Feature","properties":{"id":3},"geometry":{"type":"Point","coordinates":[5,6.25,-7]}}]})";

}  // namespace

TEST_F(ShapeImportTest, pointz_records_without_a_measure_keep_their_points) {
  TShapeReader reader(Shapefile("wells", z_wells).string());
  // In the shapefile format 11 stands for PointZ, 13 for PolyLineZ and 5 for Polygon.
  ASSERT_EQ(reader.ShapeType, 11);
  // The return value counts records, the null one included, so it can differ from the size of
  // ShapeList.
  ASSERT_EQ(reader.LoadShapes(), 3);
  const auto& list = reader.ShapeList;
  ASSERT_EQ(list.size(), 2u) << "the null shape adds nothing";
  const double expected[2][3] = {{1.5, 2, 3}, {5, 6.25, -7}};
  for (std::size_t k = 0; k < 2; ++k) {
    EXPECT_EQ(list[k].Kind, TShapeItem::PointZ);
    EXPECT_EQ(list[k].X, expected[k][0]);
    EXPECT_EQ(list[k].Y, expected[k][1]);
    EXPECT_EQ(list[k].Z, expected[k][2]);
    EXPECT_EQ(list[k].M, 0);
  }
  // The null record gets the position where the next item will go, so records 2 and 3 both have 1:
  // an index alone does not tell that a record is empty.
  EXPECT_EQ(reader.ShapeIdx, (std::vector<std::int32_t>{0, 1, 1}));
}

TEST_F(ShapeImportTest, a_two_part_polygon_reads_as_two_rings_and_attributes_are_found) {
  TShapeReader reader(Shapefile("lots", two_lots).string());
  EXPECT_EQ(reader.ShapeType, 5);
  EXPECT_TRUE(reader.DbfExists);
  EXPECT_EQ(reader.AttribTable.RecordCount, 1);
  EXPECT_EQ(reader.AttribTable.FieldNames, std::vector<std::string>{"name"});
  ASSERT_EQ(reader.LoadShapes(), 1);
  const auto& list = reader.ShapeList;
  // The shape header at 0 also serves the first part, whose points are items 1 to 4; the part
  // header at 5 opens the second, with its points at 6 to 10.
  ASSERT_EQ(list.size(), 1u + 4u + 1u + 5u);
  EXPECT_EQ(list[0].Kind, TShapeItem::ShapeHeader);
  EXPECT_EQ(list[0].NumParts, 2);
  EXPECT_EQ(list[0].NumPoints, 4) << "the first part's count, not the record's";
  EXPECT_EQ(list[5].Kind, TShapeItem::PartHeader);
  EXPECT_EQ(list[5].NumPoints, 5);
  EXPECT_EQ(reader.ShapeIdx, std::vector<std::int32_t>{0});
}

// Damaged files are refused with the record and what is wrong with it,
// never drawn in part as if whole: counts read from a damaged record size
// nothing, and the record header's length is checked against the file.
TEST_F(ShapeImportTest, damaged_or_unsupported_files_are_refused_with_their_reason) {
  const std::string road = ov_test::read_file(Shapefile("road", z_road));
  // Byte 32 is the low byte of the file header's little-endian shape type. The offsets used below
  // assume a polyline record, so the test stops here if GDAL wrote another type.
  ASSERT_EQ(road[32], 13);
  // Low byte first. The cast to unsigned lets the shifts work on the plain bit pattern, so that -5
  // is written as FB FF FF FF.
  const auto le32 = [](std::string& bytes, std::size_t at, std::int32_t value) {
    for (int k = 0; k < 4; ++k) bytes[at + k] = static_cast<char>((static_cast<std::uint32_t>(value) >> (8 * k)) & 0xFF);
  };
  // The format mixes byte orders: the file code and the record header are big-endian, so 1234, hex
  // 4D2, goes in as 00 00 04 D2.
  const auto be32 = [](std::string& bytes, std::size_t at, std::int32_t value) {
    for (int k = 0; k < 4; ++k)
      bytes[at + k] = static_cast<char>((static_cast<std::uint32_t>(value) >> (8 * (3 - k))) & 0xFF);
  };
  // The file header takes 100 bytes and the record header 8. In the content the type takes 4 bytes
  // and the bounding box 32, which puts the part count at 36, the point count at 40 and the start
  // of the first part at 44.
  constexpr std::size_t content = 100 + 8;
  struct TCase {
    const char* name;
    std::function<void(std::string&)> damage;
    const char* reason;
  };
  // Record lengths count 16-bit words, so the 4000 at byte 104 claims 8000 bytes. The cut at 109
  // leaves a single byte of the first record's content. 0x7F000000 points at 16 bytes for x and y
  // exceed the range of a 32-bit integer, so a size computed in 32 bits would wrap.
  const TCase cases[] = {
      {"multipatch", [&](std::string& b) { b[32] = 31; }, "Invalid ShapeType 31"},
      {"not a shapefile", [&](std::string& b) { be32(b, 0, 1234); }, "is not a shapefile"},
      {"cut after 109 bytes", [&](std::string& b) { b.resize(109); }, "its header gives"},
      {"record past the end", [&](std::string& b) { be32(b, 100 + 4, 4000); }, "record 1 runs"},
      {"record type 99", [&](std::string& b) { le32(b, content, 99); }, "record 1 holds shape type 99 in a file of"},
      {"negative point count", [&](std::string& b) { le32(b, content + 40, -5); }, "negative point count (-5)"},
      {"negative part count", [&](std::string& b) { le32(b, content + 36, -1); }, "negative part count (-1)"},
      {"part start past the end", [&](std::string& b) { le32(b, content + 44, 7); }, "starts part 1 at point 7 of 3"},
      {"point count beyond the record", [&](std::string& b) { le32(b, content + 40, 0x7F000000); },
       "bytes for its counts but holds"},
  };
  for (const TCase& c : cases) {
    std::string bytes = road;
    c.damage(bytes);
    ov_test::write_file(folder / "bad.shp", bytes);
    // The constructor and LoadShapes share one try, since the refusal may come from either.
    // ADD_FAILURE notes a file that was accepted and lets the next case run.
    try {
      TShapeReader reader((folder / "bad.shp").string());
      reader.LoadShapes();
      ADD_FAILURE() << c.name << " was read";
    } catch (const EOvError& error) {
      EXPECT_NE(std::string(error.what()).find(c.reason), std::string::npos) << c.name << ": " << error.what();
    }
  }
}

// The command fails on a damaged file, says why, and leaves the plot file
// of that name as it was.
TEST_F(ShapeImportTest, shape2orv_on_a_damaged_file_fails_and_keeps_the_plot_file) {
  std::string bytes = ov_test::read_file(Shapefile("road", z_road));
  bytes.resize(109);
  ov_test::write_file(folder / "cut.shp", bytes);
  // Not a real plot, which does not matter here: the text is there to be compared after the run.
  ov_test::write_file(folder / "Road.Ov2D", "the user's plot");
  ov_test::write_file(folder / "run.ocl",
                      "DEFINE: SHAPE2ORV SHP_NAME cut.shp\n"
                      "DEFINE: GENERAL 2D_OUTPUT Road.Ov2D\n"
                      "EXECUTE: shape2orv\n");
  const auto run = ov_test::Run_Program_Script(folder / "run.ocl", 120000);
  ASSERT_TRUE(run.finished);
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_NE(run.errors.find("cut.shp is damaged"), std::string::npos) << run.errors;
  EXPECT_EQ(ov_test::read_file(folder / "Road.Ov2D"), "the user's plot");
}

// The command reads a GDAL shapefile into a plot file whose polylines have
// the same vertices, the last Z as their elevation.
TEST_F(ShapeImportTest, shape2orv_turns_a_gdal_shapefile_into_a_plot_with_the_same_vertices) {
  // The returned paths are not needed: the script names its files without a folder, and they are
  // expected beside run.ocl.
  Shapefile("road", z_road);
  Shapefile("lots", two_lots);
  ov_test::write_file(folder / "run.ocl",
                      "DEFINE: SHAPE2ORV SHP_NAME road.shp\n"
                      "DEFINE: GENERAL 2D_OUTPUT Road.Ov2D\n"
                      "EXECUTE: shape2orv\n"
                      "DEFINE: SHAPE2ORV SHP_NAME lots.shp\n"
                      "DEFINE: SHAPE2ORV FILL_TYPE 1\n"
                      "DEFINE: SHAPE2ORV POLY_BACKGROUND 255\n"
                      "DEFINE: GENERAL 2D_OUTPUT Lots.Ov2D\n"
                      "EXECUTE: shape2orv\n");
  QProcess program;
  QProcessEnvironment variables = QProcessEnvironment::systemEnvironment();
  // With these variables gone the program finds no display and is told no Qt platform, so the
  // command has to work without a screen.
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) variables.remove(name);
  program.setProcessEnvironment(variables);
  program.start(ORVANE16_PROGRAM, {QString::fromStdString((folder / "run.ocl").string())});
  ASSERT_TRUE(program.waitForFinished(120000));
  ASSERT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();

  // The pointer is kept beside the plot because the result is read from the surface: LoadFromFile
  // fills the plot, DrawObjects sends it to the surface, and Of then picks out the calls of one
  // kind.
  auto* road_surface = new ov_test::TRecordingSurface(std::make_shared<ov_test::TFixedMeasurer>(), symbol_file());
  TGPrime road(road_surface, true);
  ASSERT_TRUE(road.LoadFromFile((folder / "Road.Ov2D").string()));
  road.DrawObjects();
  const auto lines = road_surface->Of("line");
  ASSERT_EQ(lines.size(), 1u);
  const std::vector<xy_type> expected{{1, 2}, {3, 4}, {5, 6}};
  ASSERT_EQ(lines[0].points.size(), 3u);
  for (std::size_t k = 0; k < 3; ++k) {
    EXPECT_NEAR(lines[0].points[k].x, expected[k].x, 1e-9);
    EXPECT_NEAR(lines[0].points[k].y, expected[k].y, 1e-9);
  }

  auto* lots_surface = new ov_test::TRecordingSurface(std::make_shared<ov_test::TFixedMeasurer>(), symbol_file());
  TGPrime lots(lots_surface, true);
  ASSERT_TRUE(lots.LoadFromFile((folder / "Lots.Ov2D").string()));
  // The shapefile holds one record of two parts, so the number of objects follows the rings, not
  // the records.
  EXPECT_EQ(lots.Count(), 2) << "each ring its own filled polygon";
  lots.DrawObjects();
  const auto outlines = lots_surface->Of("polygon");
  ASSERT_EQ(outlines.size(), 2u);
  EXPECT_NEAR(outlines[0].points[0].x, 500000.5, 1e-9);
  EXPECT_NEAR(outlines[0].points[0].y, 4000000.25, 1e-9);
  EXPECT_EQ(outlines[1].points.size(), 4u) << "the plot keeps rings without the repeated closing point";
}

// The program's one shapefile writer and its one reader agree on every
// record kind they share: points with Z, polylines with Z and polygons
// come back with their coordinates, their Z, their record numbers and the
// table's field names and row count, and OGR reads the same sets.
TEST_F(ShapeImportTest, sets_the_writer_makes_read_back_through_the_reader_and_ogr) {
  // The first argument decides whether a field reaches the table: Unused is added but left out, so
  // the rows below pass two values, for Name and Depth, not three.
  TShapeDbfHeader fields;
  fields.AddFieldRecord(true, "Name", 'C', 20, 0);
  fields.AddFieldRecord(false, "Unused", 'C', 5, 0);
  fields.AddFieldRecord(true, "Depth", 'N', 12, 3);
  // Coordinates and heights are whole numbers, halves, quarters or eighths, which a double holds
  // exactly; that is why the round trip can be checked with EXPECT_EQ.
  const std::vector<xy_type> line{{500000.5, 4000000.25}, {500010, 4000020}, {500030, 4000005.5}};
  // The smallest Z stands in the middle, so a Zmin taken from the first or last vertex would be
  // wrong.
  const double z[] = {101.5, -2, 0.125};
  {
    TShapeFile wells((folder / "Wells").string(), fields, shpPointZ);
    wells.WritePointZ(1.5, 2.25, 3, 0, {TShapeValue::Of("W-1"), TShapeValue::Of(12.5)});
    wells.WritePointZ(-4, 5, 6.75, 0, {TShapeValue::Of("W-2"), TShapeValue::Of(-1.0)});
    wells.CloseShapeFiles();
    TShapeFile roads((folder / "Roads").string(), fields, shpPolylineZ);
    roads.WritePolyZShape(13, line.data(), z, 3, {TShapeValue::Of("Main"), TShapeValue::Of(0.0)});
    roads.CloseShapeFiles();
    TShapeFile lots((folder / "Lots").string(), fields, shpPolygon);
    // Clockwise, as the format wants outer rings, and closed by repeating the first point.
    const std::vector<xy_type> ring{{0, 0}, {0, 10}, {10, 10}, {10, 0}, {0, 0}};
    lots.WritePolyShape(5, ring.data(), 5, {TShapeValue::Of("Lot"), TShapeValue::Of(1.0)});
    // An open line written as a polygon: it must come back with three points, so neither the
    // writer nor the reader may add a closing one.
    lots.WritePolyShape(5, line.data(), 3, {TShapeValue::Of("Odd"), TShapeValue::Of(2.0)});
    lots.CloseShapeFiles();
  }

  TShapeReader wells((folder / "Wells.shp").string());
  EXPECT_EQ(wells.ShapeType, 11);
  ASSERT_TRUE(wells.DbfExists);
  EXPECT_EQ(wells.AttribTable.FieldNames, (std::vector<std::string>{"Name", "Depth"}));
  EXPECT_EQ(wells.AttribTable.RecordCount, 2);
  ASSERT_EQ(wells.LoadShapes(), 2);
  ASSERT_EQ(wells.ShapeList.size(), 2u);
  EXPECT_EQ(wells.ShapeList[1].X, -4);
  EXPECT_EQ(wells.ShapeList[1].Y, 5);
  EXPECT_EQ(wells.ShapeList[1].Z, 6.75);
  EXPECT_EQ(wells.Xmin, -4);
  EXPECT_EQ(wells.Zmax, 6.75);

  TShapeReader roads((folder / "Roads.shp").string());
  EXPECT_EQ(roads.ShapeType, 13);
  ASSERT_EQ(roads.LoadShapes(), 1);
  ASSERT_EQ(roads.ShapeList.size(), 4u);
  EXPECT_EQ(roads.ShapeList[0].Kind, TShapeItem::ShapeHeader);
  EXPECT_EQ(roads.ShapeList[0].NumPoints, 3);
  for (std::size_t k = 0; k < 3; ++k) {
    EXPECT_EQ(roads.ShapeList[k + 1].X, line[k].x);
    EXPECT_EQ(roads.ShapeList[k + 1].Y, line[k].y);
    EXPECT_EQ(roads.ShapeList[k + 1].Z, z[k]);
  }
  EXPECT_EQ(roads.Zmin, -2);

  TShapeReader lots((folder / "Lots.shp").string());
  ASSERT_EQ(lots.LoadShapes(), 2);
  // The first record takes a header and five points, items 0 to 5, so the second begins at 6.
  EXPECT_EQ(lots.ShapeIdx, (std::vector<std::int32_t>{0, 6}));
  EXPECT_EQ(lots.ShapeList[6].NumPoints, 3);
  EXPECT_EQ(lots.ShapeList[6].Xmax, 500030);
  EXPECT_EQ(lots.Xmax, 500030);

  for (const char* name : {"Wells", "Roads", "Lots"}) {
    QProcess ogr;
    const fs::path shp = folder / (std::string(name) + ".shp");
    ogr.start("ogrinfo", {"-ro", "-al", "-so", QString::fromStdString(shp.string())});
    ASSERT_TRUE(ogr.waitForFinished(60000));
    const std::string out = ogr.readAllStandardOutput().toStdString();
    EXPECT_EQ(ogr.exitCode(), 0) << name;
    // Roads has one record, Wells and Lots have two.
    EXPECT_NE(out.find(std::string("Feature Count: ") + (name[0] == 'R' ? "1" : "2")), std::string::npos) << out;
    // 12.3 is a width of 12 with 3 decimals, as given to AddFieldRecord for Depth.
    EXPECT_NE(out.find("Depth: Real (12.3)"), std::string::npos) << out;
  }
}
