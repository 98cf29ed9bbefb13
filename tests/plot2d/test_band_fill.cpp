#include <gtest/gtest.h>

#include <QImage>
#include <QBuffer>
#include <QPainter>
#include <QRegion>
#include <QSvgGenerator>
#include <QPdfWriter>
#include <QPageSize>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <algorithm>
#include <limits>
#include <random>
#include <tuple>
#include <utility>
#include <vector>

#include "plot2d/render/qpainter_surface.h"
#include "plot2d/sc_color_fill.h"
#include "plot2d/sc_color_legend.h"
#include "plot_fixture.h"
#include "recording_surface.h"
#include "support/pdf_pixels.h"

using ov_test::PlotTest;

namespace {

TTriangleArray Band_Fill_Triangles(std::size_t count, std::uint32_t seed) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> xy(0, 100), z(-5, 25);
  std::uniform_int_distribution<int> level(-1, 5);
  TTriangleArray triangles;
  for (std::size_t k = 0; k < count; ++k) {
    triangle_item_type t{{xy(rng), xy(rng), z(rng)}, {xy(rng), xy(rng), z(rng)}, {xy(rng), xy(rng), z(rng)}};
    // Corners on the band bounds, flat faces and undefined values are where
    // a band's members are most easily missed.
    if (k % 7 == 0) t.p2.Z = 5.0 * level(rng);
    if (k % 11 == 0) t.p1.Z = t.p2.Z = t.p3.Z = 5.0 * level(rng);
    if (k % 13 == 0) t.p3.Z = t.p1.Z;
    if (k == 17) t.p2.Z = std::numeric_limits<double>::quiet_NaN();
    triangles.push_back(t);
  }
  return triangles;
}

TColorTriangles Cut_Every_Triangle(const TTriangleArray& triangles,
                                   const TColorfill_interval& interval) {
  TColorTriangles fragments;
  for (const triangle_item_type& t : triangles) Cut_Triangle_At_Interval(t, interval.min, interval.max, 7, fragments);
  return fragments;
}

bool Same_Fragments(const TColorTriangles& a, const TColorTriangles& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t k = 0; k < a.size(); ++k) {
    const TTriangle &u = a[k], &v = b[k];
    // NaN corners compare by their bytes.
    if (std::memcmp(&u.p1, &v.p1, 3 * sizeof(xy_type)) != 0 || u.color != v.color ||
        std::memcmp(&u.z, &v.z, sizeof u.z) != 0)
      return false;
  }
  return true;
}

// A painter on an image of w x h pixels with the surface drawing on it:
// 96 pixels per inch, 1 plot unit per pixel, the plot's origin at the
// image's lower left corner.
struct TBandFillCanvas {
  QImage image;
  QPainter painter;
  TBandFillCanvas(TQPainterSurface& surface, int w, int h) : image(w, h, QImage::Format_RGB32) {
    image.fill(Qt::white);
    painter.begin(&image);
    surface.Assign_Canvas(&painter);
    surface.HDpi = surface.VDpi = 96;
    surface.X_Scale = surface.Y_Scale = 96;
    surface.CurrView = Make_Rectangle(0, 0, w, h);
  }
};

}  // namespace

TEST(band_fill, each_band_cuts_the_same_fragments_as_when_offered_every_triangle) {
  const TTriangleArray triangles = Band_Fill_Triangles(3000, 5);
  struct Case {
    const char* what;
    TColorfill_Array intervals;
    bool ordered;
  };
  TColorfill_Array regular;
  for (int k = -2; k < 6; ++k) regular.push_back({5.0 * k, 5.0 * (k + 1), static_cast<TColor>(k + 2)});
  const std::vector<Case> cases = {
      {"regular bands sharing their bounds", regular, true},
      {"uneven bands with gaps and a band of one value", {{-3, 0, 1}, {2, 2, 2}, {4.5, 11, 3}, {11, 40, 4}}, true},
      {"one band wider than the values", {{-100, 100, 1}}, true},
      {"bands out of order", {{10, 15, 1}, {0, 5, 2}, {5, 10, 3}}, false},
      {"a band upside down", {{0, 5, 1}, {10, 6, 2}}, false},
  };
  for (const Case& c : cases) {
    const TColorFill_Interval_Members members = Color_Interval_Members(triangles, c.intervals);
    ASSERT_EQ(members.ordered, c.ordered) << c.what;
    if (!members.ordered) continue;
    for (std::size_t i = 0; i < c.intervals.size(); ++i) {
      TTriangleArray offered;
      for (std::size_t k = members.start[i]; k < members.start[i + 1]; ++k)
        offered.push_back(triangles[members.triangles[k]]);
      EXPECT_TRUE(std::is_sorted(members.triangles.begin() + static_cast<std::ptrdiff_t>(members.start[i]),
                                 members.triangles.begin() + static_cast<std::ptrdiff_t>(members.start[i + 1])))
          << c.what;
      EXPECT_TRUE(Same_Fragments(Cut_Every_Triangle(offered, c.intervals[i]),
                              Cut_Every_Triangle(triangles, c.intervals[i])))
          << c.what << ", band " << i;
    }
  }
}

TEST(band_fill, a_fill_cut_on_threads_draws_the_fragments_of_one_thread_in_their_order) {
  // A surface that lets the fill use threads and keeps the bands' fragments:
  // an opaque fill hands them over band by band, a translucent one all at once.
  struct TThreadedRecording : ov_test::TRecordingSurface {
    std::int32_t threads = 1;
    TColorTriangles fragments;
    std::int32_t Fill_Threads() const override { return threads; }
    void plot_band_triangles(std::int64_t, const TColorTriangles& band) override {
      fragments.insert(fragments.end(), band.begin(), band.end());
    }
    void plot_colorcon_triangles(std::int64_t, const TColorTriangles& all, std::uint8_t, TColor,
                                 const Rectangle_Type&) override {
      fragments.insert(fragments.end(), all.begin(), all.end());
    }
  };
  const TTriangleArray triangles = Band_Fill_Triangles(60000, 9);
  for (const std::int32_t opacity : {100, 60}) {
    auto drawn = [&](std::int32_t threads) {
      auto* surface = new TThreadedRecording;
      surface->threads = threads;
      TGPrime plot(surface, true);
      plot.save_layer("Default", true, false, 0);
      for (const triangle_item_type& t : triangles) plot.TriangleList.Add(t.p1, t.p2, t.p3);
      plot.save_colorcon(0, -5, 25, 1, 5, 0x0000FF, 0xFF0000, 0, 0xFFFFFF, 1, 2, 3, 1, "", {}, false, 0, false, 0,
                         false, 0, 0, opacity, true);
      plot.DrawObjects();
      return surface->fragments;
    };
    const TColorTriangles one = drawn(1), four = drawn(4);
    ASSERT_GT(one.size(), triangles.size()) << "opacity " << opacity;
    EXPECT_TRUE(Same_Fragments(one, four)) << "opacity " << opacity;
  }
}

TEST(band_fill, bands_drawn_at_once_or_in_threaded_strips_paint_the_pixels_of_single_fills) {
  // Fragments of a pixel or two (many collapse to lines or points on the
  // device), larger ones across many strips, some reaching off the image,
  // some with a corner on a pixel's edge (the plot's unit is a pixel), in
  // few colours so that later fragments overpaint earlier ones.
  std::mt19937 rng(11);
  std::uniform_real_distribution<double> at(-20, 320), small(-2.5, 2.5), large(-60, 60);
  TColorTriangles fragments;
  for (int k = 0; k < 20000; ++k) {
    const xy_type a{at(rng), at(rng) * 0.7};
    auto near = [&](std::uniform_real_distribution<double>& d) { return xy_type{a.x + d(rng), a.y + d(rng)}; };
    const bool big = k % 50 == 0;
    TTriangle fragment{a, near(big ? large : small), near(big ? large : small), static_cast<TColor>(0x102030 * (k % 5)),
                    0};
    if (k % 9 == 0) fragment.p3 = xy_type{(fragment.p1.x + fragment.p2.x) / 2, (fragment.p1.y + fragment.p2.y) / 2};
    if (k % 13 == 0) fragment.p2 = xy_type{std::round(fragment.p2.x), k % 2 ? fragment.p2.y : std::round(fragment.p2.y)};
    fragments.push_back(fragment);
  }
  // The band is drawn twice, the second time only its last third: a
  // surface keeps its room from band to band, and what the larger band left
  // there must not reach the smaller one.
  const std::size_t again = fragments.size() * 2 / 3;
  // The band as lists: uneven, one of them empty, one a single fragment.
  std::vector<TColorTriangles> parts(5);
  for (std::size_t k = 0; k < fragments.size(); ++k) parts[k < 7000 ? 0 : k == 7000 ? 2 : k < 15000 ? 3 : 4].push_back(fragments[k]);
  TColorTriangles tail;
  tail.assign(fragments.begin() + static_cast<std::ptrdiff_t>(again), fragments.end());
  enum class TWay { single_fills, at_once, in_lists };
  struct TCase {
    TWay way;
    std::int32_t threads;
    const char* what;
  };
  const TCase cases[] = {{TWay::at_once, 1, "at once"},
                         {TWay::at_once, 4, "at once in threaded strips"},
                         {TWay::in_lists, 1, "in lists"},
                         {TWay::in_lists, 4, "in lists in threaded strips"},
                         {TWay::in_lists, 3, "in lists on three threads"}};
  for (const bool clipped : {false, true}) {
    auto draw = [&](TWay way, std::int32_t threads) {
      TQPainterSurface surface("", "");
      TBandFillCanvas canvas(surface, 300, 211);
      if (clipped) canvas.painter.setClipRect(QRect(13, 40, 250, 101));
      surface.Render_Threads = threads;
      for (const TColorTriangles* band : {&std::as_const(fragments), &std::as_const(tail)}) {
        if (way == TWay::single_fills) {
          for (const TTriangle& fragment : *band)
            surface.plot_triangle(0, fragment.p1, fragment.p2, fragment.p3, 100, fragment.color, 0);
        } else if (way == TWay::at_once || band == &tail) {
          surface.plot_band_triangles(0, *band);
        } else {
          // A longer list of lists than the band's: only the first five are its.
          std::vector<TColorTriangles> lists = parts;
          lists.emplace_back();
          lists.back().push_back(TTriangle{{-50, -50}, {400, -50}, {0, 400}, 0x00FF00, 0});
          surface.plot_band_parts(0, lists, 5);
        }
      }
      const QColor brush = canvas.painter.brush().color();
      canvas.painter.end();
      return std::make_pair(canvas.image, brush);
    };
    const auto single = draw(TWay::single_fills, 1);
    for (const TCase& c : cases) {
      const auto drawn = draw(c.way, c.threads);
      EXPECT_TRUE(single.first == drawn.first) << c.what << ", clipped " << clipped;
      EXPECT_EQ(single.second, drawn.second) << c.what << ", clipped " << clipped;
    }
  }
}

// Every triangle whose corners fall on whole pixels within three pixels of
// each other, in every order of its corners, paints through the band
// drawing the pixels a single fill paints: placed all over the page, across
// its edges and across the edges of a clip rectangle and of a clip of two
// rectangles, in runs of one colour and with colours changing, on one
// thread and in threaded strips.
TEST(band_fill, tiny_fragments_paint_the_pixels_of_single_fills) {
  TColorTriangles fragments;
  constexpr int places = 16;  // corner offsets 0 .. 3 in x and y
  const int w = 203, h = 150;
  int at = 0;
  for (int a = 0; a < places; ++a)
    for (int b = 0; b < places; ++b)
      for (int c = 0; c < places; ++c, ++at) {
        // Corners at pixel centres (the plot's unit is a pixel), the
        // triangles laid 4 pixels apart from 3 pixels off the page's left
        // and top on, wrapping onto the page again.
        const double x0 = (at * 4) % (w + 8) - 3.5, y0 = (at * 4 / (w + 8) * 4) % (h + 8) - 3.5;
        auto corner = [&](int k) { return xy_type{x0 + k % 4, y0 + k / 4}; };
        const TColor color = static_cast<TColor>(at / 700 % 2 ? 0x204080 * (at % 3) : 0x306090 * (at / 50 % 4));
        fragments.push_back(TTriangle{corner(a), corner(b), corner(c), color, 0});
      }
  QRegion two_rectangles(QRect(10, 10, 80, 60));
  two_rectangles += QRect(120, 70, 60, 70);
  const std::pair<const char*, QRegion> clips[] = {
      {"unclipped", QRegion()}, {"clip rectangle", QRegion(QRect(17, 23, 150, 101))}, {"two clip rectangles", two_rectangles}};
  for (const auto& [what, clip] : clips) {
    auto draw = [&](bool single_fills, std::int32_t threads) {
      TQPainterSurface surface("", "");
      TBandFillCanvas canvas(surface, w, h);
      if (!clip.isEmpty()) canvas.painter.setClipRegion(clip);
      surface.Render_Threads = threads;
      if (single_fills)
        for (const TTriangle& fragment : fragments)
          surface.plot_triangle(0, fragment.p1, fragment.p2, fragment.p3, 100, fragment.color, 0);
      else
        surface.plot_band_triangles(0, fragments);
      canvas.painter.end();
      return canvas.image;
    };
    const QImage single = draw(true, 1);
    for (const std::int32_t threads : {1, 4}) {
      const QImage band = draw(false, threads);
      EXPECT_TRUE(single == band) << what << ", threads " << threads;
    }
  }
}

TEST(band_fill, vector_devices_get_each_run_of_a_colour_as_one_path) {
  // Fragments that collapse on the device as well as whole ones, in runs of
  // seven of one colour: a vector file keeps one fill (outlined in its own
  // colour) per run, in the fragments' order, and none for a fragment
  // without area.
  TColorTriangles fragments;
  for (int k = 0; k < 60; ++k) {
    const double x = 3.0 * k, y = 2.0 * (k % 17);
    fragments.push_back(TTriangle{{x, y}, {x + (k % 3) * 0.3, y + 4}, {x + 5, y + (k % 4) * 0.2}, static_cast<TColor>(0x102030 * (k / 7 + 1) & 0xFFFFFF), 0});
  }
  fragments.push_back(TTriangle{{1, 1}, {1, 1}, {1, 1}, 0x00FF00, 0});
  auto svg = [&](const TColorTriangles& band) {
    QBuffer file;
    file.open(QIODevice::WriteOnly);
    QSvgGenerator generator;
    generator.setOutputDevice(&file);
    generator.setSize(QSize(200, 60));
    TQPainterSurface surface("", "");
    QPainter painter(&generator);
    surface.Assign_Canvas(&painter);
    surface.HDpi = surface.VDpi = 96;
    surface.X_Scale = surface.Y_Scale = 96;
    surface.CurrView = Make_Rectangle(0, 0, 200, 60);
    surface.Render_Threads = 4;
    surface.plot_band_triangles(0, band);
    painter.end();
    return QString::fromUtf8(file.data());
  };
  const QString file = svg(fragments);
  EXPECT_EQ(file.count("<path"), 9);
  // The runs' colours in order, each both filled and outlined.
  qsizetype at = 0;
  for (int run = 1; run <= 9; ++run) {
    const TColor bgr = static_cast<TColor>(0x102030 * run & 0xFFFFFF);
    const QString color = QColor(bgr & 0xFF, bgr >> 8 & 0xFF, bgr >> 16 & 0xFF).name();
    at = file.indexOf("fill=\"" + color + "\"", at);
    ASSERT_GE(at, 0) << color.toStdString();
    EXPECT_TRUE(file.indexOf("stroke=\"" + color + "\"", at) >= 0) << color.toStdString();
  }
  EXPECT_FALSE(file.contains("#00ff00"));
}

TEST_F(PlotTest, a_band_fill_in_a_pdf_shows_no_paper_between_its_fragments) {
  // Two bands over a lattice of thin triangles whose edges fall between the
  // viewer's pixels, as a map's fragments do: the viewer smooths each fill,
  // and fragments filled one by one let the paper through along every
  // shared edge.
  const TColor red = 0x3C3CC8, blue = 0xC8783C;  // BGR, as TColor holds them
  TColorTriangles band;
  const int columns = 37, rows = 23;
  const double w = 400.0 / columns, h = 240.0 / rows;
  for (int i = 0; i < columns; ++i)
    for (int j = 0; j < rows; ++j) {
      const xy_type a{20 + i * w, 20 + j * h}, b{20 + (i + 1) * w, 20 + j * h}, c{20 + i * w, 20 + (j + 1) * h},
          d{20 + (i + 1) * w, 20 + (j + 1) * h};
      const TColor color = i + j / 3 < columns / 2 ? red : blue;
      band.push_back(TTriangle{a, b, d, color, 0});
      band.push_back(TTriangle{a, c, d, color, 0});
    }
  auto pdf = [&](const std::string& name, bool as_band) {
    const std::filesystem::path path = file(name);
    QPdfWriter writer(QString::fromStdString(path.string()));
    writer.setResolution(600);
    writer.setPageSize(QPageSize(QSizeF(4.4, 2.8), QPageSize::Inch));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter(&writer);
    TQPainterSurface surface("", "");
    surface.Assign_Canvas(&painter);
    surface.X_Scale = surface.Y_Scale = 100;  // 100 plot units an inch
    surface.CurrView = Make_Rectangle(0, 0, 440, 280);
    if (as_band) {
      surface.plot_band_triangles(0, band);
    } else {
      for (const TTriangle& t : band) surface.plot_triangle(0, t.p1, t.p2, t.p3, 100, t.color, 0);
    }
    painter.end();
    return path;
  };
  const std::filesystem::path single = pdf("single.pdf", false), drawn = pdf("band.pdf", true);
  for (const int dpi : {150, 450, 1000}) {
    std::string why;
    const QImage seams = ov_test::Rendered_Pdf_Page(single, dpi, &why), page = ov_test::Rendered_Pdf_Page(drawn, dpi, &why);
    ASSERT_FALSE(page.isNull()) << why;
    ASSERT_FALSE(seams.isNull()) << why;
    // The filled area without its outer edge (a device pixel of the
    // writer and the viewer's smoothing).
    const double px = dpi / 100.0;
    const QRect inside(QPoint(int(20 * px) + 4, int(20 * px) + 4), QPoint(int(420 * px) - 5, int(260 * px) - 5));
    EXPECT_EQ(ov_test::Near_White_Pixels(page, inside), 0) << dpi << " dpi";
    // Only the two colours and their blend on the line where they meet:
    // a seam is paper mixed into a colour.
    const auto lighter = [&](const QImage& image) {
      int count = 0;
      for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x) {
          const QRgb p = image.pixel(x, y);
          const bool on_line = std::abs(qRed(p) + qBlue(p) - 260) < 24 && qGreen(p) >= 55 && qGreen(p) <= 125;
          if (p != qRgb(0xC8, 0x3C, 0x3C) && p != qRgb(0x3C, 0x78, 0xC8) && !on_line) ++count;
        }
      return count;
    };
    EXPECT_GT(lighter(seams), 100) << dpi << " dpi: the single fills show no seam to mend";
    EXPECT_EQ(lighter(page), 0) << dpi << " dpi";
  }
}

// A colour legend's ramp (two triangles a cell) in a PDF, shown by a viewer
// at 150 dots per inch: its cells show no paper along their diagonals.
TEST_F(PlotTest, a_colour_legend_in_a_pdf_shows_no_seams_in_its_cells) {
  TColorfill_Array none;
  plot->save_color_legend(0, 0, 0, 200, 400, false, LType{}, false, "", 0, 0, 60, 2, 5, 5, 5, 0, 100, 0, 10,
                          clBlack, clWhite, 0xFF0000, 0x0000FF, 0, 0, 0, 1, "", none, false, LType{}, false, LType{},
                          false, true, 0, "", "", true);
  const auto* legend = dynamic_cast<const TSCColorLegend*>(plot->Items().back());
  ASSERT_NE(legend, nullptr);
  std::vector<unsigned> colors;
  for (const auto& band : legend->Bands()) colors.push_back(band.color);
  ASSERT_EQ(colors.size(), 10u);
  TPlotPage page;
  page.View = Make_Rectangle(0, 0, 200, 400);
  page.Width = 200;
  page.Height = 400;
  page.Dpi = 100;
  const std::filesystem::path pdf = file("legend.pdf");
  ASSERT_TRUE(Save_Plot_Pdf(*plot, pdf.string(), page));
  std::string why;
  const QImage paper = ov_test::Rendered_Pdf_Page(pdf, 150, &why);
  ASSERT_FALSE(paper.isNull()) << why;
  // The ramp's column of cells: its strongly coloured pixels.
  QRect cells;
  for (int y = 0; y < paper.height(); ++y)
    for (int x = 0; x < paper.width(); ++x) {
      const QRgb p = paper.pixel(x, y);
      if (std::max({qRed(p), qGreen(p), qBlue(p)}) - std::min({qRed(p), qGreen(p), qBlue(p)}) > 100)
        cells = cells.united(QRect(x, y, 1, 1));
    }
  ASSERT_GT(cells.height(), 300);
  EXPECT_EQ(ov_test::Paper_Mixed_Pixels(paper, cells.adjusted(3, 3, -3, -3), colors), 0);
}

TEST_F(PlotTest, a_colour_fill_too_large_to_copy_loads_from_the_mapped_file) {
  const TTriangleArray triangles = Band_Fill_Triangles(300000, 3);
  for (const triangle_item_type& t : triangles) plot->TriangleList.Add(t.p1, t.p2, t.p3);
  plot->save_colorcon(0, -5, 25, 1, 5, 0x0000FF, 0xFF0000, 0, 0xFFFFFF, 1, 2, 3, 1, "", {}, false, 0, false, 0, false,
                      0, 0, 100, true);
  const std::string name = file("large_fill.Ov2D").string();
  ASSERT_TRUE(plot->SaveToFile(name, false));
  ASSERT_GT(std::filesystem::file_size(name), std::uintmax_t(16) << 20);
  auto loaded = New_Plot();
  ASSERT_TRUE(loaded->LoadFromFile(name));
  ASSERT_EQ(loaded->Count(), plot->Count());
  const auto* read = dynamic_cast<const TSCColorFill*>(loaded->Items().back());
  const auto* written = dynamic_cast<const TSCColorFill*>(plot->Items().back());
  ASSERT_NE(read, nullptr);
  ASSERT_NE(written, nullptr);
  ASSERT_EQ(read->Tris.size(), triangles.size());
  ASSERT_EQ(written->Tris.size(), triangles.size());
  EXPECT_EQ(std::memcmp(read->Tris.data(), written->Tris.data(), triangles.size() * sizeof(triangle_item_type)), 0);
}

// The interval lists found in chunks on threads are the one-thread lists,
// entry for entry, with a NaN corner offered to every band, bands sharing
// their bounds and bands with gaps.
TEST(band_fill, interval_members_found_on_threads_equal_those_of_one_thread) {
  const TTriangleArray triangles = Band_Fill_Triangles(200000, 11);
  TColorfill_Array regular;
  for (int k = -2; k < 6; ++k) regular.push_back({5.0 * k, 5.0 * (k + 1), static_cast<TColor>(k + 2)});
  const TColorfill_Array uneven = {{-3, 0, 1}, {2, 2, 2}, {4.5, 11, 3}, {11, 40, 4}};
  for (const TColorfill_Array& intervals : {regular, uneven}) {
    const TColorFill_Interval_Members one = Color_Interval_Members(triangles, intervals, 1);
    ASSERT_TRUE(one.ordered);
    ASSERT_GT(one.triangles.size(), triangles.size() / 2);
    for (const std::int32_t threads : {2, 3, 8}) {
      const TColorFill_Interval_Members many = Color_Interval_Members(triangles, intervals, threads);
      EXPECT_TRUE(many.ordered);
      EXPECT_EQ(many.start, one.start) << threads;
      EXPECT_TRUE(many.triangles == one.triangles) << threads;
    }
  }
}

// Lists made a window of intervals at a time are the whole call's lists,
// window after window, each window as long as its budget allows but never
// empty (a band with more members than the budget is listed whole), the
// windows together every band once, on one thread and on three; a window
// starting past the last band lists nothing.
TEST(band_fill, interval_members_in_windows_are_the_whole_lists) {
  const TTriangleArray triangles = Band_Fill_Triangles(50000, 5);
  TColorfill_Array intervals;
  for (int k = -2; k < 6; ++k) intervals.push_back({5.0 * k, 5.0 * (k + 1), static_cast<TColor>(k + 2)});
  const TColorFill_Interval_Members whole = Color_Interval_Members(triangles, intervals, 1);
  ASSERT_TRUE(whole.ordered);
  EXPECT_EQ(whole.last, intervals.size());
  const auto size = [&](std::size_t i) { return whole.start[i + 1] - whole.start[i]; };
  std::size_t largest = 0;
  for (std::size_t i = 0; i < intervals.size(); ++i) largest = std::max(largest, size(i));
  for (const std::size_t budget : {std::size_t(1), largest, largest + largest / 2, std::size_t(SIZE_MAX)}) {
    for (const std::int32_t threads : {1, 3}) {
      std::size_t first = 0, windows = 0;
      while (first < intervals.size()) {
        const TColorFill_Interval_Members window = Color_Interval_Members(triangles, intervals, threads, first, budget);
        ASSERT_TRUE(window.ordered);
        ASSERT_GT(window.last, first);
        ASSERT_LE(window.last, intervals.size());
        std::size_t listed = 0;
        for (std::size_t i = 0; i < intervals.size(); ++i) {
          const std::size_t count = window.start[i + 1] - window.start[i];
          if (i < first || i >= window.last) {
            EXPECT_EQ(count, 0u) << "band " << i << " outside the window";
            continue;
          }
          listed += count;
          const auto want = whole.triangles.begin() + static_cast<std::ptrdiff_t>(whole.start[i]);
          const auto got = window.triangles.begin() + static_cast<std::ptrdiff_t>(window.start[i]);
          EXPECT_TRUE(std::equal(got, got + static_cast<std::ptrdiff_t>(count), want) && count == size(i)) << i;
        }
        EXPECT_EQ(window.triangles.size(), listed);
        if (window.last - first > 1) EXPECT_LE(listed, budget);
        if (window.last < intervals.size()) EXPECT_GT(listed + size(window.last), budget);
        first = window.last;
        ++windows;
      }
      if (budget == 1) EXPECT_EQ(windows, intervals.size());
      if (budget == SIZE_MAX) EXPECT_EQ(windows, 1u);
    }
  }
  const TColorFill_Interval_Members past = Color_Interval_Members(triangles, intervals, 1, intervals.size(), 1);
  EXPECT_TRUE(past.triangles.empty());
}

// Each band lists exactly the triangles whose closed z range meets its
// own, in rising order, and a triangle with an undefined z is in every
// band: triangles of random z, whose neighbours share nothing, and a slow
// ramp, whose neighbours mostly meet the same bands and now and then step
// over a bound, with corners on the bounds.
TEST(band_fill, interval_members_are_the_triangles_whose_z_range_meets_the_band) {
  TTriangleArray ramp;
  for (int k = 0; k < 6000; ++k) {
    const double z = -4 + k * 0.005;
    const double on_bound = 5.0 * std::round(z / 5);
    ramp.push_back({{0, 0, z}, {1, 0, k % 9 == 0 ? on_bound : z + 0.3}, {0, 1, k % 5 == 0 ? z : z + 0.01 * (k % 4)}});
  }
  const TColorfill_Array intervals = {{-3, 0, 1}, {0, 2, 2}, {2, 2, 3}, {4.5, 11, 4}, {11, 40, 5}};
  for (const TTriangleArray& triangles : {Band_Fill_Triangles(20000, 3), ramp}) {
    const TColorFill_Interval_Members members = Color_Interval_Members(triangles, intervals, 1);
    ASSERT_TRUE(members.ordered);
    for (std::size_t i = 0; i < intervals.size(); ++i) {
      std::vector<std::uint32_t> want;
      for (std::size_t k = 0; k < triangles.size(); ++k) {
        const triangle_item_type& t = triangles[k];
        const double low = std::min({t.p1.Z, t.p2.Z, t.p3.Z}), high = std::max({t.p1.Z, t.p2.Z, t.p3.Z});
        const bool undefined = std::isnan(t.p1.Z) || std::isnan(t.p2.Z) || std::isnan(t.p3.Z);
        if (undefined || (low <= intervals[i].max && intervals[i].min <= high))
          want.push_back(static_cast<std::uint32_t>(k));
      }
      const std::vector<std::uint32_t> got(members.triangles.begin() + static_cast<std::ptrdiff_t>(members.start[i]),
                                           members.triangles.begin() + static_cast<std::ptrdiff_t>(members.start[i + 1]));
      EXPECT_GT(want.size(), 0u) << i;
      EXPECT_TRUE(got == want) << "band " << i;
    }
  }
}

// A fill read on several threads, in portions that do not divide its
// triangles evenly, holds the triangles one thread reads, from the mapped
// file and from bytes in memory alike.
TEST_F(PlotTest, a_large_fill_read_on_threads_equals_the_fill_read_on_one) {
  TTriangleArray triangles = Band_Fill_Triangles(300001, 4);
  // The extent, found in chunks on the threads, keeps the first of the
  // least x (a zero, before a negative zero far on) and passes over an
  // undefined corner, as one run through the triangles does.
  triangles[10].p1.X = 0.0;
  triangles[250000].p2.X = -0.0;
  triangles[120000].p3.X = std::numeric_limits<double>::quiet_NaN();
  triangles[290000].p1.Y = -std::numeric_limits<double>::quiet_NaN();
  for (const triangle_item_type& t : triangles) plot->TriangleList.Add(t.p1, t.p2, t.p3);
  plot->save_colorcon(0, -5, 25, 1, 5, 0x0000FF, 0xFF0000, 0, 0xFFFFFF, 1, 2, 3, 1, "", {}, false, 0, false, 0, false,
                      0, 0, 100, true);
  const std::string name = file("threaded_fill.Ov2D").string();
  ASSERT_TRUE(plot->SaveToFile(name, false));
  std::string bytes;
  ASSERT_TRUE(plot->SaveToStream(bytes));
  const auto* written = dynamic_cast<const TSCColorFill*>(plot->Items().back());
  ASSERT_NE(written, nullptr);
  ASSERT_EQ(written->Tris.size(), triangles.size());
  for (const std::int32_t threads : {1, 3, 4}) {
    for (const bool from_file : {true, false}) {
      auto loaded = New_Plot();
      if (from_file)
        ASSERT_TRUE(loaded->LoadFromFile(name, threads));
      else
        ASSERT_TRUE(loaded->LoadFromStream(bytes.data(), bytes.size(), threads));
      ASSERT_EQ(loaded->Count(), plot->Count());
      const auto* read = dynamic_cast<const TSCColorFill*>(loaded->Items().back());
      ASSERT_NE(read, nullptr);
      ASSERT_EQ(read->Tris.size(), triangles.size()) << threads << from_file;
      EXPECT_EQ(std::memcmp(read->Tris.data(), written->Tris.data(), triangles.size() * sizeof(triangle_item_type)), 0)
          << threads << from_file;
      EXPECT_EQ(std::memcmp(&read->fBounds, &written->fBounds, sizeof written->fBounds), 0) << threads << from_file;
      EXPECT_FALSE(std::signbit(read->fBounds.X_Min)) << threads << from_file;
      // What follows the triangles is read from where they end.
      EXPECT_EQ(read->fZMax, written->fZMax);
      EXPECT_EQ(read->fOpacity, written->fOpacity);
    }
  }
}

// A whole opaque fill drawn at once in strips on several threads paints the pixels of the same fill drawn band by band and leaves the
// painter with the same colour: triangles of a pixel or so over the page
// and beyond its edges, larger ones across many strips, corners on the band
// bounds, and triangles with an undefined or infinite z or y, which may give
// fragments anywhere; a shaded fill and one with both filters too; a
// picture tall enough for strips of more rows than the least, and a scale
// of more bands than the listing keeps for each triangle, which asks the
// fill again.
TEST(band_fill, a_whole_fill_drawn_in_strips_paints_the_pixels_of_its_bands_drawn_in_turn) {
  struct TWatchedSurface : TQPainterSurface {
    bool band_by_band = false;
    bool drawn_at_once = false;
    TWatchedSurface() : TQPainterSurface("", "") {}
    bool plot_band_fill(std::int64_t layer, const TBand_Fill_Source& fill) override {
      drawn_at_once = !band_by_band && TQPainterSurface::plot_band_fill(layer, fill);
      return drawn_at_once;
    }
  };
  auto map_triangles = [](bool odd_values, int height) {
    std::mt19937 rng(21);
    std::uniform_real_distribution<double> jitter(-0.4, 0.4), noise(-1.5, 1.5);
    std::uniform_int_distribution<int> level(-1, 5);
    TTriangleArray triangles;
    auto z_at = [&](double x, double y) { return 10 + 12 * std::sin(x / 23) * std::cos(y / 17) + noise(rng); };
    for (double y = -12; y < height + 14; y += 1.6)
      for (double x = -15; x < 318; x += 1.6) {
        const xyz_type a{x + jitter(rng), y, z_at(x, y)}, b{x + 1.6, y + jitter(rng), z_at(x + 1.6, y)},
            c{x, y + 1.6, z_at(x, y + 1.6)};
        triangles.push_back({a, b, c});
        triangles.push_back({b, {x + 1.6, y + 1.6, z_at(x + 1.6, y + 1.6)}, c});
      }
    for (std::size_t k = 0; k < triangles.size(); k += 5) triangles[k].p2.Z = 5.0 * level(rng);
    for (std::size_t k = 3; k < triangles.size(); k += 997) {
      triangle_item_type& t = triangles[k];
      t.p3 = {t.p1.X + 90, t.p1.Y + (k % 2 ? 140 : -140), 5.0 * level(rng)};
    }
    if (odd_values) {
      constexpr double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
      const double odd[] = {nan, inf, -inf};
      for (std::size_t k = 0; k < 12; ++k) {
        triangle_item_type& t = triangles[k * 7919 % triangles.size()];
        (k < 6 ? t.p1.Z : k < 9 ? t.p2.Y : t.p3.Y) = odd[k % 3];
      }
      // Corners far off, with a huge spread of z.
      triangles[4242].p1 = {150, 1e9, 1e308};
      triangles[4242].p2.Z = -1e308;
      triangles[4243].p3.Z = -1e308;
    }
    return triangles;
  };
  struct TCase {
    const char* what;
    bool odd_values, shaded, filtered;
    double interval;
    int height;
  };
  const TCase cases[] = {{"plain, with odd values", true, false, false, 5, 211},
                         {"shaded", false, true, false, 5, 211},
                         {"filtered", false, false, true, 5, 211},
                         {"tall", false, false, false, 5, 600},
                         {"300 bands", false, false, false, 0.1, 60}};
  for (const TCase& c : cases) {
    const TTriangleArray triangles = map_triangles(c.odd_values, c.height);
    for (const bool clipped : {false, true}) {
      auto draw = [&](bool band_by_band, std::int32_t threads) {
        auto* surface = new TWatchedSurface;
        surface->band_by_band = band_by_band;
        surface->Render_Threads = threads;
        TGPrime plot(surface, true);
        TBandFillCanvas canvas(*surface, 300, c.height);
        if (clipped) canvas.painter.setClipRect(QRect(13, 40, 250, 101));
        plot.save_layer("Default", true, false, 0);
        plot.Stage_Triangles(triangles);
        plot.save_colorcon(0, -5, 25, 1, c.interval, 0x0000FF, 0xFF0000, 0, 0xFFFFFF, 1, 2, 3, 1, "", {}, c.filtered, 0,
                           c.filtered, 20, c.shaded, 45, 60, 100, true);
        plot.DrawObjects();
        const QColor brush = canvas.painter.brush().color();
        canvas.painter.end();
        return std::make_tuple(canvas.image, brush, surface->drawn_at_once);
      };
      const auto in_turn = draw(true, 1);
      for (const std::int32_t threads : {2, 3, 4}) {
        const auto at_once = draw(false, threads);
        ASSERT_TRUE(std::get<2>(at_once)) << c.what;
        EXPECT_TRUE(std::get<0>(in_turn) == std::get<0>(at_once)) << c.what << ", clipped " << clipped << ", threads " << threads;
        EXPECT_EQ(std::get<1>(in_turn), std::get<1>(at_once)) << c.what << ", clipped " << clipped << ", threads " << threads;
      }
    }
  }
}

// The fill's mapper gives the surface's pixel for every coordinate: on
// pixel edges and a unit in the last place either side of them, at the
// device limits, far beyond them, for undefined and infinite values and
// random ones, under scales, offsets and margins that are not round.
TEST(band_fill, the_fill_mapper_gives_the_pixels_of_the_surface) {
  struct TSetting {
    double scale, offset, view_min;
    std::int32_t dpi, page_height, margin;
  };
  const TSetting settings[] = {{96, 0, 0, 96, 211, 0},
                               {10000 * 0.96, 0.13, 45.5, 96, 1122, 3},
                               {0.37, -2.5, -1e6, 300, 4000, 17},
                               {-3, 1, 7, 72, 500, 0}};
  std::mt19937 rng(8);
  for (const TSetting& setting : settings) {
    TQPainterSurface surface("", "");
    surface.X_Scale = surface.Y_Scale = setting.scale;
    surface.horz_offset = setting.offset;
    surface.vert_offset = -setting.offset;
    surface.CurrView = Make_Rectangle(setting.view_min, setting.view_min, setting.view_min + 1000, setting.view_min + 1000);
    surface.HDpi = surface.VDpi = setting.dpi;
    surface.PageHeight = setting.page_height;
    surface.Margin.Bottom = setting.margin;
    const TBand_Fill_Mapper map(surface);
    std::vector<double> values = {0, -0.0, 1e300, -1e300, std::numeric_limits<double>::quiet_NaN(),
                                  std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                                  setting.view_min, 1e-310};
    // Coordinates on pixel edges (as near as a double gets) and their neighbours.
    for (int pixel = -40; pixel < 40; ++pixel) {
      const double edge = setting.view_min + (pixel / double(setting.dpi) - setting.offset) * setting.scale;
      for (const double v : {edge, std::nextafter(edge, 1e308), std::nextafter(edge, -1e308)}) values.push_back(v);
    }
    // Near the limits of device coordinates.
    for (const double pixels : {536870911.5, 536870912.5, 1073741823.5, 1073741824.5, 3e9}) {
      values.push_back(setting.view_min + pixels / setting.dpi * setting.scale);
      values.push_back(setting.view_min - pixels / setting.dpi * setting.scale);
    }
    std::uniform_real_distribution<double> any(-5000, 5000);
    for (int k = 0; k < 20000; ++k) values.push_back(setting.view_min + any(rng));
    for (const double v : values) {
      ASSERT_EQ(map.X(v), surface.Map_X(v)) << v << " at scale " << setting.scale;
      ASSERT_EQ(map.Y(v), surface.Map_Y(v)) << v << " at scale " << setting.scale;
    }
  }
}
