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

bool projected_kind(TOV_Units kind) {
  return kind == XY_LCS_Feet || kind == XY_LCS_Meters || kind == XY_SPC_Feet || kind == XY_SPC_Meters ||
         kind == XY_UTM_Feet || kind == XY_UTM_Meters;
}

bool in_feet(TOV_Units kind) { return kind == XY_LCS_Feet || kind == XY_SPC_Feet || kind == XY_UTM_Feet; }

// The scene's coordinate system as the converter takes it.
TUnitz scene_system(const TSceneCoordinates& c) {
  TUnitz system;
  system.XY_Units = c.XY_Units;
  system.Z_Units = c.Z_Units;
  system.LCS_Lon = c.Longitude;
  system.LCS_Lat = c.Latitude;
  Datum_Record_By_Index(c.Datum, system.Datum);
  if (c.XY_Units == XY_SPC_Feet || c.XY_Units == XY_SPC_Meters)
    system.SPC_Zone = c.Zone;
  else
    system.UTM_Zone = c.Zone;
  return system;
}

// A scene file in the temporary folder for the hand-over to the viewer.
std::string scratch_scene(const std::string& name) {
  return (fs::path(Current_Project_Folder().empty() ? fs::temp_directory_path().string() : Current_Project_Folder()) /
          name)
      .string();
}

// The models' elevation range from the project dimensions, in metres; the
// scene's own range stays when no project answers.
void project_z_range(TKmzExportOptions& options) {
  try {
    const TPlotProjectExtents extents = Plot_Project_Extents();
    TCoordSys system;
    TOV_Units z_units = Linear_Meters;
    if (Plot_Project_Coordinate_System(system) && system.FDepthUnits != Units_Undefined) z_units = system.FDepthUnits;
    options.ZMin = Convert_Unit_Value(z_units, Linear_Meters, extents.Z_Min);
    options.ZMax = Convert_Unit_Value(z_units, Linear_Meters, extents.Z_Max);
  } catch (const EOvError& failure) {
    Zardoz_Log_Line(std::string("INFO: the scene's elevation range is used: ") + failure.what());
  }
}

// The converter a scene is adjusted through. Points go through the map
// converter; sizes by units, not by a scale measured over an extent (which
// would depend on what the extent holds, and leave sizes in the old unit when
// the extent is empty). A width (a radius, a length across) goes from the
// length unit of the input XY kind to that of the output kind, so that a
// radius of 2 m becomes 2 x 8.9982E-6 degrees, which the COLLADA target turns
// back into the same 2 m. A height is vertical (an elevation grid's node
// values, an object's vertical offset, a cube's or tank's height, a disk's
// thickness) and follows the elevations from the input Z unit to the output
// Z unit: converted as horizontal lengths, the node values of a surface
// would become degrees in a KMZ export, and would be scaled by 3.28 in a
// conversion to feet that keeps elevations in metres.
class TSceneConverter final : public TMapCoordConverter {
 public:
  TSceneConverter(const TUnitz& from, const TUnitz& to)
      : TMapCoordConverter(from, to, Rectangle_Type{}),
        m_width_from(XY_Units_To_Z_Units(from.XY_Units)),
        m_width_to(XY_Units_To_Z_Units(to.XY_Units)),
        m_height_from(from.Z_Units),
        m_height_to(to.Z_Units) {}

  bool ConvertHeight(double& ht) override { return convert(m_height_from, m_height_to, ht); }
  bool ConvertHeight(float& ht) override {
    double value = ht;
    if (!ConvertHeight(value)) return false;
    ht = static_cast<float>(value);
    return true;
  }
  bool ConvertWidth(double& wd) override { return convert(m_width_from, m_width_to, wd); }

 private:
  TOV_Units m_width_from, m_width_to, m_height_from, m_height_to;

  static bool convert(TOV_Units from, TOV_Units to, double& value) {
    if (from == Units_Undefined || to == Units_Undefined) return from == to;
    return Convert_Units(from, to, value, value);
  }
};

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
  SetVarBool("DU3Z_DXF", "AUTO_OPEN", choice.Open_After);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  TDxfExportOptions options;
  options.Layer = choice.Layer;
  options.UseDefaultColor = choice.Use_Default_Color;
  options.Color = choice.Color;
  options.XMin = WorldDim.West;
  options.XMax = WorldDim.East;
  options.YMin = WorldDim.South;
  options.YMax = WorldDim.North;
  options.ZMin = WorldDim.Down;
  options.ZMax = WorldDim.Up;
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
  if (!Scene_Export_Dialogs().Shape(this, list, folder, name) || list.empty()) return;
  s3d_exports_detail::TLockScope lock(*this);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const std::string base = (std::filesystem::path(folder) / name).string();
  try {
    Export_Scene_Shapefile(list, base);
  } catch (const std::exception& failure) {
    ShowError("Scenaro3D", std::string(failure.what()) + ": Error creating - " + name + ".shp");
  }
  QApplication::restoreOverrideCursor();
}

void TS3DFrm::File_Export_KMZ_Action_Execute() {
  namespace detail = s3d_exports_detail;
  namespace fs = std::filesystem;
  Lock();
  const std::string remembered = m_file_name;
  const bool was_saved = Saved();
  const TSceneCoordinates system = m_state.Coordinates;
  const TOV_Units xy = system.XY_Units;
  std::vector<TSceneExportEntry> list = BuildExportList(*DataRoot(), true);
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
  if (xy != XY_DD && !detail::projected_kind(xy)) {
    Zardoz_Warning(
        "The file must have a defined coordinate system for export.\r\nSelect dimensions to set the coordinate system.");
    finish();
    return;
  }
  // The ground size of the scene in metres and its south-west corner in
  // longitude and latitude.
  const TWorldDim before = WorldDim;
  double width = before.East - before.West, height = before.North - before.South;
  if (xy == XY_DD) {
    width = Great_Circle_Distance(before.West, before.South, before.East, before.South);
    height = Great_Circle_Distance(before.East, before.South, before.East, before.North);
  } else if (detail::in_feet(xy)) {
    width = Convert_Unit_Value(Linear_Feet, Linear_Meters, width);
    height = Convert_Unit_Value(Linear_Feet, Linear_Meters, height);
  }
  TUnitz from = detail::scene_system(system);
  TUnitz to;
  to.XY_Units = XY_DD;
  to.Z_Units = Linear_Meters;
  Datum_Record_By_Index(22, to.Datum);
  double corner_lon = before.West, corner_lat = before.South;
  std::string original;
  try {
    if (xy != XY_DD) {
      TCoordinateConverter corner;
      corner.InDat = from;
      corner.OutDat = to;
      corner.X = before.West;
      corner.Y = before.South;
      if (!corner.Process() || !std::isfinite(corner.X) || !std::isfinite(corner.Y)) 
        throw EOvError("The scene's south-west corner (" + Real_To_US_Text(3, before.West) + ", " +
                       Real_To_US_Text(3, before.South) + ") does not convert to longitude and latitude.");
      corner_lon = corner.X;
      corner_lat = corner.Y;
      to.UTM_Zone = Lon_To_UTM_Zone(corner_lat, corner_lon);
      // The scene is converted in place and restored from a copy afterwards.
      original = detail::scratch_scene("untitled_orig.Du3Z");
      if (!SaveScene(original, true)) throw EOvError("The scene could not be kept for the export.");
      if (from.Z_Units == Units_Undefined) from.Z_Units = detail::in_feet(xy) ? Linear_Feet : Linear_Meters;
      detail::TSceneConverter converter(from, to);
      for (std::int32_t i = 0; i < DataRoot()->Count(); ++i)
        if (T3DBase* object = DataRoot()->Child(i)->Data()) object->AdjustCoordinates(converter);
      m_state.Coordinates.XY_Units = XY_DD;
      m_state.Coordinates.Z_Units = Linear_Meters;
      m_scene.XY_Units = XY_DD;
      const std::string converted = detail::scratch_scene("untitled_save.Du3Z");
      if (!SaveScene(converted, true)) throw EOvError("The converted scene could not be written.");
      OpenFile(converted);
      Lock();
      list = BuildExportList(*DataRoot(), true);
    }
    TKmzExportOptions options;
    options.File_Name = fs::path(remembered).replace_extension(".kmz").string();
    if (fs::path(options.File_Name).parent_path().empty())
      options.File_Name = (fs::path(Current_Project_Folder()) / options.File_Name).string();
    options.Longitude = corner_lon;
    options.Latitude = corner_lat;
    options.Offset = 0;
    options.ZMin = WorldDim.Down;
    options.ZMax = WorldDim.Up;
    const double north_edge = Great_Circle_Distance(WorldDim.West, WorldDim.North, WorldDim.East, WorldDim.North);
    const double east_edge = Great_Circle_Distance(WorldDim.East, WorldDim.South, WorldDim.East, WorldDim.North);
    options.XScale = north_edge > 0 ? width / north_edge : 1;
    options.YScale = east_edge > 0 ? height / east_edge : 1;
    options.ZScale = WorldDim.VertExag;
    TSC3DMemIniFile& settings = TSC3DMemIniFile::GetInstance(Viewer_Settings_File_Name());
    options.Normals = settings.ReadBool("EXPORT", "Google Normals", true);
    options.Use_Project_Dimensions = settings.ReadBool("EXPORT", "Use Project Dimensions", true);
    options.Auto_Offset = true;
    bool open_after = settings.ReadBool("EXPORT", "GE_AUTO_OPEN", true);
    if (Scene_Export_Dialogs().Google_Earth(this, options, open_after)) {
      if (fs::path(options.File_Name).parent_path().empty())
        options.File_Name = (fs::path(Current_Project_Folder()) / options.File_Name).string();
      if (options.Auto_Offset && options.Use_Project_Dimensions) detail::project_z_range(options);
      settings.WriteBool("EXPORT", "GE_AUTO_OPEN", open_after);
      settings.WriteBool("EXPORT", "Google Normals", options.Normals);
      settings.WriteBool("EXPORT", "Use Project Dimensions", options.Use_Project_Dimensions);
      QApplication::setOverrideCursor(Qt::WaitCursor);
      try {
        Export_Scene_KMZ(list, options, [](int percent) {
          Zardoz_Progress(percent, 100);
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
  if (!original.empty() && fs::exists(original)) {
    OpenFile(original);
    m_file_name = remembered;
    SetSaved(was_saved);
    UpdateCaption();
  }
  finish();
}

void TS3DFrm::Utilities_Convert_Action_Execute() {
  namespace detail = s3d_exports_detail;
  namespace fs = std::filesystem;
  const TOV_Units xy = m_state.Coordinates.XY_Units;
  if (xy != XY_DD && !detail::projected_kind(xy)) {
    if (AskYesNo("Scenaro3D",
                 "The file must have a coordinate setting to be converted\r\nDo you want to add projection "
                 "information now?"))
      if (auto* dimensions = qobject_cast<TDimensionDlg*>(ShowDimensionsDialog())) dimensions->ShowUnitsPage();
    return;
  }
  if (!Scene_Export_Dialogs().Output_Projection(this)) return;
  const std::string remembered = m_file_name;
  const std::string original = detail::scratch_scene("untitled_orig.Du3Z");
  if (!SaveScene(original, true)) return;
  const std::string converted = detail::scratch_scene("untitled.Du3Z");
  QApplication::setOverrideCursor(Qt::WaitCursor);
  try {
    const TProjectionOutput output = Read_Projection_Output(false, "Undefined Output Units (Scenaro3D)");
    const TUnitz& to = output.Units;
    const std::int32_t datum = output.Datum_Index;
    TUnitz from = detail::scene_system(m_state.Coordinates);
    if (from.Z_Units == Units_Undefined) from.Z_Units = detail::in_feet(xy) ? Linear_Feet : Linear_Meters;
    detail::TSceneConverter converter(from, to);
    for (std::int32_t i = 0; i < DataRoot()->Count(); ++i)
      if (T3DBase* object = DataRoot()->Child(i)->Data()) object->AdjustCoordinates(converter);
    TSceneCoordinates& system = m_state.Coordinates;
    system.XY_Units = to.XY_Units;
    system.Z_Units = to.Z_Units;
    system.Datum = datum;
    system.Zone = to.XY_Units == XY_SPC_Feet || to.XY_Units == XY_SPC_Meters ? to.SPC_Zone : to.UTM_Zone;
    system.Longitude = to.LCS_Lon;
    system.Latitude = to.LCS_Lat;
    m_scene.XY_Units = to.XY_Units;
    if (!SaveScene(converted, true)) throw EOvError("The converted scene could not be written.");
    Open_Scene_Viewer_Window(converted);
  } catch (const std::exception& failure) {
    Zardoz_Error(std::string("Unable to process conversion - ") + failure.what());
    std::error_code ignored;
    fs::remove(converted, ignored);
  }
  OpenFile(original);
  m_file_name = remembered;
  UpdateCaption();
  Render();
  SetSaved(true);
  QApplication::restoreOverrideCursor();
}
