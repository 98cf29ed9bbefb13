#pragma once

#include <QProcess>
#include <QString>

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace ov_test {

// Runs a short numpy program on the input text and returns every number it
// prints: the independent reference for the statistics of diagrams and
// datasheet tools.
inline std::vector<double> Numpy_Numbers(const std::string& program, const std::string& input) {
  QProcess python;
  // The system interpreter, where the distribution's numpy is installed.
  python.start("/usr/bin/python3", {"-c", QString::fromStdString("import sys\nimport numpy as np\n" + program)});
  python.write(input.c_str());
  python.closeWriteChannel();
  python.waitForFinished(60000);
  const std::string problems = python.readAllStandardError().toStdString();
  if (python.exitStatus() != QProcess::NormalExit || python.exitCode() != 0)
    ADD_FAILURE() << "python3 with numpy failed: " << problems;
  std::istringstream out(python.readAllStandardOutput().toStdString());
  std::vector<double> numbers;
  for (double v; out >> v;) numbers.push_back(v);
  return numbers;
}

}  // namespace ov_test
