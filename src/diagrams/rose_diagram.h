#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/drawing_attributes.h"
#include "diagrams/fracture_map_options.h"
#include "plot2d/s2d_object.h"

class TSuperGrid;

// One direction of a rose diagram: the datasheet row it came from (0 when
// none), its bearing in degrees and its length (1 when the data carry none).
struct TLineation {
  std::int32_t Row = 0;
  double Bearing = 0;
  double Length = 1;
};

// The maximum-likelihood concentration of the von Mises distribution whose
// mean resultant length is the R-magnitude given, read from the table of
// R = 0.00, 0.01 ... 0.99 (the nearest entry, at most 0.99).
double Von_Mises_Concentration(double r_magnitude);

// One class of the rose: [start, end) in degrees and what fell into it.
struct TRose_Class {
  double start = 0, end = 0;
  double count = 0, length = 0, count_percent = 0, length_percent = 0;
};

// Sum, sum of squares, maximum, mean and standard deviation of one class
// quantity (mean and deviation over the non-empty classes).
struct TRose_Class_Statistics {
  double sum = 0, sum_of_squares = 0, maximum = 0, mean = 0, deviation = 0;
};

// What a rose diagram draws: the ROSE options and the azimuth and length
// filters, named as the variables are, read by the command
// (diagrams/commands/diagram_options_readers.h).
struct TRose_Options {
  bool full_diagram = false;
  bool azimuth_filter_1 = false;
  double azimuth_filter_min_1 = 0, azimuth_filter_max_1 = 0;
  bool azimuth_filter_2 = false;
  double azimuth_filter_min_2 = 0, azimuth_filter_max_2 = 0;
  bool min_length_filter = false;
  double length_filter_min = 0;
  bool max_length_filter = false;
  double length_filter_max = 0;
  bool rotate_data = false;
  double rotation_amount = 0;
  bool bidirectional = false;
  bool plot_circles = false;
  TColor circle_color = 0;
  bool manual_circle_spacing = false;
  double circle_spacing = 0;
  bool circle_max_manual = false;
  double circle_max_size = 0;
  bool plot_axis_labels = false;
  TColor axis_label_color = 0;
  double axis_label_size = 0;
  bool plot_rays = false;
  TColor ray_color = 0;
  double ray_spacing = 0;
  bool plot_ray_labels = false;
  bool radial_ray_labels = false;
  TColor ray_label_color = 0;
  double ray_label_size = 0;
  double ray_label_spacing = 0;
  bool plot_petals = false;
  TColor petal_outline_color = 0;
  std::int32_t petal_outline_thickness = 0;
  bool transparent_petals = false;
  std::int32_t petal_fill_style = 0;
  TColor petal_fill_color = 0;
  bool petal_fill_banded = false;
  std::int32_t petal_fill_intervals = 0;
  TColor background_color = 0, slightly_anomalous_color = 0, moderately_anomalous_color = 0,
         extremely_anomalous_color = 0;
  double bin_width = 0;
  bool plot_mean_ray = false;
  TColor mean_ray_color = 0;
  std::int32_t mean_ray_thickness = 0;
  bool mean_ray_arrowhead = false;
  double mean_ray_arrowhead_size = 0;
  bool plot_mean_arc = false;
  TColor mean_arc_color = 0;
  std::int32_t mean_arc_thickness = 0;
  std::int32_t expected_confidence = 95;
  bool plot_title = false;
  std::string diagram_title;
  TColor title_color = 0;
  double title_size = 0;
  double minimum_radius = 0;
  bool plot_legend = false;
  double legend_width = 0, legend_height = 0, legend_x_offset = 0, legend_y_offset = 0;
  bool legend_plot_border = false;
  LType legend_border_ltype;
  bool legend_plot_title = false;
  std::string legend_title;
  TColor legend_title_color = 0;
  bool legend_plot_hor_dividers = false;
  LType legend_hor_divider_ltype;
  bool legend_plot_vert_divider = false;
  LType legend_vert_divider_ltype;
  std::int32_t legend_left_justification = 0;
  TColor legend_left_color = 0;
  std::int32_t legend_right_justification = 0;
  TColor legend_right_color = 0;
  bool radius_equals_max_value = false;
  bool omit_outermost_label = false;
  // Which value the petals show and where the bearings are: FREQ_TYPE (1
  // counts, else percent), FREQUENCY_BASED, LENGTH_TYPE (1 summed lengths,
  // else percent), STRIKE_COLUMN and the end-point columns X1_COLUMN ..
  // Y2_COLUMN.
  std::int32_t freq_type = 0;
  bool frequency_based = false;
  std::int32_t length_type = 0;
  std::int32_t strike_column = 0;
  std::int32_t x1_column = 0, y1_column = 0, x2_column = 0, y2_column = 0;
};

// A circular histogram of bearings drawn as petals around (500, 500), radius
// 500 the scale maximum, with reference circles, rays, labels, the vector
// mean and its confidence arc and a statistics table.
class rose_object : public TRose_Options {
 public:
  // 1 bearings (unweighted), 2 end points (length-weighted, length filters).
  std::int32_t rose_type = 1;
  std::unique_ptr<S2D_Object> S2D;
  // Petal value: 1 count, 2 count percent, 3 summed length, 4 length percent.
  std::int32_t diagram_type = 1;

  // What the last diagram computed.
  std::vector<TLineation> filtered;
  double total_length = 0;
  std::vector<TRose_Class> classes;
  double total_binned = 0;
  TRose_Class_Statistics count_stats, count_percent_stats, length_stats, length_percent_stats;
  double vector_mean = 0, r_magnitude = 0, standard_error = 0, confidence_angle = 0;
  double scale_maximum = 0, spacing = 0, minimum_radius_plot = 0;

  virtual ~rose_object() = default;
  // Builds the diagram into a new chart document in S2D; returns the scale
  // factor 500 / (0.01 x scale maximum).
  double create_rosegram(const std::vector<TLineation>& lineations);
  // Its first steps, which the grid fabric analysis shares: the filtered
  // list and the vector mean, R-magnitude and confidence.
  void filter(const std::vector<TLineation>& lineations);
  void vector_statistics();

 private:
  double class_value(const TRose_Class& c) const;
  double radius_of(double value) const { return value * 500 / scale_maximum; }
  void bin();
  void scale();
  void draw_circles();
  void draw_rays();
  void draw_petals();
  void draw_mean();
  void draw_title_and_table();
};

// The fabric of a grid surface: each cell cut into four triangles meeting
// at its centre, each triangle at least `minimum_slope` degrees steep giving
// a lineation of length 1 along its dip direction (or its strike). The
// vector mean (degrees) and R-magnitude of the result, with doubled angles
// for axial data. With normalize_grid the surface is first rescaled to
// 0 .. its x-y diagonal and smoothed (3 by 3, 3 passes). False when the
// grid does not load.
bool grid_fabric_analysis(const std::string& grid_file, bool dip_direction, double minimum_slope, bool normalize_grid,
                          bool bidirectional, std::vector<TLineation>& lineations, double& r_magnitude,
                          double& vector_mean);

// The rose commands' object: reads the ROSE options and gathers the
// bearings of each command.
class Rose_Master_Object : public rose_object {
 public:
  TSuperGrid* SuperGrid = nullptr;

  // Takes the options.
  void Create(const TRose_Options& options);
  // Bearings of ROSE STRIKE_COLUMN (quadrant bearings or numbers).
  bool rose_diagram_from_bearings();
  // Azimuths and lengths of the segments ROSE X1, Y1 to X2, Y2.
  bool rose_diagram_from_endpoints();
  // The fabric of a grid surface (axial statistics).
  bool rose_diagram_from_grid(const std::string& grid_file, bool dip_direction, double minimum_slope);

  // The map of small roses (rose_map).
  std::unique_ptr<S2D_Object> S2D_Map;
  // The rose map's size and frame, which its command reads.
  TFracture_Map_Options map_options;
  // Every fracture azimuth of every enabled borehole; false, without a
  // message, when there is none.
  bool rose_diagram_from_logs();
  // One small rose of each enabled borehole with fractures, scaled into a
  // rectangle centred on its collar (ROSE_MAP ROSE_WIDTH and ROSE_HEIGHT,
  // percent of the project's size); false with "Unable to generate at least
  // one rose diagram." when no borehole has a fracture.
  bool rose_map();
};
