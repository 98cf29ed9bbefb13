#pragma once

// Registers the grid-based map commands with the command switch and makes
// the grid map and the grid statistics report the ones that grid-writing
// commands show. Called once at start-up.
void Register_Grid_Map_Commands();
