#pragma once

#include <vector>

#include "Scenaro3D/scene_base.h"
#include "Scenaro3D/scene_types.h"
#include "Scenaro3D/scene_xml_values.h"

// Scene objects that keep their true shape: borings as tubes, arrows, sets
// of cones, spheres, oblate spheroids and oriented disks, and cylindrical
// tanks. None tessellates: each computes ends, axes and radii and calls the
// shape builders (shape_builders.h).
//
// On screen the solids undo the vertical exaggeration (a sphere stays
// round, centred at its exaggerated position); stretched disks and tanks
// are exaggerated with the scene. Exports receive the object's own points.

// A boring through stations (old text scenes only): tube segments coloured
// by their upper station, with optional value bars.
class T3DBoring : public T3DBase {
 public:
  T3DBoring(T3DKey AKey, const std::string& AnID, TSceneTreeItem* AParent);
  double Radius = 1;
  std::int32_t Sides = 12;
  bool PlotValue1 = false, PlotValue2 = false;
  T3DColor ValueColor1, ValueColor2;
  std::int32_t Count = 0;
  std::vector<TSectionRec> Data;
  void Draw(TDrawBase& dObj, bool Fast, TScenePass DrawMode) override;
  void AdjustCoordinates(TGConvert& Converter) override;
  void Write(std::ostream& F, std::int32_t level, bool checked) const override;
  // Fills item `index` of Data from one record line of an old text scene
  // (the caller sizes Data first).
  virtual void SetSectionData(const std::string& record, std::int32_t index);
};

// Sections from top to base, each with its own radius ("CYLINDERS").
class T3DRadiusBoring : public T3DBoring {
 public:
  T3DRadiusBoring(T3DKey AKey, const std::string& AnID, TSceneTreeItem* AParent);
  bool Capped = true;
  void Draw(TDrawBase& dObj, bool Fast, TScenePass DrawMode) override;
  bool XMLRead(pugi::xml_node PXNode) override;
  void XMLWrite(pugi::xml_node PXNode) const override;
  void Write(std::ostream& F, std::int32_t level, bool checked) const override;
  void SetSectionData(const std::string& record, std::int32_t index) override;
};

class T3DArrow : public T3DBase {
 public:
  T3DArrow(T3DKey AKey, const std::string& AnID, TSceneTreeItem* AParent);
  TVector3 Origin;
  // Radians: azimuth clockwise from north; plunge from the upward vertical.
  double Azimuth = 0, Plunge = 0, Length = 0, Radius = 0;
  T3DColor Color;
  TFillType FillType = ftSolid;
  std::int32_t Sides = 12;
  // Derived after reading: shaft radius, head length, shaft and head as
  // east, north and up components.
  double CylRadius = 0, ConeLength = 0;
  double mX_offset = 0, mY_offset = 0, mZ_offset = 0;
  double eX_offset = 0, eY_offset = 0, eZ_offset = 0;
  void Draw(TDrawBase& dObj, bool Fast, TScenePass DrawMode) override;
  bool XMLRead(pugi::xml_node PXNode) override;
  void XMLWrite(pugi::xml_node PXNode) const override;
  void AdjustCoordinates(TGConvert& Converter) override;
  void DeriveShape();
  // The tip in scene space.
  TVector3 Tip() const;
};

class T3DCones : public T3DBase {
 public:
  T3DCones(T3DKey AKey, const std::string& AnID, TSceneTreeItem* AParent);
  TFillType FillType = ftSolid;
  double Radius = 1;
  std::int32_t Sides = 12;
  std::int32_t Count = 0;
  std::vector<TConeRec> Data;
  void Draw(TDrawBase& dObj, bool Fast, TScenePass DrawMode) override;
  bool XMLRead(pugi::xml_node PXNode) override;
  void XMLWrite(pugi::xml_node PXNode) const override;
  void AdjustCoordinates(TGConvert& Converter) override;
  void Write(std::ostream& F, std::int32_t level, bool checked) const override;
  virtual void SetSectionData(const std::string& record, std::int32_t index);
};

class T3DSpheres : public T3DBase {
 public:
  T3DSpheres(T3DKey AKey, const std::string& AnID, TSceneTreeItem* AParent);
  TFillType FillType = ftSolid;
  std::int32_t Count = 0;
  std::vector<TSPhereRec> Data;
  void Draw(TDrawBase& dObj, bool Fast, TScenePass DrawMode) override;
  bool XMLRead(pugi::xml_node PXNode) override;
  void XMLWrite(pugi::xml_node PXNode) const override;
  void AdjustCoordinates(TGConvert& Converter) override;
  void Write(std::ostream& F, std::int32_t level, bool checked) const override;
  virtual void SetSectionData(const std::string& record, std::int32_t index);
};

// Spheroids with their own vertical radius ("OBLATES").
class T3DOblates : public T3DSpheres {
 public:
  T3DOblates(T3DKey AKey, const std::string& AnID, TSceneTreeItem* AParent);
  void SetSectionData(const std::string& record, std::int32_t index) override;
};

class T3DDisks : public T3DBase {
 public:
  T3DDisks(T3DKey AKey, const std::string& AnID, TSceneTreeItem* AParent);
  std::int32_t Sides = 12;
  std::int32_t Count = 0;
  bool Stretch = false;
  std::vector<TDiskRec> Data;
  void Draw(TDrawBase& dObj, bool Fast, TScenePass DrawMode) override;
  bool XMLRead(pugi::xml_node PXNode) override;
  void XMLWrite(pugi::xml_node PXNode) const override;
  void AdjustCoordinates(TGConvert& Converter) override;
  void Write(std::ostream& F, std::int32_t level, bool checked) const override;
  virtual void SetDiskData(const std::string& record, std::int32_t index);
};

class T3DVTank : public T3DBase {
 public:
  T3DVTank(T3DKey AKey, const std::string& AnID, TSceneTreeItem* AParent);
  T3DColor Color;
  double Radius = 1;
  std::int32_t Sides = 12;
  double Height = 0;
  TVector3 Center;
  void Draw(TDrawBase& dObj, bool Fast, TScenePass DrawMode) override;
  bool XMLRead(pugi::xml_node PXNode) override;
  void XMLWrite(pugi::xml_node PXNode) const override;
  void AdjustCoordinates(TGConvert& Converter) override;
  void Write(std::ostream& F, std::int32_t level, bool checked) const override;
};

class T3DHTank : public T3DVTank {
 public:
  T3DHTank(T3DKey AKey, const std::string& AnID, TSceneTreeItem* AParent);
  TVector3 V0, V1;
  void Draw(TDrawBase& dObj, bool Fast, TScenePass DrawMode) override;
  bool XMLRead(pugi::xml_node PXNode) override;
  void XMLWrite(pugi::xml_node PXNode) const override;
  void AdjustCoordinates(TGConvert& Converter) override;
  // Moves both axis ends down by the radius (Save) or back up.
  void AdjustBase(bool Save);
  void Write(std::ostream& F, std::int32_t level, bool checked) const override;
};
