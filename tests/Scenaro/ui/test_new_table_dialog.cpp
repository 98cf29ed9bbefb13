// The new-table dialog as a user answers it: blanks around a new name stay,
// an existing name (in any letter case) asks before it is overwritten and
// then comes back trimmed, an empty name is refused, Cancel keeps the name.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <string>
#include <vector>

#include "Scenaro/ui/new_table_dialog.h"
#include "core/message_boxes.h"

namespace {

// Answers every question with the answer set, remembering the texts.
class TAnsweringFace : public IMessageFace {
 public:
  TMessageAnswer answer = TMessageAnswer::Yes;
  std::vector<std::string> texts;
  TMessageAnswer Show(const TMessageRequest& request) override {
    texts.push_back(request.text);
    return request.yes_no ? answer : TMessageAnswer::Ok;
  }
};

class NewTableDialogTest : public ::testing::Test {
 protected:
  TAnsweringFace face;
  void SetUp() override { Set_Message_Face(&face); }
  void TearDown() override { Set_Message_Face(nullptr); }

  // Types the text into the open dialog and presses OK (or Cancel); a
  // dialog still open after OK is cancelled.
  bool ask(const std::string& typed, std::string& name, bool& exists, bool cancel = false) {
    QTimer::singleShot(0, [typed, cancel] {
      auto* form = dynamic_cast<TNewTableFrm*>(QApplication::activeModalWidget());
      ASSERT_NE(form, nullptr);
      EXPECT_EQ(form->windowTitle().toStdString(), "New Polygon Table");
      form->TablenameEd->setText(QString::fromStdString(typed));
      (cancel ? form->BitBtn2 : form->BitBtn1)->click();
      if (form->isVisible()) form->reject();
    });
    return Ask_New_Table_Name(nullptr, "Polygon", name, {"Parcels", "Roads"}, exists);
  }
};

TEST_F(NewTableDialogTest, names_are_checked_against_the_existing_tables) {
  std::string name = "Proposed";
  bool exists = true;
  ASSERT_TRUE(ask("  Lakes ", name, exists));
  EXPECT_EQ(name, "  Lakes ");
  EXPECT_FALSE(exists);
  EXPECT_TRUE(face.texts.empty());

  ASSERT_TRUE(ask(" roads ", name, exists));
  EXPECT_EQ(name, "roads");
  EXPECT_TRUE(exists);
  EXPECT_EQ(face.texts, (std::vector<std::string>{"Do you want to over write an existing table?"}));

  // No to the overwrite keeps the dialog open: the user then cancels.
  face.answer = TMessageAnswer::No;
  name = "Kept";
  EXPECT_FALSE(ask("Parcels", name, exists));
  EXPECT_EQ(name, "Kept");

  face.texts.clear();
  EXPECT_FALSE(ask("   ", name, exists));
  EXPECT_EQ(face.texts, (std::vector<std::string>{"Enter a valid table name."}));
  EXPECT_FALSE(ask("Lakes", name, exists, true));
  EXPECT_EQ(name, "Kept");
}

}  // namespace
