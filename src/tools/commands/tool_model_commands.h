#pragma once

// The datasheet tools that work with model files and attitudes: the trace
// attitudes (511), the strike-and-dip structure grid (604), the grid and
// block-model file tools (286, 662, 665), the plot montage (452), the
// weighted anomaly grid (10), the polygon connector (324) and the block
// model painted from polygons (506); and the small executors of the plot
// and scene utilities: the projection editor (3), the 2D and 3D appends (12,
// 13) and the reference cage (55).
void Register_Tool_Model_Commands();
