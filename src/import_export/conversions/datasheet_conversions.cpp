#include "import_export/conversions/datasheet_conversions.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <string>
#include <vector>

#include "core/angles.h"
#include "core/date_time.h"
#include "platform/errors/ov_error.h"
#include "core/format_settings.h"
#include "core/loop_progress.h"
#include "core/output_contents.h"
#include "core/text_conversions.h"
#include "core/zardoz.h"
#include "platform/atomic_file.h"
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

// Every data row, in order; the step says whether it converted the row.
// The count tells the command whether the conversion did anything at all.
template <typename Row>
std::int32_t each_row(TSuperGrid& sheet, Row row_step) {
  std::int32_t converted = 0;
  for (std::int32_t row = sheet.First_Data_Row(); row < sheet.RowCount(); ++row)
    if (row_step(row)) ++converted;
  return converted;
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

std::int32_t Azimuth_To_Quadrant(TSuperGrid& sheet, const TBearingOptions& o) {
  Zardoz_Show_Line("Converting azimuth format bearings to quadrant format ...");
  return each_row(sheet, [&](std::int32_t row) {
    double azimuth = 0;
    if (!load(sheet, o.Input_Column, row, azimuth)) return false;
    std::string text;
    Azimuth_To_Quadrant_Bearing(text, o.Decimals, azimuth);
    sheet.Add(o.Output_Column, row, text);
    return true;
  });
}

std::int32_t Quadrant_To_Azimuth(TSuperGrid& sheet, const TBearingOptions& o) {
  Zardoz_Show_Line("Converting quadrant format bearings to azimuth format ...");
  return each_row(sheet, [&](std::int32_t row) {
    if (o.Input_Column < 1 || o.Input_Column >= sheet.ColCount()) return false;
    double azimuth = 0;
    if (!read_bearing(sheet.Cells(o.Input_Column, row), azimuth)) return false;
    sheet.Add(o.Output_Column, row, azimuth, o.Decimals);
    return true;
  });
}

std::int32_t Strike_To_Dip_Direction(TSuperGrid& sheet, std::int32_t strike_column, std::int32_t dip_direction_column) {
  Zardoz_Show_Line("Converting strikes to dip-direction ...");
  return each_row(sheet, [&](std::int32_t row) {
    if (strike_column < 1 || strike_column >= sheet.ColCount()) return false;
    double strike = 0;
    if (!read_bearing(sheet.Cells(strike_column, row), strike)) return false;
    sheet.Add(dip_direction_column, row, into_circle(strike + 90), 2);
    return true;
  });
}

std::int32_t Polar_To_XY(TSuperGrid& sheet, const TPolarToXYOptions& o) {
  Zardoz_Show_Line("Converting polar coordinates to cartesian coordinates ...");
  return each_row(sheet, [&](std::int32_t row) {
    double x0 = o.X_Origin, y0 = o.Y_Origin, bearing = 0, distance = 0;
    if (o.Column_Based_Origin &&
        (!load(sheet, o.Origin_X_Column, row, x0) || !load(sheet, o.Origin_Y_Column, row, y0)))
      return false;
    if (!load(sheet, o.Bearing_Column, row, bearing) || !load(sheet, o.Distance_Column, row, distance)) return false;
    const double b = bearing * Radians_Per_Degree;
    sheet.Add(o.Easting_Column, row, x0 + distance * std::sin(b), o.Decimals);
    sheet.Add(o.Northing_Column, row, y0 + distance * std::cos(b), o.Decimals);
    return true;
  });
}

std::int32_t XY_To_Polar(TSuperGrid& sheet, const TXYToPolarOptions& o) {
  Zardoz_Show_Line("Converting cartesian coordinates to polar coordinates ...");
  return each_row(sheet, [&](std::int32_t row) {
    double x = 0, y = 0;
    if (!load(sheet, o.X_Column, row, x) || !load(sheet, o.Y_Column, row, y)) return false;
    const double dx = x - o.X_Origin, dy = y - o.Y_Origin;
    sheet.Add(o.Bearing_Column, row, Azimuth_From_Delta(dx, dy), o.Decimals);
    sheet.Add(o.Distance_Column, row, std::sqrt(dx * dx + dy * dy), o.Decimals);
    return true;
  });
}

std::int32_t XYZ_To_Polar(TSuperGrid& sheet, const TXYZToPolarOptions& o) {
  Zardoz_Show_Line("Converting cartesian xyz coordinates to polar coordinates ...");
  bool first = true;
  double px = 0, py = 0, pz = 0, total = 0;
  return each_row(sheet, [&](std::int32_t row) {
    double x = 0, y = 0, z = 0;
    if (!load(sheet, o.X_Column, row, x) || !load(sheet, o.Y_Column, row, y) || !load(sheet, o.Z_Column, row, z))
      return false;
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
    return true;
  });
}

namespace {

template <typename Transform>
std::int32_t transform_xy(TSuperGrid& sheet, const TXYTransformOptions& o, Transform transform) {
  return each_row(sheet, [&](std::int32_t row) {
    double x = 0, y = 0;
    if (!load(sheet, o.X_Input, row, x) || !load(sheet, o.Y_Input, row, y)) return false;
    transform(x, y);
    sheet.Add(o.X_Output, row, x, o.Decimals);
    sheet.Add(o.Y_Output, row, y, o.Decimals);
    return true;
  });
}

}  // namespace

std::int32_t Rescale_XY(TSuperGrid& sheet, const TXYTransformOptions& o) {
  Zardoz_Show_Line("Rescaling coordinates ...");
  return transform_xy(sheet, o, [&](double& x, double& y) {
    x *= o.A;
    y *= o.B;
  });
}

std::int32_t Rotate_XY(TSuperGrid& sheet, const TXYTransformOptions& o) {
  Zardoz_Show_Line("Rotating coordinates ...");
  return transform_xy(sheet, o, [&](double& x, double& y) {
    const double dx = x - o.X_Origin, dy = y - o.Y_Origin;
    const double distance = std::sqrt(dx * dx + dy * dy);
    const double a = (Azimuth_From_Delta(dx, dy) + o.A) * Radians_Per_Degree;
    x = o.X_Origin + distance * std::sin(a);
    y = o.Y_Origin + distance * std::cos(a);
  });
}

std::int32_t Shift_XY(TSuperGrid& sheet, const TXYTransformOptions& o) {
  Zardoz_Show_Line("Translating (shifting) coordinates ...");
  return transform_xy(sheet, o, [&](double& x, double& y) {
    x += o.A;
    y += o.B;
  });
}

// --- Planes and lines ---

namespace {

constexpr double Two_Pi = 2 * M_PI;

// A plane of the row: its dip direction (a strike by the right-hand rule
// turned by 90) and its dip, in degrees. An empty or unreadable cell leaves
// the row alone.
bool load_plane(const TSuperGrid& sheet, std::int32_t direction_column, std::int32_t dip_column, bool right_hand,
                std::int32_t row, double& direction, double& dip) {
  if (direction_column < 1 || direction_column >= sheet.ColCount()) return false;
  if (!read_bearing(sheet.Cells(direction_column, row), direction)) return false;
  if (!load(sheet, dip_column, row, dip)) return false;
  direction = into_circle(right_hand ? direction + 90 : direction);
  return true;
}

struct TVector {
  double a = 0, b = 0, c = 0;
};

TVector cross(const TVector& p, const TVector& q) {
  return {p.b * q.c - p.c * q.b, p.c * q.a - p.a * q.c, p.a * q.b - p.b * q.a};
}
double dot(const TVector& p, const TVector& q) { return p.a * q.a + p.b * q.b + p.c * q.c; }
double length(const TVector& p) { return std::sqrt(dot(p, p)); }

// The normal of a plane as (east, north, down) from its dip direction and
// dip - 90 degrees (radians): (sin a, cos a, tan(dip - 90)), straight up for
// a horizontal plane. The shared helper tests the horizontal case only at
// single precision, which a dip read as 0 degrees does not meet.
TVector plane_normal(double direction, double dip_less_90) {
  if (std::abs(dip_less_90 + M_PI / 2) < 1E-12) return {0, 0, -1};
  return {std::sin(direction), std::cos(direction), dip_less_90 == 0 ? 0 : std::tan(dip_less_90)};
}

// A line of trend t and plunge p (down positive) as (east, up, north).
TVector line_vector(double trend, double plunge) {
  return {std::sin(trend) * std::cos(plunge), -std::sin(plunge), std::cos(trend) * std::cos(plunge)};
}

}  // namespace

std::int32_t Rotate_Planes(TSuperGrid& sheet, const TRotatePlanesOptions& o) {
  Zardoz_Show_Line("Rotating planes ...");
  const TVector axis = line_vector(o.Axis_Bearing * Radians_Per_Degree, o.Axis_Plunge * Radians_Per_Degree);
  const double theta = -o.Rotation_Amount * Radians_Per_Degree;
  const double half = std::sin(theta / 2);
  const double x = axis.a * half, y = axis.b * half, z = axis.c * half, w = std::cos(theta / 2);
  const double m[3][3] = {{1 - 2 * (y * y + z * z), 2 * (x * y - z * w), 2 * (x * z + y * w)},
                          {2 * (x * y + z * w), 1 - 2 * (x * x + z * z), 2 * (y * z - x * w)},
                          {2 * (x * z - y * w), 2 * (y * z + x * w), 1 - 2 * (x * x + y * y)}};
  return each_row(sheet, [&](std::int32_t row) {
    double direction = 0, dip = 0;
    if (!load_plane(sheet, o.Input_Direction_Column, o.Input_Dip_Column, o.Right_Handed_Input, row, direction, dip))
      return false;
    // The plane's upward normal, turned.
    const TVector n = line_vector(direction * Radians_Per_Degree, (dip - 90) * Radians_Per_Degree);
    const TVector r{m[0][0] * n.a + m[0][1] * n.b + m[0][2] * n.c, m[1][0] * n.a + m[1][1] * n.b + m[1][2] * n.c,
                    m[2][0] * n.a + m[2][1] * n.b + m[2][2] * n.c};
    // A level plane has no dip direction; rounding noise would give it one.
    double trend = std::hypot(r.a, r.c) < 1E-12 ? 0 : Azimuth_From_Delta(r.a, r.c);
    double new_dip = std::asin(std::clamp(-r.b, -1.0, 1.0)) * Degrees_Per_Radian + 90;
    // A normal turned downward: the plane seen from its other side (a
    // vertical plane is left facing the way it turned).
    if (new_dip > 90 + 1E-9) {
      new_dip = 180 - new_dip;
      trend += 180;
    }
    if (o.Right_Handed_Output) trend -= 90;
    sheet.Add(o.Output_Direction_Column, row, into_circle(trend), 2);
    sheet.Add(o.Output_Dip_Column, row, new_dip, 2);
    return true;
  });
}

bool Beta_Intersection(double direction_1, double dip_1, double direction_2, double dip_2, TBetaLine& line) {
  if (direction_1 == direction_2 && dip_1 == dip_2) return false;
  const TVector p = plane_normal(direction_1 * Radians_Per_Degree, (dip_1 - 90) * Radians_Per_Degree);
  const TVector q = plane_normal(direction_2 * Radians_Per_Degree, (dip_2 - 90) * Radians_Per_Degree);
  TVector c = cross(p, q);
  const double size = length(c);
  // Parallel planes (the same vertical plane with opposite dip directions,
  // two horizontal planes) share no single line.
  if (!(size > 1E-12 * length(p) * length(q))) return false;
  // Components that are rounding noise would turn a level line end for end
  // or give a vertical one a trend.
  const double noise = 1E-12 * size;
  if (std::abs(c.a) < noise) c.a = 0;
  if (std::abs(c.b) < noise) c.b = 0;
  if (std::abs(c.c) < noise) c.c = 0;
  double trend = c.a == 0 && c.b == 0 ? 90 : Azimuth_From_Delta(c.a, c.b);
  if (c.c < 0) trend += 180;
  line.Trend = into_circle(trend);
  line.Plunge = std::asin(std::min(1.0, std::abs(c.c) / size)) * Degrees_Per_Radian;
  line.Angle = std::acos(std::clamp(dot(p, q) / (length(p) * length(q)), -1.0, 1.0)) * Degrees_Per_Radian;
  return true;
}

bool Beta_Intersections(const TSuperGrid& sheet, const TBetaIntersectionOptions& o) {
  Zardoz_Show_Line("Computing beta intersections ...");
  struct TPlane {
    double direction, dip;
  };
  std::vector<TPlane> planes;
  for (std::int32_t row = sheet.First_Data_Row(); row < sheet.RowCount(); ++row) {
    TPlane plane{};
    if (load_plane(sheet, o.Direction_Column, o.Dip_Column, o.Right_Hand_Rule, row, plane.direction, plane.dip))
      planes.push_back(plane);
  }
  Zardoz_Show_Line("   " + Integer_To_Grouped_Text(static_cast<long long>(planes.size())) + " records.");
  // Two planes at least make an intersection; fewer would be an empty file.
  if (planes.size() < 2) {
    Report_No_Data(planes.empty() ? "no datasheet row holds a plane's direction and dip"
                                  : "one datasheet row holds a plane; an intersection needs two");
    return true;
  }
  platform::TAtomicFile file(o.Output_File);
  const TFormatSettings& fixed = US_Format_Settings();
  std::string block;
  const std::size_t n = planes.size();
  for (std::size_t i = 0; i + 1 < n; ++i) {
    for (std::size_t j = i + 1; j < n; ++j) {
      TBetaLine line;
      if (!Beta_Intersection(planes[i].direction, planes[i].dip, planes[j].direction, planes[j].dip, line)) continue;
      block += Real_To_Text_Plain_Settings(2, fixed, line.Trend);
      block += '\t';
      block += Real_To_Text_Plain_Settings(2, fixed, line.Plunge);
      block += "\r\n";
    }
    if (block.size() > (1u << 20)) {
      file.Write(block);
      block.clear();
    }
    // A cancel leaves the file unwritten: the temporary goes with `file`.
    Zardoz_Step(static_cast<double>(i + 1), static_cast<double>(n - 1));
  }
  file.Write(block);
  try {
    file.Commit();
  } catch (const EOvError& error) {
    Zardoz_Error(error.what());
    return false;
  }
  return true;
}

std::int32_t Beta_Pairs(TSuperGrid& sheet, const TBetaPairOptions& o) {
  Zardoz_Show_Line("Computing beta pairs ...");
  return each_row(sheet, [&](std::int32_t row) {
    double direction_1 = 0, dip_1 = 0, direction_2 = 0, dip_2 = 0;
    if (!load_plane(sheet, o.Direction_1_Column, o.Dip_1_Column, o.Right_Hand_Rule, row, direction_1, dip_1) ||
        !load_plane(sheet, o.Direction_2_Column, o.Dip_2_Column, o.Right_Hand_Rule, row, direction_2, dip_2))
      return false;
    TBetaLine line;
    if (!Beta_Intersection(direction_1, dip_1, direction_2, dip_2, line)) {
      sheet.Add(o.Bearing_Column, row, std::string());
      sheet.Add(o.Plunge_Column, row, std::string());
      return true;
    }
    sheet.Add(o.Bearing_Column, row, line.Trend, 2);
    sheet.Add(o.Plunge_Column, row, line.Plunge, 2);
    sheet.Add(o.Angle_Column, row, line.Angle, 2);
    return true;
  });
}

// --- Dates ---

namespace {

// The separator of a date text: "-" before "\" before "/".
char date_separator(const std::string& text) {
  for (char c : {'-', '\\', '/'})
    if (text.find(c) != std::string::npos) return c;
  return '/';
}

// "Mar/1998": the 15th of the month; a month not among the abbreviations is
// January, a year that is no whole number 0.
bool month_and_year(const std::string& text, int& year, int& month, int& day) {
  static const std::array<const char*, 12> months = {"jan", "feb", "mar", "apr", "may", "jun",
                                                     "jul", "aug", "sep", "oct", "nov", "dec"};
  const std::size_t cut = text.find(date_separator(text));
  std::string name = Trim_Text(text.substr(0, cut));
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  month = 1;
  for (std::size_t k = 0; k < months.size(); ++k)
    if (name == months[k]) month = static_cast<int>(k) + 1;
  year = cut == std::string::npos ? 0 : Text_To_Integer_Def(Trim_Text(text.substr(cut + 1)), 0);
  day = 15;
  return true;
}

bool short_date(const std::string& text, int& year, int& month, int& day) {
  TFormatSettings settings = Local_Format_Settings();
  settings.DateSeparator = std::string(1, date_separator(text));
  double value = 0;
  if (!Try_Text_To_DateTime_Settings(text, settings, value)) return false;
  const TDateTimeParts parts = Decode_Date_Time(value);
  year = parts.Year, month = parts.Month, day = parts.Day;
  return true;
}

}  // namespace

bool Dates_To_Stardates(TSuperGrid& sheet, const TStardateOptions& o) {
  Zardoz_Show_Line("Converting dates to stardates ...");
  if (o.Input_Format != 1 && o.Input_Format != 2) {
    Zardoz_Error("The input format of the dates (STARDATE INPUT_FORMAT) must be 1 (month and year) or 2 (date).");
    return false;
  }
  if (o.Input_Column < 1 || o.Input_Column >= sheet.ColCount()) return true;
  for (std::int32_t row = sheet.First_Data_Row(); row < sheet.RowCount(); ++row) {
    const std::string text = Trim_Text(sheet.Cells(o.Input_Column, row));
    if (text.empty()) continue;
    int year = 0, month = 0, day = 0;
    if (!(o.Input_Format == 1 ? month_and_year(text, year, month, day) : short_date(text, year, month, day))) {
      // Named by the row number the sheet shows.
      Zardoz_Error("The date \"" + text + "\" in row " + std::to_string(sheet.Data_Row_Of(row)) + " cannot be read.");
      return false;
    }
    if (o.Previous_Century && year > 2050) year -= 100;
    double value = year + (month - 1) / 12.0 + day / 365.0;
    if (std::floor(value) > year) value = year + 0.999;
    sheet.Add(o.Output_Column, row, value, o.Decimals);
  }
  return true;
}

}  // namespace datasheet_conversions
