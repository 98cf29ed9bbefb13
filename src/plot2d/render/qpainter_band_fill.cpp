#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QRegion>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "graphics_tables/render/qpainter_canvas.h"
#include "plot2d/render/qpainter_surface.h"
#include "platform/large_buffers.h"
#include "platform/portion_threads.h"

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

// Fills device polygons in turn on one painter, setting the brush only when
// the colour changes, as consecutive fragments of a band mostly share it.
class TBand_Filler {
 public:
  explicit TBand_Filler(QPainter& painter) : m_painter(painter) {}
  // Fills the polygon moved up by `rows`; one without area is passed over.
  void Fill(const TBand_Fill_Polygon& polygon, std::int32_t rows = 0) {
    if (polygon.count == 0) return;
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
  QPainter& m_painter;
  bool m_have_brush = false;
  TColor m_brush = 0;
};

// Rows per strip of the threaded drawing: each thread draws whole strips.
constexpr std::int32_t Band_Fill_Strip_Rows = 32;
// Bands of fewer fragments are not worth the threads.
constexpr std::size_t Band_Fill_Threaded_Fragments = 4096;

// A fragment's device polygon: its corners as Map_Vertices gives them, or
// none when it has no area. Map_Vertices drops a corner equal to the one
// before it, and a triangle with such a corner has no area, so the three
// mapped corners are kept or dropped together on the sign of their cross
// product alone: no branch on the data, which a map's fragments of a pixel
// or less would mispredict at every other corner. Every field is written,
// as the threaded drawing's room is not cleared between bands.
void Map_Band_Fragment(const TOVSurface& surface, const TTriangle& fragment, TBand_Fill_Polygon& polygon) {
  const xy_type* corner[3] = {&fragment.p1, &fragment.p2, &fragment.p3};
  for (std::int32_t c = 0; c < 3; ++c) {
    polygon.x[c] = surface.Map_X(corner[c]->x);
    polygon.y[c] = surface.Map_Y(corner[c]->y);
  }
  polygon.color = fragment.color;
  polygon.count = 3;
  if (!Band_Fill_Has_Area(polygon)) polygon.count = 0;
  polygon.top = std::min({polygon.y[0], polygon.y[1], polygon.y[2]});
  polygon.bottom = std::max({polygon.y[0], polygon.y[1], polygon.y[2]});
}

}  // namespace

// The device polygons of the band being drawn on threads and each strip's
// list of them.
struct TBand_Fill_Room {
  std::vector<TBand_Fill_Polygon, platform::TUninitialised_Allocator<TBand_Fill_Polygon>> polygons;
  std::vector<std::uint32_t, platform::TUninitialised_Allocator<std::uint32_t>> members;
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

void TQPainterSurface::Draw_Band(std::int64_t alayer, std::span<const std::span<const TTriangle>> lists) {
  std::size_t total = 0;
  const TTriangle* last = nullptr;
  for (const std::span<const TTriangle>& list : lists) {
    total += list.size();
    if (!list.empty()) last = &list.back();
  }
  if (last == nullptr) return;
  QPainter& p = *m_canvas;
  // Vector devices (PDF, SVG, metafiles) write every fill and every change
  // of the painter's state into their files: they get each fragment as a fill
  // of its own, as before.
  if (p.paintEngine() == nullptr || p.paintEngine()->type() != QPaintEngine::Raster) {
    for (const std::span<const TTriangle>& list : lists)
      for (const TTriangle& fragment : list)
        plot_triangle(alayer, fragment.p1, fragment.p2, fragment.p3, 100, fragment.color, 0);
    return;
  }

  // Strips of rows are drawn apart only where that cannot change a pixel:
  // an opaque fill straight onto the image's own memory, without a
  // transformation, so that each strip's painter sees the same geometry
  // moved by whole rows and the strips' pixels do not overlap.
  auto* image = dynamic_cast<QImage*>(p.device());
  const bool threaded = Render_Threads > 1 && total >= Band_Fill_Threaded_Fragments && image != nullptr &&
                        (image->format() == QImage::Format_RGB32 ||
                         image->format() == QImage::Format_ARGB32_Premultiplied) &&
                        image->devicePixelRatio() == 1.0 && p.deviceTransform().isIdentity() &&
                        p.compositionMode() == QPainter::CompositionMode_SourceOver && p.opacity() == 1.0;

  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(Qt::NoPen);

  if (!threaded) {
    // Each fragment is mapped and filled at once: nothing is kept, so a
    // band of millions of fragments needs no room of its own.
    TBand_Filler filler(p);
    for (const std::span<const TTriangle>& list : lists)
      for (const TTriangle& fragment : list) {
        TBand_Fill_Polygon polygon;
        Map_Band_Fragment(*this, fragment, polygon);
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
      for (std::size_t k = 0; k < portion.count; ++k)
        Map_Band_Fragment(*this, portion.from[k], polygons[portion.at + k]);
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

  const bool clipped = p.hasClipping();
  const QRegion clip = clipped ? p.clipRegion() : QRegion();
  uchar* bits = const_cast<uchar*>(image->constBits());
  const qsizetype line = image->bytesPerLine();
  const QImage::Format format = image->format();
  const std::int32_t width = image->width();
  std::atomic<bool> failed{false};
  auto work = [&](std::size_t strip_index) {
    {
      const auto s = static_cast<std::int32_t>(strip_index);
      if (start[s] == start[s + 1]) return;
      const std::int32_t y0 = s * Band_Fill_Strip_Rows;
      const std::int32_t rows = std::min(Band_Fill_Strip_Rows, height - y0);
      QImage view(bits + y0 * line, width, rows, line, format);
      QPainter strip(&view);
      if (!strip.isActive()) {
        failed = true;
        return;
      }
      strip.setRenderHint(QPainter::Antialiasing, false);
      strip.setPen(Qt::NoPen);
      if (clipped) strip.setClipRegion(clip.translated(0, -y0));
      TBand_Filler filler(strip);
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
