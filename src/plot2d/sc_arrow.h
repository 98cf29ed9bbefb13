#pragma once

#include "plot2d/sc_line.h"

// A line with an arrow head at its end (vertex 1) and, with BiHead, one at
// its start. fBackground fills a closed head.
class TSCArrow : public TSCLine {
 public:
  TSCArrow() : TSCLine(TSCKind::Arrow) {}

  // A closed, filled triangle instead of two open barbs.
  bool ClosedHead = false;
  // Length of each barb, plot units.
  double HeadLength = 0;
  // Full opening angle between the barbs, degrees.
  std::int32_t HeadAngle = 0;
  bool BiHead = false;

  void Draw(TOVSurface& surface) override;
  // Nothing snaps onto an arrow.
  std::int32_t DistanceFromVertex(const xy_type& xy, double& Distance) override;
  double SqDistanceFromLine(const xy_type& xy, xy_type& xy_line, std::int32_t& index1, std::int32_t& index2) override;
  void ConvertCoords(TGConvert& Converter) override;
  bool EditOptions(std::vector<std::string> Layers) override;
  void LoadProperty(TSCFlag flag, TOVReader& Reader) override;
  bool Save(TOVWriter& Writer) override;
  void GetDefaults(TCustomDefaults& store) override;
  void SetDefaults(TCustomDefaults& store) override;

 private:
  // The head with its tip at vertex `tip`, the line coming from vertex `back`.
  void Draw_Head(TOVSurface& surface, const xy_type& tip, const xy_type& back);
};
