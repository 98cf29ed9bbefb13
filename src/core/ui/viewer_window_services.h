#pragma once

#include <string>

class QWidget;

// The 3D viewer window as the rest of the program opens it. The viewer
// registers how its windows are made; until it has, opening one says that
// the viewer is not available.

// Opens a new viewer window owned by the main window and, when the file
// exists, loads it into the viewer; returns the window.
using TOpen3DViewerWindow = QWidget* (*)(const std::string& file_name);
// nullptr removes the registration.
void Set_Open_3D_Viewer_Window(TOpen3DViewerWindow open_window);

// The registered viewer's new window; without a viewer an error box "The 3D
// viewer is not available yet" and nullptr.
QWidget* Open_3D_Viewer_Window(const std::string& file_name);
