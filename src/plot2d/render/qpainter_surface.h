#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPolygon>
#include <QRawFont>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <tuple>
#include <vector>

#include "plot2d/ov_surface.h"

class QPainter;
struct TBand_Fill_Room;

// The device pixels of plot coordinates, as the surface's Map_X and Map_Y
// give them, for the millions of corners of a colour fill's fragments:
// mostly without a division.
class TBand_Fill_Mapper {
 public:
  // Far inside what device coordinates hold (Map_X and Map_Y clamp there).
  static constexpr double Mapped_Limit = 536870912.0;  // 2^29

  explicit TBand_Fill_Mapper(const TOVSurface& surface);
  std::int32_t X(double x) const {
    std::int32_t pixel = 0;
    return Product_X(x, pixel) ? pixel : m_surface.Map_X(x);
  }
  std::int32_t Y(double y) const {
    std::int32_t pixel = 0;
    return Product_Y(y, pixel) ? pixel : m_surface.Map_Y(y);
  }
  // The pixel of x or y from the product, and true, where the product
  // settles it; else false, with a pixel to be thrown away. Inline and
  // without a branch on the value: a fragment's six corners are mapped
  // together and their arithmetic overlaps, and the few instructions each
  // are most of the drawing of a map's bands.
  bool Product_X(double x, std::int32_t& pixel) const {
    const double f = ((x - m_x_min) * m_x_reciprocal + m_horz_offset) * m_hdpi;
    std::int64_t whole = 0;
    const bool settled = Settled(f, m_x_bound, whole);
    // Rounded up: the whole number below f, plus one.
    pixel = static_cast<std::int32_t>(whole - (f < static_cast<double>(whole)) + 1);
    return settled;
  }
  bool Product_Y(double y, std::int32_t& pixel) const {
    const double g = m_vdpi * ((y - m_y_min) * m_y_reciprocal + m_vert_offset);
    std::int64_t whole = 0;
    const bool settled = Settled(g, m_y_bound, whole);
    const std::int64_t row = m_bottom - whole - 1;
    pixel = static_cast<std::int32_t>(std::clamp<std::int64_t>(row, -(std::int64_t(1) << 30), std::int64_t(1) << 30));
    return settled;
  }

 private:
  // Whether the pixel of the scaled value v is settled: v within the
  // limit and further than bound from every whole number. whole is v
  // truncated (0 for a value beyond the limit or not a number). Within
  // the limit v - whole is exact and below 1 in size, and its distance
  // from the nearer whole number is its size or 1 less it, on either side
  // of zero.
  static bool Settled(double v, double bound, std::int64_t& whole) {
    const bool within = std::fabs(v) < Mapped_Limit;
    whole = static_cast<std::int64_t>(within ? v : 0.0);
    const double part = std::fabs(v - static_cast<double>(whole));
    return within & (part > bound) & (1 - part > bound);
  }

  const TOVSurface& m_surface;
  double m_x_min, m_y_min, m_x_reciprocal, m_y_reciprocal, m_horz_offset, m_vert_offset, m_hdpi, m_vdpi;
  // How near a whole pixel a mapped value may lie and still be taken from
  // the product, for every value within the device limits.
  double m_x_bound, m_y_bound;
  std::int64_t m_bottom;
};

// Rows of one tile of a blended colour fill W pixels wide and H high: all of
// them, or as many whole rows as 49,152,000 pixels hold.
std::int32_t Blended_Tile_Rows(std::int32_t W, std::int32_t H);

// A device font of plot texts with what drawing it needs.
struct TPlotDeviceFont {
  QFont font;
  QFontMetricsF metrics;
  QRawFont raw;
};

// The output surface on a QPainter: a widget, an image, a printer page, a
// PDF or an SVG file. Every device gets the same drawing: thin solid lines
// and fills on whole pixels without smoothing, styled lines, thick styled
// circles and blended fills smoothed, text through rotated fonts.
class TQPainterSurface : public TOVSurface {
 public:
  // Without a canvas the surface draws on its own 8 by 8 image until one is given.
  TQPainterSurface(const std::string& Pattern_Name, const std::string& Symbol_Name, QPainter* ACanvas = nullptr);
  ~TQPainterSurface() override;

  // Threads that may draw large colour bands on an image canvas (at least 1).
  std::int32_t Render_Threads = 1;

  QPainter& Canvas() const { return *m_canvas; }
  // The painter drawn on from now on; the resolution and page size become its device's.
  void Assign_Canvas(QPainter* Value);
  // Assign_Canvas that also becomes the canvas SwapOutDummyDC returns to.
  void Set_Current_Canvas(QPainter* Value);
  void SwapInDummyDC() override;
  void SwapOutDummyDC() override;

  void plot_circle(std::int64_t alayer, const xy_type& origin, double radius, bool filled, TColor fill, bool border,
                   const LType& border_style) override;
  void plot_colorcon_triangles(std::int64_t alayer, const TColorTriangles& Triangles, std::uint8_t Opacity,
                               TColor TranspColor, const Rectangle_Type& r) override;
  // Each fragment as plot_triangle draws it. On raster devices fragments that
  // cover no pixel area are passed over, and on an image with Render_Threads
  // above 1 strips of rows are drawn on that many threads, each strip
  // keeping the fragments' order; PDF and SVG pages get each run of a colour
  // as one outlined path (Draw_Vector_Band), metafiles every fragment.
  void plot_band_triangles(std::int64_t alayer, const TColorTriangles& fragments) override;
  void plot_band_parts(std::int64_t alayer, const std::vector<TColorTriangles>& parts, std::size_t count) override;
  // On an image, every band at once in strips of rows, each strip on one
  // of Render_Threads threads, cutting the triangles that reach it.
  bool plot_band_fill(std::int64_t alayer, const TBand_Fill_Source& fill) override;
  std::int32_t Fill_Threads() const override { return std::max(Render_Threads, 1); }
  void plot_line(std::int64_t alayer, std::uint32_t count, const xy_type* vertices, const LType& style,
                 double z) override;
  using TOVSurface::plot_line;
  void plot_polygon(std::int64_t alayer, std::int32_t Count, const xy_type* Vertices, const LType& style) override;
  void plot_colorfill(std::int64_t alayer, std::uint32_t count, const xy_type* vertices, TColor fill,
                      std::int32_t opacity) override;
  void plot_patternfill(std::int64_t alayer, std::uint32_t count, const xy_type* vertices,
                        const pattern_rec& pattern_style, const Rectangle_Type& Bounds) override;
  void plot_raster(std::int64_t alayer, const xy_type* vertices, TOvGraphic& raster, bool Stretch, std::uint8_t Opacity,
                   TColor TranspColor) override;
  Rectangle_Type plot_text(std::int64_t alayer, const std::string& text, const std::string& FontName,
                           TFontStyles FontStyle, const xy_type& origin, std::int32_t horz_align,
                           std::int32_t vert_align, TColor color, double size, std::int32_t angle, bool opaque,
                           TColor background) override;
  void plot_triangle(std::int64_t alayer, const xy_type* vertices, std::uint8_t opacity, TColor color) override;
  using TOVSurface::plot_triangle;
  void plot_quad(std::int64_t alayer, const xy_type* vertices, std::uint8_t opacity, TColor color) override;
  using TOVSurface::plot_quad;

  void DrawSnapPoint(const TPoint& xy) override;
  void Draw_Handle_Mark(const TRect& rect, TColor color, bool ellipse) override;
  void Draw_Rubber_Rect(const TRect& rect) override;
  void Draw_Rubber_Ellipse(const TRect& rect) override;
  void Draw_Rubber_Line(const TPoint& from, const TPoint& to) override;

  // The device font for a text of device size `size`, with pt moved from
  // the alignment point to the font's reference point (the top of the
  // character cell), hdup and vdup being device pixels per plot unit.
  const TPlotDeviceFont& get_ov_text_xy(double hdup, double vdup, double size, std::int32_t angle,
                                        std::int32_t horz_align, std::int32_t vert_align, const std::string& FontName,
                                        TFontStyles FontStyle, xy_type& pt);

 private:
  // The device points of the vertices, repeats dropped, in a reused buffer.
  const QPolygon& Device_Points(const xy_type* vertices, std::uint32_t count);
  void Plain_Polyline(const QPolygon& points, const LType& style);
  void Smooth_Polyline(const QPolygon& points, const LType& style);
  void Fill_Device_Polygon(const QPolygon& points, TColor color, int alpha, bool smooth);
  // The band whose fragments are those of the lists one after the other.
  void Draw_Band(std::int64_t alayer, std::span<const std::span<const TTriangle>> lists);
  // Pages whose viewers smooth every fill (PDF, SVG), between whose
  // adjacent fills the paper would show.
  bool Viewer_Smoothed_Page() const;
  // The band on a PDF or SVG page: runs of one colour as single paths.
  void Draw_Vector_Band(std::span<const std::span<const TTriangle>> lists, TColor last_color);
  void Blended_Triangles(const TColorTriangles& Triangles, std::uint8_t Opacity, TColor TranspColor,
                         const Rectangle_Type& r);
  void Draw_Text_Line(const TPlotDeviceFont& font, const QString& text, const QPointF& at, double escapement,
                      std::int32_t horz_align, TColor color, bool opaque, TColor background);
  // Device fonts by face, style, pixel size and smoothing, the last one kept at hand.
  // A text with raised or lowered characters (plot2d/text_scripts.h).
  void Draw_Script_Text(const TPlotDeviceFont& font, const std::string& text, const QPointF& at, double escapement,
                        std::int32_t horz_align, const std::string& FontName, TFontStyles FontStyle, TColor color,
                        bool opaque, TColor background);
  const TPlotDeviceFont& Device_Font(const std::string& face, TFontStyles style, int pixel_size);

  QPainter* m_canvas = nullptr;
  QPainter* m_current = nullptr;
  QImage m_dummy_image;
  std::unique_ptr<QPainter> m_dummy;
  QPolygon m_points;
  std::map<std::tuple<std::string, int, int, bool>, TPlotDeviceFont> m_fonts;
  const TPlotDeviceFont* m_last_font = nullptr;
  std::tuple<std::string, int, int, bool> m_last_font_key;
  std::vector<unsigned> m_glyphs;
  std::vector<double> m_advances;
  std::vector<QPointF> m_positions;
  // The room of the threaded band drawing, kept from band to band: a map's
  // bands each need tens of megabytes, and fresh room would be faulted in
  // and zeroed by the system again for every band.
  std::shared_ptr<TBand_Fill_Room> m_band_fill_room;
};
