#pragma once

#include "core/command_type.h"
#include "import_export/vendor/vendor_import_ctrl.h"

// The vendor well-data imports on the loader module (dmLoad), each from its
// file to the database through the controller's wizard (or, in a script,
// the settings alone): IHS 297, GDSII, GDS flat file (land-grid or Texas),
// Tobin WCS and Kansas Geological Survey well and tops lists. Each is true
// when the file was processed to its end. A well that cannot be written is
// reported as "Write Error" and the next follows unless the user chooses
// Abort; each well is written whole or not at all; problems go to
// "ImportError.log" in the project folder.
bool ImportIHS(TVendorImportSettings& settings);
bool ImportGDS(TVendorImportSettings& settings);
bool ImportGDSCsv(TVendorImportSettings& settings, bool Texas);
bool ImportTobin(TVendorImportSettings& settings);
bool ImportKGS(TVendorImportSettings& settings);

// The load type of a vendor import command; 0 for any other command.
int Vendor_Load_Type(TOvCommandType command);
// The import of a vendor command; false for any other command.
bool Import_Vendor_File(TOvCommandType command, TVendorImportSettings& settings);
