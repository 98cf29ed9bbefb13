// Pairwise point distances: hand-worked cases, a brute-force numpy
// reference on scattered points, the spatial filter and the report.

#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "core/zardoz_fixture.h"
#include "measure_sheets.h"
#include "tools/measures/point_distance_stats.h"

namespace {

using ov_test::Fill_Sheet;

class PointDistanceTest : public ov_test::ZardozTest {
 protected:
  TSuperGrid sheet{Generic_Personality};
  ov_test::TempFolder folder;

  TPointDistanceOptions options(bool include_z) {
    TPointDistanceOptions o;
    o.Include_Z = include_z;
    o.Output_XY_Units = XY_LCS_Meters;
    o.Output_Z_Units = Linear_Meters;
    o.Report_File_Name = (folder / "distances.txt").string();
    return o;
  }
  void points(const std::vector<std::vector<std::string>>& rows) {
    Fill_Sheet(sheet, {{"X", XY_LCS_Meters}, {"Y", XY_LCS_Meters}, {"Z", Linear_Meters}}, rows);
  }
  std::string report() const { return ov_test::read_file(folder / "distances.txt"); }
};

// Three points 10 m apart in x: 3 pairs, horizontal 10 to 20 averaging
// 13.33, and an average nearest distance of (10 + 10) / 3.
TEST_F(PointDistanceTest, three_points_on_a_line) {
  points({{"0", "0", "0"}, {"10", "0", "0"}, {"20", "0", "0"}});
  TGU_Point_Distance_Stats tool(sheet, options(false));
  ASSERT_TRUE(tool.Process());
  const std::string text = report();
  for (const char* line :
       {"\r\nPoint Combinations ... 3 Points\r\n\r\nHorizontal Distance:\r\n\r\n   Population (D>0) .. 3 Points\r\n"
        "   Minimum ........... 10.0 Meters\r\n   Maximum ........... 20.0 Meters\r\n"
        "   Average ........... 13.33 Meters\r\n   Average Minimum ... 6.67 Meters\r\n\r\nAzimuth:\r\n\r\n"
        "   Minimum ........... 90.0 Degrees\r\n   Maximum ........... 90.0 Degrees\r\n"
        "   Average ........... 90.0 Degrees\r\n\r\n"})
    EXPECT_EQ(text, line);
}

// Two points over each other: no horizontal pair but one vertical one, and
// pointing due south folds to azimuth 0; with Z the 3D, vertical and
// inclination sections are there.
TEST_F(PointDistanceTest, vertical_pairs_and_folded_azimuths) {
  points({{"5", "5", "0"}, {"5", "5", "30"}});
  TGU_Point_Distance_Stats over(sheet, options(true));
  ASSERT_TRUE(over.Process());
  EXPECT_EQ(over.Figures.Horizontal.Count, 0);
  EXPECT_EQ(over.Figures.Vertical.Count, 1);
  EXPECT_EQ(over.Figures.Vertical.Max, 30);
  EXPECT_EQ(over.Figures.Inclination.Max, 90);
  const std::string text = report();
  EXPECT_NE(text.find("Horizontal Distance:\r\n\r\n   Population (D>0) .. 0 Points\r\n   Minimum ........... n/a\r\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("3D Distance:\r\n\r\n   Minimum ........... 30.0 Meters\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("Vertical Distance:\r\n\r\n   Population (D>0) .. 1 Points\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("Inclination:\r\n\r\n   Minimum ........... 90.0 Degrees\r\n"), std::string::npos) << text;

  points({{"0", "100", "0"}, {"0", "0", "0"}});
  TGU_Point_Distance_Stats south(sheet, options(false));
  ASSERT_TRUE(south.Process());
  EXPECT_EQ(south.Figures.Azimuth.Max, 0);
}

// No point at all gives the message and no report.
TEST_F(PointDistanceTest, no_points) {
  points({{"", "", ""}});
  TGU_Point_Distance_Stats none(sheet, options(false));
  std::filesystem::remove(folder / "distances.txt");
  EXPECT_FALSE(none.Process());
  EXPECT_FALSE(std::filesystem::exists(folder / "distances.txt"));
  ASSERT_FALSE(face.boxes.empty());
  EXPECT_EQ(face.boxes.back().lines.front(), "This program requires at least 1 data points.");
}

// Scattered points, some sharing a position or a level: every figure agrees
// with numpy's brute force over all pairs, on one thread and on four.
TEST_F(PointDistanceTest, figures_agree_with_numpy_on_any_thread_count) {
  std::mt19937 random(7);
  std::uniform_int_distribution<int> coordinate(0, 40);
  std::vector<xyz_type> p;
  std::ostringstream input;
  for (int k = 0; k < 400; ++k) {
    const xyz_type q{static_cast<double>(coordinate(random)), static_cast<double>(coordinate(random)),
                     static_cast<double>(coordinate(random) / 4)};
    p.push_back(q);
    input << q.X << ' ' << q.Y << ' ' << q.Z << '\n';
  }
  const std::vector<double> reference = ov_test::Numpy_Numbers(
      "p = np.loadtxt(sys.stdin).reshape(-1, 3); n = len(p)\n"
      "i, j = np.triu_indices(n, 1); d = p[j] - p[i]\n"
      "h = np.hypot(d[:, 0], d[:, 1]); L = np.sqrt(h * h + d[:, 2] ** 2); v = np.abs(d[:, 2])\n"
      "az = np.degrees(np.arctan2(d[:, 0], d[:, 1])) % 360; az[az >= 180] -= 180\n"
      "inc = np.abs(np.degrees(np.arcsin(np.where(L > 0, d[:, 2] / np.where(L > 0, L, 1), 0))))\n"
      "def nearest(x, ok):\n"
      "  s = 0.0\n"
      "  for a in range(n - 1):\n"
      "    m = (i == a) & ok\n"
      "    if m.any(): s += x[m].min()\n"
      "  return s\n"
      "hm = h > 1e-7; vm = v > 1e-7\n"
      "print(len(L), L.min(), L.max(), L.mean(), nearest(L, L >= 0))\n"
      "print(hm.sum(), h[hm].min(), h[hm].max(), h[hm].mean(), nearest(h, hm))\n"
      "print(vm.sum(), v[vm].min(), v[vm].max(), v[vm].mean(), nearest(v, vm))\n"
      "print(az.min(), az.max(), az.mean(), inc.min(), inc.max(), inc.mean())\n",
      input.str());
  ASSERT_EQ(reference.size(), 21u);
  for (const std::int32_t threads : {1, 4}) {
    TPointDistanceFigures f;
    ASSERT_TRUE(Point_Distance_Figures(p, threads, f));
    const TPointDistanceFigures::Measure* measures[] = {&f.Length, &f.Horizontal, &f.Vertical};
    for (std::size_t m = 0; m < 3; ++m) {
      const double* r = &reference[m * 5];
      EXPECT_EQ(measures[m]->Count, static_cast<std::int64_t>(r[0])) << m;
      EXPECT_NEAR(measures[m]->Min, r[1], 1E-9) << m;
      EXPECT_NEAR(measures[m]->Max, r[2], 1E-9) << m;
      EXPECT_NEAR(measures[m]->Sum / static_cast<double>(measures[m]->Count), r[3], 1E-9) << m;
      EXPECT_NEAR(measures[m]->Nearest_Sum, r[4], 1E-6) << m;
    }
    const double pairs = static_cast<double>(f.Pairs);
    EXPECT_NEAR(f.Azimuth.Min, reference[15], 1E-9);
    EXPECT_NEAR(f.Azimuth.Max, reference[16], 1E-9);
    EXPECT_NEAR(f.Azimuth.Sum / pairs, reference[17], 1E-9);
    EXPECT_NEAR(f.Inclination.Min, reference[18], 1E-9);
    EXPECT_NEAR(f.Inclination.Max, reference[19], 1E-9);
    EXPECT_NEAR(f.Inclination.Sum / pairs, reference[20], 1E-9);
  }
}

}  // namespace
