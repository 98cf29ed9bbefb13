#pragma once

#include <string>

#include "import_export/import_layer/import_formats.h"
#include "import_export/import_layer/import_run.h"

// Imports of other programs' borehole databases on the loader module
// (dmLoad).

// gINT projects: gINT is a Windows program reached only through its COM
// class, which this platform does not have. The import says so ("It appears
// gINT is not available on this computer.") and imports nothing: false.
bool ImportGINT();

// A Halvek assay database (tables Collar, Survey and Assays, an Access file
// read through mdbtools, or an SQLite file): collars become boreholes,
// survey rows orientation stations, and every numeric assay column from
// the sixth on an interval type with its values as interval data. An empty
// DatabaseFile asks for the file (no choice: false). It runs on the import
// layer: every cell of the three tables is read by its field's kind before
// anything is written, a cell that does not read refuses the database with
// its table, row and column (on screen or stderr, and in ImportError.log),
// unless `options` skip bad rows, and the whole import is one transaction,
// so that a failure or a cancel leaves the project as it was. A hole the
// project holds already keeps its collar, surveys and assays, gets the
// file's beside them, or has them replaced, as `options` (the import's
// existing-data setting, or the window's question) say; what a replace
// removed is told. True when the database was imported.
bool ImportHalvek(const std::string& DatabaseFile, const TImportOptions& options = {});

// The Halvek row of the import formats: an SQLite file or an Access file
// (the first bytes say which), its dialog filter "Halvek Assay Database".
inline constexpr const char* Halvek_Format = "Halvek assay database";
inline constexpr const char* Halvek_Collar_Group = "Collar";
inline constexpr const char* Halvek_Survey_Group = "Survey";
inline constexpr const char* Halvek_Assay_Group = "Assays";
// The reader of the row: the groups Collar, Survey and Assays, each the
// table's records in the order they are written (by hole; assays by hole
// and depth), its columns the titles, numbers kept as typed cells and no
// value as a blank cell. Reader_Result holds, per Assays column, whether it
// is a numeric one (a track) rather than text. Raises EImportFault for a
// file the driver cannot open or a table it cannot read.
TRawFile Read_Halvek_Database(const std::string& file, const TReadOptions& options);
// The row, added to Import_Formats() on first use.
const TImportFormat& Halvek_Import_Format();
