#include "commands/menu_table.h"

#include <algorithm>

#include "commands/menu_fields.h"
#include "core/program_environment.h"
#include "core/text_conversions.h"
#include "core/text_file_reader.h"
#include "core/text_utilities.h"
#include "core/zardoz.h"

namespace {

// A block that inserts itself, directly or through others, would never end.
constexpr int maximum_block_depth = 32;

bool is_comment(const std::string& trimmed) {
  return !trimmed.empty() && (trimmed.front() == ':' || trimmed.front() == '|');
}

std::string or_undefined(const std::string& text) { return text.empty() ? "UNDEFINED" : text; }

}  // namespace

TMenuNodeLine Read_Menu_Node_Line(TMenuNodeType type, std::string rest) {
  TMenuNodeLine node;
  node.NodeType = type;
  node.Icon = Menu_Text_To_Int(Next_Comma_Field(rest));
  node.ShowChildren = Menu_Text_To_Flag(Next_Comma_Field(rest));
  node.Caption = Menu_Caption(Next_Comma_Field(rest), node.Level);
  if (type != mntBlank && type != mntSpecial) {
    node.Section = or_undefined(Next_Comma_Field(rest));
    node.Key = or_undefined(Next_Comma_Field(rest));
  }
  while (!rest.empty()) node.Fields.push_back(Next_Comma_Field(rest));
  return node;
}

struct TMenuTable::TReadState {
  // The chain of open tree items (indices into the menu's items) and the
  // level of the current one.
  std::vector<int> path;
  int level = 0;
};

TMenuTable::TMenuTable(std::vector<std::string> lines) : m_lines(std::move(lines)) {}

TMenuTable TMenuTable::Load(const std::string& file_name) { return TMenuTable(Read_Text_File_Lines(file_name)); }

std::string TMenuTable::Table_File_Name() {
  return (DNA ? DNA->Orvane_Tables_Folder : std::string(".")) + "/menus.txt";
}

bool TMenuTable::Read_Menu(const std::string& name, TMenuDefinition& menu) const {
  menu = TMenuDefinition();
  menu.Name = Upper_Case(name);
  TReadState state;
  return read_section("[" + menu.Name + "]", true, 0, 0, menu, state);
}

bool TMenuTable::Read_Block(const std::string& bracketed_name, TMenuDefinition& menu) const {
  menu = TMenuDefinition();
  menu.Name = bracketed_name;
  TReadState state;
  return read_section(bracketed_name, false, 0, 0, menu, state);
}

bool TMenuTable::read_section(const std::string& bracketed, bool is_menu, int level_offset, int depth,
                              TMenuDefinition& menu, TReadState& state) const {
  bool found = false;
  bool closed_once = false;
  std::size_t from = 0;
  while (from < m_lines.size()) {
    const auto header =
        std::find_if(m_lines.begin() + static_cast<long>(from), m_lines.end(),
                     [&](const std::string& line) { return line.find(bracketed) != std::string::npos; });
    if (header == m_lines.end()) break;
    found = true;
    if (is_menu) {
      std::string rest = header->substr(header->find(']') + 1);
      menu.Caption = Next_Comma_Field(rest);
      if (menu.Caption.empty()) Zardoz_Error("Missing menu caption");
      menu.Help_Page = Next_Comma_Field(rest);
      if (Texts_Equal(menu.Help_Page, "undefined.htm", false)) menu.Help_Page = "welcome.htm";
    }
    std::size_t at = static_cast<std::size_t>(header - m_lines.begin()) + 1;
    bool terminated = false;
    for (; at < m_lines.size(); ++at) {
      const std::string line = Trim_Text(m_lines[at]);
      if (line.empty() || is_comment(line)) continue;
      if (Texts_Equal(line, "END", false)) {
        terminated = true;
        break;
      }
      if (!read_body_line(line, level_offset, depth, menu, state)) return false;
    }
    if (!terminated) {
      // A later section that runs to the end of the file ends quietly once
      // one section of the name was closed properly.
      if (closed_once) return true;
      Zardoz_Error("Unable to locate \"" + bracketed + "\" menu termination flag.");
      return false;
    }
    closed_once = true;
    from = at + 1;
  }
  if (!found) {
    Zardoz_Error("Unable to locate \"" + bracketed + "\" menu.");
    return false;
  }
  return true;
}

bool TMenuTable::read_body_line(const std::string& line, int level_offset, int depth, TMenuDefinition& menu,
                                TReadState& state) const {
  std::string rest = line;
  const std::string keyword = Upper_Case(Next_Comma_Field(rest));
  TMenuItem item;
  item.Rest = rest;
  if (keyword == "IMBED") {
    std::string name = Next_Comma_Field(rest);
    const auto underscores = name.find_first_not_of('_');
    const int extra = static_cast<int>(underscores == std::string::npos ? name.size() : underscores);
    name.erase(0, static_cast<std::size_t>(extra));
    if (depth >= maximum_block_depth) {
      Zardoz_Error("Unable to insert the block \"<" + name + ">\": blocks insert each other without end.");
      return false;
    }
    return read_section("<" + name + ">", false, level_offset + extra, depth + 1, menu, state);
  }
  if (keyword == "INCOL" || keyword == "OUTCOL") {
    item.Kind = keyword == "INCOL" ? TMenuItem::TKind::Input_Column : TMenuItem::TKind::Output_Column;
    menu.Items.push_back(item);
    return true;
  }
  if (keyword == "DOWNLOAD") {
    item.Kind = TMenuItem::TKind::Download;
    item.Caption = Next_Comma_Field(rest);
    item.Section = Next_Comma_Field(rest);
    item.Key = Next_Comma_Field(rest);
    if (item.Key.empty()) item.Key = "tutorial";
    menu.Items.push_back(item);
    return true;
  }
  const TMenuNodeType type = Menu_Node_Type_Of(keyword);
  if (type == mntUndefined) {
    Zardoz_Error("(1) Undefined data type (" + keyword + ")");
    return true;
  }
  item.Node = Read_Menu_Node_Line(type, rest);
  item.Level = item.Node.Level + level_offset;

  // A higher level opens one tree level below the current item however large
  // the step; a lower level closes items one at a time, each closing
  // lowering the current level by one.
  const int index = static_cast<int>(menu.Items.size());
  if (item.Level > state.level) {
    state.path.push_back(index);
    state.level = item.Level;
  } else {
    while (state.level > item.Level && state.level > 0) {
      if (!state.path.empty()) state.path.pop_back();
      --state.level;
    }
    if (state.path.empty())
      state.path.push_back(index);
    else
      state.path.back() = index;
  }
  item.Parent = state.path.size() >= 2 ? state.path[state.path.size() - 2] : -1;
  item.Depth = static_cast<int>(state.path.size()) - 1;
  menu.Items.push_back(std::move(item));
  return true;
}
