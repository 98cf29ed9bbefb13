#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/drawing_attributes.h"
#include "maps/point_map.h"
#include "modeling/points/particles.h"
#include "datasheet/data_gator.h"

class S2D_Object;

// What a scattergram draws: the SCATTERGRAM options (and the point-map
// options of its symbols), named as the variables are, read by the command
// (diagrams/commands/scattergram_commands.cpp). Sizes in percent are of the
// diagram's width, except the south and north tick sizes, of its height.
struct TScattergram_Options {
  struct lab_type {
    bool include = false;
    font2d font{};
  };
  struct tick_type {
    bool include = false;
    double size = 0;
    TColor color = clBlack;
    lab_type lab;
  };
  struct title_type {
    bool include = false;
    font2d font{};
    std::string caption;
  };
  struct axis_type {
    bool include = false;
    tick_type tick;
    title_type title;
  };

  std::int32_t scat_x_column = 0, scat_y_column = 0;
  bool scat_log_x = false, scat_log_y = false;
  bool scat_connect_points = false;
  LType scat_connect_line_type{};
  bool scat_plot_smoothed_curve = false;
  std::int32_t scat_smoothing_factor = 0;
  LType scat_smoothing_line_type{};
  bool scat_plot_regression = false;
  LType scat_regression_ltype{};
  bool scat_show_regression_report = false;
  // Decimals of the regression report's slope, intercept and r^2: those the
  // datasheet keeps for reals (SYS DECIMALS).
  std::int32_t scat_report_decimals = 7;
  bool scat_plot_border_annotation = false;
  axis_type west_axis, east_axis, south_axis, north_axis;
  bool scat_plot_major_horizontals = false;
  LType scat_major_horizontal_ltype{};
  bool scat_plot_major_verticals = false;
  LType scat_major_vertical_ltype{};
  bool scat_plot_minor_horizontals = false;
  LType scat_minor_horizontal_ltype{};
  bool scat_plot_minor_verticals = false;
  LType scat_minor_vertical_ltype{};
  double scat_diagram_width = 100, scat_diagram_height = 100;
  bool scat_manual_range = false;
  double scat_x_min_range = 0, scat_x_max_range = 0, scat_y_min_range = 0, scat_y_max_range = 0;
  bool scat_manual_subdivisions = false;
  double scat_x_minor_subdivisions = 0, scat_x_major_subdivisions = 0;
  double scat_y_minor_subdivisions = 0, scat_y_major_subdivisions = 0;
  bool scat_plot_polynomial = false;
  std::int32_t scat_polynomial_order = 1;
  LType scat_polynomial_ltype{};
  bool scat_show_polynomial_report = false;
  // SYMAP PLOT_SYMBOLS and RADLAB PLOT_LABELS, and what the point map reads
  // (read only when either is on).
  bool include_symbols = false;
  bool include_labels = false;
  TPoint_Map_Options point_map;
};

// The options a scattergram cannot draw with, said in words: a log axis
// over a manual range reaching 0 or below, an empty or inverted manual
// range, manual intervals of 0 or less (the grid and label loops would
// never end). Empty when they can be used.
std::string Scattergram_Options_Problem(const TScattergram_Options& o);

// An X-Y scatter diagram of two datasheet columns: linear or logarithmic
// axes over the data (or manual ranges), grid lines, ticks, labels and
// titles on the four sides, then the connecting and smoothed lines, the
// regression line, the polynomial curve and the points' symbols and labels.
// The creator hands it the document to draw into (S2D). The grid K-gram
// fills Particles itself and calls Finalize without Process.
class TGU_Scattergram : public TDataGator, public TScattergram_Options {
 public:
  TGU_Scattergram(TOvCommandType op_type, bool new_datasheet, TSuperGrid& datasheet,
                  const TScattergram_Options& options);
  ~TGU_Scattergram() override;

  bool Process() override;
  void Process_Row() override;
  // Scaling, frame, overlays, then the error summary.
  void Finalize() override;

  std::unique_ptr<S2D_Object> S2D;
  // Axis ranges in data units (powers of ten on a logarithmic axis) after
  // Finalize, and the intervals of the grid lines.
  double x_min = 0, x_max = 0, y_min = 0, y_max = 0;
  double x_minor = 0, x_major = 0, y_minor = 0, y_major = 0;
  TParticles Particles;
  TGatorXY XY;

  // Data value to diagram coordinate, and back.
  double Scale_X(double x) const;
  double Scale_Y(double y) const;
  double Unscale_X(double x) const;
  double Unscale_Y(double y) const;

 private:
  // The data values of the points, kept for the fits when X3 and Y3 have
  // become diagram coordinates.
  std::vector<double> m_data_x, m_data_y;
  double m_log_range_x = 0, m_log_range_y = 0;

  void Compute_Ranges();
  void Plot_Axis_Frame();
  void Plot_Connector(std::int32_t passes, const LType& line_type);
  void Plot_Regression();
  void Plot_Polynomial();
  void Plot_Points();
};
