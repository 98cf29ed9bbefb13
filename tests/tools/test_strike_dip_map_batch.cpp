// The datasheet's strike-and-dip map (sd_map) run by the built program from
// a script on a project whose horizontal diagonal is 500 m.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "diagrams/diagram_checks.h"
#include "plot2d/sc_line.h"
#include "plot2d/sc_text.h"

namespace {

namespace fs = std::filesystem;

// Two dips: 30 degrees toward 45 (strike 315) in red, 60 toward 180
// (strike 90) in blue. Each symbol is a strike line of twice the symbol size
// (2 % = 10 m each way) and a tick 0.33 of the size toward the dip, with the
// dip written beside it.
TEST(StrikeDipMapBatchTest, symbols_follow_each_dip_in_its_colour) {
  ov_test::ScopedEnvironment environment;
  const fs::path site = environment.root() / "Site";
  fs::create_directories(site);
  // Nothing here creates none.conf, so the variable names a file that does not exist under the
  // test's own root.
  environment.set("OV_REGISTRY_FILE", (environment.root() / "none.conf").string());
  TSuperGrid sheet(Generic_Personality);
  sheet.Clear(10, 10);
  sheet.Define_Column(2, "X", ctXY, XY_LCS_Meters);
  sheet.Define_Column(3, "Y", ctXY, XY_LCS_Meters);
  sheet.Define_Column(4, "Dip Direction");
  sheet.Define_Column(5, "Dip");
  sheet.Define_Column(6, "Colour");
  // Each row is X, Y, dip direction, dip and colour, in the order of sheet columns 2 to 6. Colours
  // keep red in the low byte: 255 is red and 16711680 (0xFF0000) is blue.
  const double rows[2][5] = {{100, 100, 45, 30, 255}, {300, 200, 180, 60, 16711680}};
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 5; ++c) sheet.Add(c + 2, sheet.Grid_Row_Of(r + 1), static_cast<std::int64_t>(rows[r][c]));
  sheet.XML_Save((site / "Dips.ovDat").string(), false);
  // The stream is a temporary, so the script is flushed and closed at the end of this statement,
  // before the program runs it. The X and Y ranges of 400 and 300 give the 500 diagonal that the
  // percentage sizes below are taken from.
  std::ofstream(site / "Run.ocl") << "DIMENSIONS: 0 400 50 0 300 50 40 120 20\r\n"
                                     "DEFINE: PROJECT HARDWIRE_DIMENSIONS Yes\r\nDATASHEET: Dips.ovDat\r\n"
                                     "DEFINE: DIPS X_COLUMN 2\r\nDEFINE: DIPS Y_COLUMN 3\r\n"
                                     "DEFINE: DIPS DIRECTION_COLUMN 4\r\nDEFINE: DIPS DIP_COLUMN 5\r\n"
                                     "DEFINE: DIPS DIRECTION_IS_STRIKE No\r\nDEFINE: DIPS DECLINATION_CORRECTION 0\r\n"
                                     "DEFINE: DIPS FIXED_COLOR No\r\nDEFINE: DIPS COLOR_COLUMN 6\r\n"
                                     "DEFINE: SD_MAP SYMBOL_SIZE 2\r\nDEFINE: SD_MAP FONT_SIZE 1\r\n"
                                     "DEFINE: SD_MAP LINE_THICKNESS 2\r\nDEFINE: GENERAL 2D_OUTPUT Dips.Ov2D\r\n"
                                     "EXECUTE: sd_map\r\n";
  const ov_test::batch_run result = ov_test::Run_Batch_Script(site / "Run.ocl");
  ASSERT_EQ(result.exit_code, 0) << result.errors;
  const auto map = ov_test::Load_Plot(site / "Dips.Ov2D");
  ASSERT_NE(map, nullptr);
  std::vector<const TSCLine*> lines;
  std::vector<const TScText*> texts;
  for (const TSCBase* item : map->Items()) {
    // The kind is checked before each downcast. Both lists keep the order of the map's items,
    // which the index arithmetic below relies on.
    if (item->Kind() == TSCKind::Line) lines.push_back(static_cast<const TSCLine*>(item));
    if (item->Kind() == TSCKind::Text) texts.push_back(static_cast<const TScText*>(item));
  }
  // Fatal checks, because the loop indexes up to lines[3] and texts[1].
  ASSERT_EQ(lines.size(), 4u);
  ASSERT_EQ(texts.size(), 2u);
  // Strike is the dip direction less 90, wrapped into 0 to 360: 45 gives 315 and 180 gives 90.
  const double strike[2] = {315, 90};
  for (std::size_t n = 0; n < 2; ++n) {
    SCOPED_TRACE(n);
    const TSCLine& along = *lines[2 * n];
    const TSCLine& tick = *lines[2 * n + 1];
    // Azimuths run clockwise from north, so x takes the sine and y the cosine. Strike 315 from
    // (100, 100) ends near (92.93, 107.07).
    const double a = strike[n] * M_PI / 180;
    EXPECT_NEAR(along.Vertices()[1].x, rows[n][0] + 10 * std::sin(a), 1e-6);
    EXPECT_NEAR(along.Vertices()[1].y, rows[n][1] + 10 * std::cos(a), 1e-6);
    EXPECT_NEAR(along.Vertices()[0].x, rows[n][0] - 10 * std::sin(a), 1e-6);
    // Adding 90 returns to the dip direction; 315 gives 405, which needs no wrapping since sine
    // and cosine repeat. The second tick points to 180 and ends at (300, 196.7).
    const double d = (strike[n] + 90) * M_PI / 180;
    EXPECT_NEAR(tick.Vertices()[1].x, rows[n][0] + 3.3 * std::sin(d), 1e-6);
    EXPECT_NEAR(tick.Vertices()[1].y, rows[n][1] + 3.3 * std::cos(d), 1e-6);
    EXPECT_EQ(along.fLineStyle.color, static_cast<TColor>(rows[n][4]));
    EXPECT_EQ(along.fLineStyle.width, 2);
    EXPECT_EQ(texts[n]->fText, n == 0 ? "30" : "60");
    // A font size of 1 % of the 500 diagonal is 5.
    EXPECT_NEAR(texts[n]->Size(), 5, 1e-6);
  }
}

}  // namespace
