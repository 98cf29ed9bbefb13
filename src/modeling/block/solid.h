#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "coords/units.h"
#include "modeling/block/solid_lattice.h"

class TFault_Triangle_List;
class TGrd;
struct TParticles;

// What the control model records for each node. The ordinals are stored and
// compared as numbers.
enum TNode_Status : std::uint8_t {
  Ignored_Node,    // excluded by the control filters; interpolation leaves it alone
  Undefined_Node,  // to be computed; every node starts here
  Defined_Node,    // holds an interpolated value
  Fault_Node,      // lies on a fault surface
  buffer_node,     // the open-pit extraction's states
  ore_node,
  rock_node,
  waste_node,
  air_node,
  deep_node,
  perimeter_node,
  coned_ore_node,
  coned_buffer_node,
};

// A node value and how often it occurs (classification smoothing).
struct d_type {
  double g = 0;
  std::int32_t population = 0;
};

using model_type = TSolidLattice<float>;
using ghost_type = TSolidLattice<TNode_Status>;

// The block model: a regular lattice of nodes over a box, one single value
// and (while an interpolation runs) one status byte per node. Node (i, j, k)
// lies at (x_min + i * x_spacing, y_min + j * y_spacing, z_min + k *
// z_spacing); level 0 is the lowest. A value at or below -9.99999E26 is
// null; the null value is -1E27. NaN and infinities are never stored: they
// become the null value.
//
// No lock: the layer-parallel loops give each task one level to write.
class TSolid {
 public:
  model_type model;
  ghost_type ghost;
  double x_min = 0, x_max = 0, x_spacing = 0;
  std::int32_t X_Nodes = 0;
  std::int32_t x_bench = 0;
  double y_min = 0, y_max = 0, y_spacing = 0;
  std::int32_t Y_Nodes = 0;
  std::int32_t y_bench = 0;
  double z_min = 0, z_max = 0, z_spacing = 0;
  std::int32_t Z_Nodes = 0;
  std::int32_t z_bench = 0;
  TOV_Units units = Units_Undefined;
  double LCS_Lon = 0;
  double LCS_Lat = 0;
  std::int32_t SPC_Zone = 0;
  std::int32_t UTM_Datum = 0;
  std::int32_t UTM_Zone = 0;
  std::string Notes;
  double g_min = 1E27;
  double g_max = -1E27;

  TSolid() = default;
  virtual ~TSolid() = default;
  TSolid(const TSolid&) = default;
  TSolid& operator=(const TSolid&) = default;

  // A new empty model in the project's output units and projection. Raises
  // EOvError when the project database is not there to ask.
  static std::unique_ptr<TSolid> Create();
  void Take_Project_Projection();

  // Sizes the values to the node counts, every node the default value.
  void Initialize(float default_value);
  // 0.0 (not null) outside the lattice.
  float node(std::int32_t x, std::int32_t y, std::int32_t z) const {
    if (!Inside(x, y, z)) return 0.0f;
    return model[x][y][z];
  }
  // Ignored outside the lattice.
  void Save_Node(std::int32_t x, std::int32_t y, std::int32_t z, float g);
  bool Inside(std::int32_t x, std::int32_t y, std::int32_t z) const {
    return x >= 0 && x < X_Nodes && y >= 0 && y < Y_Nodes && z >= 0 && z < Z_Nodes;
  }

  double X_Global(double index) const { return x_min + index * x_spacing; }
  double Y_Global(double index) const { return y_min + index * y_spacing; }
  double Z_Global(double index) const { return z_min + index * z_spacing; }
  // Nearest node index, halves to the even index; not clamped. An axis of
  // one node (spacing 0, a model of one borehole) has node 0 nearest to
  // every place, where the division would give no index at all.
  std::int32_t x_loc(double x) const { return axis_index(x - x_min, x_spacing); }
  std::int32_t y_loc(double y) const { return axis_index(y - y_min, y_spacing); }
  std::int32_t z_loc(double z) const { return axis_index(z - z_min, z_spacing); }
  // The same, clamped to the lattice.
  std::int32_t x_local(double x) const { return clamp_index(x_loc(x), X_Nodes); }
  std::int32_t y_local(double y) const { return clamp_index(y_loc(y), Y_Nodes); }
  std::int32_t z_local(double z) const { return clamp_index(z_loc(z), Z_Nodes); }

  // The range of the non-null nodes, (+1E27, -1E27) when there is none.
  void get_g_range(double& minimum, double& maximum) const;
  void replace_null_values(double replacement);
  // Every node equals model[0][0][0]; true for an empty lattice.
  bool AllValuesEqual() const;
  // The value-weighted centre of the non-null nodes; false (outputs
  // unchanged) for an empty model or weights summing to 1E-7 or less.
  bool Center_Of_Mass(double& x, double& y, double& z) const;
  // Orientation 1: level slice_number; 2: the west-east section at that y
  // index; 3: the south-north section at that x index. The grid takes the
  // slice's lattice and the project's units. Other orientations leave it.
  void extract_slice(TGrd& grid, std::int32_t slice_orientation, std::int32_t slice_number) const;

  // Sizes the control model and marks each node Undefined_Node, or
  // Ignored_Node where a filter that is on rejects it: farther than the
  // cutoff from every point, within the buffer (in multiples of z_spacing)
  // below the superface or above the subface, outside (or, without
  // poly_ignore_exterior, inside) the clipping polygon from a project table
  // or a datasheet file. Nodes on the fault triangles (when given) become
  // Fault_Node. False, after the error box and with every
  // node ignored, when a filter grid cannot be loaded or the polygon has
  // fewer than three points (modeling/block/solid_ghost.cpp).
  bool initialize_ghost(TParticles& Particles, bool distance_filter, double distance_cutoff, bool superface_filter,
                        const std::string& superface_name, double superface_buffer_size, bool subface_filter,
                        const std::string& subface_name, double subface_buffer_size, bool poly_filter,
                        bool polygon_in_table, const std::string& polygon_table, const std::string& polygon_file,
                        bool poly_ignore_exterior, const TFault_Triangle_List* faults);
  // Marks the nodes that the fault triangles pass through (Undefined_Node
  // only) as Fault_Node.
  void mark_fault_nodes(const TFault_Triangle_List& faults);

  // --- The block-model file (modeling/block/solid_file.cpp) ---
  // "16.0" for ".OvMod", "15.0" for ".mod"; otherwise the 4 characters after
  // VERSION=" in the first 10 lines, or "UNKNOWN".
  static std::string GetVersion(const std::string& solid_name);
  // A previous-version file is converted first (through the converter
  // dialog) and solid_name then names the new file. With `file_levels`
  // the values go there in the file's order (level by level from the
  // bottom, each row south to north, each west to east) and the node block
  // stays empty: a reader that goes through the model layer by layer takes
  // them so without their being turned into node columns and back. The
  // file is read a few megabytes at a time into a buffer that is reused,
  // and its levels are decoded on up to `threads` threads.
  bool Load_Model(std::string& solid_name, bool silent,
                  std::vector<float, platform::TUninitialised_Allocator<float>>* file_levels = nullptr,
                  std::int32_t threads = 1);
  // NaN nodes become -1E27, in memory too.
  bool save_model(const std::string& solid_name);

 private:
  static std::int32_t nearest_index(double ratio);
  static std::int32_t axis_index(double offset, double spacing) {
    return spacing == 0 ? 0 : nearest_index(offset / spacing);
  }
  static std::int32_t clamp_index(std::int32_t index, std::int32_t count) {
    return index < 0 ? 0 : index >= count ? (count > 0 ? count - 1 : 0) : index;
  }
};

// Whether a node of a class model (lithology or stratigraphy codes) holds
// the class g. Nodes keep single precision, so a code such as 20000.3 is
// stored as 20000.30078, farther from the code than the 1E-4 that absorbs
// rounding: such a node still holds its class when it is the code as a node
// stores it. The node is taken as a double so that a value that came from a
// node by way of a grid (a slice, a profile) is judged alike, while a value
// that never was single (a grid's own 20000.301) is not rounded into the
// class.
inline bool Node_Holds_Class(double node, double g) {
  const double difference = node - g;
  return (difference < 1E-4 && difference > -1E-4) || node == static_cast<double>(static_cast<float>(g));
}
