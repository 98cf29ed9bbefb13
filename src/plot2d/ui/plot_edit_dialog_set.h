#pragma once

#include <string>
#include <vector>

#include "plot2d/plot_edit_dialogs.h"

// The primitive dialogs this module offers, each created over the active
// window, preset from the item, shown modally and freed; the result is
// whether "Apply" was pressed at least once.
bool Edit_Arrow(TSCArrow& item, const std::vector<std::string>& layers);
bool Edit_Line(TSCLine& item, const std::vector<std::string>& layers, double length);
bool Edit_Polyline(TSCPolyline& item, const std::vector<std::string>& layers, const std::string& area,
                   double length);
bool Edit_Polyfill(TSCPolyfill& item, const std::vector<std::string>& layers, double area, double length);
bool Edit_Text(TScText& item, const std::vector<std::string>& layers);
bool Edit_Text_Table(TSCTextTable& item, const std::vector<std::string>& layers);
bool Edit_Color_Legend(TSCColorLegend& item, const std::vector<std::string>& layers);
bool Edit_Index_Legend(TSCIndexLegend& item, const std::vector<std::string>& layers);
bool Edit_Pattern_Legend(TSCPatternLegend& item, const std::vector<std::string>& layers);
bool Edit_Raster(TSCRaster& item, const std::vector<std::string>& layers);
bool Edit_Circle(TSCCircle& item, const std::vector<std::string>& layers);
bool Edit_Symbol(TSCSymbol& item, const std::vector<std::string>& layers);
bool Edit_Rectangle(TSCRectangle& item, const std::vector<std::string>& layers);
bool Edit_Grid(TSCGrid& item, const std::vector<std::string>& layers);
bool Edit_Scalebar(TSCScalebar& item, const std::vector<std::string>& layers);
bool Edit_Color_Fill(TSCColorFill& item, const std::vector<std::string>& layers);

// The set the plot document calls: a dialog for every kind of primitive.
class TPlotEditDialogSet : public IPlotEditDialogs {
 public:
  bool Edit_Line(TSCLine& item, const std::vector<std::string>& layers, double length) override;
  bool Edit_Arrow(TSCArrow& item, const std::vector<std::string>& layers) override;
  bool Edit_Polyline(TSCPolyline& item, const std::vector<std::string>& layers, const std::string& area,
                     double length) override;
  bool Edit_Polyfill(TSCPolyfill& item, const std::vector<std::string>& layers, double area, double length) override;
  bool Edit_Text(TScText& item, const std::vector<std::string>& layers) override;
  bool Edit_Text_Table(TSCTextTable& item, const std::vector<std::string>& layers) override;
  bool Edit_Pattern_Legend(TSCPatternLegend& item, const std::vector<std::string>& layers) override;
  bool Edit_Index_Legend(TSCIndexLegend& item, const std::vector<std::string>& layers) override;
  bool Edit_Color_Legend(TSCColorLegend& item, const std::vector<std::string>& layers) override;
  bool Edit_Raster(TSCRaster& item, const std::vector<std::string>& layers) override;
  bool Edit_Circle(TSCCircle& item, const std::vector<std::string>& layers) override;
  bool Edit_Symbol(TSCSymbol& item, const std::vector<std::string>& layers) override;
  bool Edit_Rectangle(TSCRectangle& item, const std::vector<std::string>& layers) override;
  bool Edit_Grid(TSCGrid& item, const std::vector<std::string>& layers) override;
  bool Edit_Scalebar(TSCScalebar& item, const std::vector<std::string>& layers) override;
  bool Edit_Color_Fill(TSCColorFill& item, const std::vector<std::string>& layers) override;
};
