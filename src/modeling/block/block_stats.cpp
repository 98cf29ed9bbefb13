/*
 * Measures a block model and words the result as a fixed-layout text report.
 * Compute_Stats_From_File loads the model and its file date, then hands over to
 * Compute_Stats_From_Model, which can also be called directly for a model in memory. Report_Lines
 * and Create_Report take their figures from the fields filled there, so a compute call has to come
 * first. Percentage_Converter must be set before computing because it enters the volume sum, while
 * Nodes_Equal_Percent is read only when the report is worded.
 */
#include "modeling/block/block_stats.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <ctime>
#include <filesystem>

#include "coords/datum_catalogue.h"
#include "coords/projection_parameters.h"
#include "coords/units.h"
#include "core/date_time.h"
#include "platform/errors/ov_error.h"
#include "core/format_settings.h"
#include "core/loop_progress.h"
#include "core/ranges.h"
#include "core/safe_save.h"
#include "core/text_conversions.h"
#include "core/zardoz.h"
#include "modeling/block/solid.h"

namespace {

// Volume unit derived from the length word, or nothing when the units have no length word. The
// report appends it directly to the number, so it carries its own leading space.
std::string cubic_suffix(TOV_Units u) {
  const std::string linear = XY_Length_Word(u);
  return linear.empty() ? "" : " Cubic" + linear;
}

// Up to 6 decimals in the user's format, thousands grouped.
std::string real_text_block_stats(double value) {
  const TFormatSettings& settings = Process_Format_Settings();
  std::string text = Real_To_Text(6, value);
  // Text holding anything but a sign, digits and the decimal separator, such as an exponent, is
  // returned as it is, because counting off threes would split it.
  if (text.find_first_not_of("-0123456789" + settings.DecimalSeparator) != std::string::npos) return text;
  const std::size_t sign = text[0] == '-' ? 1 : 0;
  std::size_t end = text.find(settings.DecimalSeparator);
  if (end == std::string::npos) end = text.size();
  // Working from the right keeps the positions still to be visited valid: with a comma as
  // separator, 1234567.5 becomes 1234,567.5 and then 1,234,567.5. Counting the sign in the limit
  // keeps -123 from turning into -,123.
  for (std::size_t at = end; at > sign + 3; at -= 3) text.insert(at - 3, settings.ThousandSeparator);
  return text;
}

// Exactly 6 decimals, the user's decimal separator, no grouping.
std::string fixed_text(double value) {
  char buffer[64];
  // to_chars ignores the locale and writes a point, hence the swap of the separator below. A
  // number too long for the buffer gives an empty text.
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 6);
  std::string text(buffer, result.ec == std::errc() ? result.ptr : buffer);
  const std::size_t point = text.find('.');
  if (point != std::string::npos) text.replace(point, 1, Process_Format_Settings().DecimalSeparator);
  return text;
}

std::string count_text(std::int64_t value) { return Integer_To_Grouped_Text(value); }

std::string date_text(double value) {
  const TFormatSettings& settings = Process_Format_Settings();
  const TDateTimeParts p = Decode_Date_Time(value);
  std::string text = Date_To_Short_Text(value, settings);
  // A time of exactly midnight is taken as a bare date, so no clock time is added.
  if (p.Hour != 0 || p.Minute != 0 || p.Second != 0) text += " " + Time_To_Long_Text(value, settings);
  return text;
}

// These three tests choose the projection lines at the end of the report; units outside the three
// families get no origin or zone.
bool local_kind(TOV_Units u) { return u == XY_LCS_Feet || u == XY_LCS_Meters; }
bool state_plane_kind(TOV_Units u) { return u == XY_SPC_Feet || u == XY_SPC_Meters; }
bool utm_kind(TOV_Units u) { return u == XY_UTM_Feet || u == XY_UTM_Meters; }

}  // namespace

// The running figures are reset first, so the same object can be computed again. The first pass
// gathers sums, counts and extremes of the non-null nodes; the second can start only when the mean
// is known, because it adds up squared deviations from it.
void TBlock_Stats::Compute_Stats_From_Model(const TSolid& Block) {
  Sum = 0;
  population = non_zero_nodes = null_voxels = 0;
  non_zero_volume = percent_based_volume = 0;
  // The extremes start beyond ordinary node values so that the first real value replaces them.
  // When no node exceeds 1E-8, min_non_zero stays at 1E27, which the report recognises and prints
  // as n/a.
  min_non_zero = 1E27;
  min = 1E27;
  max = -1E27;
  area = Block.x_spacing * Block.y_spacing;
  volume = area * Block.z_spacing;
  // The full scan also for a model of one value, so that every figure of the
  // report is the model's own and none is left at its starting value. Two
  // passes over the slabs, each half of the gauge.
  const double steps = 2.0 * Block.X_Nodes;
  for (std::int32_t x = 0; x < Block.X_Nodes; ++x) {
    Zardoz_Step(x, steps);
    for (std::int32_t y = 0; y < Block.Y_Nodes; ++y)
      for (std::int32_t z = 0; z < Block.Z_Nodes; ++z) {
        const double v = Block.model[x][y][z];
        // Nulls are counted and then left out of every other figure, so population and null_voxels
        // together make up all nodes of the lattice.
        if (Is_No_Data(v)) {
          ++null_voxels;
          continue;
        }
        Sum += v;
        ++population;
        if (v < min) min = v;
        if (v > max) max = v;
        // Values up to 1E-8, negative ones included, count as zero here, though they have already
        // entered Sum, population, min and max.
        if (v > 1E-8) {
          ++non_zero_nodes;
          non_zero_volume += volume;
          if (v < min_non_zero) min_non_zero = v;
        }
        // The node value is read as a percentage of its voxel: 25 in a voxel of volume 100 with a
        // converter of 2.5 adds 25 * 0.01 * 2.5 * 100 = 62.5. The sum is kept whether or not the
        // report will show it.
        percent_based_volume += v * 0.01 * Percentage_Converter * volume;
      }
  }
  // A model of nulls only has nothing to divide by, so the averages get a marker value and the
  // second pass is skipped.
  if (population < 1) {
    mean = non_zero_mean = Standard_Deviation = -1E27;
  } else {
    mean = Sum / static_cast<double>(population);
    non_zero_mean = non_zero_nodes == 0 ? No_Data_Value : Sum / static_cast<double>(non_zero_nodes);
    // Sample standard deviation, dividing by one less than the count: values 2, 4 and 6 have mean
    // 4 and squares 4 + 0 + 4 = 8, which gives sqrt(8 / 2) = 2.
    double squares = 0;
    for (std::int32_t x = 0; x < Block.X_Nodes; ++x) {
      Zardoz_Step(Block.X_Nodes + x, steps);
      for (std::int32_t y = 0; y < Block.Y_Nodes; ++y)
        for (std::int32_t z = 0; z < Block.Z_Nodes; ++z) {
          const double v = Block.model[x][y][z];
          if (!Is_No_Data(v)) squares += (v - mean) * (v - mean);
        }
    }
    // One value has no spread: 0 rather than the 0 / 0 of the sample formula.
    Standard_Deviation = population > 1 ? std::sqrt(std::fabs(squares) / static_cast<double>(population - 1)) : 0;
  }
  Block.Center_Of_Mass(Center_Of_Mass_X, Center_Of_Mass_Y, Center_Of_Mass_Z);
  // The cast comes before the first multiplication so that the whole product is formed in 64 bits;
  // 2000 x 2000 x 1000 nodes are 4,000,000,000, more than 32 signed bits hold.
  Total_Voxels = static_cast<std::int64_t>(Block.X_Nodes) * Block.Y_Nodes * Block.Z_Nodes;
  Voxel_Volume = Block.x_spacing * Block.y_spacing * Block.z_spacing;
  Model_Volume = static_cast<double>(Total_Voxels) * Voxel_Volume;
  // Geometry and projection are copied because the report is worded later without the model, which
  // Compute_Stats_From_File destroys on return.
  XYZ_Units = Block.units;
  LCS_Lon = Block.LCS_Lon;
  LCS_Lat = Block.LCS_Lat;
  SPC_Zone = Block.SPC_Zone;
  UTM_Datum = Block.UTM_Datum;
  UTM_Zone = Block.UTM_Zone;
  Notes = Block.Notes;
  X_Min = Block.x_min;
  X_Max = Block.x_max;
  X_Spacing = Block.x_spacing;
  X_Nodes = Block.X_Nodes;
  Y_Min = Block.y_min;
  Y_Max = Block.y_max;
  Y_Spacing = Block.y_spacing;
  Y_Nodes = Block.Y_Nodes;
  Z_Min = Block.z_min;
  Z_Max = Block.z_max;
  Z_Spacing = Block.z_spacing;
  Z_Nodes = Block.Z_Nodes;
}

bool TBlock_Stats::Compute_Stats_From_File() {
  Zardoz_Show_Line("Evaluating " + File_Name + " block model statistics...");
  TSolid block;
  std::string name = File_Name;
  // On failure the method leaves before any field is touched, so figures and date of an earlier
  // computation remain. The loader works on a local copy of the name, and File_Name keeps the
  // caller's text for the report.
  if (!block.Load_Model(name, false)) return false;
  Date_Created = File_Date_Local(name);
  Compute_Stats_From_Model(block);
  return true;
}

// Words the current fields without computing anything; before a compute call the lines would show
// the starting values.
std::vector<std::string> TBlock_Stats::Report_Lines() const {
  const std::string lu = XY_Length_Word(XYZ_Units), cu = cubic_suffix(XYZ_Units);
  std::vector<std::string> out{"", "Solid Model Statistics", "----------------------", ""};
  out.push_back("   Solid (Block Model) Name .................. " + File_Name);
  out.push_back("      File date .............................. " + date_text(Date_Created));
  out.push_back("");
  out.push_back("   X-Minimum (western-most node) ............. " + real_text_block_stats(X_Min) + lu);
  out.push_back("   X-Maximum (eastern-most node) ............. " + real_text_block_stats(X_Max) + lu);
  out.push_back("   X-Spacing (east/west node spacing) ........ " + real_text_block_stats(X_Spacing) + lu);
  out.push_back("   X-Nodes (east/west points) ................ " + count_text(X_Nodes));
  out.push_back("");
  out.push_back("   Y-Minimum (southern-most node) ............ " + real_text_block_stats(Y_Min) + lu);
  out.push_back("   Y-Maximum (northern-most node) ............ " + real_text_block_stats(Y_Max) + lu);
  out.push_back("   Y-Spacing (north/south node spacing) ...... " + real_text_block_stats(Y_Spacing) + lu);
  out.push_back("   Y-Nodes (north/south points) .............. " + count_text(Y_Nodes));
  out.push_back("");
  out.push_back("   Z-Minimum (lowest node) ................... " + real_text_block_stats(Z_Min) + lu);
  out.push_back("   Z-Maximum (highest node) .................. " + real_text_block_stats(Z_Max) + lu);
  out.push_back("   Z-Spacing (vertical) ...................... " + real_text_block_stats(Z_Spacing) + lu);
  out.push_back("   Z-Nodes (vertical points aka layers) ...... " + count_text(Z_Nodes));
  out.push_back("");
  out.push_back("   Voxel Volume .............................. " + real_text_block_stats(Voxel_Volume) + cu);
  out.push_back("   Total Voxels .............................. " + count_text(Total_Voxels));
  out.push_back("   Model Volume .............................. " + real_text_block_stats(Model_Volume) + cu);
  // The centre is printed with all six decimals and without grouping, so that the three numbers on
  // the line stay easy to tell apart.
  out.push_back("   Center of Mass (x y z)..................... " + fixed_text(Center_Of_Mass_X) + "  " +
                fixed_text(Center_Of_Mass_Y) + "  " + fixed_text(Center_Of_Mass_Z));
  out.push_back("   Null Voxels................................ " + count_text(null_voxels));
  out.push_back("");
  out.push_back("   Minimum node value ........................ " + real_text_block_stats(min));
  out.push_back("   Minimum node value > 0 .................... " +
                (min_non_zero <= 1E26 ? real_text_block_stats(min_non_zero) : std::string("n/a")));
  out.push_back("   Maximum node value ........................ " + real_text_block_stats(max));
  out.push_back("   Mean node value ........................... " + (!Is_No_Data(mean) ? real_text_block_stats(mean) : "n/a"));
  out.push_back("   Mean node value for nodes > 0 ............. " +
                (!Is_No_Data(non_zero_mean) ? real_text_block_stats(non_zero_mean) : "n/a"));
  out.push_back("   Sum of all node values .................... " + real_text_block_stats(Sum));
  out.push_back("   Standard Deviation ........................ " + real_text_block_stats(Standard_Deviation));
  out.push_back("   Non-zero and null nodes ................... " + count_text(non_zero_nodes));
  out.push_back("   Non-Zero Volume ........................... " + real_text_block_stats(non_zero_volume) + cu);
  // The material volume makes sense only for percentages, so the line appears only when the caller
  // has declared the values as such.
  if (Nodes_Equal_Percent)
    out.push_back("   Material Volume ........................... " + real_text_block_stats(percent_based_volume) + cu);
  out.insert(out.end(), {"", "   Projection Information:", ""});
  out.push_back("      XY (Horizontal) Units .................. " + std::string(Unit_Table[XYZ_Units].Name));
  out.push_back("      Z (Vertical) Units ....................." + lu);
  out.push_back("");
  if (local_kind(XYZ_Units)) {
    out.push_back("      LCS (Local Coordinate System) Origin:");
    out.push_back("         Longitude ........................... " + real_text_block_stats(LCS_Lon) + " Degrees");
    out.push_back("         Latitude ............................ " + real_text_block_stats(LCS_Lat) + " Degrees");
  } else if (state_plane_kind(XYZ_Units)) {
    out.push_back("      SPC (State Plane Coordinate) Zone ...... " + SPC_Zone_Caption(SPC_Zone, true));
  } else if (utm_kind(XYZ_Units)) {
    out.push_back("      UTM (Universal Transverse Mercator):");
    out.push_back("         Datum (Spheriod) .................... " + Datum_Caption(UTM_Datum, true));
    out.push_back("         Zone ................................ " + UTM_Zone_Caption(UTM_Zone, true));
  }
  return out;
}

void TBlock_Stats::Create_Report(const std::string& Report_File_Name) const {
  Zardoz_Show_Line("Generating report ...");
  std::string text;
  // The whole text is put together before the file is written, and the last line also ends in CR
  // LF.
  for (const std::string& line : Report_Lines()) text += line + "\r\n";
  Save_File_Safely(Report_File_Name, text);
  Zardoz_Close();
}
