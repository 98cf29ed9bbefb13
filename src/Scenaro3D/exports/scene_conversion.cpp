#include "Scenaro3D/exports/scene_conversion.h"

#include <cmath>

#include "coords/datum_catalogue.h"
#include "coords/units.h"
#include "coords/utm_projection.h"
#include "platform/errors/ov_error.h"
#include "core/great_circle.h"
#include "core/text_conversions.h"
#include "core/zardoz.h"
#include "plot2d/coord_sys.h"
#include "plot2d/map_coord_converter.h"
#include "plot2d/plot_project.h"

namespace scene_conversion_detail {

bool in_feet(TOV_Units kind) { return kind == XY_LCS_Feet || kind == XY_SPC_Feet || kind == XY_UTM_Feet; }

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

}  // namespace scene_conversion_detail

bool Scene_Placeable_Kind(TOV_Units kind) {
  return kind == XY_DD || kind == XY_LCS_Feet || kind == XY_LCS_Meters || kind == XY_SPC_Feet ||
         kind == XY_SPC_Meters || kind == XY_UTM_Feet || kind == XY_UTM_Meters;
}

TUnitz Scene_System(const TSceneCoordinates& c) {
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
  if (system.Z_Units == Units_Undefined && c.XY_Units != XY_DD)
    system.Z_Units = scene_conversion_detail::in_feet(c.XY_Units) ? Linear_Feet : Linear_Meters;
  return system;
}

void Convert_Scene_Objects(TSceneTreeItem& data_root, const TUnitz& from, const TUnitz& to) {
  scene_conversion_detail::TSceneConverter converter(from, to);
  for (std::int32_t i = 0; i < data_root.Count(); ++i)
    if (T3DBase* object = data_root.Child(i)->Data()) object->AdjustCoordinates(converter);
}

void Convert_Scene_To_System(TSceneTreeItem& data_root, TSceneCoordinates& coordinates, const TUnitz& to,
                             std::int32_t datum_index) {
  Convert_Scene_Objects(data_root, Scene_System(coordinates), to);
  coordinates.XY_Units = to.XY_Units;
  coordinates.Z_Units = to.Z_Units;
  coordinates.Datum = datum_index;
  coordinates.Zone = to.XY_Units == XY_SPC_Feet || to.XY_Units == XY_SPC_Meters ? to.SPC_Zone : to.UTM_Zone;
  coordinates.Longitude = to.LCS_Lon;
  coordinates.Latitude = to.LCS_Lat;
}

TSceneKmzGround Scene_Kmz_Ground(const TSceneCoordinates& coordinates, const TWorldDim& world) {
  TSceneKmzGround ground;
  const TOV_Units xy = coordinates.XY_Units;
  ground.Width = world.East - world.West;
  ground.Height = world.North - world.South;
  if (xy == XY_DD) {
    ground.Width = Great_Circle_Distance(world.West, world.South, world.East, world.South);
    ground.Height = Great_Circle_Distance(world.East, world.South, world.East, world.North);
  } else if (scene_conversion_detail::in_feet(xy)) {
    ground.Width = Convert_Unit_Value(Linear_Feet, Linear_Meters, ground.Width);
    ground.Height = Convert_Unit_Value(Linear_Feet, Linear_Meters, ground.Height);
  }
  ground.From = Scene_System(coordinates);
  ground.To.XY_Units = XY_DD;
  ground.To.Z_Units = Linear_Meters;
  Datum_Record_By_Index(22, ground.To.Datum);
  ground.Longitude = world.West;
  ground.Latitude = world.South;
  if (xy == XY_DD) return ground;
  TCoordinateConverter corner;
  corner.InDat = ground.From;
  corner.OutDat = ground.To;
  corner.X = world.West;
  corner.Y = world.South;
  if (!corner.Process() || !std::isfinite(corner.X) || !std::isfinite(corner.Y))
    throw EOvError("The scene's south-west corner (" + Real_To_US_Text(3, world.West) + ", " +
                   Real_To_US_Text(3, world.South) + ") does not convert to longitude and latitude.");
  ground.Longitude = corner.X;
  ground.Latitude = corner.Y;
  ground.To.UTM_Zone = Lon_To_UTM_Zone(ground.Latitude, ground.Longitude);
  return ground;
}

void Place_Scene_Kmz(const TSceneKmzGround& ground, const TWorldDim& in_degrees, TKmzExportOptions& options) {
  options.Longitude = ground.Longitude;
  options.Latitude = ground.Latitude;
  options.ZMin = in_degrees.Down;
  options.ZMax = in_degrees.Up;
  const double north_edge =
      Great_Circle_Distance(in_degrees.West, in_degrees.North, in_degrees.East, in_degrees.North);
  const double east_edge = Great_Circle_Distance(in_degrees.East, in_degrees.South, in_degrees.East, in_degrees.North);
  options.XScale = north_edge > 0 ? ground.Width / north_edge : 1;
  options.YScale = east_edge > 0 ? ground.Height / east_edge : 1;
  options.ZScale = in_degrees.VertExag;
}

void Use_Project_Kmz_Range(TKmzExportOptions& options) {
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
