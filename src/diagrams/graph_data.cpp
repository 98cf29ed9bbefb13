/*
 * Draws one series of dated values as a graph and keeps the options of each kind of graph in an
 * INI file. A TGraphDat starts from its member initialisers, is overlaid by the flavour table and
 * then by its own section of the file; Save writes the same keys back. TGraphDat_Plot::Process
 * turns the relative text and symbol sizes into plot units, settles the ranges in that same
 * TGraphDat, and has a TGraph_Drawer draw into a separate document, which is appended to the
 * parent at the end. The drawing steps must keep their order, because the titles are placed by
 * measuring what has been drawn before them.
 */
#include "diagrams/graph_data.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "core/date_time.h"
#include "core/format_settings.h"
#include "core/project_file_names.h"
#include "core/ranges.h"
#include "core/text_conversions.h"
#include "maps/mask_object.h"
#include "platform/mem_ini_file.h"

namespace graph_data_detail {

// The options in which the known flavours differ. Anything not held here keeps the value TGraphDat
// starts with, whatever the flavour.
struct flavour_defaults {
  const char* name;
  const char* y_title;
  bool symbol_plot;
  TColor curve_color;
  bool fill;
  // Replaces only the Background of the fill pattern, and does so even when fill is false, so it
  // is the colour that appears if the user later turns the fill on.
  TColor fill_background;
  bool label_top, label_base;
};

// The cumulative flavours are filled and have no symbols, the others have symbols and no fill. The
// name is both the key looked up by the constructor and the section name in the INI file, so
// renaming one would detach it from options already saved.
constexpr flavour_defaults flavours[] = {
    {"PRODUCTION_OIL", "Daily Oil Production", true, 32768, false, 0, true, false},
    {"PRODUCTION_COIL", "Cumulative Oil Production", false, 0, true, 32768, false, false},
    {"PRODUCTION_GRAV", "Specific Gravity (Oil)", true, 0, false, 0, false, false},
    {"PRODUCTION_GAS", "Daily Gas Production", true, 255, false, 0, false, false},
    {"PRODUCTION_CGAS", "Cumulative Gas Production", false, 0, true, 255, false, false},
    {"PRODUCTION_BOE", "Daily BOE Production", true, 255, false, 0, false, false},
    {"PRODUCTION_CBOE", "Cumulative BOE Production", false, 0, true, 255, false, false},
    {"PRODUCTION_BTU", "Gas BTU", true, 0, false, 0, false, false},
    {"PRODUCTION_H2O", "Daily Water Production", true, 16711680, false, 0, false, false},
    {"PRODUCTION_CH2O", "Cumulative Water Production", false, 0, true, 16711680, false, true},
};

// Reals in the user's number format; a value that does not read takes the
// default.
double read_real(const platform::TMemIniFile& file, const std::string& section, const std::string& key,
                 double fallback) {
  double value = fallback;
  // Returns the fallback itself rather than value, so the result does not depend on what a failed
  // conversion leaves in value.
  if (!Try_Text_To_Real(file.ReadString(section, key, ""), value)) return fallback;
  return value;
}

void write_real(platform::TMemIniFile& file, const std::string& section, const std::string& key, double value) {
  file.WriteString(section, key, Real_To_Text_Plain(6, value));
}

// Color, width and style fall back one by one, so a section that holds only some of the keys gives
// a line mixed from the file and the fallback.
LType read_line(const platform::TMemIniFile& file, const std::string& section, const std::string& prefix,
                const LType& fallback) {
  LType line;
  line.color = static_cast<TColor>(file.ReadInteger(section, prefix + "_Color", static_cast<int>(fallback.color)));
  line.width = file.ReadInteger(section, prefix + "_Width", fallback.width);
  // A style number outside 0 to 4 is moved to the nearest end before the cast, so 9 in an edited
  // file reads as 4 and never becomes an unnamed pen style.
  line.style = static_cast<TPenStyle>(std::clamp(file.ReadInteger(section, prefix + "_Style", fallback.style), 0, 4));
  return line;
}

// The suffixes must stay those of read_line: prefix "Border" gives Border_Color, Border_Width and
// Border_Style in both directions.
void write_line(platform::TMemIniFile& file, const std::string& section, const std::string& prefix, const LType& l) {
  file.WriteInteger(section, prefix + "_Color", static_cast<int>(l.color));
  file.WriteInteger(section, prefix + "_Width", l.width);
  file.WriteInteger(section, prefix + "_Style", static_cast<int>(l.style));
}

// Works as read_line does, part by part. Size is the one real number and goes through read_real,
// so text that does not parse also ends at the fallback.
pattern_rec read_pattern(const platform::TMemIniFile& file, const std::string& section, const std::string& prefix,
                         const pattern_rec& fallback) {
  pattern_rec p;
  p.Number = file.ReadInteger(section, prefix + "_Number", fallback.Number);
  p.Size = read_real(file, section, prefix + "_Size", fallback.Size);
  p.Background = static_cast<TColor>(file.ReadInteger(section, prefix + "_Background", static_cast<int>(fallback.Background)));
  p.Foreground = static_cast<TColor>(file.ReadInteger(section, prefix + "_Foreground", static_cast<int>(fallback.Foreground)));
  p.Thickness = file.ReadInteger(section, prefix + "_Thickness", fallback.Thickness);
  return p;
}

// Counterpart of read_pattern; a suffix changed here alone would make the saved part fall back to
// its default on the next load.
void write_pattern(platform::TMemIniFile& file, const std::string& section, const std::string& prefix,
                   const pattern_rec& p) {
  file.WriteInteger(section, prefix + "_Number", p.Number);
  write_real(file, section, prefix + "_Size", p.Size);
  file.WriteInteger(section, prefix + "_Background", static_cast<int>(p.Background));
  file.WriteInteger(section, prefix + "_Foreground", static_cast<int>(p.Foreground));
  file.WriteInteger(section, prefix + "_Thickness", p.Thickness);
}

std::string graph_options_file() {
  const std::string folder = Current_Project_Folder();
  // With no current project the path is relative, "./System/GraphOps.ini", and so depends on the
  // working directory.
  return (std::filesystem::path(folder.empty() ? "." : folder) / "System" / "GraphOps.ini").string();
}

// Decides by calendar month, not by position in the range: quarterly labels fall on January,
// April, July and October even when the data starts in February.
bool month_admitted(TLabel_Frequency frequency, int month) {
  switch (frequency) {
    case All_Labels: return true;
    case Odd_Labels: return month % 2 == 1;
    case Even_Labels: return month % 2 == 0;
    case Quarterly_Labels: return month == 1 || month == 4 || month == 7 || month == 10;
    case Biannual_Labels: return month == 1 || month == 7;
    // Every frequency not listed above gives one label a year, in January.
    default: return month == 1;
  }
}

// The date as a day number that can be subtracted and compared. The callers here ask only for the
// 1st, the 15th or the last day of a month, days that each month has.
double encoded(int year, int month, int day) {
  double date = 0;
  Try_Encode_Date(year, month, day, date);
  return date;
}

// The distance between the first of this month and the first of the next, so leap years need no
// rule of their own: 1 March 2024 minus 1 February 2024 is 29. December steps to January of the
// following year.
int days_in_month(int year, int month) {
  const int next_year = month == 12 ? year + 1 : year, next_month = month == 12 ? 1 : month + 1;
  return static_cast<int>(std::lround(encoded(next_year, next_month, 1) - encoded(year, month, 1)));
}

// Month, slash, year: March 2005 gives "3/2005" with a numeric month and four digits, or the short
// month name followed by "/05" with two.
std::string date_label(const TGraphDat& g, int year, int month) {
  // The names are indexed from 0 and the months from 1. They come from the local format settings,
  // so the label follows the user's language.
  std::string text = g.X_Month_Format == Abbreviated_Month_Format
                         ? Local_Format_Settings().ShortMonthNames[static_cast<std::size_t>(month - 1)]
                         : std::to_string(month);
  text += "/";
  if (g.X_Year_Format == Four_Digit_Year_Format) {
    text += std::to_string(year);
  } else {
    const int yy = year % 100;
    // The zero is put in front by hand because to_string would turn 2005 % 100 into "5".
    text += (yy < 10 ? "0" : "") + std::to_string(yy);
  }
  return text;
}

}  // namespace graph_data_detail

namespace gd = graph_data_detail;

// Later layers win: each read below passes the member's present value as its fallback, so a key
// absent from the file leaves what the flavour table or the initialiser put there.
TGraphDat::TGraphDat(const std::string& flavor) : Flavor(flavor) {
  const gd::flavour_defaults* defaults = nullptr;
  // An unknown flavour leaves the pointer null and skips the table. It still gets a section of its
  // own in the file.
  for (const gd::flavour_defaults& f : gd::flavours)
    if (flavor == f.name) defaults = &f;
  // Both patterns are set whole before the table is applied, since the table replaces just the
  // fill's Background; the other way round would lose the flavour's colour.
  Fill_Pattern = {10, 2.0, 0, 255, 1};
  VBar_Pattern = {20, 2.0, 65535, 255, 1};
  if (defaults) {
    Y_Title = defaults->y_title;
    Symbol_Plot = defaults->symbol_plot;
    Curve_Ltype.color = defaults->curve_color;
    Fill = defaults->fill;
    Fill_Pattern.Background = defaults->fill_background;
    X_Label_Top = defaults->label_top;
    X_Label_Base = defaults->label_base;
  }
  INI_File_Name = gd::graph_options_file();
  const platform::TMemIniFile file(INI_File_Name);
  const std::string& s = Flavor;
  X_Origin = gd::read_real(file, s, "X_Origin", X_Origin);
  Y_Origin = gd::read_real(file, s, "Y_Origin", Y_Origin);
  X_Min_Value = gd::read_real(file, s, "X_Min_Value", X_Min_Value);
  X_Max_Value = gd::read_real(file, s, "X_Max_Value", X_Max_Value);
  Y_Min_Value = gd::read_real(file, s, "Y_Min_Value", Y_Min_Value);
  Y_Max_Value = gd::read_real(file, s, "Y_Max_Value", Y_Max_Value);
  Border_Ltype = gd::read_line(file, s, "Border", Border_Ltype);
  Symbol_Plot = file.ReadBool(s, "Symbol_Plot", Symbol_Plot);
  Symbol_Def.Number = file.ReadInteger(s, "Symbol_Number", Symbol_Def.Number);
  Symbol_Def.Color = static_cast<TColor>(file.ReadInteger(s, "Symbol_Color", static_cast<int>(Symbol_Def.Color)));
  Symbol_Size = gd::read_real(file, s, "Symbol_Size", Symbol_Size);
  Symbol_Thickness = file.ReadInteger(s, "Symbol_Thickness", Symbol_Thickness);
  Connect_Points = file.ReadBool(s, "Connect_Points", Connect_Points);
  Curve_Ltype = gd::read_line(file, s, "Curve", Curve_Ltype);
  Fill = file.ReadBool(s, "Fill", Fill);
  Fill_Pattern = gd::read_pattern(file, s, "Fill_Pattern", Fill_Pattern);
  Fill_Opacity = file.ReadInteger(s, "Fill_Opacity", Fill_Opacity);
  Vbars_Plot = file.ReadBool(s, "Vbars_Plot", Vbars_Plot);
  VBar_Pattern = gd::read_pattern(file, s, "VBar_Pattern", VBar_Pattern);
  VBar_Opacity = file.ReadInteger(s, "VBar_Opacity", VBar_Opacity);
  X_Title = file.ReadString(s, "X_Title", X_Title);
  X_Title_Size = gd::read_real(file, s, "X_Title_Size", X_Title_Size);
  X_Title_Color = static_cast<TColor>(file.ReadInteger(s, "X_Title_Color", static_cast<int>(X_Title_Color)));
  X_Title_Top = file.ReadBool(s, "X_Title_Top", X_Title_Top);
  X_Title_Base = file.ReadBool(s, "X_Title_Base", X_Title_Base);
  X_Label_Size = gd::read_real(file, s, "X_Label_Size", X_Label_Size);
  X_Label_Top = file.ReadBool(s, "X_Label_Top", X_Label_Top);
  X_Label_Base = file.ReadBool(s, "X_Label_Base", X_Label_Base);
  // The enumerations are stored as numbers, and those outside the range are moved to its nearest
  // end before the cast, here as for the month, year and frequency formats below.
  X_Label_Angle = static_cast<TLabel_Angle>(std::clamp(file.ReadInteger(s, "X_Label_Angle", X_Label_Angle), 0, 2));
  X_Month_Format =
      static_cast<TMonth_Format>(std::clamp(file.ReadInteger(s, "X_Month_Format", X_Month_Format), 0, 1));
  X_Year_Format = static_cast<TYear_Format>(std::clamp(file.ReadInteger(s, "X_Year_Format", X_Year_Format), 0, 1));
  X_Label_Frequency =
      static_cast<TLabel_Frequency>(std::clamp(file.ReadInteger(s, "X_Label_Frequency", X_Label_Frequency), 0, 5));
  X_Dividers_Plot = file.ReadBool(s, "X_Dividers_Plot", X_Dividers_Plot);
  X_Dividers_Ltype = gd::read_line(file, s, "X_Dividers", X_Dividers_Ltype);
  Y_Title = file.ReadString(s, "Y_Title", Y_Title);
  Y_Title_Size = gd::read_real(file, s, "Y_Title_Size", Y_Title_Size);
  Y_Title_Color = static_cast<TColor>(file.ReadInteger(s, "Y_Title_Color", static_cast<int>(Y_Title_Color)));
  Y_Title_Left = file.ReadBool(s, "Y_Title_Left", Y_Title_Left);
  Y_Title_Right = file.ReadBool(s, "Y_Title_Right", Y_Title_Right);
  Y_Title_Horizontal = file.ReadBool(s, "Y_Title_Horizontal", Y_Title_Horizontal);
  Y_Range_Manual = file.ReadBool(s, "Y_Range_Manual", Y_Range_Manual);
  Y_Range_Manual_Min = gd::read_real(file, s, "Y_Range_Manual_Min", Y_Range_Manual_Min);
  Y_Range_Manual_Max = gd::read_real(file, s, "Y_Range_Manual_Max", Y_Range_Manual_Max);
  Y_Label_Size = gd::read_real(file, s, "Y_Label_Size", Y_Label_Size);
  Y_Label_Left = file.ReadBool(s, "Y_Label_Left", Y_Label_Left);
  Y_Label_Right = file.ReadBool(s, "Y_Label_Right", Y_Label_Right);
  Y_Log = file.ReadBool(s, "Y_Log", Y_Log);
  Y_Log_Minor_Labels = file.ReadBool(s, "Y_Log_Minor_Labels", Y_Log_Minor_Labels);
  Graph_Width = gd::read_real(file, s, "Graph_Width", Graph_Width);
  Aspect_Ratio = gd::read_real(file, s, "Aspect_Ratio", Aspect_Ratio);
}

// Mirrors the constructor key by key, so an option must be added to both under one name. It writes
// the members as they stand; after a call of Process those are the scaled sizes and settled
// ranges, not the user's settings.
void TGraphDat::Save() {
  // The System folder may not exist yet in a project. Folders already there are left alone, and a
  // failure to create one throws.
  std::filesystem::create_directories(std::filesystem::path(INI_File_Name).parent_path());
  // Opened on the existing file and changed only in this flavour's section, so that the other
  // flavours' options can share the file.
  platform::TMemIniFile file(INI_File_Name);
  const std::string& s = Flavor;
  gd::write_real(file, s, "X_Origin", X_Origin);
  gd::write_real(file, s, "Y_Origin", Y_Origin);
  gd::write_real(file, s, "X_Min_Value", X_Min_Value);
  gd::write_real(file, s, "X_Max_Value", X_Max_Value);
  gd::write_real(file, s, "Y_Min_Value", Y_Min_Value);
  gd::write_real(file, s, "Y_Max_Value", Y_Max_Value);
  gd::write_line(file, s, "Border", Border_Ltype);
  file.WriteBool(s, "Symbol_Plot", Symbol_Plot);
  file.WriteInteger(s, "Symbol_Number", Symbol_Def.Number);
  file.WriteInteger(s, "Symbol_Color", static_cast<int>(Symbol_Def.Color));
  gd::write_real(file, s, "Symbol_Size", Symbol_Size);
  file.WriteInteger(s, "Symbol_Thickness", Symbol_Thickness);
  file.WriteBool(s, "Connect_Points", Connect_Points);
  gd::write_line(file, s, "Curve", Curve_Ltype);
  file.WriteBool(s, "Fill", Fill);
  gd::write_pattern(file, s, "Fill_Pattern", Fill_Pattern);
  file.WriteInteger(s, "Fill_Opacity", Fill_Opacity);
  file.WriteBool(s, "Vbars_Plot", Vbars_Plot);
  gd::write_pattern(file, s, "VBar_Pattern", VBar_Pattern);
  file.WriteInteger(s, "VBar_Opacity", VBar_Opacity);
  file.WriteString(s, "X_Title", X_Title);
  gd::write_real(file, s, "X_Title_Size", X_Title_Size);
  file.WriteInteger(s, "X_Title_Color", static_cast<int>(X_Title_Color));
  file.WriteBool(s, "X_Title_Top", X_Title_Top);
  file.WriteBool(s, "X_Title_Base", X_Title_Base);
  gd::write_real(file, s, "X_Label_Size", X_Label_Size);
  file.WriteBool(s, "X_Label_Top", X_Label_Top);
  file.WriteBool(s, "X_Label_Base", X_Label_Base);
  file.WriteInteger(s, "X_Label_Angle", X_Label_Angle);
  file.WriteInteger(s, "X_Month_Format", X_Month_Format);
  file.WriteInteger(s, "X_Year_Format", X_Year_Format);
  file.WriteInteger(s, "X_Label_Frequency", X_Label_Frequency);
  file.WriteBool(s, "X_Dividers_Plot", X_Dividers_Plot);
  gd::write_line(file, s, "X_Dividers", X_Dividers_Ltype);
  file.WriteString(s, "Y_Title", Y_Title);
  gd::write_real(file, s, "Y_Title_Size", Y_Title_Size);
  file.WriteInteger(s, "Y_Title_Color", static_cast<int>(Y_Title_Color));
  file.WriteBool(s, "Y_Title_Left", Y_Title_Left);
  file.WriteBool(s, "Y_Title_Right", Y_Title_Right);
  file.WriteBool(s, "Y_Title_Horizontal", Y_Title_Horizontal);
  file.WriteBool(s, "Y_Range_Manual", Y_Range_Manual);
  gd::write_real(file, s, "Y_Range_Manual_Min", Y_Range_Manual_Min);
  gd::write_real(file, s, "Y_Range_Manual_Max", Y_Range_Manual_Max);
  gd::write_real(file, s, "Y_Label_Size", Y_Label_Size);
  file.WriteBool(s, "Y_Label_Left", Y_Label_Left);
  file.WriteBool(s, "Y_Label_Right", Y_Label_Right);
  file.WriteBool(s, "Y_Log", Y_Log);
  file.WriteBool(s, "Y_Log_Minor_Labels", Y_Log_Minor_Labels);
  gd::write_real(file, s, "Graph_Width", Graph_Width);
  gd::write_real(file, s, "Aspect_Ratio", Aspect_Ratio);
  // The writes above go to memory; this call puts them on disk, and without it nothing would be
  // saved.
  file.UpdateFile();
}

// Draws an axis with v1 at (x1, y1) and v2 at (x2, y2), in any direction on the plane. Ticks stand
// at the powers of ten and, half as large, at their multiples 2 to 9. Seen from the lower value
// towards the higher, side true puts the labels on the right and false on the left.
void Draw_Log_Scale_Axis(S2D_Object& document, const LType& line_type, TColor label_color, std::int32_t tick_style,
                         bool label_minor_ticks, bool, double tick_size, bool side, TColor label_background,
                         bool label_opaque, double v1, double v2, double x1, double y1, double x2, double y2,
                         std::int64_t layer) {
  // The rest needs ascending values. Exchanging the end points reverses the direction of the line
  // and with it left and right, so side is flipped to keep the labels where the caller wanted
  // them.
  if (v1 > v2) {
    std::swap(v1, v2);
    std::swap(x1, x2);
    std::swap(y1, y2);
    side = !side;
  }
  // Zero and negative values have no logarithm; nothing is drawn then, not even the axis line.
  if (v1 <= 0) return;
  // L is the logarithm at the start and S the number of decades covered: 10 to 1000 gives L = 1
  // and S = 2.
  const double L = std::log10(v1), S = std::log10(v2) - L;
  const double length = std::hypot(x2 - x1, y2 - y1);
  // Written as negations so that a NaN also leaves here, before length and S are used as divisors.
  if (!(S > 0) || !(length > 0)) return;
  // Azimuths clockwise from north, as the plot's drawing operations take them.
  const double azimuth = std::atan2(x2 - x1, y2 - y1) * 180 / 3.14159265358979323846;
  // The direction from the axis towards its labels. An axis running straight up has azimuth 0, so
  // the labels lie at 90, to the right, or at -90, to the left.
  double direction = side ? azimuth + 90 : azimuth - 90;
  // fmod keeps the sign of its argument, so 360 is added and the remainder taken again: -90
  // becomes 270. The tests against 180 below rely on the range 0 to 360.
  direction = std::fmod(std::fmod(direction, 360.0) + 360.0, 360.0);
  const double rad = direction * 3.14159265358979323846 / 180;
  // Azimuths count from north, hence sine for x and cosine for y: 90 gives (1, 0).
  const double ux = std::sin(rad), uy = std::cos(rad);
  document.Save_Line(layer, line_type, x1, y1, x2, y2, true);
  Mask_Object_Type mask;
  // One decade more at each end than the rounded logarithms give, with in_range dropping the
  // excess. Starting at 40, log10 is 1.6 and rounds to 2; without the extra decade the ticks at 40
  // to 90 would be lost.
  const auto first = static_cast<int>(std::lrint(std::log10(v1))) - 1;
  const auto last = static_cast<int>(std::lrint(std::log10(v2))) + 1;
  // A tick exactly on an end of the range is drawn: the test allows for the
  // rounding of powers of ten.
  auto in_range = [&](double v) { return v >= v1 * (1 - 1E-12) && v <= v2 * (1 + 1E-12); };
  // Draws the tick for v and, when labelled, its text; t is both the tick size and the text
  // height, so smaller ticks get smaller labels.
  auto tick = [&](double v, double t, int decimals, bool labelled) {
    // Distance from the first end, proportional to the logarithm: on an axis from 10 to 1000, the
    // value 100 gives (2 - 1) / 2, the middle.
    const double along = (std::log10(v) - L) / S * length;
    const double bx = x1 + (x2 - x1) * along / length, by = y1 + (y2 - y1) * along / length;
    double sx, sy, ex, ey;
    // Style 1 runs from the axis away from the label side, style 2 towards it, each t / 2 long;
    // any other style crosses the axis with a total length of t.
    if (tick_style == 1) {
      sx = bx, sy = by, ex = bx - ux * t / 2, ey = by - uy * t / 2;
    } else if (tick_style == 2) {
      sx = bx, sy = by, ex = bx + ux * t / 2, ey = by + uy * t / 2;
    } else {
      sx = bx - ux * t / 2, sy = by - uy * t / 2, ex = bx + ux * t / 2, ey = by + uy * t / 2;
    }
    document.Save_Line(layer, line_type, sx, sy, ex, ey, true);
    if (!labelled) return;
    // The text is anchored a quarter of t beyond the tick's end, in the label direction.
    const double ax = ex + ux * t / 4, ay = ey + uy * t / 4;
    // Text running at 180 or more would stand upside down, so it is turned by half a circle: 270
    // becomes 90. The justification passed below changes with it, so the text still extends away
    // from the axis.
    const double text_direction = direction >= 180 ? direction - 180 : direction;
    Rectangle_Type box{};
    document.save_text(layer, ax, ay, text_direction, t, direction < 180 ? 0 : 2, 1, label_color, label_opaque,
                       label_background, Real_To_Text(decimals, v), box, true);
    // The label has to be saved before its box can be compared with those already kept. If it
    // collides it is taken out again as the last item of the document, so nothing may be saved in
    // between; its tick stays.
    if (mask.overlap(box))
      document.Remove_Item(document.Count() - 1);
    else
      mask.Add_Mask(box);
  };
  // The powers of ten go first so that their labels claim the space, and labels of the minor ticks
  // give way to them.
  for (int i = first; i <= last; ++i) {
    const double v = std::pow(10.0, i);
    // Negative powers need as many decimals as their exponent: 0.01 is written with 2, while 1 and
    // above have none.
    if (in_range(v)) tick(v, tick_size, i < 0 ? -i : 0, true);
  }
  // k stops at 9 because 10 times a power is the next decade's tick, already drawn. The decimals
  // of the decade suffice for its multiples: 0.03 also needs 2.
  for (int i = first; i <= last; ++i)
    for (int k = 2; k <= 9; ++k) {
      const double v = k * std::pow(10.0, i);
      if (in_range(v)) tick(v, tick_size / 2, i < 0 ? -i : 0, label_minor_ticks);
    }
}

namespace graph_data_detail {

// The value range settled for drawing: the manual range when asked for, a
// logarithmic axis from the smallest positive value, the dates widened to
// whole months. False when a span or the decades come to nothing.
bool settle_ranges(const std::vector<TGraph_Point>& series, TGraphDat& g, TDateTimeParts& first,
                   TDateTimeParts& last) {
  // Tests the range that came in, before a manual range replaces it, so a range without height is
  // refused even when a manual one is set.
  if (std::fabs(g.Y_Max_Value - g.Y_Min_Value) <= 1E-7) return false;
  if (g.Y_Range_Manual) g.Y_Min_Value = g.Y_Range_Manual_Min, g.Y_Max_Value = g.Y_Range_Manual_Max;
  // Applies to a manual minimum as well. The whole series is searched, including points outside
  // the date range.
  if (g.Y_Log && g.Y_Min_Value <= 0) {
    double smallest = 1E27;
    for (const TGraph_Point& p : series)
      if (p.Value > 0) smallest = std::min(smallest, p.Value);
    g.Y_Min_Value = smallest;
  }
  first = Decode_Date_Time(g.X_Min_Value), last = Decode_Date_Time(g.X_Max_Value);
  // From 10 March to 5 May the axis becomes 1 March to 31 May, so monthly bars and mid-month
  // labels at both ends find room. The decoded parts still hold the original days, but
  // labelled_months uses only their years.
  g.X_Min_Value = encoded(first.Year, first.Month, 1);
  g.X_Max_Value = encoded(last.Year, last.Month, days_in_month(last.Year, last.Month));
  const double date_span = g.X_Max_Value - g.X_Min_Value, value_span = g.Y_Max_Value - g.Y_Min_Value;
  // Both spans are divisors in x_of and y_of. Only their size is tested, so a minimum above its
  // maximum passes.
  if (std::fabs(date_span) <= 1E-7 || std::fabs(value_span) <= 1E-7) return false;
  const double decades = g.Y_Log ? std::log10(g.Y_Max_Value) - std::log10(g.Y_Min_Value) : 0;
  // The comparison is negated so that a NaN, as from the logarithm of a negative maximum, counts
  // as a failure too.
  return !(g.Y_Log && !(std::fabs(decades) > 1E-7));
}

// A month that carries a divider and a date label: its middle, year and month.
struct TLabelled_Month {
  // The 15th, used as the middle for months of every length.
  double date;
  int year, month;
};

// Draws one graph into its own document, from the settled ranges.
class TGraph_Drawer {
 public:
  // Takes the spans and logarithms from g once, so settle_ranges must have succeeded beforehand
  // and g must not change while the drawer is in use. On a linear axis the two logarithmic values
  // are 0 and are not used.
  TGraph_Drawer(const TGraphDat& g, double height, S2D_Object& graph, std::int64_t layer)
      : m_g(g),
        m_height(height),
        m_graph(graph),
        m_layer(layer),
        m_date_span(g.X_Max_Value - g.X_Min_Value),
        m_value_span(g.Y_Max_Value - g.Y_Min_Value),
        m_log_min(g.Y_Log ? std::log10(g.Y_Min_Value) : 0),
        m_decades(g.Y_Log ? std::log10(g.Y_Max_Value) - m_log_min : 0),
        m_frame{g.X_Origin - 0.01 * g.Graph_Width, g.Y_Origin - 0.01 * height, g.X_Origin + 1.01 * g.Graph_Width,
                g.Y_Origin + 1.01 * height} {}

  // Runs through all twelve months of each year touched and lets the date test drop those outside
  // the axis. Since the axis covers whole months, the 15th of every month on it passes.
  std::vector<TLabelled_Month> labelled_months(const TDateTimeParts& first, const TDateTimeParts& last) const {
    std::vector<TLabelled_Month> months;
    for (int year = first.Year; year <= last.Year; ++year)
      for (int month = 1; month <= 12; ++month) {
        const double date = encoded(year, month, 15);
        if (date >= m_g.X_Min_Value && date <= m_g.X_Max_Value && month_admitted(m_g.X_Label_Frequency, month))
          months.push_back({date, year, month});
      }
    return months;
  }

  // The dividers use the same x as the date labels and run the full height of the frame, slightly
  // beyond the plotted area at both ends.
  void frame(const std::vector<TLabelled_Month>& months) {
    if (m_g.X_Dividers_Plot)
      for (const TLabelled_Month& m : months)
        m_graph.Save_Line(m_layer, m_g.X_Dividers_Ltype, x_of(m.date), m_frame.Y_Min, x_of(m.date), m_frame.Y_Max,
                          true);
    m_graph.save_rectangle(m_layer, m_g.Border_Ltype, m_frame, false, clWhite, false, 0, m_g.Border_Ltype, 0, 100,
                           true);
  }

  // A tick and a date label at each labelled month, above or below the frame.
  void date_labels(const std::vector<TLabelled_Month>& months) {
    const TGraphDat& g = m_g;
    // Text angles are azimuths as well: 90 reads horizontally and 0 upwards.
    const double angle = g.X_Label_Angle == Labels_Vertical ? 0 : g.X_Label_Angle == Labels_Diagonal ? 45 : 90;
    const bool horizontal = g.X_Label_Angle == Labels_Horizontal;
    for (const bool top : {true, false}) {
      if (!(top ? g.X_Label_Top : g.X_Label_Base)) continue;
      // outward is the sign that lets one set of formulas serve both edges.
      const double edge = top ? m_frame.Y_Max : m_frame.Y_Min, outward = top ? 1 : -1;
      for (const TLabelled_Month& m : months) {
        const double x = x_of(m.date);
        // The tick is half a label size long and the text starts a full size from the frame, which
        // leaves a gap of half a size between them.
        m_graph.Save_Line(m_layer, g.Border_Ltype, x, edge, x, edge + outward * g.X_Label_Size / 2, true);
        // Horizontal labels are centred on their tick. Turned ones begin at the anchor above the
        // frame and end at it below, so in both cases they grow away from the graph.
        const std::int32_t h = horizontal ? 1 : top ? 0 : 2;
        const std::int32_t v = horizontal ? (top ? 2 : 0) : 1;
        m_graph.save_txt(m_layer, x, edge + outward * g.X_Label_Size, angle, g.X_Label_Size, h, v, clBlack, false,
                         clWhite, date_label(g, m.year, m.month));
      }
    }
  }

  // The date axis's title beyond everything drawn above or below.
  void date_titles() {
    const TGraphDat& g = m_g;
    if (!(g.X_Title_Top || g.X_Title_Base)) return;
    double xmin, ymin, xmax, ymax;
    // Measured after the date labels and before either title, so both titles clear the labels and
    // neither shifts the other.
    m_graph.GetExtents(xmin, ymin, xmax, ymax);
    const double middle = (xmin + xmax) / 2;
    if (g.X_Title_Top)
      m_graph.save_txt(m_layer, middle, ymax + g.X_Title_Size, 90, g.X_Title_Size, 1, 2, clBlack, false, clWhite,
                       g.X_Title);
    if (g.X_Title_Base)
      m_graph.save_txt(m_layer, middle, ymin - g.X_Title_Size, 90, g.X_Title_Size, 1, 0, clBlack, false, clWhite,
                       g.X_Title);
  }

  // The value axes left and right: logarithmic, or a scale bar at a tidy
  // interval; `diagonal` sizes the bar's host.
  void value_axes(double diagonal) {
    const TGraphDat& g = m_g;
    for (const bool right : {false, true}) {
      if (!(right ? g.Y_Label_Right : g.Y_Label_Left)) continue;
      // The axis stands on the frame, but its values run from Y_Origin over m_height, the plotted
      // area, so that they agree with y_of.
      const double x = right ? m_frame.X_Max : m_frame.X_Min;
      if (g.Y_Log) {
        // The line is drawn upwards, so right can be passed as the side, and tick style 2 points
        // the ticks outwards on both edges.
        Draw_Log_Scale_Axis(m_graph, g.Border_Ltype, clBlack, 2, g.Y_Log_Minor_Labels, false, g.Y_Label_Size, right,
                            clWhite, false, g.Y_Min_Value, g.Y_Max_Value, x, g.Y_Origin, x, g.Y_Origin + m_height,
                            m_layer);
      } else {
        // Worked out from the value range alone, so the left and right scale bars get the same
        // divisions.
        double interval = 0, major = 0;
        Nice_Contour_Interval(20, interval, major, g.Y_Min_Value, g.Y_Max_Value);
        m_graph.save_scalebar(m_layer, x, g.Y_Origin, x, g.Y_Origin + m_height, g.Y_Min_Value, g.Y_Max_Value, false,
                              0, diagonal, g.Border_Ltype, clBlack, false, clWhite, right, "", g.Y_Label_Size, false,
                              0.01 * g.Graph_Width, true, interval, major, clBlack, false, clWhite, 0, false, "",
                              true, true, Decimals_For_Range(g.Y_Min_Value, g.Y_Max_Value), false, 0, true);
      }
    }
  }

  // The value axis's title beyond everything drawn left or right.
  void value_titles() {
    const TGraphDat& g = m_g;
    if (!(g.Y_Title_Left || g.Y_Title_Right)) return;
    double xmin, ymin, xmax, ymax;
    // The extents now include the axis labels, which is why value_axes has to run first; otherwise
    // the titles would be set over them.
    m_graph.GetExtents(xmin, ymin, xmax, ymax);
    // Centred on the plotted height, not on the extents, which date labels and titles may have
    // stretched on one side.
    const double y = g.Y_Origin + m_height / 2;
    if (g.Y_Title_Left) {
      // A horizontal title ends at its anchor and a turned one reads upwards, centred on the
      // height; either way it extends to the left, away from the graph.
      if (g.Y_Title_Horizontal)
        m_graph.save_txt(m_layer, xmin - g.Y_Title_Size, y, 90, g.Y_Title_Size, 2, 1, g.Y_Title_Color, false,
                         clWhite, g.Y_Title);
      else
        m_graph.save_txt(m_layer, xmin - g.Y_Title_Size, y, 0, g.Y_Title_Size, 1, 2, g.Y_Title_Color, false,
                         clWhite, g.Y_Title);
    }
    // The justifications are those of the left side reversed, so the text extends to the right.
    if (g.Y_Title_Right) {
      if (g.Y_Title_Horizontal)
        m_graph.save_txt(m_layer, xmax + g.Y_Title_Size, y, 90, g.Y_Title_Size, 0, 1, g.Y_Title_Color, false,
                         clWhite, g.Y_Title);
      else
        m_graph.save_txt(m_layer, xmax + g.Y_Title_Size, y, 0, g.Y_Title_Size, 1, 0, g.Y_Title_Color, false,
                         clWhite, g.Y_Title);
    }
  }

  // The points within the dates as fill, monthly bars, curve and symbols;
  // nothing when one of them would fall outside the graph's width.
  void data(const std::vector<TGraph_Point>& series) {
    const TGraphDat& g = m_g;
    std::vector<TGraph_Point> points;
    // Points outside the dates are dropped here and do not stop the others from being drawn.
    for (const TGraph_Point& p : series)
      if (p.Date >= g.X_Min_Value && p.Date <= g.X_Max_Value) points.push_back(p);
    const bool data_fit = std::all_of(points.begin(), points.end(), [&](const TGraph_Point& p) {
      const double x = x_of(p.Date);
      return x >= 0 && x <= g.Graph_Width;
    });
    // Frame, axes and titles have been drawn by this time, so the graph then appears without data
    // and Process still returns true.
    if (!data_fit || points.empty()) return;
    // Areas are saved before the lines and symbols that belong on top of them.
    if (g.Fill) fill(points);
    if (g.Vbars_Plot) monthly_bars(points);
    if (g.Connect_Points) {
      // XyList is the document's one working list, used in turn by the fill, the bars and the
      // curve; without clearing it, the curve would begin with the corners of the shape before it.
      // The points are joined in the order of the series.
      m_graph.XyList.Clear();
      for (const TGraph_Point& p : points) m_graph.XyList.Add({x_of(p.Date), y_of(p.Value)});
      m_graph.save_polyline(m_layer, g.Curve_Ltype, "", 0, 0, false, 0, 0, 0, 0, plNone, 0, 0, 0, 0, true);
    }
    if (g.Symbol_Plot) {
      const LType line{psSolid, g.Symbol_Thickness, g.Symbol_Def.Color};
      for (const TGraph_Point& p : points)
        m_graph.Save_Symbol(m_layer, line, x_of(p.Date), y_of(p.Value), g.Symbol_Def.Number, g.Symbol_Size,
                            g.Symbol_Size, 0, true);
    }
  }

 private:
  static LType pattern_line(const pattern_rec& p) { return LType{psSolid, p.Thickness, p.Foreground}; }

  // Linear from the first date at X_Origin to the last at X_Origin + Graph_Width: with 100 days
  // over a width of 200, day 25 lies 50 from the origin.
  double x_of(double date) const { return m_g.X_Origin + (date - m_g.X_Min_Value) / m_date_span * m_g.Graph_Width; }
  double y_of(double value) const {
    if (!m_g.Y_Log) return m_g.Y_Origin + (value - m_g.Y_Min_Value) / m_value_span * m_height;
    // Values without a logarithm are put on the base line, so a month of zero production keeps its
    // place in the curve.
    if (value <= 0) return m_g.Y_Origin;
    // Equal ratios take equal heights: between 10 and 1000, the value 100 lies at half of
    // m_height.
    return m_g.Y_Origin + (std::log10(value) - m_log_min) / m_decades * m_height;
  }

  // The area under the curve down to the origin.
  void fill(const std::vector<TGraph_Point>& points) {
    // The outline starts on the base line, follows the points and returns to the base line. The
    // series must be in date order, otherwise the outline would cross itself.
    const TGraphDat& g = m_g;
    // Starting limits beyond any coordinate, so the first point replaces both.
    double lo = 1E300, hi = -1E300;
    for (const TGraph_Point& p : points) lo = std::min(lo, x_of(p.Date)), hi = std::max(hi, x_of(p.Date));
    m_graph.XyList.Clear();
    m_graph.XyList.Add({lo, g.Y_Origin});
    for (const TGraph_Point& p : points) m_graph.XyList.Add({x_of(p.Date), y_of(p.Value)});
    m_graph.XyList.Add({hi, g.Y_Origin});
    const LType line = pattern_line(g.Fill_Pattern);
    m_graph.save_polyfill(m_layer, true, g.Fill_Pattern.Background, true, line, true,
                          static_cast<std::int16_t>(g.Fill_Pattern.Number), line, g.Fill_Pattern.Size,
                          g.Fill_Opacity, true);
  }

  // A bar over the whole month of each point.
  void monthly_bars(const std::vector<TGraph_Point>& points) {
    const TGraphDat& g = m_g;
    const LType line = pattern_line(g.VBar_Pattern);
    for (const TGraph_Point& p : points) {
      const TDateTimeParts when = Decode_Date_Time(p.Date);
      // The bar covers the point's calendar month whatever its day, and stays on the axis because
      // the axis was widened to whole months. It ends on the last day, which leaves one day's
      // width before the next bar. Two points in one month give two bars over each other.
      const double left = x_of(encoded(when.Year, when.Month, 1));
      const double right = x_of(encoded(when.Year, when.Month, days_in_month(when.Year, when.Month)));
      m_graph.XyList.Clear();
      // Up the left side, across at the value and down the right; a value of Y_Min_Value gives a
      // bar without height.
      for (const xy_type q : {xy_type{left, g.Y_Origin}, xy_type{left, y_of(p.Value)}, xy_type{right, y_of(p.Value)},
                              xy_type{right, g.Y_Origin}})
        m_graph.XyList.Add(q);
      m_graph.save_polyfill(m_layer, true, g.VBar_Pattern.Background, true, line, true,
                            static_cast<std::int16_t>(g.VBar_Pattern.Number), line, g.VBar_Pattern.Size,
                            g.VBar_Opacity, true);
    }
  }

  // g and the document are held by reference, so both must outlive the drawer.
  const TGraphDat& m_g;
  const double m_height;
  S2D_Object& m_graph;
  const std::int64_t m_layer;
  // The order matters: members are initialised as declared, and m_decades is computed from
  // m_log_min.
  const double m_date_span, m_value_span, m_log_min, m_decades;
  // The plotted area enlarged by 1% of its width and height on every side: with an origin of 10
  // and a width of 200 it reaches from x = 8 to 212.
  const Rectangle_Type m_frame;
};

}  // namespace graph_data_detail

// g is altered for the caller: sizes and ranges come back converted, so a second call with the
// same object would scale the sizes again. Each call needs options in their stored form. False
// means that nothing was added to parent.
bool TGraphDat_Plot::Process(const std::vector<TGraph_Point>& series, TGraphDat& g, const std::string& layer_name,
                             S2D_Object& parent) {
  Graph_Height = g.Aspect_Ratio * g.Graph_Width;
  const double d = std::hypot(g.Graph_Width, Graph_Height);
  // These sizes are percentages of the graph's diagonal. A width of 40 with a ratio of 0.75 gives
  // a height of 30 and a diagonal of 50, so a size of 2 becomes 1. The rest of the drawing takes
  // them as plot units.
  for (double* size : {&g.Symbol_Size, &g.X_Title_Size, &g.X_Label_Size, &g.Y_Title_Size, &g.Y_Label_Size})
    *size *= 0.01 * d;
  TDateTimeParts first, last;
  // Has to come before the drawer, which computes its spans from g on construction.
  if (!gd::settle_ranges(series, g, first, last)) return false;

  // A document of its own, because the titles go by GetExtents: measured in the parent, they would
  // be pushed beyond whatever else is drawn there.
  S2D_Object graph(scChart, true, "");
  gd::TGraph_Drawer drawer(g, Graph_Height, graph, graph.Layer_Number(layer_name));
  const std::vector<gd::TLabelled_Month> months = drawer.labelled_months(first, last);
  drawer.frame(months);
  drawer.date_labels(months);
  drawer.date_titles();
  // The diagonal is passed on to the scale bar; a logarithmic axis does not use it.
  drawer.value_axes(d);
  drawer.value_titles();
  drawer.data(series);
  parent.Append(graph);
  return true;
}
