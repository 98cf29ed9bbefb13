#include "commands/menu_tree.h"

#include <cctype>
#include <exception>

#include "commands/menu_value_nodes.h"
#include "commands/menu_variables.h"
#include "commands/special_menu_node.h"
#include "platform/errors/ov_error.h"
#include "core/axis_titles.h"
#include "core/program_environment.h"
#include "core/program_variables.h"
#include "core/safe_save.h"
#include "core/script_variables.h"
#include "core/service_slots.h"
#include "core/text_file_reader.h"
#include "core/zardoz.h"
#include "platform/mem_ini_file.h"

namespace {

TIncludeAllQuestion include_all_question = nullptr;
[[maybe_unused]] const bool include_all_slot =
    Register_Window_Slot("Include_All_Question", [] { return include_all_question != nullptr; });

std::unique_ptr<TMenuNode> make_node(const TMenuNodeLine& line) {
  if (auto node = Create_Menu_Node(line)) return node;
  throw EOvError(std::string("Assertion failed: no option node class for ") + Menu_Node_Keyword(line.NodeType));
}

void visit_active(const std::vector<TMenuNode*>& nodes, bool include_all,
                  const std::function<bool(TMenuNode&)>& visit) {
  for (TMenuNode* node : nodes) {
    if (!visit(*node)) return;
    if (!node->Children().empty() && (include_all || TMenuTree::Children_Active(*node)))
      visit_active(node->Children(), include_all, visit);
  }
}

// The coordinate a column selector asks for, read from its caption
// ("X_Column", "_Z_Column", "Elevation_Column"): 'X', 'Y', 'Z', or 0 for any
// other kind of column.
char selector_axis(const std::string& caption) {
  std::string name;
  for (const char c : caption)
    if (c != '_') name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (name == "xcolumn") return 'X';
  if (name == "ycolumn") return 'Y';
  if (name == "zcolumn" || name == "elevationcolumn") return 'Z';
  return 0;
}

}  // namespace

TMenuTree::TMenuTree() = default;

TMenuTree::~TMenuTree() = default;

void TMenuTree::ClearMenu() {
  m_top.clear();
  m_nodes.clear();
  m_columns.clear();
  m_loaded = false;
}

void TMenuTree::build_titles() {
  m_titles.clear();
  if (!DataGrid) return;
  for (int column = 2; column < DataGrid->Column_Count(); ++column) {
    const std::string title = DataGrid->Column_Title(column);
    m_titles.push_back(title.empty() ? "Column " + std::to_string(column) : title);
  }
}

bool TMenuTree::load_menu(const std::string& user_menu_name, bool use_defaults) {
  ClearMenu();
  m_menu_name = user_menu_name;
  m_run_command = user_menu_name;
  const TMenuTable table = TMenuTable::Load(TMenuTable::Table_File_Name());
  build_titles();

  TMenuDefinition menu;
  bool read = false;
  if (!user_menu_name.empty() && user_menu_name.front() == '<') {
    TMenuDefinition block;
    read = table.Read_Block(user_menu_name, block);
    menu = std::move(block);
  } else {
    read = table.Read_Menu(user_menu_name, menu);
  }
  m_menu_title = menu.Caption;
  m_help_file_name = menu.Help_Page;

  // Item index in the menu -> node, so that children find their parents.
  std::vector<TMenuNode*> by_item(menu.Items.size(), nullptr);
  // The item made last and its level: a SPECIAL line one level below a
  // BOOLEAN item without options becomes that item's options.
  TMenuNode* current = nullptr;
  int current_level = 0;
  for (std::size_t index = 0; index < menu.Items.size(); ++index) {
    const TMenuItem& item = menu.Items[index];
    switch (item.Kind) {
      case TMenuItem::TKind::Input_Column:
      case TMenuItem::TKind::Output_Column:
        add_column(item, use_defaults);
        continue;
      case TMenuItem::TKind::Download:
        if (SetupDownloadButton) SetupDownloadButton(TMenuDown{item.Caption, item.Section, item.Key});
        continue;
      case TMenuItem::TKind::Node:
        break;
    }
    std::unique_ptr<TMenuNode> node = make_node(item.Node);
    if (auto* boolean = dynamic_cast<TBooleanMenuNode*>(current);
        boolean && item.Node.NodeType == mntSpecial && !boolean->Special() && item.Level == current_level + 1) {
      if (use_defaults) node->SetToDefault();
      boolean->Attach_Special(std::move(node));
      by_item[index] = boolean;
      continue;
    }
    if (auto* column = dynamic_cast<TColumnMenuNode*>(node.get())) column->DataGrid = DataGrid;
    if (use_defaults) {
      node->SetToDefault();
      node->Save();
    } else {
      node->Read();
    }
    TMenuNode* parent = item.Parent >= 0 ? by_item[static_cast<std::size_t>(item.Parent)] : nullptr;
    node->m_parent = parent;
    if (parent)
      parent->m_children.push_back(node.get());
    else
      m_top.push_back(node.get());
    by_item[index] = node.get();
    current = node.get();
    current_level = item.Level;
    m_nodes.push_back(std::move(node));
  }
  m_loaded = true;
  Zardoz_Close();
  return read;
}

void TMenuTree::add_column(const TMenuItem& item, bool use_defaults) {
  std::unique_ptr<TMenuCol> column;
  if (item.Kind == TMenuItem::TKind::Input_Column)
    column = std::make_unique<TInputMenuCol>(item.Rest);
  else
    column = std::make_unique<TOutputMenuCol>(item.Rest);
  if (use_defaults)
    column->SetToDefault();
  else
    column->Read();
  TMenuCol& added = *column;
  m_columns.push_back(std::move(column));
  if (added.Section.empty()) return;  // a heading
  // The list shows the stored column, the last title for a column past the
  // end, the first when that leaves none; the choice is stored at once.
  int selection = added.Value - 2;
  // A coordinate selector still on its default place proposes the column
  // whose title names that coordinate: a sheet of Station, Easting,
  // Northing, Elevation gives Easting, Northing and Elevation, not the first
  // three columns. A column the user chose stays chosen, and a default
  // past the sheet's columns keeps the last one.
  const bool on_sheet = selection >= 0 && selection < static_cast<int>(m_titles.size());
  if (const char axis = selector_axis(added.Caption); axis != 0 && added.Value == added.Default && on_sheet) {
    const bool default_fits = Title_Names_Axis(m_titles[selection], axis);
    for (int k = 0; !default_fits && k < static_cast<int>(m_titles.size()); ++k)
      if (Title_Names_Axis(m_titles[k], axis)) {
        selection = k;
        break;
      }
  }
  if (selection > static_cast<int>(m_titles.size()) - 1) selection = static_cast<int>(m_titles.size()) - 1;
  if (selection < 0 && !m_titles.empty()) selection = 0;
  if (selection >= 0)
    Select_Column(added, selection);
  else
    added.Save();
}

std::vector<TMenuNode*> TMenuTree::Nodes() const {
  std::vector<TMenuNode*> nodes;
  nodes.reserve(m_nodes.size());
  for (const auto& node : m_nodes) nodes.push_back(node.get());
  return nodes;
}

std::vector<TMenuCol*> TMenuTree::Input_Columns() const {
  std::vector<TMenuCol*> columns;
  for (const auto& column : m_columns)
    if (column->isInput) columns.push_back(column.get());
  return columns;
}

std::vector<TMenuCol*> TMenuTree::Output_Columns() const {
  std::vector<TMenuCol*> columns;
  for (const auto& column : m_columns)
    if (!column->isInput) columns.push_back(column.get());
  return columns;
}

int TMenuTree::Column_Selection(const TMenuCol& column) const {
  const int selection = column.Value - 2;
  return selection >= 0 && selection < static_cast<int>(m_titles.size()) ? selection : -1;
}

void TMenuTree::Select_Column(TMenuCol& column, int title_index) {
  if (title_index < 0 || title_index >= static_cast<int>(m_titles.size())) return;
  column.Value = title_index + 2;
  column.Save();
}

void TMenuTree::refresh_menu_from_grid() {
  build_titles();
  for (const auto& column : m_columns) {
    if (column->Section.empty()) continue;
    const int selection = Column_Selection(*column);
    Select_Column(*column, selection >= 0 ? selection : 0);
  }
}

bool TMenuTree::Children_Active(const TMenuNode& node) {
  return !(node.Has_Check_Box() || node.Has_Radio_Button()) || node.Checked();
}

void TMenuTree::Set_Checked(TMenuNode& node, bool checked) {
  if (!node.Has_Radio_Button()) {
    node.Set_Checked(checked);
    return;
  }
  if (!checked) return;  // a radio button is switched off only by another one
  const std::vector<TMenuNode*>& group = node.Parent() ? node.Parent()->Children() : m_top;
  for (TMenuNode* other : group)
    if (other != &node && other->Has_Radio_Button()) other->Set_Checked(false);
  node.Set_Checked(true);
  node.Save();
}

bool TMenuTree::shut_down(TMenuNode** failed) {
  TMenuNode* first_failure = nullptr;
  visit_active(m_top, false, [&](TMenuNode& node) {
    if (node.CheckNode()) return true;
    first_failure = &node;
    return false;
  });
  if (failed) *failed = first_failure;
  if (!first_failure) return true;
  Zardoz_Error_Fmt("Error for menu item: %s \r\n  %s", first_failure->Caption, first_failure->ErrMsg);
  return false;
}

bool TMenuTree::load_default_menu_settings() { return load_menu(m_menu_name, true); }

std::vector<std::string> TMenuTree::OCL_Lines(const std::string& run_command, bool include_all,
                                              const std::vector<std::string>& additional) const {
  std::vector<std::string> lines;
  for (const TMenuCol* column : Input_Columns()) lines.push_back(column->OCL_Command());
  for (const TMenuCol* column : Output_Columns()) lines.push_back(column->OCL_Command());
  visit_active(m_top, include_all, [&](TMenuNode& node) {
    TMenuNode* special = &node;
    if (auto* boolean = dynamic_cast<TBooleanMenuNode*>(&node)) special = boolean->Special();
    if (auto* options = dynamic_cast<TSpecialMenuNode*>(special)) options->IncludeAll = include_all;
    const std::string command = node.OCL_Command();
    if (!command.empty()) lines.push_back(command);
    return true;
  });
  lines.insert(lines.end(), additional.begin(), additional.end());
  if (!run_command.empty()) {
    lines.emplace_back();
    lines.push_back("EXECUTE: " + run_command);
  }
  return lines;
}

void TMenuTree::Create_OCL_File(const std::string& file_name, const std::string& run_command, bool include_all,
                                const std::vector<std::string>& additional) const {
  std::string text;
  for (const std::string& line : OCL_Lines(run_command, include_all, additional)) text += line + "\r\n";
  Save_File_Safely(file_name, text);
}

void TMenuTree::Load_Menu_Settings(const std::string& file_name) {
  std::exception_ptr failure;
  try {
    Zardoz_Log_Line("Creating variable lookup table ...");
    const std::shared_ptr<var_bin_object> variables = var_bin_object::Create();
    const std::vector<std::string> lines = Read_Text_File_Lines(file_name);
    int number = 0;
    for (std::string line : lines) {
      ++number;
      const std::string command = variables->extract_command(line);
      Zardoz_Log_Line("Line#=" + std::to_string(number) + ": Primary Command = \"" + command + "\"");
      if (command == "DEFINE:") variables->define_item(line);
    }
  } catch (...) {
    failure = std::current_exception();
  }
  // The menu shows what the settings hold now, also after a failed read.
  if (DNA && DNA->Global_INI) DNA->Global_INI->UpdateFile();
  if (Project_INI) Project_INI->UpdateFile();
  load_menu(m_menu_name, false);
  if (failure) std::rethrow_exception(failure);
}

void Set_Include_All_Question(TIncludeAllQuestion question) { include_all_question = question; }

bool Query_Include_All_Menu_Nodes() {
  if (GetVarBool("SYS", "PROMPT_FOR_MENU_NODES", false) && include_all_question) {
    TIncludeAllAnswer answer;
    if (include_all_question(GetVarBool("SYS", "INCLUDE_ALL_MENU_NODES", false), answer)) {
      SetVarBool("SYS", "INCLUDE_ALL_MENU_NODES", answer.Include_All);
      SetVarBool("SYS", "PROMPT_FOR_MENU_NODES", answer.Ask_Again);
    }
  }
  return GetVarBool("SYS", "INCLUDE_ALL_MENU_NODES", false);
}
