/*
 * Draws a trilinear water-chemistry chart: each sample becomes a point in a cation triangle, a
 * point in an anion triangle and a point in the diamond above them. The fixed texts, percentages
 * and arrows lie in constant tables, in the same plot units as the samples, where a triangle's
 * side is 1. create_piper_diagram settles the sample list, writes plot positions into ion_list,
 * then hands that list, the rescaled options and the layers to a kit that draws into S2D. The
 * positions have to be stored before the kit plots the samples.
 */
#include <exception>

#include "core/zardoz.h"
#include "diagrams/hydrochem.h"
#include "plot2d/s2d_object.h"

namespace {

// The kind is Diagram_Text's first argument: the chart's own titles pass 1 and 2, this table 2 and
// 3, the percentages 4. Directions are bearings, so 90 reads level and 30 climbs along a
// triangle's left side. The points already include the anion triangle's shift: x = 1.7 is the
// middle of a base running from 1.2 to 2.2.
struct TPiper_Text {
  const char* text;
  std::int32_t kind;
  double x, y, direction;
  std::int32_t alignment;
};

// The names of the triangles, corners and sides; "%%v" lowers the
// character after it (a chemical formula's subscript).
constexpr TPiper_Text piper_axis_titles[] = {
    {"C A T I O N S", 2, 0.5, -0.165, 90, 1},
    {"A N I O N S", 2, 1.7, -0.165, 90, 1},
    {"%meq/l", 3, 1.1, -0.15, 90, 1},
    {"Na+K", 3, 0.95, -0.055, 90, 1},
    {"HCO%%v3+CO%%v3", 3, 1.2, -0.055, 90, 1},
    {"Cl", 3, 2.2, -0.055, 90, 1},
    {"Mg", 3, 0.5, 0.88, 90, 1},
    {"SO%%v4", 3, 1.7, 0.88, 90, 1},
    {"Ca", 3, 0, -0.055, 90, 1},
    {"Calcium (Ca)", 3, 0.5, -0.1, 90, 1},
    {"Chloride (Cl)", 3, 1.7, -0.1, 90, 1},
    {"Sulfate (SO%%v4) + Chloride (Cl)", 3, 0.65, 1.26, 30, 0},
    {"Calcium (Ca) + Magnesium (Mg)", 3, 1.27, 1.75, 150, 0},
    {"Carbonate (CO%%v3) + Bicarbonate (HCO%%v3)", 3, 1.22, 0.17, 30, 0},
    {"Sodium (Na) + Potassium (K)", 3, 0.65, 0.72, 150, 0},
    {"Sulfate (SO%%v4)", 3, 1.95, 0.57, 150, 0},
    {"Magnesium (Mg)", 3, 0.13, 0.35, 30, 0},
};

// texts[n] is written at xy[n], so the two arrays have to be reordered together. The numbers
// follow a component's share, not x: in the first row 80 stands at x = 0.2 because the Ca corner,
// its 100 percent, is at x = 0.
struct TPiper_Labels {
  double direction;
  const char* texts[4];
  double xy[4][2];
};

// The percentages along every side, four a side.
constexpr TPiper_Labels piper_axis_labels[] = {
    {90, {"80", "60", "40", "20"}, {{0.2, -0.0321}, {0.4, -0.0321}, {0.6, -0.0321}, {0.8, -0.0321}}},
    {90, {"20", "40", "60", "80"}, {{1.4, -0.0321}, {1.6, -0.0321}, {1.8, -0.0321}, {2, -0.0321}}},
    {30, {"80", "60", "40", "20"}, {{1.29, 0.18}, {1.39, 0.36}, {1.49, 0.53}, {1.59, 0.7}}},
    {150, {"20", "40", "60", "80"}, {{2.1069, 0.1796}, {2.0078, 0.3551}, {1.9087, 0.5241}, {1.8079, 0.7011}}},
    {30, {"20", "40", "60", "80"}, {{0.0956, 0.1803}, {0.1972, 0.3529}, {0.2946, 0.5269}, {0.3962, 0.7008}}},
    {150, {"80", "60", "40", "20"}, {{0.9077, 0.1809}, {0.8082, 0.3517}, {0.71, 0.53}, {0.6093, 0.6991}}},
    {30, {"20", "40", "60", "80"}, {{0.6915, 1.2217}, {0.7942, 1.3929}, {0.8947, 1.5663}, {0.9964, 1.7408}}},
    {150, {"20", "40", "60", "80"}, {{1.51, 1.22}, {1.405, 1.395}, {1.3075, 1.5656}, {1.2089, 1.7382}}},
    {150, {"80", "60", "40", "20"}, {{0.96, 0.33}, {0.86, 0.51}, {0.76, 0.68}, {0.66, 0.85}}},
    {30, {"80", "60", "40", "20"}, {{1.24, 0.32}, {1.34, 0.5}, {1.44, 0.67}, {1.54, 0.85}}},
};

// Tail, tip, barb corner, barb end of the arrows that show which way each
// side's percentage grows.
constexpr double piper_arrows[10][4][2] = {
    {{0.208194, 0.402923}, {0.260289, 0.492255}, {0.233109, 0.474694}, {0.245189, 0.467823}},
    {{0.80674, 1.453238}, {0.856611, 1.540279}, {0.833338, 1.52719}, {0.842204, 1.518028}},
    {{1.408146, 1.435513}, {1.352144, 1.530044}, {1.378278, 1.515864}, {1.366011, 1.508775}},
    {{2.006207, 0.397197}, {1.950434, 0.490019}, {1.973292, 0.481239}, {1.96232, 0.470577}},
    {{1.639829, -0.03861}, {1.758136, -0.03861}, {1.733408, -0.051363}, {1.734863, -0.039719}},
    {{0.562347, -0.039392}, {0.438221, -0.039392}, {0.458724, -0.05299}, {0.45817, -0.040628}},
    {{0.805036, 0.628562}, {0.855926, 0.53703}, {0.831301, 0.54912}, {0.845529, 0.556028}},
    {{0.751409, 0.492128}, {0.80613, 0.398869}, {0.800111, 0.434273}, {0.793544, 0.422184}},
    {{1.39971, 0.639697}, {1.342495, 0.540512}, {1.366254, 0.559709}, {1.357041, 0.563708}},
    {{1.458378, 0.494919}, {1.401164, 0.398133}, {1.408437, 0.435728}, {1.413771, 0.42213}},
};

}  // namespace

// When place_trilinear_samples gives false, the method returns before it has replaced S2D; an
// exception instead clears S2D, even if it held an earlier chart.
bool THydroChem::create_piper_diagram(const TTrilinear_Options& options) {
  try {
    create_full_ion_list();
    const std::vector<std::string> passed_over = keep_trilinear_samples();
    if (!place_trilinear_samples("Piper", passed_over)) return false;
    // A copy, because the sizes are rescaled: a point size of 2 becomes 0.02 of a triangle's side.
    // The kit has to get this copy, since the caller's sizes are a hundred times larger.
    TTrilinear_Options o = options;
    o.point_size /= 100;
    o.label_size /= 100;
    o.symbol_thickness = 1;
    S2D = std::make_unique<S2D_Object>(scChart, true, "");
    S2D_Object& plot = *S2D;

    for (ion_type& s : ion_list) {
      const xy_type cation = Ternary_Position(s.mg_a, s.ca_a, s.na_a + s.k_a, 1);
      const xy_type anion = Ternary_Position(s.so4_a, s.hco3_a + s.co3_a, s.cl_a, 1);
      // The diamond of the two triangles put side by side, then lifted clear
      // of them (0.175, a little more than a fifth of a triangle's height).
      const xy_type diamond = Diamond_Crossing(cation, 30, xy_type{anion.x + 1, anion.y}, -30);
      // The crossing is found with the anion triangle moved by 1, but it is drawn at 1.2, so the
      // diamond moves by half the extra gap, 0.1. For example, a cation and an anion both at (0.5,
      // 0) give lines from (0.5, 0) and (1.5, 0) that meet at (1, 0.866), stored as (1.1, 1.041).
      s.x_cation = cation.x, s.y_cation = cation.y;
      s.x_anion = anion.x + 1.2, s.y_anion = anion.y;
      s.x_diamond = diamond.x + 0.1, s.y_diamond = diamond.y + 0.175;
      // The quotient is a diameter, hence the halving: 500 with a factor of 5000 gives a radius of
      // 0.05. A zero factor gives radius 0 instead of a division by zero.
      s.radius = o.circle_scale_factor != 0 ? s.tds / o.circle_scale_factor / 2 : 0;
    }

    // These names bind by position, so their order has to match what Make_Trilinear_Layers
    // returns.
    const auto [primary_title, secondary_title, axis_titles, axis_labels, axis_arrows, triangle_border,
                major_triangle, minor_triangle, diamond_border, major_diamond, minor_diamond, layers] =
        Make_Trilinear_Layers(plot, "Piper");
    TTrilinear_Kit kit(plot, ion_list, o, layers);

    Zardoz_Show_Line("Plotting annotation ...");
    // The offsets 1.2 and (0.1, 0.175) repeat those added to the sample positions and built into
    // the tables; changing one place alone would shift samples against their grid.
    if (o.plot_minor_subdivisions) {
      kit.Triangle_Grid(o.minor_divider_ltype, minor_triangle, 0, 0, 0, o.minor_line_spacing);
      kit.Triangle_Grid(o.minor_divider_ltype, minor_triangle, 1.2, 0, 0, o.minor_line_spacing);
      kit.Diamond_Grid(o.minor_divider_ltype, minor_diamond, 0.1, 0.175, 1, o.minor_line_spacing, true);
    }
    if (o.plot_major_subdivisions) {
      kit.Triangle_Grid(o.major_divider_ltype, major_triangle, 0, 0, 0, o.major_line_spacing);
      kit.Triangle_Grid(o.major_divider_ltype, major_triangle, 1.2, 0, 0, o.major_line_spacing);
      kit.Diamond_Grid(o.major_divider_ltype, major_diamond, 0.1, 0.175, 1, o.major_line_spacing, false);
    }
    // A spacing of 100 percent spans a whole side, so the grid calls draw just the outlines.
    kit.Triangle_Grid(LType{}, triangle_border, 0, 0, 0, 100);
    kit.Triangle_Grid(LType{}, triangle_border, 1.2, 0, 0, 100);
    kit.Diamond_Grid(LType{}, diamond_border, 0.1, 0.175, 1, 100, false);

    if (!o.primary_title.empty())
      kit.Diagram_Text(1, 1, 90, 1.1, 2.05, o.primary_title, o.primary_title_color, primary_title);
    if (!o.secondary_title.empty())
      kit.Diagram_Text(2, 1, 90, 1.1, 1.95, o.secondary_title, o.secondary_title_color, secondary_title);
    if (o.plot_axis_titles)
      for (const TPiper_Text& t : piper_axis_titles)
        kit.Diagram_Text(t.kind, t.alignment, t.direction, t.x, t.y, t.text, o.axis_title_color, axis_titles);
    if (o.plot_axis_labels) {
      for (const TPiper_Labels& side : piper_axis_labels)
        for (int n = 0; n < 4; ++n)
          kit.Diagram_Text(4, 1, side.direction, side.xy[n][0], side.xy[n][1], side.texts[n], o.axis_label_color,
                           axis_labels);
      const LType pen{psSolid, 1, o.axis_label_color};
      // Four points make three joined strokes: shaft, tip to barb corner, corner to barb end. The
      // loop stops at 3 because it reads point n + 1.
      for (const auto& arrow : piper_arrows)
        for (int n = 0; n < 3; ++n)
          plot.Save_Line(axis_arrows, pen, arrow[n][0], arrow[n][1], arrow[n + 1][0], arrow[n + 1][1], true);
    }

    if (o.plot_scalebar) kit.Plot_TDS_Scalebar(0, 0.0175);
    if (o.plot_circles) kit.Plot_TDS_Circles();
    kit.Plot_Symbols_And_Labels();
    if (o.plot_symbol_index) kit.Plot_Symbol_Index(1.9, 1.8);
    if (o.plot_border) kit.Add_Diagram_Border();
    report_samples("drawn", ion_list.size(), passed_over);
    return true;
  } catch (const std::exception& error) {
    // Dropping the plot keeps a half-drawn chart from being left in S2D.
    Zardoz_Error(error.what());
    S2D.reset();
    return false;
  }
}
