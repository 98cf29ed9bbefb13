/*
 * Writes a small log-position file, reads it back, and has the strip map drawn from it on a
 * section page, first above and then below the profile. The file passes twice through the code:
 * once through the reader, to check the parsed holes, and once through the strip object, which
 * takes the path itself. The drawn items are then fetched by class and layer and measured in page
 * units. A missing file must make the drawing report failure.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "model_building/profile_engines/log_positions.h"
#include "model_building/profile_engines/strip_map.h"
#include "modeling_building/section_sample.h"
#include "plot2d/s2d_object.h"
#include "plot2d/sc_rectangle.h"
#include "plot2d/sc_text.h"

namespace ov_test {
namespace {

namespace fs = std::filesystem;

using StripMapTest = DiagramProjectTest;

// A log-position file as the strip-log renderer writes it, with CR LF line
// ends: the traverse (0, 0)-(100, 0) and a swath of 20; N-1 vertical, 10
// left of the traverse; S-1 deviated, 5 to 6 right of it; a last record
// cut short.
const char* const positions_text =
    "0\r\n0\r\n100\r\n0\r\n20\r\n"
    "N-1\r\n30\r\n10\r\n3\r\n255\r\n1\r\n4\r\n"
    "S-1\r\n60\r\n-5\r\n5\r\n65280\r\n2\r\n3\r\n60\r\n-5\r\n3\r\n62\r\n-5\r\n3\r\n64\r\n-6\r\n4\r\n"
    "X-1\r\n70\r\n";

TEST_P(StripMapTest, TheStripShowsEachHoleOnItsSideOfTheTraverseAtTrueScaleAboveOrBelowThePage) {
  const fs::path file = fs::path(environment->root()) / "LogInfo.tmp";
  std::ofstream(file, std::ios::binary) << positions_text;

  TLog_Positions positions;
  std::string reason;
  ASSERT_TRUE(Read_Log_Positions(file.string(), positions, reason)) << reason;
  ASSERT_EQ(positions.holes.size(), 2u) << "the record cut short is not a hole";
  EXPECT_EQ(positions.holes[1].path.size(), 3u);
  EXPECT_EQ(positions.holes[1].color, 65280);

  TStrip_Map_Options o;
  o.exaggeration = 2;
  o.gap_height = 10;
  o.include_log_ids = true;
  o.include_swath = true;
  o.swath_fill_type = 2;
  o.swath_pattern_opaque = false;
  // Both passes share the options and differ only in the side; a new page each time keeps the
  // items of one pass out of the counts of the other.
  for (const bool above : {true, false}) {
    SCOPED_TRACE(above ? "above" : "below");
    o.plot_map_above_profile = above;
    // A page from y 0 to 50: the gap is 10 % / 2 of its height.
    S2D_Object page(scSection, true, "PROFILE");
    // This line gives the page its height of 50, from which the gap follows: 10 % of 50 is 5,
    // halved to 2.5.
    page.Save_Line(0, LType{}, 0, 0, 100, 50, true);
    Strip_Map_Object strip(o);
    ASSERT_TRUE(strip.Process(page, file.string()));
    const std::int64_t layer = page.Layer_Number("Strip Map");
    std::map<std::string, xy_type> ids;
    for (TSCBase* item : Section_Items_Of(page, "TScText", layer))
      ids[static_cast<TScText*>(item)->fText] = item->Vertices()[0];
    ASSERT_EQ(ids.size(), 2u);
    // Across distances halved on the page exaggerated twice.
    EXPECT_NEAR(ids["N-1"].x, 30, 1e-9);
    EXPECT_NEAR(ids["S-1"].x, 60, 1e-9);
    // The difference of the two labels is compared, so an offset common to both drops out: 10 left
    // and 5 right are 15 apart, 7.5 on the page.
    EXPECT_NEAR(ids["N-1"].y - ids["S-1"].y, (10 + 5) / 2.0, 1e-9);
    // Three path points give two steps; the vertical N-1 adds no line.
    EXPECT_EQ(Section_Items_Of(page, "TSCLine", layer).size(), 1u + 2u) << "the traverse and S-1's two trace steps";

    const auto rectangles = Section_Items_Of(page, "TSCRectangle", layer);
    ASSERT_EQ(rectangles.size(), 2u);
    const auto* band = static_cast<TSCRectangle*>(rectangles[0]);
    EXPECT_TRUE(band->fPlotPattern);
    EXPECT_FALSE(band->fFillBG) << "a pattern that is not opaque leaves its background unfilled";
    EXPECT_NEAR(band->Vertices()[1].y - band->Vertices()[0].y, 20, 1e-9) << "the swath, 2 x 20 halved";
    // The order of the corners is left open, hence min and max for the edge facing the page.
    const xy_type* border = rectangles[1]->Vertices();
    if (above)
      EXPECT_NEAR(std::min(border[0].y, border[1].y), 50 + 2.5, 1e-9);
    else
      EXPECT_NEAR(std::max(border[0].y, border[1].y), 0 - 2.5, 1e-9);
  }

  S2D_Object page(scSection, true, "PROFILE");
  Strip_Map_Object strip(o);
  EXPECT_FALSE(strip.Process(page, (fs::path(environment->root()) / "Missing.tmp").string()));
}

INSTANTIATE_TEST_SUITE_P(SQLite, StripMapTest, ::testing::Values(TDbProvider::SQLite));

}  // namespace
}  // namespace ov_test
