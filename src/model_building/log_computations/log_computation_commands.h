#pragma once

// The borehole log computations: resampling of I- and P-data, logarithms
// and random values of P-data, and gamma to grade.
void Register_Log_Computation_Commands();
