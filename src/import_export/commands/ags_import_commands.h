#pragma once

// The AGS import, ags_2_bm: in the window the wizard "Import from AGS Data
// File"; in scripts and automation an AGS 3 or AGS 4 file (AGS_IMPORT
// AGS_FILE, or the file its template names) into the borehole tables by a
// saved import template (AGS_IMPORT TEMPLATE).
void Register_Ags_Import_Commands();

// Command 9 as every face runs it; false when nothing was imported.
bool Run_Ags_Import();
