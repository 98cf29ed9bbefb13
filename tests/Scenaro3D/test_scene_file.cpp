/*
 * Checks that 3D scenes survive a trip through their XML text and that scene objects draw the
 * expected primitives. The file tests build a scene in memory or as a string, pass it through the
 * parser and reader, and then inspect the tree, the warnings or the bytes written back. The
 * drawing tests skip the text: they call Draw on objects held by a fixture and examine what a
 * recording target captured. Scene and document state travel as a pair through reading and
 * writing, because coordinate settings and warnings live in the state. The object tree is reached
 * through the scene's Data root, and children are addressed by the order in which they were added
 * or read.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Scenaro3D/scene_document.h"
#include "Scenaro3D/scene_labels.h"
#include "Scenaro3D/scene_primitives.h"
#include "Scenaro3D/scene_solids.h"
#include "Scenaro3D/scene_xml_values.h"
#include "Scenaro3D/shape_builders.h"
#include "platform/errors/ov_error.h"
#include "scene_test_support.h"

namespace {

using scene_test::TRecordingTarget;

// Reads scene text into a fresh scene and returns what the reading said.
struct TReadScene {
  TS3DScene scene;
  TSceneDocumentState state;
  // Parsing and reading both happen in the constructor, so an unreadable text surfaces as an
  // exception from the declaration itself; tests wrap that declaration in try or EXPECT_THROW. The
  // name passed here matters only for messages: the test for broken files looks for "test.Du3Z" in
  // the error.
  explicit TReadScene(const std::string& text) {
    pugi::xml_document document;
    Parse_Scene_Text(text, "test.Du3Z", document);
    Read_Scene_Document(document, scene, state);
  }
  TSceneTreeItem& data() { return *Scene_Roots(scene).Data; }
  // Writes with the state that the reading filled, so that coordinate settings reach the new text
  // as well as the objects. A comparison with the original bytes therefore covers both halves.
  std::string written() {
    pugi::xml_document document;
    Write_Scene_Document(scene, state, document);
    return Scene_Document_Text(document);
  }
};

// before_group lands inside S3D but ahead of the GROUP element, which is where the tests place
// COORDINATES. The wrapping GROUP does not show up as an item: elements in group_body become
// direct children of the Data root.
std::string scene_text(const std::string& group_body, const std::string& before_group = "") {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<S3D>" + before_group + "<GROUP>" + group_body +
         "</GROUP></S3D>";
}

// Arguments follow file order, not scene order: vertex(1, 2, 3) is read back as x = 1, y = 3, z =
// 2. std::to_string prints six decimals, so finer input would be rounded away.
std::string vertex(double x, double y, double z) {
  return "<VERTEX_3D><X>" + std::to_string(x) + "</X><Y>" + std::to_string(y) + "</Y><Z>" + std::to_string(z) +
         "</Z></VERTEX_3D>";
}

// The tree item has to exist first because the object's constructor takes it. Ownership then
// passes to the item, while the returned reference stays usable since moving the pointer does not
// move the object; it lasts as long as the item keeps that object.
template <class T>
T& add(TSceneTreeItem& parent, T3DKey key, const std::string& name) {
  TSceneTreeItem* item = parent.AddChild(name);
  SetTreeItemCheckBox(*item, true);
  auto object = std::make_unique<T>(key, name, item);
  T& reference = *object;
  item->SetData(std::move(object));
  return reference;
}

T3DColor rgb(float r, float g, float b) { return {r, g, b, 1}; }

// A scene holding one object of every primitive and solid kind, two of them
// inside a nested group that is switched off.
std::string every_kind_scene_text() {
  TS3DScene scene;
  TSceneDocumentState state;
  state.Coordinates.XY_Units = XY_UTM_Meters;
  state.Coordinates.Z_Units = Linear_Meters;
  state.Coordinates.Datum = 22;
  state.Coordinates.Zone = 13;
  scene.LithologyTable.AddPattern("Sand", 0x00FFFF, true, 2);
  TSceneTreeItem& data = *Scene_Roots(scene).Data;
  T3DGroup& group = add<T3DGroup>(data, tdGroup, "Wells");
  // FParent is the tree item the object was created with. The check box belongs to that item, not
  // to the object, so switching a group off goes through it, and so does adding members to the
  // group below.
  group.FParent->Checked = false;
  T3DLine& line = add<T3DLine>(*group.FParent, tdLine, "Line");
  line.Color = rgb(1, 0, 0);
  line.v0 = {0, 10, 0};
  line.v1 = {100, 20, 50};
  line.LineStyle = 2;
  add<T3DInfo>(*group.FParent, tdInfo, "A note");
  T3DPolyline& polyline = add<T3DPolyline>(data, tdPolyline, "Trace");
  polyline.Data = {{0, 0, 0}, {1, 2, 3}, {4, 5, 6}};
  // Count is a field of its own and does not follow the size of Data, so each list object here
  // sets both. Changing the points without changing Count would leave the two in disagreement.
  polyline.Count = 3;
  T3DLines& lines = add<T3DLines>(data, tdLines, "Segments");
  lines.Data = {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {3, 3, 3}};
  lines.Count = 4;
  T3DPolygon& polygon = add<T3DPolygon>(data, tdPolygon, "Outline");
  polygon.Data = {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}};
  polygon.Count = 3;
  polygon.SetTransparency(0.5);
  T3DTriangle& triangle = add<T3DTriangle>(data, tdTriangle, "Triangle");
  triangle.v1 = {1, 0, 0};
  triangle.v2 = {0, 0, 1};
  triangle.Thickness = 2;
  T3DTriangleList& list = add<T3DTriangleList>(data, tdTriangleList, "Strip");
  list.Data = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0.5f}};
  list.Count = 4;
  T3DHeightCube& cube = add<T3DHeightCube>(data, tdHtCube, "Prism");
  cube.v1 = {1, 0, 0};
  cube.v2 = {1, 0, 1};
  cube.v3 = {0, 0, 1};
  cube.Height = 3.5;
  T3DCubes& cubes = add<T3DCubes>(data, tdCubes, "Blocks");
  cubes.Data = {{rgb(0, 1, 0), {0, 0, 0}, {1, 2, 3}}};
  cubes.Count = 1;
  T3DRadiusBoring& boring = add<T3DRadiusBoring>(data, tdRadiusBoring, "Casing");
  boring.Data = {{rgb(0, 0, 1), {5, 100, 5}, {5, 80, 5}, 0, 0, 0.25}};
  boring.Count = 1;
  boring.Capped = false;
  T3DArrow& arrow = add<T3DArrow>(data, tdArrow, "Flow");
  arrow.Radius = 2;
  arrow.Length = 10;
  arrow.Azimuth = M_PI / 2;
  // Derives the shaft and head measurements from the radius, length and angles, so it has to come
  // after those fields are set.
  arrow.DeriveShape();
  T3DCones& cones = add<T3DCones>(data, tdCones, "Cones");
  cones.Data = {{rgb(1, 1, 0), {0, 0, 0}, {0, 5, 0}}};
  cones.Count = 1;
  cones.FillType = ftWire;
  T3DSpheres& spheres = add<T3DSpheres>(data, tdSpheres, "Spheres");
  spheres.Data = {{rgb(1, 0, 1), {1, 1, 1}, 2.5, 2.5}};
  spheres.Count = 1;
  T3DOblates& oblates = add<T3DOblates>(data, tdOblates, "Oblates");
  oblates.Data = {{rgb(0, 1, 1), {1, 1, 1}, 3, 1}};
  oblates.Count = 1;
  T3DDisks& disks = add<T3DDisks>(data, tdDisks, "Fractures");
  disks.Data = {{rgb(0.5f, 0.5f, 0.5f), {2, 2, 2}, 0.5, 0.25, 1.5, 0.1}};
  disks.Count = 1;
  disks.Stretch = true;
  T3DVTank& vtank = add<T3DVTank>(data, tdVTank, "Tank");
  vtank.Height = 4;
  T3DHTank& htank = add<T3DHTank>(data, tdHTank, "Pipe");
  htank.V1 = {10, 0, 0};
  pugi::xml_document document;
  Write_Scene_Document(scene, state, document);
  return Scene_Document_Text(document);
}

// Comparing the second text with the first catches a value that is lost or altered between reading
// and writing. It cannot catch one that the writer omits both times, which is why selected values
// are also checked on the objects.
TEST(SceneFile, EveryKindIsWrittenReadAndWrittenAgainToTheSameBytes) {
  const std::string first = every_kind_scene_text();
  TReadScene read(first);
  EXPECT_TRUE(read.state.Warnings.empty());
  EXPECT_EQ(read.written(), first);
  // Values survive by meaning, not only by text.
  TSceneTreeItem& data = read.data();
  // Sixteen items sit directly under the root; the line and the note are not among them because
  // they belong to the group. The assertion stops the test before the fixed child indexes below
  // could point at the wrong item or past the end.
  ASSERT_EQ(data.Count(), 16);
  EXPECT_FALSE(data.Child(0)->Checked);
  ASSERT_EQ(data.Child(0)->Count(), 2);
  const auto* line = dynamic_cast<const T3DLine*>(data.Child(0)->Child(0)->Data());
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->LineStyle, 2);
  EXPECT_DOUBLE_EQ(line->v1.z, 50);
  // Child 3 is the polygon "Outline": indexes follow the order of the add calls, with the group
  // "Wells" at 0. Inserting a new kind in the middle of the builder shifts the indexes used here.
  EXPECT_DOUBLE_EQ(data.Child(3)->Data()->Transparency(), 0.5);
  const auto* arrow = dynamic_cast<const T3DArrow*>(data.Child(9)->Data());
  ASSERT_NE(arrow, nullptr);
  // The angle goes through text on its way back, so it is compared with a small tolerance instead
  // of bit for bit.
  EXPECT_NEAR(arrow->Azimuth, M_PI / 2, 1E-12);
  EXPECT_EQ(read.scene.LithologyTable.Count(), 1);
  EXPECT_EQ(read.state.Coordinates.Zone, 13);
  EXPECT_NE(first.find("<UTM Datum=\"22\" Zone=\"13\""), std::string::npos);
  EXPECT_NE(first.find("\r\n\t<GROUP>"), std::string::npos);
}

TEST(SceneFile, EveryLineEndsInOneCarriageReturnAndLineFeed) {
  // Text that holds CR LF of its own (the Base64 lines of an embedded grid)
  // keeps one CR before each LF, like every other line of the file.
  pugi::xml_document document;
  pugi::xml_node data = document.append_child("S3D").append_child("DATA");
  data.append_child(pugi::node_pcdata).set_value("QUJD\r\nREVG\r\nR0g=");
  const std::string text = Scene_Document_Text(document);
  // Putting a CR before every LF without looking at what precedes it would turn the CR LF already
  // in the data into CR CR LF, which this search would find.
  EXPECT_EQ(text.find("\r\r"), std::string::npos) << text;
  EXPECT_NE(text.find("QUJD\r\nREVG\r\nR0g="), std::string::npos) << text;
  for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1))
    EXPECT_EQ(text[at - 1], '\r') << at;
}

TEST(SceneFile, ElementsWithTooFewItemsAreDroppedAndOthersKept) {
  struct TCase {
    const char* what;
    std::string element;
    // Number of children expected under the Data root after reading, so 0 means that the element
    // left no item behind at all.
    int kept;
  };
  // One point is repeated throughout, so the outcomes depend on how many vertices an element has
  // and not on whether they differ: four identical points still make a LINES object.
  const std::string p = vertex(1, 2, 3);
  const TCase cases[] = {
      {"lines with three points", "<LINES Enabled=\"y\">" + p + p + p + "</LINES>", 0},
      {"lines with four points", "<LINES Enabled=\"y\">" + p + p + p + p + "</LINES>", 1},
      {"polygon with two points", "<POLYGON Enabled=\"y\">" + p + p + "</POLYGON>", 0},
      {"line with one point", "<LINE Enabled=\"y\">" + p + "</LINE>", 0},
      {"tag in lower case", "<line Enabled=\"y\">" + p + p + "</line>", 0},
      {"misplaced legend tag", "<LEGEND Enabled=\"y\"/>", 0},
      {"empty note", "<INFO></INFO>", 0},
      {"group with one attribute", "<GROUP Name=\"g\"/>", 0},
      {"disk of zero thickness", "<DISKS Enabled=\"y\"><DISK>" + p + "<RADIUS>1</RADIUS><THICKNESS>0</THICKNESS></DISK></DISKS>", 0},
      {"cube set with one box", "<CUBES Enabled=\"y\"><CUBE>" + p + p + "</CUBE></CUBES>", 1},
  };
  for (const TCase& c : cases) {
    TReadScene read(scene_text(c.element));
    EXPECT_EQ(read.data().Count(), c.kept) << c.what;
  }
  // Tag names are matched with their case. Inside a group a wrong tag costs only that element and
  // adds one warning; the reading itself goes on.
  TReadScene lowercase(scene_text("<line Enabled=\"y\"/>"));
  ASSERT_EQ(lowercase.state.Warnings.size(), 1u);
  EXPECT_EQ(lowercase.state.Warnings[0], "<line> is not a valid Scenaro3D XML tag.");
}

TEST(SceneFile, ValuesAreReadByTheirRules) {
  const std::string p = vertex(1, 2, 3);
  // The transparencies lie outside 0 to 1 on purpose and are expected to be clamped: 1.7 becomes 1
  // and -0.2 becomes 0. The sphere gives a single RADIUS, which has to fill both its horizontal
  // and its vertical radius.
  TReadScene read(scene_text(
      "<POLYGON Enabled=\"n\"><TRANSPARENCY>1.7</TRANSPARENCY>" + p + p + p + "</POLYGON>"
      "<TRIANGLE Enabled=\"y\"><TRANSPARENCY>-0.2</TRANSPARENCY>" + p + p + p + "</TRIANGLE>"
      "<SPHERES Enabled=\"y\"><SPHERE>" + p + "<RADIUS>2.5</RADIUS></SPHERE></SPHERES>"
      "<ARROW Enabled=\"y\"><RADIUS>2</RADIUS><LENGTH>2</LENGTH><PLUNGE>90</PLUNGE>" + p + "</ARROW>",
      "<COORDINATES XY_Units=\"XY_UTM_Meters\" Z_Units=\"Linear_Meters\"/>"));
  TSceneTreeItem& data = read.data();
  ASSERT_EQ(data.Count(), 4);
  EXPECT_FALSE(data.Child(0)->Checked);
  EXPECT_EQ(data.Child(0)->Data()->Transparency(), 1);
  EXPECT_EQ(data.Child(1)->Data()->Transparency(), 0);
  // The static_cast does no checking at run time; it relies on the third element of the text above
  // being the SPHERES one, and on the count asserted before.
  const auto& sphere = static_cast<const T3DSpheres&>(*data.Child(2)->Data()).Data.at(0);
  EXPECT_EQ(sphere.HorzRadius, 2.5);
  EXPECT_EQ(sphere.VertRadius, 2.5);
  // File order is easting, northing, elevation; scene space holds x, y up, z north.
  EXPECT_EQ(sphere.XYZ.y, 3);
  EXPECT_EQ(sphere.XYZ.z, 2);
  // The head takes the whole length; plunge 90 points straight up.
  const auto& arrow = static_cast<const T3DArrow&>(*data.Child(3)->Data());
  // With radius 2 the head would be 3 long, as the arrow in the drawing test shows, but the arrow
  // is only 2 long, so the head is cut to 2 and no shaft remains. The tip then lies at elevation 3
  // + 2 = 5, with x still 1.
  EXPECT_EQ(arrow.ConeLength, 2);
  EXPECT_NEAR(arrow.Tip().y, 5, 1E-12);
  EXPECT_NEAR(arrow.Tip().x, 1, 1E-12);
  // A coordinate element without a child cannot set up UTM (no zone), but
  // its elevation units hold.
  EXPECT_EQ(read.state.Coordinates.XY_Units, Units_Undefined);
  EXPECT_EQ(read.state.Coordinates.Z_Units, Linear_Meters);
}

// Elevation units chosen for a scene whose XY coordinates are unknown
// survive saving and reopening, from the viewer and from the engines' scene
// writer alike; units that cannot go together still give none.
TEST(SceneFile, ElevationUnitsWithoutAnXYKindAreKept) {
  TS3DScene scene;
  TSceneDocumentState state;
  state.Coordinates.Z_Units = Linear_Feet;
  pugi::xml_document document;
  Write_Scene_Document(scene, state, document);
  TReadScene saved(Scene_Document_Text(document));
  EXPECT_EQ(saved.state.Coordinates.XY_Units, Units_Undefined);
  EXPECT_EQ(saved.state.Coordinates.Z_Units, Linear_Feet);

  struct TCase {
    const char* element;
    TOV_Units z;
  };
  // The first two rows keep their elevation units, the second with a comment as the only child of
  // its element. The others end undefined: XY_PLS does not go with feet, acres measure area and
  // not height, and the last row names no units.
  const TCase cases[] = {
      {"<COORDINATES XY_Units=\"Units_Undefined\" Z_Units=\"Linear_Yards\"/>", Linear_Yards},
      {"<COORDINATES XY_Units=\"Units_Undefined\" Z_Units=\"Linear_Feet\"><!-- note --></COORDINATES>", Linear_Feet},
      {"<COORDINATES XY_Units=\"XY_PLS\" Z_Units=\"Linear_Feet\"/>", Units_Undefined},
      {"<COORDINATES XY_Units=\"Units_Undefined\" Z_Units=\"Area_Acres\"/>", Units_Undefined},
      {"<COORDINATES/>", Units_Undefined},
  };
  for (const TCase& c : cases) {
    TReadScene read(scene_text("", c.element));
    EXPECT_EQ(read.state.Coordinates.XY_Units, Units_Undefined) << c.element;
    EXPECT_EQ(read.state.Coordinates.Z_Units, c.z) << c.element;
  }
}

// A screen label kept in the data tree (at its top and inside a group)
// comes back where it was, with its settings, and saves to the same bytes.
TEST(SceneFile, LabelsInTheDataTreeSurviveSavingAndReopening) {
  TS3DScene scene;
  TSceneDocumentState state;
  TSceneTreeItem& data = *Scene_Roots(scene).Data;
  T3DLabel& top = add<T3DLabel>(data, tdLabel, "Site name");
  top.Caption = "Site 7";
  top.Position = lpLowRight;
  top.FontColor = 0x0000FF;
  // 0.125 is an exact binary fraction, so the equality check after reopening needs no tolerance.
  top.HorzOffset = 0.125;
  T3DGroup& group = add<T3DGroup>(data, tdGroup, "Wells");
  T3DLabel& inner = add<T3DLabel>(*group.FParent, tdLabel, "Note");
  inner.Caption = "Drilled 2026";
  inner.FParent->Checked = false;
  pugi::xml_document document;
  Write_Scene_Document(scene, state, document);
  const std::string first = Scene_Document_Text(document);

  TReadScene read(first);
  EXPECT_TRUE(read.state.Warnings.empty());
  ASSERT_EQ(read.data().Count(), 2);
  const auto* label = dynamic_cast<const T3DLabel*>(read.data().Child(0)->Data());
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(read.data().Child(0)->Text, "Site name");
  EXPECT_EQ(label->Caption, "Site 7");
  EXPECT_EQ(label->Position, lpLowRight);
  EXPECT_EQ(label->FontColor, 0x0000FF);
  EXPECT_EQ(label->HorzOffset, 0.125);
  ASSERT_EQ(read.data().Child(1)->Count(), 1);
  // Reached by position: the group is the second item of the root and the label its only member.
  // The two checks on the item cover its name and check box, which are kept apart from the label's
  // Caption.
  TSceneTreeItem* note = read.data().Child(1)->Child(0);
  ASSERT_NE(dynamic_cast<const T3DLabel*>(note->Data()), nullptr);
  EXPECT_EQ(note->Text, "Note");
  EXPECT_FALSE(note->Checked);
  EXPECT_EQ(read.written(), first);
  // The legend root stays as it was: nothing moved there.
  EXPECT_EQ(Scene_Roots(read.scene).Legends->Count(), 0);
}

TEST(SceneFile, BrokenFilesGiveAClearErrorAndNoCrash) {
  const std::string good = every_kind_scene_text();
  // Cut anywhere: the reader reports the file, never crashes.
  for (const std::size_t cut : {std::size_t{10}, good.size() / 3, good.size() / 2, good.size() - 5}) {
    try {
      TReadScene read(good.substr(0, cut));
      ADD_FAILURE() << "a file cut at " << cut << " was read";
    } catch (const EOvError& error) {
      EXPECT_NE(std::string(error.what()).find("test.Du3Z is not a readable scene file"), std::string::npos)
          << error.what();
    }
  }
  try {
    // A decimal comma is refused instead of being read as 1 or 15, and the message quotes the text
    // as it stood in the file.
    TReadScene read(scene_text("<HTANK Enabled=\"y\"><RADIUS>1,5</RADIUS></HTANK>"));
    ADD_FAILURE() << "a bad number was read";
  } catch (const EConvertError& error) {
    EXPECT_EQ(std::string(error.what()), "1,5 is not a valid number");
  }
  // A lower-case group directly under the root is an error, unlike the lower-case line inside a
  // group, which only brings a warning. A root with nothing in it is accepted, with a warning and
  // no exception.
  EXPECT_THROW(TReadScene read("<S3D><group/></S3D>"), EOvError);
  TReadScene empty("<S3D/>");
  EXPECT_EQ(empty.state.Warnings, std::vector<std::string>{"The data file is empty."});
}

// Groups nested deeper than any scene needs (a damaged or hostile file) end
// the reading with an error naming the limit, before a tree is built that
// drawing, saving or freeing would walk to the end of the stack.
TEST(SceneFile, GroupsNestedBeyondTheLimitAreRefused) {
  // Builds depth groups, each the only child of the one before, with a note in the innermost. The
  // GROUP that scene_text adds around them is not counted, so nested(2) holds three GROUP elements
  // but puts two group items in the tree.
  auto nested = [](int depth) {
    std::string body;
    for (int k = 0; k < depth; ++k) body += "<GROUP Enabled=\"y\" Name=\"g\">";
    body += "<INFO>bottom</INFO>";
    for (int k = 0; k < depth; ++k) body += "</GROUP>";
    return scene_text(body);
  };
  // Exactly the limit must still be accepted; one level more is refused further down. Together the
  // two fix the boundary, so an off-by-one in the depth check would fail one of them.
  TReadScene deep(nested(Scene_Group_Depth_Limit));
  const TSceneTreeItem* item = &deep.data();
  for (int k = 0; k < Scene_Group_Depth_Limit; ++k) {
    ASSERT_EQ(item->Count(), 1) << "level " << k;
    // Steps down one group per turn, so after the loop item is the innermost group and its first
    // child is the note.
    item = item->Child(0);
  }
  EXPECT_EQ(item->Child(0)->Text, "bottom");
  // The first depth is the smallest that must fail; the second is far beyond it and shows that the
  // refusal itself copes with such input. The 256 in the expected message is written out,
  // separately from the constant used for the depths.
  for (const int depth : {Scene_Group_Depth_Limit + 1, 100000}) {
    try {
      TReadScene read(nested(depth));
      ADD_FAILURE() << depth << " nested groups were read";
    } catch (const EOvError& error) {
      EXPECT_NE(std::string(error.what()).find("more than 256 levels deep"), std::string::npos) << error.what();
    }
  }
}

TEST(SceneFile, ReadsTheEncodingsOtherToolsDeclare) {
  // "Forage é" in ISO-8859-1, and the same note in UTF-16 with its byte-order mark.
  TReadScene latin("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><S3D><GROUP><INFO>Forage \xE9</INFO></GROUP></S3D>");
  ASSERT_EQ(latin.data().Count(), 1);
  // Names are held as UTF-8, so the single byte E9 comes back as the two bytes C3 A9.
  EXPECT_EQ(latin.data().Child(0)->Text, "Forage \xC3\xA9");
  // FF FE marks little-endian UTF-16, so each ASCII character is followed by a zero byte. The
  // zeros are appended one at a time because a string built from a literal would end at the first
  // of them.
  std::string utf16 = "\xFF\xFE";
  for (const char c : std::string("<S3D><GROUP><INFO>MW-1</INFO></GROUP></S3D>")) {
    utf16 += c;
    utf16 += '\0';
  }
  TReadScene wide(utf16);
  ASSERT_EQ(wide.data().Count(), 1);
  EXPECT_EQ(wide.data().Child(0)->Text, "MW-1");
  // Older scenes in the Windows-1252 code page, declared or not: the euro
  // sign and curly quotes (which ISO-8859-1 lacks) read as they were meant.
  for (const char* declaration : {"<?xml version=\"1.0\" encoding=\"windows-1252\"?>", ""}) {
    SCOPED_TRACE(declaration);
    TReadScene legacy(std::string(declaration) + "<S3D><GROUP><INFO>\x93Puits\x94 80 \x80</INFO></GROUP></S3D>");
    ASSERT_EQ(legacy.data().Count(), 1);
    EXPECT_EQ(legacy.data().Child(0)->Text, "\xE2\x80\x9CPuits\xE2\x80\x9D 80 \xE2\x82\xAC");
  }
}

TEST(SceneFile, SavingIsAtomicAndKeepsThePreviousFile) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "ov_scene_save_test";
  // The folder name is fixed, so files left by a run that stopped before its cleanup are removed
  // first. Otherwise an old "a.Du3Z" could end up as the backup.
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  const std::string file = (folder / "a.Du3Z").string();
  pugi::xml_document first, second;
  Parse_Scene_Text(scene_text("<INFO>one</INFO>"), file, first);
  Parse_Scene_Text(scene_text("<INFO>two</INFO>"), file, second);
  Save_Scene_File(file, first);
  // The second save finds a file already in place and must keep it under the same name with ".old"
  // added. The reads below therefore expect "two" in the file and "one" in the backup.
  Save_Scene_File(file, second);
  pugi::xml_document now, old;
  Load_Scene_File(file, now);
  Load_Scene_File(file + ".old", old);
  EXPECT_STREQ(now.child("S3D").child("GROUP").child_value("INFO"), "two");
  EXPECT_STREQ(old.child("S3D").child("GROUP").child_value("INFO"), "one");
  EXPECT_THROW(Load_Scene_File((folder / "missing.Du3Z").string(), now), EOvError);
  std::filesystem::remove_all(folder);
}

// --- Drawing -----------------------------------------------------------------------

TEST(SceneDrawing, LinesStippleByPenStyleAndTrianglesBecomeSlabs) {
  scene_test::TSceneFixture fixture;
  T3DLine& line = fixture.add<T3DLine>(tdLine, "l");
  line.LineStyle = 1;
  // Adds a record of stipple patterns to the recording target. Style 1 must set a single pattern
  // and style 0 none, so after both draws the list holds one entry although two lines were drawn.
  struct TStippleTarget : TRecordingTarget {
    std::vector<std::uint16_t> patterns;
    void LineStipple(std::int32_t, std::uint16_t pattern) override { patterns.push_back(pattern); }
  } target;
  line.Draw(target, false, dmOpaque);
  line.LineStyle = 0;
  line.Draw(target, false, dmOpaque);
  EXPECT_EQ(target.patterns, std::vector<std::uint16_t>{0xFF00});
  EXPECT_EQ(target.count(scene_gl::LINES), 2u);

  T3DTriangle& triangle = fixture.add<T3DTriangle>(tdTriangle, "t");
  triangle.v1 = {1, 0, 0};
  triangle.v2 = {0, 0, 1};
  // The normal is derived from the corners, so it is made after they are set and before drawing.
  triangle.CreateNormal();
  TRecordingTarget flat, slab;
  // A thickness this close to zero counts as none: a single face of 3 vertices is drawn instead of
  // a slab.
  triangle.Thickness = 1E-8f;
  triangle.Draw(flat, false, dmOpaque);
  EXPECT_EQ(flat.vertices(scene_gl::TRIANGLES).size(), 3u);
  triangle.Thickness = 2;
  triangle.Draw(slab, false, dmOpaque);
  const auto v = slab.vertices(scene_gl::TRIANGLES);
  // Eight triangles of 3 vertices: one for the top, one for the bottom, and two for each of the
  // three sides. Vertices 0 and 3 are the first of the top and bottom faces, hence their distance
  // of 2, the full thickness.
  ASSERT_EQ(v.size(), 24u);
  // Top and bottom lie one half-thickness either side of the face.
  EXPECT_NEAR(std::fabs(v[0].y - v[3].y), 2, 1E-6);
  EXPECT_NEAR(std::fabs(v[0].normal[1]), 1, 1E-6);
}

TEST(SceneDrawing, TriangleListsTakeNormalsByGroupsAndBreakAtNulls) {
  scene_test::TSceneFixture fixture;
  T3DTriangleList& list = fixture.add<T3DTriangleList>(tdTriangleList, "s");
  list.Data = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {1, 1, 1}};
  list.Count = 4;
  list.CreateNormals();
  // The first three points share the normal of the triangle they form. The fourth, left over from
  // that group, takes the normal of the last triangle in the strip, made of points 1, 2 and 3.
  EXPECT_EQ(list.Normals[0].y, list.Normals[2].y);
  const TFVector3 last = Scene_Face_Normal({1, 0, 0}, {0, 0, 1}, {1, 1, 1});
  EXPECT_FLOAT_EQ(list.Normals[3].x, last.x);
  EXPECT_FLOAT_EQ(list.Normals[3].y, last.y);
  // The fifth point, with y = -1E27, is a null that ends one strip and starts another. It is drawn
  // in neither: eight points give strips of 4 and 3. Count and the normals are renewed because the
  // list has changed length.
  list.Data = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {1, 0, 1}, {0, -1E27f, 0}, {2, 0, 0}, {3, 0, 0}, {2, 0, 1}};
  list.Count = 8;
  list.CreateNormals();
  TRecordingTarget target;
  list.Draw(target, false, dmOpaque);
  ASSERT_EQ(target.count(scene_gl::TRIANGLE_STRIP), 2u);
  EXPECT_EQ(target.primitives[0].vertices.size(), 4u);
  EXPECT_EQ(target.primitives[1].vertices.size(), 3u);
}

TEST(SceneDrawing, ExportsReceiveTranslucentTrianglesButNotTranslucentPolygons) {
  scene_test::TSceneFixture fixture;
  T3DPolygon& polygon = fixture.add<T3DPolygon>(tdPolygon, "p");
  polygon.Data = {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}};
  polygon.Count = 3;
  polygon.SetTransparency(0.5);
  T3DTriangle& triangle = fixture.add<T3DTriangle>(tdTriangle, "t");
  triangle.SetTransparency(0.5);
  TRecordingTarget exported(TDrawTargetKind::DXF), screen(TDrawTargetKind::OpenGL);
  polygon.Draw(exported, false, dmOpaque);
  // The same opaque pass gives different results by target kind: the DXF target gets the
  // half-transparent triangle but not the polygon, while the OpenGL target leaves out the
  // triangle. The polygon appears on screen only in the transparent pass.
  triangle.Draw(exported, false, dmOpaque);
  EXPECT_EQ(exported.count(scene_gl::POLYGON), 0u);
  EXPECT_EQ(exported.count(scene_gl::TRIANGLES), 1u);
  triangle.Draw(screen, false, dmOpaque);
  EXPECT_EQ(screen.count(scene_gl::TRIANGLES), 0u);
  polygon.Draw(screen, false, dmTransparent);
  ASSERT_EQ(screen.count(scene_gl::POLYGON), 1u);
  EXPECT_FLOAT_EQ(screen.primitives[0].vertices[0].colour[3], 0.5f);
}

TEST(SceneDrawing, BoxesHaveSixOutwardFaces) {
  scene_test::TSceneFixture fixture;
  T3DCubes& cubes = fixture.add<T3DCubes>(tdCubes, "c");
  cubes.Data = {{{1, 0, 0, 1}, {0, 0, 0}, {2, 3, 4}}};
  cubes.Count = 1;
  TRecordingTarget target;
  cubes.Draw(target, false, dmOpaque);
  const auto v = target.vertices(scene_gl::QUADS);
  // Six faces of 4 vertices, so the fifth face begins at index 16 and the sixth at 20. The
  // positions checked there, x = 2 and x = 0, are the two corners given for the box.
  ASSERT_EQ(v.size(), 24u);
  // The east face (fifth) is lit from the east, the west face from the west.
  EXPECT_EQ(v[16].normal[0], 1);
  EXPECT_EQ(v[16].x, 2);
  EXPECT_EQ(v[20].normal[0], -1);
  EXPECT_EQ(v[20].x, 0);
  EXPECT_EQ(target.error_checks.back(), "Cubes (index=0)");
  T3DHeightCube& prism = fixture.add<T3DHeightCube>(tdHtCube, "h");
  TRecordingTarget flat;
  prism.Draw(flat, false, dmOpaque);
  EXPECT_EQ(flat.vertices(scene_gl::QUADS).size(), 24u);
}

TEST(SceneDrawing, SolidsAreTrueShapesAndUndoTheExaggerationOnScreen) {
  scene_test::TSceneFixture fixture;
  fixture.scene.VertExag = 5;
  T3DSpheres& spheres = fixture.add<T3DSpheres>(tdSpheres, "s");
  spheres.Data = {{{1, 0, 0, 1}, {0, 10, 0}, 10, 10}};
  spheres.Count = 1;
  TRecordingTarget exported, screen(TDrawTargetKind::OpenGL);
  spheres.Draw(exported, false, dmOpaque);
  const auto v = exported.vertices(scene_gl::TRIANGLES);
  ASSERT_EQ(v.size(), 128u * 3);
  // The export keeps model coordinates: each vertex lies 10 from the centre at y = 10, with the
  // exaggeration of 5 leaving no trace.
  for (const auto& p : v) EXPECT_NEAR(std::hypot(p.x, p.y - 10, p.z), 10, 1E-9);
  spheres.Draw(screen, false, dmOpaque);
  // On screen the centre moves to its exaggerated place, the radius stays.
  double top = -1E9;
  for (const auto& p : screen.vertices(scene_gl::TRIANGLES)) top = std::max(top, p.y);
  // The centre rises from 10 to 10 * 5 = 50 and the unstretched radius adds 10, giving 60.
  // Stretching the whole sphere would have put the top at 100.
  EXPECT_NEAR(top, 60, 1E-9);
  EXPECT_EQ(screen.pushes, 1);

  // An arrow of radius 2 and length 10 pointing east: shaft 7, head 3.
  T3DArrow& arrow = fixture.add<T3DArrow>(tdArrow, "a");
  arrow.Radius = 2;
  arrow.Length = 10;
  arrow.Azimuth = M_PI / 2;
  // Held in memory, a plunge of a quarter turn lies flat, as the 7 + 3 = 10 along x shows, whereas
  // PLUNGE 90 in a file points straight up. The two are not the same angle in different units.
  arrow.Plunge = M_PI / 2;
  arrow.DeriveShape();
  EXPECT_NEAR(arrow.mX_offset, 7, 1E-12);
  EXPECT_NEAR(arrow.eX_offset, 3, 1E-12);
  EXPECT_EQ(arrow.CylRadius, 1);
  TRecordingTarget drawn;
  arrow.Draw(drawn, false, dmOpaque);
  double tip = 0;
  for (const auto& p : drawn.vertices(scene_gl::TRIANGLE_FAN)) tip = std::max(tip, p.x);
  EXPECT_NEAR(tip, 10, 1E-9);

  // Tubes with coincident ends draw nothing.
  TRecordingTarget nothing;
  // The tube's style is set by a call of its own ahead of the drawing, since DrawCylinder takes
  // only colour, ends and a flag.
  SetCylinderStyle(12, false, false, 1, {}, {});
  DrawCylinder(nothing, {1, 1, 1, 1}, {1, 1, 1}, {1, 1, 1}, true);
  EXPECT_TRUE(nothing.primitives.empty());
}

TEST(SceneDrawing, BoringsDrawOneTubePerSegmentWithValueBars) {
  scene_test::TSceneFixture fixture;
  T3DBoring& boring = fixture.add<T3DBoring>(tdBoring, "b");
  boring.Radius = 1;
  boring.PlotValue1 = true;
  boring.ValueColor1 = {0, 1, 0, 1};
  // Each record gives the start of a segment, and the next record's point is its end, so three
  // records make two tubes. Colour and value come from the starting record; the last one serves
  // only as an end, and its white is never seen.
  boring.Data = {{{1, 0, 0, 1}, {0, 100, 0}, {}, 5, 0, 0},
                 {{0, 0, 1, 1}, {0, 90, 0}, {}, 3, 0, 0},
                 {{1, 1, 1, 1}, {0, 80, 0}, {}, 0, 0, 0}};
  boring.Count = 3;
  boring.SetTransparency(0.5);
  // Exports receive borings whatever their opacity.
  TRecordingTarget target;
  boring.Draw(target, false, dmOpaque);
  ASSERT_EQ(target.count(scene_gl::TRIANGLE_STRIP), 2u);
  std::vector<float> tube_reds;
  for (const auto& p : target.primitives)
    if (p.mode == scene_gl::TRIANGLE_STRIP) tube_reds.push_back(p.vertices.front().colour[0]);
  EXPECT_EQ(tube_reds, (std::vector<float>{1, 0}));
  // Two bars (0 and 180 degrees) per segment, each outlined and filled.
  EXPECT_EQ(target.count(scene_gl::LINE_LOOP), 4u);
  EXPECT_EQ(target.count(scene_gl::POLYGON), 4u);
  // The first bar reaches from the tube's surface to radius plus value.
  double reach = 0;
  // Height is y, so the distance from the boring's axis is measured in x and z. The largest comes
  // from the first segment, radius 1 + value 5 = 6; the second reaches only 1 + 3 = 4.
  for (const auto& p : target.vertices(scene_gl::LINE_LOOP)) reach = std::max(reach, std::hypot(p.x, p.z));
  EXPECT_NEAR(reach, 6, 1E-9);
  TRecordingTarget screen(TDrawTargetKind::OpenGL);
  // On screen the half-transparent boring is left out of the opaque pass altogether, tubes and
  // bars alike.
  boring.Draw(screen, false, dmOpaque);
  EXPECT_TRUE(screen.primitives.empty());
}

TEST(SceneDrawing, GroupsDrawTheirCheckedMembersAndHandDownOpacity) {
  scene_test::TSceneFixture fixture;
  T3DGroup& outer = fixture.add<T3DGroup>(tdGroup, "outer");
  T3DGroup& inner = add<T3DGroup>(*outer.FParent, tdGroup, "inner");
  T3DLine& on = add<T3DLine>(*inner.FParent, tdLine, "on");
  // Sits directly in the outer group while the other line is two levels down. Only the nested one
  // is drawn, which shows both that drawing descends through groups and that an unchecked member
  // is skipped.
  T3DLine& off = add<T3DLine>(*outer.FParent, tdLine, "off");
  off.FParent->Checked = false;
  TRecordingTarget target;
  outer.Draw(target, false, dmOpaque);
  EXPECT_EQ(target.count(scene_gl::LINES), 1u);
  outer.SetTransparency(0.4);
  // Hands the value down through every level, including the unchecked line: being switched off
  // affects drawing but not the opacity a member receives.
  outer.UpdateChildTransparency();
  EXPECT_EQ(inner.Transparency(), 0.4);
  EXPECT_EQ(on.Transparency(), 0.4);
  EXPECT_EQ(off.Transparency(), 0.4);
}

}  // namespace
