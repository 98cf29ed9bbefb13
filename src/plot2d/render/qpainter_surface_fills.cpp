#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <span>

#include "platform/errors/ov_error.h"
#include "core/value_lists.h"
#include "graphics_tables/canvas.h"
#include "graphics_tables/pattern.h"
#include "graphics_tables/pattern_list.h"
#include "graphics_tables/raster_image.h"
#include "graphics_tables/render/qpainter_canvas.h"
#include "graphics_tables/render/raster_drawing.h"
#include "plot2d/render/qpainter_surface.h"

namespace {

// Lends a pattern of the program-wide list a canvas and colours while it
// draws, and takes them back afterwards.
class TPatternOnCanvas {
 public:
  TPatternOnCanvas(TPattern& pattern, TOvCanvas& canvas, TColor foreground, std::int32_t thickness)
      : m_pattern(pattern),
        m_canvas(pattern.Canvas),
        m_foreground(pattern.Foreground),
        m_background(pattern.Background),
        m_factor(pattern.LineFactor) {
    pattern.Canvas = &canvas;
    pattern.Foreground = foreground;
    pattern.Background = clWhite;
    pattern.LineFactor = thickness;
  }
  ~TPatternOnCanvas() {
    m_pattern.Canvas = m_canvas;
    m_pattern.Foreground = m_foreground;
    m_pattern.Background = m_background;
    m_pattern.LineFactor = m_factor;
  }
  TPatternOnCanvas(const TPatternOnCanvas&) = delete;
  TPatternOnCanvas& operator=(const TPatternOnCanvas&) = delete;

 private:
  TPattern& m_pattern;
  TOvCanvas* m_canvas;
  TColor m_foreground, m_background;
  std::int32_t m_factor;
};

// The grid value start + k * step (k whole) that is the largest not above
// (down) or the smallest not below (up) the limit.
double Snap_To_Grid(double start, double step, double limit, bool up) {
  const double k = (limit - start) / step;
  return start + (up ? std::ceil(k) : std::floor(k)) * step;
}

}  // namespace

// The pattern's cells are laid on a grid anchored at the page, so the
// patterns of neighbouring polygons line up, and are clipped by the
// polygon. Cells are sized from the plot's reference length (the diagonal
// of its extents, or of the project box when the pattern scale is set by
// hand), so patterns keep their look whatever the zoom.
void TQPainterSurface::plot_patternfill(std::int64_t, std::uint32_t count, const xy_type* vertices,
                                        const pattern_rec& pattern_style, const Rectangle_Type& Bounds) {
  if (count < 3) return;
  const QPolygon& points = Device_Points(vertices, count);
  double L, hs = 1, vs = 1;
  if (Header.imbedded_dimensions && Header.manual_pattern_scaling) {
    const TProjectDimensions& d = Header.ProjectDimensions;
    L = std::sqrt((d.x_max - d.x_min) * (d.x_max - d.x_min) + (d.y_max - d.y_min) * (d.y_max - d.y_min) +
                  (d.z_max - d.z_min) * (d.z_max - d.z_min));
    hs = horz_pattern_scaler;
    vs = vert_pattern_scaler;
  } else {
    L = std::sqrt((Header.X_Min - Header.x_max) * (Header.X_Min - Header.x_max) +
                  (Header.y_min - Header.y_max) * (Header.y_min - Header.y_max));
  }
  const double screen = Screen_Pixels_Per_Inch();
  const double d = pattern_style.Size * 0.001 * L;
  const double ph = d * hs * HDpi / screen;
  const double pv = d / VertExag * vs * VDpi / screen;
  double X0 = -Margin.Left * X_Scale + Header.X_Min;
  double X1 = (static_cast<double>(PageWidth) / HDpi - Margin.Left) * X_Scale + Header.X_Min;
  double Y0 = -Margin.Bottom * Y_Scale + Header.y_min;
  double Y1 = (static_cast<double>(PageHeight) / VDpi - Margin.Bottom) * Y_Scale + Header.y_min;
  if (pattern_style.Number < 0 || pattern_style.Number > 1000) return;
  TPatternList& patterns = Global_Pattern_List();
  if (pattern_style.Number >= patterns.Count()) return;
  TPattern& pattern = *patterns.GetItem(pattern_style.Number);
  if (pattern.Empty()) return;
  if (pattern.Size.X == 0 && pattern.Size.Y == 0) pattern.GetSize();
  const double fx = pattern.Size.X * ph * 0.025, fy = pattern.Size.Y * pv * 0.025;
  if (std::fabs(fx) <= 1E-7 || std::fabs(fy) <= 1E-7) return;
  X0 = Snap_To_Grid(X0, fx, Bounds.X_Min, false);
  X1 = Snap_To_Grid(X1, fx, Bounds.X_Max, true);
  Y0 = Snap_To_Grid(Y0, fy, Bounds.Y_Min, false);
  Y1 = Snap_To_Grid(Y1, fy, Bounds.Y_Max, true);

  QPainter& p = *m_canvas;
  p.save();
  QPainterPath region;
  region.setFillRule(Qt::WindingFill);
  region.addPolygon(QPolygonF(points));
  p.setClipPath(region, Qt::IntersectClip);
  try {
    TQPainterCanvas canvas(p, HDpi, VDpi);
    TPatternOnCanvas lent(pattern, canvas, pattern_style.Foreground, pattern_style.Thickness);
    const int cw = std::max(1, static_cast<int>(std::lround(screen * fx / X_Scale)));
    const int ch = std::max(1, static_cast<int>(std::lround(screen * fy / Y_Scale)));
    const int top = Map_Y(Y1), bottom = Map_Y(Y0), left = Map_X(X0), right = Map_X(X1);
    // Cells wholly off the page would draw nothing: start at the first row
    // and column that reach it.
    const int first_row = top + std::max(0, (0 - top) / ch) * ch;
    const int first_column = left + std::max(0, (0 - left) / cw) * cw;
    for (int y = first_row; y < bottom && y < PageHeight; y += ch)
      for (int x = first_column; x < right && x < PageWidth; x += cw) pattern.Draw(TRect{x, y, cw, y + ch}, false);
  } catch (...) {
    p.restore();
    throw;
  }
  p.restore();
}

void TQPainterSurface::plot_colorcon_triangles(std::int64_t alayer, const TColorTriangles& Triangles,
                                               std::uint8_t Opacity, TColor TranspColor, const Rectangle_Type& r) {
  if (Opacity >= 100) {
    // On a PDF or SVG page the triangles of a colour ramp (a legend's cells)
    // are drawn as a band's fragments are, so that no seam shows between them.
    if (Viewer_Smoothed_Page() && !Triangles.empty()) {
      TColorTriangles shown;
      for (const TTriangle& t : Triangles)
        if (TranspColor == -1 || (t.color & 0xFFFFFF) != (TranspColor & 0xFFFFFF)) shown.push_back(t);
      const std::span<const TTriangle> list(shown);
      if (!shown.empty()) Draw_Vector_Band(std::span<const std::span<const TTriangle>>(&list, 1), shown.back().color);
      return;
    }
    TOVBaseSurface::plot_colorcon_triangles(alayer, Triangles, Opacity, TranspColor, r);
    return;
  }
  Blended_Triangles(Triangles, Opacity, TranspColor, r);
}

std::int32_t Blended_Tile_Rows(std::int32_t W, std::int32_t H) {
  constexpr std::int64_t Tile_Pixels = 49152000;
  return static_cast<std::int64_t>(W) * H > Tile_Pixels ? static_cast<std::int32_t>(Tile_Pixels / W) : H;
}

// Blended fills go through off-screen ARGB tiles of whole rows, at most
// 49,152,000 pixels each, so that a large print never needs one bitmap of
// the whole page.
void TQPainterSurface::Blended_Triangles(const TColorTriangles& Triangles, std::uint8_t Opacity, TColor TranspColor,
                                         const Rectangle_Type& r) {
  const int left = Map_X(r.X_Min), top = Map_Y(r.Y_Max), right = Map_X(r.X_Max), bottom = Map_Y(r.Y_Min);
  const int W = right - left, H = bottom - top;
  if (W <= 0 || H <= 0) return;
  const double sx = W / (r.X_Max - r.X_Min), sy = H / (r.Y_Max - r.Y_Min);
  const int T = Blended_Tile_Rows(W, H);
  const int alpha = MulDiv(Opacity, 255, 100);
  int n = 1;
  for (int t = top; t < bottom; t += T, ++n) {
    const int height = t + T > bottom ? bottom - t : T;
    QImage tile(W, height, QImage::Format_ARGB32);
    if (tile.isNull())
      throw EOvError("Out of memory - Unable to create tile " + std::to_string(n) + " (" + std::to_string(W) + " x " +
                     std::to_string(height) + ").");
    tile.fill(Qt::transparent);
    {
      QPainter painter(&tile);
      painter.setPen(Qt::NoPen);
      for (const TTriangle& triangle : Triangles) {
        QColor color = To_QColor(triangle.color);
        const bool transparent = TranspColor != -1 && (triangle.color & 0xFFFFFF) == (TranspColor & 0xFFFFFF);
        color.setAlpha(transparent ? 0 : alpha);
        painter.setBrush(color);
        auto px = [&](const xy_type& v) {
          return QPoint(static_cast<int>(std::nearbyint((v.x - r.X_Min) * sx)),
                        bottom - t - static_cast<int>(std::nearbyint((v.y - r.Y_Min) * sy)));
        };
        const QPoint corners[3] = {px(triangle.p1), px(triangle.p2), px(triangle.p3)};
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawPolygon(corners, 3);
      }
    }
    m_canvas->drawImage(QPoint(left, t), tile);
  }
}

void TQPainterSurface::plot_raster(std::int64_t, const xy_type* vertices, TOvGraphic& raster, bool Stretch,
                                   std::uint8_t Opacity, TColor TranspColor) {
  const double x0 = std::min(vertices[0].x, vertices[1].x), x1 = std::max(vertices[0].x, vertices[1].x);
  const double y0 = std::min(vertices[0].y, vertices[1].y), y1 = std::max(vertices[0].y, vertices[1].y);
  const TRect rect{Map_X(x0), Map_Y(y1), Map_X(x1), Map_Y(y0)};
  if (rect.Top >= PageHeight || rect.Bottom <= 0 || rect.Left >= PageWidth || rect.Right <= 0) return;
  TOvGraphic copy(raster);
  TRect used{};
  Draw_Graphic_Blended(*m_canvas, copy, rect, Stretch, Opacity, TranspColor, used);
}
