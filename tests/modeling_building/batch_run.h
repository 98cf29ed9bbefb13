#pragma once

#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

// What a batch run of the program left: its exit code (-1 when it crashed or
// did not finish) and what it wrote to standard error.
struct TBatchResult {
  int exit_code = -1;
  std::string errors;
};

// Saves the script as run.ocl in site and runs the real program on it in
// batch mode, without a display. With a scratch folder the program's
// temporary files go there, so a test can see what is left behind.
inline TBatchResult Run_Batch_Script(const std::filesystem::path& site, const std::string& script,
                                     const std::filesystem::path& scratch = {}) {
  const std::filesystem::path file = site / "run.ocl";
  std::ofstream(file, std::ios::binary) << script;
  QProcess program;
  QProcessEnvironment variables = QProcessEnvironment::systemEnvironment();
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) variables.remove(name);
  if (!scratch.empty()) {
    std::filesystem::create_directories(scratch);
    variables.insert("TMPDIR", QString::fromStdString(scratch.string()));
  }
  program.setProcessEnvironment(variables);
  program.start(ORVANE16_PROGRAM, {QString::fromStdString(file.string())});
  TBatchResult result;
  if (!program.waitForFinished(300000)) {
    ADD_FAILURE() << "the program did not finish " << file;
    program.kill();
    program.waitForFinished();
    return result;
  }
  result.exit_code = program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1;
  result.errors = program.readAllStandardError().toStdString();
  return result;
}
