/*
 * Connects command numbers to the analysis engines through one handler per analysis, with seven
 * surface commands sharing a single handler. A handler first refuses a run that lacks its
 * datasheet or files, then copies the settings from named sections into an options struct or
 * straight into the engine, and runs it. Success comes back as a result that may list reports and
 * plots to show, and failure as TCommandResult::Failed(). Datasheet handlers change or read the
 * grid held by the context, while plot handlers take the finished S2D out of their engine, so that
 * step has to follow a successful run. Register_Analysis_Commands at the end makes the handlers
 * reachable.
 */
#include "tools/analyses/commands/analysis_commands.h"

#include <string>

#include "commands/command_outputs.h"
#include "commands/command_run.h"
#include "commands/command_services.h"
#include "core/composite_options.h"
#include "core/file_utilities.h"
#include "core/program_environment.h"
#include "core/program_variables.h"
#include "core/project_file_names.h"
#include "core/zardoz.h"
#include "database/data_track_type.h"
#include "database/dm.h"
#include "datasheet/super_grid.h"
#include "maps/commands/plot_document_output.h"
#include "model_building/diagram_engine/commands/diagram_options_reader.h"
#include "model_building/plan_engines/commands/plan_commands.h"
#include "model_building/sections/block_columns.h"
#include "modeling_tools/commands/block_modeling_options_reader.h"
#include "modeling_tools/commands/gridding_options_reader.h"
#include "plot2d/s2d_object.h"
#include "tools/analyses/collar_shift.h"
#include "tools/analyses/sieve_analysis.h"
#include "tools/analyses/solid_residuals.h"
#include "tools/analyses/stat_o_matic.h"
#include "tools/analyses/surface_diagrams.h"
#include "tools/analyses/three_point.h"
#include "tools/analyses/xy_lattice.h"
#include "tools/models/plot_executors.h"

namespace {

// Reports a missing datasheet but still returns null, so each caller has to test the result and
// return Failed() itself. The message has been given by then, and callers add none of their own.
TSuperGrid* datasheet_of(TCommandContext& context) {
  if (!context.SuperGrid) Zardoz_Error("The command needs a datasheet, and there is none.");
  return context.SuperGrid;
}

// Command 337.
TCommandResult history(TCommandContext&) {
  // The context goes unused: this command needs neither a datasheet nor options from a section.
  e1_object executor;
  return executor.execution_history() ? TCommandResult{} : TCommandResult::Failed();
}

// Command 654.
TCommandResult solid_residuals(TCommandContext& context) {
  TSuperGrid* sheet = datasheet_of(context);
  if (!sheet) return TCommandResult::Failed();
  const std::string s = "SOLID_RESIDUALS";
  // Checked before any option is read or the engine is built, so a missing model leaves the
  // datasheet as it was.
  if (!Input_File_Exists(s, "SOLID_NAME", "block model")) return TCommandResult::Failed();
  TSolid_Residuals_Options o;
  // Columns 2 to 4 locate a point, 5 and 6 hold the observed and predicted values, and 7 is for
  // the residual, so the default layout gives each role a column of its own.
  o.x_column = GetVarInt(s, "X_COLUMN", 2);
  o.y_column = GetVarInt(s, "Y_COLUMN", 3);
  o.z_column = GetVarInt(s, "Z_COLUMN", 4);
  o.g_observed_column = GetVarInt(s, "G_OBSERVED_COLUMN", 5);
  o.g_predicted_column = GetVarInt(s, "G_PREDICTED_COLUMN", 6);
  o.residuals_column = GetVarInt(s, "RESIDUALS_COLUMN", 7);
  o.solid_name = GetVarFileName(s, "SOLID_NAME", "");
  TSolid_Residuals engine;
  if (!engine.Process(*sheet, o)) return TCommandResult::Failed();
  // Reached only after a successful Process; a failed one returns above without renewing or
  // keeping the sheet.
  sheet->Renew(false, true, 0, 0, true);
  Keep_Batch_Datasheet(*sheet);
  return TCommandResult{};
}

// Command 410: the share of every datasheet G value in each column of a
// lithology block model, written as a delimited text file.
TCommandResult lith_model_xy_analysis(TCommandContext& context) {
  TSuperGrid* sheet = datasheet_of(context);
  if (!sheet) return TCommandResult::Failed();
  const std::string s = "LITH_MODEL_XY";
  // The || stops at the first failure, so the output name is looked at only once the model file
  // has been found.
  if (!Input_File_Exists(s, "MODEL_NAME", "block model") || !Output_File_Named(s, "OUTPUT_NAME", "text"))
    return TCommandResult::Failed();
  // Held in a variable because the same path is needed three times: for the analysis, for the
  // closing message and for the text editor.
  const std::string report = GetVarFileName(s, "OUTPUT_NAME", "");
  if (!lithology_xy_analysis(GetVarFileName(s, "MODEL_NAME", ""), report, GetVarBool(s, "HEADER", true),
                             GetVarInt(s, "DELIMITER", 9), GetVarInt(s, "G_VALUE_COL", 2), GetVarInt(s, "DECIMALS", 2),
                             *sheet))
    return TCommandResult::Failed();
  Zardoz_Show_Line("The lithology XY analysis was written to " + report + ".");
  // A script run has nobody to read the file on screen.
  if (GetVarBool(s, "DISPLAY", false) && !Zardoz_Get_Batch_Mode()) Open_In_Text_Editor(report);
  return TCommandResult{};
}

// Command 785.
TCommandResult xy_setup(TCommandContext& context) {
  TSuperGrid* sheet = datasheet_of(context);
  if (!sheet) return TCommandResult::Failed();
  const std::string s = "XY_SETUP";
  TXY_Setup_Options o;
  o.x_column = GetVarInt(s, "X_COLUMN", 2);
  o.y_column = GetVarInt(s, "Y_COLUMN", 3);
  o.id_column = GetVarInt(s, "ID_COLUMN", 4);
  o.x_minimum = GetVarFloat(s, "X_MINIMUM", 0);
  o.x_maximum = GetVarFloat(s, "X_MAXIMUM", 100);
  o.x_spacing = GetVarFloat(s, "X_SPACING", 10);
  o.y_minimum = GetVarFloat(s, "Y_MINIMUM", 0);
  o.y_maximum = GetVarFloat(s, "Y_MAXIMUM", 100);
  o.y_spacing = GetVarFloat(s, "Y_SPACING", 10);
  o.row = GetVarInt(s, "ROW", 1);
  o.decimals = GetVarInt(s, "DECIMALS", 2);
  o.order = GetVarInt(s, "ORDER", 1);
  // The outcome is stored rather than tested at once, so that the sheet is renewed even when the
  // setup fails. Only a successful lattice goes on to Keep_Batch_Datasheet.
  const bool done = XY_Setup(*sheet, o);
  sheet->Renew(false, true, 0, 0, true);
  if (!done) return TCommandResult::Failed();
  Keep_Batch_Datasheet(*sheet);
  return TCommandResult{};
}

// Command 616.
TCommandResult shotpoints(TCommandContext& context) {
  TSuperGrid* sheet = datasheet_of(context);
  if (!sheet) return TCommandResult::Failed();
  const std::string s = "SHOTPOINTS";
  shotpoint_object engine;
  // The engine has no options struct: its fields are the options, and they must all be filled
  // before Process() runs. It works on the context's own sheet through this pointer and does not
  // own it.
  engine.SuperGrid = sheet;
  // The two end points of the line; left unset, both fall on 0, 0.
  engine.x1 = GetVarFloat(s, "X1", 0);
  engine.y1 = GetVarFloat(s, "Y1", 0);
  engine.x2 = GetVarFloat(s, "X2", 0);
  engine.y2 = GetVarFloat(s, "Y2", 0);
  engine.x_column = GetVarInt(s, "X_COLUMN", 2);
  engine.y_column = GetVarInt(s, "Y_COLUMN", 3);
  engine.first_row = GetVarInt(s, "START_ROW", 1);
  engine.last_row = GetVarInt(s, "END_ROW", 2);
  engine.decimals = GetVarInt(s, "DECIMALS", 2);
  if (!engine.Process()) return TCommandResult::Failed();
  // Unlike the residuals and lattice handlers, this one makes no Renew call of its own before
  // keeping the sheet.
  Keep_Batch_Datasheet(*sheet);
  return TCommandResult{};
}

// Command 614: the report goes to the run's first report file.
TCommandResult shift_collars(TCommandContext&) {
  const std::string s = "SHIFT_COLLARS";
  if (!Input_File_Exists(s, "GRID_NAME", "grid")) return TCommandResult::Failed();
  TShift_Collars_Options o;
  o.grid_name = GetVarFileName(s, "GRID_NAME", "");
  o.report = GetVarBool(s, "REPORT", true);
  o.feet = GetVarBool(s, "FEET", false);
  // The report path is passed whether or not a report is wanted; o.report carries that choice.
  if (!Shift_Collars(Report_File_1, o)) return TCommandResult::Failed();
  TCommandResult result;
  // Listed only when the option asked for a report, so a run with REPORT off succeeds with an
  // empty output list.
  if (o.report) result.Outputs.push_back(TCommandOutput::Report("Report", 1));
  return result;
}

// Takes ownership of the plot and passes it on to the document output, so the caller's pointer is
// null afterwards. Callers should take anything else they need from the plot first.
TCommandResult shown_plot(std::unique_ptr<S2D_Object> plot, const char* caption) {
  TCommandResult result;
  result.Outputs.push_back(
      TCommandOutput::Plot_2D(std::make_unique<TPlotDocumentOutput>(std::move(plot)), caption, 1));
  return result;
}

// Command 87.
TCommandResult contour_3_points(TCommandContext&) {
  const std::string s = "3POINT_CONTOUR";
  TThree_Point_Options o;
  // Three x, y, z points. Unset coordinates become 0, so a script that omits a point places it at
  // the origin rather than being stopped here.
  o.x1 = GetVarFloat(s, "X1", 0);
  o.y1 = GetVarFloat(s, "Y1", 0);
  o.z1 = GetVarFloat(s, "Z1", 0);
  o.x2 = GetVarFloat(s, "X2", 0);
  o.y2 = GetVarFloat(s, "Y2", 0);
  o.z2 = GetVarFloat(s, "Z2", 0);
  o.x3 = GetVarFloat(s, "X3", 0);
  o.y3 = GetVarFloat(s, "Y3", 0);
  o.z3 = GetVarFloat(s, "Z3", 0);
  o.contour_interval = GetVarFloat(s, "CONTOUR_INTERVAL", 0);
  o.contour_style = GetVarLineType(s, "CONTOUR_STYLE");
  o.label_interval = GetVarFloat(s, "LABEL_INTERVAL", 0);
  o.labeled_contour_style = GetVarLineType(s, "LABELED_CONTOUR_STYLE");
  o.contour_label_size = GetVarFloat(s, "CONTOUR_LABEL_SIZE", 0);
  o.plot_symbols = GetVarBool(s, "PLOT_SYMBOLS", false);
  // SYMBOL_NUMBER is read as a size and colour pair, whose size part serves as the symbol's
  // number. How large the symbol is drawn comes separately from SYMBOL_SIZE.
  const TSizeColor symbol = GetVarSizeColor(s, "SYMBOL_NUMBER");
  o.symbol = symbol_rec{symbol.size, symbol.color};
  o.symbol_size = GetVarFloat(s, "SYMBOL_SIZE", 0);
  o.plot_elevations = GetVarBool(s, "PLOT_ELEVATIONS", false);
  o.elevation_color = static_cast<TColor>(GetVarInt(s, "ELEVATION_COLOR", 0));
  o.elevation_size = GetVarFloat(s, "ELEVATION_SIZE", 0);
  o.plot_statistics = GetVarBool(s, "PLOT_STATISTICS", false);
  // The legend settings are read only when the statistics are plotted; otherwise these fields keep
  // the values the options struct starts with.
  if (o.plot_statistics) {
    o.legend_width = GetVarFloat(s, "LEGEND_WIDTH", 0);
    o.legend_height = GetVarFloat(s, "LEGEND_HEIGHT", 0);
    o.legend_x_offset = GetVarFloat(s, "LEGEND_X_OFFSET", 0);
    o.legend_y_offset = GetVarFloat(s, "LEGEND_Y_OFFSET", 0);
    o.legend_plot_title = GetVarBool(s, "LEGEND_PLOT_TITLE", false);
    o.legend_title = GetVarString(s, "LEGEND_TITLE", "");
    o.legend_title_color = static_cast<TColor>(GetVarInt(s, "LEGEND_TITLE_COLOR", 0));
    o.legend_plot_hor_dividers = GetVarBool(s, "LEGEND_PLOT_HOR_DIVIDERS", false);
    o.legend_hor_divider_ltype = GetVarLineType(s, "LEGEND_HOR_DIVIDER_LTYPE");
    o.legend_plot_vert_divider = GetVarBool(s, "LEGEND_PLOT_VERT_DIVIDER", false);
    o.legend_vert_divider_ltype = GetVarLineType(s, "LEGEND_VERT_DIVIDER_LTYPE");
    o.left_justification = GetVarInt(s, "LEFT_JUSTIFICATION", 0);
    o.left_color = static_cast<TColor>(GetVarInt(s, "LEFT_COLOR", 0));
    o.right_justification = GetVarInt(s, "RIGHT_JUSTIFICATION", 0);
    o.right_color = static_cast<TColor>(GetVarInt(s, "RIGHT_COLOR", 0));
    o.legend_plot_border = GetVarBool(s, "LEGEND_PLOT_BORDER", false);
    o.legend_border_ltype = GetVarLineType(s, "LEGEND_BORDER_LTYPE");
  }
  Three_Point_Object engine(o);
  if (!engine.Contour()) return TCommandResult::Failed();
  // The plot is moved out of the engine, which is discarded on return, so this must come after
  // Contour() has succeeded.
  return shown_plot(std::move(engine.S2D), "Three-Point Solution");
}

// Command 619.
TCommandResult sieve(TCommandContext& context) {
  TSuperGrid* sheet = datasheet_of(context);
  if (!sheet) return TCommandResult::Failed();
  const std::string s = "SIEVE";
  TSieve_Options o;
  // Process takes only rows whose column 1 reads "1", which is why the default data columns begin
  // at 2.
  o.sample_id_column = GetVarInt(s, "SAMPLE_ID_COLUMN", 2);
  o.symbol_column = GetVarInt(s, "SYMBOL_COLUMN", 3);
  o.line_style_column = GetVarInt(s, "LINE_STYLE_COLUMN", 4);
  // Each percentage is a share of this mass: with a total of 200, a first sieve holding 50 retains
  // 25 % and lets 75 % pass. A sample whose total is empty, not a number, or not above 0 is left
  // out and named in the closing message.
  o.total_mass_column = GetVarInt(s, "TOTAL_MASS_COLUMN", 5);
  // Process refuses a span outside columns 2 to 49 or one that runs backwards, because the sieve
  // table has 50 entries indexed by column number. Each title in the span must give a mesh size in
  // brackets, or the whole run fails.
  o.first_sieve_column = GetVarInt(s, "FIRST_SIEVE_COLUMN", 6);
  o.last_sieve_column = GetVarInt(s, "LAST_SIEVE_COLUMN", 10);
  // The pan counts towards the final mass but not the curve. With a total of 500, 480 on the
  // sieves and 15 in the pan, the report shows 495 final and 5 lost (1.0 %). An empty cell, or a
  // column outside the sheet, counts as 0.
  o.remainder_column = GetVarInt(s, "REMAINDER_COLUMN", 11);
  o.symbol_size = GetVarFloat(s, "SYMBOL_SIZE", 1);
  o.symbol_thickness = GetVarInt(s, "SYMBOL_THICKNESS", 1);
  // Multiplies the natural logarithm of the grain size to give x. At 10, one decade is about 23
  // units wide and the range 0.001 to 500 about 131, beside a chart height of 100.
  o.horizontal_scaler = GetVarFloat(s, "HORIZONTAL_SCALER", 10);
  // 1 spans 0.001 to 500, 2 spans the smallest to the largest mesh size in the titles, and any
  // other value uses MIN_VALUE and MAX_VALUE in either order. Both ends must be above 0 and
  // differ, or Process fails.
  o.data_range = GetVarInt(s, "DATA_RANGE", 1);
  o.min_value = GetVarFloat(s, "MIN_VALUE", 0.001);
  o.max_value = GetVarFloat(s, "MAX_VALUE", 500);
  // When false, x is negated and coarse sizes lie to the left: with a scaler of 10, size 10 falls
  // near -23 and size 0.1 near +23.
  o.x_increases_left_to_right = GetVarBool(s, "X_INCREASES_LEFT_TO_RIGHT", false);
  o.y_increases_bottom_to_top = GetVarBool(s, "Y_INCREASES_BOTTOM_TO_TOP", true);
  o.generate_report = GetVarBool(s, "GENERATE_REPORT", true);
  // When false, a sieve column with no entry in any data row gets neither a label nor a reference
  // line in the bands of used sieves.
  o.include_unreferenced_sieves = GetVarBool(s, "INCLUDE_UNREFERENCED_SIEVES", false);
  // These lines are drawn along with the band of used sieves, so they appear only if
  // SIEVES_USED_UPPER or SIEVES_USED_LOWER is on too.
  o.used_sieves_reference_lines = GetVarBool(s, "USED_SIEVES_REFERENCE_LINES", false);
  o.used_sieves_line_style = GetVarLineType(s, "USED_SIEVES_LINE_STYLE");
  o.used_sieves_font_size = GetVarFloat(s, "USED_SIEVES_FONT_SIZE", 1);
  o.used_sieves_title = GetVarString(s, "USED_SIEVES_TITLE", "Sieves Used");
  o.sieves_used_upper = GetVarBool(s, "SIEVES_USED_UPPER", false);
  o.sieves_used_lower = GetVarBool(s, "SIEVES_USED_LOWER", false);
  // Each block name forms its two option keys, and index b ties the flags to that same name when
  // the bands are drawn. The array's order is also the stacking order outwards from the chart,
  // after the band of used sieves.
  for (std::size_t b = 0; b < Sieve_Annotation_Blocks.size(); ++b) {
    o.upper[b] = GetVarBool(s, std::string(Sieve_Annotation_Blocks[b]) + "_UPPER", false);
    o.lower[b] = GetVarBool(s, std::string(Sieve_Annotation_Blocks[b]) + "_LOWER", false);
  }
  // With no program environment the bare name is used, which resolves against the working
  // directory. If the file is absent, each requested block gives an error and is skipped, while
  // the diagram is still drawn.
  o.annotation_file = DNA ? DNA->Orvane_Tables_Folder + "/sieve_annotation.txt" : std::string("sieve_annotation.txt");
  o.Abort_At_Bad_Value = Command_Services().Ask_Window_Go_On;
  TSieve_Analysis engine;
  // The sheet and the report path are set before Process, which returns false without a sheet and
  // writes the report as its last step.
  engine.DataGrid = sheet;
  engine.report_file_name = Report_File_1;
  // A cancelled run ends here as well: Process drops its plot and returns false before any report
  // is saved, so no output is listed.
  if (!engine.Process(o)) return TCommandResult::Failed();
  TCommandResult result;
  if (o.generate_report) result.Outputs.push_back(TCommandOutput::Report("Sieve Report", 1));
  result.Outputs.push_back(
      TCommandOutput::Plot_2D(std::make_unique<TPlotDocumentOutput>(std::move(engine.S2D)), "Sieve Diagram", 1));
  return result;
}

// Command 676: the boreholes' coordinates are brought up to date after the
// run, also when it ended early.
TCommandResult statomatic(TCommandContext&) {
  const std::string s = "STATOMATIC";
  TStat_O_Matic_Options o;
  // This option comes from the BM_EXCHANGE section, not from STATOMATIC like the others around it.
  o.include_logs = GetVarInt("BM_EXCHANGE", "EXPORT_ALL_LOGS", 2);
  o.input_track = GetVarInt(s, "INPUT_TRACK", -1);
  o.output_track = GetVarInt(s, "OUTPUT_TRACK", -1);
  o.use_outliers = GetVarBool(s, "USE_OUTLIERS", false);
  o.low_outlier = GetVarFloat(s, "LOW_OUTLIER_FILTER", 0);
  o.high_outlier = GetVarFloat(s, "HIGH_OUTLIER_FILTER", 100);
  o.use_saturation = GetVarBool(s, "USE_SATURATION", false);
  o.saturation_track = GetVarInt(s, "SATURATION_TRACK", -1);
  // Fills two groups from the same keys, the second with a SAT_ prefix: MID_LINE_CHOICE goes to
  // group 0 and SAT_MID_LINE_CHOICE to group 1. Both are read whether or not USE_SATURATION is on.
  for (std::size_t k = 0; k < 2; ++k) {
    const std::string p = k == 0 ? "" : "SAT_";
    o.group[k].mid_line_choice = GetVarInt(s, p + "MID_LINE_CHOICE", 1);
    o.group[k].constant = GetVarFloat(s, p + "CONSTANT_VALUE", 0);
    o.group[k].in_field = GetVarString(s, p + "IN_FIELD_NAME", "");
    o.group[k].save_mid_line = GetVarBool(s, p + "SAVE_MIDLINE", false);
    o.group[k].out_field = GetVarString(s, p + "OUT_FIELD_NAME", "");
  }
  const std::string current = GetVarString("GENERAL", "BOREHOLE_NAME", "");
  // Must stay ahead of the refresh below, which uses dm without testing it again.
  if (!dm || !dm->Connected()) {
    Zardoz_Error("Standardizing P-Data needs an open project database.");
    return TCommandResult::Failed();
  }
  // The database is refreshed before the coordinates are calculated; both the normal and the
  // failing path use this one sequence.
  auto refresh = [] {
    dm->RefreshDatabase();
    dm->CalculateXYZValues(true, false, dttUnknown);
  };
  try {
    // Only the run sits inside the try. Were the normal refresh in there too, an exception thrown
    // by it would start the refresh a second time.
    Run_Stat_O_Matic(o, current);
  } catch (...) {
    refresh();
    // Passes the original exception on once the refresh is done, so the failure still reaches the
    // caller.
    throw;
  }
  refresh();
  return TCommandResult{};
}

// Commands 81, 169, 357, 489, 728, 415 and 696. Both grids are checked by
// their options before any model is built.
TCommandResult surface_diagram(TCommandContext& context) {
  // The section depends on the command, so the same key names, such as SURFACE_GRID, are looked up
  // separately for different diagrams.
  const std::string s = TMake_Surface_Diagram_Object::Surface_Section(context.Command);
  if (!Input_File_Exists(s, "SURFACE_GRID", "grid") || !Output_File_Named(s, "GRID_NAME", "grid"))
    return TCommandResult::Failed();
  TMake_Surface_Diagram_Object engine(Read_Gridding_Options(), Read_Block_Modeling_Options(), Read_Diagram_Options());
  // Assigned directly rather than through datasheet_of, so a missing datasheet raises no error
  // here and the engine receives a null pointer.
  engine.SuperGrid = context.SuperGrid;
  // A reference into the engine, not a copy: the assignments below set what Process will use.
  TSurface_Diagram_Options& o = engine.Surface;
  o.surface_grid = GetVarFileName(s, "SURFACE_GRID", "");
  o.grid_name = GetVarFileName(s, "GRID_NAME", "");
  o.height_adjust = GetVarInt("VOXEL_ADJUST", "HEIGHT_ADJUST", 1);
  const int command = static_cast<int>(context.Command);
  // The extra settings belong to single commands: 415 reads LITHOMOD, 696 reads STRATMOD, and both
  // read the discrete map options. For the other five these fields keep their initial values.
  if (command == 415) o.new_lith_model = GetVarBool("LITHOMOD", "CREATE_NEW_MODEL", false);
  if (command == 696) {
    o.interpolate_surfaces = GetVarBool("STRATMOD", "INTERPOLATE_SURFACES", false);
    o.all_strata_types = GetVarBool("STRATMOD", "ALL_STRATA_TYPES", false);
  }
  if (command == 415 || command == 696) o.discrete_map = Read_Discrete_Map_Options();
  if (!engine.Process(context.Command)) return TCommandResult::Failed();
  TCommandResult result;
  // For command 415 the report is listed ahead of the map; the other commands return the map
  // alone.
  if (command == 415) result.Outputs.push_back(TCommandOutput::Report("Lithology Spatial Filter Statistics", 1));
  result.Outputs.push_back(TCommandOutput::Plot_2D(std::make_unique<TPlotDocumentOutput>(std::move(engine.S2D)),
                                                   TMake_Surface_Diagram_Object::Surface_Title(context.Command) +
                                                       " Map",
                                                   1));
  return result;
}

}  // namespace

void Register_Analysis_Commands() {
  // All seven commands point at one handler, which tells them apart by context.Command. A command
  // added here also needs a section and a title from TMake_Surface_Diagram_Object.
  for (const TOvCommandType command : {color_surface_command, frac_surface_command, idata_surface_command,
                                       pdata_surface_command, tdata_surface_command, lith_surface_command,
                                       strat_surface_command})
    Register_Command(command, &surface_diagram);
  Register_Command(statomatic_command, &statomatic);
  Register_Command(sieve_command, &sieve);
  Register_Command(contour_3_points_command, &contour_3_points);
  Register_Command(history_command, &history);
  Register_Command(solid_residuals_command, &solid_residuals);
  Register_Command(lith_model_xy_analysis_command, &lith_model_xy_analysis);
  Register_Command(xy_setup_command, &xy_setup);
  Register_Command(shotpoints_command, &shotpoints);
  Register_Command(shift_collars_command, &shift_collars);
}
