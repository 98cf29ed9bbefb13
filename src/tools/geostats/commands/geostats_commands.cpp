/*
 * Connects four datasheet commands to the engines that do their work. Each handler reads its
 * settings by section and key, runs its engine and returns either a failure or a result listing
 * the outputs to present. The trend residuals and vertical panel handlers also change the main
 * window's datasheet, so after a success they repaint it and pass it to Keep_Batch_Datasheet.
 * Register_Geostats_Commands ties the handlers to their command numbers.
 */
#include "tools/geostats/commands/geostats_commands.h"

#include <memory>
#include <string>

#include "commands/command_outputs.h"
#include "commands/command_run.h"
#include "commands/option_reads.h"
#include "database/outfo.h"
#include "datasheet/super_grid.h"
#include "maps/commands/plot_document_output.h"
#include "modeling_tools/commands/gridding_options_reader.h"
#include "modeling/extraction/datasheet_extractors.h"
#include "modeling/gridding/gridding_threads.h"
#include "plot2d/s2d_object.h"
#include "scene3d_output/writer/s3d_object.h"
#include "tools/geostats/trend_residuals.h"
#include "tools/geostats/vario_plex.h"
#include "tools/geostats/vpanel_points.h"

namespace geostats_commands {

using namespace option_reads;

// The columns come from the MAP section and the sampling and output choices from VARIO. The matrix
// settings keep their defaults unless a matrix is asked for.
TVarioPlex_Options read_vario_plex_options() {
  TVarioPlex_Options o;
  o.X_Column = integer("MAP", "X_COLUMN");
  o.Y_Column = integer("MAP", "Y_COLUMN");
  o.Z_Column = integer("MAP", "Z_COLUMN");
  const std::string v = "VARIO";
  o.Automatic_Sampling = flag(v, "AUTOMATIC_SAMPLING");
  o.Spoke_Spacing = real(v, "SPOKE_SPACING");
  o.Spoke_Tolerance = real(v, "SPOKE_TOLERANCE");
  o.Distance_Increment = real(v, "DISTANCE_INCREMENT");
  o.Distance_Tolerance = real(v, "DISTANCE_TOLERANCE");
  o.Cutoff_Distance = real(v, "CUTOFF_DISTANCE");
  o.Pre_Gridded = flag(v, "PRE_GRIDDED");
  o.Edit_Variograms = flag(v, "EDIT_VARIOGRAMS");
  o.Create_Report = flag(v, "CREATE_VARIOGRAM_REPORT");
  o.Create_Matrix = flag(v, "CREATE_VARIOGRAM_MATRIX");
  if (o.Create_Matrix) o.Matrix = Read_Vario_Matrix_Options();
  o.Threads = Gridding_Processor_Count(processors());
  return o;
}

TCommandResult varioplex(TCommandContext&) {
  TVarioPlex engine(read_vario_plex_options());
  // The name has to be set before Process, which writes the report itself.
  engine.Report_Name = Report_File_1;
  if (!engine.Process()) return TCommandResult::Failed();
  TCommandResult result;
  // The options were handed to the engine, which keeps them private, so the flag is read from the
  // settings a second time.
  if (flag("VARIO", "CREATE_VARIOGRAM_REPORT")) result.Outputs.push_back(TCommandOutput::Report("Variogram Report", 1));
  // S2D stays null when no matrix was asked for. The move passes ownership to the output, which
  // outlives the local engine.
  if (engine.S2D)
    result.Outputs.push_back(TCommandOutput::Plot_2D(std::make_unique<TPlotDocumentOutput>(std::move(engine.S2D)),
                                                     "Variogram Matrix", 1));
  return result;
}

TCommandResult trend_residuals(TCommandContext&) {
  const std::string s = "TREND_RESIDUALS";
  TTrend_Residuals_Options o;
  o.X_Column = integer(s, "X_COLUMN");
  o.Y_Column = integer(s, "Y_COLUMN");
  o.Z_Column = integer(s, "Z_COLUMN");
  o.Order = integer(s, "ORDER");
  o.Residuals_Column = integer(s, "RESIDUALS_COLUMN");
  // The points come from the main window's datasheet, so the residuals go
  // back into it.
  TSuperGrid& sheet = Main_Window_Datasheet();
  if (!Trend_Residuals(o, sheet)) return TCommandResult::Failed();
  // Reached only after every residual was written; a failed fit returns above and leaves the
  // sheet's modified state alone.
  sheet.Set_Modified(true);
  // A sheet may have no view, and then there is nothing to repaint.
  if (sheet.View()) sheet.View()->Repaint();
  Keep_Batch_Datasheet(sheet);
  return TCommandResult{};
}

// The report is written straight from the datasheet columns into Report_File_1; the sheet is not
// changed, so no repaint is needed.
TCommandResult trendrep(TCommandContext&) {
  const std::string s = "TRENDREP";
  if (!Trend_Report(integer(s, "X_COLUMN"), integer(s, "Y_COLUMN"), integer(s, "Z_COLUMN"), Report_File_1))
    return TCommandResult::Failed();
  TCommandResult result;
  result.Outputs.push_back(TCommandOutput::Report("Trend Analysis Report", 1));
  return result;
}

TCommandResult v_panels_to_xyzg(TCommandContext&) {
  TVPanel_Points_Options o;
  const std::string v = "V_PANELS";
  // Position alone gives each column its role: the first X, Y, Z, then the second X, Y, Z, then
  // the file column. Two entries swapped would still compile and read the wrong cells.
  o.Columns = {integer(v, "X1_COLUMN"), integer(v, "Y1_COLUMN"), integer(v, "Z1_COLUMN"), integer(v, "X2_COLUMN"),
               integer(v, "Y2_COLUMN"), integer(v, "Z2_COLUMN"), integer(v, "FILE_COLUMN")};
  const std::string i = "IMAGE_SAMPLING";
  o.X_Increment = integer(i, "X_INCREMENT");
  o.Y_Increment = integer(i, "Y_INCREMENT");
  o.Filter = flag(i, "FILTER");
  o.Filter_Color = static_cast<TColor>(integer(i, "FILTER_COLOR"));
  o.Filter_Tolerance = integer(i, "FILTER_TOLERANCE");
  const std::string p = "V_PANELS_TO_XYZG";
  o.Create_Diagram = flag(p, "CREATE_DIAGRAM");
  o.Sphere_Radius = real(p, "SPHERE_RADIUS");
  // The 3D project size comes from Outfo, not from the command's settings, and must be filled in
  // before the engine is built from these options on the next line.
  o.Project_Size_3D = Outfo->Project_Size(Size_3D);
  TVpanel_Particles_To_SuperGrid_And_Diagram engine(o);
  TSuperGrid& sheet = Main_Window_Datasheet();
  if (!engine.Process(sheet)) return TCommandResult::Failed();
  if (sheet.View()) sheet.View()->Repaint();
  Keep_Batch_Datasheet(sheet);
  TCommandResult result;
  // A run without a diagram is still a success: the points are in the sheet and the result simply
  // lists no output.
  if (engine.S3D)
    result.Outputs.push_back(TCommandOutput::Scene_3D(std::move(engine.S3D), "Particles Extracted From Vertical Panels",
                                                      flag("CAGE", "PLOT_CAGE")));
  return result;
}

}  // namespace geostats_commands

// The header declares this function but none of the handlers, so a new handler needs a row here to
// be reached by its command.
void Register_Geostats_Commands() {
  Register_Command(varioplex_command, &geostats_commands::varioplex);
  Register_Command(trend_residuals_command, &geostats_commands::trend_residuals);
  Register_Command(trendrep_command, &geostats_commands::trendrep);
  Register_Command(v_panels_to_xyzg_command, &geostats_commands::v_panels_to_xyzg);
}
