#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/records.h"
#include "page_editor/page_canvas.h"

// The scalers map page geometry, kept in integers of hundredths of an inch
// (inch100) from the page's top-left corner, to a device: the editor's
// surface at a zoom (TDraw), a printer page drawn in horizontal bands
// (TPrinterDraw) or an exported picture (TExportDraw). Every integer
// operation is a 64-bit multiply followed by a rounded divide.
namespace page_editor {

// To the nearest integer, halves to even.
inline std::int32_t Round_To_Int(double value) { return static_cast<std::int32_t>(std::nearbyint(value)); }

class TDraw {
 public:
  TDraw(TPageCanvas* canvas, std::int32_t zoom, std::int32_t horz_dpi, std::int32_t vert_dpi);
  virtual ~TDraw() = default;

  // Zoom in percent, 100 = actual size.
  std::int32_t FScaler = 100;
  std::int32_t HorzDPI = 96;
  std::int32_t VertDPI = 96;
  // Handles of selected objects are drawn (the screen only).
  bool DrawHandles = true;
  TPageCanvas* Canvas = nullptr;

  virtual void SetupScaling(std::int32_t zoom, std::int32_t horz_dpi, std::int32_t vert_dpi);
  // The screen's horizontal resolution serves both axes.
  virtual std::int32_t ScaleInch100ToX(std::int32_t v) const;
  virtual std::int32_t ScaleInch100ToY(std::int32_t v) const;
  virtual std::int32_t ScaleFont(std::int32_t h) const;
  virtual std::int32_t ScaleSizeX(std::int32_t v) const;
  virtual std::int32_t ScaleSizeY(std::int32_t v) const;
  virtual double ScaleSizeX100ToInch(std::int32_t v) const;
  virtual double ScaleSizeY100ToInch(std::int32_t v) const;

  // Device pixels back to inch100 (both axes).
  std::int32_t ScalePageToInch100(std::int32_t v) const;
  double ScaleValue(double r) const;
  TPoint ScaleInch100ToPoint(TPoint p) const;
  TRect ScaleInch100ToRect(const TRect& r) const;
  TPoint ScalePageToInch100Point(TPoint p) const;
  TRect ScalePageToInch100Rect(const TRect& r) const;

  // Rubber outlines, drawn inverted so that drawing again erases them.
  void RubberRect(const TRect& rect, TColor color);
  void RubberLine(TPoint p0, TPoint p1);
  // Points 0 .. last; nothing when last is -1.
  void RubberPolyline(const std::vector<TPoint>& points, std::int32_t last);
  void RubberPolygon(const std::vector<TPoint>& points, std::int32_t last);
  // A circle of radius "Handle Size" around the point.
  void RubberCircle(TPoint p);

 private:
  void Rubber(const std::function<void()>& draw);
};

// A picture or metafile of the page: no handles.
class TExportDraw : public TDraw {
 public:
  TExportDraw(TPageCanvas* canvas, std::int32_t zoom, std::int32_t horz_dpi, std::int32_t vert_dpi);
};

// The band of a printer page that the page is drawn on, and the printer it
// goes to.
class TPrinterBand {
 public:
  virtual ~TPrinterBand() = default;
  virtual TPageCanvas& Canvas() = 0;
  // Copies the band onto the printer page with its top at y (printer dots).
  virtual void Put(std::int32_t y) = 0;
  // Fills the band with white.
  virtual void Clear() = 0;
};

// The printer page the page is printed on.
struct TPrinterGeometry {
  std::int32_t HorzDPI = 300;
  std::int32_t VertDPI = 300;
  std::int32_t PageWidth = 2550;
  std::int32_t PageHeight = 3300;
  // The printer's physical offsets: the printable area's left and top.
  TPoint Margin{0, 0};
  // The device takes each object straight onto its page (a printer or PDF
  // painter, not a picture of the band): bands only keep the picture of a
  // large page small, and on such a device every band would carry every
  // object again, so the page is printed as one band.
  bool Whole_Page_Band = false;
};

// Prints the page in horizontal bands of the printer page's width, so that
// a large page at a high resolution never needs a picture of the whole page.
// Geometry maps to printer dots relative to the band's top.
class TPrinterDraw : public TDraw {
 public:
  using TBandMaker = std::function<std::unique_ptr<TPrinterBand>(std::int32_t width, std::int32_t height,
                                                                 std::int32_t horz_dpi, std::int32_t vert_dpi)>;
  TPrinterDraw(const TPrinterGeometry& printer, const TBandMaker& make_band);

  // About 96 million pixels of band at most, never taller than the page.
  static std::int32_t Tile_Height(std::int32_t page_width, std::int32_t page_height);

  std::int32_t TileHt = 0;
  TPoint FMargin{0, 0};
  // The top of the current band in printer dots.
  std::int32_t YOffset = 0;

  void SetupScaling(std::int32_t zoom, std::int32_t horz_dpi, std::int32_t vert_dpi) override;
  std::int32_t ScaleInch100ToX(std::int32_t v) const override;
  std::int32_t ScaleInch100ToY(std::int32_t v) const override;
  std::int32_t ScaleFont(std::int32_t h) const override;
  std::int32_t ScaleSizeX(std::int32_t v) const override;
  std::int32_t ScaleSizeY(std::int32_t v) const override;

  // The band to the printer, a clean band, and on to the next one.
  void NextTile();
  // The whole page has been printed.
  bool EOPrint() const { return YOffset >= m_printer.PageHeight; }

 private:
  TPrinterGeometry m_printer;
  std::unique_ptr<TPrinterBand> m_band;
};

// The kind of device a scaler draws on.
inline bool On_Printer(const TDraw& scaler) { return dynamic_cast<const TPrinterDraw*>(&scaler) != nullptr; }
inline bool On_Export(const TDraw& scaler) { return dynamic_cast<const TExportDraw*>(&scaler) != nullptr; }

}  // namespace page_editor
