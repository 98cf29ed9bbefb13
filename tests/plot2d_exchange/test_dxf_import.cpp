#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "core/program_variables.h"
#include "core/zardoz.h"
#include "plot2d/plot_fixture.h"
#include "plot2d/recording_surface.h"
#include "plot2d/render/plot_rendering.h"
#include "plot2d/render/qt_text_measurer.h"
#include "plot2d/s2d_object.h"
#include "plot2d/sc_header7.h"
#include "plot2d_exchange/commands/exchange_options.h"
#include "plot2d_exchange/dxf_plot_reader.h"
#include "plot2d_exchange/dxf_surface.h"
#include "support/batch_program.h"
#include "support/test_environment.h"

namespace {

namespace fs = std::filesystem;

// A drawing as a CAD user hands it over, written by ezdxf.
const char* const ezdxf_drawing = R"(import sys, ezdxf
doc = ezdxf.new('R2010')
msp = doc.modelspace()
msp.add_line((0, 0), (100, 50), dxfattribs={'layer': 'Walls', 'color': 15})
msp.add_lwpolyline([(0, 0), (10, 0), (10, 10)], close=True, dxfattribs={'layer': 'WALLS', 'color': 45})
msp.add_lwpolyline([(0, 0), (2, 0)], dxfattribs={'layer': 'Default', 'color': 253, 'const_width': 2}).closed = True
msp.add_polyline2d([(20, 20), (30, 20), (30, 30)], dxfattribs={'layer': '0', 'color': 5})
msp.add_arc((0, 0), 10, 350, 10, dxfattribs={'color': 7})
msp.add_circle((50, 50), 5, dxfattribs={'color': 256})
msp.add_text('Upside', dxfattribs={'insert': (5, 5), 'height': 2, 'rotation': 180, 'color': 1})
msp.add_mtext('One\\PTwo', dxfattribs={'insert': (40, 40), 'char_height': 3, 'attachment_point': 1})
msp.add_solid([(0, 0), (4, 0), (4, 4)], dxfattribs={'color': 3})
msp.add_point((1, 1))
doc.saveas(sys.argv[1])
)";

// The old form of a drawing: old-style polylines and no lightweight ones,
// with a block reference and a point, which a plot does not take.
const char* const ezdxf_r12_drawing = R"(import sys, ezdxf
doc = ezdxf.new('R12')
doc.blocks.new(name='WELL').add_circle((0, 0), 1)
msp = doc.modelspace()
msp.add_line((5, 5), (105, 55), dxfattribs={'color': 1})
msp.add_polyline2d([(0, 0), (10, 0), (10, 10)], close=True, dxfattribs={'color': 3})
msp.add_point((1, 1))
msp.add_text('R12 label', dxfattribs={'insert': (20, 30), 'height': 2.5})
msp.add_blockref('WELL', (50, 50))
doc.saveas(sys.argv[1])
)";

class DxfImportTest : public ov_test::PlotTest {
 protected:
  void SetUp() override {
    PlotTest::SetUp();
    Install_Diagram_Surface_Maker();
    Zardoz_Set_Batch_Mode(true);
  }
  void TearDown() override {
    Zardoz_Set_Batch_Mode(false);
    PlotTest::TearDown();
  }
  fs::path Write_Drawing(const char* program = ezdxf_drawing, const std::string& name = "site") {
    const fs::path script = file("make_" + name + ".py"), dxf = file(name + ".dxf");
    ov_test::write_file(script, program);
    QProcess python;
    python.start("/usr/bin/python3", {QString::fromStdString(script.string()), QString::fromStdString(dxf.string())});
    EXPECT_TRUE(python.waitForFinished(60000));
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    return dxf;
  }
  // The imported plot saved, loaded again and drawn onto a recording surface.
  ov_test::TRecordingSurface* Draw(S2D_Object& plot, std::unique_ptr<TGPrime>& holder) {
    const std::string saved = file("imported.Ov2D").string();
    EXPECT_TRUE(plot.SaveToFile(saved));
    auto* surface = new ov_test::TRecordingSurface(std::make_shared<ov_test::TFixedMeasurer>(), symbol_file());
    holder = std::make_unique<TGPrime>(surface, true);
    EXPECT_TRUE(holder->LoadFromFile(saved));
    holder->DrawObjects();
    return surface;
  }
};

}  // namespace

TEST(DxfImportColors, colour_numbers_map_to_colours_and_the_rest_to_the_default) {
  const struct {
    const char* value;
    TColor colour;
  } cases[] = {{"1", 0x0000FF}, {"15", 0x0000FF},  {"45", 0x0080FF},   {"2", 0x00FFFF},   {"3", 0x008000},
               {"4", 0xFFFF00}, {"150", 0xFF0000}, {"200", 0x800080},  {"253", 0x999999}, {"254", 0xCCCCCC},
               {"7", 0x123456}, {"256", 0x123456}, {"  1", 0x0000FF}, {"BYLAYER", 0x123456}};
  for (const auto& c : cases) EXPECT_EQ(plot_dxf::Map_ACI_Color(c.value, 0x123456), c.colour) << c.value;
}

TEST_F(DxfImportTest, an_ezdxf_drawing_becomes_plot_items_on_shared_layers) {
  plot_dxf::TDxfImportOptions options;
  options.DXFLayers = true;
  options.DefaultColor = 0x123456;
  plot_dxf::TDxf_Reader reader(options);
  std::vector<std::string> warnings;
  reader.OnUnknownEntity = [&](const std::string& message) {
    warnings.push_back(message);
    return plot_dxf::TUnknownEntityAnswer::Ignore;
  };
  ASSERT_TRUE(reader.Open_DXF(Write_Drawing().string()));
  EXPECT_TRUE(reader.Process_DXF());
  reader.Close_DXF();
  ASSERT_NE(reader.S2D, nullptr);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("POINT's."), std::string::npos);

  // Walls and WALLS share one plot layer; "0" and "Default" go to the first layer.
  std::vector<std::string> layers;
  for (const auto& layer : reader.S2D->Header().Layers) layers.push_back(layer->Name);
  EXPECT_EQ(std::count(layers.begin(), layers.end(), "Walls"), 1) << layers.size();
  EXPECT_EQ(std::count(layers.begin(), layers.end(), "WALLS"), 0);

  std::unique_ptr<TGPrime> holder;
  ov_test::TRecordingSurface* surface = Draw(*reader.S2D, holder);
  const auto lines = surface->Of("line");
  auto line_with = [&](std::size_t count, TColor colour) {
    return std::find_if(lines.begin(), lines.end(), [&](const auto& call) {
      return call.points.size() == count && call.color == colour;
    });
  };
  // The LINE in colour 15 (red).
  const auto line = line_with(2, 0x0000FF);
  ASSERT_NE(line, lines.end());
  EXPECT_DOUBLE_EQ(line->points[1].x, 100);
  EXPECT_DOUBLE_EQ(line->points[1].y, 50);
  // The arc from 350 to 10 degrees through 0, in the default colour (7).
  const auto arc = line_with(21, 0x123456);
  ASSERT_NE(arc, lines.end());
  EXPECT_NEAR(arc->points[10].x, 10, 1e-9);
  EXPECT_NEAR(arc->points[10].y, 0, 1e-9);
  // The closed lightweight polyline and the old-style one as rings.
  const auto polygons = surface->Of("polygon");
  auto ring = std::find_if(polygons.begin(), polygons.end(), [](const auto& c) { return c.color == 0x0080FF; });
  ASSERT_NE(ring, polygons.end());
  EXPECT_TRUE(std::any_of(ring->points.begin(), ring->points.end(),
                          [](const xy_type& p) { return p.x == 10 && p.y == 10; }));
  const auto old_style = line_with(3, 0xFF0000);
  EXPECT_NE(old_style, lines.end()) << "the open POLYLINE in blue";
  // The two-vertex closed polyline with constant width 2 is a filled circle
  // of radius 2 at (1, 0); the CIRCLE (BYLAYER) is an open one.
  const auto circles = surface->Of("circle");
  ASSERT_EQ(circles.size(), 2u);
  EXPECT_TRUE(std::any_of(circles.begin(), circles.end(), [](const auto& c) {
    return c.points[0].x == 1 && c.points[0].y == 0 && c.color == 0x999999;
  }));
  // The upside-down text turns round to read left to right, from its right end.
  const auto texts = surface->Of("text");
  const auto upside = std::find_if(texts.begin(), texts.end(), [](const auto& c) { return c.text == "Upside"; });
  ASSERT_NE(upside, texts.end());
  EXPECT_EQ(upside->horz_align, 2);
  EXPECT_EQ(upside->color, 0x0000FF);
  // The MTEXT's two paragraphs one text height apart.
  const auto one = std::find_if(texts.begin(), texts.end(), [](const auto& c) { return c.text == "One"; });
  const auto two = std::find_if(texts.begin(), texts.end(), [](const auto& c) { return c.text == "Two"; });
  ASSERT_NE(one, texts.end());
  ASSERT_NE(two, texts.end());
  EXPECT_DOUBLE_EQ(one->points[0].y - two->points[0].y, 3);
  // The SOLID whose fourth corner repeats the third is a triangle.
  const auto triangles = surface->Of("triangle");
  ASSERT_EQ(triangles.size(), 1u);
  EXPECT_EQ(triangles[0].color, 0x008000);
}

// An R12 drawing (old-style polylines, no lightweight ones) with a block
// reference and a point, which a plot does not take: both are passed over
// with a warning each, and the rest comes in at its coordinates.
TEST_F(DxfImportTest, an_r12_drawing_with_a_block_reference_comes_in_at_its_coordinates) {
  const fs::path dxf = Write_Drawing(ezdxf_r12_drawing, "r12");

  plot_dxf::TDxfImportOptions options;
  options.DefaultColor = 0x123456;
  plot_dxf::TDxf_Reader reader(options);
  std::vector<std::string> warnings;
  reader.OnUnknownEntity = [&](const std::string& message) {
    warnings.push_back(message);
    return plot_dxf::TUnknownEntityAnswer::Ignore;
  };
  ASSERT_TRUE(reader.Open_DXF(dxf.string()));
  EXPECT_TRUE(reader.Process_DXF());
  reader.Close_DXF();
  ASSERT_NE(reader.S2D, nullptr);
  ASSERT_EQ(warnings.size(), 2u);
  EXPECT_NE(warnings[0].find("POINT's."), std::string::npos);
  EXPECT_NE(warnings[1].find("INSERT's."), std::string::npos);
  EXPECT_EQ(reader.Skipped_Entities, (std::map<std::string, std::int64_t>{{"INSERT", 1}, {"POINT", 1}}));

  std::unique_ptr<TGPrime> holder;
  ov_test::TRecordingSurface* surface = Draw(*reader.S2D, holder);
  const auto lines = surface->Of("line");
  const auto line = std::find_if(lines.begin(), lines.end(), [](const auto& c) {
    return c.points.size() == 2 && c.color == 0x0000FF;
  });
  ASSERT_NE(line, lines.end());
  EXPECT_DOUBLE_EQ(line->points[0].x, 5);
  EXPECT_DOUBLE_EQ(line->points[0].y, 5);
  EXPECT_DOUBLE_EQ(line->points[1].x, 105);
  EXPECT_DOUBLE_EQ(line->points[1].y, 55);
  const auto polygons = surface->Of("polygon");
  const auto ring = std::find_if(polygons.begin(), polygons.end(), [](const auto& c) { return c.color == 0x008000; });
  ASSERT_NE(ring, polygons.end());
  for (const xy_type corner : {xy_type{0, 0}, xy_type{10, 0}, xy_type{10, 10}})
    EXPECT_TRUE(std::any_of(ring->points.begin(), ring->points.end(),
                            [&](const xy_type& p) { return p.x == corner.x && p.y == corner.y; }))
        << corner.x << " " << corner.y;
  const auto texts = surface->Of("text");
  const auto label = std::find_if(texts.begin(), texts.end(), [](const auto& c) { return c.text == "R12 label"; });
  ASSERT_NE(label, texts.end());
  EXPECT_DOUBLE_EQ(label->points[0].x, 20);
  EXPECT_DOUBLE_EQ(label->points[0].y, 30);
}

TEST_F(DxfImportTest, an_unreadable_number_stops_the_import_and_keeps_what_was_read) {
  Zardoz_Set_Batch_Mode(false);  // errors in boxes
  const fs::path dxf = file("broken.dxf");
  ov_test::write_file(dxf,
                      "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n0\n20\n0\n11\n5\n21\n5\n"
                      "0\nLINE\n10\nabc\n20\n0\n11\n1\n21\n1\n0\nENDSEC\n0\nEOF\n");
  plot_dxf::TDxf_Reader reader;
  ASSERT_TRUE(reader.Open_DXF(dxf.string()));
  EXPECT_FALSE(reader.Process_DXF());
  ASSERT_NE(reader.S2D, nullptr);
  EXPECT_EQ(reader.S2D->Count(), 1);
  ASSERT_FALSE(box_texts().empty());
  EXPECT_EQ(box_texts().back(), "Invalid real number on line 20: abc");

  plot_dxf::TDxf_Reader missing;
  EXPECT_FALSE(missing.Open_DXF(file("none.dxf").string()));
  EXPECT_EQ(box_texts().back(), "Unable to open [" + file("none.dxf").string() + "]");
}

// Texts that the number library reads as infinite or not-a-number are no
// coordinates: they stop the import as any unreadable number does (a SOLID
// with such a corner is only skipped), and the plot keeps finite extents.
TEST_F(DxfImportTest, non_finite_numbers_are_unreadable) {
  Zardoz_Set_Batch_Mode(false);  // errors in boxes
  const struct {
    const char* entity;
    const char* value;
    bool stops;
  } cases[] = {{"LINE\n10\n%s\n20\n0\n11\n1\n21\n1\n", "nan", true},
               {"CIRCLE\n10\n1\n20\n1\n40\n%s\n", "inf", true},
               {"ARC\n10\n0\n20\n0\n40\n1\n50\n0\n51\n%s\n", "-inf", true},
               {"SOLID\n10\n0\n20\n0\n11\n1\n21\n0\n12\n%s\n22\n1\n13\n0\n23\n1\n", "NaN", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    char entity[256];
    std::snprintf(entity, sizeof entity, c.entity, c.value);
    const fs::path dxf = file("odd.dxf");
    ov_test::write_file(dxf, std::string("0\nSECTION\n2\nENTITIES\n0\nLINE\n10\n0\n20\n0\n11\n5\n21\n5\n0\n") + entity +
                                 "0\nENDSEC\n0\nEOF\n");
    plot_dxf::TDxf_Reader reader;
    ASSERT_TRUE(reader.Open_DXF(dxf.string()));
    EXPECT_EQ(reader.Process_DXF(), !c.stops);
    ASSERT_NE(reader.S2D, nullptr);
    EXPECT_EQ(reader.S2D->Count(), 1) << "only the first line";
    if (c.stops) {
      EXPECT_NE(box_texts().back().find(std::string("Invalid real number on line ")), std::string::npos);
    }
    const Rectangle_Type bounds = reader.S2D->GetBounds();
    for (double edge : {bounds.X_Min, bounds.Y_Min, bounds.X_Max, bounds.Y_Max}) EXPECT_TRUE(std::isfinite(edge));
  }
}

// A file cut short inside its entities, one without entities and one with
// only kinds the import does not draw: each says so, and the import fails.
TEST_F(DxfImportTest, cut_or_empty_files_fail_with_their_reason) {
  Zardoz_Set_Batch_Mode(false);  // errors in boxes
  const std::string line = "0\nLINE\n10\n0\n20\n0\n11\n5\n21\n5\n";
  const struct {
    const char* name;
    std::string text;
    const char* reason;
    int items;
  } cases[] = {
      {"cut", "0\nSECTION\n2\nENTITIES\n" + line + "0\nLINE\n10\n1\n20", "inside its ENTITIES section", 1},
      {"no section", "0\nSECTION\n2\nHEADER\n0\nENDSEC\n0\nEOF\n", "holds no ENTITIES section", 0},
      {"points only", "0\nSECTION\n2\nENTITIES\n0\nPOINT\n10\n1\n20\n1\n0\nENDSEC\n0\nEOF\n",
       "holds no entities that can be drawn", 0},
      // A layer named ENTITIES in the tables opens no section.
      {"layer named ENTITIES", "0\nSECTION\n2\nTABLES\n0\nLAYER\n2\nENTITIES\n" + line + "0\nENDSEC\n0\nEOF\n",
       "holds no ENTITIES section", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path dxf = file("case.dxf");
    ov_test::write_file(dxf, c.text);
    plot_dxf::TDxf_Reader reader;
    ASSERT_TRUE(reader.Open_DXF(dxf.string()));
    EXPECT_FALSE(reader.Process_DXF());
    EXPECT_NE(box_texts().back().find(c.reason), std::string::npos) << box_texts().back();
    ASSERT_NE(reader.S2D, nullptr);
    EXPECT_EQ(reader.S2D->Count(), c.items);
  }
}

// In a script a failed import writes no plot: the file named as the output
// keeps what it held, and the run ends with status 1.
TEST_F(DxfImportTest, a_script_import_of_a_damaged_file_fails_and_keeps_the_plot_file) {
  const fs::path project = file("Damaged");
  fs::create_directories(project);
  const std::string drawing = ov_test::read_file(Write_Drawing());
  ov_test::write_file(project / "cut.dxf", drawing.substr(0, 60));
  ov_test::write_file(project / "empty.dxf", "0\nSECTION\n2\nENTITIES\n0\nENDSEC\n0\nEOF\n");
  ov_test::write_file(project / "nan.dxf", "0\nSECTION\n2\nENTITIES\n0\nLINE\n10\n0\n20\n0\n11\n5\n21\n5\n"
                                           "0\nCIRCLE\n10\n1\n20\n1\n40\nnan\n0\nENDSEC\n0\nEOF\n");
  std::string script = "DEFINE: DXF_IMPORT SHOW_WARNINGS No\n";
  for (const char* name : {"cut", "empty", "nan"}) {
    ov_test::write_file(project / (std::string(name) + ".Ov2D"), "the user's plot");
    script += std::string("DEFINE: DXF_IMPORT FILE_NAME ") + name + ".dxf\nDEFINE: GENERAL 2D_OUTPUT " + name +
              ".Ov2D\nEXECUTE: dxf_import\n";
  }
  ov_test::write_file(project / "run.ocl", script);
  const auto run = ov_test::Run_Program_Script(project / "run.ocl", 120000);
  ASSERT_TRUE(run.finished);
  EXPECT_EQ(run.exit_code, 1);
  for (const char* name : {"cut", "empty", "nan"})
    EXPECT_EQ(ov_test::read_file(project / (std::string(name) + ".Ov2D")), "the user's plot") << name;
  EXPECT_NE(run.errors.find("cut short"), std::string::npos) << run.errors;
  EXPECT_NE(run.errors.find("holds no entities that can be drawn"), std::string::npos) << run.errors;
  EXPECT_NE(run.errors.find("Invalid real number on line"), std::string::npos) << run.errors;
}

// The import command of a script: the program in batch mode reads the DXF
// file named by its options and saves the plot as the script's output, for
// a drawing of today's form and one of the old R12 form; what a plot does
// not take is counted in a warning of the script.
TEST_F(DxfImportTest, a_script_imports_dxf_files_into_plot_files) {
  const fs::path project = file("Drawings");
  fs::create_directories(project);
  fs::copy_file(Write_Drawing(), project / "site.dxf");
  fs::copy_file(Write_Drawing(ezdxf_r12_drawing, "r12"), project / "r12.dxf");
  ov_test::write_file(project / "run.ocl",
                      "DEFINE: DXF_IMPORT FILE_NAME site.dxf\n"
                      "DEFINE: DXF_IMPORT DXF_LAYERS Yes\n"
                      "DEFINE: DXF_IMPORT SHOW_WARNINGS No\n"
                      "DEFINE: GENERAL 2D_OUTPUT Imported.Ov2D\n"
                      "EXECUTE: dxf_import\n"
                      "DEFINE: DXF_IMPORT FILE_NAME r12.dxf\n"
                      "DEFINE: GENERAL 2D_OUTPUT R12.Ov2D\n"
                      "EXECUTE: dxf_import\n");
  const auto run = ov_test::Run_Program_Script(project / "run.ocl", 120000);
  ASSERT_TRUE(run.finished);
  ASSERT_EQ(run.exit_code, 0) << run.errors;
  EXPECT_NE(run.errors.find("1 entity that a plot does not take passed over: POINT (1)."), std::string::npos)
      << run.errors;
  EXPECT_NE(run.errors.find("2 entities that a plot does not take passed over: INSERT (1), POINT (1)."),
            std::string::npos)
      << run.errors;

  {
    auto* surface = new ov_test::TRecordingSurface(std::make_shared<ov_test::TFixedMeasurer>(), symbol_file());
    TGPrime plot(surface, true);
    ASSERT_TRUE(plot.LoadFromFile((project / "Imported.Ov2D").string()));
    // Line, ring, filled circle, old polyline, arc, circle, text, the two
    // MTEXT lines and the solid: ten items, the point left out.
    EXPECT_EQ(plot.Count(), 10);
    ASSERT_NE(plot.Header().FindLayer("Walls"), nullptr);
    plot.DrawObjects();
    const auto lines = surface->Of("line");
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const auto& call) {
      return call.points.size() == 2 && call.points[1].x == 100 && call.points[1].y == 50;
    }));
  }
  // The R12 drawing: its line, closed old-style polyline and text, at their
  // coordinates; the extents are those of the items.
  auto* surface = new ov_test::TRecordingSurface(std::make_shared<ov_test::TFixedMeasurer>(), symbol_file());
  TGPrime plot(surface, true);
  ASSERT_TRUE(plot.LoadFromFile((project / "R12.Ov2D").string()));
  EXPECT_EQ(plot.Count(), 3);
  plot.DrawObjects();
  const auto lines = surface->Of("line");
  ASSERT_EQ(lines.size(), 1u);
  ASSERT_EQ(lines[0].points.size(), 2u);
  EXPECT_EQ(lines[0].points[0].x, 5);
  EXPECT_EQ(lines[0].points[0].y, 5);
  EXPECT_EQ(lines[0].points[1].x, 105);
  EXPECT_EQ(lines[0].points[1].y, 55);
  const auto polygons = surface->Of("polygon");
  ASSERT_EQ(polygons.size(), 1u);
  // Its three corners in order (the ring may repeat the first to close).
  const std::vector<xy_type> ring{{0, 0}, {10, 0}, {10, 10}};
  ASSERT_GE(polygons[0].points.size(), ring.size());
  for (std::size_t k = 0; k < ring.size(); ++k) {
    EXPECT_EQ(polygons[0].points[k].x, ring[k].x) << k;
    EXPECT_EQ(polygons[0].points[k].y, ring[k].y) << k;
  }
  const auto texts = surface->Of("text");
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].text, "R12 label");
  EXPECT_EQ(texts[0].points[0].x, 20);
  EXPECT_EQ(texts[0].points[0].y, 30);
  EXPECT_EQ(plot.Header().X_Min, 0);
  EXPECT_EQ(plot.Header().y_min, 0);
}

// A plot exported to DXF and imported again: the one writer's file, which
// ezdxf reads, comes back through the one reader with the items where they
// were, on their layers, in their colours and with every character of their
// texts and layer names (code-page bytes, escapes and carets decoded).
TEST_F(DxfImportTest, a_plot_exported_to_dxf_imports_back_unchanged) {
  const std::int64_t roads = plot->save_layer("Roads", true, false, -1);
  const std::int64_t zone = plot->save_layer("Zo\u00EB \u5317", true, false, -1);
  Stage({{500000.5, 4000000.25}, {500100, 4000050}, {500200, 4000000}});
  plot->save_polyline(roads, LType{psSolid, 1, 0x0000FF}, "", 0, 0, false, clWhite, 0, 0, 0, plNone, 0, 0, 0, 0,
                      true);
  // An L-shaped lot: its border and its fill as four solids.
  Stage({{0, 0}, {20, 0}, {20, 10}, {10, 10}, {10, 20}, {0, 20}});
  plot->save_polyfill(zone, true, 0x008000, true, LType{psSolid, 1, 0xFF0000}, false, 0, LType{}, 1, 100, true);
  Rectangle_Type bounds{};
  const std::string label = "Lot^1 caf\u00E9 \u5317\u4EAC \u20AC";
  plot->save_text(zone, 5, 5, 90, 4, 0, 2, 0x0000FF, false, clWhite, label, bounds, true);
  plot->save_circle(roads, 50, 60, 3, false, 0, true, LType{psSolid, 1, 0x00FFFF}, true);

  const fs::path dxf = file("round.dxf");
  SetVarString("ORV2DXF", "OUTPUT_FILE", dxf.string());
  SetVarString("SYS", "SYMBOL_TABLE", symbol_file());
  SetVarFloat("ORV2DXF", "EXAGGERATION", 1);
  SetVarInt("ORV2DXF", "SEPARATE_LAYERS", 2);
  ASSERT_TRUE(Export_Plot_To_DXF(*plot, Read_Dxf_Export_Options(), Qt_Text_Measurer()));

  // ezdxf's plain reader refuses a backslash in the layer name of the
  // SEQEND it makes for each polyline, so the "\U+" escapes of layer
  // names are read by its recovering reader, which decodes them.
  QProcess python;
  python.start("/usr/bin/python3", {"-c", "import sys, ezdxf\n"
                                          "from ezdxf import recover\n"
                                          "sys.stdout.reconfigure(encoding='utf-8')\n"
                                          "doc, auditor = recover.readfile(sys.argv[1])\n"
                                          "for e in doc.modelspace():\n"
                                          "  text = e.dxf.text if e.dxftype() == 'TEXT' else ''\n"
                                          "  print(e.dxftype(), e.dxf.layer, ezdxf.decode_dxf_unicode(text), sep='|')\n",
                                    QString::fromStdString(dxf.string())});
  ASSERT_TRUE(python.waitForFinished(60000));
  ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
  const std::string by_ezdxf = QString::fromUtf8(python.readAllStandardOutput()).toStdString();
  EXPECT_EQ(by_ezdxf,
            "POLYLINE|Roads|\nSOLID|Zo\u00EB_\u5317|\nSOLID|Zo\u00EB_\u5317|\nSOLID|Zo\u00EB_\u5317|\n"
            "SOLID|Zo\u00EB_\u5317|\nPOLYLINE|Zo\u00EB_\u5317|\n"
            "TEXT|Zo\u00EB_\u5317|Lot^ 1 caf\u00E9 \u5317\u4EAC \u20AC\nCIRCLE|Roads|\n");

  plot_dxf::TDxfImportOptions options;
  options.DXFLayers = true;
  options.DefaultColor = 0x123456;
  plot_dxf::TDxf_Reader reader(options);
  ASSERT_TRUE(reader.Open_DXF(dxf.string()));
  EXPECT_TRUE(reader.Process_DXF());
  reader.Close_DXF();
  ASSERT_NE(reader.S2D, nullptr);
  std::vector<std::string> layers;
  for (const auto& layer : reader.S2D->Header().Layers) layers.push_back(layer->Name);
  EXPECT_EQ(std::count(layers.begin(), layers.end(), "Roads"), 1);
  EXPECT_EQ(std::count(layers.begin(), layers.end(), "Zo\u00EB_\u5317"), 1);

  std::unique_ptr<TGPrime> holder;
  ov_test::TRecordingSurface* surface = Draw(*reader.S2D, holder);
  const auto lines = surface->Of("line");
  ASSERT_EQ(lines.size(), 1u);
  ASSERT_EQ(lines[0].points.size(), 3u);
  EXPECT_NEAR(lines[0].points[0].x, 500000.5, 1e-6);
  EXPECT_NEAR(lines[0].points[0].y, 4000000.25, 1e-6);
  EXPECT_NEAR(lines[0].points[2].x, 500200, 1e-6);
  EXPECT_EQ(lines[0].color, 0x0000FF);
  const auto polygons = surface->Of("polygon");
  ASSERT_EQ(polygons.size(), 1u);
  const std::vector<xy_type> corners{{0, 0}, {20, 0}, {20, 10}, {10, 10}, {10, 20}, {0, 20}};
  ASSERT_EQ(polygons[0].points.size(), corners.size()) << "the lot's six corners";
  for (std::size_t k = 0; k < corners.size(); ++k) {
    EXPECT_NEAR(polygons[0].points[k].x, corners[k].x, 1e-9);
    EXPECT_NEAR(polygons[0].points[k].y, corners[k].y, 1e-9);
  }
  EXPECT_EQ(polygons[0].color, 0xFF0000);
  const auto triangles = surface->Of("triangle");
  double area = 0;
  for (const auto& t : triangles) {
    EXPECT_EQ(t.color, 0x008000);
    const auto& p = t.points;
    area += std::fabs((p[1].x - p[0].x) * (p[2].y - p[0].y) - (p[2].x - p[0].x) * (p[1].y - p[0].y)) / 2;
  }
  for (const auto& q : surface->Of("quad")) {
    EXPECT_EQ(q.color, 0x008000);
    const auto& p = q.points;
    for (int k = 0; k < 4; ++k) area += (p[k].x * p[(k + 1) % 4].y - p[(k + 1) % 4].x * p[k].y) / 2;
  }
  EXPECT_NEAR(std::fabs(area), 300, 1e-6) << "the fill covers the lot once";
  const auto texts = surface->Of("text");
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].text, label);
  EXPECT_EQ(texts[0].color, 0x0000FF);
  EXPECT_EQ(texts[0].horz_align, 0);
  EXPECT_EQ(texts[0].vert_align, 2);
  // The file holds the capitals' height; read back, it is the same size.
  EXPECT_NEAR(texts[0].size, 4, 1e-9);
  const auto circles = surface->Of("circle");
  ASSERT_EQ(circles.size(), 1u);
  EXPECT_DOUBLE_EQ(circles[0].points[0].x, 50);
  EXPECT_DOUBLE_EQ(circles[0].points[0].y, 60);
}

// MTEXT limits count characters, not bytes: a chunk of 300 two-byte letters
// keeps 255 of them and is cut into lines of whole letters (255, then the
// rest of the next chunk), never inside one.
TEST_F(DxfImportTest, mtext_limits_count_characters) {
  std::string letters;
  for (int k = 0; k < 300; ++k) letters += "\u00E9";
  const fs::path dxf = file("long.dxf");
  ov_test::write_file(dxf, "0\nSECTION\n2\nENTITIES\n0\nMTEXT\n10\n0\n20\n0\n40\n1\n3\n" + letters + "\n1\nab\\Pcd\n"
                           "0\nENDSEC\n0\nEOF\n");
  plot_dxf::TDxf_Reader reader;
  ASSERT_TRUE(reader.Open_DXF(dxf.string()));
  EXPECT_TRUE(reader.Process_DXF());
  ASSERT_NE(reader.S2D, nullptr);
  std::unique_ptr<TGPrime> holder;
  const auto texts = Draw(*reader.S2D, holder)->Of("text");
  std::string first;
  for (int k = 0; k < 255; ++k) first += "\u00E9";
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_EQ(texts[0].text, first);
  EXPECT_EQ(texts[1].text, "ab");
  EXPECT_EQ(texts[2].text, "cd");
}
