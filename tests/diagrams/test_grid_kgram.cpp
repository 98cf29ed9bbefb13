/*
 * The grid_kgram command is run here as a batch script, and its outcome is judged by the exit
 * code, the error text and the plot it saves. SetUp writes a small surface grid, sheet() writes
 * the observed values beside it, and run() writes the script and executes it. A test must call
 * sheet() before run(), because the script opens Wells.ovDat by name. The three files and the
 * output plot share one Site folder.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "diagram_checks.h"
#include "modeling/grid/grd.h"
#include "plot2d/sc_symbol.h"
#include "plot2d/sc_text.h"

namespace {

namespace fs = std::filesystem;

// The grid K-gram run from a script on a grid whose nodes hold x + y.
class GridKgramScript : public ::testing::Test {
 protected:
  // Must stay declared before site: members are initialised in declaration order, and site is
  // built from environment.root().
  ov_test::ScopedEnvironment environment;
  fs::path site = environment.root() / "Site";

  void SetUp() override {
    fs::create_directories(site);
    environment.set("OV_REGISTRY_FILE", (environment.root() / "none.conf").string());
    TGrd grid;
    grid.AllocateNewGrid(blok_type{0, 10, 1, 11, 0, 10, 1, 11});
    // The nodes start at 0 and are 1 apart, so index and coordinate are the same number: node (2,
    // 3) lies at x = 2, y = 3 and holds 5.
    for (std::int32_t i = 0; i <= 10; ++i)
      for (std::int32_t j = 0; j <= 10; ++j) grid.Save_Node(i, j, i + j);
    // A fatal failure in SetUp keeps the test body from running, so no test works on a grid that
    // was not saved.
    ASSERT_TRUE(grid.Save((site / "Surface.OvGrd").string()));
  }

  // X, Y and the observed value; the coordinate columns with or without units.
  void sheet(const std::vector<std::vector<std::string>>& rows, bool units) {
    TSuperGrid grid(Generic_Personality);
    if (units) {
      grid.Define_Column(2, "X", ctXY, XY_LCS_Meters);
      grid.Define_Column(3, "Y", ctXY, XY_LCS_Meters);
    } else {
      grid.Define_Column(2, "X");
      grid.Define_Column(3, "Y");
    }
    grid.Define_Column(4, "Observed");
    // Index c goes to column c + 2 and index r to sheet row r + 1, which matches columns 2, 3 and
    // 4 in the script. The row {"2", "3", "5"} gives X = 2, Y = 3 and Observed = 5.
    for (std::size_t r = 0; r < rows.size(); ++r)
      for (std::size_t c = 0; c < rows[r].size(); ++c)
        grid.Add(static_cast<std::int32_t>(c) + 2, grid.Grid_Row_Of(static_cast<std::int32_t>(r) + 1),
                 std::string_view(rows[r][c]));
    grid.XML_Save((site / "Wells.ovDat").string(), false);
  }

  ov_test::batch_run run() {
    // The stream is a temporary, so the script is flushed and closed at the end of this statement,
    // before the batch run reads it. LOG_X, PLOT_POLYNOMIAL, PLOT_REGRESSION and NORTH_TITLE are
    // set against what the K-gram draws, so that the first test can show they do not take effect.
    std::ofstream(site / "Run.ocl")
        << "DATASHEET: Wells.ovDat\r\n"
           "DEFINE: KGRAM X_COLUMN 2\r\nDEFINE: KGRAM Y_COLUMN 3\r\nDEFINE: KGRAM Z_COLUMN 4\r\n"
           "DEFINE: KGRAM GRID_NAME Surface.OvGrd\r\n"
           "DEFINE: SCATTERGRAM MANUAL_RANGE No\r\nDEFINE: SCATTERGRAM MANUAL_SUBDIVISIONS No\r\n"
           "DEFINE: SCATTERGRAM DIAGRAM_WIDTH 100\r\nDEFINE: SCATTERGRAM DIAGRAM_HEIGHT 100\r\n"
           "DEFINE: SCATTERGRAM PLOT_BORDER_ANNOTATION Yes\r\nDEFINE: SCATTERGRAM PLOT_NORTH_AXIS Yes\r\n"
           "DEFINE: SCATTERGRAM NORTH_PLOT_TICKS No\r\nDEFINE: SCATTERGRAM NORTH_PLOT_LABELS No\r\n"
           "DEFINE: SCATTERGRAM NORTH_PLOT_TITLE Yes\r\nDEFINE: SCATTERGRAM NORTH_TITLE Replaced\r\n"
           "DEFINE: SCATTERGRAM LOG_X Yes\r\nDEFINE: SCATTERGRAM PLOT_POLYNOMIAL Yes\r\n"
           "DEFINE: SCATTERGRAM PLOT_REGRESSION No\r\nDEFINE: SCATTERGRAM REGRESSION_LTYPE 0/2/601\r\n"
           "DEFINE: SCATTERGRAM SHOW_REGRESSION_REPORT No\r\n"
           "DEFINE: SYMAP PLOT_SYMBOLS Yes\r\nDEFINE: SYMAP PLOT_UNISYM Yes\r\nDEFINE: RADLAB PLOT_LABELS No\r\n"
           "DEFINE: GENERAL 2D_OUTPUT Kgram.Ov2D\r\nEXECUTE: grid_kgram\r\n";
    return ov_test::Run_Batch_Script(site / "Run.ocl");
  }
};

TEST_F(GridKgramScript, observed_values_meet_their_nearest_nodes_on_the_diagonal_with_their_correlation) {
  // (4.5, 1) lies halfway between two columns and takes the even one, 4;
  // (20, 20) is off the grid.
  sheet({{"2", "3", "5"}, {"4.5", "1", "5"}, {"20", "20", "3"}, {"7", "7", "14"}}, true);
  const ov_test::batch_run result = run();
  ASSERT_EQ(result.exit_code, 0) << result.errors;
  std::unique_ptr<TGPrime> p = ov_test::Load_Plot(site / "Kgram.Ov2D");
  ASSERT_NE(p, nullptr);
  // Pairs (5, 5), (5, 5), (14, 14) on linear axes 5 .. 14 whatever LOG_X
  // says; no polynomial, but the regression line along the diagonal.
  const std::vector<const TSCSymbol*> symbols = ov_test::Items_On<TSCSymbol>(*p, "Points", TSCKind::Symbol);
  ASSERT_EQ(symbols.size(), 3u);
  // The diagram is 100 wide and its axes span 5 to 14, so a value v is drawn at (v - 5) / 9 * 100:
  // 5 at 0 and 14 at 100. Had (4.5, 1) taken column 5, its node would hold 6 and its symbol would
  // sit at about 11.1.
  const double expected[3] = {0, 0, 100};
  for (std::size_t n = 0; n < 3; ++n) {
    EXPECT_NEAR(symbols[n]->Vertices()[0].x, expected[n], 1E-9) << n;
    EXPECT_NEAR(symbols[n]->Vertices()[0].y, expected[n], 1E-9) << n;
  }
  // 601 is the colour in REGRESSION_LTYPE; the line is expected although PLOT_REGRESSION is No.
  const std::vector<const TSCLine*> regression = ov_test::Lines_Of_Color(*p, 601);
  ASSERT_EQ(regression.size(), 1u);
  EXPECT_NEAR(regression[0]->Vertices()[1].x, 100, 1E-9);
  EXPECT_NEAR(regression[0]->Vertices()[1].y, 100, 1E-9);
  std::vector<std::string> texts;
  for (const TScText* t : ov_test::All_Of<TScText>(*p, TSCKind::Text)) texts.push_back(t->fText);
  EXPECT_NE(std::find(texts.begin(), texts.end(), "Correlation Coefficient = 1.0"), texts.end());
  EXPECT_EQ(std::find(texts.begin(), texts.end(), "Replaced"), texts.end());
}

TEST_F(GridKgramScript, coordinates_without_units_stop_the_kgram) {
  // Both points lie on the grid and also occur in the test above, so the missing units are what
  // stops the run.
  sheet({{"2", "3", "5"}, {"7", "7", "14"}}, false);
  const ov_test::batch_run result = run();
  EXPECT_NE(result.exit_code, 0);
  EXPECT_NE(result.errors.find("Units Must Be Specified For XY Columns"), std::string::npos) << result.errors;
  EXPECT_FALSE(fs::exists(site / "Kgram.Ov2D"));
}

}  // namespace
