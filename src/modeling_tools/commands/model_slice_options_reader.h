#pragma once

#include "modeling/block/slice_picker.h"

// The MODEL_SLICE options as the program variables give them now, read by
// each command that picks a slice of a block model.
TModel_Slice_Options Read_Model_Slice_Options();
