#pragma once

#include <unordered_map>
#include <memory>
#include <string>

#include "core/menu_node_type.h"
#include "core/variable_table.h"

// Every run of blanks as one blank, in one pass (script lines may hold long
// runs); with tabs_too, tabs count as blanks.
std::string Collapse_Blank_Runs(const std::string& text, bool tabs_too);
// The text after "DEFINE:" as "SECTION NAME value": the blanks and tabs
// before and between the section, the name and the value become one blank
// each, and the value stays as written (a title "Big  Map" keeps its two
// blanks).
std::string Collapse_Define_Separators(const std::string& text);

// The variable look-up table of command scripts: (section, name) to the kind
// that the menu and variable table declares, so that a DEFINE line can convert
// its text before it stores it. One instance is shared by everyone who holds
// it and rebuilt from the table when the last holder let it go.
class var_bin_object : public var_object {
 public:
  // The shared instance; the first holder builds it from the table.
  static std::shared_ptr<var_bin_object> Create();

  void Process_Item(TVariableItem& item) override;
  // Shows "Creating variable lookup-table ..." and takes the table's
  // declarations.
  void Load() override;

  // The command of a script line ("DEFINE:": the text before the first colon,
  // trimmed and upper-cased, and the colon);
  // the line keeps what follows the colon as it was written, so that a
  // DEFINE value keeps its blanks (each command word's own reading
  // separates its arguments). Tabs before the colon count as blanks. Empty
  // when the line holds no ":".
  std::string extract_command(std::string& line);
  // Runs the text after "DEFINE:": section, name and value separated by
  // blanks or tabs (Collapse_Define_Separators); the value is converted by the variable's kind and stored. A
  // number outside the range the table allows is refused with an error and
  // leaves the setting as it was.
  void define_item(std::string& line);

  // False when the table does not declare the variable.
  bool Find_Kind(const std::string& section, const std::string& name, TMenuNodeType& type) const;

  // What the table declares of a variable: its kind and the range its line
  // allows a number.
  struct TDeclaration {
    TMenuNodeType type = mntString;
    bool limited = false;
    double minimum = 0, maximum = 0;
  };

 private:
  // "SECTION NAME" with its ASCII letters in upper case -> declaration;
  // the first declaration wins. Names are matched ignoring case.
  std::unordered_map<std::string, TDeclaration> bin_file;
  const TDeclaration* find_declaration(const std::string& section, const std::string& name) const;
  void add_declaration(const TVariableDeclaration& line);
};
