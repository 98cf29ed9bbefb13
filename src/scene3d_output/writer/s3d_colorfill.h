#pragma once

#include <cstdint>
#include <string>

#include "core/drawing_attributes.h"

// The colour-fill settings that engines load when they start and hand to
// the grid and block-model writers: one record for 2D output (COLORFILL)
// and one for 3D output (COLORFILL_3D), each with its colour table (TABLES
// COLORFILL_TABLE and COLORFILL_TABLE_3D).
struct TColorFill_Settings {
  std::int32_t scheme = 0;
  TColor min_color = 0, max_color = 0;
  TColor mmm_min_color = 0, mmm_mid_color = 0, mmm_max_color = 0;
  TColor false_color = 0, true_color = 0;
  std::int32_t cycles = 0;
  std::string color_table;
};

// The records as last loaded (zeros before the first load).
const TColorFill_Settings& ColorFill_Globals_2D();
const TColorFill_Settings& ColorFill_Globals_3D();

// Reads one record from the option store (the option frames' reader of the
// colour scheme); the program installs it at start-up.
using TColorFill_Reader = void (*)(bool three_dimensional, TColorFill_Settings& settings);
void Set_ColorFill_Globals_Loader(TColorFill_Reader reader);

// Fills both records through the installed reader. Without one the run log
// says that the settings are not available yet and the records stay as
// they were.
void Load_ColorFill_Globals();
