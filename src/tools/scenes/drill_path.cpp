/*
 * Designs a smooth drill path through a list of targets and delivers it as a station list, a
 * survey list or a 3D scene. Design_Drill_Path runs a curve through the targets, averages away
 * bends sharper than the limit, ties each target to its nearest station and then fills in
 * directions and depths. The averaging pulls the path off the targets, so the ties and depths have
 * to be worked out after it. TGU_XYZ_To_Path::Process stores the result in Targets and Path, which
 * the listing and scene methods read.
 */
#include "tools/scenes/drill_path.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/angles.h"
#include "core/command_type.h"
#include "core/format_text.h"
#include "core/run_messages.h"
#include "core/zardoz.h"
#include "datasheet/column_types.h"
#include "datasheet/super_grid.h"
#include "modeling/extraction/datasheet_extractors.h"
#include "modeling/points/particles.h"
#include "scene3d_output/writer/s3d_object.h"
#include "tools/scenes/catmull_3d.h"

namespace {

double path_span(const xyz_type& a, const xyz_type& b) {
  return std::sqrt((a.X - b.X) * (a.X - b.X) + (a.Y - b.Y) * (a.Y - b.Y) + (a.Z - b.Z) * (a.Z - b.Z));
}

// The averaging moves one point a pass; past this many passes the path is
// taken as it stands, with a warning, so that an angle no averaging reaches
// cannot hold the program.
constexpr std::int64_t Most_Kink_Passes = 20'000'000;

// Both angles are in degrees; an inclination of -90 is straight down.
struct segment_direction {
  double azimuth = 0, inclination = 0;
};

segment_direction direction_of(const xyz_type& from, const xyz_type& to) {
  segment_direction d;
  double length = 0;
  Segment_Azimuth_Inclination(from, to, d.azimuth, d.inclination, length);
  return d;
}

// The bend at point k (1 <= k < size - 1) between segments k - 1 and k: the
// azimuth change (none where segment k points straight down) or the
// inclination change, whichever is larger.
double bend_at(const std::vector<xyz_type>& q, std::size_t k) {
  const segment_direction before = direction_of(q[k - 1], q[k]);
  const segment_direction here = direction_of(q[k], q[k + 1]);
  double azimuth_change = std::fabs(here.azimuth - before.azimuth);
  // Azimuths of 350 and 10 differ by 340 the long way round, which becomes 20.
  if (azimuth_change > 180) azimuth_change = 360 - azimuth_change;
  // A vertical segment has no meaningful azimuth, so whatever was computed for it must not count
  // as a bend. From an inclination of -80 to -90 the bend is then just 10.
  if (std::fabs(here.inclination + 90) <= 1E-7) azimuth_change = 0;
  const double inclination_change = std::fabs(here.inclination - before.inclination);
  return std::max(azimuth_change, inclination_change);
}

// The bends of every interior point with the largest of them and the first
// point where it is, kept up to date as single points move: one averaging
// changes three bends, so a pass costs a logarithm of the path's length
// instead of the whole path (long winding paths take millions of passes).
class TBendTree {
 public:
  // A tree laid out in an array: node 1 is the root, node i has children 2i and 2i + 1, and point
  // k sits at leaf m_leaves + k - 1. Five path points have three interior ones, so there are four
  // leaves at 4 to 7, the last staying Empty. The tree keeps a reference to q, so q must outlive
  // it and keep its size.
  explicit TBendTree(const std::vector<xyz_type>& q) : m_q(q) {
    const std::size_t n = q.size() >= 3 ? q.size() - 2 : 0;
    while (m_leaves < std::max<std::size_t>(n, 1)) m_leaves *= 2;
    // Real bends are never below 0, so the -1 of Empty loses to all of them.
    m_best.assign(2 * m_leaves, Empty);
    for (std::size_t k = 1; k + 1 < q.size(); ++k) m_best[m_leaves + k - 1] = {bend_at(q, k), k};
    // Runs from the last parent down to the root, so both children are final before their parent
    // is taken.
    for (std::size_t node = m_leaves - 1; node >= 1; --node) m_best[node] = larger(m_best[2 * node], m_best[2 * node + 1]);
  }
  // The largest bend and its first point (0 and 0 for a path of fewer than
  // three points).
  double Largest(std::size_t& at) const {
    // With no interior point the root is still Empty and the bend is -1, which the averaging loop
    // raises to 0.
    at = m_best[1].point;
    return m_best[1].bend;
  }
  // Point k has moved: the bends at k - 1, k and k + 1 are taken again.
  void Moved(std::size_t k) {
    // A bend depends on its point and the two neighbours, hence three leaves to renew. k must be
    // at least 1, or the unsigned k - 1 would wrap.
    for (std::size_t j = k - 1; j <= k + 1; ++j) {
      // The ends of the path have no bend and no leaf: for k = 1, j = 0 is passed over.
      if (j < 1 || j + 1 >= m_q.size()) continue;
      std::size_t node = m_leaves + j - 1;
      m_best[node] = {bend_at(m_q, j), j};
      // Each leaf is carried up to the root at once, so the tree is whole again after every step.
      for (node /= 2; node >= 1; node /= 2) m_best[node] = larger(m_best[2 * node], m_best[2 * node + 1]);
    }
  }

 private:
  struct entry {
    double bend = 0;
    std::size_t point = 0;
  };
  static constexpr entry Empty{-1, std::numeric_limits<std::size_t>::max()};
  // Ties keep the earlier point, as a scan from the start would.
  static entry larger(const entry& a, const entry& b) {
    if (b.bend > a.bend) return b;
    if (a.bend > b.bend) return a;
    return a.point <= b.point ? a : b;
  }
  const std::vector<xyz_type>& m_q;
  std::size_t m_leaves = 1;
  std::vector<entry> m_best;
};

}  // namespace

// An empty result means failure or cancellation, and TGU_XYZ_To_Path::Process turns it into false.
// Fewer than two targets return it without a message from here.
std::vector<TPathPoint> Design_Drill_Path(const std::vector<xyz_type>& targets, const TXyzToPathOptions& o) {
  std::vector<TPathPoint> path;
  if (targets.size() < 2) return path;
  if (o.Distance_Increment <= 0) {
    Zardoz_Error("The distance increment of the drill path must be greater than 0.");
    return path;
  }
  if (o.Max_Angularity <= 0) {
    Zardoz_Error("The largest bend of the drill path must be greater than 0 degrees.");
    return path;
  }
  double length = 0;
  for (std::size_t k = 1; k < targets.size(); ++k) length += path_span(targets[k - 1], targets[k]);
  // The same rule as for dip ribbons: four targets over a length of 1200 with an increment of 30
  // give 10.
  const double increments = length / static_cast<double>(targets.size()) / o.Distance_Increment;
  const auto m = static_cast<std::int32_t>(std::nearbyint(std::min(increments, 1E6)));
  // The joints of consecutive segments come twice: once is kept.
  std::vector<xyz_type> q;
  for (const xyz_type& p : Catmull_Rom_Smooth(targets, m))
    if (q.empty() || path_span(q.back(), p) != 0) q.push_back(p);

  Zardoz_Show_Line("Removing \"kinks\" ...");
  // Starts above any possible bend so that the first value is shown; after that a line appears
  // only when the largest bend falls below the last one shown.
  double reported = 1E27;
  TBendTree bends(q);
  for (std::int64_t pass = 0;; ++pass) {
    std::size_t k = 0;
    double bend = bends.Largest(k);
    if (bend < 0) bend = 0;  // fewer than three points: no bend
    if (bend < reported) {
      Zardoz_Show_Line(Format_Text("Maximum Angle = %.10f", bend));
      reported = bend;
    }
    // A bend equal to the limit is accepted.
    if (!(bend > o.Max_Angularity)) break;
    if (pass == Most_Kink_Passes) {
      Report_Run_Warning(
          Format_Text("The path still bends %.2f degrees after %d passes of averaging; it is kept as it is.", bend,
                      Most_Kink_Passes));
      break;
    }
    // The point moves to the mean of itself and its neighbours: (3, 9, 0) between (0, 0, 0) and
    // (6, 0, 0) becomes (3, 3, 0). k is always an interior point, so the first and last points of
    // the path stay where they are.
    q[k] = {(q[k - 1].X + q[k].X + q[k + 1].X) / 3, (q[k - 1].Y + q[k].Y + q[k + 1].Y) / 3,
            (q[k - 1].Z + q[k].Z + q[k + 1].Z) / 3};
    // Must follow every change to q, or the next pass would choose its point from old bends.
    bends.Moved(k);
    // Looked at once in 4096 passes, since a single pass is very short. The unfinished path is
    // dropped.
    if (pass % 4096 == 0 && Zardoz_Cancelled) return {};
  }

  path.resize(q.size());
  for (std::size_t k = 0; k < q.size(); ++k) path[k].P = q[k];
  // Distances are taken to stations, not to the segments between them, and the earlier of two
  // equally near stations wins. When two targets share a nearest station, the later target
  // replaces the earlier one there.
  for (std::size_t j = 0; j < targets.size(); ++j) {
    std::size_t nearest = 0;
    double best = std::numeric_limits<double>::max();
    for (std::size_t k = 0; k < path.size(); ++k)
      if (const double d = path_span(targets[j], path[k].P); d < best) best = d, nearest = k;
    // Counted from 0 here; the station list and the labels add 1.
    path[nearest].Target = static_cast<std::int32_t>(j);
    path[nearest].Target_Point = targets[j];
    path[nearest].Distance = best;
  }
  double drilled = 0;
  for (std::size_t k = 0; k < path.size(); ++k) {
    // The last point keeps the direction of the last segment.
    const std::size_t from = k + 1 < path.size() ? k : k - 1;
    const segment_direction d = direction_of(path[from].P, path[from + 1].P);
    path[k].Azimuth = d.azimuth;
    path[k].Inclination = d.inclination;
    // Stored before segment k is added, so segments of 10 and 12 give depths of 0, 10 and 22.
    path[k].Drilled_Depth = drilled;
    // Positive downward from the first station: a start at Z 100 and a station at Z 70 give 30. A
    // station above the start gets a negative depth.
    path[k].True_Depth = path[0].P.Z - path[k].P.Z;
    if (k + 1 < path.size()) drilled += path_span(path[k].P, path[k + 1].P);
  }
  return path;
}

TGU_XYZ_To_Path::TGU_XYZ_To_Path(const TXyzToPathOptions& options) : m_options(options) {}

TGU_XYZ_To_Path::~TGU_XYZ_To_Path() = default;

bool TGU_XYZ_To_Path::Process(std::int32_t command, TSuperGrid* report) {
  const TXyzToPathOptions& o = m_options;
  TParticles points;
  // Targets and Path keep their earlier contents when the extraction fails.
  if (!Extract_XYZ_Particles(o.X_Column, o.Y_Column, o.Z_Column, -1, -1, false, 2, false, points)) return false;
  Targets.clear();
  for (std::int32_t k = 0; k < points.Population; ++k) {
    const TParticle p = points.Get_Particle(k);
    Targets.push_back({p.X3, p.Y3, p.Z3});
  }
  Path = Design_Drill_Path(Targets, o);
  if (Path.empty()) return false;
  // The scene command leaves the report alone. For the others a null report still computes Path
  // but lists nothing.
  if (command == xyz_2_path_3_command) {
    build_scene();
  } else if (report) {
    report->Clear(100, 100);
    if (command == xyz_2_path_1_command)
      list_stations(*report);
    else
      list_survey(*report);
    report->Optimize();
  }
  return true;
}

// list_stations writes to these column numbers and adds 9 and 10 of its own, so the two must
// change together.
void Define_Station_Columns(TSuperGrid& sheet, TOV_Units xy_units, TOV_Units z_units) {
  sheet.Define_Column(2, "Drilled Depth", ctZValue, z_units, 40);
  sheet.Define_Column(3, "X", ctXY, xy_units, 60);
  sheet.Define_Column(4, "Y", ctXY, xy_units, 60);
  sheet.Define_Column(5, "Z", ctZValue, z_units, 50);
  sheet.Define_Column(6, "Azimuth", ctText, Units_Undefined, 50);
  sheet.Define_Column(7, "Inclination", ctText, Units_Undefined, 60);
  sheet.Define_Column(8, "True Depth", ctZValue, z_units, 60);
}

void TGU_XYZ_To_Path::list_stations(TSuperGrid& sheet) const {
  const TXyzToPathOptions& o = m_options;
  Define_Station_Columns(sheet, o.Output_XY_Units, o.Output_Z_Units);
  sheet.Define_Column(9, "Intercept", ctText, Units_Undefined, 60);
  sheet.Define_Column(10, "Distance", ctZValue, o.Output_Z_Units, 60);
  for (std::size_t k = 0; k < Path.size(); ++k) {
    const TPathPoint& p = Path[k];
    const std::int32_t row = sheet.Grid_Row_Of(static_cast<std::int32_t>(k) + 1);
    sheet.Add(2, row, p.Drilled_Depth, 2);
    sheet.Add(3, row, p.P.X, 2);
    sheet.Add(4, row, p.P.Y, 2);
    sheet.Add(5, row, p.P.Z, 2);
    sheet.Add(6, row, p.Azimuth, 2);
    // Shifts the zero of the inclination by quarter turns: straight down is listed as -90 with a
    // convention of 0 and as 0 with a convention of 1. list_survey applies the same shift.
    sheet.Add(7, row, p.Inclination + 90.0 * o.Inclination_Convention, 2);
    sheet.Add(8, row, p.True_Depth, 2);
    // Only stations tied to a target fill the last two columns.
    if (p.Target >= 0) {
      sheet.Add(9, row, static_cast<std::int64_t>(p.Target) + 1);
      sheet.Add(10, row, p.Distance, 2);
    }
  }
}

void TGU_XYZ_To_Path::list_survey(TSuperGrid& sheet) const {
  const TXyzToPathOptions& o = m_options;
  sheet.Define_Column(2, "Depth", ctZValue, o.Output_Z_Units, 40);
  sheet.Define_Column(3, "Azimuth", ctText, Units_Undefined, 50);
  sheet.Define_Column(4, "Inclination", ctText, Units_Undefined, 60);
  // A row's direction is that of the segment leaving its station; the last row repeats the one
  // before.
  for (std::size_t k = 0; k < Path.size(); ++k) {
    const TPathPoint& p = Path[k];
    const std::int32_t row = sheet.Grid_Row_Of(static_cast<std::int32_t>(k) + 1);
    sheet.Add(2, row, p.Drilled_Depth, 2);
    sheet.Add(3, row, p.Azimuth, 2);
    sheet.Add(4, row, p.Inclination + 90.0 * o.Inclination_Convention, 2);
  }
}

// Reads Targets and Path, so both must be filled first. Each call replaces the earlier scene.
void TGU_XYZ_To_Path::build_scene() {
  const TXyzToPathOptions& o = m_options;
  S3D = std::make_unique<s3d_object>("", true);
  const pugi::xml_node top = S3D->group(S3D->DataNode, "Optimized Path");
  const pugi::xml_node spheres = S3D->Spheres_Start(top, "Intercepts");
  // Spheres come from Targets but labels and connectors from the stations, so a target replaced at
  // a shared station has a sphere and neither of the others.
  for (const xyz_type& target : Targets)
    S3D->Spheres_Add(spheres, target, o.Intercept_Color, o.Intercept_Radius, o.Intercept_Radius);
  if (o.Plot_Intercept_Labels) {
    const pugi::xml_node labels = S3D->labs_start(top, "Intercept Labels", o.Intercept_Font, o.Plot_Intercept_Leaders);
    for (const TPathPoint& p : Path)
      if (p.Target >= 0) {
        const xyz_type& t = p.Target_Point;
        S3D->labs_add(labels, std::to_string(p.Target + 1), t,
                      {t.X + o.Intercept_X_Offset, t.Y + o.Intercept_Y_Offset, t.Z + o.Intercept_Z_Offset});
      }
  }
  const pugi::xml_node tube = S3D->group(top, "Tube");
  // One cylinder for each pair of neighbouring stations. Writing the test as k + 1 avoids
  // subtracting from an unsigned size.
  for (std::size_t k = 0; k + 1 < Path.size(); ++k)
    S3D->cylinder(tube, "", false, o.Tube_Color, Path[k].P, Path[k + 1].P, o.Tube_Radius);
  const pugi::xml_node connectors = S3D->group(top, "Connectors");
  // Each line runs from the target to its station, so its length is the Distance of the station
  // list.
  for (const TPathPoint& p : Path)
    if (p.Target >= 0)
      S3D->line(connectors, "", o.Connector_Color, o.Connector_Thickness, 0, p.Target_Point, p.P);
}
