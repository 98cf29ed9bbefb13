/*
 * Writes the rows of an import grid into the value tables of one borehole, with one writer class
 * per track kind. Create_Track_Writer picks the class; SetRequiredFields must then run before rows
 * are saved, as it finds the key columns and fills TypeIds. SaveRow reads a row's depths and date
 * into members, from which SaveValue passes each filled cell on to dm. DeleteBhColumns and
 * CalculateXYZValues work on the same TypeIds.
 */
#include "database/track_writers.h"

#include <algorithm>
#include <cctype>

#include "core/date_time.h"
#include "platform/errors/ov_error.h"
#include "core/format_settings.h"
#include "core/format_text.h"
#include "core/text_conversions.h"
#include "core/text_utilities.h"
#include "database/dm.h"
#include "core/db/db_query.h"

namespace {

// A value cell that is no number is stored as this, so that the row's
// other values are kept and the bad one can be found.
constexpr double Not_A_Number_Value = -1.7e308;

// An empty text counts as blank too, so cells missing from a short row are skipped like empty
// ones.
bool Blank(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c); });
}

bool Read_Depth(const std::string& text, double& depth) {
  // Serves only as a test: a text that does not read as a single is refused. Widened to double, a
  // single 0.1 would become 0.100000001.
  float value = 0;
  if (!Try_Text_To_Single(text, value, Process_Format_Settings())) return false;
  // The depth keeps the digits typed, not those of its single-precision twin.
  return Try_Text_To_Real(text, depth);
}

}  // namespace

// Gives "Gold (ppm)" for the name Gold with units ppm, and the name alone when the table has no
// Units field or it is empty. SetRequiredFields compares this text with the column titles, so both
// must be formed alike.
std::string Track_Column_Label(TDbQuery& names) {
  const std::string name = names.FieldByName("Name").AsString();
  const TDbField* units = names.FindField("Units");
  if (units && !units->IsNull() && !units->AsString().empty()) return Format_Text("%s (%s)", name, units->AsString());
  return name;
}

// --- TTrackWriter -----------------------------------------------------------------------------

TTrackWriter::TTrackWriter() = default;
TTrackWriter::~TTrackWriter() = default;

// A column not found (-1) or beyond the end of a short row reads as an empty text.
std::string TTrackWriter::Cell(const std::vector<std::string>& Row, int Col) {
  return Col >= 0 && Col < static_cast<int>(Row.size()) ? Row[Col] : std::string();
}

double TTrackWriter::Number_Value(const std::string& Text) { return Text_To_Real_Def(Text, Not_A_Number_Value); }

void TTrackWriter::SetRequiredFields(const std::vector<std::string>& lst, const std::vector<TTrackGridColumn>& Cols,
                                     TDbQuery& NamesTable) {
  // The first two columns are never matched, so column c has its entry at c - 2. An entry of -1
  // marks a column that holds no track value.
  TypeIds.assign(lst.size() > 2 ? lst.size() - 2 : 0, -1);
  if (!NamesTable.Active()) NamesTable.Open();
  for (int c = 2; c < static_cast<int>(lst.size()); ++c) {
    for (const TTrackGridColumn& column : Cols) {
      if (column.Title != lst[c]) continue;
      // A key column keeps its -1, so SaveRow does not store its depth or date as a value.
      if (SetKeyColumn(c, column.FieldName)) break;
      for (NamesTable.First(); !NamesTable.Eof(); NamesTable.Next())
        if (Track_Column_Label(NamesTable) == lst[c]) {
          // The first field of the names query has to be the type's key.
          TypeIds[c - 2] = static_cast<int>(NamesTable.Fields(0).AsInteger());
          break;
        }
    }
  }
}

void TTrackWriter::SaveRow(const std::vector<std::string>& lst) {
  // A row whose depth or date cannot be read is skipped whole, without an error.
  if (!ReadKeys(lst)) return;
  for (size_t i = 0; i < TypeIds.size(); ++i)
    if (TypeIds[i] >= 0) SaveValue(TypeIds[i], Cell(lst, static_cast<int>(i) + 2));
}

void TTrackWriter::CalculateXYZValues() {
  std::vector<int> tracks;
  for (int id : TypeIds)
    if (id >= 0) tracks.push_back(id);
  // Stays false unless dm reports success; a failed or cancelled calculation marks the borehole as
  // still needing one.
  bool success = false;
  try {
    dm->CalculateXYZValues(TrackType, {BhId}, tracks, success);
  } catch (const ECancelledXYZCalc&) {
    success = false;
  }
  if (!success) dm->SetNeedXYZCalc(BhId, true);
}

// --- Point kinds -----------------------------------------------------------------------------

TPointWriter::TPointWriter() { TrackType = dttPData; }

bool TPointWriter::SetKeyColumn(int Col, const std::string& FieldName) {
  if (!Texts_Equal(FieldName, "Depth", false)) return false;
  DepthCol = Col;
  return true;
}

bool TPointWriter::ReadKeys(const std::vector<std::string>& Row) {
  // A missing column would spoil every row, so it throws, whereas an unreadable depth only loses
  // its own row.
  if (DepthCol < 0) throw EOvError("Cannot find the Depth column");
  return Read_Depth(Cell(Row, DepthCol), Depth);
}

void TPointWriter::SaveValue(int TypeId, const std::string& Text) {
  if (Blank(Text)) return;
  // A text that is no number, such as "n/a", is stored as Not_A_Number_Value; only blank cells are
  // left out.
  dm->InsertPValue(TypeId, BhId, Depth, Number_Value(Text));
}

// Deletes only the tracks the grid supplies; the borehole's other tracks keep their values.
void TPointWriter::DeleteBhColumns() {
  for (int id : TypeIds)
    if (id >= 0) dm->DeletePBhColumn(BhId, id);
}

TPTextWriter::TPTextWriter() { TrackType = dttPText; }

void TPTextWriter::SaveValue(int TypeId, const std::string& Text) {
  if (Blank(Text)) return;
  dm->InsertPTValue(TypeId, BhId, Depth, Text);
}

void TPTextWriter::DeleteBhColumns() {
  for (int id : TypeIds)
    if (id >= 0) dm->DeletePTBhColumn(BhId, id);
}

// --- Interval kinds --------------------------------------------------------------------------

TIntervalWriter::TIntervalWriter() { TrackType = dttIData; }

bool TIntervalWriter::SetKeyColumn(int Col, const std::string& FieldName) {
  if (Texts_Equal(FieldName, "Depth1", false))
    Depth1Col = Col;
  else if (Texts_Equal(FieldName, "Depth2", false))
    Depth2Col = Col;
  else
    return false;
  return true;
}

bool TIntervalWriter::ReadKeys(const std::vector<std::string>& Row) {
  if (Depth1Col < 0) throw EOvError("Cannot find the Depth to Top column");
  if (Depth2Col < 0) throw EOvError("Cannot find the Depth to Base column");
  // Depth2 is not read when Depth1 fails, so it may still hold the value of an earlier row.
  return Read_Depth(Cell(Row, Depth1Col), Depth1) && Read_Depth(Cell(Row, Depth2Col), Depth2);
}

void TIntervalWriter::SaveValue(int TypeId, const std::string& Text) {
  if (Blank(Text)) return;
  dm->InsertIValue(TypeId, BhId, Depth1, Depth2, Number_Value(Text));
}

void TIntervalWriter::DeleteBhColumns() {
  for (int id : TypeIds)
    if (id >= 0) dm->DeleteIBhColumn(BhId, id);
}

TITextWriter::TITextWriter() { TrackType = dttIText; }

void TITextWriter::SaveValue(int TypeId, const std::string& Text) {
  if (Blank(Text)) return;
  dm->InsertITValue(TypeId, BhId, Depth1, Depth2, Text);
}

void TITextWriter::DeleteBhColumns() {
  for (int id : TypeIds)
    if (id >= 0) dm->DeleteITBhColumn(BhId, id);
}

// The base constructor has already set dttIData, which is replaced here.
TTmIntervalWriter::TTmIntervalWriter() { TrackType = dttTData; }

bool TTmIntervalWriter::SetKeyColumn(int Col, const std::string& FieldName) {
  if (TIntervalWriter::SetKeyColumn(Col, FieldName)) return true;
  if (!Texts_Equal(FieldName, "SampleDate", false)) return false;
  DateCol = Col;
  return true;
}

bool TTmIntervalWriter::ReadKeys(const std::vector<std::string>& Row) {
  // The result is held back until the date column has been checked, so a missing column is
  // reported even if the first row has bad depths.
  const bool depths = TIntervalWriter::ReadKeys(Row);
  if (DateCol < 0) throw EOvError("Cannot find the Sample Date column");
  if (!depths) return false;
  return Try_Text_To_DateTime_Settings(Cell(Row, DateCol), Process_Format_Settings(), Date);
}

void TTmIntervalWriter::SaveValue(int TypeId, const std::string& Text) {
  if (Blank(Text)) return;
  dm->InsertTValue(TypeId, BhId, Depth1, Depth2, Date, Number_Value(Text));
}

void TTmIntervalWriter::DeleteBhColumns() {
  for (int id : TypeIds)
    if (id >= 0) dm->DeleteTBhColumn(BhId, id);
}

// Gives null for dttUnknown, so the caller has to test the result.
std::unique_ptr<TTrackWriter> Create_Track_Writer(TDataTrackType Kind) {
  switch (Kind) {
    case dttIData: return std::make_unique<TIntervalWriter>();
    case dttTData: return std::make_unique<TTmIntervalWriter>();
    case dttIText: return std::make_unique<TITextWriter>();
    case dttPData: return std::make_unique<TPointWriter>();
    case dttPText: return std::make_unique<TPTextWriter>();
    case dttUnknown: break;
  }
  return nullptr;
}
