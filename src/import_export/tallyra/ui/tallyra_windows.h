#pragma once

// Installs the export dialog and the import wizard of the .dat files as
// the window face of their commands.
void Install_Tallyra_Windows();
