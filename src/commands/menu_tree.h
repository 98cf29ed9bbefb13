#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "commands/menu_col.h"
#include "commands/menu_node.h"

class IDatasheetColumns;

// A download button a menu describes for its host.
struct TMenuDown {
  std::string Caption;
  std::string Section;
  std::string Key;  // "tutorial" when the line leaves it empty
};

// The option tree of one menu of the menu table, without its widgets: the
// nodes in tree order with their parents and children, the datasheet column
// selectors of the input and output panels, and the operations of the
// option-tree frame that do not draw (loading, checking before a run,
// switching radio groups, resetting to defaults, writing and loading the
// menu's settings as a command script). The frame of the options form shows
// this model and edits its nodes through their model operations.
class TMenuTree {
 public:
  TMenuTree();
  ~TMenuTree();
  TMenuTree(const TMenuTree&) = delete;
  TMenuTree& operator=(const TMenuTree&) = delete;

  // The datasheet the column selectors and COLUMN nodes refer to (not owned).
  const IDatasheetColumns* DataGrid = nullptr;
  // Told about each DOWNLOAD line while a menu loads.
  std::function<void(const TMenuDown&)> SetupDownloadButton;

  // Builds the tree of a menu ("<block>" names a block, any other name the
  // menu "[NAME]"). With use_defaults every node and column selector takes
  // its default and stores it; otherwise they read the stored values. True
  // when the menu was found and read completely; what was built stays.
  bool load_menu(const std::string& user_menu_name, bool use_defaults);
  void ClearMenu();
  bool MenuLoaded() const { return m_loaded; }

  const std::string& menu_name() const { return m_menu_name; }
  // The command a script listing ends with: the menu name given to load_menu.
  const std::string& run_command() const { return m_run_command; }
  const std::string& menu_title() const { return m_menu_title; }
  const std::string& help_file_name() const { return m_help_file_name; }

  // --- Tree model ---
  const std::vector<TMenuNode*>& Top_Nodes() const { return m_top; }
  // Every node in tree order.
  std::vector<TMenuNode*> Nodes() const;
  std::size_t Node_Count() const { return m_nodes.size(); }
  // The input and the output column selectors in panel order; a selector
  // without a section is a heading.
  std::vector<TMenuCol*> Input_Columns() const;
  std::vector<TMenuCol*> Output_Columns() const;
  // The datasheet's column titles for grid columns 2 to the last ("Column
  // <n>" for an empty header); empty without a datasheet.
  const std::vector<std::string>& Column_Titles() const { return m_titles; }
  // The title list index a selector shows (-1 for none).
  int Column_Selection(const TMenuCol& column) const;
  // Chooses a title for a selector and stores the column (index + 2).
  void Select_Column(TMenuCol& column, int title_index);
  // Rebuilds the titles from the datasheet; selectors keep their choice while
  // it is in range, else take the first title.
  void refresh_menu_from_grid();

  // Switches a check box or radio button. A radio button that is checked
  // clears the other radio buttons under the same parent (the other
  // top-level ones at the top) in memory, then stores its own value.
  void Set_Checked(TMenuNode& node, bool checked);
  // Whether the item starts expanded.
  static bool Initially_Expanded(const TMenuNode& node) { return node.ShowChildren; }
  // Whether the children of a node count: it has no enabled check box or
  // radio button, or it is checked.
  static bool Children_Active(const TMenuNode& node);

  // Checks every active node in tree order (nothing below a switched-off
  // check box or radio button); the first failure shows "Error for menu item:
  // <caption> " CR LF "  <reason>" and gives false with the node.
  bool shut_down(TMenuNode** failed = nullptr);

  // Every node and column selector of the menu stores its default again.
  bool load_default_menu_settings();

  // --- Menu settings as command scripts ---
  // The listing: the input and output column selectors' lines (an empty line
  // for one without a key), the node lines in tree order (below a switched-off
  // check box or radio button only when include_all), the additional lines,
  // and, with a run command, an empty line and "EXECUTE: <run command>".
  std::vector<std::string> OCL_Lines(const std::string& run_command, bool include_all,
                                     const std::vector<std::string>& additional) const;
  // Writes the listing, lines ended by CR LF, replacing the file.
  void Create_OCL_File(const std::string& file_name, const std::string& run_command, bool include_all,
                       const std::vector<std::string>& additional) const;
  // Runs the DEFINE lines of a script file (every other line is only logged),
  // flushes the settings files and reloads the menu with the stored values,
  // also when the file cannot be read (the failure then propagates).
  void Load_Menu_Settings(const std::string& file_name);

 private:
  void add_column(const TMenuItem& item, bool use_defaults);
  void build_titles();

  std::vector<std::unique_ptr<TMenuNode>> m_nodes;  // tree order
  std::vector<TMenuNode*> m_top;
  std::vector<std::unique_ptr<TMenuCol>> m_columns;  // panel order, inputs and outputs mixed
  std::vector<std::string> m_titles;
  std::string m_menu_name;
  std::string m_run_command;
  std::string m_menu_title;
  std::string m_help_file_name;
  bool m_loaded = false;
};

// Whether a script listing includes the sub-options of switched-off groups:
// SYS INCLUDE_ALL_MENU_NODES, after asking first when SYS
// PROMPT_FOR_MENU_NODES is set. The question belongs to the window side; it
// answers whether all settings are wanted and whether it should be asked
// again, and returns false when it was closed without an answer.
struct TIncludeAllAnswer {
  bool Include_All = false;
  bool Ask_Again = true;
};
using TIncludeAllQuestion = bool (*)(bool include_all_now, TIncludeAllAnswer& answer);
void Set_Include_All_Question(TIncludeAllQuestion question);
bool Query_Include_All_Menu_Nodes();
