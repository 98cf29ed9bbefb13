#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "plot2d/clip_orv.h"
#include "plot2d/ov_writer.h"
#include "plot2d/sc_scalebar.h"
#include "plot_fixture.h"
#include "recording_surface.h"

using ov_test::TRecordingSurface;

namespace {

constexpr TColor Blue_scalebar = 0xFF0000;

// Scale bars on a recording surface, whose made-up font makes a text half
// as wide per character as it is high.
struct TBarPlot {
  TRecordingSurface* surface;
  TGPrime plot;

  TBarPlot() : surface(new TRecordingSurface), plot(surface, true) { plot.save_layer("Default", true, false, 0); }

  // Tick style 1, tick size 2; no captions or title unless set afterwards.
  TSCScalebar* Bar(xy_type p1, xy_type p2, double v1, double v2, bool labels_right, bool parallel, double char_size,
                   bool manual = false, double tick = 0, double label = 0) {
    plot.save_scalebar(0, p1.x, p1.y, p2.x, p2.y, v1, v2, false, 0, 0, Make_LType(Blue_scalebar, 1, psSolid), 0, false,
                       clWhite, labels_right, "", char_size, parallel, 2, manual, tick, label, 0, false, clWhite, 3,
                       true, "", true, false, 2, false, 1, true);
    return dynamic_cast<TSCScalebar*>(plot.Item(plot.Count() - 1));
  }
  std::vector<TRecordingSurface::TCall> Texts() {
    surface->calls.clear();
    plot.DrawObjects();
    return surface->Of("text");
  }
};

std::vector<std::string> Texts_Of(const std::vector<TRecordingSurface::TCall>& calls) {
  std::vector<std::string> texts;
  for (const auto& c : calls) texts.push_back(c.text);
  return texts;
}

}  // namespace

// Labels "100.0" of size 4 measure 10 units: 10 labels would fit, 12 parts
// give a raw step of 8.33 and so ticks every 10. Labels go on every second
// tick, the densest step that keeps a label width and a half between them
// (the major step of 50 would leave a single label between the clipped
// ends), and whole steps are labelled without decimals.
TEST(scalebar, automatic_intervals_come_from_the_label_widths) {
  TBarPlot t;
  TSCScalebar* bar = t.Bar({0, 0}, {100, 0}, 0, 100, true, true, 4);
  const auto texts = t.Texts();
  EXPECT_EQ(bar->fTickInterval, 10);
  EXPECT_EQ(bar->fLabelInterval, 20);
  EXPECT_EQ(Texts_Of(texts), (std::vector<std::string>{"0", "20", "40", "60", "80", "100"}));
  // The bar, eleven ticks and six long ticks at the labels.
  EXPECT_EQ(t.surface->Of("line").size(), 1u + 11u + 6u);
  // Labels on the right of an eastward bar lie below it: horizontal,
  // centred, hanging from their anchors half a tick below the bar.
  for (const auto& text : texts) {
    EXPECT_EQ(text.angle, 90);
    EXPECT_EQ(text.horz_align, 1);
    EXPECT_EQ(text.vert_align, 0);
    EXPECT_DOUBLE_EQ(text.points[0].y, -1);
  }
  EXPECT_NEAR(texts[1].points[0].x, 20, 1E-9);
  // The bounds take in the labels.
  EXPECT_LT(bar->fBounds.Y_Min, -3);
}

TEST(scalebar, a_backward_bar_is_turned_round_and_looks_the_same) {
  TBarPlot forward, backward;
  forward.Bar({0, 0}, {100, 0}, 0, 100, true, true, 4);
  TSCScalebar* bar = backward.Bar({100, 0}, {0, 0}, 100, 0, false, true, 4);
  const auto a = forward.Texts(), b = backward.Texts();
  EXPECT_EQ(bar->fValue1, 0);
  EXPECT_EQ(bar->Vertices()[0].x, 0);
  EXPECT_TRUE(bar->fLabelsRight);
  ASSERT_EQ(a.size(), b.size());
  for (std::size_t k = 0; k < a.size(); ++k) {
    EXPECT_EQ(a[k].text, b[k].text);
    EXPECT_NEAR(a[k].points[0].x, b[k].points[0].x, 1E-9);
    EXPECT_NEAR(a[k].points[0].y, b[k].points[0].y, 1E-9);
    EXPECT_EQ(a[k].vert_align, b[k].vert_align);
  }

  // A bar drawn west keeps its labels on the same side of the page.
  TBarPlot west;
  TSCScalebar* w = west.Bar({100, 0}, {0, 0}, 0, 100, false, true, 4);
  const auto texts = west.Texts();
  EXPECT_EQ(w->Vertices()[0].x, 100);
  ASSERT_FALSE(texts.empty());
  EXPECT_EQ(texts[0].angle, 90);
  EXPECT_EQ(texts[0].vert_align, 0);
  EXPECT_LT(texts[0].points[0].y, 0);
}

TEST(scalebar, labels_equal_values_clipping_and_elevations) {
  {
    TBarPlot t;  // one value: a scale of 1, labelled on a whole step
    t.Bar({0, 0}, {100, 0}, 5, 5, true, true, 4);
    EXPECT_EQ(Texts_Of(t.Texts()), (std::vector<std::string>{"5"}));
  }
  {
    TBarPlot t;  // labels that would reach past an end are left out
    TSCScalebar* bar = t.Bar({0, 0}, {100, 0}, 0, 100, true, true, 4, true, 10, 50);
    bar->fClipLabels = true;
    EXPECT_EQ(Texts_Of(t.Texts()), (std::vector<std::string>{"50.0"}));
  }
  {
    TBarPlot t;  // a vertical bar labelled with the y of each anchor, across it
    TSCScalebar* bar = t.Bar({0, 0}, {0, -100}, 0, 100, true, false, 4, true, 50, 50);
    bar->fIncludeElevations = true;
    const auto texts = t.Texts();
    EXPECT_EQ(Texts_Of(texts), (std::vector<std::string>{"0.0 (0.0)", "50.0 (-50.0)", "100.0 (-100.0)"}));
    EXPECT_EQ(texts[1].angle, 90);
    EXPECT_EQ(texts[1].horz_align, 2);
    EXPECT_NEAR(texts[1].points[0].x, -1, 1E-9);
  }
  {
    TBarPlot t;  // the title beyond the labels: a quarter of a label, the labels' 1.5 and half its own size
    TSCScalebar* bar = t.Bar({0, 0}, {100, 0}, 0, 100, true, true, 4);
    bar->fTitle = "Metres";
    bar->fEndCaption = "m";
    const auto texts = t.Texts();
    const auto title = std::find_if(texts.begin(), texts.end(), [](const auto& c) { return c.text == "Metres"; });
    ASSERT_NE(title, texts.end());
    EXPECT_NEAR(title->points[0].y, -(4 * 0.25 + 1.5 * 4 + 3 * 0.5), 1E-9);
    EXPECT_NEAR(title->points[0].x, 50, 1E-9);
    const auto captions = std::count_if(texts.begin(), texts.end(), [](const auto& c) { return c.text == "m"; });
    EXPECT_EQ(captions, 2);
    EXPECT_NEAR(texts[texts.size() - 3].points[0].x, -1, 1E-9);  // the first caption, beyond vertex 0
    EXPECT_EQ(texts[texts.size() - 3].horz_align, 2);
  }
}

TEST(scalebar, clipping_keeps_every_value_in_its_place) {
  TBarPlot t;
  TSCScalebar* bar = t.Bar({0, 0}, {100, 0}, 0, 1000, true, true, 4);
  TClipOrv clipper;
  clipper.ClipRect = Make_Rectangle(-10, -10, 50, 10);
  ASSERT_TRUE(bar->Clip(clipper));
  EXPECT_DOUBLE_EQ(bar->fValue1, 0);
  EXPECT_DOUBLE_EQ(bar->fValue2, 500);
  EXPECT_DOUBLE_EQ(bar->Vertices()[1].x, 50);
  clipper.ClipRect = Make_Rectangle(20, -10, 40, 10);
  ASSERT_TRUE(bar->Clip(clipper));
  EXPECT_DOUBLE_EQ(bar->fValue1, 200);
  EXPECT_DOUBLE_EQ(bar->fValue2, 400);

  t.plot.Hit_Distance = 1;
  EXPECT_TRUE(bar->Hit(30, 0.5));
  EXPECT_FALSE(bar->Hit(30, 2));
  EXPECT_FALSE(bar->Hit(45, 0));
}

TEST(scalebar, the_later_of_the_two_line_types_in_a_file_wins) {
  TBarPlot t;
  TSCScalebar* bar = t.Bar({0, 0}, {100, 0}, 0, 100, true, true, 4);
  bar->fLineStyle = Make_LType(0x0000FF, 5, psDash);
  std::string bytes;
  t.plot.SaveToStream(bytes);
  const std::string first{char(scLine), char(psDash)}, second{char(scLine), char(psSolid), 1, 0, 0, 0};
  EXPECT_LT(bytes.find(first), bytes.find(second));
  TGPrime copy(new TRecordingSurface, true);
  copy.save_layer("Default", true, false, 0);
  ASSERT_TRUE(copy.LoadFromStream(bytes.data(), bytes.size()));
  const auto* loaded = dynamic_cast<const TSCScalebar*>(copy.Item(0));
  EXPECT_EQ(loaded->fLineType.color, Blue_scalebar);
  EXPECT_EQ(loaded->fLineType.width, 1);
  EXPECT_EQ(loaded->fLineStyle.width, 0);
}
