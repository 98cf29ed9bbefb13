#include "import_export/conversions/commands/datasheet_conversion_commands.h"

#include "commands/command_outputs.h"
#include "commands/command_run.h"
#include "commands/command_type.h"
#include "core/program_variables.h"
#include "core/zardoz.h"
#include "datasheet/super_grid.h"
#include "import_export/conversions/dxf_points.h"

namespace {

// The spacing of points added along segments: none unless asked for. A
// spacing of nothing or less would never end a segment.
bool read_spacing(double& spacing) {
  spacing = -1;
  if (!GetVarBool("DXF2XYZ", "EXTRA_POINTS", false)) return true;
  spacing = GetVarFloat("DXF2XYZ", "LINE_DIST", 10.0);
  if (spacing > 0) return true;
  Zardoz_Error("The spacing of points along lines (DXF2XYZ LINE_DIST) must be greater than 0.");
  return false;
}

// Command 128: the points into three columns of the sheet.
bool dxf_to_xyz(TSuperGrid& sheet) {
  if (!Input_File_Exists("DXF2XYZ", "INPUT_FILE", "DXF")) return false;
  TDxfPointOptions options;
  options.Input_File = GetVarFileName("DXF2XYZ", "INPUT_FILE", "");
  options.X_Column = GetVarInt("DXF2XYZ", "X_COLUMN", 2);
  options.Y_Column = GetVarInt("DXF2XYZ", "Y_COLUMN", 3);
  options.Z_Column = GetVarInt("DXF2XYZ", "Z_COLUMN", 4);
  options.First_Row = GetVarInt("DXF2XYZ", "STARTING_ROW", 2);
  options.Decimation_Interval = GetVarInt("DXF2XYZ", "DECIMATION_INTERVAL", 1);
  if (!read_spacing(options.Spacing)) return false;
  if (options.First_Row < sheet.First_Data_Row()) options.First_Row = sheet.First_Data_Row();
  if (!Extract_DXF_Points(&sheet, options)) return false;
  sheet.Set_Modified(true);
  // A script keeps the sheet in GENERAL DATASHEET_OUTPUT.
  Keep_Batch_Datasheet(sheet);
  return true;
}

// Command 127: the points as a delimited text file.
bool dxf_to_xyz_ascii() {
  if (!Input_File_Exists("DXF2XYZ_ASCII", "INPUT_FILE", "DXF")) return false;
  if (!Output_File_Named("DXF2XYZ_ASCII", "ASCII_FILE", "text")) return false;
  TDxfPointOptions options;
  options.Text_Output = true;
  options.Input_File = GetVarFileName("DXF2XYZ_ASCII", "INPUT_FILE", "");
  options.Text_File = GetVarFileName("DXF2XYZ_ASCII", "ASCII_FILE", "");
  options.Delimiter = GetVarInt("DXF2XYZ_ASCII", "DELIMITER", 9);
  options.Decimation_Interval = GetVarInt("DXF2XYZ_ASCII", "DECIMATION_INTERVAL", 1);
  // A code that is no single printable byte or tab would break the lines.
  if (options.Delimiter != 9 && (options.Delimiter < 32 || options.Delimiter > 126)) {
    Zardoz_Error("The delimiter (DXF2XYZ_ASCII DELIMITER) must be a tab or a printable character.");
    return false;
  }
  if (!read_spacing(options.Spacing)) return false;
  return Extract_DXF_Points(nullptr, options);
}

}  // namespace

bool Run_Datasheet_Conversion(int command, TSuperGrid& sheet) {
  switch (command) {
    case dxf_xyz_2_tv_command: return dxf_to_xyz(sheet);
    case dxf_xyz_2_ascii_command: return dxf_to_xyz_ascii();
    default: return true;
  }
}

void Register_Datasheet_Conversion_Commands() {
  Register_Command(dxf_xyz_2_ascii_command, [](TCommandContext&) {
    return dxf_to_xyz_ascii() ? TCommandResult{} : TCommandResult::Failed();
  });
}
