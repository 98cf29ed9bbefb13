#pragma once

// Registers the block-model file commands (value operations, filters,
// merging) with the command switch. Called once at start-up.
void Register_Solid_Commands();
