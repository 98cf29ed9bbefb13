#include "core/ranges.h"
#include "modeling/block/solid_file_access.h"
#include "modeling/block/block_model_tools.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <vector>

#include "platform/errors/ov_error.h"
#include "core/file_utilities.h"
#include "core/format_text.h"
#include "core/text_conversions.h"
#include "core/zardoz.h"
#include "modeling/block/layer_loops.h"
#include "modeling/block/slice_picker.h"
#include "modeling/block/solid_dimensions.h"
#include "modeling/grid/grd.h"
#include "modeling/points/particles.h"

namespace {

constexpr float Null_Value_block_model_tools = -1E27f;

using solid_files::is_null;

double nodes_for(double minimum, double maximum, double spacing) {
  if (spacing == 0) return 1;
  return std::nearbyint((maximum - minimum) / spacing) + 1;
}

// The header alone sizes the lattice, and the model is filled with the
// default before the first record is read, so a damaged header (a spacing
// that lost its decimal point, a maximum that gained digits) would ask for
// gigabytes. A lattice above 2^27 nodes is accepted only when the file is
// long enough to list a record for each node, at no fewer than 8 bytes a line.
void check_header_lattice(double x_nodes, double y_nodes, double z_nodes, std::uintmax_t file_size) {
  const auto shown = [](double n) { return Format_Text("%.0f", n); };
  const std::string lattice = shown(x_nodes) + " x " + shown(y_nodes) + " x " + shown(z_nodes);
  for (double n : {x_nodes, y_nodes, z_nodes})
    if (!(n >= 1 && n <= std::numeric_limits<std::int32_t>::max()))
      throw EConvertError("The header gives a lattice of " + lattice + " nodes");
  const double nodes = x_nodes * y_nodes * z_nodes;
  constexpr double Nodes_Without_Records = double(std::uint64_t{1} << 27);
  if (nodes > Nodes_Without_Records && nodes > double(file_size) / 8)
    throw EConvertError("The header asks for " + lattice + " nodes, more than the file lists");
}

// The numbers of a line separated by blanks or tabs; what follows the
// wanted count is ignored.
std::vector<double> numbers(const std::string& line, std::size_t wanted) {
  std::istringstream in(line);
  std::vector<double> values;
  std::string token;
  while (values.size() < wanted && in >> token) values.push_back(Val_Real_Strict(token));
  if (values.size() < wanted)
    throw EConvertError("'" + line + "' does not hold " + std::to_string(wanted) + " numbers");
  return values;
}

// An axis of zero spacing is one node thick (points that all share one level,
// or a single point): its only index is 0, where the quotient would be 0 / 0
// and lose every point.
double nearest_index(double value, double minimum, double spacing) {
  if (spacing == 0) return value == minimum ? 0 : -1;
  return std::nearbyint((value - minimum) / spacing);
}

void store_at_nearest(TSolid& solid, double x, double y, double z, double g) {
  const double i = nearest_index(x, solid.x_min, solid.x_spacing);
  const double j = nearest_index(y, solid.y_min, solid.y_spacing);
  const double k = nearest_index(z, solid.z_min, solid.z_spacing);
  if (!(i >= 0 && j >= 0 && k >= 0 && i < solid.X_Nodes && j < solid.Y_Nodes && k < solid.Z_Nodes)) return;
  solid.Save_Node(static_cast<std::int32_t>(i), static_cast<std::int32_t>(j), static_cast<std::int32_t>(k),
                  static_cast<float>(g));
}

int sign(double v) { return v > 0 ? 1 : v < 0 ? -1 : 0; }

// Strictly inside: the three edge cross products share one sign that is not
// zero. A column holding one row gives the strip two equal vertices, and every
// product of such a flat triangle is zero on the whole line through it; taking
// zero as a shared sign would fill nodes along that line far outside the points.
bool inside_triangle(double px, double py, const double* a, const double* b, const double* c) {
  const auto cross = [&](const double* p, const double* q) {
    return (q[0] - p[0]) * (py - p[1]) - (q[1] - p[1]) * (px - p[0]);
  };
  const int s1 = sign(cross(a, b)), s2 = sign(cross(b, c)), s3 = sign(cross(c, a));
  return s1 != 0 && s1 == s2 && s2 == s3;
}

struct TFill {
  std::int32_t x, y, z;
  float value;
};

// The nearest non-null node along the eight horizontal and sixteen slanting
// directions, shell by shell; none once a whole shell lies outside.
bool nearest_along_directions(const TSolid& s, std::int32_t x, std::int32_t y, std::int32_t z, float& value) {
  static const std::int32_t ring[8][2] = {{-1, -1}, {-1, 0}, {-1, 1}, {0, 1}, {1, 1}, {1, 0}, {1, -1}, {0, -1}};
  for (std::int32_t d = 1;; ++d) {
    bool any_inside = false, found = false;
    double best = 1E300;
    for (std::int32_t dz : {-d, 0, d})
      for (const auto& r : ring) {
        const std::int32_t i = x + r[0] * d, j = y + r[1] * d, k = z + dz;
        if (!s.Inside(i, j, k)) continue;
        any_inside = true;
        const float v = s.model[i][j][k];
        if (is_null(v)) continue;
        const double distance = std::sqrt(double((i - x) * (i - x) + (j - y) * (j - y) + (k - z) * (k - z)));
        if (distance < best) {
          best = distance;
          value = v;
          found = true;
        }
      }
    if (found) return true;
    if (!any_inside) return false;
  }
}

// A slice number is an index along the axis the orientation cuts: the
// batch picker computes it along the axis its own option names, so it can lie
// beyond the lattice of another orientation. Such a slice would read as a grid
// of zeros or write nothing, both without a word; it is refused instead.
bool slice_inside(const TSolid& model, std::int32_t slice_orientation, std::int32_t slice_number) {
  const std::int32_t slices = slice_orientation == 1   ? model.Z_Nodes
                              : slice_orientation == 2 ? model.Y_Nodes
                              : slice_orientation == 3 ? model.X_Nodes
                                                       : 0;
  if (slices == 0 || (slice_number >= 0 && slice_number < slices)) return true;
  Zardoz_Error(Format_Text("Slice #%d lies outside the block model, which has %d slices (0 to %d) in orientation %d.",
                           slice_number, slices, slices - 1, slice_orientation));
  return false;
}

}  // namespace

bool TBlock_Model_Tools::import_ascii_solid(const std::string& input_file_name, const std::string& output_file_name,
                                            bool default_to_null, double default_g) {
  Zardoz_Show_Line("Converting " + input_file_name + " (ASCII/XYZ) to " + output_file_name + " ...");
  const double default_value = default_to_null ? No_Data_Value : default_g;
  try {
    std::ifstream in(input_file_name, std::ios::binary);
    if (!in) throw EOvError("Unable to open " + input_file_name);
    double header[9];
    std::string line;
    for (double& value : header) {
      if (!std::getline(in, line)) throw EConvertError("The file ends within its header");
      value = numbers(line, 1)[0];
    }
    x_min = header[0], x_max = header[1], y_min = header[2], y_max = header[3], z_min = header[4], z_max = header[5];
    x_spacing = header[6], y_spacing = header[7], z_spacing = header[8];
    // A spacing that is not positive cannot place a record on the lattice.
    if (!(x_spacing > 0 && y_spacing > 0 && z_spacing > 0)) throw EConvertError("The node spacings must be positive");
    const double x_nodes = nodes_for(x_min, x_max, x_spacing), y_nodes = nodes_for(y_min, y_max, y_spacing),
                 z_nodes = nodes_for(z_min, z_max, z_spacing);
    std::error_code unknown_size;
    const std::uintmax_t file_size = std::filesystem::file_size(input_file_name, unknown_size);
    check_header_lattice(x_nodes, y_nodes, z_nodes, unknown_size ? 0 : file_size);
    X_Nodes = static_cast<std::int32_t>(x_nodes);
    Y_Nodes = static_cast<std::int32_t>(y_nodes);
    Z_Nodes = static_cast<std::int32_t>(z_nodes);
    Initialize(static_cast<float>(default_value));
    while (std::getline(in, line)) {
      if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
      const std::vector<double> r = numbers(line, 4);
      store_at_nearest(*this, r[0], r[1], r[2], r[3]);
    }
  } catch (const std::exception& error) {
    Zardoz_Error(std::string(error.what()) + " -  Error importing a solid model, check the file format.");
    return false;
  }
  return save_model(output_file_name);
}

bool TBlock_Model_Tools::import_micromodel_solid(const std::string& input_file_name,
                                                 const std::string& output_file_name, const TSolid_Size_Options& size) {
  Zardoz_Show_Line("Converting " + input_file_name + " (microMODEL) to " + output_file_name + " ...");
  Zardoz_Show_Line("Scanning input file ...");
  TParticles points;
  points.Initialize(XYZG_Particles);
  std::ifstream in(input_file_name, std::ios::binary);
  // An input that cannot be opened holds no points, but saying so would send
  // the user looking in a file that was never read.
  if (!in) {
    Zardoz_Error("Unable to open " + input_file_name + " -  Error importing a solid model, check the file format.");
    return false;
  }
  std::string line;
  try {
    while (std::getline(in, line)) {
      if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
      const std::vector<double> r = numbers(line, 4);
      points.Add_XYZG(-1, r[0], r[1], r[2], r[3]);
    }
  } catch (const EConvertError& error) {
    Zardoz_Error(std::string(error.what()) + " -  Error importing a solid model, check the file format.");
    return false;
  }
  if (!points.Finalize(1, false)) return false;
  if (!Create_Solid_File(size, output_file_name, points.X3.Min, points.X3.Max, points.Y3.Min, points.Y3.Max,
                         points.Z3.Min, points.Z3.Max, -1E27))
    return false;
  std::string name = output_file_name;
  if (!Load_Model(name, false)) return false;
  Zardoz_Show_Line("Mapping points into model ...");
  for (std::int32_t i = 0; i < points.Population; ++i) {
    store_at_nearest(*this, points.X3.Dat[i], points.Y3.Dat[i], points.Z3.Dat[i], points.G.Dat[i]);
    Zardoz_Progress(i + 1, points.Population);
  }
  Zardoz_Show_Line("Defining master polygon ...");
  std::vector<std::array<double, 2>> vertices;
  for (std::int32_t x = 0; x < X_Nodes; ++x) {
    std::int32_t first = -1, last = -1;
    for (std::int32_t y = 0; y < Y_Nodes; ++y)
      for (std::int32_t z = 0; z < Z_Nodes; ++z)
        if (!is_null(model[x][y][z])) {
          if (first < 0) first = y;
          last = y;
          break;
        }
    if (first < 0) continue;
    vertices.push_back({double(x), double(first)});
    vertices.push_back({double(x), double(last)});
  }
  const std::size_t count = vertices.size();
  if (count > 0) vertices.push_back(vertices.front());
  Zardoz_Show_Line("Interpolating undefined nodes within master polygon ...");
  Zardoz_Clear();
  std::vector<TFill> fills;
  for (std::int32_t x = 0; x < X_Nodes; ++x) {
    for (std::int32_t y = 0; y < Y_Nodes; ++y) {
      bool inside = false;
      for (std::size_t i = 0; i + 2 <= count && !inside; ++i)
        inside = inside_triangle(x, y, vertices[i].data(), vertices[i + 1].data(), vertices[i + 2].data());
      if (!inside) continue;
      for (std::int32_t z = 0; z < Z_Nodes; ++z) {
        float value = 0;
        if (is_null(model[x][y][z]) && nearest_along_directions(*this, x, y, z, value))
          fills.push_back({x, y, z, value});
      }
    }
    Zardoz_Progress(x + 1, X_Nodes);
  }
  for (const TFill& f : fills) Save_Node(f.x, f.y, f.z, f.value);
  return save_model(output_file_name);
}

bool TBlock_Model_Tools::extract_slice(const std::string& solid_name, const std::string& grid_name,
                                       std::int32_t slice_orientation, std::int32_t slice_number) {
  std::string name = solid_name;
  if (!Load_Model(name, false) || !slice_inside(*this, slice_orientation, slice_number)) return false;
  TGrd grid;
  TSolid::extract_slice(grid, slice_orientation, slice_number);
  return grid.Save(grid_name);
}

bool TBlock_Model_Tools::insert_slice(const TGrd* grid, std::int32_t slice_orientation, std::int32_t slice_number) {
  if (!grid) return false;
  std::int32_t columns = 0, rows = 0;
  if (slice_orientation == 1) columns = X_Nodes, rows = Y_Nodes;
  if (slice_orientation == 2) columns = X_Nodes, rows = Z_Nodes;
  if (slice_orientation == 3) columns = Y_Nodes, rows = Z_Nodes;
  if (slice_orientation >= 1 && slice_orientation <= 3 && (grid->X_Nodes != columns || grid->Y_Nodes != rows)) {
    Zardoz_Error("Grid dimensions do not equal solid dimensions.");
    return false;
  }
  if (!slice_inside(*this, slice_orientation, slice_number)) return false;
  TGrd& nodes = const_cast<TGrd&>(*grid);
  for (std::int32_t i = 0; i < grid->X_Nodes; ++i)
    for (std::int32_t j = 0; j < grid->Y_Nodes; ++j) {
      const float v = static_cast<float>(nodes.Node(i, j));
      if (slice_orientation == 1) Save_Node(i, j, slice_number, v);
      if (slice_orientation == 2) Save_Node(i, slice_number, j, v);
      if (slice_orientation == 3) Save_Node(slice_number, i, j, v);
    }
  return true;
}

bool TBlock_Model_Tools::insert_slice(const std::string& input_grid_name, const std::string& input_solid_name,
                                      const std::string& output_solid_name, std::int32_t slice_orientation,
                                      std::int32_t slice_number) {
  Zardoz_Show_Line("Inserting " + input_grid_name + " into " + input_solid_name + " to create " + output_solid_name +
                   " ...");
  TGrd grid;
  std::string grid_name = input_grid_name, solid_name = input_solid_name;
  if (!grid.Load(grid_name, "") || !Load_Model(solid_name, false)) return false;
  if (!insert_slice(&grid, slice_orientation, slice_number)) return false;
  return save_model(output_solid_name);
}

bool TBlock_Model_Tools::edit_model(const std::string& solid_name, std::int32_t slice_orientation,
                                    std::int32_t slice_number, std::string& temp_grid_name) {
  const std::string grid_name = Make_Temp_File_Name_Ext("MODEDIT", ".OvGrd");
  if (!extract_slice(solid_name, grid_name, slice_orientation, slice_number)) return false;
  temp_grid_name = grid_name;
  return insert_slice(grid_name, solid_name, solid_name, slice_orientation, slice_number);
}

bool TBlock_Model_Tools::Round_Model(double Rounding_Interval) {
  // An interval of 0 would divide by zero; it leaves the nodes as they are.
  if (Rounding_Interval == 0) return true;
  return Run_Layers(Parallel_Layers_Selected(), 0, Z_Nodes - 1, Z_Nodes, [&](std::int32_t k) {
    for (std::int32_t y = 0; y < Y_Nodes; ++y)
      for (std::int32_t x = 0; x < X_Nodes; ++x) {
        const float v = model[x][y][k];
        if (is_null(v)) continue;
        model[x][y][k] = static_cast<float>(Rounding_Interval * std::nearbyint(v / Rounding_Interval));
      }
  });
}

bool Extract_Solid_Slice_To_Grid(TBlock_Model_Tools& model, const std::string& grid_file_name,
                                 std::int32_t orientation, const TModel_Slice_Options& slice) {
  std::int32_t slice_number = 0;
  if (!Pick_Model_Slice(&model, orientation, slice, slice_number) || !slice_inside(model, orientation, slice_number))
    return false;
  TGrd grid;
  model.TSolid::extract_slice(grid, orientation, slice_number);
  return grid.Save(grid_file_name);
}

bool Extract_Solid_Slice_File(const std::string& model_file, const std::string& grid_file, std::int32_t orientation,
                              const TModel_Slice_Options& slice) {
  TBlock_Model_Tools model;
  std::string name = model_file;
  if (!model.Load_Model(name, false)) return false;
  return Extract_Solid_Slice_To_Grid(model, grid_file, orientation, slice);
}
