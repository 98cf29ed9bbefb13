#pragma once

#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "commands/frame_events.h"
#include "commands/menu_tree.h"

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QMenu;
class QScrollArea;
class QSplitter;
class QTimer;
class QToolBar;
class QToolButton;
class QTreeView;
class QVBoxLayout;
class TOptionTreeDelegate;
class TOptionTreeModel;

// Who hosts an option tree: the options form of a command, or a strip-log
// designer with its own menu.
enum TTree_Menu_Host_Type { Dispatcher_Menu_Type, Log_Designer_Menu_Type };

// The option-tree frame: one menu of the menu table as a tree of option
// nodes (caption and value columns, check boxes and radio buttons, in-place
// editors started 400 ms after an item is focused), the datasheet column
// selectors in an input and an output panel beside it, a tool bar for
// column widths, wrapping and expansion, and a pop-up menu with a node's
// script syntax, grid and block-model statistics and a text-file viewer.
// The tree model (TMenuTree) does the loading, checking and script writing;
// this frame shows it and keeps the host's panel wide enough for it.
class TovMenuFram : public QWidget, public IFrameEvents {
  Q_OBJECT

 public:
  // Builds the frame hidden inside user_parent, which it fills.
  TovMenuFram(QWidget* user_parent, TTree_Menu_Host_Type user_menu_type);
  // Stores the column widths in their SYS variables, then clears the menu.
  ~TovMenuFram() override;

  // The datasheet the column selectors and COLUMN nodes refer to (not owned).
  void Set_Data_Grid(const IDatasheetColumns* data_grid) { m_tree.DataGrid = data_grid; }
  TMenuTree& Tree_Model() { return m_tree; }
  bool MenuLoaded() const { return m_tree.MenuLoaded(); }
  TTree_Menu_Host_Type Menu_Type() const { return m_menu_type; }
  const std::string& menu_name() const { return m_tree.menu_name(); }
  const std::string& menu_title() const { return m_tree.menu_title(); }
  const std::string& help_file_name() const { return m_tree.help_file_name(); }

  // Builds the tree of a menu; true when it was found and read completely.
  bool load_menu(const std::string& user_menu_name, bool use_defaults);
  // Removes all items, nodes and column controls.
  void ClearMenu();
  // Ends an open in-place edit, keeping the value being edited.
  void Commit_Edit();
  // Checks every active node before a run (after Commit_Edit); on the first
  // failure shows it, expands its branch, selects it and returns false.
  bool shut_down();
  void set_initial_expansion_levels();
  void set_expansion_levels(const QModelIndex& item);
  void Set_Wrap_State();
  // Sets the width of the host panel (options form only) to what the
  // column panels and the tree columns need.
  void Adjust_Main_Panel_Width();
  void refresh_menu_from_grid();
  // The real-number nodes read their stored values again: a run may settle
  // values the options gave (intervals a map's range proposes), and the
  // tree then shows what the run used instead of what was typed.
  void Show_Stored_Values();
  // Asks, then reloads the menu with every default stored.
  void load_default_menu_settings_Execute();
  // Asks for a script file and loads its DEFINE lines into the menu.
  void load_menu_settings_Execute();
  // Asks for a file name and writes the menu's script listing there.
  void Save_Menu_Settings(bool include_all_nodes, const std::vector<std::string>& additional_commands);
  void Create_OCL_File(const std::string& file_name, const std::string& run_command, bool include_all,
                       const std::vector<std::string>& additional_commands);
  // Starts the in-place editor of an item's value (or its picker dialog).
  void Edit_Item(const QModelIndex& item);

  // IFrameEvents: only the edit actions do anything here.
  void FrmClose() override {}
  void FrmCloseQuery(bool& can_close) override { can_close = true; }
  void FrmActivate() override {}
  void FrmResized() override {}
  void FrmEdit(TEditCommand command) override;

  // The items of the tree, for hosts and tests.
  QTreeView* Tree = nullptr;
  TOptionTreeModel* Model = nullptr;
  QToolButton* Menu_Button = nullptr;
  QCheckBox* Wrap_Button = nullptr;
  QWidget* InputColumnsPanel = nullptr;
  QWidget* OutputColumnsPanel = nullptr;
  QSplitter* Body = nullptr;
  QMenu* Popup = nullptr;
  QAction* Menu_Divider_4 = nullptr;
  QAction* show_ocl_syntax_ = nullptr;
  QAction* show_grid_stats_ = nullptr;
  QAction* show_solid_stats_ = nullptr;
  QAction* show_text_file_ = nullptr;
  QAction* load_default_menu_settings_ = nullptr;
  QAction* load_menu_settings_ = nullptr;
  QAction* menu_help_ = nullptr;
  QAction* Swell_Columns_Action = nullptr;
  QAction* Shrink_Columns_Action = nullptr;
  QAction* Small_Columns_Action = nullptr;
  QAction* Medium_Columns_Action = nullptr;
  QAction* Large_Columns_Action = nullptr;
  QAction* Expand_Action = nullptr;
  QAction* Collapse_Action = nullptr;

  // The widths of the column panels and the tree columns.
  // With fill set the host panel may grow past the tree's columns and the
  // value column takes the extra width (nothing else is shown beside the
  // tree); otherwise the panel keeps the columns' own width.
  void Set_Fill_Width(bool fill);
  int Input_Panel_Width() const { return m_input_width; }
  int Output_Panel_Width() const { return m_output_width; }
  int Tree_Column_Width(int column) const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  enum class TColumnsAction { Swell, Shrink, Small, Medium, Large, Expand, Collapse, Wrap };
  void build_tool_bar();
  void build_actions();
  QWidget* build_column_panel(const QString& title, QVBoxLayout*& controls);
  void Add_Column_Control(TMenuCol& column);
  void ColChange(QComboBox* box, TMenuCol& column);
  void Menu_Action_Execute(TColumnsAction action);
  void apply_panel_widths();
  void show_popup(const QPoint& at);
  void show_ocl_syntax_Execute();
  void show_grid_stats_Execute();
  void show_solid_stats_Execute();
  void show_text_file_Execute();
  void cell_button_clicked(const QModelIndex& index);
  void edit_timer_fired();
  std::string selected_file_name() const;
  TMenuNode* selected_node() const;

  TMenuTree m_tree;
  TTree_Menu_Host_Type m_menu_type;
  TOptionTreeDelegate* m_delegate = nullptr;
  QToolBar* m_tool_bar = nullptr;
  QVBoxLayout* m_input_controls = nullptr;
  QVBoxLayout* m_output_controls = nullptr;
  std::vector<QWidget*> m_column_controls;
  QTimer* m_edit_timer = nullptr;
  int m_input_width = 120;
  // The value column's width as the user set it, whatever filling adds.
  int m_value_width = 100;
  bool m_fill = false;
  int m_output_width = 120;
  bool m_destroying = false;
};
