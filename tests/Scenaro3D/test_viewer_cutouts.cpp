// Cutouts and the other edits of the viewer's scene tree, driven through the
// viewer window under an X server of the test's own: the cutout editor
// changes which part of a block model is drawn, copied cutouts paste onto
// models, items move by dragging, and objects without an installed options
// window say so.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QTreeWidget>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>

#include "Scenaro3D/base_grid.h"
#include "Scenaro3D/cutout.h"
#include "Scenaro3D/scene_labels.h"
#include "Scenaro3D/ui/cutout_dialog.h"
#include "Scenaro3D/ui/gl_panel.h"
#include "Scenaro3D/ui/s3d_frame.h"
#include "Scenaro3D/ui/view_dialogs.h"
#include "Scenaro3D/ui/vertical_offset_dialog.h"
#include "Scenaro3D/render/view_matrix.h"
#include "Scenaro3D/render/viewer_settings.h"
#include "graphics_tables/graphics_fixture.h"
#include "graphics_tables/ui/clipboard_streams.h"
#include "modeling/block/solid.h"
#include "modeling/grid/grd.h"
#include "scene3d_output/writer/s3d_object.h"

namespace fs = std::filesystem;

namespace viewer_cutout_test {

constexpr int Side = 200;

class ViewerCutoutTest : public ov_test::GraphicsTest {
 protected:
  fs::path folder;
  void SetUp() override {
    ov_test::GraphicsTest::SetUp();
    folder = environment.root() / "scenes";
    fs::create_directories(folder);
  }
};

// A 5 x 5 x 4 block model over 0..100 x 0..100 x 0..30, its value the node's
// depth index (0 at the bottom, 30 on top), drawn as voxels from blue (low)
// to red (high).
std::string write_block_model(const fs::path& folder) {
  TSolid solid;
  solid.x_min = solid.y_min = solid.z_min = 0;
  solid.x_spacing = solid.y_spacing = 25;
  solid.z_spacing = 10;
  solid.X_Nodes = solid.Y_Nodes = 5;
  solid.Z_Nodes = 4;
  solid.x_max = solid.y_max = 100;
  solid.z_max = 30;
  solid.Initialize(0);
  for (int i = 0; i < 5; ++i)
    for (int j = 0; j < 5; ++j)
      for (int k = 0; k < 4; ++k) solid.Save_Node(i, j, k, static_cast<float>(10 * k));
  s3d_colour_args colours;
  colours.code = 0;
  colours.min_colour = 0xFF0000;  // blue
  colours.max_colour = 0x0000FF;  // red
  s3d_object writer("", false);
  writer.Solid(writer.DataNode, "", solid, "Depth", false, 1, colours, 0, 30, false, 0, 0, std::nullopt, -1E27);
  const std::string name = (folder / "block.Du3Z").string();
  writer.Save_To_File(name);
  return name;
}

struct TCutoutViewer {
  std::unique_ptr<TSC3DMainFrm> window;
  TS3DFrm* frame = nullptr;

  explicit TCutoutViewer(const std::string& file, int width = Side, int height = Side) {
    window = std::make_unique<TSC3DMainFrm>(nullptr);
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    frame = window->S3DFrm;
    window->show();
    frame->OpenGL->setFixedSize(width, height);
    QApplication::processEvents();
    frame->OpenGLResize();
    frame->OpenFile(file);
    frame->NewLights.Ambient = true;
    frame->SetBackgroundColor(0xFFFFFF);
    for (const char* caption : {"Orientation", "Axes", "World Outline", "Labels"})
      frame->ReferenceItem(caption)->setCheckState(0, Qt::Unchecked);
    frame->Select_View(180, 90);
  }
  QImage shot() const { return frame->GetCurrentScreen().convertToFormat(QImage::Format_RGB32); }
  // The pixel of a world easting and northing in plan view (a square world).
  QPoint plan_pixel(double x, double y) const {
    const TWorldDim& w = frame->WorldDim;
    const double ux = (x - w.West) / (w.East - w.West) - 0.5, uy = (y - w.South) / (w.North - w.South) - 0.5;
    const double sx = ux * frame->aspectArray[0], sy = uy * frame->aspectArray[1];
    return {static_cast<int>(std::lround((sx + 1) / 2 * Side)), static_cast<int>(std::lround((1 - sy) / 2 * Side))};
  }
};

TSceneTreeItem* find_item(TSceneTreeItem& root, const std::function<bool(TSceneTreeItem&)>& test) {
  for (std::int32_t i = 0; i < root.Count(); ++i) {
    if (test(*root.Child(i))) return root.Child(i);
    if (TSceneTreeItem* found = find_item(*root.Child(i), test)) return found;
  }
  return nullptr;
}

TSceneTreeItem* model_item(TS3DFrm& frame) {
  return find_item(*frame.DataRoot(),
                   [](TSceneTreeItem& item) { return dynamic_cast<T3DBaseGrid*>(item.Data()) != nullptr; });
}

bool is_white(QRgb pixel) { return qRed(pixel) > 230 && qGreen(pixel) > 230 && qBlue(pixel) > 230; }

QPushButton* button(QWidget& dialog, const QString& caption) {
  for (QPushButton* b : dialog.findChildren<QPushButton*>())
    if (b->text() == caption) return b;
  return nullptr;
}

void expect_cutout(const TCutout& c, int quadrant, int level, std::array<int, 6> bounds) {
  EXPECT_EQ(c.Quadrant, quadrant);
  EXPECT_EQ(c.Level, level);
  EXPECT_EQ((std::array<int, 6>{c.xmin, c.xmax, c.ymin, c.ymax, c.zmin, c.zmax}), bounds);
}


TEST(CutoutRecord, TwentyEightLittleEndianBytes) {
  TCutout cut;
  cut.Quadrant = 2;
  cut.Level = 1;
  cut.xmin = 3;
  cut.xmax = 0x01020304;
  cut.ymin = -1;
  cut.ymax = 9;
  cut.zmin = 0;
  cut.zmax = 7;
  const auto bytes = Cutout_To_Bytes(cut);
  EXPECT_EQ(bytes[0], 2);
  EXPECT_EQ(bytes[1], 1);
  EXPECT_EQ(bytes[2], 0);
  EXPECT_EQ(bytes[3], 0);
  EXPECT_EQ(bytes[4], 3);
  EXPECT_EQ((std::array<int, 4>{bytes[8], bytes[9], bytes[10], bytes[11]}), (std::array<int, 4>{4, 3, 2, 1}));
  EXPECT_EQ(bytes[12], 0xFF);
  EXPECT_EQ(bytes[15], 0xFF);
  EXPECT_EQ(bytes[24], 7);
  TCutout back;
  ASSERT_TRUE(Cutout_From_Bytes(bytes.data(), bytes.size(), back));
  expect_cutout(back, 2, 1, {3, 0x01020304, -1, 9, 0, 7});
  EXPECT_FALSE(Cutout_From_Bytes(bytes.data(), 27, back));
}

// The editor opened on a new cutout of a block model: choosing the corner,
// level and cut-offs and applying removes exactly that corner block from the
// picture; a cut half way down shows the deeper (bluer) blocks instead.
TEST_F(ViewerCutoutTest, TheCutoutEditorCutsACornerOutOfABlockModel) {
  TCutoutViewer viewer(write_block_model(folder));
  TS3DFrm& frame = *viewer.frame;
  TSceneTreeItem* model = model_item(frame);
  ASSERT_NE(model, nullptr);
  auto* grid = static_cast<T3DBaseGrid*>(model->Data());
  ASSERT_EQ(grid->znodes, 4);
  frame.SetSaved(true);

  const QPoint north_east = viewer.plan_pixel(92, 92), inner = viewer.plan_pixel(70, 70);
  const QPoint south_west = viewer.plan_pixel(10, 10), middle = viewer.plan_pixel(45, 45);
  const QImage before = viewer.shot();
  for (const QPoint p : {north_east, inner, south_west, middle}) {
    const QRgb pixel = before.pixel(p);
    EXPECT_GT(qRed(pixel), 200) << std::hex << pixel;  // the red top layer
    EXPECT_LT(qBlue(pixel), 60) << std::hex << pixel;
  }

  TCutoutFrm* dialog = frame.AddCutout(model);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->windowTitle(), "Solid Model Cutout");
  EXPECT_TRUE(dialog->LevelRg->isVisibleTo(dialog));
  EXPECT_EQ(grid->Cutouts.Count(), 1);
  EXPECT_FALSE(frame.Saved());
  EXPECT_EQ(dialog->CutEds[0]->maximum(), 4);
  EXPECT_EQ(dialog->CutEds[2]->maximum(), 3);
  // Shown extents: half a spacing beyond the outer nodes.
  EXPECT_EQ(dialog->MinLabels[0]->text(), "-12.5");
  EXPECT_EQ(dialog->MaxLabels[0]->text(), "112.5");
  EXPECT_EQ(dialog->MaxLabels[2]->text(), "35.0");

  dialog->QuadButtons[2]->click();   // Northeast
  dialog->LevelButtons[0]->click();  // Top
  dialog->CutEds[0]->setValue(3);
  dialog->CutEds[1]->setValue(3);
  dialog->CutEds[2]->setValue(0);
  // The labels show the cut faces: the west edge of column 3, the south
  // edge of row 3, the bottom of level 0.
  EXPECT_EQ(dialog->CutLabels[0]->text(), "62.5");
  EXPECT_EQ(dialog->CutLabels[1]->text(), "62.5");
  EXPECT_EQ(dialog->CutLabels[2]->text(), "-5.0");
  ASSERT_NE(button(*dialog, "&Apply"), nullptr);
  button(*dialog, "&Apply")->click();
  const T3DCutout* cutout = grid->Cutouts.Items(0);
  expect_cutout(cutout->Cutout(), 2, 0, {3, 4, 3, 4, 0, 3});

  const QImage cut = viewer.shot();
  EXPECT_TRUE(is_white(cut.pixel(north_east))) << std::hex << cut.pixel(north_east);
  EXPECT_TRUE(is_white(cut.pixel(inner))) << std::hex << cut.pixel(inner);
  EXPECT_EQ(cut.pixel(south_west), before.pixel(south_west));
  EXPECT_EQ(cut.pixel(middle), before.pixel(middle));

  // Only the top two levels go: the third level down shows, bluer than the top.
  dialog->CutEds[2]->setValue(2);
  button(*dialog, "&Apply")->click();
  expect_cutout(cutout->Cutout(), 2, 0, {3, 4, 3, 4, 2, 3});
  const QRgb deeper = viewer.shot().pixel(north_east);
  EXPECT_FALSE(is_white(deeper)) << std::hex << deeper;
  EXPECT_GT(qBlue(deeper), qBlue(before.pixel(north_east)) + 60) << std::hex << deeper;

  // Unchecking the cutout's item puts the block back; checking cuts again.
  TSceneTreeItem* cutout_item = cutout->FParent;
  frame.ControlItem(cutout_item)->setCheckState(0, Qt::Unchecked);
  EXPECT_EQ(viewer.shot().pixel(north_east), before.pixel(north_east));
  frame.ControlItem(cutout_item)->setCheckState(0, Qt::Checked);
  EXPECT_EQ(viewer.shot().pixel(north_east), deeper);

  if (const char* shot = std::getenv("OV_CUTOUT_SCREENSHOT")) {
    frame.OpenGL->setFixedSize(480, 360);
    QApplication::processEvents();
    frame.OpenGLResize();
    frame.ReferenceItem("Axes")->setCheckState(0, Qt::Checked);
    frame.Select_View(40, 30);
    frame.Setzoom(1.4);
    frame.NewLights.Ambient = false;
    frame.GetCurrentScreen().save(shot);
  }

  // Deleting the cutout item closes its editor and leaves the model whole.
  QPointer<TCutoutFrm> watched(dialog);
  ASSERT_TRUE(frame.DeleteItems({cutout_item}));
  EXPECT_EQ(grid->Cutouts.Count(), 0);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(watched.isNull());
}

// In the south-west corner too the cut-off node goes with the block, as the
// label (its east edge) says: the block of node (1, 1) is gone, the one of
// node (2, 2) stays.
TEST_F(ViewerCutoutTest, TheCutOffNodeGoesInTheSouthWestCornerAsItsLabelShows) {
  TCutoutViewer viewer(write_block_model(folder));
  TS3DFrm& frame = *viewer.frame;
  TSceneTreeItem* model = model_item(frame);
  ASSERT_NE(model, nullptr);
  auto* grid = static_cast<T3DBaseGrid*>(model->Data());
  const QPoint second = viewer.plan_pixel(30, 30), third = viewer.plan_pixel(45, 45);
  const QImage before = viewer.shot();
  ASSERT_FALSE(is_white(before.pixel(second)));

  TCutoutFrm* dialog = frame.AddCutout(model);
  ASSERT_NE(dialog, nullptr);
  dialog->QuadButtons[0]->click();   // Southwest
  dialog->LevelButtons[0]->click();  // Top
  dialog->CutEds[0]->setValue(1);
  dialog->CutEds[1]->setValue(1);
  dialog->CutEds[2]->setValue(0);
  EXPECT_EQ(dialog->CutLabels[0]->text(), "37.5");
  EXPECT_EQ(dialog->CutLabels[1]->text(), "37.5");
  dialog->Apply();
  expect_cutout(grid->Cutouts.Items(0)->Cutout(), 0, 0, {0, 1, 0, 1, 0, 3});
  const QImage cut = viewer.shot();
  EXPECT_TRUE(is_white(cut.pixel(second))) << std::hex << cut.pixel(second);
  EXPECT_EQ(cut.pixel(third), before.pixel(third));
}

// Dragging a handle past the end of its edge stops at the end; releasing
// snaps to the nearest node. Opening and applying a cutout unchanged keeps
// its record.
TEST_F(ViewerCutoutTest, HandlesDragWithinTheirEdgeAndSnapToNodes) {
  TCutoutViewer viewer(write_block_model(folder));
  TS3DFrm& frame = *viewer.frame;
  TSceneTreeItem* model = model_item(frame);
  ASSERT_NE(model, nullptr);
  auto* grid = static_cast<T3DBaseGrid*>(model->Data());
  TCutout record;
  record.Quadrant = 1;
  record.Level = 1;
  record.xmin = 2;
  record.xmax = 4;
  record.ymin = 0;
  record.ymax = 1;
  record.zmin = 0;
  record.zmax = 2;
  ASSERT_TRUE(grid->AddCutout(record));
  frame.ShowSceneTree();
  TSceneTreeItem* cutout_item = model->Child(model->Count() - 1);
  auto* dialog = qobject_cast<TCutoutFrm*>(frame.ShowItemOptions(frame.ControlItem(cutout_item)));
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(frame.ShowItemOptions(frame.ControlItem(cutout_item)), dialog);  // brought forward, not a second
  EXPECT_EQ(dialog->Quadrant(), 1);
  EXPECT_EQ(dialog->pX, 2);
  EXPECT_EQ(dialog->pY, 1);
  EXPECT_EQ(dialog->pZ, 2);
  dialog->Apply();
  expect_cutout(grid->Cutouts.Items(0)->Cutout(), 1, 1, {2, 4, 0, 1, 0, 2});

  TCircle& hx = *dialog->Handles[0];
  const QPoint start = hx.XY;
  QTest::mousePress(dialog->Display, Qt::LeftButton, Qt::NoModifier, start);
  QTest::mouseMove(dialog->Display, QPoint(hx.Max.x() + 60, start.y() + 30));
  EXPECT_EQ(hx.XY, QPoint(hx.Max.x(), start.y()));
  QTest::mouseRelease(dialog->Display, Qt::LeftButton, Qt::NoModifier, QPoint(hx.Max.x() + 60, start.y()));
  EXPECT_EQ(dialog->pX, 4);
  EXPECT_EQ(dialog->CutEds[0]->value(), 4);
  // Released a tenth of a cell past node 1: it snaps back onto node 1.
  const int width = hx.Max.x() - hx.Min.x();
  const int near_one = hx.Min.x() + width / 4 + width / 40;
  QTest::mousePress(dialog->Display, Qt::LeftButton, Qt::NoModifier, hx.XY);
  QTest::mouseRelease(dialog->Display, Qt::LeftButton, Qt::NoModifier, QPoint(near_one, start.y()));
  EXPECT_EQ(dialog->pX, 1);
  EXPECT_EQ(hx.XY.x(), hx.Min.x() + static_cast<int>(std::lround(width * 1.0 / 4)));
  // The Z handle runs vertically: dragged to the top it is the highest level.
  TCircle& hz = *dialog->Handles[2];
  QTest::mousePress(dialog->Display, Qt::LeftButton, Qt::NoModifier, hz.XY);
  QTest::mouseRelease(dialog->Display, Qt::LeftButton, Qt::NoModifier, QPoint(hz.XY.x() + 5, hz.Max.y() - 40));
  EXPECT_EQ(dialog->pZ, 3);
  dialog->Apply();
  expect_cutout(grid->Cutouts.Items(0)->Cutout(), 1, 1, {1, 4, 0, 1, 0, 3});
}

// A surface: no level group or Z row; Apply keeps the z range. The labels
// show the west edge of column 4 and the south edge of row 6.
TEST_F(ViewerCutoutTest, ASurfaceCutoutHasNoLevelAndKeepsItsDepthRange) {
  const std::string grid_file = (folder / "flat.OvGrd").string();
  {
    TGrd grid;
    grid.AllocateNewGrid(blok_type{0, 90, 10, 10, 0, 90, 10, 10});
    for (int i = 0; i < 10; ++i)
      for (int j = 0; j < 10; ++j) grid.Save_Node(i, j, 10 + i);
    ASSERT_TRUE(grid.Save(grid_file));
  }
  s3d_colour_args colours;
  colours.min_colour = 0xFF0000;
  colours.max_colour = 0xFF00FF;
  s3d_object writer("", false);
  writer.surface(writer.DataNode, "Slope", grid_file, false, 0, colours, 0, 0, 10, 20, {}, true);
  const std::string scene = (folder / "slope.Du3Z").string();
  writer.Save_To_File(scene);
  TCutoutViewer viewer(scene);
  TS3DFrm& frame = *viewer.frame;
  TSceneTreeItem* model = model_item(frame);
  ASSERT_NE(model, nullptr);
  auto* grid = static_cast<T3DBaseGrid*>(model->Data());
  TCutoutFrm* dialog = frame.AddCutout(model);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->windowTitle(), "Surface Cutout");
  EXPECT_FALSE(dialog->LevelRg->isVisibleTo(dialog));
  EXPECT_FALSE(dialog->CutEds[2]->isVisibleTo(dialog));
  const TCutout old = grid->Cutouts.Items(0)->Cutout();
  dialog->QuadButtons[2]->click();
  dialog->CutEds[0]->setValue(4);
  dialog->CutEds[1]->setValue(6);
  EXPECT_EQ(dialog->CutLabels[0]->text(), "35.0");
  EXPECT_EQ(dialog->CutLabels[1]->text(), "55.0");
  dialog->Apply();
  expect_cutout(grid->Cutouts.Items(0)->Cutout(), 2, old.Level, {4, 9, 6, 9, old.zmin, old.zmax});
}

// Copy and paste carry a cutout to another model through the clipboard; the
// menu offers paste only while the clipboard holds one.
TEST_F(ViewerCutoutTest, CopiedCutoutsPasteOntoModels) {
  TCutoutViewer viewer(write_block_model(folder));
  TS3DFrm& frame = *viewer.frame;
  TSceneTreeItem* model = model_item(frame);
  ASSERT_NE(model, nullptr);
  auto* grid = static_cast<T3DBaseGrid*>(model->Data());
  QApplication::clipboard()->clear();
  EXPECT_FALSE(frame.PasteCutout(model));
  TCutout record;
  record.Quadrant = 3;
  record.Level = 0;
  record.xmin = 0;
  record.xmax = 2;
  record.ymin = 1;
  record.ymax = 4;
  record.zmin = 1;
  record.zmax = 3;
  ASSERT_TRUE(grid->AddCutout(record));
  frame.ShowSceneTree();
  TSceneTreeItem* first = model->Child(model->Count() - 1);
  EXPECT_FALSE(frame.CopyCutout(model));  // not a cutout
  ASSERT_TRUE(frame.CopyCutout(first));
  EXPECT_TRUE(Clipboard_Has_Format(CF_S3DCUTOUT));
  EXPECT_EQ(QApplication::clipboard()->mimeData()->data(Clipboard_Mime_Type(CF_S3DCUTOUT)).size(), 28);
  EXPECT_FALSE(frame.PasteCutout(first));  // a cutout takes no cutout
  ASSERT_TRUE(frame.PasteCutout(model));
  ASSERT_EQ(grid->Cutouts.Count(), 2);
  expect_cutout(grid->Cutouts.Items(1)->Cutout(), 3, 0, {0, 2, 1, 4, 1, 3});
  EXPECT_FALSE(frame.Saved());
}

// Dropping items in the tree, vertical offsets, and the option windows of
// kinds whose window is not installed.
TEST_F(ViewerCutoutTest, TreeDragsOffsetsAndOptionWindows) {
  s3d_object writer("", false);
  for (const char* name : {"A", "B", "C"}) {
    const pugi::xml_node cubes = writer.cubes_start(writer.DataNode, name);
    writer.cubes_add(cubes, 0x0000FF, {0, 0, 0}, {10, 10, 10});
  }
  const std::string scene = (folder / "three.Du3Z").string();
  writer.Save_To_File(scene);
  TCutoutViewer viewer(scene);
  TS3DFrm& frame = *viewer.frame;
  TSceneTreeItem* data = frame.DataRoot();
  ASSERT_EQ(data->Count(), 3);
  TSceneTreeItem* a = data->Child(0);
  TSceneTreeItem* b = data->Child(1);
  TSceneTreeItem* c = data->Child(2);
  TSceneTreeItem* g1 = frame.GroupItems({a}, "G1");
  TSceneTreeItem* g2 = frame.GroupItems({b}, "G2");
  ASSERT_TRUE(g1 && g2);
  const auto top = [&] {
    std::vector<std::string> names;
    for (std::int32_t i = 0; i < data->Count(); ++i) names.push_back(data->Child(i)->Text);
    return names;
  };
  ASSERT_EQ(top(), (std::vector<std::string>{"G1", "G2", "C"}));
  frame.SetSaved(true);
  // A plain item dropped on a group becomes its first child.
  ASSERT_TRUE(frame.DropItem(c, g1));
  EXPECT_EQ(c->Parent(), g1);
  EXPECT_EQ(g1->IndexOf(c), 0);
  EXPECT_FALSE(frame.Saved());
  // A group dropped on a group asks; No puts it right after the target.
  messages.requests.clear();
  ASSERT_TRUE(frame.DropItem(g2, g1));
  ASSERT_EQ(messages.requests.size(), 1u);
  EXPECT_EQ(messages.requests[0].text, "Add Group \"G2\" as child of the Group \"G1\"?");
  EXPECT_EQ(top(), (std::vector<std::string>{"G1", "G2"}));
  // On the data root: first; below the last item: last.
  ASSERT_TRUE(frame.DropItem(c, data));
  EXPECT_EQ(top(), (std::vector<std::string>{"C", "G1", "G2"}));
  ASSERT_TRUE(frame.DropItem(c, nullptr));
  EXPECT_EQ(top(), (std::vector<std::string>{"G1", "G2", "C"}));
  // A group cannot go inside itself; the data root does not move.
  EXPECT_FALSE(frame.DropItem(g1, a));
  EXPECT_FALSE(frame.DropItem(data, g1));
  // The tree control follows the scene.
  EXPECT_EQ(frame.ControlItem(data)->child(2)->text(0), "C");

  // Offsets reach the children only when asked.
  frame.SetOffsetRecursive(g1, false, 5);
  EXPECT_EQ(g1->Data()->Offset(), 5);
  EXPECT_EQ(a->Data()->Offset(), 0);
  frame.SetOffsetRecursive(g1, true, 7);
  EXPECT_EQ(a->Data()->Offset(), 7);

  // A plain object opens the transparency window: nothing is refused.
  messages.requests.clear();
  frame.ShowItemOptions(frame.ControlItem(c));
  EXPECT_TRUE(messages.requests.empty());
}

// Notes, groups and labels added from the Edit menu land where they belong;
// deleting asks first.
TEST_F(ViewerCutoutTest, AddedItemsLandInPlaceAndDeletingAsks) {
  s3d_object writer("", false);
  for (const char* name : {"A", "B"}) {
    const pugi::xml_node cubes = writer.cubes_start(writer.DataNode, name);
    writer.cubes_add(cubes, 0x0000FF, {0, 0, 0}, {10, 10, 10});
  }
  const std::string scene = (folder / "two.Du3Z").string();
  writer.Save_To_File(scene);
  TCutoutViewer viewer(scene);
  TS3DFrm& frame = *viewer.frame;
  TSceneTreeItem* data = frame.DataRoot();
  TSceneTreeItem* a = data->Child(0);
  TSceneTreeItem* info = frame.AddInfo(a);
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(data->IndexOf(info), 1);
  EXPECT_EQ(info->Data()->Key, tdInfo);
  EXPECT_FALSE(info->Checked);
  TSceneTreeItem* group = frame.AddNewGroup();
  EXPECT_EQ(data->IndexOf(group), 0);
  EXPECT_EQ(group->Text, "NEW GROUP");
  TSceneTreeItem* note = frame.AddInfo(group);
  EXPECT_EQ(note->Parent(), group);
  messages.requests.clear();
  TSceneTreeItem* label = frame.AddLabel();
  EXPECT_EQ(label->Parent(), frame.LegendRoot());
  EXPECT_EQ(static_cast<T3DLabel*>(label->Data())->Caption, "New Label");
  EXPECT_TRUE(messages.requests.empty()) << "the new label's options window opens";

  // "Delete" asks; the default answer (No) keeps the item.
  frame.DataTV->clearSelection();
  frame.ControlItem(a)->setSelected(true);
  frame.DataTV->setCurrentItem(frame.ControlItem(a));
  messages.requests.clear();
  EXPECT_FALSE(frame.DeleteSelected());
  ASSERT_EQ(messages.requests.size(), 1u);
  EXPECT_EQ(messages.requests[0].text, "Do you want to delete the node [A] and its children?");
  EXPECT_EQ(a->Parent(), data);
}

// The custom view, dimensions and spinning change the view as asked.
TEST_F(ViewerCutoutTest, ViewDialogsAndSpinning) {
  TCutoutViewer viewer(write_block_model(folder));
  TS3DFrm& frame = *viewer.frame;
  const QImage plan = viewer.shot();
  auto* custom = qobject_cast<TCustomViewFrm*>(frame.ShowCustomViewDialog());
  ASSERT_NE(custom, nullptr);
  EXPECT_EQ(frame.ShowCustomViewDialog(), custom);  // brought forward, not a second
  custom->BearingSpEd->setValue(0);
  custom->HorizonSpEd->setValue(0);
  custom->Apply();
  const TMatrix4 expected{-1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1};
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(frame.angle[static_cast<std::size_t>(i)], expected[static_cast<std::size_t>(i)], 1e-12);
  // From the north at the horizon the model is a thin band: the picture changed.
  const QImage side = viewer.shot();
  EXPECT_NE(side, plan);
  EXPECT_TRUE(is_white(side.pixel(Side / 2, Side / 5))) << std::hex << side.pixel(Side / 2, Side / 5);

  auto* dims = qobject_cast<TDimensionDlg*>(frame.ShowDimensionsDialog());
  ASSERT_NE(dims, nullptr);
  EXPECT_EQ(frame.ShowDimensionsDialog(), dims);
  const TWorldDim before = frame.WorldDim;
  dims->ExtentEds[1]->setText(dims->ExtentEds[0]->text());
  messages.requests.clear();
  EXPECT_FALSE(dims->Apply());
  ASSERT_EQ(messages.requests.size(), 1u);
  EXPECT_EQ(messages.requests[0].text, "The maximum Easting must be greater than the minimum.");
  EXPECT_EQ(frame.WorldDim.East, before.East);
  dims->ResetDefaults();
  dims->VertExagEd->setText("0");
  messages.requests.clear();
  EXPECT_FALSE(dims->Apply());
  EXPECT_EQ(messages.requests.at(0).text, "The vertical exaggeration must be greater than 0.");
  dims->ResetDefaults();
  dims->ExtentEds[1]->setText("300");
  ASSERT_TRUE(dims->Apply());
  EXPECT_EQ(frame.WorldDim.East, 300);
  // Symmetric about the entered centre: the larger half-width on both sides.
  dims->CenterEds[0]->setText("100");
  dims->AdjustDimensions();
  EXPECT_EQ(dims->ExtentEds[0]->text(), "-100.0");
  EXPECT_EQ(dims->ExtentEds[1]->text(), "300.0");

  // Spinning about y by the settings' degrees at their rate.
  frame.Settings().WriteInteger("AVI", "FPS", 4);
  frame.Settings().WriteFloat("AVI", "DEGREES", 10);
  const TMatrix4 start = frame.angle;
  frame.Spin(1);
  EXPECT_EQ(frame.SpinInterval(), 250);
  EXPECT_TRUE(frame.SpinActions[1]->isChecked());
  frame.SpinTick();
  const double y_axis[3] = {0, 1, 0};
  const TMatrix4 turned = MultiplyMatrix4(AxisAngleMatrix4(y_axis, 10), start);
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(frame.angle[static_cast<std::size_t>(i)], turned[static_cast<std::size_t>(i)], 1e-12);
  frame.Spin(-1);
  EXPECT_FALSE(frame.SpinActions[1]->isChecked());
  frame.SpinTick();
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(frame.angle[static_cast<std::size_t>(i)], turned[static_cast<std::size_t>(i)], 1e-12);
}

// The point under the mouse is read back from the picture's depth.
TEST_F(ViewerCutoutTest, PickedPointsAndDigitisedReadOuts) {
  TCutoutViewer viewer(write_block_model(folder));
  TS3DFrm& frame = *viewer.frame;
  viewer.shot();
  const QPoint at = viewer.plan_pixel(45, 45);
  const TVector3 p = frame.PickWorldPoint(at.x(), at.y());
  const double pixel = (frame.WorldDim.East - frame.WorldDim.West) / Side * 2;
  EXPECT_NEAR(p.x, 45, pixel);
  EXPECT_NEAR(p.y, 45, pixel);
  EXPECT_NEAR(p.z, 35, 0.5);  // the top face of the top voxels
  EXPECT_FALSE(frame.CursorCoordinateText(at.x(), at.y()).empty());
  EXPECT_LE(frame.PickWorldPoint(1, 1).z, -9.99999E26);
  EXPECT_EQ(frame.CursorCoordinateText(1, 1), "");

  EXPECT_EQ(TS3DFrm::DigitizedPointText({1.5, 2, -3}, 2), "1.50\t2.00\t-3.00\t");
  EXPECT_EQ(TS3DFrm::DigitizedPointText({1, 2, -1E27}, 2), "");
  // A vertical line: 90 degrees, -90 when the second point is lower.
  EXPECT_EQ(TS3DFrm::DigitizedLineText({5, 5, 0}, {5, 5, 10}, 1), "10.0\t0.0\t90.0");
  EXPECT_EQ(TS3DFrm::DigitizedLineText({5, 5, 10}, {5, 5, 0}, 1), "10.0\t0.0\t-90.0");
  EXPECT_EQ(TS3DFrm::DigitizedLineText({0, 0, 0}, {3, 0, 4}, 2), "5.0\t90.0\t53.13");
}

// The vertical offset dialog starts at the object's offset, applies to the
// children by default and refuses a text that is no number.
TEST_F(ViewerCutoutTest, TheVerticalOffsetDialogReadsItsNumber) {
  TVOffsetFrm dialog(nullptr, 12.5);
  EXPECT_EQ(dialog.windowTitle(), "Vertical Offset");
  EXPECT_EQ(dialog.VertOffEd->text(), "12.5");
  EXPECT_TRUE(dialog.ChildrenCb->isChecked());
  double value = 0;
  ASSERT_TRUE(dialog.Offset(value));
  EXPECT_EQ(value, 12.5);
  dialog.VertOffEd->setText("-3.25");
  ASSERT_TRUE(dialog.Offset(value));
  EXPECT_EQ(value, -3.25);
  dialog.VertOffEd->setText("high");
  EXPECT_FALSE(dialog.Offset(value));
  messages.requests.clear();
  dialog.accept();
  EXPECT_NE(dialog.result(), QDialog::Accepted);
  ASSERT_EQ(messages.requests.size(), 1u);
  EXPECT_EQ(messages.requests[0].text, "\"high\" is not a valid number.");
}

TEST_F(ViewerCutoutTest, TheZoomBoxZoomsToTypedPercentsAndSteps) {
  TCutoutViewer viewer(write_block_model(folder));
  TS3DFrm& frame = *viewer.frame;
  ASSERT_NE(frame.ZoomCmb, nullptr);
  EXPECT_EQ(frame.ZoomCmb->currentText(), "100%");
  const QImage whole = viewer.shot();
  frame.ZoomCmbApply("250%");
  EXPECT_DOUBLE_EQ(frame.fzoom, 2.5);
  EXPECT_EQ(frame.ZoomCmb->currentText(), "250%");
  EXPECT_NE(viewer.shot(), whole);
  frame.ZoomCmbApply("abc");
  EXPECT_DOUBLE_EQ(frame.fzoom, 2.5);
  EXPECT_EQ(frame.ZoomCmb->currentText(), "250%");
  frame.ZoomCmbApply("+");
  EXPECT_DOUBLE_EQ(frame.fzoom, 3.75);
  frame.ZoomCmbApply("Zoom Out");
  EXPECT_DOUBLE_EQ(frame.fzoom, 2.8125);
  frame.ZoomCmbApply("50%");
  EXPECT_DOUBLE_EQ(frame.fzoom, 0.5);
  // A change within 1e-7 is no change: the box keeps its text.
  frame.ZoomCmb->setEditText("typed");
  frame.Setzoom(0.5 + 1e-8);
  EXPECT_EQ(frame.ZoomCmb->currentText(), "typed");
}

}  // namespace viewer_cutout_test
