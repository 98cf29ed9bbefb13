/*
 * Draws the boreholes of a section traverse as strip logs on a section page and hands the page,
 * the borehole list and the kind of pick to a modal window. That window is one installable
 * function kept in a static holder, which the commands, the window slot and the engine all test.
 * TPicker::Process checks the command and the window first, then selects and places the logs,
 * draws them, runs the window and refreshes the database.
 */
#include "model_building/contact_picker/picker.h"

#include <algorithm>
#include <string>
#include <utility>

#include "commands/command_outputs.h"
#include "commands/command_run.h"
#include "core/service_slots.h"
#include "core/zardoz.h"
#include "database/client_dataset.h"
#include "database/dm.h"
#include "model_building/contact_picker/commands/picker_options_reader.h"
#include "model_building/diagram_engine/commands/diagram_options_reader.h"
#include "model_building/section_engines/strip_log_2d.h"
#include "model_building/sections/well_pick.h"
#include "modeling_tools/commands/block_modeling_options_reader.h"
#include "modeling_tools/commands/gridding_options_reader.h"
#include "plot2d/s2d_object.h"

namespace contact_picker_detail {

// The static is built on first use, so a window installed during another module's static
// initialization still finds a constructed holder. An empty function means no window is installed.
TContact_Picker_Window& window_hook() {
  static TContact_Picker_Window hook;
  return hook;
}

[[maybe_unused]] const bool window_slot =
    Register_Window_Slot("Contact_Picker_Window", [] { return static_cast<bool>(window_hook()); });

TCommandResult run_picker(TCommandContext& context) {
  TPicker engine(Read_Gridding_Options(), Read_Block_Modeling_Options(), Read_Diagram_Options());
  engine.Pick = Read_Pick_Contacts_Options();
  engine.SuperGrid = context.SuperGrid;
  // The picks go straight into the database: there is no document to show.
  engine.Process(context.Command);
  // Process returns false both for a refusal and for a window left without Exit. Window_Shown
  // tells them apart, because it is set just before the window is called.
  return engine.Window_Shown ? TCommandResult{} : TCommandResult::Failed();
}

}  // namespace contact_picker_detail

void Set_Contact_Picker_Window(TContact_Picker_Window window) {
  contact_picker_detail::window_hook() = std::move(window);
}

bool Contact_Picker_Window_Installed() { return static_cast<bool>(contact_picker_detail::window_hook()); }

bool TPicker::Process(TOvCommandType command) {
  if (command != pick_contacts_command && command != pick_lith_contacts_command) {
    Zardoz_Error("The contact picker picks stratigraphic contacts or lithology intervals only.");
    return false;
  }
  if (!Contact_Picker_Window_Installed()) {
    Zardoz_Error("The contact picker window is not available yet in this build.");
    return false;
  }
  if (!vertices_to_boreholes()) return false;
  TWellPick picks;
  std::unique_ptr<TClientDataSet> rows = dm->BoreHolePicks();
  if (rows->RecordCount() < 2) {
    Zardoz_Error("You need at least two boreholes.");
    return false;
  }

  // A spacing outside the three modes moves to the nearest one before the cast to the enum: -1
  // becomes 0 and 7 becomes 2.
  const int spacing = std::clamp(Pick.log_spacing, 0, 2);
  const double manual_spacing = Pick.manual_spacing;
  const bool hang_from_kb = Pick.hang_from_kb;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  tweak_logs(hang_from_kb, x1, y1, x2, y2, static_cast<TTweakSpacing>(spacing), manual_spacing, *rows);

  auto document = std::make_unique<S2D_Object>(scSection, true, "SECTION");
  start_profile_or_section(*document);

  std::unique_ptr<IStrip_Log_Renderer_2D> renderer = Make_Strip_Log_Renderer_2D();
  if (!renderer) return false;
  renderer->Location = rows.get();
  if (!renderer->Initialize(false, false)) return false;
  renderer->force_vertical = true;
  // The window applies its own exaggeration when it draws the page, so the
  // logs are drawn true to scale.
  renderer->exaggeration = 1;
  renderer->plot_logs(*document, 3, "", x1, y1, x2, y2, false, "", 1, "");

  TPicker_Session session;
  session.Command = command;
  session.S2D = document.get();
  session.Hang_From_KB = hang_from_kb;
  // The window lists the boreholes in the order they were picked along the
  // traverse, not in the order the database returns them.
  for (const std::int32_t id : picks) {
    // A picked id without a row is skipped, so the session can list fewer boreholes than were
    // picked. Locate also moves the cursor that the field reads below depend on.
    if (!rows->Locate("BhId", {TDbValue::Integer(id)})) continue;
    session.Boreholes.push_back({id, rows->FieldByName("Name").AsString(), rows->FieldByName("ProjectX").AsFloat(),
                                 rows->FieldByName("ProjectZ").AsFloat(), rows->FieldByName("ProjectTD").AsFloat(),
                                 rows->FieldByName("TotalDepth").AsFloat()});
  }
  if (command == pick_contacts_command)
    session.PikKind = std::make_unique<TStratPik>();
  else
    session.PikKind = std::make_unique<TLithPik>();
  // The girth is copied before the renderer goes, and the renderer goes before the rows it points
  // to.
  session.PikKind->Log_Girth = renderer->Log_Girth;
  renderer.reset();

  Window_Shown = true;
  // The session's page pointer refers to the local document, so the window must not keep it after
  // this call returns.
  const bool exited = contact_picker_detail::window_hook()(session);
  // Every open view of the project is to see the saved picks.
  dm->RefreshDatabase();
  return exited;
}

void Register_Contact_Picker_Commands() {
  const auto installed = [] { return Contact_Picker_Window_Installed(); };
  Register_Window_Command_With_Service(pick_contacts_command, &contact_picker_detail::run_picker, installed);
  Register_Window_Command_With_Service(pick_lith_contacts_command, &contact_picker_detail::run_picker, installed);
}
