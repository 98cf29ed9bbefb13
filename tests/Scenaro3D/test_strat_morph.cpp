// Stratigraphic units (the volume between a top and a base grid) and morph
// models (a sequence of block models shown as one changing iso-surface).

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "Scenaro3D/morph_model.h"
#include "Scenaro3D/scene_document.h"
#include "Scenaro3D/scene_xml_values.h"
#include "Scenaro3D/strat_unit.h"
#include "platform/errors/ov_error.h"
#include "core/zardoz.h"
#include "modeling/block/solid.h"
#include "scene_test_support.h"
#include "support/test_environment.h"

using namespace scene_test;
namespace fs = std::filesystem;

namespace {

// Marks a grid node without a value, the case that Is_No_Data recognises.
constexpr double Gap = -1E27;

// A 3 x 2 unit from 100, 200 with spacing 10: base 0, top from the table.
T3DStratUnit& make_unit(TSceneFixture& fixture, const std::vector<std::vector<double>>& tops) {
  // The outer index of the table is x and the inner one y. The table must have at least one row
  // and all its rows the same length, because the first row alone sets the number of y nodes.
  T3DStratUnit& unit = fixture.add<T3DStratUnit>(tdStratUnit, "Sand");
  unit.xnodes = static_cast<std::int32_t>(tops.size());
  unit.ynodes = static_cast<std::int32_t>(tops[0].size());
  unit.xmin = 100;
  unit.ymin = 200;
  unit.xspacing = unit.yspacing = 10;
  // The last node lies one spacing short of the node count: three nodes from 100 at spacing 10 end
  // at 120.
  unit.xmax = unit.xmin + (unit.xnodes - 1) * 10;
  unit.ymax = unit.ymin + (unit.ynodes - 1) * 10;
  unit.Model.assign(tops.size(), std::vector<TStratVertex>(tops[0].size()));
  for (std::size_t i = 0; i < tops.size(); ++i)
    for (std::size_t j = 0; j < tops[i].size(); ++j) unit.Model[i][j] = {tops[i][j], 0};
  unit.zmin = 0;
  unit.zmax = 9;
  // Both grids are marked as embedded before ReadModel, which then works with the nodes filled in
  // above; no grid file is named here.
  unit.TopEmbedded = unit.BaseEmbedded = true;
  unit.ReadModel();
  return unit;
}

// Gives the whole scene as text with a default document state, so two scenes can be compared by
// comparing strings.
std::string written(TS3DScene& scene) {
  pugi::xml_document document;
  TSceneDocumentState state;
  Write_Scene_Document(scene, state, document);
  return Scene_Document_Text(document);
}

// Counts primitives and not vertices, so a surface broken by a gap shows up as more strips.
std::size_t count_mode(const TRecordingTarget& target, std::uint32_t mode) {
  return static_cast<std::size_t>(std::count_if(target.primitives.begin(), target.primitives.end(),
                                                [&](const TRecordedPrimitive& p) { return p.mode == mode; }));
}

void write_text(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// A 2 x 2 x 2 model with one value everywhere (a no-data corner when asked).
std::string save_model(const fs::path& folder, const std::string& name, float value, bool gap = false) {
  TSolid solid;
  solid.x_min = solid.y_min = solid.z_min = 0;
  solid.x_spacing = solid.y_spacing = solid.z_spacing = 1;
  solid.X_Nodes = solid.Y_Nodes = solid.Z_Nodes = 2;
  solid.x_max = solid.y_max = solid.z_max = 1;
  // The node counts are set before this call, which fills the whole lattice; the missing corner is
  // then put in over the filled value.
  solid.Initialize(value);
  if (gap) solid.Save_Node(0, 0, 0, -1E27f);
  const std::string file = (folder / name).string();
  // A failed save is recorded but the name is still returned, so the test that asked for the file
  // goes on.
  EXPECT_TRUE(solid.save_model(file));
  return file;
}

}  // namespace

TEST(strat_units, embedded_unit_is_written_and_read_back_identically) {
  TS3DScene scene;
  TSceneTreeItem* data = Scene_Roots(scene).Data;
  TSceneFixture fixture;
  // The unit lives in the fixture's scene, apart from the scene it is read into below, so what is
  // found there was rebuilt from the XML.
  T3DStratUnit& unit = make_unit(fixture, {{5, 6}, {7, Gap}, {8, 9}});
  unit.MinHeight = 2;
  unit.MinTransp = 0.25;
  unit.FillType = ftWire;
  TSceneTreeItem* item = data->AddChild("Sand");
  SetTreeItemCheckBox(*item, true);
  pugi::xml_document one;
  unit.XMLWrite(one.append_child("GROUP"));
  // The document state is a temporary that lives until the end of this statement, long enough for
  // the call. The group is read into new children after the item added by hand, and removing that
  // item makes the unit read the first child.
  Read_Scene_Group(one.first_child(), *data, *std::make_unique<TSceneDocumentState>());
  data->DeleteChild(item);
  auto* read = dynamic_cast<T3DStratUnit*>(data->Child(0)->Data());
  ASSERT_NE(read, nullptr);
  EXPECT_TRUE(read->TopEmbedded && read->BaseEmbedded);
  // Reading the element only takes in the grids' text and settings; the nodes are built here.
  read->ReadModel();
  ASSERT_TRUE(read->ModelLoaded);
  EXPECT_EQ(read->xnodes, 3);
  EXPECT_DOUBLE_EQ(read->xmax, 120);
  EXPECT_DOUBLE_EQ(read->zmax, 9);
  // A node without a value must come back as such, and not as a very low top.
  EXPECT_TRUE(Is_No_Data(read->Model[1][1].Top));
  EXPECT_EQ(read->FillType, ftWire);
  EXPECT_DOUBLE_EQ(read->MinTransp, 0.25);
  const std::string first = written(scene);
  EXPECT_NE(first.find("<TOP_MGRID Embedded=\"y\">"), std::string::npos);
  // Read again from its own text: the same document.
  TS3DScene again;
  TSceneDocumentState state;
  pugi::xml_document document;
  Parse_Scene_Text(first, "unit.Du3Z", document);
  Read_Scene_Document(document, again, state);
  // Text from the second reading is compared with text from the first, so anything lost or rounded
  // between writing and reading would make the two differ.
  EXPECT_EQ(written(again), first);
}

TEST(strat_units, thin_nodes_fade_and_gaps_split_walls) {
  TSceneFixture fixture;
  T3DStratUnit& unit = make_unit(fixture, {{5, 4}, {Gap, 6}, {7, 8}});
  unit.MinHeight = 5;
  unit.SetTransparency(0.8);
  unit.MinTransp = 0.3;
  EXPECT_FLOAT_EQ(unit.NodeColor(0, 0).alpha, 0.8f);  // exactly the minimum thickness
  // The top is 4 over a base of 0, thinner than the minimum of 5, so the node takes MinTransp. At
  // (0, 0) the thickness is exactly 5 and still counts as thick enough.
  EXPECT_FLOAT_EQ(unit.NodeColor(0, 1).alpha, 0.3f);
  // MinTransp can only make a thin node fainter. With 0.9 against the unit's own 0.8 the lower
  // value is used, so a thin node is never more solid than the rest.
  unit.MinTransp = 0.9;
  EXPECT_FLOAT_EQ(unit.NodeColor(0, 1).alpha, 0.8f);

  TRecordingTarget target;
  unit.Draw(target, false, dmTransparent);
  // Base: two strips; top: the gap at (1, 0) leaves one node row per
  // column pair; walls: the j = 0 wall is split in two, the others whole.
  EXPECT_EQ(count_mode(target, scene_gl::TRIANGLE_STRIP), 2u + 2u + 5u);
  TRecordingTarget fast;
  // A fast draw puts all nodes into a single set of points, without surfaces or walls. The node
  // with a missing top still gives its base point.
  unit.Draw(fast, true, dmTransparent);
  EXPECT_EQ(count_mode(fast, scene_gl::POINTS), 1u);
  EXPECT_EQ(fast.primitives.size(), 1u);
  EXPECT_EQ(fast.primitives[0].vertices.size(), 11u);  // 6 base + 5 top
}

TEST(strat_units, element_reading_rules) {
  TSceneFixture fixture;
  T3DStratUnit& unit = fixture.add<T3DStratUnit>(tdStratUnit, "u");
  pugi::xml_document document;
  // The top grid carries data but says it is not embedded, and the flag decides. The base claims
  // to be embedded, yet next to such a top it ends up as not embedded as well.
  document.load_string(
      "<STRATUNIT Enabled=\"y\"><NAME>Clay</NAME>"
      "<TOP_MGRID Embedded=\"n\"><X>0</X><X_NODES>1</X_NODES><X_SPACING>1</X_SPACING><Y>0</Y><Y_NODES>1</Y_NODES>"
      "<Y_SPACING>1</Y_SPACING><DATA Encoded=\"Base64\">AAAAAAAAAAA=</DATA></TOP_MGRID>"
      "<BASE_MGRID Embedded=\"y\"><X>0</X><X_NODES>1</X_NODES><DATA Encoded=\"Base64\">AAAAAAAAAAA=</DATA></BASE_MGRID>"
      "<FILL_TYPE Fill_Type=\"ftHidden\"/><TRANSPARENCY>1.5</TRANSPARENCY></STRATUNIT>");
  EXPECT_TRUE(unit.XMLRead(document.first_child()));
  EXPECT_EQ(unit.ID, "Clay");
  EXPECT_FALSE(unit.TopEmbedded);
  EXPECT_FALSE(unit.BaseEmbedded);
  // The element's fill type ftHidden ends up as a solid fill, and the transparency of 1.5 is held
  // at 1.
  EXPECT_EQ(unit.FillType, ftSolid);
  EXPECT_DOUBLE_EQ(unit.Transparency(), 1);
  // An embedded grid with an incomplete header stops the reading.
  pugi::xml_document bad;
  // The header has no Y. For an embedded grid this is an error and not a case for a default, since
  // the nodes could not be placed.
  bad.load_string("<STRATUNIT><TOP_MGRID Embedded=\"y\"><X>0</X><X_NODES>2</X_NODES><X_SPACING>1</X_SPACING>"
                  "<Y_NODES>2</Y_NODES><Y_SPACING>1</Y_SPACING><Z>1</Z><DATA Encoded=\"Base64\"></DATA>"
                  "</TOP_MGRID></STRATUNIT>");
  EXPECT_THROW(unit.XMLRead(bad.first_child()), EOvError);
  // Embedded data too short for its lattice (one double for 2 x 2 nodes)
  // leaves the unit unloaded, and loading it says which grid is damaged.
  pugi::xml_document short_data;
  // Both grids use this 2 x 2 lattice and so need four values each. Twelve Base64 characters with
  // one padding sign hold eight bytes, one double: the top has one such group and the base four.
  const std::string lattice = "<X>0</X><X_NODES>2</X_NODES><X_SPACING>1</X_SPACING><Y>0</Y><Y_NODES>2</Y_NODES>"
                              "<Y_SPACING>1</Y_SPACING>";
  short_data.load_string(("<STRATUNIT><TOP_MGRID Embedded=\"y\">" + lattice +
                          "<DATA Encoded=\"Base64\">AAAAAAAA8D8=</DATA></TOP_MGRID><BASE_MGRID Embedded=\"y\">" +
                          lattice + "<DATA Encoded=\"Base64\">AAAAAAAA8D8=AAAAAAAA8D8=AAAAAAAA8D8=AAAAAAAA8D8=</DATA>"
                          "</BASE_MGRID></STRATUNIT>")
                             .c_str());
  T3DStratUnit& cut = fixture.add<T3DStratUnit>(tdStratUnit, "cut");
  // Reading succeeds although the top is too short. The count of values is compared with the
  // lattice only when the model is loaded.
  EXPECT_TRUE(cut.XMLRead(short_data.first_child()));
  // Caught by hand because the wording is checked too: it has to name the top grid and give both
  // counts.
  try {
    cut.ReadModel();
    ADD_FAILURE() << "no error";
  } catch (const EOvError& error) {
    EXPECT_STREQ(error.what(), "The top grid embedded in the scene is damaged: its text holds at most 1 of the 4 node "
                               "values of its lattice.");
  }
  // The error must not leave a unit that claims to be loaded with only part of its nodes.
  EXPECT_FALSE(cut.ModelLoaded);
}

TEST(strat_units, grid_files_must_share_their_lattice) {
  ov_test::TempFolder folder;
  TMessageCapture messages;
  // The two origins lie on either side of the tolerance: a shift of 0.0000002 against the top grid
  // is refused, one of 0.00000001 is taken as the same lattice.
  struct TCase {
    const char* base_x;
    bool loads;
  } cases[] = {{"100.0000002", false}, {"100.00000001", true}};
  for (const TCase& c : cases) {
    // The file holds the x and y origin, the node counts, the spacings and then the values with y
    // running fastest: the second value belongs to node (0, 1) and the fourth to (1, 1).
    write_text(folder.path() / "top.OvGrd", "100\r\n200\r\n2\r\n2\r\n10\r\n10\r\n5\r\n6\r\n7\r\n8\r\n");
    write_text(folder.path() / "base.OvGrd",
               std::string(c.base_x) + "\r\n200\r\n2\r\n2\r\n10\r\n10\r\n1\r\n-1E27\r\n2\r\n3\r\n");
    TSceneFixture fixture;
    // The grid names below have no folder and are looked up in the scene's current directory.
    fixture.scene.CurrDir = folder.path().string();
    T3DStratUnit& unit = fixture.add<T3DStratUnit>(tdStratUnit, "Sand");
    unit.TopName = "top.OvGrd";
    unit.BaseName = "base.OvGrd";
    // The capture is shared by both rounds of the loop, so the texts of the first must not be
    // counted in the second.
    messages.texts.clear();
    unit.ReadModel();
    EXPECT_EQ(unit.ModelLoaded, c.loads) << c.base_x;
    if (c.loads) {
      EXPECT_DOUBLE_EQ(unit.Model[1][1].Top, 8);
      EXPECT_TRUE(Is_No_Data(unit.Model[0][1].Base));
      // The range goes from the lowest base to the highest top. The missing base node is left out;
      // otherwise zmin would be -1E27.
      EXPECT_DOUBLE_EQ(unit.zmin, 1);
      EXPECT_DOUBLE_EQ(unit.zmax, 8);
      EXPECT_TRUE(messages.texts.empty());
    } else {
      // Grids that do not match are reported by one message and an unloaded unit, not by an
      // exception.
      ASSERT_EQ(messages.texts.size(), 1u);
      EXPECT_EQ(messages.texts[0].rfind("The grids dimensions do not match - Unable to load grids ", 0), 0u)
          << messages.texts[0];
    }
  }
}

TEST(strat_units, a_cancelled_grid_load_leaves_the_unit_empty_and_says_nothing) {
  // Zardoz_Cancelled is a global flag. The destructor resets it even when an assertion or an
  // exception ends the test early; left set, it would cancel work in the tests that follow.
  struct TClearCancel {
    ~TClearCancel() { Zardoz_Cancelled = false; }
  } clear_cancel;
  ov_test::TempFolder folder;
  TMessageCapture messages;
  write_text(folder.path() / "top.OvGrd", "100\r\n200\r\n2\r\n2\r\n10\r\n10\r\n5\r\n6\r\n7\r\n8\r\n");
  write_text(folder.path() / "base.OvGrd", "100\r\n200\r\n2\r\n2\r\n10\r\n10\r\n1\r\n2\r\n3\r\n4\r\n");
  TSceneFixture fixture;
  fixture.scene.CurrDir = folder.path().string();
  T3DStratUnit& unit = fixture.add<T3DStratUnit>(tdStratUnit, "Sand");
  unit.TopName = "top.OvGrd";
  unit.BaseName = "base.OvGrd";
  Zardoz_Cancelled = true;
  // The load is abandoned by an exception that reaches the caller. The node table must be empty
  // afterwards, so a partly read grid cannot be drawn.
  EXPECT_THROW(unit.ReadModel(), EZardozAbort);
  EXPECT_FALSE(unit.ModelLoaded);
  EXPECT_TRUE(unit.Model.empty());
  EXPECT_TRUE(messages.texts.empty());
  Zardoz_Cancelled = false;
  // A cancelled load is not final: the same unit loads normally once the flag is down.
  unit.ReadModel();
  EXPECT_TRUE(unit.ModelLoaded);
}

// --- Morph models ---------------------------------------------------------------------

class MorphModelTest : public ::testing::Test {
 protected:
  ov_test::ScopedEnvironment environment;
  ov_test::TempFolder folder;
  TSceneFixture fixture;
  TMessageCapture messages;

  // Builds a MORPH_MODEL element from pairs of file name and frame count and reads it into a new
  // model, so each test goes through XMLRead as a scene file would. The files themselves are not
  // needed until ReadModel.
  T3DMorphModel& morph(const std::vector<std::pair<std::string, std::int32_t>>& steps,
                       const std::vector<std::string>& captions = {}) {
    fixture.scene.CurrDir = folder.path().string();
    pugi::xml_document document;
    pugi::xml_node element = document.append_child("MORPH_MODEL");
    element.append_attribute("Enabled").set_value("y");
    XMLWriteText(element, "NAME", "Plume");
    // Nodes without data take part in a morph with this value, which is why a missing corner is
    // seen to arrive at -5.
    XMLWriteFloat(element, "NULL_VALUE", -5);
    for (const auto& [name, count] : steps) XMLWriteModelStep(element, name, count);
    pugi::xml_node labels = element.append_child("LABELS");
    labels.append_attribute("POSITION").set_value("lpUpRight");
    for (const std::string& caption : captions) XMLWriteText(labels, "CAPTION", caption);
    T3DMorphModel& model = fixture.add<T3DMorphModel>(tdMorphModel, "Plume");
    accepted = model.XMLRead(element);
    return model;
  }
  // Holds what XMLRead returned, because morph already returns the model. Each call overwrites it,
  // so it has to be checked before the next.
  bool accepted = false;
};

TEST_F(MorphModelTest, steps_frame_by_frame_through_the_sequence) {
  save_model(folder.path(), "a.OvMod", 0);
  save_model(folder.path(), "b.OvMod", 11, true);
  save_model(folder.path(), "c.OvMod", 31);
  // The step with a negative count and the one without a name are dropped on reading, which leaves
  // three. No file called bad.OvMod is ever written.
  T3DMorphModel& model = morph({{"a.OvMod", 10}, {"bad.OvMod", -1}, {"", 3}, {"b.OvMod", 1}, {"c.OvMod", 0}});
  ASSERT_TRUE(accepted);
  EXPECT_EQ(model.MorphStepCount(), 3);
  // A step's count is the number of frames between its model and the next, so it adds count + 1
  // frames. The last model adds only its own: 11 + 2 + 1 = 14.
  EXPECT_EQ(model.TotalFrames(), 11 + 2 + 1);
  model.ReadModel();
  ASSERT_TRUE(model.ModelLoaded);
  EXPECT_EQ(model.FrameCounter, 1);
  // Without continuous play there is nothing before frame 1. Rewind also returns false when the
  // first frame is already showing.
  EXPECT_FALSE(model.DoFrameBackward(false));
  EXPECT_FALSE(model.Rewind());
  const auto value = [&](int i) { return (*model.Model)(i, 1, 1); };
  const auto corner = [&] { return (*model.Model)(0, 0, 0); };
  // Eleven steps lead from 0 to 11, so the value rises by 1 a frame and frame 12 is the second
  // model itself.
  for (int f = 2; f <= 12; ++f) ASSERT_TRUE(model.DoFrameForward(false)) << f;
  // Frame 12 shows the second model; its missing corner morphed to the null value.
  EXPECT_EQ(model.FrameCounter, 12);
  EXPECT_NEAR(value(1), 11, 1e-9);
  EXPECT_NEAR(corner(), -5, 1e-9);
  ASSERT_TRUE(model.DoFrameForward(false));
  // One frame lies between the second and third models, halfway from 11 to 31.
  EXPECT_NEAR(value(1), 21, 1e-9);
  ASSERT_TRUE(model.DoFrameForward(false));
  EXPECT_EQ(model.FrameCounter, 14);
  EXPECT_NEAR(value(1), 31, 1e-9);
  // At the last frame a step without wrapping is refused.
  EXPECT_FALSE(model.DoFrameForward(false));
  // Backward retraces the same frames down to the first model.
  for (int f = 13; f >= 1; --f) {
    ASSERT_TRUE(model.DoFrameBackward(false)) << f;
    EXPECT_EQ(model.FrameCounter, f);
    if (f == 12) {
      EXPECT_NEAR(value(1), 11, 1e-9);
    }
  }
  // The tolerance allows for rounding in the morphed values after the whole way up and back.
  EXPECT_NEAR(value(1), 0, 1e-9);
  EXPECT_FALSE(model.DoFrameBackward(false));
  // Continuous play wraps past the last frame to the first.
  for (int f = 2; f <= 14; ++f) model.DoFrameForward(true);
  EXPECT_EQ(model.FrameCounter, 14);
  // The argument true asks for continuous play: the step past frame 14 succeeds, sets the counter
  // to 1 and brings back the first model's values.
  EXPECT_TRUE(model.DoFrameForward(true));
  EXPECT_EQ(model.FrameCounter, 1);
  EXPECT_NEAR(value(1), 0, 1e-9);
  EXPECT_TRUE(messages.texts.empty());
}

TEST_F(MorphModelTest, a_cancel_at_a_step_keeps_the_frame_shown) {
  struct TClearCancel {
    ~TClearCancel() { Zardoz_Cancelled = false; }
  } clear_cancel;
  save_model(folder.path(), "a.OvMod", 0);
  save_model(folder.path(), "b.OvMod", 10);
  save_model(folder.path(), "c.OvMod", 30);
  // Counts of 1, 1 and 0 give five frames with the values 0, 5, 10, 20 and 30.
  T3DMorphModel& model = morph({{"a.OvMod", 1}, {"b.OvMod", 1}, {"c.OvMod", 0}});
  ASSERT_TRUE(accepted);
  model.ReadModel();
  ASSERT_TRUE(model.ModelLoaded);
  const auto value = [&] { return (*model.Model)(1, 1, 1); };
  ASSERT_TRUE(model.DoFrameForward(false));
  ASSERT_TRUE(model.DoFrameForward(false));
  EXPECT_NEAR(value(), 10, 1e-9);
  // The next frame needs the change towards the third model: cancelled
  // while it is built, the frame stays and the step does not move on.
  Zardoz_Cancelled = true;
  // The cancel comes back as false and not as an exception, unlike the loading of a stratigraphic
  // unit. Counter and values must both stay put, or the frame number would no longer match the
  // surface shown.
  EXPECT_FALSE(model.DoFrameForward(false));
  EXPECT_EQ(model.FrameCounter, 3);
  EXPECT_NEAR(value(), 10, 1e-9);
  Zardoz_Cancelled = false;
  // The refused step can simply be repeated. Reaching exactly 20 shows that no part of the change
  // had been applied by the cancelled try.
  ASSERT_TRUE(model.DoFrameForward(false));
  EXPECT_EQ(model.FrameCounter, 4);
  EXPECT_NEAR(value(), 20, 1e-9);
  // Going back over the step boundary, likewise.
  ASSERT_TRUE(model.DoFrameBackward(false));
  EXPECT_NEAR(value(), 10, 1e-9);
  Zardoz_Cancelled = true;
  // Frame 3 is the second model, so going below it needs the change between the first two models
  // again, and that is what is cancelled here.
  EXPECT_FALSE(model.DoFrameBackward(false));
  EXPECT_EQ(model.FrameCounter, 3);
  EXPECT_NEAR(value(), 10, 1e-9);
  Zardoz_Cancelled = false;
  ASSERT_TRUE(model.DoFrameBackward(false));
  // Frame 2 lies halfway between 0 and 10, which shows that the earlier change was rebuilt and not
  // the later one used.
  EXPECT_NEAR(value(), 5, 1e-9);
  EXPECT_TRUE(messages.texts.empty());
}

TEST_F(MorphModelTest, refuses_short_sequences_and_other_lattices) {
  // A morph needs two models. The single step is refused while the element is read, before any
  // file exists.
  morph({{"a.OvMod", 4}});
  EXPECT_FALSE(accepted);
  save_model(folder.path(), "a.OvMod", 0);
  // Three nodes along x against the first model's two, with everything else equal.
  TSolid wide;
  wide.X_Nodes = 3;
  wide.Y_Nodes = wide.Z_Nodes = 2;
  wide.x_spacing = wide.y_spacing = wide.z_spacing = 1;
  wide.x_max = 2;
  wide.y_max = wide.z_max = 1;
  wide.Initialize(1);
  ASSERT_TRUE(wide.save_model((folder.path() / "wide.OvMod").string()));
  T3DMorphModel& model = morph({{"a.OvMod", 1}, {"wide.OvMod", 0}});
  // The element itself is accepted; the differing size only comes to light when the files are
  // opened, and is then reported in one message.
  ASSERT_TRUE(accepted);
  model.ReadModel();
  ASSERT_EQ(messages.texts.size(), 1u);
  EXPECT_NE(messages.texts[0].find("doesn't match the initial model size."), std::string::npos);
  // The step keeps no change: a frame forward leaves the values.
  model.DoFrameForward(false);
  // The first model stays usable with its value of 0. Applying a change of another size would have
  // read or written outside its nodes.
  EXPECT_EQ((*model.Model)(1, 1, 1), 0);
  // The captions' window is not in this build: the user is told.
  messages.texts.clear();
  // A refusal has to be visible in the return value as well as in the message, so the caller does
  // not take the captions as edited.
  EXPECT_FALSE(model.Edit_Frame_Labels(model.TotalFrames()));
  ASSERT_EQ(messages.texts.size(), 1u);
  EXPECT_NE(messages.texts[0].find("not available yet"), std::string::npos);
}

TEST_F(MorphModelTest, written_element_reads_back_the_same) {
  save_model(folder.path(), "a.OvMod", 0);
  save_model(folder.path(), "b.OvMod", 8);
  T3DMorphModel& model = morph({{"a.OvMod", 3}, {"b.OvMod", 0}}, {"1990", "1991"});
  ASSERT_TRUE(accepted);
  // Loaded for the report at the end, which gives the node counts. The second model is never
  // loaded, so writing its element does not depend on its files having been read.
  model.ReadModel();
  pugi::xml_document one, two;
  model.XMLWrite(one.append_child("GROUP"));
  T3DMorphModel& back = fixture.add<T3DMorphModel>(tdMorphModel, "back");
  ASSERT_TRUE(back.XMLRead(one.first_child().first_child()));
  back.XMLWrite(two.append_child("GROUP"));
  // The whole text is compared, which covers the steps, the null value and the label position
  // along with the captions checked next.
  EXPECT_EQ(Scene_Document_Text(two), Scene_Document_Text(one));
  EXPECT_EQ(back.Labels, (std::vector<std::string>{"1990", "1991"}));
  EXPECT_EQ(back.Position, lpUpRight);
  std::vector<std::string> report;
  model.PrepareReport(report, 2);
  // No frame has been stepped, so the report describes frame 1 and names the first model's file.
  EXPECT_EQ(report[0], "Frame = 1");
  EXPECT_EQ(report[1], "Model = a.OvMod");
  EXPECT_EQ(report[3], "  X Nodes    = 2");
}
