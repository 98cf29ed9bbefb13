#pragma once

#include <cstdint>
#include <vector>

#include "core/records.h"

class TGrd;

// The node edits of the grid editor on a grid in memory, apart from any
// window: the colour of a node's cell, the change and smoothing windows, the
// polygon fill and the contour lines drawn over the cells.

// The cell colour of a node on the 1280-step ramp magenta, blue, cyan,
// green, yellow, red over z_min .. z_min + range (red + 256 green + 65536
// blue); white for a flat grid (range 1E-7 or less), a null node, or a value
// beyond the range.
TColor Grid_Edit_Cell_Color(double value, double z_min, double range);

// The nodes of the square of half-width `half` around (x, y) that lie in the
// lattice get the value; they are listed in the order changed.
struct TGrid_Node {
  std::int32_t x = 0, y = 0;
  bool operator==(const TGrid_Node&) const = default;
};
std::vector<TGrid_Node> Change_Node_Window(TGrd& grid, std::int32_t x, std::int32_t y, std::int32_t half,
                                           double value);

// Smooths the nodes of the square of half-width `filter` around (x, y), one
// after another in place: each becomes the mean of the defined nodes of its
// own square of that half-width (itself included), also when it was null;
// a square of nulls leaves it as it is.
void Smooth_Node_Window(TGrd& grid, std::int32_t x, std::int32_t y, std::int32_t filter);

// A polygon of nodes drawn on the lattice, filled when it is finished.
class TGrid_Edit_Polygon {
 public:
  // False (nothing added) for the node added last.
  bool Add(std::int32_t x, std::int32_t y);
  const std::vector<TGrid_Node>& Vertices() const { return m_vertices; }
  // Closes the polygon and sets every node inside it (a vertex, or an odd
  // number of edge crossings on the way east from the node's row + 0.5) to
  // the value; false, changing nothing, with fewer than 3 vertices in the
  // closed list. The polygon is empty afterwards either way.
  bool Fill(TGrd& grid, double value);
  bool Inside(std::int32_t i, std::int32_t j) const;
  void Clear();

 private:
  std::vector<TGrid_Node> m_vertices;
  TGrid_Node m_last{-1, -1};
};

// The contour lines over the lattice in node coordinates (node (i, j) at
// (i, j)): each cell of four nodes split into four triangles about its
// centre, levels from z_min up by the interval to z_max. Cells with a null
// node draw nothing.
struct TGrid_Edit_Segment {
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};
std::vector<TGrid_Edit_Segment> Grid_Edit_Contours(const TGrd& grid, double interval);
