#pragma once

#include <string>
#include <vector>

// Puts right what runs of the program that were killed left behind (see
// platform/run_journal.h): their commands' outputs are taken back, their
// unfinished saves and temporary folders removed, and the run log gets a
// line for each. Called as a run starts and before each command, so that a
// program that stays open also finishes a run killed beside it.
void Finish_Ended_Runs();
// The lines Finish_Ended_Runs has written since the last call, for a run
// log that is being started anew (a script run's), so that it says too.
std::vector<std::string> Take_Ended_Runs_Lines();
