/*
 * Runs the break-even and loan calculators as commands and delivers their tables as report files.
 * Each handler reads its options from its own settings section, gets the table as lines of text
 * and passes them to report, which writes Report_File_1 and returns the result that names it. The
 * handlers can be run by command only after Register_Calculator_Report_Commands has registered
 * them.
 */
#include "calculators/commands/calculator_commands.h"

#include <exception>
#include <string>
#include <vector>

#include "calculators/finance.h"
#include "commands/command_outputs.h"
#include "commands/command_run.h"
#include "core/program_variables.h"
#include "core/zardoz.h"
#include "platform/atomic_file.h"

namespace {

// The report file the run names; a failure to write it is reported and
// fails the command.
TCommandResult report(const std::vector<std::string>& lines, const char* caption) {
  std::string text;
  // Each line ends in CR LF, the last one too.
  for (const std::string& line : lines) text += line + "\r\n";
  try {
    platform::Write_File_Atomically(Report_File_1, text);
  } catch (const std::exception& failure) {
    Zardoz_Error(failure.what());
    return TCommandResult::Failed();
  }
  // The output is attached only once the file has been written, so a failed write returns no
  // report.
  TCommandResult result;
  result.Outputs.push_back(TCommandOutput::Report(caption, 1));
  return result;
}

// Command 53.
TCommandResult breakeven(TCommandContext&) {
  const std::string s = "BREAKEVEN";
  // The second argument of each call is the default for an absent setting.
  const std::vector<std::string> lines = Break_Even_Table(
      GetVarInt(s, "TABLE_INCREMENTS", 1000), GetVarInt(s, "MAXIMUM_UNITS", 10000), GetVarFloat(s, "UNIT_PRICE", 0),
      GetVarFloat(s, "UNIT_COST", 0), GetVarFloat(s, "DEVELOPMENT_COST", 0));
  return report(lines, "Break-Even Analysis");
}

// Command 424.
TCommandResult loan(TCommandContext&) {
  const std::string s = "LOAN";
  std::string error;
  const std::vector<std::string> lines =
      Loan_Amortization(GetVarInt(s, "DURATION", 360), GetVarBool(s, "AUTOMATIC", true), GetVarFloat(s, "PAYMENT", 0),
                        GetVarFloat(s, "INTEREST", 0), GetVarFloat(s, "PRINCIPAL", 0), error);
  // The error text decides, not the number of lines: when it is set, the lines are dropped and no
  // report file is written.
  if (!error.empty()) {
    Zardoz_Error(error);
    return TCommandResult::Failed();
  }
  return report(lines, "Loan (Amortization) Analysis");
}

}  // namespace

void Register_Calculator_Report_Commands() {
  Register_Command(breakeven_command, &breakeven);
  Register_Command(loan_command, &loan);
}
