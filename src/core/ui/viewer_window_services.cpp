#include "core/ui/viewer_window_services.h"

#include "core/message_boxes.h"

namespace {

TOpen3DViewerWindow open_viewer_window = nullptr;

}  // namespace

void Set_Open_3D_Viewer_Window(TOpen3DViewerWindow open_window) { open_viewer_window = open_window; }

QWidget* Open_3D_Viewer_Window(const std::string& file_name) {
  if (!open_viewer_window) {
    ShowError("Scenaro3D", "The 3D viewer is not available yet");
    return nullptr;
  }
  return open_viewer_window(file_name);
}

namespace {

TOpen2DViewerWindow open_2d_viewer_window = nullptr;
TOpenPageLayoutEditor open_page_layout_editor = nullptr;

}  // namespace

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
