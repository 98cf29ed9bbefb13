/*
 * Runs the grid file commands and the conversions of block models to grids, each as a function
 * that reads the options of one named section. A handler first checks the files its options name,
 * then passes file names and numbers to an engine that does the work on disk and answers with a
 * success flag. That flag goes through grid_shown, or through report_shown for the two statistics
 * commands, which decide whether the result carries anything to show. The handlers leave their
 * TCommandContext unused and share no state, and Register_Grid_Commands has to run before a
 * command number can reach them.
 */
#include "modeling_tools/commands/grid_commands.h"

#include <array>

#include "commands/command_outputs.h"
#include "commands/command_run.h"
#include "commands/option_reads.h"
#include "core/ranges.h"
#include "modeling/block/solid_columns.h"
#include "modeling/block/solid_operations.h"
#include "modeling_tools/commands/command_options.h"
#include "modeling/grid/grd.h"
#include "modeling/points/particles.h"
#include "modeling/gridding/grid_file_operations.h"
#include "modeling/gridding/gridding_threads.h"
#include "modeling/grid/commands/grid_size_reader.h"
#include "modeling/gridding/grid_statistics.h"

using namespace model_commands;

namespace {

// A grid command's result: the output file, shown through the grid display
// under its kind. An engine that failed has said why; its output is not
// shown, so no map or report is redrawn from an old or missing file.
TCommandResult grid_shown(bool success, const std::string& kind, const std::string& grid_file) {
  // Leaving here keeps the Outputs list empty on failure, so a handler may pass the engine's flag
  // straight on without testing it.
  if (!success) return TCommandResult::Failed();
  TCommandResult result;
  result.Outputs.push_back(TCommandOutput::Grid_File(kind, grid_file));
  return result;
}

// The command's input grids exist and its output is named.
bool grids_ready(const char* s, std::initializer_list<const char*> input_keys, const char* output_key) {
  // The check stops at the first input that is not there, and the output name is looked at only
  // once the inputs have passed. Handlers call this before their engine, so a refused command has
  // not touched the output file.
  for (const char* key : input_keys)
    if (!Input_File_Exists(s, key, "grid")) return false;
  return Output_File_Named(s, output_key, "grid");
}

// Combines MODEL_A and MODEL_B node by node into MODEL_C. Only the replacement variable that
// belongs to the chosen null rule is read; under a rule other than 1 or 4 the engine receives 0,
// so NULL_RESULT and NULL_VALUE may be left unset there.
TCommandResult grid_grid_math(TCommandContext&) {
  const char* s = "GRID_GRID_MATH";
  if (!grids_ready(s, {"MODEL_A", "MODEL_B"}, "MODEL_C")) return TCommandResult::Failed();
  const int null_rule = integer(s, "NULL_LOGIC");
  // Rule 1 sets the node to the result value, rule 4 computes with a value in
  // place of the null; each has its own variable.
  const double null_replacement = null_rule == 1   ? real(s, "NULL_RESULT")
                                  : null_rule == 4 ? real(s, "NULL_VALUE")
                                                   : 0;
  const bool ok = Grid_Grid_Math(integer(s, "OPERATION"), file(s, "MODEL_A"), file(s, "MODEL_B"), null_rule,
                                 file(s, "MODEL_C"), null_replacement);
  return grid_shown(ok, "Output", file(s, "MODEL_C"));
}

TCommandResult grid_normalize(TCommandContext&) {
  const char* s = "GRID_NORMALIZE";
  if (!grids_ready(s, {"INPUT_FILE"}, "OUTPUT_FILE")) return TCommandResult::Failed();
  // The TGrd is only the working grid that normalize is given. It ends with this function, and
  // what is shown is the output file.
  TGrd grid;
  const bool ok = normalize(grid, file(s, "INPUT_FILE"), file(s, "OUTPUT_FILE"), real(s, "MIN"), real(s, "MAX"));
  return grid_shown(ok, "Normalized", file(s, "OUTPUT_FILE"));
}

TCommandResult grid_polyfilter(TCommandContext&) {
  const char* s = "GRID_POLYFILTER";
  const int operation = integer(s, "OPERATION");
  if (!grids_ready(s, {"INPUT_FILE"}, "OUTPUT_FILE")) return TCommandResult::Failed();
  // Operations 3 and 4 take their nodes from a second grid.
  if (operation == 3 && !Input_File_Exists(s, "INNER_GRID", "grid")) return TCommandResult::Failed();
  // Operations other than 3 and 4 skip both checks, so neither INNER_GRID nor OUTER_GRID has to
  // exist for them.
  if (operation == 4 && !Input_File_Exists(s, "OUTER_GRID", "grid")) return TCommandResult::Failed();
  // Both grid names and both replacement values go in whatever the operation is. The outer one
  // precedes the inner one in each pair, and since the types match, a swap would compile
  // unnoticed. The polygon table comes from the shared TABLES section, not from GRID_POLYFILTER.
  const bool ok = Clip_Grid_By_Polygon(file(s, "INPUT_FILE"), file(s, "OUTPUT_FILE"), text("TABLES", "POLYGON_TABLE"),
                                       file(s, "OUTER_GRID"), file(s, "INNER_GRID"), real(s, "OUTER_REPLACEMENT"),
                                       real(s, "INNER_REPLACEMENT"), operation);
  return grid_shown(ok, "Polyclipped", file(s, "OUTPUT_FILE"));
}

TCommandResult e_grid_range_filter(TCommandContext&) {
  const char* s = "GRID_RANGE_FILTER";
  if (!grids_ready(s, {"INPUT_FILE"}, "OUTPUT_FILE")) return TCommandResult::Failed();
  // The low and the high filter each have their own switch, threshold and replacement. The numbers
  // are read and passed even when their switch is off, so it is the switch that tells the engine
  // whether they count.
  const bool ok = Grid_Range_Filter(file(s, "INPUT_FILE"), file(s, "OUTPUT_FILE"), flag(s, "LOW_PASS_FILTER"),
                                    real(s, "LOW_PASS_THRESHOLD"), real(s, "LOW_PASS_REPLACEMENT"),
                                    flag(s, "HIGH_PASS_FILTER"), real(s, "HIGH_PASS_THRESHOLD"),
                                    real(s, "HIGH_PASS_REPLACEMENT"));
  return grid_shown(ok, "Range-Filtered", file(s, "OUTPUT_FILE"));
}

TCommandResult grid_resample(TCommandContext&) {
  const char* s = "GRID_RESAMPLE";
  if (!grids_ready(s, {"INPUT_FILE"}, "OUTPUT_FILE")) return TCommandResult::Failed();
  bool ok = false;
  // SECTOR_BASED picks one of two engines, and each branch reads only its own options: SECTORS for
  // the sectored one; FILTER_SIZE, OUTSIDE_INTERPOLATE and the replacement for the quadtree one.
  if (flag(s, "SECTOR_BASED")) {
    ok = Resample_Grid_Sectored(file(s, "INPUT_FILE"), file(s, "OUTPUT_FILE"), integer(s, "SECTORS"));
  } else {
    // With USE_NULL on, the project's no-data value takes the place of a number and REPLACEMENT is
    // not read at all.
    const double replacement = flag(s, "USE_NULL") ? No_Data_Value : real(s, "REPLACEMENT");
    ok = Resample_Grid_Quadtree(file(s, "INPUT_FILE"), file(s, "OUTPUT_FILE"), integer(s, "FILTER_SIZE"),
                                replacement, flag(s, "OUTSIDE_INTERPOLATE"));
  }
  return grid_shown(ok, "Resampled", file(s, "OUTPUT_FILE"));
}

TCommandResult grid_rounding(TCommandContext&) {
  const char* s = "GRID_ROUNDING";
  if (!grids_ready(s, {"INPUT_FILE"}, "OUTPUT_FILE")) return TCommandResult::Failed();
  const bool ok = Round_Grid_File(file(s, "INPUT_FILE"), file(s, "OUTPUT_FILE"), real(s, "INTERVAL"));
  return grid_shown(ok, "Rounded", file(s, "OUTPUT_FILE"));
}

TCommandResult grid_smoothing(TCommandContext&) {
  const char* s = "GRID_SMOOTHING";
  if (!grids_ready(s, {"INPUT_FILE"}, "OUTPUT_FILE")) return TCommandResult::Failed();
  // The processors setting passes through Gridding_Processor_Count before it becomes the engine's
  // thread count. An EOvError raised while reading it is not caught here, unlike in
  // Read_Gridding_Options, and leaves the command before any smoothing starts.
  const bool ok = Smooth_Grid_File(file(s, "INPUT_FILE"), file(s, "OUTPUT_FILE"), integer(s, "FILTER_SIZE"),
                                   integer(s, "ITERATIONS"), Gridding_Processor_Count(option_reads::processors()));
  return grid_shown(ok, "Smoothed", file(s, "OUTPUT_FILE"));
}

TCommandResult grid_standardize(TCommandContext&) {
  const char* s = "GRID_STANDARDIZE";
  if (!grids_ready(s, {"INPUT_FILE"}, "OUTPUT_FILE")) return TCommandResult::Failed();
  // As in grid_normalize, the grid object is scratch space for the engine and is dropped on
  // return.
  TGrd grid;
  const bool ok = standardize(grid, file(s, "INPUT_FILE"), file(s, "OUTPUT_FILE"), real(s, "BACKGROUND_THRESHOLD"),
                              flag(s, "BACKGROUND_TO_ZERO"), flag(s, "ABSOLUTES"));
  return grid_shown(ok, "Standardized", file(s, "OUTPUT_FILE"));
}

TCommandResult e_grid_boolean_filter(TCommandContext&) {
  const char* s = "GRID_TO_BOOLEAN";
  if (!grids_ready(s, {"INPUT_FILE"}, "OUTPUT_FILE")) return TCommandResult::Failed();
  const bool ok = Grid_Boolean_Filter(file(s, "INPUT_FILE"), file(s, "OUTPUT_FILE"), real(s, "MIN_VALUE"),
                                      real(s, "MAX_VALUE"), real(s, "TRUE_VALUE"), real(s, "FALSE_VALUE"));
  return grid_shown(ok, "Boolean", file(s, "OUTPUT_FILE"));
}

TCommandResult grid_and_constant_math(TCommandContext&) {
  const char* s = "GRIDCMATH";
  if (!grids_ready(s, {"INPUT_FILE"}, "OUTPUT_FILE")) return TCommandResult::Failed();
  const int operation = integer(s, "OPERATION");
  // The braces set all five coefficients to zero, so operations other than 5 pass a defined array
  // without needing the POLY variables. For operation 5, POLY_A to POLY_E fill positions 0 to 4,
  // and that order is what the engine receives.
  std::array<double, 5> polynomial{};
  if (operation == 5)
    polynomial = {real(s, "POLY_A"), real(s, "POLY_B"), real(s, "POLY_C"), real(s, "POLY_D"), real(s, "POLY_E")};
  const bool ok =
      Grid_Constant_Math(operation, file(s, "INPUT_FILE"), file(s, "OUTPUT_FILE"), real(s, "CONSTANT"), polynomial);
  return grid_shown(ok, "Grid", file(s, "OUTPUT_FILE"));
}

// --- Block models reduced to grids -------------------------------------------------

bool model_to_grid_ready(const char* s, const char* model_key, const char* output_key) {
  // The counterpart of grids_ready for a block model input: the output name is looked at only if
  // the model exists.
  return Input_File_Exists(s, model_key, "block model") && Output_File_Named(s, output_key, "grid");
}

TCommandResult solid_ore_to_grid_op(TCommandContext&) {
  const char* s = "SOLID_ORE_TO_GRID";
  if (!model_to_grid_ready(s, "INPUT_FILE", "OUTPUT_FILE")) return TCommandResult::Failed();
  const bool ok = Solid_Column_Sum_To_Grid(file(s, "INPUT_FILE"), file(s, "OUTPUT_FILE"));
  return grid_shown(ok, "Ore", file(s, "OUTPUT_FILE"));
}

TCommandResult grade_to_gt(TCommandContext&) {
  const char* s = "GRADE_TO_GT";
  if (!model_to_grid_ready(s, "INPUT_FILE", "OUTPUT_FILE")) return TCommandResult::Failed();
  const bool ok = Solid_To_Grade_Thickness_Grid(file(s, "INPUT_FILE"), file(s, "OUTPUT_FILE"),
                                                real(s, "MIN_GT_VALUE"), real(s, "MIN_GRADE_VALUE"));
  return grid_shown(ok, "GT", file(s, "OUTPUT_FILE"));
}

TCommandResult solid_waste_to_grid(TCommandContext&) {
  const char* s = "SOLID_WASTE_TO_GRID";
  // The surface grid is checked apart from the model because model_to_grid_ready takes a single
  // key and treats it as a block model.
  if (!Input_File_Exists(s, "INPUT_GRID", "grid") || !model_to_grid_ready(s, "INPUT_MODEL", "OUTPUT_FILE"))
    return TCommandResult::Failed();
  const bool ok = Solid_To_Overburden_Grid(file(s, "INPUT_GRID"), file(s, "INPUT_MODEL"), file(s, "OUTPUT_FILE"));
  return grid_shown(ok, "Waste", file(s, "OUTPUT_FILE"));
}

TCommandResult solid_to_grid(TCommandContext&) {
  const char* s = "SOLID2GRID";
  // The two constraints are independent: none, one or both may be on. A grid is demanded only for
  // a constraint that is on, so UPPER_GRID may name nothing while UPPER_CONSTRAINT is off.
  const bool upper = flag(s, "UPPER_CONSTRAINT"), lower = flag(s, "LOWER_CONSTRAINT");
  if (!model_to_grid_ready(s, "INPUT_FILE", "OUTPUT_FILE")) return TCommandResult::Failed();
  if ((upper && !Input_File_Exists(s, "UPPER_GRID", "grid")) || (lower && !Input_File_Exists(s, "LOWER_GRID", "grid")))
    return TCommandResult::Failed();
  // The argument order is easy to misread: the upper switch, the conversion type, the lower grid,
  // the lower switch, then the upper grid. Exchanging the two file names or the two switches would
  // still compile.
  const bool ok = Solid_To_Grid_Between_Surfaces(file(s, "INPUT_FILE"), file(s, "OUTPUT_FILE"), upper,
                                                 integer(s, "CONVERSION_TYPE"), file(s, "LOWER_GRID"), lower,
                                                 file(s, "UPPER_GRID"));
  return grid_shown(ok, "Grid", file(s, "OUTPUT_FILE"));
}

// A statistics report written into report file 1; a file that could not be
// read has said why and shows no report (it may hold an older one).
TCommandResult report_shown(bool success, const std::string& caption) {
  if (!success) return TCommandResult::Failed();
  TCommandResult result;
  // The number 1 has to agree with Report_File_1, which both callers hand to their engine; a
  // report written elsewhere would not be the one shown.
  result.Outputs.push_back(TCommandOutput::Report(caption, 1));
  return result;
}

TCommandResult grid_stats(TCommandContext&) {
  const char* s = "GRID_STATS";
  if (!Input_File_Exists(s, "INPUT_FILE", "grid")) return TCommandResult::Failed();
  // The engine runs while the arguments are evaluated, so the report is already written when
  // report_shown builds the result.
  return report_shown(Grid_Statistics_Report(file(s, "INPUT_FILE"), flag(s, "DIRECTIONAL_ANALYSES"), Report_File_1),
                      "Grid Statistics Report");
}

TCommandResult block_model_stats(TCommandContext&) {
  const char* s = "MODSTATS";
  if (!Input_File_Exists(s, "INPUT_FILE", "block model")) return TCommandResult::Failed();
  return report_shown(
      Show_Solid_Statistics(file(s, "INPUT_FILE"), flag(s, "OUTPUT_PERCENT"), Report_File_1, real(s, "CONVERSION_FACTOR")),
      "Solid Model Statistics Report");
}

// Command 295: a flat or inclined plane over the lattice the project's
// output dimensions give; an inclined plane passes through the reference
// point, as the plane of a model merge does.
TCommandResult grid_init(TCommandContext&) {
  const char* s = "GRID_INIT";
  if (!Output_File_Named(s, "GRID_NAME", "grid")) return TCommandResult::Failed();
  TGrid_Size_Options size = Read_Grid_Size_Options();
  // The dimensions are fixed after the options are read, overriding whatever they said, because
  // the particle set handed over below is empty and holds no points from which an extent could be
  // taken.
  size.Hardwire_Dimensions = true;
  const bool horizontal = flag(s, "HORIZONTAL");
  const std::string name = file(s, "GRID_NAME");
  // The horizontal flag goes in twice, once as it is and once negated, so exactly one of the two
  // is true. Dip and reference point are read and passed for a horizontal plane as well.
  const bool made = Initialize_Grid_File(TParticles{}, size, name, horizontal, real(s, "DEFAULT_Z"),
                                         real(s, "DIP_DIRECTION"), real(s, "DIP_AMOUNT"), !horizontal,
                                         real(s, "REFERENCE_X"), real(s, "REFERENCE_Y"), real(s, "REFERENCE_Z"));
  return grid_shown(made, "Output", name);
}

}  // namespace

// The handlers sit in an unnamed namespace, so this table is their only way out of the file: a new
// handler stays unreachable until it has a line here.
void Register_Grid_Commands() {
  Register_Command(grid_init_command, &grid_init);
  Register_Command(grid_stats_command, &grid_stats);
  Register_Command(modstats_command, &block_model_stats);
  Register_Command(grid_grid_math_command, &grid_grid_math);
  Register_Command(grid_normalize_command, &grid_normalize);
  Register_Command(grid_polyfilter_command, &grid_polyfilter);
  Register_Command(grid_range_filter_command, &e_grid_range_filter);
  Register_Command(grid_resample_command, &grid_resample);
  Register_Command(grid_rounding_command, &grid_rounding);
  Register_Command(grid_smoothing_command, &grid_smoothing);
  Register_Command(grid_standardize_command, &grid_standardize);
  Register_Command(grid_to_boolean_command, &e_grid_boolean_filter);
  Register_Command(gridcmath_command, &grid_and_constant_math);
  Register_Command(solid_ore_to_grid_command, &solid_ore_to_grid_op);
  Register_Command(grade_to_gt_command, &grade_to_gt);
  Register_Command(solid_waste_to_grid_command, &solid_waste_to_grid);
  Register_Command(solid2grid_command, &solid_to_grid);
}
