#include "commands/command_execution.h"

#include <memory>

#include "commands/command_run.h"
#include "commands/command_services.h"
#include "commands/command_table.h"
#include "commands/usage_counter.h"
#include "platform/errors/ov_error.h"
#include "core/program_environment.h"
#include "core/zardoz.h"

namespace {

// The last step of every start, however it ends.
struct TExecutionEnd {
  ~TExecutionEnd() {
    if (const auto& show = Command_Services().Show_Memory_Status) show();
    Zardoz_Close();
  }
};

}  // namespace

bool ExecuteCommand(TOvCommandType command, TSuperGrid* datasheet, bool modal) {
  const TCommandServices& services = Command_Services();
  if (!datasheet && services.Utilities_Datasheet) datasheet = services.Utilities_Datasheet();
  Count_Command_Use(command);
  if (services.Post_Connection) services.Post_Connection();
  TExecutionEnd end;

  const bool batch = DNA && DNA->Batch_Mode();
  std::unique_ptr<IOptionsForm> form;
  if (services.Create_Options_Form) form = services.Create_Options_Form(command, datasheet);

  if (Attributes_Of(command).Has_Menu && !batch) {
    if (!form) {
      Zardoz_Error(Not_Available_Text("The options form of \"" + Command_Name_Of(command) + "\""));
      return false;
    }
    try {
      form->load_menu();
    } catch (const ECancelledXYZCalc& cancelled) {
      Zardoz_Error(cancelled.what());
      return true;
    }
    if (modal) return form->Show_Modal();
    form.release()->Show_Modeless();
    return true;
  }

  TCommandContext context;
  context.Command = command;
  context.SuperGrid = datasheet;
  context.Form = form.get();
  return process_data(context);
}
