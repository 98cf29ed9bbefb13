#pragma once

// The 3D model commands of the borehole database: lithology, stratigraphy,
// aquifer, isopach, rock-colour, fracture, cave, data and general block
// models.
void Register_Model_Commands();
