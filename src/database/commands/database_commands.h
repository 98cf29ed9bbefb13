#pragma once

// Registers the command cases of the project-database engines with the
// command layer's switch.
void Register_Database_Commands();
