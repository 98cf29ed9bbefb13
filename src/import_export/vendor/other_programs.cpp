#include "import_export/vendor/other_programs.h"

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <charconv>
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
#include "import_export/import_layer/import_refusal.h"
#include "import_export/loader/load_dm.h"
#include "import_export/readers/read_refusal.h"
#include "import_export/readers/refusal_report.h"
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
// platform); any other file is taken for an SQLite database. The file name
// is quoted, so that no ";" in it adds an item to the string.
std::string halvek_connection_string(const std::string& file) {
  const std::string extension = std::filesystem::path(file).extension().string();
  const std::string source = "Data Source=\"" + file + "\"";
  if (Texts_Equal(extension, ".mdb", false) || Texts_Equal(extension, ".accdb", false))
    return Ole_Db_To_Odbc_Connection_String("Provider=Microsoft.Jet.OLEDB.4.0;User ID=Admin;" + source +
                                            ";Persist Security Info=False");
  return Ole_Db_To_Odbc_Connection_String("Provider=SQLite;" + source);
}

std::string pad_20(const std::string& name) { return name.size() < 20 ? name + std::string(20 - name.size(), ' ') : name; }

int column_of(const TRawGroup& rows, const char* name) {
  for (std::size_t i = 0; i < rows.Titles.size(); ++i)
    if (Texts_Equal(rows.Titles[i], name, false)) return static_cast<int>(i);
  throw EOvError(std::string("The column ") + name + " is missing.");
}

// The source's cells are checked, all three tables, before the first row
// is written: a value that is no number, a number that is not finite, a
// value the project needs left empty and an interval whose base is above
// its top are refused with their table, row and column, never stored as 0.
class THalvekCells {
 public:
  explicit THalvekCells(const std::string& file) : fRefusals(file) {}

  // The number of the row's cell (rows counted from 1 in the table's
  // order); false, with the refusal, when it has none or none that reads.
  // A blank cell that is not required is no value, without a refusal.
  bool Number(const char* table, const TRawGroup& rows, std::size_t row, int column, bool required, double& value) {
    const TRawRow& record = rows.Rows[row];
    const std::size_t cell = static_cast<std::size_t>(column);
    const auto refuse = [&](const std::string& text, const std::string& reason) {
      fRefusals.Add(record.Line, column + 1, place(table, rows, column), text, reason);
      return false;
    };
    const std::string text(record.Text(cell));
    if (record.Kind(cell) == TRawKind::Number) {
      value = record.Number(cell);
      return std::isfinite(value) ? true : refuse(text, "is not a finite number");
    }
    if (text.empty()) return required ? refuse({}, "is missing") : false;
    return Read_File_Number(text, value) ? true : refuse(text, "is not a number");
  }
  // The hole's name; false, with the refusal, for a blank one.
  bool Hole(const char* table, const TRawGroup& rows, std::size_t row, int column, std::string& name) {
    name = Trim_Text(rows.Rows[row].Text(static_cast<std::size_t>(column)));
    if (!name.empty()) return true;
    fRefusals.Add(rows.Rows[row].Line, column + 1, place(table, rows, column), {}, "is missing");
    return false;
  }
  void Interval(const TRawGroup& rows, std::size_t row, int from_column, double top, double base) {
    if (base >= top) return;
    fRefusals.Add(rows.Rows[row].Line, from_column + 1, place("Assays", rows, from_column),
                  Real_To_Full_Text(top) + " / " + Real_To_Full_Text(base),
                  "is an interval whose base is above its top");
  }
  void Refuse_If_Any() const { fRefusals.Refuse_If_Any(); }

 private:
  TRefusalList fRefusals;
  static std::string place(const char* table, const TRawGroup& rows, int column) {
    return std::string(table) + "." + rows.Titles[static_cast<std::size_t>(column)];
  }
};

struct THalvekCollar {
  std::string Name;
  double East = 0, North = 0, Elevation = 0, Depth = 0;
};
struct THalvekStation {
  std::string Name;
  double Depth = 0, Azimuth = 0, Inclination = 0;
};
struct THalvekAssay {
  std::string Name;
  double Top = 0, Base = 0;
  // Per track column (from the sixth), whether the cell holds a value and which.
  std::vector<std::pair<bool, double>> Values;
};

class THalvekImport {
 public:
  explicit THalvekImport(TdmLoad& loader) : fLoader(loader) {}

  std::int32_t Find_Or_Create_Borehole(const std::string& name) {
    double td = 0, elevation = 0;
    std::int32_t id = fLoader.GetBhId(name, td, elevation);
    if (id >= 0) return id;
    fLoader.InsertLocation(name, false, 0, 0, 0, 0, 0, 14, 0);
    id = fLoader.GetBhId(name, td, elevation);
    if (id < 0) throw EOvError("Could not create borehole: " + name);
    return id;
  }

  void Run(const TRawFile& raw) {
    THalvekCells cells(raw.File);
    // Collars.
    const TRawGroup& collars = raw.Groups[0];
    const int hole = column_of(collars, "Hole_Id"), east = column_of(collars, "Easting"),
              north = column_of(collars, "Northing"), elevation = column_of(collars, "Elevation"),
              depth = column_of(collars, "Td");
    std::vector<THalvekCollar> collar_rows;
    for (std::size_t i = 0; i < collars.Rows.size(); ++i) {
      THalvekCollar c;
      bool whole = cells.Hole("Collar", collars, i, hole, c.Name);
      whole = cells.Number("Collar", collars, i, east, true, c.East) && whole;
      whole = cells.Number("Collar", collars, i, north, true, c.North) && whole;
      whole = cells.Number("Collar", collars, i, elevation, true, c.Elevation) && whole;
      whole = cells.Number("Collar", collars, i, depth, true, c.Depth) && whole;
      if (whole) collar_rows.push_back(std::move(c));
    }
    // Surveys.
    const TRawGroup& surveys = raw.Groups[1];
    const int s_hole = column_of(surveys, "Hole_Id"), s_depth = column_of(surveys, "Depth"),
              s_azimuth = column_of(surveys, "Azimuth"), s_inclination = column_of(surveys, "Inclination");
    std::vector<THalvekStation> stations;
    for (std::size_t i = 0; i < surveys.Rows.size(); ++i) {
      THalvekStation s;
      bool whole = cells.Hole("Survey", surveys, i, s_hole, s.Name);
      whole = cells.Number("Survey", surveys, i, s_depth, true, s.Depth) && whole;
      whole = cells.Number("Survey", surveys, i, s_azimuth, true, s.Azimuth) && whole;
      whole = cells.Number("Survey", surveys, i, s_inclination, true, s.Inclination) && whole;
      if (whole) stations.push_back(std::move(s));
    }
    // Assays: every column from the sixth on is a track; a text column
    // (a lab's remark) is none.
    const TRawGroup& assays = raw.Groups[2];
    const auto& numeric = std::any_cast<const std::vector<bool>&>(raw.Reader_Result);
    if (assays.Titles.size() < 4) throw EOvError("The Assays table needs at least four columns.");
    const int a_hole = column_of(assays, "Hole_Id");
    std::vector<THalvekAssay> assay_rows;
    for (std::size_t i = 0; i < assays.Rows.size(); ++i) {
      THalvekAssay a;
      bool whole = cells.Hole("Assays", assays, i, a_hole, a.Name);
      const bool top = cells.Number("Assays", assays, i, 2, true, a.Top);
      const bool base = cells.Number("Assays", assays, i, 3, true, a.Base);
      if (top && base) cells.Interval(assays, i, 2, a.Top, a.Base);
      whole = whole && top && base;
      for (std::size_t c = 5; c < assays.Titles.size(); ++c) {
        double value = 0;
        const bool track = numeric[c];
        const bool given = track && cells.Number("Assays", assays, i, static_cast<int>(c), false, value);
        a.Values.emplace_back(given, value);
      }
      if (whole) assay_rows.push_back(std::move(a));
    }
    cells.Refuse_If_Any();

    TZardozLoopProgress collar_progress(0, static_cast<std::int64_t>(collar_rows.size()));
    for (std::size_t i = 0; i < collar_rows.size(); ++i) {
      collar_progress.Step_Or_Abort(static_cast<std::int64_t>(i));
      const THalvekCollar& c = collar_rows[i];
      Zardoz_Show_Line("Importing Borehole Survey Data for: " + pad_20(c.Name));
      double td = 0, elev = 0;
      // A collar whose borehole is in the project already is not written
      // twice: its surveys and assays join that borehole.
      if (fLoader.GetBhId(c.Name, td, elev) < 0)
        fLoader.InsertLocation(c.Name, true, c.East, c.North, c.Elevation, c.Elevation, c.Depth, 14, 0);
    }
    std::string current;
    std::int32_t bh = -1;
    TZardozLoopProgress survey_progress(0, static_cast<std::int64_t>(stations.size()));
    for (std::size_t i = 0; i < stations.size(); ++i) {
      survey_progress.Step_Or_Abort(static_cast<std::int64_t>(i));
      const THalvekStation& s = stations[i];
      if (i == 0 || !Texts_Equal(s.Name, current, false)) {
        current = s.Name;
        bh = Find_Or_Create_Borehole(s.Name);
        Zardoz_Show_Line("Importing Borehole Survey Data for: " + pad_20(s.Name));
      }
      if (bh > 0) fLoader.InsertOrientationData(bh, s.Depth, s.Azimuth, s.Inclination);
    }
    Zardoz_Show_Line("Importing Assay Data");
    std::vector<int> types;
    for (std::size_t c = 5; c < assays.Titles.size(); ++c)
      types.push_back(fLoader.InsertNameType(assays.Titles[c], fLoader.qIntervalType));
    bh = -1;
    TZardozLoopProgress assay_progress(0, static_cast<std::int64_t>(assay_rows.size()));
    for (std::size_t i = 0; i < assay_rows.size(); ++i) {
      assay_progress.Step_Or_Abort(static_cast<std::int64_t>(i));
      const THalvekAssay& a = assay_rows[i];
      if (i == 0 || !Texts_Equal(a.Name, current, false)) {
        current = a.Name;
        bh = Find_Or_Create_Borehole(a.Name);
        Zardoz_Show_Line("Importing Assay Data for " + a.Name);
      }
      if (bh > 0)
        for (std::size_t c = 0; c < a.Values.size(); ++c)
          if (a.Values[c].first) fLoader.InsertInterval(bh, types[c], a.Top, a.Base, a.Values[c].second);
    }
  }

 private:
  TdmLoad& fLoader;
};

}  // namespace

namespace {

// An SQLite file, or an Access file of either generation: their headers
// name the engine after four bytes of page data.
bool halvek_head(std::string_view head) {
  if (head.substr(0, 16) == std::string_view("SQLite format 3\0", 16)) return true;
  const std::string_view engine = head.size() > 4 ? head.substr(4, 15) : std::string_view();
  return engine == "Standard Jet DB" || engine == "Standard ACE DB";
}

// A source cell as a raw cell: a number keeps its value beside the text
// that shows it, no value is a blank cell.
void add_halvek_cell(TRawRow& row, const TDbValue& value) {
  switch (value.Kind()) {
    case TDbValueKind::Null:
      row.Add(std::string_view());
      break;
    case TDbValueKind::Integer:
    case TDbValueKind::Real: {
      char text[64];
      const double number = value.AsFloat();
      const auto end = std::to_chars(text, text + sizeof text, number);
      row.Add(TRawKind::Number, number, std::string_view(text, static_cast<std::size_t>(end.ptr - text)));
      break;
    }
    default:
      row.Add(Trim_Text(value.AsString()));
  }
}

}  // namespace

TRawFile Read_Halvek_Database(const std::string& file, const TReadOptions&) {
  TOdbcConnection source;
  try {
    source.Open(halvek_connection_string(file));
  } catch (const EDbError& error) {
    Refuse_File(file, std::string("the database cannot be opened: ") + error.what());
  }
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
    group.Records = true;
    std::unique_ptr<TDbCursor> rows;
    try {
      rows = source.Query(std::string("SELECT * FROM ") + table + order);
    } catch (const EDbError& error) {
      Refuse_File(file, std::string("the table ") + table + " cannot be read: " + error.what());
    }
    for (const TDbColumnDescription& column : rows->Columns()) {
      group.Titles.push_back(column.Name);
      if (table == std::string_view(Halvek_Assay_Group)) numeric.push_back(column.Type != TDbFieldType::ftString);
    }
    std::vector<TDbValue> values;
    for (int record = 1; rows->Fetch(values); ++record) {
      TRawRow& row = group.Rows.emplace_back(record);
      for (const TDbValue& value : values) add_halvek_cell(row, value);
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

bool ImportHalvek(const std::string& DatabaseFile) {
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
  TDbConnection& db = dmLoad->Connection();
  const int level = db.BeginTrans();
  try {
    // A file that is no database of either kind is refused before the
    // driver is asked to open it.
    Check_Import_File(Halvek_Import_Format(), file);
    THalvekImport(*dmLoad).Run(Read_Halvek_Database(file, {}));
    db.CommitTrans();
  } catch (const EImportFault& refusal) {
    if (db.TransactionLevel() >= level) db.RollbackTrans();
    Report_Refused_Import("Halvek Assay Database Import", refusal);
    Zardoz_Close();
    return false;
  } catch (const EZardozAbort&) {
    if (db.TransactionLevel() >= level) db.RollbackTrans();
    Zardoz_Close();
    return false;
  } catch (const std::exception& error) {
    if (db.TransactionLevel() >= level) db.RollbackTrans();
    Zardoz_Error(error.what());
    Zardoz_Close();
    return false;
  }
  Zardoz_Close();
  return true;
}
