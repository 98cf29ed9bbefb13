/*
 * Checks the restore dialog's first selection, its refusal to go on without one and its choice by
 * a single click, with a message face that records warnings and answers Ok.
 */
#include <gtest/gtest.h>

#include <QListWidget>
#include <QPushButton>

#include "core/message_boxes.h"
#include "core/ui/restore_dialog.h"

namespace {

// Is the message face for as long as it lives. The test declares it before the dialog, so it is
// destroyed after the dialog.
class TWarnings : public IMessageFace {
 public:
  TWarnings() { Set_Message_Face(this); }
  ~TWarnings() override { Set_Message_Face(nullptr); }
  TMessageAnswer Show(const TMessageRequest& request) override {
    texts.push_back(request.text);
    return TMessageAnswer::Ok;
  }
  std::vector<std::string> texts;
};

}  // namespace

TEST(restore_dialog, shows_the_newest_backup_selected_and_insists_on_a_choice) {
  TWarnings warnings;
  TdlgRestore dialog;
  dialog.Set_Files({"Demo000.zip", "Demo001.zip", "Demo002.zip"});
  dialog.show();
  EXPECT_EQ(dialog.windowTitle(), "Restore Database Backup");
  EXPECT_EQ(dialog.Selected_File(), "Demo002.zip");

  dialog.lbxFiles->clearSelection();
  dialog.btnOk->click();
  ASSERT_EQ(warnings.texts.size(), 1u);
  EXPECT_EQ(warnings.texts[0], "Please select a file to restore.\rThe largest number should be the most recent.");
  EXPECT_TRUE(dialog.isVisible());
  // An unfinished dialog has the result Rejected too, so it is the visibility check above that
  // shows OK was refused.
  EXPECT_EQ(dialog.result(), QDialog::Rejected);

  // A click on an entry chooses it at once.
  QListWidgetItem* first = dialog.lbxFiles->item(0);
  dialog.lbxFiles->setCurrentItem(first);
  emit dialog.lbxFiles->itemClicked(first);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(dialog.Selected_File(), "Demo000.zip");
}
