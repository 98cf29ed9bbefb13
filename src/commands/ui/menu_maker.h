#pragma once

#include <functional>
#include <string>

#include "commands/command_run.h"
#include "core/command_type.h"

class QAction;
class QString;
class QMenu;
class QObject;
class QToolBar;
class QToolButton;
class QWidget;

// Builds pull-down menus and tool-bar buttons in code from rows of (caption
// or hint, icon, command number). A menu is a flat list of rows whose
// leading blanks give the nesting: an item of level L hangs under the item
// last added at level L - 1, whatever menu that item belongs to, so one
// pull-down is built completely before the next. Every item or button made
// from a command number carries the number (QAction::data) and runs it
// through the main window's one command entry.
class TMenuMakerObject {
 public:
  explicit TMenuMakerObject(QWidget* owner);

  // A new pop-up menu owned by the builder's owner, dropped by the button.
  void Create_Pulldown(QMenu*& Popup, QToolButton* Button);
  // One item; see the class comment. An item that cannot be placed (its
  // parent level was never filled) shows "Unable to locate parent menu item
  // for <caption>" and stays unplaced. Returns the item.
  QAction* Add_To_Pulldown(QMenu* Menu, const std::string& caption, int icon, TOvCommandType command,
                           QAction* AnAction = nullptr);
  // An item bound to an action at an explicit level (0 = Menu's top level).
  QAction* Add_To_Pulldown(QMenu* Menu, int Level, QAction* Action);
  // A button whose hint is the text, tag the command, running it through
  // the main window.
  QToolButton* Add_To_Toolbar(QToolBar* toolbar, const std::string& hint, int icon, TOvCommandType command);
  QToolButton* Add_To_Toolbar(QToolBar* toolbar, QAction* Action);

  // The nesting level of a caption: its leading blanks, never counting the
  // last character.
  static int Caption_Level(const std::string& caption);

 private:
  QAction* parent_for(int level) const;
  bool place(QMenu* Menu, int level, QAction* item);

  QWidget* owner;
  QAction* previous_level_parent[6] = {};
};

// Disables the item and gives it that tip (after the hint, when there is
// one) when the command is not built; leaves it alone otherwise.
void Show_Whether_Built(QAction* item, TOvCommandType command, const QString& hint);

// The number every menu item the builders make is named after ("c0", "c1"
// ...); counts for the whole run.
int Menu_Item_Counter();

// The command number an item or button carries; -1 for none.
int Menu_Item_Command(const QAction* item);

// The main window's command entry, which command items and buttons call with
// themselves as sender, and its edit actions (cut, copy, paste, delete),
// which items captioned "Cut", "Copy", "Paste" or "Delete" without a command
// take over. The main window registers both when it is made; without an
// entry a command item says that the main window is not available.
using TMainCommandEntry = std::function<void(QAction* sender)>;
void Set_Main_Command_Entry(TMainCommandEntry entry);
void Set_Main_Edit_Actions(QAction* cut, QAction* copy, QAction* paste, QAction* erase);

// The program-wide switches of the speed-button strips and option-tree icons.
extern bool Show_BM_Buttons;
extern bool Show_RU_Buttons;
extern bool Show_TreeMenu_Icons;
// Reads SYS SHOW_BM_BUTTONS, SHOW_RU_BUTTONS and SHOW_TREEMENU_ICONS.
void Load_Menu_Button_Settings();
// Writes SHOW_BM_BUTTONS and SHOW_RU_BUTTONS (the icon switch is read only).
void Save_Menu_Button_Settings();
