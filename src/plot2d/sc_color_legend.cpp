/*
 * Turns a value range, contour interval and colour scheme into legend labels and colour bands, and
 * paints them beside each other under an optional title. Labels and Bands both derive their steps
 * from Numeric_Range, except for scheme 2 (two fixed entries) and scheme 3 (the custom colour
 * table). Draw fixes the layout, the title and one text size first, then hands over to cells for
 * schemes 2 and 3, to Draw_Direct for scheme 11, and to Draw_Ramp for the rest. LoadProperty and
 * Save carry the settings through a plot file, while GetDefaults and SetDefaults carry them
 * through the defaults store.
 */
#include "plot2d/sc_color_legend.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "core/format_settings.h"
#include "core/ranges.h"
#include "core/text_conversions.h"
#include "core/value_lists.h"
#include "graphics_tables/color_fill.h"
#include "plot2d/ov_base_surface.h"
#include "plot2d/ov_reader.h"
#include "plot2d/ov_surface.h"
#include "plot2d/ov_writer.h"
#include "plot2d/plot_defaults.h"
#include "plot2d/plot_edit_dialogs.h"
#include "plot2d/sc_text.h"

namespace {

// Digits are made here with "." and take the user's decimal separator last.
std::string Local_Separator(std::string text) {
  const std::string& separator = Local_Format_Settings().DecimalSeparator;
  // Just the first "." is replaced, so the text must not have been localised or grouped before.
  // Trim_Fraction looks for "." as well and therefore has to run ahead of this.
  if (const auto dot = text.find('.'); dot != std::string::npos) text.replace(dot, 1, separator);
  return text;
}

// Drops trailing zeros of the fraction and then a bare point: "10.500" becomes "10.5" and "3.000"
// becomes "3".
void Trim_Fraction(std::string& digits) {
  // Without a point the zeros belong to the integer part; trimming them would turn "100" into "1".
  if (digits.find('.') == std::string::npos) return;
  while (!digits.empty() && digits.back() == '0') digits.pop_back();
  if (!digits.empty() && digits.back() == '.') digits.pop_back();
}

// d.ddd with `significant` digits and "E", the exponent's sign and its
// digits without leading zeros.
std::string Scientific(double value, int significant, bool trim) {
  char buffer[64];
  // std::to_chars ignores the locale, so the point searched for later is "." on any system. The
  // precision counts digits after the point, hence one less than the significant digits.
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, std::max(0, significant - 1));
  std::string text(buffer, result.ptr);
  const auto e = text.find('e');
  std::string mantissa = text.substr(0, e);
  // std::stoi accepts the sign and the leading zeros, so "+05" gives 5 and "-07" gives -7; the
  // sign is written again by hand below.
  const int exponent = std::stoi(text.substr(e + 1));
  if (trim) Trim_Fraction(mantissa);
  return Local_Separator(mantissa) + "E" + (exponent < 0 ? "-" : "+") + std::to_string(std::abs(exponent));
}

}  // namespace

// Scientific notation wins over manual decimals, and manual decimals win over the automatic form.
// The automatic form keeps up to 6 significant digits and trims zeros, so 123.456 stays "123.456"
// and 0.05 gives "0.05".
std::string Legend_Number_Text(double value, bool sci_not, bool manual_decimals, std::int32_t decimals) {
  const int d = manual_decimals ? decimals : 6;
  // One digit stands before the point, so d + 1 significant digits leave d decimals: 1234.5 with 2
  // manual decimals gives "1.23E+3". Zeros are kept here, so labels have the same number of
  // decimals.
  if (sci_not) return Scientific(value, d + 1, false);
  if (manual_decimals) return Real_To_Text(d, value);
  // Zero and non-finite values leave here because the code below needs an exponent to parse, and
  // infinity or NaN is printed without one.
  if (value == 0 || !std::isfinite(value)) return value == 0 ? "0" : Real_To_Text(d, value);
  // The decimal exponent after rounding to d significant digits decides
  // between the fixed and the scientific form.
  char buffer[64];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, std::max(0, d - 1));
  const std::string text(buffer, result.ptr);
  // Taking the exponent from the rounded text matters near a power of ten: 999999.7 rounds to
  // 1.00000e+06, so the exponent is 6 rather than 5, and the result is "1E+6" instead of a
  // seven-digit number.
  const int exponent = std::stoi(text.substr(text.find('e') + 1));
  if (exponent + 1 > d || std::fabs(value) < 0.00001) return Scientific(value, d, true);
  // The digits before the point use up part of the d significant ones: 123.456 has exponent 2,
  // which leaves 6 - 1 - 2 = 3 decimals. For 0.05 the exponent is -2, giving 7 decimals before
  // trimming.
  const auto fixed = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed,
                                   std::max(0, d - 1 - exponent));
  std::string digits(buffer, fixed.ptr);
  Trim_Fraction(digits);
  return Local_Separator(digits);
}

// Prefix and postfix are joined to each number, so a label for a custom interval carries them
// twice, once for each bound.
std::string TSCColorLegend::Number_Text(double value) const {
  return FPrefix + Legend_Number_Text(value, fSciNot, fManualDecimals, fDecimals) + FPostfix;
}

// Gives the stepped range that labels, bands and both strip drawings share, so that they agree on
// their ends. On false, lo and hi are left as the caller set them.
bool TSCColorLegend::Numeric_Range(double& lo, double& hi) const {
  // Written as a negated comparison so that a NaN interval is refused along with zero and negative
  // ones.
  if (Is_No_Data(fZMin) || Is_No_Data(fZMax) || !(fContourInterval > 0)) return false;
  lo = fZMin;
  hi = fZMax;
  Snap_Range_To_Step(lo, hi, fContourInterval);
  // Drops a first step that ends at or below the minimum and so would show no data. If snapping
  // gave lo = 0 for a minimum of 10 and an interval of 10, lo moves up to 10.
  if (lo + fContourInterval <= fZMin) lo += fContourInterval;
  return true;
}

// A contour interval of 0 or less could not step through the range: such
// a legend gets no numeric labels and shows its frame and title only. So
// does a range of more than ten thousand intervals, which no legend can
// show.
std::vector<std::string> TSCColorLegend::Labels() const {
  std::vector<std::string> labels;
  // The order is that of the cells from top to bottom in Draw. Bands lists the same two entries
  // the other way round, by rising value.
  if (fColorScheme == 2) return {"True (1)", "False (0)"};
  if (fColorScheme == 3) {
    TColorFill table;
    // The table call gets a copy, so this const method leaves the legend's own CustomColors alone
    // whatever the call does with its argument.
    TColorfill_Array custom = CustomColors;
    table.Create_Color_Table(3, fZMin, fZMax, fContourInterval, false, 0, false, 0, fFalseColor, fTrueColor,
                             fMinColor, fMaxColor, fmmmMinColor, fmmmMidColor, fmmmMaxColor, fCycles, fTableName,
                             custom);
    for (const TColorfill_interval& interval : table.colorfill_array)
      labels.push_back(Number_Text(interval.min) + " - " + Number_Text(interval.max));
    return labels;
  }
  double lo = 0, hi = 0;
  if (!Numeric_Range(lo, hi) || (hi - lo) / fContourInterval > 1E4) return labels;
  // The half interval of slack absorbs rounding in the running sum. From 0 to 0.3 by 0.1 the sum
  // reaches 0.30000000000000004, and a plain v <= hi would lose the last label. A range of 0 to
  // 100 by 10 gives 11 labels.
  for (double v = lo; v <= hi + fContourInterval / 2; v += fContourInterval) labels.push_back(Number_Text(v));
  return labels;
}

// Returns value ranges with their colours and texts, without drawing. An empty result means that
// the scheme has no discrete bands or that the range cannot be stepped through.
std::vector<TSCColorLegend::TBandEntry> TSCColorLegend::Bands() const {
  std::vector<TBandEntry> bands;
  if (fColorScheme == 2) return {{0, 0, fFalseColor, "False (0)"}, {1, 1, fTrueColor, "True (1)"}};
  // Under scheme 11 the value itself is the colour, so there are no intervals to list.
  if (fColorScheme == 11) return bands;
  double lo = fZMin, hi = fZMax, ci = fContourInterval;
  // Scheme 3 skips the range check because its bounds come from the custom table; the raw fZMin
  // and fZMax are passed on for it.
  if (fColorScheme != 3 && (!Numeric_Range(lo, hi) || (hi - lo) / fContourInterval > 1E4)) return bands;
  TColorFill table;
  TColorfill_Array custom = CustomColors;
  table.Create_Color_Table(fColorScheme, lo, hi, ci, false, 0, false, 0, fFalseColor, fTrueColor, fMinColor,
                           fMaxColor, fmmmMinColor, fmmmMidColor, fmmmMaxColor, fCycles, fTableName, custom);
  for (const TColorfill_interval& interval : table.colorfill_array) {
    // The ramp's labels end at the range widened to whole intervals.
    const double min = fColorScheme == 3 ? interval.min : std::max(interval.min, lo);
    const double max = fColorScheme == 3 ? interval.max : std::min(interval.max, hi);
    // Clamping can leave an interval with no width. With hi = 100, an interval from 90 to 110 is
    // listed as 90 to 100, but one from 100 to 110 shrinks to nothing and is left out.
    if (fColorScheme != 3 && !(max > min)) continue;
    bands.push_back({min, max, interval.color, Number_Text(min) + " - " + Number_Text(max)});
  }
  return bands;
}

void TSCColorLegend::Draw_Cell(TOVSurface& surface, const TLayout& l, double xl, double xr, double top, double bottom,
                               TColor color, const std::string& label, double size) {
  // The fill goes first so that the outline drawn next lies on top of it.
  surface.plot_quad(fLayer, xy_type{xl, bottom}, xy_type{xr, top}, 100, color);
  if (fPlotRectangles) surface.plot_rectangle(fLayer, xy_type{xl, bottom}, xy_type{xr, top}, fRectangleLtype);
  const double mid = (top + bottom) / 2;
  // The tick starts at the cell's right edge and covers half the distance to the label, so it does
  // not touch the text.
  if (fPlotTicks) surface.plot_line(fLayer, xy_type{xr, mid}, xy_type{xr + l.mC / 2, mid}, fTickLtype);
  Draw_Text(surface, label, xy_type{xr + l.mC, mid}, 0, clBlack, size, 0);
}

void TSCColorLegend::Draw(TOVSurface& surface) {
  // The two vertices are read by index below, so a legend still lacking one of them must stop
  // here.
  if (Empty() || surface.GISPlot || Count() < 2) return;
  Draw_Border(surface);
  // The layout is not const because Draw_Band_Title may enlarge the title band. Anything that
  // depends on l.titleH is therefore worked out again after that call.
  TLayout l = Layout(true);
  // The first vertex supplies the left and top edges, the second the bottom: rows are measured
  // downwards from p0.y to p1.y.
  const xy_type p0 = Vertices()[0], p1 = Vertices()[1];
  const double xl = p0.x + l.mL, xr = xl + l.cellW;
  const std::vector<std::string> labels = Labels();
  const auto n = static_cast<std::int32_t>(labels.size());
  const std::string& longest = Longest(labels);
  // The numbers fill their rows and their column; under a title they stay
  // within a quarter of the column's width, as few bands would otherwise
  // make them dwarf it.
  const auto label_size = [&](double y0) {
    // n rows share the height with n + 1 gaps, one above, one below and the rest between. A height
    // of 100 with 4 rows and gaps of 4 leaves (100 - 20) / 4 = 20 for each row.
    const double e = n > 0 ? (y0 - p1.y - (n + 1) * l.sp) / n : 0;
    const double fitted = Fit_Size(surface, longest, e * surface.VertExag, l.textW, false);
    return fPlotTitle ? std::min(fitted, l.textW / 4) : fitted;
  };
  // The title is never smaller than the numbers under it: it grows towards
  // their size as far as its width allows (its band growing with it), and
  // numbers larger than it can be are shrunk to it.
  const double title_size =
      Draw_Band_Title(surface, l, labels.empty() ? 0 : label_size(p0.y - l.titleH));
  // Everything below divides by the number of labels or takes the first one, so a legend without
  // labels ends here with its border and title drawn.
  if (labels.empty()) return;
  const double y0 = p0.y - l.titleH;
  const double e = (y0 - p1.y - (n + 1) * l.sp) / n;
  double s = label_size(y0);
  if (title_size > 0) s = std::min(s, title_size);
  double w = 0, h = 0;
  // The height of the longest label at its final size is needed by the strip drawings, which
  // reserve room for it at both ends. It has to be measured after the title has limited s.
  surface.get_text_size(longest, FFontName, s, w, h, 1.0);

  if (fColorScheme == 2) {
    // Two rows and three gaps, the general formula with n = 2.
    const double e2 = (y0 - p1.y - 3 * l.sp) / 2;
    double s2 = Fit_Size(surface, "False (0)", e2, l.textW, false);
    if (title_size > 0) s2 = std::min(s2, title_size);
    const double top = y0 - l.sp;
    Draw_Cell(surface, l, xl, xr, top, top - e2, fTrueColor, "True (1)", s2);
    const double second = top - e2 - l.sp;
    Draw_Cell(surface, l, xl, xr, second, second - e2, fFalseColor, "False (0)", s2);
  } else if (fColorScheme == 3) {
    TColorFill table;
    TColorfill_Array custom = CustomColors;
    table.Create_Color_Table(3, fZMin, fZMax, fContourInterval, false, 0, false, 0, fFalseColor, fTrueColor,
                             fMinColor, fMaxColor, fmmmMinColor, fmmmMidColor, fmmmMaxColor, fCycles, fTableName,
                             custom);
    double top = y0 - l.sp;
    // Labels builds its texts from a table made with the same arguments, so entry i of both
    // belongs together. Checking both sizes keeps the index valid should the two ever differ.
    for (std::size_t i = 0; i < table.colorfill_array.size() && i < labels.size(); ++i) {
      const double bottom = top - e;
      Draw_Cell(surface, l, xl, xr, top, bottom, table.colorfill_array[i].color, labels[i], s);
      top = bottom - l.sp;
    }
  } else if (fColorScheme == 11) {
    Draw_Direct(surface, l, labels, y0, s, h);
  } else {
    Draw_Ramp(surface, l, labels, y0, s, h);
  }
}

// The labels stand on the band boundaries between y0' and b, the space of a
// label's height (at least the spacing) kept free above and below.
void TSCColorLegend::Draw_Ramp(TOVSurface& surface, const TLayout& l, const std::vector<std::string>& labels,
                               double y0, double s, double h) {
  const xy_type p0 = Vertices()[0], p1 = Vertices()[1];
  const double ve = surface.VertExag != 0 ? surface.VertExag : 1;
  const double xl = p0.x + l.mL, xr = xl + l.cellW;
  const double spacing = std::max(l.sp, h);
  // Text height is divided by the vertical exaggeration to become plot units; ve falls back to 1
  // so that an exaggeration of 0 cannot divide.
  const double top = y0 - spacing / ve, b = p1.y + spacing / ve;
  const auto n = static_cast<std::int32_t>(labels.size());
  double lo = 0, hi = 0;
  // The result can be ignored: Draw comes here with at least one label, and for these schemes
  // Labels yields some only after Numeric_Range has succeeded.
  Numeric_Range(lo, hi);
  const double ci = fContourInterval;
  // A single label has no boundaries to stand between: it sits in the
  // middle of the strip, without bands.
  if (n < 2) {
    Draw_Text(surface, labels.front(), xy_type{xr + l.mC, (top + b) / 2}, 0, clBlack, s, 0);
    return;
  }
  // n labels mark the boundaries of n - 1 bands, so 11 labels over a height of 200 give bands 20
  // high.
  const double step = (top - b) / (n - 1);
  const double dz = std::fabs((hi - lo) / ci) <= 1E-7 ? 0 : ci;
  // Starts slightly inside the range, since a z exactly on a boundary would match two colour
  // intervals. Rising from 10 by 10, the bands get 10.000001, 20.000001 and so on; falling from
  // 100 they get 99.99999, 89.99999. The factor depends on the sign because multiplying a negative
  // number by more than 1 lowers it.
  double z = fDescending ? (hi >= 0 ? hi * 0.9999999 : hi * 1.0000001) : (lo >= 0 ? lo * 1.0000001 : lo * 0.9999999);
  TColorTriangles bands;
  if (step > 0) {
    // Half a step of tolerance keeps rounding in y from adding or losing a band at the bottom.
    for (double y = top; y - step / 2 >= b;) {
      const double y2 = std::max(y - step, p1.y);
      // Two triangles split the band along its rising diagonal; the shared z gives both halves the
      // same colour.
      bands.push_back(TTriangle{{xl, y2}, {xl, y}, {xr, y}, 0, z});
      bands.push_back(TTriangle{{xl, y2}, {xr, y}, {xr, y2}, 0, z});
      y = y2;
      // The clamp keeps the last bands inside the range, where the table still has a colour for
      // them.
      z = fDescending ? std::max(z - dz, lo) : std::min(z + dz, hi);
    }
  }
  if (!bands.empty()) {
    TColorFill table;
    TColorfill_Array none;
    table.Create_Color_Table(fColorScheme, lo, hi, ci, false, 0, false, 0, fFalseColor, fTrueColor, fMinColor,
                             fMaxColor, fmmmMinColor, fmmmMidColor, fmmmMaxColor, fCycles, "", none);
    TColorTriangles coloured;
    // The bounds are closed, so a z equal to a shared bound is added once for each interval, the
    // later interval after the earlier. A band that matches none is not painted.
    for (const TColorfill_interval& interval : table.colorfill_array)
      for (const TTriangle& t : bands)
        if (interval.min <= t.z && t.z <= interval.max) {
          coloured.push_back(t);
          coloured.back().color = interval.color;
        }
    surface.plot_colorcon_triangles(fLayer, coloured, 100, -1, coloured.GetBounds());
  }
  if (fPlotRectangles && step > 0) {
    double y = top, c = hi;
    do {
      surface.plot_rectangle(fLayer, xy_type{xl, y - step}, xy_type{xr, y}, fRectangleLtype);
      y -= step;
      // c counts the bands by value, again with half an interval of tolerance. From 100 to 0 by 10
      // it reaches 0 after ten outlines and stops, which matches the ten bands between 11 labels.
      c -= ci;
    } while (!(c < lo + ci / 2));
  }
  double y = b;
  // Labels rise in value while this loop climbs from the bottom. Descending order puts the lowest
  // at the bottom and the highest on top; otherwise the list is walked backwards. This must agree
  // with the end from which z starts above.
  std::int32_t k = fDescending ? 0 : n - 1;
  for (std::int32_t i = 0; i < n; ++i) {
    if (fPlotTicks) surface.plot_line(fLayer, xy_type{xr, y}, xy_type{xr + l.mC / 2, y}, fTickLtype);
    Draw_Text(surface, labels[static_cast<std::size_t>(k)], xy_type{xr + l.mC, y}, 0, clBlack, s, 0);
    k += fDescending ? 1 : -1;
    y += step;
  }
}

// The strip holds one horizontal line per hundred of the value, in the
// colour the value is, placed by the value between the top (the lowest
// value) and the bottom (the highest), as the labels are.
void TSCColorLegend::Draw_Direct(TOVSurface& surface, const TLayout& l, const std::vector<std::string>& labels,
                                 double y0, double s, double h) {
  const xy_type p0 = Vertices()[0], p1 = Vertices()[1];
  const double ve = surface.VertExag != 0 ? surface.VertExag : 1;
  const double xl = p0.x + l.mL, xr = xl + l.cellW;
  const double spacing = std::max(l.sp, h);
  const double top = y0 - spacing / ve, b = p1.y + spacing / ve;
  const auto n = static_cast<std::int32_t>(labels.size());
  double lo = 0, hi = 0;
  Numeric_Range(lo, hi);
  // A single label has no steps; it stays at the top of the strip, and the division by zero is
  // avoided.
  const double step = n > 1 ? (top - b) / (n - 1) : 0;
  // Limits the strip to about a million lines; beyond that the labels are still drawn.
  if ((hi - lo) / 100 <= 1E6) {
    for (double v = lo; v <= hi; v += 100) {
      // Maps the value linearly from top to bottom: with lo = 0 and hi = 1000, the line for 300
      // lies three tenths of the way down. If hi equals lo there is nothing to divide by, and the
      // line is put at the top. fDescending plays no part in this strip.
      const double y = hi > lo ? top - (v - lo) / (hi - lo) * (top - b) : top;
      surface.plot_line(fLayer, xy_type{xl, y}, xy_type{xr, y}, Make_LType(Round_Half_Even(v), 0, psSolid));
    }
  }
  for (std::int32_t i = 0; i < n; ++i) {
    const double y = top - i * step;
    if (fPlotTicks) surface.plot_line(fLayer, xy_type{xr, y}, xy_type{xr + l.mC / 2, y}, fTickLtype);
    Draw_Text(surface, labels[static_cast<std::size_t>(i)], xy_type{xr + l.mC, y}, 0, clBlack, s, 0);
  }
}

// Reads one value for the flag it is given. The reading type has to match the one Save writes for
// the same flag, so a new property needs a change in both.
void TSCColorLegend::LoadProperty(TSCFlag flag, TOVReader& Reader) {
  switch (flag) {
    case scColorScheme:
      fColorScheme = Reader.ReadInteger();
      break;
    case scContourInterval:
      fContourInterval = Reader.ReadFloat();
      break;
    case scCustomColors:
      Reader.ReadCustomColors(CustomColors);
      break;
    case scCycles:
      fCycles = Reader.ReadInteger();
      break;
    case scDecimals:
      fDecimals = Reader.ReadInteger();
      break;
    case scFalseColor:
      fFalseColor = Reader.ReadInteger();
      break;
    case scFormat:
      fFloatFormat = Reader.ReadBoolean();
      break;
    case scLine:
      fRectangleLtype = Reader.ReadLType();
      break;
    case scManual:
      fManualDecimals = Reader.ReadBoolean();
      break;
    case scMaxColor:
      fMaxColor = Reader.ReadInteger();
      break;
    case scMinColor:
      fMinColor = Reader.ReadInteger();
      break;
    case scmmmMaxColor:
      fmmmMaxColor = Reader.ReadInteger();
      break;
    case scmmmMidColor:
      fmmmMidColor = Reader.ReadInteger();
      break;
    case scmmmMinColor:
      fmmmMinColor = Reader.ReadInteger();
      break;
    case scPostfix:
      FPostfix = Reader.ReadString();
      break;
    case scPrefix:
      FPrefix = Reader.ReadString();
      break;
    case scRectangle:
      fPlotRectangles = Reader.ReadBoolean();
      break;
    case scSciNot:
      fSciNot = Reader.ReadBoolean();
      break;
    case scTableName:
      fTableName = Reader.ReadString();
      break;
    case scTicks:
      fPlotTicks = Reader.ReadBoolean();
      break;
    case scTickStyle:
      fTickLtype = Reader.ReadLType();
      break;
    case scTrueColor:
      fTrueColor = Reader.ReadInteger();
      break;
    case scZMax:
      fZMax = Reader.ReadFloat();
      break;
    case scZMin:
      fZMin = Reader.ReadFloat();
      break;
    case scOrder:
      fDescending = Reader.ReadBoolean();
      break;
    default:
      // Flags not handled here belong to the base legend, whose Save writes its part ahead of the
      // properties of this class.
      TSCCustomLegend::LoadProperty(flag, Reader);
  }
}

bool TSCColorLegend::Save(TOVWriter& Writer) {
  // The base part is written first, and if it reports false none of the values below follow.
  if (Empty() || !TSCCustomLegend::Save(Writer)) return false;
  Writer.SaveReal(scZMin, fZMin);
  Writer.SaveReal(scZMax, fZMax);
  Writer.SaveInteger(scColorScheme, fColorScheme);
  Writer.SaveReal(scContourInterval, fContourInterval);
  Writer.SaveInteger(scFalseColor, fFalseColor);
  Writer.SaveInteger(scTrueColor, fTrueColor);
  Writer.SaveInteger(scMinColor, fMinColor);
  Writer.SaveInteger(scMaxColor, fMaxColor);
  Writer.SaveInteger(scmmmMinColor, fmmmMinColor);
  Writer.SaveInteger(scmmmMidColor, fmmmMidColor);
  Writer.SaveInteger(scmmmMaxColor, fmmmMaxColor);
  Writer.SaveInteger(scCycles, fCycles);
  Writer.SaveString(scTableName, fTableName);
  // The custom intervals matter to scheme 3 alone, so legends with another scheme are saved
  // without them.
  if (fColorScheme == 3)
    Writer.SaveCustomColors(CustomColors.data(), static_cast<std::int32_t>(CustomColors.size()));
  Writer.SaveBoolean(scRectangle, fPlotRectangles);
  Writer.SaveLType(scLine, fRectangleLtype);
  Writer.SaveBoolean(scTicks, fPlotTicks);
  Writer.SaveLType(scTickStyle, fTickLtype);
  Writer.SaveBoolean(scManual, fManualDecimals);
  Writer.SaveBoolean(scFormat, fFloatFormat);
  Writer.SaveInteger(scDecimals, fDecimals);
  Writer.SaveBoolean(scSciNot, fSciNot);
  Writer.SaveString(scPrefix, FPrefix);
  Writer.SaveString(scPostfix, FPostfix);
  Writer.SaveBoolean(scOrder, fDescending);
  return true;
}

namespace {

// Reading and writing must use the same section and the same key names, or a stored default would
// not be found again.
const char* const Color_Legend_Section = "TSCColorLegend";
// Red sits in the lowest byte and blue in the highest, the reverse of the usual RRGGBB notation.
constexpr TColor Red = 0x0000FF, Purple = 0x800080, Green = 0x008000, Blue = 0xFF0000;

}  // namespace

// Each value falls back to the one given here when the store has no entry, so a fresh legend runs
// from 0 to 100 by 10, which is enough for Numeric_Range to succeed.
void TSCColorLegend::GetDefaults(TCustomDefaults& store) {
  const char* s = Color_Legend_Section;
  Read_Frame_Defaults(store, s, "Color Legend");
  fZMin = store.ReadFloat(s, "ZMin", 0);
  fZMax = store.ReadFloat(s, "ZMax", 100);
  SetColorScheme(store.ReadInteger(s, "ColorScheme", 0));
  fMinColor = store.ReadInteger(s, "Min Color", Red);
  fMaxColor = store.ReadInteger(s, "Max Color", Purple);
  fmmmMinColor = store.ReadInteger(s, "mmmMin Color", Red);
  fmmmMidColor = store.ReadInteger(s, "mmmMid Color", Green);
  fmmmMaxColor = store.ReadInteger(s, "mmmMax Color", Purple);
  fContourInterval = store.ReadFloat(s, "ContourInterval", 10);
  fFalseColor = store.ReadInteger(s, "FalseColor", Red);
  fTrueColor = store.ReadInteger(s, "TrueColor", Blue);
  SetTableName(store.ReadString(s, "TableName", ""));
  fCycles = store.ReadInteger(s, "Cycles", 1);
  fPlotRectangles = store.ReadBool(s, "PlotRectangles", true);
  // Line types are stored as text: SetLine parses what AsString wrote, and a default LType
  // supplies the fallback in the same form.
  fRectangleLtype.SetLine(store.ReadString(s, "RectangleLtype", LType{}.AsString()));
  fPlotTicks = store.ReadBool(s, "PlotTicks", false);
  fTickLtype.SetLine(store.ReadString(s, "TickLtype", LType{}.AsString()));
  fManualDecimals = store.ReadBool(s, "ManualDecimals", false);
  fSciNot = store.ReadBool(s, "Sci Not", false);
  // Takes effect only with manual decimals switched on; otherwise Legend_Number_Text works with 6.
  fDecimals = store.ReadInteger(s, "Decimals", 2);
  FFontName = store.ReadString(s, "Font Name", Main_Window_Font_Name);
}

void TSCColorLegend::SetDefaults(TCustomDefaults& store) {
  const char* s = Color_Legend_Section;
  Write_Frame_Defaults(store, s);
  store.WriteFloat(s, "ZMin", fZMin);
  store.WriteFloat(s, "ZMax", fZMax);
  store.WriteInteger(s, "ColorScheme", fColorScheme);
  store.WriteInteger(s, "Min Color", fMinColor);
  store.WriteInteger(s, "Max Color", fMaxColor);
  store.WriteInteger(s, "mmmMin Color", fmmmMinColor);
  store.WriteInteger(s, "mmmMid Color", fmmmMidColor);
  store.WriteInteger(s, "mmmMax Color", fmmmMaxColor);
  store.WriteFloat(s, "ContourInterval", fContourInterval);
  store.WriteInteger(s, "FalseColor", fFalseColor);
  store.WriteInteger(s, "TrueColor", fTrueColor);
  store.WriteString(s, "TableName", fTableName);
  store.WriteInteger(s, "Cycles", fCycles);
  store.WriteBool(s, "PlotRectangles", fPlotRectangles);
  store.WriteString(s, "RectangleLtype", fRectangleLtype.AsString());
  store.WriteBool(s, "PlotTicks", fPlotTicks);
  store.WriteString(s, "TickLtype", fTickLtype.AsString());
  store.WriteBool(s, "Sci Not", fSciNot);
  store.WriteBool(s, "ManualDecimals", fManualDecimals);
  store.WriteInteger(s, "Decimals", fDecimals);
  store.WriteString(s, "Font Name", FFontName);
}

bool TSCColorLegend::EditOptions(std::vector<std::string> Layers) {
  IPlotEditDialogs* dialogs = Plot_Edit_Dialogs("color legend dialog");
  // A missing dialog provider and a declined edit both return false, and Update is then not
  // called.
  if (!dialogs || !dialogs->Edit_Color_Legend(*this, Layers)) return false;
  Update(1.0);
  return true;
}
