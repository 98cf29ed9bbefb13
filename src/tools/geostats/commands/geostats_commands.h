#pragma once

// The command-switch rows of the variography of datasheet points (760), the
// trend residuals (740) and trend report (741), and the vertical-panel
// images to coloured points (757).
void Register_Geostats_Commands();
