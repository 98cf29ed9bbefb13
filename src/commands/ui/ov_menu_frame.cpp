/*
 * Shows one menu of options as a frame: column selectors in up to two side panels and a two-column
 * tree of options, all in one splitter. Loading reads the menu into the option tree between the
 * model's reset calls, then builds the selectors, shows what has content and fits the host's
 * width. Edits reach the nodes by a short timer, a cell button, the keyboard or the model, and
 * closing commits an open editor before the tree is asked whether it can shut down. The value
 * column's width is remembered apart from the width on screen, because the column can be stretched
 * to fill the host. Widths are read from SYS variables at construction and written back at
 * destruction.
 */
#include "commands/ui/ov_menu_frame.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <exception>
#include <filesystem>

#include "commands/command_services.h"
#include "commands/menu_value_nodes.h"
#include "commands/ui/file_dialogs.h"
#include "commands/ui/node_value_editors.h"
#include "commands/ui/option_tree_delegate.h"
#include "commands/ui/option_tree_model.h"
#include "core/file_utilities.h"
#include "core/html_message.h"
#include "core/menu_settings.h"
#include "core/message_boxes.h"
#include "core/program_variables.h"
#include "core/project_file_names.h"
#include "core/text_conversions.h"
#include "core/ui/form_style.h"
#include "core/zardoz.h"

namespace {

// Column widths of the tree for a host kind: SYS variables and their defaults.
struct TTreeWidths {
  const char* first;
  int first_default;
  const char* second;
  int second_default;
};
constexpr TTreeWidths dispatcher_widths{"DISPATCHER_TREE_WIDTH_1", 200, "DISPATCHER_TREE_WIDTH_2", 100};
constexpr TTreeWidths designer_widths{"LOGDESIGN_TREE_WIDTH_1", 300, "LOGDESIGN_TREE_WIDTH_2", 200};

// Any type other than Dispatcher_Menu_Type gets the designer's variables. The constructor and the
// destructor both ask here, so widths are written back to the variables they were read from.
const TTreeWidths& widths_of(TTree_Menu_Host_Type type) {
  return type == Dispatcher_Menu_Type ? dispatcher_widths : designer_widths;
}

// A name without a folder part lies in the project folder; no trailing "/".
std::string resolve_project_subfolder(std::string name) {
  // With the project folder /work, "a.txt" becomes "/work/a.txt", while a name that has a folder
  // part is kept. The loop below stops at one character, so "/" does not shrink to an empty name.
  if (!Has_Folder_Part(name)) name = Current_Project_Folder() + "/" + name;
  while (name.size() > 1 && (name.back() == '/' || name.back() == '\\')) name.pop_back();
  return name;
}

// The overload with an error code returns false on failure instead of throwing, so a name that
// cannot be examined counts as no file. A folder gives false too.
bool file_exists(const std::string& name) {
  std::error_code ec;
  return std::filesystem::is_regular_file(name, ec);
}

// The control that edits text (a line edit, a spin box's line, a memo).
QWidget* edit_control() {
  QWidget* focus = QApplication::focusWidget();
  if (qobject_cast<QLineEdit*>(focus) || qobject_cast<QPlainTextEdit*>(focus)) return focus;
  // A spin box or a combo box may hold the focus itself, so its inner line edit is returned for
  // FrmEdit to work on. A combo box that is not editable has no line edit and gives null.
  if (auto* spin = qobject_cast<QAbstractSpinBox*>(focus)) return spin->findChild<QLineEdit*>();
  if (auto* box = qobject_cast<QComboBox*>(focus)) return box->lineEdit();
  return nullptr;
}

// The tree view, telling whether an in-place editor is open.
class TOptionTreeView : public QTreeView {
 public:
  using QTreeView::QTreeView;
  // state() is protected in QAbstractItemView, so only a derived class can read it.
  bool Editing() const { return state() == QAbstractItemView::EditingState; }
};

// The static cast relies on the constructor making Tree as a TOptionTreeView; a tree of another
// class must not be passed.
bool editing(const QTreeView* tree) { return static_cast<const TOptionTreeView*>(tree)->Editing(); }

}  // namespace

// The order of construction matters: the actions must exist before the tool bar that takes them,
// and Body before the panels and the tree that are its children. The stored widths are set before
// the resize handlers are connected, so restoring them does not run those handlers.
TovMenuFram::TovMenuFram(QWidget* user_parent, TTree_Menu_Host_Type user_menu_type)
    : QWidget(user_parent), m_menu_type(user_menu_type) {
  // The frame stays hidden until load_menu has something to show.
  hide();
  Model = new TOptionTreeModel(m_tree, this);
  m_delegate = new TOptionTreeDelegate(this);
  build_actions();

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  build_tool_bar();
  auto* top_panel = new QWidget(this);
  auto* top_layout = new QHBoxLayout(top_panel);
  top_layout->setContentsMargins(0, 0, 2, 0);
  top_layout->addWidget(m_tool_bar, 1);
  Wrap_Button = new QCheckBox(QStringLiteral("Wrap"), top_panel);
  Wrap_Button->setToolTip(QStringLiteral("Wrap Tree Menu Captions"));
  top_layout->addWidget(Wrap_Button);
  layout->addWidget(top_panel);

  Body = new QSplitter(Qt::Horizontal, this);
  Body->setChildrenCollapsible(false);
  InputColumnsPanel = build_column_panel(QStringLiteral("Input Columns"), m_input_controls);
  OutputColumnsPanel = build_column_panel(QStringLiteral("Output Columns"), m_output_controls);
  Tree = new TOptionTreeView(Body);
  Tree->setModel(Model);
  Tree->setItemDelegate(m_delegate);
  Tree->setIndentation(18);
  Tree->setAlternatingRowColors(true);
  Tree->setUniformRowHeights(true);
  Tree->setSelectionBehavior(QAbstractItemView::SelectRows);
  Tree->setEditTriggers(QAbstractItemView::EditKeyPressed);
  Tree->setContextMenuPolicy(Qt::CustomContextMenu);
  // Without the stretch, column 1 keeps the width it is given. Set_Fill_Width turns the stretch on
  // and off.
  Tree->header()->setStretchLastSection(false);
  Tree->header()->setDefaultAlignment(Qt::AlignRight | Qt::AlignVCenter);
  // Keys pressed in the tree pass through eventFilter first, before the view's own handling of
  // them.
  Tree->installEventFilter(this);
  Tree->hide();
  Body->addWidget(InputColumnsPanel);
  Body->addWidget(OutputColumnsPanel);
  Body->addWidget(Tree);
  // Index 2 is the tree, the third widget added. It alone has a stretch factor, so it takes the
  // extra room when the splitter grows.
  Body->setStretchFactor(2, 1);
  layout->addWidget(Body, 1);

  const TTreeWidths& widths = widths_of(m_menu_type);
  Tree->setColumnWidth(0, GetVarInt("SYS", widths.first, widths.first_default));
  m_value_width = std::max(20, GetVarInt("SYS", widths.second, widths.second_default));
  Tree->setColumnWidth(1, m_value_width);
  if (m_menu_type == Dispatcher_Menu_Type) {
    m_input_width = GetVarInt("SYS", "INPUT_COLUMNS_PANEL_WIDTH", 120);
    m_output_width = GetVarInt("SYS", "OUTPUT_COLUMNS_PANEL_WIDTH", 120);
  } else {
    // The menu button and its divider are the options form's.
    m_tool_bar->actions().at(0)->setVisible(false);
    // Positions 0 and 1 are the menu button and the separator after it, the first two things
    // build_tool_bar adds. A change of order there must be matched here.
    m_tool_bar->actions().at(1)->setVisible(false);
  }
  InputColumnsPanel->hide();
  OutputColumnsPanel->hide();
  Wrap_Button->setChecked(GetVarBool("SYS", "TREE_WRAP", false));

  // Starting a running timer begins its 400 ms again. Moving through five rows with quick arrow
  // keys therefore opens just the editor of the row where the movement stops, and a click that
  // also changes the row asks for one edit, not two.
  m_edit_timer = new QTimer(this);
  m_edit_timer->setSingleShot(true);
  m_edit_timer->setInterval(400);
  connect(m_edit_timer, &QTimer::timeout, this, &TovMenuFram::edit_timer_fired);
  connect(Tree->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& current) {
    // An invalid index comes when the selection is cleared, as load_menu does; there is no row to
    // edit then.
    if (current.isValid()) m_edit_timer->start();
  });
  // A click on the value cell of the row that is already current does not change the current
  // index, so it needs its own way to start the timer.
  connect(Tree, &QTreeView::clicked, this, [this](const QModelIndex& index) {
    if (index.column() == 1) m_edit_timer->start();
  });
  connect(Tree, &QWidget::customContextMenuRequested, this, &TovMenuFram::show_popup);
  connect(Tree->header(), &QHeaderView::sectionResized, this, [this](int section, int, int size) {
    // While the column is stretched its size follows the host, so it is not taken as the width the
    // user chose.
    if (section == 1 && !m_fill) m_value_width = size;
    Adjust_Main_Panel_Width();
  });
  connect(Body, &QSplitter::splitterMoved, this, [this] {
    if (InputColumnsPanel->isVisible()) m_input_width = InputColumnsPanel->width();
    if (OutputColumnsPanel->isVisible()) m_output_width = OutputColumnsPanel->width();
    Adjust_Main_Panel_Width();
  });
  connect(m_delegate, &TOptionTreeDelegate::Cell_Button_Clicked, this, &TovMenuFram::cell_button_clicked);
  connect(Wrap_Button, &QCheckBox::clicked, this, [this] { Menu_Action_Execute(TColumnsAction::Wrap); });

  // The frame puts itself first in a host with a box layout and takes the stretch. With no host,
  // or one with another layout or none, it is not placed.
  if (auto* box = qobject_cast<QBoxLayout*>(user_parent ? user_parent->layout() : nullptr))
    box->insertWidget(0, this, 1);
  Apply_Frame_Style(this);
}

// Runs while the child widgets still exist, since the base class deletes them after this body. The
// model refers to m_tree, a member that is gone by then, so ClearMenu empties both here. The flag
// makes ClearMenu leave the column controls to their parent widgets.
TovMenuFram::~TovMenuFram() {
  m_destroying = true;
  const TTreeWidths& widths = widths_of(m_menu_type);
  if (m_menu_type == Dispatcher_Menu_Type) {
    // isHidden tells the panel's own state even when the whole frame is off screen, where
    // isVisible would be false. A hidden panel leaves its stored width as it was.
    if (!InputColumnsPanel->isHidden()) SetVarInt("SYS", "INPUT_COLUMNS_PANEL_WIDTH", m_input_width);
    if (!OutputColumnsPanel->isHidden()) SetVarInt("SYS", "OUTPUT_COLUMNS_PANEL_WIDTH", m_output_width);
  }
  SetVarInt("SYS", widths.first, Tree->columnWidth(0));
  // The remembered width is stored, not the one on screen, which may be stretched.
  SetVarInt("SYS", widths.second, m_value_width);
  ClearMenu();
}

void TovMenuFram::build_actions() {
  auto action = [this](const char* caption, const char* hint) {
    auto* made = new QAction(QString::fromUtf8(caption), this);
    made->setToolTip(QString::fromUtf8(hint));
    made->setStatusTip(QString::fromUtf8(hint));
    return made;
  };
  show_ocl_syntax_ = action("Show OCL (Vantorel Command Language) Syntax ...", "Show OCL syntax");
  show_grid_stats_ = action("&Show Grid Statistics ...", "Show grid statistics");
  show_solid_stats_ = action("Show Solid Model Statistics ...", "Show solid statistics");
  show_text_file_ = action("View Text file ...", "View Text file");
  load_default_menu_settings_ = action("&Load Default", "Load Default Menu Settings");
  load_menu_settings_ = action("&Load", "Load Menu Settings");
  menu_help_ = action("Menu Help", "Help - Using \"Tree\" Menus");
  Swell_Columns_Action = action("Swell", "Enlarge");
  Shrink_Columns_Action = action("Shrink", "Reduce");
  Small_Columns_Action = action("Small", "Narrow");
  Medium_Columns_Action = action("Medium", "Medium");
  Large_Columns_Action = action("Large", "Large");
  Expand_Action = action("E&xpand", "Expand");
  Collapse_Action = action("&Collapse", "Collapse");

  connect(show_ocl_syntax_, &QAction::triggered, this, &TovMenuFram::show_ocl_syntax_Execute);
  connect(show_grid_stats_, &QAction::triggered, this, &TovMenuFram::show_grid_stats_Execute);
  connect(show_solid_stats_, &QAction::triggered, this, &TovMenuFram::show_solid_stats_Execute);
  connect(show_text_file_, &QAction::triggered, this, &TovMenuFram::show_text_file_Execute);
  connect(load_default_menu_settings_, &QAction::triggered, this, &TovMenuFram::load_default_menu_settings_Execute);
  connect(load_menu_settings_, &QAction::triggered, this, &TovMenuFram::load_menu_settings_Execute);
  const std::pair<QAction*, TColumnsAction> sizing[] = {
      {Swell_Columns_Action, TColumnsAction::Swell}, {Shrink_Columns_Action, TColumnsAction::Shrink},
      {Small_Columns_Action, TColumnsAction::Small}, {Medium_Columns_Action, TColumnsAction::Medium},
      {Large_Columns_Action, TColumnsAction::Large}, {Expand_Action, TColumnsAction::Expand},
      {Collapse_Action, TColumnsAction::Collapse}};
  // The init capture gives each lambda its own copy of the enumerator, which stays valid after the
  // loop. Before C++20 a plain capture cannot name a structured binding.
  for (const auto& [sizing_action, what] : sizing)
    connect(sizing_action, &QAction::triggered, this, [this, what = what] { Menu_Action_Execute(what); });

  Popup = new QMenu(this);
  Popup->addAction(show_ocl_syntax_);
  Popup->addAction(show_grid_stats_);
  Popup->addAction(show_solid_stats_);
  Popup->addAction(show_text_file_);
  Popup->addSeparator();
  Popup->addAction(Expand_Action);
  Popup->addAction(Collapse_Action);
}

void TovMenuFram::build_tool_bar() {
  m_tool_bar = new QToolBar(this);
  m_tool_bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
  Menu_Button = new QToolButton(m_tool_bar);
  Menu_Button->setText(QStringLiteral("Menu"));
  Menu_Button->setToolTip(QStringLiteral("Special Menu Options"));
  Menu_Button->setPopupMode(QToolButton::InstantPopup);
  m_tool_bar->addWidget(Menu_Button);
  // The constructor hides this separator and the button before it by their positions, so both must
  // stay first.
  m_tool_bar->addSeparator();  // Menu_Divider_1
  m_tool_bar->addAction(Swell_Columns_Action);
  m_tool_bar->addAction(Shrink_Columns_Action);
  m_tool_bar->addSeparator();  // Menu_Divider_2
  m_tool_bar->addAction(Small_Columns_Action);
  m_tool_bar->addAction(Medium_Columns_Action);
  m_tool_bar->addAction(Large_Columns_Action);
  m_tool_bar->addSeparator();  // Menu_Divider_3
  m_tool_bar->addAction(Expand_Action);
  m_tool_bar->addAction(Collapse_Action);
  Menu_Divider_4 = m_tool_bar->addSeparator();
}

// Returns the panel and hands back in controls the layout that takes the column controls. That
// layout ends in a stretch which pushes the controls to the top, so a count of 1 means an empty
// panel.
QWidget* TovMenuFram::build_column_panel(const QString& title, QVBoxLayout*& controls) {
  auto* panel = new QWidget(Body);
  auto* layout = new QVBoxLayout(panel);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* caption = new QLabel(title, panel);
  caption->setAlignment(Qt::AlignCenter);
  layout->addWidget(caption);
  auto* scroll = new QScrollArea(panel);
  scroll->setWidgetResizable(true);
  auto* content = new QWidget(scroll);
  controls = new QVBoxLayout(content);
  controls->setContentsMargins(2, 0, 2, 0);
  controls->setSpacing(10);
  controls->addStretch(1);
  scroll->setWidget(content);
  layout->addWidget(scroll, 1);
  return panel;
}

int TovMenuFram::Tree_Column_Width(int column) const { return Tree->columnWidth(column); }

// The timer is stopped first, so that no edit comes due for a node that is being removed. Deleting
// a control also takes it out of its panel's layout, which brings the count back to 1 for the test
// in load_menu.
void TovMenuFram::ClearMenu() {
  m_edit_timer->stop();
  Model->Begin_Reset();
  m_tree.ClearMenu();
  Model->End_Reset();
  if (!m_destroying)
    for (QWidget* control : m_column_controls) delete control;
  m_column_controls.clear();
}

// Returns what the tree reports about reading the menu. The frame is rebuilt and shown either way,
// with whatever nodes and columns the tree then holds.
bool TovMenuFram::load_menu(const std::string& user_menu_name, bool use_defaults) {
  ClearMenu();
  Tree->hide();
  Model->Begin_Reset();
  const bool read = m_tree.load_menu(user_menu_name, use_defaults);
  Model->End_Reset();

  // Inputs come before outputs, and every column adds one control. refresh_menu_from_grid pairs
  // controls with columns by this order.
  for (TMenuCol* column : m_tree.Input_Columns()) Add_Column_Control(*column);
  for (TMenuCol* column : m_tree.Output_Columns()) Add_Column_Control(*column);
  // A panel shows only when it holds controls (the stretch is its last item).
  InputColumnsPanel->setVisible(m_menu_type == Dispatcher_Menu_Type && m_input_controls->count() > 1);
  OutputColumnsPanel->setVisible(m_menu_type == Dispatcher_Menu_Type && m_output_controls->count() > 1);
  apply_panel_widths();

  // A menu may have column selectors and no option nodes. The tree then stays hidden, and the
  // expand and collapse actions with it.
  const bool has_items = m_tree.Node_Count() > 0;
  Menu_Divider_4->setVisible(has_items);
  Expand_Action->setVisible(has_items);
  Collapse_Action->setVisible(has_items);
  Expand_Action->setEnabled(has_items);
  Collapse_Action->setEnabled(has_items);
  if (has_items) {
    Expand_Action->setToolTip(QString::fromStdString(
        "Expand All: Show all (" + Integer_To_Grouped_Text(static_cast<long long>(m_tree.Node_Count())) +
        ") menu options."));
    Tree->scrollToTop();
    Tree->horizontalScrollBar()->setValue(0);
    // This drops the current row as well as the selection, so a fresh menu does not open an editor
    // by itself.
    Tree->selectionModel()->clear();
    Set_Wrap_State();
    Tree->show();
  }
  // Comes after the tree and the panels got their final visibility, because the width is summed
  // from those that are not hidden.
  Adjust_Main_Panel_Width();
  show();
  Zardoz_Close();
  Apply_Frame_Style(this);
  return read;
}

// A column without a Section is only an underlined heading between the selectors. Any other column
// gets a group box with a list of the column titles.
void TovMenuFram::Add_Column_Control(TMenuCol& column) {
  QVBoxLayout* controls = column.isInput ? m_input_controls : m_output_controls;
  QWidget* control = nullptr;
  if (column.Section.empty()) {
    auto* heading = new QLabel(QString::fromStdString(column.Caption));
    heading->setAlignment(Qt::AlignCenter);
    QFont font = heading->font();
    font.setUnderline(true);
    heading->setFont(font);
    heading->setAutoFillBackground(true);
    control = heading;
  } else {
    auto* group = new QGroupBox(QString::fromStdString(column.Caption));
    auto* group_layout = new QVBoxLayout(group);
    group_layout->setContentsMargins(4, 2, 4, 4);
    auto* box = new QComboBox(group);
    box->setMaxVisibleItems(16);
    // The list is filled and its choice set before the signal is connected, so ColChange does not
    // run for each step. The one call below then sets the tool tip and passes the choice to the
    // tree.
    for (const std::string& title : m_tree.Column_Titles()) box->addItem(QString::fromStdString(title));
    box->setCurrentIndex(m_tree.Column_Selection(column));
    group_layout->addWidget(box);
    // The lambda refers to the tree's own column and does not copy it, so a choice is made on the
    // object that the tree holds.
    connect(box, qOverload<int>(&QComboBox::currentIndexChanged), this,
            [this, box, &column] { ColChange(box, column); });
    ColChange(box, column);
    control = group;
  }
  // The stretch must stay last. In an empty panel the count is 1 and the control goes to index 0;
  // the next one goes to index 1, after it.
  controls->insertWidget(controls->count() - 1, control);
  m_column_controls.push_back(control);
}

void TovMenuFram::ColChange(QComboBox* box, TMenuCol& column) {
  if (auto* group = qobject_cast<QGroupBox*>(box->parentWidget()))
    group->setToolTip(QString::fromStdString(column.Caption) + " Column = " + box->currentText());
  // The index is -1 when nothing is chosen, for instance with no titles; the tree is not told
  // then.
  if (box->currentIndex() >= 0) m_tree.Select_Column(column, box->currentIndex());
}

// Works in two passes after the grid's columns changed: first every list gets the new titles, then
// each gets the choice the tree holds for its column. The controls stay the same widgets.
void TovMenuFram::refresh_menu_from_grid() {
  m_tree.refresh_menu_from_grid();
  for (QWidget* control : m_column_controls) {
    auto* box = control->findChild<QComboBox*>();
    if (!box) continue;
    // Clearing and refilling the list changes its index. Unblocked, those changes would go through
    // ColChange and overwrite the tree's selections before the second pass reads them.
    const QSignalBlocker block(box);
    box->clear();
    for (const std::string& title : m_tree.Column_Titles()) box->addItem(QString::fromStdString(title));
  }
  // The selectors in panel order, to give each list its selector's choice.
  std::vector<TMenuCol*> selectors = m_tree.Input_Columns();
  for (TMenuCol* column : m_tree.Output_Columns()) selectors.push_back(column);
  std::size_t control = 0;
  for (TMenuCol* column : selectors) {
    if (control >= m_column_controls.size()) break;
    // A heading has no combo box but still uses up its place. With a heading first and a selector
    // second, the selector's column is matched to control 1.
    if (auto* box = m_column_controls[control]->findChild<QComboBox*>()) {
      const QSignalBlocker block(box);
      box->setCurrentIndex(m_tree.Column_Selection(*column));
    }
    ++control;
  }
  Model->Refresh_Values();
}

// Makes the nodes take their values from the store again, then refreshes the value cells. Nodes
// that are not TURealMenuNode are passed over.
void TovMenuFram::Show_Stored_Values() {
  for (TMenuNode* node : m_tree.Nodes())
    if (auto* real = dynamic_cast<TURealMenuNode*>(node)) real->Read();
  Model->Refresh_Values();
}

void TovMenuFram::apply_panel_widths() {
  // One size for each widget of Body, in the order they were added. With an input panel of 120, no
  // output panel and columns of 200 and 100, the sizes are 120, 0 and 302. QSplitter shares out
  // any difference from its real width in proportion.
  QList<int> sizes = {InputColumnsPanel->isHidden() ? 0 : m_input_width,
                      OutputColumnsPanel->isHidden() ? 0 : m_output_width,
                      Tree_Column_Width(0) + m_value_width + 2};
  Body->setSizes(sizes);
}

void TovMenuFram::Set_Fill_Width(bool fill) {
  if (fill == m_fill) return;
  // The flag is set before the header changes, so that when filling starts the resize handler does
  // not record the stretched width.
  m_fill = fill;
  Tree->header()->setStretchLastSection(fill);
  if (!fill) Tree->setColumnWidth(1, m_value_width);
  Adjust_Main_Panel_Width();
}

// Sums the width the visible parts need and fixes a dispatcher host to it. With an input panel of
// 120, a splitter handle of 5, columns of 200 and 100 and no scroll bar, that is 120 + 6 + 302 =
// 428. Does nothing without a host or a loaded menu.
void TovMenuFram::Adjust_Main_Panel_Width() {
  QWidget* host = parentWidget();
  if (!host || !m_tree.MenuLoaded()) return;
  int width = 0;
  const int handle = Body->handleWidth() + 1;
  if (!InputColumnsPanel->isHidden()) width += m_input_width + handle;
  if (!OutputColumnsPanel->isHidden()) width += m_output_width + handle;
  if (!Tree->isHidden()) {
    width += Tree_Column_Width(0) + m_value_width + 2;
    if (Tree->verticalScrollBar()->isVisible()) width += style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 2;
  }
  apply_panel_widths();
  // Other hosts keep their own size limits; only the splitter inside them is adjusted.
  if (m_menu_type != Dispatcher_Menu_Type) return;
  host->setMinimumWidth(width);
  // When filling, the sum is only the lower limit and the host may grow. Otherwise both limits are
  // equal and the width is fixed.
  host->setMaximumWidth(m_fill ? QWIDGETSIZE_MAX : width);
}

// The sizing actions change the tree's columns when the menu has nodes, and the visible side
// panels when it has none. Expand and collapse do nothing without nodes.
void TovMenuFram::Menu_Action_Execute(TColumnsAction action) {
  const bool has_items = m_tree.Node_Count() > 0;
  auto grow_panels = [this](int amount, bool absolute) {
    if (!InputColumnsPanel->isHidden()) m_input_width = absolute ? amount : std::max(20, m_input_width + amount);
    if (!OutputColumnsPanel->isHidden()) m_output_width = absolute ? amount : std::max(20, m_output_width + amount);
  };
  auto set_columns = [this](int first, int second) {
    // Set before the columns are resized, because resizing column 0 already runs
    // Adjust_Main_Panel_Width, which reads it. No column goes below 20.
    m_value_width = std::max(20, second);
    Tree->setColumnWidth(0, std::max(20, first));
    Tree->setColumnWidth(1, m_value_width);
  };
  switch (action) {
    case TColumnsAction::Wrap:
      SetVarBool("SYS", "TREE_WRAP", Wrap_Button->isChecked());
      Set_Wrap_State();
      break;
    case TColumnsAction::Swell:
    case TColumnsAction::Shrink: {
      // Columns of 200 and 100 swell to 220 and 110, or shrink to 180 and 90. Without nodes a
      // panel of 120 becomes 140 or 100.
      const int sign = action == TColumnsAction::Swell ? 1 : -1;
      if (has_items)
        set_columns(Tree_Column_Width(0) + sign * 20, m_value_width + sign * 10);
      else
        grow_panels(sign * 20, false);
      break;
    }
    case TColumnsAction::Small:
      has_items ? set_columns(200, 100) : grow_panels(150, true);
      break;
    case TColumnsAction::Medium:
      has_items ? set_columns(300, 150) : grow_panels(250, true);
      break;
    case TColumnsAction::Large:
      has_items ? set_columns(400, 200) : grow_panels(350, true);
      break;
    case TColumnsAction::Expand:
      if (has_items) Tree->expandAll();
      break;
    case TColumnsAction::Collapse:
      if (has_items) Tree->collapseAll();
      break;
  }
  Adjust_Main_Panel_Width();
}

void TovMenuFram::Set_Wrap_State() {
  const bool wrap = Wrap_Button->isChecked();
  Tree->setWordWrap(wrap);
  // Wrapped captions need rows of their own height.
  Tree->setUniformRowHeights(!wrap);
  // The rows were measured under the former setting, so they are laid out again at once.
  Tree->doItemsLayout();
}

void TovMenuFram::set_initial_expansion_levels() {
  for (TMenuNode* node : m_tree.Nodes()) {
    if (node->Children().empty()) continue;
    Tree->setExpanded(Model->Index_Of(node), TMenuTree::Initially_Expanded(*node));
  }
}

// Sets a node and its descendants to their initial state, going down only through nodes that start
// expanded. Below a collapsed node the rows keep the state they have. The item may be in either
// column, but expansion belongs to column 0.
void TovMenuFram::set_expansion_levels(const QModelIndex& item) {
  const TMenuNode* node = Model->Node(item);
  if (!node || node->Children().empty()) return;
  const bool expanded = TMenuTree::Initially_Expanded(*node);
  Tree->setExpanded(item.siblingAtColumn(0), expanded);
  if (!expanded) return;
  for (const TMenuNode* child : node->Children()) set_expansion_levels(Model->Index_Of(child));
}

void TovMenuFram::Commit_Edit() {
  if (!editing(Tree)) return;
  // In-place editors are opened on the value cell of a row, so the current row's column 1 holds
  // the open one.
  if (QWidget* editor = Tree->indexWidget(Tree->currentIndex().siblingAtColumn(1))) {
    // These are the signals a delegate sends when an edit ends. The text must be committed first,
    // as closing the editor gives it up.
    emit m_delegate->commitData(editor);
    emit m_delegate->closeEditor(editor);
  }
}

// Returns true when the tree can close. Otherwise the row of the node that the tree names, if it
// names one, is made current and brought into view.
bool TovMenuFram::shut_down() {
  // The value being typed counts: commit it before the check.
  Commit_Edit();
  TMenuNode* failed = nullptr;
  if (m_tree.shut_down(&failed)) return true;
  if (failed) {
    const QModelIndex item = Model->Index_Of(failed);
    // Opens every ancestor, so that the row is not inside a collapsed branch.
    for (QModelIndex parent = item.parent(); parent.isValid(); parent = parent.parent()) Tree->expand(parent);
    m_edit_timer->stop();
    Tree->setCurrentIndex(item);
    Tree->scrollTo(item);
    // Making the row current starts the edit timer through currentChanged; stopping it here keeps
    // an editor from opening by itself.
    m_edit_timer->stop();
  }
  return false;
}

void TovMenuFram::load_default_menu_settings_Execute() {
  TMessageRequest request;
  request.kind = TMessageKind::Warning;
  request.title = "Reset to Defaults Confirmation";
  request.text = "Are you sure that you want to reset all of this menu's settings to their original default values? ";
  request.yes_no = true;
  request.default_answer = TMessageAnswer::No;
  // Any answer but Yes leaves the settings untouched, and No is the default.
  if (Show_Message_Request(request) != TMessageAnswer::Yes) return;
  load_menu(m_tree.menu_name(), true);
}

void TovMenuFram::load_menu_settings_Execute() {
  TCommandFileRequest request;
  request.Title = QStringLiteral("Load Menu Settings");
  request.Folder = QString::fromStdString(Current_Project_Folder());
  request.Filter = QStringLiteral("OCL (*.ocl)|*.ocl|All Files (*.*)|*.*");
  request.Default_Suffix = QStringLiteral("ocl");
  std::string file_name;
  if (!Ask_Open_File_Name(this, request, file_name)) return;
  hide();
  // The exception is held back so that End_Reset is still called and the frame is reloaded and
  // shown again; only then does it go on to the caller. Leaving earlier would keep the model in
  // its reset and the frame hidden.
  std::exception_ptr failure;
  Model->Begin_Reset();
  try {
    m_tree.Load_Menu_Settings(file_name);
  } catch (...) {
    failure = std::current_exception();
  }
  Model->End_Reset();
  // The frame shows what the settings hold now, also after a failed read.
  load_menu(m_tree.menu_name(), false);
  if (failure) std::rethrow_exception(failure);
}

void TovMenuFram::Save_Menu_Settings(bool include_all_nodes, const std::vector<std::string>& additional_commands) {
  TCommandFileRequest request;
  request.Title = QStringLiteral("Save Menu Settings");
  request.Folder = QString::fromStdString(Current_Project_Folder());
  request.Filter = QStringLiteral("OCL (*.ocl)|*.ocl|All Files (*.*)|*.*");
  request.Default_Suffix = QStringLiteral("ocl");
  std::string file_name;
  // A cancelled dialog writes nothing.
  if (!Ask_Save_File_Name(this, request, file_name)) return;
  Create_OCL_File(file_name, m_tree.run_command(), include_all_nodes, additional_commands);
}

void TovMenuFram::Create_OCL_File(const std::string& file_name, const std::string& run_command, bool include_all,
                                  const std::vector<std::string>& additional_commands) {
  m_tree.Create_OCL_File(file_name, run_command, include_all, additional_commands);
}

TMenuNode* TovMenuFram::selected_node() const { return Model->Node(Tree->currentIndex()); }

// Edits a row in the way its node asks for: not at all, by a dialog, or in place in the value
// cell. A dialog changes the node without the model, so the model is told afterwards; an in-place
// edit goes through the model itself.
void TovMenuFram::Edit_Item(const QModelIndex& item) {
  TMenuNode* node = Model->Node(item);
  if (!node) return;
  const QModelIndex value = item.siblingAtColumn(1);
  switch (node->Edit_Kind()) {
    case TNodeEditKind::None:
      return;
    case TNodeEditKind::Picker:
      if (Edit_Node_Value(*node, this)) Model->Node_Changed(node);
      return;
    default:
      // The timer may fire while an editor is already open, which must not be started again.
      if (!editing(Tree)) Tree->edit(value);
  }
}

void TovMenuFram::edit_timer_fired() {
  const QModelIndex current = Tree->currentIndex();
  // Things may have changed in the 400 ms since the timer was started: the row may be gone, the
  // tree hidden, or the focus in another control. An editor must not open then and take the focus.
  if (!current.isValid() || !Tree->isVisible() || !Tree->hasFocus()) return;
  Edit_Item(current);
}

void TovMenuFram::cell_button_clicked(const QModelIndex& index) {
  TMenuNode* node = Model->Node(index);
  if (!node) return;
  // The BOOLEAN node's button edits its attached special node.
  TMenuNode* edited = node;
  if (auto* boolean = dynamic_cast<TBooleanMenuNode*>(node); boolean && boolean->Special()) edited = boolean->Special();
  // The change is reported for the row's own node even when the attached node was edited, because
  // the button and its cell belong to that row.
  if (Edit_Node_Value(*edited, this)) Model->Node_Changed(node);
}

// Returning true consumes the key, so the tree view does not handle it as well. Other keys fall
// through to the view.
bool TovMenuFram::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Tree && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    const QModelIndex current = Tree->currentIndex().siblingAtColumn(0);
    // Opens the whole tree, where the view's own handling of this key would open only the branch
    // below the current row.
    if (key->text() == "*") {
      Menu_Action_Execute(TColumnsAction::Expand);
      return true;
    }
    if (key->text() == "+" && current.isValid()) {
      Tree->expand(current);
      return true;
    }
    if (key->text() == "-" && current.isValid()) {
      Tree->collapse(current);
      return true;
    }
    if (key->key() == Qt::Key_Space && current.isValid()) {
      const int indicator = Model->data(current, TOptionTreeModel::Indicator_Role).toInt();
      if (indicator != TOptionTreeModel::No_Indicator) {
        const bool checked = Model->data(current, TOptionTreeModel::Checked_Role).toBool();
        // Space turns a check box over but only ever switches a radio button on, since a radio
        // button goes off when another of its group is chosen. Rows without an indicator leave the
        // key to the view.
        Model->setData(current, indicator == TOptionTreeModel::Radio_Indicator ? true : !checked,
                       TOptionTreeModel::Checked_Role);
        return true;
      }
    }
    if (key->key() == Qt::Key_Escape && !(key->modifiers() & Qt::ControlModifier)) {
      // Escape in the tree closes a dialog host with the Cancel result.
      if (auto* dialog = qobject_cast<QDialog*>(window())) dialog->reject();
      // Consumed even when the window is not a dialog. Escape together with Ctrl is not handled
      // here.
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

// Gives the full name of the file the current row refers to. No row, a node of another type and an
// empty value all give an empty string, so callers have one case to test.
std::string TovMenuFram::selected_file_name() const {
  const TMenuNode* node = selected_node();
  if (!node) return {};
  if (node->NodeType != mntFpick && node->NodeType != mntInput && node->NodeType != mntOutput) return {};
  const std::string value = node->AsString();
  return value.empty() ? std::string() : resolve_project_subfolder(value);
}

// The statistics and text items appear only for an existing file whose name holds a matching part.
// For an existing a.OvGrd the grid item shows and the other two are hidden.
void TovMenuFram::show_popup(const QPoint& at) {
  const std::string file_name = selected_file_name();
  const bool exists = !file_name.empty() && file_exists(file_name);
  auto contains = [&file_name](const char* part) { return file_name.find(part) != std::string::npos; };
  show_grid_stats_->setVisible(exists && contains(".OvGrd"));
  show_solid_stats_->setVisible(exists && contains(".OvMod"));
  show_text_file_->setVisible(exists && (contains(".TXT") || contains(".CSV") || contains(".TAB")));
  // The view reports the position relative to its viewport, not to the whole widget with its
  // header.
  Popup->popup(Tree->viewport()->mapToGlobal(at));
}

void TovMenuFram::show_ocl_syntax_Execute() {
  const TMenuNode* node = selected_node();
  if (!node) return;
  // A title row has no command, so the clipboard keeps what it holds.
  if (node->NodeType == mntBlank) {
    Html_Information(" <p>This item does not have a OCL command, it is just a title.</p>");
    return;
  }
  // With Section "A" and Key "B" the text is "DEFINE: A B".
  const std::string command = "DEFINE: " + node->Section + " " + node->Key;
  QApplication::clipboard()->setText(QString::fromStdString(command));
  Html_Information("<p><b>Menu:</b> " + m_tree.menu_name() + "</p>" + "<p><b>Group</b>: " + node->Section + "</p>" +
                   "<p><b>Parameter</b>: " + node->Key + "</p> " + "<p><b>OCL Command</b>: " + command +
                   "<br></p><hr>" + "<p><br>The OCL command has been copied to Window clipboard.</p>");
}

void TovMenuFram::show_grid_stats_Execute() {
  const std::string grid = selected_file_name();
  const auto& report = Command_Services().Grid_Statistics_Report;
  if (!report) {
    Zardoz_Error(Not_Available_Text("The grid statistics report"));
    return;
  }
  const std::string report_file = Current_Project_Folder() + "/Untitled.Txt";
  // The file may hold the report of another grid: it is shown only when
  // written for this one.
  if (report(grid, false, report_file)) Show_Text_File(report_file);
}

void TovMenuFram::show_solid_stats_Execute() {
  const std::string model = selected_file_name();
  const auto& report = Command_Services().Solid_Statistics_Report;
  if (!report) {
    Zardoz_Error(Not_Available_Text("The solid model statistics report"));
    return;
  }
  const std::string report_file = Current_Project_Folder() + "/Untitled.Txt";
  // Both statistics reports write to the same file in the project folder, so one replaces the
  // other. As with the grid, the file is shown only when this call reports success.
  if (report(model, false, report_file, 1)) Show_Text_File(report_file);
}

void TovMenuFram::show_text_file_Execute() {
  const std::string file_name = selected_file_name();
  if (!file_name.empty()) Shell_Open(file_name);
}

// Applies an edit command to the text control that has the focus, wherever it is in the
// application. Nothing happens when the focus is elsewhere.
void TovMenuFram::FrmEdit(TEditCommand command) {
  QWidget* control = edit_control();
  if (!control) return;
  if (auto* edit = qobject_cast<QLineEdit*>(control)) {
    switch (command) {
      case ecDelete:
        edit->del();
        break;
      case ecCut:
        edit->cut();
        break;
      case ecCopy:
        edit->copy();
        break;
      case ecPaste:
        edit->paste();
        break;
      case ecSelectAll:
        edit->selectAll();
        break;
    }
  } else if (auto* memo = qobject_cast<QPlainTextEdit*>(control)) {
    switch (command) {
      case ecDelete: {
        QTextCursor cursor = memo->textCursor();
        // Without a selection, delete removes the character after the cursor, as del() does in a
        // line edit. At the end of the text the cursor cannot move, so nothing is removed. The
        // cursor is a copy, but edits through it change the memo's document.
        if (!cursor.hasSelection()) cursor.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
        break;
      }
      case ecCut:
        memo->cut();
        break;
      case ecCopy:
        memo->copy();
        break;
      case ecPaste:
        memo->paste();
        break;
      case ecSelectAll:
        memo->selectAll();
        break;
    }
  }
}
