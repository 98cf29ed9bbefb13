/*
 * Imports a LAS log into the project database as a Location row, Point values and, if asked,
 * Orientation rows. Read_File takes the raw rows from the reader, builds one rule per needed curve
 * and checks the values, leaving the result in fRaw, fRules and fNotation. Write passes these to
 * Import_Raw_File, which calls back through TTarget into Write_Rows. There the order counts: the
 * borehole gives fBhId, the point types give the ids, the survey shapes the path in worm, the
 * points take their coordinates from that path, and the total depth is weighed against all that
 * was written. The reader must stay set through LasImp_ref from reading to writing, as its curves,
 * settings and null value are used throughout.
 */
#include "import_export/las/las_writer.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "core/date_time.h"
#include "core/format_settings.h"
#include "core/format_text.h"
#include "core/general_real_text.h"
#include "core/message_boxes.h"
#include "core/run_messages.h"
#include "core/text_conversions.h"
#include "core/text_utilities.h"
#include "core/zardoz.h"
#include "database/data_track_type.h"
#include "database/dict_data.h"
#include "database/dm.h"
#include "database/worm.h"
#include "import_export/import_layer/import_run.h"
#include "database/project_writers/project_table_writer.h"
#include "import_export/las/las_import_format.h"
#include "import_export/las/las_location_fields.h"
#include "import_export/las/las_reader.h"
#include "core/db/db_catalog.h"
#include "core/db/db_command.h"
#include "core/db/db_query.h"
#include "platform/text_lines.h"

namespace {

// The last line gets its line break too, so lines appended to a stored comment on a later import
// start on a line of their own. No lines give an empty text.
std::string Join_Lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

const char* Type_Name(TDbFieldType type) {
  switch (type) {
    case TDbFieldType::ftString: return "String";
    case TDbFieldType::ftInteger: return "Integer";
    case TDbFieldType::ftBoolean: return "Boolean";
    case TDbFieldType::ftFloat: return "Float";
    case TDbFieldType::ftBCD: return "BCD";
    case TDbFieldType::ftDateTime: return "DateTime";
    case TDbFieldType::ftBlob: return "Blob";
    case TDbFieldType::ftMemo: return "Memo";
    case TDbFieldType::ftWideMemo: return "WideMemo";
    // Also the answer for ftUnknown, which Write_Location passes when the Location table has no
    // field of the item's name.
    default: return "Unknown";
  }
}

// The header text as the field's own type; false when the field cannot
// take it. Numbers in LAS files are written with "." whatever the locale.
bool Text_As_Field_Value(const std::string& text, const TDbField& field, TDbValue& value) {
  switch (field.DataType()) {
    case TDbFieldType::ftInteger: {
      long long n = 0;
      // The whole text must be one integer: "12" passes, while "12.0", "+12", " 12" and an empty
      // text fail, and a number too large for long long fails through ec.
      const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
      if (ec != std::errc() || end != text.data() + text.size()) return false;
      value = TDbValue::Integer(n);
      return true;
    }
    case TDbFieldType::ftFloat:
    case TDbFieldType::ftBCD: {
      double v = 0;
      if (!Try_Text_To_Real_Settings(text, US_Format_Settings(), v)) return false;
      value = TDbValue::Real(v);
      return true;
    }
    case TDbFieldType::ftBoolean: {
      std::string u = text;
      // Only ASCII letters are raised, which is enough for the words compared below and does not
      // depend on the locale.
      for (char& c : u)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
      if (u == "TRUE" || u == "YES" || u == "-1" || u == "1") {
        value = TDbValue::Boolean(true);
      } else if (u == "FALSE" || u == "NO" || u == "0") {
        value = TDbValue::Boolean(false);
      } else {
        return false;
      }
      return true;
    }
    case TDbFieldType::ftDateTime: {
      double d = 0;
      // The local format goes first, so a date that both formats can read, such as 03/04/2020,
      // takes the local order of day and month.
      if (!Try_Text_To_DateTime_Settings(text, Local_Format_Settings(), d) &&
          !Try_Text_To_DateTime_Settings(text, US_Format_Settings(), d))
        return false;
      value = TDbValue::DateTime(d);
      return true;
    }
    case TDbFieldType::ftString:
      // The length is counted in bytes, so a letter outside ASCII takes more than one in UTF-8. A
      // Size of 0 or less sets no limit. A longer text is turned down rather than cut.
      if (field.Size() > 0 && static_cast<int>(text.size()) > field.Size()) return false;
      value = TDbValue::Text(text);
      return true;
    default:
      value = TDbValue::Text(text);
      return true;
  }
}

void Wrong_Type_Warning(const std::string& value, const std::string& field, TDbFieldType type) {
  TMessageRequest request;
  request.kind = TMessageKind::Warning;
  request.title = "Data is the wrong type";
  request.text = Format_Text("The data '%s' is of the wrong type for the field '%s'.\r\nExpected type is %s.", value,
                             field, std::string(Type_Name(type)));
  Report_Run_Request(request);
}

// Moves the progress gauge when the whole percentage changes.
class TRowProgress {
 public:
  // A total of 0 or less makes Row do nothing, which also keeps its division from a zero divisor.
  explicit TRowProgress(long long total) : fTotal(total) {}
  void Row(long long done) {
    if (fTotal <= 0) return;
    // Whole-number division: of 1000 rows, row 9 still gives 0 and row 10 gives 1, so long logs do
    // not redraw the gauge for each row. Since fPercent starts at -1, the first call reports even
    // at 0 percent.
    const int percent = static_cast<int>(done * 100 / fTotal);
    if (percent != fPercent) {
      fPercent = percent;
      Zardoz_Progress(static_cast<double>(done), static_cast<double>(fTotal));
    }
  }

 private:
  long long fTotal;
  int fPercent = -1;
};

}  // namespace

TLASWriter::TLASWriter(Tdm& project) : fProject(project) {}
TLASWriter::~TLASWriter() = default;

// A description "Company" with the mnemonic "COMP" gives "Company [COMP]", and an empty
// description gives the mnemonic alone; 30 is the width passed for the dot leader. Write_Location
// puts the value and unit right behind it.
std::string TLASWriter::Comment_Label(const std::string& desc, const std::string& name) {
  return Pad_With_Dot_Leader(desc.empty() ? name : desc + " [" + name + "]", 30);
}

// Turns the lines into one running text in sentence case: {"RUN ONE.", "TOOL  STUCK"} becomes "Run
// one. Tool stuck". Bytes outside ASCII pass unchanged.
std::string TLASWriter::Tidy_Comments(const std::vector<std::string>& lines) {
  std::string text;
  for (size_t i = 0; i < lines.size(); ++i) text += (i ? "\r\n" : "") + lines[i];
  std::string out;
  bool capital = true;
  for (char c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c == '\t' || c == '\r' || c == '\n') c = ' ';
    // The capital stays pending over blanks and digits until a letter takes it, so a sentence
    // after a line break is still capitalized.
    if (c >= 'a' && c <= 'z' && capital) {
      c = static_cast<char>(c - 'a' + 'A');
      capital = false;
    } else if (c == '.') {
      capital = true;
    }
    // Line breaks have become blanks by now, so a CR LF pair, like any run of blanks, leaves a
    // single one.
    if (c == ' ' && !out.empty() && out.back() == ' ') continue;
    out += c;
  }
  return out;
}

// Both steps in one call. A caller with work to do between the check and the writing calls
// Read_File and Write itself; Write then does not read the file again.
void TLASWriter::Import() {
  Read_File();
  Write();
}

namespace {

// Where the cell begins on its line, as the reader's own refusals name it.
long long Cell_Column(const TRawRow& row, int cell) {
  // When the row holds no positive column for the cell, the cell's place in the row stands in,
  // counted from 1: cell 0 is reported as column 1.
  const int column = row.Column(static_cast<size_t>(cell));
  return column > 0 ? column : cell + 1;
}

// The chosen curves' values of one validated row as the reader's rows give
// them: the null value for none (or its replacement when the reader
// converts nulls), the depth converted as the reader converts it.
void Append_Row(const TLASReader& las, const std::vector<TFieldValue>& values, std::vector<double>& data) {
  for (size_t k = 0; k < values.size(); ++k) {
    const TFieldValue& value = values[k];
    // A null comes in two forms, an empty cell or the file's null number, and both leave here as
    // one value. With NullVal -999.25 and nulls converted to 0, either form becomes 0, and the
    // writing steps then treat it as an ordinary value.
    const bool null = value.Null || value.Number == las.NullVal;
    double v = null ? (las.ConvertNullVals ? las.NullConversion : las.NullVal) : value.Number;
    // Entry 0 is the depth in the point rows and in the survey rows alike, so both callers must
    // put it first.
    if (k == 0 && las.ConvertDepths) v *= las.DepthConversion;
    data.push_back(v);
  }
}

// Which rows the reader keeps: every DecimateInterval-th, within the depth
// filter; counted over every row of the file, as its rows are.
class TRowChoice {
 public:
  // An interval below 1 counts as 1, which keeps every row and keeps the modulo in Keep from
  // dividing by zero.
  TRowChoice(const TLASReader& las, int decimate) : fLas(las), fDecimate(decimate < 1 ? 1 : decimate) {}
  bool Keep(double depth) {
    // The counter moves on for each row asked about, before the depth filter is looked at. With an
    // interval of 3, rows 0, 3 and 6 are candidates wherever the filter begins; counting after the
    // filter would choose other rows.
    if (fCounter++ % fDecimate != 0) return false;
    // The filter limits are compared with the converted depth. With a conversion of 0.3048, a file
    // depth of 1000 is tested as 304.8.
    if (fLas.ConvertDepths) depth *= fLas.DepthConversion;
    return !(fLas.FilterDepths && (depth > fLas.FilterMax || depth < fLas.FilterMin));
  }

 private:
  const TLASReader& fLas;
  int fDecimate;
  long long fCounter = 0;
};

}  // namespace

// The file's rows through the import layer: its one validation of every
// chosen value, then Write_Group inside the file's one transaction.
class TLASWriter::TTarget : public TImportTarget {
 public:
  explicit TTarget(TLASWriter& writer) : fWriter(writer) {}
  bool Prepare_Group(const TRawFile&, const TRawGroup&, TRowRules& rules) override {
    // The same rules Read_File checked with, so the values arrive in the order Write_Rows counts
    // on: depth, chosen curves, survey pair.
    rules = fWriter.fRules;
    return true;
  }
  bool Check_Row(const TRawGroup&, const std::vector<TFieldValue>& values, std::string& reason) override {
    return fWriter.Depth_Read(values, reason);
  }
  void Write_Group(TImportRows& rows) override { fWriter.Write_Rows(rows); }

 private:
  TLASWriter& fWriter;
};

// Prepares the import without touching the database, and can be called again, as it rebuilds its
// lists from the reader's current choices. Throws when no reader is set, when the survey curves
// are badly chosen, or when the file is refused.
void TLASWriter::Read_File() {
  if (!LasImp_ref) throw EOvError("No LAS file to import.");
  TLASReader& las = *LasImp_ref;
  fPointCurves.clear();
  for (size_t i = 0; i < las.DataCols.size(); ++i)
    if (las.DataCols[i]->Include) fPointCurves.push_back(i);
  // Must come before the survey indices are used below, as they index DataCols directly.
  if (ImportOrientation) Check_Survey_Curves();
  fRaw = TRawFile();
  fRaw.File = las.Filename();
  // Point data and surveys hold numbers; a text curve's values would all be
  // refused one by one, which says less than this.
  for (size_t i = 1; i < las.DataCols.size(); ++i) {
    const TLASColVar& curve = *las.DataCols[i];
    const bool survey = ImportOrientation && (static_cast<int>(i) == AzimuthIndex || static_cast<int>(i) == InclinationIndex);
    if (curve.Text && (curve.Include || survey))
      Refuse_File(fRaw.File, "the curve " + curve.Name +
                                 " holds texts (a LAS 3.0 string format), and point data and surveys hold numbers");
  }
  TRawGroup group;
  // A file without its data, or whose data section holds no row, cannot
  // be read whole: its header alone is not imported either.
  if (!las.Read_Raw_Rows(group)) Refuse_File(fRaw.File, "it has no data section (~A)");
  if (group.Rows.empty()) Refuse_File(fRaw.File, "its data section (~A) holds no row");
  fRaw.Groups.push_back(std::move(group));
  fNotation = Las_Notation(las);
  // The depth, the chosen curves, then the survey's two curves in curve order.
  fRules.clear();
  // A raw row has one cell per curve of the file, so the curve's index is also its cell. The
  // caption is the file's mnemonic, by which refusals name the value.
  const auto rule = [&las](size_t curve, bool required) {
    TFieldRule field;
    field.Caption = las.DataCols[curve]->Name;
    field.Kind = TValueKind::Real;
    field.Required = required;
    field.Cell = static_cast<int>(curve);
    return field;
  };
  // The depth alone is required; an empty cell of another curve is a null, not a fault. The loop
  // after this starts at 1 because entry 0 of fPointCurves is taken to be the depth, so the depth
  // curve must be among the included ones.
  fRules.push_back(rule(0, true));
  for (size_t k = 1; k < fPointCurves.size(); ++k) fRules.push_back(rule(fPointCurves[k], false));
  if (ImportOrientation) {
    // Lower index first, whichever of the two it is. Write_Survey undoes this order by comparing
    // the same two indices.
    fRules.push_back(rule(static_cast<size_t>(std::min(AzimuthIndex, InclinationIndex)), false));
    fRules.push_back(rule(static_cast<size_t>(std::max(AzimuthIndex, InclinationIndex)), false));
  }
  // Every value is checked now, before the caller adds fields to the
  // Location table: a file that cannot be read whole changes nothing.
  TRefusalList refusals(fRaw.File);
  std::vector<TFieldValue> values;
  std::vector<TCellRefusal> cells;
  for (const TRawGroup& g : fRaw.Groups)
    for (const TRawRow& row : g.Rows) {
      cells.clear();
      std::string reason;
      // A row can fail on several cells, and each is listed. The null depth is tested only once
      // the row has been read, since values cannot be relied on before that.
      if (!Read_Row(row, fRules, fNotation, values, &cells)) {
        for (const TCellRefusal& cell : cells)
          refusals.Add(row.Line, Cell_Column(row, fRules[cell.Field].Cell), fRules[cell.Field].Caption, cell.Value,
                       cell.Reason);
      } else if (!Depth_Read(values, reason)) {
        refusals.Add(row.Line, 1, fRules[0].Caption, std::string(row.Text(0)), reason);
      }
    }
  // Raised after the loop, so the user gets the problems of all rows at once. A refusal leaves
  // here before fRead is set, and Write would then read the file again.
  refusals.Refuse_If_Any();
  fRead = true;
}

// An empty depth is already turned down by the Required rule; this catches a depth written as the
// null number. Read_File and TTarget::Check_Row share it, so both passes judge a row alike.
bool TLASWriter::Depth_Read(const std::vector<TFieldValue>& values, std::string& reason) const {
  if (values[0].Number != LasImp_ref->NullVal) return true;
  reason = "is the file's null value: the row has no depth";
  return false;
}

bool TLASWriter::Write() {
  if (!fRead) Read_File();
  TLASReader& las = *LasImp_ref;
  TDbConnection& db = fProject.ADOConnection1;
  fPoints = 0;
  worm.reset();
  // The Comments field is needed for the file's own comment lines or for an included item directed
  // there. It is added before the import starts, because Write_Location stores comments only if it
  // finds the field.
  bool comment_lines = !las.Comments.empty();
  for (const auto& item : las.WellIdent) comment_lines = comment_lines || (item->Include && Texts_Equal(item->FieldName, "Comments", false));
  if (comment_lines) Add_Missing_Location_Fields(db, {Location_Comments_Field()});
  TImportOptions options;
  options.Notation = fNotation;
  options.Existing_Data = Existing_Data;
  options.Ask_Existing_Data = Ask_Existing_Data;
  TImportReport report(fRaw.File);
  // Rows that do not follow the header's STRT, STOP or STEP are imported as
  // they are, but the user learns of it: a log cut or spliced is no surprise.
  for (const std::string& warning : las.Warnings)
    report.Warning("LAS Import", Import_File_Name(fRaw.File) + ": " + warning + ".");
  TTarget target(*this);
  // Cleared before the import runs, so that a second Write, even after a failed one, reads the
  // reader's state afresh.
  fRead = false;
  const TImportOutcome outcome = Import_Raw_File(fRaw, target, options, db, report);
  worm.reset();
  return outcome.Imported;
}

// Called once the rows are validated. It first gathers the rows to keep in memory, then writes
// them table by table, since the points need a path that depends on the whole survey.
void TLASWriter::Write_Rows(TImportRows& rows) {
  TLASReader& las = *LasImp_ref;
  // The rows walked (progress and the cancel served for each) into the
  // point and the survey rows the reader's settings keep.
  fPointData.clear();
  fSurveyData.clear();
  fPointRows = fSurveyRows = 0;
  const size_t points = fPointCurves.size();
  TRowChoice point_rows(las, las.DecimateInterval);
  TRowChoice survey_rows(las, OrientationDecimateInterval < 2 ? 1 : OrientationDecimateInterval);
  std::vector<TFieldValue> part;
  while (rows.Next()) {
    const std::vector<TFieldValue>& values = rows.Values();
    const double depth = values[0].Number;
    // With only the depth chosen, points is 1 and no point row is gathered. Points and survey have
    // counters of their own, so their decimation intervals do not disturb each other.
    if (points > 1 && point_rows.Keep(depth)) {
      part.assign(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(points));
      Append_Row(las, part, fPointData);
      ++fPointRows;
    }
    if (ImportOrientation && survey_rows.Keep(depth)) {
      // The survey pair follows the chosen curves in the values. With the depth and two curves
      // chosen, points is 3 and the pair sits at 3 and 4. A curve chosen both for points and for
      // the survey appears twice.
      part.assign({values[0], values[points], values[points + 1]});
      Append_Row(las, part, fSurveyData);
      ++fSurveyRows;
    }
  }
  // Write_Location sets this again if the header gives a usable total depth, so it must be cleared
  // first, or a value from an earlier import would be written.
  fSetTotalDepth = false;
  const bool existed = Write_Location();
  // Must precede Type_Map, which looks up the ids of the types added here by the names settled
  // here.
  Write_Point_Types();
  const std::vector<int> types = Type_Map(rows.Write());
  if (ImportOrientation && Survey_Wanted(rows.Write())) Write_Survey();
  // Write_Survey leaves a fresh path behind. Without it, the path is built here from what the
  // project already holds for the borehole.
  if (!worm) worm = fProject.BuildSnake(fBhId);
  dOffset = fProject.GetInt("DepthsMeasure", "Point", 0) != 0 ? worm->Stickup() : 0;
  Write_Points(types);
  // Comes after the survey and the points, so that the deepest data includes the rows of this
  // file.
  Write_Total_Depth(rows.Write(), existed);
  // fPoints counts the values stored in the Point table; survey rows are not part of it.
  rows.Write().Count_Written(static_cast<std::size_t>(fPoints));
  fProject.ClearUndefinedTrack(dttPData);
  fProject.SetNeedXYZCalc(fBhId, existed && ImportOrientation);
}

// Updates the borehole of the well's name or inserts a new one, and sets fBhId for the steps that
// follow. Returns true if the borehole was already there. The total depth is not settled here but
// held in fTotalDepth for Write_Total_Depth.
bool TLASWriter::Write_Location() {
  TLASReader& las = *LasImp_ref;
  TDbConnection& db = fProject.ADOConnection1;
  int found = -1;
  {
    TDbQuery names(db);
    names.SetSQL("SELECT [BhId], [Name] FROM [Location] ORDER BY [Name]");
    names.Open();
    for (; !names.Eof(); names.Next()) {
      // The comparison ignores case, so "Well-1" in the file finds "WELL-1" in the project; the
      // first match in name order is taken.
      if (Texts_Equal(names.FieldByName("Name").AsString(), las.WellName, false)) {
        found = static_cast<int>(names.FieldByName("BhId").AsInteger());
        break;
      }
    }
  }
  // The row as the project holds it: its fields' kinds read the items'
  // values, and its comments are kept before the file's.
  TDbQuery loc(db);
  // Opened for a new borehole as well, with the id -1: the query then serves for its fields, whose
  // kinds decide how the item texts are read.
  loc.SetSQL("SELECT * FROM [Location] WHERE [BhId] = :BhId");
  loc.ParamByName("BhId").Value = TDbValue::Integer(found);
  loc.Open();
  TProjectTableWriter row(db, "Location");
  std::vector<std::string> comments;
  if (found >= 0 && !loc.Eof()) {
    if (TDbField* f = loc.FindField("Comments")) comments = Split_Text_Lines(f->AsString());
  } else {
    found = -1;
    // A new borehole starts enabled, at the origin, until its items say more.
    for (const char* name : {"Easting", "Northing", "Elevation", "TotalDepth"})
      if (TDbField* f = loc.FindField(name)) row.Set(f->FieldName(), TDbValue::Real(0));
    if (TDbField* f = loc.FindField("Enabled")) row.Set(f->FieldName(), TDbValue::Boolean(true));
  }
  const TOV_Units z_units = fProject.ZUnits();
  for (const auto& item : las.WellIdent) {
    if (!item->Include) continue;
    if (Texts_Equal(item->FieldName, "Comments", false)) {
      comments.push_back(Comment_Label(item->Desc, item->Name) + item->Value + " " + item->Units);
      continue;
    }
    // Comes after the comment branch, so an item without a value still appears among the comments,
    // but does not overwrite a field with nothing.
    if (item->Value.empty()) continue;
    TDbField* field = loc.FindField(item->FieldName);
    if (!field) {
      Wrong_Type_Warning(item->Value, item->FieldName, TDbFieldType::ftUnknown);
      continue;
    }
    std::string text = item->Value;
    if ((Texts_Equal(item->FieldName, "TotalDepth", false) || Texts_Equal(item->FieldName, "Elevation", false) ||
         Texts_Equal(item->FieldName, "CollarElevation", false)) &&
        text != "0" && !item->Units.empty()) {
      // The first letter of the unit decides: "FT" and "f" are feet, "M" and "m" metres. In a
      // project in metres, "1000" with the unit "FT" becomes 304.8. Equal or other units leave the
      // factor at 1 and the text as it was.
      const char u = item->Units[0];
      double factor = 1;
      if (z_units == Linear_Meters && (u == 'F' || u == 'f')) factor = 0.3048;
      if (z_units == Linear_Feet && (u == 'M' || u == 'm')) factor = 3.2808399;
      double v = 0;
      // A text that is no number stays unconverted, and the type check below then decides on it.
      if (factor != 1 && Try_Text_To_Real_Settings(text, US_Format_Settings(), v))
        text = Real_To_Full_Text(v * factor);
    }
    TDbValue value;
    if (!Text_As_Field_Value(text, *field, value)) {
      Wrong_Type_Warning(text, item->FieldName, field->DataType());
      continue;
    }
    if (Texts_Equal(item->FieldName, "TotalDepth", false) && (value.Kind() == TDbValueKind::Real || value.Kind() == TDbValueKind::Integer)) {
      // Held back because it may lie above data the borehole holds, which can be judged only after
      // the file's rows are written.
      fSetTotalDepth = true;
      fTotalDepth = value.AsFloat();
      continue;
    }
    row.Set(field->FieldName(), value);
  }
  row.Set("Name", TDbValue::Text(las.WellName));
  if (!las.Comments.empty()) {
    if (FormatComments) {
      comments.push_back(Tidy_Comments(las.Comments));
    } else {
      comments.insert(comments.end(), las.Comments.begin(), las.Comments.end());
    }
  }
  if (TDbField* f = loc.FindField("Comments")) row.Set(f->FieldName(), TDbValue::Text(Join_Lines(comments)));
  if (found >= 0) {
    row.Update("BhId", TDbValue::Integer(found));
    fBhId = found;
    return true;
  }
  row.Insert();
  TDbQuery id(db);
  // The new row's id is read back by name. Should several rows bear exactly this name, the highest
  // id is taken as the one just inserted.
  id.SetSQL("SELECT MAX([BhId]) AS [Id] FROM [Location] WHERE [Name] = :Name");
  id.ParamByName("Name").Value = TDbValue::Text(las.WellName);
  id.Open();
  if (id.Eof() || id.Fields(0).IsNull()) throw EOvError("The borehole " + las.WellName + " was not written.");
  fBhId = static_cast<int>(id.Fields(0).AsInteger());
  return false;
}

namespace {

// The dictionary's spelling of a table's name: a server folds the names it
// lists to lower case, and messages name tables as the user knows them.
std::string Dictionary_Spelling(const std::string& table) {
  if (!dmDict) return table;
  TClientDataSet& sheets = dmDict->cdTabSheet;
  if (!sheets.Active()) sheets.Open();
  std::string spelled = table;
  for (sheets.First(); !sheets.Eof(); sheets.Next()) {
    const std::string name = sheets.FieldByName("TableName").AsString();
    if (Texts_Equal(name, table, false)) {
      spelled = name;
      break;
    }
  }
  sheets.First();
  return spelled;
}

// The deepest depth the borehole holds in any table of downhole rows (a
// BhId and a Depth, or Depth1 and Depth2), and that table; 0 and empty for
// a borehole without any.
double Deepest_Data(TDbConnection& db, int bh, std::string& where) {
  // Starting from 0, a table whose depths are all zero or negative does not count, and the table
  // name then stays empty.
  double deepest = 0;
  where.clear();
  for (const std::string& table : db.TableNames()) {
    // The name is placed between square brackets in the SQL below, so a table with a bracket in
    // its own name would break the statement and is passed over.
    if (Texts_Equal(table, "Location", false) || table.find_first_of("[]") != std::string::npos) continue;
    bool has_bh = false;
    std::vector<std::string> depths;
    for (const TDbColumnInfo& column : db.Columns(table)) {
      if (Texts_Equal(column.Name, "BhId", false)) has_bh = true;
      for (const char* name : {"Depth", "Depth1", "Depth2"})
        if (Texts_Equal(column.Name, name, false)) depths.push_back(name);
    }
    if (!has_bh || depths.empty()) continue;
    // For a table with Depth1 and Depth2 this gives SELECT MAX([Depth1]), MAX([Depth2]), one query
    // per table. A borehole without rows there yields nulls, which the loop below skips.
    std::string sql = "SELECT ";
    for (size_t k = 0; k < depths.size(); ++k) sql += (k ? ", MAX([" : "MAX([") + depths[k] + "])";
    TDbQuery query(db);
    query.SetSQL(sql + " FROM [" + table + "] WHERE [BhId] = :BhId");
    query.ParamByName("BhId").Value = TDbValue::Integer(bh);
    query.Open();
    if (query.Eof()) continue;
    for (int k = 0; k < query.FieldCount(); ++k)
      if (!query.Fields(k).IsNull() && query.Fields(k).AsFloat() > deepest) {
        deepest = query.Fields(k).AsFloat();
        where = table;
      }
  }
  if (!where.empty()) where = Dictionary_Spelling(where);
  return deepest;
}

}  // namespace

// Always with the US settings, so the messages show "." as the decimal sign, as the LAS file does.
std::string TLASWriter::Depth_Text(double depth) {
  return Real_To_General_Text_Settings(depth, US_Format_Settings());
}

// Writes the header's total depth unless it lies above the deepest data by more than one millionth
// of that depth. With data down to 1000 the margin is 0.001: a total of 999.9995 is written as it
// is, while 999.99 must be confirmed through Ask_Total_Depth.
void TLASWriter::Write_Total_Depth(TImportWrite& write, bool existed) {
  if (!fSetTotalDepth) return;
  TDbConnection& db = fProject.ADOConnection1;
  std::string table;
  const double deepest = Deepest_Data(db, fBhId, table);
  double depth = fTotalDepth;
  // A rounding of the last digit is no cut.
  if (fTotalDepth < deepest - 1E-6 * std::max(1.0, std::fabs(deepest))) {
    const TTotalDepthQuestion question{LasImp_ref->WellName, fTotalDepth, deepest, table};
    // With no callback set the answer counts as no, so an import that cannot ask does not cut the
    // depth short.
    if (!Ask_Total_Depth || !Ask_Total_Depth(question)) {
      double stored = 0;
      {
        TDbQuery loc(db);
        loc.SetSQL("SELECT [TotalDepth] FROM [Location] WHERE [BhId] = :BhId");
        loc.ParamByName("BhId").Value = TDbValue::Integer(fBhId);
        loc.Open();
        if (!loc.Eof() && !loc.Fields(0).IsNull()) stored = loc.Fields(0).AsFloat();
      }
      // After a no, an existing borehole keeps its stored depth and nothing is written. A new one
      // has only the 0 from its insert, so it gets the deepest data's depth instead.
      depth = existed ? stored : deepest;
      write.Report().Warning(
          "LAS Import",
          Format_Text("%s: the total depth %s was not set: it is above the deepest data the borehole holds, %s in "
                      "%s; the total depth is %s.",
                      LasImp_ref->WellName, Depth_Text(fTotalDepth), Depth_Text(deepest), table, Depth_Text(depth)));
      if (existed) return;
    }
  }
  TProjectTableWriter update(db, "Location");
  update.Set("TotalDepth", TDbValue::Real(depth)).Update("BhId", TDbValue::Integer(fBhId));
}

// Sees to it that the included curves have a point type, except those directed to "Depth". It may
// change a curve's FieldName in the reader, and Type_Map relies on the changed name.
void TLASWriter::Write_Point_Types() {
  TLASReader& las = *LasImp_ref;
  TDbConnection& db = fProject.ADOConnection1;
  std::vector<std::string> names;
  {
    TDbQuery types(db);
    types.SetSQL("SELECT [Name] FROM [PointType]");
    types.Open();
    for (; !types.Eof(); types.Next()) names.push_back(types.Fields(0).AsString());
  }
  auto exists = [&names](const std::string& name) {
    return std::any_of(names.begin(), names.end(), [&name](const std::string& n) { return Texts_Equal(n, name, false); });
  };
  TProjectTableWriter insert(db, "PointType");
  for (size_t i = 1; i < las.DataCols.size(); ++i) {
    TLASColVar& c = *las.DataCols[i];
    if (!c.Include || c.FieldName == "Depth") continue;
    // " none", with its leading blank, is the mark for no type chosen; the curve then goes by its
    // own mnemonic.
    if (c.FieldName == " none") c.FieldName = c.Name;
    if (exists(c.FieldName)) continue;
    // The chosen name is unknown, but a type of the curve's mnemonic exists, so that one is used
    // and no new type is added.
    if (exists(c.Name)) {
      c.FieldName = c.Name;
      continue;
    }
    insert.Set("Name", TDbValue::Text(c.FieldName)).Set("Description", TDbValue::Text(c.Desc));
    insert.Set("Units", TDbValue::Text(c.Units)).Set("MinValue", TDbValue::Real(c.Min));
    insert.Set("MaxValue", TDbValue::Real(c.Max)).Set("RangeChecking", TDbValue::Boolean(false));
    insert.Set("DetectionLimit", TDbValue::Real(1E-27)).Insert();
    // Remembered so that a second curve with the same FieldName finds the type and does not insert
    // it twice.
    names.push_back(c.FieldName);
  }
}

// Returns one type id per curve of the file, indexed as DataCols is, with -1 for a curve that is
// not to be written. It must run before Write_Points, so that the rows it finds, and may delete,
// are earlier ones and not this file's.
std::vector<int> TLASWriter::Type_Map(TImportWrite& write) {
  TLASReader& las = *LasImp_ref;
  std::vector<std::pair<std::string, int>> types;
  {
    TDbQuery q(fProject.ADOConnection1);
    q.SetSQL("SELECT [PointTypeId], [Name] FROM [PointType] ORDER BY [PointTypeId]");
    q.Open();
    for (; !q.Eof(); q.Next())
      types.emplace_back(q.Fields(1).AsString(), static_cast<int>(q.Fields(0).AsInteger()));
  }
  std::vector<int> map(las.DataCols.size(), -1);
  for (size_t i = 1; i < las.DataCols.size(); ++i) {
    const TLASColVar& c = *las.DataCols[i];
    if (!c.Include) continue;
    for (const auto& [name, id] : types) {
      // The types come in id order, so of several names that differ only in case the lowest id
      // wins.
      if (Texts_Equal(name, c.FieldName, false)) {
        map[i] = id;
        break;
      }
    }
    if (map[i] < 0 || !Holds_Rows(fProject.ADOConnection1, "Point", fBhId, "PointTypeId", map[i])) continue;
    switch (write.Existing({las.WellName, "P-Data " + c.FieldName})) {
      case TExistingData::Skip:
        map[i] = -1;  // the borehole keeps its rows of the type; the curve is not written
        break;
      case TExistingData::Replace:
        fProject.DeletePBhColumn(fBhId, map[i]);
        break;
      case TExistingData::Create:
        break;  // the file's rows go in beside the ones there
    }
  }
  return map;
}

// Settles what happens to survey rows the borehole already has. On Replace they are deleted here,
// before Write_Survey adds the new ones; false leaves them as they are.
bool TLASWriter::Survey_Wanted(TImportWrite& write) {
  if (!Holds_Rows(fProject.ADOConnection1, "Orientation", fBhId)) return true;
  switch (write.Existing({LasImp_ref->WellName, "Orientation"})) {
    case TExistingData::Skip:
      return false;
    case TExistingData::Replace:
      fProject.Delete_From_Table("Orientation", fBhId);
      return true;
    case TExistingData::Create:
      return true;
  }
  return true;
}

void TLASWriter::Check_Survey_Curves() const {
  const int n = static_cast<int>(LasImp_ref->DataCols.size());
  // Index 0 is the depth and cannot serve. The two must differ, as Write_Survey tells them apart
  // by which index is lower.
  if (AzimuthIndex < 1 || AzimuthIndex >= n || InclinationIndex < 1 || InclinationIndex >= n ||
      AzimuthIndex == InclinationIndex)
    throw EOvError("To import orientation data you must choose curves to use for azimuth and inclination.");
}

void TLASWriter::Write_Survey() {
  TLASReader& las = *LasImp_ref;
  const std::vector<double>& data = fSurveyData;
  const int rows = fSurveyRows;
  Zardoz_Show_Line("  Writing Orientation data...");
  // fSurveyData holds three numbers per row: depth, then the curve with the lower index, then the
  // other. With azimuth at curve 5 and inclination at curve 3, row 2 starts at 6, its inclination
  // is at 7 and its azimuth at 8.
  TProjectTableWriter insert(fProject.ADOConnection1, "Orientation");
  // The two values come in curve order.
  const bool azimuth_first = AzimuthIndex < InclinationIndex;
  TRowProgress progress(rows);
  for (int r = 0; r < rows; ++r) {
    const double depth = data[r * 3];
    const double azimuth = data[r * 3 + (azimuth_first ? 1 : 2)];
    const double raw_inclination = data[r * 3 + (azimuth_first ? 2 : 1)];
    // A survey row needs both angles; if either is null, the depth gets no row at all.
    if (azimuth != las.NullVal && raw_inclination != las.NullVal) {
      insert.Set("BhId", TDbValue::Integer(fBhId)).Set("Depth", TDbValue::Real(depth));
      insert.Set("Azimuth", TDbValue::Real(azimuth));
      insert.Set("Inclination", TDbValue::Real(Tdm::NewInclination(raw_inclination, NewInclin, CurrInclin))).Insert();
    }
    // A cancel undoes the whole file.
    if (Zardoz_Cancelled) throw EZardozAbort();
    progress.Row(r + 1);
  }
  // The path must be rebuilt from the rows just written, or the points that follow would be placed
  // along the old one.
  worm = fProject.BuildSnake(fBhId);
}

void TLASWriter::Write_Points(const std::vector<int>& types) {
  TLASReader& las = *LasImp_ref;
  const std::vector<size_t>& chosen = fPointCurves;  // curve indices of the extracted columns
  const std::vector<double>& data = fPointData;
  const int rows = fPointRows;
  Zardoz_Show_Line("  Writing Curves (Point) data...");
  // Also the way out when only the depth was chosen, as Write_Rows then gathers no point rows.
  if (rows <= 0) return;
  const size_t n = chosen.size();
  TProjectTableWriter insert(fProject.ADOConnection1, "Point");
  // The borehole is the same for all rows, so it is set once; the references below are refilled
  // before each insert, and the code relies on the writer keeping both from one insert to the
  // next.
  insert.Set("BhId", TDbValue::Integer(fBhId));
  TDbValue& point_type = insert.Field("PointTypeId");
  TDbValue& point_depth = insert.Field("Depth");
  TDbValue& point_value = insert.Field("Value");
  TDbValue& point_x = insert.Field("X");
  TDbValue& point_y = insert.Field("Y");
  TDbValue& point_z = insert.Field("Z");
  TRowProgress progress(rows);
  TWormRec at{};
  for (int r = 0; r < rows; ++r) {
    const double* row = &data[static_cast<size_t>(r) * n];
    const double depth = row[0];
    // Only the position is shifted: with a stickup of 2 in force, a depth of 100 is placed at 98
    // along the path, while the Depth column still gets 100.
    worm->Depth_To_XYZ(depth - dOffset, at);
    point_depth = TDbValue::Real(depth);
    point_x = TDbValue::Real(at.x);
    point_y = TDbValue::Real(at.y);
    point_z = TDbValue::Real(at.z);
    for (size_t k = 1; k < n; ++k) {
      // types goes by the file's curve index, row by the extracted column. If the chosen curves
      // are 0, 2 and 5, column 2 belongs to curve 5 and its type is types[5].
      const int type = types[chosen[k]];
      // A null leaves no row rather than a row with a null number. If the reader converts nulls,
      // the replacement differs from NullVal as a rule and is stored like any value.
      if (type == -1 || row[k] == las.NullVal) continue;
      point_type = TDbValue::Integer(type);
      point_value = TDbValue::Real(row[k]);
      insert.Insert();
      ++fPoints;
    }
    if (Zardoz_Cancelled) throw EZardozAbort();
    progress.Row(r + 1);
  }
}
