#pragma once

#include <memory>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "plot2d/ov_surface.h"

class s3d_object;
class TGPrime;
class TGrd;

// How a plot is laid into a scene (the "SC2D_TO_SC3D" options): floating on
// a level plane at an elevation, or draped on a grid surface.
struct TPlotToSceneOptions {
  std::string pattern_table, symbol_table;  // SYS PATTERN_TABLE and SYMBOL_TABLE
  bool fixed_elevation = false;             // FLOAT
  double elevation = 0;
  std::string grid_name;
  bool contours = false;
  double grid_offset = 0;  // OFFSET
  bool omit_text = false;
  font3d font;
  std::string group_title;
};

// A 2D drawing surface that writes what a plot draws into a 3D scene, either
// floating on a level plane or draped on a grid surface.
class TSC3DSurface : public TOVSurface {
 public:
  TSC3DSurface(const TPlotToSceneOptions& options, std::shared_ptr<TTextMeasurer> Measurer);
  ~TSC3DSurface() override;

  std::unique_ptr<s3d_object> S3D;
  pugi::xml_node xTopGroup, xCurrNode;
  bool fixed_elevation = false;
  double elevation = 0;
  std::string grid_name;
  std::unique_ptr<TGrd> grid;
  double grid_offset = 0;
  bool contours = false;
  font3d font;
  std::string group_title;
  bool omit_text = false;
  // The document drawn, for the names of its layers; not owned.
  const TGPrime* document = nullptr;

  // The Z of a point: the plane's elevation, or the grid under it plus the
  // offset; No_Data_Value where the grid has none.
  double Elevation_At(double x, double y);

  void plot_circle(std::int64_t alayer, const xy_type& origin, double radius, bool filled, TColor fill, bool border,
                   const LType& border_style) override;
  void plot_line(std::int64_t alayer, std::uint32_t count, const xy_type* vertices, const LType& style,
                 double z) override;
  void plot_line(std::int64_t alayer, const xy_type& XY1, const xy_type& XY2, const LType& style) override;
  void plot_polygon(std::int64_t alayer, std::int32_t Count, const xy_type* Vertices, const LType& style) override;
  void plot_colorfill(std::int64_t alayer, std::uint32_t count, const xy_type* vertices, TColor fill,
                      std::int32_t opacity) override;
  void plot_patternfill(std::int64_t, std::uint32_t, const xy_type*, const pattern_rec&,
                        const Rectangle_Type&) override {}
  // A picture is saved as a PNG file in the project folder and laid on the
  // grid (draped mode) or on its rectangle at the elevation (floating mode).
  void plot_raster(std::int64_t alayer, const xy_type* vertices, TOvGraphic& raster, bool Stretch,
                   std::uint8_t Opacity, TColor TranspColor) override;
  void plot_rectangle(std::int64_t alayer, const xy_type& p1, const xy_type& p2, const LType& LineStyle) override;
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
  // Draped polylines of the points, split where the grid has no value.
  void Draped_Polyline(const std::vector<xy_type>& points, const LType& style);
};

// Converts a saved 2D plot file into a scene. False when the grid of draped
// mode does not load; the caller owns the scene in `scene`.
bool Convert_2D_Plot_To_Scene(const std::string& plot_file, const TPlotToSceneOptions& options,
                              std::unique_ptr<s3d_object>& scene, std::shared_ptr<TTextMeasurer> measurer);
// A fill ring as convex rings, each clockwise.
std::vector<std::vector<xy_type>> Convex_Rings(std::vector<xy_type> ring);
