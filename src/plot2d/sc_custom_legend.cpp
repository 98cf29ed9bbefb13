/*
 * Keeps the frame that the column legends share: its proportions are loaded and saved as
 * percentages and turned into plot units only when needed. Layout works them out from the two
 * corner vertices, and Draw_Band_Title then takes that layout and may change its titleH. A caller
 * therefore places its cells only after the title is drawn, measuring from the titleH it finds
 * then. The two frame defaults methods read and write the same keys under a section name given by
 * the caller.
 */
#include "plot2d/sc_custom_legend.h"

#include <algorithm>
#include <cmath>

#include "plot2d/legend_text_fit.h"
#include "plot2d/ov_reader.h"
#include "plot2d/ov_surface.h"
#include "plot2d/ov_writer.h"
#include "plot2d/plot_defaults.h"

// Handles one tag per call. Tags that are not part of the frame go on to the base class, and
// derived legends pass theirs on to here in the same way.
void TSCCustomLegend::LoadProperty(TSCFlag flag, TOVReader& Reader) {
  switch (flag) {
    case scCenter:
      fCenterMargin = Reader.ReadFloat();
      break;
    case scFontName:
      FFontName = Reader.ReadString();
      break;
    case scLeft:
      fLeftMargin = Reader.ReadFloat();
      break;
    case scRight:
      fRightMargin = Reader.ReadFloat();
      break;
    case scSpacing:
      fCellSpacing = Reader.ReadFloat();
      break;
    case scTitleHeight:
      fTitleHeight = Reader.ReadFloat();
      break;
    case scTitleWidth:
      fTitleWidth = Reader.ReadFloat();
      break;
    case scWidth:
      fCellWidth = Reader.ReadFloat();
      break;
    default:
      TSCBaseLegend::LoadProperty(flag, Reader);
  }
}

bool TSCCustomLegend::Save(TOVWriter& Writer) {
  // The base class writes first and decides: when it returns false, none of the frame's tags
  // follow.
  if (!TSCBaseLegend::Save(Writer)) return false;
  Writer.SaveReal(scTitleWidth, fTitleWidth);
  Writer.SaveReal(scTitleHeight, fTitleHeight);
  Writer.SaveReal(scWidth, fCellWidth);
  Writer.SaveReal(scSpacing, fCellSpacing);
  Writer.SaveReal(scLeft, fLeftMargin);
  Writer.SaveReal(scCenter, fCenterMargin);
  Writer.SaveReal(scRight, fRightMargin);
  Writer.SaveString(scFontName, FFontName);
  return true;
}

// With W = 200, H = 100 and the default percentages, titleW is 120, cellW 10, each margin 4 and sp
// 2. titleH is 40 when taken of the width and 20 when taken of the height. textW is what the
// margins and the cell leave over: 200 - 4 - 10 - 4 - 4 = 178.
TSCCustomLegend::TLayout TSCCustomLegend::Layout(bool title_of_width) const {
  TLayout l;
  const xy_type p0 = Vertices()[0], p1 = Vertices()[1];
  l.W = std::fabs(p1.x - p0.x);
  l.H = std::fabs(p0.y - p1.y);
  l.titleW = fTitleWidth * 0.01 * l.W;
  l.titleH = fTitleHeight * 0.01 * (title_of_width ? l.W : l.H);
  l.cellW = fCellWidth * 0.01 * l.W;
  l.sp = fCellSpacing * 0.01 * l.H;
  l.mL = fLeftMargin * 0.01 * l.W;
  l.mC = fCenterMargin * 0.01 * l.W;
  l.mR = fRightMargin * 0.01 * l.W;
  l.textW = l.W - l.mL - l.cellW - l.mC - l.mR;
  return l;
}

double TSCCustomLegend::Draw_Band_Title(TOVSurface& surface, TLayout& layout, double at_least) {
  if (!fPlotTitle) {
    // The caller subtracts titleH from the top edge, so 0 lets the cells start right at the top.
    layout.titleH = 0;
    return 0;
  }
  const xy_type p0 = Vertices()[0], p1 = Vertices()[1];
  // This factor is divided by below, so an exaggeration of 0 counts as 1.
  const double ve = surface.VertExag != 0 ? surface.VertExag : 1;
  // Text sizes include the vertical exaggeration and titleH does not. A titleH of 10 at an
  // exaggeration of 2 gives a size of 16; if at_least raises that to 24 and the title still fits,
  // titleH becomes 24 / (0.8 * 2) = 15.
  const double band_size = 0.8 * layout.titleH * surface.VertExag;
  const double s = Fit_Size(surface, fTitle, std::max(band_size, at_least), layout.titleW, true);
  // A title larger than its band makes the band taller, keeping the
  // title at 0.8 of it.
  if (s > band_size) layout.titleH = s / (0.8 * ve);
  // Comes after the band may have grown, so that the title is centred in the final band and the
  // rule lies at its lower edge.
  Draw_Text(surface, fTitle, xy_type{(p0.x + p1.x) / 2, p0.y - layout.titleH / 2}, 1, clBlack, s, fsBold);
  if (fPlotBorder)
    surface.plot_line(fLayer, xy_type{p0.x, p0.y - layout.titleH}, xy_type{p1.x, p0.y - layout.titleH},
                      fBorderLtype);
  return s;
}

// The result refers to an element of texts, so it must not be used after that list changes or goes
// away.
const std::string& TSCCustomLegend::Longest(const std::vector<std::string>& texts) {
  // Gives an empty list something lasting to refer to.
  static const std::string none;
  const std::string* longest = &none;
  // Starting below 0 lets even an empty first text be chosen.
  std::int32_t most = -1;
  for (const std::string& text : texts) {
    const std::int32_t n = Character_Count(text);
    if (n > most) {
      most = n;
      longest = &text;
    }
  }
  return *longest;
}

// A key missing from the store gets the fallback given here. The keys must stay the same as in
// Write_Frame_Defaults, or a stored value is no longer found.
void TSCCustomLegend::Read_Frame_Defaults(TCustomDefaults& store, const char* section, const std::string& title) {
  fPlotBorder = store.ReadBool(section, "PlotBorder", true);
  fBorderLtype.SetLine(store.ReadString(section, "BorderLtype", LType{}.AsString()));
  fPlotTitle = store.ReadBool(section, "PlotTitle", true);
  fTitle = store.ReadString(section, "Title", title);
  fTitleWidth = store.ReadFloat(section, "TitleWidth", 60);
  fTitleHeight = store.ReadFloat(section, "TitleHeight", 20);
  fCellWidth = store.ReadFloat(section, "CellWidth", 5);
  fCellSpacing = store.ReadFloat(section, "CellSpacing", 2);
  fLeftMargin = store.ReadFloat(section, "LeftMargin", 2);
  fCenterMargin = store.ReadFloat(section, "CenterMargin", 2);
  fRightMargin = store.ReadFloat(section, "RightMargin", 2);
}

void TSCCustomLegend::Write_Frame_Defaults(TCustomDefaults& store, const char* section) {
  store.WriteBool(section, "PlotBorder", fPlotBorder);
  store.WriteString(section, "BorderLtype", fBorderLtype.AsString());
  store.WriteBool(section, "PlotTitle", fPlotTitle);
  store.WriteString(section, "Title", fTitle);
  store.WriteFloat(section, "TitleWidth", fTitleWidth);
  store.WriteFloat(section, "TitleHeight", fTitleHeight);
  store.WriteFloat(section, "CellWidth", fCellWidth);
  store.WriteFloat(section, "CellSpacing", fCellSpacing);
  store.WriteFloat(section, "LeftMargin", fLeftMargin);
  store.WriteFloat(section, "CenterMargin", fCenterMargin);
  store.WriteFloat(section, "RightMargin", fRightMargin);
}
