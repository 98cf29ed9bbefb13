#include "commands/special_menu_node.h"

#include <algorithm>
#include <cctype>
#include <map>

#include "commands/command_services.h"
#include "commands/menu_col.h"
#include "commands/menu_fields.h"
#include "commands/option_node_dialogs.h"
#include "core/program_variables.h"
#include "core/service_slots.h"
#include "core/text_conversions.h"
#include "core/text_utilities.h"
#include "core/zardoz.h"
#include "platform/mem_ini_file.h"

namespace {

struct TSpecialKind {
  const char* name;
  int icon;
  const char* caption;
  bool writer;
  bool check_key;
};

constexpr TSpecialKind special_kinds[] = {
    {"BOREHOLE_MAP_OPTIONS", 209, "Borehole Symbol & Label Options", true, false},
    {"CAGE_OPTIONS", 324, "Cage Options", true, false},
    {"CALLOUT_OPTIONS", 487, "Callout Box Options", true, false},
    {"CELLMAP_OPTIONS", 565, "Cell Labeling Options", true, false},
    {"G_FILTER_OPTIONS", 255, "G-Filter Options", true, true},
    {"GRAPHOPS", 824, "Graph Options", false, false},
    {"GRIDDING_OPTIONS", 7, "Gridding Options", true, false},
    {"IDATA_RESAMPLING_OPTIONS", 400, "Resampling Options", true, true},
    {"LITHOTYPES", 226, "Lithology Types", false, false},
    {"MAP_BORDER", 323, "Border Options", true, false},
    {"MASTER_FORM", 0, "Master Options", true, false},
    {"MULTIGRAPH", 824, "MultiGraph Options", false, false},
    {"PDATA_RESAMPLING_OPTIONS", 400, "Resampling Options", true, true},
    {"PROJECT_DIMENSIONS", 86, "Output Units & Dimensions", false, false},
    {"PROSEC_OPTIONS", 53, "Perimeter Annotation Options", true, false},
    {"RADLAB_OPTIONS", 181, "Labeling Options", true, false},
    {"ROSE_DIAGRAM_OPTIONS", 181, "Rose Diagram Options", true, false},
    {"SOLID_MODELING_OPTIONS", 8, "Solid Modeling Options", true, false},
    {"SURFACE_OPTIONS", 235, "3-D Surface Options", true, false},
    {"SURFACE_PROFILE_OPTIONS", 53, "Surface Profile Options", true, false},
    {"SYMBOL_OPTIONS", 209, "Symbol Options", true, false},
    {"TERNARY_OPTIONS", 168, "Ternary Diagram Annotation & Embellishment Options", true, false},
};

std::map<std::string, TSpecialFormFactory>& form_factories() {
  static std::map<std::string, TSpecialFormFactory> factories;
  return factories;
}

TSpecialFormFactory factory_of(const std::string& special_name) {
  const auto found = form_factories().find(Upper_Case(special_name));
  return found == form_factories().end() ? TSpecialFormFactory() : found->second;
}

// The window registers the form of every kind; the lithology types open the
// type-table editor, a hook of its own.
[[maybe_unused]] const bool special_form_slots = [] {
  for (const TSpecialKind& kind : special_kinds) {
    const std::string name = kind.name;
    if (name != "LITHOTYPES")
      Register_Window_Slot("Special_Node." + name, [name] { return static_cast<bool>(factory_of(name)); });
  }
  return true;
}();

// Blocks reset each other through IMBED lines and special nodes; a table
// whose blocks reach themselves again would otherwise never end.
constexpr int maximum_reset_depth = 16;
int reset_depth = 0;

void reset_line(const std::string& line, const std::string& key, bool check_key) {
  std::string rest = line;
  const std::string keyword = Upper_Case(Next_Comma_Field(rest));
  if (keyword == "IMBED") {
    std::string name = Next_Comma_Field(rest);
    name.erase(0, std::min(name.size(), name.find_first_not_of('_')));
    Reset_Block_Defaults(name, key, check_key);
    return;
  }
  if (keyword == "INCOL" || keyword == "OUTCOL") {
    TMenuCol column(rest);
    column.SetToDefault();
    column.Save();
    return;
  }
  const TMenuNodeType type = Menu_Node_Type_Of(keyword);
  if (type == mntUndefined) return;
  std::unique_ptr<TMenuNode> node = Create_Menu_Node(Read_Menu_Node_Line(type, rest));
  if (!node) return;
  if (check_key && !Texts_Equal(node->Section, key, false)) return;
  node->SetToDefault();
  node->Save();
}

}  // namespace

void Register_Special_Options_Form(const std::string& special_name, TSpecialFormFactory factory) {
  if (factory)
    form_factories()[Upper_Case(special_name)] = std::move(factory);
  else
    form_factories().erase(Upper_Case(special_name));
}

bool Special_Options_Form_Registered(const std::string& special_name) {
  return static_cast<bool>(factory_of(special_name));
}

TSpecialMenuNode::TSpecialMenuNode(const TMenuNodeLine& line) : TMenuNode(line) {
  NodeType = mntSpecial;
  CheckKey = false;
  std::string field = line.Field(0);
  Key.clear();
  const std::size_t open = field.find('(');
  if (open != std::string::npos) {
    const std::size_t close = field.find(')', open);
    const std::size_t end = close == std::string::npos ? field.size() : close;
    Key = field.substr(open + 1, end - open - 1);
    field.erase(open, close == std::string::npos ? std::string::npos : close - open + 1);
  }
  Section = Trim_Text(field);
  Assign_Special_Node(Section);
}

void TSpecialMenuNode::Assign_Special_Node(const std::string& name) {
  const std::string special = Upper_Case(name);
  for (const TSpecialKind& kind : special_kinds) {
    if (special != kind.name) continue;
    Icon = kind.icon;
    m_has_editor = true;
    m_has_writer = kind.writer;
    CheckKey = kind.check_key;
    m_form_caption = special == "MASTER_FORM" && !Key.empty() ? Key : kind.caption;
    return;
  }
  Zardoz_Error("Unknown special node name: \"" + name + "\"");
}

TSpecialFormRequest TSpecialMenuNode::Form_Request() const {
  TSpecialFormRequest request;
  request.Special_Name = Upper_Case(Section);
  request.Key = Key;
  request.Caption = m_form_caption;
  if (Texts_Equal(Key, "LITHOLOGY", false))
    request.Flavour = 2;
  else if (Texts_Equal(Key, "COLOR", false))
    request.Flavour = 0;
  request.From_XY = Texts_Equal(Key, "ROSE_FROM_XY", false);
  return request;
}

bool TSpecialMenuNode::EditValue() {
  if (!m_has_editor) return false;
  if (Upper_Case(Section) == "LITHOTYPES") {
    const auto& edit = Option_Node_Dialogs().Edit_Type_Table;
    if (!edit) {
      Report_Dialog_Not_Available("The lithology type-table editor");
      return false;
    }
    edit("LITHOLOGY_TYPE_TABLE", false);
    return true;
  }
  const TSpecialFormFactory factory = factory_of(Section);
  if (!factory) {
    Report_Dialog_Not_Available("The options form \"" + m_form_caption + "\"");
    return false;
  }
  factory(Form_Request())->Show_Modal();
  return true;
}

void TSpecialMenuNode::SetToDefault() { Reset_Block_Defaults(Section, Key, CheckKey); }

std::string TSpecialMenuNode::OCL_Command() const {
  if (!m_has_writer) return {};
  std::vector<std::string> list = {" ", ": " + Caption};
  if (const TSpecialFormFactory factory = factory_of(Section))
    factory(Form_Request())->save_ocl_commands(list, IncludeAll);
  else
    list.push_back(": " + Not_Available_Text("The settings of the options form \"" + m_form_caption + "\""));
  std::string text;
  for (const std::string& line : list) text += line + "\r\n";
  return text;
}

void Reset_Block_Defaults(const std::string& name, const std::string& key, bool check_key) {
  if (reset_depth >= maximum_reset_depth) {
    Zardoz_Error("Unable to reset the block \"<" + Upper_Case(name) + ">\": blocks reset each other without end.");
    return;
  }
  ++reset_depth;
  struct TDepthGuard {
    ~TDepthGuard() { --reset_depth; }
  } guard;

  const TMenuTable table = TMenuTable::Load(TMenuTable::Table_File_Name());
  const std::string block = "<" + Upper_Case(name) + ">";
  const std::vector<std::string>& lines = table.Lines();
  std::size_t at = 0;
  while (at < lines.size() && lines[at].find(block) == std::string::npos) ++at;
  for (++at; at < lines.size(); ++at) {
    const std::string line = Trim_Text(lines[at]);
    if (line.empty() || line.front() == ':' || line.front() == '|') continue;
    if (Texts_Equal(line, "END", false)) break;
    reset_line(line, key, check_key);
  }
  if (Project_INI) Project_INI->UpdateFile();
}

void Register_Special_Node_Class() { Register_Menu_Node_Kind<TSpecialMenuNode>(mntSpecial); }
