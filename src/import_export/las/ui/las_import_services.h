#pragma once

// Installs the LAS importers: the Borehole Manager's import wizard and bulk
// importer, and the datasheet's LAS import with its options read from the
// program variables. Called once by the program's assembly.
void Install_Las_Import_Services();
