/*
 * Reads a text grid of the old format into a TGrd, gives it units, projection and notes, and saves
 * it as a new grid file. Both conversions start with Read_Grid_15_File, which raises EOvError on a
 * file that is too short. The interactive one fills a TGrid15to16_State from the project, lets the
 * installed dialog edit it, and only then applies it to the grid and saves. The scripted one skips
 * that state and copies the project's coordinate settings straight into the grid. The dialog
 * pointer is the one piece of state shared here, and it must be set before the interactive
 * conversion can run.
 */
#include "modeling/grid/grid_15_conversion.h"

#include <filesystem>

#include "core/date_time.h"
#include "core/file_utilities.h"
#include "core/format_settings.h"
#include "core/project_file_names.h"
#include "core/ranges.h"
#include "core/run_messages.h"
#include "core/service_slots.h"
#include "core/text_conversions.h"
#include "core/text_file_reader.h"
#include "core/zardoz.h"
#include "platform/errors/ov_error.h"

namespace {

TGrid15to16_Dialog installed_dialog = nullptr;
// The variable exists only for its initializer, which registers the slot during static
// initialization. The lambda reads the pointer when it is called, so a dialog installed later is
// still noticed.
[[maybe_unused]] const bool grid15to16_dialog_slot =
    Register_Window_Slot("Grid15to16_Dialog", [] { return installed_dialog != nullptr; });

// Values of the old format that are not numbers carry no data.
double old_value(const std::string& line) {
  double value = 0;
  return Try_Val_Real(Trim_Text(line), value) ? value : No_Data_Value;
}

// Accepts both separators, so "a/b\c.grd" gives "c.grd"; a name without a folder comes back whole.
std::string bare_name(const std::string& file_name) {
  const std::size_t at = file_name.find_last_of("/\\");
  return at == std::string::npos ? file_name : file_name.substr(at + 1);
}

bool has_folder_part(const std::string& file_name) {
  return file_name.find('/') != std::string::npos || file_name.find('\\') != std::string::npos;
}

using TState = TGrid15to16_State;

}  // namespace

std::unique_ptr<TGrd> Read_Grid_15_File(const std::string& file_name) {
  auto grid = std::make_unique<TGrd>();
  const std::vector<std::string> lines = Read_Text_File_Lines(file_name);
  if (lines.size() < 6) throw EOvError("Bad header in file: " + file_name);
  grid->X_Min = Text_To_Real_Strict(Trim_Text(lines[0]));
  grid->Y_Min = Text_To_Real_Strict(Trim_Text(lines[1]));
  // The file holds the highest index, not the count: 10 means nodes 0 to 10, so 11 columns.
  grid->X_Nodes = Text_To_Integer_Strict(Trim_Text(lines[2])) + 1;
  grid->Y_Nodes = Text_To_Integer_Strict(Trim_Text(lines[3])) + 1;
  grid->x_spacing = Text_To_Real_Strict(Trim_Text(lines[4]));
  grid->y_spacing = Text_To_Real_Strict(Trim_Text(lines[5]));
  // Widened before multiplying, so the product of two large node counts is formed in 64 bits.
  const long long count = static_cast<long long>(grid->X_Nodes) * grid->Y_Nodes;
  Zardoz_Show_Line("Required Memory = " + Integer_To_Grouped_Text(count * 8));
  // The maximum is derived, as the file does not store it: minimum 100, 11 nodes and spacing 25
  // give 100 + 10 * 25 = 350.
  grid->X_Max = grid->X_Min + (grid->X_Nodes - 1) * grid->x_spacing;
  grid->Y_Max = grid->Y_Min + (grid->Y_Nodes - 1) * grid->y_spacing;
  grid->AllocateNewGrid(blok_type{grid->X_Min, grid->X_Max, grid->x_spacing, grid->X_Nodes, grid->Y_Min, grid->Y_Max,
                                  grid->y_spacing, grid->Y_Nodes});
  grid->has_nulls = false;
  // A file cut short would otherwise become a grid with silently missing nodes.
  if (static_cast<long long>(lines.size()) - 6 < count)
    throw EOvError("Unexpected end of file: " + file_name);
  // Values start right after the six header lines, and the loops must keep x outside and y inside
  // to match the file. With 3 rows, node (2, 1) comes from lines[6 + 2 * 3 + 1] = lines[13].
  std::size_t line = 6;
  for (std::int32_t x = 0; x < grid->X_Nodes; ++x)
    for (std::int32_t y = 0; y < grid->Y_Nodes; ++y) {
      const double value = old_value(lines[line++]);
      if (Is_No_Data(value)) grid->has_nulls = true;
      grid->Save_Node(x, y, value);
    }
  // Skips whatever follows the node values until the marker, which must match exactly, without
  // surrounding blanks. If there is none, line ends at lines.size() and the next loop does not
  // run.
  for (; line < lines.size(); ++line)
    if (lines[line] == "<FAULTS>") break;
  // The first increment steps over the marker. The bound is tested before lines[line] is read and
  // covers all four lines of a segment, so an incomplete last segment is dropped.
  for (++line; line + 4 <= lines.size() && lines[line] != "</FAULTS>"; line += 4)
    grid->faults.push_back(
        {old_value(lines[line]), old_value(lines[line + 1]), old_value(lines[line + 2]), old_value(lines[line + 3])});
  Zardoz_Show_Line("Done loading Orvane15 grid.");
  return grid;
}

// Derives everything from the state and changes nothing, so it can be called again after each
// choice in the dialog.
TGrid15to16_Controls Grid15to16_Controls(const TState& state) {
  TGrid15to16_Controls controls;
  controls.Origin_Enabled = state.Projection == TState::TProjection::Local;
  controls.SPC_Zone_Enabled = state.Projection == TState::TProjection::State_Plane;
  controls.Datum_Enabled = controls.UTM_Zone_Enabled = state.Projection == TState::TProjection::UTM;
  controls.Z_Change_Enabled = true;
  switch (state.Z_Unit) {
    case TState::TZ_Unit::Feet:
      controls.Z_Change_Caption = "Convert z-data from feet to meters when creating new grid file.";
      break;
    case TState::TZ_Unit::Meters:
      controls.Z_Change_Caption = "Convert z-data from meters to feet when creating new grid file.";
      break;
    // Apply_Grid15to16_State has a factor only for feet and meters, so no conversion is offered
    // for another unit.
    case TState::TZ_Unit::Other:
      controls.Z_Change_Enabled = false;
      controls.Z_Change_Caption = "Convert z-data ...";
      break;
    case TState::TZ_Unit::None:
      break;
  }
  return controls;
}

TState Grid15to16_Initial_State(const std::string& file_name, TGrd& grid, const TModeling_Project_Units& project) {
  TState state;
  // Each project setting combines unit and projection, and is split here into two separate
  // choices. A value not listed leaves both at None; Apply_Grid15to16_State joins them again.
  switch (project.Out_XY_Units) {
    case XY_LCS_Feet:
      state.XY_Unit = TState::TXY_Unit::Feet, state.Projection = TState::TProjection::Local;
      break;
    case XY_LCS_Meters:
      state.XY_Unit = TState::TXY_Unit::Meters, state.Projection = TState::TProjection::Local;
      break;
    case XY_SPC_Feet:
      state.XY_Unit = TState::TXY_Unit::Feet, state.Projection = TState::TProjection::State_Plane;
      break;
    case XY_SPC_Meters:
      state.XY_Unit = TState::TXY_Unit::Meters, state.Projection = TState::TProjection::State_Plane;
      break;
    case XY_UTM_Feet:
      state.XY_Unit = TState::TXY_Unit::Feet, state.Projection = TState::TProjection::UTM;
      break;
    case XY_UTM_Meters:
      state.XY_Unit = TState::TXY_Unit::Meters, state.Projection = TState::TProjection::UTM;
      break;
    default:
      break;
  }
  state.Longitude = project.LCS_Origin.x;
  state.Latitude = project.LCS_Origin.y;
  state.SPC_Zone = project.SPC_Zone;
  state.Datum = project.UTM_Datum;
  state.UTM_Zone = project.UTM_Zone;
  if (project.Out_Z_Units == Linear_Feet) state.Z_Unit = TState::TZ_Unit::Feet;
  if (project.Out_Z_Units == Linear_Meters) state.Z_Unit = TState::TZ_Unit::Meters;
  state.Z_Change = false;
  state.Memo = "Converted from Orvane15 grid to Orvane16 grid on " +
               Date_To_Short_Text(Date_Today(), Local_Format_Settings()) + ".";
  state.Announcement = "The selected Orvane15 grid file (" + bare_name(file_name) +
                       ") is not compatible with Orvane16.\r\rThis program creates a new Orvane16 grid file based on "
                       "the contents of your Orvane15 grid file in addition to the information listed below.\r\r"
                       "Your original grid file will not be altered.\r\rNote: Be sure to select the new OvGrd file "
                       "the next time that you use this program to avoid this conversion process.";
  // These texts are for display only: Apply_Grid15to16_State does not read them back, so rounding
  // to 6 decimals does not reach the grid.
  state.Xmin = Real_To_Text(6, grid.X_Min);
  state.Xmax = Real_To_Text(6, grid.X_Max);
  state.Ymin = Real_To_Text(6, grid.Y_Min);
  state.Ymax = Real_To_Text(6, grid.Y_Max);
  state.Zmin = Real_To_Text(6, grid.z_min);
  state.Zmax = Real_To_Text(6, grid.z_max);
  return state;
}

void Apply_Grid15to16_State(const TState& state, TGrd& grid) {
  const bool feet = state.XY_Unit == TState::TXY_Unit::Feet;
  const bool meters = state.XY_Unit == TState::TXY_Unit::Meters;
  // Stays undefined unless both a unit and a projection were chosen.
  grid.XY_Units = Units_Undefined;
  if (feet || meters) {
    switch (state.Projection) {
      case TState::TProjection::Local:
        grid.XY_Units = feet ? XY_LCS_Feet : XY_LCS_Meters;
        break;
      case TState::TProjection::State_Plane:
        grid.XY_Units = feet ? XY_SPC_Feet : XY_SPC_Meters;
        break;
      case TState::TProjection::UTM:
        grid.XY_Units = feet ? XY_UTM_Feet : XY_UTM_Meters;
        break;
      case TState::TProjection::None:
        break;
    }
  }
  grid.LCS_Lon = state.Longitude;
  grid.LCS_Lat = state.Latitude;
  grid.SPC_Zone = state.SPC_Zone;
  grid.UTM_Datum = state.Datum;
  grid.UTM_Zone = state.UTM_Zone;
  grid.Z_Units = state.Z_Unit == TState::TZ_Unit::Feet     ? Linear_Feet
                 : state.Z_Unit == TState::TZ_Unit::Meters ? Linear_Meters
                                                           : Units_Undefined;
  grid.Notes = state.Memo;
  // Zero stands for no conversion. Both tests below look at state.Z_Unit, not at the grid's unit
  // that the first may just have changed, so at most one applies. Ticked with feet, a value of 100
  // becomes 30.48 and the grid is marked as meters.
  double factor = 0;
  if (state.Z_Change && state.Z_Unit == TState::TZ_Unit::Feet) factor = 0.3048, grid.Z_Units = Linear_Meters;
  if (state.Z_Change && state.Z_Unit == TState::TZ_Unit::Meters) factor = 3.2808399, grid.Z_Units = Linear_Feet;
  if (factor == 0) return;
  // The old range is in the old unit, so it is reset before the nodes are stored again.
  grid.Reset_Range();
  for (std::int32_t x = 0; x < grid.X_Nodes; ++x)
    for (std::int32_t y = 0; y < grid.Y_Nodes; ++y) {
      const double value = grid.data[x][y];
      // The no-data marker is passed on unscaled; multiplied, it could be taken for a real value.
      grid.Save_Node(x, y, Is_No_Data(value) ? value : value * factor);
    }
}

void Set_Grid15to16_Dialog(TGrid15to16_Dialog dialog) { installed_dialog = dialog; }

bool Convert_Grid_15_Interactive(std::string& file_name) {
  std::unique_ptr<TGrd> grid = Read_Grid_15_File(file_name);
  // Tested after reading, so a damaged file is reported as such even when no dialog is installed.
  if (!installed_dialog)
    throw EOvError(Zardoz_Get_Batch_Mode() ? "The grid " + file_name +
                                                 " is of the previous version, whose converter dialog needs the "
                                                 "program's window: a script converts it first with grid_15_to_16."
                                           : std::string("The grid conversion dialog is not available yet."));
  TState state = Grid15to16_Initial_State(file_name, *grid, Modeling_Services().Project_Units());
  // On Cancel file_name still holds the old name and nothing has been written.
  if (!installed_dialog(state)) return false;
  Apply_Grid15to16_State(state, *grid);
  std::filesystem::path path(file_name);
  // "surface.grd" becomes "surface.OvGrd" in the same folder; a name that already has the new
  // extension in any letter case is kept. The caller receives the result through file_name.
  if (Upper_Extension(file_name) != ".OVGRD") file_name = path.replace_extension(".OvGrd").string();
  const bool saved = grid->Save(file_name);
  grid.reset();
  Zardoz_Close();
  Report_Run_Information("Grid has been converted to Orvane16 format and saved as " + file_name);
  return saved;
}

void Convert_Grid_15_To_16(const std::string& input_file_name, const std::string& output_file_name) {
  std::unique_ptr<TGrd> grid = Read_Grid_15_File(input_file_name);
  // The input has been read by now, so a malformed file raises its error even when no output is
  // wanted.
  if (output_file_name.empty()) return;
  std::string output = output_file_name;
  // Only a bare name is placed in the project folder; one with any separator, such as
  // "out/a.OvGrd", is used as given.
  if (!has_folder_part(output)) output = (std::filesystem::path(Current_Project_Folder()) / output).string();
  const TModeling_Project_Units project = Modeling_Services().Project_Units();
  grid->XY_Units = project.Coord_Type;
  // Copies only the settings that belong to the project's coordinate type, unlike the dialog path,
  // which copies them all. Node values are saved as read, without unit conversion.
  switch (project.Coord_Type) {
    case XY_LCS_Feet:
    case XY_LCS_Meters:
      grid->LCS_Lon = project.LCS_Origin.x;
      grid->LCS_Lat = project.LCS_Origin.y;
      break;
    case XY_SPC_Feet:
    case XY_SPC_Meters:
      grid->SPC_Zone = project.SPC_Zone;
      break;
    case XY_UTM_Feet:
    case XY_UTM_Meters:
      grid->UTM_Datum = project.UTM_Datum;
      grid->UTM_Zone = project.UTM_Zone;
      break;
    default:
      break;
  }
  grid->Save(output);
}
