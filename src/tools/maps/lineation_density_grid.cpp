/*
 * Adds up to three measures of the datasheet's lineations into one grid and saves it. Process
 * resets the state and runs the row loop, in which Process_Row filters the segments, stores them
 * in Lineations and widens the bounding box. Finalize then has build_grid size the grid from that
 * box and the segments' end points, and fill, treat and add a grid for each chosen measure. As
 * Finalize returns nothing, Written carries its outcome back to Process.
 */
#include "tools/maps/lineation_density_grid.h"

#include <cmath>

#include "core/angles.h"
#include "core/plane_geometry.h"
#include "core/text_conversions.h"
#include "core/zardoz.h"
#include "modeling/grid/grd.h"
#include "modeling/grid/grid_dimensions.h"
#include "modeling/gridding/grid_file_operations.h"
#include "modeling/points/particles.h"

namespace {

// Segments no longer than this have no direction and cross nothing.
constexpr double Shortest_Lineation = 1E-7;

// The measure's operation and weight on its grid's defined nodes.
void apply_measure(TGrd& grid, const TLineationGridMeasure& measure) {
  // Other operation types leave the counts as they are. The operation must come before the weight:
  // a weight of 2 on values rescaled into 0 to 1 gives 0 to 2, whereas rescaling afterwards would
  // cancel the weight.
  if (measure.Op_Type == 1) {
    grid.Normalize(0, 1);
  } else if (measure.Op_Type == 2) {
    Standardize_Grid_Nodes(grid, Compute_Grid_Statistics(grid), 0, false, false);
  }
  // A weight within 0.001 of 1 counts as 1, so 1.0005 changes nothing and the pass over the nodes
  // is saved.
  if (std::fabs(measure.Weight - 1) <= 0.001) return;
  for (std::int32_t x = 0; x < grid.X_Nodes; ++x)
    for (std::int32_t y = 0; y < grid.Y_Nodes; ++y) {
      const double v = grid.data[x][y];
      // Nodes without data are left alone, as multiplying their marker would turn it into an
      // ordinary value.
      if (!Is_No_Data(v)) grid.Save_Node(x, y, v * measure.Weight);
    }
}

}  // namespace

TGU_LinGrid::TGU_LinGrid(TSuperGrid& datasheet, const TLineationGridOptions& options)
    : TDataGator(lingrid_command, false, datasheet), m_options(options) {}

TGU_LinGrid::~TGU_LinGrid() = default;

bool TGU_LinGrid::Process() {
  Zardoz_Show_Line("Loading lineation data into memory ...");
  const TLineationGridOptions& o = m_options;
  if (!DefCol(XY1, o.X1_Column, o.Output_XY_Units, true, true, o.Y1_Column)) return false;
  if (!DefCol(XY2, o.X2_Column, o.Output_XY_Units, true, true, o.Y2_Column)) return false;
  Lineations.clear();
  // The box starts inside out, so the first accepted segment sets all four limits. With no segment
  // it stays that way, and Finalize then never reaches build_grid.
  x_min = y_min = 1E300;
  x_max = y_max = -1E300;
  Written = false;
  if (!TDataGator::Process()) return false;
  Finalize();
  // A completed row loop is not enough for success; Finalize may still have had nothing to grid or
  // have been cancelled.
  return Written;
}

void TGU_LinGrid::Process_Row() {
  const double dx = XY2.X - XY1.X, dy = XY2.Y - XY1.Y;
  const double length = std::hypot(dx, dy);
  if (length <= Shortest_Lineation) return;
  const double azimuth = Folded_Lineation_Azimuth(Azimuth_From_Delta(dx, dy));
  if (!Passes_Length_Filter(m_options.Filter, length)) return;
  if (!Passes_Direction_Filter(m_options.Filter, true, azimuth)) return;
  // Only segments that passed the filters get this far, so rejected rows do not widen the box
  // either. The length is kept to spare cell_grid computing it for every node.
  Lineations.push_back({XY1.X, XY1.Y, XY2.X, XY2.Y, length});
  x_min = std::min({x_min, XY1.X, XY2.X});
  x_max = std::max({x_max, XY1.X, XY2.X});
  y_min = std::min({y_min, XY1.Y, XY2.Y});
  y_max = std::max({y_max, XY1.Y, XY2.Y});
}

// Every node's cell is one spacing wide, centred on the node; a segment
// counts for a cell when it crosses one of its edges.
bool TGU_LinGrid::cell_grid(TGrd& grid, bool lengths) {
  // With a spacing of 20 the cell of a node at 100 reaches from 90 to 110, where the next node's
  // cell begins.
  const double hx = grid.x_spacing / 2, hy = grid.y_spacing / 2;
  for (std::int32_t i = 0; i < grid.X_Nodes; ++i) {
    const double x = grid.X_Global(i);
    for (std::int32_t j = 0; j < grid.Y_Nodes; ++j) {
      const double y = grid.Y_Global(j);
      double value = 0;
      // Each segment is tested against each cell, so the time grows with nodes times segments. The
      // length measure adds the whole length, not the part inside the cell: a segment of 500 that
      // crosses three cells adds 500 to each.
      for (const TSegment& s : Lineations)
        if (Segment_Crosses_Rectangle(s.x1, s.y1, s.x2, s.y2, x - hx, y - hy, x + hx, y + hy))
          value += lengths ? s.length : 1;
      grid.Save_Node(i, j, value);
    }
    Zardoz_Progress(i + 1, grid.X_Nodes);
    // Cancel is looked at once per column of nodes; the half-filled grid is then dropped by
    // build_grid.
    if (Zardoz_Cancelled) return false;
  }
  return true;
}

bool TGU_LinGrid::intersection_grid(TGrd& grid) {
  const std::size_t count = Lineations.size();
  for (std::size_t a = 0; a < count; ++a) {
    const TSegment& s = Lineations[a];
    // Starting after a takes each pair once and never pairs a segment with itself: four segments
    // make six pairs.
    for (std::size_t b = a + 1; b < count; ++b) {
      const TSegment& t = Lineations[b];
      double x = 0, y = 0;
      if (!Segment_Intersection(x, y, s.x1, s.y1, s.x2, s.y2, t.x1, t.y1, t.x2, t.y2)) continue;
      const std::int32_t i = grid.X_Local(x), j = grid.Y_Local(y);
      // Crossings outside the grid are ignored; the index test must come before the node is read.
      if (i >= 0 && i < grid.X_Nodes && j >= 0 && j < grid.Y_Nodes) grid.Save_Node(i, j, grid.data[i][j] + 1);
    }
    Zardoz_Progress(static_cast<std::int64_t>(a + 1), static_cast<std::int64_t>(count));
    if (Zardoz_Cancelled) return false;
  }
  return true;
}

bool TGU_LinGrid::build_grid() {
  const TLineationGridOptions& o = m_options;
  // The segments' end points stand for the data points where the grid's
  // spacing is taken from their mean distance apart.
  TParticles ends;
  ends.Initialize(XYZ_Particles);
  std::int32_t id = 0;
  for (const TSegment& s : Lineations) {
    // Segment n supplies the points numbered 2n and 2n + 1.
    ends.Add_XYZ(id++, s.x1, s.y1, 0);
    ends.Add_XYZ(id++, s.x2, s.y2, 0);
  }
  ends.Finalize(1, false);
  if (!Determine_Grid_Dimensions(o.Grid_Size, ends, x_min, x_max, y_min, y_max)) return false;
  TGrd total;
  bool have = false;
  // Makes one measure's grid and adds it to total. A measure that is not included returns true so
  // that the chain below goes on; false means the filling was cancelled.
  const auto add = [&](const TLineationGridMeasure& measure, const char* line, auto&& fill) {
    if (!measure.Include) return true;
    Zardoz_Show_Line(line);
    TGrd grid;
    grid.AllocateNewGrid(Grid_Dimensions);
    grid.XY_Units = o.Output_XY_Units;
    if (!fill(grid)) return false;
    // Applied before the sum, so that each measure is rescaled and weighted by itself.
    apply_measure(grid, measure);
    if (!have) {
      // The first grid made becomes the total. Later ones are allocated with the same dimensions,
      // so equal indices mean the same node.
      total = std::move(grid);
      have = true;
      return true;
    }
    for (std::int32_t x = 0; x < total.X_Nodes; ++x)
      for (std::int32_t y = 0; y < total.Y_Nodes; ++y)
        total.Save_Node(x, y,
                        Is_No_Data(total.data[x][y]) || Is_No_Data(grid.data[x][y])
                            ? -1E27
                            : total.data[x][y] + grid.data[x][y]);
    return true;
  };
  // The chain stops at the first measure that fails, so nothing more is computed after a cancel
  // and no grid is saved.
  if (!add(o.Frequency, "Creating frequency grid ...", [&](TGrd& g) { return cell_grid(g, false); }) ||
      !add(o.Length, "Creating length grid ...", [&](TGrd& g) { return cell_grid(g, true); }) ||
      !add(o.Intersection, "Creating intersection grid ...", [&](TGrd& g) { return intersection_grid(g); })) {
    Abort();
    return false;
  }
  total.Reset_Range();
  for (std::int32_t x = 0; x < total.X_Nodes; ++x)
    for (std::int32_t y = 0; y < total.Y_Nodes; ++y) total.Node(x, y);
  return total.Save(o.Output_Grid);
}

void TGU_LinGrid::Finalize() {
  const TLineationGridOptions& o = m_options;
  Zardoz_Show_Line(Integer_To_Grouped_Text(static_cast<long long>(Lineations.size())) + " Total Lineations");
  if (Lineations.empty()) {
    Zardoz_Error("No lines were found in the data set.");
  } else if (!o.Frequency.Include && !o.Length.Include && !o.Intersection.Include) {
    Zardoz_Error("No grid is chosen: switch on the frequency, length or intersection grid.");
  } else {
    // On failure Written stays false and the base class's Finalize is not run; after the two
    // messages above it still is.
    if (!build_grid()) return;
    Written = true;
  }
  TDataGator::Finalize();
}
