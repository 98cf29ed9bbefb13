#pragma once

// Puts the maps module's plot-command compile dialog behind the 2D viewer's
// AGL import (the viewer does not link the maps dialogs).
void Install_Viewer_AGL_Import();
