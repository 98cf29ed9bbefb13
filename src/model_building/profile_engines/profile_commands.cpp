/*
 * Binds the profile command numbers to one handler, which gathers the options, runs a profile
 * engine made for that command and turns its pages into command outputs. The engine owns its page
 * until the handler moves it into a document. When the engine fails, the handler returns a failed
 * result and adds no outputs.
 */
#include "model_building/profile_engines/profile_commands.h"

#include <memory>
#include <string>

#include "commands/command_outputs.h"
#include "commands/command_run.h"
#include "maps/commands/plot_document_output.h"
#include "modeling/block/block_modeling_options.h"
#include "model_building/diagram_engine/commands/diagram_options_reader.h"
#include "model_building/profile_engines/commands/profile_options_reader.h"
#include "model_building/profile_engines/profile_engine.h"
#include "model_building/profile_engines/profile_index_map.h"
#include "modeling_tools/commands/block_modeling_options_reader.h"
#include "modeling_tools/commands/gridding_options_reader.h"
#include "modeling/gridding/gridding_dispatcher.h"
#include "plot2d/s2d_object.h"

namespace {

// Section_Builder_Of gives -1 for the five commands listed here, so they carry their own word. The
// others are named after the section command that draws their content: 23 is looked up as 24.
std::string profile_word(TOvCommandType command) {
  if (static_cast<int>(command) == 303) return "Grid";
  if (static_cast<int>(command) == 650) return "Solid Model";
  if (static_cast<int>(command) == 108) return "Dip";
  if (static_cast<int>(command) == 304) return "Grid";
  if (static_cast<int>(command) == 433) return "Striplog";
  return TMake_Section_Object::Kind_Name(static_cast<TOvCommandType>(TMake_Profile_Object::Section_Builder_Of(command)));
}

TCommandResult run_profile(TCommandContext& context) {
  const TDiagram_Options options = Read_Section_Diagram_Options();
  TMake_Profile_Object engine(Read_Gridding_Options(), Read_Block_Modeling_Options(), options,
                              Read_Profile_Options(context.Command, options));
  // Must be set before Process: the dip and grid-list profiles stop with an error when they have
  // no datasheet.
  engine.SuperGrid = context.SuperGrid;
  engine.Go_On_Without_Unit = Missing_Unit_Grid_Question();
  if (!engine.Process(context.Command)) return TCommandResult::Failed();
  const std::string caption = profile_word(context.Command) + " Profile";
  TCommandResult result;
  if (static_cast<int>(context.Command) == 413)
    result.Outputs.push_back(TCommandOutput::Report("Lithology Spatial Filter Statistics", 1));
  // The index map on a document of its own comes first, the pages after it.
  if (engine.Include_Index_Map && engine.Options.section.separate_index_map) {
    Profile_Map_Object map(engine.Options, engine.Profile);
    map.Process();
    result.Outputs.push_back(TCommandOutput::Plot_2D(std::make_unique<TPlotDocumentOutput>(std::move(map.S2D)),
                                                     caption + " Index Map", 1));
  }
  // A series closed as separate documents succeeds with S2D empty, so it adds no page output here.
  if (engine.S2D)
    result.Outputs.push_back(TCommandOutput::Plot_2D(std::make_unique<TPlotDocumentOutput>(std::move(engine.S2D)),
                                                     caption, engine.Exaggeration));
  return result;
}

}  // namespace

void Register_Profile_Commands() {
  // A number added here must also pass Is_Profile_Command, or Process returns false at once and
  // the command fails.
  for (const int command : {23, 78, 108, 167, 303, 304, 353, 413, 433, 485, 650, 694, 725})
    Register_Command(static_cast<TOvCommandType>(command), &run_profile);
}
