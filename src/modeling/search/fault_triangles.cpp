/*
 * Holds fault triangles in one list, which loading replaces, the grid offset shifts and the
 * crossing test reads. The test turns a segment into a start, a unit direction and a length, then
 * tries the triangles in order until one is hit. Loading and saving move the triangles as raw
 * memory, so the struct's layout is the file format.
 */
#include "modeling/search/fault_triangles.h"

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "core/angles.h"
#include "platform/errors/ov_error.h"
#include "core/plane_orientation.h"
#include "core/ranges.h"
#include "core/safe_save.h"
#include "core/space_geometry.h"
#include "core/zardoz.h"
#include "modeling/grid/grd.h"

bool TFault_Triangle_List::Intersects(const xyz_type& P1, const xyz_type& P2) const {
  if (List.empty()) return false;
  double azimuth = 0, inclination = 0, length = 0;
  Segment_Azimuth_Inclination(P1, P2, azimuth, inclination, length);
  if (length == 0) return false;
  xyz_type direction{}, unit{};
  Dip_To_Plane_Vector(direction, azimuth * M_PI / 180, inclination * M_PI / 180);
  // With a unit direction, t is a distance from P1 and can be compared with the segment's length;
  // hits beyond P2 are dropped that way.
  Normalize_Vector(direction, unit);
  for (const TFault_Triangle& triangle : List) {
    double t = 0;
    if (Ray_Triangle_Intersect(P1, unit, triangle.V1, triangle.V2, triangle.V3, t) && t <= length) return true;
  }
  return false;
}

namespace {

// The value of the node nearest to (x, y), or of the defined node nearest to
// it in index distance; false when the grid has no defined node.
bool offset_at(TGrd& grid, double x, double y, double& value) {
  // The indices may fall outside the grid; they still serve as the origin of the search below.
  const std::int32_t i = grid.X_Local(x), j = grid.Y_Local(y);
  if (i >= 0 && i < grid.X_Nodes && j >= 0 && j < grid.Y_Nodes && !Is_No_Data(grid.data[i][j])) {
    value = grid.data[i][j];
    return true;
  }
  double best = 1E300;
  bool found = false;
  for (std::int32_t column = 0; column < grid.X_Nodes; ++column)
    for (std::int32_t row = 0; row < grid.Y_Nodes; ++row) {
      const double node = grid.data[column][row];
      if (Is_No_Data(node)) continue;
      // Distance is counted in nodes, not map units: from index (-3, 4), node (0, 4) is 3 away. On
      // a tie the node met first wins.
      const double di = double(column) - i, dj = double(row) - j;
      const double distance = std::sqrt(di * di + dj * dj);
      if (distance < best) {
        best = distance;
        value = node;
        found = true;
      }
    }
  return found;
}

}  // namespace

bool TFault_Triangle_List::Offset_Based_On_Grid(const std::string& Grid_Name) {
  Zardoz_Show_Line("Offsetting points based on grid ...");
  TGrd grid;
  std::string name = Grid_Name;
  if (!grid.Load(name, "")) return false;
  // The shift is done on a copy, so the list is not left half shifted if an exception interrupts
  // the loop.
  std::vector<TFault_Triangle> shifted = List;
  for (TFault_Triangle& triangle : shifted)
    for (xyz_type* vertex : {&triangle.V1, &triangle.V2, &triangle.V3}) {
      double offset = 0;
      // A vertex at Z 100 over a grid value of 30 moves to 70; with no defined node in the grid it
      // keeps its Z.
      if (offset_at(grid, vertex->X, vertex->Y, offset)) vertex->Z -= offset;
    }
  List = std::move(shifted);
  return true;
}

bool TFault_Triangle_List::Load_From_File(const std::string& File_Name) {
  if (!std::filesystem::exists(File_Name)) {
    Zardoz_Error("Error: Fault file (" + File_Name + ") does not exist.");
    return false;
  }
  std::ifstream in(File_Name, std::ios::binary);
  if (!in) throw EOsError("Cannot open file \"" + File_Name + "\".");
  // The old triangles are dropped only once the file is open.
  List.clear();
  TFault_Triangle triangle{};
  while (in.read(reinterpret_cast<char*>(&triangle), sizeof triangle)) List.push_back(triangle);
  return true;
}

void TFault_Triangle_List::Save_To_File(const std::string& File_Name) const {
  Save_File_Safely(File_Name, std::string_view(reinterpret_cast<const char*>(List.data()),
                                               List.size() * sizeof(TFault_Triangle)));
}
