#pragma once

// Registers the commands that draw with the map composer and the plot
// builders beside it: the borehole location map (51), the polygon table map
// (507), LIDAR points to a grid (397) and the text graphics compiler (8).
// Called once at start-up.
void Register_Map_Composer_Commands();
