/*
 * Connects command numbers to the datasheet measuring tools. Register_Measure_Commands enters the
 * handlers in the command table; a handler then checks that the context has a datasheet, reads its
 * options from a named section with a default for most keys, builds the tool on the stack and runs
 * it. Tools that write columns end in datasheet_changed, tools that write a report in
 * report_result, and both turn a false from the tool into a failed command. The coordinate
 * converter differs: outside batch mode it first needs the dialog stored through
 * Set_Bulk_Coordinate_Converter_Dialog. Project units come from the global dm, which may be null.
 */
#include "tools/measures/commands/measure_commands.h"

#include <memory>
#include <string>

#include "commands/command_outputs.h"
#include "commands/command_run.h"
#include "commands/command_services.h"
#include "commands/option_reads.h"
#include "coords/units.h"
#include "core/program_environment.h"
#include "core/program_variables.h"
#include "core/service_slots.h"
#include "core/zardoz.h"
#include "database/dm.h"
#include "datasheet/super_grid.h"
#include "modeling/extraction/spatial_filter.h"
#include "modeling/gridding/gridding_threads.h"
#include "tools/measures/bulk_coordinate_converter.h"
#include "tools/measures/column_statistics.h"
#include "tools/measures/line_segment_measures.h"
#include "tools/measures/point_distance_stats.h"
#include "tools/measures/survey_movements.h"
#include "tools/measures/thickness_volume.h"

namespace {

// Holds the one dialog function shared by the setter, the window slot and coord_conv. As a static
// inside the function it is constructed on first use, so code that runs during static
// initialisation cannot reach it too early. It is empty until the setter is called.
std::function<bool()>& bulk_converter_dialog() {
  static std::function<bool()> dialog;
  return dialog;
}

// The variable exists for the registration that its initialiser performs at program start. The
// lambda looks at the dialog when it is called, not when it is registered, so a dialog set later
// is still noticed.
[[maybe_unused]] const bool bulk_converter_slot = Register_Window_Slot(
    "Show_Bulk_Coordinate_Converter", [] { return static_cast<bool>(bulk_converter_dialog()); });

// Without DNA the answer is false, so coord_conv then takes the interactive path and needs a
// dialog.
bool batch_mode() { return DNA && DNA->Batch_Mode(); }

// Units_Undefined stands for "no project unit" here. Most handlers pass it on to the tool as it
// is, while ezvolume replaces it with a metric unit.
TOV_Units output_xy_units() { return dm ? dm->OutXYUnits() : Units_Undefined; }
TOV_Units output_z_units() { return dm ? dm->OutZUnits() : Units_Undefined; }

// A command that changed the datasheet: the window shows the change; a
// script keeps the sheet in GENERAL DATASHEET_OUTPUT when it names a file.
TCommandResult datasheet_changed(TSuperGrid& sheet, bool processed) {
  // A failed run returns before the repaint and before the sheet is kept, so a script does not
  // save the result of a run that failed.
  if (!processed) return TCommandResult::Failed();
  // A sheet may have no view, as when no window shows it; keeping the sheet does not depend on
  // one.
  if (sheet.View()) sheet.View()->Repaint();
  Keep_Batch_Datasheet(sheet);
  return TCommandResult{};
}

// The report is listed as an output only after a successful run, so a failed command does not
// offer a report it may not have written.
TCommandResult report_result(bool processed, const char* caption) {
  if (!processed) return TCommandResult::Failed();
  TCommandResult result;
  result.Outputs.push_back(TCommandOutput::Report(caption, 1));
  return result;
}

// Command 749.
TCommandResult univariate(TCommandContext& context) {
  if (!context.SuperGrid) return TCommandResult::Failed();
  const std::string s = "UNIVARIATE";
  TColStatsOptions o;
  o.Input_Column = GetVarInt(s, "INPUT_COLUMN", 2);
  o.Min_Filter = GetVarBool(s, "MIN_FILTER", false);
  // A cutoff is read only when its filter is on; otherwise the field keeps the 0 of the options
  // struct. The same pattern guards the dependent options of the other handlers.
  if (o.Min_Filter) o.Min_Filter_Cutoff = GetVarFloat(s, "MIN_FILTER_CUTOFF", 0);
  o.Max_Filter = GetVarBool(s, "MAX_FILTER", false);
  if (o.Max_Filter) o.Max_Filter_Cutoff = GetVarFloat(s, "MAX_FILTER_CUTOFF", 1000000);
  o.Primary_Title = GetVarString(s, "PRIMARY_TITLE", "");
  o.Secondary_Title = GetVarString(s, "SECONDARY_TITLE", "");
  o.Report_File_Name = Report_File_1;
  TGU_ColStats tool(*context.SuperGrid, o);
  // The returned flag can be dropped because this tool's Process returns true on each of its
  // paths, including the one for a column without values.
  tool.Process();
  return report_result(true, "Univariate Column Statistics");
}

// Serves both column transforms. The flag picks the keys that apply, and the fields of the other
// transform keep their struct defaults, which the running tool does not read.
TColumnTransformOptions read_transform(const std::string& s, bool standardize) {
  TColumnTransformOptions o;
  o.Input_Column = GetVarInt(s, "INPUT_COLUMN", 2);
  o.Output_Column = GetVarInt(s, "OUTPUT_COLUMN", 3);
  if (standardize) {
    o.Absolutes = GetVarBool(s, "ABSOLUTES", false);
  } else {
    o.Min_Value = GetVarFloat(s, "MIN_VALUE", 0);
    o.Max_Value = GetVarFloat(s, "MAX_VALUE", 1);
  }
  // The default of 3 given here takes the place of the 2 in the struct, so a section without this
  // key yields three decimals.
  o.Decimals = GetVarInt(s, "DECIMALS", 3);
  return o;
}

// Commands 462 and 674.
TCommandResult normalize_column(TCommandContext& context) {
  if (!context.SuperGrid) return TCommandResult::Failed();
  // The options are a temporary, which is fine because the tool copies them into its own member
  // before the statement ends.
  TGU_Normalize tool(*context.SuperGrid, read_transform("NORMALIZE_COLUMN", false));
  return datasheet_changed(*context.SuperGrid, tool.Process());
}
TCommandResult standardize_column(TCommandContext& context) {
  if (!context.SuperGrid) return TCommandResult::Failed();
  TGU_Standardize tool(*context.SuperGrid, read_transform("STANDARDIZE_COLUMN", true));
  return datasheet_changed(*context.SuperGrid, tool.Process());
}

// Serves both random tools: the normal one reads a mean and a deviation, the uniform one its two
// limits. Row limits are passed on unchecked, since the tool itself raises a start below 1 and an
// end below the start.
TRandomColumnOptions read_random(const std::string& s, bool normal) {
  TRandomColumnOptions o;
  o.Output_Column = GetVarInt(s, "OUTPUT_COLUMN", 2);
  o.Starting_Row = GetVarInt(s, "STARTING_ROW", 1);
  o.Ending_Row = GetVarInt(s, "ENDING_ROW", 100);
  if (normal) {
    o.Mean = GetVarFloat(s, "MEAN", 0);
    o.Standard_Deviation = GetVarFloat(s, "STANDARD_DEVIATION", 1);
  } else {
    o.Min_Value = GetVarFloat(s, "MIN_VALUE", 0);
    o.Max_Value = GetVarFloat(s, "MAX_VALUE", 1);
  }
  o.Decimals = GetVarInt(s, "DECIMALS", 2);
  return o;
}

// Commands 69 and 70 (and 529 and 530).
TCommandResult random_complete(TCommandContext& context) {
  if (!context.SuperGrid) return TCommandResult::Failed();
  TGU_RandomFull tool(*context.SuperGrid, read_random("RANDOM_COLUMN", false));
  return datasheet_changed(*context.SuperGrid, tool.Process());
}
TCommandResult random_normal(TCommandContext& context) {
  if (!context.SuperGrid) return TCommandResult::Failed();
  TGU_RandomNormal tool(*context.SuperGrid, read_random("RANDOM_NORMAL_COLUMN", true));
  return datasheet_changed(*context.SuperGrid, tool.Process());
}

// Command 502: points outside the spatial filter are left out.
TCommandResult point_distance_stats(TCommandContext& context) {
  if (!context.SuperGrid) return TCommandResult::Failed();
  const std::string s = "POINT_DISTANCE_STATS";
  TPointDistanceOptions o;
  o.X_Column = GetVarInt(s, "X_COLUMN", 2);
  o.Y_Column = GetVarInt(s, "Y_COLUMN", 3);
  o.Include_Z = GetVarBool(s, "INCLUDE_Z", true);
  if (o.Include_Z) o.Z_Column = GetVarInt(s, "Z_COLUMN", 4);
  o.Output_XY_Units = output_xy_units();
  o.Output_Z_Units = output_z_units();
  // The options carry only a raw pointer to the filter, so this owner must outlive the tool. It
  // does, because it is declared first and locals are destroyed in reverse order. An inactive
  // filter is not passed on, and the field keeps its default.
  const auto filter = std::make_unique<TSpatial_Filter>();
  if (filter->active) o.Spatial_Filter = filter.get();
  o.Report_File_Name = Report_File_1;
  o.Threads = Gridding_Processor_Count(option_reads::processors());
  TGU_Point_Distance_Stats tool(*context.SuperGrid, o);
  return report_result(tool.Process(), "Point Distance Statistics Report");
}

// Commands 399 and 400.
TCommandResult linestat(TCommandContext& context) {
  if (!context.SuperGrid) return TCommandResult::Failed();
  const std::string s = "LINESTAT";
  TLineStatOptions o;
  // By default the inputs take columns 2 to 5 and the results 6 to 9. Switching one result off
  // does not move the others: without bearings, the length still goes to column 7 unless the
  // section says otherwise.
  o.X1_Column = GetVarInt(s, "X1_COLUMN", 2);
  o.Y1_Column = GetVarInt(s, "Y1_COLUMN", 3);
  o.X2_Column = GetVarInt(s, "X2_COLUMN", 4);
  o.Y2_Column = GetVarInt(s, "Y2_COLUMN", 5);
  o.Output_XY_Units = output_xy_units();
  o.Compute_Bearings = GetVarBool(s, "COMPUTE_BEARINGS", true);
  if (o.Compute_Bearings) {
    o.Bearing_Column = GetVarInt(s, "BEARING_COLUMN", 6);
    o.Bi_Directional = GetVarBool(s, "BI_DIRECTIONAL", false);
    o.Bearing_Decimals = GetVarInt(s, "BEARING_DECIMALS", 1);
  }
  o.Compute_Lengths = GetVarBool(s, "COMPUTE_LENGTHS", true);
  if (o.Compute_Lengths) {
    o.Length_Column = GetVarInt(s, "LENGTH_COLUMN", 7);
    o.Length_Units = GetVarUnits(s, "LENGTH_UNITS");
    o.Length_Decimals = GetVarInt(s, "LENGTH_DECIMALS", 2);
  }
  o.Compute_Midpoints = GetVarBool(s, "COMPUTE_MIDPOINTS", true);
  if (o.Compute_Midpoints) {
    o.Midpoint_X_Column = GetVarInt(s, "MIDPOINT_X_COLUMN", 8);
    o.Midpoint_Y_Column = GetVarInt(s, "MIDPOINT_Y_COLUMN", 9);
  }
  TGU_LineStat tool(*context.SuperGrid, o);
  return datasheet_changed(*context.SuperGrid, tool.Process());
}

TCommandResult linestat3d(TCommandContext& context) {
  if (!context.SuperGrid) return TCommandResult::Failed();
  const std::string s = "LINESTAT3D";
  TLineStat3DOptions o;
  // Unlike the flat version, this one has no switches for its results. The six inputs default to
  // columns 2 to 7 and the nine results to columns 8 to 16, so the defaults do not overlap; a new
  // default must keep clear of both ranges.
  o.X1_Column = GetVarInt(s, "X1_COLUMN", 2);
  o.Y1_Column = GetVarInt(s, "Y1_COLUMN", 3);
  o.Z1_Column = GetVarInt(s, "Z1_COLUMN", 4);
  o.X2_Column = GetVarInt(s, "X2_COLUMN", 5);
  o.Y2_Column = GetVarInt(s, "Y2_COLUMN", 6);
  o.Z2_Column = GetVarInt(s, "Z2_COLUMN", 7);
  o.Output_XY_Units = output_xy_units();
  o.Output_Z_Units = output_z_units();
  o.Bearing_Column = GetVarInt(s, "BEARING_COLUMN", 8);
  o.Bidirectional_Column = GetVarInt(s, "BIDIRECTIONAL_COLUMN", 9);
  o.Inclination_Column = GetVarInt(s, "INCLINATION_COLUMN", 10);
  o.Length_Column = GetVarInt(s, "LENGTH_COLUMN", 11);
  o.HLength_Column = GetVarInt(s, "HLENGTH_COLUMN", 12);
  o.VLength_Column = GetVarInt(s, "VLENGTH_COLUMN", 13);
  o.Midpoint_X_Column = GetVarInt(s, "MIDPOINT_X_COLUMN", 14);
  o.Midpoint_Y_Column = GetVarInt(s, "MIDPOINT_Y_COLUMN", 15);
  o.Midpoint_Z_Column = GetVarInt(s, "MIDPOINT_Z_COLUMN", 16);
  TGU_LineStat_3D tool(*context.SuperGrid, o);
  return datasheet_changed(*context.SuperGrid, tool.Process());
}

// Command 140: the report is in the project's units, metric ones where the
// project names none.
TCommandResult ezvolume(TCommandContext& context) {
  if (!context.SuperGrid) return TCommandResult::Failed();
  const std::string s = "EZVOLUME";
  TEzVolumeOptions o;
  o.X_Column = GetVarInt(s, "X_COLUMN", 2);
  o.Y_Column = GetVarInt(s, "Y_COLUMN", 3);
  o.Thickness_Column = GetVarInt(s, "THICKNESS_COLUMN", 4);
  o.Thickness_Filter = GetVarBool(s, "THICKNESS_FILTER", false);
  if (o.Thickness_Filter) {
    o.Min_Thickness_Filter = GetVarFloat(s, "MIN_THICKNESS_FILTER", 0);
    o.Max_Thickness_Filter = GetVarFloat(s, "MAX_THICKNESS_FILTER", 100);
    o.Thickness_Filter_Units = GetVarUnits(s, "THICKNESS_FILTER_UNITS");
  }
  o.Primary_Title = GetVarString(s, "PRIMARY_TITLE", "");
  o.Secondary_Title = GetVarString(s, "SECONDARY_TITLE", "");
  o.Density_Factor = GetVarFloat(s, "DENSITY_FACTOR", 1);
  o.Density_Units = GetVarUnits(s, "DENSITY_UNITS");
  // Chooses each unit on its own. A project that names a volume unit but no mass unit keeps its
  // volume unit and gets kilograms; without dm the result is metres, cubic metres and kilograms.
  const auto project_or = [](TOV_Units unit, TOV_Units metric) { return unit != Units_Undefined ? unit : metric; };
  o.Output_Z_Units = project_or(output_z_units(), Linear_Meters);
  o.Volume_Units = project_or(dm ? dm->Volume() : Units_Undefined, Volume_Cubic_Meters);
  o.Mass_Units = project_or(dm ? dm->Mass() : Units_Undefined, Mass_Kilograms);
  o.Report_File_Name = Report_File_1;
  TGU_EzVolume tool(*context.SuperGrid, o);
  return report_result(tool.Process(), "Volumetric Report");
}

// Reads one side of the conversion; the prefix in side makes the keys, so INPUT and OUTPUT share a
// section without clashing. All values are read whatever the type is, and the type decides later
// which of them matter.
TBulkConverterSide read_converter_side(const std::string& side, std::int32_t type, std::int32_t first_column) {
  const std::string s = "BULKCONVERTER";
  TBulkConverterSide o;
  o.Type = GetVarInt(s, side + "_TYPE", type);
  o.LCS_Origin_Lon = GetVarFloat(s, side + "_LCS_ORIGIN_LON", 0);
  o.LCS_Origin_Lat = GetVarFloat(s, side + "_LCS_ORIGIN_LAT", 0);
  o.SPC_Zone = GetVarInt(s, side + "_SPC_ZONE", 502);
  o.UTM_Datum = GetVarInt(s, side + "_UTM_DATUM", 22);
  o.UTM_Zone = GetVarInt(s, side + "_UTM_ZONE", 13);
  // With INPUT and a first column of 2, k = 0 reads INPUT_COLUMN_01 with default 2 and k = 5 reads
  // INPUT_COLUMN_06 with default 7. The fixed "_0" gives two-digit names only up to nine columns;
  // the array has six.
  for (std::size_t k = 0; k < o.Columns.size(); ++k)
    o.Columns[k] = GetVarInt(s, side + "_COLUMN_0" + std::to_string(k + 1), first_column + static_cast<int>(k));
  return o;
}

// Command 91: outside scripts the form sets the options first, and the
// conversion runs only when the user confirms it.
TCommandResult coord_conv(TCommandContext& context) {
  if (!context.SuperGrid) return TCommandResult::Failed();
  // A script goes straight to the stored options, so no form can hold it up.
  if (!batch_mode()) {
    const std::function<bool()>& dialog = bulk_converter_dialog();
    // Without the program's window (its form) nothing is chosen to convert.
    if (!dialog || !dialog()) return TCommandResult::Failed();
  }
  // The options must be read after the dialog has returned; read earlier, they would miss what the
  // user has just chosen.
  TBulkConverterOptions o;
  // Defaults convert UTM metres (kind 11) into decimal degrees (kind 0). First columns 2 and 8
  // leave six places for each side, 2 to 7 and 8 to 13, so the default output does not overwrite
  // the input.
  o.Input = read_converter_side("INPUT", 11, 2);
  o.Output = read_converter_side("OUTPUT", 0, 8);
  TGU_CoordCon tool(*context.SuperGrid, o);
  return datasheet_changed(*context.SuperGrid, tool.Process());
}

// Command 743: unknown points located by the sightings taken from them.
TCommandResult trisurv(TCommandContext& context) {
  if (!context.SuperGrid) return TCommandResult::Failed();
  const std::string s = "TRISURV";
  TTriSurvOptions o;
  // Columns 2 to 5 describe the points and 6 to 9 the sightings between them, so by default both
  // lists stand side by side in one sheet.
  o.Point_Column = GetVarInt(s, "POINT_COLUMN", 2);
  o.X_Column = GetVarInt(s, "X_COLUMN", 3);
  o.Y_Column = GetVarInt(s, "Y_COLUMN", 4);
  o.Z_Column = GetVarInt(s, "Z_COLUMN", 5);
  o.Start_Column = GetVarInt(s, "START_COLUMN", 6);
  o.Stop_Column = GetVarInt(s, "STOP_COLUMN", 7);
  o.Azimuth_Column = GetVarInt(s, "AZIMUTH_COLUMN", 8);
  o.Inclination_Column = GetVarInt(s, "INCLINATION_COLUMN", 9);
  o.Output_XY_Units = output_xy_units();
  o.Output_Z_Units = output_z_units();
  TGU_Triangulation tool(trisurv_command, *context.SuperGrid, o);
  return datasheet_changed(*context.SuperGrid, tool.Process());
}

// Command 456: each row's movement between its two surveys.
TCommandResult movement_analysis(TCommandContext& context) {
  if (!context.SuperGrid) return TCommandResult::Failed();
  const std::string s = "MOVEMENT";
  TMovementOptions o;
  // The two surveys mirror each other, each with three coordinates and a date: columns 2 to 5 for
  // the first and 6 to 9 for the second. The results follow in 10 to 13.
  o.X1_Column = GetVarInt(s, "X1_COLUMN", 2);
  o.Y1_Column = GetVarInt(s, "Y1_COLUMN", 3);
  o.Z1_Column = GetVarInt(s, "Z1_COLUMN", 4);
  o.Date_1_Column = GetVarInt(s, "DATE_1_COLUMN", 5);
  o.X2_Column = GetVarInt(s, "X2_COLUMN", 6);
  o.Y2_Column = GetVarInt(s, "Y2_COLUMN", 7);
  o.Z2_Column = GetVarInt(s, "Z2_COLUMN", 8);
  o.Date_2_Column = GetVarInt(s, "DATE_2_COLUMN", 9);
  o.Direction_Column = GetVarInt(s, "DIRECTION_COLUMN", 10);
  o.Inclination_Column = GetVarInt(s, "INCLINATION_COLUMN", 11);
  o.Distance_Column = GetVarInt(s, "DISTANCE_COLUMN", 12);
  o.Velocity_Column = GetVarInt(s, "VELOCITY_COLUMN", 13);
  o.Output_XY_Units = output_xy_units();
  o.Output_Z_Units = output_z_units();
  TGU_MovementAnalysis tool(undefined_command, *context.SuperGrid, o);
  return datasheet_changed(*context.SuperGrid, tool.Process());
}

}  // namespace

// Replaces the stored dialog. Passing an empty function removes it: the window slot then reports
// false, and coord_conv fails outside batch mode. The dialog must return true to let the
// conversion run.
void Set_Bulk_Coordinate_Converter_Dialog(std::function<bool()> dialog) { bulk_converter_dialog() = std::move(dialog); }

// The handlers have internal linkage, so this table is the way the rest of the program reaches
// them. A new handler has to be added here before its command can run.
void Register_Measure_Commands() {
  Register_Command(univariate_command, &univariate);
  Register_Command(normalize_column_command, &normalize_column);
  Register_Command(standardize_column_command, &standardize_column);
  Register_Command(col_random_complete_command, &random_complete);
  Register_Command(col_random_normalized_command, &random_normal);
  // The datasheet window's own numbers for the same columns.
  Register_Command(random_column_command, &random_complete);
  // Two numbers may share one handler: this one and col_random_normalized_command both read
  // section RANDOM_NORMAL_COLUMN, so a change to the handler affects both commands.
  Register_Command(random_normal_column_command, &random_normal);
  Register_Command(point_distance_stats_command, &point_distance_stats);
  Register_Command(linestat_command, &linestat);
  Register_Command(linestat3d_command, &linestat3d);
  Register_Command(ezvolume_command, &ezvolume);
  Register_Command(coord_conv_command, &coord_conv);
  Register_Command(trisurv_command, &trisurv);
  Register_Command(movement_analysis_command, &movement_analysis);
}
