#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <cstdint>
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

}  // namespace ov_test
