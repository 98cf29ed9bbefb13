#pragma once

#include <functional>
#include <string>

#include "core/command_type.h"

// How the dispatcher and the options form treat each command, filled once at
// start-up (Define_Command_Attributes) before any window exists.
struct TCommandAttributes {
  // The record was written; a record left undefined is reported at start-up.
  bool Defined = false;
  // The command has an option tree: the options form is shown before the run
  // (never in batch mode).
  bool Has_Menu = false;
  // The options form stays open after a run.
  bool Keep_Open = false;
  // The current borehole is remembered before the run and selected again after.
  bool Keep_Borehole = false;
  // Sections of the Rules & Filters group.
  bool Strat_Rules = false;
  bool Date_Filters = false;
  bool Spatial_Filters = false;
};

extern TCommandAttributes Command_Attributes[Command_Count];

// Writes one record: Defined becomes true, each flag true exactly when its
// argument is 1.
void Set_Command_Attributes(TOvCommandType command, int has_menu, int keep_open, int keep_borehole, int strat_rules,
                            int date_filters, int spatial_filters);
// Fills the whole table and shows "Error: Undefined Command Attributes.  Command
// = <name>" for every record that stayed undefined.
void Define_Command_Attributes();

// The attributes of a number; an all-false record outside 0 to 791.
const TCommandAttributes& Attributes_Of(TOvCommandType command);

// The enumerator name without its "_command" suffix: 314 gives "gridmap", 791
// "undefined"; empty for numbers outside the table. It is
// also the name of the command's menu in the menu table.
std::string Command_Name_Of(TOvCommandType command);

// The reporter of the script run that asks (messages are complete texts).
using TCommandErrorReporter = std::function<void(const std::string& message)>;

// The command whose name (lower-cased, "_command" appended) equals an
// enumerator name ignoring case. An empty name gives undefined_command
// silently; an unknown one reports "Unrecognized Command: <name>" and gives
// undefined_command.
TOvCommandType CommandFromName(const std::string& name, const TCommandErrorReporter& report);

// The number of a command as a type; undefined_command outside 0 to 791.
TOvCommandType Command_Of_Number(int number);
