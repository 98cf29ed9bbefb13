#include "modeling/commands/solid_commands.h"

#include <string>

#include "commands/command_run.h"
#include "commands/command_services.h"
#include "core/ov_error.h"
#include "core/program_variables.h"
#include "core/project_file_names.h"
#include "core/zardoz.h"
#include "modeling/block/solid_compatibility.h"
#include "modeling/block/solid_operations.h"
#include "modeling/gridding/grid_compatibility.h"
#include "modeling/modeling_services.h"

namespace {

std::string file(const char* section, const char* key) { return GetVarFileName(section, key, ""); }
double real(const char* section, const char* key) { return GetVarFloat(section, key, 0); }
int integer(const char* section, const char* key) { return GetVarInt(section, key, 0); }
bool flag(const char* section, const char* key) { return GetVarBool(section, key, false); }

// The 3D display of a block-model result. Its scene writer belongs to the 3D
// scene subsystem; until that is installed, a run that asks for the diagram
// says so and the model file stays the command's result.
void Display_Generic_Model(const std::string& model_name, const std::string& model_title, int model_type) {
  (void)model_type;
  if (!GetVarBool("MODEL_DISPLAY", "INCLUDE_DIAGRAM", false)) return;
  Zardoz_Show_Line(Not_Available_Text("The 3D display of \"" + model_title + "\" (" + model_name + ")"));
}

TCommandResult shown(bool success, const std::string& model_name, const std::string& title, int type) {
  if (!success) return TCommandResult::Failed();
  Display_Generic_Model(model_name, title, type);
  return {};
}

TCommandResult solid_constant_math_op(TCommandContext&) {
  const char* s = "SOLID_CONSTANT_MATH";
  const bool ok = Solid_Constant_Math(integer(s, "OPERATION"), file(s, "INPUT_FILE"), file(s, "OUTPUT_FILE"),
                                      real(s, "CONSTANT"));
  return shown(ok, file(s, "OUTPUT_FILE"), "Solid and Constant Math Output", 33);
}

TCommandResult solid_solid_math_op(TCommandContext&) {
  const char* s = "SOLID_SOLID_MATH";
  const bool ok = Solid_Solid_Math(integer(s, "OPERATION"), file(s, "INPUT_FILE_A"), file(s, "INPUT_FILE_B"),
                                   file(s, "OUTPUT_FILE"));
  return shown(ok, file(s, "OUTPUT_FILE"), "Solid and Constant Math Output", 33);
}

TCommandResult solid_density_op(TCommandContext&) {
  const char* s = "SOLID_DENSITY";
  const bool ok = Solid_Density_Conversion(file(s, "INPUT_FILE"), file(s, "OUTPUT_FILE"), real(s, "DENSITY_FACTOR"));
  return shown(ok, file(s, "OUTPUT_FILE"), "Density Model", 33);
}

TCommandResult solid_normalize_op(TCommandContext&) {
  const char* s = "SOLID_NORMALIZE";
  const bool ok = Normalize_Solid_File(file(s, "INPUT_FILE"), file(s, "OUTPUT_FILE"), real(s, "MIN"), real(s, "MAX"));
  return shown(ok, file(s, "OUTPUT_FILE"), "Normalized Model", 33);
}

TCommandResult solid_standardize_op(TCommandContext&) {
  const char* s = "SOLID_STANDARDIZE";
  const bool ok = Standardize_Solid_File(file(s, "INPUT_FILE"), file(s, "OUTPUT_FILE"), flag(s, "ABSOLUTES"),
                                         real(s, "BACKGROUND_THRESHOLD"), flag(s, "BACKGROUND_TO_ZERO"));
  return shown(ok, file(s, "OUTPUT_FILE"), "Standardized Model", 33);
}

TCommandResult solid_boolean_filter_op(TCommandContext&) {
  const char* s = "SOLID_BOOLEAN_FILTER";
  const bool ok = Solid_Boolean_Filter(file(s, "INPUT_FILE"), file(s, "OUTPUT_FILE"), real(s, "LOWER_THRESHOLD"),
                                       real(s, "UPPER_THRESHOLD"), real(s, "TRUE_VALUE"), real(s, "FALSE_VALUE"));
  return shown(ok, file(s, "OUTPUT_FILE"), "Boolean Solid", 31);
}

TCommandResult solid_range_filter_op(TCommandContext&) {
  const char* s = "SOLID_RANGE_FILTER";
  const bool ok = Solid_Range_Filter(file(s, "INPUT_FILE"), file(s, "OUTPUT_FILE"), flag(s, "LO_PASS_FILTER"),
                                     real(s, "LO_PASS_THRESHOLD"), real(s, "LO_PASS_REPLACEMENT"),
                                     flag(s, "HI_PASS_FILTER"), real(s, "HI_PASS_THRESHOLD"),
                                     real(s, "HI_PASS_REPLACEMENT"));
  return shown(ok, file(s, "OUTPUT_FILE"), "Range Filtered Model", 33);
}

TCommandResult solid_replacement_filter_op(TCommandContext&) {
  const char* s = "SOLID_REPLACEMENT_FILTER";
  const bool ok = Solid_Replacement_Filter(file(s, "MODEL_A"), file(s, "MODEL_B"), file(s, "MODEL_C"),
                                           integer(s, "FILTER_TYPE"), real(s, "B_MIN"), real(s, "B_MAX"));
  return shown(ok, file(s, "MODEL_C"), "Replacement Filtered Model", 33);
}

TCommandResult solid_g_filter_0(TCommandContext&) {
  double g_min = 1E27, g_max = -1E27;
  const bool ok = Solid_Surface_Value_Filter(g_min, g_max);
  return shown(ok, file("SOLID_G_FILTER_0", "OUTPUT_FILE"), "GFilter Model", 33);
}

TCommandResult solid_g_filter_1(TCommandContext&) {
  const char* s = "SOLID_G_FILTER_1";
  const std::string model = file(s, "INPUT_SOLID"), grid = file(s, "INPUT_GRID"), output = file(s, "OUTPUT_FILE");
  if (!Grid_And_Solid_Files_Same_XY(grid, model)) return TCommandResult::Failed();
  const bool ok = Solid_Single_Grid_Filter(model, grid, output, real(s, "LOWER_VALUE"), real(s, "UPPER_VALUE"),
                                           real(s, "LOWER_MULTIPLIER"), real(s, "UPPER_MULTIPLIER"),
                                           integer(s, "OPERATION"));
  return shown(ok, output, "Grid-Filtered Solid", 33);
}

TCommandResult solid_g_filter_2(TCommandContext&) {
  const char* s = "SOLID_G_FILTER_2";
  const std::string model = file(s, "INPUT_SOLID"), upper = file(s, "UPPER_INPUT_GRID");
  const std::string lower = file(s, "LOWER_INPUT_GRID"), output = file(s, "OUTPUT_FILE");
  if (!Grid_Files_Same_XY(lower, upper) || !Grid_And_Solid_Files_Same_XY(upper, model))
    return TCommandResult::Failed();
  const bool ok = Solid_Double_Grid_Filter(model, upper, lower, real(s, "LOWER_REPLACEMENT"),
                                           integer(s, "LOWER_OP_TYPE"), real(s, "MIDDLE_REPLACEMENT"),
                                           integer(s, "MIDDLE_OP_TYPE"), real(s, "UPPER_REPLACEMENT"),
                                           integer(s, "UPPER_OP_TYPE"), output);
  return shown(ok, output, "Grid-Filtered Solid", 33);
}

TCommandResult solid_polyfilter_op(TCommandContext&) {
  const std::string table = GetVarString("TABLES", "POLYGON_TABLE", "");
  try {
    Modeling_Services().Read_Polygon_Table(table);
  } catch (const EOvError&) {
    Zardoz_Warning("Unable to locate " + table + " polygon table.  ");
    return TCommandResult::Failed();
  }
  const char* s = "SOLID_POLYGON_FILTER";
  const bool ok = Clip_Solid_By_Polygon(file(s, "INPUT_FILE"), file(s, "OUTPUT_FILE"), table,
                                        real(s, "REPLACEMENT_VALUE"), flag(s, "USE_NULL"), flag(s, "ZERO_INTERIOR"));
  return shown(ok, file(s, "OUTPUT_FILE"), "Polygon-Clipped Solid", 33);
}

TCommandResult solid_merge(TCommandContext&) {
  // A failed merge has said why; the command still ends normally, with
  // nothing to show.
  if (Merge_Solid_Models()) Display_Generic_Model(file("MODEL_MERGE", "MERGED_SOLID"), "Merged Model", 32);
  return {};
}

}  // namespace

void Register_Solid_Commands() {
  Register_Command(solid_cmath_command, &solid_constant_math_op);
  Register_Command(solid_smath_command, &solid_solid_math_op);
  Register_Command(solid_density_command, &solid_density_op);
  Register_Command(solid_normalize_command, &solid_normalize_op);
  Register_Command(solid_standardize_command, &solid_standardize_op);
  Register_Command(solid_boolean_filter_command, &solid_boolean_filter_op);
  Register_Command(solid_range_filter_command, &solid_range_filter_op);
  Register_Command(solid_replacement_filter_command, &solid_replacement_filter_op);
  Register_Command(solid_gfilter_0_command, &solid_g_filter_0);
  Register_Command(solid_gfilter_1_command, &solid_g_filter_1);
  Register_Command(solid_gfilter_2_command, &solid_g_filter_2);
  Register_Command(solid_polygon_filter_command, &solid_polyfilter_op);
  Register_Command(solid_merge_command, &solid_merge);
}
