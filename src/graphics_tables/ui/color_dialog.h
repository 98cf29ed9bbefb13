#pragma once

#include "core/records.h"
#include "graphics_tables/color_helpers.h"

class QWidget;

// Installs the window side of the graphics tables: the standard colour dialog
// behind Pick_Custom_Color and the primary screen's resolution for pattern
// drawing. Called once by the program after the application object exists.
void Install_Graphics_Tables_Faces();

// The standard colour dialog, fully expanded, starting at `start`, with the
// custom colours given (and updated on OK). True with the chosen colour on OK.
bool Show_Color_Dialog(QWidget* parent, TColor start, TCustomColors& custom_colors, TColor& chosen);
