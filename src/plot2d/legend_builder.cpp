#include "plot2d/legend_builder.h"

#include <vector>

#include "core/composite_options.h"
#include "core/errors/ov_error.h"
#include "core/legend_lists.h"
#include "core/program_variables.h"
#include "core/text_utilities.h"
#include "plot2d/g_object.h"
#include "plot2d/plot_project.h"
#include "plot2d/sc_header7.h"
#include "plot2d/sc_pattern_legend.h"

namespace {

bool Settings_Open_legend_builder(const std::string& section) {
  try {
    Settings_File_Of(section);
    return true;
  } catch (const EOvError&) {
    return false;
  }
}

}  // namespace

TLegendBuilder::TLegendBuilder(g_object* plt) : fPlot(plt) {}

void TLegendBuilder::Setup(TLegendTrackType track_type, const std::string& name, const std::string& section) {
  fTrackType = track_type;
  Name = name;
  Section = section;
}

void TLegendBuilder::Read_Options() {
  std::vector<std::string> list;
  if (Settings_Open_legend_builder(Section)) GetVarSection(Section, list);
  Active = ListVarBool(list, "ACTIVE", false);
  Fill_Background = ListVarBool(list, "FILL_BACKGROUND", false);
  Plot_Border = ListVarBool(list, "PLOT_BORDER", false);
  Border_LType = ListVarLineType(list, "BORDER_LTYPE");
  Plot_Title = ListVarBool(list, "PLOT_TITLE", false);
  Title = ListVarString(list, "TITLE", "");
  Plot_Patterns = ListVarBool(list, "PLOT_PATTERNS", false);
  Title_Width = ListVarFloat(list, "TITLE_WIDTH", 0);
  Title_Height = ListVarFloat(list, "TITLE_HEIGHT", 0);
  Cell_Width = ListVarFloat(list, "CELL_WIDTH", 0);
  Cell_Spacing = ListVarFloat(list, "CELL_SPACING", 0);
  Left_Margin = ListVarFloat(list, "LEFT_MARGIN", 0);
  Center_Margin = ListVarFloat(list, "CENTER_MARGIN", 0);
  Right_Margin = ListVarFloat(list, "RIGHT_MARGIN", 0);
  Plot_Dividers = ListVarBool(list, "PLOT_DIVIDERS", false);
  Width = ListVarFloat(list, "WIDTH", 0);
  Height = ListVarFloat(list, "HEIGHT", 0);
  X_Offset = ListVarFloat(list, "X_OFFSET", 0);
  Y_Offset = ListVarFloat(list, "Y_OFFSET", 0);
  LegendPosition = fPlot->legend_position(Width, Height, X_Offset, Y_Offset, true);
}

void TLegendBuilder::Auto_Save() {
  if (Active) SaveAt(LegendPosition);
}

void TLegendBuilder::Load_Items(TUniPatLegend& list) {
  list.Clear();
  for (const TPlotLegendUnit& unit : Checked_Plot_Lookup_Tables().Legend_Units(fTrackType, SortField))
    list.AddItem(unit.Background, unit.Foreground, unit.Pattern, unit.Pattern_Size, unit.Pattern_Thickness, unit.Name);
}

void TLegendBuilder::SaveAt(const Rectangle_Type& position) {
  const std::int64_t id = fPlot->Layer_Number(Name + " Legend");
  Load_Items(fPlot->PatLegendList);
  if (fPlot->PatLegendList.Count() == 0) return;
  TSCPatternLegend* legend = Create_Item<TSCPatternLegend>(fPlot, fPlot->Header().FindLayer(id));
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
  fPlot->PatLegendList.Move_Items_To(legend->Items);
  fPlot->AddItem(legend);
}

TAquiferLegend::TAquiferLegend(g_object* plt) : TLegendBuilder(plt) {
  Setup(lbAquifer, "Aquifer", "2D_LEGEND_AQUIFERS");
  Read_Options();
}

TLithologyLegend::TLithologyLegend(g_object* plt) : TLegendBuilder(plt) {
  Setup(lbLith, "Lithology", "2D_LEGEND_LITHOLOGY");
  Read_Options();
}

void TLithologyLegend::Read_Options() {
  TLegendBuilder::Read_Options();
  SortField = Plot_Setting_Bool("2D_LEGEND_LITHOLOGY", "SORTORDER", false) ? "Name" : "GValue";
}

TStratigraphyLegend::TStratigraphyLegend(g_object* plt) : TLegendBuilder(plt) {
  Setup(lbStrat, "Stratigraphy", "2D_LEGEND_STRATIGRAPHY");
  Read_Options();
}

TConstructionLegend::TConstructionLegend(g_object* plt) : TLegendBuilder(plt) {
  Setup(lbWellConst, "Well Construction", "2D_LEGEND_CONSTRUCTION");
  SortField = "Name";
  Read_Options();
}

const char* Legend_Builder_Name(int index) {
  static const char* const names[Legend_Builder_Count] = {"Unknown",   "Aquifer",      "Bitmap",
                                                          "Lithology", "Stratigraphy", "WellConstruction"};
  return index >= 0 && index < Legend_Builder_Count ? names[index] : "";
}

std::unique_ptr<TLegendBuilder> Create_Legend_Builder(int index, g_object* plt) {
  switch (index) {
    case lbAquifer:
      return std::make_unique<TAquiferLegend>(plt);
    case lbLith:
      return std::make_unique<TLithologyLegend>(plt);
    case lbStrat:
      return std::make_unique<TStratigraphyLegend>(plt);
    case lbWellConst:
      return std::make_unique<TConstructionLegend>(plt);
    default:
      return nullptr;
  }
}

int Find_Legend_Builder(const std::string& table_name) {
  for (int k = 0; k < Legend_Builder_Count; ++k)
    if (k != lbUnknown && k != lbBitmap && Texts_Equal(table_name, Legend_Builder_Name(k), false)) return k;
  return -1;
}
