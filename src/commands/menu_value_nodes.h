#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "commands/menu_node.h"

// The plain value kinds of option nodes: BLANK, STRING, UINT, INTEGER, UREAL,
// REAL, ANGLE, BOOL, BOOLEAN, BCHOICE, CHOICE, COLOR, TRANSCOLOR, DATE, DELIM
// and COLUMN. Reals are stored as texts with "." decimals; -1E27 is the null
// value and shows as "NULL".

inline constexpr double Null_Real_Value = -1E27;

// A heading without a variable: no value, no script line, no check.
class TBlankMenuNode : public TMenuNode {
 public:
  explicit TBlankMenuNode(const TMenuNodeLine& line);
};

class TStringMenuNode : public TIniMenuNode {
 public:
  explicit TStringMenuNode(const TMenuNodeLine& line);
  std::string Default;
  std::string Value;

  std::string AsString() const override { return Value; }
  void Read() override;
  void Save() override;
  void SetToDefault() override { Value = Default; }
  TNodeEditKind Edit_Kind() const override { return TNodeEditKind::Text; }
  bool Accept_Edit(const std::string& text) override;
};

class TUIntMenuNode : public TIniMenuNode {
 public:
  explicit TUIntMenuNode(const TMenuNodeLine& line);
  int Default = 0;
  int Value = 0;

  std::string AsString() const override { return std::to_string(Value); }
  void Read() override;
  void Save() override;
  void SetToDefault() override { Value = Default; }
  TNodeEditKind Edit_Kind() const override { return TNodeEditKind::Spin; }
  TNodeEditRange Edit_Range() const override;
  // A whole number within the edit range.
  bool Accept_Edit(const std::string& text) override;
};

// UINT with bounds; equal bounds mean none.
class TIntegerMenuNode : public TUIntMenuNode {
 public:
  explicit TIntegerMenuNode(const TMenuNodeLine& line);
  int MinVal = 0;
  int MaxVal = 0;

  bool CheckNode() override;
  TNodeEditRange Edit_Range() const override;
  // Equal limits on the line set none.
  bool Item_Limits(double& minimum, double& maximum) const override;
};

class TURealMenuNode : public TIniMenuNode {
 public:
  explicit TURealMenuNode(const TMenuNodeLine& line);
  double Default = 0;
  // The decimals of the stored text: SYS DECIMALS, read when first needed
  // (-1 until then), so that making a node never reads a setting.
  mutable int Decimals = -1;
  double Value = 0;

  // "#,##0.0######" in the user's format, or "NULL".
  std::string AsString() const override;
  // A stored text that is no number raises EConvertError.
  void Read() override;
  void Save() override;
  void SetToDefault() override { Value = Default; }
  TNodeEditKind Edit_Kind() const override { return TNodeEditKind::Text; }
  // "##0.0########" without grouping, or "NULL".
  std::string Edit_Text() const override;
  // "null" in any case sets the null value; other texts lose their thousands
  // separators and are read in the user's format; a text that is no number
  // is refused.
  bool Accept_Edit(const std::string& text) override;
  bool Is_Null() const { return Value == Null_Real_Value; }

 protected:
  std::string Define_Value() const override;
  int Stored_Decimals() const;
};

// UREAL with bounds; equal bounds mean none. The null value is checked like
// any number.
class TRealMenuNode : public TURealMenuNode {
 public:
  explicit TRealMenuNode(const TMenuNodeLine& line);
  double MinVal = 0;
  double MaxVal = 0;

  bool CheckNode() override;
  // Equal limits on the line set none.
  bool Item_Limits(double& minimum, double& maximum) const override;
};

// Degrees: shown with two decimals and " degrees", edited from -360 to 360,
// written to scripts with three decimals.
class TAngleMenuNode : public TURealMenuNode {
 public:
  explicit TAngleMenuNode(const TMenuNodeLine& line);
  double MinVal = -360;
  double MaxVal = 360;

  std::string AsString() const override;
  TNodeEditKind Edit_Kind() const override { return TNodeEditKind::Float_Spin; }
  TNodeEditRange Edit_Range() const override { return {MinVal, MaxVal, 5}; }
  std::string Edit_Text() const override;
  bool Accept_Edit(const std::string& text) override;

 protected:
  std::string Define_Value() const override;
};

class TBaseBoolMenuNode : public TIniMenuNode {
 public:
  explicit TBaseBoolMenuNode(const TMenuNodeLine& line);
  // Checked or selected.
  bool fValue = false;
  bool Default = false;

  bool Checked() const override { return fValue; }
};

// A check box; the value cell is empty.
class TBoolMenuNode : public TBaseBoolMenuNode {
 public:
  explicit TBoolMenuNode(const TMenuNodeLine& line);
  std::string AsString() const override { return {}; }
  void Read() override;
  void Save() override;
  void SetToDefault() override { fValue = Default; }
  bool Has_Check_Box() const override { return true; }
  void Set_Checked(bool checked) override;

 protected:
  std::string Define_Value() const override { return fValue ? "True" : "False"; }
};

// A check box that may carry the options of an attached special node.
class TBooleanMenuNode : public TBoolMenuNode {
 public:
  explicit TBooleanMenuNode(const TMenuNodeLine& line);
  ~TBooleanMenuNode() override;

  void SetToDefault() override;
  // The DEFINE line, then CR LF and the special node's lines when it has any.
  std::string OCL_Command() const override;
  std::string Cell_Button_Caption() const override { return fSpecial ? "Options ..." : std::string(); }

  void Attach_Special(std::unique_ptr<TMenuNode> special) { fSpecial = std::move(special); }
  TMenuNode* Special() const { return fSpecial.get(); }

 private:
  std::unique_ptr<TMenuNode> fSpecial;
};

// A radio button standing for the Boolean DefaultChoice of its variable.
class TBChoiceMenuNode : public TBaseBoolMenuNode {
 public:
  explicit TBChoiceMenuNode(const TMenuNodeLine& line);
  bool DefaultChoice = false;

  std::string AsString() const override { return {}; }
  void Read() override;
  // Writes DefaultChoice, only when selected.
  void Save() override;
  void SetToDefault() override { fValue = Default == DefaultChoice; }
  bool Has_Radio_Button() const override { return true; }
  void Set_Checked(bool checked) override { fValue = checked; }
  // Only the selected button writes a line.
  std::string OCL_Command() const override;

 protected:
  std::string Define_Value() const override { return DefaultChoice ? "True" : "False"; }
};

// A radio button standing for the integer ValueDefault of its variable,
// whose default is ChoiceDefault.
class TChoiceMenuNode : public TBaseBoolMenuNode {
 public:
  explicit TChoiceMenuNode(const TMenuNodeLine& line);
  int ValueDefault = 0;
  int ChoiceDefault = 0;

  // The note set for this choice (Set_Choice_Note), or nothing.
  std::string AsString() const override;
  void Read() override;
  void Save() override;
  void SetToDefault() override { fValue = Default; }
  bool Has_Radio_Button() const override { return true; }
  void Set_Checked(bool checked) override { fValue = checked; }
  std::string OCL_Command() const override;

 protected:
  std::string Define_Value() const override { return std::to_string(ValueDefault); }
};

// What a choice stands for when that is the project's and not the option
// table's to say (the project's elevations beside "Project Elevations"):
// the text the note gives shows in the choice's value cell whenever the
// tree is drawn, so it follows the project. An empty note removes it.
using TChoice_Note = std::function<std::string()>;
void Set_Choice_Note(const std::string& section, const std::string& key, int value, TChoice_Note note);

class TColorMenuNode : public TIniMenuNode {
 public:
  explicit TColorMenuNode(const TMenuNodeLine& line);
  int Default = 0;
  int Value = 0;

  // The number with thousands separators.
  std::string AsString() const override;
  void Read() override;
  void Save() override;
  void SetToDefault() override { Value = Default; }
  bool Owner_Drawn() const override { return true; }
  TNodeEditKind Edit_Kind() const override { return TNodeEditKind::Color_Combo; }
  std::string Edit_Text() const override { return std::to_string(Value); }
  // A colour number or name.
  bool Accept_Edit(const std::string& text) override;

 protected:
  std::string Define_Value() const override { return std::to_string(Value); }
};

class TTranscolorMenuNode : public TColorMenuNode {
 public:
  explicit TTranscolorMenuNode(const TMenuNodeLine& line) : TColorMenuNode(line) {}
};

class TDateMenuNode : public TIniMenuNode {
 public:
  explicit TDateMenuNode(const TMenuNodeLine& line);
  double Default = 0;
  double Value = 0;

  // The date in the user's short date format.
  std::string AsString() const override;
  void Read() override;
  // The day number with six decimals.
  void Save() override;
  void SetToDefault() override { Value = Default; }
  TNodeEditKind Edit_Kind() const override { return TNodeEditKind::Date_Picker; }
  // month/day/year (and the time when the value has one), as scripts write it.
  std::string Edit_Text() const override { return Define_Value(); }
  bool Accept_Edit(const std::string& text) override;

 protected:
  // month/day/four-digit year without leading zeros, and " h:nn:ss AM" when
  // the value has a time of day.
  std::string Define_Value() const override;
};

// A character code; its value cell shows the code's name.
class TDelimiterMenuNode : public TUIntMenuNode {
 public:
  explicit TDelimiterMenuNode(const TMenuNodeLine& line);
  std::string AsString() const override;
  // "<grouped number> (<name>)".
  std::string Hint() const override;
  std::string Edit_Text() const override { return std::to_string(Value); }
  std::string Cell_Button_Caption() const override { return AsString(); }
  // The character table at the code; the chosen code is saved.
  bool EditValue() override;

 protected:
  std::string Define_Value() const override { return std::to_string(Value); }
};

// The column titles of the datasheet an option tree works on, by grid
// column index (the first data column is 2). The datasheet implements it.
class IDatasheetColumns {
 public:
  virtual ~IDatasheetColumns() = default;
  virtual int Column_Count() const = 0;
  virtual std::string Column_Title(int column) const = 0;
};

// A grid column of the tree's datasheet (2 = the first data column).
class TColumnMenuNode : public TUIntMenuNode {
 public:
  explicit TColumnMenuNode(const TMenuNodeLine& line);
  // Set by the tree; not owned; may be null.
  const IDatasheetColumns* DataGrid = nullptr;

  // The value cell shows the chosen column's title; the caption without a
  // datasheet.
  std::string Value_Cell_Text() const override;
  TNodeEditKind Edit_Kind() const override { return TNodeEditKind::Combo_Box; }
  // The titles of columns 2 to the last.
  std::vector<std::string> Pick_List() const override;
  std::string Edit_Text() const override;
  // A title of the pick list (or a column number).
  bool Accept_Edit(const std::string& text) override;
};

// The name of a character code, from the options subsystem; until it
// registers one the code is named by its number.
using TAsciiCodeName = std::string (*)(int code);
void Set_Ascii_Code_Name(TAsciiCodeName namer);
std::string Ascii_Code_Name(int code);

// Registers the classes above for their kinds (done on first use of the
// node factory).
void Register_Value_Node_Classes();
