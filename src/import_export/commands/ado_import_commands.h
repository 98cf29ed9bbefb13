#pragma once

// The imports from outside databases: ado_2_bm_ocl repeats a saved import
// template (ADO_IMPORT TEMPLATE, with the source of the data link file
// ADO_IMPORT DATA_LINK when the template names none) from a script, the menu
// or automation.
void Register_Ado_Import_Commands();

// Command 4 as every face runs it; false when nothing was imported.
bool Run_Ado_Template_Import();

// Command 6: the wizard of the window, then the samples' coordinates and the
// question of the project dimensions.
bool Run_Ado_Import_Wizard();
