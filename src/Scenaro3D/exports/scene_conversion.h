#pragma once

#include <cstdint>

#include "Scenaro3D/scene_document.h"
#include "Scenaro3D/scene_world.h"
#include "coords/coordinate_converter.h"
#include "Scenaro3D/exports/scene_exports.h"

// A scene moved into another coordinate system, and the placement of a
// scene's models in a KMZ package: the 3D viewer's conversion and Google
// Earth export, and the commands that do the same to a scene file.

// Decimal degrees or one of the local, State Plane or UTM kinds in feet or
// metres: the systems a scene can be converted from or placed by.
bool Scene_Placeable_Kind(TOV_Units kind);

// The scene's coordinate system as the converter takes it; an undefined Z
// unit is taken from the XY kind (feet for the feet kinds, else metres).
TUnitz Scene_System(const TSceneCoordinates& coordinates);

// Every object under the data root adjusts its coordinates from one system
// to the other: points through the map converter, widths by the length units
// of the two XY kinds, heights by the two Z units. The caller gives the scene
// its new coordinate system.
void Convert_Scene_Objects(TSceneTreeItem& data_root, const TUnitz& from, const TUnitz& to);

// The objects converted from the scene's system into `to` (of the datum of
// that index), and the scene's coordinates set to it.
void Convert_Scene_To_System(TSceneTreeItem& data_root, TSceneCoordinates& coordinates, const TUnitz& to,
                             std::int32_t datum_index);

// Where a scene lands in Google Earth before its conversion: its ground
// width and height in metres, its south-west corner in longitude and
// latitude, and the system (decimal degrees on WGS 84 in the corner's UTM
// zone, metres) it is converted into. Raises EOvError when the corner does
// not convert.
struct TSceneKmzGround {
  double Width = 0, Height = 0;
  double Longitude = 0, Latitude = 0;
  TUnitz From, To;
};
TSceneKmzGround Scene_Kmz_Ground(const TSceneCoordinates& coordinates, const TWorldDim& world);

// The placement options of the package from the ground and the world box of
// the scene in degrees: the corner, the scene's elevation range, and the x
// and y scales that stretch the degrees' great-circle lengths back to the
// ground size; the z scale is the vertical exaggeration.
void Place_Scene_Kmz(const TSceneKmzGround& ground, const TWorldDim& in_degrees, TKmzExportOptions& options);

// The models' elevation range from the project dimensions, in metres; the
// range already in the options stays when no project answers.
void Use_Project_Kmz_Range(TKmzExportOptions& options);
