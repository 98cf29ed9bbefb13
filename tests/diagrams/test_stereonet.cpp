/*
 * Checks the stereonet code at two levels: direct calls to the projection, eigenvector, statistics
 * and density routines, and complete script runs whose saved plot is loaded and inspected.
 * Reference values come from hand-worked numbers or from numpy scripts that receive the same trend
 * and angle pairs as text. Throughout, the net is a circle of radius 500 about (500, 500), with x
 * toward east, y toward north and azimuths clockwise from north. A pole is held as its trend and
 * its angle from the centre, so its plunge is 90 degrees minus that angle. The command tests share
 * a fixture that writes a datasheet and script into a temporary site before running them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "diagram_checks.h"
#include "diagrams/stereonet.h"
#include "modeling/grid/grd.h"
#include "plot2d/sc_color_legend.h"
#include "plot2d/sc_symbol.h"
#include "plot2d/sc_text.h"
#include "plot2d/sc_text_table.h"

namespace {

namespace fs = std::filesystem;
// Multiplying by this turns degrees into radians; dividing by it turns radians back into degrees,
// as the planar grid test does with its arctangent.
constexpr double degree = std::numbers::pi / 180;

// Poles as the net reads them: trend and angle from the centre in radians.
TParticles poles(const std::vector<std::pair<double, double>>& trend_and_angle_degrees) {
  // Azi1 and Dip1 are parallel arrays, one entry per pole, and Population has to equal their
  // length. Dip1 holds the angle from the centre here, so 0 is a vertical pole and 90 lies on the
  // rim.
  TParticles set;
  for (const auto& [trend, angle] : trend_and_angle_degrees) {
    set.Azi1.Dat.push_back(trend * degree);
    set.Dip1.Dat.push_back(angle * degree);
  }
  set.Population = static_cast<std::int32_t>(trend_and_angle_degrees.size());
  return set;
}

std::string as_input(const std::vector<std::pair<double, double>>& data) {
  std::ostringstream out;
  // Seventeen significant digits carry a double through text without loss, so numpy works on the
  // same values as the code under test and tolerances down to 1E-9 stay meaningful.
  out.precision(17);
  for (const auto& [a, b] : data) out << a << ' ' << b << '\n';
  return out.str();
}

// A scattered set: a cluster about trend 300, angle 30 and a girdle of poles
// about a north-south axis, so that all three eigenvalues differ.
std::vector<std::pair<double, double>> mixed_poles() {
  // Gives 22 poles. The cluster stays within trends 291 to 309 and angles 23 to 37. The girdle
  // alternates between trends 270 and 90 while its angle climbs from 10 to 82 in steps of 9. The
  // last pole, at angle 88, lies close to the rim.
  std::vector<std::pair<double, double>> data;
  for (int i = 0; i < 12; ++i) data.push_back({300 + 9 * std::sin(i * 1.7), 30 + 7 * std::cos(i * 2.3)});
  for (int i = 0; i < 9; ++i) data.push_back({i % 2 ? 90.0 : 270.0, 10.0 + 9 * i});
  data.push_back({80, 88});
  return data;
}

TEST(StereonetProjection, places_known_directions_where_the_net_formulas_say) {
  // Radii follow 500 * sqrt(2) * sin(angle / 2) for equal area and 500 * tan(angle / 2) for equal
  // angle. At 30 degrees equal area this is 707.107 * sin(15 degrees) = 183.013. The row at 120
  // degrees gives 500 * tan(60 degrees) = 866.025, outside the rim, so the projection must not
  // clamp angles beyond 90 degrees.
  struct row {
    bool equal_area;
    double azimuth, angle, x, y;
  } rows[] = {
      {true, 0, 0, 500, 500},
      {true, 90, 90, 1000, 500},
      {false, 0, 90, 500, 1000},
      {false, 270, 90, 0, 500},
      // sqrt(2) * 500 * sin(30 degrees)
      {true, 180, 60, 500, 500 - 353.5533906},
      // 500 * tan(30 degrees)
      {false, 270, 60, 500 - 288.6751346, 500},
      {true, 45, 30, 500 + 183.0127019 * std::sin(45 * degree), 500 + 183.0127019 * std::cos(45 * degree)},
      {false, 135, 120, 500 + 866.0254038 * std::sin(135 * degree), 500 + 866.0254038 * std::cos(135 * degree)},
  };
  for (const row& r : rows) {
    double x = 0, y = 0;
    Stereonet_Project_Point(r.equal_area, r.azimuth * degree, r.angle * degree, x, y);
    EXPECT_NEAR(x, r.x, 1E-6) << r.equal_area << " " << r.azimuth << " " << r.angle;
    EXPECT_NEAR(y, r.y, 1E-6) << r.equal_area << " " << r.azimuth << " " << r.angle;
  }
}

TEST(StereonetJacobi, finds_the_eigenpairs_numpy_finds_and_reports_bad_input) {
  // Symmetric, as the solver requires, and with four different eigenvalues, so sorted lists can be
  // matched one to one.
  const double m[4][4] = {{4, 1, -2, 0.5}, {1, 3, 0.25, 1}, {-2, 0.25, 5, -1}, {0.5, 1, -1, 2}};
  TJacobi solver;
  solver.Dimen = 4;
  solver.MaxIter = 100;
  solver.Tolerance = 1E-6;
  std::ostringstream input;
  for (int j = 0; j < 4; ++j)
    for (int k = 0; k < 4; ++k) {
      // The solver's arrays are used from index 1, whereas m starts at 0; the same shift returns
      // when eigenvalues and eigenvectors are read below.
      solver.Mat[j + 1][k + 1] = m[j][k];
      input << m[j][k] << ' ';
    }
  solver.Compute_Eigenvectors();
  ASSERT_EQ(solver.Error, 0);
  const std::vector<double> reference =
      ov_test::Numpy_Numbers("m=np.array(sys.stdin.read().split(),float).reshape(4,4)\n"
                             "print(*np.linalg.eigvalsh(m))",
                             input.str());
  ASSERT_EQ(reference.size(), 4u);
  // Skips the unused element 0 and copies elements 1 to 4. Sorting the copy matches the ascending
  // order of eigvalsh and leaves the solver's own pairing of values and vectors intact for the
  // next check.
  std::vector<double> found(solver.Eigenvalues + 1, solver.Eigenvalues + 5);
  std::sort(found.begin(), found.end());
  for (int r = 0; r < 4; ++r) EXPECT_NEAR(found[r], reference[r], 1E-5);
  // Each row is an eigenvector of its own eigenvalue: M v = lambda v.
  for (int r = 1; r <= 4; ++r)
    for (int j = 0; j < 4; ++j) {
      // Component j of M v, computed from m rather than from solver.Mat, so the check does not
      // depend on what the solver leaves in its working matrix. Testing the equation also avoids
      // comparing vectors directly, whose sign is arbitrary.
      double product = 0;
      for (int k = 0; k < 4; ++k) product += m[j][k] * solver.Eigenvectors[r][k + 1];
      EXPECT_NEAR(product, solver.Eigenvalues[r] * solver.Eigenvectors[r][j + 1], 1E-4);
    }

  // One error code per kind of bad input: 1 for the dimension, 2 for a tolerance of 1E-8, 3 for no
  // iterations, 4 for an asymmetric matrix. The fourth case breaks the first three rules together
  // and must report 3, which fixes the precedence between them.
  struct bad {
    int dimen, max_iter;
    double tolerance;
    bool asymmetric;
    int error;
  } cases[] = {{0, 100, 1E-6, false, 1}, {3, 100, 1E-8, false, 2}, {3, 0, 1E-6, false, 3},
               {0, 0, 1E-8, false, 3},   {3, 100, 1E-6, true, 4}};
  for (const bad& c : cases) {
    TJacobi s;
    s.Dimen = c.dimen;
    s.MaxIter = c.max_iter;
    s.Tolerance = c.tolerance;
    s.Mat[1][1] = s.Mat[2][2] = s.Mat[3][3] = 1;
    // Setting one element and not its mirror [2][1] is what makes the matrix asymmetric.
    if (c.asymmetric) s.Mat[1][2] = 0.5;
    s.Compute_Eigenvectors();
    EXPECT_EQ(s.Error, c.error) << c.dimen << " " << c.max_iter << " " << c.tolerance;
  }
}

// numpy's view of a set of poles: normalised eigenvalues (largest first),
// the principal and the least axis as lower-hemisphere trend and plunge,
// the mean resultant length R / N and Fisher's kappa (N - 1) / (N - R).
std::vector<double> numpy_orientation_statistics(const std::vector<std::pair<double, double>>& data) {
  // Each pole becomes a unit vector (north, east, down). eigh returns eigenvalues in ascending
  // order, so they are reversed for output, column 2 is the principal axis and column 0 the least.
  // An eigenvector may come back with either sign, hence the flip to a non-negative down
  // component. The nine results are three eigenvalues, trend and plunge of the principal axis, the
  // same for the least axis, R / N and kappa. Parallel poles make N - R vanish, so this reference
  // suits scattered data.
  return ov_test::Numpy_Numbers(
      "d=np.radians(np.array(sys.stdin.read().split(),float).reshape(-1,2))\n"
      "v=np.column_stack([np.sin(d[:,1])*np.cos(d[:,0]),np.sin(d[:,1])*np.sin(d[:,0]),np.cos(d[:,1])])\n"
      "w,e=np.linalg.eigh(v.T@v)\n"
      "def axis(a):\n"
      "  a=a if a[2]>=0 else -a\n"
      "  return np.degrees(np.arctan2(a[1],a[0]))%360, np.degrees(np.arcsin(a[2]))\n"
      "n=len(v); R=np.linalg.norm(v.sum(0))\n"
      "print(*(w[::-1]/w.sum()), *axis(e[:,2]), *axis(e[:,0]), R/n, (n-1)/(n-R))",
      as_input(data));
}

TEST(StereonetStatistics, agree_with_numpy_for_clusters_and_girdles) {
  // In the third set the six poles at angle 80 are spaced 60 degrees apart, which alone would make
  // the two largest eigenvalues equal and leave the principal axis undefined. The seventh pole,
  // {30, 70}, breaks that tie.
  const std::vector<std::vector<std::pair<double, double>>> sets = {
      mixed_poles(),
      {{10, 20}, {15, 25}, {5, 18}, {12, 30}, {8, 22}},
      {{0, 80}, {60, 80}, {120, 80}, {180, 80}, {240, 80}, {300, 80}, {30, 70}},
  };
  for (const auto& data : sets) {
    const TStereonet_Statistics st = Stereonet_Statistics(poles(data));
    const std::vector<double> ref = numpy_orientation_statistics(data);
    ASSERT_EQ(ref.size(), 9u);
    EXPECT_NEAR(st.S1, ref[0], 1E-6);
    EXPECT_NEAR(st.S2, ref[1], 1E-6);
    EXPECT_NEAR(st.S3, ref[2], 1E-6);
    EXPECT_NEAR(st.mean_azimuth, ref[3], 0.02);
    EXPECT_NEAR(st.mean_plunge, ref[4], 0.02);
    // The girdle is the plane whose pole is the least axis.
    EXPECT_NEAR(st.circle_azimuth, std::fmod(ref[5] + 90, 360), 0.02);
    // For example, a least axis plunging 30 toward 300 means a girdle with azimuth (300 + 90) mod
    // 360 = 30 and dip 60. The azimuth is therefore a right-hand-rule strike: the plane dips
    // toward 120, opposite the trend of its pole.
    EXPECT_NEAR(st.circle_dip, 90 - ref[6], 0.02);
    EXPECT_NEAR(st.rbar, ref[7], 1E-9);
    const double n = static_cast<double>(data.size());
    // rbar is R / N, so it is multiplied by n to recover R before forming kappa. The tolerance
    // scales with kappa because the value grows without bound as R approaches N.
    EXPECT_NEAR((n - 1) / (n - st.rbar * n), ref[8], 1E-6 * ref[8]);
    EXPECT_NEAR(st.spherical_variance, 1 - ref[7], 1E-9);
    EXPECT_NEAR(st.ln_s1_s2, std::log(ref[0] / ref[1]), 1E-5);
    // The ratio is ln(S1 / S2) over ln(S2 / S3): high for clusters, low for girdles.
    EXPECT_NEAR(st.ratio, std::log(ref[0] / ref[1]) / std::log(ref[1] / ref[2]), 1E-4);
  }
}

TEST(StereonetStatistics, fewer_than_two_points_and_parallel_data_stay_finite) {
  // A lone pole would have a normalised first eigenvalue of 1 and an rbar of 1 if it were
  // computed; the exact zeros show that the statistics are left at their defaults below two
  // points.
  const TStereonet_Statistics one = Stereonet_Statistics(poles({{45, 30}}));
  EXPECT_EQ(one.S1, 0);
  EXPECT_EQ(one.mean_azimuth, 0);
  EXPECT_EQ(one.rbar, 0);
  // Parallel data, including axes lying exactly north-south or east-west,
  // where one horizontal component of the mean vanishes.
  for (const double trend : {45.0, 0.0, 90.0, 180.0, 270.0}) {
    const TStereonet_Statistics same = Stereonet_Statistics(poles({{trend, 30}, {trend, 30}, {trend, 30}}));
    EXPECT_NEAR(same.S1, 1, 1E-9) << trend;
    // Compared as a plain number, so for trend 0 the result has to come back near 0 and not as the
    // equivalent 360.
    EXPECT_NEAR(same.mean_azimuth, trend, 0.01) << trend;
    // Plunge is measured down from the horizontal, so poles 30 degrees from the centre plunge 60.
    EXPECT_NEAR(same.mean_plunge, 60, 0.01) << trend;
    EXPECT_NEAR(same.rbar, 1, 1E-12) << trend;
    EXPECT_TRUE(std::isfinite(same.ln_s1_s2) && std::isfinite(same.ratio));
  }
}

TEST(StereonetStatistics, parallel_data_report_no_logarithms_of_rounding_noise) {
  // Hundreds of identical poles (a planar grid surface) leave the second
  // and third eigenvalues at rounding level; the logarithms then say
  // nothing and stay zero instead of printing noise.
  for (const auto& [trend, angle] : std::vector<std::pair<double, double>>{{315, 20}, {123.4, 47}, {45, 30}}) {
    const TStereonet_Statistics same =
        Stereonet_Statistics(poles(std::vector<std::pair<double, double>>(441, {trend, angle})));
    EXPECT_NEAR(same.S1, 1, 1E-9) << trend;
    // Exact equality is intended: the logarithms must be suppressed outright, not merely be small.
    // A ratio of two rounding residues could take almost any value.
    EXPECT_EQ(same.ln_s1_s2, 0) << trend;
    EXPECT_EQ(same.ln_s2_s3, 0) << trend;
    EXPECT_EQ(same.ratio, 0) << trend;
  }
  // A real, if small, spread is still measured.
  const TStereonet_Statistics spread = Stereonet_Statistics(poles({{40, 30}, {50, 30}, {45, 33}, {45, 27}}));
  EXPECT_GT(spread.ln_s1_s2, 3);
  EXPECT_GT(spread.ratio, 0);
}

TEST(StereonetDensity, standard_deviations_of_a_counting_circle_follow_its_share_of_the_net) {
  // Four poles at the centre: the nodes next to it count all four. A circle
  // of squared radius A covers the share A of the net, so the count has
  // sigma sqrt(N A (1 - A)); the expected count is subtracted first.
  struct row {
    // For N = 4 and A = 0.01 sigma is sqrt(0.0396) = 0.199, giving 4 / 0.199 = 20.1 without an
    // expected count and 3.96 / 0.199 = 19.9 with one of 0.04.
    double A, expected, value;
  } rows[] = {
      {0.01, 0, 4 / std::sqrt(4 * 0.01 * 0.99)},
      {0.01, 0.04, (4 - 0.04) / std::sqrt(4 * 0.01 * 0.99)},
      {0.04, 0.16, (4 - 0.16) / std::sqrt(4 * 0.04 * 0.96)},
  };
  for (const row& r : rows) {
    TStereonet_Density_Options options;
    options.step_function = true;
    options.search_area = r.A;
    options.standard_deviations = true;
    options.expected_points = r.expected;
    TStereonet_Density_Grid grid;
    ASSERT_TRUE(Stereonet_Density(poles({{0, 0}, {0, 0}, {0, 0}, {0, 0}}), options, grid));
    // Nodes are numbered 1 to 67 in each direction, so [34][34] is the middle one and lies at the
    // centre of the net.
    EXPECT_NEAR(grid[34][34], r.value, 1E-9) << r.A << " " << r.expected;
    // Nodes the circle does not reach keep their count of 0.
    EXPECT_EQ(grid[2][2], 0);
  }
}

// Brute-force density over every node from every point (and the antipode of
// points beyond the wrapping limit), as numpy computes it: counting-circle
// counts or exponential weights, in percent of the points or in standard
// deviations.
std::vector<double> numpy_density(const std::vector<std::pair<double, double>>& data, bool equal_area,
                                  bool counting, double A, double k, bool sd, double expected) {
  // The first script line sets the parameters that the rest reads. The stream keeps its default
  // six significant digits, so A, k and the expected count should be values that survive that
  // rounding.
  std::ostringstream head;
  head << "ea=" << (equal_area ? 1 : 0) << ";counting=" << (counting ? 1 : 0) << ";A=" << A << ";k=" << k
       << ";sd=" << (sd ? 1 : 0) << ";E=" << expected << "\n";
  // Poles beyond limit L are repeated at trend + 180 and angle 180 - t; for counts L is 90 * (1 -
  // A) degrees, or 86.4 at A = 0.04. N is taken before this, so percentages refer to the real
  // poles. For weights, s is the cosine of a node's angle from the centre and u its sine. The
  // rounded spacing constants put the middle node at about 1.2E-7 instead of 0, which keeps u/q
  // from becoming 0/0. In sigma units, nodes at or below 0.001 keep their value and the others are
  // floored at 0.
  return ov_test::Numpy_Numbers(
      head.str() +
          "d=np.radians(np.array(sys.stdin.read().split(),float).reshape(-1,2))\n"
          "f,t=d[:,0],d[:,1]; N=len(t)\n"
          "L=np.pi/2-A*np.pi/2 if counting else np.pi/2-np.arccos(np.log(0.001)/k+1)\n"
          "w=t>L\n"
          "F=np.concatenate([f,(f[w]+np.pi)%(2*np.pi)]); T=np.concatenate([t,np.pi-t[w]])\n"
          "g=np.arange(1,68); x=(g-1)*0.02985075-0.98507463\n"
          "X,Y=np.meshgrid(x,x,indexing='ij')\n"
          "if counting:\n"
          "  r=1.414*np.sin(T/2) if ea else np.tan(T/2)\n"
          "  px,py=r*np.sin(F),r*np.cos(F)\n"
          "  c=(((X[...,None]-px)**2+(Y[...,None]-py)**2)<=A).sum(-1).astype(float)\n"
          "else:\n"
          "  q=np.hypot(X,Y)\n"
          "  if ea: s=1-q*q; u=np.sqrt(np.clip(1-s*s,0,None))\n"
          "  else: s=np.cos(2*np.arctan(q)); u=np.sin(2*np.arctan(q))\n"
          "  nn,ne=Y*u/q,X*u/q\n"
          "  cos=(nn[...,None]*(np.sin(T)*np.cos(F))+ne[...,None]*(np.sin(T)*np.sin(F))+s[...,None]*np.cos(T))\n"
          "  c=np.where(q[...,None]<1.414,np.exp(k*(cos-1)),0).sum(-1)\n"
          "if sd:\n"
          "  sig=np.sqrt(N*A*(1-A)) if counting else np.sqrt((0.5-1/k)*N/k)\n"
          "  c=np.where(c>0.001,np.maximum((c-E)/sig,0),c)\n"
          "else:\n"
          "  c=c/N*100\n"
          "print(*c.ravel())",
      as_input(data));
}

TEST(StereonetDensity, windowed_counts_match_brute_force_counts_on_every_node) {
  std::vector<std::pair<double, double>> data = mixed_poles();
  // Steep poles near the rim wrap to the opposite side.
  data.push_back({10, 89});
  data.push_back({200, 85});
  // A matters to the counting rows and k to the exponential ones, so the other value is set to 0.
  // Counts must agree to 1E-9, while the exponential rows allow 0.02: the script also sums weights
  // below 0.001.
  struct row {
    bool equal_area, counting;
    double A, k;
    bool sd;
    double expected, tolerance;
  } rows[] = {
      {true, true, 0.01, 0, false, 0, 1E-9},  {false, true, 0.01, 0, false, 0, 1E-9},
      {true, true, 0.04, 0, false, 0, 1E-9},  {true, true, 0.01, 0, true, 0.5, 1E-9},
      {true, false, 0.0, 100, false, 0, 0.02}, {false, false, 0.0, 100, false, 0, 0.02},
      {true, false, 0.0, 50, true, 0, 0.02},
  };
  for (const row& r : rows) {
    TStereonet_Density_Options options;
    options.equal_area = r.equal_area;
    options.step_function = r.counting;
    options.search_area = r.A;
    options.weighting_factor = r.k;
    // Must match the 0.001 inside the script's expression for L, since that decides which poles
    // gain an antipode: at k = 100 it is those more than about 68.6 degrees from the centre.
    options.min_weight = 0.001;
    options.standard_deviations = r.sd;
    options.expected_points = r.expected;
    TStereonet_Density_Grid grid;
    ASSERT_TRUE(Stereonet_Density(poles(data), options, grid));
    const std::vector<double> ref = numpy_density(data, r.equal_area, r.counting, r.A, r.k, r.sd, r.expected);
    ASSERT_EQ(ref.size(), 67u * 67u);
    double worst = 0, peak = 0;
    for (int i = 1; i <= 67; ++i)
      for (int j = 1; j <= 67; ++j) {
        // The script's meshgrid uses 'ij' indexing, so the first index runs east and the second
        // north, as in the grid. Node [1][1] maps to element 0 and [2][1] to element 67.
        worst = std::max(worst, std::fabs(grid[i][j] - ref[(i - 1) * 67 + (j - 1)]));
        peak = std::max(peak, grid[i][j]);
      }
    EXPECT_LE(worst, r.tolerance) << r.equal_area << " " << r.counting << " " << r.A << " " << r.sd;
    // Guards against agreement between two empty grids.
    EXPECT_GT(peak, 0);
    // The array is 69 by 69: indices 0 and 68 form a frame around the nodes that has to remain
    // zero.
    for (int n = 0; n < 69; ++n) EXPECT_EQ(grid[0][n] + grid[68][n] + grid[n][0] + grid[n][68], 0);
  }
}

// --- The stereonet command in a script run ---------------------------------

class StereonetCommandTest : public ::testing::Test {
 protected:
  // Must be declared before site, whose initialiser calls environment.root(); members are
  // initialised in declaration order.
  ov_test::ScopedEnvironment environment;
  fs::path site = environment.root() / "Site";

  void SetUp() override {
    fs::create_directories(site);
    // Names a file that the tests do not create, so no stored settings are read from it.
    environment.set("OV_REGISTRY_FILE", (environment.root() / "none.conf").string());
  }

  // Strike and dip (right-hand rule) of every row on a net, with the
  // options given; the plot file read back.
  std::unique_ptr<TGPrime> run(const std::vector<std::pair<double, double>>& strike_dip,
                               const std::string& options) {
    std::vector<std::vector<double>> rows;
    for (const auto& [strike, dip] : strike_dip) rows.push_back({strike, dip});
    ov_test::Write_Datasheet(site / "Planes.ovDat", {"Strike", "Dip"}, rows);
    // The temporary stream closes at the end of the statement, so the script is complete on disk
    // before it runs. The options follow the defaults, which lets a repeated DEFINE replace an
    // earlier one, and each must end in a line break or it would run into EXECUTE. The STEREO
    // columns number Strike as 2 and Dip as 3, unlike the RADLAB label columns, which start at 1.
    std::ofstream(site / "Net.ocl") << "DATASHEET: Planes.ovDat\r\n"
                                       "DEFINE: STEREO DATA_TYPE 1\r\nDEFINE: STEREO STRIKE_COLUMN 2\r\n"
                                       "DEFINE: STEREO DIP_COLUMN 3\r\nDEFINE: STEREO RIGHT_HAND_RULE Yes\r\n"
                                       "DEFINE: STEREO GREAT_CIRCLE_STYLE Yes\r\n"
                                       "DEFINE: GENERAL 2D_OUTPUT Net.Ov2D\r\n"
                                    << options << "EXECUTE: stereo\r\n";
    const ov_test::batch_run result = ov_test::Run_Batch_Script(site / "Net.ocl");
    // EXPECT rather than ASSERT, because a fatal assertion returns without a value and cannot be
    // used in a function that returns one. Callers therefore check the plot for null themselves.
    EXPECT_EQ(result.exit_code, 0) << result.errors;
    return ov_test::Load_Plot(site / "Net.Ov2D");
  }
};

std::string table_value(const TSCTextTable& table, const std::string& left) {
  // The items are stored flat as label, value, label, value. Testing n + 1 keeps an unpaired last
  // label from reading past the end. Where the caller passes the result to std::stod, the
  // "(missing)" text throws and so fails the test.
  for (std::size_t n = 0; n + 1 < table.LeftRightItems.size(); n += 2)
    if (table.LeftRightItems[n] == left) return table.LeftRightItems[n + 1];
  return "(missing)";
}

TEST_F(StereonetCommandTest, draws_circles_mean_density_and_the_statistics_numpy_computes) {
  const std::vector<std::pair<double, double>> planes = {{30, 60}, {35, 55}, {25, 62}, {40, 58}, {28, 65},
                                                         {33, 50}, {38, 63}, {22, 57}, {200, 40}, {110, 75}};
  for (const bool equal_area : {true, false}) {
    SCOPED_TRACE(equal_area ? "equal area" : "equal angle");
    std::unique_ptr<TGPrime> plot = run(planes, std::string("DEFINE: STEREO EQUAL_AREA ") +
                                                    (equal_area ? "Yes" : "No") +
                                                    "\r\nDEFINE: STEREO PLOT_STATISTICS Yes\r\n"
                                                    "DEFINE: STEREO PLOT_MEAN Yes\r\n"
                                                    "DEFINE: STEREO BEST_FIT_CIRCLE Yes\r\n"
                                                    "DEFINE: STEREO PLOT_GREAT_CIRCLES Yes\r\n"
                                                    "DEFINE: CONTOURS INCLUDE_CONTOURS Yes\r\n"
                                                    "DEFINE: COLORFILL INCLUDE_COLORFILL Yes\r\n"
                                                    "DEFINE: 2D_COLOR_LEGEND ACTIVE Yes\r\n"
                                                    "DIMENSIONS: 0 200000 1000 0 100000 1000 0 100 10\r\n");
    ASSERT_NE(plot, nullptr);
    // The colour legend stands beside the net at the net's scale, whatever
    // the size of the project.
    const auto legends = ov_test::Items_On<TSCBase>(*plot, "Legend", TSCKind::ColorLegend);
    ASSERT_EQ(legends.size(), 1u);
    // The net spans x from 0 to 1000, so this places the legend wholly to its right. The
    // DIMENSIONS line sets a project 200000 wide, which would give a far wider legend if its size
    // followed the project.
    EXPECT_GT(legends[0]->fBounds.X_Min, 1000);
    EXPECT_LT(legends[0]->fBounds.X_Max - legends[0]->fBounds.X_Min, 1000);

    // Poles of right-hand-rule planes: trend strike - 90, angle = dip.
    std::vector<std::pair<double, double>> pole_data;
    // Adding 270 instead of subtracting 90 keeps the trend from going negative: strike 30 becomes
    // 300, and strike 110 becomes 380, then 20.
    for (const auto& [strike, dip] : planes) pole_data.push_back({std::fmod(strike + 270, 360), dip});
    const std::vector<double> ref = numpy_orientation_statistics(pole_data);
    ASSERT_EQ(ref.size(), 9u);

    const auto tables = ov_test::Items_On<TSCTextTable>(*plot, "Statistics", TSCKind::TextTable);
    ASSERT_EQ(tables.size(), 1u);
    const TSCTextTable& table = *tables[0];
    EXPECT_EQ(table_value(table, "Projection:"), equal_area ? "Schmidt (Equal Area)" : "Wulff (Equal Angle)");
    EXPECT_EQ(table_value(table, "Number of Sample Points:"), "10");
    for (const auto& [label, value, tolerance] :
         {std::tuple{"1st Eigenvalue:", ref[0], 0.0006}, std::tuple{"2nd Eigenvalue:", ref[1], 0.0006},
          std::tuple{"3rd Eigenvalue:", ref[2], 0.0006}, std::tuple{"Mean Lineation Azimuth:", ref[3], 0.06},
          std::tuple{"Mean Lineation Plunge:", ref[4], 0.06}, std::tuple{"Rbar:", ref[7], 0.00006}})
      EXPECT_NEAR(std::stod(table_value(table, label)), value, tolerance) << label;

    // One great circle per plane plus the best-fit girdle. Each starts on
    // the rim at its strike and passes its dip direction at the angle
    // 90 degrees - dip from the centre.
    const auto circles = ov_test::Items_On<TSCBase>(*plot, "Great Circles", TSCKind::Polyline);
    // The loop below matches circles to planes by index, so the planes come first in datasheet
    // order and the girdle is the extra, last one.
    ASSERT_EQ(circles.size(), planes.size() + 1);
    for (std::size_t n = 0; n < planes.size(); ++n) {
      const auto [strike, dip] = planes[n];
      const xy_type* v = circles[n]->Vertices();
      EXPECT_NEAR(v[0].x, 500 + 500 * std::sin(strike * degree), 1E-6);
      EXPECT_NEAR(v[0].y, 500 + 500 * std::cos(strike * degree), 1E-6);
      // Vertices advance one degree at a time from the strike, so index 90 is the dip direction.
      // For strike 30 and dip 60 the arc starts at (750, 933.0), and vertex 90 lies at azimuth
      // 120, 30 degrees from the centre.
      ASSERT_GT(circles[n]->Count(), 90);
      double x, y;
      Stereonet_Project_Point(equal_area, (strike + 90) * degree, (90 - dip) * degree, x, y);
      EXPECT_NEAR(v[90].x, x, 1E-6);
      EXPECT_NEAR(v[90].y, y, 1E-6);
    }

    const auto means = ov_test::Items_On<TSCSymbol>(*plot, "Mean Vector", TSCKind::Symbol);
    ASSERT_EQ(means.size(), 1u);
    double mx, my;
    // The reference gives a plunge, while the projection takes the angle from the centre, hence 90
    // minus the plunge.
    Stereonet_Project_Point(equal_area, ref[3] * degree, (90 - ref[4]) * degree, mx, my);
    EXPECT_NEAR(means[0]->Vertices()[0].x, mx, 0.5);
    EXPECT_NEAR(means[0]->Vertices()[0].y, my, 0.5);

    EXPECT_EQ(ov_test::Items_On<TSCBase>(*plot, "Colorfill", TSCKind::ColorFill).size(), 1u);
    const auto contours = ov_test::Items_On<TSCBase>(*plot, "Contours", TSCKind::Polyline);
    EXPECT_FALSE(contours.empty());
    // The density lies on the net: no contour vertex leaves the primitive.
    for (const TSCBase* line : contours)
      for (std::int32_t n = 0; n < line->Count(); ++n)
        EXPECT_LE(std::hypot(line->Vertices()[n].x - 500, line->Vertices()[n].y - 500), 500.01);
  }
}

TEST_F(StereonetCommandTest, datasheet_points_are_posted_at_their_poles) {
  const std::vector<std::pair<double, double>> planes = {{30, 60}, {200, 40}, {110, 75}};
  std::unique_ptr<TGPrime> plot = run(planes, "DEFINE: STEREO EQUAL_AREA No\r\nDEFINE: SYMAP PLOT_SYMBOLS Yes\r\n"
                                              "DEFINE: SYMAP PLOT_UNISYM Yes\r\nDEFINE: RADLAB PLOT_LABELS No\r\n"
                                              "DEFINE: CONTOURS INCLUDE_CONTOURS No\r\n"
                                              "DEFINE: COLORFILL INCLUDE_COLORFILL No\r\n");
  ASSERT_NE(plot, nullptr);
  const auto symbols = ov_test::Items_On<TSCSymbol>(*plot, "Points", TSCKind::Symbol);
  ASSERT_EQ(symbols.size(), planes.size());
  for (std::size_t n = 0; n < planes.size(); ++n) {
    double x, y;
    // Strike 30 gives a trend of -60 here; the projection is periodic in azimuth, so no wrap to
    // 300 is needed.
    Stereonet_Project_Point(false, (planes[n].first - 90) * degree, planes[n].second * degree, x, y);
    EXPECT_NEAR(symbols[n]->Vertices()[0].x, x, 1E-6);
    EXPECT_NEAR(symbols[n]->Vertices()[0].y, y, 1E-6);
  }
}

// Planes recorded by dip direction and dip (the right-hand rule off) are
// the planes of the strikes 90 degrees less: the same poles.
TEST_F(StereonetCommandTest, planes_by_dip_direction_are_posted_at_the_poles_of_their_strikes) {
  const std::vector<std::pair<double, double>> strikes = {{30, 60}, {200, 40}, {300, 75}};
  std::vector<std::pair<double, double>> dip_directions;
  // Strike 300 becomes dip direction 390, then 30, so the wrap past north is covered too.
  for (const auto& [strike, dip] : strikes) dip_directions.push_back({std::fmod(strike + 90, 360), dip});
  const std::string options = "DEFINE: SYMAP PLOT_SYMBOLS Yes\r\nDEFINE: SYMAP PLOT_UNISYM Yes\r\n"
                              "DEFINE: RADLAB PLOT_LABELS No\r\nDEFINE: CONTOURS INCLUDE_CONTOURS No\r\n"
                              "DEFINE: COLORFILL INCLUDE_COLORFILL No\r\n";
  std::unique_ptr<TGPrime> by_strike = run(strikes, options);
  std::unique_ptr<TGPrime> by_dip_direction =
      run(dip_directions, options + "DEFINE: STEREO RIGHT_HAND_RULE No\r\n");
  ASSERT_NE(by_strike, nullptr);
  ASSERT_NE(by_dip_direction, nullptr);
  const auto expected = ov_test::Items_On<TSCSymbol>(*by_strike, "Points", TSCKind::Symbol);
  const auto posted = ov_test::Items_On<TSCSymbol>(*by_dip_direction, "Points", TSCKind::Symbol);
  ASSERT_EQ(posted.size(), strikes.size());
  ASSERT_EQ(expected.size(), strikes.size());
  for (std::size_t n = 0; n < strikes.size(); ++n) {
    EXPECT_NEAR(posted[n]->Vertices()[0].x, expected[n]->Vertices()[0].x, 1E-6) << n;
    EXPECT_NEAR(posted[n]->Vertices()[0].y, expected[n]->Vertices()[0].y, 1E-6) << n;
  }
}

// The point labels and the colour legend use the options every map shares.
// A label column set for a map's sheet that this sheet does not have is
// left out with one line in the run log (not a warning), the labels of an
// existing column are drawn, and the density legend says what it shows
// rather than the grid maps' "Z Values", in numbers the net's size can read.
TEST_F(StereonetCommandTest, shared_label_and_legend_options_fit_the_stereonet) {
  const std::vector<std::pair<double, double>> planes = {{30, 60}, {35, 55}, {25, 62}, {200, 40}, {110, 75}};
  std::unique_ptr<TGPrime> plot = run(planes, "DEFINE: SYMAP PLOT_SYMBOLS Yes\r\nDEFINE: SYMAP PLOT_UNISYM Yes\r\n"
                                              "DEFINE: RADLAB PLOT_LABELS Yes\r\nDEFINE: RADLAB ORIENTATION 1\r\n"
                                              "DEFINE: RADLAB PLOT_1 Yes\r\nDEFINE: RADLAB COLUMN_1 5\r\n"
                                              "DEFINE: RADLAB PLOT_2 Yes\r\nDEFINE: RADLAB COLUMN_2 2\r\n"
                                              "DEFINE: CONTOURS INCLUDE_CONTOURS No\r\n"
                                              "DEFINE: COLORFILL INCLUDE_COLORFILL Yes\r\n"
                                              "DEFINE: 2D_COLOR_LEGEND ACTIVE Yes\r\n"
                                              "DEFINE: 2D_COLOR_LEGEND TITLE Z Values\r\n");
  ASSERT_NE(plot, nullptr);
  const std::string log = ov_test::read_file(environment.home() / ".local/share/Vantorel/Orvane16/Orvane_Log.txt");
  EXPECT_NE(log.find("Label 1 (RADLAB COLUMN_1 5) names no column of the datasheet and is left out; label columns "
                     "count the data columns from 1 (Strike) to 2 (Dip)."),
            std::string::npos)
      << log;
  EXPECT_EQ(log.find("WARNING: Label"), std::string::npos) << log;
  std::vector<std::string> labels;
  for (const TScText* text : ov_test::Items_On<TScText>(*plot, "Points", TSCKind::Text)) labels.push_back(text->fText);
  std::sort(labels.begin(), labels.end());
  // These are the five dips, from label column 2. Sorting as text gives numeric order here because
  // the strings have equal length.
  EXPECT_EQ(labels, (std::vector<std::string>{"40.0", "55.0", "60.0", "62.0", "75.0"}));

  const auto legends = ov_test::Items_On<TSCColorLegend>(*plot, "Legend", TSCKind::ColorLegend);
  ASSERT_EQ(legends.size(), 1u);
  EXPECT_EQ(legends[0]->fTitle, "Density (%)");
}

TEST_F(StereonetCommandTest, a_single_vertical_plane_is_a_diameter_with_the_mean_on_the_north_rim) {
  std::unique_ptr<TGPrime> plot = run({{60, 90}}, "DEFINE: STEREO PLOT_MEAN Yes\r\n"
                                                  "DEFINE: STEREO BEST_FIT_CIRCLE Yes\r\n"
                                                  "DEFINE: STEREO PLOT_GREAT_CIRCLES Yes\r\n"
                                                  "DEFINE: STEREO PLOT_STATISTICS Yes\r\n"
                                                  "DEFINE: CONTOURS INCLUDE_CONTOURS No\r\n"
                                                  "DEFINE: COLORFILL INCLUDE_COLORFILL No\r\n");
  ASSERT_NE(plot, nullptr);
  // No best-fit circle for one point: the only great circle is a line
  // between the rim points at azimuths 240 and 60.
  EXPECT_TRUE(ov_test::Items_On<TSCBase>(*plot, "Great Circles", TSCKind::Polyline).empty());
  // A vertical plane passes through the centre of the net, so it is stored as a two-point line and
  // not as a curved polyline.
  const auto lines = ov_test::Items_On<TSCBase>(*plot, "Great Circles", TSCKind::Line);
  ASSERT_EQ(lines.size(), 1u);
  const xy_type* v = lines[0]->Vertices();
  EXPECT_NEAR(v[0].x, 500 + 500 * std::sin(240 * degree), 1E-6);
  EXPECT_NEAR(v[0].y, 500 + 500 * std::cos(240 * degree), 1E-6);
  EXPECT_NEAR(v[1].x, 500 + 500 * std::sin(60 * degree), 1E-6);
  EXPECT_NEAR(v[1].y, 500 + 500 * std::cos(60 * degree), 1E-6);
  const auto means = ov_test::Items_On<TSCSymbol>(*plot, "Mean Vector", TSCKind::Symbol);
  ASSERT_EQ(means.size(), 1u);
  // This position does not come from the plane, whose pole lies at trend 330. With one point the
  // mean azimuth and plunge stay 0, and plunge 0 toward north projects to the top of the rim.
  EXPECT_NEAR(means[0]->Vertices()[0].x, 500, 1E-6);
  EXPECT_NEAR(means[0]->Vertices()[0].y, 1000, 1E-6);
  EXPECT_TRUE(ov_test::Items_On<TSCBase>(*plot, "Colorfill", TSCKind::ColorFill).empty());
  const auto tables = ov_test::Items_On<TSCTextTable>(*plot, "Statistics", TSCKind::TextTable);
  ASSERT_EQ(tables.size(), 1u);
  EXPECT_EQ(table_value(*tables[0], "Number of Sample Points:"), "1");
  EXPECT_EQ(table_value(*tables[0], "1st Eigenvalue:"), "0.0");
}

TEST_F(StereonetCommandTest, a_planar_grid_puts_every_node_pole_on_the_plane_pole) {
  // z falls 1 in 2 toward the north: dip 26.57 degrees toward azimuth 0, so
  // the pole plunges 63.43 degrees toward 180.
  TGrd grid;
  // Five columns by four rows at a spacing of 10, so 20 nodes. Each step north lowers z by 5 over
  // a distance of 10, which is the slope of 1 in 2.
  grid.AllocateNewGrid(blok_type{0, 40, 10, 5, 0, 30, 10, 4});
  grid.Reset_Range();
  for (int i = 0; i < 5; ++i)
    for (int j = 0; j < 4; ++j) grid.Save_Node(i, j, 100 - 5.0 * j);
  ASSERT_TRUE(grid.Save((site / "Plane.OvGrd").string()));
  // The sheet has a single row, so the count of 20 checked below shows that the poles come from
  // the grid nodes and not from here.
  ov_test::Write_Datasheet(site / "Planes.ovDat", {"Strike", "Dip"}, {{0, 0}});
  std::ofstream(site / "Net.ocl") << "DATASHEET: Planes.ovDat\r\nDEFINE: GENERAL 2D_OUTPUT Net.Ov2D\r\n"
                                     "DEFINE: GRID_2_STEREONET INPUT_GRID Plane.OvGrd\r\n"
                                     "DEFINE: STEREO EQUAL_AREA Yes\r\nDEFINE: STEREO PLOT_STATISTICS Yes\r\n"
                                     "DEFINE: STEREO PLOT_MEAN Yes\r\nDEFINE: STEREO PLOT_GREAT_CIRCLES Yes\r\n"
                                     "DEFINE: CONTOURS INCLUDE_CONTOURS No\r\nDEFINE: COLORFILL INCLUDE_COLORFILL No\r\n"
                                     "EXECUTE: grid_2_stereonet\r\n";
  const ov_test::batch_run result = ov_test::Run_Batch_Script(site / "Net.ocl");
  ASSERT_EQ(result.exit_code, 0) << result.errors;
  std::unique_ptr<TGPrime> plot = ov_test::Load_Plot(site / "Net.Ov2D");
  ASSERT_NE(plot, nullptr);
  const double dip = std::atan(0.5) / degree;
  EXPECT_EQ(table_value(*ov_test::Items_On<TSCTextTable>(*plot, "Statistics", TSCKind::TextTable).at(0),
                        "Number of Sample Points:"),
            "20");
  const auto means = ov_test::Items_On<TSCSymbol>(*plot, "Mean Vector", TSCKind::Symbol);
  ASSERT_EQ(means.size(), 1u);
  double x, y;
  // The pole lies as far from the centre as the plane dips: 707.107 * sin(13.28 degrees) = 162.5,
  // so the mean is expected near (500, 337.5).
  Stereonet_Project_Point(true, 180 * degree, dip * degree, x, y);
  EXPECT_NEAR(means[0]->Vertices()[0].x, x, 0.05);
  EXPECT_NEAR(means[0]->Vertices()[0].y, y, 0.05);
  // Every node's great circle is the plane itself: strike 270, from the west
  // rim through the point at angle 90 - dip due north.
  const auto circles = ov_test::Items_On<TSCBase>(*plot, "Great Circles", TSCKind::Polyline);
  ASSERT_EQ(circles.size(), 20u);
  Stereonet_Project_Point(true, 0, (90 - dip) * degree, x, y);
  for (const TSCBase* circle : circles) {
    EXPECT_NEAR(circle->Vertices()[0].x, 0, 1E-6);
    // Vertex 90 is at azimuth 270 + 90, due north. Its angle of 63.43 degrees gives a radius of
    // 371.7 and a y of about 871.7.
    EXPECT_NEAR(circle->Vertices()[90].y, y, 1E-6);
  }
}

}  // namespace
