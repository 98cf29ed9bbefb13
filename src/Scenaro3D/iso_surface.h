#pragma once

#include <vector>

#include "Scenaro3D/solid_model.h"
#include "platform/large_buffers.h"

// The triangle arrays: their elements are plain numbers that every build
// writes in full, so sizing an array leaves its new room as the memory
// holds it. Clearing it first wrote the whole surface once more, on one
// thread, before the marchers wrote it.
template <typename T>
using TIsoArray = std::vector<T, platform::TUninitialised_Allocator<T, true>>;

// The closed surface on which a block model's value equals the iso level,
// with optional caps where the enclosed volume (values at or above the
// level) meets the sides of the visible block (kind 20, element ISOSURFACE).
// Extra iso-surfaces at other levels (T3DXIsoSurface) hang below it and
// share its model. The triangle list is built on the first full draw and
// cached until colours, level or options change.
//
// The surface is found by marching tetrahedra: each cell is split into six
// tetrahedra around its 0-6 diagonal and each tetrahedron is cut where the
// values cross the level, by linear interpolation along its edges. Missing
// nodes hold the no-data value, which lies below every level.
class T3DIsoSurface : public T3DSolidModel {
 public:
  TDrawStyle FDrawStyle = dsSolid;
  double FIsoLevel = 0;
  double FNullValue = 0;
  bool FEncloseHighs = false;
  bool FCubeAlg = false;
  TCapStyle FCapStyle = csSolid;
  // Three vertices, colours and normals per triangle (drawing axes) and one
  // value per triangle. The vertices are single precision, so they are kept
  // as offsets from TriOrigin, the lattice's low corner: absolute map
  // coordinates in floats would be rounded to decimetres in metres (a
  // northing of 4,000,000) and to most of a metre in degrees.
  TIsoArray<TFVector3> Tris;
  TVector3 TriOrigin;
  TIsoArray<T3DColor> TriColor;
  TIsoArray<TFVector3> TriNormal;
  TIsoArray<double> TriValue;
  bool TrisCreated = false;
  // The last build stopped on Cancel: drawing does not start it again until
  // colours, level or options change.
  bool BuildCancelled = false;
  // Vertex n of the triangle list where it lies in the scene.
  TVector3 TriVertex(std::size_t n) const;

  T3DIsoSurface(T3DKey AKey, const std::string& AnID, TSceneTreeItem* AParent);

  double IsoLevel() const { return FIsoLevel; }
  // Stores the level held within gmin..gmax.
  void SetIsoLevel(double x);
  // Nodes at or above the level, over the whole model, times the cell volume.
  double GetVolume() const;
  // About 20 intervals of simple figures over gmin..gmax.
  double GetDefaultContourInterval() const;
  // A checked "X IsoSurface" child with its own level; none on failure.
  TSceneTreeItem* AddXIsoSurface();

  void ReadModel() override;
  void UpdateGridColors() override;
  void AdjustCoordinates(TGConvert& Converter) override;
  void Draw(TDrawBase& dObj, bool Fast, TScenePass DrawMode) override;
  void Write(std::ostream& F, std::int32_t level, bool checked) const override;
  bool XMLRead(pugi::xml_node PXNode) override;
  void XMLWrite(pugi::xml_node PXNode) const override;
  // The plain extents (not widened by half a cell as for voxels).
  void OutlineBox(double box[6], bool& flat) const override;

  // Builds the triangle list over the visible block (or around the first
  // cutout); true when it holds triangles. A large block reports progress;
  // on Cancel the list is left empty and false returned. The cells are
  // shared out among BuildThreads threads (0: the program's processor
  // count); the list is the same on any number.
  bool BuildTriangles();
  std::int32_t BuildThreads = 0;
  static double EdgeFraction(double a, double b, double level);

 protected:
  // Reads the iso-surface children; `as_extra` for an XISOSURFACE element.
  void ReadIsoChildren(pugi::xml_node PXNode);
  void WriteIsoSettings(pugi::xml_node element) const;
  void DrawIso(TDrawBase& dObj, bool Fast, TScenePass DrawMode, const char* caption);
  // The triangles one marcher makes, with its cap polygon and the colour it
  // looked up last: each thread of a build fills its own list, and the lists
  // are joined in the order of their cells, so that the surface is the same
  // triangle for triangle on any number of threads.
  struct TIsoTriangles {
    TIsoArray<TFVector3> Tris, TriNormal;
    TIsoArray<T3DColor> TriColor;
    TIsoArray<double> TriValue;
    TVector3 cap[3];
    std::int32_t cap_count = 0;
    TFVector3 cap_normal;
    double cap_value = 0;
    double colour_value = 0;
    bool colour_cached = false;
    T3DColor colour;
    // A list that only counts its triangles, for setting out each part's
    // place in the surface's arrays before the parts write there.
    bool counting = false;
    std::size_t counted = 0;
    // Where the triangles are written when their room was set out
    // beforehand (null: appended to the vectors above).
    TFVector3* tris_at = nullptr;
    TFVector3* normals_at = nullptr;
    T3DColor* colours_at = nullptr;
    double* values_at = nullptr;
  };
  // A cell that holds triangles: its case (bit c for corner c at or above
  // the level), or 256 for a cell on the block's sides, marched with caps.
  struct TIsoCell {
    std::int32_t i, j, k, cell_case;
  };
  // The cells one part of a build found, with their triangle count, and
  // the scratch rows of its search.
  struct TIsoCells {
    std::vector<TIsoCell> cells;
    std::size_t triangles = 0;
    std::vector<unsigned char> here, next, here_sides, next_sides, corner_bits;
  };
  // Marches the cells of the block xstart..xnodes (and y, z) on up to
  // `threads` threads, appending the triangles and adding the cells' count
  // to `done`; false when stopped by Cancel.
  bool RunCells(double& done, double total, std::int32_t threads);
  // Finds the cells holding triangles in columns i of the block from first
  // to last - 1, in the order they are marched, calling column_done after
  // each column; false when stopped by Cancel.
  template <typename Column_Done>
  bool FindCells(std::int32_t first, std::int32_t last, TIsoCells& found, Column_Done&& column_done);
  // Marches the cells found into `out`; false when stopped by Cancel.
  bool MarchFoundCells(const TIsoCells& found, TIsoTriangles& out);
  void MarchCell(std::int32_t i, std::int32_t j, std::int32_t k, TIsoTriangles& out);
  void MarchTetrahedron(const TVector3 (&corners)[4], const double (&values)[4], TIsoTriangles& out);
  // The triangles of a cell off the block's sides (no caps) whose corner
  // values v are on both sides of the level, by the cell's case (bit c for
  // corner c at or above the level): the triangles MarchCell makes, bit for
  // bit, with each crossing interpolated once.
  void MarchSurfaceCell(std::int32_t i, std::int32_t j, std::int32_t k, const double (&v)[8], std::int32_t cell_case,
                        TIsoTriangles& out);
  void CapCell(std::int32_t i, std::int32_t j, const TVector3 (&corners)[8], const double (&values)[8],
               std::int32_t k, TIsoTriangles& out);
  void CapFaceSolid(const TVector3 (&corners)[4], const double (&values)[4], const TFVector3& normal,
                    TIsoTriangles& out);
  void CapFaceContoured(const TVector3 (&corners)[4], const double (&values)[4], const TFVector3& normal,
                        TIsoTriangles& out);
  void AddCapPoint(const TVector3& p, TIsoTriangles& out);
  void EmitFanTriangle(TIsoTriangles& out);
  void AddTriangle(const TFVector3& normal, double value, const TVector3& p0, const TVector3& p1, const TVector3& p2,
                   TIsoTriangles& out);
  // The colour of a triangle value, looked up once per value.
  T3DColor ValueColor(double value, TIsoTriangles& out) const;
};

// An extra iso-surface below an iso-surface, at its own level, sharing the
// parent's model (a reference, not a copy): it must not outlive its parent.
class T3DXIsoSurface : public T3DIsoSurface {
 public:
  T3DIsoSurface* ModelParent = nullptr;

  T3DXIsoSurface(T3DKey AKey, const std::string& AnID, TSceneTreeItem* AParent);

  // Takes the parent's model on first use, then draws as an iso-surface.
  void Draw(TDrawBase& dObj, bool Fast, TScenePass DrawMode) override;
  // Rebuilds the triangle list at once.
  void UpdateGridColors() override;
  bool XMLRead(pugi::xml_node PXNode) override;
  void XMLWrite(pugi::xml_node PXNode) const override;
  // Shares the parent's model and copies its lattice and ranges.
  bool TakeParentModel();
};
