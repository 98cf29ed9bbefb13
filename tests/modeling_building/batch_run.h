#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/batch_program.h"

using TBatchResult = ov_test::batch_result;

// Saves the script as run.ocl in site and runs the real program on it in
// batch mode, without a display. With a scratch folder the program's
// temporary files go there, so a test can see what is left behind.
inline TBatchResult Run_Batch_Script(const std::filesystem::path& site, const std::string& script,
                                     const std::filesystem::path& scratch = {}) {
  const std::filesystem::path file = site / "run.ocl";
  std::ofstream(file, std::ios::binary) << script;
  QProcessEnvironment added;
  if (!scratch.empty()) {
    std::filesystem::create_directories(scratch);
    added.insert("TMPDIR", QString::fromStdString(scratch.string()));
  }
  TBatchResult result = ov_test::Run_Program_Script(file, 300000, added);
  if (!result.finished) ADD_FAILURE() << "the program did not finish " << file;
  return result;
}
