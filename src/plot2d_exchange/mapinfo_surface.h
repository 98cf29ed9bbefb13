#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "plot2d/ov_surface.h"
#include "plot2d_exchange/plot_exchange_options.h"

enum TMIFieldType { miChar, miInteger, miSmallInt, miFloat, miDecimal, miDate, miTime, miDateTime, miLogical };

// A column of a MapInfo table: names are cut to 31 characters and a
// character length of 255 is stored as 254, the most MapInfo takes.
class TMIField {
 public:
  TMIField(TMIFieldType AFieldType, const std::string& AFieldName, int AFieldLength);
  TMIFieldType FieldType;
  std::string FieldName;
  int FieldLength;
  std::string AsString() const;
};

enum TMIBrushStyle {
  mibSolid,
  mibClear,
  mibHorizontal,
  mibVertical,
  mibForwardDiagonal,
  mibBackwardDiagonal,
  mibCross,
  mibDiagonalCross
};

struct TMIBrush {
  TColor Color = 0;
  TMIBrushStyle Style = mibSolid;
};

struct TMIFont {
  std::string FontName;
  std::int32_t Style = 0;
  std::int32_t Size = 8;
  TColor FGColor = 0;
  bool BG = false;
  TColor BGColor = 0;
  std::int32_t Angle = 0;
};

// The lines of a MapInfo interchange pair, gathered in memory and written
// at the end: the MIF header and objects, and one MID row per object.
class TMapInfoExport {
 public:
  TMapInfoExport(const std::string& AnMIPath, const std::string& AnMIName);
  std::vector<std::string> MIF;
  std::vector<std::string> MID;
  std::vector<TMIField> Fields;
  std::string MIPath, MIName;

  int AddField(const TMIField& field);
  void AddFields();
  void Insert() { m_rec.clear(); }
  // Values are written as given: a text that needs quotes arrives quoted.
  void AddData(const std::string& f);
  void Post();

  void WritePoint(const xy_type& xy, int MISym, TColor Color, int Size);
  void WriteLine(const xy_type& xy0, const xy_type& xy1, const LType& LineStyle);
  void WritePolyline(const std::vector<xy_type>& xy, const LType& LineStyle);
  void WritePolygon(const std::vector<xy_type>& xy, const LType& LineStyle, const TMIBrush* Brush);
  void WriteText(const xy_type& xyUL, const xy_type& xyLR, const std::string& Text, const TMIFont& Font);
  void WritePen(const LType& Pen);
  void WriteBrush(const TMIBrush& Brush);
  // Saves the MIF and then the MID file (7-bit text, CR LF); raises with
  // " - error writing <name>" when one cannot be written.
  bool WriteFiles();

 private:
  std::string m_rec;
};

// MapInfo keeps red in the high byte: red * 65536 + green * 256 + blue.
std::int32_t Color2MI(TColor color);

// A 2D drawing surface that turns what a map draws into MapInfo objects
// with the columns Layer, Text and Value. A fill is remembered and goes with
// the outline drawn after it, so each filled area becomes one region.
class TOrv2MapInfo : public TOVSurface {
 public:
  TOrv2MapInfo(const TPlotTables& tables, const std::string& MapInfoPath, const std::string& MapInfoName,
               std::shared_ptr<TTextMeasurer> Measurer);
  ~TOrv2MapInfo() override;
  std::unique_ptr<TMapInfoExport> MIEx;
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
  void plot_quad(std::int64_t alayer, const xy_type& p1, const xy_type& p2, std::uint8_t opacity,
                 TColor color) override;
  void plot_quad(std::int64_t alayer, const xy_type* vertices, std::uint8_t opacity, TColor color) override;

 private:
  bool PolyFill = false;
  TColor PolyFillColor = 0;
  bool PolyPattern = false;
  std::int32_t PolyPatternIndex = 0;

  void Row(std::int64_t alayer, const std::string& quoted_text, const std::string& value);
  void Filled_Region(std::int64_t alayer, const std::vector<xy_type>& ring, TColor color, const std::string& value,
                     TPenStyle pen);
};

class TGPrime;
struct TCoordSys;

// The MIF coordinate-system clause of a map of these coordinates once the
// export has turned them into degrees (longitude and latitude on the map's
// datum, NAD 83 for State Plane maps); empty when the coordinates have no
// projection or the datum's ellipsoid has no MapInfo number.
std::string MapInfo_CoordSys_Clause(const TCoordSys& system);
// Why a document cannot go to MapInfo (empty, not a map, or no known
// projection); empty when it can.
std::string MapInfo_Export_Refusal(TGPrime& document);
// The viewer's MapInfo export: a private copy of the map, in decimal
// degrees when it is in projected units, drawn into options.File (.MIF) and
// the .MID beside it. Errors are shown; false when nothing was written.
bool Export_Plot_To_MapInfo(TGPrime& document, const TPlotExportOptions& options,
                            std::shared_ptr<TTextMeasurer> measurer);
