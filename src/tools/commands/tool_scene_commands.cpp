/*
 * Connects the scene-making datasheet commands to the tools that do the work. A typical handler
 * reads its settings from the program variables into an options structure, builds a tool from them
 * (often together with the datasheet in the context), runs Process, and moves the finished scene,
 * plot or listing into a TCommandResult. The options have to be complete before the tool is built,
 * and its output is picked up after Process has succeeded. Settings that several commands share
 * come from common readers, so a change in one of those reaches all of its callers. The globals dm
 * and Outfo supply output units and project dimensions and may be null.
 * Register_Tool_Scene_Commands at the end ties command identifiers to the handlers.
 */
#include "tools/commands/tool_scene_commands.h"

#include <initializer_list>
#include <memory>
#include <string>

#include "commands/command_outputs.h"
#include "commands/command_run.h"
#include "commands/report_sheet.h"
#include "core/composite_options.h"
#include "core/program_variables.h"
#include "core/project_file_names.h"
#include "database/dm.h"
#include "database/outfo.h"
#include "datasheet/super_grid.h"
#include "maps/commands/map_border_reader.h"
#include "maps/commands/plot_document_output.h"
#include "modeling/block/commands/solid_size_reader.h"
#include "modeling/block/solid.h"
#include "modeling/block/solid_dimensions.h"
#include "modeling_tools/commands/solid_commands.h"
#include "modeling/extraction/commands/dip_columns_reader.h"
#include "modeling/search/fault_triangles.h"
#include "plot2d/s2d_object.h"
#include "scene3d_output/commands/scene_legend_options_reader.h"
#include "scene3d_output/writer/s3d_object.h"
#include "tools/scenes/contour_surfaces.h"
#include "tools/scenes/dip_ribbons.h"
#include "tools/scenes/drill_path.h"
#include "tools/scenes/fault_models.h"
#include "tools/scenes/geosteering.h"
#include "tools/scenes/object_tools.h"
#include "tools/scenes/oriented_symbols.h"
#include "tools/scenes/scene_montage.h"
#include "tools/scenes/survey_traverses.h"
#include "tools/scenes/well_path.h"

namespace {

// Both units fall back to Units_Undefined when there is no dm, so the option readers can call this
// without testing for it first.
TSceneToolUnits output_units() {
  TSceneToolUnits units;
  units.Output_XY_Units = dm ? dm->OutXYUnits() : Units_Undefined;
  units.Output_Z_Units = dm ? dm->OutZUnits() : Units_Undefined;
  return units;
}

// The tool's scene under its caption, with the reference cage when the
// cage options ask for it and the tool shows one.
TCommandResult shown_scene(TGU_SceneTool& tool, const char* caption, bool with_cage = true) {
  // Process has to run before S3D is looked at. A tool that reports success but leaves no scene is
  // treated as a failure too, so an empty output never reaches the result.
  if (!tool.Process() || !tool.S3D) return TCommandResult::Failed();
  TCommandResult result;
  // The move takes the scene out of the tool, so the tool must not be asked for it again. Because
  // with_cage is tested first, PLOT_CAGE is not even read for a tool that passes false.
  result.Outputs.push_back(TCommandOutput::Scene_3D(std::move(tool.S3D), caption,
                                                    with_cage && GetVarBool("CAGE", "PLOT_CAGE", false)));
  return result;
}

// Column numbers default to 0 when the variable gives nothing. The number is handed on as it is,
// with no check here against the width of the sheet.
std::int32_t column(const std::string& section, const std::string& key) { return GetVarInt(section, key, 0); }

// The pattern of the simple handlers: without a datasheet the command fails before any variable is
// read, otherwise the options are filled, the tool is built on the sheet, and shown_scene runs it
// and wraps the scene.
TCommandResult tubes(TCommandContext& context) {
  if (!context.SuperGrid) return TCommandResult::Failed();
  const std::string s = "TUBES";
  TTubesOptions o;
  o.ID_Column = column(s, "ID_COLUMN");
  o.Color_Column = column(s, "COLOR_COLUMN");
  o.X1_Column = column(s, "X1_COLUMN");
  o.Y1_Column = column(s, "Y1_COLUMN");
  o.Z1_Column = column(s, "Z1_COLUMN");
  o.X2_Column = column(s, "X2_COLUMN");
  o.Y2_Column = column(s, "Y2_COLUMN");
  o.Z2_Column = column(s, "Z2_COLUMN");
  o.Radius_Column = column(s, "RADIUS_COLUMN");
  o.Group_Name = GetVarString(s, "GROUP_NAME", "");
  o.Units = output_units();
  TGU_Cylinders tool(*context.SuperGrid, o);
  return shown_scene(tool, "Tubes");
}

// Serves both tank commands. A horizontal tank is given by two plan points, X1/Y1 and X2/Y2, at
// one Z; a vertical tank by a single X/Y with a height. The fields of the other kind keep their
// defaults, so a tool must not rely on them.
TTanksOptions tank_options(const std::string& s, bool horizontal) {
  TTanksOptions o;
  o.ID_Column = column(s, "ID_COLUMN");
  o.X1_Column = column(s, horizontal ? "X1_COLUMN" : "X_COLUMN");
  o.Y1_Column = column(s, horizontal ? "Y1_COLUMN" : "Y_COLUMN");
  if (horizontal) {
    o.X2_Column = column(s, "X2_COLUMN");
    o.Y2_Column = column(s, "Y2_COLUMN");
  } else {
    o.Height_Column = column(s, "HEIGHT_COLUMN");
  }
  o.Z_Column = column(s, "Z_COLUMN");
  o.Radius_Column = column(s, "RADIUS_COLUMN");
  o.Offset_Column = column(s, "OFFSET_COLUMN");
  o.Color_Column = column(s, "COLOR_COLUMN");
  o.Plot_Labels = GetVarBool(s, "PLOT_LABELS", false);
  // The font is read only when labels are wanted; otherwise the structure keeps its default font.
  // The same switch-then-detail order is used for the other optional settings below.
  if (o.Plot_Labels) o.Font = GetVarFont3D(s, "FONT");
  o.Group_Name = GetVarString(s, "GROUP_NAME", "");
  o.Units = output_units();
  return o;
}

TCommandResult h_tanks(TCommandContext& context) {
  if (!context.SuperGrid) return TCommandResult::Failed();
  TGU_HorTanks tool(*context.SuperGrid, tank_options("H_TANKS", true));
  return shown_scene(tool, "Horizontal Tanks Diagram");
}

TCommandResult v_tanks(TCommandContext& context) {
  if (!context.SuperGrid) return TCommandResult::Failed();
  TGU_VertTanks tool(*context.SuperGrid, tank_options("V_TANKS", false));
  return shown_scene(tool, "Vertical Tanks Diagram");
}

// Reads what the two panel commands have in common. The elevations differ between them, so each
// caller adds its own Z columns afterwards. The corner count must fit the X_Column and Y_Column
// arrays, as it is not checked here.
TPanelsOptions panel_options(const std::string& s, int corners) {
  TPanelsOptions o;
  o.Name_Column = column(s, "NAME_COLUMN");
  o.File_Column = column(s, "FILE_COLUMN");
  // The arrays count from 0 and the variable names from 1: k = 0 reads X1_COLUMN and Y1_COLUMN,
  // and with four corners k = 3 reads X4_COLUMN and Y4_COLUMN.
  for (int k = 0; k < corners; ++k) {
    o.X_Column[k] = column(s, "X" + std::to_string(k + 1) + "_COLUMN");
    o.Y_Column[k] = column(s, "Y" + std::to_string(k + 1) + "_COLUMN");
  }
  o.Transparent = GetVarBool(s, "TRANSPARENT", false);
  if (o.Transparent) o.Transparent_Color = static_cast<TColor>(GetVarInt(s, "TRANSPARENT_COLOR", 0));
  o.Group_Name = GetVarString(s, "GROUP_NAME", "");
  o.Units = output_units();
  return o;
}

TCommandResult h_panels(TCommandContext& context) {
  if (!context.SuperGrid) return TCommandResult::Failed();
  TPanelsOptions o = panel_options("H_PANELS", 4);
  // A horizontal panel has four plan corners that share one elevation, so a single Z column
  // completes the options.
  o.Z_Column = column("H_PANELS", "Z_COLUMN");
  TGU_HorPanels tool(*context.SuperGrid, o);
  return shown_scene(tool, "Horizontal Panels");
}

TCommandResult v_panels(TCommandContext& context) {
  if (!context.SuperGrid) return TCommandResult::Failed();
  // A vertical panel needs only two plan points, the ends of its trace, because the Z1 and Z2
  // columns give its vertical extent. The X and Y entries for corners 3 and 4 stay at their
  // defaults.
  TPanelsOptions o = panel_options("V_PANELS", 2);
  o.Z1_Column = column("V_PANELS", "Z1_COLUMN");
  o.Z2_Column = column("V_PANELS", "Z2_COLUMN");
  TGU_VertPanels tool(*context.SuperGrid, o);
  return shown_scene(tool, "Vertical Panels");
}

TCommandResult image_cubes(TCommandContext& context) {
  if (!context.SuperGrid) return TCommandResult::Failed();
  const std::string s = "PICCUBE";
  TImageCubesOptions o;
  o.Title_Column = column(s, "TITLE_COLUMN");
  o.X_Column = column(s, "X_COLUMN");
  o.Y_Column = column(s, "Y_COLUMN");
  o.Z_Column = column(s, "Z_COLUMN");
  o.Fixed_Dimensions = GetVarBool(s, "FIXED_DIMENSIONS", false);
  // Either one set of dimensions holds for the whole sheet, or each row brings its own through
  // three columns. Only the chosen set is filled, so the tool has to look at Fixed_Dimensions
  // before using either.
  if (o.Fixed_Dimensions) {
    o.Width = GetVarFloat(s, "WIDTH", 0);
    o.Depth = GetVarFloat(s, "DEPTH", 0);
    o.Height = GetVarFloat(s, "HEIGHT", 0);
  } else {
    o.Width_Column = column(s, "WIDTH_COLUMN");
    o.Depth_Column = column(s, "DEPTH_COLUMN");
    o.Height_Column = column(s, "HEIGHT_COLUMN");
  }
  // The position in this list is the index in Face_Column: BASE_COLUMN goes to 0, TOP_COLUMN to 1,
  // and so on to NORTH_COLUMN at 5. The tool receives only the index, so reordering the names
  // would put the pictures on other faces.
  const char* faces[6] = {"BASE_COLUMN", "TOP_COLUMN", "WEST_COLUMN", "EAST_COLUMN", "SOUTH_COLUMN", "NORTH_COLUMN"};
  for (int k = 0; k < 6; ++k) o.Face_Column[k] = column(s, faces[k]);
  o.Transparent = GetVarBool(s, "TRANSPARENT", false);
  if (o.Transparent) o.Transparent_Color = static_cast<TColor>(GetVarInt(s, "TRANSPARENT_COLOR", 0));
  o.Group_Name = GetVarString(s, "GROUP_NAME", "");
  o.Units = output_units();
  TGU_ImageCubes tool(*context.SuperGrid, o);
  return shown_scene(tool, "Image Cubes");
}

TCommandResult triangles(TCommandContext& context) {
  if (!context.SuperGrid) return TCommandResult::Failed();
  const std::string s = "3D_TRIANGLES";
  TTrianglesOptions o;
  o.Title_Column = column(s, "TITLE_COLUMN");
  o.Color_Column = column(s, "COLOR_COLUMN");
  // Each pass fills one vertex from three columns: k = 1 builds n = "2" and reads X2_COLUMN,
  // Y2_COLUMN and Z2_COLUMN.
  for (int k = 0; k < 3; ++k) {
    const std::string n = std::to_string(k + 1);
    o.X_Column[k] = column(s, "X" + n + "_COLUMN");
    o.Y_Column[k] = column(s, "Y" + n + "_COLUMN");
    o.Z_Column[k] = column(s, "Z" + n + "_COLUMN");
  }
  o.Outline = GetVarBool(s, "OUTLINE", false);
  if (o.Outline) o.Thickness = GetVarInt(s, "THICKNESS", 0);
  o.Units = output_units();
  TGU_Triangles tool(*context.SuperGrid, o);
  return shown_scene(tool, "3D Triangles");
}

TCommandResult perimeter(TCommandContext& context) {
  if (!context.SuperGrid) return TCommandResult::Failed();
  const std::string s = "PERIMETER_3D";
  TPerimeterOptions o;
  o.X_Column = column(s, "X_COLUMN");
  o.Y_Column = column(s, "Y_COLUMN");
  o.Z_Min_Column = column(s, "Z_MIN_COLUMN");
  o.Z_Max_Column = column(s, "Z_MAX_COLUMN");
  // One color serves the whole diagram, so it comes from a variable as an integer and is cast,
  // where other tools take a color column.
  o.Color = static_cast<TColor>(GetVarInt(s, "COLOR", 0));
  o.Units = output_units();
  TGU_PerimPlot tool(*context.SuperGrid, o);
  return shown_scene(tool, "Perimeter Diagram");
}

TCommandResult flowlines(TCommandContext& context) {
  if (!context.SuperGrid) return TCommandResult::Failed();
  const std::string s = "FLOWLINE";
  TFlowLinesOptions o;
  o.Path_Column = column(s, "PATH_COLUMN");
  o.X_Column = column(s, "X_COLUMN");
  o.Y_Column = column(s, "Y_COLUMN");
  o.Z_Column = column(s, "Z_COLUMN");
  o.Color_Column = column(s, "COLOR_COLUMN");
  // This radius is passed on as entered. It is not a percentage of the project size like the radii
  // of the pointers.
  o.Radius = GetVarFloat(s, "RADIUS", 0);
  o.Units = output_units();
  TGU_FlowLines tool(*context.SuperGrid, o);
  return shown_scene(tool, "Flowline Diagram");
}

// Sizes in percent of the project's 3D size.
double percent_of_3d_size(const std::string& section, const std::string& key) {
  // Without a project the size is 0, and every measure derived from it becomes 0 as well. With a
  // 3D size of 500, an entry of 2 gives 2 * 500 / 100 = 10 in project units.
  const double size = Outfo ? Outfo->Project_Size(Size_3D) : 0;
  return GetVarFloat(section, key, 0) * size / 100;
}

TCommandResult pointers(TCommandContext& context) {
  if (!context.SuperGrid) return TCommandResult::Failed();
  const std::string s = "POINTERS";
  TPointersOptions o;
  o.Fixed_Color = GetVarBool(s, "FIXED_COLOR", false);
  o.Plot_Labels = GetVarBool(s, "PLOT_LABELS", false);
  o.ID_Column = column(s, "ID_COLUMN");
  if (o.Fixed_Color) o.Color_Column = column(s, "COLOR_COLUMN");
  o.X_Column = column(s, "X_COLUMN");
  o.Y_Column = column(s, "Y_COLUMN");
  o.Z_Column = column(s, "Z_COLUMN");
  o.Direction_Column = column(s, "DIRECTION_COLUMN");
  o.Inclination_Column = column(s, "INCLINATION_COLUMN");
  o.Length_Column = column(s, "LENGTH_COLUMN");
  o.Length_Multiplier = GetVarFloat(s, "LENGTH_MULTIPLIER", 0);
  // The tube and cone sizes are percentages of the project's 3D size, so the symbols keep their
  // proportion when the project box changes. The length is different: it comes from a column of
  // the sheet together with a plain multiplier.
  o.Tube_Radius = percent_of_3d_size(s, "TUBE_RADIUS");
  o.Cone_Radius = percent_of_3d_size(s, "CONE_RADIUS");
  o.Cone_Height = percent_of_3d_size(s, "CONE_HEIGHT");
  // Label offsets are percentages as well, and they are read together with the font only when
  // labels are plotted.
  if (o.Plot_Labels) {
    o.X_Offset = percent_of_3d_size(s, "X_OFFSET");
    o.Y_Offset = percent_of_3d_size(s, "Y_OFFSET");
    o.Z_Offset = percent_of_3d_size(s, "Z_OFFSET");
    o.Font = GetVarFont3D(s, "FONT");
  }
  o.Group_Name = GetVarString(s, "GROUP_NAME", "");
  o.Units = output_units();
  TGU_Pointers tool(*context.SuperGrid, o);
  return shown_scene(tool, "Oriented Objects");
}

// The settings that the urchin and prism diagrams share, read from whichever section the caller
// names. The caller then adds its own direction columns and shape settings before it builds its
// tool.
TStarOptions star_options(const std::string& s) {
  TStarOptions o;
  o.Fixed_Color = GetVarBool(s, "FIXED_COLOR", false);
  if (o.Fixed_Color) o.Color_Column = column(s, "COLOR_COLUMN");
  o.Length_Column = column(s, "LENGTH_COLUMN");
  o.Multiplier = GetVarFloat(s, "MULTIPLIER", 0);
  o.Bidirectional = GetVarBool(s, "BIDIRECTIONAL", false);
  o.Units = output_units();
  return o;
}

TCommandResult urchingram(TCommandContext& context) {
  if (!context.SuperGrid) return TCommandResult::Failed();
  const std::string s = "URCHINGRAM";
  TStarOptions o = star_options(s);
  o.Direction_Column = column(s, "DIRECTION_COLUMN");
  o.Inclination_Column = column(s, "INCLINATION_COLUMN");
  // Unlike in pointers, these sizes are plain numbers and do not depend on the project's 3D size.
  o.Tube_Radius = GetVarFloat(s, "TUBE_RADIUS", 0);
  o.Cone_Radius = GetVarFloat(s, "CONE_RADIUS", 0);
  o.Cone_Height = GetVarFloat(s, "CONE_HEIGHT", 0);
  TGU_UrchinGram tool(*context.SuperGrid, o);
  // The false switches the reference cage off for this diagram, whatever PLOT_CAGE says. The prism
  // diagram does the same.
  return shown_scene(tool, "UrchinGram", false);
}

TCommandResult prismgram(TCommandContext& context) {
  if (!context.SuperGrid) return TCommandResult::Failed();
  const std::string s = "PRISMGRAM";
  TStarOptions o = star_options(s);
  // A prism covers a range of directions, so inclination and azimuth each come as a minimum and a
  // maximum column, where the urchin diagram has one column for each.
  o.Min_Inclination_Column = column(s, "MIN_INCLINATION_COLUMN");
  o.Max_Inclination_Column = column(s, "MAX_INCLINATION_COLUMN");
  o.Min_Azimuth_Column = column(s, "MIN_AZIMUTH_COLUMN");
  o.Max_Azimuth_Column = column(s, "MAX_AZIMUTH_COLUMN");
  o.Bevel_Top = GetVarBool(s, "BEVEL_TOP", false);
  if (o.Bevel_Top) o.Bevel_Factor = GetVarFloat(s, "BEVEL_FACTOR", 0);
  TGU_PrismGram tool(*context.SuperGrid, o);
  return shown_scene(tool, "PrismGram", false);
}

TCommandResult disc_plot(TCommandContext& context) {
  if (!context.SuperGrid) return TCommandResult::Failed();
  const std::string s = "DISC_PLOT";
  TDiscPlotOptions o;
  // The dip columns come from the same reader that the ribbon options use, so the disc and ribbon
  // commands share those settings.
  o.Dips = Read_Dip_Columns();
  o.Title_Column = column(s, "TITLE_COLUMN");
  o.Disk_Stretch = GetVarBool(s, "DISK_STRETCH", false);
  o.Group_Name = GetVarString(s, "GROUP_NAME", "Discs");
  TGU_DiscPlot tool(*context.SuperGrid, o);
  return shown_scene(tool, "Disc Diagram");
}

// Always reads the DIP_RIBBON section, also for the commands that work from a list of files. The
// single and listed ribbons, the fault models and the fault triangles all depend on it. Ribbon
// colors are not read here, because the two ribbon commands take them from different places.
TDipRibbonOptions dip_ribbon_options() {
  const std::string s = "DIP_RIBBON";
  TDipRibbonOptions o;
  o.Dips = Read_Dip_Columns();
  o.Simple = GetVarBool(s, "SIMPLE", false);
  // The increment is read only for a ribbon that is not simple; for a simple one the field keeps
  // its default.
  if (!o.Simple) o.Distance_Increment = GetVarFloat(s, "DISTANCE_INCREMENT", 0);
  // Down-dip and up-dip projection are independent switches. Both may be on, and each distance is
  // read only when its own switch is.
  o.Project_Down_Dip = GetVarBool(s, "PROJECT_DOWN_DIP", false);
  if (o.Project_Down_Dip) o.Down_Dip_Distance = GetVarFloat(s, "DOWN_DIP_DISTANCE", 0);
  o.Project_Up_Dip = GetVarBool(s, "PROJECT_UP_DIP", false);
  if (o.Project_Up_Dip) o.Up_Dip_Distance = GetVarFloat(s, "UP_DIP_DISTANCE", 0);
  o.Line_Color = static_cast<TColor>(GetVarInt(s, "LINE_COLOR", 0));
  o.Line_Thickness = GetVarInt(s, "LINE_THICKNESS", 0);
  o.Fill = GetVarBool(s, "FILL", false);
  return o;
}

// The counterpart of shown_scene for callers that run the tool themselves and already hold the
// scene. It takes the scene over from the caller, and the cage depends on PLOT_CAGE alone.
TCommandResult scene_result(std::unique_ptr<s3d_object> scene, const char* caption) {
  TCommandResult result;
  result.Outputs.push_back(
      TCommandOutput::Scene_3D(std::move(scene), caption, GetVarBool("CAGE", "PLOT_CAGE", false)));
  return result;
}

TCommandResult dip_ribbon(TCommandContext& context) {
  if (!context.SuperGrid) return TCommandResult::Failed();
  TDipRibbonOptions o = dip_ribbon_options();
  // A single ribbon has one color for each projection, read from variables. The listed version
  // reads color columns instead, so each row can have its own.
  o.Down_Dip_Color = static_cast<TColor>(GetVarInt("DIP_RIBBON", "DOWN_DIP_COLOR", 0));
  o.Up_Dip_Color = static_cast<TColor>(GetVarInt("DIP_RIBBON", "UP_DIP_COLOR", 0));
  // This tool draws into a scene it is lent by reference. The scene therefore has to exist before
  // the tool is built and may be moved away only after Process has finished with it. The tool of
  // dip_ribbons makes its own scene and hands it over through S3D.
  auto scene = std::make_unique<s3d_object>("", true);
  TGU_Dip_Ribbon tool(*context.SuperGrid, o, *scene, "Dip Ribbon");
  if (!tool.Process()) return TCommandResult::Failed();
  return scene_result(std::move(scene), "Dip Ribbon Diagram");
}

TCommandResult dip_ribbons(TCommandContext& context) {
  if (!context.SuperGrid) return TCommandResult::Failed();
  const std::string s = "DIP_RIBBONS";
  TDipRibbonsOptions o;
  o.File_Column = column(s, "FILE_COLUMN");
  o.Down_Dip_Color_Column = column(s, "DOWN_DIP_COLOR_COLUMN");
  o.Up_Dip_Color_Column = column(s, "UP_DIP_COLOR_COLUMN");
  o.Name_Column = column(s, "NAME_COLUMN");
  // The rows supply the file, the name and the colors, while this one set of options gives all
  // ribbons the same increments and projection distances.
  o.Ribbon = dip_ribbon_options();
  TGU_Dip_Ribbons tool(*context.SuperGrid, o);
  if (!tool.Process() || !tool.S3D) return TCommandResult::Failed();
  return scene_result(std::move(tool.S3D), "Dip Ribbon Diagram");
}

// Commands 142 and 144: the fault strips marked into a model of the project
// box, saved, and shown when the model displays ask for it.
TCommandResult faults_to_model(TCommandContext& context, bool listed) {
  if (!context.SuperGrid) return TCommandResult::Failed();
  // The output name is checked before anything is computed, so no model is built when there is no
  // usable file to save it in.
  if (!Output_File_Named("FAULTMOD", "SOLID_NAME", "block model")) return TCommandResult::Failed();
  const std::string model_name = GetVarFileName("FAULTMOD", "SOLID_NAME", "");
  const TDipRibbonOptions ribbon = dip_ribbon_options();
  if (!Outfo) return TCommandResult::Failed();
  // The project limits go into the creation of the model, which is why Outfo is tested just
  // before. The model is owned here, and the fault tools below only mark it.
  std::unique_ptr<TSolid> model = Create_Solid_With_Dimensions(
      Read_Solid_Size_Options(), Outfo->X_Min, Outfo->X_Max, Outfo->Y_Min, Outfo->Y_Max, Outfo->Z_Min, Outfo->Z_Max, 0);
  if (!model) return TCommandResult::Failed();
  bool done = false;
  // TGU_Multi_Fault takes both a model and a triangle list. Here it gets the model and a null
  // list; faults_to_triangles passes them the other way round. A single fault has a separate class
  // for each kind of output.
  if (listed)
    done = TGU_Multi_Fault(*context.SuperGrid, column("DIP_RIBBONS", "FILE_COLUMN"), ribbon, model.get(), nullptr)
               .Process();
  else
    done = TGU_Single_Fault_Model(*context.SuperGrid, ribbon, *model).Process();
  if (!done) return TCommandResult::Failed();
  // The value range is taken after the faults are marked and before the model is saved. Taken
  // earlier, g_min and g_max would describe the unmarked model.
  model->get_g_range(model->g_min, model->g_max);
  if (!model->save_model(model_name)) return TCommandResult::Failed();
  // Without the display option the command ends here as a success with no output, since the saved
  // model is its product.
  if (!GetVarBool("MODEL_DISPLAY", "INCLUDE_DIAGRAM", false)) return TCommandResult{};
  // The display is given the file name and not the model in memory, so the save above has to come
  // first.
  return Display_Generic_Model(model_name, GetVarString("FAULTMOD", "DIAGRAM_TITLE", ""), 31, "Fault Model");
}

// Handlers are registered as plain functions taking only the context. This pair, like the similar
// wrappers further down, fixes the extra argument so that one body can serve several commands.
TCommandResult fault_to_model(TCommandContext& context) { return faults_to_model(context, false); }
TCommandResult listed_faults_to_model(TCommandContext& context) { return faults_to_model(context, true); }

// Commands 143 and 145: the fault file is written even without a triangle.
TCommandResult faults_to_triangles(TCommandContext& context, bool listed) {
  if (!context.SuperGrid) return TCommandResult::Failed();
  if (!Output_File_Named("FAULTS_TO_TRIANGLES", "FILE_NAME", "fault")) return TCommandResult::Failed();
  const std::string file_name = GetVarFileName("FAULTS_TO_TRIANGLES", "FILE_NAME", "");
  const TDipRibbonOptions ribbon = dip_ribbon_options();
  // The list lives here and the tools only fill it, so it is still available for saving after the
  // temporary tool is gone.
  TFault_Triangle_List triangles;
  if (listed)
    TGU_Multi_Fault(*context.SuperGrid, column("DIP_RIBBONS", "FILE_COLUMN"), ribbon, nullptr, &triangles).Process();
  else
    TSingle_Fault(*context.SuperGrid, ribbon, triangles).Process();
  triangles.Save_To_File(file_name);
  // The file is the whole product of the command, so the result carries no output to show.
  return TCommandResult{};
}

TCommandResult fault_to_triangles(TCommandContext& context) { return faults_to_triangles(context, false); }
TCommandResult listed_faults_to_triangles(TCommandContext& context) { return faults_to_triangles(context, true); }

// The coordinate columns always come from the shared XYZG_INPUT section. The section passed in
// supplies only the group name and the look, so both surface commands work on the same column
// choice.
TLevelSurfaceOptions level_surface_options(const std::string& s) {
  TLevelSurfaceOptions o;
  o.X_Column = column("XYZG_INPUT", "X_COLUMN");
  o.Y_Column = column("XYZG_INPUT", "Y_COLUMN");
  o.Z_Column = column("XYZG_INPUT", "Z_COLUMN");
  o.Group_Name = GetVarString(s, "GROUP_NAME", "");
  // Fill and mesh are separate switches, so a surface may have either, both or neither. Colors and
  // thickness are read only for the parts that are on.
  o.Fill = GetVarBool(s, "FILL", false);
  if (o.Fill) o.Fill_Color = static_cast<TColor>(GetVarInt(s, "FILL_COLOR", 0));
  o.Mesh = GetVarBool(s, "MESH", false);
  if (o.Mesh) {
    o.Mesh_Color = static_cast<TColor>(GetVarInt(s, "MESH_COLOR", 0));
    o.Mesh_Thickness = GetVarInt(s, "MESH_THICKNESS", 0);
  }
  return o;
}

TCommandResult contours_to_fault(TCommandContext&) {
  // The surface functions take only the options and return a new scene, so neither this handler
  // nor outcrop_lidar looks at the context's datasheet. A null scene is how they report failure.
  std::unique_ptr<s3d_object> scene = Fault_Contours_To_Fault_Surface(level_surface_options("CONTOURS_TO_FAULT"));
  if (!scene) return TCommandResult::Failed();
  return scene_result(std::move(scene), "Fault Surface");
}

TCommandResult outcrop_lidar(TCommandContext&) {
  std::unique_ptr<s3d_object> scene = Point_Cloud_To_Surface(level_surface_options("OUTCROP_LIDAR"));
  if (!scene) return TCommandResult::Failed();
  return scene_result(std::move(scene), "Surface Based On Point Cloud");
}

// Commands 787 and 788 list the path in a report sheet; 789 shows it.
TCommandResult xyz_to_path(TCommandContext&, TOvCommandType command) {
  const std::string s = "XYZ_2_PATH";
  TXyzToPathOptions o;
  o.X_Column = column(s, "X_COLUMN");
  o.Y_Column = column(s, "Y_COLUMN");
  o.Z_Column = column(s, "Z_COLUMN");
  o.Distance_Increment = GetVarFloat(s, "DISTANCE_INCREMENT", 0);
  o.Max_Angularity = GetVarFloat(s, "MAX_ANGULARITY", 0);
  o.Output_XY_Units = dm ? dm->OutXYUnits() : Units_Undefined;
  o.Output_Z_Units = dm ? dm->OutZUnits() : Units_Undefined;
  // The two listing commands finish inside this branch. They need the inclination convention but
  // none of the tube, color and label settings read below it.
  if (command != xyz_2_path_3_command) {
    o.Inclination_Convention = GetVarInt("BH_INCLINATION", "CONVENTION", 0);
    auto listing = std::make_unique<TReport_Sheet>();
    TGU_XYZ_To_Path tool(o);
    // The tool writes into a sheet that is lent to it, while the listing stays owned here. On
    // failure it is released with the function; on success it moves into the output.
    if (!tool.Process(command, &listing->Sheet())) return TCommandResult::Failed();
    TCommandResult result;
    result.Outputs.push_back(TCommandOutput::Report_Grid(std::move(listing), "XYZ Listing"));
    return result;
  }
  // The radii and label offsets of the drawn path are percentages of the project's 3D size, so
  // they scale with the project. The distance increment above is not scaled.
  o.Intercept_Radius = percent_of_3d_size(s, "INTERCEPT_RADIUS");
  o.Intercept_Color = static_cast<TColor>(GetVarInt(s, "INTERCEPT_COLOR", 0));
  o.Tube_Radius = percent_of_3d_size(s, "TUBE_RADIUS");
  o.Tube_Color = static_cast<TColor>(GetVarInt(s, "TUBE_COLOR", 0));
  o.Connector_Thickness = GetVarInt(s, "CONNECTOR_THICKNESS", 0);
  o.Connector_Color = static_cast<TColor>(GetVarInt(s, "CONNECTOR_COLOR", 0));
  o.Plot_Intercept_Labels = GetVarBool(s, "PLOT_INTERCEPT_LABELS", false);
  // Leaders belong to the intercept labels: when the labels are off, PLOT_INTERCEPT_LEADERS is not
  // read and the font and offsets keep their defaults.
  if (o.Plot_Intercept_Labels) {
    o.Intercept_Font = GetVarFont3D(s, "INTERCEPT_FONT");
    o.Intercept_X_Offset = percent_of_3d_size(s, "INTERCEPT_X_OFFSET");
    o.Intercept_Y_Offset = percent_of_3d_size(s, "INTERCEPT_Y_OFFSET");
    o.Intercept_Z_Offset = percent_of_3d_size(s, "INTERCEPT_Z_OFFSET");
    o.Plot_Intercept_Leaders = GetVarBool(s, "PLOT_INTERCEPT_LEADERS", false);
  }
  TGU_XYZ_To_Path tool(o);
  // No sheet is passed, because this command's product is the scene. S3D is tested as well, so
  // success without a scene still counts as failure.
  if (!tool.Process(command, nullptr) || !tool.S3D) return TCommandResult::Failed();
  return scene_result(std::move(tool.S3D), "Optimized Path");
}

TCommandResult xyz_to_path_stations(TCommandContext& c) { return xyz_to_path(c, xyz_2_path_1_command); }
TCommandResult xyz_to_path_survey(TCommandContext& c) { return xyz_to_path(c, xyz_2_path_2_command); }
TCommandResult xyz_to_path_scene(TCommandContext& c) { return xyz_to_path(c, xyz_2_path_3_command); }

// Commands 767 to 770: the planned well listed, drawn or shown.
TWellPathOptions well_path_options() {
  // The settings that all four well path commands need. The start point has an X, Y and Z, but the
  // end point only an X and Y. The section and scene commands add their own fields before they
  // build the planner.
  const std::string s = "WELL_PATH";
  TWellPathOptions o;
  o.Initial_X = GetVarFloat(s, "INITIAL_X", 0);
  o.Initial_Y = GetVarFloat(s, "INITIAL_Y", 0);
  o.Initial_Z = GetVarFloat(s, "INITIAL_Z", 0);
  o.Final_X = GetVarFloat(s, "FINAL_X", 0);
  o.Final_Y = GetVarFloat(s, "FINAL_Y", 0);
  o.Radius = GetVarFloat(s, "RADIUS", 0);
  o.Increment = GetVarFloat(s, "INCREMENT", 0);
  o.Smoothing = GetVarInt(s, "SMOOTHING", 0);
  o.Superface = GetVarFileName(s, "SUPERFACE", "");
  o.Subface = GetVarFileName(s, "SUBFACE", "");
  o.Output_XY_Units = dm ? dm->OutXYUnits() : Units_Undefined;
  o.Output_Z_Units = dm ? dm->OutZUnits() : Units_Undefined;
  return o;
}

TCommandResult well_path_listing(bool survey) {
  Well_Path_Object planner(well_path_options());
  // The path is computed once here, and the Create methods then turn it into a listing, a section
  // or a scene. Calling one of them before Process would leave it without a path to work from.
  if (!planner.Process()) return TCommandResult::Failed();
  auto listing = std::make_unique<TReport_Sheet>();
  if (survey)
    planner.Create_Survey_List(listing->Sheet());
  else
    planner.Create_XYZ_List(listing->Sheet());
  TCommandResult result;
  result.Outputs.push_back(TCommandOutput::Report_Grid(std::move(listing), survey ? "Survey Listing" : "XYZ Listing"));
  return result;
}

TCommandResult well_path_xyz(TCommandContext&) { return well_path_listing(false); }
TCommandResult well_path_survey(TCommandContext&) { return well_path_listing(true); }

TCommandResult well_path_section(TCommandContext&) {
  TWellPathOptions o = well_path_options();
  // The border is needed only for the drawn section, so it is added here and not in the shared
  // reader. It has to be set before the planner is built from the options.
  o.Border = Read_Map_Border();
  Well_Path_Object planner(o);
  if (!planner.Process()) return TCommandResult::Failed();
  TCommandResult result;
  result.Outputs.push_back(TCommandOutput::Plot_2D(std::make_unique<TPlotDocumentOutput>(planner.Create_2D_Diagram()),
                                                   "Horizontal Well Path", 1));
  return result;
}

TCommandResult well_path_scene(TCommandContext&) {
  const std::string s = "WELL_PATH";
  TWellPathOptions o = well_path_options();
  // Spheres, tube and cones are independent, each with its own switch. Their radii are used as
  // entered, not as percentages like those in xyz_to_path.
  o.Plot_Spheres = GetVarBool(s, "PLOT_SPHERES", false);
  if (o.Plot_Spheres) {
    o.Sphere_Radius = GetVarFloat(s, "SPHERE_RADIUS", 0);
    o.Sphere_Color = static_cast<TColor>(GetVarInt(s, "SPHERE_COLOR", 0));
  }
  o.Plot_Tube = GetVarBool(s, "PLOT_TUBE", false);
  if (o.Plot_Tube) {
    o.Tube_Radius = GetVarFloat(s, "TUBE_RADIUS", 0);
    o.Tube_Color = static_cast<TColor>(GetVarInt(s, "TUBE_COLOR", 0));
  }
  o.Plot_Cones = GetVarBool(s, "PLOT_CONES", false);
  if (o.Plot_Cones) {
    o.Cone_Radius = GetVarFloat(s, "CONE_RADIUS", 0);
    o.Upper_Cone_Color = static_cast<TColor>(GetVarInt(s, "UPPER_CONE_COLOR", 0));
    o.Lower_Cone_Color = static_cast<TColor>(GetVarInt(s, "LOWER_CONE_COLOR", 0));
  }
  Well_Path_Object planner(o);
  if (!planner.Process()) return TCommandResult::Failed();
  return scene_result(planner.Create_3D_Diagram(), "3D Points");
}

// Commands 705 to 710: the survey reduced and made into the command's
// output.
TSurveyOptions survey_options(TOvCommandType command) {
  // The station and traverse columns are read for all six survey commands. The extra columns below
  // depend on the command, and for the others they keep their defaults.
  const std::string s = "SURVEY";
  TSurveyOptions o;
  o.Station_Number_Column = column(s, "STATION_NUMBER_COLUMN");
  o.Station_Description_Column = column(s, "STATION_DESCRIPTION_COLUMN");
  o.Station_X_Column = column(s, "STATION_X_COLUMN");
  o.Station_Y_Column = column(s, "STATION_Y_COLUMN");
  o.Station_Z_Column = column(s, "STATION_Z_COLUMN");
  o.From_Column = column(s, "FROM_COLUMN");
  o.To_Column = column(s, "TO_COLUMN");
  o.Bearing_Column = column(s, "BEARING_COLUMN");
  o.Inclination_Column = column(s, "INCLINATION_COLUMN");
  o.Distance_Column = column(s, "DISTANCE_COLUMN");
  o.Instrument_Height_Column = column(s, "INSTRUMENT_HEIGHT_COLUMN");
  o.Target_Height_Column = column(s, "TARGET_HEIGHT_COLUMN");
  // Only the cavern and the tubes give the traverse a thickness, so only they read a radius for
  // each end of a leg.
  if (command == survey_to_cavern_command || command == survey_to_tubes_command) {
    o.Initial_Radius_Column = column(s, "INITIAL_RADIUS_COLUMN");
    o.Final_Radius_Column = column(s, "FINAL_RADIUS_COLUMN");
  }
  if (command == survey_to_tubes_command) o.Color_Column = column(s, "COLOR_COLUMN");
  // The four panel points follow the same numbering as the panel corners: k = 0 reads
  // PANEL_POINT_1_COLUMN and k = 3 reads PANEL_POINT_4_COLUMN.
  if (command == survey_to_panels_command)
    for (int k = 0; k < 4; ++k) o.Panel_Point_Column[k] = column(s, "PANEL_POINT_" + std::to_string(k + 1) + "_COLUMN");
  o.Normal_Inclination = GetVarBool(s, "NORMAL_INCLINATION", false);
  o.Declination = GetVarFloat(s, "DECLINATION", 0);
  o.Output_XY_Units = dm ? dm->OutXYUnits() : Units_Undefined;
  o.Output_Z_Units = dm ? dm->OutZUnits() : Units_Undefined;
  return o;
}

// Reads one kind of 3D label. The stub builds the variable names: "ELEVATION" leads to
// ELEVATION_FONT, ELEVATION_X_OFFSET and so on. When the master switch is off, the label's own
// switch is not consulted.
TSurveyLabels3D survey_labels(const std::string& plot, const std::string& stub, bool master = true) {
  const std::string s = "SURVEY_3D";
  TSurveyLabels3D l;
  l.Plot = master && GetVarBool(s, plot, false);
  // Labels that are off return at once with Plot false, so their font and offsets stay at the
  // defaults.
  if (!l.Plot) return l;
  l.Font = GetVarFont3D(s, stub + "_FONT");
  l.X_Offset = percent_of_3d_size(s, stub + "_X_OFFSET");
  l.Y_Offset = percent_of_3d_size(s, stub + "_Y_OFFSET");
  l.Z_Offset = percent_of_3d_size(s, stub + "_Z_OFFSET");
  return l;
}

// The body of all six survey commands. It reads the options of the one command, builds the tool,
// runs it and picks the matching output. A new survey command needs a branch among the options, a
// look at the output switch and a wrapper below.
TCommandResult survey(TCommandContext& context, TOvCommandType command) {
  if (!context.SuperGrid) return TCommandResult::Failed();
  TSurveyOptions o = survey_options(command);
  const std::string d3 = "SURVEY_3D";
  if (command == survey_to_map_command) {
    const std::string s = "SURVEY_2D";
    // Already divided by 100, so a percentage is simply multiplied by it: a 2D size of 2000 gives
    // 20, and a symbol size of 1.5 becomes 30. Without a project the factor is 0.
    const double size = (Outfo ? Outfo->Project_Size(Size_2D) : 0) / 100;
    TSurveyMapOptions& m = o.Map;
    m.Plot_Symbols = GetVarBool(s, "PLOT_SYMBOLS", false);
    m.Control_Symbol = GetVarSizeColor(s, "CONTROL_SYMBOL");
    m.Station_Symbol = GetVarSizeColor(s, "STATION_SYMBOL");
    m.Symbol_Size = GetVarFloat(s, "SYMBOL_SIZE", 0) * size;
    // Map fonts are stored with their size in percent, so each one is scaled as it is read. It
    // works on a copy, which leaves the stored variable alone.
    const auto font = [&](const char* key) {
      font2d f = GetVarFont2D(s, key);
      f.size *= size;
      return f;
    };
    m.Plot_Station_Numbers = GetVarBool(s, "PLOT_STATION_NUMBERS", false);
    m.Station_Number_Font = font("STATION_NUMBER_FONT");
    m.Station_Number_Offset = GetVarFloat(s, "STATION_NUMBER_OFFSET", 0);
    m.Plot_Elevation_Labels = GetVarBool(s, "PLOT_ELEVATION_LABELS", false);
    m.Elevation_Label_Font = font("ELEVATION_LABEL_FONT");
    m.Elevation_Label_Offset = GetVarFloat(s, "ELEVATION_LABEL_OFFSET", 0);
    m.Plot_Coordinate_Labels = GetVarBool(s, "PLOT_COORDINATE_LABELS", false);
    m.Coordinate_Label_Font = font("COORDINATE_LABEL_FONT");
    m.Coordinate_Label_Offset = GetVarFloat(s, "COORDINATE_LABEL_OFFSET", 0);
    m.Plot_Observation_Labels = GetVarBool(s, "PLOT_OBSERVATION_LABELS", false);
    m.Observation_Label_Font = font("OBSERVATION_LABEL_FONT");
    m.Observation_Label_Offset = GetVarFloat(s, "OBSERVATION_LABEL_OFFSET", 0);
    m.Plot_Traverse_Lines = GetVarBool(s, "PLOT_TRAVERSE_LINES", false);
    m.Traverse_Line_Style = GetVarLineType(s, "TRAVERSE_LINE_STYLE");
    m.Plot_Traverse_Labels = GetVarBool(s, "PLOT_TRAVERSE_LABELS", false);
    m.Traverse_Label_Font = font("TRAVERSE_LABEL_FONT");
    m.Border = Read_Map_Border();
  } else if (command == survey_to_diagram_command) {
    TSurveyScene_Options& sc = o.Scene;
    sc.Plot_Spheres = GetVarBool(d3, "PLOT_SPHERES", false);
    sc.Sphere_Radius = percent_of_3d_size(d3, "SPHERE_RADIUS");
    sc.Control_Color = static_cast<TColor>(GetVarInt(d3, "CONTROL_COLOR", 0));
    sc.Station_Color = static_cast<TColor>(GetVarInt(d3, "STATION_COLOR", 0));
    // This is the master switch for leader lines and the four kinds of station label. If it is off
    // they are all off, whatever their own switches say. The traverse labels further down do not
    // depend on it.
    const bool labels = GetVarBool(d3, "PLOT_STATION_LABELS", false);
    sc.Plot_Leader_Lines = labels && GetVarBool(d3, "PLOT_LEADER_LINES", false);
    sc.Elevations = survey_labels("PLOT_ELEVATIONS", "ELEVATION", labels);
    sc.Coordinates = survey_labels("PLOT_COORDINATES", "COORDINATE", labels);
    sc.Station_Numbers = survey_labels("PLOT_STATION_NUMBERS", "STATION", labels);
    sc.Observations = survey_labels("PLOT_OBSERVATIONS", "OBSERVATION", labels);
    sc.Plot_Traverse_Lines = GetVarBool(d3, "PLOT_TRAVERSE_LINES", false);
    sc.Traverse_Line_Color = static_cast<TColor>(GetVarInt(d3, "TRAVERSE_LINE_COLOR", 0));
    sc.Traverse_Line_Radius = percent_of_3d_size(d3, "TRAVERSE_LINE_RADIUS");
    sc.Traverse_Labels = survey_labels("PLOT_TRAVERSE_LABELS", "TRAVERSE");
  } else if (command == survey_to_panels_command) {
    o.Scene.Panel_Color = static_cast<TColor>(GetVarInt(d3, "PANEL_COLOR", 0));
  } else if (command == survey_to_tubes_command) {
    o.Scene.Fill = GetVarBool(d3, "FILL", false);
    o.Scene.Capped = GetVarBool(d3, "CAPPED", false);
  } else if (command == survey_to_cavern_command) {
    const std::string s = "SURVEY_TO_CAVERN";
    // Both the output name and the project are needed before the survey is worked through, because
    // the model is saved under that name and laid out on the project's grid.
    if (!Output_File_Named(s, "SOLID_NAME", "block model") || !Outfo) return TCommandResult::Failed();
    TSurveyCavernOptions& c = o.Cavern;
    c.Solid_Name = GetVarFileName(s, "SOLID_NAME", "");
    c.Interior_Value = GetVarFloat(s, "INTERIOR_VALUE", 0);
    c.Exterior_Value = GetVarFloat(s, "EXTERIOR_VALUE", 0);
    // The cavern model takes its origin, spacing and node counts straight from the project, so its
    // nodes coincide with the project grid.
    c.X_Min = Outfo->X_Min, c.Y_Min = Outfo->Y_Min, c.Z_Min = Outfo->Z_Min;
    c.X_Spacing = Outfo->x_spacing, c.Y_Spacing = Outfo->y_spacing, c.Z_Spacing = Outfo->z_spacing;
    c.X_Nodes = Outfo->x_nodes, c.Y_Nodes = Outfo->y_nodes, c.Z_Nodes = Outfo->z_nodes;
  }
  TGU_Survey tool(command, *context.SuperGrid, o);
  // Stays null for every command but the XYZ listing. It is declared outside the branch because it
  // must outlive Process and is moved into the output afterwards.
  std::unique_ptr<TReport_Sheet> table;
  if (command == survey_to_xyz_command) {
    table = std::make_unique<TReport_Sheet>();
    // The tool only borrows the sheet. The pointer has to be set after the tool is built and
    // before Process, which is when the rows are written.
    tool.XyzGrid = &table->Sheet();
  }
  if (!tool.Process()) return TCommandResult::Failed();
  TCommandResult result;
  switch (command) {
    case survey_to_xyz_command:
      result.Outputs.push_back(TCommandOutput::Report_Grid(std::move(table), "XYZ Table"));
      return result;
    case survey_to_map_command:
      result.Outputs.push_back(
          TCommandOutput::Plot_2D(std::make_unique<TPlotDocumentOutput>(std::move(tool.S2D)), "Survey Map", 1));
      return result;
    case survey_to_cavern_command:
      // For the cavern, success of Process is not enough: the model must also have been saved,
      // because the display that follows is given its file name.
      if (!tool.Model_Saved) return TCommandResult::Failed();
      return Display_Generic_Model(o.Cavern.Solid_Name, "Tube Filtered Model", 33, "Tube-Filtered Model");
    // The diagram, panel and tube commands leave the switch here, as all three end in a 3D scene
    // and differ only in the caption.
    default:
      break;
  }
  const char* caption = command == survey_to_diagram_command ? "3D Survey Diagram"
                        : command == survey_to_panels_command ? "3D Panel Diagram"
                                                              : "3D Tube Diagram";
  return scene_result(std::move(tool.S3D), caption);
}

TCommandResult survey_cavern(TCommandContext& c) { return survey(c, survey_to_cavern_command); }
TCommandResult survey_diagram(TCommandContext& c) { return survey(c, survey_to_diagram_command); }
TCommandResult survey_map(TCommandContext& c) { return survey(c, survey_to_map_command); }
TCommandResult survey_panels(TCommandContext& c) { return survey(c, survey_to_panels_command); }
TCommandResult survey_tubes(TCommandContext& c) { return survey(c, survey_to_tubes_command); }
TCommandResult survey_xyz(TCommandContext& c) { return survey(c, survey_to_xyz_command); }

// Commands 257 and 258: the planned and the drilled horizontal well compared.
TGeoSteerWell geosteer_well(const std::string& s) {
  TGeoSteerWell w;
  w.Survey_1_Table = GetVarFileName(s, "SURVEY_1_TABLE", "");
  w.Survey_2_Table = GetVarFileName(s, "SURVEY_2_TABLE", "");
  w.X_Initial = GetVarFloat(s, "X_INITIAL", 0);
  w.Y_Initial = GetVarFloat(s, "Y_INITIAL", 0);
  w.Z_Initial = GetVarFloat(s, "Z_INITIAL", 0);
  w.Planned_Depth = GetVarFloat(s, "PLANNED_DEPTH", 0);
  w.Current_Depth = GetVarFloat(s, "CURRENT_DEPTH", 0);
  w.XY_Units = dm ? dm->OutXYUnits() : Units_Undefined;
  w.Z_Units = dm ? dm->OutZUnits() : Units_Undefined;
  // The step along the well follows the project's vertical resolution, and is 1 when there is no
  // project.
  w.Increment = Outfo ? Outfo->Vertical_Resolution() : 1;
  w.Dip_Convention = GetVarInt("BH_INCLINATION", "CONVENTION", 0);
  return w;
}

// The surveys (and logs) must be there before anything is drawn.
bool geosteer_files_exist(const std::string& s, std::initializer_list<const char*> keys) {
  // Stops at the first file that is not there, so the ones after it in the list are not checked.
  for (const char* key : keys)
    if (!Input_File_Exists(s, key, "datasheet")) return false;
  return true;
}

TCommandResult geosteer_profile(TCommandContext&) {
  const std::string s = "GEOSTEER_1";
  // The profile also draws logs, so it needs the geophysics and gas tables besides the two
  // surveys. The comparison asks only for the surveys.
  if (!geosteer_files_exist(s, {"SURVEY_1_TABLE", "SURVEY_2_TABLE", "GEOPHYSICS_1_TABLE", "GAS_1_TABLE"}))
    return TCommandResult::Failed();
  TGeoSteer1Options o;
  o.Well = geosteer_well(s);
  o.Report_Title = GetVarString(s, "REPORT_TITLE", "");
  o.Min_Depth = GetVarFloat(s, "MIN_DEPTH", 0);
  o.Max_Depth = GetVarFloat(s, "MAX_DEPTH", 0);
  o.Payzone_Top = GetVarFloat(s, "PAYZONE_TOP", 0);
  o.Payzone_Base = GetVarFloat(s, "PAYZONE_BASE", 0);
  // The geosteering settings mostly have working defaults, such as annotation switched on and an
  // interval of 10, where the commands above mostly fall back to 0 or false.
  o.Resistivity_Annotation = GetVarBool(s, "RESISTIVITY_ANNOTATION", true);
  o.Gamma_Annotation = GetVarBool(s, "GAMMA_ANNOTATION", true);
  o.Gas_Annotation = GetVarBool(s, "GAS_ANNOTATION", true);
  o.Resistivity_Interval = GetVarFloat(s, "RESISTIVITY_INTERVAL", 10);
  o.Gamma_Interval = GetVarFloat(s, "GAMMA_INTERVAL", 10);
  o.Gas_Interval = GetVarFloat(s, "GAS_INTERVAL", 10);
  o.Resistivity_Font_Size = GetVarFloat(s, "RESISTIVITY_FONT_SIZE", 1);
  o.Gamma_Font_Size = GetVarFloat(s, "GAMMA_FONT_SIZE", 1);
  o.Gas_Font_Size = GetVarFloat(s, "GAS_FONT_SIZE", 1);
  o.Depth_Interval = GetVarFloat(s, "DEPTH_INTERVAL", 100);
  o.Depth_Font_Size = GetVarFloat(s, "DEPTH_FONT_SIZE", 1);
  o.Major_Elevation_Interval = GetVarFloat(s, "MAJOR_ELEVATION_INTERVAL", 10);
  o.Minor_Elevation_Interval = GetVarFloat(s, "MINOR_ELEVATION_INTERVAL", 5);
  o.Geophysics_1_Table = GetVarFileName(s, "GEOPHYSICS_1_TABLE", "");
  o.Gas_1_Table = GetVarFileName(s, "GAS_1_TABLE", "");
  TGeoSteer1 tool(o);
  // The drawing is tested as well as the return value, because it is moved into the plot document
  // right after.
  if (!tool.Process(geosteer_1_command) || !tool.S2D_Profile) return TCommandResult::Failed();
  TCommandResult result;
  result.Outputs.push_back(TCommandOutput::Plot_2D(std::make_unique<TPlotDocumentOutput>(std::move(tool.S2D_Profile)),
                                                   "GeoSteering Profile", 1));
  return result;
}

TCommandResult geosteer_comparison(TCommandContext&) {
  const std::string s = "GEOSTEER_2";
  if (!geosteer_files_exist(s, {"SURVEY_1_TABLE", "SURVEY_2_TABLE"})) return TCommandResult::Failed();
  TGeoSteer2Options o;
  o.Well = geosteer_well(s);
  // The depth limits are read even when the filter is off, so it is up to the tool to look at
  // Depth_Filter before applying them.
  o.Depth_Filter = GetVarBool(s, "DEPTH_FILTER", false);
  o.Minimum_Depth = GetVarFloat(s, "MINIMUM_DEPTH", 0);
  o.Maximum_Depth = GetVarFloat(s, "MAXIMUM_DEPTH", 0);
  o.Planned_Wellpath = GetVarBool(s, "PLANNED_WELLPATH", true);
  o.Planned_Color = static_cast<TColor>(GetVarInt(s, "PLANNED_COLOR", 65280));
  o.Planned_Radius = GetVarFloat(s, "PLANNED_RADIUS", 1);
  o.Actual_Wellpath = GetVarBool(s, "ACTUAL_WELLPATH", true);
  o.Actual_Color = static_cast<TColor>(GetVarInt(s, "ACTUAL_COLOR", 255));
  o.Actual_Radius = GetVarFloat(s, "ACTUAL_RADIUS", 1);
  o.Depth_Connectors = GetVarBool(s, "DEPTH_CONNECTORS", true);
  o.Connector_Interval = GetVarFloat(s, "CONNECTOR_INTERVAL", 50);
  o.Connector_Color = static_cast<TColor>(GetVarInt(s, "CONNECTOR_COLOR", 8421504));
  o.Connector_Thickness = GetVarInt(s, "CONNECTOR_THICKNESS", 1);
  // The payzone settings are also read regardless of their switch, as are those of the wellpaths
  // and connectors; the switches travel along in the options.
  o.Payzone = GetVarBool(s, "PAYZONE", true);
  o.Payzone_Top_Color = static_cast<TColor>(GetVarInt(s, "PAYZONE_TOP_COLOR", 65535));
  o.Payzone_Top_Offset = GetVarFloat(s, "PAYZONE_TOP_OFFSET", 5);
  o.Payzone_Base_Color = static_cast<TColor>(GetVarInt(s, "PAYZONE_BASE_COLOR", 65535));
  o.Payzone_Base_Offset = GetVarFloat(s, "PAYZONE_BASE_OFFSET", 5);
  o.Payzone_Width = GetVarFloat(s, "PAYZONE_WIDTH", 20);
  o.Payzone_Increment = GetVarFloat(s, "PAYZONE_INCREMENT", 10);
  TGeoSteer2 tool(o);
  if (!tool.Process(geosteer_2_command) || !tool.S3D) return TCommandResult::Failed();
  return scene_result(std::move(tool.S3D), "GeoSteering Comparison");
}

// Commands 453 and 454: listed scenes combined, listed block models morphed.
TCommandResult montage_3d(TCommandContext& context) {
  if (!context.SuperGrid) return TCommandResult::Failed();
  // The sheet lists the scenes to combine, and the column number read here tells the tool where
  // the file names are.
  TGU_Montage3D tool(montage_3d_command, *context.SuperGrid, GetVarInt("MONTAGE_3D", "FILE_COLUMN", 0));
  if (!tool.Process() || !tool.S3D) return TCommandResult::Failed();
  return scene_result(std::move(tool.S3D), "Composite");
}

TCommandResult morph_solids(TCommandContext& context) {
  if (!context.SuperGrid) return TCommandResult::Failed();
  const std::string s = "MORPH_SOLIDS";
  TMorphOptions o;
  o.File_Column = GetVarInt(s, "FILE_COLUMN", 0);
  o.Group_Name = GetVarString(s, "GROUP_NAME", "");
  o.Increments = GetVarInt(s, "INCREMENTS", 0);
  // The color intervals come from the shared scheme reader and not from the MORPH_SOLIDS section,
  // which supplies only the file column, group name and number of increments.
  o.Intervals = Read_Scheme_Intervals();
  TGU_Morph3D tool(morph_solids_command, *context.SuperGrid, o);
  if (!tool.Process() || !tool.S3D) return TCommandResult::Failed();
  return scene_result(std::move(tool.S3D), "Morphed Models");
}

}  // namespace

// The handlers are local to this file, so this table is their only way out, and a new handler has
// no effect until it is added here. It must run before any of these commands is called.
void Register_Tool_Scene_Commands() {
  Register_Command(tubes_command, &tubes);
  Register_Command(h_tanks_command, &h_tanks);
  Register_Command(v_tanks_command, &v_tanks);
  Register_Command(h_panels_command, &h_panels);
  Register_Command(v_panels_command, &v_panels);
  Register_Command(pic_cube_command, &image_cubes);
  Register_Command(triangles_3d_command, &triangles);
  Register_Command(perimeter_3d_command, &perimeter);
  Register_Command(flowlines_command, &flowlines);
  Register_Command(pointers_command, &pointers);
  Register_Command(urchingram_command, &urchingram);
  Register_Command(prismgram_command, &prismgram);
  Register_Command(disc_plot_command, &disc_plot);
  Register_Command(dip_ribbon_command, &dip_ribbon);
  Register_Command(dip_ribbons_command, &dip_ribbons);
  // The identifiers differ by one letter: fault_ works on a single fault from the sheet, faults_
  // on a list of files. Swapping two of them would compile without complaint, since all handlers
  // have the same signature.
  Register_Command(fault_to_model_command, &fault_to_model);
  Register_Command(faults_to_model_command, &listed_faults_to_model);
  Register_Command(fault_to_triangles_command, &fault_to_triangles);
  Register_Command(faults_to_triangles_command, &listed_faults_to_triangles);
  Register_Command(contours_to_fault_command, &contours_to_fault);
  Register_Command(outcrop_lidar_command, &outcrop_lidar);
  // The numbers choose the form of the output: 1 and 2 give listings and 3 the scene. For the well
  // path below, 1 lists coordinates, 2 lists a survey, 3 draws the section and 4 shows the scene.
  Register_Command(xyz_2_path_1_command, &xyz_to_path_stations);
  Register_Command(xyz_2_path_2_command, &xyz_to_path_survey);
  Register_Command(xyz_2_path_3_command, &xyz_to_path_scene);
  Register_Command(well_path_1_command, &well_path_xyz);
  Register_Command(well_path_2_command, &well_path_survey);
  Register_Command(well_path_3_command, &well_path_section);
  Register_Command(well_path_4_command, &well_path_scene);
  Register_Command(survey_to_cavern_command, &survey_cavern);
  Register_Command(survey_to_diagram_command, &survey_diagram);
  Register_Command(survey_to_map_command, &survey_map);
  Register_Command(survey_to_panels_command, &survey_panels);
  Register_Command(survey_to_tubes_command, &survey_tubes);
  Register_Command(survey_to_xyz_command, &survey_xyz);
  Register_Command(geosteer_1_command, &geosteer_profile);
  Register_Command(geosteer_2_command, &geosteer_comparison);
  Register_Command(montage_3d_command, &montage_3d);
  Register_Command(morph_solids_command, &morph_solids);
}
