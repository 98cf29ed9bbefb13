/*
 * Gives the projection options their captions, pick lists and defaults, while each keeps a plain
 * integer in Value. The datum and State Plane nodes share one path: Pick_List fills Datums through
 * the virtual Build_List, Edit_Text finds the entry of Value, and Accept_Edit turns a chosen entry
 * back into a value and saves it. Zone and meridian take a ready number instead.
 */
#include "commands/projection_menu_nodes.h"

#include <cstdlib>

#include "coords/datum_catalogue.h"
#include "coords/projection_parameters.h"

namespace {

// The datums offered for UTM work: the first 23 of the catalogue.
constexpr int utm_datum_count = 23;

}  // namespace

// --- UTMZONE --------------------------------------------------------------------------------

TUtmZone::TUtmZone(const TMenuNodeLine& line) : TUIntMenuNode(line) { Icon = 47; }

// Zero counts as north: 0 reads "Zone: 0 North".
std::string TUtmZone::Cell_Button_Caption() const {
  return "Zone: " + std::to_string(std::abs(Value)) + " " + (Value < 0 ? "South" : "North");
}

std::string TUtmZone::Hint() const {
  return "Zone = " + std::to_string(std::abs(Value)) + " " +
         (Value < 0 ? "Southern Hemisphere" : "Northern Hemisphere");
}

// The sign takes part in the comparison, so going from 13 to -13 is a change and is saved.
bool TUtmZone::Take_Zone(int zone) {
  if (zone == Value) return false;
  Value = zone;
  Save();
  return true;
}

// --- UTMDATUM, SPCZONE ------------------------------------------------------------------------

TUTMDatumNode::TUTMDatumNode(const TMenuNodeLine& line) : TUIntMenuNode(line) { Icon = 47; }

// Only appends; Pick_List empties Datums first. Entry and datum index must stay equal, since
// Value_Of_Entry returns the index itself.
void TUTMDatumNode::Build_List() const {
  for (int index = 0; index < utm_datum_count; ++index) Datums.push_back(Datum_Caption(index, false));
}

std::string TUTMDatumNode::AsString() const { return Datum_Caption(Value, true); }

// 22 is the last datum offered, as the list runs from 0 to 22.
void TUTMDatumNode::SetToDefault() { Value = Default < 0 ? 22 : Default; }

std::vector<std::string> TUTMDatumNode::Pick_List() const {
  if (!m_built) {
    Datums.clear();
    Build_List();
    m_built = true;
  }
  return Datums;
}

// A stored 23 gives -1, which leaves the edit text empty but Value untouched.
int TUTMDatumNode::Entry_Of_Value() const { return Value >= 0 && Value < utm_datum_count ? Value : -1; }

std::string TUTMDatumNode::Edit_Text() const {
  const std::vector<std::string> entries = Pick_List();
  const int entry = Entry_Of_Value();
  return entry >= 0 && entry < static_cast<int>(entries.size()) ? entries[static_cast<std::size_t>(entry)]
                                                                 : std::string();
}

// The text must match an entry exactly, case included; otherwise Value stays and ErrMsg holds the
// reason.
bool TUTMDatumNode::Accept_Edit(const std::string& text) {
  ErrMsg.clear();
  const std::vector<std::string> entries = Pick_List();
  for (std::size_t index = 0; index < entries.size(); ++index)
    if (entries[index] == text) {
      Value = Value_Of_Entry(index);
      Save();
      return true;
    }
  ErrMsg = "'" + text + "' is not a choice of '" + Caption + "'.";
  return false;
}

TSPCZoneNode::TSPCZoneNode(const TMenuNodeLine& line) : TUTMDatumNode(line) {}

// Names and codes are parallel tables: a name's position here selects its code in Value_Of_Entry.
void TSPCZoneNode::Build_List() const {
  for (const char* name : SPC_Zone_Names) Datums.emplace_back(name);
}

std::string TSPCZoneNode::AsString() const { return Value < 0 ? "Undefined" : SPC_Zone_Caption(Value, false); }

void TSPCZoneNode::SetToDefault() { Value = Default < 0 ? 502 : Default; }

int TSPCZoneNode::Value_Of_Entry(std::size_t index) const { return SPC_Zone_Codes.at(index); }

// Codes are not positions, so the table is searched; an unlisted code gives -1.
int TSPCZoneNode::Entry_Of_Value() const {
  for (std::size_t index = 0; index < SPC_Zone_Codes.size(); ++index)
    if (SPC_Zone_Codes[index] == Value) return static_cast<int>(index);
  return -1;
}

// --- MERIDIAN ----------------------------------------------------------------------------------

TMeridianMenuNode::TMeridianMenuNode(const TMenuNodeLine& line) : TUIntMenuNode(line) {}

std::string TMeridianMenuNode::AsString() const { return Meridian_Caption(Value, false); }

// Saves even when the number is unchanged, unlike Take_Zone.
void TMeridianMenuNode::Take_Meridian(int number) {
  Value = number;
  Save();
}

// --- Registration -------------------------------------------------------------------------------

void Register_Projection_Node_Classes() {
  Register_Menu_Node_Kind<TUtmZone>(mntUtmZone);
  Register_Menu_Node_Kind<TUTMDatumNode>(mntUtmDatum);
  Register_Menu_Node_Kind<TSPCZoneNode>(mntSPCZone);
  Register_Menu_Node_Kind<TMeridianMenuNode>(mntMeridian);
}
