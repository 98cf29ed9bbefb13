/*
 * Draws a Durov diagram: a cation triangle on the left and an anion triangle on top of a unit
 * square, with each sample plotted in both and projected into the square. The create method
 * selects the samples and stores their positions and circle radii in ion_list, which the later
 * drawing steps depend on. When asked, it then grids the square points through a temporary file
 * and contours them, before adding grid lines, texts, symbols and the legend. Contours are
 * optional, and failing to make them does not fail the diagram. An exception discards the plot.
 */
#include <chrono>
#include <exception>
#include <random>

#include "core/file_utilities.h"
#include "core/zardoz.h"
#include "diagrams/hydrochem.h"
#include "graphics_tables/color_fill.h"
#include "maps/contour_confirmation.h"
#include "maps/grid_map.h"
#include "maps/megacon_object.h"
#include "modeling/grid/grd.h"
#include "modeling/gridding/grid_file_operations.h"
#include "modeling/gridding/gridding_dispatcher.h"
#include "modeling/gridding/gridding_threads.h"
#include "modeling/gridding/interpolation_methods.h"
#include "modeling/points/particles.h"
#include "plot2d/s2d_object.h"

namespace {

// Ternary_Titles, Vertex_Labels and Axis_Titles each answer to a plot switch of their own in the
// options, which lets one table hold texts that are turned on and off separately.
enum class TDurov_Group { Title, Ternary_Titles, Vertex_Labels, Axis_Titles };

// Positions are in diagram units, where the square runs from 0 to 1 both ways. Directions are
// bearings in degrees: 90 reads left to right and 0 reads upwards, so the title at 60 follows a
// side that rises to the right by 30 degrees.
struct TDurov_Text {
  TDurov_Group group;
  const char* text;
  std::int32_t kind;
  double x, y, direction;
  std::int32_t alignment;
};

// "%%v" lowers the character after it (a chemical formula's subscript).
constexpr TDurov_Text durov_texts[] = {
    {TDurov_Group::Ternary_Titles, "C A T I O N S", 2, -0.596, 0.058, 90, 1},
    {TDurov_Group::Ternary_Titles, "(%meq/l)", 3, -0.604, 0.017, 90, 1},
    {TDurov_Group::Ternary_Titles, "A N I O N S", 2, 0.925, 1.693, 90, 1},
    {TDurov_Group::Ternary_Titles, "(%meq/l)", 3, 0.925, 1.648, 90, 1},
    {TDurov_Group::Vertex_Labels, "Na+K", 3, 0, -0.047, 90, 1},
    {TDurov_Group::Vertex_Labels, "Mg", 3, -0.888, 0.486, 90, 2},
    {TDurov_Group::Vertex_Labels, "Ca", 3, -0.061, 0.989, 90, 1},
    {TDurov_Group::Vertex_Labels, "Cl", 3, -0.021, 1.032, 90, 1},
    {TDurov_Group::Vertex_Labels, "SO%%v4", 3, 0.5, 1.884, 90, 1},
    {TDurov_Group::Vertex_Labels, "HCO%%v3+CO%%v3", 3, 1.022, 0.986, 90, 0},
    {TDurov_Group::Axis_Titles, "Magnesium (Mg)", 3, -0.493, 0.171, 120, 1},
    {TDurov_Group::Axis_Titles, "Calcium (Ca)", 3, -0.472, 0.799, 60, 1},
    {TDurov_Group::Axis_Titles, "Sulfate (SO%%v4)", 3, 0.197, 1.46, 30, 1},
    {TDurov_Group::Axis_Titles, "Carbonate (CO%%v3) + Bicarbonate (HCO%%v3)", 3, 0.82, 1.438, 150, 1},
    {TDurov_Group::Axis_Titles, "Chloride (Cl)", 3, 0.5, -0.085, 90, 1},
    {TDurov_Group::Axis_Titles, "Sodium (Na) + Potassium (K)", 3, 1.082, 0.527, 0, 1},
};

// The four points are in the order of the texts "20" to "80", not in order of position. On the
// square's bottom side "20" stands at x = 0.8 and "80" at x = 0.2, because chloride grows to the
// left, as the arrow there also shows.
struct TDurov_Labels {
  double direction;
  double xy[4][2];
};

// "20", "40", "60", "80" along each side.
constexpr TDurov_Labels durov_axis_labels[] = {
    {120, {{-0.194, 0.068}, {-0.373, 0.18}, {-0.545, 0.271}, {-0.717, 0.366}}},
    {60, {{-0.703, 0.617}, {-0.532, 0.71}, {-0.358, 0.814}, {-0.187, 0.913}}},
    {30, {{0.088, 1.178}, {0.184, 1.353}, {0.289, 1.529}, {0.389, 1.696}}},
    {150, {{0.615, 1.699}, {0.711, 1.526}, {0.809, 1.356}, {0.911, 1.183}}},
    {90, {{0.8, -0.037}, {0.6, -0.037}, {0.4, -0.037}, {0.2, -0.037}}},
    {0, {{1.034, 0.8}, {1.034, 0.6}, {1.034, 0.4}, {1.034, 0.2}}},
};

// Tail and head of the arrows that show which way each side's percentage grows.
constexpr double durov_arrows[6][2][2] = {
    {{-0.417, 0.212}, {-0.503, 0.262}}, {{-0.504, 0.74}, {-0.4, 0.8}},     {{0.198, 1.397}, {0.254, 1.49}},
    {{0.743, 1.493}, {0.793, 1.404}},   {{0.559, -0.027}, {0.436, -0.027}}, {{1.024, 0.551}, {1.024, 0.444}},
};

}  // namespace

static void Durov_Color_Legend(S2D_Object& plot, const TDurov_Options& o, const TColor_Fill_Options& fill, double z_min,
                        double z_max);

// The samples' square points gridded over the square (TDS by inverse
// distance, or one per sample by point frequency) and contoured into S2D.
// Too few points, a grid that fails to load or declined intervals leave the
// diagram without contours.
bool THydroChem::contour_durov_square(const TDurov_Options& o, TContour_Options& contours, double& z_min,
                                      double& z_max) {
  // The points come from x_diamond and y_diamond, so create_durov_diagram must have placed the
  // samples before this is called. Each point carries its TDS, or the value 1 when samples are
  // being counted.
  TParticles points;
  points.Initialize(XYZ_Particles);
  for (const ion_type& s : ion_list) points.Add_XYZ(-1, s.x_diamond, s.y_diamond, o.contour_tds ? s.tds : 1);
  if (!points.Finalize(1, false)) return false;
  const std::int32_t nodes = o.grid_density;
  // The nodes include both edges of the square, hence one interval fewer than nodes: 101 nodes
  // give a spacing of 0.01. The density has to be 2 or more, since 1 would make the divisor 0.
  const double spacing = 1.0 / (nodes - 1);
  TGrd grid;
  grid.AllocateNewGrid(blok_type{0, 1, spacing, nodes, 0, 1, spacing, nodes});
  if (o.contour_tds) {
    TGridding_Options gridding;
    // The point count is set to the population of the set and not to a user setting.
    gridding.INVERSE_POINTS = points.Population;
    gridding.NUMBER_PROCESSORS = o.contours.processors;
    if (!inverse_distance(grid, points, "", gridding, 2)) return false;
  } else {
    frequency_gridding(grid, points, "", false);
  }
  // From here on the grid travels by file: smoothing, noise and contouring each start from what
  // the step before saved under this one name.
  std::string file = Make_Temp_File_Name_Ext("TGRD", ".OvGrd");
  if (!grid.Save(file)) return false;
  // Smoothing comes before the noise. The other way round, it would average out the small
  // differences that the noise is there to make.
  if (o.grid_smoothing && !Smooth_Grid_File(file, file, o.smoothing_filter_size, o.smoothing_passes)) return false;
  // A trace of noise on every node, so that no contour runs exactly along
  // a flat stretch of equal nodes.
  TGrd jittered;
  if (!jittered.Load(file, "")) return false;
  // The seed comes from the clock, so repeated runs on the same samples can give slightly
  // different contours.
  std::mt19937 random(static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
  // The noise is 1 / divisor, so it is always positive and lies between about 0.0001 and 1. It
  // exceeds 0.1 only for divisors 1 to 9, which are 9 of the 9999 possible values.
  std::uniform_int_distribution<int> divisor(1, 9999);
  for (std::int32_t i = 0; i < jittered.X_Nodes; ++i)
    for (std::int32_t j = 0; j < jittered.Y_Nodes; ++j)
      if (!Is_No_Data(jittered.data[i][j])) jittered.Save_Node(i, j, jittered.data[i][j] + 1.0 / divisor(random));
  if (!jittered.Save(file)) return false;

  // The range is taken from the reloaded file, so that the limits describe the same smoothed and
  // jittered values that are contoured below.
  TGrd final_grid;
  if (!final_grid.Load(file, "")) return false;
  // The limits start out crossed. If no node holds data they stay that way, and the z_min > z_max
  // test then ends the work without contours.
  z_min = 1E27, z_max = -1E27;
  for (std::int32_t i = 0; i < final_grid.X_Nodes; ++i)
    for (std::int32_t j = 0; j < final_grid.Y_Nodes; ++j) {
      const double z = final_grid.data[i][j];
      if (Is_No_Data(z)) continue;
      z_min = std::min(z_min, z);
      z_max = std::max(z_max, z);
    }
  if (z_min > z_max) return false;
  // The user's settings are copied into the caller's object before they are confirmed against the
  // real range. The caller later takes the legend's fill settings from this object, not from the
  // options.
  contours = o.contours;
  if (!Confirm_Contour_Settings(true, z_min, z_max, contours)) return false;
  return Contour_Grid_File_Into_Diagram("Durov", file, o.include_c_colors, o.include_c_lines, *S2D, contours);
}

// The colour legend of the square's bands, beside the square.
static void Durov_Color_Legend(S2D_Object& plot, const TDurov_Options& o, const TColor_Fill_Options& fill, double z_min,
                        double z_max) {
  const TColor_Legend_Options& l = o.color_legend;
  TColorfill_Array colors;
  // Only scheme 3 takes its colours from a loaded table; for the others the array is passed on
  // empty.
  if (fill.color_scheme == 3) Load_MinMaxColor_Array(fill.color_table, false, colors);
  // The general default title gives way to what the square's colours stand
  // for.
  std::string title = l.title;
  // A title that the user has changed is kept. Only the untouched default is replaced, by "TDS
  // (ppm)" or "Samples per Cell" according to what was gridded.
  if (title == Default_Color_Legend_Title) title = o.contour_tds ? "TDS (ppm)" : "Samples per Cell";
  // The legend steps in multiples of the contour interval: an interval of 50 with a decimation of
  // 2 gives steps of 100.
  plot.save_color_legend(0, 1.12, 0, 1.3, 0.9, l.plot_border, l.border_ltype, l.plot_title, title, l.title_width,
                         l.title_height, l.cell_width, l.cell_spacing, l.left_margin, l.center_margin, l.right_margin,
                         z_min, z_max, fill.color_scheme, fill.contour_interval * l.decimation, fill.false_color,
                         fill.true_color, fill.min_color, fill.max_color, fill.mmm_min_color, fill.mmm_mid_color,
                         fill.mmm_max_color, fill.cycles, fill.color_table, colors, l.plot_outlines, l.outline_ltype,
                         l.plot_ticks, l.tick_ltype, l.manual_decimals, !l.scientific_notation, l.decimals, "", "",
                         true);
}

// Returns true with the plot left in S2D. The sample lists come first, and a refusal by
// place_trilinear_samples returns before a new plot is made.
bool THydroChem::create_durov_diagram(const TDurov_Options& options) {
  try {
    create_full_ion_list();
    // The samples left out are remembered from here to the end, where report_samples sets them
    // beside the number drawn.
    const std::vector<std::string> passed_over = keep_trilinear_samples();
    if (!place_trilinear_samples("Durov", passed_over)) return false;
    S2D = std::make_unique<S2D_Object>(scChart, true, "");
    S2D_Object& plot = *S2D;
    // The options arrive as const, so a copy is scaled. Point and label sizes are percentages and
    // become factors: 150 turns into 1.5.
    TDurov_Options o = options;
    o.point_size /= 100;
    o.label_size /= 100;

    for (ion_type& s : ion_list) {
      // The arguments are the shares at the top, left and right corners. Before turning, pure
      // calcium lies at (1, 0) and pure magnesium at the apex; the turn about the origin takes
      // calcium to (0, 1) and magnesium to the far left, so the triangle's base lies along the
      // square's left side.
      xy_type cation = Ternary_Position(s.mg_a, s.na_a + s.k_a, s.ca_a, 1);
      Rotate_About(cation.x, cation.y, 0, 0, -90);
      xy_type anion = Ternary_Position(s.so4_a, s.cl_a, s.hco3_a + s.co3_a, 1);
      // Lifts the anion triangle by the height of the square, so that its base becomes the
      // square's top side.
      anion.y += 1;
      // One line runs right from the cation point and the other down from the anion point. They
      // meet at the anion's x and the cation's y: (-0.3, 0.4) and (0.6, 1.2) give (0.6, 0.4).
      const xy_type square = Diamond_Crossing(cation, 90, anion, 180);
      s.x_cation = cation.x, s.y_cation = cation.y;
      s.x_anion = anion.x, s.y_anion = anion.y;
      s.x_diamond = square.x, s.y_diamond = square.y;
      // The radius is half of TDS over the scale factor: 1000 with a factor of 5000 gives 0.1. A
      // factor of 0 gives radius 0 instead of a division by zero.
      s.radius = o.circle_scale_factor != 0 ? s.tds / o.circle_scale_factor / 2 : 0;
    }

    // These names are bound by position, so their order must follow what Make_Trilinear_Layers
    // returns. A name out of place would send its items to another layer.
    const auto [primary_title, secondary_title, axis_titles, axis_labels, axis_arrows, triangle_border,
                major_triangle, minor_triangle, square_border, major_square, minor_square, layers] =
        Make_Trilinear_Layers(plot, "Durov");
    TTrilinear_Kit kit(plot, ion_list, o, layers);

    TContour_Options contours;
    double z_min = 0, z_max = 0;
    // Contouring is attempted only when it is switched on and lines or colours are wanted. The
    // result is kept, not returned, because a diagram without contours still counts as a success.
    const bool contoured =
        o.contour_data && (o.include_c_lines || o.include_c_colors) && contour_durov_square(o, contours, z_min, z_max);

    Zardoz_Show_Line("Plotting annotation ...");
    // Each grid is drawn in three places: the cation triangle at the origin turned by -90, the
    // anion triangle at (0, 1) unturned, and the square. These placements must match the ones used
    // for the samples above.
    if (o.plot_minor_subdivisions) {
      kit.Triangle_Grid(o.minor_divider_ltype, minor_triangle, 0, 0, -90, o.minor_line_spacing);
      kit.Triangle_Grid(o.minor_divider_ltype, minor_triangle, 0, 1, 0, o.minor_line_spacing);
      kit.Square_Grid(o.minor_divider_ltype, minor_square, 0, 0, o.minor_line_spacing);
    }
    if (o.plot_major_subdivisions) {
      kit.Triangle_Grid(o.major_divider_ltype, major_triangle, 0, 0, -90, o.major_line_spacing);
      kit.Triangle_Grid(o.major_divider_ltype, major_triangle, 0, 1, 0, o.major_line_spacing);
      kit.Square_Grid(o.major_divider_ltype, major_square, 0, 0, o.major_line_spacing);
    }
    // A spacing of 100 percent leaves no inner lines, so the grid routines draw just the outlines.
    // These do not depend on the subdivision switches.
    kit.Triangle_Grid(LType{}, triangle_border, 0, 0, -90, 100);
    kit.Triangle_Grid(LType{}, triangle_border, 0, 1, 0, 100);
    kit.Square_Grid(LType{}, square_border, 0, 0, 100);

    if (!o.primary_title.empty())
      kit.Diagram_Text(1, 1, 90, -0.45, 1.771, o.primary_title, o.primary_title_color, primary_title);
    if (!o.secondary_title.empty())
      kit.Diagram_Text(2, 1, 90, -0.45, 1.705, o.secondary_title, o.secondary_title_color, secondary_title);
    for (const TDurov_Text& t : durov_texts) {
      const bool wanted = (t.group == TDurov_Group::Ternary_Titles && o.plot_ternary_titles) ||
                          (t.group == TDurov_Group::Vertex_Labels && o.plot_vertex_labels) ||
                          (t.group == TDurov_Group::Axis_Titles && o.plot_axis_titles);
      if (wanted) kit.Diagram_Text(t.kind, t.alignment, t.direction, t.x, t.y, t.text, o.axis_title_color, axis_titles);
    }
    if (o.plot_axis_labels) {
      const char* texts[4] = {"20", "40", "60", "80"};
      for (const TDurov_Labels& side : durov_axis_labels)
        for (int n = 0; n < 4; ++n)
          kit.Diagram_Text(4, 1, side.direction, side.xy[n][0], side.xy[n][1], texts[n], o.axis_label_color,
                           axis_labels);
      const LType pen{psSolid, 1, o.axis_label_color};
      for (const auto& arrow : durov_arrows)
        plot.Save_Arrow(axis_arrows, pen, arrow[0][0], arrow[0][1], arrow[1][0], arrow[1][1], 0.009, true);
    }

    if (o.plot_scalebar) kit.Plot_TDS_Scalebar(-0.7, -0.7 + 0.0075);
    if (o.plot_circles) kit.Plot_TDS_Circles();
    if (o.plot_symbol_index) {
      // The symbol index starts at x = 1.35 instead of 1.3 when a colour legend is asked for, to
      // leave room for it beside the square.
      const bool legend_beside = o.contour_data && o.include_c_colors && o.include_color_legend;
      kit.Plot_Symbol_Index(legend_beside ? 1.35 : 1.3, 1.8);
    }
    kit.Plot_Symbols_And_Labels();
    // The legend needs contoured as well as the switches, since z_min, z_max and the confirmed
    // fill settings hold usable values only after contouring has succeeded.
    if (contoured && o.include_c_colors && o.include_color_legend)
      Durov_Color_Legend(plot, o, contours.fill, z_min, z_max);
    if (o.plot_border) kit.Add_Diagram_Border();
    report_samples("drawn", ion_list.size(), passed_over);
    return true;
  } catch (const std::exception& error) {
    // The message is shown and the unfinished plot dropped, so a caller that gets false after an
    // exception finds S2D empty.
    Zardoz_Error(error.what());
    S2D.reset();
    return false;
  }
}
