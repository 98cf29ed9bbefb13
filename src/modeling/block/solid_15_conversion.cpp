#include "modeling/block/solid_15_conversion.h"

#include <cctype>
#include <filesystem>

#include "core/date_time.h"
#include "platform/errors/ov_error.h"
#include "core/file_utilities.h"
#include "core/format_settings.h"
#include "core/project_file_names.h"
#include "core/ranges.h"
#include "core/run_messages.h"
#include "core/service_slots.h"
#include "core/text_conversions.h"
#include "core/text_file_reader.h"
#include "core/zardoz.h"

namespace {

TSolid15to16_Dialog installed_dialog_solid_15_conversion = nullptr;
TSolid15to16_Save_Dialog installed_save_dialog = nullptr;
[[maybe_unused]] const bool solid15to16_dialogs_slot = Register_Window_Slot("Solid15to16_Dialogs", [] {
  return installed_dialog_solid_15_conversion != nullptr && installed_save_dialog != nullptr;
});
using TState_solid_15_conversion = TSolid15to16_State;

std::string bare_name_solid_15_conversion(const std::string& file_name) {
  const std::size_t at = file_name.find_last_of("/\\");
  return at == std::string::npos ? file_name : file_name.substr(at + 1);
}

// The number at the start of a line; the rest of the line is a comment.
bool leading_number(const std::string& line, double& value) {
  std::string text = Trim_Text(line);
  const std::size_t end = text.find_first_of(" \t,");
  if (end != std::string::npos) text.resize(end);
  return Try_Val_Real(text, value);
}

}  // namespace

std::unique_ptr<TSolid> Load_Solid_15_File(const std::string& file_name) {
  Zardoz_Show_Line("Loading solid model from " + file_name + " file ...");
  std::unique_ptr<TSolid> solid = TSolid::Create();
  const std::vector<std::string> lines = Read_Text_File_Lines(file_name);
  double header[12] = {};
  for (int k = 0; k < 12; ++k)
    if (static_cast<std::size_t>(k) >= lines.size() || !leading_number(lines[static_cast<std::size_t>(k)], header[k]))
      throw EOvError("Bad header in file: " + file_name + " (line " + std::to_string(k + 1) + ")");
  solid->x_min = header[0];
  solid->x_spacing = header[2];
  solid->X_Nodes = static_cast<std::int32_t>(header[3]) + 1;
  solid->y_min = header[4];
  solid->y_spacing = header[6];
  solid->Y_Nodes = static_cast<std::int32_t>(header[7]) + 1;
  solid->z_min = header[8];
  solid->z_spacing = header[10];
  solid->Z_Nodes = static_cast<std::int32_t>(header[11]) + 1;
  const long long count = static_cast<long long>(solid->X_Nodes) * solid->Y_Nodes * solid->Z_Nodes;
  // A file cut short would otherwise become a model with silently missing nodes.
  if (solid->X_Nodes < 1 || solid->Y_Nodes < 1 || solid->Z_Nodes < 1 ||
      static_cast<long long>(lines.size()) - 12 < count)
    throw EOvError("Unexpected end of file: " + file_name);
  solid->model.Resize(solid->X_Nodes, solid->Y_Nodes, solid->Z_Nodes, 0.0f);
  Init_Min_Max(solid->g_min, solid->g_max);
  std::size_t line = 12;
  for (std::int32_t z = 0; z < solid->Z_Nodes; ++z) {
    for (std::int32_t y = 0; y < solid->Y_Nodes; ++y)
      for (std::int32_t x = 0; x < solid->X_Nodes; ++x) {
        double value = -1E27;
        if (!leading_number(lines[line++], value)) value = -1E27;
        solid->Save_Node(x, y, z, static_cast<float>(value));
        if (!Is_No_Data(value)) Update_Min_Max(solid->g_min, solid->g_max, value);
      }
    Zardoz_Progress(z + 1, solid->Z_Nodes);
  }
  solid->x_max = solid->x_min + (solid->X_Nodes - 1) * solid->x_spacing;
  solid->y_max = solid->y_min + (solid->Y_Nodes - 1) * solid->y_spacing;
  solid->z_max = solid->z_min + (solid->Z_Nodes - 1) * solid->z_spacing;
  return solid;
}

TSolid15to16_Controls Solid15to16_Controls(const TState_solid_15_conversion& state) {
  TSolid15to16_Controls controls;
  controls.Origin_Enabled = state.Projection == TState_solid_15_conversion::TProjection::Local;
  controls.SPC_Zone_Enabled = state.Projection == TState_solid_15_conversion::TProjection::State_Plane;
  controls.Datum_Enabled = controls.UTM_Zone_Enabled = state.Projection == TState_solid_15_conversion::TProjection::UTM;
  return controls;
}

TState_solid_15_conversion Solid15to16_Initial_State(const std::string& file_name, const TSolid& solid,
                                 const TModeling_Project_Units& project) {
  TState_solid_15_conversion state;
  const bool feet =
      project.Out_XY_Units == XY_LCS_Feet || project.Out_XY_Units == XY_SPC_Feet || project.Out_XY_Units == XY_UTM_Feet;
  const bool meters = project.Out_XY_Units == XY_LCS_Meters || project.Out_XY_Units == XY_SPC_Meters ||
                      project.Out_XY_Units == XY_UTM_Meters;
  if (feet || meters) {
    state.XYZ_Unit = feet ? TState_solid_15_conversion::TXYZ_Unit::Feet : TState_solid_15_conversion::TXYZ_Unit::Meters;
    if (project.Out_XY_Units == XY_LCS_Feet || project.Out_XY_Units == XY_LCS_Meters)
      state.Projection = TState_solid_15_conversion::TProjection::Local;
    else if (project.Out_XY_Units == XY_SPC_Feet || project.Out_XY_Units == XY_SPC_Meters)
      state.Projection = TState_solid_15_conversion::TProjection::State_Plane;
    else
      state.Projection = TState_solid_15_conversion::TProjection::UTM;
  }
  state.Longitude = project.LCS_Origin.x;
  state.Latitude = project.LCS_Origin.y;
  state.SPC_Zone = project.SPC_Zone;
  state.Datum = project.UTM_Datum;
  state.UTM_Zone = project.UTM_Zone;
  state.Memo = "Converted from Orvane15 solid model to Orvane16 solid model on " +
               Date_To_Short_Text(Date_Today(), Local_Format_Settings()) + ".";
  state.Explanation = "The selected Orvane15 solid model file (" + bare_name_solid_15_conversion(file_name) +
                      ") is not compatible with Orvane16.\r\rThis program creates a new Orvane16 solid model file "
                      "based on the contents of your Orvane15 solid model file in addition to the information "
                      "listed below.\r\rYour original solid model file will not be altered.\r\rNote: Be sure to "
                      "select the new OvMod file the next time that you use this program to avoid this conversion "
                      "process.";
  state.Xmin = Real_To_Text(6, solid.x_min);
  state.Xmax = Real_To_Text(6, solid.x_max);
  state.Ymin = Real_To_Text(6, solid.y_min);
  state.Ymax = Real_To_Text(6, solid.y_max);
  state.Zmin = Real_To_Text(6, solid.z_min);
  state.Zmax = Real_To_Text(6, solid.z_max);
  return state;
}

void Apply_Solid15to16_State(const TState_solid_15_conversion& state, TSolid& solid) {
  const bool feet = state.XYZ_Unit == TState_solid_15_conversion::TXYZ_Unit::Feet;
  if (state.XYZ_Unit != TState_solid_15_conversion::TXYZ_Unit::None) {
    switch (state.Projection) {
      case TState_solid_15_conversion::TProjection::Local:
        solid.units = feet ? XY_LCS_Feet : XY_LCS_Meters;
        break;
      case TState_solid_15_conversion::TProjection::State_Plane:
        solid.units = feet ? XY_SPC_Feet : XY_SPC_Meters;
        break;
      case TState_solid_15_conversion::TProjection::UTM:
        solid.units = feet ? XY_UTM_Feet : XY_UTM_Meters;
        break;
      case TState_solid_15_conversion::TProjection::None:
        break;
    }
  }
  solid.LCS_Lon = state.Longitude;
  solid.LCS_Lat = state.Latitude;
  solid.SPC_Zone = state.SPC_Zone;
  solid.UTM_Datum = state.Datum;
  solid.UTM_Zone = state.UTM_Zone;
  solid.Notes = state.Memo;
}

void Set_Solid15to16_Dialogs(TSolid15to16_Dialog dialog, TSolid15to16_Save_Dialog save_dialog) {
  installed_dialog_solid_15_conversion = dialog;
  installed_save_dialog = save_dialog;
}

bool Convert_Solid_15_Interactive(std::string& file_name) {
  if (!installed_dialog_solid_15_conversion || !installed_save_dialog)
    throw EOvError(Zardoz_Get_Batch_Mode() ? "The block model " + file_name +
                                                 " is of the previous version, whose converter dialog needs "
                                                 "the program's window: a script converts it first with solid_15_to_16."
                                           : std::string("The block-model converter dialog is not available yet."));
  std::unique_ptr<TSolid> solid = Load_Solid_15_File(file_name);
  TState_solid_15_conversion state = Solid15to16_Initial_State(file_name, *solid, Modeling_Services().Project_Units());
  if (!installed_dialog_solid_15_conversion(state)) return false;
  Apply_Solid15to16_State(state, *solid);
  std::filesystem::path path(file_name);
  if (Upper_Extension(file_name) != ".OVMOD") file_name = path.replace_extension(".OvMod").string();
  std::error_code error;
  if (std::filesystem::exists(file_name, error) && !installed_save_dialog(file_name)) file_name.clear();
  bool result = true;
  if (!file_name.empty()) {
    result = solid->save_model(file_name);
    Report_Run_Note("Model has been converted to Orvane16 format and saved as " + file_name);
  }
  Zardoz_Close();
  return result;
}

void Convert_Solid_15_To_16(const std::string& input_file_name, const std::string& output_file_name) {
  std::unique_ptr<TSolid> solid = Load_Solid_15_File(input_file_name);
  if (output_file_name.empty()) return;
  std::string output = output_file_name;
  if (!Has_Folder_Part(output)) output = (std::filesystem::path(Current_Project_Folder()) / output).string();
  const TModeling_Project_Units project = Modeling_Services().Project_Units();
  solid->units = project.Coord_Type;
  switch (project.Coord_Type) {
    case XY_LCS_Feet:
    case XY_LCS_Meters:
      solid->LCS_Lon = project.LCS_Origin.x;
      solid->LCS_Lat = project.LCS_Origin.y;
      break;
    case XY_SPC_Feet:
    case XY_SPC_Meters:
      solid->SPC_Zone = project.SPC_Zone;
      break;
    case XY_UTM_Feet:
    case XY_UTM_Meters:
      solid->UTM_Datum = project.UTM_Datum;
      solid->UTM_Zone = project.UTM_Zone;
      break;
    default:
      break;
  }
  solid->save_model(output);
}
