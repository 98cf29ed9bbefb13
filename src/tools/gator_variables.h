#pragma once

#include <cstdint>

#include "coords/coordinate_converter.h"
#include "coords/units.h"

class TSuperGrid;

// The column variables of a row tool (datasheet/engine filters, loaders):
// each is declared once on a sheet column and read again for every row the
// tool visits. A required variable that cannot be read makes the tool skip
// the row.
class TGatorVariable {
 public:
  virtual ~TGatorVariable() = default;
  // Whether the current row's cells were read.
  bool Found = false;
  bool required = false;
  // Reads the row; false when the row is to be skipped.
  virtual bool Read_Row(const TSuperGrid& sheet, std::int32_t row) = 0;
};

// A real value of one column, read with the sheet's own number format and,
// when the output unit is set, converted from the column's unit to it
// (within one kind of unit: a length only to a length).
class TGatorReal : public TGatorVariable {
 public:
  std::int32_t column = 0;
  double value = 0;
  TOV_Units input_units = Units_Undefined;
  TOV_Units output_units = Units_Undefined;

  // Unreadable and not required: value 0, Found false.
  bool Read_Row(const TSuperGrid& sheet, std::int32_t row) override;
};

// A point of two columns. The input kind is the X column's unit; when the
// output kind differs the point goes through the coordinate converter from
// the sheet's coordinate system into `output_system` (the project's), so a
// sheet of UTM coordinates can be tested against a project in State Plane
// feet. In decimal degrees a hemisphere letter is read as a sign.
class TGatorXY : public TGatorVariable {
 public:
  std::int32_t x_column = 0;
  std::int32_t y_column = 0;
  double x = 0;
  double y = 0;
  TOV_Units input_units = Units_Undefined;
  TOV_Units output_units = Units_Undefined;
  TUnitz output_system;

  // An empty or unreadable cell, or a failed conversion: not Found, x and y
  // 0, and the row is skipped when the variable is required.
  bool Read_Row(const TSuperGrid& sheet, std::int32_t row) override;
};
