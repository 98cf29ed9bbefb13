#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "plot2d/ov_surface.h"
#include "plot2d_exchange/plot_exchange_options.h"
#include "shapefile/shape_file.h"

// A 2D drawing surface that writes what a plot draws into up to three
// shapefiles: points (circles, symbols, texts), polylines and polygons, each
// with the fields LAYER, TEXT and VALUE, by the options of the
// "SC2D_SHAPE_EXPORT" section. A fill is remembered and goes with the
// outline drawn after it, so a filled area becomes one polygon record.
class TSC2Shape : public TOVSurface {
 public:
  TSC2Shape(const TPlotTables& tables, const TShapeExportOptions& options, std::shared_ptr<TTextMeasurer> Measurer);
  ~TSC2Shape() override;

  // Completes and writes the shapefiles; raises when one cannot be written.
  void Finish();

  std::string OutputFolder, Root;
  bool Point = false, Polyline = false, Polygon = false;
  std::string PointName, PolylineName, PolygonName;

  std::string GetLayerInfo(std::int64_t LID) const;

  void plot_circle(std::int64_t alayer, const xy_type& origin, double radius, bool filled, TColor fill, bool border,
                   const LType& border_style) override;
  void plot_line(std::int64_t alayer, std::uint32_t count, const xy_type* vertices, const LType& style,
                 double z) override;
  void plot_line(std::int64_t alayer, const xy_type& XY1, const xy_type& XY2, const LType& style) override;
  void plot_polygon(std::int64_t alayer, std::int32_t Count, const xy_type* Vertices, const LType& style) override;
  void plot_colorfill(std::int64_t alayer, std::uint32_t count, const xy_type* vertices, TColor fill,
                      std::int32_t opacity) override;
  void plot_patternfill(std::int64_t alayer, std::uint32_t count, const xy_type* vertices,
                        const pattern_rec& pattern_style, const Rectangle_Type& Bounds) override;
  void plot_raster(std::int64_t, const xy_type*, TOvGraphic&, bool, std::uint8_t, TColor) override {}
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
  void plot_quad(std::int64_t, const xy_type&, const xy_type&, std::uint8_t, TColor) override {}
  void plot_quad(std::int64_t, const xy_type*, std::uint8_t, TColor) override {}

 private:
  std::unique_ptr<TShapeFile> PointShp, PolylineShp, PolygonShp;
  bool PolyFill = false;
  TColor PolyFillColor = 0;
  bool PolyPattern = false;
  std::int32_t PolyPatternIndex = 0;

  std::vector<TShapeValue> Row(std::int64_t alayer, const std::string& text, double value) const;
  void Write_Ring(std::vector<xy_type> ring, double z, const std::vector<TShapeValue>& row);
};

// The shapefile export of a document: its items drawn through a new
// TSC2Shape with the options' Shape part. Errors are shown; false when the
// shapefiles were not written.
class TGPrime;
bool Export_Plot_To_Shapefiles(TGPrime& document, const TPlotExportOptions& options,
                               std::shared_ptr<TTextMeasurer> measurer);
