/*
 * Runs the section and polyline-profile commands and hands their drawings back as plot outputs.
 * Registration ties each command number to one of two runners, which read the options afresh,
 * build an engine, let it draw the page, and wrap the finished document with a caption. The
 * engine's own copy of the options then decides whether a second document, the index map, goes
 * with it. A failed engine run ends the command with no outputs, while a failed index map just
 * leaves the map out.
 */
#include "model_building/section_engines/section_commands.h"

#include <memory>
#include <string>

#include "commands/command_outputs.h"
#include "commands/command_run.h"
#include "maps/commands/plot_document_output.h"
#include "modeling/block/block_modeling_options.h"
#include "model_building/diagram_engine/commands/diagram_options_reader.h"
#include "model_building/section_engines/polyline_profile.h"
#include "model_building/section_engines/section_engine.h"
#include "model_building/section_engines/section_index_map.h"
#include "modeling_tools/commands/block_modeling_options_reader.h"
#include "modeling_tools/commands/gridding_options_reader.h"
#include "modeling/gridding/gridding_dispatcher.h"
#include "plot2d/s2d_object.h"

namespace {

TCommandOutput section_plot_output(std::unique_ptr<S2D_Object> document, const std::string& caption,
                                   double exaggeration) {
  return TCommandOutput::Plot_2D(std::make_unique<TPlotDocumentOutput>(std::move(document)), caption, exaggeration);
}

// A separate index map, when the options ask for one beside the page
// instead of on it.
bool separate_index_map_wanted(const TDiagram_Options& options) {
  // Both flags must be set: include_map alone yields no separate map. The map drawn on the page
  // hangs on append_index_map instead, so one run can give both.
  return options.page.include_map && options.section.separate_index_map;
}

std::unique_ptr<S2D_Object> separate_index_map(bool include_swath, const TDiagram_Options& options) {
  Section_Map_Object map(options);
  map.include_swath = include_swath;
  if (!map.Process()) return nullptr;
  // S2D is a member, so without the explicit move the return would try to copy a unique_ptr and
  // not compile.
  return std::move(map.S2D);
}

// Sections show the page first, then the index map.
TCommandResult run_section(TCommandContext& context) {
  const std::string word = TMake_Section_Object::Kind_Name(context.Command);
  TMake_Section_Object engine(Read_Gridding_Options(), Read_Block_Modeling_Options(), Read_Section_Diagram_Options());
  // Set before Process, which does the whole build in one call.
  engine.SuperGrid = context.SuperGrid;
  engine.Go_On_Without_Unit = Missing_Unit_Grid_Question();
  if (!engine.Process(context.Command)) return TCommandResult::Failed();
  TCommandResult result;
  if (static_cast<int>(context.Command) == 414)
    result.Outputs.push_back(TCommandOutput::Report("Lithology Spatial Filter Statistics", 1));
  // The move empties engine.S2D; what follows reads just engine.Options, which stays valid.
  result.Outputs.push_back(section_plot_output(std::move(engine.S2D), word + " Section", engine.Exaggeration));
  if (separate_index_map_wanted(engine.Options))
    if (std::unique_ptr<S2D_Object> map = separate_index_map(false, engine.Options))
      result.Outputs.push_back(section_plot_output(std::move(map), word + " Section Index Map", 1));
  return result;
}

// Profiles show the index map first, then the page.
TCommandResult run_polyline_profile(TCommandContext& context) {
  const std::string word = TMake_Section_Object::Kind_Name(context.Command);
  TMake_ContProfile engine(Read_Gridding_Options(), Read_Block_Modeling_Options(), Read_Section_Diagram_Options());
  engine.SuperGrid = context.SuperGrid;
  engine.Go_On_Without_Unit = Missing_Unit_Grid_Question();
  if (!engine.Process(context.Command)) return TCommandResult::Failed();
  TCommandResult result;
  if (static_cast<int>(context.Command) == 412)
    result.Outputs.push_back(TCommandOutput::Report("Lithology Spatial Filter Statistics", 1));
  // Unlike a section's map, this one can show the swath, as the profile options ask.
  if (separate_index_map_wanted(engine.Options))
    if (std::unique_ptr<S2D_Object> map = separate_index_map(engine.Options.section.show_profile_swath, engine.Options))
      result.Outputs.push_back(section_plot_output(std::move(map), word + " Profile Index Map", 1));
  result.Outputs.push_back(section_plot_output(std::move(engine.S2D), word + " Profile", engine.Exaggeration));
  return result;
}

}  // namespace

void Register_Section_Commands() {
  // Each number also needs a case in Run_Builder, or the command fails, and in Kind_Name, or its
  // caption lacks the kind: 414 gives "Lithology Section".
  for (const int command : {24, 79, 168, 355, 414, 434, 487, 656, 695, 726})
    Register_Command(static_cast<TOvCommandType>(command), &run_section);
  for (const int command : {22, 77, 166, 352, 412, 432, 484, 649, 693, 724})
    Register_Command(static_cast<TOvCommandType>(command), &run_polyline_profile);
}
