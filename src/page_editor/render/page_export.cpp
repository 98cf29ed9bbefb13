#include "page_editor/render/page_export.h"

#include <QPainter>

#include "platform/errors/ov_error.h"
#include "page_editor/page.h"
#include "page_editor/render/page_painter.h"
#include "plot2d/render/emf_writer.h"

namespace page_editor {

QImage Render_Page_Image(TOVPage& page, std::int32_t width, std::int32_t height, std::int32_t resolution) {
  QImage image(std::max(width, 1), std::max(height, 1), QImage::Format_RGB32);
  if (image.isNull()) throw EOvError("Not enough memory for a picture of " + std::to_string(width) + " x " +
                                     std::to_string(height) + " pixels");
  image.setDotsPerMeterX(static_cast<int>(resolution / 0.0254 + 0.5));
  image.setDotsPerMeterY(static_cast<int>(resolution / 0.0254 + 0.5));
  image.fill(Qt::white);
  QPainter painter(&image);
  TQPainterPageCanvas canvas(painter, resolution, resolution);
  TExportDraw draw(&canvas, 100, resolution, resolution);
  page.Paint(draw);
  painter.end();
  return image;
}

std::unique_ptr<TEmfDevice> Make_Page_Metafile(TOVPage& page) {
  const std::int32_t width = MulDiv(page.PageRect.Right, page.XDPIScr, std::max(page.XDPIPrn, 1));
  const std::int32_t height = MulDiv(page.PageRect.Bottom, page.XDPIScr, std::max(page.YDPIPrn, 1));
  auto metafile = std::make_unique<TEmfDevice>(width, height, page.XDPIScr);
  try {
    QPainter painter(metafile.get());
    TQPainterPageCanvas canvas(painter, page.XDPIScr, page.XDPIScr);
    TExportDraw draw(&canvas, 100, page.XDPIScr, page.XDPIScr);
    page.Paint(draw);
    painter.end();
  } catch (const std::exception&) {
    return nullptr;
  }
  return metafile;
}

namespace {

class TDirectPrinterBand : public TPrinterBand {
 public:
  TDirectPrinterBand(QPainter& printer, std::int32_t width, std::int32_t height, std::int32_t horz_dpi,
                     std::int32_t vert_dpi)
      : m_printer(printer), m_width(width), m_height(height), m_canvas(printer, horz_dpi, vert_dpi) {}
  ~TDirectPrinterBand() override {
    m_printer.setClipping(false);
    m_printer.resetTransform();
  }
  TPageCanvas& Canvas() override { return m_canvas; }
  // Everything is on the sheet already; the next band starts below.
  void Put(std::int32_t y) override { m_top = y + m_height; }
  // A fresh band: the painter's origin moves to its top and drawing keeps
  // within it, so that each object lands once at its place.
  void Clear() override {
    m_printer.resetTransform();
    m_printer.translate(0, m_top);
    m_printer.setClipRect(QRect(0, 0, m_width, m_height));
  }

 private:
  QPainter& m_printer;
  std::int32_t m_width;
  std::int32_t m_height;
  std::int32_t m_top = 0;
  TQPainterPageCanvas m_canvas;
};

}  // namespace

TPrinterDraw::TBandMaker Direct_Band_Maker(QPainter& printer) {
  return [&printer](std::int32_t width, std::int32_t height, std::int32_t horz_dpi, std::int32_t vert_dpi) {
    return std::make_unique<TDirectPrinterBand>(printer, width, height, horz_dpi, vert_dpi);
  };
}

}  // namespace page_editor
