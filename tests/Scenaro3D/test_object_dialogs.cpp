// The option forms of scene objects, opened from the viewer's tree the way a
// user does (a double click on the object's item): each changes a setting,
// the object draws with it, and the setting outlives a save and a reread.

#include <gtest/gtest.h>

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
#include <QTimer>
#include <QTreeWidget>

#include <filesystem>
#include <functional>

#include "Scenaro3D/iso_surface.h"
#include "Scenaro3D/slice.h"
#include "Scenaro3D/ui/dialogs/iso_options.h"
#include "Scenaro3D/ui/dialogs/object_dialogs.h"
#include "Scenaro3D/ui/dock_form.h"
#include "Scenaro3D/ui/gl_panel.h"
#include "Scenaro3D/ui/s3d_frame.h"
#include "graphics_tables/graphics_fixture.h"
#include "graphics_tables/ui/color_button.h"
#include "modeling/block/solid.h"
#include "scene3d_output/writer/s3d_object.h"

namespace fs = std::filesystem;

namespace object_dialog_test {

constexpr int Side = 160;

// Runs `act` on the modal dialog once it shows.
void when_dialog_shows(const std::function<void(QDialog*)>& act) {
  QTimer::singleShot(0, [act] {
    if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) act(dialog);
  });
}

int count_pixels(const QImage& image, const std::function<bool(QRgb)>& test) {
  int n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (test(image.pixel(x, y))) ++n;
  return n;
}
bool reddish(QRgb p) { return qRed(p) > 150 && qGreen(p) < 90 && qBlue(p) < 90; }
bool greenish(QRgb p) { return qGreen(p) > 150 && qRed(p) < 90 && qBlue(p) < 90; }

class ObjectDialogTest : public ov_test::GraphicsTest {
 protected:
  std::unique_ptr<TSC3DMainFrm> window;
  TS3DFrm* frame = nullptr;
  std::string scene_file;

  void open_viewer(const std::function<void(s3d_object&)>& content) {
    s3d_object writer("", false);
    content(writer);
    scene_file = file("scene.Du3Z").string();
    writer.Save_To_File(scene_file);
    window = std::make_unique<TSC3DMainFrm>(nullptr);
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    frame = window->S3DFrm;
    window->show();
    frame->OpenGL->setFixedSize(Side, Side);
    QApplication::processEvents();
    frame->OpenGLResize();
    frame->OpenFile(scene_file);
    frame->NewLights.Ambient = true;
    frame->SetBackgroundColor(0xFFFFFF);
    for (const char* caption : {"Orientation", "Axes", "World Outline", "Labels"})
      frame->ReferenceItem(caption)->setCheckState(0, Qt::Unchecked);
    frame->Select_View(180, 90);
    QApplication::processEvents();
  }
  void reopen() {
    ASSERT_TRUE(frame->SaveScene(scene_file, true));
    frame->OpenFile(scene_file);
  }
  // A 3 x 3 x 3 model whose values are x + y + z (0 to 6), or all `flat`.
  std::string cube_model(const char* name, float flat = -1) {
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
  // A double click on the item in the viewer's tree.
  TObjectOpsForm* double_click(TSceneTreeItem* item) {
    QTreeWidgetItem* control = frame->ControlItem(item);
    EXPECT_NE(control, nullptr);
    emit frame->DataTV->itemDoubleClicked(control, 0);
    return Find_Object_Options(*frame, item);
  }
  QImage shot() const { return frame->GetCurrentScreen().convertToFormat(QImage::Format_RGB32); }
  void TearDown() override {
    if (frame) Close_Object_Options(*frame, nullptr);
    window.reset();
    GraphicsTest::TearDown();
  }
};

TEST_F(ObjectDialogTest, IsoSurfaceFormDocksOncePerObjectAndItsSettingsDrawAndPersist) {
  const std::string model_file = cube_model("cube.OvMod");
  open_viewer([&](s3d_object& writer) {
    writer.Solid(writer.DataNode, model_file, "Shell", true, 1, {}, 3, 6, false, 0, 0, false, -1E27);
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
  EXPECT_EQ(form->LevelTb->value(), static_cast<int>(std::lround((iso->IsoLevel() - iso->abs_gmin) * 10000 /
                                                                  iso->abs_grange)));

  // Solid red, then a level typed and left: applied at once, the enclosed
  // volume in the caption follows.
  form->ColorCmb->setCurrentIndex(0);
  form->FillColorBtn->Set_Color(0x0000FF);
  ASSERT_TRUE(form->Apply());
  EXPECT_EQ(iso->ColorType, gcSolid);
  EXPECT_GT(count_pixels(shot(), reddish), 200);
  form->VolumeCb->setChecked(true);
  const double volume_before = iso->GetVolume();
  EXPECT_TRUE(form->windowTitle().contains(" - Volume = "));
  form->LevelEd->setValue(5);
  emit form->LevelEd->editingFinished();
  EXPECT_DOUBLE_EQ(iso->IsoLevel(), 5);
  EXPECT_LT(iso->GetVolume(), volume_before);
  EXPECT_EQ(form->LevelTb->value(), 8333);
  EXPECT_TRUE(form->windowTitle().endsWith(QString::fromStdString(" - Volume = " + form->VolumeLbl->text().toStdString())));
  EXPECT_FALSE(frame->Saved());

  // The track bar writes its level into the edit.
  form->LevelTb->setValue(5000);
  EXPECT_NEAR(form->LevelEd->value(), 3, 1e-9);

  // A minimum not below the maximum stops Apply after the style settings.
  form->OpacityEd->setValue(40);
  form->MinEd->setValue(4);
  form->MaxEd->setValue(4);
  EXPECT_FALSE(form->Apply());
  EXPECT_EQ(messages.requests.back().text, "The minimum value must be less than the maximum value.");
  EXPECT_DOUBLE_EQ(iso->Transparency(), 0.4);
  EXPECT_DOUBLE_EQ(iso->gmax, 6);
  EXPECT_DOUBLE_EQ(iso->IsoLevel(), 5);
  form->MinEd->setValue(0);
  form->MaxEd->setValue(6);
  form->CapStyleCmb->setCurrentIndex(csNone);
  form->CloseClick();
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
  EXPECT_NEAR(iso->Transparency(), 0.4, 1e-6);
}

TEST_F(ObjectDialogTest, IsoSurfaceSlicesAndNullValue) {
  const std::string model_file = cube_model("cube.OvMod");
  open_viewer([&](s3d_object& writer) {
    writer.Solid(writer.DataNode, model_file, "Shell", true, 1, {}, 3, 6, false, 0, 0, false, -1E27);
  });
  auto* iso = dynamic_cast<T3DIsoSurface*>(data_item()->Data());
  auto* form = dynamic_cast<TIsoOpsFrm*>(Show_Object_Options(*frame, data_item()));
  ASSERT_NE(form, nullptr);
  // A north-south slice at x index 2 below the surface, which is hidden.
  form->SliceOrientCmb->setCurrentIndex(1);
  EXPECT_EQ(form->SliceTb->maximum(), 2);
  form->SliceTb->setValue(2);
  EXPECT_EQ(form->SliceLocLbl->text(), "20.0");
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

  // "Custom Null" with a text that is no number stays open and says so.
  std::string warning;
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
  EXPECT_DOUBLE_EQ(form->NullValue(), -99);
  ASSERT_TRUE(form->Apply());
  EXPECT_DOUBLE_EQ(iso->FNullValue, -99);
  when_dialog_shows([](QDialog* dialog) {
    dialog->findChild<QRadioButton*>("OrvaneNullRb")->setChecked(true);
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
    writer.Solid(writer.DataNode, model_file, "Flat", true, 1, {}, 2, 2, false, 0, 0, false, -1E27);
  });
  // The scene writer widens a zero range a little; a scene read from
  // elsewhere may hold it exactly.
  auto* iso = dynamic_cast<T3DIsoSurface*>(data_item()->Data());
  ASSERT_NE(iso, nullptr);
  iso->gmin = iso->gmax = 2;
  iso->grange = 0;
  auto* form = dynamic_cast<TIsoOpsFrm*>(Show_Object_Options(*frame, data_item()));
  ASSERT_NE(form, nullptr);
  EXPECT_FALSE(form->LevelGb->isEnabled());
}

}  // namespace object_dialog_test
