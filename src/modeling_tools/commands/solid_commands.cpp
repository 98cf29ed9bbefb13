/*
 * Runs the commands that make, filter, combine, smooth and excavate block models, and builds the
 * 3D scenes that show the results. Most handlers check their files, call one engine that writes
 * the output model, and pass its success flag to shown, which either fails the command or lets
 * Display_Generic_Model load the saved file and draw it. The display therefore works from what is
 * on disk, and saving has to come before it. Model initialization returns no display, and the open
 * pit puts together its own list of outputs. Options are looked up by section and key when a
 * handler runs, and Register_Solid_Commands ties the handlers to their command numbers.
 */
#include "modeling_tools/commands/solid_commands.h"

#include <array>
#include <cmath>
#include <random>
#include <string>

#include "commands/command_run.h"
#include "commands/command_services.h"
#include "platform/errors/ov_error.h"
#include "core/program_variables.h"
#include "core/project_file_names.h"
#include "core/zardoz.h"
#include "modeling/block/commands/solid_size_reader.h"
#include "modeling/block/open_pit.h"
#include "modeling/block/solid.h"
#include "modeling/block/solid_columns.h"
#include "modeling/block/solid_compatibility.h"
#include "modeling/block/solid_dimensions.h"
#include "modeling/block/solid_distance_filters.h"
#include "modeling/block/solid_operations.h"
#include "modeling/block/solid_resample.h"
#include "modeling/block/solid_smooth.h"
#include "modeling_tools/commands/command_options.h"
#include "modeling/gridding/grid_compatibility.h"
#include "modeling/modeling_services.h"
#include "scene3d_output/commands/scene_legend_options_reader.h"
#include "scene3d_output/commands/scene_surface_options_reader.h"
#include "scene3d_output/writer/s3d_object.h"

using namespace model_commands;

// Builds the 3D view of a saved model. With INCLUDE_DIAGRAM off, or when the model cannot be
// loaded, the result comes back without outputs but is not turned into a failure, since the
// command's own work is done by then. Type 31 takes the two-valued path, whose true and false
// values come from the SOLID_BOOLEAN_FILTER section whichever command asks; types 32 and 33 are
// drawn alike.
TCommandResult Display_Generic_Model(const std::string& model_name, const std::string& model_title, int model_type,
                                     const std::string& caption) {
  TCommandResult result;
  if (!GetVarBool("MODEL_DISPLAY", "INCLUDE_DIAGRAM", false)) return result;
  double g_min = 0, g_max = 0;
  {
    // The model is loaded only to find its value range. The inner block destroys it before the
    // scene is built, so its voxels are not held in memory during the drawing.
    TSolid model;
    std::string name = model_name;
    if (!model.Load_Model(name, false)) return result;
    model.get_g_range(g_min, g_max);
  }
  const s3d_colour_args fill = Read_Colour_Fill_3D();
  const s3d_value_legend_options legend = Read_Value_Legend_Options("LEGEND_3D");
  auto scene = std::make_unique<s3d_object>("", true);
  constexpr double null_value = -1E27;
  if (model_type == 31) {
    // A two-valued model: the false value is hidden by the filter, and a
    // plain 0/1 model gets the logical colours.
    const double f = real("SOLID_BOOLEAN_FILTER", "FALSE_VALUE");
    const double t = real("SOLID_BOOLEAN_FILTER", "TRUE_VALUE");
    s3d_colour_args colours = fill;
    // The small tolerance lets values that are 0 and 1 but for rounding count as logical. With
    // false 0 and true 1 the code becomes 2; with false 0 and true 5 the user's own colour code
    // stays.
    colours.code = std::fabs(f) <= 1E-7 && std::fabs(t - 1) <= 1E-7 ? 2 : fill.code;
    colours.min_colour = colours.mmm_min = 0x0000FF;
    colours.mmm_mid = 0x00FF00;
    colours.max_colour = colours.mmm_max = 0xFF0000;
    colours.cycles = 1;
    colours.table_name.clear();
    // The threshold separates the two values. A false value at the null level of -1E27 would be
    // pushed below itself by the factor 1.01, so the threshold is then taken just under the true
    // value: true 1 gives 0.999999. Otherwise it lies one percent above a positive false value:
    // false 2 gives 2.02.
    const double threshold = f <= -9.99999E26 ? t * 0.999999 : f * 1.01;
    // The colours span false to true, while the filter, switched on here, keeps the range from the
    // threshold to the true value.
    scene->Solid(scene->DataNode, model_name, model_title, false, 1, colours, f, t, true, threshold, t, std::nullopt,
                 null_value);
    scene->legendEx(legend, model_name, colours.code, f, t, colours);
  } else {
    const char* b = "BLOCK_DIAGRAM";
    // An ordinary model is drawn with its filter off, so the filter bounds merely repeat the value
    // range found above.
    scene->Solid(scene->DataNode, model_name, model_title, GetVarBool(b, "ISOSURFACE", false),
                 GetVarInt(b, "VOXEL_STYLE", 0), fill, g_min, g_max, false, g_min, g_max,
                 Read_Isomesh_Options(), null_value);
    scene->legendEx(legend, model_name, fill.code, g_min, g_max, fill);
  }
  // The scene is moved into the result, which owns it from here on. An empty caption falls back to
  // the model's title.
  result.Outputs.push_back(TCommandOutput::Scene_3D(std::move(scene), caption.empty() ? model_title : caption,
                                                    GetVarBool("CAGE", "PLOT_CAGE", false)));
  return result;
}

namespace {

// The command's input files exist and its output model is named; each
// input key names a block model unless it ends in GRID.
bool models_ready(const char* s, std::initializer_list<const char*> input_keys, const char* output_key) {
  for (const char* key : input_keys) {
    const std::string name = key;
    // The length test comes first because size() is unsigned: for a key shorter than four letters
    // the subtraction would wrap to a huge position and compare would throw. UPPER_INPUT_GRID, for
    // example, counts as a grid, whereas GRID_SURFACE_NAME does not end in GRID and has to be
    // checked by its own call.
    const bool grid = name.size() >= 4 && name.compare(name.size() - 4, 4, "GRID") == 0;
    if (!Input_File_Exists(s, key, grid ? "grid" : "block model")) return false;
  }
  return Output_File_Named(s, output_key, "block model");
}

// The model's display: `title` names the model in the scene, `caption` the
// 3D tab that shows it.
TCommandResult shown(bool success, const std::string& model_name, const std::string& title, int type,
                     const std::string& caption) {
  // A failed engine stops here, before the display could load an older model left under the output
  // name.
  if (!success) return TCommandResult::Failed();
  return Display_Generic_Model(model_name, title, type, caption);
}

TCommandResult solid_constant_math_op(TCommandContext&) {
  const char* s = "SOLID_CONSTANT_MATH";
  if (!models_ready(s, {"INPUT_FILE"}, "OUTPUT_FILE")) return TCommandResult::Failed();
  const int operation = integer(s, "OPERATION");
  // Starts as five zeros, and the POLY variables are read only for operation 5, the one that needs
  // them. The other operations work with CONSTANT, which is passed in either case.
  std::array<double, 5> polynomial{};
  if (operation == 5)
    polynomial = {real(s, "POLY_A"), real(s, "POLY_B"), real(s, "POLY_C"), real(s, "POLY_D"), real(s, "POLY_E")};
  const bool ok = Solid_Constant_Math(operation, file(s, "INPUT_FILE"), file(s, "OUTPUT_FILE"), real(s, "CONSTANT"),
                                      polynomial);
  return shown(ok, file(s, "OUTPUT_FILE"), "Solid and Constant Math Output", 33, "Model");
}

TCommandResult solid_solid_math_op(TCommandContext&) {
  const char* s = "SOLID_SOLID_MATH";
  if (!models_ready(s, {"INPUT_FILE_A", "INPUT_FILE_B"}, "OUTPUT_FILE")) return TCommandResult::Failed();
  const bool ok = Solid_Solid_Math(integer(s, "OPERATION"), file(s, "INPUT_FILE_A"), file(s, "INPUT_FILE_B"),
                                   file(s, "OUTPUT_FILE"));
  return shown(ok, file(s, "OUTPUT_FILE"), "Solid and Constant Math Output", 33, "Model");
}

TCommandResult solid_density_op(TCommandContext&) {
  const char* s = "SOLID_DENSITY";
  if (!models_ready(s, {"INPUT_FILE"}, "OUTPUT_FILE")) return TCommandResult::Failed();
  const bool ok = Solid_Density_Conversion(file(s, "INPUT_FILE"), file(s, "OUTPUT_FILE"), real(s, "DENSITY_FACTOR"));
  return shown(ok, file(s, "OUTPUT_FILE"), "Density Model", 33, "Mass Model");
}

TCommandResult solid_normalize_op(TCommandContext&) {
  const char* s = "SOLID_NORMALIZE";
  if (!models_ready(s, {"INPUT_FILE"}, "OUTPUT_FILE")) return TCommandResult::Failed();
  const bool ok = Normalize_Solid_File(file(s, "INPUT_FILE"), file(s, "OUTPUT_FILE"), real(s, "MIN"), real(s, "MAX"));
  return shown(ok, file(s, "OUTPUT_FILE"), "Normalized Model", 33, "Normalized Model");
}

TCommandResult solid_standardize_op(TCommandContext&) {
  const char* s = "SOLID_STANDARDIZE";
  if (!models_ready(s, {"INPUT_FILE"}, "OUTPUT_FILE")) return TCommandResult::Failed();
  const bool ok = Standardize_Solid_File(file(s, "INPUT_FILE"), file(s, "OUTPUT_FILE"), flag(s, "ABSOLUTES"),
                                         real(s, "BACKGROUND_THRESHOLD"), flag(s, "BACKGROUND_TO_ZERO"));
  return shown(ok, file(s, "OUTPUT_FILE"), "Standardized Model", 33, "Standardized Model");
}

TCommandResult solid_boolean_filter_op(TCommandContext&) {
  const char* s = "SOLID_BOOLEAN_FILTER";
  if (!models_ready(s, {"INPUT_FILE"}, "OUTPUT_FILE")) return TCommandResult::Failed();
  // TRUE_VALUE and FALSE_VALUE are read again from this same section by the display, so the
  // two-valued drawing follows the values the filter was given.
  const bool ok = Solid_Boolean_Filter(file(s, "INPUT_FILE"), file(s, "OUTPUT_FILE"), real(s, "LOWER_THRESHOLD"),
                                       real(s, "UPPER_THRESHOLD"), real(s, "TRUE_VALUE"), real(s, "FALSE_VALUE"));
  return shown(ok, file(s, "OUTPUT_FILE"), "Boolean Solid", 31, "Boolean Model");
}

TCommandResult solid_range_filter_op(TCommandContext&) {
  const char* s = "SOLID_RANGE_FILTER";
  if (!models_ready(s, {"INPUT_FILE"}, "OUTPUT_FILE")) return TCommandResult::Failed();
  const bool ok =
      Solid_Range_Filter(file(s, "INPUT_FILE"), file(s, "OUTPUT_FILE"), flag(s, "LO_PASS_FILTER"),
                         real(s, "LO_PASS_THRESHOLD"), real(s, "LO_PASS_REPLACEMENT"), flag(s, "HI_PASS_FILTER"),
                         real(s, "HI_PASS_THRESHOLD"), real(s, "HI_PASS_REPLACEMENT"));
  return shown(ok, file(s, "OUTPUT_FILE"), "Range Filtered Model", 33, "Range-Filtered Model");
}

TCommandResult solid_replacement_filter_op(TCommandContext&) {
  const char* s = "SOLID_REPLACEMENT_FILTER";
  if (!models_ready(s, {"MODEL_A", "MODEL_B"}, "MODEL_C")) return TCommandResult::Failed();
  // Three names of one type stand side by side: A and B are read and C is written, so their order
  // decides which file gets overwritten.
  const bool ok = Solid_Replacement_Filter(file(s, "MODEL_A"), file(s, "MODEL_B"), file(s, "MODEL_C"),
                                           integer(s, "FILTER_TYPE"), real(s, "B_MIN"), real(s, "B_MAX"));
  return shown(ok, file(s, "MODEL_C"), "Replacement Filtered Model", 33, "Replacement-Filtered Model");
}

TCommandResult solid_g_filter_0(TCommandContext&) {
  // Checked here as for the other surface filters: a surface grid that is
  // not there would otherwise fail the command without naming the file.
  if (!models_ready("SOLID_G_FILTER_0", {"INPUT_SOLID", "INPUT_GRID"}, "OUTPUT_FILE")) return TCommandResult::Failed();
  const char* s = "SOLID_G_FILTER_0";
  // The upper and the lower side have the same set of fields, each with its own switch,
  // replacement and selective range. All are copied even when a side is switched off.
  TSolid_Surface_Filter_Options o;
  o.INPUT_SOLID = file(s, "INPUT_SOLID");
  o.INPUT_GRID = file(s, "INPUT_GRID");
  o.OUTPUT_FILE = file(s, "OUTPUT_FILE");
  o.UPPER_FILTER = flag(s, "UPPER_FILTER");
  o.UPPER_REPLACEMENT = real(s, "UPPER_REPLACEMENT");
  o.UPPER_SELECTIVE = flag(s, "UPPER_SELECTIVE");
  o.UPPER_MIN = real(s, "UPPER_MIN");
  o.UPPER_MAX = real(s, "UPPER_MAX");
  o.LOWER_FILTER = flag(s, "LOWER_FILTER");
  o.LOWER_REPLACEMENT = real(s, "LOWER_REPLACEMENT");
  o.LOWER_SELECTIVE = flag(s, "LOWER_SELECTIVE");
  o.LOWER_MIN = real(s, "LOWER_MIN");
  o.LOWER_MAX = real(s, "LOWER_MAX");
  // The range starts inverted, as is usual for a search for a minimum and maximum. The results are
  // not used here, because the display finds the range again from the saved file.
  double g_min = 1E27, g_max = -1E27;
  const bool ok = Solid_Surface_Value_Filter(o, g_min, g_max);
  return shown(ok, file("SOLID_G_FILTER_0", "OUTPUT_FILE"), "GFilter Model", 33, "Filtered Model");
}

TCommandResult solid_g_filter_1(TCommandContext&) {
  const char* s = "SOLID_G_FILTER_1";
  if (!models_ready(s, {"INPUT_SOLID", "INPUT_GRID"}, "OUTPUT_FILE")) return TCommandResult::Failed();
  const std::string model = file(s, "INPUT_SOLID"), grid = file(s, "INPUT_GRID"), output = file(s, "OUTPUT_FILE");
  // The grid must match the model's XY layout before the filter runs. On a mismatch the command
  // fails with the output still unwritten.
  if (!Grid_And_Solid_Files_Same_XY(grid, model)) return TCommandResult::Failed();
  const bool ok =
      Solid_Single_Grid_Filter(model, grid, output, real(s, "LOWER_VALUE"), real(s, "UPPER_VALUE"),
                               real(s, "LOWER_MULTIPLIER"), real(s, "UPPER_MULTIPLIER"), integer(s, "OPERATION"));
  return shown(ok, output, "Grid-Filtered Solid", 33, "Filtered Model");
}

TCommandResult solid_g_filter_2(TCommandContext&) {
  const char* s = "SOLID_G_FILTER_2";
  if (!models_ready(s, {"INPUT_SOLID", "UPPER_INPUT_GRID", "LOWER_INPUT_GRID"}, "OUTPUT_FILE")) return TCommandResult::Failed();
  const std::string model = file(s, "INPUT_SOLID"), upper = file(s, "UPPER_INPUT_GRID");
  const std::string lower = file(s, "LOWER_INPUT_GRID"), output = file(s, "OUTPUT_FILE");
  // Two comparisons cover three files: the lower grid is matched with the upper, and the upper
  // with the model, so the lower grid fits the model as well. The second comparison is skipped
  // when the first one fails.
  if (!Grid_Files_Same_XY(lower, upper) || !Grid_And_Solid_Files_Same_XY(upper, model)) return TCommandResult::Failed();
  // Each of the three zones, lower, middle and upper, has a replacement value and an operation
  // type of its own. The zones are passed from the bottom up, whereas the grid names go in with
  // the upper one first.
  const bool ok = Solid_Double_Grid_Filter(
      model, upper, lower, real(s, "LOWER_REPLACEMENT"), integer(s, "LOWER_OP_TYPE"), real(s, "MIDDLE_REPLACEMENT"),
      integer(s, "MIDDLE_OP_TYPE"), real(s, "UPPER_REPLACEMENT"), integer(s, "UPPER_OP_TYPE"), output);
  return shown(ok, output, "Grid-Filtered Solid", 33, "Filtered Model");
}

TCommandResult solid_polyfilter_op(TCommandContext&) {
  const std::string table = GetVarString("TABLES", "POLYGON_TABLE", "");
  // An empty table name is refused on its own, so the user is told which variable to set instead
  // of getting a message about a table without a name.
  if (table.empty()) {
    Zardoz_Error("No polygon table is named: set TABLES POLYGON_TABLE to the polygon table that clips the model.");
    return TCommandResult::Failed();
  }
  try {
    // The table is read only to prove that it can be; what it returns is dropped, and the clipping
    // engine gets the name. An EOvError becomes a message with the table's name and the reason,
    // and the command fails before the output is touched.
    Modeling_Services().Read_Polygon_Table(table);
  } catch (const EOvError& failure) {
    Zardoz_Error("Unable to locate the polygon table \"" + table + "\" (TABLES POLYGON_TABLE): " + failure.what());
    return TCommandResult::Failed();
  }
  const char* s = "SOLID_POLYGON_FILTER";
  const bool ok = Clip_Solid_By_Polygon(file(s, "INPUT_FILE"), file(s, "OUTPUT_FILE"), table,
                                        real(s, "REPLACEMENT_VALUE"), flag(s, "USE_NULL"), flag(s, "ZERO_INTERIOR"));
  return shown(ok, file(s, "OUTPUT_FILE"), "Polygon-Clipped Solid", 33, "Polygon-Filtered Model");
}

TCommandResult solid_merge(TCommandContext&) {
  const char* s = "MODEL_MERGE";
  if (!models_ready(s, {"TOP_SOLID", "BASE_SOLID"}, "MERGED_SOLID")) return TCommandResult::Failed();
  // Without a plane the surface between the two models is an existing grid, so that file must be
  // there. With a plane the grid is described by the GRID_INIT section instead, and its name is
  // checked as an output, not as an input.
  if (!flag(s, "PLANE") && !Input_File_Exists(s, "GRID_SURFACE_NAME", "grid")) return TCommandResult::Failed();
  if (flag(s, "PLANE") && !Output_File_Named("GRID_INIT", "GRID_NAME", "grid")) return TCommandResult::Failed();
  TModel_Merge_Options o;
  o.TOP_SOLID = file(s, "TOP_SOLID");
  o.BASE_SOLID = file(s, "BASE_SOLID");
  o.MERGED_SOLID = file(s, "MERGED_SOLID");
  o.PLANE = flag(s, "PLANE");
  // The plane uses the same variables as the GRID_INIT command, so values set for one also apply
  // to the other.
  if (o.PLANE) {
    const char* p = "GRID_INIT";
    o.Grid_Name = file(p, "GRID_NAME");
    o.Plane.HORIZONTAL = flag(p, "HORIZONTAL");
    o.Plane.DEFAULT_Z = real(p, "DEFAULT_Z");
    // An inclined plane's attitude and reference point.
    if (!o.Plane.HORIZONTAL) {
      // For a horizontal plane these five fields keep their defaults and DEFAULT_Z alone gives the
      // height.
      o.Plane.DIP_DIRECTION = real(p, "DIP_DIRECTION");
      o.Plane.DIP_AMOUNT = real(p, "DIP_AMOUNT");
      o.Plane.REFERENCE_X = real(p, "REFERENCE_X");
      o.Plane.REFERENCE_Y = real(p, "REFERENCE_Y");
      o.Plane.REFERENCE_Z = real(p, "REFERENCE_Z");
    }
  } else {
    o.Grid_Name = file(s, "GRID_SURFACE_NAME");
  }
  return shown(Merge_Solid_Models(o), o.MERGED_SOLID, "Merged Model", 32, "Merged Model");
}

TCommandResult solid_fill_voids_op(TCommandContext&) {
  const char* s = "FILL_VOIDS";
  if (!models_ready(s, {"INPUT_MODEL"}, "OUTPUT_MODEL")) return TCommandResult::Failed();
  // Unlike the file-to-file filters, this one works on a model in memory: load, fill, then save
  // under the output name.
  TSolid solid;
  std::string input = file(s, "INPUT_MODEL");
  if (!solid.Load_Model(input, false)) return TCommandResult::Failed();
  // The order matters: when filling fails, the second test is not evaluated and no model is saved.
  if (!Fill_Solid_Voids(solid) || !solid.save_model(file(s, "OUTPUT_MODEL"))) return TCommandResult::Failed();
  return shown(true, file(s, "OUTPUT_MODEL"), "Void-Filled Model", 33, "Void-Filled Model");
}

TCommandResult solid_borehole_filter(TCommandContext&) {
  const char* s = "SOLID_BH_FILT";
  if (!models_ready(s, {"INPUT_FILE"}, "OUTPUT_FILE")) return TCommandResult::Failed();
  const bool ok =
      Solid_Borehole_Distance_Filter(file(s, "INPUT_FILE"), file(s, "OUTPUT_FILE"), flag(s, "NULLIFY_INTERIOR"),
                                     real(s, "CUTOFF_DISTANCE"), real(s, "NULL_VALUE"));
  return shown(ok, file(s, "OUTPUT_FILE"), "Borehole Filtered Model", 32, "Filtered Model");
}

TCommandResult solid_distance_filter_op(TCommandContext&) {
  const char* s = "SOLID_DISTANCE_FILTER";
  // The points come from the X, Y and Z columns of the datasheet. The engine takes the output name
  // before the input name, the reverse of most calls in this group, and both are strings.
  const bool ok = Solid_Datasheet_Distance_Filter(
      integer(s, "X_COLUMN"), integer(s, "Y_COLUMN"), integer(s, "Z_COLUMN"), real(s, "REPLACEMENT_VALUE"),
      flag(s, "REPLACE_WITH_NULL"), real(s, "CUTOFF"), file(s, "OUTPUT_FILE"), file(s, "INPUT_FILE"));
  return shown(ok, file(s, "OUTPUT_FILE"), "Distance-Filtered Solid", 33, "Distance-Filtered Model");
}

TCommandResult tube_filter(TCommandContext&) {
  const char* s = "TUBE_FILTER";
  TTube_Filter_Options o;
  // Seven datasheet columns describe the tubes: three for each of the two ends and one for the
  // radius. The options hold column numbers, not coordinates.
  o.X1_COLUMN = integer(s, "X1_COLUMN");
  o.Y1_COLUMN = integer(s, "Y1_COLUMN");
  o.Z1_COLUMN = integer(s, "Z1_COLUMN");
  o.X2_COLUMN = integer(s, "X2_COLUMN");
  o.Y2_COLUMN = integer(s, "Y2_COLUMN");
  o.Z2_COLUMN = integer(s, "Z2_COLUMN");
  o.RADIUS_COLUMN = integer(s, "RADIUS_COLUMN");
  o.INPUT_FILE = file(s, "INPUT_FILE");
  o.OUTPUT_FILE = file(s, "OUTPUT_FILE");
  o.NULLIFY_INTERIOR = flag(s, "NULLIFY_INTERIOR");
  o.NULL_VALUE = real(s, "NULL_VALUE");
  return shown(Solid_Tube_Filter(o), o.OUTPUT_FILE, "Tube Filtered Model", 33, "Tube-Filtered Model");
}

// Shared body of the ore, waste and stripping-ratio filters, which differ in section, key names,
// filter kind and cutoff variable. Kinds 4, 5 and 6 are fixed by their commands, while the
// stripping ratio command passes on its METHOD. The result is drawn as a two-valued model.
TCommandResult ore_filter(const char* s, const char* input_key, const char* output_key, int kind,
                          const char* cutoff_key, const std::string& caption) {
  if (!models_ready(s, {input_key}, output_key)) return TCommandResult::Failed();
  // The surface grid is required only when its switch is on. Its name goes to the engine in either
  // case, together with the switch that says whether to use it.
  if (flag(s, "USE_SURFACE_GRID") && !Input_File_Exists(s, "SURFACE_GRID", "grid")) return TCommandResult::Failed();
  const bool ok = Solid_Ore_Filter(file(s, input_key), file(s, output_key), kind, file(s, "SURFACE_GRID"),
                                   flag(s, "USE_SURFACE_GRID"), real(s, cutoff_key));
  return shown(ok, file(s, output_key), "Boolean Solid", 31, caption);
}

TCommandResult solid_max_waste_op(TCommandContext&) {
  return ore_filter("SOLID_MAX_WASTE_FILTER", "INPUT_FILE", "OUTPUT_FILE", 6, "THICKNESS_CUTOFF",
                    "Max-Waste Filtered Model");
}

TCommandResult solid_min_ore_filter_op(TCommandContext&) {
  return ore_filter("SOLID_MIN_ORE_FILTER", "INPUT_MODEL", "OUTPUT_MODEL", 4, "THICKNESS_CUTOFF",
                    "Min-Ore Filtered Model");
}

TCommandResult solid_min_total_ore_op(TCommandContext&) {
  return ore_filter("SOLID_MIN_TOTAL_ORE", "INPUT_FILE", "OUTPUT_FILE", 5, "THICKNESS_CUTOFF",
                    "Min-Total-Ore Filtered Model");
}

TCommandResult solid_stripping_ratio_op(TCommandContext&) {
  const char* s = "SOLID_STRIPPING_RATIO";
  // METHOD is read before ore_filter checks the files, and its number goes through unchanged as
  // the filter kind. The cutoff here is MAX_STRIPPING_RATIO, not a thickness.
  return ore_filter(s, "INPUT_FILE", "OUTPUT_FILE", integer(s, "METHOD"), "MAX_STRIPPING_RATIO",
                    "Stripping-Ratio Filtered Model");
}

TCommandResult solid_stripping_filter(TCommandContext&) {
  const char* s = "SOLID_STRIPPING_FILTER";
  if (!models_ready(s, {"INPUT_MODEL"}, "OUTPUT_MODEL")) return TCommandResult::Failed();
  // Both switches may be on together; each one is followed by the value that belongs to it.
  const bool ok =
      Solid_Stripping_Filter(file(s, "INPUT_MODEL"), file(s, "OUTPUT_MODEL"), flag(s, "LOW_FILTER"),
                             real(s, "LOW_FILTER_VALUE"), flag(s, "HIGH_FILTER"), real(s, "HIGH_FILTER_VALUE"));
  return shown(ok, file(s, "OUTPUT_MODEL"), "Stripping Filter Solid", 33, "Stripping Filtered Model");
}

TCommandResult solid_resample(TCommandContext&) {
  const char* s = "SOLID_RESAMPLE";
  if (!models_ready(s, {"INPUT_FILE"}, "OUTPUT_FILE")) return TCommandResult::Failed();
  const std::string input = file(s, "INPUT_FILE"), output = file(s, "OUTPUT_FILE");
  const bool outside_null = flag(s, "OUTSIDE_NULL");
  // In spite of its name this is a number with three outcomes: 0 resamples by octree, 1 by
  // sectors, and anything else, 2 or 7 for instance, takes the nearest node. FILTER_SIZE is read
  // for the octree alone.
  const int method = integer(s, "SECTOR_BASED");
  bool ok = false;
  if (method == 0)
    ok = Resample_Solid_By_Octree(outside_null, input, output, integer(s, "FILTER_SIZE"));
  else if (method == 1)
    ok = Resample_Solid_By_Sectors(outside_null, input, output);
  else
    ok = Resample_Solid_Nearest_Node(outside_null, input, output);
  return shown(ok, output, "Resampled Model", 33, "Resampled Model");
}

TCommandResult solid_smooth_op(TCommandContext&) {
  const char* s = "SOLID_SMOOTH";
  if (!models_ready(s, {"INPUT_MODEL"}, "OUTPUT_MODEL")) return TCommandResult::Failed();
  TSolid solid;
  std::string input = file(s, "INPUT_MODEL");
  // The model is loaded, smoothed in place and saved. A failure at any step returns before the
  // next one, so the output file is written only after smoothing has succeeded.
  if (!solid.Load_Model(input, false)) return TCommandResult::Failed();
  // The long argument list mixes switches, numbers and file names, and many neighbours would
  // convert into each other silently. A new option therefore has to be placed with care, as a bool
  // or an int slipped into a wrong place may still compile.
  if (!Smooth_Solid_Model(solid, flag(s, "WARP"), flag(s, "AUTOMATIC_DIMENSIONS"), real(s, "RADIUS"), real(s, "HEIGHT"),
                          file(s, "SURFACE_GRID"), file(s, "WARPING_GRID"), integer(s, "ITERATIONS"),
                          flag(s, "REPLACE_NULLS"), integer(s, "METHOD"), flag(s, "HIGH_VALUE_BIAS"),
                          flag(s, "SMOOTH_ALL"), real(s, "SMOOTH_MIN"), real(s, "SMOOTH_MAX")))
    return TCommandResult::Failed();
  if (!solid.save_model(file(s, "OUTPUT_MODEL"))) return TCommandResult::Failed();
  return shown(true, file(s, "OUTPUT_MODEL"), "Smoothed Model", 33, "Smoothed Model");
}

// A model over 0..100 on each axis: constant, uniform random in steps of a
// ten-thousandth of the range, or normal deviates. Cancel between levels
// saves nothing.
TCommandResult solid_initialization_op(TCommandContext&) {
  const char* s = "SOLID_INITIALIZE";
  const std::string name = file(s, "FILE_NAME");
  const bool uniform = flag(s, "UNIFORM"), normal = flag(s, "NORMAL");
  const double default_g = real(s, "DEFAULT_G"), minimum = real(s, "MIN_VALUE"), maximum = real(s, "MAX_VALUE");
  const double mean = real(s, "MEAN"), deviation = real(s, "DEVIATION");
  // The file is first created with DEFAULT_G in all cases, which settles its dimensions. The
  // random variants then load it back and replace the values.
  if (!Create_Solid_File(Read_Solid_Size_Options(), name, 0, 100, 0, 100, 0, 100, default_g))
    return TCommandResult::Failed();
  // The constant model is finished at this point, so UNIFORM takes precedence when NORMAL is set
  // as well.
  if (uniform) return {};
  // The seed comes from the system's random device, so repeated runs with the same options are not
  // meant to give the same model.
  std::mt19937 generator(std::random_device{}());
  std::uniform_real_distribution<double> unit(0, 1);
  std::uniform_int_distribution<int> step(0, 9999);
  TSolid solid;
  std::string loaded = name;
  if (!solid.Load_Model(loaded, false)) return TCommandResult::Failed();
  Zardoz_Show_Line("Generating random voxel values ...");
  Zardoz_Clear();
  // Equal bounds give the bound itself rather than a division by zero.
  const double range = std::fabs(maximum - minimum);
  for (std::int32_t z = 0; z < solid.Z_Nodes; ++z) {
    for (std::int32_t y = 0; y < solid.Y_Nodes; ++y)
      for (std::int32_t x = 0; x < solid.X_Nodes; ++x) {
        double v = 0;
        if (normal) {
          // The polar form of the Box-Muller method: draw a point in the square from -1 to 1 until
          // it falls inside the unit circle. The test for r == 0 keeps the logarithm and the
          // division below defined.
          double u = 0, w = 0, r = 0;
          do {
            u = 2 * unit(generator) - 1;
            w = 2 * unit(generator) - 1;
            r = u * u + w * w;
          } while (r >= 1 || r == 0);
          // Turns the accepted point into a standard normal deviate, then scales and shifts it.
          // With u = 0.5 and w = 0.5, r is 0.5 and the root is about 1.665, so the deviate is
          // about 0.833; a mean of 10 and a deviation of 2 give about 11.67. The second deviate
          // the method offers, from w, is not used.
          v = u * std::sqrt(-2 * std::log(r) / r) * deviation + mean;
        } else {
          // The steps run from 0 to 9999, so the lowest value is the minimum itself and the
          // highest stays one step short of the maximum. From 10 to 20, step 2500 gives 12.5 and
          // step 9999 gives 19.999.
          v = step(generator) * range / 10000 + minimum;
        }
        solid.Save_Node(x, y, z, static_cast<float>(v));
      }
    Zardoz_Progress(z + 1, solid.Z_Nodes);
    // Cancel is looked at once per Z level, so a level that has begun is completed first. The
    // values set so far exist only in memory and are dropped with the model.
    if (Zardoz_Cancelled) {
      Zardoz_Close();
      return TCommandResult::Failed();
    }
  }
  // Replaces the constant model saved at the start under the same name.
  if (!solid.save_model(name)) return TCommandResult::Failed();
  return {};
}

// The EXTRACT options of the open pit and its report.
extraction_object read_extraction() {
  extraction_object e;
  const char* s = "EXTRACT";
  e.input_grid = GetVarFileName(s, "INPUT_GRID", "");
  e.input_model = GetVarFileName(s, "INPUT_MODEL", "");
  e.output_grid = GetVarFileName(s, "OUTPUT_GRID", "");
  e.output_model = GetVarFileName(s, "OUTPUT_MODEL", "");
  // These bounds serve twice: they go to the excavation, and Extraction_Diagram takes them again
  // as the filter and colour range of its model.
  e.options.min_grade = GetVarFloat(s, "THRESHOLD_MIN", 0);
  e.options.max_grade = GetVarFloat(s, "THRESHOLD_MAX", 0);
  e.density = GetVarFloat(s, "DENSITY", 0);
  e.cutoff_units = GetVarString(s, "CUTOFF_UNITS", "");
  e.length_units = GetVarString(s, "LENGTH_UNITS", "");
  e.mass_units = GetVarString(s, "MASS_UNITS", "");
  e.options.max_depth_filter = GetVarBool(s, "MAX_DEPTH_FILTER", false);
  // Depth, bench height and the other limits are copied whether or not their switches are on; the
  // switches travel with them for the engine to judge.
  e.options.max_depth = GetVarFloat(s, "MAX_DEPTH", 0);
  e.options.perimeter_filter = GetVarBool(s, "PERIMETER_FILTER", false);
  // The perimeter polygon is the table named in the shared TABLES section, the one the polygon
  // filter uses, and not a variable of EXTRACT.
  e.options.polygon_file = GetVarString("TABLES", "POLYGON_TABLE", "");
  e.options.max_slope = GetVarFloat(s, "MAX_SLOPE", 0);
  e.options.add_benches = GetVarBool(s, "ADD_BENCHES", false);
  e.options.bench_height = GetVarFloat(s, "BENCH_HEIGHT", 0);
  e.options.add_buffer = GetVarBool(s, "ADD_BUFFER", false);
  e.options.optimize = GetVarBool(s, "OPTIMIZE", false);
  e.options.max_stripping_ratio = GetVarFloat(s, "MAX_STRIPPING_RATIO", 0);
  e.ore_name = GetVarString(s, "TARGET_NAME", "");
  e.pit_name = GetVarString(s, "PIT_NAME", "");
  return e;
}

}  // namespace

// Draws the pit from the output model and grid named in the extraction, so it may be called only
// after process has written both files. It reads nothing else from the extraction but the grade
// range.
std::unique_ptr<s3d_object> Extraction_Diagram(const extraction_object& extraction) {
  Zardoz_Show_Line("Generating 3D diagram ...");
  auto scene = std::make_unique<s3d_object>("", true);
  const double low = extraction.options.min_grade, high = extraction.options.max_grade;
  // The ore left in the clipped model, coloured over the ore range.
  scene->solid_cold_to_hot(scene->DataNode, extraction.output_model, "Solid",
                           GetVarBool("BLOCK_DIAGRAM", "ISOSURFACE", false),
                           GetVarInt("BLOCK_DIAGRAM", "VOXEL_STYLE", 0), low, high, true, low, high, std::nullopt,
                           -1E27, Read_Scheme_Intervals());
  // The excavated surface over it, in the same colours by colour type 4.
  const TColor teal = 0x808000;
  // The surface starts from the standard cold-to-hot colours so that it agrees with the model
  // drawn beneath it; only the colour code is changed.
  s3d_colour_args colours = Cold_To_Hot_Colours();
  colours.code = 4;
  s3d_surface_parts parts;
  // Only the skirt setting is taken from the user's surface options. The remaining parts keep the
  // defaults of s3d_surface_parts, whatever the user has chosen for other surfaces.
  parts.skirt = Read_Grid_Surface_Parts().skirt;
  scene->surface(scene->DataNode, "Excavation", extraction.output_grid, false, 0, colours, 1, teal, 0, 0, parts, false);
  return scene;
}

namespace {

// The open pit: the excavated surface is shown whatever the result, the
// report only when the excavation succeeded and wrote it, and with
// MODEL_DISPLAY INCLUDE_DIAGRAM the pit's block model and surface in 3D.
TCommandResult extract(TCommandContext&) {
  const char* s = "EXTRACT";
  // All four files are checked before the options are read, the surface grid first. INPUT_GRID
  // could have gone through models_ready as well, since its key ends in GRID; the output grid
  // could not, because that function names its output a block model.
  if (!Input_File_Exists(s, "INPUT_GRID", "grid") || !models_ready(s, {"INPUT_MODEL"}, "OUTPUT_MODEL") ||
      !Output_File_Named(s, "OUTPUT_GRID", "grid"))
    return TCommandResult::Failed();
  extraction_object extraction = read_extraction();
  // The excavation writes its report to Report_File_2, which has to match the report number 2 in
  // the outputs below.
  const bool ok = extraction.process(Report_File_2);
  TCommandResult result;
  result.Outputs.push_back(TCommandOutput::Grid_File("Excavated Surface", extraction.output_grid));
  // The diagram needs the model and grid the excavation writes, so it is tried only after success;
  // the test of ok comes first and spares the lookup of the switch otherwise.
  if (ok && GetVarBool("MODEL_DISPLAY", "INCLUDE_DIAGRAM", false))
    result.Outputs.push_back(TCommandOutput::Scene_3D(Extraction_Diagram(extraction), "Extraction Diagram",
                                                      GetVarBool("CAGE", "PLOT_CAGE", false)));
  result.Outputs.push_back(TCommandOutput::Report("Extraction Report", 2));
  // The flag is set by hand instead of returning Failed(), because this result keeps its outputs
  // even when the excavation did not succeed.
  result.Success = ok;
  return result;
}

}  // namespace

// Pairs each command constant with its handler. Apart from the two display functions, the code
// above has internal linkage, so a handler missing from this list could not be run from elsewhere.
// A new command needs both its function and a line here.
void Register_Solid_Commands() {
  Register_Command(extract_command, &extract);
  Register_Command(fill_voids_command, &solid_fill_voids_op);
  Register_Command(solid_bh_filter_command, &solid_borehole_filter);
  Register_Command(solid_distance_filter_command, &solid_distance_filter_op);
  Register_Command(tube_filter_command, &tube_filter);
  Register_Command(solid_max_waste_filter_command, &solid_max_waste_op);
  Register_Command(solid_min_ore_filter_command, &solid_min_ore_filter_op);
  Register_Command(solid_min_total_ore_command, &solid_min_total_ore_op);
  Register_Command(solid_stripping_ratio_command, &solid_stripping_ratio_op);
  Register_Command(solid_stripping_filter_command, &solid_stripping_filter);
  Register_Command(solid_resample_command, &solid_resample);
  Register_Command(solid_smooth_command, &solid_smooth_op);
  Register_Command(solid_initialize_command, &solid_initialization_op);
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
