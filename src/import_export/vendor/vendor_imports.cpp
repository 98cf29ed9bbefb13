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
#include "import_export/vendor/vendor_rows.h"
#include "import_export/import_layer/import_report.h"
#include "import_export/import_layer/import_run.h"
#include "platform/text_lines.h"

namespace {

bool run_script_mode() { return DNA && DNA->Batch_Mode(); }

// The settings a re-import that kept the project's rows would have changed.
const char* const Existing_Hint =
    "BM_EXCHANGE REPLACE_MODE says what becomes of a well the project has (1 a new name, 2 replaced, 3 updated), "
    "BM_EXCHANGE EXISTING_DATA what becomes of its downhole rows (1 the file's added, 2 replaced).";

// What the wells of one file share as they are written: the user's
// choices of the wizard, the depth factor, and the Location rows and
// columns read once for all wells.
struct TWellWriting {
  TIhsImportCtrl* Controller = nullptr;
  TOverWriteOption OverWrite = owoSkip;
  double DepthFactor = 1;
  bool Faux_Values = false;
  std::shared_ptr<const std::vector<TDictFieldRow>> Location_Rows;
  std::shared_ptr<const std::vector<TDbColumnInfo>> Location_Columns;
};

// The vendor file as the import layer writes it. Every record kind is a
// group the layer checks cell by cell; the group "Wells" comes last, and
// writing it stores each well whose Location records read, with those of
// its other records that read (the rows the user chose to skip left out).
class TVendorTarget : public TImportTarget {
 public:
  TVendorTarget(TVendorFile& file, const TWellWriting& writing) : fFile(file), fWriting(writing) {
    fGood.resize(file.Wells.size());
    for (std::size_t w = 0; w < file.Wells.size(); ++w) fGood[w].assign(file.Wells[w].Records.size(), false);
    // A record made by the program, not read from a line, goes with its well.
    for (std::size_t w = 0; w < file.Wells.size(); ++w)
      for (std::size_t k = 0; k < file.Wells[w].Records.size(); ++k)
        if (file.Wells[w].Records[k]->Cells.empty()) fGood[w][k] = true;
  }

  bool Prepare_Group(const TRawFile&, const TRawGroup& group, TRowRules& rules) override {
    const std::size_t g = Group_Index(group);
    if (g == fFile.Wells_Group) {
      rules.push_back({"Well", TValueKind::Text, false, 0, 0});
      return true;
    }
    if (fFile.Rows[g].empty()) return false;
    const TVendorFile::TRowOf& first = fFile.Rows[g].front();
    const auto& cells = fFile.Wells[first.Well].Records[static_cast<std::size_t>(first.Record)]->Cells;
    for (std::size_t c = 0; c < cells.size(); ++c)
      rules.push_back({cells[c].Caption, cells[c].Number ? TValueKind::Real : TValueKind::Text, false,
                       static_cast<int>(c), 0});
    return true;
  }

  int Group_Order(const TRawGroup& group) const override { return Group_Index(group) == fFile.Wells_Group ? 1 : 0; }

  // What the reader found wrong in a record or a well whose cells read.
  bool Check_Raw_Row(const TRawGroup& group, const TRawRow& row, const std::vector<TFieldValue>&,
                     std::string& reason) override {
    const TVendorFile::TRowOf at = Row_Of(group, row);
    const TVendorWell& well = fFile.Wells[at.Well];
    reason = at.Record < 0 ? well.Problem : well.Records[static_cast<std::size_t>(at.Record)]->Problem;
    if (reason.empty() && at.Record < 0 && fWriting.Controller->Use_LonLat && !Has_Position(well))
      reason = "the well " + well.Name + " has no longitude and latitude, by which the import places its wells";
    return reason.empty();
  }

  void Write_Group(TImportRows& rows) override {
    const bool wells = Group_Index(rows.Group()) == fFile.Wells_Group;
    while (rows.Next()) {
      const TVendorFile::TRowOf at = Row_Of(rows.Group(), rows.Row());
      if (!wells) {
        fGood[at.Well][static_cast<std::size_t>(at.Record)] = true;
        continue;
      }
      Write_Well(at.Well, rows.Write());
    }
  }

 private:
  TVendorFile& fFile;
  const TWellWriting& fWriting;
  // Of every record of every well: its row read and may be written.
  std::vector<std::vector<bool>> fGood;

  std::size_t Group_Index(const TRawGroup& group) const {
    return static_cast<std::size_t>(&group - fFile.Raw.Groups.data());
  }
  TVendorFile::TRowOf Row_Of(const TRawGroup& group, const TRawRow& row) const {
    return fFile.Rows[Group_Index(group)][static_cast<std::size_t>(&row - group.Rows.data())];
  }

  // Whether the well's Location records give it a longitude and a latitude.
  static bool Has_Position(const TVendorWell& well) {
    bool lon = false, lat = false;
    for (const auto& record : well.Records) {
      if (record->TableName != "Location") continue;
      for (const auto& field : record->Fields) {
        if (field->FieldMap != IhsFmField || Trim_Text(field->AsString()).empty()) continue;
        lon = lon || Texts_Equal(field->DataFieldName, "dd_lon", false);
        lat = lat || Texts_Equal(field->DataFieldName, "dd_lat", false);
      }
    }
    return lon && lat;
  }

  void Write_Well(std::size_t w, TImportWrite& write) {
    TVendorWell& well = fFile.Wells[w];
    // A well whose Location values did not read is not written at all:
    // its rows were reported as bad ones.
    for (std::size_t k = 0; k < well.Records.size(); ++k)
      if (!fGood[w][k] && well.Records[k]->TableName == "Location") return;
    TIhsImportCtrl& controller = *fWriting.Controller;
    TSaveIhsData saver(well.Name, fWriting.OverWrite, fWriting.DepthFactor, controller.DupDlg());
    saver.fSaveLocation.LocationLst.Use_Rows(fWriting.Location_Rows);
    saver.fSaveLocation.LocationColumns = fWriting.Location_Columns;
    saver.SetWellNameDelimiter(controller.Delim);
    saver.SetSetSymbol(controller.SetSymbol);
    saver.Use_LonLat = controller.Use_LonLat;
    for (const std::string& field : controller.lstNameFields) saver.AddToWellName(field);
    for (std::size_t k = 0; k < well.Records.size(); ++k) {
      if (!fGood[w][k]) continue;
      if (fWriting.Faux_Values) controller.SetRecFauxVals(well.Records[k].get());
      saver.SaveRecord(*well.Records[k]);
    }
    // The name comes from the name fields, which the records have given now.
    const std::string name = saver.fSaveLocation.WellName();
    saver.Existing_Rows = [&write, &name](const std::string& table) { return write.Existing({name, table}); };
    saver.WriteToDb(controller.CleanStrat);
    if (saver.fSaveLocation.Skipped) {
      write.Keep(name + ": Location");
      return;
    }
    write.Count_Written(1 + saver.Rows_Written);
  }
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

TImportOptions layer_options(const TVendorImportSettings& settings) {
  TImportOptions options;
  options.Skip_Bad_Rows = settings.SkipBadRows;
  options.Ask_Skip_Bad_Rows = settings.AskSkipBadRows;
  options.Skip_Setting = "BM_EXCHANGE SKIP_BAD_ROWS";
  options.Existing_Data = settings.ExistingData;
  options.Ask_Existing_Data = settings.AskExistingData;
  options.Existing_Hint = Existing_Hint;
  return options;
}

// The file through the import layer: read whole, every cell checked, then
// all its wells written in one transaction; the outcome told through the
// layer's report. False when nothing was imported.
bool import_file(int load_type, TIhsImportCtrl& controller, const TVendorImportSettings& settings) {
  const TImportFormat& format = Vendor_Import_Format(load_type);
  const std::string file = controller.FileName();
  TImportReport report(file);
  std::shared_ptr<TVendorFile> read;
  try {
    Check_Import_File(format, file);
    Zardoz_Show_Line("Reading " + file + " ...");
    const TIhsImportCtrl* mapping = &controller;
    TReadOptions options;
    options.Second_File = controller.StratFilename();
    options.Reader_Setup = TVendorRecordMap([mapping](TCustomIhsRecord& record) { mapping->SetLocRecVars(&record); });
    // The format's own row reads the file, as every import's does; its
    // wells come with the rows.
    TRawFile raw = format.Read(file, options);
    read = std::any_cast<std::shared_ptr<TVendorFile>>(raw.Reader_Result);
    raw.Reader_Result.reset();
    read->Raw = std::move(raw);
  } catch (const EImportFault& fault) {
    report.Nothing_Imported(fault.what());
    return false;
  } catch (const EZardozAbort&) {
    report.Nothing_Imported("The import of " + Import_File_Name(file) + " was cancelled.");
    return false;
  }
  TVendorFile& vendor = *read;
  if (!run_script_mode())
    for (const std::string& line : vendor.Description) Zardoz_Show_Line(line);

  TWellWriting writing;
  writing.Controller = &controller;
  writing.OverWrite = TdmLoad::To_OverWrite_Option(controller.OverWriteOpt());
  if (writing.OverWrite == owoError) return false;
  const TOV_Units z = dm->ZUnits() != Units_Undefined ? dm->ZUnits() : Linear_Feet;
  writing.DepthFactor = Convert_Unit_Value(Linear_Feet, z, 1.0);
  writing.Faux_Values = load_type == vltIHS;
  // The vendor's Location columns come with a file read whole, before the
  // transaction that writes its wells.
  controller.Apply_Vendor_Fields();
  writing.Location_Rows = Dictionary_Location_Rows();
  writing.Location_Columns =
      std::make_shared<const std::vector<TDbColumnInfo>>(dmLoad->Connection().Columns("Location"));

  TVendorTarget target(vendor, writing);
  const TImportOutcome outcome = Import_Raw_File(vendor.Raw, target, layer_options(settings), *dmLoad, report);
  return outcome.Imported;
}

// The driver of every vendor format: the set-up (the wizard, or in a
// script the settings alone), then the file through the layer.
bool Run(int load_type, const std::string& title, TVendorImportSettings& settings) {
  if (!dm || !dmLoad) throw EOvError("The vendor import needs an open project and its loader module.");
  const TReporterScope reporter;
  bool result = false;
  // The controller keeps the reporter writing to the import log while it
  // lives: it must outlast the report of whatever ends the run.
  std::unique_ptr<TIhsImportCtrl> controller;
  try {
    controller = std::make_unique<TIhsImportCtrl>(load_type);
    dm->SetCCOutDatFromDB();
    controller->Loader(settings);
    if (controller->FormResult == 1) {
      if (!run_script_mode()) Zardoz_Show_Line(title);
      result = import_file(load_type, *controller, settings);
    }
  } catch (const EZardozAbort&) {
    Zardoz_Show_Aborted();
  } catch (const std::exception& error) {
    ErrorObj->ReportError(esError, title, error.what(), -1);
    Zardoz_Error(error.what());
  }
  controller.reset();
  Zardoz_Close();
  return result;
}

}  // namespace

bool ImportIHS(TVendorImportSettings& settings) { return Run(vltIHS, "IHS PI/Dwights Import", settings); }

bool ImportGDS(TVendorImportSettings& settings) { return Run(vltGDS, "GDSII Import", settings); }

bool ImportGDSCsv(TVendorImportSettings& settings, bool Texas) {
  return Run(Texas ? vltGDSCsvTexas : vltGDSCsv, Texas ? "GDS Flat File Import (Texas)" : "GDS Flat File Import",
             settings);
}

bool ImportTobin(TVendorImportSettings& settings) { return Run(vltTobin, "Tobin WCS Import", settings); }

bool ImportKGS(TVendorImportSettings& settings) {
  return Run(vltKGS, "Kansas Geological Survey Import", settings);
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
