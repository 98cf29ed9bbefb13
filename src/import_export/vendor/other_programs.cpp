#include "import_export/vendor/other_programs.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "platform/errors/ov_error.h"
#include "core/loop_progress.h"
#include "core/program_environment.h"
#include "core/run_messages.h"
#include "core/project_file_names.h"
#include "core/text_utilities.h"
#include "core/zardoz.h"
#include "database/dm.h"
#include "import_export/loader/load_dm.h"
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

double real_of(const TDbValue& value) { return value.IsNull() ? 0 : value.AsFloat(); }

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

  void Run(TOdbcConnection& source) {
    const bool brackets = Odbc_Source_Uses_Brackets(source.Dbms_Name());
    const auto quoted = [brackets](const char* name) {
      return brackets ? "[" + std::string(name) + "]" : "\"" + std::string(name) + "\"";
    };
    // Collars.
    const TSourceRows collars = read_all(source, "SELECT * FROM Collar ORDER BY Hole_Id");
    const int hole = column_of(collars, "Hole_Id"), east = column_of(collars, "Easting"),
              north = column_of(collars, "Northing"), elevation = column_of(collars, "Elevation"),
              depth = column_of(collars, "Td");
    TZardozLoopProgress collar_progress(0, static_cast<std::int64_t>(collars.Rows.size()));
    for (std::size_t i = 0; i < collars.Rows.size(); ++i) {
      collar_progress.Step_Or_Abort(static_cast<std::int64_t>(i));
      const std::vector<TDbValue>& row = collars.Rows[i];
      const std::string name = Trim_Text(row[hole].AsString());
      Zardoz_Show_Line("Importing Borehole Survey Data for: " + pad_20(name));
      double td = 0, elev = 0;
      // A collar whose borehole is in the project already is not written
      // twice: its surveys and assays join that borehole.
      if (fLoader.GetBhId(name, td, elev) < 0) {
        const double z = real_of(row[elevation]);
        fLoader.InsertLocation(name, true, real_of(row[east]), real_of(row[north]), z, z, real_of(row[depth]), 14, 0);
      }
    }
    // Surveys.
    const TSourceRows surveys = read_all(source, "SELECT * FROM Survey ORDER BY Hole_Id");
    const int s_hole = column_of(surveys, "Hole_Id"), s_depth = column_of(surveys, "Depth"),
              s_azimuth = column_of(surveys, "Azimuth"), s_inclination = column_of(surveys, "Inclination");
    std::string current;
    std::int32_t bh = -1;
    TZardozLoopProgress survey_progress(0, static_cast<std::int64_t>(surveys.Rows.size()));
    for (std::size_t i = 0; i < surveys.Rows.size(); ++i) {
      survey_progress.Step_Or_Abort(static_cast<std::int64_t>(i));
      const std::vector<TDbValue>& row = surveys.Rows[i];
      const std::string name = Trim_Text(row[s_hole].AsString());
      if (i == 0 || !Texts_Equal(name, current, false)) {
        current = name;
        bh = Find_Or_Create_Borehole(name);
        Zardoz_Show_Line("Importing Borehole Survey Data for: " + pad_20(name));
      }
      if (bh > 0)
        fLoader.InsertOrientationData(bh, real_of(row[s_depth]), real_of(row[s_azimuth]), real_of(row[s_inclination]));
    }
    // Assays: every column from the sixth on is a track.
    Zardoz_Show_Line("Importing Assay Data");
    const TSourceRows assays = read_all(source, "SELECT * FROM Assays ORDER BY Hole_Id, " + quoted("From") + ", " +
                                                    quoted("To"));
    if (assays.Columns.size() < 4) throw EOvError("The Assays table needs at least four columns.");
    const int a_hole = column_of(assays, "Hole_Id");
    std::vector<int> types;
    for (std::size_t c = 5; c < assays.Columns.size(); ++c)
      types.push_back(fLoader.InsertNameType(assays.Columns[c].Name, fLoader.qIntervalType));
    bh = -1;
    TZardozLoopProgress assay_progress(0, static_cast<std::int64_t>(assays.Rows.size()));
    for (std::size_t i = 0; i < assays.Rows.size(); ++i) {
      assay_progress.Step_Or_Abort(static_cast<std::int64_t>(i));
      const std::vector<TDbValue>& row = assays.Rows[i];
      const double top = real_of(row[2]), bottom = real_of(row[3]);
      const std::string name = Trim_Text(row[a_hole].AsString());
      if (i == 0 || !Texts_Equal(name, current, false)) {
        current = name;
        bh = Find_Or_Create_Borehole(name);
        Zardoz_Show_Line("Importing Assay Data for " + name);
      }
      if (bh > 0)
        for (std::size_t c = 5; c < row.size(); ++c) {
          const TDbValue& value = row[c];
          if (value.IsNull() || value.Kind() == TDbValueKind::Text || assays.Columns[c].Type == TDbFieldType::ftString)
            continue;
          fLoader.InsertInterval(bh, types[c - 5], top, bottom, value.AsFloat());
        }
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
    THalvekImport(*dmLoad).Run(source);
    db.CommitTrans();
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
