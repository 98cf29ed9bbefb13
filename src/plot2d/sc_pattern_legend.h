#pragma once

#include "core/legend_lists.h"
#include "plot2d/sc_custom_legend.h"

// A legend of fill patterns with captions (lithologies, stratigraphic
// units, aquifers, well constructions): each cell is filled with its
// pattern's background colour and pattern, the captions share one size.
class TSCPatternLegend : public TSCCustomLegend {
 public:
  TSCPatternLegend() : TSCCustomLegend(TSCKind::PatternLegend) {}

  bool fFillBG = false;
  bool fPlotPatterns = false;
  // A rule between consecutive entries across the whole legend.
  bool fPlotDividers = false;
  // Owned.
  TUniPatLegend Items;

  void Init(const TSCLayer* ALayer, TGPrime* AParent) override;
  void LoadProperty(TSCFlag flag, TOVReader& Reader) override;
  // Nothing is written for an empty legend.
  bool Save(TOVWriter& Writer) override;
  void SetDefaults(TCustomDefaults& store) override;
  void GetDefaults(TCustomDefaults& store) override;
  // Not drawn on GIS export surfaces.
  void Draw(TOVSurface& surface) override;
  bool EditOptions(std::vector<std::string> Layers) override;
};
