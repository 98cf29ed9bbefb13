// The block-model slice editor on a small model: an edited slice written
// back when another slice of the same kind is chosen, and leaving the
// window (by Escape or by closing it) with unsaved edits: Cancel keeps the
// window and its edits, a save that cannot be written keeps them too, and
// a model name of no file starts the window without a model.

#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "commands/settings_fixture.h"
#include "modeling/modeling_fixture.h"
#include "grid_tools/ui/grid_edit_frame.h"
#include "grid_tools/ui/solid_edit_form.h"
#include "modeling/block/block_model_tools.h"
#include "modeling/block/solid.h"

namespace solid_edit_test {

namespace fs = std::filesystem;

// 3 x 2 x 2 voxels of 10 m, voxel (x, y, z) = x + 10 y + 100 z.
void write_slices_model(const std::string& name) {
  TSolid solid;
  solid.X_Nodes = 3;
  solid.Y_Nodes = 2;
  solid.Z_Nodes = 2;
  solid.x_max = 20;
  solid.y_max = 10;
  solid.z_max = 10;
  solid.x_spacing = solid.y_spacing = solid.z_spacing = 10;
  solid.Initialize(0);
  for (std::int32_t x = 0; x < 3; ++x)
    for (std::int32_t y = 0; y < 2; ++y)
      for (std::int32_t z = 0; z < 2; ++z) solid.Save_Node(x, y, z, static_cast<float>(x + 10 * y + 100 * z));
  ASSERT_TRUE(solid.save_model(name));
}

TSolid read_model(const std::string& name) {
  TSolid solid;
  std::string file = name;
  EXPECT_TRUE(solid.Load_Model(file, true)) << name;
  return solid;
}

// Presses a button of the save question whenever it opens; counts the
// questions seen.
struct TSaveQuestion {
  int asked = 0;
  QMessageBox::StandardButton button = QMessageBox::Cancel;
  QTimer timer;
  TSaveQuestion() {
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [this] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box || !box->text().contains(QStringLiteral("has not been saved"))) return;
      ++asked;
      box->button(button)->click();
    });
    timer.start();
  }
};

// The editor reads its view settings through the shipped menu table; the
// slices' grids ask the project for its units.
class SolidEditSettings : public ov_test::SettingsTest {
 protected:
  ov_test::TFake_Project project;

  void TearDown() override {
    Set_Modeling_Services(nullptr);
    SettingsTest::TearDown();
  }
  void SetUp() override {
    Set_Modeling_Services(&project);
    const char* shipped = std::getenv("OV_TABLES");
    ASSERT_NE(shipped, nullptr);
    const std::string table = ov_test::read_file(fs::path(shipped) / "menus.txt");
    SettingsTest::SetUp();
    write_table(table);
    // The editor's instructions come from the installed help pages.
    const fs::path help = fs::path(DNA->Help_File_Path).parent_path();
    fs::create_directories(help);
    ov_test::write_file(help / "index.htm", "<html></html>");
    ov_test::write_file(help / "grid_editor.htm", "<html></html>");
  }
};

class SolidEditFormTest : public SolidEditSettings {
 protected:
  QTemporaryDir folder;
  std::string name;
  std::unique_ptr<TSolidEditForm> form;

  void TearDown() override {
    form.reset();
    SolidEditSettings::TearDown();
  }
  void SetUp() override {
    SolidEditSettings::SetUp();
    name = (fs::path(folder.path().toStdString()) / "Slices.OvMod").string();
    write_slices_model(name);
    form = std::make_unique<TSolidEditForm>(name);
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
  }
  // Sets voxel (x, y) of the open slice in the editor's grid.
  void edit(std::int32_t x, std::int32_t y, double value) {
    form->EditFrame->grid.Save_Node(x, y, value);
    form->EditFrame->grid_has_been_changed = true;
  }
  void choose(TSlice type, std::int32_t index) { form->SliceTree->setCurrentItem(form->Slice_Item(type, index)); }
};

// Level 1 edited, level 0 chosen: level 1 is in the model, unsaved; the
// next section, a north-south one, shows the edit in its own slice.
TEST_F(SolidEditFormTest, another_slice_of_the_same_kind_takes_the_edit_into_the_model) {
  ASSERT_TRUE(form->ModelLoaded);
  choose(sHorz, 1);
  EXPECT_EQ(form->EditFrame->grid.Node(2, 1), 112);
  edit(2, 1, 500);
  choose(sHorz, 0);
  EXPECT_TRUE(form->ModelChanged);
  EXPECT_EQ(form->EditFrame->grid.Node(2, 1), 12);
  EXPECT_EQ(form->Model->node(2, 1, 1), 500);
  choose(sVertNS, 2);
  // The section of column 2: y across, z up.
  EXPECT_EQ(form->EditFrame->grid.Node(1, 1), 500);
  EXPECT_EQ(read_model(name).node(2, 1, 1), 112) << "nothing is saved before the user asks";
}

// Escape with an edited slice asks; Cancel keeps the window and the edit,
// Yes saves it and lets the window go.
TEST_F(SolidEditFormTest, escape_with_unsaved_edits_asks_and_cancel_keeps_them) {
  choose(sHorz, 0);
  edit(0, 0, -5);
  TSaveQuestion question;
  question.button = QMessageBox::Cancel;
  QTest::keyClick(form.get(), Qt::Key_Escape);
  EXPECT_EQ(question.asked, 1);
  EXPECT_TRUE(form->isVisible());
  EXPECT_TRUE(form->ModelChanged);
  EXPECT_EQ(form->Model->node(0, 0, 0), -5);

  question.button = QMessageBox::Yes;
  QTest::keyClick(form.get(), Qt::Key_Escape);
  EXPECT_EQ(question.asked, 2);
  EXPECT_FALSE(form->isVisible());
  EXPECT_FALSE(form->ModelChanged);
  EXPECT_EQ(read_model(name).node(0, 0, 0), -5);
}

// A model whose file cannot be written stays unsaved and the window stays
// open when the user asked to save on leaving.
TEST_F(SolidEditFormTest, a_save_that_fails_keeps_the_window_and_its_edits) {
  choose(sVertEW, 1);
  edit(0, 0, 77);
  // A folder that is a file: no one can write there, root included.
  const fs::path not_a_folder = fs::path(folder.path().toStdString()) / "plain.txt";
  std::ofstream(not_a_folder) << "text";
  form->ModelName = (not_a_folder / "Slices.OvMod").string();
  TSaveQuestion question;
  question.button = QMessageBox::Yes;
  form->close();
  EXPECT_EQ(question.asked, 1);
  EXPECT_TRUE(form->isVisible());
  EXPECT_TRUE(form->ModelChanged);
  question.button = QMessageBox::No;
  form->close();
  EXPECT_FALSE(form->isVisible());
}

TEST_F(SolidEditSettings, a_model_name_of_no_file_starts_without_a_model) {
  QTemporaryDir folder;
  TSolidEditForm form((fs::path(folder.path().toStdString()) / "None.OvMod").string());
  EXPECT_FALSE(form.ModelLoaded);
  EXPECT_TRUE(form.ModelName.empty());
  EXPECT_EQ(form.SliceTree->topLevelItem(0)->childCount(), 0);
  EXPECT_FALSE(form.EditFrame->statistics_->isEnabled());
}

}  // namespace solid_edit_test
