#include "import_export/log_imports/log_cpt_imports.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "core/date_time.h"
#include "core/errors/ov_error.h"
#include "core/format_settings.h"
#include "core/format_text.h"
#include "core/loop_progress.h"
#include "core/text_conversions.h"
#include "core/text_file_reader.h"
#include "core/text_utilities.h"
#include "core/zardoz.h"
#include "import_export/readers/read_refusal.h"
#include "database/client_dataset.h"
#include "database/data_track_type.h"
#include "database/dict_data.h"
#include "database/dm.h"
#include "database/type_table_transfer.h"
#include "import_export/import_layer/type_styles.h"
#include "platform/db/db_command.h"
#include "platform/db/db_error.h"
#include "platform/db/db_query.h"
#include "platform/text_lines.h"

namespace {

bool Blank_Line(std::string_view line) { return Trim_View(line).empty(); }

// The text after the first ":" of a header line, trimmed.
std::string Header_Value(const std::string& line) {
  const std::size_t colon = line.find(':');
  return colon == std::string::npos ? std::string() : Trim_Text(std::string_view(line).substr(colon + 1));
}

// Rows are written in one transaction; the gauge moves and a cancel stops
// the run (and so undoes it) every few hundred rows.
void Step(std::size_t done, std::size_t total) {
  if (done % 256 == 0 || done == total) Zardoz_Step(static_cast<double>(done), static_cast<double>(total));
}

int Starting_Row(int option) { return option <= 0 ? 8 : option; }

std::string Line_Count_Text(std::size_t count) {
  return Integer_To_Grouped_Text(static_cast<long long>(count));
}

// Lines of the file the reader will read, read before anything is changed.
struct TFugroLine {
  double depth, tip, sleeve, f_ratio, piezo;
  std::string soil;
};

// A file that gives no line (its first data line without a soil
// description, or none after the header) is refused: it would only take the
// borehole's rows.
std::vector<TFugroLine> Read_Fugro_Lines(const std::string& file, int starting_row) {
  TFugro reader(file);
  reader.start_row = Starting_Row(starting_row);
  std::vector<TFugroLine> lines;
  while (reader.NextBlock())
    lines.push_back({reader.depth, reader.tip, reader.sleeve, reader.f_ratio, reader.piezo, reader.soil});
  if (lines.empty())
    throw EOvError(Format_Text("The file %s holds no data line with a soil description after line %d.", file,
                               reader.start_row));
  return lines;
}

std::vector<int> Existing_Point_Types(TDbConnection& connection) {
  TDbQuery types(connection);
  types.SetSQL("SELECT [PointTypeId] FROM [PointType] ORDER BY [PointTypeId]");
  types.Open();
  std::vector<int> ids;
  for (; !types.Eof(); types.Next()) ids.push_back(static_cast<int>(types.Fields(0).AsInteger()));
  return ids;
}

}  // namespace

// --- TFugro ------------------------------------------------------------------------------

TFugro::TFugro(const std::string& file_name) { Set_Filename(file_name); }

void TFugro::Set_Filename(const std::string& file_name) {
  if (file_name == fFilename && !fFilename.empty()) return;
  fLines.clear();
  fFileIsOpen = false;
  fEOF = false;
  fFilename = file_name;
  start_row = 8;
  Date = 0;
  JobNumber.clear();
  CptNumber.clear();
  soil.clear();
  depth = tip = sleeve = f_ratio = piezo = 0;
  fNext = 0;
  fLineNumber = 0;
}

void TFugro::OpenFile() {
  Check_Import_File(fFilename);
  fLines = Read_Text_File_Lines(fFilename);
  fEOF = false;
  Date = 0;
  JobNumber.clear();
  CptNumber.clear();
  if (!fLines.empty()) {
    // A date such as 12-03-2021 is read with the user's date separator in
    // place of each "-", in the order of the user's short date format.
    std::string date = Header_Value(fLines[0]);
    const TFormatSettings& settings = Local_Format_Settings();
    std::string with_separator;
    for (char c : date) {
      if (c == '-')
        with_separator += settings.DateSeparator;
      else
        with_separator += c;
    }
    double value = 0;
    if (!with_separator.empty() && Try_Text_To_DateTime_Settings(with_separator, settings, value)) Date = value;
  }
  if (fLines.size() > 1) JobNumber = Header_Value(fLines[1]);
  if (fLines.size() > 2) CptNumber = Header_Value(fLines[2]);
  fNext = static_cast<std::size_t>(std::max(start_row, 0));
  fFileIsOpen = true;
}

bool TFugro::NextBlock() {
  if (fEOF) return false;
  if (!fFileIsOpen) OpenFile();
  // Blank lines between data lines are passed over, as the numbers are read
  // across line ends.
  while (fNext < fLines.size() && Blank_Line(fLines[fNext])) ++fNext;
  if (fNext >= fLines.size()) {
    fEOF = true;
    soil.clear();
    return false;
  }
  fLineNumber = fNext + 1;
  const std::string_view line = fLines[fNext++];
  double numbers[5] = {};
  std::size_t at = 0;
  for (int k = 0; k < 5; ++k) {
    while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
    const std::size_t start = at;
    while (at < line.size() && line[at] != ' ' && line[at] != '\t') ++at;
    const std::string piece(line.substr(start, at - start));
    static const char* const names[] = {"depth", "tip", "sleeve", "friction ratio", "pore pressure"};
    TRefusalList refusal(fFilename);
    if (piece.empty()) {
      refusal.Add(static_cast<long long>(fLineNumber), static_cast<long long>(start) + 1, names[k], {},
                  "is missing: the line holds " + std::to_string(k) + " of its five numbers");
      refusal.Refuse();
    }
    if (!Try_Val_Double(piece, numbers[k])) {
      refusal.Add(static_cast<long long>(fLineNumber), static_cast<long long>(start) + 1, names[k], piece,
                  "is not a number");
      refusal.Refuse();
    }
  }
  depth = numbers[0];
  tip = numbers[1];
  sleeve = numbers[2];
  f_ratio = numbers[3];
  piezo = numbers[4];
  soil = Trim_Text(line.substr(at));
  std::size_t rest = fNext;
  while (rest < fLines.size() && Blank_Line(fLines[rest])) ++rest;
  fEOF = rest >= fLines.size();
  return !soil.empty();
}

// --- COLOG ---------------------------------------------------------------------------------

std::vector<double> Parse_Colog_Line(std::string_view line, const TFormatSettings& settings,
                                     std::vector<std::size_t>* columns) {
  std::vector<double> values;
  std::size_t at = 0;
  while (values.size() < Colog_Max_Values) {
    while (at < line.size() && line[at] == ' ') ++at;
    const std::size_t start = at;
    while (at < line.size() && line[at] != ' ') ++at;
    // Only a piece with a blank after it is a value.
    if (at >= line.size() || at == start) break;
    double value = 0;
    if (!Try_Text_To_Real_Settings(std::string(line.substr(start, at - start)), settings, value))
      value = Colog_No_Value;
    values.push_back(value);
    if (columns) columns->push_back(start + 1);
  }
  return values;
}

std::vector<int> Colog_Track_List(Tdm& project, TdmDict* dictionary) {
  struct TType {
    int Id;
    std::string Name;
    bool Visible;
    TDbValue SortOrder;
  };
  std::vector<TType> types;
  {
    TDbQuery query(project.ADOConnection1);
    query.SetSQL("SELECT [PointTypeId], [Name], [Visible], [SortOrder] FROM [PointType] ORDER BY [Name]");
    query.Open();
    for (; !query.Eof(); query.Next())
      types.push_back({static_cast<int>(query.Fields(0).AsInteger()), query.Fields(1).AsString(),
                       query.Fields(2).IsNull() || query.Fields(2).AsBoolean(), query.Fields(3).Value()});
  }
  auto type_of_column = [&](const std::string& field) -> const TType* {
    for (const TType& type : types)
      if (Texts_Equal(field, type.Name, false)) return &type;
    // The P-Data page names a track's column after the type's letters and digits.
    for (const TType& type : types)
      if (Texts_Equal(field, Strip_To_Alphanumeric(type.Name), false)) return &type;
    return nullptr;
  };

  std::vector<int> tracks;
  if (dictionary) {
    try {
      dictionary->PositionCdTabSheet("Point");
      TClientDataSet& columns = dictionary->cdTabColumn;
      const std::int64_t tab = dictionary->cdTabSheet.FieldByName("TabId").AsInteger();
      for (; !columns.Eof() && columns.FieldByName("TabId").AsInteger() == tab; columns.Next()) {
        if (!columns.FieldByName("Visible").AsBoolean()) continue;
        const std::string field = columns.FieldByName("FieldName").AsString();
        bool fixed = false;
        for (const char* name : {"Depth", "X", "Y", "Z"}) fixed = fixed || Texts_Equal(field, name, false);
        if (fixed) continue;
        if (const TType* type = type_of_column(field)) tracks.push_back(type->Id);
      }
    } catch (const EDbError&) {
      // A dictionary without a "Point" sheet lists no column.
    }
  }
  if (!tracks.empty()) return tracks;

  // The order of the P-Data page before anyone moved its columns: by the
  // types' sort order (types without one first), then by name.
  std::vector<TType> visible;
  for (const TType& type : types)
    if (type.Visible) visible.push_back(type);
  std::stable_sort(visible.begin(), visible.end(), [](const TType& a, const TType& b) {
    if (a.SortOrder.IsNull() || b.SortOrder.IsNull()) return a.SortOrder.IsNull() && !b.SortOrder.IsNull();
    return a.SortOrder.AsFloat() < b.SortOrder.AsFloat();
  });
  for (const TType& type : visible) tracks.push_back(type.Id);
  return tracks;
}

TLogImportResult Import_Colog_Point_Data(Tdm& project, TdmDict* dictionary, int BhId, const TCologImportOptions& o) {
  Zardoz_Show_Line("Reading data from " + o.Input_File + " ...");
  Check_Import_File(o.Input_File);
  const std::vector<std::string> lines = Read_Text_File_Lines(o.Input_File);
  const TFormatSettings& settings = Local_Format_Settings();
  TLogImportResult result;

  // Each sample's values, one after the other; the depth first. A depth or
  // reading that is no number refuses the file: it would be stored as the
  // missing value, or its line lost, without a word.
  std::vector<double> values;
  std::vector<std::size_t> starts;
  std::size_t most = 0;
  TRefusalList refusals(o.Input_File);
  std::vector<std::size_t> columns;
  for (std::size_t i = static_cast<std::size_t>(std::max(o.Header_Lines, 0)); i < lines.size(); ++i) {
    columns.clear();
    const std::vector<double> line = Parse_Colog_Line(lines[i], settings, &columns);
    if (line.empty()) continue;
    bool whole = true;
    for (std::size_t k = 0; k < line.size(); ++k) {
      if (line[k] != Colog_No_Value) continue;
      const std::size_t first = columns[k] - 1;
      const std::size_t end = std::min(lines[i].find(' ', first), lines[i].size());
      refusals.Add(static_cast<long long>(i) + 1, static_cast<long long>(columns[k]),
                   k == 0 ? "depth" : "reading " + std::to_string(k), lines[i].substr(first, end - first),
                   "is not a number");
      whole = false;
    }
    if (!whole) continue;
    starts.push_back(values.size());
    values.insert(values.end(), line.begin(), line.end());
    most = std::max(most, line.size());
  }
  starts.push_back(values.size());
  refusals.Refuse_If_Any();

  // A file without samples is no log: it would only take the borehole's data.
  if (starts.size() < 2) throw EOvError("The file " + o.Input_File + " holds no samples.");
  const std::vector<int> tracks = Colog_Track_List(project, dictionary);
  if (tracks.empty())
    throw EOvError("The project has no visible point-data type to take the readings of " + o.Input_File + ".");
  const std::size_t samples = starts.size() - 1;
  const std::size_t readings = std::min(most > 0 ? most - 1 : 0, tracks.size());
  if (most > tracks.size() + 1)
    result.Notes.push_back(Format_Text("%d value column(s) beyond the %d point-data track(s) were not imported.",
                                       static_cast<int>(most - 1 - tracks.size()), static_cast<int>(tracks.size())));
  result.Tracks.assign(tracks.begin(), tracks.begin() + static_cast<std::ptrdiff_t>(readings));

  project.Run_In_Transaction([&] {
    TDbConnection& connection = project.ADOConnection1;
    connection.Execute("DELETE FROM [Point] WHERE [BhId] = :BhId", {{"BhId", TDbValue::Integer(BhId)}});
    TDbCommand insert(connection,
                      "INSERT INTO [Point] ([PointTypeId], [BhId], [Depth], [Value]) VALUES (:PointTypeId, :BhId, "
                      ":Depth, :Value)");
    insert.ParamByName("BhId").Value = TDbValue::Integer(BhId);
    Zardoz_Show_Line("Reversing " + Line_Count_Text(samples) + " records ...");
    // From the last sample to the first, as the file lists the log from the
    // bottom up.
    for (std::size_t done = 0; done < samples; ++done) {
      const std::size_t s = samples - 1 - done;
      const double* sample = values.data() + starts[s];
      const std::size_t count = starts[s + 1] - starts[s];
      insert.ParamByName("Depth").Value = TDbValue::Real(sample[0]);
      for (std::size_t k = 1; k <= readings; ++k) {
        double value = k < count ? sample[k] : o.Missing_Value;
        if (value < -9999) value = o.Missing_Value;
        insert.ParamByName("PointTypeId").Value = TDbValue::Integer(tracks[k - 1]);
        insert.ParamByName("Value").Value = TDbValue::Real(value);
        insert.Execute();
        ++result.Rows;
      }
      Step(done + 1, samples);
    }
  });
  if (!result.Tracks.empty()) project.CalcXYZValues(dttPData, {BhId}, result.Tracks);
  return result;
}

TLogImportResult Import_Fugro_Lithology(Tdm& project, int BhId, const TFugroLithologyOptions& o) {
  Zardoz_Show_Line("Importing data from " + o.File_Name + " ...");
  const std::vector<TFugroLine> lines = Read_Fugro_Lines(o.File_Name, o.Starting_Row);

  struct TInterval {
    std::string Soil;
    double Top, Bottom;
  };
  // One interval per run of equal descriptions: a run ends midway to the
  // next run's first depth, the last run at the last depth read.
  std::vector<TInterval> intervals;
  for (std::size_t i = 0; i < lines.size();) {
    std::size_t last = i;
    while (last + 1 < lines.size() && lines[last + 1].soil == lines[i].soil) ++last;
    const double top = intervals.empty() ? 0.0 : intervals.back().Bottom;
    const double bottom =
        last + 1 < lines.size() ? (lines[last].depth + lines[last + 1].depth) / 2 : lines[last].depth;
    intervals.push_back({lines[i].soil, top, bottom});
    i = last + 1;
  }

  TLogImportResult result;
  project.Run_In_Transaction([&] {
    TDbConnection& connection = project.ADOConnection1;
    std::vector<std::pair<std::string, int>> types;
    {
      TDbQuery query(connection);
      query.SetSQL("SELECT [LithTypeId], [Name] FROM [LithType] ORDER BY 2");
      query.Open();
      for (; !query.Eof(); query.Next())
        types.emplace_back(query.Fields(1).AsString(), static_cast<int>(query.Fields(0).AsInteger()));
    }
    const TNewTypeStyles styles;
    std::unique_ptr<TDbQuery> lith_types;
    auto find = [&](const std::string& name) -> std::optional<int> {
      for (const auto& [type, id] : types)
        if (Texts_Equal(type, name, false)) return id;
      return std::nullopt;
    };
    connection.Execute("DELETE FROM [Lithology] WHERE [BhId] = :BhId", {{"BhId", TDbValue::Integer(BhId)}});
    TDbCommand insert(connection,
                      "INSERT INTO [Lithology] ([BhId], [LithTypeId], [Depth1], [Depth2]) VALUES (:BhId, "
                      ":LithTypeId, :Depth1, :Depth2)");
    insert.ParamByName("BhId").Value = TDbValue::Integer(BhId);
    for (std::size_t k = 0; k < intervals.size(); ++k) {
      const TInterval& interval = intervals[k];
      std::optional<int> type = find(interval.Soil);
      if (!type) {
        // A soil new to the project gets a pattern and colour of its own, as
        // every other import gives its new types, so that sections and
        // models tell it from the others.
        if (!lith_types) {
          lith_types = std::make_unique<TDbQuery>(connection);
          lith_types->SetSQL("SELECT * FROM [LithType]");
          lith_types->Open();
        }
        const pattern_rec style = styles.Next(*lith_types);
        // Its G value follows the largest, as the block imports number theirs.
        double largest = 0;
        for (lith_types->First(); !lith_types->Eof(); lith_types->Next())
          if (!lith_types->FieldByName("GValue").IsNull())
            largest = std::max(largest, lith_types->FieldByName("GValue").AsFloat());
        lith_types->Append();
        Write_Geo_Type_Fields(*lith_types, interval.Soil, style, 100, 1.0, largest + 1);
        lith_types->Post();
        TDbQuery added(connection);
        added.SetSQL("SELECT MAX([LithTypeId]) FROM [LithType] WHERE [Name] = :Name");
        added.ParamByName("Name").Value = TDbValue::Text(interval.Soil);
        added.Open();
        if (added.Eof() || added.Fields(0).IsNull())
          throw EDbError("Geo type incorrectly added, could not be indexed. [" + interval.Soil + "]");
        type = static_cast<int>(added.Fields(0).AsInteger());
        types.emplace_back(interval.Soil, *type);
      }
      insert.ParamByName("LithTypeId").Value = TDbValue::Integer(*type);
      insert.ParamByName("Depth1").Value = TDbValue::Real(interval.Top);
      insert.ParamByName("Depth2").Value = TDbValue::Real(interval.Bottom);
      insert.Execute();
      ++result.Rows;
      Step(k + 1, intervals.size());
    }
  });
  project.CalcXYZValues("Lithology", {BhId});
  return result;
}

TLogImportResult Import_Fugro_Point_Data(Tdm& project, int BhId, const TFugroPointOptions& o) {
  static const char* const names[] = {"Tip", "Sleeve", "Friction ratio", "Pore pressure"};
  TLogImportResult result;
  Zardoz_Show_Line("Importing data from " + o.File_Name + " ...");
  const std::vector<int> existing = Existing_Point_Types(project.ADOConnection1);
  struct TChosen {
    TFugroReading Reading;
    int Track;
  };
  std::vector<TChosen> chosen;
  for (int k = frTip; k <= frPiezo; ++k) {
    if (!o.Include[k]) continue;
    if (std::find(existing.begin(), existing.end(), o.Track[k]) == existing.end()) {
      result.Notes.push_back(Format_Text("%s data not imported: point-data type %d does not exist.", names[k],
                                         o.Track[k]));
      continue;
    }
    for (const TChosen& other : chosen)
      if (other.Track == o.Track[k])
        throw EOvError(Format_Text("%s and %s data cannot go into the same point-data type (%d).",
                                   names[other.Reading], names[k], o.Track[k]));
    chosen.push_back({static_cast<TFugroReading>(k), o.Track[k]});
    result.Tracks.push_back(o.Track[k]);
  }
  const std::vector<TFugroLine> lines = Read_Fugro_Lines(o.File_Name, o.Starting_Row);
  if (chosen.empty()) return result;

  project.Run_In_Transaction([&] {
    TDbConnection& connection = project.ADOConnection1;
    for (const TChosen& c : chosen)
      connection.Execute("DELETE FROM [Point] WHERE [BhId] = :BhId AND [PointTypeId] = :PointTypeId",
                         {{"BhId", TDbValue::Integer(BhId)}, {"PointTypeId", TDbValue::Integer(c.Track)}});
    TDbCommand insert(connection,
                      "INSERT INTO [Point] ([PointTypeId], [BhId], [Depth], [Value]) VALUES (:PointTypeId, :BhId, "
                      ":Depth, :Value)");
    insert.ParamByName("BhId").Value = TDbValue::Integer(BhId);
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const TFugroLine& line = lines[i];
      insert.ParamByName("Depth").Value = TDbValue::Real(line.depth);
      for (const TChosen& c : chosen) {
        const double value = c.Reading == frTip              ? line.tip
                             : c.Reading == frSleeve         ? line.sleeve
                             : c.Reading == frFrictionRatio ? line.f_ratio
                                                             : line.piezo;
        insert.ParamByName("PointTypeId").Value = TDbValue::Integer(c.Track);
        insert.ParamByName("Value").Value = TDbValue::Real(value);
        insert.Execute();
        ++result.Rows;
      }
      Step(i + 1, lines.size());
    }
  });
  project.CalcXYZValues(dttPData, {BhId}, result.Tracks);
  return result;
}
