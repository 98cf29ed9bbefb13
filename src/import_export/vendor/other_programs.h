#pragma once

#include <string>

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
// DatabaseFile asks for the file (no choice: false). The whole import is
// one transaction: a failure (reported in the progress window) or a cancel
// leaves the project as it was. True when all three tables were read.
bool ImportHalvek(const std::string& DatabaseFile);
