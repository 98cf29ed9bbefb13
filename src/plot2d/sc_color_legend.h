#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/drawing_attributes.h"
#include "plot2d/sc_custom_legend.h"

// The legend of a colour-filled map or section: the colours of a colour
// scheme against the values they stand for. Ramps (schemes 0 and 1, and any
// code without a layout of its own) draw one band per contour interval with
// the labels on the band boundaries; the Boolean scheme (2) two cells; the
// table scheme (3) one cell per table interval; the direct scheme (11) a
// strip of the colours the values themselves are.
class TSCColorLegend : public TSCCustomLegend {
 public:
  TSCColorLegend() : TSCCustomLegend(TSCKind::ColorLegend) {}

  bool fPlotRectangles = false;
  bool fManualDecimals = false;
  bool fPlotTicks = false;
  std::int32_t fDecimals = 0;
  LType fRectangleLtype{psSolid, 0, 0};
  LType fTickLtype{psSolid, 0, 0};
  double fContourInterval = 0;
  // At or below -9.99999E26: no value.
  double fZMin = 0;
  double fZMax = 0;
  TColor fFalseColor = 0;
  TColor fTrueColor = 0;
  TColor fMinColor = 0;
  TColor fMaxColor = 0;
  TColor fmmmMinColor = 0;
  TColor fmmmMidColor = 0;
  TColor fmmmMaxColor = 0;
  std::int32_t fCycles = 0;
  // Kept in the file; drawing does not use it.
  bool fFloatFormat = false;
  bool fSciNot = false;
  std::string FPostfix;
  std::string FPrefix;
  // The highest value at the top.
  bool fDescending = true;
  TColorfill_Array CustomColors;

  std::int32_t ColorScheme() const { return fColorScheme; }
  void SetColorScheme(std::int32_t value) {
    if (value != fColorScheme) fColorScheme = value;
  }
  const std::string& TableName() const { return fTableName; }
  void SetTableName(const std::string& value) {
    if (value != fTableName) fTableName = value;
  }

  // The label texts in drawing order of the scheme: "True (1)" and
  // "False (0)"; one "min - max" per table interval; or the values from the
  // range widened to whole contour intervals, lowest first. None for a
  // numeric scheme without a range or with a contour interval of 0 or less.
  std::vector<std::string> Labels() const;
  // A number of a label, with the prefix and postfix around it.
  std::string Number_Text(double value) const;
  // The legend's cells as a table: each value range with its colour and
  // its text ("min - max", or "False (0)" and "True (1)" for the Boolean
  // scheme), lowest first; none for the direct scheme, whose colours are
  // the values themselves, or for a legend without labels.
  struct TBandEntry {
    double min = 0, max = 0;
    TColor color = 0;
    std::string text;
  };
  std::vector<TBandEntry> Bands() const;

  void LoadProperty(TSCFlag flag, TOVReader& Reader) override;
  // Nothing is written for an empty legend.
  bool Save(TOVWriter& Writer) override;
  void SetDefaults(TCustomDefaults& store) override;
  void GetDefaults(TCustomDefaults& store) override;
  // Not drawn on GIS export surfaces.
  void Draw(TOVSurface& surface) override;
  bool EditOptions(std::vector<std::string> Layers) override;

 private:
  struct TBand;
  void Draw_Cell(TOVSurface& surface, const TLayout& l, double xl, double xr, double top, double bottom,
                 TColor color, const std::string& label, double size);
  void Draw_Ramp(TOVSurface& surface, const TLayout& l, const std::vector<std::string>& labels, double y0, double s,
                 double h);
  void Draw_Direct(TOVSurface& surface, const TLayout& l, const std::vector<std::string>& labels, double y0, double s,
                   double h);
  // The ends of the numeric range widened to whole contour intervals.
  bool Numeric_Range(double& lo, double& hi) const;

  std::int32_t fColorScheme = 0;
  std::string fTableName;
};

// A number as colour legends write it, in the user's number format: with
// sci_not, scientific notation with decimals + 1 significant digits and
// an exponent of at least one digit after "E" and its sign; with manual
// decimals, that many decimals as Real_To_Text gives them; otherwise at
// most 6 significant digits without trailing zeros, scientific when the
// value has more than 6 integer digits or is below 0.00001 in size.
std::string Legend_Number_Text(double value, bool sci_not, bool manual_decimals, std::int32_t decimals);
