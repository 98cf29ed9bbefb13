/*
 * Connects the LAS importers to the rest of the program through two registrations, a service
 * object and a function pointer. A call to the service fills a dialog from the caller's settings
 * and runs it modally; the datasheet route shows no dialog of its own and takes its options from
 * the program variables. Installation has to come before the first use of either route.
 */
#include "import_export/las/ui/las_import_services.h"

#include <QDialog>
#include <QLineEdit>

#include "import_export/las/las_import_service.h"
#include "core/program_variables.h"
#include "core/project_file_names.h"
#include "database/dm.h"
#include "datasheet_tools/engine/datasheet_engine_services.h"
#include "import_export/las/las_datasheet_import.h"
#include "import_export/las/ui/las_bulk_import_dialog.h"
#include "import_export/las/ui/las_import_wizard.h"
#include "import_export/import_layer/import_refusal.h"
#include "import_export/readers/refusal_report.h"

namespace {

class TLasImportService : public ILasImportService {
 public:
  bool Import_File(TLasFileImport& settings, QWidget* owner) override {
    // The wizard takes the data module by reference, so a null dm is turned away first; the caller
    // sees the same false as for a cancelled wizard.
    if (!dm) return false;
    TLASOvImportDlg wizard(*dm, owner);
    wizard.InputFile = settings.InputFile;
    wizard.CurrentIncl = settings.CurrentIncl;
    wizard.ConvertIncl = settings.ConvertIncl;
    return wizard.exec() == QDialog::Accepted;
  }

  bool Import_Bulk(TLasBulkImport& settings, TDbConnection& connection, QWidget* owner) override {
    TfrmLasBulkImporter importer(&connection, owner);
    importer.edtLasDir->setText(QString::fromStdString(settings.LasDir));
    importer.CurrInclin = settings.CurrInclin;
    importer.SetNameMap(settings.NameMap);
    importer.ImportOrientation = settings.ImportOrientation;
    importer.Bearing = settings.Bearing;
    importer.Inclination = settings.Inclination;
    importer.NewInclin = settings.NewInclin;
    if (importer.exec() != QDialog::Accepted) return false;
    // Results are copied back only after acceptance, so a cancelled dialog leaves the caller's
    // settings as they were.
    settings.NameMap = importer.NameMap();
    settings.ImportOrientation = importer.ImportOrientation;
    settings.Bearing = importer.Bearing;
    settings.Inclination = importer.Inclination;
    settings.NewInclin = importer.NewInclin;
    return true;
  }
};

bool Las_To_Grid_From_Settings(TSuperGrid& sheet) {
  TLasToGridOptions options;
  options.InputFile = GetVarFileName("LAS_TO_GRID", "LAS_INPUT_FILE", "");
  options.ConvertNulls = GetVarBool("LAS_TO_GRID", "LAS_NULL", false);
  options.NullValue = GetVarFloat("LAS_TO_GRID", "LAS_NULL_VALUE", 0);
  options.FilterDepth = GetVarBool("LAS_TO_GRID", "FILTER_DEPTH", false);
  options.MinDepth = GetVarFloat("LAS_TO_GRID", "MIN_DEPTH", 0);
  options.MaxDepth = GetVarFloat("LAS_TO_GRID", "MAX_DEPTH", 0);
  // A refused file is reported here and becomes false; other exceptions pass on to the caller.
  try {
    return Las_To_Grid(sheet, options);
  } catch (const EImportFault& refusal) {
    Report_Refused_Import("LAS Import", refusal);
    return false;
  }
}

}  // namespace

void Install_Las_Import_Services() {
  // Only the address is registered, so the object is static and outlives this call.
  static TLasImportService service;
  Set_Las_Import_Service(&service);
  Datasheet_Engine_Services().Las_To_Grid = &Las_To_Grid_From_Settings;
}
