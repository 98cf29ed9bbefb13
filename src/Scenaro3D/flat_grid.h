#pragma once

#include <initializer_list>

#include "Scenaro3D/base_grid.h"

// A grid drawn as a horizontal sheet at a fixed elevation, coloured by its
// node values (kind 7, element FLATGRID).
class T3DFlatGrid : public T3DBaseGrid {
 public:
  float Elevation = 0;

  T3DFlatGrid(T3DKey AKey, const std::string& AnID, TSceneTreeItem* AParent);

  // By fill type: wire frame, the colour-class triangle list (classed
  // colour types) or the smooth fill, points; then the outline.
  void Draw(TDrawBase& dObj, bool Fast, TScenePass DrawMode) override;
  // Node colours, then the triangle list of a solid fill: the class fragments
  // for table colour types, the banded list otherwise.
  void UpdateGridColors() override;
  void AppendTriangle(std::int32_t ColorIndex, double x0, double y0, double v0, double x1, double y1, double v1,
                      double x2, double y2, double v2) override;
  void SplitTriangle(double x0, double y0, double v0, double x1, double y1, double v1, double x2, double y2,
                     double v2) override;
  void Write(std::ostream& F, std::int32_t level, bool checked) const override;
  void PrepareReport(std::vector<std::string>& Text, std::int32_t dec) const override;
  void OutlineBox(double box[6], bool& flat) const override;

 protected:
  const char* ElementName() const override { return "FLATGRID"; }
  bool XMLReadExtra(pugi::xml_node child) override;
  void XMLWriteElevation(pugi::xml_node element) const override;
  // The drawing styles; the vertical grids draw the same styles on their
  // panel.
  virtual void DrawWireFrame(TDrawBase& dObj) const;
  virtual void DrawSolid(TDrawBase& dObj) const;
  virtual void DrawPoints(TDrawBase& dObj) const;
  // After the style: the outline of a flat sheet.
  virtual void DrawOutline(TDrawBase& dObj) const;
  void DrawSmoothFill(TDrawBase& dObj) const;
  void DrawTriangleList(TDrawBase& dObj) const;
};

// The same kind of grid stood up as a vertical panel between two corners:
// the grid's x axis runs along the panel from p0 to p1, its y axis upward
// from the elevation of p1 (row 0) to that of p0 (kind 9, element VERTGRID).
class T3DVerticalGrid : public T3DFlatGrid {
 public:
  // Corners in drawing axes (x, elevation, northing).
  TFVector3 p0, p1;
  double xinc = 0, yinc = 0, zinc = 0;
  TFVector3 Normal;
  TTriZList TriZList;
  double Height = 0;

  T3DVerticalGrid(T3DKey AKey, const std::string& AnID, TSceneTreeItem* AParent);

  // The base read, then the steps and the panel normal.
  void ReadModel() override;
  void UpdateGridColors() override;
  // As the flat grid, on the panel and without an outline.
  void Draw(TDrawBase& dObj, bool Fast, TScenePass DrawMode) override;
  void Write(std::ostream& F, std::int32_t level, bool checked) const override;
  void PrepareReport(std::vector<std::string>& Text, std::int32_t dec) const override;
  void AdjustCoordinates(TGConvert& Converter) override;
  // Up to two VERTEX_3D children into p0 then p1; true when both were found.
  bool XMLCorners(pugi::xml_node corners);
  // Maps the flat triangle list onto the panel.
  void BuildTriZList();
  // The panel position of node (ix, iy) in drawing axes.
  TFVector3 PanelNode(std::int32_t ix, std::int32_t iy) const;

 protected:
  const char* ElementName() const override { return "VERTGRID"; }
  bool XMLReadExtra(pugi::xml_node child) override;
  void XMLWriteElevation(pugi::xml_node element) const override;
  void XMLWriteCornersElement(pugi::xml_node element) const override;
  void ComputeSteps();
  void DrawWireFrame(TDrawBase& dObj) const override;
  void DrawSolid(TDrawBase& dObj) const override;
  void DrawPoints(TDrawBase& dObj) const override;
  void DrawOutline(TDrawBase& dObj) const override;
  void DrawPanelCells(TDrawBase& dObj) const;
  void DrawPanelTriangleList(TDrawBase& dObj) const;
  // The colour grid always draws cells.
  virtual bool PanelUsesTriangleList() const;
};

// A vertical panel whose node values are packed RGB colours, with a colour
// filter that keeps or removes the nodes near a chosen colour (kind 46,
// element COLORFENCE).
class T3DVerticalColorGrid : public T3DVerticalGrid, public TSceneColorFilter {
 public:
  T3DVerticalColorGrid(T3DKey AKey, const std::string& AnID, TSceneTreeItem* AParent);

  void UpdateGridColors() override;
  bool XMLRead(pugi::xml_node PXNode) override;
  void XMLWrite(pugi::xml_node PXNode) const override;

 protected:
  bool PanelUsesTriangleList() const override { return false; }
};

// Text forms of the old tagged-text records shared by every scene object:
// reals with "." and every digit, flags Y and N, file names without folder
// in double quotes (nothing for an empty name).
std::string Scene_Record_Real(double value);
std::string Scene_Record_Flag(bool flag);
std::string Scene_Record_Name(const std::string& file_name);
// The header line "<TAG> <ON> ID" (level - 1 tabs) of a record.
void Scene_Record_Header(std::ostream& F, std::int32_t level, const std::string& tag, bool checked,
                         const std::string& id);
// A whole record without child records: the header, one line a value
// (level tabs), and the closing "</TAG>" at the body's indentation.
void Scene_Write_Record(std::ostream& F, std::int32_t level, const std::string& tag, bool checked,
                        const std::string& id, std::initializer_list<std::string> lines);
