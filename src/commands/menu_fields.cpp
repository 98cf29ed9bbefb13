/*
 * Turns the text fields of a menu line into typed values. A caller cuts fields off the front of a
 * line one by one and hands each to the converter for its kind. Integers are tried as literals
 * first and then looked up in a constant table. The converters share no changing state, so they
 * can be called in any order. Text that cannot be read mostly falls back to a default value, but a
 * complete date that cannot be encoded throws.
 */
#include "commands/menu_fields.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

#include "core/color_text.h"
#include "core/date_time.h"
#include "platform/errors/ov_error.h"
#include "core/text_conversions.h"
#include "core/text_utilities.h"
#include "core/zardoz.h"

namespace {

using TConstant = std::pair<std::string_view, int>;

// The names must be lower case, because the lookup compares them exactly with text that was
// lower-cased before. The search runs from the top, so a repeated name would give its first
// number. Numbers repeat across the groups (dem_average and subtract_operation are both 2), so a
// number cannot be turned back into a name.
constexpr TConstant named_constants[] = {
    // grid file formats
    {"ascii_grid_format", 2},
    {"ascii_matrix_grid_format", 3},
    {"ascii_xyz_grid_format", 4},
    {"bitmap_grid_format", 7},
    {"dem_grid_format", 9},
    {"dxf_grid_format", 11},
    {"enz_grid_format", 12},
    {"gxf_grid_format", 16},
    {"ov7_grid_format", 20},
    {"vtm_grid_format", 21},
    {"surfer_6_format", 24},
    {"surfer_7_format", 25},
    {"surfer_ascii_grid_format", 26},
    {"vistapro_grid_format", 29},
    {"esriascii_grid_format", 37},
    {"zmap_format", 38},
    // file kinds
    {"file_format_all", 0},
    {"file_format_all_raster", 1},
    {"file_format_other", 2},
    {"file_format_ov15_blockmod", 3},
    {"file_format_ov15_datasheet", 4},
    {"file_format_ov15_grid", 5},
    {"file_format_ov15_folivane", 6},
    {"file_format_ov15_sc2d", 7},
    {"file_format_ov15_sc3d", 8},
    {"file_format_ov16_blockmod", 9},
    {"file_format_ov16_datasheet", 10},
    {"file_format_ov16_grid", 11},
    {"file_format_ov16_folivane", 12},
    {"file_format_ov16_sc2d", 13},
    {"file_format_ov16_sc3d", 14},
    // elevation models
    {"canadian_dem", 1},
    {"usgs_30_meter_dem", 2},
    {"usgs_3_second_dem", 3},
    {"dem_interpolate", 1},
    {"dem_average", 2},
    {"dem_default_z", 3},
    // grid dimensioning
    {"automatic_grid_dimensioning", 1},
    {"arbitrary_grid_dimensioning", 2},
    {"manual_grid_dimensioning", 3},
    // grid operations
    {"add_operation", 1},
    {"subtract_operation", 2},
    {"multiply_operation", 3},
    {"divide_operation", 4},
    {"polynomial_operation", 5},
    {"average_operation", 6},
    {"difference_operation", 7},
    {"highest_operation", 8},
    {"lowest_operation", 9},
    {"and_operation", 10},
    {"or_operation", 11},
    {"xor_operation", 12},
    {"subtract_operation_2", 13},
    {"divide_operation_2", 14},
    // text delimiters
    {"ascii_comma_delimited", 1},
    {"ascii_space_delimited", 2},
    {"ascii_tab_delimited", 3},
    // gridding methods
    {"trigrid_method", 1},
    {"inverse_method", 2},
    {"trend_method", 3},
    {"residuals_method", 4},
    {"kriging_method", 5},
    {"dweight_method", 6},
    {"distance_to_point_method", 7},
    {"closest_point_method", 8},
    {"hybrid_method", 10},
    {"cumulative_method", 11},
    {"density_method", 12},
    // borehole views
    {"dh_plan_view", 1},
    {"dh_east_west_view", 2},
    {"dh_north_south_view", 3},
    {"dh_3d_view", 4},
    // stereonet items
    {"stereo_planes", 1},
    {"stereo_lines", 2},
    {"stereo_rakes", 3},
    // vendor file formats
    {"gii_format", 1},
    {"pra_format", 2},
    {"tmc_format", 4},
    {"pid_format", 19},
    // sides
    {"left", 1},
    {"right", 2},
    // block-model grid filters
    {"solid_grid_filter_multiply", 1},
    {"solid_grid_filter_replace_upper_nodes", 2},
    {"solid_grid_filter_replace_lower_nodes", 3},
    // waste and ore filters
    {"total_waste_total_ore_filter", 1},
    {"contiguous_waste_ore_filter", 2},
    {"total_waste_vs_zone_filter", 3},
    // grid polygon filters
    {"grid_polyfilter_interior", 1},
    {"grid_polyfilter_exterior", 2},
    {"grid_polyfilter_substitute_interior", 3},
    {"grid_polyfilter_substitute_exterior", 4},
    // block-model algorithms
    {"cave_approximation_solid_modeling", 1},
    {"distance_to_fracture_solid_modeling", 3},
    {"distance_to_point_solid_modeling", 4},
    {"dweight_solid_modeling", 5},
    {"idwtb_solid_modeling", 7},
    {"idw_solid_modeling", 8},
    {"inverse_distance_solid_modeling", 9},
    {"inverse_octant_solid_modeling", 10},
    {"polyhedral_solid_modeling", 12},
    {"lateral_extrusion_modeling", 13},
    // bar shapes
    {"bargraph_tubes", 1},
    {"bargraph_cylinders", 2},
    {"bargraph_spheres", 3},
    {"bargraph_oblates", 4},
    // negative values
    {"include_negatives", 0},
    {"discard_negatives", 1},
    {"replace_negatives", 2},
    // Booleans
    {"on", 1},
    {"t", 1},
    {"true", 1},
    {"y", 1},
    {"yes", 1},
    {"f", 0},
    {"false", 0},
    {"n", 0},
    {"no", 0},
    {"off", 0},
};

// Worked out anew on each call, so the window for two-digit years in Menu_Text_To_Date moves on
// with the calendar.
int current_year() {
  const TDateTimeParts today = Decode_Date_Time(Date_Today());
  return today.Year;
}

}  // namespace

std::string Next_Comma_Field(std::string& line) {
  const auto comma = line.find(',');
  // The field is copied out before the line is changed. Without a comma the count is npos, which
  // takes the whole line.
  std::string field = Trim_Text(std::string_view(line).substr(0, comma));
  if (comma == std::string::npos) {
    line.clear();
    return field;
  }
  // The rest, trimmed, in place: the line keeps its buffer field after field.
  const std::string_view rest = Trim_View(std::string_view(line).substr(comma + 1));
  // The offsets are taken before any erase, since rest points into the line's own buffer. For "a,
  // b ,c " the rest is "b ,c", with begin 3 and length 4.
  const std::size_t begin = static_cast<std::size_t>(rest.data() - line.data()), length = rest.size();
  // The tail goes first: erasing the front would shift the text, and begin + length would no
  // longer mark its end. In the example this drops the blank at 7, then the first three
  // characters.
  line.erase(begin + length);
  line.erase(0, begin);
  return field;
}

// Leaves value untouched when the name is not found.
bool Menu_Named_Constant(const std::string& lower_case_name, int& value) {
  for (const auto& [name, number] : named_constants)
    if (name == lower_case_name) {
      value = number;
      return true;
    }
  return false;
}

int Menu_Text_To_Int(const std::string& text) {
  const std::string lower = Lower_Case(Trim_Text(text));
  // A missing or blank field ends here with 0, before it could be reported as an unrecognized
  // constant.
  if (lower.empty()) return 0;
  int value = 0;
  // The table is searched only when the text is not a literal. "Kriging_Method" fails as a number,
  // is found in lower case and gives 5.
  if (Try_Val_Integer(lower, value) || Menu_Named_Constant(lower, value)) return value;
  Zardoz_Error("\"" + lower + "\" is an unrecognized constant.");
  return 0;
}

double Menu_Text_To_Real(const std::string& text) {
  double value = 0;
  // Returns a plain 0 on failure, whatever the parser may have left in value.
  return Try_Val_Real(Trim_Text(text), value) ? value : 0;
}

bool Menu_Text_To_Flag(const std::string& text) {
  if (text.empty()) return false;
  // Only a to z are shifted, by the 32 that separates the cases in ASCII; digits and other
  // characters stay as they are. The text is not trimmed, so a leading blank gives false; fields
  // from Next_Comma_Field arrive trimmed.
  const char first = static_cast<char>(text.front() >= 'a' && text.front() <= 'z' ? text.front() - 32 : text.front());
  return first == '1' || first == 'O' || first == 'T' || first == 'Y';
}

int Menu_Text_To_Color(const std::string& text) {
  int colour = Color_White;
  String_To_Color(text, colour, Color_White);
  return colour;
}

double Menu_Text_To_Date(const std::string& text) {
  std::string rest = text;
  int parts[3] = {0, 0, 0};
  for (int i = 0; i < 3; ++i) {
    const auto slash = rest.find('/');
    // The first two parts must each end in a slash, so "5/2020" gives today. The third part runs
    // to the end or to a further slash, and whatever follows that slash is ignored.
    if (i < 2 && slash == std::string::npos) return Date_Today();
    const std::string part = Trim_Text(rest.substr(0, slash));
    if (i == 2 && part.empty()) return Date_Today();
    // A part that is not an integer does not stop the reading; it counts as 0 in the tests below.
    if (!Try_Val_Integer(part, parts[i])) parts[i] = 0;
    rest = slash == std::string::npos ? std::string() : rest.substr(slash + 1);
  }
  auto [month, day, year] = parts;
  // Must come before the century step, which would turn year 0 into a full year and hide a date of
  // all zeros.
  if (month == 0 && day == 0 && year == 0) return Date_Today();
  if (year >= 0 && year < 100) {
    // If the current year is 2025, the window starts at 1975 and the century base is 1900. Year 80
    // becomes 1980 and stays; year 30 becomes 1930, lies before the window and moves to 2030.
    const int window_start = current_year() - 50;
    year += window_start / 100 * 100;
    if (year < window_start) year += 100;
  }
  double date = 0;
  if (!Try_Encode_Date(year, month, day, date))
    throw EConvertError("Invalid argument to date encode (" + Trim_Text(text) + ")");
  return date;
}

std::string Menu_Caption(const std::string& field, int& level) {
  std::string caption = field;
  std::replace(caption.begin(), caption.end(), '_', ' ');
  const auto first = caption.find_first_not_of(' ');
  // The position of the first non-blank is the level: "__Line_Style" gives level 2 and the caption
  // "Line Style".
  level = static_cast<int>(first == std::string::npos ? caption.size() : first);
  caption = first == std::string::npos ? std::string() : caption.substr(first);
  if (field.empty()) caption = "UNDEFINED";
  return caption;
}
