#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>
#include <QWidget>

#include "commands/command_run.h"
#include "commands/ui/menu_maker.h"
#include "shell/ui/program_fixture.h"

namespace {

using ov_test::TProgramEnvironment;

class MenuMakerTest : public ::testing::Test {
 protected:
  QWidget owner;
  std::vector<QAction*> ran;
  QAction cut{QStringLiteral("Cut")}, copy{QStringLiteral("Copy")}, paste{QStringLiteral("Paste")},
      erase{QStringLiteral("Delete")};

  void SetUp() override {
    TProgramEnvironment::Face->requests.clear();
    Set_Main_Command_Entry([this](QAction* sender) { ran.push_back(sender); });
    Set_Main_Edit_Actions(&cut, &copy, &paste, &erase);
  }
  void TearDown() override {
    Set_Main_Command_Entry(nullptr);
    Set_Main_Edit_Actions(nullptr, nullptr, nullptr, nullptr);
  }
};

TEST_F(MenuMakerTest, leading_blanks_nest_items_under_the_last_item_one_level_up) {
  EXPECT_EQ(TMenuMakerObject::Caption_Level("   "), 2);  // the last character never counts
  EXPECT_EQ(TMenuMakerObject::Caption_Level("  Simple ..."), 2);
  EXPECT_EQ(TMenuMakerObject::Caption_Level("Icons"), 0);

  // Any command that has no engine in this build serves as the disabled
  // item; the list shrinks as engines come, so it is looked up.
  TOvCommandType unbuilt = undefined_command;
  for (int c = 1; c < Command_Count && unbuilt == undefined_command; ++c)
    if (!Command_Built(static_cast<TOvCommandType>(c)) && !Command_Has_No_Case(static_cast<TOvCommandType>(c)))
      unbuilt = static_cast<TOvCommandType>(c);
  ASSERT_NE(unbuilt, undefined_command);

  TMenuMakerObject maker(&owner);
  QMenu first, other;
  QAction* icons = maker.Add_To_Pulldown(&first, "Icons", -1, undefined_command);
  QAction* simple = maker.Add_To_Pulldown(&other, " Simple ...", 3, unbuilt);
  QAction* separator = maker.Add_To_Pulldown(&other, " -", -1, undefined_command);
  maker.Add_To_Pulldown(&first, "Circles", -1, undefined_command);
  ASSERT_NE(icons->menu(), nullptr);
  // The level-1 item lands under the level-0 item, whatever menu was given.
  EXPECT_EQ(icons->menu()->actions(), (QList<QAction*>{simple, separator}));
  EXPECT_TRUE(other.actions().isEmpty());
  EXPECT_TRUE(separator->isSeparator());
  // With a caption the style draws the "-" beside the line.
  EXPECT_TRUE(separator->text().isEmpty());
  EXPECT_EQ(simple->text(), QStringLiteral("Simple ..."));
  EXPECT_EQ(first.actions().size(), 2);

  // A command item runs through the main window's entry, carrying its number;
  // this one's command is not built, so its item is disabled and says so.
  EXPECT_FALSE(simple->isEnabled());
  EXPECT_EQ(simple->toolTip().toStdString(), Not_Built_Tip);
  QAction* about = maker.Add_To_Pulldown(&first, "About ...", -1, about_command);
  ASSERT_TRUE(about->isEnabled());
  about->trigger();
  ASSERT_EQ(ran.size(), 1u);
  EXPECT_EQ(Menu_Item_Command(ran[0]), about_command);
}

TEST_F(MenuMakerTest, an_item_without_a_parent_is_refused_and_still_counted) {
  TMenuMakerObject maker(&owner);
  QMenu menu;
  const int before = Menu_Item_Counter();
  QAction* orphan = maker.Add_To_Pulldown(&menu, "  Deep", -1, about_command);
  EXPECT_TRUE(TProgramEnvironment::Face->saw("Unable to locate parent menu item for Deep"));
  EXPECT_TRUE(menu.actions().isEmpty());
  EXPECT_EQ(Menu_Item_Counter(), before + 1);
  EXPECT_EQ(orphan->objectName(), QStringLiteral("c%1").arg(before));
  // A second builder continues the count: names never repeat.
  TMenuMakerObject second(&owner);
  QAction* next = second.Add_To_Pulldown(&menu, "Next", -1, about_command);
  EXPECT_EQ(next->objectName(), QStringLiteral("c%1").arg(before + 1));
}

TEST_F(MenuMakerTest, edit_captions_without_a_command_become_the_main_edit_actions) {
  TMenuMakerObject maker(&owner);
  QMenu menu;
  EXPECT_EQ(maker.Add_To_Pulldown(&menu, "COPY", -1, undefined_command), &copy);
  EXPECT_EQ(maker.Add_To_Pulldown(&menu, "delete", -1, undefined_command), &erase);
  QAction* longer = maker.Add_To_Pulldown(&menu, "Copy all", -1, undefined_command);
  EXPECT_NE(longer, &copy);
  // With a command the caption does not matter.
  QAction* command = maker.Add_To_Pulldown(&menu, "Paste", -1, about_command);
  EXPECT_NE(command, &paste);
}

TEST_F(MenuMakerTest, a_tool_button_carries_its_hint_and_command_and_without_a_main_window_says_so) {
  TMenuMakerObject maker(&owner);
  QToolBar bar(&owner);
  QToolButton* button = maker.Add_To_Toolbar(&bar, "Backup", -1, backup_database_command);
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->toolTip(), QStringLiteral("Backup"));
  button->click();
  ASSERT_EQ(ran.size(), 1u);
  EXPECT_EQ(Menu_Item_Command(ran[0]), backup_database_command);

  Set_Main_Command_Entry(nullptr);
  TProgramEnvironment::Boxes->boxes.clear();
  button->click();
  EXPECT_EQ(ran.size(), 1u);
  EXPECT_TRUE(TProgramEnvironment::Boxes->saw("not available yet"));
}

}  // namespace
