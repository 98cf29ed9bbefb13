#pragma once

// The project units a script gives with DEFINE: PROJECT_UNITS ... lines:
// the answer of the units question of a project without units while a
// script runs (see database/project_units_dialog.h). Installed for both
// faces of the program.
void Install_Script_Project_Units();
