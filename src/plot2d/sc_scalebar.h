#pragma once

#include <cstdint>
#include <string>

#include "core/drawing_attributes.h"
#include "plot2d/sc_line.h"

// A graduated bar between its two vertices: a distance scale on a map, a
// depth or elevation axis beside a section, any linear axis from fValue1
// at vertex 0 to fValue2 at vertex 1. It draws the bar, ticks at the tick
// interval, numeric labels at the label interval (chosen from the bar's
// length and the label widths unless fManualIntervals), a caption beyond
// each end and a title beside the middle. End-point editing, moving and
// selection are those of the line.
//
// Laying the bar out changes it: a bar whose values run backwards is turned
// round (vertex 0 then carries the smaller value and the labels stay on
// their side), and automatic intervals are stored. Its bounds take in
// everything it draws, text included.
class TSCScalebar : public TSCLine {
 public:
  TSCScalebar() : TSCLine(TSCKind::Scalebar) {}

  double fValue1 = 0;
  double fValue2 = 0;
  LType fLineType{psSolid, 0, 0};
  // 0 no ticks, 1 on the side away from the labels, 2 on the labels' side, 3 across the bar.
  std::int32_t fTickStyle = 0;
  double fTickSize = 0;
  bool fManualIntervals = false;
  double fTickInterval = 0;
  double fLabelInterval = 0;
  bool fPlotLabels = false;
  // Seen from vertex 0 toward vertex 1.
  bool fLabelsRight = false;
  bool fLabelsParallel = false;
  double fCharSize = 0;
  TColor fLabelFG = 0;
  TColor fLabelBG = 0;
  bool fLabelOpaque = false;
  bool fManualDecimals = false;
  std::int32_t fDecimals = 0;
  // Parallel labels that would reach past either end are left out.
  bool fClipLabels = false;
  // Each label is followed by the y of its anchor in parentheses.
  bool fIncludeElevations = false;
  std::string fEndCaption;
  std::string fTitle;
  TColor fTitleFG = 0;
  TColor fTitleBG = 0;
  bool fTitleOpaque = false;
  double fTitleCharSize = 0;
  bool fTitleParallel = false;
  std::string fFontName;
  // Kept in the file; drawing does not use them.
  double fP1Elevation = 0;
  double fHostDiagonal = 0;

  // Not drawn on GIS export surfaces.
  void Draw(TOVSurface& surface) override;
  // The bounds of everything the bar draws, measured on the document's
  // surface without painting anything.
  void Update(double Vert_Exag) override;
  bool Hit(double x, double y) override;
  // Clips the bar as a segment; the values follow the ends, so every value
  // stays where it was on the plot.
  bool Clip(TClipOrv& Clipper) override;
  void ConvertCoords(TGConvert& Converter) override;
  bool EditOptions(std::vector<std::string> Layers) override;
  // Every scLine read sets fLineType: of the two the file holds, the later wins.
  void LoadProperty(TSCFlag flag, TOVReader& Reader) override;
  bool Save(TOVWriter& Writer) override;
  void GetDefaults(TCustomDefaults& store) override;
  void SetDefaults(TCustomDefaults& store) override;

 private:
  class TPen;
  void Lay_Out(TPen& pen);
  void Tick(TPen& pen, double value, double az, double ls, double k);
  void Label(TPen& pen, double value, double az, double ls, double k, std::int32_t decimals, double& widest);
};
