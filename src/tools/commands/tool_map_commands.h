#pragma once

// The datasheet's map tools: the chart maps (commands 29, 54, 500 and 672:
// bar-chart, starburst, pie-chart and spider symbols at the rows' points)
// and the two-point line maps (25 arrows, 398 lines, 402 lineaments).
void Register_Tool_Map_Commands();
