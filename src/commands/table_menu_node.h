#pragma once

#include <memory>
#include <string>
#include <vector>

#include "commands/file_menu_nodes.h"
#include "database/misc_table.h"

class TMTableMaker;

// A TABLE option: a lookup table of the project database of one kind (the
// line's kind name, one of the project kinds), or, without such a kind, a
// table file. A lookup-table node lists the project's tables of its kind
// when the project database was connected at its making.
class TTableMenuNode : public TStringMenuNode {
 public:
  explicit TTableMenuNode(const TMenuNodeLine& line);
  ~TTableMenuNode() override;
  std::unique_ptr<TMTableMaker> fTableMaker;
  std::unique_ptr<std::vector<std::string>> Tracks;
  TMTableType TableType = mttUnknown;

  bool Is_Lookup_Table() const { return TableType != mttUnknown; }

  // A name holding a folder becomes its file name without extension.
  void Read() override;
  void SetToDefault() override;
  // Lookup tables: "The table \"<name>\" is undefined." for a blank name or
  // one with "*", "... does not exist." for a table the project lacks.
  // Table files: the file must exist ("The table \"<path>\" does not exist.").
  bool CheckNode() override;

  TNodeEditKind Edit_Kind() const override;
  std::string Edit_Hint() const override;
  std::vector<std::string> Pick_List() const override;
  bool Accept_Edit(const std::string& text) override;
  std::string Second_Button_Hint() const override;
  int Second_Button_Icon() const override { return 413; }
  // Lookup tables: the table editor on the current name and kind; its
  // name becomes the value. Table files: the type-table editor of the
  // node's key, then the value is read again.
  bool Second_Button_Click() override;

  // The open dialog of a table file.
  TNodeFileRequest File_Request() const;
  // The chosen file (or, after a cancelled dialog, the old value), stored
  // by its bare name when it lies in the project folder.
  void Take_Dialog_File(std::string file_name);

 private:
  void Reduce_To_Table_Name();
  void Refresh_Tables() const;
};

// The project lookup-table kind (1 to 19) of a kind name, ignoring case;
// mttUnknown for any other name.
TMTableType Project_Table_Kind_Of_Name(const std::string& name);

void Register_Table_Node_Class();
