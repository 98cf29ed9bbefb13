#pragma once

#include <array>

#include "Scenaro3D/scene_base.h"
#include "Scenaro3D/scene_vectors.h"
#include "plot2d/raster32.h"

// Raster images in a scene: an image laid on a quadrilateral (T3DBitmap),
// a rectangular part of one (T3DBitmapClipped) and an upright image that
// turns to face the viewer (T3DBillboard). The image file is named in the
// scene; a moved file is looked for with LocateDataFile. An image that does
// not load, a moving view and the DXF export draw the outline only.

class T3DBitmap : public T3DBase {
 public:
  T3DBitmap(T3DKey AKey, const std::string& AnID, TSceneTreeItem* AParent);
  TRaster32 BmpData;
  TFVector3 Normal;
  std::string Filename;
  // Pixels of this colour are transparent; -1 for none.
  TColor Color = -1;
  TVector3 v0, v1, v2, v3;
  // Loads the image (powers of two, RGBA) and sets the face normal.
  virtual void LoadBitmapData();
  void Draw(TDrawBase& dObj, bool Fast, TScenePass DrawMode) override;
  bool XMLRead(pugi::xml_node PXNode) override;
  void XMLWrite(pugi::xml_node PXNode) const override;
  void AdjustCoordinates(TGConvert& Converter) override;
  void Write(std::ostream& F, std::int32_t level, bool checked) const override;

 protected:
  // The file found from the scene folder; false when it is not there.
  bool ReadImageName(pugi::xml_node child);
  bool m_file_found = false;
  bool ReadBitmapChild(pugi::xml_node child, bool& rectangle);
  void WriteBitmapChildren(pugi::xml_node element) const;
  void DrawTextured(TDrawBase& dObj, const std::array<TVector3, 4>& corners,
                    const std::array<std::array<double, 2>, 4>& tex);
  void DrawOutline(TDrawBase& dObj, const std::array<TVector3, 4>& corners);
};

class T3DBitmapClipped : public T3DBitmap {
 public:
  T3DBitmapClipped(T3DKey AKey, const std::string& AnID, TSceneTreeItem* AParent);
  TRect Pixels{0, 0, 0, 0};
  void LoadBitmapData() override;
  bool XMLRead(pugi::xml_node PXNode) override;
  void XMLWrite(pugi::xml_node PXNode) const override;
  // Older text scenes have no record for a part of an image.
  void Write(std::ostream&, std::int32_t, bool) const override {}
};

class T3DBillboard : public T3DBitmap {
 public:
  T3DBillboard(T3DKey AKey, const std::string& AnID, TSceneTreeItem* AParent);
  double Width = 1;
  TVector3 Vtop, VBase;
  // The viewer's world scale in x and its zoom (half width = scale * zoom *
  // Width / 2 in eye space).
  void Draw(TDrawBase& dObj, bool Fast, TScenePass DrawMode) override;
  bool XMLRead(pugi::xml_node PXNode) override;
  void XMLWrite(pugi::xml_node PXNode) const override;
  void AdjustCoordinates(TGConvert& Converter) override;
  // Older text scenes have no billboard record.
  void Write(std::ostream&, std::int32_t, bool) const override {}
};
