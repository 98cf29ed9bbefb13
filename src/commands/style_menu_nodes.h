#pragma once

#include <string>
#include <vector>

#include "commands/menu_value_nodes.h"
#include "core/drawing_attributes.h"

// The option nodes of texts picked from lists, fonts, database providers,
// line types, fill patterns and symbols. The style kinds keep their value as
// the settings text ("SOLID/1/0", "20/1.5/Blue/Black", "14/Black") and the
// record parsed from it; their value cells are drawn by the window side,
// which also runs their pickers and hands the chosen record back.

// A line of the pick-list file "locations.txt" of the tables folder.
class TFpickMenuNode : public TStringMenuNode {
 public:
  explicit TFpickMenuNode(const TMenuNodeLine& line);
  std::string Cell_Button_Caption() const override { return Value; }
  // An empty value leaves the cell without a button; the dialog is then
  // reached by editing the cell.
  TNodeEditKind Edit_Kind() const override { return TNodeEditKind::Picker; }
  // The pick list of the data dictionary on locations.txt.
  bool EditValue() override;
};

// A screen font, "Arial" by default.
class TFontNameMenuNode : public TStringMenuNode {
 public:
  explicit TFontNameMenuNode(const TMenuNodeLine& line);
  std::vector<std::string> FontNames;
  int EditIcon = 531;

  // Fills FontNames once (again with reload) from the screen's fonts;
  // whether the list holds any.
  bool LoadFontNames(bool reload);
  // "'<value>' was not found for <caption>." for a font the screen lacks.
  bool CheckNode() override;
  TNodeEditKind Edit_Kind() const override { return TNodeEditKind::Combo_Box; }
  std::string Edit_Hint() const override { return "Choose " + Caption; }
  std::vector<std::string> Pick_List() const override;
  bool Accept_Edit(const std::string& text) override;

 private:
  bool m_loaded = false;
  bool m_source_missing = false;
};

// A 2D font: name/size/colour/angle.
class TFont2dMenuNode : public TStringMenuNode {
 public:
  explicit TFont2dMenuNode(const TMenuNodeLine& line);
  // "Size=%f, Color=<name>", with ", Angle=%d" unless the angle is 90.
  std::string Cell_Button_Caption() const override;
  // The same with six decimals and the colour number.
  std::string Hint() const override;
  bool EditValue() override;
};

// A 3D font: name/size/colour.
class TFont3dMenuNode : public TStringMenuNode {
 public:
  explicit TFont3dMenuNode(const TMenuNodeLine& line);
  // "Name=%s, Size=%d, Color=<name>".
  std::string Cell_Button_Caption() const override;
  std::string Hint() const override { return Cell_Button_Caption(); }
  bool EditValue() override;
};

// One of the database providers a project can use.
class TProviderMenuNode : public TStringMenuNode {
 public:
  explicit TProviderMenuNode(const TMenuNodeLine& line);
  TNodeEditKind Edit_Kind() const override { return TNodeEditKind::Combo_Box; }
  std::vector<std::string> Pick_List() const override;
  int Drop_Down_Count() const override { return static_cast<int>(Pick_List().size()) + 5; }
};

// The style kinds: drawn in their value cells, edited only through their pickers.
class TStyleMenuNode : public TStringMenuNode {
 public:
  explicit TStyleMenuNode(const TMenuNodeLine& line) : TStringMenuNode(line) {}
  bool Owner_Drawn() const override { return true; }
  TNodeEditKind Edit_Kind() const override { return TNodeEditKind::Picker; }
  bool Accept_Edit(const std::string& text) override;
  void Read() override;
  void SetToDefault() override;

 protected:
  // Reads the record from Value.
  virtual void Parse_Value() = 0;
};

class TLTypeMenuNode : public TStyleMenuNode {
 public:
  explicit TLTypeMenuNode(const TMenuNodeLine& line);
  LType line;
  // Stores the line chosen in the line-type dialog as "STYLE/width/colour".
  void Take_Line(const LType& chosen);

 protected:
  void Parse_Value() override;
};

class TPatternMenuNode : public TStyleMenuNode {
 public:
  explicit TPatternMenuNode(const TMenuNodeLine& line);
  pattern_rec pattern;
  void Take_Pattern(const pattern_rec& chosen);

 protected:
  void Parse_Value() override;
};

// A vector symbol of the symbol file named by SYS SYMBOL_TABLE: number/colour.
class TSymbolMenuNode : public TStyleMenuNode {
 public:
  explicit TSymbolMenuNode(const TMenuNodeLine& line);
  int symbol = 14;
  TColor color = 0;
  // The symbol file the cell and the picker show.
  static std::string Symbol_File();
  // Stores the symbol and writes the picker's symbol file to SYS SYMBOL_TABLE.
  void Take_Symbol(const std::string& symbol_file, int number, TColor colour);

 protected:
  void Parse_Value() override;
};

// A raster symbol: the number of a bitmap "<number, four digits>.bmp" of the
// raster-symbols folder.
class TRasterSymbolMenuNode : public TUIntMenuNode {
 public:
  explicit TRasterSymbolMenuNode(const TMenuNodeLine& line);
  bool Owner_Drawn() const override { return true; }
  TNodeEditKind Edit_Kind() const override { return TNodeEditKind::Picker; }
  static std::string Raster_Symbols_Folder();
  // The bitmap file of the value (it may not exist).
  std::string Symbol_File_Name() const;
  void Take_Raster_Symbol(int number);
};

void Register_Style_Node_Classes();
