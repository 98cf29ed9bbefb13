#pragma once

#include <string>
#include <vector>

class TSCLine;
class TSCArrow;
class TSCPolyline;
class TSCPolyfill;
class TScText;
class TSCCircle;
class TSCSymbol;
class TSCRectangle;
class TSCGrid;
class TSCRaster;
class TSCScalebar;
class TSCColorFill;
class TSCTextTable;
class TSCPatternLegend;
class TSCIndexLegend;
class TSCColorLegend;

// The attribute dialogs of the primitives belong to the windows of the 2D
// viewer, which install them here. Each runs its dialog preset from the
// item with the layer names and returns true when "Apply" was pressed at
// least once (the dialog has then written its controls into the item).
class IPlotEditDialogs {
 public:
  virtual ~IPlotEditDialogs() = default;
  virtual bool Edit_Line(TSCLine& item, const std::vector<std::string>& layers, double length) = 0;
  virtual bool Edit_Arrow(TSCArrow& item, const std::vector<std::string>& layers) = 0;
  virtual bool Edit_Polyline(TSCPolyline& item, const std::vector<std::string>& layers, const std::string& area,
                             double length) = 0;
  virtual bool Edit_Polyfill(TSCPolyfill& item, const std::vector<std::string>& layers, double area, double length) = 0;
  virtual bool Edit_Text(TScText& item, const std::vector<std::string>& layers) = 0;
  virtual bool Edit_Circle(TSCCircle& item, const std::vector<std::string>& layers) = 0;
  virtual bool Edit_Symbol(TSCSymbol& item, const std::vector<std::string>& layers) = 0;
  virtual bool Edit_Rectangle(TSCRectangle& item, const std::vector<std::string>& layers) = 0;
  virtual bool Edit_Grid(TSCGrid& item, const std::vector<std::string>& layers) = 0;
  virtual bool Edit_Raster(TSCRaster& item, const std::vector<std::string>& layers) = 0;
  virtual bool Edit_Scalebar(TSCScalebar& item, const std::vector<std::string>& layers) = 0;
  virtual bool Edit_Color_Fill(TSCColorFill& item, const std::vector<std::string>& layers) = 0;
  virtual bool Edit_Text_Table(TSCTextTable& item, const std::vector<std::string>& layers) = 0;
  virtual bool Edit_Pattern_Legend(TSCPatternLegend& item, const std::vector<std::string>& layers) = 0;
  virtual bool Edit_Index_Legend(TSCIndexLegend& item, const std::vector<std::string>& layers) = 0;
  virtual bool Edit_Color_Legend(TSCColorLegend& item, const std::vector<std::string>& layers) = 0;
};

void Set_Plot_Edit_Dialogs(IPlotEditDialogs* dialogs);
// The installed dialogs; without them shows "<dialog> is not available
// yet." and returns null.
IPlotEditDialogs* Plot_Edit_Dialogs(const std::string& dialog);
