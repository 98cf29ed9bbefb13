#include "commands/command_run.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <vector>

#include "commands/command_services.h"
#include "commands/command_table.h"
#include "core/ended_runs.h"
#include "core/option_read_record.h"
#include "core/output_contents.h"
#include "core/program_environment.h"
#include "core/program_variables.h"
#include "core/project_file_names.h"
#include "core/run_messages.h"
#include "core/text_conversions.h"
#include "core/zardoz.h"
#include "database/dm.h"
#include "platform/atomic_file.h"
#include "platform/large_buffers.h"
#include "platform/errors/ov_error.h"

namespace {

// The numbers for which the switch has no case; undefined_command among
// them. The first group holds options of a window of the program, which
// shows their option menus and then does the work itself with the settings;
// the second has no work anywhere.
constexpr int window_option_numbers[] = {146, 147, 148, 149, 150, 151, 290, 430, 435, 436, 517, 518, 564, 606};
constexpr int numbers_without_work[] = {0, 101, 464, 538, 791};

bool listed(const int* first, const int* last, TOvCommandType command) {
  return std::find(first, last, static_cast<int>(command)) != last;
}

bool holds_window_options(TOvCommandType command) {
  return listed(std::begin(window_option_numbers), std::end(window_option_numbers), command);
}

// Why a number without a case does nothing when a script (or automation)
// runs it.
std::string no_case_text(TOvCommandType command) {
  const std::string name = "\"" + Command_Name_Of(command) + "\" ";
  if (command == a_test_command || command == octree_test_command)
    return name + "is a test of the program's developers and does nothing.";
  return name + "has no work of its own in this version; it does nothing.";
}

std::mutex switch_mutex;

struct TRegisteredRunner {
  TCommandRunner Runner;
  std::function<bool()> Available;
};

std::map<TOvCommandType, TRegisteredRunner>& runners() {
  static std::map<TOvCommandType, TRegisteredRunner> registered;
  return registered;
}

// The Borehole Manager's current borehole, remembered around a run of a
// command that moves through the boreholes. Without a borehole list there is
// nothing to keep.
class TKeptBorehole {
 public:
  explicit TKeptBorehole(bool keep) {
    const TCommandServices& services = Command_Services();
    if (!keep || !services.Current_Borehole_Id) return;
    m_id = services.Current_Borehole_Id();
    m_kept = true;
    if (services.Enable_Borehole_List) services.Enable_Borehole_List(false);
  }
  void Restore() {
    if (!m_kept) return;
    m_kept = false;
    const TCommandServices& services = Command_Services();
    if (services.Go_To_Borehole) services.Go_To_Borehole(m_id);
    if (services.Enable_Borehole_List) services.Enable_Borehole_List(true);
  }

 private:
  int m_id = -1;
  bool m_kept = false;
};

}  // namespace

void Register_Command(TOvCommandType command, TCommandRunner runner) {
  Register_Command(command, std::move(runner), nullptr);
}

void Register_Command(TOvCommandType command, TCommandRunner runner, std::function<bool()> available) {
  std::lock_guard lock(switch_mutex);
  runners()[command] = {std::move(runner), std::move(available)};
}

bool Program_Window_Present() {
  // The main window installs this hook when it is made and removes it when
  // it goes.
  return static_cast<bool>(Command_Services().Close_Main_Window);
}

std::optional<std::string> Single_Borehole_Name(TCommandContext& context) {
  const std::string current = GetVarString("GENERAL", "BOREHOLE_NAME", "");
  if (!context.Form || (DNA && DNA->Batch_Mode())) return current;
  return context.Form->Confirm_Borehole_Name(current);
}

std::string Window_Only_Text(TOvCommandType command) {
  return "\"" + Command_Name_Of(command) +
         "\" works in the program's window only; it cannot run in batch mode (a script run without the window).";
}

namespace {

TCommandRunner window_only(TOvCommandType command, TCommandRunner runner, bool (*window_present)()) {
  return [command, runner = std::move(runner), window_present](TCommandContext& context) {
    if (!window_present()) {
      Zardoz_Error(Window_Only_Text(command));
      return TCommandResult::Failed();
    }
    return runner(context);
  };
}

}  // namespace

void Register_Window_Command(TOvCommandType command, TCommandRunner runner, bool (*window_present)()) {
  Register_Command(command, window_only(command, std::move(runner), window_present));
}

void Register_Window_Command_With_Service(TOvCommandType command, TCommandRunner runner,
                                          std::function<bool()> available) {
  Register_Command(command, window_only(command, std::move(runner), &Program_Window_Present), std::move(available));
}

void Register_Viewer_Option_Command(TOvCommandType command, TCommandRunner script_run) {
  Register_Command(command, [script_run = std::move(script_run)](TCommandContext& context) {
    if (!(DNA && DNA->Batch_Mode())) return TCommandResult{};
    return script_run(context);
  });
}

bool Command_Registered(TOvCommandType command) {
  std::lock_guard lock(switch_mutex);
  return runners().count(command) != 0;
}

bool Command_Built(TOvCommandType command) {
  if (Command_Has_No_Case(command)) return true;
  std::function<bool()> available;
  {
    std::lock_guard lock(switch_mutex);
    const auto found = runners().find(command);
    if (found == runners().end() || !found->second.Runner) return false;
    available = found->second.Available;
  }
  return !available || available();
}

bool Command_Has_No_Case(TOvCommandType command) {
  return holds_window_options(command) ||
         listed(std::begin(numbers_without_work), std::end(numbers_without_work), command);
}

TCommandResult Run_Command_Case(TCommandContext& context) {
  if (Command_Has_No_Case(context.Command)) {
    // undefined_command names no command at all and stays silent: a script's
    // unknown name has been reported where it was read.
    if (!(DNA && DNA->Batch_Mode()) || context.Command == undefined_command) return {};
    // Without the window there is no one to use the options.
    Zardoz_Error(holds_window_options(context.Command) ? Window_Only_Text(context.Command)
                                                       : no_case_text(context.Command));
    return TCommandResult::Failed();
  }
  TCommandRunner runner;
  {
    std::lock_guard lock(switch_mutex);
    const auto found = runners().find(context.Command);
    if (found != runners().end()) runner = found->second.Runner;
  }
  if (!runner) {
    Zardoz_Error(Command_Name_Of(context.Command) + "_command is not available yet in this build.");
    return TCommandResult::Failed();
  }
  return runner(context);
}

bool Input_File_Exists(const std::string& section, const std::string& key, const std::string& kind) {
  const std::string name = GetVarFileName(section, key, "");
  const std::string option = " (" + section + " " + key + ")";
  if (Trim_Text(name).empty()) {
    Zardoz_Error("No input " + kind + " file is named" + option + ".");
    return false;
  }
  std::error_code ec;
  if (std::filesystem::is_regular_file(name, ec)) return true;
  Zardoz_Error(Missing_Input_File_Text(name, kind, section + " " + key));
  return false;
}

bool Output_File_Named(const std::string& section, const std::string& key, const std::string& kind) {
  if (!Trim_Text(GetVarFileName(section, key, "")).empty()) return true;
  Zardoz_Error("No output " + kind + " file is named (" + section + " " + key + ").");
  return false;
}

bool process_data(TCommandContext& context) {
  const TCommandAttributes& attributes = Attributes_Of(context.Command);
  const bool batch = DNA && DNA->Batch_Mode();
  IOptionsForm* form = context.Form;

  const TZardozCommandScope command_scope;
  // A run killed beside this one (a script, another window) is put right
  // before this command reads or replaces what it left.
  Finish_Ended_Runs();
  // The engine's shared checks name the option behind a wrong column or file.
  const TOptionReadRecord option_reads;
  const std::string executing = "Executing: \"" + Command_Name_Of(context.Command) + "\" ...";
  if (context.IsModal)
    Zardoz_Log_Line(executing);
  else
    Zardoz_Show_Line(executing);
  if (form) form->Hide_Output_Tabs();
  TKeptBorehole borehole(attributes.Keep_Borehole);

  if (form && !form->Save_Location_Frame()) {
    // The map has said why; the form stays open for the user to pick again.
    borehole.Restore();
    Zardoz_Close();
    return false;
  }
  if (!batch && form) form->Save_Designer_Settings();
  Set_Run_Report_Names(batch);

  bool success = false;
  std::exception_ptr failure;
  const int errors_before = Zardoz_Get_Batch_Errors();
  const TZardozCancelWatch cancel;
  // Every file the command saves replaces its target at once (the command
  // may read it back), but stays undoable until the command has ended: a
  // command that failed, reported an error or was cancelled leaves the
  // user's files as they were.
  platform::TOutputJournal outputs;
  const TOutputContentScope contents;
  try {
    // Whatever the command reads, the positions it finds are those of the
    // boreholes as they are now: a script's SQL or an edit since the last
    // command may have marked some stale. A cancel ends the command.
    if (dm && dm->Has_Marked_Positions()) dm->CheckXYZValues(false);
    TCommandResult result = Run_Command_Case(context);
    // What the engine reported while it ran is shown now that it has
    // returned, before what the command makes of its result.
    Show_Run_Messages();
    // An engine that found no data of its kind has made outputs without a
    // data item in them: none is shown or kept, in the window either.
    const std::string no_data = contents.No_Data_Reason();
    if (result.Success && !no_data.empty() && !cancel.Cancelled()) {
      Zardoz_Error(No_Data_Text(no_data));
      result = TCommandResult::Failed();
    }
    // The files the engine committed, checked where their format tells
    // plainly that they hold nothing (a file of 0 bytes, a shapefile
    // without a shape), whichever engine wrote them; before its outputs
    // are routed, which then are not. A command that wrote data into one of
    // its files (the polygons of a plot beside its empty file of points)
    // has made something.
    if (result.Success && !cancel.Cancelled()) {
      std::vector<std::string> committed = outputs.Targets();
      std::erase_if(committed, [](const std::string& t) { return Is_Companion_File(t); });
      std::string first_empty, why_empty;
      const bool all_empty = !committed.empty() && std::all_of(committed.begin(), committed.end(), [&](const auto& t) {
        const std::string why = Empty_File_Reason(t);
        if (!why.empty() && first_empty.empty()) first_empty = t, why_empty = why;
        return !why.empty();
      });
      if (all_empty) {
        Zardoz_Error("The command wrote no data item into " + first_empty + " (" + why_empty + "); it is not kept.");
        result = TCommandResult::Failed();
      }
    }
    // A command the user cancelled ends there, whatever its engine made of
    // the request: it says so, and none of its outputs are shown or written.
    if (cancel.Cancelled()) {
      Zardoz_Show_Aborted();
      result = TCommandResult::Failed();
    }
    success = result.Success;
    if (batch && !success) {
      // A failed engine's results are not routed in batch mode: they would
      // overwrite files from earlier runs with what the failure left.
      result.Outputs.clear();
      if (Zardoz_Get_Batch_Errors() == errors_before)
        Zardoz_Error("The command \"" + Command_Name_Of(context.Command) + "\" failed.");
    }
    TBatchOutputRouting batch_routing;
    ICommandOutputSink* sink = batch ? static_cast<ICommandOutputSink*>(&batch_routing) : form;
    if (sink)
      Route_Command_Outputs(result.Outputs, *sink, context.SuperGrid);
    else if (!result.Outputs.empty())
      Zardoz_Error(Not_Available_Text("The options form that shows the outputs of \"" +
                                      Command_Name_Of(context.Command) + "\""));
    if (success && !cancel.Cancelled() && !(batch && Zardoz_Get_Batch_Errors() != errors_before)) outputs.Keep();
  } catch (const ECancelledXYZCalc&) {
    Show_Run_Messages();
    Zardoz_Warning("Calculation of XYZ Values was canceled.");
  } catch (...) {
    Show_Run_Messages();
    // A loop that stopped on Cancel raises the abort: the command says so
    // as it does when its engine returns.
    if (cancel.Cancelled()) Zardoz_Show_Aborted();
    failure = std::current_exception();
  }
  // And what the outputs' own engines reported while they were routed.
  Show_Run_Messages();

  // Nothing is left once the journal was kept.
  const std::vector<std::string> taken_back = outputs.Targets();
  outputs.Roll_Back();
  if (!taken_back.empty()) {
    std::string names;
    std::set<std::string> named;
    for (const std::string& name : taken_back)
      if (named.insert(name).second) names += (names.empty() ? "" : ", ") + name;
    Zardoz_Show_Line("The command did not succeed; the files it wrote were taken back: " + names + ".");
  }
  if (form) {
    if (!attributes.Keep_Open) form->Close_Options_Form(1);
    form->Update_Data_Window_Actions();
  }
  borehole.Restore();
  Zardoz_Close();
  // What the command built and dropped is handed back before the next one
  // (a script's map, then its picture) builds in memory of its own.
  platform::Return_Freed_Heap_Memory();
  if (failure) std::rethrow_exception(failure);
  return success;
}
