#pragma once

// The plan-map commands of the block models of borehole data and of the
// lithology and stratigraphy models.
void Register_Plan_Commands();
