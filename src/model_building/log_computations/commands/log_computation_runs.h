#pragma once

// The command rows of the borehole log computations: each reads its option
// section once, checks what the engine cannot run without, and runs the
// engine over the chosen boreholes.
bool Run_Idata_Resampler();
bool Run_Pdata_Resampler();
bool Run_Pdata_Logarithm();
bool Run_Pdata_Add_Random();
bool Run_Gamma_To_Grade();
// I-data (348) or P-data (478) grade track.
bool Run_GT_Compositing(bool based_on_idata);
bool Run_Bitmaps_To_Colors();
bool Run_Comments_To_Colors();
