#pragma once

#include "core/command_type.h"
#include "model_building/diagram_engine/diagram_options.h"
#include "model_building/profile_engines/profile_options.h"

// The profile options of one profile command as the program variables give
// them now; the content options of a page kind are read only for the
// command that draws it, the strip map's only when the page can hang logs.
TProfile_Options Read_Profile_Options(TOvCommandType command, const TDiagram_Options& diagram);
