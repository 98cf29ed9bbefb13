#pragma once

#include <pugixml.hpp>

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "core/drawing_attributes.h"
#include "database/worm.h"
#include "modeling/extraction/spatial_filter.h"
#include "modeling/points/particles.h"
#include "strip_logs/borehole_object_2d.h"

class s3d_object;
class TClientDataSet;

// The 3D borehole logs: each borehole becomes a group of scene elements
// (title, axis, depth bar and up to 22 columns that stand beside the
// borehole path, each moved horizontally away from the path in its own
// direction and distance): lithology, stratigraphy, well construction, four
// interval-data, four time-interval-data and four point-data tracks,
// fractures, aquifers, vectors, rock colours, images, special patterns and
// special symbols. The design is read from the LOG3D options (and a few
// others: STRAT_PREF, 3D_LOG_CLIP, the I/T/P-data filter sections, TABLES).
//
// How to use it (every caller follows these steps):
//   borehole_object_3d logs;               // plain construction
//   if (!logs.Initialize()) return false;  // reads the whole design; false:
//                                          // a data track has no value range
//   logs.S3D = &scene;                     // the writer the logs go into
//   logs.Location = my_rows;               // optional: the boreholes to walk
//   logs.plot_logs(parent, 2, "Logs");     // 1: one named borehole, 2: all
//                                          // enabled rows, under a group
//
// `Location` is a borehole list in the form of Tdm::BoreHoleData (BhId,
// Name, Enabled, Color, ProjectZ, ...); when it is null plot_logs opens the
// project's whole list itself. The object is the option record: a caller
// may change any field between Initialize and plot_logs (a fence that wants
// no titles clears include_titles, say).
//
// Distances are scene units (the project's output units); options given
// in percent are percentages of the project's 3D size. Depths are along the
// path, in output units, measured from the collar.
class borehole_object_3d {
 public:
  // One column of the log.
  struct log_type {
    bool include = false;
    double offset_direction = 0;  // azimuth, degrees
    double offset_distance = 0;
    double radius = 0;
    std::string column_title;
    bool label_intervals = false;
    double left = 0, right = 0;  // derived: column edges from the path
    // Lithology only: the contact discs.
    bool show_contacts = false;
    double contact_radius = 0;
    double contact_thickness = 0;  // depth units
    TColor contact_color = 0;
    bool show_upper_contact = false, show_lower_contact = false;
  };

  // An interval or time-interval data track.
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

  // A point-data track.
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

  // --- The design (filled by Initialize) ---
  s3d_object* S3D = nullptr;
  bool include_titles = false;
  font3d title_font;
  bool title_auto_offset = false;
  double title_vertical_offset = 0;
  bool include_log_axes = false;
  bool axis_polyline = false;
  std::int32_t axis_thickness = 0;
  std::int32_t axis_radius_style = 0;
  double axis_radius = 0;
  double axis_radius_in_map_units = 0;
  std::int32_t axis_color_style = 0;
  TColor axis_color = 0;
  log_type depthbar;
  bool depth_labels_automatic = false;
  double depth_labels_interval = 0;
  font3d depth_labels_font;
  double depth_labels_offset = 0;
  double depth_labels_tick_width = 0;
  log_type strat;
  bool infer_missing_contacts = false;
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
  double vector_tube_radius = 0, vector_cone_radius = 0, vector_cone_height = 0;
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
  double bitmap_border_tube_radius = 0;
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
  double column_title_offset = 0;
  bool plot_column_title_leaders = false;
  font3d entity_label_font;
  double entity_label_offset = 0;
  bool entity_label_plot_leaders = false;
  bool clip = false;
  double clip_x_min = -1E27, clip_x_max = 1E27, clip_y_min = -1E27, clip_y_max = 1E27, clip_z_min = -1E27,
         clip_z_max = 1E27;
  double major_depth_spacing = 0, minor_depth_spacing = 0;
  double vertical_diagonal = 0;
  double major_tick_width = 0, major_tick_left = 0, major_tick_right = 0;
  double minor_tick_width = 0, minor_tick_left = 0, minor_tick_right = 0;

  // The boreholes to walk (not owned); null: plot_logs opens its own.
  TClientDataSet* Location = nullptr;

  borehole_object_3d();
  ~borehole_object_3d();
  borehole_object_3d(const borehole_object_3d&) = delete;
  borehole_object_3d& operator=(const borehole_object_3d&) = delete;

  // Reads every option into the fields above, scans the value ranges of
  // the enabled data tracks and derives spacings and column edges. False
  // when the range of an enabled data track cannot be determined.
  bool Initialize();
  // list_type 1: the first row whose Name is group_name, built straight
  // under pElem; 2: a group group_name under pElem holding every enabled
  // row; other values: nothing. An error of the program's own kind ends
  // the run with an error box; what was written stays.
  void plot_logs(pugi::xml_node pElem, int list_type, const std::string& group_name);

  // --- Geometry of the borehole being built (valid during plot_logs) ---
  // The top point of the drawable path; false when nothing of it is inside
  // the clipping box.
  bool collar_xyz(TWormRec& pt, const TWorm& worm) const;
  // True when clipping is off or the point is inside the box (bounds
  // included).
  bool clip_point(const TWormRec& pt) const;
  // Orders the pair so that base is the lower and cuts it to the box;
  // false when nothing is left. Changed: a point was moved.
  bool clip_interval(TWormRec& base, TWormRec& top, bool& Changed) const;

 private:
  struct TBorehole;
  std::unique_ptr<TBorehole> b;
  std::map<std::string, int> depths_measure;

  void read_column(const std::string& prefix, log_type& column, bool with_title, bool with_labels);
  // Whether some column that is drawn has a title.
  bool any_column_title() const;
  void build_borehole(pugi::xml_node parent);

  // Machinery shared by the tracks.
  double table_depth(double stored, const std::string& table);
  double depths_measure_offset(const std::string& table);
  TWormRec path_point(double depth) const;
  TWormRec moved(const TWormRec& from, double direction, double distance) const;
  bool offset_point(const log_type& column, double depth, TWormRec& point) const;
  void plot_path_polyline(pugi::xml_node parent, const LType& line_type, double distance, double direction);
  void plot_horizontal_line(pugi::xml_node parent, const log_type& column, const LType& line_type, double depth);
  void plot_column_frame(pugi::xml_node parent, const log_type& column, bool with_borders,
                         bool with_vertical_dividers);
  void plot_interval(pugi::xml_node parent, const log_type& column, double top, double base, TColor colour,
                     double radius, bool in_list, bool label, const std::string& text, int label_position,
                     bool capped);
  void plot_interval_label(pugi::xml_node parent, const log_type& column, int side, const std::string& text,
                           double top, double base, int label_position);

  // The parts of a log.
  void plot_title(pugi::xml_node parent);
  void plot_axis(pugi::xml_node parent);
  void plot_depth_bar(pugi::xml_node parent);
  void plot_lithology(pugi::xml_node parent);
  void plot_stratigraphy(pugi::xml_node parent);
  void plot_construction(pugi::xml_node parent);
  void plot_idata(pugi::xml_node parent, const std::string& title, const log_type& column, const idata_type& rec,
                  bool time_data);
  void plot_pdata(pugi::xml_node parent, const std::string& title, const log_type& column, const pdata_type& rec);
  void plot_fractures(pugi::xml_node parent);
  void plot_aquifers(pugi::xml_node parent);
  void plot_vectors(pugi::xml_node parent);
  void plot_colors(pugi::xml_node parent);
  void plot_bitmaps(pugi::xml_node parent);
  void plot_patterns(pugi::xml_node parent);
  void plot_symbols(pugi::xml_node parent);
};

// The entry point for diagrams that carry 3D logs (fences, sections, model
// scenes): reads the design, and when it is usable writes the logs of the
// boreholes (null: every enabled borehole of the project) into a group
// named group_name under parent. False, with nothing written, when the
// design cannot be used (a data track without a value range).
bool Write_3D_Logs(s3d_object& scene, pugi::xml_node parent, const std::string& group_name,
                   TClientDataSet* boreholes = nullptr);
