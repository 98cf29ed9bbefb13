/*
 * Lays plots out on pages and draws them through their own QPainter surface onto an image, a PDF
 * page or an SVG picture. Each output prepares its device and painter and then calls Draw_Plot,
 * which binds the surface to that painter for the length of the drawing. The binding overwrites
 * the surface's view, scales and canvas, so two drawings of one plot must not overlap. The
 * installers at the end pass makers of such surfaces and documents to the rest of the program.
 */
#include "plot2d/render/plot_rendering.h"

#include <QPageSize>
#include <QPaintEngine>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>

#include <algorithm>
#include <cmath>

#include "platform/errors/ov_error.h"
#include "core/program_variables.h"
#include "plot2d/g_object.h"
#include "plot2d/gprime.h"
#include "plot2d/plot_document_maker.h"
#include "plot2d/render/qpainter_surface.h"

// Extents of 1000 x 100 on 960 x 480 pixels at 96 dpi, exaggerated 10 times, have fits of 1000 /
// 10 = 100 and 100 * 10 / 5 = 200. The larger wins: X_Scale is 200 and Y_Scale 20. The page then
// spans 2000 units in x, and X_Min moves 500 to the left to centre the plot.
TPlotPage Plot_Page_For_Extents(const Rectangle_Type& extents, std::int32_t width, std::int32_t height,
                                std::int32_t dpi, double vert_exag) {
  TPlotPage page;
  page.Width = width;
  page.Height = height;
  page.Dpi = dpi;
  page.VertExag = vert_exag > 0 ? vert_exag : 1;
  // A plot that is a point or a straight line has no extent in some direction; the tiny minimum
  // keeps the scale above zero.
  const double w = std::max(extents.X_Max - extents.X_Min, 1E-9);
  const double h = std::max(extents.Y_Max - extents.Y_Min, 1E-9);
  const double inches_x = static_cast<double>(width) / dpi, inches_y = static_cast<double>(height) / dpi;
  // Plot x units per inch; y takes the exaggeration on top.
  const double scale = std::max(w / inches_x, h * page.VertExag / inches_y);
  page.X_Scale = scale;
  page.Y_Scale = scale / page.VertExag;
  page.View.X_Min = extents.X_Min - (inches_x * page.X_Scale - w) / 2;
  page.View.Y_Min = extents.Y_Min - (inches_y * page.Y_Scale - h) / 2;
  page.View.X_Max = page.View.X_Min + inches_x * page.X_Scale;
  page.View.Y_Max = page.View.Y_Min + inches_y * page.Y_Scale;
  return page;
}

namespace {

// Binds the surface to the painter with the page's mapping for the life
// of the object, then returns it to its own canvas.
class TBoundSurface {
 public:
  TBoundSurface(TQPainterSurface& surface, QPainter& painter, const TPlotPage& page)
      : m_surface(surface), m_painter(painter) {
    // Device pixels are drawn whole on raster devices, so a one-pixel line
    // at device row y covers y .. y + 1. Vector devices (PDF, SVG) get the
    // same picture when their geometry moves to the pixel centres.
    painter.save();
    if (painter.paintEngine() && painter.paintEngine()->type() != QPaintEngine::Raster) painter.translate(0.5, 0.5);
    surface.Assign_Canvas(&painter);
    surface.HDpi = surface.VDpi = page.Dpi;
    surface.PageWidth = page.Width;
    surface.PageHeight = page.Height;
    surface.LandScape = page.Height < page.Width;
    surface.Margin = TRect{0, 0, 0, 0};
    surface.horz_offset = surface.vert_offset = 0;
    surface.CurrView = page.View;
    surface.X_Scale = page.X_Scale;
    surface.Y_Scale = page.Y_Scale;
    surface.VertExag = page.VertExag;
    surface.Render_Threads = std::max(page.Threads, 1);
  }
  // Runs also when the drawing throws. The surface lets go of the painter before restore undoes
  // the half-pixel shift. View, scales and page size are not put back, so the surface keeps those
  // of the last page drawn.
  ~TBoundSurface() {
    m_surface.Render_Threads = 1;
    m_surface.SwapOutDummyDC();
    m_painter.restore();
  }
  TBoundSurface(const TBoundSurface&) = delete;
  TBoundSurface& operator=(const TBoundSurface&) = delete;

 private:
  TQPainterSurface& m_surface;
  QPainter& m_painter;
};

}  // namespace

void Draw_Plot(TGPrime& plot, QPainter& painter, const TPlotPage& page) {
  auto* surface = dynamic_cast<TQPainterSurface*>(plot.OVSurface);
  if (!surface) throw EOvError("The plot's surface does not draw with QPainter.");
  // Held for its destructor, which releases the painter after DrawObjects.
  TBoundSurface bound(*surface, painter, page);
  plot.DrawObjects();
}

QImage Render_Plot_Image(TGPrime& plot, const TPlotPage& page) {
  QImage image(page.Width, page.Height, QImage::Format_RGB32);
  if (image.isNull())
    throw EOvError("Unable to make an image of " + std::to_string(page.Width) + " x " + std::to_string(page.Height) +
                   " pixels.");
  const int dots_per_meter = static_cast<int>(std::lround(page.Dpi / 0.0254));
  image.setDotsPerMeterX(dots_per_meter);
  image.setDotsPerMeterY(dots_per_meter);
  image.fill(Qt::white);
  QPainter painter(&image);
  Draw_Plot(plot, painter, page);
  return image;
}

// 24-bit colour with light compression: large plots are written several
// times faster than at the default level, for files of about the same size.
bool Save_Plot_Png(TGPrime& plot, const std::string& file_name, const TPlotPage& page) {
  // For PNG, Qt takes the quality as a measure of compression effort, higher meaning less; the
  // pixels are the same at any value.
  return Render_Plot_Image(plot, page).save(QString::fromStdString(file_name), "PNG", 80);
}

bool Save_Plot_Pdf(TGPrime& plot, const std::string& file_name, const TPlotPage& page) {
  QPdfWriter writer(QString::fromStdString(file_name));
  // Resolution, page size and margins are set before the painter begins. With them one painter
  // unit is one page pixel, and the origin lies on the paper's corner: 960 pixels at 96 dpi make a
  // page 10 inches wide.
  writer.setResolution(page.Dpi);
  writer.setPageSize(
      QPageSize(QSizeF(static_cast<double>(page.Width) / page.Dpi, static_cast<double>(page.Height) / page.Dpi),
                QPageSize::Inch));
  writer.setPageMargins(QMarginsF(0, 0, 0, 0));
  QPainter painter;
  if (!painter.begin(&writer)) return false;
  Draw_Plot(plot, painter, page);
  return painter.end();
}

bool Save_Plot_Svg(TGPrime& plot, const std::string& file_name, const TPlotPage& page) {
  QSvgGenerator generator;
  generator.setFileName(QString::fromStdString(file_name));
  generator.setSize(QSize(page.Width, page.Height));
  // One unit of the SVG is one page pixel, whatever size a viewer shows it at.
  generator.setViewBox(QRect(0, 0, page.Width, page.Height));
  generator.setResolution(page.Dpi);
  QPainter painter;
  if (!painter.begin(&generator)) return false;
  Draw_Plot(plot, painter, page);
  return painter.end();
}

std::unique_ptr<TGPrime> Create_Plot_Document(const std::string& pattern_table, const std::string& symbol_table) {
  return std::make_unique<TGPrime>(std::make_unique<TQPainterSurface>(pattern_table, symbol_table));
}

void Install_Diagram_Surface_Maker() {
  Set_Diagram_Surface_Maker(
      [](const std::string& pattern_table, const std::string& symbol_table) -> std::unique_ptr<TOVSurface> {
        return std::make_unique<TQPainterSurface>(pattern_table, symbol_table);
      });
}

void Install_Plot_Document_Factory() {
  // The table names are looked up each time a document is made, not when the factory is installed,
  // so later changes to these variables take effect.
  Set_Plot_Document_Factory([] {
    return Create_Plot_Document(GetVarString("SYS", "PATTERN_TABLE", ""), GetVarString("SYS", "SYMBOL_TABLE", ""));
  });
}
