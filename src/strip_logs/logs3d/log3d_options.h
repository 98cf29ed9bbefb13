#pragma once

#include <cstdint>
#include <string>

#include "core/drawing_attributes.h"
#include "modeling/points/particles.h"
#include "strip_logs/borehole_object_2d.h"

// The design of the 3D borehole logs as typed values: the LOG3D options
// (names below are their variables), the clipping box of 3D_LOG_CLIP, the
// STRAT_PREF contact inference and the TABLES scale and colour tables of the
// data tracks. A command reads them once and hands them to
// borehole_object_3d::Initialize, which reads no program variable.
//
// Sizes marked "percent" are percentages of the project's 3D size as the
// options store them; Initialize turns them into scene units.
struct TLog3D_Options {
  // One column of the log (prefix_PLOT, _OFFSET_DIRECTION, _OFFSET_DISTANCE,
  // _COLUMN_RADIUS, _COLUMN_TITLE, _LABEL_INTERVALS).
  struct log_type {
    bool include = false;
    double offset_direction = 0;  // azimuth, degrees
    double offset_distance = 0;   // percent
    double radius = 0;            // percent
    std::string column_title;
    bool label_intervals = false;
    double left = 0, right = 0;  // derived by Initialize: column edges from the path
    // Lithology only: the contact discs (LITH_SHOW_CONTACTS ...).
    bool show_contacts = false;
    double contact_radius = 0;     // percent
    double contact_thickness = 0;  // depth units
    TColor contact_color = 0;
    bool show_upper_contact = false, show_lower_contact = false;
  };

  // An interval or time-interval data track (IDATA_n, TDATA_n).
  struct idata_type {
    TData_Info Info;
    TG_Filter G_Filter;
    std::string scale_table_name;
    bool clip = false;  // values above Info.Max are cut to it
    struct bargraph_style {
      TFill_Style fill_style = No_Fill_Scheme;
      TColor fill_color = 0;
      std::string color_table;
      // 1 tubes, 2 cylinders, 3 spheres, 4 oblates; other: labels only.
      std::int32_t shape = 0;
    } bargraph;
    bool tube_left_to_right = false;
    std::int32_t decimals = 0;
  };

  // A point-data track (PDATA_n).
  struct pdata_type {
    TData_Info Info;
    TG_Filter G_Filter;
    std::int32_t fill_style = 0;  // non-zero: a filled curve
    TColor fill_color = 0;
    bool plot_line = false;
    LType line_type;
    bool reverse = false;
    bool discs = false;
    TFill_Style disc_color_scheme = No_Fill_Scheme;
    TColor disc_color = 0;
    std::string disc_color_table;
    bool disc_no_scale = false;
    bool disc_auto_thick = false;
    double disc_thickness = 0;
  };

  bool include_titles = false;
  font3d title_font;
  bool title_auto_offset = false;
  double title_vertical_offset = 0;  // percent
  bool include_log_axes = false;
  bool axis_polyline = false;
  std::int32_t axis_thickness = 0;
  std::int32_t axis_radius_style = 0;
  double axis_radius = 0;  // percent
  double axis_radius_in_map_units = 0;
  std::int32_t axis_color_style = 0;
  TColor axis_color = 0;
  log_type depthbar;
  bool depth_labels_automatic = false;
  double depth_labels_interval = 0;
  font3d depth_labels_font;
  double depth_labels_offset = 0;      // percent
  double depth_labels_tick_width = 0;  // percent
  log_type strat;
  bool infer_missing_contacts = false;  // STRAT_PREF INFER_MISSING_CONTACTS
  // STRAT_PREF INFER_PARTIAL_CONTACTS and INSERT_MISSING_UNITS; read only
  // when the stratigraphy column is on.
  bool infer_partial_contacts = false, insert_missing_units = false;
  log_type lith;
  bool lith_include_keywords = false;
  bool lith_include_comments = false;
  log_type construction;
  log_type idata[4];
  idata_type idat[4];
  log_type tdata[4];
  idata_type tdat[4];
  log_type pdata[4];
  pdata_type pdat[4];
  log_type fractures;
  bool fracture_stretch = false;
  bool fixed_fracture_dimensions = false;
  double fracture_thickness = 0;
  log_type aquifers;
  bool aquifer_clip = false;
  bool aquifer_plot_symbols = false;
  TColor aquifer_cone_color = 0, aquifer_disc_color = 0;
  double aquifer_symbol_height = 0;
  bool aquifer_plot_interval = false;
  bool plot_aquifer_captions = false;
  std::int32_t aquifer_caption_position = 0;
  bool aquifer_show_name = false, aquifer_show_date = false;
  log_type vectors;
  bool vector_fixed_length = false;
  bool vector_percentage_based = false;
  double vector_tube_radius = 0, vector_cone_radius = 0, vector_cone_height = 0;  // percent
  bool vector_fixed_color = false;
  TColor vector_color = 0;
  bool vector_automatic_color = false;
  bool vector_variable_inclination = false;
  log_type colors;
  log_type bitmaps;
  bool bitmaps_show_all = false;
  std::string bitmaps_type;
  bool bitmaps_preserve_aspect = false;
  bool bitmap_border = false;
  TColor bitmap_border_tube_color = 0;
  double bitmap_border_tube_radius = 0;  // percent
  log_type symbols;
  bool plot_symbol_captions = false;
  log_type patterns;
  bool plot_pattern_captions = false;
  bool plot_column_axes = false;
  TColor column_axis_color = 0;
  bool plot_column_borders = false;
  LType column_border_line_type;
  bool plot_horizontal_dividers = false;
  LType horizontal_divider_ltype;
  bool plot_vertical_dividers = false;
  LType vertical_divider_ltype;
  std::int32_t vertical_divider_subdivisions = 0;
  font3d column_title_font;
  double column_title_offset = 0;  // percent
  bool plot_column_title_leaders = false;
  font3d entity_label_font;
  double entity_label_offset = 0;  // percent
  bool entity_label_plot_leaders = false;
  // 3D_LOG_CLIP: an axis whose switch is off is left open (+-1E27).
  bool clip = false;
  double clip_x_min = -1E27, clip_x_max = 1E27, clip_y_min = -1E27, clip_y_max = 1E27, clip_z_min = -1E27,
         clip_z_max = 1E27;
};
