#include "import_export/vendor/other_programs.h"

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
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
#include "import_export/loader/load_dm.h"
#include "import_export/readers/read_refusal.h"
#include "import_export/readers/refusal_report.h"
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

struct TSourceRows {
  std::vector<TDbColumnDescription> Columns;
  std::vector<std::vector<TDbValue>> Rows;
};

TSourceRows read_all(TOdbcConnection& source, const std::string& sql) {
  TSourceRows result;
  std::unique_ptr<TDbCursor> cursor = source.Query(sql);
  result.Columns = cursor->Columns();
  for (std::vector<TDbValue> row; cursor->Fetch(row);) result.Rows.push_back(row);
  return result;
}

int column_of(const TSourceRows& rows, const char* name) {
  for (std::size_t i = 0; i < rows.Columns.size(); ++i)
    if (Texts_Equal(rows.Columns[i].Name, name, false)) return static_cast<int>(i);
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
  bool Number(const char* table, const TSourceRows& rows, std::size_t row, int column, bool required, double& value) {
    const TDbValue& cell = rows.Rows[row][static_cast<std::size_t>(column)];
    const auto refuse = [&](const std::string& text, const std::string& reason) {
      fRefusals.Add(static_cast<long long>(row) + 1, column + 1, place(table, rows, column), text, reason);
      return false;
    };
    switch (cell.Kind()) {
      case TDbValueKind::Null:
        return required ? refuse({}, "is missing") : false;
      case TDbValueKind::Integer:
      case TDbValueKind::Real:
        value = cell.AsFloat();
        return std::isfinite(value) ? true : refuse(cell.AsString(), "is not a finite number");
      case TDbValueKind::Text: {
        const std::string text = Trim_Text(cell.AsString());
        if (text.empty()) return required ? refuse({}, "is missing") : false;
        return Read_File_Number(text, value) ? true : refuse(text, "is not a number");
      }
      default:
        return refuse(cell.AsString(), "is not a number");
    }
  }
  // The hole's name; false, with the refusal, for a blank one.
  bool Hole(const char* table, const TSourceRows& rows, std::size_t row, int column, std::string& name) {
    name = Trim_Text(rows.Rows[row][static_cast<std::size_t>(column)].AsString());
    if (!name.empty()) return true;
    fRefusals.Add(static_cast<long long>(row) + 1, column + 1, place(table, rows, column), {}, "is missing");
    return false;
  }
  void Interval(const TSourceRows& rows, std::size_t row, int from_column, double top, double base) {
    if (base >= top) return;
    fRefusals.Add(static_cast<long long>(row) + 1, from_column + 1, place("Assays", rows, from_column),
                  Real_To_Full_Text(top) + " / " + Real_To_Full_Text(base),
                  "is an interval whose base is above its top");
  }
  void Refuse_If_Any() const { fRefusals.Refuse_If_Any(); }

 private:
  TRefusalList fRefusals;
  static std::string place(const char* table, const TSourceRows& rows, int column) {
    return std::string(table) + "." + rows.Columns[static_cast<std::size_t>(column)].Name;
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

  void Run(TOdbcConnection& source, const std::string& file) {
    const bool brackets = Odbc_Source_Uses_Brackets(source.Dbms_Name());
    const auto quoted = [brackets](const char* name) {
      return brackets ? "[" + std::string(name) + "]" : "\"" + std::string(name) + "\"";
    };
    THalvekCells cells(file);
    // Collars.
    const TSourceRows collars = read_all(source, "SELECT * FROM Collar ORDER BY Hole_Id");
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
    const TSourceRows surveys = read_all(source, "SELECT * FROM Survey ORDER BY Hole_Id");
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
    const TSourceRows assays = read_all(source, "SELECT * FROM Assays ORDER BY Hole_Id, " + quoted("From") + ", " +
                                                    quoted("To"));
    if (assays.Columns.size() < 4) throw EOvError("The Assays table needs at least four columns.");
    const int a_hole = column_of(assays, "Hole_Id");
    std::vector<THalvekAssay> assay_rows;
    for (std::size_t i = 0; i < assays.Rows.size(); ++i) {
      THalvekAssay a;
      bool whole = cells.Hole("Assays", assays, i, a_hole, a.Name);
      const bool top = cells.Number("Assays", assays, i, 2, true, a.Top);
      const bool base = cells.Number("Assays", assays, i, 3, true, a.Base);
      if (top && base) cells.Interval(assays, i, 2, a.Top, a.Base);
      whole = whole && top && base;
      for (std::size_t c = 5; c < assays.Columns.size(); ++c) {
        double value = 0;
        const bool track = assays.Columns[c].Type != TDbFieldType::ftString;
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
    for (std::size_t c = 5; c < assays.Columns.size(); ++c)
      types.push_back(fLoader.InsertNameType(assays.Columns[c].Name, fLoader.qIntervalType));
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

bool ImportHalvek(const std::string& DatabaseFile) {
  if (!dmLoad) throw EOvError("The Halvek import needs the loader module.");
  if (!halvek_script_run()) Zardoz_Show_Line("Halvek Assay Database Import");
  std::string file = DatabaseFile;
  if (file.empty()) {
    TDatabaseFileRequest request;
    request.Title = "Choose Database to Open";
    request.InitialFolder = Current_Project_Folder();
    request.Filter = "Halvek Assay Database (*.mdb;*.accdb;*.sqlite;*.db)|*.mdb;*.accdb;*.sqlite;*.db|All Files (*.*)|*.*";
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
    if (!std::filesystem::is_regular_file(file)) throw EOvError("The file '" + file + "' does not exist.");
    TOdbcConnection source;
    source.Open(halvek_connection_string(file));
    THalvekImport(*dmLoad).Run(source, file);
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
