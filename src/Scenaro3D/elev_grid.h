#pragma once

#include "Scenaro3D/base_grid.h"
#include "plot2d/raster32.h"

// A grid drawn as a 3D surface whose height at each node is the node value,
// coloured by the same value and lit with per-node vertex normals (kind 6,
// element ELEVGRID). Node (i, j) lies at drawing position (x_i, value, y_j).
class T3DElevGrid : public T3DBaseGrid {
 public:
  // [xnodes][ynodes] unit normals in drawing axes, x outer.
  std::vector<TVector3> Normals;
  bool NormalsLoaded = false;
  // The three vertex heights of each list triangle (the vertex values).
  TTriZList TriZList;

  T3DElevGrid(T3DKey AKey, const std::string& AnID, TSceneTreeItem* AParent);

  // The base read, then the vertex normals.
  void ReadModel() override;
  void UpdateGridColors() override;
  void BuildTriList() override;
  void AppendTriangle(std::int32_t ColorIndex, double x0, double y0, double v0, double x1, double y1, double v1,
                      double x2, double y2, double v2) override;
  void SplitTriangle(double x0, double y0, double v0, double x1, double y1, double v1, double x2, double y2,
                     double v2) override;
  void AdjustCoordinates(TGConvert& Converter) override;
  void Draw(TDrawBase& dObj, bool Fast, TScenePass DrawMode) override;
  void Write(std::ostream& F, std::int32_t level, bool checked) const override;
  void PrepareReport(std::vector<std::string>& Text, std::int32_t dec) const override;

  // Sums and normalises the upward normals of the up to four triangles
  // around each node.
  void ComputeNormals();
  // The normal of node (i, j); (0, 1, 0) outside the lattice.
  TVector3 NodeNormal(std::int32_t i, std::int32_t j) const;

 protected:
  const char* ElementName() const override { return "ELEVGRID"; }
  void DrawSurface(TDrawBase& dObj, bool Fast);
  void DrawTriangleList(TDrawBase& dObj) const;
  void DrawSmoothFill(TDrawBase& dObj) const;
  void DrawWireFrame(TDrawBase& dObj) const;
  void DrawPoints(TDrawBase& dObj) const;
  // A corner that can be drawn: not null and in no enabled cutout.
  bool CornerValid(std::int32_t i, std::int32_t j) const;
  // The corners A (i, j), B (i + 1, j), C (i + 1, j + 1), D (i, j + 1) of a
  // cell, whether each can be drawn, and how many can.
  int CellCorners(std::int32_t i, std::int32_t j, std::int32_t (&ci)[4], std::int32_t (&cj)[4],
                  bool (&valid)[4]) const;
};

// An image draped over an elevation surface as a texture (kind 4, element
// IMAGE_DRAPE). Without its image (or when drawn fast, or to a DXF target)
// the surface shows as blue points.
class T3DDrapeGrid : public T3DElevGrid {
 public:
  TRaster32 BmpData;
  std::string BitmapName;
  // The mask colour made transparent; -1 for none.
  TColor Color = -1;

  T3DDrapeGrid(T3DKey AKey, const std::string& AnID, TSceneTreeItem* AParent);

  // Loads the image as a power-of-two texture; MissingFile when it cannot.
  void LoadBitmapData();
  void Draw(TDrawBase& dObj, bool Fast, TScenePass DrawMode) override;
  void Write(std::ostream& F, std::int32_t level, bool checked) const override;
  void PrepareReport(std::vector<std::string>& Text, std::int32_t dec) const override;
  bool XMLRead(pugi::xml_node PXNode) override;
  void XMLWrite(pugi::xml_node PXNode) const override;

 protected:
  void DrawTexture(TDrawBase& dObj) const;
  void DrawBluePoints(TDrawBase& dObj) const;
};
