/*
 * Connects the diagram commands to the classes that build the diagrams. A handler reads its
 * settings from the program variables, takes the datasheet from the command context or its input
 * from a file or the project's boreholes, runs the maker and moves the finished document into the
 * command's result. A maker that reports failure ends the command with TCommandResult::Failed, and
 * no output is passed on. Register_Diagram_Commands ties the handlers to their command numbers,
 * and Install_Diagram_Services supplies the stereonet projection to the extraction code.
 */
#include "diagrams/commands/diagram_commands.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "commands/command_outputs.h"
#include "commands/command_run.h"
#include "core/angles.h"
#include "core/composite_options.h"
#include "core/program_variables.h"
#include "core/project_file_names.h"
#include "core/ranges.h"
#include "core/stream_lists.h"
#include "core/zardoz.h"
#include "diagrams/commands/diagram_options_readers.h"
#include "diagrams/histogram.h"
#include "database/dm.h"
#include "diagrams/production_3d.h"
#include "maps/commands/map_border_reader.h"
#include "scene3d_output/writer/s3d_object.h"
#include "diagrams/production_map.h"
#include "diagrams/production_wells.h"
#include "diagrams/rose_diagram.h"
#include "diagrams/stereonet.h"
#include "diagrams/stereonet_control.h"
#include "maps/commands/plot_document_output.h"
#include "maps/commands/map_layer_options_reader.h"
#include "maps/point_map.h"
#include "modeling/extraction/datasheet_shapes.h"
#include "modeling/extraction/panel_and_grid_points.h"
#include "modeling/block/solid_operations.h"
#include "modeling/extraction/stereonet_projection.h"
#include "modeling/gridding/grid_statistics.h"

namespace {

// Takes the document out of the maker, which holds none afterwards, so this has to be the last
// step after all drawing into maker.S2D.
TCommandResult stereonet_result(stereo_object& maker, const std::string& caption) {
  TCommandResult result;
  result.Outputs.push_back(
      TCommandOutput::Plot_2D(std::make_unique<TPlotDocumentOutput>(std::move(maker.S2D)), caption, 1));
  return result;
}

// Command 677: the datasheet's strike and dip (or trend and plunge, or
// rake) columns on a stereonet.
TCommandResult stereonet_from_datasheet(TCommandContext& context) {
  stereo_object maker;
  maker.Create(Read_Stereonet_Options());
  const std::string s = "STEREO";
  const std::int32_t data_type = GetVarInt(s, "DATA_TYPE", 1), strike_column = GetVarInt(s, "STRIKE_COLUMN", 0);
  const std::int32_t dip_column = GetVarInt(s, "DIP_COLUMN", 0), rake_column = GetVarInt(s, "RAKE_COLUMN", 0);
  // Great circles are drawn either all in one line style or in the style named by a datasheet
  // column; only the setting that applies is read.
  TGreat_Circle_Lines lines;
  lines.Fixed_Style = GetVarBool(s, "GREAT_CIRCLE_STYLE", false);
  if (lines.Fixed_Style)
    lines.Line = GetVarLineType(s, "GREAT_CIRCLE_LTYPE");
  else
    lines.Line_Column = GetVarInt(s, "GREAT_CIRCLE_LTYPE_COLUMN", 0);
  // The right-hand rule and the projection are taken from the maker, which Create has just filled,
  // so that the points are projected in the same way as the net they are drawn on.
  if (!Extract_Stereonet_Particles(data_type, strike_column, dip_column, rake_column, maker.right_hand_rule,
                                   maker.equal_area_projection, lines, maker.Particles))
    return TCommandResult::Failed();
  maker.Create_Stereonet_Diagram(false, "StereoNet");
  // The data points themselves, as the point-map options draw symbols and
  // labels of datasheet rows, placed at their poles on the net.
  const bool symbols = GetVarBool("SYMAP", "PLOT_SYMBOLS", false);
  const bool labels = GetVarBool("RADLAB", "PLOT_LABELS", false);
  // Symbols and labels come from datasheet rows, so without a sheet the net is still produced,
  // only without them. This step follows Create_Stereonet_Diagram because it adds to the document
  // that call has made, on its "Points" layer.
  if ((symbols || labels) && context.SuperGrid) {
    TPointMap points(Read_Point_Map_Options());
    points.create_symbol_map(maker.Particles, *context.SuperGrid, *maker.S2D, maker.S2D->Layer_Number("Points"), true,
                             0, 1000, 0, 1000, symbols, labels);
  }
  return stereonet_result(maker, "Stereonet");
}

// Commands 558 and 559: a rose of the datasheet's bearings or of the
// segments between its end-point columns.
template <bool (Rose_Master_Object::*gather)()>
TCommandResult rose_from_datasheet(TCommandContext& context) {
  // The gathering method is a template argument, not a parameter, so each use of the template is a
  // plain function with the signature Register_Command takes. Bearings and end points then differ
  // only in that one call.
  Rose_Master_Object maker;
  maker.Create(Read_Rose_Options());
  // The sheet has to be set before the gathering method runs, since that method receives no
  // arguments and can find its data only through the maker.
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
  maker.input_column = GetVarInt("HISTOGRAM", "INPUT_COLUMN", 0);
  maker.Options = Read_Histogram_Options();
  if (!maker.Process()) return TCommandResult::Failed();
  TCommandResult result;
  result.Outputs.push_back(
      TCommandOutput::Plot_2D(std::make_unique<TPlotDocumentOutput>(std::move(maker.S2D)), "Histogram", 1));
  return result;
}

// Command 457: one histogram per column of a range of datasheet columns.
TCommandResult column_histograms(TCommandContext& context) {
  // All the histograms go into the one document of the maker, so the command yields a single
  // output however many columns are in the range.
  TMultiHist maker;
  maker.Create(Read_MultiHist_Options());
  maker.DataGrid = context.SuperGrid;
  maker.Process();
  TCommandResult result;
  result.Outputs.push_back(
      TCommandOutput::Plot_2D(std::make_unique<TPlotDocumentOutput>(std::move(maker.S2D)), "Histograms", 1));
  return result;
}

// The histogram chart of values gathered from a file; a file without a value
// to count says so instead of ending without a word.
TCommandResult values_histogram(const std::vector<double>& values, const std::string& file_name,
                                const std::string& caption) {
  // Checked before any chart is made. Only the file's name without its folder goes into the
  // message.
  if (values.empty()) {
    Zardoz_Error(std::filesystem::path(file_name).filename().string() + " holds no value to count.");
    return TCommandResult::Failed();
  }
  Zardoz_Show_Line("Creating histogram...");
  TRealList list;
  for (const double v : values) list.Add(v);
  // The chart may come back null even though there are values, and that too ends the command as
  // failed, before an empty document could be wrapped as output.
  std::unique_ptr<S2D_Object> chart = Histogram_Chart(list, Read_Histogram_Options());
  if (!chart) return TCommandResult::Failed();
  TCommandResult result;
  result.Outputs.push_back(
      TCommandOutput::Plot_2D(std::make_unique<TPlotDocumentOutput>(std::move(chart)), caption, 1));
  return result;
}

// Command 293: the node values, slopes, aspects or strikes of a grid.
TCommandResult grid_histogram(TCommandContext&) {
  const char* s = "GRID_HISTOGRAM";
  // The file is checked first, with "grid" as the word for it, so that a missing input ends the
  // command before any reading starts.
  if (!Input_File_Exists(s, "INPUT_FILE", "grid")) return TCommandResult::Failed();
  const std::string grid = GetVarFileName(s, "INPUT_FILE", "");
  std::vector<double> values;
  // DATA_TYPE selects which quantity of the grid is gathered, with 0 taken when the setting is
  // missing. A failed reading ends here, while a grid that reads well but gives no values is
  // reported by values_histogram.
  if (!Grid_Histogram_Values(grid, GetVarInt(s, "DATA_TYPE", 0), values)) return TCommandResult::Failed();
  return values_histogram(values, grid, "Grid Histogram");
}

// Command 636: the defined voxel values of a block model.
TCommandResult solid_histogram(TCommandContext&) {
  const char* s = "SOLID_HISTOGRAM";
  if (!Input_File_Exists(s, "INPUT_FILE", "block model")) return TCommandResult::Failed();
  const std::string model = GetVarFileName(s, "INPUT_FILE", "");
  std::vector<double> values;
  // As with the grid, false means that the model could not be evaluated, and an empty list is left
  // for values_histogram to report.
  if (!Solid_Histogram_Values(model, values)) return TCommandResult::Failed();
  return values_histogram(values, model, "Histogram");
}

// Shared by the graph, the map and the 3D command, so all three read the same columns from the
// PRODUCTION section. A missing setting reads as 0.
TProduction_Columns production_columns() {
  const std::string s = "PRODUCTION";
  TProduction_Columns c;
  c.Year = GetVarInt(s, "YEAR_COLUMN", 0);
  c.Month = GetVarInt(s, "MONTH_COLUMN", 0);
  c.Days = GetVarInt(s, "DAYS_COLUMN", 0);
  c.Oil = GetVarInt(s, "OIL_COLUMN", 0);
  c.Gravity = GetVarInt(s, "GRAVITY_COLUMN", 0);
  c.Gas = GetVarInt(s, "GAS_COLUMN", 0);
  c.BTU = GetVarInt(s, "BTU_COLUMN", 0);
  c.Water = GetVarInt(s, "WATER_COLUMN", 0);
  c.BOE_Conversion_Factor = GetVarFloat(s, "BOE_CONVERSION_FACTOR", 0);
  return c;
}

// Command 515: the stacked production graph of the datasheet's well.
TCommandResult production_graph(TCommandContext& context) {
  // The maker takes the sheet by reference, so a missing one has to be caught before it is
  // dereferenced.
  if (!context.SuperGrid) return TCommandResult::Failed();
  TGU_One_Well_Production_Graph maker(production_columns(), Read_Production_Graph_Options());
  if (!maker.Process(*context.SuperGrid)) return TCommandResult::Failed();
  TCommandResult result;
  result.Outputs.push_back(TCommandOutput::Plot_2D(std::make_unique<TPlotDocumentOutput>(std::move(maker.S2D)),
                                                   "Production Graph", 1));
  return result;
}

// Command 516: the production graph of every well of the datasheet below
// its position on a map.
TCommandResult production_map(TCommandContext& context) {
  if (!context.SuperGrid) return TCommandResult::Failed();
  // Two sections are read: PRODUCTION holds what the production commands have in common, such as
  // the well's file and position columns, and PRODUCTION_MAP what concerns only the placing and
  // look of the small graphs.
  const std::string s = "PRODUCTION", m = "PRODUCTION_MAP";
  TProductionMapOptions o;
  o.Columns = production_columns();
  o.Graph = Read_Production_Graph_Options();
  o.File_Column = GetVarInt(s, "FILE_COLUMN", 0);
  o.X_Column = GetVarInt(s, "X_COLUMN", 0);
  o.Y_Column = GetVarInt(s, "Y_COLUMN", 0);
  o.X_Offset_Column = GetVarInt(m, "X_OFFSET_COLUMN", 0);
  o.Y_Offset_Column = GetVarInt(m, "Y_OFFSET_COLUMN", 0);
  o.Width = GetVarFloat(m, "WIDTH", 0);
  o.Height = GetVarFloat(m, "HEIGHT", 0);
  o.Offset = GetVarFloat(m, "OFFSET", 0);
  o.Opacity = GetVarInt(m, "OPACITY", 0);
  o.Background_Color = static_cast<TColor>(GetVarInt(m, "BACKGROUND_COLOR", 0));
  // Without an open project database the units stay undefined instead of dm being followed through
  // a null pointer.
  o.Output_XY_Units = dm ? dm->OutXYUnits() : Units_Undefined;
  o.Output_Z_Units = dm ? dm->OutZUnits() : Units_Undefined;
  o.Project_Size = Diagram_Project_Size_2D();
  o.Border = Read_Map_Border();
  TGU_Production_Map tool(*context.SuperGrid, o);
  // Success alone is not enough: the document is tested as well, because the output below is built
  // around it.
  if (!tool.Process() || !tool.S2D) return TCommandResult::Failed();
  TCommandResult result;
  result.Outputs.push_back(
      TCommandOutput::Plot_2D(std::make_unique<TPlotDocumentOutput>(std::move(tool.S2D)), "Production Map", 1));
  return result;
}

// Command 514: every well of the datasheet as a stack of discs in 3D.
TCommandResult production_3d(TCommandContext& context) {
  if (!context.SuperGrid) return TCommandResult::Failed();
  const std::string s = "PRODUCTION", p = "PRODUCTION_3D";
  TProduction3D_Options o;
  o.Columns = production_columns();
  o.File_Column = GetVarInt(s, "FILE_COLUMN", 0);
  o.X_Column = GetVarInt(s, "X_COLUMN", 0);
  o.Y_Column = GetVarInt(s, "Y_COLUMN", 0);
  // The dates are read only for a manual range. Otherwise the options keep their own initial
  // values, and dates left over in the settings have no effect.
  o.Manual_X_Range = GetVarBool(s, "MANUAL_X_RANGE", false);
  if (o.Manual_X_Range) {
    o.Starting_Date = GetVarDate(s, "STARTING_DATE", 0);
    o.Ending_Date = GetVarDate(s, "ENDING_DATE", 0);
  }
  o.Graph_Type = GetVarInt(p, "GRAPH_TYPE", 0);
  o.Base_Elevation = GetVarFloat(p, "BASE_ELEVATION", 0);
  o.Max_Radius = GetVarFloat(p, "MAX_RADIUS", 0);
  o.Max_Height = GetVarFloat(p, "MAX_HEIGHT", 0);
  o.Monochrome = GetVarBool(p, "MONOCHROME", false);
  // The colour, like the title font below, is read only when its switch is on, so the options keep
  // their initial value otherwise.
  if (o.Monochrome) o.Monochrome_Color = static_cast<TColor>(GetVarInt(p, "MONOCHROME_COLOR", 0));
  o.Plot_Title = GetVarBool(p, "PLOT_TITLE", false);
  if (o.Plot_Title) o.Title_Font = GetVarFont3D(p, "TITLE_FONT");
  o.Axis_Radius = GetVarFloat(p, "AXIS_RADIUS", 0);
  o.Axis_Color = static_cast<TColor>(GetVarInt(p, "AXIS_COLOR", 0));
  o.Output_XY_Units = dm ? dm->OutXYUnits() : Units_Undefined;
  TGU_Production_3D tool(*context.SuperGrid, o);
  // The scene is tested besides the result, since it is moved into the output and an empty one
  // would be passed on as a finished scene.
  if (!tool.Process() || !tool.S3D) return TCommandResult::Failed();
  TCommandResult result;
  result.Outputs.push_back(TCommandOutput::Scene_3D(std::move(tool.S3D), "Production", false));
  return result;
}

// Command 277: the poles of a grid surface, one per node, on a stereonet
// titled with the grid's name.
TCommandResult stereonet_from_grid(TCommandContext&) {
  stereo_object maker;
  maker.Create(Read_Stereonet_Options());
  const std::string grid = GetVarFileName("GRID_2_STEREONET", "INPUT_GRID", "");
  TParticles nodes;
  if (!Extract_Grid_Stereonet_Particles(grid, false, false, 0, nodes)) return TCommandResult::Failed();
  // These two replace what Create took from the STEREO settings. Those settings describe datasheet
  // columns, whereas here the angles come from the grid in one fixed form.
  maker.data_type = 1;
  maker.right_hand_rule = false;
  // The extractor gives each node's slope and downslope azimuth in degrees;
  // the net takes the pole of that plane in radians: its trend opposite the
  // dip direction and its angle from the centre equal to the dip.
  const LType line = GetVarLineType("STEREO", "GREAT_CIRCLE_LTYPE");
  // The maker's own list is filled from scratch with projected poles; the extracted nodes stay in
  // their separate list and still hold degrees.
  maker.Particles.Initialize(Stereonet_Particles);
  for (std::int32_t n = 0; n < nodes.Population; ++n) {
    const double slope = nodes.Dip1.Dat[static_cast<std::size_t>(n)];
    const double aspect = nodes.Azi1.Dat[static_cast<std::size_t>(n)];
    // A node without a slope or an aspect has no plane and therefore no pole. It is skipped, so
    // the net may hold fewer points than the grid has nodes.
    if (Is_No_Data(slope) || Is_No_Data(aspect)) continue;
    TParticle p{};
    // The number comes from the node's place in the extracted list and not from the count of
    // poles, so skipped nodes leave gaps: if the second of three is skipped, the poles are
    // numbered 1 and 3.
    p.ID = n + 1;
    // A facet dipping 30 degrees towards 270 gives 450, which normalises to 90: its pole trends
    // east, at 1.571 radians, with an angle of 0.524 radians from the centre. The turn by 180 has
    // to come before normalising, or the sum could leave the circle's range again.
    double trend = aspect + 180;
    Normalize_Azimuth(trend);
    p.Azi1 = trend * Radians_Per_Degree;
    p.Dip1 = slope * Radians_Per_Degree;
    // The position on the net is computed here from the angles in radians, with the projection the
    // maker will use for the net. Passing degrees, or the other projection, would put the poles in
    // the wrong places.
    Stereonet_Project_Point(maker.equal_area_projection, p.Azi1, p.Dip1, p.X3, p.Y3);
    // All the poles carry the colour, width and style of the one great circle line type, since a
    // grid has no column to take them from.
    p.Color = static_cast<std::int32_t>(line.color);
    p.Thickness = line.width;
    p.Style = static_cast<std::int32_t>(line.style);
    maker.Particles.Add(p);
  }
  // Closes the list once the last pole is in, so it has to stand between the loop and the drawing.
  if (!maker.Particles.Finalize(1, false)) return TCommandResult::Failed();
  maker.Create_Stereonet_Diagram(false, std::filesystem::path(grid).filename().string());
  return stereonet_result(maker, "Stereonet");
}

// Command 274: the fabric of a grid surface as a rose of dip directions or
// strikes of its steeper facets.
TCommandResult rose_from_grid(TCommandContext&) {
  if (!Input_File_Exists("GRID_2_ROSE", "INPUT_GRID", "grid")) return TCommandResult::Failed();
  Rose_Master_Object maker;
  maker.Create(Read_Rose_Options());
  // The grid, the choice between dip direction and strike, and the least slope to count go in as
  // arguments; a missing slope setting reads as 0.
  if (!maker.rose_diagram_from_grid(GetVarFileName("GRID_2_ROSE", "INPUT_GRID", ""),
                                    GetVarBool("GRID_2_ROSE", "DIP_DIRECTION", false),
                                    GetVarFloat("GRID_2_ROSE", "MINIMUM_SLOPE", 0)))
    return TCommandResult::Failed();
  TCommandResult result;
  result.Outputs.push_back(
      TCommandOutput::Plot_2D(std::make_unique<TPlotDocumentOutput>(std::move(maker.S2D)), "Rose Diagram", 1));
  return result;
}

// Commands 439 and 678: the fracture poles of the project's boreholes on
// one stereonet, or on small nets at the borehole collars.
TCommandResult stereonet_from_logs(TCommandContext&) {
  Stereonet_Control_Object maker;
  maker.Create(Read_Stereonet_Options());
  maker.lognet = Read_Log_Stereonet_Options();
  if (!maker.Stereonet_From_Logs()) return TCommandResult::Failed();
  // The control object is itself a stereo_object, so the single net leaves through its S2D like
  // the nets of the other commands.
  return stereonet_result(maker, "Stereonet");
}

// Differs from the single net in its additional map options and in its result: the document passed
// on is S2D_Map and not S2D, which is why stereonet_result cannot be used here.
TCommandResult stereonet_map_from_logs(TCommandContext&) {
  Stereonet_Control_Object maker;
  maker.Create(Read_Stereonet_Options());
  maker.lognet = Read_Log_Stereonet_Options();
  maker.map_options = Read_Stereonet_Map_Options();
  if (!maker.Stereonet_Map_From_Logs()) return TCommandResult::Failed();
  TCommandResult result;
  result.Outputs.push_back(
      TCommandOutput::Plot_2D(std::make_unique<TPlotDocumentOutput>(std::move(maker.S2D_Map)), "Stereonet Map", 1));
  return result;
}

// Commands 438 and 560: the fracture azimuths of the project's boreholes as
// one rose, or as small roses at the borehole collars.
TCommandResult rose_from_logs(TCommandContext&) {
  Rose_Master_Object maker;
  maker.Create(Read_Rose_Options());
  // The bearings come from the project's logs, so neither a datasheet nor an input file is asked
  // for.
  if (!maker.rose_diagram_from_logs()) return TCommandResult::Failed();
  TCommandResult result;
  result.Outputs.push_back(
      TCommandOutput::Plot_2D(std::make_unique<TPlotDocumentOutput>(std::move(maker.S2D)), "Rose Diagram", 1));
  return result;
}

// The rose counterpart of the stereonet map: the finished map is in S2D_Map, and the maker's S2D
// is not passed on.
TCommandResult rose_map_from_logs(TCommandContext&) {
  Rose_Master_Object maker;
  maker.Create(Read_Rose_Options());
  maker.map_options = Read_Rose_Map_Options();
  if (!maker.rose_map()) return TCommandResult::Failed();
  TCommandResult result;
  result.Outputs.push_back(TCommandOutput::Plot_2D(std::make_unique<TPlotDocumentOutput>(std::move(maker.S2D_Map)),
                                                   "Rose Diagram Map", 1));
  return result;
}

// Adapts the order of arguments: the extraction code passes the results x and y first,
// Stereonet_Project_Point takes them last. All four are doubles, so a mix-up would compile without
// complaint and put points in wrong places. The angles are handed on unchanged and must already be
// in radians.
void project_for_extractors(bool equal_area, double& x, double& y, double azimuth, double dip) {
  Stereonet_Project_Point(equal_area, azimuth, dip, x, y);
}

}  // namespace

// Takes over the plot and wraps it as the single output of a successful command. The plot is not
// tested here, so a caller whose maker can fail has to do that first.
TCommandResult Diagram_Plot_Result(std::unique_ptr<S2D_Object> plot, const std::string& caption) {
  TCommandResult result;
  result.Outputs.push_back(TCommandOutput::Plot_2D(std::make_unique<TPlotDocumentOutput>(std::move(plot)), caption, 1));
  return result;
}

// The diagram families with handlers elsewhere register themselves first, then the handlers above
// are added one by one. A new handler in this namespace cannot be reached until it has a line
// here.
void Register_Diagram_Commands() {
  Register_Hydrochem_Commands();
  Register_Scattergram_Commands();
  Register_Ternary_Commands();
  Register_Hydrograph_Commands();
  Register_Sphere_Commands();
  Register_Command(stereo_command, &stereonet_from_datasheet);
  Register_Command(grid_2_stereonet_command, &stereonet_from_grid);
  Register_Command(grid_2_rose_command, &rose_from_grid);
  // Instantiates the shared rose handler for bearings; the end-point version further down differs
  // only in the method named.
  Register_Command(rose_from_azi_command, &rose_from_datasheet<&Rose_Master_Object::rose_diagram_from_bearings>);
  Register_Command(histogram_command, &column_histogram);
  Register_Command(multihist_command, &column_histograms);
  Register_Command(grid_histogram_command, &grid_histogram);
  Register_Command(solid_histogram_command, &solid_histogram);
  Register_Command(production_command, &production_graph);
  Register_Command(production_map_command, &production_map);
  Register_Command(production_3d_command, &production_3d);
  Register_Command(rose_from_xy_command, &rose_from_datasheet<&Rose_Master_Object::rose_diagram_from_endpoints>);
  Register_Command(logs2stereonet_command, &stereonet_from_logs);
  Register_Command(stereonet_map_command, &stereonet_map_from_logs);
  Register_Command(logs2rose_command, &rose_from_logs);
  Register_Command(rose_map_command, &rose_map_from_logs);
}

// Hands the projection to the extraction code as a function pointer. It has to run before a
// command extracts stereonet points through that hook; registering the commands does not do it.
void Install_Diagram_Services() { Set_Stereonet_Projection(&project_for_extractors); }
