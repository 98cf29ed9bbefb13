/*
 * Translates between column type codes, their stored names, the old one-letter codes and units of
 * measure. The lookups by name share one table indexed by code - 1, and they differ in what an
 * unknown name gives. Column_Type_Of_Unit picks a type for a unit, and Accepted_Column_Unit checks
 * a unit against a type; their rules must agree, or a column typed from its unit would lose that
 * unit.
 */
#include "datasheet/column_types.h"
#include "core/text_utilities.h"

#include <array>
#include <cctype>

namespace {

// The order must follow TColumnType exactly: "OVDAT" stands at index 14 because ctOvDat is 15. An
// entry out of place would give stored names another meaning.
const std::array<const char*, Column_Type_Count> type_names = {
    "AREA",   "BOOLEAN", "COLOR",          "DATE",    "DENSITY",  "FILE",      "HYPERLINK", "IMAGE",
    "LINE",   "MASS",    "MERIDIAN",       "PATTERN", "PICKLIST", "RASTERSYM", "OVDAT",     "STATUS",
    "SYMBOL", "TEXT",    "TRANSMISSIVITY", "VOLUME",  "XY",       "XYZTABLE",  "ZVALUE"};

// Compares enumerator values, so it depends on the order in which TOV_Units declares them.
bool between(TOV_Units unit, TOV_Units first, TOV_Units last) { return unit >= first && unit <= last; }

}  // namespace

std::string Column_Type_Name(std::int32_t code) {
  if (code < 1 || code > Column_Type_Count) return {};
  return type_names[static_cast<std::size_t>(code - 1)];
}

std::int32_t Column_Type_Of_Name(const std::string& name) {
  for (std::int32_t code = 1; code <= Column_Type_Count; ++code)
    if (Texts_Equal(name, type_names[static_cast<std::size_t>(code - 1)], false)) return code;
  return ctText;
}

std::int32_t Column_Type_Of_Exact_Name(const std::string& name) {
  for (std::int32_t code = 1; code <= Column_Type_Count; ++code)
    if (name == type_names[static_cast<std::size_t>(code - 1)]) return code;
  // 0 is no valid code, so a caller can tell an unknown name from a real "TEXT", which the lookup
  // without case cannot.
  return 0;
}

std::int32_t Column_Type_Of_Letter(const std::string& letter) {
  if (letter.size() != 1) return 0;
  // Capitals only: "c" gives 0, not ctColor.
  switch (letter[0]) {
    case 'C':
      return ctColor;
    case 'F':
      return ctFile;
    case 'H':
      return ctHyperlink;
    case 'I':
      return ctImage;
    case 'L':
      return ctLine;
    case 'M':
      return ctMeridian;
    case 'P':
      return ctPattern;
    case 'R':
      return ctRasterSym;
    case 'S':
      return ctSymbol;
    case 'T':
      return ctText;
    case 'X':
      return ctXYZTable;
    default:
      return 0;
  }
}

std::int32_t Column_Type_Of_Unit(TOV_Units unit) {
  switch (Unit_Kind(unit)) {
    case TUnit_Kind::Undefined:
    case TUnit_Kind::Density:
      return ctDensity;
    case TUnit_Kind::Area:
      return ctArea;
    case TUnit_Kind::Linear:
      return ctZValue;
    case TUnit_Kind::Mass:
      return ctMass;
    case TUnit_Kind::Transmissivity:
      return ctTransmissivity;
    case TUnit_Kind::Volume:
      return ctVolume;
    case TUnit_Kind::XY:
      // The same test stands under ctXY in Accepted_Column_Unit; change both together. An XY unit
      // outside it makes a text column.
      return unit == XY_DD || between(unit, XY_LCS_Feet, XY_UTM_Meters) ? ctXY : ctText;
  }
  return ctText;
}

TOV_Units Accepted_Column_Unit(std::int32_t code, TOV_Units unit) {
  switch (code) {
    case ctArea:
      return Unit_Kind(unit) == TUnit_Kind::Area ? unit : Area_Square_Meters;
    case ctDensity:
      // Density also keeps Units_Undefined, which matches Column_Type_Of_Unit giving ctDensity for
      // an undefined unit. An area unit here becomes grams per cubic centimeter.
      return unit == Units_Undefined || Unit_Kind(unit) == TUnit_Kind::Density ? unit
                                                                               : Density_Grams_Per_Cubic_Centimeter;
    case ctMass:
      return Unit_Kind(unit) == TUnit_Kind::Mass ? unit : Mass_Kilograms;
    case ctTransmissivity:
      return Unit_Kind(unit) == TUnit_Kind::Transmissivity ? unit : Transmissivity_Gallons_Per_Day_Per_Foot;
    case ctVolume:
      return Unit_Kind(unit) == TUnit_Kind::Volume ? unit : Volume_Cubic_Meters;
    case ctXY:
      return unit == XY_DD || between(unit, XY_LCS_Feet, XY_UTM_Meters) ? unit : XY_LCS_Meters;
    case ctZValue:
      return Unit_Kind(unit) == TUnit_Kind::Linear ? unit : Linear_Meters;
    default:
      return Units_Undefined;
  }
}
