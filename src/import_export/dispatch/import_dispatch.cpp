#include "import_export/dispatch/import_dispatch.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "platform/errors/ov_error.h"
#include "core/project_file_names.h"
#include "core/text_conversions.h"
#include "core/text_file_reader.h"
#include "core/text_utilities.h"
#include "core/zardoz.h"
#include "platform/text_lines.h"
#include "database/dm.h"
#include "import_export/dispatch/block_import_target.h"
#include "import_export/dispatch/import_controller.h"
#include "import_export/exchange/blocks/location_writers.h"
#include "import_export/exchange/blocks/prime_factory.h"
#include "import_export/exchange/error_obj.h"
#include "import_export/exchange/import_readers.h"
#include "import_export/exchange/workbook_reader.h"
#include "import_export/import_layer/import_run.h"
#include "import_export/loader/load_dm.h"

namespace {

std::string write_error_text(const std::string& title, int line, const std::string& message) {
  char number[16];
  std::snprintf(number, sizeof number, "%d", line);
  return title + " data line " + number + ": \r" + message;
}

// The fields of a comma-separated line, as they stand.
std::vector<std::string> comma_fields(const std::string& line) {
  std::vector<std::string> fields(1);
  for (const char c : line) {
    if (c == ',')
      fields.emplace_back();
    else
      fields.back() += c;
  }
  return fields;
}

// Frees the reporter of the run whichever way the run ends.
struct TReporterScope {
  explicit TReporterScope(const std::string& file) { ErrorObj = std::make_unique<TErrorObj>(file); }
  ~TReporterScope() { ErrorObj.reset(); }
  TReporterScope(const TReporterScope&) = delete;
  TReporterScope& operator=(const TReporterScope&) = delete;
};

bool in_script() { return Zardoz_Get_Batch_Mode(); }

// The options of the import layer from the run's settings.
TImportOptions layer_options(const TAsciiImportCtrl& controller, const TBlockImportSettings& settings, bool excel) {
  TImportOptions options;
  options.Read.Column_Titles = excel || controller.Wizard.ColumnTitles;
  if (const auto* text = dynamic_cast<const TASCIIReader*>(controller.Reader()); text && !text->Delim.empty())
    options.Read.Delimiter = text->Delim[0];
  options.Skip_Bad_Rows = settings.SkipBadRows;
  options.Skip_Setting = "BM_EXCHANGE SKIP_BAD_ROWS";
  options.Ask_Skip_Bad_Rows = settings.AskSkipBadRows;
  options.Existing_Data = settings.ExistingData;
  options.Ask_Existing_Data = settings.AskExistingData;
  options.Existing_Hint =
      "BM_EXCHANGE REPLACE_MODE says what becomes of a borehole the project has (1 a new name, 2 replaced, 3 updated), "
      "BM_EXCHANGE EXISTING_DATA what becomes of its rows (1 the file's added, 2 replaced).";
  return options;
}

// A text block file or a workbook through the import layer: every block
// read and checked, then all of them written in one transaction.
bool import_block_file(TImportReaderType type, TBlockImportSettings& settings) {
  const bool excel = type == irtExcel;
  const TImportFormat& format = Import_Format(excel ? Block_Workbook_Format : Block_Text_Format);
  // A script's file is checked before the set-up reads it for its blocks,
  // so that a missing file, a folder or an empty file says so.
  if (in_script()) {
    try {
      Check_Import_File(format, settings.FileName);
    } catch (const EImportFault& fault) {
      TImportReport(settings.FileName).Nothing_Imported(fault.Reason());
      return false;
    }
  }
  TAsciiImportCtrl controller;
  controller.Loader(type, settings);
  if (controller.FormResult != 1 || !controller.Reader() ||
      TdmLoad::To_OverWrite_Option(controller.OverWriteOpt()) == owoError) {
    Zardoz_Close();
    return false;
  }
  const std::string file = controller.FileName();
  const std::string folder = std::filesystem::path(file).parent_path().string();
  std::unique_ptr<TOVPrimeFactory> factory = excel
                                                 ? std::make_unique<TOVPrimeExcelFactory>(folder, controller.DupDlg())
                                                 : std::make_unique<TOVPrimeFactory>(folder, controller.DupDlg());
  factory->DepthMultiplier = controller.DepthMult();
  factory->NegativeRule = settings.NegativeRule;
  controller.CheckNeedForXYZCalc(*controller.Reader());
  Zardoz_Show_Line(excel ? "Excel Import" : "Text Import");
  TSchemaFields schema(dmLoad->Connection());
  TBlockImportTarget target(
      *factory, controller.Reader()->ExpectedBlocks, [&](TOVCustomPrime& writer) { controller.SetLocRecVars(writer); },
      excel, schema);
  TImportReport report(file);
  const TImportOptions options = layer_options(controller, settings, excel);
  // A script's workbook stays open from the set-up, with the sheet it read.
  std::unique_ptr<TWorkbookReader> workbook;
  if (auto* reader = dynamic_cast<TExcelReader*>(controller.Reader()); reader && excel && in_script())
    workbook = reader->Take_Workbook();
  const TImportOutcome outcome =
      workbook ? Run_Import(
                     format, file, [&] { return Read_Workbook_Blocks(*workbook, file, options.Read); }, target,
                     options, *dmLoad, report)
               : Run_Import(format, file, target, options, *dmLoad, report);
  Zardoz_Close();
  return outcome.Imported;
}

// Penetrometer files: one block of probes, each line with as many readings
// as the probe took, written probe by probe.
bool import_penetrometer(TBlockImportSettings& settings) {
  std::unique_ptr<TOVPenLocation> writer;
  try {
    TAsciiImportCtrl controller;
    controller.Loader(irtPenetrometer, settings);
    if (controller.FormResult != 1 || !controller.Reader() ||
        TdmLoad::To_OverWrite_Option(controller.OverWriteOpt()) == owoError) {
      Zardoz_Close();
      return false;
    }
    TCustomReader& reader = *controller.Reader();
    const std::string folder = std::filesystem::path(controller.FileName()).parent_path().string();
    const TPenetrometerHeader header = Read_Penetrometer_Header(controller.FileName(), controller);
    // Probes need a positive depth step: without one every reading would
    // land at the same (or a meaningless) depth.
    if (!(header.Increment > 0) || header.Increment == Failed_Conversion_Value) {
      ErrorObj->ReportError(esError, "Penetrometer Import",
                            "The depth increment of the penetrometer file \"" + controller.FileName() +
                                "\" could not be read; nothing was imported.",
                            -1);
      Zardoz_Error("The depth increment of the penetrometer file could not be read; nothing was imported.");
      Zardoz_Close();
      return false;
    }
    TOVPrimePenFactory factory(folder, controller.DupDlg(), header.PressureName, header.Increment);
    factory.DepthMultiplier = controller.DepthMult();
    controller.CheckNeedForXYZCalc(reader);
    Zardoz_Show_Line("Penetrometer Import");
    reader.FirstBlock();
    while (reader.NextBlock()) {
      TInputBlock& block = reader.Block();
      Zardoz_Show_Line("Saving " + block.Title + " data...");
      writer = factory.MakePenLocation(block.Title);
      if (!writer) continue;
      try {
        writer->SaveBlock(block);
      } catch (const EZardozAbort&) {
        throw;
      } catch (const std::exception& error) {
        ErrorObj->ReportError(esError, "Write Error", write_error_text(block.Title, writer->ErrorLine, error.what()),
                              -1);
      }
      writer.reset();
    }
    Zardoz_Close();
  } catch (const EZardozAbort&) {
    Zardoz_Close();
    return false;
  } catch (const std::exception& error) {
    if (ErrorObj) ErrorObj->ReportError(esError, "Write Error", error.what(), -1);
    Zardoz_Close();
    return false;
  }
  dmLoad->UpdateTypeRanges();
  return true;
}

}  // namespace

TPenetrometerHeader Read_Penetrometer_Header(const std::string& FileName, TAsciiImportCtrl& controller) {
  TPenetrometerHeader header;
  for (const std::string& line : Read_Text_File_Lines(FileName)) {
    if (line.find("Soil") != std::string::npos) {
      header.PressureName = line;
      continue;
    }
    if (line.find("Longitude") == std::string::npos) continue;
    const std::vector<std::string> fields = comma_fields(line);
    header.Increment = fields.size() > 5 ? Text_To_Real_Def(Trim_Text(fields[5]), Failed_Conversion_Value)
                                         : Failed_Conversion_Value;
    const bool centimetres = fields.size() > 6 && Texts_Equal(Trim_Text(fields[6]), "cm", false);
    const TOV_Units project_z = dm && dm->ZUnits() != Units_Undefined ? dm->ZUnits() : Linear_Meters;
    controller.SetDepthMult(centimetres ? Convert_Unit_Value(Linear_Meters, project_z, 0.01)
                                        : Convert_Unit_Value(Linear_Feet, project_z, 1.0 / 12.0));
    break;
  }
  return header;
}

bool ImportBlocks(TImportReaderType aReaderType, TBlockImportSettings& settings) {
  if (!dm || !dmLoad) throw EOvError("The block import needs an open project and its loader module.");
  dm->SetCCOutDatFromDB();
  const TReporterScope reporter((std::filesystem::path(Current_Project_Folder()) / "ImportError.log").string());
  switch (aReaderType) {
    case irtAscii:
    case irtExcel:
      return import_block_file(aReaderType, settings);
    case irtPenetrometer:
      return import_penetrometer(settings);
  }
  ErrorObj->ReportError(esError, "Unknown Reader", "Unknown import reader type requested.", -1);
  return false;
}

bool ImportSTF(TOvCommandType FileFormat, TBlockImportSettings& settings) {
  bool result = false;
  switch (FileFormat) {
    case txt_2_bm_command:
      result = ImportBlocks(irtAscii, settings);
      break;
    case xls_2_bm_command:
      result = ImportBlocks(irtExcel, settings);
      break;
    case penetrometer_2_bm_command:
      result = ImportBlocks(irtPenetrometer, settings);
      break;
    default:
      return false;
  }
  if (result) dmLoad->ClearUndefinedTypes();
  return result;
}
