#pragma once

// The previous-version file conversions: grids (267, GRID_15_TO_16), block
// models (622, SOLID_15_TO_16), datasheets (15, ATD_TO_OVDAT), 2D plots
// (545, VQ6_TO_OV2D) and 3D scenes (528, S3DXML_TO_DU3Z). Each reads its
// input and output file names and converts one file; none has an option form
// or shows a result.
void Register_Previous_Version_Commands();
