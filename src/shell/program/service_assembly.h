#pragma once

class TOV;

// The one place where the program fills the hooks that its modules leave
// (core/service_slots.h lists them). There is one assembly per face of the
// program: a script run without windows, and the program with its main
// window. Every service is installed here and nowhere else, so that the
// start-up test, which runs these same functions, finds a hook nothing fills.

// The services a script run without windows needs: plot documents and their
// drawing surfaces, the system database, the project's services, the
// current project's commands, and a datasheet in memory as the Utilities
// datasheet. Called after the program environment exists and before the
// start-up checks.
void Install_Batch_Services();

// The window face, in two steps. First, once the application object exists
// and before the start-up checks (which may ask questions): the engines'
// services (as for a script run, but the datasheet is the main window's),
// the message, progress and HTML faces, and every dialog of the modules.
void Install_Window_Services();
// Then, once the main window is made: the services that need it (the
// command windows, the viewers it owns, the automation object's window).
void Install_Main_Window_Services(TOV& window);

// Empties every hook again, before the data modules and the environment go.
void Remove_Services();
