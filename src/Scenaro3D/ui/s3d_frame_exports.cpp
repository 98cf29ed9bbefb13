// The viewer's geometry exports (DXF, ESRI shapefile, KMZ for Google Earth)
// and the conversion of a whole scene to another coordinate system.

#include <QApplication>
#include <QDesktopServices>
#include <QUrl>

#include <cmath>
#include <filesystem>

#include "Scenaro3D/render/viewer_settings.h"
#include "Scenaro3D/scene_document.h"
#include "Scenaro3D/ui/s3d_frame.h"
#include "Scenaro3D/ui/view_dialogs.h"
#include "coords/commands/projection_output_reader.h"
#include "Scenaro3D/ui/scene_export_dialogs.h"
#include "Scenaro3D/exports/scene_conversion.h"
#include "coords/coordinate_converter.h"
#include "coords/datum_catalogue.h"
#include "coords/units.h"
#include "coords/utm_projection.h"
#include "core/great_circle.h"
#include "core/message_boxes.h"
#include "core/program_variables.h"
#include "core/text_conversions.h"
#include "core/project_file_names.h"
#include "core/ui/window_helpers.h"
#include "core/zardoz.h"
#include "plot2d/coord_sys.h"
#include "plot2d/map_coord_converter.h"
#include "plot2d/plot_project.h"

namespace s3d_exports_detail {

namespace fs = std::filesystem;

constexpr const char* no_entities = "No triangle based entities are available for export.";

// A scene file in the temporary folder for the hand-over to the viewer.
std::string scratch_scene(const std::string& name) {
  // The project folder is preferred; the system's temporary folder serves only when no project
  // folder is set. Names given here start with "untitled", which makes OpenFile() delete the file
  // after reading it.
  return (fs::path(Current_Project_Folder().empty() ? fs::temp_directory_path().string() : Current_Project_Folder()) /
          name)
      .string();
}

// Locks the frame for the length of a block. Unlocking comes before the redraw, and both happen on
// every way out, exceptions included.
class TLockScope {
 public:
  explicit TLockScope(TS3DFrm& frame) : m_frame(frame) { frame.Lock(); }
  ~TLockScope() {
    m_frame.UnLock();
    m_frame.Render();
  }

 private:
  TS3DFrm& m_frame;
};

}  // namespace s3d_exports_detail

void TS3DFrm::File_Export_DXF_Action_Execute() {
  TDxfExportChoice choice;
  choice.Open_After = GetVarBool("DU3Z_DXF", "AUTO_OPEN", true);
  if (!Scene_Export_Dialogs().Dxf(this, m_curr_dir, choice)) return;
  // Remembered only after the dialog was accepted; cancelling leaves the setting as it was.
  SetVarBool("DU3Z_DXF", "AUTO_OPEN", choice.Open_After);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  TDxfExportOptions options;
  options.Layer = choice.Layer;
  options.UseDefaultColor = choice.Use_Default_Color;
  options.Color = choice.Color;
  // The limits come from the current extent of the scene, not from the dialog.
  options.XMin = WorldDim.West;
  options.XMax = WorldDim.East;
  options.YMin = WorldDim.South;
  options.YMax = WorldDim.North;
  options.ZMin = WorldDim.Down;
  options.ZMax = WorldDim.Up;
  // Keeps a failed export from being opened below. The cursor is restored first, so the other
  // program does not start under a wait cursor.
  bool written = false;
  try {
    Export_Scene_DXF(*DataRoot(), choice.File_Name, options);
    written = true;
  } catch (const std::exception& failure) {
    ShowError("Scenaro3D", std::string(failure.what()) + ": Error creating - " + choice.File_Name);
  }
  QApplication::restoreOverrideCursor();
  if (written && choice.Open_After) Open_Document_Minimize(choice.File_Name, false);
}

void TS3DFrm::File_Export_ESRI_Action_Execute() {
  std::vector<TSceneExportEntry> list = BuildExportList(*DataRoot(), false);
  if (list.empty()) {
    Zardoz_Warning(s3d_exports_detail::no_entities);
    return;
  }
  std::string folder = Current_Project_Folder(), name;
  // The dialog works on the list itself and may leave it empty, in which case there is nothing to
  // write.
  if (!Scene_Export_Dialogs().Shape(this, list, folder, name) || list.empty()) return;
  // Taken after the dialog has closed, so the frame is locked only during the export.
  s3d_exports_detail::TLockScope lock(*this);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // Passed on without an extension.
  const std::string base = (std::filesystem::path(folder) / name).string();
  try {
    Export_Scene_Shapefile(list, base);
  } catch (const std::exception& failure) {
    ShowError("Scenaro3D", std::string(failure.what()) + ": Error creating - " + name + ".shp");
  }
  QApplication::restoreOverrideCursor();
}

// Exports in longitude and latitude. A scene in other units is saved, converted in place, exported
// and then read back from the saved copy, so the user gets his own scene again.
void TS3DFrm::File_Export_KMZ_Action_Execute() {
  namespace detail = s3d_exports_detail;
  namespace fs = std::filesystem;
  Lock();
  // Name, saved flag and coordinates are copied now, because the conversion and the OpenFile()
  // calls below overwrite all three.
  const std::string remembered = m_file_name;
  const bool was_saved = Saved();
  const TSceneCoordinates system = m_state.Coordinates;
  const TOV_Units xy = system.XY_Units;
  std::vector<TSceneExportEntry> list = BuildExportList(*DataRoot(), true);
  // Must run on every way out after Lock(). It puts back the coordinate system that the conversion
  // changed.
  const auto finish = [this, &system] {
    m_state.Coordinates = system;
    m_scene.XY_Units = system.XY_Units;
    UnLock();
    Render();
  };
  if (list.empty()) {
    Zardoz_Warning(detail::no_entities);
    finish();
    return;
  }
  if (!Scene_Placeable_Kind(xy)) {
    Zardoz_Warning(
        "The file must have a defined coordinate system for export.\r\nSelect dimensions to set the coordinate system.");
    finish();
    return;
  }
  std::string original;
  try {
    // The ground size of the scene in metres and its south-west corner in
    // longitude and latitude.
    const TSceneKmzGround ground = Scene_Kmz_Ground(system, WorldDim);
    // A scene already in degrees is exported as it stands, without copy or reload.
    if (xy != XY_DD) {
      // The scene is converted in place and restored from a copy afterwards.
      original = detail::scratch_scene("untitled_orig.Du3Z");
      // The copy must exist before the objects are touched, as it is the only way back. If it
      // fails, the export stops with the scene unchanged.
      if (!SaveScene(original, true)) throw EOvError("The scene could not be kept for the export.");
      Convert_Scene_Objects(*DataRoot(), ground.From, ground.To);
      // The units must match the converted objects before saving, or the file would be read back
      // with degree values labelled in the old units.
      m_state.Coordinates.XY_Units = XY_DD;
      m_state.Coordinates.Z_Units = Linear_Meters;
      m_scene.XY_Units = XY_DD;
      const std::string converted = detail::scratch_scene("untitled_save.Du3Z");
      if (!SaveScene(converted, true)) throw EOvError("The converted scene could not be written.");
      // Reads the converted scene like any other, which also recalculates WorldDim for the
      // placement below. The scratch file is deleted in the process.
      OpenFile(converted);
      Lock();
      // OpenFile() has replaced the whole tree, so the earlier list no longer describes it.
      list = BuildExportList(*DataRoot(), true);
    }
    TKmzExportOptions options;
    // Built from the remembered name, since m_file_name may now be the scratch file: "site.Du3Z"
    // proposes "site.kmz".
    options.File_Name = fs::path(remembered).replace_extension(".kmz").string();
    if (fs::path(options.File_Name).parent_path().empty())
      options.File_Name = (fs::path(Current_Project_Folder()) / options.File_Name).string();
    options.Offset = 0;
    Place_Scene_Kmz(ground, WorldDim, options);
    TSC3DMemIniFile& settings = TSC3DMemIniFile::GetInstance(Viewer_Settings_File_Name());
    options.Normals = settings.ReadBool("EXPORT", "Google Normals", true);
    options.Use_Project_Dimensions = settings.ReadBool("EXPORT", "Use Project Dimensions", true);
    options.Auto_Offset = true;
    bool open_after = settings.ReadBool("EXPORT", "GE_AUTO_OPEN", true);
    if (Scene_Export_Dialogs().Google_Earth(this, options, open_after)) {
      // The user may have entered a bare name as well, so it gets the project folder just as the
      // proposal did.
      if (fs::path(options.File_Name).parent_path().empty())
        options.File_Name = (fs::path(Current_Project_Folder()) / options.File_Name).string();
      // The project's range is used only when both options are on.
      if (options.Auto_Offset && options.Use_Project_Dimensions) Use_Project_Kmz_Range(options);
      settings.WriteBool("EXPORT", "GE_AUTO_OPEN", open_after);
      settings.WriteBool("EXPORT", "Google Normals", options.Normals);
      settings.WriteBool("EXPORT", "Use Project Dimensions", options.Use_Project_Dimensions);
      QApplication::setOverrideCursor(Qt::WaitCursor);
      // The inner try only restores the cursor; rethrowing leaves the message to the outer catch
      // block, which then shows it under a normal cursor.
      try {
        Export_Scene_KMZ(list, options, [](int percent) {
          Zardoz_Progress(percent, 100);
          // Keeps the window repainting during a long export.
          QApplication::processEvents();
        });
      } catch (...) {
        QApplication::restoreOverrideCursor();
        throw;
      }
      QApplication::restoreOverrideCursor();
      Zardoz_Close();
      if (open_after) Open_Document_Minimize(options.File_Name, false);
    }
  } catch (const std::exception& failure) {
    ShowError("Scenaro3D", std::string(failure.what()) + ": Error creating - " +
                               fs::path(remembered).replace_extension(".kmz").filename().string());
  }
  // The name is set only if a conversion was started. The reload leaves the scratch name and an
  // unsaved flag behind, so both are put back from the copies made at the start.
  if (!original.empty() && fs::exists(original)) {
    OpenFile(original);
    m_file_name = remembered;
    SetSaved(was_saved);
    UpdateCaption();
  }
  finish();
}

// Converts the scene in place, saves the result, opens it in a new window and then reloads the
// original here, so this viewer keeps its own scene.
void TS3DFrm::Utilities_Convert_Action_Execute() {
  namespace detail = s3d_exports_detail;
  namespace fs = std::filesystem;
  const TOV_Units xy = m_state.Coordinates.XY_Units;
  // Without a known coordinate system there is nothing to convert from; the user is offered the
  // units page instead.
  if (!Scene_Placeable_Kind(xy)) {
    if (AskYesNo("Scenaro3D",
                 "The file must have a coordinate setting to be converted\r\nDo you want to add projection "
                 "information now?"))
      if (auto* dimensions = qobject_cast<TDimensionDlg*>(ShowDimensionsDialog())) dimensions->ShowUnitsPage();
    return;
  }
  if (!Scene_Export_Dialogs().Output_Projection(this)) return;
  const std::string remembered = m_file_name;
  const std::string original = detail::scratch_scene("untitled_orig.Du3Z");
  // Nothing has been changed yet, so a failed copy simply ends the command; SaveScene() has shown
  // the error.
  if (!SaveScene(original, true)) return;
  // The leading "untitled" makes the new window treat the scene as unsaved work and remove the
  // file after reading it.
  const std::string converted = detail::scratch_scene("untitled.Du3Z");
  QApplication::setOverrideCursor(Qt::WaitCursor);
  try {
    const TProjectionOutput output = Read_Projection_Output(false, "Undefined Output Units (Scenaro3D)");
    const TUnitz& to = output.Units;
    const std::int32_t datum = output.Datum_Index;
    Convert_Scene_To_System(*DataRoot(), m_state.Coordinates, to, datum);
    // Set before saving, so that the scene is written with the units its objects now have.
    m_scene.XY_Units = to.XY_Units;
    if (!SaveScene(converted, true)) throw EOvError("The converted scene could not be written.");
    Open_Scene_Viewer_Window(converted);
  } catch (const std::exception& failure) {
    Zardoz_Error(std::string("Unable to process conversion - ") + failure.what());
    std::error_code ignored;
    // Removes what a failed attempt may have written; the error code keeps a missing file from
    // throwing.
    fs::remove(converted, ignored);
  }
  // Runs after success and failure alike, because the objects may be partly converted in either
  // case. It also deletes the copy.
  OpenFile(original);
  // OpenFile() has set the scratch name; the document gets its real one back before the caption is
  // drawn.
  m_file_name = remembered;
  UpdateCaption();
  Render();
  SetSaved(true);
  QApplication::restoreOverrideCursor();
}
