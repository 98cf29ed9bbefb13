#pragma once

#include "modeling/block/block_modeling_options.h"

// The block-model interpolation options as the program variables hold them
// (the store supplies the table's defaults); sizes given in percent are
// turned into distances of the project's dimensions. Called by the commands,
// once, and handed to the modeller.
TBlock_Modeling_Options Read_Block_Modeling_Options();
