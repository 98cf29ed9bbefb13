#pragma once

#include <cstdint>
#include <string>

#include "core/drawing_attributes.h"
#include "modeling/extraction/spatial_filter.h"
#include "modeling/points/particles.h"

// The design of the 2D strip logs as typed values: the LOG2D options (the
// names of their variables are in the reader beside the strip-log
// commands), the profile clip distance (LOG_PROFILE CLIP_DISTANCE), the snip
// window (SNIP), the contact inference (STRAT_PREF) and the pages' vertical
// exaggeration (PROFILE_OPTIONS). A command reads it once and hands it to
// borehole_object_2d::Initialize, which reads no program variable.
//
// Sizes are as the options store them: the column margins, widths and
// title offsets, the title offset, the borehole symbol's size and offset,
// the point symbols' sizes and spacing, the tadpole radii and every font
// size are percentages of the project's 3D size, which Initialize turns
// into plot units.

struct column_type {
  bool Visible = false;
  std::int32_t position = 0;
  double left = 0, right = 0;
  double margin = 0, width = 0;
  double Midpoint = 0;
  std::string title;
  font2d title_font;
  double title_offset = 0;
  bool title_show_range = false;
  std::int32_t title_decimals = 0;
  bool perimeter = false;
  LType perimeter_ltype;
  bool Grid = false;
  std::int32_t grid_intervals = 0;
  LType grid_ltype;
  bool Grid_Foreground = false;
  std::string table_name;
};

struct interval_text_type {
  bool plot_depths = false, plot_thicknesses = false, plot_dates = false;
  std::string date_format;
  bool plot_keywords = false;
  font2d font;
  bool fill = false;
  TColor fill_color = clWhite;
  bool plot_borders = false;
  std::int32_t decimals = 0;
  bool omit_lows = false;
  double low_cutoff = 0;
  std::int32_t vertical_position = 0;
};

enum TFill_Style : std::int32_t {
  No_Fill_Scheme,
  Monochrome_Fill_Scheme,
  Cold_To_Hot_Fill_Scheme,
  Pattern_Fill_Scheme,
  Table_Based_Fill_Scheme
};

struct idata_type {
  TData_Info Info;
  TG_Filter G_Filter;
  std::string scale_table_name;
  bool clip = false;
  TFill_Style fill_style = No_Fill_Scheme;
  TColor fill_color = clBlack;
  pattern_rec pattern;
  bool white_background = false;
  std::string fill_color_table_name;
  bool border = false;
  LType border_ltype;
  bool left_to_right = true;
  interval_text_type txt;
};

struct pdata_type {
  TData_Info Info;
  TG_Filter G_Filter;
  bool autoscale_all = false;
  TFill_Style fill_style = No_Fill_Scheme;
  TColor fill_color = clBlack, low_color = 0xFF0000, high_color = 0x0000FF;
  std::string color_table;
  bool horizontal_color_gradient = false;
  bool fill_partial = false;
  double fill_cutoff = 0;
  bool plot_line = true;
  std::string title;
  bool left_to_right = true;
  LType line_type;
  bool plot_line_symbols = false;
  symbol_rec line_symbol{0, clBlack};
  double line_symbol_size = 0, line_symbol_spacing = 0;
  bool plot_symbols = false;
  symbol_rec sym{0, clBlack};
  double symbol_size = 0;
  bool plot_symbol_connectors = false;
  LType symbol_connector_ltype;
};

struct itext_type {
  std::int32_t track = 0;
  std::string title;
  bool plot_depths = false, plot_thicknesses = false;
  font2d font;
  bool fill = false;
  TColor fill_color = clWhite;
  bool plot_borders = false;
  std::int32_t decimals = 0;
  std::int32_t vertical_position = 0;
};

struct ptext_type {
  std::int32_t track = 0;
  std::string title;
  bool plot_depths = false;
  std::int32_t decimals = 0;
  font2d font;
  bool fill = false;
  TColor fill_color = clWhite;
  bool plot_borders = false;
};

struct tadpole_type {
  double radius = 0;
  TColor fill_color = clBlack;
  LType border_ltype, tail_ltype;
};

struct tadpole_text_type {
  font2d font;
  bool fill = false;
  TColor fill_color = clWhite;
  std::string azimuth_prefix, inclination_prefix, separator;
};

// The 50 column slots, by design name.
inline constexpr int Strip_Log_Slot_Count = 50;
const char* Strip_Log_Slot_Name(int slot);  // "" for the reserved slots 6 and 7
const char* Strip_Log_Slot_Table(int slot);
// True for the data slots whose columns carry a value grid.
bool Strip_Log_Slot_Has_Grid(int slot);

struct TStrip_Log_Design {
  column_type Column[Strip_Log_Slot_Count];
  std::string title_fields;
  bool include_title = false;
  std::int32_t title_position = 1;
  font2d title_font;
  std::int32_t upper_title_orientation = 1, lower_title_orientation = 1;
  double title_offset = 0;
  bool include_borehole_symbol = false;
  std::int32_t borehole_symbol_position = 1;
  double borehole_symbol_size = 0, borehole_symbol_offset = 0;
  LType axis_ltype;
  bool depth_labels_automatic = true;
  double depth_labels_interval = 10;
  std::int32_t depth_labels_ticks_per_interval = 0;
  font2d depth_labels_font;
  bool depth_labels_include_elevations = false;
  bool depth_labels_automatic_decimals = true;
  std::int32_t depth_labels_decimals = 0;
  double depth_tick_width = 0;
  interval_text_type lith_text;
  bool plot_lithology_comments = false;
  bool lith_no_pat_border = false, strat_no_pat_border = false;
  interval_text_type strat_text;
  bool Label_Partials = false;
  LType Partials_Ltype;
  font2d Partials_Font;
  bool hydro_no_pat_border = false;
  interval_text_type hydrostrat_text;
  interval_text_type construction_text;
  bool construction_no_pat_border = false;
  idata_type idata[4];
  itext_type itext[4];
  idata_type tdata[4];
  pdata_type pdata[4];
  ptext_type ptext[4];
  tadpole_type fracture_tadpole;
  tadpole_text_type fracture_text;
  bool aquifer_symbol_include = false;
  TColor aquifer_symbol_interior_color = 0xFF0000, aquifer_symbol_perimeter_color = clBlack;
  std::int32_t aquifer_symbol_perimeter_thickness = 1;
  double aquifer_symbol_height = 1;
  bool aquifer_fill_column = true, aquifer_leader_lines = false, aquifer_clip = false;
  font2d aquifer_font;
  bool aquifer_plot_border = false, aquifer_centered = false;
  bool aquifer_text_name = false, aquifer_text_date = false;
  tadpole_type vector_tadpole;
  tadpole_text_type vector_text;
  bool bitmaps_show_all = true;
  std::string bitmaps_type;
  bool bitmaps_preserve_aspect = false, bitmaps_honor_column_width = false;
  std::int32_t bitmaps_opacity = 100;
  TColor bitmaps_transparent_color = -1;
  bool include_pattern_border = false;
  font2d special_pattern_font, symbol_text_font;
  bool symbol_text_plot_leaders = false;
  TColor symbol_text_leader_color = clBlack;
  double view_direction = 0;  // the single log's plane (azimuth); unwound logs face 0
  double vclip_distance = 0;
  bool omit_zero_thickness_data = false;
  double zero_thickness_replacement = 0;
  bool Omit_Barren_Columns = false;
  bool Infer_Partial_Contacts = false, Infer_Missing_Contacts = false, Insert_Missing_Units = false;
  double page_exaggeration = 1;  // the pages' vertical exaggeration
  bool Snip = false;
  double Snip_Top_Elevation = 0, Snip_Base_Elevation = 0;
};
