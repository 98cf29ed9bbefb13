#include "import_export/exchange/blocks/wide_writers.h"

#include <algorithm>

#include "core/date_time.h"
#include "core/text_conversions.h"
#include "core/text_utilities.h"
#include "core/zardoz.h"
#include "platform/db/db_command.h"
#include "platform/text_lines.h"

TOVFkPrimitiveW::TOVFkPrimitiveW(TNameMap& Map, int fixed_count, int per_type, const std::vector<int>& NewMap,
                                 TIdValueList& FkList, std::string Table, std::string TypeColumn,
                                 TNegativeRule Negative)
    : TOVFkPrimitive(Map, fixed_count, {}, FkList, nullptr),
      TableName(std::move(Table)),
      TableTypeName(std::move(TypeColumn)),
      fNegative(Negative) {
  const std::size_t fixed = static_cast<std::size_t>(fixed_count);
  const std::size_t per_type_columns = FkList.size() * static_cast<std::size_t>(per_type);
  if (NewMap.size() < fixed || NewMap.size() - fixed > per_type_columns)
    throw EOvError("Attempt to incorrectly assign Field mapping ");
  field_map.assign(NewMap.begin(), NewMap.begin() + static_cast<std::ptrdiff_t>(fixed));
  value_map.assign(NewMap.begin() + static_cast<std::ptrdiff_t>(fixed), NewMap.end());
  value_map.resize(per_type_columns, -1);
}

void TOVFkPrimitiveW::CloseConnection() { dmLoad->ADOConnection1.Close(); }

void TOVFkPrimitiveW::note_borehole(std::int32_t id) {
  if (std::find(BhIdsUpdated.begin(), BhIdsUpdated.end(), id) == BhIdsUpdated.end()) BhIdsUpdated.push_back(id);
}

void TOVFkPrimitiveW::ClearBorehole() {
  const std::size_t per_type = fList.empty() ? 1 : value_map.size() / fList.size();
  std::vector<std::int32_t> ids;
  for (std::size_t i = 0; i < fList.size(); ++i)
    if (value_map[i * per_type] >= 0 && Type_Id(i) != -1 && std::find(ids.begin(), ids.end(), Type_Id(i)) == ids.end())
      ids.push_back(Type_Id(i));
  if (ids.empty()) return;
  std::string condition = "+[" + TableTypeName + "]";
  if (ids.size() == 1) {
    condition += " = " + std::to_string(ids.front());
  } else {
    condition += " IN (";
    for (std::size_t i = 0; i < ids.size(); ++i) condition += (i ? ", " : "") + std::to_string(ids[i]);
    condition += ")";
  }
  dmLoad->ClearTable(TableName, fBhId, condition);
}

void TOVFkPrimitiveW::SaveBlock(TInputBlock& Block) {
  const int count = Block.LineCount();
  if (field_map.empty() || field_map[0] < 0) {
    // The whole table belongs to the borehole the caller chose.
    if (fBhId <= 0) throw EOvError("No borehole was chosen for the data of this table.");
    BhIdsUpdated = {fBhId};
    if (ClearExistingTracks) ClearBorehole();
    Walk_Lines(Block, [this](const std::vector<std::string>& line) { return ParseLine(line, 0); });
    return;
  }
  std::string last_name;
  bool writable = false;
  std::vector<std::int32_t> cleared;
  for (int i = 0; i < count && !Zardoz_Cancelled; ++i) {
    Zardoz_Progress(i, count);
    ErrorLine = i + 1;
    const std::vector<std::string>& line = Block.Lines[static_cast<std::size_t>(i)];
    const std::string name = Trim_Text(Field_Text(line, 0));
    if (name.empty()) continue;
    if (last_name.empty() || !Texts_Equal(name, last_name, false)) {
      last_name = name;
      double total_depth = 0;
      const std::int32_t id = LookupBorehole(name, total_depth, Elevation);
      SetBhId(id);
      writable = id > 0;
      if (id == -1)
        Report_Line_Problem("Mising Borehole", name, true,
                            "Borehole \"" + name + "\" does not exist.  Make sure the Borehole exists before importing "
                                                   "data for it.");
      if (writable) {
        // A borehole whose lines come in several runs keeps what its
        // earlier runs wrote: its tracks are replaced once per import.
        if (ClearExistingTracks && std::find(cleared.begin(), cleared.end(), id) == cleared.end()) {
          ClearBorehole();
          cleared.push_back(id);
        }
        note_borehole(id);
      }
    }
    if (writable && ParseLine(line, 0)) SaveRecord();
  }
}

double TOVFkPrimitiveW::Numeric_Cell(const std::vector<std::string>& line, int column) const {
  double value = 0;
  if (column < 0 || column >= static_cast<int>(line.size()) ||
      !Try_Text_To_Real(Trim_Text(line[static_cast<std::size_t>(column)]), value))
    return Failed_Conversion_Value;
  if (value < 0) {
    if (fNegative.Behavior == 1) return Failed_Conversion_Value;
    if (fNegative.Behavior == 2) value = fNegative.Replacement;
  }
  return value;
}

namespace {

std::string text_cell(const std::vector<std::string>& line, int column) {
  return column < 0 || column >= static_cast<int>(line.size()) ? std::string()
                                                                : Trim_Text(line[static_cast<std::size_t>(column)]);
}

}  // namespace

// --- Interval and time-interval values --------------------------------------------------------------

TOVIntervalW::TOVIntervalW(TNameMap& Map, const std::vector<int>& NewMap, TIdValueList& FkList, TNegativeRule Negative)
    : TOVFkPrimitiveW(Map, 3, 1, NewMap, FkList, "Interval", "IntervalTypeId", Negative) {}

bool TOVIntervalW::ParseLine(const std::vector<std::string>& Line, double) {
  Depth1 = Depth_Cell(Field_Text(Line, 1));
  Depth2 = Depth_Cell(Field_Text(Line, 2));
  Normalize_Interval_Depths(Depth1, Depth2);
  Values.clear();
  for (int column : value_map) Values.push_back(Numeric_Cell(Line, column));
  return true;
}

bool TOVIntervalW::SaveRecord() {
  for (std::size_t i = 0; i < fList.size(); ++i) {
    if (value_map[i] < 0 || Values[i] == Failed_Conversion_Value || Type_Id(i) == -1) continue;
    TDbCommand& insert = dmLoad->Command(TdmLoad::ckInsertInterval);
    insert.ParamByName("BhId").Value = TDbValue::Integer(fBhId);
    insert.ParamByName("Depth1").Value = TDbValue::Real(Stored_Depth(Depth1));
    insert.ParamByName("Depth2").Value = TDbValue::Real(Stored_Depth(Depth2));
    insert.ParamByName("IntervalTypeId").Value = TDbValue::Integer(Type_Id(i));
    insert.ParamByName("Value").Value = TDbValue::Real(Values[i]);
    insert.Execute();
  }
  return true;
}

TOVTmIntervalW::TOVTmIntervalW(TNameMap& Map, const std::vector<int>& NewMap, TIdValueList& FkList,
                               TNegativeRule Negative)
    : TOVFkPrimitiveW(Map, 4, 1, NewMap, FkList, "TmInterval", "TmIntervalTypeId", Negative) {}

bool TOVTmIntervalW::ParseLine(const std::vector<std::string>& Line, double) {
  Depth1 = Depth_Cell(Field_Text(Line, 1));
  Depth2 = Depth_Cell(Field_Text(Line, 2));
  Normalize_Interval_Depths(Depth1, Depth2);
  fDate = Text_To_DateTime_Def(Trim_Text(Field_Text(Line, 3)), DefaultDate);
  Values.clear();
  for (int column : value_map) Values.push_back(Numeric_Cell(Line, column));
  return true;
}

bool TOVTmIntervalW::SaveRecord() {
  for (std::size_t i = 0; i < fList.size(); ++i) {
    if (value_map[i] < 0 || Values[i] == Failed_Conversion_Value || Type_Id(i) == -1) continue;
    TDbCommand& insert = dmLoad->Command(TdmLoad::ckInsertTmInterval);
    insert.ParamByName("BhId").Value = TDbValue::Integer(fBhId);
    insert.ParamByName("Depth1").Value = TDbValue::Real(Stored_Depth(Depth1));
    insert.ParamByName("Depth2").Value = TDbValue::Real(Stored_Depth(Depth2));
    insert.ParamByName("SampleDate").Value = TDbValue::DateTime(fDate);
    insert.ParamByName("TmIntervalTypeId").Value = TDbValue::Integer(Type_Id(i));
    insert.ParamByName("Value").Value = TDbValue::Real(Values[i]);
    insert.Execute();
  }
  return true;
}

// --- Texts ----------------------------------------------------------------------------------------------

TOVITextW::TOVITextW(TNameMap& Map, const std::vector<int>& NewMap, TIdValueList& FkList)
    : TOVFkPrimitiveW(Map, 3, 1, NewMap, FkList, "IText", "ITextTypeId", {}) {}

bool TOVITextW::ParseLine(const std::vector<std::string>& Line, double) {
  Depth1 = Depth_Cell(Field_Text(Line, 1));
  Depth2 = Depth_Cell(Field_Text(Line, 2));
  Normalize_Interval_Depths(Depth1, Depth2);
  StringValues.clear();
  for (int column : value_map) StringValues.push_back(text_cell(Line, column));
  return true;
}

bool TOVITextW::SaveRecord() {
  for (std::size_t i = 0; i < fList.size(); ++i) {
    if (value_map[i] < 0 || StringValues[i].empty() || Type_Id(i) == -1) continue;
    TDbCommand& insert = dmLoad->Command(TdmLoad::ckInsertIText);
    insert.ParamByName("BhId").Value = TDbValue::Integer(fBhId);
    insert.ParamByName("Depth1").Value = TDbValue::Real(Stored_Depth(Depth1));
    insert.ParamByName("Depth2").Value = TDbValue::Real(Stored_Depth(Depth2));
    insert.ParamByName("ITextTypeId").Value = TDbValue::Integer(Type_Id(i));
    insert.ParamByName("Value").Value = TDbValue::Text(StringValues[i]);
    insert.Execute();
  }
  return true;
}

TOVPTextW::TOVPTextW(TNameMap& Map, const std::vector<int>& NewMap, TIdValueList& FkList)
    : TOVFkPrimitiveW(Map, 2, 1, NewMap, FkList, "PText", "PTextTypeId", {}) {}

bool TOVPTextW::ParseLine(const std::vector<std::string>& Line, double) {
  Depth = Depth_Cell(Field_Text(Line, 1));
  Zero_Missing_Depth(Depth);
  StringValues.clear();
  for (int column : value_map) StringValues.push_back(text_cell(Line, column));
  return true;
}

bool TOVPTextW::SaveRecord() {
  for (std::size_t i = 0; i < fList.size(); ++i) {
    if (value_map[i] < 0 || StringValues[i].empty() || Type_Id(i) == -1) continue;
    TDbCommand& insert = dmLoad->Command(TdmLoad::ckInsertPText);
    insert.ParamByName("BhId").Value = TDbValue::Integer(fBhId);
    insert.ParamByName("Depth").Value = TDbValue::Real(Stored_Depth(Depth));
    insert.ParamByName("PTextTypeId").Value = TDbValue::Integer(Type_Id(i));
    insert.ParamByName("Value").Value = TDbValue::Text(StringValues[i]);
    insert.Execute();
  }
  return true;
}

// --- Points -------------------------------------------------------------------------------------------

TOVPointW::TOVPointW(TNameMap& Map, const std::vector<int>& NewMap, TIdValueList& FkList, TNegativeRule Negative)
    : TOVFkPrimitiveW(Map, 2, 1, NewMap, FkList, "Point", "PointTypeId", Negative) {}

bool TOVPointW::ParseLine(const std::vector<std::string>& Line, double) {
  Depth = Depth_Cell(Field_Text(Line, 1));
  Zero_Missing_Depth(Depth);
  Values.clear();
  for (int column : value_map) Values.push_back(Numeric_Cell(Line, column));
  return true;
}

bool TOVPointW::SaveRecord() {
  for (std::size_t i = 0; i < fList.size(); ++i) {
    if (value_map[i] < 0 || Values[i] == Failed_Conversion_Value || Type_Id(i) == -1) continue;
    bh_elog_type point;
    point.d = Stored_Depth(Depth);
    point.g = Values[i];
    dmLoad->InsertPoint(fBhId, Type_Id(i), point);
  }
  return true;
}

// --- Stratigraphy tops ------------------------------------------------------------------------------------

TOVStratigraphyW::TOVStratigraphyW(TNameMap& Map, const std::vector<int>& NewMap, TIdValueList& FkList,
                                   TNegativeRule Negative)
    : TOVFkPrimitiveW(Map, 1, 2, NewMap, FkList, "Stratigraphy", "StratTypeId", Negative) {
  DepthMultiplier = 1;
}

TOVStratigraphyW::~TOVStratigraphyW() {
  if (dmLoad) CloseConnection();
}

bool TOVStratigraphyW::ParseLine(const std::vector<std::string>& Line, double) {
  Values.clear();
  for (int column : value_map) {
    double value = 0;
    if (column < 0 || column >= static_cast<int>(Line.size()) ||
        !Try_Text_To_Real(Trim_Text(Line[static_cast<std::size_t>(column)]), value)) {
      Values.push_back(Failed_Conversion_Value);
      continue;
    }
    if (areElev) value = Elevation - value;
    if (value < 0 && fNegative.Behavior == 1) value = Failed_Conversion_Value;
    else if (value < 0 && fNegative.Behavior == 2) value = fNegative.Replacement;
    Values.push_back(value);
  }
  return true;
}

bool TOVStratigraphyW::SaveRecord() {
  for (std::size_t i = 0; i < fList.size(); ++i) {
    const std::size_t top = 2 * i, base = 2 * i + 1;
    if (value_map[top] < 0 || Values[top] == Failed_Conversion_Value || Type_Id(i) == -1) continue;
    const bool has_base = value_map[base] >= 0 && Values[base] != Failed_Conversion_Value;
    TDbCommand& insert = dmLoad->Command(TdmLoad::ckInsertStrat);
    insert.ParamByName("BhId").Value = TDbValue::Integer(fBhId);
    insert.ParamByName("Depth1").Value = TDbValue::Real(Stored_Depth(Values[top]));
    insert.ParamByName("Depth2").Value = has_base ? TDbValue::Real(Stored_Depth(Values[base])) : TDbValue();
    insert.ParamByName("StratTypeId").Value = TDbValue::Integer(Type_Id(i));
    insert.ParamByName("Comment").Value = TDbValue();
    insert.Execute();
  }
  return true;
}
