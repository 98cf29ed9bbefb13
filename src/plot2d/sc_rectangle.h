#pragma once

#include <cstdint>

#include "core/drawing_attributes.h"
#include "plot2d/sc_rect_base.h"

// An axis-parallel rectangle: an outline in fLineType, an optional solid
// fill in fBackground at fOpacity percent and an optional pattern fill.
class TSCRectangle : public TSCRectBase {
 public:
  TSCRectangle() : TSCRectBase(TSCKind::Rectangle) {}

  LType fLineType{psSolid, 0, 0};
  bool fFillBG = false;
  std::int32_t FOpacity = 0;
  bool fPlotPattern = false;
  pattern_rec fPattern{0, 0, 0, 0, 0};

  void Draw(TOVSurface& surface) override;
  // A filled or patterned rectangle is hit anywhere inside; an empty one
  // only within the hit distance of its outline.
  bool Hit(double x, double y) override;
  void StartHandleDrag(TOVSurface& surface) override;
  void HandleDrag(TOVSurface& surface, std::int32_t x_incr, std::int32_t y_incr, std::int32_t VtxIndex) override;
  void EndHandleDrag(double x_incr, double y_incr, std::int32_t VtxIndex) override;
  bool EditOptions(std::vector<std::string> Layers) override;
  void LoadProperty(TSCFlag flag, TOVReader& Reader) override;
  // Nothing is written with fewer than two corners.
  bool Save(TOVWriter& Writer) override;
  void GetDefaults(TCustomDefaults& store) override;
  void SetDefaults(TCustomDefaults& store) override;
};
