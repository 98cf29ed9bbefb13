#include "plot2d_exchange/mapinfo_surface.h"
#include "plot2d_exchange/map_coordinates.h"

#include <cerrno>
#include <cmath>
#include <charconv>
#include <cstring>
#include <filesystem>

#include "coords/coordinate_converter.h"
#include "coords/datum_catalogue.h"
#include "platform/errors/ov_error.h"
#include "core/zardoz.h"
#include "platform/atomic_file.h"
#include "plot2d/gprime.h"
#include "plot2d/map_coord_converter.h"
#include "plot2d/sc_layer.h"
#include "plot2d/text_scripts.h"

namespace {

// Numbers through to_chars, not printf: the program runs under the user's
// locale, and a decimal comma would split every coordinate pair of the file.
std::string Mi_Fixed(double value) {
  char text[400];
  const auto written = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 9);
  return std::string(text, written.ptr);
}

// A prefix followed by x and y with nine decimals each.
std::string Mi_Format(const std::string& prefix, double a, double b) {
  return prefix + Mi_Fixed(a) + " " + Mi_Fixed(b);
}

std::string Mi_Number(double value) {
  char text[64];
  const auto written = std::to_chars(text, text + sizeof text, value, std::chars_format::general, 15);
  return std::string(text, written.ptr);
}

// A MID value between double quotes, inner quotes doubled. A row is one
// line of the file: a line break or other control character inside a value
// becomes a blank, or it would split the row and shift every later one.
std::string Mi_Quoted(const std::string& text) {
  std::string quoted = "\"";
  for (std::size_t k = 0; k < text.size(); ++k) {
    const char c = text[k];
    if (c == '\r' && k + 1 < text.size() && text[k + 1] == '\n') continue;
    if (static_cast<unsigned char>(c) < 32 || c == 127) {
      quoted += ' ';
      continue;
    }
    quoted += c;
    if (c == '"') quoted += '"';
  }
  return quoted + "\"";
}

// The string of a MIF text object: readers take a backslash as an escape,
// so a quote is written \" and a line break \n; unescaped, a quote would end
// the string early and a line break would split the object, leaving every
// object after it unreadable.
std::string Mi_Text_String(const std::string& text) {
  std::string escaped;
  for (std::size_t k = 0; k < text.size(); ++k) {
    const char c = text[k];
    if (c == '\r' && k + 1 < text.size() && text[k + 1] == '\n') continue;
    if (c == '\r' || c == '\n') {
      escaped += "\\n";
    } else if (c == '"' || c == '\\') {
      escaped += '\\';
      escaped += c;
    } else if (static_cast<unsigned char>(c) < 32 || c == 127) {
      escaped += ' ';
    } else {
      escaped += c;
    }
  }
  return escaped;
}

int Pen_Style_To_MI(TPenStyle style) {
  switch (style) {
    case psSolid: return 2;
    case psDash: return 7;
    case psDot: return 5;
    case psDashDot: return 14;
    case psDashDotDot: return 18;
    case psClear: return 1;
    default: return 0;
  }
}

int Brush_Style_To_MI(TMIBrushStyle style) {
  switch (style) {
    case mibSolid: return 2;
    case mibHorizontal: return 3;
    case mibVertical: return 4;
    case mibForwardDiagonal: return 5;
    case mibBackwardDiagonal: return 6;
    case mibCross: return 7;
    case mibDiagonalCross: return 8;
    default: return 0;
  }
}

// MapInfo files here are 7-bit text: every other character becomes "?".
std::string Mi_Ascii(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) {
    for (std::size_t k = 0; k < line.size(); ++k) {
      const auto c = static_cast<unsigned char>(line[k]);
      if (c < 0x80) {
        text += static_cast<char>(c);
        continue;
      }
      text += '?';
      // One "?" per character: skip the continuation bytes of UTF-8.
      while (k + 1 < line.size() && (static_cast<unsigned char>(line[k + 1]) & 0xC0) == 0x80) ++k;
    }
    text += "\r\n";
  }
  return text;
}

}  // namespace

std::int32_t Color2MI(TColor color) {
  const int r = color & 0xFF, g = (color >> 8) & 0xFF, b = (color >> 16) & 0xFF;
  return r * 65536 + g * 256 + b;
}

TMIField::TMIField(TMIFieldType AFieldType, const std::string& AFieldName, int AFieldLength)
    : FieldType(AFieldType), FieldName(AFieldName.substr(0, 31)), FieldLength(AFieldLength == 255 ? 254 : AFieldLength) {}

std::string TMIField::AsString() const {
  static const char* const names[] = {"Char", "Integer", "SmallInt", "Float", "Decimal",
                                      "Date", "Time",    "DateTime", "Logical"};
  std::string text = FieldName + " " + names[FieldType];
  if (FieldType == miChar) text += "(" + std::to_string(FieldLength) + ")";
  return text;
}

TMapInfoExport::TMapInfoExport(const std::string& AnMIPath, const std::string& AnMIName)
    : MIPath(AnMIPath), MIName(AnMIName) {
  MIF = {"Version   600", "Charset \"WindowsLatin1\"", "Delimiter \",\""};
}

int TMapInfoExport::AddField(const TMIField& field) {
  Fields.push_back(field);
  return static_cast<int>(Fields.size());
}

void TMapInfoExport::AddFields() {
  MIF.push_back("Columns " + std::to_string(Fields.size()));
  for (const TMIField& field : Fields) MIF.push_back("  " + field.AsString());
  MIF.push_back("Data");
  MIF.push_back("");
}

void TMapInfoExport::AddData(const std::string& f) { m_rec += f + ","; }

void TMapInfoExport::Post() {
  if (!m_rec.empty()) m_rec.pop_back();
  MID.push_back(m_rec);
}

void TMapInfoExport::WritePoint(const xy_type& xy, int MISym, TColor Color, int Size) {
  MIF.push_back(Mi_Format("point ", xy.x, xy.y));
  MIF.push_back("  symbol (" + std::to_string(MISym) + ", " + std::to_string(Color) + ", " + std::to_string(Size) +
                ")");
}

void TMapInfoExport::WriteLine(const xy_type& xy0, const xy_type& xy1, const LType& LineStyle) {
  MIF.push_back(Mi_Format("line ", xy0.x, xy0.y) + Mi_Format(" ", xy1.x, xy1.y));
  WritePen(LineStyle);
}

void TMapInfoExport::WritePolyline(const std::vector<xy_type>& xy, const LType& LineStyle) {
  MIF.push_back("pline");
  MIF.push_back("  " + std::to_string(xy.size()));
  for (const xy_type& p : xy) MIF.push_back(Mi_Format("  ", p.x, p.y));
  WritePen(LineStyle);
}

void TMapInfoExport::WritePolygon(const std::vector<xy_type>& xy, const LType& LineStyle, const TMIBrush* Brush) {
  MIF.push_back("region 1");
  MIF.push_back("  " + std::to_string(xy.size()));
  for (const xy_type& p : xy) MIF.push_back(Mi_Format("  ", p.x, p.y));
  WritePen(LineStyle);
  if (Brush) WriteBrush(*Brush);
}

void TMapInfoExport::WriteText(const xy_type& xyUL, const xy_type& xyLR, const std::string& Text,
                               const TMIFont& Font) {
  MIF.push_back("text \"" + Mi_Text_String(Text) + "\"");
  MIF.push_back(Mi_Format("  ", xyUL.x, xyUL.y) + Mi_Format(" ", xyLR.x, xyLR.y));
  std::string font = "  font (" + Font.FontName + ", 0, " + std::to_string(Font.Size) + ", " +
                     std::to_string(Font.FGColor);
  font += Font.BG ? ", " + std::to_string(Font.BGColor) + ")" : ")";
  MIF.push_back(font);
}

void TMapInfoExport::WritePen(const LType& Pen) {
  MIF.push_back("  pen (" + std::to_string(Pen.width) + ", " + std::to_string(Pen_Style_To_MI(Pen.style)) + ", " +
                std::to_string(Color2MI(Pen.color)) + ")");
}

void TMapInfoExport::WriteBrush(const TMIBrush& Brush) {
  if (Brush.Style == mibClear) return;
  const std::string color = std::to_string(Color2MI(Brush.Color));
  MIF.push_back("  brush (" + std::to_string(Brush_Style_To_MI(Brush.Style)) + ", " + color + ", " + color + ")");
}

bool TMapInfoExport::WriteFiles() {
  for (const char* extension : {".MIF", ".MID"}) {
    try {
      platform::Write_File_Atomically(MIPath + MIName + extension,
                                      Mi_Ascii(std::string(extension) == ".MIF" ? MIF : MID));
    } catch (const std::exception& error) {
      throw EOvError(std::string(error.what()) + " - error writing " + MIName + extension);
    }
  }
  return true;
}

TOrv2MapInfo::TOrv2MapInfo(const TPlotTables& tables, const std::string& MapInfoPath, const std::string& MapInfoName,
                           std::shared_ptr<TTextMeasurer> Measurer)
    : TOVSurface(tables.Pattern_Table, tables.Symbol_Table, std::move(Measurer)),
      MIEx(std::make_unique<TMapInfoExport>(MapInfoPath, MapInfoName)) {
  GISPlot = true;
  MIEx->AddField(TMIField(miChar, "Layer", 80));
  MIEx->AddField(TMIField(miChar, "Text", 80));
  MIEx->AddField(TMIField(miFloat, "Value", 80));
  MIEx->AddFields();
}

TOrv2MapInfo::~TOrv2MapInfo() = default;

std::string TOrv2MapInfo::GetLayerInfo(std::int64_t LID) const {
  const TSCLayer* layer = Header.FindLayer(LID);
  return layer ? layer->Name : std::string();
}

void TOrv2MapInfo::Row(std::int64_t alayer, const std::string& quoted_text, const std::string& value) {
  MIEx->Insert();
  MIEx->AddData(Mi_Quoted(GetLayerInfo(alayer)));
  MIEx->AddData(quoted_text);
  MIEx->AddData(value);
  MIEx->Post();
}

void TOrv2MapInfo::plot_circle(std::int64_t alayer, const xy_type& origin, double radius, bool filled, TColor fill,
                               bool, const LType& border_style) {
  Row(alayer, "\"Circle\"", Mi_Number(radius));
  MIEx->WritePoint(origin, filled ? 34 : 40, Color2MI(filled ? fill : border_style.color), 12);
}

void TOrv2MapInfo::plot_line(std::int64_t alayer, std::uint32_t count, const xy_type* vertices, const LType& style,
                             double z) {
  Row(alayer, "\"Line\"", Mi_Number(z));
  MIEx->WritePolyline(std::vector<xy_type>(vertices, vertices + count), style);
}

void TOrv2MapInfo::plot_line(std::int64_t alayer, const xy_type& XY1, const xy_type& XY2, const LType& style) {
  Row(alayer, "\"Line\"", "0");
  MIEx->WriteLine(XY1, XY2, style);
}

void TOrv2MapInfo::plot_colorfill(std::int64_t, std::uint32_t, const xy_type*, TColor fill, std::int32_t) {
  PolyFill = true;
  PolyFillColor = fill;
}

void TOrv2MapInfo::plot_patternfill(std::int64_t, std::uint32_t, const xy_type*, const pattern_rec& pattern_style,
                                    const Rectangle_Type&) {
  PolyPattern = true;
  PolyPatternIndex = pattern_style.Number;
}

void TOrv2MapInfo::plot_polygon(std::int64_t alayer, std::int32_t Count, const xy_type* Vertices, const LType& style) {
  Row(alayer, Mi_Quoted(std::to_string(PolyFillColor)), std::to_string(PolyPattern ? PolyPatternIndex : 0));
  const TMIBrush brush{PolyFillColor, mibSolid};
  MIEx->WritePolygon(std::vector<xy_type>(Vertices, Vertices + Count), style, PolyFill ? &brush : nullptr);
  PolyFill = false;
  PolyPattern = false;
}

void TOrv2MapInfo::plot_rectangle(std::int64_t alayer, const xy_type& p1, const xy_type& p2, const LType& LineStyle) {
  const std::string pattern = std::to_string(PolyPattern ? PolyPatternIndex : 0);
  Row(alayer, Mi_Quoted(pattern), pattern);
  const TMIBrush brush{PolyFillColor, mibSolid};
  MIEx->WritePolygon({p1, {p1.x, p2.y}, p2, {p2.x, p1.y}}, LineStyle, PolyFill ? &brush : nullptr);
  PolyFill = false;
  PolyPattern = false;
}

void TOrv2MapInfo::Filled_Region(std::int64_t alayer, const std::vector<xy_type>& ring, TColor color,
                                 const std::string& value, TPenStyle pen) {
  Row(alayer, Mi_Quoted(std::to_string(color)), value);
  const TMIBrush brush{color, mibSolid};
  MIEx->WritePolygon(ring, LType{pen, 0, color}, &brush);
}

void TOrv2MapInfo::plot_quad(std::int64_t alayer, const xy_type& p1, const xy_type& p2, std::uint8_t, TColor color) {
  Filled_Region(alayer, {p1, {p1.x, p2.y}, p2, {p2.x, p1.y}}, color, std::to_string(color), psSolid);
}

void TOrv2MapInfo::plot_quad(std::int64_t alayer, const xy_type* vertices, std::uint8_t, TColor color) {
  Filled_Region(alayer, {vertices[0], vertices[1], vertices[2], vertices[3]}, color, std::to_string(color), psSolid);
}

void TOrv2MapInfo::plot_triangle(std::int64_t alayer, const xy_type* vertices, std::uint8_t, TColor color) {
  Filled_Region(alayer, {vertices[0], vertices[1], vertices[2]}, color, std::to_string(color), psClear);
}

void TOrv2MapInfo::plot_triangle(std::int64_t alayer, const xy_type& p1, const xy_type& p2, const xy_type& p3,
                                 std::uint8_t, TColor color, double z) {
  Filled_Region(alayer, {p1, p2, p3}, color, Mi_Number(z), psClear);
}

void TOrv2MapInfo::plot_symbol(std::int64_t alayer, const xy_type& Origin, const LType& LineStyle, std::int32_t Index,
                               double, double, double) {
  Row(alayer, "\"Symbol\"", std::to_string(Index));
  MIEx->WritePoint(Origin, 34, Color2MI(LineStyle.color), 12);
}

Rectangle_Type TOrv2MapInfo::plot_text(std::int64_t alayer, const std::string& text, const std::string& FontName,
                                       TFontStyles, const xy_type& origin, std::int32_t horz_align,
                                       std::int32_t vert_align, TColor color, double size, std::int32_t angle,
                                       bool opaque, TColor background) {
  // Raised and lowered characters go on the line: MapInfo text has no scripts.
  const std::string plain = Text_Without_Scripts(text);
  Row(alayer, Mi_Quoted(plain), "0");
  // The box of the text read horizontally (azimuth 90), as MapInfo draws a
  // text object without an angle clause: it sizes the letters from the box's
  // height, so a box measured along another direction would make them tall
  // as the text is long and move them off their anchor.
  const Rectangle_Type box = get_ov_text_metrics(size / 2, FontName, 90, horz_align, vert_align, text, origin, 1);
  TMIFont font;
  font.FontName = "\"Arial\"";
  font.Size = 8;
  // Like every colour of the MIF file, the text's colours go in MapInfo's
  // red-green-blue order, so that red text stays red.
  font.FGColor = static_cast<TColor>(Color2MI(color));
  font.BG = opaque;
  font.BGColor = static_cast<TColor>(Color2MI(background));
  MIEx->WriteText({box.X_Min, box.Y_Max}, {box.X_Max, box.Y_Min}, plain, font);
  return get_ov_text_metrics(size, FontName, angle, horz_align, vert_align, text, origin, VertExag != 0 ? VertExag : 1);
}

namespace {

// MapInfo's numbers of the reference ellipsoids of the datum catalogue, by
// equatorial radius (m) and inverse flattening, from the table of ellipsoids
// in MapInfo's documentation of coordinate systems.
struct TMapInfoEllipsoid {
  double a, inverse_flattening;
  int number;
};
constexpr TMapInfoEllipsoid MapInfo_Ellipsoids[] = {
    {6377563.396, 299.3249646, 9},    {6378160.0, 298.25, 2},         {6377397.155, 299.1528128, 10},
    {6377483.865, 299.1528128, 14},   {6378206.4, 294.9786982, 7},    {6378249.145, 293.465, 6},
    {6377276.345, 300.8017, 11},      {6378166.0, 298.3, 18},         {6378150.0, 298.3, 20},
    {6378160.0, 298.247167427, 21},   {6378137.0, 298.257222101, 0},  {6378200.0, 298.3, 22},
    {6378270.0, 297.0, 23},           {6378388.0, 297.0, 4},          {6378245.0, 298.3, 3},
    {6377340.189, 299.3249646, 13},   {6377304.063, 300.8017, 17},    {6378155.0, 298.3, 19},
    {6378165.0, 298.3, 26},           {6378145.0, 298.25, 27},        {6378135.0, 298.26, 1},
    {6378137.0, 298.257223563, 28},
};
constexpr int MapInfo_WGS84_Ellipsoid = 28;
constexpr int MapInfo_WGS84_Datum = 104;
constexpr int MapInfo_NAD83_Datum = 74;
// A datum given by its ellipsoid and its shift to WGS 84 (none here).
constexpr int MapInfo_Ellipsoid_Datum = 999;

int MapInfo_Ellipsoid_Of(const TDatum_Rec& datum) {
  if (!(datum.a > 0) || !(datum.a > datum.b)) return -1;
  // The closest of the ellipsoids of that radius: GRS 80 and WGS 84 differ
  // in the inverse flattening's sixth decimal only.
  const double inverse_flattening = datum.a / (datum.a - datum.b);
  int number = -1;
  double closest = 1E-4;
  for (const TMapInfoEllipsoid& e : MapInfo_Ellipsoids) {
    const double difference = std::fabs(e.inverse_flattening - inverse_flattening);
    if (std::fabs(e.a - datum.a) < 0.001 && difference < closest) {
      closest = difference;
      number = e.number;
    }
  }
  return number;
}

}  // namespace

std::string MapInfo_CoordSys_Clause(const TCoordSys& system) {
  // The export writes longitudes and latitudes: State Plane coordinates
  // turn into degrees on NAD 83; UTM, local and degree maps into degrees on
  // the map's datum.
  switch (system.FCoordUnits) {
    case XY_SPC_Feet:
    case XY_SPC_Meters:
      return "CoordSys Earth Projection 1, " + std::to_string(MapInfo_NAD83_Datum);
    case XY_DD:
    case XY_LCS_Feet:
    case XY_LCS_Meters:
    case XY_UTM_Feet:
    case XY_UTM_Meters:
      break;
    default:
      return std::string();
  }
  const int ellipsoid = MapInfo_Ellipsoid_Of(Unitz_Of(system).Datum);
  if (ellipsoid < 0) return std::string();
  if (ellipsoid == MapInfo_WGS84_Ellipsoid) return "CoordSys Earth Projection 1, " + std::to_string(MapInfo_WGS84_Datum);
  return "CoordSys Earth Projection 1, " + std::to_string(MapInfo_Ellipsoid_Datum) + ", " + std::to_string(ellipsoid) +
         ", 0, 0, 0";
}

std::string MapInfo_Export_Refusal(TGPrime& document) {
  if (document.Count() == 0) return "There are no graphics to export.";
  const TSCHeader7& header = document.Header();
  const TOV_Units units = header.CoordinateSystem.FCoordUnits;
  const bool known = units == XY_DD || units == XY_LCS_Feet || units == XY_LCS_Meters || units == XY_SPC_Feet ||
                     units == XY_SPC_Meters || units == XY_UTM_Feet || units == XY_UTM_Meters;
  if (header.Diagram != scMap || !known)
    return "This file may not be a map or has no projection information.\r\n\r\nGive the map its projection with "
           "Utilities > Diagram + Projection Info... in the 2D viewer.";
  return std::string();
}

bool Export_Plot_To_MapInfo(TGPrime& document, const TPlotExportOptions& options,
                            std::shared_ptr<TTextMeasurer> measurer) {
  const std::string& file_name = options.File;
  struct TCloseProgress {
    ~TCloseProgress() { Zardoz_Close(); }
  } close_progress;
  try {
    if (const std::string refusal = MapInfo_Export_Refusal(document); !refusal.empty()) throw EOvError(refusal);
    const std::filesystem::path target(file_name);
    std::string folder = target.parent_path().string();
    if (!folder.empty() && folder.back() != '/') folder += '/';
    auto surface = std::make_unique<TOrv2MapInfo>(options.Tables, folder, target.stem().string(), std::move(measurer));
    // A private copy: converting it to degrees leaves the viewer's map alone.
    TGPrime copy(surface.get(), false);
    std::string bytes;
    if (!document.SaveToStream(bytes) || !copy.LoadFromStream(bytes.data(), bytes.size()))
      throw EOvError("There are no graphics to export.");
    const TCoordSys& system = copy.Header().CoordinateSystem;
    if (system.FCoordUnits != XY_DD) {
      Zardoz_Show_Line("Converting to degrees...");
      const TUnitz from = Unitz_Of(system);
      TUnitz to = from;
      to.XY_Units = XY_DD;
      to.Z_Units = Units_Undefined;
      TMapCoordConverter converter(from, to, copy.GetBounds());
      // A frame keeps all four of its corners and stays one region with its
      // fill, as an upright rectangle would be.
      Rectangles_As_Corner_Rings(copy, TRectangle_Ring_Form::Bordered_Polygon);
      copy.ConvertCoords(converter);
    }
    // GIS programs place the file by its coordinate system clause, which
    // stands between the delimiter and the columns.
    if (const std::string clause = MapInfo_CoordSys_Clause(document.Header().CoordinateSystem); !clause.empty())
      surface->MIEx->MIF.insert(surface->MIEx->MIF.begin() + 3, clause);
    else
      Zardoz_Log_Line("The datum of the map has no MapInfo number: " + file_name +
                      " is written without a coordinate system.");
    Zardoz_Show_Line("Creating " + file_name + " ...");
    copy.DrawObjects();
    return surface->MIEx->WriteFiles();
  } catch (const std::exception& error) {
    Zardoz_Error(error.what());
    return false;
  }
}
