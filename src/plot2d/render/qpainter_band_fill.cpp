#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QRegion>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "core/value_lists.h"
#include "graphics_tables/render/qpainter_canvas.h"
#include "plot2d/render/qpainter_surface.h"
#include "platform/large_buffers.h"
#include "platform/portion_threads.h"
#include "platform/vector_state.h"

// One band fragment in device pixels: its corners with consecutive repeats
// dropped, as every single fill maps them, and the rows it spans. Left
// without initial values, so that room for millions of them is not zeroed
// before Map_Band_Fragment writes them.
struct TBand_Fill_Polygon {
  std::int32_t x[3], y[3];
  std::int32_t count;
  std::int32_t top, bottom;
  TColor color;
};

namespace {

// The raster engine paints no pixel for a polygon of zero area (fewer than
// three corners, or all on one line); such fragments are passed over.
bool Band_Fill_Has_Area(const TBand_Fill_Polygon& polygon) {
  if (polygon.count < 3) return false;
  const std::int64_t ux = std::int64_t(polygon.x[1]) - polygon.x[0], uy = std::int64_t(polygon.y[1]) - polygon.y[0];
  const std::int64_t vx = std::int64_t(polygon.x[2]) - polygon.x[0], vy = std::int64_t(polygon.y[2]) - polygon.y[0];
  return ux * vy - uy * vx != 0;
}

// The polygon's corners for the painter, moved up by `rows`.
void Band_Fill_Corners(const TBand_Fill_Polygon& polygon, std::int32_t rows, QPoint (&corner)[3]) {
  for (std::int32_t c = 0; c < polygon.count; ++c) corner[c] = QPoint(polygon.x[c], polygon.y[c] - rows);
}

// The brush of one fill: the colour, opaque.
void Band_Fill_Brush(QPainter& painter, TColor color) {
  QColor fill = To_QColor(color);
  fill.setAlpha(255);
  painter.setBrush(fill);
}

QImage* Strip_Drawable_Image(QPainter& p);

// The pixels the raster engine paints for each triangle whose corners lie
// on whole pixels within a box of Tiny_Span x Tiny_Span pixels, found by
// letting the engine paint every such triangle once. A band's fragments
// are mostly of this size, and setting their one or two pixels costs a
// small part of a fill through the painter. The engine's pixels of such a
// triangle move with it by whole pixels and never leave its box (each
// triangle is painted in a box of its own with a margin, and the table is
// not used when the margins show otherwise); which of the pixels whose
// centre lies on an edge it paints follows its own fixed-point stepping,
// so it is read from the engine, not worked out here.
class TTiny_Fill_Table {
 public:
  static constexpr std::int32_t Tiny_Span = 3;
  static constexpr std::int32_t Corner_Places = (Tiny_Span + 1) * (Tiny_Span + 1);

  static const TTiny_Fill_Table& Get() {
    static const TTiny_Fill_Table table;
    return table;
  }
  bool Usable() const { return m_usable; }
  // The pixels of the triangle of the corners at places a, b and c (x + y
  // (Tiny_Span + 1) from the box's upper left), bit x + y Tiny_Span each.
  std::uint16_t Mask(std::int32_t a, std::int32_t b, std::int32_t c) const {
    return m_mask[static_cast<std::size_t>((a * Corner_Places + b) * Corner_Places + c)];
  }

 private:
  TTiny_Fill_Table() : m_mask(static_cast<std::size_t>(Corner_Places * Corner_Places * Corner_Places), 0) {
    constexpr std::int32_t cell = Tiny_Span + 2, across = 64;
    const std::int32_t triangles = Corner_Places * Corner_Places * Corner_Places;
    const std::int32_t down = (triangles + across - 1) / across;
    QImage image(across * cell, down * cell, QImage::Format_RGB32);
    if (image.isNull()) return;
    const QRgb paper = qRgb(255, 255, 255), ink = qRgb(0x12, 0x34, 0x56);
    image.fill(paper);
    auto place = [](std::int32_t k) { return QPoint(k % (Tiny_Span + 1), k / (Tiny_Span + 1)); };
    auto origin = [&](std::int32_t t) { return QPoint(t % across * cell + 1, t / across * cell + 1); };
    {
      QPainter painter(&image);
      if (!painter.isActive()) return;
      painter.setRenderHint(QPainter::Antialiasing, false);
      painter.setPen(Qt::NoPen);
      painter.setBrush(QColor(ink));
      for (std::int32_t t = 0; t < triangles; ++t) {
        const std::int32_t a = t / (Corner_Places * Corner_Places), b = t / Corner_Places % Corner_Places,
                           c = t % Corner_Places;
        const QPoint o = origin(t);
        const QPoint corner[3] = {o + place(a), o + place(b), o + place(c)};
        TBand_Fill_Polygon polygon{};
        polygon.count = 3;
        for (std::int32_t k = 0; k < 3; ++k) {
          polygon.x[k] = corner[k].x();
          polygon.y[k] = corner[k].y();
        }
        // As the band drawing passes them over.
        if (!Band_Fill_Has_Area(polygon)) continue;
        painter.drawPolygon(corner, 3, Qt::OddEvenFill);
      }
    }
    for (std::int32_t t = 0; t < triangles; ++t) {
      const QPoint o = origin(t) - QPoint(1, 1);
      std::uint16_t mask = 0;
      for (std::int32_t y = 0; y < cell; ++y)
        for (std::int32_t x = 0; x < cell; ++x) {
          const QRgb pixel = image.pixel(o.x() + x, o.y() + y);
          if (pixel == paper) continue;
          const bool in_box = x >= 1 && x <= Tiny_Span && y >= 1 && y <= Tiny_Span;
          if (pixel != ink || !in_box) return;  // not as this table assumes: every fill goes through the painter
          mask = static_cast<std::uint16_t>(mask | (1u << ((x - 1) + (y - 1) * Tiny_Span)));
        }
      m_mask[static_cast<std::size_t>(t)] = mask;
    }
    m_usable = true;
  }

  std::vector<std::uint16_t> m_mask;
  bool m_usable = false;
};

// Fills device polygons in turn on one painter, setting the brush only when
// the colour changes, as consecutive fragments of a band mostly share it.
// Where the painter draws opaquely straight onto an image whose visible
// part is one rectangle, a triangle of a few pixels that lies wholly in it
// has the pixels the painter would paint set at once (TTiny_Fill_Table).
class TBand_Filler {
 public:
  explicit TBand_Filler(QPainter& painter) : m_painter(painter) {
    const TTiny_Fill_Table& table = TTiny_Fill_Table::Get();
    QImage* image = Strip_Drawable_Image(painter);
    // The table holds the pixels of fills without smoothing.
    if (image == nullptr || !table.Usable() || painter.testRenderHint(QPainter::Antialiasing)) return;
    QRect visible = image->rect();
    if (painter.hasClipping()) {
      const QRegion clip = painter.clipRegion();
      if (clip.rectCount() != 1) return;
      visible &= clip.boundingRect();
    }
    if (visible.isEmpty()) return;
    m_table = &table;
    m_bits = const_cast<uchar*>(image->constBits());
    m_line = image->bytesPerLine();
    m_visible = visible;
  }
  // Fills the polygon moved up by `rows`; one without area is passed over.
  void Fill(const TBand_Fill_Polygon& polygon, std::int32_t rows = 0) {
    if (polygon.count == 0) return;
    if (m_table != nullptr && Set_Tiny(polygon, rows)) return;
    if (!m_have_brush || polygon.color != m_brush) {
      Band_Fill_Brush(m_painter, polygon.color);
      m_brush = polygon.color;
      m_have_brush = true;
    }
    QPoint corner[3];
    Band_Fill_Corners(polygon, rows, corner);
    m_painter.drawPolygon(corner, polygon.count, Qt::OddEvenFill);
  }

 private:
  // Sets the pixels of a triangle of a few pixels wholly in the visible
  // rectangle; false, setting none, for any other.
  bool Set_Tiny(const TBand_Fill_Polygon& polygon, std::int32_t rows) {
    constexpr std::int32_t span = TTiny_Fill_Table::Tiny_Span;
    const std::int32_t left = std::min({polygon.x[0], polygon.x[1], polygon.x[2]});
    const std::int32_t right = std::max({polygon.x[0], polygon.x[1], polygon.x[2]});
    const std::int32_t top = polygon.top - rows, bottom = polygon.bottom - rows;
    if (polygon.count != 3 || std::int64_t(right) - left > span || std::int64_t(bottom) - top > span) return false;
    if (left < m_visible.left() || right - 1 > m_visible.right() || top < m_visible.top() ||
        bottom - 1 > m_visible.bottom())
      return false;
    std::int32_t place[3];
    for (std::int32_t c = 0; c < 3; ++c)
      place[c] = (polygon.x[c] - left) + (polygon.y[c] - rows - top) * (span + 1);
    std::uint32_t mask = m_table->Mask(place[0], place[1], place[2]);
    if (!m_have_pixel || polygon.color != m_pixel_color) {
      m_pixel = To_QColor(polygon.color).rgb();
      m_pixel_color = polygon.color;
      m_have_pixel = true;
    }
    const QRgb pixel = m_pixel;
    for (; mask != 0; mask &= mask - 1) {
      const auto bit = static_cast<std::int32_t>(__builtin_ctz(mask));
      auto* line = reinterpret_cast<QRgb*>(m_bits + static_cast<qsizetype>(top + bit / span) * m_line);
      line[left + bit % span] = pixel;
    }
    return true;
  }

  QPainter& m_painter;
  bool m_have_brush = false;
  TColor m_brush = 0;
  // The image's pixels and the rectangle of them the painter may paint,
  // when tiny triangles are set directly.
  const TTiny_Fill_Table* m_table = nullptr;
  // The pixel of the colour set last, as consecutive fragments mostly
  // share it.
  bool m_have_pixel = false;
  TColor m_pixel_color = 0;
  QRgb m_pixel = 0;
  uchar* m_bits = nullptr;
  qsizetype m_line = 0;
  QRect m_visible;
};

// Rows per strip of the threaded drawing: each thread draws whole strips.
constexpr std::int32_t Band_Fill_Strip_Rows = 32;
// Bands of fewer fragments are not worth the threads.
constexpr std::size_t Band_Fill_Threaded_Fragments = 4096;

}  // namespace

namespace {

constexpr double Band_Fill_Mapped_Limit = TBand_Fill_Mapper::Mapped_Limit;
// The rounding of the product and of the quotient together stays below
// 8 units in the last place of (|quotient| + |offset|) x |dpi|; the bound is
// a hundred times that.
constexpr double Band_Fill_Map_Error = 1e-13;

// The bound for every value mapped within the limit: there the quotient is
// below limit / |dpi| + |offset| (the product's rounding is far inside the
// margin taken), so the bound at the limit holds for all of them. A value
// within it of a whole pixel is a few in 10^5 of all and is mapped exactly
// by the surface. A dpi of 0 leaves no bound, and every value to the
// surface.
double Band_Fill_Bound(double offset, double dpi) {
  const double bound =
      Band_Fill_Map_Error * (Band_Fill_Mapped_Limit / std::fabs(dpi) + 2 * std::fabs(offset)) * std::fabs(dpi);
  return std::isfinite(bound) ? bound * (1 + 1e-6) : std::numeric_limits<double>::infinity();
}

}  // namespace

// Maps plot units to the pixels TOVSurface::Map_X and Map_Y give, with a
// product by the scale's reciprocal in place of their division. The product
// differs from the quotient by a few units in the last place, so the pixel
// is the same wherever the scaled value lies further than a bound far above
// that from a whole number; a value nearer one (a corner on a pixel edge),
// or too large, or not a number is mapped by the surface itself.
TBand_Fill_Mapper::TBand_Fill_Mapper(const TOVSurface& surface)
    : m_surface(surface),
      m_x_min(surface.CurrView.X_Min),
      m_y_min(surface.CurrView.Y_Min),
      m_x_reciprocal(1.0 / surface.X_Scale),
      m_y_reciprocal(1.0 / surface.Y_Scale),
      m_horz_offset(surface.horz_offset),
      m_vert_offset(surface.vert_offset),
      m_hdpi(surface.HDpi),
      m_vdpi(surface.VDpi),
      m_x_bound(Band_Fill_Bound(surface.horz_offset, surface.HDpi)),
      m_y_bound(Band_Fill_Bound(surface.vert_offset, surface.VDpi)),
      m_bottom(static_cast<std::int64_t>(surface.PageHeight - surface.Margin.Bottom)) {}

namespace {

// A fragment's device polygon: its corners as Map_Vertices gives them, or
// none when it has no area. Map_Vertices drops a corner equal to the one
// before it, and a triangle with such a corner has no area, so the three
// mapped corners are kept or dropped together on the sign of their cross
// product alone: no branch on the data, which a map's fragments of a pixel
// or less would mispredict at every other corner. Every field is written,
// as the threaded drawing's room is not cleared between bands.
void Map_Band_Fragment(const TBand_Fill_Mapper& map, const TTriangle& fragment, TBand_Fill_Polygon& polygon) {
  const xy_type* corner[3] = {&fragment.p1, &fragment.p2, &fragment.p3};
  bool settled = true;
  for (std::int32_t c = 0; c < 3; ++c) {
    settled &= map.Product_X(corner[c]->x, polygon.x[c]);
    settled &= map.Product_Y(corner[c]->y, polygon.y[c]);
  }
  // A corner near a pixel's edge, far off or not a number (a few in 10^5)
  // has all six mapped again, each by the surface where it must be.
  if (!settled)
    for (std::int32_t c = 0; c < 3; ++c) {
      polygon.x[c] = map.X(corner[c]->x);
      polygon.y[c] = map.Y(corner[c]->y);
    }
  polygon.color = fragment.color;
  polygon.count = 3;
  if (!Band_Fill_Has_Area(polygon)) polygon.count = 0;
  polygon.top = std::min({polygon.y[0], polygon.y[1], polygon.y[2]});
  polygon.bottom = std::max({polygon.y[0], polygon.y[1], polygon.y[2]});
}

// The image under the painter when strips of its rows may be drawn apart
// without changing a pixel, else nullptr: an opaque fill straight onto the
// image's own memory, without a transformation, so that each strip's
// painter sees the same geometry moved by whole rows and the strips'
// pixels do not overlap.
QImage* Strip_Drawable_Image(QPainter& p) {
  if (p.paintEngine() == nullptr || p.paintEngine()->type() != QPaintEngine::Raster) return nullptr;
  auto* image = dynamic_cast<QImage*>(p.device());
  const bool drawable = image != nullptr &&
                        (image->format() == QImage::Format_RGB32 ||
                         image->format() == QImage::Format_ARGB32_Premultiplied) &&
                        image->devicePixelRatio() == 1.0 && p.deviceTransform().isIdentity() &&
                        p.compositionMode() == QPainter::CompositionMode_SourceOver && p.opacity() == 1.0;
  return drawable ? image : nullptr;
}

// The image's memory and the painter's clip, which every strip painter
// shares; taken once, before the threads start.
struct TStrip_Target {
  TStrip_Target(QPainter& p, QImage& image)
      : clipped(p.hasClipping()), clip(clipped ? p.clipRegion() : QRegion()),
        bits(const_cast<uchar*>(image.constBits())), line(image.bytesPerLine()), format(image.format()),
        width(image.width()) {}
  bool clipped;
  QRegion clip;
  uchar* bits;
  qsizetype line;
  QImage::Format format;
  std::int32_t width;
};

// A painter on the rows y0 .. y0 + rows - 1 of the image, drawing as the
// image's own painter with the clip moved along; not active when Qt gives
// none.
class TStrip_Painter {
 public:
  TStrip_Painter(const TStrip_Target& target, std::int32_t y0, std::int32_t rows)
      : m_view(target.bits + y0 * target.line, target.width, rows, target.line, target.format), m_painter(&m_view) {
    if (!m_painter.isActive()) return;
    m_painter.setRenderHint(QPainter::Antialiasing, false);
    m_painter.setPen(Qt::NoPen);
    if (target.clipped) m_painter.setClipRegion(target.clip.translated(0, -y0));
  }
  bool Active() const { return m_painter.isActive(); }
  QPainter& Painter() { return m_painter; }

 private:
  QImage m_view;
  QPainter m_painter;
};

}  // namespace

// The device polygons of the band being drawn on threads and each strip's
// list of them.
struct TBand_Fill_Room {
  std::vector<TBand_Fill_Polygon, platform::TUninitialised_Allocator<TBand_Fill_Polygon>> polygons;
  std::vector<std::uint32_t, platform::TUninitialised_Allocator<std::uint32_t>> members;
  // The band lists of the threaded fill, coded as Put_Listed writes them.
  std::vector<std::uint8_t, platform::TUninitialised_Allocator<std::uint8_t>> coded;
  std::vector<std::size_t> start;
};

void TQPainterSurface::plot_band_triangles(std::int64_t alayer, const TColorTriangles& fragments) {
  const std::span<const TTriangle> list(fragments);
  Draw_Band(alayer, std::span<const std::span<const TTriangle>>(&list, 1));
}

void TQPainterSurface::plot_band_parts(std::int64_t alayer, const std::vector<TColorTriangles>& parts,
                                       std::size_t count) {
  std::vector<std::span<const TTriangle>> lists(parts.begin(), parts.begin() + std::min(count, parts.size()));
  Draw_Band(alayer, lists);
}

// PDF and SVG pages are drawn by viewers that smooth every fill on its own:
// two fragments meeting on an edge each cover the edge's pixels in part, and
// the paper shows through between them as a hairline seam. The fragments of
// one colour that follow each other become one path, every corner turned the
// same way round, so that the viewer fills their shared edges as inside; the
// path is also outlined in its colour with a line of a tenth of a millimetre
// (at least a device pixel), which closes the seams where one colour meets
// another and where one path ends and the next begins. Each run of a colour
// is one fill in the file instead of one per fragment; a path holds at most
// Vector_Band_Path_Fragments of them, so that a band of millions of fragments
// needs no path of its size.
constexpr std::size_t Vector_Band_Path_Fragments = 4096;

// PDF (printed or written) and SVG pages.
bool TQPainterSurface::Viewer_Smoothed_Page() const {
  const QPaintEngine* engine = m_canvas ? m_canvas->paintEngine() : nullptr;
  return engine && (engine->type() == QPaintEngine::Pdf || engine->type() == QPaintEngine::SVG);
}

void TQPainterSurface::Draw_Vector_Band(std::span<const std::span<const TTriangle>> lists, TColor last_color) {
  QPainter& p = *m_canvas;
  p.setRenderHint(QPainter::Antialiasing, false);
  QPainterPath path;
  path.setFillRule(Qt::WindingFill);
  TColor run_color = 0;
  std::size_t in_path = 0;
  // A tenth of a millimetre, and at least a device pixel: wide enough to
  // cover the pixels a viewer smooths along an edge at the zooms a map is
  // read at, too thin to be seen on paper.
  const double outline_width = std::max(1.0, HDpi * 0.1 / 25.4);
  const auto flush = [&] {
    in_path = 0;
    if (path.isEmpty()) return;
    QColor color = To_QColor(run_color);
    color.setAlpha(255);
    QPen outline(color, outline_width);
    outline.setCosmetic(false);
    outline.setJoinStyle(Qt::MiterJoin);
    p.setPen(outline);
    p.setBrush(color);
    p.drawPath(path);
    path.clear();
    path.setFillRule(Qt::WindingFill);
  };
  for (const std::span<const TTriangle>& list : lists)
    for (const TTriangle& fragment : list) {
      const xy_type corners[3] = {fragment.p1, fragment.p2, fragment.p3};
      QPoint device[3];
      const std::uint32_t kept =
          Map_Vertices(corners, 3, [&, k = 0](std::int32_t x, std::int32_t y) mutable { device[k++] = QPoint(x, y); });
      if (kept < 3) continue;
      const std::int64_t cross =
          std::int64_t(device[1].x() - device[0].x()) * (device[2].y() - device[0].y()) -
          std::int64_t(device[1].y() - device[0].y()) * (device[2].x() - device[0].x());
      // As the single fill paints nothing for a fragment without area.
      if (cross == 0) continue;
      if (fragment.color != run_color || in_path == Vector_Band_Path_Fragments) {
        flush();
        run_color = fragment.color;
      }
      ++in_path;
      if (cross < 0) std::swap(device[1], device[2]);
      path.moveTo(device[0]);
      path.lineTo(device[1]);
      path.lineTo(device[2]);
      path.closeSubpath();
    }
  flush();
  p.setPen(Qt::NoPen);
  Band_Fill_Brush(p, last_color);
}

void TQPainterSurface::Draw_Band(std::int64_t, std::span<const std::span<const TTriangle>> lists) {
  std::size_t total = 0;
  const TTriangle* last = nullptr;
  for (const std::span<const TTriangle>& list : lists) {
    total += list.size();
    if (!list.empty()) last = &list.back();
  }
  if (last == nullptr) return;
  QPainter& p = *m_canvas;
  if (Viewer_Smoothed_Page()) {
    Draw_Vector_Band(lists, last->color);
    return;
  }
  // Other vector devices (metafiles) are played back without smoothing and
  // keep every fragment as a fill of its own.
  if (p.paintEngine() == nullptr || p.paintEngine()->type() != QPaintEngine::Raster) {
    for (const std::span<const TTriangle>& list : lists)
      for (const TTriangle& fragment : list)
        plot_triangle(0, fragment.p1, fragment.p2, fragment.p3, 100, fragment.color, 0);
    return;
  }

  // Strips of rows are drawn apart only where that cannot change a pixel.
  QImage* image = Strip_Drawable_Image(p);
  const bool threaded = Render_Threads > 1 && total >= Band_Fill_Threaded_Fragments && image != nullptr;

  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(Qt::NoPen);

  const TBand_Fill_Mapper map(*this);
  if (!threaded) {
    // Each fragment is mapped and filled at once: nothing is kept, so a
    // band of millions of fragments needs no room of its own.
    TBand_Filler filler(p);
    for (const std::span<const TTriangle>& list : lists)
      for (const TTriangle& fragment : list) {
        platform::Clear_Wide_Vector_State();
        TBand_Fill_Polygon polygon;
        Map_Band_Fragment(map, fragment, polygon);
        filler.Fill(polygon);
      }
    // The painter is left as the last single fill would leave it.
    Band_Fill_Brush(p, last->color);
    return;
  }

  // The device polygons in the fragments' order; those without area keep no
  // corners. A band of a large map has millions: the room is the surface's,
  // taken in huge pages and faulted in on the threads when it grows, and
  // left unzeroed, as every polygon is written before it is read.
  if (!m_band_fill_room) m_band_fill_room = std::make_shared<TBand_Fill_Room>();
  TBand_Fill_Room& room = *m_band_fill_room;
  std::vector<TBand_Fill_Polygon, platform::TUninitialised_Allocator<TBand_Fill_Polygon>>& polygons = room.polygons;
  if (total > polygons.capacity()) {
    polygons.clear();
    platform::Reserve_Large(polygons, total);
    platform::Populate_Pages_On_Threads(polygons.data(), polygons.capacity() * sizeof(TBand_Fill_Polygon),
                                        Render_Threads);
  }
  polygons.resize(total);
  {
    // Portions of up to `chunk` fragments, none across two lists.
    constexpr std::size_t chunk = 8192;
    struct TPortion {
      const TTriangle* from;
      std::size_t count, at;
    };
    std::vector<TPortion> portions;
    std::size_t at = 0;
    for (const std::span<const TTriangle>& list : lists) {
      for (std::size_t k = 0; k < list.size(); k += chunk)
        portions.push_back(TPortion{list.data() + k, std::min(chunk, list.size() - k), at + k});
      at += list.size();
    }
    platform::Run_Portions_On_Threads(Render_Threads, portions.size(), [&](std::size_t c) {
      const TPortion& portion = portions[c];
      platform::Clear_Wide_Vector_State();
      for (std::size_t k = 0; k < portion.count; ++k)
        Map_Band_Fragment(map, portion.from[k], polygons[portion.at + k]);
    });
  }

  const std::int32_t height = image->height();
  const std::int32_t strips = (height + Band_Fill_Strip_Rows - 1) / Band_Fill_Strip_Rows;
  // The fragments of each strip in their order; a fragment reaching into
  // several strips is in each (with a row to spare on either side).
  auto strip_of = [&](std::int32_t row) { return std::clamp(row, 0, std::max(height - 1, 0)) / Band_Fill_Strip_Rows; };
  std::vector<std::size_t>& start = room.start;
  start.assign(static_cast<std::size_t>(strips) + 1, 0);
  for (const TBand_Fill_Polygon& polygon : polygons) {
    if (polygon.count == 0 || polygon.bottom + 1 < 0 || polygon.top - 1 >= height) continue;
    for (std::int32_t s = strip_of(polygon.top - 1); s <= strip_of(polygon.bottom + 1); ++s) ++start[s + 1];
  }
  for (std::int32_t s = 0; s < strips; ++s) start[s + 1] += start[s];
  std::vector<std::uint32_t, platform::TUninitialised_Allocator<std::uint32_t>>& members = room.members;
  if (start[strips] > members.capacity()) {
    members.clear();
    platform::Reserve_Large(members, start[strips]);
  }
  members.resize(start[strips]);
  std::vector<std::size_t> next(start.begin(), start.end() - 1);
  for (std::size_t k = 0; k < polygons.size(); ++k) {
    const TBand_Fill_Polygon& polygon = polygons[k];
    if (polygon.count == 0 || polygon.bottom + 1 < 0 || polygon.top - 1 >= height) continue;
    for (std::int32_t s = strip_of(polygon.top - 1); s <= strip_of(polygon.bottom + 1); ++s)
      members[next[s]++] = static_cast<std::uint32_t>(k);
  }

  const TStrip_Target target(p, *image);
  std::atomic<bool> failed{false};
  auto work = [&](std::size_t strip_index) {
    {
      const auto s = static_cast<std::int32_t>(strip_index);
      if (start[s] == start[s + 1]) return;
      const std::int32_t y0 = s * Band_Fill_Strip_Rows;
      TStrip_Painter strip(target, y0, std::min(Band_Fill_Strip_Rows, height - y0));
      if (!strip.Active()) {
        failed = true;
        return;
      }
      TBand_Filler filler(strip.Painter());
      for (std::size_t k = start[s]; k < start[s + 1]; ++k) filler.Fill(polygons[members[k]], y0);
    }
  };
  platform::Run_Portions_On_Threads(std::min(Render_Threads, strips), static_cast<std::size_t>(strips), work);
  // A strip without a painter is drawn again whole below; opaque fills in
  // the same order end in the same pixels whatever was drawn before.
  if (failed) {
    TBand_Filler filler(p);
    for (const TBand_Fill_Polygon& polygon : polygons) filler.Fill(polygon);
  }
  // The painter is left as the last single fill would leave it.
  Band_Fill_Brush(p, last->color);
}

namespace {

// The strips of rows the page is drawn in, and the lists of triangles the
// drawing works from: list s * bands + b holds, in triangle order, the
// triangles of band b that may reach strip s, and list off_image * bands + b
// those of band b off the image (cut and not drawn, so that the painter is
// left with the colour of the last fragment of all).
class TBand_Fill_Strips {
 public:
  TBand_Fill_Strips(const TOVSurface& surface, std::int32_t image_height, std::size_t band_count,
                    std::int32_t threads)
      : height(image_height),
        shift(Shift_For(image_height, threads)),
        rows(std::int32_t(1) << shift),
        bands(band_count),
        strips(static_cast<std::size_t>((image_height + rows - 1) / rows)),
        off_image(strips),
        keys((strips + 1) * band_count),
        m_surface(surface),
        m_per_unit(surface.VDpi / surface.Y_Scale),
        m_base(surface.PageHeight - surface.Margin.Bottom - 1 -
               surface.VDpi * (surface.vert_offset - surface.CurrView.Y_Min / surface.Y_Scale)) {}

  // The strip of a row, rows off the image taken to the nearest edge.
  std::size_t Strip_Of(std::int32_t row) const {
    return static_cast<std::size_t>(std::clamp(row, 0, height - 1) >> shift);
  }

  // The lists [s0, s1] a triangle goes to: the strips its fragments' rows
  // reach, with a row to spare on either side, as Draw_Band has them. The
  // corners of a bounded triangle's fragments lie within its y range but
  // for a few units in the last place, and rows fall or rise with y. The
  // rows of the y range are first estimated without Map_Y's division and
  // rounding, as a linear function of y, to within far less than the rows
  // to spare where the terms are not too large; only a triangle whose
  // estimate reaches across the edge of a strip is mapped exactly, its y
  // range widened far beyond the rounding of a cut. The others may reach
  // every row.
  void Lists_Of(const TBand_Reach& reach, std::size_t& s0, std::size_t& s1) const {
    constexpr double estimable = 1099511627776.0;  // 2^40
    constexpr double clamp = 2147483648.0;         // 2^31
    const double a = m_per_unit * reach.y_min, b = m_per_unit * reach.y_max;
    if (!reach.bounded || !(std::fabs(a) + std::fabs(b) + std::fabs(m_base) < estimable)) {
      s0 = 0;
      s1 = strips - 1;
      return;
    }
    const double low = std::clamp(m_base - std::max(a, b), -clamp, clamp);
    const double high = std::clamp(m_base - std::min(a, b), -clamp, clamp);
    std::int64_t top = static_cast<std::int64_t>(low) - 2, bottom = static_cast<std::int64_t>(high) + 2;
    auto strip_at = [&](std::int64_t row) {
      return Strip_Of(static_cast<std::int32_t>(std::clamp<std::int64_t>(row, -1, height)));
    };
    if (bottom + 1 >= 0 && top - 1 < height && strip_at(top - 1) != strip_at(bottom + 1)) {
      const double widen = (std::fabs(reach.y_min) + std::fabs(reach.y_max)) * 1e-12 + 1e-300;
      const std::int32_t y0 = m_surface.Map_Y(reach.y_min - widen), y1 = m_surface.Map_Y(reach.y_max + widen);
      top = std::min(y0, y1);
      bottom = std::max(y0, y1);
    }
    if (bottom + 1 < 0 || top - 1 >= height) {
      s0 = s1 = off_image;
      return;
    }
    s0 = strip_at(top - 1);
    s1 = strip_at(bottom + 1);
  }

  // The strips' rows, 2 to the power shift.
  const std::int32_t height, shift, rows;
  const std::size_t bands, strips, off_image, keys;

 private:
  // Rows per strip: the image in about six strips a thread, in a power of
  // two of at least the rows of the strips of single bands, so that a
  // row's strip is a shift, not a division. A triangle reaching across
  // the edge of two strips is cut and mapped in both, so taller strips
  // repeat less of that work (4.75 million list entries for the 4 million
  // triangles of a map 1122 rows high in strips of 32 rows, 4.56 million
  // in strips of 64, which draw it 7% faster on three threads); fewer
  // than about six a thread leave threads idle while the last are drawn.
  // Which pixels a strip paints does not depend on its rows.
  static std::int32_t Shift_For(std::int32_t height, std::int32_t threads) {
    const std::int64_t strips = std::int64_t(std::max(threads, 1)) * 6;
    const std::int64_t rows = (std::int64_t(height) + strips - 1) / strips;
    std::int32_t shift = std::countr_zero(static_cast<std::uint32_t>(Band_Fill_Strip_Rows));
    while (shift < 30 && (std::int64_t(1) << shift) < rows) ++shift;
    return shift;
  }

  const TOVSurface& m_surface;
  const double m_per_unit, m_base;
};

// A band list holds its triangles in rising order, and most follow the one
// before at a distance of a few: each is coded as that distance, in as few
// bytes of seven bits as it needs (the eighth bit says that one more
// follows), shifted up one bit; a triangle whose list part starts with it
// is coded whole, its low bit set. A map's four million list entries take
// a byte or two each instead of four.
std::size_t Listed_Bytes(std::uint64_t value) {
  std::size_t bytes = 1;
  while (value >= 0x80) {
    value >>= 7;
    ++bytes;
  }
  return bytes;
}

std::uint64_t Listed_Value(std::int64_t before, std::uint32_t k) {
  return before < 0 ? (std::uint64_t(k) << 1) | 1 : std::uint64_t(k - static_cast<std::uint32_t>(before)) << 1;
}

void Put_Listed(std::uint8_t* out, std::size_t& at, std::uint64_t value) {
  while (value >= 0x80) {
    out[at++] = static_cast<std::uint8_t>(value | 0x80);
    value >>= 7;
  }
  out[at++] = static_cast<std::uint8_t>(value);
}

// The next triangle of a list from its code at `at`, after triangle k.
std::uint32_t Next_Listed(const std::uint8_t* in, std::size_t& at, std::uint32_t k) {
  std::uint64_t value = 0;
  for (int shift = 0;; shift += 7) {
    const std::uint8_t byte = in[at++];
    value |= std::uint64_t(byte & 0x7F) << shift;
    if ((byte & 0x80) == 0) break;
  }
  return (value & 1) ? static_cast<std::uint32_t>(value >> 1) : k + static_cast<std::uint32_t>(value >> 1);
}

// Fills room.start (where every list's code starts, and the end) and
// room.coded (the lists one after the other). Counted and placed in chunks
// of triangles, each chunk's part of a list after those of the chunks
// before it, so that every list is in triangle order however many threads
// did the work. The placing asks the fill again for what the count found:
// a record of it, four bytes a triangle, was the largest buffer of a map's
// picture, and the second asking costs little beside the drawing.
void Band_Fill_Lists(const TBand_Fill_Strips& page, const TBand_Fill_Source& fill, std::int32_t threads,
                     TBand_Fill_Room& room) {
  const std::size_t triangles = fill.Triangles(), bands = page.bands, keys = page.keys;
  const std::size_t chunks =
      threads > 1 ? std::clamp<std::size_t>(triangles / 32768, 1, static_cast<std::size_t>(threads) * 4) : 1;
  const std::size_t chunk = (triangles + chunks - 1) / chunks;
  constexpr std::size_t batch = 512;
  // Calls enter(key, k) for each list of each triangle k of chunk c in
  // order: the strips its fragments' rows reach, for each of its bands.
  auto each_entry = [&](std::size_t c, auto&& enter) {
    platform::Clear_Wide_Vector_State();
    TBand_Reach reach[batch];
    const std::size_t end = std::min(triangles, (c + 1) * chunk);
    for (std::size_t from = c * chunk; from < end; from += batch) {
      const std::size_t count = std::min(batch, end - from);
      fill.Reach(from, count, reach);
      for (std::size_t k = 0; k < count; ++k) {
        const TBand_Reach& r = reach[k];
        const std::size_t last = std::min<std::size_t>(r.last, bands);
        if (r.first >= last) continue;
        std::size_t s0 = 0, s1 = 0;
        page.Lists_Of(r, s0, s1);
        for (std::size_t s = s0; s <= s1; ++s)
          for (std::size_t b = r.first; b < last; ++b) enter(s * bands + b, static_cast<std::uint32_t>(from + k));
      }
    }
  };
  std::vector<std::vector<std::size_t>> next(chunks);
  platform::Run_Portions_On_Threads(threads, chunks, [&](std::size_t c) {
    std::vector<std::size_t>& counted = next[c];
    counted.assign(keys, 0);
    std::vector<std::int64_t> before(keys, -1);
    each_entry(c, [&](std::size_t key, std::uint32_t k) {
      counted[key] += Listed_Bytes(Listed_Value(before[key], k));
      before[key] = k;
    });
  });
  std::vector<std::size_t>& start = room.start;
  start.assign(keys + 1, 0);
  for (std::size_t key = 0; key < keys; ++key) {
    std::size_t at = start[key];
    for (std::size_t c = 0; c < chunks; ++c) {
      const std::size_t counted = next[c][key];
      next[c][key] = at;
      at += counted;
    }
    start[key + 1] = at;
  }
  auto& coded = room.coded;
  if (start[keys] > coded.capacity()) {
    coded.clear();
    coded.shrink_to_fit();
    platform::Reserve_Large(coded, start[keys]);
    platform::Populate_Pages_On_Threads(coded.data(), coded.capacity(), threads);
  }
  coded.resize(start[keys]);
  platform::Run_Portions_On_Threads(threads, chunks, [&](std::size_t c) {
    std::vector<std::size_t>& place = next[c];
    std::vector<std::int64_t> before(keys, -1);
    each_entry(c, [&](std::size_t key, std::uint32_t k) {
      Put_Listed(coded.data(), place[key], Listed_Value(before[key], k));
      before[key] = k;
    });
  });
}

// The drawing of the listed triangles: each strip on a painter of its own,
// band after band, each band's fragments in the order of its triangles, so
// that in every strip the fills come in the order plot_band_triangles of
// one band after the other gives them.
class TBand_Fill_Drawing {
 public:
  TBand_Fill_Drawing(const TBand_Fill_Strips& page, const TBand_Fill_Source& fill, const TBand_Fill_Room& room,
                     const TStrip_Target& target, const TBand_Fill_Mapper& map)
      : m_page(page), m_fill(fill), m_room(room), m_target(target), m_map(map), m_last(page.keys) {}

  // Every strip with entries, on up to `threads` threads; false when Qt
  // gave a strip no painter.
  bool Draw(std::int32_t threads) {
    std::atomic<bool> failed{false};
    platform::Run_Portions_On_Threads(threads, m_page.strips + 1, [&](std::size_t s) {
      if (!Draw_Strip(s)) failed = true;
    });
    return !failed;
  }

  // The colour of the last fragment of the last band that gave any, as the
  // last single fill would leave the painter; none when no band did.
  std::optional<TColor> Last_Color() const {
    for (std::size_t b = m_page.bands; b-- > 0;) {
      const TLast* found = nullptr;
      for (std::size_t s = 0; s <= m_page.strips; ++s) {
        const TLast& candidate = m_last[s * m_page.bands + b];
        if (candidate.triangle >= 0 && (found == nullptr || candidate.triangle > found->triangle)) found = &candidate;
      }
      if (found != nullptr) return found->color;
    }
    return std::nullopt;
  }

 private:
  // For each list and band, the last triangle that gave fragments and the
  // colour of its last one.
  struct TLast {
    std::int64_t triangle = -1;
    TColor color = 0;
  };

  // The lists of strip s; the strip off the image is cut for the colours
  // alone. False when Qt gives the strip no painter.
  bool Draw_Strip(std::size_t s) {
    const std::vector<std::size_t>& start = m_room.start;
    const std::uint8_t* coded = m_room.coded.data();
    const std::size_t bands = m_page.bands;
    if (start[s * bands] == start[(s + 1) * bands]) return true;
    std::optional<TStrip_Painter> strip;
    const auto y0 = static_cast<std::int32_t>(s) * m_page.rows;
    if (s != m_page.off_image) {
      strip.emplace(m_target, y0, std::min(m_page.rows, m_page.height - y0));
      if (!strip->Active()) return false;
    }
    std::optional<TBand_Filler> filler;
    if (strip) filler.emplace(strip->Painter());
    // A run of triangles is cut, its fragments mapped, and those in the
    // strip filled, each step over the whole run: mapping between the
    // painter's fills costs several times as much.
    constexpr std::size_t run = 256;
    TColorTriangles fragments;
    std::vector<TBand_Fill_Polygon> polygons;
    for (std::size_t b = 0; b < bands; ++b) {
      const std::size_t key = s * bands + b;
      std::uint32_t k = 0;
      for (std::size_t at = start[key]; at < start[key + 1];) {
        platform::Clear_Wide_Vector_State();
        fragments.clear();
        std::int64_t giving = -1;
        for (std::size_t f = 0; f < run && at < start[key + 1]; ++f) {
          k = Next_Listed(coded, at, k);
          const std::size_t before = fragments.size();
          m_fill.Cut(b, k, fragments);
          if (fragments.size() > before) giving = k;
        }
        if (giving < 0) continue;
        m_last[key] = TLast{giving, fragments.back().color};
        if (filler) Fill_Run(fragments, s, y0, *filler, polygons);
      }
    }
    return true;
  }

  // Maps a run's fragments and fills those that reach strip s, whose top
  // row is y0; `polygons` is room kept from run to run.
  void Fill_Run(const TColorTriangles& fragments, std::size_t s, std::int32_t y0, TBand_Filler& filler,
                std::vector<TBand_Fill_Polygon>& polygons) const {
    polygons.resize(fragments.size());
    for (std::size_t f = 0; f < fragments.size(); ++f) Map_Band_Fragment(m_map, fragments[f], polygons[f]);
    for (const TBand_Fill_Polygon& polygon : polygons) {
      if (polygon.count == 0 || polygon.bottom + 1 < 0 || polygon.top - 1 >= m_page.height) continue;
      if (m_page.Strip_Of(polygon.top - 1) <= s && s <= m_page.Strip_Of(polygon.bottom + 1)) filler.Fill(polygon, y0);
    }
  }

  const TBand_Fill_Strips& m_page;
  const TBand_Fill_Source& m_fill;
  const TBand_Fill_Room& m_room;
  const TStrip_Target& m_target;
  const TBand_Fill_Mapper& m_map;
  // Each strip writes the entries of its own lists only.
  std::vector<TLast> m_last;
};

}  // namespace

bool TQPainterSurface::plot_band_fill(std::int64_t, const TBand_Fill_Source& fill) {
  const std::size_t triangles = fill.Triangles(), bands = fill.Bands();
  // On one thread the bands are drawn in turn: the lists cost more than the
  // strips save there.
  if (Render_Threads < 2 || triangles < Band_Fill_Threaded_Fragments || triangles > UINT32_MAX || bands == 0)
    return false;
  QPainter& p = *m_canvas;
  QImage* image = Strip_Drawable_Image(p);
  if (image == nullptr || image->height() <= 0) return false;

  // The page is drawn in strips of rows, each strip band after band; a
  // triangle is listed, by band, for each strip that its fragments may
  // reach.
  const std::int32_t threads = std::max(Render_Threads, 1);
  const TBand_Fill_Strips page(*this, image->height(), bands, threads);
  if (!m_band_fill_room) m_band_fill_room = std::make_shared<TBand_Fill_Room>();
  TBand_Fill_Room& room = *m_band_fill_room;
  Band_Fill_Lists(page, fill, threads, room);
  if (room.start[page.keys] == 0) return true;

  const TStrip_Target target(p, *image);
  const TBand_Fill_Mapper map(*this);
  TBand_Fill_Drawing drawing(page, fill, room, target, map);
  // Opaque fills in the same order end in the same pixels whatever was
  // drawn before: the caller draws the whole fill again band by band.
  if (!drawing.Draw(threads)) return false;
  // The painter is left as the last single fill would leave it.
  if (const std::optional<TColor> color = drawing.Last_Color()) {
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(Qt::NoPen);
    Band_Fill_Brush(p, *color);
  }
  return true;
}
