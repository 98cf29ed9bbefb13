/*
 * Builds a list of fence panels from a template layout over the area held in Outfo or from the
 * rows of the Fence table, then stores the list and draws the stored panels on an index map.
 * Layouts and table rows alike pass through add_panel, which does the snapping and the length
 * test. Save_Fence_Panels takes the list to the table. Fence_Map_Object::Process reads the table
 * and not the list, so a changed list shows on the map once it has been saved.
 */
#include "model_building/fence_engines/fence_panels.h"

#include <cmath>

#include "core/angles.h"
#include "core/composite_options.h"
#include "core/plane_geometry.h"
#include "core/run_messages.h"
#include "core/zardoz.h"
#include "database/dm.h"
#include "database/outfo.h"
#include "model_building/section_engines/section_index_map.h"
#include "plot2d/s2d_object.h"
#include "plot2d/sc_header7.h"

void ov_panel_object::add_panel(double x1, double y1, double x2, double y2, bool snap) {
  if (snap) {
    dm->ClosestPoint(x1, y1, true);
    dm->ClosestPoint(x2, y2, true);
  }
  // Length is tested after snapping because two ends that snap to one borehole collapse to a
  // point. Duplicates are not looked for: two panels that snap to the same pair of collars are
  // both kept.
  if (std::hypot(x2 - x1, y2 - y1) > 0) push_back({x1, y1, x2, y2});
}

void ov_panel_object::add_panels(TFencePanel layout, bool snap, const TPanel_Spacing& panel_spacing) {
  const double x_min = Outfo->X_Min, x_max = Outfo->X_Max, y_min = Outfo->Y_Min, y_max = Outfo->Y_Max;
  const double w = x_max - x_min, h = y_max - y_min;
  const double xc = (x_min + x_max) / 2, yc = (y_min + y_max) / 2;
  const bool fixed = panel_spacing.fixed;
  const std::int32_t counter = panel_spacing.counter;
  const double distance = panel_spacing.distance;
  // Fixed spacing puts counter - 1 gaps between the panels: an extent of 100 and a counter of 5
  // give 25. A counter of 1 or less gives 0, which the callers turn into no panels.
  auto spacing = [&](double extent, std::int32_t divisions) {
    if (!fixed) return distance;
    return divisions > 0 ? extent / divisions : 0.0;
  };
  switch (layout) {
    case fpNSBorders:
      add_panel(x_min, y_max, x_max, y_max, snap);
      add_panel(x_min, y_min, x_max, y_min, snap);
      break;
    case fpEWBorders:
      add_panel(x_min, y_min, x_min, y_max, snap);
      add_panel(x_max, y_min, x_max, y_max, snap);
      break;
    case fpCross:
      add_panel(x_min, yc, x_max, yc, snap);
      add_panel(xc, y_min, xc, y_max, snap);
      break;
    case fpDiagonal:
      add_panel(x_min, y_min, x_max, y_max, snap);
      add_panel(x_min, y_max, x_max, y_min, snap);
      break;
    case fpNS: {
      const double s = spacing(w, counter - 1);
      if (!(s > 0)) break;
      // The extra half spacing keeps rounding in the repeated addition from losing the panel on
      // x_max. From 0 to 100 with a spacing of 25, panels stand at 0, 25, 50, 75 and 100.
      for (double x = x_min; x <= x_max + s / 2; x += s) add_panel(x, y_min, x, y_max, snap);
      break;
    }
    case fpEW: {
      const double s = spacing(h, counter - 1);
      if (!(s > 0)) break;
      for (double y = y_min; y <= y_max; y += s) add_panel(x_min, y, x_max, y, snap);
      break;
    }
    case fpNE_SW:
    case fpNW_SE: {
      const xy_type start = layout == fpNE_SW ? xy_type{x_min, y_max} : xy_type{x_min, y_min};
      const xy_type end = layout == fpNE_SW ? xy_type{x_max, y_min} : xy_type{x_max, y_max};
      const double a = Azimuth_From_Delta(end.x - start.x, end.y - start.y);
      const double d_total = std::hypot(w, h);
      // Fixed panels lie between the two corners and not on them, hence counter + 1 parts: a
      // diagonal of 100 and a counter of 3 give 25, 50 and 75.
      const double s = fixed ? d_total / (counter + 1) : distance;
      if (!(s > 0)) break;
      for (double d = s; d < d_total; d += s) {
        double px = 0, py = 0, ax = 0, ay = 0, bx = 0, by = 0;
        Move_Along_Azimuth(px, py, start.x, start.y, a, d);
        // Going twice the diagonal to either side makes the line overshoot the area wherever it
        // crosses, so clipping decides where the panel ends.
        Move_Along_Azimuth(ax, ay, px, py, a - 90, 2 * d_total);
        Move_Along_Azimuth(bx, by, px, py, a + 90, 2 * d_total);
        double cx1 = ax, cy1 = ay, cx2 = bx, cy2 = by;
        bool visible = false, clipped = false;
        Clip_Segment_To_Rect(ax, ay, bx, by, x_min - 0.001 * w, y_min - 0.001 * h, x_max + 0.001 * w,
                             y_max + 0.001 * h, cx1, cy1, cx2, cy2, visible, clipped);
        if (visible) add_panel(cx1, cy1, cx2, cy2, snap);
      }
      break;
    }
    case fpConcentric: {
      const double dx = fixed ? (counter > 1 ? w / (counter - 1) : 0.0) : distance;
      const double dy = fixed ? (counter > 1 ? h / (counter - 1) : 0.0) : distance;
      if (!(dx > 0) || !(dy > 0)) break;
      // The innermost rectangle is one spacing across, and each step adds a spacing on every side:
      // a dx of 25 gives widths of 25, 75 and 125. The loop ends once all four sides have passed
      // the area.
      double x1 = xc - dx / 2, x2 = xc + dx / 2, y1 = yc - dy / 2, y2 = yc + dy / 2;
      while (x1 >= x_min || x2 <= x_max || y1 >= y_min || y2 <= y_max) {
        add_panel(x1, y1, x1, y2, snap);
        add_panel(x1, y2, x2, y2, snap);
        add_panel(x2, y2, x2, y1, snap);
        add_panel(x2, y1, x1, y1, snap);
        x1 -= dx, x2 += dx, y1 -= dy, y2 += dy;
      }
      break;
    }
  }
}

void ov_panel_object::load_from_fence_table(bool snap) {
  for (const xy_line_type& p : dm->ReadFence()) add_panel(p.x1, p.y1, p.x2, p.y2, snap);
}

bool Save_Fence_Panels(ov_panel_object& panels, bool warn, bool& truncated) {
  truncated = false;
  if (panels.empty()) {
    // An empty selection, not a failure: the user picks panels and saves again.
    Report_Run_Warning("No panels selected.");
    return false;
  }
  for (xy_line_type& p : panels) {
    double cx1 = p.x1, cy1 = p.y1, cx2 = p.x2, cy2 = p.y2;
    bool visible = false, clipped = false;
    Clip_Segment_To_Rect(p.x1, p.y1, p.x2, p.y2, Outfo->X_Min, Outfo->Y_Min, Outfo->X_Max, Outfo->Y_Max, cx1, cy1,
                         cx2, cy2, visible, clipped);
    if (!clipped) continue;
    truncated = true;
    // This changes the caller's list as well as what goes to the table.
    if (visible) p = {cx1, cy1, cx2, cy2};
  }
  // A routine note, as for a section: the panels are saved as cut, so a box
  // with "Halt (Terminate Program)" would say something had gone wrong.
  if (truncated && warn)
    Report_Run_Note("One or more fence panel endpoints outside the project area.\rPanels truncated accordingly.");
  dm->WriteFence(panels);
  return true;
}

Fence_Map_Object::Fence_Map_Object(const TDiagram_Options& options) {
  traverse_ltype = options.page.traverse_ltype;
  include_borehole_map = options.map.include_boreholes;
  Borehole_Map = options.map;
  include_map_border = options.map.include_perimeter_annotation;
}

// Defined here because unique_ptr needs the complete S2D_Object to delete it, and the header only
// declares that class.
Fence_Map_Object::~Fence_Map_Object() = default;

bool Fence_Map_Object::Process() {
  S2D = std::make_unique<S2D_Object>(scMap, true, "FENCE_MAP");
  for (const xy_line_type& p : dm->ReadFence()) S2D->Save_Line(0, traverse_ltype, p.x1, p.y1, p.x2, p.y2, true);
  if (include_borehole_map) Draw_Index_Borehole_Map(*S2D, "Location Map", Borehole_Map);
  if (include_map_border) S2D->save_perimeter_annotation("Map", Borehole_Map.border);
  return true;
}
