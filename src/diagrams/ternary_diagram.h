#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/drawing_attributes.h"
#include "maps/contour_options.h"
#include "maps/point_map.h"
#include "modeling/points/particles.h"
#include "plot2d/g_object.h"
#include "datasheet/data_gator.h"

class S2D_Object;
class TSuperGrid;

// What a ternary diagram draws: the TERNARY options with the contour,
// colour-fill, legend and smoothing options of its density contours and
// the point-map options of its points, named as the variables are, read by
// the command (diagrams/commands/ternary_commands.cpp). Title and corner
// label sizes are percent of the triangle's side.
struct TTernary_Options {
  std::string primary_title, secondary_title;
  std::string left_title, right_title, upper_title;
  bool plot_subdivisions = false;
  bool division_interval_10_2 = false;
  bool plot_major_grid = false;
  LType major_grid_ltype{};
  bool plot_minor_grid = false;
  LType minor_grid_ltype{};
  std::int32_t grid_density = 0;
  bool grid_smoothing = false;
  std::int32_t smoothing_passes = 0, smoothing_filter_size = 0;
  bool include_c_lines = false, include_c_colors = false, include_color_legend = false;
  bool plot_perimeter = false;
  LType perimeter_ltype{};
  TColor interior_color = clWhite;
  bool label_axes = false, plot_10_percent_labels = false;
  bool plot_ticks = false, plot_10_percent_ticks = false, internal_ticks = false;
  bool plot_classification_overlay = false;
  std::int32_t classification_type = 0;
  bool plot_folk_bw_polygons = false, plot_folk_labels = false, plot_folk_labels_1 = false;
  bool plot_schlee_bw_polygons = false, plot_schlee_labels = false;
  bool plot_shepard_bw_polygons = false, plot_shepard_labels = false;
  bool plot_usda_bw_polygons = false, plot_usda_labels = false;
  TColor primary_title_color = clBlack;
  double primary_title_size = 0;
  TColor secondary_title_color = clBlack;
  double secondary_title_size = 0;
  TColor vertex_label_color = clBlack;
  double vertex_label_size = 0;
  // Read only when the density is contoured (and its legend drawn).
  TContour_Options contours;
  TColor_Legend_Options color_legend;
  // SYMAP PLOT_SYMBOLS, RADLAB PLOT_LABELS and the point map they switch on.
  bool plot_symbols = false, plot_labels = false;
  TPoint_Map_Options point_map;
};

// The diagram position of a composition, in units where the triangle's side
// is 1000: left corner (0, 0), right (1000, 0), upper (500, 866). False
// (and no position) for components that are all 0 or sum to 0.
bool Ternary_Position(double upper, double left, double right, double& x, double& y);

// A ternary diagram of points already in diagram units: the triangle, the
// classification fields of a graph template, the points' density
// contours, labels and ticks from templates, subdivision grids, titles,
// corner labels, the points and the density's colour legend.
class ternary_object : public TTernary_Options {
 public:
  explicit ternary_object(const TTernary_Options& options);
  ~ternary_object();

  TParticles Particles;
  const TSuperGrid* DataGrid = nullptr;
  std::unique_ptr<S2D_Object> S2D;

  bool create_diagram();

 private:
  // The temporary density grid and its node range, once made.
  std::string m_grid_file;
  double m_z_min = 0, m_z_max = 0;

  void plot_triangle(bool filled);
  void plot_grid_level(double t, const LType& line_type);
  void plot_subdivision_grids();
  void plot_titles();
  bool plot_density_contours();
  void plot_points();
  void plot_color_legend();
};

// One ternary diagram of the datasheet's rows: the three component
// columns (TERNARY UPPER_COLUMN, LEFT_COLUMN, RIGHT_COLUMN) as fractions of
// their sum, with the label and symbol columns of the point map.
class TGU_Ternary : public TDataGator {
 public:
  TGU_Ternary(TOvCommandType op_type, bool new_datasheet, TSuperGrid& datasheet, const TTernary_Options& options,
              std::int32_t upper_column, std::int32_t left_column, std::int32_t right_column);
  ~TGU_Ternary() override;

  bool Process() override;
  void Process_Row() override;
  void Finalize() override;

  TGatorString ID, Sym;
  TGatorReal Upper, Left, Right;
  TParticles Particles;
  // The diagram, when one was made.
  std::unique_ptr<S2D_Object> S2D;

 private:
  TTernary_Options m_options;
  std::int32_t m_upper_column, m_left_column, m_right_column;
  // Rows refused for a negative component or for having none at all.
  std::int32_t m_left_out = 0;
};

// TERNARY_MAP: for each row, the ternary diagram of the datasheet file the
// row names, fitted into a box round the row's position on a map.
struct TTernary_Map_Options {
  std::int32_t file_column = 0, x_column = 0, y_column = 0;
  // Percent of the project's 2D size.
  double width = 0, height = 0;
  // The map's XY unit, which the positions are converted to.
  TOV_Units output_xy_units = Units_Undefined;
  // Plot units the diagrams' boxes are a percentage of.
  double project_size = 0;
  std::int32_t upper_column = 0, left_column = 0, right_column = 0;
  TTernary_Options ternary;
  // The map border, when the map has one.
  std::optional<TMapBorderSettings> border;
};

class TGU_Ternary_Map : public TDataGator {
 public:
  TGU_Ternary_Map(TOvCommandType op_type, bool new_datasheet, TSuperGrid& datasheet,
                  const TTernary_Map_Options& options);
  ~TGU_Ternary_Map() override;

  bool Process() override;
  void Process_Row() override;
  void Finalize() override;

  std::unique_ptr<S2D_Object> S2D;
  TGatorFile File_Name;
  TGatorXY XY;
  double Width = 0, Height = 0, Half_Width = 0, Half_Height = 0;

 private:
  TTernary_Map_Options m_options;
};
