#include "import_export/vendor/vendor_imports.h"

#include <cmath>
#include <filesystem>
#include <memory>

#include "coords/units.h"
#include "core/format_settings.h"
#include "core/format_text.h"
#include "core/date_time.h"
#include "core/program_environment.h"
#include "core/project_file_names.h"
#include "core/text_conversions.h"
#include "core/text_utilities.h"
#include "core/zardoz.h"
#include "database/dm.h"
#include "import_export/exchange/error_obj.h"
#include "import_export/loader/load_dm.h"
#include "import_export/vendor/ihs_save.h"
#include "import_export/vendor/vendor_readers.h"
#include "import_export/readers/read_refusal.h"
#include "import_export/readers/refusal_report.h"
#include "platform/db/db_error.h"
#include "platform/text_lines.h"

namespace {

bool run_script_mode() { return DNA && DNA->Batch_Mode(); }

// The user chose Abort at a write error: the import ends without another report.
class EVendorAbort : public EDbError {
 public:
  using EDbError::EDbError;
};

std::string line_text(long long line) { return "line " + std::to_string(line) + ": "; }

// What every vendor import shares: the reporter and the controller of the
// run, the options of the wizard, the depth factor, one saver per well and
// the guarded write of each well. The file is read whole before anything is
// written: a file with any value, line or well the reader cannot read
// imports nothing, and the schema (the vendor's Location columns) changes
// only after the file was found whole. Wells are then written in batches of
// one transaction, each well a unit of its own inside it, so a well that
// fails takes back only its own rows.
class TVendorRun {
 public:
  TVendorRun(int load_type, TVendorImportSettings& settings) : fSettings(settings), fLoadType(load_type) {}

  std::unique_ptr<TIhsImportCtrl> Controller;
  TOverWriteOption OverWrite = owoSkip;
  double DepthFactor = 1;
  bool Hidden = false;
  int Written = 0;
  std::vector<std::string> Failures;

  // Sets the run up; false when the wizard was cancelled or the options
  // are not usable.
  bool Start() {
    Controller = std::make_unique<TIhsImportCtrl>(fLoadType);
    dm->SetCCOutDatFromDB();
    Controller->Loader(fSettings);
    if (Controller->FormResult != 1) return false;
    Hidden = ErrorObj->SuppressDlg();
    OverWrite = TdmLoad::To_OverWrite_Option(Controller->OverWriteOpt());
    if (OverWrite == owoError) return false;
    const TOV_Units z = dm->ZUnits() != Units_Undefined ? dm->ZUnits() : Linear_Feet;
    DepthFactor = Convert_Unit_Value(Linear_Feet, z, 1.0);
    return true;
  }

  std::unique_ptr<TVendorReader> New_Reader() const {
    TVendorReadSetup setup;
    setup.File = Controller->FileName();
    setup.TopsFile = Controller->StratFilename();
    const TIhsImportCtrl* controller = Controller.get();
    setup.Map = [controller](TCustomIhsRecord& record) { controller->SetLocRecVars(&record); };
    return Make_Vendor_Reader(fLoadType, std::move(setup));
  }

  // The first pass: every well read, nothing kept. The file's problems
  // refuse it (EFileRefused), as does a file without a well.
  void Check_File() {
    Zardoz_Show_Line("Reading " + Controller->FileName() + " ...");
    std::unique_ptr<TVendorReader> reader = New_Reader();
    TVendorWell well;
    long long wells = 0;
    while (reader->Next_Well(well)) {
      ++wells;
      if (wells % 256 == 0) Step(reader->Done());
      if (Cancelled()) throw EZardozAbort();
    }
    reader->Finish();
    reader->Refusals.Refuse_If_Any();
    if (wells == 0) Refuse_File(Controller->FileName(), "the file holds no well");
  }

  std::unique_ptr<TSaveIhsData> New_Saver(const std::string& name) {
    Zardoz_Show_Line("Working on well: " + name);
    auto saver = std::make_unique<TSaveIhsData>(name, OverWrite, DepthFactor, Controller->DupDlg());
    saver->fSaveLocation.LocationLst.Use_Rows(fLocationRows);
    saver->fSaveLocation.LocationColumns = fLocationColumns;
    saver->SetWellNameDelimiter(Controller->Delim);
    saver->SetSetSymbol(Controller->SetSymbol);
    saver->Use_LonLat = Controller->Use_LonLat;
    for (const std::string& field : Controller->lstNameFields) saver->AddToWellName(field);
    return saver;
  }

  // A failed well is reported with its line and offered to the user; Abort
  // ends the import.
  void Write_Error(long long line, const std::string& message) {
    const std::string text = line_text(line) + message;
    Failures.push_back(text);
    ErrorObj->ReportError(esError, "Write Error", text, -1);
    const int answer = Message_Dlg_With_Hide_Option("Write Error", text, mtError, mbOK | mbAbort, 0, -1, -1, "",
                                                    true, Hidden);
    if (answer == mrAbort) throw EVendorAbort(text);
  }

  // The second pass: the schema made ready, then every well written.
  void Write_File(bool faux_values) {
    Controller->Apply_Vendor_Fields();
    fLocationRows = Dictionary_Location_Rows();
    fLocationColumns = std::make_shared<const std::vector<TDbColumnInfo>>(dmLoad->Connection().Columns("Location"));
    fDb = &dmLoad->Connection();
    fOuter = fDb->BeginTrans();
    std::unique_ptr<TVendorReader> reader = New_Reader();
    if (!run_script_mode())
      for (const std::string& line : reader->Description()) Zardoz_Show_Line(line);
    TVendorWell well;
    while (!Cancelled() && reader->Next_Well(well)) {
      if (!well.Problem.empty()) {
        Write_Error(well.Line, well.Problem);
        continue;
      }
      std::unique_ptr<TSaveIhsData> saver = New_Saver(well.Name);
      for (const auto& record : well.Records) {
        if (faux_values) Controller->SetRecFauxVals(record.get());
        saver->SaveRecord(*record);
      }
      Write_Well(*saver, Controller->CleanStrat, well.Line);
      Step(reader->Done());
    }
  }

  void Write_Well(TSaveIhsData& saver, bool clean, long long line) {
    const int level = fDb->BeginTrans();
    try {
      saver.WriteToDb(clean);
      fDb->CommitTrans();
    } catch (const std::exception& error) {
      if (fDb->TransactionLevel() >= level) fDb->RollbackTrans();
      Write_Error(line, error.what());
      return;
    }
    ++Written;
    if (Written % 500 == 0) {
      fDb->CommitTrans();
      fOuter = fDb->BeginTrans();
    }
  }

  // Keeps the wells written so far, whichever way the run ends.
  void Finish() {
    if (fDb && fOuter > 0 && fDb->TransactionLevel() >= fOuter) fDb->CommitTrans();
    fOuter = 0;
  }

  // Wells the file gave that could not be written are an error of the run
  // (a script fails): the user learns how many, on screen (in a script on
  // stderr), beside the log. The wells written stay and are finished (their
  // coordinates computed) as after any import; with none written the
  // import failed.
  bool Report_Failures() const {
    if (Failures.empty()) return true;
    std::string text = std::to_string(Failures.size()) + " of " + std::to_string(Failures.size() + Written) +
                       " wells of " + Controller->FileName() + " could not be written (" + Failures.front() + ")";
    text += Written > 0 ? "; the other " + std::to_string(Written) + " were imported." : "; nothing was imported.";
    Zardoz_Error(text);
    return Written > 0;
  }

  bool Cancelled() const { return Zardoz_Cancelled.load(); }

 private:
  TVendorImportSettings& fSettings;
  int fLoadType;
  TDbConnection* fDb = nullptr;
  int fOuter = 0;
  std::shared_ptr<const std::vector<TDictFieldRow>> fLocationRows;
  std::shared_ptr<const std::vector<TDbColumnInfo>> fLocationColumns;

  static void Step(double done) { Zardoz_Progress(done * 1000.0, 1000.0); }
};

// Frees the reporter of the run whichever way the run ends.
struct TReporterScope {
  TReporterScope() {
    ErrorObj = std::make_unique<TErrorObj>((std::filesystem::path(Current_Project_Folder()) / "ImportError.log").string());
  }
  ~TReporterScope() { ErrorObj.reset(); }
  TReporterScope(const TReporterScope&) = delete;
  TReporterScope& operator=(const TReporterScope&) = delete;
};

// The driver of every vendor format: the set-up, the file read whole, then
// written; any exception that ends the import is reported (a refused file
// with its problems, a database error or an Abort only once) and the
// result is then false.
bool Run(int load_type, const std::string& title, const std::string& error_caption, TVendorImportSettings& settings) {
  if (!dm || !dmLoad) throw EOvError("The vendor import needs an open project and its loader module.");
  const TReporterScope reporter;
  bool result = false;
  {
    TVendorRun run(load_type, settings);
    try {
      if (run.Start()) {
        if (!run_script_mode()) Zardoz_Show_Line(title);
        run.Check_File();
        run.Write_File(load_type == vltIHS);
        result = run.Report_Failures();
      }
      run.Finish();
      if (run.Cancelled()) {
        result = false;
        Zardoz_Show_Aborted();
      }
    } catch (const EFileRefused& refusal) {
      run.Finish();
      Report_Refused_Import(title, refusal);
    } catch (const EVendorAbort&) {
      run.Finish();
    } catch (const EZardozAbort&) {
      run.Finish();
      Zardoz_Show_Aborted();
    } catch (const std::exception& error) {
      run.Finish();
      ErrorObj->ReportError(esError, error_caption, error.what(), -1);
      Zardoz_Error(error.what());
    }
  }
  Zardoz_Close();
  return result;
}

}  // namespace

bool ImportIHS(TVendorImportSettings& settings) { return Run(vltIHS, "IHS PI/Dwights Import", "Error", settings); }

bool ImportGDS(TVendorImportSettings& settings) { return Run(vltGDS, "GDSII Import", "Write Error", settings); }

bool ImportGDSCsv(TVendorImportSettings& settings, bool Texas) {
  return Run(Texas ? vltGDSCsvTexas : vltGDSCsv, Texas ? "GDS Flat File Import (Texas)" : "GDS Flat File Import",
             "Write Error", settings);
}

bool ImportTobin(TVendorImportSettings& settings) { return Run(vltTobin, "Tobin WCS Import", "Write Error", settings); }

bool ImportKGS(TVendorImportSettings& settings) {
  return Run(vltKGS, "Kansas Geological Survey Import", "Write Error", settings);
}

int Vendor_Load_Type(TOvCommandType command) {
  switch (command) {
    case ihs_2_bm_command: return vltIHS;
    case gds_2_bm_command: return vltGDS;
    case gdscsv_2_bm_command: return vltGDSCsv;
    case gdscsvtx_2_bm_command: return vltGDSCsvTexas;
    case tobin_2_bm_command: return vltTobin;
    case kgs_2_bm_command: return vltKGS;
    default: return 0;
  }
}

bool Import_Vendor_File(TOvCommandType command, TVendorImportSettings& settings) {
  bool result = false;
  switch (command) {
    case ihs_2_bm_command: result = ImportIHS(settings); break;
    case gds_2_bm_command: result = ImportGDS(settings); break;
    case gdscsv_2_bm_command: result = ImportGDSCsv(settings, false); break;
    case gdscsvtx_2_bm_command: result = ImportGDSCsv(settings, true); break;
    case tobin_2_bm_command: result = ImportTobin(settings); break;
    case kgs_2_bm_command: result = ImportKGS(settings); break;
    default: return false;
  }
  if (result) dmLoad->ClearUndefinedTypes();
  return result;
}
