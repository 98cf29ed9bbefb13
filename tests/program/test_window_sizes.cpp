// The main window and a command's options window on a laptop screen 1000
// pixels wide: each can be made small enough to fit it, and an options
// window whose size was saved on a larger screen opens inside this one.

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QScreen>

#include "commands/ui/menu_maker.h"
#include "commands/ui/super_menu_form.h"
#include "core/program_variables.h"
#include "program/program_harness.h"
#include "shell/main_menus.h"
#include "shell/ui/main_window.h"

namespace ov_program {
namespace {

// What a laptop screen of 1000 x 750 pixels leaves for a window once the
// desktop's panels and the title bar are taken off.
constexpr int small_width = 1000;
constexpr int small_height = 680;

QAction* find_command(QMenu* menu, TOvCommandType command) {
  for (QAction* action : menu->actions()) {
    if (Menu_Item_Command(action) == command) return action;
    if (action->menu())
      if (QAction* found = find_command(action->menu(), command)) return found;
  }
  return nullptr;
}

TEST_F(ProgramTest, the_main_and_options_windows_fit_a_small_screen) {
  TOV& main = open_window();
  ASSERT_TRUE(Wait_Until([&] { return main.isVisible(); }));
  // The Borehole Manager's pages count too: a stacked page's minimum holds
  // the window's minimum up even while another page shows.
  EXPECT_LE(main.minimumSize().width(), small_width);
  EXPECT_LE(main.minimumSize().height(), small_height);
  EXPECT_LE(main.minimumSizeHint().width(), small_width);
  EXPECT_LE(main.minimumSizeHint().height(), small_height);

  SetVarInt("SYS", "SECONDARY_WIDTH", 3000);
  SetVarInt("SYS", "SECONDARY_HEIGHT", 2000);
  QAction* item = nullptr;
  for (const auto& [name, pulldown] : main.Pulldowns)
    if (!item) item = find_command(pulldown, gridmap_command);
  ASSERT_NE(item, nullptr);
  item->trigger();
  TSuperMenuForm* form = nullptr;
  ASSERT_TRUE(Wait_Until([&] {
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (auto* candidate = qobject_cast<TSuperMenuForm*>(widget); candidate && candidate->isVisible()) form = candidate;
    return form != nullptr;
  }));
  const QRect work = form->screen()->availableGeometry();
  EXPECT_TRUE(work.contains(form->frameGeometry()))
      << form->frameGeometry().width() << "x" << form->frameGeometry().height();
  EXPECT_LE(form->minimumSizeHint().width(), small_width);
  EXPECT_LE(form->minimumSizeHint().height(), small_height);
  form->close();
}

}  // namespace
}  // namespace ov_program
