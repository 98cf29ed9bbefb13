#include "commands/command_run.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <map>
#include <mutex>

#include "commands/command_services.h"
#include "commands/command_table.h"
#include "core/errors/ov_error.h"
#include "core/option_read_record.h"
#include "core/program_environment.h"
#include "core/program_variables.h"
#include "core/project_file_names.h"
#include "core/text_conversions.h"
#include "core/zardoz.h"

namespace {

// The numbers for which the switch has no case; the free numbers and
// undefined_command among them.
constexpr int numbers_without_case[] = {
    0,   2,   56,  101, 126, 130, 146, 147, 148, 149, 150, 151, 290, 372, 395, 396, 423, 430, 435,
    436, 442, 443, 464, 498, 499, 517, 518, 521, 525, 526, 527, 529, 530, 531, 538, 539, 540, 548,
    550, 563, 564, 565, 566, 567, 568, 596, 597, 606, 612, 734, 735, 764, 765, 776, 791,
};

// Why a number without a case does nothing when a script (or automation)
// runs it. Interactively these numbers only show their option menus, and the
// window that asked for them does the work with the settings.
constexpr const char* window_options =
    "holds options of a window of the program, which does the work itself with them; on its own it does "
    "nothing.";
constexpr const char* viewer_options =
    "holds options of the 2D viewer, which does the work itself with them (open the plot in the 2D viewer and use "
    "its menu); on its own it does nothing.";
constexpr const char* location_map_options =
    "holds options of the location map of the section, fence and profile windows, which redraw their maps with "
    "them; on its own it does nothing.";
constexpr const char* arranges_windows = "arranges the program's windows; without the window there is nothing to do.";
constexpr const char* datasheet_menu =
    "belongs to the datasheet window's own menu, which does the work itself; on its own it does nothing.";
constexpr const char* developer_test = "is a test of the program's developers and does nothing.";

struct TNoCaseReason {
  int number;
  const char* reason;
};

constexpr TNoCaseReason no_case_reasons[] = {
    {0, developer_test},          {2, viewer_options},        {56, arranges_windows},
    {101, window_options},        {114, viewer_options},      {126, viewer_options},
    {130, arranges_windows},      {146, location_map_options}, {147, window_options},
    {148, window_options},        {149, window_options},      {150, window_options},
    {151, window_options},        {290, window_options},      {372, arranges_windows},
    {423, nullptr},               {430, window_options},      {435, window_options},
    {436, window_options},        {442, window_options},      {443, viewer_options},
    {464, developer_test},        {498, window_options},      {499, window_options},
    {517, location_map_options},  {518, location_map_options}, {521, arranges_windows},
    {525, viewer_options},        {526, viewer_options},      {527, viewer_options},
    {529, datasheet_menu},        {530, datasheet_menu},      {531, viewer_options},
    {538, window_options},        {539, viewer_options},      {540, viewer_options},
    {548, viewer_options},        {550, viewer_options},      {563, viewer_options},
    {564, viewer_options},        {565, viewer_options},      {566, viewer_options},
    {567, viewer_options},        {568, viewer_options},      {596, datasheet_menu},
    {597, nullptr},               {606, location_map_options}, {612, viewer_options},
    {734, window_options},        {735, arranges_windows},    {765, arranges_windows},
    {776, arranges_windows},
};

std::string no_case_text(TOvCommandType command) {
  const std::string name = "\"" + Command_Name_Of(command) + "\" ";
  if (command == load_dimensions_command)
    return name + "is carried out by the script line LOAD_DIMENSIONS: <file>; as a command it does nothing.";
  if (command == save_dimensions_command)
    return name + "is carried out by the script line SAVE_DIMENSIONS: <file>; as a command it does nothing.";
  for (const TNoCaseReason& entry : no_case_reasons)
    if (entry.number == static_cast<int>(command) && entry.reason) return name + entry.reason;
  return name + "does nothing on its own.";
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
  return std::find(std::begin(numbers_without_case), std::end(numbers_without_case), static_cast<int>(command)) !=
         std::end(numbers_without_case);
}

TCommandResult Run_Command_Case(TCommandContext& context) {
  if (Command_Has_No_Case(context.Command)) {
    // The numbers that name no command at all stay silent: a script's unknown
    // name has been reported where it was read.
    if (!(DNA && DNA->Batch_Mode()) || context.Command == undefined_command ||
        Is_Free_Command_Number(context.Command))
      return {};
    Zardoz_Error(no_case_text(context.Command));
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
  try {
    TCommandResult result = Run_Command_Case(context);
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
  } catch (const ECancelledXYZCalc&) {
    Zardoz_Warning("Calculation of XYZ Values was canceled.");
  } catch (...) {
    // A loop that stopped on Cancel raises the abort: the command says so
    // as it does when its engine returns.
    if (cancel.Cancelled()) Zardoz_Show_Aborted();
    failure = std::current_exception();
  }

  if (form) {
    if (!attributes.Keep_Open) form->Close_Options_Form(1);
    form->Update_Data_Window_Actions();
  }
  borehole.Restore();
  Zardoz_Close();
  if (failure) std::rethrow_exception(failure);
  return success;
}
