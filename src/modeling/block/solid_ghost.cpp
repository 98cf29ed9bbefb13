/*
 * Builds the control model that tells which nodes of a block model take part in later work. The
 * grid starts as all ignored, and a node becomes undefined, meaning open for use, when it passes
 * each filter that is switched on: distance to the points, an upper surface, a lower surface and a
 * polygon. Fault triangles are then rasterised over the result, turning only open nodes into fault
 * nodes. Filters therefore have to run before faults, and both work on the same ghost grid.
 */
#include <cmath>
#include <memory>

#include "core/text_conversions.h"
#include "core/zardoz.h"
#include "modeling/block/solid.h"
#include "modeling/grid/grd.h"
#include "modeling/points/particles.h"
#include "modeling/search/fault_triangles.h"
#include "modeling/streams/point_streams.h"

namespace {

double length_of(const xyz_type& v) { return std::sqrt(v.X * v.X + v.Y * v.Y + v.Z * v.Z); }

}  // namespace

// Returns false when a surface cannot be loaded or the polygon has too few points; ghost then
// stays wholly ignored, since the node loop has not run. With no filter on, all nodes are opened
// at once and only faults are applied.
bool TSolid::initialize_ghost(TParticles& Particles, bool distance_filter, double distance_cutoff,
                              bool superface_filter, const std::string& superface_name, double superface_buffer_size,
                              bool subface_filter, const std::string& subface_name, double subface_buffer_size,
                              bool poly_filter, bool polygon_in_table, const std::string& polygon_table,
                              const std::string& polygon_file, bool poly_ignore_exterior,
                              const TFault_Triangle_List* faults) {
  Zardoz_Show_Line("Initializing control model ...");
  ghost.Resize(X_Nodes, Y_Nodes, Z_Nodes, Ignored_Node);
  if (!distance_filter && !superface_filter && !subface_filter && !poly_filter) {
    ghost.Resize(X_Nodes, Y_Nodes, Z_Nodes, Undefined_Node);
    Zardoz_Show_Line("Control model has been initialized.");
    if (faults) mark_fault_nodes(*faults);
    return true;
  }

  TGrd superface, subface;
  double superface_buffer = 0, subface_buffer = 0;
  if (superface_filter) {
    // Load may rewrite the name it is given, so it gets a copy and the error message quotes the
    // caller's name.
    std::string name = superface_name;
    if (!superface.Load(name, "")) {
      Zardoz_Error("Unabled to load superface filter (" + superface_name + ")");
      return false;
    }
    // The buffer size counts cells, not length: 2 with a z spacing of 5 gives 10. With the surface
    // at 100, a node at Z 90 is then rejected and one at 89 passes.
    superface_buffer = z_spacing * superface_buffer_size;
  }
  if (subface_filter) {
    std::string name = subface_name;
    if (!subface.Load(name, "")) {
      Zardoz_Error("Unabled to load subface filter (" + subface_name + ")");
      return false;
    }
    subface_buffer = z_spacing * subface_buffer_size;
  }
  polystream_object polygon;
  if (poly_filter) {
    if (polygon_in_table)
      polygon.load_from_db(polygon_table);
    else
      polygon.load_from_ovdat_file(polygon_file);
    if (polygon.Total_Points < 3) {
      Zardoz_Error(polygon_in_table
                       ? "The clipping polygon table " + polygon_table + " contains less than three points."
                       : "The clipping polygon file " + polygon_file + " contains less than three points.");
      return false;
    }
  }
  const double squared_cutoff = distance_cutoff * distance_cutoff;
  // Scans the points until one lies strictly nearer than the cutoff, comparing squares to spare a
  // root per point. With no points, no node passes.
  const auto near_a_point = [&](double x, double y, double z) {
    for (std::int32_t i = 0; i < Particles.Population; ++i) {
      const auto k = static_cast<std::size_t>(i);
      const double dx = x - Particles.X3.Dat[k], dy = y - Particles.Y3.Dat[k], dz = z - Particles.Z3.Dat[k];
      if (dx * dx + dy * dy + dz * dz < squared_cutoff) return true;
    }
    return false;
  };

  long long ignored = 0;
  for (std::int32_t z = 0; z < Z_Nodes; ++z) {
    const double Z = Z_Global(z);
    for (std::int32_t y = 0; y < Y_Nodes; ++y) {
      const double Y = Y_Global(y);
      for (std::int32_t x = 0; x < X_Nodes; ++x) {
        const double X = X_Global(x);
        bool keep = true;
        if (distance_filter) keep = near_a_point(X, Y, Z);
        // A null superface node rejects its column; a null subface node keeps it.
        if (keep && superface_filter)
          keep = !(Z + superface_buffer >= superface.Node(superface.X_Local(X), superface.Y_Local(Y)));
        if (keep && subface_filter)
          keep = !(Z - subface_buffer <= subface.Node(subface.X_Local(X), subface.Y_Local(Y)));
        // The flag picks the side to keep: true keeps nodes inside the polygon, false those
        // outside. Z plays no part.
        if (keep && poly_filter) keep = polygon.Inside(X, Y) == poly_ignore_exterior;
        ghost[x][y][z] = keep ? Undefined_Node : Ignored_Node;
        if (!keep) ++ignored;
      }
    }
    Zardoz_Progress(z, Z_Nodes);
  }
  // Widened before multiplying: 2000 x 2000 x 1000 nodes is 4,000,000,000, more than 32 signed
  // bits hold.
  const long long total = static_cast<long long>(X_Nodes) * Y_Nodes * Z_Nodes;
  const double percent = total > 0 ? 100.0 * static_cast<double>(ignored) / static_cast<double>(total) : 0;
  Zardoz_Show_Line("Control model has been initialized.  " + Integer_To_Grouped_Text(ignored) + " (" +
                   Real_To_Text(1, percent) + "%) of " + Integer_To_Grouped_Text(total) + " nodes will be ignored.");
  if (faults) mark_fault_nodes(*faults);
  return true;
}

// Each triangle is swept by lines from its first corner's two edges, in
// steps of half the smaller of the x and z spacings.
void TSolid::mark_fault_nodes(const TFault_Triangle_List& faults) {
  const double step = 0.5 * std::min(x_spacing, z_spacing);
  // A zero step would keep the sweeps below from ever ending.
  if (!(step > 0)) return;
  for (const TFault_Triangle& triangle : faults.List) {
    const xyz_type e1{triangle.V2.X - triangle.V1.X, triangle.V2.Y - triangle.V1.Y, triangle.V2.Z - triangle.V1.Z};
    const xyz_type e2{triangle.V3.X - triangle.V1.X, triangle.V3.Y - triangle.V1.Y, triangle.V3.Z - triangle.V1.Z};
    const double L1 = length_of(e1), L2 = length_of(e2);
    // A repeated corner leaves an edge without a direction.
    if (L1 <= 0 || L2 <= 0) continue;
    // Runs on to the longer edge's length while the shorter one waits at its far corner: with
    // lengths 10 and 4, t = 6 gives t1 = 0.6 and t2 = 1.
    for (double t = 0; t <= L1 || t <= L2; t += step) {
      const double t1 = std::min(t, L1) / L1, t2 = std::min(t, L2) / L2;
      const xyz_type P{triangle.V1.X + t1 * e1.X, triangle.V1.Y + t1 * e1.Y, triangle.V1.Z + t1 * e1.Z};
      const xyz_type Q{triangle.V1.X + t2 * e2.X, triangle.V1.Y + t2 * e2.Y, triangle.V1.Z + t2 * e2.Z};
      const xyz_type across{Q.X - P.X, Q.Y - P.Y, Q.Z - P.Z};
      const double L3 = length_of(across);
      for (double s = 0; s <= L3; s += step) {
        // At t = 0 both ends sit on the first corner, so L3 is 0 and the single pass marks that
        // corner without dividing by zero.
        const double f = L3 > 0 ? s / L3 : 0;
        const std::int32_t i = x_loc(P.X + f * across.X), j = y_loc(P.Y + f * across.Y), k = z_loc(P.Z + f * across.Z);
        // Triangles may reach beyond the model, so the indices are checked before ghost is read.
        // Ignored nodes stay ignored, and a node hit twice is unchanged.
        if (Inside(i, j, k) && ghost[i][j][k] == Undefined_Node) ghost[i][j][k] = Fault_Node;
      }
    }
  }
}
