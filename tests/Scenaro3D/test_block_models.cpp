// Block-model scene objects: loading from model files and from the scene
// file, the draw styles, volumes, reports and true-colour models.

#include <gtest/gtest.h>

#include <pugixml.hpp>
#include <sstream>

#include "Scenaro3D/slice.h"
#include "Scenaro3D/solid_model.h"
#include "platform/errors/ov_error.h"
#include "core/zardoz.h"
#include "modeling/block/solid.h"
#include "scene_test_support.h"
#include "support/test_environment.h"

using namespace scene_test;

namespace {

// A 3 x 2 x 2 model file with values i + 10 j + 100 k (or one value).
std::string save_model_file(const ov_test::TempFolder& folder, const std::string& name, bool constant) {
  // Minima, spacings, node counts and maxima are set together and must agree: each maximum is the
  // minimum plus spacing times (nodes - 1), so x ends at 1000 + 10 * 2 = 1020 and z at -50 + 5 * 1
  // = -45.
  TSolid solid;
  solid.x_min = 1000;
  solid.y_min = 2000;
  solid.z_min = -50;
  solid.x_spacing = 10;
  solid.y_spacing = 20;
  solid.z_spacing = 5;
  solid.X_Nodes = 3;
  solid.Y_Nodes = 2;
  solid.Z_Nodes = 2;
  solid.x_max = 1020;
  solid.y_max = 2020;
  solid.z_max = -45;
  solid.Initialize(0);
  // Node (2, 1, 1) gets the ramp's largest value, 2 + 10 + 100 = 112, and node (0, 0, 0) its
  // smallest, 0. The tests rely on both ends.
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 2; ++j)
      for (int k = 0; k < 2; ++k) solid.Save_Node(i, j, k, constant ? 7.0f : static_cast<float>(i + 10 * j + 100 * k));
  const std::string file = (folder / name).string();
  EXPECT_TRUE(solid.save_model(file));
  return file;
}

// Same formula as the ramp in save_model_file, for models built in memory. Each index has its own
// decimal place, so a value shows which node it came from: 312 can only be node (2, 1, 3).
double ramp_value(std::int32_t i, std::int32_t j, std::int32_t k) { return i + 10 * j + 100 * k; }

}  // namespace

TEST(block_models, reads_a_model_file) {
  ov_test::ScopedEnvironment environment;
  ov_test::TempFolder folder;
  TSceneFixture fixture;
  T3DSolidModel& model = fixture.add<T3DSolidModel>(td3DModel, "model");
  model.ModelName = save_model_file(folder, "ramp.OvMod", false);
  model.ReadModel();
  ASSERT_TRUE(model.ModelLoaded);
  EXPECT_EQ(model.xnodes, 3);
  EXPECT_EQ(model.zmin, -50);
  EXPECT_EQ(model.zmax, -45);
  // The half cell is a hair under half the spacing of 20.
  EXPECT_DOUBLE_EQ(model.yhalf, 0.49999999 * 20);
  EXPECT_EQ((*model.Model)(2, 1, 1), 112);
  EXPECT_EQ(model.abs_gmax, 112);
  EXPECT_EQ(model.gmin, 0);
  EXPECT_GT(model.FContourInterval, 0);

  // A display range from the scene file stays; an invalid one is replaced.
  T3DSolidModel& ranged = fixture.add<T3DSolidModel>(td3DModel, "ranged");
  // Both limits are set before ReadModel, as reading a scene would leave them. The file's own
  // values run from 0 to 112, so a gmax still at 500 shows that loading kept the given range.
  ranged.gmin = -5;
  ranged.gmax = 500;
  ranged.ModelName = model.ModelName;
  ranged.ReadModel();
  EXPECT_EQ(ranged.gmax, 500);

  // All values equal: the data range is widened, the display range not.
  T3DSolidModel& flat = fixture.add<T3DSolidModel>(td3DModel, "flat");
  flat.ModelName = save_model_file(folder, "flat.OvMod", true);
  flat.ReadModel();
  // Every node holds 7, so the plain difference is 0. The data range is nevertheless 2E-6, while
  // the display range stays at exactly 0.
  EXPECT_EQ(flat.abs_grange, 2E-6);
  EXPECT_EQ(flat.grange, 0);
}

TEST(block_models, embedded_model_round_trip_and_errors) {
  TSceneFixture fixture;
  T3DSolidModel& model = make_model<T3DSolidModel>(fixture, td3DModel, 3, 2, 4, 2.5, ramp_value);
  // Embedded puts the node values into the MODEL element itself, so the copy below needs no model
  // file.
  model.Embedded = true;
  model.ModelType = mtWireFrame;
  model.PtSize = 3;
  pugi::xml_document document;
  model.XMLWrite(document.append_child("GROUP"));
  pugi::xml_node element = document.child("GROUP").child("MODEL3D");
  pugi::xml_node data = element.child("MODEL").child("DATA");
  EXPECT_STREQ(data.attribute("Block_Count").value(), "3");
  EXPECT_TRUE(data.child("BLOCK3"));

  T3DSolidModel& copy = fixture.add<T3DSolidModel>(td3DModel, "");
  ASSERT_TRUE(copy.XMLRead(element));
  EXPECT_TRUE(copy.ModelLoaded);
  EXPECT_EQ(copy.znodes, 4);
  // Four z nodes at a spacing of 2.5 starting from 0 end at 3 * 2.5 = 7.5.
  EXPECT_EQ(copy.zmax, 7.5);
  EXPECT_EQ((*copy.Model)(2, 1, 3), 312);
  EXPECT_EQ(copy.ModelType, mtWireFrame);
  EXPECT_EQ(copy.PtSize, 3);

  // Reads the text into a fresh model and returns the error message. An element that reads without
  // an error gives "", which matches none of the expected messages, so a missing failure is caught
  // too.
  const auto read_error = [&](const std::string& text) -> std::string {
    pugi::xml_document in;
    in.load_string(text.c_str());
    T3DSolidModel& bad = fixture.add<T3DSolidModel>(td3DModel, "");
    try {
      bad.XMLRead(in.first_child());
    } catch (const EOvError& error) {
      return error.what();
    }
    return "";
  };
  // A complete header for a single node, so that the two cases using it can only fail on their
  // DATA element.
  const std::string header = "<X>0</X><X_NODES>1</X_NODES><X_SPACING>1</X_SPACING><Y>0</Y><Y_NODES>1</Y_NODES>"
                             "<Y_SPACING>1</Y_SPACING><Z>0</Z><Z_NODES>1</Z_NODES><Z_SPACING>1</Z_SPACING>";
  EXPECT_EQ(read_error("<MODEL3D><MODEL Embedded=\"y\">" + header + "<DATA Block_Count=\"0\"/></MODEL></MODEL3D>"),
            "No Solid Model Data Found (old file format)");
  // Blocks 3 and 5 are both absent; the message names the first gap and the announced count.
  EXPECT_EQ(read_error("<MODEL3D><MODEL Embedded=\"y\">" + header +
                       "<DATA Block_Count=\"5\"><BLOCK1/><BLOCK2/><BLOCK4/></DATA></MODEL></MODEL3D>"),
            "Missing Data BLOCK3 of 5");
  const std::string no_x_nodes = "<X>0</X><X_SPACING>1</X_SPACING><Y>0</Y><Y_NODES>1</Y_NODES><Y_SPACING>1</Y_SPACING>"
                                 "<Z>0</Z><Z_NODES>1</Z_NODES><Z_SPACING>1</Z_SPACING>";
  // Only the start of the message is compared: rfind with position 0 returns 0 for a matching
  // prefix and npos otherwise.
  EXPECT_EQ(read_error("<MODEL3D><MODEL Embedded=\"y\">" + no_x_nodes + "<DATA Block_Count=\"1\"><BLOCK1/></DATA>"
                       "</MODEL></MODEL3D>")
                .rfind("The model header is incomplete:", 0),
            0u);

  // A model whose display minimum comes out null: 0.99999999 of the maximum.
  T3DSolidModel& low = make_model<T3DSolidModel>(fixture, td3DModel, 2, 1, 1, 1,
                                                 [](std::int32_t i, std::int32_t, std::int32_t) { return i ? 8.0 : 4.0; });
  low.Embedded = true;
  pugi::xml_document with_null_range;
  low.XMLWrite(with_null_range.append_child("G"));
  pugi::xml_node range = with_null_range.child("G").child("MODEL3D").child("COLOR_SCHEME").child("MIN_MAX_INTERVAL");
  range.child("MINIMUM_VALUE").text().set("-1E27");
  // The data end at 8, so a minimum derived from 10 shows that the maximum came from the element
  // and not from the nodes.
  range.child("MAXIMUM_VALUE").text().set("10");
  T3DSolidModel& read_low = fixture.add<T3DSolidModel>(td3DModel, "");
  read_low.XMLRead(with_null_range.child("G").first_child());
  EXPECT_DOUBLE_EQ(read_low.gmin, 0.99999999 * 10);
}

// The blocks are measured before the lattice is sized: a header that
// announces more nodes than they hold fails, however many it announces, and
// a cancel stops the reading with nothing loaded.
TEST(block_models, embedded_model_is_checked_against_its_blocks_and_cancels) {
  // Zardoz_Cancelled outlives the test. The destructor resets it however the body is left, by a
  // failed ASSERT or an exception too; otherwise the next reading in this process would be
  // cancelled as well.
  struct TClearCancel {
    ~TClearCancel() { Zardoz_Cancelled = false; }
  } clear_cancel;
  TSceneFixture fixture;
  T3DSolidModel& model = make_model<T3DSolidModel>(fixture, td3DModel, 3, 2, 4, 2.5, ramp_value);
  model.Embedded = true;
  pugi::xml_document document;
  model.XMLWrite(document.append_child("GROUP"));
  const pugi::xml_node element = document.child("GROUP").child("MODEL3D");
  // The blocks hold 3 * 2 * 4 = 24 values. The second case asks for 4 * 2 * 4 = 32, just over
  // that, and the third for 4E10, which has to be refused before memory is requested for it.
  struct TCase {
    const char* x_nodes;
    const char* y_nodes;
    const char* error;
  } cases[] = {
      {"3", "2", ""},
      {"4", "2", "The model data holds fewer values than its header announces (4 x 2 x 4)"},
      {"100000", "100000", "The model data holds fewer values than its header announces (100000 x 100000 x 4)"},
  };
  for (const TCase& c : cases) {
    pugi::xml_document copy;
    // Each case edits its own deep copy. The source element keeps its true counts, which the
    // cancelled reading at the end depends on.
    copy.append_copy(element);
    copy.first_child().child("MODEL").child("X_NODES").text().set(c.x_nodes);
    copy.first_child().child("MODEL").child("Y_NODES").text().set(c.y_nodes);
    T3DSolidModel& read = fixture.add<T3DSolidModel>(td3DModel, "");
    std::string error;
    try {
      read.XMLRead(copy.first_child());
    } catch (const EOvError& failure) {
      error = failure.what();
    }
    EXPECT_EQ(error, c.error) << c.x_nodes;
    EXPECT_EQ(read.ModelLoaded, error.empty()) << c.x_nodes;
  }
  // The element is the intact one that has just been read successfully in the first case, so the
  // flag alone accounts for the exception.
  Zardoz_Cancelled = true;
  T3DSolidModel& cancelled = fixture.add<T3DSolidModel>(td3DModel, "");
  EXPECT_THROW(cancelled.XMLRead(element), EZardozAbort);
  EXPECT_FALSE(cancelled.ModelLoaded);
}

TEST(block_models, draw_styles) {
  TSceneFixture fixture;
  T3DSolidModel& model = make_model<T3DSolidModel>(fixture, td3DModel, 3, 3, 3, 1, ramp_value);
  // The colour type and interval come first because the table is built from them, and the table
  // comes before the node colours that are looked up in it.
  model.ColorType = gcMinMax;
  model.ValueInterval = 10;
  model.LoadColorTable();
  model.UpdateGridColors();
  // With the outline off, the counts below contain only what the model style itself draws.
  model.Outline = false;
  TRecordingTarget target;

  // Boundary planes only, for a plain opaque model without nulls.
  model.ModelType = mtXYZPlanes;
  model.Draw(target, false, dmOpaque);
  // Six boundary planes of 2 x 2 cells with four corners each: 96 vertices.
  EXPECT_EQ(target.vertices(scene_gl::QUADS).size(), 6u * 4 * 4);
  // The value filter switches to every node plane.
  model.Filter = true;
  // The limits enclose every value of the ramp (0 to 222), so the filter hides no node. The count
  // rises to three planes on each of three axes, 9 * 4 * 4 = 144, just because filtering is on.
  model.MinFilter = -1;
  model.MaxFilter = 1000;
  target.clear();
  model.Draw(target, false, dmTransparent);
  EXPECT_EQ(target.vertices(scene_gl::QUADS).size(), 9u * 4 * 4);
  model.Filter = false;

  // Voxels: six faces per visible node, inner faces included, normal then
  // four corners each; the drawing axes put the model's z second.
  model.ModelType = mtVoxels;
  target.clear();
  model.Draw(target, false, dmOpaque);
  const auto quads = target.vertices(scene_gl::QUADS);
  ASSERT_EQ(quads.size(), 27u * 24);
  // The first node lies at 0 with spacing 1, so its low x face is at about -0.5. The tolerance
  // leaves room for the half cell being slightly under one half.
  EXPECT_NEAR(quads[0].x, -0.5, 1E-6);
  EXPECT_EQ(quads[0].normal, (std::array<double, 3>{-1, 0, 0}));
  // One draw sets the object name once and checks for errors once. The comparison is exact, so
  // clear has to empty these lists along with the primitives.
  EXPECT_EQ(target.names, std::vector<std::string>{"model"});
  EXPECT_EQ(target.error_checks, std::vector<std::string>{"Solid Model"});

  // Fast drawing shows points, whatever the model type.
  model.ModelType = mtNone;
  target.clear();
  model.Draw(target, true, dmOpaque);
  EXPECT_EQ(target.vertices(scene_gl::POINTS).size(), 27u);
  target.clear();
  model.Draw(target, false, dmOpaque);
  EXPECT_TRUE(target.primitives.empty());

  // Wire frame: segments between visible neighbours (3 axes x 9 rows x 2).
  model.ModelType = mtWireFrame;
  target.clear();
  model.Draw(target, false, dmOpaque);
  // 3 axes * 9 rows * 2 segments gives 54 segments, and LINES takes two vertices for each.
  EXPECT_EQ(target.vertices(scene_gl::LINES).size(), 2u * 54);
  // A cutout removes the nodes it cuts from every style.
  ASSERT_TRUE(model.AddCutout());
  // Limiting the cutout to x <= 0 and y <= 0 while leaving z alone cuts the column of nodes (0, 0,
  // k), three of the 27.
  model.Cutouts.Items(0)->Cutout().xmax = 0;
  model.Cutouts.Items(0)->Cutout().ymax = 0;
  model.ModelType = mtPoints;
  target.clear();
  model.Draw(target, false, dmOpaque);
  EXPECT_EQ(target.vertices(scene_gl::POINTS).size(), 27u - 3);
  // The reveal animation narrows the visible block.
  model.FParent->DeleteChild(model.Cutouts.Items(0)->FParent);
  // Starting at index 2 leaves the last x plane: 1 * 3 * 3 = 9 points.
  model.xstart = 2;
  target.clear();
  model.Draw(target, false, dmOpaque);
  EXPECT_EQ(target.vertices(scene_gl::POINTS).size(), 9u);
}

TEST(block_models, volumes_reports_and_old_records) {
  TSceneFixture fixture;
  T3DSolidModel& model = make_model<T3DSolidModel>(fixture, td3DModel, 2, 2, 2, 2, [](std::int32_t i, std::int32_t j,
                                                                                     std::int32_t k) {
    return i == 0 && j == 0 && k == 0 ? -1E27 : static_cast<double>(i + j + k);
  });
  // A cell is 2 * 2 * 2 = 8. Without a value range all eight nodes count, the null one included.
  EXPECT_EQ(model.GetVolume(false, 0, 0), 8 * 8);
  // Both limits are inclusive: a range of 1 to 1 takes the three nodes whose indexes add up to 1.
  // The next range lies above every value and gives 0, not an error.
  EXPECT_EQ(model.GetVolume(true, 1, 1), 3 * 8);
  EXPECT_EQ(model.GetVolume(true, 100, 200), 0);
  std::vector<std::string> lines;
  model.PrepareReport(lines, 1);
  ASSERT_EQ(lines.size(), 14u);
  // Coordinates and grades appear with one decimal, node counts as whole numbers.
  EXPECT_EQ(lines[8], "Minimum Z = 0.0");
  EXPECT_EQ(lines[10], "Z Nodes = 2");
  EXPECT_EQ(lines[13], "Maximum Grade = 3.0");
  double box[6];
  // Starts as true so that the check below proves OutlineBox sets it.
  bool flat = true;
  model.OutlineBox(box, flat);
  // The box reaches half a cell beyond the outer nodes: 0 - 1 = -1 and 2 + 1 = 3.
  EXPECT_EQ(box[0], -1);
  EXPECT_EQ(box[5], 3);
  EXPECT_FALSE(flat);
  EXPECT_EQ(Model_Outline_Segments(model).size(), 12u);

  model.ModelName = "/p/Grade.OvMod";
  TSceneTreeItem* child = model.FParent->AddChild("");
  SetTreeItemCheckBox(*child, false);
  // The tree item takes ownership of the slice; its cleared check box is what becomes <OFF> in the
  // record.
  child->SetData(std::make_unique<T3DSlice>(tdSlice, "Horizontal: 0.00", child));
  std::ostringstream out;
  model.Write(out, 1, true);
  const std::string text = out.str();
  // Only the file name of the model is written, without its folder, and lines end in CR LF
  // whatever the platform.
  EXPECT_EQ(text.rfind("<MODEL3D> <ON> model\r\n\t\"Grade.OvMod\"\r\n\t4\r\n", 0), 0u) << text;
  EXPECT_NE(text.find("\t<SLICE> <OFF> Horizontal: 0.00\r\n"), std::string::npos);
  // The closing tag with its tab and line end is 13 characters long. It must come last, after the
  // nested slice record.
  EXPECT_EQ(text.substr(text.size() - 13), "\t</MODEL3D>\r\n");
}

TEST(block_models, true_colour_model) {
  TSceneFixture fixture;
  T3DColorModel& model = make_model<T3DColorModel>(fixture, td3DColor, 2, 2, 1, 1, [](std::int32_t i, std::int32_t j,
                                                                                     std::int32_t) {
    // Both nodes at i = 0 hold 0xFF, one node holds 0xFE and one is null. With a tolerance of 0,
    // the colour that is off by one has to drop out.
    return i == 0 ? 0xFF : j == 0 ? 0xFE : -1E27;
  });
  model.ColorFilter = true;
  model.Include = true;
  model.ToleranceRange = 0;
  model.SetSelectColor(0xFF);
  model.UpdateGridColors();
  // Only the nodes of exactly the select colour stay.
  EXPECT_EQ(model.Colors.Alpha(0, 0, 0), 255);
  EXPECT_EQ(model.Colors.Alpha(1, 0, 0), 0);
  // Cells have a volume of 1, so this counts the two matching nodes. With the filter off the 0xFE
  // node returns and the volume is 3; the null node is still left out.
  EXPECT_EQ(model.Volume(), 2);
  model.ColorFilter = false;
  model.UpdateGridColors();
  EXPECT_EQ(model.Volume(), 3);

  std::ostringstream out;
  model.Write(out, 1, true);
  // A true-colour model writes nothing at all in the old record form.
  EXPECT_TRUE(out.str().empty());

  pugi::xml_document document;
  model.XMLWrite(document.append_child("G"));
  pugi::xml_node element = document.child("G").child("COLOR3D");
  // The filter settings are stored although the filter was switched off above. The low byte of the
  // colour is red, so 0xFF gives Red 255.
  EXPECT_STREQ(element.child("COLOR_FILTER").child("COLOR").attribute("Red").value(), "255");
  T3DColorModel& copy = fixture.add<T3DColorModel>(td3DColor, "");
  element.remove_child("COLOR_FILTER");
  EXPECT_TRUE(copy.XMLRead(element));
  // Without the filter element the copy ends up with a tolerance of 10, not the 0 its source had.
  EXPECT_EQ(copy.ToleranceRange, 10);
}
