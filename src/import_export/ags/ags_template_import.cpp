// The AGS import of a saved template without the wizard's window: what a
// script (and automation) runs for command ags_2_bm.
#include <filesystem>

#include "core/errors/ov_error.h"
#include "core/project_file_names.h"
#include "core/zardoz.h"
#include "database/dm.h"
#include "import_export/ags/ags_import_table.h"
#include "import_export/ags/ags_import_wizard.h"
#include "import_export/exchange/error_obj.h"

bool Run_Ags_Import_Template(const std::string& AgsFile, const std::string& TemplateFile) {
  namespace fs = std::filesystem;
  std::error_code error;
  if (TemplateFile.empty() || !fs::is_regular_file(TemplateFile, error)) {
    Zardoz_Information("Template file \"" + TemplateFile + "\" does not exist.");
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
    TAgsImportWizard wizard(&dm->ADOConnection1);
    wizard.Units_From_Project();
    if (!AgsFile.empty() && !wizard.Open_File(AgsFile) && !fs::exists(AgsFile))
      throw EOvError("File \"" + AgsFile + "\" does not exist.");
    wizard.Open_Template(TemplateFile, AgsFile.empty());
    if (!wizard.Usable()) throw EOvError("No AGS file could be read.");

    // The pages in order, Location first, so that the other groups find the
    // new boreholes.
    std::unique_ptr<IDualStatus> status = Make_Dual_Status();
    bool cancelled = false, failed = false;
    for (const auto& page : wizard.Pages) {
      if (page->Group.empty()) continue;
      if (page->Values())
        status->InitDlgDouble();
      else
        status->InitDlgSingle();
      status->Show();
      try {
        wizard.Import_Page(*page, [&status, &cancelled](int major, int minor, const std::string& text, bool& aborted) {
          status->UpdateStatus(major, minor, text, aborted);
          if (aborted) cancelled = true;
        });
      } catch (const std::exception& failure) {
        // One table's failure leaves the others to import; the run then
        // does not count as done.
        ErrorObj->ReportError(esError, "Import Problem", page->Table() + " from " + page->Group + ": " + failure.what(),
                              -1);
        failed = true;
      }
      if (cancelled) break;
    }
    dm->RefreshDatabase();
    done = !failed && !cancelled;
  } catch (const std::exception& failure) {
    ErrorObj->ReportError(esError, "Template Problem", failure.what(), -1);
  }
  ErrorObj.reset();
  return done;
}
