/*
 * Imports rows of depth data that each name their track, and writes them in bulk. The base class
 * drives the loop: ParseLine resolves the track and lets the concrete class read its values, then
 * SaveRecord decides once per run of rows of a borehole and track whether they are written, and
 * fills a row of one of two inserters. One inserter has position columns and the other does not.
 * The source lines of held rows are kept beside them, so that a failure during a later bulk write
 * can still be traced to its line. Write must end with a flush, as rows may still be held.
 */
#include "import_export/exchange/blocks/track_writers.h"

#include <algorithm>

#include "core/text_conversions.h"
#include "core/text_utilities.h"
#include "core/db/db_command.h"
#include "core/db/db_query.h"
#include "platform/text_lines.h"

namespace {

// A missing number goes in as an empty TDbValue, so it stays distinct from a measured 0.
TDbValue optional_value(const std::optional<double>& value) { return value ? TDbValue::Real(*value) : TDbValue(); }

}  // namespace

// Zero counts as not negative. With Behavior 2 and Replacement 0, -3.5 becomes 0; with Behavior 1
// it is dropped and `value` stays as it was. The replacement is not tested again, so it may itself
// be negative.
bool Apply_Negative_Rule(const TNegativeRule& rule, double& value) {
  if (value >= 0) return true;
  if (rule.Behavior == 1) return false;
  if (rule.Behavior == 2) value = rule.Replacement;
  return true;
}

// value_count includes the track name: the 4 of I-Data is the name, two depths and the value. The
// text kinds leave Negative at its default, as they never apply it.
TOVTrackWriter::TOVTrackWriter(int value_count, const std::vector<int>& NewMap, TIdValueList& FkList,
                               TDbQuery& FkTable, std::string Table, std::string TypeColumn, std::string Caption,
                               TNegativeRule Negative)
    : TOVFkPrimitive(value_count, NewMap, FkList, &FkTable, std::move(Table), std::move(Caption)),
      fTypeColumn(std::move(TypeColumn)),
      fNegative(Negative) {}

TOVTrackWriter::~TOVTrackWriter() = default;

TRowRules TOVTrackWriter::Value_Fields(TSchemaFields& schema) {
  TFieldRule track = schema.Field(fTable + "Type", "Name", "Type");
  // The track name comes first, so it is value 0 of a row and the concrete classes read theirs
  // from 1 on.
  TRowRules rules = {track};
  for (TFieldRule& field : Track_Fields(schema)) rules.push_back(std::move(field));
  return rules;
}

bool TOVTrackWriter::ParseLine(const TImportRows& rows, double) {
  fLine = rows.Row().Line;
  // DataTypeId takes no argument, so the name has to be stored before it is called. A negative id
  // drops the line before its values are read.
  DataType = std::string(Trim_View(At(rows, 0).Text));
  fLineTrack = DataTypeId();
  return fLineTrack >= 0 && Read_Values(rows);
}

// An empty cell and a dropped line both leave `number` empty; only the result tells them apart.
// True with no number means the row is still written, without a value.
bool TOVTrackWriter::Numeric_Value(const TFieldValue& value, std::optional<double>& number) const {
  number.reset();
  if (value.Null) return true;
  double read = value.Number;
  if (!Apply_Negative_Rule(fNegative, read)) return false;
  number = read;
  return true;
}

void TOVTrackWriter::Write(TImportRows& rows) {
  // SaveRecord has no parameter for the rows but may have to flush or name a failed line, so it
  // reaches them through this pointer.
  fRows = &rows;
  try {
    TOVFkPrimitive::Write(rows);
  } catch (...) {
    // The rows still held were never written: the file is undone.
    for (auto& lines : fHeldLines) lines.clear();
    throw;
  }
  Flush(rows);
}

bool TOVTrackWriter::SaveRecord() {
  WorkingTrack = fLineTrack;
  // A borehole's rows of a track mostly follow one another: the group is
  // decided at its first row, the rows after it take that answer.
  if (fBhId != fGroupBhId || WorkingTrack != fGroupTrack) {
    // The id is the program's own number, never text of the file. The
    // unary plus keeps the embedded database on its borehole index: by the
    // type index alone, which it would otherwise pick, every borehole's
    // look-up walks all rows of the track.
    const std::string condition = "+[" + fTypeColumn + "] = " + std::to_string(WorkingTrack);
    // Borehole 12 and track 3 give "12/3". A file that returns to a track after another one asks
    // again with the same key. For a borehole that Created() reports, the look-up for existing
    // rows is skipped.
    const std::string key = std::to_string(fBhId) + "/" + std::to_string(WorkingTrack);
    // The rows the inserters hold are of groups decided before, never of
    // this one: the probe and the removal need not wait for them.
    fGroupWritten = Decide_Group(key, fCaption + " " + DataType, !Created() && Rows_Exist(fTable, condition),
                                 [&] { dmLoad->ClearTable(fTable, fBhId, condition); });
    // Set only after the decision, so an exception in it does not leave the group marked as
    // decided.
    fGroupBhId = fBhId;
    fGroupTrack = WorkingTrack;
  }
  const bool write = fGroupWritten;
  if (!write) return false;
  const bool positioned = Positioned();
  if (!positioned) fUnpositioned = true;
  // The rows go in in the file's order, whichever inserter they take.
  const int other = positioned ? 0 : 1;
  // The table is the same for the whole writer, so a switch of inserter can come only with a
  // change of borehole. Rows of one kind of borehole are thus still written in bulk.
  if (fInserters[other] && fInserters[other]->Pending() > 0) Flush(*fRows, other);
  TProjectTableWriter::TBulk& inserter = Inserter(positioned);
  std::vector<TDbValue>& row = inserter.Row();
  // The order of the values must match the columns that Inserter lists: borehole, type, the kind's
  // own values, then the positions.
  row[0] = TDbValue::Integer(fBhId);
  row[1] = TDbValue::Integer(WorkingTrack);
  Row_Values(row, 2);
  if (positioned) {
    double depths[2] = {0, 0};
    const int count = Row_Depths(depths);
    // The positions fill the end of the row. An I-Data row has 2 + 3 + 6 = 11 columns, so they
    // start at 11 - 6 = 5; a P-Data row has 2 + 2 + 3 = 7, so they start at 4.
    std::size_t at = row.size() - 3 * static_cast<std::size_t>(count);
    for (int d = 0; d < count; ++d) {
      row[at++] = TDbValue::Real(0);
      row[at++] = TDbValue::Real(0);
      // Subtracting from 0 gives plain 0 for a sample at the collar, where a sign change would
      // give negative zero. Stored_Depth is applied as for the depth columns, so Z matches the
      // depth in the same row.
      row[at++] = TDbValue::Real(0 - Stored_Depth(depths[d]));
    }
  }
  std::vector<int>& lines = fHeldLines[positioned ? 1 : 0];
  // Noted before Add, because Add may itself write the batch and fail on this very row.
  lines.push_back(fLine);
  const std::size_t held = inserter.Pending() + 1;
  try {
    inserter.Add();
  } catch (const EZardozAbort&) {
    // An abort is not a refused row, so it passes on without a line being named.
    throw;
  } catch (const std::exception&) {
    Name_Refused_Row(*fRows, positioned ? 1 : 0, held);
    throw;
  }
  // Nothing pending means that Add has written the batch, so its line numbers are no longer
  // needed.
  if (inserter.Pending() == 0) lines.clear();
  return true;
}

TProjectTableWriter::TBulk& TOVTrackWriter::Inserter(bool positioned) {
  // Made at first use, so an import without straight holes never sets up the inserter with
  // positions. The columns are fixed from then on.
  std::unique_ptr<TProjectTableWriter::TBulk>& inserter = fInserters[positioned ? 1 : 0];
  if (!inserter) {
    std::vector<std::string> columns = {"BhId", fTypeColumn};
    for (std::string& column : Value_Columns()) columns.push_back(std::move(column));
    if (positioned) {
      double depths[2] = {0, 0};
      // Only the count of Row_Depths is used here. Two depths give X1, Y1, Z1, X2, Y2, Z2; one
      // gives X, Y, Z.
      const std::vector<std::string> ends =
          Row_Depths(depths) == 2 ? std::vector<std::string>{"1", "2"} : std::vector<std::string>{""};
      for (const std::string& end : ends)
        for (const char* axis : {"X", "Y", "Z"}) columns.push_back(axis + end);
    }
    inserter = dmLoad->Writer(fTable).Bulk(columns);
  }
  return *inserter;
}

void TOVTrackWriter::Flush(TImportRows& rows) {
  // SaveRecord empties one inserter before it adds to the other, so at most one holds rows here
  // and the order does not matter.
  for (int k = 0; k < 2; ++k) Flush(rows, k);
}

void TOVTrackWriter::Flush(TImportRows& rows, int which) {
  TProjectTableWriter::TBulk* inserter = fInserters[which].get();
  if (!inserter || inserter->Pending() == 0) return;
  // Taken before the write, since Pending falls as rows go in and the failed row is worked out
  // from the difference.
  const std::size_t held = inserter->Pending();
  try {
    inserter->Flush();
  } catch (const EZardozAbort&) {
    throw;
  } catch (const std::exception&) {
    Name_Refused_Row(rows, which, held);
    throw;
  }
  fHeldLines[which].clear();
}

void TOVTrackWriter::Name_Refused_Row(TImportRows& rows, int which, std::size_t held_before) {
  // The inserter writes its rows in order and keeps those after the one
  // that failed.
  const std::size_t failed = held_before - fInserters[which]->Pending() - 1;
  const std::vector<int>& lines = fHeldLines[which];
  // The held rows are the last held_before entries of `lines`, hence the offset: with 12 lines and
  // 10 held, index 3 is lines[5]. If no row had left the inserter, `failed` would wrap to a huge
  // number, and the test then names no line.
  if (failed < lines.size()) rows.Failed_At(lines[lines.size() - held_before + failed]);
}

bool TOVTrackWriter::Positioned() {
  // Made at the first row that needs it and kept for the writer's life, so the station list is
  // read no earlier than that row.
  if (!fPositions) fPositions.emplace(dmLoad->Connection());
  return fPositions->Positioned(fTable, fBhId);
}

// --- The five kinds ------------------------------------------------------------------------------------

TOVInterval::TOVInterval(const std::vector<int>& NewMap, TIdValueList& FkList, TNegativeRule Negative)
    : TOVTrackWriter(4, NewMap, FkList, dmLoad->qIntervalType, "Interval", "IntervalTypeId", "I-Data", Negative) {}

TRowRules TOVInterval::Track_Fields(TSchemaFields& schema) {
  // The order here sets the indices used in Read_Values: depths at 1 and 2, value at 3.
  return {schema.Field("Interval", "Depth1"), Interval_Base(schema.Field("Interval", "Depth2")), schema.Field("Interval", "Value")};
}

bool TOVInterval::Read_Values(const TImportRows& rows) {
  Depth1 = At(rows, 1).Number;
  Depth2 = At(rows, 2).Number;
  // The depths are not subject to the negative rule; only the value can drop the line.
  return Numeric_Value(At(rows, 3), Value);
}

std::vector<std::string> TOVInterval::Value_Columns() const { return {"Depth1", "Depth2", "Value"}; }

void TOVInterval::Row_Values(std::vector<TDbValue>& row, std::size_t at) const {
  // Depth1 and Depth2 stay as read and are converted only on the way into the row, so Row_Depths
  // can hand out the unconverted figures.
  row[at] = TDbValue::Real(Stored_Depth(Depth1));
  row[at + 1] = TDbValue::Real(Stored_Depth(Depth2));
  row[at + 2] = optional_value(Value);
}

TOVIText::TOVIText(const std::vector<int>& NewMap, TIdValueList& FkList)
    : TOVTrackWriter(4, NewMap, FkList, dmLoad->qITextType, "IText", "ITextTypeId", "I-Text") {}

TRowRules TOVIText::Track_Fields(TSchemaFields& schema) {
  return {schema.Field("IText", "Depth1"), Interval_Base(schema.Field("IText", "Depth2")), schema.Field("IText", "Value")};
}

bool TOVIText::Read_Values(const TImportRows& rows) {
  Depth1 = At(rows, 1).Number;
  Depth2 = At(rows, 2).Number;
  Value = std::string(At(rows, 3).Text);
  // Text has no negative rule, so no line is dropped here.
  return true;
}

std::vector<std::string> TOVIText::Value_Columns() const { return {"Depth1", "Depth2", "Value"}; }

void TOVIText::Row_Values(std::vector<TDbValue>& row, std::size_t at) const {
  row[at] = TDbValue::Real(Stored_Depth(Depth1));
  row[at + 1] = TDbValue::Real(Stored_Depth(Depth2));
  row[at + 2] = Optional_Text(Value);
}

TOVTmInterval::TOVTmInterval(const std::vector<int>& NewMap, TIdValueList& FkList, TNegativeRule Negative)
    : TOVTrackWriter(5, NewMap, FkList, dmLoad->qTmIntervalType, "TmInterval", "TmIntervalTypeId", "T-Data", Negative) {}

TRowRules TOVTmInterval::Track_Fields(TSchemaFields& schema) {
  return {schema.Field("TmInterval", "Depth1"), Interval_Base(schema.Field("TmInterval", "Depth2")),
          schema.Field("TmInterval", "SampleDate"), schema.Field("TmInterval", "Value")};
}

bool TOVTmInterval::Read_Values(const TImportRows& rows) {
  Depth1 = At(rows, 1).Number;
  Depth2 = At(rows, 2).Number;
  const TFieldValue& date = At(rows, 3);
  // The date stands before the value, which moves the value to index 4. A row without a date is
  // kept and gets an empty date column.
  Date = date.Null ? std::nullopt : std::optional<double>(date.Number);
  return Numeric_Value(At(rows, 4), Value);
}

std::vector<std::string> TOVTmInterval::Value_Columns() const { return {"Depth1", "Depth2", "SampleDate", "Value"}; }

void TOVTmInterval::Row_Values(std::vector<TDbValue>& row, std::size_t at) const {
  row[at] = TDbValue::Real(Stored_Depth(Depth1));
  row[at + 1] = TDbValue::Real(Stored_Depth(Depth2));
  row[at + 2] = Date ? TDbValue::DateTime(*Date) : TDbValue();
  row[at + 3] = optional_value(Value);
}

TOVPoint::TOVPoint(const std::vector<int>& NewMap, TIdValueList& FkList, TNegativeRule Negative)
    : TOVTrackWriter(3, NewMap, FkList, dmLoad->qPointType, "Point", "PointTypeId", "P-Data",
                     Negative) {}

TRowRules TOVPoint::Track_Fields(TSchemaFields& schema) {
  return {schema.Field("Point", "Depth"), schema.Field("Point", "Value")};
}

bool TOVPoint::Read_Values(const TImportRows& rows) {
  Depth = At(rows, 1).Number;
  return Numeric_Value(At(rows, 2), Value);
}

std::vector<std::string> TOVPoint::Value_Columns() const { return {"Depth", "Value"}; }

void TOVPoint::Row_Values(std::vector<TDbValue>& row, std::size_t at) const {
  // These slots follow Value_Columns one for one, starting at `at`; a column added there needs its
  // value here and its field in Track_Fields.
  row[at] = TDbValue::Real(Stored_Depth(Depth));
  row[at + 1] = optional_value(Value);
}

TOVPText::TOVPText(const std::vector<int>& NewMap, TIdValueList& FkList)
    : TOVTrackWriter(3, NewMap, FkList, dmLoad->qPTextType, "PText", "PTextTypeId", "P-Text") {}

TRowRules TOVPText::Track_Fields(TSchemaFields& schema) {
  return {schema.Field("PText", "Depth"), schema.Field("PText", "Value")};
}

bool TOVPText::Read_Values(const TImportRows& rows) {
  Depth = At(rows, 1).Number;
  // Copied into the member because SaveRecord uses it after this call has returned.
  Value = std::string(At(rows, 2).Text);
  return true;
}

std::vector<std::string> TOVPText::Value_Columns() const { return {"Depth", "Value"}; }

void TOVPText::Row_Values(std::vector<TDbValue>& row, std::size_t at) const {
  row[at] = TDbValue::Real(Stored_Depth(Depth));
  row[at + 1] = Optional_Text(Value);
}
