#include "plot2d/plot_edit_dialogs.h"

#include "core/message_boxes.h"
#include "core/service_slots.h"

namespace {

IPlotEditDialogs* installed = nullptr;
[[maybe_unused]] const bool plot_edit_dialogs_slot =
    Register_Window_Slot("Plot_Edit_Dialogs", [] { return installed != nullptr; });

bool Not_Offered(const std::string& dialog) {
  ShowMessage("The " + dialog + " is not available yet.");
  return false;
}

}  // namespace

bool IPlotEditDialogs::Edit_Circle(TSCCircle&, const std::vector<std::string>&) {
  return Not_Offered("\"Circle Attributes\" dialog");
}
bool IPlotEditDialogs::Edit_Symbol(TSCSymbol&, const std::vector<std::string>&) {
  return Not_Offered("\"Symbol Attributes\" dialog");
}
bool IPlotEditDialogs::Edit_Rectangle(TSCRectangle&, const std::vector<std::string>&) {
  return Not_Offered("\"Rectangle Attributes\" dialog");
}
bool IPlotEditDialogs::Edit_Grid(TSCGrid&, const std::vector<std::string>&) {
  return Not_Offered("\"Grid Attributes\" dialog");
}
bool IPlotEditDialogs::Edit_Raster(TSCRaster&, const std::vector<std::string>&) {
  return Not_Offered("\"Raster (Bitmap) Attributes\" dialog");
}
bool IPlotEditDialogs::Edit_Scalebar(TSCScalebar&, const std::vector<std::string>&) {
  return Not_Offered("\"Scalebar Attributes\" dialog");
}
bool IPlotEditDialogs::Edit_Color_Fill(TSCColorFill&, const std::vector<std::string>&) {
  return Not_Offered("\"Colorfill Attributes\" dialog");
}
bool IPlotEditDialogs::Edit_Text_Table(TSCTextTable&, const std::vector<std::string>&) {
  return Not_Offered("text table dialog");
}
bool IPlotEditDialogs::Edit_Pattern_Legend(TSCPatternLegend&, const std::vector<std::string>&) {
  return Not_Offered("pattern legend dialog");
}
bool IPlotEditDialogs::Edit_Index_Legend(TSCIndexLegend&, const std::vector<std::string>&) {
  return Not_Offered("index legend dialog");
}
bool IPlotEditDialogs::Edit_Color_Legend(TSCColorLegend&, const std::vector<std::string>&) {
  return Not_Offered("color legend dialog");
}

void Set_Plot_Edit_Dialogs(IPlotEditDialogs* dialogs) { installed = dialogs; }

IPlotEditDialogs* Plot_Edit_Dialogs(const std::string& dialog) {
  if (!installed) ShowMessage("The " + dialog + " is not available yet.");
  return installed;
}
