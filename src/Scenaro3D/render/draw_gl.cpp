/*
 * Forwards drawing operations to OpenGL and moves vertex and raster positions by `offset` on the
 * way. The subtraction happens before the matrix stack is applied, so matrices work on shifted
 * positions and Origin() tells callers what was taken off. Array, screen-pixel and mesh-panel
 * drawing do not subtract it and take coordinates as given. All calls need a current rendering
 * context, and errors stay pending in OpenGL until ErrorCheck reads them.
 */
#include "Scenaro3D/render/draw_gl.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include "core/message_boxes.h"

// Each push needs its PopAttrib; only the state groups named in the mask come back.
void TDrawGL::PushAttrib(std::uint32_t mask) { glPushAttrib(mask); }
void TDrawGL::PopAttrib() { glPopAttrib(); }
void TDrawGL::ShadeModel(std::uint32_t mode) { glShadeModel(mode); }
void TDrawGL::PolygonMode(std::uint32_t face, std::uint32_t mode) { glPolygonMode(face, mode); }
void TDrawGL::LineWidth(float Width) { glLineWidth(Width); }
void TDrawGL::PointSize(float Size) { glPointSize(Size); }
// Until GEnd only per-vertex calls such as vertices, normals, colours and texture coordinates are
// allowed; ErrorCheck and most state changes have to wait.
void TDrawGL::GBegin(std::uint32_t mode) { glBegin(mode); }
void TDrawGL::GEnd() { glEnd(); }
void TDrawGL::CallLists(std::int32_t n, std::uint32_t cltype, const void* lists) { glCallLists(n, cltype, lists); }
// With offset.X = 500000, an x of 500012.5 reaches OpenGL as 12.5. A position outside the view
// volume makes the raster position invalid, and pixel drawing that depends on it then shows
// nothing.
void TDrawGL::RasterPos3d(double x, double y, double z) { glRasterPos3d(x - offset.X, y - offset.Y, z - offset.Z); }
void TDrawGL::ScaleF(float x, float y, float z) { glScalef(x, y, z); }
void TDrawGL::Normal3d(double x, double y, double z) { glNormal3d(x, y, z); }
void TDrawGL::Normal3f(float x, float y, float z) { glNormal3f(x, y, z); }
void TDrawGL::Normal3fv(const float* v) { glNormal3fv(v); }
void TDrawGL::Normal3dv(const double* v) { glNormal3dv(v); }
void TDrawGL::Color3f(float red, float green, float blue, double) { glColor3f(red, green, blue); }
void TDrawGL::Color3fv(const float* v, double) { glColor3fv(v); }
void TDrawGL::Color4f(float red, float green, float blue, float alpha, double) { glColor4f(red, green, blue, alpha); }
void TDrawGL::Color4fv(const float* v, double) { glColor4fv(v); }

void TDrawGL::Vertex3f(float x, float y, float z) {
  glVertex3f(static_cast<float>(x - offset.X), static_cast<float>(y - offset.Y), static_cast<float>(z - offset.Z));
}
void TDrawGL::Vertex3d(double x, double y, double z) { glVertex3d(x - offset.X, y - offset.Y, z - offset.Z); }
// The caller's array stays untouched; OpenGL reads the shifted copy before the call returns.
void TDrawGL::Vertex3fv(const float* v) {
  const float shifted[3] = {static_cast<float>(v[0] - offset.X), static_cast<float>(v[1] - offset.Y),
                            static_cast<float>(v[2] - offset.Z)};
  glVertex3fv(shifted);
}
void TDrawGL::Vertex3dv(const double* v) {
  const double shifted[3] = {v[0] - offset.X, v[1] - offset.Y, v[2] - offset.Z};
  glVertex3dv(shifted);
}

// The last argument is ignored in both overloads, which upload alike. OpenGL copies the pixels, so
// the caller's buffer is free again afterwards.
void TDrawGL::TexImage2D(std::uint32_t target, std::int32_t level, std::int32_t components, std::int32_t width,
                         std::int32_t height, std::int32_t border, std::uint32_t format, std::uint32_t _type,
                         const void* pixels, const std::string&) {
  glTexImage2D(target, level, components, width, height, border, format, _type, pixels);
}
void TDrawGL::TexImage2D(std::uint32_t target, std::int32_t level, std::int32_t components, std::int32_t width,
                         std::int32_t height, std::int32_t border, std::uint32_t format, std::uint32_t _type,
                         const void* pixels, const TRaster32&) {
  glTexImage2D(target, level, components, width, height, border, format, _type, pixels);
}
void TDrawGL::TexCoord2d(double s, double t) { glTexCoord2d(s, t); }

void TDrawGL::PushMatrix() { glPushMatrix(); }
void TDrawGL::PopMatrix() { glPopMatrix(); }
// A translation is a distance, not a position, so no offset is subtracted.
void TDrawGL::Translated(double x, double y, double z) { glTranslated(x, y, z); }
void TDrawGL::Enable(std::uint32_t capability) { glEnable(capability); }
void TDrawGL::LineStipple(std::int32_t factor, std::uint16_t pattern) { glLineStipple(factor, pattern); }
void TDrawGL::Scaled(double x, double y, double z) { glScaled(x, y, z); }
// m16 must have room for 16 doubles. They come column by column, with the translation in elements
// 12 to 14, and do not include the offset.
bool TDrawGL::ModelViewMatrix(double* m16) {
  glGetDoublev(GL_MODELVIEW_MATRIX, m16);
  return true;
}
void TDrawGL::LoadIdentity() { glLoadIdentity(); }
void TDrawGL::DrawScreenPixels(double x, double y, double z, std::int32_t width, std::int32_t height,
                               const std::uint8_t* rgba, float zoom) {
  // RGBA rows are multiples of four bytes, so this alignment adds no padding between them.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glEnable(GL_ALPHA_TEST);
  // Drops pixels with alpha 0, which leaves the scene visible around the picture's shape.
  glAlphaFunc(GL_GREATER, 0);
  glRasterPos3d(x, y, z);
  glPixelZoom(zoom, zoom);
  glDrawPixels(width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  glDisable(GL_ALPHA_TEST);
}
void TDrawGL::Disable(std::uint32_t capability) { glDisable(capability); }
void TDrawGL::DirectColor4f(float red, float green, float blue, float alpha) { glColor4f(red, green, blue, alpha); }
void TDrawGL::DirectLineWidth(float width) { glLineWidth(width); }
void TDrawGL::TexParameteri(std::uint32_t target, std::uint32_t name, std::int32_t value) {
  glTexParameteri(target, name, value);
}
void TDrawGL::TexEnvi(std::uint32_t target, std::uint32_t name, std::int32_t value) { glTexEnvi(target, name, value); }
void TDrawGL::AlphaFunc(std::uint32_t function, float reference) { glAlphaFunc(function, reference); }

// Reads three floats per position, three per normal and four per colour, tightly packed: 6
// vertices make two triangles from 18, 18 and 24 floats. Positions must already be relative to the
// origin.
void TDrawGL::DrawTriangleArrays(std::int32_t vertex_count, const float* vertices, const float* normals,
                                 const float* colours) {
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_NORMAL_ARRAY);
  glEnableClientState(GL_COLOR_ARRAY);
  glVertexPointer(3, GL_FLOAT, 0, vertices);
  glNormalPointer(GL_FLOAT, 0, normals);
  glColorPointer(4, GL_FLOAT, 0, colours);
  glDrawArrays(GL_TRIANGLES, 0, vertex_count);
  // Switched off again so that a later draw does not read through these pointers, which may no
  // longer be valid. The current colour is undefined after drawing with a colour array.
  glDisableClientState(GL_COLOR_ARRAY);
  glDisableClientState(GL_NORMAL_ARRAY);
  glDisableClientState(GL_VERTEX_ARRAY);
}

std::int32_t TDrawGL::CurrentMaxTextureSize() {
  // Stays 0 if OpenGL rejects the query.
  GLint size = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
  return size;
}

void TDrawGL::Origin(double& x, double& y, double& z) const {
  x = offset.X;
  y = offset.Y;
  z = offset.Z;
}

bool TDrawGL::ErrorCheck(const std::string& caption) { return GL_Error_Check(caption); }

bool GL_Error_Check(const std::string& caption) {
  // Reading an error also clears it, so a second check does not report it again.
  const GLenum error = glGetError();
  if (error == GL_NO_ERROR) return false;
  const GLubyte* text = gluErrorString(error);
  ShowMessage("Error in " + caption + "\r" + (text ? reinterpret_cast<const char*>(text) : std::to_string(error)));
  return true;
}

// P3 lies opposite P1 across the panel, not next to P2 around the rim; corners passed in walking
// order would give a twisted surface.
void DrawMeshPanel(const double (&P1)[3], const double (&P2)[3], const double (&P3)[3], const double (&P4)[3],
                   std::int32_t u_divisions, std::int32_t v_divisions, TColor fill_colour, float fill_alpha,
                   TColor line_colour, bool filled) {
  // Control points of a 2 x 2 patch: u runs fastest.
  const GLfloat points[2][2][3] = {
      {{static_cast<GLfloat>(P1[0]), static_cast<GLfloat>(P1[1]), static_cast<GLfloat>(P1[2])},
       {static_cast<GLfloat>(P2[0]), static_cast<GLfloat>(P2[1]), static_cast<GLfloat>(P2[2])}},
      {{static_cast<GLfloat>(P3[0]), static_cast<GLfloat>(P3[1]), static_cast<GLfloat>(P3[2])},
       {static_cast<GLfloat>(P4[0]), static_cast<GLfloat>(P4[1]), static_cast<GLfloat>(P4[2])}}};
  // Red sits in the lowest byte: 0xFF8040 gives red 64/255, green 128/255 and blue 1.
  const auto channel = [](TColor c, int shift) { return static_cast<GLfloat>((c >> shift) & 0xFF) / 255.0f; };
  glEnable(GL_MAP2_VERTEX_3);
  // Strides count floats: 3 to the next point in u, 6 to the next row in v. Order 2 in both
  // directions makes the surface bilinear.
  glMap2f(GL_MAP2_VERTEX_3, 0, 1, 3, 2, 0, 1, 6, 2, &points[0][0][0]);
  // Both divisions must be at least 1; 4 by 2 gives 5 by 3 grid points.
  glMapGrid2f(u_divisions, 0, 1, v_divisions, 0, 1);
  if (filled) {
    glColor4f(channel(fill_colour, 0), channel(fill_colour, 8), channel(fill_colour, 16), fill_alpha);
    glEvalMesh2(GL_FILL, 0, u_divisions, 0, v_divisions);
  }
  // glColor3f sets alpha to 1, so the lines are opaque even over a translucent fill.
  glColor3f(channel(line_colour, 0), channel(line_colour, 8), channel(line_colour, 16));
  glEvalMesh2(GL_LINE, 0, u_divisions, 0, v_divisions);
  glDisable(GL_MAP2_VERTEX_3);
}
