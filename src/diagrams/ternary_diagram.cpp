/*
 * Turns three-part compositions into points on a triangle 1000 wide and 866 high and draws the
 * ternary diagram around them; a second tool places such diagrams on a map. TGU_Ternary reads
 * datasheet rows into Particles through Ternary_Position, then its Finalize hands particles and
 * sheet to a ternary_object, whose create_diagram paints layer upon layer into S2D.
 * TGU_Ternary_Map runs a TGU_Ternary on the datasheet file each row names and rescales the result
 * to a box around the row's position. In both tools, what Process_Row adds to must exist before
 * TDataGator::Process runs.
 */
#include "diagrams/ternary_diagram.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <utility>

#include "core/file_utilities.h"
#include "core/format_text.h"
#include "core/ranges.h"
#include "core/run_messages.h"
#include "core/text_conversions.h"
#include "core/zardoz.h"
#include "core/zardoz_passed_over.h"
#include "datasheet/super_grid.h"
#include "diagrams/graph_templates.h"
#include "maps/contour_confirmation.h"
#include "maps/grid_map.h"
#include "maps/megacon_object.h"
#include "modeling/grid/grd.h"
#include "modeling/gridding/grid_file_operations.h"
#include "modeling/gridding/interpolation_methods.h"
#include "plot2d/s2d_object.h"

namespace {

// The triangle's side and height in diagram units (the height is 866, not
// 866.03: the templates are drawn on that triangle).
constexpr double Side = 1000, Height = 866;

}  // namespace

// Only the ratio of the three values matters: they are divided by their sum, so percentages and
// fractions land on the same point. Left is the corner (0, 0), right (1000, 0) and upper (500,
// 866). For upper 20, left 30, right 50, x = (1 - 0.3 - 0.1) * 1000 = 600 and y = 0.2 * 866 =
// 173.2. On false, x and y are left untouched.
bool Ternary_Position(double upper, double left, double right, double& x, double& y) {
  if (std::fabs(upper) <= 1E-7 && std::fabs(left) <= 1E-7 && std::fabs(right) <= 1E-7) return false;
  const double total = upper + left + right;
  // Values of mixed sign can cancel, as 1, -1 and 0 do, and pass the first test; this one keeps
  // the division from a zero total.
  if (std::fabs(total) <= 1E-12) return false;
  upper /= total, left /= total;
  x = (1 - left - upper / 2) * Side;
  y = upper * Side * 0.866;
  return true;
}

ternary_object::ternary_object(const TTernary_Options& options) : TTernary_Options(options) {}

ternary_object::~ternary_object() = default;

// Called twice by create_diagram: filled, as the ground under everything, and later as an outline
// only. XyList is the plot's shared corner buffer, so it is emptied before use and again
// afterwards.
void ternary_object::plot_triangle(bool filled) {
  S2D_Object& plot = *S2D;
  plot.XyList.Clear();
  plot.XyList.Add(xy_type{0, 0});
  plot.XyList.Add(xy_type{Side / 2, Height});
  plot.XyList.Add(xy_type{Side, 0});
  plot.save_polyfill(0, filled, interior_color, true, perimeter_ltype, false, 0, LType{}, 0, 100, true);
  plot.XyList.Clear();
}

// One level of the grids, t in tenths: a line parallel to each side.
void ternary_object::plot_grid_level(double t, const LType& line_type) {
  S2D_Object& plot = *S2D;
  const double p = t / 10;
  // For t = 2 the level is 20 percent: this line, at constant upper share, lies at y = 173.2 and
  // runs from x = 100 to x = 900. Dividing a height by 1.73 gives how far the sloping side has
  // moved inwards there, since the side rises 866 over 500.
  const double y = t * 0.0866 * Side;
  plot.Save_Line(0, line_type, y / 1.73, y, Side - y / 1.73, y, true);
  const double y1 = (1 - p) * Height;
  // Constant left share, parallel to the right side: for t = 2 from about (400, 693) on the left
  // side down to (800, 0).
  plot.Save_Line(0, line_type, y1 / 1.73, y1, (1 - p) * Side, 0, true);
  // Constant right share, parallel to the left side: for t = 2 from about (600, 693) on the right
  // side down to (200, 0).
  plot.Save_Line(0, line_type, Side * p + y1 / 1.7321, y1, Side * p, 0, true);
}

// Levels 0 and 10 are left out because they would fall on the triangle's sides and corners. The
// minor grid goes first, so that where the two coincide, as at every fifth 2 percent line, the
// major line lies on top.
void ternary_object::plot_subdivision_grids() {
  if (plot_minor_grid) {
    // Levels counted, not accumulated, so the last one is 9.8 (or 9.5) exactly.
    const double step = division_interval_10_2 ? 0.2 : 0.5;
    const std::int32_t levels = division_interval_10_2 ? 49 : 19;
    for (std::int32_t k = 1; k <= levels; ++k) plot_grid_level(k * step, minor_grid_ltype);
  }
  if (plot_major_grid) {
    // One unit is 10 percent: nine lines at 10 to 90 percent, or four at 20, 40, 60 and 80.
    const double step = division_interval_10_2 ? 1 : 2;
    const std::int32_t levels = division_interval_10_2 ? 9 : 4;
    for (std::int32_t k = 1; k <= levels; ++k) plot_grid_level(k * step, major_grid_ltype);
  }
}

void ternary_object::plot_titles() {
  S2D_Object& plot = *S2D;
  const auto text = [&](double x, double y, TColor color, double size, const std::string& caption) {
    plot.save_txt(0, x, y, 90, size, 1, 2, color, false, clWhite, caption);
  };
  // The primary title sits at 950 when alone. A secondary title takes that place and pushes it up
  // by 1.1 times its own size: with a size of 30 the primary title moves to 983.
  double primary_y = 950;
  if (!secondary_title.empty()) {
    text(500, 950, secondary_title_color, secondary_title_size, secondary_title);
    primary_y = 950 + 1.1 * secondary_title_size;
  }
  text(500, primary_y, primary_title_color, primary_title_size, primary_title);
  text(0, -1.1 * vertex_label_size, vertex_label_color, vertex_label_size, left_title);
  text(Side, -1.1 * vertex_label_size, vertex_label_color, vertex_label_size, right_title);
  text(Side / 2, 880, vertex_label_color, vertex_label_size, upper_title);
}

// The points' frequency gridded over a lattice a node wider than the
// triangle, smoothed when asked, contoured, and everything outside the
// triangle covered in white. Any step that fails leaves the diagram
// without contours. So does a density with nothing to show: when no cell
// holds two samples, every sample stands alone and the bands would only
// paint the triangle in the colour of nothing under a legend of 0 to 1.
bool ternary_object::plot_density_contours() {
  // The spacing between nodes, grid_density of them along the side, so the density must be above
  // 1. With 101, a is 10 and b is 8.66; the lattice then has 103 by 104 nodes, one extra step
  // left, right and below and two above. Rounding keeps a quotient just under a whole number from
  // losing a node.
  const double a = Side / (grid_density - 1), b = Height / (grid_density - 1);
  const std::int32_t x_nodes = static_cast<std::int32_t>(std::nearbyint((Side + 2 * a) / a)) + 1;
  const std::int32_t y_nodes = static_cast<std::int32_t>(std::nearbyint((Height + 3 * b) / b)) + 1;
  TGrd grid;
  grid.AllocateNewGrid(blok_type{-a, Side + a, a, x_nodes, -b, Height + 2 * b, b, y_nodes});
  frequency_gridding(grid, Particles, "", false);
  double densest = 0;
  for (std::int32_t i = 0; i < grid.X_Nodes; ++i)
    for (std::int32_t j = 0; j < grid.Y_Nodes; ++j)
      if (!Is_No_Data(grid.data[i][j])) densest = std::max(densest, grid.data[i][j]);
  // The maximum starts at 0, so a grid holding nothing but no-data nodes also ends here.
  if (densest < 2) {
    Report_Run_Warning(
        Format_Text("No two of the %d samples share a cell of the density grid (TERNARY GRID_DENSITY %d): "
                    "their density is not contoured.",
                    static_cast<int>(Particles.Population), static_cast<int>(grid_density)));
    return false;
  }
  // The file name is kept in a member because plot_color_legend reads the grid's range from the
  // same file later.
  m_grid_file = Make_Temp_File_Name_Ext("TGRD", ".OvGrd");
  if (!grid.Save(m_grid_file)) {
    m_grid_file.clear();
    return false;
  }
  if (grid_smoothing && !Smooth_Grid_File(m_grid_file, m_grid_file, smoothing_filter_size, smoothing_passes))
    return false;
  std::string name;
  // Scanned after the smoothing, which rewrites the file in place, so the range is that of the
  // values actually contoured.
  Scan_Grid_Z_Range(m_grid_file, m_z_min, m_z_max, name);
  if (m_z_min > m_z_max) return false;
  if (!Confirm_Contour_Settings(true, m_z_min, m_z_max, contours)) return false;
  if (!Contour_Grid_File_Into_Diagram("Ternary", m_grid_file, include_c_colors, include_c_lines, *S2D, contours))
    return false;

  S2D_Object& plot = *S2D;
  // The margin must reach past the lattice, which extends by a at the sides and by 2b above. Twice
  // a covers both, because a is larger than b.
  const double m = 2 * a;
  const auto mask = [&](std::initializer_list<xy_type> corners) {
    plot.XyList.Clear();
    for (const xy_type& c : corners) plot.XyList.Add(c);
    plot.save_colorfill_start(0, clWhite);
    plot.XyList.Clear();
  };
  // Four strips cover the surroundings of the 1000 by 866 box, then two triangles cover the box's
  // upper corners, up to the sloping sides.
  mask({{-m, -m}, {-m, Height + m}, {0, Height + m}, {0, -m}});
  mask({{Side, -m}, {Side, Height + m}, {Side + m, Height + m}, {Side + m, -m}});
  mask({{0, Height}, {0, Height + m}, {Side, Height + m}, {Side, Height}});
  mask({{0, -m}, {0, 0}, {Side, 0}, {Side, -m}});
  mask({{0, 0}, {0, Height}, {Side / 2, Height}});
  mask({{Side / 2, Height}, {Side, Height}, {Side, 0}});
  return true;
}

// Needs DataGrid set beforehand; without it the diagram simply has no points. The settings are
// changed on a copy, so point_map itself stays as given.
void ternary_object::plot_points() {
  if (!DataGrid) return;
  TPointMap points(point_map);
  points.use_preset_range_for_size = true;
  points.preset_range_for_size = Side;
  S2D_Object& plot = *S2D;
  points.create_symbol_map(Particles, *DataGrid, plot, plot.Layer_Number("Points"), false, 0, 0, 0, 0, plot_symbols,
                           plot_labels);
}

void ternary_object::plot_color_legend() {
  // The range of the density grid, when it was written.
  if (!m_grid_file.empty() && std::filesystem::exists(m_grid_file)) {
    // If the file has gone, m_z_min and m_z_max still hold the range found by
    // plot_density_contours, which must have succeeded before this is called.
    std::string name;
    Scan_Grid_Z_Range(m_grid_file, m_z_min, m_z_max, name);
  }
  // The general default title gives way to what the colours stand for.
  const std::string title =
      color_legend.title == Default_Color_Legend_Title ? std::string("Samples per Cell") : color_legend.title;
  Save_Grid_Color_Legend(*S2D, 0, m_z_min, m_z_max, title, color_legend, contours.fill, false);
}

// The order of the steps is the stacking order: ground, density, classification fields, outline,
// ticks, grids, titles, field labels, points, legend. A density that can't be drawn only costs the
// contours and their legend; the result is still true.
bool ternary_object::create_diagram() {
  S2D = std::make_unique<S2D_Object>(scChart, true, "");
  // Sizes in percent of the side.
  primary_title_size *= 0.01 * Side;
  // The sizes are converted in place, in the object's own copy of the options: 3 percent becomes
  // 30 units. A second call would convert them again, so each diagram gets its own object.
  secondary_title_size *= 0.01 * Side;
  vertex_label_size *= 0.01 * Side;

  static const char* const fields[] = {"FOLK_POLYGONS_01", "SCHLEE_POLYGONS_01", "SHEPARD_POLYGONS_01",
                                       "USDA_POLYGONS_01"};
  const bool bw[] = {plot_folk_bw_polygons, plot_schlee_bw_polygons, plot_shepard_bw_polygons, plot_usda_bw_polygons};
  // Guards the two arrays above, which are indexed by classification_type - 1; another type draws
  // neither fields nor labels.
  const bool known_type = classification_type >= 1 && classification_type <= 4;

  if (plot_perimeter) plot_triangle(true);
  // The density lies under the classification fields, so that both stay
  // readable: over the density's bands and lines the fields are outlines.
  const bool contoured = (include_c_lines || include_c_colors) && plot_density_contours();
  if (plot_classification_overlay && known_type)
    Plot_Graph_Template(fields[classification_type - 1], *S2D, bw[classification_type - 1] || contoured);
  // The white masks and the fields may have covered the perimeter, so its outline is drawn again
  // without the fill.
  if (plot_perimeter) plot_triangle(false);
  if (label_axes)
    Plot_Graph_Template(plot_10_percent_labels ? "TERNARY_10_PERCENT_LABELS_01" : "TERNARY_20_PERCENT_LABELS_01", *S2D,
                        false);
  if (plot_ticks) {
    const std::string ticks = plot_10_percent_ticks ? "TERNARY_10_PERCENT_TICKS_01" : "TERNARY_20_PERCENT_TICKS_01";
    Plot_Graph_Template(internal_ticks ? ticks : ticks + "_EXTERNAL", *S2D, false);
  }
  if (plot_subdivisions) plot_subdivision_grids();
  plot_titles();
  if (plot_classification_overlay && known_type) {
    std::string labels;
    switch (classification_type) {
      case 1:
        if (plot_folk_labels) labels = plot_folk_labels_1 ? "FOLK_LABELS_01" : "FOLK_LABELS_02";
        break;
      case 2:
        if (plot_schlee_labels) labels = "SCHLEE_LABELS_01";
        break;
      case 3:
        if (plot_shepard_labels) labels = "SHEPARD_LABELS_01";
        break;
      case 4:
        if (plot_usda_labels) labels = "USDA_LABELS_01";
        break;
    }
    if (!labels.empty()) Plot_Graph_Template(labels, *S2D, false);
  }
  if (plot_symbols || plot_labels) plot_points();
  if (contoured && include_c_colors && include_color_legend) plot_color_legend();
  return true;
}

// --- The datasheet tools -------------------------------------------------------------------------

TGU_Ternary::TGU_Ternary(TOvCommandType op_type, bool new_datasheet, TSuperGrid& datasheet,
                         const TTernary_Options& options, std::int32_t upper_column, std::int32_t left_column,
                         std::int32_t right_column)
    : TDataGator(op_type, new_datasheet, datasheet),
      m_options(options),
      m_upper_column(upper_column),
      m_left_column(left_column),
      m_right_column(right_column) {}

TGU_Ternary::~TGU_Ternary() = default;

bool TGU_Ternary::Process() {
  Zardoz_Show_Line("Loading ternary data ...");
  // The label and symbol columns only matter when the points are drawn.
  const std::int32_t label_column = m_options.point_map.label_rec[1].column;
  // A column number of 0 or less is passed on as -1, for the labels here and the symbols below.
  if (!DefCol(ID, label_column > 0 ? label_column : -1, false)) return false;
  if (!DefCol(Sym, m_options.point_map.column_number > 0 ? m_options.point_map.column_number : -1, false))
    return false;
  if (!DefCol(Upper, m_upper_column, Units_Undefined, false, true) ||
      !DefCol(Left, m_left_column, Units_Undefined, false, true) ||
      !DefCol(Right, m_right_column, Units_Undefined, false, true))
    return false;
  // Must come before the base class's pass over the rows, during which Process_Row adds the
  // points.
  Particles.Initialize(XYZ_Particles);
  const bool ran = TDataGator::Process();
  if (ran) Finalize();
  return ran;
}

void TGU_Ternary::Process_Row() {
  // A share of a mixture is never negative: such a row would plot outside
  // the triangle, where it reads as a composition it is not.
  std::string negative;
  // Looks at all three components before reporting, so one message names every negative one. The
  // test is needed because Ternary_Position accepts such a row: 50, -10, 60 gives (850, 433),
  // beyond the right side, which is at x = 750 there.
  for (const auto& [component, column] : {std::pair{&Upper, m_upper_column}, std::pair{&Left, m_left_column},
                                          std::pair{&Right, m_right_column}})
    if (component->Value < 0)
      negative += (negative.empty() ? "" : ", ") + GatorGrid.Column_Name(column) + " " +
                  Real_To_Text_Plain(6, component->Value);
  const std::string row = "Row " + std::to_string(Data_Row());
  if (!negative.empty()) {
    Error_List.push_back(row + ": a component is negative (" + negative + "); the row is left out.");
    ++m_left_out;
    return;
  }
  double x = 0, y = 0;
  // With negatives already gone the sum can't cancel out, so a refusal here means that all three
  // are 0, or within 1E-7 of it.
  if (!Ternary_Position(Upper.Value, Left.Value, Right.Value, x, y)) {
    Error_List.push_back(row + ": every component is 0; the row has no place on the diagram and is left out.");
    ++m_left_out;
    return;
  }
  Particles.Add_XYZ(Data_Row(), x, y, 1);
}

// If the particles can't be finalized, no diagram is made and S2D is not set here, which
// TGU_Ternary_Map tests for. The ternary_object is local and only points at GatorGrid; its drawing
// is appended to this object's S2D before it goes.
void TGU_Ternary::Finalize() {
  Zardoz_Show_Used_And_Left_Out(Particles.Population, m_left_out + Rows_Not_Read(), "row", "drawn");
  if (Particles.Finalize(1, false)) {
    ternary_object diagram(m_options);
    diagram.Particles.Copy_Particles(Particles);
    diagram.DataGrid = &GatorGrid;
    diagram.create_diagram();
    S2D = std::make_unique<S2D_Object>(scChart, true, "");
    S2D->Append(*diagram.S2D);
  }
  TDataGator::Finalize();
}

TGU_Ternary_Map::TGU_Ternary_Map(TOvCommandType op_type, bool new_datasheet, TSuperGrid& datasheet,
                                 const TTernary_Map_Options& options)
    : TDataGator(op_type, new_datasheet, datasheet), m_options(options) {}

TGU_Ternary_Map::~TGU_Ternary_Map() = default;

bool TGU_Ternary_Map::Process() {
  if (!DefCol(File_Name, m_options.file_column, true)) return false;
  if (!DefCol(XY, m_options.x_column, m_options.output_xy_units, true, true, m_options.y_column)) return false;
  const double size = m_options.project_size;
  // The options give percentages of the project size: a width of 5 in a project of 2000 is 100 map
  // units, 50 to either side of the position.
  Width = m_options.width * 0.01 * size;
  Height = m_options.height * 0.01 * size;
  Half_Width = Width / 2;
  Half_Height = Height / 2;
  // Created before the rows are read, because Process_Row appends each diagram to it.
  S2D = std::make_unique<S2D_Object>(scMap, true, "");
  const bool ran = TDataGator::Process();
  if (ran) Finalize();
  return ran;
}

// A row whose file is absent, doesn't load or yields no diagram is skipped without stopping the
// map. The error_code form of exists reports a file system error as false instead of throwing.
void TGU_Ternary_Map::Process_Row() {
  std::error_code error;
  if (!std::filesystem::exists(File_Name.Value, error)) return;
  TSuperGrid sheet(Generic_Personality);
  if (!sheet.XML_Load(File_Name.Value)) return;
  // The sheet is declared before the tool that works on it and so outlives it; both last for this
  // row only, and the drawing is appended to the map before they go.
  TGU_Ternary inner(undefined_command, false, sheet, m_options.ternary, m_options.upper_column,
                    m_options.left_column, m_options.right_column);
  if (!inner.Process() || !inner.S2D) return;
  Rectangle_Type box{};
  // Centred on the row's position: at (500, 300) with half sizes 50 and 40 the box runs from 450
  // to 550 and from 260 to 340.
  box.X_Min = XY.X - Half_Width, box.X_Max = XY.X + Half_Width;
  box.Y_Min = XY.Y - Half_Height, box.Y_Max = XY.Y + Half_Height;
  inner.S2D->Rescale(box);
  S2D->Append(*inner.S2D);
}

void TGU_Ternary_Map::Finalize() {
  // Done after the rows, when the diagrams are already on the map; without border options there is
  // no frame.
  if (m_options.border) S2D->save_perimeter_annotation("Ternary Diagram Map", *m_options.border);
  TDataGator::Finalize();
}
