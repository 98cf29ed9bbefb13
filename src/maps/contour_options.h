#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "core/drawing_attributes.h"

// The options of contour lines, colour bands and their legend as typed
// values: the command reads them once (maps/commands/
// contour_options_reader.h) and hands them to the map builders, which read
// no program variable themselves. Members name the variables they come
// from; defaults are those the variables take when missing.

// Contour lines (CONTOURS; the level table is TABLES CONTOUR_LINE_TABLE).
struct TContour_Line_Options {
  bool include_contours = false;           // INCLUDE_CONTOURS
  bool confirm = false;                    // CONFIRM
  // 0 a lookup table, 1 regular intervals, 2 logarithmic levels.
  std::int32_t contouring_style = 0;       // CONTOURING_STYLE
  std::string level_table;                 // TABLES CONTOUR_LINE_TABLE
  double contour_interval = 0;             // CONTOUR_INTERVAL
  // Whether the user gave CONTOUR_INTERVAL and LABELING_INTERVAL for this
  // run (a script's DEFINE line, or typed in the options form since its
  // last run): a replaced value the user asked for is said, and the
  // confirmation dialog offers it.
  bool contour_interval_given = false;
  bool include_labels = false;             // INCLUDE_LABELS
  double labeling_interval = 0;            // LABELING_INTERVAL
  bool labeling_interval_given = false;
  LType labeled_ltype{};                   // LABELED_LTYPE
  LType unlabeled_ltype{};                 // UNLABELED_LTYPE
  bool automatic_decimals = false;         // AUTOMATIC_DECIMALS
  std::int32_t label_decimals = 0;         // LABEL_DECIMALS
  bool logarithmic_subdivisions = false;   // LOGARITHMIC_SUBDIVISIONS
  bool skip_zero_level = false;            // SKIP_ZERO_LEVEL
  bool skip_low_values = false;            // SKIP_LOW_VALUES
  double low_cutoff = 0;                   // LOW_CUTOFF
  bool skip_high_values = false;           // SKIP_HIGH_VALUES
  double high_cutoff = 0;                  // HIGH_CUTOFF
  bool omit_faulted_segments = false;      // OMIT_FAULTED_SEGMENTS
  double fault_omission_distance = 0;      // FAULT_OMISSION_DISTANCE
  TColor font_color = 0;                   // FONT_COLOR
  double font_size = 0;                    // FONT_SIZE
  bool opaque = false;                     // OPAQUE
  TColor opaque_color = 0;                 // OPAQUE_COLOR
  double label_spacing = 0;                // LABEL_SPACING
  std::int32_t smoothing_factor = 0;       // SMOOTHING_FACTOR
};

// Colour bands (COLORFILL; the colour table is TABLES COLORFILL_TABLE).
struct TColor_Fill_Options {
  bool include_colorfill = false;          // INCLUDE_COLORFILL
  bool confirm_interval = false;           // CONFIRM_INTERVAL
  bool class_based = false;                // CLASS_BASED
  bool class_based_boundaries = false;     // CLASS_BASED_BOUNDARIES
  LType class_based_boundary_ltype{};      // CLASS_BASED_BOUNDARY_LTYPE
  std::int32_t color_scheme = 0;           // COLOR_SCHEME
  std::string color_table;                 // TABLES COLORFILL_TABLE
  double contour_interval = 0;             // CONTOUR_INTERVAL
  bool contour_interval_given = false;     // as the lines' intervals
  TColor false_color = 0;                  // FALSE_COLOR
  TColor true_color = 0;                   // TRUE_COLOR
  TColor min_color = 0;                    // MIN_COLOR
  TColor max_color = 0;                    // MAX_COLOR
  TColor mmm_min_color = 0;                // MMM_MIN_COLOR
  TColor mmm_mid_color = 0;                // MMM_MID_COLOR
  TColor mmm_max_color = 0;                // MMM_MAX_COLOR
  std::int32_t cycles = 0;                 // CYCLES
  bool skip_low_values = false;            // SKIP_LOW_VALUES
  double low_cutoff = 0;                   // LOW_CUTOFF
  bool skip_high_values = false;           // SKIP_HIGH_VALUES
  double high_cutoff = 0;                  // HIGH_CUTOFF
  bool shaded_relief = false;              // SHADED_RELIEF
  std::int32_t illumination_angle = 0;     // ILLUMINATION_ANGLE
  std::int32_t illumination_intensity = 0; // ILLUMINATION_INTENSITY
};

// The intervals the contour confirmation settled on, each kind only when
// it was set.
struct TContour_Intervals {
  bool color_set = false;
  double color_interval = 0;
  bool lines_set = false;
  double contour_interval = 0;
  double labeling_interval = 0;
};

struct TContour_Options {
  TContour_Line_Options lines;
  TColor_Fill_Options fill;
  // SYS NUMBER_PROCESSORS as the gridding's processor count takes it: the
  // threads that load grids and trace lines.
  std::int32_t processors = 0;
  // Intervals the confirmation settles on serve the drawing that follows
  // through these options; the command that read them may keep them
  // beyond the run (its reader writes them back to the option variables,
  // so that the menus show them next time). Empty: they serve this run only.
  std::function<void(const TContour_Intervals&)> keep_confirmed;
};

// The colour legend of a map's bands (2D_COLOR_LEGEND), sizes in percent.
struct TColor_Legend_Options {
  std::string title;                       // TITLE
  double width = 0, height = 0;            // WIDTH, HEIGHT
  double x_offset = 0, y_offset = 0;       // X_OFFSET, Y_OFFSET
  bool plot_border = false;                // PLOT_BORDER
  LType border_ltype{};                    // BORDER_LTYPE
  bool plot_title = false;                 // PLOT_TITLE
  double title_width = 0, title_height = 0;  // TITLE_WIDTH, TITLE_HEIGHT
  double cell_width = 0, cell_spacing = 0;   // CELL_WIDTH, CELL_SPACING
  double left_margin = 0, center_margin = 0, right_margin = 0;  // LEFT_, CENTER_, RIGHT_MARGIN
  // Every how many colour intervals a value is written.
  std::int32_t decimation = 1;             // DECIMATION
  bool plot_outlines = false;              // PLOT_OUTLINES
  LType outline_ltype{};                   // OUTLINE_LTYPE
  bool plot_ticks = false;                 // PLOT_TICKS
  LType tick_ltype{};                      // TICK_LTYPE
  bool manual_decimals = false;            // MANUAL_DECIMALS
  bool scientific_notation = false;        // SCI_NOT
  std::int32_t decimals = 0;               // DECIMALS
};
