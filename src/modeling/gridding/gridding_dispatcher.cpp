#include "modeling/gridding/gridding_dispatcher.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "core/file_utilities.h"
#include "core/ov_memory_stream.h"
#include "core/plane_geometry.h"
#include "core/program_variables.h"
#include "core/project_file_names.h"
#include "core/ranges.h"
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

constexpr double null_value_gridding_dispatcher = -1E27;

TEdit_Variogram_Model variogram_editor = nullptr;
TShow_Variogram_Matrix variogram_matrix = nullptr;
[[maybe_unused]] const bool edit_variogram_model_slot =
    Register_Window_Slot("Edit_Variogram_Model", [] { return variogram_editor != nullptr; });
[[maybe_unused]] const bool show_variogram_matrix_slot =
    Register_Window_Slot("Show_Variogram_Matrix", [] { return variogram_matrix != nullptr; });

struct TGridding_Options {
  double INVERSE_EXPONENT;
  bool SECTOR_SEARCH;
  std::int32_t TOTAL_SECTORS, POINTS_PER_SECTOR, TREND_ORDER, RESIDUALS_ORDER;
  bool ADD_EDGE_POINTS, DEFAULT_Z_IS_NULL;
  double DEFAULT_Z;
  bool POLYENHANCE;
  std::int32_t POLYENHANCE_ORDER;
  bool SMOOTH;
  std::int32_t SMOOTHING_FILTER_SIZE, SMOOTHING_PASSES;
  bool SMOOTH_NULL_NODES, LOGARITHMIC, HIGH_FIDELITY, DENSIFY;
  std::int32_t DENSIFICATION_PASSES;
  bool SAVE_DENSIFICATION_POINTS;
  std::string DENSIFICATION_FILE;
  bool MAX_DISTANCE_FILTER;
  double MAX_DISTANCE_CUTOFF;
  bool MAX_DISTANCE_NULL;
  double MAX_DISTANCE_REPLACEMENT;
  bool HY_TRIANGULATION, HY_INVERSE, HY_TREND, HY_KRIGING, HY_DWEIGHT, HY_CLOSEST_POINT;
  double W_TRIANGULATION, W_INVERSE, W_TREND, W_KRIGING, W_DWEIGHT, W_CLOSEST_POINT;
  bool AUTOMATIC_SAMPLING;
  double SPOKE_SPACING, SPOKE_TOLERANCE, DISTANCE_INCREMENT, DISTANCE_TOLERANCE, CUTOFF_DISTANCE;
  bool PRE_GRIDDED, EDIT_VARIOGRAMS, CREATE_VARIOGRAM_REPORT, CREATE_VARIOGRAM_MATRIX;
  std::int32_t VARIOGRAM_TYPE, NEIGHBORS;
};

TGridding_Options read_options() {
  TGridding_Options o{};
  o.INVERSE_EXPONENT = GetVarFloat("GRIDDING", "INVERSE_EXPONENT", 0);
  o.SECTOR_SEARCH = GetVarBool("GRIDDING", "SECTOR_SEARCH", false);
  o.TOTAL_SECTORS = GetVarInt("GRIDDING", "TOTAL_SECTORS", 0);
  o.POINTS_PER_SECTOR = GetVarInt("GRIDDING", "POINTS_PER_SECTOR", 0);
  o.TREND_ORDER = GetVarInt("GRIDDING", "TREND_ORDER", 0);
  o.RESIDUALS_ORDER = GetVarInt("TREND_RESIDUALS", "ORDER", 0);
  o.ADD_EDGE_POINTS = GetVarBool("TRIGRID", "ADD_EDGE_POINTS", false);
  o.DEFAULT_Z_IS_NULL = GetVarBool("TRIGRID", "DEFAULT_Z_IS_NULL", false);
  o.DEFAULT_Z = GetVarFloat("TRIGRID", "DEFAULT_Z", 0);
  o.POLYENHANCE = GetVarBool("GRIDDING", "POLYENHANCE", false);
  o.POLYENHANCE_ORDER = GetVarInt("GRIDDING", "POLYENHANCE_ORDER", 0);
  o.SMOOTH = GetVarBool("GRIDDING", "SMOOTH", false);
  o.SMOOTHING_FILTER_SIZE = GetVarInt("GRIDDING", "SMOOTHING_FILTER_SIZE", 0);
  o.SMOOTHING_PASSES = GetVarInt("GRIDDING", "SMOOTHING_PASSES", 0);
  o.SMOOTH_NULL_NODES = GetVarBool("GRIDDING", "SMOOTH_NULL_NODES", false);
  o.LOGARITHMIC = GetVarBool("GRIDDING", "LOGARITHMIC", false);
  o.HIGH_FIDELITY = GetVarBool("GRIDDING", "HIGH_FIDELITY", false);
  o.DENSIFY = GetVarBool("GRIDDING", "DENSIFY", false);
  o.DENSIFICATION_PASSES = GetVarInt("GRIDDING", "DENSIFICATION_PASSES", 0);
  o.SAVE_DENSIFICATION_POINTS = GetVarBool("GRIDDING", "SAVE_DENSIFICATION_POINTS", false);
  o.DENSIFICATION_FILE = GetVarFileName("GRIDDING", "DENSIFICATION_FILE", "");
  o.MAX_DISTANCE_FILTER = GetVarBool("GRIDDING", "MAX_DISTANCE_FILTER", false);
  o.MAX_DISTANCE_CUTOFF = GetVarFloat("GRIDDING", "MAX_DISTANCE_CUTOFF", 0);
  o.MAX_DISTANCE_NULL = GetVarBool("GRIDDING", "MAX_DISTANCE_NULL", false);
  o.MAX_DISTANCE_REPLACEMENT = GetVarFloat("GRIDDING", "MAX_DISTANCE_REPLACEMENT", 0);
  o.HY_TRIANGULATION = GetVarBool("HYBRID", "TRIANGULATION", false);
  o.HY_INVERSE = GetVarBool("HYBRID", "INVERSE", false);
  o.HY_TREND = GetVarBool("HYBRID", "TREND", false);
  o.HY_KRIGING = GetVarBool("HYBRID", "KRIGING", false);
  o.HY_DWEIGHT = GetVarBool("HYBRID", "DWEIGHT", false);
  o.HY_CLOSEST_POINT = GetVarBool("HYBRID", "CLOSEST_POINT", false);
  o.W_TRIANGULATION = GetVarFloat("HYBRID", "TRIANGULATION_WEIGHT", 0);
  o.W_INVERSE = GetVarFloat("HYBRID", "INVERSE_WEIGHT", 0);
  o.W_TREND = GetVarFloat("HYBRID", "TREND_WEIGHT", 0);
  o.W_KRIGING = GetVarFloat("HYBRID", "KRIGING_WEIGHT", 0);
  o.W_DWEIGHT = GetVarFloat("HYBRID", "DWEIGHT_WEIGHT", 0);
  o.W_CLOSEST_POINT = GetVarFloat("HYBRID", "CLOSEST_POINT_WEIGHT", 0);
  o.AUTOMATIC_SAMPLING = GetVarBool("VARIO", "AUTOMATIC_SAMPLING", false);
  o.SPOKE_SPACING = GetVarFloat("VARIO", "SPOKE_SPACING", 0);
  o.SPOKE_TOLERANCE = GetVarFloat("VARIO", "SPOKE_TOLERANCE", 0);
  o.DISTANCE_INCREMENT = GetVarFloat("VARIO", "DISTANCE_INCREMENT", 0);
  o.DISTANCE_TOLERANCE = GetVarFloat("VARIO", "DISTANCE_TOLERANCE", 0);
  o.CUTOFF_DISTANCE = GetVarFloat("VARIO", "CUTOFF_DISTANCE", 0);
  o.PRE_GRIDDED = GetVarBool("VARIO", "PRE_GRIDDED", false);
  o.EDIT_VARIOGRAMS = GetVarBool("VARIO", "EDIT_VARIOGRAMS", false);
  o.CREATE_VARIOGRAM_REPORT = GetVarBool("VARIO", "CREATE_VARIOGRAM_REPORT", false);
  o.CREATE_VARIOGRAM_MATRIX = GetVarBool("VARIO", "CREATE_VARIOGRAM_MATRIX", false);
  o.VARIOGRAM_TYPE = GetVarInt("KRIG", "VARIOGRAM_TYPE", 0);
  o.NEIGHBORS = GetVarInt("KRIG", "NEIGHBORS", 0);
  return o;
}

bool load_gridding_dispatcher(TGrd& grid, const std::string& file) {
  std::string name = file;
  return grid.Load(name, "");
}

void dimensions_grid(TGrd& grid) {
  const blok_type& d = Grid_Dimensions;
  Set_Grid_Lattice(grid, d.x_min, d.y_min, d.x_nodes, d.y_nodes, d.x_spacing, d.y_spacing);
}

// One call of the value gridding: the options, the point copy and the file
// that the next step writes.
class TGridding_Run {
 public:
  TGridding_Run(TParticles points, std::int32_t method) : m_points(std::move(points)), m_method(method) {}
  bool Grid_With_Method(const std::string& output_file);

 private:
  TGridding_Options o{};
  TParticles m_points;
  std::int32_t m_method;
  std::string m_current;

  bool Check_Flat_Surface(const std::string& file);
  bool Make_Polyenhance_Trend_Grid(const std::string& trend_file);
  bool run_method(const std::string& file);
  bool Grid_By_Triangulation(const std::string& file);
  bool Grid_By_Inverse_Distance(const std::string& file);
  bool Grid_By_Kriging(const std::string& file);
  bool Grid_By_Hybrid();
  bool Add_Weighted_Hybrid_Grid(const std::string& file, double weight, double& total);
  bool Grid_From_Log_Values(const std::string& file);
  void Densify_Points();
  bool trend_grid(std::int32_t order, const std::string& file);
};

bool TGridding_Run::Check_Flat_Surface(const std::string& file) {
  Zardoz_Show_Line("Checking for flat surface ...");
  if (!(std::fabs(m_points.Z3.Max - m_points.Z3.Min) < 1E-5)) return false;
  TGrd grid;
  grid.AllocateNewGrid(Grid_Dimensions);
  grid.Initialize(m_points.Z3.Min);
  grid.Save(file);
  return true;
}

bool TGridding_Run::trend_grid(std::int32_t order, const std::string& file) {
  trend_object trend;
  trend.Particles = m_points;
  const blok_type& d = Grid_Dimensions;
  return trend.Polynomial_To_Grid(order, file, d.x_min, d.y_min, d.x_nodes, d.y_nodes, d.x_spacing, d.y_spacing);
}

bool TGridding_Run::Make_Polyenhance_Trend_Grid(const std::string& trend_file) {
  trend_object trend;
  trend.Particles = m_points;
  const blok_type& d = Grid_Dimensions;
  if (!trend.Polynomial_To_Grid(o.POLYENHANCE_ORDER, trend_file, d.x_min, d.y_min, d.x_nodes, d.y_nodes, d.x_spacing,
                                d.y_spacing))
    return false;
  if (!trend.change_z_values_to_residuals(o.POLYENHANCE_ORDER)) return false;
  m_points.Z3.Dat = trend.Particles.Z3.Dat;
  return true;
}

bool TGridding_Run::Grid_By_Triangulation(const std::string& file) {
  if (Check_Flat_Surface(file)) return true;
  if (o.ADD_EDGE_POINTS) Add_Interpolated_Edge_Points(m_points);
  TOVMemoryStream stream("gridding_dispatcher", "Grid_By_Triangulation");
  Triangulate_Points(m_points, stream);
  TGrd grid;
  dimensions_grid(grid);
  triangulation_grid(grid, stream, file, o.DEFAULT_Z_IS_NULL ? null_value_gridding_dispatcher : o.DEFAULT_Z, o.ADD_EDGE_POINTS);
  return m_points.Population >= 1;
}

bool TGridding_Run::Grid_By_Inverse_Distance(const std::string& file) {
  const blok_type& d = Grid_Dimensions;
  return Make_Inverse_Distance_Grid(m_points, file, o.SECTOR_SEARCH, o.INVERSE_EXPONENT, o.POINTS_PER_SECTOR,
                                    o.TOTAL_SECTORS, d.x_min, d.y_min, d.x_nodes, d.y_nodes, d.x_spacing, d.y_spacing);
}

bool TGridding_Run::Grid_By_Kriging(const std::string& file) {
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
  geostat->Load_Particles(m_points);
  if (!geostat->Create_Variograms()) return false;
  std::int32_t model = o.AUTOMATIC_SAMPLING ? geostat->best_variogram : o.VARIOGRAM_TYPE;
  if (o.EDIT_VARIOGRAMS) {
    if (!variogram_editor)
      Zardoz_Error("The variogram editor is not available yet; the fitted model is used as it is.", 0);
    else if (!variogram_editor(*geostat, model))
      return false;
  }
  TGrd grid;
  dimensions_grid(grid);
  if (!krig_grid(grid, m_points, *geostat, file, "", o.NEIGHBORS, model)) return false;
  if (o.CREATE_VARIOGRAM_REPORT) geostat->Create_Report(file, model);
  if (o.CREATE_VARIOGRAM_MATRIX) {
    if (!variogram_matrix) {
      Zardoz_Error("The variogram matrix diagram is not available yet.", 0);
    } else {
      double x0, x1, y0, y1;
      Init_Min_Max(x0, x1);
      Init_Min_Max(y0, y1);
      for (std::int32_t i = 0; i < m_points.Population; ++i) {
        Update_Min_Max(x0, x1, m_points.X3.Dat[static_cast<std::size_t>(i)]);
        Update_Min_Max(y0, y1, m_points.Y3.Dat[static_cast<std::size_t>(i)]);
      }
      variogram_matrix(*geostat, x0, y0, x1, y1);
    }
  }
  return true;
}

bool TGridding_Run::Add_Weighted_Hybrid_Grid(const std::string& file, double weight, double& total) {
  Grid_Constant_Math(3, file, file, weight);
  if (!Grid_Grid_Math(1, m_current, file, 0, m_current)) return false;
  total += weight;
  return true;
}

bool TGridding_Run::Grid_By_Hybrid() {
  {
    TGrd sum;
    sum.AllocateNewGrid(Grid_Dimensions);
    sum.Save(m_current);
  }
  double total = 0;
  if (o.HY_INVERSE) {
    const std::string file = Make_Temp_File_Name("HY02");
    Grid_By_Inverse_Distance(file);
    if (!Add_Weighted_Hybrid_Grid(file, o.W_INVERSE, total)) return false;
  }
  if (o.HY_TREND) {
    const std::string file = Make_Temp_File_Name("HY04");
    if (!trend_grid(o.TREND_ORDER, file)) return false;
    if (!Add_Weighted_Hybrid_Grid(file, o.W_TREND, total)) return false;
  }
  if (o.HY_KRIGING) {
    const std::string file = Make_Temp_File_Name("HY05");
    if (!Grid_By_Kriging(file)) return false;
    if (!Add_Weighted_Hybrid_Grid(file, o.W_KRIGING, total)) return false;
  }
  if (o.HY_DWEIGHT) {
    const std::string file = Make_Temp_File_Name("HY06");
    TGrd grid;
    dimensions_grid(grid);
    directional_weighting(grid, m_points, file);
    if (!Add_Weighted_Hybrid_Grid(file, o.W_DWEIGHT, total)) return false;
  }
  if (o.HY_CLOSEST_POINT) {
    const std::string file = Make_Temp_File_Name("HY07");
    TGrd grid;
    dimensions_grid(grid);
    closest_point(grid, m_points, file);
    if (!Add_Weighted_Hybrid_Grid(file, o.W_CLOSEST_POINT, total)) return false;
  }
  if (o.HY_TRIANGULATION) {
    const std::string file = Make_Temp_File_Name("HY01");
    Grid_By_Triangulation(file);
    if (!Add_Weighted_Hybrid_Grid(file, o.W_TRIANGULATION, total)) return false;
  }
  Grid_Constant_Math(4, m_current, m_current, total);
  return true;
}

bool TGridding_Run::Grid_From_Log_Values(const std::string& file) {
  Zardoz_Show_Line("Converting grid from logarithmic values back to original values ...");
  TGrd grid;
  if (!load_gridding_dispatcher(grid, file)) return false;
  for (std::int32_t x = 0; x < grid.X_Nodes; ++x)
    for (std::int32_t y = 0; y < grid.Y_Nodes; ++y) {
      const double v = grid.data[x][y];
      if (!(v < -9.99999E26)) grid.Save_Node(x, y, Inverse_Signed_Log_Transform(v));
    }
  return grid.Save(file);
}

void TGridding_Run::Densify_Points() {
  const double cell_area = Grid_Dimensions.x_spacing * Grid_Dimensions.y_spacing;
  for (std::int32_t pass = 0; pass < o.DENSIFICATION_PASSES; ++pass) {
    TOVMemoryStream stream("gridding_dispatcher", "Densify_Points");
    Triangulate_Points(m_points, stream);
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
  std::ofstream out(o.DENSIFICATION_FILE, std::ios::binary | std::ios::trunc);
  if (!out) throw EOvError("Unable to create " + o.DENSIFICATION_FILE);
  out << text;
}

bool TGridding_Run::run_method(const std::string& file) {
  const blok_type& d = Grid_Dimensions;
  TGrd grid;
  dimensions_grid(grid);
  switch (m_method) {
    case 1:
      Grid_By_Triangulation(file);
      return true;
    case 2:
      return Grid_By_Inverse_Distance(file);
    case 3:
      return trend_grid(o.TREND_ORDER, file);
    case 4: {
      trend_object trend;
      trend.Particles = m_points;
      if (!trend.generate_polynomials()) return false;
      trend.Particles = m_points;
      if (!trend.change_z_values_to_residuals(o.RESIDUALS_ORDER)) return false;
      m_points.Z3.Dat = trend.Particles.Z3.Dat;
      return inverse_distance(grid, m_points, file, o.POINTS_PER_SECTOR, o.TOTAL_SECTORS, o.SECTOR_SEARCH, 2.0);
    }
    case 5:
      return Grid_By_Kriging(file);
    case 6:
      directional_weighting(grid, m_points, file);
      return true;
    case 7:
      distance_to_point(grid, m_points, file);
      return true;
    case 8:
      closest_point(grid, m_points, file);
      return true;
    case 10:
      return Grid_By_Hybrid();
    case 11:
    case 12:
      frequency_gridding(grid, m_points, file, m_method == 11);
      return true;
    case 13:
      dip_dir_gridding(grid, m_points, file);
      return true;
    case 14: {
      TPlane_Fit plane;
      plane.Particles = m_points;
      return plane.Polynomial_To_Grid(file, d.x_min, d.y_min, d.x_nodes, d.y_nodes, d.x_spacing, d.y_spacing);
    }
    default:
      // A grid file that holds no interpolation would be taken for a result.
      Zardoz_Error("Gridding method " + std::to_string(m_method) +
                   " does not exist (GRIDDING METHOD); no grid was made.");
      return false;
  }
}

bool TGridding_Run::Grid_With_Method(const std::string& output_file) {
  o = read_options();
  m_current = output_file;
  const std::string trend_file = Make_Temp_File_Name("GRD2");
  const std::string residual_file = Make_Temp_File_Name("GRD3");
  Grid_Dimensions.x_nodes = Nodes_From_Spacing(Grid_Dimensions.x_min, Grid_Dimensions.x_max, Grid_Dimensions.x_spacing);
  Grid_Dimensions.y_nodes = Nodes_From_Spacing(Grid_Dimensions.y_min, Grid_Dimensions.y_max, Grid_Dimensions.y_spacing);
  // The points as they came, for the steps after the interpolation.
  const TParticles original = m_points;
  if (o.DENSIFY) Densify_Points();
  if (o.LOGARITHMIC) m_points.Convert_To_Natural_Logs(m_points.Z3);
  const bool enhanced = o.POLYENHANCE && m_method != 4;
  if (enhanced) {
    if (!Make_Polyenhance_Trend_Grid(trend_file)) return false;
    m_current = residual_file;
  }
  const bool flat = m_method != 7 && m_method != 11 && m_method != 13 && Check_Flat_Surface(m_current);
  if (!flat && !run_method(m_current)) return false;
  if (enhanced) {
    if (!Grid_Grid_Math(1, trend_file, residual_file, 0, output_file)) return false;
    m_current = output_file;
  }
  if (o.LOGARITHMIC && !Grid_From_Log_Values(m_current)) return false;
  m_points = original;
  if (o.HIGH_FIDELITY) High_Fidelity_Filter(m_current, m_points);
  if (o.SMOOTH) {
    const bool honor = m_method != 7 && m_method != 11 && m_method != 12;
    Smooth_Grid_With_Points(m_current, m_current, o.SMOOTHING_FILTER_SIZE, o.SMOOTHING_PASSES, o.SMOOTH_NULL_NODES,
                            honor, m_points);
    if (o.HIGH_FIDELITY) High_Fidelity_Filter(m_current, m_points);
  }
  if (o.MAX_DISTANCE_FILTER)
    Max_Distance_Filter(m_current, m_points, o.MAX_DISTANCE_CUTOFF, o.MAX_DISTANCE_NULL, o.MAX_DISTANCE_REPLACEMENT);
  Zardoz_Show_Line("Done creating grid model - deleting temporary files...");
  std::error_code error;
  std::filesystem::remove(trend_file, error);
  std::filesystem::remove(residual_file, error);
  return true;
}

bool Grid_Color_Components(const TParticles& points, std::int32_t method, const std::string& output_file) {
  const char* const stems[3] = {"RED", "GREEN", "BLUE"};
  std::string files[3];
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
    files[component] = Make_Temp_File_Name(stems[component]);
    if (!TGridding_Run(copy, method).Grid_With_Method(files[component])) return false;
  }
  Zardoz_Show_Line("Combining Models ... ");
  TGrd red, green, blue;
  if (!load_gridding_dispatcher(red, files[0]) || !load_gridding_dispatcher(green, files[1]) || !load_gridding_dispatcher(blue, files[2])) return false;
  for (std::int32_t x = 0; x < red.X_Nodes; ++x)
    for (std::int32_t y = 0; y < red.Y_Nodes; ++y) {
      const double r = red.data[x][y], g = green.Node(x, y), b = blue.Node(x, y);
      if (r <= -9.99999E26 || g <= -9.99999E26 || b <= -9.99999E26) {
        red.Save_Node(x, y, null_value_gridding_dispatcher);
        continue;
      }
      auto byte = [](double v) { return std::clamp(std::nearbyint(v), 0.0, 255.0); };
      red.Save_Node(x, y, byte(r) + 256 * byte(g) + 65536 * byte(b));
    }
  return red.Save(output_file);
}

}  // namespace

void Set_Edit_Variogram_Model(TEdit_Variogram_Model editor) { variogram_editor = editor; }
void Set_Show_Variogram_Matrix(TShow_Variogram_Matrix matrix) { variogram_matrix = matrix; }
TEdit_Variogram_Model Edit_Variogram_Model_Hook() { return variogram_editor; }
TShow_Variogram_Matrix Show_Variogram_Matrix_Hook() { return variogram_matrix; }

bool Grid_Particles(TParticles Particles, bool Decluster, std::int32_t Decluster_Method,
                    std::int32_t Decluster_Resolution, bool Decluster_Report, bool Auto_Dimensions, bool Color,
                    std::int32_t Method, const std::string& Output_File) {
  if (Decluster && Method != 13 &&
      !Particles.Decluster_XYZ(static_cast<TDeclustering_Method>(Decluster_Method), Decluster_Resolution,
                               Decluster_Report))
    return false;
  const std::int32_t minimum = Method == 1 || Method == 3 || Method == 4 ? 3 : 1;
  if (Particles.Population < minimum) {
    Zardoz_Error("Unable to generate surface.  Only " + Integer_To_Grouped_Text(Particles.Population) + " point(s)" +
                     (Decluster ? " - After Declustering." : "."),
                 0);
    return false;
  }
  if (Auto_Dimensions && !Grid_Dimensions_From_Particles(Particles)) return false;
  const TGridding_Units_Scope units(Particles.XY_Units, Color ? Units_Undefined : Particles.Z_Units);
  if (Color) return Grid_Color_Components(Particles, Method, Output_File);
  return TGridding_Run(std::move(Particles), Method).Grid_With_Method(Output_File);
}

void Smooth_Grid_With_Points(const std::string& In_File, const std::string& Out_File, std::int32_t Filter_Size,
                             std::int32_t Passes, bool Smooth_Nulls, bool Honor_Points, const TParticles& points) {
  Zardoz_Show_Line("Smoothing grid ...");
  TGrd a;
  if (!load_gridding_dispatcher(a, In_File)) return;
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
        if (!Smooth_Nulls && a.data[i][j] < -9.99999E26) {
          b.Save_Node(i, j, null_value_gridding_dispatcher);
          continue;
        }
        double s = 0, w = 0;
        for (std::int32_t l = std::max(0, i - half); l <= std::min(a.X_Nodes - 1, i + half); ++l)
          for (std::int32_t m = std::max(0, j - half); m <= std::min(a.Y_Nodes - 1, j + half); ++m) {
            const double d2 = double(l - i) * (l - i) + double(m - j) * (m - j);
            if (d2 > radius2) continue;
            const double v = a.data[l][m];
            if (!(v > null_value_gridding_dispatcher)) continue;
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
        b.Save_Node(i, j, std::fabs(w) <= 1E-12 ? null_value_gridding_dispatcher : s / w);
      }
      Zardoz_Progress(i + 1, a.X_Nodes);
    }
    a.CopyData(b.data);
  }
  a.Save(Out_File);
}

void High_Fidelity_Filter(const std::string& file, const TParticles& points) {
  Zardoz_Show_Line("Applying high-fidelity filter ...");
  TGrd g;
  if (!load_gridding_dispatcher(g, file)) return;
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
      if (!(v > -9.99999E26)) continue;
      c.residual = c.target - v;
      total += std::fabs(c.residual);
    }
    if (total < 1E-6 || std::fabs(previous - total) < 1E-6 || iteration > 20) break;
    previous = total;
    Zardoz_Show_Line("Gridding residuals ...");
    for (std::int32_t x = 0; x < g.X_Nodes; ++x)
      for (std::int32_t y = 0; y < g.Y_Nodes; ++y) {
        const double v = g.data[x][y];
        if (!(v > -9.99999E26)) continue;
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
  g.Save(file);
}

void Max_Distance_Filter(const std::string& file, const TParticles& points, double cutoff_percent,
                         bool replace_with_null, double replacement) {
  Zardoz_Show_Line("Applying maximum-distance filter ...");
  const double cutoff = Modeling_Services().Project_Size_2D() * cutoff_percent * 0.01;
  const double value = replace_with_null ? null_value_gridding_dispatcher : replacement;
  TGrd grid;
  if (!load_gridding_dispatcher(grid, file)) return;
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
  grid.Save(file);
}
