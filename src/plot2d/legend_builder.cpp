/*
 * Turns the lookup-table units of one track type into a pattern legend on a plot. The constructor
 * settles the legend's rectangle, and SaveAt later loads the units into the plot's PatLegendList
 * and hands them to a new legend item. The derived builders differ only in track type, name,
 * options and sort field. Find_Legend_Builder gives the index for a table name, and
 * Create_Legend_Builder makes the builder for that index.
 */
#include "plot2d/legend_builder.h"

#include <utility>


#include "core/legend_lists.h"
#include "core/text_utilities.h"
#include "plot2d/g_object.h"
#include "plot2d/plot_project.h"
#include "plot2d/sc_header7.h"
#include "plot2d/sc_pattern_legend.h"

TLegendBuilder::TLegendBuilder(g_object* plt, TLegendTrackType track_type, std::string name,
                               const TPlot_Legend_Options& options)
    : TPlot_Legend_Options(options), fPlot(plt), fTrackType(track_type), Name(std::move(name)) {
  LegendPosition = fPlot->legend_position(Width, Height, X_Offset, Y_Offset, true);
}

void TLegendBuilder::Auto_Save() {
  // Only this path looks at Active; a direct call of SaveAt draws the legend regardless.
  if (Active) SaveAt(LegendPosition);
}

// The list belongs to the plot, so it is emptied first or entries from earlier use would show up
// in this legend. SortField is read here and not in the constructor, because derived constructors
// set it after the base has run.
void TLegendBuilder::Load_Items(TUniPatLegend& list) {
  list.Clear();
  for (const TPlotLegendUnit& unit : Checked_Plot_Lookup_Tables().Legend_Units(fTrackType, SortField))
    list.AddItem(unit.Background, unit.Foreground, unit.Pattern, unit.Pattern_Size, unit.Pattern_Thickness, unit.Name);
}

void TLegendBuilder::SaveAt(const Rectangle_Type& position) {
  const std::int64_t id = fPlot->Layer_Number(Name + " Legend");
  Load_Items(fPlot->PatLegendList);
  // Without units no item is created, though the layer number has been asked for by then.
  if (fPlot->PatLegendList.Count() == 0) return;
  TSCPatternLegend* legend = Create_Item<TSCPatternLegend>(fPlot, fPlot->Header().FindLayer(id));
  // The two vertices are opposite corners of the rectangle, minimum first.
  legend->AddVertex(xy_type{position.X_Min, position.Y_Min});
  legend->AddVertex(xy_type{position.X_Max, position.Y_Max});
  legend->fFillBG = Fill_Background;
  legend->fPlotBorder = Plot_Border;
  legend->fBorderLtype = Border_LType;
  legend->fPlotTitle = Plot_Title;
  legend->fTitle = Title;
  legend->fPlotPatterns = Plot_Patterns;
  legend->fTitleWidth = Title_Width;
  legend->fTitleHeight = Title_Height;
  legend->fCellWidth = Cell_Width;
  legend->fCellSpacing = Cell_Spacing;
  legend->fLeftMargin = Left_Margin;
  legend->fCenterMargin = Center_Margin;
  legend->fRightMargin = Right_Margin;
  legend->fPlotDividers = Plot_Dividers;
  legend->fTitleColor = clBlack;
  legend->FFontName.clear();
  // The entries go over before AddItem, so the plot receives a finished legend.
  fPlot->PatLegendList.Move_Items_To(legend->Items);
  fPlot->AddItem(legend);
}

TAquiferLegend::TAquiferLegend(g_object* plt, const TPlot_Legends& legends)
    : TLegendBuilder(plt, lbAquifer, "Aquifer", legends.aquifer) {}

TLithologyLegend::TLithologyLegend(g_object* plt, const TPlot_Legends& legends)
    : TLegendBuilder(plt, lbLith, "Lithology", legends.lithology) {
  if (legends.lithology_by_name) SortField = "Name";
}

TStratigraphyLegend::TStratigraphyLegend(g_object* plt, const TPlot_Legends& legends)
    : TLegendBuilder(plt, lbStrat, "Stratigraphy", legends.stratigraphy) {}

TConstructionLegend::TConstructionLegend(g_object* plt, const TPlot_Legends& legends)
    : TLegendBuilder(plt, lbWellConst, "Well Construction", legends.construction) {
  SortField = "Name";
}

const char* Legend_Builder_Name(int index) {
  // A name's position must equal its lb constant, since Find_Legend_Builder returns the position
  // and Create_Legend_Builder switches on the constants.
  static const char* const names[Legend_Builder_Count] = {"Unknown",   "Aquifer",      "Bitmap",
                                                          "Lithology", "Stratigraphy", "WellConstruction"};
  return index >= 0 && index < Legend_Builder_Count ? names[index] : "";
}

std::unique_ptr<TLegendBuilder> Create_Legend_Builder(int index, g_object* plt, const TPlot_Legends& legends) {
  switch (index) {
    case lbAquifer:
      return std::make_unique<TAquiferLegend>(plt, legends);
    case lbLith:
      return std::make_unique<TLithologyLegend>(plt, legends);
    case lbStrat:
      return std::make_unique<TStratigraphyLegend>(plt, legends);
    case lbWellConst:
      return std::make_unique<TConstructionLegend>(plt, legends);
    default:
      // Unknown, bitmap and out-of-range indexes end here, so callers must test the result.
      return nullptr;
  }
}

// The two kinds without a builder are passed over, so an index found here leads to a builder; -1
// means no match.
int Find_Legend_Builder(const std::string& table_name) {
  for (int k = 0; k < Legend_Builder_Count; ++k)
    if (k != lbUnknown && k != lbBitmap && Texts_Equal(table_name, Legend_Builder_Name(k), false)) return k;
  return -1;
}
