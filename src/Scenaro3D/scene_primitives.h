#pragma once

#include <array>
#include <vector>

#include "Scenaro3D/scene_base.h"
#include "Scenaro3D/scene_vectors.h"

// The scene objects that add no geometry (groups and notes) and the plain
// geometry given point by point: lines, polylines, segment sets, polygons,
// triangles (optionally as slabs), triangle strips, prisms on a
// quadrilateral and sets of axis-aligned boxes. Each reads and writes its
// own scene-file element and draws through the drawing target, so the same
// geometry reaches the screen and the exports.
//
// Normals are derived data: readers compute them after reading (see
// Scene_Object_Loaded in scene_document.h), never store them.

// A group: its members are the child items of its tree item, in tree order.
class T3DGroup : public T3DBase {
 public:
  T3DGroup(T3DKey AKey, const std::string& AnID, TSceneTreeItem* AParent);
  void Draw(TDrawBase& dObj, bool Fast, TScenePass DrawMode) override;
  bool XMLRead(pugi::xml_node PXNode) override;
  void XMLWrite(pugi::xml_node PXNode) const override;
  void AdjustCoordinates(TGConvert& Converter) override;
  // Hands the group's opacity down to every descendant, depth first.
  void UpdateChildTransparency();
  void Write(std::ostream& F, std::int32_t level, bool checked) const override;
};

// A note in the scene tree; its text is its ID.
class T3DInfo : public T3DBase {
 public:
  T3DInfo(T3DKey AKey, const std::string& AnID, TSceneTreeItem* AParent);
  void Draw(TDrawBase&, bool, TScenePass) override {}
  bool XMLRead(pugi::xml_node PXNode) override;
  void XMLWrite(pugi::xml_node PXNode) const override;
  void Write(std::ostream& F, std::int32_t level, bool checked) const override;
};

// A legend entry of old text scenes only.
class T3DLegendItem : public T3DInfo {
 public:
  T3DLegendItem(T3DKey AKey, const std::string& AnID, TSceneTreeItem* AParent);
  TColor Color = 0;
  void XMLWrite(pugi::xml_node) const override {}
  void Write(std::ostream& F, std::int32_t level, bool checked) const override;
};

class T3DLine : public T3DBase {
 public:
  T3DLine(T3DKey AKey, const std::string& AnID, TSceneTreeItem* AParent);
  T3DColor Color;
  TVector3 v0, v1;
  float Thickness = 1;
  std::int32_t LineStyle = 0;
  void Draw(TDrawBase& dObj, bool Fast, TScenePass DrawMode) override;
  bool XMLRead(pugi::xml_node PXNode) override;
  void XMLWrite(pugi::xml_node PXNode) const override;
  void AdjustCoordinates(TGConvert& Converter) override;
  void Write(std::ostream& F, std::int32_t level, bool checked) const override;
};

class T3DPolyline : public T3DBase {
 public:
  T3DPolyline(T3DKey AKey, const std::string& AnID, TSceneTreeItem* AParent);
  T3DColor Color;
  std::int32_t Count = 0;
  std::vector<TVector3> Data;
  std::int32_t LineStyle = 0;
  float Thickness = 1;
  void Draw(TDrawBase& dObj, bool Fast, TScenePass DrawMode) override;
  bool XMLRead(pugi::xml_node PXNode) override;
  void XMLWrite(pugi::xml_node PXNode) const override;
  void AdjustCoordinates(TGConvert& Converter) override;
  void Write(std::ostream& F, std::int32_t level, bool checked) const override;

 protected:
  const char* ElementTag() const;
  void DrawLines(TDrawBase& dObj, TScenePass DrawMode, std::uint32_t mode, const char* context);
};

// Pairs of points, each pair one segment.
class T3DLines : public T3DPolyline {
 public:
  T3DLines(T3DKey AKey, const std::string& AnID, TSceneTreeItem* AParent);
  void Draw(TDrawBase& dObj, bool Fast, TScenePass DrawMode) override;
};

class T3DPolygon : public T3DPolyline {
 public:
  T3DPolygon(T3DKey AKey, const std::string& AnID, TSceneTreeItem* AParent);
  std::vector<TFVector3> Normals;
  void Draw(TDrawBase& dObj, bool Fast, TScenePass DrawMode) override;
  void AdjustCoordinates(TGConvert& Converter) override;
  // Each point gets the normal of the plane through it and its neighbours.
  void CalculateNormals();
};

class T3DTriangle : public T3DBase {
 public:
  T3DTriangle(T3DKey AKey, const std::string& AnID, TSceneTreeItem* AParent);
  TFVector3 Normal;
  T3DColor Color;
  TVector3 v0, v1, v2;
  float Thickness = 0;
  void Draw(TDrawBase& dObj, bool Fast, TScenePass DrawMode) override;
  bool XMLRead(pugi::xml_node PXNode) override;
  void XMLWrite(pugi::xml_node PXNode) const override;
  void AdjustCoordinates(TGConvert& Converter) override;
  void CreateNormal();
  void Write(std::ostream& F, std::int32_t level, bool checked) const override;
};

// Triangle strips; a vertex with a null elevation breaks the strip.
class T3DTriangleList : public T3DBase {
 public:
  T3DTriangleList(T3DKey AKey, const std::string& AnID, TSceneTreeItem* AParent);
  std::vector<TFVector3> Normals;
  T3DColor Color;
  std::int32_t Count = 0;
  // Double precision: the strip may be converted to degrees, where a float
  // step is most of a metre.
  std::vector<TVector3> Data;
  void Draw(TDrawBase& dObj, bool Fast, TScenePass DrawMode) override;
  bool XMLRead(pugi::xml_node PXNode) override;
  void XMLWrite(pugi::xml_node PXNode) const override;
  void AdjustCoordinates(TGConvert& Converter) override;
  void CreateNormals();
  void Write(std::ostream& F, std::int32_t level, bool checked) const override;
};

// A prism of the given height standing on a quadrilateral base.
class T3DHeightCube : public T3DBase {
 public:
  T3DHeightCube(T3DKey AKey, const std::string& AnID, TSceneTreeItem* AParent);
  T3DColor Color;
  double Height = 0;
  TVector3 v0, v1, v2, v3;
  void Draw(TDrawBase& dObj, bool Fast, TScenePass DrawMode) override;
  bool XMLRead(pugi::xml_node PXNode) override;
  void XMLWrite(pugi::xml_node PXNode) const override;
  void AdjustCoordinates(TGConvert& Converter) override;
  void Write(std::ostream& F, std::int32_t level, bool checked) const override;
};

struct TCube {
  T3DColor Color;
  TVector3 MinVtx, MaxVtx;
};

class T3DCubes : public T3DBase {
 public:
  T3DCubes(T3DKey AKey, const std::string& AnID, TSceneTreeItem* AParent);
  std::vector<TCube> Data;
  std::int32_t Count = 0;
  void Draw(TDrawBase& dObj, bool Fast, TScenePass DrawMode) override;
  bool XMLRead(pugi::xml_node PXNode) override;
  void XMLWrite(pugi::xml_node PXNode) const override;
  void AdjustCoordinates(TGConvert& Converter) override;
};

// The normal of three points, (a - b) x (b - c) at unit length; zero when
// too short to divide by.
TFVector3 Scene_Face_Normal(const TVector3& a, const TVector3& b, const TVector3& c);
// Stipple pattern of a pen style (1 dash .. 5 clear); 0xFFFF for solid and
// for styles beyond the table.
std::uint16_t Scene_Stipple_Pattern(std::int32_t style);
