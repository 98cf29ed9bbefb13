#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/drawing_attributes.h"
#include "core/records.h"
#include "plot2d/sc_header7.h"
#include "plot2d/text_measurer.h"

class Symbol_Object;
class TColorTriangles;
class TOvGraphic;

// A text as measured at a text size: the height of a plot text's box (from
// the baseline to the tops of the capitals with the font's accents, where
// plot texts are placed), its advance width, how far the font reaches below
// the baseline and the height of its capitals as the font draws them (what
// other programs scale a text to when they are given its height).
struct TTextExtent {
  double Cap_Height = 0;
  double Capitals = 0;
  double Width = 0;
  double Descent = 0;
};

// Where one triangle of a colour fill reaches: the bands [first, last) it
// may give fragments to, and its lowest and highest corner y. bounded says
// that every fragment it gives has its corners within those y, but for the
// rounding of cutting an edge (a few units in the last place); a triangle
// with a corner y or z that is not finite may give fragments anywhere.
struct TBand_Reach {
  std::uint32_t first = 0, last = 0;
  double y_min = 0, y_max = 0;
  bool bounded = false;
};

// The opaque bands of a colour fill, drawn band after band, each band's
// fragments in the order of its triangles. A device that draws parts of
// its page apart asks where each triangle reaches and cuts only the
// triangles each part needs; it may ask from several threads at once.
class TBand_Fill_Source {
 public:
  virtual ~TBand_Fill_Source() = default;
  virtual std::size_t Triangles() const = 0;
  virtual std::size_t Bands() const = 0;
  // The reach of the triangles first .. first + count - 1.
  virtual void Reach(std::size_t first, std::size_t count, TBand_Reach* reach) const = 0;
  // Appends the fragments triangle k gives band b (none at all when b is
  // outside its reach, and maybe none within).
  virtual void Cut(std::size_t band, std::uint32_t k, TColorTriangles& fragments) const = 0;
};

// The drawing interface every 2D primitive draws through. All geometry is
// in plot units; every operation carries the ID of the layer of the item
// being drawn, which export surfaces use and canvas surfaces ignore. The
// surface owns the plot's header and the symbol table of plot_symbol, and
// measures text through its text measurer.
//
// Conventions: text angles are azimuths of the reading direction in whole
// degrees (90 reads left to right); symbol angles are degrees
// counter-clockwise from east; alignment codes are horizontal 0 left, 1
// centre, 2 right and vertical 0 top (tops of the capitals), 1 centre, 2
// baseline; opacities are percentages.
class TOVBaseSurface {
 public:
  // Pattern_Name is accepted for the callers' sake; patterns come from the
  // program-wide pattern list. The symbol table is opened on first use.
  TOVBaseSurface(const std::string& Pattern_Name, const std::string& Symbol_Name,
                 std::shared_ptr<TTextMeasurer> Measurer);
  virtual ~TOVBaseSurface();
  TOVBaseSurface(const TOVBaseSurface&) = delete;
  TOVBaseSurface& operator=(const TOVBaseSurface&) = delete;

  TSCHeader7 Header;
  // Set by surfaces that write GIS formats; items without a vector form
  // (rasters, grids, scale bars) are then not drawn.
  bool GISPlot = false;
  // Smoothed text: (SYS, ANTI_ALIAS), true by default.
  bool Anti_Alias = true;
  std::string Symbol_Name;

  // The open symbol table; raises through Symbol_Object when it cannot be opened.
  Symbol_Object& sym();
  TTextMeasurer& Measurer() { return *m_measurer; }

  // --- The eighteen drawing operations, in slot order ---
  virtual std::int32_t x_local(double x_global) = 0;
  virtual std::int32_t y_local(double y_global) = 0;
  virtual void plot_circle(std::int64_t alayer, const xy_type& origin, double radius, bool filled, TColor fill,
                           bool border, const LType& border_style) = 0;
  // Triangles of the colour TranspColor (low 24 bits; -1: none) are left
  // out; the rest go to plot_triangle in list order.
  virtual void plot_colorcon_triangles(std::int64_t alayer, const TColorTriangles& Triangles, std::uint8_t Opacity,
                                       TColor TranspColor, const Rectangle_Type& r);
  // The opaque fragments of one colour band in list order, each through
  // plot_triangle at opacity 100 with z 0; a device may draw them at once.
  virtual void plot_band_triangles(std::int64_t alayer, const TColorTriangles& fragments);
  // One band whose fragments are the first `count` lists of parts one after
  // the other, as plot_band_triangles of their concatenation draws them.
  virtual void plot_band_parts(std::int64_t alayer, const std::vector<TColorTriangles>& parts, std::size_t count);
  // Every band of the fill as plot_band_triangles of each band's fragments
  // in turn draws them, in one go. False when the device does not draw
  // fills that way, or could not finish: the caller then draws the fill
  // band by band, and opaque fills in the same order end in the same
  // pixels whatever part of them was drawn before.
  virtual bool plot_band_fill(std::int64_t alayer, const TBand_Fill_Source& fill);
  // Threads a fill may use to make its fragments for this surface (at least 1).
  virtual std::int32_t Fill_Threads() const { return 1; }
  virtual void plot_line(std::int64_t alayer, std::uint32_t count, const xy_type* vertices, const LType& style,
                         double z) = 0;
  virtual void plot_line(std::int64_t alayer, const xy_type& XY1, const xy_type& XY2, const LType& style) = 0;
  virtual void plot_polygon(std::int64_t alayer, std::int32_t Count, const xy_type* Vertices, const LType& style) = 0;
  virtual void plot_colorfill(std::int64_t alayer, std::uint32_t count, const xy_type* vertices, TColor fill,
                              std::int32_t opacity) = 0;
  virtual void plot_patternfill(std::int64_t alayer, std::uint32_t count, const xy_type* vertices,
                                const pattern_rec& pattern_style, const Rectangle_Type& Bounds) = 0;
  // The picture in the rectangle spanned by vertices[0] and vertices[1].
  virtual void plot_raster(std::int64_t alayer, const xy_type* vertices, TOvGraphic& raster, bool Stretch,
                           std::uint8_t Opacity, TColor TranspColor) = 0;
  virtual void plot_rectangle(std::int64_t alayer, const xy_type& p1, const xy_type& p2, const LType& LineStyle);
  virtual void plot_rectangle(std::int64_t alayer, const xy_type& p1, const xy_type& p2, const LType& LineStyle,
                              TColor FillColor);
  virtual void plot_symbol(std::int64_t alayer, const xy_type& Origin, const LType& LineStyle, std::int32_t Index,
                           double HorzSize, double VertSize, double angle) = 0;
  // Returns the text's bounds in plot units.
  virtual Rectangle_Type plot_text(std::int64_t alayer, const std::string& text, const std::string& FontName,
                                   TFontStyles FontStyle, const xy_type& origin, std::int32_t horz_align,
                                   std::int32_t vert_align, TColor color, double size, std::int32_t angle, bool opaque,
                                   TColor background) = 0;
  virtual void plot_triangle(std::int64_t alayer, const xy_type* vertices, std::uint8_t opacity, TColor color) = 0;
  virtual void plot_triangle(std::int64_t alayer, const xy_type& p1, const xy_type& p2, const xy_type& p3,
                             std::uint8_t opacity, TColor color, double z) = 0;
  virtual void plot_quad(std::int64_t alayer, const xy_type& p1, const xy_type& p2, std::uint8_t opacity, TColor color);
  virtual void plot_quad(std::int64_t alayer, const xy_type* vertices, std::uint8_t opacity, TColor color) = 0;

  // --- Plain operations ---
  // Device points of the first Count vertices, each point equal to the one
  // kept before it dropped; Count becomes the number kept.
  std::vector<TPoint> GlobalToLocal(const xy_type* Vertices, std::uint32_t& Count);
  // The measured size of a text in plot units at a text size.
  TTextExtent Text_Extent(double size, const std::string& FontName, const std::string& text);
  // The capitals' height as a share of the text size in a font, measured
  // once at a fixed size so that a size and a height convert back and forth
  // exactly (the DXF text height is the capitals' height).
  double Capital_Share(const std::string& FontName);
  // The axis-parallel bounds in plot units of a text placed at origin:
  // the rotated box from the tops of the capitals to the baseline over the
  // text's width, vertical extents divided by Vert_Exag.
  Rectangle_Type get_ov_text_metrics(double size, const std::string& FontName, std::int32_t angle,
                                     std::int32_t horz_align, std::int32_t vert_align, const std::string& text,
                                     const xy_type& origin, double Vert_Exag);
  void get_text_size(const std::string& Text, const std::string& FontName, double size, double& width, double& height,
                     double Vert_Exag);
  double ov_text_width(const std::string& Text, const std::string& FontName, double size);

  // Marks along a polyline for the vertices Start + 1 .. Stop.
  void PlotAppendages(std::int64_t alayer, const xy_type* XY, std::int32_t Start, std::int32_t Stop,
                      const LType& line_type, TPLAppendage AppType, double AppSize, double AppSpacing,
                      std::int32_t AppSymbol, TColor AppSymbol_Color);
  static double PolyLineLength(const TXYArray& XY);
  // A densified copy with a step of the line's length / Divisor.
  static TXYArray ResamplePolyline(const TXYArray& XY, double Divisor);
  // SmoothingFactor passes of a three-point moving average over the first PtCount vertices.
  static TXYArray SmoothPolyline(std::int32_t PtCount, const TXYArray& XY, std::int32_t SmoothingFactor, bool Polygon);
  void UpdatePatterns() {}

 private:
  std::shared_ptr<TTextMeasurer> m_measurer;
  std::unique_ptr<Symbol_Object> m_symbols;
};

// Round half to even, as the plot arithmetic rounds.
std::int32_t Round_Half_Even(double value);
// The point at a distance from a point towards an azimuth (degrees clockwise from north).
xy_type Point_Along_Azimuth(const xy_type& from, double azimuth, double distance);
