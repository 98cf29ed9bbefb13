/*
 * Fills the datasheet's service slots with functions that choose, at each call, between a dialog
 * and the settings-driven engine. The script test runs first, so a script run opens no window
 * here. The slots are shared by the whole program, and installing replaces what they held before.
 */
#include "import_export/datasheet_exchange/ui/datasheet_exchange_dialogs.h"

#include <QApplication>

#include "datasheet_tools/engine/datasheet_engine_services.h"
#include "import_export/datasheet_exchange/commands/datasheet_exchange_commands.h"
#include "import_export/datasheet_exchange/ui/dbf_dialogs.h"
#include "import_export/datasheet_exchange/ui/print_dialog.h"
#include "import_export/datasheet_exchange/ui/shapefile_import_dialog.h"
#include "import_export/datasheet_exchange/ui/source_import_dialog.h"

namespace {

// Asked anew at each call, since the active window changes. It is null when no window of the
// program is active, and the dialog then has no parent.
QWidget* owner() { return QApplication::activeWindow(); }

}  // namespace

void Install_Datasheet_Exchange_Dialogs() {
  TDatasheet_Engine_Services& services = Datasheet_Engine_Services();
  services.Show_Dbf_Export = [](TSuperGrid& sheet) {
    if (Exchange_Script_Run()) return Export_Dbf_From_Settings(sheet);
    TDbfExportFrm dialog(sheet, owner());
    dialog.exec();
  };
  services.Show_Dbf_Import = [](TSuperGrid& sheet) {
    if (Exchange_Script_Run()) return Import_Dbf_From_Settings(sheet);
    TDbfImportFrm dialog(sheet, owner());
    dialog.exec();
    // True is returned once the dialog closes, whichever button closed it.
    return true;
  };
  services.Show_Shapefile_Import = [](TSuperGrid& sheet) {
    if (Exchange_Script_Run()) return Import_Shapefile_From_Settings(sheet);
    TShpImportFrm dialog(sheet, owner());
    dialog.exec();
    return true;
  };
  services.Show_Datasheet_Print_Dialog = [](TSuperGrid& sheet) {
    if (Exchange_Script_Run()) return Print_Datasheet_From_Settings(sheet);
    TSprintDialog dialog(sheet, owner());
    dialog.exec();
  };
  services.Show_Ado_Datasheet_Import = [](TSuperGrid& sheet, std::string& table_name) {
    if (Exchange_Script_Run()) return Import_Source_From_Settings(sheet, table_name);
    TdlgADOImport dialog(sheet, owner());
    // Cancelling returns false and leaves table_name as the caller passed it; the name is taken
    // over only after acceptance.
    if (dialog.exec() != QDialog::Accepted) return false;
    table_name = dialog.TableName;
    return true;
  };
}
