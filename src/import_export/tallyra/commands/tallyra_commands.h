#pragma once

#include <functional>

class TTLImporter;

// The commands of the log-plotting data files: bm_2_tl writes boreholes as
// .dat files, tallyra_2_bm imports such files into the borehole database.
// In the window each opens its dialog (installed by the window face); a
// script run reads the options of the sections TALLYRA_EXPORT and
// TALLYRA_IMPORT of the menu table.
struct TTallyraWindowFace {
  // The export dialog; true when it ran the export.
  std::function<bool()> Export_Dialog;
  // The import wizard; true when it added boreholes.
  std::function<bool()> Import_Wizard;
};
TTallyraWindowFace& Tallyra_Window_Face();

void Register_Tallyra_Commands();

// What follows an import that added boreholes: the project is read again,
// the dimensions are offered for an update (not in a script) and the
// samples' coordinates are computed.
void After_Tallyra_Import(bool batch);
