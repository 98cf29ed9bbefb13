#pragma once

#include <functional>
#include <memory>
#include <unordered_set>
#include <string>
#include <vector>

#include "core/menu_node_type.h"

// The variable table: every program variable declared once, with its kind
// and default, by a line of the menu and variable table "menus.txt". The
// reader of that file belongs to the command subsystem, which registers it
// at start-up; the settings store and the script DEFINE lines reach it only
// through this interface.

// A datasheet-column or option-node line of the table, made for one use.
class TVariableItem {
 public:
  virtual ~TVariableItem() = default;
  virtual std::string Item_Section() const = 0;
  virtual std::string Item_Key() const = 0;
  // A datasheet column counts as mntUInt.
  virtual TMenuNodeType Item_Node_Type() const = 0;
  // Whether the line declares a datasheet column (an input or output column).
  virtual bool Item_Is_Column() const { return false; }
  // The range the line allows for a number (inclusive); false when it sets
  // none.
  virtual bool Item_Limits(double& /*minimum*/, double& /*maximum*/) const { return false; }
  // Sets the item's value to the default of its line.
  virtual void SetToDefault() = 0;
  // Writes the value through the settings store in its kind's form.
  virtual void Save() = 0;
};

// What a line declares, read from its item as made (before any visit
// changes the item's value).
struct TVariableDeclaration {
  std::string Section;
  std::string Key;
  TMenuNodeType Type = mntString;
  bool Limited = false;  // Item_Limits
  double Minimum = 0, Maximum = 0;
};

TVariableDeclaration Declaration_Of(const TVariableItem& item);

class IVariableTable {
 public:
  virtual ~IVariableTable() = default;
  // Reads the table anew and hands every column and node line that declares
  // a variable to `visit`, in file order, showing progress as it goes.
  virtual void Scan(const std::function<void(TVariableItem&)>& visit) = 0;
  // The declaration of every item Scan hands over, in the same order. This
  // reads a Scan; a table may keep what a Scan found while its file stays
  // the same, since nothing else decides what a line declares.
  virtual std::shared_ptr<const std::vector<TVariableDeclaration>> Declarations();
  // Reads the table anew for the first line that declares (section, name);
  // null when there is none.
  virtual std::unique_ptr<TVariableItem> Find(const std::string& section, const std::string& name) = 0;
};

// Not owned; nullptr removes it. Without a table, every use raises EOvError.
void Set_Variable_Table(IVariableTable* table);
IVariableTable& Variable_Table();

// Scans the variable table and hands each item to Process_Item.
class var_object {
 public:
  virtual ~var_object() = default;
  virtual void Process_Item(TVariableItem& item) = 0;
  virtual void Load();
};

// Gives the SYS variables (global) or all others their table defaults. A
// variable declared on several lines takes the default of its first line, as
// the one-variable look-up does.
class var_ini_object : public var_object {
 public:
  explicit var_ini_object(bool global_sections) : global(global_sections) {}
  void Process_Item(TVariableItem& item) override;
  bool global;

 private:
  std::unordered_set<std::string> m_written;
};
