#pragma once

#include <cstdint>
#include <optional>

#include "core/drawing_attributes.h"
#include "plot2d/map_border_settings.h"

// A map of small stereonets or roses at the borehole collars: each
// diagram's size in percent of the project's 2D size (ROSE_MAP ROSE_WIDTH
// and ROSE_HEIGHT, or STEREONET_MAP STEREONET_WIDTH and STEREONET_HEIGHT),
// the fewest fractures a borehole needs for a net (STEREONET_MAP
// MINIMUM_FRACTURES) and the map border when the map is framed (MAP_BORDER
// PLOT_BORDER).
struct TFracture_Map_Options {
  double diagram_width = 0, diagram_height = 0;
  std::int32_t minimum_fractures = 1;
  std::optional<TMapBorderSettings> border;
};

// The poles of a borehole stereonet drawn with their borehole's symbol or
// one symbol, and labelled "Name (depth)" (LOGNET).
struct TLog_Stereonet_Options {
  bool include_symbols = false;        // INCLUDE_SYMBOLS
  bool include_labels = false;         // INCLUDE_LABELS
  bool uniform_symbols = false;        // UNIFORM_SYMBOLS
  symbol_rec symbol{14, clBlack};      // SYMBOL
  double symbol_size = 0;              // SYMBOL_SIZE
  double font_size = 0;                // FONT_SIZE
  double offset = 0;                   // OFFSET
  bool auto_offset = false;            // AUTO_OFFSET
  bool perimeter_frame = false;        // PERIMETER_FRAME
  bool perimeter_pointer = false;      // PERIMETER_POINTER
  TColor frame_color = 0;              // FRAME_COLOR
  std::int32_t frame_thickness = 1;    // FRAME_THICKNESS
  bool perimeter_leader = false;       // PERIMETER_LEADER
  TColor leader_color = 0;             // LEADER_COLOR
  std::int32_t leader_thickness = 1;   // LEADER_THICKNESS
  TColor foreground = 0;               // FOREGROUND
  TColor background = 16777215;        // BACKGROUND
  bool opaque = false;                 // OPAQUE
};
