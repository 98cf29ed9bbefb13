/*
 * Turns one-line option texts into records and stores records back as such texts. The GetVar and
 * ListVar functions fetch a text, handing over a default text, and pass it to the matching parser.
 * The parsers for lines, fonts and fills cut fields from the left of a working copy and return at
 * the first empty one, so the fields read so far stand and the rest keep their start values.
 */
#include "core/composite_options.h"

#include <array>
#include <string_view>

#include "core/color_text.h"
#include "core/program_variables.h"
#include "core/text_conversions.h"
#include "core/text_utilities.h"

namespace {

constexpr const char* Line_Type_Default = "0/1/0";
// This text gives size 1 and angle 90, whereas an empty text given to Parse_Font2D gives that
// parser's own start values, 5 and -90.
constexpr const char* Font2D_Default = "Arial/1/Black/90";
constexpr const char* Font3D_Default = "Arial/10/Black/90";
constexpr const char* Fill_Default = "1/3/16777215/0/1";
constexpr const char* Size_Color_Default = "14/0";

// The drawable pen styles by name, in ordinal order.
constexpr std::array<std::string_view, 5> line_style_names{"SOLID", "DASH", "DOT", "DASHDOT", "DASHDOTDOT"};

// White when the text is neither a colour name nor a number.
TColor colour_of(const std::string& text) {
  int colour = Color_White;
  // The result can be ignored: String_To_Color stores the default before it tries anything, so a
  // failure leaves white.
  String_To_Color(text, colour, Color_White);
  return colour;
}

TPenStyle line_style_of(const std::string& field) {
  int number = 0, status = 0;
  Text_To_Integer_Status(field, number, status);
  // An integer outside the range, such as 7, is not clamped; it goes on to the name comparison,
  // matches nothing and ends as solid.
  if (status == 0 && number >= psSolid && number <= psDashDotDot) return static_cast<TPenStyle>(number);
  std::string upper = Trim_Text(field);
  for (char& c : upper)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  // The index found is cast to the style, so the names must keep the order of TPenStyle: DASHDOT
  // stands at index 3 and gives style 3.
  for (std::size_t i = 0; i < line_style_names.size(); ++i)
    if (upper == line_style_names[i]) return static_cast<TPenStyle>(i);
  return psSolid;
}

}  // namespace

LType Parse_Line_Type(const std::string& text) {
  LType line;  // solid, width 1, black
  // A lone "2" is therefore not taken as style 2; a style counts only when a "/" follows it.
  if (text.find('/') == std::string::npos) return line;
  std::string rest = text;
  std::string field = Cut_Field(rest, '/');
  if (field.empty()) return line;
  line.style = line_style_of(field);
  field = Cut_Field(rest, '/');
  // "DASH//255" ends here with width 1 and black, because the colour behind the empty field is not
  // reached.
  if (field.empty()) return line;
  line.width = Text_To_Integer_Def(field, 0);
  field = Cut_Field(rest, '/');
  if (field.empty()) return line;
  line.color = colour_of(field);
  return line;
}

font2d Parse_Font2D(const std::string& text) {
  font2d font{"Arial", 5.0, clBlack, -90};
  std::string rest = text;
  std::string field = Cut_Field(rest, '/');
  if (field.empty()) return font;
  font.name = field;
  field = Cut_Field(rest, '/');
  if (field.empty()) return font;
  // The current size is passed as the fallback, so an unreadable field keeps 5. The fixed US
  // settings make the stored text read alike whatever the user's number format is.
  font.size = Text_To_Real_Def_Settings(field, US_Format_Settings(), font.size);
  field = Cut_Field(rest, '/');
  if (field.empty()) return font;
  font.color = colour_of(field);
  field = Cut_Field(rest, '/');
  if (field.empty()) return font;
  font.angle = Text_To_Integer_Def(field, 0);
  return font;
}

font3d Parse_Font3D(const std::string& text) {
  font3d font{"Arial", 10, clBlack};
  std::string rest = text;
  std::string field = Cut_Field(rest, '/');
  if (field.empty()) return font;
  font.name = field;
  field = Cut_Field(rest, '/');
  if (field.empty()) return font;
  font.size = Text_To_Integer_Def(field, 0);
  field = Cut_Field(rest, '/');
  if (field.empty()) return font;
  font.color = colour_of(field);
  return font;
}

pattern_rec Parse_Fill_Pattern(const std::string& text) {
  pattern_rec fill = Make_Pattern_Rec(0, clWhite, clBlack, 3.0, 1);
  std::string rest = text;
  // One pass over the five fields; the first empty one ends it.
  [&] {
    std::string field = Cut_Field(rest, '/');
    if (field.empty()) return;
    fill.Number = Text_To_Integer_Def(field, 0);
    field = Cut_Field(rest, '/');
    if (field.empty()) return;
    fill.Size = Text_To_Real_Def(field, Failed_Conversion_Value);
    field = Cut_Field(rest, '/');
    if (field.empty()) return;
    fill.Background = colour_of(field);
    field = Cut_Field(rest, '/');
    if (field.empty()) return;
    fill.Foreground = colour_of(field);
    field = Cut_Field(rest, '/');
    if (field.empty()) return;
    fill.Thickness = Text_To_Integer_Def(field, 0);
  }();
  // Stands after the lambda so that it runs whichever field ended the parse.
  if (fill.Number < 0) fill.Number = 0;
  return fill;
}

TSizeColor Parse_Size_Color(const std::string& text) {
  TSizeColor result;
  if (text.empty()) return result;
  std::string rest = text;
  if (text.find('/') != std::string::npos) {
    // Cut_Field shortens rest, so the size must be cut before the colour is read from what
    // remains. "14/" leaves an empty remainder and gives white, while "14" without the separator
    // keeps black.
    result.size = Text_To_Integer_Def(Cut_Field(rest, '/'), 0);
    result.color = colour_of(rest);
  } else {
    result.size = Text_To_Integer_Def(text, 0);
  }
  // Also catches a size that was no integer, which arrives here as 0.
  if (result.size < 1) result.size = 1;
  return result;
}

LType GetVarLineType(const std::string& section, const std::string& name) {
  return Parse_Line_Type(GetVarString(section, name, Line_Type_Default));
}

font2d GetVarFont2D(const std::string& section, const std::string& name) {
  return Parse_Font2D(GetVarString(section, name, Font2D_Default));
}

font3d GetVarFont3D(const std::string& section, const std::string& name) {
  return Parse_Font3D(GetVarString(section, name, Font3D_Default));
}

pattern_rec GetVarFill(const std::string& section, const std::string& name) {
  return Parse_Fill_Pattern(GetVarString(section, name, Fill_Default));
}

TSizeColor GetVarSizeColor(const std::string& section, const std::string& name) {
  return Parse_Size_Color(GetVarString(section, name, Size_Color_Default));
}

void SetVarLineType(const std::string& section, const std::string& name, const LType& line) {
  SetVarString(section, name, LType_To_Text(line));
}

void SetVarSymbol(const std::string& section, const std::string& name, const symbol_rec& symbol) {
  SetVarString(section, name, Int_Pair_To_Text(symbol.Number, symbol.Color));
}

LType ListVarLineType(const std::vector<std::string>& list, const std::string& name) {
  return Parse_Line_Type(ListVarString(list, name, Line_Type_Default));
}

font3d ListVarFont3D(const std::vector<std::string>& list, const std::string& name) {
  return Parse_Font3D(ListVarString(list, name, Font3D_Default));
}
