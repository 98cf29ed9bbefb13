#include "plot2d/ui/plot_dialog_services.h"

#include "core/message_boxes.h"
#include "core/service_slots.h"

namespace {

TUnitPicker unit_picker = nullptr;
TTableListDialog table_list_dialog = nullptr;
TColorSchemeDialog color_scheme_dialog = nullptr;
TViewerFrameFinder viewer_frame_finder = nullptr;
[[maybe_unused]] const bool unit_picker_slot =
    Register_Window_Slot("Unit_Picker", [] { return unit_picker != nullptr; });
[[maybe_unused]] const bool table_list_dialog_slot =
    Register_Window_Slot("Table_List_Dialog", [] { return table_list_dialog != nullptr; });
[[maybe_unused]] const bool color_scheme_dialog_slot =
    Register_Window_Slot("Color_Scheme_Dialog", [] { return color_scheme_dialog != nullptr; });
[[maybe_unused]] const bool viewer_frame_finder_slot =
    Register_Window_Slot("Viewer_Frame_Finder", [] { return viewer_frame_finder != nullptr; });

bool Not_Available(const std::string& what) {
  ShowMessage(what + " is not available yet.");
  return false;
}

}  // namespace

void Set_Unit_Picker(TUnitPicker picker) { unit_picker = picker; }
bool Pick_Unit(TUnitKind kind, std::string& name, pattern_rec& pattern) {
  if (!unit_picker) return Not_Available("The unit picker");
  return unit_picker(kind, name, pattern);
}

void Set_Table_List_Dialog(TTableListDialog dialog) { table_list_dialog = dialog; }
bool Table_List_Dialog(const std::string& caption, const std::string& kind, std::string& table_name) {
  if (!table_list_dialog) return Not_Available("The table list dialog");
  return table_list_dialog(caption, kind, table_name);
}

void Set_Color_Scheme_Dialog(TColorSchemeDialog dialog) { color_scheme_dialog = dialog; }
bool Edit_Color_Scheme(TColorSchemeValues& values) {
  if (!color_scheme_dialog) return Not_Available("The color scheme dialog");
  return color_scheme_dialog(values);
}

void Set_Viewer_Frame_Finder(TViewerFrameFinder finder) { viewer_frame_finder = finder; }
IPlotViewerFrame* Viewer_Frame_Of(QWidget* owner) {
  return viewer_frame_finder ? viewer_frame_finder(owner) : nullptr;
}
