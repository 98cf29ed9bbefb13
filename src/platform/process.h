#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Starting programs. A program is always started from an argument list, never
// through a shell, so that blanks, quotes or semicolons in a file name stay
// part of that name.
namespace platform {

// Splits a command-line text into arguments. Blanks and tabs separate
// arguments outside double quotes; double quotes group and are removed; two
// double quotes inside a quoted part stand for one literal quote; "" alone is
// an empty argument. Backslashes are ordinary characters (old data holds
// Windows-style folder names).
std::vector<std::string> Split_Command_Line(std::string_view command_line);

struct TSpawnResult {
  int error = 0;   // 0, or the errno of the failed start
  pid_t pid = -1;  // the started process when error is 0
};

// Starts arguments[0] with the remaining arguments, in folder (empty: the
// current one), with the program's environment and no open files beyond
// standard input, output and error. A program name without "/" is looked up
// on PATH.
TSpawnResult Start_Process(const std::vector<std::string>& arguments, const std::filesystem::path& folder = {});

// Waits without time limit; the exit code, or 128 + the signal number when
// the process was killed, or -1 when the process cannot be waited for.
int Wait_Process(pid_t pid);

// Waits up to the given time; the exit status as Wait_Process gives it, or
// nothing when the process still runs.
std::optional<int> Wait_Process_For(pid_t pid, std::chrono::milliseconds timeout);

// Collects the end of a process nobody waits for, so that it leaves no zombie.
void Reap_In_Background(pid_t pid);

// The system's text for an errno value.
std::string System_Error_Message(int error);

}  // namespace platform
