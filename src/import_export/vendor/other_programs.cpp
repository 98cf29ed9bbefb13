#include "import_export/vendor/other_programs.h"

#include <cmath>
#include <charconv>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <string_view>
#include <vector>

#include "platform/errors/ov_error.h"
#include "core/loop_progress.h"
#include "core/program_environment.h"
#include "core/run_messages.h"
#include "core/project_file_names.h"
#include "core/text_conversions.h"
#include "core/text_utilities.h"
#include "core/zardoz.h"
#include "database/dm.h"
#include "import_export/dispatch/existing_rows.h"
#include "import_export/import_layer/import_refusal.h"
#include "import_export/import_layer/import_report.h"
#include "import_export/import_layer/import_run.h"
#include "import_export/loader/load_dm.h"
#include "import_export/readers/read_refusal.h"
#include "import_export/readers/refusal_report.h"
#include "core/db/db_connection.h"
#include "core/db/db_error.h"
#include "core/db/odbc_connection.h"
#include "platform/text_lines.h"

bool ImportGINT() {
  Report_Run_Error("Error", "It appears gINT is not available on this computer.");
  return false;
}

namespace {

bool halvek_script_run() { return DNA && DNA->Batch_Mode(); }

// An Access file goes through the Jet provider's string (mdbtools on this
// platform); any other file is taken for an SQLite database, read by the
// program's own engine: the SQLite driver would hand a text in a number
// column over as its leading digits ("2,5" as 2) or as no value, which no
// check after it could tell from the real thing. The file name is quoted,
// so that no ";" in it adds an item to the string.
std::string halvek_connection_string(const std::string& file) {
  const std::string extension = std::filesystem::path(file).extension().string();
  const std::string source = "Data Source=\"" + file + "\"";
  if (Texts_Equal(extension, ".mdb", false) || Texts_Equal(extension, ".accdb", false))
    return Ole_Db_To_Odbc_Connection_String("Provider=Microsoft.Jet.OLEDB.4.0;User ID=Admin;" + source +
                                            ";Persist Security Info=False");
  return "Provider=SQLite;" + source;
}

std::string pad_20(const std::string& name) { return name.size() < 20 ? name + std::string(20 - name.size(), ' ') : name; }

int column_of(const TRawGroup& rows, const char* name) {
  for (std::size_t i = 0; i < rows.Titles.size(); ++i)
    if (Texts_Equal(rows.Titles[i], name, false)) return static_cast<int>(i);
  throw EOvError(std::string("The column ") + name + " is missing.");
}

// The three tables through the import layer: every cell is read by its
// field's kind (a value that is no number, a number that is not finite, a
// value the project needs left empty, an interval whose base is above its
// top, a second collar of a hole are refused with their table, row and
// column, never stored as 0), all three tables before the first row is
// written, then the collars, surveys and assays in the file's one
// transaction. A hole the project holds already is asked about as every
// import asks: its collar ("Location"), its surveys ("Orientation") and
// each assay's intervals ("I-Data Gold") are kept, added to or replaced by
// the import's existing-data answer, never doubled unasked.
class THalvekTarget : public TImportTarget {
 public:
  THalvekTarget(TdmLoad& loader, TImportReport& report) : fLoader(loader), fReport(report) {}

  bool Prepare_Group(const TRawFile& raw, const TRawGroup& group, TRowRules& rules) override {
    const auto field = [&](const char* name, TValueKind kind) {
      rules.push_back({group.Name + "." + name, kind, true, column_of(group, name)});
    };
    field("Hole_Id", TValueKind::Text);
    if (group.Name == Halvek_Collar_Group) {
      for (const char* name : {"Easting", "Northing", "Elevation", "Td"}) field(name, TValueKind::Real);
      const auto hole = static_cast<std::size_t>(rules.front().Cell);
      for (const TRawRow& row : group.Rows)
        if (hole < row.Size()) fFileCollars.emplace(Lower_Case(Trim_Text(std::string(row.Text(hole)))), row.Line);
      return true;
    }
    if (group.Name == Halvek_Survey_Group) {
      for (const char* name : {"Depth", "Azimuth", "Inclination"}) field(name, TValueKind::Real);
      return true;
    }
    if (group.Name != Halvek_Assay_Group) return false;
    // The interval is the third and fourth column, From and To, by which
    // the table is read in order; every numeric column from the sixth on is
    // a track (a text column, a lab's remark, is none). With a column
    // missing before them, or the columns in another order, every column
    // would be read as its neighbour (a value as a depth, a depth as a
    // value): such a table is refused.
    if (group.Titles.size() < 4 || !Texts_Equal(group.Titles[2], "From", false) ||
        !Texts_Equal(group.Titles[3], "To", false)) {
      std::string found;
      for (std::size_t c = 0; c < group.Titles.size(); ++c) found += (c ? ", " : "") + group.Titles[c];
      Refuse_File(raw.File, "its Assays table must hold the interval From and To as its third and fourth columns, "
                            "with the assays from the sixth on; its columns are " + found +
                            ": one is missing or out of order");
    }
    rules.push_back({"Assays." + group.Titles[2], TValueKind::Real, true, 2});
    rules.push_back(Interval_Base({"Assays." + group.Titles[3], TValueKind::Real, true, 3}));
    const auto& numeric = std::any_cast<const std::vector<bool>&>(raw.Reader_Result);
    fTracks.clear();
    for (std::size_t c = 5; c < group.Titles.size(); ++c)
      if (numeric[c]) {
        rules.push_back({"Assays." + group.Titles[c], TValueKind::Real, false, static_cast<int>(c)});
        fTracks.push_back(group.Titles[c]);
      }
    return true;
  }

  int Group_Order(const TRawGroup& group) const override {
    return group.Name == Halvek_Collar_Group ? 0 : group.Name == Halvek_Survey_Group ? 1 : 2;
  }

  // A hole has one collar: a second one, which would either be dropped or
  // move the hole, is a bad row naming the first. The surveys and assays of
  // a hole whose collar is in the file but cannot be read are bad rows as
  // well: left out with it (bad rows skipped), they must not make a
  // borehole of their own at 0, 0.
  bool Check_Raw_Row(const TRawGroup& group, const TRawRow& row, const std::vector<TFieldValue>& values,
                     std::string& reason) override {
    const std::string name = Trim_Text(std::string(values[0].Text));
    const std::string key = Lower_Case(name);
    if (group.Name != Halvek_Collar_Group) {
      const auto in_file = fFileCollars.find(key);
      if (in_file == fFileCollars.end() || fCollarLines.count(key) > 0) return true;
      reason = "the collar of the hole \"" + name + "\" (Collar, line " + std::to_string(in_file->second) +
               ") cannot be read, and the hole's rows are not imported without it";
      return false;
    }
    const auto [first, added] = fCollarLines.emplace(key, row.Line);
    if (added) return true;
    reason = "the hole \"" + name + "\" has its collar at line " + std::to_string(first->second) + " already";
    return false;
  }

  void Write_Group(TImportRows& rows) override {
    const std::string& table = rows.Group().Name;
    TImportWrite& write = rows.Write();
    if (table == Halvek_Collar_Group) {
      while (rows.Next()) {
        const std::string name(rows[0].Text);
        Zardoz_Show_Line("Importing Borehole Survey Data for: " + pad_20(name));
        if (write_collar(rows, name)) write.Count_Written();
      }
      return;
    }
    std::string current;
    const THole* hole = nullptr;
    if (table == Halvek_Survey_Group) {
      bool take = false;
      while (rows.Next()) {
        const std::string name(rows[0].Text);
        if (!hole || !Texts_Equal(name, current, false)) {
          current = name;
          hole = &hole_of(name);
          Zardoz_Show_Line("Importing Borehole Survey Data for: " + pad_20(name));
          take = fExisting.Take(write, fLoader.Connection(), {hole->Name, "Orientation"}, hole->Id, "Orientation");
        }
        if (!take) continue;
        fLoader.InsertOrientationData(hole->Id, rows[1].Number, rows[2].Number, rows[3].Number);
        write.Count_Written();
      }
      return;
    }
    Zardoz_Show_Line("Importing Assay Data");
    std::vector<int> types;
    for (const std::string& track : fTracks) types.push_back(fLoader.InsertNameType(track, fLoader.qIntervalType));
    std::vector<bool> take(types.size());
    while (rows.Next()) {
      const std::string name(rows[0].Text);
      if (!hole || !Texts_Equal(name, current, false)) {
        current = name;
        hole = &hole_of(name);
        Zardoz_Show_Line("Importing Assay Data for " + name);
        for (std::size_t t = 0; t < types.size(); ++t)
          take[t] = fExisting.Take(write, fLoader.Connection(), {hole->Name, "I-Data " + fTracks[t]}, hole->Id,
                                   "Interval", "IntervalTypeId", types[t]);
      }
      bool written = false;
      for (std::size_t t = 0; t < types.size(); ++t)
        if (take[t] && !rows[3 + t].Null) {
          fLoader.InsertInterval(hole->Id, types[t], rows[1].Number, rows[2].Number, rows[3 + t].Number);
          written = true;
        }
      if (written) write.Count_Written();
    }
  }

  void After_Commit() override { fExisting.Tell(fReport, Import_File_Name(fReport.File())); }

 private:
  // A hole of the file as the project holds it: its borehole and the name
  // it has there (another one when the file's collar became a new borehole
  // beside the project's).
  struct THole {
    std::int32_t Id = -1;
    std::string Name;
  };

  // The collar of a hole the project does not hold is a new borehole; of
  // one it holds, it is kept, becomes a new borehole under a free name, or
  // puts the file's position and depth in place of the project's, as the
  // answer says. True when the file's collar was written.
  bool write_collar(TImportRows& rows, const std::string& name) {
    double td = 0, elevation = 0;
    const std::int32_t held = fLoader.GetBhId(name, td, elevation);
    std::string stored = name;
    if (held >= 0) {
      switch (rows.Write().Existing({name, "Location"})) {
        case TExistingData::Skip:
          fHoles[Lower_Case(name)] = {held, name};
          return false;
        case TExistingData::Replace:
          replace_collar(held, rows);
          fExisting.Note_Replaced({name, "Location"}, 1);
          fHoles[Lower_Case(name)] = {held, name};
          return true;
        case TExistingData::Create:
          stored = fLoader.GetNewBhName(name);
          break;
      }
    }
    const std::int32_t id = fLoader.InsertLocation(stored, true, rows[1].Number, rows[2].Number, rows[3].Number,
                                                   rows[3].Number, rows[4].Number, 14, 0);
    if (id < 0) throw EOvError("Could not create borehole: " + stored);
    fHoles[Lower_Case(name)] = {id, stored};
    return true;
  }

  // The file's collar values on the project's borehole, which keeps its id
  // and every other row; its positions are then computed anew.
  void replace_collar(std::int32_t bh, TImportRows& rows) {
    fLoader.Connection().Execute(
        "UPDATE [Location] SET [Enabled] = :Enabled, [Easting] = :Easting, [Northing] = :Northing, [Elevation] = "
        ":Elevation, [CollarElevation] = :Elevation, [TotalDepth] = :TotalDepth, [NeedXYZCalc] = :Stale WHERE "
        "[BhId] = :BhId",
        {{"Enabled", TDbValue::Boolean(true)},
         {"Easting", TDbValue::Real(rows[1].Number)},
         {"Northing", TDbValue::Real(rows[2].Number)},
         {"Elevation", TDbValue::Real(rows[3].Number)},
         {"TotalDepth", TDbValue::Real(rows[4].Number)},
         {"Stale", TDbValue::Boolean(true)},
         {"BhId", TDbValue::Integer(bh)}});
  }

  // The borehole of a hole's surveys or assays: the one its collar went
  // to, else the project's of that name, else a new one, disabled at 0,0
  // (a hole without a collar row).
  const THole& hole_of(const std::string& name) {
    const std::string key = Lower_Case(name);
    if (const auto found = fHoles.find(key); found != fHoles.end()) return found->second;
    double td = 0, elevation = 0;
    std::int32_t id = fLoader.GetBhId(name, td, elevation);
    if (id < 0) {
      fLoader.InsertLocation(name, false, 0, 0, 0, 0, 0, 14, 0);
      id = fLoader.GetBhId(name, td, elevation);
      if (id < 0) throw EOvError("Could not create borehole: " + name);
    }
    return fHoles[key] = {id, name};
  }

  TdmLoad& fLoader;
  TImportReport& fReport;
  TExistingRows fExisting;
  std::vector<std::string> fTracks;
  // The collars by hole name: those in the file, and those that read.
  std::map<std::string, int> fFileCollars, fCollarLines;
  std::map<std::string, THole> fHoles;
};

// An SQLite file, or an Access file of either generation: their headers
// name the engine after four bytes of page data.
bool halvek_head(std::string_view head) {
  if (head.substr(0, 16) == std::string_view("SQLite format 3\0", 16)) return true;
  const std::string_view engine = head.size() > 4 ? head.substr(4, 15) : std::string_view();
  return engine == "Standard Jet DB" || engine == "Standard ACE DB";
}

// An SQLite file read whole, or refused: the engine reads the pages past
// the end of a file cut short as pages of nothing, whose rows would come
// as blank ones (and, with bad rows skipped, a part of the database would
// be imported), so the length its header declares is checked first, then
// the engine's own quick check of its pages.
void check_sqlite_file_whole(const std::string& file, TOdbcConnection& source) {
  std::ifstream in(file, std::ios::binary);
  unsigned char header[100] = {};
  in.read(reinterpret_cast<char*>(header), sizeof header);
  const auto big_endian = [&header](int at, int bytes) {
    std::uint64_t value = 0;
    for (int i = 0; i < bytes; ++i) value = (value << 8) | header[at + i];
    return value;
  };
  std::uint64_t page_size = big_endian(16, 2);
  if (page_size == 1) page_size = 65536;
  std::error_code error;
  const std::uint64_t size = std::filesystem::file_size(file, error);
  if (in.gcount() != sizeof header || error || page_size < 512) Refuse_File(file, "its database header is damaged");
  // The declared page count holds when the header's two change counters agree.
  const std::uint64_t pages = big_endian(28, 4);
  const bool declared = pages > 0 && big_endian(24, 4) == big_endian(92, 4);
  if (size % page_size != 0 || (declared && size < pages * page_size))
    Refuse_File(file, "the database is cut short: it holds " + std::to_string(size) + " bytes" +
                          (declared ? " of the " + std::to_string(pages * page_size) + " its header declares" : ""));
  std::string verdict;
  try {
    std::vector<TDbValue> row;
    const std::unique_ptr<TDbCursor> check = source.Query("PRAGMA quick_check(1)");
    if (check->Fetch(row) && !row.empty()) verdict = row[0].AsString();
  } catch (const EDbError& failure) {
    verdict = failure.what();
  }
  if (verdict != "ok") Refuse_File(file, "the database is damaged: " + verdict);
}

}  // namespace

TRawFile Read_Halvek_Database(const std::string& file, const TReadOptions&) {
  TOdbcConnection source;
  try {
    source.Open(halvek_connection_string(file));
  } catch (const EDbError& error) {
    Refuse_File(file, std::string("the database cannot be opened: ") + error.what());
  }
  if (source.Dbms_Name() == "SQLite") check_sqlite_file_whole(file, source);
  const bool brackets = Odbc_Source_Uses_Brackets(source.Dbms_Name());
  const auto quoted = [brackets](const char* name) {
    return brackets ? "[" + std::string(name) + "]" : "\"" + std::string(name) + "\"";
  };
  TRawFile raw;
  raw.File = file;
  // Each table in the order its rows are written in: a hole's rows one
  // after the other, an assay's intervals from the top down.
  const std::pair<const char*, std::string> tables[] = {
      {Halvek_Collar_Group, " ORDER BY Hole_Id"},
      {Halvek_Survey_Group, " ORDER BY Hole_Id"},
      {Halvek_Assay_Group, " ORDER BY Hole_Id, " + quoted("From") + ", " + quoted("To")}};
  std::vector<bool> numeric;
  for (const auto& [table, order] : tables) {
    TRawGroup& group = raw.Groups.emplace_back();
    group.Name = table;
    // Places name the table and row as "line 1, column 2 (Collar.Easting)":
    // a record's number as its line, a column by its place in the table.
    // A damaged file (cut short, a page overwritten) fails while its rows
    // are read as much as when the table is opened: either refuses it.
    try {
      const std::unique_ptr<TDbCursor> rows = source.Query(std::string("SELECT * FROM ") + table + order);
      for (const TDbColumnDescription& column : rows->Columns()) {
        group.Titles.push_back(column.Name);
        if (table == std::string_view(Halvek_Assay_Group)) numeric.push_back(column.Type != TDbFieldType::ftString);
      }
      std::vector<TDbValue> values;
      for (int record = 1; rows->Fetch(values); ++record) {
        TRawRow& row = group.Rows.emplace_back(record);
        for (const TDbValue& value : values) Add_Database_Cell(row, value);
      }
    } catch (const EDbError& error) {
      Refuse_File(file, std::string("the table ") + table + " cannot be read: " + error.what());
    }
  }
  raw.Reader_Result = std::move(numeric);
  return raw;
}

const TImportFormat& Halvek_Import_Format() {
  static std::once_flag added;
  std::call_once(added, [] {
    Add_Import_Format({Halvek_Format, "mdb;accdb;sqlite;db", &halvek_head, &Read_Halvek_Database,
                       "Halvek Assay Database"});
  });
  return Import_Format(Halvek_Format);
}

bool ImportHalvek(const std::string& DatabaseFile, const TImportOptions& options) {
  if (!dmLoad) throw EOvError("The Halvek import needs the loader module.");
  if (!halvek_script_run()) Zardoz_Show_Line("Halvek Assay Database Import");
  std::string file = DatabaseFile;
  if (file.empty()) {
    TDatabaseFileRequest request;
    request.Title = "Choose Database to Open";
    request.InitialFolder = Current_Project_Folder();
    request.Filter = Import_Dialog_Filter(Halvek_Import_Format());
    request.DefaultExt = "mdb";
    if (!Prompt_Database_File(request) || request.FileName.empty()) {
      Zardoz_Close();
      return false;
    }
    file = request.FileName;
  }
  // The layer checks the file (its first bytes), reads all three tables,
  // refuses with table, row and column, and writes in one transaction.
  TImportReport report(file);
  THalvekTarget target(*dmLoad, report);
  const TImportOutcome outcome = Run_Import(Halvek_Import_Format(), file, target, options, *dmLoad, report);
  Zardoz_Close();
  return outcome.Imported;
}
