#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Scenaro3D/color_table.h"
#include "Scenaro3D/cutout.h"
#include "Scenaro3D/draw_base.h"
#include "Scenaro3D/scene_base.h"

// Node values of a lattice, [x][y][z] in one block (z varies fastest).
// Missing nodes hold No_Data_Value and are found with Is_No_Data.
class TNxMxLArray {
 public:
  void SetSize(std::int32_t nx, std::int32_t ny, std::int32_t nz);
  void Clear() { SetSize(0, 0, 0); }
  bool Empty() const { return m_values.empty(); }
  std::int32_t XCount() const { return m_nx; }
  std::int32_t YCount() const { return m_ny; }
  std::int32_t ZCount() const { return m_nz; }
  double& operator()(std::int32_t x, std::int32_t y, std::int32_t z) { return m_values[index(x, y, z)]; }
  double operator()(std::int32_t x, std::int32_t y, std::int32_t z) const { return m_values[index(x, y, z)]; }
  double* Data() { return m_values.data(); }
  const double* Data() const { return m_values.data(); }

 private:
  std::size_t index(std::int32_t x, std::int32_t y, std::int32_t z) const {
    return (static_cast<std::size_t>(x) * static_cast<std::size_t>(m_ny) + static_cast<std::size_t>(y)) *
               static_cast<std::size_t>(m_nz) +
           static_cast<std::size_t>(z);
  }
  std::int32_t m_nx = 0, m_ny = 0, m_nz = 0;
  std::vector<double> m_values;
};

// One colour per node: four arrays of integers 0..255 of the lattice's shape.
class TNxMxLColor {
 public:
  std::vector<std::uint16_t> red, green, blue, alpha;

  bool SetSize(std::int32_t ix, std::int32_t iy, std::int32_t iz);
  // Each channel times 255, to the nearest integer (halves to even).
  void SetColor(std::int32_t ix, std::int32_t iy, std::int32_t iz, const T3DColor& Value);
  // Channels divided by 255.
  T3DColor GetColor(std::int32_t ix, std::int32_t iy, std::int32_t iz) const;
  // The stored alpha (0..255) of a node.
  std::uint16_t Alpha(std::int32_t ix, std::int32_t iy, std::int32_t iz) const { return alpha[index(ix, iy, iz)]; }

 private:
  std::size_t index(std::int32_t x, std::int32_t y, std::int32_t z) const {
    return (static_cast<std::size_t>(x) * static_cast<std::size_t>(m_ny) + static_cast<std::size_t>(y)) *
               static_cast<std::size_t>(m_nz) +
           static_cast<std::size_t>(z);
  }
  std::int32_t m_ny = 0, m_nz = 0;
};

// One triangle of a grid's banded or class list: world X, world Y and value
// of each vertex, and the colour class of the whole triangle.
struct TTriDouble {
  double x0 = 0, y0 = 0, v0 = 0, x1 = 0, y1 = 0, v1 = 0, x2 = 0, y2 = 0, v2 = 0;
  std::int32_t ColorIndex = 0;
};
// The third coordinate of each vertex where the value is not the height.
struct TTriZDouble {
  double z0 = 0, z1 = 0, z2 = 0;
};
using TGridTriList = std::vector<TTriDouble>;
using TTriZList = std::vector<TTriZDouble>;

// A value just above v: v x 1.0000001 above 0, v x 0.9999999 below, 1E-8 at 0.
double NudgeUp(double v);

// Report lines of a grid or model, and the statistics window that shows
// them (installed by the window side; without it the lines go to a message).
using TModelReportFace = void (*)(const std::string& title, const std::vector<std::string>& lines,
                                  class T3DBaseGrid* grid);
void Set_Model_Report_Face(TModelReportFace face);
void Show_Model_Report(const std::string& title, const std::vector<std::string>& lines, T3DBaseGrid* grid);

// The common base of every scene object that holds a lattice of node values:
// the flat, vertical, elevation and drape grids and the block-model objects.
// It loads the lattice (from a grid file or from the scene file), turns node
// values into node colours, reads and writes its scene element, reports its
// statistics and exports itself as a grid file. Drawing is left to the
// descendants.
//
// Node (ix, iy, iz) lies at (xmin + ix xspacing, ymin + iy yspacing,
// zmin + iz zspacing), x east, y north, z up; vertices go to the drawing
// target as (x, z, y).
class T3DBaseGrid : public T3DBase {
 public:
  double FContourInterval = 0;
  // Triangles rejected as degenerate by the last list build.
  std::int32_t Test = 0;
  // Area factor of the degenerate-triangle test: 1, or 1E11 in decimal
  // degrees, where cells are tiny.
  double TriCutoff = 1.0;
  // Shared so that extra iso-surfaces can show their parent's lattice.
  std::shared_ptr<TNxMxLArray> Model = std::make_shared<TNxMxLArray>();
  TNxMxLColor Colors;
  TColorTable ColorTable;
  TGridTriList TriList;
  std::int32_t Intervals = 0;
  std::int32_t TriCount = 0;
  std::int32_t TriStep = 819;
  bool HasNulls = false;
  T3DCutoutList Cutouts;
  bool Outline = true;
  bool TableLoaded = false;
  bool ModelLoaded = false;
  std::string ModelName;
  double xmin = 0, xmax = 0, ymin = 0, ymax = 0, zmin = 0, zmax = 0;
  double gmin = 0, gmax = 0, grange = 0;
  double abs_gmin = 0, abs_gmax = 0, abs_grange = 0;
  double xspacing = 0, yspacing = 0, zspacing = 0;
  std::int32_t xnodes = 0, ynodes = 0, znodes = 0;
  TFillType FillType = ftWire;
  TColorType ColorType = gcSolid;
  T3DColor FillColor, MinColor, MidColor, MaxColor;
  double ValueInterval = 0;
  std::int32_t Cycles = 1;
  bool Filter = false;
  double MinFilter = 0, MaxFilter = 0;
  std::string ColorTabName;
  bool SmoothFill = false;
  float PtSize = 1, LineWidth = 1;
  TColorQuality Quality = cqLowest;
  bool Embedded = false;
  // Why the node values embedded in the scene could not be read; empty when
  // they were, or are not embedded. ReadModel reports it.
  std::string EmbeddedDamage;

  T3DBaseGrid(T3DKey AKey, const std::string& AnID, TSceneTreeItem* AParent);
  ~T3DBaseGrid() override;

  // Translucent when the value filter is on or the opacity is below 1.
  bool SkipInPass(TScenePass pass) const override;
  // Recolours when the opacity changes and the lattice holds nodes.
  void SetTransparency(double value) override;
  bool XMLRead(pugi::xml_node PXNode) override;
  void XMLWrite(pugi::xml_node PXNode) const override;
  void AdjustCoordinates(TGConvert& Converter) override;

  virtual void PrepareReport(std::vector<std::string>& Text, std::int32_t dec) const;
  virtual void AppendTriangle(std::int32_t ColorIndex, double x0, double y0, double v0, double x1, double y1,
                              double v1, double x2, double y2, double v2);
  // The banded build shared by the flat and elevation grids.
  virtual void BuildTriList();
  virtual void SplitTriangle(double x0, double y0, double v0, double x1, double y1, double v1, double x2, double y2,
                             double v2);
  // Loads the lattice from the grid file ModelName unless it is embedded.
  virtual void ReadModel();
  // Recomputes every node colour.
  virtual void UpdateGridColors();
  virtual void ModelReport();

  // Prepares ColorTable for the current ColorType.
  void LoadColorTable();
  // Node colours for lattices whose values are packed RGB colours; with the
  // colour filter on, nodes farther (Include) or nearer (not Include) than
  // ToleranceRange x 422 / 100 from SelectColor are hidden.
  void UpdateRGBColors(bool ColorFilter, const T3DColor& SelectColor, bool Include, std::int32_t ToleranceRange);
  float VertexAlpha(double v) const;
  // False when the three alphas sum to 0.01 or less (skip the triangle).
  bool TriangleAlphas(const TTriDouble& tri, float& a0, float& a1, float& a2) const;
  // The class-region build of the flat grids.
  void BuildClassTriList();
  // Writes level 0 of the lattice as a grid file.
  void ExportGrid(const std::string& fn);

  // Adds a checked "Cutout" child item with a new cutout (a quarter of the
  // lattice at its low corner); the copy variant takes the quadrant, level
  // and bounds of cut, each bound held within the lattice.
  bool AddCutout();
  bool AddCutout(const TCutout& cut);
  // Leaves the list and recolours; the object stays with its tree item.
  void DeleteCutout(T3DCutout* Cut);

  // The box of the model outline (model axes) and whether it is flat.
  virtual void OutlineBox(double box[6], bool& flat) const;
  bool IsLoaded() const { return ModelLoaded && !Model->Empty(); }
  double NodeX(std::int32_t i) const { return xmin + i * xspacing; }
  double NodeY(std::int32_t j) const { return ymin + j * yspacing; }
  double NodeZ(std::int32_t k) const { return zmin + k * zspacing; }

 protected:
  // The element name of this kind ("ELEVGRID", "FLATGRID", "VERTGRID").
  virtual const char* ElementName() const;
  // Hooks of descendants inside the base element.
  virtual bool XMLReadExtra(pugi::xml_node child);
  virtual void XMLWriteElevation(pugi::xml_node element) const;
  virtual void XMLWriteCornersElement(pugi::xml_node element) const;
  // The lattice's values from text lines (x outer, y inner); errors raise.
  bool ParseGridLines(const std::vector<std::string>& lines, std::size_t first);
  // The embedded GRID child; true when it filled the lattice.
  bool ReadEmbeddedGrid(pugi::xml_node grid);
  // One lattice child of a grid or MODEL element (X, X_NODES, X_SPACING and
  // the same for Y and Z) into the lattice fields; false for any other child.
  bool ReadLatticeChild(pugi::xml_node part);
  void WriteEmbeddedGrid(pugi::xml_node element) const;
  void WriteCutoutElements(pugi::xml_node element) const;
  // A CUTOUT child: a new child item with its cutout, or neither.
  void ReadCutoutElement(pugi::xml_node child);
  // Sizes Model and Colors to the node counts.
  void SizeLattice();
  // Checks the header read in, completes it as one level and sizes the
  // lattice with an empty data range, ready for TakeNodeValue.
  void StartSingleLevelLattice();
  // A node value read in: a null marks HasNulls, any other widens the data
  // range (abs_gmin, abs_gmax) and sets `any`.
  void TakeNodeValue(double v, bool& any) {
    if (Is_No_Data(v)) {
      HasNulls = true;
      return;
    }
    any = true;
    if (v < abs_gmin) abs_gmin = v;
    if (v > abs_gmax) abs_gmax = v;
  }
  // After the values are in: the data range's width, and the display range
  // taken from the data when the scene gave no valid one.
  void FinishDataRange() {
    abs_grange = abs_gmax - abs_gmin;
    if (!(gmax > gmin)) {
      gmin = abs_gmin;
      gmax = abs_gmax;
    }
    grange = gmax - gmin;
  }
  // Colour types whose solid fill is the colour-class triangle list (the
  // table and two- or three-colour schemes); the rest fill smoothly.
  bool UsesTriangleList() const {
    return (ColorType >= gcColorTable && ColorType <= gcWellConstruction) || ColorType == gcMinMax ||
           ColorType == gcMinMidMax;
  }
  // The frame the grid surfaces draw in: points() alone when Fast;
  // otherwise the shade model of SmoothFill and the object's name around
  // style(), leaving the smooth model for whatever draws next.
  template <class Points, class Style>
  void DrawStyled(TDrawBase& dObj, bool Fast, Points points, Style style) {
    if (Fast) {
      dObj.ShadeModel(scene_gl::FLAT);
      points();
      return;
    }
    dObj.ShadeModel(SmoothFill ? scene_gl::SMOOTH : scene_gl::FLAT);
    dObj.SetObjName(File_Base_Name(ModelName));
    style();
    dObj.ShadeModel(scene_gl::SMOOTH);
  }
  // Column strips, then row strips, through node(i, j) for every node.
  template <class Node>
  void DrawLatticeLines(TDrawBase& dObj, Node node) const {
    for (std::int32_t i = 0; i < xnodes; ++i) {
      dObj.GBegin(3);
      for (std::int32_t j = 0; j < ynodes; ++j) node(i, j);
      dObj.GEnd();
    }
    for (std::int32_t j = 0; j < ynodes; ++j) {
      dObj.GBegin(3);
      for (std::int32_t i = 0; i < xnodes; ++i) node(i, j);
      dObj.GEnd();
    }
  }
  // The display settings every grid and model element carries:
  // COLOR_SCHEME, SMOOTH_FILL, FILTER and TRANSPARENCY; false for any other
  // child.
  bool XMLReadDisplaySetting(pugi::xml_node child);
  // The node's base colour before opacity and filter.
  T3DColor BaseNodeColor(double v) const;
  // The triangle list in one batch, each triangle in its class colour with
  // the vertex alphas of TriangleAlphas (skipped when they vanish).
  // height(n, k) is the drawing elevation of vertex k of triangle n;
  // before(x, y) runs before each vertex (a normal of its own).
  template <class Height, class BeforeVertex>
  void DrawListTriangles(TDrawBase& dObj, Height height, BeforeVertex before) const {
    dObj.GBegin(4);
    for (std::int32_t n = 0; n < TriCount; ++n) {
      const TTriDouble& t = TriList[static_cast<std::size_t>(n)];
      float alpha[3];
      if (!TriangleAlphas(t, alpha[0], alpha[1], alpha[2])) continue;
      const T3DColor c = ColorTable.GetColorEntry(t.ColorIndex).Color;
      const double xs[3] = {t.x0, t.x1, t.x2}, ys[3] = {t.y0, t.y1, t.y2}, vs[3] = {t.v0, t.v1, t.v2};
      for (int k = 0; k < 3; ++k) {
        before(xs[k], ys[k]);
        dObj.Color4f(c.red, c.green, c.blue, alpha[k], vs[k]);
        dObj.Vertex3d(xs[k], height(n, k), ys[k]);
      }
    }
    dObj.GEnd();
  }
  // The shared splitter: single precision for positions when `single`.
  void SplitTriangleImpl(bool single, std::int32_t depth, double x0, double y0, double v0, double x1, double y1,
                         double v1, double x2, double y2, double v2);
  void GrowTriList();
};
