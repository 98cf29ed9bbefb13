#include "import_export/readers/refusal_report.h"

#include <filesystem>
#include <memory>

#include "core/project_file_names.h"
#include "core/zardoz.h"
#include "import_export/exchange/error_obj.h"
#include "import_export/import_layer/import_refusal.h"

namespace {

bool Writes_File(TErrorLogMode mode) { return mode == elmFile || mode == elmScreenAndFile; }

void Log_Refusal(TErrorObj& log, const std::string& caption, const EImportFault& refusal) {
  const TErrorLogMode mode = log.Mode();
  if (!Writes_File(mode)) log.SetMode(elmFile);
  log.LogError(esError, caption, refusal.Full_Text());
  ++log.ErrorCount;
  if (!Writes_File(mode)) log.SetMode(mode);
}

}  // namespace

void Log_Refused_Import(const std::string& caption, const EImportFault& refusal) {
  try {
    if (ErrorObj) {
      Log_Refusal(*ErrorObj, caption, refusal);
    } else {
      const std::string folder = Current_Project_Folder();
      if (!folder.empty()) {
        TErrorObj log((std::filesystem::path(folder) / "ImportError.log").string());
        Log_Refusal(log, caption, refusal);
      }
    }
  } catch (const std::exception& error) {
    // A log that cannot be written must not hide why the import failed.
    Zardoz_Error(error.what());
  }
}

void Report_Refused_Import(const std::string& caption, const EImportFault& refusal) {
  Log_Refused_Import(caption, refusal);
  Zardoz_Error(refusal.what());
}
