#pragma once

#include <cstdint>
#include <optional>

#include "core/drawing_attributes.h"

// What a grid surface in a scene carries beside its colours, as its command
// read it: the grid's fault segments (GRIDMAP 3D_FAULT_*), tubes around a
// flat sheet (GRID_PERIMETER) and the skirt down to a base (GRIDMAP
// SKIRT_*). Radii and the bevel are percent of the project's size, as
// stored; the scene writer turns them into scene units.
struct s3d_grid_fault_options {
  std::int32_t style = 0;  // 1 lines over the surface, 2 vertical panels
  std::int32_t line_width = 0;
  TColor line_colour = 0;
  double line_vertical_offset = 0;
  TColor panel_colour = 0;
  bool automatic_panel_height = false;  // the surface's whole range
  double panel_upper_offset = 0, panel_lower_offset = 0;
};

struct s3d_grid_perimeter_options {
  TColor colour = 0;
  double radius = 0;
};

struct s3d_skirt_options {
  bool automatic_base = false;  // the grid's lowest value
  double base_elevation = 0;
  bool fill_background = false;
  TColor background_colour = 0;
  bool fill_base = false;
  TColor base_colour = 0;
  bool frame_corners = false, frame_top = false, frame_base = false;
  TColor frame_colour = 0;
  double frame_radius = 0;
  bool dividers = false;
  TColor divider_colour = 0;
  double divider_radius = 0;
  bool bevel = false;
  double bevel_offset = 0;
};

// Each part is drawn when it is there.
struct s3d_surface_parts {
  std::optional<s3d_grid_fault_options> faults;  // GRIDMAP PLOT_3D_FAULTS
  std::optional<s3d_grid_perimeter_options> perimeter;
  std::optional<s3d_skirt_options> skirt;  // GRIDMAP SKIRT
};
