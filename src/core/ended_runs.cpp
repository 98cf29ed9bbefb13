/*
 * Turns the platform layer's report on ended runs into indented lines under a heading, shows them,
 * and keeps a copy that gathers over calls until it is taken.
 */
#include "core/ended_runs.h"

#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "core/zardoz.h"
#include "platform/run_journal.h"

namespace {

std::mutex lines_lock;
std::vector<std::string> lines_written;

}  // namespace

void Finish_Ended_Runs() {
  const std::vector<std::string> report = platform::Finish_Ended_Runs();
  if (report.empty()) return;
  std::vector<std::string> lines{
      "An earlier run of the program ended before it finished its work; what it left was put right:"};
  for (const std::string& line : report) lines.push_back("  " + line);
  for (const std::string& line : lines) Zardoz_Show_Line(line);
  // Locked only for the append, so that showing the lines holds up no other thread.
  const std::lock_guard<std::mutex> guard(lines_lock);
  lines_written.insert(lines_written.end(), lines.begin(), lines.end());
}

std::vector<std::string> Take_Ended_Runs_Lines() {
  const std::lock_guard<std::mutex> guard(lines_lock);
  return std::exchange(lines_written, {});
}
