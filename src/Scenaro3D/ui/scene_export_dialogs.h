#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/records.h"
#include "Scenaro3D/exports/scene_exports.h"

class QWidget;

// The option dialogs of the viewer's geometry exports. Each is a modal
// function that takes the current values and returns true with new ones,
// false on Cancel. They are held as replaceable functions so that a test can
// answer them as a user would.

struct TDxfExportChoice {
  std::string File_Name;
  std::string Layer;  // empty: layers named after the objects
  bool Use_Default_Color = false;
  TColor Color = 0;
  bool Open_After = true;
};

struct TSceneExportDialogs {
  // "DXF Export Options": starts in `folder` with the open flag.
  std::function<bool(QWidget* owner, const std::string& folder, TDxfExportChoice& choice)> Dxf;
  // "Export 3D Shape": the list comes back without the unticked entries.
  std::function<bool(QWidget* owner, std::vector<TSceneExportEntry>& list, std::string& folder, std::string& layer)>
      Shape;
  // "Google Earth Export Options": the package's name and placement;
  // `open_after` is the viewer setting EXPORT / GE_AUTO_OPEN.
  std::function<bool(QWidget* owner, TKmzExportOptions& options, bool& open_after)> Google_Earth;
  // The options of the coordinate conversion (section OV2D_PROJ), through
  // the command threed_coord_converter_command; false when not carried out.
  std::function<bool(QWidget* owner)> Output_Projection;
};

// The dialogs in use; the real ones unless a test replaced them.
TSceneExportDialogs& Scene_Export_Dialogs();
