#pragma once

#include <cstdint>
#include <string>

#include "coords/units.h"

// The kinds of datasheet columns. Every cell holds text whatever its column's
// kind; the kind decides how a cell is shown and edited and which units the
// column accepts. The codes and the upper-case names are stored in files.
enum TColumnType : std::int32_t {
  ctArea = 1,
  ctBoolean,
  ctColor,
  ctDate,
  ctDensity,
  ctFile,
  ctHyperlink,
  ctImage,
  ctLine,
  ctMass,
  ctMeridian,
  ctPattern,
  ctPicklist,
  ctRasterSym,
  ctOvDat,
  ctStatus,
  ctSymbol,
  ctText,
  ctTransmissivity,
  ctVolume,
  ctXY,
  ctXYZTable,
  ctZValue,
};

inline constexpr std::int32_t Column_Type_Count = ctZValue;

// "AREA" ... "ZVALUE"; an empty text for a code outside 1 .. 23.
std::string Column_Type_Name(std::int32_t code);
// The code of a type name compared without regard to case; TEXT when unknown.
std::int32_t Column_Type_Of_Name(const std::string& name);
// The code of a type name compared exactly, or 0 when none matches.
std::int32_t Column_Type_Of_Exact_Name(const std::string& name);
// The one-letter codes of older datasheets ("C" colour ... "X" XYZ table);
// 0 for any other text.
std::int32_t Column_Type_Of_Letter(const std::string& letter);
// The column type that suits a unit.
std::int32_t Column_Type_Of_Unit(TOV_Units unit);
// The unit a column of the type keeps: the unit itself when the type accepts
// it, else the type's default unit (Units_Undefined for types without units).
TOV_Units Accepted_Column_Unit(std::int32_t code, TOV_Units unit);
