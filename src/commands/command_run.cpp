#include "commands/command_run.h"

#include <algorithm>
#include <exception>
#include <map>
#include <mutex>

#include "commands/command_services.h"
#include "commands/command_table.h"
#include "core/ov_error.h"
#include "core/program_environment.h"
#include "core/zardoz.h"

namespace {

// The numbers for which the switch has no case; the free numbers and
// undefined_command among them.
constexpr int numbers_without_case[] = {
    0,   2,   56,  101, 126, 130, 146, 147, 148, 149, 150, 151, 290, 372, 395, 396, 423, 430, 435,
    436, 442, 443, 464, 498, 499, 517, 518, 521, 525, 526, 527, 529, 530, 531, 538, 539, 540, 548,
    550, 563, 564, 565, 566, 567, 568, 596, 597, 606, 612, 734, 735, 764, 765, 776, 791,
};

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
  if (Command_Has_No_Case(context.Command)) return {};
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

bool process_data(TCommandContext& context) {
  const TCommandAttributes& attributes = Attributes_Of(context.Command);
  const bool batch = DNA && DNA->Batch_Mode();
  IOptionsForm* form = context.Form;

  Zardoz_Cancelled = false;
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
  try {
    const TZardozCancelWatch cancel;
    TCommandResult result = Run_Command_Case(context);
    // A command the user cancelled ends there, whatever its engine made of
    // the request: it says so, and none of its outputs are shown or written.
    if (cancel.Cancelled()) {
      Zardoz_Show_Aborted();
      result = TCommandResult::Failed();
    }
    success = result.Success;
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
