#include "core/drawing_attributes.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>

#include "core/text_conversions.h"

std::string Float_Display_Format = "#,##0.0######";
std::string Float_Edit_Format = "##0.0########";
std::string Float_Edit_Format_Long = "##0.00#########";

namespace {

constexpr std::array<std::string_view, 9> pen_style_names{"SOLID", "DASH",        "DOT",       "DASHDOT",  "DASHDOTDOT",
                                                          "CLEAR", "INSIDEFRAME", "USERSTYLE", "ALTERNATE"};

constexpr TColor system_colour(std::uint32_t index) { return static_cast<TColor>(0xFF000000u | index); }

struct TNamedColour {
  std::string_view name;  // without the "cl" prefix
  TColor value;
};

// The colour identifiers that line-type texts may name ("Red" for clRed):
// the sixteen basic colours, four further named ones, the system colours
// (top byte set) and the two special values.
constexpr TNamedColour named_colours[] = {
    {"Black", 0x000000},
    {"Maroon", 0x000080},
    {"Green", 0x008000},
    {"Olive", 0x008080},
    {"Navy", 0x800000},
    {"Purple", 0x800080},
    {"Teal", 0x808000},
    {"Gray", 0x808080},
    {"Silver", 0xC0C0C0},
    {"Red", 0x0000FF},
    {"Lime", 0x00FF00},
    {"Yellow", 0x00FFFF},
    {"Blue", 0xFF0000},
    {"Fuchsia", 0xFF00FF},
    {"Aqua", 0xFFFF00},
    {"White", 0xFFFFFF},
    {"LtGray", 0xC0C0C0},
    {"DkGray", 0x808080},
    {"MoneyGreen", 0xC0DCC0},
    {"SkyBlue", 0xF0CAA6},
    {"Cream", 0xF0FBFF},
    {"MedGray", 0xA4A0A0},
    {"None", 0x1FFFFFFF},
    {"Default", 0x20000000},
    {"ScrollBar", system_colour(0)},
    {"Background", system_colour(1)},
    {"ActiveCaption", system_colour(2)},
    {"InactiveCaption", system_colour(3)},
    {"Menu", system_colour(4)},
    {"Window", system_colour(5)},
    {"WindowFrame", system_colour(6)},
    {"MenuText", system_colour(7)},
    {"WindowText", system_colour(8)},
    {"CaptionText", system_colour(9)},
    {"ActiveBorder", system_colour(10)},
    {"InactiveBorder", system_colour(11)},
    {"AppWorkSpace", system_colour(12)},
    {"Highlight", system_colour(13)},
    {"HighlightText", system_colour(14)},
    {"BtnFace", system_colour(15)},
    {"BtnShadow", system_colour(16)},
    {"GrayText", system_colour(17)},
    {"BtnText", system_colour(18)},
    {"InactiveCaptionText", system_colour(19)},
    {"BtnHighlight", system_colour(20)},
    {"3DDkShadow", system_colour(21)},
    {"3DLight", system_colour(22)},
    {"InfoText", system_colour(23)},
    {"InfoBk", system_colour(24)},
    {"HotLight", system_colour(26)},
    {"GradientActiveCaption", system_colour(27)},
    {"GradientInactiveCaption", system_colour(28)},
    {"MenuHighlight", system_colour(29)},
    {"MenuBar", system_colour(30)},
};

bool equal_ignoring_case(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char p, char q) {
           auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
           return lower(p) == lower(q);
         });
}

// A decimal integer, or a hexadecimal one after "$"; the 32 bits of a
// hexadecimal value are taken as they are, so "$FF00000F" is a system colour.
bool read_integer_drawing_attributes(const std::string& text, std::int32_t& value) {
  const std::string trimmed = Trim_Text(text);
  if (!trimmed.empty() && trimmed[0] == '$') {
    if (trimmed.size() < 2 || trimmed.size() > 9) return false;
    std::uint32_t bits = 0;
    for (std::size_t i = 1; i < trimmed.size(); ++i) {
      const char c = trimmed[i];
      int digit;
      if (c >= '0' && c <= '9')
        digit = c - '0';
      else if (c >= 'a' && c <= 'f')
        digit = c - 'a' + 10;
      else if (c >= 'A' && c <= 'F')
        digit = c - 'A' + 10;
      else
        return false;
      bits = bits * 16 + static_cast<std::uint32_t>(digit);
    }
    value = static_cast<std::int32_t>(bits);
    return true;
  }
  int read = 0;
  if (trimmed.empty() || !Try_Val_Integer(trimmed, read)) return false;
  value = read;
  return true;
}

bool read_plain_real(const std::string& text, double& value) {
  const std::string trimmed = Trim_Text(text);
  return !trimmed.empty() && Try_Val_Real(trimmed, value);
}

}  // namespace

void Next_Field(const std::string& Str, int& Index, char Delim, std::string& Field) {
  const int length = static_cast<int>(Str.size());
  if (Index > length) {
    Field.clear();
    return;
  }
  const std::size_t start = static_cast<std::size_t>(std::max(Index, 1) - 1);
  const std::size_t at = Str.find(Delim, start);
  if (at != std::string::npos) {
    Field = Str.substr(start, at - start);
    Index = static_cast<int>(at) + 2;
  } else {
    Field = Str.substr(start, 99);
    Index = length + 1;
  }
}

std::string LType::AsString() const {
  const std::string_view name = style < pen_style_names.size() ? pen_style_names[style] : std::string_view{};
  return std::string(name) + "/" + std::to_string(width) + "/" + std::to_string(color);
}

void LType::SetLine(const std::string& LineStr) {
  SetToDefault();
  if (LineStr.find('/') == std::string::npos) return;
  int index = 1;
  std::string field;

  Next_Field(LineStr, index, '/', field);
  if (field.empty()) return;
  std::int32_t ordinal = -1;
  if (!read_integer_drawing_attributes(field, ordinal)) {
    const std::string name = Trim_Text(field);
    for (std::size_t i = 0; i < pen_style_names.size(); ++i)
      if (equal_ignoring_case(name, pen_style_names[i])) ordinal = static_cast<std::int32_t>(i);
  }
  // Clear, inside-frame and the rest cannot draw a line on their own.
  style = (ordinal >= psSolid && ordinal <= psDashDotDot) ? static_cast<TPenStyle>(ordinal) : psSolid;

  Next_Field(LineStr, index, '/', field);
  if (field.empty()) return;
  std::int32_t read = 0;
  width = read_integer_drawing_attributes(field, read) ? read : 1;

  Next_Field(LineStr, index, '/', field);
  if (field.empty()) return;
  if (read_integer_drawing_attributes(field, read)) {
    color = read;
    return;
  }
  const std::string name = Trim_Text(field);
  for (const TNamedColour& named : named_colours)
    if (equal_ignoring_case(name, named.name)) {
      color = named.value;
      return;
    }
}

std::string pattern_rec::AsString() const {
  return std::to_string(Number) + "/" + Real_To_Text_Plain_Settings(-1, US_Format_Settings(), Size) + "/" +
         std::to_string(Background) + "/" + std::to_string(Foreground) + "/" + std::to_string(Thickness);
}

void pattern_rec::SetPattern(const std::string& PtrnStr) {
  int index = 1;
  std::string field;
  std::int32_t integer = 0;
  double real = 0;

  Next_Field(PtrnStr, index, '/', field);
  Number = read_integer_drawing_attributes(field, integer) ? integer : 1;
  Next_Field(PtrnStr, index, '/', field);
  Size = read_plain_real(field, real) ? real : 3.0;
  if (Size < 0.1) Size = 0.1;
  if (Size > 10) Size = 10;
  Next_Field(PtrnStr, index, '/', field);
  Background = read_integer_drawing_attributes(field, integer) ? integer : clWhite;
  Next_Field(PtrnStr, index, '/', field);
  Foreground = read_integer_drawing_attributes(field, integer) ? integer : clBlack;
  Next_Field(PtrnStr, index, '/', field);
  Thickness = read_integer_drawing_attributes(field, integer) ? integer : 100;
}

std::string TSymbolRec::AsString(char delimiter) const {
  const std::string d(1, delimiter);
  if (!Bitmapped) return std::to_string(Number) + d + std::to_string(Color);
  return "B" + d + std::to_string(Index) + d + std::to_string(Foreground) + d + std::to_string(Background) + d +
         (Border ? "Y" : "N");
}

void TSymbolRec::SetSymbol(const std::string& SymbStr, char delimiter) {
  std::string field;
  if (!SymbStr.empty() && (SymbStr[0] == 'B' || SymbStr[0] == 'b')) {
    Bitmapped = true;
    int index = 3;
    Next_Field(SymbStr, index, delimiter, field);
    Name = field;
    Index = Text_To_Integer_Def(field, 1);
    Next_Field(SymbStr, index, delimiter, field);
    Foreground = Text_To_Integer_Def(field, 0);
    Next_Field(SymbStr, index, delimiter, field);
    Background = Text_To_Integer_Def(field, clWhite);
    Next_Field(SymbStr, index, delimiter, field);
    Border = !field.empty() && (field[0] == 'B' || field[0] == 'Y' || field[0] == 'b' || field[0] == 'y');
    return;
  }
  Bitmapped = false;
  int index = 1;
  Next_Field(SymbStr, index, delimiter, field);
  Number = Text_To_Integer_Def(field, 1);
  Next_Field(SymbStr, index, delimiter, field);
  Color = Text_To_Integer_Def(field, 0);
}

std::string LType_To_Text(const LType& line) { return line.AsString(); }

std::string Pattern_Rec_To_Text(const pattern_rec& pattern) {
  return std::to_string(pattern.Number) + "/" + Real_To_Text(6, pattern.Size) + "/" +
         std::to_string(pattern.Background) + "/" + std::to_string(pattern.Foreground) + "/" +
         std::to_string(pattern.Thickness);
}

void Text_To_Pattern_Rec(const std::string& text, pattern_rec& pattern) {
  std::string rest = text;
  pattern.Number = Text_To_Integer_Def(Cut_Field(rest, '/'), 0);
  pattern.Size = Text_To_Real_Def(Cut_Field(rest, '/'), Failed_Conversion_Value);
  pattern.Background = Text_To_Integer_Def(Cut_Field(rest, '/'), 0);
  pattern.Foreground = Text_To_Integer_Def(Cut_Field(rest, '/'), 0);
  pattern.Thickness = Text_To_Integer_Def(Cut_Field(rest, '/'), 0);
}

void Set_Decimal_Format(int N) { Float_Display_Format = "#,##0.0" + std::string(std::max(N, 1) - 1, '#'); }
