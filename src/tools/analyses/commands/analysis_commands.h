#pragma once

// The command-switch rows of the analysis commands: the usage history
// report (337), block-model residuals (654), the datasheet XY lattice (785)
// and shotpoints (616), the collar shift onto a surface grid (614), the
// three-point problem (87), the sieve analysis (619) and the statistical
// resampling of point logs (676) and the surface diagrams of block models
// (81, 169, 357, 489, 728, 415, 696). Each
// reads its command's options once and hands them to its engine.
void Register_Analysis_Commands();
