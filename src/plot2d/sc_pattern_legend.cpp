/*
 * Lays out and draws a column of pattern cells with captions, and keeps the legend's switches and
 * entries in plot files and its display settings in the defaults store. Draw derives one cell
 * height from the frame, title and spacing, then walks down from the top vertex three times: for
 * cells, dividers and captions. The three passes have to use the same step to stay aligned.
 */
#include "plot2d/sc_pattern_legend.h"

#include <cmath>

#include "core/text_conversions.h"
#include "plot2d/legend_text_fit.h"
#include "plot2d/ov_reader.h"
#include "plot2d/ov_surface.h"
#include "plot2d/ov_writer.h"
#include "plot2d/plot_defaults.h"
#include "plot2d/plot_edit_dialogs.h"
#include "plot2d/sc_text.h"

void TSCPatternLegend::Init(const TSCLayer* ALayer, TGPrime* AParent) {
  TSCCustomLegend::Init(ALayer, AParent);
  // Entries left from earlier use are dropped, so an initialised legend starts with no items.
  Items.Clear();
}

void TSCPatternLegend::LoadProperty(TSCFlag flag, TOVReader& Reader) {
  switch (flag) {
    case scDivider:
      fPlotDividers = Reader.ReadBoolean();
      break;
    case scOpaque:
      fFillBG = Reader.ReadBoolean();
      break;
    case scPlotPattern:
      fPlotPatterns = Reader.ReadBoolean();
      break;
    case scTable:
      // The whole entry list is the value of this one tag and is read straight into Items.
      Reader.ReadPatternLegend(Items);
      break;
    default:
      TSCCustomLegend::LoadProperty(flag, Reader);
  }
}

bool TSCPatternLegend::Save(TOVWriter& Writer) {
  if (Empty() || !TSCCustomLegend::Save(Writer)) return false;
  Writer.SaveBoolean(scOpaque, fFillBG);
  Writer.SaveBoolean(scPlotPattern, fPlotPatterns);
  Writer.SaveBoolean(scDivider, fPlotDividers);
  Writer.SavePatternLegend(scTable, Items);
  return true;
}

namespace {

const char* const Pattern_Legend_Section = "TSCPatternLegend";

}  // namespace

void TSCPatternLegend::SetDefaults(TCustomDefaults& store) {
  const char* s = Pattern_Legend_Section;
  store.WriteBool(s, "FillBG", fFillBG);
  Write_Frame_Defaults(store, s);
  store.WriteBool(s, "PlotPatterns", fPlotPatterns);
  store.WriteBool(s, "PlotDividers", fPlotDividers);
  store.WriteString(s, "Font Name", FFontName);
}

void TSCPatternLegend::GetDefaults(TCustomDefaults& store) {
  const char* s = Pattern_Legend_Section;
  // The fallbacks here are true although the constructor sets these switches to false, so a legend
  // that never gets its defaults or a file's values draws neither fills nor patterns.
  fFillBG = store.ReadBool(s, "FillBG", true);
  Read_Frame_Defaults(store, s, "Legend");
  fPlotPatterns = store.ReadBool(s, "PlotPatterns", true);
  fPlotDividers = store.ReadBool(s, "PlotDividers", true);
  FFontName = store.ReadString(s, "Font Name", Main_Window_Font_Name);
}

// The title band takes fTitleHeight percent of the height (the spacing
// when there is no title); the entries share the rest, with the spacing
// above, between and below them.
void TSCPatternLegend::Draw(TOVSurface& surface) {
  const std::int32_t n = Items.Count();
  // The test for zero entries also protects the division by n below.
  if (Empty() || surface.GISPlot || n == 0 || Count() < 2) return;
  Draw_Border(surface);
  TLayout l = Layout(false);
  const xy_type p0 = Vertices()[0], p1 = Vertices()[1];
  // Has to precede the cell height, which uses the replaced value.
  if (!fPlotTitle) l.titleH = l.sp;
  // There are n + 1 gaps for n cells. With H 100, titleH 20, sp 5 and 3 entries, e = (80 - 20) / 3
  // = 20; from a top of 100 the cells span 75-55, 50-30 and 25-5, leaving one gap below.
  const double e = (std::fabs(l.H - l.titleH) - (n + 1) * l.sp) / n;
  if (fPlotTitle) {
    const double s = Fit_Size(surface, fTitle, l.titleH * surface.VertExag, l.titleW, false);
    Draw_Text(surface, fTitle, xy_type{(p0.x + p1.x) / 2, p0.y - l.titleH / 2}, 1, clBlack, s, fsBold);
    if (fPlotBorder)
      surface.plot_line(fLayer, xy_type{p0.x, p0.y - l.titleH}, xy_type{p1.x, p0.y - l.titleH}, fBorderLtype);
  }

  double y = p0.y - l.titleH;
  const double xl = p0.x + l.mL, xr = xl + l.cellW;
  for (std::int32_t k = 0; k < n; ++k) {
    const pattern_rec& pattern = Items.Get_Item(k)->pattern;
    const double top = y - l.sp, bottom = top - e;
    const xy_type ring[4] = {{xl, bottom}, {xl, top}, {xr, top}, {xr, bottom}};
    // Background, pattern and border are drawn in this order so that the fill does not cover the
    // other two.
    if (fFillBG) surface.plot_colorfill(fLayer, 4, ring, pattern.Background, 100);
    if (fPlotPatterns) surface.plot_patternfill(fLayer, 4, ring, pattern, Make_Rectangle(xl, bottom, xr, top));
    if (fPlotBorder) surface.plot_rectangle(fLayer, xy_type{xl, bottom}, xy_type{xr, top}, fBorderLtype);
    y = bottom;
  }
  if (fPlotDividers) {
    y = p0.y - l.titleH - l.sp;
    for (std::int32_t k = 0; k < n; ++k) {
      // The first entry has no rule above it. Here y is the top of cell k, so half a spacing
      // higher is the middle of the gap: 52.5 between cells ending at 55 and starting at 50 in the
      // example above.
      if (k > 0)
        surface.plot_line(fLayer, xy_type{p0.x, y + l.sp / 2}, xy_type{p1.x, y + l.sp / 2}, fBorderLtype);
      y -= e + l.sp;
    }
  }

  std::vector<std::string> trimmed;
  // Trimming serves only the choice of the longest caption; the captions are drawn as stored.
  for (std::int32_t k = 0; k < n; ++k) trimmed.push_back(Trim_Text(Items.Get_Item(k)->caption));
  const std::string longest = Longest(trimmed);
  // One size, fitted to the longest caption within the cell height and text width, is used for all
  // entries.
  const double s = Fit_Size(surface, longest, e * surface.VertExag, l.textW, false);
  const double x = p0.x + l.mL + l.cellW + l.mC;
  y = p0.y - l.titleH - l.sp;
  for (std::int32_t k = 0; k < n; ++k) {
    Draw_Text(surface, Items.Get_Item(k)->caption, xy_type{x, y - e / 2}, 0, clBlack, s, 0);
    y -= e + l.sp;
  }
}

bool TSCPatternLegend::EditOptions(std::vector<std::string> Layers) {
  IPlotEditDialogs* dialogs = Plot_Edit_Dialogs("pattern legend dialog");
  if (!dialogs || !dialogs->Edit_Pattern_Legend(*this, Layers)) return false;
  Update(1.0);
  return true;
}
