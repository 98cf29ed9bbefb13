#pragma once

// Metafile pictures of 2D plot files: the scripted commands that turn a plot
// file into an EMF (or, on request, a WMF name) and the export the 2D viewer
// runs after its own option form.

// Renders SC2D_EMF INPUT_FILE (enhanced) or SC2D_WMF INPUT_FILE into that
// section's OUTPUT_FILE, placed on a page of WMF PAGE_WIDTH x PAGE_HEIGHT
// inches by WMF SCALING and VERT_EXAG, and opens it when WMF AUTOVIEW is
// set. A WMF request writes an enhanced metafile beside the requested name
// (extension ".emf") and says so. An existing file is replaced only after
// the user agreed (a script takes the default, Yes). False, with the reason
// shown, when nothing was written.
bool Export_Plot_File_To_Metafile(bool enhanced);

// Wires the metafile commands into the command switch.
void Register_Metafile_Commands();
