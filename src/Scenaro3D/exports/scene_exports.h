#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Scenaro3D/scene_base.h"
#include "core/records.h"

class TDrawBase;

// The geometry exports of a scene: each draws the chosen objects once, in
// the opaque pass, through a drawing target that writes its format.

// The display name of a kind of scene object, as object lists show it.
const char* Scene_Kind_Display_Name(T3DKey key);

struct TSceneExportEntry {
  std::string Text;  // item caption + " - " + the kind's display name
  T3DBase* Object = nullptr;
};

// The enabled objects of exportable kinds under the data root, in tree
// order, nested group members included: triangles and triangle lists, height
// cubes, borings, iso-surfaces, disks, polygons, tanks, cones, spheres,
// oblates, colour models and fences; solid-filled grids and slices; block
// models drawn as planes or voxels; with `for_kmz` also images and drape
// grids.
std::vector<TSceneExportEntry> BuildExportList(TSceneTreeItem& data_root, bool for_kmz);

// Draws every checked direct child of the data root (groups draw their own
// members) into the target.
void Draw_Scene_Into(TSceneTreeItem& data_root, TDrawBase& target);

struct TDxfExportOptions {
  std::string Layer;  // empty: each object on a layer named after it
  bool UseDefaultColor = false;
  TColor Color = 0;
  // The world extents: X west to east, Y south to north, Z low to high.
  double XMin = 0, XMax = 0, YMin = 0, YMax = 0, ZMin = 0, ZMax = 0;
};
// Raises EOvError (file errors included) when the file cannot be written.
void Export_Scene_DXF(TSceneTreeItem& data_root, const std::string& file_name, const TDxfExportOptions& options);

// One PolygonZ shapefile of the listed objects' filled primitives; the
// number of records written. Raises EOvError when it cannot be written.
std::int32_t Export_Scene_Shapefile(const std::vector<TSceneExportEntry>& list, const std::string& file_name);

// The placement of the models of a KMZ package (see TKMZ).
struct TKmzExportOptions {
  std::string File_Name;
  double Longitude = 0, Latitude = 0;  // the scene's south-west corner
  double Offset = 0;                   // metres
  double ZMin = 0, ZMax = 0;           // elevation range of the models
  double XScale = 1, YScale = 1, ZScale = 1;
  bool Normals = true;
  bool Auto_Offset = true;
  bool Use_Project_Dimensions = true;
};
// Draws each listed object (of a scene already in decimal degrees) into a
// COLLADA model and packs them; returns the number of models. `progress`
// gets 0 to 100. Raises EOvError when the package cannot be written.
std::int32_t Export_Scene_KMZ(const std::vector<TSceneExportEntry>& list, const TKmzExportOptions& options,
                              const std::function<void(int)>& progress = {});
