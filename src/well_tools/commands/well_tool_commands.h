#pragma once

// The command-switch rows of the P-data statistics by lithology (480), the
// optional-field map (466), the drawdown surfaces (117, 119, 120) and the
// endpoint comparison (138).
void Register_Well_Tool_Commands();
