/*
 * Runs the 3D model commands: program variables are read into option structures,
 * TMake_Model_Diagram builds or loads the model, and its scene goes into the command result. The
 * sequence is fixed: output names are checked first, the engine is constructed with the shared
 * options, its Model part is filled in, and only then does Process run. One handler serves the
 * commands and tells them apart by the number in the context, while command 75 reaches it through
 * a wrapper that changes an option for the length of the run.
 */
#include "model_building/model_engines/commands/model_commands.h"

#include <memory>
#include <string>

#include "commands/command_outputs.h"
#include "commands/command_run.h"
#include "core/program_variables.h"
#include "core/project_file_names.h"
#include "modeling/block/block_modeling_options.h"
#include "model_building/diagram_engine/commands/diagram_options_reader.h"
#include "model_building/model_engines/model_diagram.h"
#include "modeling_tools/commands/block_modeling_options_reader.h"
#include "modeling_tools/commands/gridding_options_reader.h"
#include "modeling/extraction/commands/dip_columns_reader.h"
#include "modeling/gridding/gridding_dispatcher.h"
#include "scene3d_output/commands/scene_legend_options_reader.h"
#include "scene3d_output/writer/s3d_object.h"

namespace {

// The files a model command writes under names of its options must be named
// before anything is built, so that a missing name is reported by its option
// and nothing is written.
bool model_outputs_named(std::int32_t command) {
  // The && stops at the first missing name, so the upper grid is asked for before the lower one.
  if (command == 419)
    return Output_File_Named("LITH_ISOPACH_3D", "UPPER_OUTPUT_GRID", "grid") &&
           Output_File_Named("LITH_ISOPACH_3D", "LOWER_OUTPUT_GRID", "grid");
  // The model name matters here only when the model is to be saved; otherwise the command may run
  // without it.
  if (command == 690 && GetVarBool("STRAT_MODEL", "SAVE_MODEL", false))
    return Output_File_Named("STRAT_MODEL", "MODEL_NAME", "block model");
  return true;
}

// The model command's own options, each part for the commands that use it.
TModel_Diagram_Options read_model_diagram_options(std::int32_t command) {
  // Options that do not belong to the command keep the defaults of the structure. The display,
  // voxel, isomesh and colour settings at the top are read for every command.
  TModel_Diagram_Options o;
  o.display_model = GetVarBool("MODEL_DISPLAY", "INCLUDE_DIAGRAM", false);
  const std::string b = "BLOCK_DIAGRAM";
  o.isosurface = GetVarBool(b, "ISOSURFACE", false);
  o.voxel_style = GetVarInt(b, "VOXEL_STYLE", 0);
  o.isomesh = Read_Isomesh_Options();
  o.colours = Read_Colour_Fill_3D();
  switch (command) {
    case 164: o.frac_title = GetVarString("FRAC_MODEL", "TITLE", ""); break;
    case 75:
    case 76:
    case 758: o.colour_title = GetVarString("COLOR_MODEL", "TITLE", ""); break;
    case 113:
    case 627:
    case 644: o.plot_control_points = GetVarBool("GENERIC_SOLID", "PLOT_CONTROL_POINTS", false); break;
    case 409:
      o.new_lith_model = GetVarBool("LITHOMOD", "CREATE_NEW_MODEL", false);
      o.lith_title = GetVarString("LITHOMOD", "GROUP_TITLE", "");
      o.lith_volumetrics = GetVarBool("LITHOMOD", "INCLUDE_VOLUMETRICS", false);
      // The density units and the zero-volume switch only shape the volumetrics, so they are left
      // at their defaults when these are off.
      if (o.lith_volumetrics) {
        o.lith_density_units = GetVarUnits("LITH_TABLE", "DENSITY_UNITS");
        o.zero_volume_lithologies = GetVarBool("LITHOMOD", "INCLUDE_ZERO_VOLUME_LITHOLOGIES", false);
      }
      break;
    case 690:
      o.interpolate_surfaces = GetVarBool("STRATMOD", "INTERPOLATE_SURFACES", false);
      o.all_strata_types = GetVarBool("STRATMOD", "ALL_STRATA_TYPES", false);
      o.save_strat_model = GetVarBool("STRAT_MODEL", "SAVE_MODEL", false);
      // The name is needed in two cases, interpolating the surfaces and saving the model, so
      // either switch makes it be read.
      if (o.interpolate_surfaces || o.save_strat_model) o.strat_model_name = GetVarFileName("STRAT_MODEL", "MODEL_NAME", "");
      o.explode = GetVarBool("STRAT_MODEL", "EXPLODE", false);
      o.explode_offset = GetVarFloat("STRAT_MODEL", "EXPLODE_OFFSET", 0);
      break;
    case 20:
      o.all_aquifers = GetVarBool("AQ_UNITS", "ALL", false);
      o.aquifer = GetVarString("AQ_UNITS", "TRACK", "");
      break;
    case 376: {
      const std::string s = "ISOPACH";
      o.superface = GetVarString(s, "SUPERFACE", "");
      o.subface = GetVarString(s, "SUBFACE", "");
      o.superface_top = GetVarBool(s, "SUPERFACE_TOP", false);
      o.subface_top = GetVarBool(s, "SUBFACE_TOP", false);
      o.filter_negative = GetVarBool(s, "FILTER_NEGATIVE", false);
      break;
    }
    case 419: {
      const std::string s = "LITH_ISOPACH_3D";
      o.lith_isopach_unit = GetVarString(s, "LITH_UNIT", "");
      o.lith_isopach_model = GetVarFileName(s, "MODEL_NAME", "");
      o.lith_isopach_upper_grid = GetVarFileName(s, "UPPER_OUTPUT_GRID", "");
      o.lith_isopach_lower_grid = GetVarFileName(s, "LOWER_OUTPUT_GRID", "");
      break;
    }
    default: break;
  }
  // Unit surfaces carry their volumes and masses; thin units may be left out.
  if (command == 690 || command == 376) o.strat_density_units = GetVarUnits("STRAT_TABLE", "DENSITY_UNITS");
  // The cutoff is read even while the mode is off; the peekaboo flag tells whether it applies.
  if (command == 690 || command == 20 || command == 376) {
    o.peekaboo = GetVarBool("PEEKABOO_MODE", "ACTIVE", false);
    o.peekaboo_cutoff = GetVarFloat("PEEKABOO_MODE", "CUTOFF", 0);
  }
  return o;
}

// Models of values show a value legend: the command sets the legend type
// for them before it reads the legends.
bool shows_value_legend(std::int32_t command) {
  // These are the cave, fracture, I-data, P-data and T-data commands, the same five that the
  // engine draws with Display_Value_Model. A command added to that group there belongs in this
  // list too.
  return command == 58 || command == 164 || command == 350 || command == 482 || command == 722;
}

// Carries one command from its settings to its outputs. A failure at the name check or in Process
// returns a failed result without outputs.
TCommandResult run_model_diagram(TCommandContext& context) {
  const std::int32_t command = static_cast<std::int32_t>(context.Command);
  if (!model_outputs_named(command)) return TCommandResult::Failed();
  TDiagram_Options options = Read_Diagram_Options();
  // The fracture discs are the datasheet's orientations.
  if (command == 113) options.models.discmod_columns = Read_Dip_Columns();
  // The diagram options are handed over at construction, so the dip columns have to be in them
  // before this line.
  TMake_Model_Diagram engine(Read_Gridding_Options(), Read_Block_Modeling_Options(), options);
  engine.Model = read_model_diagram_options(command);
  if (engine.Model.display_model) {
    // The type must be set before the next line, which reads the legend options from the same
    // section.
    if (shows_value_legend(command)) SetVarInt("LEGEND_3D", "3D_LEGEND_TYPE", 0);
    engine.Model.model_legend = Read_Value_Legend_Options("LEGEND_3D");
    engine.Model.idata_legend = Read_Value_Legend_Options("IDATA_LEGEND");
    engine.Model.pdata_legend = Read_Value_Legend_Options("PDATA_LEGEND");
    engine.Model.pattern_legends = Read_Pattern_Legends();
  }
  // The pointer may be null; the engine tests it before it adds control points.
  engine.SuperGrid = context.SuperGrid;
  if (!engine.Process(command)) return TCommandResult::Failed();
  TCommandResult result;
  // The statistics report is listed ahead of the scene, and also when no scene is shown.
  if (command == 409) result.Outputs.push_back(TCommandOutput::Report("Lithology Spatial Filter Statistics", 1));
  // A model that was built but not displayed leaves S3D empty; the command still succeeds, only
  // without a scene output. For command 350 the caption becomes "I-Data Model".
  if (engine.Display_Model && engine.S3D)
    result.Outputs.push_back(TCommandOutput::Scene_3D(std::move(engine.S3D),
                                                      TMake_Model_Diagram::Model_Word(command) + " Model",
                                                      GetVarBool("CAGE", "PLOT_CAGE", false)));
  return result;
}

// Showing the stored rock-colour model must not build a new one, whatever
// the colour model's options say; the option is given back afterwards, also
// when the run fails.
TCommandResult show_colour_model(TCommandContext& context) {
  // The user's setting has to be read before the next line overwrites it.
  const bool new_model = GetVarBool("COLOR_SOLID", "NEW_MODEL", false);
  SetVarBool("COLOR_SOLID", "NEW_MODEL", false);
  // The destructor puts the value back on every way out of the function, including an exception.
  struct TRestore {
    bool value;
    ~TRestore() { SetVarBool("COLOR_SOLID", "NEW_MODEL", value); }
  } restore{new_model};
  // The run finishes before restore is destroyed, so the whole of it sees NEW_MODEL as false.
  return run_model_diagram(context);
}

}  // namespace

void Register_Model_Commands() {
  // Command 75 is left out of the list because it needs the wrapper registered below; registered
  // with the plain handler it would follow the user's NEW_MODEL setting.
  for (const int command : {20, 58, 76, 113, 164, 350, 376, 409, 419, 482, 627, 644, 690, 722, 758})
    Register_Command(static_cast<TOvCommandType>(command), &run_model_diagram);
  Register_Command(static_cast<TOvCommandType>(75), &show_colour_model);
}
