#pragma once

#include "model_building/plan_engines/discrete_class_map.h"

// The plan-map commands of the block models of borehole data and of the
// lithology and stratigraphy models.
void Register_Plan_Commands();

// DISCRETE_MAP: how the maps of lithology and stratigraphy models draw their
// classes (the plan maps and the surface maps read it alike).
TDiscrete_Map_Options Read_Discrete_Map_Options();
