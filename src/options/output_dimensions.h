#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "coords/units.h"

class TOutfo;

// What the output units and dimensions frame computes: the checks of the
// project's output (model) dimensions, the node counts that follow from
// range and spacing, the coordinate-system captions, the adjustable report
// units and the summary of the dimensions. Plain values in and out, so that
// the frame only shows them.

// One axis as the frame edits it.
struct TDimensionAxis {
  double Minimum = 0;
  double Maximum = 0;
  double Spacing = 0;
  std::int32_t Nodes = 0;
};

enum TDimensionAxisIndex { Axis_X = 0, Axis_Y = 1, Axis_Z = 2 };
using TDimensionAxes = std::array<TDimensionAxis, 3>;

// More nodes along one axis than grids and block models are built with.
inline constexpr std::int32_t Maximum_Axis_Nodes = 2500;

struct TDimensionCheck {
  bool Good = true;
  std::vector<std::string> Errors;  // in the order found
};

// The checks of the frame, in its order: spacings not above 0, minima not
// below their maxima, node counts below 2 or above 2500, ranges of 1E-7 or
// less. With `dynamic` the node counts are first recomputed from range and
// spacing (and changed in `axes`).
TDimensionCheck Check_Dimensions(TDimensionAxes& axes, bool dynamic);
// Empty for good dimensions, else "Error: " and every problem followed by
// ".  ".
std::string Dimension_Status_Text(const TDimensionCheck& check);
// The text of the box that refuses to use invalid dimensions.
std::string Invalid_Dimensions_Html(const TDimensionCheck& check);

TDimensionAxes Axes_Of(const TOutfo& dimensions);
void Store_Axes(const TDimensionAxes& axes, TOutfo& dimensions);

// --- Coordinate system and units -----------------------------------------------------

enum class TProjectionPanel { None, Local, State_Plane, UTM };

struct TCoordinateSystemCaption {
  std::string Group;  // "UTM Coordinates"
  std::string Units;  // "Meters"
  TProjectionPanel Panel = TProjectionPanel::None;
};
TCoordinateSystemCaption Coordinate_System_Caption(TOV_Units output_xy_units);

// The other member of the pairs local, State Plane and UTM in feet or
// metres; Units_Undefined for every other kind (degrees among them).
TOV_Units Swapped_Output_Units(TOV_Units output_xy_units);
// "Feet to Meters" or "Meters to Feet" for a change from the units given.
std::string Output_Units_Change_Text(TOV_Units output_xy_units);
// Whether the stored coordinates and the stored elevations lie in different
// length systems (metric coordinates with elevations in feet, or the other
// way round), the only case in which swapping the output units makes sense.
bool Output_Units_Changeable(TOV_Units coordinate_type, TOV_Units z_units);
// The confirmation shown before the output units change.
std::string Output_Units_Change_Html(TOV_Units output_xy_units);

// The project's adjustable report units.
enum class TReportUnitKind { Area, Volume, Mass };
struct TReportUnitChoice {
  TOV_Units Unit;
  const char* Abbreviation;
  const char* Caption;  // menu item and hint
};
const std::vector<TReportUnitChoice>& Report_Unit_Choices(TReportUnitKind kind);
// The choice of a unit of the kind; nullptr for a unit outside its list.
const TReportUnitChoice* Report_Unit_Choice(TReportUnitKind kind, TOV_Units unit);

// --- Summary ---------------------------------------------------------------------------

struct TDimensionUnits {
  TOV_Units XY = Units_Undefined;
  TOV_Units Z = Units_Undefined;
  TOV_Units Area = Units_Undefined;
  TOV_Units Volume = Units_Undefined;
};

// The 25 lines of "Output Dimensions Summary": units, midpoint, diagonals
// and the grid and block-model properties, areas and volumes converted from
// the output length unit into the project's area and volume units.
std::vector<std::string> Dimension_Summary_Lines(const TDimensionAxes& axes, const TDimensionUnits& units);
// "Untitled.txt" in the folder, written anew (CR LF lines); its name.
std::string Write_Dimension_Summary(const std::string& folder, const std::vector<std::string>& lines);
