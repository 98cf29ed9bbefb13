#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "kml/kml_writer.h"
#include "kml/plot_to_kml.h"
#include "plot2d/ov_surface.h"

// A 2D drawing surface that writes KML instead of pixels: each drawing
// operation of a plot becomes placemarks of its writer, named after the
// item's layer. Coordinates arrive in decimal degrees. Pattern fills and
// rasters have no KML form and are left out.
class TGESurface : public TOVSurface {
 public:
  TGESurface(const std::string& Pattern_Name, const std::string& Symbol_Name,
             std::shared_ptr<TTextMeasurer> Measurer);
  ~TGESurface() override;

  // The writer (command 549, no datasheet, top folder "ORV Graphic").
  std::unique_ptr<kml_writer_object> ge;
  std::int32_t opacity = 100;
  bool replace_symbols = false;
  double symbol_scaler = 1;
  std::int32_t symbol_number = 1;
  TOV_Units xy_input_units = XY_DD;
  std::int32_t altitude_mode = Kml_Clamp_To_Ground;
  double ge_altitude = 0;
  bool ge_extrude = false;
  // Metres on the ground per unit of the drawn coordinates. The conversion
  // of a plot to degrees scales its radii into degrees, while the KML circle
  // takes its radius in metres.
  double metres_per_unit = 1;

  void plot_circle(std::int64_t alayer, const xy_type& origin, double radius, bool filled, TColor fill, bool border,
                   const LType& border_style) override;
  void plot_line(std::int64_t alayer, std::uint32_t count, const xy_type* vertices, const LType& style,
                 double z) override;
  void plot_line(std::int64_t alayer, const xy_type& XY1, const xy_type& XY2, const LType& style) override;
  void plot_polygon(std::int64_t alayer, std::int32_t Count, const xy_type* Vertices, const LType& style) override;
  void plot_colorfill(std::int64_t alayer, std::uint32_t count, const xy_type* vertices, TColor fill,
                      std::int32_t item_opacity) override;
  void plot_patternfill(std::int64_t, std::uint32_t, const xy_type*, const pattern_rec&,
                        const Rectangle_Type&) override {}
  void plot_raster(std::int64_t, const xy_type*, TOvGraphic&, bool, std::uint8_t, TColor) override {}
  void plot_rectangle(std::int64_t alayer, const xy_type& p1, const xy_type& p2, const LType& LineStyle) override;
  using TOVBaseSurface::plot_rectangle;
  void plot_symbol(std::int64_t alayer, const xy_type& Origin, const LType& LineStyle, std::int32_t Index,
                   double HorzSize, double VertSize, double angle) override;
  Rectangle_Type plot_text(std::int64_t alayer, const std::string& text, const std::string& FontName,
                           TFontStyles FontStyle, const xy_type& origin, std::int32_t horz_align,
                           std::int32_t vert_align, TColor color, double size, std::int32_t angle, bool opaque,
                           TColor background) override;
  void plot_triangle(std::int64_t alayer, const xy_type* vertices, std::uint8_t item_opacity, TColor color) override;
  void plot_triangle(std::int64_t alayer, const xy_type& p1, const xy_type& p2, const xy_type& p3,
                     std::uint8_t item_opacity, TColor color, double z) override;
  void plot_quad(std::int64_t alayer, const xy_type& p1, const xy_type& p2, std::uint8_t item_opacity,
                 TColor color) override;
  void plot_quad(std::int64_t alayer, const xy_type* vertices, std::uint8_t item_opacity, TColor color) override;

 private:
  std::string Layer_Name(std::int64_t alayer) const;
  // The altitude of everything written: 0 on the ground, else ge_altitude.
  double Altitude(double own_z) const;
  void Filled_Polygon(const char* folder, const std::string& name, TKmlPoints points, TColor color,
                      std::int32_t fill_opacity, bool extrude);
};

