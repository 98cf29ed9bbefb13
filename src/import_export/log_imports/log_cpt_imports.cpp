/*
 * Imports borehole logs from text files: COLOG logs as point data, Fugro CPT files as point data
 * or as lithology. Each import function sets up a TLogRun with its options and gives Run_Import a
 * target, which states the rules for the file's columns and writes the accepted rows. The loader's
 * scope ends before the project recalculates the borehole's XYZ values. TFugro stands apart from
 * this path: it reads the same CPT format for a caller that wants it line by line, and stores
 * nothing.
 */
#include "import_export/log_imports/log_cpt_imports.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>

#include "core/date_time.h"
#include "platform/errors/ov_error.h"
#include "core/format_settings.h"
#include "core/format_text.h"
#include "core/project_file_names.h"
#include "core/text_conversions.h"
#include "core/text_file_reader.h"
#include "core/text_utilities.h"
#include "core/zardoz.h"
#include "database/client_dataset.h"
#include "database/data_track_type.h"
#include "database/dict_data.h"
#include "database/dm.h"
#include "database/type_table_transfer.h"
#include "import_export/exchange/error_obj.h"
#include "database/project_writers/project_table_writer.h"
#include "import_export/import_layer/type_styles.h"
#include "import_export/loader/load_dm.h"
#include "core/db/db_command.h"
#include "core/db/db_error.h"
#include "core/db/db_query.h"
#include "platform/text_lines.h"

namespace {

// The text after the first ":" of a header line, trimmed.
std::string Header_Value(const std::string& line) {
  // The first colon ends the label, so a value with colons of its own stays whole. A line without
  // a colon gives an empty value, as does one that ends with it.
  const std::size_t colon = line.find(':');
  return colon == std::string::npos ? std::string() : Trim_Text(std::string_view(line).substr(colon + 1));
}

// The result is used as the number of lines to skip, so zero or a negative option means that eight
// header lines are passed over.
int Starting_Row(int option) { return option <= 0 ? 8 : option; }

std::string Line_Count_Text(std::size_t count) { return Integer_To_Grouped_Text(static_cast<long long>(count)); }

// The numbers of these files are written in the user's locale.
TImportNotation Local_Notation() {
  TImportNotation notation;
  notation.Decimal_Separator = Local_Format_Settings().DecimalSeparator;
  if (notation.Decimal_Separator.empty()) notation.Decimal_Separator = ".";
  return notation;
}

// The import log of the run, unless a caller keeps one already: every
// outcome is written to the project's ImportError.log too.
class TImportLogScope {
 public:
  TImportLogScope() {
    // An ErrorObj that exists already belongs to someone else. It is used as it is and m_owned
    // stays false, so the destructor does not take it away from its owner.
    if (ErrorObj) return;
    ErrorObj = std::make_unique<TErrorObj>(
        (std::filesystem::path(Current_Project_Folder()) / "ImportError.log").string());
    // Messages go to the file and no dialog opens, so an import can run without someone there to
    // answer.
    ErrorObj->SetMode(elmFile);
    ErrorObj->SetSuppressDlg(true);
    m_owned = true;
  }
  ~TImportLogScope() {
    if (m_owned) ErrorObj.reset();
  }
  // A copy would carry m_owned along, and the first of the two to go would close the log under the
  // other.
  TImportLogScope(const TImportLogScope&) = delete;
  TImportLogScope& operator=(const TImportLogScope&) = delete;

 private:
  bool m_owned = false;
};

// The run of one file through the layer, with the outcome as the result
// tells it.
class TLogRun {
 public:
  TLogRun(const TLogImportRun& run, const std::string& file) : m_file(file), m_options(run.Import) {
    // The notation is set in any case, while the two texts are defaults that a caller's own
    // wording overrides.
    m_options.Notation = Local_Notation();
    if (m_options.Skip_Setting.empty()) m_options.Skip_Setting = "BM_EXCHANGE SKIP_BAD_ROWS";
    if (m_options.Existing_Hint.empty())
      m_options.Existing_Hint = "BM_EXCHANGE EXISTING_DATA 1 adds the file's rows beside them, 2 replaces them.";
    // m_report points to the caller's report or to the one owned here, so the rest of the class
    // need not know which. A caller's report has to outlive this object.
    if (run.Report) {
      m_report = run.Report;
    } else {
      m_own_report = std::make_unique<TImportReport>(file);
      m_report = m_own_report.get();
    }
  }

  // Changes made through this reference count until Run is called, which is how the import
  // functions set the lines to skip.
  TImportOptions& Options() { return m_options; }
  TImportReport& Report() { return *m_report; }

  // A refusal before the file is read (a choice of tracks that cannot be).
  TLogImportResult Refuse(const std::string& reason) {
    m_report->Nothing_Imported(reason);
    TLogImportResult result;
    result.Reason = reason;
    return result;
  }

  TLogImportResult Run(const char* format, TImportTarget& target, TdmLoad& loader) {
    const TImportOutcome outcome = Run_Import(Import_Format(format), m_file, target, m_options, loader, *m_report);
    // Notes and Tracks stay empty here. The import functions fill them in after Run, as a value
    // put there earlier would be lost when the result is assigned.
    TLogImportResult result;
    result.Imported = outcome.Imported;
    result.Cancelled = outcome.Cancelled;
    result.Reason = outcome.Reason;
    result.Rows = outcome.Rows_Written;
    return result;
  }

 private:
  // Declared first, so that the log is opened before the other members are made and closed after
  // they are gone.
  TImportLogScope m_log;
  std::string m_file;
  TImportOptions m_options;
  std::unique_ptr<TImportReport> m_own_report;
  TImportReport* m_report = nullptr;
};

std::string Borehole_Name(TDbConnection& connection, int bh) {
  TDbQuery query(connection);
  query.SetSQL("SELECT [Name] FROM [Location] WHERE [BhId] = :BhId");
  query.ParamByName("BhId").Value = TDbValue::Integer(bh);
  query.Open();
  // A borehole id without a Location row still gets a name for the messages, such as borehole 12.
  return query.Eof() ? "borehole " + std::to_string(bh) : query.Fields(0).AsString();
}

struct TTypeName {
  int Id;
  std::string Name;
};

std::vector<TTypeName> Point_Types(TDbConnection& connection) {
  TDbQuery types(connection);
  types.SetSQL("SELECT [PointTypeId], [Name] FROM [PointType] ORDER BY [PointTypeId]");
  types.Open();
  std::vector<TTypeName> list;
  for (; !types.Eof(); types.Next())
    list.push_back({static_cast<int>(types.Fields(0).AsInteger()), types.Fields(1).AsString()});
  return list;
}

std::string Type_Name(const std::vector<TTypeName>& types, int id) {
  for (const TTypeName& type : types)
    if (type.Id == id) return type.Name;
  // The fallback keeps messages usable for an id that is not in the list, for example point type
  // 7.
  return "point type " + std::to_string(id);
}

// --- COLOG ---------------------------------------------------------------------------------

// The samples into the borehole's point data: value k of a line is the
// reading of track k. A reading below -9999 is the logging program's "no
// reading" and is stored as the missing value the user gave.
class TCologTarget : public TImportTarget {
 public:
  TCologTarget(TdmLoad& loader, int bh, std::string borehole, std::vector<int> tracks, std::vector<TTypeName> types,
               double missing)
      : m_loader(loader),
        m_schema(loader.Connection()),
        m_bh(bh),
        m_borehole(std::move(borehole)),
        m_tracks(std::move(tracks)),
        m_types(std::move(types)),
        m_missing(missing) {}

  // Both counts are 0 until Prepare_Group has run. Import_Colog_Point_Data reads them after the
  // run to tell which tracks were filled and how many columns were left over.
  std::size_t Readings() const { return m_readings; }
  std::size_t Columns() const { return m_columns; }

  bool Prepare_Group(const TRawFile& file, const TRawGroup& group, TRowRules& rules) override {
    // The first sample decides the number of columns for the whole group.
    m_columns = group.Rows.empty() ? 0 : group.Rows.front().Size();
    // Samples of a depth alone hold nothing to import: a log cut short in
    // its first sample, or a file of another kind.
    if (m_columns < 2)
      throw EImportFault(Row_Place(file, group, group.Rows.empty() ? 0 : group.Rows.front().Line) +
                         ": the samples hold no reading after the depth; is the file cut short?");
    // One reading per track, limited by whichever runs out first. With 6 columns and 3 tracks, 3
    // readings are taken and 2 columns are left over; with 3 columns and 5 tracks, 2 readings are
    // taken and the last 3 tracks get nothing.
    m_readings = std::min(m_columns > 0 ? m_columns - 1 : 0, m_tracks.size());
    // The rules follow the file's columns: depth is column 0 and reading k is column k, which goes
    // to m_tracks[k - 1]. Write_Group relies on the same numbering. Depth alone is forced to be
    // required; the readings keep what the schema says.
    TFieldRule depth = m_schema.Field("Point", "Depth", "depth", 0);
    depth.Required = true;
    rules.push_back(depth);
    for (std::size_t k = 1; k <= m_readings; ++k)
      rules.push_back(m_schema.Field("Point", "Value", Type_Name(m_types, m_tracks[k - 1]), static_cast<int>(k)));
    return true;
  }

  void Write_Group(TImportRows& rows) override {
    TDbConnection& connection = m_loader.Connection();
    // The log is the borehole's point data: a re-import replaces all of it.
    if (Holds_Rows(connection, "Point", m_bh)) {
      // Asked once for the borehole, before a row is read. Skip leaves the old data and writes
      // nothing, Replace deletes the borehole's points in all tracks, and the remaining answer
      // adds the new rows beside the old ones.
      const TExistingData existing = rows.Write().Existing({m_borehole, "Point data"});
      if (existing == TExistingData::Skip) return;
      if (existing == TExistingData::Replace)
        connection.Execute("DELETE FROM [Point] WHERE [BhId] = :BhId", {{"BhId", TDbValue::Integer(m_bh)}});
    }
    // The rows come one after another in file order, so the whole log is held in memory before it
    // can be written backwards.
    std::vector<std::vector<TFieldValue>> samples;
    samples.reserve(rows.Count());
    while (rows.Next()) samples.push_back(rows.Values());
    Zardoz_Show_Line("Reversing " + Line_Count_Text(samples.size()) + " records ...");
    // From the last sample to the first, as the file lists the log from the
    // bottom up.
    std::size_t done = 0;
    for (auto sample = samples.rbegin(); sample != samples.rend(); ++sample, ++done) {
      // Looks for a cancel at samples 0, 256, 512 and so on. The exception leaves the method at
      // once, with the rest of the samples unwritten.
      if ((done & 255) == 0 && Zardoz_Cancelled) throw EZardozAbort();
      for (std::size_t k = 1; k <= m_readings; ++k) {
        double value = (*sample)[k].Number;
        // The limit itself is a valid reading: -9999 is stored as it is, while -9999.25 becomes
        // m_missing.
        if (value < -9999) value = m_missing;
        m_loader.InsertPoint(m_bh, m_tracks[k - 1], bh_elog_type{(*sample)[0].Number, value});
        // Counts readings, not samples, so 100 samples into 3 tracks are reported as 300 rows.
        rows.Write().Count_Written();
      }
    }
  }

 private:
  TdmLoad& m_loader;
  TSchemaFields m_schema;
  int m_bh;
  std::string m_borehole;
  std::vector<int> m_tracks;
  std::vector<TTypeName> m_types;
  double m_missing;
  std::size_t m_readings = 0, m_columns = 0;
};

// --- Fugro ---------------------------------------------------------------------------------

const char* const Reading_Names[] = {"Tip", "Sleeve", "Friction ratio", "Pore pressure"};

// The five numbers of a CPT line, every one of them read whichever the
// import stores: a line with a number that is none is a damaged line.
TRowRules Cpt_Number_Rules(TSchemaFields& schema, const char* table, const char* depth_column,
                           const char* value_column) {
  // Rule k stands for column k: the depth at 0, then the four readings at 1 to 4 in the order of
  // Reading_Names. TFugroPointTarget finds a reading at 1 + Reading, so the names, the rules and
  // TFugroReading have to keep the same order.
  TRowRules rules{schema.Field(table, depth_column, "depth", 0)};
  for (int k = 0; k < 4; ++k) rules.push_back(schema.Field(table, value_column, Reading_Names[k], 1 + k));
  for (TFieldRule& rule : rules) rule.Required = true;
  return rules;
}

// Ties one reading of the CPT line to the point-data type that receives it.
// Import_Fugro_Point_Data sees to it that no two entries share a track.
struct TChosen {
  TFugroReading Reading;
  int Track;
};

// The chosen readings into their point-data tracks, each track a group of
// the borehole's rows of its own.
class TFugroPointTarget : public TImportTarget {
 public:
  TFugroPointTarget(TdmLoad& loader, int bh, std::string borehole, std::vector<TChosen> chosen,
                    std::vector<TTypeName> types)
      : m_loader(loader),
        m_schema(loader.Connection()),
        m_bh(bh),
        m_borehole(std::move(borehole)),
        m_chosen(std::move(chosen)),
        m_types(std::move(types)) {}

  bool Prepare_Group(const TRawFile&, const TRawGroup&, TRowRules& rules) override {
    rules = Cpt_Number_Rules(m_schema, "Point", "Depth", "Value");
    return true;
  }

  void Write_Group(TImportRows& rows) override {
    TDbConnection& connection = m_loader.Connection();
    // The question about existing data is put per track, and take remembers the answers. A track
    // that is skipped does not hold up the others, and one without rows is taken without asking.
    std::vector<bool> take(m_chosen.size(), true);
    for (std::size_t c = 0; c < m_chosen.size(); ++c) {
      if (!Holds_Rows(connection, "Point", m_bh, "PointTypeId", m_chosen[c].Track)) continue;
      const TExistingData existing =
          rows.Write().Existing({m_borehole, "Point data " + Type_Name(m_types, m_chosen[c].Track)});
      take[c] = existing != TExistingData::Skip;
      if (existing == TExistingData::Replace)
        connection.Execute("DELETE FROM [Point] WHERE [BhId] = :BhId AND [PointTypeId] = :PointTypeId",
                           {{"BhId", TDbValue::Integer(m_bh)}, {"PointTypeId", TDbValue::Integer(m_chosen[c].Track)}});
    }
    // One pass over the file, in its own order. With the tip sent to type 3 and the pore pressure
    // to type 7, a line gives two points at the depth in rows[0], with the value of rows[1] in
    // type 3 and that of rows[4] in type 7.
    while (rows.Next())
      for (std::size_t c = 0; c < m_chosen.size(); ++c) {
        if (!take[c]) continue;
        m_loader.InsertPoint(m_bh, m_chosen[c].Track,
                             bh_elog_type{rows[0].Number, rows[1 + static_cast<std::size_t>(m_chosen[c].Reading)].Number});
        rows.Write().Count_Written();
      }
  }

 private:
  TdmLoad& m_loader;
  TSchemaFields m_schema;
  int m_bh;
  std::string m_borehole;
  std::vector<TChosen> m_chosen;
  std::vector<TTypeName> m_types;
};

// The soil descriptions into the borehole's lithology: one interval per run
// of equal descriptions, ending midway to the next run's first depth, the
// last at the last depth. Soils are matched to the project's lithology
// types by name ignoring case; a soil new to the project becomes a type
// with a pattern and colour of its own.
class TFugroLithologyTarget : public TImportTarget {
 public:
  TFugroLithologyTarget(TdmLoad& loader, int bh, std::string borehole)
      : m_loader(loader), m_schema(loader.Connection()), m_bh(bh), m_borehole(std::move(borehole)) {}

  bool Prepare_Group(const TRawFile&, const TRawGroup&, TRowRules& rules) override {
    // The four readings are not stored with the lithology. They borrow the rule of the Depth1
    // column just to be checked as numbers, so a damaged line is found here as well.
    rules = Cpt_Number_Rules(m_schema, "Lithology", "Depth1", "Depth1");
    TFieldRule soil = m_schema.Field("LithType", "Name", "soil description", 5);
    // A line without a soil has no lithology to give.
    soil.Required = true;
    rules.push_back(soil);
    return true;
  }

  void Write_Group(TImportRows& rows) override {
    TDbConnection& connection = m_loader.Connection();
    if (Holds_Rows(connection, "Lithology", m_bh)) {
      const TExistingData existing = rows.Write().Existing({m_borehole, "Lithology"});
      if (existing == TExistingData::Skip) return;
      if (existing == TExistingData::Replace)
        connection.Execute("DELETE FROM [Lithology] WHERE [BhId] = :BhId", {{"BhId", TDbValue::Integer(m_bh)}});
    }
    struct TLine {
      double Depth;
      std::string Soil;
    };
    // The lines are gathered first because the bottom of an interval depends on the depth of the
    // line that follows it.
    std::vector<TLine> lines;
    while (rows.Next()) lines.push_back({rows[0].Number, std::string(rows[5].Text)});

    struct TInterval {
      std::string Soil;
      double Top, Bottom;
    };
    std::vector<TInterval> intervals;
    // Lines at 1.0 and 2.0 with Sand, then 3.0 and 4.0 with Clay, give Sand from 0 to (2.0 + 3.0)
    // / 2 = 2.5 and Clay from 2.5 to 4.0. The first interval starts at 0, not at the first depth,
    // and each later one starts where the one before ends, so there are no gaps. Soils are
    // compared exactly here: Sand and sand make two intervals, though both find the same type
    // later. Without lines there are no intervals.
    for (std::size_t i = 0; i < lines.size();) {
      std::size_t last = i;
      while (last + 1 < lines.size() && lines[last + 1].Soil == lines[i].Soil) ++last;
      const double top = intervals.empty() ? 0.0 : intervals.back().Bottom;
      const double bottom = last + 1 < lines.size() ? (lines[last].Depth + lines[last + 1].Depth) / 2 : lines[last].Depth;
      intervals.push_back({lines[i].Soil, top, bottom});
      i = last + 1;
    }

    // Read once and extended with the types added below, so that a new soil that turns up again is
    // found and not added twice.
    std::vector<std::pair<std::string, int>> types;
    {
      TDbQuery query(connection);
      query.SetSQL("SELECT [LithTypeId], [Name] FROM [LithType] ORDER BY 2");
      query.Open();
      for (; !query.Eof(); query.Next())
        types.emplace_back(query.Fields(1).AsString(), static_cast<int>(query.Fields(0).AsInteger()));
    }
    auto find = [&](const std::string& name) -> std::optional<int> {
      for (const auto& [type, id] : types)
        if (Texts_Equal(type, name, false)) return id;
      return std::nullopt;
    };
    const TNewTypeStyles styles;
    std::unique_ptr<TDbQuery> lith_types;
    TProjectTableWriter lithology(connection, "Lithology");
    TProjectTableWriter lith_type(connection, "LithType");
    // Set once for the whole loop, which sets the other three columns anew and does not call Clear
    // on this writer.
    lithology.Set("BhId", TDbValue::Integer(m_bh));
    for (const TInterval& interval : intervals) {
      std::optional<int> type = find(interval.Soil);
      if (!type) {
        // Made at the first unknown soil, so an import whose soils are all known does not read the
        // full type table.
        if (!lith_types) {
          lith_types = std::make_unique<TDbQuery>(connection);
          lith_types->SetSQL("SELECT * FROM [LithType]");
        }
        // Read again for each new type: the style and G value follow the
        // types written before it, this import's included.
        lith_types->Close();
        lith_types->Open();
        const pattern_rec style = styles.Next(*lith_types);
        // Its G value follows the largest, as the block imports number theirs.
        double largest = 0;
        // Rows without a G value are passed over. With 1 and 4 stored the new type gets 5, and in
        // an empty table it gets 1.
        for (lith_types->First(); !lith_types->Eof(); lith_types->Next())
          if (!lith_types->FieldByName("GValue").IsNull())
            largest = std::max(largest, lith_types->FieldByName("GValue").AsFloat());
        lith_type.Clear();
        for (const auto& [field, value] : Geo_Type_Fields(interval.Soil, style, 100, 1.0, largest + 1))
          lith_type.Set(field, value);
        lith_type.Insert();
        TDbQuery added(connection);
        // The writer does not hand back the id, so it is looked up by name. MAX gives a single row
        // even when the name occurs more than once, and a null when it is not there, which the
        // test below turns into an error.
        added.SetSQL("SELECT MAX([LithTypeId]) FROM [LithType] WHERE [Name] = :Name");
        added.ParamByName("Name").Value = TDbValue::Text(interval.Soil);
        added.Open();
        if (added.Eof() || added.Fields(0).IsNull())
          throw EDbError("Geo type incorrectly added, could not be indexed. [" + interval.Soil + "]");
        type = static_cast<int>(added.Fields(0).AsInteger());
        types.emplace_back(interval.Soil, *type);
      }
      lithology.Set("LithTypeId", TDbValue::Integer(*type))
          .Set("Depth1", TDbValue::Real(interval.Top))
          .Set("Depth2", TDbValue::Real(interval.Bottom))
          .Insert();
      rows.Write().Count_Written();
    }
  }

 private:
  TdmLoad& m_loader;
  TSchemaFields m_schema;
  int m_bh;
  std::string m_borehole;
};

}  // namespace

// --- TFugro ------------------------------------------------------------------------------

TFugro::TFugro(const std::string& file_name) { Set_Filename(file_name); }

void TFugro::Set_Filename(const std::string& file_name) {
  // Setting the same name again keeps the file open at its current line. Another name resets
  // everything, start_row included, so a different start_row has to be set after the name and
  // before the first NextBlock.
  if (file_name == fFilename && !fFilename.empty()) return;
  fRaw = {};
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
  const TImportFormat& format = Import_Format(Fugro_Cpt_Format);
  Check_Import_File(format, fFilename);
  TReadOptions options;
  // A negative start_row counts as none, so reading begins at the first line.
  options.Skip_Lines = std::max(start_row, 0);
  fRaw = format.Read(fFilename, options);
  // The file is read a second time as plain lines, because the header with the date, job number
  // and CPT number lies in the part that Skip_Lines passes over.
  const std::vector<std::string> lines = Read_Text_File_Lines(fFilename);
  fEOF = false;
  Date = 0;
  JobNumber.clear();
  CptNumber.clear();
  if (!lines.empty()) {
    // A date such as 12-03-2021 is read with the user's date separator in
    // place of each "-", in the order of the user's short date format.
    const std::string date = Header_Value(lines[0]);
    const TFormatSettings& settings = Local_Format_Settings();
    std::string with_separator;
    for (char c : date) {
      if (c == '-')
        with_separator += settings.DateSeparator;
      else
        with_separator += c;
    }
    // A date that is missing or cannot be read leaves Date at 0 and does not stop the file from
    // opening.
    double value = 0;
    if (!with_separator.empty() && Try_Text_To_DateTime_Settings(with_separator, settings, value)) Date = value;
  }
  if (lines.size() > 1) JobNumber = Header_Value(lines[1]);
  if (lines.size() > 2) CptNumber = Header_Value(lines[2]);
  fNext = 0;
  // Set last, so that after an exception above the file still counts as closed and the next
  // NextBlock tries to open it again.
  fFileIsOpen = true;
}

bool TFugro::NextBlock() {
  // The result tells whether the line has a soil description, not whether lines remain: a line
  // without one also gives false, with its numbers filled in. The end is told by fEOF, which turns
  // true together with the last line, so that line's values still have to be used.
  if (fEOF) return false;
  if (!fFileIsOpen) OpenFile();
  const TRawGroup& group = fRaw.Groups.front();
  if (fNext >= group.Rows.size()) {
    fEOF = true;
    soil.clear();
    return false;
  }
  // The position moves on before the line is checked. If the line is refused with an exception,
  // the next call goes on with the line after it.
  const TRawRow& row = group.Rows[fNext++];
  fLineNumber = static_cast<std::size_t>(row.Line);
  TRowRules rules;
  // The five numbers are required. The soil has no rule, so a blank one is not refused and shows
  // in the result instead.
  for (int k = 0; k < 5; ++k) rules.push_back({group.Titles[static_cast<std::size_t>(k)], TValueKind::Real, true, k});
  std::vector<TFieldValue> values;
  std::vector<TCellRefusal> refusals;
  if (!Read_Row(row, rules, Local_Notation(), values, &refusals))
    throw EImportFault(Bad_Row_Text(fRaw, group, row, rules, refusals));
  depth = values[0].Number;
  tip = values[1].Number;
  sleeve = values[2].Number;
  f_ratio = values[3].Number;
  piezo = values[4].Number;
  soil = std::string(row.Text(5));
  fEOF = fNext >= group.Rows.size();
  return !soil.empty();
}

// --- COLOG ---------------------------------------------------------------------------------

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
    // The order by name decides which type is found first when two names match, and it is kept
    // among equal sort orders by the stable sort below.
    query.SetSQL("SELECT [PointTypeId], [Name], [Visible], [SortOrder] FROM [PointType] ORDER BY [Name]");
    query.Open();
    for (; !query.Eof(); query.Next())
      types.push_back({static_cast<int>(query.Fields(0).AsInteger()), query.Fields(1).AsString(),
                       query.Fields(2).IsNull() || query.Fields(2).AsBoolean(), query.Fields(3).Value()});
  }
  // Exact names are tried over the whole list first, so a type is not passed over for an earlier
  // one that matches just by its letters and digits. The pointer leads into types, which must not
  // change while it is in use.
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
      // Relies on PositionCdTabSheet having placed the columns at the first one of the sheet, and
      // stops as soon as another sheet's TabId turns up.
      for (; !columns.Eof() && columns.FieldByName("TabId").AsInteger() == tab; columns.Next()) {
        if (!columns.FieldByName("Visible").AsBoolean()) continue;
        const std::string field = columns.FieldByName("FieldName").AsString();
        bool fixed = false;
        for (const char* name : {"Depth", "X", "Y", "Z"}) fixed = fixed || Texts_Equal(field, name, false);
        if (fixed) continue;
        // A column without a matching type is left out. The column's visibility decides here; the
        // type's own Visible flag is used just for the fallback list below.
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
  // With Gamma without a sort order, Density at 2 and SP at 1, the list becomes Gamma, SP,
  // Density. Two types without one count as equal, as the sort needs a strict order.
  std::stable_sort(visible.begin(), visible.end(), [](const TType& a, const TType& b) {
    if (a.SortOrder.IsNull() || b.SortOrder.IsNull()) return a.SortOrder.IsNull() && !b.SortOrder.IsNull();
    return a.SortOrder.AsFloat() < b.SortOrder.AsFloat();
  });
  for (const TType& type : visible) tracks.push_back(type.Id);
  return tracks;
}

TLogImportResult Import_Colog_Point_Data(Tdm& project, TdmDict* dictionary, int BhId, const TCologImportOptions& o) {
  Zardoz_Show_Line("Reading data from " + o.Input_File + " ...");
  TLogRun run(o, o.Input_File);
  run.Options().Read.Skip_Lines = std::max(o.Header_Lines, 0);
  // The order of this list decides where the data goes: the first value column fills the first
  // track, and so on.
  const std::vector<int> tracks = Colog_Track_List(project, dictionary);
  if (tracks.empty())
    return run.Refuse("The project has no visible point-data type to take the readings of " +
                      Import_File_Name(o.Input_File) + ".");
  TLogImportResult result;
  {
    TdmLoad loader(project);
    TCologTarget writer(loader, BhId, Borehole_Name(project.ADOConnection1, BhId), tracks,
                        Point_Types(project.ADOConnection1), o.Missing_Value);
    result = run.Run(Colog_Log_Format, writer, loader);
    if (writer.Columns() > tracks.size() + 1)
      result.Notes.push_back(Format_Text("%d value column(s) beyond the %d point-data track(s) were not imported.",
                                         static_cast<int>(writer.Columns() - 1 - tracks.size()),
                                         static_cast<int>(tracks.size())));
    // Just the tracks that had a column in the file are listed, so the recalculation leaves the
    // others alone. If the run ended before Prepare_Group, Readings is 0 and the list is empty.
    result.Tracks.assign(tracks.begin(), tracks.begin() + static_cast<std::ptrdiff_t>(writer.Readings()));
  }
  if (result.Imported && !result.Tracks.empty()) project.CalcXYZValues(dttPData, {BhId}, result.Tracks);
  return result;
}

TLogImportResult Import_Fugro_Lithology(Tdm& project, int BhId, const TFugroLithologyOptions& o) {
  Zardoz_Show_Line("Importing data from " + o.File_Name + " ...");
  TLogRun run(o, o.File_Name);
  run.Options().Read.Skip_Lines = Starting_Row(o.Starting_Row);
  TLogImportResult result;
  {
    TdmLoad loader(project);
    TFugroLithologyTarget target(loader, BhId, Borehole_Name(project.ADOConnection1, BhId));
    result = run.Run(Fugro_Cpt_Format, target, loader);
  }
  // Runs after the block above has closed the loader, and just for an import that went through.
  if (result.Imported) project.CalcXYZValues("Lithology", {BhId});
  return result;
}

TLogImportResult Import_Fugro_Point_Data(Tdm& project, int BhId, const TFugroPointOptions& o) {
  Zardoz_Show_Line("Importing data from " + o.File_Name + " ...");
  TLogRun run(o, o.File_Name);
  run.Options().Read.Skip_Lines = Starting_Row(o.Starting_Row);
  const std::vector<TTypeName> types = Point_Types(project.ADOConnection1);
  std::vector<std::string> notes;
  std::vector<TChosen> chosen;
  std::vector<int> tracks;
  for (int k = frTip; k <= frPiezo; ++k) {
    if (!o.Include[k]) continue;
    // A chosen reading whose type does not exist is left out with a note, and the remaining
    // readings are still imported.
    if (std::none_of(types.begin(), types.end(), [&](const TTypeName& t) { return t.Id == o.Track[k]; })) {
      notes.push_back(Format_Text("%s data not imported: point-data type %d does not exist.", Reading_Names[k],
                                  o.Track[k]));
      continue;
    }
    // Two readings in one track would mix their values at the same depths, and nothing in the rows
    // would tell them apart. The whole import is refused, before the file is read.
    for (const TChosen& other : chosen)
      if (other.Track == o.Track[k])
        return run.Refuse(Format_Text("%s and %s data cannot go into the same point-data type (%d).",
                                      Reading_Names[other.Reading], Reading_Names[k], o.Track[k]));
    chosen.push_back({static_cast<TFugroReading>(k), o.Track[k]});
    tracks.push_back(o.Track[k]);
  }
  if (chosen.empty()) {
    TLogImportResult refused = run.Refuse("No reading of " + Import_File_Name(o.File_Name) +
                                          " is chosen for a point-data type the project has.");
    // The notes say why chosen readings fell away, which explains a refusal for having none left.
    refused.Notes = notes;
    return refused;
  }
  TLogImportResult result;
  {
    TdmLoad loader(project);
    TFugroPointTarget target(loader, BhId, Borehole_Name(project.ADOConnection1, BhId), chosen, types);
    result = run.Run(Fugro_Cpt_Format, target, loader);
  }
  // Filled in after the run, because assigning its result replaces the whole structure. Tracks
  // names the chosen types even when nothing was imported, so Imported has to be tested before the
  // recalculation.
  result.Notes = notes;
  result.Tracks = tracks;
  if (result.Imported) project.CalcXYZValues(dttPData, {BhId}, result.Tracks);
  return result;
}
