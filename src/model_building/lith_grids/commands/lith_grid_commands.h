#pragma once

// Commands 416 and 417 (lithology top and base grids), the 2D borehole
// statistics maps (344, 474, 718), the lithology model from two logs (421)
// and the lithology predicted with it (422).
void Register_Lith_Grid_Commands();
