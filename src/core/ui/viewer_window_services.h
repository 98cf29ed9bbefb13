#pragma once

#include <cstdint>
#include <string>
#include <vector>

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

// The 2D viewer: a new window (owned by the main window) sized to the
// fractions of the screen's work area, showing the file (none: empty) at the
// vertical exaggeration; in batch mode nothing opens unless GENERAL
// 2D_DISPLAY is on. Without a registered viewer an error box says that the
// 2D viewer is not available yet, and nullptr.
using TOpen2DViewerWindow = QWidget* (*)(const std::string& file_name, double exaggeration, double height_fraction,
                                         double width_fraction);
void Set_Open_2D_Viewer_Window(TOpen2DViewerWindow open_window);
QWidget* Open_2D_Viewer_With_File(const std::string& file_name, double exaggeration, double height_fraction,
                                  double width_fraction);

// The page-layout editor: a new window that processes the start command (a
// page file or a folder) when shown. Without a registered editor an error
// box says that it is not available yet, and nullptr.
using TOpenPageLayoutEditor = QWidget* (*)(const std::string& start_command);
void Set_Open_Page_Layout_Editor(TOpenPageLayoutEditor open_editor);
QWidget* Open_Page_Layout_Editor(const std::string& start_command);

// The page-layout editor's modal "Select a Layer" (a drop-down of the
// names, the given one preselected, -1 for none): the chosen index, -1 on
// Cancel. The 2D viewer asks for its layers with it too.
using TChooseLayer = std::int32_t (*)(const std::vector<std::string>& names, std::int32_t preselected);
void Set_Choose_Layer(TChooseLayer choose_layer);
std::int32_t Choose_Layer(const std::vector<std::string>& names, std::int32_t preselected);

// Whether each has been registered (commands that open them are built only then).
bool Has_3D_Viewer();
bool Has_2D_Viewer();
bool Has_Page_Layout_Editor();

// The kind a viewer or editor window announces through the dynamic property
// "ov_window_kind", so that the main window can list and close them:
// "page editor", "2D viewer", "3D viewer".
inline constexpr const char* Window_Kind_Property = "ov_window_kind";
// A viewer window that shows a file answers this invokable method (no
// arguments, a QString) with the file's full path, empty when it shows none:
// the project manager asks before it renames or deletes a file, so that no
// window is left showing, and later saving, a name that is gone.
inline constexpr const char* Window_File_Method = "Document_File";
