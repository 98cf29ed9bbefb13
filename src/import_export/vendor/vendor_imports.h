#pragma once

#include "core/command_type.h"
#include "import_export/vendor/vendor_import_ctrl.h"

// The vendor well-data imports on the loader module (dmLoad), each from its
// file to the database through the controller's wizard (or, in a script,
// the settings alone): IHS 297, GDSII, GDS flat file (land-grid or Texas),
// Tobin WCS and Kansas Geological Survey well and tops lists, through the
// import layer (import_run.h): the file is read whole and every value
// checked before anything is written, and then all its wells are written
// in one transaction, so that a file that cannot be read or written
// (a disk that fills up) leaves the project as it was and says why. Rows
// that cannot be read refuse the file unless BM_EXCHANGE SKIP_BAD_ROWS (in
// the window the question) leaves them out. Each is true when the file's
// wells are in the project; problems go to "ImportError.log" in the
// project folder.
bool ImportIHS(TVendorImportSettings& settings);
bool ImportGDS(TVendorImportSettings& settings);
bool ImportGDSCsv(TVendorImportSettings& settings, bool Texas);
bool ImportTobin(TVendorImportSettings& settings);
bool ImportKGS(TVendorImportSettings& settings);

// The load type of a vendor import command; 0 for any other command.
int Vendor_Load_Type(TOvCommandType command);
// The import of a vendor command; false for any other command.
bool Import_Vendor_File(TOvCommandType command, TVendorImportSettings& settings);
