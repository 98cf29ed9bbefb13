#include "maps/commands/map_border_reader.h"

#include <string>

#include "core/composite_options.h"
#include "core/program_variables.h"

namespace {

TMapBorderSettings::TSide Read_Side(const char* axis, const char* side) {
  const std::string s = side;
  TMapBorderSettings::TSide result;
  result.include_axis = GetVarBool("BORDER", std::string("PLOT_") + axis + "_AXIS", false);
  result.plot_title = GetVarBool("BORDER", "PLOT_" + s + "_TITLE", false);
  result.title = GetVarString("BORDER", s + "_TITLE", "");
  result.plot_labels = GetVarBool("BORDER", "PLOT_" + s + "_LABELS", false);
  result.labels_parallel = true;
  return result;
}

}  // namespace

TMapBorderSettings Read_Map_Border_Settings() {
  const std::string b = "BORDER";
  TMapBorderSettings s;
  s.west = Read_Side("WEST", "WESTERN");
  s.east = Read_Side("EAST", "EASTERN");
  s.south = Read_Side("SOUTH", "SOUTHERN");
  s.north = Read_Side("NORTH", "NORTHERN");
  s.plot_perimeter = GetVarBool(b, "PLOT_PERIMETER", false);
  s.perimeter_ltype = GetVarLineType(b, "PERIMETER_LTYPE");
  s.auto_decimals = GetVarBool(b, "AUTOMATIC_DECIMALS", false);
  s.x_decimals = s.y_decimals = GetVarInt(b, "DECIMAL_PLACES", 0);
  s.include_vertical_dividers = GetVarBool(b, "VERTICAL_DIVIDERS", false);
  s.vertical_major_ltype = GetVarLineType(b, "VERTICAL_MAJOR_LTYPE");
  s.vertical_minor_ltype = GetVarLineType(b, "VERTICAL_MINOR_LTYPE");
  s.include_horizontal_dividers = GetVarBool(b, "HORIZONTAL_DIVIDERS", false);
  s.horizontal_major_ltype = GetVarLineType(b, "HORIZONTAL_MAJOR_LTYPE");
  s.horizontal_minor_ltype = GetVarLineType(b, "HORIZONTAL_MINOR_LTYPE");
  s.tick_style = GetVarInt(b, "TICK_STYLE", 0);
  s.dimensioning = GetVarInt(b, "DIMENSIONING", 0);
  s.manual_x_min = GetVarFloat(b, "X_MIN", 0);
  s.manual_x_max = GetVarFloat(b, "X_MAX", 0);
  s.manual_y_min = GetVarFloat(b, "Y_MIN", 0);
  s.manual_y_max = GetVarFloat(b, "Y_MAX", 0);
  s.manual_interval = GetVarBool(b, "MANUAL_INTERVALS", false);
  s.x_minor = GetVarFloat(b, "X_MINOR", 0);
  s.x_major = GetVarFloat(b, "X_MAJOR", 0);
  s.y_minor = GetVarFloat(b, "Y_MINOR", 0);
  s.y_major = GetVarFloat(b, "Y_MAJOR", 0);
  s.title_size = GetVarFloat(b, "TITLE_SIZE", 0);
  s.title_color = GetVarInt(b, "TITLE_COLOR", 0);
  s.tick_size = GetVarFloat(b, "TICK_SIZE", 0);
  s.tick_label_size = GetVarFloat(b, "TICK_LABEL_SIZE", 0);
  s.border_ltype = GetVarLineType(b, "BORDER_LTYPE");
  s.label_color = GetVarInt(b, "LABEL_COLOR", 0);
  s.horz_margin = GetVarFloat(b, "HORZ_MARGIN", 0);
  s.vert_margin = GetVarFloat(b, "VERT_MARGIN", 0);
  return s;
}

std::optional<TMapBorderSettings> Read_Map_Border() {
  if (!GetVarBool("MAP_BORDER", "PLOT_BORDER", false)) return std::nullopt;
  return Read_Map_Border_Settings();
}
