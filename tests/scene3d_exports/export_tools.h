/*
 * Gives the export tests two kinds of help: running an outside program to completion with its
 * output captured, and picking binary numbers out of a file already held in a string. The number
 * readers check no bounds, so the caller first makes sure that enough bytes follow the offset.
 */
#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <cstring>
#include <string>

// Runs an outside reader with its arguments and returns what it printed
// (standard output, then standard error after a marker when it failed).
namespace export_test {

struct TToolRun {
  int exit_code = -1;
  std::string out;
  std::string err;
};

inline TToolRun Run_Tool(const std::string& program, const QStringList& arguments) {
  QProcess process;
  process.start(QString::fromStdString(program), arguments);
  TToolRun run;
  // A program that cannot be started also ends up here at once, not only one that exceeds 120
  // seconds; exit_code then keeps its initial -1.
  if (!process.waitForFinished(120000)) {
    run.err = "did not finish: " + program;
    return run;
  }
  run.exit_code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
  run.out = process.readAllStandardOutput().toStdString();
  run.err = process.readAllStandardError().toStdString();
  return run;
}

// Going through unsigned char keeps bytes from 0x80 up from sign-extending over the others.
inline std::int32_t Be32(const std::string& b, std::size_t at) {
  return static_cast<std::int32_t>((static_cast<unsigned char>(b[at]) << 24) |
                                   (static_cast<unsigned char>(b[at + 1]) << 16) |
                                   (static_cast<unsigned char>(b[at + 2]) << 8) | static_cast<unsigned char>(b[at + 3]));
}

inline std::int32_t Le32(const std::string& b, std::size_t at) {
  std::int32_t v = 0;
  std::memcpy(&v, b.data() + at, 4);
  return v;
}

inline double Le64(const std::string& b, std::size_t at) {
  double v = 0;
  std::memcpy(&v, b.data() + at, 8);
  return v;
}

}  // namespace export_test
