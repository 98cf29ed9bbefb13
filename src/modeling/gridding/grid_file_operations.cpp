/*
 * Reads grid files, works on them node by node and in most cases saves the outcome to another
 * file. Operations that need just a node's own value run a function through one shared loop, while
 * resampling, clipping and two-grid math have loops of their own. Where two grids are read by the
 * same indexes, their lattices are compared first and a mismatch ends the operation before a
 * result is made. Null nodes need care throughout, since they are stored as huge negative numbers
 * that arithmetic would turn into defined values. Failure is mostly reported by a false return,
 * and the z range functions at the end report it through the name instead.
 */
#include "modeling/gridding/grid_file_operations.h"

#include <algorithm>
#include <filesystem>
#include <cmath>
#include <memory>
#include <vector>

#include "core/angles.h"
#include "core/ranges.h"
#include "core/text_conversions.h"
#include "core/zardoz.h"
#include "modeling/grid/grd.h"
#include "modeling/gridding/grid_compatibility.h"
#include "modeling/gridding/grid_smoothing.h"
#include "modeling/modeling_services.h"
#include "modeling/search/qtree.h"
#include "modeling/streams/point_streams.h"
#include "platform/portion_threads.h"

namespace {

constexpr double null_value = No_Data_Value;

inline bool is_null_grid_file_operations(double v) { return Is_No_Data(v); }

// Load gets a copy of the name, so the caller's constant string is not touched.
bool load(TGrd& grid, const std::string& file) {
  std::string name = file;
  return grid.Load(name, "");
}

// Columns count from 0 and progress from 1, so the last column reports columns of columns.
void column_progress(std::int32_t x, std::int32_t columns) { Zardoz_Progress(x + 1, columns); }

void project_grid(TGrd& grid) { Project_Grid(grid, null_value); }

// Applies f to every node of the input into a grid with its header, saves it.
template <typename F>
bool map_nodes(const std::string& input, const std::string& output, F f, bool progress) {
  // f is called for null nodes too, so each function passed in decides for itself what becomes of
  // them. Fault segments are not carried into the result, as the header copy leaves them out.
  TGrd source;
  if (!load(source, input)) return false;
  TGrd result;
  Copy_Grid_Header(source, result);
  for (std::int32_t x = 0; x < source.X_Nodes; ++x) {
    for (std::int32_t y = 0; y < source.Y_Nodes; ++y) result.Save_Node(x, y, f(source.data[x][y]));
    if (progress) column_progress(x, source.X_Nodes);
  }
  return result.Save(output);
}

}  // namespace

// The grid belongs to the caller and still holds the normalized nodes after the save. The result
// returned is that of Normalize.
bool normalize(TGrd& grid, const std::string& input, const std::string& output, double new_minimum,
               double new_maximum) {
  if (!load(grid, input)) return false;
  const bool result = grid.Normalize(new_minimum, new_maximum);
  grid.Save(output);
  return result;
}

void Project_Grid(TGrd& grid, double value) {
  const TModeling_Project_Dimensions d = Modeling_Services().Project_Dimensions();
  // Nodes lie on both edges, so n nodes span n - 1 spacings: 101 nodes at 10 from X_Min 500 end at
  // 1500.
  blok_type b{d.X_Min, d.X_Min + (d.x_nodes - 1) * d.x_spacing, d.x_spacing, d.x_nodes,
              d.Y_Min, d.Y_Min + (d.y_nodes - 1) * d.y_spacing, d.y_spacing, d.y_nodes};
  grid.AllocateNewGrid(b);
  grid.Initialize(value);
}

// The statistics come from a separate load of the input, finished before the caller's grid is
// filled, so the mean and deviation are those of the unchanged nodes.
bool standardize(TGrd& grid, const std::string& input, const std::string& output, double background_threshold,
                 bool background_to_zero, bool absolute_values) {
  TGrid_Statistics statistics;
  if (!Grid_File_Statistics(input, statistics)) return false;
  Zardoz_Show_Line("Standardizing grid ...");
  if (!load(grid, input)) return false;
  Standardize_Grid_Nodes(grid, statistics, background_threshold, background_to_zero, absolute_values);
  return grid.Save(output);
}

void Standardize_Grid_Nodes(TGrd& grid, const TGrid_Statistics& statistics, double background_threshold,
                            bool background_to_zero, bool absolute_values) {
  const double mean = statistics.Mean, deviation = statistics.Standard_Deviation;
  for (std::int32_t x = 0; x < grid.X_Nodes; ++x) {
    for (std::int32_t y = 0; y < grid.Y_Nodes; ++y) {
      const double v = grid.data[x][y];
      if (is_null_grid_file_operations(v)) continue;
      double z = (v - mean) / deviation;
      // The absolute value is taken before the threshold test, which decides whether strong lows
      // survive. With mean 10, deviation 2 and threshold 2, a node of 4 gives -3: as an absolute
      // value 3 it is kept, without that step it is background and becomes 0.
      if (absolute_values) z = std::fabs(z);
      if (background_to_zero && z < background_threshold) z = 0;
      grid.Save_Node(x, y, z);
    }
    column_progress(x, grid.X_Nodes);
  }
}

// Rounds to the nearest multiple of the interval; an interval of 0 leaves the nodes as they are.
// Under the default rounding mode ties go to the even multiple: with interval 5, 12.5 becomes 10
// and 17.5 becomes 20.
bool Round_Grid_File(const std::string& input, const std::string& output, double interval) {
  return map_nodes(
      input, output,
      // Both null markers stay null: a -9.99999E26 node rounded would come out a
      // defined value of about -1E27.
      [interval](double v) { return !Is_No_Data(v) && interval != 0 ? interval * std::nearbyint(v / interval) : v; },
      true);
}

// For each project node the whole source grid is scanned and the nearest defined node in each
// compass sector kept; these are then averaged by inverse squared distance. The sectors stop a
// cluster on one side from outweighing the other sides. The work grows with the product of the two
// node counts.
bool Resample_Grid_Sectored(const std::string& input, const std::string& output, std::int32_t sectors) {
  TGrd source;
  if (!load(source, input)) return false;
  TGrd result;
  project_grid(result);
  Zardoz_Show_Line("Resampling grid ...");
  sectors = std::clamp(sectors, 1, 360);
  // The clamp above keeps the width at 1 degree or more, so the division by it further down is
  // defined. With 7 sectors the width is 51 and they cover 357 degrees; bearings 357 to 359 give
  // index 7, which is cut back to 6.
  const int width = 360 / sectors;
  // One sector's nearest source node so far; d2 is its squared distance, and d2 and value mean
  // nothing until used is set.
  struct TSlot {
    bool used;
    double d2, value;
  };
  std::vector<TSlot> slots(static_cast<std::size_t>(sectors));
  // The stricter tolerance of the two lattices is used, so a fine source or a fine result both
  // keep neighbouring nodes apart.
  const double on_node = std::min(Node_Coincidence_Squared(source.x_spacing, source.y_spacing),
                                  Node_Coincidence_Squared(result.x_spacing, result.y_spacing));
  for (std::int32_t i = 0; i < result.X_Nodes; ++i) {
    const double px = result.X_Global(i);
    for (std::int32_t j = 0; j < result.Y_Nodes; ++j) {
      const double py = result.Y_Global(j);
      std::fill(slots.begin(), slots.end(), TSlot{false, 0, 0});
      bool exact = false;
      double exact_value = 0;
      // A coincident node ends the whole scan: the break leaves the inner loop and the flag stops
      // the outer one.
      for (std::int32_t x = 0; x < source.X_Nodes && !exact; ++x)
        for (std::int32_t y = 0; y < source.Y_Nodes; ++y) {
          const double v = source.data[x][y];
          if (is_null_grid_file_operations(v)) continue;
          const double qx = source.X_Global(x), qy = source.Y_Global(y);
          const double d2 = (qx - px) * (qx - px) + (qy - py) * (qy - py);
          if (d2 <= on_node) {
            exact = true;
            exact_value = v;
            break;
          }
          // A bearing that rounds to 360 is north, and the few degrees that
          // whole sectors leave before north belong to the last one: a node
          // just west of north is as much a neighbour as one just east.
          const int azimuth = static_cast<int>(std::nearbyint(Azimuth_Between_Points(px, py, qx, qy))) % 360;
          const int k = std::min(azimuth / width, sectors - 1);
          TSlot& slot = slots[static_cast<std::size_t>(k)];
          // The strict comparison keeps the first node scanned when two in a sector are equally
          // far.
          if (!slot.used || d2 < slot.d2) slot = {true, d2, v};
        }
      if (exact) {
        result.Save_Node(i, j, exact_value);
        continue;
      }
      double sum = 0, weights = 0;
      bool any = false;
      for (const TSlot& slot : slots) {
        if (!slot.used) continue;
        any = true;
        // No division by zero here, since nodes within on_node were taken as exact. Values 10 at
        // d2 = 1 and 20 at d2 = 4 give (10 + 5) / 1.25 = 12.
        sum += slot.value / slot.d2;
        weights += 1 / slot.d2;
      }
      // Very small weights count as no data: a single neighbour 1E6 units away weighs 1E-12 and
      // leaves the node null.
      result.Save_Node(i, j, !any || std::fabs(weights) <= 1E-12 ? null_value : sum / weights);
    }
    column_progress(i, result.X_Nodes);
  }
  return result.Save(output);
}

// Puts the source nodes in a quadtree and weights the neighbours found for each project node by
// inverse squared distance. The source grid lives in an inner block, so it is gone before the
// result is allocated; its limits are copied out for the outside test.
bool Resample_Grid_Quadtree(const std::string& input, const std::string& output, std::int32_t points,
                            double outside_value, bool interpolate_outside) {
  std::unique_ptr<TQTree> tree;
  double x_min, x_max, y_min, y_max;
  {
    TGrd source;
    if (!load(source, input)) return false;
    x_min = source.X_Min;
    x_max = source.X_Max;
    y_min = source.Y_Min;
    y_max = source.Y_Max;
    tree = std::make_unique<TQTree>(QTree_Make_Rect(x_min, y_max, x_max, y_min));
    // Null nodes go into the tree as well, so the neighbours found may include some; they are
    // passed over when weighting.
    for (std::int32_t x = 0; x < source.X_Nodes; ++x)
      for (std::int32_t y = 0; y < source.Y_Nodes; ++y)
        tree->AddPoint({source.X_Global(x), source.Y_Global(y)}, source.data[x][y]);
  }
  TGrd result;
  project_grid(result);
  Zardoz_Show_Line("Resampling grid ...");
  TXYNodeArray found;
  for (std::int32_t i = 0; i < result.X_Nodes; ++i) {
    const double px = result.X_Global(i);
    for (std::int32_t j = 0; j < result.Y_Nodes; ++j) {
      const double py = result.Y_Global(j);
      // Nodes exactly on the source's edge count as inside. With interpolate_outside set, nodes
      // beyond the edge are estimated from the neighbours found like the others.
      if (!interpolate_outside && (px < x_min || px > x_max || py < y_min || py > y_max)) {
        result.Save_Node(i, j, outside_value);
        continue;
      }
      const std::int32_t count = tree->FindPoints(points, {px, py}, found);
      if (count == 0) {
        result.Save_Node(i, j, null_value);
        continue;
      }
      // A null source node at this very place is not copied: the project node is then estimated
      // from the defined neighbours among those found.
      if (found[0].Distance <= 1E-7 && !is_null_grid_file_operations(found[0].Z)) {
        result.Save_Node(i, j, found[0].Z);
        continue;
      }
      double sum = 0, weights = 0;
      for (std::int32_t k = 0; k < count; ++k) {
        const TXYNode& node = found[static_cast<std::size_t>(k)];
        if (is_null_grid_file_operations(node.Z)) continue;
        // Distance is a plain distance here, not a squared one as in the sectored version.
        const double w = 1 / (node.Distance * node.Distance);
        sum += node.Z * w;
        weights += w;
      }
      // When the neighbours found are all null, the weights stay 0 and the node becomes null.
      result.Save_Node(i, j, std::fabs(weights) <= 1E-12 ? null_value : sum / weights);
    }
    column_progress(i, result.X_Nodes);
  }
  return result.Save(output);
}

// Adds up the node values in four distance bands, for cut-offs given in ascending order. The first
// cut-off not exceeded takes the node: with 50, 100 and 200, a distance of 100 goes to sum2 and
// 201 to sum4. The sums are left untouched when it returns false.
bool Grid_Distance_Qualification(const std::string& value_grid, const std::string& distance_grid, double cutoff1,
                                 double cutoff2, double cutoff3, double& sum1, double& sum2, double& sum3,
                                 double& sum4) {
  Zardoz_Show_Line("Performing distance qualifications ...");
  TGrd values, distances;
  if (!load(values, value_grid) || !load(distances, distance_grid)) return false;
  // Distances are read by the value grid's node indexes: on another lattice
  // they would belong to other places.
  if (!Grids_Same_XY(values, value_grid, distances, distance_grid)) return false;
  sum1 = sum2 = sum3 = sum4 = 0;
  for (std::int32_t x = 0; x < values.X_Nodes; ++x)
    for (std::int32_t y = 0; y < values.Y_Nodes; ++y) {
      const double d = distances.Node(x, y);
      // Negative values count as 0, and so do null ones, which are stored as huge negative numbers
      // and would swamp the sum.
      const double v = std::max(values.data[x][y], 0.0);
      // A node without a known distance to the samples is not proven: the
      // null value would otherwise pass every cut-off.
      if (Is_No_Data(d))
        sum4 += v;
      else if (d <= cutoff1)
        sum1 += v;
      else if (d <= cutoff2)
        sum2 += v;
      else if (d <= cutoff3)
        sum3 += v;
      else
        sum4 += v;
    }
  return true;
}

bool Grid_File_Statistics(const std::string& file, TGrid_Statistics& statistics) {
  Zardoz_Show_Line("Evaluating " + file + " grid statistics...");
  TGrd grid;
  if (!load(grid, file)) return false;
  statistics = Compute_Grid_Statistics(grid);
  return true;
}

bool Smooth_Grid_File(const std::string& input, const std::string& output, std::int32_t filter_size,
                      std::int32_t passes, std::int32_t threads) {
  Zardoz_Show_Line("Smoothing grid ...");
  // One pass reads the file's nodes a band at a time as it writes the
  // output's, so that writing the output to disk overlaps reading the input.
  if (passes == 1 && Stream_Smoothed_Grid_File(input, output, filter_size, threads)) return true;
  TGrd grid;
  // Decoded and encoded on the threads too: the file and the nodes are the
  // same for any number.
  std::string name = input;
  if (!grid.Load(name, "", threads)) return false;
  return Save_Smoothed_Grid(grid, filter_size, passes, threads, output);
}

// Operation 1 puts a constant inside the polygon and 2 one outside; 3 takes the inside nodes from
// inner_grid and 4 the outside nodes from outer_grid. Other numbers copy the input unchanged.
bool Clip_Grid_By_Polygon(const std::string& input, const std::string& output, const std::string& polygon_table,
                          const std::string& outer_grid, const std::string& inner_grid, double outer_replacement,
                          double inner_replacement, std::int32_t operation) {
  Zardoz_Show_Line("Clipping grid model ...");
  // The polygon decides inside and outside as the block-model and surface
  // polygon filters do (its vertices nudged outward by a relative 1E-11), so
  // that one polygon clips a grid and a block model on the same lattice
  // alike, also where its edges run through nodes. A table that cannot be
  // read raises, so that nothing is clipped by a polygon that is not there.
  polystream_object polygon;
  for (const xy_type& vertex : Modeling_Services().Read_Polygon_Table(polygon_table))
    polygon.add_point(vertex.x, vertex.y);
  // The vertices are moved before the bounding rectangle is computed, so that the rectangle fits
  // the moved outline.
  polygon.add_tiny_random_numbers_to_vertex_coordinates();
  polygon.compute_dimensions_of_bounding_rectangle();
  TGrd source, inner, outer;
  if (!load(source, input)) return false;
  // A replacement grid is loaded just for the operation that reads it, so the other name may be
  // left blank.
  if (operation == 3 && !load(inner, inner_grid)) return false;
  if (operation == 4 && !load(outer, outer_grid)) return false;
  // The replacement grid is read node for node by the input's indexes: on
  // another lattice those nodes would lie elsewhere.
  if (operation == 3 && !Grids_Same_XY(source, input, inner, inner_grid)) return false;
  if (operation == 4 && !Grids_Same_XY(source, input, outer, outer_grid)) return false;
  TGrd result;
  Copy_Grid_Header(source, result);
  for (std::int32_t x = 0; x < source.X_Nodes; ++x) {
    for (std::int32_t y = 0; y < source.Y_Nodes; ++y) {
      const bool inside = polygon.Inside(source.X_Global(x), source.Y_Global(y));
      double v = source.data[x][y];
      if (inside && operation == 1) v = inner_replacement;
      if (inside && operation == 3) v = inner.Node(x, y);
      if (!inside && operation == 2) v = outer_replacement;
      if (!inside && operation == 4) v = outer.Node(x, y);
      result.Save_Node(x, y, v);
    }
    column_progress(x, source.X_Nodes);
  }
  // Faults need this separate step, because Copy_Grid_Header does not bring them over.
  result.copy_faults(&source);
  return result.Save(output);
}

// Nulls are passed through, as their absolute value would be a defined node of about 1E27.
bool Grid_Absolute_Value(const std::string& input, const std::string& output) {
  Zardoz_Show_Line("Computing absolute values of grid nodes ...");
  return map_nodes(
      input, output, [](double v) { return Is_No_Data(v) ? v : std::fabs(v); }, false);
}

// The number selects the formula; 13 and 14 are 2 and 4 with the operands swapped, and an unlisted
// number gives 0. The polynomial is read for operation 5 alone and needs five coefficients,
// constant term first: 1, 2, 0, 0, 0 at v = 3 gives 7.
double Grid_Constant_Math_Value(std::int32_t operation, double v, double c, const double* polynomial) {
  switch (operation) {
    case 1:
      return v + c;
    case 2:
      return v - c;
    case 3:
      return v * c;
    case 4:
      return v / c;
    case 5:
      return polynomial[0] + polynomial[1] * v + polynomial[2] * v * v + polynomial[3] * v * v * v +
             polynomial[4] * v * v * v * v;
    case 13:
      return c - v;
    case 14:
      return c / v;
    default:
      return 0;
  }
}

bool Grid_Constant_Math(std::int32_t operation, const std::string& input, const std::string& output, double constant,
                        const std::array<double, 5>& polynomial) {
  Zardoz_Show_Line("Performing grid & constant math ...");
  // Tested before the input is read, so a refused division writes no output file.
  if (operation == 4 && std::fabs(constant) <= 1E-12) {
    Zardoz_Error("Can't divide by zero.", 0);
    return false;
  }
  return map_nodes(
      input, output,
      [&](double v) {
        if (is_null_grid_file_operations(v)) return v;
        const double r = Grid_Constant_Math_Value(operation, v, constant, polynomial.data());
        // Infinite or undefined results become null, for example c / v at a node of 0 under
        // operation 14.
        return std::isfinite(r) ? r : null_value;
      },
      false);
}

void Grid_Density_Nodes(TGrd& grid, double density_factor) {
  // The factor is cell area times density: spacings of 10 and 20 with 2.5 give 500, so a node of 3
  // becomes 1500. The grid is changed in place, and a second call would scale it again.
  const double factor = grid.x_spacing * grid.y_spacing * density_factor;
  grid.Reset_Range();
  for (std::int32_t x = 0; x < grid.X_Nodes; ++x) {
    double* column = grid.data[x];
    // Every null counts, -9.99999E26 as well as -1E27: a null scaled by a
    // cell area would become a huge defined value.
    for (std::int32_t y = 0; y < grid.Y_Nodes; ++y)
      if (!Is_No_Data(column[y])) grid.Save_Node(x, y, column[y] * factor);
  }
}

bool Grid_Density_Conversion(const std::string& input, const std::string& output, double density_factor) {
  Zardoz_Show_Line("Performing density conversion ...");
  TGrd source;
  if (!load(source, input)) return false;
  TGrd result;
  Copy_Grid_Header(source, result);
  // The nodes are copied first because the scaling passes over nulls; without the copy those would
  // stay at the 0.0 of a new grid.
  result.CopyData(source.data);
  Grid_Density_Nodes(result, density_factor);
  return result.Save(output);
}

// Operations 10 to 12 give 1 or 0. For 10 (both) and 11 (either) a value counts as true when it is
// within 1E-7 of 1; 12 compares the two values themselves, so 2 and 3 give 1. Division by a value
// within 1E-12 of zero gives 0, as does an unlisted number.
double Grid_Grid_Math_Value(std::int32_t operation, double a, double b) {
  switch (operation) {
    case 1:
      return a + b;
    case 2:
      return a - b;
    case 3:
      return a * b;
    case 4:
      return std::fabs(b) <= 1E-12 ? 0 : a / b;
    case 6:
      return (a + b) / 2;
    case 7:
      return std::fabs(a - b);
    case 8:
      return a > b ? a : b;
    case 9:
      return a >= b ? b : a;
    case 10:
      return std::fabs(a - 1) <= 1E-7 && std::fabs(b - 1) <= 1E-7 ? 1 : 0;
    case 11:
      return std::fabs(a - 1) <= 1E-7 || std::fabs(b - 1) <= 1E-7 ? 1 : 0;
    case 12:
      return std::fabs(a - b) <= 1E-7 ? 0 : 1;
    default:
      return 0;
  }
}

// null_rule decides what happens when a node is null in either grid. Rule 0 makes the result null
// and rule 1 makes it null_replacement. Rules 2, 3 and 4 put 0, 1 or null_replacement in place of
// a single null operand and still compute, but give null where both are null. With addition, null
// and 5 give null under rule 0, 5 under rule 2 and 6 under rule 3.
bool Grid_Grid_Math(std::int32_t operation, const std::string& grid_a, const std::string& grid_b,
                    std::int32_t null_rule, const std::string& grid_c, double null_replacement) {
  Zardoz_Show_Line("Performing grid math ...");
  double replacement = null_value;
  if (null_rule == 1 || null_rule == 4) replacement = null_replacement;
  if (null_rule == 2) replacement = 0;
  if (null_rule == 3) replacement = 1;
  // An unknown rule falls back to 0, so nulls spread to the result.
  if (null_rule < 0 || null_rule > 4) null_rule = 0;
  TGrd a, b;
  if (!load(a, grid_a) || !load(b, grid_b)) return false;
  if (!Grids_Same_XY(a, grid_a, b, grid_b)) return false;
  TGrd c;
  Copy_Grid_Header(a, c);
  for (std::int32_t x = 0; x < a.X_Nodes; ++x)
    for (std::int32_t y = 0; y < a.Y_Nodes; ++y) {
      double va = a.data[x][y], vb = b.data[x][y];
      const bool null_a = is_null_grid_file_operations(va), null_b = is_null_grid_file_operations(vb);
      if (null_a || null_b) {
        if (null_rule == 0) {
          c.Save_Node(x, y, null_value);
          continue;
        }
        if (null_rule == 1 || (null_a && null_b)) {
          c.Save_Node(x, y, null_rule == 1 ? replacement : null_value);
          continue;
        }
        if (null_a) va = replacement;
        if (null_b) vb = replacement;
      }
      c.Save_Node(x, y, Grid_Grid_Math_Value(operation, va, vb));
    }
  // The inputs are no longer needed once c is filled, and they are emptied before the save.
  a = TGrd();
  b = TGrd();
  return c.Save(grid_c);
}

bool Grid_Range_Filter(const std::string& input, const std::string& output, bool low_pass, double low_threshold,
                       double low_replacement, bool high_pass, double high_threshold, double high_replacement) {
  Zardoz_Show_Line("Performing grid filtering ...");
  return map_nodes(
      input, output,
      [&](double v) {
        if (is_null_grid_file_operations(v)) return v;
        // The two tests run in order, so the second sees the first one's replacement. With low
        // pass 100 replaced by 0 and high pass 10 replaced by 10, a node of 150 becomes 0 and then
        // 10. Values equal to a threshold are kept.
        if (low_pass && v > low_threshold) v = low_replacement;
        if (high_pass && v < high_threshold) v = high_replacement;
        return v;
      },
      false);
}

// Both limits belong to the range. Nulls are compared like other numbers, so with an ordinary
// minimum they fall below it and receive false_value.
bool Grid_Boolean_Filter(const std::string& input, const std::string& output, double minimum, double maximum,
                         double true_value, double false_value) {
  Zardoz_Show_Line("Performing boolean grid filtering ...");
  return map_nodes(
      input, output, [&](double v) { return minimum <= v && v <= maximum ? true_value : false_value; }, false);
}

namespace {

// The range of the defined nodes, a part of the columns a thread.
void defined_node_range(const TGrd& grid, std::int32_t threads, double& minimum, double& maximum) {
  const auto columns = static_cast<std::size_t>(std::max(grid.X_Nodes, 0));
  // Each part gets at least 64 columns where there is more than one: 640 columns on 16 threads
  // make 10 parts, 100 columns a single one.
  const auto parts = static_cast<std::int32_t>(std::clamp<std::size_t>(columns / 64, 1, std::max(threads, 1)));
  std::vector<std::pair<double, double>> ranges(static_cast<std::size_t>(parts), {1E27, -1E27});
  platform::Run_Portions_On_Threads(parts, ranges.size(), [&](std::size_t k) {
    const auto [first, last] = platform::Part_Range(columns, parts, static_cast<std::int32_t>(k));
    double low = 1E27, high = -1E27;
    for (std::size_t x = first; x < last; ++x) {
      const double* column = grid.data[static_cast<std::int32_t>(x)];
      for (std::int32_t y = 0; y < grid.Y_Nodes; ++y) {
        const double v = column[y];
        if (Is_No_Data(v)) continue;
        low = std::min(low, v);
        high = std::max(high, v);
      }
    }
    // Each part writes its own entry, once, so no lock is needed; the entries are merged after the
    // run.
    ranges[k] = {low, high};
  });
  // If the grid has no defined node these starting values remain, and the minimum is then above
  // the maximum.
  minimum = 1E27;
  maximum = -1E27;
  for (const auto& [low, high] : ranges) {
    minimum = std::min(minimum, low);
    maximum = std::max(maximum, high);
  }
}

void show_z_range(double minimum, double maximum) {
  Zardoz_Show_Line("   Z_min = " + Real_To_Text(6, minimum));
  Zardoz_Show_Line("   Z_max = " + Real_To_Text(6, maximum));
}

}  // namespace

void Scan_Grid_Z_Range(const std::string& file, double& minimum, double& maximum, std::string& name,
                       std::int32_t threads) {
  Zardoz_Show_Line("Scanning " + file + " to determine z range ...");
  // A file as saved is read through without holding its nodes; any other
  // (a previous version's, a damaged one) is loaded, which converts it or
  // says what is wrong.
  double low = 1E27, high = -1E27;
  if (std::filesystem::exists(file) && Read_Grid_File_Z_Range(file, low, high, threads)) {
    minimum = low;
    maximum = high;
    show_z_range(minimum, maximum);
    name = file;
    return;
  }
  TGrd grid;
  Load_Grid_Z_Range(file, grid, minimum, maximum, name, threads);
}

// Success is told by the name: it is set to the file on success and cleared when the load fails,
// with minimum and maximum then left as they were. The grid stays loaded for the caller.
void Load_Grid_Z_Range(const std::string& file, TGrd& grid, double& minimum, double& maximum, std::string& name,
                       std::int32_t threads) {
  std::string loaded = file;
  if (!grid.Load(loaded, "", threads)) {
    name.clear();
    return;
  }
  defined_node_range(grid, threads, minimum, maximum);
  show_z_range(minimum, maximum);
  name = file;
}
