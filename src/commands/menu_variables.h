#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "commands/menu_table.h"
#include "core/variable_table.h"

// The menu table read as the variable table of the settings store: every
// line that has a comma, does not begin with ":", "<", "[" or "|", and whose
// kind is a column or an option node declares the variable (section, key)
// with the kind of its keyword; the first line of a pair gives its default.

// The default of a radio-button line (BCHOICE, CHOICE), written as the
// variable's default whichever button's line comes first: a Boolean with
// SetVarBool, an integer with SetVarInt. A line of a kind without a node
// class (none in this build) writes its first field as text. Every other
// line is read by its node (commands/menu_node.h).
class TMenuNodeDefault : public TVariableItem {
 public:
  explicit TMenuNodeDefault(TMenuNodeLine line);

  const TMenuNodeLine& Line() const { return m_line; }
  std::string Item_Section() const override { return m_line.Section; }
  std::string Item_Key() const override { return m_line.Key; }
  TMenuNodeType Item_Node_Type() const override { return m_line.NodeType; }
  void SetToDefault() override;
  void Save() override;

  // After SetToDefault: the stored text of the default.
  const std::string& Default_Text() const { return m_text; }

 private:
  enum class TForm { Text, Integer, Boolean };
  TMenuNodeLine m_line;
  TForm m_form = TForm::Text;
  std::string m_text;
  int m_integer = 0;
  bool m_flag = false;
};

// The item of a table line (the line after its keyword): a column for INCOL
// and OUTCOL, the node of a node keyword (a node default where there is no
// node class, and for radio buttons); null for anything else.
std::unique_ptr<TVariableItem> Create_Variable_Item(const std::string& keyword, const std::string& rest);

// What the item of a table line would declare, read from the line's fields
// without making the item (Declaration_Of(*Create_Variable_Item(...)));
// false where Create_Variable_Item makes none.
bool Declare_Variable_Line(const std::string& keyword, std::string_view rest, TVariableDeclaration& declared);

class TMenuVariableTable : public IVariableTable {
 public:
  // Reads the file named by the function (menus.txt in the tables folder by
  // default); its lines are kept until the file or its name changes, since
  // every lookup of a missing setting and every DEFINE asks the table.
  explicit TMenuVariableTable(std::function<std::string()> file_name = &TMenuTable::Table_File_Name);

  // Every scan also notes what each item declares, kept with the lines
  // for Declarations: the defaults written at a project's first start and
  // the script look-up table built right after then make the items once.
  // A scan that met a line it could not read keeps nothing, so that each
  // later reading reports that line again.
  void Scan(const std::function<void(TVariableItem&)>& visit) override;
  std::shared_ptr<const std::vector<TVariableDeclaration>> Declarations() override;
  std::unique_ptr<TVariableItem> Find(const std::string& section, const std::string& name) override;

 private:
  struct TLineCache;
  std::shared_ptr<const std::vector<std::string>> lines();
  // Scans the lines; false when a line could not be read. Without a visit
  // only the declarations are read (no item is made).
  bool scan_lines(const std::vector<std::string>& lines, const std::function<void(TVariableItem&)>& visit,
                  std::vector<TVariableDeclaration>& declarations);
  // Keeps the declarations for these lines, unless the file changed since.
  void keep(const std::shared_ptr<const std::vector<std::string>>& lines,
            std::shared_ptr<const std::vector<TVariableDeclaration>> declarations);

  std::function<std::string()> m_file_name;
  std::shared_ptr<TLineCache> m_cache;
};

// Installs a table on menus.txt of the tables folder as the settings store's
// variable table (once, at start-up).
void Register_Menu_Variable_Table();
