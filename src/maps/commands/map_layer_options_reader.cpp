#include "maps/commands/map_layer_options_reader.h"

#include <string>

#include "core/composite_options.h"
#include "core/program_variables.h"
#include "core/project_file_names.h"

TBackground_Image_Options Read_Background_Image_Options() {
  TBackground_Image_Options o;
  o.include = GetVarBool("BACKGROUND", "PLOT_BACKGROUND", false);
  o.file_name = GetVarFileName("BACKGROUND", "FILE_NAME", "");
  return o;
}

TCell_Map_Options Read_Cell_Map_Options() {
  const std::string s = "CELLMAP";
  TCell_Map_Options o;
  o.no_nulls = GetVarBool(s, "NO_NULLS", false);
  o.no_zeroes = GetVarBool(s, "NO_ZEROES", false);
  o.decimals = GetVarInt(s, "DECIMALS", 0);
  o.automatic_decimals = GetVarBool(s, "AUTO_DECIMALS", false);
  o.opaque_color = static_cast<TColor>(GetVarInt(s, "OPAQUE_COLOR", 0));
  o.opaque = GetVarBool(s, "OPAQUE", false);
  o.font_color = static_cast<TColor>(GetVarInt(s, "FONT_COLOR", 0));
  o.monochrome_font = GetVarBool(s, "MONOCHROME_FONT", false);
  o.font_angle = GetVarInt(s, "FONT_ANGLE", 0);
  o.border_color = static_cast<TColor>(GetVarInt(s, "BORDER_COLOR", 0));
  o.monochrome_borders = GetVarBool(s, "MONOCHROME_BORDERS", false);
  o.plot_borders = GetVarBool(s, "PLOT_BORDERS", false);
  return o;
}

TFault_Map_Options Read_Fault_Map_Options() {
  TFault_Map_Options o;
  o.table_name = GetVarString("GENERAL", "FAULT_TABLE", "");
  o.fault_ltype = GetVarLineType("FAULTMAP", "FAULT_LTYPE");
  return o;
}

TSection_Fault_Options Read_Section_Fault_Options() {
  const std::string p = "PROFILE_OPTIONS";
  TSection_Fault_Options o;
  o.table_name = GetVarString("GENERAL", "FAULT_TABLE", "");
  o.fault_ltype = GetVarLineType("FAULTMAP", "FAULT_LTYPE");
  o.plot_fault_line = GetVarBool(p, "SHOW_FAULT_AS_LINE", false);
  o.plot_upper_fault_mark = GetVarBool(p, "SHOW_UPPER_FAULT_MARK", false);
  o.plot_lower_fault_mark = GetVarBool(p, "SHOW_LOWER_FAULT_MARK", false);
  o.dimension_method = GetVarInt(p, "FAULT_DIMENSION_METHOD", 0);
  // The range is read only where it is used, as the plotter always did.
  if (o.dimension_method == 1) {
    o.z_min = GetVarFloat(p, "FAULT_Z_MIN", 0);
    o.z_max = GetVarFloat(p, "FAULT_Z_MAX", 0);
  }
  return o;
}

TPolygon_Map_Options Read_Polygon_Map_Options() {
  const std::string p = "POLYMAP";
  TPolygon_Map_Options o;
  o.single_polygon = GetVarBool(p, "SINGLE_POLYGON", false);
  o.polygon_table = GetVarString(p, "POLYGON_TABLE", "");
  o.border_ltype = GetVarLineType(p, "BORDER_LTYPE");
  o.polygons_table = GetVarString(p, "POLYGONS_TABLE", "");
  o.pattern = GetVarFill(p, "PATTERN");
  return o;
}

TPoint_Map_Options Read_Point_Map_Options() {
  TPoint_Map_Options o;
  const std::string s = "SYMAP";
  o.include_uniform_symbols = GetVarBool(s, "PLOT_UNISYM", false);
  o.uniform_symbol = Parse_Symbol_Color(GetVarString(s, "UNISYM_SYMBOL", "14/0"));
  o.uniform_symbol_fixed = GetVarBool(s, "UNISYM_FIXED", false);
  o.uniform_symbol_size = GetVarFloat(s, "UNISYM_FIXED_SIZE", 0);
  o.uniform_symbol_z_column = GetVarInt(s, "UNISYM_Z_COLUMN", 0);
  o.uniform_symbol_linear = GetVarBool(s, "UNISYM_LINEAR", false);
  o.uniform_symbol_linear_scaler = GetVarFloat(s, "UNISYM_SCALER", 0);
  o.uniform_symbol_range_min = GetVarFloat(s, "UNISYM_MIN", 0);
  o.uniform_symbol_range_max = GetVarFloat(s, "UNISYM_MAX", 0);

  o.include_column_symbols = GetVarBool(s, "PLOT_COLMSYM", false);
  o.column_number = GetVarInt(s, "COLMSYM_SYMBOL_COLUMN", 0);
  o.column_symbol_fixed = GetVarBool(s, "COLMSYM_FIXED", false);
  o.column_symbol_fixed_size = GetVarFloat(s, "COLMSYM_FIXED_SIZE", 0);
  o.column_symbol_z_column = GetVarInt(s, "COLMSYM_Z_COLUMN", 0);
  o.column_symbol_linear = GetVarBool(s, "COLMSYM_LINEAR", false);
  o.column_symbol_linear_scaler = GetVarFloat(s, "COLMSYM_SCALER", 0);
  o.column_symbol_range_min = GetVarFloat(s, "COLMSYM_MIN", 0);
  o.column_symbol_range_max = GetVarFloat(s, "COLMSYM_MAX", 0);

  o.include_circles = GetVarBool(s, "PLOT_CIRCSYM", false);
  o.circle_perimeter_thickness = GetVarInt(s, "CIRCSYM_PERIMETER_THICKNESS", 0);
  o.circles_filled = GetVarBool(s, "FILL_CIRCSYM", false);
  o.circle_monochrome = GetVarBool(s, "MONOCHROME_CIRCSYM", false);
  o.circle_monochrome_color = static_cast<TColor>(GetVarInt(s, "MONOCHROME_CIRCSYM_COLOR", 0));
  o.circle_color_column = GetVarInt(s, "CIRCSYM_COLOR_COLUMN", 0);
  o.circles_fixed = GetVarBool(s, "CIRCSYM_FIXED", false);
  o.circles_fixed_size = GetVarFloat(s, "CIRCSYM_FIXED_SIZE", 0);
  o.circles_z_column = GetVarInt(s, "CIRCSYM_Z_COLUMN", 0);
  o.circles_linear = GetVarBool(s, "CIRCSYM_LINEAR", false);
  o.circles_linear_scaler = GetVarFloat(s, "CIRCSYM_SCALER", 0);
  o.circles_range_min = GetVarFloat(s, "CIRCSYM_MIN", 0);
  o.circles_range_max = GetVarFloat(s, "CIRCSYM_MAX", 0);

  o.include_table_based_symbols = GetVarBool(s, "PLOT_TABSYM", false);
  o.table_based_z_column = GetVarInt(s, "TABSYM_Z_COLUMN", 0);
  o.table_name = GetVarString("TABLES", "SYMBOL_RANGE_TABLE", "");

  o.include_images = GetVarBool(s, "INCLUDE_IMAGES", false);
  o.image_file_name_column = GetVarInt(s, "IMAGE_NAME_COLUMN", 0);
  o.images_scaling_type = GetVarInt(s, "IMAGE_SCALE_TYPE", 0);
  if (o.images_scaling_type == 1) {
    o.images_x_scaler = GetVarFloat(s, "IMAGE_MAP_UNITS_WIDTH", 0);
    o.images_y_scaler = GetVarFloat(s, "IMAGE_MAP_UNITS_HEIGHT", 0);
  } else if (o.images_scaling_type == 2) {
    o.images_x_scaler = GetVarFloat(s, "IMAGE_MAP_PERCENT_WIDTH", 0);
    o.images_y_scaler = GetVarFloat(s, "IMAGE_MAP_PERCENT_HEIGHT", 0);
  }
  o.include_hyperlinks = GetVarBool(s, "INCLUDE_HYPERLINKS", false);
  o.hyperlink_column = GetVarInt(s, "HYPERLINK_COLUMN", 0);

  const std::string r = "RADLAB";
  o.lab_type = GetVarInt(r, "ORIENTATION", 0);
  o.font_size = GetVarFloat(r, "FONT_SIZE", 0);
  o.lab_offset = GetVarFloat(r, "OFFSET", 0);
  o.lab_pointer = GetVarBool(r, "PERIMETER_POINTER", false);
  o.lab_frame = GetVarBool(r, "PERIMETER_FRAME", false);
  o.lab_frame_color = static_cast<TColor>(GetVarInt(r, "FRAME_COLOR", 0));
  o.lab_frame_thickness = GetVarInt(r, "FRAME_THICKNESS", 0);
  o.lab_leader = GetVarBool(r, "PERIMETER_LEADER", false);
  o.lab_leader_color = static_cast<TColor>(GetVarInt(r, "LEADER_COLOR", 0));
  o.lab_leader_thickness = GetVarInt(r, "LEADER_THICKNESS", 0);
  o.auto_offset = GetVarBool(r, "AUTO_OFFSET", false);
  for (int n = 1; n <= 8; ++n) {
    const std::string k = std::to_string(n);
    label_type& label = o.label_rec[static_cast<std::size_t>(n)];
    label.include = GetVarBool(r, "PLOT_" + k, false);
    label.column = GetVarInt(r, "COLUMN_" + k, 0) + 1;
    label.color = static_cast<TColor>(GetVarInt(r, "FOREGROUND_" + k, 0));
    label.opaque = GetVarBool(r, "OPAQUE_" + k, false);
    label.background = static_cast<TColor>(GetVarInt(r, "BACKGROUND_" + k, 0));
    label.prefix = GetVarString(r, "PREFIX_" + k, "");
    label.suffix = GetVarString(r, "SUFFIX_" + k, "");
  }
  if (o.include_hyperlinks) o.hyperlink_table = GetVarFileName("TABLES", "HYPERLINK_TABLE", "");
  return o;
}

