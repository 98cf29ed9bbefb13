// The option forms of scene objects, opened from the viewer's tree the way a
// user does (a double click on the object's item): each changes a setting,
// the object draws with it, and the setting outlives a save and a reread.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <filesystem>
#include <functional>

#include "Scenaro3D/flat_grid.h"
#include "Scenaro3D/iso_surface.h"
#include "Scenaro3D/scene_solids.h"
#include "Scenaro3D/solid_model.h"
#include "Scenaro3D/ui/dialogs/grid_options.h"
#include "Scenaro3D/ui/dialogs/scene_object_options.h"
#include "Scenaro3D/slice.h"
#include "Scenaro3D/ui/dialogs/iso_options.h"
#include "Scenaro3D/ui/dialogs/object_dialogs.h"
#include "Scenaro3D/ui/dialogs2/pick_color_form.h"
#include "Scenaro3D/ui/dock_form.h"
#include "Scenaro3D/ui/gl_panel.h"
#include "Scenaro3D/ui/s3d_frame.h"
#include "graphics_tables/graphics_fixture.h"
#include "graphics_tables/ui/color_button.h"
#include "modeling/block/solid.h"
#include "modeling/grid/grd.h"
#include "scene3d_output/writer/s3d_object.h"

namespace fs = std::filesystem;

namespace object_dialog_test {

// Edge in pixels of the square scene view. The absolute pixel counts the tests demand, such as
// more than 200 red ones, assume a view of this size.
constexpr int Side = 160;

// Runs `act` on the modal dialog once it shows.
void when_dialog_shows(const std::function<void(QDialog*)>& act) {
  // The zero timer fires when events are next processed, which for a modal dialog is inside its
  // own loop. This must therefore be called before the call that opens the dialog, which then
  // blocks until `act` closes it. `act` is copied into the timer, but what it captured by
  // reference must outlive the dialog. Without an active modal dialog nothing is run.
  QTimer::singleShot(0, [act] {
    if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) act(dialog);
  });
}

// Visits each pixel once, so counts from two shots of the same view size can be compared directly.
int count_pixels(const QImage& image, const std::function<bool(QRgb)>& test) {
  int n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (test(image.pixel(x, y))) ++n;
  return n;
}
// The wide limits let a shaded red still count, for example (170, 40, 40), while white and grey
// fail because their green and blue are as high as their red.
bool reddish(QRgb p) { return qRed(p) > 150 && qGreen(p) < 90 && qBlue(p) < 90; }
bool greenish(QRgb p) { return qGreen(p) > 150 && qRed(p) < 90 && qBlue(p) < 90; }

class ObjectDialogTest : public ov_test::GraphicsTest {
 protected:
  // Owns the viewer; `frame` merely points into it and is of no use once this is reset.
  std::unique_ptr<TSC3DMainFrm> window;
  TS3DFrm* frame = nullptr;
  std::string scene_file;

  // Lets the test fill a scene through `content`, writes it to a file and opens that file in a
  // real viewer window. The settings after OpenFile apply to the opened scene and make shots
  // comparable: fixed size, fixed view, white background and no reference items.
  void open_viewer(const std::function<void(s3d_object&)>& content) {
    s3d_object writer("", false);
    content(writer);
    scene_file = file("scene.Du3Z").string();
    writer.Save_To_File(scene_file);
    window = std::make_unique<TSC3DMainFrm>(nullptr);
    // The unique_ptr deletes the window, so Qt must not delete it on close as well.
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    frame = window->S3DFrm;
    window->show();
    // The size is fixed and its pending events are handled before OpenGLResize, so that the view
    // is set up for the final 160 x 160 pixels before the scene is loaded.
    frame->OpenGL->setFixedSize(Side, Side);
    QApplication::processEvents();
    frame->OpenGLResize();
    frame->OpenFile(scene_file);
    frame->NewLights.Ambient = true;
    frame->SetBackgroundColor(0xFFFFFF);
    // These items would add pixels of their own to the counts; with them unchecked, what differs
    // from the white background comes from the data.
    for (const char* caption : {"Orientation", "Axes", "World Outline", "Labels"})
      frame->ReferenceItem(caption)->setCheckState(0, Qt::Unchecked);
    frame->Select_View(180, 90);
    QApplication::processEvents();
  }
  // Saves over the scene's own file and reads it back. Item and object pointers taken before the
  // call belong to the old scene, so callers look them up again afterwards.
  void reopen() {
    ASSERT_TRUE(frame->SaveScene(scene_file, true));
    frame->OpenFile(scene_file);
  }
  // A 3 x 3 x 3 model whose values are x + y + z (0 to 6), or all `flat`.
  std::string cube_model(const char* name, float flat = -1) {
    // A negative `flat` selects the x + y + z values, which is why a flat model of 0 is possible
    // but one of a negative value is not. The extents and node counts are set before Initialize,
    // and the nodes are written after it. Three nodes 10 apart give the maximum of 20 on each
    // axis.
    TSolid model;
    model.x_min = model.y_min = model.z_min = 0;
    model.x_spacing = model.y_spacing = model.z_spacing = 10;
    model.X_Nodes = model.Y_Nodes = model.Z_Nodes = 3;
    model.x_max = model.y_max = model.z_max = 20;
    model.Initialize(1);
    for (int x = 0; x < 3; ++x)
      for (int y = 0; y < 3; ++y)
        for (int z = 0; z < 3; ++z) model.Save_Node(x, y, z, flat >= 0 ? flat : static_cast<float>(x + y + z));
    const std::string model_file = file(name).string();
    EXPECT_TRUE(model.save_model(model_file));
    return model_file;
  }
  TSceneTreeItem* data_item(std::int32_t index = 0) const { return frame->DataRoot()->Child(index); }
  // The first item below the data root whose object is of the kind.
  TSceneTreeItem* find_kind(T3DKey key, TSceneTreeItem* under = nullptr) const {
    // Searches depth first: a child is tested itself, then everything below it, before the next
    // sibling. A null `under` starts at the data root. Items may carry no object, so Data() is
    // tested before its Key is read. The result is null when the kind does not occur, which
    // callers use to try a second kind.
    if (!under) under = frame->DataRoot();
    for (std::int32_t i = 0; i < under->Count(); ++i) {
      TSceneTreeItem* child = under->Child(i);
      if (child->Data() && child->Data()->Key == key) return child;
      if (TSceneTreeItem* found = find_kind(key, child)) return found;
    }
    return nullptr;
  }
  // An 11 x 11 grid over 0..100 whose value is `value(i, j)`.
  std::string save_grid(const char* name, const std::function<double(int, int)>& value) {
    TGrd grid;
    // Each axis is given as minimum, maximum, spacing and node count; 11 nodes at a spacing of 10
    // span 0 to 100.
    grid.AllocateNewGrid(blok_type{0, 100, 10, 11, 0, 100, 10, 11});
    for (int i = 0; i < 11; ++i)
      for (int j = 0; j < 11; ++j) grid.Save_Node(i, j, value(i, j));
    const std::string grid_file = file(name).string();
    EXPECT_TRUE(grid.Save(grid_file));
    return grid_file;
  }
  // A double click on the item in the viewer's tree.
  TObjectOpsForm* double_click(TSceneTreeItem* item) {
    // Maps the scene item to its row in the tree widget and emits the widget's signal directly, so
    // no mouse position or scrolling is involved. The form is then looked up by item, which gives
    // null for a kind whose double click opens no option form.
    QTreeWidgetItem* control = frame->ControlItem(item);
    EXPECT_NE(control, nullptr);
    emit frame->DataTV->itemDoubleClicked(control, 0);
    return Find_Object_Options(*frame, item);
  }
  // The conversion to RGB32 drops the alpha channel, so the colour tests see plain opaque pixels.
  QImage shot() const { return frame->GetCurrentScreen().convertToFormat(QImage::Format_RGB32); }
  void TearDown() override {
    // The option forms work on the frame, so they are closed while it still exists; the window
    // goes next and the base fixture last. `frame` is null when a test did not get as far as
    // opening the viewer.
    if (frame) Close_Object_Options(*frame, nullptr);
    window.reset();
    GraphicsTest::TearDown();
  }
};

// Follows one form from docking to a reread scene. The steps build on each other: the level typed
// here is the one a failed Apply must leave alone, and the track bar position set before that
// failure is the one Close finally stores.
TEST_F(ObjectDialogTest, IsoSurfaceFormDocksOncePerObjectAndItsSettingsDrawAndPersist) {
  const std::string model_file = cube_model("cube.OvMod");
  open_viewer([&](s3d_object& writer) {
    writer.Solid(writer.DataNode, model_file, "Shell", true, 1, {}, 3, 6, false, 0, 0, std::nullopt, -1E27);
  });
  auto* iso = dynamic_cast<T3DIsoSurface*>(data_item()->Data());
  ASSERT_NE(iso, nullptr);
  auto* form = dynamic_cast<TIsoOpsFrm*>(double_click(data_item()));
  ASSERT_NE(form, nullptr);
  TDockForm* site = frame->DockSite();
  EXPECT_TRUE(site->IsDocked(form));
  EXPECT_EQ(form->windowTitle().toStdString(), "IsoSurface Options - " + data_item()->Text);
  // A second request brings the same page forward.
  EXPECT_EQ(double_click(data_item()), form);
  EXPECT_EQ(site->DockPc->count(), 1);
  EXPECT_TRUE(form->LevelGb->isEnabled());
  // The track bar divides the model's full value range into 10000 steps. For values 0 to 6 a level
  // of 3 sits at 3 * 10000 / 6 = 5000.
  EXPECT_EQ(form->LevelTb->value(), static_cast<int>(std::lround((iso->IsoLevel() - iso->abs_gmin) * 10000 /
                                                                  iso->abs_grange)));

  // Solid red, then a level typed and left: applied at once, the enclosed
  // volume in the caption follows.
  form->ColorCmb->setCurrentIndex(0);
  // Packed colours hold red in the low byte, so 0x0000FF is red here, unlike in a QRgb.
  form->FillColorBtn->Set_Color(0x0000FF);
  ASSERT_TRUE(form->Apply());
  EXPECT_EQ(iso->ColorType, gcSolid);
  EXPECT_GT(count_pixels(shot(), reddish), 200);
  form->VolumeCb->setChecked(true);
  // Taken before the level is raised. A higher level encloses fewer of the model's values, so the
  // volume at level 5 must be smaller.
  const double volume_before = iso->GetVolume();
  EXPECT_TRUE(form->windowTitle().contains(" - Volume = "));
  form->LevelEd->setValue(5);
  // Setting the value from code does not count as leaving the field, so the signal is emitted by
  // hand; the level then reaches the object without Apply.
  emit form->LevelEd->editingFinished();
  EXPECT_DOUBLE_EQ(iso->IsoLevel(), 5);
  EXPECT_LT(iso->GetVolume(), volume_before);
  // 5 * 10000 / 6 is 8333.3, which the integer track bar holds as 8333.
  EXPECT_EQ(form->LevelTb->value(), 8333);
  EXPECT_TRUE(form->windowTitle().endsWith(QString::fromStdString(" - Volume = " + form->VolumeLbl->text().toStdString())));
  EXPECT_FALSE(frame->Saved());

  // The track bar writes its level into the edit.
  form->LevelTb->setValue(5000);
  // Half of the 0 to 6 range is 3. The object itself is still at level 5, as the check after the
  // failed Apply shows.
  EXPECT_NEAR(form->LevelEd->value(), 3, 1e-9);

  // A minimum not below the maximum stops Apply after the style settings.
  form->OpacityEd->setValue(40);
  form->MinEd->setValue(4);
  form->MaxEd->setValue(4);
  // Apply stores the style part before it checks the range: the opacity of 40 arrives as 0.4,
  // while the maximum stays 6 and the level stays 5 although the edit already shows 3.
  EXPECT_FALSE(form->Apply());
  EXPECT_EQ(messages.requests.back().text, "The minimum value must be less than the maximum value.");
  EXPECT_DOUBLE_EQ(iso->Transparency(), 0.4);
  EXPECT_DOUBLE_EQ(iso->gmax, 6);
  EXPECT_DOUBLE_EQ(iso->IsoLevel(), 5);
  // A valid range has to be back before CloseClick, since closing applies the settings too and
  // would meet the same check.
  form->MinEd->setValue(0);
  form->MaxEd->setValue(6);
  form->CapStyleCmb->setCurrentIndex(csNone);
  form->CloseClick();
  // Pending events are handled before the test looks for the form; with its last page gone the
  // dock window is hidden as well.
  QApplication::processEvents();
  EXPECT_EQ(Find_Object_Options(*frame, data_item()), nullptr);
  EXPECT_FALSE(site->isVisible());

  // The track bar's level went in with Close.
  reopen();
  iso = dynamic_cast<T3DIsoSurface*>(data_item()->Data());
  ASSERT_NE(iso, nullptr);
  EXPECT_DOUBLE_EQ(iso->IsoLevel(), 3);
  EXPECT_EQ(iso->ColorType, gcSolid);
  EXPECT_EQ(RGBAFloatToColor(iso->FillColor), 0x0000FF);
  EXPECT_EQ(iso->FCapStyle, csNone);
  // The opacity is compared with a small tolerance after its trip through the file, where the
  // in-memory checks above expect it exactly.
  EXPECT_NEAR(iso->Transparency(), 0.4, 1e-6);
}

// Covers the two parts of the form that reach beyond its own fields: slices added as items below
// the surface, and the modal null value window, which is driven by actions queued before it opens.
TEST_F(ObjectDialogTest, IsoSurfaceSlicesAndNullValue) {
  const std::string model_file = cube_model("cube.OvMod");
  open_viewer([&](s3d_object& writer) {
    writer.Solid(writer.DataNode, model_file, "Shell", true, 1, {}, 3, 6, false, 0, 0, std::nullopt, -1E27);
  });
  auto* iso = dynamic_cast<T3DIsoSurface*>(data_item()->Data());
  auto* form = dynamic_cast<TIsoOpsFrm*>(Show_Object_Options(*frame, data_item()));
  ASSERT_NE(form, nullptr);
  // A north-south slice at x index 2 below the surface, which is hidden.
  form->SliceOrientCmb->setCurrentIndex(1);
  // Three nodes along the axis give the slice indices 0 to 2; index 2 at a spacing of 10 lies at
  // 20.0.
  EXPECT_EQ(form->SliceTb->maximum(), 2);
  form->SliceTb->setValue(2);
  EXPECT_EQ(form->SliceLocLbl->text(), "20.0");
  // The true argument also hides the surface. The draw style list must follow at once, since a
  // later Apply would otherwise bring the old style back.
  TSceneTreeItem* added = form->AddSlice(true);
  auto* slice = dynamic_cast<T3DSlice*>(added->Data());
  ASSERT_NE(slice, nullptr);
  EXPECT_EQ(added->Parent(), data_item());
  EXPECT_TRUE(added->Checked);
  EXPECT_EQ(slice->SliceType(), stNorth);
  EXPECT_EQ(slice->SliceIndex(), 2);
  EXPECT_EQ(iso->FDrawStyle, dsHidden);
  EXPECT_EQ(form->DrawStyleCmb->currentIndex(), dsHidden);
  EXPECT_NE(frame->ControlItem(added), nullptr);
  // A click on the group's background adds another.
  QTest::mouseClick(form->SlicesGb, Qt::LeftButton, {}, QPoint(3, 3));
  EXPECT_EQ(data_item()->Count(), 2);

  // "Custom Null" with a text that is no number stays open and says so.
  std::string warning;
  // The whole exchange happens inside the one NullValueClick call below. The message and the
  // window's state are recorded between the two OK clicks; the second one, with a valid number, is
  // what ends the modal window and lets the call return.
  when_dialog_shows([&](QDialog* dialog) {
    dialog->findChild<QRadioButton*>("CustomNullRb")->setChecked(true);
    dialog->findChild<QLineEdit*>("NullEd")->setText("abc");
    dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    warning = messages.requests.empty() ? "" : messages.requests.back().text;
    const bool still_open = dialog->isVisible();
    dialog->findChild<QLineEdit*>("NullEd")->setText("-99");
    dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    if (still_open) warning += " [open]";
  });
  form->NullValueClick();
  EXPECT_EQ(warning, "abc is not a valid number. [open]");
  // The window hands its value to the form first; the surface takes it over with Apply.
  EXPECT_DOUBLE_EQ(form->NullValue(), -99);
  ASSERT_TRUE(form->Apply());
  EXPECT_DOUBLE_EQ(iso->FNullValue, -99);
  when_dialog_shows([](QDialog* dialog) {
    dialog->findChild<QRadioButton*>("OrvaneNullRb")->setChecked(true);
    // accept() closes the window without going through the OK button, so the choice of the system
    // null is not read and the -99 passed in comes back.
    dialog->accept();
  });
  // Accepting outside OK keeps the value; OK with the system null gives it.
  EXPECT_DOUBLE_EQ(Edit_Null_Value(nullptr, -99), -99);
  when_dialog_shows([](QDialog* dialog) {
    dialog->findChild<QRadioButton*>("OrvaneNullRb")->setChecked(true);
    dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
  });
  EXPECT_DOUBLE_EQ(Edit_Null_Value(nullptr, -99), -1E27);

  // Deleting the object closes its form first.
  ASSERT_TRUE(frame->DeleteItems({data_item()}));
  EXPECT_EQ(Find_Object_Options(*frame, nullptr), nullptr);
}

TEST_F(ObjectDialogTest, AModelOfOneValueDisablesTheLevelGroup) {
  const std::string model_file = cube_model("flat.OvMod", 2);
  open_viewer([&](s3d_object& writer) {
    writer.Solid(writer.DataNode, model_file, "Flat", true, 1, {}, 2, 2, false, 0, 0, std::nullopt, -1E27);
  });
  // The scene writer widens a zero range a little; a scene read from
  // elsewhere may hold it exactly.
  auto* iso = dynamic_cast<T3DIsoSurface*>(data_item()->Data());
  ASSERT_NE(iso, nullptr);
  // Set before the form is opened, because the form is tested straight after it is built. With
  // equal ends there is no span of levels to choose from.
  iso->gmin = iso->gmax = 2;
  iso->grange = 0;
  auto* form = dynamic_cast<TIsoOpsFrm*>(Show_Object_Options(*frame, data_item()));
  ASSERT_NE(form, nullptr);
  EXPECT_FALSE(form->LevelGb->isEnabled());
}

// The values run from 10 in the west to 20 in the east, which makes slider positions easy to check
// and lets a filter at the middle value cut the surface in half. Two rejected Apply calls come
// before the one that succeeds.
TEST_F(ObjectDialogTest, GridOptionsColourRangeAndFilter) {
  const std::string grid_file = save_grid("slope.OvGrd", [](int i, int) { return 10.0 + i; });
  s3d_colour_args colours;
  colours.code = 0;
  colours.min_colour = 0xFF0000;
  colours.max_colour = 0xFF00FF;
  open_viewer([&](s3d_object& writer) {
    writer.surface(writer.DataNode, "Slope", grid_file, false, 0, colours, 0, 0, 10, 20, {}, true);
  });
  TSceneTreeItem* item = find_kind(tdElevGrid);
  ASSERT_NE(item, nullptr);
  auto& grid = dynamic_cast<T3DBaseGrid&>(*item->Data());
  auto* form = dynamic_cast<TGridOpsFrm*>(double_click(item));
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->windowTitle().toStdString(), "Grid Options - " + item->Text);
  EXPECT_FALSE(form->OutlineGb->isVisibleTo(form));  // elevation grids have no outline
  ASSERT_EQ(form->ColorCmb->currentIndex(), 1);
  EXPECT_TRUE(form->RangeGb->isEnabled());
  // The low slider at its middle puts the middle of the data range in its edit.
  form->FilterCb->setChecked(true);
  form->LowTb->setValue(5000);
  // Position 5000 of 10000 in the range 10 to 20 is 10 + 0.5 * 10 = 15.
  EXPECT_NEAR(form->LowEd->value(), 15, 1e-9);
  form->HighTb->setValue(10000);

  // Equal minimum and maximum: the style is stored, range and filter not.
  const double gmin = grid.gmin, gmax = grid.gmax;
  form->OpacityEd->setValue(60);
  form->MinEd->setValue(5);
  form->MaxEd->setValue(5);
  EXPECT_FALSE(form->Apply());
  EXPECT_EQ(messages.requests.back().text, "The minimum value must be less than the maximum value.");
  EXPECT_DOUBLE_EQ(grid.Transparency(), 0.6);
  EXPECT_DOUBLE_EQ(grid.gmin, gmin);
  EXPECT_DOUBLE_EQ(grid.gmax, gmax);
  EXPECT_FALSE(grid.Filter);
  form->MinEd->setValue(10);
  form->MaxEd->setValue(20);
  // The range is valid again, so Apply gets past that check and stops at the interval instead.
  form->IntervalEd->setValue(-1);
  EXPECT_FALSE(form->Apply());
  EXPECT_EQ(messages.requests.back().text, "The interval must be greater than 0.");
  form->IntervalEd->setValue(2);
  // Full opacity is needed for the colour count below: a half-transparent red on white is too pale
  // to pass as reddish.
  form->OpacityEd->setValue(100);

  // Solid red with the west half filtered away.
  const int before = count_pixels(shot(), [](QRgb p) { return qGray(p) < 200; });
  form->ColorCmb->setCurrentIndex(0);
  form->DrawStyleCmb->setCurrentIndex(ftSolid);
  // A single fill colour has no use for a colour range, and the group is switched off by the
  // choice itself, before Apply.
  EXPECT_FALSE(form->RangeGb->isEnabled());
  form->FillColorBtn->Set_Color(0x0000FF);
  ASSERT_TRUE(form->Apply());
  EXPECT_TRUE(grid.Filter);
  EXPECT_NEAR(grid.MinFilter, 15, 1e-9);
  EXPECT_EQ(grid.ColorType, gcSolid);
  const QImage after = shot();
  EXPECT_GT(count_pixels(after, reddish), 100);
  EXPECT_LT(count_pixels(after, [](QRgb p) { return qGray(p) < 200; }), before * 3 / 4);
  form->CloseClick();
  QApplication::processEvents();

  // A lithology-table grid opens on "Lithology Table" and keeps its type;
  // choosing the entry gives the lithology scheme.
  grid.ColorType = gcLithTable;
  form = dynamic_cast<TGridOpsFrm*>(Show_Object_Options(*frame, item));
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->ColorCmb->currentIndex(), 2);
  EXPECT_EQ(form->Scheme(), gcLithTable);
  // Index 2 is already current, and a combo box reports no change when it is set to the index it
  // has. Going to 3 and back makes it a real choice, which turns the lithology table into the
  // lithology scheme.
  form->ColorCmb->setCurrentIndex(3);
  form->ColorCmb->setCurrentIndex(2);
  EXPECT_EQ(form->Scheme(), gcLithology);
  // Back to the solid colour before closing, because Close applies what the list shows and the
  // reread below expects a solid grid.
  form->ColorCmb->setCurrentIndex(0);
  form->CloseClick();
  QApplication::processEvents();

  reopen();
  item = find_kind(tdElevGrid);
  ASSERT_NE(item, nullptr);
  auto& read = dynamic_cast<T3DBaseGrid&>(*item->Data());
  EXPECT_TRUE(read.Filter);
  EXPECT_NEAR(read.MinFilter, 15, 1e-6);
  EXPECT_EQ(read.ColorType, gcSolid);
  EXPECT_EQ(RGBAFloatToColor(read.FillColor), 0x0000FF);
  EXPECT_DOUBLE_EQ(read.ValueInterval, 2);
}

// The counterpart for grids of the model with one value: there is nothing to filter between equal
// ends.
TEST_F(ObjectDialogTest, GridOfOneValueHasNoFilter) {
  const std::string grid_file = save_grid("level.OvGrd", [](int, int) { return 7.0; });
  open_viewer([&](s3d_object& writer) {
    writer.surface(writer.DataNode, "Level", grid_file, true, 0, {}, 0, 0x00FF00, 7, 7, {}, true);
  });
  TSceneTreeItem* item = find_kind(tdFlatGrid);
  // Either kind will do for the filter check; the outline check at the end takes the kind found
  // into account.
  if (!item) item = find_kind(tdElevGrid);
  ASSERT_NE(item, nullptr);
  auto& grid = dynamic_cast<T3DBaseGrid&>(*item->Data());
  // Equal ends and a zero range are forced on the object before the form reads them.
  grid.gmin = grid.gmax = 7;
  grid.grange = 0;
  auto* form = dynamic_cast<TGridOpsFrm*>(Show_Object_Options(*frame, item));
  ASSERT_NE(form, nullptr);
  EXPECT_FALSE(form->FilterGb->isEnabled());
  EXPECT_FALSE(form->FilterCb->isEnabled());
  EXPECT_EQ(form->OutlineGb->isVisibleTo(form), grid.Key == tdFlatGrid);
}

// One form class serves both kinds and adapts its caption and radius group to the object. The cone
// is changed through Close and the spheres through Apply, so both ways of storing the settings are
// covered.
TEST_F(ObjectDialogTest, ConeAndSphereOptions) {
  open_viewer([&](s3d_object& writer) {
    writer.Cone(writer.DataNode, "Cones", 1, 2, 0x00FF00, {50, 50, 0}, {50, 50, 40});
    const pugi::xml_node spheres = writer.Spheres_Start(writer.DataNode, "Balls");
    writer.Spheres_Add(spheres, {20, 20, 10}, 0x0000FF, 5, 5);
  });
  TSceneTreeItem* cone_item = find_kind(tdCones);
  TSceneTreeItem* sphere_item = find_kind(tdSpheres);
  // Spheres with two equal radii are accepted under either kind, and the caption check below
  // follows the kind found.
  if (!sphere_item) sphere_item = find_kind(tdOblates);
  ASSERT_NE(cone_item, nullptr);
  ASSERT_NE(sphere_item, nullptr);
  auto* cones = dynamic_cast<TConeOpsFrm*>(double_click(cone_item));
  ASSERT_NE(cones, nullptr);
  EXPECT_EQ(cones->windowTitle().toStdString(), "Cone Options - " + cone_item->Text);
  EXPECT_FALSE(cones->RadiusGb->isHidden());
  auto* spheres = dynamic_cast<TConeOpsFrm*>(double_click(sphere_item));
  ASSERT_NE(spheres, nullptr);
  EXPECT_TRUE(spheres->windowTitle().startsWith(sphere_item->Data()->Key == tdOblates ? "Oblate Sphere Options - "
                                                                                        : "Sphere Options - "));
  EXPECT_TRUE(spheres->RadiusGb->isHidden());
  // Different objects get pages of their own in the same dock window.
  EXPECT_EQ(frame->DockSite()->DockPc->count(), 2);

  // The cone is green and the sphere red, so this count follows the cone alone.
  const int green_before = count_pixels(shot(), greenish);
  EXPECT_GT(green_before, 0);
  cones->WireRb->setChecked(true);
  cones->RadiusEd->setValue(3.5);
  cones->OpacityEd->setValue(50);
  cones->CloseClick();
  spheres->WireRb->setChecked(true);
  ASSERT_TRUE(spheres->Apply());
  auto* cone = dynamic_cast<T3DCones*>(cone_item->Data());
  EXPECT_EQ(cone->FillType, ftWire);
  EXPECT_DOUBLE_EQ(cone->Radius, 3.5);
  EXPECT_DOUBLE_EQ(cone->Transparency(), 0.5);
  // Both changes lower the count: wires cover less than filled faces, and green at half opacity on
  // white has red and blue near 128, above the limit of 90.
  EXPECT_LT(count_pixels(shot(), greenish), green_before);

  reopen();
  cone = dynamic_cast<T3DCones*>(find_kind(tdCones)->Data());
  EXPECT_EQ(cone->FillType, ftWire);
  EXPECT_DOUBLE_EQ(cone->Radius, 3.5);
  EXPECT_DOUBLE_EQ(cone->Transparency(), 0.5);
  TSceneTreeItem* balls = find_kind(tdSpheres);
  if (!balls) balls = find_kind(tdOblates);
  EXPECT_EQ(dynamic_cast<T3DSpheres*>(balls->Data())->FillType, ftWire);
}

// Covers the ways to a form other than the built-in double click: the menu action working on the
// selection, a form registered for a further kind, and the closing of forms when a new scene
// begins.
TEST_F(ObjectDialogTest, EditOptionsOpensTheSelectedObjectsFormAndOtherKindsSaySo) {
  const std::string model_file = cube_model("cube.OvMod");
  open_viewer([&](s3d_object& writer) {
    writer.Solid(writer.DataNode, model_file, "Shell", true, 1, {}, 3, 6, false, 0, 0, std::nullopt, -1E27);
    const pugi::xml_node box = writer.cubes_start(writer.DataNode, "Box");
    writer.cubes_add(box, 0x0000FF, {0, 0, 0}, {10, 10, 10});
  });
  QAction* options = nullptr;
  // The action is found by its caption, so renaming the menu entry breaks this lookup.
  for (QAction* action : frame->window()->findChildren<QAction*>())
    if (action->text() == "Options") options = action;
  ASSERT_NE(options, nullptr);
  // The action works on the selected item, so the surface must be the sole one selected.
  frame->DataTV->clearSelection();
  frame->ControlItem(data_item(0))->setSelected(true);
  options->trigger();
  EXPECT_NE(dynamic_cast<TIsoOpsFrm*>(Find_Object_Options(*frame, data_item(0))), nullptr);
  const std::size_t boxes = messages.requests.size();
  // Other kinds open their own windows (cubes: the transparency window).
  EXPECT_EQ(double_click(find_kind(tdCubes)), nullptr);
  // An unchanged count shows that the double click raised no message either.
  EXPECT_EQ(messages.requests.size(), boxes);
  // A kind another part of the viewer provides a form for.
  Register_Object_Options(tdCubes, [](TS3DFrm& f, TSceneTreeItem& item) -> TObjectOpsForm* {
    return new TConeOpsFrm(f, item, *item.Data());
  });
  EXPECT_NE(double_click(find_kind(tdCubes)), nullptr);
  // The registration is not tied to this viewer, so it is taken back to keep it out of later
  // tests.
  Register_Object_Options(tdCubes, nullptr);
  // New scenes close the forms of the old one.
  frame->New();
  EXPECT_EQ(frame->DockSite()->DockPc->count(), 0);
}

namespace {
// Returns false for every image and leaves the colour argument alone, which is how a picker
// reports that the user cancelled.
bool cancel_picker(QWidget*, const QImage& image, TColor&) { return image.isNull() && false; }
}  // namespace

// Takes a colour model through its filter, the colour picker and a slice, then rereads the scene.
// The filter colour is overwritten several times by the picker steps and has to be green again
// before the form is closed.
TEST_F(ObjectDialogTest, TrueColourModelSlicesAndFilter) {
  // Green in the west of the model, magenta in the east (the same in either
  // byte order of a packed colour).
  TSolid model;
  model.x_min = model.y_min = model.z_min = 0;
  model.x_spacing = model.y_spacing = 10;
  model.z_spacing = 5;
  model.X_Nodes = model.Y_Nodes = 5;
  model.Z_Nodes = 3;
  model.x_max = model.y_max = 40;
  model.z_max = 10;
  model.Initialize(1);
  // Each node holds a packed colour as a float. Both values are below 2^24, so the float keeps
  // them exactly. Columns 0 and 1 are green, columns 2 to 4 magenta.
  for (int x = 0; x < 5; ++x)
    for (int y = 0; y < 5; ++y)
      for (int z = 0; z < 3; ++z) model.Save_Node(x, y, z, static_cast<float>(x < 2 ? 0x00FF00 : 0xFF00FF));
  const std::string model_file = file("colours.OvMod").string();
  ASSERT_TRUE(model.save_model(model_file));
  open_viewer([&](s3d_object& writer) { writer.color_solid(writer.DataNode, model_file, "Rocks", 4, 0); });
  TSceneTreeItem* item = find_kind(td3DColor);
  ASSERT_NE(item, nullptr);
  auto& colours = dynamic_cast<T3DColorModel&>(*item->Data());
  auto* form = dynamic_cast<TColorModelFrm*>(double_click(item));
  ASSERT_NE(form, nullptr);
  EXPECT_TRUE(form->windowTitle().startsWith(QString::fromStdString("Color Model options - " + item->Text + " - Volume = ")));
  const auto magenta = [](QRgb p) { return qRed(p) > 150 && qBlue(p) > 150 && qGreen(p) < 90; };
  form->Draw.StyleCmb->setCurrentIndex(mtVoxels);
  ASSERT_TRUE(form->Apply());
  // Measured with the voxels drawn and no filter; it must be above zero, or the comparison after
  // filtering would mean nothing.
  const int green_before = count_pixels(shot(), greenish);
  ASSERT_GT(green_before, 0);

  // Green hidden by an exclusive filter.
  form->FilterBox->EnabledCb->setChecked(true);
  // Exclusive hides the nodes that match the colour within the tolerance and keeps the rest, so
  // green goes and magenta stays.
  form->FilterBox->ExclusiveRb->setChecked(true);
  form->FilterBox->ColorBtn->Set_Color(0x00FF00);
  form->FilterBox->ToleranceEd->setValue(5);
  ASSERT_TRUE(form->Apply());
  EXPECT_TRUE(colours.ColorFilter);
  EXPECT_EQ(colours.SelectColor(), 0x00FF00);
  EXPECT_LT(count_pixels(shot(), greenish), green_before / 4);
  EXPECT_GT(count_pixels(shot(), magenta), 0);

  // "Select" without a picker says so; a cancelled picker gives black.
  form->FilterBox->SelectClick();
  EXPECT_EQ(messages.requests.back().text, "Picking a colour from the scene is not available yet.");
  EXPECT_EQ(form->FilterBox->ColorBtn->Color(), 0x00FF00);
  // The picker is one setting for the whole program, so each use below is followed by a reset to
  // null.
  Set_Scene_Pick_Color(cancel_picker);
  form->FilterBox->SelectClick();
  Set_Scene_Pick_Color(nullptr);
  EXPECT_EQ(form->FilterBox->ColorBtn->Color(), 0);
  // The program's picker (the start-up test checks that it is installed): a
  // click on a magenta pixel of the scene's picture gives that pixel's colour.
  Set_Scene_Pick_Color(&Pick_Color_From_Image);
  const QImage scene = shot();
  QPoint at(-1, -1);
  // The break leaves just the inner loop; the condition on `at` ends the outer one, so the first
  // magenta pixel found is kept.
  for (int y = 0; y < scene.height() && at.x() < 0; ++y)
    for (int x = 0; x < scene.width(); ++x)
      if (magenta(scene.pixel(x, y))) {
        at = QPoint(x, y);
        break;
      }
  ASSERT_GE(at.x(), 0);
  const QRgb wanted = scene.pixel(at);
  // Queued before SelectClick for the same reason as in when_dialog_shows, but with a cast to the
  // picker's own type, since the click is given in image coordinates through ClickAt.
  QTimer::singleShot(0, [at] {
    if (auto* picker = qobject_cast<TPickColorForm*>(QApplication::activeModalWidget())) picker->ClickAt(at.x(), at.y());
  });
  form->FilterBox->SelectClick();
  Set_Scene_Pick_Color(nullptr);
  // A QRgb has red in its high colour byte, a TColor in its low one, so the channels are repacked.
  // A pixel of red 200, green 10 and blue 180 becomes 0xB40AC8.
  EXPECT_EQ(form->FilterBox->ColorBtn->Color(),
            static_cast<TColor>(qRed(wanted) | (qGreen(wanted) << 8) | (qBlue(wanted) << 16)));
  form->FilterBox->ColorBtn->Set_Color(0x00FF00);

  // A slice at the top of the model, below the model's item.
  form->SliceOrientCmb->setCurrentIndex(0);
  // The track bar runs in percent of the axis: 100 is the last of the three levels, index 2, at 2
  // * 5 = 10.
  form->SliceTb->setValue(100);
  EXPECT_EQ(form->SliceIndex(), 2);
  EXPECT_DOUBLE_EQ(form->SliceLocLbl->text().toDouble(), 10);
  TSceneTreeItem* slice_item = form->AddSlice();
  auto* slice = dynamic_cast<T3DColorSlice*>(slice_item->Data());
  ASSERT_NE(slice, nullptr);
  EXPECT_EQ(slice->SliceType(), stHorz);
  EXPECT_EQ(slice->SliceIndex(), 2);
  // The model is hidden while its slice stays; Close stores this together with the filter set
  // above.
  form->Draw.StyleCmb->setCurrentIndex(mtNone);
  form->CloseClick();
  QApplication::processEvents();
  EXPECT_EQ(colours.ModelType, mtNone);

  // The slice's own form moves it along z; its end is the last node.
  auto* slice_form = dynamic_cast<TColorSliceOpsFrm*>(double_click(slice_item));
  ASSERT_NE(slice_form, nullptr);
  EXPECT_EQ(slice_form->LowLbl->text(), "Base");
  EXPECT_EQ(slice_form->PositionTb->value(), 100);
  // Moving the bar shifts the slice at once, without Apply. Half of the way between indices 0 and
  // 2 is index 1.
  slice_form->PositionTb->setValue(50);
  EXPECT_EQ(slice->SliceIndex(), 1);
  EXPECT_EQ(slice_form->windowTitle().toStdString(), "Color Slice Options - " + slice_item->Text);
  slice_form->PositionTb->setValue(100);
  EXPECT_EQ(slice->SliceIndex(), 2);
  // The fields shown depend on the chosen style: points offer a size and no line width.
  slice_form->Draw.StyleCmb->setCurrentIndex(ftPoints);
  EXPECT_TRUE(slice_form->Draw.PointSizeEd->isVisibleTo(slice_form));
  EXPECT_FALSE(slice_form->Draw.LineWidthEd->isVisibleTo(slice_form));
  slice_form->CloseClick();
  EXPECT_EQ(slice->FillType, ftPoints);

  reopen();
  item = find_kind(td3DColor);
  ASSERT_NE(item, nullptr);
  auto& read = dynamic_cast<T3DColorModel&>(*item->Data());
  EXPECT_EQ(read.ModelType, mtNone);
  EXPECT_TRUE(read.ColorFilter);
  // False stands for the exclusive choice made in the form.
  EXPECT_FALSE(read.Include);
  EXPECT_EQ(read.ToleranceRange, 5);
  TSceneTreeItem* read_slice = find_kind(tdColorSlice);
  ASSERT_NE(read_slice, nullptr);
  EXPECT_EQ(dynamic_cast<T3DColorSlice*>(read_slice->Data())->FillType, ftPoints);
  // A hidden model (type 3) opens on "Hidden".
  auto* again = dynamic_cast<TColorModelFrm*>(Show_Object_Options(*frame, item));
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->Draw.StyleCmb->currentText(), "Hidden");
}

// The same filter box as in the colour model's form, this time on a vertical panel and with the
// inclusive choice. Closing is the one step that stores the settings here, and they are checked
// both on the object and after a reread.
TEST_F(ObjectDialogTest, TrueColourFenceOptions) {
  const std::string grid_file =
      save_grid("panel.OvGrd", [](int i, int) { return i < 5 ? double(0x0000FF) : double(0x00FF00); });
  open_viewer([&](s3d_object& writer) {
    writer.vcgrid(writer.DataNode, "Panel", grid_file, {0, 50, 100}, {100, 50, 0}, 0, 16777215, false, 0, 0);
  });
  TSceneTreeItem* item = find_kind(tdVertColorGrid);
  ASSERT_NE(item, nullptr);
  auto& fence = dynamic_cast<T3DVerticalColorGrid&>(*item->Data());
  auto* form = dynamic_cast<TColorFenceFrm*>(double_click(item));
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->windowTitle().toStdString(), "Color Fence Options - " + item->Text);
  EXPECT_TRUE(form->OutlineGb->isHidden());
  form->Draw.StyleCmb->setCurrentIndex(ftWire);
  form->FilterBox->EnabledCb->setChecked(true);
  form->FilterBox->InclusiveRb->setChecked(true);
  form->FilterBox->ColorBtn->Set_Color(0x00FF00);
  form->FilterBox->ToleranceEd->setValue(10);
  form->CloseClick();
  EXPECT_EQ(fence.FillType, ftWire);
  EXPECT_TRUE(fence.ColorFilter && fence.Include);
  reopen();
  // The lookup is repeated because the reread builds a new object; `fence` belongs to the scene
  // before it.
  auto& read = dynamic_cast<T3DVerticalColorGrid&>(*find_kind(tdVertColorGrid)->Data());
  EXPECT_EQ(read.FillType, ftWire);
  EXPECT_TRUE(read.ColorFilter);
  EXPECT_EQ(read.SelectColor(), 0x00FF00);
  EXPECT_EQ(read.ToleranceRange, 10);
}

}  // namespace object_dialog_test
