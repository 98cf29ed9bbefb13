#pragma once

#include <string>

#include "Scenaro3D/draw_base.h"
#include "core/records.h"

// The drawing target that puts a scene on the screen: every operation goes
// to the matching OpenGL 1.x call in the current rendering context. Before
// OpenGL sees a position the target subtracts `offset`, so that scenes in
// large real-world coordinates (UTM metres, State Plane feet) are drawn near
// the origin, where single-precision arithmetic inside OpenGL keeps its
// accuracy. Normals, colours and texture coordinates pass unchanged; the
// node value that travels with a colour is not used.
class TDrawGL : public TDrawBase {
 public:
  // The scene position that becomes the OpenGL origin; zero at creation.
  xyz_type offset{0, 0, 0};

  TDrawTargetKind Kind() const override { return TDrawTargetKind::OpenGL; }

  void PushAttrib(std::uint32_t mask) override;
  void PopAttrib() override;
  void ShadeModel(std::uint32_t mode) override;
  void PolygonMode(std::uint32_t face, std::uint32_t mode) override;
  void LineWidth(float Width) override;
  void PointSize(float Size) override;
  void GBegin(std::uint32_t mode) override;
  void GEnd() override;
  void CallLists(std::int32_t n, std::uint32_t cltype, const void* lists) override;
  void RasterPos3d(double x, double y, double z) override;
  void ScaleF(float x, float y, float z) override;
  void Normal3d(double x, double y, double z) override;
  void Normal3f(float x, float y, float z) override;
  void Normal3fv(const float* v) override;
  void Normal3dv(const double* v) override;
  void Color3f(float red, float green, float blue, double Value) override;
  void Color3fv(const float* v, double Value) override;
  void Color4f(float red, float green, float blue, float alpha, double Value) override;
  void Color4fv(const float* v, double Value) override;
  void Vertex3f(float x, float y, float z) override;
  void Vertex3d(double x, double y, double z) override;
  void Vertex3fv(const float* v) override;
  void Vertex3dv(const double* v) override;
  void TexImage2D(std::uint32_t target, std::int32_t level, std::int32_t components, std::int32_t width,
                  std::int32_t height, std::int32_t border, std::uint32_t format, std::uint32_t _type,
                  const void* pixels, const std::string& FileName) override;
  void TexImage2D(std::uint32_t target, std::int32_t level, std::int32_t components, std::int32_t width,
                  std::int32_t height, std::int32_t border, std::uint32_t format, std::uint32_t _type,
                  const void* pixels, const TRaster32& BmpData) override;
  void TexCoord2d(double s, double t) override;

  void PushMatrix() override;
  void PopMatrix() override;
  void Translated(double x, double y, double z) override;
  void Enable(std::uint32_t capability) override;
  void LineStipple(std::int32_t factor, std::uint16_t pattern) override;
  void Scaled(double x, double y, double z) override;
  bool ModelViewMatrix(double* m16) override;
  void LoadIdentity() override;
  void DrawScreenPixels(double x, double y, double z, std::int32_t width, std::int32_t height,
                        const std::uint8_t* rgba, float zoom) override;
  void Disable(std::uint32_t capability) override;
  void DirectColor4f(float red, float green, float blue, float alpha) override;
  void DirectLineWidth(float width) override;
  void TexParameteri(std::uint32_t target, std::uint32_t name, std::int32_t value) override;
  void TexEnvi(std::uint32_t target, std::uint32_t name, std::int32_t value) override;
  void AlphaFunc(std::uint32_t function, float reference) override;
  void DrawTriangleArrays(std::int32_t vertex_count, const float* vertices, const float* normals,
                          const float* colours) override;
  std::int32_t CurrentMaxTextureSize() override;
  void Origin(double& x, double& y, double& z) const override;
  bool ErrorCheck(const std::string& caption) override;
};

// Reads the pending OpenGL error of the current context; when there is one,
// shows "Error in " + caption, a carriage return and the error's text, and
// returns true.
bool GL_Error_Check(const std::string& caption);

// The evaluated bilinear mesh panel through four control points (P1 at
// (0, 0), P2 at (1, 0), P3 at (0, 1), P4 at (1, 1)) with the given mesh
// divisions: filled in the fill colour and alpha when asked, then drawn as
// lines in the line colour. Direct OpenGL; the viewer's reference faces.
void DrawMeshPanel(const double (&P1)[3], const double (&P2)[3], const double (&P3)[3], const double (&P4)[3],
                   std::int32_t u_divisions, std::int32_t v_divisions, TColor fill_colour, float fill_alpha,
                   TColor line_colour, bool filled);
