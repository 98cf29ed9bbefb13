// Version "OV32D" of the older plot files: a stream of drawing commands
// with a current pen and fill, interpreted into builder calls.

#include <cmath>
#include <memory>

#include "core/ov_memory_stream.h"
#include "core/zardoz.h"
#include "plot2d/gprime.h"
#include "plot2d/legacy_plot_converters.h"
#include "plot2d/legacy_plot_reader.h"
#include "plot2d/legacy_plot_records.h"
#include "plot2d/ov_base_surface.h"

namespace {

constexpr double Zero_Length = 1E-7;

enum class TFigure { none, polyline, patterned_polygon, solid_polygon };

struct TDrawingState {
  TColor pen_color = clBlack;
  std::int32_t pen_width = 1;
  TPenStyle pen_style = psSolid;
  TColor fill_color = clWhite;
  std::int16_t pattern_number = 1;
  double pattern_size = 3.0;
  TFigure figure = TFigure::none;

  LType pen() const { return Make_LType(pen_color, pen_width, pen_style); }
};

void plain_polyline(TGPrime& document, const LType& line_type) {
  document.save_polyline(0, line_type, "", clBlack, 1, true, clWhite, 100, 0, 0, plNone, 1, 10, 14, clBlack, true);
}

// A polyline along the circle from min_azimuth to max_azimuth in steps of
// increment degrees, ending exactly at max_azimuth.
void save_arc(TGPrime& document, const LType& line_type, double x, double y, double radius, double min_azimuth,
              double max_azimuth, double increment) {
  document.XyList.Clear();
  // A reversed or endless sweep from a damaged record is not walked.
  if (std::isfinite(min_azimuth) && std::isfinite(max_azimuth) && max_azimuth - min_azimuth <= 3600) {
    double a = min_azimuth;
    do {
      document.XyList.Add(Point_Along_Azimuth({x, y}, a, radius));
      a += increment;
    } while (a <= max_azimuth);
  }
  document.XyList.Add(Point_Along_Azimuth({x, y}, max_azimuth, radius));
  plain_polyline(document, line_type);
}

void save_txt(TGPrime& document, double x, double y, double direction, double size, std::int32_t horizontal,
              std::int32_t vertical, TColor foreground, bool opaque, TColor background, const std::string& text) {
  Rectangle_Type bounds{};
  document.save_text(0, x, y, direction, size, horizontal, vertical, foreground, opaque, background, text, bounds,
                     true);
}

void line_if_long(TGPrime& document, const LType& pen, double x1, double y1, double x2, double y2) {
  if (std::fabs(x1 - x2) > Zero_Length || std::fabs(y1 - y2) > Zero_Length)
    document.Save_Line(0, pen, x1, y1, x2, y2, true);
}

void stage_rectangle(TGPrime& document, std::initializer_list<xy_type> corners) {
  document.XyList.Clear();
  for (const xy_type& corner : corners) document.XyList.Add(corner);
}

// Justification digits 1, 2, 3 are positions 0, 1, 2; any other digit is 0.
std::int32_t justification_position(int digit) { return digit >= 1 && digit <= 3 ? digit - 1 : 0; }

void end_figure(TGPrime& document, const TDrawingState& s) {
  switch (s.figure) {
    case TFigure::polyline:
      plain_polyline(document, s.pen());
      break;
    case TFigure::patterned_polygon:
      document.save_polyfill(0, s.fill_color != clWhite, s.fill_color, s.pen_color != clWhite, s.pen(), true,
                             s.pattern_number, Make_LType(s.pen_color, s.pen_width, psSolid), s.pattern_size, 100,
                             true);
      break;
    case TFigure::solid_polygon:
      document.save_polyfill(0, s.fill_color != clWhite, s.fill_color, s.pen_color != clWhite, s.pen(), false,
                             s.pattern_number, s.pen(), s.pattern_size, 100, true);
      break;
    case TFigure::none:
      break;
  }
}

void image(g_primal_object& reader, const TLegacyRecordHead& head, const TLegacyPayload& p, TGPrime& document,
           bool clipped) {
  const std::int32_t size = p.Int32(clipped ? 48 : 32);
  Check_Block(reader, head, size, "the image");
  std::unique_ptr<TOVMemoryStream> stream = reader.get_stream(size);
  const TRect clip = clipped ? p.Rect(32) : TRect{-1, 0, 0, 0};
  document.save_raster_b(0, "unknown", p.Double(0), p.Double(8), p.Double(16), p.Double(24), clipped, clip, false,
                         Make_LType(clBlack, 0, psSolid), true, *stream, 100, -1, true);
}

// The kinds of the version: those it draws with, and those it leaves out
// by design (the header and records without effect).
bool known_kind(std::uint16_t type) {
  static constexpr std::uint16_t kinds[] = {0,  1,  2,  3,  4,  5,  6,  9,  11, 12, 13, 14, 15,  16,  17,  18,  19, 20,
                                            21, 22, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 51, 201, 300, 301, 303};
  for (const std::uint16_t kind : kinds)
    if (kind == type) return true;
  return false;
}

void act(g_primal_object& reader, const TLegacyRecordHead& head, TGPrime& document, TDrawingState& s) {
  const TLegacyPayload p = Read_Payload(reader, head);
  switch (head.type) {
    case 2:
      save_arc(document, s.pen(), p.Double(0), p.Double(8), p.Double(16), p.Double(24), p.Double(32), 1.0);
      break;
    case 3:
      s.fill_color = p.Color(0);
      break;
    case 6:
      s.pen_color = s.fill_color;
      s.figure = TFigure::solid_polygon;
      break;
    case 9:
      end_figure(document, s);
      break;
    case 12:
      line_if_long(document, s.pen(), p.Double(0), p.Double(8), p.Double(24), p.Double(32));
      break;
    case 13: {
      // Every field is read before the points are staged, so that a record
      // too short for them leaves no points behind.
      const double x1 = p.Double(0), y1 = p.Double(8), x2 = p.Double(16), y2 = p.Double(24);
      const std::int16_t pattern = p.Int16(32);
      const double size = p.Double(36);
      stage_rectangle(document, {{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}});
      document.save_polyfill(0, true, s.fill_color, true, LType{}, true, pattern,
                             Make_LType(s.pen_color, s.pen_width, psSolid), size, 100, true);
      break;
    }
    case 14:
      s.pen_color = p.Color(0);
      break;
    case 15:
      s.pen_style = Legacy_Pen_Style(p.Byte(0));
      break;
    case 16:
      s.pen_width = p.Int32(0);
      break;
    case 17:
      document.XyList.Add(p.Point(0));
      break;
    case 18:
      s.pattern_number = p.Int16(0);
      s.pattern_size = p.Double(4);
      s.figure = TFigure::patterned_polygon;
      break;
    case 19:
      s.figure = TFigure::polyline;
      break;
    case 20: {
      const xy_type from = p.Point(0);
      const xy_type to = Point_Along_Azimuth(from, p.Double(24), p.Double(16));
      line_if_long(document, s.pen(), from.x, from.y, to.x, to.y);
      break;
    }
    case 22:
    case 21: {
      const double x1 = p.Double(0), y1 = p.Double(8), x2 = p.Double(16), y2 = p.Double(24);
      if (head.type == 22) s.pen_color = s.fill_color;
      stage_rectangle(document, {{x1, y1}, {x1, y2}, {x2, y2}, {x2, y1}});
      document.save_polyfill(0, false, clWhite, true, s.pen(), false, 1, LType{}, 3.0, 100, true);
      break;
    }
    case 24: {
      const xy_type centre = p.Point(0);
      const double radius = p.Double(16), first = p.Double(24), second = p.Double(32);
      const xy_type e1 = Point_Along_Azimuth(centre, first, radius);
      const xy_type e2 = Point_Along_Azimuth(centre, second, radius);
      line_if_long(document, s.pen(), centre.x, centre.y, e1.x, e1.y);
      save_arc(document, s.pen(), centre.x, centre.y, radius, first, second, 1.0);
      line_if_long(document, s.pen(), centre.x, centre.y, e2.x, e2.y);
      break;
    }
    case 25:
      save_txt(document, p.Double(0), p.Double(8), 90, std::fabs(p.Double(8) - p.Double(24)), p.Int16(32) - 1,
               p.Int16(34) - 1, s.pen_color, false, clWhite, p.Text(37));
      break;
    case 26:
      document.Save_Symbol(0, Make_LType(s.pen_color, 0, psSolid), p.Double(0), p.Double(8), p.UInt16(24), p.Double(28),
                           p.Double(36), p.Double(44), true);
      break;
    case 27:
      save_txt(document, p.Double(0), p.Double(8), p.Int16(40), p.Double(24), 0, 2, s.pen_color, false, clWhite,
               p.Text(42));
      break;
    case 28:
      save_txt(document, p.Double(0), p.Double(8), 90, 1.0, 0, 2, s.pen_color, false, clWhite, p.Text(16));
      break;
    case 29:
      save_txt(document, p.Double(0), p.Double(8), p.Int16(32), p.Double(24), 0, 2, s.pen_color, false, clWhite,
               p.Text(35));
      break;
    case 34:
      document.save_triangle_fill(p.Double(0), p.Double(8), p.Double(16), p.Double(24), p.Double(32), p.Double(40),
                                  p.Color(48), 0);
      break;
    case 35:
      document.save_quad_fill(p.Double(0), p.Double(8), p.Double(16), p.Double(24), p.Double(32), p.Double(40),
                              p.Double(48), p.Double(56), p.Color(64), 0);
      break;
    case 201: {
      const int code = p.Byte(42) % 100;
      save_txt(document, p.Double(0), p.Double(8), p.Int16(40), p.Double(24), justification_position(code % 10),
               justification_position(code / 10), s.pen_color, false, clWhite, p.Text(43));
      break;
    }
    case 300: {
      Rectangle_Type bounds{};
      document.save_text(0, p.Double(0), p.Double(8), p.Int32(24), p.Double(16), p.Int32(28), p.Int32(32), s.pen_color,
                         p.Bool(36), s.fill_color, p.Text(37), bounds, true);
      break;
    }
    case 301:
      image(reader, head, p, document, false);
      break;
    case 303:
      image(reader, head, p, document, true);
      break;
    default:
      break;  // the header and the records without effect
  }
}

}  // namespace

void Convert_OV32D_Records(g_primal_object& reader, TGPrime& document) {
  TDrawingState state;
  document.XyList.Clear();
  TLegacyProgress progress;
  TLegacyRecordNotes notes;
  TLegacyRecordHead head;
  while (!Zardoz_Cancelled && Read_Record_Head(reader, head)) {
    if (!known_kind(head.type)) {
      notes.Unknown(head);
      reader.skip(head.size);
    } else {
      notes.Act(reader, head, head.type == 301 || head.type == 303, [&] { act(reader, head, document, state); });
    }
    progress.Report(reader);
  }
  notes.Report(reader.binary_file_name);
}
