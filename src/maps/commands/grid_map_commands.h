#pragma once

// Registers the grid-based map commands (314, 315) and the display of an
// existing grid (288) with the command switch. Called once at start-up.
void Register_Grid_Map_Commands();

// Makes the grid map and the grid statistics report the ones that
// grid-writing commands show; the program's assembly calls it.
void Install_Grid_Map_Services();
