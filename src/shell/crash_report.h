#pragma once

#include <string>

// The crash report: what the program writes when something went wrong that
// no code of its own expected. An exception that reaches the event loop is
// caught there and shown (the program goes on); a fatal signal or a call of
// std::terminate (an exception on a worker thread, a broken invariant of the
// library) cannot be recovered from, and the report is all that is left.
// The report holds the program's version, the project folder, the reason and
// a backtrace, and is written to "Orvane_Crash_Report.txt" in the per-user
// configuration folder (the one that holds the run log).

// The report file; empty while the program environment does not exist.
std::string Crash_Report_Path();

// Installs the handlers of the fatal signals (SIGSEGV, SIGBUS, SIGFPE,
// SIGILL, SIGABRT) and of std::terminate. Each writes the report and then
// ends the program as the signal would have. Safe to call more than once.
void Install_Crash_Handlers();

// Keeps what a report written from a signal handler says about the program:
// the handler may not allocate, so the texts are copied beforehand. The
// program calls it once the environment exists and whenever the project
// changes.
void Update_Crash_Report_Context();

// Writes a report for an error the program survived (the user asked for the
// report after an unexpected exception); true when the file was written.
bool Write_Crash_Report(const std::string& reason);
