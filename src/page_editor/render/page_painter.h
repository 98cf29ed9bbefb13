#pragma once

#include <QFont>
#include <QImage>

#include <memory>

#include "graphics_tables/render/qpainter_canvas.h"
#include "page_editor/page_canvas.h"
#include "page_editor/page_scalers.h"

class QPainter;

namespace page_editor {

// The page canvas on a QPainter: the editor's surface, a printer band, a
// picture. Pen and brush are handed to the graphics tables' canvas before
// every drawing call.
class TQPainterPageCanvas : public TPageCanvas {
 public:
  explicit TQPainterPageCanvas(QPainter& painter, int pixels_per_inch_x = 0, int pixels_per_inch_y = 0);

  void Polyline(const std::vector<TPoint>& points) override;
  void Polygon(const std::vector<TPoint>& points) override;
  void Ellipse(const TRect& box) override;
  void Rectangle(const TRect& box) override;
  void FillRect(const TRect& box) override;
  void SetPixel(std::int32_t x, std::int32_t y, TColor color) override;
  void SmoothLine(double x1, double y1, double x2, double y2, const TSmoothPen& pen) override;
  void IntersectClipRect(const TRect& box) override;
  void RemoveClip() override;
  std::int32_t PixelsPerInchX() const override { return m_canvas.PixelsPerInchX(); }
  std::int32_t PixelsPerInchY() const override { return m_canvas.PixelsPerInchY(); }

  void SetNotXor(bool on) override;
  void ClipToPolygon(const std::vector<TPoint>& points) override;
  void SmoothPolyline(const std::vector<TPoint>& points, bool closed, const TSmoothPen& pen) override;
  void SetFont(const TPageFont& font) override;
  void TextSize(const std::string& text, double& width, double& height) override;
  std::int32_t WrappedTextBottom(const TRect& box, const std::string& text) override;
  void DrawWrappedText(const TRect& box, const std::string& text, std::int32_t horizontal) override;
  void DrawRotatedText(TPoint at, const std::string& text, std::int32_t horizontal, bool baseline,
                       double angle) override;
  void DrawGraphic(TPoint at, const TOvGraphic& graphic) override;
  void StretchGraphic(const TRect& box, const TOvGraphic& graphic, std::int32_t first_row) override;
  void RenderPlot(const TPagePlotRequest& request, TOvGraphic& target) override;

  QPainter& Painter() { return m_canvas.Painter(); }

 private:
  TQPainterCanvas& Synced();
  TQPainterCanvas m_canvas;
  QFont m_font;
  TColor m_font_color = clBlack;
};

// A printer band as a white true-colour image that is copied onto the
// printer's (or a PDF's, or a picture's) painter at its place.
class TImagePrinterBand : public TPrinterBand {
 public:
  TImagePrinterBand(QPainter& printer, std::int32_t width, std::int32_t height, std::int32_t horz_dpi,
                    std::int32_t vert_dpi);
  ~TImagePrinterBand() override;
  TPageCanvas& Canvas() override { return *m_canvas; }
  void Put(std::int32_t y) override;
  void Clear() override;

 private:
  QPainter& m_printer;
  QImage m_image;
  std::unique_ptr<QPainter> m_painter;
  std::unique_ptr<TQPainterPageCanvas> m_canvas;
};

// The band maker of a printer scaler that prints onto `printer`.
TPrinterDraw::TBandMaker Image_Band_Maker(QPainter& printer);

}  // namespace page_editor
