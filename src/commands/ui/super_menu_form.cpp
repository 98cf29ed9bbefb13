#include "commands/ui/super_menu_form.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QTabBar>
#include <QTabWidget>
#include <QTextBrowser>
#include <QToolButton>
#include <QTreeView>
#include <QUrl>
#include <algorithm>
#include <filesystem>

#include "commands/command_services.h"
#include "commands/command_table.h"
#include "commands/layer_menu_nodes.h"
#include "commands/menu_reference.h"
#include "commands/menu_table.h"
#include "commands/menu_value_nodes.h"
#include "commands/option_node_dialogs.h"
#include "commands/ui/command_windows.h"
#include "commands/ui/file_dialogs.h"
#include "commands/ui/hosted_frames.h"
#include "commands/ui/option_tree_model.h"
#include "commands/ui/ov_menu_frame.h"
#include "commands/ui/text_editor_frame.h"
#include "core/guarded_click.h"
#include "core/menu_settings.h"
#include "core/program_environment.h"
#include "core/program_variables.h"
#include "core/project_file_names.h"
#include "core/text_utilities.h"
#include "core/ui/form_style.h"
#include "core/ui/window_helpers.h"
#include "core/zardoz.h"
#include "platform/mem_ini_file.h"

namespace {

// Which designer and location pages a command's menu brings along.
struct TPagePlan {
  std::initializer_list<int> commands;
  int designer;  // 0 none, 2 or 3
  bool has_map;
  TLocationMapKind map;
  bool force_snap;
};

const TPagePlan page_plans[] = {
    {{19, 80, 163, 291, 316, 347, 408, 477, 632, 686, 691, 720}, 3, true, TLocationMapKind::Fence, false},
    {{20, 58, 75, 76, 164, 320, 350, 409, 429, 431, 482, 627, 644, 690, 722}, 3, false, TLocationMapKind::Fence, false},
    {{22, 77, 166, 352, 412, 432, 484, 649, 693, 724}, 2, true, TLocationMapKind::Projected_Section, false},
    {{23, 78, 108, 167, 303, 304, 353, 413, 433, 485, 650, 694, 725}, 2, true, TLocationMapKind::Profile, false},
    {{24, 79, 168, 355, 414, 487, 656, 695, 726}, 2, true, TLocationMapKind::Section, false},
    {{434, 495, 496}, 2, true, TLocationMapKind::Section, true},
    {{440, 441, 700}, 2, false, TLocationMapKind::Section, false},
    {{688, 689}, 0, true, TLocationMapKind::Fence, false},
};

const TPagePlan* page_plan_of(TOvCommandType command) {
  for (const TPagePlan& plan : page_plans)
    if (std::find(plan.commands.begin(), plan.commands.end(), static_cast<int>(command)) != plan.commands.end())
      return &plan;
  return nullptr;
}

const char* location_caption(TLocationMapKind kind) {
  switch (kind) {
    case TLocationMapKind::Fence:
      return "Fence Selection Map";
    case TLocationMapKind::Profile:
      return "Profile Selection Map";
    case TLocationMapKind::Section:
      return "Section Selection Map";
    case TLocationMapKind::Projected_Section:
      return "Projected Section Selection Map";
  }
  return "";
}

// The datasheet's column titles for the option tree, when the datasheet
// module provides them.
const IDatasheetColumns* columns_of(TSuperGrid* datasheet) {
  const auto& columns = Command_Services().Datasheet_Columns;
  return datasheet && columns ? columns(datasheet) : nullptr;
}

}  // namespace

TSuperMenuForm::TSuperMenuForm(TOvCommandType command, TSuperGrid* datasheet, QWidget* owner)
    : QDialog(owner), SuperGrid(datasheet), Command(command) {
  setWindowFlags(Qt::Window | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
  build_actions();
  build_layout();
  build_pages();
  TreeFrame->Set_Data_Grid(columns_of(datasheet));
  TreeFrame->Menu_Button->setMenu(Menu_Options_Popup);

  if (GetVarBool("SYS", "FULLSCREEN", false)) {
    if (const QScreen* screen = QGuiApplication::primaryScreen()) setGeometry(screen->availableGeometry());
    setWindowState(Qt::WindowMaximized);
  } else {
    resize(GetVarInt("SYS", "SECONDARY_WIDTH", 738), GetVarInt("SYS", "SECONDARY_HEIGHT", 480));
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
      // A size saved on a larger screen would put the buttons out of reach:
      // fit it to this one, leaving room for the title bar.
      const QRect work = screen->availableGeometry();
      constexpr int title_bar = 40;
      resize(std::min(width(), work.width()), std::min(height(), std::max(work.height() - title_bar, 100)));
      move(work.center() - rect().center());
    }
  }
  for (int page = 0; page < PageControl->count(); ++page) PageControl->setTabVisible(page, false);
  update_page_area();
  if (GetVarBool("SYS", "SHOW_INSTRUCTIONS", false)) {
    Show_Tab(HelpSheet, true);
    Activate_Page(HelpSheet);
  }
  Apply_Form_Style(this);
}

TSuperMenuForm::~TSuperMenuForm() = default;

void TSuperMenuForm::build_actions() {
  auto action = [this](const char* caption, const char* hint, const QKeySequence& shortcut = {}) {
    auto* made = new QAction(QString::fromUtf8(caption), this);
    made->setToolTip(QString::fromUtf8(hint));
    if (!shortcut.isEmpty()) {
      made->setShortcut(shortcut);
      made->setShortcutContext(Qt::WindowShortcut);
      addAction(made);
    }
    return made;
  };
  load_menu_settings_ = action("&Load from OCL", "Load Menu Settings");
  save_menu_settings_ = action("Save to OCL", "Save Menu Settings");
  cancel_ = action("&Close", "Close");
  continue_ = action("Process (Ctrl+G)", "Proceed to the next step ...", QKeySequence(Qt::CTRL | Qt::Key_G));
  reset_vars_ = action("Reset to Defaults", "Reset menu variables to default values.");
  merge_history_ = action("Merge History", "", QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_M));
  download_ = action("Download", "");
  connect(load_menu_settings_, &QAction::triggered, this, &TSuperMenuForm::load_menu_settings_Execute);
  connect(save_menu_settings_, &QAction::triggered, this, &TSuperMenuForm::save_menu_settings_Execute);
  connect(cancel_, &QAction::triggered, this, &TSuperMenuForm::cancel_Execute);
  connect(continue_, &QAction::triggered, this, &TSuperMenuForm::process_action_Execute);
  connect(reset_vars_, &QAction::triggered, this, &TSuperMenuForm::reset_vars_Execute);
  connect(merge_history_, &QAction::triggered, this, &TSuperMenuForm::merge_history_Execute);
  connect(download_, &QAction::triggered, this, &TSuperMenuForm::download_Execute);

  const std::pair<const char*, std::pair<QKeySequence, TEditCommand>> edits[] = {
      {"Delete", {QKeySequence(Qt::Key_Delete), ecDelete}},
      {"Cut", {QKeySequence(Qt::CTRL | Qt::Key_X), ecCut}},
      {"Copy", {QKeySequence(Qt::CTRL | Qt::Key_C), ecCopy}},
      {"Paste", {QKeySequence(Qt::CTRL | Qt::Key_V), ecPaste}},
      {"Select All", {QKeySequence(Qt::CTRL | Qt::Key_A), ecSelectAll}}};
  for (const auto& [caption, edit] : edits) {
    QAction* made = action(caption, "", edit.first);
    connect(made, &QAction::triggered, this, [this, command = edit.second] { edit_action(command); });
  }

  Menu_Options_Popup = new QMenu(this);
  Menu_Options_Popup->addAction(load_menu_settings_);
  Menu_Options_Popup->addAction(save_menu_settings_);
  Menu_Options_Popup->addAction(reset_vars_);
  connect(Menu_Options_Popup->addAction(QStringLiteral("Show OCL ...")), &QAction::triggered, this,
          &TSuperMenuForm::OCL_Syntax_Execute);

  // Ctrl with a digit of the top row or of the number pad picks a page.
  for (int digit = 0; digit <= 9; ++digit)
    for (const Qt::KeyboardModifiers pad : {Qt::KeyboardModifiers(), Qt::KeyboardModifiers(Qt::KeypadModifier)}) {
      auto* shortcut =
          new QShortcut(QKeySequence(QKeyCombination(Qt::ControlModifier | pad, Qt::Key(Qt::Key_0 + digit))), this);
      connect(shortcut, &QShortcut::activated, this, [this, digit] { Select_Page_By_Digit(digit); });
    }
}

void TSuperMenuForm::build_layout() {
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  TreePanel = new QWidget(this);
  auto* tree_layout = new QVBoxLayout(TreePanel);
  tree_layout->setContentsMargins(0, 0, 0, 0);
  auto* button_panel = new QWidget(TreePanel);
  button_panel->setFixedHeight(36);
  auto* buttons = new QHBoxLayout(button_panel);
  buttons->setContentsMargins(0, 0, 0, 0);
  CancelButton = new QPushButton(button_panel);
  CancelButton->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
  CancelButton->setToolTip(QStringLiteral("Close"));
  CancelButton->setFixedWidth(32);
  CancelButton->setAutoDefault(false);
  RedrawButton = new QPushButton(continue_->text(), button_panel);
  RedrawButton->setToolTip(continue_->toolTip());
  RedrawButton->setAutoDefault(false);
  buttons->addWidget(CancelButton);
  buttons->addWidget(RedrawButton, 1);
  tree_layout->addWidget(button_panel);
  connect(CancelButton, &QPushButton::clicked, this, &TSuperMenuForm::cancel_Execute);
  connect(RedrawButton, &QPushButton::clicked, this, &TSuperMenuForm::process_action_Execute);
  TreeFrame = new TovMenuFram(TreePanel, Dispatcher_Menu_Type);
  TreePanel->setMinimumWidth(294);
  layout->addWidget(TreePanel);

  auto* toggle_panel = new QWidget(this);
  toggle_panel->setFixedWidth(12);
  auto* toggle_layout = new QVBoxLayout(toggle_panel);
  toggle_layout->setContentsMargins(0, 0, 0, 0);
  Tree_Toggle_Button = new QCheckBox(toggle_panel);
  Tree_Toggle_Button->setChecked(true);
  Tree_Toggle_Button->setToolTip(QStringLiteral("Display/Hide Menu"));
  Show_As_Plus_Minus(Tree_Toggle_Button);
  toggle_layout->addWidget(Tree_Toggle_Button);
  toggle_layout->addStretch(1);
  connect(Tree_Toggle_Button, &QCheckBox::clicked, this, &TSuperMenuForm::Tree_Toggle_ButtonClick);
  layout->addWidget(toggle_panel);

  PageControl = new QTabWidget(this);
  PageControl->tabBar()->setExpanding(false);
  connect(PageControl, &QTabWidget::currentChanged, this, [this] { PageControlChange(); });
  layout->addWidget(PageControl, 1);

  Rules_And_Filters = new QGroupBox(QStringLiteral("Rules && Filters"), this);
  Rules_And_Filters->setCheckable(true);
  Rules_And_Filters->setChecked(true);
  Rules_And_Filters->setFixedWidth(185);
  auto* rules_layout = new QVBoxLayout(Rules_And_Filters);
  rules_layout->setContentsMargins(3, 3, 3, 3);
  if (const auto& create = Options_Form_Frames().Create_Rules_Frame;
      create && (Rules_Frame = create(Rules_And_Filters))) {
    rules_layout->addWidget(Rules_Frame->Widget());
  } else {
    auto* missing = new QLabel(QString::fromStdString(Not_Available_Text("The rules and filters pane")), Rules_And_Filters);
    missing->setWordWrap(true);
    rules_layout->addWidget(missing);
    rules_layout->addStretch(1);
  }
  connect(Rules_And_Filters, &QGroupBox::clicked, this, &TSuperMenuForm::Rules_And_Filters_Click);
  layout->addWidget(Rules_And_Filters);
}

QWidget* TSuperMenuForm::add_page(const QString& caption) {
  auto* page = new QWidget(PageControl);
  auto* fill = new QVBoxLayout(page);
  fill->setContentsMargins(0, 0, 0, 0);
  PageControl->addTab(page, caption);
  return page;
}

void TSuperMenuForm::build_pages() {
  HelpSheet = add_page(QStringLiteral("Instructions"));
  LogDesignerSheet = add_page(QString());
  LocationSheet = add_page(QString());
  ReportSheet1 = add_page(QString());
  ReportSheet2 = add_page(QString());
  Scenaro2DSheet1 = add_page(QString());
  Scenaro2DSheet2 = add_page(QString());
  Scenaro3DSheet1 = add_page(QString());
  Scenaro3DSheet2 = add_page(QString());
  GridSheet = add_page(QString());
  InstructionsFrame = new QTextBrowser(HelpSheet);
  InstructionsFrame->setOpenExternalLinks(true);
  HelpSheet->layout()->addWidget(InstructionsFrame);
}

bool TSuperMenuForm::Tab_Shown(QWidget* page) const { return PageControl->isTabVisible(PageControl->indexOf(page)); }

void TSuperMenuForm::Show_Tab(QWidget* page, bool shown) {
  PageControl->setTabVisible(PageControl->indexOf(page), shown);
  update_page_area();
}

void TSuperMenuForm::update_page_area() {
  bool pages = false;
  for (int page = 0; page < PageControl->count(); ++page) pages = pages || PageControl->isTabVisible(page);
  PageControl->setVisible(pages);
  if (auto* box = qobject_cast<QBoxLayout*>(layout())) box->setStretchFactor(TreePanel, pages ? 0 : 1);
  TreeFrame->Set_Fill_Width(!pages);
}

void TSuperMenuForm::Activate_Page(QWidget* page) { PageControl->setCurrentWidget(page); }

IFrameEvents* TSuperMenuForm::frame_of(QWidget* page) {
  if (!page) return nullptr;
  for (QObject* child : page->children())
    if (auto* frame = dynamic_cast<IFrameEvents*>(child)) return frame;
  return nullptr;
}

IFrameEvents* TSuperMenuForm::ActiveFrame() const { return frame_of(PageControl->currentWidget()); }

void TSuperMenuForm::show_not_available(QWidget* page, const std::string& what, const std::string& detail) {
  for (QWidget* old : page->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) delete old;
  auto* text = new QLabel(page);
  text->setAlignment(Qt::AlignCenter);
  text->setWordWrap(true);
  text->setText(QString::fromStdString((detail.empty() ? std::string() : detail + "\n\n") + Not_Available_Text(what)));
  page->layout()->addWidget(text);
}

void TSuperMenuForm::set_instructions_page(const std::string& page) {
  const std::filesystem::path file = std::filesystem::path(DNA ? DNA->Help_Folder : std::string()) / page;
  std::error_code ec;
  if (!page.empty() && std::filesystem::is_regular_file(file, ec)) {
    InstructionsFrame->setSource(QUrl::fromLocalFile(QString::fromStdString(file.string())));
    return;
  }
  // No page was written for this menu: the menu table describes its
  // options, which is what the pane is for.
  std::string reference;
  try {
    reference = Menu_Reference_Page(TMenuTable::Load(TMenuTable::Table_File_Name()), Command_Name_Of(Command), true);
  } catch (const std::exception&) {
    reference.clear();
  }
  if (!reference.empty()) {
    InstructionsFrame->setHtml(QString::fromStdString(reference));
    return;
  }
  InstructionsFrame->setPlainText(
      QString::fromStdString("There is no help page for this menu (\"" + page + "\" is not installed)."));
}

// --- Loading and showing ---------------------------------------------------------------

void TSuperMenuForm::load_menu() {
  TreeFrame->load_menu(Command_Name_Of(Command), false);
  if (GetVarBool("SYS", "SHOW_INSTRUCTIONS", false)) set_instructions_page(TreeFrame->help_file_name());
  setWindowTitle(QString::fromStdString(TreeFrame->menu_title()));
  if (const TPagePlan* plan = page_plan_of(Command)) {
    if (plan->designer) Show_Log_Designer(plan->designer == 2);
    if (plan->has_map) Show_Location_Map(plan->map, std::string(), std::string(), plan->force_snap);
  }
  if (GetVarInt("SYS", "INSTRUCTION_STATUS", 0) == 1) Activate_Page(HelpSheet);
  const TCommandAttributes& attributes = Attributes_Of(Command);
  if (!attributes.Strat_Rules && !attributes.Date_Filters && !attributes.Spatial_Filters) Rules_And_Filters->hide();
  if (Rules_Frame) Rules_Frame->Initialize(attributes.Strat_Rules, attributes.Date_Filters, attributes.Spatial_Filters);
}

bool TSuperMenuForm::Show_Modal() {
  IsModal = true;
  TreeFrame->set_initial_expansion_levels();
  exec();
  return !cancel_button_pressed;
}

void TSuperMenuForm::Show_Modeless() {
  IsModal = false;
  m_owns_itself = true;
  show();
  TreeFrame->set_initial_expansion_levels();
}

void TSuperMenuForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (TreePanel->isVisible())
    TreeFrame->Tree->setFocus();
  else
    PageControl->setFocus();
}

void TSuperMenuForm::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  for (IViewer2DFrame* frame : {SC2DFrame1, SC2DFrame2})
    if (frame) frame->ResizeImage();
}

void TSuperMenuForm::Show_Log_Designer(bool two_d) {
  Activate_Page(LogDesignerSheet);
  Show_Tab(LogDesignerSheet, true);
  const int tab = PageControl->indexOf(LogDesignerSheet);
  const auto& create = Options_Form_Frames().Create_Log_Designer;
  if (two_d) {
    if (StriplogDesignerFrame) return;
    PageControl->setTabText(tab, QStringLiteral("2D Striplog Designer"));
    if (!create || !(StriplogDesignerFrame = create(LogDesignerSheet, true))) {
      show_not_available(LogDesignerSheet, "The 2D strip-log designer");
      return;
    }
    LogDesignerSheet->layout()->addWidget(StriplogDesignerFrame->Widget());
    StriplogDesignerFrame->Initialize();
    StriplogDesignerFrame->Set_Reference_Grid(SuperGrid);
    return;
  }
  PageControl->setTabText(tab, QStringLiteral("3D Striplog Designer"));
  if (!create || !(Bore3DDesignFrame = create(LogDesignerSheet, false))) {
    show_not_available(LogDesignerSheet, "The 3D strip-log designer");
    return;
  }
  LogDesignerSheet->layout()->addWidget(Bore3DDesignFrame->Widget());
  Bore3DDesignFrame->Initialize();
  Bore3DDesignFrame->Set_Reference_Grid(SuperGrid);
  Bore3DDesignFrame->FormShow();
}

void TSuperMenuForm::Show_Location_Map(TLocationMapKind kind, const std::string& grid_name,
                                       const std::string& solid_name, bool force_snap) {
  Zardoz_Show_Line("Creating borehole location map within forthcoming menu ...");
  const TCommandServices& services = Command_Services();
  const int borehole = services.Current_Borehole_Id ? services.Current_Borehole_Id() : -1;
  if (services.Enable_Borehole_List) services.Enable_Borehole_List(false);
  struct TRestore {
    int borehole;
    ~TRestore() {
      const TCommandServices& services = Command_Services();
      if (services.Go_To_Borehole && borehole >= 0) services.Go_To_Borehole(borehole);
      if (services.Enable_Borehole_List) services.Enable_Borehole_List(true);
    }
  } restore{borehole};

  Activate_Page(LocationSheet);
  if (LocationFrame) {
    delete LocationFrame->Widget();
    LocationFrame = nullptr;
  }
  PageControl->setTabText(PageControl->indexOf(LocationSheet), QString::fromUtf8(location_caption(kind)));
  const auto& create = Options_Form_Frames().Create_Location_Map;
  if (!create || !(LocationFrame = create(LocationSheet, kind))) {
    show_not_available(LocationSheet, std::string("The ") + location_caption(kind));
    Show_Tab(LocationSheet, true);
    return;
  }
  LocationSheet->layout()->addWidget(LocationFrame->Widget());
  LocationFrame->Set_Outlines(grid_name, solid_name);
  LocationFrame->Set_Force_Snap(force_snap);
  LocationFrame->Initialize();
  Show_Tab(LocationSheet, true);
}

bool TSuperMenuForm::Save_Location_Frame() { return !LocationFrame || LocationFrame->save_data(); }

void TSuperMenuForm::Save_Designer_Settings() {
  if (Bore3DDesignFrame) Bore3DDesignFrame->save_settings();
}

// --- Keys, pages and panels --------------------------------------------------------------

void TSuperMenuForm::Select_Page_By_Digit(int digit) {
  if (digit >= 1) {
    int shown = 0;
    for (int page = 0; page < PageControl->count(); ++page) {
      if (!PageControl->isTabVisible(page) || ++shown != digit) continue;
      PageControl->setCurrentIndex(page);
      PageControlChange();
      return;
    }
  }
  TreeFrame->Tree->setFocus();
}

void TSuperMenuForm::PageControlChange() {
  if (IFrameEvents* frame = ActiveFrame()) frame->FrmActivate();
  Update_Data_Window_Actions();
}

void TSuperMenuForm::Update_Data_Window_Actions() {
  for (IViewer2DFrame* frame : {SC2DFrame1, SC2DFrame2})
    if (frame) frame->Update_Data_Window_Actions(IsModal);
}

std::optional<std::string> TSuperMenuForm::Confirm_Borehole_Name(const std::string& current) {
  // The form's borehole option was read when the form opened; the Borehole
  // Manager may have moved to another borehole since. The user says which
  // of the two is meant rather than get one the form does not show.
  if (!TreeFrame || TreeFrame->Tree_Model().Node_Count() <= 1) return current;
  auto* node = dynamic_cast<TLognameMenuNode*>(TreeFrame->Tree_Model().Nodes().front());
  if (!node) return current;
  const std::string shown = node->AsString();
  if (Texts_Equal(shown, current, false)) return current;
  const auto& ask = Option_Node_Dialogs().Choose_Borehole;
  if (!ask) {
    Report_Dialog_Not_Available("The borehole question");
    return std::nullopt;
  }
  const std::string chosen = ask(current, shown);
  if (chosen.empty()) return std::nullopt;
  node->Value = chosen;
  node->Save();
  if (TreeFrame->Model) TreeFrame->Model->Node_Changed(node);
  return chosen;
}

void TSuperMenuForm::Tree_Toggle_ButtonClick() {
  TreePanel->setVisible(!TreePanel->isVisible());
  Tree_Toggle_Button->setChecked(TreePanel->isVisible());
  if (IFrameEvents* frame = ActiveFrame()) frame->FrmResized();
  TreeFrame->FrmResized();
}

void TSuperMenuForm::Rules_And_Filters_Click(bool checked) {
  Rules_And_Filters->setFixedWidth(checked ? 200 : 16);
  Rules_And_Filters->layout()->setContentsMargins(checked ? 3 : 0, 3, checked ? 3 : 0, 3);
  for (QWidget* child : Rules_And_Filters->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
    child->setVisible(checked);
}

void TSuperMenuForm::edit_action(TEditCommand command) {
  for (QWidget* widget = QApplication::focusWidget(); widget; widget = widget->parentWidget()) {
    if (auto* frame = dynamic_cast<IFrameEvents*>(widget)) {
      frame->FrmEdit(command);
      return;
    }
    if (widget == this) return;
  }
}

// --- Process and Close -------------------------------------------------------------------

void TSuperMenuForm::process_action_Execute() {
  // Pressing Process takes no focus from the tree, so a value still in its
  // editor is stored here, before the settings file that the run uses is
  // written.
  TreeFrame->Commit_Edit();
  if (Project_INI) Project_INI->UpdateFile();
  if (Processing) return;
  if (auto* frame = dynamic_cast<IViewer2DFrame*>(ActiveFrame()); frame && frame->Zoom_Pending()) return;
  if (const auto& post = Command_Services().Post_Connection) post();
  Processing = true;
  struct TDone {
    bool& processing;
    ~TDone() { processing = false; }
  } done{Processing};
  if (!TreeFrame->shut_down()) return;
  TCommandContext context;
  context.Command = Command;
  context.SuperGrid = SuperGrid;
  context.IsModal = IsModal;
  context.Form = this;
  // The form is a window action's entry point: report, keep the form.
  Guarded_Click([&] { process_data(context); });
  // The run has read what was typed; the tree shows the values it settled
  // on (a map's intervals).
  Forget_Form_Edits();
  if (TreeFrame) TreeFrame->Show_Stored_Values();
}

void TSuperMenuForm::cancel_Execute() {
  cancel_button_pressed = true;
  done(QDialog::Rejected);
}

void TSuperMenuForm::Close_Options_Form(int modal_result) {
  done(modal_result == 1 ? QDialog::Accepted : QDialog::Rejected);
}

void TSuperMenuForm::done(int result) {
  if (m_closing) return;
  // FormCloseQuery: the frames of the shown pages, in page order, may refuse.
  for (int page = 0; page < PageControl->count(); ++page) {
    QWidget* sheet = PageControl->widget(page);
    IFrameEvents* frame = PageControl->isTabVisible(page) ? frame_of(sheet) : nullptr;
    if (!frame) continue;
    Activate_Page(sheet);
    bool can_close = true;
    frame->FrmCloseQuery(can_close);
    if (!can_close) return;
  }
  m_closing = true;
  if (Attributes_Of(Command).Has_Menu && !GetVarBool("SYS", "FULLSCREEN", false) && isVisible()) {
    SetVarInt("SYS", "SECONDARY_WIDTH", width());
    SetVarInt("SYS", "SECONDARY_HEIGHT", height());
  }
  for (int page = 0; page < PageControl->count(); ++page)
    if (IFrameEvents* frame = frame_of(PageControl->widget(page))) frame->FrmClose();
  if (result == QDialog::Rejected) cancel_button_pressed = true;
  QDialog::done(result);
  if (m_owns_itself) deleteLater();
}

// --- Menu settings ----------------------------------------------------------------------

void TSuperMenuForm::load_menu_settings_Execute() {
  const TCommandAttributes& attributes = Attributes_Of(Command);
  try {
    TreeFrame->load_menu_settings_Execute();
  } catch (const std::exception& failure) {
    Zardoz_Error(failure.what());
  }
  if (Rules_Frame) Rules_Frame->Initialize(attributes.Strat_Rules, attributes.Date_Filters, attributes.Spatial_Filters);
  // The reloaded tree keeps the panel's width rule.
  TreeFrame->Adjust_Main_Panel_Width();
}

void TSuperMenuForm::save_menu_settings_Execute() {
  const bool include_all = Query_Include_All_Menu_Nodes();
  const std::vector<std::string> lines =
      Rules_Frame ? Rules_Frame->OCL_Commands(include_all) : std::vector<std::string>();
  TreeFrame->Save_Menu_Settings(include_all, lines);
}

void TSuperMenuForm::reset_vars_Execute() { TreeFrame->load_default_menu_settings_Execute(); }

void TSuperMenuForm::OCL_Syntax_Execute() {
  const std::string file_name = Current_Project_Folder() + "/MenuSummary.txt";
  const bool include_all = Query_Include_All_Menu_Nodes();
  const std::vector<std::string> lines =
      Rules_Frame ? Rules_Frame->OCL_Commands(include_all) : std::vector<std::string>();
  TreeFrame->Create_OCL_File(file_name, Command_Name_Of(Command), include_all, lines);
  Show_Text_File(file_name);
}

void TSuperMenuForm::merge_history_Execute() {
  TCommandFileRequest request;
  request.Title = QStringLiteral("Merge History");
  request.Folder = QString::fromStdString(DNA ? DNA->Orvane_Config_Folder : std::string());
  request.File_Name = QStringLiteral("Orvane_Usage.bin");
  request.Filter = QStringLiteral("Binary (*.bin)|*.bin|All Files (*.*)|*.*");
  std::string file_name;
  if (!Ask_Open_File_Name(this, request, file_name)) return;
  if (const auto& merge = Command_Services().Merge_Usage_History)
    merge(file_name);
  else
    Zardoz_Error(Not_Available_Text("Merging usage histories"));
}

void TSuperMenuForm::download_Execute() {
  if (const auto& show = Options_Form_Frames().Show_Download_List)
    show(DownLoadItem);
  else
    Zardoz_Error(Not_Available_Text("The download list"));
}

// --- Output routing ---------------------------------------------------------------------

void TSuperMenuForm::Hide_Output_Tabs() {
  for (QWidget* page :
       {ReportSheet1, ReportSheet2, Scenaro2DSheet1, Scenaro2DSheet2, Scenaro3DSheet1, Scenaro3DSheet2, GridSheet})
    if (Tab_Shown(page)) Show_Tab(page, false);
}

void TSuperMenuForm::Show_2D_Output(std::unique_ptr<IPlotDocument2D> plot, const std::string& caption,
                                    double exaggeration) {
  if (!plot) return;
  QWidget* sheet = !Tab_Shown(Scenaro2DSheet1)   ? Scenaro2DSheet1
                   : !Tab_Shown(Scenaro2DSheet2) ? Scenaro2DSheet2
                                                 : nullptr;
  if (!sheet) {
    Zardoz_Error("No tabs available for 2D diagram display.");
    return;
  }
  Activate_Page(sheet);
  Show_Tab(sheet, true);
  PageControl->setTabText(PageControl->indexOf(sheet), QString::fromStdString(caption));
  IViewer2DFrame*& frame = sheet == Scenaro2DSheet1 ? SC2DFrame1 : SC2DFrame2;
  if (!frame) {
    const auto& create = Options_Form_Frames().Create_2D_Viewer_Frame;
    if (!create || !(frame = create(sheet))) {
      show_not_available(sheet, "The 2D viewer", caption);
      return;
    }
    sheet->layout()->addWidget(frame->Widget());
  }
  frame->display_graphic(std::move(plot), exaggeration);
}

void TSuperMenuForm::Show_3D_Output(std::unique_ptr<IScene3D> scene, const std::string& caption, bool cage) {
  if (!scene) return;
  if (cage) scene->cage(Read_Cage_Settings());
  QWidget* sheet = !Tab_Shown(Scenaro3DSheet1)   ? Scenaro3DSheet1
                   : !Tab_Shown(Scenaro3DSheet2) ? Scenaro3DSheet2
                                                 : nullptr;
  if (!sheet) {
    Zardoz_Error("No tabs available for 3D diagram display.");
    return;
  }
  Activate_Page(sheet);
  Show_Tab(sheet, true);
  PageControl->setTabText(PageControl->indexOf(sheet), QString::fromStdString(caption));
  IViewer3DFrame*& frame = sheet == Scenaro3DSheet1 ? SC3DFrame1 : SC3DFrame2;
  if (!frame) {
    const auto& create = Options_Form_Frames().Create_3D_Viewer_Frame;
    if (!create || !(frame = create(sheet))) {
      show_not_available(sheet, "The 3D viewer", caption);
      return;
    }
    sheet->layout()->addWidget(frame->Widget());
  }
  frame->display_graphic(std::move(scene));
}

void TSuperMenuForm::Show_Report(const std::string& caption, int which) {
  const std::string& file_name = which == 2 ? Report_File_2 : Report_File_1;
  std::error_code ec;
  if (file_name.empty() || !std::filesystem::is_regular_file(file_name, ec)) return;
  QWidget* sheet = which == 2 ? ReportSheet2 : ReportSheet1;
  TTextEditorFrame*& frame = which == 2 ? TextEditorFrame2 : TextEditorFrame1;
  Activate_Page(sheet);
  Show_Tab(sheet, true);
  PageControl->setTabText(PageControl->indexOf(sheet), QString::fromStdString(caption));
  if (!frame) {
    frame = new TTextEditorFrame(sheet);
    sheet->layout()->addWidget(frame);
    frame->InitialDir = Current_Project_Folder();
  }
  frame->load(file_name);
  std::filesystem::remove(file_name, ec);
}

void TSuperMenuForm::Show_Report_Grid(std::unique_ptr<IReportGrid> grid, const std::string& caption) {
  Activate_Page(GridSheet);
  Show_Tab(GridSheet, true);
  PageControl->setTabText(PageControl->indexOf(GridSheet), QString::fromStdString(caption));
  if (!ReportGridFrame) {
    const auto& create = Options_Form_Frames().Create_Report_Grid_Frame;
    if (!create || !(ReportGridFrame = create(GridSheet))) {
      show_not_available(GridSheet, "The report grid", caption);
      return;
    }
    GridSheet->layout()->addWidget(ReportGridFrame->Widget());
  }
  if (grid) ReportGridFrame->Show_Grid(std::move(grid));
}

std::unique_ptr<IOptionsForm> Create_Super_Menu_Form(TOvCommandType command, TSuperGrid* datasheet) {
  return std::make_unique<TSuperMenuForm>(command, datasheet, Command_Main_Window());
}
