#pragma once

#include <cstdint>
#include <string>

class TSuperGrid;

// Column conversions of the datasheet: bearings between azimuth and
// quadrant notation, strikes to dip directions, polar and cartesian
// coordinates, and rescaled, rotated or shifted XY pairs. Every data row is
// visited, switched off or not; a row whose cells cannot all be read stays as
// it was; each conversion returns the number of rows it converted. Angles are degrees clockwise from north; columns are datasheet
// column numbers. Plane orientations are read as a dip direction (or a
// strike by the right-hand rule, a number or a quadrant bearing) and a dip
// below the horizontal; dates go to decimal years.
namespace datasheet_conversions {

struct TBearingOptions {
  std::int32_t Input_Column = 0, Output_Column = 0;
  std::int32_t Decimals = 1;
};
// Azimuth -> "N45.5E"; quadrant bearing (or plain number) -> azimuth.
std::int32_t Azimuth_To_Quadrant(TSuperGrid& sheet, const TBearingOptions& options);
std::int32_t Quadrant_To_Azimuth(TSuperGrid& sheet, const TBearingOptions& options);
// Strike (right-hand rule) -> dip direction, 2 decimals.
std::int32_t Strike_To_Dip_Direction(TSuperGrid& sheet, std::int32_t strike_column, std::int32_t dip_direction_column);

struct TPolarToXYOptions {
  std::int32_t Origin_X_Column = 0, Origin_Y_Column = 0, Bearing_Column = 0, Distance_Column = 0;
  std::int32_t Easting_Column = 0, Northing_Column = 0;
  bool Column_Based_Origin = false;
  double X_Origin = 0, Y_Origin = 0;
  std::int32_t Decimals = 2;
};
std::int32_t Polar_To_XY(TSuperGrid& sheet, const TPolarToXYOptions& options);

struct TXYToPolarOptions {
  std::int32_t X_Column = 0, Y_Column = 0, Bearing_Column = 0, Distance_Column = 0;
  double X_Origin = 0, Y_Origin = 0;
  std::int32_t Decimals = 2;
};
std::int32_t XY_To_Polar(TSuperGrid& sheet, const TXYToPolarOptions& options);

// A path through the rows: running distance, bearing and inclination of
// each leg from the readable row before.
struct TXYZToPolarOptions {
  std::int32_t X_Column = 0, Y_Column = 0, Z_Column = 0;
  std::int32_t Distance_Column = 0, Bearing_Column = 0, Inclination_Column = 0;
  std::int32_t Distance_Decimals = 2, Bearing_Decimals = 2, Inclination_Decimals = 2;
};
std::int32_t XYZ_To_Polar(TSuperGrid& sheet, const TXYZToPolarOptions& options);

// The XY pair of X_Input, Y_Input written to X_Output, Y_Output: scaled by
// (A, B), turned clockwise by the angle A about the origin (X, Y), or moved
// by (A, B).
struct TXYTransformOptions {
  std::int32_t X_Input = 0, Y_Input = 0, X_Output = 0, Y_Output = 0;
  double A = 0, B = 0;
  double X_Origin = 0, Y_Origin = 0;
  std::int32_t Decimals = 2;
};
std::int32_t Rescale_XY(TSuperGrid& sheet, const TXYTransformOptions& options);
std::int32_t Rotate_XY(TSuperGrid& sheet, const TXYTransformOptions& options);
std::int32_t Shift_XY(TSuperGrid& sheet, const TXYTransformOptions& options);

// Each plane turned about an axis (bearing, plunge down) by the amount:
// a positive amount turns clockwise looking down the axis. A plane turned
// past the vertical is reported turned over (its dip direction by 180).
struct TRotatePlanesOptions {
  std::int32_t Input_Direction_Column = 0, Input_Dip_Column = 0;
  std::int32_t Output_Direction_Column = 0, Output_Dip_Column = 0;
  bool Right_Handed_Input = false, Right_Handed_Output = false;
  double Axis_Bearing = 0, Axis_Plunge = 0, Rotation_Amount = 0;
};
std::int32_t Rotate_Planes(TSuperGrid& sheet, const TRotatePlanesOptions& options);

// The line in which two planes (dip directions and dips in degrees) meet:
// its trend (0..360, naming the downward end) and plunge (0..90) and the
// angle between the planes. False for two planes that do not meet in one
// line: the same plane twice, or parallel planes.
struct TBetaLine {
  double Trend = 0, Plunge = 0, Angle = 0;
};
bool Beta_Intersection(double direction_1, double dip_1, double direction_2, double dip_2, TBetaLine& line);

// The lines in which every pair of the sheet's planes meet, one line of
// "trend<TAB>plunge" per pair (i < j) that meets, written to a text file.
// Progress per plane; a cancel or a failure writes no file. False, after a
// message, when the file cannot be written.
struct TBetaIntersectionOptions {
  std::int32_t Direction_Column = 0, Dip_Column = 0;
  bool Right_Hand_Rule = false;
  std::string Output_File;
};
bool Beta_Intersections(const TSuperGrid& sheet, const TBetaIntersectionOptions& options);

// Each row's two planes: the trend and plunge of the line they meet in and
// the angle between them; a row of two equal planes gets empty trend and
// plunge cells.
struct TBetaPairOptions {
  bool Right_Hand_Rule = false;
  std::int32_t Direction_1_Column = 0, Dip_1_Column = 0, Direction_2_Column = 0, Dip_2_Column = 0;
  std::int32_t Bearing_Column = 0, Plunge_Column = 0, Angle_Column = 0;
};
std::int32_t Beta_Pairs(TSuperGrid& sheet, const TBetaPairOptions& options);

// Dates as decimal years: year + (month - 1) / 12 + day / 365, at most
// year + 0.999. Format 1 reads "Mar/1998" (month abbreviation, separator
// "-", "\" or "/", year; the 15th of the month); format 2 a date in the
// user's short-date order with any of those separators. With
// Previous_Century a year after 2050 is taken 100 years earlier. False,
// after a message naming the text and the row, at the first date that cannot
// be read (the rows before it are converted) or for an unknown format.
struct TStardateOptions {
  std::int32_t Input_Column = 0, Output_Column = 0;
  std::int32_t Input_Format = 1;
  bool Previous_Century = false;
  std::int32_t Decimals = 2;
};
bool Dates_To_Stardates(TSuperGrid& sheet, const TStardateOptions& options);

}  // namespace datasheet_conversions
