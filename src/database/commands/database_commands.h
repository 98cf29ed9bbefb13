#pragma once

// Registers the command cases of the project-database engines with the
// command layer's switch.
void Register_Database_Commands();

// The "Edit Database Connection" dialog on the open project, installed by
// the window side; without it the command says it is not available yet.
using TEditDatabaseSettings = void (*)();
void Set_Edit_Database_Settings(TEditDatabaseSettings editor);
