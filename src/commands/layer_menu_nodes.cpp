#include "commands/layer_menu_nodes.h"

#include "commands/option_node_dialogs.h"
#include "commands/track_menu_nodes.h"
#include "core/format_text.h"
#include "core/location_fields.h"
#include "core/program_variables.h"
#include "core/text_utilities.h"
#include "database/dm.h"
#include "database/provider_supp.h"

namespace {

std::string not_found_text(const std::string& value, const std::string& caption) {
  return Format_Text("'%s' was not found for %s.", value, caption);
}

}  // namespace

// --- Type tables ----------------------------------------------------------------------------

TStringTrackNode::TStringTrackNode(const TMenuNodeLine& line, TLayerTrackType track_type, int icon, int edit_icon)
    : TStringMenuNode(line), EditIcon(edit_icon), TrackType(track_type) {
  Icon = icon;
}

bool TStringTrackNode::LoadTracks(bool reload) {
  if (!Project_Database_Connected()) return false;
  if (reload) m_loaded = false;
  if (!m_loaded) {
    Tracks.clear();
    const std::unique_ptr<TDbQuery> units = dm->GetUnits(TrackType, true, "GValue");
    for (units->First(); !units->Eof(); units->Next()) Tracks.push_back(units->FieldByName("Name").AsString());
    // A type table without types offers the one the type editors give it
    // first, so that the option holds a name; the table is not written for
    // a look at its types.
    if (Tracks.empty()) Tracks.push_back("Undefined");
    m_loaded = true;
  }
  return true;
}

bool TStringTrackNode::Listed(const std::string& text, std::string* entry) const {
  for (const std::string& track : Tracks)
    if (Texts_Equal(track, text, false)) {
      if (entry) *entry = track;
      return true;
    }
  return false;
}

bool TStringTrackNode::CheckNode() {
  ErrMsg.clear();
  if (!LoadTracks(false)) return false;
  if (Listed(Value)) return true;
  ErrMsg = not_found_text(Value, Caption);
  return false;
}

void TStringTrackNode::Read() {
  TStringMenuNode::Read();
  const bool loaded = LoadTracks(false);
  if (loaded && !Listed(Value) && Project_Database_Connected() && !Tracks.empty()) {
    Value = Tracks.front();
    Save();
    ErrMsg.clear();
  }
}

void TStringTrackNode::SetToDefault() { Value = LoadTracks(false) && !Tracks.empty() ? Tracks.front() : std::string(); }

std::vector<std::string> TStringTrackNode::Pick_List() const {
  const_cast<TStringTrackNode*>(this)->LoadTracks(false);
  return Tracks;
}

bool TStringTrackNode::Accept_Edit(const std::string& text) {
  ErrMsg.clear();
  LoadTracks(false);
  std::string entry;
  if (!Listed(text, &entry)) {
    ErrMsg = not_found_text(text, Caption);
    return false;
  }
  Value = entry;
  Save();
  return true;
}

std::string TStringTrackNode::Second_Button_Hint() const { return "Edit " + Layer_Type_Table(TrackType) + " table"; }

bool TStringTrackNode::Second_Button_Click() {
  const auto& editor = Option_Node_Dialogs().Show_Fk_Editor_And_Pick;
  if (!editor) {
    Report_Dialog_Not_Available("The " + Layer_Type_Table(TrackType) + " table editor");
    return false;
  }
  std::string chosen = Value;
  editor(TrackType, chosen, false);
  LoadTracks(true);
  if (chosen == Value || chosen.empty()) return false;
  Value = chosen;
  Save();
  return true;
}

// --- Units ------------------------------------------------------------------------------------

TUnitMenuNode::TUnitMenuNode(const TMenuNodeLine& line, const TOV_Unit_Set& units)
    : TStringTrackNode(line, lttUnknown, 0, 0), m_units(units) {}

bool TUnitMenuNode::LoadTracks(bool reload) {
  if (reload) m_loaded = false;
  if (!m_loaded) {
    List_Units_In_Set(m_units, Tracks);
    m_loaded = true;
  }
  return true;
}

TU_AreaMenuNode::TU_AreaMenuNode(const TMenuNodeLine& line)
    : TUnitMenuNode(line, Unit_Range_Set(Area_Acres, Area_Square_Yards)) {}
TU_DensityMenuNode::TU_DensityMenuNode(const TMenuNodeLine& line)
    : TUnitMenuNode(line, Unit_Range_Set(Density_Grams_Per_Cubic_Centimeter, Density_Tonnes_Per_Cubic_Meter) |
                              Make_Unit_Set({Units_Undefined})) {}
TU_LengthMenuNode::TU_LengthMenuNode(const TMenuNodeLine& line)
    : TUnitMenuNode(line, Unit_Range_Set(Linear_Centimeters, Linear_Yards)) {}
TU_MassMenuNode::TU_MassMenuNode(const TMenuNodeLine& line)
    : TUnitMenuNode(line, Unit_Range_Set(Mass_Kilograms, Mass_Tonnes)) {}
TU_VolumeMenuNode::TU_VolumeMenuNode(const TMenuNodeLine& line)
    : TUnitMenuNode(line, Unit_Range_Set(Volume_Acre_Feet, Volume_Liters)) {}
TU_XYMenuNode::TU_XYMenuNode(const TMenuNodeLine& line)
    : TUnitMenuNode(line, Make_Unit_Set({XY_DD, XY_LCS_Feet, XY_LCS_Meters, XY_SPC_Feet, XY_SPC_Meters, XY_UTM_Feet,
                                         XY_UTM_Meters})) {}

// --- LOCFIELD -------------------------------------------------------------------------------

TLocfieldMenuNode::TLocfieldMenuNode(const TMenuNodeLine& line)
    : TStringTrackNode(line, lttUnknown, 567, 0),
      fFieldFilter(Make_Field_Filter(Texts_Equal(line.Field(0), "1", false) ? fftReal : fftOptional)) {}

TLocfieldMenuNode::~TLocfieldMenuNode() = default;

bool TLocfieldMenuNode::LoadTracks(bool reload) {
  if (!Project_Database_Connected() || !Location_Field_Source()) return false;
  if (reload) m_loaded = false;
  if (!m_loaded) {
    Tracks.clear();
    FieldNames.clear();
    Load_Location_Field_List(Tracks, FieldNames, fFieldFilter.get());
    m_loaded = true;
  }
  return true;
}

void TLocfieldMenuNode::Read() {
  Value.clear();
  const std::string field_name = GetVarString(Section, Key, Default);
  if (!LoadTracks(false)) return;
  for (std::size_t index = 0; index < FieldNames.size(); ++index)
    if (Texts_Equal(FieldNames[index], field_name, false)) {
      Value = Tracks[index];
      return;
    }
  if (!Tracks.empty()) Value = Tracks.front();
}

std::string TLocfieldMenuNode::Field_Name() const {
  for (std::size_t index = 0; index < Tracks.size() && index < FieldNames.size(); ++index)
    if (Tracks[index] == Value) return FieldNames[index];
  return {};
}

void TLocfieldMenuNode::Save() { SetVarString(Section, Key, Field_Name()); }

// --- LOGNAME -------------------------------------------------------------------------------------

TLognameMenuNode::TLognameMenuNode(const TMenuNodeLine& line) : TStringTrackNode(line, lttUnknown, 359, 0) {}

bool TLognameMenuNode::LoadTracks(bool reload) {
  if (!Project_Database_Connected()) return false;
  if (reload) m_loaded = false;
  if (!m_loaded) {
    Tracks.clear();
    const TProviderSupp& provider = dm->ProviderSupp();
    std::string sql = "SELECT [Name] FROM [Location]";
    if (Enabled) sql += " WHERE [Enabled] = " + provider.SQLBoolValue(true);
    sql += " ORDER BY [Name]";
    TDbQuery names(dm->ADOConnection1);
    names.SetSQL(provider.AdjustQueryString(sql));
    names.SetCursorType(TDbCursorType::ForwardOnly);
    names.Open();
    for (; !names.Eof(); names.Next()) Tracks.push_back(names.Fields(0).AsString());
    m_loaded = true;
  }
  return true;
}

std::string TLognameMenuNode::Second_Button_Hint() const {
  return Enabled ? "Showing only Enabled boreholes" : "Showing all boreholes";
}

bool TLognameMenuNode::Second_Button_Click() {
  Enabled = !Enabled;
  LoadTracks(true);
  return false;
}

// --- LOCFIELDS ------------------------------------------------------------------------------------

TLocfieldsMenuNode::TLocfieldsMenuNode(const TMenuNodeLine& line) : TStringMenuNode(line) { Icon = 605; }

bool TLocfieldsMenuNode::EditValue() {
  const auto& dialog = Option_Node_Dialogs().Get_Borehole_Name_Fields;
  if (!dialog) {
    Report_Dialog_Not_Available("The 'Borehole Name Field' dialog");
    return false;
  }
  std::string source;
  for (const std::string& field : List_Location_Fields(true)) source += (source.empty() ? "" : ",") + field;
  std::string chosen = Value;
  if (!dialog(source, chosen)) return false;
  Value = chosen;
  Save();
  return true;
}

std::vector<std::string> List_Location_Fields(bool include_required) {
  std::vector<std::string> fields;
  ILocationFieldSource* source = Location_Field_Source();
  if (!source) return fields;
  for (const TDictFieldRow& row : source->Location_Field_Rows())
    if (row.Displayed && (include_required || !row.Required)) fields.push_back(row.FieldName);
  return fields;
}

// --- Registration ------------------------------------------------------------------------------------

void Register_Layer_Node_Classes() {
  Register_Menu_Node_Kind<TAquiferMenuNode>(mntAquifer);
  Register_Menu_Node_Kind<TBitmapMenuNode>(mntBitmap);
  Register_Menu_Node_Kind<TLithMenuNode>(mntLith);
  Register_Menu_Node_Kind<TStratMenuNode>(mntStrat);
  Register_Menu_Node_Kind<TU_AreaMenuNode>(mntU_Area);
  Register_Menu_Node_Kind<TU_DensityMenuNode>(mntU_Density);
  Register_Menu_Node_Kind<TU_LengthMenuNode>(mntU_Length);
  Register_Menu_Node_Kind<TU_MassMenuNode>(mnuU_Mass);
  Register_Menu_Node_Kind<TU_VolumeMenuNode>(mnuU_Volume);
  Register_Menu_Node_Kind<TU_XYMenuNode>(mnuU_XY);
  Register_Menu_Node_Kind<TLocfieldMenuNode>(mntLocfield);
  Register_Menu_Node_Kind<TLognameMenuNode>(mntLogname);
  Register_Menu_Node_Kind<TLocfieldsMenuNode>(mntLocfields);
}
