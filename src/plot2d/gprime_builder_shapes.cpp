/*
 * Builds circles, symbols, rectangles, grids and scale bars from arguments alone, with no staged
 * points or entries. Each call makes one item on the given layer, stores its position as one or
 * two vertices and the rest as fields, and passes it to AddItem when complete. Nothing here checks
 * or reorders the values, so callers must supply corners and sizes that make sense. The unnamed
 * last bool of each method has no effect.
 */
#include "plot2d/gprime.h"
#include "plot2d/ov_base_surface.h"
#include "plot2d/sc_circle.h"
#include "plot2d/sc_grid.h"
#include "plot2d/sc_rectangle.h"
#include "plot2d/sc_scalebar.h"
#include "plot2d/sc_symbol.h"

void TGPrime::save_circle(std::int64_t layer, double origin_x, double origin_y, double radius, bool filled,
                          TColor fill_color, bool border, const LType& border_ltype, bool) {
  TSCCircle* circle = Create_Item<TSCCircle>(this, Builder_Layer(layer));
  // The centre is the circle's only vertex and the radius is kept as a separate field, so code
  // that works from vertices alone sees a point and not the circle's extent.
  circle->AddVertex(xy_type{origin_x, origin_y});
  circle->fRadius = radius;
  circle->fFilled = filled;
  circle->fBackground = fill_color;
  circle->fBorder = border;
  circle->fBorderStyle = border_ltype;
  AddItem(circle);
}

void TGPrime::Save_Symbol(std::int64_t layer, const LType& line_type, double origin_x, double origin_y,
                          std::int32_t index, double width, double height, double angle, bool) {
  TSCSymbol* symbol = Create_Item<TSCSymbol>(this, Builder_Layer(layer));
  symbol->AddVertex(xy_type{origin_x, origin_y});
  symbol->fLine = line_type;
  // Stored in sixteen bits, so only 0 to 65535 survive unchanged: 65536 would become 0 and -1
  // would become 65535.
  symbol->fIndex = static_cast<std::uint16_t>(index);
  symbol->fWidth = width;
  symbol->fHeight = height;
  symbol->fAngle = angle;
  AddItem(symbol);
}

void TGPrime::save_rectangle(std::int64_t layer, const LType& line_type, const Rectangle_Type& rectangle,
                             bool fill_background, TColor fill_color, bool pattern, std::int32_t pat_number,
                             const LType& pat_ltype, double pat_size, std::int32_t Opacity, bool) {
  TSCRectangle* box = Create_Item<TSCRectangle>(this, Builder_Layer(layer));
  // The corners go in as minimum, then maximum. A rectangle from 2 to 8 in x and 1 to 5 in y gets
  // (2, 1) and (8, 5), two vertices rather than four.
  box->AddVertex(xy_type{rectangle.X_Min, rectangle.Y_Min});
  box->AddVertex(xy_type{rectangle.X_Max, rectangle.Y_Max});
  box->fLineType = line_type;
  box->fFillBG = fill_background;
  box->fBackground = fill_color;
  box->fPlotPattern = pattern;
  // Made whether or not pattern is set, with the fill colour as its ground, in the same way as for
  // polygons. The border style in line_type plays no part in it.
  box->fPattern = Make_Pattern_Rec(pat_number, fill_color, pat_ltype.color, pat_size, pat_ltype.width);
  box->FOpacity = Opacity;
  AddItem(box);
}

// Takes both x limits before both y limits, unlike the legend builders, which take a whole corner
// at a time. All of them are plain doubles, so the compiler does not notice a mix-up: 0, 100, 0,
// 50 means the corners (0, 0) and (100, 50).
void TGPrime::save_grid(std::int64_t layer, double x_min, double x_max, double y_min, double y_max,
                        double x_minor_spacing, double x_major_spacing, double y_minor_spacing,
                        double y_major_spacing, bool plot_major_hor, bool plot_minor_hor, bool plot_major_vert,
                        bool plot_minor_vert, const LType& x_minor_ltype, const LType& x_major_ltype,
                        const LType& y_minor_ltype, const LType& y_major_ltype, bool automatic_intervals, bool) {
  TSCGrid* grid = Create_Item<TSCGrid>(this, Builder_Layer(layer));
  grid->AddVertex(xy_type{x_min, y_min});
  grid->AddVertex(xy_type{x_max, y_max});
  // The spacings are kept even when automatic_intervals is set; the flag is stored beside them and
  // does not clear them here.
  grid->fXMinorSpace = x_minor_spacing;
  grid->fXMajorSpace = x_major_spacing;
  grid->fYMinorSpace = y_minor_spacing;
  grid->fYMajorSpace = y_major_spacing;
  grid->fPlotMajorHorz = plot_major_hor;
  grid->fPlotMinorHorz = plot_minor_hor;
  grid->fPlotMajorVert = plot_major_vert;
  grid->fPlotMinorVert = plot_minor_vert;
  // The styles change their naming on the way in: the x styles go to the horizontal lines and the
  // y styles to the vertical ones. The plot flags already use the horizontal and vertical names.
  grid->fMajorHorz = x_major_ltype;
  grid->fMinorHorz = x_minor_ltype;
  grid->fMajorVert = y_major_ltype;
  grid->fMinorVert = y_minor_ltype;
  grid->fAutoIntervals = automatic_intervals;
  AddItem(grid);
}

void TGPrime::save_scalebar(std::int64_t layer, double p1_x, double p1_y, double p2_x, double p2_y, double v1,
                            double v2, bool include_elevations, double p1_elevation, double host_diagonal,
                            const LType& line_type, TColor label_foreground, bool label_opaque,
                            TColor label_background, bool labels_right, const std::string& endpoint_caption,
                            double char_size, bool labels_parallel, double tick_size, bool manual_intervals,
                            double tick_interval, double label_interval, TColor title_foreground, bool title_opaque,
                            TColor title_background, double title_char_size, bool title_parallel,
                            const std::string& title, bool plot_labels, bool manual_decimals, std::int32_t decimals,
                            bool clip, std::int32_t tick_style, bool) {
  TSCScalebar* bar = Create_Item<TSCScalebar>(this, Builder_Layer(layer));
  // The order of the ends matters, because v1 and v2 are stored as first and second value and
  // p1_elevation belongs to the first end. Swapping the points without swapping the values would
  // turn the scale round.
  bar->AddVertex(xy_type{p1_x, p1_y});
  bar->AddVertex(xy_type{p2_x, p2_y});
  bar->fValue1 = v1;
  bar->fValue2 = v2;
  bar->fIncludeElevations = include_elevations;
  bar->fP1Elevation = p1_elevation;
  bar->fHostDiagonal = host_diagonal;
  bar->fLineType = line_type;
  bar->fLabelFG = label_foreground;
  bar->fLabelOpaque = label_opaque;
  bar->fLabelBG = label_background;
  bar->fLabelsRight = labels_right;
  bar->fEndCaption = endpoint_caption;
  bar->fCharSize = char_size;
  bar->fLabelsParallel = labels_parallel;
  bar->fTickSize = tick_size;
  // The manual switches for intervals and decimals are stored next to their values, which are kept
  // even when the switch is off.
  bar->fManualIntervals = manual_intervals;
  bar->fTickInterval = tick_interval;
  bar->fLabelInterval = label_interval;
  bar->fTitleFG = title_foreground;
  bar->fTitleOpaque = title_opaque;
  bar->fTitleBG = title_background;
  bar->fTitleCharSize = title_char_size;
  bar->fTitleParallel = title_parallel;
  bar->fTitle = title;
  bar->fPlotLabels = plot_labels;
  bar->fManualDecimals = manual_decimals;
  bar->fDecimals = decimals;
  bar->fClipLabels = clip;
  bar->fTickStyle = tick_style;
  // Takes the name of the plot's current font, as the legends do, so the font must be chosen
  // before this call.
  bar->fFontName = Font.name;
  AddItem(bar);
}
