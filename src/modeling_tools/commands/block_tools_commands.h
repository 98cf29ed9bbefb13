#pragma once

// Registers the block-model tool commands: ASCII and microMODEL imports,
// slice extraction into a grid, grid insertion as a slice, rounding.
void Register_Block_Tool_Commands();
