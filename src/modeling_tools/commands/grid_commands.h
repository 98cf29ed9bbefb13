#pragma once

// Registers the grid file commands (arithmetic, filters, resampling,
// smoothing, rounding) and the block-model-to-grid conversions with the
// command switch. Called once at start-up.
void Register_Grid_Commands();
