#pragma once

#include <cstdint>
#include <string>

#include "core/drawing_attributes.h"

// The map border settings, in the order the border takes them. Titles,
// labels and axes per side; sizes in percent of the frame diagonal; steps
// in plot units (minor = tick and fine grid, major = label and coarse grid).
struct TMapBorderSettings {
  struct TSide {
    bool include_axis = false;
    bool plot_title = false;
    std::string title;
    bool plot_labels = false;
    bool labels_parallel = true;
  };
  TSide west, east, south, north;
  bool plot_perimeter = false;
  LType perimeter_ltype{};
  bool auto_decimals = false;
  std::int32_t x_decimals = 0, y_decimals = 0;
  bool include_vertical_dividers = false;
  LType vertical_major_ltype{}, vertical_minor_ltype{};
  bool include_horizontal_dividers = false;
  LType horizontal_major_ltype{}, horizontal_minor_ltype{};
  std::int32_t tick_style = 0;
  // 1 the project dimensions, 2 the document's extents, 3 the manual limits.
  std::int32_t dimensioning = 0;
  double manual_x_min = 0, manual_x_max = 0, manual_y_min = 0, manual_y_max = 0;
  bool manual_interval = false;
  double x_minor = 0, x_major = 0, y_minor = 0, y_major = 0;
  double title_size = 0;
  TColor title_color = clBlack;
  double tick_size = 0, tick_label_size = 0;
  LType border_ltype{};
  TColor label_color = clBlack;
  double horz_margin = 0, vert_margin = 0;
};
