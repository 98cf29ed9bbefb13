// The drawing targets of the scene exports fed directly, as scene objects
// feed them, and the files checked with the readers their users use.

#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "platform/errors/ov_error.h"
#include "core/zardoz_fixture.h"
#include "export_tools.h"
#include "platform/zip_archive.h"
#include "plot2d/raster32.h"
#include "Scenaro3D/exports/draw_collada.h"
#include "Scenaro3D/exports/draw_dxf.h"
#include "Scenaro3D/exports/draw_shape.h"
#include "Scenaro3D/exports/kmz_package.h"
#include "support/test_environment.h"

using export_test::Le32;
using export_test::Le64;

namespace {

std::vector<std::string> split_lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::vector<std::string> dxf_entities(const std::filesystem::path& file) {
  const auto run = export_test::Run_Tool("/usr/bin/python3", {OV_DXF_ENTITIES, QString::fromStdString(file.string())});
  EXPECT_EQ(run.exit_code, 0) << run.err;
  return split_lines(run.out);
}

void draw(TDrawBase& target, std::uint32_t mode, const std::vector<std::array<double, 3>>& vertices) {
  target.GBegin(mode);
  for (const auto& v : vertices) target.Vertex3d(v[0], v[1], v[2]);
  target.GEnd();
}

// Vertex k of a test primitive: (k, 100 + k, 10 k) in drawing axes.
std::vector<std::array<double, 3>> run_of(int n) {
  std::vector<std::array<double, 3>> out;
  for (int k = 0; k < n; ++k) out.push_back({double(k), 100.0 + k, 10.0 * k});
  return out;
}

}  // namespace

TEST(dxf_target, colour_numbers_and_layer_names) {
  struct TCase {
    int red, green, blue, number;
  };
  for (const TCase& c : {TCase{255, 0, 0, 10}, TCase{128, 128, 128, 7}, TCase{255, 128, 128, 11},
                         TCase{255, 0, 16, 10}, TCase{0, 0, 255, 170}, TCase{0, 60, 0, 7}, TCase{0, 255, 0, 90}})
    EXPECT_EQ(Dxf_Colour_Number(c.red | (c.green << 8) | (c.blue << 16)), c.number)
        << c.red << "," << c.green << "," << c.blue;
  EXPECT_EQ(Dxf_Layer_Name("Well: A/1"), "Well A1");
  EXPECT_EQ(Dxf_Layer_Name(" */: "), "0");
}

TEST(dxf_target, primitives_become_entities_that_ezdxf_reads) {
  ov_test::ScopedEnvironment environment;
  ov_test::TempFolder folder;
  const auto file = folder / "scene.dxf";
  {
    TDrawDXF target(file.string());
    // Extents with a diagonal of 1000: pen width 2 gives 2 x 100 / 4800.
    target.InitHeader("", false, 0, 0, 600, 0, 800, 0, 0);
    target.SetObjName("Well: A/1");
    target.Color3f(1, 0, 0, 0);
    target.Normal3d(0, 1, 0);  // ignored by this target
    draw(target, scene_gl::TRIANGLE_FAN, run_of(4));
    draw(target, scene_gl::QUAD_STRIP, run_of(6));
    target.LineWidth(2);
    draw(target, scene_gl::LINE_STRIP, run_of(1));
    draw(target, scene_gl::LINES, run_of(3));  // the odd vertex is dropped
    target.LineWidth(1);  // no widths from here on
    target.SetObjName("*/");
    target.Vertex3d(1, 2, 3);  // before any primitive: written with the next
    draw(target, scene_gl::POINTS, {});
    target.RasterPos3d(5, 6, 7);
    target.ScaleF(2.5, 2.5, 2.5);
    const std::u16string text = u"Top";
    target.CallLists(3, 0x1403, text.c_str());
    target.Close();
  }
  const std::string bytes = ov_test::read_file(file);
  EXPECT_NE(bytes.find(" 39\r\n0.041666666666667\r\n"), std::string::npos);
  EXPECT_NE(bytes.find(" 40\r\n0.041666666666667\r\n 41\r\n0.041666666666667\r\n"), std::string::npos);
  EXPECT_NE(bytes.find("$EXTMAX\r\n 10\r\n600.000000000000000\r\n"), std::string::npos);
  const std::vector<std::string> expected = {
      "3DFACE|Well A1|10|0,0,100 1,10,101 2,20,102 2,20,102",
      "3DFACE|Well A1|10|0,0,100 2,20,102 3,30,103 3,30,103",
      "3DFACE|Well A1|10|0,0,100 3,30,103 1,10,101 1,10,101",
      "3DFACE|Well A1|10|0,0,100 1,10,101 3,30,103 2,20,102",
      "3DFACE|Well A1|10|2,20,102 3,30,103 5,50,105 4,40,104",
      "POLYLINE-open|Well A1|10|0,0,100",
      "LINE|Well A1|10|0,0,100 1,10,101",
      "POINT|0|10|1,3,2",
      "TEXT:Top|0|10|5,7,6",
  };
  EXPECT_EQ(dxf_entities(file), expected);

  // One layer and one colour for every entity when the dialog asks for them.
  const auto fixed = folder / "fixed.dxf";
  {
    TDrawDXF target(fixed.string());
    target.InitHeader("Export", true, 0x0000FF, 0, 1, 0, 1, 0, 1);
    target.SetObjName("Ignored");
    target.Color3f(0, 1, 0, 0);
    draw(target, scene_gl::TRIANGLES, run_of(7));
    draw(target, scene_gl::POLYGON, run_of(4));
    target.Close();
  }
  EXPECT_EQ(dxf_entities(fixed),
            (std::vector<std::string>{"3DFACE|Export|10|0,0,100 1,10,101 2,20,102 2,20,102",
                                      "3DFACE|Export|10|3,30,103 4,40,104 5,50,105 5,50,105",
                                      "POLYLINE-closed|Export|10|0,0,100 1,10,101 2,20,102 3,30,103"}));
  // A folder that does not exist is reported with the file name.
  try {
    TDrawDXF target((folder / "no" / "such.dxf").string());
    FAIL();
  } catch (const EOvError& e) {
    EXPECT_NE(std::string(e.what()).find(" opening "), std::string::npos);
  }
}

// A caption or a text with a line break must not end its value's line: the
// group codes after it would be read as values and the file no further.
TEST(dxf_target, line_breaks_in_captions_and_texts_keep_the_file_readable) {
  ov_test::ScopedEnvironment environment;
  ov_test::TempFolder folder;
  const auto file = folder / "breaks.dxf";
  {
    TDrawDXF target(file.string());
    target.InitHeader("", false, 0, 0, 10, 0, 10, 0, 10);
    target.SetObjName("Well\r\nA-1\t");
    target.Color3f(1, 0, 0, 0);
    draw(target, scene_gl::TRIANGLES, run_of(3));
    target.RasterPos3d(5, 6, 7);
    target.ScaleF(2.5, 2.5, 2.5);
    const std::u16string text = u"Top\nBase";
    target.CallLists(8, 0x1403, text.c_str());
    target.Close();
  }
  EXPECT_EQ(dxf_entities(file), (std::vector<std::string>{"3DFACE|WellA-1|10|0,0,100 1,10,101 2,20,102 2,20,102",
                                                          "TEXT:Top Base|WellA-1|10|5,7,6"}));
}

// Captions, the export's layer and texts keep every character: those of the
// file's code page (Windows-1252, which readers assume when none is
// declared) as its bytes, the others as "\\U+XXXX" escapes, never as "?" or
// as UTF-8 bytes that a reader takes for other letters. A caret stays a
// caret instead of starting a control code.
TEST(dxf_target, texts_and_layers_keep_characters_outside_the_code_page) {
  ov_test::ScopedEnvironment environment;
  ov_test::TempFolder folder;
  const std::u16string text = u"Zo\u00EB \u5317 <a & b> Cu^2";
  const std::string text_utf8 = "Zo\u00EB \u5317 <a & b> Cu^2";
  for (const bool fixed_layer : {false, true}) {
    SCOPED_TRACE(fixed_layer ? "layer of the export" : "layers of the captions");
    const auto file = folder / "labels.dxf";
    {
      TDrawDXF target(file.string());
      target.InitHeader(fixed_layer ? "Zo\u00EB \u5317" : "", false, 0, 0, 10, 0, 10, 0, 10);
      target.SetObjName("Zo\u00EB \u5317");
      target.Color3f(1, 0, 0, 0);
      draw(target, scene_gl::POINTS, run_of(1));
      target.RasterPos3d(5, 6, 7);
      target.ScaleF(2.5, 2.5, 2.5);
      target.CallLists(static_cast<std::int32_t>(text.size()), 0x1403, text.c_str());
      target.Close();
    }
    const std::string bytes = ov_test::read_file(file);
    EXPECT_NE(bytes.find("\r\nZo\xEB \\U+5317\r\n"), std::string::npos);
    EXPECT_EQ(bytes.find('?'), std::string::npos);
    EXPECT_EQ(dxf_entities(file), (std::vector<std::string>{"POINT|Zo\u00EB \u5317|10|0,0,100",
                                                            "TEXT:" + text_utf8.substr(0, text_utf8.size() - 2) +
                                                                "^ 2|Zo\u00EB \u5317|10|5,7,6"}));
    // GDAL reads the code page's characters and turns "^ " back into a caret
    // (it decodes "\\U+" escapes in MTEXT only, so the middle is not checked).
    const auto ogr = export_test::Run_Tool("ogrinfo", {"-ro", "-al", QString::fromStdString(file.string())});
    ASSERT_EQ(ogr.exit_code, 0) << ogr.err;
    EXPECT_NE(ogr.out.find("Text (String) = Zo\u00EB "), std::string::npos) << ogr.out;
    EXPECT_NE(ogr.out.find(" <a & b> Cu^2\n"), std::string::npos) << ogr.out;
  }
}

TEST(shape_target, filled_primitives_become_polygonz_records) {
  ov_test::ScopedEnvironment environment;
  ov_test::TempFolder folder;
  const auto base = folder / "faces";
  {
    TDrawShape target(base.string());
    target.SetObjName("");
    draw(target, scene_gl::LINES, run_of(2));  // nothing, but the headers are PolygonZ
    target.GBegin(scene_gl::TRIANGLE_STRIP);
    target.Color4f(1, 0, 0, 1, 42.5);
    for (const auto& v : run_of(5)) target.Vertex3d(v[0], v[1], v[2]);
    target.GEnd();
    target.SetObjName("Fan");
    draw(target, scene_gl::TRIANGLE_FAN, run_of(5));
    draw(target, scene_gl::TRIANGLES, run_of(7));
    draw(target, scene_gl::QUADS, run_of(6));
    draw(target, scene_gl::POLYGON, run_of(4));
    EXPECT_EQ(target.RecordCount(), 3 + 3 + 2 + 1 + 1);
    target.Close();
  }
  // A target freed without Close leaves no file behind.
  { TDrawShape abandoned((folder / "abandoned").string()); }
  EXPECT_FALSE(std::filesystem::exists(folder / "abandoned.shp"));
  const auto run = export_test::Run_Tool("ogrinfo", {"-ro", "-al", QString::fromStdString(base.string() + ".shp")});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_NE(run.out.find("Feature Count: 10"), std::string::npos) << run.out;
  // The strip's records: the last three vertices in slot order, ring closed;
  // a vertex (x, elevation, northing) becomes X x, Y northing, Z elevation.
  EXPECT_NE(run.out.find("MODEL_NAME (String) = Empty\n  VALUE (Real) = 42.500000\n"
                         "  POLYGON ZM ((0 0 100 0,1 10 101 0,2 20 102 0,0 0 100 0))"),
            std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("POLYGON ZM ((3 30 103 0,1 10 101 0,2 20 102 0,3 30 103 0))"), std::string::npos);
  // Fans keep the centre: the third record is centre, vertex 3, vertex 4.
  EXPECT_NE(run.out.find("POLYGON ZM ((0 0 100 0,3 30 103 0,4 40 104 0,0 0 100 0))"), std::string::npos);
  // A polygon A B C D is written D A B C D, with blank attributes.
  EXPECT_NE(run.out.find("MODEL_NAME (String) = (null)\n  VALUE (Real) = (null)\n"
                         "  POLYGON ZM ((3 30 103 0,0 0 100 0,1 10 101 0,2 20 102 0,3 30 103 0))"),
            std::string::npos);
}

TEST(collada_models, groups_become_triangles_in_place) {
  TdaeModel models;
  TdaeColors colours;
  TKMZ kmz("unused.kmz", models, colours, -105, 40, 5, true, 120, 200, 1, 1, 2, true, true, true);
  TDrawCollada target(kmz);
  // Offset 5, zmin 120, zscale 2: elevation 150 lands at 65.
  EXPECT_FLOAT_EQ(target.Place(-105, 150, 40).z, 65);
  EXPECT_FLOAT_EQ(target.Place(-105, 150, 40).x, 0);
  // One hundredth of a degree north: about 1112 m.
  EXPECT_NEAR(target.Place(-105, 150, 40.01).y, 6371009 * 0.01 * M_PI / 180, 0.01);
  const auto draw_group = [&](std::uint32_t mode, int n) {
    target.GBegin(mode);
    for (int k = 0; k < n; ++k) target.Vertex3d(-105 + k * 1E-4, 150, 40);
    target.GEnd();
  };
  target.Color3f(0.5, 0.25, 1, 0);
  draw_group(scene_gl::TRIANGLE_STRIP, 5);
  draw_group(scene_gl::TRIANGLE_STRIP, 3);
  draw_group(scene_gl::QUADS, 6);
  draw_group(scene_gl::TRIANGLE_FAN, 5);
  draw_group(scene_gl::LINES, 4);    // no triangles
  draw_group(scene_gl::POLYGON, 4);  // untextured polygons give none either
  target.Color3f(0.5, 0.25, 1, 0);   // the same colour is added once
  target.Color4f(0, 1, 0, 0.2f, 0);
  EXPECT_EQ(colours.Count(), 3);
  EXPECT_EQ(colours.IndexOf(0, 0, 0), 0);
  target.TexCoord2d(0.25, 0.1);
  std::unique_ptr<TdaeBase> model = target.SaveTodaeModel(0, "A", colours);
  ASSERT_TRUE(model);
  EXPECT_EQ(model->TriangleCount(), 3 + 1 + 2 + 3);
  EXPECT_EQ(model->id, "Tri-A-0");
  EXPECT_EQ(Kmz_Model_Base_Name("Tri-Surface 1-0"), "TriSurface10");
  double s = 0, t = 1;
  colours.Add(T3DColor{0, 0, 1, 1});
  colours.CalculateSTCoords(2, s, t);
  EXPECT_EQ(s, 0.625);
  EXPECT_EQ(t, 0);
  // Nothing left: a second model of the same target is none.
  EXPECT_FALSE(target.SaveTodaeModel(1, "B", colours));

  // 50,000 triangles are written as three chunks of 21,845, 21,845 and 6,310.
  TdaeTriangleGroup big(0, "big");
  big.Items.resize(50000);
  std::vector<int> chunks;
  while (!big.Done()) {
    pugi::xml_document doc;
    big.WriteMesh(doc.append_child("mesh"), colours, false);
    chunks.push_back(doc.child("mesh").child("triangles").attribute("count").as_int());
    // Each chunk numbers its corners from 0.
    EXPECT_EQ(std::string(doc.child("mesh").child("triangles").child_value("p")).substr(0, 4), "0 0\n");
  }
  EXPECT_EQ(chunks, (std::vector<int>{21845, 21845, 6310}));
}

TEST(kmz_package, entries_placemarks_and_the_readers) {
  ov_test::ScopedEnvironment environment;
  ov_test::TempFolder folder;
  const std::string file = (folder / "scene.kmz").string();
  TdaeModel models;
  TdaeColors colours;
  TKMZ kmz(file, models, colours, -105, 40, 0, true, 100, 105, 1, 1, 1, true, true, true);
  // Two untextured objects: one triangle each, drawn at the origin corner.
  for (const char* name : {"A", "B"}) {
    TDrawCollada target(kmz);
    target.Color3f(name[0] == 'A' ? 1.0f : 0.0f, 0, 1, 0);
    target.Normal3d(0, 1, 0);
    target.GBegin(scene_gl::TRIANGLES);
    target.Vertex3d(-105, 100, 40);
    target.Vertex3d(-104.999, 100, 40);
    target.Vertex3d(-105, 105, 40.001);
    target.GEnd();
    models.push_back(target.SaveTodaeModel(static_cast<std::int32_t>(models.size()), name, colours));
  }
  kmz.InitializeZip();
  kmz.AddModels();
  kmz.FinalizeZip();
  EXPECT_EQ(kmz.EntryNames(), (std::vector<std::string>{"scene.kmz.png", "TriA0.dae", "TriB1.dae", "texture.txt", "doc.kml"}));
  platform::TZipReader zip(file);
  std::vector<std::string> names;
  for (const platform::TZipEntry& entry : zip.Entries()) names.push_back(entry.Name);
  EXPECT_EQ(names, kmz.EntryNames());
  const std::string kml = zip.Read(zip.Entries().size() - 1);
  EXPECT_NE(kml.find("<range>1000</range>"), std::string::npos);  // a range of 5 m is below 100
  EXPECT_NE(kml.find("<altitudeMode>relativeToGround</altitudeMode>"), std::string::npos);
  EXPECT_EQ(zip.Read(3), "scene.kmz.png scene.kmz.png");

  // GDAL's KML driver reads the document with one placemark per model.
  const auto doc_kml = folder / "doc.kml";
  ov_test::write_file(doc_kml, kml);
  const auto ogr = export_test::Run_Tool("ogrinfo", {"-ro", "-al", "-so", QString::fromStdString(doc_kml.string())});
  ASSERT_EQ(ogr.exit_code, 0) << ogr.err;
  EXPECT_NE(ogr.out.find("Feature Count: 2"), std::string::npos) << ogr.out;

  // assimp reads a model: one mesh of one triangle, its corners in metres.
  const auto dae = folder / "TriA0.dae";
  ov_test::write_file(dae, zip.Read(1));
  const auto info = export_test::Run_Tool("assimp", {"info", QString::fromStdString(dae.string())});
  ASSERT_EQ(info.exit_code, 0) << info.err << info.out;
  EXPECT_NE(info.out.find("Meshes:             1"), std::string::npos) << info.out;
  EXPECT_NE(info.out.find("Faces:              1"), std::string::npos) << info.out;
  const std::string model_text = zip.Read(1);
  // Corners are written C, B, A: the first is 0.001 degree north of the origin.
  EXPECT_NE(model_text.find("0 111.19508") , std::string::npos) << model_text.substr(0, 2000);

  // With the automatic offset off the placemarks are absolute.
  TdaeModel one;
  TKMZ absolute((folder / "abs.kmz").string(), one, colours, 0, 0, 0, true, 0, 20, 1, 1, 1, false, false, false);
  {
    TDrawCollada target(absolute);
    target.GBegin(scene_gl::TRIANGLES);
    for (const double x : {0.0, 0.001, 0.0}) target.Vertex3d(x, 0, x == 0.001 ? 0 : 0.001);
    target.GEnd();
    one.push_back(target.SaveTodaeModel(0, "C", colours));
  }
  absolute.InitializeZip();
  absolute.AddModels();
  absolute.FinalizeZip();
  platform::TZipReader abs_zip((folder / "abs.kmz").string());
  const std::string abs_kml = abs_zip.Read(abs_zip.Entries().size() - 1);
  EXPECT_NE(abs_kml.find("<range>200</range>"), std::string::npos);
  EXPECT_NE(abs_kml.find("<altitudeMode>absolute</altitudeMode>"), std::string::npos);
}

// The vertical exaggeration goes into the models' vertices once; the
// placemarks do not scale the models by it again.
TEST(kmz_package, the_vertical_exaggeration_is_applied_once) {
  ov_test::ScopedEnvironment environment;
  ov_test::TempFolder folder;
  const std::string file = (folder / "tall.kmz").string();
  TdaeModel models;
  TdaeColors colours;
  // zmin 100, zscale 3, offset 2: a corner 10 m above the lowest lands at 32.
  TKMZ kmz(file, models, colours, -105, 40, 2, true, 100, 110, 1, 1, 3, false, true, true);
  {
    TDrawCollada target(kmz);
    target.GBegin(scene_gl::TRIANGLES);
    target.Vertex3d(-105, 100, 40);
    target.Vertex3d(-104.999, 100, 40);
    target.Vertex3d(-105, 110, 40.001);
    target.GEnd();
    models.push_back(target.SaveTodaeModel(0, "T", colours));
  }
  kmz.InitializeZip();
  kmz.AddModels();
  kmz.FinalizeZip();
  platform::TZipReader zip(file);
  const std::string model = zip.Read(1);
  EXPECT_NE(model.find(" 32\n"), std::string::npos) << model.substr(0, 3000);
  const std::string kml = zip.Read(zip.Entries().size() - 1);
  const std::size_t scale = kml.find("<Scale>");
  ASSERT_NE(scale, std::string::npos) << kml;
  EXPECT_NE(kml.find("<z>1.0</z>", scale), std::string::npos) << kml;
}

class KmzImageTest : public ov_test::ZardozTest {};

TEST_F(KmzImageTest, a_textured_polygon_packs_its_image) {
  ov_test::TempFolder folder;
  // A 2 x 2 PNG drawn on a square, as images and drape grids draw.
  const auto image = folder / "Air Photo.png";
  {
    QImage picture(2, 2, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(QString::fromStdString(image.string())));
  }
  const std::string file = (folder / "photo.kmz").string();
  TdaeModel models;
  TdaeColors colours;
  TKMZ kmz(file, models, colours, 10, 50, 0, true, 0, 1, 1, 1, 1, false, false, false);
  {
    TDrawCollada target(kmz);
    target.TexImage2D(0, 0, 4, 2, 2, 0, 0, 0, nullptr, image.string());
    target.GBegin(scene_gl::POLYGON);
    const double corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (const auto& c : corners) {
      target.TexCoord2d(c[0], c[1]);
      target.Vertex3d(10 + c[0] * 1E-3, 0, 50 + c[1] * 1E-3);
    }
    target.GEnd();
    std::unique_ptr<TdaeBase> model = target.SaveTodaeModel(0, "Photo", colours);
    ASSERT_TRUE(model);
    EXPECT_EQ(model->id, "TriR-Photo-0");
    EXPECT_EQ(model->TriangleCount(), 2);
    models.push_back(std::move(model));
  }
  kmz.InitializeZip();
  kmz.AddModels();
  kmz.FinalizeZip();
  EXPECT_EQ(kmz.EntryNames(),
            (std::vector<std::string>{"photo.kmz.png", "TriRPhoto0.dae", "texture.txt", "Air Photo.png", "doc.kml"}));
  platform::TZipReader zip(file);
  EXPECT_EQ(zip.Read(2), "photo.kmz.png photo.kmz.png\r\nAir Photo.png Air Photo.png");
  const std::string dae = zip.Read(1);
  EXPECT_NE(dae.find("<init_from>Air Photo.png</init_from>"), std::string::npos);
  // Texture coordinates are stored with T turned over: (0, 1) becomes (0, 0).
  EXPECT_NE(dae.find("<float_array id=\"mesh-geometry-uv-array\" count=\"12\">"), std::string::npos) << dae;
  ov_test::write_file(folder / "TriRPhoto0.dae", dae);
  ov_test::write_file(folder / "Air Photo.png", zip.Read(3));
  const auto info = export_test::Run_Tool("assimp", {"info", QString::fromStdString((folder / "TriRPhoto0.dae").string())});
  ASSERT_EQ(info.exit_code, 0) << info.err;
  EXPECT_NE(info.out.find("Faces:              2"), std::string::npos) << info.out;
  // A missing image is reported and the object exported without texture.
  TDrawCollada missing(kmz);
  missing.TexImage2D(0, 0, 4, 2, 2, 0, 0, 0, nullptr, (folder / "none.png").string());
  missing.GBegin(scene_gl::POLYGON);
  for (int k = 0; k < 4; ++k) {
    missing.TexCoord2d(0, 0);
    missing.Vertex3d(10, 0, 50);
  }
  missing.GEnd();
  EXPECT_FALSE(missing.SaveTodaeModel(1, "None", colours));
  ASSERT_FALSE(face.boxes.empty());
  EXPECT_EQ(face.boxes.back().lines.at(0), "Unable to find the image [" + (folder / "none.png").string() + "].");
}

// A drape of more triangles than one model file holds is written in several
// files, each naming the drawn image: the image, a temporary file, is packed
// once and only then removed.
TEST_F(KmzImageTest, a_drawn_texture_shared_by_several_chunks_is_packed_once) {
  ov_test::TempFolder folder;
  const std::string file = (folder / "drape.kmz").string();
  TdaeModel models;
  TdaeColors colours;
  TKMZ kmz(file, models, colours, 10, 50, 0, true, 0, 1, 1, 1, 1, false, false, false);
  TRaster32 raster;
  raster.Width = raster.Height = 2;
  raster.Bits.assign(4, TRgb{0, 0, 255});
  {
    TDrawCollada target(kmz);
    target.TexImage2D(0, 0, 4, 2, 2, 0, 0, 0, nullptr, raster);
    // Two triangles per quadrilateral: one more than a model file holds.
    const int quads = Dae_Chunk_Triangles / 2 + 1;
    for (int q = 0; q < quads; ++q) {
      target.GBegin(scene_gl::POLYGON);
      const double corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
      for (const auto& c : corners) {
        target.TexCoord2d(c[0], c[1]);
        target.Vertex3d(10 + (q + c[0]) * 1E-5, 0, 50 + c[1] * 1E-5);
      }
      target.GEnd();
    }
    std::unique_ptr<TdaeBase> model = target.SaveTodaeModel(0, "Drape", colours);
    ASSERT_TRUE(model);
    ASSERT_GT(model->TriangleCount(), Dae_Chunk_Triangles);
    models.push_back(std::move(model));
  }
  kmz.InitializeZip();
  kmz.AddModels();
  ASSERT_NO_THROW(kmz.FinalizeZip());
  platform::TZipReader zip(file);
  std::vector<std::string> names;
  for (const platform::TZipEntry& entry : zip.Entries()) names.push_back(entry.Name);
  ASSERT_EQ(names.size(), 6u);
  EXPECT_EQ(names[1], "TriRDrape0.dae");
  EXPECT_EQ(names[2], "TriRDrape097.dae");
  // Both model files use the one packed picture: the drawn 2 x 2 image.
  const std::string image = names[4];
  EXPECT_NE(image.find("ge_temp"), std::string::npos) << image;
  for (std::size_t k : {1u, 2u})
    EXPECT_NE(zip.Read(k).find("<init_from>" + image + "</init_from>"), std::string::npos) << k;
  ov_test::write_file(folder / "packed.png", zip.Read(4));
  const QImage picture(QString::fromStdString((folder / "packed.png").string()));
  EXPECT_EQ(picture.size(), QSize(2, 2));
}

// Names of scene objects and images become entry names and links of the
// package; a link is a URL, in which "#" starts a fragment, "?" a query and
// "%" an escape. Every link must name its entry as it stands.
TEST_F(KmzImageTest, links_name_their_entries_whatever_the_object_is_called) {
  ov_test::TempFolder folder;
  const auto image = folder / "Site #2 50%?.png";
  {
    QImage picture(2, 2, QImage::Format_RGB32);
    picture.fill(Qt::green);
    ASSERT_TRUE(picture.save(QString::fromStdString(image.string()), "PNG"));
  }
  const std::string file = (folder / "names #1.kmz").string();
  TdaeModel models;
  TdaeColors colours;
  TKMZ kmz(file, models, colours, 10, 50, 0, true, 0, 1, 1, 1, 1, false, false, false);
  {
    TDrawCollada target(kmz);
    target.GBegin(scene_gl::TRIANGLES);
    for (const double x : {0.0, 1E-4, 0.0}) target.Vertex3d(10 + x, 0, x == 0 ? 50 : 50 + 1E-4);
    target.GEnd();
    models.push_back(target.SaveTodaeModel(0, "MW #3 & 50% ?", colours));
  }
  {
    TDrawCollada target(kmz);
    target.TexImage2D(0, 0, 4, 2, 2, 0, 0, 0, nullptr, image.string());
    target.GBegin(scene_gl::POLYGON);
    const double corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (const auto& c : corners) {
      target.TexCoord2d(c[0], c[1]);
      target.Vertex3d(10 + c[0] * 1E-3, 0, 50 + c[1] * 1E-3);
    }
    target.GEnd();
    models.push_back(target.SaveTodaeModel(1, "Photo", colours));
  }
  kmz.InitializeZip();
  kmz.AddModels();
  kmz.FinalizeZip();
  platform::TZipReader zip(file);
  std::vector<std::string> names;
  for (const platform::TZipEntry& entry : zip.Entries()) names.push_back(entry.Name);
  const auto links = [](const std::string& text, const std::string& tag) {
    std::vector<std::string> found;
    const std::string open = "<" + tag + ">";
    for (std::size_t at = text.find(open); at != std::string::npos; at = text.find(open, at + 1)) {
      const std::size_t start = at + open.size();
      found.push_back(text.substr(start, text.find('<', start) - start));
    }
    return found;
  };
  std::vector<std::string> linked = links(zip.Read(names.size() - 1), "href");
  for (std::size_t k = 0; k < names.size(); ++k)
    if (names[k].size() > 4 && names[k].substr(names[k].size() - 4) == ".dae")
      for (const std::string& name : links(zip.Read(k), "init_from"))
        if (name.find('.') != std::string::npos) linked.push_back(name);
  ASSERT_EQ(linked.size(), 4u);  // two models, the strip texture and the photo
  for (std::string link : linked) {
    EXPECT_EQ(link.find_first_of("#?%"), std::string::npos) << link;
    for (std::size_t at = link.find("&amp;"); at != std::string::npos; at = link.find("&amp;", at + 1))
      link.replace(at, 5, "&");
    EXPECT_NE(std::find(names.begin(), names.end(), link), names.end()) << link;
  }
}
