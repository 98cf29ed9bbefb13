#pragma once

// The straight-profile commands (aquifer, rock colour, dip, fracture, grid,
// grid list, I-data, lithology, strip log, P-data, block model, stratigraphy
// and T-data profiles).
void Register_Profile_Commands();
