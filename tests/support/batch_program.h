#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

// The built program (ORVANE16_PROGRAM, which a test target that includes
// this defines) run on a script in batch mode.
namespace ov_test {

// What a batch run left: whether it ended in time, its exit code (-1 when
// it crashed or did not end) and what it wrote to standard error.
struct batch_result {
  bool finished = false;
  int exit_code = -1;
  std::string errors;
};

// Runs `program` with `arguments` as a user's batch run without a display,
// giving it `milliseconds` to end; a run that does not end is killed.
// `added` holds variables set for the run only.
inline batch_result Run_Batch_Process(const QString& program_file, const QStringList& arguments, int milliseconds,
                                      const QProcessEnvironment& added = {}) {
  QProcess program;
  QProcessEnvironment variables = QProcessEnvironment::systemEnvironment();
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) variables.remove(name);
  variables.insert(added);
  program.setProcessEnvironment(variables);
  program.start(program_file, arguments);
  batch_result result;
  result.finished = program.waitForFinished(milliseconds);
  if (!result.finished) {
    program.kill();
    program.waitForFinished();
    return result;
  }
  result.exit_code = program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1;
  result.errors = program.readAllStandardError().toStdString();
  return result;
}

// Runs the script as a user's batch run (the script's folder is its
// project), as Run_Batch_Process does.
inline batch_result Run_Program_Script(const std::filesystem::path& script, int milliseconds,
                                       const QProcessEnvironment& added = {}) {
  return Run_Batch_Process(ORVANE16_PROGRAM, {QString::fromStdString(script.string())}, milliseconds, added);
}

// The same with every file the program writes held to `file_bytes`, as on
// a disk that fills up: a write beyond fails (the signal that would end the
// program is ignored) instead of ending the program.
inline batch_result Run_Program_Script_On_Full_Disk(const std::filesystem::path& script, int milliseconds,
                                                    std::uintmax_t file_bytes) {
  return Run_Batch_Process("/bin/sh",
                           {"-c", "trap '' XFSZ; exec prlimit --fsize=" + QString::number(file_bytes) + " \"$0\" \"$1\"",
                            ORVANE16_PROGRAM, QString::fromStdString(script.string())},
                           milliseconds);
}

// Starts the built program on the script as a user's batch run without a
// display, its output thrown away, and returns at once: the process number,
// for tests that run several programs at a time or kill one (waitpid it).
inline pid_t Start_Program_Script(const std::filesystem::path& script) {
  const std::string program = ORVANE16_PROGRAM, file = script.string();
  const pid_t child = ::fork();
  if (child == 0) {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) ::unsetenv(name);
    if (!std::freopen("/dev/null", "w", stdout) || !std::freopen("/dev/null", "w", stderr)) ::_exit(126);
    ::execl(program.c_str(), program.c_str(), file.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  return child;
}

// Waits for a program Start_Program_Script started: its exit code, -1 when
// a signal ended it.
inline int Wait_For_Program(pid_t program) {
  int status = 0;
  if (::waitpid(program, &status, 0) != program) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace ov_test
