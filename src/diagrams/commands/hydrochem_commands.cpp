/*
 * Runs six commands on the chemical analyses in the datasheet: two write a computed column back
 * into the sheet and four draw diagrams. Each handler refuses a context without a sheet, gathers
 * its settings from the program variables into option structures, and tests the values that would
 * break the work before it computes or draws. One function reads the column layout for all six, so
 * they agree on where each ion stands. A refused setting is reported through Zardoz_Error and ends
 * the run as Failed. Single drawings are moved out of the engine into the command's result, while
 * paged Stiff diagrams may go straight to windows instead.
 */
#include <memory>
#include <string>

#include "commands/command_outputs.h"
#include "commands/command_run.h"
#include "commands/command_services.h"
#include "commands/script_processor.h"
#include "core/composite_options.h"
#include "core/message_boxes.h"
#include "core/program_environment.h"
#include "core/text_conversions.h"
#include "maps/commands/map_border_reader.h"
#include "plot2d/g_object.h"
#include "core/program_variables.h"
#include "core/zardoz.h"
#include "diagrams/commands/diagram_commands.h"
#include "datasheet/super_grid.h"
#include "diagrams/hydrochem.h"
#include "maps/commands/contour_options_reader.h"
#include "maps/commands/plot_document_output.h"
#include "platform/text_lines.h"
#include "plot2d/s2d_object.h"

namespace {

// Collects the column numbers that HYDROCHEM assigns to the ions, and the output columns of the
// two computing commands. A number that was not set falls back to 0, the sheet's row-number column
// and so not a data column. Nothing is checked here: ionbal and tds each test only the output
// column they write, so the other command's column may be left unset.
THydroChem_Columns read_hydrochem_columns() {
  const std::string s = "HYDROCHEM";
  THydroChem_Columns c;
  c.id_column = GetVarInt(s, "ID_COLUMN", 0);
  c.symbol_column = GetVarInt(s, "SYMBOL_COLUMN", 0);
  c.na_column = GetVarInt(s, "NA_COLUMN", 0);
  c.k_column = GetVarInt(s, "K_COLUMN", 0);
  c.ca_column = GetVarInt(s, "CA_COLUMN", 0);
  c.mg_column = GetVarInt(s, "MG_COLUMN", 0);
  c.cl_column = GetVarInt(s, "CL_COLUMN", 0);
  c.hco3_column = GetVarInt(s, "HCO3_COLUMN", 0);
  c.co3_column = GetVarInt(s, "CO3_COLUMN", 0);
  c.so4_column = GetVarInt(s, "SO4_COLUMN", 0);
  const char* letters[4] = {"A", "B", "C", "D"};
  // The switch's key has INCLUDE_ in front, while the column and factor keys add an ending: n = 0
  // reads INCLUDE_CATION_A, CATION_A_COLUMN and CATION_A_FACTOR, then the same three for ANION_A,
  // and n = 3 ends with the D keys.
  for (std::size_t n = 0; n < 4; ++n) {
    const std::string cation = std::string("CATION_") + letters[n], anion = std::string("ANION_") + letters[n];
    c.cation_include[n] = GetVarBool(s, "INCLUDE_" + cation, false);
    c.cation_column[n] = GetVarInt(s, cation + "_COLUMN", 0);
    c.cation_factor[n] = GetVarFloat(s, cation + "_FACTOR", 0);
    c.anion_include[n] = GetVarBool(s, "INCLUDE_" + anion, false);
    c.anion_column[n] = GetVarInt(s, anion + "_COLUMN", 0);
    c.anion_factor[n] = GetVarFloat(s, anion + "_FACTOR", 0);
  }
  // Both output columns use the key OUTPUT_COLUMN, so they are told apart by the section of the
  // command that writes them and are not read from HYDROCHEM.
  c.ion_balance_column = GetVarInt("IONBAL", "OUTPUT_COLUMN", 0);
  c.tds_column = GetVarInt("TDS", "OUTPUT_COLUMN", 0);
  return c;
}

// Fills the options that Piper and Durov diagrams have in common. The section name is the only
// difference, so a key added here must exist under both PIPER and DUROV or it reads as its
// fallback in one of them. Colors are stored as whole numbers and cast to TColor unchanged.
TTrilinear_Options read_trilinear_options(const std::string& s) {
  TTrilinear_Options o;
  o.primary_title = GetVarString(s, "PRIMARY_TITLE", "");
  o.secondary_title = GetVarString(s, "SECONDARY_TITLE", "");
  o.primary_title_color = static_cast<TColor>(GetVarInt(s, "PRIMARY_COLOR", 0));
  o.secondary_title_color = static_cast<TColor>(GetVarInt(s, "SECONDARY_COLOR", 0));
  o.plot_points = GetVarBool(s, "PLOT_POINTS", false);
  o.point_size = GetVarFloat(s, "POINT_SIZE", 0);
  o.plot_labels = GetVarBool(s, "PLOT_LABELS", false);
  o.point_label_color = static_cast<TColor>(GetVarInt(s, "LABEL_COLOR", 0));
  o.label_size = GetVarFloat(s, "LABEL_SIZE", 0);
  o.include_leader_lines = GetVarBool(s, "PLOT_LEADERS", false);
  o.leader_line_ltype = GetVarLineType(s, "LEADER_LTYPE");
  o.auto_offset = GetVarBool(s, "AUTO_OFFSET", false);
  o.plot_circles = GetVarBool(s, "PLOT_CIRCLES", false);
  o.circle_ltype = GetVarLineType(s, "CIRCLE_LTYPE");
  o.circle_scale_factor = GetVarFloat(s, "CIRCLE_SCALER", 0);
  o.plot_scalebar = GetVarBool(s, "PLOT_SCALEBAR", false);
  o.scalebar_color = static_cast<TColor>(GetVarInt(s, "SCALEBAR_COLOR", 0));
  o.plot_symbol_index = GetVarBool(s, "PLOT_INDEX", false);
  o.plot_minor_subdivisions = GetVarBool(s, "PLOT_MINORS", false);
  o.minor_divider_ltype = GetVarLineType(s, "MINOR_LTYPE");
  // The spacing is copied as it stands, even when it is 0. The callers test it with
  // spacing_usable, and only when the matching PLOT_ switch is on, so an unset spacing does not
  // stop a diagram that draws no such lines.
  o.minor_line_spacing = GetVarInt(s, "MINOR_SPACING", 0);
  o.plot_major_subdivisions = GetVarBool(s, "PLOT_MAJORS", false);
  o.major_divider_ltype = GetVarLineType(s, "MAJOR_LTYPE");
  o.major_line_spacing = GetVarInt(s, "MAJOR_SPACING", 0);
  o.plot_axis_titles = GetVarBool(s, "PLOT_AXIS_TITLES", false);
  o.axis_title_color = static_cast<TColor>(GetVarInt(s, "AXIS_TITLE_COLOR", 0));
  o.plot_axis_labels = GetVarBool(s, "PLOT_AXIS_LABELS", false);
  o.axis_label_color = static_cast<TColor>(GetVarInt(s, "AXIS_LABEL_COLOR", 0));
  o.plot_border = GetVarBool(s, "PLOT_BORDER", false);
  o.border_ltype = GetVarLineType(s, "BORDER_LTYPE");
  return o;
}

// A grid spacing of 0 or less would never end the grid's lines; one above
// 100 would draw none but the first.
bool spacing_usable(const std::string& section, const char* key, std::int32_t spacing) {
  // Both ends count: 1 and 100 pass, 0 and 101 are refused. The key is passed in so that the
  // message names the very variable the user has to change.
  if (spacing > 0 && spacing <= 100) return true;
  Zardoz_Error("The grid spacing (" + section + " " + key + ") must be a whole percent from 1 to 100.");
  return false;
}

// Columns 0 and 1 hold the row numbers and the row switches, and a sheet
// has at most 200 data columns. A sheet narrower than the output column is
// widened, since a cell beyond its last column would not be written.
bool output_column_usable(const std::string& section, std::int32_t column, TSuperGrid& sheet) {
  // The upper test is strict because columns are numbered from 0, so the last usable one is
  // Max_Columns - 1, the number the message gives.
  if (column < 2 || column >= TSuperGrid::Max_Columns) {
    Zardoz_Error("The output column (" + section + " OUTPUT_COLUMN) must be a data column, 2 to " +
                 std::to_string(TSuperGrid::Max_Columns - 1) + ".");
    return false;
  }
  // Column numbers start at 0, so the count must be one more than the column: output column 12 in
  // a sheet of 10 columns widens it to 13. A sheet that is already wide enough keeps its width.
  if (column >= sheet.ColCount()) sheet.Set_ColCount(column + 1);
  return true;
}

// The output column comes from a default as often as from the user, and a
// sheet of analyses often holds other values there: a column that holds
// data is replaced only when the user says so, in the window by answering
// the question, in a script by naming the column itself.
bool may_replace_column(const std::string& section, std::int32_t column, TSuperGrid& sheet, const std::string& result) {
  // Counts the data rows whose cell in this column is more than blanks. The rows above
  // First_Data_Row are left out, so a column that has only a title counts as empty and is filled
  // without a question.
  std::int32_t filled = 0;
  for (std::int32_t row = sheet.First_Data_Row(); row < sheet.RowCount(); ++row)
    if (!Trim_Text(sheet.Cells(column, row)).empty()) ++filled;
  if (filled == 0) return true;
  // Row 0 holds the column titles. The text built from it opens each of the messages below, for
  // example: Column 14 "Balance" (IONBAL OUTPUT_COLUMN) holds data in 12 rows.
  const std::string title = Trim_Text(sheet.Cells(column, 0));
  const std::string holds = "Column " + std::to_string(column) + (title.empty() ? "" : " \"" + title + "\"") + " (" +
                            section + " OUTPUT_COLUMN) holds data in " + Integer_To_Grouped_Text(filled) +
                            (filled == 1 ? " row" : " rows");
  // Batch mode is settled before the question is looked at, so a script does not stop to wait for
  // an answer. If DNA is null, the run is treated as one with a window.
  if (DNA && DNA->Batch_Mode()) {
    // It is not enough that the variable has a value, since that may be a default; the script
    // itself must have named it.
    if (Script_Named_Variable(section, "OUTPUT_COLUMN")) return true;
    Zardoz_Error(holds + ", which the " + result + " would replace; the datasheet is unchanged. A script that means to "
                 "replace it names the column itself (DEFINE: " + section + " OUTPUT_COLUMN " + std::to_string(column) +
                 "), or names an empty one.");
    return false;
  }
  // The question is a callable that may be empty. Calling it unset would fail, so its absence is
  // reported and counts as a refusal.
  const auto& ask = Command_Services().Ask_Window_Question;
  if (!ask) {
    Zardoz_Error(holds + ", which the " + result + " would replace, and there is no window to ask whether it may; "
                 "the datasheet is unchanged.");
    return false;
  }
  // The user's answer is the result. On a no the caller ends as Failed with the column left as it
  // was.
  return ask("Replace Column", holds + ". Replace it with the " + result + "?");
}

// Command 374.
TCommandResult ionbal(TCommandContext& context) {
  if (!context.SuperGrid) return TCommandResult::Failed();
  const THydroChem_Columns columns = read_hydrochem_columns();
  // The order matters: the first test refuses numbers outside the sheet's limits and widens a
  // narrow sheet, so the second reads cells only from a column that exists. The || stops at the
  // first refusal, and the user sees one message instead of two.
  if (!output_column_usable("IONBAL", columns.ion_balance_column, *context.SuperGrid) ||
      !may_replace_column("IONBAL", columns.ion_balance_column, *context.SuperGrid, "ion balances"))
    return TCommandResult::Failed();
  // The balances go into the sheet itself, so the result that is returned carries no output of its
  // own.
  Compute_Ion_Balances(*context.SuperGrid, columns);
  return TCommandResult{};
}

// Command 730.
TCommandResult tds(TCommandContext& context) {
  if (!context.SuperGrid) return TCommandResult::Failed();
  const THydroChem_Columns columns = read_hydrochem_columns();
  // Same order as in ionbal: range and width first, then the question about replacing data. The
  // last argument only completes the wording of the messages.
  if (!output_column_usable("TDS", columns.tds_column, *context.SuperGrid) ||
      !may_replace_column("TDS", columns.tds_column, *context.SuperGrid, "total dissolved solids"))
    return TCommandResult::Failed();
  Compute_Total_Dissolved_Solids(*context.SuperGrid, columns);
  return TCommandResult{};
}

// Command 501.
TCommandResult piper(TCommandContext& context) {
  if (!context.SuperGrid) return TCommandResult::Failed();
  const TTrilinear_Options o = read_trilinear_options("PIPER");
  // Each spacing is tested only if its lines are to be drawn. The test has to come before the
  // engine starts, because a spacing of 0 would keep the grid loop from ending.
  if ((o.plot_minor_subdivisions && !spacing_usable("PIPER", "MINOR_SPACING", o.minor_line_spacing)) ||
      (o.plot_major_subdivisions && !spacing_usable("PIPER", "MAJOR_SPACING", o.major_line_spacing)))
    return TCommandResult::Failed();
  THydroChem engine(read_hydrochem_columns());
  engine.DataGrid = context.SuperGrid;
  // Success alone is not enough, since S2D is moved into the result on the next line and must hold
  // a diagram by then.
  if (!engine.create_piper_diagram(o) || !engine.S2D) return TCommandResult::Failed();
  return Diagram_Plot_Result(std::move(engine.S2D), "Piper Diagram");
}

// Command 124.
TCommandResult durov(TCommandContext& context) {
  if (!context.SuperGrid) return TCommandResult::Failed();
  const std::string s = "DUROV";
  TDurov_Options o;
  // Assigns only the inherited part of the options through a base reference; the fields that
  // belong to TDurov_Options alone are filled by the lines that follow.
  static_cast<TTrilinear_Options&>(o) = read_trilinear_options(s);
  o.symbol_thickness = GetVarInt(s, "SYMBOL_THICKNESS", 1);
  o.plot_ternary_titles = GetVarBool(s, "PLOT_TERNARY_TITLES", false);
  o.plot_vertex_labels = GetVarBool(s, "PLOT_VERTEX_LABELS", false);
  o.contour_data = GetVarBool(s, "CONTOUR_DATA", false);
  o.contour_tds = GetVarBool(s, "CONTOUR_TDS", false);
  o.grid_density = GetVarInt(s, "GRID_DENSITY", 0);
  // Contour lines, color fill, legend and smoothing have sections of their own outside DUROV, so a
  // script must set them there for this diagram to use them.
  o.include_c_lines = GetVarBool("CONTOURS", "INCLUDE_CONTOURS", false);
  o.include_c_colors = GetVarBool("COLORFILL", "INCLUDE_COLORFILL", false);
  o.include_color_legend = GetVarBool("2D_COLOR_LEGEND", "ACTIVE", false);
  o.grid_smoothing = GetVarBool("GRID_SMOOTHING", "ACTIVATED", false);
  o.smoothing_passes = GetVarInt("GRID_SMOOTHING", "ITERATIONS", 0);
  o.smoothing_filter_size = GetVarInt("GRID_SMOOTHING", "FILTER_SIZE", 0);
  // Tested before the contour settings, so a bad spacing ends the run before those are read.
  if ((o.plot_minor_subdivisions && !spacing_usable(s, "MINOR_SPACING", o.minor_line_spacing)) ||
      (o.plot_major_subdivisions && !spacing_usable(s, "MAJOR_SPACING", o.major_line_spacing)))
    return TCommandResult::Failed();
  // Contouring needs its own switch and at least one of lines or fill. Otherwise the grid density
  // is not tested and the contour options keep their initial values, so a density of 0 is accepted
  // for a plain diagram.
  if (o.contour_data && (o.include_c_lines || o.include_c_colors)) {
    // The square needs a node at each of its edges.
    if (o.grid_density < 2) {
      Zardoz_Error("The grid density (DUROV GRID_DENSITY) must be 2 nodes or more.");
      return TCommandResult::Failed();
    }
    o.contours = Read_Contour_Options();
    // A legend explains the fill colors, so its settings are read only when both the fill and the
    // legend are on.
    if (o.include_c_colors && o.include_color_legend) o.color_legend = Read_Color_Legend_Options();
  }
  THydroChem engine(read_hydrochem_columns());
  engine.DataGrid = context.SuperGrid;
  if (!engine.create_durov_diagram(o) || !engine.S2D) return TCommandResult::Failed();
  return Diagram_Plot_Result(std::move(engine.S2D), "Durov Diagram");
}

// Serves both the paged diagrams and the map. Both take the look and the scaling of a polygon from
// STIFF; the map reads only its positions and sizes from STIFFMAP.
TStiff_Options read_stiff_options() {
  const std::string s = "STIFF";
  TStiff_Options o;
  o.primary_title = GetVarString(s, "PRIMARY_TITLE", "");
  o.secondary_title = GetVarString(s, "SECONDARY_TITLE", "");
  o.primary_title_color = static_cast<TColor>(GetVarInt(s, "PRIMARY_COLOR", 0));
  o.secondary_title_color = static_cast<TColor>(GetVarInt(s, "SECONDARY_COLOR", 0));
  o.plot_column_titles = GetVarBool(s, "PLOT_COLUMN_TITLES", false);
  o.column_title_color = static_cast<TColor>(GetVarInt(s, "COLUMN_TITLE_COLOR", 0));
  o.left_title = GetVarString(s, "LEFT_TITLE", "");
  o.center_title = GetVarString(s, "CENTER_TITLE", "");
  o.right_title = GetVarString(s, "RIGHT_TITLE", "");
  o.plot_horizontal_axis = GetVarBool(s, "PLOT_HOR_AXIS", false);
  o.horizontal_axis_color = static_cast<TColor>(GetVarInt(s, "HOR_AXIS_COLOR", 0));
  o.plot_vertical_axis = GetVarBool(s, "PLOT_VERT_AXIS", false);
  o.vertical_axis_color = static_cast<TColor>(GetVarInt(s, "VERT_AXIS_COLOR", 0));
  o.plot_points = GetVarBool(s, "PLOT_POINTS", false);
  o.point_color = static_cast<TColor>(GetVarInt(s, "POINT_COLOR", 0));
  o.plot_labels = GetVarBool(s, "PLOT_LABELS", false);
  o.label_color = static_cast<TColor>(GetVarInt(s, "LABEL_COLOR", 0));
  o.plot_ids = GetVarBool(s, "PLOT_IDS", false);
  o.id_color = static_cast<TColor>(GetVarInt(s, "ID_COLOR", 0));
  o.centered_ids = GetVarBool(s, "CENTER_IDS", false);
  o.fill_polygons = GetVarBool(s, "FILL_POLYGONS", false);
  o.monochrome_polygons = GetVarBool(s, "MONOCHROME_POLYGONS", false);
  o.polygon_color = static_cast<TColor>(GetVarInt(s, "POLYGON_COLOR", 0));
  // The fallback of 0 does not pass stiff_options_usable, so the increment has to be set for
  // either Stiff command to run.
  o.label_increment = GetVarFloat(s, "LABEL_INCREMENTS", 0);
  o.autoscale = GetVarBool(s, "AUTOSCALE", false);
  o.autoscale_all = GetVarBool(s, "AUTOSCALE_ALL", false);
  o.equiscale = GetVarBool(s, "EQUISCALE", false);
  o.cation_max = GetVarFloat(s, "CATION_MAX", 0);
  o.anion_max = GetVarFloat(s, "ANION_MAX", 0);
  o.scaler = GetVarFloat(s, "SCALER", 0);
  o.point_spacing = GetVarFloat(s, "POINT_SPACING", 0);
  o.include_border = GetVarBool(s, "INCLUDE_BORDER", false);
  return o;
}

// A zero increment would never finish rounding the range outwards.
bool stiff_options_usable(const TStiff_Options& o) {
  // Both callers ask this whatever else is switched on, even when labels are off. Written as
  // "greater than 0", the test refuses negative increments along with 0.
  if (o.label_increment > 0) return true;
  Zardoz_Error("The labelling increment (STIFF LABEL_INCREMENTS) must be greater than 0.");
  return false;
}

// Command 679: the samples a page at a time, each page in a viewer window
// of its own (in a script, the numbered 2D output files).
TCommandResult stiff(TCommandContext& context) {
  if (!context.SuperGrid) return TCommandResult::Failed();
  Zardoz_Show_Line("Creating Stiff diagrams ...");
  const TStiff_Options o = read_stiff_options();
  const std::int32_t per_page = GetVarInt("STIFF", "POLYGONS_PER_PAGE", 0);
  const bool warning = GetVarBool("STIFF", "MULTIPAGE_WARNING", false);
  // The settings are settled before the samples are counted. A per_page of 0 would otherwise be a
  // division by zero in the page count below.
  if (!stiff_options_usable(o)) return TCommandResult::Failed();
  if (per_page < 1) {
    Zardoz_Error("The polygons per page (STIFF POLYGONS_PER_PAGE) must be 1 or more.");
    return TCommandResult::Failed();
  }
  Zardoz_Show_Line("Counting polygons ...");
  const std::int32_t n = Count_Stiff_Polygons(*context.SuperGrid, read_hydrochem_columns());
  // Creating the pages is what reports refused samples, so it is called here for its messages and
  // its return value is dropped. The page size of 1 merely has to be valid.
  if (n == 0) {
    // The samples refused, if any, are named before the run ends.
    Create_Stiff_Diagram_Pages(*context.SuperGrid, read_hydrochem_columns(), o, 1);
    Zardoz_Error("No readable data has been found.");
    return TCommandResult::Failed();
  }
  // Rounds up, so that a last page that is only partly filled still counts: 25 polygons at 10 per
  // page give (25 + 9) / 10 = 3 pages, and 20 give 29 / 10 = 2.
  const std::int32_t pages = (n + per_page - 1) / per_page;
  // Read once, because it decides two things: whether there is someone to ask, and whether the
  // pages go to windows or into the result.
  const bool window = Program_Window_Present();
  if (per_page < n && warning && window) {
    TMessageRequest question;
    question.kind = TMessageKind::Information;
    question.text = "Warning: There are " + Integer_To_Grouped_Text(n) + " polygons to be plotted, " +
                    "and the program is currently configured to print a maximum of " +
                    Integer_To_Grouped_Text(per_page) + ".  Therefore, the program will create " +
                    Integer_To_Grouped_Text(pages) + " separate diagrams.";
    question.with_cancel = true;
    // Cancel ends the command before a page is built.
    if (Show_Message_Request(question) == TMessageAnswer::Cancel) return TCommandResult::Failed();
  }
  // The column layout is read again from the same variables the count used, so the number of pages
  // announced in the question and the pages made rest on the same columns.
  std::vector<std::unique_ptr<S2D_Object>> made =
      Create_Stiff_Diagram_Pages(*context.SuperGrid, read_hydrochem_columns(), o, per_page);
  TCommandResult result;
  for (std::unique_ptr<S2D_Object>& page : made) {
    // With a window the pages are closed into viewers and the result's Outputs stay empty. Without
    // one, each page moves into an output document, which then owns it.
    if (window) {
      page->Close(true, true, 1);
    } else {
      result.Outputs.push_back(
          TCommandOutput::Plot_2D(std::make_unique<TPlotDocumentOutput>(std::move(page)), "Stiff Diagram", 1));
    }
  }
  return result;
}

// Command 680.
TCommandResult stiffmap(TCommandContext& context) {
  if (!context.SuperGrid) return TCommandResult::Failed();
  const TStiff_Options o = read_stiff_options();
  if (!stiff_options_usable(o)) return TCommandResult::Failed();
  const std::string s = "STIFFMAP";
  const std::int32_t x_column = GetVarInt(s, "X_COLUMN", 0), y_column = GetVarInt(s, "Y_COLUMN", 0);
  const double width = GetVarFloat(s, "STIFF_WIDTH", 0), height = GetVarFloat(s, "STIFF_HEIGHT", 0);
  // The fallback is 0, so both sizes must be set; a diagram without width or height is refused
  // here, before the engine is built.
  if (width <= 0 || height <= 0) {
    Zardoz_Error("The size of the diagrams (STIFFMAP STIFF_WIDTH, STIFF_HEIGHT) must be greater than 0 percent.");
    return TCommandResult::Failed();
  }
  // The sizes are percentages of the project's 2D size, and the factor 0.005 is one hundredth
  // halved, so the engine gets half extents. For a project size of 1000 and a width of 10 percent
  // it gets 1000 * 10 * 0.005 = 50, half of the full 100.
  const double size = Diagram_Project_Size_2D();
  THydroChem engine(read_hydrochem_columns());
  engine.DataGrid = context.SuperGrid;
  if (!engine.create_stiff_map(o, x_column, y_column, size * width * 0.005, size * height * 0.005) || !engine.S2D_Map)
    return TCommandResult::Failed();
  // The border is added to the finished map and must come before the next statement, which moves
  // S2D_Map away and leaves the engine without it.
  if (GetVarBool("MAP_BORDER", "PLOT_BORDER", false))
    engine.S2D_Map->save_perimeter_annotation("StiffMap", Read_Map_Border_Settings());
  return Diagram_Plot_Result(std::move(engine.S2D_Map), "Stiff Map");
}

}  // namespace

// Ties the command identifiers to the handlers above. The handlers have internal linkage, so other
// source files reach them only through this registration, and it has to run before any of these
// commands is called for.
void Register_Hydrochem_Commands() {
  Register_Command(stiff_command, &stiff);
  Register_Command(stiffmap_command, &stiffmap);
  Register_Command(durov_command, &durov);
  Register_Command(ionbal_command, &ionbal);
  Register_Command(tds_command, &tds);
  Register_Command(piper_command, &piper);
}
