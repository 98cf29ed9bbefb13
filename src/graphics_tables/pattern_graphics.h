#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/records.h"
#include "graphics_tables/canvas.h"

namespace pugi {
class xml_node;
}

class TPattern;
class TOvCanvas;

// The elements of a fill pattern: polylines, polygons, ellipses and
// rectangles with integer vertices in design units (y up; the designer's
// square is 1500 x 1500). Each element belongs to a pattern (its Owner),
// whose foreground colour, line factor and canvas it draws with.

using TPoints = std::vector<TPoint>;

enum TGx : std::uint8_t { gxLine, gxCircle, gxRect, gxPoly };

class TBaseGraphic {
 public:
  explicit TBaseGraphic(TPattern* AnOwner);
  virtual ~TBaseGraphic() = default;
  TBaseGraphic& operator=(const TBaseGraphic&) = delete;

  // A deep copy with the same owner (not added to it): for undo and for the
  // clipboard of the designer.
  virtual std::unique_ptr<TBaseGraphic> Clone() const = 0;

  TGx gType = gxLine;
  TPattern* Owner = nullptr;
  std::int32_t LineWidth = 1;
  TBrushStyle FillStyle = bsClear;
  // Largest x and y of the element's own vertices.
  TPoint Size{0, 0};
  // The vertex or corner found by the last Hit.
  std::int32_t SelectVtx = 0;

  bool Selected() const { return FSelected; }
  void SetSelected(bool value) { FSelected = value; }

  std::int32_t VCount() const { return static_cast<std::int32_t>(FVertices.size()); }
  TPoint GetVertices(std::int32_t index) const { return FVertices.at(static_cast<std::size_t>(index)); }
  // Replaces a vertex and raises the sizes to it.
  void SetVertices(std::int32_t index, TPoint point);
  const TPoints& VertexArray() const { return FVertices; }

  // Appends a vertex, raises the sizes, returns its index.
  std::int32_t AddPoint(TPoint xy);
  // Inserts or removes a vertex (editing); the sizes are recomputed.
  void InsertPoint(std::int32_t index, TPoint xy);
  void DeletePoint(std::int32_t index);
  // Raises Size, and the owner's Size, to at least xy in each coordinate.
  void UpdateSize(TPoint xy);
  // Shifts every vertex; Size restarts from (0, 0) and grows with them.
  void Move(std::int32_t dx, std::int32_t dy);
  // The vertex nearest to (x, y) by squared distance (the first of equal
  // ones), or -1 when there is none or it lies farther than MaxDist.
  std::int32_t FindPoint(std::int32_t x, std::int32_t y, std::int32_t MaxDist) const;
  // Left = least x, Right = largest x, Top = largest y, Bottom = least y;
  // (-1, -1, -1, -1) without vertices.
  TRect GetBoundsRect() const;
  // True when a corner of either rectangle (y up, edges included) lies in
  // the other.
  static bool RectIntersect(const TRect& r1, const TRect& r2);

  // Draws the selection handles of the scaled vertices.
  virtual void DrawSelection(TOvCanvas& canvas, const TPoints& scaled) const;
  // Handle test in design units: positive for a handle, 0 for the body, -1
  // for a miss.
  virtual std::int32_t Hit(std::int32_t x, std::int32_t y) = 0;
  // Whether the element meets a query rectangle (y up); a rectangle with
  // Left = Right and Top = Bottom is a point query.
  virtual bool InsideRect(const TRect& r) const = 0;
  // Moves the handle of the last Hit by (dx, dy).
  virtual void Resize(std::int32_t dx, std::int32_t dy, bool Snap) = 0;
  // Draws into the tile r (Left, Top: position; Right: tile width; Bottom:
  // tile bottom) on the owner's canvas.
  virtual void Draw(const TRect& r, bool Designer) = 0;
  // Reads the element's children; false when fewer than 2 vertices were read.
  virtual bool Load(const pugi::xml_node& snode);
  // Appends the element as a child of snode.
  virtual bool Save(pugi::xml_node& snode) const = 0;
  // The name of the element in pattern files.
  virtual const char* Xml_Name() const = 0;

 protected:
  TBaseGraphic(const TBaseGraphic&) = default;
  void Recompute_Size();
  // Pen and brush of the owner for drawing this element; false when the
  // owner has no canvas.
  TOvCanvas* Prepare_Canvas(bool with_brush) const;
  void Save_Vertices(pugi::xml_node& node) const;

  TPoints FVertices;
  bool FSelected = false;
};

class TPatLine : public TBaseGraphic {
 public:
  explicit TPatLine(TPattern* AnOwner);
  std::unique_ptr<TBaseGraphic> Clone() const override;

  std::int32_t SegCnt = 0;
  TPoint LastDesignPt{0, 0};
  bool CatMull = false;

  void DrawSelection(TOvCanvas& canvas, const TPoints& scaled) const override;
  std::int32_t Hit(std::int32_t x, std::int32_t y) override;
  bool InsideRect(const TRect& r) const override;
  void Resize(std::int32_t dx, std::int32_t dy, bool Snap) override;
  void Draw(const TRect& r, bool Designer) override;
  bool Load(const pugi::xml_node& snode) override;
  bool Save(pugi::xml_node& snode) const override;
  const char* Xml_Name() const override { return "LINE"; }

  // Draws the smoothed figure of the scaled vertices.
  virtual void DrawCatmull(TOvCanvas& canvas, const TPoints& scaled);
  // The smoothed outline in design units, for exports.
  virtual TPoints CalculateCatmull() const;

 protected:
  TPatLine(const TPatLine&) = default;
};

class TPatPoly : public TPatLine {
 public:
  explicit TPatPoly(TPattern* AnOwner);
  std::unique_ptr<TBaseGraphic> Clone() const override;

  TPoint FirstDesignPt{0, 0};

  bool InsideRect(const TRect& r) const override;
  void Draw(const TRect& r, bool Designer) override;
  bool Load(const pugi::xml_node& snode) override;
  bool Save(pugi::xml_node& snode) const override;
  const char* Xml_Name() const override { return "POLY"; }
  void DrawCatmull(TOvCanvas& canvas, const TPoints& scaled) override;
  TPoints CalculateCatmull() const override;

 protected:
  TPatPoly(const TPatPoly&) = default;
};

class TPatCircle : public TBaseGraphic {
 public:
  explicit TPatCircle(TPattern* AnOwner);
  std::unique_ptr<TBaseGraphic> Clone() const override;

  void DrawSelection(TOvCanvas& canvas, const TPoints& scaled) const override;
  std::int32_t Hit(std::int32_t x, std::int32_t y) override;
  bool InsideRect(const TRect& r) const override;
  void Resize(std::int32_t dx, std::int32_t dy, bool Snap) override;
  void Draw(const TRect& r, bool Designer) override;
  bool Load(const pugi::xml_node& snode) override;
  bool Save(pugi::xml_node& snode) const override;
  const char* Xml_Name() const override { return "CIRCLE"; }
  // Vertex 0 takes the least x and y, vertex 1 the largest.
  void AdjustVertices();

 protected:
  TPatCircle(const TPatCircle&) = default;
};

class TPatRect : public TPatCircle {
 public:
  explicit TPatRect(TPattern* AnOwner);
  std::unique_ptr<TBaseGraphic> Clone() const override;
  void Draw(const TRect& r, bool Designer) override;
  bool Save(pugi::xml_node& snode) const override;
  const char* Xml_Name() const override { return "RECT"; }

 protected:
  TPatRect(const TPatRect&) = default;
};

// A new element of a kind named in a pattern file (compared ignoring case),
// or null for any other name.
std::unique_ptr<TBaseGraphic> Create_Pattern_Element(const std::string& name, TPattern* owner);

// The Catmull-Rom points of one segment P1 -> P2 with neighbours P0 and P3
// at t = 0.1 ... 0.9, rounded.
void Catmull_Segment(TPoint P0, TPoint P1, TPoint P2, TPoint P3, TPoint (&points)[9]);

// What the element options dialog edits. Width and Height are in grid cells
// (design units / 100) and only used for circles and rectangles; SolidFill
// for circles, rectangles and polygons; Smooth for lines and polygons.
struct TElementOptions {
  std::int32_t LineWidth = 1;
  double Width = 0;
  double Height = 0;
  bool SolidFill = false;
  bool Smooth = false;
};
TElementOptions Get_Element_Options(const TBaseGraphic& element);
// Circles and rectangles keep their integer centre and take half-sizes
// Round(value x 100 / 2).
void Apply_Element_Options(TBaseGraphic& element, const TElementOptions& options);
