#pragma once

#include <cstdint>
#include <string>

#include "core/drawing_attributes.h"
#include "core/records.h"
#include "model_building/diagram_engine/diagram_options.h"

// A series of traverses parallel to the profile line (PROFILE_LOCATION
// MULTIPLE and MULTIPRO), stacked on one page or drawn on pages apart.
struct TProfile_Series_Options {
  bool multiple = false;         // PROFILE_LOCATION MULTIPLE
  bool separate = false;         // MULTIPRO SEPARATE
  double direction = 0;          // DIRECTION, degrees from the traverse's azimuth
  double spacing = 0;            // SPACING
  double max_distance = 0;       // MAXDIST
  bool override_titles = false;  // OVERRIDE
  std::string title;             // TITLE, before each page's label
  std::string prefix;            // PREFIX of the page labels
  std::int32_t start = 0;        // START, the first label's number
  double offset = 0;             // OFFSET, percent of a page's height between stacked pages
  // Offset traverses are cut to the project area (LOG_PROFILE TRUNCATE).
  bool truncate = true;
};

// The strip map above or below a page with hung logs (STRIPMAP and the
// swath's PROFILE_MAP fills). Sizes are percent of the project diagonal.
struct TStrip_Map_Options {
  double exaggeration = 0;              // PROFILE_OPTIONS VERTICAL_EXAGGERATION
  bool plot_map_above_profile = false;  // PLOT_ABOVE_PROFILE
  double gap_height = 0;                // GAP_HEIGHT
  LType profile_ltype{};                // PROFILE_LTYPE
  LType log_ltype{};                    // LOG_LTYPE
  LType border_ltype{};                 // BORDER_LTYPE
  double symbol_size = 0;               // SYMBOL_SIZE
  bool include_log_ids = false;         // INCLUDE_LOG_IDS
  font2d log_id_font{};                 // LOG_ID_FONT
  double log_id_x_offset = 0;           // LOG_ID_X_OFFSET
  double log_id_y_offset = 0;           // LOG_ID_Y_OFFSET
  bool plot_distance_labels = false;    // PLOT_DISTANCE_LABELS
  double distance_label_size = 0;       // DISTANCE_LABEL_SIZE
  bool auto_increments = false;         // AUTO_INCREMENTS
  double labeling_increments = 0;       // LABELING_INCREMENTS
  double tick_length = 0;               // TICK_LENGTH
  double tick_increments = 0;           // TICK_INCREMENTS
  bool include_swath = false;           // INCLUDE_SWATH
  LType swath_perimeter_ltype{};        // PROFILE_MAP SWATH_PERIMETER_LTYPE
  std::int32_t swath_fill_type = 0;     // PROFILE_MAP SWATH_FILL_TYPE
  bool swath_pattern_opaque = false;    // PROFILE_MAP SWATH_PATTERN_OPAQUE
  TColor swath_fill_color = 0;          // PROFILE_MAP SWATH_COLOR
  pattern_rec swath_pattern{};          // PROFILE_MAP SWATH_PATTERN
};

// Dips from the datasheet hung on the profile (DIP_PROFILE).
struct TDip_Profile_Options {
  double line_length = 0;     // LINE_LENGTH
  bool arrow = false;         // ARROW
  bool circle = false;        // PLOT_CIRCLE
  bool z_absolute = false;    // Z_ABSOLUTE: at their own elevation, else on the surface grid
  std::string surface_model;  // SURFACE_MODEL, read only when the dips hang on it
  TDip_Columns columns;       // the datasheet's orientation columns (DIPS)
};

// The surface lines of the grids a datasheet lists (GRID_PROFILES; the
// datasheet columns are named by the tool itself).
struct TGrid_Profiles_Options {
  // The datasheet columns of each row's grid, caption, line style and symbol.
  std::int32_t grid_column = 0, caption_column = 0, style_column = 0, symbol_column = 0;
  bool add_labels = false;       // ADD_LABELS
  bool add_symbols = false;      // ADD_SYMBOLS
  std::int32_t smoothing = 0;    // SMOOTHING
  TColor label_color = 0;        // LABEL_COLOR
  double label_size = 0;         // LABEL_SIZE
  double label_spacing = 0;      // LABEL_SPACING
  bool label_opaque = false;     // LABEL_OPAQUE
  TColor label_background = 0;   // LABEL_BACKGROUND
  double symbol_size = 0;        // SYMBOL_SIZE
  double symbol_spacing = 0;     // SYMBOL_SPACING
};

// What a straight profile takes beyond the section options: its traverse
// (PROFILE X1, Y1, X2, Y2), the series, the content of the pages the
// profile engine draws itself and where pages saved apart go.
struct TProfile_Options {
  xy_type p1{0, 0}, p2{0, 0};
  TProfile_Series_Options series;
  // Pages of a series saved apart in a script are named after the 2D output
  // (GENERAL 2D_OUTPUT) and shown when GENERAL 2D_DISPLAY is set.
  std::string output_2d;
  bool display_2d = false;
  bool plot_strip_map = false;  // STRIPMAP PLOT_STRIPMAP
  TStrip_Map_Options strip_map;
  // The grid profile's line (GRID_PROFILE, the fields of a surface line).
  TSurface_Profile_Options grid;
  std::string solid_model;  // S_PROFILE MODEL_NAME
  TDip_Profile_Options dips;
  TGrid_Profiles_Options grid_list;
};
