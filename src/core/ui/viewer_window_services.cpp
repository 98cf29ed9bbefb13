#include "core/ui/viewer_window_services.h"

#include "core/message_boxes.h"
#include "core/service_slots.h"

namespace {

TOpen3DViewerWindow open_viewer_window = nullptr;
TOpen2DViewerWindow open_2d_viewer_window = nullptr;
TOpenPageLayoutEditor open_page_layout_editor = nullptr;
TChooseLayer choose_layer = nullptr;

[[maybe_unused]] const bool viewer_3d_slot =
    Register_Window_Slot("Open_3D_Viewer_Window", [] { return open_viewer_window != nullptr; });
[[maybe_unused]] const bool viewer_2d_slot =
    Register_Window_Slot("Open_2D_Viewer_Window", [] { return open_2d_viewer_window != nullptr; });
[[maybe_unused]] const bool page_editor_slot =
    Register_Window_Slot("Open_Page_Layout_Editor", [] { return open_page_layout_editor != nullptr; });
[[maybe_unused]] const bool choose_layer_slot =
    Register_Window_Slot("Choose_Layer", [] { return choose_layer != nullptr; });

}  // namespace

void Set_Open_3D_Viewer_Window(TOpen3DViewerWindow open_window) { open_viewer_window = open_window; }

bool Has_3D_Viewer() { return open_viewer_window != nullptr; }
bool Has_2D_Viewer() { return open_2d_viewer_window != nullptr; }
bool Has_Page_Layout_Editor() { return open_page_layout_editor != nullptr; }

QWidget* Open_3D_Viewer_Window(const std::string& file_name) {
  if (!open_viewer_window) {
    ShowError("Scenaro3D", "The 3D viewer is not available yet");
    return nullptr;
  }
  return open_viewer_window(file_name);
}

void Set_Open_2D_Viewer_Window(TOpen2DViewerWindow open_window) { open_2d_viewer_window = open_window; }

QWidget* Open_2D_Viewer_With_File(const std::string& file_name, double exaggeration, double height_fraction,
                                  double width_fraction) {
  if (!open_2d_viewer_window) {
    ShowError("Scenaro2D", "The 2D viewer is not available yet");
    return nullptr;
  }
  return open_2d_viewer_window(file_name, exaggeration, height_fraction, width_fraction);
}

void Set_Open_Page_Layout_Editor(TOpenPageLayoutEditor open_editor) { open_page_layout_editor = open_editor; }

QWidget* Open_Page_Layout_Editor(const std::string& start_command) {
  if (!open_page_layout_editor) {
    ShowError("Folivane", "The page-layout editor is not available yet");
    return nullptr;
  }
  return open_page_layout_editor(start_command);
}

void Set_Choose_Layer(TChooseLayer chooser) { choose_layer = chooser; }

std::int32_t Choose_Layer(const std::vector<std::string>& names, std::int32_t preselected) {
  if (!choose_layer) {
    ShowError("Folivane", "The layer picker is not available yet");
    return -1;
  }
  return choose_layer(names, preselected);
}
