#pragma once

#include <pugixml.hpp>

#include <array>
#include <cstdint>
#include <string>

#include "Scenaro3D/scene_vectors.h"
#include "core/records.h"

// The box that encloses a scene, and the reference planes drawn on its
// faces.
//
// Axes follow the scene convention: West/East bound x (easting), Down/Up the
// vertical y, South/North z (northing). "Null" values (at or below the
// no-data threshold) widen nothing where a test is stated.

struct TWorldDim {
  double West = -0.5, East = 0.5, Down = -0.5, Up = 0.5, South = -0.5, North = 0.5, VertExag = 1;

  // The box that grows with the first point added.
  static TWorldDim Empty();
  bool IsEmpty() const { return West > East || Down > Up || South > North; }
  void Add(double easting, double elevation, double northing);
  // The box enclosing both.
  static TWorldDim Union(const TWorldDim& a, const TWorldDim& b);
};

// Six doubles in the order West, East, Down, Up, South, North.
using TWorldExtent = std::array<double, 6>;

void InitWorldDimUnit(TWorldDim& dim);
void InitWorldDimEmpty(TWorldDim& dim);
void WorldDimAddZ(TWorldDim& dim, double value);
void WorldDimAddPoint(TWorldDim& dim, const TVector3& point);
void ExtentAddSinglePoint(TWorldExtent& extent, const TFVector3& point);
// x and z widened by the radius, y not.
void WorldDimAddDisk(TWorldDim& dim, const TVector3& point, double radius);
void ExtentAddSphere(TWorldExtent& extent, const TVector3& point, double radius);
// Each pair is sorted first; no null test.
void WorldDimAddBox(TWorldDim& dim, double x1, double x2, double y1, double y2, double z1, double z2);
TWorldDim UnionWorldDim(const TWorldDim& a, const TWorldDim& b);

// How one reference plane (a face of the world box) is drawn.
struct TGridOpRec {
  TColor LineColor = 0xFF0000;  // blue
  bool Filled = false;
  TColor FillColor = 0x00FFFF;  // yellow
  // Opacity of the fill, 0..1.
  double Alpha = 0.2;
  std::int32_t Columns = 10, Rows = 10;

  // Reads the children of an OGRID element (COLOR, FILL with its COLOR and
  // TRANSPARENCY); what is absent stays.
  void ReadXML(pugi::xml_node pxnode);
};

// One plane with its tree switch.
struct TSceneGridPlane : TGridOpRec {
  bool Checked = false;
};

// The planes in the order the viewer lists them, and their names in the
// scene file's OGRID Position attribute.
inline constexpr const char* World_Plane_Names[6] = {"Up", "Down", "West", "North", "East", "South"};
// The index of a plane name (also the viewer's captions "Top" and "Base"),
// ignoring case; -1 for any other text.
std::int32_t World_Plane_Index(const std::string& name);

// The viewer's reference items: Orientation, Axes, World Outline with the
// six planes, Labels, and the background colour.
struct TSceneReferenceSettings {
  TColor Background = 0xFFFFFF;
  bool Orientation = true, Axes = true, WorldOutline = true, Labels = true;
  // Up, Down, West, North, East, South; the Down plane is filled.
  std::array<TSceneGridPlane, 6> Planes = Default_Planes();
  static std::array<TSceneGridPlane, 6> Default_Planes();
};

// The REFERENCE section: Orientation, Axes and Labels flags, the background
// COLOR and the OUTLINE with one OGRID per plane.
void Scene_Reference_To_XML(const TSceneReferenceSettings& reference, pugi::xml_node element);
// Reads a REFERENCE section; what it lacks keeps the settings' values.
void Scene_Reference_From_XML(pugi::xml_node element, TSceneReferenceSettings& reference);
// The OUTLINE element: its Enabled flag, then every OGRID child.
void XMLReadWorldGrids(pugi::xml_node outline, TSceneReferenceSettings& reference);
// One OGRID: the plane named by Position takes its tick, Rows and Columns
// (10 when absent) and its children; an unknown Position changes nothing.
void XMLReadWorldGrid(pugi::xml_node ogrid, TSceneReferenceSettings& reference);
void XMLWriteWorldGrid(pugi::xml_node outline, const std::string& position, const TSceneGridPlane& plane);
