#include "modeling/gridding/gridding_dispatcher.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "platform/errors/ov_error.h"
#include "core/file_utilities.h"
#include "core/ov_memory_stream.h"
#include "core/plane_geometry.h"
#include "core/project_file_names.h"
#include "core/ranges.h"
#include "core/run_messages.h"
#include "core/safe_save.h"
#include "core/service_slots.h"
#include "core/text_conversions.h"
#include "core/zardoz.h"
#include "modeling/grid/grd.h"
#include "modeling/grid/grid_dimensions.h"
#include "modeling/grid/triangulation.h"
#include "modeling/gridding/geostat.h"
#include "modeling/gridding/grid_compatibility.h"
#include "modeling/gridding/grid_file_operations.h"
#include "modeling/gridding/gridding_threads.h"
#include "modeling/gridding/interpolation_methods.h"
#include "modeling/gridding/trend_surfaces.h"
#include "modeling/modeling_services.h"
#include "modeling/search/qtree.h"

namespace {

TEdit_Variogram_Model variogram_editor = nullptr;
TShow_Variogram_Matrix variogram_matrix = nullptr;
[[maybe_unused]] const bool edit_variogram_model_slot =
    Register_Window_Slot("Edit_Variogram_Model", [] { return variogram_editor != nullptr; });
[[maybe_unused]] const bool show_variogram_matrix_slot =
    Register_Window_Slot("Show_Variogram_Matrix", [] { return variogram_matrix != nullptr; });

// Whether a method left nodes for the whole lattice (one that failed early
// leaves none).
bool has_nodes_gridding_dispatcher(const TGrd& grid) {
  return grid.X_Nodes > 0 && grid.Y_Nodes > 0 &&
         grid.data.Size() >= static_cast<std::size_t>(grid.X_Nodes) * static_cast<std::size_t>(grid.Y_Nodes);
}

// sum + weight * part node by node; a null in either is a null in the sum.
void add_weighted_gridding_dispatcher(TGrd& sum, const TGrd& part, double weight) {
  for (std::int32_t x = 0; x < sum.X_Nodes; ++x)
    for (std::int32_t y = 0; y < sum.Y_Nodes; ++y) {
      double v = part.data[x][y];
      if (!Is_No_Data(v)) {
        v *= weight;
        if (!std::isfinite(v)) v = No_Data_Value;
      }
      const double s = sum.data[x][y];
      sum.Save_Node(x, y, Is_No_Data(s) || Is_No_Data(v) ? No_Data_Value : s + v);
    }
}

// One call of the value gridding: the options, the lattice, the point copy
// and the grid that every step works on in turn.
class TGridding_Run {
 public:
  TGridding_Run(TParticles points, const TGridding_Options& options, const blok_type& lattice, std::string name)
      : o(options), m_lattice(lattice), m_points(std::move(points)), m_method(options.METHOD), m_name(std::move(name)) {}
  bool Grid_With_Method(TGrd& result);

 private:
  const TGridding_Options& o;
  blok_type m_lattice;
  TParticles m_points;
  std::int32_t m_method;
  // The grid's name for the kriging report.
  std::string m_name;

  bool values_are_flat() const { return std::fabs(m_points.Z3.Max - m_points.Z3.Min) < 1E-5; }
  bool Check_Flat_Surface(TGrd& grid);
  void lattice_grid(TGrd& grid) const;
  bool Make_Polyenhance_Trend_Grid(TGrd& trend_grid);
  bool run_method(TGrd& grid);
  bool Grid_By_Triangulation(TGrd& grid);
  bool Grid_By_Inverse_Distance(TGrd& grid);
  bool Grid_By_Kriging(TGrd& grid);
  bool Grid_By_Hybrid(TGrd& grid);
  void Grid_From_Log_Values(TGrd& grid);
  void Densify_Points();
  bool trend_grid(std::int32_t order, TGrd& grid);
};

void TGridding_Run::lattice_grid(TGrd& grid) const {
  grid = TGrd();
  Set_Grid_Lattice(grid, m_lattice.x_min, m_lattice.y_min, m_lattice.x_nodes, m_lattice.y_nodes, m_lattice.x_spacing,
                   m_lattice.y_spacing);
}

bool TGridding_Run::Check_Flat_Surface(TGrd& grid) {
  Zardoz_Show_Line("Checking for flat surface ...");
  if (!values_are_flat()) return false;
  grid = TGrd();
  grid.AllocateNewGrid(m_lattice);
  grid.Initialize(m_points.Z3.Min);
  return true;
}

bool TGridding_Run::trend_grid(std::int32_t order, TGrd& grid) {
  trend_object trend;
  trend.Particles = m_points;
  grid = TGrd();
  return trend.Polynomial_To_Grid(order, grid, m_lattice);
}

bool TGridding_Run::Make_Polyenhance_Trend_Grid(TGrd& trend_grid) {
  trend_object trend;
  trend.Particles = m_points;
  if (!trend.Polynomial_To_Grid(o.POLYENHANCE_ORDER, trend_grid, m_lattice)) return false;
  if (!trend.change_z_values_to_residuals(o.POLYENHANCE_ORDER)) return false;
  m_points.Z3.Dat = trend.Particles.Z3.Dat;
  return true;
}

bool TGridding_Run::Grid_By_Triangulation(TGrd& grid) {
  if (Check_Flat_Surface(grid)) return true;
  if (o.ADD_EDGE_POINTS) Add_Interpolated_Edge_Points(m_points);
  TOVMemoryStream stream("gridding_dispatcher", "Grid_By_Triangulation");
  Triangulate_Points(m_points, stream, Gridding_Processor_Count(o.NUMBER_PROCESSORS));
  lattice_grid(grid);
  triangulation_grid(grid, stream, "", o.DEFAULT_Z_IS_NULL ? No_Data_Value : o.DEFAULT_Z, o.ADD_EDGE_POINTS, o.Faults,
                     o.NUMBER_PROCESSORS);
  return m_points.Population >= 1;
}

bool TGridding_Run::Grid_By_Inverse_Distance(TGrd& grid) {
  lattice_grid(grid);
  return inverse_distance(grid, m_points, "", o, o.INVERSE_EXPONENT);
}

bool TGridding_Run::Grid_By_Kriging(TGrd& grid) {
  auto geostat = std::make_unique<TGeoStat>();
  geostat->Two_Dimensional = true;
  geostat->Variogram_File_Name = Make_Temp_File_Name("KRIG");
  geostat->Automatic = o.AUTOMATIC_SAMPLING;
  geostat->Spoke_Spacing = o.SPOKE_SPACING;
  geostat->Spoke_Tolerance = o.SPOKE_TOLERANCE;
  geostat->Distance_Increment = o.DISTANCE_INCREMENT;
  geostat->Distance_Tolerance = o.DISTANCE_TOLERANCE;
  geostat->Cutoff_Distance = o.CUTOFF_DISTANCE;
  geostat->Pre_Grid = o.PRE_GRIDDED;
  geostat->Load_Particles(m_points, Gridding_Processor_Count(o.NUMBER_PROCESSORS));
  if (!geostat->Create_Variograms()) return false;
  std::int32_t model = o.AUTOMATIC_SAMPLING ? geostat->best_variogram : o.VARIOGRAM_TYPE;
  if (o.EDIT_VARIOGRAMS) {
    if (!variogram_editor)
      // A substitution, not a failure: the grid is made with the fitted model.
      Report_Run_Warning(Zardoz_Get_Batch_Mode()
                             ? "The variogram editor needs the program's window; the fitted model is used as it is."
                             : "The variogram editor is not available yet; the fitted model is used as it is.");
    else if (!variogram_editor(*geostat, model))
      return false;
  }
  lattice_grid(grid);
  if (!krig_grid(grid, m_points, *geostat, "", o, o.NEIGHBORS, static_cast<TVariogram_Model>(model))) return false;
  if (o.CREATE_VARIOGRAM_REPORT) geostat->Create_Report(m_name, model);
  if (o.CREATE_VARIOGRAM_MATRIX) {
    if (!variogram_matrix) {
      Zardoz_Error(Zardoz_Get_Batch_Mode() ? "The variogram matrix diagram is shown in the program's window only."
                                           : "The variogram matrix diagram is not available yet.",
                   0);
    } else {
      double x0, x1, y0, y1;
      Init_Min_Max(x0, x1);
      Init_Min_Max(y0, y1);
      for (std::int32_t i = 0; i < m_points.Population; ++i) {
        Update_Min_Max(x0, x1, m_points.X3.Dat[static_cast<std::size_t>(i)]);
        Update_Min_Max(y0, y1, m_points.Y3.Dat[static_cast<std::size_t>(i)]);
      }
      variogram_matrix(*geostat, o.VARIOGRAM_MATRIX, x0, y0, x1, y1);
    }
  }
  return true;
}

bool TGridding_Run::Grid_By_Hybrid(TGrd& sum) {
  sum = TGrd();
  sum.AllocateNewGrid(m_lattice);
  double total = 0;
  // Each method's grid joins the weighted sum; one that made no grid ends
  // the hybrid, and so does a cancel: the methods still to come are not run
  // for a sum that is refused anyway.
  const TZardozCancelWatch cancel;
  const auto add = [&](TGrd& part, double weight) {
    if (cancel.Cancelled()) return false;
    if (!has_nodes_gridding_dispatcher(part) || part.X_Nodes != sum.X_Nodes || part.Y_Nodes != sum.Y_Nodes)
      return false;
    Zardoz_Show_Line("Performing grid math ...");
    add_weighted_gridding_dispatcher(sum, part, weight);
    total += weight;
    return true;
  };
  if (o.HY_INVERSE) {
    TGrd part;
    Grid_By_Inverse_Distance(part);
    if (!add(part, o.W_INVERSE)) return false;
  }
  if (o.HY_TREND) {
    TGrd part;
    if (!trend_grid(o.TREND_ORDER, part)) return false;
    if (!add(part, o.W_TREND)) return false;
  }
  if (o.HY_KRIGING) {
    TGrd part;
    if (!Grid_By_Kriging(part)) return false;
    if (!add(part, o.W_KRIGING)) return false;
  }
  if (o.HY_DWEIGHT) {
    TGrd part;
    lattice_grid(part);
    directional_weighting(part, m_points, "", o);
    if (!add(part, o.W_DWEIGHT)) return false;
  }
  if (o.HY_CLOSEST_POINT) {
    TGrd part;
    lattice_grid(part);
    closest_point(part, m_points, "", o.Faults);
    if (!add(part, o.W_CLOSEST_POINT)) return false;
  }
  if (o.HY_TRIANGULATION) {
    TGrd part;
    Grid_By_Triangulation(part);
    if (!add(part, o.W_TRIANGULATION)) return false;
  }
  // With no weight at all the sum stays as it is, after saying why.
  if (std::fabs(total) <= 1E-12) {
    Zardoz_Error("Can't divide by zero.", 0);
    return true;
  }
  for (std::int32_t x = 0; x < sum.X_Nodes; ++x)
    for (std::int32_t y = 0; y < sum.Y_Nodes; ++y) {
      const double v = sum.data[x][y];
      if (!Is_No_Data(v)) sum.Save_Node(x, y, v / total);
    }
  return true;
}

void TGridding_Run::Grid_From_Log_Values(TGrd& grid) {
  Zardoz_Show_Line("Converting grid from logarithmic values back to original values ...");
  for (std::int32_t x = 0; x < grid.X_Nodes; ++x)
    for (std::int32_t y = 0; y < grid.Y_Nodes; ++y) {
      const double v = grid.data[x][y];
      if (!Is_No_Data(v)) grid.Save_Node(x, y, Inverse_Signed_Log_Transform(v));
    }
}

void TGridding_Run::Densify_Points() {
  const double cell_area = m_lattice.x_spacing * m_lattice.y_spacing;
  for (std::int32_t pass = 0; pass < o.DENSIFICATION_PASSES; ++pass) {
    TOVMemoryStream stream("gridding_dispatcher", "Densify_Points");
    Triangulate_Points(m_points, stream, Gridding_Processor_Count(o.NUMBER_PROCESSORS));
    const std::int64_t records = stream.Get_Size() / 72;
    std::vector<xyz_type> centroids;
    for (std::int64_t t = 1; t < records; ++t) {
      double v[9];
      std::memcpy(v, stream.Memory() + t * 72, 72);
      if (Triangle_Area_Heron(v[0], v[1], v[3], v[4], v[6], v[7]) >= cell_area)
        centroids.push_back({(v[0] + v[3] + v[6]) / 3, (v[1] + v[4] + v[7]) / 3, (v[2] + v[5] + v[8]) / 3});
    }
    for (const xyz_type& c : centroids) m_points.Add_XYZ(-1, c);
  }
  if (!o.SAVE_DENSIFICATION_POINTS) return;
  std::string text;
  auto fixed = [&](double value) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 6);
    text.append(buffer, result.ptr);
  };
  for (std::int32_t i = 0; i < m_points.Population; ++i) {
    const auto k = static_cast<std::size_t>(i);
    fixed(m_points.X3.Dat[k]);
    text += '\t';
    fixed(m_points.Y3.Dat[k]);
    text += '\t';
    fixed(m_points.Z3.Dat[k]);
    text += "\r\n";
  }
  Save_File_Safely(o.DENSIFICATION_FILE, text);
}

bool TGridding_Run::run_method(TGrd& grid) {
  switch (m_method) {
    case gmTriangulation:
      Grid_By_Triangulation(grid);
      return true;
    case gmInverse_Distance:
      return Grid_By_Inverse_Distance(grid);
    case gmTrend_Polynomial:
      return trend_grid(o.TREND_ORDER, grid);
    case gmTrend_Residuals: {
      trend_object trend;
      trend.Particles = m_points;
      if (!trend.generate_polynomials(trend_object::orders_needed(o.RESIDUALS_ORDER))) return false;
      trend.Particles = m_points;
      if (!trend.change_z_values_to_residuals(o.RESIDUALS_ORDER)) return false;
      m_points.Z3.Dat = trend.Particles.Z3.Dat;
      lattice_grid(grid);
      return inverse_distance(grid, m_points, "", o, 2.0);
    }
    case gmKriging:
      return Grid_By_Kriging(grid);
    case gmDirectional_Weighting:
      lattice_grid(grid);
      directional_weighting(grid, m_points, "", o);
      return true;
    case gmDistance_To_Point:
      lattice_grid(grid);
      distance_to_point(grid, m_points, "", o.Faults);
      return true;
    case gmClosest_Point:
      lattice_grid(grid);
      closest_point(grid, m_points, "", o.Faults);
      return true;
    case gmHybrid:
      return Grid_By_Hybrid(grid);
    case gmCumulative:
    case gmSample_Density:
      lattice_grid(grid);
      frequency_gridding(grid, m_points, "", m_method == gmCumulative);
      return true;
    case gmDip_Direction:
      lattice_grid(grid);
      dip_dir_gridding(grid, m_points, "", o);
      return true;
    case gmPlane: {
      TPlane_Fit plane;
      plane.Particles = m_points;
      grid = TGrd();
      return plane.Polynomial_To_Grid(grid, m_lattice);
    }
    default:
      // A grid that holds no interpolation would be taken for a result.
      Zardoz_Error("Gridding method " + std::to_string(m_method) +
                   " does not exist (GRIDDING METHOD); no grid was made.");
      return false;
  }
}

bool TGridding_Run::Grid_With_Method(TGrd& result) {
  m_lattice.x_nodes = Nodes_From_Spacing(m_lattice.x_min, m_lattice.x_max, m_lattice.x_spacing);
  m_lattice.y_nodes = Nodes_From_Spacing(m_lattice.y_min, m_lattice.y_max, m_lattice.y_spacing);
  // The points as they came, for the steps after the interpolation that
  // honour them; kept only when one of those runs, since a copy of a large
  // set costs about as much as reading it.
  std::optional<TParticles> original;
  if (o.HIGH_FIDELITY || o.SMOOTH || o.MAX_DISTANCE_FILTER) original = m_points;
  if (o.DENSIFY) Densify_Points();
  if (o.LOGARITHMIC) m_points.Convert_To_Natural_Logs(m_points.Z3);
  // Values that are all the same carry no trend to take away: fitting one
  // divides by their zero range (a trend grid of nulls), and residuals
  // judged flat by the values' own range would put the value on top of the
  // trend a second time. Such a set is gridded as it is.
  const bool enhanced = o.POLYENHANCE && m_method != gmTrend_Residuals && !values_are_flat();
  TGrd trend;
  if (enhanced && !Make_Polyenhance_Trend_Grid(trend)) return false;
  const bool flat = m_method != gmDistance_To_Point && m_method != gmCumulative && m_method != gmDip_Direction &&
                    Check_Flat_Surface(result);
  if (!flat && !run_method(result)) return false;
  if (enhanced) {
    // The trend back onto the residual surface.
    if (!has_nodes_gridding_dispatcher(result) || result.X_Nodes != trend.X_Nodes || result.Y_Nodes != trend.Y_Nodes)
      return false;
    Zardoz_Show_Line("Performing grid math ...");
    add_weighted_gridding_dispatcher(trend, result, 1.0);
    result = std::move(trend);
  }
  if (!has_nodes_gridding_dispatcher(result)) return false;
  if (o.LOGARITHMIC) Grid_From_Log_Values(result);
  if (original) m_points = std::move(*original);
  if (o.HIGH_FIDELITY) High_Fidelity_Filter(result, m_points);
  if (o.SMOOTH) {
    const bool honor = m_method != gmDistance_To_Point && m_method != gmCumulative && m_method != gmSample_Density;
    Smooth_Grid_With_Points(result, o.SMOOTHING_FILTER_SIZE, o.SMOOTHING_PASSES, o.SMOOTH_NULL_NODES, honor, m_points);
    if (o.HIGH_FIDELITY) High_Fidelity_Filter(result, m_points);
  }
  if (o.MAX_DISTANCE_FILTER)
    Max_Distance_Filter(result, m_points, o.MAX_DISTANCE_CUTOFF, o.MAX_DISTANCE_NULL, o.MAX_DISTANCE_REPLACEMENT);
  Zardoz_Show_Line("Done creating grid model.");
  return true;
}

bool Grid_Color_Components(const TParticles& points, const TGridding_Options& options, const blok_type& lattice,
                           const std::string& name, TGrd& result) {
  TGrd components[3];
  for (int component = 0; component < 3; ++component) {
    TParticles copy = points;
    for (std::int32_t i = 0; i < copy.Population; ++i) {
      double& z = copy.Z3.Dat[static_cast<std::size_t>(i)];
      const double truncated = std::trunc(z);
      const std::uint32_t colour = truncated >= -2147483648.0 && truncated <= 2147483647.0
                                       ? static_cast<std::uint32_t>(static_cast<std::int32_t>(truncated))
                                       : 0xFFFFFFu;
      z = static_cast<double>((colour >> (8 * component)) & 0xFFu);
    }
    // The component values replace the colours, so their range is that of the component.
    Init_Min_Max(copy.Z3.Min, copy.Z3.Max);
    for (std::int32_t i = 0; i < copy.Population; ++i)
      Update_Min_Max(copy.Z3.Min, copy.Z3.Max, copy.Z3.Dat[static_cast<std::size_t>(i)]);
    copy.Z3.Range = std::fabs(copy.Z3.Max - copy.Z3.Min);
    if (!TGridding_Run(copy, options, lattice, name).Grid_With_Method(components[component])) return false;
  }
  Zardoz_Show_Line("Combining Models ... ");
  TGrd& red = components[0];
  TGrd& green = components[1];
  TGrd& blue = components[2];
  for (std::int32_t x = 0; x < red.X_Nodes; ++x)
    for (std::int32_t y = 0; y < red.Y_Nodes; ++y) {
      const double r = red.data[x][y], g = green.Node(x, y), b = blue.Node(x, y);
      if (Is_No_Data(r) || Is_No_Data(g) || Is_No_Data(b)) {
        red.Save_Node(x, y, No_Data_Value);
        continue;
      }
      auto byte = [](double v) { return std::clamp(std::nearbyint(v), 0.0, 255.0); };
      red.Save_Node(x, y, byte(r) + 256 * byte(g) + 65536 * byte(b));
    }
  result = std::move(red);
  return true;
}

bool grid_particles_gridding_dispatcher(TParticles Particles, const TGridding_Options& Options, blok_type& Lattice,
                                        bool Auto_Dimensions, const std::string& Name, TGrd& Grid) {
  const std::int32_t Method = Options.METHOD;
  const bool Decluster = Options.DECLUSTER;
  if (Decluster && Method != gmDip_Direction &&
      !Particles.Decluster_XYZ(static_cast<TDeclustering_Method>(Options.DECLUSTER_METHOD),
                               Options.DECLUSTER_RESOLUTION, Options.DECLUSTER_REPORT))
    return false;
  const std::int32_t minimum =
      Method == gmTriangulation || Method == gmTrend_Polynomial || Method == gmTrend_Residuals ? 3 : 1;
  if (Particles.Population < minimum) {
    Zardoz_Error("Unable to generate surface.  Only " + Integer_To_Grouped_Text(Particles.Population) + " point(s)" +
                     (Decluster ? " - After Declustering." : "."),
                 0);
    return false;
  }
  if (Auto_Dimensions) {
    // The sizing confirms (and may store) the project's dimensions through
    // the shared lattice record; the run takes its own copy of the outcome.
    Grid_Dimensions = Lattice;
    if (!Grid_Dimensions_From_Particles(Options.Grid_Size, Particles)) return false;
    Lattice = Grid_Dimensions;
  }
  const TGridding_Units_Scope units(Particles.XY_Units, Options.Z_EQUALS_COLOR ? Units_Undefined : Particles.Z_Units);
  // A method stopped by the user leaves a part-made grid, which must not
  // pass for a result (nor be written).
  const TZardozCancelWatch cancel;
  const bool made = Options.Z_EQUALS_COLOR
                        ? Grid_Color_Components(Particles, Options, Lattice, Name, Grid)
                        : TGridding_Run(std::move(Particles), Options, Lattice, Name).Grid_With_Method(Grid);
  return made && !cancel.Cancelled();
}

}  // namespace

void Set_Edit_Variogram_Model(TEdit_Variogram_Model editor) { variogram_editor = editor; }
void Set_Show_Variogram_Matrix(TShow_Variogram_Matrix matrix) { variogram_matrix = matrix; }
TEdit_Variogram_Model Edit_Variogram_Model_Hook() { return variogram_editor; }
TShow_Variogram_Matrix Show_Variogram_Matrix_Hook() { return variogram_matrix; }

bool Grid_Particles(TParticles Particles, const TGridding_Options& Options, blok_type& Lattice, bool Auto_Dimensions,
                    TGrd& Grid, const std::string& Report_Name) {
  return grid_particles_gridding_dispatcher(std::move(Particles), Options, Lattice, Auto_Dimensions, Report_Name,
                                            Grid);
}

bool Grid_Particles_To_File(TParticles Particles, const TGridding_Options& Options, blok_type& Lattice,
                            bool Auto_Dimensions, const std::string& Output_File) {
  TGrd grid;
  if (!grid_particles_gridding_dispatcher(std::move(Particles), Options, Lattice, Auto_Dimensions, Output_File, grid))
    return false;
  return grid.Save(Output_File);
}

void Smooth_Grid_With_Points(TGrd& a, std::int32_t Filter_Size, std::int32_t Passes, bool Smooth_Nulls,
                             bool Honor_Points, const TParticles& points) {
  Zardoz_Show_Line("Smoothing grid ...");
  TGrd b;
  Copy_Grid_Header(a, b);
  const double radius2 = 2 * (1.1 * Filter_Size) * (1.1 * Filter_Size);
  const std::int32_t half = Filter_Size * 2;
  struct TNearest {
    std::int32_t column, row;
    double z;
  };
  std::vector<TNearest> nearest;
  if (Honor_Points)
    for (std::int32_t i = 0; i < points.Population; ++i) {
      const auto k = static_cast<std::size_t>(i);
      nearest.push_back({a.X_Local(points.X3.Dat[k]), a.Y_Local(points.Y3.Dat[k]), points.Z3.Dat[k]});
    }
  const bool faulted = !a.faults.empty();
  for (std::int32_t pass = 1; pass <= Passes; ++pass) {
    Zardoz_Show_Line("Pass #" + std::to_string(pass) + "...");
    for (std::int32_t i = 0; i < a.X_Nodes; ++i) {
      for (std::int32_t j = 0; j < a.Y_Nodes; ++j) {
        if (!Smooth_Nulls && Is_No_Data(a.data[i][j])) {
          b.Save_Node(i, j, No_Data_Value);
          continue;
        }
        double s = 0, w = 0;
        for (std::int32_t l = std::max(0, i - half); l <= std::min(a.X_Nodes - 1, i + half); ++l)
          for (std::int32_t m = std::max(0, j - half); m <= std::min(a.Y_Nodes - 1, j + half); ++m) {
            const double d2 = double(l - i) * (l - i) + double(m - j) * (m - j);
            if (d2 > radius2) continue;
            const double v = a.data[l][m];
            if (Is_No_Data(v)) continue;
            if (faulted && a.line_intersects_fault(a.X_Global(i), a.Y_Global(j), a.X_Global(l), a.Y_Global(m)))
              continue;
            s += d2 == 0 ? v : v / d2;
            w += d2 == 0 ? 1 : 1 / d2;
          }
        for (const TNearest& p : nearest) {
          const double d2 = double(i - p.column) * (i - p.column) + double(j - p.row) * (j - p.row);
          s += d2 == 0 ? p.z : p.z / d2;
          w += d2 == 0 ? 1 : 1 / d2;
        }
        b.Save_Node(i, j, std::fabs(w) <= 1E-12 ? No_Data_Value : s / w);
      }
      Zardoz_Progress(i + 1, a.X_Nodes);
    }
    a.CopyData(b.data);
  }
}

void High_Fidelity_Filter(TGrd& g, const TParticles& points) {
  Zardoz_Show_Line("Applying high-fidelity filter ...");
  TGrd sums, counts;
  Copy_Grid_Header(g, sums);
  Copy_Grid_Header(g, counts);
  for (std::int32_t i = 0; i < points.Population; ++i) {
    const auto k = static_cast<std::size_t>(i);
    const std::int32_t x = g.X_Local(points.X3.Dat[k]), y = g.Y_Local(points.Y3.Dat[k]);
    if (x < 0 || x >= g.X_Nodes || y < 0 || y >= g.Y_Nodes) continue;
    sums.data[x][y] += points.Z3.Dat[k];
    counts.data[x][y] += 1;
  }
  struct TControl {
    std::int32_t column, row;
    double target, residual;
  };
  std::vector<TControl> controls;
  for (std::int32_t x = 0; x < g.X_Nodes; ++x)
    for (std::int32_t y = 0; y < g.Y_Nodes; ++y)
      if (counts.data[x][y] > 0.5) controls.push_back({x, y, sums.data[x][y] / counts.data[x][y], 0});
  double previous = 1E27;
  for (int iteration = 1;; ++iteration) {
    double total = 0;
    for (TControl& c : controls) {
      const double v = g.data[c.column][c.row];
      if (Is_No_Data(v)) continue;
      c.residual = c.target - v;
      total += std::fabs(c.residual);
    }
    if (total < 1E-6 || std::fabs(previous - total) < 1E-6 || iteration > 20) break;
    previous = total;
    Zardoz_Show_Line("Gridding residuals ...");
    for (std::int32_t x = 0; x < g.X_Nodes; ++x)
      for (std::int32_t y = 0; y < g.Y_Nodes; ++y) {
        const double v = g.data[x][y];
        if (Is_No_Data(v)) continue;
        double s = 0, w = 0, correction = 0;
        bool exact = false;
        for (const TControl& c : controls) {
          const double d2 = double(x - c.column) * (x - c.column) + double(y - c.row) * (y - c.row);
          if (d2 <= 1E-7) {
            correction = c.residual;
            exact = true;
            break;
          }
          s += c.residual / d2;
          w += 1 / d2;
        }
        if (!exact) correction = w != 0 ? s / w : 0;
        g.Save_Node(x, y, std::clamp(v + correction, points.Z3.Min, points.Z3.Max));
      }
  }
  for (const TControl& c : controls) g.Save_Node(c.column, c.row, c.target);
}

void Max_Distance_Filter(TGrd& grid, const TParticles& points, double cutoff_percent, bool replace_with_null,
                         double replacement) {
  Zardoz_Show_Line("Applying maximum-distance filter ...");
  const double cutoff = Modeling_Services().Project_Size_2D() * cutoff_percent * 0.01;
  const double value = replace_with_null ? No_Data_Value : replacement;
  // Whether any point lies within the cut-off is whether the nearest one does.
  TQTree tree(QTree_Make_Rect(points.X3.Min, points.Y3.Max, points.X3.Max, points.Y3.Min));
  for (std::int32_t i = 0; i < points.Population; ++i) {
    const auto k = static_cast<std::size_t>(i);
    tree.AddPoint({points.X3.Dat[k], points.Y3.Dat[k]}, 0);
  }
  TXYNodeArray found;
  for (std::int32_t x = 0; x < grid.X_Nodes; ++x)
    for (std::int32_t y = 0; y < grid.Y_Nodes; ++y)
      if (tree.FindPoints(1, {grid.X_Global(x), grid.Y_Global(y)}, found) == 0 || found[0].Distance > cutoff)
        grid.Save_Node(x, y, value);
}
