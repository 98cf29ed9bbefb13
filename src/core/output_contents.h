#pragma once

#include <string>
#include <vector>

// A command whose data source holds nothing of the kind it draws, reports or
// exports would still make its outputs: a map frame without a borehole, a
// report of a population of 0, an export with only its header row. Saved,
// such a file would take the place of a good one from an earlier run while
// the run says it is done. The engine that finds its data missing says why
// here, in the words of the data ("no enabled borehole", "the project has no
// aquifer", "every value is null"); the command runner (process_data) then
// reports the reason as the command's error, routes none of its outputs and
// takes back every file the command committed.
// Reported while no command runs (a window's own step), the reason is shown
// as an error at once.
void Report_No_Data(const std::string& reason);
// The error that names the reason: "The command has nothing to write:
// <reason>; no file is written or replaced."
std::string No_Data_Text(const std::string& reason);

// The reports of one command run, opened by the command runner around the
// command's engine (and by a command that asks what one of its steps
// reported). Runs nest (a script run by a command): a report belongs to the
// innermost scope.
class TOutputContentScope {
 public:
  TOutputContentScope();
  ~TOutputContentScope();
  TOutputContentScope(const TOutputContentScope&) = delete;
  TOutputContentScope& operator=(const TOutputContentScope&) = delete;

  // The first reason reported during this run; empty when none was.
  std::string No_Data_Reason() const;

 private:
  TOutputContentScope* m_outer = nullptr;
  std::string m_reason;
  friend void Report_No_Data(const std::string& reason);
};

// Why a committed file holds no data item, judged from its bytes where its
// format says so plainly (a command all of whose files are such is an
// error): a file of 0 bytes, a shapefile (.shp, .shx) or
// dBase table (.dbf) without a record. Empty when the file holds data or its
// format cannot tell.
std::string Empty_File_Reason(const std::string& file_name);

// True for a file that only tells how to read another one beside it (a
// shapefile's code page .cpg or projection .prj): it holds no data item of
// its own, so a command whose other files are all empty has made nothing.
bool Is_Companion_File(const std::string& file_name);
