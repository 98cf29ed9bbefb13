#include "import_export/exchange/blocks/track_writers.h"

#include <algorithm>

#include "core/text_conversions.h"
#include "core/text_utilities.h"
#include "platform/db/db_command.h"
#include "platform/db/db_query.h"
#include "platform/text_lines.h"

namespace {

TDbValue optional_value(const std::optional<double>& value) { return value ? TDbValue::Real(*value) : TDbValue(); }

}  // namespace

bool Apply_Negative_Rule(const TNegativeRule& rule, double& value) {
  if (value >= 0) return true;
  if (rule.Behavior == 1) return false;
  if (rule.Behavior == 2) value = rule.Replacement;
  return true;
}

TOVTrackWriter::TOVTrackWriter(int value_count, const std::vector<int>& NewMap, TIdValueList& FkList,
                               TDbQuery& FkTable, std::string Table, std::string TypeColumn, std::string Caption,
                               TdmLoad::TCommandKind Insert, TNegativeRule Negative)
    : TOVFkPrimitive(value_count, NewMap, FkList, &FkTable, std::move(Table), std::move(Caption)),
      fTypeColumn(std::move(TypeColumn)),
      fInsert(Insert),
      fNegative(Negative) {}

TRowRules TOVTrackWriter::Value_Fields(TSchemaFields& schema) {
  TFieldRule track = schema.Field(fTable + "Type", "Name", "Type");
  TRowRules rules = {track};
  for (TFieldRule& field : Track_Fields(schema)) rules.push_back(std::move(field));
  return rules;
}

bool TOVTrackWriter::ParseLine(const TImportRows& rows, double) {
  DataType = std::string(Trim_View(At(rows, 0).Text));
  fLineTrack = DataTypeId();
  return fLineTrack >= 0 && Read_Values(rows);
}

bool TOVTrackWriter::Numeric_Value(const TFieldValue& value, std::optional<double>& number) const {
  number.reset();
  if (value.Null) return true;
  double read = value.Number;
  if (!Apply_Negative_Rule(fNegative, read)) return false;
  number = read;
  return true;
}

bool TOVTrackWriter::SaveRecord() {
  WorkingTrack = fLineTrack;
  // The id is the program's own number, never text of the file. The unary
  // plus keeps the embedded database on its borehole index: by the type
  // index alone, which it would otherwise pick, every borehole's look-up
  // walks all rows of the track.
  const std::string condition = "+[" + fTypeColumn + "] = " + std::to_string(WorkingTrack);
  const bool write = Decide_Group(std::to_string(fBhId) + "/" + std::to_string(WorkingTrack), fCaption + " " + DataType,
                                  !Created() && Rows_Exist(fTable, condition),
                                  [&] { dmLoad->ClearTable(fTable, fBhId, condition); });
  if (!write) return false;
  const bool positioned = Positioned();
  TDbCommand& insert = positioned ? *fPositioned : dmLoad->Command(fInsert);
  insert.ParamByName("BhId").Value = TDbValue::Integer(fBhId);
  insert.ParamByName(fTypeColumn).Value = TDbValue::Integer(WorkingTrack);
  Bind_Values(insert);
  if (positioned) Bind_Position(insert);
  insert.Execute();
  return true;
}

bool TOVTrackWriter::Positioned() {
  if (!fPositionsChecked) {
    fPositionsChecked = true;
    const std::string sql = Positioned_Insert();
    if (sql.empty()) return false;
    TDbConnection& connection = dmLoad->Connection();
    TDbQuery measure(connection);
    measure.SetSQL("SELECT [Value] FROM [ProjectInfo] WHERE [Category] = 'DepthsMeasure' AND [Item] = :Item");
    measure.ParamByName("Item").Value = TDbValue::Text(fTable);
    measure.Open();
    // No entry: measured from the ground, as the recomputation takes it.
    const bool from_collar = !measure.Eof() && Text_To_Integer_Def(Trim_Text(measure.Fields(0).AsString()), 0) > 0;
    measure.Close();
    if (from_collar) return false;
    // Read inside the file's transaction: stations a block before this one
    // wrote count. Stations of a later block make the command recompute
    // every position after the import.
    TDbQuery stations(connection);
    stations.SetCursorType(TDbCursorType::ForwardOnly);
    stations.SetSQL("SELECT DISTINCT [BhId] FROM [Orientation]");
    for (stations.Open(); !stations.Eof(); stations.Next())
      fSurveyed.push_back(static_cast<std::int32_t>(stations.Fields(0).AsInteger()));
    std::sort(fSurveyed.begin(), fSurveyed.end());
    fPositioned = std::make_unique<TDbCommand>(connection, sql);
  }
  return fPositioned && !std::binary_search(fSurveyed.begin(), fSurveyed.end(), fBhId);
}

// --- The five kinds ------------------------------------------------------------------------------------

TOVInterval::TOVInterval(const std::vector<int>& NewMap, TIdValueList& FkList, TNegativeRule Negative)
    : TOVTrackWriter(4, NewMap, FkList, dmLoad->qIntervalType, "Interval", "IntervalTypeId", "I-Data",
                     TdmLoad::ckInsertInterval, Negative) {}

TRowRules TOVInterval::Track_Fields(TSchemaFields& schema) {
  return {schema.Field("Interval", "Depth1"), schema.Field("Interval", "Depth2"), schema.Field("Interval", "Value")};
}

bool TOVInterval::Read_Values(const TImportRows& rows) {
  Depth1 = At(rows, 1).Number;
  Depth2 = At(rows, 2).Number;
  Order_Interval_Depths(Depth1, Depth2);
  return Numeric_Value(At(rows, 3), Value);
}

void TOVInterval::Bind_Values(TDbCommand& insert) {
  insert.ParamByName("Depth1").Value = TDbValue::Real(Stored_Depth(Depth1));
  insert.ParamByName("Depth2").Value = TDbValue::Real(Stored_Depth(Depth2));
  insert.ParamByName("Value").Value = optional_value(Value);
}

std::string TOVInterval::Positioned_Insert() const {
  return "INSERT INTO [Interval] ([BhId], [Depth1], [Depth2], [IntervalTypeId], [Value], [X1], [Y1], [Z1], [X2], "
         "[Y2], [Z2]) VALUES (:BhId, :Depth1, :Depth2, :IntervalTypeId, :Value, 0, 0, :Z1, 0, 0, :Z2)";
}

void TOVInterval::Bind_Position(TDbCommand& insert) {
  insert.ParamByName("Z1").Value = TDbValue::Real(0 - Stored_Depth(Depth1));
  insert.ParamByName("Z2").Value = TDbValue::Real(0 - Stored_Depth(Depth2));
}

TOVIText::TOVIText(const std::vector<int>& NewMap, TIdValueList& FkList)
    : TOVTrackWriter(4, NewMap, FkList, dmLoad->qITextType, "IText", "ITextTypeId", "I-Text",
                     TdmLoad::ckInsertIText) {}

TRowRules TOVIText::Track_Fields(TSchemaFields& schema) {
  return {schema.Field("IText", "Depth1"), schema.Field("IText", "Depth2"), schema.Field("IText", "Value")};
}

bool TOVIText::Read_Values(const TImportRows& rows) {
  Depth1 = At(rows, 1).Number;
  Depth2 = At(rows, 2).Number;
  Order_Interval_Depths(Depth1, Depth2);
  Value = std::string(At(rows, 3).Text);
  return true;
}

void TOVIText::Bind_Values(TDbCommand& insert) {
  insert.ParamByName("Depth1").Value = TDbValue::Real(Stored_Depth(Depth1));
  insert.ParamByName("Depth2").Value = TDbValue::Real(Stored_Depth(Depth2));
  insert.ParamByName("Value").Value = Optional_Text(Value);
}

TOVTmInterval::TOVTmInterval(const std::vector<int>& NewMap, TIdValueList& FkList, TNegativeRule Negative)
    : TOVTrackWriter(5, NewMap, FkList, dmLoad->qTmIntervalType, "TmInterval", "TmIntervalTypeId", "T-Data",
                     TdmLoad::ckInsertTmInterval, Negative) {}

TRowRules TOVTmInterval::Track_Fields(TSchemaFields& schema) {
  return {schema.Field("TmInterval", "Depth1"), schema.Field("TmInterval", "Depth2"),
          schema.Field("TmInterval", "SampleDate"), schema.Field("TmInterval", "Value")};
}

bool TOVTmInterval::Read_Values(const TImportRows& rows) {
  Depth1 = At(rows, 1).Number;
  Depth2 = At(rows, 2).Number;
  Order_Interval_Depths(Depth1, Depth2);
  const TFieldValue& date = At(rows, 3);
  Date = date.Null ? std::nullopt : std::optional<double>(date.Number);
  return Numeric_Value(At(rows, 4), Value);
}

void TOVTmInterval::Bind_Values(TDbCommand& insert) {
  insert.ParamByName("Depth1").Value = TDbValue::Real(Stored_Depth(Depth1));
  insert.ParamByName("Depth2").Value = TDbValue::Real(Stored_Depth(Depth2));
  insert.ParamByName("SampleDate").Value = Date ? TDbValue::DateTime(*Date) : TDbValue();
  insert.ParamByName("Value").Value = optional_value(Value);
}

TOVPoint::TOVPoint(const std::vector<int>& NewMap, TIdValueList& FkList, TNegativeRule Negative)
    : TOVTrackWriter(3, NewMap, FkList, dmLoad->qPointType, "Point", "PointTypeId", "P-Data", TdmLoad::ckInsertPoint,
                     Negative) {}

TRowRules TOVPoint::Track_Fields(TSchemaFields& schema) {
  return {schema.Field("Point", "Depth"), schema.Field("Point", "Value")};
}

bool TOVPoint::Read_Values(const TImportRows& rows) {
  Depth = At(rows, 1).Number;
  return Numeric_Value(At(rows, 2), Value);
}

void TOVPoint::Bind_Values(TDbCommand& insert) {
  insert.ParamByName("Depth").Value = TDbValue::Real(Stored_Depth(Depth));
  insert.ParamByName("Value").Value = optional_value(Value);
}

std::string TOVPoint::Positioned_Insert() const {
  return "INSERT INTO [Point] ([BhId], [Depth], [PointTypeId], [Value], [X], [Y], [Z]) VALUES (:BhId, :Depth, "
         ":PointTypeId, :Value, 0, 0, :Z)";
}

void TOVPoint::Bind_Position(TDbCommand& insert) { insert.ParamByName("Z").Value = TDbValue::Real(0 - Stored_Depth(Depth)); }

TOVPText::TOVPText(const std::vector<int>& NewMap, TIdValueList& FkList)
    : TOVTrackWriter(3, NewMap, FkList, dmLoad->qPTextType, "PText", "PTextTypeId", "P-Text",
                     TdmLoad::ckInsertPText) {}

TRowRules TOVPText::Track_Fields(TSchemaFields& schema) {
  return {schema.Field("PText", "Depth"), schema.Field("PText", "Value")};
}

bool TOVPText::Read_Values(const TImportRows& rows) {
  Depth = At(rows, 1).Number;
  Value = std::string(At(rows, 2).Text);
  return true;
}

void TOVPText::Bind_Values(TDbCommand& insert) {
  insert.ParamByName("Depth").Value = TDbValue::Real(Stored_Depth(Depth));
  insert.ParamByName("Value").Value = Optional_Text(Value);
}
