/*
 * Compares the lattices of block models and grids by building a text of what differs, so that an
 * empty text means agreement. The bool checks ask for that text, show it through Zardoz_Error when
 * there is one and return false. The checks that take file names load the files first and then go
 * through the same comparison. The two header copies take the lattice over from a model instead of
 * testing it.
 */
#include "modeling/block/solid_compatibility.h"

#include <cmath>
#include <filesystem>

#include "core/records.h"
#include "core/text_conversions.h"
#include "core/zardoz.h"
#include "modeling/block/solid.h"
#include "modeling/grid/grd.h"

namespace {

std::string bare_name_solid_compatibility(const std::string& file) { return std::filesystem::path(file).filename().string(); }

bool reals_differ(double a, double b) { return std::fabs(a - b) > 1E-7; }

// The attribute lines: "<first label> = a , <second label> = b" for each
// attribute that differs.
class TMismatch_Lines {
 public:
  // Stays empty as long as no attribute differs, which Solid_Mismatch_Message uses as its test for
  // agreement.
  std::string lines;
  void integer(const std::string& first, const std::string& second, std::int32_t a, std::int32_t b) {
    if (a != b) lines += first + " = " + std::to_string(a) + " , " + second + " = " + std::to_string(b) + "\r\n";
  }
  void real(const std::string& first, const std::string& second, double a, double b) {
    if (reals_differ(a, b))
      lines += first + " = " + Real_To_Text(6, a) + " , " + second + " = " + Real_To_Text(6, b) + "\r\n";
  }
};

// The error_code overload returns false instead of throwing when the query fails, so a path that
// cannot be examined counts as absent.
bool exists(const std::string& file) {
  std::error_code error;
  return std::filesystem::exists(file, error);
}

}  // namespace

void Copy_Solid_Header_To_Grid(const TSolid& solid, TGrd& grid) {
  grid.X_Min = solid.x_min;
  grid.X_Max = solid.x_max;
  grid.Y_Min = solid.y_min;
  grid.Y_Max = solid.y_max;
  grid.X_Nodes = solid.X_Nodes;
  grid.Y_Nodes = solid.Y_Nodes;
  grid.x_spacing = solid.x_spacing;
  grid.y_spacing = solid.y_spacing;
  grid.LCS_Lon = solid.LCS_Lon;
  grid.LCS_Lat = solid.LCS_Lat;
  grid.SPC_Zone = solid.SPC_Zone;
  grid.UTM_Datum = solid.UTM_Datum;
  grid.UTM_Zone = solid.UTM_Zone;
  grid.XY_Units = solid.units;
  grid.Z_Units = solid.units;
  grid.Notes.clear();
  // The z range the grid held before the call is put back after the allocation, whatever
  // AllocateNewGrid does to it. It is not the model's vertical extent.
  const double z_min = grid.z_min, z_max = grid.z_max;
  grid.AllocateNewGrid(blok_type{solid.x_min, solid.x_max, solid.x_spacing, solid.X_Nodes, solid.y_min, solid.y_max,
                                 solid.y_spacing, solid.Y_Nodes});
  grid.z_min = z_min;
  grid.z_max = z_max;
}

// The destination's voxel array is left as it was, so it must be sized before anything indexes it
// by the new node counts.
void Copy_Solid_Header(const TSolid& source, TSolid& destination) {
  destination.x_min = source.x_min;
  destination.x_max = source.x_max;
  destination.x_spacing = source.x_spacing;
  destination.X_Nodes = source.X_Nodes;
  destination.y_min = source.y_min;
  destination.y_max = source.y_max;
  destination.y_spacing = source.y_spacing;
  destination.Y_Nodes = source.Y_Nodes;
  destination.z_min = source.z_min;
  destination.z_max = source.z_max;
  destination.z_spacing = source.z_spacing;
  destination.Z_Nodes = source.Z_Nodes;
  destination.units = source.units;
  destination.LCS_Lon = source.LCS_Lon;
  destination.LCS_Lat = source.LCS_Lat;
  destination.SPC_Zone = source.SPC_Zone;
  destination.UTM_Datum = source.UTM_Datum;
  destination.UTM_Zone = source.UTM_Zone;
  destination.Notes.clear();
}

std::string Solid_Mismatch_Message(const TSolid& s1, const std::string& name1, const TSolid& s2,
                                   const std::string& name2) {
  TMismatch_Lines m;
  m.integer("Solid #1 X Nodes", "Solid #2 X Nodes", s1.X_Nodes, s2.X_Nodes);
  m.integer("Solid #1 Y Nodes", "Solid #2 Y Nodes", s1.Y_Nodes, s2.Y_Nodes);
  m.integer("Solid #1 Z Nodes", "Solid #2 Z Nodes", s1.Z_Nodes, s2.Z_Nodes);
  // Maxima take no part in the comparison: minimum, spacing and node count place the nodes of an
  // axis.
  m.real("Solid #1 X Min", "Solid #2 X Min", s1.x_min, s2.x_min);
  m.real("Solid #1 Y Min", "Solid #2 Y Min", s1.y_min, s2.y_min);
  m.real("Solid #1 Z Min", "Solid #2 Z Min", s1.z_min, s2.z_min);
  m.real("Solid #1 X Spacing", "Solid #2 X Spacing", s1.x_spacing, s2.x_spacing);
  m.real("Solid #1 Y Spacing", "Solid #2 Y Spacing", s1.y_spacing, s2.y_spacing);
  m.real("Solid #1 Z Spacing", "Solid #2 Z Spacing", s1.z_spacing, s2.z_spacing);
  if (m.lines.empty()) return {};
  return "The solids must have the same XYZ dimensions.\r\nSolid #1 Name = " + bare_name_solid_compatibility(name1) +
         "\r\nSolid #2 Name = " + bare_name_solid_compatibility(name2) + "\r\n" + m.lines;
}

bool Solids_Same_XYZ(const TSolid& solid1, const std::string& name1, const TSolid& solid2, const std::string& name2) {
  const std::string message = Solid_Mismatch_Message(solid1, name1, solid2, name2);
  if (message.empty()) return true;
  Zardoz_Error(message, 0);
  return false;
}

std::string Grid_And_Solid_Mismatch_Message(const TGrd& g, const std::string& grid_name, const TSolid& s,
                                            const std::string& solid_name) {
  // This test alone decides whether the lattices agree, and it is looser than reals_differ: a grid
  // minimum of 100.0005 against 100 in the model passes. A NaN attribute fails its comparison and
  // so counts as a mismatch.
  const bool same = g.X_Nodes == s.X_Nodes && g.Y_Nodes == s.Y_Nodes && std::fabs(g.X_Min - s.x_min) <= 0.001 &&
                    std::fabs(g.Y_Min - s.y_min) <= 0.001 && std::fabs(g.x_spacing - s.x_spacing) <= 0.001 &&
                    std::fabs(g.y_spacing - s.y_spacing) <= 0.001;
  if (same) return {};
  // Once the lattices are refused, the lines follow the finer 1E-7 tolerance. With spacings of 10
  // and 20, a minimum that is off by 0.0005 is listed too, although it would not have caused the
  // refusal.
  TMismatch_Lines m;
  m.integer("Grid X Nodes", "Solid X Nodes", g.X_Nodes, s.X_Nodes);
  m.integer("Grid Y Nodes", "Solid Y Nodes", g.Y_Nodes, s.Y_Nodes);
  m.real("Grid X Min", "Solid X Min", g.X_Min, s.x_min);
  m.real("Grid Y Min", "Solid Y Min", g.Y_Min, s.y_min);
  m.real("Grid X Spacing", "Solid X Spacing", g.x_spacing, s.x_spacing);
  m.real("Grid Y Spacing", "Solid Y Spacing", g.y_spacing, s.y_spacing);
  return "The grid model and solid model must have the same XY dimensions.\r\nGrid Name = " + bare_name_solid_compatibility(grid_name) +
         "\r\nSolid Name = " + bare_name_solid_compatibility(solid_name) + "\r\n" + m.lines;
}

bool Grid_And_Solid_Same_XY(const TGrd& grid, const std::string& grid_name, const TSolid& solid,
                            const std::string& solid_name) {
  const std::string message = Grid_And_Solid_Mismatch_Message(grid, grid_name, solid, solid_name);
  if (message.empty()) return true;
  Zardoz_Error(message, 0);
  return false;
}

// Both files are looked for before either is loaded, and the model is read only after the grid has
// loaded.
bool Grid_And_Solid_Files_Same_XY(const std::string& grid_file, const std::string& solid_file) {
  if (!exists(grid_file) || !exists(solid_file)) return false;
  TGrd grid;
  std::string grid_name = grid_file;
  if (!grid.Load(grid_name, "")) return false;
  TSolid solid;
  std::string solid_name = solid_file;
  if (!solid.Load_Model(solid_name, false)) return false;
  return Grid_And_Solid_Same_XY(grid, grid_name, solid, solid_name);
}

// For a model already in memory, such as one checked against several grids: only the grid is read.
bool Grid_File_And_Solid_Same_XY(const std::string& grid_file, const TSolid& solid, const std::string& solid_name) {
  if (!exists(grid_file)) return false;
  TGrd grid;
  std::string grid_name = grid_file;
  if (!grid.Load(grid_name, "")) return false;
  return Grid_And_Solid_Same_XY(grid, grid_name, solid, solid_name);
}
