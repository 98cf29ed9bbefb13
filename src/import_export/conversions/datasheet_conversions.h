#pragma once

#include <cstdint>

class TSuperGrid;

// Column conversions of the datasheet: bearings between azimuth and
// quadrant notation, strikes to dip directions, polar and cartesian
// coordinates, and rescaled, rotated or shifted XY pairs. Every data row is
// visited, switched off or not; a row whose cells cannot all be read stays as
// it was. Angles are degrees clockwise from north; columns are datasheet
// column numbers.
namespace datasheet_conversions {

struct TBearingOptions {
  std::int32_t Input_Column = 0, Output_Column = 0;
  std::int32_t Decimals = 1;
};
// Azimuth -> "N45.5E"; quadrant bearing (or plain number) -> azimuth.
void Azimuth_To_Quadrant(TSuperGrid& sheet, const TBearingOptions& options);
void Quadrant_To_Azimuth(TSuperGrid& sheet, const TBearingOptions& options);
// Strike (right-hand rule) -> dip direction, 2 decimals.
void Strike_To_Dip_Direction(TSuperGrid& sheet, std::int32_t strike_column, std::int32_t dip_direction_column);

struct TPolarToXYOptions {
  std::int32_t Origin_X_Column = 0, Origin_Y_Column = 0, Bearing_Column = 0, Distance_Column = 0;
  std::int32_t Easting_Column = 0, Northing_Column = 0;
  bool Column_Based_Origin = false;
  double X_Origin = 0, Y_Origin = 0;
  std::int32_t Decimals = 2;
};
void Polar_To_XY(TSuperGrid& sheet, const TPolarToXYOptions& options);

struct TXYToPolarOptions {
  std::int32_t X_Column = 0, Y_Column = 0, Bearing_Column = 0, Distance_Column = 0;
  double X_Origin = 0, Y_Origin = 0;
  std::int32_t Decimals = 2;
};
void XY_To_Polar(TSuperGrid& sheet, const TXYToPolarOptions& options);

// A path through the rows: running distance, bearing and inclination of
// each leg from the readable row before.
struct TXYZToPolarOptions {
  std::int32_t X_Column = 0, Y_Column = 0, Z_Column = 0;
  std::int32_t Distance_Column = 0, Bearing_Column = 0, Inclination_Column = 0;
  std::int32_t Distance_Decimals = 2, Bearing_Decimals = 2, Inclination_Decimals = 2;
};
void XYZ_To_Polar(TSuperGrid& sheet, const TXYZToPolarOptions& options);

// The XY pair of X_Input, Y_Input written to X_Output, Y_Output: scaled by
// (A, B), turned clockwise by the angle A about the origin (X, Y), or moved
// by (A, B).
struct TXYTransformOptions {
  std::int32_t X_Input = 0, Y_Input = 0, X_Output = 0, Y_Output = 0;
  double A = 0, B = 0;
  double X_Origin = 0, Y_Origin = 0;
  std::int32_t Decimals = 2;
};
void Rescale_XY(TSuperGrid& sheet, const TXYTransformOptions& options);
void Rotate_XY(TSuperGrid& sheet, const TXYTransformOptions& options);
void Shift_XY(TSuperGrid& sheet, const TXYTransformOptions& options);

}  // namespace datasheet_conversions
