/*
 * Runs the tool commands that work on models, grids, plots and scenes. A handler checks its
 * datasheet or file names, reads the program variables into an options struct or an executor's
 * fields, runs the tool's Process and turns the outcome into a TCommandResult. Plots go out
 * through shown_plot, scenes as Scene_3D outputs and some block models by file name through
 * Display_Generic_Model; a tool that only writes to a sheet or a file returns a result without
 * outputs. Handlers share the program variables and the global pointers dm (units) and Outfo
 * (project extents), either of which may be null. Register_Tool_Model_Commands ties the handlers
 * to their commands.
 */
#include "tools/commands/tool_model_commands.h"

#include <memory>
#include <string>

#include "commands/command_outputs.h"
#include "commands/command_run.h"
#include "commands/command_services.h"
#include "core/program_variables.h"
#include "core/project_file_names.h"
#include "core/zardoz.h"
#include "database/dm.h"
#include "database/outfo.h"
#include "datasheet/super_grid.h"
#include "maps/commands/grid_map_options_reader.h"
#include "maps/commands/plot_document_output.h"
#include "maps/commands/ultra_map_options_reader.h"
#include "modeling/block/commands/solid_size_reader.h"
#include "modeling/block/solid.h"
#include "modeling/block/solid_dimensions.h"
#include "modeling_tools/commands/solid_commands.h"
#include "modeling/extraction/commands/dip_columns_reader.h"
#include "modeling/gridding/grid_statistics.h"
#include "plot2d/s2d_object.h"
#include "scene3d_output/writer/s3d_object.h"
#include "tools/models/model_file_tools.h"
#include "tools/models/modflow_exchange.h"
#include "tools/models/plot_executors.h"
#include "tools/models/plot_montage.h"
#include "tools/models/polygon_block_model.h"
#include "tools/models/polygon_connector.h"
#include "tools/models/strike_dip_grid.h"
#include "tools/models/trace_attitudes.h"

namespace {

// Takes ownership of the plot and wraps it as the single output of a successful result. The plot
// is not tested for null here, so that is up to the caller.
TCommandResult shown_plot(std::unique_ptr<S2D_Object> plot, const char* caption) {
  TCommandResult result;
  result.Outputs.push_back(TCommandOutput::Plot_2D(std::make_unique<TPlotDocumentOutput>(std::move(plot)), caption, 1));
  return result;
}

// Command 511: the disks and attitudes go into the open datasheet.
TCommandResult trace_attitudes(TCommandContext& context) {
  // Tested first because the tool's constructor is handed the dereferenced sheet further down.
  if (!context.SuperGrid) return TCommandResult::Failed();
  const std::string s = "POLYPRO";
  TTraceAttitudeOptions o;
  o.File_Column = GetVarInt(s, "FILE_COLUMN", 0);
  o.X_Column = GetVarInt(s, "X_COLUMN", 0);
  o.Y_Column = GetVarInt(s, "Y_COLUMN", 0);
  o.Z_Column = GetVarInt(s, "Z_COLUMN", 0);
  o.Radius_Column = GetVarInt(s, "RADIUS_COLUMN", 0);
  o.Dir1_Column = GetVarInt(s, "DIR1_COLUMN", 0);
  o.Dip1_Column = GetVarInt(s, "DIP1_COLUMN", 0);
  o.Dir2_Column = GetVarInt(s, "DIR2_COLUMN", 0);
  o.Dip2_Column = GetVarInt(s, "DIP2_COLUMN", 0);
  o.Dip_Direction = GetVarBool(s, "DIP_DIRECTION", true);
  // Without dm the units stay undefined instead of the null pointer being followed; the same guard
  // stands wherever units are read in these handlers.
  o.Output_XY_Units = dm ? dm->OutXYUnits() : Units_Undefined;
  o.Output_Z_Units = dm ? dm->OutZUnits() : Units_Undefined;
  TGU_PolyPro tool(*context.SuperGrid, o);
  if (!tool.Process()) return TCommandResult::Failed();
  // Reached only when Process succeeded, so a failed run returns without handing its sheet over.
  Keep_Batch_Datasheet(*context.SuperGrid);
  return TCommandResult{};
}

// Command 604: the structure grid, its map and, when the grid maps ask for
// it, the grid's statistics.
TCommandResult strike_dip_grid(TCommandContext& context) {
  if (!context.SuperGrid) return TCommandResult::Failed();
  const std::string s = "SD_TO_GRID";
  TStrikeDipGridOptions o;
  o.Grid_Name = GetVarFileName(s, "OUTPUT", "");
  o.Use_All = GetVarBool(s, "USE_ALL", false);
  o.Max_Points = GetVarInt(s, "MAX_POINTS", 3);
  o.Use_Distance = GetVarBool(s, "USE_DISTANCE", false);
  o.Distance_Cutoff = GetVarFloat(s, "DISTANCE_CUTOFF", 0);
  // Fills the whole Map struct, so it has to come before the three column assignments below;
  // called after them, it would overwrite the columns.
  o.Map = Read_Grid_Map_Options();
  // The map's data points are the observations.
  o.Dips = Read_Dip_Columns();
  // The map's columns are taken from the dip settings, replacing whatever columns the grid map
  // options held. With an X_Column of 4 in the dip settings, the map also reads x from column 4.
  o.Map.datasheet_x_column = o.Dips.X_Column;
  o.Map.datasheet_y_column = o.Dips.Y_Column;
  o.Map.datasheet_z_column = o.Dips.Z_Column;
  o.Include_Symbols = GetVarBool(s, "INCLUDE_SYMBOLS", false);
  if (o.Include_Symbols) {
    // The symbol settings live under SD_MAP, not SD_TO_GRID, so setting SYMBOL_SIZE under
    // SD_TO_GRID has no effect here. They are read only when symbols are wanted; otherwise the
    // struct keeps its own initial values.
    o.Symbols.Symbol_Size = GetVarFloat("SD_MAP", "SYMBOL_SIZE", 0);
    o.Symbols.Font_Size = GetVarFloat("SD_MAP", "FONT_SIZE", 0);
    o.Symbols.Line_Thickness = GetVarInt("SD_MAP", "LINE_THICKNESS", 1);
  }
  TGU_StrikeDip_to_Grid tool(*context.SuperGrid, o);
  // Success from Process is not enough: the map itself must exist, since the next step moves it
  // into the result.
  if (!tool.Process() || !tool.S2D) return TCommandResult::Failed();
  TCommandResult result = shown_plot(std::move(tool.S2D), "Strike && Dip Structure Map");
  // The report is computed only when the map options ask for it, and by grid name, so it has to
  // follow Process. It is added behind the map, which stays the first output. If the report fails,
  // the command still succeeds and returns the map alone.
  if (o.Map.report &&
      Grid_Statistics_Report(o.Grid_Name, GetVarBool("GRID_STATS", "DIRECTIONAL_ANALYSES", false), Report_File_1))
    result.Outputs.push_back(TCommandOutput::Report("Grid Statistics", 1));
  return result;
}

// Command 286: the statistics go into the Utilities datasheet, which is
// then brought forward.
TCommandResult grid_and_block_stats(TCommandContext& context) {
  const auto& utilities = Command_Services().Utilities_Datasheet;
  // The service is a callable that may be unset. If it is set, its sheet is used even when the
  // call returns null, with no fallback to the context's sheet; the context's sheet serves only
  // when there is no service. The null test below covers both cases.
  TSuperGrid* sheet = utilities ? utilities() : context.SuperGrid;
  if (!sheet) return TCommandResult::Failed();
  const std::string s = "GRID_AND_BLOCK_STATS";
  TGridBlockStatsOptions o;
  o.File_Column = GetVarInt(s, "FILE_COLUMN", 0);
  o.Decimals = GetVarInt(s, "DECIMALS", 2);
  TGU_Grid_And_Block_Stats tool(*sheet, o);
  if (!tool.Process()) return TCommandResult::Failed();
  // The sheet is brought forward only after the statistics are in it, and only if the program
  // supplied a way to do so.
  if (const auto& show = Command_Services().Show_Utilities_Datasheet) show();
  Keep_Batch_Datasheet(*sheet);
  return TCommandResult{};
}

// Command 662: the filtered model, shown as the block-model displays ask.
TCommandResult solid_table_filter(TCommandContext& context) {
  if (!context.SuperGrid) return TCommandResult::Failed();
  const std::string s = "SOLID_TABLE_FILTER";
  // The names are checked before any option is read. The output name is not looked at when the
  // input check fails, so at most one of the two checks fails per run.
  if (!Input_File_Exists(s, "INPUT_MODEL", "block model") || !Output_File_Named(s, "OUTPUT_MODEL", "block model"))
    return TCommandResult::Failed();
  TTableFilterOptions o;
  o.Min_Column = GetVarInt(s, "MIN_COLUMN", 0);
  o.Max_Column = GetVarInt(s, "MAX_COLUMN", 0);
  o.Replacement_Column = GetVarInt(s, "REPLACEMENT_COLUMN", 0);
  o.Input_Name = GetVarFileName(s, "INPUT_MODEL", "");
  o.Output_Name = GetVarFileName(s, "OUTPUT_MODEL", "");
  o.Change_Unfiltered_Nodes = GetVarBool(s, "CHANGE_UNFILTERED_NODES", false);
  // Read only when unfiltered nodes are to change; otherwise Default_Value keeps the struct's own
  // initial value.
  if (o.Change_Unfiltered_Nodes) o.Default_Value = GetVarFloat(s, "DEFAULT_VALUE", 0);
  TGU_Solid_Table_Filter tool(*context.SuperGrid, o);
  if (!tool.Process()) return TCommandResult::Failed();
  // The display is given the output's file name, not a model in memory, so it depends on Process
  // having finished first.
  return Display_Generic_Model(o.Output_Name, "Filtered Model", 32, "Filtered Model");
}

// Command 665: one grid per zone row, named by the row.
TCommandResult solid_to_zones(TCommandContext& context) {
  if (!context.SuperGrid) return TCommandResult::Failed();
  const std::string s = "SOLID2ZONES";
  // Only the input is checked here, because the output grids are named in the datasheet's
  // GRID_OUTPUT column and not by a variable.
  if (!Input_File_Exists(s, "INPUT", "block model")) return TCommandResult::Failed();
  TSolidToZonesOptions o;
  o.Superface_Column = GetVarInt(s, "SUPERFACE", 0);
  o.Subface_Column = GetVarInt(s, "SUBFACE", 0);
  o.Grid_Output_Column = GetVarInt(s, "GRID_OUTPUT", 0);
  o.Input_Model = GetVarFileName(s, "INPUT", "");
  // The conversion type is read from SOLID2GRID, while the other options come from SOLID2ZONES, so
  // changing it there also changes this command.
  o.Conversion_Type = GetVarInt("SOLID2GRID", "CONVERSION_TYPE", 3);
  o.Create_Shape_Files = GetVarBool(s, "CREATE_SHAPE_FILES", false);
  // The options nest: NULL_VALUE counts only if NULL_REPLACE is on, and that only if shape files
  // are created. With CREATE_SHAPE_FILES off, none of the three is read.
  if (o.Create_Shape_Files) {
    o.Null_Replace = GetVarBool(s, "NULL_REPLACE", false);
    if (o.Null_Replace) o.Null_Value = GetVarFloat(s, "NULL_VALUE", 0);
    o.Elevation = GetVarBool(s, "ELEVATION", true);
  }
  TSolid_To_Zones tool(*context.SuperGrid, o);
  // The outcome of Process becomes the result's success flag directly, with an empty list of
  // outputs.
  return TCommandResult{tool.Process(), {}};
}

// Command 452: the plots listed in the datasheet pasted into one.
TCommandResult montage(TCommandContext& context) {
  if (!context.SuperGrid) return TCommandResult::Failed();
  const std::string s = "MONTAGE";
  TMontageOptions o;
  o.File_Column = GetVarInt(s, "FILE_COLUMN", 0);
  o.X_Min_Column = GetVarInt(s, "X_MIN_COLUMN", 0);
  o.Y_Min_Column = GetVarInt(s, "Y_MIN_COLUMN", 0);
  o.X_Max_Column = GetVarInt(s, "X_MAX_COLUMN", 0);
  o.Y_Max_Column = GetVarInt(s, "Y_MAX_COLUMN", 0);
  TGU_Montage tool(*context.SuperGrid, o);
  // Both tests are needed, as the plot is moved out of the tool right after.
  if (!tool.Process() || !tool.S2D) return TCommandResult::Failed();
  return shown_plot(std::move(tool.S2D), "Montage");
}

// Command 10: the anomaly grid, and its map when asked for.
TCommandResult anomaly_map(TCommandContext& context) {
  if (!context.SuperGrid) return TCommandResult::Failed();
  const std::string s = "ANOMALY_MAP";
  if (!Output_File_Named(s, "GRID_NAME", "grid")) return TCommandResult::Failed();
  TAnomalyMapOptions o;
  o.Grid_Column = GetVarInt(s, "GRID_COLUMN", 0);
  o.Weight_Column = GetVarInt(s, "WEIGHT_COLUMN", 0);
  o.Grid_Name = GetVarFileName(s, "GRID_NAME", "");
  o.Filter = GetVarBool(s, "FILTER", false);
  // The two limits are read only when filtering is on, so values left over in the variables do not
  // reach an unfiltered run.
  if (o.Filter) {
    o.Min_Value = GetVarFloat(s, "MIN_VALUE", 0);
    o.Min_Area = GetVarFloat(s, "MIN_AREA", 0);
  }
  o.Make_2D = GetVarBool(s, "2D", false);
  // Map options and project extents matter only for the map, so a run that makes just the grid
  // skips them. Without Outfo the extents keep the struct's initial values.
  if (o.Make_2D) {
    o.Map = Read_Ultra_Map_Options();
    if (Outfo) {
      o.Project_X_Min = Outfo->X_Min, o.Project_X_Max = Outfo->X_Max;
      o.Project_Y_Min = Outfo->Y_Min, o.Project_Y_Max = Outfo->Y_Max;
      o.Project_Z_Min = Outfo->Z_Min, o.Project_Z_Max = Outfo->Z_Max;
    }
  }
  TGU_AnomalyMap tool(*context.SuperGrid, o);
  if (!tool.Process()) return TCommandResult::Failed();
  // The grid alone counts as success. With 2D off, or with 2D on and no plot made, the result is
  // successful and has no outputs; strike_dip_grid, by contrast, fails when its map is absent.
  if (!o.Make_2D || !tool.S2D) return TCommandResult{};
  return shown_plot(std::move(tool.S2D), "Anomaly Map");
}

// Command 324: the skins between the rows' polylines, in one scene.
TCommandResult polygon_connector(TCommandContext& context) {
  if (!context.SuperGrid) return TCommandResult::Failed();
  const std::string s = "GU_POLYCONNECTOR";
  TPolyConnectorOptions o;
  o.Name_Column = GetVarInt(s, "NAME_COLUMN", 0);
  o.File_A_Column = GetVarInt(s, "FILE_A_COLUMN", 0);
  o.File_B_Column = GetVarInt(s, "FILE_B_COLUMN", 0);
  o.Color_Column = GetVarInt(s, "COLOR_COLUMN", 0);
  o.Group_Name = GetVarString(s, "GROUP_NAME", "");
  o.Output_XY_Units = dm ? dm->OutXYUnits() : Units_Undefined;
  o.Output_Z_Units = dm ? dm->OutZUnits() : Units_Undefined;
  TGU_Poly_Connector tool(*context.SuperGrid, o);
  if (!tool.Process() || !tool.S3D) return TCommandResult::Failed();
  TCommandResult result;
  // Whether the cage is drawn around the skins follows the general CAGE setting, not one of this
  // command's own.
  result.Outputs.push_back(
      TCommandOutput::Scene_3D(std::move(tool.S3D), "Connected Polygons", GetVarBool("CAGE", "PLOT_CAGE", false)));
  return result;
}

// Command 506: the model is written to its file; nothing is shown.
TCommandResult polygons_to_block_model(TCommandContext& context) {
  if (!context.SuperGrid) return TCommandResult::Failed();
  const std::string s = "POLYBLOCK";
  if (!Output_File_Named(s, "SOLID_NAME", "block model")) return TCommandResult::Failed();
  TPolyBlockOptions o;
  o.File_Column = GetVarInt(s, "FILE_COLUMN", 0);
  o.Elevation_Column = GetVarInt(s, "ELEVATION_COLUMN", 0);
  o.Lithotype_Column = GetVarInt(s, "LITHOTYPE_COLUMN", 0);
  o.Solid_Name = GetVarFileName(s, "SOLID_NAME", "");
  o.Cutoff_Distance = GetVarFloat(s, "CUTOFF_DISTANCE", 0);
  // The project extents bound the model. Without Outfo the struct's initial limits are passed on
  // and the tool still runs.
  if (Outfo) {
    o.X_Min = Outfo->X_Min, o.X_Max = Outfo->X_Max;
    o.Y_Min = Outfo->Y_Min, o.Y_Max = Outfo->Y_Max;
    o.Z_Min = Outfo->Z_Min, o.Z_Max = Outfo->Z_Max;
  }
  o.Output_XY_Units = dm ? dm->OutXYUnits() : Units_Undefined;
  o.Output_Z_Units = dm ? dm->OutZUnits() : Units_Undefined;
  o.Size = Read_Solid_Size_Options();
  TPolyBlock tool(*context.SuperGrid, o);
  // Success or failure is all that is returned; the outputs list stays empty.
  return TCommandResult{tool.Process(), {}};
}

// Commands 448 and 449: zones between a block model and a MODFLOW model.
TModflowOptions modflow_options() {
  // Import and export share this one group of settings, so the discretization file and origin set
  // for one also apply to the other. The zone and model file names are kept apart, under
  // MODFLOW_IMPORT and MODFLOW_EXPORT.
  const std::string s = "MODFLOW";
  TModflowOptions o;
  o.Discretization_File_Name = GetVarFileName(s, "DIS_FILE", "");
  o.Default_To_Feet = GetVarBool(s, "DEFAULT_TO_FEET", false);
  o.Show_Stats = GetVarBool(s, "SHOW_STATS", false);
  o.X_Origin = GetVarFloat(s, "X_ORIGIN", 0);
  o.Y_Origin = GetVarFloat(s, "Y_ORIGIN", 0);
  o.Z_Units = dm ? dm->OutZUnits() : Units_Undefined;
  return o;
}

TCommandResult modflow_import(TCommandContext&) {
  // The output name is checked before the discretization file is loaded, so an unusable name ends
  // the command before any work is done.
  if (!Output_File_Named("MODFLOW_IMPORT", "OUTPUT_FILE", "block model")) return TCommandResult::Failed();
  const std::string output = GetVarFileName("MODFLOW_IMPORT", "OUTPUT_FILE", "");
  TModflow modflow(modflow_options());
  if (!modflow.Load_Discretization_File()) return TCommandResult::Failed();
  // The new model's limits come from the project extents, so unlike the handlers that merely pass
  // them on, this one cannot continue without Outfo.
  if (!Outfo) return TCommandResult::Failed();
  std::unique_ptr<TSolid> model = Create_Solid_With_Dimensions(
      Read_Solid_Size_Options(), Outfo->X_Min, Outfo->X_Max, Outfo->Y_Min, Outfo->Y_Max, Outfo->Z_Min, Outfo->Z_Max, 0);
  if (!model) return TCommandResult::Failed();
  // The conversion writes into the model created above, which must therefore already have its
  // dimensions.
  if (!modflow.Modflow_To_Orvane(GetVarFileName("MODFLOW_IMPORT", "ZONE_FILE", ""), *model))
    return TCommandResult::Failed();
  // The range is taken after the zones are in the model and before it is saved. Taken earlier,
  // g_min and g_max would describe the model as it was before the import.
  model->get_g_range(model->g_min, model->g_max);
  if (!model->save_model(output)) return TCommandResult::Failed();
  // The display works from the file just written, so the save has to succeed first.
  return Display_Generic_Model(output, "Modflow Model", 0, "Modflow Model");
}

TCommandResult modflow_export(TCommandContext&) {
  if (!Input_File_Exists("MODFLOW_EXPORT", "INPUT_FILE", "block model")) return TCommandResult::Failed();
  if (!Output_File_Named("MODFLOW_EXPORT", "ZONE_FILE", "zone")) return TCommandResult::Failed();
  TModflow modflow(modflow_options());
  // Loaded before the block model, so a bad discretization file ends the command without the model
  // being read.
  if (!modflow.Load_Discretization_File()) return TCommandResult::Failed();
  TSolid model;
  std::string input = GetVarFileName("MODFLOW_EXPORT", "INPUT_FILE", "");
  if (!model.Load_Model(input, false)) return TCommandResult::Failed();
  // The result goes to the zone file; nothing is shown, and success is reported without outputs.
  if (!modflow.Orvane_To_Modflow(model, GetVarFileName("MODFLOW_EXPORT", "ZONE_FILE", "")))
    return TCommandResult::Failed();
  return TCommandResult{};
}

// Command 3: a plot file made a map of the chosen projection.
TCommandResult edit_projection(TCommandContext&) {
  const std::string s = "OV2D_PROJ";
  if (!Input_File_Exists(s, "INPUT_FILE", "2D plot") || !Output_File_Named(s, "OUTPUT_FILE", "2D plot"))
    return TCommandResult::Failed();
  TOv2D_Projection_Options p;
  p.proj_type = GetVarInt(s, "PROJ_TYPE", 0);
  p.utm_meters = GetVarBool(s, "UTM_METERS", false);
  p.spc_meters = GetVarBool(s, "SPC_METERS", false);
  p.lcs_meters = GetVarBool(s, "LCS_METERS", false);
  p.utm_datum = GetVarInt(s, "UTM_DATUM", 0);
  p.utm_zone = GetVarInt(s, "UTM_ZONE", 0);
  p.spc_zone = GetVarInt(s, "SPC_ZONE", 0);
  p.lcs_long = GetVarFloat(s, "LCS_LONG", 0);
  p.lcs_lat = GetVarFloat(s, "LCS_LAT", 0);
  e1_object executor;
  // Reads one plot file and writes another; the result carries no output, so the plot is not
  // opened. The error below is reached only when this call returns false.
  if (executor.EditOv2DProjection(GetVarFileName(s, "INPUT_FILE", ""), GetVarFileName(s, "OUTPUT_FILE", ""), p))
    return TCommandResult{};
  Zardoz_Error("The 2D plot file holds nothing to save with the projection: " + GetVarFileName(s, "INPUT_FILE", ""));
  return TCommandResult::Failed();
}

// Command 12. Both files must be there: a plot that failed to load would
// otherwise be shown as the composite.
TCommandResult append_2d(TCommandContext&) {
  const std::string s = "APPEND_2D";
  if (!Input_File_Exists(s, "HOST", "2D plot") || !Input_File_Exists(s, "APPENDAGE", "2D plot"))
    return TCommandResult::Failed();
  TAppend_S2D executor;
  // The executor takes its file names through its own fields, which must be set before Process is
  // called.
  executor.Host_File_Name = GetVarFileName(s, "HOST", "");
  executor.Appendage_File_Name = GetVarFileName(s, "APPENDAGE", "");
  if (!executor.Process()) return TCommandResult::Failed();
  return shown_plot(std::move(executor.S2D), "Composite Diagram");
}

// Command 13: never with the cage, whatever CAGE PLOT_CAGE says.
TCommandResult append_3d(TCommandContext&) {
  const std::string s = "APPEND_3D";
  if (!Input_File_Exists(s, "INPUT_FILE_1", "3D scene") || !Input_File_Exists(s, "INPUT_FILE_2", "3D scene"))
    return TCommandResult::Failed();
  TAppend_S3D executor;
  executor.Host_File_Name = GetVarFileName(s, "INPUT_FILE_1", "");
  executor.Appendage_File_Name = GetVarFileName(s, "INPUT_FILE_2", "");
  if (!executor.Process()) return TCommandResult::Failed();
  TCommandResult result;
  // The flag is a fixed false, where polygon_connector passes the PLOT_CAGE variable.
  result.Outputs.push_back(TCommandOutput::Scene_3D(std::move(executor.S3D), "Composite Diagram", false));
  return result;
}

// Command 55: the scene is the cage alone.
TCommandResult cage(TCommandContext&) {
  TCage_Maker executor;
  if (!executor.Process(Read_Cage_Settings())) return TCommandResult::Failed();
  TCommandResult result;
  // False because the scene already consists of the cage; true would ask for a cage around it.
  result.Outputs.push_back(TCommandOutput::Scene_3D(std::move(executor.S3D), "Cage Diagram", false));
  return result;
}

}  // namespace

// The handlers sit in an unnamed namespace, so other source files can reach them only through the
// pointers registered here; a new handler needs its own line. Both projection commands lead to
// edit_projection, one of them registered as a viewer option.
void Register_Tool_Model_Commands() {
  Register_Command(gu_polyconnector_command, &polygon_connector);
  Register_Command(montage_command, &montage);
  Register_Command(anomaly_map_command, &anomaly_map);
  Register_Command(grid_and_block_stats_command, &grid_and_block_stats);
  Register_Command(solid_table_filter_command, &solid_table_filter);
  Register_Command(solid2zones_command, &solid_to_zones);
  Register_Command(polypro_command, &trace_attitudes);
  Register_Command(sd_to_grid_command, &strike_dip_grid);
  Register_Command(polyblock_command, &polygons_to_block_model);
  Register_Command(modflow_import_command, &modflow_import);
  Register_Command(modflow_export_command, &modflow_export);
  Register_Command(add_projection_2d_g_command, &edit_projection);
  // The 2D viewer edits its own plot's projection in a dialog; a script gives
  // a plot file its projection as command 3 does.
  Register_Viewer_Option_Command(add_projection_2d_command, &edit_projection);
  Register_Command(append_2d_command, &append_2d);
  Register_Command(append_3d_command, &append_3d);
  Register_Command(cage_command, &cage);
}
