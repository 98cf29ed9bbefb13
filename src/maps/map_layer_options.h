#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/drawing_attributes.h"
#include "plot2d/map_border_settings.h"

// The options of the small layers a map puts under or over its contours, as
// typed values: the command reads them once (maps/commands/
// map_layer_options_reader.h) and hands them to the layer makers, which
// read no program variable themselves. Each member names the section and
// variable it comes from.

// A georeferenced image under the map.
struct TBackground_Image_Options {
  bool include = false;   // BACKGROUND PLOT_BACKGROUND
  std::string file_name;  // BACKGROUND FILE_NAME
};

// A grid drawn as its node values (CELLMAP).
struct TCell_Map_Options {
  bool no_nulls = false;              // NO_NULLS
  bool no_zeroes = false;             // NO_ZEROES
  std::int32_t decimals = 0;          // DECIMALS
  bool automatic_decimals = false;    // AUTO_DECIMALS
  TColor opaque_color = 0;            // OPAQUE_COLOR
  bool opaque = false;                // OPAQUE
  TColor font_color = 0;              // FONT_COLOR
  bool monochrome_font = false;       // MONOCHROME_FONT
  std::int32_t font_angle = 0;        // FONT_ANGLE
  TColor border_color = 0;            // BORDER_COLOR
  bool monochrome_borders = false;    // MONOCHROME_BORDERS
  bool plot_borders = false;          // PLOT_BORDERS
};

// Fault segments on a map.
struct TFault_Map_Options {
  std::string table_name;    // GENERAL FAULT_TABLE
  LType fault_ltype{};       // FAULTMAP FAULT_LTYPE
  // A map of the fault table alone draws the map border too when its
  // command hands one over (MAP_BORDER PLOT_BORDER); a layer of faults over
  // another map leaves the border to that map.
  std::optional<TMapBorderSettings> border;
};

// Faults marked where a section or profile panel crosses them.
struct TSection_Fault_Options {
  std::string table_name;               // GENERAL FAULT_TABLE
  LType fault_ltype{};                  // FAULTMAP FAULT_LTYPE
  bool plot_fault_line = false;         // PROFILE_OPTIONS SHOW_FAULT_AS_LINE
  bool plot_upper_fault_mark = false;   // PROFILE_OPTIONS SHOW_UPPER_FAULT_MARK
  bool plot_lower_fault_mark = false;   // PROFILE_OPTIONS SHOW_LOWER_FAULT_MARK
  // How the marks' vertical extent is found: 0 the project's Z range, 1
  // z_min .. z_max below, anything else no extent (no-data at both ends).
  std::int32_t dimension_method = 0;    // PROFILE_OPTIONS FAULT_DIMENSION_METHOD
  double z_min = 0, z_max = 0;          // PROFILE_OPTIONS FAULT_Z_MIN, FAULT_Z_MAX
};

// Polygon tables drawn over a map (POLYMAP).
struct TPolygon_Map_Options {
  bool single_polygon = false;  // SINGLE_POLYGON
  std::string polygon_table;    // POLYGON_TABLE
  LType border_ltype{};         // BORDER_LTYPE
  std::string polygons_table;   // POLYGONS_TABLE
  pattern_rec pattern{};        // PATTERN
};
