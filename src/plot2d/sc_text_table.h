#pragma once

#include <cstdint>

#include "core/drawing_attributes.h"
#include "core/legend_lists.h"
#include "plot2d/sc_base_legend.h"

// A two-column table of text rows under an optional title row, laid out in
// its frame: rows of equal height, columns as wide as their widest texts
// (in proportion), one text size that fits every cell, optional dividers.
class TSCTextTable : public TSCBaseLegend {
 public:
  TSCTextTable() : TSCBaseLegend(TSCKind::TextTable) {}

  bool fPlotHorzDividers = false;
  // Horizontal alignments of the columns: 0 left, 1 centre, 2 right.
  std::int32_t fRightJustify = 0;
  std::int32_t fLeftJustify = 0;
  LType fHorzDividerLtype{psSolid, 0, 0};
  LType fVertDividerLtype{psSolid, 0, 0};
  TColor fRightColor = 0;
  TColor fLeftColor = 0;
  // Each row as two lines, left text first.
  TUNITextTableList LeftRightItems;

  void Init(const TSCLayer* ALayer, TGPrime* AParent) override;
  void LoadProperty(TSCFlag flag, TOVReader& Reader) override;
  // Nothing is written without rows.
  bool Save(TOVWriter& Writer) override;
  void SetDefaults(TCustomDefaults& store) override;
  void GetDefaults(TCustomDefaults& store) override;
  // Not drawn on GIS export surfaces.
  void Draw(TOVSurface& surface) override;
  bool EditOptions(std::vector<std::string> Layers) override;
};
