#pragma once

#include <cstdint>
#include <string>

class TRaster32;

// The one interface through which every scene object draws itself: a stream
// of calls modelled on OpenGL 1.x immediate mode. The viewer passes the
// OpenGL target, which forwards them to OpenGL; an export passes a target
// that turns the same stream into a file. Every operation is empty here, so
// a target overrides only what it cares about and ignores the rest.
//
// Coordinates are in drawing axes: x easting, y elevation, z northing.
// Colours travel with the node value they stand for; targets that record
// attributes keep the value, the OpenGL target ignores it.
//
// The operations after the "screen-only" mark are state that only serves
// the screen (matrices, capabilities, texture parameters, array drawing).
// Scene objects call them through the target so that they stay free of
// OpenGL; only the OpenGL target acts on them and no export ever sees them.

// Values of the OpenGL enumerations the scene objects pass.
namespace scene_gl {
inline constexpr std::uint32_t POINTS = 0, LINES = 1, LINE_LOOP = 2, LINE_STRIP = 3, TRIANGLES = 4,
                               TRIANGLE_STRIP = 5, TRIANGLE_FAN = 6, QUADS = 7, QUAD_STRIP = 8, POLYGON = 9;
inline constexpr std::uint32_t FLAT = 0x1D00, SMOOTH = 0x1D01;
inline constexpr std::uint32_t FRONT_AND_BACK = 1032, POINT = 6912, LINE = 6913, FILL = 6914;
inline constexpr std::uint32_t POLYGON_BIT = 0x00000008;
inline constexpr std::uint32_t TEXTURE_2D = 0x0DE1, ALPHA_TEST = 0x0BC0;
inline constexpr std::uint32_t RGBA = 0x1908, UNSIGNED_BYTE = 0x1401;
inline constexpr std::uint32_t TEXTURE_WRAP_S = 0x2802, TEXTURE_WRAP_T = 0x2803, CLAMP = 0x2900;
inline constexpr std::uint32_t TEXTURE_MIN_FILTER = 0x2801, TEXTURE_MAG_FILTER = 0x2800, NEAREST = 0x2600;
inline constexpr std::uint32_t TEXTURE_ENV = 0x2300, TEXTURE_ENV_MODE = 0x2200, MODULATE = 0x2100;
inline constexpr std::uint32_t GREATER = 0x0204;
inline constexpr std::uint32_t LINE_STIPPLE = 0x0B24;
}  // namespace scene_gl

// Which kind of target a draw method has in hand; some objects draw
// differently for an export.
enum class TDrawTargetKind { OpenGL, DXF, Shape, Collada, Other };

class TDrawBase {
 public:
  virtual ~TDrawBase() = default;
  virtual TDrawTargetKind Kind() const { return TDrawTargetKind::Other; }

  virtual void PushAttrib(std::uint32_t /*mask*/) {}
  virtual void PopAttrib() {}
  virtual void ShadeModel(std::uint32_t /*mode*/) {}
  virtual void PolygonMode(std::uint32_t /*face*/, std::uint32_t /*mode*/) {}
  virtual void LineWidth(float /*Width*/) {}
  virtual void PointSize(float /*Size*/) {}
  // The caption of the scene object about to draw.
  virtual void SetObjName(const std::string& /*ONm*/) {}
  // mode 0..9: points, lines, line loop, line strip, triangles, triangle
  // strip, triangle fan, quads, quad strip, polygon.
  virtual void GBegin(std::uint32_t /*mode*/) {}
  virtual void GEnd() {}
  virtual void CallLists(std::int32_t /*n*/, std::uint32_t /*cltype*/, const void* /*lists*/) {}
  virtual void RasterPos3d(double /*x*/, double /*y*/, double /*z*/) {}
  virtual void ScaleF(float /*x*/, float /*y*/, float /*z*/) {}
  virtual void Normal3d(double /*x*/, double /*y*/, double /*z*/) {}
  virtual void Normal3f(float /*x*/, float /*y*/, float /*z*/) {}
  virtual void Normal3fv(const float* /*v*/) {}
  virtual void Normal3dv(const double* /*v*/) {}
  virtual void Color3f(float /*red*/, float /*green*/, float /*blue*/, double /*Value*/) {}
  virtual void Color3fv(const float* /*v*/, double /*Value*/) {}
  virtual void Color4f(float /*red*/, float /*green*/, float /*blue*/, float /*alpha*/, double /*Value*/) {}
  virtual void Color4fv(const float* /*v*/, double /*Value*/) {}
  virtual void Vertex3f(float /*x*/, float /*y*/, float /*z*/) {}
  virtual void Vertex3d(double /*x*/, double /*y*/, double /*z*/) {}
  virtual void Vertex3fv(const float* /*v*/) {}
  virtual void Vertex3dv(const double* /*v*/) {}
  virtual void TexImage2D(std::uint32_t /*target*/, std::int32_t /*level*/, std::int32_t /*components*/,
                          std::int32_t /*width*/, std::int32_t /*height*/, std::int32_t /*border*/,
                          std::uint32_t /*format*/, std::uint32_t /*_type*/, const void* /*pixels*/,
                          const std::string& /*FileName*/) {}
  virtual void TexImage2D(std::uint32_t /*target*/, std::int32_t /*level*/, std::int32_t /*components*/,
                          std::int32_t /*width*/, std::int32_t /*height*/, std::int32_t /*border*/,
                          std::uint32_t /*format*/, std::uint32_t /*_type*/, const void* /*pixels*/,
                          const TRaster32& /*BmpData*/) {}
  virtual void TexCoord2d(double /*s*/, double /*t*/) {}

  // --- screen-only ---------------------------------------------------------------
  virtual void PushMatrix() {}
  virtual void PopMatrix() {}
  virtual void Translated(double /*x*/, double /*y*/, double /*z*/) {}
  virtual void Enable(std::uint32_t /*capability*/) {}
  virtual void Disable(std::uint32_t /*capability*/) {}
  // The current colour and line width set on the screen only: an export
  // does not receive them.
  virtual void DirectColor4f(float /*red*/, float /*green*/, float /*blue*/, float /*alpha*/) {}
  virtual void DirectLineWidth(float /*width*/) {}
  virtual void TexParameteri(std::uint32_t /*target*/, std::uint32_t /*name*/, std::int32_t /*value*/) {}
  virtual void TexEnvi(std::uint32_t /*target*/, std::uint32_t /*name*/, std::int32_t /*value*/) {}
  virtual void AlphaFunc(std::uint32_t /*function*/, float /*reference*/) {}
  // The dash pattern of lines while LINE_STIPPLE is enabled.
  virtual void LineStipple(std::int32_t /*factor*/, std::uint16_t /*pattern*/) {}
  // Scales the model-view matrix (the solids' compensation of the vertical
  // exaggeration).
  virtual void Scaled(double /*x*/, double /*y*/, double /*z*/) {}
  // The current model-view matrix (column-major); false where there is none.
  virtual bool ModelViewMatrix(double* /*m16*/) { return false; }
  virtual void LoadIdentity() {}
  // Draws RGBA pixels (bottom row first) with their lower left corner at a
  // viewport position, pixels of alpha 0 left out: labels and logos.
  virtual void DrawScreenPixels(double /*x*/, double /*y*/, double /*z*/, std::int32_t /*width*/,
                                std::int32_t /*height*/, const std::uint8_t* /*rgba*/, float /*zoom*/) {}
  // Draws `vertex_count` vertices as triangles from three parallel arrays
  // (3 floats per vertex and normal, 4 per colour) in one call.
  virtual void DrawTriangleArrays(std::int32_t /*vertex_count*/, const float* /*vertices*/, const float* /*normals*/,
                                  const float* /*colours*/) {}
  // The largest texture side of the current context; 0 where there is none.
  virtual std::int32_t CurrentMaxTextureSize() { return 0; }
  // The scene position the target subtracts from every vertex (the OpenGL
  // target's origin); zero for targets that subtract nothing.
  virtual void Origin(double& x, double& y, double& z) const { x = y = z = 0; }
  // Reports a pending drawing error under the caption (the panel's error
  // check); true when there was one.
  virtual bool ErrorCheck(const std::string& /*caption*/) { return false; }
};
