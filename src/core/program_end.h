#pragma once

// Ends the program the way the progress window's Halt does (replaceable by
// tests through Set_Zardoz_Terminate): for a report too grave to go on.
void Zardoz_Terminate_Program(int exit_code);
