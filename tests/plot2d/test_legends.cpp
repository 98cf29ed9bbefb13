#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "graphics_tables/color_fill.h"
#include "plot2d/clip_orv.h"
#include "plot2d/ov_writer.h"
#include "plot2d/sc_color_legend.h"
#include "plot2d/sc_index_legend.h"
#include "plot2d/sc_pattern_legend.h"
#include "plot2d/sc_text_table.h"
#include "plot_fixture.h"
#include "recording_surface.h"

using ov_test::TRecordingSurface;
using TCalls = std::vector<TRecordingSurface::TCall>;

namespace {

// Legends on a recording surface, whose made-up font makes a text half as
// wide per character as it is high.
struct TLegendPlot {
  TRecordingSurface* surface;
  TGPrime plot;

  TLegendPlot() : surface(new TRecordingSurface), plot(surface, true) {
    plot.save_layer("Default", true, false, 0);
    surface->record_symbols = true;
  }
  template <typename T>
  T* Last() {
    return dynamic_cast<T*>(plot.Item(plot.Count() - 1));
  }
  void Draw() {
    surface->calls.clear();
    plot.DrawObjects();
  }
  TSCTextTable* Table(double x0, double y0, double x1, double y1, int rows, const std::string& title, bool titled) {
    for (int k = 0; k < rows; ++k) plot.TextTableList.Add("L" + std::to_string(k), "R" + std::to_string(k));
    plot.save_text_table(0, x0, y0, x1, y1, true, LType{}, titled, title, 0, true, LType{}, true, LType{}, 0, 0, 2, 0,
                         true);
    return Last<TSCTextTable>();
  }
  // 100 x 50 with the default proportions, P0 at (0, 50).
  TSCPatternLegend* Patterns(int items, bool titled) {
    for (int k = 0; k < items; ++k) plot.PatLegendList.AddItem(0x00FFFF, 0, 1, 1, 1, "Unit " + std::to_string(k));
    plot.save_pattern_legend(0, 0, 0, 100, 50, true, true, LType{}, titled, "Legend", false, 60, 20, 5, 2, 2, 2, 2,
                             true, true);
    return Last<TSCPatternLegend>();
  }
  TSCColorLegend* Colours(std::int32_t scheme, double z_min, double z_max, double interval,
                          const TColorfill_Array& table = {}) {
    plot.save_color_legend(0, 0, 0, 100, 200, true, LType{}, true, "Colours", 60, 20, 5, 2, 2, 2, 2, z_min, z_max,
                           scheme, interval, 0x0000FF, 0xFF0000, 0x0000FF, 0x800080, 0x0000FF, 0x008000, 0x800080, 1,
                           "", table, true, LType{}, false, LType{}, false, true, 2, "", "", true);
    return Last<TSCColorLegend>();
  }
};

TCalls Texts(const TRecordingSurface& surface) { return surface.Of("text"); }

}  // namespace

TEST(text_table, rows_share_the_frame_with_the_title_row) {
  TLegendPlot t;
  TSCTextTable* table = t.Table(200, 0, 0, 40, 3, "T", true);  // corners in the "wrong" order
  EXPECT_EQ(table->Vertices()[0].x, 0);
  EXPECT_EQ(table->Vertices()[0].y, 40);
  EXPECT_EQ(table->Vertices()[1].x, 200);
  EXPECT_EQ(table->Vertices()[1].y, 0);
  t.Draw();
  const TCalls texts = Texts(*t.surface);
  ASSERT_EQ(texts.size(), 1u + 3u * 2u);
  EXPECT_EQ(texts[0].text, "T");
  EXPECT_EQ(texts[0].style, fsBold);
  EXPECT_DOUBLE_EQ(texts[0].points[0].y, 35);
  EXPECT_DOUBLE_EQ(texts[0].size, 10);
  for (int row = 0; row < 3; ++row) {
    const auto& left = texts[1 + 2 * row];
    const auto& right = texts[2 + 2 * row];
    EXPECT_EQ(left.text, " L" + std::to_string(row) + " ");
    EXPECT_DOUBLE_EQ(left.points[0].y, 25 - 10 * row);
    EXPECT_DOUBLE_EQ(left.points[0].x, 0);
    EXPECT_EQ(right.horz_align, 2);
    EXPECT_DOUBLE_EQ(right.points[0].x, 200);
    EXPECT_DOUBLE_EQ(left.size, 10);
  }
  // Two horizontal dividers, the vertical one from the bottom to the title
  // rule, halfway across (both columns are as wide); the rule under the title.
  const TCalls lines = t.surface->Of("line");
  const auto vertical = std::find_if(lines.begin(), lines.end(), [](const auto& l) {
    return l.points.size() == 2 && l.points[0].x == l.points[1].x;
  });
  ASSERT_NE(vertical, lines.end());
  EXPECT_DOUBLE_EQ(vertical->points[0].x, 100);
  EXPECT_DOUBLE_EQ(vertical->points[1].y, 30);
  const auto across = std::count_if(lines.begin(), lines.end(), [](const auto& l) {
    return l.points.size() == 2 && l.points[0].y == l.points[1].y;
  });
  EXPECT_EQ(across, 1 + 2);

  // Without a title the rows take a third each; at an exaggeration of 2 the
  // size starts at twice the row height.
  table->fPlotTitle = false;
  t.surface->VertExag = 2;
  t.Draw();
  const TCalls rows = Texts(*t.surface);
  ASSERT_EQ(rows.size(), 6u);
  EXPECT_NEAR(rows[0].points[0].y, 40 - 40.0 / 6, 1E-9);
  EXPECT_NEAR(rows[0].size, 2 * 40.0 / 3, 1E-9);
}

TEST(text_table, a_long_title_shrinks_alone_and_empty_cells_keep_their_width) {
  TLegendPlot t;
  t.plot.TextTableList.Add("", "Right");
  t.plot.TextTableList.Add("", "Two");
  t.plot.save_text_table(0, 0, 0, 100, 30, false, LType{}, true, std::string(40, 'W'), 0, false, LType{}, true,
                         LType{}, 0, 0, 0, 0, true);
  t.Draw();
  const TCalls texts = Texts(*t.surface);
  ASSERT_EQ(texts.size(), 5u);
  EXPECT_LT(texts[0].size, 10);
  EXPECT_LT(40 * 0.5 * texts[0].size, 100);  // the title fits the width
  EXPECT_DOUBLE_EQ(texts[1].size, texts[0].size);  // the rows fit at the title's size
  const TCalls lines = t.surface->Of("line");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_GT(lines[0].points[0].x, 0);  // " " has a width of its own
  EXPECT_LT(lines[0].points[0].x, 50);
}

TEST(text_table, dragging_clipping_and_saving_a_table) {
  TLegendPlot t;
  TSCTextTable* table = t.Table(0, 0, 100, 40, 2, "T", true);
  table->EndHandleDrag(-5, -3, 1);  // right and top edges
  EXPECT_EQ(table->Vertices()[1].x, 105);
  EXPECT_EQ(table->Vertices()[0].y, 43);
  EXPECT_EQ(table->Vertices()[0].x, 0);
  EXPECT_EQ(table->Vertices()[1].y, 0);

  TClipOrv clipper;
  clipper.ClipRect = Make_Rectangle(50, 20, 200, 200);
  ASSERT_TRUE(table->Clip(clipper));
  EXPECT_EQ(table->Vertices()[0].x, 50);
  EXPECT_EQ(table->Vertices()[0].y, 43);
  EXPECT_EQ(table->Vertices()[1].x, 105);
  EXPECT_EQ(table->Vertices()[1].y, 20);
  clipper.ClipRect = Make_Rectangle(300, 300, 400, 400);
  EXPECT_FALSE(table->Clip(clipper));

  std::string bytes;
  TOVWriter writer(bytes);
  table->LeftRightItems.clear();
  EXPECT_FALSE(table->Save(writer));
  EXPECT_TRUE(bytes.empty());
}

// 100 x 50, P0.y = 50: title band 10, spacing 1, margins 2, cells 5 wide;
// four entries 8.75 high.
TEST(pattern_legend, cells_captions_and_dividers_follow_the_proportions) {
  TLegendPlot t;
  t.Patterns(4, true);
  EXPECT_EQ(t.plot.PatLegendList.Count(), 0);
  t.Draw();
  const TCalls cells = t.surface->Of("colorfill");
  ASSERT_EQ(cells.size(), 1u + 4u);  // the frame, then the cells
  const auto& first = cells[1].points;
  EXPECT_DOUBLE_EQ(first[0].x, 2);
  EXPECT_DOUBLE_EQ(first[2].x, 7);
  EXPECT_DOUBLE_EQ(first[1].y, 39);
  EXPECT_DOUBLE_EQ(first[0].y, 30.25);
  EXPECT_DOUBLE_EQ(cells[4].points[0].y, 50 - 10 - 4 * (1 + 8.75));
  const TCalls texts = Texts(*t.surface);
  ASSERT_EQ(texts.size(), 1u + 4u);
  EXPECT_DOUBLE_EQ(texts[0].points[0].y, 45);
  EXPECT_DOUBLE_EQ(texts[1].points[0].x, 9);
  EXPECT_DOUBLE_EQ(texts[1].points[0].y, 39 - 8.75 / 2);
  EXPECT_DOUBLE_EQ(texts[1].size, 8.75);
  // Dividers between entries only, across the whole legend, in the gaps.
  const TCalls lines = t.surface->Of("line");
  const auto dividers = std::count_if(lines.begin(), lines.end(), [](const auto& l) {
    return l.points.size() == 2 && l.points[0].x == 0 && l.points[1].x == 100 && l.points[0].y < 39;
  });
  EXPECT_EQ(dividers, 3);

  TLegendPlot untitled;
  untitled.Patterns(4, false);
  untitled.Draw();
  EXPECT_DOUBLE_EQ(untitled.surface->Of("colorfill")[1].points[1].y, 48);

  // A second call without staged items makes nothing.
  t.plot.save_pattern_legend(0, 0, 0, 100, 50, true, true, LType{}, true, "L", true, 60, 20, 5, 2, 2, 2, 2, true,
                             true);
  EXPECT_EQ(t.plot.Count(), 1);
}

TEST(index_legend, the_title_band_follows_the_width_and_symbols_are_square) {
  TLegendPlot t;
  TSCIndexLegend* source = Create_Item<TSCIndexLegend>(nullptr, nullptr);
  source->Add_Symbol_Entry("Well", 14, 0x0000FF);
  source->Add_Symbol_Entry("Spring", 3, 0xFF0000);
  t.plot.save_index_legend(0, 0, 0, 100, 50, true, LType{}, true, "Index", 60, 20, 5, 2, 2, 2, 2, 3,
                           &source->IndexItems, source->Captions, "", false, LType{}, true);
  TSCBase::Free_Item(source);
  auto* legend = t.Last<TSCIndexLegend>();
  t.Draw();
  const TCalls texts = Texts(*t.surface);
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_DOUBLE_EQ(texts[0].points[0].y, 40);  // the band is 20 high: 20 percent of the width
  EXPECT_DOUBLE_EQ(texts[0].size, 16);
  // Entries below the band: (30 - 3) / 2 = 13.5 high, cells 5 wide.
  const TCalls symbols = t.surface->Of("symbol");
  ASSERT_EQ(symbols.size(), 2u);
  EXPECT_EQ(symbols[0].text, "14");
  EXPECT_DOUBLE_EQ(symbols[0].size, 5);
  EXPECT_DOUBLE_EQ(symbols[0].points[0].x, 4.5);
  EXPECT_DOUBLE_EQ(symbols[0].points[0].y, 30 - 1 - 13.5 / 2);
  EXPECT_DOUBLE_EQ(texts[2].points[0].x, 9);

  // The same name in other letters keeps the entries; another name that
  // names no table empties them, leaving frame and title.
  legend->SetIndexFileName("");
  EXPECT_EQ(legend->Captions.size(), 2u);
  legend->SetIndexFileName("Symbols");
  legend->IndexItems.Write("12345678901234567890123456789012", 32);
  legend->Captions = {"kept"};
  legend->SetIndexFileName("SYMBOLS");
  EXPECT_EQ(legend->Captions.size(), 1u);
  legend->SetIndexFileName("Other");
  EXPECT_TRUE(legend->Captions.empty());
  EXPECT_EQ(legend->IndexItems.Get_Size(), 0);
  t.Draw();
  EXPECT_EQ(Texts(*t.surface).size(), 1u);
  EXPECT_TRUE(t.surface->Of("symbol").empty());
}

TEST(color_legend, numbers_take_the_general_manual_or_scientific_form) {
  struct Case {
    double value;
    bool sci, manual;
    int decimals;
    const char* text;
  };
  const Case cases[] = {
      {0, false, false, 2, "0"},          {100, false, false, 2, "100"},      {2.5, false, false, 2, "2.5"},
      {-0.125, false, false, 2, "-0.125"}, {1234567, false, false, 2, "1.23457E+6"},
      {0.000001234, false, false, 2, "1.234E-6"}, {1234.5, true, false, 2, "1.234500E+3"},
      {1234.5, true, true, 2, "1.23E+3"}, {0.05, true, true, 1, "5.0E-2"}, {2.5, false, true, 2, "2.5"},
      {2.125, false, true, 2, "2.13"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Legend_Number_Text(c.value, c.sci, c.manual, c.decimals), c.text) << c.value;
}

TEST(color_legend, ramp_labels_stand_on_the_band_boundaries_highest_on_top) {
  TLegendPlot t;
  TSCColorLegend* legend = t.Colours(0, 0, 100, 10);
  EXPECT_EQ(legend->Labels(), (std::vector<std::string>{"0", "10", "20", "30", "40", "50", "60", "70", "80", "90",
                                                         "100"}));
  t.Draw();
  TCalls labels = Texts(*t.surface);
  labels.erase(labels.begin());  // the title
  ASSERT_EQ(labels.size(), 11u);
  EXPECT_EQ(labels.front().text, "0");
  EXPECT_EQ(labels.back().text, "100");
  EXPECT_LT(labels.front().points[0].y, labels.back().points[0].y);
  // Ten bands of two triangles each; the top one in the colour of the
  // interval just below 100.
  const TCalls triangles = t.surface->Of("triangle");
  ASSERT_EQ(triangles.size(), 20u);
  TColorFill table;
  TColorfill_Array none;
  table.Create_Color_Table(0, 0, 100, 10, false, 0, false, 0, 0, 0, 0x0000FF, 0x800080, 0, 0, 0, 1, "", none);
  const auto top = std::max_element(triangles.begin(), triangles.end(), [](const auto& a, const auto& b) {
    return a.points[1].y < b.points[1].y;
  });
  EXPECT_EQ(top->color, table.colorfill_array.back().color);
  EXPECT_DOUBLE_EQ(top->points[1].y, labels.back().points[0].y);
  const double step = labels[1].points[0].y - labels[0].points[0].y;
  for (std::size_t k = 1; k < labels.size(); ++k)
    EXPECT_NEAR(labels[k].points[0].y - labels[k - 1].points[0].y, step, 1E-9);

  legend->fDescending = false;
  t.Draw();
  labels = Texts(*t.surface);
  EXPECT_EQ(labels[1].text, "100");
  EXPECT_EQ(labels.back().text, "0");
  EXPECT_LT(labels[1].points[0].y, labels.back().points[0].y);  // "0" on top
}

// A tall narrow legend (as beside a stereonet) has a small title band, a
// share of the legend's width. Its numbers are sized by their bands and
// their column, up to a quarter of the column's width, and the title is
// never smaller than they are: it grows to their size as far as its width
// allows, its band with it; numbers beyond what the title reaches shrink
// to it.
TEST(color_legend, a_legend_title_is_never_smaller_than_its_numbers) {
  TColorfill_Array none;
  const auto legend = [&none](TLegendPlot& t, const std::string& title) {
    t.plot.save_color_legend(0, 0, 0, 200, 800, true, LType{}, true, title, 80, 5, 30, 0, 5, 5, 5, 0, 70, 0, 5,
                             0x0000FF, 0xFF0000, 0x0000FF, 0x800080, 0x0000FF, 0x008000, 0x800080, 1, "", none, true,
                             LType{}, false, LType{}, false, true, 2, "", "", true);
    t.Draw();
  };
  const double column = 200 * (1 - 0.05 - 0.30 - 0.05 - 0.05);
  TLegendPlot t;
  legend(t, "Density (%)");
  TCalls texts = Texts(*t.surface);
  ASSERT_EQ(texts.size(), 1u + 15u);
  // 11 characters fit the title's 160 at the numbers' size, a quarter of
  // their column, far above 0.8 x 5 % of the width.
  EXPECT_DOUBLE_EQ(texts.front().size, column / 4);
  for (std::size_t k = 1; k < texts.size(); ++k) {
    EXPECT_NEAR(texts[k].size, column / 4, 1E-9) << texts[k].text;
    EXPECT_LE(0.5 * texts[k].size * static_cast<double>(texts[k].text.size()), column) << texts[k].text;
  }
  // The band grew to hold the title at 0.8 of its height: the title in its
  // middle, the rule under it.
  const double band = column / 4 / 0.8;
  EXPECT_NEAR(texts.front().points[0].y, 800 - band / 2, 1E-9);
  bool rule = false;
  for (const auto& line : t.surface->Of("line"))
    rule = rule || (line.points.size() == 2 && std::fabs(line.points[0].y - (800 - band)) < 1E-9);
  EXPECT_TRUE(rule);
  for (std::size_t k = 1; k < texts.size(); ++k) EXPECT_LT(texts[k].points[0].y, 800 - band) << texts[k].text;

  // A title too long to reach the numbers' size: the numbers shrink to it.
  TLegendPlot wordy;
  legend(wordy, "Density of poles per one percent area (%)");
  texts = Texts(*wordy.surface);
  ASSERT_EQ(texts.size(), 1u + 15u);
  EXPECT_LT(texts.front().size, column / 4);
  EXPECT_LT(0.5 * texts.front().size * 41, 160);
  for (std::size_t k = 1; k < texts.size(); ++k) EXPECT_DOUBLE_EQ(texts[k].size, texts.front().size) << texts[k].text;
}

TEST(color_legend, label_lists_of_each_scheme) {
  TLegendPlot t;
  TSCColorLegend* legend = t.Colours(0, 3, 97, 10);
  EXPECT_EQ(legend->Labels().front(), "0");
  EXPECT_EQ(legend->Labels().back(), "100");
  legend->FPrefix = "$";
  EXPECT_EQ(legend->Labels()[1], "$10");
  legend->fZMin = -1E27;
  EXPECT_TRUE(legend->Labels().empty());
  legend->fZMin = 0;
  legend->fContourInterval = 0;
  EXPECT_TRUE(legend->Labels().empty());
  t.Draw();
  EXPECT_EQ(Texts(*t.surface).size(), 1u);  // title only
  EXPECT_TRUE(t.surface->Of("triangle").empty());

  legend->SetColorScheme(3);
  legend->CustomColors = {{0, 10, 1}, {10, 20, 2}};
  EXPECT_EQ(legend->Labels(), (std::vector<std::string>{"$0 - $10", "$10 - $20"}));
}

TEST(color_legend, boolean_and_table_cells_are_laid_out_evenly) {
  TLegendPlot t;
  t.Colours(2, 0, 100, 10);
  t.Draw();
  TCalls quads = t.surface->Of("quad");
  TCalls texts = Texts(*t.surface);
  ASSERT_EQ(quads.size(), 2u);
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_EQ(texts[1].text, "True (1)");
  EXPECT_EQ(texts[2].text, "False (0)");
  EXPECT_GT(texts[1].points[0].y, texts[2].points[0].y);
  EXPECT_EQ(quads[0].color, 0xFF0000);
  // The title band is 20 percent of the width, or taller where the title
  // grew towards the labels' size; two cells share the rest with three gaps
  // of 4. The labels are no larger than the title.
  const double band = std::max(20.0, texts[0].size / 0.8);
  const double e2 = (200 - band - 3 * 4) / 2.0;
  EXPECT_NEAR(quads[0].points[1].y, 200 - band - 4, 1E-9);
  EXPECT_NEAR(quads[0].points[0].y, 200 - band - 4 - e2, 1E-9);
  EXPECT_LE(texts[2].size, texts[0].size);

  TLegendPlot table;
  table.Colours(3, 0, 100, 10, {{0, 1, 1}, {1, 2, 2}, {2, 3, 3}, {3, 4, 4}, {4, 5, 5}});
  table.Draw();
  quads = table.surface->Of("quad");
  ASSERT_EQ(quads.size(), 5u);
  const double table_band = std::max(20.0, Texts(*table.surface)[0].size / 0.8);
  const double e = (200 - table_band - 6 * 4) / 5.0;
  for (std::size_t k = 0; k < quads.size(); ++k) {
    EXPECT_NEAR(quads[k].points[1].y, 200 - table_band - 4 - k * (e + 4), 1E-9);
    EXPECT_NEAR(quads[k].points[1].y - quads[k].points[0].y, e, 1E-9);
    EXPECT_EQ(quads[k].color, static_cast<TColor>(k + 1));
  }
}
