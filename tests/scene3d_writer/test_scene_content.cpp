// Scene content written by the grid and cage writers, read back through the
// scene file reader; and the grid-based map command writing its surface in
// batch mode.
#include <gtest/gtest.h>

#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

#include <cmath>
#include <filesystem>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/file_utilities.h"
#include "Scenaro3D/base_grid.h"
#include "Scenaro3D/elev_grid.h"
#include "Scenaro3D/flat_grid.h"
#include "Scenaro3D/iso_surface.h"
#include "Scenaro3D/scene_document.h"
#include "Scenaro3D/solid_model.h"
#include "modeling/base64.h"
#include "modeling/block/solid.h"
#include "platform/errors/ov_error.h"
#include "core/program_variables.h"
#include "database/outfo.h"
#include "graphics_tables/graphics_fixture.h"
#include "modeling/grid/grd.h"
#include "scene3d_output/commands/scene_image_commands.h"
#include "scene3d_output/commands/scene_legend_options_reader.h"
#include "scene3d_output/image_location.h"
#include "coords/world_file.h"
#include "scene3d_output/writer/s3d_isomesh.h"
#include "scene3d_output/writer/s3d_object.h"
#include "support/test_environment.h"

namespace ov_test {
namespace {

namespace fs = std::filesystem;

// The first object of the kind in a read-back scene tree.
template <class T>
const T* find_object(const TSceneTreeItem& item) {
  // The item's own data is tried before its children, so the search runs depth first in file order
  // and a parent wins over a match beneath it. dynamic_cast also yields null for a null pointer,
  // so an item that carries no data is passed over without a special case.
  if (const auto* found = dynamic_cast<const T*>(item.Data())) return found;
  for (std::int32_t i = 0; i < item.Count(); ++i)
    if (const T* found = find_object<T>(*item.Child(i))) return found;
  // Null means neither this item nor anything beneath it has the kind; the callers test for it
  // before they use the result.
  return nullptr;
}

// A scene file as the program reads it: the document and its scene tree.
struct read_back_scene {
  // Kept beside the parsed scene so that a test can compare the objects the reader made with the
  // XML they came from, as the batch tests do for legends, dividers and the cage.
  pugi::xml_document document;
  TS3DScene scene;
  // Collects what the reader complained about. An empty Warnings list is how the tests show that
  // the writer's XML was understood in full.
  TSceneDocumentState state;
  // Loading has to come first, because Read_Scene_Document fills scene and state from the document
  // that Load_Scene_File has just parsed.
  explicit read_back_scene(const fs::path& file) {
    Load_Scene_File(file.string(), document);
    Read_Scene_Document(document, scene, state);
  }
  template <class T>
  const T* first() const {
    // Scene_Roots is called with a non-const scene, hence the cast, which lets first() be used on
    // the const objects the tests hold. The pointer returned leads into this object's own scene,
    // so it must not be used after the read_back_scene has gone.
    return find_object<T>(*Scene_Roots(const_cast<TS3DScene&>(scene)).Data);
  }
};

// Gives a test a fresh scene writer, grids with predictable nodes, and small helpers for looking
// into the XML that the writer builds in memory under DataNode. Tests that need a clean tree or
// clean extents for each case make a local s3d_object or replace the writer.
class SceneContentTest : public GraphicsTest {
 protected:
  std::unique_ptr<s3d_object> writer;
  void SetUp() override {
    GraphicsTest::SetUp();
    // The writer is made after the base fixture is up and released before that fixture is taken
    // down, so it lives wholly inside the environment the base class provides.
    writer = std::make_unique<s3d_object>("", true);
  }
  void TearDown() override {
    writer.reset();
    GraphicsTest::TearDown();
  }
  // A grid of nx by ny nodes at 100, 1000 with spacing 50, node (i, j)
  // holding 10 + i + 2 j.
  std::string make_grid(const std::string& name, std::int32_t nx, std::int32_t ny) {
    TGrd grid;
    // The block lists minimum, maximum, spacing and node count for x and then for y, and the
    // maximum has to agree with the other three: 3 nodes from 100 at spacing 50 end at 100 + 50 *
    // 2 = 200. A 3 by 2 grid therefore spans 100 to 200 by 1000 to 1050 and holds values from 10
    // to 10 + 2 + 2 = 14.
    grid.AllocateNewGrid(blok_type{100, 100 + 50.0 * (nx - 1), 50, nx, 1000, 1000 + 50.0 * (ny - 1), 50, ny});
    for (int i = 0; i < nx; ++i)
      for (int j = 0; j < ny; ++j) grid.Save_Node(i, j, 10 + i + 2 * j);
    const std::string path = file(name).string();
    // EXPECT and not ASSERT: the fatal form returns without a value, which a function returning a
    // string can't do.
    EXPECT_TRUE(grid.Save(path));
    return path;
  }
  // Finds a direct child by name, whether the name is held in a Name attribute, as groups do, or
  // in a NAME child element, as line and cylinder lists do. A miss gives the null node, and
  // pugixml answers lookups on a null node with further null nodes, so calls can be nested and the
  // outermost result tested once.
  static pugi::xml_node named(pugi::xml_node parent, const std::string& name) {
    for (pugi::xml_node child : parent.children())
      if (std::string(child.attribute("Name").value()) == name || std::string(child.child_value("NAME")) == name)
        return child;
    return {};
  }
  // Counts direct children with the tag; elements deeper down, such as those inside a nested
  // group, don't add to the number.
  static std::size_t count(pugi::xml_node parent, const char* tag) {
    std::size_t n = 0;
    for ([[maybe_unused]] pugi::xml_node c : parent.children(tag)) ++n;
    return n;
  }
  static std::vector<double> values_of(pugi::xml_node parent, const char* axis) {
    std::vector<double> out;
    // Takes the vertices in document order, which the tests rely on when they speak of the first
    // or last one. std::stod throws on empty text, so a vertex that lacks the axis ends the test
    // with an exception instead of passing as zero.
    for (pugi::xml_node v : parent.children("VERTEX_3D")) out.push_back(std::stod(v.child_value(axis)));
    return out;
  }
};

TEST_F(SceneContentTest, AnEmbeddedGridReadsBackWithItsNodesInOrder) {
  const std::string grid_file = make_grid("three.OvGrd", 3, 2);
  s3d_colour_args colours;
  // Code 1 is the colouring with three stops, which is why three colours are set here and the
  // scheme is expected to be gcMinMidMax further down.
  colours.code = 1;
  colours.mmm_min = 0x0000FF;
  colours.mmm_mid = 0x00FF00;
  colours.mmm_max = 0xFF0000;
  writer->surface(writer->DataNode, "Surface", grid_file, false, 0, colours, 0, 0, 10, 15, {}, true);
  // The delete flag removes the grid once it is embedded.
  EXPECT_FALSE(fs::exists(grid_file));
  const pugi::xml_node elev = writer->DataNode.child("GROUP").child("ELEVGRID");
  ASSERT_TRUE(elev);
  EXPECT_STREQ(elev.child_value("GRID_NAME"), "three");
  EXPECT_STREQ(elev.child("GRID").child("DATA").attribute("Encoded").value(), "Base64");
  EXPECT_STREQ(elev.child("COLOR_SCHEME").attribute("Scheme").value(), "gcMinMidMax");
  // The extents follow the nodes of the grid, not the colour range handed to surface: the range
  // was 10 to 15, but the highest node is 10 + 2 + 2 = 14. The easternmost node lies at 100 + 2 *
  // 50 = 200.
  EXPECT_EQ(writer->s3d_z_min, 10);
  EXPECT_EQ(writer->s3d_z_max, 14);
  EXPECT_EQ(writer->s3d_x_max, 200);

  // From here on the scene goes through a real file, so both the writer's output and the reader's
  // decoding of the embedded grid are covered.
  writer->Save_To_File(file("surface.Du3Z").string());
  const read_back_scene back(file("surface.Du3Z"));
  EXPECT_TRUE(back.state.Warnings.empty());
  const auto* grid = back.first<T3DElevGrid>();
  ASSERT_NE(grid, nullptr);
  ASSERT_EQ(grid->xnodes, 3);
  ASSERT_EQ(grid->ynodes, 2);
  EXPECT_EQ(grid->xmin, 100);
  EXPECT_EQ(grid->xspacing, 50);
  // The node values differ in their weight for i and j, so a transposed grid shows up: node (1, 0)
  // holds 11 and node (0, 1) holds 12. They are small whole numbers, so exact equality is right
  // after the Base64 round trip.
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 2; ++j) EXPECT_EQ((*grid->Model)(i, j, 0), 10 + i + 2 * j) << i << "," << j;
}

TEST_F(SceneContentTest, AMissingGridIsReportedAndTheSurfaceGoesOnWithoutIt) {
  s3d_surface_parts parts;
  // Both parts are requested with their default options, to see which of them can do without a
  // grid.
  parts.skirt.emplace();
  parts.perimeter.emplace();
  writer->surface(writer->DataNode, "S", file("none.OvGrd").string(), false, 0, {}, 0, 0, 0, 1, parts, false);
  const pugi::xml_node group = writer->DataNode.child("GROUP");
  // The element itself is still written, as its colour scheme on the next line shows; what is
  // absent is the embedded GRID child.
  EXPECT_FALSE(group.child("ELEVGRID").child("GRID"));
  EXPECT_TRUE(group.child("ELEVGRID").child("COLOR_SCHEME"));
  // The skirt keeps its empty group; the perimeter needs the grid.
  EXPECT_TRUE(named(group, "Skirt"));
  EXPECT_FALSE(named(group, "Skirt").first_child());
  EXPECT_FALSE(named(group, "Perimeter"));
  bool reported = false;
  // The message is matched by its beginning words, not by the whole text, since it goes on with
  // something that depends on the test's folder.
  for (const std::string& text : box_texts())
    reported = reported || text.find("Unable to find ") != std::string::npos;
  EXPECT_TRUE(reported);
}

// A colour range whose two ends are equal has no width to spread colours over. The writer moves
// each end outwards by a millionth of the value's size: 5 * 1E-6 = 0.000005 gives 4.999995 to
// 5.000005. Zero has no size to take a share of, so it is moved by 1E-6 itself, and for -5 the low
// end must still come out below the high one.
TEST_F(SceneContentTest, AFlatRangeIsWidenedAroundItsValue) {
  const std::string grid_file = make_grid("flat.OvGrd", 2, 2);
  struct range_case {
    double value, low, high;
  };
  for (const range_case& c : {range_case{5, 4.999995, 5.000005}, range_case{0, -1E-6, 1E-6},
                              range_case{-5, -5.000005, -4.999995}}) {
    // A new scene for each value, because the first GROUP is looked up below and the extents grow
    // with whatever a writer has already been given.
    s3d_object scene("", true);
    scene.surface(scene.DataNode, "S", grid_file, true, 7, {}, 0, 0, c.value, c.value, {}, false);
    const pugi::xml_node range =
        scene.DataNode.child("GROUP").child("FLATGRID").child("COLOR_SCHEME").child("MIN_MAX_INTERVAL");
    // The tolerance has to stay far below the widening of about 1E-6, or an unwidened range would
    // pass as well.
    EXPECT_NEAR(std::stod(range.child_value("MINIMUM_VALUE")), c.low, 1E-9) << c.value;
    EXPECT_NEAR(std::stod(range.child_value("MAXIMUM_VALUE")), c.high, 1E-9) << c.value;
    // A flat sheet widens the extents at its own elevation only.
    EXPECT_EQ(scene.s3d_z_min, 7);
    EXPECT_EQ(scene.s3d_z_max, 7);
  }
}

TEST_F(SceneContentTest, PerimeterTubesSurroundOnlyAFlatSheet) {
  const std::string grid_file = make_grid("p.OvGrd", 3, 3);
  s3d_surface_parts parts;
  // The same parts are handed to both surfaces, so the only things that differ between the two
  // calls are the name, the flat flag and the sheet's elevation.
  parts.perimeter = s3d_grid_perimeter_options{0xFF, 1};
  writer->surface(writer->DataNode, "Flat", grid_file, true, 42, {}, 0, 0, 0, 1, parts, false);
  writer->surface(writer->DataNode, "Elevation", grid_file, false, 0, {}, 0, 0, 0, 1, parts, false);
  const pugi::xml_node flat = named(named(writer->DataNode, "Flat"), "Perimeter");
  // One tube for each side of the rectangle, at the sheet's elevation of 42 and not at the heights
  // of the grid's nodes, which run from 10 to 16.
  ASSERT_EQ(count(flat, "CYLINDER"), 4u);
  for (double z : values_of(flat.child("CYLINDER"), "Z")) EXPECT_EQ(z, 42);
  const pugi::xml_node elevation = named(named(writer->DataNode, "Elevation"), "Perimeter");
  // For an elevation surface the group is still made but stays empty, so its presence and its lack
  // of tubes are checked separately.
  ASSERT_TRUE(elevation);
  EXPECT_EQ(count(elevation, "CYLINDER"), 0u);
}

TEST_F(SceneContentTest, ASkirtOnATwoByTwoGridHasOnePanelPerSideAndItsDividers) {
  const std::string grid_file = make_grid("s.OvGrd", 2, 2);
  s3d_skirt_options asked;
  asked.fill_background = asked.fill_base = asked.dividers = true;
  asked.frame_corners = asked.frame_top = asked.frame_base = true;
  // Below the lowest node, which is 10, so the panels have height on each side.
  asked.base_elevation = -20;
  s3d_surface_parts parts;
  parts.skirt = asked;
  writer->surface(writer->DataNode, "S", grid_file, false, 0, {}, 0, 0, 10, 13, parts, false);
  // The first panel is looked up under the surface's own group, since the skirt is written as a
  // child of the surface and not beside it.
  const pugi::xml_node skirt = named(named(writer->DataNode, "S"), "Skirt");
  const pugi::xml_node coloured = named(skirt, "Colored Panels");
  for (const char* side : {"Western Panels", "Northern Panels", "Eastern Panels", "Southern Panels", "Base Panel"})
    EXPECT_EQ(count(named(coloured, side), "TRI_LIST"), 1u) << side;
  // West 1, north 2, east 1, south 1.
  const pugi::xml_node dividers = named(skirt, "Subdividers");
  // The same number follows from 2 * nodes in x + 2 * nodes in y - 3, here 4 + 4 - 3 = 5, which
  // the batch test further down uses for a larger grid.
  ASSERT_EQ(count(dividers, "CYLINDER"), 5u);
  // A divider's last vertex is its lower end. The frame's corner tubes run the other way, from the
  // base up, as the expected pair at the end of this test shows.
  for (pugi::xml_node tube : dividers.children("CYLINDER")) EXPECT_EQ(values_of(tube, "Z").back(), -20);
  const pugi::xml_node frame = named(skirt, "Frame");
  EXPECT_EQ(count(named(frame, "Corners"), "CYLINDER"), 4u);
  EXPECT_EQ(count(named(frame, "Top"), "CYLINDER"), 4u);
  EXPECT_EQ(count(named(frame, "Base"), "CYLINDER"), 4u);
  // The base corners lie on the base elevation, the tops on the grid's corners.
  const pugi::xml_node first_corner = named(frame, "Corners").child("CYLINDER");
  // The top at 10 identifies the corner: of the four nodes 10, 11, 12 and 13 it is node (0, 0).
  EXPECT_EQ(values_of(first_corner, "Z"), (std::vector<double>{-20, 10}));
}

TEST_F(SceneContentTest, FaultSegmentsAreStepsOfHalvedLengthOverTheSurface) {
  TGrd grid;
  // Eleven nodes at spacing 3 on both axes. The nodes hold 100 + i, so the height of a point over
  // the surface depends on its x alone and tells which column was used.
  grid.AllocateNewGrid(blok_type{0, 30, 3, 11, 0, 30, 3, 11});
  for (int i = 0; i < 11; ++i)
    for (int j = 0; j < 11; ++j) grid.Save_Node(i, j, 100 + i);
  // A fault is given by its two end points: this one runs from (0, 15) to (10, 15). The next has
  // both ends at (5, 5), so its length is zero and it can't be divided into steps.
  grid.faults.push_back({0, 15, 10, 15});
  grid.faults.push_back({5, 5, 5, 5});
  const std::string grid_file = file("f.OvGrd").string();
  ASSERT_TRUE(grid.Save(grid_file));
  s3d_grid_fault_options faults;
  // With this style the vertices sit directly under the element named Segment, which is what
  // values_of reads below.
  faults.style = 1;
  faults.line_vertical_offset = 1;
  s3d_surface_parts parts;
  parts.faults = faults;
  writer->surface(writer->DataNode, "S", grid_file, false, 0, {}, 0, 0, 100, 110, parts, false);
  const pugi::xml_node lines = named(named(named(writer->DataNode, "S"), "Fault Segments"), "Segment");
  ASSERT_TRUE(lines);
  // Length 10 over spacing 3: steps of 2.5, four of them, then the closing
  // step to the end; the segment of no length writes nothing.
  const std::vector<double> xs = values_of(lines, "X");
  // Ten vertices are five pieces with two ends each. Pieces 1 to 4 end at x = 2.5, 5, 7.5 and 10,
  // so xs[1] closes the first and xs[7] the fourth; xs[8] and xs[9] belong to the closing step.
  ASSERT_EQ(xs.size(), 10u);
  EXPECT_NEAR(xs[1], 2.5, 1E-9);
  EXPECT_NEAR(xs[7], 10, 1E-9);
  // The height is the nearest node plus the offset: x 2.5 lies nearest node 1.
  EXPECT_NEAR(values_of(lines, "Z")[1], 102, 1E-9);
}

TEST_F(SceneContentTest, VerticalPanelsKeepTheCallersGridsAndDeleteOnlyProgramTemporaries) {
  // Grids the caller keeps (a fence's panel grids) stay where they are.
  const std::string grid_file = make_grid("v.OvGrd", 3, 3);
  // A second, smaller grid for the coloured panel, so that each of the two writers has a file of
  // its own that it could wrongly remove.
  const std::string colour_file = make_grid("c.OvGrd", 2, 2);
  writer->vgrid(writer->DataNode, "Panel", grid_file, {}, {0, 0, 50}, {10, 10, -50}, 0, 9);
  // With the filter flag on, the element carries a COLOR_FILTER in place of the COLOR_SCHEME; the
  // two checks below hold both halves of that rule.
  writer->vcgrid(writer->DataNode, "Colours", colour_file, {0, 0, 5}, {1, 1, 1}, 0, 1, true, 0xFF, 7);
  EXPECT_TRUE(fs::exists(grid_file));
  EXPECT_TRUE(fs::exists(colour_file));
  EXPECT_TRUE(writer->DataNode.child("VERTGRID").child("GRID"));
  EXPECT_TRUE(writer->DataNode.child("COLORFENCE").child("COLOR_FILTER"));
  EXPECT_FALSE(writer->DataNode.child("COLORFENCE").child("COLOR_SCHEME"));
  // The extents come from the corners handed to vgrid, 50 and -50, and not from the grid's nodes,
  // which hold 10 to 16. The elevations 5 and 1 of the second panel lie inside and change nothing.
  EXPECT_EQ(writer->s3d_z_min, -50);
  EXPECT_EQ(writer->s3d_z_max, 50);
  // The corners are written as every other vertex of the file: easting,
  // northing, elevation.
  for (const char* kind : {"VERTGRID", "COLORFENCE"}) {
    // The first corner written is the first one given. Its elevation differs from its easting and
    // northing, so an order with the height in second place would be noticed.
    const pugi::xml_node corner = writer->DataNode.child(kind).child("CORNERS").child("VERTEX_3D");
    ASSERT_TRUE(corner) << kind;
    const std::vector<double> expected = std::string(kind) == "VERTGRID" ? std::vector<double>{0, 0, 50}
                                                                         : std::vector<double>{0, 0, 5};
    EXPECT_EQ(std::stod(corner.child_value("X")), expected[0]) << kind;
    EXPECT_EQ(std::stod(corner.child_value("Y")), expected[1]) << kind;
    EXPECT_EQ(std::stod(corner.child_value("Z")), expected[2]) << kind;
  }

  // A program temporary is of no use once embedded; a grid named like one
  // elsewhere is still the caller's.
  fs::create_directories(Get_Temp_Folder());
  // The name comes from the program's own temporary-file function, which puts the file in the
  // folder made just above; copy_file needs that folder to exist.
  const std::string temporary = Make_Temp_File_Name_Ext("Panel", ".OvGrd");
  fs::copy_file(grid_file, temporary);
  const std::string look_alike = make_grid("OV_Panel.OvGrd", 2, 2);
  // Guards the meaning of the case: if both files were in the same folder, the look-alike would no
  // longer stand for a caller's grid that merely has a temporary's kind of name.
  ASSERT_NE(fs::path(look_alike).parent_path(), fs::path(temporary).parent_path());
  writer->vgrid(writer->DataNode, "Temporary", temporary, {}, {0, 0, 50}, {10, 10, -50}, 0, 9);
  writer->vcgrid(writer->DataNode, "Look-alike", look_alike, {0, 0, 5}, {1, 1, 1}, 0, 1, false, 0, 0);
  EXPECT_FALSE(fs::exists(temporary));
  EXPECT_TRUE(fs::exists(look_alike));
  // Panel and Temporary are the two VERTGRID elements. The look-alike was written by vcgrid as a
  // COLORFENCE and isn't counted. The count also shows that the temporary was embedded before its
  // file was removed.
  EXPECT_EQ(std::distance(writer->DataNode.children("VERTGRID").begin(), writer->DataNode.children("VERTGRID").end()), 2);
}

TEST_F(SceneContentTest, AStratigraphicUnitEmbedsBothGridsAndDeletesOnlyOnRequest) {
  const std::string top = make_grid("top.OvGrd", 2, 2);
  const std::string base = make_grid("base.OvGrd", 2, 2);
  // The last two flags ask for deletion of the top and of the base grid separately: false keeps
  // the top file, true removes the base file once both are embedded.
  writer->stratunit(writer->DataNode, "Unit", top, base, true, 0xFF, 0, true, 0.5, 2, 0.2, false, true);
  const pugi::xml_node unit = writer->DataNode.child("STRATUNIT");
  EXPECT_TRUE(unit.child("TOP_MGRID"));
  EXPECT_TRUE(unit.child("BASE_MGRID"));
  EXPECT_EQ(std::stod(unit.child("MIN_THICK").child_value("HEIGHT")), 2);
  EXPECT_TRUE(fs::exists(top));
  EXPECT_FALSE(fs::exists(base));
}

// --- Iso-lines of block models -------------------------------------------------------------

TEST(PolyStream, SmoothingKeepsEndsAndRings) {
  polystream_object open;
  for (const auto& [x, y] : std::vector<std::pair<double, double>>{{0, 0}, {1, 1}, {2, 0}}) open.add(x, y, false);
  // One pass replaces an inner point by the mean of itself and its two neighbours: y of the middle
  // point becomes (0 + 1 + 0) / 3 = 1/3, and x stays at (0 + 1 + 2) / 3 = 1. The ends of an open
  // line must not move, or contours would draw back from the border they end on.
  open.smooth(1);
  double x = 0, y = 0;
  bool fault = false;
  open.get(1, x, y, fault);
  EXPECT_DOUBLE_EQ(x, 1);
  EXPECT_DOUBLE_EQ(y, 1.0 / 3);
  open.get(2, x, y, fault);
  EXPECT_EQ(x, 2);

  polystream_object ring;
  for (const auto& [px, py] : std::vector<std::pair<double, double>>{{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}})
    ring.add(px, py, false);
  // A line whose last point repeats its first is a ring, and its joint is smoothed like the other
  // points. The neighbours of (0, 0) are (0, 1) and (1, 0), so its x becomes (0 + 0 + 1) / 3 =
  // 1/3.
  ring.smooth(1);
  ASSERT_EQ(ring.counter(), 5);
  double x0 = 0, y0 = 0, x4 = 0, y4 = 0;
  ring.get(0, x0, y0, fault);
  ring.get(4, x4, y4, fault);
  // Exact equality on purpose: the closing point has to be the very same position as the first, or
  // the ring would no longer count as closed.
  EXPECT_EQ(x0, x4);
  EXPECT_EQ(y0, y4);
  EXPECT_DOUBLE_EQ(x0, 1.0 / 3);

  polystream_object two;
  two.add(0, 0, false);
  two.add(5, 5, true);
  // Two points have no inner point, so even three passes leave them alone, and the fault mark set
  // on the second survives.
  two.smooth(3);
  two.get(1, x, y, fault);
  EXPECT_EQ(x, 5);
  EXPECT_TRUE(fault);
  polystream_object target;
  // Copy hands the points over instead of duplicating them: afterwards the target holds both and
  // the source is empty.
  target.Copy(two);
  EXPECT_EQ(target.counter(), 2);
  EXPECT_EQ(two.counter(), 0);
}

// Contours grids built in memory. The spacing is 10 and the origin 0, so a place in the output
// divided by 10 is a place in node indices, and the expected crossings can be worked out by hand
// from the function that fills the nodes.
class IsoMeshTest : public SceneContentTest {
 protected:
  TGrd slice(std::int32_t nx, std::int32_t ny, const std::function<double(int, int)>& value) {
    TGrd grid;
    grid.AllocateNewGrid(blok_type{0, 10.0 * (nx - 1), 10, nx, 0, 10.0 * (ny - 1), 10, ny});
    grid.Reset_Range();
    for (int i = 0; i < nx; ++i)
      for (int j = 0; j < ny; ++j) grid.Save_Node(i, j, value(i, j));
    return grid;
  }
};

TEST_F(IsoMeshTest, ARampIsCrossedByOneStraightContourFromBorderToBorder) {
  hoop_object hoop(*writer, "");
  // The nodes hold their column number, so level 1.4 lies 0.4 of the way from column 1 to column
  // 2, at x = 14 along the whole slice.
  hoop.contour_level = 1.4;
  hoop.contour_color = 0xFF;
  hoop.contour_thickness = 2;
  const TGrd grid = slice(4, 3, [](int i, int) { return static_cast<double>(i); });
  // Direction 1 is a horizontal slice: the grid's axes are x and y, and 42 is the elevation given
  // to the points. The ring test below uses direction 3, where the same argument is an easting.
  hoop.contour_grid(grid, 1, 42, writer->DataNode);
  // A contour may be written as a POLYLINE or as LINES, so the two are added. Exactly one element
  // means that the pieces found cell by cell were joined into a single line.
  ASSERT_EQ(count(writer->DataNode, "POLYLINE") + count(writer->DataNode, "LINES"), 1u);
  const pugi::xml_node line = writer->DataNode.first_child();
  const std::vector<double> xs = values_of(line, "X"), ys = values_of(line, "Y"), zs = values_of(line, "Z");
  ASSERT_GE(xs.size(), 2u);
  for (double x : xs) EXPECT_NEAR(x, 14, 1E-9);
  for (double z : zs) EXPECT_EQ(z, 42);
  // Three rows at spacing 10 reach from 0 to 20. The smaller and the larger end are compared
  // because the direction in which the contour is traced isn't fixed.
  EXPECT_NEAR(std::min(ys.front(), ys.back()), 0, 1E-9);
  EXPECT_NEAR(std::max(ys.front(), ys.back()), 20, 1E-9);
}

// Round levels meet node values and cell-centre means of regular data; the
// contour must still run unbroken from border to border.
TEST_F(IsoMeshTest, ALevelOnNodeValuesOrCellCentresStillGivesOneWholeContour) {
  // i + 2j: level 4 passes through the nodes (4,0), (2,1) and (0,2); 4.5 through
  // the centre of cell (1,1), whose corner mean is 4.5; 4.3 touches neither.
  const TGrd grid = slice(5, 4, [](int i, int j) { return static_cast<double>(i + 2 * j); });
  for (const double level : {4.0, 4.5, 4.3}) {
    SCOPED_TRACE(level);
    // The new writer empties DataNode for the next level. The hoop object is given the writer
    // itself, so it has to be made again after the writer has been replaced.
    writer = std::make_unique<s3d_object>("", true);
    hoop_object hoop(*writer, "");
    hoop.contour_level = level;
    hoop.contour_grid(grid, 1, 0, writer->DataNode);
    ASSERT_EQ(count(writer->DataNode, "POLYLINE") + count(writer->DataNode, "LINES"), 1u);
    const pugi::xml_node line = writer->DataNode.first_child();
    const std::vector<double> xs = values_of(line, "X"), ys = values_of(line, "Y");
    ASSERT_GE(xs.size(), 2u);
    // In world units the contour is x + 2y = 10 * level, from the east border
    // (x = 40) to the west border (x = 0).
    for (std::size_t k = 0; k < xs.size(); ++k) EXPECT_NEAR(xs[k] + 2 * ys[k], 10 * level, 1E-9);
    EXPECT_NEAR(std::max(xs.front(), xs.back()), 40, 1E-9);
    EXPECT_NEAR(std::min(xs.front(), xs.back()), 0, 1E-9);
    // On the line x + 2y = 10 * level, the end at x = 40 has y = 5 * level - 20 and the end at x =
    // 0 has y = 5 * level. Level 4.5 thus runs from (40, 2.5) to (0, 22.5), well inside the 30
    // units of the slice's height.
    EXPECT_NEAR(std::min(ys.front(), ys.back()), 5 * level - 20, 1E-9);
    EXPECT_NEAR(std::max(ys.front(), ys.back()), 5 * level, 1E-9);
  }
}

TEST_F(IsoMeshTest, ABodyInsideTheSliceComesOutAsAClosedRing) {
  hoop_object hoop(*writer, "");
  hoop.contour_level = 5;
  // A peak of 10 at the middle node of a 5 x 5 slice of zeros.
  const TGrd grid = slice(5, 5, [](int i, int j) { return i == 2 && j == 2 ? 10.0 : 0.0; });
  hoop.contour_grid(grid, 3, 7, writer->DataNode);
  const pugi::xml_node ring = writer->DataNode.child("POLYLINE");
  // The ring is asked for as a POLYLINE, with no allowance for LINES: a closed contour is expected
  // in that form.
  ASSERT_TRUE(ring);
  const std::vector<double> xs = values_of(ring, "X"), ys = values_of(ring, "Y"), zs = values_of(ring, "Z");
  ASSERT_GE(xs.size(), 4u);
  // North-south slices stand at x = 7 with the grid's axes as y and z.
  for (double x : xs) EXPECT_EQ(x, 7);
  // The first and last vertex must agree exactly for the ring to be closed, as in the smoothing
  // test above.
  EXPECT_EQ(ys.front(), ys.back());
  EXPECT_EQ(zs.front(), zs.back());
  for (std::size_t k = 0; k < ys.size(); ++k) {
    // The two bounds fence the ring in: the larger of the offsets from the peak at (20, 20) is at
    // most 10, the distance to the next node, and the point is at least 2.5 away from the peak.
    // Halfway crossings on the edges lie 5 away and those on the diagonals about 4.71.
    EXPECT_NEAR(std::max(std::fabs(ys[k] - 20), std::fabs(zs[k] - 20)), 5, 5.0 + 1E-9);
    EXPECT_GE(std::hypot(ys[k] - 20, zs[k] - 20), 2.5 - 1E-9);
  }
}

// A ring through the first column or row of cells never meets the border; it
// must come out whole, like a ring through the last column or row.
TEST_F(IsoMeshTest, ARingBesideTheBorderIsWholeOnEverySide) {
  // Node indices of the single high node. (1, 2) puts the ring in the first column of cells, (2,
  // 1) in the first row, (1, 1) in both, (3, 3) in the last column and row, and (2, 2) away from
  // the border for comparison.
  struct peak_case {
    int i, j;
  };
  // Around a peak of 10 among zeros, level 5 crosses the four edges to the
  // neighbours halfway (offset 5) and the four edges to the cell centres
  // (value 2.5) two thirds of the way (offsets 10/3, 10/3).
  std::set<std::pair<long, long>> expected;
  // Positions relative to the peak. On a diagonal the value falls from 10 to the centre's 2.5 over
  // an offset of 5, and level 5 is reached after (10 - 5) / (10 - 2.5) = 2/3 of that, hence 10/3.
  // They are kept in thousandths as whole numbers, so that a set can compare them without rounding
  // trouble: 10/3 becomes 3333.
  for (const auto& [dx, dy] : std::vector<std::pair<double, double>>{
           {5, 0}, {-5, 0}, {0, 5}, {0, -5}, {10.0 / 3, 10.0 / 3}, {-10.0 / 3, 10.0 / 3}, {10.0 / 3, -10.0 / 3},
           {-10.0 / 3, -10.0 / 3}})
    expected.insert({std::lround(dx * 1000), std::lround(dy * 1000)});
  for (const peak_case c : {peak_case{1, 2}, peak_case{2, 1}, peak_case{1, 1}, peak_case{3, 3}, peak_case{2, 2}}) {
    SCOPED_TRACE(std::to_string(c.i) + "," + std::to_string(c.j));
    writer = std::make_unique<s3d_object>("", true);
    hoop_object hoop(*writer, "");
    hoop.contour_level = 5;
    const TGrd grid = slice(5, 5, [&](int i, int j) { return i == c.i && j == c.j ? 10.0 : 0.0; });
    hoop.contour_grid(grid, 1, 0, writer->DataNode);
    ASSERT_EQ(count(writer->DataNode, "POLYLINE") + count(writer->DataNode, "LINES"), 1u);
    const pugi::xml_node ring = writer->DataNode.child("POLYLINE");
    ASSERT_TRUE(ring);
    const std::vector<double> xs = values_of(ring, "X"), ys = values_of(ring, "Y");
    // Eight crossings and the repeated first point. More would mean points written twice, fewer a
    // ring that was broken off.
    ASSERT_EQ(xs.size(), 9u);
    EXPECT_EQ(xs.front(), xs.back());
    EXPECT_EQ(ys.front(), ys.back());
    std::set<std::pair<long, long>> offsets;
    // Stops one short of the end to leave out the closing point. Taking the peak's position away
    // makes the offsets the same for all five cases, and comparing sets makes the starting point
    // and the direction of the ring irrelevant.
    for (std::size_t k = 0; k + 1 < xs.size(); ++k)
      offsets.insert({std::lround((xs[k] - 10 * c.i) * 1000), std::lround((ys[k] - 10 * c.j) * 1000)});
    EXPECT_EQ(offsets, expected);
  }
}

// The highest node is 3 + 3 = 6, far under the level of 100. Not even an empty element may be left
// in the scene.
TEST_F(IsoMeshTest, SlicesBelowTheLevelWriteNothing) {
  hoop_object hoop(*writer, "");
  hoop.contour_level = 100;
  hoop.contour_grid(slice(4, 4, [](int i, int j) { return static_cast<double>(i + j); }), 1, 0, writer->DataNode);
  EXPECT_FALSE(writer->DataNode.first_child());
}

TEST_F(IsoMeshTest, TheModelIsContouredOnEveryOtherLayerAndEverySliceGroup) {
  // A column of tens in the middle of a block of zeros, 5 nodes each way at spacing 10. Horizontal
  // slices cut it as rings and the upright slices through it show its sides, so the three slice
  // groups all have something to draw.
  TSolid model;
  model.x_min = model.y_min = model.z_min = 0;
  model.x_spacing = model.y_spacing = model.z_spacing = 10;
  model.X_Nodes = model.Y_Nodes = 5;
  model.Z_Nodes = 5;
  model.x_max = model.y_max = model.z_max = 40;
  // Initialize fills the nodes with the value given, so it comes after the node counts are known
  // and before single nodes are stored.
  model.Initialize(0);
  for (int z = 0; z < 5; ++z) model.Save_Node(2, 2, z, 10);
  const std::string model_file = file("peak.OvMod").string();
  ASSERT_TRUE(model.save_model(model_file));
  // Off unless BLOCK_DIAGRAM ISOMESH is on; then the options it reads.
  SetVarBool("BLOCK_DIAGRAM", "ISOMESH", false);
  EXPECT_FALSE(Read_Isomesh_Options());
  SetVarBool("BLOCK_DIAGRAM", "ISOMESH", true);
  // Between the zeros around the column and the 10 within it, so there is a contour wherever a
  // slice meets the column.
  SetVarFloat("BLOCK_DIAGRAM", "ISOMESH_CUTOFF_LEVEL", 4);
  SetVarInt("BLOCK_DIAGRAM", "ISOMESH_HORIZONTAL_INTERVAL", 2);
  SetVarInt("BLOCK_DIAGRAM", "ISOMESH_VERTICAL_INTERVAL", 1);
  const std::optional<s3d_isomesh_options> options = Read_Isomesh_Options();
  // A plain check on the optional first, because it is dereferenced on the next line and again
  // below.
  ASSERT_TRUE(options);
  ASSERT_TRUE(Iso_Mesh_Into_Scene(model_file, *writer, *options));
  const pugi::xml_node mesh = named(writer->DataNode, "Iso-Mesh");
  std::set<double> levels;
  for (pugi::xml_node ring : named(mesh, "Horizontal Isolines").children())
    for (double z : values_of(ring, "Z")) levels.insert(z);
  // Layers 0, 2 and 4 at a spacing of 10 lie at 0, 20 and 40. Elevations 10 and 30 would be in the
  // set if the horizontal interval of 2 were ignored.
  EXPECT_EQ(levels, (std::set<double>{0, 20, 40}));
  EXPECT_TRUE(named(mesh, "East/West Isolines").first_child());
  EXPECT_TRUE(named(mesh, "North/South Isolines").first_child());
  // An interval that cannot advance is refused.
  s3d_isomesh_options stuck = *options;
  // Changed on a copy of the options that have just worked, so the refusal can be due to this
  // value alone. Stepping through slices by 0 would stay at the first one for good.
  stuck.vertical_interval = 0;
  EXPECT_FALSE(Iso_Mesh_Into_Scene(model_file, *writer, stuck));
}

// --- Colour legends --------------------------------------------------------------------

TEST_F(SceneContentTest, AnOptionLegendWidensItsRangeToWholeIntervals) {
  SetVarBool("LEGEND_3D", "INCLUDE", true);
  SetVarBool("LEGEND_3D", "AUTOMATIC_INTERVALS", true);
  SetVarBool("LEGEND_3D", "AUTO_DECIMALS", true);
  SetVarInt("LEGEND_3D", "POSITION", 2);
  s3d_colour_args colours;
  colours.mmm_min = 0xFF;
  colours.mmm_max = 0xFF0000;
  // Read after the settings above are stored, since the interval options are taken from the
  // settings at the time of the call.
  colours.intervals = Read_Scheme_Intervals();
  const s3d_value_legend_options options = Read_Value_Legend_Options("LEGEND_3D");
  writer->legendEx(options, "/data/Grades.OvMod", 1, 3, 97, colours);
  const pugi::xml_node legend = writer->LgndNode.child("LEGEND");
  ASSERT_TRUE(legend);
  // The title was given as a path; the legend shows its file name without the folders.
  EXPECT_STREQ(legend.child_value("NAME"), "Grades.OvMod");
  EXPECT_STREQ(legend.child("COLOR_SCHEME").attribute("Scheme").value(), "gcMinMidMax");
  const pugi::xml_node range = legend.child("COLOR_SCHEME").child("MIN_MAX_INTERVAL");
  const double interval = std::stod(range.child_value("INTERVAL"));
  ASSERT_GT(interval, 0);
  const double low = std::stod(range.child_value("MINIMUM_VALUE")), high = std::stod(range.child_value("MAXIMUM_VALUE"));
  EXPECT_LE(low, 3);
  EXPECT_GE(high, 97);
  // std::remainder measures the signed distance to the nearest multiple, so a limit that falls a
  // rounding error short of a multiple still gives nearly 0, where std::fmod would give nearly a
  // whole interval.
  EXPECT_NEAR(std::remainder(low, interval), 0, 1E-9);
  EXPECT_NEAR(std::remainder(high, interval), 0, 1E-9);
  // Position 2 is written as Right. Elsewhere in the tests 1 appears as Left and 0 as an empty
  // text.
  EXPECT_STREQ(legend.child("LOCATION").attribute("LocType").value(), "Right");
  // A solid colour has no colour legend.
  writer->legendEx(options, "Solid", 4, 0, 1, colours);
  EXPECT_FALSE(legend.next_sibling("LEGEND"));
}

TEST_F(SceneContentTest, BlockModelLegendsArePlacedByKindAndKeepARange) {
  struct legend_case {
    double low, high, expected_low, expected_high;
  };
  for (const legend_case& c : {legend_case{0, 0, -1E-6, 1E-6}, legend_case{5, 5, 4.999995, 5.000005},
                               legend_case{1, 9, 1, 9}}) {
    s3d_object scene("", true);
    s3d_model_legend_options options;
    // Position, horizontal offset and vertical offset. The interval-data entry is given different
    // numbers so that a mix-up between the kinds would move the legend to the left with offsets of
    // 0.
    options.generic = {2, 3, 4};
    options.interval_data = {1, 0, 0};
    scene.solid_legend("Model", 4, "", c.low, c.high, 32, options);
    const pugi::xml_node legend = scene.LgndNode.child("LEGEND");
    ASSERT_TRUE(legend);
    EXPECT_STREQ(legend.child("COLOR_SCHEME").attribute("Scheme").value(), "gcSolid");
    const pugi::xml_node range = legend.child("COLOR_SCHEME").child("MIN_MAX_INTERVAL");
    EXPECT_NEAR(std::stod(range.child_value("MINIMUM_VALUE")), c.expected_low, 1E-9);
    EXPECT_NEAR(std::stod(range.child_value("MAXIMUM_VALUE")), c.expected_high, 1E-9);
    // No legend font was loaded: an empty name, size 0, black.
    EXPECT_STREQ(legend.child("FONT").child_value("NAME"), "");
    EXPECT_STREQ(legend.child("FONT").child_value("SIZE"), "0");
    // A generic model's legend stands where its command placed the generic ones.
    EXPECT_STREQ(legend.child("LOCATION").attribute("LocType").value(), "Right");
    EXPECT_EQ(std::stod(legend.child_value("HORIZONTAL_OFFSET")), 3);
    EXPECT_EQ(std::stod(legend.child_value("VERTICAL_OFFSET")), 4);
  }
  // Kind 35 belongs to no legend and has to be refused by an exception that names the number.
  // ADD_FAILURE is reached when the call returns normally; an exception of another type isn't
  // caught here and fails the test as well.
  try {
    writer->solid_legend("Model", 0, "", 0, 1, 35, {});
    ADD_FAILURE() << "an unknown kind was accepted";
  } catch (const EOvError& error) {
    EXPECT_STREQ(error.what(), "Unknown solid type in solid legend (35)");
  }
}

// --- Images and world files ---------------------------------------------------------------

class SceneImageTest : public SceneContentTest {
 protected:
  // The size in pixels matters to the world-file tests, because it turns the pixel size into a far
  // corner; the colour doesn't. Qt takes the file format from the name's suffix.
  std::string make_image(const std::string& name, int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::green);
    const std::string path = file(name).string();
    EXPECT_TRUE(image.save(QString::fromStdString(path)));
    return path;
  }
  // Looks through the recorded message boxes for a part of the warning's wording. The record keeps
  // growing during a test, so a test with several cases has to clear it in between.
  bool warned_about_rotation() const {
    for (const std::string& text : box_texts())
      if (text.find("rotations within") != std::string::npos) return true;
    return false;
  }
};

TEST_F(SceneImageTest, AWrittenWorldFileReadsBackToItsCorners) {
  const std::string image = make_image("map.png", 100, 50);
  const std::string world = Write_World_File(image, true, 100, 50, 0, 1000, 0, 500);
  // The six lines are the x size of a pixel, two rotation terms, the negative y size, and the
  // centre of the upper left pixel. 1000 units over 100 pixels and 500 over 50 both give 10, and
  // the centre lies half a pixel inside the corner (0, 500): 0 + 5 = 5 and 500 - 5 = 495.
  EXPECT_EQ(read_file(world), "10.0000000000\n0.0\n0.0\n-10.0000000000\n5.0000000000\n495.0000000000\n");
  xy_type sw{}, nw{}, ne{}, se{};
  ASSERT_TRUE(Read_World_File_Corners(image, world, sw, nw, ne, se));
  // The image's own corners, not half a pixel east and south of them.
  EXPECT_EQ(nw.x, 0);
  EXPECT_EQ(nw.y, 500);
  EXPECT_EQ(se.x, 1000);
  EXPECT_EQ(se.y, 0);
  EXPECT_EQ(sw.x, 0);
  EXPECT_EQ(sw.y, 0);
  EXPECT_EQ(ne.x, 1000);
  EXPECT_EQ(ne.y, 500);
  EXPECT_FALSE(warned_about_rotation());
}

TEST_F(SceneImageTest, RotationTermsAreWarnedAboutOnlyAboveTheirTolerance) {
  const std::string image = make_image("rot.png", 10, 10);
  struct rotation_case {
    const char* term;
    bool warned;
  };
  for (const rotation_case& c : {rotation_case{"0.00000001", false}, rotation_case{"0.001", true}}) {
    // Without this, a warning from an earlier case would still be found and counted for the
    // current one.
    messages.requests.clear();
    // One rotation term varies; the rest describes 10 x 10 pixels of size 1 with the corner at (0,
    // 10), which puts the eastern edge at 10.
    write_file(file("rot.pngW"), std::string("1\n") + c.term + "\n0\n-1\n0.5\n9.5\n");
    xy_type sw{}, nw{}, ne{}, se{};
    // The warning doesn't stop the reading: the corners are returned in both cases, and they are
    // worked out without the rotation.
    ASSERT_TRUE(Read_World_File_Corners(image, file("rot.pngW").string(), sw, nw, ne, se));
    EXPECT_EQ(warned_about_rotation(), c.warned) << c.term;
    EXPECT_EQ(ne.x, 10);
  }
}

TEST_F(SceneImageTest, TheAutomaticSearchPrefersTheLongWorldFileName) {
  const std::string image = make_image("air.png", 10, 10);
  SetVarInt("IMAGE_LOCATION", "METHOD", 2);
  SetVarBool("IMAGE_LOCATION", "AUTOMATIC", true);
  // The short name drops the middle letter of the image's suffix, pgW for png, while the long name
  // below keeps it whole. The pixel centre (100.5, 209.5) with pixels of size 1 puts the upper
  // left corner at (100, 210).
  write_file(file("air.pgW"), "1\n0\n0\n-1\n100.5\n209.5\n");
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  ASSERT_TRUE(Scene_Image_Location_Setting(image, x0, y0, x1, y1));
  EXPECT_EQ(x0, 100);
  EXPECT_EQ(y1, 210);
  // Both files now exist and disagree, so the result tells which was read. Pixels of size 2
  // centred on (0, 0) start at x = -1 and y = 1; ten of them reach x = -1 + 20 = 19 and y = 1 - 20
  // = -19.
  write_file(file("air.pngW"), "2\n0\n0\n-2\n0\n0\n");
  ASSERT_TRUE(Scene_Image_Location_Setting(image, x0, y0, x1, y1));
  EXPECT_EQ(x1, 19);
  EXPECT_EQ(y0, -19);
  // Without either file the user is told both names.
  EXPECT_FALSE(Scene_Image_Location_Setting(make_image("lone.png", 4, 4), x0, y0, x1, y1));
  // No known method has this number, so the call must fail even though the image and both of its
  // world files are there.
  SetVarInt("IMAGE_LOCATION", "METHOD", 7);
  EXPECT_FALSE(Scene_Image_Location_Setting(image, x0, y0, x1, y1));
}

// World files made by other tools are spelt in lower or upper case; the
// automatic search finds them as it finds the program's own "W" names.
TEST_F(SceneImageTest, TheAutomaticSearchFindsWorldFilesWhateverTheirCase) {
  const std::string image = make_image("sat.png", 10, 10);
  SetVarInt("IMAGE_LOCATION", "METHOD", 2);
  SetVarBool("IMAGE_LOCATION", "AUTOMATIC", true);
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  // The ".wld" of other tools is found when neither program name exists.
  write_file(file("sat.wld"), "1\n0\n0\n-1\n700.5\n809.5\n");
  // The three world files of this test give different corners, so after each one is added the
  // result shows which name took precedence.
  ASSERT_TRUE(Scene_Image_Location_Setting(image, x0, y0, x1, y1));
  EXPECT_EQ(x0, 700);
  // The short form in lower case now stands beside the .wld file and must be preferred to it: the
  // west edge changes from 700 to 300.
  write_file(file("sat.pgw"), "1\n0\n0\n-1\n300.5\n409.5\n");
  ASSERT_TRUE(Scene_Image_Location_Setting(image, x0, y0, x1, y1));
  EXPECT_EQ(x0, 300);
  EXPECT_EQ(y1, 410);
  // The long form still wins, in whatever case it is written.
  write_file(file("SAT.PNGW"), "2\n0\n0\n-2\n0\n0\n");
  // Here the stem is in upper case too, so the whole file name and not just its suffix is compared
  // without regard to case.
  ASSERT_TRUE(Scene_Image_Location_Setting(image, x0, y0, x1, y1));
  EXPECT_EQ(x1, 19);
  EXPECT_EQ(y0, -19);
}

TEST_F(SceneImageTest, AFloatingImageLiesFlatOnItsRectangle) {
  const std::string image = make_image("float.png", 8, 8);
  TImage_Location_Options rectangle;
  // Method 3 takes the rectangle from the options themselves, so no world file is needed. The
  // rectangle is 10 by 20 for a square image, which shows that the image is stretched to it and
  // not fitted by its own proportions.
  rectangle.method = 3;
  rectangle.x_min = 10, rectangle.x_max = 20, rectangle.y_min = 30, rectangle.y_max = 50;
  ASSERT_TRUE(writer->Float(writer->DataNode, "Photo", image, false, 0, 250, rectangle));
  const pugi::xml_node element = writer->DataNode.child("BITMAP");
  EXPECT_STREQ(element.child_value("BITMAP_NAME"), "float.png");
  const pugi::xml_node mask = element.child("MASK_COLOR");
  // The call passes colour 0 with its flag off, yet the mask element is still there, with 255 in
  // its red part.
  EXPECT_STREQ(mask.attribute("Red").value(), "255");
  // North-east, north-west, south-west, south-east.
  EXPECT_EQ(values_of(element.child("RECTANGLE_3D"), "X"), (std::vector<double>{20, 10, 10, 20}));
  EXPECT_EQ(values_of(element.child("RECTANGLE_3D"), "Y"), (std::vector<double>{50, 50, 30, 30}));
  // The image lies at the elevation passed to Float, which also becomes the scene's lowest point.
  EXPECT_EQ(writer->s3d_z_min, 250);
  // Neither of the two files exists. One name has an image suffix and the other hasn't, and both
  // calls must say false.
  EXPECT_FALSE(writer->Float(writer->DataNode, "Missing", file("none.png").string(), false, 0, 0, rectangle));
  EXPECT_FALSE(writer->Float(writer->DataNode, "Text", file("none.txt").string(), false, 0, 0, rectangle));
}

TEST_F(SceneImageTest, ADrapeRaisesACopyOfTheGridOnlyForARealOffset) {
  const std::string image = make_image("drape.png", 8, 8);
  struct offset_case {
    double offset;
    double first_node;
  };
  for (const offset_case& c : {offset_case{0.00005, 10}, offset_case{10, 20}}) {
    // Made anew for each offset, so that both cases start from the same nodes with 10 in the
    // first.
    const std::string grid = make_grid("surface.OvGrd", 2, 2);
    s3d_object scene("", true);
    ASSERT_TRUE(scene.drape(scene.DataNode, image, grid, "Draped", true, 0xFF, c.offset, false));
    const pugi::xml_node element = scene.DataNode.child("IMAGE_DRAPE");
    EXPECT_STREQ(element.child_value("BITMAP_NAME"), "drape.png");
    // A 2 by 2 grid embeds four doubles. The first of them is node (0, 0), so it alone shows
    // whether the embedded grid was raised: 10 + 10 = 20 for the real offset, and still 10 for
    // 0.00005, which counts as none.
    std::vector<double> nodes(4);
    Base64_Decode(element.child("GRID").child_value("DATA"), reinterpret_cast<std::uint8_t*>(nodes.data()),
                  4 * sizeof(double));
    EXPECT_EQ(nodes[0], c.first_node) << c.offset;
    // The extents must follow the grid that was embedded, not the one that was handed in.
    EXPECT_EQ(scene.s3d_z_min, c.first_node);
    // The given grid stays; the raised copy is gone.
    EXPECT_TRUE(fs::exists(grid));
    EXPECT_FALSE(fs::exists(file("drape_ref.OvGrd")));
  }
}

// --- Block models -----------------------------------------------------------------

class BlockModelSceneTest : public SceneContentTest {
 protected:
  // A model of 2 x 3 x 4 nodes at (0, 0, -30) with spacings 10, 20, 5; node
  // (x, y, z) holds 100 x + 10 y + z, or the null value where given.
  std::string make_model(const std::string& name, bool all_null = false) {
    // The three digits of a value are its node's indices, so a node read from the wrong place
    // names the place it came from: 123 belongs to (1, 2, 3). The maxima follow from minimum +
    // spacing * (nodes - 1), as in z: -30 + 5 * 3 = -15.
    TSolid model;
    model.x_min = 0;
    model.x_spacing = 10;
    model.X_Nodes = 2;
    model.x_max = 10;
    model.y_min = 0;
    model.y_spacing = 20;
    model.Y_Nodes = 3;
    model.y_max = 40;
    model.z_min = -30;
    model.z_spacing = 5;
    model.Z_Nodes = 4;
    model.z_max = -15;
    // Starts with the null value in each node, so leaving out the loop below is enough to get a
    // model that holds nothing.
    model.Initialize(-1E27f);
    if (!all_null)
      for (int x = 0; x < 2; ++x)
        for (int y = 0; y < 3; ++y)
          for (int z = 0; z < 4; ++z) model.Save_Node(x, y, z, static_cast<float>(100 * x + 10 * y + z));
    const std::string path = file(name).string();
    EXPECT_TRUE(model.save_model(path));
    return path;
  }
};

TEST_F(BlockModelSceneTest, AVoxelModelEmbedsItsNodesBlockByBlockAndReadsBack) {
  const std::string model_file = make_model("m.OvMod");
  writer->Solid(writer->DataNode, model_file, "Grades", false, 1, {}, 0, 123, true, 5, 50, std::nullopt, -1E27);
  const pugi::xml_node element = writer->DataNode.child("MODEL3D");
  ASSERT_TRUE(element);
  // A voxel model keeps the full path as its name, whereas the iso-surface in the next test
  // carries the bare file name.
  EXPECT_EQ(std::string(element.child_value("MODEL_NAME")), model_file);
  const pugi::xml_node data = element.child("MODEL").child("DATA");
  // There is one block for each x index and two x nodes; the numbering of the block elements
  // starts at 1, so BLOCK3 must be absent.
  EXPECT_STREQ(data.attribute("Block_Count").value(), "2");
  // One block holds 3 y nodes by 4 z nodes as floats. The place within it is 4 * y + z, so entry 5
  // is y = 1, z = 1 with the value 111, and entry 11 is the last node with 123.
  std::vector<float> second(12);
  Base64_Decode(data.child_value("BLOCK2"), reinterpret_cast<std::uint8_t*>(second.data()), 12 * sizeof(float));
  // Block 2 is x = 1: y outer, z inner.
  EXPECT_EQ(second[0], 100);
  EXPECT_EQ(second[5], 111);
  EXPECT_EQ(second[11], 123);
  EXPECT_FALSE(data.child("BLOCK3"));
  // The extents take the model with a node spacing around it.
  EXPECT_EQ(writer->s3d_z_min, -35);
  EXPECT_EQ(writer->s3d_x_max, 20);

  writer->Save_To_File(file("model.Du3Z").string());
  const read_back_scene back(file("model.Du3Z"));
  EXPECT_TRUE(back.state.Warnings.empty());
  const auto* solid = back.first<T3DSolidModel>();
  ASSERT_NE(solid, nullptr);
  ASSERT_EQ(solid->xnodes, 2);
  ASSERT_EQ(solid->znodes, 4);
  // The highest index on each axis and one node in the middle: together they show that both blocks
  // were put back in the order in which they were written.
  EXPECT_EQ((*solid->Model)(1, 2, 3), 123);
  EXPECT_EQ((*solid->Model)(0, 1, 2), 12);
}

TEST_F(BlockModelSceneTest, IsoSurfacesAndEmptyRanges) {
  const std::string model_file = make_model("iso.OvMod");
  writer->Solid(writer->DataNode, model_file, "Shell", true, 1, {}, 0, 0, false, 0, 0, std::nullopt, -1E27);
  const pugi::xml_node iso = writer->DataNode.child("ISOSURFACE");
  ASSERT_TRUE(iso);
  EXPECT_STREQ(iso.child_value("MODEL_NAME"), "iso.OvMod");
  // The range given is 0 to 0, which is widened to -1E-6 to 1E-6 first; the level is the lower end
  // of the widened range.
  EXPECT_NEAR(std::stod(iso.child_value("ISOLEVEL")), -1E-6, 1E-12);
  EXPECT_TRUE(iso.child("MODEL").child("DATA").child("BLOCK1"));
  // One value has no surface: the default colouring shows voxels instead.
  writer->solid_cold_to_hot(writer->DataNode, model_file, "Flat", true, 1, 7, 7, false, 0, 0, std::nullopt, -1E27, {});
  const pugi::xml_node voxels = writer->DataNode.child("MODEL3D");
  ASSERT_TRUE(voxels);
  EXPECT_STREQ(voxels.child("COLOR_SCHEME").attribute("Scheme").value(), "gcMinMax");
  // A model that does not load writes nothing.
  writer->Solid(writer->DataNode, file("none.OvMod").string(), "None", false, 1, {}, 0, 1, false, 0, 0, std::nullopt, 0);
  std::size_t models = 0;
  for ([[maybe_unused]] pugi::xml_node c : writer->DataNode.children()) ++models;
  // The iso-surface and the voxel model. The third call was for a file that doesn't exist and must
  // not leave an element without content behind.
  EXPECT_EQ(models, 2u);
}

// A model written by the block-model writer and read back by the viewer
// gives an iso-surface whose every vertex lies on the level: the field is
// linear in the node indices, so its value at a vertex follows from the
// vertex's position alone, whatever the lattice's origin and spacings.
TEST_F(BlockModelSceneTest, IsoSurfaceVerticesReadBackLieOnTheLevelOfTheEmbeddedModel) {
  TSolid model;
  // Origin, spacing and node count are different on each axis, so an exchange of two axes or a
  // forgotten origin moves the surface off the level.
  model.x_min = 500;
  model.x_spacing = 10;
  model.X_Nodes = 4;
  model.x_max = 530;
  model.y_min = 2000;
  model.y_spacing = 25;
  model.Y_Nodes = 3;
  model.y_max = 2050;
  model.z_min = -40;
  model.z_spacing = 4;
  model.Z_Nodes = 5;
  model.z_max = -24;
  model.Initialize(0);
  // The different weights make the three directions distinguishable. The values run from 0 at the
  // first node to 9 + 14 + 44 = 67 at the last.
  const auto field = [](double i, double j, double k) { return 3 * i + 7 * j + 11 * k; };
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 3; ++j)
      for (int k = 0; k < 5; ++k) model.Save_Node(i, j, k, static_cast<float>(field(i, j, k)));
  const std::string model_file = file("linear.OvMod").string();
  ASSERT_TRUE(model.save_model(model_file));
  // The nodes hold whole numbers, so a level of 30.5 falls on none of them, and the surface cuts
  // edges between nodes instead of touching the nodes themselves.
  const double level = 30.5;
  writer->Solid(writer->DataNode, model_file, "Level", true, 1, {}, level, field(3, 2, 4), false, 0, 0, std::nullopt,
                -1E27);
  writer->Save_To_File(file("iso.Du3Z").string());
  const read_back_scene back(file("iso.Du3Z"));
  // Building the triangles and choosing the cap style change the object, while first() returns it
  // as const. It still belongs to the scene inside back.
  auto* iso = const_cast<T3DIsoSurface*>(back.first<T3DIsoSurface>());
  ASSERT_NE(iso, nullptr);
  EXPECT_DOUBLE_EQ(iso->IsoLevel(), level);
  // Caps would close the body on the sides of the model, where the field takes values other than
  // the level, so with them the check on each vertex below would not hold.
  iso->FCapStyle = csNone;
  ASSERT_TRUE(iso->BuildTriangles());
  for (std::size_t n = 0; n < iso->Tris.size(); ++n) {
    const TVector3 d = iso->TriVertex(n);
    // Drawing axes (east, up, north) back to the model's node indices.
    const double i = (d.x - 500) / 10, j = (d.z - 2000) / 25, k = (d.y + 40) / 4;
    ASSERT_NEAR(field(i, j, k), level, 1E-3) << d.x << ", " << d.z << ", " << d.y;
    // The field formula goes on beyond the lattice, so a vertex outside the model could still lie
    // on the level. These limits keep the indices within 0 to 3, 0 to 2 and 0 to 4.
    ASSERT_GE(i, -1E-6);
    ASSERT_LE(i, 3 + 1E-6);
    ASSERT_GE(j, -1E-6);
    ASSERT_LE(j, 2 + 1E-6);
    ASSERT_GE(k, -1E-6);
    ASSERT_LE(k, 4 + 1E-6);
  }
  // A hand-computed crossing: along the x edge from node (2, 2, 0) = 20 to
  // (3, 2, 0) = 23 the level lies beyond the edge; along z from (0, 1, 2) =
  // 29 to (0, 1, 3) = 40 it lies at 1.5 / 11 of the edge, so the surface
  // holds the point (500, 2025, -40 + 4 * (2 + 1.5 / 11)).
  const double z = -40 + 4 * (2 + 1.5 / 11);
  // The loop above would also pass for a surface with no triangles; finding a point that was
  // worked out independently rules that out.
  bool found = false;
  for (std::size_t n = 0; n < iso->Tris.size(); ++n) {
    const TVector3 d = iso->TriVertex(n);
    // In the drawing axes y is the height and z the northing, so the northing 2025 is compared
    // with d.z and the height, about -31.45, with d.y.
    found = found || (std::fabs(d.x - 500) < 1E-3 && std::fabs(d.z - 2025) < 1E-3 && std::fabs(d.y - z) < 1E-3);
  }
  EXPECT_TRUE(found);
}

TEST_F(BlockModelSceneTest, ATrueColourModelNotesItsVolumes) {
  // One model with a value in each node and one with none, so the whole volume moves from the
  // first note to the second while the total stays.
  struct volume_case {
    bool all_null;
    const char* non_null;
    const char* null;
  };
  // 24 nodes of 10 x 20 x 5 = 1000 each.
  for (const volume_case& c : {volume_case{false, "24,000", "0"}, volume_case{true, "0", "24,000"}}) {
    const std::string model_file = make_model(c.all_null ? "nulls.OvMod" : "colours.OvMod", c.all_null);
    s3d_object scene("", true);
    scene.color_solid(scene.DataNode, model_file, "Colours", 1, -1E27);
    EXPECT_TRUE(scene.DataNode.child("COLOR3D").child("MODEL"));
    std::vector<std::string> notes;
    for (pugi::xml_node note : named(scene.DataNode, "Color Model Volumetrics").children("INFO"))
      notes.push_back(note.child_value());
    // Checked fatally because the three notes are read by index below.
    ASSERT_EQ(notes.size(), 3u);
    // rfind with position 0 asks whether the text begins with these words, which leaves the unit
    // that may follow the number open. A node counts as a full cell, those on the border included,
    // so the volume is 24 * 1000 and not that of the space between the outer nodes.
    EXPECT_EQ(notes[0].rfind(std::string("Non-Null Volume = ") + c.non_null, 0), 0u) << notes[0];
    EXPECT_EQ(notes[1].rfind(std::string("Null Volume = ") + c.null, 0), 0u) << notes[1];
    EXPECT_EQ(notes[2].rfind("Total Volume = 24,000", 0), 0u) << notes[2];
  }
}

TEST_F(BlockModelSceneTest, AMorphModelListsItsStepsAndLattice) {
  pugi::xml_node morph =
      writer->save_morph_model(writer->DataNode, "Plume", 1, 9, "", 0, 0, 50, 0xFF0000, 0xFF, 5, 25, {});
  // Steps are added to the node that save_morph_model returned, and their order in the file is the
  // order of these calls. The lattice, which the steps share, is written at the end by
  // morph_model_finish.
  writer->add_morph_model_step(morph, "a.OvMod", 10);
  writer->add_morph_model_step(morph, "b.OvMod", 20);
  writer->morph_model_finish(morph, 0, 0, -30, 2, 3, 4, 10, 20, 5);
  EXPECT_STREQ(morph.child("COLOR_SCHEME").attribute("Scheme").value(), "gcHydro-Stratigarphy");
  std::vector<std::string> steps;
  for (pugi::xml_node step : morph.children("MODEL_STEP"))
    steps.push_back(std::string(step.attribute("MNAME").value()) + "/" + step.attribute("STEPS").value());
  EXPECT_EQ(steps, (std::vector<std::string>{"a.OvMod/10", "b.OvMod/20"}));
  // The models stay in the files named by the steps: the MODEL element describes their lattice but
  // has no nodes of its own.
  EXPECT_STREQ(morph.child("MODEL").attribute("Embedded").value(), "n");
  EXPECT_FALSE(morph.child("MODEL").child("DATA"));
}

// --- The reference cage --------------------------------------------------------

class CageTest : public SceneContentTest {
 protected:
  void set_box(double x0, double x1, double y0, double y1, double z0, double z1) {
    // Method 2 takes the box from the six limits set here. Method 1, used further down, takes it
    // from what the scene already holds.
    SetVarInt("CAGE", "DIMENSION_METHOD", 2);
    SetVarFloat("CAGE", "X_MIN", x0);
    SetVarFloat("CAGE", "X_MAX", x1);
    SetVarFloat("CAGE", "Y_MIN", y0);
    SetVarFloat("CAGE", "Y_MAX", y1);
    SetVarFloat("CAGE", "Z_MIN", z0);
    SetVarFloat("CAGE", "Z_MAX", z1);
  }
  pugi::xml_node cage_group(s3d_object& scene) { return named(scene.DataNode, "Perimeter Cage"); }
};

TEST_F(CageTest, AutomaticTicksFallAtTheLabellingIntervalOfEachAxis) {
  // Three ranges of different size and position, so that an axis that used the interval of another
  // would give different ticks.
  set_box(0, 100, 1000, 1500, -40, 60);
  SetVarBool("CAGE", "BASE_GRID", true);
  SetVarBool("CAGE", "BASE_SOUTH_LABELS", true);
  SetVarBool("CAGE", "SW_LABELS", true);
  s3d_object scene("", true);
  scene.cage(Read_Cage_Settings());
  const pugi::xml_node base = named(cage_group(scene), "Base Grid");
  // 0 .. 100 in 20 parts has the step 5 and the labelling interval 25.
  const std::vector<double> xs = values_of(named(base, "North/South Lines"), "X");
  // A line has two vertices with the same x, so the list is turned into a set before it is
  // compared.
  EXPECT_EQ(std::set<double>(xs.begin(), xs.end()), (std::set<double>{0, 25, 50, 75, 100}));
  const std::vector<double> ys = values_of(named(base, "East/West Lines"), "Y");
  // The same rule on a longer axis: 500 in 20 parts has the step 25, and the lines stand at 100.
  EXPECT_EQ(std::set<double>(ys.begin(), ys.end()), (std::set<double>{1000, 1100, 1200, 1300, 1400, 1500}));
  // Without the panel flag the face has its outline.
  EXPECT_TRUE(named(base, "Perimeter"));
  const pugi::xml_node labels = named(cage_group(scene), "Labels");
  std::vector<std::string> captions;
  for (pugi::xml_node text : named(labels, "Southern Base").children())
    for (pugi::xml_node data : text.children("TEXT_DATA")) captions.push_back(data.child_value("CAPTION"));
  // The captions are compared as a list, so their order from west to east and their form without
  // decimals count as well.
  EXPECT_EQ(captions, (std::vector<std::string>{"0", "25", "50", "75", "100"}));
  // The corner labels follow their own switches: the south-west one was asked for, the north-east
  // one wasn't.
  EXPECT_TRUE(named(labels, "Southwest"));
  EXPECT_FALSE(named(labels, "Northeast"));
}

TEST_F(CageTest, ManualIntervalsAndTheirEdgeCases) {
  struct interval_case {
    double low, high, interval;
    std::set<double> expected;
  };
  for (const interval_case& c : {interval_case{0.2, 0.7, 1, {1}}, interval_case{0, 10, 4, {0, 4, 8}},
                                 interval_case{-7, 7, 5, {-5, 0, 5}}, interval_case{0, 10, 0, {}}}) {
    // The x and y limits don't matter here; the z limits are those of the case. Ticks are
    // multiples of the interval and don't start from the lower limit: -7 to 7 by 5 gives -5, 0 and
    // 5, and 0 to 10 by 4 ends at 8. An interval of 0 gives no ticks instead of a loop that can't
    // advance.
    set_box(0, 1, 0, 1, c.low, c.high);
    SetVarBool("CAGE", "MANUAL_Z_INTERVAL", true);
    SetVarFloat("CAGE", "Z_INTERVAL", c.interval);
    SetVarBool("CAGE", "WEST_GRID", true);
    s3d_object scene("", true);
    scene.cage(Read_Cage_Settings());
    // If the group has no lines, the nested lookups end in a null node and the list is empty,
    // which is what the case with interval 0 expects.
    const std::vector<double> zs = values_of(named(named(cage_group(scene), "West Grid"), "Horizontal Lines"), "Z");
    EXPECT_EQ(std::set<double>(zs.begin(), zs.end()), c.expected) << c.low << " " << c.interval;
  }
}

TEST_F(CageTest, TheOutlineIsAlwaysWrittenAndPanelsReplaceFacePerimeters) {
  set_box(0, 10, 0, 10, 0, 10);
  SetVarBool("CAGE", "TOP_PANEL", true);
  s3d_object scene("", true);
  scene.cage(Read_Cage_Settings());
  // No switch was set for the outline, so it must not depend on one; the check for a first child
  // shows that it isn't an empty group.
  EXPECT_TRUE(named(cage_group(scene), "Outline").first_child());
  const pugi::xml_node top = named(cage_group(scene), "Top Grid");
  EXPECT_TRUE(named(top, "Panel"));
  // The panel already shows the extent of the face, so it takes the place of the perimeter lines.
  // Grid lines, other faces and labels weren't asked for and must not appear.
  EXPECT_FALSE(named(top, "Perimeter"));
  EXPECT_FALSE(named(top, "North/South Lines"));
  EXPECT_FALSE(named(cage_group(scene), "North Grid"));
  EXPECT_FALSE(named(cage_group(scene), "Labels"));
}

TEST_F(CageTest, SceneExtentsOfAnEmptyWriterFallBackToTheProjectBox) {
  SetVarInt("CAGE", "DIMENSION_METHOD", 1);
  // Outfo is shared by the whole program, so this test installs its own and removes it at the end,
  // before another test could read these limits.
  Outfo = std::make_shared<TOutfo>();
  Outfo->X_Min = 5;
  Outfo->X_Max = 25;
  s3d_object scene("", true);
  scene.cage(Read_Cage_Settings());
  // The writer keeps the settings it ended up with. An empty scene has no extents, so method 1 is
  // replaced by 0, the project's box, and x runs from 5 to 25.
  EXPECT_EQ(scene.cage_settings.dimension_method, 0);
  EXPECT_EQ(scene.cage_settings.x_min, 5);
  EXPECT_EQ(scene.cage_settings.x_max, 25);
  Outfo.reset();
}

// --- The grid-based map command in batch mode -------------------------------------

// The test process reads the files the program wrote with the program's
// own readers, which need the environment of GraphicsTest.
class GridMapSceneBatchTest : public GraphicsTest {
 protected:
  // The folder of one test's run: script, input and output lie together, and the scripts name
  // their files without a path.
  fs::path project;
  // Stays at -1 until a program has ended normally, so a run that crashed or didn't finish can't
  // be taken for a success.
  int exit_code = -1;
  std::string errors;

  void SetUp() override {
    GraphicsTest::SetUp();
    project = environment.root() / "Surface";
    fs::create_directories(project);
    // The run works on a copy, so the sample data stay as they are for other tests.
    fs::copy_file(fs::path(OV_SAMPLES_FOLDER) / "Survey.ovDat", project / "Survey.ovDat");
  }
  void run(const std::string& script) {
    write_file(project / "run.ocl", script);
    QProcess program;
    QProcessEnvironment variables = QProcessEnvironment::systemEnvironment();
    // With the display variables gone, the program has to get through a script with no screen. The
    // Qt platform setting is removed too, so the program can't lean on a choice made for the test
    // process.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) variables.remove(name);
    program.setProcessEnvironment(variables);
    program.start(ORVANE16_PROGRAM, {QString::fromStdString((project / "run.ocl").string())});
    // Waits up to two minutes. A fatal check leaves this helper but not the test that called it,
    // so the callers look at exit_code themselves.
    ASSERT_TRUE(program.waitForFinished(120000));
    // exitCode has a meaning only after a normal end, so a crash is turned into -1.
    exit_code = program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1;
    errors = program.readAllStandardError().toStdString();
  }
};

// The settings come before EXECUTE, which runs with what has been defined by then. The project box
// has 11 nodes at spacing 100 in both x and y. The grid is written to a file and shown in 3D with
// a skirt and dividers, and the cage takes its size from the scene, so that one run covers the
// grid, the skirt and the cage.
const char* const surface_script = R"(DIMENSIONS: 500000 501000 100 4000000 4001000 100 0 400 10
DEFINE: PROJECT HARDWIRE_DIMENSIONS Yes
DATASHEET: Survey.ovDat
DEFINE: GRIDDING METHOD 2
DEFINE: GRIDMAP CREATE_NEW_GRID Yes
DEFINE: GRIDMAP NEW_GRID_NAME Surface.OvGrd
DEFINE: GRIDMAP DATAGRID_BASED Yes
DEFINE: MAP X_COLUMN 2
DEFINE: MAP Y_COLUMN 3
DEFINE: MAP Z_COLUMN 4
DEFINE: GRIDMAP 2D No
DEFINE: GRIDMAP 3D Yes
DEFINE: GRIDMAP SKIRT Yes
DEFINE: GRIDMAP SKIRT_DIVIDERS Yes
DEFINE: GRIDMAP REPORT No
DEFINE: COLORFILL_3D COLOR_SCHEME 0
DEFINE: CAGE PLOT_CAGE Yes
DEFINE: CAGE DIMENSION_METHOD 1
DEFINE: CAGE BASE_GRID Yes
DEFINE: GENERAL 3D_OUTPUT Surface.Du3Z
EXECUTE: gridmap
)";

TEST_F(GridMapSceneBatchTest, TheSurfaceOfGridMap3DHoldsTheGridsNodes) {
  run(surface_script);
  ASSERT_EQ(exit_code, 0) << errors;
  ASSERT_TRUE(fs::exists(project / "Surface.Du3Z")) << errors;
  TGrd made;
  std::string grid_name = (project / "Surface.OvGrd").string();
  ASSERT_TRUE(made.Load(grid_name, ""));
  // Makes sure that the comparison below is about a real grid and not one reduced to its corners.
  ASSERT_GT(made.X_Nodes, 2);

  const read_back_scene back(project / "Surface.Du3Z");
  EXPECT_TRUE(back.state.Warnings.empty());
  const T3DElevGrid* surface = back.first<T3DElevGrid>();
  ASSERT_NE(surface, nullptr);
  // Fatal, because the loop below indexes the surface with the node counts of the grid file.
  ASSERT_EQ(surface->xnodes, made.X_Nodes);
  ASSERT_EQ(surface->ynodes, made.Y_Nodes);
  EXPECT_DOUBLE_EQ(surface->xmin, made.X_Min);
  EXPECT_DOUBLE_EQ(surface->xspacing, made.x_spacing);
  for (std::int32_t i = 0; i < made.X_Nodes; ++i)
    for (std::int32_t j = 0; j < made.Y_Nodes; ++j)
      ASSERT_EQ((*surface->Model)(i, j, 0), made.data[i][j]) << i << "," << j;

  // The skirt's dividers stand on the grid's edge nodes; the cage spans the
  // scene at nice intervals.
  const pugi::xml_node data = back.document.child("S3D").child("GROUP");
  // Both start as null nodes and stay so if nothing matches, which the two ASSERT_TRUE lines below
  // turn into a failure.
  pugi::xml_node dividers, cage;
  for (const pugi::xpath_node& found : data.select_nodes(".//CYLINDERS[NAME='Subdividers']")) dividers = found.node();
  for (pugi::xml_node group : data.children("GROUP"))
    if (std::string(group.attribute("Name").value()) == "Perimeter Cage") cage = group;
  ASSERT_TRUE(dividers);
  std::size_t tubes = 0;
  for ([[maybe_unused]] pugi::xml_node t : dividers.children("CYLINDER")) ++tubes;
  // The four sides have 2 * X_Nodes + 2 * Y_Nodes nodes if the corners are counted on each side
  // they belong to; three of those repeats are left out. A 2 by 2 grid gives 5, as in the skirt
  // test above.
  EXPECT_EQ(tubes, static_cast<std::size_t>(2 * made.X_Nodes + 2 * made.Y_Nodes - 3));
  ASSERT_TRUE(cage);
  std::set<double> ticks;
  for (const pugi::xpath_node& found : cage.select_nodes(".//LINES[NAME='North/South Lines']/VERTEX_3D"))
    ticks.insert(std::stod(found.node().child_value("X")));
  // The step is taken from the first two ticks, so there must be two of them.
  ASSERT_GE(ticks.size(), 2u);
  // Equal steps, each tick a whole multiple of the step, within the scene.
  const double step = *std::next(ticks.begin()) - *ticks.begin();
  EXPECT_GT(step, 0);
  // Set one step before the first tick, so that the first pass through the loop compares like the
  // others.
  double previous = *ticks.begin() - step;
  for (double x : ticks) {
    EXPECT_NEAR(x - previous, step, 1E-6);
    // The distance to the nearest multiple of the step: the ticks must lie on round coordinates
    // and not be counted from the edge of the scene.
    EXPECT_NEAR(std::remainder(x, step), 0, 1E-6) << x;
    EXPECT_GE(x, made.X_Min - 1E-6);
    EXPECT_LE(x, made.X_Max + 1E-6);
    previous = x;
  }
}

// --- Block-model display in batch mode -------------------------------------------------

const char* const block_script = R"(DEFINE: SOLID_IMPORT INPUT_FILE Nodes.txt
DEFINE: SOLID_IMPORT OUTPUT_FILE Imported.OvMod
DEFINE: SOLID_IMPORT DEFAULT_TO_NULL Yes
DEFINE: MODEL_DISPLAY INCLUDE_DIAGRAM Yes
DEFINE: BLOCK_DIAGRAM ISOSURFACE No
DEFINE: BLOCK_DIAGRAM VOXEL_STYLE 1
DEFINE: LEGEND_3D INCLUDE Yes
DEFINE: LEGEND_3D AUTOMATIC_INTERVALS No
DEFINE: CAGE PLOT_CAGE Yes
DEFINE: CAGE DIMENSION_METHOD 1
DEFINE: GENERAL 3D_OUTPUT Model.Du3Z
EXECUTE: solid_import
)";

TEST_F(GridMapSceneBatchTest, AnImportedBlockModelIsShownAsVoxelsWithItsNodes) {
  // Three columns of two layers; the corner node (20, 0, 5) stays null.
  std::string nodes = "0\n20\n0\n10\n0\n5\n10\n10\n5\n";
  // Writes one line for a node, with its place and the sum x + y + z as its value; 11 of the 12
  // nodes are listed. The header above gives the limits of the three axes and then their spacings.
  // The script sets DEFAULT_TO_NULL, so the node that isn't listed becomes null.
  for (int x = 0; x <= 20; x += 10)
    for (int y = 0; y <= 10; y += 10)
      for (int z = 0; z <= 5; z += 5)
        if (!(x == 20 && y == 0 && z == 5)) nodes += std::to_string(x) + " " + std::to_string(y) + " " +
                                                     std::to_string(z) + " " + std::to_string(x + y + z) + "\n";
  write_file(project / "Nodes.txt", nodes);
  run(block_script);
  ASSERT_EQ(exit_code, 0) << errors;
  const read_back_scene back(project / "Model.Du3Z");
  // Warnings about the legend are allowed here, but one that begins with anything else fails the
  // test and is shown in full.
  for (const std::string& warning : back.state.Warnings) EXPECT_EQ(warning.rfind("<LEGEND>", 0), 0u) << warning;
  const T3DSolidModel* solid = back.first<T3DSolidModel>();
  ASSERT_NE(solid, nullptr);
  // The colour legend spans the model's values.
  const pugi::xml_node legend = back.document.child("S3D").child("LEGENDS").child("LEGEND");
  ASSERT_TRUE(legend);
  EXPECT_STREQ(legend.child_value("NAME"), "Imported.OvMod");
  const pugi::xml_node range = legend.child("COLOR_SCHEME").child("MIN_MAX_INTERVAL");
  // The range may be wider than the values but must contain them: they run from 0 at the origin to
  // 20 + 10 + 5 = 35 at the far corner.
  EXPECT_LE(std::stod(range.child_value("MINIMUM_VALUE")), 0);
  EXPECT_GE(std::stod(range.child_value("MAXIMUM_VALUE")), 35);
  ASSERT_EQ(solid->xnodes, 3);
  ASSERT_EQ(solid->ynodes, 2);
  ASSERT_EQ(solid->znodes, 2);
  // Indices times spacing give the place: node (1, 1, 1) is (10, 10, 5) with the sum 25, and node
  // (2, 1, 0) is (20, 10, 0) with 30.
  EXPECT_EQ((*solid->Model)(1, 1, 1), 25);
  EXPECT_EQ((*solid->Model)(2, 1, 0), 30);
  // The null value -1E27 is stored as a float and isn't exact, so it is recognised by a limit just
  // above it and not by equality.
  EXPECT_LE((*solid->Model)(2, 0, 1), -9.99999E26);
  // The cage spans the model (scene extents).
  const pugi::xml_node data = back.document.child("S3D").child("GROUP");
  bool caged = false;
  for (pugi::xml_node group : data.children("GROUP"))
    caged = caged || std::string(group.attribute("Name").value()) == "Perimeter Cage";
  EXPECT_TRUE(caged);
}

// The iso-mesh of the imported model in a script run: the contours of the
// level on the horizontal, east-west and north-south slices, each point of a
// horizontal contour on its slice's elevation.
TEST_F(GridMapSceneBatchTest, AnImportedBlockModelShowsItsIsoMeshWhenAsked) {
  std::string nodes = "0\n20\n0\n10\n0\n5\n10\n10\n5\n";
  // Here all 12 nodes are listed, so no null node interrupts the contours.
  for (int x = 0; x <= 20; x += 10)
    for (int y = 0; y <= 10; y += 10)
      for (int z = 0; z <= 5; z += 5)
        nodes += std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(z) + " " +
                 std::to_string(x + y + z) + "\n";
  write_file(project / "Nodes.txt", nodes);
  std::string script = block_script;
  // The added settings have to stand before the EXECUTE line, because the command reads them when
  // it runs. Level 12 is crossed on both layers: the values run from 0 to 30 on the lower one and
  // from 5 to 35 on the upper one.
  script.insert(script.find("EXECUTE: solid_import"),
                "DEFINE: BLOCK_DIAGRAM ISOMESH Yes\nDEFINE: BLOCK_DIAGRAM ISOMESH_CUTOFF_LEVEL 12\n"
                "DEFINE: BLOCK_DIAGRAM ISOMESH_HORIZONTAL_INTERVAL 1\nDEFINE: BLOCK_DIAGRAM ISOMESH_VERTICAL_INTERVAL 1\n");
  run(script);
  ASSERT_EQ(exit_code, 0) << errors;
  pugi::xml_document scene;
  ASSERT_TRUE(scene.load_file((project / "Model.Du3Z").c_str()));
  pugi::xml_node mesh;
  for (pugi::xml_node group : scene.child("S3D").child("GROUP").children("GROUP"))
    if (std::string(group.attribute("Name").value()) == "Iso-Mesh") mesh = group;
  ASSERT_TRUE(mesh) << errors;
  std::set<std::string> slices;
  std::size_t points = 0;
  for (pugi::xml_node group : mesh.children("GROUP")) {
    // The names of all groups are collected before the horizontal ones are singled out, so that
    // the set below also shows there is no further group.
    slices.insert(group.attribute("Name").value());
    if (std::string(group.attribute("Name").value()) != "Horizontal Isolines") continue;
    for (const pugi::xpath_node& v : group.select_nodes(".//VERTEX_3D")) {
      const double z = std::stod(v.node().child_value("Z"));
      // The two layers lie at 0 and 5, and a horizontal contour must not leave the layer it was
      // traced on.
      EXPECT_TRUE(std::fabs(z) < 1e-9 || std::fabs(z - 5) < 1e-9) << z;
      ++points;
    }
  }
  EXPECT_EQ(slices, (std::set<std::string>{"Horizontal Isolines", "East/West Isolines", "North/South Isolines"}));
  // Without this count, a group that held no vertices would pass the loop above unnoticed.
  EXPECT_GT(points, 0u);
}

TEST_F(GridMapSceneBatchTest, TheDrapeCommandLaysTheImageOverTheRaisedGrid) {
  QImage image(16, 16, QImage::Format_RGB32);
  image.fill(Qt::blue);
  ASSERT_TRUE(image.save(QString::fromStdString((project / "Photo.png").string())));
  TGrd grid;
  // Four columns and three rows, so a mix-up of the axes would show in the node counts as well as
  // in the values.
  grid.AllocateNewGrid(blok_type{0, 30, 10, 4, 0, 20, 10, 3});
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 3; ++j) grid.Save_Node(i, j, 100 + 10 * i + j);
  ASSERT_TRUE(grid.Save((project / "Ground.OvGrd").string()));
  // The layer name contains a blank, and the offset is one that a double holds exactly, so the
  // raised nodes can be compared with equality below.
  run(R"(DEFINE: DRAPE IMAGE_NAME Photo.png
DEFINE: DRAPE GRID_NAME Ground.OvGrd
DEFINE: DRAPE LAYER_NAME Air Photo
DEFINE: DRAPE VERTICAL_OFFSET 2.5
DEFINE: GENERAL 3D_OUTPUT Drape.Du3Z
EXECUTE: drape
)");
  ASSERT_EQ(exit_code, 0) << errors;
  const read_back_scene back(project / "Drape.Du3Z");
  EXPECT_TRUE(back.state.Warnings.empty());
  const T3DBaseGrid* draped = back.first<T3DBaseGrid>();
  ASSERT_NE(draped, nullptr);
  ASSERT_EQ(draped->xnodes, 4);
  ASSERT_EQ(draped->ynodes, 3);
  // The node's own height of 100 + 10 * i + j with the offset of 2.5 added: node (3, 2) goes from
  // 132 to 134.5.
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 3; ++j) EXPECT_EQ((*draped->Model)(i, j, 0), 102.5 + 10 * i + j) << i << "," << j;
  EXPECT_STREQ(back.document.child("S3D").child("GROUP").child("IMAGE_DRAPE").child_value("BITMAP_NAME"), "Photo.png");
  // The user's grid is kept and the raised copy is not left behind.
  EXPECT_TRUE(fs::exists(project / "Ground.OvGrd"));
  // The raised copy takes its name from the image, with _ref added, and would lie beside the
  // image.
  EXPECT_FALSE(fs::exists(project / "Photo_ref.OvGrd"));
}

// An image or grid that cannot be used places nothing: each run fails with a
// reason and leaves the scene file of an earlier run as it was.
TEST_F(GridMapSceneBatchTest, ADrapeOrFloatThatPlacesNothingFailsAndKeepsTheEarlierScene) {
  QImage image(8, 8, QImage::Format_RGB32);
  image.fill(Qt::green);
  ASSERT_TRUE(image.save(QString::fromStdString((project / "Photo.png").string())));
  // Puts the 8 x 8 image at 0 to 8 on both axes. It is there for the second run below, in which
  // the same float command has to succeed.
  write_file(project / "Photo.pngW", "1\n0\n0\n-1\n0.5\n7.5\n");
  TGrd grid;
  grid.AllocateNewGrid(blok_type{0, 10, 10, 2, 0, 10, 10, 2});
  ASSERT_TRUE(grid.Save((project / "Ground.OvGrd").string()));
  // A case is the scene file it must not touch, the settings it adds, and a part of the message it
  // must give. The drape cases come with and without an offset, because raising the grid means
  // reading it in a separate step.
  struct {
    const char* output;
    const char* options;
    const char* reason;
  } const cases[] = {
      {"NoImage.Du3Z", "DRAPE IMAGE_NAME Missing.png\nDEFINE: DRAPE GRID_NAME Ground.OvGrd\nDEFINE: DRAPE VERTICAL_OFFSET 0",
       "Missing.png can not be found."},
      {"NoGrid.Du3Z", "DRAPE IMAGE_NAME Photo.png\nDEFINE: DRAPE GRID_NAME Missing.OvGrd\nDEFINE: DRAPE VERTICAL_OFFSET 0",
       "Missing.OvGrd\" (DRAPE GRID_NAME) does not exist."},
      {"NoRaisedGrid.Du3Z",
       "DRAPE IMAGE_NAME Photo.png\nDEFINE: DRAPE GRID_NAME Missing.OvGrd\nDEFINE: DRAPE VERTICAL_OFFSET 2.5",
       "Missing.OvGrd\" (DRAPE GRID_NAME) does not exist."},
      {"NoBackground.Du3Z",
       "BACKGROUND FILE_NAME Missing.png\nDEFINE: IMAGE_LOCATION METHOD 2\nDEFINE: IMAGE_LOCATION AUTOMATIC Yes",
       "Missing.png can not be found."},
  };
  // The four cases go into one script, so the run also shows that a failed command doesn't keep
  // the ones after it from running. Settings carry over from one case to the next, which is why
  // each drape case states its own offset.
  std::string script;
  for (const auto& c : cases) {
    // Plain text and not a scene, so the slightest rewriting of the file would be noticed.
    write_file(project / c.output, "earlier scene");
    // The options begin right after the first DEFINE, so their opening word tells which command
    // the case needs: drape for DRAPE, float for BACKGROUND.
    script += std::string("DEFINE: ") + c.options + "\nDEFINE: GENERAL 3D_OUTPUT " + c.output + "\nEXECUTE: " +
              (std::string(c.options).rfind("DRAPE", 0) == 0 ? "drape" : "float") + "\n";
  }
  run(script);
  // The run ends with 1 and not with -1, so the program reported the failures and ended normally.
  EXPECT_EQ(exit_code, 1) << errors;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.output);
    EXPECT_NE(errors.find(c.reason), std::string::npos) << errors;
    EXPECT_EQ(read_file(project / c.output), "earlier scene");
    // Nor may the earlier scene have been set aside under a second name with .old added.
    EXPECT_FALSE(fs::exists(project / (std::string(c.output) + ".old")));
  }
  // The same options with the files present place the image.
  run("DEFINE: DRAPE IMAGE_NAME Photo.png\nDEFINE: DRAPE GRID_NAME Ground.OvGrd\nDEFINE: GENERAL 3D_OUTPUT Made.Du3Z\n"
      "EXECUTE: drape\nDEFINE: BACKGROUND FILE_NAME Photo.png\nDEFINE: IMAGE_LOCATION METHOD 2\n"
      "DEFINE: IMAGE_LOCATION AUTOMATIC Yes\nDEFINE: GENERAL 3D_OUTPUT Floated.Du3Z\nEXECUTE: float\n");
  EXPECT_EQ(exit_code, 0) << errors;
  // The temporary read_back_scene lives to the end of the whole expression, so the node is tested
  // while its document still exists; storing the node for later use would leave it without one.
  EXPECT_TRUE(read_back_scene(project / "Made.Du3Z").document.child("S3D").child("GROUP").child("IMAGE_DRAPE"));
  EXPECT_TRUE(read_back_scene(project / "Floated.Du3Z").document.child("S3D").child("GROUP").child("BITMAP"));
}

}  // namespace
}  // namespace ov_test
