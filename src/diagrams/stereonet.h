#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "core/drawing_attributes.h"
#include "diagrams/statistics_table.h"
#include "maps/contour_options.h"
#include "modeling/points/particles.h"
#include "plot2d/legend_builder.h"
#include "plot2d/s2d_object.h"

// A lower-hemisphere stereonet of orientations on a 1000 by 1000 plot:
// centre (500, 500), primitive circle of radius 500, north up, east right.
// Each datum of the point set is a direction given by Azi1 (trend, radians
// clockwise from north) and Dip1 (its angular distance from the centre,
// radians); its great circle is the plane whose pole it is.

// Projects a direction `angle` radians from the net centre, along `azimuth`
// radians, onto the plot: equal-area (Schmidt) or equal-angle (Wulff).
void Stereonet_Project_Point(bool equal_area, double azimuth, double angle, double& x, double& y);

// The cyclic Jacobi method for a small symmetric matrix (indices from 1).
// Row r of Eigenvectors is the eigenvector of Eigenvalues[r].
class TJacobi {
 public:
  std::int32_t Dimen = 0;
  double Mat[11][11] = {};
  std::int32_t MaxIter = 0;
  double Tolerance = 0;
  double Eigenvectors[11][11] = {};
  double Eigenvalues[11] = {};
  std::int32_t Iter = 0;
  // 0 none, 1 Dimen below 1, 2 Tolerance at or below 1E-7, 3 MaxIter
  // below 1, 4 matrix not symmetric, 5 no convergence within MaxIter.
  std::uint8_t Error = 0;

  void Compute_Eigenvectors();
};

// The orientation statistics of a point set; all zero below two points.
// Angles in degrees.
struct TStereonet_Statistics {
  double mean_azimuth = 0, mean_plunge = 0;
  double circle_azimuth = 0, circle_dip = 0;
  double S1 = 0, S2 = 0, S3 = 0;
  double ln_s1_s2 = 0, ln_s2_s3 = 0, ratio = 0;
  double spherical_variance = 0, rbar = 0;
};
TStereonet_Statistics Stereonet_Statistics(const TParticles& particles);

// How the density of the points is counted on the net.
struct TStereonet_Density_Options {
  bool equal_area = true;
  // Counting circle (true) of squared radius `search_area` in net radii,
  // or exponential weighting exp(k (cos - 1)) down to `min_weight`.
  bool step_function = true;
  double search_area = 0.01;
  double weighting_factor = 100;
  double min_weight = 0.001;
  // Standard deviations above `expected_points` instead of percent of points.
  bool standard_deviations = false;
  double expected_points = 0;
};

// 69 x 69 nodes [i][j], i east and j north; nodes 1..67 carry the density,
// node (i, j) at ((i - 1) * 0.02985075 - 0.98507463, the same in j) net radii.
using TStereonet_Density_Grid = std::array<std::array<double, 69>, 69>;
// False when cancelled.
bool Stereonet_Density(const TParticles& particles, const TStereonet_Density_Options& options,
                       TStereonet_Density_Grid& grid);
double Stereonet_Node_Position(std::int32_t node);

// What a stereonet draws: the STEREO options and the contour, colour and
// legend options of the density, read by the command
// (diagrams/commands/diagram_options_readers.h).
struct TStereonet_Options {
  std::int32_t data_type = 0;
  bool right_hand_rule = false;
  bool great_circle_style = false;
  LType great_circle_ltype;
  std::int32_t great_circle_ltype_column = 0;
  bool equal_area_projection = false;
  bool plot_circles = false;
  bool plot_contour_lines = false;
  bool plot_colorfill = false;
  bool colorfill_skip_lows = false;
  double colorfill_low_cutoff = 0;
  bool include_color_legend = false;
  bool plot_mean_lineation_vector = false;
  symbol_rec mean_symbol{0, 0};
  double mean_symbol_size = 0;
  std::string mean_label;
  TColor mean_label_color = 0;
  double mean_label_size = 0;
  bool plot_best_fit_great_circle = false;
  LType best_fit_circle_ltype;
  bool plot_title = false;
  std::string title;
  TColor title_color = 0;
  double title_size = 0;
  std::int32_t title_position = 0;
  bool plot_statistics = false;
  LType background_ltype;
  bool plot_perimeter = false;
  bool plot_tick_marks = false;
  bool plot_north_indicator = false;
  bool plot_lambert = false;
  bool plot_azimuth_lines = false;
  std::int32_t azimuth_line_spacing = 0;
  bool plot_dip_circles = false;
  std::int32_t dip_circle_spacing = 0;
  bool step_function = false;
  double step_function_search_area = 0;
  double gaussian_weighting_factor = 0;
  double gaussian_min_value = 0;
  bool standard_deviation_units = false;
  double expected_points = 0;
  double colorfill_interval = 0;
  bool plot_small_circles = false;
  std::int32_t small_circle_spacing = 0;

  // Read only with the colour fill and its legend on: 2D_COLOR_LEGEND
  // TITLE and the legend's placement and style.
  std::string color_legend_title;
  TColor_Legend_Options color_legend;
  // The density's bands and lines; the intervals confirmed for the
  // density range are set in them.
  TContour_Options contours;
  // Read only when plot_statistics is on: STEREO's LEGEND_* options.
  TStatistics_Table_Options statistics_table;
  bool overlay_agl = false;    // OVERLAY_AGL
  std::string agl_file_name;   // AGL_FILE_NAME, read only with overlay_agl
  TPlot_Legends agl_legends;   // the legends an overlay asks for (2D_LEGEND_*)
};

class stereo_object : public TStereonet_Options {
 public:
  TParticles Particles;
  std::unique_ptr<S2D_Object> S2D;
  // What the last diagram computed.
  TStereonet_Statistics statistics;
  TStereonet_Density_Grid density{};
  double density_min = 0, density_max = 0;

  virtual ~stereo_object() = default;
  // Takes the options.
  void Create(const TStereonet_Options& options);
  // A new chart document in S2D with the stereonet of Particles; in map
  // mode every item goes into the one layer named `name`.
  bool Create_Stereonet_Diagram(bool map_mode, const std::string& name);

 private:
  struct layers {
    std::int64_t title, background, circles, mean, colorfill, contours, statistics, legend;
  };
  void plot_background(const layers& ids);
  void plot_density(const layers& ids);
  void plot_great_circle(const LType& line_type, double dip, double strike, std::int64_t layer);
  void plot_mean(const layers& ids);
  void plot_statistics_table(const layers& ids);
  void plot_title_text(const layers& ids);
};
