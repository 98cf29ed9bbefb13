/*
 * Keeps an ordered list of value classes with their colours, finds the class of a value, and moves
 * colour settings to and from scene XML. Entries come from Build, from a table file, from a
 * pattern table or from COLOR_REC rows. Each source fills FColorEntrys, and ColorType decides how
 * Index searches them, so the two have to agree. Entry order matters, because Index returns the
 * first match. The colour filter at the end is separate and keeps a packed colour and its float
 * form together.
 */
#include "Scenaro3D/color_table.h"

#include <algorithm>
#include <cctype>
#include <fstream>

#include "Scenaro3D/pattern_table.h"
#include "Scenaro3D/scene_xml_values.h"
#include "core/drawing_attributes.h"
#include "platform/errors/ov_error.h"
#include "core/text_conversions.h"
#include "core/text_file_reader.h"
#include "graphics_tables/color_fill.h"

namespace {

// Index treats an upper limit on a ramp as exclusive, so the topmost value would find no class.
// Raising the last limit lets it in: 100 becomes 100.000001, and a value of exactly 100 is found.
constexpr double color_table_top_nudge = 1.00000001;

const T3DColor color_table_magenta{1, 0, 1, 1};
const T3DColor color_table_red{1, 0, 0, 1};

// The fields of a table-file line: tab-separated, blanks before a field
// ignored, double quotes grouping a field (tabs inside quotes belong to it).
std::vector<std::string> color_table_fields(const std::string& line) {
  std::vector<std::string> fields;
  std::string field;
  // quoted is true between double quotes; started is true once the field has content, after which
  // blanks are kept. A line of two blanks, "a b" in quotes, a tab and 5 gives the fields a b and
  // 5.
  bool quoted = false, started = false;
  for (char c : line) {
    if (quoted) {
      if (c == '"') quoted = false;
      else field += c;
    } else if (c == '\t') {
      fields.push_back(field);
      field.clear();
      started = false;
    } else if (c == '"') {
      quoted = true;
      started = true;
    } else if (c == ' ' && !started) {
      continue;
    } else {
      field += c;
      started = true;
    }
  }
  // The last field has no tab after it and is added here, so even an empty line gives one empty
  // field.
  fields.push_back(field);
  return fields;
}

// Takes the first three fields that are not blank as minimum, maximum and colour, so doubled tabs
// do no harm: 0, blank, 10, 255 reads as 0 to 10 with colour 255. Lines with fewer are refused. A
// number that cannot be read gets a fallback value and the line still counts.
bool color_table_colour_line(const std::vector<std::string>& fields, TColorEntry& entry) {
  std::vector<std::string> present;
  for (const std::string& f : fields)
    if (!Trim_Text(f).empty()) present.push_back(f);
  if (fields.size() < 3 || present.size() < 3) return false;
  entry.min = Text_To_Real_Def(present[0], Failed_Conversion_Value);
  entry.max = Text_To_Real_Def(present[1], Failed_Conversion_Value);
  entry.Color = ColorToRGBAFloat(Text_To_Integer_Def(present[2], 0));
  return true;
}

// Needs at least five fields: the second is the fill description and the fifth the G value. The
// entry is written only after both colour and value have been read, so a refused line leaves it
// untouched.
bool color_table_pattern_line(const std::vector<std::string>& fields, TColorEntry& entry) {
  if (fields.size() <= 4) return false;
  // The fill description "pattern/size/background/.../..." holds the
  // background colour as its third part, possibly written with grouping.
  std::vector<std::string> parts;
  std::string part;
  for (char c : fields[1]) {
    if (c == '/') {
      parts.push_back(part);
      part.clear();
    } else {
      part += c;
    }
  }
  parts.push_back(part);
  if (parts.size() < 3) return false;
  std::string digits;
  // Grouping marks are dropped before conversion, so "16,777,215" reads as 16777215.
  for (char c : parts[2])
    if (c != ' ' && c != ',' && c != '.') digits += c;
  int colour = 0;
  if (!Try_Val_Integer(digits, colour)) return false;
  double g = 0;
  if (!Try_Text_To_Real(Trim_Text(fields[4]), g)) return false;
  // Each whole code gets a class one unit wide: code 3 covers 2.5 to 3.5. At a shared limit such
  // as 3.5, Index gives the entry that comes first.
  entry.min = g - 0.5;
  entry.max = g + 0.5;
  entry.Color = ColorToRGBAFloat(colour);
  return true;
}

}  // namespace

std::int32_t TColorTable::Build(double vmin, double vmax, TColorType AColorType, double Interval,
                                const T3DColor& FillColor, const T3DColor& min_Color, const T3DColor& mid_Color,
                                const T3DColor& max_color, std::int32_t Cycles, const std::string& TableName,
                                bool SortByMinValue) {
  // Copies are needed because the two fixed ramps below replace the caller's end colours.
  T3DColor min_colour = min_Color, max_colour = max_color;
  if (AColorType == gcCold2Hot || AColorType == gcHot2Cold) {
    min_colour = AColorType == gcCold2Hot ? color_table_magenta : color_table_red;
    max_colour = AColorType == gcCold2Hot ? color_table_red : color_table_magenta;
    // From here on the ramp is an ordinary gcMinMax, and that is also the type stored in
    // ColorType, not the one asked for.
    AColorType = gcMinMax;
    Cycles = 1;
  }
  switch (AColorType) {
    case gcLogical: {
      // Index looks only at the upper limits here: -1 gives entry 0, 0 gives entry 1, 1 gives
      // entry 2, and 1.5 or more gives none.
      FColorEntrys = {{-1.5, -0.5, min_colour, true}, {-0.5, 0.5, min_colour, false}, {0.5, 1.5, max_colour, false}};
      ColorType = AColorType;
      return 3;
    }
    case gcSolid: {
      FColorEntrys = {{vmin, vmax * color_table_top_nudge, FillColor, false}};
      ColorType = AColorType;
      return 1;
    }
    case gcColorTable:
    case gcMinMax:
    case gcMinMidMax: {
      TColorfill_Array intervals;
      if (AColorType == gcColorTable) {
        Load_MinMaxColor_Array(TableName, SortByMinValue, intervals);
        // With no intervals loaded, the old entries stay but the type still changes to
        // gcColorTable. An empty colour fill further down changes neither.
        if (intervals.empty()) {
          ColorType = AColorType;
          return Count();
        }
      }
      // The same numbers as in S3DColorType2Scheme for these three types.
      const std::int32_t scheme = AColorType == gcColorTable ? 3 : AColorType == gcMinMidMax ? 1 : 0;
      const TColor low = RGBAFloatToColor(min_colour);
      const TColor high = RGBAFloatToColor(max_colour);
      TColorFill fill;
      fill.Create_Color_Table(scheme, vmin, vmax, Interval, false, 0, false, 100, low, high, low, high, low,
                              RGBAFloatToColor(mid_Color), high, Cycles, TableName, intervals);
      if (fill.Count() == 0) return Count();
      FColorEntrys.clear();
      // This class catches what lies under the first interval. On a ramp its minimum is not looked
      // at: with a first interval from 10, a value of 5 lands here and is not drawn, while 10
      // itself moves on to entry 1.
      TColorEntry below;
      below.min = 0;
      below.max = fill.colorfill_array.front().min;
      below.Filtered = true;
      FColorEntrys.push_back(below);
      for (const TColorfill_interval& interval : fill.colorfill_array)
        FColorEntrys.push_back({interval.min, interval.max, ColorToRGBAFloat(interval.color), false});
      FColorEntrys.back().max *= color_table_top_nudge;
      ColorType = AColorType;
      return Count();
    }
    default:
      ColorType = AColorType;
      return 0;
  }
}

// Colour tables and pattern tables have different line layouts, so the type picks the parser.
// Lines that do not parse, such as headings, are skipped.
std::int32_t TColorTable::LoadFromFile(const std::string& fn, TColorType AColorType) {
  if (AColorType != gcColorTable && AColorType != gcLithTable && AColorType != gcStratTable) return 0;
  std::vector<std::string> lines;
  try {
    lines = Read_Text_File_Lines(fn);
  } catch (const EOvError&) {
    // An EOvError while reading is treated like an empty file, and the current entries and type
    // stay in use.
    lines.clear();
  }
  if (lines.empty()) return Count();
  ColorType = AColorType;
  // Clearing happens only once there are lines to read. If none of them parses, the table ends up
  // empty.
  FColorEntrys.clear();
  for (const std::string& line : lines) {
    const std::vector<std::string> fields = color_table_fields(line);
    TColorEntry entry;
    const bool parsed = AColorType == gcColorTable ? color_table_colour_line(fields, entry)
                                                   : color_table_pattern_line(fields, entry);
    if (parsed) FColorEntrys.push_back(entry);
  }
  if (!FColorEntrys.empty()) FColorEntrys.back().max *= color_table_top_nudge;
  return Count();
}

std::int32_t TColorTable::LoadFromTable(const TPatternTableList& Table, TColorType AColorType) {
  FColorEntrys.clear();
  for (std::int32_t i = 0; i < Table.Count(); ++i) {
    const TPatternItem& item = Table.GetPattern(i);
    // A model node keeps single precision, so a code such as 20000.3 is
    // drawn from nodes of 20000.30078: the class takes in the code as a node
    // stores it as well as the code itself.
    const double stored = static_cast<float>(item.GValue);
    // For 20000.3 the class runs from about 20000.2999995 to 20000.3007818, covering both the code
    // and its single-precision form.
    FColorEntrys.push_back({std::min(item.GValue, stored) - 5E-7, std::max(item.GValue, stored) + 5E-7,
                            ColorToRGBAFloat(item.Color), false});
  }
  // Gives the value 0 a fully transparent colour when no item covers it. It also makes the
  // returned count one more than the number of items.
  FColorEntrys.push_back({0, 0, {0, 0, 0, 0}, false});
  ColorType = AColorType;
  return Count();
}

// Returns the position of the new entry, not the count. Nothing is sorted or nudged, so the caller
// is responsible for the order Index relies on.
std::int32_t TColorTable::Add(const TColorEntry& Entry) {
  FColorEntrys.push_back(Entry);
  return Count() - 1;
}

// Accepts the -1 that Index gives for no match, so the two calls can be chained without a test in
// between. The entry is a copy, and changing it does not alter the table.
TColorEntry TColorTable::GetColorEntry(std::int32_t Index) const {
  if (Index < 0 || Index >= Count()) {
    TColorEntry none;
    none.Color = {0, 0, 0, 0};
    none.max = -1.7E308;
    return none;
  }
  return FColorEntrys[static_cast<std::size_t>(Index)];
}

std::int32_t TColorTable::Index(double v) const {
  switch (ColorType) {
    case gcSolid:
    case gcCold2Hot:
    case gcHot2Cold:
    case gcMinMax:
    case gcMinMidMax:
    case gcLogical:
      // Upper limits have to ascend for this to work. With limits 10 and 20, a value of 10 gives
      // entry 1 and 20 gives -1. The negated comparison also sends NaN to the first entry, which a
      // plain "less than" would not.
      for (std::int32_t i = 0; i < Count(); ++i)
        if (!(v >= FColorEntrys[static_cast<std::size_t>(i)].max)) return i;
      return -1;
    case gcColorTable:
    case gcLithTable:
    case gcStratTable:
    case gcLithology:
    case gcStratigraphy:
    case gcHydroStratigraphy:
    case gcWellConstruction:
      // Both limits belong to the class, so with 0 to 10 and 10 to 20 a value of 10 gives the
      // first. Gaps between classes and NaN give -1.
      for (std::int32_t i = 0; i < Count(); ++i) {
        const TColorEntry& e = FColorEntrys[static_cast<std::size_t>(i)];
        if (e.min <= v && v <= e.max) return i;
      }
      return -1;
    default:
      return -1;
  }
}

// Types without a number of their own share 0 with gcMinMax, so gcSolid sent through here and back
// through SchemeToS3DColor returns as gcMinMax.
std::int32_t TColorTable::S3DColorType2Scheme(TColorType AColorType) {
  switch (AColorType) {
    case gcColorTable: return 3;
    case gcContinuous: return 11;
    case gcMinMidMax: return 1;
    case gcLogical: return 2;
    default: return 0;
  }
}

TColorType TColorTable::SchemeToS3DColor(std::int32_t AScheme) {
  switch (AScheme) {
    case 1: return gcMinMidMax;
    case 2: return gcLogical;
    case 3: return gcColorTable;
    case 11: return gcContinuous;
    default: return gcMinMax;
  }
}

TColorType Color_Type_From_Name(const std::string& name) {
  std::string upper;
  for (char c : name) upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // These two spellings are compared directly, before the names that Color_Type_Name supplies are
  // tried.
  if (upper == "GCHYDRO-STRATIGARPHY") return gcHydroStratigraphy;
  if (upper == "GCWELL-CONSTRUCTION") return gcWellConstruction;
  // Relies on the enumeration running without gaps from gcSolid to gcLogical. Letter case is
  // ignored, and a name that matches nothing falls back to gcCold2Hot.
  for (int t = gcSolid; t <= gcLogical; ++t) {
    std::string candidate;
    for (const char* p = Color_Type_Name(static_cast<TColorType>(t)); *p; ++p)
      candidate += static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
    if (candidate == upper) return static_cast<TColorType>(t);
  }
  return gcCold2Hot;
}

void XMLWriteColorScheme(pugi::xml_node parent, TColorType colour_type, const std::string& table_name,
                         const TColorTable* table, std::int32_t cycles, double interval, const T3DColor& max_colour,
                         const T3DColor& mid_colour, const T3DColor& min_colour, double vmax, double vmin,
                         const T3DColor& fill_colour) {
  pugi::xml_node scheme = parent.append_child("COLOR_SCHEME");
  scheme.append_attribute("Scheme").set_value(Color_Type_Name(colour_type));
  // Only the file name is stored; the folder is cut off at the last slash of either kind.
  const std::size_t cut = table_name.find_last_of("/\\");
  XMLWriteText(scheme, "FILENAME", cut == std::string::npos ? table_name : table_name.substr(cut + 1));
  // All four elements carry the same name, so the reader tells them apart by position alone.
  // Changing this order would swap colours in scenes already saved.
  XMLWriteColor(scheme, RGBAFloatToColor(fill_colour), "COLOR");
  XMLWriteColor(scheme, RGBAFloatToColor(min_colour), "COLOR");
  XMLWriteColor(scheme, RGBAFloatToColor(max_colour), "COLOR");
  XMLWriteColor(scheme, RGBAFloatToColor(mid_colour), "COLOR");
  XMLWriteMinMaxInterval(scheme, interval, vmax, vmin);
  XMLWriteInteger(scheme, "CYCLES", cycles);
  // Only a colour table has its rows saved; for other types the range, colours and cycles above
  // are what the scene keeps.
  if (colour_type == gcColorTable && table) {
    pugi::xml_node rows = scheme.append_child("COLOR_TABLE");
    for (const TColorEntry& entry : table->FColorEntrys) {
      pugi::xml_node row = rows.append_child("COLOR_REC");
      XMLWriteFloat(row, "MINIMUM_VALUE", entry.min);
      XMLWriteFloat(row, "MAXIMUM_VALUE", entry.max);
      XMLWriteColor(row, RGBAFloatToColor(entry.Color), "COLOR");
    }
  }
}

TColorType XMLReadColorScheme(pugi::xml_node element, std::string& table_name, T3DColor& fill_colour,
                              TColorTable& table, std::int32_t& cycles, double& interval, T3DColor& max_colour,
                              T3DColor& mid_colour, T3DColor& min_colour, double& vmax, double& vmin) {
  const TColorType type = Color_Type_From_Name(XMLReadAttributeText(element, "Scheme"));
  int colours = 0;
  for (pugi::xml_node child : element.children()) {
    if (Scene_Name_Is(child, "FILENAME")) {
      table_name = child.child_value();
    } else if (Scene_Name_Is(child, "COLOR")) {
      // The nth COLOR element goes to the nth target, and any after the fourth are counted but
      // ignored.
      T3DColor* targets[] = {&fill_colour, &min_colour, &max_colour, &mid_colour};
      if (colours < 4) *targets[colours] = ColorToRGBAFloat(XMLReadColor(child));
      ++colours;
    } else if (Scene_Name_Is(child, "MIN_MAX_INTERVAL")) {
      XMLReadMinMaxInterval(child, vmin, vmax, interval);
    } else if (Scene_Name_Is(child, "CYCLES")) {
      cycles = XMLReadInteger(child);
    } else if (Scene_Name_Is(child, "COLOR_TABLE")) {
      table.Clear();
      TColorEntry previous;
      previous.Color = {0, 0, 0, 1};
      for (pugi::xml_node row : child.children()) {
        if (!Scene_Name_Is(row, "COLOR_REC")) continue;
        int fields = 0;
        for (pugi::xml_node f : row.children())
          if (f.type() == pugi::node_element) ++fields;
        // A row needs at least three elements, whatever their names; shorter rows are dropped and
        // do not become the previous row.
        if (fields < 3) continue;
        // A value the row does not name is carried over from the last accepted row; the first row
        // starts from 0, 0 and opaque black.
        TColorEntry entry = previous;
        entry.Filtered = false;
        for (pugi::xml_node f : row.children()) {
          if (Scene_Name_Is(f, "MINIMUM_VALUE")) entry.min = XMLReadFloat(f);
          else if (Scene_Name_Is(f, "MAXIMUM_VALUE")) entry.max = XMLReadFloat(f);
          else if (Scene_Name_Is(f, "COLOR")) entry.Color = ColorToRGBAFloat(XMLReadColor(f));
        }
        // Limits are taken as written. The saved top limit may already hold the nudge, and
        // applying it again would raise it with every save and load.
        table.Add(entry);
        previous = entry;
      }
    }
  }
  return type;
}

void TSceneColorFilter::SetSelectColor(TColor Value) {
  // Leaving early relies on the two fields starting as a matching pair, packed 0 and opaque black.
  if (Value == FSelectColor) return;
  FSelectColor = Value;
  FColor3D = ColorToRGBAFloat(Value);
}

bool TSceneColorFilter::XMLReadColorFilterChild(pugi::xml_node child) {
  if (!Scene_Name_Is(child, "COLOR_FILTER")) return false;
  // The colour is read into a local so that it passes through SetSelectColor and the float form
  // follows. It starts at 0 rather than the current selection, while the range starts from its
  // present value.
  TColor colour = 0;
  std::int32_t range = ToleranceRange;
  ColorFilter = XMLReadColorFilter(child, Include, colour, range);
  ToleranceRange = range;
  SetSelectColor(colour);
  return true;
}

void TSceneColorFilter::XMLWriteColorFilterChild(pugi::xml_node element) const {
  // Only the packed colour is handed over; the float form is derived from it again on reading.
  XMLWriteColorFilter(element, ColorFilter, FSelectColor, Include, ToleranceRange);
}
