#pragma once

#include "core/drawing_attributes.h"
#include "plot2d/sc_base.h"

// A straight line between its two vertices, and the base of the arrow, the
// polyline, the polygon and the scale bar: line hit testing, vertex
// picking and dragging, snapping distances, clipping and the line type.
class TSCLine : public TSCBase {
 public:
  TSCLine() : TSCBase(TSCKind::Line) {}

  // The pen of the line (all zero until a builder, the reader or the
  // defaults set it).
  LType fLineStyle{psSolid, 0, 0};

  void Draw(TOVSurface& surface) override;
  // A handle on every vertex, the first one highlighted.
  void DrawSelect(TOVSurface& surface, bool VtxMode) override;
  // Within the document's hit distance of a segment, and within the
  // segment's own extent (no tolerance along it).
  bool Hit(double x, double y) override;
  // The first vertex under the point.
  std::int32_t SizeHit(double x, double y, const xy_type& HandleSz) override;
  TPlotCursor SetCursor(std::int32_t HandleIndex, TEditMode& EditMode) override;
  // Keeps at least two vertices.
  void DeleteVertex(std::int32_t Index) override;
  std::int32_t DistanceFromVertex(const xy_type& xy, double& SqDistance) override;
  // The nearest foot of a perpendicular that falls within a segment.
  double SqDistanceFromLine(const xy_type& xy, xy_type& xy_line, std::int32_t& index1, std::int32_t& index2) override;
  bool Clip(TClipOrv& Clipper) override;
  void StartMove(TOVSurface& surface) override;
  void Move(TOVSurface& surface, std::int32_t x_offset, std::int32_t y_offset) override;
  void EndMove(double x_offset, double y_offset) override;
  void StartHandleDrag(TOVSurface& surface) override;
  void HandleDrag(TOVSurface& surface, std::int32_t x_incr, std::int32_t y_incr, std::int32_t VtxIndex) override;
  // The vertex goes to (x_incr, y_incr): the viewer passes its new position.
  void EndHandleDrag(double x_incr, double y_incr, std::int32_t VtxIndex) override;
  bool EditOptions(std::vector<std::string> Layers) override;
  void LoadProperty(TSCFlag flag, TOVReader& Reader) override;
  // Nothing is written for fewer than two vertices.
  bool Save(TOVWriter& Writer) override;
  void GetDefaults(TCustomDefaults& store) override;
  void SetDefaults(TCustomDefaults& store) override;

  virtual void DrawRubberPolyline(TOVSurface& surface, const std::vector<TPoint>& points);
  virtual double GetLength();

 protected:
  explicit TSCLine(TSCKind kind) : TSCBase(kind) {}
  // The polygon's outline also runs from the last vertex back to the first.
  bool Closed_Outline() const { return Kind() == TSCKind::Polyfill; }
  // The rubber segments next to a vertex.
  void Draw_Rubber_Neighbours(TOVSurface& surface, std::int32_t VtxIndex);
};
