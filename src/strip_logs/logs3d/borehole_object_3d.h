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
#include "strip_logs/logs3d/log3d_options.h"
#include "strip_logs/borehole_object_2d.h"

class s3d_object;
class TClientDataSet;

// The 3D borehole logs: each borehole becomes a group of scene elements
// (title, axis, depth bar and up to 22 columns that stand beside the
// borehole path, each moved horizontally away from the path in its own
// direction and distance): lithology, stratigraphy, well construction, four
// interval-data, four time-interval-data and four point-data tracks,
// fractures, aquifers, vectors, rock colours, images, special patterns and
// special symbols. The design comes in as TLog3D_Options, which the
// command reads from the LOG3D options and a few others.
//
// How to use it (every caller follows these steps):
//   borehole_object_3d logs;               // plain construction
//   if (!logs.Initialize(design)) return false;  // takes the design; false:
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
class borehole_object_3d : public TLog3D_Options {
 public:
  // The writer the logs go into (not owned).
  s3d_object* S3D = nullptr;
  // Derived by Initialize from the design.
  double major_depth_spacing = 0, minor_depth_spacing = 0;
  double vertical_diagonal = 0;  // the project's 3D size
  double major_tick_width = 0, major_tick_left = 0, major_tick_right = 0;
  double minor_tick_width = 0, minor_tick_left = 0, minor_tick_right = 0;

  // The boreholes to walk (not owned); null: plot_logs opens its own.
  TClientDataSet* Location = nullptr;

  borehole_object_3d();
  ~borehole_object_3d();
  borehole_object_3d(const borehole_object_3d&) = delete;
  borehole_object_3d& operator=(const borehole_object_3d&) = delete;

  // Takes the design (sizes in percent become scene units), scans the
  // value ranges of the enabled data tracks and derives spacings and column
  // edges. False when the range of an enabled data track cannot be
  // determined.
  bool Initialize(const TLog3D_Options& design);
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
// scenes): when the design is usable writes the logs of the
// boreholes (null: every enabled borehole of the project) into a group
// named group_name under parent. False, with nothing written, when the
// design cannot be used (a data track without a value range).
bool Write_3D_Logs(s3d_object& scene, pugi::xml_node parent, const std::string& group_name,
                   const TLog3D_Options& design, TClientDataSet* boreholes = nullptr);
