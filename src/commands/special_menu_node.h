#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "commands/menu_node.h"

// A special node stands for a group of settings that has an options form
// of its own (map symbols and labels, gridding, block models, borders ...).
// Its "Options ..." button shows the form; its default reset puts every
// variable of the group's block in the menu table back to its default; a
// script listing gets the form's own command-script lines.

// What the form of a special node is opened with. Key is the text between
// the parentheses of the line's field: a group name (G-filter and
// resampling forms), a graph name (graph options), an option-set name (the
// master form), a mode ("ROSE_FROM_XY") or a primary name (surface
// profiles). Flavour and From_XY are derived from the key for the forms
// that take them.
struct TSpecialFormRequest {
  std::string Special_Name;  // upper case
  std::string Key;
  std::string Caption;  // the form's title
  int Flavour = 1;      // block-model form: 2 lithology, 0 colour, 1 otherwise
  bool From_XY = false;  // rose-diagram form
};

// An options form, made for one showing or one listing of its settings.
class ISpecialOptionsForm {
 public:
  virtual ~ISpecialOptionsForm() = default;
  // Shows the form modally.
  virtual void Show_Modal() = 0;
  // Appends the form's settings as command-script lines (only the active
  // ones unless include_all).
  virtual void save_ocl_commands(std::vector<std::string>& list, bool include_all) = 0;
};

using TSpecialFormFactory = std::function<std::unique_ptr<ISpecialOptionsForm>(const TSpecialFormRequest& request)>;
// The option forms register their factory under the special name they
// serve (compared ignoring case); nullptr removes it.
void Register_Special_Options_Form(const std::string& special_name, TSpecialFormFactory factory);
bool Special_Options_Form_Registered(const std::string& special_name);

class TSpecialMenuNode : public TMenuNode {
 public:
  explicit TSpecialMenuNode(const TMenuNodeLine& line);
  // The script listing lists every setting of the form.
  bool IncludeAll = false;
  // The default reset touches only the nodes of the section named by Key.
  bool CheckKey = false;

  // Sets icon, form and writer from the special name; an unknown name shows
  // "Unknown special node name: \"<name>\"" and leaves the node without
  // either.
  void Assign_Special_Node(const std::string& name);
  bool Has_Editor() const { return m_has_editor; }
  bool Has_Writer() const { return m_has_writer; }
  TSpecialFormRequest Form_Request() const;

  std::string Cell_Button_Caption() const override { return "Options ..."; }
  // Shows the group's form (the lithology type-table editor for LITHOTYPES).
  bool EditValue() override;
  bool Click() { return EditValue(); }
  // Reset_Block_Defaults of the group.
  void SetToDefault() override;
  // " " and ": <caption>", then the form's lines, each ended by CR LF;
  // empty without a writer.
  std::string OCL_Command() const override;

 private:
  bool m_has_editor = false;
  bool m_has_writer = false;
  std::string m_form_caption;
};

// Puts every variable of the block "<NAME>" of the menu table back to its
// default: the block's column selectors and nodes (only those whose section
// is key when check_key is set), the blocks it imbeds by the same steps,
// then flushes the project settings file. A missing block changes nothing.
void Reset_Block_Defaults(const std::string& name, const std::string& key, bool check_key);

void Register_Special_Node_Class();
