#pragma once

#include <cstdint>

#include "plot2d/sc_base.h"

// A filled triangle in fForeground (after clipping, the clipped polygon of
// three or more corners). Fills of this kind cannot be picked, selected
// or edited in the viewer: they are the building blocks of generated maps.
class TSCTriangleFill : public TSCBase {
 public:
  TSCTriangleFill() : TSCBase(TSCKind::TriangleFill) {}

  // Handed to the surface; builders leave it at 0.
  std::uint8_t FOpacity = 0;

  void Draw(TOVSurface& surface) override;
  bool Hit(double x, double y) override;
  std::int32_t SizeHit(double x, double y, const xy_type& HandleSz) override;
  bool InsideRect(const Rectangle_Type& ARect) override;
  // The corners are clipped as a polygon.
  bool Clip(TClipOrv& Clipper) override;
  void LoadProperty(TSCFlag flag, TOVReader& Reader) override;
  // Nothing is written with fewer than three corners.
  bool Save(TOVWriter& Writer) override;

 protected:
  explicit TSCTriangleFill(TSCKind kind) : TSCBase(kind) {}
};

// A filled quadrilateral in fBackground, its four corners in drawing order.
// It has an opacity of its own beside the triangle's, which it keeps only
// for the file. Quads are not drawn on GIS export surfaces.
class TSCQuadFill : public TSCTriangleFill {
 public:
  TSCQuadFill() : TSCTriangleFill(TSCKind::QuadFill) {}

  std::uint8_t FQuadOpacity = 0;

  void Draw(TOVSurface& surface) override;
  // Every scOpaque sets the quad's own opacity, so the later of the two wins.
  void LoadProperty(TSCFlag flag, TOVReader& Reader) override;
  // Nothing is written with fewer than four corners; the triangle's
  // opacity is written first, the quad's after it.
  bool Save(TOVWriter& Writer) override;
};
