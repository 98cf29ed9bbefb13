/*
 * Exports one borehole table as delimited text with a column for each track.
 * Export_Borehole_Table_To_Text picks an exporter class by kind, fills in its options and calls
 * WriteAllData, which loads the tracks once and lets Write_Borehole add the lines of each
 * borehole. The subclasses differ only in table, key columns and whether units exist; the queries
 * are built from those three. The whole text is collected in memory and saved at the end, so a
 * declined, cancelled or empty run leaves an existing file as it was.
 */
#include "borehole_outputs/borehole_table_export.h"

#include <filesystem>

#include "coords/units.h"
#include "platform/errors/ov_error.h"
#include "core/file_utilities.h"
#include "core/output_contents.h"
#include "core/safe_save.h"
#include "core/zardoz.h"
#include "commands/command_run.h"
#include "database/dm.h"
#include "database/missing_data.h"
#include "core/db/db_query.h"

namespace borehole_table_export_detail {

// The search goes on behind the inserted text, so doubling a quote does not find its own result
// again: in a"b the match is at 1 and the next search starts at 3. The searched text must not be
// empty, because it would match everywhere and the loop would not end.
std::string Replace_All(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

// One field of a line. Free text (interval and point texts, borehole and
// track names, dates when the delimiter is a blank) may hold the delimiter,
// a double quote or a line break, which would split the field or the line
// and shift every column after it; such a field is enclosed in double
// quotes with its own quotes doubled, the form spreadsheet and CSV readers
// take apart again. Other fields are written as they are.
std::string Field(const std::string& text, char delimiter) {
  // With a comma as delimiter, Sand, "fine" becomes "Sand, ""fine""", while plain Sand passes
  // unchanged.
  if (text.find_first_of(std::string{delimiter, '"', '\r', '\n'}) == std::string::npos) return text;
  return '"' + Replace_All(text, "\"", "\"\"") + '"';
}

}  // namespace borehole_table_export_detail

// Keeps a reference to the connection, which therefore has to outlive the exporter.
TCustomExportGeoData::TCustomExportGeoData(TDbConnection& connection) : fConn(connection) {}
TCustomExportGeoData::~TCustomExportGeoData() = default;

std::string TCustomExportGeoData::Data_Kind() const {
  return fTrackType == dttIData   ? "interval data"
         : fTrackType == dttIText ? "interval text"
         : fTrackType == dttPData ? "point data"
         : fTrackType == dttPText ? "point text"
                                  : "time data";
}

std::string TCustomExportGeoData::No_Rows_Reason() const {
  const std::string what = Data_Kind();
  if (!AllLogs) return BhId > 0 ? "the current borehole has no " + std::string(what) : "no borehole is current";
  const std::string reason = Missing_Data_Reason({Table(), what, "", -1, ""});
  return reason.empty() ? "no borehole to export has " + std::string(what) : reason;
}

// The name is also the stem for the type table and its key: "Point" leads to PointType and
// PointTypeId. A new track type needs tables that follow this pattern.
std::string TCustomExportGeoData::Table() const {
  switch (fTrackType) {
    case dttIData:
      return "Interval";
    case dttIText:
      return "IText";
    case dttPData:
      return "Point";
    case dttPText:
      return "PText";
    case dttTData:
      return "TmInterval";
    default:
      throw EOvError("Cannot export for an unknown table type.");
  }
}

// Splits fDepthName at comma plus blank, so "Depth1, Depth2, SampleDate" gives three names and
// "Depth" gives one. The same string goes into the SQL and the title line, so the separator has to
// stay exactly that.
std::vector<std::string> TCustomExportGeoData::Depth_Columns() const {
  std::vector<std::string> columns;
  std::string rest = fDepthName;
  for (std::size_t at; (at = rest.find(", ")) != std::string::npos; rest = rest.substr(at + 2))
    columns.push_back(rest.substr(0, at));
  columns.push_back(rest);
  return columns;
}

// The inner join keeps only types that have at least one row in the table, in any borehole. The
// borehole is not part of the condition, so the columns are the same for all boreholes of the
// file, and a track can be blank throughout one of them.
std::string TCustomExportGeoData::Build_Titles_Query() const {
  const std::string t = Table();
  return "SELECT DISTINCT pt." + t + "TypeId, [Name]" + (fHasUnits ? ", [Units]" : "") + "  FROM [" + t +
         "Type] pt INNER JOIN [" + t + "] p ON pt." + t + "TypeId=p." + t + "TypeId  ORDER BY [Name]";
}

// Works in two passes. The first writes a line with name and keys for each distinct depth; the
// second goes through the tracks and appends exactly one field per track to each of those lines.
// The tracks are taken in the order of the title line, which keeps values under their headings.
void TCustomExportGeoData::Write_Borehole(std::int32_t bh_id, const std::string& name,
                                          std::vector<std::string>& lines) {
  const std::string t = Table();
  const std::string d(1, Delimiter);
  const std::size_t key_count = Depth_Columns().size();
  TDbQuery depths(fConn);
  depths.SetSQL("SELECT DISTINCT " + fDepthName + " FROM [" + t + "] WHERE BhId = :BhId ORDER BY " + fDepthName);
  depths.ParamByName("BhId").Value = TDbValue::Integer(bh_id);
  depths.Open();
  std::vector<std::vector<double>> keys;
  // The list may already hold the two title lines. Then first_line is 2, and key 0 belongs to
  // lines[2].
  const std::size_t first_line = lines.size();
  for (; !depths.Eof(); depths.Next()) {
    std::string line = borehole_table_export_detail::Field(name, Delimiter);
    std::vector<double> values;
    for (std::size_t k = 0; k < key_count; ++k) {
      TDbField& field = depths.Fields(static_cast<int>(k));
      line += d + borehole_table_export_detail::Field(field.AsString(), Delimiter);
      // The text is for the file, the number for matching. Dates are taken as numbers too, so one
      // comparison serves all key columns.
      values.push_back(field.DataType() == TDbFieldType::ftDateTime ? field.AsDateTime() : field.AsFloat());
    }
    lines.push_back(line);
    keys.push_back(values);
  }
  TDbQuery data(fConn);
  data.SetSQL("SELECT " + fDepthName + ", Value FROM [" + t + "]\r\n  WHERE BhId = :BhId AND " + t +
              "TypeId = :Id\r\n  ORDER BY " + fDepthName);
  // One prepared query is reopened with each track's id.
  for (const TTrack& track : m_tracks) {
    data.Close();
    data.ParamByName("BhId").Value = TDbValue::Integer(bh_id);
    data.ParamByName("Id").Value = TDbValue::Integer(track.id);
    data.Open();
    std::size_t line = 0;
    // Walks keys and track rows together, both in the same sort order. With point depths 5, 10 and
    // 15 and a single row at 10, the line for 5 gets an empty field, the line for 10 gets the
    // value, and the data ends; the loop below then fills the line for 15.
    while (!data.Eof() && line < keys.size()) {
      bool greater = false, smaller = false;
      for (std::size_t k = 0; k < key_count; ++k) {
        TDbField& field = data.Fields(static_cast<int>(k));
        const double value = field.DataType() == TDbFieldType::ftDateTime ? field.AsDateTime() : field.AsFloat();
        if (value > keys[line][k]) greater = true;
        if (value < keys[line][k]) smaller = true;
      }
      if (greater) {
        lines[first_line + line++] += d;
      } else if (!smaller) {
        // A null value still takes up its field, so the columns stay aligned, but it does not
        // count as exported data.
        if (!data.FieldByName("Value").IsNull()) ++m_values;
        lines[first_line + line++] +=
            d + borehole_table_export_detail::Field(data.FieldByName("Value").AsString(), Delimiter);
        data.Next();
      } else {
        // A second row at a depth already filled is passed over.
        data.Next();
      }
    }
    // Lines deeper than the track's last row still need their empty field, or the next track would
    // move one column to the left.
    for (; line < keys.size(); ++line) lines[first_line + line] += d;
  }
}

// Returns true also when there was nothing to export: the reason is reported and no file is
// written. The tracks and the value count are not reset, so an exporter object serves one call.
bool TCustomExportGeoData::WriteAllData() {
  const std::string d(1, Delimiter);
  TDbQuery titles(fConn);
  titles.SetSQL(Build_Titles_Query());
  TDbQuery boreholes(fConn);
  std::string sql = "SELECT [BhId], [Name] FROM [Location]";
  if (AllLogs && Enabled) {
    sql += " WHERE [Enabled] = :bval";
  } else if (!AllLogs && BhId > 0) {
    sql += " WHERE [BhId] = " + std::to_string(BhId);
  }
  sql += "  ORDER BY [Name]";
  boreholes.SetSQL(sql);
  // The parameter exists only if the clause above was added, so both conditions have to stay the
  // same.
  if (AllLogs && Enabled) boreholes.ParamByName("bval").Value = TDbValue::Boolean(true);

  const std::string path = (std::filesystem::path(Dir) / Filename).string();
  std::error_code ec;
  if (std::filesystem::exists(path, ec)) {
    if (ConfirmReplace) {
      if (!ConfirmReplace(path)) return false;
    } else if (Zardoz_Get_Batch_Mode()) {
      // A script's reader still learns which of its outputs was replaced.
      Zardoz_Echo_Message(mtConfirmation, "Overwrite?: The file \"" + path + "\" exists, delete it? (answered Yes)");
    }
  }
  boreholes.Open();
  const int total = boreholes.RecordCount();
  int done = 0;
  std::string text;
  bool titles_written = false;
  std::size_t data_lines = 0;
  for (; !boreholes.Eof();) {
    const std::int32_t id = static_cast<std::int32_t>(boreholes.FieldByName("BhId").AsInteger());
    const std::string name = boreholes.FieldByName("Name").AsString();
    // True only for the first borehole, as the query stays open afterwards. Loading the tracks
    // again would append every column a second time.
    if (!titles.Active()) {
      titles.Open();
      for (; !titles.Eof(); titles.Next())
        m_tracks.push_back({titles.Fields(0).AsInteger(), titles.FieldByName("Name").AsString(),
                            fHasUnits ? titles.FieldByName("Units").AsString() : std::string()});
    }
    if (!m_tracks.empty()) {
      std::vector<std::string> lines;
      if (IncludeTitles && !titles_written) {
        // The second title line starts with an empty field under "Bore" and has no unit under
        // SampleDate. With commas, unit ft and one track Fe in ppm, the lines are
        // Bore,Depth1,Depth2,SampleDate,Fe and ,ft,ft,,ppm.
        std::string line1 = "Bore" + d + borehole_table_export_detail::Replace_All(fDepthName, ", ", d);
        std::string line2;
        const std::vector<std::string> columns = Depth_Columns();
        for (std::size_t k = 0; k < columns.size(); ++k)
          line2 += d + (columns[k] == "SampleDate" ? std::string() : DepthUnit);
        for (const TTrack& track : m_tracks) {
          line1 += d + borehole_table_export_detail::Field(track.name, Delimiter);
          line2 += d + borehole_table_export_detail::Field(track.units, Delimiter);
        }
        lines.push_back(line1);
        lines.push_back(line2);
        titles_written = true;
      }
      // Title lines are excluded from the count: 42 lines with 2 titles add 40. Otherwise a file
      // of titles alone would pass the test for no data.
      const std::size_t titles_only = lines.size();
      Write_Borehole(id, name, lines);
      data_lines += lines.size() - titles_only;
      for (const std::string& line : lines) text += line + "\r\n";
    }
    boreholes.Next();
    // The cursor has already moved on, so the message names the borehole that is handled next.
    if (!boreholes.Eof()) Zardoz_Show_Line("Working on " + boreholes.FieldByName("Name").AsString());
    Zardoz_Progress(++done, total);
    if (Zardoz_Cancelled) return false;
  }
  // The column titles alone are no export; the command says why instead.
  if (data_lines == 0) {
    Report_No_Data(No_Rows_Reason());
    return true;
  }
  // Depths without one value are no export either.
  if (m_values == 0) {
    const std::string reason = Missing_Data_Reason({Table(), Data_Kind(), "", -1, "Value"});
    Report_No_Data(!reason.empty() ? reason : "every value is null (" + Data_Kind() + ")");
    return true;
  }
  try {
    Save_File_Safely(path, text);
  } catch (const std::exception& failure) {
    Zardoz_Error(std::string("The file maybe open, close it and try again.\r\r") + failure.what());
    return false;
  }
  // Opening the file needs a program window, so a run without one ignores ViewFile.
  if (ViewFile && Program_Window_Present()) Open_Document(path);
  return true;
}

TExportPoints::TExportPoints(TDbConnection& connection) : TCustomExportGeoData(connection) {
  fTrackType = dttPData;
  fDepthName = "Depth";
}
// The base constructor runs first and sets point data with "Depth"; this one then replaces the
// track type and keeps the key column. Without units the titles query does not ask for a Units
// column.
TExportPText::TExportPText(TDbConnection& connection) : TExportPoints(connection) {
  fTrackType = dttPText;
  fHasUnits = false;
}
TExportIntervals::TExportIntervals(TDbConnection& connection) : TCustomExportGeoData(connection) {
  fTrackType = dttIData;
  fDepthName = "Depth1, Depth2";
}
TExportIText::TExportIText(TDbConnection& connection) : TExportIntervals(connection) {
  fTrackType = dttIText;
  fHasUnits = false;
}
// The date is a third key, so samples from the same interval on different dates get lines of their
// own.
TExportTmIntervals::TExportTmIntervals(TDbConnection& connection) : TExportIntervals(connection) {
  fTrackType = dttTData;
  fDepthName = "Depth1, Depth2, SampleDate";
}

bool Export_Borehole_Table_To_Text(int kind, int export_all_logs, const TText_Export_Options& text,
                                   const TConfirmReplace& confirm_replace) {
  // Tested before the connection, so a wrong kind raises even with no project open. It also
  // guarantees that the default branch below means kind 5.
  if (kind < 1 || kind > 5) throw EOvError("Cannot export for an unknown table type.");
  if (!dm || !dm->Connected()) {
    Zardoz_Error("No project database is open.");
    return false;
  }
  const int current = dm->current_log();
  std::unique_ptr<TCustomExportGeoData> exporter;
  switch (kind) {
    case 1:
      exporter = std::make_unique<TExportIntervals>(dm->ADOConnection1);
      break;
    case 2:
      exporter = std::make_unique<TExportIText>(dm->ADOConnection1);
      break;
    case 3:
      exporter = std::make_unique<TExportPoints>(dm->ADOConnection1);
      break;
    case 4:
      exporter = std::make_unique<TExportPText>(dm->ADOConnection1);
      break;
    default:
      exporter = std::make_unique<TExportTmIntervals>(dm->ADOConnection1);
      break;
  }
  const int which = export_all_logs;
  exporter->BhId = which == 1 && current > 0 ? current : 0;
  exporter->AllLogs = which > 1;
  exporter->Enabled = which == 2;
  // The path is split here and joined again in WriteAllData; a bare file name gives an empty
  // directory.
  const std::filesystem::path file = text.REPORT_NAME;
  exporter->Dir = file.parent_path().string();
  exporter->Filename = file.filename().string();
  exporter->Delimiter = text.DELIMITER;
  exporter->IncludeTitles = text.INCLUDE_COLUMN_TITLES;
  exporter->ViewFile = text.EDIT_FILE;
  exporter->ConfirmReplace = confirm_replace;
  exporter->DepthUnit = Unit_Table[dm->ZUnits()].Name;
  return exporter->WriteAllData();
}
