/*
 * Draws, picks, edits, measures and stores a line as a run of vertices, with a closing edge added
 * in several methods when the object is a polygon. A drag begins with StartMove or
 * StartHandleDrag, which copy the vertices in surface coordinates into the shared edit state. Move
 * and HandleDrag change only that preview, and EndMove or EndHandleDrag then change the real
 * vertices, end the edit and call Update.
 */
#include "plot2d/sc_line.h"

#include <cmath>
#include <limits>

#include "core/plane_geometry.h"
#include "plot2d/clip_orv.h"
#include "plot2d/gprime.h"
#include "plot2d/ov_reader.h"
#include "plot2d/ov_surface.h"
#include "plot2d/ov_writer.h"
#include "plot2d/plot_defaults.h"
#include "plot2d/plot_edit_dialogs.h"

void TSCLine::Draw(TOVSurface& surface) {
  if (Empty()) return;
  surface.plot_line(fLayer, static_cast<std::uint32_t>(Count()), Vertices(), fLineStyle, 0);
}

void TSCLine::DrawSelect(TOVSurface& surface, bool VtxMode) {
  if (!fVisible || Empty()) return;
  for (std::int32_t k = 0; k < Count(); ++k) DrawHandle(surface, Vertices()[k], k == 0, VtxMode);
}

bool TSCLine::Hit(double x, double y) {
  // Without a parent document the tolerance is zero. The bounds test, widened by the tolerance,
  // rejects far points before the segments are walked.
  const double d = Parent ? Parent->Hit_Distance : 0;
  if (!fVisible || x < fBounds.X_Min - d || x > fBounds.X_Max + d || y < fBounds.Y_Min - d || y > fBounds.Y_Max + d)
    return false;
  const xy_type p{x, y};
  const xy_type* v = Vertices();
  // The closing edge is not tested here; the polygon overrides Hit with an inside test.
  for (std::int32_t k = 0; k + 1 < Count(); ++k) {
    if (!Point_In_Segment_Extent(v[k], v[k + 1], p)) continue;
    // A zero-length segment is a point: the distance to it decides.
    const bool near = v[k].x == v[k + 1].x && v[k].y == v[k + 1].y ? std::hypot(x - v[k].x, y - v[k].y) <= d
                                                                   : Point_Near_Line(v[k], v[k + 1], p, d);
    if (near) return true;
  }
  return false;
}

std::int32_t TSCLine::SizeHit(double x, double y, const xy_type& HandleSz) {
  if (!fVisible) return -1;
  // HandleSz is a half size, reaching that far to either side of the vertex. Where handles
  // overlap, the lowest index wins.
  for (std::int32_t k = 0; k < Count(); ++k)
    if (std::fabs(Vertices()[k].x - x) <= HandleSz.x && std::fabs(Vertices()[k].y - y) <= HandleSz.y) return k;
  return -1;
}

TPlotCursor TSCLine::SetCursor(std::int32_t HandleIndex, TEditMode& EditMode) {
  if (HandleIndex >= 0 && HandleIndex < Count()) {
    EditMode = emHandle;
    return TPlotCursor::SizeAll;
  }
  // An index outside the vertices, such as the -1 from SizeHit, selects moving the whole object.
  EditMode = emMove;
  return TPlotCursor::Default;
}

void TSCLine::DeleteVertex(std::int32_t Index) {
  if (Index < 0 || Index >= Count() || Count() <= 2) return;
  xy_type* v = Vertices();
  // Closes the gap before the tail is cut: deleting index 1 of 4 copies vertex 2 to 1 and 3 to 2,
  // then truncates to 3.
  for (std::int32_t k = Index; k + 1 < Count(); ++k) v[k] = v[k + 1];
  Truncate_Vertices(Count() - 1);
}

std::int32_t TSCLine::DistanceFromVertex(const xy_type& xy, double& SqDistance) {
  // SqDistance is left unset in this case, so check the index first.
  if (Count() == 0) return -1;
  std::int32_t best = 0;
  double best_distance = std::numeric_limits<double>::max();
  for (std::int32_t k = 0; k < Count(); ++k) {
    const double dx = Vertices()[k].x - xy.x, dy = Vertices()[k].y - xy.y;
    const double d = dx * dx + dy * dy;
    // The strict comparison keeps the lowest index among equally near vertices.
    if (d < best_distance) {
      best_distance = d;
      best = k;
    }
  }
  SqDistance = best_distance;
  return best;
}

double TSCLine::SqDistanceFromLine(const xy_type& xy, xy_type& xy_line, std::int32_t& index1, std::int32_t& index2) {
  if (Count() <= 1) return -1;
  double best = std::numeric_limits<double>::max();
  const xy_type* v = Vertices();
  // A polygon has one more segment, and the modulo below wraps it: with 4 vertices the last one
  // runs from 3 to 0.
  const std::int32_t segments = Count() - 1 + (Closed_Outline() ? 1 : 0);
  for (std::int32_t k = 0; k < segments; ++k) {
    const std::int32_t next = (k + 1) % Count();
    xy_type foot;
    if (!Perpendicular_Foot_XY(v[k], v[next], xy, foot)) continue;
    // The result is a squared distance: from (3,4) to the segment (0,0)-(10,0) the foot is (3,0)
    // and s is 16.
    const double s = (foot.x - xy.x) * (foot.x - xy.x) + (foot.y - xy.y) * (foot.y - xy.y);
    if (s < best) {
      best = s;
      xy_line = foot;
      index1 = k;
      index2 = next;
    }
  }
  // If no segment has a foot within it, the result is -1 and xy_line and both indexes keep the
  // caller's values.
  return best == std::numeric_limits<double>::max() ? -1 : best;
}

bool TSCLine::Clip(TClipOrv& Clipper) {
  if (!TSCBase::Clip(Clipper) || Count() < 2) return false;
  // Only the first two vertices are passed on, so this version handles a single segment.
  return Clipper.LineClip(Vertices()[0], Vertices()[1]);
}

void TSCLine::StartMove(TOVSurface& surface) { StartHandleDrag(surface); }

void TSCLine::Move(TOVSurface& surface, std::int32_t x_offset, std::int32_t y_offset) {
  TEditFeedback& edit = Edit();
  // Draws the preview at its old place before the points change and again at the new one. Offsets
  // count from the start of the drag, not from the last call: for a start X of 100, offsets 5 and
  // then 8 give 105 and then 108.
  DrawRubberPolyline(surface, edit.MovePts);
  for (std::size_t k = 0; k < edit.MovePts.size() && k < edit.localPts.size(); ++k)
    edit.MovePts[k] = TPoint{edit.localPts[k].X + x_offset, edit.localPts[k].Y + y_offset};
  DrawRubberPolyline(surface, edit.MovePts);
}

void TSCLine::EndMove(double x_offset, double y_offset) {
  for (std::int32_t k = 0; k < Count(); ++k) {
    // The offsets are subtracted here, whereas Move adds its own: an x_offset of -5 takes a vertex
    // from 10 to 15.
    Vertices()[k].x -= x_offset;
    Vertices()[k].y -= y_offset;
  }
  End_Edit();
  Update(1);
}

void TSCLine::StartHandleDrag(TOVSurface& surface) {
  TEditFeedback& edit = Edit();
  edit.localPts.clear();
  for (std::int32_t k = 0; k < Count(); ++k)
    edit.localPts.push_back(TPoint{surface.x_local(Vertices()[k].x), surface.y_local(Vertices()[k].y)});
  // localPts stays as the fixed origin of the drag while MovePts follows the pointer, so both
  // start with the same size.
  edit.MovePts = edit.localPts;
  DrawRubberPolyline(surface, edit.localPts);
}

void TSCLine::Draw_Rubber_Neighbours(TOVSurface& surface, std::int32_t VtxIndex) {
  const std::vector<TPoint>& points = Edit().MovePts;
  const auto n = static_cast<std::int32_t>(points.size());
  if (VtxIndex < 0 || VtxIndex >= n) return;
  const TPoint& p = points[static_cast<std::size_t>(VtxIndex)];
  // Vertex 0 of a 4-point polygon gets the edges 3-0 and 0-1. With only two points the closing
  // edge would repeat the single segment, hence the test for more than two.
  if (VtxIndex > 0)
    DrawRubberLine(surface, points[static_cast<std::size_t>(VtxIndex - 1)], p);
  else if (Closed_Outline() && n > 2)
    DrawRubberLine(surface, points.back(), p);
  if (VtxIndex + 1 < n)
    DrawRubberLine(surface, p, points[static_cast<std::size_t>(VtxIndex + 1)]);
  else if (Closed_Outline() && n > 2)
    DrawRubberLine(surface, p, points.front());
}

void TSCLine::HandleDrag(TOVSurface& surface, std::int32_t x_incr, std::int32_t y_incr, std::int32_t VtxIndex) {
  TEditFeedback& edit = Edit();
  if (VtxIndex < 0 || VtxIndex >= static_cast<std::int32_t>(edit.MovePts.size())) return;
  // Draw_Rubber_Neighbours reads MovePts, so one call has to come before the point changes and one
  // after it.
  Draw_Rubber_Neighbours(surface, VtxIndex);
  const TPoint& start = edit.localPts[static_cast<std::size_t>(VtxIndex)];
  edit.MovePts[static_cast<std::size_t>(VtxIndex)] = TPoint{start.X + x_incr, start.Y + y_incr};
  Draw_Rubber_Neighbours(surface, VtxIndex);
}

void TSCLine::EndHandleDrag(double x_incr, double y_incr, std::int32_t VtxIndex) {
  // An index out of range changes no vertex, but the edit is still ended.
  if (VtxIndex >= 0 && VtxIndex < Count()) Vertices()[VtxIndex] = xy_type{x_incr, y_incr};
  End_Edit();
  Update(1);
}

bool TSCLine::EditOptions(std::vector<std::string> Layers) {
  IPlotEditDialogs* dialogs = Plot_Edit_Dialogs("line options dialog");
  // Returns false, without an update, when there is no dialog provider or the dialog reports no
  // change.
  if (!dialogs || !dialogs->Edit_Line(*this, Layers, GetLength())) return false;
  Update(1);
  return true;
}

void TSCLine::LoadProperty(TSCFlag flag, TOVReader& Reader) {
  if (flag == scLine)
    fLineStyle = Reader.ReadLType();
  else
    TSCBase::LoadProperty(flag, Reader);
}

bool TSCLine::Save(TOVWriter& Writer) {
  if (Count() <= 1 || !TSCBase::Save(Writer)) return false;
  Writer.SaveLType(scLine, fLineStyle);
  return true;
}

namespace {

// Line types are kept in the program-wide store when there is one.
TCustomDefaults& Line_Store(TCustomDefaults& passed) {
  // The store passed by the caller is used only when there is no program-wide one, for reading and
  // writing alike.
  TCustomDefaults* program = Program_Defaults();
  return program ? *program : passed;
}

}  // namespace

void TSCLine::GetDefaults(TCustomDefaults& store) {
  fLineStyle.SetLine(Line_Store(store).ReadString("TSCLine", "LineStyle", LType{}.AsString()));
}

void TSCLine::SetDefaults(TCustomDefaults& store) {
  Line_Store(store).WriteString("TSCLine", "LineStyle", fLineStyle.AsString());
}

void TSCLine::DrawRubberPolyline(TOVSurface& surface, const std::vector<TPoint>& points) {
  // Checks the object's own vertex count, not the size of the points passed in.
  if (Count() < 2) return;
  for (std::size_t k = 0; k + 1 < points.size(); ++k) DrawRubberLine(surface, points[k], points[k + 1]);
  if (Closed_Outline() && points.size() > 2) DrawRubberLine(surface, points.back(), points.front());
}

double TSCLine::GetLength() {
  double length = 0;
  const xy_type* v = Vertices();
  for (std::int32_t k = 0; k + 1 < Count(); ++k) length += std::hypot(v[k + 1].x - v[k].x, v[k + 1].y - v[k].y);
  // For (0,0), (3,0), (3,4) an open line gives 3 + 4 = 7 and a polygon 12. Two vertices are
  // excluded because their closing edge would count the same segment twice.
  if (Closed_Outline() && Count() > 2) length += std::hypot(v[0].x - v[Count() - 1].x, v[0].y - v[Count() - 1].y);
  return length;
}
