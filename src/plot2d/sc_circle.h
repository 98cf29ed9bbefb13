#pragma once

#include "core/drawing_attributes.h"
#include "plot2d/sc_base.h"

// A circle around its only vertex: a radius in plot units, an optional fill
// in fBackground and an optional outline. It stays round on the page
// whatever the vertical exaggeration, so its bounds are the centre plus and
// minus the radius on both axes.
class TSCCircle : public TSCBase {
 public:
  TSCCircle() : TSCBase(TSCKind::Circle) {}

  double fRadius = 0;
  bool fFilled = false;
  bool fBorder = false;
  LType fBorderStyle{psSolid, 0, 0};

  void Draw(TOVSurface& surface) override;
  void Update(double Vert_Exag) override;
  // The circle stays whole when its centre is inside, else it goes.
  bool Clip(TClipOrv& Clipper) override;
  void ConvertCoords(TGConvert& Converter) override;
  void StartHandleDrag(TOVSurface& surface) override;
  void HandleDrag(TOVSurface& surface, std::int32_t x_incr, std::int32_t y_incr, std::int32_t VtxIndex) override;
  // Dragging a corner away from the centre grows the radius by half the
  // distance dragged on both axes, toward it shrinks it; a radius driven
  // below zero becomes a tenth of the bounds' width.
  void EndHandleDrag(double x_incr, double y_incr, std::int32_t VtxIndex) override;
  bool EditOptions(std::vector<std::string> Layers) override;
  void LoadProperty(TSCFlag flag, TOVReader& Reader) override;
  // Nothing is written without a centre.
  bool Save(TOVWriter& Writer) override;
  void GetDefaults(TCustomDefaults& store) override;
  void SetDefaults(TCustomDefaults& store) override;
};
