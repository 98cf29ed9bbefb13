#pragma once

#include <cstdint>
#include <string>

#include "core/drawing_attributes.h"

class S2D_Object;

// The statistics table beside a diagram: the LEGEND_* options of the
// diagram's own option section (sizes and offsets in percent).
struct TStatistics_Table_Options {
  double width = 0, height = 0;                 // LEGEND_WIDTH, LEGEND_HEIGHT
  double x_offset = 0, y_offset = 0;            // LEGEND_X_OFFSET, LEGEND_Y_OFFSET
  bool plot_border = false;                     // LEGEND_PLOT_BORDER
  LType border_ltype{};                         // LEGEND_BORDER_LTYPE
  bool plot_title = false;                      // LEGEND_PLOT_TITLE
  std::string title;                            // LEGEND_TITLE
  TColor title_color = 0;                       // LEGEND_TITLE_COLOR
  bool plot_horizontal_dividers = false;        // LEGEND_PLOT_HOR_DIVIDERS
  LType horizontal_divider_ltype{};             // LEGEND_HOR_DIVIDER_LTYPE
  bool plot_vertical_divider = false;           // LEGEND_PLOT_VERT_DIVIDER
  LType vertical_divider_ltype{};               // LEGEND_VERT_DIVIDER_LTYPE
  std::int32_t left_justification = 0;          // LEFT_JUSTIFICATION
  TColor left_color = 0;                        // LEFT_COLOR
  std::int32_t right_justification = 0;         // RIGHT_JUSTIFICATION
  TColor right_color = 0;                       // RIGHT_COLOR
};

// Saves the document's staged text-table rows as the statistics table of a
// diagram, placed and styled by the options (size and offsets beside the
// diagram, border, title, dividers and the two columns' alignment and
// colour).
void Save_Statistics_Table(S2D_Object& document, std::int64_t layer, const TStatistics_Table_Options& options);
