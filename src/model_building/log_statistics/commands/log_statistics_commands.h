#pragma once

// The statistics reports and histograms of an I-, P- or T-data track
// (commands 349, 356, 479, 488, 721 and 727).
void Register_Log_Statistics_Commands();
// The stratigraphic thickness report into the Utilities datasheet (command 681).
void Register_Strat_Thickness_Command();
