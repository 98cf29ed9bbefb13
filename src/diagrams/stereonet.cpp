/*
 * Turns a set of orientations into a lower-hemisphere net drawn in a new chart document. Create
 * takes the options and Particles must be filled before Create_Stereonet_Diagram runs. That method
 * computes the statistics first, because the best-fit circle, the mean symbol and the table read
 * them. The density is summed on a node grid, cut into triangles and passed to both the colour
 * fill and the contour lines. The drawing methods share S2D, the statistics, the density grid with
 * its range, and the contour settings confirmed for that range.
 */
#include "diagrams/stereonet.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "core/composite_options.h"
#include "core/program_variables.h"
#include "core/project_file_names.h"
#include "core/text_conversions.h"
#include "core/zardoz.h"
#include "diagrams/statistics_table.h"
#include "graphics_tables/color_fill.h"
#include "maps/agl_compiler.h"
#include "maps/contour_confirmation.h"
#include "maps/grid_map.h"
#include "maps/tricon_object.h"
#include "plot2d/sc_header7.h"

namespace stereonet_detail {

constexpr double pi = std::numbers::pi;
constexpr double degree = pi / 180;
// 67 nodes span the net's diameter of 2, so the step is 2/67 and the first node lies half a step
// inside the rim, at -(1 - 1/67). Node 34 falls on the centre.
constexpr double node_step = 0.02985075;
constexpr double node_origin = 0.98507463;
// The node step in plot units, where a net radius is 500. Node i lies at (i - 0.5) steps, so node
// 34 comes to 33.5 * 14.928 = 500.09, next to the centre.
constexpr double plot_node_step = 14.928;
constexpr double null_cut = -9.99999E26;

// Trend and plunge (degrees) of an axis given by its north, east and down
// components, pointed into the lower hemisphere. The trend comes from both
// horizontal components at once, so that axes lying exactly north-south
// (east component 0, or north component +-1 after rounding) keep their
// true trend instead of falling back to north.
void axis_orientation(double n, double e, double d, double& azimuth, double& plunge) {
  // An axis has no sense of direction, so reversing all three components keeps the line and only
  // moves its named end below the horizontal.
  if (d < 0) n = -n, e = -e, d = -d;
  // Rounding can push a unit component past 1, where acos has no value. The clamp also limits the
  // steepest plunge returned to about 89.19 degrees.
  d = std::min(d, 0.9999);
  plunge = 90 - std::acos(d) / degree;
  azimuth = std::atan2(e, n) / degree;
  // atan2 gives -180 to 180. A tiny negative angle plus 360 can round to exactly 360, which the
  // second test brings back to 0.
  if (azimuth < 0) azimuth += 360;
  if (azimuth >= 360) azimuth -= 360;
}

// The rim point of the net at an azimuth in degrees.
xy_type rim_point(double azimuth) {
  // Azimuths run clockwise from north, so sine drives x and cosine drives y: 0 gives (500, 1000)
  // and 90 gives (1000, 500).
  return {500 + 500 * std::sin(azimuth * degree), 500 + 500 * std::cos(azimuth * degree)};
}

// A triangle corner: x and y in plot units, z the density there.
struct corner {
  double x, y, z;
};

}  // namespace stereonet_detail

namespace sd = stereonet_detail;

// Both formulas put an angle of 90 degrees on the primitive, since sqrt(2) * sin(45) and tan(45)
// are both 1. They differ inside it: 30 degrees lies 183.0 units from the centre on the equal-area
// net and 134.0 on the equal-angle one. Angles above 90 degrees land outside the circle.
void Stereonet_Project_Point(bool equal_area, double azimuth, double angle, double& x, double& y) {
  const double c = equal_area ? std::sqrt(2.0) * 500 * std::sin(angle / 2) : 500 * std::tan(angle / 2);
  x = c * std::sin(azimuth) + 500;
  y = c * std::cos(azimuth) + 500;
}

// Rotates pairs of axes until the off-diagonal elements are negligible; the diagonal then holds
// the eigenvalues. Mat is overwritten on the way, so it must be filled again before another call.
// Results are in no particular order of size.
void TJacobi::Compute_Eigenvectors() {
  Error = 0;
  // Later tests overwrite earlier ones, so with several bad settings the highest code is reported.
  if (Dimen < 1) Error = 1;
  if (Tolerance <= 1E-7) Error = 2;
  if (MaxIter < 1) Error = 3;
  if (Error != 0) return;
  // The arrays have 11 entries per side and index 0 is unused, which leaves room for 10
  // dimensions.
  if (Dimen > 10) {
    Error = 1;
    return;
  }
  for (int j = 1; j <= Dimen; ++j)
    for (int k = j + 1; k <= Dimen; ++k)
      if (std::fabs(Mat[j][k] - Mat[k][j]) > 1E-7) {
        Error = 4;
        return;
      }
  for (int j = 1; j <= Dimen; ++j)
    for (int k = 1; k <= Dimen; ++k) Eigenvectors[j][k] = j == k ? 1 : 0;
  Iter = 0;
  bool rotated = true;
  // One pass visits each pair above the diagonal once. A rotation can refill an element cleared
  // earlier, so passes repeat until one needs no rotation; Iter counts that last pass too.
  while (rotated && Iter <= MaxIter) {
    ++Iter;
    rotated = false;
    double diagonal = 0;
    for (int r = 1; r <= Dimen; ++r) diagonal += Mat[r][r] * Mat[r][r];
    for (int j = 1; j <= Dimen; ++j) {
      for (int k = j + 1; k <= Dimen; ++k) {
        const double a_jk = Mat[j][k];
        // The threshold is never negative and equality also skips, so an element that is exactly
        // zero is passed over and the division by 2 * a_jk below cannot meet it.
        if (std::fabs(a_jk) <= Tolerance * diagonal) continue;
        rotated = true;
        const double a_jj = Mat[j][j], a_kk = Mat[k][k];
        double c, s;
        // Nearly equal diagonal elements call for a 45 degree rotation, whose direction follows
        // the sign of a_jk.
        if (std::fabs(a_jj - a_kk) <= 1E-7) {
          c = std::sqrt(0.5);
          s = a_jk < 0 ? -c : c;
        } else {
          const double t = (a_jj - a_kk) / (2 * a_jk);
          // Takes the smaller root of tangent^2 + 2 * t * tangent - 1 = 0, so the rotation never
          // exceeds 45 degrees. For a_jj = 3, a_kk = 1 and a_jk = 1, t is 1 and the tangent 0.414;
          // the diagonal becomes 3.414 and 0.586, still summing to 4.
          const double tangent = t >= 0 ? std::sqrt(t * t + 1) - t : -t - std::sqrt(t * t + 1);
          c = 1 / std::sqrt(tangent * tangent + 1);
          s = tangent * c;
        }
        for (int m = 1; m <= Dimen; ++m) {
          if (m == j || m == k) continue;
          // Both old values are read before either is replaced, and each result goes to both
          // halves to keep the matrix symmetric. Rows j and k themselves are handled after this
          // loop from the saved a_jj, a_kk and a_jk.
          const double a_mj = Mat[m][j], a_mk = Mat[m][k];
          Mat[m][j] = Mat[j][m] = c * a_mj + s * a_mk;
          Mat[m][k] = Mat[k][m] = -s * a_mj + c * a_mk;
        }
        Mat[j][j] = c * c * a_jj + 2 * c * s * a_jk + s * s * a_kk;
        Mat[k][k] = s * s * a_jj - 2 * c * s * a_jk + c * c * a_kk;
        // Zero up to rounding for a computed tangent; after the 45 degree shortcut at most 5E-8
        // remains.
        Mat[j][k] = Mat[k][j] = c * s * (a_kk - a_jj) + (c * c - s * s) * a_jk;
        // The same rotation applied to the rows keeps row j the eigenvector that belongs to
        // Mat[j][j].
        for (int m = 1; m <= Dimen; ++m) {
          const double v_j = Eigenvectors[j][m], v_k = Eigenvectors[k][m];
          Eigenvectors[j][m] = c * v_j + s * v_k;
          Eigenvectors[k][m] = -s * v_j + c * v_k;
        }
      }
    }
  }
  for (int r = 1; r <= Dimen; ++r) Eigenvalues[r] = Mat[r][r];
  // The diagonal reached so far has been copied out even with this error, whereas the early
  // returns above leave Eigenvalues untouched.
  if (Iter > MaxIter) Error = 5;
}

// Sums the unit vectors and their products over all points. The eigenvectors of the product matrix
// give the mean axis (largest eigenvalue) and the pole of the best-fit great circle (smallest);
// the length of the vector sum gives the spread.
TStereonet_Statistics Stereonet_Statistics(const TParticles& particles) {
  TStereonet_Statistics result;
  const std::int32_t count = particles.Population;
  if (count < 2) return result;
  // The local sd does not disturb the calls to sd:: further down, because a name before :: is
  // looked up among namespaces and types only.
  double sn = 0, se = 0, sd = 0, nn = 0, ne = 0, nd = 0, ee = 0, ed = 0, dd = 0;
  for (std::int32_t i = 0; i < count; ++i) {
    const double t = particles.Dip1.Dat[static_cast<std::size_t>(i)];
    const double f = particles.Azi1.Dat[static_cast<std::size_t>(i)];
    // Dip1 is measured from the vertical, so its cosine is the down component: t = 90 and f = 90
    // degrees give (0, 1, 0), a horizontal axis to the east.
    const double n = std::sin(t) * std::cos(f), e = std::sin(t) * std::sin(f), d = std::cos(t);
    sn += n, se += e, sd += d;
    nn += n * n, ne += n * e, nd += n * d, ee += e * e, ed += e * d, dd += d * d;
  }
  TJacobi solver;
  solver.Dimen = 3;
  solver.MaxIter = 100;
  solver.Tolerance = 1E-6;
  const double matrix[3][3] = {{nn, ne, nd}, {ne, ee, ed}, {nd, ed, dd}};
  for (int j = 0; j < 3; ++j)
    for (int k = 0; k < 3; ++k) solver.Mat[j + 1][k + 1] = matrix[j][k];
  solver.Compute_Eigenvectors();
  const double* E = solver.Eigenvalues;
  // The solver does not sort, so the order is found here. Ties must still give three different
  // indices: (4, 4, 2) picks 1 as largest and 2 as middle, while (2, 5, 5) picks 3 and then 2.
  int largest;
  if (E[1] > E[2] && E[1] > E[3])
    largest = 1;
  else if (E[2] > E[1] && E[2] > E[3])
    largest = 2;
  else if (E[1] == E[2] && E[1] > E[3])
    largest = 1;
  else
    largest = 3;
  int a = largest == 1 ? 2 : 1, b = largest == 3 ? 2 : 3;  // a < b, the other two
  const int middle = E[a] > E[b] ? a : b;
  const int smallest = middle == a ? b : a;
  // Rotations keep the trace and each unit vector adds 1 to it, so the total equals the number of
  // points up to rounding and the three shares sum to 1.
  const double total = E[1] + E[2] + E[3];
  result.S1 = E[largest] / total;
  result.S2 = E[middle] / total;
  result.S3 = E[smallest] / total;
  const double* v1 = solver.Eigenvectors[largest];
  sd::axis_orientation(v1[1], v1[2], v1[3], result.mean_azimuth, result.mean_plunge);
  const double* v3 = solver.Eigenvectors[smallest];
  double pole_azimuth = 0, pole_plunge = 0;
  sd::axis_orientation(v3[1], v3[2], v3[3], pole_azimuth, pole_plunge);
  // The plane is perpendicular to its pole, and the azimuth stored is its strike, with the dip to
  // the right. A pole at 300 plunging 30 gives dip 60 and strike 390 - 360 = 30.
  result.circle_dip = 90 - pole_plunge;
  result.circle_azimuth = std::fmod(pole_azimuth + 90, 360.0);
  // All data parallel leave S2 (and S3) at zero, up to the rounding of the
  // sums and of the solver: the fabric is then a pure cluster, which the
  // logarithms cannot express; they stay zero rather than report the
  // logarithm of rounding noise.
  if (result.S2 > 1E-7) {
    result.ln_s1_s2 = std::log(result.S1 / result.S2);
    // Points lying on one great circle make S3 zero or rounding noise; the floor keeps the
    // quotient finite.
    const double s3 = std::fabs(result.S3) <= 1E-7 ? 1E-7 : result.S3;
    // The lower bound keeps the divisor of the ratio above zero when S2 equals S3. Shares of 0.8,
    // 0.1 and 0.1 then give ln 8 / 1E-5, about 208000.
    result.ln_s2_s3 = std::max(std::log(result.S2 / s3), 1E-5);
    result.ratio = result.ln_s1_s2 / result.ln_s2_s3;
  }
  // Uses the directions as stored, without treating opposite ends as equal. Two points 90 degrees
  // apart have a resultant of 1.414, so the variance is 0.293 and Rbar 0.707.
  const double resultant = std::sqrt(sn * sn + se * se + sd * sd);
  result.spherical_variance = (count - resultant) / count;
  result.rbar = 1 - result.spherical_variance;
  return result;
}

double Stereonet_Node_Position(std::int32_t node) { return (node - 1) * sd::node_step - sd::node_origin; }

bool Stereonet_Density(const TParticles& particles, const TStereonet_Density_Options& options,
                       TStereonet_Density_Grid& grid) {
  Zardoz_Show_Line("Gridding ...");
  // Clears the border rows and columns 0 and 68 as well. Counting never writes to them, and
  // plot_density reads them as zero densities around the net.
  for (auto& row : grid) row.fill(0);
  const double A = options.search_area, k = options.weighting_factor;
  // Each point touches only the nodes of a window about its own place on
  // the net: wide enough for the counting circle, or for the angle at which
  // its weight falls below the smallest weight that counts (the nets
  // stretch angles by at most one net radius per radian inside the
  // primitive). Windows centred on the node nearest the point and one node
  // wider than the reach keep every count a full search would make.
  std::int32_t half;
  double limit;
  if (options.step_function) {
    half = static_cast<std::int32_t>(std::sqrt(A) / sd::node_step) + 2;
    limit = sd::pi / 2 - A * sd::pi / 2;
  } else {
    // Solves exp(k * (cos a - 1)) = min_weight for cos a. With k = 100 and a smallest weight of
    // 0.001, g is 0.931 and a 21.4 degrees, so half becomes 12 + 2 = 14 nodes.
    double g = std::log(options.min_weight) / k + 1;
    // Written as a negation so that a NaN from the logarithm is caught too. The replacement limits
    // the reach to just under 90 degrees.
    if (!(g > 0)) g = 0.001;
    const double a = std::acos(std::min(g, 1.0));
    half = static_cast<std::int32_t>(a / sd::node_step) + 2;
    limit = sd::pi / 2 - a;
  }
  // The direction of each node: the inverse of the net's own projection,
  // worked out once for all points. Nodes at or beyond 1.414 net radii take
  // no weight.
  struct node_direction {
    double north = 0, east = 0, down = 0;
    bool weighted = false;
  };
  std::vector<node_direction> directions;
  if (!options.step_function) {
    // Indexed i * 69 + j, like the grid; entries outside nodes 1 to 67 keep weighted false.
    directions.resize(69 * 69);
    for (std::int32_t i = 1; i <= 67; ++i)
      for (std::int32_t j = 1; j <= 67; ++j) {
        const double x = Stereonet_Node_Position(i), y = Stereonet_Node_Position(j);
        const double q = std::sqrt(x * x + y * y);
        if (q >= 1.414) continue;
        node_direction& d = directions[static_cast<std::size_t>(i * 69 + j)];
        double u;
        if (options.equal_area) {
          // On the equal-area net q is sqrt(2) * sin(a / 2), so cos a is 1 - q * q. Nodes outside
          // the primitive get a negative down component, which lets them take weight from points
          // across the horizontal.
          d.down = 1 - q * q;
          u = std::sqrt(std::max(0.0, 1 - d.down * d.down));
        } else {
          const double t = 2 * std::atan(q);
          d.down = std::cos(t);
          u = std::sin(t);
        }
        // Splits the horizontal length u along the node's own bearing; at the exact centre there
        // is no bearing and the division would be 0 / 0.
        d.north = q > 0 ? y * u / q : 0;
        d.east = q > 0 ? x * u / q : 0;
        d.weighted = true;
      }
  }
  const std::int32_t count = particles.Population;
  auto add_point = [&](double t, double f) {
    const double r = options.equal_area ? 1.414 * std::sin(t / 2) : std::tan(t / 2);
    const double px = r * std::sin(f), py = r * std::cos(f);
    // Beyond this the point reaches no node (an antipode near the far pole
    // of the equal-angle net).
    if (std::fabs(px) > 4 || std::fabs(py) > 4) return;
    // Node 34 is the centre: px = 0.5 lies 16.75 steps east, which rounds to 17 and gives node 51.
    // The window is then cut to the nodes that carry density.
    const std::int32_t ci = 34 + static_cast<std::int32_t>(std::lrint(px / sd::node_step));
    const std::int32_t cj = 34 + static_cast<std::int32_t>(std::lrint(py / sd::node_step));
    const std::int32_t i_first = std::max(1, ci - half), i_last = std::min(67, ci + half);
    const std::int32_t j_first = std::max(1, cj - half), j_last = std::min(67, cj + half);
    if (options.step_function) {
      for (std::int32_t i = i_first; i <= i_last; ++i)
        for (std::int32_t j = j_first; j <= j_last; ++j) {
          const double dx = Stereonet_Node_Position(i) - px, dy = Stereonet_Node_Position(j) - py;
          // A is already a squared radius, so no root is needed; a node exactly on the circle
          // counts.
          if (dx * dx + dy * dy <= A) grid[i][j] += 1;
        }
      return;
    }
    const double pn = std::sin(t) * std::cos(f), pe = std::sin(t) * std::sin(f), pd = std::cos(t);
    for (std::int32_t i = i_first; i <= i_last; ++i)
      for (std::int32_t j = j_first; j <= j_last; ++j) {
        const node_direction& d = directions[static_cast<std::size_t>(i * 69 + j)];
        // The three products sum to the cosine of the angle between point and node. The weight is
        // 1 at no distance and, with k = 100, 0.22 at 10 degrees. min_weight only sizes the
        // window; smaller weights inside it are still added.
        if (d.weighted) grid[i][j] += std::exp(k * (pn * d.north + pe * d.east + pd * d.down - 1));
      }
  };
  for (std::int32_t p = 0; p < count; ++p) {
    const double t = particles.Dip1.Dat[static_cast<std::size_t>(p)];
    const double f = particles.Azi1.Dat[static_cast<std::size_t>(p)];
    add_point(t, f);
    // An axis near the rim also shows at the opposite rim, so its other end is counted from just
    // outside the primitive. With a limit of 68.6 degrees, a point at 80 is added again at 100 on
    // the opposite azimuth.
    if (t > limit) add_point(sd::pi - t, std::fmod(f + sd::pi, 2 * sd::pi));
    Zardoz_Progress(p + 1, count);
    // The grid is left partly summed, so callers must not use it after false.
    if (Zardoz_Cancelled) return false;
  }
  // No points leave a zero grid, which is a valid result; going on would divide by zero.
  if (count == 0) return true;
  if (!options.standard_deviations) {
    Zardoz_Show_Line("Calculating percentages ...");
    for (auto& row : grid)
      for (double& v : row) v = v / count * 100;
    return true;
  }
  Zardoz_Show_Line("Calculating standard deviations ...");
  double sigma;
  if (options.step_function) {
    // A counting circle of squared radius A covers the fraction A of the
    // unit net (pi A of its area pi), so a point falls into it with
    // probability A: the count is binomial with sigma sqrt(N A (1 - A)).
    const double P = A;
    // Keeps sigma above zero when the counting circle is as large as the net or larger.
    const double rest = 1 - P > 0 ? 1 - P : 0.0001;
    sigma = std::sqrt(count * P * rest);
  } else {
    // The root needs k above 2. For 100 points and k = 100 it is sqrt(0.49) = 0.7.
    sigma = std::sqrt((0.5 - 1 / k) * count / k);
  }
  for (auto& row : grid)
    for (double& v : row)
      if (v > 0.001) v = std::max(0.0, (v - options.expected_points) / sigma);
  return true;
}

void stereo_object::Create(const TStereonet_Options& options) {
  // Assigns only the option part of the object; Particles and earlier results stay.
  static_cast<TStereonet_Options&>(*this) = options;
  // Without the low cut every density is kept: the cutoff sits below any.
  if (!colorfill_skip_lows) colorfill_low_cutoff = sd::null_cut;
}

bool stereo_object::Create_Stereonet_Diagram(bool map_mode, const std::string& name) {
  // Replacing the pointer destroys the document of an earlier call, so pointers into it become
  // invalid.
  S2D = std::make_unique<S2D_Object>(scChart, true, "");
  layers ids{};
  // Runs parallel to the names below; an entry added or moved in one list must be matched in the
  // other and in the loop count.
  std::int64_t* slots[] = {&ids.title,     &ids.background, &ids.circles,    &ids.mean,
                           &ids.colorfill, &ids.contours,   &ids.statistics, &ids.legend};
  const char* names[] = {"Title", "Background", "Great Circles", "Mean Vector",
                         "Colorfill", "Contours", "Statistics", "Legend"};
  for (std::size_t n = 0; n < 8; ++n) *slots[n] = S2D->Layer_Number(map_mode ? name : names[n]);

  Zardoz_Show_Line("Calculating statistics ...");
  statistics = Stereonet_Statistics(Particles);
  // plot_density draws the background itself, between fill and contours, so it must not be drawn
  // here as well.
  if (plot_contour_lines || plot_colorfill)
    plot_density(ids);
  else
    plot_background(ids);
  if (plot_circles) {
    Zardoz_Show_Line("Plotting great circles ...");
    for (std::int32_t i = 0; i < Particles.Population; ++i) {
      const auto n = static_cast<std::size_t>(i);
      LType line;
      if (Particles.Color.Defined) line.color = static_cast<TColor>(Particles.Color.Dat[n]);
      if (Particles.Thickness.Defined) line.width = Particles.Thickness.Dat[n];
      if (Particles.Style.Defined) line.style = static_cast<TPenStyle>(Particles.Style.Dat[n]);
      // The datum is the pole of the plane. Its distance from the centre equals the plane's dip,
      // and its azimuth plus 90 degrees is the strike.
      plot_great_circle(line, Particles.Dip1.Dat[n], Particles.Azi1.Dat[n] / sd::degree + 90, ids.circles);
    }
  }
  if (plot_best_fit_great_circle && Particles.Population > 1) {
    Zardoz_Show_Line("Plotting best fit great circle ...");
    plot_great_circle(best_fit_circle_ltype, statistics.circle_dip * sd::degree, statistics.circle_azimuth, ids.circles);
  }
  if (plot_mean_lineation_vector) plot_mean(ids);
  if (plot_colorfill && include_color_legend) {
    // The legend options are those of every map; their default title names
    // grid values, which a density is not.
    std::string title = color_legend_title;
    if (title == Default_Color_Legend_Title)
      title = standard_deviation_units ? "Density (Std. Dev.)" : "Density (%)";
    // Needs the range and the confirmed intervals that plot_density leaves behind, so it has to
    // come after it.
    Save_Grid_Color_Legend(*S2D, ids.legend, density_min, density_max, title, color_legend, contours.fill, false);
  }
  if (plot_statistics) plot_statistics_table(ids);
  if (plot_title) plot_title_text(ids);
  if (overlay_agl) {
    AGL_Compiler_Object compiler(S2D.get(), agl_legends);
    compiler.Process(agl_file_name);
  }
  return true;
}

void stereo_object::plot_background(const layers& ids) {
  Zardoz_Show_Line("Plotting hemisphere background ...");
  S2D_Object& doc = *S2D;
  const std::int64_t layer = ids.background;
  auto projected_radius = [this](double angle_degrees) {
    double x, y;
    Stereonet_Project_Point(equal_area_projection, 0, angle_degrees * sd::degree, x, y);
    return y - 500;
  };
  if (plot_lambert) {
    // The test for a positive spacing, repeated for each family of lines below, also keeps the
    // loop from running forever on zero.
    if (plot_azimuth_lines && azimuth_line_spacing > 0)
      for (std::int32_t a = 0; a <= 360; a += azimuth_line_spacing) {
        const xy_type rim = sd::rim_point(a);
        doc.Save_Line(layer, background_ltype, 500, 500, rim.x, rim.y, true);
      }
    if (plot_dip_circles && dip_circle_spacing > 0)
      for (std::int32_t a = dip_circle_spacing; a <= 90; a += dip_circle_spacing)
        doc.save_arc(layer, background_ltype, 500, 500, projected_radius(a), 0, 360, 1);
  }
  if (plot_small_circles && small_circle_spacing > 0) {
    const std::int32_t s = small_circle_spacing;
    // Each dip gives a pair of north-south great circles, one dipping east (strike 0) and one west
    // (strike 180).
    for (std::int32_t dip = s; dip <= 90; dip += s) {
      plot_great_circle(background_ltype, dip * sd::degree, 0, layer);
      plot_great_circle(background_ltype, dip * sd::degree, 180, layer);
    }
    if (equal_area_projection) {
      for (std::int32_t phi = s; phi <= 89; phi += s) {
        const double sp = std::sin(phi * sd::degree), cp = std::cos(phi * sd::degree);
        std::vector<xy_type> points;
        // Walks the circle from rim to rim in steps of 0.005, then adds the exact end. At phi = 30
        // the half width is 0.8660 and 346 steps reach 0.8640, so the extra point closes the gap
        // to the rim.
        const auto steps = static_cast<std::int32_t>(std::floor(2 * cp / 0.005));
        for (std::int32_t n = 0; n <= steps + 1; ++n) {
          const double u = n > steps ? cp : -cp + n * 0.005;
          const double z = std::sqrt(std::max(0.0, 1 - sp * sp - u * u));
          // The equal-area radius sqrt(1 - z) divided by the horizontal length sqrt(1 - z * z)
          // leaves this factor; it is 1 at the rim, where z is 0.
          const double factor = 1 / std::sqrt(1 + z);
          points.push_back({u * factor, sp * factor});
        }
        for (const double mirror : {1.0, -1.0}) {
          for (const xy_type& p : points) doc.XyList.Add({p.x * 500 + 500, mirror * p.y * 500 + 500});
          doc.save_polyline(layer, background_ltype, "", 0, 0, false, 0, 0, 0, 1, plNone, 0, 0, 0, 0, true);
        }
      }
    } else {
      for (std::int32_t c = s; c < 90; c += s) {
        // On the equal-angle net a small circle stays a true circle. For c = 30 the radius is
        // 288.7 and the centre 577.4 from the middle; the arc runs 60 degrees either side of the
        // direction to the net's centre and ends on the rim. At c = 90 both lengths would be
        // unbounded, so the loop stops short of it.
        const double radius = 500 * std::tan(c * sd::degree), offset = 500 / std::cos(c * sd::degree);
        const double f = 90 - c;
        doc.save_arc(layer, background_ltype, 500, 500 + offset, radius, 180 - f, 180 + f, 1);
        doc.save_arc(layer, background_ltype, 500, 500 - offset, radius, -f, f, 1);
      }
    }
    // The small circle midway between north and south is a straight line, which neither loop above
    // draws.
    doc.Save_Line(layer, background_ltype, 0, 500, 1000, 500, true);
  }
  if (plot_perimeter) doc.save_circle(layer, 500, 500, 500, false, 0, true, background_ltype, true);
  if (plot_tick_marks) {
    doc.Save_Line(layer, background_ltype, 490, 500, 510, 500, true);
    doc.Save_Line(layer, background_ltype, 500, 490, 500, 510, true);
    doc.Save_Line(layer, background_ltype, 500, 1002, 500, 1016, true);
    doc.Save_Line(layer, background_ltype, 1002, 500, 1016, 500, true);
    doc.Save_Line(layer, background_ltype, 500, -2, 500, -16, true);
    doc.Save_Line(layer, background_ltype, -2, 500, -16, 500, true);
  }
  if (plot_north_indicator) {
    doc.Save_Line(layer, background_ltype, 490, 1015, 490, 1040, true);
    doc.Save_Line(layer, background_ltype, 490, 1040, 510, 1015, true);
    doc.Save_Line(layer, background_ltype, 510, 1015, 510, 1040, true);
  }
}

void stereo_object::plot_density(const layers& ids) {
  TStereonet_Density_Options options;
  options.equal_area = equal_area_projection;
  options.step_function = step_function;
  options.search_area = step_function_search_area;
  options.weighting_factor = gaussian_weighting_factor;
  options.min_weight = gaussian_min_value;
  options.standard_deviations = standard_deviation_units;
  options.expected_points = expected_points;
  if (!Stereonet_Density(Particles, options, density)) return;

  Zardoz_Show_Line("Subdividing grid into triangles ...");
  TTriangleList triangles("diagrams", "stereonet");
  // Fits the mesh to the round net. Triangles with no corner inside are dropped; otherwise outer
  // corners slide along their radius to the rim and keep their density. A corner at (860, 980) is
  // 600 from the centre and moves to (800, 900).
  auto keep = [&triangles](sd::corner a, sd::corner b, sd::corner c) {
    sd::corner p[3] = {a, b, c};
    bool inside = false;
    for (const sd::corner& q : p) inside = inside || std::hypot(q.x - 500, q.y - 500) <= 500;
    if (!inside) return;
    for (sd::corner& q : p) {
      const double r = std::hypot(q.x - 500, q.y - 500);
      if (r > 500) q.x = 500 + (q.x - 500) * 500 / r, q.y = 500 + (q.y - 500) * 500 / r;
    }
    triangles.Add({p[0].x, p[0].y, p[0].z}, {p[1].x, p[1].y, p[1].z}, {p[2].x, p[2].y, p[2].z});
  };
  const double cutoff = colorfill_low_cutoff;
  // Cuts away the part of a triangle below the low cutoff, so that the fill ends on a straight
  // interpolated edge instead of on whole triangles.
  auto add = [&](sd::corner a, sd::corner b, sd::corner c) {
    if (!colorfill_skip_lows) return keep(a, b, c);
    sd::corner v[3] = {a, b, c};
    std::sort(std::begin(v), std::end(v), [](const sd::corner& l, const sd::corner& r) { return l.z < r.z; });
    if (cutoff > v[0].z && v[2].z <= cutoff) return;
    // Nothing lies below the cutoff, or the triangle is so flat that interpolating would divide by
    // almost zero; it is kept whole.
    if (!(cutoff > v[0].z) || v[2].z - v[0].z <= 1E-6) return keep(a, b, c);
    auto cut = [cutoff](const sd::corner& low, const sd::corner& high) {
      const double f = (cutoff - low.z) / (high.z - low.z);
      return sd::corner{low.x + f * (high.x - low.x), low.y + f * (high.y - low.y), cutoff};
    };
    // With two corners below, only the tip at the highest corner remains. With one below, a
    // four-sided piece remains and is split into two triangles. For densities 0, 1 and 4 and a
    // cutoff of 2, the cuts lie 1/2 and 1/3 of the way up to the top corner.
    if (v[1].z < cutoff) return keep(v[2], cut(v[0], v[2]), cut(v[1], v[2]));
    keep(v[2], cut(v[0], v[2]), cut(v[0], v[1]));
    keep(v[2], v[1], cut(v[0], v[1]));
  };
  // Cells run from border node 0 to border node 68, so the mesh covers the plot from -7.5 to
  // 1007.6 and reaches past the rim on all sides.
  for (std::int32_t i = 0; i <= 67; ++i) {
    for (std::int32_t j = 0; j <= 67; ++j) {
      const double x0 = (i - 0.5) * sd::plot_node_step, y0 = (j - 0.5) * sd::plot_node_step;
      const sd::corner c00{x0, y0, density[i][j]}, c01{x0, y0 + sd::plot_node_step, density[i][j + 1]},
          c11{x0 + sd::plot_node_step, y0 + sd::plot_node_step, density[i + 1][j + 1]},
          c10{x0 + sd::plot_node_step, y0, density[i + 1][j]};
      // The mean of the corners at the middle gives four triangles per cell, with neither diagonal
      // preferred.
      const sd::corner centre{x0 + sd::plot_node_step / 2, y0 + sd::plot_node_step / 2, (c00.z + c01.z + c11.z + c10.z) / 4};
      add(c00, c01, centre);
      add(c01, c11, centre);
      add(c11, c10, centre);
      add(c10, c00, centre);
    }
    Zardoz_Progress(i + 1, 68);
    if (Zardoz_Cancelled) return;
  }
  // The zero border is left out, as it would otherwise pull the minimum down to 0.
  density_min = 1E300, density_max = -1E300;
  for (std::int32_t i = 1; i <= 67; ++i)
    for (std::int32_t j = 1; j <= 67; ++j) {
      density_min = std::min(density_min, density[i][j]);
      density_max = std::max(density_max, density[i][j]);
    }
  // The confirmed intervals are used by the fill, the contours and later the legend. A refusal
  // ends the method before fill, background and contours.
  if (!Confirm_Contour_Settings(true, density_min, density_max, contours)) return;
  if (plot_colorfill) {
    const TColor_Fill_Options& fill = contours.fill;
    const std::int32_t scheme = fill.color_scheme;
    const std::string& table = fill.color_table;
    TColorfill_Array colors;
    if (scheme == 3) Load_MinMaxColor_Array(table, false, colors);
    S2D->TriangleList.Clear();
    // The contourer below works on its own copy, so the fill and the lines
    // share one network.
    triangle_item_type triangle;
    for (std::int32_t n = 0; n < triangles.Population(); ++n)
      if (triangles.Load(n, triangle)) S2D->TriangleList.Add(triangle.p1, triangle.p2, triangle.p3);
    S2D->save_colorcon(ids.colorfill, density_min, density_max, scheme, fill.contour_interval, fill.false_color,
                       fill.true_color, fill.min_color, fill.max_color, fill.mmm_min_color, fill.mmm_mid_color,
                       fill.mmm_max_color, fill.cycles, table, colors, colorfill_skip_lows, colorfill_low_cutoff,
                       fill.skip_high_values, fill.high_cutoff, fill.shaded_relief, fill.illumination_angle,
                       fill.illumination_intensity, 100, true);
  }
  // Saved after the fill and before the contour lines, so the net's lines are not saved beneath
  // the colours.
  plot_background(ids);
  if (plot_contour_lines) {
    tricon_object contourer(contours.lines);
    contourer.contouring_style = 1;
    contourer.skip_zero_contour = true;
    contourer.contour_triangles(triangles, *S2D, ids.contours);
  }
}

// Mixed units: dip is in radians, strike in degrees. The curve runs clockwise from the strike to
// the opposite rim point, with the plane dipping to the right of the strike.
void stereo_object::plot_great_circle(const LType& line_type, double dip, double strike, std::int64_t layer) {
  S2D_Object& doc = *S2D;
  // Above about 89 degrees the tangent grows without bound and the curve is practically a
  // diameter, so a straight line is drawn.
  if (dip > 1.5531) {
    const xy_type a = sd::rim_point(strike + 180), b = sd::rim_point(strike);
    doc.Save_Line(layer, line_type, a.x, a.y, b.x, b.y, true);
    return;
  }
  doc.XyList.Clear();
  doc.XyList.Add(sd::rim_point(strike));
  const auto first = static_cast<std::int32_t>(std::lrint(strike));
  bool ended = false;
  for (std::int32_t a = first + 1; a <= first + 180; ++a) {
    // The apparent dip along azimuth a; its complement is the distance from the centre. For a 45
    // degree dip, 30 degrees from the strike gives atan(0.5) = 26.6, thus 63.4 from the centre.
    const double apparent = std::atan(std::tan(dip) * std::sin((a - strike) * sd::degree));
    double x, y;
    Stereonet_Project_Point(equal_area_projection, a * sd::degree, sd::pi / 2 - apparent, x, y);
    // Just over 500 squared, so rim points pass despite rounding. With strike 30.6 the steps reach
    // 211, beyond the true end at 210.6; that point falls outside and the exact rim point replaces
    // it.
    if ((x - 500) * (x - 500) + (y - 500) * (y - 500) > 250005) {
      ended = true;
      break;
    }
    doc.XyList.Add({x, y});
  }
  if (ended || dip > 1) doc.XyList.Add(sd::rim_point(strike + 180));
  doc.save_polyline(layer, line_type, "", 0, 0, false, 0, 0, 0, 0, plNone, 0, 0, 0, 0, true);
}

void stereo_object::plot_mean(const layers& ids) {
  Zardoz_Show_Line("Plotting mean lineation vector ...");
  double x, y;
  // Plunge is measured from the horizontal, the projection's angle from the centre, hence 90 minus
  // plunge.
  Stereonet_Project_Point(equal_area_projection, statistics.mean_azimuth * sd::degree,
                          (90 - statistics.mean_plunge) * sd::degree, x, y);
  LType line;
  line.color = mean_symbol.Color;
  // The plot is 1000 units wide, so a size of 2 becomes 20 units, two percent of the width; the
  // label size is scaled alike.
  const double size = mean_symbol_size * 10;
  S2D->Save_Symbol(ids.mean, line, x, y, mean_symbol.Number, size, size, 0, true);
  if (mean_label.empty()) return;
  Zardoz_Show_Line("Plotting mean lineation label ...");
  Rectangle_Type rect{};
  S2D->save_text(ids.mean, x + size / 2, y + size / 2, 90, mean_label_size * 10, 0, 2, mean_label_color, false,
                 clWhite, mean_label, rect, true);
}

void stereo_object::plot_statistics_table(const layers& ids) {
  Zardoz_Show_Line("Creating statistical report ...");
  const TStereonet_Statistics& st = statistics;
  TUNITextTableList& rows = S2D->TextTableList;
  // The row list belongs to the document and is what Save_Statistics_Table draws from, so rows
  // staged earlier must go first.
  rows.clear();
  rows.Add("Projection:", equal_area_projection ? "Schmidt (Equal Area)" : "Wulff (Equal Angle)");
  rows.Add("Number of Sample Points:", Real_To_Text(0, Particles.Population));
  rows.Add("Mean Lineation Azimuth:", Real_To_Text(1, st.mean_azimuth));
  rows.Add("Mean Lineation Plunge:", Real_To_Text(1, st.mean_plunge));
  rows.Add("Great Circle Azimuth:", Real_To_Text(1, st.circle_azimuth));
  rows.Add("Great Circle Plunge:", Real_To_Text(1, st.circle_dip));
  rows.Add("1st Eigenvalue:", Real_To_Text(3, st.S1));
  rows.Add("2nd Eigenvalue:", Real_To_Text(3, st.S2));
  rows.Add("3rd Eigenvalue:", Real_To_Text(3, st.S3));
  rows.Add("LN ( E1 / E2 ):", Real_To_Text(3, st.ln_s1_s2));
  rows.Add("LN ( E2 / E3 ):", Real_To_Text(3, st.ln_s2_s3));
  rows.Add("(LN(E1/E2)] / (LN(E2/E3)):", Real_To_Text(3, st.ratio));
  rows.Add("Spherical Variance:", Real_To_Text(4, st.spherical_variance));
  rows.Add("Rbar:", Real_To_Text(4, st.rbar));
  Save_Statistics_Table(*S2D, ids.statistics, statistics_table);
}

void stereo_object::plot_title_text(const layers& ids) {
  // 1 places the title above the drawing and 2 below it; other values draw none.
  if (title_position != 1 && title_position != 2) return;
  Zardoz_Show_Line("Plotting title ...");
  const TSCHeader7& header = S2D->Header();
  // The text height is a percentage of the width in the document header: size 4 on a width of 1000
  // gives 40, and the title stands half that height clear of the edge.
  const double h = title_size / 100 * (header.x_max - header.X_Min);
  Rectangle_Type rect{};
  if (title_position == 1)
    S2D->save_text(ids.title, 500, header.y_max + h / 2, 90, h, 1, 2, title_color, false, clWhite, title, rect, true);
  else
    S2D->save_text(ids.title, 500, header.y_min - h / 2, 90, h, 1, 0, title_color, false, clWhite, title, rect, true);
}
