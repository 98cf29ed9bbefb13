#pragma once

#include <string>
#include <vector>

#include "Scenaro3D/scene_base.h"
#include "Scenaro3D/scene_vectors.h"

// A stratigraphic unit: the volume between a top and a base surface given
// as two grids of one lattice (kind 37, element STRATUNIT). Both surfaces
// are held node by node and drawn as wire frame, points or shaded surfaces,
// optionally closed by four side walls; nodes thinner than the minimum
// thickness are drawn with at most the minimum-thickness opacity, so thin
// parts of the unit fade. Missing values (no data) break lines, strips and
// walls.
struct TStratVertex {
  double Top = 0, Base = 0;
};
struct TStratNormal {
  TFVector3 Top, Base;
};

class T3DStratUnit : public T3DBase {
 public:
  // [x node][y node].
  std::vector<std::vector<TStratVertex>> Model;
  std::vector<std::vector<TStratNormal>> Normals;
  bool TopEmbedded = false, BaseEmbedded = false, Embedded = false;
  bool ModelLoaded = false;
  // Why a grid embedded in the scene could not be read; ReadModel reports it.
  std::string EmbeddedDamage;
  std::string TopName, BaseName;
  double xmin = 1E27, xmax = 0, ymin = 1E27, ymax = 0, zmin = 1E27, zmax = -1E27;
  double xspacing = -1, yspacing = -1;
  std::int32_t xnodes = -1, ynodes = -1;
  TFillType FillType = ftSolid;
  TColorType ColorType = gcSolid;
  T3DColor FillColor{0.5f, 0.5f, 0.5f, 1};
  bool SmoothFill = true;
  float PtSize = 1, LineWidth = 1;
  bool Sides = true;
  double MinHeight = 0;
  double MinTransp = 1;

  T3DStratUnit(T3DKey AKey, const std::string& AnID, TSceneTreeItem* AParent);

  void Draw(TDrawBase& dObj, bool Fast, TScenePass DrawMode) override;
  // Always true; an embedded grid with an incomplete header raises.
  bool XMLRead(pugi::xml_node PXNode) override;
  void XMLWrite(pugi::xml_node PXNode) const override;
  void AdjustCoordinates(TGConvert& Converter) override;

  // Loads the grid files (when not embedded) and computes the normals;
  // failures are reported and leave the unit empty.
  void ReadModel();
  void WriteGrids(pugi::xml_node element) const;
  // Nothing to report for a unit.
  void ModelReport() {}

  T3DColor NodeColor(std::int32_t i, std::int32_t j) const;
  bool Defined(std::int32_t i, std::int32_t j, bool top) const;

 private:
  void ResetGridHeader();
  bool ReadEmbeddedGrid(pugi::xml_node element, bool isTop);
  bool DecodeGridData(const std::string& text, bool isTop);
  void LoadGridFiles(const std::string& top_file, const std::string& base_file);
  void CalculateNormals();
  void Allocate();
  void Vertex(TDrawBase& dObj, std::int32_t i, std::int32_t j, bool top) const;
  void DrawWire(TDrawBase& dObj) const;
  void DrawPoints(TDrawBase& dObj) const;
  void DrawSurfaces(TDrawBase& dObj) const;
  void DrawSides(TDrawBase& dObj) const;
};
