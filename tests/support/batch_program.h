#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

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

// Runs the script as a user's batch run without a display (the script's
// folder is its project), giving it `milliseconds` to end; a run that does
// not end is killed. `added` holds variables set for the run only.
inline batch_result Run_Program_Script(const std::filesystem::path& script, int milliseconds,
                                       const QProcessEnvironment& added = {}) {
  QProcess program;
  QProcessEnvironment variables = QProcessEnvironment::systemEnvironment();
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) variables.remove(name);
  variables.insert(added);
  program.setProcessEnvironment(variables);
  program.start(ORVANE16_PROGRAM, {QString::fromStdString(script.string())});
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

}  // namespace ov_test
