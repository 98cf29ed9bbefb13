/*
 * Draws the frame of a map and the axes of a section or profile, mostly as scale bars on named
 * layers. For a map, the frame is chosen, checked and widened by its margins before grid lines and
 * bars are placed on it, and the outer border comes last. For a section, the bars are placed
 * around the extents in the header, and each horizontal item is stacked below the one before by
 * lowering yA. Sizes arrive as percentages and are turned into plot units first.
 */
#include <cmath>
#include <functional>

#include "core/zardoz.h"
#include "plot2d/g_object.h"
#include "plot2d/perimeter_annotation_options.h"
#include "plot2d/sc_header7.h"

namespace {

const LType Default_Line_g_object_annotation{psSolid, 1, clBlack};

// Lines of constant value for every multiple of the step within [lo, hi],
// found by stepping down from the step itself to at or below lo.
void For_Each_Step(double step, double lo, double hi, const std::function<void(double)>& line) {
  // A step of zero or less would never end.
  if (!(step > 0)) return;
  // Starting from the step keeps the values on its multiples, also below zero. Step 10 over 25 to
  // 45 starts at 10, skips 10 and 20 and draws 30 and 40; over -25 to 5 it steps down to -30 and
  // draws -20, -10 and 0.
  double v = step;
  while (v > lo) v -= step;
  for (; v <= hi; v += step)
    if (v >= lo) line(v);
}

}  // namespace

Rectangle_Type g_object::Perimeter_Frame(const TMapBorderSettings& s) {
  // Another dimensioning value leaves the frame all zero, which save_perimeter_annotation then
  // rejects for having no width.
  Rectangle_Type frame{};
  if (s.dimensioning == 1) {
    frame = Diagram_Project_XY();
  } else if (s.dimensioning == 2) {
    frame = Header().GetBounds();
  } else if (s.dimensioning == 3) {
    frame.X_Min = s.manual_x_min;
    frame.Y_Min = s.manual_y_min;
    frame.X_Max = s.manual_x_max;
    frame.Y_Max = s.manual_y_max;
  }
  return frame;
}

Rectangle_Type g_object::With_Border_Margins(Rectangle_Type frame, const TMapBorderSettings& s) {
  // The diagonal is taken before the sides move, and both margins are percentages of it, so equal
  // percentages give equal distances: a frame of 300 by 400 with 2 percent grows by 10 on each
  // side.
  const double diag = std::hypot(frame.X_Max - frame.X_Min, frame.Y_Max - frame.Y_Min);
  frame.X_Min -= s.horz_margin / 100 * diag;
  frame.X_Max += s.horz_margin / 100 * diag;
  frame.Y_Min -= s.vert_margin / 100 * diag;
  frame.Y_Max += s.vert_margin / 100 * diag;
  return frame;
}

void g_object::save_perimeter_annotation(const std::string& layer_name, const TMapBorderSettings& settings) {
  Zardoz_Show_Line("Adding border annotation ...");
  const std::int64_t grid_layer = Layer_Number(layer_name + ".Border.Grid");
  const std::int64_t bar_layer = Layer_Number(layer_name + ".Border.Scalebars");
  const std::int64_t outer_layer = Layer_Number(layer_name + ".Border.Outer_Border");
  // Works on a copy, because the titles that are switched off are emptied here and the caller's
  // settings must stay as they are.
  TMapBorderSettings s = settings;
  for (TMapBorderSettings::TSide* side : {&s.west, &s.east, &s.south, &s.north})
    if (!side->plot_title) side->title.clear();

  Rectangle_Type frame = Perimeter_Frame(s);
  // Measured before the margins are added; the text and tick sizes, the bars and the outer border
  // all use this value.
  const double diag = std::hypot(frame.X_Max - frame.X_Min, frame.Y_Max - frame.Y_Min);
  if (frame.X_Min >= frame.X_Max) {
    Zardoz_Error("The map border has no width: its X minimum is not below its X maximum.", 1052);
    return;
  }
  frame = With_Border_Margins(frame, s);

  auto horizontal = [&](const LType& line) {
    // The line style is copied into the returned function, while the frame is read by reference
    // and so has its margins by the time a line is drawn.
    return [&, line](double y) { Save_Line(grid_layer, line, frame.X_Min, y, frame.X_Max, y, true); };
  };
  auto vertical = [&](const LType& line) {
    return [&, line](double x) { Save_Line(grid_layer, line, x, frame.Y_Min, x, frame.Y_Max, true); };
  };
  if (s.include_horizontal_dividers) {
    // Minor lines go first, so that a major line at the same value comes later in the list and is
    // plotted over it.
    For_Each_Step(s.y_minor, frame.Y_Min, frame.Y_Max, horizontal(s.horizontal_minor_ltype));
    For_Each_Step(s.y_major, frame.Y_Min, frame.Y_Max, horizontal(s.horizontal_major_ltype));
  }
  if (s.include_vertical_dividers) {
    For_Each_Step(s.x_minor, frame.X_Min, frame.X_Max, vertical(s.vertical_minor_ltype));
    For_Each_Step(s.x_major, frame.X_Min, frame.X_Max, vertical(s.vertical_major_ltype));
  }

  const double title_size = s.title_size / 100 * diag;
  const double tick_size = s.tick_size / 100 * diag;
  const double label_size = s.tick_label_size / 100 * diag;
  auto bar = [&](const TMapBorderSettings::TSide& side, xy_type p1, xy_type p2, double v1, double v2,
                 bool labels_right, std::int32_t decimals, double label_interval, double tick_interval) {
    if (!side.include_axis) return;
    // The major step becomes the label interval and the minor step the tick interval, which keeps
    // the bars in line with the grid.
    save_scalebar(bar_layer, p1.x, p1.y, p2.x, p2.y, v1, v2, false, 0, diag, s.border_ltype, s.label_color, false,
                  clWhite, labels_right, "", label_size, side.labels_parallel, tick_size, s.manual_interval,
                  tick_interval, label_interval, s.title_color, false, clWhite, title_size, true, side.title,
                  side.plot_labels, !s.auto_decimals, decimals, true, s.tick_style, true);
  };
  const Rectangle_Type& f = frame;
  // The flag for labels on the right is seen along the bar's direction, and puts them outside the
  // map: west and east run upwards, so outside is left and then right; south and north run
  // eastwards, so outside is right and then left.
  bar(s.west, {f.X_Min, f.Y_Min}, {f.X_Min, f.Y_Max}, f.Y_Min, f.Y_Max, false, s.y_decimals, s.y_major, s.y_minor);
  bar(s.east, {f.X_Max, f.Y_Min}, {f.X_Max, f.Y_Max}, f.Y_Min, f.Y_Max, true, s.y_decimals, s.y_major, s.y_minor);
  bar(s.south, {f.X_Min, f.Y_Min}, {f.X_Max, f.Y_Min}, f.X_Min, f.X_Max, true, s.x_decimals, s.x_major, s.x_minor);
  bar(s.north, {f.X_Min, f.Y_Max}, {f.X_Max, f.Y_Max}, f.X_Min, f.X_Max, false, s.x_decimals, s.x_major, s.x_minor);

  if (s.plot_perimeter) {
    // Taken from the header after the bars are saved, not from the frame, then widened by half a
    // percent of the diagonal: 2.5 for a diagonal of 500.
    Rectangle_Type outer = Header().GetBounds();
    outer.X_Min -= diag / 200;
    outer.Y_Min -= diag / 200;
    outer.X_Max += diag / 200;
    outer.Y_Max += diag / 200;
    save_rectangle(outer_layer, s.perimeter_ltype, outer, false, clWhite, false, 1, Default_Line_g_object_annotation, 1, 100, true);
  }
}

void g_object::save_profile_and_section_annotation(const TPerimeter_Annotation_Options& o, double section_width,
                                                   const Rectangle_Type& rect, bool include_y_axis, double z_min,
                                                   double z_max, double title_y) {
  // Tests the caller's range, before the options may replace it below.
  if (z_min > z_max) return;
  // Needed before the extents are read for the bar positions and the diagonal.
  Update_Header();
  const TSCHeader7& header = Header();
  // With a Y axis the horizontal position is the distance along the section, from 0 to
  // section_width; otherwise it is the X coordinate itself.
  const double left = include_y_axis ? 0 : rect.X_Min;
  const double right = include_y_axis ? section_width : rect.X_Max;
  double xL, xR;
  // On an axis running left to right the elevation bars stand clear of both axis and content: left
  // 0 with content from -20 gives xL -20.
  if (left < right) {
    xL = std::min(left, header.X_Min);
    xR = std::max(right, header.x_max);
  } else {
    xL = std::min(left, header.x_max);
    xR = std::max(right, header.X_Min);
  }
  // Method 0 takes the project's elevations, method 1 keeps the caller's, and other values take
  // those in the options.
  if (o.DIMENSION_METHOD == 0) {
    Diagram_Project_Z(z_min, z_max);
  } else if (o.DIMENSION_METHOD != 1) {
    z_min = o.MINIMUM_ELEVATION;
    z_max = o.MAXIMUM_ELEVATION;
  }
  const double diag = std::hypot(header.x_max - header.X_Min, header.y_max - header.y_min);
  const double s = Diagram_Project_Size_2D() / 100;
  const double ve = o.VERTICAL_EXAGGERATION;
  const double title_size = o.TITLE_SIZE * s;
  const double v_label = o.VERTICAL_AXIS_LABEL_SIZE * s;
  const double h_label = o.HORIZONTAL_AXIS_LABEL_SIZE * s;
  const double v_tick = o.VERTICAL_AXIS_TICK_SIZE * s;
  const double v_caption = o.VERTICAL_AXES_CAPTION_SIZE * s;
  const double h_caption = o.HORIZONTAL_AXIS_CAPTION_SIZE * s;
  // Heights along y are divided by the exaggeration, which stretches them again on the page: a
  // tick of 50 at an exaggeration of 10 is 5 units of elevation. The exaggeration must therefore
  // not be zero.
  const double h_tick = s * o.HORIZONTAL_AXIS_TICK_SIZE / ve;
  // With z_min 100, h_label 40 and an exaggeration of 10 the first axis lies at 94.
  double yA = z_min - h_label * 1.5 / ve;

  if (o.PLOT_VERTICAL_AXES) {
    auto elevation_bar = [&](const std::string& layer, double x, bool labels_right) {
      save_scalebar(Layer_Number(layer), x, z_min, x, z_max, z_min, z_max, false, 0, diag, Default_Line_g_object_annotation, clBlack,
                    false, clWhite, labels_right, "", v_label, o.VERTICAL_AXIS_PARALLEL_LABELS, v_tick,
                    o.MANUAL_Y_INTERVALS, o.Y_TICK_INTERVAL, o.Y_LABEL_INTERVAL, clBlack, false, clWhite, v_caption,
                    o.CAPTION_PARALLEL, o.VERTICAL_AXES_CAPTION, true, o.MANUAL_VERTICAL_DECIMALS,
                    o.VERTICAL_DECIMALS, false, 2, true);
    };
    elevation_bar("Annotation.Left Elevation Bar", xL, false);
    elevation_bar("Annotation.Right Elevation Bar", xR, true);
  }
  if (o.PLOT_HORIZONTAL_AXIS) {
    auto axis = [&](const std::string& layer, double y, double v1, double v2, const std::string& end_caption) {
      // Both axes span the same left and right; only the values differ. A section 1000 long from X
      // 2000 to 2600 is labelled 2000 at 0 and 2600 at 1000.
      save_scalebar(Layer_Number(layer), left, y, right, y, v1, v2, false, 0, diag, Default_Line_g_object_annotation, clBlack, false,
                    clWhite, true, end_caption, h_label, o.HORIZONTAL_AXIS_PARALLEL_LABELS, h_tick,
                    o.MANUAL_X_INTERVALS, o.X_TICK_INTERVAL, o.X_LABEL_INTERVAL, clBlack, false, clWhite, h_caption,
                    true, "", true, o.MANUAL_HORIZONTAL_DECIMALS, o.HORIZONTAL_DECIMALS, false, 2, true);
    };
    // A section running due north has a single X, which gives no range to label.
    if (std::fabs(rect.X_Min - rect.X_Max) > 1e-7)
      axis("Annotation.X-Axis", yA, rect.X_Min, rect.X_Max, include_y_axis ? "X" : "");
    if (std::fabs(rect.Y_Min - rect.Y_Max) > 1e-7 && include_y_axis) {
      // Labels across the axis need more room than parallel ones. With h_label 40, h_tick 5 and an
      // exaggeration of 10 the Y axis moves down by 26 for parallel labels and by 35 otherwise;
      // h_tick already includes the division.
      const double g = o.HORIZONTAL_AXIS_PARALLEL_LABELS ? 1.5 * h_label : 1.5 * 2.5 * h_label;
      yA = yA - 4 * h_tick - g / ve;
      axis("Annotation.Y-Axis", yA, rect.Y_Min, rect.Y_Max, "Y");
    }
    // Placed from yA, so the caption sits below whichever axis position was set last.
    if (!o.HORIZONTAL_AXIS_CAPTION.empty())
      save_txt(Layer_Number("Annotation.Horizontal_Axis_Title"), (left + right) / 2,
               yA - 4 * h_tick - 1.5 * h_label / ve, 90, h_caption, 1, 0, clBlack, false, clWhite,
               o.HORIZONTAL_AXIS_CAPTION);
  }
  // The height comes from the caller; only the horizontal centre is worked out here.
  if (o.PLOT_TITLE && !o.TITLE.empty())
    save_txt(Layer_Number("Annotation.Title"), (left + right) / 2, title_y, 90, title_size, 1, 2, clBlack, false,
             clWhite, o.TITLE);
}
