#include "commands/ui/menu_maker.h"

#include <QAction>
#include <QMenu>
#include <QPointer>
#include <QToolBar>
#include <QToolButton>
#include <QWidget>

#include "commands/command_run.h"
#include "commands/command_services.h"
#include "core/message_boxes.h"
#include "core/program_variables.h"
#include "core/service_slots.h"
#include "core/text_conversions.h"
#include "core/text_utilities.h"
#include "core/zardoz.h"

bool Show_BM_Buttons = false;
bool Show_RU_Buttons = false;
bool Show_TreeMenu_Icons = false;

namespace {

int item_counter = 0;
TMainCommandEntry main_command_entry;
QPointer<QAction> edit_actions[4];
[[maybe_unused]] const bool command_entry_slot =
    Register_Window_Slot("Main_Command_Entry", [] { return static_cast<bool>(main_command_entry); });
[[maybe_unused]] const bool edit_actions_slot = Register_Window_Slot("Main_Edit_Actions", [] {
  for (const QPointer<QAction>& action : edit_actions)
    if (!action) return false;
  return true;
});

// The icon index of the shared icon list, kept on the item for whoever draws
// the pictures.
constexpr const char* Icon_Property = "icon_index";
// Set on an item disabled because its command is not built.
constexpr const char* Not_Built_Property = "not_built";


void run_through_main_window(QAction* item) {
  if (main_command_entry)
    main_command_entry(item);
  else
    Zardoz_Error(Not_Available_Text("The main window (for command " + std::to_string(Menu_Item_Command(item)) + ")"));
}

QAction* edit_action_for(const std::string& caption) {
  static const char* const names[] = {"cut", "copy", "paste", "delete"};
  for (int k = 0; k < 4; ++k)
    if (Texts_Equal(caption, names[k], false)) return edit_actions[k];
  return nullptr;
}

}  // namespace

// An item of a command this build cannot run keeps its place, so that the
// menus read as the user knows them, but cannot be chosen and says why.
void Show_Whether_Built(QAction* item, TOvCommandType command, const QString& hint) {
  if (command == undefined_command || Command_Built(command)) return;
  item->setEnabled(false);
  item->setProperty(Not_Built_Property, true);
  const QString why = QString::fromLatin1(Not_Built_Tip);
  item->setToolTip(hint.isEmpty() ? why : hint + QStringLiteral(" (") + why + QStringLiteral(")"));
  item->setStatusTip(why);
}

int Menu_Item_Counter() { return item_counter; }

int Menu_Item_Command(const QAction* item) {
  if (!item) return -1;
  bool ok = false;
  const int command = item->data().toInt(&ok);
  return ok ? (command & 0xFFFF) : -1;
}

void Set_Main_Command_Entry(TMainCommandEntry entry) { main_command_entry = std::move(entry); }

void Set_Main_Edit_Actions(QAction* cut, QAction* copy, QAction* paste, QAction* erase) {
  edit_actions[0] = cut;
  edit_actions[1] = copy;
  edit_actions[2] = paste;
  edit_actions[3] = erase;
}

TMenuMakerObject::TMenuMakerObject(QWidget* owner_) : owner(owner_) {}

int TMenuMakerObject::Caption_Level(const std::string& caption) {
  int level = 0;
  for (std::size_t k = 0; k + 1 < caption.size() && caption[k] == ' '; ++k) ++level;
  return level;
}

void TMenuMakerObject::Create_Pulldown(QMenu*& Popup, QToolButton* Button) {
  Popup = new QMenu(owner);
  if (Button) {
    Button->setMenu(Popup);
    Button->setPopupMode(QToolButton::InstantPopup);
  }
}

QAction* TMenuMakerObject::parent_for(int level) const {
  const int slot = (level >= 1 && level <= 6) ? level - 1 : 0;
  return previous_level_parent[slot];
}

bool TMenuMakerObject::place(QMenu* Menu, int level, QAction* item) {
  if (level == 0) {
    if (Menu) {
      Menu->setToolTipsVisible(true);
      Menu->addAction(item);
    }
    return Menu != nullptr;
  }
  QAction* parent = parent_for(level);
  if (!parent) {
    ShowMessage("Unable to locate parent menu item for " + item->text().toStdString());
    return false;
  }
  // An item that gets items under it becomes a sub-menu heading.
  QMenu* sub_menu = parent->menu();
  if (!sub_menu) {
    sub_menu = new QMenu(owner);
    sub_menu->setTitle(parent->text());
    sub_menu->setToolTipsVisible(true);
    parent->setMenu(sub_menu);
    // A heading opens its items, whatever its own command.
    if (parent->property(Not_Built_Property).toBool()) {
      parent->setEnabled(true);
      parent->setToolTip(QString());
      parent->setStatusTip(QString());
      parent->setProperty(Not_Built_Property, false);
    }
  }
  sub_menu->addAction(item);
  return true;
}

QAction* TMenuMakerObject::Add_To_Pulldown(QMenu* Menu, const std::string& caption, int icon, TOvCommandType command,
                                           QAction* AnAction) {
  const int level = Caption_Level(caption);
  const std::string text = Trim_Text(caption);
  QAction* item = nullptr;
  if (AnAction) {
    item = AnAction;
  } else if (command == undefined_command && edit_action_for(text)) {
    item = edit_action_for(text);
  } else {
    item = new QAction(QString::fromStdString(text), owner);
    item->setObjectName(QStringLiteral("c%1").arg(item_counter));
    item->setProperty(Icon_Property, icon);
    item->setData(static_cast<int>(command));
    if (command == undefined_command) {
      // A separator keeps no caption: the style would draw it beside the line.
      if (text == "-") {
        item->setText(QString());
        item->setSeparator(true);
      }
    } else {
      QObject::connect(item, &QAction::triggered, item, [item] { run_through_main_window(item); });
      Show_Whether_Built(item, command, QString());
    }
  }
  place(Menu, level, item);
  if (level >= 0 && level <= 5) previous_level_parent[level] = item;
  ++item_counter;
  return item;
}

QAction* TMenuMakerObject::Add_To_Pulldown(QMenu* Menu, int Level, QAction* Action) {
  if (Level == 0) {
    if (Menu) Menu->addAction(Action);
  } else {
    place(Menu, (Level >= 1 && Level <= 6) ? Level : 1, Action);
  }
  if (Level >= 0 && Level <= 5) previous_level_parent[Level] = Action;
  return Action;
}

QToolButton* TMenuMakerObject::Add_To_Toolbar(QToolBar* toolbar, const std::string& hint, int icon,
                                              TOvCommandType command) {
  auto* action = new QAction(QString::fromStdString(hint), toolbar);
  action->setToolTip(QString::fromStdString(hint));
  action->setData(static_cast<int>(command));
  action->setProperty(Icon_Property, icon);
  QObject::connect(action, &QAction::triggered, action, [action] { run_through_main_window(action); });
  Show_Whether_Built(action, command, QString::fromStdString(hint));
  toolbar->addAction(action);
  return qobject_cast<QToolButton*>(toolbar->widgetForAction(action));
}

QToolButton* TMenuMakerObject::Add_To_Toolbar(QToolBar* toolbar, QAction* Action) {
  toolbar->addAction(Action);
  return qobject_cast<QToolButton*>(toolbar->widgetForAction(Action));
}

void Load_Menu_Button_Settings() {
  Show_BM_Buttons = GetVarBool("SYS", "SHOW_BM_BUTTONS", false);
  Show_RU_Buttons = GetVarBool("SYS", "SHOW_RU_BUTTONS", false);
  Show_TreeMenu_Icons = GetVarBool("SYS", "SHOW_TREEMENU_ICONS", false);
}

void Save_Menu_Button_Settings() {
  SetVarBool("SYS", "SHOW_BM_BUTTONS", Show_BM_Buttons);
  SetVarBool("SYS", "SHOW_RU_BUTTONS", Show_RU_Buttons);
}
