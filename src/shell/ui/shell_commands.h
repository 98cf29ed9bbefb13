#pragma once

// Registers the command cases whose work the application shell does: the
// About box, help and web pages, updates and downloads, choosing, moving
// and renaming the project folder, the project notes and dimension preview,
// page changes, the viewers and closing the program. Most of them need the
// main window; without one they say so and fail.
void Register_Shell_Commands();
