#pragma once

#include <functional>

#include "core/command_type.h"

// The commands that import block exchange files (text files, workbooks,
// penetrometer files) into the borehole database.
void Register_Block_Import_Commands();

// Runs one borehole-database import the way every such command does: the
// project's units are made sure of, the Location page is shown, a backup is
// offered, the import runs on a fresh loader module, and afterwards the
// project is refreshed, the samples' XYZ values are computed and the
// project dimensions taken from the file or offered for a scan. False when
// the import did not run to its end.
bool Import_Borehole_Exchange(TOvCommandType command, bool offer_strat_sort, bool batch_allowed);
// The same road for an import of its own: `import` runs on the fresh loader
// module (dmLoad) and tells whether it ran to its end.
bool Import_Borehole_Data(bool offer_strat_sort, bool batch_allowed, const std::function<bool()>& import);

// Outside scripts: whether to update the project dimensions from the new
// boreholes (then the dimensions scan is shown).
void Ask_Update_Project_Dimensions();

// What the import command asks of the program's window; empty without one.
struct TBlockImportWindow {
  std::function<void()> Show_Location_Page;
  std::function<void()> Add_Optional_Fields;
  std::function<void()> Ask_Sort_Stratigraphy;
  std::function<void()> Show_Output_Dimensions_For_Scan;
};
TBlockImportWindow& Block_Import_Window();
