#pragma once

// Registers grids_to_strat, contacts_3d, structure_2d and structure_3d.
// Called once at start-up.
void Register_Structure_Surface_Commands();
