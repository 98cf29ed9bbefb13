#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/drawing_attributes.h"
#include "core/records.h"

struct TParticles;
class TSuperGrid;
class g_object;
class Mask_Object_Type;

// One of the up to eight text labels drawn around each point (RADLAB).
struct label_type {
  bool include = false;
  // The datasheet's grid column of the label text.
  std::int32_t column = 0;
  TColor color = clBlack;
  bool opaque = false;
  TColor background = clWhite;
  std::string prefix;
  std::string suffix;
};

// One row of the point-map range table.
struct TRange {
  double min = 0;
  double max = 0;
  std::int32_t sym_num = 0;
  double sym_size = 0;  // percent of the preset range
  TColor sym_color = clBlack;
};

// One line of a stacked label block.
struct st_type {
  std::string text;
  TColor color = clBlack;
  bool opaque = false;
  TColor background = clWhite;
};

// A symbol-and-colour text ("14/Red", "3/255", "7"): the symbol index before
// the first "/" (at least 1), the colour after it (a colour name or number,
// white when neither); without "/" the colour is black; empty gives 14 and
// black.
symbol_rec Parse_Symbol_Color(const std::string& text);

// What the point map draws: the SYMAP options (symbol kinds and sizes) and
// the RADLAB options (labels), named as the variables are, read by the
// command (Read_Point_Map_Options, maps/commands/map_layer_options_reader.h).
struct TPoint_Map_Options {
  bool include_uniform_symbols = false;
  symbol_rec uniform_symbol{14, clBlack};
  bool uniform_symbol_fixed = false;
  double uniform_symbol_size = 0;
  std::int32_t uniform_symbol_z_column = 0;
  bool uniform_symbol_linear = false;
  double uniform_symbol_linear_scaler = 0;
  double uniform_symbol_range_min = 0, uniform_symbol_range_max = 0;

  bool include_column_symbols = false;
  std::int32_t column_number = 0;
  bool column_symbol_fixed = false;
  double column_symbol_fixed_size = 0;
  std::int32_t column_symbol_z_column = 0;
  bool column_symbol_linear = false;
  double column_symbol_linear_scaler = 0;
  double column_symbol_range_min = 0, column_symbol_range_max = 0;

  bool include_circles = false;
  std::int32_t circle_perimeter_thickness = 0;
  bool circles_filled = false;
  bool circle_monochrome = false;
  TColor circle_monochrome_color = clBlack;
  std::int32_t circle_color_column = 0;
  bool circles_fixed = false;
  double circles_fixed_size = 0;
  std::int32_t circles_z_column = 0;
  bool circles_linear = false;
  double circles_linear_scaler = 0;
  double circles_range_min = 0, circles_range_max = 0;

  bool include_table_based_symbols = false;
  std::int32_t table_based_z_column = 0;
  std::string table_name;  // TABLES SYMBOL_RANGE_TABLE

  bool include_images = false;
  std::int32_t image_file_name_column = 0;
  std::int32_t images_scaling_type = 0;  // 1 map units, 2 percent of the project size
  double images_x_scaler = 0, images_y_scaler = 0;

  bool include_hyperlinks = false;
  std::int32_t hyperlink_column = 0;
  // TABLES HYPERLINK_TABLE: where the hyperlink table is written; read
  // only when include_hyperlinks is on.
  std::string hyperlink_table;

  std::int32_t lab_type = 0;  // 1 compass, 2 radial, 3 stacked
  double font_size = 0;
  double lab_offset = 0;
  bool lab_pointer = false;
  bool lab_frame = false;
  TColor lab_frame_color = clBlack;
  std::int32_t lab_frame_thickness = 0;
  bool lab_leader = false;
  TColor lab_leader_color = clBlack;
  std::int32_t lab_leader_thickness = 0;
  bool auto_offset = false;

  // Entries 1..8 from RADLAB; entry 9 stays off.
  std::array<label_type, 10> label_rec{};
};

// Draws the control points of a map as symbols and labels. Every size
// option is a percentage of the preset range for size, by default the
// diagonal of the map's extent, so maps look alike whatever their units.
// The points' X3 and Y3 give the positions and ID the datasheet's data row
// (1-based) of each point, from which sizes, colours, symbols, image names
// and label texts are read.
//
// Use: construct with the options, optionally impose
// preset_range_for_size, call create_symbol_map once, free.
class TPointMap : public TPoint_Map_Options {
 public:
  explicit TPointMap(const TPoint_Map_Options& options);
  virtual ~TPointMap();
  TPointMap(const TPointMap&) = delete;
  TPointMap& operator=(const TPointMap&) = delete;

  double symbol_size = 0;
  bool use_preset_range_for_size = false;
  double preset_range_for_size = 0;
  // With keep_labels_inside, labels are kept inside this frame (the map's
  // frame of the caller): with the automatic overplotting prevention a
  // label with no free place left inside is left out, and the run log says
  // how many were; without it a label at the edge is moved in just far
  // enough to lie inside.
  bool keep_labels_inside = false;
  Rectangle_Type label_frame{};

  // Draws symbols and labels of the points on layer_number; with
  // manual_xy_range the extent arguments are used, otherwise those of the
  // points. Converts the percentage options in place, so an object serves
  // one call. Returns true; a cancel or an unreadable range table leaves a
  // partial map.
  bool create_symbol_map(const TParticles& Particles, const TSuperGrid& DataGrid, g_object& plt,
                         std::int64_t layer_number, bool manual_xy_range, double X_Min, double X_Max, double Y_Min,
                         double Y_Max, bool include_symbols, bool include_labels);

 private:
  struct scaled_kind;
  struct context;
  void plot_images(context& c);
  void plot_circles(context& c, const scaled_kind& circles);
  void plot_uniform_symbols(context& c, const scaled_kind& uniform);
  void plot_column_symbols(context& c, const scaled_kind& column);
  void plot_table_symbols(context& c);
  void write_hyperlinks(context& c);
  void plot_labels(context& c);
  void warn_of_empty_labels(const TSuperGrid& grid, const std::array<bool, 10>& drawn) const;
  // "; label columns count the data columns from 1 (title) to n (title)".
  static std::string label_column_range(const TSuperGrid& grid);
  void compass_label(context& c, const xy_type& p, double angle, const label_type& label, const std::string& text,
                     double w, double h);
  void radial_label(context& c, const xy_type& p, double angle, const label_type& label, const std::string& text,
                    double w, double h);
  void stacked_block(context& c, const xy_type& p, const std::vector<st_type>& lines, double width);
  void occupy(context& c, const xy_type& p, double half_side);
  // Moves a label box to a free place with the mask list; false when it is
  // to be left out (cancelled, or no room inside the frame).
  bool place_label(context& c, const xy_type& p, Rectangle_Type& box);
  // How far a label's box must move to lie inside label_frame (nothing
  // when it does, or when labels are not kept inside).
  xy_type shift_inside(const Rectangle_Type& box) const;
};
