/*
 * Builds and runs a tree of the project's lookup tables, its data files by group and the system
 * tables, and turns clicks, menu choices and the Delete key into named actions. A refresh reads
 * the project folder, rebuilds the tree, restores the saved open branches and then starts the
 * directory monitor, whose notices add and remove file nodes. Actions find their file or table
 * through the tree's current item, so that item must be set before one is triggered. The m_actions
 * map joins the buttons, menus and double clicks to the handlers, while ProjGrp ties group numbers
 * to tree nodes. Editors and database work are reached through service hooks that may be empty,
 * and table nodes change when Table_Created, Table_Deleted or Table_Renamed is called.
 */
#include "shell/ui/project_manager.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QInputDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QToolButton>
#include <QToolTip>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cctype>
#include <filesystem>

#include "commands/command_execution.h"
#include "commands/command_services.h"
#include "commands/script_processor.h"
#include "commands/ui/super_menu_form.h"
#include "core/file_utilities.h"
#include "core/format_text.h"
#include "core/menu_settings.h"
#include "core/message_boxes.h"
#include "core/program_environment.h"
#include "core/program_variables.h"
#include "core/project_file_names.h"
#include "core/start_up_checks.h"
#include "core/text_conversions.h"
#include "core/text_utilities.h"
#include "core/ui/form_style.h"
#include "core/ui/viewer_window_services.h"
#include "core/ui/window_helpers.h"
#include "core/zardoz.h"
#include "database/global_obj.h"
#include "datasheet/super_grid.h"
#include "shell/dir_mon.h"
#include "shell/project_groups.h"
#include "shell/shell_services.h"
#include "commands/ui/hosted_pages.h"
#include "shell/ui/main_window.h"

namespace fs = std::filesystem;

namespace {

// Item data slot for a lookup table's kind number. Nodes without it read back as 0, and the
// handlers take 0 to mean a type table, a system table, a file or a heading.
constexpr int Kind_Role = Qt::UserRole;

// The type tables in tree order: caption, picture, the action that edits them.
struct TTypeTable {
  // Serves both as the node's text and as the key by which TreeDblClick and PopPopup recognise the
  // node again, so it must not hold a colon: Node_Text_Cut would shorten the text and the match
  // would fail.
  const char* Caption;
  int Icon;
  // Key into m_actions. It must be a name that Build_Actions registers, since looking up an
  // unknown one with [] would yield a null action that is then triggered.
  const char* Action;
};
constexpr TTypeTable Type_Tables[] = {
    {"Aquifer Types", 243, "edit_aquifer_table_"},      {"Bitmap Types", 389, "edit_bitmap_table_"},
    {"Lithology Types", 226, "edit_lithology_table_"},  {"Stratigraphy Types", 237, "edit_stratigraphy_table_"},
    {"I-Data Types", 248, "edit_idata_table_"},         {"I-Text Types", 547, "edit_itdata_table_"},
    {"T-Data Types", 254, "edit_tdata_table_"},         {"P-Data Types", 255, "edit_pdata_table_"},
    {"P-Text Types", 548, "edit_ptdata_table_"},        {"Well-Construction Types", 203, "edit_construction_table_"}};

// The system tables by caption and kind, with their help pages.
struct TSystemTable {
  const char* Caption;
  // Lies outside 1 to 19 on purpose: Edit_Table sends that range to the lookup-table editor and
  // other numbers, such as 23 for Land Grid, to the system-table editor.
  int Kind;
  const char* Help;
};
constexpr TSystemTable System_Tables[] = {{"Color Names", 20, "table_colornames.htm"},
                                          {"DLG Attributes", 22, "table_dlg.htm"},
                                          {"Land Grid", 23, "table_landgrid.htm"},
                                          {"Rock Densities", 21, "table_density.htm"},
                                          {"Well Status", 24, "table_wellstatus.htm"}};

// The action that opens a file of each group, in group order.
constexpr const char* Group_Open_Actions[] = {"load_atd_file_",         "grid_display_",
                                             "solid_display_",          "load_scenaro_2d_file_",
                                             "load_scenaro_3d_file_",   "load_folivane_file_",
                                             "load_googleearth_file_",  "import_las_",
                                             "ocl_"};
// The pop-up items of a file of each group.
const std::vector<std::vector<const char*>>& group_menu_items() {
  // The outer index is the group number, in the same order as Group_Open_Actions, and each row
  // starts with that group's open action. A new group needs an entry at the same place in both
  // lists.
  static const std::vector<std::vector<const char*>> items = {
      {"load_atd_file_", "delete_file_", "process_", "rename_file_"},
      {"grid_display_", "grid_statistics_", "delete_file_", "process_", "rename_file_"},
      {"solid_display_", "solid_color_display_", "solid_statistics_", "delete_file_", "process_", "rename_file_"},
      {"load_scenaro_2d_file_", "delete_file_", "rename_file_"},
      {"load_scenaro_3d_file_", "delete_file_", "process_", "rename_file_"},
      {"load_folivane_file_", "delete_file_", "rename_file_"},
      {"load_googleearth_file_", "delete_file_", "rename_file_"},
      {"import_las_", "delete_file_", "rename_file_"},
      {"ocl_", "delete_file_", "notepad_", "rename_file_"}};
  return items;
}

// Counts the parents above a node, so a top-level node is 0. For lookup tables the path is Project
// Tables 0, Map/Model Tables 1, the kind 2 and the table itself 3; the handlers tell kinds from
// tables by these numbers. A null node also gives 0.
int level_of(const QTreeWidgetItem* node) {
  int level = 0;
  for (const QTreeWidgetItem* up = node ? node->parent() : nullptr; up; up = up->parent()) ++level;
  return level;
}

int kind_of(const QTreeWidgetItem* node) { return node ? node->data(0, Kind_Role).toInt() : 0; }

std::string text_of(const QTreeWidgetItem* node) { return node ? node->text(0).toStdString() : std::string(); }

// Tells the user that a service hook is empty. It returns nothing, which lets void handlers leave
// with "return not_available(...)" in one step.
void not_available(const std::string& what) { Zardoz_Error(Not_Available_Text(what)); }

}  // namespace

// Cuts the value off nodes that show one: "Patterns:  /a/b" becomes "Patterns", which can then be
// compared with a fixed caption. Text without a colon, or with the colon in first place, comes
// back whole.
std::string Node_Text_Cut(const std::string& text) {
  const std::size_t colon = text.find(':');
  return (colon != std::string::npos && colon > 0) ? text.substr(0, colon) : text;
}

TPM_Frame::TPM_Frame(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("PM"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  Tree = new QTreeWidget(this);
  Tree->setObjectName(QStringLiteral("Tree"));
  Tree->setHeaderHidden(true);
  Tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
  Tree->setSelectionBehavior(QAbstractItemView::SelectRows);
  Tree->setMouseTracking(true);
  Tree->setContextMenuPolicy(Qt::CustomContextMenu);
  // Two filters are needed because a scrolling Qt view gets its mouse and tooltip events on the
  // viewport but its key events on the view itself. eventFilter tells them apart by the watched
  // object.
  Tree->viewport()->installEventFilter(this);
  Tree->installEventFilter(this);
  layout->addWidget(Tree, 1);
  // Must run before the button strip is made: the buttons take their actions from m_actions, and a
  // missing name would give them a null action.
  Build_Actions();
  auto* strip = new QHBoxLayout;
  for (const char* name : {"expand_tree_", "initialize_", "collapse_tree_"}) {
    auto* button = new QToolButton(this);
    button->setDefaultAction(m_actions[name]);
    button->setAutoRaise(true);
    if (std::string(name) == "initialize_") button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The refresh button in the middle gets stretch 1 and an expanding policy, so it fills the
    // width left between the expand and collapse buttons.
    strip->addWidget(button, std::string(name) == "initialize_" ? 1 : 0);
  }
  layout->addLayout(strip);
  Pop = new QMenu(this);
  connect(Tree, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    // A right click first makes the node under the pointer current, because PopPopup and the
    // actions it offers work on the current item. A click on empty space leaves the earlier
    // current item in place, and the menu is for that one.
    if (QTreeWidgetItem* node = Tree->itemAt(at)) Tree->setCurrentItem(node);
    PopPopup();
    Pop->popup(Tree->viewport()->mapToGlobal(at));
  });
  connect(Tree, &QTreeWidget::itemDoubleClicked, this, [this] { TreeDblClick(); });
  // Opening or closing a branch by hand saves its state at once, so the next refresh can restore
  // it. Opening also makes the node current; closing leaves the current item to Qt.
  connect(Tree, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* node) {
    Tree->setCurrentItem(node);
    Store_Expansion(node, true);
  });
  connect(Tree, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem* node) { Store_Expansion(node, false); });

  // With the setting off, DirMon stays null, so other methods test it before use. The setting is
  // read once here; changing it later has no effect on a frame that already exists.
  if (GetVarBool("SYS", "MONITOR_PROJECT_DIRECTORY", true)) {
    DirMon = std::make_unique<TDirMon>();
    DirMon->OnCreated = [this](TDirMon*, const std::string& name) { File_Created(name); };
    DirMon->OnDeleted = [this](TDirMon*, const std::string& name) { File_Deleted(name); };
    DirMon->OnRenamed = [this](TDirMon*, const std::string& from, const std::string& to) { File_Renamed(from, to); };
  }
}

TPM_Frame::~TPM_Frame() {
  // The flag and the cleared callbacks keep a late notice from the monitor away from a tree that
  // is being taken down. Members and child widgets are destroyed after this body, so both must be
  // done here.
  m_destroying = true;
  if (DirMon) {
    DirMon->OnCreated = nullptr;
    DirMon->OnDeleted = nullptr;
    DirMon->OnRenamed = nullptr;
  }
}

QAction* TPM_Frame::Add_Action(const std::string& name, const QString& caption, void (TPM_Frame::*handler)()) {
  auto* action = new QAction(caption, this);
  action->setObjectName(QString::fromStdString(name));
  // Qt does not support exceptions that leave a slot, so a failing handler is caught here and
  // shown as an error message. Handlers added this way may therefore throw, as long as the
  // exception derives from std::exception.
  connect(action, &QAction::triggered, this, [this, handler] {
    try {
      (this->*handler)();
    } catch (const std::exception& failure) {
      Zardoz_Error(failure.what());
    }
  });
  // The map is the one place where buttons, menus and double clicks find an action by name. The
  // frame is the action's parent and owns it, so emptying a menu that shows it does not delete it.
  m_actions[name] = action;
  return action;
}

void TPM_Frame::Build_Actions() {
  using F = TPM_Frame;
  static const std::pair<const char*, const char*> type_actions[] = {
      {"edit_aquifer_table_", "AQUIFER_TYPE_TABLE"},           {"edit_bitmap_table_", "BITMAP_TYPE_TABLE"},
      {"edit_lithology_table_", "LITHOLOGY_TYPE_TABLE"},       {"edit_stratigraphy_table_", "STRATIGRAPHY_TYPE_TABLE"},
      {"edit_construction_table_", "CONSTRUCTION_TYPE_TABLE"}, {"edit_pattern_table_", "PATTERN_TABLE"},
      {"edit_symbol_table_", "SYMBOL_TABLE"}};
  static const std::pair<const char*, const char*> captions[] = {
      {"edit_aquifer_table_", "Edit Aquifer Types Table ..."},
      {"edit_bitmap_table_", "Edit Bitmap Types Table ..."},
      {"edit_lithology_table_", "&Edit Lithology Types Table"},
      {"edit_stratigraphy_table_", "Edit Stratigraphy Types Table"},
      {"edit_construction_table_", "&Edit Well-Construction Types Table"},
      {"edit_pattern_table_", "&Edit Pattern Table"},
      {"edit_symbol_table_", "&Edit Symbol Table"}};
  // Index k reads both lists, so type_actions and captions must keep the same length and order; a
  // row added to one alone would pair captions with the wrong table. The key is copied into the
  // handler, which runs long after this loop.
  for (std::size_t k = 0; k < std::size(type_actions); ++k) {
    auto* action = new QAction(QString::fromUtf8(captions[k].second), this);
    const std::string key = type_actions[k].second;
    connect(action, &QAction::triggered, this, [this, key] { edit_type_table(key); });
    m_actions[type_actions[k].first] = action;
  }
  // Name, caption and the query whose names are edited. These five share one handler,
  // edit_track_names, and differ in the query string it receives.
  static const std::tuple<const char*, const char*, const char*> track_actions[] = {
      {"edit_idata_table_", "&Edit I-Data Types Table", "qIntervalNames"},
      {"edit_itdata_table_", "&Edit I-Text Types Table", "qITextNames"},
      {"edit_tdata_table_", "&Edit T-Data Types Table", "qTmIntervalNames"},
      {"edit_pdata_table_", "&Edit P-Data Types Table", "qPointNames"},
      {"edit_ptdata_table_", "&Edit P-Text Types Table", "qPTextNames"}};
  for (const auto& [name, caption, query] : track_actions) {
    auto* action = new QAction(QString::fromUtf8(caption), this);
    const std::string query_name = query;
    connect(action, &QAction::triggered, this, [this, query_name] { edit_track_names(query_name); });
    m_actions[name] = action;
  }
  Add_Action("set_pattern_table_", "Set Pattern Table location", &F::set_pattern_table);
  Add_Action("set_symbol_table_", "Set Symbol Table location", &F::set_symbol_table);
  Add_Action("load_atd_file_", "&Load OvDat File Into Datasheet", &F::load_atd_file);
  Add_Action("grid_display_", "Display Grid", &F::grid_display);
  Add_Action("grid_statistics_", "&View Grid Statistics", &F::grid_statistics);
  Add_Action("solid_display_", "Display Solid", &F::solid_display);
  Add_Action("solid_color_display_", "Solid Color Display", &F::solid_color_display);
  Add_Action("solid_statistics_", "View Solid Model Statistics", &F::solid_statistics);
  Add_Action("load_scenaro_2d_file_", "&View File Within Scenaro/2D", &F::load_scenaro_2d_file);
  Add_Action("load_scenaro_3d_file_", "&View File Within Scenaro/3D", &F::load_scenaro_3d_file);
  Add_Action("load_folivane_file_", "&View File Within Folivane", &F::load_folivane_file)
      ->setToolTip(QStringLiteral("View File Within Folivane"));
  Add_Action("load_googleearth_file_", "&Open With Google Earth", &F::load_googleearth_file);
  Add_Action("import_las_", "&Import LAS File", &F::import_las);
  Add_Action("ocl_", "&Process OCL File", &F::ocl);
  Add_Action("notepad_", "Load into Text Editor", &F::notepad);
  Add_Action("process_", "&Load File Into \"Default\" Windows Program", &F::process);
  Add_Action("delete_file_", "&Delete File", &F::delete_file);
  Add_Action("rename_file_", "Rename File", &F::rename_file);
  Add_Action("expand_tree_", "E&xpand All Options", &F::expand_tree_Execute)->setToolTip("Expand All Options");
  Add_Action("collapse_tree_", "&Collapse All Options", &F::collapse_tree_Execute)->setToolTip("Collapse All Options");
  Add_Action("initialize_", "&Refresh", &F::initialize_Execute)->setToolTip(QStringLiteral("Refresh"));
}

// Looks the name up with find and returns null when it is unknown; the [] operator would add an
// empty entry to the map instead.
QAction* TPM_Frame::Action(const std::string& name) const {
  const auto found = m_actions.find(name);
  return found == m_actions.end() ? nullptr : found->second;
}

// --- Refresh ------------------------------------------------------------------------------------

void TPM_Frame::initialize_Execute() {
  // The monitor is stopped before the path changes and the nodes go, so that no file notice is
  // handled against a half-built tree. Start_Monitor turns it on again once the groups are filled.
  if (DirMon) DirMon->Set_Active(false);
  Lock_Redraw(this, true);
  project_folder = GlobalObj ? GlobalObj->project_folder() : std::string();
  // File paths are made by plain joining of project_folder and a node's text, so the slash must be
  // there: "/data/p" becomes "/data/p/". An empty folder stays empty and makes the file groups
  // list nothing.
  if (!project_folder.empty() && project_folder.back() != '/') project_folder += '/';
  if (DirMon) DirMon->Set_Path(project_folder);
  // ProjGrp holds bare pointers to tree nodes, which Tree->clear is about to delete. It is emptied
  // along with the tree and refilled by Add_File_Group.
  ProjGrp.clear();
  {
    // Restore_Expansion opens branches, which would otherwise fire itemExpanded, move the current
    // item and write the settings back while they are being read. The block ends with the braces,
    // so the selection further down signals normally.
    const QSignalBlocker block(Tree);
    Tree->clear();
    Add_Project_Tables();
    for (const TProjectFileGroup& group : Project_File_Groups())
      Add_File_Group({group.Caption, group.Icon, group.Extn, nullptr});
    Add_System_Tables();
    Restore_Expansion();
  }
  Lock_Redraw(this, false);
  Start_Monitor();
  // Gives the actions a current item to work on right after a rebuild, as the former one was
  // deleted with the old tree.
  if (Tree->topLevelItemCount() > 0) Tree->setCurrentItem(Tree->topLevelItem(0));
  Apply_Frame_Style(this);
}

void TPM_Frame::Start_Monitor() {
  // Nothing to do without a monitor or an open project. The path must have been set before this
  // call, as initialize_Execute does.
  if (!DirMon || project_folder.empty()) return;
  try {
    DirMon->Set_Active(true);
  } catch (const std::exception& failure) {
    TMessageRequest request;
    request.kind = TMessageKind::Warning;
    request.text =
        "The Project Manager cannot automatically update for changes in the project directory. Do you want to turn "
        "this feature off?\r\rError: " +
        std::string(failure.what());
    request.yes_no = true;
    request.default_answer = TMessageAnswer::No;
    // Yes turns monitoring off for frames made later. With either answer this frame drops its
    // monitor on the next line, so a failing folder is not tried again at each refresh, and file
    // changes then show up when the tree is refreshed.
    if (Show_Message_Request(request) == TMessageAnswer::Yes) SetVarBool("SYS", "MONITOR_PROJECT_DIRECTORY", false);
    DirMon.reset();
  }
}

void TPM_Frame::Add_Project_Tables() {
  // Kind_Node finds this root by its text, so the caption here and the one there must stay the
  // same.
  auto* root = new QTreeWidgetItem(Tree, QStringList(QStringLiteral("Project Tables")));
  auto* types = new QTreeWidgetItem(root, QStringList(QStringLiteral("Types Tables")));
  for (const TTypeTable& table : Type_Tables) new QTreeWidgetItem(types, QStringList(QString::fromUtf8(table.Caption)));
  Add_Lookup_Tables(root);
}

void TPM_Frame::Add_Lookup_Tables(QTreeWidgetItem* project_tables) {
  // Together the lists hold the kinds 1 to 19, each once. A kind left out would have no node, and
  // Table_Created would throw for a table of that kind. The numbers must also be known to
  // Lookup_Kind, since its result is used below without a null test.
  static const std::pair<const char*, std::vector<int>> groups[] = {
      {"Map/Model Tables", {1, 2, 3, 4, 8, 10, 11, 13, 14}},
      {"Log/Section Tables", {5, 6, 7, 9, 12}},
      {"Index Tables", {16, 17, 18, 19}},
      {"Synonym Tables", {15}}};
  // Stays empty when the hook is missing or throws. The kind nodes are still made in that case, so
  // the tree keeps its shape and the menu can still offer to add a table.
  std::vector<std::pair<std::string, int>> tables;
  try {
    // A project without the register of lookup tables simply lists none.
    if (const auto& list = Shell_Services().Lookup_Table_List) tables = list();
  } catch (const std::exception& failure) {
    Zardoz_Log_Line(std::string("Lookup tables: ") + failure.what());
  }
  for (const auto& [caption, kinds] : groups) {
    auto* group = new QTreeWidgetItem(project_tables, QStringList(QString::fromUtf8(caption)));
    for (int kind : kinds) {
      const TLookupKind* entry = Lookup_Kind(kind);
      auto* kind_node = new QTreeWidgetItem(group, QStringList(QString::fromStdString(entry->Caption)));
      // A kind node and the tables under it carry the same number. The depth alone tells them
      // apart: level 2 creates a table, level 3 edits, deletes or renames one.
      kind_node->setData(0, Kind_Role, kind);
      for (const auto& [name, table_kind] : tables) {
        if (table_kind != kind) continue;
        auto* table = new QTreeWidgetItem(kind_node, QStringList(QString::fromStdString(name)));
        table->setData(0, Kind_Role, kind);
      }
    }
  }
}

void TPM_Frame::Add_File_Group(const TProjGrp& definition) {
  TProjGrp group = definition;
  // Takes out the '&' that marks a menu shortcut, since a tree would show it as a plain character.
  // The cleaned caption is kept without a count, so later counts start from the bare text rather
  // than from an already counted one.
  group.Caption.erase(std::remove(group.Caption.begin(), group.Caption.end(), '&'), group.Caption.end());
  group.Node = new QTreeWidgetItem(Tree, QStringList(QString::fromStdString(group.Caption)));
  const std::vector<std::string> names =
      project_folder.empty() ? std::vector<std::string>() : List_Group_Files(project_folder, group.Extn);
  for (const std::string& name : names) new QTreeWidgetItem(group.Node, QStringList(QString::fromStdString(name)));
  group.Node->setText(0, QString::fromStdString(Group_Caption_With_Count(group.Caption, names.size())));
  // The place in ProjGrp is the group number that Group_Of_File is expected to return, so groups
  // must be added in the order of Project_File_Groups and none may be skipped, not even one
  // without files.
  ProjGrp.push_back(group);
}

void TPM_Frame::Add_System_Tables() {
  auto* root = new QTreeWidgetItem(Tree, QStringList(QStringLiteral("System Tables")));
  // The text before the colon identifies the node after Node_Text_Cut, and set_pattern_table
  // writes the same form again. Changing the prefix here means changing it there and in the
  // comparisons with "Patterns".
  new QTreeWidgetItem(root, QStringList(QString::fromStdString("Patterns:  " + GetVarString("SYS", "PATTERN_TABLE", ""))));
  new QTreeWidgetItem(root, QStringList(QString::fromStdString("Symbols:  " + GetVarString("SYS", "SYMBOL_TABLE", ""))));
  for (const TSystemTable& table : System_Tables) new QTreeWidgetItem(root, QStringList(QString::fromUtf8(table.Caption)));
}

void TPM_Frame::Restore_Expansion() {
  for (QTreeWidgetItemIterator it(Tree); *it; ++it) {
    const std::string text = text_of(*it);
    // The first caption found inside the node's text decides, so a file count after a group's
    // caption does not disturb the match. A branch without a saved state is closed, and nodes that
    // match no caption are left as they are.
    for (const auto& [caption, variable] : Expansion_Branches())
      if (text.find(caption) != std::string::npos) {
        (*it)->setExpanded(GetVarBool("SYS", variable, false));
        break;
      }
  }
}

void TPM_Frame::Store_Expansion(QTreeWidgetItem* node, bool expanded) {
  const std::string text = text_of(node);
  // Searches the same list in the same order as Restore_Expansion, so both settle on the same
  // variable for a node. A node that matches no caption saves nothing.
  for (const auto& [caption, variable] : Expansion_Branches())
    if (text.find(caption) != std::string::npos) {
      SetVarBool("SYS", variable, expanded);
      return;
    }
}

void TPM_Frame::expand_branch(const std::string& target, bool select) {
  // Looks at top-level nodes and stops at the first whose text contains the target, which lets a
  // caller pass a group's caption without its file count. When none matches, the tree stays
  // unchanged.
  for (int k = 0; k < Tree->topLevelItemCount(); ++k) {
    QTreeWidgetItem* root = Tree->topLevelItem(k);
    if (text_of(root).find(target) == std::string::npos) continue;
    root->setExpanded(true);
    if (select) Tree->setCurrentItem(root);
    return;
  }
}

void TPM_Frame::expand_tree_Execute() {
  Lock_Redraw(this, true);
  Tree->expandAll();
  // expandAll does not tell the items one by one; store their expansion here.
  for (QTreeWidgetItemIterator it(Tree); *it; ++it)
    if ((*it)->childCount() > 0) Store_Expansion(*it, true);
  if (Tree->topLevelItemCount() > 0) Tree->setCurrentItem(Tree->topLevelItem(0));
  Lock_Redraw(this, false);
}

void TPM_Frame::collapse_tree_Execute() {
  Lock_Redraw(this, true);
  Tree->collapseAll();
  // As with expandAll, the states are saved here in one pass; otherwise the next refresh would
  // open the branches again from the old settings. Leaves are passed over because they have
  // nothing to close.
  for (QTreeWidgetItemIterator it(Tree); *it; ++it)
    if ((*it)->childCount() > 0) Store_Expansion(*it, false);
  Lock_Redraw(this, false);
}

// --- Double click, pop-up menu and Delete key --------------------------------------------------

void TPM_Frame::TreeDblClick() {
  // Chooses by kind first. Kind 0 nodes are recognised by their text, tried as type table, pattern
  // or symbol table, system table and last as file; nodes with a kind are told apart by their
  // depth.
  QTreeWidgetItem* node = Tree->currentItem();
  if (!node) return;
  const int kind = kind_of(node);
  if (kind == 0) {
    const std::string text = Node_Text_Cut(text_of(node));
    for (const TTypeTable& table : Type_Tables)
      if (text == table.Caption) {
        m_actions[table.Action]->trigger();
        return;
      }
    if (text == "Patterns") return m_actions["edit_pattern_table_"]->trigger();
    if (text == "Symbols") return m_actions["edit_symbol_table_"]->trigger();
    for (const TSystemTable& table : System_Tables)
      if (text == table.Caption) return Edit_Table(table.Caption, table.Kind);
    // Uses the full text, not the cut one, because a file name may itself contain a colon and
    // would lose its extension. Headings and other nodes that give a negative group do nothing in
    // Run_File_Action.
    Run_File_Action(Group_Containing_Extension(text_of(node)));
    return;
  }
  if (level_of(node) == 3) Edit_Table(text_of(node), kind);
  // A kind without tables offers to create its first one. When it has tables, the double click is
  // left to the tree's own opening and closing of the branch.
  if (level_of(node) == 2 && node->childCount() == 0) Create_Table(kind, node);
}

void TPM_Frame::Run_File_Action(int group) {
  // A negative group means that the node is not a file of a known group. Other values must be
  // below the length of Group_Open_Actions, which is not tested here.
  if (group < 0) return;
  m_actions[Group_Open_Actions[group]]->trigger();
}

void TPM_Frame::PopPopup() {
  QTreeWidgetItem* node = Tree->currentItem();
  if (!node) return;
  // One menu is reused for each right click. Clearing it deletes the items made for a particular
  // table, together with their connections, but spares the shared actions, which belong to the
  // frame.
  Pop->clear();
  const int kind = kind_of(node);
  if (kind == 0) {
    const std::string text = Node_Text_Cut(text_of(node));
    // Records that a fixed caption matched, so the file test below is left for nodes that are none
    // of the known tables.
    bool done = false;
    for (const TTypeTable& table : Type_Tables)
      if (text == table.Caption) {
        Pop->addAction(m_actions[table.Action]);
        done = true;
      }
    if (text == "Patterns") {
      Pop->addAction(m_actions["edit_pattern_table_"]);
      Pop->addAction(m_actions["set_pattern_table_"]);
      done = true;
    } else if (text == "Symbols") {
      Pop->addAction(m_actions["edit_symbol_table_"]);
      Pop->addAction(m_actions["set_symbol_table_"]);
      done = true;
    }
    for (const TSystemTable& table : System_Tables)
      if (text == table.Caption) {
        QAction* item = Pop->addAction(QString::fromStdString(Format_Text("Edit %s Table", table.Caption)));
        item->setToolTip(QString::fromUtf8(table.Help));
        const std::string name = table.Caption;
        const int table_kind = table.Kind;
        // The name and kind are copied into the handler, because it runs when the user picks the
        // item, after this function has returned.
        connect(item, &QAction::triggered, this, [this, name, table_kind] { Edit_Table(name, table_kind); });
        done = true;
      }
    if (!done) {
      const int group = Group_Containing_Extension(text_of(node));
      if (group >= 0)
        for (const char* name : group_menu_items()[static_cast<std::size_t>(group)]) Pop->addAction(m_actions[name]);
    }
  } else if (level_of(node) == 3) {
    const std::string name = text_of(node);
    QTreeWidgetItem* kind_node = node->parent();
    connect(Pop->addAction(QString::fromStdString(Format_Text("Edit %s Table", name))), &QAction::triggered, this,
            [this, name, kind] { Edit_Table(name, kind); });
    connect(Pop->addAction(QString::fromStdString(Format_Text("Delete the %s Table", name))), &QAction::triggered, this,
            [this, name, kind] { Delete_Table(name, kind); });
    connect(Pop->addAction(QString::fromStdString(Format_Text("Rename the %s Table", name))), &QAction::triggered, this,
            [this, name, kind, kind_node] { Rename_Table(name, kind, kind_node); });
  } else if (level_of(node) == 2) {
    const TLookupKind* entry = Lookup_Kind(kind);
    QAction* add = Pop->addAction(QString::fromStdString(Format_Text("Add a %s", entry ? entry->Caption : "")));
    connect(add, &QAction::triggered, this, [this, kind, node] {
      // Keeps to the kinds that Create_Table can pass on to the lookup-table editor; for a number
      // outside 1 to 19, Edit_Table would open the system-table editor with the new name.
      if (kind >= 1 && kind <= 19) Create_Table(kind, node);
    });
  }
  // These three tree actions close the menu for each kind of node, so even a heading without items
  // of its own gets a usable menu.
  Pop->addSeparator();
  Pop->addAction(m_actions["expand_tree_"]);
  Pop->addAction(m_actions["collapse_tree_"]);
  Pop->addAction(m_actions["initialize_"]);
  Pop->addSeparator();
}

void TPM_Frame::Delete_Key() {
  QTreeWidgetItem* node = Tree->currentItem();
  if (!node) return;
  if (kind_of(node) == 0) {
    // Lower case makes the test independent of how the file was written: "Top.OVGRD" gives
    // ".ovgrd", which is found in the list.
    const std::string extension = Lower_Case(fs::path(text_of(node)).extension().string());
    // The empty case must be ruled out first, because find reports an empty string at position 0
    // and a heading without a dot would then count as a file to delete.
    if (!extension.empty() &&
        std::string(".atd|.ovdat.ovgrd.ovmod.ov2d.du3z|.s3dxml.ovrpt|.ov6.kmz|.kml.las.ocl").find(extension) !=
            std::string::npos)
      m_actions["delete_file_"]->trigger();
  } else if (level_of(node) == 3) {
    Delete_Table(text_of(node), kind_of(node));
  }
}

bool TPM_Frame::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Tree && event->type() == QEvent::KeyRelease &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
    // Acts on the release of the key, so holding Delete down does not start one deletion after
    // another from the presses. Returning true ends the event here.
    Delete_Key();
    return true;
  }
  // The move is passed on after the hint is updated, so the tree still does its own mouse
  // tracking.
  if (watched == Tree->viewport() && event->type() == QEvent::MouseMove)
    Show_Preview(static_cast<QMouseEvent*>(event)->position().toPoint());
  if (watched == Tree->viewport() && event->type() == QEvent::ToolTip) {
    // The tree's hint is set on mouse moves; the tooltip event shows it.
    auto* help = static_cast<QHelpEvent*>(event);
    if (Tree->toolTip().isEmpty())
      QToolTip::hideText();
    else
      QToolTip::showText(help->globalPos(), Tree->toolTip(), Tree);
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

void TPM_Frame::Show_Preview(const QPoint& position) {
  // Clears the hint before the tests, since each early return below must leave no hint from the
  // node the pointer was over before.
  Tree->setToolTip(QString());
  QTreeWidgetItem* node = Tree->itemAt(position);
  if (!node || !GetVarBool("SYS", "DISPLAY_PROJECT_MANAGER_PREVIEWS", false)) return;
  const std::string text = text_of(node);
  const std::string extension = Lower_Case(fs::path(text).extension().string());
  if (extension.empty() || (extension != ".ov2d" && std::string(".du3z|.s3dxml").find(extension) == std::string::npos))
    return;
  const fs::path preview = Preview_Picture_File(project_folder, text);
  // With an error code, exists reports a failure as false instead of throwing, so an unreadable
  // folder simply gives no hint.
  std::error_code error;
  if (fs::exists(preview, error)) Tree->setToolTip(QString::fromStdString(preview.string()));
}

// --- Lookup tables ---------------------------------------------------------------------------------

QTreeWidgetItem* TPM_Frame::Kind_Node(int kind) const {
  // Walks the Project Tables root, its groups and their children, and returns the first with this
  // kind, or null. The kind must not be 0: the entries under Types Tables carry no number and
  // would match it.
  for (int k = 0; k < Tree->topLevelItemCount(); ++k) {
    QTreeWidgetItem* root = Tree->topLevelItem(k);
    if (!Texts_Equal(text_of(root), "Project Tables", false)) continue;
    for (int g = 0; g < root->childCount(); ++g)
      for (int c = 0; c < root->child(g)->childCount(); ++c)
        if (kind_of(root->child(g)->child(c)) == kind) return root->child(g)->child(c);
  }
  return nullptr;
}

void TPM_Frame::Table_Created(const std::string& name, int kind) {
  QTreeWidgetItem* kind_node = Kind_Node(kind);
  if (!kind_node) {
    const TLookupKind* entry = Lookup_Kind(kind);
    // A missing kind node throws here, while Table_Deleted and Table_Renamed just return: a new
    // table without a place could not be shown, whereas one that is not listed needs no change.
    throw EOvError(Format_Text("The '%s' type is not in a group.", entry ? entry->Caption : std::to_string(kind)));
  }
  auto* table = new QTreeWidgetItem(kind_node, QStringList(QString::fromStdString(name)));
  table->setData(0, Kind_Role, kind);
}

void TPM_Frame::Table_Deleted(const std::string& name, int kind) {
  QTreeWidgetItem* kind_node = Kind_Node(kind);
  if (!kind_node) return;
  for (int k = 0; k < kind_node->childCount(); ++k)
    if (Texts_Equal(text_of(kind_node->child(k)), name, false)) {
      // takeChild detaches the node and hands it to the caller, so it must be deleted here. The
      // loop ends at once because the later children have moved up by one.
      delete kind_node->takeChild(k);
      return;
    }
}

void TPM_Frame::Table_Renamed(const std::string& old_name, const std::string& new_name, int kind) {
  QTreeWidgetItem* kind_node = Kind_Node(kind);
  if (!kind_node) return;
  for (int k = 0; k < kind_node->childCount(); ++k)
    if (Texts_Equal(text_of(kind_node->child(k)), old_name, false)) {
      kind_node->child(k)->setText(0, QString::fromStdString(new_name));
      return;
    }
}

void TPM_Frame::Edit_Table(const std::string& name, int kind) {
  // Kinds 1 to 19 go to the lookup-table editor, others to the system-table editor: "Land Grid"
  // with 23 takes the second branch.
  if (kind >= 1 && kind <= 19) {
    if (!Shell_Services().Edit_Misc_Table) return not_available("The lookup-table editor");
    Shell_Services().Edit_Misc_Table(name, kind);
  } else {
    if (!Shell_Services().Edit_System_Table) return not_available("The system-table editor");
    Shell_Services().Edit_System_Table(name, kind);
  }
}

void TPM_Frame::Create_Table(int kind, QTreeWidgetItem* kind_node) {
  bool accepted = false;
  const std::string name = Trim_Text(QInputDialog::getText(this, QStringLiteral("Create a New Table"),
                                                           QStringLiteral("Enter a table name"), QLineEdit::Normal,
                                                           QString(), &accepted)
                                         .toStdString());
  // Cancel and a name of blanks alone both end here without a message.
  if (!accepted || name.empty()) return;
  for (int k = 0; kind_node && k < kind_node->childCount(); ++k)
    if (Texts_Equal(text_of(kind_node->child(k)), name, false)) {
      Zardoz_Warning("'" + name + "' already exists.");
      return;
    }
  // Only opens the editor under the new name; no node is added here. The tree shows the table once
  // Table_Created is called, so leaving the editor unsaved need not be undone in the tree.
  Edit_Table(name, kind);
}

void TPM_Frame::Delete_Table(const std::string& name, int kind) {
  // System tables and nodes without a kind cannot be deleted this way. The test comes before the
  // question, so the user is not asked about something that would not be done.
  if (kind < 1 || kind > 19) return;
  TMessageRequest request;
  request.kind = TMessageKind::Question;
  request.text = Format_Text("Delete the table \"%s\" from the database, are you sure?", name);
  request.with_cancel = true;
  request.default_answer = TMessageAnswer::Cancel;
  if (Show_Message_Request(request) != TMessageAnswer::Ok) return;
  if (!Shell_Services().Delete_Misc_Table) return not_available("Deleting lookup tables");
  // The node stays until Table_Deleted is called, which keeps the tree in step with what really
  // happened to the table.
  Shell_Services().Delete_Misc_Table(Lookup_Kind(kind)->Type_Name, name);
}

void TPM_Frame::Rename_Table(const std::string& name, int kind, QTreeWidgetItem* kind_node) {
  bool accepted = false;
  const std::string new_name = Trim_Text(QInputDialog::getText(this, QStringLiteral("Rename Table"),
                                                               QStringLiteral("New table name"), QLineEdit::Normal,
                                                               QString::fromStdString(name), &accepted)
                                             .toStdString());
  if (!accepted || new_name.empty()) return;
  // Compares with the tables of this kind, the one being renamed included, so confirming the
  // unchanged name ends with the "already exists" message. A null kind_node skips the check.
  for (int k = 0; kind_node && k < kind_node->childCount(); ++k)
    if (Texts_Equal(text_of(kind_node->child(k)), new_name, false)) {
      Zardoz_Warning("'" + new_name + "' already exists.");
      return;
    }
  if (!Shell_Services().Rename_Misc_Table) return not_available("Renaming lookup tables");
  // Uses Lookup_Kind's result without a test, so the kind must be a known one; the menu passes
  // numbers taken from the tree's own lookup nodes.
  Shell_Services().Rename_Misc_Table(Lookup_Kind(kind)->Type_Name, name, new_name);
}

// --- Directory monitor -----------------------------------------------------------------------------------

void TPM_Frame::Insert_Sorted(QTreeWidgetItem* group, const std::string& name, int) {
  // Counts past the names that sort before the new one, ignoring case: "b.las" goes to place 1
  // between "A.las" and "C.las". This relies on the group being in that order already; a new name
  // goes last when none is greater.
  int at = 0;
  while (at < group->childCount() && Lower_Case(text_of(group->child(at))) < Lower_Case(name)) ++at;
  group->insertChild(at, new QTreeWidgetItem(QStringList(QString::fromStdString(name))));
}

namespace {

int pm_child_index(const QTreeWidgetItem* group, const std::string& name) {
  // Returns the file's place in its group, or -1 when it is not listed. The callers use that to
  // ignore repeated or unknown notices.
  for (int k = 0; k < group->childCount(); ++k)
    if (Texts_Equal(text_of(group->child(k)), name, false)) return k;
  return -1;
}

}  // namespace

// The group caption counts the files it lists now: a caption still
// reading "(0 Files)" over a listed grid would tell the user it is not there.
void TPM_Frame::Show_File_Count(const std::string& name) {
  // Counts the child nodes, so it must be called after a node was added or taken out. The name is
  // needed just for its group and may be that of a file already gone.
  const int group = Group_Of_File(name);
  if (group < 0 || static_cast<std::size_t>(group) >= ProjGrp.size() || !ProjGrp[group].Node) return;
  const TProjGrp& listed = ProjGrp[group];
  listed.Node->setText(0, QString::fromStdString(Group_Caption_With_Count(
                                  listed.Caption, static_cast<std::size_t>(listed.Node->childCount()))));
}

QTreeWidgetItem* TPM_Frame::File_Group_Node(const std::string& name) const {
  const int group = Group_Of_File(name);
  // Null covers both a name that belongs to no group and a notice that comes before the groups
  // have been built, when ProjGrp is empty.
  if (group < 0 || static_cast<std::size_t>(group) >= ProjGrp.size()) return nullptr;
  return ProjGrp[group].Node;
}

void TPM_Frame::File_Created(const std::string& name) {
  // Files ending in .ldb are passed over in both the created and the deleted notice.
  if (m_destroying || Texts_Equal(fs::path(name).extension().string(), ".ldb", false)) return;
  QTreeWidgetItem* node = File_Group_Node(name);
  // A file written again under its own name is already listed.
  if (node && pm_child_index(node, name) < 0) {
    // The index needs no further test: File_Group_Node returned a node for the same name, which
    // proves that the group number is within ProjGrp.
    Insert_Sorted(node, name, ProjGrp[Group_Of_File(name)].Icon);
    Show_File_Count(name);
  }
}

void TPM_Frame::File_Deleted(const std::string& name) {
  if (m_destroying || Texts_Equal(fs::path(name).extension().string(), ".ldb", false)) return;
  QTreeWidgetItem* node = File_Group_Node(name);
  if (!node) return;
  const int at = pm_child_index(node, name);
  if (at >= 0) {
    delete node->takeChild(at);
    Show_File_Count(name);
  }
}

void TPM_Frame::File_Renamed(const std::string& old_name, const std::string& new_name) {
  if (m_destroying) return;
  QTreeWidgetItem* node = File_Group_Node(old_name);
  // Stays -1 when the old name has no group or is not listed. The removal is then skipped, but the
  // new name is still added below.
  const int at = node ? pm_child_index(node, old_name) : -1;
  if (at >= 0) {
    delete node->takeChild(at);
    Show_File_Count(old_name);
  }
  // The new name goes to the group of its own extension: a grid renamed to
  // a plot file is a plot file. Every file the program saves is written
  // under a hidden temporary name and renamed over its own name, so a new
  // project file arrives as a rename from a name no group lists.
  File_Created(new_name);
}

QTreeWidgetItem* TPM_Frame::Group_Node(const std::string& caption) const {
  // Compares with the stored caption, which has no '&' and no file count, so the caller must pass
  // it in that bare form.
  for (const TProjGrp& group : ProjGrp)
    if (group.Caption == caption) return group.Node;
  return nullptr;
}

// --- File actions ------------------------------------------------------------------------------------------

std::string TPM_Frame::Selected_File() const { return project_folder + text_of(Tree->currentItem()); }

void TPM_Frame::load_atd_file() {
  TOV* main = OV_Main_Window();
  // Asks the datasheet before the page changes, so when it refuses, the window stays exactly as it
  // was.
  if (!main || !main->Datasheet() || !main->Datasheet()->Can_Continue()) return;
  if (main->Active_Page() == 4 || main->Active_Page() == 0) main->Change_Page(2);
  const std::string file = Selected_File();
  if (Command_Services().Load_Datasheet) Command_Services().Load_Datasheet(file);
}

void TPM_Frame::grid_display() {
  // The command takes no file name, so the choice travels through this setting and must be stored
  // before the command runs. window_showing reads the same setting to learn which grid an open
  // display form uses.
  SetVarString("GRIDMAP", "OLD_GRID_NAME", Selected_File());
  ExecuteCommand(grid_display_command, nullptr, false);
}

void TPM_Frame::grid_statistics() {
  const auto& report = Command_Services().Grid_Statistics_Report;
  if (!report) return not_available("The grid statistics report");
  const std::string file = Make_Temp_File_Name_Ext("Grid Statistics", ".txt");
  // The report returns whether it was written, and the text file is shown only then.
  if (report(Selected_File(), false, file)) Show_Text_File(file);
}

void TPM_Frame::solid_display() {
  // Carries the chosen model to the display form in the same way as the grid's setting. The
  // section and variable must match the row for this command in Display_Inputs, or deleting a
  // displayed model would no longer be refused.
  SetVarString("SYS", "PROJECT_MANAGER_SOLID", Selected_File());
  ExecuteCommand(solid_display_command, nullptr, false);
}

void TPM_Frame::solid_color_display() {
  SetVarString("COLOR_SOLID", "OLD_MODEL_NAME", Selected_File());
  ExecuteCommand(color_display_command, nullptr, false);
}

void TPM_Frame::solid_statistics() {
  const auto& report = Command_Services().Solid_Statistics_Report;
  if (!report) return not_available("The block-model statistics report");
  const std::string file = project_folder + "Untitled.Txt";
  // The file may hold the report of another model: it is shown only when
  // written for this one.
  if (report(Selected_File(), false, file, 1.0)) Shell_Open(file);
}

void TPM_Frame::load_scenaro_2d_file() { Open_2D_Viewer_With_File(Selected_File(), 1, 0.9, 0.9); }
void TPM_Frame::load_scenaro_3d_file() { Open_3D_Viewer_Window(Selected_File()); }
void TPM_Frame::load_folivane_file() { Open_Page_Layout_Editor(Selected_File()); }
void TPM_Frame::load_googleearth_file() { Shell_Open(Selected_File()); }

void TPM_Frame::import_las() {
  // ImportLASFiles takes no argument, so the file is put into the importer's setting beforehand.
  SetVarString("LAS_IMPORTER", "INPUT_FILE", Selected_File());
  TOV* main = OV_Main_Window();
  if (!main || !main->BM) return not_available("The Borehole Manager's LAS import");
  main->BM->ImportLASFiles();
}

void TPM_Frame::ocl() {
  DNA->Set_Batch_Mode(true);
  // The destructor ends batch mode on each way out, also when the script throws. The exception
  // then goes on to Add_Action's handler, which shows it after batch mode is off again.
  struct TEnd {
    ~TEnd() { DNA->Set_Batch_Mode(false); }
  } end;
  RunOclScript(Selected_File(), GetVarBool("OCL", "IGNORE_PROMPTS", false));
}

void TPM_Frame::notepad() { Open_In_Text_Editor(Selected_File()); }
void TPM_Frame::process() { Open_Document_Minimize(Selected_File(), false); }

namespace {

bool same_file(const fs::path& one, const std::string& other) {
  // An empty name means that nothing is loaded there, so it matches no file.
  if (other.empty()) return false;
  std::error_code error;
  // The first test sees through links and different spellings, but it needs existing files. When
  // it fails, the cleaned paths are compared as text, so "/p/a/../x.las" still equals "/p/x.las"
  // after the file is gone.
  if (fs::equivalent(one, other, error)) return true;
  return fs::path(one).lexically_normal() == fs::path(other).lexically_normal();
}

// Where the file is open: "the datasheet", a viewer window's title, or
// empty when nowhere. A window left on a name that is gone would save its
// work to that old name, or write over the file now carrying it.
std::string window_showing(const fs::path& file) {
  if (TOV* main = OV_Main_Window(); main && main->Datasheet() && same_file(file, main->Datasheet()->File_Name))
    return "the datasheet";
  // The display forms the tree opens keep reading the grid or model named in
  // their options each time they process.
  struct TShownInput {
    // Picks the form that the row is about; the two names below it say which setting holds that
    // form's input file.
    TOvCommandType Command;
    const char* Section;
    const char* Variable;
  };
  // Each row repeats the setting that grid_display, solid_display or solid_color_display writes.
  // An action that starts storing its file elsewhere needs its row changed too.
  static constexpr TShownInput Display_Inputs[] = {{grid_display_command, "GRIDMAP", "OLD_GRID_NAME"},
                                                   {solid_display_command, "SYS", "PROJECT_MANAGER_SOLID"},
                                                   {color_display_command, "COLOR_SOLID", "OLD_MODEL_NAME"}};
  for (QWidget* window : QApplication::topLevelWidgets()) {
    // A closed window lingers hidden until it is deleted.
    if (!window->isVisible()) continue;
    if (auto* form = qobject_cast<TSuperMenuForm*>(window)) {
      for (const TShownInput& input : Display_Inputs)
        if (form->Command == input.Command && same_file(file, GetVarString(input.Section, input.Variable, "")))
          return "the window \"" + window->windowTitle().toStdString() + "\"";
      // A display form is settled by its settings alone and need not go through the viewer test
      // below.
      continue;
    }
    // A viewer window is known by a non-empty kind property and a callable method without
    // arguments that gives its file. Asking through Qt's meta-object avoids depending on the
    // viewer classes; windows lacking either are passed over.
    if (window->property(Window_Kind_Property).toString().isEmpty() ||
        window->metaObject()->indexOfMethod((std::string(Window_File_Method) + "()").c_str()) < 0)
      continue;
    QString shown;
    // A direct call runs at once in this thread, which is what makes the returned name available
    // on the next line. A failed call counts as showing no file.
    if (!QMetaObject::invokeMethod(window, Window_File_Method, Qt::DirectConnection, Q_RETURN_ARG(QString, shown)))
      continue;
    if (same_file(file, shown.toStdString()))
      return "the window \"" + window->windowTitle().toStdString() + "\"";
  }
  return {};
}

// Returns true when the file is open somewhere, after telling the user where, so the caller has
// just to leave. The last argument completes the sentence, as in "before deleting it".
bool refused_while_open(const fs::path& file, const std::string& doing) {
  const std::string where = window_showing(file);
  if (where.empty()) return false;
  Zardoz_Warning(file.filename().string() + " is open in " + where + ". Close it there (or load another file) before " +
                 doing + " it.");
  return true;
}

}  // namespace

void TPM_Frame::delete_file() {
  QTreeWidgetItem* node = Tree->currentItem();
  if (!node) return;
  const std::string name = text_of(node);
  const fs::path file = Selected_File();
  // Refuses before the question is asked, so the user does not confirm a deletion that cannot go
  // ahead.
  if (refused_while_open(file, "deleting")) return;
  std::error_code error;
  const fs::path preview = Preview_Picture_File(project_folder, name);
  // Found out beforehand so that the question can mention the picture, and kept so that what is
  // removed matches what the user agreed to. An error while looking counts as no picture.
  const bool with_preview = fs::is_regular_file(preview, error);
  TMessageRequest request;
  request.kind = TMessageKind::Question;
  request.text = Format_Text("Move the file \"%s\"%s to the trash?", name,
                             with_preview ? std::string(" and its preview picture") : std::string());
  request.yes_no = true;
  request.default_answer = TMessageAnswer::No;
  if (Show_Message_Request(request) != TMessageAnswer::Yes) return;
  // The monitor removes the node once the file is gone.
  std::string reason;
  if (!Delete_To_Recycle_Bin(file.string(), &reason)) {
    Zardoz_Error("Unable to move " + file.string() + " to the trash: " + reason);
    return;
  }
  // The picture goes after its file: if the file could not be moved, the picture has stayed with
  // it. A failure here is just a warning, since the file itself is already in the trash.
  if (with_preview && !Delete_To_Recycle_Bin(preview.string(), &reason))
    Zardoz_Warning("The preview picture " + preview.string() + " stays: " + reason);
}

void TPM_Frame::rename_file() {
  QTreeWidgetItem* node = Tree->currentItem();
  if (!node) return;
  const std::string old_name = text_of(node);
  const fs::path from = project_folder + old_name;
  if (refused_while_open(from, "renaming")) return;
  bool accepted = false;
  std::string new_name = Trim_Text(QInputDialog::getText(this, QStringLiteral("Rename File"),
                                                         QStringLiteral("New file name"), QLineEdit::Normal,
                                                         QString::fromStdString(old_name), &accepted)
                                       .toStdString());
  if (!accepted || new_name.empty()) return;
  // The tree lists the project folder only: a name that reaches into another
  // folder would move the file out of the project, or over a file elsewhere.
  if (new_name.find('/') != std::string::npos || new_name.find('\0') != std::string::npos || new_name == "." ||
      new_name == "..") {
    Zardoz_Warning("'" + new_name + "' is not a file name: a file of the project keeps its folder.");
    return;
  }
  const std::string old_extension = fs::path(old_name).extension().string();
  const std::string new_extension = fs::path(new_name).extension().string();
  // Dropping the extension counts as a change too. With "top.ovgrd" renamed to "base", the
  // question shows "nil" as the new extension, and Yes turns the name into "base.ovgrd". No keeps
  // "base" as typed, and the file then leaves its group in the tree.
  if (!Texts_Equal(old_extension, new_extension, false)) {
    auto shown = [](const std::string& extension) { return extension.empty() ? std::string("\"nil\"") : extension; };
    TMessageRequest request;
    request.kind = TMessageKind::Warning;
    request.text = Format_Text("You are changing the file extension from %s to %s! ", shown(old_extension),
                               shown(new_extension)) +
                   "\r" + Format_Text("Would you like to keep the original extension of %s?", shown(old_extension));
    request.yes_no = true;
    request.default_answer = TMessageAnswer::Yes;
    if (Show_Message_Request(request) == TMessageAnswer::Yes)
      new_name = fs::path(new_name).replace_extension(old_extension).string();
  }
  // Tested after the extension question, because restoring the extension can bring back the old
  // name: "top.txt" typed for "top.ovgrd" ends as "top.ovgrd", and there is nothing to rename.
  if (new_name == old_name) return;
  const fs::path to = project_folder + new_name;
  std::string reason;
  std::error_code error;
  // symlink_status looks at the name itself rather than where it leads, so a link whose target is
  // gone also counts as taken.
  if (fs::exists(fs::symlink_status(to, error))) {
    Zardoz_Warning("'" + new_name + "' already exists. " + old_name + " keeps its name.");
    return;
  }
  if (!Rename_File_Without_Replacing(from.string(), to.string(), &reason)) {
    Zardoz_Error("Unable to rename " + from.string() + " to " + new_name + ": " + reason);
    return;
  }
  // The preview picture goes with its file; a picture already under the new
  // name belongs to a file that was there once and is left alone.
  const fs::path preview = Preview_Picture_File(project_folder, old_name);
  // Comes after the file's own rename, so a failed rename leaves the pair together. The result is
  // not used: without its picture the file is still renamed, and the tree merely has no preview
  // for it.
  if (fs::is_regular_file(preview, error))
    Rename_File_Without_Replacing(preview.string(), Preview_Picture_File(project_folder, new_name), nullptr);
}

void TPM_Frame::edit_type_table(const std::string& key) {
  // The hook is tested at the moment of use, so the menu item can exist before the editor is
  // installed and then gives a message instead of a failed call.
  if (!Shell_Services().Edit_Type_Table) return not_available("The type-table editor");
  Shell_Services().Edit_Type_Table(key, true);
}

void TPM_Frame::edit_track_names(const std::string& query) {
  if (!Shell_Services().Edit_Track_Names) return not_available("The track-name editor");
  Shell_Services().Edit_Track_Names(query);
}

void TPM_Frame::set_pattern_table() {
  // False leaves the node's text alone. On success the new location is read back from the setting
  // and written to the current item, which is the Patterns node when the action comes from that
  // node's menu.
  if (!Set_Pattern_Table(std::string())) return;
  if (QTreeWidgetItem* node = Tree->currentItem())
    node->setText(0, QString::fromStdString("Patterns:  " + GetVarString("SYS", "PATTERN_TABLE", "")));
}

void TPM_Frame::set_symbol_table() {
  // Works like set_pattern_table for the Symbols node. The prefix with its colon must stay, or the
  // node would no longer be recognised by double click and menu.
  if (!Set_Symbol_Table(std::string())) return;
  if (QTreeWidgetItem* node = Tree->currentItem())
    node->setText(0, QString::fromStdString("Symbols:  " + GetVarString("SYS", "SYMBOL_TABLE", "")));
}
