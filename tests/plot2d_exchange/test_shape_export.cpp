/*
 * Exports plots built in memory to shapefiles and reads them back with OGR, so that a separate
 * library judges the result. The fixture points the export settings at a folder of the test; a
 * test then saves items into the plot, switches the kinds on or off and runs the export.
 * Read_Shape_Export_Options takes the settings as they stand when it is called, so they must be
 * set before it. File names join the root and the kind's name, as in Map_Lines.shp.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "ogr_reader.h"
#include "plot2d/plot_fixture.h"
#include "plot2d/render/qt_text_measurer.h"
#include "plot2d_exchange/commands/exchange_options.h"
#include "plot2d_exchange/shape_surface.h"
#include "core/project_file_names.h"

namespace {

namespace fs = std::filesystem;
using exchange_test::Read_With_Ogr;

class ShapeExportTest : public ov_test::PlotTest {
 protected:
  fs::path out = file("shapes");

  void SetUp() override {
    PlotTest::SetUp();
    fs::create_directories(out);
    SetVarString("SC2D_SHAPE_EXPORT", "PATH", out.string());
    SetVarString("SC2D_SHAPE_EXPORT", "ROOT", "Map");
    SetVarString("SC2D_SHAPE_EXPORT", "POINT_NAME", "Points");
    SetVarString("SC2D_SHAPE_EXPORT", "POLYLINE_NAME", "Lines");
    SetVarString("SC2D_SHAPE_EXPORT", "POLYGON_NAME", "Areas");
    SetVarString("SYS", "SYMBOL_TABLE", symbol_file());
  }
  // Sets all three kinds at once, so that no test depends on the default of a kind it does not
  // care about.
  void Switch(bool points, bool lines, bool polygons) {
    SetVarBool("SC2D_SHAPE_EXPORT", "POINTS", points);
    SetVarBool("SC2D_SHAPE_EXPORT", "POLYLINES", lines);
    SetVarBool("SC2D_SHAPE_EXPORT", "POLYGONS", polygons);
  }
};

}  // namespace

// Points, lines and filled polygons of a plot go to their three files with
// the layer, text and value of each item, at their coordinates.
TEST_F(ShapeExportTest, items_go_to_point_line_and_polygon_files_with_attributes) {
  const std::int64_t wells = plot->save_layer("Wells", true, false, -1);
  const std::int64_t roads = plot->save_layer("Roads", true, false, -1);
  plot->Save_Symbol(wells, LType{}, 500010.125, 4000020.5, 7, 5, 5, 0, true);
  Rectangle_Type bounds{};
  plot->save_text(wells, 500030, 4000040, 90, 3, 0, 2, 0, false, clWhite, "MW-1", bounds, true);
  // Stage supplies the vertices for the save_polyline or save_polyfill that follows, so the two
  // calls must stay in this order.
  Stage({{500000, 4000000}, {500100, 4000050}, {500200, 4000000.75}});
  plot->save_polyline(roads, LType{}, "", 0, 0, false, clWhite, 0, 12.5, 0, plNone, 0, 0, 0, 0, true);
  Stage({{0, 0}, {20, 0}, {20, 10}, {0, 10}});
  plot->save_polyfill(roads, true, 0x00BD00, true, LType{}, false, 0, LType{}, 1, 100, true);
  Stage({{30, 0}, {40, 0}, {35, 5}});
  // Saved without a fill right after a filled polygon: a colour left over from that one would show
  // in this record's TEXT.
  plot->save_polyfill(roads, false, 0, true, LType{}, false, 0, LType{}, 1, 100, true);
  Switch(true, true, true);
  ASSERT_TRUE(Export_Plot_To_Shapefiles(*plot, Read_Shape_Export_Options(), Qt_Text_Measurer()));

  const auto points = Read_With_Ogr(out / "Map_Points.shp");
  ASSERT_EQ(points.size(), 2u);
  EXPECT_EQ(points[0].geometry, "Point");
  EXPECT_NEAR(points[0].points[0].X, 500010.125, 1e-6);
  EXPECT_NEAR(points[0].points[0].Y, 4000020.5, 1e-6);
  EXPECT_EQ(points[0].attributes.at("LAYER"), "Wells");
  // For a symbol TEXT holds the word Symbol, and the 7 given to Save_Symbol comes back as VALUE.
  EXPECT_EQ(points[0].attributes.at("TEXT"), "Symbol");
  EXPECT_EQ(points[0].attributes.at("VALUE"), "7");
  EXPECT_EQ(points[1].attributes.at("TEXT"), "MW-1");
  EXPECT_NEAR(points[1].points[0].X, 500030, 1e-6);

  const auto lines = Read_With_Ogr(out / "Map_Lines.shp");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].geometry, "LineString");
  ASSERT_EQ(lines[0].points.size(), 3u);
  EXPECT_NEAR(lines[0].points[2].Y, 4000000.75, 1e-6);
  EXPECT_EQ(lines[0].attributes.at("LAYER"), "Roads");
  EXPECT_EQ(lines[0].attributes.at("VALUE"), "12.5");

  const auto areas = Read_With_Ogr(out / "Map_Areas.shp");
  ASSERT_EQ(areas.size(), 2u);
  EXPECT_EQ(areas[0].geometry, "Polygon");
  ASSERT_EQ(areas[0].points.size(), 5u) << "the ring is closed by repeating its first point";
  // The colour is written as a decimal number: 0x00BD00 is 189 * 256 = 48384.
  EXPECT_EQ(areas[0].attributes.at("TEXT"), std::to_string(0x00BD00)) << "the fill colour";
  EXPECT_EQ(areas[0].attributes.at("VALUE"), "0");
  EXPECT_EQ(areas[1].attributes.at("TEXT"), "0") << "the fill state does not carry to the next polygon";
}

TEST_F(ShapeExportTest, switched_off_kinds_write_no_files_and_z_files_carry_the_elevation) {
  Stage({{1, 2}, {3, 4}});
  plot->save_polyline(0, LType{}, "", 0, 0, false, clWhite, 0, 12.5, 0, plNone, 0, 0, 0, 0, true);
  // With a filled polygon in the plot, the absence of Map_Areas.shp below must come from the
  // switch, not from a lack of polygons.
  Stage({{0, 0}, {20, 0}, {20, 10}});
  plot->save_polyfill(0, true, 0x0000FF, true, LType{}, false, 0, LType{}, 1, 100, true);
  Switch(false, true, false);
  SetVarBool("SC2D_SHAPE_EXPORT", "POLYLINE_Z", true);
  ASSERT_TRUE(Export_Plot_To_Shapefiles(*plot, Read_Shape_Export_Options(), Qt_Text_Measurer()));
  EXPECT_FALSE(fs::exists(out / "Map_Points.shp"));
  EXPECT_FALSE(fs::exists(out / "Map_Areas.shp"));
  const auto lines = Read_With_Ogr(out / "Map_Lines.shp");
  ASSERT_EQ(lines.size(), 1u);
  ASSERT_EQ(lines[0].points.size(), 2u);
  // The staged points have just x and y; the 12.5 given to save_polyline becomes the Z of both
  // vertices and still goes to VALUE.
  EXPECT_DOUBLE_EQ(lines[0].points[0].Z, 12.5);
  EXPECT_DOUBLE_EQ(lines[0].points[1].Z, 12.5);
  EXPECT_EQ(lines[0].attributes.at("VALUE"), "12.5");
}

// A rectangle's outline consumes its fills, as a polygon's does: after a
// pattern-filled rectangle, a plain rectangle and a plain polygon carry 0.
TEST_F(ShapeExportTest, a_rectangle_consumes_its_fill_state) {
  // Colour fill off, pattern 7 on: the record carries 7 in both TEXT and VALUE, whereas a plain
  // colour fill puts the colour in TEXT and 0 in VALUE.
  plot->save_rectangle(0, LType{}, Make_Rectangle(0, 0, 10, 5), false, 0, true, 7, LType{}, 1, 100, true);
  plot->save_rectangle(0, LType{}, Make_Rectangle(20, 0, 30, 5), false, 0, false, 0, LType{}, 1, 100, true);
  Stage({{40, 0}, {50, 0}, {45, 5}});
  plot->save_polyfill(0, false, 0, true, LType{}, false, 0, LType{}, 1, 100, true);
  Switch(false, false, true);
  ASSERT_TRUE(Export_Plot_To_Shapefiles(*plot, Read_Shape_Export_Options(), Qt_Text_Measurer()));
  const auto areas = Read_With_Ogr(out / "Map_Areas.shp");
  ASSERT_EQ(areas.size(), 3u);
  // x0 is the X of the record's first point; it tells the two unfilled items apart, whose
  // attributes are equal.
  const struct {
    const char* text;
    const char* value;
    double x0;
  } expected[] = {{"7", "7", 0}, {"0", "0", 20}, {"0", "0", 40}};
  for (std::size_t k = 0; k < 3; ++k) {
    EXPECT_EQ(areas[k].attributes.at("TEXT"), expected[k].text) << k;
    EXPECT_EQ(areas[k].attributes.at("VALUE"), expected[k].value) << k;
    ASSERT_EQ(areas[k].points.size(), k < 2 ? 5u : 4u) << k;
    EXPECT_DOUBLE_EQ(areas[k].points[0].X, expected[k].x0) << k;
  }
}

// Without an output folder the files go into the project folder, and a bare
// folder name is a folder of the project: never the process's own folder,
// which the user did not choose.
TEST_F(ShapeExportTest, no_folder_means_the_project_folder_and_a_bare_name_a_folder_of_it) {
  // Static so that the lambda below can name it without a capture. It is assigned in a separate
  // statement because a static initialiser runs once per process, and a repeated run of the test
  // would keep the earlier folder.
  static fs::path project;
  project = file("Site");
  fs::create_directories(project / "exports");
  Set_Project_Folder_Source([] { return project.string(); });
  // The destructor clears the source even when a failed ASSERT returns early; otherwise later
  // tests would still be given this project's folder.
  struct TProjectGone {
    ~TProjectGone() { Set_Project_Folder_Source(nullptr); }
  } const project_gone;
  const fs::path elsewhere = out;
  const fs::path saved = fs::current_path();
  // The process folder is moved away from the project, so that a path resolved against the wrong
  // one would leave Map_Lines.shp here.
  fs::current_path(elsewhere);
  Stage({{1, 2}, {3, 4}});
  plot->save_polyline(0, LType{}, "", 0, 0, false, clWhite, 0, 0, 0, plNone, 0, 0, 0, 0, true);
  Switch(false, true, false);
  const struct {
    const char* path;
    fs::path folder;
  } cases[] = {{"", project}, {"  ", project}, {"exports", project / "exports"}};
  for (const auto& c : cases) {
    SetVarString("SC2D_SHAPE_EXPORT", "PATH", c.path);
    const TPlotExportOptions options = Read_Shape_Export_Options();
    EXPECT_EQ(fs::path(options.Shape.Folder), c.folder) << '"' << c.path << '"';
    ASSERT_TRUE(Export_Plot_To_Shapefiles(*plot, options, Qt_Text_Measurer()));
    EXPECT_EQ(Read_With_Ogr(c.folder / "Map_Lines.shp").size(), 1u) << '"' << c.path << '"';
    EXPECT_FALSE(fs::exists(elsewhere / "Map_Lines.shp")) << '"' << c.path << '"';
    // The first two cases write to the same folder: without this removal the second could pass on
    // the file of the first.
    fs::remove(c.folder / "Map_Lines.shp");
  }
  fs::current_path(saved);
}
