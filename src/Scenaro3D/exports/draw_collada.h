#pragma once

#include <pugixml.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Scenaro3D/draw_base.h"
#include "Scenaro3D/scene_vectors.h"

class TKMZ;

// COLLADA 1.4.1 models of a scene's triangle-based objects for Google Earth.
// Each object draws itself into a TDrawCollada, which places every vertex on
// the ground (metres east and north of the package origin) and gathers its
// triangles; the package writer (TKMZ) writes them as COLLADA documents.

// One colour of the shared colour strip texture.
struct TdaeColor {
  T3DColor color;
  // 24-bit RGB, red in the low byte.
  std::int32_t AsColor() const;
};

// The colours of one package, black first. Untextured triangles take their
// colour from a one-pixel-high strip of these colours.
class TdaeColors {
 public:
  TdaeColors();
  // The index of an equal colour (red, green and blue compared exactly),
  // appended when there is none.
  int Add(const T3DColor& color);
  int IndexOf(const T3DColor& color) const;
  int IndexOf(float red, float green, float blue) const;
  int Count() const { return static_cast<int>(m_colors.size()); }
  const TdaeColor& operator[](int index) const { return m_colors[static_cast<std::size_t>(index)]; }
  // s = (index + 0.5) / count, t = 0: the middle of the colour's pixel.
  void CalculateSTCoords(int CIndex, double& s, double& t) const;
  // The strip texture as PNG bytes: count pixels wide, one high.
  std::string CreateTexture() const;

 private:
  std::vector<TdaeColor> m_colors;
};

struct TdaeTriangle {
  TFVector3 v1, v2, v3, normal;
  T3DColor color;
};

struct TdaeSTTriangle {
  TFVector3 v1, v2, v3, normal;
  double S1 = 0, T1 = 0, S2 = 0, T2 = 0, S3 = 0, T3 = 0;
};

enum TdaeType { daeTriangles, daeLines };

// A model: its triangles, written in chunks of at most 21,845 triangles
// (65,535 vertices) per mesh.
class TdaeBase {
 public:
  virtual ~TdaeBase() = default;
  std::string RasterPath;
  TdaeType daeType = daeTriangles;
  std::string id;
  std::int32_t start = 0, Last = 0;
  // True when every triangle has been written.
  virtual bool Done() const = 0;
  // Writes the next chunk into the mesh element.
  virtual void WriteMesh(pugi::xml_node meshNode, const TdaeColors& Colors, bool Normals) = 0;
  virtual std::int32_t TriangleCount() const = 0;
};

inline constexpr std::int32_t Dae_Chunk_Triangles = 21845;

class TdaeTriangleGroup : public TdaeBase {
 public:
  // id "Tri-<Anid>-<AnId_num>".
  TdaeTriangleGroup(std::int32_t AnId_num, const std::string& Anid);
  std::vector<TdaeTriangle> Items;
  bool Done() const override { return Last >= TriangleCount(); }
  void WriteMesh(pugi::xml_node meshNode, const TdaeColors& Colors, bool Normals) override;
  std::int32_t TriangleCount() const override { return static_cast<std::int32_t>(Items.size()); }
};

class TdaeTriangleRasterGroup : public TdaeBase {
 public:
  // id "TriR-<Anid>-<AnId_num>".
  TdaeTriangleRasterGroup(std::int32_t AnId_num, const std::string& Anid);
  std::vector<TdaeSTTriangle> Items;
  bool Done() const override { return Last >= TriangleCount(); }
  void WriteMesh(pugi::xml_node meshNode, const TdaeColors& Colors, bool Normals) override;
  std::int32_t TriangleCount() const override { return static_cast<std::int32_t>(Items.size()); }
};

using TdaeModel = std::vector<std::unique_ptr<TdaeBase>>;

// Numbers of the COLLADA and KML texts: up to 15 significant digits, ".".
std::string Dae_Number(double value);

// The drawing target of one scene object (see above). Vertices arrive as
// (longitude, elevation, latitude): the scene has been converted to decimal
// degrees before drawing.
class TDrawCollada : public TDrawBase {
 public:
  explicit TDrawCollada(TKMZ& aKMZ);
  ~TDrawCollada() override;
  TDrawTargetKind Kind() const override { return TDrawTargetKind::Collada; }

  void GBegin(std::uint32_t mode) override;
  void GEnd() override;
  void Color3f(float red, float green, float blue, double Value) override;
  void Color3fv(const float* v, double Value) override;
  void Color4f(float red, float green, float blue, float alpha, double Value) override;
  void Color4fv(const float* v, double Value) override;
  void Normal3f(float x, float y, float z) override;
  void Normal3d(double x, double y, double z) override;
  void Normal3fv(const float* v) override;
  void Normal3dv(const double* v) override;
  void Vertex3f(float x, float y, float z) override;
  void Vertex3d(double x, double y, double z) override;
  void Vertex3fv(const float* v) override;
  void Vertex3dv(const double* v) override;
  void TexCoord2d(double s, double t) override;
  void TexImage2D(std::uint32_t target, std::int32_t level, std::int32_t components, std::int32_t width,
                  std::int32_t height, std::int32_t border, std::uint32_t format, std::uint32_t _type,
                  const void* pixels, const std::string& FileName) override;
  void TexImage2D(std::uint32_t target, std::int32_t level, std::int32_t components, std::int32_t width,
                  std::int32_t height, std::int32_t border, std::uint32_t format, std::uint32_t _type,
                  const void* pixels, const TRaster32& BmpData) override;

  // The triangles drawn so far as one model named after the object; none
  // when the object gave no triangle.
  std::unique_ptr<TdaeBase> SaveTodaeModel(std::int32_t index, const std::string& name, TdaeColors& Texture);

  // Where a drawn vertex lands in the model (metres from the origin).
  TFVector3 Place(double x, double y, double z) const;

 private:
  struct TOPoint {
    TFVector3 xyz, normal;
    T3DColor color;
  };
  struct TSTCoord {
    double S = 0, T = 0;
  };
  struct TSTPoint {
    TFVector3 xyz, normal;
    double S = 0, T = 0;
  };
  TKMZ& KMZ;
  std::vector<TOPoint> Points, PointSect;
  std::vector<TSTCoord> STCoords;
  std::vector<TSTPoint> STPoints;
  T3DColor CurrColor{0, 0, 0, 0};
  TFVector3 CurrNormal{0, 0, 0};
  int glMode = -1;
  std::string RasterPath;
  bool DoRaster = false;
};
