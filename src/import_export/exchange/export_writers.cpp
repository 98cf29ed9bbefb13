/*
 * Writes the tables of a project to a tagged text file or an Excel workbook, one block or sheet
 * per query. AdjustQry completes the SQL of a TExportQuery with coordinate columns and a borehole
 * filter, and the writer's WritePage opens it and walks the records through for_each_record. For
 * each record TLocationXYZ first looks up the borehole, so that adjusted_float can turn stored
 * offsets into project coordinates. The calls run BeginDoc, then OpenPage, WritePage and ClosePage
 * per query, then EndDoc. Both writers put the finished file in place at EndDoc, so a broken
 * export leaves an existing file as it was.
 */
#include "import_export/exchange/export_writers.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <map>

#include "core/file_utilities.h"
#include "core/format_text.h"
#include "core/message_boxes.h"
#include "core/text_utilities.h"
#include "core/zardoz.h"
#include "database/dict_data.h"
#include "database/dm.h"
#include "database/outfo.h"
#include "database/project_questions.h"
#include "import_export/exchange/workbook_reader.h"
#include "platform/atomic_file.h"
#include "core/db/db_connection.h"
#include "core/db/db_error.h"
#include "platform/desktop_open.h"
#include "platform/text_lines.h"

namespace {

// The data-track tables, whose blocks are not extended by the user's columns.
bool is_data_track_block(const std::string& name) {
  for (const char* track : {"Unknown", "Interval", "IText", "Point", "PText", "TmInterval"})
    if (name == track) return true;
  return false;
}

// Added to the list of known fields in AdjustQry, so that a user column with one of these names is
// not selected a second time.
const std::vector<std::string> xyzs = {"X", "Y", "Z", "X1", "Y1", "Z1", "X2", "Y2", "Z2"};

// Whether `name` is one of the comma-separated names of `list` (brackets
// and blanks around them ignored, letters compared ignoring case).
bool listed(const std::string& list, const std::string& name) {
  // With the list "[BhId], Depth1" and the name "bhid" the first item is trimmed, loses its
  // brackets and matches. An empty list still yields one empty item, so an empty name would match
  // it; AdjustQry tests for empty names first.
  std::size_t start = 0;
  while (start <= list.size()) {
    std::size_t end = list.find(',', start);
    if (end == std::string::npos) end = list.size();
    std::string item = Trim_Text(list.substr(start, end - start));
    if (item.size() >= 2 && item.front() == '[' && item.back() == ']') item = item.substr(1, item.size() - 2);
    if (Texts_Equal(item, name, false)) return true;
    start = end + 1;
  }
  return false;
}

// A borehole id handed in as text goes into the SQL as the number it is, never as text.
std::string checked_id(const std::string& text) {
  const std::string trimmed = Trim_Text(text);
  long long id = 0;
  const auto result = std::from_chars(trimmed.data(), trimmed.data() + trimmed.size(), id);
  // The whole text must be used up by the number: " 42 " gives 42, while "42a", an empty text and
  // a number too large for long long all raise the error.
  if (trimmed.empty() || result.ec != std::errc() || result.ptr != trimmed.data() + trimmed.size())
    throw EOvError("The borehole id '" + text + "' is not a number.");
  return std::to_string(id);
}

// A text field goes into one cell of one line: a tab or a line break in it
// would start another column or another row of the block, so each becomes
// a blank (a memo's lines are split into rows before).
std::string Single_Line_Field(std::string text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // The first half of a "\r\n" pair is skipped, so the pair becomes one blank and not two; a
    // lone '\r' still becomes a blank.
    if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    out += c == '\t' || c == '\r' || c == '\n' ? ' ' : c;
  }
  return out;
}

std::string join_lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& line : lines) text += (text.empty() ? "" : "\r\n") + line;
  return text;
}

bool is_memo(TDbFieldType type) { return type == TDbFieldType::ftMemo || type == TDbFieldType::ftWideMemo; }
bool is_float(TDbFieldType type) { return type == TDbFieldType::ftFloat || type == TDbFieldType::ftBCD; }

// The order is shared with the values of both WriteDimPage methods: nine measures, then the three
// node counts at index 9 to 11. A change here must be made there too.
const std::vector<std::string> dimension_titles = {"X-Min", "X-Max", "X-Spacing", "Y-Min", "Y-Max", "Y-Spacing",
                                                   "Z-Min", "Z-Max", "Z-Spacing", "X-Nodes", "Y-Nodes", "Z-Nodes"};
// Both WriteUnitsPg methods fill their values in this order, ten in all.
const std::vector<std::string> unit_titles = {"Coordinate Type", "Z Units", "LCS Lon", "LCS Lat", "SPC Zone",
                                              "UTM Datum",       "UTM Zone", "Area",   "Volume",  "Mass"};

}  // namespace

// --- TExportQuery --------------------------------------------------------------------

TExportQuery::TExportQuery(TDbConnection& connection) : m_connection(connection), m_query(connection) {
  m_provider.CheckProvider(connection);
}

int TExportQuery::GetRecordCount() {
  // Counted by a query of its own, because the page's cursor runs forward only and cannot be
  // walked twice. The writers use the number for the progress display, so 0 merely leaves that
  // out.
  if (Reccnt.empty() || !m_connection.Connected()) return 0;
  TDbQuery count(m_connection);
  count.SetSQL(m_provider.AdjustQueryString(Reccnt));
  count.Open();
  return count.Eof() ? 0 : static_cast<int>(count.Fields(0).AsInteger());
}

void TExportQuery::AdjustQry(bool IncXYZ, bool AllLogs, const std::string& sBhId) {
  if (SQL.size() < 2) throw EOvError("The export query of '" + wrkName + "' has no FROM line.");
  // Finds the FROM line, to which the rest of the method is anchored: columns are appended to the
  // line before it and the filter is inserted after it. Index 1 stands when the search finds none.
  // The lines are changed in place, so a second call on the same query would add columns and
  // filter again.
  std::size_t from = 1;
  for (std::size_t i = 1; i < SQL.size(); ++i) {
    const auto at = SQL[i].find("FROM");
    if (at != std::string::npos && at > 0) {
      from = i;
      break;
    }
  }
  std::string& select = SQL[from - 1];
  if (hasXYZ) {
    if (!is_data_track_block(wrkName)) {
      for (const auto& name : xyzs) fldlst += (fldlst.empty() ? "" : ", ") + name;
      // The user's visible columns of the table's editor page beyond the
      // standard ones; a table without a page in the dictionary adds none.
      if (dmDict) {
        try {
          dmDict->PositionCdTabSheet(wrkName);
          TClientDataSet& columns = dmDict->cdTabColumn;
          const TDbValue tab = dmDict->cdTabSheet.FieldByName("TabId").Value();
          // Ends at the first column of another tab, so it relies on PositionCdTabSheet having
          // placed the cursor on this tab's columns and on their lying together.
          for (; !columns.Eof() && columns.FieldByName("TabId").Value() == tab; columns.Next()) {
            const std::string name = columns.FieldByName("FieldName").AsString();
            if (!columns.FieldByName("Visible").AsBoolean() || name.empty() || listed(fldlst, name)) continue;
            // A bracket inside the name would end the quoted identifier early and break the
            // statement.
            if (name.find_first_of("[]") != std::string::npos) continue;  // no identifier of ours
            select += ", [" + name + "]";
          }
        } catch (const EDbError&) {
        }
      }
    }
    if (IncXYZ) {
      if (isAPoint) {
        select += ", X, Y, Z";
        // The names of the coordinate columns, each in quotes, which adjusted_float searches for
        // the quoted field name. The quotes keep 'X' from matching inside 'X-Top'.
        XVals = "'X'";
        YVals = "'Y'";
        ZVals = "'Z'";
      } else {
        select += ", X1 AS [X-Top] , Y1 AS [Y-Top] , Z1 AS [Z-Top] ";
        select += ", X2 AS [X-Base], Y2 AS [Y-Base], Z2 AS [Z-Base]";
        XVals = "'X-Top''X-Base'";
        YVals = "'Y-Top''Y-Base'";
        ZVals = "'Z-Top''Z-Base'";
      }
    }
  }
  if (!AllLogs) {
    const std::string where = !Trim_Text(sBhId).empty() ? " WHERE L.[BhId] = " + checked_id(sBhId)
                                                        : " WHERE L.[Enabled] = " + m_provider.SQLBoolValue(true);
    SQL.insert(SQL.begin() + static_cast<std::ptrdiff_t>(from) + 1, where);
  }
}

void TExportQuery::Open() {
  // Closed first, so that the cursor type and the new text are set on a query that is not running.
  m_query.Close();
  m_query.SetCursorType(TDbCursorType::ForwardOnly);
  m_query.SetSQL(m_provider.AdjustQueryString(join_lines(SQL)));
  m_query.Open();
}

void TExportQuery::Close() { m_query.Close(); }

// --- TLocationXYZ -------------------------------------------------------------------------

TLocationXYZ::TLocationXYZ(TDbConnection& connection) : m_connection(connection) {
  m_provider.CheckProvider(connection);
  // The entries have the form table=number. Use_Borehole takes the first that fits, and sorting
  // makes that choice independent of the order in which they were read.
  StickupList = Project_Info_Category(connection, m_provider, "DepthsMeasure");
  std::sort(StickupList.begin(), StickupList.end());
  qry = std::make_unique<TDbQuery>(connection);
}

void TLocationXYZ::SetLoc(bool AllLogs, const std::string& sBhId) {
  std::string sql = "SELECT [BhId], [Name], [Easting], [Northing], [Elevation], [CollarElevation] \r\n  FROM [Location]\r\n";
  // The same restriction as in AdjustQry, so the boreholes of the exported rows are found here;
  // Use_Borehole raises an error for one that is not.
  if (!AllLogs)
    sql += !Trim_Text(sBhId).empty() ? " WHERE [BhId] = " + checked_id(sBhId) + "\r\n"
                                     : " WHERE [Enabled] = " + m_provider.SQLBoolValue(true) + "\r\n";
  sql += " ORDER BY [Name]";
  qry->SetSQL(m_provider.AdjustQueryString(sql));
  // Forgets the borehole held so far, whose values may come from the former selection. The query
  // itself is opened by the first Use_Borehole.
  fBorehole.clear();
  m_located = false;
}

void TLocationXYZ::Use_Borehole(const std::string& name, const std::string& table) {
  if (!qry->Active()) qry->Open();
  // The measure belongs to the table, so it is looked up again when the table changes, and the
  // message about a missing entry comes once per change instead of once per row.
  if (!Texts_Equal(table, fTableName, false) || fTableName.empty()) {
    fTableName = table;
    fDepthsMeasure = 0;
    bool found = false;
    for (const auto& entry : StickupList) {
      const auto equals = entry.find('=');
      if (equals == std::string::npos || !Texts_Equal(entry.substr(0, equals), table, false)) continue;
      found = true;
      const std::string value = Trim_Text(entry.substr(equals + 1));
      int number = 0;
      // A value that is no number leaves the measure at 0, which means depths from Elevation.
      if (std::from_chars(value.data(), value.data() + value.size(), number).ec == std::errc()) fDepthsMeasure = number;
      break;
    }
    if (!found)
      Zardoz_Show_Line_Fmt("No 'DepthsMeasure' found for '%s', measured from Elevation value assumed.", table);
    // dElev depends on the measure, so even the same borehole must be worked out again for the new
    // table.
    fBorehole.clear();
    m_located = false;
  }
  // Rows of one borehole that follow each other share one lookup. m_located is needed beside the
  // name, since the cleared fBorehole would otherwise match a row with an empty name.
  if (m_located && Texts_Equal(name, fBorehole, false)) return;
  if (!qry->Locate("Name", {TDbValue::Text(name)}, {true, false}))
    throw EOvError("The Borehole '" + name + "' was not found.");
  fBorehole = name;
  m_located = true;
  fEasting = qry->FieldByName("Easting").AsFloat();
  fNorthing = qry->FieldByName("Northing").AsFloat();
  // For example, with measure 1, elevation 100 and collar 101.5 dElev is 101.5; with measure 0, or
  // without a collar value, it is 100.
  TDbField& collar = qry->FieldByName("CollarElevation");
  // A borehole without a collar elevation is measured from its ground.
  dElev = fDepthsMeasure != 0 && !collar.IsNull() ? collar.AsFloat() : qry->FieldByName("Elevation").AsFloat();
}

TExportUnits Export_Units_Of(const Tdm& project) {
  TExportUnits units;
  units.CoordType = project.CoordType();
  units.ZUnits = project.ZUnits();
  units.LcsLon = project.LCSOrigin().x;
  units.LcsLat = project.LCSOrigin().y;
  units.SPCZone = project.SPCZone();
  units.UTMDatum = project.UTMDatum();
  units.UTMZone = project.UTMZone();
  units.Area = project.Area();
  units.Volume = project.Volume();
  units.Mass = project.Mass();
  return units;
}

// --- TCustomWriter ------------------------------------------------------------------------

TCustomWriter::TCustomWriter(bool IncXYZ_, TExportQuery* Qry, const std::string& sBhId_, bool AllLogs_)
    : IncXYZ(IncXYZ_), AllLogs(AllLogs_), sBhId(sBhId_), fQry(Qry) {
  // Without a query no locations are loaded and uses_xyz stays false. The dimension and unit pages
  // need neither.
  if (IncXYZ && fQry) {
    LocXYZ = std::make_unique<TLocationXYZ>(fQry->Connection());
    LocXYZ->SetLoc(AllLogs, sBhId);
  }
}

TCustomWriter::~TCustomWriter() = default;

bool TCustomWriter::uses_xyz() const { return IncXYZ && LocXYZ && fQry && fQry->hasXYZ; }

// The stored coordinates are offsets from the borehole's top. With an easting of 500 a stored X of
// 12.5 becomes 512.5, and with dElev 100 a stored Z of -30 becomes 70. Fields not named in XVals,
// YVals or ZVals pass unchanged. LocXYZ must already stand at the record's borehole, which
// for_each_record sees to.
double TCustomWriter::adjusted_float(TDbField& field) const {
  const double value = field.AsFloat();
  if (!uses_xyz()) return value;
  const std::string quoted = "'" + field.FieldName() + "'";
  if (fQry->XVals.find(quoted) != std::string::npos) return LocXYZ->Easting() + value;
  if (fQry->YVals.find(quoted) != std::string::npos) return LocXYZ->Northing() + value;
  if (fQry->ZVals.find(quoted) != std::string::npos) return value + LocXYZ->dElev;
  return value;
}

std::string TCustomWriter::FieldValue(TDbField& field) {
  if (field.IsNull()) return {};
  if (is_float(field.DataType())) return Format_Text("%g", adjusted_float(field));
  if (field.DataType() == TDbFieldType::ftDateTime) return Date_Time_Local_Text(field.AsDateTime());
  return field.AsString();
}

// Three outcomes: true to go on, false when the user keeps the old file, and an exception for a
// cancel. The callers turn false into an exception as well, with a message of their own. No is the
// default answer, so the old file stays unless replacing it is chosen.
bool TCustomWriter::Confirm_Overwrite(const std::string& file_name) const {
  if (Batch_Mode || !std::filesystem::exists(file_name)) return true;
  TMessageRequest request;
  request.kind = TMessageKind::Warning;
  request.title = "Overwrite Warning";
  request.text = "File: \"" + file_name + "\" already exists.  \r\nDo you want to replace it?";
  request.yes_no = true;
  request.default_answer = TMessageAnswer::No;
  switch (Project_Question_Answer(request)) {
    case TMessageAnswer::Yes:
      // The old file is replaced only once the new one is written whole.
      return true;
    case TMessageAnswer::No:
      return false;
    default:
      throw EExportError("User cancelled export");
  }
}

// Walks the opened query from where it stands and does not rewind, so fn sees each record once; fn
// returns false to stop. With coordinates in use, field 0 must hold the borehole's name, and the
// lookup comes before fn because fn reads the offsets.
template <typename F>
void TCustomWriter::for_each_record(int count, F&& fn) {
  TDbQuery& query = fQry->Query();
  // Integer division: 3999 / 2000 is 1 and shows no progress, 4000 / 2000 is 2 and does. The step
  // is then 4000 / 100 = 40 records, and a cancel is noticed at these steps.
  const bool gauge = count / 2000 >= 2;
  const int step = std::max(1, count / 100);
  int done = 0;
  for (; !query.Eof(); query.Next()) {
    if (uses_xyz()) LocXYZ->Use_Borehole(query.Fields(0).AsString(), fQry->wrkName);
    if (!fn(query)) break;
    ++done;
    if (gauge && done % step == 0) {
      Zardoz_Progress(done, count);
      if (Zardoz_Cancelled) break;
    }
  }
}

// --- TASCIIWriter -------------------------------------------------------------------------

TASCIIWriter::~TASCIIWriter() {
  // A document left open is still written here. An exception that left a destructor would end the
  // program, so a failure goes to the log instead.
  if (!fDocOpen) return;
  try {
    EndDoc();
  } catch (const EOvError& error) {
    Zardoz_Log_Message(mtError, error.what(), 0);
  }
}

void TASCIIWriter::add_line(const std::string& line) {
  fDoc += line;
  fDoc += "\r\n";
}

void TASCIIWriter::BeginDoc() {
  // The extension is replaced, not added: "holes.csv" is written as "holes.txt".
  fFilename = std::filesystem::path(fPath).replace_extension(".txt").string();
  if (!Confirm_Overwrite(fFilename)) throw EExportError("Existing text file was not overwritten: \r" + fFilename);
  fDoc.clear();
  fDoc.reserve(4000);
  // Set last, so that a refused overwrite leaves no open document for the destructor to write over
  // the file the user wanted to keep.
  fDocOpen = true;
}

// The tags carry the upper-cased table name, so Interval gives <INTERVAL> and </INTERVAL>,
// followed by an empty line.
void TASCIIWriter::OpenPage() { add_line("<" + Upper_Case(fQry->wrkName) + ">"); }

void TASCIIWriter::ClosePage() {
  add_line("</" + Upper_Case(fQry->wrkName) + ">");
  add_line("");
}

void TASCIIWriter::WritePage() {
  fQry->Open();
  const int count = fQry->GetRecordCount();
  TDbQuery& query = fQry->Query();
  // One memo column can be split into rows. The search skips column 0 and keeps the last memo it
  // finds; an earlier one is written on one line like any other text. At -1 no column is treated
  // as a memo.
  int memo = -1;
  for (int i = 1; i < query.FieldCount(); ++i)
    if (is_memo(query.Fields(i).DataType())) memo = i;
  if (IncludeTitles) {
    std::string line;
    for (int i = 0; i < query.FieldCount(); ++i) line += (i ? Delimiter : "") + query.Fields(i).FieldName();
    add_line(line);
  }
  for_each_record(count, [&](TDbQuery& record) {
    std::vector<std::string> values;
    values.reserve(static_cast<std::size_t>(record.FieldCount()));
    for (int i = 0; i < record.FieldCount(); ++i)
      values.push_back(i == memo ? std::string() : Single_Line_Field(FieldValue(record.Fields(i))));
    // A memo of several lines gives one line per memo line, the other
    // fields repeated.
    std::vector<std::string> memo_lines{std::string()};
    // The list starts with one empty line and is refilled with one if the memo turns out blank, so
    // a record without memo text still gives its row. A memo of "sand" and "clay" on two lines
    // gives two rows that differ in that column.
    if (memo >= 0 && !record.Fields(memo).IsNull()) {
      memo_lines = Split_Text_Lines(Trim_Text(record.Fields(memo).AsString()));
      if (memo_lines.empty()) memo_lines.emplace_back();
    }
    for (const auto& memo_line : memo_lines) {
      if (memo >= 0) values[static_cast<std::size_t>(memo)] = Single_Line_Field(memo_line);
      std::string line;
      for (std::size_t i = 0; i < values.size(); ++i) line += (i ? Delimiter : "") + values[i];
      add_line(line);
    }
    return true;
  });
  fQry->Close();
}

void TASCIIWriter::WriteDimPage(const TOutfo& d) {
  if (IncludeTitles) {
    std::string line;
    for (std::size_t i = 0; i < dimension_titles.size(); ++i) line += (i ? Delimiter : "") + dimension_titles[i];
    add_line(line);
  }
  std::string line;
  // Each of the nine values brings its delimiter with it, so the node counts can follow directly
  // and the line ends without one.
  for (double value : {d.X_Min, d.X_Max, d.x_spacing, d.Y_Min, d.Y_Max, d.y_spacing, d.Z_Min, d.Z_Max, d.z_spacing})
    line += Format_Text("%g", value) + Delimiter;
  line += std::to_string(d.x_nodes) + Delimiter + std::to_string(d.y_nodes) + Delimiter + std::to_string(d.z_nodes);
  add_line(line);
}

void TASCIIWriter::WriteUnitsPg(const TExportUnits& u) {
  if (IncludeTitles) {
    std::string line;
    for (std::size_t i = 0; i < unit_titles.size(); ++i) line += (i ? Delimiter : "") + unit_titles[i];
    add_line(line);
  }
  const std::vector<std::string> values = {Units_To_Name(u.CoordType), Units_To_Name(u.ZUnits),
                                           Format_Text("%g", u.LcsLon), Format_Text("%g", u.LcsLat),
                                           std::to_string(u.SPCZone),   std::to_string(u.UTMDatum),
                                           std::to_string(u.UTMZone),   Units_To_Name(u.Area),
                                           Units_To_Name(u.Volume),     Units_To_Name(u.Mass)};
  std::string line;
  for (std::size_t i = 0; i < values.size(); ++i) line += (i ? Delimiter : "") + values[i];
  add_line(line);
}

void TASCIIWriter::EndDoc() {
  if (!fDocOpen) return;
  // Cleared before the file is written: if writing fails, the destructor does not try again.
  fDocOpen = false;
  std::string document;
  document.swap(fDoc);
  // Plain ASCII is written as it is; any other character makes the file
  // UTF-8 with its byte-order mark, which the reader recognises.
  const bool ascii = std::all_of(document.begin(), document.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  if (!ascii) document.insert(0, "\xEF\xBB\xBF");
  platform::Write_File_Atomically(fFilename, document);
}

// --- TExcelWriter ---------------------------------------------------------------------------

struct TExcelWriter::TState {
  // The name the finished workbook is to have; until EndDoc the data is under the temporary name
  // that `file` supplies.
  std::string target;
  // Held here so that the pointer given to the library as tmpdir stays valid while the workbook is
  // open.
  std::string temp_folder;
  std::unique_ptr<platform::TAtomicFile> file;
  lxw_workbook* workbook = nullptr;
  lxw_format* date_format = nullptr;
  lxw_format* wrap_format = nullptr;
  std::map<std::string, lxw_worksheet*> sheets;  // by upper-cased name
  lxw_worksheet* current = nullptr;

  // Drops the workbook without saving it and can be called more than once. The library's objects
  // are freed before the temporary file they write to is given up.
  void discard() {
    if (workbook) lxw_workbook_free(workbook);
    workbook = nullptr;
    if (file) file->Discard();
    file.reset();
  }
};

namespace {

// The library reports a refused cell by its return code alone, so each write passes through here;
// otherwise the export would go on with cells missing.
void check_cell(lxw_error error, const std::string& sheet) {
  if (error != LXW_NO_ERROR) throw EExportError(sheet + ": " + lxw_strerror(error));
}

}  // namespace

TExcelWriter::TExcelWriter(bool IncXYZ, TExportQuery* Qry, const std::string& sBhId, bool AllLogs)
    : TCustomWriter(IncXYZ, Qry, sBhId, AllLogs), m(std::make_unique<TState>()) {}

// Unlike the text writer, a workbook that did not reach EndDoc is thrown away. After EndDoc both
// pointers are null and nothing is left to do.
TExcelWriter::~TExcelWriter() { m->discard(); }

void TExcelWriter::BeginDoc() {
  if (!fPath.empty()) {
    // The extension is completed before the overwrite question, which must ask about the name
    // really used.
    if (!std::filesystem::path(fPath).has_extension()) fPath += ".xlsx";
    if (!Confirm_Overwrite(fPath)) {
      fEditFile = false;
      throw EExportError("Existing Workbook was not overwritten");
    }
    m->target = fPath;
  } else {
    // A workbook only to look at: it goes to the temporary folder.
    m->target = Make_Temp_File_Name_Ext("OV_", ".xlsx");
  }
  m->file = std::make_unique<platform::TAtomicFile>(m->target);
  if (m->file->Failed()) throw EOsError(m->file->Error_Text());
  m->temp_folder = Get_Temp_Folder();
  lxw_workbook_options options{};
  // Rows go to the file as they are written, so a page of a million rows is
  // never held in memory.
  options.constant_memory = LXW_TRUE;
  options.tmpdir = m->temp_folder.data();
  options.use_zip64 = LXW_TRUE;
  m->workbook = workbook_new_opt(m->file->Temporary_Name().c_str(), &options);
  if (!m->workbook) throw EOsError("Unable to write " + m->target + ": the workbook cannot be created");
  m->date_format = workbook_add_format(m->workbook);
  format_set_num_format(m->date_format, "yyyy-mm-dd hh:mm:ss");
  m->wrap_format = workbook_add_format(m->workbook);
  format_set_text_wrap(m->wrap_format);
}

lxw_worksheet* TExcelWriter::add_sheet(const std::string& name) {
  if (!m->workbook) throw EExportError("The workbook is not open.");
  // The library returns null for a name Excel does not allow: longer than 31 characters, with a
  // character such as '/' or '?', or already used in this workbook.
  lxw_worksheet* sheet = workbook_add_worksheet(m->workbook, name.c_str());
  if (!sheet) throw EExportError("'" + name + "' cannot name a worksheet.");
  m->sheets[Upper_Case(name)] = sheet;
  return sheet;
}

// Gives WritePage the sheet that OpenPage made and makes one when there is none, as for the
// dimension and unit pages, which are written without OpenPage.
lxw_worksheet* TExcelWriter::sheet_named(const std::string& name) {
  const auto found = m->sheets.find(Upper_Case(name));
  return found != m->sheets.end() ? found->second : add_sheet(name);
}

void TExcelWriter::OpenPage() { m->current = add_sheet(fQry->wrkName); }

void TExcelWriter::ClosePage() { ++worksheet; }

void TExcelWriter::WritePage() {
  const std::string& name = fQry->wrkName;
  lxw_worksheet* sheet = sheet_named(name);
  // The rows the page will hold, counted first: a sheet that cannot hold
  // them all stays empty rather than ending halfway.
  std::vector<std::string> lines;
  // The sort order does not change the count, and some databases refuse ORDER BY inside a
  // subquery.
  for (const auto& line : fQry->SQL)
    if (Trim_Text(line).rfind("ORDER BY", 0) != 0) lines.push_back(line);
  {
    // The braces end this query before the page's own is opened on the same connection.
    TDbQuery rows(fQry->Connection());
    rows.SetSQL(fQry->Provider().AdjustQueryString("SELECT Count(*) FROM (" + join_lines(lines) + ") AS rows_of_page"));
    rows.Open();
    const long long records = rows.Eof() ? 0 : rows.Fields(0).AsInteger();
    // The 1 is the title row, so a sheet of Max_Excel_Rows rows takes one record fewer than that.
    if (records + 1 > Max_Excel_Rows) {
      Zardoz_Error(Format_Text("%s: The maximum number of Excel rows (%d) has been exceeded.", name, Max_Excel_Rows));
      return;
    }
  }
  fQry->Open();
  const int count = fQry->GetRecordCount();
  TDbQuery& query = fQry->Query();
  for (int i = 0; i < query.FieldCount(); ++i)
    check_cell(worksheet_write_string(sheet, 0, static_cast<lxw_col_t>(i), query.Fields(i).FieldName().c_str(), nullptr),
               name);
  lxw_row_t row = 0;
  for_each_record(count, [&](TDbQuery& record) {
    // Raised before the cells are written: row 0 holds the titles and the first record goes to row
    // 1.
    ++row;
    for (int i = 0; i < record.FieldCount(); ++i) {
      TDbField& field = record.Fields(i);
      if (field.IsNull()) continue;
      const auto column = static_cast<lxw_col_t>(i);
      const TDbFieldType type = field.DataType();
      if (is_memo(type)) {
        // A memo stays in one wrapped cell here, where the text writer splits it into rows. Excel
        // breaks lines at '\n', so the '\r' of each pair is erased. A text beyond Excel's 32767
        // characters is refused by the library and ends the export through check_cell.
        std::string text = Trim_Text(field.AsString());
        for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at)) text.erase(at, 1);
        check_cell(worksheet_write_string(sheet, row, column, text.c_str(), m->wrap_format), name);
      } else if (is_float(type)) {
        check_cell(worksheet_write_number(sheet, row, column, adjusted_float(field), nullptr), name);
      } else if (type == TDbFieldType::ftInteger) {
        // The cell takes a double, which holds whole numbers exactly up to 2^53.
        check_cell(worksheet_write_number(sheet, row, column, static_cast<double>(field.AsInteger()), nullptr), name);
      } else if (type == TDbFieldType::ftBoolean) {
        check_cell(worksheet_write_boolean(sheet, row, column, field.AsBoolean(), nullptr), name);
      } else if (type == TDbFieldType::ftDateTime) {
        // The date goes in as its day number; without date_format the cell would show the bare
        // number.
        check_cell(worksheet_write_number(sheet, row, column, field.AsDateTime(), m->date_format), name);
      } else {
        check_cell(worksheet_write_string(sheet, row, column, field.AsString().c_str(), nullptr), name);
      }
    }
    return true;
  });
  fQry->Close();
}

void TExcelWriter::write_two_rows(const std::string& name, const std::vector<std::string>& titles,
                                  const std::vector<double>& values, const std::vector<bool>& integers,
                                  const std::vector<std::string>& texts) {
  lxw_worksheet* sheet = sheet_named(name);
  // Rows are written in order: the sheet streams each row to the file.
  for (std::size_t i = 0; i < titles.size(); ++i)
    check_cell(worksheet_write_string(sheet, 0, static_cast<lxw_col_t>(i), titles[i].c_str(), nullptr), name);
  // A filled text wins over the number of the same column. `titles` sets the width, so `values`
  // and `integers` must be at least as long, while `texts` may be shorter or empty, as for the
  // dimensions.
  for (std::size_t i = 0; i < titles.size(); ++i) {
    const auto column = static_cast<lxw_col_t>(i);
    if (i < texts.size() && !texts[i].empty())
      check_cell(worksheet_write_string(sheet, 1, column, texts[i].c_str(), nullptr), name);
    else
      check_cell(worksheet_write_number(sheet, 1, column,
                                        integers[i] ? static_cast<double>(static_cast<long long>(values[i])) : values[i],
                                        nullptr),
                 name);
  }
}

void TExcelWriter::WriteDimPage(const TOutfo& d) {
  const std::vector<double> values = {d.X_Min,   d.X_Max,   d.x_spacing, d.Y_Min,   d.Y_Max,   d.y_spacing,
                                      d.Z_Min,   d.Z_Max,   d.z_spacing, static_cast<double>(d.x_nodes),
                                      static_cast<double>(d.y_nodes), static_cast<double>(d.z_nodes)};
  std::vector<bool> integers(12, false);
  integers[9] = integers[10] = integers[11] = true;
  write_two_rows("Dimensions", dimension_titles, values, integers, {});
}

void TExcelWriter::WriteUnitsPg(const TExportUnits& u) {
  // The blank texts at index 2 to 6 let the numbers of `values` through; in the other columns the
  // unit's name is written and the 0 there is not used.
  const std::vector<std::string> texts = {Units_To_Name(u.CoordType), Units_To_Name(u.ZUnits), "", "", "", "", "",
                                          Units_To_Name(u.Area), Units_To_Name(u.Volume), Units_To_Name(u.Mass)};
  const std::vector<double> values = {0, 0, u.LcsLon, u.LcsLat, static_cast<double>(u.SPCZone),
                                      static_cast<double>(u.UTMDatum), static_cast<double>(u.UTMZone), 0, 0, 0};
  const std::vector<bool> integers = {false, false, false, false, true, true, true, false, false, false};
  write_two_rows("Unit System", unit_titles, values, integers, texts);
}

void TExcelWriter::EndDoc() {
  if (!m->workbook) return;
  const lxw_error error = workbook_close(m->workbook);
  // workbook_close frees the workbook even when it fails. The pointer is cleared before the result
  // is looked at, or the destructor would free it a second time.
  m->workbook = nullptr;
  if (error != LXW_NO_ERROR) {
    // The target has not been touched yet, so an older workbook of that name survives the failure.
    m->file->Discard();
    m->file.reset();
    throw EOsError("Unable to write " + m->target + ": " + lxw_strerror(error));
  }
  // The target gets its content here, and the file object is released before the desktop program
  // opens it.
  m->file->Commit();
  m->file.reset();
  if (fEditFile && !Batch_Mode) platform::Open_With_Default_Application(m->target);
}
