#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/drawing_attributes.h"
#include "core/records.h"
#include "maps/contour_options.h"
#include "maps/map_layer_options.h"
#include "plot2d/map_border_settings.h"

// The options of the plan-map composer (TUltraMap) as typed values: the
// command reads them once (Read_Ultra_Map_Options) and hands them to every
// engine that puts the composer's layers under its own drawing. Names
// follow the option sections they come from; the borehole layer's options
// are those of BOREHOLE_MAP. Sizes are percentages of the project's 2D
// size, as stored; the composer converts them to map units.
struct TUltra_Map_Options {
  // The switches composing engines honour when they decide which layers
  // to ask for.
  bool plot_background = false;    // BACKGROUND PLOT_BACKGROUND
  bool include_boreholes = false;  // BM_MAP INCLUDE_BOREHOLES

  std::string background_image_name;          // BACKGROUND FILE_NAME
  bool include_color_filling = false;         // COLORFILL INCLUDE_COLORFILL
  bool include_contour_lines = false;         // CONTOURS INCLUDE_CONTOURS
  bool include_faults = false;                // FAULTMAP INCLUDE
  bool include_cell_map = false;              // CELLMAP INCLUDE
  // Each read only when its layer is on.
  TFault_Map_Options faults;
  TCell_Map_Options cell_map;
  bool include_perimeter_annotation = false;  // MAP_BORDER PLOT_BORDER
  TMapBorderSettings border;                  // BORDER, read when the border is on
  bool include_color_legend = false;          // 2D_COLOR_LEGEND ACTIVE
  std::string color_legend_title;             // 2D_COLOR_LEGEND TITLE
  // The bands' and lines' own options, read when either is on; the
  // intervals confirmed for a grid's range are set in them.
  TContour_Options contours;
  TColor_Legend_Options color_legend;  // read when include_color_legend is on

  bool include_borehole_symbols = true;
  double borehole_symbol_size = 1;
  std::int32_t borehole_symbol_thickness = 1;

  // One title line kind: its switch and the texts around its value.
  struct TTitleLine {
    bool include = false;
    std::string prefix, suffix;
  };
  // INCLUDE_XY switches the x and the y line together.
  TTitleLine borehole_id{true, {}, {}}, borehole_x, borehole_y, borehole_z, borehole_ce, borehole_td;
  bool include_strat_data = false;
  std::string strat_unit;
  TTitleLine strat_top_depth, strat_top_elevation, strat_base_depth, strat_base_elevation, strat_thickness;

  bool include_h2o_data = false;
  std::string aq_track;
  bool include_h2O_name = false;
  TTitleLine h2O_top_depth, h2O_top_elevation, h2O_base_depth, h2O_base_elevation, h2O_thickness;
  bool include_h2o_dates = false;

  bool include_tdata = false;
  bool display_all_tdata = false;
  std::string tdata_type;
  TTitleLine tdata_top_depth, tdata_top_elevation, tdata_base_depth, tdata_base_elevation, tdata_thickness;
  bool tdata_depth_filter = false;
  double tdata_depth_min = 0, tdata_depth_max = 0;
  bool tdata_elevation_filter = false;
  double tdata_elevation_min = 0, tdata_elevation_max = 0;
  bool tdata_g_filter = false;
  double tdata_g_min = 0, tdata_g_max = 0;

  std::int32_t decimals = 2;
  TColor borehole_title_font_color = clBlack;
  double borehole_title_font_size = 1;
  bool include_borehole_title_leaders = false;
  bool include_title_perimeter = false;
  LType title_perimeter_ltype{};
  bool title_perimeter_opaque = false;
  TColor title_perimeter_fill_color = clWhite;
  LType borehole_title_leader_ltype{};
  double title_offset = 1;
  bool auto_offset_borehole_titles = false;

  bool include_log_traces = false;
  LType log_trace_ltype{};
  bool include_TD_symbol = false;
  double TD_symbol_size = 1;
  std::int32_t TD_symbol_thickness = 1;

  bool include_optional_fields = false;
  std::vector<std::string> optional_fields;
  bool include_field_name = false;
  bool include_field_prefix = false;
  std::string field_prefix;
  bool include_field_postfix = false;
  std::string field_postfix;

  bool include_bubble_map = false;
  std::string bubble_field;
  // Percent of the project diagonal.
  double bubble_min = 1, bubble_max = 5;
  bool bubble_monochrome = false;
  TColor bubble_color = 0x0000FF;  // red: colours hold red in the low byte

  bool combine_layers = false;
  bool show_missing_data = false;
};
