#pragma once

#include <cstdint>

class TSuperGrid;

// The stratigraphic thickness of every unit of every enabled borehole, one
// datasheet row each, in the customer's aggregate column layout ("DH_NAME",
// "STRATA_NAME", "THKNS.", "KEY"). The thickness is vertical: the Z
// distance between the points of the top and base depths on the path, in the
// project database's Z units that the column names.
void Corvel_Strat_Thickness_Report(TSuperGrid& datasheet, std::int32_t decimals);
