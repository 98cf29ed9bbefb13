#pragma once

#include "coords/units.h"
#include "core/ov_error.h"

// The kinds of units and the conversion between two units of one kind by the
// program's fixed factor table. The program never converts across kinds; XY
// coordinates of different kinds convert only through the coordinate
// converter.

// The kind of a unit, from its identifier's prefix.
enum class TUnit_Kind { Undefined, Area, Density, Linear, Mass, Transmissivity, Volume, XY };
TUnit_Kind Unit_Kind(TOV_Units unit);

// A pair of units that the factor table does not convert.
class EUnitConversionError : public EOvError {
 public:
  using EOvError::EOvError;
};

// Equal units give the value unchanged, whatever their kind; a pair outside
// the factor table raises EUnitConversionError "Unable to convert <from> to
// <to>." with the display names.
bool Convert_Units(TOV_Units from_unit, TOV_Units to_unit, double& output, double value);
double Convert_Unit_Value(TOV_Units from_unit, TOV_Units to_unit, double value);

// The first unit whose display name equals the text without regard to case;
// Units_Undefined when none does.
TOV_Units Units_From_Display_Name(const std::string& text);
