// The viewer's data window read as plot items and copied as text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plot2d/plot_fixture.h"
#include "plot2d/sc_line.h"
#include "plot2d/sc_polyfill.h"
#include "plot2d/sc_polyline.h"
#include "plot2d_exchange/data_window.h"

using ov_test::PlotTest;

namespace {

// Copies Count() vertices out of the item, so the checks below compare values and not pointers.
std::vector<xy_type> vertices_of(const TSCBase* item) {
  return std::vector<xy_type>(item->Vertices(), item->Vertices() + item->Count());
}

// Exact comparison without a tolerance, which suits the small whole coordinates of these tests.
// The size check comes first, so the loop never indexes past the end of b.
bool same(const std::vector<xy_type>& a, const std::vector<xy_type>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i].x != b[i].x || a[i].y != b[i].y) return false;
  return true;
}

}  // namespace

class DataWindowTest : public PlotTest {};

// What the digitising tools write becomes crosses, lines, polylines and
// closed polygons; measurements and entries with unreadable numbers add
// nothing, and a block ends at its end word, an empty line or the end.
TEST_F(DataWindowTest, EntriesBecomeItemsInTextOrder) {
  TDataWindowStyles styles;
  styles.point_size = 2;
  styles.point_color = 0x0000FF;
  styles.polygon_fill_color = 0x00FF00;
  const std::vector<std::string> lines = {
      "Area: 1,234.5",
      "Point: 10 20",
      "Line: 0 0 5 5",
      "Point: 1 two",
      "Polyline:",
      "0 0",
      "10 0",
      "10 10",
      "End-Polyline:",
      "Polygon:",
      "0 0",
      "4 0",
      "4 4",
      "",
      "Polyline:",
      "1 1",
      "2 x",
      "End-Polyline:",
      "Polyline:",
      "7 7",
      "8 8"};
  // Items already on the plot are skipped by this offset, so items[0] is the first one the text
  // added.
  const int before = plot->Count();
  // Six items: two strokes for the first point, one line, the closed-off polyline, the polygon and
  // the last polyline. "Point: 1 two" adds nothing, nor does the block with "2 x", which has only
  // one readable vertex.
  ASSERT_EQ(Data_Window_To_Plot(lines, *plot, styles), 6);
  std::vector<const TSCBase*> items(plot->Items().begin() + before, plot->Items().end());
  // The cross reaches point_size to each side of 10, 20: one diagonal from 10-2, 20-2 to 10+2,
  // 20+2, the other falling from 8, 22 to 12, 18.
  EXPECT_TRUE(same(vertices_of(items[0]), {{8, 18}, {12, 22}}));
  EXPECT_TRUE(same(vertices_of(items[1]), {{8, 22}, {12, 18}}));
  EXPECT_EQ(static_cast<const TSCLine*>(items[0])->fLineStyle.color, 0x0000FF);
  EXPECT_TRUE(same(vertices_of(items[2]), {{0, 0}, {5, 5}}));
  EXPECT_EQ(items[3]->Kind(), TSCKind::Polyline);
  EXPECT_TRUE(same(vertices_of(items[3]), {{0, 0}, {10, 0}, {10, 10}}));
  // Asserted, not just expected, because the static_cast to TSCPolyfill below is valid only for
  // this kind.
  ASSERT_EQ(items[4]->Kind(), TSCKind::Polyfill);
  // A filled polygon keeps its ring open: the closing edge is implied.
  EXPECT_TRUE(same(vertices_of(items[4]), {{0, 0}, {4, 0}, {4, 4}}));
  const auto* polygon = static_cast<const TSCPolyfill*>(items[4]);
  EXPECT_TRUE(polygon->fFillBG);
  EXPECT_FALSE(polygon->fBorder);
  EXPECT_EQ(polygon->fBackground, 0x00FF00);
  EXPECT_TRUE(same(vertices_of(items[5]), {{7, 7}, {8, 8}})) << "the last block ends with the text";
}

TEST_F(DataWindowTest, AWhiteFillGivesAnOutlinedPolygon) {
  TDataWindowStyles styles;
  // White selects an outline in polygon_ltype in place of a fill; the green of the test above gave
  // a fill without a border.
  styles.polygon_fill_color = 0xFFFFFF;
  styles.polygon_ltype = LType{psDash, 2, 0x123456};
  ASSERT_EQ(Data_Window_To_Plot({"Polygon:", "0 0", "1 0", "1 1", "End-Polygon:"}, *plot, styles), 1);
  const auto* polygon = static_cast<const TSCPolyfill*>(plot->Items().back());
  EXPECT_FALSE(polygon->fFillBG);
  EXPECT_TRUE(polygon->fBorder);
  EXPECT_EQ(polygon->fLineStyle.color, 0x123456);
}

TEST(DataWindowText, CopiesDropThousandsSeparatorsAndNumericCopiesDropLabels) {
  const std::vector<std::string> lines = {"Area: 1,234.5", "", "Point: 1,000 2,000,000.25", "Code 1,23 12,345x"};
  // A comma goes only where it groups three digits in a whole number: 2,000,000.25 loses both,
  // while 1,23 and 12,345x stay as they are. The empty line is left out.
  EXPECT_EQ(Data_Window_Copy_All(lines), "Area: 1234.5\r\nPoint: 1000 2000000.25\r\nCode 1,23 12,345x\r\n");
  // The label ends at the colon, so "Code", which has none, stays as the first of three
  // tab-separated fields.
  EXPECT_EQ(Data_Window_Copy_Numeric(lines), "1234.5\r\n1000\t2000000.25\r\nCode\t1,23\t12,345x\r\n");
  // The file text keeps the labels and ends lines with a bare line feed, unlike the two copies.
  EXPECT_EQ(Data_Window_File_Text({"Point: 1 2", "Polyline:"}), "Point:\t1\t2\nPolyline:\n");
}
