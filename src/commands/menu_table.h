#pragma once

#include <string>
#include <vector>

#include "core/menu_node_type.h"

// The menu and variable table "menus.txt" of the tables folder. Read as a
// menu table it gives the option tree of a command menu; read as a variable
// table (commands/menu_variables.h) it declares every program variable.
//
// Grammar: a menu starts at the first line that contains "[NAME]", a block at
// the first line that contains "<name>" (plain, case-sensitive substring
// search from the top); its body runs to a line "END" (any case). Inside a
// body, empty lines and lines beginning with ":" or "|" are comments. Body
// lines are comma-separated fields whose first field is the kind: IMBED,
// INCOL, OUTCOL, DOWNLOAD or one of the node keywords (core/menu_node_type.h).

// One option-node line, read generically: the common fields, then the kind's
// own fields as texts in order, for the node classes to interpret.
struct TMenuNodeLine {
  TMenuNodeType NodeType = mntUndefined;
  int Icon = 0;
  bool ShowChildren = false;
  std::string Caption;
  int Level = 0;
  // "UNDEFINED" when the line leaves them empty; empty for BLANK and SPECIAL,
  // which have no variable.
  std::string Section;
  std::string Key;
  // The fields after the key (after the caption for BLANK and SPECIAL).
  std::vector<std::string> Fields;

  // The field at index, empty past the last one.
  std::string Field(std::size_t index) const { return index < Fields.size() ? Fields[index] : std::string(); }
};

// Reads the fields of a node line after its keyword.
TMenuNodeLine Read_Menu_Node_Line(TMenuNodeType type, std::string rest);

// One body line of a menu as it is read, blocks already inserted.
struct TMenuItem {
  enum class TKind { Node, Input_Column, Output_Column, Download };
  TKind Kind = TKind::Node;
  // The line after its keyword, for the node and column classes.
  std::string Rest;
  // Nodes: the line's fields, its level with the depth of the blocks that
  // inserted it, and its place in the tree (the index of its parent node in
  // the menu's item list, or -1 at the top; Depth 0 at the top).
  TMenuNodeLine Node;
  int Level = 0;
  int Parent = -1;
  int Depth = 0;
  // Downloads: caption, section and key ("tutorial" when empty).
  std::string Caption;
  std::string Section;
  std::string Key;
};

struct TMenuDefinition {
  std::string Name;
  std::string Caption;
  std::string Help_Page;
  std::vector<TMenuItem> Items;
};

class TMenuTable {
 public:
  explicit TMenuTable(std::vector<std::string> lines);
  // Reads the file (a byte-order mark selects UTF-8 or UTF-16); raises EOsError
  // when it cannot be read.
  static TMenuTable Load(const std::string& file_name);
  // menus.txt in the tables folder of the program environment.
  static std::string Table_File_Name();

  const std::vector<std::string>& Lines() const { return m_lines; }

  // Reads the menu "[NAME]" (the name upper-cased), all its sections, with
  // the blocks that it inserts. Problems are reported through Zardoz_Error;
  // false when the menu, a block or an end line is missing (what was read so
  // far stays in `menu`).
  bool Read_Menu(const std::string& name, TMenuDefinition& menu) const;
  // Reads a block by its bracketed name ("<NAME>", as written) like a menu
  // without a header.
  bool Read_Block(const std::string& bracketed_name, TMenuDefinition& menu) const;

 private:
  struct TReadState;
  bool read_section(const std::string& bracketed, bool is_menu, int level_offset, int depth, TMenuDefinition& menu,
                    TReadState& state) const;
  bool read_body_line(const std::string& line, int level_offset, int depth, TMenuDefinition& menu,
                      TReadState& state) const;

  std::vector<std::string> m_lines;
};
