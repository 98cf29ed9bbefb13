/*
 * Resamples a block model onto the project's lattice in one of three ways: from the nearest value
 * in each of four compass sectors, from the points an octree search finds, or by copying the
 * nearest node. Each loads the input, has project_model build an output full of nulls, fills the
 * nodes it can estimate and saves. The two weighted methods share estimate_nodes, which walks the
 * output and calls their estimate once per node. A node that is skipped or cannot be estimated
 * keeps its initial null, so project_model must run before any node is stored.
 */
#include "modeling/block/solid_resample.h"

#include <cmath>

#include "core/angles.h"
#include "platform/errors/ov_error.h"
#include "core/zardoz.h"
#include "modeling/block/q3d_tree.h"
#include "modeling/block/solid.h"
#include "modeling/block/solid_file_access.h"
#include "modeling/modeling_services.h"

namespace {

// Single precision, like the stored voxels. Widened to double it is not exactly -1E27, so nulls
// are recognised with is_null and not by equality.
constexpr float Null_Value_solid_resample = -1E27f;

using solid_files::is_null;
using solid_files::load;

// The output model on the project's lattice, every node null; false after
// the message when the project cannot say its dimensions.
bool project_model(const TSolid& input, TSolid& output) {
  TModeling_Project_Dimensions d;
  // The dimensions are fetched before output is changed, so a failure leaves it as it was.
  try {
    d = Modeling_Services().Project_Dimensions();
  } catch (const EOvError& error) {
    Zardoz_Error(error.what());
    return false;
  }
  output = TSolid();
  // Units and geographic reference come from the input and the lattice from the project.
  // Coordinates are not converted between the two, so both have to be in the same system.
  output.units = input.units;
  output.LCS_Lon = input.LCS_Lon;
  output.LCS_Lat = input.LCS_Lat;
  output.SPC_Zone = input.SPC_Zone;
  output.UTM_Datum = input.UTM_Datum;
  output.UTM_Zone = input.UTM_Zone;
  output.x_min = d.X_Min;
  output.y_min = d.Y_Min;
  output.z_min = d.Z_Min;
  output.x_spacing = d.x_spacing;
  output.y_spacing = d.y_spacing;
  output.z_spacing = d.z_spacing;
  output.X_Nodes = d.x_nodes;
  output.Y_Nodes = d.y_nodes;
  output.Z_Nodes = d.z_nodes;
  // The maximum is the coordinate of the last node, not an outer edge: 11 nodes from 0 at a
  // spacing of 10 end at 100.
  output.x_max = d.X_Min + (d.x_nodes - 1) * d.x_spacing;
  output.y_max = d.Y_Min + (d.y_nodes - 1) * d.y_spacing;
  output.z_max = d.Z_Min + (d.z_nodes - 1) * d.z_spacing;
  output.Initialize(Null_Value_solid_resample);
  return true;
}

// The input's extent widened by half a node spacing on each side.
TCube input_box(const TSolid& s) {
  // Nodes from 0 to 100 at a spacing of 10 give a box from -5 to 105, so an output node at 103 is
  // still estimated and one at 106 is not.
  return {s.x_min - s.x_spacing / 2, s.y_min - s.y_spacing / 2, s.z_min - s.z_spacing / 2,
          s.x_max + s.x_spacing / 2, s.y_max + s.y_spacing / 2, s.z_max + s.z_spacing / 2};
}

bool inside(const TCube& box, const xyz_type& p) {
  return p.X >= box.xmin && p.X <= box.xmax && p.Y >= box.ymin && p.Y <= box.ymax && p.Z >= box.zmin && p.Z <= box.zmax;
}

// Both weighted estimates leave a node null only when no usable weight was
// summed (Σ w = 0). A fixed floor on Σ w would tie the result to the length
// unit: weights of 1 / d² fall below 1E-12 beyond 1,000,000 units, which a
// model kept in millimetres reaches within a kilometre.

// Visits every output node, x outermost, skipping those outside the box when
// asked; the estimate returns false to leave the node null.
template <typename Estimate>
void estimate_nodes(TSolid& output, bool outside_null, const TCube& box, Estimate estimate) {
  Zardoz_Show_Line("Resampling solid ...");
  Zardoz_Progress(0, output.X_Nodes);
  for (std::int32_t x = 0; x < output.X_Nodes; ++x) {
    for (std::int32_t y = 0; y < output.Y_Nodes; ++y)
      for (std::int32_t z = 0; z < output.Z_Nodes; ++z) {
        const xyz_type p{output.X_Global(x), output.Y_Global(y), output.Z_Global(z)};
        // Skipping is enough to make the node null, because the output was initialised that way.
        if (outside_null && !inside(box, p)) continue;
        double value = 0;
        if (estimate(p, value)) output.Save_Node(x, y, z, static_cast<float>(value));
      }
    Zardoz_Progress(x + 1, output.X_Nodes);
  }
}

}  // namespace

bool Resample_Solid_By_Sectors(bool outside_null, const std::string& input_file, const std::string& output_file) {
  TSolid input, output;
  if (!load(input_file, input)) return false;
  struct TControl {
    xyz_type p;
    double g;
  };
  std::vector<TControl> controls;
  // Null voxels are left out here, so the estimate needs no null test. The list is built once and
  // then scanned in full for every output node, so the time grows with the product of the two node
  // counts.
  for (std::int32_t x = 0; x < input.X_Nodes; ++x)
    for (std::int32_t y = 0; y < input.Y_Nodes; ++y)
      for (std::int32_t z = 0; z < input.Z_Nodes; ++z)
        if (!is_null(input.model[x][y][z]))
          controls.push_back({{input.X_Global(x), input.Y_Global(y), input.Z_Global(z)}, input.model[x][y][z]});
  const TCube box = input_box(input);
  if (!project_model(input, output)) return false;
  estimate_nodes(output, outside_null, box, [&](const xyz_type& node, double& value) {
    double sector_w[4] = {1E27, 1E27, 1E27, 1E27}, sector_g[4] = {0, 0, 0, 0};
    bool held[4] = {false, false, false, false};
    for (const TControl& c : controls) {
      double azimuth = 0, inclination = 0, length = 0;
      Segment_Azimuth_Inclination(node, c.p, azimuth, inclination, length);
      // A control at the node itself gives its value directly; weighting it would divide by a
      // distance of zero.
      if (length <= 1E-7) {
        value = c.g;
        return true;
      }
      // This is the square root of the distance, so smaller means nearer; its inverse becomes the
      // weight below.
      const double w = std::sqrt(length);
      // Whole degrees leave no gap between the sectors 0 to 89, 90 to 179 and so on: 89.6 becomes
      // 90 and falls in the second. 359.6 rounds to 360, which belongs to no sector, and so wraps
      // to 0.
      std::int32_t a = static_cast<std::int32_t>(std::nearbyint(azimuth));
      if (a >= 360) a = 0;
      for (int j = 0; j < 4; ++j)
        if (a >= 90 * j && a <= 90 * j + 89 && w < sector_w[j]) {
          sector_w[j] = w;
          sector_g[j] = c.g;
          held[j] = true;
        }
    }
    double sum = 0, weights = 0;
    // Held controls at distances 4 and 16 weigh 1/2 and 1/4; with values 10 and 40 the estimate is
    // (5 + 10) / 0.75 = 20. Empty sectors add nothing.
    for (int j = 0; j < 4; ++j)
      if (held[j]) {
        sum += sector_g[j] / sector_w[j];
        weights += 1 / sector_w[j];
      }
    if (!(weights > 0)) return false;
    value = sum / weights;
    return true;
  });
  return output.save_model(output_file);
}

bool Resample_Solid_By_Octree(bool outside_null, const std::string& input_file, const std::string& output_file,
                              std::int32_t filter_size) {
  TSolid input, output;
  if (!load(input_file, input)) return false;
  TQ3DTree tree({input.x_min, input.y_min, input.z_min, input.x_max, input.y_max, input.z_max});
  // Null nodes go into the tree too, unlike in the sector method, so they can be among the points
  // found and the estimate has to skip them.
  for (std::int32_t x = 0; x < input.X_Nodes; ++x)
    for (std::int32_t y = 0; y < input.Y_Nodes; ++y)
      for (std::int32_t z = 0; z < input.Z_Nodes; ++z)
        tree.AddPoint({input.X_Global(x), input.Y_Global(y), input.Z_Global(z)}, input.model[x][y][z]);
  // Runs once, after the last point is added and before the first search.
  tree.DepthSort();
  const std::int32_t n = filter_size;
  // The limit is the rounded square root of the filter size, at least 1: a size of 10 gives 3, and
  // zero or a negative size gives 1.
  std::int32_t limit = static_cast<std::int32_t>(std::nearbyint(std::sqrt(static_cast<double>(n > 0 ? n : 0))));
  if (limit < 1) limit = 1;
  const TCube box = input_box(input);
  if (!project_model(input, output)) return false;
  // Kept outside the estimate so that one array serves all the searches.
  TXYZNodeArray found;
  estimate_nodes(output, outside_null, box, [&](const xyz_type& node, double& value) {
    const std::int32_t count = tree.FindPoints(n, limit, node, found);
    if (count < 1) return false;
    if (found[0].Distance <= 1E-7) {
      value = found[0].G;
      // When the input node at this very place is null, the output stays null and is not filled
      // from its neighbours.
      return !is_null(value);
    }
    double sum = 0, weights = 0;
    for (std::int32_t i = 0; i < count; ++i) {
      if (is_null(found[i].G)) continue;
      // Inverse square weights: values 10 and 20 at distances 1 and 2 weigh 1 and 1/4, giving (10
      // + 5) / 1.25 = 12.
      const double w = 1 / (found[i].Distance * found[i].Distance);
      sum += found[i].G * w;
      weights += w;
    }
    if (!(weights > 0)) return false;
    value = sum / weights;
    return true;
  });
  return output.save_model(output_file);
}

bool Resample_Solid_Nearest_Node(bool outside_null, const std::string& input_file, const std::string& output_file) {
  TSolid input, output;
  if (!load(input_file, input)) return false;
  Zardoz_Show_Line("Initializing output model...");
  if (!project_model(input, output)) return false;
  Zardoz_Show_Line("Assigning output values...");
  // Rounds to the closest input node and clamps to the lattice: with minimum 0 and spacing 10, a
  // coordinate of 26 gives node 3. Without outside_null the clamp extends the edge values to
  // output nodes beyond the input.
  const auto index = [](double coordinate, double minimum, double spacing, std::int32_t nodes) {
    const std::int32_t i = static_cast<std::int32_t>(std::nearbyint((coordinate - minimum) / spacing));
    return i < 0 ? 0 : i >= nodes ? nodes - 1 : i;
  };
  // The limits here are the outermost nodes themselves, without the half spacing that input_box
  // adds: for nodes from 0 to 100, a position of 103 counts as outside.
  const auto outside = [](double c, double minimum, double maximum) { return c < minimum || c > maximum; };
  // With z outermost, one test skips a whole level outside the input, and the y test likewise
  // skips a whole row.
  for (std::int32_t z = 0; z < output.Z_Nodes; ++z) {
    Zardoz_Progress(z, output.Z_Nodes);
    const double pz = output.Z_Global(z);
    if (outside_null && outside(pz, input.z_min, input.z_max)) continue;
    for (std::int32_t y = 0; y < output.Y_Nodes; ++y) {
      const double py = output.Y_Global(y);
      if (outside_null && outside(py, input.y_min, input.y_max)) continue;
      for (std::int32_t x = 0; x < output.X_Nodes; ++x) {
        const double px = output.X_Global(x);
        if (outside_null && outside(px, input.x_min, input.x_max)) continue;
        // The value is copied without weighting, so a null input node gives a null output node.
        output.Save_Node(x, y, z,
                         input.model[index(px, input.x_min, input.x_spacing, input.X_Nodes)]
                                    [index(py, input.y_min, input.y_spacing, input.Y_Nodes)]
                                    [index(pz, input.z_min, input.z_spacing, input.Z_Nodes)]);
      }
    }
  }
  return output.save_model(output_file);
}
