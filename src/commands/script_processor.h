#pragma once

#include <string>
#include <vector>

// The command script processor: runs an ".ocl" file line by line. Each line
// is a command word (everything up to and including its first colon, in any
// case) and the rest: BACKUP:, DATASHEET:, DEFINE:, DIMENSIONS:, EXECUTE:,
// EXIT:, HALT:, HTML_START:, HTML_TEXT:, HTML_PIC:, HTML_END:,
// LOAD_DIMENSIONS:, MENU:, PROJECT:, PROMPT:, RESTORE:, SAVE_DIMENSIONS:,
// SQL:; a word beginning with ":" is a comment or section header and a line
// without a colon is ignored.
//
// The callers switch batch mode on before a run, so that commands run at
// once and write their outputs to files; the processor itself switches it
// off for EXIT: and a missing script, and around a MENU: line. Errors are
// counted per run and written to the run log with their line number; with
// OCL SHOW_ERRORS they are also shown, and Cancel stops the script.

// Runs the script. unattended makes MENU: and PROMPT: lines inactive (they
// are skipped with a note in the run log). True when the script was read to
// its end (a HALT: line ends it early with true); false when the file does
// not exist, an EXIT: line ended it, the user cancelled a PROMPT: question, a
// MENU: form or an error box, or an exception ended it. error_total, when
// given, receives the run's errors: its own and those that commands reported
// while it ran.
bool RunOclScript(const std::string& file_name, bool unattended, int* error_total = nullptr);

// The error reporter of the running script: "-- OCL Error (Line #<n>): " and
// the message on the next line, written to the run log and counted. Outside a
// script the message goes to Zardoz_Error.
void Script_Error(const std::string& message);

// Nesting depth of the runs under way (a script may run another).
int Ocl_Nesting_Depth();

// Whether a DEFINE: line of the scripts run since the outermost one began
// named the variable (section and name ignoring case). A command that would
// replace data the script did not point it at takes such a line as the
// script's word that it may.
bool Script_Named_Variable(const std::string& section, const std::string& name);

// The new name of a renamed command (names upper-cased), reported through
// Script_Error; the name itself when it was not renamed.
std::string Replace_Vestigial_Command(const std::string& upper_name);
// Applies the variable renames to the rest of a DEFINE: line (reported
// through Script_Error). A rest naming BM_EXCHANGE LOC_FIELD_MAP is reported
// as obsolete and abandons the line with EZardozAbort.
std::string Replace_Vestigial_Parameters(std::string rest);
