#include "modeling/block/solid_columns.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/zardoz.h"
#include "modeling/block/solid.h"
#include "modeling/block/solid_file_access.h"
#include "modeling/block/solid_compatibility.h"
#include "modeling/grid/grd.h"

namespace {

using solid_files::Null_Value;
using solid_files::is_null;
using solid_files::load;
using solid_files::load_grid;

struct TInterval {
  std::int32_t top = 0, bottom = 0;
  double thickness = 0;
};

// One column of a Boolean ore model. The scan for waste starts at the
// position one above the top level, which reads as waste, so that air over
// the ore (set by a surface grid) joins the top waste interval; that
// position holds no voxel and adds no thickness, so a column whose top
// voxel is ore has no overburden.
class TColumn {
 public:
  TColumn(TSolid& solid, std::int32_t x, std::int32_t y) : m_solid(solid), m_x(x), m_y(y) {}

  double value(std::int32_t z) const { return z >= m_solid.Z_Nodes ? 0.0 : m_solid.model[m_x][m_y][z]; }
  void set(std::int32_t z, double v) { m_solid.Save_Node(m_x, m_y, z, static_cast<float>(v)); }
  void set_range(const TInterval& interval, double v) {
    for (std::int32_t z = interval.bottom; z <= interval.top; ++z) set(z, v);
  }
  // Waste voxels of the interval become ore; air and null voxels inside it
  // stay as they are, so no ore appears above the surface or in place of
  // missing values.
  void fill_waste(const TInterval& interval) {
    for (std::int32_t z = interval.bottom; z <= interval.top && z < m_solid.Z_Nodes; ++z)
      if (value(z) > -0.1) set(z, 1);
  }
  void set_all(double v) {
    for (std::int32_t z = 0; z < m_solid.Z_Nodes; ++z) set(z, v);
  }

  std::vector<TInterval> ore, waste;
  double total_ore = 0, total_waste = 0;

  void find_intervals() {
    const auto is_ore_start = [](double v) { return v > 0.1; };
    const auto is_ore = [](double v) { return v >= 0.1; };
    std::int32_t lowest_ore = m_solid.Z_Nodes;
    for (std::int32_t z = m_solid.Z_Nodes; z >= 0;) {
      if (!is_ore_start(value(z))) {
        --z;
        continue;
      }
      TInterval interval = extend(z, m_solid.Z_Nodes - 1, is_ore);
      ore.push_back(interval);
      total_ore += interval.thickness;
      lowest_ore = interval.bottom;
      z = interval.bottom - 1;
    }
    // Waste matters only above ore: a barren column has no waste interval
    // to filter or to set against ore.
    if (ore.empty()) return;
    const auto is_waste_start = [](double v) { return v < 0.1 && v > -0.1; };
    const auto is_waste = [](double v) { return v <= 0.1; };
    for (std::int32_t z = m_solid.Z_Nodes; z >= 0;) {
      if (!is_waste_start(value(z))) {
        --z;
        continue;
      }
      TInterval interval = extend(z, m_solid.Z_Nodes, is_waste);
      if (interval.top < lowest_ore) break;
      if (interval.thickness > 0) {
        waste.push_back(interval);
        total_waste += interval.thickness;
      }
      z = interval.bottom - 1;
    }
  }

 private:
  // The run of levels around `start` that keep to the rule, upward up to
  // the highest index and downward to level 0. The thickness counts the
  // model's levels only, never the position above the top.
  template <typename Rule>
  TInterval extend(std::int32_t start, std::int32_t highest, Rule in_interval) const {
    TInterval interval{start, start, 0};
    while (interval.top + 1 <= highest && in_interval(value(interval.top + 1))) ++interval.top;
    while (interval.bottom - 1 >= 0 && in_interval(value(interval.bottom - 1))) --interval.bottom;
    const std::int32_t levels = std::min(interval.top, m_solid.Z_Nodes - 1) - interval.bottom + 1;
    interval.thickness = std::max(levels, 0) * m_solid.z_spacing;
    return interval;
  }

  TSolid& m_solid;
  std::int32_t m_x, m_y;
};

void apply_ore_rule(TColumn& column, std::int32_t kind, double cutoff) {
  switch (kind) {
    case 1:
      if (!column.ore.empty() && column.total_waste / column.total_ore > cutoff) column.set_all(0);
      break;
    case 2:
      for (const TInterval& ore : column.ore) {
        const auto cap = std::find_if(column.waste.begin(), column.waste.end(),
                                      [&](const TInterval& w) { return w.bottom == ore.top + 1; });
        if (cap != column.waste.end() && cap->thickness / ore.thickness > cutoff) column.set_range(ore, 0);
      }
      break;
    case 3:
      for (const TInterval& ore : column.ore) {
        double w = 0;
        for (const TInterval& waste : column.waste)
          if (waste.bottom > ore.top) w += waste.thickness;
        if (w / ore.thickness > cutoff) column.set_range(ore, 0);
      }
      break;
    case 4:
      for (const TInterval& ore : column.ore)
        if (ore.thickness < cutoff) column.set_range(ore, 0);
      break;
    case 5:
      if (column.total_ore < cutoff) column.set_all(0);
      break;
    case 6:
      // Interburden only: waste between two ore intervals, below the
      // topmost ore (the waste list ends above the lowest). The cover above
      // the first ore is overburden, however thin, and turning it into ore
      // would count waste as reserves.
      for (const TInterval& waste : column.waste)
        if (waste.top < column.ore.front().bottom && waste.thickness < cutoff) column.fill_waste(waste);
      break;
    default:
      break;
  }
}

// Every voxel above the surface becomes air (-1).
bool clip_above_surface(TSolid& solid, const std::string& model_name, const std::string& surface_grid) {
  TGrd surface;
  if (!load_grid(surface_grid, surface)) return false;
  if (!Grid_And_Solid_Same_XY(surface, surface_grid, solid, model_name)) return false;
  Zardoz_Show_Line("Clipping nodes above surface ...");
  for (std::int32_t x = 0; x < solid.X_Nodes; ++x) {
    for (std::int32_t y = 0; y < solid.Y_Nodes; ++y) {
      const double ground = surface.Node(x, y);
      for (std::int32_t z = 0; z < solid.Z_Nodes; ++z)
        if (ground < solid.Z_Global(z)) solid.Save_Node(x, y, z, -1.0f);
    }
    Zardoz_Progress(x + 1, solid.X_Nodes);
  }
  return true;
}

// The grid on the model's XY lattice, or false when the model is not there.
bool grid_of_model(const std::string& input_model, TSolid& solid, TGrd& grid) {
  if (!load(input_model, solid)) return false;
  Copy_Solid_Header_To_Grid(solid, grid);
  return true;
}

}  // namespace

bool Solid_Ore_Filter(const std::string& input, const std::string& output, std::int32_t kind,
                      const std::string& surface_grid, bool use_surface_grid, double cutoff) {
  Zardoz_Show_Line("Implementing ore filter ...");
  TSolid solid;
  if (!load(input, solid)) return false;
  if (use_surface_grid && !clip_above_surface(solid, input, surface_grid)) return false;
  for (std::int32_t x = 0; x < solid.X_Nodes; ++x) {
    for (std::int32_t y = 0; y < solid.Y_Nodes; ++y) {
      TColumn column(solid, x, y);
      column.find_intervals();
      apply_ore_rule(column, kind, cutoff);
    }
    Zardoz_Progress(x + 1, solid.X_Nodes);
  }
  if (use_surface_grid) {
    Zardoz_Show_Line("Converting air voxels to waste voxels ...");
    float* values = solid.model.Data();
    for (std::size_t i = 0; i < solid.model.Size(); ++i)
      if (static_cast<double>(values[i]) < -0.1) values[i] = 0.0f;
  }
  return solid.save_model(output);
}

bool Solid_Stripping_Filter(const std::string& input, const std::string& output, bool low_filter, double low_value,
                            bool high_filter, double high_value) {
  Zardoz_Show_Line("Applying stripping filter ,,,");
  TSolid solid;
  if (!load(input, solid)) return false;
  for (std::int32_t x = 0; x < solid.X_Nodes; ++x) {
    for (std::int32_t y = 0; y < solid.Y_Nodes; ++y)
      for (std::int32_t z = solid.Z_Nodes - 1; z >= 0; --z) {
        const double v = solid.model[x][y][z];
        if (is_null(v)) continue;
        if (!((low_filter && v < low_value) || (high_filter && v > high_value))) break;
        solid.Save_Node(x, y, z, static_cast<float>(Null_Value));
      }
    Zardoz_Progress(x + 1, solid.X_Nodes);
  }
  return solid.save_model(output);
}

bool Solid_Column_Sum_To_Grid(const std::string& input_model, const std::string& output_grid) {
  Zardoz_Show_Line("Converting solid to grid ...");
  TSolid solid;
  TGrd grid;
  if (!grid_of_model(input_model, solid, grid)) return false;
  // A column holding a null voxel has no known thickness: its node is the
  // null value. Summed as a number, the null would give a node that is null
  // only while the z spacing is at least about 1; below that it would be a
  // huge negative thickness that maps, statistics and volumes take as real.
  for (std::int32_t x = 0; x < solid.X_Nodes; ++x)
    for (std::int32_t y = 0; y < solid.Y_Nodes; ++y) {
      double sum = 0;
      for (std::int32_t z = 0; z < solid.Z_Nodes && !is_null(sum); ++z) {
        const double v = solid.model[x][y][z];
        sum = is_null(v) ? Null_Value : sum + v;
      }
      grid.Save_Node(x, y, is_null(sum) ? Null_Value : sum * solid.z_spacing);
    }
  return grid.Save(output_grid);
}

bool Solid_To_Overburden_Grid(const std::string& surface_grid, const std::string& input_model,
                              const std::string& output_grid) {
  Zardoz_Show_Line("Converting solid to overburden grid ...");
  TSolid solid;
  TGrd surface, grid;
  if (!grid_of_model(input_model, solid, grid) || !load_grid(surface_grid, surface)) return false;
  // The surface is read node for node by the model's column indexes: on
  // another lattice those nodes would lie elsewhere.
  if (!Grid_And_Solid_Same_XY(surface, surface_grid, solid, input_model)) return false;
  for (std::int32_t x = 0; x < solid.X_Nodes; ++x)
    for (std::int32_t y = 0; y < solid.Y_Nodes; ++y) {
      // The thresholds compare in double precision, as the ore filters do:
      // a node holding 0.1 (stored as a single a little above it) is ore.
      std::int32_t deepest = -1;
      for (std::int32_t z = 0; z < solid.Z_Nodes && deepest < 0; ++z)
        if (static_cast<double>(solid.model[x][y][z]) > 0.1) deepest = z;
      double thickness = 0;
      if (deepest >= 0) {
        const double ground = surface.Node(x, y);
        for (std::int32_t z = solid.Z_Nodes - 1; z >= deepest; --z)
          if (solid.Z_Global(z) <= ground && static_cast<double>(solid.model[x][y][z]) < 0.1)
            thickness += solid.z_spacing;
      }
      grid.Save_Node(x, y, thickness);
    }
  return grid.Save(output_grid);
}

namespace {

struct TColumnStatistics {
  double mn = 1E27, mx = -1E27, tx = -1E27, bx = 1E27, tn = -1E27, bn = 1E27;
  double sum = 0, weighted = 0, thickness = 0, harmonic = 0, harmonic_thickness = 0;
  std::int32_t count = 0;

  // Voxels come bottom first: a new extreme moves both of its elevations to
  // this voxel, an equal value raises only the top one, so the elevations
  // end at the highest and the lowest voxel holding the final extreme.
  void add(double v, double e, double h) {
    if (v < mn) {
      mn = v;
      tn = bn = e;
    } else if (v == mn) {
      tn = std::max(tn, e);
      bn = std::min(bn, e);
    }
    if (v > mx) {
      mx = v;
      tx = bx = e;
    } else if (v == mx) {
      tx = std::max(tx, e);
      bx = std::min(bx, e);
    }
    sum += v;
    weighted += v * h;
    thickness += h;
    // A zero value has no reciprocal: it is left out of the harmonic mean
    // altogether, its thickness included, or the mean would exceed the
    // largest value of the column.
    if (v != 0) {
      harmonic += h / v;
      harmonic_thickness += h;
    }
    ++count;
  }

  double node_value(std::int32_t type) const {
    if (count == 0) return Null_Value;
    switch (type) {
      case 1:
        return mx;
      case 2:
        return mn;
      case 3:
        return sum / count;
      case 4:
        return sum;
      case 5:
        return tx;
      case 6:
        return bx;
      case 7:
        return tn;
      case 8:
        return bn;
      case 9:
        return std::fabs(thickness) <= 1E-7 ? Null_Value : weighted / thickness;
      case 10:
        return std::fabs(harmonic) <= 1E-7 ? Null_Value : harmonic_thickness / harmonic;
      default:
        return 0;
    }
  }
};

}  // namespace

bool Solid_To_Grid_Between_Surfaces(const std::string& input_model, const std::string& output_grid,
                                    bool upper_constraint, std::int32_t conversion_type, const std::string& lower_grid,
                                    bool lower_constraint, const std::string& upper_grid) {
  Zardoz_Show_Line("Converting solid to grid ...");
  TSolid solid;
  TGrd grid, upper, lower;
  if (!grid_of_model(input_model, solid, grid)) return false;
  if (upper_constraint && !load_grid(upper_grid, upper)) return false;
  if (lower_constraint && !load_grid(lower_grid, lower)) return false;
  // The surfaces are read node for node by the model's column indexes.
  if (upper_constraint && !Grid_And_Solid_Same_XY(upper, upper_grid, solid, input_model)) return false;
  if (lower_constraint && !Grid_And_Solid_Same_XY(lower, lower_grid, solid, input_model)) return false;
  const double half = solid.z_spacing / 2;
  for (std::int32_t x = 0; x < solid.X_Nodes; ++x)
    for (std::int32_t y = 0; y < solid.Y_Nodes; ++y) {
      const double up = upper_constraint ? upper.Node(x, y) : 0;
      const double low = lower_constraint ? lower.Node(x, y) : 0;
      TColumnStatistics statistics;
      for (std::int32_t z = 0; z < solid.Z_Nodes; ++z) {
        const double e = solid.Z_Global(z), top = e + half, bottom = e - half;
        if (upper_constraint && up <= bottom) continue;
        if (lower_constraint && low >= top) continue;
        double h = solid.z_spacing;
        if (upper_constraint && up < top) h = std::fabs(up - bottom);
        if (lower_constraint && low > bottom) h = std::fabs(top - low);
        const double v = solid.model[x][y][z];
        if (is_null(v)) continue;
        statistics.add(v, e, h);
      }
      grid.Save_Node(x, y, statistics.node_value(conversion_type));
    }
  return grid.Save(output_grid);
}

bool Solid_To_Grade_Thickness_Grid(const std::string& input_model, const std::string& output_grid,
                                   double minimum_grade_thickness, double minimum_grade) {
  Zardoz_Show_Line("Converting grade model to grade-thickness grid ...");
  TSolid solid;
  TGrd grid;
  if (!grid_of_model(input_model, solid, grid)) return false;
  for (std::int32_t x = 0; x < solid.X_Nodes; ++x)
    for (std::int32_t y = 0; y < solid.Y_Nodes; ++y) {
      double sum = 0;
      for (std::int32_t z = 0; z < solid.Z_Nodes; ++z) {
        const double v = solid.model[x][y][z];
        // Null voxels hold no grade, whatever the minimum grade asked for.
        if (!is_null(v) && v >= minimum_grade) sum += v * solid.z_spacing;
      }
      grid.Save_Node(x, y, sum < minimum_grade_thickness ? 0 : sum);
    }
  return grid.Save(output_grid);
}
