// The shapefile writer: headers, record layout, names, attribute matching,
// and what OGR reads from PointZ, PolyLineZ and PolygonZ files.

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/errors/ov_error.h"
#include "export_tools.h"
#include "platform/atomic_file.h"
#include "shapefile/shape_file.h"
#include "support/test_environment.h"

using export_test::Be32;
using export_test::Le32;
using export_test::Le64;

namespace {

TShapeDbfHeader two_fields() {
  TShapeDbfHeader fields;
  fields.AddFieldRecord(true, "NAME", 'C', 20, 0);
  fields.AddFieldRecord(true, "VALUE", 'N', 12, 3);
  return fields;
}

}  // namespace

TEST(shape_files, empty_file_names_and_record_layout) {
  ov_test::ScopedEnvironment environment;
  ov_test::TempFolder folder;
  std::filesystem::create_directories(folder / "Out");
  // The given extension is ignored; folder and base name keep their case.
  TShapeFile empty((folder / "Out" / "Wells.SHP").string(), two_fields(), shpPointZ);
  empty.CloseShapeFiles();
  EXPECT_FALSE(std::filesystem::exists(folder / "Out" / "wells.shp"));
  const std::string shp = ov_test::read_file(folder / "Out" / "Wells.shp");
  ASSERT_EQ(shp.size(), 100u);
  EXPECT_EQ(Be32(shp, 0), 9994);
  EXPECT_EQ(Be32(shp, 24), 50);
  EXPECT_EQ(Le32(shp, 28), 1000);
  EXPECT_EQ(Le32(shp, 32), 11);
  // No records, no extent: zeros, which GDAL reads as an empty layer's.
  for (const std::size_t at : {36, 44, 52, 60, 68, 76}) EXPECT_EQ(Le64(shp, at), 0) << at;
  EXPECT_EQ(ov_test::read_file(folder / "Out" / "Wells.shx").size(), 100u);
  const std::string dbf = ov_test::read_file(folder / "Out" / "Wells.dbf");
  EXPECT_EQ(Le32(dbf, 4), 0);
  EXPECT_EQ(dbf.size(), 32u + 2 * 32 + 2);

  // A triangle as a ring of four points: 208 bytes of content (104 words).
  TShapeFile ring((folder / "tri").string(), two_fields(), shpPolygonZ);
  const xy_type points[4] = {{0, 0}, {10, 0}, {0, 10}, {0, 0}};
  const double z[4] = {5, 6, 7, 5};
  ring.WritePolyZShape(15, points, z, 4, {TShapeValue::Of("A"), TShapeValue::Of(1.25)});
  // A 2D polygon in the same file keeps its Z out of the header range.
  ring.WritePolyShape(5, points, 4, {TShapeValue::Of("B")});
  ring.CloseShapeFiles();
  const std::string tri = ov_test::read_file(folder / "tri.shp");
  EXPECT_EQ(Be32(tri, 100), 1);
  EXPECT_EQ(Be32(tri, 104), 104);
  EXPECT_EQ(Le32(tri, 108), 15);
  EXPECT_EQ(Le64(tri, 108 + 4), 0);    // record box x min
  EXPECT_EQ(Le64(tri, 108 + 20), 10);  // record box x max
  EXPECT_EQ(Le64(tri, 68), 0);          // header z min: the 2D record widened it by 0
  EXPECT_EQ(Le64(tri, 76), 7);
  EXPECT_EQ(Le64(tri, 84), 0);          // no measures given: 0 .. 0
  EXPECT_EQ(Le64(tri, 92), 0);
  const std::string shx = ov_test::read_file(folder / "tri.shx");
  EXPECT_EQ(Be32(shx, 100), 50);                // first record at word 50
  EXPECT_EQ(Be32(shx, 108), 50 + 4 + 104);      // the second after it
  EXPECT_EQ(Be32(tri, 24) * 2, static_cast<std::int32_t>(tri.size()));

  // Names are cut to 10 characters; values of inactive descriptors skipped.
  TShapeDbfHeader fields;
  fields.AddFieldRecord(true, "FORMATION_NAME", 'C', 8, 0);
  fields.AddFieldRecord(false, "SKIPPED", 'C', 8, 0);
  fields.AddFieldRecord(true, "DAY", 'D', 3, 0);
  EXPECT_EQ(fields.Fields()[0].Name, "FORMATION_");
  EXPECT_EQ(fields.Fields()[2].Length, 8);
  TShapeFile points_file((folder / "pts").string(), fields, shpPoint);
  points_file.WritePoint(1, 2, {TShapeValue::Of("Clay"), TShapeValue::Of("gone"), TShapeValue::Of(std::string("x"))});
  points_file.CloseShapeFiles();
  const std::string pdbf = ov_test::read_file(folder / "pts.dbf");
  EXPECT_EQ(pdbf.substr(32, 10), "FORMATION_");
  EXPECT_EQ(pdbf.substr(32 + 2 * 32 + 1, 1 + 8 + 8), " Clay            ");  // the bad date stays blank
  const std::string pshp = ov_test::read_file(folder / "pts.shp");
  EXPECT_EQ(Le64(pshp, 68), 0);  // a 2D file: Z range 0 once a record is written
}

// A set of that name is replaced when the new one is closed, and kept
// whole by a writer that never gets there (an export that failed).
TEST(shape_files, an_older_set_is_replaced_only_by_a_finished_one) {
  ov_test::ScopedEnvironment environment;
  ov_test::TempFolder folder;
  const std::string base = (folder / "wells").string();
  {
    TShapeFile first(base, two_fields(), shpPoint);
    first.WritePoint(1, 2, {TShapeValue::Of("A"), TShapeValue::Of(1.0)});
    first.CloseShapeFiles();
  }
  const std::string shp = ov_test::read_file(folder / "wells.shp");
  const std::string dbf = ov_test::read_file(folder / "wells.dbf");
  {
    TShapeFile failed(base, two_fields(), shpPoint);
    failed.WritePoint(5, 6, {TShapeValue::Of("B"), TShapeValue::Of(2.0)});
  }
  EXPECT_EQ(ov_test::read_file(folder / "wells.shp"), shp);
  EXPECT_EQ(ov_test::read_file(folder / "wells.dbf"), dbf);
  EXPECT_EQ(ov_test::read_file(folder / "wells.shx").size(), 108u);
  TShapeFile second(base, two_fields(), shpPoint);
  second.CloseShapeFiles();
  EXPECT_EQ(ov_test::read_file(folder / "wells.shp").size(), 100u);
  EXPECT_EQ(ov_test::read_file(folder / "wells.shx").size(), 100u);

  // The disk fills up after the new main file (128 bytes) and part of its
  // index: the old set stays whole, not a new .shp beside the old .shx.
  const std::string set[3] = {ov_test::read_file(folder / "wells.shp"), ov_test::read_file(folder / "wells.shx"),
                              ov_test::read_file(folder / "wells.dbf")};
  {
    TShapeFile third(base, two_fields(), shpPoint);
    third.WritePoint(7, 8, {TShapeValue::Of("C"), TShapeValue::Of(3.0)});
    platform::TScopedWriteFailure full_disk(128 + 50);
    try {
      third.CloseShapeFiles();
      ADD_FAILURE() << "a shapefile set was reported written onto a full disk";
    } catch (const EOsError& error) {
      EXPECT_EQ(std::string(error.what()), "Unable to write " + base + ".shx: No space left on device");
    }
  }
  EXPECT_EQ(ov_test::read_file(folder / "wells.shp"), set[0]);
  EXPECT_EQ(ov_test::read_file(folder / "wells.shx"), set[1]);
  EXPECT_EQ(ov_test::read_file(folder / "wells.dbf"), set[2]);
  // The set: .shp, .shx, .dbf and the code page file of the table's texts.
  EXPECT_EQ(ov_test::read_file(folder / "wells.cpg"), "1252");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), std::filesystem::directory_iterator()),
            4);
}

TEST(shape_files, ogr_reads_pointz_polylinez_and_polygonz) {
  ov_test::ScopedEnvironment environment;
  ov_test::TempFolder folder;
  const xy_type line[3] = {{500000, 4100000}, {500100, 4100050}, {500200, 4100000}};
  const double z[3] = {120, 110.5, 100};
  {
    TShapeFile wells((folder / "wells").string(), two_fields(), shpPointZ);
    for (int k = 0; k < 3; ++k)
      wells.WritePointZ(line[k].x, line[k].y, z[k], 99, {TShapeValue::Of("W" + std::to_string(k)), TShapeValue::Of(z[k])});
    wells.CloseShapeFiles();
    TShapeFile path((folder / "path").string(), two_fields(), shpPolylineZ);
    const double depths[3] = {0, 112, 224};
    path.WritePolyZShape(13, line, z, 3, {TShapeValue::Of("path"), TShapeValue::Of(-7.5)}, depths);
    path.CloseShapeFiles();
    TShapeFile area((folder / "area").string(), two_fields(), shpPolygonZ);
    const xy_type ring[4] = {line[0], line[1], line[2], line[0]};
    const double rz[4] = {120, 110.5, 100, 120};
    area.WritePolyZShape(15, ring, rz, 4, {TShapeValue::Of("area")});
    area.CloseShapeFiles();
  }
  struct TCase {
    const char* file;
    const char* geometry;
    const char* first_feature;
  };
  for (const TCase& c : {TCase{"wells.shp", "Geometry: 3D Measured Point", "POINT ZM (500000 4100000 120 99)"},
                         TCase{"path.shp", "Geometry: 3D Measured Line String",
                               "LINESTRING ZM (500000 4100000 120 0,500100 4100050 110.5 112,500200 4100000 100 224)"},
                         TCase{"area.shp", "Geometry: 3D Measured Polygon", "POLYGON ZM ((500000 4100000 120 0,"}}) {
    const auto run = export_test::Run_Tool("ogrinfo", {"-ro", "-al", QString::fromStdString((folder / c.file).string())});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    EXPECT_NE(run.out.find(c.geometry), std::string::npos) << run.out;
    EXPECT_NE(run.out.find(c.first_feature), std::string::npos) << run.out;
    EXPECT_EQ(run.err.find("ERROR"), std::string::npos) << run.err;
  }
  // The headers' measure ranges hold the records' measures; a file whose
  // records carry none keeps 0 .. 0.
  const std::string wells_shp = ov_test::read_file(folder / "wells.shp"), path_shp = ov_test::read_file(folder / "path.shp"),
                    area_shp = ov_test::read_file(folder / "area.shp");
  EXPECT_EQ(Le64(wells_shp, 84), 99);
  EXPECT_EQ(Le64(wells_shp, 92), 99);
  EXPECT_EQ(Le64(path_shp, 84), 0);
  EXPECT_EQ(Le64(path_shp, 92), 224);
  EXPECT_EQ(Le64(area_shp, 84), 0);
  EXPECT_EQ(Le64(area_shp, 92), 0);
  // A set without records (an export with nothing of that kind) is an
  // empty layer to GDAL, not one spanning +-1.7E308.
  {
    TShapeFile none((folder / "none").string(), two_fields(), shpPolylineZ);
    none.CloseShapeFiles();
  }
  const auto none = export_test::Run_Tool("ogrinfo", {"-ro", "-so", "-al", QString::fromStdString((folder / "none.shp").string())});
  ASSERT_EQ(none.exit_code, 0) << none.err;
  EXPECT_NE(none.out.find("Feature Count: 0"), std::string::npos) << none.out;
  EXPECT_NE(none.out.find("Extent: (0.000000, 0.000000) - (0.000000, 0.000000)"), std::string::npos) << none.out;
  const auto wells = export_test::Run_Tool("ogrinfo", {"-ro", "-al", QString::fromStdString((folder / "wells.shp").string())});
  EXPECT_NE(wells.out.find("Feature Count: 3"), std::string::npos);
  EXPECT_NE(wells.out.find("VALUE (Real) = 110.500"), std::string::npos) << wells.out;
  const auto path = export_test::Run_Tool("ogrinfo", {"-ro", "-al", QString::fromStdString((folder / "path.shp").string())});
  EXPECT_NE(path.out.find("VALUE (Real) = -7.500"), std::string::npos) << path.out;

  // Texts outside ASCII come back as written (those the code page has) once
  // the reader knows the table's code page; an older code page file naming
  // another encoding does not outlive the set it belonged to.
  ov_test::write_file(folder / "names.cpg", "UTF-8");
  {
    TShapeFile names((folder / "names").string(), two_fields(), shpPoint);
    names.WritePoint(1, 2, {TShapeValue::Of("Höhe € Straße"), TShapeValue::Of(1.0)});
    names.CloseShapeFiles();
  }
  const auto named = export_test::Run_Tool("ogrinfo", {"-ro", "-al", QString::fromStdString((folder / "names.shp").string())});
  ASSERT_EQ(named.exit_code, 0) << named.err;
  EXPECT_NE(named.out.find("NAME (String) = Höhe € Straße"), std::string::npos) << named.out;
}
