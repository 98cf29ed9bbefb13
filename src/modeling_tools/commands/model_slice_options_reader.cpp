/*
 * Copies the slice settings from the variables; without them the orientation is 1 and the
 * coordinate 0.
 */
#include "modeling_tools/commands/model_slice_options_reader.h"

#include "core/program_variables.h"

TModel_Slice_Options Read_Model_Slice_Options() {
  const char* s = "MODEL_SLICE";
  TModel_Slice_Options o;
  o.display_dialog = GetVarBool(s, "DISPLAY_DIALOG", false);
  o.orientation = GetVarInt(s, "ORIENTATION", 1);
  o.coordinate = GetVarFloat(s, "COORDINATE", 0);
  return o;
}
