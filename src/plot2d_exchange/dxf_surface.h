#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/dxf_writer.h"
#include "plot2d/ov_surface.h"
#include "plot2d_exchange/plot_exchange_options.h"

// A 2D drawing surface that writes an ASCII DXF file instead of pixels: a
// plot document drawn through it becomes POLYLINE, CIRCLE, SOLID and TEXT
// entities, with the options of the "ORV2DXF" section. The file is built in
// memory and saved at once when the surface is finished.
class TDXF_Obj : public TOVSurface {
 public:
  // Raises EOvError for a scale or exaggeration of 0.
  TDXF_Obj(const TPlotTables& tables, const TPlotDxfOptions& options, const std::string& dxf_file_name,
           std::shared_ptr<TTextMeasurer> Measurer);
  ~TDXF_Obj() override;

  // Opens the entities section; the extents are those of Header.
  bool open_dxf();
  // Writes the header, tables and blocks sections before the entities (the
  // layer table with every layer the entities use), closes the entities
  // section and saves the file; raises on a write error.
  void Finish();

  bool rescale = false;
  bool include_3d_information = false;
  double default_elevation = 0;
  double x_scale = 1, y_scale = 1, new_x_origin = 0, new_y_origin = 0;
  std::int32_t layers = 0;
  std::string layer_name, root_name;
  bool export_arcs = false, export_lines = false, export_patterns = false, export_polylines = false,
       export_solids = false, export_symbols = false, export_text = false;
  std::string arc_layer, line_layer, pattern_layer, polyline_layer, solid_layer, symbol_layer, text_layer;
  bool export_comments = false, export_extents = false;
  std::int32_t dxf_pen_color = 1;

  void plot_circle(std::int64_t alayer, const xy_type& origin, double radius, bool filled, TColor fill, bool border,
                   const LType& border_style) override;
  void plot_line(std::int64_t alayer, std::uint32_t count, const xy_type* vertices, const LType& style,
                 double z) override;
  void plot_line(std::int64_t alayer, const xy_type& XY1, const xy_type& XY2, const LType& style) override;
  void plot_polygon(std::int64_t alayer, std::int32_t Count, const xy_type* Vertices, const LType& style) override;
  void plot_colorfill(std::int64_t alayer, std::uint32_t count, const xy_type* vertices, TColor fill,
                      std::int32_t opacity) override;
  // Pattern tiles are not written yet: each pattern fill that would go to
  // the file is counted and named in the error log instead of vanishing.
  void plot_patternfill(std::int64_t alayer, std::uint32_t count, const xy_type* vertices,
                        const pattern_rec& pattern_style, const Rectangle_Type& bounds) override;

  // "DXF Errors.Txt" in the project folder (else beside the DXF file):
  // written when the surface finishes and something was counted, and shown
  // then when "ERROR_REPORT" is set.
  std::string error_log;
  std::int32_t error_counter = 0;
  bool show_error_report = false;
  void plot_raster(std::int64_t, const xy_type*, TOvGraphic&, bool, std::uint8_t, TColor) override {}
  using TOVBaseSurface::plot_rectangle;
  void plot_symbol(std::int64_t alayer, const xy_type& Origin, const LType& LineStyle, std::int32_t Index,
                   double HorzSize, double VertSize, double angle) override;
  Rectangle_Type plot_text(std::int64_t alayer, const std::string& text, const std::string& FontName,
                           TFontStyles FontStyle, const xy_type& origin, std::int32_t horz_align,
                           std::int32_t vert_align, TColor color, double size, std::int32_t angle, bool opaque,
                           TColor background) override;
  void plot_triangle(std::int64_t alayer, const xy_type* vertices, std::uint8_t opacity, TColor color) override;
  void plot_triangle(std::int64_t alayer, const xy_type& p1, const xy_type& p2, const xy_type& p3,
                     std::uint8_t opacity, TColor color, double z) override;
  using TOVBaseSurface::plot_quad;
  void plot_quad(std::int64_t alayer, const xy_type* vertices, std::uint8_t opacity, TColor color) override;

 private:
  enum TKind { kArc, kLine, kPattern, kPolyline, kSolid, kSymbol, kText, kKinds };

  std::string DXF_Name;
  TDxfGroupWriter m_dxf;
  bool dxf_open = false;
  double x_range = 0, y_range = 0, x_factor = 1, x_scaler = 0, line_type_scaler = 0;
  std::string m_current_layer[kKinds];
  std::string m_error_text;

  double X(double x) const { return x / x_scale + new_x_origin; }
  double Y(double y) const { return y / y_scale + new_y_origin; }
  const std::string& Kind_Layer(TKind kind) const;
  // The cleaned layer name of an entity of the kind.
  std::string Entity_Layer(TKind kind) const;
  void Look_Up_Layer(TKind kind, std::int64_t alayer);

  void Group(int code, const std::string& value);
  void Group(int code, std::int64_t value);
  void Group_Real(int code, double value);
  void Comment(const std::string& title);
  void Write_Head(const std::vector<std::string>& used_layers);
  void Polyline_Start(TKind kind, bool closed, double z, const LType& style);
  void Vertex(TKind kind, const xy_type& p, double z);
  void Two_Point_Polyline(TKind kind, const xy_type& a, const xy_type& b, const LType& style, double z);
  double Line_Width(const LType& style) const;
};

class TGPrime;
// The plot as the DXF file options.File. Errors are shown; false when no
// DXF file was written.
bool Export_Plot_To_DXF(TGPrime& document, const TPlotExportOptions& options, std::shared_ptr<TTextMeasurer> measurer);
