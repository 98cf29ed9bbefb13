/*
 * Loads block models, recomputes their voxel values by a rule and saves the result, or reads them
 * for a report or a histogram. Most operations hand a rule to transform, which overwrites the
 * first loaded model in memory, so the output carries that model's lattice and header; map_file
 * shortens this for rules that need the value alone. Nulls are large negative numbers kept among
 * the values, so a rule has to decide about them before it does arithmetic. Loading and lattice
 * checks come before the walk and saving comes last, so a failed load leaves the output model
 * unwritten. The merge instead fills a third model, column by column, from two others.
 */
#include "modeling/block/solid_operations.h"

#include <cmath>
#include <functional>

#include "core/angles.h"
#include "core/date_time.h"
#include "core/plane_orientation.h"
#include "core/ranges.h"
#include "core/statistics_report.h"
#include "core/zardoz.h"
#include "modeling/block/block_stats.h"
#include "modeling/block/solid.h"
#include "modeling/block/solid_file_access.h"
#include "modeling/block/solid_compatibility.h"
#include "modeling/grid/grd.h"
#include "modeling/streams/point_streams.h"

namespace {

using solid_files::Null_Value;
using solid_files::is_null;
using solid_files::load;
using solid_files::load_grid;

// Walks every voxel (x outer, z inner) and stores what the rule makes of
// it, moving the gauge once per x index after the progress line.
void transform(TSolid& solid, const std::string& progress_line,
               const std::function<double(std::int32_t, std::int32_t, std::int32_t, double)>& rule) {
  // Values are rewritten in place, so a rule must not look at other nodes of the same model: those
  // earlier in the walk already hold new values. A rule works in double precision and its result
  // is narrowed to single when stored.
  Zardoz_Show_Line(progress_line);
  for (std::int32_t x = 0; x < solid.X_Nodes; ++x) {
    for (std::int32_t y = 0; y < solid.Y_Nodes; ++y)
      for (std::int32_t z = 0; z < solid.Z_Nodes; ++z)
        solid.Save_Node(x, y, z, static_cast<float>(rule(x, y, z, solid.model[x][y][z])));
    Zardoz_Progress(x + 1, solid.X_Nodes);
  }
}

// One model in, one model out, a rule per voxel value.
bool map_file(const std::string& input, const std::string& output, const std::string& progress_line,
              const std::function<double(double)>& rule) {
  TSolid solid;
  if (!load(input, solid)) return false;
  // The adapter drops the three indices, so these rules cannot depend on where a voxel lies.
  transform(solid, progress_line, [&](std::int32_t, std::int32_t, std::int32_t, double v) { return rule(v); });
  return solid.save_model(output);
}

// A quotient whose divisor is zero is null rather than an infinity.
double divide(double a, double b) { return b == 0 ? Null_Value : a / b; }

// Flags are stored in single precision and matched within 1E-7. That is tight: the next single
// below 1 (1 - 6E-8) still counts as one, the next above it (1 + 1.2E-7) does not.
bool is_one(double v) { return std::fabs(1 - v) <= 1E-7; }

// Expects both values to be non-null; Solid_Solid_Math tests them first. The codes are not those
// of Solid_Constant_Math: 5, 13 and 14 have no case here and return a.
double solid_solid_value(std::int32_t operation, double a, double b) {
  switch (operation) {
    case 1: return a + b;
    case 2: return a - b;
    case 3: return a * b;
    case 4: return divide(a, b);
    case 6: return (a + b) * 0.5;
    case 7: return std::fabs(a - b);
    case 8: return b > a ? b : a;
    case 9: return b < a ? b : a;
    // Only a value of one is true, not every nonzero value: 1 and 2 give 0 for "and" but 1 for
    // "or", while 2 and 2 give 0 for both.
    case 10: return is_one(a) && is_one(b) ? 1 : 0;
    case 11: return is_one(a) || is_one(b) ? 1 : 0;
    case 12: return std::fabs(a - b) <= 1E-7 ? 0 : 1;
    default: return a;
  }
}

// Any type other than 1 and 2 keeps the value. The old value is not tested, so type 2 also fills
// voxels that were null.
double zone_value(std::int32_t type, double v, double replacement) {
  if (type == 1) return Null_Value;
  if (type == 2) return replacement;
  return v;
}

// A plane grid on the top model's XY lattice from the GRID_INIT options; an
// inclined plane passes through the reference point and descends toward its
// dip direction: tan(apparent dip) is the drop per unit of distance along
// each axis.
bool make_plane_grid(const TSolid& top, const TPlane_Grid_Options& plane, const std::string& grid_name) {
  TGrd grid;
  // The header copy gives the grid its node counts and origin, which the loops and X_Global and
  // Y_Global below depend on.
  Copy_Solid_Header_To_Grid(top, grid);
  const bool horizontal = plane.HORIZONTAL;
  const double default_z = plane.DEFAULT_Z;
  // A horizontal plane needs only DEFAULT_Z; the dip and the reference point are not read.
  if (horizontal) {
    for (std::int32_t i = 0; i < grid.X_Nodes; ++i)
      for (std::int32_t j = 0; j < grid.Y_Nodes; ++j) grid.Save_Node(i, j, default_z);
    return grid.Save(grid_name);
  }
  const double direction = plane.DIP_DIRECTION;
  const double amount = plane.DIP_AMOUNT;
  // The tangent grows without bound toward 90 degrees on either side, and a vertical plane has no
  // single z for a column.
  if (std::fabs(amount) >= 90) {
    Zardoz_Error("A plane dipping 90 degrees cannot be a grid surface.", 0);
    return false;
  }
  const double rx = plane.REFERENCE_X, ry = plane.REFERENCE_Y, rz = plane.REFERENCE_Z;
  // Azimuth 0 gives the slope along y and 90 the slope along x. A dip of 45 degrees toward 90
  // makes tan_east 1 and tan_north 0, so with a reference z of 100 a node 10 units east of the
  // reference point gets 100 - 10 * 1 = 90.
  const double tan_north = std::tan(Apparent_Dip(amount, direction, 0) * Radians_Per_Degree);
  const double tan_east = std::tan(Apparent_Dip(amount, direction, 90) * Radians_Per_Degree);
  for (std::int32_t i = 0; i < grid.X_Nodes; ++i)
    for (std::int32_t j = 0; j < grid.Y_Nodes; ++j)
      grid.Save_Node(i, j, rz - (grid.X_Global(i) - rx) * tan_east - (grid.Y_Global(j) - ry) * tan_north);
  return grid.Save(grid_name);
}

// The merged model reads both models by the top model's node indices, so
// the base must share the top's levels and both the grid's columns: a base
// with other spacings or levels would put its values at wrong places.
bool merge_lattices_agree(TGrd& grid, const TSolid& top, const TSolid& base) {
  // Counts are compared exactly, since the merge runs one set of indices over the grid and both
  // models.
  if (grid.X_Nodes != top.X_Nodes || grid.X_Nodes != base.X_Nodes) return false;
  if (grid.Y_Nodes != top.Y_Nodes || grid.Y_Nodes != base.Y_Nodes) return false;
  if (top.Z_Nodes != base.Z_Nodes) return false;
  // Origins and spacings may differ by up to 1E-7 coordinate units, which absorbs rounding. The
  // grid has no levels, so z is compared between the two models alone.
  for (double d : {grid.X_Min - top.x_min, grid.Y_Min - top.y_min, grid.X_Min - base.x_min, grid.Y_Min - base.y_min,
                   grid.x_spacing - top.x_spacing, grid.y_spacing - top.y_spacing, grid.x_spacing - base.x_spacing,
                   grid.y_spacing - base.y_spacing, top.z_min - base.z_min, top.z_spacing - base.z_spacing})
    if (std::fabs(d) > 1E-7) return false;
  return true;
}

bool merge(TGrd& grid, const std::string& top_name, const std::string& base_name, const std::string& merged_name) {
  TSolid top, base;
  if (!load(top_name, top) || !load(base_name, base)) return false;
  // The check must pass before the loop, which reads grid, top and base by the same indices
  // without looking at coordinates.
  if (!merge_lattices_agree(grid, top, base)) {
    Zardoz_Error("The surface grid and the top and base models must share their columns, and the two models "
                 "their levels.",
                 1109);
    return false;
  }
  TSolid merged;
  Copy_Solid_Header(top, merged);
  // Starting from null is what leaves a column null where the surface has no value, since the loop
  // skips such columns.
  merged.Initialize(static_cast<float>(Null_Value));
  Zardoz_Show_Line("Merging models...");
  for (std::int32_t x = 0; x < merged.X_Nodes; ++x) {
    for (std::int32_t y = 0; y < merged.Y_Nodes; ++y) {
      const double g = grid.Node(x, y);
      if (is_null(g)) continue;
      // m is to end as the last level at or below the surface. With levels 0, 10 and 20 and a
      // surface at 17, a z_loc of 2 names level 20, which lies above it, so m drops to 1: levels 0
      // and 10 come from the base, 20 from the top.
      std::int32_t m = merged.z_loc(g);
      // The clamp keeps Z_Global on an existing level. A surface above the model leaves m at the
      // last level and the whole column comes from the base; one below the model is clamped to 0
      // and then lowered to -1, so the whole column comes from the top.
      m = m < 0 ? 0 : m >= merged.Z_Nodes ? merged.Z_Nodes - 1 : m;
      if (g < merged.Z_Global(m)) --m;
      for (std::int32_t z = 0; z < merged.Z_Nodes; ++z)
        merged.Save_Node(x, y, z, z <= m ? base.node(x, y, z) : top.node(x, y, z));
    }
    Zardoz_Progress(x + 1, merged.X_Nodes);
  }
  return merged.save_model(merged_name);
}

}  // namespace

bool Solid_Constant_Math(std::int32_t operation, const std::string& input, const std::string& output,
                         double constant, const std::array<double, 5>& poly) {
  const double c = constant;
  return map_file(input, output, "Performing solid <-> constant math ...", [&](double v) {
    // Null is itself a number that arithmetic would shift or scale, so it is passed through before
    // any operation.
    if (is_null(v)) return v;
    switch (operation) {
      case 1: return c + v;
      case 2: return v - c;
      case 3: return c * v;
      // With c = 0 this nulls every voxel, whereas code 14 nulls just the voxels whose own value
      // is zero.
      case 4: return divide(v, c);
      // Nested form of the polynomial, without powers: coefficients 1, 2, 3, 0, 0 and v = 2 give 1
      // + 2 * (2 + 2 * 3) = 17.
      case 5: return poly[0] + v * (poly[1] + v * (poly[2] + v * (poly[3] + v * poly[4])));
      case 13: return c - v;
      case 14: return divide(c, v);
      default: return v;
    }
  });
}

bool Solid_Solid_Math(std::int32_t operation, const std::string& input_a, const std::string& input_b,
                      const std::string& output) {
  TSolid a, b;
  if (!load(input_a, a) || !load(input_b, b)) return false;
  // The walk below uses a's indices on b unchanged, so both models need the same nodes at the same
  // places.
  if (!Solids_Same_XYZ(a, input_a, b, input_b)) return false;
  transform(a, "Performing solid <-> solid math ...", [&](std::int32_t x, std::int32_t y, std::int32_t z, double va) {
    const double vb = b.model[x][y][z];
    // One null operand is enough to make the result null, even for an operation code that would
    // merely copy a.
    if (is_null(va) || is_null(vb)) return Null_Value;
    return solid_solid_value(operation, va, vb);
  });
  return a.save_model(output);
}

bool Solid_Density_Conversion(const std::string& input, const std::string& output, double density_factor) {
  TSolid solid;
  if (!load(input, solid)) return false;
  // The product of the spacings is the volume of one voxel. With spacings 10, 10 and 5, a density
  // of 2 and a factor of 0.5, the voxel becomes 2 * 500 * 0.5 = 500.
  const double voxel = solid.x_spacing * solid.y_spacing * solid.z_spacing;
  transform(solid, "Performing solid density conversion ...",
            [&](std::int32_t, std::int32_t, std::int32_t, double v) {
              return is_null(v) ? v : v * voxel * density_factor;
            });
  return solid.save_model(output);
}

bool Normalize_Solid_File(const std::string& input, const std::string& output, double minimum, double maximum) {
  TSolid solid;
  if (!load(input, solid)) return false;
  double dmin = 1E27, dmax = -1E27;
  solid.get_g_range(dmin, dmax);
  // Only the width of the target range is used, so its sign is lost and the smallest value maps to
  // minimum in any case. Data from 2 to 6 rescaled to 0 and 100 turn a 3 into (3 - 2) / 4 * 100 =
  // 25.
  const double d = std::fabs(dmax - dmin), r = std::fabs(maximum - minimum);
  transform(solid, "Normalizing block model ...", [&](std::int32_t, std::int32_t, std::int32_t, double v) {
    if (is_null(v)) return v;
    const double ratio = divide(v - dmin, d);
    // A zero data range makes the ratio null; it is returned as it is, because scaling and adding
    // minimum would alter the null.
    return is_null(ratio) ? ratio : ratio * r + minimum;
  });
  return solid.save_model(output);
}

bool Standardize_Solid_File(const std::string& input, const std::string& output, bool absolutes,
                            double background_threshold, bool background_to_zero) {
  TSolid solid;
  if (!load(input, solid)) return false;
  TUniStats stats;
  // The whole array is read straight through, which visits every node once; the statistics do not
  // need the node indices.
  for (std::size_t i = 0; i < solid.model.Size(); ++i) stats.Add(solid.model.Data()[i]);
  stats.Process();
  // A single value has no sample deviation. Zero stands in for it, and divide then turns the score
  // into null.
  const double mean = stats.Mean, deviation = stats.Population > 1 ? stats.Standard_Deviation : 0;
  transform(solid, "Normalizing block model ...", [&](std::int32_t, std::int32_t, std::int32_t, double v) {
    if (is_null(v)) return v;
    double z = divide(v - mean, deviation);
    // This has to precede the absolute value, which would turn the negative null into a huge
    // positive number.
    if (is_null(z)) return z;
    if (absolutes) z = std::fabs(z);
    // The threshold is applied after the absolute value. With a threshold of 1, a score of -2
    // becomes 0 on its own, but with absolutes it is 2 by now and stays.
    if (background_to_zero && z < background_threshold) z = 0;
    return z;
  });
  return solid.save_model(output);
}

bool Solid_Boolean_Filter(const std::string& input, const std::string& output, double lower_threshold,
                          double upper_threshold, double true_value, double false_value) {
  // Nulls are compared as ordinary numbers here, so they take the false value unless the lower
  // threshold reaches down to the null itself.
  return map_file(input, output, "Performing solid boolean filter ...", [&](double v) {
    return lower_threshold <= v && v <= upper_threshold ? true_value : false_value;
  });
}

bool Solid_Range_Filter(const std::string& input, const std::string& output, bool low_pass_filter,
                        double low_pass_threshold, double low_pass_replacement, bool high_pass_filter,
                        double high_pass_threshold, double high_pass_replacement) {
  return map_file(input, output, "Applying range filter ...", [&](double v) {
    if (is_null(v)) return v;
    // The second test sees the result of the first. With low pass 10 replaced by 0 and high pass 2
    // replaced by 2, a voxel of 12 becomes 0 and then 2.
    if (low_pass_filter && v > low_pass_threshold) v = low_pass_replacement;
    if (high_pass_filter && v < high_pass_threshold) v = high_pass_replacement;
    return v;
  });
}

bool Solid_Replacement_Filter(const std::string& model_a, const std::string& model_b, const std::string& model_c,
                              std::int32_t filter_type, double b_min, double b_max) {
  TSolid a, b;
  if (!load(model_a, a) || !load(model_b, b)) return false;
  // The models are matched node by node: on another lattice B's nodes would
  // stand at other places, and where B has no node A would take a value
  // that no model holds.
  if (!Solids_Same_XYZ(a, model_a, b, model_b)) return false;
  transform(a, "Applying replacement filter ...", [&](std::int32_t x, std::int32_t y, std::int32_t z, double va) {
    const double vb = b.model[x][y][z];
    // A's own value is not tested, so a null voxel of A is filled wherever B qualifies. Type 2 has
    // no null test for B either and relies on b_min lying above the null value.
    if (filter_type == 1 && !is_null(vb)) return vb;
    if (filter_type == 2 && b_min <= vb && vb <= b_max) return vb;
    return va;
  });
  return a.save_model(model_c);
}

bool Solid_Single_Grid_Filter(const std::string& model, const std::string& grid_name, const std::string& output,
                              double lower_value, double upper_value, double lower_multiplier,
                              double upper_multiplier, std::int32_t operation) {
  TSolid solid;
  if (!load(model, solid)) return false;
  TGrd grid;
  if (!load_grid(grid_name, grid)) return false;
  transform(solid, "Performing single-grid filtering ...",
            [&](std::int32_t x, std::int32_t y, std::int32_t z, double v) {
              // A null voxel read back from the file is the single nearest -1E27,
              // a little above it in double precision: test with the null rule.
              if (is_null(v)) return v;
              const double s = grid.Node(x, y), e = solid.Z_Global(z);
              switch (operation) {
                // A node exactly on the surface takes the upper multiplier here, while operations
                // 2 and 3 compare strictly and leave it alone.
                case 1: return s > e ? v * lower_multiplier : v * upper_multiplier;
                case 2: return e > s ? upper_value : v;
                case 3: return e < s ? lower_value : v;
                default: return v;
              }
            });
  return solid.save_model(output);
}

bool Solid_Double_Grid_Filter(const std::string& model, const std::string& upper_grid,
                              const std::string& lower_grid, double lower_replacement, std::int32_t lower_type,
                              double middle_replacement, std::int32_t middle_type, double upper_replacement,
                              std::int32_t upper_type, const std::string& output) {
  TSolid solid;
  if (!load(model, solid)) return false;
  TGrd upper, lower;
  if (!load_grid(upper_grid, upper) || !load_grid(lower_grid, lower)) return false;
  transform(solid, "Performing double-grid filtering ...",
            [&](std::int32_t x, std::int32_t y, std::int32_t z, double v) {
              const double u = upper.Node(x, y), l = lower.Node(x, y), e = solid.Z_Global(z);
              // Without both surfaces the zones are undefined, so the voxel keeps its value
              // whatever the zone types say.
              if (is_null(u) || is_null(l)) return v;
              // With the upper surface at 100 and the lower at 50, a node at 100 is in the upper
              // zone, one at 75 in the middle and one at 50 in the lower. The upper test comes
              // first, so it wins where the surfaces touch or cross.
              if (u <= e) return zone_value(upper_type, v, upper_replacement);
              if (l >= e) return zone_value(lower_type, v, lower_replacement);
              return zone_value(middle_type, v, middle_replacement);
            });
  return solid.save_model(output);
}

bool Solid_Surface_Value_Filter(const TSolid_Surface_Filter_Options& o, double& g_min, double& g_max) {
  const std::string& model_name = o.INPUT_SOLID;
  const std::string& grid_name = o.INPUT_GRID;
  const std::string& output = o.OUTPUT_FILE;
  const bool upper_filter = o.UPPER_FILTER, upper_selective = o.UPPER_SELECTIVE;
  const double upper_replacement = o.UPPER_REPLACEMENT, upper_min = o.UPPER_MIN, upper_max = o.UPPER_MAX;
  const bool lower_filter = o.LOWER_FILTER, lower_selective = o.LOWER_SELECTIVE;
  const double lower_replacement = o.LOWER_REPLACEMENT, lower_min = o.LOWER_MIN, lower_max = o.LOWER_MAX;
  TSolid solid;
  if (!load(model_name, solid)) return false;
  TGrd grid;
  if (!load_grid(grid_name, grid)) return false;
  if (!Grid_And_Solid_Same_XY(grid, grid_name, solid, model_name)) return false;
  // The limits start inverted so that the first counted value sets both. If no value counts, the
  // caller gets 1E27 and -1E27, that is g_min above g_max; after a failed load or lattice check
  // its variables are untouched.
  g_min = 1E27;
  g_max = -1E27;
  transform(solid, "Performing g-filtering ...", [&](std::int32_t x, std::int32_t y, std::int32_t z, double v) {
    if (is_null(v)) return v;
    const double s = grid.Node(x, y), e = solid.Z_Global(z);
    // Both sides can act on a node lying exactly on the surface, and the lower side then tests the
    // replaced value: an upper replacement of 5 falls within a selective lower range of 0 to 10
    // and is replaced again.
    if (upper_filter && s <= e && (!upper_selective || (upper_min < v && v < upper_max))) v = upper_replacement;
    if (lower_filter && s >= e && (!lower_selective || (lower_min < v && v < lower_max))) v = lower_replacement;
    // Replacements may themselves be null; the threshold keeps such values out of the displayed
    // range.
    if (std::fabs(v) <= Null_Threshold) {
      g_min = std::min(g_min, v);
      g_max = std::max(g_max, v);
    }
    return v;
  });
  return solid.save_model(output);
}

bool Clip_Solid_By_Polygon(const std::string& input, const std::string& output, const std::string& polygon_table,
                           double replacement, bool use_null, bool zero_interior) {
  polystream_object polygon;
  polygon.load_from_db(polygon_table);
  // A polygon that could not be read (the reader has said why) would clip
  // away the whole model.
  if (polygon.Population() < 3) return false;
  TSolid solid;
  if (!load(input, solid)) return false;
  const double value = use_null ? Null_Value : replacement;
  transform(solid, "Clipping solid model ...", [&](std::int32_t x, std::int32_t y, std::int32_t, double v) {
    // The test uses x and y alone, so all levels of a column are treated alike.
    const bool inside = polygon.Inside(solid.X_Global(x), solid.Y_Global(y));
    // Equality covers both modes: with zero_interior the inside nodes match, without it the
    // outside ones do. Null voxels in the clipped part take the value too.
    return inside == zero_interior ? value : v;
  });
  return solid.save_model(output);
}

bool Merge_Solid_Models(const TModel_Merge_Options& options) {
  const std::string& top_name = options.TOP_SOLID;
  const std::string& base_name = options.BASE_SOLID;
  const std::string& merged_name = options.MERGED_SOLID;
  const std::string& grid_name = options.Grid_Name;
  bool ok = true;
  // The top model is loaded here just for its lattice. It goes out of scope before merge loads it
  // again, so two copies are never held together.
  if (options.PLANE) {
    TSolid top;
    ok = load(top_name, top) && make_plane_grid(top, options.Plane, grid_name);
  }
  TGrd grid;
  // Either way the surface is read from Grid_Name, so a plane has to be saved before this point.
  // The chain stops at the first step that fails.
  ok = ok && load_grid(grid_name, grid) && merge(grid, top_name, base_name, merged_name);
  // Closing must happen on failure as well, which is why the outcome is carried in ok instead of
  // returning early.
  Zardoz_Close();
  return ok;
}

void Solid_Statistics_Report(const std::string& model_file, const TSolid& solid, bool nodes_equal_percent,
                             double percentage_converter, const std::string& report_file) {
  TBlock_Stats stats;
  stats.Nodes_Equal_Percent = nodes_equal_percent;
  stats.Percentage_Converter = percentage_converter;
  // The name and date come from the file and the figures from the model in memory, so the caller
  // has to pass a matching pair.
  stats.File_Name = model_file;
  stats.Date_Created = File_Date_Local(model_file);
  stats.Compute_Stats_From_Model(solid);
  stats.Create_Report(report_file);
}

bool Solid_Histogram_Values(const std::string& model_file, std::vector<double>& values) {
  // Cleared before loading, so a failed load returns an empty list and not the values of an
  // earlier call.
  values.clear();
  Zardoz_Show_Line("Extracting nodes into histogram input array ...");
  TSolid solid;
  std::string name = model_file;
  if (!solid.Load_Model(name, false)) return false;
  for (std::int32_t x = 0; x < solid.X_Nodes; ++x) {
    for (std::int32_t y = 0; y < solid.Y_Nodes; ++y)
      for (std::int32_t z = 0; z < solid.Z_Nodes; ++z)
        if (const float value = solid.node(x, y, z); !Is_No_Data(value)) values.push_back(value);
    Zardoz_Progress(x + 1, solid.X_Nodes);
    // Cancelling is noticed once per x index. It also returns false, with the values gathered so
    // far left in the list, so the caller must go by the result and not by whether the list is
    // empty.
    if (Zardoz_Cancelled) return false;
  }
  return true;
}

bool Show_Solid_Statistics(const std::string& model_file, bool nodes_equal_percent, const std::string& report_file,
                           double percentage_converter) {
  TSolid solid;
  std::string name = model_file;
  if (!solid.Load_Model(name, false)) return false;
  // The statistics are computed from the model just loaded, and nothing is written unless that
  // load succeeded.
  Solid_Statistics_Report(name, solid, nodes_equal_percent, percentage_converter, report_file);
  return true;
}
