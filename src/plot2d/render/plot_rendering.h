#pragma once

#include <QImage>

#include <cstdint>
#include <memory>
#include <string>

#include "core/records.h"

class QPainter;
class TGPrime;

// A page to draw a plot on: its size in device pixels at a resolution, and
// the plot window mapped onto it (View.X_Min and View.Y_Min at the lower
// left corner, X_Scale and Y_Scale in plot units per inch).
struct TPlotPage {
  Rectangle_Type View{};
  std::int32_t Width = 0;
  std::int32_t Height = 0;
  std::int32_t Dpi = 96;
  double X_Scale = 100;
  double Y_Scale = 100;
  double VertExag = 1;
  // Threads that may share the drawing of large colour fills on an image.
  std::int32_t Threads = 1;
};

// A page of width x height pixels at dpi that shows the extents whole and
// centred, with y stretched by vert_exag.
TPlotPage Plot_Page_For_Extents(const Rectangle_Type& extents, std::int32_t width, std::int32_t height,
                                std::int32_t dpi, double vert_exag);

// Draws the plot through its own surface (a TQPainterSurface) onto the
// painter's device with the page's mapping. Raises EOvError for a plot
// whose surface does not draw with QPainter.
void Draw_Plot(TGPrime& plot, QPainter& painter, const TPlotPage& page);

// The same drawing on a white image, into a PNG file, a PDF page and an SVG
// picture of the page's size. The file writers return false when the file
// could not be written.
QImage Render_Plot_Image(TGPrime& plot, const TPlotPage& page);
bool Save_Plot_Png(TGPrime& plot, const std::string& file_name, const TPlotPage& page);
bool Save_Plot_Pdf(TGPrime& plot, const std::string& file_name, const TPlotPage& page);
bool Save_Plot_Svg(TGPrime& plot, const std::string& file_name, const TPlotPage& page);

// A plot document that owns a QPainter surface of its own (drawing on an
// off-screen image until it is drawn elsewhere), as generators make them.
std::unique_ptr<TGPrime> Create_Plot_Document(const std::string& pattern_table, const std::string& symbol_table);

// Makes new diagrams (g_object, S2D_Object) draw on a QPainter surface of
// their own; the program calls it once at start-up.
void Install_Diagram_Surface_Maker();

// Makes Create_Plot_Document, with the SYS pattern and symbol tables, the
// maker of the documents that headless generators build
// (plot2d/plot_document_maker.h).
void Install_Plot_Document_Factory();
