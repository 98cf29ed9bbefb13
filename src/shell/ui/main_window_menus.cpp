// The main window's menus and tool buttons, built in code from the menu data
// with one menu builder.

#include <QAction>
#include <QMenu>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>

#include "commands/ui/menu_maker.h"
#include "core/program_environment.h"
#include "core/program_variables.h"
#include "shell/main_menus.h"
#include "shell/ui/main_window.h"

namespace {

// Fills the pull-downs, page bars and project speed buttons from tables of rows, so a new entry is
// a matter of data. Build_Menus is the entry point: it makes the fixed pop-ups first, then appends
// table rows to them and builds one bar per page. Buttons, their tool-bar entries and pull-downs
// are recorded in maps keyed by name. The project actions and the bars themselves must exist
// before any of this runs.
void add_rows(TMenuMakerObject& maker, QMenu* menu, const std::vector<TMenuRow>& rows) {
  for (const TMenuRow& row : rows) maker.Add_To_Pulldown(menu, row.Caption, -1, row.Command);
}

// Decides whether a button gets its pull-down. A missing DNA counts as experimental mode off, and
// an unset SYS switch as off.
bool pulldown_built(const TPageButton& button) {
  switch (button.Condition) {
    case TPulldownCondition::Always:
      return true;
    case TPulldownCondition::Experimental_Mode:
      return DNA && DNA->Geek_Mode;
    case TPulldownCondition::Sys_Switch:
      return GetVarBool("SYS", button.Switch, false);
  }
  return false;
}

// A picture for each page button, so that the bars read at a glance; which
// picture stands for which button is the program's own choice.
QIcon button_icon(const QWidget* owner, const std::string& caption) {
  static const QStyle::StandardPixmap pictures[] = {
      QStyle::SP_FileDialogInfoView, QStyle::SP_DirOpenIcon,   QStyle::SP_FileDialogDetailedView,
      QStyle::SP_DriveHDIcon,        QStyle::SP_ComputerIcon,  QStyle::SP_FileDialogContentsView,
      QStyle::SP_DesktopIcon,        QStyle::SP_DriveNetIcon,  QStyle::SP_FileDialogListView};
  // The sum runs over unsigned bytes, so accented captions hash alike whether char is signed or
  // not, and overflow merely wraps. For "AB": 65 * 31 + 66 = 2081, and 2081 % 9 = 2, the third
  // picture. An empty caption gives the first.
  std::size_t hash = 0;
  for (char c : caption) hash = hash * 31 + static_cast<unsigned char>(c);
  return owner->style()->standardIcon(pictures[hash % (sizeof pictures / sizeof pictures[0])]);
}

// A page button at least 52 pixels wide, never narrower than its caption:
// a bar short of room moves whole buttons behind its extension arrow rather
// than squeezing captions out of sight.
class TPage_Button : public QToolButton {
 public:
  using QToolButton::QToolButton;
  QSize sizeHint() const override {
    QSize hint = QToolButton::sizeHint();
    hint.setWidth(std::max(hint.width(), 52));
    return hint;
  }
  // Returning the preferred size as the minimum too is what stops a layout from squeezing the
  // button: a 40-pixel hint becomes 52, an 80-pixel hint stays 80.
  QSize minimumSizeHint() const override { return sizeHint(); }
};

}  // namespace

// Needs the actions and the panel buttons to exist already: looking up an unknown name in
// Project_Actions would insert a null action instead of failing.
void TOV::Build_Designed_Popups() {
  Project_Folder_Pulldown = new QMenu(this);
  Project_Folder_Pulldown->setObjectName(QStringLiteral("Project_Folder_Pulldown"));
  Project_Folder_Pulldown->setToolTipsVisible(true);
  for (const char* name : {"New_Project_Action_", "Open_Project_Action_", "Recent_Project_Action_",
                           "Move_Project_Action_", "Rename_Project_Action_", "-", "Project_Users_Action_", "-",
                           "Project_Notes_Action_", "Database_Settings_Action_"}) {
    // The conversion to std::string makes this a comparison of text; two char pointers would be
    // compared by address.
    if (std::string(name) == "-")
      Project_Folder_Pulldown->addSeparator();
    else
      Project_Folder_Pulldown->addAction(Project_Actions[name]);
  }
  Project_Folder_Button->setMenu(Project_Folder_Pulldown);

  Preferences_Popup = new QMenu(this);
  Preferences_Popup->setObjectName(QStringLiteral("Preferences_Popup"));
  Preferences_Popup->addAction(General_Preferences);
  Preferences_Button->setMenu(Preferences_Popup);

  NotesPopup = new QMenu(this);
  NotesPopup->setObjectName(QStringLiteral("NotesPopup"));
  // The same action object also sits in the project folder pull-down, so a change to its text or
  // enabled state shows in both menus.
  NotesPopup->addAction(Project_Actions["Project_Notes_Action_"]);
  NotesPopup->addAction(RefreshNotes1);
}

// Each button ends in one of three ways: it triggers a project action, it is hidden because its
// condition is off, or it opens a pull-down filled from its rows.
void TOV::Build_Page_Bar(QToolBar* bar, const TPageBar& definition, TMenuMakerObject& maker) {
  bar->setIconSize(QSize(24, 24));
  for (const TPageButton& button : definition.Buttons) {
    auto* tool_button = new TPage_Button(bar);
    tool_button->setObjectName(QString::fromStdString(button.Name));
    tool_button->setText(QString::fromStdString(button.Caption));
    tool_button->setIcon(button_icon(this, button.Caption));
    tool_button->setToolButtonStyle(bar->toolButtonStyle());
    if (!button.Hint.empty()) tool_button->setToolTip(QString::fromStdString(button.Hint));
    Page_Buttons[button.Name] = tool_button;
    // The action returned by addWidget is kept because a widget in a tool bar is shown and hidden
    // through that action, not through the widget itself.
    Page_Button_Actions[button.Name] = bar->addWidget(tool_button);
    // The style set above is only a copy of the bar's current one; this connection keeps the
    // button in step when the bar changes later.
    connect(bar, &QToolBar::toolButtonStyleChanged, tool_button, &QToolButton::setToolButtonStyle);
    if (!button.Action.empty()) {
      QAction* action = Project_Actions[button.Action];
      connect(tool_button, &QToolButton::clicked, action, &QAction::trigger);
      continue;
    }
    if (!pulldown_built(button)) {
      // The hidden button stays in both button maps, but Pulldowns gets no entry, so code that
      // looks a pull-down up must expect it to be missing.
      Page_Button_Actions[button.Name]->setVisible(false);
      continue;
    }
    QMenu* pulldown = nullptr;
    maker.Create_Pulldown(pulldown, tool_button);
    pulldown->setObjectName(QString::fromStdString(button.Pulldown));
    Pulldowns[button.Pulldown] = pulldown;
    add_rows(maker, pulldown, button.Rows);
  }
}

// Build_Designed_Popups must come first, since Preferences_Popup receives further rows below its
// general entry here.
void TOV::Build_Menus() {
  Build_Designed_Popups();
  TMenuMakerObject maker(this);

  // The pop-ups of the project panel: Preferences, Window, Help.
  add_rows(maker, Preferences_Popup, Preferences_Rows());
  maker.Create_Pulldown(Window_Popup, Window_Button);
  Window_Popup->setObjectName(QStringLiteral("Window_Popup"));
  // SHOW_OCL is read once, while the menu is built; a later change of the switch does not alter
  // these rows.
  add_rows(maker, Window_Popup, Window_Rows(GetVarBool("SYS", "SHOW_OCL", false)));
  connect(Window_Popup, &QMenu::aboutToShow, this, &TOV::Window_PopupPopup);
  maker.Create_Pulldown(Help_Popup, Help_Button);
  Help_Popup->setObjectName(QStringLiteral("Help_Popup"));
  add_rows(maker, Help_Popup, Help_Rows());

  // The project speed buttons.
  for (const TMenuRow& row : Project_Button_Rows()) {
    QToolButton* button = maker.Add_To_Toolbar(Project_Bar, row.Caption, -1, row.Command);
    if (button) {
      button->setIcon(button_icon(this, row.Caption));
      button->setObjectName(QString::fromStdString("Project_" + row.Caption));
    }
  }

  // The page pull-downs: Welcome, Globrix, Borehole Manager, Utilities.
  for (const TPageBar& definition : Main_Page_Bars()) {
    // Any page index other than the three tested lands on BM_Bar, so a new page needs a branch of
    // its own.
    QToolBar* bar = definition.Page == Welcome_Page_Index     ? Welcome_Bar
                    : definition.Page == Globrix_Page_Index   ? Globrix_Bar
                    : definition.Page == Utilities_Page_Index ? Utilities_Bar
                                                              : BM_Bar;
    Build_Page_Bar(bar, definition, maker);
  }
}
