#pragma once

#include <filesystem>
#include <string>
#include <vector>

// How the program comes up and goes down, before and after its windows: the
// initialisations that run once per process, the program environment and
// the start-up checks, the headless run of a command script, and the
// clean-up at exit. The program main calls these in order; everything here
// can be called from a test.

// The share of physical memory in use when the program started (percent).
extern int Initial_Memory_Load;

struct TProgramStart {
  // False when the program must end now, with Exit_Code.
  bool Go_On = true;
  int Exit_Code = 0;
  // A command script named on the command line runs without windows.
  bool Batch = false;
};

// The once-per-process initialisations (command attributes, the variable
// table, the registered commands, the random generator), then the program
// environment from the arguments (without the program's own name). The
// services the modules need are installed afterwards, by the assembly of the
// program's face (shell/program/service_assembly.h). Ends early for a refused folder prompt (its exit code)
// and registering the automation service. Batch tells whether a script runs
// without windows, so the caller can choose the display before it makes the
// application object.
TProgramStart Start_Program(const std::vector<std::string>& arguments, const std::filesystem::path& program_file);

// The start-up checks (progress window and run log, system database, Global
// INI, folders), run once the application object and the window faces exist
// so that their questions can be shown, then the data modules and the
// current project, which the command services reach. Ends early for the
// report-only start and for conditions the checks cannot repair.
TProgramStart Finish_Program_Start();

// Runs the script of the command line in batch mode, without windows. The
// exit status is 0 when the script was read to its end without errors, 1
// otherwise.
int Run_Batch_Script();

// Frees the data modules, writes the settings files, deletes the program's temporary files, reports
// tracked memory streams that were never freed, and frees the environment. Returns the exit status:
// `exit_code`, or 1 in its place when freeing or writing the settings failed. After a script run the
// run log's last line says how the script ended and gives that status.
int End_Program(int exit_code = 0);
