// The voxel editor's view data from a project: type colours in their
// table's order, titles of the enabled boreholes, and log samples every
// half z spacing along each borehole's path.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "extraction/extraction_db_fixture.h"
#include "grid_tools/voxel_view_data.h"

namespace ov_test {
namespace {

class VoxelViewDataTest : public ExtractionDbTest {
 protected:
  int add_type(const std::string& table, const std::string& name, double g, int color) {
    db.Execute("INSERT INTO [" + table + "] ([Name], [GValue], [Background]) VALUES (:n, :g, :c)",
               {{"n", TDbValue::Text(name)}, {"g", TDbValue::Real(g)}, {"c", TDbValue::Integer(color)}});
    return static_cast<int>(Scalar("SELECT Max([" + table + "Id]) FROM [" + table + "]").AsInteger());
  }
  void add_layer(const std::string& table, int type, double d1, double d2) {
    const std::string key = table == "Lithology" ? "LithTypeId" : "StratTypeId";
    db.Execute("INSERT INTO [" + table + "] ([BhId], [" + key + "], [Depth1], [Depth2]) VALUES (:b, :t, :d1, :d2)",
               {{"b", TDbValue::Integer(p.B1)},
                {"t", TDbValue::Integer(type)},
                {"d1", TDbValue::Real(d1)},
                {"d2", TDbValue::Real(d2)}});
  }
};

std::vector<double> values_of(const std::vector<TVoxel_Interval>& samples) {
  std::vector<double> g;
  for (const TVoxel_Interval& s : samples) g.push_back(s.g);
  return g;
}

// Samples every 2 (a z spacing of 4) from depth 0 to the deepest base, each
// reaching 1 above and 1 below its depth. B-1 stands at (100, 200) with its
// ground at 50; A-2 is disabled; C-3 leaves (0, 0, 10) eastwards at 30
// degrees below the horizontal, its Gold only from 2 to 4.
TEST_P(VoxelViewDataTest, IntervalTrackSamplesFollowEachEnabledPath) {
  const std::vector<TVoxel_Interval> samples = Load_Log_Intervals(TVoxel_Log_Kind::Interval_Track, p.Gold, 4);
  // B-1 at 0, 2, 4 in 0-5 and 6, 8, 10 in 5-10 (10 is the last depth, and
  // 5-10 is the first row that holds it); C-3 at 2 and 4 (nothing at 0).
  ASSERT_EQ(values_of(samples), (std::vector<double>{1.5, 1.5, 1.5, 2.5, 2.5, 2.5, 0.6, 0.6}));
  for (std::size_t k = 0; k < 6; ++k) {
    const double d = 2.0 * static_cast<double>(k);
    EXPECT_NEAR(samples[k].p1.X, 100, 1E-9);
    EXPECT_NEAR(samples[k].p1.Y, 200, 1E-9);
    EXPECT_NEAR(samples[k].p2.X, 100, 1E-9);
    EXPECT_NEAR(samples[k].p1.Z - samples[k].p2.Z, 2, 1E-9) << k;
    EXPECT_NEAR(samples[k].p2.Z, 50 - (d + 1), 1E-9) << k;
  }
  const double c30 = std::cos(M_PI / 6);
  for (std::size_t k = 6; k < 8; ++k) {
    const double d = 2.0 * static_cast<double>(k - 5);
    EXPECT_NEAR(samples[k].p1.X, (d - 1) * c30, 1E-6) << k;
    EXPECT_NEAR(samples[k].p1.Z, 10 - (d - 1) / 2, 1E-6) << k;
    EXPECT_NEAR(samples[k].p2.X, (d + 1) * c30, 1E-6) << k;
    EXPECT_NEAR(samples[k].p2.Z, 10 - (d + 1) / 2, 1E-6) << k;
  }
}

// Layers carry their type's G value, not the row's type id; a layer of no
// thickness never gives a sample, even where it comes first; the type
// tables come ordered by name (lithology) and by G value (stratigraphy).
TEST_P(VoxelViewDataTest, LayersCarryTheirTypesGValueAndSkipLayersOfNoThickness) {
  const int sand = add_type("LithType", "Sand", 7, 0x00FFFF);
  const int silt = add_type("LithType", "Silt", 5, 0x808080);
  const int clay = add_type("LithType", "Clay", 3, 0x0000FF);
  add_layer("Lithology", sand, 0, 1.5);
  add_layer("Lithology", silt, 2, 2);
  add_layer("Lithology", clay, 2, 8);
  const int top = add_type("StratType", "Top", 20, 0x00FF00);
  const int base = add_type("StratType", "Base", 10, 0xFF0000);
  add_layer("Stratigraphy", top, 0, 4);
  add_layer("Stratigraphy", base, 4, 6);

  EXPECT_EQ(values_of(Load_Log_Intervals(TVoxel_Log_Kind::Lithology, 0, 4)), (std::vector<double>{7, 3, 3, 3, 3}));
  EXPECT_EQ(values_of(Load_Log_Intervals(TVoxel_Log_Kind::Stratigraphy, 0, 4)), (std::vector<double>{20, 20, 20, 10}));

  const auto mine = [](const std::vector<TRock_Unit>& units, const std::vector<std::string>& names) {
    std::vector<TRock_Unit> kept;
    for (const TRock_Unit& u : units)
      if (std::find(names.begin(), names.end(), u.name) != names.end()) kept.push_back(u);
    return kept;
  };
  const std::vector<TRock_Unit> lith = mine(Load_Lithology_Units(), {"Sand", "Silt", "Clay"});
  ASSERT_EQ(lith.size(), 3u);
  EXPECT_EQ(lith[0].name, "Clay");
  EXPECT_EQ(lith[0].g, 3);
  EXPECT_EQ(lith[0].color, 0x0000FF);
  EXPECT_EQ(lith[1].name, "Sand");
  EXPECT_EQ(lith[2].name, "Silt");
  const std::vector<TRock_Unit> strat = mine(Load_Stratigraphy_Units(), {"Top", "Base"});
  ASSERT_EQ(strat.size(), 2u);
  EXPECT_EQ(strat[0].name, "Base");
  EXPECT_EQ(strat[0].color, 0xFF0000);
  EXPECT_EQ(strat[1].g, 20);
}

// Enabled boreholes only, at their collars, names cut to 20 characters
// (characters, not bytes).
TEST_P(VoxelViewDataTest, TitlesOfTheEnabledBoreholesAtTheirCollars) {
  db.Execute("UPDATE [Location] SET [Name] = :n WHERE [BhId] = :b",
             {{"n", TDbValue::Text("Bohrung Überprüfung Nord 12")}, {"b", TDbValue::Integer(p.B1)}});
  const std::vector<TLog_Title> titles = Load_Log_Titles();
  ASSERT_EQ(titles.size(), 2u);
  const auto b1 = std::find_if(titles.begin(), titles.end(), [](const TLog_Title& t) { return t.pt.X == 100; });
  const auto c3 = std::find_if(titles.begin(), titles.end(), [](const TLog_Title& t) { return t.pt.X == 0; });
  ASSERT_NE(b1, titles.end());
  ASSERT_NE(c3, titles.end());
  EXPECT_EQ(b1->title, "Bohrung Überprüfung ");
  EXPECT_EQ(b1->pt.Y, 200);
  EXPECT_EQ(c3->title, "C-3");
}

OV_DB_PROVIDERS(VoxelViewDataTest);

// Rows sampled without a database: depths scaled into output units, the
// first row holding a depth wins, and a z spacing of nothing samples
// nothing instead of never rising.
TEST(VoxelLogSampling, DepthsScaledFirstRowWinsAndNoSpacingSamplesNothing) {
  const std::vector<TLog_Row> rows{{0, 10, 1}, {5, 20, 2}};
  const auto straight_down = [](double depth) { return xyz_type{0, 0, -depth}; };
  std::vector<TVoxel_Interval> samples;
  // Feet into metres: the rows reach 6.096; samples at 0, 2, 4, 6.
  Sample_Log_Rows(rows, 0.3048, 4, true, straight_down, samples);
  ASSERT_EQ(values_of(samples), (std::vector<double>{1, 1, 2, 2}));
  EXPECT_DOUBLE_EQ(samples[3].p1.Z, -5);
  EXPECT_DOUBLE_EQ(samples[3].p2.Z, -7);
  samples.clear();
  Sample_Log_Rows(rows, 1, 0, true, straight_down, samples);
  Sample_Log_Rows(rows, 1, -2, true, straight_down, samples);
  EXPECT_TRUE(samples.empty());
}

}  // namespace
}  // namespace ov_test
