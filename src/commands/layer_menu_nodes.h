#pragma once

#include <memory>
#include <string>
#include <vector>

#include "commands/menu_value_nodes.h"
#include "coords/units.h"
#include "database/track_kinds.h"

class TCustomFieldFilter;

// The option nodes whose value is a name from a list of the open project or
// of the unit table: type-table units (aquifers, bitmaps, lithologies,
// stratigraphic units), measurement units, Location fields and borehole
// names. Each node keeps its own list, read when first needed and again
// only when a second button asks for it.

class TStringTrackNode : public TStringMenuNode {
 public:
  TStringTrackNode(const TMenuNodeLine& line, TLayerTrackType track_type, int icon, int edit_icon);
  std::vector<std::string> Tracks;
  int EditIcon = 0;
  TLayerTrackType TrackType = lttUnknown;

  // Type tables: false without a connected project; otherwise reads the
  // names of the kind's type table (all rows, by GValue) unless the list
  // is there already; reload reads it again.
  virtual bool LoadTracks(bool reload);
  // Without a list: false with an empty reason. Otherwise the value must be
  // listed (ignoring case): "'<value>' was not found for <caption>.".
  bool CheckNode() override;
  // An unlisted stored value becomes the first entry, and is stored, while
  // a project is connected.
  void Read() override;
  // The first entry; empty without one.
  void SetToDefault() override;
  TNodeEditKind Edit_Kind() const override { return TNodeEditKind::Combo_Box; }
  std::string Edit_Hint() const override { return "Choose " + Caption; }
  std::vector<std::string> Pick_List() const override;
  // A listed entry (ignoring case) becomes the value.
  bool Accept_Edit(const std::string& text) override;
  // "Edit <type table> table": the type-table editor of the kind.
  std::string Second_Button_Hint() const override;
  int Second_Button_Icon() const override { return EditIcon; }
  bool Second_Button_Click() override;

 protected:
  bool Listed(const std::string& text, std::string* entry = nullptr) const;
  bool m_loaded = false;
};

class TAquiferMenuNode : public TStringTrackNode {
 public:
  explicit TAquiferMenuNode(const TMenuNodeLine& line) : TStringTrackNode(line, lttAquifer, 307, 243) {}
};
class TBitmapMenuNode : public TStringTrackNode {
 public:
  explicit TBitmapMenuNode(const TMenuNodeLine& line) : TStringTrackNode(line, lttBitmap, 206, 206) {}
};
class TLithMenuNode : public TStringTrackNode {
 public:
  explicit TLithMenuNode(const TMenuNodeLine& line) : TStringTrackNode(line, lttLith, 307, 226) {}
};
class TStratMenuNode : public TStringTrackNode {
 public:
  explicit TStratMenuNode(const TMenuNodeLine& line) : TStringTrackNode(line, lttStrat, 307, 237) {}
};

// A unit of one family, by its display name; needs no project.
class TUnitMenuNode : public TStringTrackNode {
 public:
  TUnitMenuNode(const TMenuNodeLine& line, const TOV_Unit_Set& units);
  bool LoadTracks(bool reload) override;
  // The line's default.
  void SetToDefault() override { Value = Default; }
  int Drop_Down_Count() const override { return 25; }
  std::string Second_Button_Hint() const override { return {}; }

 private:
  TOV_Unit_Set m_units;
};

class TU_AreaMenuNode : public TUnitMenuNode {
 public:
  explicit TU_AreaMenuNode(const TMenuNodeLine& line);
};
class TU_DensityMenuNode : public TUnitMenuNode {
 public:
  explicit TU_DensityMenuNode(const TMenuNodeLine& line);
};
class TU_LengthMenuNode : public TUnitMenuNode {
 public:
  explicit TU_LengthMenuNode(const TMenuNodeLine& line);
};
class TU_MassMenuNode : public TUnitMenuNode {
 public:
  explicit TU_MassMenuNode(const TMenuNodeLine& line);
};
class TU_VolumeMenuNode : public TUnitMenuNode {
 public:
  explicit TU_VolumeMenuNode(const TMenuNodeLine& line);
};
class TU_XYMenuNode : public TUnitMenuNode {
 public:
  explicit TU_XYMenuNode(const TMenuNodeLine& line);
};

// A field of the Location table: shown by its short description, stored
// and written to scripts by its field name. The line's field "1" lists the
// real-valued fields, anything else the optional ones.
class TLocfieldMenuNode : public TStringTrackNode {
 public:
  explicit TLocfieldMenuNode(const TMenuNodeLine& line);
  ~TLocfieldMenuNode() override;
  std::vector<std::string> FieldNames;

  bool LoadTracks(bool reload) override;
  // The stored field name's description (the first description for a name
  // not listed).
  void Read() override;
  // Stores the field name of the value's description; empty for none.
  void Save() override;
  std::string Second_Button_Hint() const override { return {}; }
  // The field name of the value's description; empty for none.
  std::string Field_Name() const;

 protected:
  std::string Define_Value() const override { return Field_Name(); }

 private:
  std::unique_ptr<TCustomFieldFilter> fFieldFilter;
};

// A borehole name; a toggle lists only the enabled boreholes.
class TLognameMenuNode : public TStringTrackNode {
 public:
  explicit TLognameMenuNode(const TMenuNodeLine& line);
  bool Enabled = false;

  bool LoadTracks(bool reload) override;
  int Drop_Down_Count() const override { return 25; }
  std::string Second_Button_Hint() const override;
  int Second_Button_Icon() const override { return 413; }
  bool Second_Button_Toggles() const override { return true; }
  bool Second_Button_Down() const override { return Enabled; }
  // Switches the filter and reads the names again; the value stays.
  bool Second_Button_Click() override;
};

// Location field names, comma-separated, from which borehole names are built.
class TLocfieldsMenuNode : public TStringMenuNode {
 public:
  explicit TLocfieldsMenuNode(const TMenuNodeLine& line);
  std::string Cell_Button_Caption() const override { return Value; }
  // An empty value leaves the cell without a button; the dialog is then
  // reached by editing the cell.
  TNodeEditKind Edit_Kind() const override { return TNodeEditKind::Picker; }
  // The "Borehole Name Field" dialog on the Location table's displayed fields.
  bool EditValue() override;
};

// The displayed fields of the Location table by name, the required ones
// only when asked; empty while no data dictionary is open.
std::vector<std::string> List_Location_Fields(bool include_required);

void Register_Layer_Node_Classes();
