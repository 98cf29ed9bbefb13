/*
 * Exercises loading and saving of the older text form of a scene by writing small files, reading
 * them into a tree and checking the objects that result. A test hands its file to a TS3DFile bound
 * to a TS3DScene; findings about the file stay on the reader (Error, Problems, Skipped, world
 * limits), while the objects hang under the scene's Data root in file order. Several tests save
 * the tree and load it into a second scene, so a value has to survive both directions. Grids and
 * models must be saved into the temporary folder before the scene that names them is loaded.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <cmath>
#include <fstream>
#include <sstream>

#include "Scenaro3D/elev_grid.h"
#include "platform/errors/ov_error.h"
#include "Scenaro3D/flat_grid.h"
#include "Scenaro3D/scene_document.h"
#include "modeling/block/solid.h"
#include "modeling/grid/grd.h"
#include "Scenaro3D/slice.h"
#include "Scenaro3D/solid_model.h"
#include "Scenaro3D/scene_primitives.h"
#include "Scenaro3D/scene_solids.h"
#include "Scenaro3D/scene_text_file.h"
#include "scene_test_support.h"

namespace {

namespace fs = std::filesystem;

// Owns a scratch directory for the length of one test. The name depends only on the process id, so
// two of these alive at once in a process would share a directory and the second would wipe the
// first one's files.
class TTextSceneFolder {
 public:
  TTextSceneFolder() : m_path(fs::temp_directory_path() / ("ov_text_scene_" + std::to_string(::getpid()))) {
    // Clears what an earlier run with the same process id may have left, so that a file meant to
    // be missing really is missing.
    fs::remove_all(m_path);
    fs::create_directories(m_path);
  }
  ~TTextSceneFolder() { fs::remove_all(m_path); }
  std::string write(const std::string& name, const std::string& text) const {
    const fs::path file = m_path / name;
    // Binary mode keeps the line ends exactly as given, CR LF or LF alone. The stream is a
    // temporary that closes at the end of this statement, so the text is on disk before the path
    // is returned.
    std::ofstream(file, std::ios::binary) << text;
    return file.string();
  }
  // Builds a name without creating the file, which serves both for save targets and for files that
  // must not exist.
  std::string path(const std::string& name) const { return (m_path / name).string(); }
  static std::string read(const std::string& file) {
    // Read in binary as well, so a comparison of two saved files also covers their line ends.
    std::ifstream in(file, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }

 private:
  fs::path m_path;
};

// An older scene as the viewer used to save it: reference block, a group
// holding a switched-off line and a polyline of five points, a box set this
// format never held, a cased boring, fractures, a pipe, a note and spheres.
const char* const old_scene =
    "<REFERENCE>\r\n"
    "Background=16777215\r\n"
    "Orientation=1\r\nAxes=0\r\nWorld Outline=1\r\n"
    "Top=1\r\nTop.Line=255\r\nTop.Filled=1\r\nTop.Fill=65535\r\nTop.Alpha=0.25\r\nTop.Columns=6\r\nTop.Rows=8\r\n"
    "Labels=1\r\n"
    "</REFERENCE>\r\n"
    "\r\n"
    "\t<GROUP> <ON> Faults\r\n"
    "\t\t<LINE> <OFF> Fault 3\r\n"
    "\t\t\t255\r\n\t\t\t2\r\n\t\t\t100\t200\t10\r\n\t\t\t150\t250\t-5.5\r\n"
    "\t\t\t</LINE>\r\n"
    "\t\t<POLYLINE> Trace\r\n"
    "\t\t\t65280\r\n\t\t\t1\r\n"
    "\t\t\t0\t0\t0\r\n\t\t\t1\t0\t0\r\n\t\t\t2\t0\t0\r\n\t\t\t3\t0\t0\r\n\t\t\t4\t0\t1\r\n"
    "\t\t\t</POLYLINE>\r\n"
    "\t\t</GROUP>\r\n"
    "\t<CUBES> <ON> Blocks\r\n\t\t1\t2\t3\r\n\t\t</CUBES>\r\n"
    "\t<RBORING> <ON> MW-1\r\n\t\tN\r\n\t\t255\t10\t20\t100\t10\t20\t80\t0.5\r\n\t\t</RBORING>\r\n"
    "\t<DISKS> <ON> Fractures\r\n\t\t1\r\n\t\t5\t5\t50\t0\t90\t128\t2\t0.1\r\n\t\t</DISKS>\r\n"
    "\t<HTANK> <ON> Pipe\r\n\t\t8421504\r\n\t\t1\r\n\t\t0.5\r\n\t\t0\t0\t10\r\n\t\t10\t0\t10\r\n\t\t</HTANK>\r\n"
    "\t<INFO> Converted from the old viewer\r\n\t\t</INFO>\r\n"
    "\t<SPHERES> <ON> Ore\r\n\t\t1\r\n\t\t255\t1\t2\t3\t2.5\r\n\t\t</SPHERES>\r\n";

// The older text form nests groups by their records: a file that never
// closes them is refused at the limit rather than grown into a tree too deep
// to draw or free.
TEST(OldTextScene, GroupsNestedBeyondTheLimitAreRefused) {
  TTextSceneFolder folder;
  std::string text;
  // No group is ever closed, so every record opens one level deeper: 100000 openings against a
  // limit of 256.
  for (int k = 0; k < 100000; ++k) text += "<GROUP> <ON> g\r\n";
  const std::string file = folder.write("deep.s3d", text);
  TS3DScene scene;
  TS3DFile reader(scene);
  try {
    reader.LoadToTree(file, false);
    // Reached only if the load returns normally; the refusal has to come as an EOvError, not as a
    // false result.
    ADD_FAILURE() << "the nested groups were read";
  } catch (const EOvError& error) {
    EXPECT_NE(std::string(error.what()).find("more than 256 levels deep"), std::string::npos) << error.what();
  }
}

TEST(OldTextScene, ReadsRecordsReferenceAndSkipsKindsItNeverHeld) {
  TTextSceneFolder folder;
  const std::string file = folder.write("old.s3d", old_scene);
  TS3DScene scene;
  TS3DFile reader(scene);
  ASSERT_TRUE(reader.LoadToTree(file, false));
  EXPECT_TRUE(reader.ReferenceRead);
  // Planes[0] is the plane the file calls Top, with its 6 columns and 8 rows.
  EXPECT_TRUE(reader.Reference.Planes[0].Checked);
  EXPECT_EQ(reader.Reference.Planes[0].Rows, 8);
  EXPECT_EQ(reader.Reference.Planes[0].Columns, 6);
  EXPECT_FALSE(reader.Reference.Axes);
  // An unsupported kind is noted by its tag and its lines are passed over up to its closing line;
  // the records after it still load.
  EXPECT_EQ(reader.Skipped, std::vector<std::string>{"CUBES"});

  TSceneTreeItem& data = *Scene_Roots(scene).Data;
  // Seven top-level records less the skipped CUBES leave six: group, boring, disks, pipe, note and
  // spheres. The child indexes below rely on this order.
  ASSERT_EQ(data.Count(), 6);
  TSceneTreeItem& faults = *data.Child(0);
  ASSERT_EQ(faults.Count(), 2);
  EXPECT_EQ(faults.Child(0)->Text, "Fault 3");
  EXPECT_FALSE(faults.Child(0)->Checked);
  const auto& line = static_cast<const T3DLine&>(*faults.Child(0)->Data());
  // The file gives easting, northing, elevation, but in the scene y is the elevation and z the
  // northing. The end point 150, 250, -5.5 therefore arrives with y = -5.5 and z = 250.
  EXPECT_EQ(line.v1.y, -5.5);
  EXPECT_EQ(line.v1.z, 250);
  // The Trace record carries neither ON nor OFF, and an object without the mark counts as switched
  // on.
  EXPECT_TRUE(faults.Child(1)->Checked);
  // The record states no point count; the points are the lines up to the closing line, here five.
  EXPECT_EQ(static_cast<const T3DPolyline&>(*faults.Child(1)->Data()).Count, 5);
  const auto& boring = static_cast<const T3DRadiusBoring&>(*data.Child(1)->Data());
  EXPECT_FALSE(boring.Capped);
  // The boring's row is colour, top, base, radius: the elevation 80 of the base point 10, 20, 80
  // ends up in y.
  EXPECT_EQ(boring.Data.at(0).Base.y, 80);
  EXPECT_EQ(boring.Data.at(0).Radius, 0.5);
  // The tank's stored bottom line is raised back to its axis.
  EXPECT_EQ(static_cast<const T3DHTank&>(*data.Child(3)->Data()).V0.y, 10.5);
  // A note draws nothing that could be switched off, so its tree item gets no check box.
  EXPECT_FALSE(data.Child(4)->ShowCheckBox);
  EXPECT_EQ(static_cast<const T3DSpheres&>(*data.Child(5)->Data()).Data.at(0).HorzRadius, 2.5);
  // Index 1 of the world limits is elevation too. The highest point is the boring's top at 100;
  // northings reach 250 and would give another number.
  EXPECT_EQ(reader.WorldMax[1], 100);
}

TEST(OldTextScene, SavesWhatItReadsAndConvertsToTheSceneFile) {
  TTextSceneFolder folder;
  TS3DScene scene;
  TS3DFile reader(scene);
  ASSERT_TRUE(reader.LoadToTree(folder.write("old.s3d", old_scene), false));
  ASSERT_TRUE(reader.SaveTreeAsText(folder.path("again.s3d")));
  // Saving twice writes the same lowered pipe ends and does not move the pipe.
  ASSERT_TRUE(reader.SaveTreeAsText(folder.path("twice.s3d")));
  EXPECT_EQ(TTextSceneFolder::read(folder.path("twice.s3d")), TTextSceneFolder::read(folder.path("again.s3d")));
  // In memory the pipe's axis lies at 10.5; the writer takes the radius 0.5 off again, so the file
  // shows 10 as the original did.
  EXPECT_NE(TTextSceneFolder::read(folder.path("again.s3d")).find("\n\t0\t0\t10\r\n"), std::string::npos);
  TS3DScene second;
  TS3DFile again(second);
  ASSERT_TRUE(again.LoadToTree(folder.path("again.s3d"), false));
  TSceneTreeItem& first_data = *Scene_Roots(scene).Data;
  TSceneTreeItem& second_data = *Scene_Roots(second).Data;
  ASSERT_EQ(second_data.Count(), first_data.Count());
  EXPECT_EQ(static_cast<const T3DHTank&>(*second_data.Child(3)->Data()).V0.y, 10.5);
  // A disk's azimuth and plunge are stored for the other end of its axis:
  // the axis itself stays.
  const auto axis = [](const TDiskRec& d) {
    // Turns the two angles, in radians, into a unit vector with y up. Different angle pairs can
    // describe one axis, so the vectors are compared instead of the angles.
    return TVector3{std::sin(d.Dip) * std::sin(d.Azi), std::cos(d.Dip), std::sin(d.Dip) * std::cos(d.Azi)};
  };
  const TVector3 a = axis(static_cast<const T3DDisks&>(*first_data.Child(2)->Data()).Data.at(0));
  const TVector3 b = axis(static_cast<const T3DDisks&>(*second_data.Child(2)->Data()).Data.at(0));
  EXPECT_NEAR(a.x, b.x, 1E-12);
  EXPECT_NEAR(a.y, b.y, 1E-12);
  EXPECT_NEAR(a.z, b.z, 1E-12);

  TSceneDocumentState state;
  ASSERT_TRUE(again.SaveTreeAsXML(folder.path("converted.Du3Z"), state));
  pugi::xml_document document;
  Load_Scene_File(folder.path("converted.Du3Z"), document);
  const pugi::xml_node reference = document.child("S3D").child("REFERENCE");
  // Axes=0 in the text file becomes the attribute value n in the XML form.
  EXPECT_STREQ(reference.attribute("Axes").value(), "n");
  // Looking up a child by name yields the first match, which is the Top plane with its 8 rows.
  EXPECT_EQ(reference.child("OUTLINE").child("OGRID").attribute("Rows").as_int(), 8);
  TS3DScene converted;
  TSceneDocumentState read_state;
  Read_Scene_Document(document, converted, read_state);
  // What the XML writer produced must be read back without a single complaint.
  EXPECT_TRUE(read_state.Warnings.empty());
  TSceneTreeItem& data = *Scene_Roots(converted).Data;
  ASSERT_EQ(data.Count(), 6);
  EXPECT_EQ(data.Child(0)->Child(0)->Text, "Fault 3");
  EXPECT_FALSE(data.Child(0)->Child(0)->Checked);
  EXPECT_EQ(static_cast<const T3DHTank&>(*data.Child(3)->Data()).V0.y, 10.5);
  const auto& disk = static_cast<const T3DDisks&>(*data.Child(2)->Data()).Data.at(0);
  // The disk's plunge of 90 degrees stands its axis upright, which the formula above gives for a
  // Dip of 0: sin 0 = 0 and cos 0 = 1.
  EXPECT_NEAR(disk.Dip, 0, 1E-12);
  EXPECT_EQ(disk.Radius, 2);
}

// The reader shows nothing itself: a damaged record is left out and told in
// Problems, and the caller's question decides whether the reading goes on.
TEST(OldTextScene, BrokenRecordsAreToldAndTheCallerDecidesWhetherToGoOn) {
  TTextSceneFolder folder;
  scene_test::TMessageCapture messages;
  // No reference block; a cone set with a malformed fill type; a line without
  // its closing line; then a good polyline.
  const std::string file = folder.write(
      "broken.s3d",
      "\t<CONES> <ON> Bad\n\t\tsolid\n\t\t1\n\t\t</CONES>\n"
      "\t<LINE> <ON> Open\n\t\t255\n\t\t1\n\t\t0\t0\t0\n\t\t1\t1\t1\n\t\t</LIN>\n"
      "\t<POLYLINE> <ON> Good\n\t\t0\n\t\t1\n\t\t0\t0\t0\n\t\t1\t1\t1\n\t\t</POLYLINE>\n");
  {
    TS3DScene scene;
    TS3DFile reader(scene);
    // Damaged records do not make the load fail. With no Ask_Abort set the reader carries on to
    // the end and still returns true.
    ASSERT_TRUE(reader.LoadToTree(file, false));
    EXPECT_FALSE(reader.ReferenceRead);
    EXPECT_TRUE(messages.texts.empty());
    ASSERT_EQ(reader.Problems.size(), 2u);
    EXPECT_NE(reader.Problems[0].find("has occured loading CONES: Bad"), std::string::npos) << reader.Problems[0];
    // The wrong closing line is the tenth line of the file, number 9 when counted from zero.
    EXPECT_EQ(reader.Problems[1], "Missing record end </LINE> at line 9.");
    TSceneTreeItem& data = *Scene_Roots(scene).Data;
    // The two faults end differently: the cones are dropped, whereas the line had all its values
    // before its closing line went wrong and stays in the tree. Good shows that reading picks up
    // again afterwards.
    ASSERT_EQ(data.Count(), 2);
    EXPECT_EQ(data.Child(0)->Text, "Open");
    EXPECT_EQ(data.Child(1)->Text, "Good");
  }
  {
    // Asked at the first problem, the caller stops the reading there.
    TS3DScene scene;
    TS3DFile reader(scene);
    std::vector<std::string> asked;
    reader.Ask_Abort = [&](const std::string& problem) {
      asked.push_back(problem);
      // True means stop. The load still returns true, and as the cones come first nothing has been
      // added to the tree by then.
      return true;
    };
    ASSERT_TRUE(reader.LoadToTree(file, false));
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked, reader.Problems);
    EXPECT_EQ(Scene_Roots(scene).Data->Count(), 0);
  }
}

// A file that cannot be read at all fails with its reason and leaves the
// open scene as it was; nothing is shown by the reader.
TEST(OldTextScene, UnreadableFilesFailWithTheirReasonAndKeepTheScene) {
  TTextSceneFolder folder;
  scene_test::TMessageCapture messages;
  TS3DScene scene;
  TS3DFile reader(scene);
  // Puts one object into the scene so that the failing loads below have something they could
  // destroy.
  ASSERT_TRUE(reader.LoadToTree(
      folder.write("good.s3d", "\t<POLYLINE> <ON> Kept\n\t\t0\n\t\t1\n\t\t0\t0\t0\n\t\t1\t1\t1\n\t\t</POLYLINE>\n"),
      false));
  // Each expected message is built from the full path, because the reader's Error is compared
  // whole. The last case opens a reference block that is not closed, so its polyline must not
  // reach the tree.
  const struct {
    std::string name, text, error;
  } cases[] = {
      {"missing.s3d", "", "The file [" + folder.path("missing.s3d") + "] does not exist."},
      {"empty.s3d", "", "ERROR - The file [" + folder.path("empty.s3d") + "] is empty."},
      {"unended.s3d", "<REFERENCE>\nAxes=1\n\t<POLYLINE> <ON> Lost\n",
       folder.path("unended.s3d") + "  is missing the Refernce Terminator: <</REFERENCE>"},
  };
  for (const auto& c : cases) {
    // The missing file is only named, whereas the empty one is really created; the two give
    // different errors.
    const std::string file = c.name == "missing.s3d" ? folder.path(c.name) : folder.write(c.name, c.text);
    EXPECT_FALSE(reader.LoadToTree(file, false)) << c.name;
    EXPECT_EQ(reader.Error, c.error);
    ASSERT_EQ(Scene_Roots(scene).Data->Count(), 1) << c.name;
    EXPECT_EQ(Scene_Roots(scene).Data->Child(0)->Text, "Kept");
  }
  EXPECT_TRUE(messages.texts.empty());
}

TEST(OldTextScene, GridRecordsLoadTheirGridsFromTheScenesFolder) {
  TTextSceneFolder folder;
  TGrd grid;
  // Three nodes from 0 to 20 and two from 0 to 10, both at a spacing of 10.
  grid.AllocateNewGrid(blok_type{0, 20, 10, 3, 0, 10, 10, 2});
  // Values run from 100 at node 0, 0 to 100 + 20 + 1 = 121 at node 2, 1, which is the maximum
  // expected in the world limits.
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 2; ++j) grid.Save_Node(i, j, 100 + 10 * i + j);
  ASSERT_TRUE(grid.Save(folder.path("top.OvGrd")));
  // The lines both grid kinds have in common. The grid is named without a folder, so it is found
  // only if the reader looks beside the scene file.
  const std::string grid_record =
      "\t\ttop.OvGrd\n\t\t1\n\t\t1\n\t\t\"\"\n\t\t100\n\t\t121\n\t\tN\n\t\tN\n\t\t0\n\t\t0\n\t\t255\n\t\t1\n";
  const std::string file = folder.write(
      "grids.s3d", "\t<ELEVGRID> <ON> Top\n" + grid_record + "\t\t1\n\t\t1\n\t\t</ELEVGRID>\n" +
                       "\t<FLATGRID> <OFF> Plane\n" + grid_record + "\t\t55\n\t\t1\n\t\t1\n\t\t</FLATGRID>\n" +
                       "\t<IMAGE_DRAPE> <ON> Photo\n\t\t\"gone.png\"\n\t\ttop.OvGrd\n\t\t0.5\n\t\t</IMAGE_DRAPE>\n");
  scene_test::TMessageCapture messages;
  TS3DScene scene;
  TS3DFile reader(scene);
  ASSERT_TRUE(reader.LoadToTree(file, false));
  TSceneTreeItem& data = *Scene_Roots(scene).Data;
  ASSERT_EQ(data.Count(), 3);
  // A draped image whose picture is gone keeps its surface.
  const auto& drape = static_cast<const T3DDrapeGrid&>(*data.Child(2)->Data());
  EXPECT_TRUE(drape.IsLoaded());
  EXPECT_TRUE(drape.MissingFile);
  EXPECT_EQ(drape.Transparency(), 0.5);
  const auto& top = static_cast<const T3DElevGrid&>(*data.Child(0)->Data());
  EXPECT_TRUE(top.IsLoaded());
  EXPECT_EQ(top.xnodes, 3);
  EXPECT_EQ(top.FillType, ftSolid);
  EXPECT_EQ(reader.WorldMax[1], 121);
  const auto& plane = static_cast<const T3DFlatGrid&>(*data.Child(1)->Data());
  EXPECT_FALSE(data.Child(1)->Checked);
  // The flat grid's record goes on with its own elevation, 55, after the shared lines; the grid's
  // node values do not set it.
  EXPECT_EQ(plane.Elevation, 55);
  // Saved as text and read again, the grids come back.
  ASSERT_TRUE(reader.SaveTreeAsText(folder.path("again.s3d")));
  TS3DScene again;
  TS3DFile second(again);
  ASSERT_TRUE(second.LoadToTree(folder.path("again.s3d"), false));
  ASSERT_EQ(Scene_Roots(again).Data->Count(), 3);
  EXPECT_TRUE(static_cast<const T3DElevGrid&>(*Scene_Roots(again).Data->Child(0)->Data()).IsLoaded());
  EXPECT_EQ(static_cast<const T3DFlatGrid&>(*Scene_Roots(again).Data->Child(1)->Data()).Elevation, 55);
}

TEST(OldTextScene, BlockModelsHoldTheirSlicesUpToTheirClosingLine) {
  TTextSceneFolder folder;
  TSolid solid;
  // Limits, spacing and node counts have to agree: 2 nodes at spacing 10 span 10 on each axis, so
  // z runs from -10 to 0. They are set before Initialize, and nodes are saved only after it.
  solid.x_min = 0, solid.y_min = 0, solid.z_min = -10;
  solid.x_spacing = solid.y_spacing = solid.z_spacing = 10;
  solid.X_Nodes = solid.Y_Nodes = solid.Z_Nodes = 2;
  solid.x_max = solid.y_max = 10, solid.z_max = 0;
  solid.Initialize(0);
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 2; ++j)
      for (int k = 0; k < 2; ++k) solid.Save_Node(i, j, k, static_cast<float>(i + j + k));
  ASSERT_TRUE(solid.save_model(folder.path("grade.OvMod")));
  // The slice stands between the model's own values and the model's closing line, which makes it
  // belong to the model. The line that follows tells whether the reader left the model at the
  // right place.
  const std::string file = folder.write(
      "model.s3d",
      "<MODEL3D> <ON> Grade\n\t\"grade.OvMod\"\n\t4\n\t1\n\t\n\t0\n\t3\n\tN\n\tN\n\t0\n\t0\n\t255\n\t1\n\t1\n\t1\n"
      "\t<SLICE> <OFF> Horizontal\n\t\t0\n\t\t1\n\t\t1\n\t\t1\n\t\tN\n\t\tN\n\t\t0\n\t\t0\n\t\t1\n\t\t2\n\t\t1\n\t\t</SLICE>\n"
      "\t</MODEL3D>\n"
      "<LINE> <ON> After\n\t255\n\t1\n\t0\t0\t0\n\t1\t1\t1\n\t</LINE>\n");
  TS3DScene scene;
  TS3DFile reader(scene);
  ASSERT_TRUE(reader.LoadToTree(file, false));
  TSceneTreeItem& data = *Scene_Roots(scene).Data;
  ASSERT_EQ(data.Count(), 2);
  const auto& model = static_cast<const T3DSolidModel&>(*data.Child(0)->Data());
  EXPECT_TRUE(model.IsLoaded());
  // Blocks reach half a spacing beyond their nodes: the lowest node at -10 less 5 gives -15.
  EXPECT_EQ(reader.WorldMin[1], -15);
  // The slice hangs under the model's tree item, not beside it, so Data holds only the model and
  // the line.
  ASSERT_EQ(data.Child(0)->Count(), 1);
  const auto& slice = static_cast<const T3DSlice&>(*data.Child(0)->Child(0)->Data());
  EXPECT_FALSE(data.Child(0)->Child(0)->Checked);
  EXPECT_EQ(slice.SliceIndex(), 1);
  EXPECT_EQ(slice.PtSize, 2);
  EXPECT_EQ(data.Child(1)->Text, "After");
  // Saved and read again, the model keeps its slice.
  ASSERT_TRUE(reader.SaveTreeAsText(folder.path("again.s3d")));
  TS3DScene again;
  TS3DFile second(again);
  ASSERT_TRUE(second.LoadToTree(folder.path("again.s3d"), false));
  ASSERT_EQ(Scene_Roots(again).Data->Count(), 2);
  ASSERT_EQ(Scene_Roots(again).Data->Child(0)->Count(), 1);
  EXPECT_EQ(static_cast<const T3DSlice&>(*Scene_Roots(again).Data->Child(0)->Child(0)->Data()).PtSize, 2);
}

}  // namespace
