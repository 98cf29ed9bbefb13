#pragma once

// The straight-profile commands (aquifer, rock colour, fracture, grid,
// I-data, lithology, P-data, block model, stratigraphy and T-data profiles).
void Register_Profile_Commands();
