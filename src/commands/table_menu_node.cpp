#include "commands/table_menu_node.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "commands/option_node_dialogs.h"
#include "commands/track_menu_nodes.h"
#include "core/format_text.h"
#include "core/project_file_names.h"
#include "core/text_conversions.h"
#include "database/dm.h"
#include "database/misc_table_maker.h"

namespace {

namespace fs = std::filesystem;

bool is_blank(const std::string& text) { return Trim_Text(text).empty(); }

fs::path native_table_menu_node(const std::string& name) {
  std::string path = name;
  std::replace(path.begin(), path.end(), '\\', '/');
  return fs::path(path);
}

}  // namespace

TMTableType Project_Table_Kind_Of_Name(const std::string& name) {
  TMTableType type = mttUnknown;
  if (Table_Type_Of_Name(Trim_Text(name), type) && Is_Project_Table_Type(type)) return type;
  return mttUnknown;
}

TTableMenuNode::TTableMenuNode(const TMenuNodeLine& line)
    : TStringMenuNode(line), TableType(Project_Table_Kind_Of_Name(line.Field(1))) {
  Icon = 141;
  if (Is_Lookup_Table() && Project_Database_Connected()) {
    fTableMaker = std::make_unique<TMTableMaker>(dm->ADOConnection1);
    Tracks = std::make_unique<std::vector<std::string>>();
  }
}

TTableMenuNode::~TTableMenuNode() = default;

void TTableMenuNode::Reduce_To_Table_Name() {
  if (!Is_Lookup_Table() || !Has_Folder_Part(Value)) return;
  Value = native_table_menu_node(Value).stem().string();
}

void TTableMenuNode::Read() {
  TStringMenuNode::Read();
  Reduce_To_Table_Name();
}

void TTableMenuNode::SetToDefault() {
  TStringMenuNode::SetToDefault();
  Reduce_To_Table_Name();
}

bool TTableMenuNode::CheckNode() {
  ErrMsg.clear();
  if (Is_Lookup_Table()) {
    if (Value.find('*') != std::string::npos || is_blank(Value)) {
      ErrMsg = "The table \"" + Value + "\" is undefined.";
      return false;
    }
    if (!Misc_Table_Exists(Value, TableType)) {
      ErrMsg = "The table \"" + Value + "\" does not exist.";
      return false;
    }
    return true;
  }
  const std::string path = Has_Folder_Part(Value) ? Value : Current_Project_Folder() + "/" + Value;
  std::error_code error;
  if (!Value.empty() && path.find('*') == std::string::npos && fs::is_regular_file(native_table_menu_node(path), error)) return true;
  ErrMsg = "The table \"" + path + "\" does not exist.";
  return false;
}

TNodeEditKind TTableMenuNode::Edit_Kind() const {
  return Is_Lookup_Table() ? TNodeEditKind::Combo_Box : TNodeEditKind::Button_Edit;
}

std::string TTableMenuNode::Edit_Hint() const { return Is_Lookup_Table() ? "Choose table" : "Choose Filename"; }

void TTableMenuNode::Refresh_Tables() const {
  if (!fTableMaker || !Tracks) return;
  Tracks->clear();
  fTableMaker->GetTableList(TableType, *Tracks);
}

std::vector<std::string> TTableMenuNode::Pick_List() const {
  if (!Is_Lookup_Table()) return {};
  Refresh_Tables();
  return Tracks ? *Tracks : std::vector<std::string>();
}

bool TTableMenuNode::Accept_Edit(const std::string& text) {
  ErrMsg.clear();
  Value = text;
  Save();
  return true;
}

std::string TTableMenuNode::Second_Button_Hint() const { return Is_Lookup_Table() ? "Edit table" : "Edit File"; }

bool TTableMenuNode::Second_Button_Click() {
  const TOptionNodeDialogs& dialogs = Option_Node_Dialogs();
  if (Is_Lookup_Table()) {
    if (!dialogs.Edit_Misc_Table_Dialog) {
      Report_Dialog_Not_Available("The lookup-table editor");
      return false;
    }
    std::string name = Value;
    dialogs.Edit_Misc_Table_Dialog(name, TableType, true);
    Refresh_Tables();
    if (name == Value) return false;
    Value = name;
    Save();
    return true;
  }
  if (!dialogs.Edit_Type_Table) {
    Report_Dialog_Not_Available("The table editor of " + Key);
    return false;
  }
  const std::string before = Value;
  dialogs.Edit_Type_Table(Key, false);
  Read();
  return Value != before;
}

TNodeFileRequest TTableMenuNode::File_Request() const {
  TNodeFileRequest request;
  const std::string extension = Value_Extension(Value);
  const std::string word = extension == "pat" ? "Pattern" : extension == "sym" ? "Symbol" : "Vantorel Table";
  request.Title = "Open " + word + " File...";
  request.Filter = Format_Text("%s Files (*.%s)|*.%s|%s", word, extension, extension, "All Files (*.*)|*.*");
  request.Default_Ext = extension;
  const std::string folder = Value_Folder_Part(Value);
  request.Folder = folder.empty() ? Current_Project_Folder() : folder;
  request.File_Name = folder.empty() ? Value : Value.substr(Value.find_last_of("/\\") + 1);
  return request;
}

void TTableMenuNode::Take_Dialog_File(std::string file_name) {
  Strip_Project_Folder(file_name);
  Value = file_name;
  Save();
}

void Register_Table_Node_Class() { Register_Menu_Node_Kind<TTableMenuNode>(mntTable); }
