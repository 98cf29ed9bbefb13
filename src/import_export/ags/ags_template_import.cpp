// The AGS import of a saved template without the wizard's window: what a
// script (and automation) runs for command ags_2_bm.
#include <filesystem>

#include "platform/errors/ov_error.h"
#include "core/project_file_names.h"
#include "core/zardoz.h"
#include "database/dm.h"
#include "import_export/ags/ags_import_format.h"
#include "import_export/ags/ags_import_table.h"
#include "import_export/ags/ags_import_wizard.h"
#include "import_export/exchange/error_obj.h"

bool Run_Ags_Import_Template(const std::string& AgsFile, const std::string& TemplateFile,
                             const TImportOptions& options) {
  namespace fs = std::filesystem;
  std::error_code error;
  if (TemplateFile.empty() || !fs::is_regular_file(TemplateFile, error)) {
    Zardoz_Error("Template file \"" + TemplateFile + "\" does not exist.");
    return false;
  }
  if (!dm || !dm->Connected()) {
    Zardoz_Error("No project database is open.");
    return false;
  }
  ErrorObj = std::make_unique<TErrorObj>((fs::path(Current_Project_Folder()) / "ImportError.log").string());
  ErrorObj->SetMode(elmFile);
  ErrorObj->ShowDisableMsgCbx = true;
  bool done = false;
  try {
    // A file named by the script that cannot be read (missing, a folder,
    // empty) says so, as every import's does.
    if (!AgsFile.empty()) Check_Import_File(Ags_Import_Format(), AgsFile);
    TAgsImportWizard wizard(&dm->ADOConnection1);
    wizard.Units_From_Project();
    // The file is refused as the AGS row refuses it: what keeps it from
    // being read whole, each with its group and line.
    if (!AgsFile.empty() && !wizard.Open_File(AgsFile, false))
      throw EImportFault(wizard.Open_Fault.empty() ? "The file " + AgsFile + " is not an AGS file." : wizard.Open_Fault);
    wizard.Open_Template(TemplateFile, AgsFile.empty());
    if (!wizard.Usable()) throw EImportFault("No AGS file could be read.");
    std::vector<TAgsTablePage*> pages;
    for (const auto& page : wizard.Pages) pages.push_back(page.get());
    done = wizard.Import_Pages(pages, options).Imported;
    dm->RefreshDatabase();
  } catch (const EImportFault& fault) {
    TImportReport(AgsFile.empty() ? TemplateFile : AgsFile).Nothing_Imported(fault.Reason());
  } catch (const std::exception& failure) {
    TImportReport(AgsFile.empty() ? TemplateFile : AgsFile).Nothing_Imported(failure.what());
  }
  ErrorObj.reset();
  return done;
}
