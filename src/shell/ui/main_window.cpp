/*
 * Builds the program's main window, connects it to the rest of the program and carries it from
 * start to close. The constructor makes actions, layout, frames and services in that order;
 * FormShow then settles the project folder, runs a batch script if there is one and clears
 * startup_phase, while which is set Redraw_Form does nothing. Menu clicks go through RunCommand or
 * Process, and page changes end in Redraw_Form. Database events arrive through TObserver and load
 * or store the project notes. closeEvent asks the children first, then FormClose saves the state
 * and FormDestroy removes the services.
 */
#include "shell/ui/main_window.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QCursor>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScreen>
#include <QSplitter>
#include <QStackedWidget>
#include <QStyle>
#include <QTabBar>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

#include "commands/command_execution.h"
#include "commands/command_services.h"
#include "commands/script_processor.h"
#include "commands/ui/action_module.h"
#include "commands/ui/menu_maker.h"
#include "commands/ui/super_menu_form.h"
#include "core/drawing_attributes.h"
#include "core/guarded_click.h"
#include "core/file_utilities.h"
#include "core/message_boxes.h"
#include "platform/mem_ini_file.h"
#include "core/program_environment.h"
#include "core/program_information.h"
#include "core/start_up_checks.h"
#include "core/program_variables.h"
#include "core/project_file_names.h"
#include "core/text_utilities.h"
#include "core/ui/form_style.h"
#include "core/ui/interface_conveniences.h"
#include "core/ui/viewer_window_services.h"
#include "core/ui/window_helpers.h"
#include "core/zardoz.h"
#include "database/dict_data.h"
#include "database/dm.h"
#include "database/global_obj.h"
#include "datasheet/super_grid.h"
#include "datasheet_tools/ui/super_grid_frame.h"
#include "datasheet_tools/ui/super_grid_view.h"
#include "platform/system_info.h"
#include "shell/main_menus.h"
#include "shell/program_start.h"
#include "shell/ui/home_frame.h"
#include "commands/ui/hosted_pages.h"
#include "shell/ui/project_manager.h"
#include "shell/ui/rtf_text.h"
#include "shell/ui/settings_form.h"
#include "shell/ui/warning_dialogs.h"
#include "shell/url_grabber.h"

namespace {

TOV* main_window = nullptr;

QString q(const std::string& text) { return QString::fromStdString(text); }

// The tab of each page; the page index 3 is not used.
int tab_of_page(int page) { return page == BM_Page_Index ? 3 : page; }
// The inverse of tab_of_page: tab 3 stands for BM_Page_Index, tabs 0 to 2 are their own page
// index. Code that talks to Primary_Page_Control needs the tab, while settings and page switches
// use the page index.
int page_of_tab(int tab) { return tab == 3 ? BM_Page_Index : tab; }

TOvCommandType page_command(int page) {
  switch (page) {
    case Welcome_Page_Index:
      return welcome_command;
    case Globrix_Page_Index:
      return globrix_command;
    case Utilities_Page_Index:
      return utilities_command;
    case BM_Page_Index:
      return borehole_manager_command;
    default:
      return undefined_command;
  }
}

// A plain page in place of a frame that a later part of the program brings.
QWidget* placeholder(QWidget* parent, const QString& what) {
  auto* label = new QLabel(what + QStringLiteral(" is not available yet in this build."), parent);
  label->setAlignment(Qt::AlignCenter);
  label->setObjectName(QStringLiteral("Placeholder"));
  return label;
}

// The project drop-down: its list is filled just before it drops down.
class TProjectCombo : public QComboBox {
 public:
  using QComboBox::QComboBox;
  std::function<void()> OnDropDown;
  void showPopup() override {
    if (OnDropDown) OnDropDown();
    QComboBox::showPopup();
  }
  // Refilling the list can leave no entry current. If the user then closes it without choosing,
  // the first entry is made current, so the box does not stay blank; an empty list is left as it
  // is.
  void hidePopup() override {
    QComboBox::hidePopup();
    if (currentIndex() < 0 && count() > 0) setCurrentIndex(0);
  }
};

}  // namespace

TOV* OV_Main_Window() { return main_window; }

// Passes connection events from dm on to the window. dm is handed a shared pointer to this object,
// so it may outlive the window; the guarded m_window then reads null and the event is dropped.
class TOV::TObserver : public IObserver {
 public:
  explicit TObserver(TOV* window) : m_window(window) {}
  void Update(IConnectionController*, TConnectionOperation operation) override {
    if (m_window) m_window->Database_Changed(operation);
  }
  QPointer<TOV> m_window;
};

// --- Creation ------------------------------------------------------------------------------------

TOV::TOV(QWidget* parent) : QMainWindow(parent) {
  setObjectName(QStringLiteral("TOV"));
  setWindowTitle(QStringLiteral("Orvane16"));
  main_window = this;
  Command_Entry = &ExecuteCommand;
  Set_Decimal_Format(GetVarInt("SYS", "DECIMALS", 7));
  new TAction_Module(this);
  Build_Actions();
  Build_Layout();
  Create_Frames();
  m_observer = std::make_shared<TObserver>(this);
  // Attached after Create_Frames, since Database_Opened and Database_Closing work on the frames
  // and the notes memo.
  if (dm) dm->Attach(m_observer);
  Place_Window();
  Install_Services();

  if (GetVarBool("SYS", "DISPLAY_PRODUCT_ICONS", false)) {
    const QStyle::StandardPixmap pictures[] = {QStyle::SP_DesktopIcon, QStyle::SP_DriveNetIcon,
                                               QStyle::SP_FileDialogDetailedView, QStyle::SP_DirIcon};
    for (int tab = 0; tab < 4; ++tab) Primary_Page_Control->setTabIcon(tab, style()->standardIcon(pictures[tab]));
  }
  for (QToolBar* bar : {Welcome_Bar, Globrix_Bar, Utilities_Bar, BM_Bar}) {
    if (GetVarBool("SYS", "DISPLAY_MENUBAR_ICONS", false)) {
      bar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
      bar->setIconSize(QSize(24, 24));
    } else {
      bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    }
  }
  Build_Menus();
  Load_Menu_Button_Settings();
  if (RU && RU->Speed_Button_Check) RU->Speed_Button_Check->setChecked(Show_RU_Buttons);
  if (BM) BM->Set_Show_Buttons(Show_BM_Buttons);
}

// A window destroyed without a close event still saves its state: FormClose runs here unless
// m_closed says that it has run already. FormDestroy follows in both cases, because the services
// hold lambdas that capture this window.
TOV::~TOV() {
  // The children go before QObject drops these connections, and their
  // focus changes would otherwise reach a half-destroyed window.
  disconnect(qApp, nullptr, this, nullptr);
  disconnect(QApplication::clipboard(), nullptr, this, nullptr);
  if (!m_closed) FormClose();
  FormDestroy();
  if (main_window == this) main_window = nullptr;
}

void TOV::Build_Actions() {
  // Makes one edit action. The hint holds two texts parted by a bar: "Paste|Inserts Clipboard
  // contents" gives the tooltip "Paste" and the status tip "Inserts Clipboard contents". The
  // number in which selects the operation in Edit_Execute: 0 cut, 1 copy, 2 paste, 3 delete.
  auto edit_action = [this](const QString& name, const QString& caption, QKeySequence::StandardKey key,
                            const QString& hint, int which) {
    auto* action = new QAction(caption, this);
    action->setObjectName(name);
    action->setShortcut(key);
    action->setStatusTip(hint.section('|', 1));
    action->setToolTip(hint.section('|', 0, 0));
    connect(action, &QAction::triggered, this, [this, which] { Edit_Execute(which); });
    addAction(action);
    return action;
  };
  EditCut1 = edit_action("EditCut1", "Cu&t", QKeySequence::Cut, "Cut|Cuts the selection and puts it on the Clipboard", 0);
  EditCopy1 = edit_action("EditCopy1", "&Copy", QKeySequence::Copy,
                          "Copy|Copies the selection and puts it on the Clipboard", 1);
  EditPaste1 = edit_action("EditPaste1", "&Paste", QKeySequence::Paste, "Paste|Inserts Clipboard contents", 2);
  EditDelete1 = edit_action("EditDelete1", "&Delete", QKeySequence::Delete, "Delete|Erases the selection", 3);
  // Both signals feed Update_Edit_Actions: focus decides whether there is something to edit, the
  // clipboard whether there is text to paste. They are connected once the four actions exist, as
  // the handler uses them without a check.
  connect(qApp, &QApplication::focusChanged, this, [this] { Update_Edit_Actions(); });
  connect(QApplication::clipboard(), &QClipboard::dataChanged, this, [this] { Update_Edit_Actions(); });

  // The object name is the key: Process finds the command by it, and Project_Actions is indexed by
  // it. A name changed in this table must be changed in Process and in the windows table below
  // too.
  static const std::pair<const char*, const char*> project_actions[] = {
      {"Open_Project_Action_", "Open Existing Project ..."},
      {"New_Project_Action_", "Create New Project ..."},
      {"Recent_Project_Action_", "Recent Projects ..."},
      {"Move_Project_Action_", "Move Project ..."},
      {"Rename_Project_Action_", "Rename Project ..."},
      {"Project_Users_Action_", "Show Current Project Users"},
      {"Database_Settings_Action_", "Database Settings ..."},
      {"Project_Notes_Action_", "Edit Project Notes ..."},
      {"Scenaro2D_Action_", "Scenaro2D"},
      {"Scenaro3D_Action_", "Scenaro3D"},
      {"Folivane_Action_", "Folivane"},
      {"OCL_Action_", "Compile OCL"}};
  for (const auto& [name, caption] : project_actions) {
    auto* action = new QAction(QString::fromUtf8(caption), this);
    action->setObjectName(name);
    connect(action, &QAction::triggered, this, [this, action] { Process(action); });
    Project_Actions[name] = action;
  }
  // The viewers and the editor that this build does not have are offered
  // as menu items of commands not built are: in place, disabled, saying why.
  const std::pair<const char*, bool (*)()> windows[] = {{"Scenaro2D_Action_", &Has_2D_Viewer},
                                                        {"Scenaro3D_Action_", &Has_3D_Viewer},
                                                        {"Folivane_Action_", &Has_Page_Layout_Editor}};
  for (const auto& [name, available] : windows)
    if (!available()) {
      Project_Actions[name]->setEnabled(false);
      Project_Actions[name]->setToolTip(QString::fromLatin1(Not_Built_Tip));
    }
  General_Preferences = new QAction(QStringLiteral("General Program Settings ..."), this);
  General_Preferences->setObjectName(QStringLiteral("General_Preferences"));
  connect(General_Preferences, &QAction::triggered, this, &TOV::general_preferences_Execute);
  RefreshNotes1 = new QAction(QStringLiteral("Refresh Project Notes"), this);
  RefreshNotes1->setObjectName(QStringLiteral("RefreshNotes1"));
  RefreshNotes1->setToolTip(QStringLiteral("This will cancel any edits"));
  connect(RefreshNotes1, &QAction::triggered, this, &TOV::RefreshNotes1Click);
}

QWidget* TOV::Build_Project_Panel() {
  Project_Panel = new QWidget;
  Project_Panel->setObjectName(QStringLiteral("Project_Panel"));
  auto* panel_layout = new QHBoxLayout(Project_Panel);
  panel_layout->setContentsMargins(2, 2, 2, 2);
  auto* left = new QWidget(Project_Panel);
  left->setObjectName(QStringLiteral("Project_Panel_Left_Panel"));
  left->setFixedWidth(16);
  auto* left_layout = new QVBoxLayout(left);
  left_layout->setContentsMargins(0, 4, 0, 0);
  Project_Panel_Expand_Button = new QCheckBox(left);
  Project_Panel_Expand_Button->setObjectName(QStringLiteral("Project_Panel_Expand_Button"));
  Project_Panel_Expand_Button->setToolTip(QStringLiteral("Display/Hide Project \"Speed Buttons\""));
  Show_As_Plus_Minus(Project_Panel_Expand_Button);
  left_layout->addWidget(Project_Panel_Expand_Button);
  left_layout->addStretch();
  panel_layout->addWidget(left);

  auto* main = new QWidget(Project_Panel);
  main->setObjectName(QStringLiteral("Project_Folder_Main_Panel"));
  auto* main_layout = new QVBoxLayout(main);
  main_layout->setContentsMargins(0, 0, 0, 0);
  auto* upper = new QWidget(main);
  upper->setObjectName(QStringLiteral("Project_Folder_Upper_Panel"));
  // With the 2 pixel margins at top and bottom this row needs 28 + 2 + 2 = 32 pixels, the height
  // that Apply_Project_Panel_Expansion gives the collapsed panel. The two numbers have to change
  // together.
  upper->setFixedHeight(28);
  auto* upper_layout = new QHBoxLayout(upper);
  upper_layout->setContentsMargins(0, 0, 0, 0);
  Project_Folder_Button = new QToolButton(upper);
  Project_Folder_Button->setObjectName(QStringLiteral("Project_Folder_Button"));
  Project_Folder_Button->setText(QStringLiteral("Project Folder:"));
  Project_Folder_Button->setToolTip(QStringLiteral(
      "Click here to create, change, move, or rename projects, view the current project users, edit the project "
      "notes, or change/review the database settings ..."));
  Project_Folder_Button->setPopupMode(QToolButton::InstantPopup);
  upper_layout->addWidget(Project_Folder_Button);
  auto* combo = new TProjectCombo(upper);
  combo->OnDropDown = [this] { Project_LabelDropDown(); };
  Project_Label = combo;
  Project_Label->setObjectName(QStringLiteral("Project_Label"));
  Project_Label->setMaxVisibleItems(11);
  Project_Label->setEditable(false);
  Project_Label->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  upper_layout->addWidget(Project_Label, 1);
  MemoryPanel = new QLabel(QStringLiteral("100%"), upper);
  MemoryPanel->setObjectName(QStringLiteral("MemoryPanel"));
  MemoryPanel->setToolTip(QStringLiteral("Available Memory"));
  MemoryPanel->setFixedWidth(43);
  MemoryPanel->setAlignment(Qt::AlignCenter);
  MemoryPanel->setAutoFillBackground(true);
  // A label has no click signal; eventFilter watches it and opens the memory report when a mouse
  // button is released.
  MemoryPanel->installEventFilter(this);
  upper_layout->addWidget(MemoryPanel);
  auto pop_up_button = [upper, upper_layout](const char* name, const char* caption) {
    auto* button = new QToolButton(upper);
    button->setObjectName(name);
    button->setText(caption);
    button->setPopupMode(QToolButton::InstantPopup);
    upper_layout->addWidget(button);
    return button;
  };
  Help_Button = pop_up_button("Help_Button", "Help");
  Window_Button = pop_up_button("Window_Button", "Window");
  Preferences_Button = pop_up_button("Preferences_Button", "Preferences");
  main_layout->addWidget(upper);

  auto* notes = new QWidget(main);
  notes->setObjectName(QStringLiteral("Project_Notes_Panel"));
  auto* notes_layout = new QVBoxLayout(notes);
  notes_layout->setContentsMargins(0, 0, 0, 0);
  auto* caption = new QLabel(QStringLiteral("Project Notes:"), notes);
  caption->setObjectName(QStringLiteral("Project_Notes_Caption"));
  notes_layout->addWidget(caption);
  Project_Notes_Memo = new QTextEdit(notes);
  Project_Notes_Memo->setObjectName(QStringLiteral("Project_Notes_Memo"));
  Project_Notes_Memo->setAcceptRichText(true);
  Project_Notes_Memo->setTabChangesFocus(false);
  Project_Notes_Memo->setContextMenuPolicy(Qt::CustomContextMenu);
  // Text put in by Load_Project_Notes also fires this signal. m_loading_notes keeps that from
  // counting as an edit, which would make Save_Project_Notes write back unchanged notes.
  connect(Project_Notes_Memo, &QTextEdit::textChanged, this, [this] {
    if (!m_loading_notes) m_notes_dirty = true;
  });
  notes_layout->addWidget(Project_Notes_Memo, 1);
  main_layout->addWidget(notes, 1);
  panel_layout->addWidget(main, 1);
  return Project_Panel;
}

// Builds everything below the project panel: speed buttons at the left edge, then a splitter with
// the project manager and the tabbed pages. Tabs and pages are separate widgets, a QTabBar and a
// QStackedWidget, so Redraw_Form has to bring them into step. The frames that fill the pages are
// added later by Create_Frames.
QWidget* TOV::Build_Main_Panel() {
  auto* main_main = new QWidget;
  main_main->setObjectName(QStringLiteral("Main_Main_Panel"));
  auto* layout = new QHBoxLayout(main_main);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  Project_Buttons_Panel = new QWidget(main_main);
  Project_Buttons_Panel->setObjectName(QStringLiteral("Project_Buttons_Panel"));
  auto* buttons_layout = new QVBoxLayout(Project_Buttons_Panel);
  buttons_layout->setContentsMargins(0, 2, 0, 0);
  Show_Project_Buttons = new QCheckBox(Project_Buttons_Panel);
  Show_Project_Buttons->setObjectName(QStringLiteral("Show_Project_Buttons"));
  Show_Project_Buttons->setToolTip(QStringLiteral("Display/Hide Project \"Speed Buttons\""));
  Show_As_Plus_Minus(Show_Project_Buttons);
  buttons_layout->addWidget(Show_Project_Buttons);
  Project_Bar = new QToolBar(Project_Buttons_Panel);
  Project_Bar->setObjectName(QStringLiteral("Project_Bar"));
  Project_Bar->setOrientation(Qt::Vertical);
  Project_Bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
  Project_Bar->setIconSize(QSize(20, 20));
  buttons_layout->addWidget(Project_Bar, 1);
  layout->addWidget(Project_Buttons_Panel);

  Project_Manager_Splitter = new QSplitter(Qt::Horizontal, main_main);
  Project_Manager_Splitter->setObjectName(QStringLiteral("Project_Manager_Splitter"));
  Project_Manager_Splitter->setHandleWidth(8);
  Project_Manager_Splitter->setOpaqueResize(true);
  // A collapsed panel would take its own check box with it, and with that
  // the only way to show the project manager again.
  Project_Manager_Splitter->setChildrenCollapsible(false);
  Project_Manager_Panel = new QWidget;
  Project_Manager_Panel->setObjectName(QStringLiteral("Project_Manager_Panel"));
  auto* manager_layout = new QVBoxLayout(Project_Manager_Panel);
  manager_layout->setContentsMargins(0, 0, 0, 0);
  Show_Project_Manager = new QCheckBox(QStringLiteral("Project Manager"), Project_Manager_Panel);
  Show_Project_Manager->setObjectName(QStringLiteral("Show_Project_Manager"));
  Show_Project_Manager->setToolTip(QStringLiteral("Display/Hide Project Manager"));
  manager_layout->addWidget(Show_Project_Manager);
  Project_Manager_Splitter->addWidget(Project_Manager_Panel);

  MainPanel = new QWidget;
  MainPanel->setObjectName(QStringLiteral("MainPanel"));
  auto* main_layout = new QVBoxLayout(MainPanel);
  main_layout->setContentsMargins(0, 0, 0, 0);
  main_layout->setSpacing(0);
  Primary_Page_Control = new QTabBar(MainPanel);
  Primary_Page_Control->setObjectName(QStringLiteral("Primary_Page_Control"));
  Primary_Page_Control->setDrawBase(false);
  Primary_Page_Control->setExpanding(false);
  for (const char* caption : {"Welcome", "Globrix", "Utilities", "Borehole Manager"})
    Primary_Page_Control->addTab(QString::fromUtf8(caption));
  // Set before Build_Layout connects currentChanged, so it triggers no redraw. It stays the
  // starting tab when INITIAL_APPLICATION holds a number for which FormShow has no case.
  Primary_Page_Control->setCurrentIndex(Globrix_Page_Index);
  main_layout->addWidget(Primary_Page_Control);
  auto* right = new QWidget(MainPanel);
  right->setObjectName(QStringLiteral("RightPanel"));
  auto* right_layout = new QVBoxLayout(right);
  right_layout->setContentsMargins(0, 0, 0, 0);
  right_layout->setSpacing(0);
  // The four bars share one layout, one above the other; Redraw_Form hides them all and shows the
  // one for the active page.
  auto make_bar = [right, right_layout](const char* name) {
    auto* bar = new QToolBar(right);
    bar->setObjectName(name);
    bar->setMovable(false);
    right_layout->addWidget(bar);
    return bar;
  };
  Welcome_Bar = make_bar("Welcome_Bar");
  Globrix_Bar = make_bar("Globrix_Bar");
  Utilities_Bar = make_bar("Utilities_Bar");
  BM_Bar = make_bar("BM_Bar");
  Data_Page_Control = new QStackedWidget(right);
  Data_Page_Control->setObjectName(QStringLiteral("Data_Page_Control"));
  auto make_page = [this](const char* name) {
    auto* page = new QWidget;
    page->setObjectName(name);
    auto* page_layout = new QVBoxLayout(page);
    page_layout->setContentsMargins(0, 0, 0, 0);
    Data_Page_Control->addWidget(page);
    return page;
  };
  // DS_Page holds the one datasheet and serves two tabs, Globrix and Utilities, which differ in
  // their bar and in whether Dimensions_Panel shows.
  DS_Page = make_page("DS_Page");
  BM_Page = make_page("BM_Page");
  Welcome_Page = make_page("Welcome_Page");
  Misc_Page = make_page("Misc_Page");
  DatasheetGroup = new QGroupBox(QStringLiteral("Datasheet"), DS_Page);
  DatasheetGroup->setObjectName(QStringLiteral("DatasheetGroup"));
  new QVBoxLayout(DatasheetGroup);
  DatasheetGroup->layout()->setContentsMargins(2, 2, 2, 2);
  DS_Page->layout()->addWidget(DatasheetGroup);
  right_layout->addWidget(Data_Page_Control, 1);
  main_layout->addWidget(right, 1);
  Project_Manager_Splitter->addWidget(MainPanel);
  Project_Manager_Splitter->setStretchFactor(1, 1);
  layout->addWidget(Project_Manager_Splitter, 1);
  return main_main;
}

void TOV::Build_Layout() {
  auto* central = new QWidget(this);
  auto* layout = new QVBoxLayout(central);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  Project_Panel_Splitter = new QSplitter(Qt::Vertical, central);
  Project_Panel_Splitter->setObjectName(QStringLiteral("Project_Panel_Splitter"));
  Project_Panel_Splitter->setHandleWidth(8);
  Project_Panel_Splitter->setChildrenCollapsible(false);
  Project_Panel_Splitter->addWidget(Build_Project_Panel());
  Project_Panel_Splitter->addWidget(Build_Main_Panel());
  Project_Panel_Splitter->setStretchFactor(1, 1);
  Project_Panel_Splitter->handle(1)->setToolTip(QStringLiteral(
      "Click and drag this bar to expand or reduce the height of the Project Folder options window."));
  layout->addWidget(Project_Panel_Splitter, 1);
  Dimensions_Panel = new QWidget(central);
  Dimensions_Panel->setObjectName(QStringLiteral("Dimensions_Panel"));
  new QVBoxLayout(Dimensions_Panel);
  Dimensions_Panel->layout()->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(Dimensions_Panel);
  Copyright_Panel = new QLabel(central);
  Copyright_Panel->setObjectName(QStringLiteral("Copyright_Panel"));
  Copyright_Panel->setFixedHeight(23);
  Copyright_Panel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  Copyright_Panel->setFrameShape(QFrame::StyledPanel);
  layout->addWidget(Copyright_Panel);
  setCentralWidget(central);

  // Connected after the panels exist and the first tab is set. The check boxes use clicked, which
  // fires for a user's click and not for setChecked, so FormShow sets a box and then calls the
  // matching Apply method itself.
  connect(Primary_Page_Control, &QTabBar::currentChanged, this, [this] { Redraw_Form(); });
  connect(Project_Panel_Expand_Button, &QCheckBox::clicked, this, &TOV::Apply_Project_Panel_Expansion);
  connect(Project_Panel_Splitter, &QSplitter::splitterMoved, this, [this] { Project_Panel_Splitter_Moved(); });
  connect(Show_Project_Buttons, &QCheckBox::clicked, this, &TOV::Apply_Project_Buttons);
  connect(Show_Project_Manager, &QCheckBox::clicked, this, &TOV::Apply_Project_Manager);
  connect(Project_Manager_Splitter, &QSplitter::splitterMoved, this, [this] { Project_Manager_Splitter_Moved(); });
  // textActivated reports a choice made by the user. Setting the current entry from code, as
  // TProjectCombo does in hidePopup, does not count as a project change.
  connect(Project_Label, &QComboBox::textActivated, this, &TOV::Project_LabelChange);
  connect(Project_Notes_Memo, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { NotesPopup->popup(Project_Notes_Memo->mapToGlobal(at)); });
}

// Fills the pages made by Build_Layout with their frames. The Borehole Manager and the output
// frame come from registered factories, which may be empty or return null; a placeholder label
// then takes the frame's place and BM or OutputInfoFrame stays null. Other methods therefore test
// these two before use.
void TOV::Create_Frames() {
  if (const auto& make_bm = Borehole_Manager_Factory()) {
    BM = make_bm(BM_Page);
    if (BM && BM->Widget()) BM_Page->layout()->addWidget(BM->Widget());
  }
  if (!BM) BM_Page->layout()->addWidget(placeholder(BM_Page, QStringLiteral("The Borehole Manager")));
  Home_Frame = new THome_Frame(Welcome_Page);
  Welcome_Page->layout()->addWidget(Home_Frame);
  Home_Frame->Initialize();
  PM = new TPM_Frame(Project_Manager_Panel);
  Project_Manager_Panel->layout()->addWidget(PM);
  RU = new TSuperGridFrame(DatasheetGroup, Generic_Personality);
  RU->setObjectName(QStringLiteral("RU"));
  DatasheetGroup->layout()->addWidget(RU);
  if (const auto& make_output = Output_Info_Factory()) {
    OutputInfoFrame = make_output(Dimensions_Panel);
    if (OutputInfoFrame && OutputInfoFrame->Widget()) Dimensions_Panel->layout()->addWidget(OutputInfoFrame->Widget());
  }
  if (!OutputInfoFrame)
    Dimensions_Panel->layout()->addWidget(
        placeholder(Dimensions_Panel, QStringLiteral("The output units and dimensions frame")));
  // The Close_Main_Window service can set this later; it then keeps FormClose from saving the
  // window's size, place and page.
  restore_mode = false;
}

// Restores the saved size and place, or starts maximized. A missing size reads as 0 and becomes at
// most 1200 by 800; a negative place becomes 0.
void TOV::Place_Window() {
  const QScreen* screen = QApplication::primaryScreen();
  const QRect work = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
  if (GetVarBool("SYS", "MAIN_MENU_FULLSCREEN", false)) {
    setGeometry(work);
    setWindowState(Qt::WindowMaximized);
    return;
  }
  int width = GetVarInt("SYS", "MAIN_MENU_WIDTH", 0);
  int height = GetVarInt("SYS", "MAIN_MENU_HEIGHT", 0);
  int top = std::max(0, GetVarInt("SYS", "MAIN_MENU_TOP", 0));
  int left = std::max(0, GetVarInt("SYS", "MAIN_MENU_LEFT", 0));
  // On a work area 1920 wide, a window saved at left 1500 with width 1200 is stepped back by 100
  // to left 700, where 700 + 1200 = 1900 fits. The steps stop short of 0, so the clamps further
  // down settle what is left.
  if (width <= 0) width = std::min(1200, work.width());
  if (height <= 0) height = std::min(800, work.height());
  // Pull a window saved on a larger desktop back onto this one in steps.
  while (left - 100 > 0 && left + width > work.width()) left -= 100;
  while (top - 100 > 0 && top + height > work.height()) top -= 100;
  // A size saved on a larger screen would still hang over this one's edge,
  // out of reach: it is fitted to the work area (the frame is fitted too
  // once the window is shown and its frame is known).
  width = std::min(width, work.width());
  height = std::min(height, work.height());
  // QRect::right is the last column inside, hence the + 1: with a work area from 0 to 1919 and
  // width 1200 the largest left is 720. The max keeps the upper bound from falling below the lower
  // one, which std::clamp requires.
  left = std::clamp(left, work.left(), std::max(work.left(), work.right() + 1 - width));
  top = std::clamp(top, work.top(), std::max(work.top(), work.bottom() + 1 - height));
  resize(width, height);
  move(left, top);
}

// Does with the real frame what Place_Window did for the client area alone. If the frame adds 39
// pixels to the height and the work area is 1040 high, the client height is limited to 1001. A
// maximized or full-screen window is left as it is.
void TOV::Fit_To_Work_Area() {
  if (isMaximized() || isFullScreen()) return;
  const QScreen* shown_on = screen() ? screen() : QApplication::primaryScreen();
  if (!shown_on) return;
  const QRect work = shown_on->availableGeometry();
  const QRect frame = frameGeometry();
  // What the frame adds around the client area: the title bar and borders.
  const int extra_width = frame.width() - width();
  const int extra_height = frame.height() - height();
  const int fitted_width = std::min(width(), work.width() - extra_width);
  const int fitted_height = std::min(height(), work.height() - extra_height);
  if (fitted_width != width() || fitted_height != height()) resize(fitted_width, fitted_height);
  const QRect fitted = frameGeometry();
  const int left = std::clamp(fitted.left(), work.left(), std::max(work.left(), work.right() + 1 - fitted.width()));
  const int top = std::clamp(fitted.top(), work.top(), std::max(work.top(), work.bottom() + 1 - fitted.height()));
  if (left != fitted.left() || top != fitted.top()) move(left, top);
}

void TOV::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // Showing the window again after it was hidden must not undo a place the user chose, so the
  // fitting is done for the first show alone.
  if (m_fitted) return;
  m_fitted = true;
  // The window manager frames the window after it is shown.
  QMetaObject::invokeMethod(
      this, [this] { Fit_To_Work_Area(); }, Qt::QueuedConnection);
}

// Puts this window's functions where commands and other windows look for them. Most of the lambdas
// capture this, so Remove_Services must clear them before the window goes; a service added here
// needs its line there.
void TOV::Install_Services() {
  TCommandServices& services = Command_Services();
  services.Utilities_Datasheet = [this]() -> TSuperGrid* { return Datasheet(); };
  services.Load_Datasheet = [this](const std::string& file_name) {
    if (!RU) return;
    RU->SuperGrid().XML_Load(file_name);
    RU->Grid_View()->Refresh();
    RU->Update_MetaData(true);
  };
  services.Confirm_Replace_Output = [](const std::string& path) {
    return AskYesNo("Overwrite?", "The file \"" + path + "\" exists, delete it?", true);
  };
  services.Show_Utilities_Datasheet = [this] {
    Change_Page(Utilities_Page_Index);
    if (!RU) return;
    RU->Grid_View()->Refresh();
    RU->Update_MetaData(true);
  };
  services.Show_Borehole_Manager = [this] { Change_Page(BM_Page_Index); };
  services.Show_Memory_Status = [this] { Show_Memory_Status(); };
  services.Append_Project_Notes = [this](const std::string& heading,
                                         const std::vector<std::pair<std::string, std::string>>& items) {
    Append_Project_Notes(heading, items);
  };
  services.Close_Main_Window = [this](bool restore) {
    if (restore) restore_mode = true;
    // The close is queued, so the command that asked for it can return before the window starts to
    // shut down. restore_mode is set before that, in time for FormClose to see it.
    QMetaObject::invokeMethod(this, [this] { close(); }, Qt::QueuedConnection);
  };
  Set_Main_Command_Entry([this](QAction* sender) { RunCommand(sender); });
  Set_Main_Edit_Actions(EditCut1, EditCopy1, EditPaste1, EditDelete1);
  Set_Display_Mode_Source([]() -> std::string {
    const QScreen* screen = QApplication::primaryScreen();
    if (!screen) return {};
    return std::to_string(screen->size().width()) + "x" + std::to_string(screen->size().height()) + ", " +
           std::to_string(screen->depth()) + " bit, " + std::to_string(qRound(screen->logicalDotsPerInch())) + " dpi";
  });
  if (!Main_Window()) Set_Main_Window(this);
}

void TOV::Remove_Services() {
  TCommandServices& services = Command_Services();
  services.Utilities_Datasheet = nullptr;
  services.Load_Datasheet = nullptr;
  services.Show_Utilities_Datasheet = nullptr;
  services.Confirm_Replace_Output = nullptr;
  services.Show_Borehole_Manager = nullptr;
  services.Show_Memory_Status = nullptr;
  services.Append_Project_Notes = nullptr;
  services.Close_Main_Window = nullptr;
  Set_Main_Command_Entry(nullptr);
  Set_Main_Edit_Actions(nullptr, nullptr, nullptr, nullptr);
  Set_Display_Mode_Source(nullptr);
  if (Main_Window() == this) Set_Main_Window(nullptr);
}

TSuperGrid* TOV::Datasheet() const { return RU ? &RU->SuperGrid() : nullptr; }

// --- Commands ----------------------------------------------------------------------------------

void TOV::RunCommand(QAction* Sender) {
  const int number = Menu_Item_Command(Sender);
  if (number < 0) return;
  const auto command = static_cast<TOvCommandType>(number);
  // The lambda takes its variables by reference and so relies on Guarded_Click running it before
  // returning.
  Guarded_Click([&] {
    switch (command) {
      // picshow_command differs from the default case in the last argument; the three cases after
      // it open an editor or viewer directly instead of going through Command_Entry.
      case picshow_command:
        Command_Entry(command, Datasheet(), true);
        break;
      case folivane_command:
        DragDropHandle = Open_Page_Layout_Editor(GlobalObj ? GlobalObj->project_folder() : std::string());
        break;
      case scenaro_2d_command:
        Open_2D_Viewer_With_File(std::string(), 1, 0.9, 0.9);
        break;
      case scenaro_3d_command:
        Open_3D_Viewer_Window(std::string());
        break;
      default:
        Command_Entry(command, Datasheet(), false);
        break;
    }
  });
}

// Runs a project action, known by its object name. The table gives the commands that go to
// Command_Entry; the three window actions are compared by name below it. A name found in neither
// place does nothing.
void TOV::Process(QAction* Sender) {
  if (!Sender) return;
  static const std::pair<const char*, TOvCommandType> commands[] = {
      {"New_Project_Action_", new_project_command},       {"Open_Project_Action_", open_project_command},
      {"Recent_Project_Action_", recent_projects_command}, {"Move_Project_Action_", move_project_command},
      {"Rename_Project_Action_", rename_project_command}, {"Project_Notes_Action_", project_notes_command},
      {"Project_Users_Action_", show_users_command},      {"Database_Settings_Action_", edit_db_settings_command},
      {"OCL_Action_", ocl_command}};
  const std::string name = Sender->objectName().toStdString();
  Guarded_Click([&] {
    for (const auto& [action, command] : commands)
      if (name == action) {
        Command_Entry(command, Datasheet(), false);
        return;
      }
    if (name == "Scenaro2D_Action_")
      Open_2D_Viewer_With_File(std::string(), 1, 0.9, 0.9);
    else if (name == "Scenaro3D_Action_")
      Open_3D_Viewer_Window(std::string());
    else if (name == "Folivane_Action_")
      Open_Page_Layout_Editor(GlobalObj ? GlobalObj->project_folder() : std::string());
  });
}

// Opens a file by its extension: a 2D or 3D viewer, the page layout editor, or the datasheet. For
// a datasheet opened stays null, so DragDropHandle keeps its earlier value.
void TOV::LoadFile(const std::string& fn) {
  std::error_code missing;
  if (!std::filesystem::exists(fn, missing)) {
    // A mistyped name on the command line would otherwise open an empty viewer.
    Zardoz_Warning("The file " + fn + " does not exist.");
    return;
  }
  const std::string extension = std::filesystem::path(fn).extension().string();
  auto is = [&extension](const char* wanted) { return Texts_Equal(extension, wanted, false); };
  QWidget* opened = nullptr;
  if (is(".Ov2D")) {
    opened = Open_2D_Viewer_With_File(fn, 1, 0.8, 0.8);
  } else if (is(".Du3Z")) {
    opened = Open_3D_Viewer_Window(fn);
  } else if (is(".OvRpt")) {
    opened = Open_Page_Layout_Editor(fn);
  } else if (is(".OvDat")) {
    Data_Page_Control->setCurrentWidget(DS_Page);
    if (Command_Services().Load_Datasheet) Command_Services().Load_Datasheet(fn);
  } else if (!is(".OCL")) {
    // A script gets no warning and is not opened here: FormShow runs it in batch mode, then
    // switches that mode off and can reach this method with the same name.
    Zardoz_Warning("Unable to load files with extension " + extension + ".");
  }
  if (opened) DragDropHandle = opened;
}

// --- Pages -------------------------------------------------------------------------------------

int TOV::Active_Page() const { return page_of_tab(Primary_Page_Control->currentIndex()); }

// Selects a page by its index. A page whose product tab is not to be shown is replaced by the
// Welcome page; an index outside the four is ignored.
void TOV::Change_Page(int page_index) {
  int target = -1;
  if (page_index == Welcome_Page_Index) target = Welcome_Page_Index;
  if (page_index == Globrix_Page_Index || page_index == Utilities_Page_Index || page_index == BM_Page_Index)
    target = Product_Tab_Visible(page_command(page_index)) ? page_index : Welcome_Page_Index;
  if (target < 0) return;
  Primary_Page_Control->setTabVisible(tab_of_page(target), true);
  Primary_Page_Control->setCurrentIndex(tab_of_page(target));
  // setCurrentIndex signals only when the tab changes, so the redraw is called here for a page
  // that was current already.
  Redraw_Form();
}

void TOV::Select_Page(int page) {
  Change_Page(page);
  if ((page == Globrix_Page_Index || page == Utilities_Page_Index) && PM && PM->isVisible()) {
    PM->expand_branch("Datasheet Files", true);
    PM->Tree->setFocus();
  }
}

// Brings tabs, bar, page and lower panel into line with the current tab. It runs on tab changes
// and resizes, and returns at once while startup_phase is set, before FormShow has settled the
// project.
void TOV::Redraw_Form() {
  if (startup_phase) return;
  bool any_tab = false;
  for (int tab = 0; tab < 4; ++tab) {
    const bool shown = Product_Tab_Visible(page_command(page_of_tab(tab)));
    Primary_Page_Control->setTabVisible(tab, shown);
    any_tab = any_tab || shown;
  }
  for (QToolBar* bar : {Welcome_Bar, Globrix_Bar, Utilities_Bar, BM_Bar}) bar->setVisible(false);
  int page = Active_Page();
  if (page != Welcome_Page_Index && !Product_Tab_Visible(page_command(page))) {
    // A page that may not be shown gives way to Welcome. The blocker stops currentChanged from
    // calling this method again from inside itself.
    page = Welcome_Page_Index;
    const QSignalBlocker block(Primary_Page_Control);
    Primary_Page_Control->setTabVisible(0, true);
    Primary_Page_Control->setCurrentIndex(0);
  }
  MainPanel->setVisible(any_tab);
  auto dimensions = [this](bool shown) {
    Dimensions_Panel->setVisible(shown);
    if (shown) Dimensions_Panel->setFixedHeight(116);
  };
  switch (page) {
    case Welcome_Page_Index:
      Welcome_Bar->setVisible(true);
      if (Page_Button_Actions.count("wCompileOCL"))
        Page_Button_Actions["wCompileOCL"]->setVisible(GetVarBool("SYS", "SHOW_OCL", false));
      Data_Page_Control->setCurrentWidget(Welcome_Page);
      dimensions(false);
      break;
    case Globrix_Page_Index:
      Globrix_Bar->setVisible(true);
      Data_Page_Control->setCurrentWidget(DS_Page);
      dimensions(false);
      break;
    case Utilities_Page_Index:
      Utilities_Bar->setVisible(true);
      Data_Page_Control->setCurrentWidget(DS_Page);
      dimensions(true);
      if (OutputInfoFrame) OutputInfoFrame->Enable_Scans(true, false);
      break;
    default:
      BM_Bar->setVisible(true);
      Data_Page_Control->setCurrentWidget(BM_Page);
      dimensions(true);
      if (OutputInfoFrame) OutputInfoFrame->Enable_Scans(false, true);
      break;
  }
  Show_Memory_Status();
}

void TOV::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  Redraw_Form();
}

void TOV::Set_Main_Caption() {
  std::string text = DNA ? DNA->Orvane_Exe_Version() : std::string();
  text += " - Copyright (c) 2006-2025 Vantorel. All rights reserved.";
  text += (DNA && DNA->Geek_Mode) ? " [Development] " : " ";
  Copyright_Panel->setText(q(text));
  if (BM) BM->SetMenusAndButtons();
}

// Shows free memory as 100 minus the load: a load of 80 gives "20%" on red, 60 gives "40%" on
// yellow, 30 gives "70%" on green, and above 75 free there is no colour. An unknown status counts
// as 100 free.
void TOV::Show_Memory_Status() {
  // Redraws during closing must not ask about memory or start a second close.
  if (Closing) return;
  const auto status = platform::Memory_Status();
  const int free = status ? 100 - status->memory_load : 100;
  MemoryPanel->setText(QLocale().toString(free) + QStringLiteral("%"));
  // A style sheet, since some styles draw a label's background without its palette.
  QString colours;
  if (free < 26)
    colours = QStringLiteral("background-color: red; color: white;");
  else if (free <= 50)
    colours = QStringLiteral("background-color: yellow; color: red;");
  else if (free <= 75)
    colours = QStringLiteral("background-color: green; color: white;");
  MemoryPanel->setStyleSheet(colours);
  // A false answer closes the program. The close is queued because this method runs inside redraws
  // and resizes, which have to finish first.
  if (!Confirm_Low_Memory(free)) QMetaObject::invokeMethod(this, [this] { close(); }, Qt::QueuedConnection);
}

bool TOV::eventFilter(QObject* watched, QEvent* event) {
  if (watched == MemoryPanel && event->type() == QEvent::MouseButtonRelease) MemoryPanelClick();
  return QMainWindow::eventFilter(watched, event);
}

void TOV::MemoryPanelClick() { Zardoz_Information(Memory_Status_Report(Initial_Memory_Load)); }

// Puts the window at the top left corner in 800 by 600. The state is cleared first, so that the
// geometry applies to a normal window and not to a maximized one.
void TOV::restore_display_Execute() {
  setWindowState(Qt::WindowNoState);
  setGeometry(0, 0, 800, 600);
}

void TOV::Not_Implemented() { ShowMessage("Sorry ... This option has not been implemented yet."); }

// Gives the windows that the window menu lists and that Cascade_Windows and Tile_Windows arrange:
// visible top-level windows that carry a kind property or are a TSuperMenuForm. Qt counts a
// minimized window as visible, so those are included and the callers restore them first.
std::vector<QWidget*> TOV::Listed_Windows() const {
  std::vector<QWidget*> listed;
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (window == this || !window->isVisible()) continue;
    if (!window->property(Window_Kind_Property).toString().isEmpty() || qobject_cast<TSuperMenuForm*>(window))
      listed.push_back(window);
  }
  return listed;
}

void TOV::Cascade_Windows() {
  const QRect area = screen() ? screen()->availableGeometry() : geometry();
  const QSize size(area.width() * 2 / 3, area.height() * 2 / 3);
  // Each window one title bar lower and to the right of the one before,
  // starting again at the corner when the next would leave the work area.
  constexpr int step = 30;
  // On a work area of 1920 by 1040 at the origin each window is 1280 by 693. The twelfth stands at
  // 330, 330 and ends at 1023; the thirteenth would end at 1053, past 1039, and starts at the
  // corner again.
  QPoint at = area.topLeft();
  for (QWidget* window : Listed_Windows()) {
    if (window->isMinimized() || window->isMaximized()) window->showNormal();
    if (at.x() + size.width() > area.right() || at.y() + size.height() > area.bottom()) at = area.topLeft();
    window->setGeometry(QRect(at, size));
    window->raise();
    at += QPoint(step, step);
  }
}

void TOV::Tile_Windows() {
  const std::vector<QWidget*> windows = Listed_Windows();
  if (windows.empty()) return;
  const QRect area = screen() ? screen()->availableGeometry() : geometry();
  const int count = static_cast<int>(windows.size());
  // Takes the smallest square grid that holds the windows and drops unused rows. Five windows give
  // 3 columns and (5 + 2) / 3 = 2 rows; the second row has 5 - 3 = 2 windows, each half the width.
  // The count must not be 0 here, as rows is divided by columns.
  const int columns = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
  const int rows = (count + columns - 1) / columns;
  for (int k = 0; k < count; ++k) {
    QWidget* window = windows[static_cast<std::size_t>(k)];
    if (window->isMinimized() || window->isMaximized()) window->showNormal();
    const int row = k / columns, column = k % columns;
    // The last row's windows share its width among themselves.
    const int in_row = row == rows - 1 ? count - row * columns : columns;
    const int width = area.width() / in_row, height = area.height() / rows;
    window->setGeometry(area.x() + column * width, area.y() + row * height, width, height);
  }
}

void TOV::Show_Window_List() {
  // The menu fills its window list itself as it opens.
  Window_Popup->popup(Window_Button ? Window_Button->mapToGlobal(QPoint(0, Window_Button->height())) : QCursor::pos());
}

// setChecked does not fire clicked, so the change has to be applied by a call.
void TOV::Show_Project_Manager_Pane() {
  Show_Project_Manager->setChecked(true);
  Apply_Project_Manager(true);
}

// Rebuilds the window entries after the last separator and keeps the fixed items before it. The
// menu must contain that separator: without one the loop would remove all of its items.
void TOV::Window_PopupPopup() {
  QList<QAction*> items = Window_Popup->actions();
  while (!items.isEmpty() && !items.back()->isSeparator()) {
    Window_Popup->removeAction(items.back());
    items.back()->deleteLater();
    items.pop_back();
  }
  int number = 0;
  for (QWidget* window : Listed_Windows()) {
    auto* item = Window_Popup->addAction(QStringLiteral("&%1. %2").arg(++number).arg(window->windowTitle()));
    // A listed window can be closed and deleted before its item is chosen; the guarded pointer
    // then reads null and the click does nothing.
    QPointer<QWidget> target(window);
    connect(item, &QAction::triggered, this, [target] {
      if (!target) return;
      if (target->isMinimized()) target->showNormal();
      target->raise();
      target->activateWindow();
    });
  }
}

// --- Show ----------------------------------------------------------------------------------------

bool TOV::FormShow() {
  // Completes the start once the window is built: panels, project folder, batch script, first file
  // and first page. The result false means that there is no GlobalObj or no project folder, and
  // the start stops there.
  Set_Main_Caption();
  Project_Panel_Expand_Button->setChecked(GetVarBool("SYS", "EXPAND_PROJECT_PANEL", false));
  Apply_Project_Panel_Expansion(Project_Panel_Expand_Button->isChecked());
  Show_Project_Buttons->setChecked(GetVarBool("SYS", "DISPLAY_PROJECT_BUTTONS", false));
  Apply_Project_Buttons(Show_Project_Buttons->isChecked());
  // A new user sees the project's files from the start: the Welcome page
  // points to the list on the left.
  Show_Project_Manager->setChecked(GetVarBool("SYS", "DISPLAY_PROJECT_MANAGER", true));
  Apply_Project_Manager(Show_Project_Manager->isChecked());
  Show_Memory_Status();

  const bool batch = DNA && DNA->Batch_Mode();
  if (!batch && GetVarBool("SYS", "PROJECT_PROMPT", false) && DNA && !DNA->Prjct) define_project_folder();
  if (!GlobalObj) return false;
  if (GlobalObj->project_folder().empty()) {
    // The folder is looked for in order: the one in DNA when Prjct is set, otherwise the saved
    // one; if that is empty or no directory, the default folder; and if that fails too, the user
    // is asked.
    std::string candidate = (DNA && DNA->Prjct) ? DNA->Prjct_Folder : GetVarString("SYS", "PROJECT_FOLDER", "");
    std::error_code error;
    if (candidate.empty() || !std::filesystem::is_directory(candidate, error))
      candidate = DNA ? Default_Folder(*DNA) : std::string();
    if (!candidate.empty() && std::filesystem::is_directory(candidate, error))
      GlobalObj->Set_project_folder(candidate);
    else
      define_project_folder();
  }
  // A second chance after a choice that gave no folder. Without one the start ends here, before
  // startup_phase is cleared.
  if (GlobalObj->project_folder().empty()) {
    define_project_folder();
    if (GlobalObj->project_folder().empty()) return false;
  }

  // The script runs while startup_phase is still set, so page changes it causes do not redraw the
  // window. If it asked for the program to end, the rest of the start is skipped and the result is
  // still true; otherwise batch mode goes off and the start carries on.
  if (DNA && DNA->Batch_Mode() && !DNA->Batch_File_Name.empty()) {
    Zardoz_Show_Line("Starting OCL Command Processor ...");
    RunOclScript(DNA->Batch_File_Name, false);
    if (Program_End_Requested()) return true;
    DNA->Set_Batch_Mode(false);
    Zardoz_Close();
  }
  startup_phase = false;

  // A file name given at the start wins over the last used datasheet; with neither, the grid's
  // file name is reset.
  if (DNA && !DNA->Batch_Mode() && !DNA->Batch_File_Name.empty())
    LoadFile(DNA->Batch_File_Name);
  else if (DNA && !DNA->OvCOM && !DNA->Batch_Mode() && GetVarBool("SYS", "LOAD_LAST_USED_ATD_FILE_ON_STARTUP", false))
    RU->Load_Previous_File();
  else
    RU->SuperGrid().Reset_File_Name();

  // The numbers are page indexes as FormClose saves them from Active_Page, not tab numbers, which
  // is why the Borehole Manager is 4 and not 3. A page that is no longer offered becomes Welcome
  // in Change_Page.
  switch (GetVarInt("SYS", "INITIAL_APPLICATION", 0)) {
    case 0:
      Change_Page(Welcome_Page_Index);
      break;
    case 1:
      Change_Page(Globrix_Page_Index);
      break;
    case 2:
      Change_Page(Utilities_Page_Index);
      break;
    case 4:
      Change_Page(BM_Page_Index);
      break;
    default:
      break;
  }
  if (GetVarBool("SYS", "SHOW_HELP", false)) Help_Contents();
  if (!(DNA && DNA->Batch_Mode()) && !(DNA && DNA->Geek_Mode) && GetVarBool("SYS", "CHECK_VERSION", false))
    Check_For_Update(true);
  if (DragDropHandle) {
    DragDropHandle->raise();
    DragDropHandle->activateWindow();
  }
  Apply_Form_Style(this);
  Redraw_Form();
  return true;
}

// --- Project panel ---------------------------------------------------------------------------------

void TOV::Apply_Project_Panel_Expansion(bool expanded) {
  // Opens or closes the notes part of the top panel and saves the choice. Collapsed, the panel is
  // 32 pixels high and its handle is disabled and 0 wide; expanded, it takes the saved height but
  // at least 120. A saved 90 in a splitter 700 high gives sizes 120 and 580.
  const int total = Project_Panel_Splitter->height();
  Project_Panel->findChild<QWidget*>(QStringLiteral("Project_Notes_Panel"))->setVisible(expanded);
  int height = 32;
  if (expanded) {
    height = std::max(120, GetVarInt("SYS", "PROJECT_FOLDER_PANEL_HEIGHT", 0));
    Project_Panel_Expand_Button->setToolTip(QStringLiteral("Hide Project Notes"));
    // The limit has to be lifted before setSizes below, or the splitter would keep the panel at
    // 32.
    Project_Panel->setMaximumHeight(QWIDGETSIZE_MAX);
  } else {
    Project_Panel_Expand_Button->setToolTip(QStringLiteral("Show Project Notes"));
    Project_Panel->setMaximumHeight(32);
  }
  Project_Panel_Splitter->handle(1)->setEnabled(expanded);
  Project_Panel_Splitter->setHandleWidth(expanded ? 8 : 0);
  Project_Panel_Splitter->setSizes({height, std::max(1, total - height)});
  SetVarBool("SYS", "EXPAND_PROJECT_PANEL", expanded);
}

void TOV::Project_Panel_Splitter_Moved() {
  // Holds the least height of 120 while dragging, and saves the result for the next expansion.
  int height = Project_Panel->height();
  if (height < 120) {
    height = 120;
    Project_Panel_Splitter->setSizes({height, std::max(1, Project_Panel_Splitter->height() - height)});
  }
  SetVarInt("SYS", "PROJECT_FOLDER_PANEL_HEIGHT", height);
}

void TOV::Apply_Project_Buttons(bool shown) {
  // 33 pixels leave room for the 20 pixel icons; 16 leaves the check box that brings them back.
  Project_Buttons_Panel->setFixedWidth(shown ? 33 : 16);
  Project_Bar->setVisible(shown);
  Show_Project_Buttons->setToolTip(shown ? QStringLiteral("Hide Project \"Speed Buttons\"")
                                         : QStringLiteral("Show Project \"Speed Buttons\""));
  SetVarBool("SYS", "DISPLAY_PROJECT_BUTTONS", shown);
}

void TOV::Apply_Project_Manager(bool shown) {
  // Works like the project panel, but sideways: 16 pixels when hidden, otherwise the saved width
  // but at least 200. With nothing saved and a splitter 1200 wide the sizes are 200 and 1000. The
  // check box stays in view in both states, without its caption in the narrow one.
  const int total = Project_Manager_Splitter->width();
  int width = 16;
  if (shown) {
    width = std::max(200, GetVarInt("SYS", "PROJECT_MANAGER_WIDTH", 0));
    Project_Manager_Panel->setMaximumWidth(QWIDGETSIZE_MAX);
    Show_Project_Manager->setToolTip(QStringLiteral("Hide Project Manager"));
  } else {
    Project_Manager_Panel->setMaximumWidth(width);
    Show_Project_Manager->setToolTip(QStringLiteral("Show Project Manager"));
  }
  PM->setVisible(shown);
  Show_Project_Manager->setText(shown ? QStringLiteral("Project Manager") : QString());
  Project_Manager_Splitter->handle(1)->setEnabled(shown);
  Project_Manager_Splitter->setSizes({width, std::max(1, total - width)});
  SetVarBool("SYS", "DISPLAY_PROJECT_MANAGER", shown);
}

void TOV::Project_Manager_Splitter_Moved() {
  // A hidden pane is 16 wide; going on would store 200 over the width the user had chosen.
  if (!Show_Project_Manager->isChecked()) return;
  int width = Project_Manager_Panel->width();
  if (width < 200) {
    width = 200;
    Project_Manager_Splitter->setSizes({width, std::max(1, Project_Manager_Splitter->width() - width)});
  }
  SetVarInt("SYS", "PROJECT_MANAGER_WIDTH", width);
}

// --- Project notes -----------------------------------------------------------------------------------

void TOV::Load_Project_Notes() {
  // Replaces the memo's text with the stored notes, or leaves it empty without a connection or a
  // record. A failure is logged, and both flags are still reset because that happens after the
  // catch. The empty memo then counts as unedited, so Save_Project_Notes does not write it over
  // the stored notes.
  m_loading_notes = true;
  Project_Notes_Memo->clear();
  try {
    if (dm && dm->Connected()) {
      if (!dm->qProjectDesc.Active()) dm->qProjectDesc.Open();
      dm->qProjectDesc.First();
      if (!dm->qProjectDesc.IsEmpty())
        Rtf_To_Document(dm->qProjectDesc.FieldByName("ProjDesc").AsString(), *Project_Notes_Memo->document());
    }
  } catch (const std::exception& failure) {
    Zardoz_Log_Line(std::string("Project notes: ") + failure.what());
  }
  m_loading_notes = false;
  m_notes_dirty = false;
}

void TOV::Save_Project_Notes() {
  // Does nothing without edits or without a connection, so callers need not check first. Errors
  // from the database go to the caller; Database_Closing and FormClose catch them so that closing
  // goes on.
  if (!m_notes_dirty || !dm || !dm->Connected()) return;
  m_notes_dirty = false;
  TDbQuery& notes = dm->qProjectDesc;
  if (!notes.Active()) notes.Open();
  notes.First();
  // The notes live in the first record; the first save in a project without one creates it.
  if (notes.IsEmpty())
    notes.Append();
  else
    notes.Edit();
  notes.FieldByName("ProjDesc").SetAsString(Document_To_Rtf(*Project_Notes_Memo->document()));
  notes.Post();
}

void TOV::Append_Project_Notes(const std::string& heading,
                               const std::vector<std::pair<std::string, std::string>>& items) {
  // Adds a heading and labelled lines to the stored notes. It edits a document of its own made
  // from the database record, not the memo, and reloads the memo at the end so that both agree.
  if (!dm || !dm->Connected()) return;
  // Edits in the notes panel are stored first, so that the appended text
  // follows them.
  Save_Project_Notes();
  QTextDocument document;
  TDbQuery& notes = dm->qProjectDesc;
  if (!notes.Active()) notes.Open();
  notes.First();
  if (!notes.IsEmpty()) Rtf_To_Document(notes.FieldByName("ProjDesc").AsString(), document);
  QTextCursor cursor(&document);
  cursor.movePosition(QTextCursor::End);
  QTextCharFormat normal, bold, italic;
  bold.setFontWeight(QFont::Bold);
  italic.setFontItalic(true);
  // Two new blocks leave an empty line between the old text and the heading; notes without text
  // get no gap.
  if (!document.toPlainText().trimmed().isEmpty()) {
    cursor.insertBlock();
    cursor.insertBlock();
  }
  cursor.insertText(QString::fromStdString(heading), bold);
  // The pair "Rows" and "120" becomes a new line " Rows: 120" with the label in italics.
  for (const auto& [label, text] : items) {
    cursor.insertBlock();
    cursor.insertText(QString::fromStdString(" " + label), italic);
    cursor.insertText(QString::fromStdString(": " + text), normal);
  }
  if (notes.IsEmpty())
    notes.Append();
  else
    notes.Edit();
  notes.FieldByName("ProjDesc").SetAsString(Document_To_Rtf(document));
  notes.Post();
  Load_Project_Notes();
}

void TOV::RefreshNotes1Click() {
  if (dm && dm->Connected()) {
    // Closing and opening again makes the query fetch the record afresh, so that notes stored by
    // other users can appear. Load_Project_Notes then replaces the memo's text and clears the mark
    // for unsaved edits.
    dm->qProjectDesc.Close();
    dm->qProjectDesc.Open();
  }
  Load_Project_Notes();
}

// --- Database observer -------------------------------------------------------------------------------

void TOV::Database_Changed(TConnectionOperation operation) {
  // Other operations are ignored. Database_Closing relies on dm still being connected at
  // coDisconnecting, as Save_Project_Notes writes nothing otherwise.
  if (operation == coConnected)
    Database_Opened();
  else if (operation == coDisconnecting)
    Database_Closing();
}

void TOV::Database_Opened() {
  if (BM) BM->UpdateOnOpenDatabase();
  Show_Project_Label(GlobalObj ? GlobalObj->project_folder() : std::string());
  if (PM) PM->initialize_Execute();
  if (OutputInfoFrame) {
    OutputInfoFrame->Set_Dynamic_Editing_Enabled(true);
    OutputInfoFrame->Initialize();
  }
  Load_Project_Notes();
}

// A failed save is reported and the rest still runs, so the Borehole Manager's settings are stored
// as well. Its optional fields are not cleared when the program itself is closing.
void TOV::Database_Closing() {
  try {
    Save_Project_Notes();
  } catch (const std::exception& failure) {
    Zardoz_Error(failure.what());
  }
  if (BM) {
    BM->SaveAllTabSettings();
    if (!Closing) BM->ClearOptionalFields();
  }
}

// --- Edit actions ---------------------------------------------------------------------------------------

void TOV::Edit_Execute(int which) {
  // Works on whatever has the focus: text widgets through their own methods, other widgets through
  // a key press made here. The value of which runs from 0 to 3 and indexes keys below, so a new
  // action needs an entry there.
  QWidget* focus = QApplication::focusWidget();
  if (!focus) return;
  if (auto* line = qobject_cast<QLineEdit*>(focus)) {
    if (which == 0) line->cut();
    if (which == 1) line->copy();
    if (which == 2) line->paste();
    if (which == 3) {
      // Without a selection Delete takes the one character after the cursor, as deleteChar does
      // for the other editors.
      if (!line->hasSelectedText()) line->setSelection(line->cursorPosition(), 1);
      line->del();
    }
    return;
  }
  if (auto* text = qobject_cast<QTextEdit*>(focus)) {
    if (which == 0) text->cut();
    if (which == 1) text->copy();
    if (which == 2) text->paste();
    if (which == 3) text->textCursor().deleteChar();
    return;
  }
  if (auto* plain = qobject_cast<QPlainTextEdit*>(focus)) {
    if (which == 0) plain->cut();
    if (which == 1) plain->copy();
    if (which == 2) plain->paste();
    if (which == 3) plain->textCursor().deleteChar();
    return;
  }
  // Grids handle the standard keys themselves.
  static const QKeySequence::StandardKey keys[] = {QKeySequence::Cut, QKeySequence::Copy, QKeySequence::Paste,
                                                   QKeySequence::Delete};
  const QKeySequence sequence(keys[which]);
  if (sequence.isEmpty()) return;
  const QKeyCombination combination = sequence[0];
  QKeyEvent press(QEvent::KeyPress, combination.key(), combination.keyboardModifiers());
  // sendEvent delivers the key before it returns, so the event can live on the stack.
  QApplication::sendEvent(focus, &press);
}

void TOV::Update_Edit_Actions() {
  // Without a focus widget the casts of null give null, and all four actions are disabled. Item
  // views count as editable because the grids handle the keys that Edit_Execute sends; Paste also
  // needs text on the clipboard.
  QWidget* focus = QApplication::focusWidget();
  const bool editable = qobject_cast<QLineEdit*>(focus) || qobject_cast<QTextEdit*>(focus) ||
                        qobject_cast<QPlainTextEdit*>(focus) || qobject_cast<QAbstractItemView*>(focus);
  EditCut1->setEnabled(editable);
  EditCopy1->setEnabled(editable);
  EditPaste1->setEnabled(editable && !QApplication::clipboard()->text().isEmpty());
  EditDelete1->setEnabled(editable);
}

// --- Settings and closing ----------------------------------------------------------------------------------

void TOV::general_preferences_Execute() {
  if (!Show_Settings_Dialog()) return;
  Set_Decimal_Format(GetVarInt("SYS", "DECIMALS", 7));
  if (BM) BM->ReSetFloatDisplay();
  // A grabber that is running must not be deleted in the middle of its work, so it is left as it
  // is.
  if (fGrabber && !fGrabber->IsRunning()) delete fGrabber.data();
  Apply_User_Prefix();
  if (DNA) {
    // A number of 0 or less means that none was chosen: the processor count found on the machine
    // is then used and written back to the settings.
    DNA->NumberOfProcessors = GetVarInt("SYS", "NUMBER_PROCESSORS", 0);
    if (DNA->NumberOfProcessors <= 0) {
      DNA->NumberOfProcessors = Get_Processor_Count(false);
      SetVarInt("SYS", "NUMBER_PROCESSORS", DNA->NumberOfProcessors);
    }
  }
  Apply_Form_Style(this);
  for (QWidget* frame : {static_cast<QWidget*>(PM), static_cast<QWidget*>(RU), static_cast<QWidget*>(Home_Frame)})
    if (frame) Apply_Frame_Style(frame);
  Redraw_Form();
}

// Asks the datasheet, the Borehole Manager and the open 2D viewers whether they can close; the
// first refusal sets CanClose to false and ends the round. With keep_datasheet the datasheet stays
// loaded: closeEvent passes true, and FormClose still needs its file name. A batch run asks
// nothing.
void TOV::Close_Query_Children(bool& CanClose, bool keep_datasheet) {
  if (DNA && DNA->Batch_Mode()) return;
  if (RU) {
    RU->FormCloseQuery(CanClose);
    if (!CanClose) return;
    if (!keep_datasheet)
      if (QAction* blank = RU->Action("File_New_Blank_")) blank->trigger();
  }
  if (BM) {
    BM->FormCloseQuery(CanClose);
    if (!CanClose) return;
  }
  const QWidgetList windows = QApplication::topLevelWidgets();
  for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
    QWidget* window = *it;
    if (window->property(Window_Kind_Property).toString() != QStringLiteral("2D viewer") || !window->isVisible())
      continue;
    if (window->isMinimized()) window->showNormal();
    window->raise();
    if (!window->close()) {
      CanClose = false;
      return;
    }
  }
}

void TOV::Close_Other_Windows(bool& CanClose) {
  if (DNA && DNA->Batch_Mode()) return;
  const QWidgetList windows = QApplication::topLevelWidgets();
  // The windows are collected before the first one is closed, because closing can change the set
  // of top-level widgets. Popups, tooltips and splash screens are passed over.
  std::vector<QPointer<QWidget>> shown;
  for (QWidget* window : windows)
    if (window != this && window->isVisible() && window->windowType() != Qt::Popup &&
        window->windowType() != Qt::ToolTip && window->windowType() != Qt::SplashScreen)
      shown.emplace_back(window);
  for (auto it = shown.rbegin(); it != shown.rend(); ++it) {
    // A window closed before may have taken this one with it.
    QWidget* window = it->data();
    if (!window || !window->isVisible()) continue;
    if (window->isMinimized()) window->showNormal();
    window->raise();
    if (!window->close()) {
      CanClose = false;
      return;
    }
  }
}

// The close can be called off by the frames and 2D viewers, by the grabber, or by another window.
// FormClose runs after all have agreed, so a refusal leaves the main window working, though
// windows closed on the way stay closed.
void TOV::closeEvent(QCloseEvent* event) {
  bool CanClose = true;
  Close_Query_Children(CanClose, true);
  if (CanClose && fGrabber) fGrabber->CloseQuery(CanClose);
  // The program ends with its main window: a window left open would keep it
  // running without one.
  if (CanClose) Close_Other_Windows(CanClose);
  if (!CanClose) {
    event->ignore();
    return;
  }
  FormClose();
  event->accept();
  QCoreApplication::quit();
}

// Does its work once, called by closeEvent or else by the destructor; m_closed stops a second run.
// Closing is set before the database goes, as Show_Memory_Status and Database_Closing leave out
// steps when they see it.
void TOV::FormClose() {
  if (m_closed) return;
  m_closed = true;
  Closing = true;
  try {
    Save_Project_Notes();
  } catch (const std::exception& failure) {
    Zardoz_Log_Line(std::string("Project notes: ") + failure.what());
  }
  if (dm) {
    // The observer stays attached until the database is closed, so that Database_Closing can still
    // be called for it.
    dm->CloseDatabase();
    dm->Detach(m_observer);
  }
  if (dmDict) dmDict->CloseDictionary();
  if (!DNA || !DNA->Global_INI) return;
  if (!restore_mode) {
    SetVarInt("SYS", "INITIAL_APPLICATION", Active_Page());
    // The size is the client area's, the place the frame's: that is what
    // resize and move take at the next start, so the window comes back
    // where it was instead of a title bar lower each time.
    const QRect client = normalGeometry();
    // With the client area at 108, 131 and the frame at 100, 100 the offset is 8, 31, and 100, 100
    // is saved.
    const QPoint frame_offset = geometry().topLeft() - frameGeometry().topLeft();
    SetVarInt("SYS", "MAIN_MENU_WIDTH", client.width());
    SetVarInt("SYS", "MAIN_MENU_HEIGHT", client.height());
    SetVarInt("SYS", "MAIN_MENU_LEFT", client.left() - frame_offset.x());
    SetVarInt("SYS", "MAIN_MENU_TOP", client.top() - frame_offset.y());
  }
  if (fGrabber) {
    std::error_code error;
    // The question comes up only when a file name is recorded and the file exists; this form of
    // exists reports errors through its argument and does not throw.
    if (!fGrabber->InstFilename.empty() && std::filesystem::exists(fGrabber->InstallationFile(), error) &&
        AskYesNo("Orvane16", "A previously downloaded installation exists.\rInstall the new version now?"))
      fGrabber->InstallNewVersion(true);
    fGrabber->SaveInstallInfo(DNA->Global_INI.get(), "GENERAL");
  }
  if (Project_INI && RU) SetVarString("GENERAL", "ATD_FILE_NAME", RU->SuperGrid().File_Name);
}

// Clears the services first, so that other code no longer calls into a window that is going away.
// The settings files are updated after FormClose and Save_Menu_Button_Settings have set their
// values. The catch is needed because the destructor calls this, and an exception leaving a
// destructor ends the program.
void TOV::FormDestroy() {
  Remove_Services();
  try {
    if (DNA && DNA->Global_INI) {
      Save_Menu_Button_Settings();
      DNA->Global_INI->UpdateFile();
    }
    if (Project_INI) Project_INI->UpdateFile();
  } catch (const std::exception& failure) {
    Zardoz_Log_Line(failure.what());
  }
}
