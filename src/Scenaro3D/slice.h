#pragma once

#include "Scenaro3D/solid_model.h"

// One plane of nodes of a block model loaded in the scene: the horizontal
// plane at a z index (stHorz), the north-south plane at an x index
// (stNorth) or the east-west plane at a y index (stEast). A slice is a child
// item of its model's item with its own draw style, value filter, shading,
// opacity and offset; node values, node colours and the lattice always come
// from the model, read at draw time. It must not outlive its model (its
// tree item is a child of the model's). The oblique orientation is read,
// written and kept, but has no plane: it gets no title, no area and no
// drawing.
class T3DSlice : public T3DSolidModel {
 public:
  T3DSolidModel* ModelParent = nullptr;

  // The model is the object of AParent's parent item unless given.
  T3DSlice(T3DKey AKey, const std::string& AnID, TSceneTreeItem* AParent, T3DSolidModel* model = nullptr);

  TSliceType SliceType() const { return FSliceType; }
  std::int32_t SliceIndex() const { return FSliceIndex; }
  // Also sets the tree item's image (21 horizontal, 22 north-south, 23
  // east-west, 16 otherwise).
  void SetSliceType(TSliceType Value);
  // Any value; an index outside the fixed axis draws nothing.
  void SetSliceIndex(std::int32_t Value) { FSliceIndex = Value; }
  // "Horizontal: %.2f", "North-South: %.2f" or "East=West: %.2f" with the
  // plane's position, as ID and the item's text.
  void SetTitle();
  // Plane nodes (all, or those with a value in MinG..MaxG) times the cell
  // area; 0 without a model and, with the filter, for an index outside the
  // fixed axis.
  double GetArea(bool DoFilter, double MinG, double MaxG) const;
  bool PassesFilter(double v) const { return MinFilter <= v && v <= MaxFilter; }
  // The number of valid corners, or for exactly three the missing one: -1 A,
  // -2 D, -3 C, -4 B.
  std::int32_t ClassifyCell(double a, double b, double c, double d) const;

  void Draw(TDrawBase& dObj, bool Fast, TScenePass DrawMode) override;
  virtual void DrawSliceSolid(TDrawBase& dObj);
  virtual void DrawSliceWire(TDrawBase& dObj);
  virtual void DrawSlicePoints(TDrawBase& dObj);
  void Write(std::ostream& F, std::int32_t level, bool checked) const override;
  bool XMLRead(pugi::xml_node PXNode) override;
  void XMLWrite(pugi::xml_node PXNode) const override;

  // The plane: whether it can be drawn, the free-axis counts (u outer, v
  // inner), the model node of (u, v) and the normal in drawing axes.
  struct TPlane {
    bool drawable = false;
    std::int32_t u_count = 0, v_count = 0;
    float normal[3] = {0, 0, 0};
  };
  TPlane Plane() const;
  void PlaneNode(std::int32_t u, std::int32_t v, std::int32_t& i, std::int32_t& j, std::int32_t& k) const;

 protected:
  TSliceType FSliceType = stHorz;
  std::int32_t FSliceIndex = -1;
  // Whether a node of the model counts as valid in the solid style.
  virtual bool NodeValid(std::int32_t i, std::int32_t j, std::int32_t k) const;
  void SendModelVertex(TDrawBase& dObj, std::int32_t i, std::int32_t j, std::int32_t k) const;
  bool ReadSliceChildren(pugi::xml_node PXNode);
  double CellArea() const;
};

// A slice of a true-colour model, with a colour filter like the model's in
// place of the value filter.
class T3DColorSlice : public T3DSlice, public TSceneColorFilter {
 public:
  // The colour tolerance as a distance, recomputed at every draw.
  double AdjCRange = 0;

  T3DColorSlice(T3DKey AKey, const std::string& AnID, TSceneTreeItem* AParent, T3DColorModel* model = nullptr);

  // Plane nodes (with the filter, those whose colour matches) times the cell
  // area, with the tolerance of the last draw.
  double GetArea() const;
  // Within AdjCRange of the select colour (with Include), else beyond it.
  bool ColorMatches(const T3DColor& colour) const;

  void DrawSliceSolid(TDrawBase& dObj) override;
  void DrawSliceWire(TDrawBase& dObj) override;
  void DrawSlicePoints(TDrawBase& dObj) override;
  bool XMLRead(pugi::xml_node PXNode) override;
  void XMLWrite(pugi::xml_node PXNode) const override;

 protected:
  bool NodeValid(std::int32_t i, std::int32_t j, std::int32_t k) const override;
};
