/*
 * Turns the stored options of the map, grid and parcel commands into option structs, runs the
 * matching tool and passes on what it made. A handler that works on the datasheet first refuses a
 * context without one; the two land survey commands need the project database instead. Finished
 * plots go through plot_result, which takes ownership of them, while grids are reported by file
 * name and other tools write their answers into a datasheet. Shared readers fill the parts that
 * several commands have in common, such as line filters, caption fonts and parcel columns. The
 * project database dm supplies the units, and the land grid commands also change the shared
 * coordinate converter before their tool runs.
 */
#include "tools/commands/tool_map_commands.h"

#include <memory>
#include <optional>
#include <string>

#include "commands/command_outputs.h"
#include "commands/command_run.h"
#include "commands/command_services.h"
#include "coords/coordinate_converter.h"
#include "core/composite_options.h"
#include "core/program_variables.h"
#include "core/project_file_names.h"
#include "core/text_conversions.h"
#include "database/dm.h"
#include "maps/commands/contour_options_reader.h"
#include "maps/commands/map_border_reader.h"
#include "maps/commands/map_layer_options_reader.h"
#include "maps/commands/plot_document_output.h"
#include "modeling/extraction/commands/dip_columns_reader.h"
#include "modeling/grid/commands/grid_size_reader.h"
#include "plot2d/s2d_object.h"
#include "tools/chart_symbol_maps.h"
#include "tools/maps/land_parcels.h"
#include "tools/maps/land_survey_map.h"
#include "tools/maps/line_maps.h"
#include "tools/maps/lineation_density_grid.h"
#include "tools/maps/outline_maps.h"
#include "tools/maps/polygon_grids.h"
#include "tools/maps/quick_triangulation_map.h"
#include "tools/maps/strike_dip_map.h"
#include "tools/raster_placement.h"
#include "tools/three_point_attitudes.h"

namespace {

// Decides which option keys read_chart_map_options looks up. It has to be paired with the right
// tool class by hand in the four wrappers below, as the compiler doesn't check that they agree.
enum class TChartKind { Burst, Pie, Spider, Bar };

// Array positions count from 0 and the option names from 1: n = 0 with "PLOT" gives C1_PLOT, and n
// = 8 gives C9_PLOT.
std::string ray_key(std::size_t n, const char* word) { return "C" + std::to_string(n + 1) + "_" + word; }

// Reads from section s what the given chart kind uses and leaves the other members at their
// initial values, so a pie keeps AutoScale true. Where a key is read, the fallback in the call
// counts and not the struct's initial value: a bar chart without LABEL_ANGLE gets 0, although the
// struct starts at 90.
TChartMapOptions read_chart_map_options(const std::string& s, TChartKind kind) {
  TChartMapOptions o;
  o.X_Column = GetVarInt(s, "X_COLUMN", 0);
  o.Y_Column = GetVarInt(s, "Y_COLUMN", 0);
  o.Output_XY_Units = dm ? dm->OutXYUnits() : Units_Undefined;
  for (std::size_t n = 0; n < o.Rays.size(); ++n) {
    TChartRayOptions& ray = o.Rays[n];
    ray.Plot = GetVarBool(s, ray_key(n, "PLOT"), false);
    // A column that is not charted keeps its initial values. Its position in the array still
    // stands for its number, so the charted columns need not be adjacent.
    if (!ray.Plot) continue;
    ray.Column = GetVarInt(s, ray_key(n, "COLUMN"), 0);
    // The spider map takes no colour per column; its polygon fill has the single POLYFILL_COLOR
    // read further down.
    if (kind != TChartKind::Spider) ray.Color = static_cast<TColor>(GetVarInt(s, ray_key(n, "COLOR"), 0));
    if (kind == TChartKind::Burst) ray.Scaler = GetVarFloat(s, ray_key(n, "SCALER"), 0);
    if (kind == TChartKind::Pie) ray.Explode = GetVarBool(s, ray_key(n, "EXPLODE"), false);
    if (kind == TChartKind::Spider) ray.Maximum = GetVarFloat(s, ray_key(n, "MAXIMUM"), 0);
  }
  if (kind == TChartKind::Bar) {
    o.Width = GetVarFloat(s, "WIDTH", 0);
    o.Height = GetVarFloat(s, "HEIGHT", 0);
    o.Plot_Labels = GetVarBool(s, "PLOT_LABELS", false);
    o.Autosize = GetVarBool(s, "AUTOSIZE", false);
    // With automatic sizing the stored label size is ignored and Label_Size stays 0.
    if (!o.Autosize) o.Label_Size = GetVarFloat(s, "LABEL_SIZE", 0);
    o.Label_Angle = GetVarFloat(s, "LABEL_ANGLE", 0);
    o.Borders = GetVarBool(s, "BORDERS", false);
    o.Background = static_cast<TColor>(GetVarInt(s, "BACKGROUND", 0));
    o.Include_Values = GetVarBool(s, "INCLUDE_VALUES", false);
    o.Decimals = GetVarInt(s, "DECIMALS", 0);
  } else {
    // The pie is sized by its outer radius and has no key, so the scaling, maximum radius and
    // index offsets are passed over for it.
    if (kind != TChartKind::Pie) {
      o.AutoScale = GetVarBool(s, "AUTOSCALE", false);
      o.Max_Radius = GetVarFloat(s, "MAX_RADIUS", 0);
      o.Symbol_Index = GetVarBool(s, "SYMBOL_INDEX", false);
      o.Index_X_Offset = GetVarFloat(s, "INDEX_X_OFFSET", 0);
      o.Index_Y_Offset = GetVarFloat(s, "INDEX_Y_OFFSET", 0);
    }
    // The starburst and the pie can leave a hole at the centre; the spider's axes have no such
    // option.
    if (kind != TChartKind::Spider) o.Inner_Radius = GetVarFloat(s, "INNER_RADIUS", 0);
    if (kind == TChartKind::Pie) o.Outer_Radius = GetVarFloat(s, "OUTER_RADIUS", 0);
    o.Plot_Labels = GetVarBool(s, "PLOT_LABELS", false);
    o.Radial_Labels = GetVarBool(s, "RADIAL_LABELS", false);
    o.Label_Font = GetVarFont2D(s, "LABEL_FONT");
    o.Label_Offset = GetVarFloat(s, "LABEL_OFFSET", 0);
  }
  if (kind == TChartKind::Spider) {
    o.Fill_Polygons = GetVarBool(s, "FILL_POLYGONS", false);
    o.Polyfill_Color = static_cast<TColor>(GetVarInt(s, "POLYFILL_COLOR", 0));
    o.Plot_Perimeter = GetVarBool(s, "PLOT_PERIMETER", false);
    o.Perimeter_LType = GetVarLineType(s, "PERIMETER_LTYPE");
    o.Perimeter_Circle = GetVarBool(s, "PERIMETER_CIRCLE", false);
    o.Circle_LType = GetVarLineType(s, "CIRCLE_LTYPE");
    o.Fill_Circle = GetVarBool(s, "FILL_CIRCLE", false);
    o.Circle_Fill_Color = static_cast<TColor>(GetVarInt(s, "CIRCLE_FILL_COLOR", 0));
    o.Plot_Axes = GetVarBool(s, "PLOT_AXES", false);
    o.Axis_LType = GetVarLineType(s, "AXIS_LTYPE");
  }
  // Read_Map_Border takes no section name, so the border settings don't depend on the chart kind.
  // An empty optional means a map without a border.
  o.Border = Read_Map_Border();
  return o;
}

// Declared ahead of its definition because the chart_map template calls it first.
TCommandResult plot_result(std::unique_ptr<S2D_Object> plot, const char* caption);

// Runs any chart tool that can be built from a command, a sheet and chart options and that leaves
// its plot in S2D. The four chart classes qualify by inheriting the constructor of TGU_ChartMap.
template <typename Tool>
TCommandResult chart_map(TCommandContext& context, TOvCommandType command, const char* section, TChartKind kind,
                         const char* caption) {
  if (!context.SuperGrid) return TCommandResult::Failed();
  Tool tool(command, *context.SuperGrid, read_chart_map_options(section, kind));
  // Both tests are needed. Process returns false on Cancel or unusable columns, and the plot is a
  // separate member that must exist before it can be handed over.
  if (!tool.Process() || !tool.S2D) return TCommandResult::Failed();
  return plot_result(std::move(tool.S2D), caption);
}

// These four wrappers give the template instances the one-argument form that Register_Command is
// given, and each fixes a matching set of tool, command, section and kind.
TCommandResult burst_map(TCommandContext& context) {
  return chart_map<TGU_BurstMap>(context, burstmap_command, "BURSTMAP", TChartKind::Burst, "Starburst Map");
}
TCommandResult pie_map(TCommandContext& context) {
  return chart_map<TGU_PieMap>(context, piemap_command, "PIEMAP", TChartKind::Pie, "Pie-Chart Map");
}
TCommandResult spider_map(TCommandContext& context) {
  return chart_map<TGU_SpiderMap>(context, spidermap_command, "SPIDERMAP", TChartKind::Spider, "Spider Map");
}
TCommandResult bar_map(TCommandContext& context) {
  return chart_map<TGU_BarchartMap>(context, barmap_command, "BARMAP", TChartKind::Bar, "Barchart Map");
}

// Reads the filters that the line map, the lineation map and the lineation grid share, so one set
// of stored values governs all three. The limits are read even when their switch is off; a
// Min_Length of 0 therefore says nothing by itself, and the Boolean beside it has to be consulted.
TLineFilterOptions read_line_filter_options(bool directions) {
  TLineFilterOptions f;
  const std::string l = "LENGTH_FILTER", a = "AZIMUTH_FILTER";
  f.Min_Length_Filter = GetVarBool(l, "MIN_LENGTH_FILTER", false);
  f.Min_Length = GetVarFloat(l, "MIN_LENGTH", 0);
  f.Max_Length_Filter = GetVarBool(l, "MAX_LENGTH_FILTER", false);
  f.Max_Length = GetVarFloat(l, "MAX_LENGTH", 0);
  // When directions is false, the azimuth filter members are left as the struct initialises them.
  if (!directions) return f;
  f.Azimuth_Filter_1 = GetVarBool(a, "FILTER_1", false);
  f.Azimuth_Filter_1_Min = GetVarFloat(a, "FILTER_1_MIN", 0);
  f.Azimuth_Filter_1_Max = GetVarFloat(a, "FILTER_1_MAX", 0);
  f.Azimuth_Filter_2 = GetVarBool(a, "FILTER_2", false);
  f.Azimuth_Filter_2_Min = GetVarFloat(a, "FILTER_2_MIN", 0);
  f.Azimuth_Filter_2_Max = GetVarFloat(a, "FILTER_2_MAX", 0);
  return f;
}

// A template because the options types that use it differ. They need only have these four column
// members and Output_XY_Units under the same names.
template <typename Options>
void read_two_points(const std::string& s, Options& o) {
  o.X1_Column = GetVarInt(s, "X1_COLUMN", 0);
  o.Y1_Column = GetVarInt(s, "Y1_COLUMN", 0);
  o.X2_Column = GetVarInt(s, "X2_COLUMN", 0);
  o.Y2_Column = GetVarInt(s, "Y2_COLUMN", 0);
  // Without a project database there is no target unit, and the undefined value is passed on to
  // the tool. The other readers here that use this test do the same.
  o.Output_XY_Units = dm ? dm->OutXYUnits() : Units_Undefined;
}

// Takes the plot away from the tool, whose S2D is empty afterwards, and wraps it as the command's
// only output. The pointer must not be null, which the callers check first. A default
// TCommandResult counts as success, so nothing else has to be set.
TCommandResult plot_result(std::unique_ptr<S2D_Object> plot, const char* caption) {
  TCommandResult result;
  result.Outputs.push_back(TCommandOutput::Plot_2D(std::make_unique<TPlotDocumentOutput>(std::move(plot)), caption, 1));
  return result;
}

// Command 398.
TCommandResult line_map(TCommandContext& context) {
  if (!context.SuperGrid) return TCommandResult::Failed();
  const std::string s = "LINEMAP";
  TLineMapOptions o;
  read_two_points(s, o);
  o.Project_Size = Diagram_Project_Size_2D();
  // The two ends have identical sets of options that differ in the digit of the key: k = 0 reads
  // PLOT_SYMBOL_1 and SYMBOL_1_FIXED, k = 1 reads PLOT_SYMBOL_2 and SYMBOL_2_FIXED.
  for (std::size_t k = 0; k < 2; ++k) {
    const std::string n = std::to_string(k + 1);
    TLineEndOptions& end = o.Ends[k];
    end.Symbol_Include = GetVarBool(s, "PLOT_SYMBOL_" + n, false);
    if (end.Symbol_Include) {
      // Either one symbol for the whole map or a column that gives it row by row. Only the chosen
      // source is read, so the other stays at its default; the size applies to both.
      end.Symbol_Fixed = GetVarBool(s, "SYMBOL_" + n + "_FIXED", false);
      if (end.Symbol_Fixed)
        end.Symbol = GetVarSizeColor(s, "SYMBOL_" + n + "_SYMBOL");
      else
        end.Symbol_Column = GetVarInt(s, "SYMBOL_" + n + "_COLUMN", 0);
      end.Symbol_Size = GetVarFloat(s, "SYMBOL_" + n + "_SIZE", 0);
    }
    // Labels follow the same scheme as the symbols: a fixed text or a column, with a common size.
    end.Label_Include = GetVarBool(s, "PLOT_LABEL_" + n, false);
    if (end.Label_Include) {
      end.Label_Fixed = GetVarBool(s, "LABEL_" + n + "_FIXED", false);
      if (end.Label_Fixed)
        end.Label = GetVarString(s, "LABEL_" + n + "_LABEL", "");
      else
        end.Label_Column = GetVarInt(s, "LABEL_" + n + "_COLUMN", 0);
      end.Label_Size = GetVarFloat(s, "LABEL_" + n + "_SIZE", 0);
    }
  }
  // The line style is also either fixed or taken from a column, independently of the choices made
  // for symbols and labels.
  o.Line_Style_Fixed = GetVarBool(s, "LINESTYLE_FIXED", false);
  if (o.Line_Style_Fixed)
    o.Line_Style = GetVarLineType(s, "LINESTYLE_STYLE");
  else
    o.Line_Style_Column = GetVarInt(s, "LINESTYLE_COLUMN", 0);
  o.Arrowhead_Include = GetVarBool(s, "PLOT_ARROWHEAD", false);
  if (o.Arrowhead_Include) {
    o.Arrowhead_Fill = GetVarBool(s, "FILL_ARROWHEADS", false);
    o.Arrowhead_Size = GetVarFloat(s, "ARROWHEAD_SIZE", 0);
  }
  // The manual offsets count only when automatic placement is off; otherwise stored values are
  // ignored and don't reach the tool.
  o.Auto_Offset = GetVarBool(s, "AUTO_OFFSET", false);
  if (!o.Auto_Offset) {
    o.Label_X_Offset = GetVarFloat(s, "LABEL_X_OFFSET", 0);
    o.Label_Y_Offset = GetVarFloat(s, "LABEL_Y_OFFSET", 0);
  }
  o.Include_Leaders = GetVarBool(s, "PLOT_LEADER_LINES", false);
  if (o.Include_Leaders) o.Leader_Color = static_cast<TColor>(GetVarInt(s, "LEADER_LINE_COLOR", 0));
  o.Filter = read_line_filter_options(true);
  o.Border = Read_Map_Border();
  TGU_LineMap tool(*context.SuperGrid, o);
  // As with the charts, a false Process fails the command even if a plot has been started, so a
  // partly drawn map is never put out.
  if (!tool.Process() || !tool.S2D) return TCommandResult::Failed();
  return plot_result(std::move(tool.S2D), "Line Map");
}

// Command 25.
TCommandResult arrow_map(TCommandContext& context) {
  if (!context.SuperGrid) return TCommandResult::Failed();
  const std::string s = "ARROW_MAP";
  TArrowMapOptions o;
  read_two_points(s, o);
  // A uniform style takes one line type for all arrows; otherwise the style comes from a column,
  // and the fixed type keeps its default.
  o.Uniform_Style = GetVarBool(s, "UNIFORM_STYLE", false);
  if (o.Uniform_Style)
    o.Line_Style = GetVarLineType(s, "LINE_STYLE");
  else
    o.Style_Column = GetVarInt(s, "STYLE_COLUMN", 0);
  o.Omit_Short_Arrows = GetVarBool(s, "OMIT_SHORT_ARROWS", false);
  // The limit is read only when short arrows are to be left out, so a stored length has no effect
  // while the switch is off.
  if (o.Omit_Short_Arrows) o.Minimum_Length = GetVarFloat(s, "MINIMUM_LENGTH", 0);
  o.Fill_Heads = GetVarBool(s, "FILL_HEADS", false);
  o.Head_Size = GetVarFloat(s, "HEAD_SIZE", 0);
  o.Border = Read_Map_Border();
  TGU_ArrowMap tool(*context.SuperGrid, o);
  // A cancelled map is not shown: only a finished one is the user's map.
  if (!tool.Process() || !tool.S2D) return TCommandResult::Failed();
  return plot_result(std::move(tool.S2D), "Arrow Map");
}

// Command 402.
TCommandResult lineation_map(TCommandContext& context) {
  if (!context.SuperGrid) return TCommandResult::Failed();
  const std::string s = "LINMAP";
  TLineationMapOptions o;
  read_two_points(s, o);
  o.Fixed_Style = GetVarBool(s, "FIXED_STYLE", false);
  if (o.Fixed_Style)
    o.Line_Style = GetVarLineType(s, "LINE_STYLE");
  else
    o.Style_Column = GetVarInt(s, "STYLE_COLUMN", 0);
  // Azimuth filters are wanted as well as lengths. This map reads no border options, unlike the
  // line map and the arrow map.
  o.Filter = read_line_filter_options(true);
  TGU_LineationMap tool(*context.SuperGrid, o);
  if (!tool.Process() || !tool.S2D) return TCommandResult::Failed();
  return plot_result(std::move(tool.S2D), "Lineation Map");
}

// Command 401: the grid is shown as the grid maps' options ask.
TCommandResult lineation_grid(TCommandContext& context) {
  if (!context.SuperGrid) return TCommandResult::Failed();
  const std::string s = "LINGRID";
  TLineationGridOptions o;
  read_two_points(s, o);
  o.Filter = read_line_filter_options(true);
  // Builds one measure from three keys. The braces fill the struct by position, so the switch, the
  // operation type and the weight must stay in the order in which TLineationGridMeasure declares
  // them. Type and weight are read even if the measure is switched off.
  const auto measure = [&s](const char* include, const char* op_type, const char* weight) {
    return TLineationGridMeasure{GetVarBool(s, include, false), GetVarInt(s, op_type, 0), GetVarFloat(s, weight, 0)};
  };
  o.Frequency = measure("INCLUDE_FEQUENCY_GRID", "FREQUENCY_GRID_OP_TYPE", "FREQUENCY_GRID_WEIGHT");
  o.Length = measure("INCLUDE_LENGTH_GRID", "LENGTH_GRID_OP_TYPE", "LENGTH_GRID_WEIGHT");
  o.Intersection = measure("INCLUDE_INTERSECTION_GRID", "INTERSECTION_GRID_OP_TYPE", "INTERSECTION_GRID_WEIGHT");
  o.Output_Grid = GetVarFileName(s, "OUTPUT_GRID", "");
  // The grid's dimensions come from the common grid size reader and not from the LINGRID section.
  o.Grid_Size = Read_Grid_Size_Options();
  TGU_LinGrid tool(*context.SuperGrid, o);
  if (!tool.Process()) return TCommandResult::Failed();
  TCommandResult result;
  // The tool's product is a file, so there is no plot to move: the result refers to the grid by
  // the same name that the tool was given.
  result.Outputs.push_back(TCommandOutput::Grid_File("Lineation", o.Output_Grid));
  return result;
}

// Commands 508, 509 and 510: the polygons burnt into a grid on an input
// grid's lattice (508), the same as node rows of the Utilities datasheet
// (509), or into a grid over the project dimensions, shown (510).
TCommandResult polygon_grid(TCommandContext& context) {
  if (!context.SuperGrid) return TCommandResult::Failed();
  // One handler serves three commands and tells them apart by context.Command.
  // polygons2grid_command has its own section, POLYGONS2GRID, while the other two share POLYGRID.
  const bool project = context.Command == polygons2grid_command;
  const std::string s = project ? "POLYGONS2GRID" : "POLYGRID";
  TPolygonGridOptions o;
  o.File_Column = GetVarInt(s, "FILE_COLUMN", 0);
  o.Attribute_Column = GetVarInt(s, "ATTRIBUTE_COLUMN", 0);
  o.Default = GetVarFloat(s, "DEFAULT", 0);
  // The two commands that use an existing lattice can't start without its grid, so a missing file
  // fails the command before any polygon is processed.
  if (!project) {
    if (!Input_File_Exists(s, "INPUT_GRID", "grid")) return TCommandResult::Failed();
    o.Input_Grid = GetVarFileName(s, "INPUT_GRID", "");
  }
  // The command that writes node rows produces no grid file, so OUTPUT_GRID is not read for it.
  if (context.Command != polygons_to_xyzg_command) o.Output_Grid = GetVarFileName(s, "OUTPUT_GRID", "");
  if (context.Command == polygons_to_xyzg_command) {
    // The Utilities datasheet is an optional service of the host program. Where it isn't
    // installed, the node rows go into the command's own datasheet. The target must be settled
    // before the tool is built, since it travels in the options.
    const auto& utilities = Command_Services().Utilities_Datasheet;
    o.Output_Sheet = utilities ? utilities() : context.SuperGrid;
  }
  TGU_PolyGrid tool(context.Command, *context.SuperGrid, o);
  if (!tool.Process()) return TCommandResult::Failed();
  TCommandResult result;
  // Only the project-wide grid is reported for display. The grid made on an input grid's lattice
  // succeeds with an empty output list.
  if (project) result.Outputs.push_back(TCommandOutput::Grid_File("Polygon-Based", o.Output_Grid));
  if (context.Command == polygons_to_xyzg_command) {
    // The sheet that received the rows is shown and kept, which may be a different one from
    // context.SuperGrid. Showing it is optional, but it is kept in either case.
    if (const auto& show = Command_Services().Show_Utilities_Datasheet) show();
    Keep_Batch_Datasheet(*o.Output_Sheet);
  }
  return result;
}

// Command 733: the attitudes are written into the open datasheet.
TCommandResult three_points(TCommandContext& context) {
  if (!context.SuperGrid) return TCommandResult::Failed();
  const std::string s = "3POINT";
  TThreePointOptions o;
  // Each row describes three points across nine columns: k = 0 reads X1_COLUMN, Y1_COLUMN and
  // Z1_COLUMN into position 0, and k = 2 ends with Z3_COLUMN.
  for (std::size_t k = 0; k < 3; ++k) {
    const std::string n = std::to_string(k + 1);
    o.X_Columns[k] = GetVarInt(s, "X" + n + "_COLUMN", 0);
    o.Y_Columns[k] = GetVarInt(s, "Y" + n + "_COLUMN", 0);
    o.Z_Columns[k] = GetVarInt(s, "Z" + n + "_COLUMN", 0);
  }
  o.Output_XY_Units = dm ? dm->OutXYUnits() : Units_Undefined;
  o.Output_Z_Units = dm ? dm->OutZUnits() : Units_Undefined;
  // The input columns fall back to 0, but the columns to be written fall back to 10 and 11.
  o.Strike_Column = GetVarInt(s, "STRIKE_COLUMN", 10);
  o.Dip_Column = GetVarInt(s, "DIP_COLUMN", 11);
  o.Dip_Direction = GetVarBool(s, "DIP_DIRECTION", true);
  o.Decimals = GetVarInt(s, "DECIMALS", 1);
  TGU_ThreePts tool(*context.SuperGrid, o);
  if (!tool.Process()) return TCommandResult::Failed();
  // The answer is in the sheet itself, so the result carries no output; the sheet is kept for a
  // batch only once the tool has succeeded.
  Keep_Batch_Datasheet(*context.SuperGrid);
  return TCommandResult{};
}

// Command 603: the dips' own columns are those of section DIPS.
TCommandResult strike_dip_map(TCommandContext& context) {
  if (!context.SuperGrid) return TCommandResult::Failed();
  const std::string s = "SD_MAP";
  TStrikeDipMapOptions o;
  o.Dips = Read_Dip_Columns();
  // One symbol size, font size and line thickness apply to the whole map; only the dip columns
  // vary by row.
  o.Symbol_Size = GetVarFloat(s, "SYMBOL_SIZE", 0);
  o.Font_Size = GetVarFloat(s, "FONT_SIZE", 0);
  o.Line_Thickness = GetVarInt(s, "LINE_THICKNESS", 0);
  TGU_StrikeDipMap tool(*context.SuperGrid, o);
  if (!tool.Process() || !tool.S2D) return TCommandResult::Failed();
  return plot_result(std::move(tool.S2D), "Strike && Dip Map");
}

// The common start of the polygon and polyline maps' options.
TOutlineMapOptions outline_options() {
  // Takes nothing from the command's own section: units come from the project database, the size
  // from the project's dimensions and the border from the common border options. The four
  // functions that start here add their columns and styles afterwards.
  TOutlineMapOptions o;
  o.Output_XY_Units = dm ? dm->OutXYUnits() : Units_Undefined;
  o.Output_Z_Units = dm ? dm->OutZUnits() : Units_Undefined;
  o.Project_Size = Diagram_Project_Size_2D();
  o.Border = Read_Map_Border();
  return o;
}

// Called only when captions are wanted, so without them the font members keep their defaults. The
// background colour is read even when Opaque is false.
void read_caption_font(const std::string& s, TOutlineMapOptions& o) {
  o.Font_Color = static_cast<TColor>(GetVarInt(s, "FONT_COLOR", 0));
  o.Font_Size = GetVarFloat(s, "FONT_SIZE", 0);
  o.Opaque = GetVarBool(s, "OPAQUE", false);
  o.Opaque_Color = static_cast<TColor>(GetVarInt(s, "OPAQUE_COLOR", 0));
}

// The decorations of the advanced polylines; the symbol itself is the
// caller's (fixed or per row).
void read_polyline_decoration(const std::string& s, TOutlineMapOptions& o) {
  // Spacing and smoothing apply to the line and its labels and are read before the early return;
  // they must not be moved below it, or a line without symbols would lose them.
  o.Label_Spacing = GetVarFloat(s, "LABEL_SPACING", 0);
  o.Smoothing = GetVarInt(s, "SMOOTHING", 0);
  o.Plot_Symbols = GetVarBool(s, "PLOT_SYMBOLS", false);
  if (!o.Plot_Symbols) return;
  o.Symbol_Type = GetVarInt(s, "SYMBOL_TYPE", 0);
  o.Symbol_Size = GetVarFloat(s, "SYMBOL_SIZE", 0);
  o.Symbol_Spacing = GetVarFloat(s, "SYMBOL_SPACING", 0);
}

// Shared ending of the outline commands. It dereferences the datasheet without a test because its
// callers have made one before reading any option.
template <typename Tool>
TCommandResult outline_result(TCommandContext& context, TOvCommandType command, const TOutlineMapOptions& o,
                              const char* caption) {
  Tool tool(command, *context.SuperGrid, o);
  if (!tool.Process() || !tool.S2D) return TCommandResult::Failed();
  return plot_result(std::move(tool.S2D), caption);
}

// Commands 325 and 326.
TCommandResult polygon_map(TCommandContext& context, bool advanced) {
  if (!context.SuperGrid) return TCommandResult::Failed();
  // The flag selects the section here and the command number at the end. The simple form reads
  // just the columns and the perimeter line, and leaves fill and caption at their defaults.
  const std::string s = advanced ? "GU_POLYGON_ADVANCED" : "GU_POLYGON_SIMPLE";
  TOutlineMapOptions o = outline_options();
  o.X_Column = GetVarInt(s, "X_COLUMN", 0);
  o.Y_Column = GetVarInt(s, "Y_COLUMN", 0);
  if (advanced) {
    o.Fill = GetVarBool(s, "FILL", false);
    // Pattern and Colors_Only are of use only with a fill, so they are skipped without one.
    if (o.Fill) {
      o.Pattern = GetVarFill(s, "PATTERN");
      o.Colors_Only = GetVarBool(s, "COLORS_ONLY", false);
    }
  }
  o.Perimeter_LType = GetVarLineType(s, "PERIMETER_LTYPE");
  if (advanced) {
    o.Plot_Captions = GetVarBool(s, "PLOT_CAPTION", false);
    if (o.Plot_Captions) {
      // One polygon has one caption, so its text is stored directly; the map of many polygons
      // takes its texts from a column instead.
      o.Caption = GetVarString(s, "CAPTION", "");
      read_caption_font(s, o);
    }
  }
  return outline_result<TGU_Polygon>(context, advanced ? gu_polygon_advanced_command : gu_polygon_simple_command, o,
                                     "Polygon Map");
}
// Register_Command is given functions that take only the context, so these two bind the flag.
TCommandResult polygon_map_advanced(TCommandContext& context) { return polygon_map(context, true); }
TCommandResult polygon_map_simple(TCommandContext& context) { return polygon_map(context, false); }

// Commands 327 and 328.
TCommandResult polygons_map(TCommandContext& context, bool advanced) {
  if (!context.SuperGrid) return TCommandResult::Failed();
  const std::string s = advanced ? "GU_POLYGONS_ADVANCED" : "GU_POLYGONS_SIMPLE";
  TOutlineMapOptions o = outline_options();
  o.File_Column = GetVarInt(s, "FILE_COLUMN", 0);
  if (advanced) {
    // Scheme 0 draws no fill and reads nothing further. Scheme 1 takes one fixed pattern, scheme 2
    // a pattern per row from a column, and both also read COLORS_ONLY.
    o.Fill_Scheme = GetVarInt(s, "FILL_SCHEME", 0);
    if (o.Fill_Scheme == 1) o.Pattern = GetVarFill(s, "FIXED_PATTERN");
    if (o.Fill_Scheme == 2) o.Pattern_Column = GetVarInt(s, "PATTERN_COLUMN", 0);
    if (o.Fill_Scheme != 0) o.Colors_Only = GetVarBool(s, "COLORS_ONLY", false);
  }
  o.Perimeter_LType = GetVarLineType(s, "PERIMETER_LTYPE");
  if (advanced) {
    // The switch is stored under PLOT_TITLES here, whereas the single polygon uses PLOT_CAPTION;
    // both set the same member.
    o.Plot_Captions = GetVarBool(s, "PLOT_TITLES", false);
    if (o.Plot_Captions) {
      o.Name_Column = GetVarInt(s, "NAME_COLUMN", 0);
      read_caption_font(s, o);
    }
  }
  return outline_result<TGU_Polygons>(context, advanced ? gu_polygons_advanced_command : gu_polygons_simple_command,
                                      o, "Polygons Map");
}
TCommandResult polygons_map_advanced(TCommandContext& context) { return polygons_map(context, true); }
TCommandResult polygons_map_simple(TCommandContext& context) { return polygons_map(context, false); }

// Commands 329 and 330.
TCommandResult polyline_map(TCommandContext& context, bool advanced) {
  if (!context.SuperGrid) return TCommandResult::Failed();
  const std::string s = advanced ? "GU_POLYLINE_ADVANCED" : "GU_POLYLINE_SIMPLE";
  TOutlineMapOptions o = outline_options();
  o.X_Column = GetVarInt(s, "X_COLUMN", 0);
  o.Y_Column = GetVarInt(s, "Y_COLUMN", 0);
  // The line type belongs to both forms; captions, smoothing and symbols are extras of the
  // advanced one.
  o.Line_Type = GetVarLineType(s, "LINE_TYPE");
  if (advanced) {
    o.Plot_Captions = GetVarBool(s, "PLOT_LABELS", false);
    if (o.Plot_Captions) {
      o.Caption = GetVarString(s, "LINE_TITLE", "");
      read_caption_font(s, o);
    }
    read_polyline_decoration(s, o);
    // Depends on the call above, which fills Plot_Symbols and Symbol_Type. A symbol is looked up
    // only if that type maps to plSymbol; other kinds of decoration need none.
    if (o.Plot_Symbols && Polyline_Appendage(o.Symbol_Type) == plSymbol) o.Symbol = GetVarSizeColor(s, "SYMBOL");
  }
  return outline_result<TGU_Polyline>(context, advanced ? gu_polyline_advanced_command : gu_polyline_simple_command,
                                      o, "Polyline Map");
}
TCommandResult polyline_map_advanced(TCommandContext& context) { return polyline_map(context, true); }
TCommandResult polyline_map_simple(TCommandContext& context) { return polyline_map(context, false); }

// Commands 331 and 332.
TCommandResult polylines_map(TCommandContext& context, bool advanced) {
  if (!context.SuperGrid) return TCommandResult::Failed();
  const std::string s = advanced ? "GU_POLYLINES_ADVANCED" : "GU_POLYLINES_SIMPLE";
  TOutlineMapOptions o = outline_options();
  o.File_Column = GetVarInt(s, "FILE_COLUMN", 0);
  // The simple form has no scheme option and is given 1, which leads to the fixed line type below.
  // Scheme 2 reads a column; any other value, 0 included, also ends at FIXED_LTYPE.
  o.Line_Type_Scheme = advanced ? GetVarInt(s, "LTYPE_SCHEME", 0) : 1;
  if (o.Line_Type_Scheme == 2)
    o.Line_Type_Column = GetVarInt(s, "LTYPE_COLUMN", 0);
  else
    o.Line_Type = GetVarLineType(s, "FIXED_LTYPE");
  if (advanced) {
    o.Plot_Captions = GetVarBool(s, "PLOT_LABELS", false);
    if (o.Plot_Captions) {
      o.Name_Column = GetVarInt(s, "NAME_COLUMN", 0);
      read_caption_font(s, o);
    }
    read_polyline_decoration(s, o);
    // The same condition as for the single polyline, but here the symbol comes from a column, so
    // it can differ from line to line.
    if (o.Plot_Symbols && Polyline_Appendage(o.Symbol_Type) == plSymbol)
      o.Symbol_Column = GetVarInt(s, "SYMBOL_COLUMN", 0);
  }
  return outline_result<TGU_Polylines>(context,
                                       advanced ? gu_polylines_advanced_command : gu_polylines_simple_command, o,
                                       "Polylines Map");
}
TCommandResult polylines_map_advanced(TCommandContext& context) { return polylines_map(context, true); }
TCommandResult polylines_map_simple(TCommandContext& context) { return polylines_map(context, false); }

// Command 608.
TCommandResult seis_map(TCommandContext& context) {
  if (!context.SuperGrid) return TCommandResult::Failed();
  const std::string s = "SEISMAP";
  TSeisMapOptions o;
  o.Output_XY_Units = dm ? dm->OutXYUnits() : Units_Undefined;
  o.Output_Z_Units = dm ? dm->OutZUnits() : Units_Undefined;
  o.Project_Size = Diagram_Project_Size_2D();
  // Each row names a line by title and file. The start symbol and the point symbol are chosen
  // separately but share one size, and their labels are likewise switched separately with one
  // size.
  o.Title_Column = GetVarInt(s, "TITLE_COLUMN", 0);
  o.File_Column = GetVarInt(s, "FILE_COLUMN", 0);
  o.Polyline_LType = GetVarLineType(s, "POLYLINE_LTYPE");
  o.Start_Symbol = GetVarSizeColor(s, "START_SYMBOL");
  o.Point_Symbol = GetVarSizeColor(s, "POINT_SYMBOL");
  o.Symbol_Size = GetVarFloat(s, "SYMBOL_SIZE", 0);
  o.Label_Start = GetVarBool(s, "LABEL_START", false);
  o.Label_Points = GetVarBool(s, "LABEL_POINTS", false);
  o.Label_Size = GetVarFloat(s, "LABEL_SIZE", 0);
  o.Border = Read_Map_Border();
  TGU_SeisMap tool(*context.SuperGrid, o);
  if (!tool.Process() || !tool.S2D) return TCommandResult::Failed();
  return plot_result(std::move(tool.S2D), "Shot-Point Map");
}

// Command 139: the quick triangulation map of the datasheet.
TCommandResult quick_triangulation_map(TCommandContext& context) {
  if (!context.SuperGrid) return TCommandResult::Failed();
  TTriMapOptions o;
  // The options of this map are spread over several sections, each belonging to a feature that has
  // its own switch, instead of being collected in one section named after the command.
  o.Include_Contour_Lines = GetVarBool("CONTOURS", "INCLUDE_CONTOURS", false);
  o.Include_Color_Shading = GetVarBool("COLORFILL", "INCLUDE_COLORFILL", false);
  o.X_Column = GetVarInt("MAP", "X_COLUMN", 0);
  o.Y_Column = GetVarInt("MAP", "Y_COLUMN", 0);
  o.Z_Column = GetVarInt("MAP", "Z_COLUMN", 0);
  o.Dimensioning = GetVarInt("BORDER", "DIMENSIONING", 0);
  // Only method 3 has limits typed in by the user. For any other value the four limits stay at
  // their defaults and Dimensioning alone tells the tool what to do.
  if (o.Dimensioning == 3) {
    o.Border_X_Min = GetVarFloat("BORDER", "X_MIN", 0);
    o.Border_X_Max = GetVarFloat("BORDER", "X_MAX", 0);
    o.Border_Y_Min = GetVarFloat("BORDER", "Y_MIN", 0);
    o.Border_Y_Max = GetVarFloat("BORDER", "Y_MAX", 0);
  }
  o.Interpolate_Edge_Points = GetVarBool("EZMAP", "INTERPOLATE_EDGE_POINTS", false);
  o.Include_Network = GetVarBool("EZMAP", "INCLUDE_NETWORK", false);
  // The line style of the triangle network is read only if the network is to be drawn.
  if (o.Include_Network) o.Network_Style = GetVarLineType("EZMAP", "NETWORK_STYLE");
  o.Include_Legend = GetVarBool("2D_COLOR_LEGEND", "ACTIVE", false);
  if (o.Include_Legend) {
    o.Legend_Title = GetVarString("2D_COLOR_LEGEND", "TITLE", "");
    o.Legend = Read_Color_Legend_Options();
  }
  o.Z_Filter = GetVarBool("SPATIAL_FILTER", "Z_FILTER", false);
  o.Plot_Symbols = GetVarBool("SYMAP", "PLOT_SYMBOLS", false);
  o.Plot_Labels = GetVarBool("RADLAB", "PLOT_LABELS", false);
  // These groups are read in full whatever the switches above say. Whether symbols, labels,
  // contour lines or shading were asked for is passed to the tool separately.
  o.Background = Read_Background_Image_Options();
  o.Points = Read_Point_Map_Options();
  o.Contours = Read_Contour_Options();
  o.Border = Read_Map_Border();
  TTriMap tool(*context.SuperGrid, o);
  if (!tool.Process() || !tool.S2D) return TCommandResult::Failed();
  return plot_result(std::move(tool.S2D), "DU-Zud Output");
}

// The land grid is in longitude and latitude; maps and parcels are in the
// project's system: both ways of the converter take its origin, datum and
// zones.
void set_converter_to_project() {
  // Needs dm, so callers test it first. The output side must be filled before the copy, because
  // out refers to the live converter: copying first would give the input side the previous system.
  // The input side's unit is not among the copied members. The converter is shared, so the setting
  // lasts beyond this call.
  dm->SetCCOutDatFromDB();
  TUnitz& in = Coordinate_Converter.InDat;
  const TUnitz& out = Coordinate_Converter.OutDat;
  in.LCS_Lon = out.LCS_Lon;
  in.LCS_Lat = out.LCS_Lat;
  in.Datum = out.Datum;
  in.SPC_Zone = out.SPC_Zone;
  in.UTM_Zone = out.UTM_Zone;
}

// The 2D options of one level of the land survey map (TOWNSHIP or SECTION).
TLandMapLevelOptions read_land_map_level(const std::string& s, const std::string& level) {
  // The level name is built into the keys: TOWNSHIP gives PLOT_TOWNSHIP_BORDERS,
  // TOWNSHIP_LINE_STYLE and FILL_TOWNSHIPS, with a plural S on the fill switch. A new level would
  // need options stored under the same pattern.
  TLandMapLevelOptions l;
  l.Plot_Borders = GetVarBool(s, "PLOT_" + level + "_BORDERS", false);
  if (l.Plot_Borders) l.Border_LType = GetVarLineType(s, level + "_LINE_STYLE");
  l.Fill = GetVarBool(s, "FILL_" + level + "S", false);
  if (l.Fill) {
    // Without a fixed colour Fill_Color keeps its default and the flag tells the tool so; the
    // opacity applies either way.
    l.Fixed_Color = GetVarBool(s, level + "_FIXED_COLOR", false);
    if (l.Fixed_Color) l.Fill_Color = static_cast<TColor>(GetVarInt(s, level + "_FILL_COLOR", 0));
    l.Fill_Opacity = GetVarInt(s, level + "_FILL_OPACITY", 0);
  }
  l.Plot_Labels = GetVarBool(s, "PLOT_" + level + "_LABELS", false);
  if (l.Plot_Labels) {
    l.Verbose_Labels = GetVarBool(s, "PLOT_VERBOSE_" + level + "_LABELS", false);
    l.Label_Color = static_cast<TColor>(GetVarInt(s, level + "_LABEL_COLOR", 0));
    // Label details are read only for a level whose labels are drawn, including the choice between
    // short and verbose captions.
    l.Label_Size = GetVarFloat(s, level + "_LABEL_SIZE", 0);
    l.Label_Background = GetVarBool(s, level + "_LABEL_BG", false);
    l.Label_Background_Color = static_cast<TColor>(GetVarInt(s, level + "_LABEL_BG_COLOR", 0));
  }
  return l;
}

// The KML options of one level of the land survey map (TOWNSHIP or
// SECTION); label backgrounds have no KML form.
TLandMapLevelOptions read_ge_land_map_level(const std::string& s, const std::string& level) {
  // Differs from the reader above in more than its section: a border is given as a colour and a
  // width instead of a line type, and width and label size fall back to 1 and not 0.
  TLandMapLevelOptions l;
  l.Plot_Borders = GetVarBool(s, "PLOT_" + level + "_BORDERS", false);
  if (l.Plot_Borders) {
    l.Border_Color = static_cast<TColor>(GetVarInt(s, level + "_BORDER_COLOR", 0));
    l.Border_Width = GetVarFloat(s, level + "_BORDER_THICKNESS", 1);
  }
  l.Fill = GetVarBool(s, "FILL_" + level + "S", false);
  if (l.Fill) {
    l.Fixed_Color = GetVarBool(s, level + "_FIXED_COLOR", false);
    if (l.Fixed_Color) l.Fill_Color = static_cast<TColor>(GetVarInt(s, level + "_FILL_COLOR", 0));
    l.Fill_Opacity = GetVarInt(s, level + "_FILL_OPACITY", 0);
  }
  l.Plot_Labels = GetVarBool(s, "PLOT_" + level + "_LABELS", false);
  // The folders are named as the captions would be, shown or not.
  l.Verbose_Labels = GetVarBool(s, "VERBOSE_" + level + "_LABELS", false);
  if (l.Plot_Labels) {
    l.Label_Color = static_cast<TColor>(GetVarInt(s, level + "_LABEL_COLOR", 0));
    l.Label_Size = GetVarFloat(s, level + "_LABEL_SIZE", 1);
  }
  return l;
}

// The area of the land survey map or package: the project's extents, a
// longitude/latitude window or a meridian's range and township limits.
void read_land_map_extents(TLandMapOptions& o) {
  // The section is fixed, so the map and the KML package take their area from the same stored
  // options, although the package reads everything else from GE_PLS_MAP. Method 1 is the longitude
  // and latitude window, method 2 the townships of a meridian; for other values no limits are
  // read.
  const std::string s = "LAND_MAP";
  o.Extent_Method = GetVarInt(s, "EXTENT_METHOD", 0);
  if (o.Extent_Method == 1) {
    o.West = GetVarFloat(s, "EXTENT_WEST", 0);
    o.East = GetVarFloat(s, "EXTENT_EAST", 0);
    o.South = GetVarFloat(s, "EXTENT_SOUTH", 0);
    o.North = GetVarFloat(s, "EXTENT_NORTH", 0);
  }
  if (o.Extent_Method == 2) {
    o.Clip = GetVarBool(s, "CLIP", false);
    // The meridian and its limits are kept in section SPOT, not with the other extents. Ranges and
    // townships are stored as text and converted here, so the tool receives numbers it can
    // compare.
    o.Meridian = GetVarInt("SPOT", "MERIDIAN", 0);
    o.Min_Range = Range_Text_To_Real(GetVarString("SPOT", "MIN_RANGE", ""));
    o.Max_Range = Range_Text_To_Real(GetVarString("SPOT", "MAX_RANGE", ""));
    o.Min_Township = Township_Text_To_Real(GetVarString("SPOT", "MIN_TOWNSHIP", ""));
    o.Max_Township = Township_Text_To_Real(GetVarString("SPOT", "MAX_TOWNSHIP", ""));
  }
}

// The converter set to the project's system, and the map's unit and extents
// taken from it.
void set_land_map_coordinates(TLandMapOptions& o) {
  // Requires dm; both callers return a failure without it before they get here.
  set_converter_to_project();
  // Without a coordinate system of its own (no project open) the map keeps
  // the land grid's longitude and latitude.
  o.Output_XY_Units = dm->OutXYUnits() == Units_Undefined ? XY_DD : dm->OutXYUnits();
  o.Project_XY = Diagram_Project_XY();
}

// Command 387: the land survey map of the project's area, a window or a
// meridian's townships.
TCommandResult land_map(TCommandContext&) {
  // No datasheet is needed, as the map is drawn from the land grid, so the context is left
  // unnamed.
  const std::string s = "LAND_MAP";
  TLandMapOptions o;
  read_land_map_extents(o);
  o.Township = read_land_map_level(s, "TOWNSHIP");
  o.Section = read_land_map_level(s, "SECTION");
  o.Decimal_Fractions = GetVarBool(s, "DECIMAL_FRACTIONS", false);
  // Acreages are an addition to the section labels: with those off the result is false, whatever
  // PLOT_ACREAGES holds.
  o.Section_Acreages = o.Section.Plot_Labels && GetVarBool(s, "PLOT_ACREAGES", false);
  o.Wyoming_Style_Labels = GetVarBool(s, "WYOMING_STYLE_LABELS", false);
  o.Border = Read_Map_Border();
  // Reading the options doesn't need the project, but the next call dereferences dm.
  if (!dm) return TCommandResult::Failed();
  set_land_map_coordinates(o);
  TLand_Map tool(o);
  if (!tool.Process() || !tool.S2D) return TCommandResult::Failed();
  return plot_result(std::move(tool.S2D), "Land Map");
}

// Command 230: the land survey map as a KML package, each township and
// section a folder of its caption and outline.
TCommandResult ge_pls_map(TCommandContext&) {
  const std::string s = "GE_PLS_MAP";
  TLandMapOptions o;
  // The same tool makes both products, and this flag is what asks it for a package instead of a
  // plot.
  o.Kml = true;
  read_land_map_extents(o);
  o.Township = read_ge_land_map_level(s, "TOWNSHIP");
  o.Section = read_ge_land_map_level(s, "SECTION");
  o.Decimal_Fractions = GetVarBool(s, "DECIMAL_FRACTIONS", false);
  // Not tied to the section labels as on the map, because the captions also name the folders when
  // labels are off.
  o.Section_Acreages = GetVarBool(s, "PLOT_ACREAGES", false);
  o.Wyoming_Style_Labels = GetVarBool(s, "WYOMING_STYLE_LABELS", false);
  if (!dm) return TCommandResult::Failed();
  set_land_map_coordinates(o);
  TLand_Map tool(o);
  // The tool writes its own product, so there is no plot to test or pass on and its answer becomes
  // the result directly.
  return TCommandResult{tool.Process(), {}};
}

// The parcel options common to the claim and lease tools of a section.
TParcelOptions parcel_options() {
  // Starting point for the claim and lease commands. Without a project both units stay undefined;
  // the columns and drawing options are added by the readers below.
  TParcelOptions o;
  o.Output_XY_Units = dm ? dm->OutXYUnits() : Units_Undefined;
  o.Area_Units = dm ? dm->Area() : Units_Undefined;
  return o;
}

// A claim is given by the coordinates of four corners, two columns each: k = 0 reads X1_COLUMN and
// Y1_COLUMN, k = 3 reads X4_COLUMN and Y4_COLUMN.
void read_claim_corners(const std::string& s, TParcelOptions& o) {
  for (std::size_t k = 0; k < 4; ++k) {
    o.X_Columns[k] = GetVarInt(s, "X" + std::to_string(k + 1) + "_COLUMN", 0);
    o.Y_Columns[k] = GetVarInt(s, "Y" + std::to_string(k + 1) + "_COLUMN", 0);
  }
}

// Leases are located in the land grid in the project's system.
void read_lease_columns(const std::string& s, TParcelOptions& o) {
  // Besides reading columns, this call changes the shared converter, so it has to run before the
  // tool is constructed and executed. Without a project the converter stays as it was and the
  // columns are still read.
  if (dm) set_converter_to_project();
  o.Meridian_Column = GetVarInt(s, "MERIDIAN_COLUMN", 0);
  o.Range_Column = GetVarInt(s, "RANGE_COLUMN", 0);
  o.Township_Column = GetVarInt(s, "TOWNSHIP_COLUMN", 0);
  o.Section_Column = GetVarInt(s, "SECTION_COLUMN", 0);
  o.Legal_Column = GetVarInt(s, "LEGAL_COLUMN", 0);
}

// Common to the claim map and the lease map, which store these options under the same names in
// their own sections. Text size and colour are read even when titles are off.
void read_parcel_drawing(const std::string& s, TParcelOptions& o) {
  o.Title_Column = GetVarInt(s, "TITLE_COLUMN", 0);
  o.Pattern_Column = GetVarInt(s, "PATTERN_COLUMN", 0);
  o.Titles = GetVarBool(s, "SC_TITLES", false);
  o.Text_Size = GetVarFloat(s, "SC_TEXT_SIZE", 0);
  o.Text_Color = static_cast<TColor>(GetVarInt(s, "SC_TEXT_COLOR", 0));
  o.Perimeter_LType = GetVarLineType(s, "SC_PERIMETER_LTYPE");
  o.Fill_Polygons = GetVarBool(s, "SC_FILL_POLYGONS", false);
  o.Plot_Patterns = GetVarBool(s, "SC_PLOT_PATTERNS", false);
}

// Command 65.
TCommandResult claim_map(TCommandContext& context) {
  if (!context.SuperGrid) return TCommandResult::Failed();
  TParcelOptions o = parcel_options();
  // Claims already have coordinates, so unlike leases they need no change to the converter's input
  // side.
  read_claim_corners("CLAIM_MAP", o);
  read_parcel_drawing("CLAIM_MAP", o);
  o.Border = Read_Map_Border();
  TGU_ClaimMap tool(*context.SuperGrid, o);
  if (!tool.Process() || !tool.S2D) return TCommandResult::Failed();
  return plot_result(std::move(tool.S2D), "Claim Map");
}

// Command 394.
TCommandResult lease_map(TCommandContext& context) {
  if (!context.SuperGrid) return TCommandResult::Failed();
  TParcelOptions o = parcel_options();
  // Must precede the tool, since it also prepares the converter for finding the leases in the land
  // grid. No border options are read for this map.
  read_lease_columns("LEASE_MAP", o);
  read_parcel_drawing("LEASE_MAP", o);
  TGU_LeaseMap tool(*context.SuperGrid, o);
  if (!tool.Process() || !tool.S2D) return TCommandResult::Failed();
  return plot_result(std::move(tool.S2D), "Lease Map");
}

// Commands 64 and 393: the areas go into the datasheet.
TCommandResult parcel_area(TCommandContext& context, TOvCommandType command) {
  if (!context.SuperGrid) return TCommandResult::Failed();
  // The command decides both the section and how a parcel is described: leases by meridian, range,
  // township, section and legal text, claims by corner coordinates. Everything after that is
  // common to the two.
  const bool leases = command == lease_area_command;
  const std::string s = leases ? "LEASE_AREA" : "CLAIM_AREA";
  TParcelOptions o = parcel_options();
  o.Compute_Total = GetVarBool(s, "COMPUTE_TOTAL", false);
  if (leases)
    read_lease_columns(s, o);
  else
    read_claim_corners(s, o);
  o.Output_Column = GetVarInt(s, "OUTPUT_COLUMN", 0);
  TGU_ParcelArea tool(command, *context.SuperGrid, o);
  if (!tool.Process()) return TCommandResult::Failed();
  return TCommandResult{};
}
// These two bind the command number, which the tool also receives, to the form that registration
// takes.
TCommandResult claim_area(TCommandContext& context) { return parcel_area(context, claim_area_command); }
TCommandResult lease_area(TCommandContext& context) { return parcel_area(context, lease_area_command); }

// Command 673: the corners go into the datasheet.
TCommandResult spot_lease(TCommandContext& context) {
  if (!context.SuperGrid) return TCommandResult::Failed();
  const std::string s = "SPOT_LEASE";
  TParcelOptions o = parcel_options();
  read_lease_columns(s, o);
  // The order gives the array positions their meaning: index 0 is the southwest corner, and the
  // rest follow clockwise. For k = 2 the keys are X_NE_COLUMN and Y_NE_COLUMN. Reordering the
  // names would send the corners to other columns.
  const char* corners[4] = {"SW", "NW", "NE", "SE"};
  for (std::size_t k = 0; k < 4; ++k) {
    // The std::string must come first in the sum, because two character pointers can't be added.
    o.Corner_X_Columns[k] = GetVarInt(s, std::string("X_") + corners[k] + "_COLUMN", 0);
    o.Corner_Y_Columns[k] = GetVarInt(s, std::string("Y_") + corners[k] + "_COLUMN", 0);
  }
  TGU_SpotLease tool(*context.SuperGrid, o);
  if (!tool.Process()) return TCommandResult::Failed();
  return TCommandResult{};
}

// Command 34: the datasheet's georeferenced images in one map.
TCommandResult raster_images(TCommandContext& context) {
  if (!context.SuperGrid) return TCommandResult::Failed();
  const std::string s = "RASTER2ORV";
  TRaster2OrvOptions o;
  // Each row gives an image file and the rectangle it covers, as minimum and maximum corners in
  // four columns.
  o.Input_Column = GetVarInt(s, "INPUT_COLUMN", 0);
  o.Min_X_Column = GetVarInt(s, "MIN_X_COLUMN", 0);
  o.Min_Y_Column = GetVarInt(s, "MIN_Y_COLUMN", 0);
  o.Max_X_Column = GetVarInt(s, "MAX_X_COLUMN", 0);
  o.Max_Y_Column = GetVarInt(s, "MAX_Y_COLUMN", 0);
  o.Output_XY_Units = dm ? dm->OutXYUnits() : Units_Undefined;
  TGU_Raster2Orv tool(*context.SuperGrid, o);
  if (!tool.Process() || !tool.S2D) return TCommandResult::Failed();
  return plot_result(std::move(tool.S2D), "Raster Image(s)");
}

}  // namespace

// Ties each command number to its handler. The functions with simple and advanced forms, and those
// that need a command number, are registered through their one-argument wrappers.
void Register_Tool_Map_Commands() {
  Register_Command(bitmap_multiple_2_orv_command, &raster_images);
  Register_Command(claim_map_command, &claim_map);
  Register_Command(claim_area_command, &claim_area);
  Register_Command(lease_map_command, &lease_map);
  Register_Command(lease_area_command, &lease_area);
  Register_Command(spot_lease_command, &spot_lease);
  Register_Command(land_map_command, &land_map);
  Register_Command(ge_pls_map_command, &ge_pls_map);
  Register_Command(ezmap_command, &quick_triangulation_map);
  Register_Command(gu_polygon_advanced_command, &polygon_map_advanced);
  Register_Command(gu_polygon_simple_command, &polygon_map_simple);
  Register_Command(gu_polygons_advanced_command, &polygons_map_advanced);
  Register_Command(gu_polygons_simple_command, &polygons_map_simple);
  Register_Command(gu_polyline_advanced_command, &polyline_map_advanced);
  Register_Command(gu_polyline_simple_command, &polyline_map_simple);
  Register_Command(gu_polylines_advanced_command, &polylines_map_advanced);
  Register_Command(gu_polylines_simple_command, &polylines_map_simple);
  Register_Command(seismap_command, &seis_map);
  Register_Command(sd_map_command, &strike_dip_map);
  Register_Command(linemap_command, &line_map);
  Register_Command(arrow_map_command, &arrow_map);
  Register_Command(linmap_command, &lineation_map);
  Register_Command(lingrid_command, &lineation_grid);
  Register_Command(three_points_command, &three_points);
  // One function is enough for these three, as polygon_grid reads the command from the context
  // instead of having it bound beforehand.
  for (const TOvCommandType command : {polygons_to_grid_command, polygons_to_xyzg_command, polygons2grid_command})
    Register_Command(command, &polygon_grid);
  Register_Command(burstmap_command, &burst_map);
  Register_Command(piemap_command, &pie_map);
  Register_Command(spidermap_command, &spider_map);
  Register_Command(barmap_command, &bar_map);
}
