/*
 * Checks two things kept or drawn for sections: the list of picked wells, stored in a project
 * table, and the line of a grid surface along a section segment. The pick tests save through one
 * object and read through a new one, whose constructor loads the table, so what they compare has
 * been through the database. The profile tests write a grid from a formula, draw it on an empty
 * section and read the polylines back from the layer named after the grid file.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "model_building/sections/surface_profile.h"
#include "model_building/sections/well_pick.h"
#include "plot2d/sc_polyline.h"
#include "modeling_building/sections_fixture.h"

namespace ov_test {
namespace {

using WellPickTest = SectionsTest;

TEST_P(WellPickTest, SavedPicksComeBackInPickOrder) {
  {
    TWellPick picks;
    EXPECT_TRUE(picks.empty());
    picks.assign({12, 7, 30});
    picks.Save();
  }
  TWellPick again;
  // 12, 7, 30 is unsorted on purpose: rows returned in numeric order would fail here.
  EXPECT_EQ(std::vector<std::int32_t>(again.begin(), again.end()), (std::vector<std::int32_t>{12, 7, 30}));
  // A second save replaces the rows rather than adding to them.
  again.assign({5});
  again.Save();
  TWellPick third;
  EXPECT_EQ(std::vector<std::int32_t>(third.begin(), third.end()), (std::vector<std::int32_t>{5}));
  third.clear();
  // Saving an empty list removes the stored rows, so the table ends with none.
  third.Save();
  EXPECT_EQ(Count("WellPick"), 0);
}

TEST_P(WellPickTest, LoadAppendsToTheList) {
  {
    TWellPick picks;
    picks.assign({3, 4});
    picks.Save();
  }
  TWellPick picks;  // loaded once by the constructor
  picks.Load();
  EXPECT_EQ(std::vector<std::int32_t>(picks.begin(), picks.end()), (std::vector<std::int32_t>{3, 4, 3, 4}));
}

// A project made before the table was in the dictionary lacks it: reading
// its picks leaves the project as it is, and the table comes with the first
// picks stored.
TEST_P(WellPickTest, AProjectWithoutTheTableGetsItOnlyWithPicksToKeep) {
  db.Execute("DROP TABLE IF EXISTS [WellPick]");
  TWellPick picks;
  EXPECT_TRUE(picks.empty());
  // With nothing to keep, the save must not create the table; the next save, with two picks, must.
  picks.Save();
  EXPECT_FALSE(dm->ADOConnection1.TableExists("WellPick"));
  picks.assign({9, 2});
  picks.Save();
  ASSERT_TRUE(dm->ADOConnection1.TableExists("WellPick"));
  TWellPick again;
  EXPECT_EQ(std::vector<std::int32_t>(again.begin(), again.end()), (std::vector<std::int32_t>{9, 2}));
}

class SurfaceProfileTest : public SectionsTest {
 protected:
  std::unique_ptr<S2D_Object> plot;
  LType line{psSolid, 2, 255};
  symbol_rec sym{4, 65280};

  void SetUp() override {
    SectionsTest::SetUp();
    // A skip in the base SetUp only leaves that function, so it has to be tested here before the
    // project folder is used.
    if (IsSkipped()) return;
    plot = std::make_unique<S2D_Object>(scSection, true, (project / "section.Ov2D").string());
  }
  // The segment runs from (0, 10) to (40, 10) with its panel edge at 1000, so a node at x = 20 is
  // drawn at 1020. Tests vary just the grid, the clipping and the symbols.
  bool add(const std::string& grid, bool clip, double clip_z, bool symbols = true, int symbol_type = 3) {
    TSurface_Profile profile;
    return profile.Add(*plot, grid, line, 0, true, "Ground", 255, 2, 50, false, 16777215, symbols, symbol_type, sym,
                       1.5, 20, 0, 10, 40, 10, 1000, clip, clip_z);
  }
  std::vector<TSCBase*> lines(const std::string& grid_file_name) {
    return items(*plot, "TSCPolyline", plot->Layer_Number("Grid Profile (" + grid_file_name + ")"));
  }
};

TEST_P(SurfaceProfileTest, DrawsTheGroundAlongTheSegmentFromThePanelEdge) {
  const std::string grid = write_grid("ground.OvGrd", [](double x, double) { return 100 + x; });
  ASSERT_TRUE(add(grid, false, 0));
  const auto found = lines("ground.OvGrd");
  ASSERT_EQ(found.size(), 1u);
  const auto points = vertices(*found[0]);
  ASSERT_GE(points.size(), 2u);
  // Document x = panel edge + distance from the segment start; y the surface.
  EXPECT_NEAR(points.front().x, 1000, 1e-6);
  EXPECT_NEAR(points.front().y, 100, 1e-6);
  EXPECT_NEAR(points.back().x, 1040, 1e-6);
  EXPECT_NEAR(points.back().y, 140, 1e-6);
  auto* polyline = static_cast<TSCPolyline*>(found[0]);
  EXPECT_EQ(polyline->fCaption, "Ground");
  // The default symbol type of the helper, 3, gives this appendage.
  EXPECT_EQ(polyline->fAppendage_Type, plHatchCenter);
  EXPECT_EQ(polyline->fSymbol_Number, 4);
  EXPECT_EQ(polyline->fLineStyle.width, 2);
}

TEST_P(SurfaceProfileTest, NullsAndClippingBreakTheLine) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // One null node at x = 20 splits the line into a piece on either side of 1020.
  const std::string grid = write_grid("holes.OvGrd", [&](double x, double) { return x == 20 ? nan : 100 + x; });
  ASSERT_TRUE(add(grid, false, 0));
  const auto found = lines("holes.OvGrd");
  ASSERT_EQ(found.size(), 2u);
  for (const xy_type& p : vertices(*found[0])) EXPECT_LT(p.x, 1020);
  for (const xy_type& p : vertices(*found[1])) EXPECT_GT(p.x, 1020);

  // Everything above the clip elevation: no line, still a success.
  plot->ClearList();
  // The surface is 100 or higher, so a clip at 50 leaves nothing to draw.
  ASSERT_TRUE(add(grid, true, 50));
  EXPECT_TRUE(lines("holes.OvGrd").empty());
}

TEST_P(SurfaceProfileTest, UnknownSymbolTypeGivesNoAppendage) {
  const std::string grid = write_grid("flat.OvGrd", [](double, double) { return 7; });
  // Type 9 has no appendage of its own; the line must still be drawn, without symbols.
  ASSERT_TRUE(add(grid, false, 0, true, 9));
  const auto found = lines("flat.OvGrd");
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(static_cast<TSCPolyline*>(found[0])->fAppendage_Type, plNone);
}

TEST_P(SurfaceProfileTest, MissingGridIsReported) {
  const std::string missing = (project / "nothing.OvGrd").string();
  EXPECT_FALSE(add(missing, false, 0));
  EXPECT_NE(std::find(face.lines.begin(), face.lines.end(), "Error: Surface profile grid model (" + missing + ") does not exist."), face.lines.end());
  // The failure must leave no half-made item on the plot.
  EXPECT_EQ(plot->Count(), 0);
}

OV_DB_PROVIDERS(WellPickTest);
OV_DB_PROVIDERS(SurfaceProfileTest);

}  // namespace
}  // namespace ov_test
