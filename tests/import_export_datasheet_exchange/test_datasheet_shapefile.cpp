#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/errors/ov_error.h"
#include "exchange_sheet_fixture.h"
#include "import_export/datasheet_exchange/datasheet_shapefile.h"

namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

// Shapefiles written by ogr2ogr from GeoJSON features, read into the sheet.
class ShapefileImport : public ov_test::ExchangeSheetTest {
 protected:
  // Converts the features to a shapefile of the geometry type given to
  // ogr2ogr ("POINT", "MULTIPOLYGON25D", ...); its .shp path.
  std::string shapefile(const std::string& name, const std::string& features, const std::vector<std::string>& options) {
    const fs::path json = project / (name + ".geojson");
    ov_test::write_file(json, R"({"type":"FeatureCollection","features":[)" + features + "]}");
    const std::string shp = path(name + ".shp");
    std::vector<std::string> command = {"/usr/bin/ogr2ogr", "-f", "ESRI Shapefile", shp, json.string()};
    command.insert(command.end(), options.begin(), options.end());
    const auto started = platform::Start_Process(command);
    EXPECT_EQ(started.error, 0);
    EXPECT_EQ(platform::Wait_Process(started.pid), 0) << name;
    return shp;
  }
  static std::string feature(const std::string& geometry, const std::string& properties) {
    return R"({"type":"Feature","properties":{)" + properties + R"(},"geometry":)" + geometry + "}";
  }
  std::int32_t import(const std::string& shp, bool attributes) {
    TShapefileSource source(shp);
    return source.Import(sheet, attributes, source.Fields());
  }
};

// A point with a no-data X gives no row, and the next point keeps its own
// attributes; coordinates take the sheet's number format.
TEST_F(ShapefileImport, points_with_attributes) {
  const std::string shp = shapefile(
      "points",
      feature(R"({"type":"Point","coordinates":[1000.5,2]})", R"("NAME":"A","DEPTH":1.5)") + "," +
          feature(R"({"type":"Point","coordinates":[-1e27,5]})", R"("NAME":"gone","DEPTH":2.5)") + "," +
          feature(R"({"type":"Point","coordinates":[3.25,-4]})", R"("NAME":"C","DEPTH":3.5)"),
      {});
  TShapefileSource source(shp);
  EXPECT_EQ(Shape_Type_Name(source.Shape_Type()), "Point");
  ASSERT_EQ(source.Fields().size(), 2u);
  sheet.Clear(8, 20);
  EXPECT_EQ(source.Import(sheet, true, source.Fields()), 2);
  EXPECT_EQ(titles(sheet.ColCount() - 1), (Lines{"X", "Y", "NAME", "DEPTH"}));
  EXPECT_EQ(data_rows(), (Lines{"1,000.5|2.0|A|1.5", "3.25|-4.0|C|3.5"}));
  EXPECT_EQ(sheet.RowCount(), sheet.First_Data_Row() + 2);

  // Without attributes only X and Y are written, into a fresh sheet of
  // their two columns.
  sheet.Clear(8, 20);
  EXPECT_EQ(import(shp, false), 2);
  EXPECT_EQ(sheet.ColCount(), 4);
  EXPECT_EQ(data_rows(), (Lines{"1,000.5|2.0", "3.25|-4.0"}));
}

// Every part of a polygon is a shape of its own with the record's
// attributes; Z types bring a Z column, M types leave the measure out.
TEST_F(ShapefileImport, parts_are_numbered_and_keep_their_records_attributes) {
  const std::string polygons = shapefile(
      "polygons",
      feature(R"({"type":"MultiPolygon","coordinates":[[[[0,0,1],[1,0,2],[1,1,3],[0,0,1]]],)"
              R"([[[5,5,4],[6,5,5],[6,6,6],[5,5,4]]]]})",
              R"("ID":7)"),
      {"-nlt", "MULTIPOLYGON25D"});
  sheet.Clear(8, 20);
  EXPECT_EQ(import(polygons, true), 8);
  EXPECT_EQ(titles(sheet.ColCount() - 1), (Lines{"Polygon #", "X", "Y", "Z", "ID"}));
  const Lines rows = data_rows();
  ASSERT_EQ(rows.size(), 8u);
  EXPECT_EQ(rows[0], "1|0.0|0.0|1.0|7");
  EXPECT_EQ(rows[4], "2|5.0|5.0|4.0|7");
  EXPECT_EQ(rows[7], "2|5.0|5.0|4.0|7");

  const std::string lines = shapefile(
      "measured",
      feature(R"({"type":"LineString","coordinates":[[0,0],[10,0]]})", R"("N":1)") + "," +
          feature(R"({"type":"LineString","coordinates":[[0,5],[10,5],[10,9]]})", R"("N":2)"),
      {"-dim", "XYM", "-nlt", "LINESTRINGM"});
  TShapefileSource measured(lines);
  EXPECT_EQ(Shape_Type_Name(measured.Shape_Type()), "PolylineM");
  sheet.Clear(8, 20);
  EXPECT_EQ(measured.Import(sheet, true, measured.Fields()), 5);
  EXPECT_EQ(titles(sheet.ColCount() - 1), (Lines{"Line #", "X", "Y", "N"}));
  EXPECT_EQ(data_rows(), (Lines{"1|0.0|0.0|1", "1|10.0|0.0|1", "2|0.0|5.0|2", "2|10.0|5.0|2", "2|10.0|9.0|2"}));

  // A multipoint record is one shape holding all its points; a PointZ file
  // has no number column but a Z one.
  const std::string clusters = shapefile(
      "clusters",
      feature(R"({"type":"MultiPoint","coordinates":[[1,1],[2,2],[3,3]]})", R"("N":5)") + "," +
          feature(R"({"type":"MultiPoint","coordinates":[[7,7],[8,8]]})", R"("N":6)"),
      {});
  sheet.Clear(8, 20);
  EXPECT_EQ(import(clusters, true), 5);
  EXPECT_EQ(titles(sheet.ColCount() - 1), (Lines{"Point #", "X", "Y", "N"}));
  EXPECT_EQ(data_rows(), (Lines{"1|1.0|1.0|5", "1|2.0|2.0|5", "1|3.0|3.0|5", "2|7.0|7.0|6", "2|8.0|8.0|6"}));
  const std::string points_z =
      shapefile("points_z", feature(R"({"type":"Point","coordinates":[1,2,-3.5]})", R"("N":9)"), {"-nlt", "POINT25D"});
  sheet.Clear(8, 20);
  EXPECT_EQ(import(points_z, true), 1);
  EXPECT_EQ(titles(sheet.ColCount() - 1), (Lines{"X", "Y", "Z", "N"}));
  EXPECT_EQ(data_rows(), (Lines{"1.0|2.0|-3.5|9"}));
}

TEST_F(ShapefileImport, too_many_fields_or_no_shapefile_is_refused) {
  sheet.Clear(2, 10);  // two data columns
  std::vector<TDbfImportField> fields(3);
  EXPECT_EQ(Shapefile_Import_Problem(sheet, true, fields),
            "The number of fields selected must be greater than 0 and less than 2");
  EXPECT_EQ(Shapefile_Import_Problem(sheet, false, fields), "");
  fields[0].Checked = false;
  EXPECT_EQ(Shapefile_Import_Problem(sheet, true, fields), "");
  ov_test::write_file(project / "fake.shp", "not a shapefile at all");
  EXPECT_THROW(TShapefileSource(path("fake.shp")), EOvError);
  EXPECT_THROW(TShapefileSource(path("none.shp")), EOvError);
}

}  // namespace
