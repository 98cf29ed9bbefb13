#pragma once

#include <cstdint>

#include "core/drawing_attributes.h"
#include "plot2d/sc_base.h"

// A vector symbol of the surface's symbol table, drawn in a cell of
// fWidth by fHeight plot units centred on its only vertex and turned fAngle
// degrees counter-clockwise. fLine gives its colour and stroke width.
class TSCSymbol : public TSCBase {
 public:
  TSCSymbol() : TSCBase(TSCKind::Symbol) {}

  std::uint16_t fIndex = 0;
  LType fLine{psSolid, 0, 0};
  double fWidth = 0;
  double fHeight = 0;
  double fAngle = 0;

  void Draw(TOVSurface& surface) override;
  // The cell, its height divided by the exaggeration.
  void Update(double Vert_Exag) override;
  void ConvertCoords(TGConvert& Converter) override;
  void StartHandleDrag(TOVSurface& surface) override;
  void HandleDrag(TOVSurface& surface, std::int32_t x_incr, std::int32_t y_incr, std::int32_t VtxIndex) override;
  // A corner dragged outward enlarges the cell by the distance dragged.
  void EndHandleDrag(double x_incr, double y_incr, std::int32_t VtxIndex) override;
  bool EditOptions(std::vector<std::string> Layers) override;
  void LoadProperty(TSCFlag flag, TOVReader& Reader) override;
  // Nothing is written without a centre.
  bool Save(TOVWriter& Writer) override;
  void GetDefaults(TCustomDefaults& store) override;
  void SetDefaults(TCustomDefaults& store) override;
};
