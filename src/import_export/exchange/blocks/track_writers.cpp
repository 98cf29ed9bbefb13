#include "import_export/exchange/blocks/track_writers.h"

#include <algorithm>

#include "core/date_time.h"
#include "core/text_conversions.h"
#include "platform/db/db_command.h"
#include "platform/text_lines.h"

TOVTrackWriter::TOVTrackWriter(TNameMap& Map, int value_count, const std::vector<int>& NewMap, TIdValueList& FkList,
                               TDbQuery& FkTable, std::string Table, std::string TypeColumn,
                               TdmLoad::TCommandKind Insert, TNegativeRule Negative)
    : TOVFkTrackPrimitive(Map, value_count, NewMap, FkList, &FkTable),
      fTable(std::move(Table)),
      fTypeColumn(std::move(TypeColumn)),
      fInsert(Insert),
      fNegative(Negative) {}

void TOVTrackWriter::ClearBorehole() { ClearedTracks.clear(); }

void TOVTrackWriter::ClearTrack(std::int32_t type_id) {
  if (std::find(ClearedTracks.begin(), ClearedTracks.end(), type_id) != ClearedTracks.end()) return;
  ClearedTracks.push_back(type_id);
  // The id is the program's own number, never text of the file. The unary
  // plus keeps the embedded database on its borehole index: by the type
  // index alone, which it would otherwise pick, every borehole's deletion
  // walks all rows of the track.
  dmLoad->ClearTable(fTable, fBhId, "+[" + fTypeColumn + "] = " + std::to_string(type_id));
}

bool TOVTrackWriter::Read_Track(const std::vector<std::string>& Values) {
  DataType = Trim_Text(Field_Text(Values, 0));
  fLineTrack = DataTypeId();
  return fLineTrack >= 0;
}

bool TOVTrackWriter::SelectTrack() {
  WorkingTrack = fLineTrack;
  ClearTrack(WorkingTrack);
  return true;
}

bool TOVTrackWriter::Numeric_Value(const std::string& text, double& value) const {
  if (!Try_Text_To_Real(Trim_Text(text), value)) return false;
  if (value < 0) {
    if (fNegative.Behavior == 1) return false;
    if (fNegative.Behavior == 2) value = fNegative.Replacement;
  }
  return true;
}

bool TOVTrackWriter::SaveRecord() {
  SelectTrack();
  TDbCommand& insert = dmLoad->Command(fInsert);
  insert.ParamByName("BhId").Value = TDbValue::Integer(fBhId);
  insert.ParamByName(fTypeColumn).Value = TDbValue::Integer(WorkingTrack);
  Bind_Values(insert);
  insert.Execute();
  return true;
}

// --- The five kinds ------------------------------------------------------------------------------------

TOVInterval::TOVInterval(TNameMap& Map, const std::vector<int>& NewMap, TIdValueList& FkList, TNegativeRule Negative)
    : TOVTrackWriter(Map, 4, NewMap, FkList, dmLoad->qIntervalType, "Interval", "IntervalTypeId",
                     TdmLoad::ckInsertInterval, Negative) {}

bool TOVInterval::ParseLine(const std::vector<std::string>& Values, double) {
  if (!Read_Track(Values)) return false;
  Depth1 = Depth_Cell(Field_Text(Values, 1));
  Depth2 = Depth_Cell(Field_Text(Values, 2));
  Normalize_Interval_Depths(Depth1, Depth2);
  return Numeric_Value(Field_Text(Values, 3), Value);
}

void TOVInterval::Bind_Values(TDbCommand& insert) {
  insert.ParamByName("Depth1").Value = TDbValue::Real(Stored_Depth(Depth1));
  insert.ParamByName("Depth2").Value = TDbValue::Real(Stored_Depth(Depth2));
  insert.ParamByName("Value").Value = TDbValue::Real(Value);
}

TOVIText::TOVIText(TNameMap& Map, const std::vector<int>& NewMap, TIdValueList& FkList)
    : TOVTrackWriter(Map, 4, NewMap, FkList, dmLoad->qITextType, "IText", "ITextTypeId", TdmLoad::ckInsertIText) {}

bool TOVIText::ParseLine(const std::vector<std::string>& Values, double) {
  if (!Read_Track(Values)) return false;
  Depth1 = Depth_Cell(Field_Text(Values, 1));
  Depth2 = Depth_Cell(Field_Text(Values, 2));
  Normalize_Interval_Depths(Depth1, Depth2);
  Value = Field_Text(Values, 3);
  return true;
}

void TOVIText::Bind_Values(TDbCommand& insert) {
  insert.ParamByName("Depth1").Value = TDbValue::Real(Stored_Depth(Depth1));
  insert.ParamByName("Depth2").Value = TDbValue::Real(Stored_Depth(Depth2));
  insert.ParamByName("Value").Value = TDbValue::Text(Value);
}

TOVTmInterval::TOVTmInterval(TNameMap& Map, const std::vector<int>& NewMap, TIdValueList& FkList,
                             TNegativeRule Negative)
    : TOVTrackWriter(Map, 5, NewMap, FkList, dmLoad->qTmIntervalType, "TmInterval", "TmIntervalTypeId",
                     TdmLoad::ckInsertTmInterval, Negative) {}

bool TOVTmInterval::ParseLine(const std::vector<std::string>& Values, double) {
  if (!Read_Track(Values)) return false;
  Depth1 = Depth_Cell(Field_Text(Values, 1));
  Depth2 = Depth_Cell(Field_Text(Values, 2));
  Normalize_Interval_Depths(Depth1, Depth2);
  fDate = Text_To_DateTime_Def(Trim_Text(Field_Text(Values, 3)), DefaultDate);
  return Numeric_Value(Field_Text(Values, 4), Value);
}

void TOVTmInterval::Bind_Values(TDbCommand& insert) {
  insert.ParamByName("Depth1").Value = TDbValue::Real(Stored_Depth(Depth1));
  insert.ParamByName("Depth2").Value = TDbValue::Real(Stored_Depth(Depth2));
  insert.ParamByName("SampleDate").Value = TDbValue::DateTime(fDate);
  insert.ParamByName("Value").Value = TDbValue::Real(Value);
}

TOVPoint::TOVPoint(TNameMap& Map, const std::vector<int>& NewMap, TIdValueList& FkList, TNegativeRule Negative)
    : TOVTrackWriter(Map, 3, NewMap, FkList, dmLoad->qPointType, "Point", "PointTypeId", TdmLoad::ckInsertPoint,
                     Negative) {}

bool TOVPoint::ParseLine(const std::vector<std::string>& Values, double) {
  if (!Read_Track(Values)) return false;
  Depth = Depth_Cell(Field_Text(Values, 1));
  Zero_Missing_Depth(Depth);
  return Numeric_Value(Field_Text(Values, 2), Value);
}

void TOVPoint::Bind_Values(TDbCommand& insert) {
  insert.ParamByName("Depth").Value = TDbValue::Real(Stored_Depth(Depth));
  insert.ParamByName("Value").Value = TDbValue::Real(Value);
}

TOVPText::TOVPText(TNameMap& Map, const std::vector<int>& NewMap, TIdValueList& FkList)
    : TOVTrackWriter(Map, 3, NewMap, FkList, dmLoad->qPTextType, "PText", "PTextTypeId", TdmLoad::ckInsertPText) {}

bool TOVPText::ParseLine(const std::vector<std::string>& Values, double) {
  if (!Read_Track(Values)) return false;
  Depth = Depth_Cell(Field_Text(Values, 1));
  Zero_Missing_Depth(Depth);
  Value = Field_Text(Values, 2);
  return true;
}

void TOVPText::Bind_Values(TDbCommand& insert) {
  insert.ParamByName("Depth").Value = TDbValue::Real(Stored_Depth(Depth));
  insert.ParamByName("Value").Value = TDbValue::Text(Value);
}
