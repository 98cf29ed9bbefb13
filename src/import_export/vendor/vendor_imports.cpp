#include "import_export/vendor/vendor_imports.h"

#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>

#include "coords/units.h"
#include "core/format_settings.h"
#include "core/format_text.h"
#include "core/date_time.h"
#include "core/program_environment.h"
#include "core/project_file_names.h"
#include "core/text_conversions.h"
#include "core/text_file_reader.h"
#include "core/text_utilities.h"
#include "core/zardoz.h"
#include "database/dm.h"
#include "import_export/exchange/error_obj.h"
#include "import_export/loader/load_dm.h"
#include "import_export/vendor/gds.h"
#include "import_export/vendor/ihs_297.h"
#include "import_export/vendor/ihs_save.h"
#include "import_export/vendor/kgs.h"
#include "import_export/vendor/wcs.h"
#include "platform/db/db_error.h"
#include "platform/text_lines.h"

namespace {

bool run_script_mode() { return DNA && DNA->Batch_Mode(); }

// The user chose Abort at a write error: the import ends without another report.
class EVendorAbort : public EDbError {
 public:
  using EDbError::EDbError;
};

std::string line_text(int line) { return "line " + std::to_string(line) + ": "; }

// What every vendor import shares: the reporter and the controller of the
// run, the options of the wizard, the file's lines, the depth factor, one
// saver per well and the guarded write of each well. Wells are written in
// batches of one transaction, each well a unit of its own inside it, so a
// well that fails takes back only its own rows.
class TVendorRun {
 public:
  TVendorRun(int load_type, TVendorImportSettings& settings) : fSettings(settings), fLoadType(load_type) {}

  std::unique_ptr<TIhsImportCtrl> Controller;
  std::vector<std::string> Lines;
  TOverWriteOption OverWrite = owoSkip;
  double DepthFactor = 1;
  bool Hidden = false;
  std::string ErrorCaption = "Write Error";

  // Sets the run up; false when the wizard was cancelled or the options
  // are not usable.
  bool Start(const std::string& title) {
    Controller = std::make_unique<TIhsImportCtrl>(fLoadType);
    dm->SetCCOutDatFromDB();
    Controller->Loader(fSettings);
    if (Controller->FormResult != 1) return false;
    Hidden = ErrorObj->SuppressDlg();
    OverWrite = TdmLoad::To_OverWrite_Option(Controller->OverWriteOpt());
    if (OverWrite == owoError) return false;
    if (!std::filesystem::is_regular_file(Controller->FileName())) {
      ErrorObj->ReportError(esError, "Error", "The file '" + Controller->FileName() + "' does not exist.", -1);
      return false;
    }
    Lines = Read_Text_File_Lines(Controller->FileName());
    if (!run_script_mode()) Zardoz_Show_Line(title);
    const TOV_Units z = dm->ZUnits() != Units_Undefined ? dm->ZUnits() : Linear_Feet;
    DepthFactor = Convert_Unit_Value(Linear_Feet, z, 1.0);
    fDb = &dmLoad->Connection();
    fOuter = fDb->BeginTrans();
    return true;
  }

  std::unique_ptr<TSaveIhsData> New_Saver(const std::string& name) {
    Zardoz_Show_Line("Working on well: " + name);
    auto saver = std::make_unique<TSaveIhsData>(name, OverWrite, DepthFactor, Controller->DupDlg());
    saver->SetWellNameDelimiter(Controller->Delim);
    saver->SetSetSymbol(Controller->SetSymbol);
    saver->Use_LonLat = Controller->Use_LonLat;
    for (const std::string& field : Controller->lstNameFields) saver->AddToWellName(field);
    return saver;
  }

  // A failed well is reported with its line and offered to the user; Abort
  // ends the import.
  void Write_Error(int line, const std::string& message) {
    const std::string text = line_text(line) + message;
    ErrorObj->ReportError(esError, "Write Error", text, -1);
    const int answer = Message_Dlg_With_Hide_Option("Write Error", text, mtError, mbOK | mbAbort, 0, -1, -1, "",
                                                    true, Hidden);
    if (answer == mrAbort) throw EVendorAbort(text);
  }

  void Write_Well(TSaveIhsData& saver, bool clean, int line) {
    const int level = fDb->BeginTrans();
    try {
      saver.WriteToDb(clean);
      fDb->CommitTrans();
    } catch (const std::exception& error) {
      if (fDb->TransactionLevel() >= level) fDb->RollbackTrans();
      Write_Error(line, error.what());
      return;
    }
    if (++fWells % 500 == 0) {
      fDb->CommitTrans();
      fOuter = fDb->BeginTrans();
    }
  }

  // Keeps the wells written so far, whichever way the run ends.
  void Finish() {
    if (fDb && fOuter > 0 && fDb->TransactionLevel() >= fOuter) fDb->CommitTrans();
    fOuter = 0;
  }

  bool Cancelled() const { return Zardoz_Cancelled.load(); }

 private:
  TVendorImportSettings& fSettings;
  int fLoadType;
  TDbConnection* fDb = nullptr;
  int fOuter = 0;
  int fWells = 0;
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

// The driver frame: the body reads the wells; any exception that ends the
// import is reported (a database error or an Abort only once) and the
// result is then false.
bool Run(int load_type, const std::string& title, const std::string& error_caption, TVendorImportSettings& settings,
         const std::function<bool(TVendorRun&)>& body) {
  if (!dm || !dmLoad) throw EOvError("The vendor import needs an open project and its loader module.");
  const TReporterScope reporter;
  bool result = false;
  {
    TVendorRun run(load_type, settings);
    run.ErrorCaption = error_caption;
    try {
      if (run.Start(title)) result = body(run);
      run.Finish();
      if (run.Cancelled()) {
        result = false;
        Zardoz_Show_Aborted();
      }
    } catch (const EVendorAbort&) {
      run.Finish();
    } catch (const EZardozAbort&) {
      run.Finish();
    } catch (const std::exception& error) {
      run.Finish();
      ErrorObj->ReportError(esError, error_caption, error.what(), -1);
    }
  }
  Zardoz_Close();
  return result;
}

std::string cols(const std::string& line, std::size_t from, std::size_t to) {
  if (line.size() < from) return {};
  return line.substr(from - 1, to - from + 1);
}

bool blank(const std::string& line) { return Trim_Text(line).empty(); }

// --- IHS 297 -------------------------------------------------------------------------------

bool ihs_body(TVendorRun& run) {
  if (run.Lines.empty()) throw EIhsError("The file is empty: it has no header line.");
  const std::string& header = run.Lines.front();
  const std::string key = Trim_Text(cols(header, 1, 20));
  const std::string type = Trim_Text(cols(header, 21, 40));
  const std::string format = Trim_Text(cols(header, 41, 52));
  const std::string version_text = Trim_Text(cols(header, 53, 56));
  const std::string file_type = Trim_Text(cols(header, 57, 63));
  double version = 0;
  if (!Try_Val_Real(version_text, version))
    throw EIhsError("'" + version_text + "' is not a valid version number in the header line.");
  int year = 0, month = 0, day = 0, count = 0;
  const auto integer = [](const std::string& text, int& value, const char* what) {
    if (!Try_Val_Integer(Trim_Text(text), value))
      throw EIhsError("'" + Trim_Text(text) + "' is not a valid " + what + " in the header line.");
  };
  if (std::fabs(version - 1.1) > 1E-7) {
    ErrorObj->ReportErrorWReturn(esError, "Unknown Version ",
                                 "Unknown file version '" + Format_Text("%g", version) + "' (should be 1.1).", mbOK,
                                 mrOk);
    return false;
  }
  if (format != "297") {
    ErrorObj->ReportErrorWReturn(esError, "Unknown Format ", "Unknown file format '" + format + "' (should be 297).",
                                 mbOK, mrOk);
    return false;
  }
  const bool comma = Texts_Equal(file_type, "Comma", false);
  if (!comma && !Texts_Equal(file_type, "Fixed", false)) {
    ErrorObj->ReportErrorWReturn(esError, "Unknown Format",
                                 "Unknown file type '" + file_type + "' (should be Comma or Fixed).", mbOK, mrOk);
    return false;
  }
  integer(cols(header, 64, 67), year, "year");
  integer(cols(header, 69, 70), month, "month");
  integer(cols(header, 72, 73), day, "day");
  integer(cols(header, 74, 79), count, "entity count");
  std::unique_ptr<TIhsTokenizer> tokenizer;
  if (comma)
    tokenizer = std::make_unique<TIhsCommaTokenizer>();
  else
    tokenizer = std::make_unique<TIhsFixedTokenizer>();
  std::size_t current = 1;
  tokenizer->OnError = [&current](const std::string& caption, const std::string& message) {
    ErrorObj->ReportError(esWarning, caption, line_text(static_cast<int>(current) + 1) + message, -1);
  };
  if (!run_script_mode()) {
    double date = 0;
    Try_Encode_Date(year, month, day, date);
    Zardoz_Show_Line("");
    Zardoz_Show_Line(" Record Key : " + key);
    Zardoz_Show_Line(" Data Type  : " + type);
    Zardoz_Show_Line(" Format     : " + format + " " + (comma ? "Comma Delimited" : "Fixed Field"));
    Zardoz_Show_Line(" Version    : " + Format_Text("%f", version) + " ");
    Zardoz_Show_Line(" " + std::to_string(count) + " Entit" + (count == 1 ? "y" : "ies") + ", Written on " +
                     Date_To_Short_Text(date, Process_Format_Settings()));
    Zardoz_Show_Line("");
  }
  TIhsImportCtrl& ctrl = *run.Controller;
  const std::vector<std::string>& lines = run.Lines;
  int entities = 0;
  while (current < lines.size() && entities < count && !run.Cancelled()) {
    while (current < lines.size() && blank(lines[current])) ++current;
    if (current >= lines.size()) break;
    const int start_line = static_cast<int>(current) + 1;
    std::unique_ptr<TCustomIhsRecord> start = TIhsMakeRecord::MakeRecord(tokenizer->GetRecordType(lines[current]));
    if (start) tokenizer->ReadValues(*start);
    if (!dynamic_cast<TIhsStartRecord*>(start.get())) {
      ErrorObj->ReportErrorWReturn(esError, "Label Missing",
                                   "Start Label missing\r\n" + (start ? start->RecordName : std::string()) + " (" +
                                       line_text(start_line).substr(0, line_text(start_line).size() - 2) + ")",
                                   mbOK, mrOk);
      return false;
    }
    ++current;
    const std::string uwi = start->Field(0).AsString();
    std::unique_ptr<TSaveIhsData> saver = run.New_Saver(uwi);
    std::unique_ptr<TCustomIhsRecord> end;
    while (current < lines.size() && !run.Cancelled()) {
      const std::string& line = lines[current];
      if (blank(line)) {
        ++current;
        continue;
      }
      std::unique_ptr<TCustomIhsRecord> record = TIhsMakeRecord::MakeRecord(tokenizer->GetRecordType(line));
      if (!record) {
        ++current;
        continue;
      }
      tokenizer->ReadValues(*record);
      record->PostProcessData();
      ++current;
      if (dynamic_cast<TIhsEndRecord*>(record.get())) {
        end = std::move(record);
        break;
      }
      ctrl.SetLocRecVars(record.get());
      ctrl.SetRecFauxVals(record.get());
      saver->SaveRecord(*record);
    }
    run.Write_Well(*saver, ctrl.CleanStrat, start_line);
    if (run.Cancelled()) return false;
    if (!end) {
      ErrorObj->ReportErrorWReturn(esError, "Label Missing", "End Label missing", mbOK, mrOk);
      return false;
    }
    const std::string closing = end->Field(0).AsString();
    if (closing != uwi) {
      ErrorObj->ReportErrorWReturn(esError, "Label Missing",
                                   "Mismatched End Label missing, Opening: " + uwi + "Closing: " + closing, mbOK,
                                   mrOk);
      return false;
    }
    ++entities;
    Zardoz_Progress(entities, count);
  }
  return !run.Cancelled();
}

// --- GDS -----------------------------------------------------------------------------------

std::string gds_key(const std::string& line) {
  TGdsFixedTokenizer tokenizer;
  return tokenizer.GetRecordType(line);
}

std::string gds_data(const std::string& line, std::size_t length) {
  return Pad_Or_Cut(line.size() > 4 ? line.substr(4) : std::string(), length);
}

bool gds_body(TVendorRun& run) {
  TIhsImportCtrl& ctrl = *run.Controller;
  const std::vector<std::string>& lines = run.Lines;
  std::size_t i = 0;
  TGdsFixedTokenizer tokenizer;
  tokenizer.OnError = [&i](const std::string& caption, const std::string& message) {
    ErrorObj->ReportError(esWarning, caption, line_text(static_cast<int>(i) + 1) + message, -1);
  };
  const double total = static_cast<double>(std::filesystem::file_size(ctrl.FileName()) / 80 + 1);
  int groups = 0;
  // Reads the lines that must follow line i directly; false (i at the line
  // to go on with) when the group breaks off.
  const auto follow = [&](const std::vector<const char*>& keys, std::string* data) {
    for (const char* expected : keys) {
      const std::size_t next = i + 1;
      if (next >= lines.size() || blank(lines[next])) {
        i = next;
        return false;
      }
      const std::string found = gds_key(lines[next]);
      if (found != expected) {
        ErrorObj->ReportErrorWReturn(esError, "Header Error",
                                     "Header records are incorrect, notify GDS. (expected a \"" +
                                         std::string(expected) + "\" record, actual was \"" + found + "\")",
                                     mbOK, mrOk);
        i = next;
        return false;
      }
      i = next;
      if (data) *data += gds_data(lines[i], 76);
    }
    return true;
  };
  while (i < lines.size() && !run.Cancelled()) {
    const std::string key = blank(lines[i]) ? std::string() : gds_key(lines[i]);
    if (key != "HDR1" && key != "DEL1") {
      ++i;
      continue;
    }
    if (key == "DEL1") {
      if (follow({"DEL2", "DEL3"}, nullptr)) ++i;
      continue;
    }
    const int header_line = static_cast<int>(i) + 1;
    std::string data = gds_data(lines[i], 76);
    if (!follow({"HDR2", "HDR3", "LOC1"}, &data)) continue;
    ++i;
    TGdsHeaderRecord header;
    tokenizer.Line = data;
    tokenizer.ReadValues(header);
    header.PostProcessData();
    ctrl.SetLocRecVars(&header);
    const auto* sequence = dynamic_cast<const TIhsNumField*>(header.FieldByName("Sequence Number"));
    if (!sequence || sequence->Missing() || static_cast<long long>(sequence->Value()) != groups)
      ErrorObj->ReportErrorWReturn(esError, "Media Error",
                                   "Missing sequence number, record lost from GDS media. (" + std::to_string(groups) +
                                       ")",
                                   mbOK, mrOk);
    std::unique_ptr<TSaveIhsData> saver = run.New_Saver(header.FieldByName("Well Name")->AsString());
    saver->SaveRecord(header);
    // The tops group of this header: searched up to the next header or
    // deleted-well group, so a header without tops takes none of the next
    // well's.
    std::string tops;
    while (i < lines.size()) {
      const std::string top_key = blank(lines[i]) ? std::string() : gds_key(lines[i]);
      if (top_key == "HDR1" || top_key == "DEL1") break;
      if (top_key.rfind("TOP", 0) != 0) {
        ++i;
        continue;
      }
      tops = gds_data(lines[i], 75);
      ++i;
      for (int n = 2; i < lines.size() && !blank(lines[i]) && gds_key(lines[i]) == "TOP" + std::to_string(n); ++n, ++i)
        tops += gds_data(lines[i], 75);
      break;
    }
    while (!blank(tops)) {
      TGdsFormationTopRecord top;
      tokenizer.Line = tops.substr(0, 15);
      tokenizer.ReadValues(top);
      saver->SaveRecord(top);
      tops = tops.size() > 15 ? tops.substr(15) : std::string();
    }
    run.Write_Well(*saver, ctrl.CleanStrat, header_line);
    ++groups;
    Zardoz_Progress(static_cast<double>(i), total);
  }
  return !run.Cancelled();
}

bool gds_csv_body(TVendorRun& run, bool texas) {
  TIhsImportCtrl& ctrl = *run.Controller;
  const std::vector<std::string>& lines = run.Lines;
  TIhsCommaTokenizer tokenizer;
  std::size_t i = 0;
  tokenizer.OnError = [&i](const std::string& caption, const std::string& message) {
    ErrorObj->ReportError(esWarning, caption, line_text(static_cast<int>(i) + 1) + message, -1);
  };
  int wells = 0;
  for (; i < lines.size() && !run.Cancelled(); ++i) {
    // A blank line holds no well.
    if (blank(lines[i])) continue;
    std::unique_ptr<TGdsHeaderCsvRecord> header;
    if (texas)
      header = std::make_unique<TGdsHeaderCsvTxRecord>();
    else
      header = std::make_unique<TGdsHeaderCsvTrRecord>();
    tokenizer.Line = lines[i];
    tokenizer.ReadValues(*header);
    header->PostProcessData();
    ctrl.SetLocRecVars(header.get());
    const auto* sequence = dynamic_cast<const TIhsNumField*>(header->FieldByName("Sequence Number"));
    if (!sequence || sequence->Missing() || static_cast<long long>(sequence->Value()) != wells)
      ErrorObj->ReportErrorWReturn(esError, "Sequence Error",
                                   "Missing sequence number, record lost from GDS media. (" + std::to_string(wells) +
                                       ")",
                                   mbOK, mrOk);
    std::unique_ptr<TSaveIhsData> saver = run.New_Saver(header->FieldByName("Well Name and Number")->AsString());
    saver->SaveRecord(*header);
    while (!blank(tokenizer.Line)) {
      TGdsFormationTopCsvRecord top;
      tokenizer.ReadValues(top);
      saver->SaveRecord(top);
    }
    run.Write_Well(*saver, ctrl.CleanStrat, static_cast<int>(i) + 1);
    ++wells;
    Zardoz_Progress(static_cast<double>(i + 1), static_cast<double>(lines.size()));
  }
  return !run.Cancelled();
}

// --- Tobin WCS -----------------------------------------------------------------------------

bool tobin_body(TVendorRun& run) {
  TIhsImportCtrl& ctrl = *run.Controller;
  const std::vector<std::string>& lines = run.Lines;
  TWcsFixedTokenizer tokenizer;
  std::size_t i = 0;
  tokenizer.OnError = [&i](const std::string& caption, const std::string& message) {
    ErrorObj->ReportError(esWarning, caption, line_text(static_cast<int>(i) + 1) + message, -1);
  };
  for (; i < lines.size() && !run.Cancelled(); ++i) {
    if (blank(lines[i])) continue;
    std::unique_ptr<TWcsHeader2Record> record = Make_Wcs_Record(tokenizer.GetRecordType(lines[i]));
    if (!record) continue;
    tokenizer.ReadValues(*record);
    ctrl.SetLocRecVars(record.get());
    const std::string name = record->FieldByName("Lease Name")->AsString() + " " +
                             record->FieldByName("Well Number")->AsString();
    try {
      record->PostProcessData();
    } catch (const EIhsError& error) {
      // A directional well whose bottom hole lies farther than its depth
      // cannot be surveyed: it is reported and the next well follows.
      run.Write_Error(static_cast<int>(i) + 1, "Well " + name + ": " + error.what());
      continue;
    }
    std::unique_ptr<TSaveIhsData> saver = run.New_Saver(name);
    saver->SaveRecord(*record);
    if (auto* directional = dynamic_cast<TWcsHeader3Record*>(record.get()))
      saver->SaveRecord(*directional->OrientationRec);
    run.Write_Well(*saver, false, static_cast<int>(i) + 1);
    Zardoz_Progress(static_cast<double>(i + 1), static_cast<double>(lines.size()));
  }
  return !run.Cancelled();
}

// --- Kansas Geological Survey --------------------------------------------------------------

bool kgs_body(TVendorRun& run) {
  TIhsImportCtrl& ctrl = *run.Controller;
  const std::vector<std::string>& lines = run.Lines;
  if (lines.empty()) return true;
  std::vector<std::string> tops_lines;
  std::vector<std::string> top_names;
  const std::string tops_file = ctrl.StratFilename();
  if (!tops_file.empty()) {
    tops_lines = Read_Text_File_Lines(tops_file);
    if (!tops_lines.empty()) top_names = Kgs_Column_Names(tops_lines.front());
  }
  TIhsCommaTokenizer tokenizer;
  std::string where = "";
  tokenizer.OnError = [&where](const std::string& caption, const std::string& message) {
    ErrorObj->ReportError(esWarning, caption, where + message, -1);
  };
  // The current top and its well key; past the last line the key is "z",
  // which no well has.
  std::size_t top_index = 1;
  TKgsTopRecord top;
  std::string top_key = "z";
  const auto next_top = [&]() {
    while (top_index < tops_lines.size() && blank(tops_lines[top_index])) ++top_index;
    if (top_index >= tops_lines.size()) {
      top_key = "z";
      return;
    }
    where = tops_file + " " + line_text(static_cast<int>(top_index) + 1);
    top.AddFields(top_names);
    tokenizer.Line = tops_lines[top_index++];
    tokenizer.ReadValues(top);
    top_key = top.Fields.empty() ? std::string("z") : top.Field(0).AsString();
  };
  if (!top_names.empty()) next_top();
  const std::vector<std::string> names = Kgs_Column_Names(lines.front());
  for (std::size_t i = 1; i < lines.size() && !run.Cancelled(); ++i) {
    if (blank(lines[i])) continue;
    where = line_text(static_cast<int>(i) + 1);
    TKgsHeaderRecord header;
    header.AddFields(names);
    tokenizer.Line = lines[i];
    tokenizer.ReadValues(header);
    const auto text = [&header](std::size_t index) {
      return index < header.Fields.size() ? header.Field(index).AsString() : std::string();
    };
    const std::string key = text(0);
    const std::string name = key + " (" + text(3) + " " + text(4) + ")";
    header.PostProcessData();
    ctrl.SetLocRecVars(&header);
    std::unique_ptr<TSaveIhsData> saver = run.New_Saver(name);
    saver->SaveRecord(header);
    while (top_key == key) {
      saver->SaveRecord(top);
      next_top();
    }
    run.Write_Well(*saver, ctrl.CleanStrat, static_cast<int>(i) + 1);
    Zardoz_Progress(static_cast<double>(i + 1), static_cast<double>(lines.size()));
  }
  return !run.Cancelled();
}

}  // namespace

bool ImportIHS(TVendorImportSettings& settings) {
  return Run(vltIHS, "IHS PI/Dwights Import", "Error", settings, ihs_body);
}

bool ImportGDS(TVendorImportSettings& settings) {
  return Run(vltGDS, "GDSII Import", "Write Error", settings, gds_body);
}

bool ImportGDSCsv(TVendorImportSettings& settings, bool Texas) {
  return Run(Texas ? vltGDSCsvTexas : vltGDSCsv, Texas ? "GDS Flat File Import (Texas)" : "GDS Flat File Import",
             "Write Error", settings, [Texas](TVendorRun& run) { return gds_csv_body(run, Texas); });
}

bool ImportTobin(TVendorImportSettings& settings) {
  return Run(vltTobin, "Tobin WCS Import", "Write Error", settings, tobin_body);
}

bool ImportKGS(TVendorImportSettings& settings) {
  return Run(vltKGS, "Kansas Geological Survey Import", "Write Error", settings, kgs_body);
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
