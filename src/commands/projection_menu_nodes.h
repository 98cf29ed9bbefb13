#pragma once

#include <string>
#include <vector>

#include "commands/menu_value_nodes.h"

// The option nodes of map-projection settings: UTM zone (negative in the
// southern hemisphere), UTM datum (a datum index), State Plane zone (a zone
// code) and principal meridian (a meridian number). All are stored and
// written to scripts as integers; the zone and meridian pickers belong to
// the window side.

class TUtmZone : public TUIntMenuNode {
 public:
  explicit TUtmZone(const TMenuNodeLine& line);
  // "Zone: 13 South" for -13; the value keeps its sign.
  std::string Cell_Button_Caption() const override;
  // "Zone = 13 Southern Hemisphere".
  std::string Hint() const override;
  // Edited only through the zone map of its cell button.
  TNodeEditKind Edit_Kind() const override { return TNodeEditKind::None; }
  // Stores a zone other than the current one; false when it is the same.
  bool Take_Zone(int zone);
};

// A datum of the datum catalogue, chosen by name.
class TUTMDatumNode : public TUIntMenuNode {
 public:
  explicit TUTMDatumNode(const TMenuNodeLine& line);
  // The names offered (zone names for SPCZONE), built once per node.
  mutable std::vector<std::string> Datums;
  int EditIcon = 0;

  // "Datum = <name>".
  std::string AsString() const override;
  // The default, 22 when it is negative.
  void SetToDefault() override;
  TNodeEditKind Edit_Kind() const override { return TNodeEditKind::Combo_Box; }
  std::string Edit_Hint() const override { return "Select a UTM Datum"; }
  std::vector<std::string> Pick_List() const override;
  std::string Edit_Text() const override;
  // A name of the list; its index is stored.
  bool Accept_Edit(const std::string& text) override;

 protected:
  std::string Define_Value() const override { return std::to_string(Value); }
  virtual void Build_List() const;
  // The value of the list entry at index.
  virtual int Value_Of_Entry(std::size_t index) const { return static_cast<int>(index); }
  // The list entry of the value; -1 for none.
  virtual int Entry_Of_Value() const;
  mutable bool m_built = false;
};

// A State Plane zone of the zone table, chosen by name; the code is stored.
class TSPCZoneNode : public TUTMDatumNode {
 public:
  explicit TSPCZoneNode(const TMenuNodeLine& line);
  // "Undefined" for a negative code, else "<name> (<code>)".
  std::string AsString() const override;
  // The default, 502 when it is negative.
  void SetToDefault() override;
  std::string Edit_Hint() const override { return "Select a State Plane Zone"; }

 protected:
  void Build_List() const override;
  int Value_Of_Entry(std::size_t index) const override;
  int Entry_Of_Value() const override;
};

class TMeridianMenuNode : public TUIntMenuNode {
 public:
  explicit TMeridianMenuNode(const TMenuNodeLine& line);
  // The meridian's caption, also the button's.
  std::string AsString() const override;
  std::string Cell_Button_Caption() const override { return AsString(); }
  // Edited only through the meridian map of its cell button.
  TNodeEditKind Edit_Kind() const override { return TNodeEditKind::None; }
  void Take_Meridian(int number);

 protected:
  std::string Define_Value() const override { return std::to_string(Value); }
};

void Register_Projection_Node_Classes();
