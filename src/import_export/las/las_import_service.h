#pragma once

#include <string>

class QWidget;
class TDbConnection;

// The LAS importers of the data-exchange part of the program as the
// Borehole Manager uses them: it prepares the project (units, well
// identifiers) and the settings, the importer asks the user and imports.
// That part installs its importers here at start-up; without them the
// Borehole Manager's LAS entries say that they are not available.

// The "LAS File Import Wizard": the file to start with (empty: the user
// picks one) and the inclination convention stored and wanted.
struct TLasFileImport {
  std::string InputFile;
  int CurrentIncl = 0;
  int ConvertIncl = 0;
};

// The "LAS Bulk Curve Importer": its folder, how files are linked to
// boreholes, whether surveys are imported and from which curves, and the
// inclination conventions. The importer leaves the user's choices here.
struct TLasBulkImport {
  std::string LasDir;
  int CurrInclin = 0;
  int NameMap = 0;
  bool ImportOrientation = false;
  std::string Bearing = "BEARING";
  std::string Inclination = "INCLINATION";
  int NewInclin = 0;
};

class ILasImportService {
 public:
  virtual ~ILasImportService() = default;
  // Shown modally; true when something was imported.
  virtual bool Import_File(TLasFileImport& settings, QWidget* owner) = 0;
  // Shown modally on the project connection; true after an import.
  virtual bool Import_Bulk(TLasBulkImport& settings, TDbConnection& connection, QWidget* owner) = 0;
};

// Installs the importers (not owned); nullptr removes them.
void Set_Las_Import_Service(ILasImportService* service);
ILasImportService* Las_Import_Service();
