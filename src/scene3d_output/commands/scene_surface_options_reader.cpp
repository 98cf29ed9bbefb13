#include "scene3d_output/commands/scene_surface_options_reader.h"

#include "core/program_variables.h"

std::optional<s3d_grid_fault_options> Read_Grid_Surface_Faults() {
  const char* g = "GRIDMAP";
  if (!GetVarBool(g, "PLOT_3D_FAULTS", false)) return std::nullopt;
  s3d_grid_fault_options o;
  o.style = GetVarInt(g, "3D_FAULT_STYLE", 0);
  o.line_width = GetVarInt(g, "3D_FAULT_LINE_WIDTH", 0);
  o.line_colour = static_cast<TColor>(GetVarInt(g, "3D_FAULT_LINE_COLOR", 0));
  o.line_vertical_offset = GetVarFloat(g, "3D_FAULT_LINE_VERTICAL_OFFSET", 0);
  o.panel_colour = static_cast<TColor>(GetVarInt(g, "3D_FAULT_PANEL_COLOR", 0));
  o.automatic_panel_height = GetVarBool(g, "3D_PANEL_HEIGHT_AUTOMATIC", false);
  o.panel_upper_offset = GetVarFloat(g, "3D_PANEL_HEIGHT_UPPER_OFFSET", 0);
  o.panel_lower_offset = GetVarFloat(g, "3D_PANEL_HEIGHT_LOWER_OFFSET", 0);
  return o;
}

s3d_surface_parts Read_Grid_Surface_Parts() {
  const char* g = "GRIDMAP";
  s3d_surface_parts parts;
  parts.faults = Read_Grid_Surface_Faults();
  if (!GetVarBool(g, "SKIRT", false)) return parts;
  s3d_skirt_options& o = parts.skirt.emplace();
  o.automatic_base = GetVarBool(g, "SKIRT_AUTOBASE", false);
  o.base_elevation = GetVarFloat(g, "SKIRT_BASE_ELEVATION", 0);
  o.fill_background = GetVarBool(g, "SKIRT_FILL_BACKGROUND", false);
  o.background_colour = static_cast<TColor>(GetVarInt(g, "SKIRT_BACKGROUND_COLOR", 0));
  o.fill_base = GetVarBool(g, "SKIRT_FILL_BASE", false);
  o.base_colour = static_cast<TColor>(GetVarInt(g, "SKIRT_BASE_COLOR", 0));
  o.frame_corners = GetVarBool(g, "SKIRT_FRAME_CORNERS", false);
  o.frame_top = GetVarBool(g, "SKIRT_FRAME_TOP", false);
  o.frame_base = GetVarBool(g, "SKIRT_FRAME_BASE", false);
  o.frame_colour = static_cast<TColor>(GetVarInt(g, "SKIRT_FRAME_COLOR", 0));
  o.frame_radius = GetVarFloat(g, "SKIRT_FRAME_RADIUS", 0);
  o.dividers = GetVarBool(g, "SKIRT_DIVIDERS", false);
  o.divider_colour = static_cast<TColor>(GetVarInt(g, "SKIRT_DIVIDER_COLOR", 0));
  o.divider_radius = GetVarFloat(g, "SKIRT_DIVIDER_RADIUS", 0);
  o.bevel = GetVarBool(g, "SKIRT_BEVEL", false);
  if (o.bevel) o.bevel_offset = GetVarFloat(g, "SKIRT_BEVEL_OFFSET", 0);
  return parts;
}
