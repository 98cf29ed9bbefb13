#include "modeling/commands/grid_commands.h"

#include "commands/command_run.h"
#include "modeling/block/solid_columns.h"
#include "modeling/commands/command_options.h"
#include "modeling/grid/grd.h"
#include "modeling/gridding/grid_file_operations.h"

using namespace model_commands;

namespace {

// A grid command's result: the output file, shown through the grid display
// under its kind, whatever the file now holds.
TCommandResult grid_shown(const std::string& kind, const std::string& grid_file) {
  TCommandResult result;
  result.Outputs.push_back(TCommandOutput::Grid_File(kind, grid_file));
  return result;
}

TCommandResult grid_grid_math(TCommandContext&) {
  const char* s = "GRID_GRID_MATH";
  Grid_Grid_Math(integer(s, "OPERATION"), file(s, "MODEL_A"), file(s, "MODEL_B"), integer(s, "NULL_LOGIC"),
                 file(s, "MODEL_C"));
  return grid_shown("Output", file(s, "MODEL_C"));
}

TCommandResult grid_normalize(TCommandContext&) {
  const char* s = "GRID_NORMALIZE";
  TGrd grid;
  if (!normalize(grid, file(s, "INPUT_FILE"), file(s, "OUTPUT_FILE"), real(s, "MIN"), real(s, "MAX")))
    return TCommandResult::Failed();
  return grid_shown("Normalized", file(s, "OUTPUT_FILE"));
}

TCommandResult grid_polyfilter(TCommandContext&) {
  const char* s = "GRID_POLYFILTER";
  Clip_Grid_By_Polygon(file(s, "INPUT_FILE"), file(s, "OUTPUT_FILE"), text("TABLES", "POLYGON_TABLE"),
                       file(s, "OUTER_GRID"), file(s, "INNER_GRID"), real(s, "OUTER_REPLACEMENT"),
                       real(s, "INNER_REPLACEMENT"), integer(s, "OPERATION"));
  return grid_shown("Polyclipped", file(s, "OUTPUT_FILE"));
}

TCommandResult e_grid_range_filter(TCommandContext&) {
  const char* s = "GRID_RANGE_FILTER";
  Grid_Range_Filter(file(s, "INPUT_FILE"), file(s, "OUTPUT_FILE"), flag(s, "LOW_PASS_FILTER"),
                    real(s, "LOW_PASS_THRESHOLD"), real(s, "LOW_PASS_REPLACEMENT"), flag(s, "HIGH_PASS_FILTER"),
                    real(s, "HIGH_PASS_THRESHOLD"), real(s, "HIGH_PASS_REPLACEMENT"));
  return grid_shown("Range-Filtered", file(s, "OUTPUT_FILE"));
}

TCommandResult grid_resample(TCommandContext&) {
  const char* s = "GRID_RESAMPLE";
  if (flag(s, "SECTOR_BASED")) {
    Resample_Grid_Sectored(file(s, "INPUT_FILE"), file(s, "OUTPUT_FILE"), integer(s, "SECTORS"));
  } else {
    const double replacement = flag(s, "USE_NULL") ? -1E27 : real(s, "REPLACEMENT");
    Resample_Grid_Quadtree(file(s, "INPUT_FILE"), file(s, "OUTPUT_FILE"), integer(s, "FILTER_SIZE"), replacement,
                           flag(s, "OUTSIDE_INTERPOLATE"));
  }
  return grid_shown("Resampled", file(s, "OUTPUT_FILE"));
}

TCommandResult grid_rounding(TCommandContext&) {
  const char* s = "GRID_ROUNDING";
  Round_Grid_File(file(s, "INPUT_FILE"), file(s, "OUTPUT_FILE"), real(s, "INTERVAL"));
  return grid_shown("Rounded", file(s, "OUTPUT_FILE"));
}

TCommandResult grid_smoothing(TCommandContext&) {
  const char* s = "GRID_SMOOTHING";
  Smooth_Grid_File(file(s, "INPUT_FILE"), file(s, "OUTPUT_FILE"), integer(s, "FILTER_SIZE"), integer(s, "ITERATIONS"));
  return grid_shown("Smoothed", file(s, "OUTPUT_FILE"));
}

TCommandResult grid_standardize(TCommandContext&) {
  const char* s = "GRID_STANDARDIZE";
  TGrd grid;
  if (!standardize(grid, file(s, "INPUT_FILE"), file(s, "OUTPUT_FILE"), real(s, "BACKGROUND_THRESHOLD"),
                   flag(s, "BACKGROUND_TO_ZERO"), flag(s, "ABSOLUTES")))
    return TCommandResult::Failed();
  return grid_shown("Standardized", file(s, "OUTPUT_FILE"));
}

TCommandResult e_grid_boolean_filter(TCommandContext&) {
  const char* s = "GRID_TO_BOOLEAN";
  Grid_Boolean_Filter(file(s, "INPUT_FILE"), file(s, "OUTPUT_FILE"), real(s, "MIN_VALUE"), real(s, "MAX_VALUE"),
                      real(s, "TRUE_VALUE"), real(s, "FALSE_VALUE"));
  return grid_shown("Boolean", file(s, "OUTPUT_FILE"));
}

TCommandResult grid_and_constant_math(TCommandContext&) {
  const char* s = "GRIDCMATH";
  Grid_Constant_Math(integer(s, "OPERATION"), file(s, "INPUT_FILE"), file(s, "OUTPUT_FILE"), real(s, "CONSTANT"));
  return grid_shown("Grid", file(s, "OUTPUT_FILE"));
}

// --- Block models reduced to grids -------------------------------------------------

TCommandResult solid_ore_to_grid_op(TCommandContext&) {
  const char* s = "SOLID_ORE_TO_GRID";
  Solid_Column_Sum_To_Grid(file(s, "INPUT_FILE"), file(s, "OUTPUT_FILE"));
  return grid_shown("Ore", file(s, "OUTPUT_FILE"));
}

TCommandResult grade_to_gt(TCommandContext&) {
  const char* s = "GRADE_TO_GT";
  Solid_To_Grade_Thickness_Grid(file(s, "INPUT_FILE"), file(s, "OUTPUT_FILE"), real(s, "MIN_GT_VALUE"),
                                real(s, "MIN_GRADE_VALUE"));
  return grid_shown("GT", file(s, "OUTPUT_FILE"));
}

TCommandResult solid_waste_to_grid(TCommandContext&) {
  const char* s = "SOLID_WASTE_TO_GRID";
  Solid_To_Overburden_Grid(file(s, "INPUT_GRID"), file(s, "INPUT_MODEL"), file(s, "OUTPUT_FILE"));
  return grid_shown("Waste", file(s, "OUTPUT_FILE"));
}

TCommandResult solid_to_grid(TCommandContext&) {
  const char* s = "SOLID2GRID";
  Solid_To_Grid_Between_Surfaces(file(s, "INPUT_FILE"), file(s, "OUTPUT_FILE"), flag(s, "UPPER_CONSTRAINT"),
                                 integer(s, "CONVERSION_TYPE"), file(s, "LOWER_GRID"), flag(s, "LOWER_CONSTRAINT"),
                                 file(s, "UPPER_GRID"));
  return grid_shown("Grid", file(s, "OUTPUT_FILE"));
}

}  // namespace

void Register_Grid_Commands() {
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
