/*
 * Draws small grids as cell maps on the fixture's plot and checks the items that end up there.
 * Fill builds the shared grid, Draw runs it through process with a fixed set of options, and Texts
 * collects the resulting labels for comparison. Fill has to come before Draw wherever labels are
 * expected, since Draw uses whatever the grid holds at that moment. One test bypasses Draw and
 * goes through a saved grid file instead.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "contour_checks.h"
#include "core/ranges.h"
#include "graphics_tables/color_helpers.h"
#include "maps/cell_map.h"
#include "plot2d/plot_fixture.h"
#include "plot2d/sc_rectangle.h"
#include "plot2d/sc_text.h"

namespace {

constexpr double Null_cell_map = No_Data_Value;

class CellMapTest : public ov_test::PlotTest {
 protected:
  cellmap_object grid;

  // Nodes column by column (x outer), spacing 10 in x and 5 in y.
  void Fill(int nx, int ny, const std::vector<double>& values) {
    // The last node lies at spacing times (count - 1), so three columns span 0 to 20. A single row
    // has a y extent of zero but keeps its spacing of 5, which still gives its cells a height.
    grid.AllocateNewGrid(blok_type{0, 10.0 * (nx - 1), 10, nx, 0, 5.0 * (ny - 1), 5, ny});
    grid.Reset_Range();
    // The y index runs fastest: with ny = 2, values[1] goes to node (0, 1) and values[2] to node
    // (1, 0). The list must hold at least nx * ny values.
    for (int i = 0; i < nx; ++i)
      for (int j = 0; j < ny; ++j) grid.Save_Node(i, j, values[static_cast<std::size_t>(i * ny + j)]);
  }
  bool Draw(bool no_nulls, bool no_zeroes, bool monochrome_font = false, bool borders = true) {
    TCell_Map_Options o;
    o.no_nulls = no_nulls;
    o.no_zeroes = no_zeroes;
    o.decimals = 2;
    o.opaque_color = clWhite;
    o.opaque = true;
    o.font_color = 0x123456;
    o.monochrome_font = monochrome_font;
    o.font_angle = 90;
    o.border_color = 0xFF;
    o.monochrome_borders = true;
    o.plot_borders = borders;
    return grid.process(*plot, "Cells", o);
  }
  // Returns labels in the plot's item order, which the tests index by. The Kind check is what
  // makes the downcast valid, and the pointers still refer to the plot's own items.
  std::vector<TScText*> Texts() {
    std::vector<TScText*> found;
    for (TSCBase* item : plot->Items())
      if (item->Kind() == TSCKind::Text) found.push_back(static_cast<TScText*>(item));
    return found;
  }
};

TEST_F(CellMapTest, EveryNodeIsWrittenAtItsPositionInsideItsCell) {
  Fill(2, 2, {1.5, 2.25, 3, 4});
  ASSERT_TRUE(Draw(false, false));
  const auto texts = Texts();
  ASSERT_EQ(texts.size(), 4u);
  // Trailing zeros of the fraction are trimmed down to one.
  const std::string expected[] = {"1.5", "2.25", "3.0", "4.0"};
  // Same column by column order as Fill: the second value, 2.25, belongs at x 0, y 5.
  const xy_type at[] = {{0, 0}, {0, 5}, {10, 0}, {10, 5}};
  const std::int64_t labels = plot->Layer_Number("Cells.CellMap.Labels");
  for (std::size_t k = 0; k < 4; ++k) {
    EXPECT_EQ(texts[k]->fText, expected[k]);
    EXPECT_EQ(texts[k]->GetVertex(0).x, at[k].x);
    EXPECT_EQ(texts[k]->GetVertex(0).y, at[k].y);
    EXPECT_EQ(texts[k]->fHAlign, 1);
    EXPECT_EQ(texts[k]->fVAlign, 1);
    EXPECT_EQ(texts[k]->fLayer, labels);
    EXPECT_TRUE(texts[k]->fOpaque);
    // The text fits 0.8 of the cell.
    EXPECT_LE(texts[k]->fBounds.X_Max - texts[k]->fBounds.X_Min, 8 + 1E-9);
    EXPECT_LE(texts[k]->fBounds.Y_Max - texts[k]->fBounds.Y_Min, 4 + 1E-9);
  }
  // Spectrum colours run from the lowest value to the highest.
  EXPECT_EQ(texts[0]->fForeground, Spectrum_Color(1.5, 1.5, 2.5));
  // The last argument is the width of the range, not its top: 4 - 1.5 = 2.5.
  EXPECT_EQ(texts[3]->fForeground, Spectrum_Color(4, 1.5, 2.5));
  EXPECT_EQ(ov_test::Count_Kind_On(*plot, "Cells.CellMap.Borders", TSCKind::Rectangle), 4);
  const auto* border = [&]() -> TSCRectangle* {
    for (TSCBase* item : plot->Items())
      if (item->Kind() == TSCKind::Rectangle) return static_cast<TSCRectangle*>(item);
    return nullptr;
  }();
  ASSERT_NE(border, nullptr);
  // The cell is centred on node (0, 0) and reaches half a spacing each way, 10 / 2 and 5 / 2, so
  // borders extend beyond the outer nodes.
  EXPECT_EQ(border->fBounds.X_Min, -5);
  EXPECT_EQ(border->fBounds.X_Max, 5);
  EXPECT_EQ(border->fBounds.Y_Min, -2.5);
  EXPECT_EQ(border->fBounds.Y_Max, 2.5);
}

TEST_F(CellMapTest, NullsAndZeroesAreWrittenOrSkippedAsAsked) {
  struct Case {
    bool no_nulls, no_zeroes;
    std::vector<std::string> texts;
  };
  for (const Case& c : {Case{false, false, {"NULL", "0.0", "7.0"}}, Case{true, false, {"0.0", "7.0"}},
                        Case{false, true, {"NULL", "7.0"}}, Case{true, true, {"7.0"}}}) {
    // Each case needs its own plot, or Texts would also return the labels of the cases before it.
    plot = New_Plot();
    // 1E-10 is not exactly zero, yet it must be written as "0.0" and be skipped by no_zeroes.
    Fill(3, 1, {Null_cell_map, 1E-10, 7});
    Draw(c.no_nulls, c.no_zeroes, true, false);
    std::vector<std::string> texts;
    for (const TScText* text : Texts()) {
      texts.push_back(text->fText);
      EXPECT_EQ(text->fForeground, 0x123456u);
    }
    EXPECT_EQ(texts, c.texts) << c.no_nulls << c.no_zeroes;
  }
}

TEST_F(CellMapTest, ALongValueGetsASmallerTextThanItsNeighbours) {
  // The range ends write as "1.0" and "2.0"; the middle value is longer.
  Fill(3, 1, {1, 1.125, 2});
  TCell_Map_Options o;
  o.decimals = 3;
  o.opaque_color = clWhite;
  o.font_angle = 90;
  grid.process(*plot, "Cells", o);
  const auto texts = Texts();
  ASSERT_EQ(texts.size(), 3u);
  // "1.125" has five characters against three in "1.0", so it must shrink to fit a cell of the
  // same width.
  EXPECT_LT(texts[1]->Size(), texts[0]->Size());
  EXPECT_EQ(texts[0]->Size(), texts[2]->Size());
  // The size was fitted to the longer range end, so short texts keep it.
  EXPECT_LE(texts[0]->Size(), 0.8 * 5);
}

TEST_F(CellMapTest, AGridFileIsLoadedOrReportedUnreadable) {
  TCell_Map_Options o;
  EXPECT_FALSE(Cell_Map_Grid_File_Into_Diagram("Grid", file("missing.OvGrd").string(), o, *plot));
  EXPECT_EQ(plot->Count(), 0);
  Fill(2, 1, {5, 6});
  const std::string name = file("cells.OvGrd").string();
  ASSERT_TRUE(grid.Save(name));
  o.no_nulls = true;
  o.plot_borders = true;
  o.automatic_decimals = true;
  ASSERT_TRUE(Cell_Map_Grid_File_Into_Diagram("Grid", name, o, *plot));
  const auto texts = Texts();
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0]->fText, "5.0");
  // The layer prefix comes from the first argument, "Grid", not from the file's name.
  EXPECT_EQ(ov_test::Count_Kind_On(*plot, "Grid.CellMap.Borders", TSCKind::Rectangle), 2);
}

TEST_F(CellMapTest, AGridWithoutColumnsDrawsNothingButAddsItsLayers) {
  // Fill is not called, so the grid has no nodes; process must still report success.
  ASSERT_TRUE(Draw(false, false));
  EXPECT_EQ(plot->Count(), 0);
  EXPECT_EQ(ov_test::Count_Kind_On(*plot, "Cells.CellMap.Labels", TSCKind::Text), 0);
}

}  // namespace
