#pragma once

// The command-switch entries of the borehole path, summary, scan and
// export tools.
void Register_Borehole_Output_Commands();
