/*
 * Carries one grid's lattice over to another and tests whether two grids lie on the same lattice.
 * The test is a chain: the file version loads both grids and passes them to the in-memory version,
 * which shows the text built by the message function and takes an empty text as agreement. A rule
 * added to that message therefore also changes which grids are accepted.
 */
#include "modeling/gridding/grid_compatibility.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "core/text_conversions.h"
#include "core/zardoz.h"
#include "modeling/grid/grd.h"

namespace {

std::string bare_name_grid_compatibility(const std::string& file) { return std::filesystem::path(file).filename().string(); }

// The tolerance is absolute, not relative to the size of the numbers: 25 and 25.00000005 count as
// equal, 25 and 25.000001 do not.
bool reals_differ_grid_compatibility(double a, double b) { return std::fabs(a - b) > 1E-7; }

}  // namespace

double Node_Coincidence_Squared(double x_spacing, double y_spacing) {
  // The smaller spacing governs, taken without its sign. Cells of 25 by 10 give 1E-7, a radius of
  // about 3.2E-4; cells of 1E-4 give 1E-15, a radius of about 3.2E-8.
  const double cell = std::min(std::fabs(x_spacing), std::fabs(y_spacing));
  return 1E-7 * std::min(1.0, cell * cell);
}

void Copy_Grid_Header(const TGrd& source, TGrd& destination) {
  destination.X_Min = source.X_Min;
  destination.X_Max = source.X_Max;
  destination.Y_Min = source.Y_Min;
  destination.Y_Max = source.Y_Max;
  destination.X_Nodes = source.X_Nodes;
  destination.Y_Nodes = source.Y_Nodes;
  destination.x_spacing = source.x_spacing;
  destination.y_spacing = source.y_spacing;
  destination.XY_Units = source.XY_Units;
  destination.Z_Units = source.Z_Units;
  destination.LCS_Lon = source.LCS_Lon;
  destination.LCS_Lat = source.LCS_Lat;
  destination.SPC_Zone = source.SPC_Zone;
  destination.UTM_Datum = source.UTM_Datum;
  destination.UTM_Zone = source.UTM_Zone;
  destination.Notes.clear();
  // Held across the allocation and put back after it, so that the destination's range does not
  // depend on what AllocateNewGrid does to it.
  const double z_min = destination.z_min, z_max = destination.z_max;
  blok_type b{source.X_Min, source.X_Max, source.x_spacing, source.X_Nodes,
              source.Y_Min, source.Y_Max, source.y_spacing, source.Y_Nodes};
  destination.AllocateNewGrid(b);
  destination.z_min = z_min;
  destination.z_max = z_max;
}

std::string Grid_Mismatch_Message(const TGrd& g1, const std::string& name1, const TGrd& g2, const std::string& name2) {
  std::string lines;
  auto integer_line = [&](const char* what, std::int32_t a, std::int32_t b) {
    if (a != b)
      lines += std::string("Grid #1 ") + what + " = " + std::to_string(a) + " , Grid #2 " + what + " = " +
               std::to_string(b) + "\r\n";
  };
  auto real_line = [&](const char* what, double a, double b) {
    if (reals_differ_grid_compatibility(a, b))
      lines += std::string("Grid #1 ") + what + " = " + Real_To_Text(6, a) + " , Grid #2 " + what + " = " +
               Real_To_Text(6, b) + "\r\n";
  };
  // The maxima are not compared, as minimum, spacing and node count already fix them.
  integer_line("X Nodes", g1.X_Nodes, g2.X_Nodes);
  integer_line("Y Nodes", g1.Y_Nodes, g2.Y_Nodes);
  real_line("X Min", g1.X_Min, g2.X_Min);
  real_line("Y Min", g1.Y_Min, g2.Y_Min);
  real_line("X Spacing", g1.x_spacing, g2.x_spacing);
  real_line("Y Spacing", g1.y_spacing, g2.y_spacing);
  if (lines.empty()) return lines;
  return "The grids must have the same XY dimensions.\r\nGrid #1 Name = " + bare_name_grid_compatibility(name1) +
         "\r\nGrid #2 Name = " + bare_name_grid_compatibility(name2) + "\r\n" + lines;
}

bool Grids_Same_XY(const TGrd& grid1, const std::string& name1, const TGrd& grid2, const std::string& name2) {
  const std::string message = Grid_Mismatch_Message(grid1, name1, grid2, name2);
  if (message.empty()) return true;
  Zardoz_Error(message, 0);
  return false;
}

bool Grid_Files_Same_XY(const std::string& file1, const std::string& file2) {
  // With an error code, exists answers false for a failed lookup instead of throwing.
  std::error_code error;
  if (!std::filesystem::exists(file1, error) || !std::filesystem::exists(file2, error)) return false;
  TGrd grid1, grid2;
  std::string name1 = file1, name2 = file2;
  if (!grid1.Load(name1, "") || !grid2.Load(name2, "")) return false;
  return Grids_Same_XY(grid1, name1, grid2, name2);
}
