/*
 * Turns the lines of a text script into page objects, one for each call of GetNextObject.
 * Load_Lines sets index to the first line to run; GetNextObject cuts lines into keyword and
 * arguments, and Run_Line offers them in turn to the handlers for settings, single figures, text
 * blocks and polylines. Settings are kept in the scripter and apply to the objects built after
 * them. A text block or polyline spans several lines, so its unfinished object waits in
 * m_textblock or m_poly while textmode or polymode tells which lines may follow.
 */
#include "page_editor/page_script.h"

#include <algorithm>
#include <charconv>
#include <filesystem>

#include "core/message_boxes.h"
#include "core/run_messages.h"
#include "core/text_file_reader.h"
#include "page_editor/page_raster.h"
#include "page_editor/page_scenaro.h"
#include "page_editor/page_shapes.h"
#include "page_editor/page_symbol.h"
#include "page_editor/page_text.h"
#include "platform/errors/ov_error.h"

namespace page_editor {

namespace {

// Text made of blanks alone gives an empty string; the early return keeps npos out of the
// arithmetic below.
std::string trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  const auto last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

// The whole text has to be a number: "12a" stops at the letter and fails, and a number too large
// for 32 bits fails through the error code. from_chars does not accept a leading plus, so it is
// stepped over first.
bool parse_int(const std::string& text, std::int32_t& value) {
  if (text.empty()) return false;
  const char* begin = text.data();
  if (*begin == '+') ++begin;
  const auto [end, error] = std::from_chars(begin, text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size();
}

}  // namespace

// The arguments of one line, each read on demand; the first that does not
// parse makes the line invalid.
class TScriptArgs {
 public:
  // The list is held by reference and must outlive this object; the units are copied, so a later
  // change of units does not reach it.
  TScriptArgs(const std::vector<std::string>& args, TOVUnits units) : m_args(args), m_units(units) {}
  bool ok = true;

  // Once ok is false, later calls give 0 without parsing. A handler can therefore read all its
  // arguments in a row and test ok once, before it uses any of them.
  std::int32_t Int() {
    std::int32_t value = 0;
    if (!ok || m_next >= m_args.size() || !parse_int(m_args[m_next], value)) ok = false;
    ++m_next;
    return value;
  }
  // Hundredths of the unit, as inch100.
  std::int32_t Coord() {
    const std::int32_t value = Int();
    // 254 hundredths of a centimetre are one inch, so 254 becomes 100, and 100 becomes 39 with the
    // fraction dropped. The product is formed in 64 bits because a large value times 100 would
    // overflow 32.
    return m_units == uCM ? static_cast<std::int32_t>(static_cast<std::int64_t>(value) * 100 / 254) : value;
  }
  // An intensity out of range is clamped, not refused: 300 counts as 255 and -5 as 0.
  std::int32_t Component() { return std::clamp(Int(), 0, 255); }
  TColor Color() {
    // Three separate statements, since the operands of | have no fixed order of evaluation and the
    // arguments have to be read as red, green, blue. 255, 128, 0 gives 255 + 128 * 256 = 33023,
    // with red in the lowest byte.
    const std::int32_t r = Component();
    const std::int32_t g = Component();
    const std::int32_t b = Component();
    return static_cast<TColor>(r | (g << 8) | (b << 16));
  }
  bool Flag() {
    if (!ok || m_next >= m_args.size() || m_args[m_next].empty()) {
      ok = false;
      ++m_next;
      return false;
    }
    const char c = m_args[m_next++][0];
    // The first letter decides: "Yes" and "true" are both true. Other text, "1" included, is false
    // and does not make the line invalid.
    return c == 'T' || c == 't' || c == 'Y' || c == 'y';
  }
  std::string Text() {
    if (!ok || m_next >= m_args.size() || m_args[m_next].empty()) ok = false;
    return m_next < m_args.size() ? m_args[m_next++] : (++m_next, std::string());
  }
  std::string File() {
    std::string name = Text();
    std::error_code error;
    // A missing file or a folder makes the line invalid before any object is created. With the
    // error_code overload a path that cannot be examined counts as not a file and does not throw.
    if (ok && !std::filesystem::is_regular_file(name, error)) ok = false;
    return name;
  }

 private:
  const std::vector<std::string>& m_args;
  TOVUnits m_units;
  std::size_t m_next = 0;
};

namespace {

std::string line_words(const std::string& keyword, const std::vector<std::string>& args) {
  std::string words = keyword;
  for (const std::string& arg : args) words += "\r\n" + arg;
  return words;
}

// Reported, not shown: the reading stops or goes on as it would anyway, and
// the user hears why once the step that read the file has returned.
void warn(const std::string& text) {
  TMessageRequest request;
  request.kind = TMessageKind::Warning;
  request.title = "Warning";
  request.text = text;
  Report_Run_Request(request);
}

std::string format_warning(const char* format, const std::string& keyword, std::int32_t line,
                           const std::string& words) {
  // The formats hold %s, %d and %s in the order of their arguments, except
  // the "not expecting" ones, whose line number also comes second.
  std::string out;
  int argument = 0;
  for (const char* p = format; *p; ++p) {
    if (p[0] == '%' && (p[1] == 's' || p[1] == 'd')) {
      out += argument == 0 ? keyword : argument == 1 ? std::to_string(line) : words;
      ++argument;
      ++p;
    } else {
      out += *p;
    }
  }
  return out;
}

}  // namespace

// A plot is created linked and embedded afterwards, because SetEmbedded copies the file that
// FOVFileName names; a raster gets the flag at creation. Any kind other than gtScenaro is built as
// a raster. The result can be null, and for a plot the reason has then been reported.
std::unique_ptr<TOVGObject> Create_File_Object(TOVPage* page, std::int32_t kind, std::int32_t layer_id,
                                               const std::string& file_name, const TRect& rect, bool embedded,
                                               bool equal_scale) {
  if (kind == gtScenaro) {
    std::unique_ptr<TOVScenaro> plot = Create_Scenaro_For_File(page, file_name, layer_id, rect);
    if (!plot) return nullptr;
    try {
      plot->SetEmbedded(embedded);
    } catch (const EOvError& error) {
      Report_Run_Error("Error", error.what());
      return nullptr;
    }
    plot->FEqualScale = equal_scale;
    return plot;
  }
  std::unique_ptr<TOVRaster> raster = Create_Raster_For_File(page, file_name, layer_id, rect, embedded);
  if (raster) raster->FEqualScale = equal_scale;
  return raster;
}

TOVRScripter::TOVRScripter(TOVPage* page, std::int32_t layer_id) : Parent(page), LayerID(layer_id) {}

TOVRScripter::~TOVRScripter() = default;

bool TOVRScripter::Load(const std::string& file_name) { return Load_Lines(Read_Text_File_Lines(file_name)); }

// The result tells only whether the header was found; index is ready for GetNextObject either way.
// With the header in Lines[2], index becomes 3 and the result is true; with an object's line
// there, index is 2 and the result false.
bool TOVRScripter::Load_Lines(std::vector<std::string> lines) {
  Lines = std::move(lines);
  index = 0;
  m_ended = false;
  for (std::size_t i = 0; i < Lines.size(); ++i) {
    const std::string line = trimmed(Lines[i]);
    if (line.empty() || line[0] == '|') continue;
    std::string upper = line;
    // The header is matched in any letter case, unlike the keywords in Run_Line, which are
    // compared as written. The parameter is an unsigned char because toupper is undefined for
    // negative values.
    std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
    // A script without its header starts at this line: passing over it
    // would lose the script's first object.
    const bool header = upper == "BEGIN_OVR_SCRIPT";
    index = static_cast<std::int32_t>(i) + (header ? 1 : 0);
    return header;
  }
  // Only blank lines and comments were found; with index past the end GetNextObject returns null
  // at once.
  index = static_cast<std::int32_t>(Lines.size());
  return false;
}

// BRUSH-SYS and BRUSH-OVPAT each keep their own values, and filltype picks between them: 0 takes
// the system brush, 1 the pattern, and any other number leaves the object unfilled.
void TOVRScripter::Apply_Fill(TOVGObject& object) const {
  if (filltype == 0) {
    object.FFillType = ftStock;
    object.FBrushStyle = brush.Style;
    object.FBrushColor = brush.Color;
  } else if (filltype == 1) {
    object.FFillType = ftVantorel;
    object.FOVPatIndex = patindex;
    object.FOVPatDensity = patdensity;
    object.FOVPatLineWidth = patlnwd;
    object.FOVPatFore = patfore;
    object.FOVPatBack = patback;
  } else {
    object.FFillType = ftStock;
    object.FBrushStyle = bsClear;
  }
}

// The pen is the one in force now, which for a figure of several lines means at its closing line,
// not at its first.
std::unique_ptr<TOVGObject> TOVRScripter::Finish(std::unique_ptr<TOVGObject> object) const {
  object->FPen = pen;
  object->SetSelected(false);
  object->UpdateHandles();
  return object;
}

std::unique_ptr<TOVGObject> TOVRScripter::GetNextObject() {
  // Lines that give no object, such as settings and vertices, keep the loop going. A null result
  // therefore means the end of the script, not a line without an object.
  while (!m_ended && index < static_cast<std::int32_t>(Lines.size())) {
    const std::int32_t line_number = index + 1;
    std::string line = Lines[static_cast<std::size_t>(index++)];
    if (!line.empty() && line[0] == '|') continue;
    // The remark is cut off before the colon is looked for, so a colon inside it cannot make a
    // command. "LINE: 100, 200, 300, 400; base" leaves the keyword LINE and four arguments.
    if (const auto semicolon = line.find(';'); semicolon != std::string::npos) line.erase(semicolon);
    line = trimmed(line);
    const auto colon = line.find(':');
    // A line without a colon is passed over silently, so END needs its colon too. Only the first
    // colon splits the line, which lets a file argument contain a drive letter's colon.
    if (colon == std::string::npos) continue;
    const std::string keyword = trimmed(line.substr(0, colon));
    std::vector<std::string> args;
    const std::string rest = line.substr(colon + 1);
    std::size_t start = 0;
    for (;;) {
      const auto comma = rest.find(',', start);
      // Empty arguments keep their place: "1,,3" gives three, and the empty second one fails when
      // it is read as a number instead of the third moving up.
      args.push_back(trimmed(rest.substr(start, comma == std::string::npos ? std::string::npos : comma - start)));
      if (comma == std::string::npos) break;
      start = comma + 1;
    }
    // Splitting an empty rest still gives one empty argument; clearing it lets handlers see a bare
    // "END-TEXT:" as a line without arguments.
    if (args.size() == 1 && args[0].empty()) args.clear();
    try {
      // Run_Line sets m_ended through the reference when it meets END. It stays set, so further
      // calls return null until Load_Lines clears it.
      std::unique_ptr<TOVGObject> built = Run_Line(keyword, args, line_number, m_ended);
      if (built) return built;
    } catch (const EOvError& error) {
      // An object this version cannot build is reported like a faulty
      // line; the script goes on.
      warn(error.what());
    }
  }
  return nullptr;
}

// One line of a script: its keyword, its arguments (read in turn) and
// what a warning about it shows.
struct TOVRScripter::TLine {
  // The keyword and arguments are references to the caller's variables, so a TLine is good for a
  // single Run_Line call and must not be kept.
  const std::string& keyword;
  const std::vector<std::string>& args;
  std::int32_t number;
  std::string words;
  TScriptArgs a;
};

// Returns null so that a handler can end with this call. In a handler that returns an optional,
// the null becomes a held value, and the line counts as dealt with.
std::unique_ptr<TOVGObject> TOVRScripter::Invalid(const TLine& line) const {
  warn(format_warning("Invalid %s parameters on line %d.\r\n\r\n%s", line.keyword, line.number, line.words));
  return nullptr;
}

std::unique_ptr<TOVGObject> TOVRScripter::Rect_Object(std::int32_t kind, const TRect& rect) const {
  std::unique_ptr<TOVGObject> object = Create_Page_Object(Parent, kind, LayerID);
  object->SetRect(rect);
  Apply_Fill(*object);
  return object;
}

std::unique_ptr<TOVGObject> TOVRScripter::Run_Line(const std::string& keyword, const std::vector<std::string>& args,
                                                   std::int32_t line_number, bool& ended) {
  // Tested ahead of the handlers, so END stops the script even inside an open text block or
  // polygon, whose unfinished object is then not returned.
  if (keyword == "END") {
    ended = true;
    return nullptr;
  }
  // The argument reader copies units at this point, so an INCH line takes effect from the line
  // after it.
  TLine line{keyword, args, line_number, line_words(keyword, args), TScriptArgs(args, units)};
  // The drawing state and the single objects are taken in any mode; a line
  // of another kind inside a text block or a polygon ends in a warning.
  if (Run_Setting(line)) return nullptr;
  // An empty optional means the handler does not know the line; one that holds null means the line
  // was handled but made no object. Testing the pointer alone would pass handled lines on to the
  // next handler and cause false warnings.
  if (std::optional<std::unique_ptr<TOVGObject>> built = Run_Figure(line)) return std::move(*built);
  if (std::optional<std::unique_ptr<TOVGObject>> built = Run_Text_Block(line)) return std::move(*built);
  return Run_Poly(line);
}

// The lines that set the drawing state of the lines after them.
bool TOVRScripter::Run_Setting(TLine& line) {
  if (line.keyword == "INCH") {
    // Without an argument the units stay as they are; a false flag selects centimetres.
    if (!line.args.empty() && !line.args[0].empty()) {
      const bool inch = line.a.Flag();
      units = inch ? uInch : uCM;
    }
    return true;
  }
  if (line.keyword == "LINE-DEF") {
    // All values go into locals and are checked before pen changes, so a faulty line leaves the
    // previous pen whole. True is returned after the warning as well, since the line has been
    // claimed. The definitions below follow the same pattern.
    const TColor color = line.a.Color();
    const std::int32_t width = line.a.Int();
    const std::int32_t style = line.a.Int();
    if (!line.a.ok || style < psSolid || style > psAlternate) {
      Invalid(line);
      return true;
    }
    pen = {color, width, static_cast<TPenStyle>(style)};
    return true;
  }
  if (line.keyword == "BRUSH-DEF") {
    const std::int32_t kind = line.a.Int();
    if (!line.a.ok) {
      Invalid(line);
      return true;
    }
    // Stored without a range check, because Apply_Fill has a meaning for every number.
    filltype = kind;
    return true;
  }
  if (line.keyword == "BRUSH-OVPAT") {
    const std::int32_t index_value = line.a.Int();
    const std::int32_t density = line.a.Int();
    const std::int32_t width = line.a.Int();
    const TColor fore = line.a.Color();
    const TColor back = line.a.Color();
    if (!line.a.ok) {
      Invalid(line);
      return true;
    }
    patindex = index_value;
    // The script gives the density in hundredths: 150 becomes 1.5.
    patdensity = density / 100.0;
    patlnwd = width;
    patfore = fore;
    patback = back;
    return true;
  }
  if (line.keyword == "BRUSH-SYS") {
    const std::int32_t style = line.a.Int();
    const TColor color = line.a.Color();
    // The range test comes before the cast, so brush cannot take a style outside bsSolid to
    // bsDiagCross.
    if (!line.a.ok || style < bsSolid || style > bsDiagCross) {
      Invalid(line);
      return true;
    }
    brush = {color, static_cast<TBrushStyle>(style)};
    return true;
  }
  if (line.keyword == "TEXT-DEF") {
    const std::int32_t size = line.a.Int();
    const bool bold = line.a.Flag();
    const bool italic = line.a.Flag();
    const bool underline = line.a.Flag();
    const bool strike = line.a.Flag();
    const TColor color = line.a.Color();
    const std::string name = line.a.Text();
    if (!line.a.ok) {
      Invalid(line);
      return true;
    }
    // One bit for each attribute: bold with underline is 1 + 4 = 5.
    std::int32_t style = 0;
    if (bold) style = 1;
    if (italic) style |= 2;
    if (underline) style |= 4;
    if (strike) style |= 8;
    font = {name, size, style, color};
    return true;
  }
  return false;
}

// The lines that make one object each, and the start of a text block.
std::optional<std::unique_ptr<TOVGObject>> TOVRScripter::Run_Figure(TLine& line) {
  if (line.keyword == "LINE") {
    // Declarators in one declaration are evaluated from left to right, so the coordinates are
    // consumed in the order written. The same reads placed directly in a function call's arguments
    // would have no fixed order.
    const std::int32_t x1 = line.a.Coord(), y1 = line.a.Coord(), x2 = line.a.Coord(), y2 = line.a.Coord();
    if (!line.a.ok) return Invalid(line);
    auto figure = std::make_unique<TOVLine>(Parent, gtLine, LayerID);
    figure->AddPoint(x1, y1);
    figure->AddPoint(x2, y2);
    return Finish(std::move(figure));
  }
  if (line.keyword == "RECTANGLE") {
    const std::int32_t x = line.a.Coord(), y = line.a.Coord(), w = line.a.Coord(), h = line.a.Coord();
    if (!line.a.ok) return Invalid(line);
    // The script gives a corner and a size, the rectangle takes edges: 100, 200, 300, 50 becomes
    // {100, 200, 400, 250}.
    return Finish(Rect_Object(gtRectangle, {x, y, x + w, y + h}));
  }
  if (line.keyword == "RASTER" || line.keyword == "SCENARO") {
    const std::string file = line.a.File();
    const std::int32_t x = line.a.Coord(), y = line.a.Coord(), w = line.a.Coord(), h = line.a.Coord();
    const bool equal = line.a.Flag();
    if (!line.a.ok) return Invalid(line);
    // A SCENARO is embedded and so gets a working copy of its own; a RASTER is created with
    // embedding off.
    std::unique_ptr<TOVGObject> object =
        Create_File_Object(Parent, line.keyword == "RASTER" ? gtRaster : gtScenaro, LayerID, file,
                           {x, y, x + w, y + h}, line.keyword == "SCENARO", equal);
    if (!object) return nullptr;
    Apply_Fill(*object);
    return Finish(std::move(object));
  }
  if (line.keyword == "SYMBOL") {
    const std::int32_t x = line.a.Coord(), y = line.a.Coord(), w = line.a.Coord(), h = line.a.Coord();
    const std::int32_t type = line.a.Int();
    const std::int32_t symbol_index = line.a.Int();
    const TColor color = line.a.Color();
    const TColor fill = line.a.Color();
    const bool equal = line.a.Flag();
    // The line takes 13 arguments: four coordinates, type, index, two colours of three numbers
    // each and the flag. One missing makes it invalid.
    if (!line.a.ok || type < stVantorel || type > stFilledTriangle) return Invalid(line);
    auto symbol = std::make_unique<TOVSymbol>(Parent, gtSymbol, LayerID);
    symbol->SetRect({x, y, x + w, y + h});
    Apply_Fill(*symbol);
    symbol->FSymbolType = static_cast<TSymbolType>(type);
    symbol->SetSymbolIndex(symbol_index);
    symbol->FSymColor = color;
    symbol->FSymFillColor = fill;
    symbol->FEqualScale = equal;
    return Finish(std::move(symbol));
  }
  if (line.keyword == "TEXT") {
    const std::int32_t x = line.a.Coord(), y = line.a.Coord();
    const std::int32_t horizontal = line.a.Int(), vertical = line.a.Int(), angle = line.a.Int();
    const std::string text = line.a.Text();
    if (!line.a.ok) return Invalid(line);
    auto object = std::make_unique<TOVText>(Parent, gtText, LayerID);
    object->XY = {x, y};
    object->FFont = font;
    object->FHAlign = horizontal;
    object->FVAlign = vertical;
    object->SetAngle(angle);
    object->Text = text;
    // The script gives no size for a text, so its rectangle starts empty at the anchor point.
    object->SetRect({x, y, x, y});
    Apply_Fill(*object);
    return Finish(std::move(object));
  }
  if (line.keyword == "TEXT-BLOCK") {
    const std::int32_t x = line.a.Coord(), y = line.a.Coord(), w = line.a.Coord();
    // The fourth number has to be there and parse, or the line is invalid. Its value is not used;
    // the block starts as a square of side w.
    line.a.Int();
    if (!line.a.ok) return Invalid(line);
    m_textblock = std::make_unique<TOVTextBlock>(Parent, gtTextBlock, LayerID);
    m_textblock->FFont = font;
    m_textblock->SetRect({x, y, x + w, y + w});
    Apply_Fill(*m_textblock);
    // Starts the new block without lines from an earlier one. Font and fill are already fixed at
    // this point, while the pen is applied at END-TEXT.
    blocktext.clear();
    textmode = tmText;
    return nullptr;
  }
  return std::nullopt;
}

// The lines of a text block and the end that makes its object.
std::optional<std::unique_ptr<TOVGObject>> TOVRScripter::Run_Text_Block(TLine& line) {
  const bool text_keyword = line.keyword == "TEXT-LINE" || line.keyword == "END-TEXT";
  if (textmode == tmText) {
    if (line.keyword == "TEXT-LINE") {
      blocktext.push_back(line.args.empty() ? std::string() : line.args[0]);
      return nullptr;
    }
    if (line.keyword == "END-TEXT") {
      textmode = tmOff;
      // Ownership leaves the scripter before the test, so a block without any TEXT-LINE closes
      // without an object and without a warning.
      std::unique_ptr<TOVTextBlock> block = std::move(m_textblock);
      if (blocktext.empty() || !block) return nullptr;
      std::string text;
      // The break goes between lines, not after the last: "A", an empty line and "B" give
      // "A\r\n\r\nB".
      for (std::size_t i = 0; i < blocktext.size(); ++i) text += (i ? "\r\n" : "") + blocktext[i];
      block->Text = text;
      return Finish(std::move(block));
    }
    // The mode stays on, so the block continues with the next TEXT-LINE. As this branch returns
    // for every line, a polyline cannot start inside a text block.
    warn(format_warning("Invalid %s when expecting a TEXT-LINE or END-TEXT on line %d.\r\n\r\n%s", line.keyword,
                        line.number, line.words));
    return nullptr;
  }
  if (text_keyword) {
    warn(format_warning("Invalid %s on line %d when not expecting a TEXT-LINE or END-TEXT\r\n\r\n%s", line.keyword,
                        line.number, line.words));
    return nullptr;
  }
  return std::nullopt;
}

// The lines of a polyline or polygon: its start, its vertices and its end.
std::unique_ptr<TOVGObject> TOVRScripter::Run_Poly(TLine& line) {
  if (line.keyword == "POLYLINE" || line.keyword == "POLYGON") {
    const std::int32_t x = line.a.Coord(), y = line.a.Coord();
    if (!line.a.ok) {
      // A start line is accepted while another figure is open and replaces it. A faulty one drops
      // the open figure too, so that the vertices after it are not added to the wrong figure; each
      // of them gets a warning instead.
      polymode = pmOff;
      m_poly.reset();
      return Invalid(line);
    }
    if (line.keyword == "POLYLINE") {
      m_poly = std::make_unique<TOVPolyline>(Parent, gtPolyline, LayerID);
      polymode = pmLine;
    } else {
      m_poly = std::make_unique<TOVPolygon>(Parent, gtPolygon, LayerID);
      polymode = pmGon;
    }
    // The start line carries the first vertex itself, so VERTEX lines begin with the second.
    m_poly->AddPoint(x, y);
    return nullptr;
  }
  const bool vertex_keyword = line.keyword == "VERTEX" || line.keyword == "END-POLY";
  // polymode is on exactly while m_poly holds a figure; both change together, which is why the
  // pointer is used below without a test.
  if (polymode != pmOff) {
    if (line.keyword == "VERTEX") {
      const std::int32_t x = line.a.Coord(), y = line.a.Coord();
      // A faulty vertex is left out with a warning, and the figure stays open for the next one.
      if (!line.a.ok) return Invalid(line);
      m_poly->AddPoint(x, y);
      return nullptr;
    }
    if (line.keyword == "END-POLY") {
      std::unique_ptr<TOVGObject> figure = std::move(m_poly);
      // A polyline has no area to fill, so the fill goes to polygons alone, and it is the one in
      // force at END-POLY.
      if (polymode == pmGon) Apply_Fill(*figure);
      polymode = pmOff;
      return Finish(std::move(figure));
    }
    warn(format_warning("Invalid %s when expecting a VERTEX or END-POLY on line %d.\r\n\r\n%s", line.keyword,
                        line.number, line.words));
    return nullptr;
  }
  if (vertex_keyword) {
    warn(format_warning("Invalid %s on line %d when not expecting a VERTEX or END-POLY.\r\n\r\n%s", line.keyword,
                        line.number, line.words));
    return nullptr;
  }
  // An unknown keyword outside any block is ignored without a warning; inside an open text block
  // or figure it has been reported above.
  return nullptr;
}

}  // namespace page_editor
