#pragma once

// Registers the command cases of the project-database engines with the
// command layer's switch.
void Register_Database_Commands();

// The "Edit Database Connection" dialog on the open project, installed by
// the window side; without it the command says it is not available yet.
using TEditDatabaseSettings = void (*)();
void Set_Edit_Database_Settings(TEditDatabaseSettings editor);

// "Reassign" (reproject false) or "Reproject" the open project's coordinate
// system and units, as the Project Coordinates menu of the output units frame
// runs them: after a change the user may have the boreholes scanned again
// for the output dimensions; the project database is refreshed in any case.
// True when the system or units were changed.
bool Change_Project_Coordinates(bool reproject);
