#include "maps/commands/grid_map_options_reader.h"

#include "core/program_variables.h"
#include "core/project_file_names.h"
#include "maps/commands/contour_options_reader.h"
#include "maps/commands/map_border_reader.h"
#include "maps/commands/map_layer_options_reader.h"
#include "modeling/gridding/gridding_dispatcher.h"
#include "scene3d_output/commands/scene_legend_options_reader.h"

TGrid_Map_Options Read_Grid_Map_Options() {
  TGrid_Map_Options o;
  const char* g = "GRIDMAP";
  o.ascii_file_name = GetVarFileName(g, "ASCII_FILE", "");
  o.ascii_format = GetVarInt(g, "ASCII_DELIMITER", 0);
  o.ascii_x_column = GetVarInt(g, "ASCII_X_COLUMN", 0);
  o.ascii_y_column = GetVarInt(g, "ASCII_Y_COLUMN", 0);
  o.ascii_z_column = GetVarInt(g, "ASCII_Z_COLUMN", 0);
  o.ascii_azi_column = GetVarInt("DIPS", "DIRECTION_COLUMN", -1);
  o.ascii_dip_column = GetVarInt("DIPS", "DIP_COLUMN", -1);
  o.boolean_grid = GetVarBool(g, "BOOLEAN_COLORS", false);
  o.boolean_grid_false_color = static_cast<TColor>(GetVarInt(g, "BOOLEAN_FALSE_COLOR", 0));
  o.boolean_grid_true_color = static_cast<TColor>(GetVarInt(g, "BOOLEAN_TRUE_COLOR", 0));
  o.datasheet_based = GetVarBool(g, "DATAGRID_BASED", true);
  o.datasheet_x_column = GetVarInt("MAP", "X_COLUMN", 0);
  o.datasheet_y_column = GetVarInt("MAP", "Y_COLUMN", 0);
  o.datasheet_z_column = GetVarInt("MAP", "Z_COLUMN", 0);
  if (GetVarInt("GRIDDING", "METHOD", 0) == gmDip_Direction) {
    o.datasheet_azi_column = GetVarInt("DIPS", "DIRECTION_COLUMN", -1);
    o.datasheet_dip_column = GetVarInt("DIPS", "DIP_COLUMN", -1);
    o.datasheet_direction_is_strike = GetVarBool("DIPS", "DIRECTION_IS_STRIKE", false);
  }
  o.include_color_filling = GetVarBool("COLORFILL", "INCLUDE_COLORFILL", false);
  o.class_based_filling = GetVarBool("COLORFILL", "CLASS_BASED", false);
  o.include_color_legend = GetVarBool("2D_COLOR_LEGEND", "ACTIVE", false);
  if (o.include_color_legend) o.color_legend = Read_Color_Legend_Options();
  o.include_contour_lines = GetVarBool("CONTOURS", "INCLUDE_CONTOURS", false);
  o.contours = Read_Contour_Options();
  o.include_control_point_symbols = GetVarBool("SYMAP", "PLOT_SYMBOLS", false);
  o.include_control_point_labels = GetVarBool("RADLAB", "PLOT_LABELS", false);
  o.include_faults = GetVarBool("FAULTMAP", "INCLUDE", false);
  if (o.include_faults) o.faults = Read_Fault_Map_Options();
  o.background = Read_Background_Image_Options();
  o.include_cell_map = GetVarBool("CELLMAP", "INCLUDE", false);
  if (o.include_cell_map) o.cell_map = Read_Cell_Map_Options();
  o.include_labels = o.include_control_point_labels;
  o.include_polygons = GetVarBool("POLYMAP", "PLOT_POLYGONS", false);
  if (o.include_polygons) o.polygons = Read_Polygon_Map_Options();
  o.surface_parts = Read_Grid_Surface_Parts();
  // Callers may switch the 3D surface on after reading: its colours are
  // read whatever GRIDMAP 3D says.
  o.surface_colours = Read_Colour_Fill_3D();
  o.include_symbols = o.include_control_point_symbols;
  if (o.include_control_point_symbols || o.include_control_point_labels) o.point_map = Read_Point_Map_Options();
  o.make_2d_diagram = GetVarBool(g, "2D", false);
  o.make_3d_diagram = GetVarBool(g, "3D", false);
  o.border = Read_Map_Border();
  o.surface_flat = GetVarBool(g, "FLAT_SURFACE", false);
  o.surface_flat_elevation = GetVarFloat(g, "FLAT_SURFACE_ELEVATION", 0);
  o.create_new_grid = GetVarBool(g, "CREATE_NEW_GRID", false);
  o.new_grid_name = GetVarFileName(g, "NEW_GRID_NAME", "");
  o.old_grid_name = GetVarFileName(g, "OLD_GRID_NAME", "");
  o.report = GetVarBool(g, "REPORT", false);
  return o;
}

TRasterRenderRequest Read_Map_Image_Options() {
  TRasterRenderRequest r;
  r.scale = GetVarFloat("BITMAP_OPTIONS", "SCALE", 0);
  r.resolution = GetVarInt("BITMAP_OPTIONS", "RESOLUTION", 0);
  r.vert_exag = GetVarFloat("BITMAP_OPTIONS", "VERT_EXAG", 0);
  r.bmp_pixel_format = GetVarInt("BMP_OPTIONS", "PIXEL_FORMAT", 0);
  r.jpg_quality = GetVarInt("JPG_OPTIONS", "QUALITY", 0);
  r.png_compression = GetVarInt("PNG_OPTIONS", "COMPRESSION", 0);
  r.png_progressive = GetVarBool("PNG_OPTIONS", "PROGRESSIVE", false);
  r.png_transparent = GetVarBool("PNG_OPTIONS", "TRANSPARENT", false);
  r.png_transparent_color = GetVarInt("PNG_OPTIONS", "TRANS_COLOR", 0);
  r.png_background = GetVarBool("PNG_OPTIONS", "BG", false);
  r.png_background_color = GetVarInt("PNG_OPTIONS", "BG_COLOR", 0);
  r.tif_compression = GetVarInt("TIF_OPTIONS", "COMPRESSION", 0);
  r.tif_format = GetVarInt("TIF_OPTIONS", "FORMAT", 0);
  r.dynamic_pattern_scaling = GetVarBool("SYS", "RASTER_DYNAMIC_PATTERN_SCALING", false);
  r.horizontal_pattern_scaler = GetVarFloat("SYS", "RASTER_HORIZONTAL_PATTERN_SCALER", 0);
  r.vertical_pattern_scaler = GetVarFloat("SYS", "RASTER_VERTICAL_PATTERN_SCALER", 0);
  r.create_world_file = GetVarBool("WORLD_OUTPUT", "CREATE_WORLD_FILE", false);
  r.add_w = GetVarBool("WORLD_OUTPUT", "ADD_W", false);
  return r;
}
