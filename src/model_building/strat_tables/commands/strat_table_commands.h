#pragma once

// Registers grids_to_logs, bm_2_gu and lith_2_idata. Called once at start-up.
void Register_Strat_Table_Commands();
