#include "import_export/conversions/datasheet_conversions.h"

#include <cmath>
#include <string>

#include "core/angles.h"
#include "core/text_conversions.h"
#include "core/zardoz.h"
#include "platform/text_lines.h"
#include "datasheet/super_grid.h"

namespace datasheet_conversions {

namespace {

// A number as the user types it: hemisphere letters, quadrant bearings and
// mixed fractions accepted.
bool load(const TSuperGrid& sheet, std::int32_t col, std::int32_t row, double& value) {
  if (col < 1 || col >= sheet.ColCount()) return false;
  return Text_To_Real_Mixed_Local(sheet.Cells(col, row), value);
}

// Every data row, in order.
template <typename Row>
void each_row(TSuperGrid& sheet, Row row_step) {
  for (std::int32_t row = sheet.First_Data_Row(); row < sheet.RowCount(); ++row) row_step(row);
}

// A bearing: a plain number, or a quadrant bearing whose two letters
// enclose a number ("S10W"); anything else is no bearing.
bool read_bearing(const std::string& cell, double& azimuth) {
  const std::string text = Trim_Text(cell);
  if (text.empty()) return false;
  std::string upper = text;
  for (char& c : upper)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  if (upper.find_first_of("NESW") == std::string::npos) return Text_To_Real_Mixed_Local(text, azimuth);
  double angle = 0;
  if (upper.size() < 3 || !Text_To_Real_Mixed_Local(upper.substr(1, upper.size() - 2), angle)) return false;
  Bearing_Text_To_Azimuth(upper, azimuth);
  return std::isfinite(azimuth);
}

double into_circle(double degrees) {
  degrees = std::fmod(degrees, 360.0);
  return degrees < 0 ? degrees + 360 : degrees;
}

}  // namespace

void Azimuth_To_Quadrant(TSuperGrid& sheet, const TBearingOptions& o) {
  Zardoz_Show_Line("Converting azimuth format bearings to quadrant format ...");
  each_row(sheet, [&](std::int32_t row) {
    double azimuth = 0;
    if (!load(sheet, o.Input_Column, row, azimuth)) return;
    std::string text;
    Azimuth_To_Quadrant_Bearing(text, o.Decimals, azimuth);
    sheet.Add(o.Output_Column, row, text);
  });
}

void Quadrant_To_Azimuth(TSuperGrid& sheet, const TBearingOptions& o) {
  Zardoz_Show_Line("Converting quadrant format bearings to azimuth format ...");
  each_row(sheet, [&](std::int32_t row) {
    if (o.Input_Column < 1 || o.Input_Column >= sheet.ColCount()) return;
    double azimuth = 0;
    if (!read_bearing(sheet.Cells(o.Input_Column, row), azimuth)) return;
    sheet.Add(o.Output_Column, row, azimuth, o.Decimals);
  });
}

void Strike_To_Dip_Direction(TSuperGrid& sheet, std::int32_t strike_column, std::int32_t dip_direction_column) {
  Zardoz_Show_Line("Converting strikes to dip-direction ...");
  each_row(sheet, [&](std::int32_t row) {
    if (strike_column < 1 || strike_column >= sheet.ColCount()) return;
    double strike = 0;
    if (!read_bearing(sheet.Cells(strike_column, row), strike)) return;
    sheet.Add(dip_direction_column, row, into_circle(strike + 90), 2);
  });
}

void Polar_To_XY(TSuperGrid& sheet, const TPolarToXYOptions& o) {
  Zardoz_Show_Line("Converting polar coordinates to cartesian coordinates ...");
  each_row(sheet, [&](std::int32_t row) {
    double x0 = o.X_Origin, y0 = o.Y_Origin, bearing = 0, distance = 0;
    if (o.Column_Based_Origin &&
        (!load(sheet, o.Origin_X_Column, row, x0) || !load(sheet, o.Origin_Y_Column, row, y0)))
      return;
    if (!load(sheet, o.Bearing_Column, row, bearing) || !load(sheet, o.Distance_Column, row, distance)) return;
    const double b = bearing * Radians_Per_Degree;
    sheet.Add(o.Easting_Column, row, x0 + distance * std::sin(b), o.Decimals);
    sheet.Add(o.Northing_Column, row, y0 + distance * std::cos(b), o.Decimals);
  });
}

void XY_To_Polar(TSuperGrid& sheet, const TXYToPolarOptions& o) {
  Zardoz_Show_Line("Converting cartesian coordinates to polar coordinates ...");
  each_row(sheet, [&](std::int32_t row) {
    double x = 0, y = 0;
    if (!load(sheet, o.X_Column, row, x) || !load(sheet, o.Y_Column, row, y)) return;
    const double dx = x - o.X_Origin, dy = y - o.Y_Origin;
    sheet.Add(o.Bearing_Column, row, Azimuth_From_Delta(dx, dy), o.Decimals);
    sheet.Add(o.Distance_Column, row, std::sqrt(dx * dx + dy * dy), o.Decimals);
  });
}

void XYZ_To_Polar(TSuperGrid& sheet, const TXYZToPolarOptions& o) {
  Zardoz_Show_Line("Converting cartesian xyz coordinates to polar coordinates ...");
  bool first = true;
  double px = 0, py = 0, pz = 0, total = 0;
  each_row(sheet, [&](std::int32_t row) {
    double x = 0, y = 0, z = 0;
    if (!load(sheet, o.X_Column, row, x) || !load(sheet, o.Y_Column, row, y) || !load(sheet, o.Z_Column, row, z))
      return;
    double bearing = 0, inclination = -90;
    if (!first) {
      const double dx = x - px, dy = y - py, dz = z - pz;
      const double length = std::sqrt(dx * dx + dy * dy + dz * dz);
      bearing = Azimuth_From_Delta(dx, dy);
      inclination = length == 0 ? 0 : std::asin(dz / length) * Degrees_Per_Radian;
      total += length;
    }
    sheet.Add(o.Distance_Column, row, total, o.Distance_Decimals);
    sheet.Add(o.Bearing_Column, row, bearing, o.Bearing_Decimals);
    sheet.Add(o.Inclination_Column, row, inclination, o.Inclination_Decimals);
    px = x, py = y, pz = z;
    first = false;
  });
}

namespace {

template <typename Transform>
void transform_xy(TSuperGrid& sheet, const TXYTransformOptions& o, Transform transform) {
  each_row(sheet, [&](std::int32_t row) {
    double x = 0, y = 0;
    if (!load(sheet, o.X_Input, row, x) || !load(sheet, o.Y_Input, row, y)) return;
    transform(x, y);
    sheet.Add(o.X_Output, row, x, o.Decimals);
    sheet.Add(o.Y_Output, row, y, o.Decimals);
  });
}

}  // namespace

void Rescale_XY(TSuperGrid& sheet, const TXYTransformOptions& o) {
  Zardoz_Show_Line("Rescaling coordinates ...");
  transform_xy(sheet, o, [&](double& x, double& y) {
    x *= o.A;
    y *= o.B;
  });
}

void Rotate_XY(TSuperGrid& sheet, const TXYTransformOptions& o) {
  Zardoz_Show_Line("Rotating coordinates ...");
  transform_xy(sheet, o, [&](double& x, double& y) {
    const double dx = x - o.X_Origin, dy = y - o.Y_Origin;
    const double distance = std::sqrt(dx * dx + dy * dy);
    const double a = (Azimuth_From_Delta(dx, dy) + o.A) * Radians_Per_Degree;
    x = o.X_Origin + distance * std::sin(a);
    y = o.Y_Origin + distance * std::cos(a);
  });
}

void Shift_XY(TSuperGrid& sheet, const TXYTransformOptions& o) {
  Zardoz_Show_Line("Translating (shifting) coordinates ...");
  transform_xy(sheet, o, [&](double& x, double& y) {
    x += o.A;
    y += o.B;
  });
}

}  // namespace datasheet_conversions
