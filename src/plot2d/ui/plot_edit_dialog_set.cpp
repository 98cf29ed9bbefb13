#include "plot2d/ui/plot_edit_dialog_set.h"

#include "plot2d/ui/legend_edit_dialogs.h"
#include "plot2d/ui/line_edit_dialogs.h"
#include "plot2d/ui/raster_edit_dialog.h"
#include "plot2d/ui/shape_edit_dialogs.h"

bool Edit_Arrow(TSCArrow& item, const std::vector<std::string>& layers) {
  return Run_Item_Form(new TArrowOptsFrm(item, layers, Dialog_Owner()));
}
bool Edit_Line(TSCLine& item, const std::vector<std::string>& layers, double length) {
  return Run_Item_Form(new TModLineForm(item, layers, length, Dialog_Owner()));
}
bool Edit_Polyline(TSCPolyline& item, const std::vector<std::string>& layers, const std::string& area,
                   double length) {
  return Run_Item_Form(new TModPlineForm(item, layers, area, length, Dialog_Owner()));
}
bool Edit_Polyfill(TSCPolyfill& item, const std::vector<std::string>& layers, double area, double length) {
  return Run_Item_Form(new TModPolyForm(item, layers, area, length, Dialog_Owner()));
}
bool Edit_Text(TScText& item, const std::vector<std::string>& layers) {
  return Run_Item_Form(new TModTextForm(item, layers, Dialog_Owner()));
}
bool Edit_Text_Table(TSCTextTable& item, const std::vector<std::string>& layers) {
  return Run_Item_Form(new TModTextTabForm(item, layers, Dialog_Owner()));
}
bool Edit_Color_Legend(TSCColorLegend& item, const std::vector<std::string>& layers) {
  return Run_Item_Form(new TModColorLegendForm(item, layers, Dialog_Owner()));
}
bool Edit_Index_Legend(TSCIndexLegend& item, const std::vector<std::string>& layers) {
  return Run_Item_Form(new TIndexLegendFrm(item, layers, Dialog_Owner()));
}
bool Edit_Pattern_Legend(TSCPatternLegend& item, const std::vector<std::string>& layers) {
  return Run_Item_Form(new TModPatternLegendForm(item, layers, Dialog_Owner()));
}
bool Edit_Raster(TSCRaster& item, const std::vector<std::string>& layers) {
  return Run_Item_Form(new TModBitmapForm(item, layers, Dialog_Owner()));
}

bool Edit_Circle(TSCCircle& item, const std::vector<std::string>& layers) {
  return Run_Item_Form(new TModCircleForm(item, layers, Dialog_Owner()));
}
bool Edit_Symbol(TSCSymbol& item, const std::vector<std::string>& layers) {
  return Run_Item_Form(new TModSymbolForm(item, layers, Dialog_Owner()));
}
bool Edit_Rectangle(TSCRectangle& item, const std::vector<std::string>& layers) {
  return Run_Item_Form(new TRectOptionFrm(item, layers, Dialog_Owner()));
}
bool Edit_Grid(TSCGrid& item, const std::vector<std::string>& layers) {
  return Run_Item_Form(new TModGridForm(item, layers, Dialog_Owner()));
}
bool Edit_Scalebar(TSCScalebar& item, const std::vector<std::string>& layers) {
  return Run_Item_Form(new TModScalebarForm(item, layers, Dialog_Owner()));
}
bool Edit_Color_Fill(TSCColorFill& item, const std::vector<std::string>& layers) {
  return Run_Item_Form(new TModColorfillForm(item, layers, Dialog_Owner()));
}

bool TPlotEditDialogSet::Edit_Line(TSCLine& item, const std::vector<std::string>& layers, double length) {
  return ::Edit_Line(item, layers, length);
}
bool TPlotEditDialogSet::Edit_Arrow(TSCArrow& item, const std::vector<std::string>& layers) {
  return ::Edit_Arrow(item, layers);
}
bool TPlotEditDialogSet::Edit_Polyline(TSCPolyline& item, const std::vector<std::string>& layers,
                                       const std::string& area, double length) {
  return ::Edit_Polyline(item, layers, area, length);
}
bool TPlotEditDialogSet::Edit_Polyfill(TSCPolyfill& item, const std::vector<std::string>& layers, double area,
                                       double length) {
  return ::Edit_Polyfill(item, layers, area, length);
}
bool TPlotEditDialogSet::Edit_Text(TScText& item, const std::vector<std::string>& layers) {
  return ::Edit_Text(item, layers);
}
bool TPlotEditDialogSet::Edit_Text_Table(TSCTextTable& item, const std::vector<std::string>& layers) {
  return ::Edit_Text_Table(item, layers);
}
bool TPlotEditDialogSet::Edit_Pattern_Legend(TSCPatternLegend& item, const std::vector<std::string>& layers) {
  return ::Edit_Pattern_Legend(item, layers);
}
bool TPlotEditDialogSet::Edit_Index_Legend(TSCIndexLegend& item, const std::vector<std::string>& layers) {
  return ::Edit_Index_Legend(item, layers);
}
bool TPlotEditDialogSet::Edit_Color_Legend(TSCColorLegend& item, const std::vector<std::string>& layers) {
  return ::Edit_Color_Legend(item, layers);
}
bool TPlotEditDialogSet::Edit_Raster(TSCRaster& item, const std::vector<std::string>& layers) {
  return ::Edit_Raster(item, layers);
}
bool TPlotEditDialogSet::Edit_Circle(TSCCircle& item, const std::vector<std::string>& layers) {
  return ::Edit_Circle(item, layers);
}
bool TPlotEditDialogSet::Edit_Symbol(TSCSymbol& item, const std::vector<std::string>& layers) {
  return ::Edit_Symbol(item, layers);
}
bool TPlotEditDialogSet::Edit_Rectangle(TSCRectangle& item, const std::vector<std::string>& layers) {
  return ::Edit_Rectangle(item, layers);
}
bool TPlotEditDialogSet::Edit_Grid(TSCGrid& item, const std::vector<std::string>& layers) {
  return ::Edit_Grid(item, layers);
}
bool TPlotEditDialogSet::Edit_Scalebar(TSCScalebar& item, const std::vector<std::string>& layers) {
  return ::Edit_Scalebar(item, layers);
}
bool TPlotEditDialogSet::Edit_Color_Fill(TSCColorFill& item, const std::vector<std::string>& layers) {
  return ::Edit_Color_Fill(item, layers);
}
