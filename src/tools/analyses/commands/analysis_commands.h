#pragma once

// The command-switch rows of the analysis commands: the usage history
// report (337), block-model residuals (654), the datasheet XY lattice (785)
// and shotpoints (616), the collar shift onto a surface grid (614), the
// three-point problem (87) and the sieve analysis (619). Each
// reads its command's options once and hands them to its engine.
void Register_Analysis_Commands();
