// The voxel editor on a small continuous model: what it shows on opening,
// the cut's buttons at their ends, voxels set by clicks and by a line fill
// of two picks, and saving and closing without losing edits.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <filesystem>
#include <functional>
#include <memory>

#include "core/ranges.h"
#include "grid_tools/ui/voxel_editor_window.h"
#include "modeling/block/solid.h"

namespace {

namespace fs = std::filesystem;

// 4 x 3 x 2 voxels of 10 m from (0, 0, 0), voxel (x, y, z) = x + 10 y +
// 100 z, voxel (1, 0, 1) null.
void write_model(const std::string& name) {
  TSolid solid;
  solid.X_Nodes = 4;
  solid.Y_Nodes = 3;
  solid.Z_Nodes = 2;
  solid.x_spacing = solid.y_spacing = solid.z_spacing = 10;
  solid.Initialize(0);
  for (std::int32_t x = 0; x < 4; ++x)
    for (std::int32_t y = 0; y < 3; ++y)
      for (std::int32_t z = 0; z < 2; ++z) solid.Save_Node(x, y, z, static_cast<float>(x + 10 * y + 100 * z));
  solid.Save_Node(1, 0, 1, -1E27f);
  ASSERT_TRUE(solid.save_model(name));
}

// Answers the next modal window the handler takes, whenever it opens.
void answer(const std::function<bool(QWidget*)>& handler) {
  auto* timer = new QTimer;
  timer->setInterval(20);
  QObject::connect(timer, &QTimer::timeout, [timer, handler] {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal && handler(modal)) timer->deleteLater();
  });
  timer->start();
}

void click_message_button(const char* text_part, QMessageBox::StandardButton button) {
  answer([text_part, button](QWidget* w) {
    auto* box = qobject_cast<QMessageBox*>(w);
    if (!box || !box->text().contains(QString::fromUtf8(text_part))) return false;
    box->button(button)->click();
    return true;
  });
}

class VoxelEditorWindowTest : public ::testing::Test {
 protected:
  QTemporaryDir folder;
  std::string name;
  std::unique_ptr<TLegoForm> form;

  void SetUp() override {
    name = (fs::path(folder.path().toStdString()) / "Lego.OvMod").string();
    write_model(name);
    form = std::make_unique<TLegoForm>();
    form->resize(900, 700);
    ASSERT_TRUE(form->initialize(name, 0, 0));
    form->show();
    QApplication::processEvents();
  }

  // The pixel centre of a painted face of the voxel.
  QPoint face_of(std::int32_t x, std::int32_t y, std::int32_t z) {
    form->create_diagram();
    for (const TPointType& r : form->voxel_points)
      if (r.x_node == x && r.y_node == y && r.z_node == z) return {r.x_local, r.y_local};
    ADD_FAILURE() << "no face of " << x << " " << y << " " << z;
    return {};
  }

  static float saved_node(const std::string& file, std::int32_t x, std::int32_t y, std::int32_t z) {
    TSolid solid;
    std::string name = file;
    EXPECT_TRUE(solid.Load_Model(name, true));
    return solid.node(x, y, z);
  }
};

TEST_F(VoxelEditorWindowTest, OpensWithTheModelsStatisticsBarsAndNoLogsForContinuousValues) {
  EXPECT_EQ(form->windowTitle().toStdString(), "Editing: " + name);
  EXPECT_EQ(form->TotalNodesText->text(), "24");
  EXPECT_EQ(form->LayerNodesText->text(), "12");
  EXPECT_EQ(form->MemoryText->text(), "192 bytes");
  // The projection starts at skew 0.25, exaggeration 0.75 and tilt 0.25;
  // the bars in the middle of their ranges (halves toward zero).
  EXPECT_DOUBLE_EQ(form->view.skew, 0.25);
  EXPECT_DOUBLE_EQ(form->view.exag, 0.75);
  EXPECT_DOUBLE_EQ(form->view.tilt, 0.25);
  EXPECT_EQ(form->Xbar->maximum(), 3);
  EXPECT_EQ(form->view.x_bench, 1);
  EXPECT_EQ(form->Ybar->minimum(), -1);
  EXPECT_EQ(form->view.y_bench, 0);
  EXPECT_EQ(form->Zbar->minimum(), -1);
  EXPECT_EQ(form->view.z_bench, 0);
  EXPECT_TRUE(form->PickFromGroup->isHidden());
  EXPECT_TRUE(form->Show_Logs_->isHidden());
  EXPECT_FALSE(form->Show_Logs_->isChecked());
  EXPECT_TRUE(form->Edit_Button_->isHidden());
  EXPECT_FALSE(form->ColorTracker->isHidden());
  EXPECT_FALSE(form->modified);
}

// Y down from row 0 goes to -1 (no cut in y) with the bar left at 0, and
// stays there; Y up stops at the last row but one; X and Z stop at their ends.
TEST_F(VoxelEditorWindowTest, BenchButtonsStopAtTheirEnds) {
  form->Y_Down_->click();
  EXPECT_EQ(form->view.y_bench, -1);
  EXPECT_EQ(form->Ybar->value(), 0);
  form->Y_Down_->click();
  EXPECT_EQ(form->view.y_bench, -1);
  // Without a cut the whole south face shows: every voxel of row 0.
  form->create_diagram();
  int south = 0;
  for (const TPointType& r : form->voxel_points) south += r.y_node == 0;
  EXPECT_GE(south, 8);
  for (int k = 0; k < 4; ++k) form->Y_Up_->click();
  EXPECT_EQ(form->view.y_bench, 1);
  EXPECT_EQ(form->Ybar->value(), -1);
  for (int k = 0; k < 5; ++k) form->X_Right_->click();
  EXPECT_EQ(form->view.x_bench, 3);
  for (int k = 0; k < 5; ++k) form->X_Left_->click();
  EXPECT_EQ(form->view.x_bench, 0);
  for (int k = 0; k < 3; ++k) form->Z_Up_->click();
  EXPECT_EQ(form->view.z_bench, 1);
  EXPECT_EQ(form->Zbar->value(), -1);
  for (int k = 0; k < 3; ++k) form->Z_Down_->click();
  EXPECT_EQ(form->view.z_bench, 0);
}

// The read-out names a null voxel "NULL"; a click sets the voxel under the
// mouse to the typed value, another to null, and text that is no number
// writes a null too; two picks fill the line between them.
TEST_F(VoxelEditorWindowTest, ClicksAndALineFillSetVoxels) {
  // The cut removes nothing above level 1, so the top faces of level 1 show.
  form->Z_Up_->click();
  form->PicMouseMove(face_of(1, 0, 1));
  EXPECT_EQ(form->GValueText->text(), "NULL");
  EXPECT_EQ(form->XNodeText->text(), "1");

  form->OtherButton->setChecked(true);
  form->OtherValue->setText(QStringLiteral("42.5"));
  QTest::mouseClick(form->Pic, Qt::LeftButton, Qt::NoModifier, face_of(0, 0, 1));
  EXPECT_EQ(form->solid.node(0, 0, 1), 42.5f);
  EXPECT_TRUE(form->modified);
  form->OtherValue->setText(QStringLiteral("forty"));
  QTest::mouseClick(form->Pic, Qt::LeftButton, Qt::NoModifier, face_of(2, 0, 1));
  EXPECT_TRUE(Is_No_Data(form->solid.node(2, 0, 1)));
  form->NullButton->setChecked(true);
  QTest::mouseClick(form->Pic, Qt::LeftButton, Qt::NoModifier, face_of(3, 0, 1));
  EXPECT_TRUE(Is_No_Data(form->solid.node(3, 0, 1)));

  form->OtherButton->setChecked(true);
  form->OtherValue->setText(QStringLiteral("7"));
  form->MultipointMode->setChecked(true);
  EXPECT_FALSE(form->MultiPointGroup->isHidden());
  QTest::mouseClick(form->Pic, Qt::LeftButton, Qt::NoModifier, face_of(0, 2, 1));
  QTest::mouseClick(form->Pic, Qt::LeftButton, Qt::NoModifier, face_of(3, 2, 1));
  EXPECT_EQ(form->MultipointMode->text(), "Multipoint (2)");
  ASSERT_EQ(form->p.size(), 2u);
  form->DoneButton->click();
  for (std::int32_t x = 0; x < 4; ++x) EXPECT_EQ(form->solid.node(x, 2, 1), 7.0f) << x;
  EXPECT_EQ(form->solid.node(0, 1, 1), 110.0f);
  EXPECT_TRUE(form->p.empty());
  EXPECT_EQ(form->MultipointMode->text(), "Multiple Points");
}

// Save writes the edits; closing asks, and a cancelled Save As keeps the
// window open with the edits; answering No closes without writing.
TEST_F(VoxelEditorWindowTest, SavingAndClosingLoseNoEdits) {
  form->solid.Save_Node(2, 1, 0, 5.5f);
  form->modified = true;
  form->Save_->trigger();
  EXPECT_FALSE(form->modified);
  EXPECT_EQ(saved_node(name, 2, 1, 0), 5.5f);

  form->solid.Save_Node(2, 1, 0, 6.5f);
  form->modified = true;
  click_message_button("Save your changes?", QMessageBox::Yes);
  answer([](QWidget* w) {
    auto* dialog = qobject_cast<QFileDialog*>(w);
    if (!dialog) return false;
    dialog->reject();
    return true;
  });
  form->close();
  EXPECT_TRUE(form->isVisible());
  EXPECT_TRUE(form->modified);
  EXPECT_EQ(saved_node(name, 2, 1, 0), 5.5f);

  // Save As under a previous version's extension writes this version's
  // model under its own extension.
  const std::string old_name = (fs::path(folder.path().toStdString()) / "Copy.mod").string();
  const std::string new_name = (fs::path(folder.path().toStdString()) / "Copy.OvMod").string();
  answer([&old_name](QWidget* w) {
    auto* dialog = qobject_cast<QFileDialog*>(w);
    if (!dialog) return false;
    dialog->selectFile(QString::fromStdString(old_name));
    // selectFile leaves the name field alone while it has the keyboard
    // focus; the name is then typed into it, as a user would.
    if (auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
      field->setText(QStringLiteral("Copy.mod"));
    static_cast<QDialog*>(dialog)->accept();
    return true;
  });
  EXPECT_TRUE(form->Save_As_Execute());
  EXPECT_EQ(form->solid_name, new_name);
  EXPECT_FALSE(fs::exists(old_name));
  EXPECT_EQ(saved_node(new_name, 2, 1, 0), 6.5f);

  form->solid.Save_Node(0, 0, 0, 99);
  form->modified = true;
  click_message_button("Save your changes?", QMessageBox::No);
  form->close();
  EXPECT_FALSE(form->isVisible());
  EXPECT_EQ(saved_node(new_name, 0, 0, 0), 0.0f);
}

// Reload asks before it drops edits; a No keeps them.
TEST_F(VoxelEditorWindowTest, ReloadAsksBeforeDroppingEdits) {
  form->solid.Save_Node(3, 2, 1, -4);
  form->modified = true;
  click_message_button("Discard your changes", QMessageBox::No);
  form->Reload_->trigger();
  EXPECT_EQ(form->solid.node(3, 2, 1), -4.0f);
  click_message_button("Discard your changes", QMessageBox::Yes);
  form->Reload_->trigger();
  EXPECT_EQ(form->solid.node(3, 2, 1), 123.0f);
  EXPECT_FALSE(form->modified);
}

}  // namespace
