/*
 * Builds ASCII DXF text in one memory buffer, group by group. The section, table and entity
 * methods are put together from Text, Integer and Real, which append a code line through code()
 * and then its value line through value(). The buffer leaves in pieces through a sink, or through
 * Take. Nesting is not checked: callers open and close sections, tables and polylines in the order
 * the file needs. The free functions turn reals, colours, text alignments and captions into the
 * forms the groups carry.
 */
#include "core/dxf_writer.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "core/dxf_text.h"

namespace dxf_writer_detail {

// The channels are signed so that -1 can mark an entry without a colour of its own: a real channel
// is 0 to 255 and never equals it, so the search in Dxf_Color_Index passes such entries by.
struct TDxfRgb {
  int r, g, b;
};

// The DXF palette; {-1} where an index repeats a colour of 1 to 7.
constexpr TDxfRgb dxf_palette[256] = {
    {0, 0, 0}, {255, 0, 0}, {255, 255, 0}, {0, 255, 0}, {0, 255, 255}, {0, 0, 255}, {255, 0, 255}, {255, 255, 255},
    {65, 65, 65}, {128, 128, 128},
    {-1, 0, 0}, {255, 170, 170}, {189, 0, 0}, {189, 126, 126}, {129, 0, 0}, {129, 86, 86}, {104, 0, 0}, {104, 69, 69},
    {79, 0, 0}, {79, 53, 53},
    {255, 63, 0}, {255, 191, 170}, {189, 46, 0}, {189, 141, 126}, {129, 31, 0}, {129, 96, 86}, {104, 25, 0},
    {104, 78, 69}, {79, 19, 0}, {79, 59, 53},
    {255, 127, 0}, {255, 212, 170}, {189, 94, 0}, {189, 157, 126}, {129, 64, 0}, {129, 107, 86}, {104, 52, 0},
    {104, 86, 69}, {79, 39, 0}, {79, 66, 53},
    {255, 191, 0}, {255, 234, 170}, {189, 141, 0}, {189, 173, 126}, {129, 96, 0}, {129, 118, 86}, {104, 78, 0},
    {104, 95, 69}, {79, 59, 0}, {79, 73, 53},
    {-1, 0, 0}, {255, 255, 170}, {189, 189, 0}, {189, 189, 126}, {129, 129, 0}, {129, 129, 86}, {104, 104, 0},
    {104, 104, 69}, {79, 79, 0}, {79, 79, 53},
    {191, 255, 0}, {234, 255, 170}, {141, 189, 0}, {173, 189, 126}, {96, 129, 0}, {118, 129, 86}, {78, 104, 0},
    {95, 104, 69}, {59, 79, 0}, {73, 79, 53},
    {127, 255, 0}, {212, 255, 170}, {94, 189, 0}, {157, 189, 126}, {64, 129, 0}, {107, 129, 86}, {52, 104, 0},
    {86, 104, 69}, {39, 79, 0}, {66, 79, 53},
    {63, 255, 0}, {191, 255, 170}, {46, 189, 0}, {141, 189, 126}, {31, 129, 0}, {96, 129, 86}, {25, 104, 0},
    {78, 104, 69}, {19, 79, 0}, {59, 79, 53},
    {-1, 0, 0}, {170, 255, 170}, {170, 189, 126}, {0, 189, 0}, {0, 129, 0}, {86, 129, 86}, {0, 104, 0}, {69, 104, 69},
    {0, 79, 0}, {53, 79, 53},
    {0, 255, 63}, {170, 255, 191}, {0, 189, 46}, {126, 189, 141}, {0, 129, 31}, {86, 129, 96}, {0, 104, 25},
    {69, 104, 78}, {0, 79, 19}, {53, 79, 59},
    {0, 255, 127}, {170, 255, 212}, {0, 189, 94}, {126, 189, 157}, {0, 129, 64}, {86, 129, 107}, {0, 104, 52},
    {69, 104, 86}, {0, 79, 39}, {53, 79, 66},
    {0, 255, 191}, {170, 255, 234}, {0, 189, 141}, {126, 189, 173}, {0, 129, 96}, {86, 129, 118}, {0, 104, 78},
    {69, 104, 95}, {0, 79, 59}, {53, 79, 73},
    {-1, 0, 0}, {170, 255, 255}, {0, 189, 189}, {126, 189, 189}, {0, 129, 129}, {86, 129, 129}, {0, 104, 104},
    {69, 104, 104}, {0, 79, 79}, {53, 79, 79},
    {0, 191, 255}, {170, 234, 255}, {0, 141, 189}, {126, 173, 189}, {0, 96, 129}, {86, 118, 129}, {0, 78, 104},
    {69, 95, 104}, {0, 59, 79}, {53, 73, 79},
    {0, 127, 255}, {170, 212, 255}, {0, 94, 189}, {126, 157, 189}, {0, 64, 129}, {86, 107, 129}, {0, 52, 104},
    {69, 86, 104}, {0, 39, 79}, {53, 66, 79},
    {0, 63, 255}, {170, 191, 255}, {0, 46, 189}, {126, 141, 189}, {0, 31, 129}, {86, 96, 129}, {0, 25, 104},
    {69, 78, 104}, {0, 19, 79}, {53, 59, 79},
    {-1, 0, 0}, {170, 170, 255}, {0, 0, 189}, {126, 126, 189}, {0, 0, 129}, {86, 86, 129}, {0, 0, 104},
    {69, 69, 104}, {0, 0, 79}, {53, 53, 79},
    {63, 0, 255}, {191, 170, 255}, {46, 0, 189}, {141, 126, 189}, {31, 0, 129}, {96, 86, 129}, {25, 0, 104},
    {78, 69, 104}, {19, 0, 79}, {59, 53, 79},
    {127, 0, 255}, {212, 170, 255}, {94, 0, 189}, {157, 126, 189}, {64, 0, 129}, {107, 86, 129}, {52, 0, 104},
    {86, 69, 104}, {39, 0, 79}, {66, 53, 79},
    {191, 0, 255}, {234, 170, 255}, {141, 0, 189}, {173, 126, 189}, {96, 0, 129}, {118, 86, 129}, {78, 0, 104},
    {95, 69, 104}, {59, 0, 79}, {73, 53, 79},
    {-1, 0, 0}, {255, 170, 255}, {189, 0, 189}, {189, 126, 189}, {129, 0, 129}, {129, 86, 129}, {104, 0, 104},
    {104, 69, 104}, {79, 0, 79}, {79, 53, 79},
    {255, 0, 191}, {255, 170, 234}, {189, 0, 141}, {189, 126, 173}, {129, 0, 96}, {129, 86, 118}, {104, 0, 78},
    {104, 69, 95}, {79, 0, 59}, {79, 53, 73},
    {255, 0, 127}, {255, 170, 212}, {189, 0, 94}, {189, 126, 157}, {129, 0, 64}, {129, 86, 107}, {104, 0, 52},
    {104, 69, 86}, {79, 0, 39}, {79, 53, 66},
    {255, 0, 63}, {255, 170, 191}, {189, 0, 46}, {189, 126, 141}, {129, 0, 31}, {129, 86, 96}, {104, 0, 25},
    {104, 69, 78}, {79, 0, 19}, {79, 53, 59},
    {51, 51, 51}, {80, 80, 80}, {105, 105, 105}, {130, 130, 130}, {190, 190, 190}, {-1, 0, 0},
};

}  // namespace dxf_writer_detail

std::string Dxf_Real(double value) {
  // A number a reader could not read back would make the file unreadable:
  // a non-finite value is written as 0, and so is -0.
  if (!std::isfinite(value) || value == 0) value = 0;
  // to_chars, not printf: the program runs under the user's locale, whose
  // decimal comma would make every real of the file unreadable.
  char mantissa_text[40];
  // Precision 14 means 14 decimals after the leading digit, so 15 significant digits. The longest
  // result, such as "-1.79769313486232e+308", has 22 characters and fits the buffer.
  const auto written = std::to_chars(mantissa_text, mantissa_text + sizeof mantissa_text, value,
                                     std::chars_format::scientific, 14);
  std::string text(mantissa_text, written.ptr);
  // to_chars gives at least two exponent digits; DXF readers of this
  // program's files expect an upper-case "E" and a signed four-digit exponent.
  const std::size_t e = text.find('e');
  int exponent = 0;
  // from_chars accepts a leading "-" but fails on "+", so a plus is stepped over first. For
  // -0.00125 the tail "e-03" gives -3, and the finished text is "-1.25000000000000E-0003".
  std::from_chars(text.data() + e + 1 + (text[e + 1] == '+' ? 1 : 0), text.data() + text.size(), exponent);
  std::string exponent_text = std::to_string(std::abs(exponent));
  // The min keeps the unsigned subtraction from wrapping round should the exponent ever have more
  // than four digits.
  exponent_text.insert(0, 4 - std::min<std::size_t>(4, exponent_text.size()), '0');
  text = text.substr(0, e) + "E" + (exponent < 0 ? "-" : "+") + exponent_text;
  // A positive number has 22 characters here and a negative one 23; the leading blank gives both
  // the same width.
  if (text.size() < 23) text.insert(0, 23 - text.size(), ' ');
  return text;
}

TDxfGroupWriter::TDxfGroupWriter(TDxfFileForm form) : m_form(form) {}

// Must be followed by exactly one value() call, as a reader pairs the lines by position. Aligned
// codes come out as "  0", " 10" or "999".
void TDxfGroupWriter::code(int group) {
  if (m_form.Right_Aligned_Codes) {
    char text[16];
    std::snprintf(text, sizeof text, "%3d", group);
    m_text += text;
  } else {
    m_text += std::to_string(group);
  }
  m_text += "\r\n";
}

void TDxfGroupWriter::value(std::string_view text) {
  m_text += text;
  m_text += "\r\n";
  // The size is tested only after a value line, never in code(), so a piece handed over here ends
  // with a complete group. A piece can be a little larger than 1048576 bytes, by up to the last
  // group.
  if (m_sink && m_text.size() >= (1u << 20)) Flush();
}

void TDxfGroupWriter::Set_Sink(std::function<void(std::string_view bytes)> sink) { m_sink = std::move(sink); }

void TDxfGroupWriter::Flush() {
  // Without a sink the text stays in the buffer for Bytes or Take.
  if (!m_sink || m_text.empty()) return;
  m_sink(m_text);
  // Cleared only after the sink returns: the view it receives points into this buffer, so a sink
  // that needs the bytes later has to copy them. If the sink throws, the text is still here.
  m_text.clear();
}

void TDxfGroupWriter::Text(int group, std::string_view text) {
  code(group);
  // Labels and layer names keep every character: those the code page lacks
  // as escapes, never as "?"; a line break becomes a blank, which keeps the
  // pairing of code and value lines.
  const bool plain = std::all_of(text.begin(), text.end(), [](char c) { return c >= 32 && c < 127; });
  // Printable ASCII is the same in UTF-8 and in the code page, so it skips the conversion.
  const std::string written = plain ? std::string(text) : Dxf_String_Value(std::string(text));
  value(written);
  // Consecutive entities mostly share a layer, and comparing with the last name spares them the
  // search through the list. The name is kept as given, not as written, so that it can be passed
  // to Layer_Entry and converted there just once.
  if (group == 8 && text != m_last_layer) {
    m_last_layer = std::string(text);
    if (std::find(m_layers.begin(), m_layers.end(), m_last_layer) == m_layers.end()) m_layers.push_back(m_last_layer);
  }
}

void TDxfGroupWriter::Integer(int group, std::int64_t number) {
  code(group);
  value(std::to_string(number));
}

void TDxfGroupWriter::Real(int group, double number) {
  code(group);
  if (m_form.Reals == TDxfRealForm::Scientific) {
    value(Dxf_Real(number));
    return;
  }
  if (!std::isfinite(number)) number = 0;
  // The largest double has 309 digits before the point; with sign, point and 15 decimals that is
  // 326 characters, so the conversion cannot run out of room.
  char text[400];
  const auto result = std::to_chars(text, text + sizeof text, number, std::chars_format::fixed, 15);
  value(std::string_view(text, static_cast<std::size_t>(result.ptr - text)));
}

void TDxfGroupWriter::Comment(std::string_view title) {
  std::string text = "--- " + std::string(title) + " ";
  // A title "Walls" makes 10 characters and gets 70 dashes. A title that already fills 80
  // characters is written whole, without dashes.
  if (text.size() < 80) text.append(80 - text.size(), '-');
  Text(999, text);
}

void TDxfGroupWriter::Begin_Section(std::string_view name) {
  Text(0, "SECTION");
  Text(2, name);
}

void TDxfGroupWriter::End_Section() { Text(0, "ENDSEC"); }

// Writes the header only; the caller adds the Vertex calls and then Sequence_End. The two flags
// move the colour, elevation and group 66 between their places, and each of these groups is
// written at most once whichever order is chosen. Optional groups depend on being set, not on
// their value: an elevation of 0 is still written.
void TDxfGroupWriter::Polyline(const TDxfPolyline& polyline, TDxfPolylineOrder order) {
  const bool scene = order == TDxfPolylineOrder::Scene;
  const bool colour_first = order != TDxfPolylineOrder::Plot;
  Text(0, "POLYLINE");
  Text(8, polyline.Layer);
  if (colour_first && polyline.Colour) Integer(62, *polyline.Colour);
  if (scene) Integer(66, 1);
  Real(10, 0.0);
  Real(20, 0.0);
  if (scene && polyline.Elevation) Real(30, *polyline.Elevation);
  Integer(70, polyline.Flags);
  if (!scene && polyline.Elevation) Real(30, *polyline.Elevation);
  if (!colour_first && polyline.Colour) Integer(62, *polyline.Colour);
  if (!polyline.Line_Type.empty()) Text(6, polyline.Line_Type);
  if (polyline.Mesh_M) Integer(71, *polyline.Mesh_M);
  if (polyline.Mesh_N) Integer(72, *polyline.Mesh_N);
  // One width serves both ends, so the line does not taper.
  if (polyline.Width) {
    Real(40, *polyline.Width);
    Real(41, *polyline.Width);
  }
  if (!scene) Integer(66, 1);
}

void TDxfGroupWriter::Vertex(const TDxfVertex& vertex) {
  Text(0, "VERTEX");
  Text(8, vertex.Layer);
  if (vertex.Colour) Integer(62, *vertex.Colour);
  Real(10, vertex.X);
  Real(20, vertex.Y);
  if (vertex.Z) Real(30, *vertex.Z);
  if (vertex.Flags) Integer(70, *vertex.Flags);
}

void TDxfGroupWriter::Sequence_End() { Text(0, "SEQEND"); }

void TDxfGroupWriter::Face(std::string_view layer, std::int64_t colour, const xyz_type (&corners)[4],
                           std::optional<std::int64_t> edge_flags) {
  Text(0, "3DFACE");
  Text(8, layer);
  Integer(62, colour);
  for (int k = 0; k < 4; ++k) {
    // The corner number is the last digit of the group code: corner 2 goes to groups 12, 22 and
    // 32.
    Real(10 + k, corners[k].X);
    Real(20 + k, corners[k].Y);
    Real(30 + k, corners[k].Z);
  }
  if (edge_flags) Integer(70, *edge_flags);
}

void TDxfGroupWriter::End_File() { Text(0, "EOF"); }

// The count goes out before the entries and is not corrected afterwards, so the caller must know
// it when the table begins.
void TDxfGroupWriter::Begin_Table(std::string_view name, std::int64_t count) {
  Text(0, "TABLE");
  Text(2, name);
  Integer(70, count);
}

void TDxfGroupWriter::End_Table() { Text(0, "ENDTAB"); }

// The name travels in group 2, so defining a layer does not add it to Layers_Used; only entities
// that use it do.
void TDxfGroupWriter::Layer_Entry(std::string_view name, std::int64_t colour, std::string_view line_type) {
  Text(0, "LAYER");
  Text(2, name);
  Integer(62, colour);
  Text(6, line_type);
  Integer(70, 0);
}

xy_type Dxf_Text_Insertion_Point(const TDxfTextPlacement& text) {
  double along = 0;
  switch (text.Horizontal) {
    case TDxfTextHorizontal::Left: along = 0; break;
    case TDxfTextHorizontal::Center: along = text.Width / 2; break;
    case TDxfTextHorizontal::Right: along = text.Width; break;
  }
  // From the baseline up to the alignment line.
  double up = 0;
  switch (text.Vertical) {
    case TDxfTextVertical::Baseline: up = 0; break;
    // The bottom line lies below the baseline, so the way up to it is negative.
    case TDxfTextVertical::Bottom: up = -text.Descent; break;
    case TDxfTextVertical::Middle: up = text.Height / 2; break;
    case TDxfTextVertical::Top: up = text.Height; break;
  }
  const double radians = text.Rotation * M_PI / 180;
  const double c = std::cos(radians), s = std::sin(radians);
  // The reading direction is (c, s) and the upward direction (-s, c); the start is the alignment
  // point minus "along" times the first and "up" times the second. A right, top aligned text of
  // width 10 and height 2, turned by 90 degrees at (0, 0), has along 10 and up 2 and starts at (2,
  // -10).
  return {text.X - along * c + up * s, text.Y - along * s - up * c};
}

void TDxfGroupWriter::Text_Position(const TDxfTextPlacement& text, const double* z) {
  const xy_type start = Dxf_Text_Insertion_Point(text);
  Real(10, start.x);
  Real(20, start.y);
  if (z) Real(30, *z);
  // Both offsets are 0 in this case, so the point just written is the alignment point too. Groups
  // 72 and 73 are left to the caller, who must write them to match the placement.
  if (text.Horizontal == TDxfTextHorizontal::Left && text.Vertical == TDxfTextVertical::Baseline) return;
  Real(11, text.X);
  Real(21, text.Y);
  if (z) Real(31, *z);
}

void TDxfGroupWriter::Text_Style_Entry(std::string_view name, double height) {
  Text(0, "STYLE");
  Text(2, name);
  Integer(70, 0);
  Real(40, height);
  Real(41, 1.0);
  Real(50, 0.0);
  Integer(71, 0);
  Real(42, 0.2);
  Text(3, name);
  Text(4, "");
}

void TDxfGroupWriter::Header_Point(std::string_view name, double x, double y) {
  Text(9, name);
  Real(10, x);
  Real(20, y);
}

void TDxfGroupWriter::Header_Point(std::string_view name, double x, double y, double z) {
  Header_Point(name, x, y);
  Real(30, z);
}

// The swap empties the buffer, so successive calls return successive pieces. The list of used
// layers is kept. With a sink set, only what has not been flushed is returned.
std::string TDxfGroupWriter::Take() {
  std::string taken;
  taken.swap(m_text);
  return taken;
}

std::int32_t Dxf_Color_Index(TColor color) {
  const int r = color & 0xFF, g = (color >> 8) & 0xFF, b = (color >> 16) & 0xFF;
  // The first match wins, so an exact palette colour keeps its lowest index: pure red gives 1 and
  // white 7.
  for (int k = 0; k < 256; ++k)
    if (dxf_writer_detail::dxf_palette[k].r == r && dxf_writer_detail::dxf_palette[k].g == g && dxf_writer_detail::dxf_palette[k].b == b) return k;
  if (r == g && g == b) {
    // The limits lie midway between neighbouring grey levels (0, 51, 80, 105, 130, 190, 255), so a
    // grey goes to the nearest one: level 100 gives 252, whose level is 105.
    if (r <= 25) return 0;
    if (r <= 65) return 250;
    if (r <= 92) return 251;
    if (r <= 117) return 252;
    if (r <= 160) return 253;
    if (r <= 222) return 254;
    return 255;
  }
  return Dxf_Colour_Number(color);
}

int Dxf_Colour_Number(TColor colour) {
  const int red = colour & 0xFF, green = (colour >> 8) & 0xFF, blue = (colour >> 16) & 0xFF;
  const int V = std::max({red, green, blue});
  const int delta = V - std::min({red, green, blue});
  // S is 0 only when all three channels are equal, so the hue divisions below never divide by 0.
  const int S = V == 0 ? 0 : static_cast<int>(std::round(delta * 255.0 / V));
  int H = 0;
  if (S != 0) {
    if (red == V)
      H = static_cast<int>(std::round((green - blue) * 60.0 / delta));
    else if (green == V)
      H = static_cast<int>(std::round((blue - red) * 60.0 / delta)) + 120;
    else
      H = static_cast<int>(std::round((red - green) * 60.0 / delta)) + 240;
    // Only the red branch can go negative, when blue exceeds green; adding 360 brings H into 0 to
    // 359.
    if (H < 0) H += 360;
  }
  if (V < 70 || S < 10) return 7;
  // H is whole, so H / 15 is never halfway between two sectors.
  const int k = static_cast<int>(std::round(H / 15.0)) % 24;
  // The remainder above folds hues from 353 up, which round to sector 24, back to sector 0. For
  // red 200, green 100, blue 0, H is 30 and S 255, so k is 2 and the result 30. For 200, 150, 150,
  // H is 0 and S 64, which gives the paler 11.
  return 10 + 10 * k + (S < 128 ? 1 : 0);
}

std::string Dxf_Layer_Name(const std::string& caption) {
  // Besides the characters a layer name may not hold, control characters go
  // too: a line break in a caption would end the value's line and shift
  // every group code after it.
  static constexpr char removed[] = {34, 42, 44, 47, 58, 59, 60, 61, 62, 92, 96, 124};
  std::string out;
  // Bytes from 128 up pass, so UTF-8 letters stay whole. Captions that differ only in removed
  // characters end up with the same name.
  for (const char c : caption)
    if (static_cast<unsigned char>(c) >= 32 && c != 127 &&
        std::find(std::begin(removed), std::end(removed), c) == std::end(removed))
      out += c;
  // Trimming comes after the removal, which can itself leave blanks at either end; blanks inside
  // the name stay.
  const std::size_t first = out.find_first_not_of(' ');
  if (first == std::string::npos) return "0";
  out = out.substr(first, out.find_last_not_of(' ') - first + 1);
  return out;
}

// Each refused byte is replaced singly, so the length stays the same: "Roof (old)" becomes
// "Roof__old_". The refused characters are all ASCII and cannot match a part of a longer UTF-8
// character.
std::string Dxf_Clean_Layer_Name(const std::string& name) {
  static const std::string refused = " !#$%&()*+,./<>?@[\\]^{|}";
  std::string clean = name;
  for (char& c : clean)
    if (refused.find(c) != std::string::npos) c = '_';
  return clean;
}

