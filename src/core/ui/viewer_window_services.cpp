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
