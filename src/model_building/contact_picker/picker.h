#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/command_type.h"
#include "model_building/contact_picker/pick_kinds.h"
#include "model_building/diagram_engine/e2_object.h"

class S2D_Object;

// What the picker window works on: the picked boreholes laid out side by
// side in pick order, the section page of their strip logs, and the kind of
// pick (stratigraphic contacts or lithology intervals) that fills the grid
// and writes the picks back.
struct TPicker_Session {
  TOvCommandType Command = undefined_command;
  std::vector<TPick_Borehole> Boreholes;
  S2D_Object* S2D = nullptr;          // owned by the engine
  std::unique_ptr<TPikKind> PikKind;  // handed to the window for its life
  bool Hang_From_KB = false;          // logs hang from their collars at 0
};

// The modal picker window; true when the user left it through Exit. The
// window module installs it; a program without windows has none.
using TContact_Picker_Window = std::function<bool(TPicker_Session& session)>;
void Set_Contact_Picker_Window(TContact_Picker_Window window);
bool Contact_Picker_Window_Installed();

// The contact picker: the boreholes nearest the vertices of the current
// section traverse are drawn as strip logs side by side, and the user picks
// stratigraphic contacts (pick_contacts_command) or lithology intervals
// (pick_lith_contacts_command) on them in the picker window, which writes
// them back into the project database.
// How the logs stand side by side (PICK_CONTACTS).
struct TPick_Contacts_Options {
  // 0 at their distance along the traverse, 1 evenly, 2 the manual spacing.
  std::int32_t log_spacing = 0;  // LOG_SPACING, clamped to 0..2
  double manual_spacing = 0;     // MANUAL_SPACING
  bool hang_from_kb = false;     // HANG_FROM_KB: collars at 0
};

class TPicker : public e2_object {
 public:
  using e2_object::e2_object;
  // As the command read them.
  TPick_Contacts_Options Pick;
  // True when the window was left through Exit. False, after saying why,
  // when fewer than two boreholes are picked, the logs cannot be drawn or
  // no window can be shown.
  bool Process(TOvCommandType command);
  // The window was shown (and has been closed again); closing it otherwise
  // than through Exit, after saving or discarding, is no failure.
  bool Window_Shown = false;
};

// The contact picker commands in the command switch.
void Register_Contact_Picker_Commands();
