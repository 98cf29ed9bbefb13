#pragma once

// Puts right what runs of the program that were killed left behind (see
// platform/run_journal.h): their commands' outputs are taken back, their
// unfinished saves and temporary folders removed, and the run log gets a
// line for each. Called as a run starts and before each command, so that a
// program that stays open also finishes a run killed beside it.
void Finish_Ended_Runs();
