#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QRegion>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <vector>

#include "graphics_tables/render/qpainter_canvas.h"
#include "plot2d/render/qpainter_surface.h"
#include "platform/large_buffers.h"
#include "platform/portion_threads.h"

namespace {

// One band fragment in device pixels: its corners with consecutive repeats
// dropped, as every single fill maps them, and the rows it spans.
struct TBand_Fill_Polygon {
  QPoint corner[3];
  std::int32_t count = 0;
  std::int32_t top = 0, bottom = 0;
  TColor color = 0;
};

// The raster engine paints no pixel for a polygon of zero area (fewer than
// three corners, or all on one line); such fragments are passed over.
bool Band_Fill_Has_Area(const TBand_Fill_Polygon& polygon) {
  if (polygon.count < 3) return false;
  const QPoint& a = polygon.corner[0];
  const std::int64_t ux = polygon.corner[1].x() - a.x(), uy = polygon.corner[1].y() - a.y();
  const std::int64_t vx = polygon.corner[2].x() - a.x(), vy = polygon.corner[2].y() - a.y();
  return ux * vy - uy * vx != 0;
}

// The brush of one fill: the colour, opaque.
void Band_Fill_Brush(QPainter& painter, TColor color) {
  QColor fill = To_QColor(color);
  fill.setAlpha(255);
  painter.setBrush(fill);
}

// Rows per strip of the threaded drawing: each thread draws whole strips.
constexpr std::int32_t Band_Fill_Strip_Rows = 32;
// Bands of fewer fragments are not worth the threads.
constexpr std::size_t Band_Fill_Threaded_Fragments = 4096;

}  // namespace

void TQPainterSurface::plot_band_triangles(std::int64_t alayer, const TColorTriangles& fragments) {
  if (fragments.empty()) return;
  QPainter& p = *m_canvas;
  // Vector devices (PDF, SVG, metafiles) write every fill and every change
  // of the painter's state into their files: they get each fragment as a fill
  // of its own, as before.
  if (p.paintEngine() == nullptr || p.paintEngine()->type() != QPaintEngine::Raster) {
    TOVBaseSurface::plot_band_triangles(alayer, fragments);
    return;
  }

  // Strips of rows are drawn apart only where that cannot change a pixel:
  // an opaque fill straight onto the image's own memory, without a
  // transformation, so that each strip's painter sees the same geometry
  // moved by whole rows and the strips' pixels do not overlap.
  auto* image = dynamic_cast<QImage*>(p.device());
  const bool threaded = Render_Threads > 1 && fragments.size() >= Band_Fill_Threaded_Fragments && image != nullptr &&
                        (image->format() == QImage::Format_RGB32 ||
                         image->format() == QImage::Format_ARGB32_Premultiplied) &&
                        image->devicePixelRatio() == 1.0 && p.deviceTransform().isIdentity() &&
                        p.compositionMode() == QPainter::CompositionMode_SourceOver && p.opacity() == 1.0;

  // The device polygons in the fragments' order; those without area keep no
  // corners. A band of a large map has millions: their room takes huge pages,
  // and with threads its pages are faulted in on the threads first.
  std::vector<TBand_Fill_Polygon> polygons;
  platform::Reserve_Large(polygons, fragments.size());
  if (threaded) platform::Populate_Pages_On_Threads(polygons.data(), fragments.size() * sizeof(TBand_Fill_Polygon), Render_Threads);
  polygons.resize(fragments.size());
  auto map_fragments = [&](std::size_t from, std::size_t to) {
    for (std::size_t k = from; k < to; ++k) {
      const TTriangle& fragment = fragments[k];
      const xy_type vertices[3] = {fragment.p1, fragment.p2, fragment.p3};
      TBand_Fill_Polygon& polygon = polygons[k];
      polygon.color = fragment.color;
      Map_Vertices(vertices, 3, [&polygon](std::int32_t x, std::int32_t y) {
        polygon.corner[polygon.count++] = QPoint(x, y);
      });
      if (!Band_Fill_Has_Area(polygon)) {
        polygon.count = 0;
        continue;
      }
      polygon.top = std::min({polygon.corner[0].y(), polygon.corner[1].y(), polygon.corner[2].y()});
      polygon.bottom = std::max({polygon.corner[0].y(), polygon.corner[1].y(), polygon.corner[2].y()});
    }
  };
  if (threaded) {
    constexpr std::size_t chunk = 8192;
    const std::size_t chunks = (fragments.size() + chunk - 1) / chunk;
    platform::Run_Portions_On_Threads(Render_Threads, chunks, [&](std::size_t c) {
      map_fragments(c * chunk, std::min(fragments.size(), (c + 1) * chunk));
    });
  } else {
    map_fragments(0, fragments.size());
  }

  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(Qt::NoPen);

  bool drawn = false;
  if (threaded) {
    const std::int32_t height = image->height();
    const std::int32_t strips = (height + Band_Fill_Strip_Rows - 1) / Band_Fill_Strip_Rows;
    // The fragments of each strip in their order; a fragment reaching into
    // several strips is in each (with a row to spare on either side).
    auto strip_of = [&](std::int32_t row) {
      return std::clamp(row, 0, std::max(height - 1, 0)) / Band_Fill_Strip_Rows;
    };
    std::vector<std::size_t> start(static_cast<std::size_t>(strips) + 1, 0);
    for (const TBand_Fill_Polygon& polygon : polygons) {
      if (polygon.count == 0 || polygon.bottom + 1 < 0 || polygon.top - 1 >= height) continue;
      for (std::int32_t s = strip_of(polygon.top - 1); s <= strip_of(polygon.bottom + 1); ++s) ++start[s + 1];
    }
    for (std::int32_t s = 0; s < strips; ++s) start[s + 1] += start[s];
    std::vector<std::uint32_t> members(start[strips]);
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
        bool have_brush = false;
        TColor brush = 0;
        for (std::size_t k = start[s]; k < start[s + 1]; ++k) {
          const TBand_Fill_Polygon& polygon = polygons[members[k]];
          if (!have_brush || polygon.color != brush) {
            Band_Fill_Brush(strip, polygon.color);
            brush = polygon.color;
            have_brush = true;
          }
          QPoint moved[3];
          for (std::int32_t c = 0; c < polygon.count; ++c) moved[c] = polygon.corner[c] - QPoint(0, y0);
          strip.drawPolygon(moved, polygon.count, Qt::OddEvenFill);
        }
      }
    };
    platform::Run_Portions_On_Threads(std::min(Render_Threads, strips), static_cast<std::size_t>(strips), work);
    // A strip without a painter is drawn again whole below; opaque fills in
    // the same order end in the same pixels whatever was drawn before.
    drawn = !failed;
  }
  if (!drawn) {
    bool have_brush = false;
    TColor brush = 0;
    for (const TBand_Fill_Polygon& polygon : polygons) {
      if (polygon.count == 0) continue;
      if (!have_brush || polygon.color != brush) {
        Band_Fill_Brush(p, polygon.color);
        brush = polygon.color;
        have_brush = true;
      }
      p.drawPolygon(polygon.corner, polygon.count, Qt::OddEvenFill);
    }
  }
  // The painter is left as the last single fill would leave it.
  Band_Fill_Brush(p, fragments.back().color);
}
