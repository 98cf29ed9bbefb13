#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/drawing_attributes.h"
#include "core/records.h"

class TClientDataSet;

// The stratigraphy type table in memory, one borehole's stratigraphy as an
// ordered list of units with inferred contacts, and the pairing of two
// boreholes' units into correlation panels.

// One stratigraphy type, its place in the column given by G.
struct Formation_Type {
  std::string Name;
  std::int32_t Number = 0;  // StratTypeId
  pattern_rec Pattern{};
  std::int32_t Percent = 0;
  double Rock_Density = 0;
  double G = 0;
  std::int32_t Overlying_unit = -1;   // list index of the type above; -1 for the first
  std::int32_t Underlying_unit = -1;  // list index of the type below; -1 for the last
};

// The stratigraphy type table ordered by GValue, read once.
class TFormations {
 public:
  TFormations();
  std::int32_t Count() const { return static_cast<std::int32_t>(fFormations.size()); }
  // Raises EListError "List index out of bounds (%d)" outside 0 .. Count - 1.
  Formation_Type GetFormation(std::int32_t Index) const;
  Formation_Type Formation(std::int32_t Index) const { return GetFormation(Index); }
  // The first type whose name equals aName ignoring case: its list index or
  // its Number; -1 when none.
  std::int32_t IndexOf(const std::string& aName) const;
  std::int32_t Formation_Number(const std::string& aName) const;
  // The name of the first type of that Number; empty when none.
  std::string Formation_Name(std::int32_t id) const;
  // The list index of the first type of that Number; -1 when none.
  std::int32_t Index_Of_Number(std::int32_t id) const;

 private:
  std::vector<Formation_Type> fFormations;
};

// One unit of one borehole, depths down the borehole in output units. The
// Certain flags say a contact came from the database, the Bogus flags that
// it was made up; unknown dips are -1E27.
struct TStrata_Unit {
  double Depth_1 = 0, Depth_2 = 0;
  double Thickness = 0;
  bool Depth_1_Certain = false, Depth_1_Bogus = false;
  bool Depth_2_Certain = false, Depth_2_Bogus = false;
  std::int32_t Formation = -1;  // StratTypeId; -1 while unassigned
  double DipDirection1 = -1E27, DipAngle1 = -1E27;
  double DipDirection2 = -1E27, DipAngle2 = -1E27;
};
using TSorted_Strata = std::vector<TStrata_Unit>;

// One contact.
struct TStratDat {
  double depth = 0;
  double dipdir = -1E27;
  double dip = -1E27;
};

// How the contacts a borehole's stratigraphy lacks are made up: the user's
// STRAT_PREF preferences, read by the commands.
struct TContact_Inference {
  bool Infer_Partial = false;         // INFER_PARTIAL_CONTACTS: a missing top or base from its neighbours
  bool Infer_Missing = false;         // INFER_MISSING_CONTACTS: made-up contacts count as contacts
  bool Insert_Missing_Units = false;  // INSERT_MISSING_UNITS
  // Both partial contacts and inserted units need the inferred unit list.
  bool Infers() const { return Infer_Partial || Insert_Missing_Units; }
};

// Reads a borehole's stratigraphy (ordered by the type's GValue, then
// Depth1) into a unit list. Unless Contacts.Infers() the rows are listed as
// stored; otherwise missing contacts are inferred from the neighbouring
// contacts, two units claiming one interval share it at its middle, and with
// Insert_Missing_Units the types missing between consecutive units are
// inserted with zero thickness. Depths are converted to output units and
// depth_offset is subtracted from each.
void Sort_Strata_By_Depth(std::int32_t BhId, const TContact_Inference& Contacts, TSorted_Strata& strata,
                          double total_depth, double depth_offset);

enum TCorrelation_Type : std::int32_t {
  No_Correlation,
  West_Correlation,
  East_Correlation,
  Full_Correlation,
  Top_Correlation,
  Base_Correlation,
  SW_Correlation,
  NW_Correlation,
  NE_Correlation,
  SE_Correlation
};

// A panel between borehole A (west: NW top, SW base) and B (east: NE top,
// SE base).
struct TCorrelated_Panel {
  TCorrelation_Type Correlation_Type = No_Correlation;
  xyz_type SW{0, 0, 0}, NW{0, 0, 0}, NE{0, 0, 0}, SE{0, 0, 0}, Mid{0, 0, 0};
  std::int32_t Formation = 0;
};
using TCorrelated_Panels = std::vector<TCorrelated_Panel>;

// Appends one panel per stratigraphy type that boreholes A and B share in
// some way, in type order. The locations dataset holds "BhId" and
// "TotalDepth" of both. Section2D: x is the position along the section and y
// the elevation (stickup + reference elevation - depth); otherwise the
// corners are the boreholes' path positions in output units.
void Infer_Stratigraphic_Contacts(TClientDataSet& locations, std::int32_t A, std::int32_t B, double A_Position,
                                  double A_Elevation, double A_Offset, double B_Position, double B_Elevation,
                                  double B_Offset, bool Section2D, const TContact_Inference& Contacts,
                                  TCorrelated_Panels& panels);
