#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/command_type.h"
#include "kml/kml_writer.h"

class TSuperGrid;

// The second switch of the Google Earth commands: each tool command maps to
// its tool class (a descendant of the KML writer) and the title of the top
// folder of the document the tool writes. A tool class enters the switch by
// registering its maker; until it has, its commands are not available.

// Creates the tool of a command: the writer's constructor arguments.
using TGoogleEarthToolMaker = std::function<std::unique_ptr<kml_writer_object>(
    TOvCommandType command, TSuperGrid* datasheet, const std::string& title)>;
// A command that runs a plain procedure instead of a tool; false when it
// stopped without its output.
using TGoogleEarthProcedure = std::function<bool(TOvCommandType command, TSuperGrid* datasheet)>;

struct TGoogleEarthCommand {
  TOvCommandType Command;
  // The tool class (or the procedure) that serves the command.
  const char* Tool;
  // The top folder's title; empty for the procedures.
  const char* Title;
  bool Procedure = false;
};

// Every command of the switch's table, in number order.
const std::vector<TGoogleEarthCommand>& Google_Earth_Commands();
// The table's entry of the command; null for numbers the switch does not serve.
const TGoogleEarthCommand* Google_Earth_Command(TOvCommandType command);

void Register_Google_Earth_Tool(const std::string& tool_class, TGoogleEarthToolMaker maker);
void Register_Google_Earth_Procedure(const std::string& procedure, TGoogleEarthProcedure procedure_body);
// Whether the tool class or procedure of the command is in this build.
bool Google_Earth_Tool_Available(TOvCommandType command);

// Creates the tool of the command, runs its Process and frees it (also when
// Process raises, which then passes on). A number outside the table does
// nothing; a tool that is not in this build says so. False when the tool
// was missing or its Process stopped without a package (a cancel, a column
// it could not use).
// The tool's package is launched as launch says.
bool Run_Google_Earth_Command(TOvCommandType user_op_type, TSuperGrid* user_datagrid,
                              const TKmzLaunchOptions& launch);
