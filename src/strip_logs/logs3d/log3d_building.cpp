// The borehole loop of the 3D logs and the machinery every track uses:
// depth conversion, offsets from the path, the clipping box, column frames,
// interval cylinders and their labels; with the title, axis and depth bar.

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "platform/errors/ov_error.h"
#include "core/plane_geometry.h"
#include "core/text_conversions.h"
#include "core/zardoz.h"
#include "database/client_dataset.h"
#include "database/dm.h"
#include "strip_logs/logs3d/borehole_object_3d.h"
#include "strip_logs/logs3d/log3d_state.h"
#include "scene3d_output/writer/s3d_object.h"
#include "strip_logs/strip_log_rows.h"

namespace log3d_building {

// Keeps only the place; depth, azimuth and inclination are of no use to the scene writer.
xyz_type xyz(const TWormRec& p) { return {p.x, p.y, p.z}; }

// A loop over depths or distances whose step is not positive would never end.
bool usable_step(double step) { return std::isfinite(step) && step > 1E-9; }

}  // namespace log3d_building

// Constructor and destructor are defined here because the header only declares TBorehole, and a
// unique_ptr needs the complete type to destroy what it holds.
borehole_object_3d::borehole_object_3d() = default;
borehole_object_3d::~borehole_object_3d() = default;

// --- Clipping and geometry --------------------------------------------------

bool borehole_object_3d::clip_point(const TWormRec& pt) const {
  if (!clip) return true;
  return clip_x_min <= pt.x && pt.x <= clip_x_max && clip_y_min <= pt.y && pt.y <= clip_y_max &&
         clip_z_min <= pt.z && pt.z <= clip_z_max;
}

// Works in two steps, first in plan against the x and y bounds, then in elevation. Both measure
// their cuts along the uncut segment, so the results stay on one line. With clipping off the pair
// is still put in order.
bool borehole_object_3d::clip_interval(TWormRec& base, TWormRec& top, bool& Changed) const {
  if (base.z > top.z) std::swap(base, top);
  Changed = false;
  if (!clip) return true;
  // A cut end stays on the segment: on an inclined or deviated path an end
  // cut in plan keeps the elevation of that place, and one cut at a face
  // of the box moves in plan too, so that what is built from the cut ends
  // (bar centres, image corners) stays beside the path.
  const TWormRec from = base, to = top;
  // Sets the place at fraction t of the uncut segment, 0 being its lower and 1 its upper end. Only
  // the coordinates move: Depth keeps the value of the old end, which is why plot_interval looks
  // the depths up again from the elevations.
  auto along = [&](double t, TWormRec& p) {
    p.x = from.x + t * (to.x - from.x);
    p.y = from.y + t * (to.y - from.y);
    p.z = from.z + t * (to.z - from.z);
  };
  // Turns a cut place in plan back into a fraction of the segment, dividing by the longer of the
  // two plan extents for accuracy. From (0, 0) to (10, 2), a cut at (5, 1) gives 5 / 10 = 0.5. A
  // vertical segment has no plan extent and gives 0; when the last line is reached, dy is larger
  // than dx in size and so cannot be zero.
  auto plan_fraction = [&](double x, double y) {
    const double dx = to.x - from.x, dy = to.y - from.y;
    if (std::fabs(dx) >= std::fabs(dy)) return std::fabs(dx) > 0 ? (x - from.x) / dx : 0.0;
    return (y - from.y) / dy;
  };
  double cx1 = 0, cy1 = 0, cx2 = 0, cy2 = 0;
  bool visible = false, cut = false;
  Clip_Segment_To_Rect(base.x, base.y, top.x, top.y, clip_x_min, clip_y_min, clip_x_max, clip_y_max, cx1, cy1, cx2,
                       cy2, visible, cut);
  if (!visible) return false;
  if (cut) {
    // With ends at z -100 and 0 and a cut halfway in plan, the new end gets -100 + 0.5 * 100 =
    // -50.
    const double zb = from.z + plan_fraction(cx1, cy1) * (to.z - from.z);
    const double zt = from.z + plan_fraction(cx2, cy2) * (to.z - from.z);
    base = {cx1, cy1, zb, base.Depth, base.Azimuth, base.Inclination};
    top = {cx2, cy2, zt, top.Depth, top.Azimuth, top.Inclination};
    // The tests in elevation below count on base being the lower end.
    if (base.z > top.z) std::swap(base, top);
    Changed = true;
  }
  // A piece that merely touches the upper or lower face counts as outside, although clip_point
  // accepts a point there. Past this test, an end that needs cutting always has the other end on
  // the far side of that face, so rise is above zero in the divisions below.
  if (base.z >= clip_z_max || top.z <= clip_z_min) return false;
  const double rise = to.z - from.z;
  if (base.z < clip_z_min) {
    // With ends at -100 and 0 and a lower bound of -25, t is 75 / 100 = 0.75. Setting z afterwards
    // puts the end exactly on the face, free of rounding.
    along((clip_z_min - from.z) / rise, base);
    base.z = clip_z_min;
    Changed = true;
  }
  if (top.z > clip_z_max) {
    along((clip_z_max - from.z) / rise, top);
    top.z = clip_z_max;
    Changed = true;
  }
  return true;
}

// With clipping off this is simply the path at depth 0. Otherwise it steps down the path until a
// point lies within the elevation bounds. Only elevation is tested, so callers that care about x
// and y check them themselves, as plot_title and plot_column_frame do.
bool borehole_object_3d::collar_xyz(TWormRec& pt, const TWorm& worm) const {
  if (!clip) {
    worm.Depth_To_XYZ(0, pt);
    return true;
  }
  const double inc = worm.Increment();
  if (!log3d_building::usable_step(inc)) return false;
  for (double d = 0;; d += inc) {
    if (d > worm.TD()) return false;
    worm.Depth_To_XYZ(d, pt);
    // The search takes the path to lead downward: once below the box it gives up.
    if (pt.z < clip_z_min) return false;
    if (pt.z <= clip_z_max) {
      pt.z += inc;
      return true;
    }
  }
}

// Uses the path of the borehole in hand, so it may be called only while build_borehole holds one.
TWormRec borehole_object_3d::path_point(double depth) const {
  TWormRec p{0, 0, 0, 0, 0, -90};
  b->worm->Depth_To_XYZ(depth, p);
  return p;
}

TWormRec borehole_object_3d::moved(const TWormRec& from, double direction, double distance) const {
  TWormRec origin = from;
  // The direction replaces the path's azimuth, and an inclination of 0 keeps the move horizontal.
  // A negative distance goes the opposite way, which is how left edges and left labels are found.
  origin.Azimuth = direction;
  origin.Inclination = 0;
  TWormRec result = from;
  TWorm::Polar_To_Cartesian(origin, distance, result);
  return result;
}

// The result tells whether the point on the path is inside the box, not the moved one, so a column
// is shown or hidden together with the path beside it. The point is filled in either case.
bool borehole_object_3d::offset_point(const log_type& column, double depth, TWormRec& point) const {
  const TWormRec on_path = path_point(depth);
  const bool inside = clip_point(on_path);
  point = moved(on_path, column.offset_direction, column.offset_distance);
  return inside;
}

// The answer is kept per table in the borehole's own state, since the stickup belongs to the
// borehole and must not carry over to the next. A table without an entry gets 0, and as this is
// kept too, its message appears once per borehole and not for each row.
double borehole_object_3d::depths_measure_offset(const std::string& table) {
  const auto cached = b->offsets.find(table);
  if (cached != b->offsets.end()) return cached->second;
  double offset = 0;
  const auto item = depths_measure.find(Strip_Log_Key(table));
  if (item == depths_measure.end())
    Zardoz_Show_Line_Fmt("No 'DepthsMeasure' found for '%s'", table.c_str());
  else if (item->second != 0)
    offset = b->worm->Stickup();
  b->offsets[table] = offset;
  return offset;
}

// Converts to output units first and then takes off the offset, which is already in those units. A
// stored 10 with a conversion of 2 and a stickup of 1 gives 19; for a table whose measure is 0 it
// stays 20.
double borehole_object_3d::table_depth(double stored, const std::string& table) {
  return stored * b->z_conversion - depths_measure_offset(table);
}

// --- Lines along and across the path -----------------------------------------

void borehole_object_3d::plot_path_polyline(pugi::xml_node parent, const LType& line_type, double distance,
                                            double direction) {
  const TWorm& worm = *b->worm;
  if (worm.TD() == 0) return;
  const double inc = worm.Increment();
  if (!log3d_building::usable_step(inc)) return;
  pugi::xml_node line = S3D->polyline(parent, "Polyline", line_type);
  int written = 0;
  for (double d = 0; d <= worm.TD();) {
    TWormRec p = path_point(d);
    if (std::fabs(distance) > 1E-7) p = moved(p, direction, distance);
    // Here the moved point is tested, whereas plot_horizontal_line and the depth ticks test the
    // point on the path.
    if (clip_point(p)) {
      S3D->vertex(line, log3d_building::xyz(p));
      ++written;
    }
    double next = d + inc;
    // A path shorter than one step would get a single vertex and no line. With a depth of 5 and a
    // step of 10, the vertex at 0 is followed by one at 5 instead of the loop ending at 10. Once d
    // equals the total depth this no longer applies, so the loop ends.
    if (written == 1 && next > worm.TD() && d < worm.TD()) next = worm.TD();
    d = next;
  }
}

void borehole_object_3d::plot_horizontal_line(pugi::xml_node parent, const log_type& column,
                                              const LType& line_type, double depth) {
  const TWormRec on_path = path_point(depth);
  // The line is drawn whole or not at all, by its place on the path; its ends are not cut at the
  // box.
  if (clip && !clip_point(on_path)) return;
  pugi::xml_node lines =
      S3D->lines_start(parent, "Horizontal Line", line_type.color, line_type.width, static_cast<int>(line_type.style));
  // A column 5 from the path with radius 2 gets a line from 3 to 7, measured in the column's
  // direction.
  S3D->lines_add(lines,
                 log3d_building::xyz(moved(on_path, column.offset_direction, column.offset_distance - column.radius)),
                 log3d_building::xyz(moved(on_path, column.offset_direction, column.offset_distance + column.radius)));
}

// Draws what surrounds a column's data: axis, title, dividers and border, each under its own
// switch. The two flags let a caller leave out borders and vertical dividers whatever the design
// says, as the depth bar does.
void borehole_object_3d::plot_column_frame(pugi::xml_node parent, const log_type& column, bool with_borders,
                                           bool with_vertical_dividers) {
  using namespace log3d_building;
  const TWorm& worm = *b->worm;
  if (plot_column_axes)
    plot_path_polyline(parent, LType{psSolid, 1, column_axis_color}, column.offset_distance, column.offset_direction);
  if (!column.column_title.empty()) {
    TWormRec top{};
    if (collar_xyz(top, worm)) {
      const TWormRec anchor = moved(top, column.offset_direction, column.offset_distance);
      // Elevation is left out because collar_xyz has already dealt with it; the move to the column
      // may still have carried the title out of the box in plan.
      const bool outside = clip && (anchor.x < clip_x_min || anchor.x > clip_x_max || anchor.y < clip_y_min ||
                                    anchor.y > clip_y_max);
      if (!outside) {
        TWormRec title = anchor;
        title.z += column_title_offset;
        S3D->lab(S3D->group(parent, "Column Title"), xyz(anchor), xyz(title), column.column_title, column_title_font,
                 plot_column_title_leaders);
      }
    }
  }
  // The first divider stands at depth 0 and none at the total depth, where the border draws its
  // own closing line. An unusable spacing would keep the loop from ending, hence the test.
  if (plot_horizontal_dividers && usable_step(major_depth_spacing))
    for (double d = 0; d < worm.TD(); d += major_depth_spacing)
      plot_horizontal_line(parent, column, horizontal_divider_ltype, d);
  if (with_vertical_dividers && plot_vertical_dividers && vertical_divider_subdivisions > 0) {
    pugi::xml_node group = S3D->group(parent, "Vertical Dividers");
    // Radius 2 and 4 subdivisions give a step of 1 and so five lines, both edges included.
    const double step = 2 * column.radius / vertical_divider_subdivisions;
    // Half a step of slack keeps the line on the right edge when the summed steps end slightly
    // past it through rounding.
    if (usable_step(step))
      for (double o = column.left; o <= column.right + step / 2; o += step)
        plot_path_polyline(group, vertical_divider_ltype, o, column.offset_direction);
  }
  if (with_borders && plot_column_borders) {
    pugi::xml_node group = S3D->group(parent, "Border");
    plot_path_polyline(group, column_border_line_type, column.offset_distance - column.radius,
                       column.offset_direction);
    plot_path_polyline(group, column_border_line_type, column.offset_distance + column.radius,
                       column.offset_direction);
    // The horizontal lines at the collar and at the total depth close the outline between the two
    // side lines.
    plot_horizontal_line(group, column, column_border_line_type, 0);
    plot_horizontal_line(group, column, column_border_line_type, worm.TD());
  }
}

// --- Intervals and labels ----------------------------------------------------

void borehole_object_3d::plot_interval(pugi::xml_node parent, const log_type& column, double top, double base,
                                       TColor colour, double radius, bool in_list, bool label,
                                       const std::string& text, int label_position, bool capped) {
  using namespace log3d_building;
  const TWorm& worm = *b->worm;
  // Intervals thinner than 0.001 are left out altogether, label included.
  if (std::fabs(base - top) < 0.001) return;
  // The interval is cut in space on the path itself, not on the moved column, and then turned back
  // into depths, since the pieces and the label below are placed by depth.
  if (clip) {
    TWormRec lower = path_point(base), upper = path_point(top);
    bool changed = false;
    if (!clip_interval(lower, upper, changed)) return;
    if (changed) {
      // The cut ends are found again as depths along the path.
      const double d_upper = worm.Elevation_To_Depth(upper.z), d_lower = worm.Elevation_To_Depth(lower.z);
      // Keeps the order the caller gave. Normally top is the smaller depth and takes the upper
      // end; for an interval given upside down it takes the lower one.
      if (top <= base) {
        top = d_upper;
        base = d_lower;
      } else {
        top = d_lower;
        base = d_upper;
      }
    }
  }
  // Comes before the radius test, so a column of radius 0 still shows its labels. Side 1 starts
  // the leader at the column's centre.
  if (label) plot_interval_label(parent, column, 1, text, top, base, label_position);
  if (radius == 0) return;
  double d1 = std::min(top, base), d2 = std::max(top, base);
  // The results of offset_point can be ignored: the interval has already been cut to the box.
  auto segment = [&](double from, double to) {
    TWormRec p1{}, p2{};
    offset_point(column, from, p1);
    offset_point(column, to, p2);
    // A surveyed path ends at its last station: every piece below it
    // collapses onto that one point, and a cylinder without length (named
    // after depths it does not show) would only mislead.
    if (std::hypot(p2.x - p1.x, p2.y - p1.y, p2.z - p1.z) < 1E-9) return;
    // For a list, parent must be a node begun with cylinders_start, and the pieces share it.
    // Otherwise each piece becomes a cylinder of its own, named after its depths, and only then
    // does capped matter.
    if (in_list)
      S3D->cylinders_add(parent, colour, xyz(p1), xyz(p2), radius);
    else
      S3D->cylinder(parent, Real_To_Text(6, from) + " - " + Real_To_Text(6, to), capped, colour, xyz(p1), xyz(p2),
                    radius);
  };
  const double inc = worm.Increment();
  // A deviated path bends, so the interval follows it in steps: 0 to 25 with a step of 10 becomes
  // 0 - 10, 10 - 20 and 20 - 25. Other paths need only one cylinder.
  if (worm.Orientation() == otDeviated && usable_step(inc)) {
    for (double from = d1; from < d2; from += inc) segment(from, std::min(from + inc, d2));
  } else {
    segment(top, base);
  }
}

void borehole_object_3d::plot_interval_label(pugi::xml_node parent, const log_type& column, int side,
                                             const std::string& text, double top, double base, int label_position) {
  using namespace log3d_building;
  // The cut only decides whether the label appears; the depths passed in are used as they are.
  // plot_interval therefore hands over depths it has already cut.
  if (clip) {
    TWormRec lower = path_point(base), upper = path_point(top);
    bool changed = false;
    if (!clip_interval(lower, upper, changed)) return;
  }
  // Position 2 is the middle, 3 the base, and other values the top: for 10 to 30 that is 20, 30
  // and 10.
  const double depth = label_position == 2 ? (top + base) / 2 : label_position == 3 ? base : top;
  const TWormRec C = moved(path_point(depth), column.offset_direction, column.offset_distance);
  const double r = column.radius, e = entity_label_offset;
  TWormRec anchor = C, at = C;
  // Side 0 puts the text beyond the left edge, side 2 beyond the right. With radius 2 and an
  // offset of 1, the leader runs from -2 to -3 or from 2 to 3 around the column's centre; the
  // default case runs from 0 to 3.
  switch (side) {
    case 0:
      anchor = moved(C, column.offset_direction, -r);
      at = moved(C, column.offset_direction, -r - e);
      break;
    case 2:
      anchor = moved(C, column.offset_direction, r);
      at = moved(C, column.offset_direction, r + e);
      break;
    default: at = moved(C, column.offset_direction, r + e); break;
  }
  S3D->lab(parent, xyz(anchor), xyz(at), text, entity_label_font, entity_label_plot_leaders);
}

// --- Title, axis and depth bar -------------------------------------------------

void borehole_object_3d::plot_title(pugi::xml_node parent) {
  const TWorm& worm = *b->worm;
  TWormRec top{};
  if (!collar_xyz(top, worm)) return;
  TWormRec at = top;
  // Takes the drop from the collar's elevation to the top of the visible part as a depth and
  // places the title over the path there.
  if (clip) at = path_point(std::fabs(b->project_z - top.z));
  // With a project size of 1000 the automatic raise is 10. If column titles stand 15 above their
  // columns, 10 is not enough and the title goes to 10 + 15 = 25.
  double raise = title_auto_offset ? 0.01 * vertical_diagonal : title_vertical_offset;
  // Column titles stand column_title_offset above their columns' tops, and
  // the title's text starts at the path as theirs start at their columns: a
  // title at their height or below would be written over them (over the
  // lithology's, which stands on the path, exactly). It goes above them.
  if (raise <= column_title_offset && any_column_title()) raise += column_title_offset;
  at.z += raise;
  // Only the plan is tested, as the raise may well lift the title above the top of the box.
  if (clip && (at.x < clip_x_min || at.x > clip_x_max || at.y < clip_y_min || at.y > clip_y_max)) return;
  S3D->lab(parent, log3d_building::xyz(at), log3d_building::xyz(at), b->name, title_font, true);
}

bool borehole_object_3d::any_column_title() const {
  // Columns that exist once; the tracks that come in fours are checked in the loop below. A new
  // column has to be added here, or its title would not push the borehole title upward.
  const log_type* single[] = {&depthbar, &lith,    &strat,  &construction, &fractures, &aquifers,
                              &vectors,  &colors,  &bitmaps, &patterns,    &symbols};
  auto titled = [](const log_type& c) { return c.include && !c.column_title.empty(); };
  for (const log_type* c : single)
    if (titled(*c)) return true;
  for (int n = 0; n < 4; ++n)
    if (titled(idata[n]) || titled(tdata[n]) || titled(pdata[n])) return true;
  return false;
}

void borehole_object_3d::plot_axis(pugi::xml_node parent) {
  const TWorm& worm = *b->worm;
  const TColor colour = axis_color_style == 1 ? b->color : axis_color;
  if (axis_polyline) {
    plot_path_polyline(S3D->group(parent, "Axis"), LType{psSolid, axis_thickness, colour}, 0, 0);
    return;
  }
  pugi::xml_node tubes = S3D->cylinders_start(parent, "Axis", true);
  const double inc = worm.Increment();
  if (!log3d_building::usable_step(inc)) return;
  const double radius = axis_radius_style == 1 ? axis_radius_in_map_units : axis_radius;
  TWormRec previous = path_point(0);
  // The tolerance lets in a last step that rounding has carried just past the total depth, and min
  // then holds it at that depth.
  for (double d = inc; d <= worm.TD() + 1E-9; d += inc) {
    const TWormRec current = path_point(std::min(d, worm.TD()));
    // The lower end of each tube decides whether it is drawn.
    if (!clip || clip_point(current))
      S3D->cylinders_add(tubes, colour, log3d_building::xyz(previous), log3d_building::xyz(current), radius);
    // Moves on even when the tube was left out, so that the next one starts at its own upper end
    // and does not bridge the gap.
    previous = current;
  }
}

void borehole_object_3d::plot_depth_bar(pugi::xml_node parent) {
  using namespace log3d_building;
  const TWorm& worm = *b->worm;
  plot_column_frame(parent, depthbar, false, false);
  pugi::xml_node group = S3D->group(parent, "Depth Bar");
  const double o = depthbar.offset_distance, a = depthbar.offset_direction;
  plot_path_polyline(group, LType{psSolid, 1, clBlack}, o + major_tick_right, a);
  // left and right are measured from the column's offset distance, not from the path. The list is
  // started before the spacing is tested, so an unusable spacing leaves it empty.
  auto ticks = [&](const char* name, int width, double spacing, double left, double right) {
    pugi::xml_node lines = S3D->lines_start(group, name, clBlack, width, psSolid);
    if (!usable_step(spacing)) return;
    for (double d = 0; d <= worm.TD(); d += spacing) {
      const TWormRec p = path_point(d);
      if (!clip_point(p)) continue;
      S3D->lines_add(lines, xyz(moved(p, a, o + left)), xyz(moved(p, a, o + right)));
    }
  };
  // Minor ticks are also drawn at depths that carry a major one; the major ticks, written
  // afterwards with width 2, cover the same place.
  ticks("Ticks", 1, minor_depth_spacing, minor_tick_left, minor_tick_right);
  ticks("Ticks", 2, major_depth_spacing, major_tick_left, major_tick_right);
  pugi::xml_node labels = S3D->labs_start(group, "Depth Labels", depth_labels_font, false);
  if (!usable_step(major_depth_spacing)) return;
  for (double d = 0; d <= worm.TD(); d += major_depth_spacing) {
    const TWormRec p = path_point(d);
    if (!clip_point(p)) continue;
    // Labels are placed from the left end of the major ticks, so changing the tick width moves
    // them too.
    const xyz_type at = xyz(moved(p, a, o + major_tick_left + depth_labels_offset));
    S3D->labs_add(labels, Real_To_Text(0, d), at, at);
  }
}

// --- The borehole loop -----------------------------------------------------------

void borehole_object_3d::build_borehole(pugi::xml_node parent) {
  // Works on the row where Location stands and never moves it; the loop in plot_logs does that.
  TClientDataSet& row = *Location;
  b = std::make_unique<TBorehole>();
  b->bh_id = static_cast<std::int32_t>(row.FieldByName("BhId").AsInteger());
  b->name = row.FieldByName("Name").AsString();
  // Both columns may be missing from a caller's list or be null; the borehole then keeps the
  // starting values of TBorehole.
  if (TField* f = row.FindField("Color"); f && !f->IsNull()) b->color = static_cast<TColor>(f->AsInteger());
  if (TField* f = row.FindField("ProjectZ"); f && !f->IsNull()) b->project_z = f->AsFloat();
  b->worm = dm->GetAnOutputWorm(b->z_conversion, b->bh_id, -1);
  // Without a path there is nothing to place, so not even a group is written. The drawing methods
  // use b->worm without testing it and rely on this exit.
  if (!b->worm) {
    b.reset();
    return;
  }
  Zardoz_Show_Line("Creating \"" + b->name + "\" log diagram ...");
  pugi::xml_node group = S3D->group(parent, b->name);
  if (include_titles) plot_title(group);
  if (depthbar.include) plot_depth_bar(group);
  if (include_log_axes) plot_axis(group);
  if (lith.include) plot_lithology(group);
  if (strat.include) plot_stratigraphy(group);
  if (construction.include) plot_construction(group);
  for (int n = 0; n < 4; ++n)
    if (idata[n].include) plot_idata(group, "I-Data #" + std::to_string(n + 1), idata[n], idat[n], false);
  for (int n = 0; n < 4; ++n)
    if (tdata[n].include) plot_idata(group, "T-Data #" + std::to_string(n + 1), tdata[n], tdat[n], true);
  for (int n = 0; n < 4; ++n)
    if (pdata[n].include) plot_pdata(group, "P-Data #" + std::to_string(n + 1), pdata[n], pdat[n]);
  if (fractures.include) plot_fractures(group);
  if (aquifers.include) plot_aquifers(group);
  if (vectors.include) plot_vectors(group);
  if (colors.include) plot_colors(group);
  if (bitmaps.include) plot_bitmaps(group);
  if (patterns.include) plot_patterns(group);
  if (symbols.include) plot_symbols(group);
  // Drops the path and the cached depth offsets, so nothing of this borehole reaches the next.
  b.reset();
}

void borehole_object_3d::plot_logs(pugi::xml_node pElem, int list_type, const std::string& group_name) {
  if (list_type != 1 && list_type != 2) return;
  // This error and the next are thrown outside the try block, so they go to the caller and not
  // into an error box.
  if (!S3D) throw EOvError("The 3D logs have no scene to be written into.");
  if (!dm) throw EOvError("The 3D logs need an open project database.");
  std::unique_ptr<TClientDataSet> own_rows;
  // Owns the list opened here, while Location merely points to it; a list supplied by the caller
  // is never freed.
  if (!Location) {
    own_rows = dm->BoreHoleData(false, "", "");
    Location = own_rows.get();
  }
  // Read once for the whole run, as depths_measure_offset consults it for every borehole.
  depths_measure = Strip_Log_Depths_Measure();
  try {
    if (list_type == 1) {
      for (Location->First(); !Location->Eof(); Location->Next()) {
        // Borehole names compare as the database compares them: ignoring case.
        if (Strip_Log_Key(Location->FieldByName("Name").AsString()) != Strip_Log_Key(group_name)) continue;
        build_borehole(pElem);
        break;
      }
    } else {
      // The group is written even when no row turns out to be enabled.
      pugi::xml_node group = S3D->group(pElem, group_name);
      const int total = Location->RecordCount();
      int done = 0;
      for (Location->First(); !Location->Eof(); Location->Next()) {
        // Disabled rows count as well, in keeping with the total, which is the number of all
        // records.
        Zardoz_Progress(done++, total);
        // Many boreholes take a while: a cancel stops before the next one
        // (before its path is brought up to date, which would take the
        // cancel for itself) and keeps the logs written so far.
        if (Zardoz_Cancelled) {
          Zardoz_Show_Aborted();
          break;
        }
        TField* enabled = Location->FindField("Enabled");
        // A list without an Enabled column counts as fully enabled.
        if (enabled && !enabled->AsBoolean()) continue;
        build_borehole(group);
      }
    }
  } catch (const EOvError& e) {
    Zardoz_Error(e.what());
  }
  // build_borehole clears this itself when it finishes; here it matters after an error that broke
  // off in the middle of a borehole.
  b.reset();
  depths_measure.clear();
  // The list dies with this call, so the pointer must not outlive it. The next run then opens a
  // fresh one, while a caller's list stays set.
  if (own_rows) Location = nullptr;
}

bool Write_3D_Logs(s3d_object& scene, pugi::xml_node parent, const std::string& group_name,
                   const TLog3D_Options& design, TClientDataSet* boreholes) {
  borehole_object_3d logs;
  if (!logs.Initialize(design)) return false;
  logs.S3D = &scene;
  logs.Location = boreholes;
  logs.plot_logs(parent, 2, group_name);
  // Says only that the design was usable. Errors during drawing have been shown by plot_logs and
  // do not change the result.
  return true;
}
