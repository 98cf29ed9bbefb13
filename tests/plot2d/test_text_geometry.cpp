#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "plot2d/clip_orv.h"
#include "plot2d/ov_reader.h"
#include "plot2d/ov_writer.h"
#include "plot2d/render/qt_text_measurer.h"
#include "plot2d/sc_text.h"
#include "plot2d/text_scripts.h"
#include "plot_fixture.h"
#include "recording_surface.h"

using ov_test::TRecordingSurface;

namespace {

// Size 10 measures with a 284-unit font at 256/9 units per plot unit:
// a = (0.9 - 0.15) * 284 * 9 / 256 and w = 0.5 * 284 * 4 * 9 / 256 for
// four characters.
constexpr double a10 = 213.0 * 9 / 256;
constexpr double w10 = 568.0 * 9 / 256;

void Expect_Rect(const Rectangle_Type& r, double x0, double y0, double x1, double y1) {
  EXPECT_NEAR(r.X_Min, x0, 1E-9);
  EXPECT_NEAR(r.Y_Min, y0, 1E-9);
  EXPECT_NEAR(r.X_Max, x1, 1E-9);
  EXPECT_NEAR(r.Y_Max, y1, 1E-9);
}

}  // namespace

TEST(text_geometry, the_box_follows_angle_alignment_and_exaggeration) {
  TRecordingSurface surface;
  struct Case {
    std::int32_t angle, h, v;
    double ve;
    double x0, y0, x1, y1;
  };
  const Case cases[] = {
      // Centred on the anchor, baseline at the anchor.
      {90, 1, 2, 1, 100 - w10 / 2, 50, 100 + w10 / 2, 50 + a10},
      {90, 1, 2, 2, 100 - w10 / 2, 50, 100 + w10 / 2, 50 + a10 / 2},
      // Left and top: the box hangs below and right of the anchor.
      {90, 0, 0, 1, 100, 50 - a10, 100 + w10, 50},
      {90, 2, 1, 1, 100 - w10, 50 - a10 / 2, 100, 50 + a10 / 2},
      // Reading upwards, the tops of the letters to the west.
      {0, 0, 0, 1, 100, 50, 100 + a10, 50 + w10},
      {0, 0, 0, 2, 100, 50, 100 + a10, 50 + w10 / 2},
      {180, 0, 0, 1, 100 - a10, 50 - w10, 100, 50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.angle * 100 + c.h * 10 + c.v);
    Expect_Rect(surface.get_ov_text_metrics(10, "Arial", c.angle, c.h, c.v, "abcd", {100, 50}, c.ve), c.x0, c.y0, c.x1,
                c.y1);
  }
  // Tiny and zero sizes are measured in proportion; zero counts as 1.
  double width = 0, height = 0;
  surface.get_text_size("abcd", "Arial", 1E-4, width, height, 1);
  EXPECT_NEAR(width, 4 * 0.5 * 1E-4, 1E-12);
  EXPECT_NEAR(height, 0.75 * 1E-4, 1E-12);
  surface.get_text_size("abcd", "Arial", 0, width, height, 2);
  EXPECT_NEAR(height, (0.9 - 0.15) * 28 * 9.0 / 256 / 2, 1E-9);
  // Sizes a map of an overflowing lattice can make (no number, infinite,
  // beyond any font) are measured as 1 or within the font's range, never by
  // converting them to an integer they do not fit.
  surface.get_text_size("abcd", "Arial", 1, width, height, 1);
  const double unit_height = height;
  for (const double size : {std::nan(""), std::numeric_limits<double>::infinity(),
                            -std::numeric_limits<double>::infinity()}) {
    surface.get_text_size("abcd", "Arial", size, width, height, 1);
    EXPECT_EQ(height, unit_height) << size;
  }
  for (const double size : {1E300, -1E300}) {
    surface.get_text_size("abcd", "Arial", size, width, height, 1);
    EXPECT_TRUE(std::isfinite(width) && std::isfinite(height)) << size;
    EXPECT_NEAR(std::fabs(height) / std::fabs(size), 0.75, 0.01) << size;
  }
}

TEST(text_geometry, real_fonts_measure_in_proportion_to_the_size) {
  TQtTextMeasurer qt;
  const TFontMeasure font = qt.Measure_Font("Arial", 0, 1000);
  EXPECT_GT(font.Ascent, 800);
  EXPECT_LT(font.Ascent, 1000);
  EXPECT_GE(font.InternalLeading, 0);
  const double narrow = qt.Measure_Width("Arial", 0, 1000, "iiii");
  const double wide = qt.Measure_Width("Arial", 0, 1000, "MMMM");
  EXPECT_GT(wide, 2 * narrow);
  EXPECT_DOUBLE_EQ(qt.Measure_Width("Arial", 0, 1000, "MM\nMMMM\r\nM"), wide);

  TRecordingSurface surface(Qt_Text_Measurer());
  const double ten = surface.ov_text_width("Wellhead 12", "Arial", 10);
  EXPECT_GT(ten, 40);
  EXPECT_NEAR(surface.ov_text_width("Wellhead 12", "Arial", 20) / ten, 2, 0.01);
  double width = 0, height = 0, height2 = 0;
  surface.get_text_size("Wellhead 12", "Arial", 10, width, height, 1);
  surface.get_text_size("Wellhead 12", "Arial", 10, width, height2, 2);
  EXPECT_NEAR(height2, height / 2, 1E-9);

  EXPECT_EQ(Plot_Font_Family("arial"), "Liberation Sans");
  EXPECT_EQ(Plot_Font_Family("Times New Roman"), "Liberation Serif");
  EXPECT_EQ(Plot_Font_Family("Courier New"), "Liberation Mono");
  EXPECT_EQ(Plot_Font_Family("Lucida Sans Typewriter"), "DejaVu Sans Mono");
  EXPECT_EQ(Plot_Font_Family("DejaVu Serif"), "DejaVu Serif");
}

namespace {

// A plot on a recording surface that measures with the made-up font.
struct TTextPlot {
  TRecordingSurface* surface = new TRecordingSurface;
  TGPrime plot{surface, true};
  TScText* text = nullptr;

  TTextPlot(std::int32_t h, std::int32_t v) {
    plot.save_layer("Default", true, false, 0);
    Rectangle_Type rect;
    plot.save_text(0, 100, 50, 90, 10, h, v, 0, false, clWhite, "abcd", rect, true);
    text = dynamic_cast<TScText*>(plot.Item(0));
  }
};

}  // namespace

TEST(text_primitive, bounds_follow_the_exaggeration_it_is_shown_at) {
  TTextPlot t(1, 2);
  Expect_Rect(t.text->fBounds, 100 - w10 / 2, 50, 100 + w10 / 2, 50 + a10);
  t.surface->VertExag = 2;
  t.text->DrawSelect(*t.surface, false);
  Expect_Rect(t.text->fBounds, 100 - w10 / 2, 50, 100 + w10 / 2, 50 + a10 / 2);
  EXPECT_EQ(t.text->VertExag, 2);
  // Same exaggeration: nothing is measured again.
  t.text->fBounds.Y_Max = 99;
  t.text->DrawSelect(*t.surface, false);
  EXPECT_EQ(t.text->fBounds.Y_Max, 99);
  // Drawing measures at the surface's exaggeration.
  t.plot.DrawObjects();
  Expect_Rect(t.text->fBounds, 100 - w10 / 2, 50, 100 + w10 / 2, 50 + a10 / 2);
  ASSERT_EQ(t.surface->Of("text").size(), 1u);
  EXPECT_EQ(t.surface->Of("text")[0].text, "abcd");
}

TEST(text_primitive, clipping_keeps_or_drops_the_text_by_its_anchor) {
  TTextPlot t(0, 0);
  TClipOrv clipper;
  clipper.ClipRect = Make_Rectangle(99, 49, 101, 51);
  EXPECT_TRUE(t.text->Clip(clipper));
  clipper.ClipRect = Make_Rectangle(101, 0, 200, 100);
  EXPECT_FALSE(t.text->Clip(clipper));
}

TEST(text_primitive, corner_drags_scale_the_size_and_move_the_anchor_with_the_edge) {
  TTextPlot t(0, 0);
  const double W = w10, H = a10;
  // Top-right handle dragged right by 2 and up by 1 (start minus end).
  t.text->EndHandleDrag(-2, -1, 1);
  EXPECT_NEAR(t.text->Size(), 10 * ((W + 2) / W + (H + 1) / H) / 2, 1E-9);
  EXPECT_EQ(t.text->GetVertex(0).x, 100);
  EXPECT_EQ(t.text->GetVertex(0).y, 51);
  // Past the opposite edge: 5 % of the old size.
  const double before = t.text->Size();
  t.text->EndHandleDrag(1000, 1000, 1);
  EXPECT_NEAR(t.text->Size(), before * 0.05, 1E-12);

  // A rubber box narrower than 8 pixels grows to 8 from the fixed edge,
  // or by 4 on each side for a centred text. One plot unit is one pixel.
  struct Case {
    std::int32_t h, x_incr;
    std::int32_t left, right;
  };
  // Left-aligned: 100 .. 120 on the device; centred: 91 .. 110.
  const Case cases[] = {{0, -17, 100, 108}, {1, -8, 95, 106}};
  for (const Case& c : cases) {
    TTextPlot plot(c.h, 0);
    TRecordingSurface& s = *plot.surface;
    s.PageHeight = 1000;
    s.HDpi = s.VDpi = 100;
    plot.text->StartHandleDrag(s);
    plot.text->HandleDrag(s, c.x_incr, 0, 1);
    const auto rubber = s.Of("rubber");
    ASSERT_EQ(rubber.size(), 3u);
    EXPECT_EQ(rubber[2].points[0].x, c.left);
    EXPECT_EQ(rubber[2].points[1].x, c.right);
  }
}

TEST(text_primitive, a_bold_text_reads_back_regular_with_everything_else_kept) {
  TTextPlot t(2, 1);
  t.text->fFont_Style = fsBold;
  t.text->fFont_Name = "Times New Roman";
  t.text->fOpaque = true;
  t.text->fBackground = 0x123456;
  std::string bytes;
  TOVWriter writer(bytes);
  ASSERT_TRUE(t.text->Save(writer));
  writer.SaveFlag(scEOF);
  TOVReader reader(bytes.data(), bytes.size());
  reader.ReadFlag();
  ASSERT_EQ(reader.ReadString(), "TScText");
  TScText* copy = Create_Item<TScText>(&t.plot, nullptr);
  ASSERT_TRUE(copy->Load(reader));
  EXPECT_EQ(copy->fFont_Style, 0);
  EXPECT_EQ(copy->fFont_Name, "Times New Roman");
  EXPECT_EQ(copy->Size(), 10);
  EXPECT_EQ(copy->fHAlign, 2);
  EXPECT_EQ(copy->fVAlign, 1);
  EXPECT_TRUE(copy->fOpaque);
  EXPECT_EQ(copy->fBackground, 0x123456);
  EXPECT_EQ(copy->fText, "abcd");
  TSCBase::Free_Item(copy);
}

// Raised and lowered characters: runs in order, markers dropped, a marker
// with nothing after it dropped too; measured at 0.7 of the size next to
// the others (the made-up font is half as wide as high a character).
TEST(text_geometry, raised_and_lowered_characters_are_runs_measured_smaller) {
  const auto runs = Text_Script_Runs("HCO%%v3+CO%%v3 m%%^2%%v");
  ASSERT_EQ(runs.size(), 6u);
  EXPECT_EQ(runs[0].text, "HCO");
  EXPECT_EQ(runs[1].text, "3");
  EXPECT_EQ(runs[1].shift, TScriptShift::Lowered);
  EXPECT_EQ(runs[2].text, "+CO");
  EXPECT_EQ(runs[4].text, " m");
  EXPECT_EQ(runs[5].text, "2");
  EXPECT_EQ(runs[5].shift, TScriptShift::Raised);
  EXPECT_EQ(Text_Without_Scripts("Sulfate (SO%%v4), caf\u00E9%%^\u00B2"), "Sulfate (SO4), caf\u00E9\u00B2");
  EXPECT_EQ(Text_Without_Scripts("no markers %% v"), "no markers %% v");

  TRecordingSurface surface;
  double plain = 0, scripted = 0, height = 0;
  surface.get_text_size("SO", "Arial", 10, plain, height, 1);
  surface.get_text_size("SO%%v4", "Arial", 10, scripted, height, 1);
  // 284 units high, the digit at 199: 0.5 x 199 x 9 / 256 plot units more.
  EXPECT_NEAR(scripted - plain, 0.5 * 199 * 9 / 256, 1E-9);
}
