// DXF drawings read into a scene document: a file written by ezdxf with
// every entity kind the reader takes (and a text it passes over), small
// hand-written files for the edge cases, and the reader's failures.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <vector>

#include "Scenaro3D/dxf_reader.h"
#include "Scenaro3D/scene_document.h"
#include "core/zardoz_fixture.h"
#include "grid_formats/grid_format_drivers.h"
#include "grid_formats/grid_formats.h"
#include "modeling/grid/grd.h"
#include "Scenaro3D/exports/draw_dxf.h"

namespace fs = std::filesystem;

namespace {

struct TDxfPoint {
  double x, y, z;
};

std::vector<TDxfPoint> vertices(pugi::xml_node element) {
  std::vector<TDxfPoint> points;
  for (pugi::xml_node v : element.children("VERTEX_3D"))
    points.push_back({v.child("X").text().as_double(), v.child("Y").text().as_double(), v.child("Z").text().as_double()});
  return points;
}

void expect_point(const TDxfPoint& p, double x, double y, double z) {
  EXPECT_NEAR(p.x, x, 1e-9);
  EXPECT_NEAR(p.y, y, 1e-9);
  EXPECT_NEAR(p.z, z, 1e-9);
}

std::string colour_of(pugi::xml_node element) {
  const pugi::xml_node c = element.child("COLOR");
  return std::to_string(c.attribute("Red").as_int()) + "," + std::to_string(c.attribute("Green").as_int()) + "," +
         std::to_string(c.attribute("Blue").as_int());
}

}  // namespace

class DxfImportTest : public ov_test::ZardozTest {
 protected:
  fs::path folder = environment.root();

  std::string scene_file() const {
    const std::string name = (folder / "scene.Du3Z").string();
    std::ofstream(name) << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<S3D><GROUP Name=\"Data\" Enabled=\"y\"/></S3D>\n";
    return name;
  }

  // The group the reader added, read back from the scene file it wrote.
  pugi::xml_node import(const fs::path& dxf, bool three_d, double number, TColor colour,
                        std::vector<std::string>* warnings = nullptr, bool abort_on_warning = false) {
    TDxf_Reader reader(scene_file(), colour, number, three_d, dxf.string());
    reader.OnUnexpectedEntity = [&](const std::string& message) {
      if (warnings) warnings->push_back(message);
      return abort_on_warning;
    };
    std::string result;
    reader.Process_DXF(result);
    EXPECT_TRUE(fs::exists(result));
    Load_Scene_File(result, document);
    fs::remove(result);
    return document.document_element().child("GROUP").child("GROUP");
  }

  fs::path write(const std::string& name, const std::string& text) const {
    const fs::path path = folder / name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }

  pugi::xml_document document;
};

TEST_F(DxfImportTest, EzdxfDrawingImportsWithItsGeometry) {
  const fs::path dxf = folder / "drawing.dxf";
  const fs::path script = folder / "make.py";
  std::ofstream(script) << R"(import sys, ezdxf
doc = ezdxf.new('R2000')
msp = doc.modelspace()
msp.add_line((1, 2, 3), (4, 5, 6), dxfattribs={'layer': 'Road', 'color': 1})
msp.add_3dface([(0, 0, 1), (10, 0, 1), (10, 10, 2), (0, 10, 2)], dxfattribs={'layer': 'Face'})
msp.add_3dface([(0, 0, 0), (5, 0, 0), (5, 5, 5), (5, 5, 5)], dxfattribs={'layer': 'Tri'})
msp.add_lwpolyline([(0, 0), (10, 0), (10, 10)], close=True, dxfattribs={'layer': 'Lw', 'elevation': 7})
msp.add_polyline2d([(0, 0), (3, 0), (3, 3)], close=True, dxfattribs={'layer': 'P2'})
msp.add_polyline3d([(0, 0, 1), (1, 1, 2), (2, 0, 3)], dxfattribs={'layer': 'P3', 'color': 5})
mesh = msp.add_polymesh((2, 3), dxfattribs={'layer': 'Grid'})
for m in range(2):
    for n in range(3):
        mesh.set_mesh_vertex((m, n), (n * 10, m * 10, m + n))
face = msp.add_polyface(dxfattribs={'layer': 'Faces'})
face.append_face([(0, 0, 0), (1, 0, 0), (1, 1, 1), (0, 1, 1)])
msp.add_circle((5, 5, 2), radius=3, dxfattribs={'layer': 'Ring', 'color': 3})
msp.add_text('Label', dxfattribs={'layer': 'Notes', 'insert': (1, 1)})
doc.saveas(sys.argv[1])
)";
  ASSERT_EQ(std::system(("/usr/bin/python3 " + script.string() + " " + dxf.string()).c_str()), 0);
  std::vector<std::string> warnings;
  const pugi::xml_node group = import(dxf, true, 100, 0x000000, &warnings);
  ASSERT_TRUE(group);
  EXPECT_STREQ(group.attribute("Name").value(), "drawing.dxf");
  // The text is passed over with one warning.
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("An unexpected entity [TEXT] has been found.\r\nLine "), std::string::npos);

  std::map<std::string, std::vector<pugi::xml_node>> by_name;
  for (pugi::xml_node e : group.children())
    if (e.child("NAME")) by_name[e.child_value("NAME")].push_back(e);

  const pugi::xml_node line = by_name["Road"].at(0);
  EXPECT_STREQ(line.name(), "LINE");
  EXPECT_EQ(colour_of(line), "255,0,0");
  ASSERT_EQ(vertices(line).size(), 2u);
  expect_point(vertices(line)[0], 1, 2, 103);
  expect_point(vertices(line)[1], 4, 5, 106);

  // A four-cornered face: two triangles; one whose fourth corner repeats the third: one.
  ASSERT_EQ(by_name["Face"].size(), 2u);
  expect_point(vertices(by_name["Face"][0])[2], 10, 10, 102);
  expect_point(vertices(by_name["Face"][1])[2], 0, 10, 102);
  ASSERT_EQ(by_name["Tri"].size(), 1u);
  EXPECT_STREQ(by_name["Tri"][0].name(), "TRIANGLE");

  // A closed light-weight polyline of three vertices gets the first again.
  const std::vector<TDxfPoint> lw = vertices(by_name["Lw"].at(0));
  ASSERT_EQ(lw.size(), 4u);
  expect_point(lw[3], 0, 0, 107);
  const std::vector<TDxfPoint> p2 = vertices(by_name["P2"].at(0));
  ASSERT_EQ(p2.size(), 4u);
  expect_point(p2[2], 3, 3, 100);
  const std::vector<TDxfPoint> p3 = vertices(by_name["P3"].at(0));
  ASSERT_EQ(p3.size(), 3u);
  expect_point(p3[2], 2, 0, 103);
  EXPECT_EQ(colour_of(by_name["P3"][0]), "0,0,255");

  // The polygon mesh: two rows of three, three columns of two.
  pugi::xml_node rows, columns;
  for (pugi::xml_node g : group.children("GROUP")) {
    if (std::string(g.attribute("Name").value()) == "E/W Lines") rows = g;
    if (std::string(g.attribute("Name").value()) == "N/S Lines") columns = g;
  }
  ASSERT_TRUE(rows && columns);
  std::vector<pugi::xml_node> row_lines(rows.children("POLYLINE").begin(), rows.children("POLYLINE").end());
  std::vector<pugi::xml_node> column_lines(columns.children("POLYLINE").begin(), columns.children("POLYLINE").end());
  ASSERT_EQ(row_lines.size(), 2u);
  ASSERT_EQ(column_lines.size(), 3u);
  EXPECT_EQ(vertices(row_lines[1]).size(), 3u);
  expect_point(vertices(row_lines[1])[2], 20, 10, 103);
  EXPECT_EQ(vertices(column_lines[2]).size(), 2u);
  expect_point(vertices(column_lines[2])[0], 20, 0, 102);

  // The polyface mesh's square face as two triangles on its own corners.
  ASSERT_EQ(by_name["Faces"].size(), 2u);
  expect_point(vertices(by_name["Faces"][0])[0], 0, 0, 100);
  expect_point(vertices(by_name["Faces"][1])[2], 0, 1, 101);

  const pugi::xml_node disks = by_name["Ring"].at(0);
  EXPECT_STREQ(disks.name(), "DISKS");
  const pugi::xml_node disk = disks.child("DISK");
  expect_point(vertices(disk).at(0), 5, 5, 102);
  EXPECT_DOUBLE_EQ(disk.child("RADIUS").text().as_double(), 3);
  EXPECT_DOUBLE_EQ(disk.child("PLUNGE").text().as_double(), 90);
  EXPECT_EQ(colour_of(disk), "0,128,0");
  EXPECT_EQ(by_name.count("Notes"), 0u);
}

TEST_F(DxfImportTest, FlatDrawingsDefaultsAndEdgeCases) {
  const fs::path dxf = write("flat.dxf",
                             "  0\r\nSECTION\r\n  2\r\nHEADER\r\n  0\r\nENDSEC\r\n  0\r\nSECTION\r\n  2\r\nENTITIES\r\n"
                             // A vertex before any polyline is passed over.
                             "  0\r\nVERTEX\r\n 10\r\n1\r\n 20\r\n1\r\n"
                             "  0\r\nLINE\r\n 62\r\n256\r\n 10\r\n0\r\n 20\r\n0\r\n 30\r\n9\r\n 11\r\n1\r\n 21\r\n1\r\n"
                             // A solid with thickness, a rectangle: two triangles.
                             "  0\r\nSOLID\r\n 39\r\n4\r\n 10\r\n0\r\n 20\r\n0\r\n 30\r\n0\r\n 11\r\n2\r\n 21\r\n0\r\n 31\r\n0\r\n"
                             " 12\r\n0\r\n 22\r\n2\r\n 32\r\n0\r\n 13\r\n2\r\n 23\r\n2\r\n 33\r\n0\r\n"
                             "  0\r\nENDSEC\r\n  0\r\nEOF\r\n");
  std::vector<std::string> warnings;
  const pugi::xml_node group = import(dxf, false, 12.5, 0x00FF00, &warnings);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("[VERTEX]"), std::string::npos);
  const pugi::xml_node line = group.child("LINE");
  ASSERT_TRUE(line);
  EXPECT_STREQ(line.child_value("NAME"), "Line");
  // Colour 256 (by layer) takes the default; a flat drawing lies at the elevation.
  EXPECT_EQ(colour_of(line), "0,255,0");
  expect_point(vertices(line)[0], 0, 0, 12.5);
  std::vector<pugi::xml_node> triangles(group.children("TRIANGLE").begin(), group.children("TRIANGLE").end());
  ASSERT_EQ(triangles.size(), 2u);
  expect_point(vertices(triangles[1])[2], 2, 2, 12.5);

  // A LINE without z in 3D mode lies at the offset.
  const fs::path no_z = write("noz.dxf", "0\nSECTION\n2\nENTITIES\n0\nLINE\n10\n0\n20\n0\n11\n5\n21\n5\n0\nENDSEC\n0\nEOF\n");
  const pugi::xml_node moved = import(no_z, true, 5, 0);
  expect_point(vertices(moved.child("LINE"))[1], 5, 5, 5);

  // Only texts: an empty group named after the file.
  const fs::path texts = write("texts.dxf", "0\nSECTION\n2\nENTITIES\n0\nTEXT\n1\nA\n0\nTEXT\n1\nB\n0\nENDSEC\n0\nEOF\n");
  warnings.clear();
  const pugi::xml_node empty = import(texts, true, 0, 0, &warnings);
  EXPECT_EQ(warnings.size(), 1u);
  EXPECT_STREQ(empty.attribute("Name").value(), "texts.dxf");
  EXPECT_FALSE(empty.first_child());
}

TEST_F(DxfImportTest, FailuresNameTheLine) {
  struct TCase {
    const char* text;
    bool abort_on_warning;
    const char* message;
  };
  const TCase cases[] = {
      {"0\nSECTION\n2\nENTITIES\n0\nLINE\n10\n1.5\n20\n2x\n0\nEOF\n", false, "Invalid real number on line 10: 2x"},
      {"0\nSECTION\n2\nENTITIES\n0\nLWPOLYLINE\n70\nx\n0\nEOF\n", false, "Invalid Integer on line 8: x"},
      {"0\nSECTION\n2\nENTITIES\n0\nLINE\nten\n1\n0\nEOF\n", false, "Invalid or missing DXF Group Code on line 7"},
      {"0\nSECTION\n2\nENTITIES\n0\nARC\n0\nEOF\n", true, "Unknown error on line"},
      // A file cut short, and mesh counts more than the file could hold.
      {"0\nSECTION\n2\nENTITIES\n0\nLINE\n10\n1\n20\n1\n11\n2\n21\n", false, "The file ends on line 13"},
      {"0\nSECTION\n2\nENTITIES\n0\nPOLYLINE\n70\n16\n71\n100000\n72\n100000\n0\nSEQEND\n0\nENDSEC\n0\nEOF\n",
       false, "The polygon mesh on line 6 declares 100000 x 100000 vertices"},
  };
  for (const TCase& c : cases) {
    const fs::path dxf = write("bad.dxf", c.text);
    try {
      std::vector<std::string> warnings;
      import(dxf, true, 0, 0, &warnings, c.abort_on_warning);
      ADD_FAILURE() << "no failure for " << c.message;
    } catch (const std::exception& failure) {
      EXPECT_EQ(std::string(failure.what()).rfind(c.message, 0), 0u) << failure.what();
    }
  }
  // A missing file names itself; a scene without a group is refused.
  try {
    TDxf_Reader reader(scene_file(), 0, 0, true, (folder / "none.dxf").string());
    ADD_FAILURE();
  } catch (const std::exception& failure) {
    EXPECT_NE(std::string(failure.what()).find(" - Opening none.dxf"), std::string::npos);
  }
  const fs::path empty_scene = write("empty.Du3Z", "<S3D/>");
  EXPECT_THROW(TDxf_Reader(empty_scene.string(), 0, 0, true, write("ok.dxf", "0\nEOF\n").string()), std::exception);
}

// A scene takes the same colours from a drawing as a plot does, the greys
// at the end of the colour index included.
TEST_F(DxfImportTest, ColourIndexesGiveThePlotReadersColours) {
  const struct {
    int index;
    const char* colour;
  } cases[] = {{1, "255,0,0"},       {40, "255,128,0"},     {251, "101,101,101"}, {252, "102,102,102"},
               {253, "153,153,153"}, {254, "204,204,204"},  {250, "18,52,86"},    {255, "18,52,86"},
               {7, "18,52,86"}};
  std::string text = "0\nSECTION\n2\nENTITIES\n";
  for (const auto& c : cases)
    text += "0\nLINE\n8\nL" + std::to_string(c.index) + "\n62\n" + std::to_string(c.index) +
            "\n10\n0\n20\n0\n30\n0\n11\n1\n21\n1\n31\n1\n";
  text += "0\nENDSEC\n0\nEOF\n";
  const pugi::xml_node group = import(write("colours.dxf", text), true, 0, 0x563412);
  std::map<std::string, std::string> colours;
  for (pugi::xml_node line : group.children("LINE")) colours[line.child_value("NAME")] = colour_of(line);
  for (const auto& c : cases) EXPECT_EQ(colours["L" + std::to_string(c.index)], c.colour) << c.index;
}

// What the program writes as DXF comes back through the one reader: the 3D
// scene export's faces, polylines and lines on the object's layer (its
// characters outside the code page kept) in its colour, with the drawing's
// up axis as the file's z; and a grid's polygon mesh with every node at its
// place and value. ezdxf reads both files.
TEST_F(DxfImportTest, SceneAndGridMeshExportsImportBack) {
  const fs::path scene_dxf = folder / "scene.dxf";
  {
    TDrawDXF target(scene_dxf.string());
    target.InitHeader("", false, 0, 0, 30, 0, 30, 0, 30);
    target.SetObjName("Zo\u00EB \u5317 A1");
    target.Color3f(1, 0, 0, 0);
    const auto draw = [&](std::uint32_t mode, const std::vector<TDxfPoint>& points) {
      target.GBegin(mode);
      for (const TDxfPoint& p : points) target.Vertex3d(p.x, p.y, p.z);
      target.GEnd();
    };
    // Drawing axes: y up, z towards the viewer.
    draw(scene_gl::TRIANGLES, {{0, 5, 0}, {10, 5, 0}, {10, 6, 20}});
    draw(scene_gl::LINE_STRIP, {{1, 1, 1}, {2, 3, 4}, {5, 6, 7}});
    target.Color3f(0, 0, 1, 0);
    draw(scene_gl::LINES, {{0, 0, 0}, {3, 2, 1}});
    target.Close();
  }
  std::vector<std::string> warnings;
  pugi::xml_node group = import(scene_dxf, true, 0, 0x000000, &warnings);
  ASSERT_TRUE(group);
  EXPECT_TRUE(warnings.empty());
  std::vector<pugi::xml_node> elements;
  for (pugi::xml_node e : group.children())
    if (e.child("NAME")) elements.push_back(e);
  ASSERT_EQ(elements.size(), 3u);
  for (pugi::xml_node e : elements) EXPECT_STREQ(e.child_value("NAME"), "Zo\u00EB \u5317 A1");
  EXPECT_STREQ(elements[0].name(), "TRIANGLE");
  EXPECT_EQ(colour_of(elements[0]), "255,0,0");
  ASSERT_EQ(vertices(elements[0]).size(), 3u);
  expect_point(vertices(elements[0])[2], 10, 20, 6);
  EXPECT_STREQ(elements[1].name(), "POLYLINE");
  ASSERT_EQ(vertices(elements[1]).size(), 3u);
  expect_point(vertices(elements[1])[1], 2, 4, 3);
  EXPECT_STREQ(elements[2].name(), "LINE");
  EXPECT_EQ(colour_of(elements[2]), "0,0,255");
  expect_point(vertices(elements[2])[1], 3, 1, 2);

  // A 3 x 2 grid over x 0..20, y 0..10 as a polygon mesh.
  TGrd grid;
  grid.AllocateNewGrid({0, 20, 10, 3, 0, 10, 10, 2});
  const double values[3][2] = {{100, 250}, {400, 125}, {175.5, 300}};
  for (int x = 0; x < 3; ++x)
    for (int y = 0; y < 2; ++y) grid.Save_Node(x, y, values[x][y]);
  TGridExportOptions options;
  options.output_file = (folder / "mesh.dxf").string();
  ASSERT_TRUE(Write_Dxf_Mesh_Grid(grid, options));
  group = import(options.output_file, true, 0, 0x000000);
  ASSERT_TRUE(group);
  std::vector<TDxfPoint> nodes;
  for (pugi::xml_node g : group.children("GROUP"))
    if (std::string(g.attribute("Name").value()) == "N/S Lines")
      for (pugi::xml_node line : g.children("POLYLINE"))
        for (const TDxfPoint& p : vertices(line)) nodes.push_back(p);
  ASSERT_EQ(nodes.size(), 6u) << "every node once in the columns";
  for (const TDxfPoint& p : nodes) {
    const int x = static_cast<int>(std::lround(p.x / 10)), y = static_cast<int>(std::lround(p.y / 10));
    ASSERT_TRUE(x >= 0 && x < 3 && y >= 0 && y < 2) << p.x << "," << p.y;
    EXPECT_NEAR(p.x, 10.0 * x, 1e-9);
    EXPECT_NEAR(p.y, 10.0 * y, 1e-9);
    EXPECT_NEAR(p.z, values[x][y], 1e-9) << x << "," << y;
  }

  // ezdxf's plain reader refuses the escapes of a polyline's layer name
  // (in the SEQEND it makes); its recovering reader takes them.
  for (const auto& [file, entities] : {std::pair{scene_dxf, 3}, std::pair{fs::path(options.output_file), 1}}) {
    const std::string check = "/usr/bin/python3 -c \"import sys; from ezdxf import recover; "
                              "doc, auditor = recover.readfile(sys.argv[1]); "
                              "sys.exit(0 if len(doc.modelspace()) == int(sys.argv[2]) else 1)\" " +
                              file.string() + " " + std::to_string(entities);
    EXPECT_EQ(std::system(check.c_str()), 0) << file;
  }
}
