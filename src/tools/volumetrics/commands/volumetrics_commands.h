#pragma once

// The command-switch rows of the block-model volumetrics by level (36), by
// lithology (420) and by stratigraphy (698), and the stratigraphic
// volumetrics from grid surfaces (697) and the ore volumetrics of I-data
// (358) and T-data (729) grade models, and the grid-based reserves (542).
void Register_Volumetrics_Commands();
