/*
 * Changes or measures block-model voxels by how far they lie from points, borehole samples or
 * tubes, and fills null voxels that values enclose. Each distance operation gathers its geometry,
 * loads a model into a local TSolid, tests each voxel and, except for the class volumes, saves the
 * result under the output name. Those that compare with points share each_voxel, which takes the
 * decision as a rule; the tube filter runs its own loop. Void filling instead works in place on
 * the caller's model, reading everything before it writes anything.
 */
#include "modeling/block/solid_distance_filters.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/errors/ov_error.h"
#include "core/ranges.h"
#include "core/zardoz.h"
#include "modeling/block/solid.h"
#include "modeling/block/solid_file_access.h"
#include "modeling/modeling_services.h"
#include "modeling/points/particles.h"

namespace {

using solid_files::Null_Value;
using solid_files::is_null;
using solid_files::load;

double distance(const xyz_type& a, const xyz_type& b) {
  const double sum = (a.X - b.X) * (a.X - b.X) + (a.Y - b.Y) * (a.Y - b.Y) + (a.Z - b.Z) * (a.Z - b.Z);
  return sum == 0 ? 0 : std::sqrt(std::fabs(sum));
}

// The node's place in global coordinates, so the points and tubes compared with it must be in the
// same system and units.
xyz_type voxel(const TSolid& solid, std::int32_t x, std::int32_t y, std::int32_t z) {
  return {solid.X_Global(x), solid.Y_Global(y), solid.Z_Global(z)};
}

std::vector<xyz_type> positions(const TParticles& points) {
  std::vector<xyz_type> result;
  for (std::int32_t i = 0; i < points.Population; ++i)
    result.push_back({points.X3.Dat[i], points.Y3.Dat[i], points.Z3.Dat[i]});
  return result;
}

// Walks every voxel, x outermost, moving the gauge per x index; the rule
// gives the new value or leaves the voxel by returning false.
template <typename Rule>
void each_voxel(TSolid& solid, Rule rule) {
  // The rule runs once per voxel and most rules scan the points inside it, so the time grows with
  // voxels times points.
  for (std::int32_t x = 0; x < solid.X_Nodes; ++x) {
    for (std::int32_t y = 0; y < solid.Y_Nodes; ++y)
      for (std::int32_t z = 0; z < solid.Z_Nodes; ++z) {
        // The rule works on a double copy: a change to v reaches the model only when the rule
        // returns true, and is then narrowed to a single.
        double v = solid.model[x][y][z];
        if (rule(voxel(solid, x, y, z), v)) solid.Save_Node(x, y, z, static_cast<float>(v));
      }
    Zardoz_Progress(x + 1, solid.X_Nodes);
  }
}

}  // namespace

// The output name comes before the input name here, the reverse of the filters below; both are
// strings, so a swapped call still compiles.
bool Solid_Datasheet_Distance_Filter(std::int32_t x_column, std::int32_t y_column, std::int32_t z_column,
                                     double replacement, bool replace_with_null, double cutoff,
                                     const std::string& output, const std::string& input) {
  if (replace_with_null) replacement = Null_Value;
  std::vector<xyz_type> points;
  try {
    // The loader wants a fourth column for G; Z is given again because only X, Y and Z are used.
    for (const TXYZG_Point& p : Modeling_Services().Load_Datasheet_XYZG(x_column, y_column, z_column, z_column))
      points.push_back({p.X, p.Y, p.Z});
  } catch (const EOvError& error) {
    Zardoz_Error(error.what());
    return false;
  }
  if (points.empty()) {
    Zardoz_Error_Fmt("This program requires at least %d data points.", 1);
    return false;
  }
  Zardoz_Show_Line("Performing distance filtering ...");
  TSolid solid;
  if (!load(input, solid)) return false;
  each_voxel(solid, [&](const xyz_type& at, double& v) {
    // Null voxels stay null, whatever their distance.
    if (Is_No_Data(v)) return false;
    // One point within reach settles the voxel, so the scan stops at the first.
    for (const xyz_type& p : points)
      if (distance(at, p) <= cutoff) return false;
    v = replacement;
    return true;
  });
  return solid.save_model(output);
}

bool Solid_Distance_Filter(const TParticles& points, const std::string& input, const std::string& output,
                           double cutoff) {
  Zardoz_Show_Line("Performing distance filtering ...");
  TSolid solid;
  if (!load(input, solid)) return false;
  const std::vector<xyz_type> at = positions(points);
  // Nulls are not set apart here: a null voxel out of reach becomes 0 too, and with an empty point
  // set the whole model does.
  each_voxel(solid, [&](const xyz_type& position, double& v) {
    for (const xyz_type& p : at)
      if (distance(position, p) <= cutoff) return false;
    v = 0;
    return true;
  });
  return solid.save_model(output);
}

bool Solid_Distance_Qualification(const TParticles& points, const std::string& model_file, double& class1_volume,
                                  double first_threshold, double second_threshold, double third_threshold,
                                  double& class2_volume, double& class3_volume, double& class4_volume) {
  // Cleared before anything can fail, so a model that does not load leaves four zeros.
  class1_volume = class2_volume = class3_volume = class4_volume = 0;
  if (points.Population == 0) Zardoz_Error_Number(1060);
  Zardoz_Show_Line("Performing distance filtering ...");
  TSolid solid;
  if (!load(model_file, solid)) return false;
  const std::vector<xyz_type> at = positions(points);
  double counts[4] = {0, 0, 0, 0};
  // The rule returns false on every path, so the walk only counts and the model stays as loaded.
  each_voxel(solid, [&](const xyz_type& position, double& v) {
    if (v <= 0.01) return false;
    double nearest = 1E27;
    for (const xyz_type& p : at) nearest = std::min(nearest, distance(position, p));
    // The first threshold that holds wins, so they must ascend. With 10, 20 and 30, a distance of
    // 20 is class 2 and 30.5 is class 4.
    const int which = nearest <= first_threshold    ? 0
                      : nearest <= second_threshold ? 1
                      : nearest <= third_threshold  ? 2
                                                    : 3;
    counts[which] += 1;
    return false;
  });
  // Each node stands for one full cell, those on the model's faces too: spacings of 10, 10 and 2
  // give 200, so three voxels make 600.
  const double volume = solid.x_spacing * solid.y_spacing * solid.z_spacing;
  class1_volume = counts[0] * volume;
  class2_volume = counts[1] * volume;
  class3_volume = counts[2] * volume;
  class4_volume = counts[3] * volume;
  return true;
}

bool Solid_Borehole_Distance_Filter(const std::string& input, const std::string& output, bool nullify_interior,
                                    double cutoff_distance, double replacement) {
  Zardoz_Show_Line("Creating log-axis array ...");
  std::vector<xyz_type> samples;
  try {
    samples = Modeling_Services().Borehole_Path_Samples();
  } catch (const EOvError& error) {
    Zardoz_Error(error.what());
    return false;
  }
  // This point set serves only the check by Finalize, which can end the run before the model is
  // loaded; the distances below read the samples directly.
  TParticles points;
  points.Initialize(XYZ_Particles);
  for (std::size_t i = 0; i < samples.size(); ++i) points.Add_XYZ(static_cast<std::int32_t>(i), samples[i]);
  if (!points.Finalize(1, true)) return false;
  Zardoz_Show_Line("Performing distance filtering ...");
  Zardoz_Clear();
  TSolid solid;
  if (!load(input, solid)) return false;
  each_voxel(solid, [&](const xyz_type& position, double& v) {
    bool near = false;
    for (const xyz_type& p : samples)
      if (distance(position, p) < cutoff_distance) {
        near = true;
        break;
      }
    // The voxel changes when both flags agree: near with nullify_interior set, or not near with it
    // clear. Null voxels are not excepted.
    if (near != nullify_interior) return false;
    v = replacement;
    return true;
  });
  return solid.save_model(output);
}

bool Point_Within_Tube(double px, double py, double pz, double ax, double ay, double az, double bx, double by,
                       double bz, double r) {
  const double dx = bx - ax, dy = by - ay, dz = bz - az;
  const double length2 = dx * dx + dy * dy + dz * dz;
  const double qx = px - ax, qy = py - ay, qz = pz - az;
  // A tube whose end points coincide (a point sample of the datasheet) holds
  // the points within its radius of that point; taking it for the whole
  // space would keep, or null, every voxel of the model.
  if (length2 == 0) return qx * qx + qy * qy + qz * qz <= r * r;
  // The projection of a-to-p on the axis, left multiplied by the axis length: 0 at a and length2
  // at b. The end planes themselves count as inside.
  const double u = qx * dx + qy * dy + qz * dz;
  if (u < 0 || u > length2) return false;
  // Pythagoras without a root: the squared distance to the axis is that to a less the squared part
  // along it. For a tube from (0,0,0) to (10,0,0) and p = (5,3,0), u is 50 and 34 - 2500/100 = 9,
  // so a radius of 3 just holds it.
  return qx * qx + qy * qy + qz * qz - u * u / length2 <= r * r;
}

bool Solid_Tube_Filter(const TTube_Filter_Options& o) {
  std::vector<TTube> tubes;
  try {
    tubes = Modeling_Services().Load_Datasheet_Tubes(o.X1_COLUMN, o.Y1_COLUMN, o.Z1_COLUMN, o.X2_COLUMN, o.Y2_COLUMN,
                                                     o.Z2_COLUMN, o.RADIUS_COLUMN);
  } catch (const EOvError& error) {
    Zardoz_Error(error.what());
    return false;
  }
  if (tubes.empty()) {
    Zardoz_Error_Fmt("This program requires at least %d data points.", 1);
    return false;
  }
  const std::string &input = o.INPUT_FILE, &output = o.OUTPUT_FILE;
  const bool nullify_interior = o.NULLIFY_INTERIOR;
  const double null_value = o.NULL_VALUE;
  TSolid solid;
  if (!load(input, solid)) return false;
  Zardoz_Show_Line("Applying tube filter ...");
  Zardoz_Clear();
  for (std::int32_t z = 0; z < solid.Z_Nodes; ++z) {
    for (std::int32_t y = 0; y < solid.Y_Nodes; ++y)
      for (std::int32_t x = 0; x < solid.X_Nodes; ++x) {
        const xyz_type p = voxel(solid, x, y, z);
        bool inside = false;
        // Overlapping tubes act as their union, since one that holds the voxel is enough.
        for (const TTube& t : tubes)
          if (Point_Within_Tube(p.X, p.Y, p.Z, t.a.X, t.a.Y, t.a.Z, t.b.X, t.b.Y, t.b.Z, t.radius)) {
            inside = true;
            break;
          }
        if (inside == nullify_interior) solid.Save_Node(x, y, z, static_cast<float>(null_value));
      }
    Zardoz_Progress(z + 1, solid.Z_Nodes);
  }
  return solid.save_model(output);
}

namespace {

struct TDirection {
  std::int32_t dx, dy, dz;
};

// Straight up and down first; then the eight horizontal steps around the
// compass at dz = +1, 0 and -1.
std::vector<TDirection> probe_directions() {
  // These two must stay first: Process_Model takes indices 0 and 1 as the vertical pair. With the
  // 24 steps below they make the 26 it counts against.
  std::vector<TDirection> directions{{0, 0, 1}, {0, 0, -1}};
  const TDirection ring[8] = {{-1, -1, 0}, {-1, 0, 0}, {-1, 1, 0}, {0, 1, 0},
                              {1, 1, 0},   {1, 0, 0},  {1, -1, 0}, {0, -1, 0}};
  for (std::int32_t dz : {1, 0, -1})
    for (const TDirection& d : ring) directions.push_back({d.dx, d.dy, dz});
  return directions;
}

// A filled value held back until the scan ends, since one written at once would be met as data by
// later probes.
struct TDeferred {
  std::int32_t x, y, z;
  float value;
};

}  // namespace

bool TSolid_Fill_Voids::Process_Model() {
  Zardoz_Show_Line("Filling voids ... ");
  static const std::vector<TDirection> directions = probe_directions();
  std::vector<TDeferred> deferred;
  TSolid& s = *Solid;
  for (std::int32_t z0 = 0; z0 < s.Z_Nodes; ++z0) {
    for (std::int32_t x0 = 0; x0 < s.X_Nodes; ++x0)
      for (std::int32_t y0 = 0; y0 < s.Y_Nodes; ++y0) {
        if (!Is_No_Data(s.model[x0][y0][z0])) continue;
        int hits = 0;
        bool vertical_hits[2] = {false, false};
        double best_distance = 1E27;
        float best_value = 0;
        for (std::size_t d = 0; d < directions.size(); ++d) {
          std::int32_t x = x0, y = y0, z = z0;
          for (;;) {
            x += directions[d].dx;
            y += directions[d].dy;
            z += directions[d].dz;
            // Leaving the lattice gives no hit. A void voxel on a side face can therefore be
            // filled only through the vertical pair, and one on the top or bottom level not at
            // all.
            if (!s.Inside(x, y, z)) break;
            const float v = s.model[x][y][z];
            if (is_null(v)) continue;
            // Counted in node steps, whatever the spacings: two steps along a full diagonal are
            // 3.46, so a value three levels straight up is nearer.
            const double dist = std::sqrt(double((x - x0) * (x - x0) + (y - y0) * (y - y0) + (z - z0) * (z - z0)));
            ++hits;
            if (d < 2) vertical_hits[d] = true;
            // On a tie the earlier direction keeps its value, so up wins over down, and both over
            // the rest.
            if (dist < best_distance) {
              best_distance = dist;
              best_value = v;
            }
            break;
          }
        }
        // The value is the nearest of all hits, even when only the vertical pair qualifies the
        // voxel: with hits 2 up, 5 down and 1 sideways, the sideways one is taken.
        if (hits == 26 || (vertical_hits[0] && vertical_hits[1])) deferred.push_back({x0, y0, z0, best_value});
      }
    Zardoz_Progress(z0 + 1, s.Z_Nodes);
  }
  for (const TDeferred& d : deferred) s.Save_Node(d.x, d.y, d.z, d.value);
  return true;
}

bool Fill_Solid_Voids(TSolid& model) {
  TSolid_Fill_Voids filler;
  // Process_Model dereferences this pointer unchecked, so it must be set first. The caller's model
  // is changed in memory and saving it is left to the caller.
  filler.Solid = &model;
  return filler.Process_Model();
}
