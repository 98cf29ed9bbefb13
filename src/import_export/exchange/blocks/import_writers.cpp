#include "import_export/exchange/blocks/import_writers.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/date_time.h"
#include "core/format_text.h"
#include "core/text_conversions.h"
#include "core/text_utilities.h"
#include "core/zardoz.h"
#include "graphics_tables/color_helpers.h"
#include "graphics_tables/system_database.h"
#include "import_export/exchange/error_obj.h"
#include "import_export/exchange/workbook_reader.h"
#include "import_export/loader/load_dm.h"
#include "platform/db/db_query.h"
#include "platform/text_lines.h"

// --- TLocField ------------------------------------------------------------------------

TLocField::TLocField(std::string caption, std::string field_name, bool required, TLocFieldType type,
                     std::string default_value)
    : Caption(std::move(caption)),
      FieldName(std::move(field_name)),
      FieldType(type),
      Required(required),
      Default(std::move(default_value)) {}

void TLocField::SetValue(const std::string& text) {
  fValue.clear();
  if (text.empty()) return;
  const TFormatSettings& settings = Process_Format_Settings();
  switch (FieldType) {
    case lfBoolean:
      fValue = Text_Is_True(text) ? "True" : "False";
      break;
    case lfDateTime: {
      double value = 0;
      if (Try_Text_To_DateTime_Settings(Trim_Text(text), settings, value)) fValue = Date_Time_Local_Text(value);
      break;
    }
    case lfFloat: {
      const double value = Text_To_Real_Def(text, Failed_Conversion_Value);
      if (value != Failed_Conversion_Value) fValue = Format_Text("%g", value);
      break;
    }
    case lfInteger: {
      // The fraction is dropped; thousands separators are no part of the number.
      std::string cut = text.substr(0, text.find(settings.DecimalSeparator));
      if (!settings.ThousandSeparator.empty())
        for (auto at = cut.find(settings.ThousandSeparator); at != std::string::npos;
             at = cut.find(settings.ThousandSeparator, at))
          cut.erase(at, settings.ThousandSeparator.size());
      cut = Trim_Text(cut);
      std::size_t i = !cut.empty() && (cut[0] == '-' || cut[0] == '+') ? 1 : 0;
      bool digits = i < cut.size();
      for (; i < cut.size(); ++i) digits = digits && cut[i] >= '0' && cut[i] <= '9';
      if (digits) fValue = cut;
      break;
    }
    default:
      fValue = text;
      break;
  }
}

const std::pair<std::string, std::string>* Find_Name_Pair(const TNameMap& map, const std::string& name) {
  for (const auto& pair : map)
    if (Texts_Equal(pair.first, name, false)) return &pair;
  return nullptr;
}

// --- Writers -------------------------------------------------------------------------------

double TOVCustomPrime::Stored_Depth(double depth) const { return Round_Two_Decimals(depth * DepthMultiplier); }

void TOVCustomPrime::Walk_Lines(TInputBlock& Block, const std::function<bool(const std::vector<std::string>&)>& parse) {
  const int count = Block.LineCount();
  TDbConnection& db = dmLoad->Connection();
  for (int i = 0; i < count && !Zardoz_Cancelled; ++i) {
    Zardoz_Progress(i, count);
    ErrorLine = i + 1;
    // Each line is a record of its own (a Location line a whole borehole):
    // a line that fails leaves nothing of itself behind.
    const int level = db.BeginTrans();
    try {
      if (parse(Block.Lines[static_cast<std::size_t>(i)])) SaveRecord();
    } catch (...) {
      if (db.TransactionLevel() >= level) db.RollbackTrans();
      throw;
    }
    db.CommitTrans();
  }
}

void TFieldMapped::Set_Field_Map(int value_count, const std::vector<int>& map) {
  if (static_cast<int>(map.size()) > value_count) throw EOvError("Attempt to incorrectly assign Field mapping ");
  field_map.assign(static_cast<std::size_t>(value_count), -1);
  for (std::size_t i = 0; i < map.size(); ++i) field_map[i] = map[i];
}

std::string TFieldMapped::Field_Text(const std::vector<std::string>& line, int i) const {
  const int column = i >= 0 && i < static_cast<int>(field_map.size()) ? field_map[static_cast<std::size_t>(i)] : -1;
  if (column < 0 || column >= static_cast<int>(line.size())) return {};
  return line[static_cast<std::size_t>(column)];
}

TOVPrimitive::TOVPrimitive(TNameMap& Map, int value_count, const std::vector<int>& NewMap) : fMap(Map) {
  Set_Field_Map(value_count, NewMap);
}

std::int32_t TOVPrimitive::LookupBorehole(const std::string& name, double& total_depth, double& elevation) {
  std::string looked_up = name;
  if (const auto* pair = Find_Name_Pair(fMap, name)) {
    looked_up = Trim_Text(pair->second);
    if (looked_up.empty()) return 0;
  }
  return dmLoad->GetBhId(looked_up, total_depth, elevation);
}

void TOVPrimitive::SaveBlock(TInputBlock& Block) {
  SetBhId(-1);
  std::string last_name;
  bool writable = false;
  double total_depth = 0, elevation = 0;
  const int count = Block.LineCount();
  // The rows of one borehole are one unit of work: a failure in the middle
  // of a borehole takes back what the block wrote of that borehole (its
  // cleared old rows included), and the boreholes before it stay.
  TDbConnection& db = dmLoad->Connection();
  int level = 0;
  auto end_unit = [&] {
    // Writers that hold a borehole's lines back write them here.
    SetBhId(-1);
    if (level) db.CommitTrans();
    level = 0;
  };
  try {
    for (int i = 0; i < count && !Zardoz_Cancelled; ++i) {
      Zardoz_Progress(i, count);
      ErrorLine = i + 1;
      const std::vector<std::string>& line = Block.Lines[static_cast<std::size_t>(i)];
      const std::string name = Trim_Text(line.empty() ? std::string() : line[0]);
      if (name.empty()) continue;
      if (!Texts_Equal(name, last_name, false) || last_name.empty()) {
        end_unit();
        level = db.BeginTrans();
        last_name = name;
        const std::int32_t id = LookupBorehole(name, total_depth, elevation);
        SetBhId(id);
        writable = id > 0;
        if (id == -1)
          Report_Line_Problem("Mising Borehole", name, true,
                              "Borehole \"" + name +
                                  "\" does not exist.  Make sure the Location block appears before any blocks that "
                                  "reference it.");
        if (writable) ClearBorehole();
      }
      if (writable && ParseLine(line, total_depth)) SaveRecord();
    }
    end_unit();
  } catch (...) {
    if (level && db.TransactionLevel() >= level) db.RollbackTrans();
    throw;
  }
}

TOVFkPrimitive::TOVFkPrimitive(TNameMap& Map, int value_count, const std::vector<int>& NewMap, TIdValueList& FkList,
                               TDbQuery* FkTable)
    : TOVPrimitive(Map, value_count, NewMap), fList(FkList), fFkTable(FkTable) {}

std::int32_t TOVFkPrimitive::DataTypeId() {
  std::string name = Trim_Text(DataType);
  if (name.empty()) name = "Undefined";
  int index = -1;
  if (fList.Find(name, index)) return fList[static_cast<std::size_t>(index)].Id;
  if (!fFkTable) return -1;
  if (!fFkTable->Active()) fFkTable->Open();
  std::int32_t id = -1;
  if (fFkTable->FindField("PatternTypeId")) {
    // A patterned type gets the default pattern and the next G value.
    bh_geo_unit_type geo;
    geo.name = name;
    geo.pattern = pattern_rec();
    geo.percent = 100;
    geo.rock_density = 1.0;
    geo.g = -1;
    id = dmLoad->InsertGeoType(geo, *fFkTable, false);
  } else {
    id = dmLoad->InsertNameType(name, *fFkTable);
  }
  fList.AddIdValueItem(name, id);
  return id;
}

// --- Shared routines ------------------------------------------------------------------------

bool Normalize_Interval_Depths(double& Depth1, double& Depth2) {
  if (Depth1 == Failed_Conversion_Value) Depth1 = 0;
  if (Depth2 == Failed_Conversion_Value) Depth2 = 0;
  if (Depth1 > Depth2) std::swap(Depth1, Depth2);
  return true;
}

double Depth_Cell(const std::string& text) { return Text_To_Real_Def(Trim_Text(text), Failed_Conversion_Value); }

TDbValue Limited_Text(const std::string& text) {
  if (text.empty()) return TDbValue();
  std::size_t count = 0, at = 0;
  while (at < text.size() && count < 255) {
    const unsigned char c = static_cast<unsigned char>(text[at]);
    at += c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    ++count;
  }
  return TDbValue::Text(text.substr(0, std::min(at, text.size())));
}

bool Zero_Missing_Depth(double& Depth) {
  if (Depth == Failed_Conversion_Value) Depth = 0;
  return true;
}

double Round_Two_Decimals(double value) {
  // std::nearbyint rounds halves to even in the default rounding mode.
  return std::nearbyint(value * 100.0) / 100.0;
}

pattern_rec Parse_Pattern_Columns(const std::vector<std::string>& given) {
  std::vector<std::string> texts = given;
  texts.resize(5);
  if (texts[0].find('/') != std::string::npos) {
    const std::string whole = texts[0];
    texts.assign(5, std::string());
    std::size_t start = 0;
    for (int i = 0; i < 5 && start <= whole.size(); ++i) {
      std::size_t end = whole.find('/', start);
      if (end == std::string::npos) end = whole.size();
      texts[static_cast<std::size_t>(i)] = whole.substr(start, end - start);
      start = end + 1;
    }
  }
  for (auto& text : texts) text = Trim_Text(text);
  pattern_rec pattern;
  pattern.Number = 2;
  pattern.Size = 3.0;
  pattern.Background = Lighten_Color(Random_Color());
  pattern.Foreground = clBlack;
  pattern.Thickness = 1;
  auto integer = [](const std::string& text) {
    const double value = Text_To_Real_Def(text, Failed_Conversion_Value);
    return value == Failed_Conversion_Value || value != std::floor(value) || std::fabs(value) > 2e9
               ? 0
               : static_cast<std::int32_t>(value);
  };
  if (!texts[0].empty()) pattern.Number = integer(texts[0]);
  if (!texts[1].empty()) pattern.Size = Text_To_Real_Def(texts[1], Failed_Conversion_Value);
  if (!texts[2].empty()) pattern.Background = Colour_Of_Text(texts[2], clWhite);
  if (!texts[3].empty()) pattern.Foreground = Colour_Of_Text(texts[3], clBlack);
  if (!texts[4].empty()) pattern.Thickness = integer(texts[4]);
  if (pattern.Number < 0) pattern.Number = 2;
  return pattern;
}

TColor Colour_Of_Text(const std::string& text, TColor default_color) {
  TColor value = default_color;
  if (dmSys) {
    dmSys->String2Color(text, value, default_color);
  } else {
    // Without the system database only numbers name colours.
    double number = 0;
    if (Try_Text_To_Real(text, number) && number >= 0 && number == std::floor(number) && number <= 0xFFFFFFFF)
      value = static_cast<TColor>(number);
  }
  return value;
}

void Report_Line_Problem(const std::string& Caption, const std::string& LineContents, bool IsError,
                         const std::string& Text) {
  if (!ErrorObj) return;
  ErrorObj->ReportError(IsError ? esError : esWarning, Caption,
                        "Line contents = \"" + LineContents + "\"\r\n" + Text, -1);
}
