#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "commands/menu_table.h"
#include "core/menu_node_type.h"
#include "core/variable_table.h"

// An option node: the object behind one item of an option tree. It is built
// from one node line of the menu table, holds the value of one program
// variable (section, key) while the menu is shown, reads and stores it through
// the settings store, gives the text of the tree's value column, checks the
// value before a command runs and writes it as a command-script line.
//
// The tree widget draws and edits nodes only through the model operations
// below (caption, depth, children, check state, value text, edit kind, pick
// list, accepting an edit); every accepted edit is stored at once, so the
// settings files always hold what the tree shows.

// The in-place editor the tree uses for a node's value cell.
enum class TNodeEditKind {
  None,         // no in-place editing (headings, check boxes, radio buttons)
  Text,         // a line edit
  Spin,         // an integer spin box within Edit_Range
  Float_Spin,   // a real spin box within Edit_Range, Edit_Range().Digits digits
  Color_Combo,  // a colour box: the basic colours, custom colours and colour names
  Date_Picker,  // a date-time picker
  Combo_Box,    // a drop-down list of Pick_List
  Button_Edit,  // a line edit with a browse button
  Picker,       // a dialog opened from the cell
};

struct TNodeEditRange {
  double Minimum = 0;
  double Maximum = 0;
  int Digits = 0;
};

// Marks a value cell that the node draws itself (colour swatches and the like).
inline constexpr const char* Owner_Drawn_Cell_Text = "~~@~~";

class TMenuNode : public TVariableItem {
 public:
  // The common fields of the line; kinds read their own fields from it.
  explicit TMenuNode(const TMenuNodeLine& line);
  ~TMenuNode() override = default;
  TMenuNode(const TMenuNode&) = delete;
  TMenuNode& operator=(const TMenuNode&) = delete;

  std::string Caption;
  // "UNDEFINED" for kinds without a variable.
  std::string Section = "UNDEFINED";
  std::string Key = "UNDEFINED";
  // Why the last check failed; empty otherwise.
  std::string ErrMsg;
  // Image index in the program's icon list; 0 or below: no image.
  int Icon = 0;
  // Nesting level from the caption's leading underscores.
  int Level = 0;
  TMenuNodeType NodeType = mntUndefined;
  // The item starts expanded.
  bool ShowChildren = false;

  // --- Value and settings ---
  // Whether the value is acceptable; sets ErrMsg when not.
  virtual bool CheckNode();
  // The value as the value cell shows it.
  virtual std::string AsString() const;
  // Loads the stored value (the settings store writes a missing default first).
  virtual void Read();
  void Save() override;
  void SetToDefault() override;
  // Flushes the settings file that holds the node's section.
  virtual void UpdateIniFile() const;
  // The node's command-script line(s), empty for none.
  virtual std::string OCL_Command() const;
  // A descriptive text of the value.
  virtual std::string Hint() const;

  // --- Tree model ---
  TMenuNode* Parent() const { return m_parent; }
  const std::vector<TMenuNode*>& Children() const { return m_children; }
  // 0 at the top of the tree.
  int Depth() const;
  // The text of the value cell: AsString, or Owner_Drawn_Cell_Text for a
  // drawn cell.
  virtual std::string Value_Cell_Text() const;
  virtual bool Owner_Drawn() const { return false; }
  // An enabled check box or radio button in front of the caption.
  virtual bool Has_Check_Box() const { return false; }
  virtual bool Has_Radio_Button() const { return false; }
  virtual bool Checked() const { return false; }
  // Takes the check state of the item. Radio buttons are switched through
  // TMenuTree::Set_Checked, which clears the other buttons of the group.
  virtual void Set_Checked(bool checked);

  // --- Editing ---
  virtual TNodeEditKind Edit_Kind() const { return TNodeEditKind::None; }
  virtual TNodeEditRange Edit_Range() const { return {}; }
  virtual std::vector<std::string> Pick_List() const { return {}; }
  // The editor's text before editing.
  virtual std::string Edit_Text() const { return AsString(); }
  // Takes an edited text: true when it was accepted and stored; false leaves
  // the value as it was (ErrMsg says why).
  virtual bool Accept_Edit(const std::string& text);
  // The caption of a button in the value cell; empty for none.
  virtual std::string Cell_Button_Caption() const { return {}; }
  // Called when an in-place editor opens on the node; clears ErrMsg.
  virtual void Begin_Edit() { ErrMsg.clear(); }
  // The hint of the in-place editor's button or list; empty for none.
  virtual std::string Edit_Hint() const { return {}; }
  // How many entries a drop-down list shows at once; 0 leaves the editor's own.
  virtual int Drop_Down_Count() const { return 0; }
  // A second button beside the in-place editor, which edits the list the
  // value is chosen from: its hint (empty for no second button) and image.
  virtual std::string Second_Button_Hint() const { return {}; }
  virtual int Second_Button_Icon() const { return 0; }
  // A second button that switches a filter of the list and stays down
  // while the filter is on (it is not removed after use).
  virtual bool Second_Button_Toggles() const { return false; }
  virtual bool Second_Button_Down() const { return false; }
  // Runs the second button; true when the value changed and was stored.
  virtual bool Second_Button_Click() { return false; }
  // Edits the value through the dialog the node reaches by itself (a dialog
  // of another subsystem, or one of the program environment); true when the
  // value changed and was stored. Kinds edited through the pickers of the
  // window side have theirs registered there (commands/ui/node_value_editors.h).
  virtual bool EditValue() { return false; }

  std::string Item_Section() const override { return Section; }
  std::string Item_Key() const override { return Key; }
  TMenuNodeType Item_Node_Type() const override { return NodeType; }

 private:
  friend class TMenuTree;
  TMenuNode* m_parent = nullptr;
  std::vector<TMenuNode*> m_children;
};

// The base of every node bound to a variable.
class TIniMenuNode : public TMenuNode {
 public:
  explicit TIniMenuNode(const TMenuNodeLine& line);
  // "DEFINE: %-16s %-26s %s" with section, key and Define_Value: padded, never cut.
  std::string OCL_Command() const override;
  void UpdateIniFile() const override;

 protected:
  // The value as a script writes it; AsString unless a kind says otherwise.
  virtual std::string Define_Value() const { return AsString(); }
};

// The script line of a variable: "DEFINE: <section> <key> <value>", the
// section padded to 16 characters and the key to 26.
std::string Define_Line(const std::string& section, const std::string& key, const std::string& value);

// --- The classes of the kinds -----------------------------------------------------

using TMenuNodeFactory = std::function<std::unique_ptr<TMenuNode>(const TMenuNodeLine& line)>;

// Each kind's class is registered once; the kinds of this module are
// registered on first use, others by the module that builds them.
void Register_Menu_Node_Class(TMenuNodeType type, TMenuNodeFactory factory);
bool Menu_Node_Class_Registered(TMenuNodeType type);
// Registers the class TNode, made from the line, for a kind.
template <typename TNode>
void Register_Menu_Node_Kind(TMenuNodeType type) {
  Register_Menu_Node_Class(type, [](const TMenuNodeLine& line) { return std::make_unique<TNode>(line); });
}
// The node of a line; null when its kind has no class in this build.
std::unique_ptr<TMenuNode> Create_Menu_Node(const TMenuNodeLine& line);

// Whether the user changed the variable (section and name ignoring case) in
// an options form's tree since the form last ran its command. A command
// that replaces a value by one of its own takes such a change as the
// user's word, and says so, as it does for a script's DEFINE line.
bool Form_Edited_Variable(const std::string& section, const std::string& name);
void Note_Form_Edit(const std::string& section, const std::string& name);
// Called once a form's run has read its options.
void Forget_Form_Edits();
