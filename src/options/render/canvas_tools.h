#pragma once

#include <cstdint>
#include <string>

#include "core/drawing_attributes.h"
#include "core/records.h"

class QPainter;

// Draws the schematic previews of option dialogs (map borders, perimeter
// annotation) in world coordinates: lines, rectangles, filled panels,
// rotated text, grid lines and annotated axes. An element whose option is
// off is drawn in the fixed disabled line type, so that the user still sees
// where it would go.
//
// The vertical scale uses the canvas width, not its height: the previews
// lay out their fixed world coordinates for that scale, and a canvas wider
// than high stretches the preview vertically.
class TOvCanvasTools {
 public:
  enum ticks { ticks_none = 0, ticks_inside = 1, ticks_outside = 2, ticks_both = 3 };

  TOvCanvasTools();

  // Set by the owner before each redraw.
  QPainter* Canvas = nullptr;
  std::int32_t Canvas_Width = 0;
  std::int32_t Canvas_Height = 0;
  double x_min_global = 0, x_max_global = 0, y_min_global = 0, y_max_global = 0;
  double x_range = 0, y_range = 0;
  // Dotted, one pixel, silver.
  LType disabled_ltype;

  void Initialize(std::int32_t user_canvas_width, std::int32_t user_canvas_height, double user_x_min_global,
                  double user_x_max_global, double user_y_min_global, double user_y_max_global);

  std::int32_t x_local(double x) const;
  std::int32_t y_local(double y) const;
  double x_global(std::int32_t x) const;
  double y_global(std::int32_t y) const;

  // The whole clip area filled in the background colour, outlined in the
  // perimeter colour.
  void Clear(TColor background_color, TColor perimeter_color);
  void Line(const LType& line_type, double x1, double y1, double x2, double y2);
  // West, north, east, then south side.
  void Rectangle(const LType& rect_ltype, double x_min, double y_min, double x_max, double y_max);
  // Filled solid in the colour, outlined in black.
  void Panel(const xy_type& p0, const xy_type& p1, const xy_type& p2, const xy_type& p3, TColor panel_color);
  // Text with its top left corner at (x, y), turned by the angle: 0 is
  // ordinary text, -90 reads upward, 90 downward.
  void Text(TColor tcolor, double x, double y, double angle, const std::string& st);
  // Lines at y_min, y_min + spacing, ... up to y_max (at least one).
  void Horizontals(bool enabled, const LType& line_type, double x_min, double x_max, double y_min, double y_max,
                   double y_spacing);
  // Lines at x_min, x_min + spacing, ... up to x_max (at least one).
  void Verticals(bool enabled, const LType& line_type, double x_min, double x_max, double y_min, double y_max,
                 double x_spacing);

  // An axis line with minor and major ticks across it and labels (ten
  // times the position, whole numbers) at the inner major positions.
  void West_Axis(bool include_axis, const LType& axis_ltype, double minor_tick_width, double major_tick_width,
                 double x, double y_min, double y_max, double minor_spacing, double major_spacing, ticks tick_style,
                 bool include_labels, TColor label_color);
  void East_Axis(bool include_axis, const LType& axis_ltype, double minor_tick_width, double major_tick_width,
                 double x, double y_min, double y_max, double minor_spacing, double major_spacing, ticks tick_style,
                 bool include_labels, TColor label_color);
  void South_Axis(bool include_axis, const LType& axis_ltype, double minor_tick_width, double major_tick_width,
                  double y, double x_min, double x_max, double minor_spacing, double major_spacing, ticks tick_style,
                  bool include_labels, TColor label_color);
  void North_Axis(bool include_axis, const LType& axis_ltype, double minor_tick_width, double major_tick_width,
                  double y, double x_min, double x_max, double minor_spacing, double major_spacing, ticks tick_style,
                  bool include_labels, TColor label_color);

 private:
  enum class TSide { West, East, South, North };
  void axis(TSide side, bool include_axis, const LType& axis_ltype, double minor_tick_width, double major_tick_width,
            double at, double from, double to, double minor_spacing, double major_spacing, ticks tick_style,
            bool include_labels, TColor label_color);
  void tick(TSide side, const LType& line_type, double at, double position, double length, ticks tick_style);
  void set_pen(const LType& line_type);
};
