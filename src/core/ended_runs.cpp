#include "core/ended_runs.h"

#include <string>
#include <vector>

#include "core/zardoz.h"
#include "platform/run_journal.h"

void Finish_Ended_Runs() {
  const std::vector<std::string> report = platform::Finish_Ended_Runs();
  if (report.empty()) return;
  Zardoz_Show_Line("An earlier run of the program ended before it finished its work; what it left was put right:");
  for (const std::string& line : report) Zardoz_Show_Line("  " + line);
}
