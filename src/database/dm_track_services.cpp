// Services on the track kinds that other parts call directly: names
// datasets and titles, moving the borehole list, deleting a track's values
// and writing single value rows.

#include "core/format_text.h"
#include "core/message_boxes.h"
#include "database/dm.h"

// The result points at a query that the data module owns, so callers must not free it, and moving
// its cursor moves it for everyone else using that query. The query may still be closed. Null
// comes back for dttUnknown and must be tested for, as Track_Title does.
TDbQuery* Tdm::TrackNames(TDataTrackType Kind) {
  switch (Kind) {
    case dttIData:
      return &qIntervalNames;
    case dttIText:
      return &qITextNames;
    case dttPData:
      return &qPointNames;
    case dttPText:
      return &qPTextNames;
    case dttTData:
      return &qTmIntervalNames;
    case dttUnknown:
      break;
  }
  return nullptr;
}

// Scans the names rows for the id in the first column and leaves the cursor where the scan
// stopped: with ids 3, 7 and 9, asking for 7 stops on the second row, while asking for 8 runs to
// the end. An unknown kind and an id that is not found both give an empty string.
std::string Tdm::Track_Title(TDataTrackType Kind, int Track) {
  TDbQuery* names = TrackNames(Kind);
  if (!names) return {};
  if (!names->Active()) names->Open();
  for (names->First(); !names->Eof(); names->Next())
    if (names->Fields(0).AsInteger() == Track) return names->FieldByName("Name").AsString();
  return {};
}

// Does nothing while the borehole list is closed or already stands on BhId. Otherwise an id of
// zero or less, or one that is not in the list, falls back to the first row instead of failing.
void Tdm::GoToBorehole(int BhId) {
  if (!qLocNames.Active() || BhId == current_log()) return;
  if (BhId <= 0 || !qLocNames.Locate("BhId", {TDbValue::Integer(BhId)})) qLocNames.First();
}

// --- Deleting and inserting values ----------------------------------------------------------

namespace {

// Parameters are bound by name, so their order in the list does not matter. One missing from the
// list is not set here. Errors from the statement pass to the caller.
void Run(TDbQuery& command, const TDbParams& params) {
  for (const TDbParam& param : params) command.ParamByName(param.Name).Value = param.Value;
  command.ExecSQL();
}

TDbValue Int(int value) { return TDbValue::Integer(value); }
TDbValue Real(double value) { return TDbValue::Real(value); }

}  // namespace

// These five bind a type id and no borehole, and ask nothing; Names_Before_Delete puts the
// question first. Mind the query names: DeleteIColumn runs qDeleteIName, while qDeleteIColumn
// belongs to DeleteIBhColumn.
void Tdm::DeleteIColumn(int IntervalTypeId) { Run(qDeleteIName, {{"IntervalTypeId", Int(IntervalTypeId)}}); }
void Tdm::DeleteTColumn(int TmIntervalTypeId) { Run(qDeleteTName, {{"TmIntervalTypeId", Int(TmIntervalTypeId)}}); }
void Tdm::DeleteITColumn(int ITextTypeId) { Run(qDeleteITName, {{"ITextTypeId", Int(ITextTypeId)}}); }
void Tdm::DeletePColumn(int PointTypeId) { Run(qDeletePName, {{"PointTypeId", Int(PointTypeId)}}); }
void Tdm::DeletePTColumn(int PTextTypeId) { Run(qDeletePTName, {{"PTextTypeId", Int(PTextTypeId)}}); }

// The borehole id comes first here but second in the insert methods below. Both are plain ints, so
// swapped arguments still compile.
void Tdm::DeleteIBhColumn(int BhId, int IntervalTypeId) {
  Run(qDeleteIColumn, {{"IntervalTypeId", Int(IntervalTypeId)}, {"BhId", Int(BhId)}});
}
void Tdm::DeleteTBhColumn(int BhId, int TmIntervalTypeId) {
  Run(qDeleteTColumn, {{"TmIntervalTypeId", Int(TmIntervalTypeId)}, {"BhId", Int(BhId)}});
}
void Tdm::DeleteITBhColumn(int BhId, int ITextTypeId) {
  Run(qDeleteITColumn, {{"ITextTypeId", Int(ITextTypeId)}, {"BhId", Int(BhId)}});
}
void Tdm::DeletePBhColumn(int BhId, int PointTypeId) {
  Run(qDeletePColumn, {{"PointTypeId", Int(PointTypeId)}, {"BhId", Int(BhId)}});
}
void Tdm::DeletePTBhColumn(int BhId, int PTextTypeId) {
  Run(qDeletePTColumn, {{"PTextTypeId", Int(PTextTypeId)}, {"BhId", Int(BhId)}});
}

// Shares its statement with the write-back of the wide table, but leaves that in-memory table
// alone: the new row shows there only after the next load. No coordinates are passed or computed
// here.
void Tdm::InsertIValue(int IntervalTypeId, int BhId, double Depth1, double Depth2, double Value) {
  Run(qInsertIValue, {{"BhId", Int(BhId)},
                      {"IntervalTypeId", Int(IntervalTypeId)},
                      {"Depth1", Real(Depth1)},
                      {"Depth2", Real(Depth2)},
                      {"Value", Real(Value)}});
}

// Date travels as a double and is bound as a date-time value under SampleDate.
void Tdm::InsertTValue(int TmIntervalTypeId, int BhId, double Depth1, double Depth2, double Date, double Value) {
  Run(qInsertTValue, {{"BhId", Int(BhId)},
                      {"TmIntervalTypeId", Int(TmIntervalTypeId)},
                      {"Depth1", Real(Depth1)},
                      {"Depth2", Real(Depth2)},
                      {"SampleDate", TDbValue::DateTime(Date)},
                      {"Value", Real(Value)}});
}

void Tdm::InsertITValue(int ITextTypeId, int BhId, double Depth1, double Depth2, const std::string& Value) {
  Run(qInsertITValue, {{"BhId", Int(BhId)},
                       {"ITextTypeId", Int(ITextTypeId)},
                       {"Depth1", Real(Depth1)},
                       {"Depth2", Real(Depth2)},
                       {"Value", TDbValue::Text(Value)}});
}

void Tdm::InsertPValue(int PointTypeId, int BhId, double Depth, double Value) {
  Run(qInsertPValue,
      {{"BhId", Int(BhId)}, {"PointTypeId", Int(PointTypeId)}, {"Depth", Real(Depth)}, {"Value", Real(Value)}});
}

void Tdm::InsertPTValue(int PTextTypeId, int BhId, double Depth, const std::string& Value) {
  Run(qInsertPTValue, {{"BhId", Int(BhId)},
                       {"PTextTypeId", Int(PTextTypeId)},
                       {"Depth", Real(Depth)},
                       {"Value", TDbValue::Text(Value)}});
}

// --- Deleting a type row ------------------------------------------------------------------------

void Tdm::Names_Before_Delete(TDataTrackType Kind, TDbQuery& DataSet) {
  // The result is dereferenced at once, so Kind must be a known one; the handlers below pass fixed
  // kinds.
  const TTrackKindInfo& info = *Track_Kind_Info(Kind);
  const int type_id = static_cast<int>(DataSet.FieldByName(info.TypeIdField).AsInteger());
  // Table and column names cannot be bound as parameters, so they come from the kind's info and
  // only the id is bound. The count covers all boreholes, not just the current one.
  auto count =
      New_Query("SELECT Count(*) FROM [" + std::string(info.Table) + "] WHERE [" + info.TypeIdField + "] = :TypeId");
  count->ParamByName("TypeId").Value = TDbValue::Integer(type_id);
  count->Open();
  const std::int64_t values = count->Fields(0).AsInteger();
  // A type without values is deleted without a question; with 12 values the text speaks of "all of
  // the 12 values".
  if (values > 0) {
    TMessageRequest question;
    question.kind = TMessageKind::Warning;
    question.title = "Warning";
    question.text =
        Format_Text("Deleting the column '%s' will delete all of the %d values.\r\nAre sure you want to do this?",
                    DataSet.FieldByName("Name").AsString(), values);
    question.with_cancel = true;
    // Without anyone to answer, nothing is deleted.
    question.default_answer = TMessageAnswer::Cancel;
    // Throwing here leaves before the switch, so no delete statement has run.
    if (Show_Message_Request(question) != TMessageAnswer::Ok) throw EZardozAbort();
  }
  switch (Kind) {
    case dttIData:
      DeleteIColumn(type_id);
      break;
    case dttTData:
      DeleteTColumn(type_id);
      break;
    case dttIText:
      DeleteITColumn(type_id);
      break;
    case dttPData:
      DeletePColumn(type_id);
      break;
    case dttPText:
      DeletePTColumn(type_id);
      break;
    case dttUnknown:
      break;
  }
}

// DataSet must be the names query of the kind passed on, because the type id is read from its
// current row.
void Tdm::qIntervalNamesBeforeDelete(TDbQuery& DataSet) { Names_Before_Delete(dttIData, DataSet); }
void Tdm::qTmIntervalNamesBeforeDelete(TDbQuery& DataSet) { Names_Before_Delete(dttTData, DataSet); }
void Tdm::qITextNamesBeforeDelete(TDbQuery& DataSet) { Names_Before_Delete(dttIText, DataSet); }
void Tdm::qPointNamesBeforeDelete(TDbQuery& DataSet) { Names_Before_Delete(dttPData, DataSet); }
void Tdm::qPTextNamesBeforeDelete(TDbQuery& DataSet) { Names_Before_Delete(dttPText, DataSet); }
