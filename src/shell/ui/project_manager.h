#pragma once

#include <QWidget>
#include <map>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QMenu;
class QTreeWidget;
class QTreeWidgetItem;
class TDirMon;

// One file group of the tree.
struct TProjGrp {
  std::string Caption;  // without "&" and without the count
  int Icon = -1;
  std::string Extn;
  QTreeWidgetItem* Node = nullptr;
};

// The project manager: the current project as one tree of its database's
// type and lookup tables, the files of its folder grouped by kind and the
// system tables. Files are opened, run, renamed and deleted from here; the
// tree follows the folder through a directory monitor and the lookup tables
// through the table-monitor calls, and remembers which branches were open.
class TPM_Frame : public QWidget {
  Q_OBJECT

 public:
  explicit TPM_Frame(QWidget* parent = nullptr);
  ~TPM_Frame() override;

  // Rebuilds the whole tree from the current project.
  void initialize_Execute();
  // Expands (and selects, when asked) the first root whose text contains target.
  void expand_branch(const std::string& target, bool select);
  void expand_tree_Execute();
  void collapse_tree_Execute();
  // What a double click on the selected node does.
  void TreeDblClick();
  // Fills the pop-up menu for the selected node.
  void PopPopup();
  void Delete_Key();

  // The lookup-table manager's notifications for tables of the project.
  void Table_Created(const std::string& name, int kind);
  void Table_Deleted(const std::string& name, int kind);
  void Table_Renamed(const std::string& old_name, const std::string& new_name, int kind);

  // The directory monitor's notifications (names relative to the folder).
  void File_Created(const std::string& name);
  void File_Deleted(const std::string& name);
  void File_Renamed(const std::string& old_name, const std::string& new_name);

  // The action by name ("delete_file_" ...).
  QAction* Action(const std::string& name) const;
  // The full path of the selected node's file.
  std::string Selected_File() const;
  // The group node of a file group caption; null when absent.
  QTreeWidgetItem* Group_Node(const std::string& caption) const;
  // The node of the group that lists files with this name's extension.
  QTreeWidgetItem* File_Group_Node(const std::string& name) const;
  // Sets that group's caption to the number of files it lists.
  void Show_File_Count(const std::string& name);

  QTreeWidget* Tree = nullptr;
  QMenu* Pop = nullptr;
  std::string project_folder;  // with a trailing "/"
  std::unique_ptr<TDirMon> DirMon;
  std::vector<TProjGrp> ProjGrp;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Build_Actions();
  QAction* Add_Action(const std::string& name, const QString& caption, void (TPM_Frame::*handler)());
  void Add_Project_Tables();
  void Add_Lookup_Tables(QTreeWidgetItem* project_tables);
  void Add_File_Group(const TProjGrp& definition);
  void Add_System_Tables();
  void Restore_Expansion();
  void Store_Expansion(QTreeWidgetItem* node, bool expanded);
  void Start_Monitor();
  QTreeWidgetItem* Kind_Node(int kind) const;
  void Insert_Sorted(QTreeWidgetItem* group, const std::string& name, int icon);
  void Show_Preview(const QPoint& position);
  void Run_File_Action(int group);
  // Lookup tables.
  void Create_Table(int kind, QTreeWidgetItem* kind_node);
  void Delete_Table(const std::string& name, int kind);
  void Rename_Table(const std::string& name, int kind, QTreeWidgetItem* kind_node);
  void Edit_Table(const std::string& name, int kind);

  // The file and table actions.
  void load_atd_file();
  void grid_display();
  void grid_statistics();
  void solid_display();
  void solid_color_display();
  void solid_statistics();
  void load_scenaro_2d_file();
  void load_scenaro_3d_file();
  void load_folivane_file();
  void load_googleearth_file();
  void import_las();
  void ocl();
  void notepad();
  void process();
  void delete_file();
  void rename_file();
  void edit_type_table(const std::string& key);
  void edit_track_names(const std::string& query);
  void set_pattern_table();
  void set_symbol_table();

  std::map<std::string, QAction*> m_actions;
  bool m_destroying = false;
};

// The text of a node up to its first ":" (unless that is its first
// character): "Patterns:  /x/Toolvane.OvPat" reads as "Patterns".
std::string Node_Text_Cut(const std::string& text);
