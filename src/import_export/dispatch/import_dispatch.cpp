#include "import_export/dispatch/import_dispatch.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "core/errors/ov_error.h"
#include "core/project_file_names.h"
#include "core/text_conversions.h"
#include "core/text_file_reader.h"
#include "core/text_utilities.h"
#include "core/zardoz.h"
#include "platform/text_lines.h"
#include "database/dm.h"
#include "import_export/dispatch/import_controller.h"
#include "import_export/exchange/blocks/prime_factory.h"
#include "import_export/exchange/error_obj.h"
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
  std::unique_ptr<TOVPrimeFactory> factory;
  std::unique_ptr<TOVCustomPrime> writer;
  std::string block_title;
  bool done = false;
  try {
    TAsciiImportCtrl controller;
    controller.Loader(aReaderType, settings);
    if (controller.FormResult != 1 || !controller.Reader() ||
        TdmLoad::To_OverWrite_Option(controller.OverWriteOpt()) == owoError) {
      Zardoz_Close();
      return false;
    }
    TCustomReader& reader = *controller.Reader();
    const std::string folder = std::filesystem::path(controller.FileName()).parent_path().string();
    std::string caption;
    switch (aReaderType) {
      case irtAscii:
        caption = "Text Import";
        factory = std::make_unique<TOVPrimeFactory>(folder, controller.DupDlg());
        break;
      case irtExcel:
        caption = "Excel Import";
        factory = std::make_unique<TOVPrimeExcelFactory>(folder, controller.DupDlg());
        break;
      case irtPenetrometer: {
        caption = "Penetrometer Import";
        const TPenetrometerHeader header = Read_Penetrometer_Header(controller.FileName(), controller);
        // Probes need a positive depth step: without one every reading
        // would land at the same (or a meaningless) depth.
        if (!(header.Increment > 0) || header.Increment == Failed_Conversion_Value) {
          ErrorObj->ReportError(esError, "Penetrometer Import",
                                "The depth increment of the penetrometer file \"" + controller.FileName() +
                                    "\" could not be read; nothing was imported.",
                                -1);
          Zardoz_Error("The depth increment of the penetrometer file could not be read; nothing was imported.");
          Zardoz_Close();
          return false;
        }
        factory = std::make_unique<TOVPrimePenFactory>(folder, controller.DupDlg(), header.PressureName,
                                                       header.Increment);
        break;
      }
      default:
        ErrorObj->ReportError(esError, "Unknown Reader", "Unknown import reader type requested.", -1);
        Zardoz_Close();
        return false;
    }
    factory->DepthMultiplier = controller.DepthMult();
    factory->NegativeRule = settings.NegativeRule;
    controller.CheckNeedForXYZCalc(reader);
    Zardoz_Show_Line(caption);
    TDbConnection& db = dmLoad->Connection();
    reader.FirstBlock();
    while (reader.NextBlock()) {
      TInputBlock& block = reader.Block();
      block_title = block.Title;
      Zardoz_Show_Line("Saving " + block.Title + " data...");
      // One transaction per block; inside it each borehole (or record) is a
      // unit of its own, so a block that fails keeps its whole boreholes.
      const int level = db.BeginTrans();
      try {
        writer = factory->MakePrimitive(block.Title);
        controller.SetLocRecVars(*writer);
        writer->SaveBlock(block);
        writer.reset();
      } catch (const EZardozAbort&) {
        writer.reset();
        if (db.TransactionLevel() >= level) db.RollbackTrans();
        throw;
      } catch (const std::exception& error) {
        const int line = writer ? writer->ErrorLine : 0;
        try {
          writer.reset();
        } catch (...) {
        }
        ErrorObj->ReportError(esError, "Write Error", write_error_text(block.Title, line, error.what()), -1);
      }
      if (db.TransactionLevel() >= level) db.CommitTrans();
      block_title.clear();
    }
    done = true;
    Zardoz_Close();
    factory.reset();
  } catch (const EZardozAbort&) {
    writer.reset();
    Zardoz_Close();
    return false;
  } catch (const std::exception& error) {
    const std::string text = writer && !block_title.empty()
                                 ? write_error_text(block_title, writer->ErrorLine, error.what())
                                 : std::string(error.what());
    writer.reset();
    if (ErrorObj) ErrorObj->ReportError(esError, "Write Error", text, -1);
    Zardoz_Close();
    return false;
  }
  if (done) dmLoad->UpdateTypeRanges();
  return done;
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
