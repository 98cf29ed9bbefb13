// The scene's world box, its coordinate system and reference planes, saved
// views, the recent-file list and the writer of the whole scene tree.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "Scenaro3D/scene_bookmarks.h"
#include "Scenaro3D/scene_document.h"
#include "Scenaro3D/scene_labels.h"
#include "Scenaro3D/scene_primitives.h"
#include "Scenaro3D/scene_tree_writer.h"
#include "Scenaro3D/scene_world.h"
#include "platform/errors/ov_error.h"
#include "scene_test_support.h"
#include "support/test_environment.h"

namespace fs = std::filesystem;

namespace {

// The six numbers run in low-high pairs: west and east, then elevation down and up, then south and
// north. A point's second coordinate is therefore its elevation and its third the north-south one,
// as {1, 2, 3} giving {1, 1, 2, 2, 3, 3} shows.
void expect_dim(const TWorldDim& d, std::array<double, 6> expected) {
  EXPECT_DOUBLE_EQ(d.West, expected[0]);
  EXPECT_DOUBLE_EQ(d.East, expected[1]);
  EXPECT_DOUBLE_EQ(d.Down, expected[2]);
  EXPECT_DOUBLE_EQ(d.Up, expected[3]);
  EXPECT_DOUBLE_EQ(d.South, expected[4]);
  EXPECT_DOUBLE_EQ(d.North, expected[5]);
}

// The caller supplies the document because the returned node is only a handle into it and dies
// with it. A text that fails to parse is recorded as a failure, and the test goes on with a null
// node.
pugi::xml_node parse(pugi::xml_document& document, const std::string& text) {
  EXPECT_TRUE(document.load_string(text.c_str()));
  return document.document_element();
}

// Raw format puts no indentation or line breaks between elements, so the result can be compared
// character by character.
std::string text_of(const pugi::xml_node node) {
  std::ostringstream out;
  node.print(out, "", pugi::format_raw);
  return out.str();
}

// Binary mode keeps a "\r\n" in the text as it is on every platform. The temporary stream is
// closed at the end of the statement, so the file is complete when the function returns.
void write_file(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

}  // namespace

TEST(scene_world, widening_the_world_box) {
  TWorldDim d;
  InitWorldDimEmpty(d);
  WorldDimAddPoint(d, {1, 2, 3});
  expect_dim(d, {1, 1, 2, 2, 3, 3});
  // A null elevation adds nothing; a null easting with a valid elevation does.
  WorldDimAddPoint(d, {5, -1E27, 5});
  expect_dim(d, {1, 1, 2, 2, 3, 3});
  // The easting is not tested for null: -1E27 is taken as an ordinary number and becomes the west
  // edge.
  WorldDimAddPoint(d, {-1E27, 2, 3});
  EXPECT_DOUBLE_EQ(d.West, -1E27);

  InitWorldDimEmpty(d);
  // The two ends of each pair may come in either order. 5 and 1 become west 1 and east 5, and -2
  // and -4 become south -4 and north -2.
  WorldDimAddBox(d, 5, 1, 9, 7, -2, -4);
  expect_dim(d, {1, 5, 7, 9, -4, -2});

  InitWorldDimEmpty(d);
  // The disk lies flat: its radius widens west-east and south-north, while down and up both stay
  // at the centre's elevation.
  WorldDimAddDisk(d, {0, 0, 0}, 2);
  expect_dim(d, {-2, 2, 0, 0, -2, 2});
  WorldDimAddZ(d, -1E27);
  WorldDimAddZ(d, 4);
  EXPECT_DOUBLE_EQ(d.Up, 4);

  // An extent starts inside out, each minimum huge and each maximum hugely negative, so the first
  // thing added replaces all six. The sphere of radius 1 at elevation 10 then gives 9 to 11 in the
  // middle pair.
  TWorldExtent e{1.7e308, -1.7e308, 1.7e308, -1.7e308, 1.7e308, -1.7e308};
  ExtentAddSphere(e, {0, 10, 0}, 1);
  EXPECT_EQ(e, (TWorldExtent{-1, 1, 9, 11, -1, 1}));
  // The null elevation is given in single precision here and still counts as null. Had the point
  // been added, the east edge would have moved from 1 to 5.
  ExtentAddSinglePoint(e, {5, -1E27f, 5});
  EXPECT_EQ(e[1], 1);

  TWorldDim unit, empty;
  InitWorldDimUnit(unit);
  InitWorldDimEmpty(empty);
  // An empty box is neutral in a union, so the result is the unit box unchanged, whatever extremes
  // the empty one holds.
  expect_dim(UnionWorldDim(unit, empty), {-0.5, 0.5, -0.5, 0.5, -0.5, 0.5});
}

TEST(scene_world, coordinates_element_by_xy_kind) {
  // Every case gets the same zone and datum, so the expected text shows which kinds use them:
  // state plane writes the zone alone, UTM writes both, and the others write neither.
  struct TCase {
    TOV_Units xy;
    const char* expected;
  } cases[] = {
      {XY_DMS, ""},
      {Units_Undefined, "<COORDINATES XY_Units=\"Units_Undefined\" Z_Units=\"Linear_Feet\"/>"},
      {XY_PLS, ""},
      {XY_SPC_Feet, "<COORDINATES XY_Units=\"XY_SPC_Feet\" Z_Units=\"Linear_Feet\"><STATE_PLANE Zone=\"3101\"/></COORDINATES>"},
      {Linear_Feet, "<COORDINATES XY_Units=\"Linear_Feet\" Z_Units=\"Linear_Feet\"/>"},
      {XY_UTM_Meters,
       "<COORDINATES XY_Units=\"XY_UTM_Meters\" Z_Units=\"Linear_Feet\"><UTM Datum=\"22\" Zone=\"3101\"/></COORDINATES>"},
  };
  for (const TCase& c : cases) {
    pugi::xml_document document;
    pugi::xml_node root = document.append_child("S3D");
    TSceneCoordinates coords;
    coords.XY_Units = c.xy;
    coords.Z_Units = Linear_Feet;
    coords.Zone = 3101;
    coords.Datum = 22;
    // The element is appended before the call, and the function either fills it or takes it out of
    // its parent again. For degrees and PLS units the root is therefore left without a child,
    // which the next line turns into an empty string.
    XMLWriteCoordinates(root.append_child("COORDINATES"), coords);
    const std::string written = root.first_child() ? text_of(root.first_child()) : "";
    EXPECT_EQ(written, c.expected) << Units_To_Name(c.xy);
  }
  // A scene without any units writes no element.
  pugi::xml_document document;
  pugi::xml_node root = document.append_child("S3D");
  XMLWriteCoordinates(root.append_child("COORDINATES"), TSceneCoordinates{});
  EXPECT_FALSE(root.first_child());
}

TEST(scene_world, reference_planes_read_and_write) {
  TSceneReferenceSettings settings;
  // Planes are addressed by index, and index 4 is the one written as Position="East"; 0 is up and
  // 1 is down. A change to the order of the array would attach stored settings to other planes.
  settings.Planes[4].Rows = 3;
  settings.Planes[4].Columns = 7;
  settings.Planes[4].Checked = true;
  settings.Planes[4].Filled = true;
  settings.Planes[4].Alpha = 0.5;
  settings.Planes[4].LineColor = 0x00FF00;
  settings.Axes = false;
  settings.Background = 0x123456;
  pugi::xml_document document;
  Scene_Reference_To_XML(settings, document.append_child("REFERENCE"));
  const std::string text = text_of(document.first_child());
  EXPECT_NE(text.find("<OGRID Enabled=\"y\" Position=\"East\" Rows=\"3\" Columns=\"7\">"), std::string::npos) << text;
  EXPECT_NE(text.find("Position=\"Up\""), std::string::npos);
  TSceneReferenceSettings back;
  // The settings read into start from their defaults, so the values checked below that differ from
  // the defaults can only have come through the XML.
  Scene_Reference_From_XML(document.first_child(), back);
  EXPECT_EQ(back.Planes[4].Rows, 3);
  EXPECT_EQ(back.Planes[4].Columns, 7);
  EXPECT_TRUE(back.Planes[4].Filled);
  EXPECT_DOUBLE_EQ(back.Planes[4].Alpha, 0.5);
  EXPECT_EQ(back.Planes[4].LineColor, 0x00FF00);
  EXPECT_FALSE(back.Axes);
  EXPECT_EQ(back.Background, 0x123456);

  // Rows and columns default to 10, an over-full opacity is held at 1, an
  // unknown position changes nothing.
  TSceneReferenceSettings read;
  // Rows is moved off its default first. Finding 10 afterwards proves that a missing attribute
  // sets the default instead of leaving the field alone.
  read.Planes[0].Rows = 4;
  pugi::xml_document outline;
  // The position is matched without regard to case: "up" finds plane 0, although the writer spells
  // it "Up".
  XMLReadWorldGrids(parse(outline, "<OUTLINE Enabled=\"n\"><OGRID Position=\"up\"><FILL Enabled=\"y\">"
                                   "<TRANSPARENCY>1.5</TRANSPARENCY></FILL></OGRID>"
                                   "<OGRID Position=\"Sideways\" Rows=\"2\"/></OUTLINE>"),
                    read);
  EXPECT_FALSE(read.WorldOutline);
  EXPECT_EQ(read.Planes[0].Rows, 10);
  EXPECT_EQ(read.Planes[0].Columns, 10);
  EXPECT_TRUE(read.Planes[0].Checked);
  EXPECT_DOUBLE_EQ(read.Planes[0].Alpha, 1);
  // The "Sideways" grid asks for 2 rows, which would show here if it had fallen through to one of
  // the other planes.
  for (int i = 1; i < 6; ++i) EXPECT_EQ(read.Planes[static_cast<std::size_t>(i)].Rows, 10);
  // The Down plane is the filled one by default.
  EXPECT_TRUE(TSceneReferenceSettings{}.Planes[1].Filled);
}

TEST(scene_world, bookmarks_round_trip) {
  std::array<double, 16> rotation{};
  // The values run from -1 to 2.75 in quarters. Each is exact in binary and no two are equal, so
  // the comparison below can be exact and a swapped row and column would show.
  for (int i = 0; i < 16; ++i) rotation[static_cast<std::size_t>(i)] = i * 0.25 - 1;
  const TBookmark mark("North view", 1.5, {0.25, -0.5, 0}, {10, 20, -30}, rotation);
  pugi::xml_document document;
  // XMLWrite appends an element of its own below the node it is given, hence the two first_child
  // steps when reading back.
  mark.XMLWrite(document.append_child("BOOKMARKS"));
  TBookmark back;
  back.XMLRead(document.first_child().first_child());
  EXPECT_EQ(back, mark);
  // The tag <ROTATION> is ten characters long, so position 10 means that the first row follows it
  // directly, with no attribute or text between.
  EXPECT_EQ(text_of(document.first_child().first_child().child("ROTATION")).find("<ROW><COL>"), 10u);

  // A bookmark without ROTATION keeps its matrix; values past the third
  // translation are ignored.
  TBookmark partial;
  partial.Rotation[5] = 7;
  pugi::xml_document other;
  partial.XMLRead(parse(other, "<BOOKMARK ZOOM=\"2\"><NAME>B</NAME><LOCAL_TRANS><COL>1</COL><COL>2</COL><COL>3</COL>"
                               "<COL>4</COL></LOCAL_TRANS></BOOKMARK>"));
  EXPECT_EQ(partial.Rotation[5], 7);
  EXPECT_EQ(partial.Zoom, 2);
  EXPECT_EQ(partial.LocalTrans, (std::array<double, 3>{1, 2, 3}));

  TBookmarks list;
  // The list takes ownership of the bookmark, and the plain pointer Add returns is what GetIndex
  // looks up. A bookmark that was never added gives -1.
  const TBookmark* first = list.Add(std::make_unique<TBookmark>(mark));
  EXPECT_EQ(list.GetIndex(first), 0);
  EXPECT_EQ(list.GetIndex(&partial), -1);
}

TEST(scene_world, recent_file_list) {
  ov_test::TempFolder folder;
  std::vector<std::string> files;
  // Eleven files, one more than the list will hold. They must exist on disk because reading a list
  // back drops names whose file is gone.
  for (int i = 0; i < 11; ++i) {
    files.push_back((folder.path() / ("scene" + std::to_string(i) + ".Du3Z")).string());
    write_file(files.back(), "x");
  }
  const std::string history = (folder.path() / "Du3Z_History_List.txt").string();
  {
    // An empty list never overwrites the file.
    write_file(history, "");
    THistoryList empty(history);
    empty.Save();
    EXPECT_EQ(fs::file_size(history), 0u);
  }
  THistoryList list(10, nullptr, history);
  // Each addition goes to the front, so files[9] ends first and files[0] last, next to be dropped.
  for (int i = 0; i < 10; ++i) list.AddFile(files[static_cast<std::size_t>(i)]);
  EXPECT_EQ(list.Entries.front(), files[9]);
  // Adding a name already there in another case moves the entry unchanged.
  std::string upper = files[3];
  upper.replace(upper.size() - 4, 4, "DU3Z");
  // The match ignores case, and the entry keeps the spelling it was first stored with, so the
  // front is files[3] and not the upper-case name.
  list.AddFile(upper);
  EXPECT_EQ(list.Entries.front(), files[3]);
  EXPECT_EQ(list.Entries.size(), 10u);
  // An eleventh file drops the oldest.
  list.AddFile(files[10]);
  EXPECT_EQ(list.Entries.size(), 10u);
  EXPECT_EQ(std::find(list.Entries.begin(), list.Entries.end(), files[0]), list.Entries.end());

  // A list read back: a deleted file and a repeat are dropped.
  fs::remove(files[5]);
  // This replaces whatever the list has saved so far. Of the names 1, 5, 3, 1, 2 the deleted 5 and
  // the second 1 go, and the order of the rest is kept.
  write_file(history, files[1] + "\r\n" + files[5] + "\r\n" + files[3] + "\r\n" + files[1] + "\r\n" + files[2] + "\r\n");
  THistoryList reread(10, nullptr, history);
  EXPECT_EQ(reread.Entries, (std::vector<std::string>{files[1], files[3], files[2]}));
  // Captions count from 1, with an ampersand marking the digit as the menu's shortcut key, and
  // show the file name without its folder.
  const std::vector<std::string> captions = reread.MenuCaptions();
  EXPECT_EQ(captions, (std::vector<std::string>{"&1. scene1.Du3Z", "&2. scene3.Du3Z", "&3. scene2.Du3Z"}));
}

TEST(scene_world, tree_writer_sections_and_legend_filter) {
  EXPECT_THROW(TXMLWrite(1).ProcessTree(nullptr, {}, {}, {}), EOvError);
  TS3DScene scene;
  const TSceneRoots roots = Scene_Roots(scene);
  // A legend-root child that is no legend, label or logo is not written.
  TSceneTreeItem* line_item = roots.Legends->AddChild("Line");
  line_item->SetData(std::make_unique<T3DLine>(tdLine, "Line", line_item));
  TSceneTreeItem* label_item = roots.Legends->AddChild("Label");
  auto label = std::make_unique<T3DLabel>(tdLabel, "Label", label_item);
  label->Caption = "Site";
  // The caption is set before this line because the move leaves the local pointer empty; from here
  // on the tree item owns the label.
  label_item->SetData(std::move(label));
  // The same kind of line as under the legend root. It is written from here, so the filter depends
  // on the root and not on the object alone.
  TSceneTreeItem* data_item = roots.Data->AddChild("Line");
  data_item->SetData(std::make_unique<T3DLine>(tdLine, "Line", data_item));
  TXMLWrite writer(2.5);
  writer.ProcessTree(&scene, TSceneCoordinates{}, TSceneReferenceSettings{}, {TBookmark{}});
  std::vector<std::string> sections;
  // The order of the sections is part of what is checked. COORDINATES is absent because default
  // coordinates have no units and so write no element.
  for (pugi::xml_node n : writer.Document().document_element().children()) sections.push_back(n.name());
  EXPECT_EQ(sections,
            (std::vector<std::string>{"VERT_EXAG", "REFERENCE", "TABLES", "BOOKMARKS", "LEGENDS", "GROUP"}));
  const pugi::xml_node root = writer.Document().document_element();
  EXPECT_EQ(std::distance(root.child("LEGENDS").begin(), root.child("LEGENDS").end()), 1);
  EXPECT_STREQ(root.child("LEGENDS").first_child().name(), "LABEL");
  // The five tables are written even though this scene defines none of its own.
  EXPECT_EQ(std::distance(root.child("TABLES").begin(), root.child("TABLES").end()), 5);
  EXPECT_STREQ(root.child("GROUP").first_child().name(), "LINE");
  EXPECT_STREQ(root.child("BOOKMARKS").first_child().name(), "BOOKMARK");
}
