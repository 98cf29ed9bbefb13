/*
 * Turns the stored stratigraphy rows of a borehole into a list of depth units and pairs the lists
 * of two boreholes into panels, type by type. Rows come from the shared datasets of dm and are
 * converted to output units first. When inference is asked for, their contacts are pooled and
 * sorted, neighbouring contacts bound blank units, and the rows then claim those units. The
 * certain and bogus flags set along the way decide later which corners of a panel count.
 * TFormations gives the order of the types, which drives both the insertion of missing units and
 * the order of the panels.
 */
#include "modeling/extraction/formations.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "core/format_text.h"
#include "core/ranges.h"
#include "core/text_utilities.h"
#include "core/xy_record_lists.h"
#include "database/client_dataset.h"
#include "database/dm.h"
#include "database/worm.h"
#include "modeling/extraction/borehole_walk.h"

namespace {

constexpr double No_Data_formations = No_Data_Value;
// Rows and units take their depths from the same pooled contacts, so this margin has to absorb no
// more than rounding when a row looks for its unit.
constexpr double Depth_Tolerance = 1E-7;

// One stored row of a borehole's stratigraphy, depths converted.
struct TStrat_Row {
  std::int32_t Type = 0;
  // Top and Base, and the contacts that repeat those depths with their dips, have a meaning only
  // while the matching flag is set; otherwise they keep their defaults.
  bool Has_Top = false, Has_Base = false;
  double Top = 0, Base = 0;
  TStratDat Top_Contact, Base_Contact;
};

// A contact's dips are known when the depth and both dip fields are present.
TStratDat Contact_Of(TDbQuery& rows, double depth, const char* direction, const char* angle) {
  TStratDat contact{depth, No_Data_formations, No_Data_formations};
  const TDbField& d = rows.FieldByName(direction);
  const TDbField& a = rows.FieldByName(angle);
  if (!d.IsNull() && !a.IsNull()) {
    contact.dipdir = d.AsFloat();
    contact.dip = a.AsFloat();
  }
  return contact;
}

// Refills the shared qStratValues query for this borehole, so a caller must not rely on an earlier
// position in it. An inactive query gives an empty list, which callers treat as a borehole without
// stratigraphy.
std::vector<TStrat_Row> Read_Rows(std::int32_t BhId, double depth_offset) {
  dm->RefreshDataset(dm->qStratValues, BhId);
  TDbQuery& rows = dm->qStratValues;
  std::vector<TStrat_Row> result;
  if (!rows.Active()) return result;
  for (rows.First(); !rows.Eof(); rows.Next()) {
    TStrat_Row row;
    row.Type = static_cast<std::int32_t>(rows.FieldByName("StratTypeId").AsInteger());
    const TDbField& top = rows.FieldByName("Depth1");
    const TDbField& base = rows.FieldByName("Depth2");
    row.Has_Top = !top.IsNull();
    row.Has_Base = !base.IsNull();
    if (row.Has_Top) {
      // The offset is subtracted after the conversion, so depth_offset must already be in output
      // units.
      row.Top = dm->Compute_Z(top.AsFloat()) - depth_offset;
      row.Top_Contact = Contact_Of(rows, row.Top, "D1DipDirection", "D1DipAngle");
    }
    if (row.Has_Base) {
      row.Base = dm->Compute_Z(base.AsFloat()) - depth_offset;
      row.Base_Contact = Contact_Of(rows, row.Base, "D2Dipdirection", "D2DipAngle");
    }
    result.push_back(row);
  }
  return result;
}

void Set_Top(TStrata_Unit& unit, const TStratDat& contact) {
  unit.Depth_1 = contact.depth;
  unit.DipDirection1 = contact.dipdir;
  unit.DipAngle1 = contact.dip;
}

void Set_Base(TStrata_Unit& unit, const TStratDat& contact) {
  unit.Depth_2 = contact.depth;
  unit.DipDirection2 = contact.dipdir;
  unit.DipAngle2 = contact.dip;
}

void Update_Thickness(TStrata_Unit& unit) { unit.Thickness = unit.Depth_2 - unit.Depth_1; }

// A row claims an interval another row holds already: the two share it at
// its middle, the unit with the certain top keeping the upper half.
void Share_Interval(TSorted_Strata& units, std::size_t at, const TStrat_Row& row, const TStratDat& top,
                    const TStratDat& base) {
  // This reference points into the vector, and an insertion may move its elements. Both branches
  // therefore finish every change to the present unit before they insert.
  TStrata_Unit& present = units[at];
  const double middle = (present.Depth_1 + present.Depth_2) / 2;
  TStrata_Unit added;
  added.Formation = row.Type;
  // Say the present unit holds 10 to 20 with a certain top and a second row claims 10 to 20: the
  // middle is 15, the present unit becomes 10 to 15 and the added one 15 to 20. Without a certain
  // top the halves are swapped, and the added unit goes in front to keep the list in depth order.
  if (present.Depth_1_Certain) {
    present.Depth_2 = middle;
    present.Depth_2_Certain = false;  // a made-up contact does not come from the database
    present.Depth_2_Bogus = true;
    // The made-up contact is given the dips of the unit's own top, as if the two ran parallel.
    present.DipDirection2 = present.DipDirection1;
    present.DipAngle2 = present.DipAngle1;
    Update_Thickness(present);
    added.Depth_1 = middle;
    added.Depth_1_Bogus = true;
    added.Depth_2 = base.depth;
    added.Depth_2_Certain = true;
    Update_Thickness(added);
    units.insert(units.begin() + static_cast<std::ptrdiff_t>(at) + 1, added);
  } else {
    present.Depth_1 = middle;
    present.Depth_1_Bogus = true;
    // The old top's dips belong to a depth this unit no longer starts at, so they are cleared.
    present.DipDirection1 = present.DipAngle1 = No_Data_formations;
    Update_Thickness(present);
    Set_Top(added, top);
    added.Depth_1_Certain = true;
    added.Depth_2 = middle;
    added.Depth_2_Bogus = true;
    Update_Thickness(added);
    units.insert(units.begin() + static_cast<std::ptrdiff_t>(at), added);
  }
}

// Works in three passes: cut the hole at every known contact, let the rows claim the resulting
// intervals, drop what nobody claimed. With row A having a top at 5, row B a top at 12 and a base
// at 20, and a total depth of 30, the intervals are 0-5, 5-12, 12-20 and 20-30. A takes 5-12, B
// takes 12-20, and the other two are removed.
void Infer_Units(const std::vector<TStrat_Row>& rows, TSorted_Strata& units, double total_depth,
                 double depth_offset) {
  std::vector<TStratDat> contacts;
  // Depth 0 shifted by the same offset as the rows, so that a row without a top can reach up to
  // it.
  contacts.push_back({-depth_offset, No_Data_formations, No_Data_formations});
  for (const TStrat_Row& row : rows) {
    if (row.Has_Top) contacts.push_back(row.Top_Contact);
    if (row.Has_Base) contacts.push_back(row.Base_Contact);
  }
  contacts.push_back({total_depth, No_Data_formations, No_Data_formations});
  // Two rows meeting at one depth both contribute a contact, which leaves a zero-thickness
  // interval between the equal entries. The stable sort keeps such entries in row order.
  std::stable_sort(contacts.begin(), contacts.end(),
                   [](const TStratDat& a, const TStratDat& b) { return a.depth < b.depth; });
  for (std::size_t k = 0; k + 1 < contacts.size(); ++k) {
    TStrata_Unit unit;
    Set_Top(unit, contacts[k]);
    Set_Base(unit, contacts[k + 1]);
    Update_Thickness(unit);
    units.push_back(unit);
  }

  for (const TStrat_Row& row : rows) {
    if (!row.Has_Top && !row.Has_Base) continue;
    // These copies are completed from the neighbouring contacts, while the row itself still tells
    // through Has_Top and Has_Base which end was stored.
    TStratDat top = row.Top_Contact, base = row.Base_Contact;
    if (!row.Has_Base) {
      // The strict comparison steps over contacts at the same depth, so the borrowed base lies
      // below the top. A top with nothing deeper, not even the total depth, leaves the row without
      // a unit.
      const auto deeper = std::find_if(contacts.begin(), contacts.end(),
                                       [&](const TStratDat& c) { return c.depth > top.depth; });
      if (deeper == contacts.end()) continue;
      base = *deeper;
    } else if (!row.Has_Top) {
      // The list is searched from its deep end, which makes the first hit the nearest contact
      // above the base.
      const auto shallower = std::find_if(contacts.rbegin(), contacts.rend(),
                                          [&](const TStratDat& c) { return c.depth < base.depth; });
      if (shallower == contacts.rend()) continue;
      top = *shallower;
    }
    // Both ends must agree, so a row is matched only when no other contact lies between its top
    // and base. A row from 5 to 20 with another contact at 12 finds 5-12 and 12-20 but not 5-20,
    // and is passed over.
    const auto match = std::find_if(units.begin(), units.end(), [&](const TStrata_Unit& u) {
      return std::fabs(u.Depth_1 - top.depth) <= Depth_Tolerance && std::fabs(u.Depth_2 - base.depth) <= Depth_Tolerance;
    });
    if (match == units.end()) continue;
    // The first row to arrive takes the interval whole. A borrowed end gets neither the certain
    // nor the bogus flag, which is how later code tells it from a stored or a made-up one.
    if (match->Formation == -1) {
      match->Formation = row.Type;
      match->Depth_1_Certain = row.Has_Top;
      match->Depth_2_Certain = row.Has_Base;
      match->DipDirection1 = top.dipdir, match->DipAngle1 = top.dip;
      match->DipDirection2 = base.dipdir, match->DipAngle2 = base.dip;
    } else {
      // The insertion invalidates the match iterator; it is not used again, since the next row
      // searches afresh.
      Share_Interval(units, static_cast<std::size_t>(match - units.begin()), row, top, base);
    }
  }
  units.erase(std::remove_if(units.begin(), units.end(), [](const TStrata_Unit& u) { return u.Formation == -1; }),
              units.end());
}

// Between two consecutive units, the type that the table puts below the upper
// one is inserted when the lower unit is of another type (not the first of
// the table); the scan restarts from the top after each insertion and ends
// at the first upper unit whose type has nothing (or nothing of a greater G)
// below it.
void Insert_Missing_Units(TSorted_Strata& units) {
  // Constructing this reads the type table again, so the indices below belong to this one
  // snapshot.
  const TFormations formations;
  // Every insertion puts a deeper type into the list, so the pass is bounded;
  // the cap only guards against a table whose G values do not rise.
  std::size_t insertions_left = units.size() * static_cast<std::size_t>(formations.Count() + 1) + 1;
  std::size_t i = 0;
  while (i + 1 < units.size() && insertions_left > 0) {
    const std::int32_t upper = formations.Index_Of_Number(units[i].Formation);
    if (upper < 0) return;
    const Formation_Type upper_type = formations.GetFormation(upper);
    const std::int32_t expected = upper_type.Underlying_unit;
    // The test for -1 has to come first, because GetFormation raises an error for an index outside
    // the list.
    if (expected < 0 || !(upper_type.G < formations.GetFormation(expected).G)) return;
    const std::int32_t lower = formations.Index_Of_Number(units[i + 1].Formation);
    // Units of types 0 and 3 in a table of four first become 0, 1, 3 and then, after the restart,
    // 0, 1, 2, 3. A lower unit whose type is not in the table gives -1 and is stepped over here.
    if (lower > 0 && lower != expected) {
      TStrata_Unit missing;
      missing.Formation = formations.GetFormation(expected).Number;
      // The new unit fills the space from the upper base to the lower top, so its thickness is
      // zero when the two touch and equals the gap when they do not.
      missing.Depth_1 = units[i].Depth_2;
      missing.Depth_2 = units[i + 1].Depth_1;
      missing.Depth_1_Bogus = missing.Depth_2_Bogus = true;
      Update_Thickness(missing);
      units.insert(units.begin() + static_cast<std::ptrdiff_t>(i) + 1, missing);
      --insertions_left;
      i = 0;
    } else {
      ++i;
    }
  }
}

}  // namespace

// --- The type table ---------------------------------------------------------------------------

TFormations::TFormations() {
  std::unique_ptr<TDbQuery> types = dm->GetStratUnits(true, "GValue");
  for (types->First(); !types->Eof(); types->Next()) {
    Formation_Type f;
    f.Name = types->FieldByName("Name").AsString();
    f.Number = static_cast<std::int32_t>(types->FieldByName("StratTypeId").AsInteger());
    f.Pattern.Number = static_cast<std::int32_t>(types->FieldByName("PatternTypeId").AsInteger());
    f.Pattern.Size = types->FieldByName("PatternSize").AsFloat();
    f.Pattern.Background = static_cast<TColor>(types->FieldByName("Background").AsInteger());
    f.Pattern.Foreground = static_cast<TColor>(types->FieldByName("Foreground").AsInteger());
    f.Pattern.Thickness = static_cast<std::int32_t>(types->FieldByName("PatternThick").AsInteger());
    f.Percent = static_cast<std::int32_t>(types->FieldByName("FillPercent").AsInteger());
    f.Rock_Density = types->FieldByName("Density").AsFloat();
    f.G = types->FieldByName("GValue").AsFloat();
    fFormations.push_back(f);
  }
  const auto count = static_cast<std::int32_t>(fFormations.size());
  // The neighbours follow from list position alone: three types get 1, 2 and -1 as the type below,
  // and -1, 0 and 1 as the type above. This relies on the rows arriving in GValue order.
  for (std::int32_t i = 0; i < count; ++i) {
    fFormations[static_cast<std::size_t>(i)].Overlying_unit = i - 1;
    fFormations[static_cast<std::size_t>(i)].Underlying_unit = i + 1 < count ? i + 1 : -1;
  }
}

Formation_Type TFormations::GetFormation(std::int32_t Index) const {
  if (Index < 0 || Index >= Count()) throw EListError(Format_Text("List index out of bounds (%d)", Index));
  return fFormations[static_cast<std::size_t>(Index)];
}

std::int32_t TFormations::IndexOf(const std::string& aName) const {
  for (std::int32_t i = 0; i < Count(); ++i)
    if (Texts_Equal(fFormations[static_cast<std::size_t>(i)].Name, aName, false)) return i;
  return -1;
}

// Returns the stored type number, not the list index that IndexOf gives; the two must not be mixed
// when calling GetFormation.
std::int32_t TFormations::Formation_Number(const std::string& aName) const {
  const std::int32_t index = IndexOf(aName);
  return index < 0 ? -1 : fFormations[static_cast<std::size_t>(index)].Number;
}

std::string TFormations::Formation_Name(std::int32_t id) const {
  const std::int32_t index = Index_Of_Number(id);
  return index < 0 ? std::string() : fFormations[static_cast<std::size_t>(index)].Name;
}

std::int32_t TFormations::Index_Of_Number(std::int32_t id) const {
  for (std::int32_t i = 0; i < Count(); ++i)
    if (fFormations[static_cast<std::size_t>(i)].Number == id) return i;
  return -1;
}

// --- One borehole -----------------------------------------------------------------------------

void Sort_Strata_By_Depth(std::int32_t BhId, const TContact_Inference& Contacts, TSorted_Strata& strata,
                          double total_depth, double depth_offset) {
  // Cleared before anything can return, so a borehole without rows leaves an empty list rather
  // than that of an earlier call.
  strata.clear();
  const std::vector<TStrat_Row> rows = Read_Rows(BhId, depth_offset);
  if (rows.empty()) return;
  // The rows are copied in their stored order, without cutting or sharing intervals. A missing end
  // stays at depth 0 with both of its flags false, so a reader must look at the flags before using
  // the depth.
  if (!Contacts.Infers()) {
    for (const TStrat_Row& row : rows) {
      TStrata_Unit unit;
      unit.Formation = row.Type;
      if (row.Has_Top) Set_Top(unit, row.Top_Contact);
      if (row.Has_Base) Set_Base(unit, row.Base_Contact);
      unit.Depth_1_Certain = row.Has_Top;
      unit.Depth_2_Certain = row.Has_Base;
      // With one end missing the difference would be measured from the default 0, so the thickness
      // is left at zero.
      unit.Thickness = row.Has_Top && row.Has_Base ? unit.Depth_2 - unit.Depth_1 : 0;
      strata.push_back(unit);
    }
    return;
  }
  Infer_Units(rows, strata, total_depth, depth_offset);
  if (Contacts.Insert_Missing_Units) Insert_Missing_Units(strata);
}

// --- Correlation panels ----------------------------------------------------------------------

namespace {

// What one borehole offers for one type. Both flags stay false while unit is null, so a set flag
// also guarantees a unit to read.
struct TPanel_Side {
  const TStrata_Unit* unit = nullptr;
  bool top = false, base = false;
  xyz_type top_point{0, 0, 0}, base_point{0, 0, 0};
};

// A type that occurs several times in a borehole is represented by its first unit in the list; the
// repeats get no panel of their own.
const TStrata_Unit* First_Of_Type(const TSorted_Strata& units, std::int32_t type) {
  for (const TStrata_Unit& unit : units)
    if (unit.Formation == type) return &unit;
  return nullptr;
}

TCorrelation_Type Section_Type(const TPanel_Side& a, const TPanel_Side& b) {
  // The bits are, from high to low, A's top, A's base, B's top and B's base. A with both contacts
  // and B with a base alone gives 8 + 4 + 1 = 13, or 0b1101, the south-west case. A single
  // contact, or the top of one side with the base of the other, falls to the default and makes no
  // panel.
  const int key = (a.top ? 8 : 0) | (a.base ? 4 : 0) | (b.top ? 2 : 0) | (b.base ? 1 : 0);
  switch (key) {
    case 0b1111:
      return Full_Correlation;
    case 0b1110:
      return NW_Correlation;
    case 0b1101:
      return SW_Correlation;
    case 0b1100:
      return West_Correlation;
    case 0b1011:
      return NE_Correlation;
    case 0b1010:
      return Top_Correlation;
    case 0b0111:
      return SE_Correlation;
    case 0b0101:
      return Base_Correlation;
    case 0b0011:
      return East_Correlation;
    default:
      return No_Correlation;
  }
}

double Total_Depth_Of(TClientDataSet& locations, std::int32_t BhId) {
  // A borehole absent from the dataset counts as having depth 0. A successful Locate also moves
  // the dataset's current record.
  if (!locations.Locate("BhId", {TDbValue::Integer(BhId)})) return 0;
  // Stored in database units, like the depths the unit list converts.
  return dm->Compute_Z(locations.FieldByName("TotalDepth").AsFloat());
}

}  // namespace

void Infer_Stratigraphic_Contacts(TClientDataSet& locations, std::int32_t A, std::int32_t B, double A_Position,
                                  double A_Elevation, double A_Offset, double B_Position, double B_Elevation,
                                  double B_Offset, bool Section2D, const TContact_Inference& Contacts,
                                  TCorrelated_Panels& panels) {
  const bool infer_partial = Contacts.Infer_Partial;
  const bool infer_missing = Contacts.Infer_Missing;
  // The unit pointers kept in the panel sides below point into these two vectors, so the vectors
  // must not change once the pairing starts.
  TSorted_Strata a_units, b_units;
  Sort_Strata_By_Depth(A, Contacts, a_units, Total_Depth_Of(locations, A), A_Offset);
  Sort_Strata_By_Depth(B, Contacts, b_units, Total_Depth_Of(locations, B), B_Offset);

  std::unique_ptr<TWorm> a_path, b_path;
  double a_stickup = 0, b_stickup = 0;
  if (Section2D) {
    // The stored stickup is in database units, like the depths before the
    // unit list converts them; the elevations beside it are in output units.
    if (dm->UseDepthOffset("Stratigraphy")) {
      a_stickup = dm->Compute_Z(dm->GetBhStickup(A));
      b_stickup = dm->Compute_Z(dm->GetBhStickup(B));
    }
  } else {
    // The call needs a variable for the factor, but it is not used afterwards because the unit
    // depths are converted already.
    double zConversion = 1;
    a_path = Output_Path(A, zConversion);
    b_path = Output_Path(B, zConversion);
    // Without both paths no corner can be placed, so panels is left as the caller passed it.
    if (!a_path || !b_path) return;
    // A path starts at the ground; depths measured from the top of the
    // casing lie higher by the stickup, depths from the ground do not.
    const bool from_collar = dm->UseDepthOffset("Stratigraphy");
    a_stickup = Depth_Offset_For(*a_path, from_collar);
    b_stickup = Depth_Offset_For(*b_path, from_collar);
  }

  auto side = [&](const TSorted_Strata& units, std::int32_t type, double position, double elevation, double stickup,
                  const TWorm* path) {
    TPanel_Side s;
    s.unit = First_Of_Type(units, type);
    if (!s.unit) return s;
    if (Section2D) {
      // A stored contact passes whatever the preferences, unless it is also bogus. A borrowed one
      // needs infer_partial, and a made-up one needs both preferences.
      s.top = (infer_partial || s.unit->Depth_1_Certain) && (infer_missing || !s.unit->Depth_1_Bogus);
      s.base = (infer_partial || s.unit->Depth_2_Certain) && (infer_missing || !s.unit->Depth_2_Bogus);
      // With an elevation of 100, a stickup of 2 and a depth of 10 the corner lies at 92.
      s.top_point = {position, stickup + elevation - s.unit->Depth_1, 0};
      s.base_point = {position, stickup + elevation - s.unit->Depth_2, 0};
    } else {
      // Here the two contacts stand or fall together, and each must be stored or made up. A
      // borrowed contact carries neither flag, so its unit is not used in this mode.
      s.top = s.base = (s.unit->Depth_1_Certain || s.unit->Depth_1_Bogus) &&
                       (s.unit->Depth_2_Certain || s.unit->Depth_2_Bogus);
      s.top_point = Position_At(*path, s.unit->Depth_1);
      s.base_point = Position_At(*path, s.unit->Depth_2);
      s.top_point.Z += stickup;
      s.base_point.Z += stickup;
    }
    return s;
  };

  const TFormations formations;
  for (std::int32_t t = 0; t < formations.Count(); ++t) {
    const std::int32_t type = formations.GetFormation(t).Number;
    const TPanel_Side a = side(a_units, type, A_Position, A_Elevation, a_stickup, a_path.get());
    const TPanel_Side b = side(b_units, type, B_Position, B_Elevation, b_stickup, b_path.get());
    TCorrelated_Panel panel;
    panel.Formation = type;
    panel.NW = a.top_point, panel.SW = a.base_point;
    panel.NE = b.top_point, panel.SE = b.base_point;
    if (Section2D) {
      // A side without a unit still has its points at 0, so the horizontal places are set again
      // for both boreholes.
      panel.NW.X = panel.SW.X = A_Position;
      panel.NE.X = panel.SE.X = B_Position;
      panel.Mid.X = (A_Position + B_Position) / 2;
      panel.Correlation_Type = Section_Type(a, b);
      // With one side present, the panel narrows to this point half-way along the section, at the
      // middle height of the unit that exists.
      if (panel.Correlation_Type == West_Correlation) panel.Mid.Y = (panel.SW.Y + panel.NW.Y) / 2;
      if (panel.Correlation_Type == East_Correlation) panel.Mid.Y = (panel.SE.Y + panel.NE.Y) / 2;
    } else {
      panel.Correlation_Type = a.top && b.top ? Full_Correlation
                               : a.top        ? West_Correlation
                               : b.top        ? East_Correlation
                                              : No_Correlation;
      // Half-way between the boreholes at the present unit's mid-depth,
      // each depth taken from the same reference as the corners.
      const TPanel_Side* present = panel.Correlation_Type == West_Correlation   ? &a
                                   : panel.Correlation_Type == East_Correlation ? &b
                                                                                : nullptr;
      // The depth of the present unit is looked up on both paths, so the midpoint follows the
      // course of the hole that lacks the unit too. Each height gets its own borehole's stickup
      // before averaging.
      if (present) {
        const double depth = (present->unit->Depth_1 + present->unit->Depth_2) / 2;
        const xyz_type pa = Position_At(*a_path, depth), pb = Position_At(*b_path, depth);
        panel.Mid = {(pa.X + pb.X) / 2, (pa.Y + pb.Y) / 2, (pa.Z + a_stickup + pb.Z + b_stickup) / 2};
      }
    }
    // Panels are added behind those already in the list, which lets a caller collect several
    // borehole pairs in one list.
    if (panel.Correlation_Type != No_Correlation) panels.push_back(panel);
  }
}
