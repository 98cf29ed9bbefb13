#include <memory>
#include <string>

#include "commands/command_run.h"
#include "core/composite_options.h"
#include "core/program_variables.h"
#include "core/zardoz.h"
#include "database/dm.h"
#include "diagrams/commands/diagram_commands.h"
#include "diagrams/hydrograph.h"
#include "maps/commands/ultra_map_options_reader.h"
#include "plot2d/s2d_object.h"

namespace {

THydrograph_Series_Options read_series(const std::string& s, const std::string& d) {
  THydrograph_Series_Options o;
  o.column = GetVarInt(s, d + "_COLUMN", 0);
  o.color = static_cast<TColor>(GetVarInt(s, d + "_CURVE_COLOR", 0));
  o.title = GetVarString(s, d + "_TITLE", "");
  o.plot_points = GetVarBool(s, d + "_POINTS", false);
  const TSizeColor symbol = GetVarSizeColor(s, d + "_SYMBOL");
  o.symbol = symbol_rec{symbol.size, symbol.color};
  o.plot_curve = GetVarBool(s, d + "_CURVE", false);
  o.curve_width = GetVarInt(s, d + "_CURVE_WIDTH", 0);
  o.plot_histogram = GetVarBool(s, d + "_BARGRAPH", false);
  o.pattern = GetVarFill(s, d + "_PATTERN");
  o.tilt_labels = GetVarBool(s, d + "_TILT", false);
  return o;
}

THydrograph_Options read_hydrograph_options() {
  const std::string s = "HYDROGRAPH";
  THydrograph_Options o;
  o.main_title = GetVarString(s, "TITLE", "");
  o.main_title_include_bh = GetVarBool(s, "INCLUDE_BH_NAME", false);
  o.axis_color = static_cast<TColor>(GetVarInt(s, "AXIS_COLOR", 0));
  o.date_column = GetVarInt(s, "DATE_COLUMN", 0);
  o.d1 = read_series(s, "D1");
  o.d2 = read_series(s, "D2");
  o.main_title_color = static_cast<TColor>(GetVarInt(s, "TITLE_COLOR", 0));
  o.label_and_point_size = GetVarInt(s, "LABEL_SIZE", 0);
  o.histogram_column_size = GetVarInt(s, "BAR_SIZE", 0);
  o.diagram_width = GetVarFloat(s, "WIDTH", 0);
  o.diagram_height = GetVarFloat(s, "HEIGHT", 0);
  o.label_interval_style = GetVarInt(s, "LABEL_STYLE", 0);
  o.label_increments = GetVarFloat(s, "LABEL_INTERVAL", 0);
  o.tick_interval_style = GetVarInt(s, "TICK_STYLE", 0);
  o.tick_increments = GetVarFloat(s, "TICK_INTERVAL", 0);
  o.aquifer_name = GetVarString("AQ_UNITS", "TRACK", "");
  return o;
}

// Commands 339 and 38: both series from the datasheet, or the second the
// water levels of the Borehole Manager's current borehole.
template <bool borehole_based>
TCommandResult hydrograph(TCommandContext& context) {
  if (!context.SuperGrid) return TCommandResult::Failed();
  const THydrograph_Options o = read_hydrograph_options();
  if (!(o.diagram_width > 0) || !(o.diagram_height > 0)) {
    Zardoz_Error("The hydrograph's size (HYDROGRAPH WIDTH, HEIGHT) must be greater than 0.");
    return TCommandResult::Failed();
  }
  THydrograph maker(o);
  maker.DataGrid = context.SuperGrid;
  if (borehole_based) {
    if (!dm) return TCommandResult::Failed();
    maker.borehole_based = true;
    maker.BhId = dm->current_log();
  }
  if (!maker.Make_Diagram() || !maker.S2D) return TCommandResult::Failed();
  return Diagram_Plot_Result(std::move(maker.S2D), "Hydrograph");
}

// Command 39: every enabled borehole's hydrograph in a call-out by its
// location.
TCommandResult hydrograph_map(TCommandContext& context) {
  if (!context.SuperGrid || !dm) return TCommandResult::Failed();
  const THydrograph_Options o = read_hydrograph_options();
  if (!(o.diagram_width > 0) || !(o.diagram_height > 0)) {
    Zardoz_Error("The hydrograph's size (HYDROGRAPH WIDTH, HEIGHT) must be greater than 0.");
    return TCommandResult::Failed();
  }
  THydrograph_Map_Options m;
  m.project_size = Diagram_Project_Size_2D();
  m.width = o.diagram_width;
  m.height = o.diagram_height;
  m.include_boreholes = GetVarBool("BM_MAP", "INCLUDE_BOREHOLES", false);
  if (m.include_boreholes) m.borehole_map = Read_Ultra_Map_Options();
  const std::string c = "CALLOUT";
  m.position = GetVarInt(c, "POSITION", 0);
  m.perimeter_color = static_cast<TColor>(GetVarInt(c, "PERIMETER_COLOR", 0));
  m.opaque_background = GetVarBool(c, "OPAQUE_BACKGROUND", false);
  m.background_color = static_cast<TColor>(GetVarInt(c, "BACKGROUND_COLOR", 0));
  m.offset = GetVarFloat(c, "OFFSET", 0);
  m.leader_style = GetVarInt(c, "LEADER_STYLE", 0);
  if (GetVarBool("MAP_BORDER", "PLOT_BORDER", false)) m.border = Read_Map_Border_Settings();
  THydrograph maker(o);
  maker.DataGrid = context.SuperGrid;
  if (!maker.Make_Map(m) || !maker.S2D_Map) return TCommandResult::Failed();
  return Diagram_Plot_Result(std::move(maker.S2D_Map), "Hydrograph Map");
}

}  // namespace

void Register_Hydrograph_Commands() {
  Register_Command(bm_hydrograph_map_command, &hydrograph_map);
  Register_Command(hydrograph_command, &hydrograph<false>);
  Register_Command(bm_hydrograph_command, &hydrograph<true>);
}
