/*
 * Logs a refusal's Full_Text first and hands its what() text to Zardoz_Error afterwards, so the
 * entry is written before the error is shown.
 */
#include "import_export/readers/refusal_report.h"

#include "core/zardoz.h"
#include "import_export/import_layer/import_report.h"
#include "import_export/import_layer/import_refusal.h"

void Log_Refused_Import(const std::string& caption, const EImportFault& refusal) {
  Log_Import_Entry(esError, caption, refusal.Full_Text());
}

void Report_Refused_Import(const std::string& caption, const EImportFault& refusal) {
  Log_Refused_Import(caption, refusal);
  Zardoz_Error(refusal.what());
}
