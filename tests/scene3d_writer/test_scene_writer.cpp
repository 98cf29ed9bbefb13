/*
 * The tests drive an s3d_object, which appends XML nodes under its DataNode and widens running x,
 * y and z extents as shapes are added. They read the nodes back through pugixml with the fixture's
 * small helpers and compare names, order, text and vertex counts. The round-trip test sends the
 * saved document through the scene reader and writer, so both sides must agree on node names and
 * child order. Further tests take extents from a grid file, stop reading at an unknown root
 * section and append one document to another. Writers named fresh or other start with empty
 * extents of their own.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "Scenaro3D/scene_document.h"
#include "Scenaro3D/scene_primitives.h"
#include "Scenaro3D/scene_solids.h"
#include "platform/errors/ov_error.h"
#include "graphics_tables/graphics_fixture.h"
#include "modeling/grid/grd.h"
#include "scene3d_output/writer/s3d_object.h"

namespace ov_test {
namespace {

// SetUp puts the symbol table in the test's folder and points the SYS variable at it before the
// writer is built. TearDown runs the other way round, destroying the writer before the base
// fixture cleans up.
class SceneWriterTest : public GraphicsTest {
 protected:
  // Owns the document behind XPDoc. The pugi::xml_node values the tests keep are bare handles into
  // that document, so they are valid only while this writer lives.
  std::unique_ptr<s3d_object> writer;
  void SetUp() override {
    GraphicsTest::SetUp();
    // copy_file throws if the source is absent or the target already exists, so the test needs a
    // folder that does not yet hold a symbol table.
    std::filesystem::copy_file(tables_folder() / "ov_sym.sym", file("ov_sym.sym"));
    SetVarString("SYS", "SYMBOL_TABLE", file("ov_sym.sym").string());
    writer = std::make_unique<s3d_object>("", true);
  }
  void TearDown() override {
    writer.reset();
    GraphicsTest::TearDown();
  }
  static std::vector<std::string> tags(pugi::xml_node parent) {
    std::vector<std::string> names;
    for (pugi::xml_node child : parent.children()) names.push_back(child.name());
    return names;
  }
  static std::string text(pugi::xml_node node, const char* child) { return node.child_value(child); }
  // Gives each vertex as "X,Y,Z", keeping the first four characters of std::to_string's
  // six-decimal text. That cuts rather than rounds: 0 gives "0.00", 10 gives "10.0" and -1 gives
  // "-1.0". A vertex lacking a coordinate makes std::stod throw.
  static std::vector<std::string> vertices(pugi::xml_node parent) {
    std::vector<std::string> out;
    for (pugi::xml_node v : parent.children("VERTEX_3D"))
      out.push_back(std::to_string(std::stod(v.child_value("X"))).substr(0, 4) + "," +
                    std::to_string(std::stod(v.child_value("Y"))).substr(0, 4) + "," +
                    std::to_string(std::stod(v.child_value("Z"))).substr(0, 4));
    return out;
  }
};

// Z value that marks a point as having no elevation. The writers under test leave out shapes that
// contain it.
constexpr double null_z = -1E27;

TEST_F(SceneWriterTest, ANewWriterHoldsTheRootSectionsAndEmptyExtents) {
  const pugi::xml_node root = writer->XPDoc->child("S3D");
  EXPECT_EQ(tags(root), (std::vector<std::string>{"COORDINATES", "REFERENCE", "TABLES", "LEGENDS", "GROUP"}));
  std::vector<std::string> types;
  for (pugi::xml_node table : root.child("TABLES").children("TABLE"))
    types.push_back(std::string(table.attribute("NAME").value()) + "/" + table.attribute("Type").value());
  EXPECT_EQ(types, (std::vector<std::string>{"Lithology/LITHOLOGY", "Stratigraphy/STRATIGRAPHY",
                                             "Well-Construction/WELL-CONSTRUCTION", "Aquifers/AQUIFER"}));
  // A minimum above the maximum is how empty extents look; later tests use the same comparison to
  // show that nothing has been counted yet.
  EXPECT_GT(writer->s3d_x_min, writer->s3d_x_max);
  // Comparing xml_node values compares handles, so DataNode must be the root's GROUP node itself
  // and not a copy with equal content.
  EXPECT_EQ(writer->DataNode, root.child("GROUP"));
  try {
    writer->save_table(ltBitmap);
    // Reached only if save_table returns, so a missing exception fails the test. The try block is
    // used in place of EXPECT_THROW because the message is checked as well.
    ADD_FAILURE() << "a bitmap table was written";
  } catch (const EOvError& error) {
    EXPECT_STREQ(error.what(), "Unknown table type (ltBitmap)");
  }
}

TEST_F(SceneWriterTest, NodeWritersFormatTheirValues) {
  pugi::xml_document document;
  pugi::xml_node e = document.append_child("E");
  struct TCase {
    double opacity;
    const char* text;
  };
  // Opacity is written with one significant digit, not one decimal: 0.31 becomes 0.3 while 0.05
  // stays whole, and 100 turns into the exponent form 1e+02.
  for (const TCase c : {TCase{1, "1"}, TCase{0.31, "0.3"}, TCase{100, "1e+02"}, TCase{0.05, "0.05"}}) {
    s3d_object::save_opacity(e, c.opacity);
    EXPECT_EQ(std::string(e.last_child().child_value()), c.text) << c.opacity;
  }
  s3d_object::save_mask_color(e, false, -1);
  const pugi::xml_node mask = e.child("MASK_COLOR");
  EXPECT_STREQ(mask.attribute("Enabled").value(), "n");
  // A colour of -1 has all its bits set, so each of the three channels is 255 and the sum is 3 *
  // 255 = 765. A missing attribute reads as 0 and would lower the sum.
  EXPECT_EQ(mask.attribute("Red").as_int() + mask.attribute("Green").as_int() + mask.attribute("Blue").as_int(), 765);
  s3d_object::save_location(e, 2);
  EXPECT_STREQ(e.child("LOCATION").attribute("LocType").value(), "Right");
  // XML forbids two hyphens in a row inside a comment. Pairs are replaced from the left, so "---"
  // becomes "__-" with the odd hyphen kept, and "--" becomes "__".
  EXPECT_EQ(s3d_object::good_comment("a---b--c"), "a__-b__c");
}

TEST_F(SceneWriterTest, AddWritersSkipNullPointsAndWidenTheExtents) {
  const pugi::xml_node lines = writer->lines_start(writer->DataNode, "L", 0xFF, 2, 0);
  // One null end drops the whole segment. The valid end at the origin must not reach the extents
  // either, and the later count of two vertices shows that no half segment was written.
  writer->lines_add(lines, {0, 0, 0}, {5, 5, null_z});
  EXPECT_GT(writer->s3d_x_min, writer->s3d_x_max);
  writer->lines_add(lines, {1, 2, 3}, {4, 6, 8});
  EXPECT_EQ(vertices(lines).size(), 2u);
  EXPECT_EQ(writer->s3d_x_min, 1);
  EXPECT_EQ(writer->s3d_z_max, 8);
  // A null Z widens x and y only.
  writer->update({-10, -10, null_z});
  EXPECT_EQ(writer->s3d_x_min, -10);
  EXPECT_EQ(writer->s3d_z_min, 3);

  s3d_object fresh("", true);
  fresh.panel(fresh.DataNode, "P", 0, 1, true, {0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0});
  // The corners go in around the edge, but the last two come out swapped: (0,1) before (1,1). A
  // triangle strip needs this order so that its two triangles share the diagonal from (1,0) to
  // (0,1) and cover the panel.
  EXPECT_EQ(vertices(fresh.DataNode.child("TRI_LIST")),
            (std::vector<std::string>{"0.00,0.00,0.00", "1.00,0.00,0.00", "0.00,1.00,0.00", "1.00,1.00,0.00"}));
  // The filled panel leaves the extents empty; it is the outlined one below that widens them.
  EXPECT_GT(fresh.s3d_x_min, fresh.s3d_x_max);
  fresh.panel(fresh.DataNode, "Q", 0, 1, false, {0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0});
  // Four edges with two ends each give 8 vertices, since corners are repeated for each segment.
  EXPECT_EQ(vertices(fresh.DataNode.child("LINES")).size(), 8u);
  EXPECT_EQ(fresh.s3d_x_max, 1);
  fresh.panel(fresh.DataNode, "R", 0, 1, false, {0, 0, 0}, {1, 0, null_z}, {1, 1, 0}, {0, 1, 0});
  // Still the two nodes from P and Q: a null corner means panel R adds nothing at all.
  EXPECT_EQ(tags(fresh.DataNode).size(), 2u);
  // The cube widens only up to its base.
  fresh.cube(fresh.DataNode, true, 0xFF, true, 0, 1, 0, 10, 0, 10, 5, 50);
  EXPECT_EQ(fresh.s3d_z_max, 5);
  const pugi::xml_node cube = fresh.DataNode.last_child();
  EXPECT_EQ(tags(cube), (std::vector<std::string>{"HT_CUBE", "LINES"}));
  // A box has 12 edges, written as separate segments of two vertices each.
  EXPECT_EQ(vertices(cube.child("LINES")).size(), 24u);
}

TEST_F(SceneWriterTest, SingleWritersNameAndOrderTheirChildren) {
  pugi::xml_node data = writer->DataNode;
  // The fill flag chooses the node type: true gives a TRIANGLE, false gives LINES.
  writer->triangle(data, "", 0, 1, 0.5, true, {0, 0, 0}, {1, 0, 0}, {0, 1, 0});
  writer->triangle(data, "", 0, 1, 0.5, false, {0, 0, 0}, {1, 0, 0}, {0, 1, 0});
  writer->disk(data, "D", false, {0, 0, 0}, 45, 30, 0, 1, 2);
  writer->sphere(data, {0, 0, 0}, 0, 2, 1, "S");
  writer->Conical_Frustum(data, "F", true, true, 0xFF, {0, 0, 0}, {0, 0, 10}, 2, 1);
  writer->Conical_Frustum(data, "G", false, true, 0xFF, {0, 0, 0}, {10, 0, 0}, 2, 1);
  EXPECT_EQ(text(data.child("TRIANGLE"), "NAME"), "Triangle");
  EXPECT_EQ(text(data.child("LINES"), "NAME"), "Triangle Outline");
  // The angle passed as 30 is stored as its complement, 90 - 30 = 60.
  EXPECT_EQ(std::stod(text(data.child("DISKS").child("DISK"), "PLUNGE")), 60);
  EXPECT_EQ(tags(data.child("OBLATES").child("SPHERE")),
            (std::vector<std::string>{"COLOR", "VERTEX_3D", "RADIUS", "RADIUS"}));
  const pugi::xml_node filled = data.find_child_by_attribute("GROUP", "Name", "F");
  const pugi::xml_node outline = data.find_child_by_attribute("GROUP", "Name", "G");
  // The ring is cut into 32 sides, each with its own TRI_LIST, and the two ends are closed by
  // POLYGON caps of 32 points. The unfilled frustum has one LINES node per side and no caps.
  EXPECT_EQ(std::distance(filled.children("TRI_LIST").begin(), filled.children("TRI_LIST").end()), 32);
  EXPECT_EQ(std::distance(filled.children("POLYGON").begin(), filled.children("POLYGON").end()), 2);
  EXPECT_EQ(vertices(filled.child("POLYGON")).size(), 32u);
  EXPECT_EQ(text(filled.child("POLYGON"), "TRANSPARENCY"), "1e+02");
  EXPECT_EQ(std::distance(outline.children("LINES").begin(), outline.children("LINES").end()), 32);
  EXPECT_FALSE(outline.child("POLYGON"));
  // Every point of a frustum's ring lies at its circle's radius.
  for (const pugi::xml_node v : filled.child("POLYGON").children("VERTEX_3D"))
    EXPECT_NEAR(std::hypot(std::stod(v.child_value("X")), std::stod(v.child_value("Y"))), 2, 1E-9);
}

// The bytes compared are those of two successive scene writes, not the s3d_object's own file. The
// first pass through the reader settles the layout; the second must reproduce it exactly, so a
// value lost or altered on rereading shows up as a difference.
TEST_F(SceneWriterTest, EveryPrimitiveIsWrittenReadAndWrittenAgainToTheSameBytes) {
  pugi::xml_node data = writer->DataNode;
  // The info and line below go inside this group, so together they take up a single place among
  // the root's children.
  pugi::xml_node wells = writer->group("Wells");
  writer->info(wells, "Made by the scene writer");
  writer->line(wells, "Line", 0x0000FF, 2, 1, {0, 0, 0}, {10, 10, 10});
  LType style;
  style.width = 3;
  style.color = 0x00FF00;
  const pugi::xml_node trace = writer->polyline(data, "Trace", style);
  for (const xyz_type& p : {xyz_type{0, 0, 0}, xyz_type{1, 1, 1}, xyz_type{2, 0, 1}}) writer->vertex(trace, p);
  const pugi::xml_node outline = writer->polygon(data, "Outline", 0xFF0000, 0.5);
  for (const xyz_type& p : {xyz_type{0, 0, 0}, xyz_type{1, 0, 0}, xyz_type{1, 1, 0}}) writer->vertex(outline, p);
  const pugi::xml_node strip = writer->trilist_start(data, "Strip", 0x808080);
  for (const xyz_type& p : {xyz_type{0, 0, 0}, xyz_type{1, 0, 0}, xyz_type{0, 1, 0}, xyz_type{1, 1, 1}})
    writer->vertex(strip, p);
  writer->triangle(data, "Slab", 0xFF, 1, 2, true, {0, 0, 0}, {1, 0, 0}, {0, 1, 0});
  writer->panel(data, "Panel", 0xFF, 1, true, {0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0});
  writer->cube(data, true, 0xFF, true, 0, 1, 0, 10, 0, 10, 0, 5);
  const pugi::xml_node blocks = writer->cubes_start(data, "Blocks");
  writer->cubes_add(blocks, 0xFF00, {0, 0, 0}, {1, 1, 1});
  writer->cylinder(data, "Casing", true, 0xFF, {5, 5, 100}, {5, 5, 80}, 0.5);
  writer->Cone(data, "Cone", 0, 2, 0xFF, {0, 0, 0}, {0, 0, 5});
  writer->Conical_Frustum(data, "Frustum", true, true, 0xFF, {0, 0, 0}, {0, 0, 10}, 2, 1);
  writer->disk(data, "Fracture", true, {1, 1, 1}, 45, 30, 0xFF, 0.1, 2);
  writer->sphere(data, {2, 2, 2}, 0xFF, 3, 1, "Ore body");
  writer->save_arrow(data, "Flow", {0, 0, 0}, 90, 10, 10, 2, 0xFF);
  font3d font;
  font.name = "Arial";
  font.size = 10;
  writer->lab(data, {0, 0, 0}, {1, 1, 1}, "MW-1", font, true);
  writer->save_rectangle(data, {0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0});
  writer->symbol(data, {0, 0, 0}, 1, 0, 1, 10, true, 0, 0);
  writer->save_fence_panel_perimeter(data, 0, 0, 10, 0, -5, 5, LType{psDash, 2, 0xFF});
  writer->save_fence_panel_perimeter(data, 0, 0, 10, 0, -5, 5, std::nullopt);  // no outline asked for

  const std::string file_name = file("made.Du3Z").string();
  writer->Save_To_File(file_name);

  pugi::xml_document loaded;
  Load_Scene_File(file_name, loaded);
  TS3DScene first_scene;
  TSceneDocumentState first_state;
  Read_Scene_Document(loaded, first_scene, first_state);
  // Nothing is dropped or kept unread.
  EXPECT_TRUE(first_state.Warnings.empty());
  // The expected count is taken from the nodes just written, so a primitive added above needs no
  // change here, provided it loads as one object per node.
  EXPECT_EQ(Scene_Roots(first_scene).Data->Count(), static_cast<int>(tags(data).size()));
  pugi::xml_document first_document;
  Write_Scene_Document(first_scene, first_state, first_document);
  const std::string first = Scene_Document_Text(first_document);

  pugi::xml_document reparsed;
  Parse_Scene_Text(first, "again", reparsed);
  TS3DScene second_scene;
  TSceneDocumentState second_state;
  Read_Scene_Document(reparsed, second_scene, second_state);
  pugi::xml_document second_document;
  Write_Scene_Document(second_scene, second_state, second_document);
  EXPECT_EQ(Scene_Document_Text(second_document), first);

  // The objects hold what the writer wrote, in scene space.
  TSceneTreeItem& root = *Scene_Roots(second_scene).Data;
  // Children are found by position in writing order: the group is 0, the casing 8 and the arrow
  // 13. Adding or moving a primitive above shifts these indices. The ASSERT after each cast stops
  // the test before a null pointer is used.
  const auto* group = dynamic_cast<const T3DGroup*>(root.Child(0)->Data());
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->ID, "Wells");
  const auto* casing = dynamic_cast<const T3DRadiusBoring*>(root.Child(8)->Data());
  ASSERT_NE(casing, nullptr);
  // Scene space has its vertical axis in y: the casing top written as (5, 5, 100) comes back with
  // 100 in Top.y.
  EXPECT_EQ(casing->Data.at(0).Top.y, 100);
  EXPECT_EQ(casing->Data.at(0).Radius, 0.5);
  const auto* arrow = dynamic_cast<const T3DArrow*>(root.Child(13)->Data());
  ASSERT_NE(arrow, nullptr);
  EXPECT_GT(arrow->Tip().x, 9.5);
}

TEST_F(SceneWriterTest, GridsAndSymbolsWidenTheExtents) {
  TGrd grid;
  // Each axis is given as minimum, maximum, spacing and node count: from 100 to 200 in steps of 50
  // makes 3 nodes. The values 10 + i + j then run from 10 to 14, the z range expected below.
  grid.AllocateNewGrid(blok_type{100, 200, 50, 3, 1000, 1100, 50, 3});
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) grid.Save_Node(i, j, 10 + i + j);
  const std::string grid_file = file("surface.OvGrd").string();
  ASSERT_TRUE(grid.Save(grid_file));
  // With true only x and y are widened, which leaves the z extents empty; the second call with
  // false takes in the node values too.
  EXPECT_TRUE(writer->update_from_grid(grid_file, true));
  EXPECT_EQ(writer->s3d_x_min, 100);
  EXPECT_EQ(writer->s3d_y_max, 1100);
  EXPECT_GT(writer->s3d_z_min, writer->s3d_z_max);
  EXPECT_TRUE(writer->update_from_grid(grid_file, false));
  EXPECT_EQ(writer->s3d_z_min, 10);
  EXPECT_EQ(writer->s3d_z_max, 14);
  s3d_object fresh("", true);
  // A grid file that does not exist gives false, not an exception, and leaves the extents as they
  // were.
  EXPECT_FALSE(fresh.update_from_grid(file("none.OvGrd").string(), false));
  EXPECT_GT(fresh.s3d_x_min, fresh.s3d_x_max);

  // A horizontal symbol of size 10 lies around its place, in its plane.
  fresh.symbol(fresh.DataNode, {500, 600, 70}, 1, 0, 1, 10, true, 0, 0);
  const pugi::xml_node symbol = fresh.DataNode.child("LINES");
  EXPECT_EQ(text(symbol, "NAME"), "Symbol");
  const std::vector<std::string> ends = vertices(symbol);
  // Without this the loop over the vertices would pass on an empty symbol. The even count follows
  // from LINES holding vertices in pairs.
  ASSERT_FALSE(ends.empty());
  EXPECT_EQ(ends.size() % 2, 0u);
  for (pugi::xml_node v : symbol.children("VERTEX_3D")) {
    EXPECT_NEAR(std::stod(v.child_value("X")), 500, 13);
    EXPECT_NEAR(std::stod(v.child_value("Y")), 600, 13);
    EXPECT_EQ(std::stod(v.child_value("Z")), 70);
  }
}

// Element names are case-sensitive, so the lower-case group is unknown. What was read before it
// stays in the scene, and the GROUP after it is never reached, which leaves a count of 1.
TEST_F(SceneWriterTest, AnUnknownRootSectionEndsTheReadingAndKeepsACopy) {
  // The reader saves its Invalid.Du3Z copy in this folder, so the folder is made first.
  std::filesystem::create_directories(DNA->Orvane_PrgData_Folder);
  pugi::xml_document document;
  Parse_Scene_Text("<S3D><GROUP><INFO>Kept</INFO></GROUP><group/><GROUP><INFO>Lost</INFO></GROUP></S3D>", "t",
                   document);
  TS3DScene scene;
  TSceneDocumentState state;
  try {
    Read_Scene_Document(document, scene, state);
    ADD_FAILURE() << "an unknown root section was read";
  } catch (const EOvError& error) {
    EXPECT_STREQ(error.what(), "Invalid Du3Z format.\rFile saved as Invalid.Du3Z.");
  }
  ASSERT_EQ(Scene_Roots(scene).Data->Count(), 1);
  EXPECT_EQ(Scene_Roots(scene).Data->Child(0)->Text, "Kept");
  pugi::xml_document copy;
  Load_Scene_File((std::filesystem::path(DNA->Orvane_PrgData_Folder) / "Invalid.Du3Z").string(), copy);
  EXPECT_TRUE(copy.child("S3D").child("group"));
}

// Append takes either another writer or the name of a saved file, and the flag decides whether
// legends come along. The same line is appended once each way, so DataNode ends with two children.
TEST_F(SceneWriterTest, AppendCopiesDataAndOptionallyLegends) {
  s3d_object other("", true);
  other.line(other.DataNode, "L", 0, 1, 0, {0, 0, 0}, {1, 1, 1});
  other.LgndNode.append_child("LEGEND");
  EXPECT_TRUE(writer->Append(other, false));
  EXPECT_FALSE(writer->LgndNode.first_child());
  EXPECT_TRUE(writer->DataNode.child("LINES"));
  const std::string saved = file("other.Du3Z").string();
  other.Save_To_File(saved);
  EXPECT_TRUE(writer->Append(saved, true));
  EXPECT_TRUE(writer->LgndNode.child("LEGEND"));
  EXPECT_EQ(tags(writer->DataNode).size(), 2u);
  // The elements are left unclosed, so parsing fails, and that must surface as EOvError and not as
  // a false return.
  write_file(file("broken.Du3Z"), "<S3D><GROUP><LINES>");
  EXPECT_THROW(writer->Append(file("broken.Du3Z").string(), true), EOvError);
}

}  // namespace
}  // namespace ov_test
