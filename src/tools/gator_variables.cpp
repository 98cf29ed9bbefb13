/*
 * Reads datasheet cells as numbers, one row at a time, and converts them when the column's unit
 * differs from the wanted one. Two answers come back from a read: Found tells whether a value was
 * obtained, the return value whether the row may be kept. An optional variable can therefore
 * return true with Found false and zeros in its values, so a caller has to look at Found before
 * using them.
 */
#include "tools/gator_variables.h"

#include <string>

#include "core/text_conversions.h"
#include "datasheet/super_grid.h"

namespace {

// XY units are turned down even when both sides have that kind, so a single column of coordinates
// is not scaled here; a point goes through TGatorXY instead.
bool same_kind_of_unit(TOV_Units a, TOV_Units b) {
  const TUnit_Kind kind = Unit_Kind(a);
  return kind != TUnit_Kind::Undefined && kind != TUnit_Kind::XY && kind == Unit_Kind(b);
}

// A plain number; in decimal degrees also one with a hemisphere letter.
bool read_coordinate(const TSuperGrid& sheet, std::int32_t col, std::int32_t row, bool degrees, double& value) {
  const std::string text = Trim_Text(sheet.Cell(col, row));
  if (text.empty()) return false;
  if (degrees) return Text_To_Real_Mixed(text, value, sheet.NumericFormat);
  return Try_Text_To_Real_Settings(text, sheet.NumericFormat, value);
}

}  // namespace

bool TGatorReal::Read_Row(const TSuperGrid& sheet, std::int32_t row) {
  double read = 0;
  Found = Try_Text_To_Real_Settings(std::string(sheet.Cell(column, row)), sheet.NumericFormat, read);
  if (!Found) {
    value = 0;
    return !required;
  }
  // Units of different kinds are no error: the number is kept as read and the row still counts as
  // found.
  if (output_units != Units_Undefined && input_units != output_units && same_kind_of_unit(input_units, output_units))
    read = Convert_Unit_Value(input_units, output_units, read);
  value = read;
  return true;
}

bool TGatorXY::Read_Row(const TSuperGrid& sheet, std::int32_t row) {
  Found = false;
  x = y = 0;
  const bool degrees = input_units == XY_DD;
  double read_x = 0, read_y = 0;
  if (!read_coordinate(sheet, x_column, row, degrees, read_x) || !read_coordinate(sheet, y_column, row, degrees, read_y))
    return !required;
  if (output_units != Units_Undefined && input_units != Units_Undefined && input_units != output_units) {
    TCoordinateConverter& converter = Coordinate_Converter;
    // Coordinate_Converter is shared, so both ends are set again for every row. The whole system
    // is copied first and its XY unit replaced afterwards; the other way round the copy would
    // overwrite the unit.
    converter.InDat = sheet.Unitz;
    converter.InDat.XY_Units = input_units;
    converter.OutDat = output_system;
    converter.OutDat.XY_Units = output_units;
    converter.X = read_x;
    converter.Y = read_y;
    if (!converter.Process()) return !required;
    read_x = converter.X;
    read_y = converter.Y;
  }
  x = read_x;
  y = read_y;
  Found = true;
  return true;
}
