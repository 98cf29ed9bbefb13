/*
 * Settles the lattice of a new block model, checks it and returns the model filled with one value.
 * The axes come from the project dimensions or from the caller's extents and densities, and a
 * registered dialog may then change them as texts. Whatever their source, they pass the same check
 * before the shared Grid_Dimensions is set and the model is created. Separately, node counts can
 * be worked out from such texts without creating a model.
 */
#include "modeling/block/solid_dimensions.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/ranges.h"
#include "core/service_slots.h"
#include "core/text_conversions.h"
#include "core/zardoz.h"
#include "modeling/block/solid.h"
#include "modeling/grid/grid_dimensions.h"
#include "modeling/modeling_services.h"

namespace {

// Null until Set_Solid_Size_Dialog is called; without a dialog, confirmation leaves the computed
// axes as they are.
TSolid_Size_Dialog size_dialog = nullptr;
// The variable exists so that the registration runs during static initialisation. The lambda reads
// size_dialog at the time it is asked, so a dialog set later is still seen.
[[maybe_unused]] const bool solid_size_dialog_slot =
    Register_Window_Slot("Solid_Size_Dialog", [] { return size_dialog != nullptr; });

struct TAxis {
  double minimum, maximum, spacing;
  std::int32_t nodes;
};

// Text that is no number gives a huge negative value instead of an error. As a spacing it fails
// the test for a positive number.
double read_value(const std::string& text) {
  double value = 0;
  return Try_Text_To_Real(text, value) ? value : -1.7E308;
}

// Stricter than lattice_axis: a spacing of 0 is refused even when the minimum equals the maximum.
bool axis_valid(double minimum, double maximum, double spacing) {
  return !Is_No_Data(minimum) && !Is_No_Data(maximum) && spacing > 0;
}

// More nodes than a model can sensibly hold in memory (four bytes each)
// mean a spacing typed wrong rather than a model wanted.
constexpr double most_model_nodes = 1E9;

// A lattice that can be allocated and filled: known extents, a positive
// spacing over any extent (a flat axis has one node and needs none) and at
// least one node.
bool lattice_axis(const TAxis& a) {
  if (!std::isfinite(a.minimum) || !std::isfinite(a.maximum) || Is_No_Data(a.minimum) || Is_No_Data(a.maximum) ||
      !std::isfinite(a.spacing) || a.nodes < 1)
    return false;
  // A flat axis comes with a spacing of 0 when it is computed from a density, since its extent of
  // 0 is divided by the intervals.
  return a.maximum == a.minimum ? a.spacing >= 0 : a.spacing > 0;
}

}  // namespace

void Set_Solid_Size_Dialog(TSolid_Size_Dialog dialog) { size_dialog = dialog; }

TSolid_Size_Nodes Solid_Size_Node_Texts(const TSolid_Size_Texts& t) {
  TSolid_Size_Nodes result;
  long long total = 1;
  bool error = false;
  // One bad axis sets the flag for good, so the total reads "Error" while the other axes still
  // show their counts.
  const auto axis = [&](const std::string& a, const std::string& b, const std::string& c) -> std::string {
    const double minimum = read_value(a), maximum = read_value(b), spacing = read_value(c);
    if (!axis_valid(minimum, maximum, spacing)) {
      error = true;
      return "Error";
    }
    const int nodes = Nodes_From_Spacing(minimum, maximum, spacing);
    // The product is formed in long long: 2000 nodes on each axis make 8,000,000,000, too many for
    // 32 bits.
    total *= nodes;
    return Integer_To_Grouped_Text(nodes);
  };
  result.Xnodes = axis(t.Xmin, t.Xmax, t.Xspacing);
  result.Ynodes = axis(t.Ymin, t.Ymax, t.Yspacing);
  result.Znodes = axis(t.Zmin, t.Zmax, t.Zspacing);
  result.TotalNodes = error ? "Error" : Integer_To_Grouped_Text(total);
  return result;
}

std::unique_ptr<TSolid> Create_Solid_With_Dimensions(const TSolid_Size_Options& size, double x_min, double x_max,
                                                     double y_min, double y_max, double z_min, double z_max,
                                                     double default_value) {
  TAxis x{}, y{}, z{};
  if (size.Hardwire_Dimensions) {
    const TModeling_Project_Dimensions d = Modeling_Services().Project_Dimensions();
    // The last node lies one spacing short of nodes times spacing: from 0, 101 nodes at 10 end at
    // 1000. The extents passed by the caller are not used in this branch.
    x = {d.X_Min, d.X_Min + (d.x_nodes - 1) * d.x_spacing, d.x_spacing, d.x_nodes};
    y = {d.Y_Min, d.Y_Min + (d.y_nodes - 1) * d.y_spacing, d.y_spacing, d.y_nodes};
    z = {d.Z_Min, d.Z_Min + (d.z_nodes - 1) * d.z_spacing, d.z_spacing, d.z_nodes};
  } else {
    // Fewer than two nodes across an extent give no spacing; two is the least.
    const std::int32_t horizontal = std::max(size.Horizontal_Density, 2);
    const std::int32_t vertical = std::max(size.Vertical_Density, 2);
    // One spacing serves X and Y, the larger of the two candidates, so the density holds for the
    // longer side. Extents of 1000 by 500 with a density of 101 give 10 and 5, and both axes take
    // 10.
    const double spacing = std::max((x_max - x_min) / (horizontal - 1), (y_max - y_min) / (horizontal - 1));
    x = {x_min, x_max, spacing, Nodes_From_Spacing(x_min, x_max, spacing)};
    y = {y_min, y_max, spacing, Nodes_From_Spacing(y_min, y_max, spacing)};
    // Z has its own density and spacing. Reversed extents, such as 100 to 50 with a density of 11,
    // give -5, which lattice_axis refuses.
    const double z_spacing = (z_max - z_min) / (vertical - 1);
    z = {z_min, z_max, z_spacing, Nodes_From_Spacing(z_min, z_max, z_spacing)};
  }
  if (size.Confirm_Dimensions) {
    Zardoz_Close();
    TSolid_Size_Texts texts{Real_To_Text(6, x.minimum), Real_To_Text(6, x.maximum), Real_To_Text(6, x.spacing),
                            Real_To_Text(6, y.minimum), Real_To_Text(6, y.maximum), Real_To_Text(6, y.spacing),
                            Real_To_Text(6, z.minimum), Real_To_Text(6, z.maximum), Real_To_Text(6, z.spacing)};
    if (size_dialog) {
      // A false answer ends the call without a message and before Grid_Dimensions is touched.
      if (!size_dialog(texts)) return nullptr;
      // Nodes are counted anew from the texts, so an edited spacing or extent cannot keep the old
      // count. Unreadable entries are left for lattice_axis to refuse.
      const auto read_axis = [](const std::string& a, const std::string& b, const std::string& c) {
        const double minimum = read_value(a), maximum = read_value(b), spacing = read_value(c);
        return TAxis{minimum, maximum, spacing, Nodes_From_Spacing(minimum, maximum, spacing)};
      };
      x = read_axis(texts.Xmin, texts.Xmax, texts.Xspacing);
      y = read_axis(texts.Ymin, texts.Ymax, texts.Yspacing);
      z = read_axis(texts.Zmin, texts.Zmax, texts.Zspacing);
    }
  }
  // Project dimensions and typed values are taken as they are; a negative
  // or zero spacing, or a text that is no number, would otherwise ask for a
  // model of no or countless nodes.
  if (!lattice_axis(x) || !lattice_axis(y) || !lattice_axis(z) ||
      static_cast<double>(x.nodes) * y.nodes * z.nodes > most_model_nodes) {
    // The message lists all three axes because each may be valid while their product is not: 2000
    // nodes on each make 8E9, above the limit of 1E9.
    const auto axis_text = [](const char* name, const TAxis& a) {
      return std::string(name) + " " + Real_To_US_Text(6, a.minimum) + " to " + Real_To_US_Text(6, a.maximum) +
             " by " + Real_To_US_Text(6, a.spacing) + " (" + std::to_string(a.nodes) + " nodes)";
    };
    Zardoz_Error("The block model dimensions are not usable: " + axis_text("X", x) + ", " + axis_text("Y", y) + ", " +
                 axis_text("Z", z) +
                 ". Each spacing must be positive over its extent and the model must have between 1 and " +
                 Real_To_US_Text(0, most_model_nodes) + " nodes.");
    return nullptr;
  }
  // Set only once the axes have passed, so a refused lattice leaves the former dimensions in
  // place.
  Grid_Dimensions = blok_type{x.minimum, x.maximum, x.spacing, x.nodes, y.minimum, y.maximum, y.spacing, y.nodes};
  std::unique_ptr<TSolid> solid = TSolid::Create();
  solid->x_min = x.minimum;
  solid->x_max = x.maximum;
  solid->x_spacing = x.spacing;
  solid->X_Nodes = x.nodes;
  solid->y_min = y.minimum;
  solid->y_max = y.maximum;
  solid->y_spacing = y.spacing;
  solid->Y_Nodes = y.nodes;
  solid->z_min = z.minimum;
  solid->z_max = z.maximum;
  solid->z_spacing = z.spacing;
  solid->Z_Nodes = z.nodes;
  // Initialize receives only the fill value, so the lattice fields must be set before it.
  solid->Initialize(static_cast<float>(default_value));
  return solid;
}

bool Create_Solid_File(const TSolid_Size_Options& size, const std::string& file_name, double x_min, double x_max,
                       double y_min, double y_max, double z_min, double z_max, double default_value) {
  std::unique_ptr<TSolid> solid =
      Create_Solid_With_Dimensions(size, x_min, x_max, y_min, y_max, z_min, z_max, default_value);
  if (!solid) return false;
  // With this exact name the model is built and then discarded, but Grid_Dimensions keeps its
  // lattice.
  if (file_name != "_donot save") solid->save_model(file_name);
  return true;
}
