#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "database/dm.h"
#include "model_building/plan_engines/discrete_class_map.h"
#include "modeling/grid/grd.h"
#include "modeling_building/section_sample.h"
#include "core/db/db_query.h"
#include "plot2d/s2d_object.h"
#include "plot2d/sc_polyfill.h"
#include "support/test_environment.h"

namespace ov_test {
namespace {

// Class maps of small grids drawn with the sample's stratigraphy types
// Sand (G 1), Clay (G 2) and Rock (G 3) in three colours.
class DiscreteClassMapTest : public DiagramProjectTest {
 protected:
  void SetUp() override {
    DiagramProjectTest::SetUp();
    if (IsSkipped()) return;
    db.Execute("UPDATE [StratType] SET [Background] = 1 WHERE [Name] = 'Sand'");
    db.Execute("UPDATE [StratType] SET [Background] = 2 WHERE [Name] = 'Clay'");
    db.Execute("UPDATE [StratType] SET [Background] = 3 WHERE [Name] = 'Rock'");
  }
  static constexpr double null = -1e27;
  // A grid of columns x rows nodes 50 apart, values column by column.
  std::string grid(int columns, int rows, const std::vector<double>& values) {
    TGrd g;
    g.AllocateNewGrid(blok_type{0, 50.0 * (columns - 1), 50, columns, 0, 50.0 * (rows - 1), 50, rows});
    for (int i = 0; i < columns; ++i)
      for (int j = 0; j < rows; ++j) g.Save_Node(i, j, values[static_cast<std::size_t>(i * rows + j)]);
    const std::string file = (environment->root() / "classes.OvGrd").string();
    EXPECT_TRUE(g.Save(file));
    return file;
  }
  // (colour, vertex count) of every region drawn, and the border lines.
  struct TDrawn {
    std::vector<std::pair<TColor, int>> regions;
    std::size_t borders = 0;
    bool result = false;
  };
  TDrawn draw(const std::string& file, bool bevel, bool borders) {
    std::unique_ptr<TDbQuery> classes = dm->GetStratUnits(true, "GValue");
    S2D_Object map(scMap, true, "CLASSES");
    TDrawn drawn;
    TDiscrete_Map_Options options;
    options.plot_background = true;
    options.plot_patterns = false;
    options.plot_borders = borders;
    options.bevel_edges = bevel;
    drawn.result = Create_Discrete_Lith_Map(file, *classes, map, options);
    for (TSCBase* item : Section_Items_Of(map, "TSCPolyfill", 0))
      drawn.regions.emplace_back(static_cast<TSCPolyfill*>(item)->fPattern.Background, item->Count());
    drawn.borders =
        Section_Items_Of(map, "TSCLine", 0).size() + Section_Items_Of(map, "TSCPolyline", 0).size();
    return drawn;
  }
};

TEST_P(DiscreteClassMapTest, BevelledCellsSplitByWhichCornersShareAClass) {
  using R = std::vector<std::pair<TColor, int>>;
  // Corners in grid order: SW, NW (column 0), SE, NE (column 1).
  struct {
    const char* name;
    std::vector<double> corners;
    R regions;
    std::size_t borders;
  } const cases[] = {
      {"one class", {1, 1, 1, 1}, {{1, 4}}, 0},
      {"a corner of another class", {1, 1, 2, 1}, {{1, 5}, {2, 3}}, 1},
      {"west and east halves", {1, 1, 2, 2}, {{1, 4}, {2, 4}}, 1},
      {"a saddle joins NW and SE", {1, 2, 2, 1}, {{1, 3}, {1, 3}, {2, 6}}, 2},
      {"four classes meet in the centre", {1, 2, 3, 1.5}, {{1, 4}, {2, 4}, {3, 4}}, 4},
      {"a null corner leaves the cell empty", {1, null, 1, 1}, {}, 0},
      // Within 1e-7 counts as equal, except SE against NE, which is exact.
      {"NW a hair off", {3, 3.00000005, 3, 3}, {{3, 4}}, 0},
      {"SE a hair off", {3, 3, 3.00000005, 3}, {{3, 5}, {3, 3}}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const TDrawn drawn = draw(grid(2, 2, c.corners), true, true);
    EXPECT_TRUE(drawn.result);
    EXPECT_EQ(drawn.regions, c.regions);
    EXPECT_EQ(drawn.borders, c.borders);
  }
}

TEST_P(DiscreteClassMapTest, SquareCellsDrawEveryNodeAndOutlineNullOnesToo) {
  // One column: no bevelled cell fits, square cells draw one per node; the
  // value 2.00005 still matches Clay, 4 matches no class.
  const std::string file = grid(1, 4, {1, 2.00005, null, 4});
  const TDrawn bevelled = draw(file, true, true);
  EXPECT_TRUE(bevelled.result);
  EXPECT_TRUE(bevelled.regions.empty());
  const TDrawn squares = draw(file, false, true);
  EXPECT_TRUE(squares.result);
  EXPECT_EQ(squares.regions, (std::vector<std::pair<TColor, int>>{{1, 4}, {2, 4}}));
  EXPECT_EQ(squares.borders, 4u);
  EXPECT_FALSE(draw((environment->root() / "none.OvGrd").string(), false, false).result);
}

OV_DB_PROVIDERS(DiscreteClassMapTest);

}  // namespace
}  // namespace ov_test
