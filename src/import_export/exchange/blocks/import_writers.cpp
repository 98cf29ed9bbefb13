#include "import_export/exchange/blocks/import_writers.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/text_conversions.h"
#include "core/text_utilities.h"
#include "graphics_tables/color_helpers.h"
#include "graphics_tables/system_database.h"
#include "import_export/exchange/error_obj.h"
#include "import_export/import_layer/type_styles.h"
#include "import_export/loader/load_dm.h"
#include "core/db/db_command.h"
#include "core/db/db_query.h"
#include "platform/text_lines.h"

namespace {

std::string folded_name(const std::string& name) {
  std::string key = Trim_Text(name);
  for (char& c : key)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return key;
}

}  // namespace

// --- TLocField ------------------------------------------------------------------------

TLocField::TLocField(std::string caption, std::string field_name, bool required, TLocFieldType type,
                     std::string default_value)
    : Caption(std::move(caption)),
      FieldName(std::move(field_name)),
      FieldType(type),
      Required(required),
      Default(std::move(default_value)) {}

const std::pair<std::string, std::string>* Find_Name_Pair(const TNameMap& map, const std::string& name) {
  for (const auto& pair : map)
    if (Texts_Equal(pair.first, name, false)) return &pair;
  return nullptr;
}

// --- The run ------------------------------------------------------------------------------

bool TBlockImportRun::Is_Known(const std::string& name) {
  if (!Project_Names_Read) {
    Project_Names_Read = true;
    TDbQuery names(dmLoad->Connection());
    names.SetCursorType(TDbCursorType::ForwardOnly);
    names.SetSQL("SELECT [Name] FROM [Location]");
    for (names.Open(); !names.Eof(); names.Next()) Add_Known(names.Fields(0).AsString());
  }
  return Known_Boreholes.count(folded_name(name)) > 0;
}

void TBlockImportRun::Add_Known(const std::string& name) { Known_Boreholes.insert(folded_name(name)); }

void TBlockImportRun::Add_Created(const std::string& name) { Created_Boreholes.insert(folded_name(name)); }

bool TBlockImportRun::Is_Created(const std::string& name) const { return Created_Boreholes.count(folded_name(name)) > 0; }

// --- Writers -------------------------------------------------------------------------------

bool TOVCustomPrime::Check(const std::vector<TFieldValue>&, std::string&) { return true; }

double TOVCustomPrime::Stored_Depth(double depth) const { return Round_Two_Decimals(depth * DepthMultiplier); }

void TFieldMapped::Set_Field_Map(int value_count, const std::vector<int>& map) {
  if (static_cast<int>(map.size()) > value_count) throw EOvError("Attempt to incorrectly assign Field mapping ");
  field_map.assign(static_cast<std::size_t>(value_count), -1);
  for (std::size_t i = 0; i < map.size(); ++i) field_map[i] = map[i];
}

int TFieldMapped::Field_Cell(int i) const {
  return i >= 0 && i < static_cast<int>(field_map.size()) ? field_map[static_cast<std::size_t>(i)] : -1;
}

TOVPrimitive::TOVPrimitive(int value_count, const std::vector<int>& NewMap) { Set_Field_Map(value_count, NewMap); }

TOVPrimitive::~TOVPrimitive() = default;

TRowRules TOVPrimitive::Fields(const TRawGroup&, TSchemaFields& schema) {
  TRowRules rules = {schema.Field("Location", "Name", "Borehole", 0)};
  TRowRules values = Value_Fields(schema);
  for (std::size_t i = 0; i < values.size(); ++i) {
    values[i].Cell = Field_Cell(static_cast<int>(i));
    rules.push_back(std::move(values[i]));
  }
  return rules;
}

bool TOVPrimitive::Check(const std::vector<TFieldValue>& values, std::string& reason) {
  const std::string name(Trim_View(values[0].Text));
  if (Run && !Run->Is_Known(name) && !Find_Name_Pair(Run->NameMap, name)) {
    reason = "the borehole \"" + name + "\" is neither in the project nor in the file's Location block";
    return false;
  }
  return true;
}

std::int32_t TOVPrimitive::LookupBorehole(const std::string& name, double& total_depth, double& elevation) {
  std::string looked_up = name;
  if (Run)
    if (const auto* pair = Find_Name_Pair(Run->NameMap, name)) {
      looked_up = Trim_Text(pair->second);
      if (looked_up.empty()) return 0;
    }
  return dmLoad->GetBhId(looked_up, total_depth, elevation);
}

bool TOVPrimitive::Decide_Group(const std::string& key, const std::string& name, bool has_rows,
                                const std::function<void()>& remove) {
  const auto found = fDecided.find(key);
  if (found != fDecided.end()) return found->second;
  bool write = true;
  if (has_rows) {
    switch (fWrite ? fWrite->Existing({fBhName, name}) : TExistingData::Skip) {
      case TExistingData::Skip:
        write = false;
        break;
      case TExistingData::Replace:
        remove();
        break;
      case TExistingData::Create:
        break;
    }
  }
  fDecided[key] = write;
  return write;
}

bool TOVPrimitive::Begin_Borehole() {
  return Decide_Group(std::to_string(fBhId), Group_Name(), !Created() && Has_Rows(), [this] { Remove_Rows(); });
}

bool TOVPrimitive::Created() const { return Run && Run->Is_Created(fBhName); }

void TOVPrimitive::Write(TImportRows& rows) {
  fWrite = &rows.Write();
  SetBhId(-1);
  std::string last_name;
  bool writable = false;
  double total_depth = 0;
  while (rows.Next()) {
    const std::string name(Trim_View(rows[0].Text));
    if (last_name.empty() || !Texts_Equal(name, last_name, false)) {
      last_name = name;
      total_depth = 0;
      fElevation = 0;
      const std::int32_t id = LookupBorehole(name, total_depth, fElevation);
      SetBhId(id);
      fBhName = name;
      // A borehole the Location block skipped keeps everything it has.
      writable = id > 0 && Begin_Borehole();
      if (id < 0) throw EOvError("The borehole \"" + name + "\" is not in the project.");
      if (writable && Run && Created()) Run->Created_Ids.insert(id);
    }
    if (writable && ParseLine(rows, total_depth) && SaveRecord()) rows.Write().Count_Written();
  }
  SetBhId(-1);
}

bool TOVPrimitive::Rows_Exist(const std::string& table, const std::string& condition) {
  const std::string sql = "SELECT TOP 1 [BhId] FROM [" + table + "] WHERE [BhId] = :BhId" +
                          (condition.empty() ? std::string() : " AND " + condition);
  auto& probe = fProbes[sql];
  if (!probe) probe = std::make_unique<TDbCommand>(dmLoad->Connection(), sql);
  probe->ParamByName("BhId").Value = TDbValue::Integer(fBhId);
  probe->Open();
  // Read to the end, so that the statement lets go of the database: the
  // project module writes to it on its own connection after the import.
  std::vector<TDbValue> row;
  const bool found = probe->Fetch(row);
  while (found && probe->Fetch(row)) {
  }
  return found;
}

TOVTablePrimitive::TOVTablePrimitive(int value_count, const std::vector<int>& NewMap, std::string Table,
                                     std::string Caption)
    : TOVPrimitive(value_count, NewMap), fTable(std::move(Table)), fCaption(std::move(Caption)) {}

void TOVTablePrimitive::Remove_Rows() { dmLoad->ClearTable(fTable, fBhId); }

TOVFkPrimitive::TOVFkPrimitive(int value_count, const std::vector<int>& NewMap, TIdValueList& FkList,
                               TDbQuery* FkTable, std::string Table, std::string Caption)
    : TOVTablePrimitive(value_count, NewMap, std::move(Table), std::move(Caption)), fList(FkList), fFkTable(FkTable) {}

std::int32_t TOVFkPrimitive::DataTypeId() {
  std::string name = Trim_Text(DataType);
  if (name.empty()) name = "Undefined";
  int index = -1;
  if (fList.Find(name, index)) return fList[static_cast<std::size_t>(index)].Id;
  if (!fFkTable) return -1;
  if (!fFkTable->Active()) fFkTable->Open();
  std::int32_t id = -1;
  if (fFkTable->FindField("PatternTypeId")) {
    bh_geo_unit_type geo;
    geo.name = name;
    geo.pattern = Run && Run->Styles ? Run->Styles->Next(*fFkTable) : TNewTypeStyles().Next(*fFkTable);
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

TDbValue Optional_Text(std::string_view text) { return text.empty() ? TDbValue() : TDbValue::Text(std::string(text)); }

TDbValue Optional_Real(const TFieldValue& value) { return value.Null ? TDbValue() : TDbValue::Real(value.Number); }

TValueKind Field_Value_Kind(TLocFieldType type) {
  switch (type) {
    case lfBoolean:
      return TValueKind::Boolean;
    case lfDateTime:
      return TValueKind::DateTime;
    case lfFloat:
      return TValueKind::Real;
    case lfInteger:
      return TValueKind::Integer;
    default:
      return TValueKind::Text;
  }
}

double Round_Two_Decimals(double value) {
  // std::nearbyint rounds halves to even in the default rounding mode.
  return std::nearbyint(value * 100.0) / 100.0;
}

bool Colour_Of_Text(const std::string& text, TColor& colour) {
  const std::string trimmed = Trim_Text(text);
  double number = 0;
  if (Parse_Real(trimmed, ".", number)) {
    // Colours are stored as 32-bit numbers, the system's own (negative)
    // ones included.
    if (number != std::floor(number) || number < -2147483648.0 || number > 4294967295.0) return false;
    colour = static_cast<TColor>(static_cast<std::uint32_t>(static_cast<std::int64_t>(number)));
    return true;
  }
  return dmSys && !trimmed.empty() && dmSys->Find_Color_Name(trimmed, colour);
}

namespace {

bool whole_number(const std::string& text, std::int32_t& value) {
  double number = 0;
  if (!Parse_Real(text, ".", number) || number != std::floor(number) || std::fabs(number) > 2e9) return false;
  value = static_cast<std::int32_t>(number);
  return true;
}

}  // namespace

bool Parse_Pattern_Columns(const std::vector<std::string>& given, pattern_rec& pattern, std::string& reason) {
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
  pattern.Number = 2;
  pattern.Size = 3.0;
  pattern.Background = Lighten_Color(Random_Color());
  pattern.Foreground = clBlack;
  pattern.Thickness = 1;
  if (!texts[0].empty() && !whole_number(texts[0], pattern.Number)) reason = "the pattern \"" + texts[0] + "\"";
  if (!texts[1].empty() && !Parse_Real(texts[1], ".", pattern.Size)) reason = "the pattern size \"" + texts[1] + "\"";
  if (!texts[2].empty() && !Colour_Of_Text(texts[2], pattern.Background))
    reason = "the background \"" + texts[2] + "\"";
  if (!texts[3].empty() && !Colour_Of_Text(texts[3], pattern.Foreground))
    reason = "the foreground \"" + texts[3] + "\"";
  if (!texts[4].empty() && !whole_number(texts[4], pattern.Thickness))
    reason = "the line thickness \"" + texts[4] + "\"";
  if (!reason.empty()) {
    reason += " is not one a pattern can have";
    return false;
  }
  if (pattern.Number < 0) pattern.Number = 2;
  return true;
}

bool Parse_Symbol_Cells(const std::string& symbol, const std::string& colour, std::int32_t& number, TColor& color,
                        std::string& reason) {
  std::string symbol_text = Trim_Text(symbol), colour_text = Trim_Text(colour);
  if (const auto slash = symbol_text.find('/'); slash != std::string::npos) {
    colour_text = Trim_Text(symbol_text.substr(slash + 1));
    symbol_text = Trim_Text(symbol_text.substr(0, slash));
  }
  number = 0;
  if (!symbol_text.empty() && !whole_number(symbol_text, number)) {
    reason = "the symbol \"" + symbol_text + "\" is not a symbol number";
    return false;
  }
  color = clBlack;
  if (!colour_text.empty() && !Colour_Of_Text(colour_text, color)) {
    reason = "the colour \"" + colour_text + "\" is neither a colour's name nor its number";
    return false;
  }
  return true;
}

void Report_Line_Problem(const std::string& Caption, const std::string& LineContents, bool IsError,
                         const std::string& Text) {
  if (!ErrorObj) return;
  ErrorObj->ReportError(IsError ? esError : esWarning, Caption,
                        "Line contents = \"" + LineContents + "\"\r\n" + Text, -1);
}
