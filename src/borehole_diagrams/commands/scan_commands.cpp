/*
 * Connects two commands to the density scans: each gathers its options from the program variables
 * and passes the scan's result on as the command's success.
 */
#include "borehole_diagrams/commands/scan_commands.h"

#include "commands/command_run.h"
#include "commands/command_services.h"
#include "core/program_variables.h"
#include "modeling/extraction/datasheet_extractors.h"

TScan_Options Read_Scan_Options() {
  TScan_Options o;
  o.x_column = GetVarInt("SCAN_DATASHEET", "X_COLUMN", 0);
  o.y_column = GetVarInt("SCAN_DATASHEET", "Y_COLUMN", 0);
  o.z_column = GetVarInt("SCAN_DATASHEET", "Z_COLUMN", 0);
  o.scan_z = GetVarBool("SCAN_DATASHEET", "SCAN_XYZ", false);
  // Used by the borehole scan only; the column numbers and scan_z serve only the datasheet scan.
  o.Scan_All_Logs = GetVarBool("SCAN_LOGS", "SCAN_ALL_LOGS", false);
  o.XY_Method = GetVarInt("SYS", "XY_METHOD", 0);
  o.XY_Multiplier = GetVarFloat("SYS", "XY_MULTIPLIER", 0);
  o.XY_Spacing = GetVarFloat("SYS", "XY_SPACING", 0);
  o.X_Nodes = GetVarInt("SYS", "X_NODES", 0);
  o.Y_Nodes = GetVarInt("SYS", "Y_NODES", 0);
  o.Z_Method = GetVarInt("SYS", "Z_METHOD", 0);
  o.Z_Spacing = GetVarFloat("SYS", "Z_SPACING", 0);
  o.Z_Nodes = GetVarInt("SYS", "Z_NODES", 0);
  o.Clean_Data = GetVarBool("SYS", "CLEAN_DATA", false);
  o.H_Margin = GetVarFloat("SYS", "H_MARGIN", 0);
  o.V_Margin = GetVarFloat("SYS", "V_MARGIN", 0);
  o.XY_50x50 = GetVarBool("SYS", "XY_50X50", false);
  return o;
}

void Register_Scan_Commands() {
  // The options are read inside the handler, so each run sees the variables as they are then, not
  // as they were at registration.
  Register_Command(scan_boreholes_command, [](TCommandContext&) {
    TCommandResult result;
    result.Success = Scan_Borehole_Spacing(Read_Scan_Options());
    return result;
  });
  Register_Command(scan_datasheet_command, [](TCommandContext& context) {
    TCommandResult result;
    result.Success =
        Scan_Datasheet_Spacing(Read_Scan_Options(), context.SuperGrid ? *context.SuperGrid : Main_Window_Datasheet());
    return result;
  });
}
