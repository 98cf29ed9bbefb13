/*
 * Gives option nodes their default behaviour and builds them through a registry that maps each
 * kind to a factory. Create_Menu_Node fills the registry on first use, looks up the kind of the
 * line and runs its factory. The base methods are mostly empty, so a kind overrides just what it
 * needs. A mutex guards the registry; the separate set of form edits has no lock and keeps its
 * entries until Forget_Form_Edits clears it.
 */
#include "commands/menu_node.h"

#include <map>
#include <mutex>

#include "commands/file_menu_nodes.h"
#include "commands/layer_menu_nodes.h"
#include "commands/menu_value_nodes.h"
#include "commands/projection_menu_nodes.h"
#include "commands/special_menu_node.h"
#include "commands/style_menu_nodes.h"
#include "commands/table_menu_node.h"
#include "commands/track_menu_nodes.h"
#include "core/format_text.h"
#include "core/program_variables.h"
#include "core/text_utilities.h"
#include "platform/mem_ini_file.h"

#include <set>
#include <string>

namespace {

// The variables changed in an options form's tree since its last run, as
// "SECTION NAME" in upper case; the tree lives on the window's thread.
std::set<std::string>& form_edits() {
  static std::set<std::string> edits;
  return edits;
}

// Both lookup and insertion build their key here, which is what makes them ignore case: "Grid" and
// "Method" give "GRID METHOD".
std::string edit_key(const std::string& section, const std::string& name) {
  return Upper_Case(section) + " " + Upper_Case(name);
}

}  // namespace

bool Form_Edited_Variable(const std::string& section, const std::string& name) {
  return form_edits().count(edit_key(section, name)) != 0;
}

void Note_Form_Edit(const std::string& section, const std::string& name) {
  form_edits().insert(edit_key(section, name));
}

void Forget_Form_Edits() { form_edits().clear(); }

TMenuNode::TMenuNode(const TMenuNodeLine& line)
    : Caption(line.Caption),
      Icon(line.Icon),
      Level(line.Level),
      NodeType(line.NodeType),
      ShowChildren(line.ShowChildren) {}

bool TMenuNode::CheckNode() { return true; }

std::string TMenuNode::AsString() const { return {}; }

void TMenuNode::Read() {}

void TMenuNode::Save() {}

void TMenuNode::SetToDefault() {}

void TMenuNode::UpdateIniFile() const {}

std::string TMenuNode::OCL_Command() const { return {}; }

std::string TMenuNode::Hint() const { return AsString(); }

int TMenuNode::Depth() const {
  int depth = 0;
  for (const TMenuNode* parent = m_parent; parent; parent = parent->m_parent) ++depth;
  return depth;
}

// A drawn cell returns the marker instead of its value, so code that needs the value itself must
// call AsString.
std::string TMenuNode::Value_Cell_Text() const { return Owner_Drawn() ? Owner_Drawn_Cell_Text : AsString(); }

void TMenuNode::Set_Checked(bool) {}

// The base refuses every text and says why in ErrMsg; a kind that can be edited must override
// this.
bool TMenuNode::Accept_Edit(const std::string&) {
  ErrMsg = "'" + Caption + "' has no value to edit.";
  return false;
}

TIniMenuNode::TIniMenuNode(const TMenuNodeLine& line) : TMenuNode(line) {
  Section = line.Section.empty() ? "UNDEFINED" : line.Section;
  Key = line.Key.empty() ? "UNDEFINED" : line.Key;
}

std::string TIniMenuNode::OCL_Command() const { return Define_Line(Section, Key, Define_Value()); }

void TIniMenuNode::UpdateIniFile() const { Settings_File_Of(Section).UpdateFile(); }

std::string Define_Line(const std::string& section, const std::string& key, const std::string& value) {
  return Format_Text_Settings(US_Format_Settings(), "DEFINE: %-16s %-26s %s", section, key, value);
}

namespace {

std::mutex registry_mutex;

// The callers hold registry_mutex for as long as they use the returned reference.
std::map<TMenuNodeType, TMenuNodeFactory>& registry() {
  static std::map<TMenuNodeType, TMenuNodeFactory> factories;
  return factories;
}

// The kinds of this module join the registry the first time it is used.
void ensure_value_kinds() {
  static std::once_flag once;
  // The registrations must not call Create_Menu_Node or Menu_Node_Class_Registered, which would
  // enter this same call_once again and deadlock. If one throws, the flag stays unset and the next
  // call runs them all again.
  std::call_once(once, [] {
    Register_Value_Node_Classes();
    Register_File_Node_Classes();
    Register_Style_Node_Classes();
    Register_Table_Node_Class();
    Register_Projection_Node_Classes();
    Register_Track_Node_Classes();
    Register_Layer_Node_Classes();
    Register_Special_Node_Class();
  });
}

}  // namespace

// A later registration of the same kind replaces the earlier one. This does not call
// ensure_value_kinds, because the registrations started there come through here.
void Register_Menu_Node_Class(TMenuNodeType type, TMenuNodeFactory factory) {
  std::lock_guard lock(registry_mutex);
  registry()[type] = std::move(factory);
}

bool Menu_Node_Class_Registered(TMenuNodeType type) {
  // Must run before the lock is taken: the registrations lock the same mutex, which is not
  // recursive.
  ensure_value_kinds();
  std::lock_guard lock(registry_mutex);
  return registry().count(type) != 0;
}

std::unique_ptr<TMenuNode> Create_Menu_Node(const TMenuNodeLine& line) {
  ensure_value_kinds();
  TMenuNodeFactory factory;
  {
    std::lock_guard lock(registry_mutex);
    const auto found = registry().find(line.NodeType);
    if (found == registry().end()) return nullptr;
    // The factory is copied so that it runs after the lock is released; it may then create or
    // register other nodes without blocking on the mutex.
    factory = found->second;
  }
  return factory(line);
}
