#pragma once

#include <memory>
#include <string>

#include "core/drawing_attributes.h"

class S2D_Object;

// The options of the three-point problem (section 3POINT_CONTOUR).
struct TThree_Point_Options {
  double x1 = 0, y1 = 0, z1 = 0, x2 = 0, y2 = 0, z2 = 0, x3 = 0, y3 = 0, z3 = 0;
  double contour_interval = 0, label_interval = 0;
  LType contour_style, labeled_contour_style;
  // In drawing units; 0 sizes the labels from the map: 3 percent of the
  // points' bounding-box diagonal.
  double contour_label_size = 0;
  bool plot_symbols = false;
  symbol_rec symbol{14, 0};
  // Percent of the points' bounding-box diagonal.
  double symbol_size = 0;
  bool plot_elevations = false;
  TColor elevation_color = 0;
  // Percent of the points' bounding-box diagonal.
  double elevation_size = 0;
  bool plot_statistics = false;
  // The statistics table: size and offsets (percent), title, dividers,
  // column justification and colours, border.
  double legend_width = 0, legend_height = 0, legend_x_offset = 0, legend_y_offset = 0;
  bool legend_plot_title = false;
  std::string legend_title;
  TColor legend_title_color = 0;
  bool legend_plot_hor_dividers = false;
  LType legend_hor_divider_ltype;
  bool legend_plot_vert_divider = false;
  LType legend_vert_divider_ltype;
  std::int32_t left_justification = 0, right_justification = 0;
  TColor left_color = 0, right_color = 0;
  bool legend_plot_border = false;
  LType legend_border_ltype;
};

// The classic three-point problem: the triangle of three points of a plane
// drawn as a small map, the plane contoured inside it at a fixed interval
// (labelled levels at the label interval), optional symbols and elevation
// labels at the points, and a table of the plane's strike, dip and dip
// direction.
class Three_Point_Object {
 public:
  double x_low = 0, y_low = 0, z_low = 0;
  double x_mid = 0, y_mid = 0, z_mid = 0;
  double x_hi = 0, y_hi = 0, z_hi = 0;
  std::unique_ptr<S2D_Object> S2D;

  explicit Three_Point_Object(const TThree_Point_Options& options);
  ~Three_Point_Object();
  Three_Point_Object(const Three_Point_Object&) = delete;
  Three_Point_Object& operator=(const Three_Point_Object&) = delete;

  // Builds the plot into S2D (not saved). False, with the error box
  // "Triangle is flat.", when the highest and lowest elevations are equal,
  // and false, before anything is drawn, when an interval is not positive
  // (the level search steps by it) or would need more levels than any map
  // draws.
  bool Contour();

 private:
  TThree_Point_Options o_;
  void elevation_label(double x, double y, double z, double x_min, double x_max, double y_min, double y_max,
                       double size, double symbol_size, int decimals);
};
