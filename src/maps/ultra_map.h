#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/drawing_attributes.h"
#include "core/records.h"

class S2D_Object;
class Mask_Object_Type;
class TWorm;

// The standard layers of a plan map drawn into a document the caller has
// made: a background image, a grid map (bands, contour lines, faults and
// cell values), the project's borehole locations with their titles, a bubble
// map of a Location field, the map border and the colour legend. The
// borehole location map is its main user; the section, fence, statistics
// and polygon-table engines put their base or index maps under their own
// drawing with it.
//
// Every option is read when the composer is made (BOREHOLE_MAP unless
// another section is named); sizes given in percent of the project's 2D
// size are converted to map units then. The caller switches layers on and
// off through the fields and calls Process once.
class TUltraMap {
 public:
  // Raises EOvError when the document is missing.
  explicit TUltraMap(S2D_Object* document);
  ~TUltraMap();
  TUltraMap(const TUltraMap&) = delete;
  TUltraMap& operator=(const TUltraMap&) = delete;

  bool include_background_image = false;
  std::string background_image_name;
  bool include_grid_map = false;
  std::string grid_name;
  bool boolean_grid = false;
  bool include_color_filling = false;
  bool include_contour_lines = false;
  bool include_faults = false;
  bool include_cell_map = false;

  bool include_borehole_locations = false;
  bool include_borehole_symbols = false;
  double borehole_symbol_size = 0;
  std::int32_t borehole_symbol_thickness = 1;

  // One title line kind: its switch and the texts around its value.
  struct TTitleLine {
    bool include = false;
    std::string prefix, suffix;
  };
  TTitleLine borehole_id, borehole_x, borehole_y, borehole_z, borehole_ce, borehole_td;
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
  double borehole_title_font_size = 0;
  bool include_borehole_title_leaders = false;
  bool include_title_perimeter = false;
  LType title_perimeter_ltype{};
  bool title_perimeter_opaque = false;
  TColor title_perimeter_fill_color = clWhite;
  LType borehole_title_leader_ltype{};
  double title_offset = 0;
  bool auto_offset_borehole_titles = false;

  bool include_log_traces = false;
  LType log_trace_ltype{};
  bool include_TD_symbol = false;
  double TD_symbol_size = 0;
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
  // Percent of the project diagonal until the bubble map converts them.
  double bubble_min = 0, bubble_max = 0;
  bool bubble_monochrome = false;
  TColor bubble_color = 0x0000FF;

  bool combine_layers = false;
  bool show_missing_data = false;
  bool include_perimeter_annotation = false;
  bool include_color_legend = false;

  // Draws the enabled layers, later ones over earlier ones, on layers named
  // after layer_name. Each layer that fails says why and is skipped; the
  // map as a whole always succeeds.
  bool Process(const std::string& layer_name);

  // The z range of the grid file, once Process has scanned it.
  double Grid_Z_Min() const { return grid_z_min; }
  double Grid_Z_Max() const { return grid_z_max; }

 private:
  struct TCollar;
  S2D_Object* S2D;
  double grid_z_min = 0, grid_z_max = 0;
  std::string lyr_name;
  std::int64_t symbol_layer = 0, label_layer = 0, leader_layer = 0, paths_layer = 0, optn_layer = 0;
  std::unique_ptr<Mask_Object_Type> mask_object;

  bool any_title_lines() const;
  void borehole_map();
  void bubble_map();
  void borehole_path(const TWorm& worm, const TCollar& collar);
  std::vector<std::string> title_lines(const TWorm& worm, double depth_factor, const TCollar& collar);
  void place_title(const xy_type& collar, const std::vector<std::string>& lines);
  std::string number(double value) const;
  void aquifer_lines(std::vector<std::string>& lines, const TWorm& worm, double depth_factor, std::int32_t BhId);
  void tdata_lines(std::vector<std::string>& lines, const TWorm& worm, double depth_factor, std::int32_t BhId);
  void add_line(std::vector<std::string>& lines, const TTitleLine& kind, const std::string& value,
                const std::string& group_prefix = "") const;
};
