#pragma once

#include <cstdint>
#include <string>

// The annotation of section and profile pages (PROFILE_OPTIONS): the title,
// the elevation bars at both sides and the horizontal axes below the panels.
// The page's command reads it; a series of pages changes the title from page
// to page. Sizes are percent of the project's 2D size; intervals in plot
// units.
struct TPerimeter_Annotation_Options {
  double VERTICAL_EXAGGERATION = 0;
  bool PLOT_TITLE = false;
  double TITLE_SIZE = 0;
  std::string TITLE;
  // The end-point labels and the single horizontal axis belong to the
  // caller: they are not PROFILE_OPTIONS variables.
  bool plot_endpoint_labels = false;
  double endpoint_label_font_size = 0;
  bool single_horizontal_axis = false;
  bool PLOT_VERTICAL_AXES = false;
  double VERTICAL_AXIS_TICK_SIZE = 0;
  double VERTICAL_AXIS_LABEL_SIZE = 0;
  bool MANUAL_Y_INTERVALS = false;
  double Y_TICK_INTERVAL = 0;
  double Y_LABEL_INTERVAL = 0;
  bool MANUAL_VERTICAL_DECIMALS = false;
  std::int32_t VERTICAL_DECIMALS = 0;
  bool VERTICAL_AXIS_PARALLEL_LABELS = false;
  std::string VERTICAL_AXES_CAPTION;
  bool CAPTION_PARALLEL = false;
  double VERTICAL_AXES_CAPTION_SIZE = 0;
  bool PLOT_HORIZONTAL_AXIS = false;
  double HORIZONTAL_AXIS_TICK_SIZE = 0;
  double HORIZONTAL_AXIS_LABEL_SIZE = 0;
  bool MANUAL_X_INTERVALS = false;
  double X_TICK_INTERVAL = 0;
  double X_LABEL_INTERVAL = 0;
  bool MANUAL_HORIZONTAL_DECIMALS = false;
  std::int32_t HORIZONTAL_DECIMALS = 0;
  bool HORIZONTAL_AXIS_PARALLEL_LABELS = false;
  std::string HORIZONTAL_AXIS_CAPTION;
  double HORIZONTAL_AXIS_CAPTION_SIZE = 0;
  // 0 the project's elevations, 1 those of the caller, else the two below.
  std::int32_t DIMENSION_METHOD = 0;
  double MINIMUM_ELEVATION = 0;
  double MAXIMUM_ELEVATION = 0;
};
