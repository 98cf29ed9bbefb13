#pragma once

#include "Scenaro3D/base_grid.h"

class TSolid;

// A block model (a lattice of values on regular nodes in x, y and z) shown
// in a scene (kind 17, element MODEL3D): each node takes a colour from the
// colour scheme and is drawn as a point, a cube (voxel), a wire-frame
// segment or a corner of a coloured plane, by the model type. Slices and
// cutouts are child items of its tree item.
//
// Only the visible block xstart..xnodes-1, ystart..ynodes-1,
// zstart..znodes-1 is drawn; the viewer's reveal animation narrows it for a
// while. A node is drawn when its colour's alpha is above 0.
class T3DSolidModel : public T3DBaseGrid {
 public:
  std::int32_t xstart = 0, ystart = 0, zstart = 0;
  // Half a voxel on each axis: 0.49999999 of the spacing, so that
  // neighbouring voxels never share a face exactly.
  double xhalf = 0, yhalf = 0, zhalf = 0;
  TModelType ModelType = mtVoxels;

  T3DSolidModel(T3DKey AKey, const std::string& AnID, TSceneTreeItem* AParent);

  // Loads the model file ModelName unless a model is loaded already.
  void ReadModel() override;
  // Without the filter every node counts (nulls too); with it the nodes
  // whose value lies in MinG..MaxG; times the cell volume.
  double GetVolume(bool DoFilter, double MinG, double MaxG) const;
  // Draws the checked child items, then the model by its model type.
  void Draw(TDrawBase& dObj, bool Fast, TScenePass DrawMode) override;
  void Write(std::ostream& F, std::int32_t level, bool checked) const override;
  bool XMLRead(pugi::xml_node PXNode) override;
  void XMLWrite(pugi::xml_node PXNode) const override;
  void PrepareReport(std::vector<std::string>& Text, std::int32_t dec) const override;
  // The extents widened by half a spacing on every side.
  void OutlineBox(double box[6], bool& flat) const override;

  // The DATA element of an embedded MODEL: Block_Count blocks BLOCK1.. of
  // Base64 single floats, one block per x index (y outer, z inner). Raises
  // on a bad header or missing blocks; false when no node holds a value.
  bool ReadEmbeddedModel(pugi::xml_node DataNode);
  void WriteEmbeddedModel(pugi::xml_node Node) const;
  // The MODEL header element without data.
  void WriteModelHeader(pugi::xml_node Node) const;

  void DrawPoints(TDrawBase& dObj) const;
  void DrawVoxels(TDrawBase& dObj) const;
  void DrawVoxel(TDrawBase& dObj, double x, double y, double z) const;
  // axis 0 x, 1 y, 2 z.
  void DrawBoundaryPlane(TDrawBase& dObj, std::int32_t axis, std::int32_t index) const;
  void DrawNodePlanes(TDrawBase& dObj) const;
  void DrawWireFrame(TDrawBase& dObj) const;

  bool NodeVisible(std::int32_t i, std::int32_t j, std::int32_t k) const { return Colors.Alpha(i, j, k) > 0; }

 protected:
  // Loads the file into a block model; false when it cannot be located.
  bool LoadSolidFile(TSolid& solid, bool silent, const char* failure);
  // Loads the model file into the lattice (nulls marked, data range
  // widened); false, after the error box for a failure, when nothing loaded.
  bool LoadModelValues(bool silent, const char* failure);
  // Copies the lattice of a loaded block model and sizes the arrays.
  void TakeLattice(const TSolid& solid);
  // Reads the children this class adds to the base element.
  bool ReadSolidChildren(pugi::xml_node PXNode);
  // Draws every checked child item's object.
  void DrawChildren(TDrawBase& dObj, bool Fast, TScenePass DrawMode);
  void WriteChildElements(pugi::xml_node element) const;
  void WriteChildRecords(std::ostream& F, std::int32_t level) const;
  void SendNode(TDrawBase& dObj, std::int32_t i, std::int32_t j, std::int32_t k) const;
};

// A true-colour block model (kind 45, element COLOR3D): node values are
// packed RGB colours, value range 0..16777215, with a colour filter that
// keeps or hides the nodes near a chosen colour.
class T3DColorModel : public T3DSolidModel, public TSceneColorFilter {
 public:
  T3DColorModel(T3DKey AKey, const std::string& AnID, TSceneTreeItem* AParent);

  double Volume() const { return FVolume; }

  void ReadModel() override;
  void UpdateGridColors() override;
  // True-colour models are left out of the old tagged-text format.
  void Write(std::ostream& F, std::int32_t level, bool checked) const override;
  bool XMLRead(pugi::xml_node PXNode) override;
  void XMLWrite(pugi::xml_node PXNode) const override;
  // The nodes drawn (alpha above 1E-7, not null) times the cell volume.
  double GetVisibleVolume() const;

 private:
  double FVolume = 0;
};
