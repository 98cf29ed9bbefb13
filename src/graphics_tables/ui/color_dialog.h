#pragma once

#include "core/records.h"
#include "graphics_tables/color_helpers.h"

class QWidget;

// Installs the window side of the graphics tables: the standard colour dialog
// behind Pick_Custom_Color, the primary screen's resolution for pattern
// drawing, the open-file dialog of the pattern and symbol table choices and
// the system database steps of the start-up checks. Called once by the
// program after the application object exists and before the start-up checks.
void Install_Graphics_Tables_Faces();

// The standard colour dialog, fully expanded, starting at `start`, with the
// custom colours given (and updated on OK). True with the chosen colour on OK.
bool Show_Color_Dialog(QWidget* parent, TColor start, TCustomColors& custom_colors, TColor& chosen);
