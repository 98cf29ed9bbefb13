/*
 * Implements the grid of nodes: allocating and filling it, statistics and rescaling, and the fault
 * lines that go with it. Nodes lie column by column in one block, data[x][y], and most loops
 * follow that order. Nodes without a value are skipped in the statistics, the centre of mass and
 * the rescaling. Units for new grids come from the project or from a pair of file-wide variables
 * that TGridding_Units_Scope sets for the length of a run.
 */
#include "modeling/grid/grd.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>
#include <stdexcept>

#include "platform/errors/ov_error.h"
#include "core/plane_geometry.h"
#include "core/ranges.h"
#include "core/zardoz.h"
#include "modeling/modeling_services.h"
#include "platform/portion_threads.h"

std::int32_t TGrd::nearest_index(double ratio) {
  // Under the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
  const double index = std::nearbyint(ratio);
  // Far-away or undefined coordinates become an index outside every lattice.
  if (!(index >= -2147483647.0 && index <= 2147483647.0)) return ratio > 0 ? 2147483647 : -1;
  return static_cast<std::int32_t>(index);
}

void TGrd::allocate_nodes(bool zeroed) {
  try {
    // Negative counts are refused before they reach the resize calls; the exception is caught
    // below and leaves as an EOvError like the others.
    if (X_Nodes < 0 || Y_Nodes < 0) throw std::length_error("Invalid node count");
    if (zeroed) {
      data.Resize(X_Nodes, Y_Nodes, 0.0);
    } else {
      data.Resize_Unset(X_Nodes, Y_Nodes);
    }
  } catch (const std::bad_alloc&) {
    throw EOvError("Out of memory - creating grid");
  } catch (const std::length_error& error) {
    throw EOvError(std::string(error.what()) + " - creating grid");
  }
}

namespace {
// These are shared by the whole program and carry no lock.
TOV_Units gridding_xy_units = Units_Undefined;
TOV_Units gridding_z_units = Units_Undefined;
}  // namespace

// Remembers the previous units and the destructor puts them back, also when an exception ends the
// run. Scopes may be nested as long as they end in reverse order, which local variables do by
// themselves.
TGridding_Units_Scope::TGridding_Units_Scope(TOV_Units xy_units, TOV_Units z_units)
    : m_xy(gridding_xy_units), m_z(gridding_z_units) {
  gridding_xy_units = xy_units;
  gridding_z_units = z_units;
}

TGridding_Units_Scope::~TGridding_Units_Scope() {
  gridding_xy_units = m_xy;
  gridding_z_units = m_z;
}

void TGrd::AllocateNewGrid(const blok_type& dimensions, bool values_follow) {
  X_Min = dimensions.x_min;
  X_Max = dimensions.x_max;
  X_Nodes = dimensions.x_nodes;
  x_spacing = dimensions.x_spacing;
  Y_Min = dimensions.y_min;
  Y_Max = dimensions.y_max;
  Y_Nodes = dimensions.y_nodes;
  y_spacing = dimensions.y_spacing;
  // The node counts must be set before this, since allocate_nodes takes the size from them. With
  // values_follow the nodes are left unset, and the caller has to write each one before it is
  // read.
  allocate_nodes(!values_follow);
  Reset_Range();
  // A grid made by a gridding run is in the units of its points.
  if (XY_Units == Units_Undefined) XY_Units = gridding_xy_units;
  if (Z_Units == Units_Undefined) Z_Units = gridding_z_units;
}

void TGrd::Initialize(double default_value, std::int32_t threads) {
  const TModeling_Project_Units project = Modeling_Services().Project_Units();
  XY_Units = project.Out_XY_Units == Units_Undefined ? gridding_xy_units : project.Out_XY_Units;
  switch (XY_Units) {
    case XY_LCS_Feet:
    case XY_SPC_Feet:
    case XY_UTM_Feet:
      Z_Units = Linear_Feet;
      break;
    case XY_LCS_Meters:
    case XY_SPC_Meters:
    case XY_UTM_Meters:
      Z_Units = Linear_Meters;
      break;
    default:
      break;  // other kinds say nothing about elevations
  }
  // Without project units the elevation unit of the gridding run wins over the one derived from
  // the horizontal unit above.
  if (project.Out_XY_Units == Units_Undefined && gridding_z_units != Units_Undefined) Z_Units = gridding_z_units;
  LCS_Lon = project.LCS_Origin.x;
  LCS_Lat = project.LCS_Origin.y;
  SPC_Zone = project.SPC_Zone;
  UTM_Datum = project.UTM_Datum;
  UTM_Zone = project.UTM_Zone;
  // Every node is written below: the nodes need no zeroing first.
  if (data.Columns() != X_Nodes || data.Rows() != Y_Nodes) allocate_nodes(false);
  if (X_Nodes <= 0 || Y_Nodes <= 0) return;
  // An infinite or NaN default is stored as the null value, so it cannot spread through later
  // sums.
  const double stored = std::isfinite(default_value) ? default_value : -1E27;
  widen(stored);
  // Whole columns, one stretch of memory each, a part per thread; a small
  // grid is not worth a thread.
  constexpr std::size_t nodes_per_thread = std::size_t{1} << 18;
  // One part per full 262144 nodes, at least one, and no more than the threads or the columns. A
  // grid of 1000 by 1000 gives 3 parts with 8 threads, one of 500 by 500 a single part. The early
  // return above keeps X_Nodes at 1 or more, which clamp needs for its bounds.
  const auto parts = static_cast<std::int32_t>(std::clamp<std::size_t>(
      data.Size() / nodes_per_thread, 1, static_cast<std::size_t>(std::clamp(threads, 1, X_Nodes))));
  platform::Run_Portions_On_Threads(parts, static_cast<std::size_t>(parts), [&](std::size_t k) {
    const auto [first, last] =
        platform::Part_Range(static_cast<std::size_t>(X_Nodes), parts, static_cast<std::int32_t>(k));
    // Columns follow each other in memory, so one fill covers the whole part. The parts share no
    // column, which is why the threads need no lock.
    std::fill(data[static_cast<std::int32_t>(first)],
              data[static_cast<std::int32_t>(first)] + (last - first) * static_cast<std::size_t>(Y_Nodes), stored);
  });
}

// The source must have at least as many columns and rows as this grid, for no size is checked
// here. The stored range is not updated.
void TGrd::CopyData(const TGridData& source) {
  for (std::int32_t x = 0; x < X_Nodes; ++x) {
    const double* from = source[x];
    double* to = data[x];
    for (std::int32_t y = 0; y < Y_Nodes; ++y) to[y] = from[y];
  }
}

// An empty grid counts as uniform. Null nodes are compared as the numbers they hold, so a grid of
// fives with one null is not uniform.
bool TGrd::AllValuesEqual() const {
  if (data.Empty()) return true;
  const double first = data[0][0];
  for (std::size_t i = 0; i < data.Size(); ++i) {
    const double value = data.Data()[i];
    // NaN counts as equal: only a definite difference ends the test.
    if (value < first || value > first) return false;
  }
  return true;
}

// Averages the node positions weighted by their values: a value of 1 at x = 0 and of 3 at x = 10
// give 30 / 4 = 7.5.
bool TGrd::CenterOfMass(double& x, double& y) const {
  if (data.Empty()) return false;
  double sum = 0, sum_x = 0, sum_y = 0;
  for (std::int32_t i = 0; i < X_Nodes; ++i) {
    const double node_x = X_Global(i);
    const double* column = data[i];
    for (std::int32_t j = 0; j < Y_Nodes; ++j) {
      const double value = column[j];
      if (Is_No_Data(value)) continue;
      sum += value;
      sum_x += value * node_x;
      sum_y += value * Y_Global(j);
    }
  }
  // Negative values can cancel positive ones, and dividing by a sum near zero would throw the
  // centre far away. In that case x and y are left as they were.
  if (std::fabs(sum) <= 1E-7) return false;
  x = sum_x / sum;
  y = sum_y / sum;
  return true;
}

TGrid_Statistics Compute_Grid_Statistics(const TGrd& grid) {
  TGrid_Statistics s;
  s.Cell_Area = grid.x_spacing * grid.y_spacing;
  for (std::int32_t x = 0; x < grid.X_Nodes; ++x) {
    const double* column = grid.data[x];
    for (std::int32_t y = 0; y < grid.Y_Nodes; ++y) {
      const double value = column[y];
      if (Is_No_Data(value)) {
        ++s.Null_Count;
        continue;
      }
      s.Sum += value;
      ++s.Defined_Count;
      s.Volume += value * s.Cell_Area;
      if (value < s.Minimum) s.Minimum = value;
      if (value > s.Maximum) s.Maximum = value;
      // Values up to 1E-8 are treated as zero and do not become the smallest positive one.
      if (value > 1E-8 && value < s.Smallest_Positive) s.Smallest_Positive = value;
    }
  }
  s.Mean = s.Sum / static_cast<double>(s.Defined_Count);
  Zardoz_Show_Line("Computing standard deviation ...");
  double squares = 0;
  // A second pass is needed because the deviations are taken from the finished mean. The divisor
  // is the count less one: 2, 4 and 6 have mean 4, squares adding to 8 and a deviation of 2.
  for (std::int32_t x = 0; x < grid.X_Nodes; ++x) {
    const double* column = grid.data[x];
    for (std::int32_t y = 0; y < grid.Y_Nodes; ++y)
      if (!Is_No_Data(column[y])) squares += (column[y] - s.Mean) * (column[y] - s.Mean);
  }
  s.Standard_Deviation = std::sqrt(std::fabs(squares / static_cast<double>(s.Defined_Count - 1)));
  return s;
}

bool TGrd::Normalize(double new_min, double new_max) {
  // Taken before any node changes, because the nodes are overwritten in place and the scaling
  // needs the old minimum and range throughout.
  const TGrid_Statistics statistics = Compute_Grid_Statistics(*this);
  const double minimum = statistics.Minimum;
  const double input_range = std::fabs(statistics.Maximum - minimum);
  const double output_range = std::fabs(new_max - new_min);
  Zardoz_Show_Line("Normalizing grid ...");
  Reset_Range();
  for (std::int32_t x = 0; x < X_Nodes; ++x) {
    Zardoz_Progress(x, X_Nodes);
    double* column = data[x];
    for (std::int32_t y = 0; y < Y_Nodes; ++y) {
      const double value = column[y];
      if (Is_No_Data(value)) continue;
      // Equal nodes give 0/0 here, and Save_Node makes that a null node.
      const double c = (value - minimum) / input_range;
      // A new_max below new_min turns the grid upside down. For nodes from 10 to 30, a node of 20
      // has c = 0.5; scaled to 0 and 8 it gives 4, and scaled to 100 and 0 the node of 30 gives 0.
      Save_Node(x, y, new_max > new_min ? new_min + c * output_range : new_min - c * output_range);
    }
  }
  // The range is built again from the nodes as stored, so that it describes the rescaled grid.
  Reset_Range();
  for (std::size_t i = 0; i < data.Size(); ++i) widen(data.Data()[i]);
  return true;
}

bool TGrd::load_fault_segments(const TFault_Options& options) {
  const std::string& name = options.Table;
  IModeling_Services& project = Modeling_Services();
  // A missing table is refused before anything is assigned, so the grid keeps its earlier faults
  // and multiplier. An empty table is noticed only after both have been replaced.
  if (!project.Fault_Table_Exists(name)) {
    Zardoz_Error("The fault table [" + name + "] does not exist.");
    return false;
  }
  fault_multiplier = options.Multiplier;
  Zardoz_Show_Line("Opening the fault table [" + name + "]...");
  faults = project.Read_Fault_Table(name);
  if (faults.empty()) {
    Zardoz_Error("The fault table [" + name + "] does not contain any data.");
    return false;
  }
  Zardoz_Show_Line("Done loading fault segments.");
  return true;
}

bool TGrd::line_intersects_fault(const xy_line_type& segment, double& x, double& y) const {
  // The search stops at the first crossing in table order, so x and y need not be the crossing
  // nearest to the start of the segment.
  for (const xy_line_type& fault : faults)
    if (Segment_Intersection(x, y, segment.x1, segment.y1, segment.x2, segment.y2, fault.x1, fault.y1, fault.x2,
                             fault.y2))
      return true;
  return false;
}

bool TGrd::line_intersects_fault(double x1, double y1, double x2, double y2) const {
  double x = 0, y = 0;
  return line_intersects_fault(xy_line_type{x1, y1, x2, y2}, x, y);
}

// A null source leaves this grid without faults but with its old multiplier. The list is cleared
// first, so from must be a different grid.
bool TGrd::copy_faults(const TGrd* from) {
  faults.clear();
  if (!from) return false;
  faults = from->faults;
  fault_multiplier = from->fault_multiplier;
  return true;
}
