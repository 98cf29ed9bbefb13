/*
 * Passes every program variable of the PICK_CONTACTS section through to one options field, with 0
 * or false as the fallback argument.
 */
#include "model_building/contact_picker/commands/picker_options_reader.h"

#include <string>

#include "core/program_variables.h"

TPick_Contacts_Options Read_Pick_Contacts_Options() {
  const std::string s = "PICK_CONTACTS";
  TPick_Contacts_Options o;
  o.log_spacing = GetVarInt(s, "LOG_SPACING", 0);
  o.manual_spacing = GetVarFloat(s, "MANUAL_SPACING", 0);
  o.hang_from_kb = GetVarBool(s, "HANG_FROM_KB", false);
  return o;
}
