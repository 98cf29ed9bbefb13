#include "diagrams/commands/diagram_commands.h"

#include <memory>
#include <string>

#include "commands/command_outputs.h"
#include "commands/command_run.h"
#include "core/program_variables.h"
#include "diagrams/histogram.h"
#include "diagrams/rose_diagram.h"
#include "diagrams/stereonet.h"
#include "maps/commands/plot_document_output.h"
#include "modeling/extraction/datasheet_shapes.h"
#include "modeling/extraction/stereonet_projection.h"

namespace {

TCommandResult stereonet_result(stereo_object& maker, const std::string& caption) {
  TCommandResult result;
  result.Outputs.push_back(
      TCommandOutput::Plot_2D(std::make_unique<TPlotDocumentOutput>(std::move(maker.S2D)), caption, 1));
  return result;
}

// Command 677: the datasheet's strike and dip (or trend and plunge, or
// rake) columns on a stereonet.
TCommandResult stereonet_from_datasheet(TCommandContext&) {
  stereo_object maker;
  maker.Create();
  const std::string s = "STEREO";
  if (!Extract_Stereonet_Particles(GetVarInt(s, "DATA_TYPE", 1), GetVarInt(s, "STRIKE_COLUMN", 0),
                                   GetVarInt(s, "DIP_COLUMN", 0), GetVarInt(s, "RAKE_COLUMN", 0),
                                   maker.right_hand_rule, maker.equal_area_projection, maker.Particles))
    return TCommandResult::Failed();
  maker.Create_Stereonet_Diagram(false, "StereoNet");
  return stereonet_result(maker, "Stereonet");
}

// Commands 558 and 559: a rose of the datasheet's bearings or of the
// segments between its end-point columns.
template <bool (Rose_Master_Object::*gather)()>
TCommandResult rose_from_datasheet(TCommandContext& context) {
  Rose_Master_Object maker;
  maker.Create();
  maker.SuperGrid = context.SuperGrid;
  if (!(maker.*gather)()) return TCommandResult::Failed();
  TCommandResult result;
  result.Outputs.push_back(
      TCommandOutput::Plot_2D(std::make_unique<TPlotDocumentOutput>(std::move(maker.S2D)), "Rose Diagram", 1));
  return result;
}

// Command 336: the histogram of one datasheet column.
TCommandResult column_histogram(TCommandContext& context) {
  TDataGrid_To_Histogram maker;
  maker.DataGrid = context.SuperGrid;
  if (!maker.Process()) return TCommandResult::Failed();
  TCommandResult result;
  result.Outputs.push_back(
      TCommandOutput::Plot_2D(std::make_unique<TPlotDocumentOutput>(std::move(maker.S2D)), "Histogram", 1));
  return result;
}

// Command 457: one histogram per column of a range of datasheet columns.
TCommandResult column_histograms(TCommandContext& context) {
  TMultiHist maker;
  maker.Create();
  maker.DataGrid = context.SuperGrid;
  maker.Process();
  TCommandResult result;
  result.Outputs.push_back(
      TCommandOutput::Plot_2D(std::make_unique<TPlotDocumentOutput>(std::move(maker.S2D)), "Histograms", 1));
  return result;
}

void project_for_extractors(bool equal_area, double& x, double& y, double azimuth, double dip) {
  Stereonet_Project_Point(equal_area, azimuth, dip, x, y);
}

}  // namespace

void Register_Diagram_Commands() {
  Register_Command(stereo_command, &stereonet_from_datasheet);
  Register_Command(rose_from_azi_command, &rose_from_datasheet<&Rose_Master_Object::rose_diagram_from_bearings>);
  Register_Command(histogram_command, &column_histogram);
  Register_Command(multihist_command, &column_histograms);
  Register_Command(rose_from_xy_command, &rose_from_datasheet<&Rose_Master_Object::rose_diagram_from_endpoints>);
}

void Install_Diagram_Services() { Set_Stereonet_Projection(&project_for_extractors); }
