#pragma once

#include "core/command_type.h"
#include "model_building/fence_engines/fence_options.h"

// The fence options of one fence command as the program variables give them
// now; the ground line's design is read only when the command draws it.
TFence_Options Read_Fence_Options(TOvCommandType command);
// The shapefile fences' options; each command's file only for that command.
TESRI_Fence_Options Read_ESRI_Fence_Options(TOvCommandType command);
