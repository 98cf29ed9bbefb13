#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/drawing_attributes.h"
#include "core/records.h"
#include "maps/contour_options.h"

class S2D_Object;
class TSuperGrid;
class Mask_Object_Type;

// Where the water samples stand in the datasheet: the sample name, its
// symbol ("number/colour") and the eight major ions in mg/l, plus up to four
// extra cations and anions, each with its own factor from mg/l to meq/l.
// The output columns of the ion balance and the total dissolved solids.
struct THydroChem_Columns {
  std::int32_t id_column = 0, symbol_column = 0;
  std::int32_t na_column = 0, k_column = 0, ca_column = 0, mg_column = 0;
  std::int32_t cl_column = 0, hco3_column = 0, co3_column = 0, so4_column = 0;
  std::array<bool, 4> cation_include{}, anion_include{};
  std::array<std::int32_t, 4> cation_column{}, anion_column{};
  std::array<double, 4> cation_factor{}, anion_factor{};
  std::int32_t ion_balance_column = 0, tds_column = 0;
};

// The drawing options of a trilinear diagram (Piper or Durov) as its command
// reads them. Sizes are percent of a triangle side.
struct TTrilinear_Options {
  std::string primary_title, secondary_title;
  TColor primary_title_color = clBlack, secondary_title_color = clBlack;
  bool plot_points = true;
  double point_size = 2;
  std::int32_t symbol_thickness = 1;
  bool plot_labels = false;
  TColor point_label_color = clBlack;
  double label_size = 2;
  bool include_leader_lines = false;
  LType leader_line_ltype{};
  bool auto_offset = false;
  bool plot_circles = false;
  LType circle_ltype{};
  double circle_scale_factor = 1000;
  bool plot_scalebar = false;
  TColor scalebar_color = clBlack;
  bool plot_symbol_index = false;
  bool plot_minor_subdivisions = false;
  LType minor_divider_ltype{};
  std::int32_t minor_line_spacing = 10;
  bool plot_major_subdivisions = false;
  LType major_divider_ltype{};
  std::int32_t major_line_spacing = 20;
  // Durov only: the spaced-out triangle titles and the corner names.
  bool plot_ternary_titles = false, plot_vertex_labels = false;
  bool plot_axis_titles = false;
  TColor axis_title_color = clBlack;
  bool plot_axis_labels = false;
  TColor axis_label_color = clBlack;
  bool plot_border = false;
  LType border_ltype{};
};

// The Durov diagram's options: the trilinear ones and the contours of the
// square (of TDS by inverse distance, or of sample density).
struct TDurov_Options : TTrilinear_Options {
  bool contour_data = false;
  bool contour_tds = false;
  std::int32_t grid_density = 50;
  bool include_c_lines = false, include_c_colors = false, include_color_legend = false;
  bool grid_smoothing = false;
  std::int32_t smoothing_passes = 1, smoothing_filter_size = 3;
  TContour_Options contours;
  TColor_Legend_Options color_legend;
};

// The Stiff diagram's options. Text sizes and heights are fractions of
// scaler; point_spacing is the distance between ion rows.
struct TStiff_Options {
  std::string primary_title, secondary_title;
  TColor primary_title_color = clBlack, secondary_title_color = clBlack;
  bool plot_column_titles = false;
  TColor column_title_color = clBlack;
  std::string left_title, center_title, right_title;
  bool plot_horizontal_axis = true;
  TColor horizontal_axis_color = clBlack;
  bool plot_vertical_axis = true;
  TColor vertical_axis_color = clBlack;
  bool plot_points = false;
  TColor point_color = clBlack;
  bool plot_labels = true;
  TColor label_color = clBlack;
  bool plot_ids = true;
  TColor id_color = clBlack;
  bool centered_ids = false;
  bool fill_polygons = true, monochrome_polygons = false;
  TColor polygon_color = clWhite;
  double label_increment = 1;
  bool autoscale = true, autoscale_all = false, equiscale = false;
  double cation_max = 10, anion_max = 10;
  double scaler = 1, point_spacing = 0.25;
  bool include_border = false;
};

// One water sample of the datasheet: concentrations as read (mg/l), the
// same in meq/l (the "_a" fields), its TDS and ion balance, and where the
// diagrams put it.
struct ion_type {
  std::int32_t row = 0;
  std::string id;
  std::int32_t symbol = 14;
  TColor color = clBlack;
  std::array<bool, 4> c_defined{}, a_defined{};
  double na = 0, k = 0, ca = 0, mg = 0, cl = 0, hco3 = 0, co3 = 0, so4 = 0;
  std::array<double, 4> c{}, a{};
  double na_a = 0, k_a = 0, ca_a = 0, mg_a = 0, cl_a = 0, hco3_a = 0, co3_a = 0, so4_a = 0;
  std::array<double, 4> c_a{}, a_a{};
  double tds = 0;
  double ion_balance = 0;
  double x_cation = 0, y_cation = 0, x_anion = 0, y_anion = 0, x_diamond = 0, y_diamond = 0;
  double radius = 0;
};

// mg/l to meq/l: the ion's charge over its formula weight.
namespace hydrochem_factor {
inline constexpr double Na = 0.0435, K = 0.02558, Ca = 0.0499, Mg = 0.08229;
inline constexpr double Cl = 0.02821, HCO3 = 0.01639, CO3 = 0.03333, SO4 = 0.02082;
}  // namespace hydrochem_factor

// The water-chemistry engine: samples of the datasheet, their ion balances
// and dissolved solids, and the trilinear diagrams drawn from them. One
// engine serves one command.
class THydroChem {
 public:
  explicit THydroChem(const THydroChem_Columns& columns);
  ~THydroChem();
  THydroChem(const THydroChem&) = delete;
  THydroChem& operator=(const THydroChem&) = delete;

  // The datasheet; set before any operation.
  TSuperGrid* DataGrid = nullptr;
  std::vector<ion_type> ion_list;
  // The diagram being built; a caller that shows it takes it.
  std::unique_ptr<S2D_Object> S2D;
  double ion_min = 0, ion_max = 0;

  // Takes up to polygons_per_page samples from the rows from starting_line
  // on: enabled rows with some text from column 2 on. Returns the first row
  // not examined. A row whose ion cell holds no concentration (text that is
  // no number, a number that is not finite or below 0) is no sample: it is
  // kept for report_samples, with the sample's empty ion cells (no ion).
  std::int32_t create_ion_list(std::int32_t starting_line, std::int32_t polygons_per_page);
  // Every sample of the sheet.
  void create_full_ion_list();
  // The range of the Stiff values (cations negative) over the samples that
  // have a balance.
  void compute_ion_ranges();
  // Each sample's balance (one decimal), or an empty cell when it has no ion
  // or was refused; then report_samples.
  void compute_ion_balances();
  // Each sample's dissolved solids in mg/l (one decimal; empty for a refused
  // sample); then report_samples.
  void compute_tds();
  // True, with the reason reported as no data (core/output_contents.h), when
  // the sheet gave no sample to compute.
  bool no_samples();
  // Drops from ion_list the samples a trilinear diagram cannot place (no
  // cation or no anion); returns them as report_samples names them.
  std::vector<std::string> keep_trilinear_samples();
  // False, after report_samples and an error naming the diagram, when no
  // sample is left to place.
  bool place_trilinear_samples(const std::string& diagram, const std::vector<std::string>& passed_over);
  // What the operation left out, said once: the refused samples as one
  // error naming each (in a script the run fails), the passed-over ones as
  // a warning, the empty ion cells as a passed-over line, and how many
  // samples were used ("drawn", "computed").
  void report_samples(const std::string& verb, std::size_t used, const std::vector<std::string>& passed_over) const;

  // The Piper diagram into S2D; false (after the error box) when it failed.
  bool create_piper_diagram(const TTrilinear_Options& options);
  // The Durov diagram into S2D, with the square contoured when asked.
  bool create_durov_diagram(const TDurov_Options& options);

  // The samples of ion_list as Stiff polygons stacked down the page into a
  // new S2D; in map mode everything goes to one layer named diagram_name.
  bool create_stiff_diagram(const TStiff_Options& options, bool map_mode, const std::string& diagram_name);
  // A small Stiff diagram of each enabled row that has a position, fitted
  // into the rectangle of half_width by half_height round it, in S2D_Map.
  bool create_stiff_map(const TStiff_Options& options, std::int32_t x_column, std::int32_t y_column,
                        double half_width, double half_height);
  std::unique_ptr<S2D_Object> S2D_Map;

  const THydroChem_Columns& Columns() const { return m_columns; }

 private:
  // False when the square got no contours (too few points, a grid that
  // does not load, intervals declined); else the contours used and the z
  // range of the grid.
  bool contour_durov_square(const TDurov_Options& options, TContour_Options& contours, double& z_min, double& z_max);
  THydroChem_Columns m_columns;
  // By grid row, the samples refused and the empty ion cells of the rows
  // examined, so that a row listed twice (the Stiff map lists row by row)
  // is told once.
  std::map<std::int32_t, std::string> m_refused, m_empty;
};

// The samples of the sheet the Stiff pages will hold: enabled rows with some
// text from column 2 on whose ion cells read as concentrations.
std::int32_t Count_Stiff_Polygons(TSuperGrid& datasheet, const THydroChem_Columns& columns);
// The samples of the datasheet, polygons_per_page Stiff polygons a page,
// then report_samples.
std::vector<std::unique_ptr<S2D_Object>> Create_Stiff_Diagram_Pages(TSuperGrid& datasheet,
                                                                    const THydroChem_Columns& columns,
                                                                    const TStiff_Options& options,
                                                                    std::int32_t polygons_per_page);

// A sample that holds no ion has no balance: its ion_balance is this.
inline constexpr double Ion_Balance_Unset = -1.7E308;

// The procedures of the ion-balance and dissolved-solids commands.
void Compute_Ion_Balances(TSuperGrid& datasheet, const THydroChem_Columns& columns);
void Compute_Total_Dissolved_Solids(TSuperGrid& datasheet, const THydroChem_Columns& columns);

// --- The drawing kit the trilinear diagrams share -------------------------------

// Where a ternary mixture of top, left and right plots in a triangle with its
// left corner at (0, 0), its right corner at (size, 0) and its apex above
// the middle; the centre-bottom (size / 2, size / 2) when all three are 0.
xy_type Ternary_Position(double top, double left, double right, double size);
// Turns the point about the centre by the angle (degrees, clockwise).
void Rotate_About(double& x, double& y, double centre_x, double centre_y, double angle);
// Where a 2-unit segment from a along azimuth direction_a crosses one from b
// along direction_b. A crossing at a segment's end counts (a sample on a
// corner of a triangle lands on the border of the diamond); parallel
// segments raise EOvError "Error during line intersection calculation.".
xy_type Diamond_Crossing(const xy_type& a, double direction_a, const xy_type& b, double direction_b);

// The drawing state of one trilinear diagram: the engine's plot, its samples,
// the options (sizes already in diagram units) and the layer of each part.
struct TTrilinear_Layers {
  std::int64_t point_symbols = 0, tds_circles = 0, label_leaders = 0, point_labels = 0, point_index = 0,
               scalebar = 0, border = 0;
};

// Every layer of a Piper or Durov plot, made in the order the plot lists
// them and named "<diagram>.<part>" (the quadrilateral's layers are the
// "Diamond" ones in both diagrams).
struct TTrilinear_Diagram_Layers {
  std::int64_t primary_title = 0, secondary_title = 0, axis_titles = 0, axis_labels = 0, axis_arrows = 0,
               triangle_border = 0, major_triangle = 0, minor_triangle = 0, quad_border = 0, major_quad = 0,
               minor_quad = 0;
  TTrilinear_Layers kit;
};
TTrilinear_Diagram_Layers Make_Trilinear_Layers(S2D_Object& plot, const std::string& diagram);

class TTrilinear_Kit {
 public:
  TTrilinear_Kit(S2D_Object& plot, std::vector<ion_type>& samples, const TTrilinear_Options& options,
                 const TTrilinear_Layers& layers);
  ~TTrilinear_Kit();

  // Text height by kind: 2 gives 0.05, 3 0.04, 4 0.03, 5 the label size,
  // others 0.06; bottom-aligned, not opaque.
  void Diagram_Text(std::int32_t kind, std::int32_t horizontal_alignment, double direction, double x, double y,
                    const std::string& text, TColor color, std::int64_t layer);
  // The three families of lines of a unit triangle every spacing percent,
  // moved by the offset and turned about it.
  void Triangle_Grid(const LType& line_type, std::int64_t layer, double x_offset, double y_offset, double rotation,
                     double spacing);
  // The unit square's vertical and horizontal lines, edges included.
  void Square_Grid(const LType& line_type, std::int64_t layer, double x_offset, double y_offset, double spacing);
  // The diamond of two unit triangles: lines parallel to its sides and, when
  // wanted, to its horizontal diagonal.
  void Diamond_Grid(const LType& line_type, std::int64_t layer, double x_offset, double y_offset, double size,
                    double spacing, bool horizontals);
  // Each sample's symbol at its three points, then its label at each.
  void Plot_Symbols_And_Labels();
  void Plot_TDS_Circles();
  // A column of sample keys from the start, a new column at the plot's
  // right edge whenever the column falls below y = 1.
  void Plot_Symbol_Index(double x_start, double y_start);
  // The bar of half a triangle side at x0 with its six ticks and values.
  void Plot_TDS_Scalebar(double x0, double label_start);
  void Add_Diagram_Border();

 private:
  void place_point_label(const std::string& id, const xy_type& point);
  void line(std::int64_t layer, const LType& line_type, double x1, double y1, double x2, double y2);

  S2D_Object& S2D;
  std::vector<ion_type>& samples;
  const TTrilinear_Options& o;
  TTrilinear_Layers layers;
  std::unique_ptr<Mask_Object_Type> mask;
};

// The letters, digits and "_" of a sample name: its label.
std::string Sample_Label(const std::string& id);
