#pragma once

#include <functional>
#include <optional>
#include <string>

#include "commands/command_outputs.h"
#include "core/command_type.h"

class TSuperGrid;

// The options form of one command as the command layer sees it. The window
// side implements it: its option tree, its pages and output tabs. A run in
// batch mode, or of a command without an option menu, needs no form.
class IOptionsForm : public ICommandOutputSink {
 public:
  // Loads the command's option tree and prepares its pages; may raise
  // ECancelledXYZCalc.
  virtual void load_menu() = 0;
  // Shows the form modally; the user's Process runs the command. False when
  // it was closed through Close (or with the Cancel result).
  virtual bool Show_Modal() = 0;
  // Shows the form modelessly; from then on the form owns itself.
  virtual void Show_Modeless() = 0;
  // Hides the form (a script started from it runs without it).
  virtual void Hide() = 0;
  // Stores the picked points of a location map on the form; false (after its
  // own message) when they do not suffice, and the command does not run.
  virtual bool Save_Location_Frame() = 0;
  // Stores the settings of a 3D log designer on the form.
  virtual void Save_Designer_Settings() = 0;
  // Ends a modal form with the result, or closes a modeless one.
  virtual void Close_Options_Form(int modal_result) = 0;
  // The 2D viewer frames offer "Switch to Data Window" only on a modeless form.
  virtual void Update_Data_Window_Actions() = 0;
  // The borehole a one-borehole command draws, given the current one: when
  // the form's first option names another borehole, the user is asked which
  // to use, and the answer is stored in that option (and so becomes the
  // current borehole of commands). Nothing when the user closed the question.
  virtual std::optional<std::string> Confirm_Borehole_Name(const std::string& current) { return current; }
};

// What a command's engine gets: the command, the target datasheet (the
// Utilities datasheet when the caller gave none; null while there is none)
// and the form it runs from (null without one).
struct TCommandContext {
  TOvCommandType Command = undefined_command;
  TSuperGrid* SuperGrid = nullptr;
  bool IsModal = false;
  IOptionsForm* Form = nullptr;
};

// --- The command switch ---------------------------------------------------------------
// Each engine module registers its commands: number -> runner. A runner
// returns whether it did its work and the outputs it made; the run routes
// them. Numbers without a case do nothing; a command whose engine is not in
// this build says so and fails.

using TCommandRunner = std::function<TCommandResult(TCommandContext& context)>;

void Register_Command(TOvCommandType command, TCommandRunner runner);
// A runner that needs a service which may not be in this build (a viewer,
// an editor): the command counts as built only while available() holds.
void Register_Command(TOvCommandType command, TCommandRunner runner, std::function<bool()> available);
// Whether the program's main window is there (not in batch mode).
bool Program_Window_Present();
// A command that works through the program's window (its pages, frames or
// dialogs). Without the window (window_present answers false) it fails with
// Window_Only_Text; the default asks whether the main window is there.
void Register_Window_Command(TOvCommandType command, TCommandRunner runner,
                             bool (*window_present)() = &Program_Window_Present);
// A window command that also needs a service which may not be in this build.
void Register_Window_Command_With_Service(TOvCommandType command, TCommandRunner runner,
                                          std::function<bool()> available);
std::string Window_Only_Text(TOvCommandType command);
// A command whose option menu a viewer shows before the viewer does the work
// itself with the settings, on what it shows (the 2D viewer's exports,
// imports and utilities, the picture show's video and GIF): run from that
// viewer the case only confirms the options; run from a script or through
// automation (batch mode) it does the same work with `script_run`, on the
// file its options name.
void Register_Viewer_Option_Command(TOvCommandType command, TCommandRunner script_run);
// The borehole a one-borehole command (a strip log) draws: the GENERAL
// BOREHOLE_NAME, which the Borehole Manager keeps as its current borehole.
// Run from a form whose first option names another borehole, the user is
// first asked which one is meant (IOptionsForm::Confirm_Borehole_Name); a
// script never is. Nothing when the user closed the question: the command
// then does not run.
std::optional<std::string> Single_Borehole_Name(TCommandContext& context);
bool Command_Registered(TOvCommandType command);
// Whether the switch can run the command in this build: a case whose engine
// is here, or a number for which the switch has no case. Menu items and
// buttons of the other commands are disabled.
bool Command_Built(TOvCommandType command);
// What the items and buttons of a command that is not built say.
inline constexpr const char* Not_Built_Tip = "Not in this version of Orvane16";
// The numbers for which the switch has no case: the run frame runs and
// nothing else happens. Interactively they only show their option menus for
// the window that does the work; in batch mode each says why it does nothing
// and fails.
bool Command_Has_No_Case(TOvCommandType command);
// Runs the case of the context's command.
TCommandResult Run_Command_Case(TCommandContext& context);

// --- Files named by options --------------------------------------------------------------
// A command checks its files before its engine runs, so that a missing input
// is reported by the option that names it and nothing is written.

// True when the option names an existing file; otherwise the error "The
// input <kind> file ... (SECTION KEY) does not exist." (or "No input <kind>
// file is named ...") is reported.
bool Input_File_Exists(const std::string& section, const std::string& key, const std::string& kind);
// True when the option names a file to write; otherwise "No output <kind>
// file is named (SECTION KEY)." is reported.
bool Output_File_Named(const std::string& section, const std::string& key, const std::string& kind);

// --- One run -------------------------------------------------------------------------------

// Runs the context's command once: clears the cancel flag, writes
// "Executing: "<name>" ...", hides the previous outputs, keeps the current
// borehole when the command says so, lets a location map store its points,
// sets the report names, runs the case and routes its outputs (to the form,
// or in batch mode to files), reports a cancelled XYZ calculation as a
// warning, ends a run cancelled by the user with "Aborted" and without
// routing its outputs, and always ends by closing a form without Keep_Open, restoring
// the borehole and closing the progress window. Other exceptions pass on
// after that end. False when the command did not run or its engine failed.
bool process_data(TCommandContext& context);
