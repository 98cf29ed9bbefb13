#pragma once

#include <vector>

#include "core/drawing_attributes.h"
#include "plot2d/sc_rect_base.h"

// A coordinate grid over its box: vertical lines (constant x) and
// horizontal lines (constant y) at minor and major spacings, each family
// with its own line type and switch. Lines fall on whole multiples of the
// spacing in plot coordinates. With fAutoIntervals the spacings are chosen
// from the box's extent when drawing and the stored ones are ignored. A
// grid draws lines only; its labels are other items.
class TSCGrid : public TSCRectBase {
 public:
  TSCGrid() : TSCRectBase(TSCKind::Grid) {}

  bool fPlotMinorVert = false;
  bool fPlotMajorVert = false;
  bool fPlotMinorHorz = false;
  bool fPlotMajorHorz = false;
  double fXMinorSpace = 0;
  double fXMajorSpace = 0;
  double fYMinorSpace = 0;
  double fYMajorSpace = 0;
  LType fMinorVert{psSolid, 0, 0};
  LType fMajorVert{psSolid, 0, 0};
  LType fMinorHorz{psSolid, 0, 0};
  LType fMajorHorz{psSolid, 0, 0};
  bool fAutoIntervals = false;

  // Families in the order minor vertical, major vertical, minor
  // horizontal, major horizontal, so that major lines lie over minor ones.
  // Not drawn on GIS export surfaces.
  void Draw(TOVSurface& surface) override;
  void ConvertCoords(TGConvert& Converter) override;
  bool EditOptions(std::vector<std::string> Layers) override;
  void LoadProperty(TSCFlag flag, TOVReader& Reader) override;
  bool Save(TOVWriter& Writer) override;
  void GetDefaults(TCustomDefaults& store) override;
  // The spacings are not defaults, so "AutoIntervals" is always stored as true.
  void SetDefaults(TCustomDefaults& store) override;

  // The x and y spacings drawing uses: with fAutoIntervals the interval
  // and labelling interval of the extent divided into 50 parts.
  void Spacings(double& x_minor, double& x_major, double& y_minor, double& y_major) const;
};

// The whole multiples of the spacing from the smallest not below low up to
// and including high; none for a spacing of 0 or less, or when there would
// be more than a million of them.
std::vector<double> Grid_Positions(double low, double high, double spacing);
