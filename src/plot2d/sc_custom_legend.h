#pragma once

#include "plot2d/sc_base_legend.h"

class TCustomDefaults;

// The legends proper: a column of cells, one per entry, each with a caption
// to its right, under an optional title band. The seven proportions are
// percentages of the legend's width (title width, cell width and the three
// margins), of its height (the spacing above, between and below entries)
// and, for the title band's height, of the height (pattern legend) or the
// width (the others).
class TSCCustomLegend : public TSCBaseLegend {
 public:
  double fTitleHeight = 0;
  double fTitleWidth = 0;
  double fCellWidth = 0;
  double fCenterMargin = 0;
  double fLeftMargin = 0;
  double fCellSpacing = 0;
  double fRightMargin = 0;

  void LoadProperty(TSCFlag flag, TOVReader& Reader) override;
  bool Save(TOVWriter& Writer) override;

 protected:
  explicit TSCCustomLegend(TSCKind kind) : TSCBaseLegend(kind) {}

  // The frame and its proportions in plot units.
  struct TLayout {
    double W = 0, H = 0;
    double titleW = 0, titleH = 0;
    double cellW = 0, sp = 0;
    double mL = 0, mC = 0, mR = 0;
    double textW = 0;
  };
  // Title height as a percentage of the width (legends other than the
  // pattern legend) or of the height.
  TLayout Layout(bool title_of_width) const;
  // The title of the index and colour legends: 0.8 of the band's height,
  // or at_least when that is larger, shrunk until it is narrower than
  // titleW, centred in the band, with a rule under the band when the border
  // is drawn; a title larger than 0.8 of the band makes the band taller
  // (layout.titleH). Without a title the band has no height. Returns the
  // title's text size (0 without a title).
  double Draw_Band_Title(TOVSurface& surface, TLayout& layout, double at_least = 0);
  // The longest text (most characters; the first of equals).
  static const std::string& Longest(const std::vector<std::string>& texts);

  // The keys that the pattern and index legends store alike.
  void Read_Frame_Defaults(TCustomDefaults& store, const char* section, const std::string& title);
  void Write_Frame_Defaults(TCustomDefaults& store, const char* section);
};
