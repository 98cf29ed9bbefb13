/*
 * Turns text into triangles or pixels with the help of Qt's fonts. For outline text, Glyph cuts
 * each character into triangles once and keeps the result, and DrawGLText places, turns and
 * optionally thickens these meshes along a moving pen. Raster text and labels are painted into an
 * image instead, whose background becomes transparent by colour comparison. Install_Scene_Fonts
 * hands all of this to the scene code through registered functions.
 */
#include "Scenaro3D/render/gl_fonts.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QString>

#include <cmath>
#include <deque>

#include "Scenaro3D/draw_base.h"
#include "Scenaro3D/scene_labels.h"

namespace {

// What the tessellator hands back while one glyph is cut into triangles.
struct TGlyphTessellation {
  // Points into the mesh being built and is not owned.
  std::vector<double>* face = nullptr;
  // The tessellator keeps pointers to these points until the polygon ends. A deque does not move
  // its elements when it grows at the end; a vector would.
  std::deque<std::array<GLdouble, 3>> extra;
};

// Receives the pointer given to gluTessVertex or made by glyph_tess_combine. Only x and y are
// kept, as glyphs are flat, so one triangle takes six numbers in the face list.
void glyph_tess_vertex(void* vertex, void* data) {
  auto* t = static_cast<TGlyphTessellation*>(data);
  const auto* v = static_cast<const GLdouble*>(vertex);
  t->face->push_back(v[0]);
  t->face->push_back(v[1]);
}

// Called where outline edges cross or points merge, which needs a vertex the font did not supply.
// The tessellation would fail there without it. The blend weights are unused, since a vertex
// carries nothing but its position.
void glyph_tess_combine(const GLdouble coords[3], void*[4], const GLfloat[4], void** out, void* data) {
  auto* t = static_cast<TGlyphTessellation*>(data);
  t->extra.push_back({coords[0], coords[1], coords[2]});
  *out = t->extra.back().data();
}

// Forcing edge flags makes the tessellator give plain triangles.
void glyph_tess_edge(GLboolean, void*) {}
// With plain triangles only, every three vertices form one, so the primitive type and its limits
// need no record.
void glyph_tess_begin(GLenum, void*) {}
void glyph_tess_end(void*) {}

// Glyph units: the font's character height of 12 is one unit.
constexpr double glyph_em = 12.0;

QFont glyph_font(const std::string& name) {
  QFont font(QString::fromStdString(name));
  // A pixel size, unlike a point size, does not depend on the screen's resolution, so dividing by
  // glyph_em gives the same units everywhere.
  font.setPixelSize(static_cast<int>(glyph_em));
  font.setBold(true);
  return font;
}

// The point turned Azimuth degrees about y after Angle degrees about z,
// scaled and moved to the origin: what OpenGL's matrix stack would make of it.
struct TGlyphPlacement {
  double x, y, z, scale;
  // Cosine and sine of Angle, then of Azimuth.
  double ca, sa, cz, sz;
  TVector3 apply(double gx, double gy, double gz, bool is_normal) const {
    // Ry first (the innermost rotation), then Rz, then scale and move.
    const double rx = gx * cz + gz * sz, ry = gy, rz = -gx * sz + gz * cz;
    // At Angle 90 and Azimuth 0, the point (1, 0, 0) becomes (0, 1, 0); with scale 2 and origin
    // (10, 20, 0) it ends at (10, 22, 0).
    const double qx = rx * ca - ry * sa, qy = rx * sa + ry * ca, qz = rz;
    // A normal is a direction: it turns with the text but must not be moved or scaled.
    if (is_normal) return {qx, qy, qz};
    return {x + qx * scale, y + qy * scale, z + qz * scale};
  }
};

// Yields UTF-16 units, so a character beyond the basic plane counts as two. The copy outlives the
// temporary QString.
std::u16string glyph_text(const std::string& st) {
  const QString text = QString::fromStdString(st);
  return std::u16string(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size()));
}

}  // namespace

TGLFont::TGLFont(TS3DScene* AnOwner, const std::string& AFontName, float AThickness)
    : FontName(AFontName), Thickness(AThickness), m_owner(AnOwner) {}

// Builds the mesh at the first request and serves it from the cache afterwards. The cache is keyed
// by code alone, so FontName has to stay the same once a glyph exists.
const TGlyphMesh& TGLFont::Glyph(char16_t code) {
  const auto found = m_glyphs.find(code);
  if (found != m_glyphs.end()) return found->second;
  TGlyphMesh& mesh = m_glyphs[code];
  const QFont font = glyph_font(FontName);
  const QChar character(code);
  // An advance of 9 pixels is stored as 0.75.
  mesh.Advance = QFontMetricsF(font).horizontalAdvance(character) / glyph_em;
  QPainterPath path;
  path.addText(QPointF(0, 0), font, QString(character));
  // A space has no outline; its entry holds just the advance that moves the pen.
  if (path.isEmpty()) return mesh;
  // Qt's y runs down; glyph units run up, one em high.
  const QList<QPolygonF> outlines = path.toSubpathPolygons();
  // Holds the corner coordinates at fixed addresses until gluTessEndPolygon, as the tessellator
  // stores pointers and not copies.
  std::deque<std::array<GLdouble, 3>> corners;
  for (const QPolygonF& outline : outlines) {
    std::vector<double> points;
    for (const QPointF& p : outline) {
      // A Qt point at (6, -9) becomes (0.5, 0.75).
      points.push_back(p.x() / glyph_em);
      points.push_back(-p.y() / glyph_em);
    }
    mesh.Outlines.push_back(std::move(points));
  }
  GLUtesselator* tess = gluNewTess();
  TGlyphTessellation data;
  data.face = &mesh.Face;
  // The _DATA callbacks receive the address of `data` as their last argument, which leads them to
  // this glyph's face list.
  gluTessCallback(tess, GLU_TESS_VERTEX_DATA, reinterpret_cast<_GLUfuncptr>(&glyph_tess_vertex));
  gluTessCallback(tess, GLU_TESS_COMBINE_DATA, reinterpret_cast<_GLUfuncptr>(&glyph_tess_combine));
  gluTessCallback(tess, GLU_TESS_EDGE_FLAG_DATA, reinterpret_cast<_GLUfuncptr>(&glyph_tess_edge));
  gluTessCallback(tess, GLU_TESS_BEGIN_DATA, reinterpret_cast<_GLUfuncptr>(&glyph_tess_begin));
  gluTessCallback(tess, GLU_TESS_END_DATA, reinterpret_cast<_GLUfuncptr>(&glyph_tess_end));
  // The tessellator has to fill by the path's own rule, or holes such as the inside of an O could
  // be filled.
  gluTessProperty(tess, GLU_TESS_WINDING_RULE,
                  path.fillRule() == Qt::WindingFill ? GLU_TESS_WINDING_NONZERO : GLU_TESS_WINDING_ODD);
  // States that the glyph lies in the xy plane facing +z, matching the front normal used in
  // DrawGLText.
  gluTessNormal(tess, 0, 0, 1);
  gluTessBeginPolygon(tess, &data);
  for (const std::vector<double>& outline : mesh.Outlines) {
    gluTessBeginContour(tess);
    for (std::size_t i = 0; i + 1 < outline.size(); i += 2) {
      corners.push_back({outline[i], outline[i + 1], 0});
      // The first pointer gives the position, the second is what the vertex callback gets back;
      // here both are the same corner.
      gluTessVertex(tess, corners.back().data(), corners.back().data());
    }
    gluTessEndContour(tess);
  }
  // By the time this returns, the callbacks have run and mesh.Face is complete.
  gluTessEndPolygon(tess);
  gluDeleteTess(tess);
  return mesh;
}

void TGLFont::DrawGLText(TDrawBase& dObj, const std::string& st, double x, double y, double z, float AScale,
                         float Angle, float Azimuth, const T3DColor& Color) {
  if (st.empty()) return;
  const float colour[4] = {Color.red, Color.green, Color.blue, Color.alpha};
  dObj.Color4fv(colour, 0);
  const std::u16string text = glyph_text(st);
  if (dObj.Kind() != TDrawTargetKind::OpenGL) {
    // Exports keep the insertion point, the height and the characters.
    dObj.RasterPos3d(x, y, z);
    dObj.ScaleF(AScale, AScale, AScale);
    // The count is in UTF-16 units, matching the two-byte element type.
    dObj.CallLists(static_cast<std::int32_t>(text.size()), 0x1403 /* unsigned short */, text.c_str());
    return;
  }
  const double a = std::fabs(Angle) > 1E-300 ? Angle * M_PI / 180 : 0;
  const double b = std::fabs(Azimuth) > 1E-300 ? Azimuth * M_PI / 180 : 0;
  const TGlyphPlacement place{x, y, z, AScale, std::cos(a), std::sin(a), std::cos(b), std::sin(b)};
  // The front face stays at z = 0 and the body extends behind it; a Thickness of 0.2 at scale 10
  // reaches 2 units back.
  const double depth = -Thickness;
  // Distance along the baseline in glyph units. After advances of 0.75 and 0.5 at scale 10, the
  // third character starts 12.5 units from the insertion point.
  double pen = 0;
  dObj.GBegin(scene_gl::TRIANGLES);
  for (const char16_t code : text) {
    // The font holds codes 0 to 254 only.
    if (code > 254) continue;
    // May build the glyph in the middle of GBegin and GEnd. That is allowed because the
    // tessellator's callbacks only collect numbers and issue no OpenGL calls.
    const TGlyphMesh& glyph = Glyph(code);
    const auto vertex = [&](double gx, double gy, double gz) {
      // The pen is added before the rotation, so the characters follow the turned baseline.
      const TVector3 p = place.apply(pen + gx, gy, gz, false);
      dObj.Vertex3d(p.x, p.y, p.z);
    };
    const auto normal = [&](double nx, double ny, double nz) {
      const TVector3 n = place.apply(nx, ny, nz, true);
      dObj.Normal3d(n.x, n.y, n.z);
    };
    normal(0, 0, 1);
    for (std::size_t i = 0; i + 1 < glyph.Face.size(); i += 2)
      vertex(glyph.Face[i], glyph.Face[i + 1], 0);
    if (std::fabs(Thickness) > 0) {
      normal(0, 0, -1);
      for (std::size_t i = 0; i + 5 < glyph.Face.size(); i += 6) {
        vertex(glyph.Face[i], glyph.Face[i + 1], depth);
        // The second and third corners are swapped, which reverses the winding so that the back
        // face points away from the front.
        vertex(glyph.Face[i + 4], glyph.Face[i + 5], depth);
        vertex(glyph.Face[i + 2], glyph.Face[i + 3], depth);
      }
      for (const std::vector<double>& outline : glyph.Outlines) {
        // Joins each outline point to the next and adds no link from last to first, so an outline
        // has to end where it began for the wall to close.
        for (std::size_t i = 0; i + 3 < outline.size(); i += 2) {
          const double x0 = outline[i], y0 = outline[i + 1], x1 = outline[i + 2], y1 = outline[i + 3];
          const double dx = x1 - x0, dy = y1 - y0, length = std::hypot(dx, dy);
          // Repeated points have no direction, and the division below would fail.
          if (length <= 0) continue;
          // Points to the right of the direction of travel: an edge going straight up gets the
          // normal (1, 0).
          normal(dy / length, -dx / length, 0);
          // Two triangles make the wall, sharing the diagonal from the first point in front to the
          // second at the back.
          vertex(x0, y0, 0);
          vertex(x1, y1, 0);
          vertex(x1, y1, depth);
          vertex(x0, y0, 0);
          vertex(x1, y1, depth);
          vertex(x0, y0, depth);
        }
      }
    }
    pen += glyph.Advance;
  }
  dObj.GEnd();
}

// --- Raster font ------------------------------------------------------------------

TGLRasterFont::TGLRasterFont(TS3DScene* AnOwner, const std::string& AFontName, std::int32_t ASize)
    : FontName(AFontName), m_owner(AnOwner) {
  const double scaler = AnOwner ? AnOwner->TextScaler : 1;
  // A requested size of 10 with scaler 1 gives 5 + 1 = 6. TextScaler is read here once, so later
  // changes to it do not alter Size.
  Size = static_cast<std::int32_t>(std::nearbyint(ASize * scaler * 0.5)) + 1;
}

namespace {

QFont raster_font(const std::string& name, std::int32_t points) {
  QFont font(QString::fromStdString(name));
  // At low zoom the computed size can round to 0, which Qt does not accept.
  font.setPointSize(std::max(points, 1));
  font.setBold(true);
  // Blended edge pixels would be neither text nor pure white and would survive the white test as a
  // pale fringe.
  font.setStyleStrategy(QFont::NoAntialias);
  return font;
}

// Smallest power of two not below the rounded value: 100 gives 128, but 64.4 rounds to 64 and
// stays there. Values up to 1 give 1.
std::int32_t raster_power_of_two(double value) {
  std::int32_t n = 1;
  while (n < std::nearbyint(value)) n *= 2;
  return n;
}

}  // namespace

// The canvas point size of a bitmap text: the text grows and shrinks with the
// viewer's zoom, like the scene around it, so that a name that is too small
// to read at the whole-world view becomes legible when the user zooms in on
// it; printing draws at four times the size and a quarter of the pixel zoom.
std::int32_t TGLRasterFont::PointSize() const {
  double zoom = m_owner && m_owner->Zoom > 0 ? m_owner->Zoom : 1;
  if (m_owner && m_owner->Printing) zoom *= 4;
  // Size 6 at zoom 1 gives 3 points, and 12 when printing.
  return static_cast<std::int32_t>(std::nearbyint(Size * zoom / 2));
}

// Measures with the same font and point size that DrawGLText paints with; if they differed, the
// text could be cut off. A text 70 wide and 17 high gets a 128 by 32 bitmap.
std::array<std::int32_t, 2> TGLRasterFont::BitmapSize(const std::string& st) const {
  const QFont font = raster_font(FontName, PointSize());
  const QFontMetricsF metrics(font);
  const QString text = QString::fromStdString(st);
  std::int32_t w = raster_power_of_two(metrics.horizontalAdvance(text));
  std::int32_t h = raster_power_of_two(metrics.height());
  while (h > 2 * metrics.height()) h /= 2;
  return {w, h};
}

void TGLRasterFont::DrawGLText(TDrawBase& dObj, const std::string& st, double x, double y, double z,
                               const T3DColor& Color) {
  if (st.empty()) return;
  try {
    const bool printing = m_owner && m_owner->Printing;
    // Cancels the fourfold point size of printing, so the text keeps its size but gains detail.
    const double p = printing ? 0.25 : 1;
    const auto [w, h] = BitmapSize(st);
    if (h < 1) return;
    const QFont font = raster_font(FontName, PointSize());
    const QFontMetricsF metrics(font);
    QImage image(w, h, QImage::Format_RGBA8888);
    image.fill(Qt::white);
    {
      // The painter must be gone before the image is read, hence the inner block.
      QPainter painter(&image);
      painter.setFont(font);
      painter.setPen(QColor::fromRgbF(Color.red, Color.green, Color.blue));
      // Sets the baseline so that descenders end at the bottom edge: height 32 and descent 4 put
      // it at 28.
      painter.drawText(QPointF(0, h - metrics.descent()), QString::fromStdString(st));
    }
    const int alpha = Color.alpha < 1 ? static_cast<int>(std::nearbyint(Color.alpha * 255)) : 255;
    // White is the see-through background; OpenGL wants the bottom row first.
    QImage pixels = image.mirrored();
    for (int row = 0; row < h; ++row) {
      auto* line = reinterpret_cast<std::uint8_t*>(pixels.scanLine(row));
      for (int col = 0; col < w; ++col) {
        std::uint8_t* px = line + 4 * col;
        px[3] = (px[0] == 255 && px[1] == 255 && px[2] == 255) ? 0 : static_cast<std::uint8_t>(alpha);
      }
    }
    const double scene_height = m_owner ? m_owner->SceneHeight : 1;
    const double panel_height = m_owner && m_owner->PanelHeight > 0 ? m_owner->PanelHeight : 1;
    // Converts a height in panel pixels to scene units: Size 6, panel height 600 and scene height
    // 1000 lower the text by 20.
    const double d = Size * 2 / panel_height * scene_height;
    dObj.RasterPos3d(x, y - d, z);
    // Other targets receive the position alone; what follows goes straight to OpenGL.
    if (dObj.Kind() != TDrawTargetKind::OpenGL) return;
    const float scaler = m_owner ? m_owner->TextScaler : 1;
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_GREATER, 0);
    glPixelZoom(static_cast<float>(p) * scaler, static_cast<float>(p) * scaler);
    glDrawPixels(w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.constBits());
    glDisable(GL_ALPHA_TEST);
  } catch (...) {
    // A text that cannot be rendered is not drawn.
  }
}

namespace {

// A label's caption as pixels: the background keyed out, the text at the
// bottom left, without anti-aliasing so that no pixel blends into it.
bool render_label(const std::string& caption, const std::string& font_name, std::int32_t size, std::int32_t style_bits,
                  TColor font_colour, TColor background, std::vector<std::uint8_t>& rgba, std::int32_t& width,
                  std::int32_t& height) {
  // On false the three outputs are left as they were.
  if (caption.empty()) return false;
  QFont font(QString::fromStdString(font_name));
  font.setPointSize(std::max(size, 1));
  // Style bits add up: 5 means bold and italic.
  font.setBold((style_bits & 1) != 0);
  font.setItalic((style_bits & 4) != 0);
  font.setUnderline((style_bits & 8) != 0);
  font.setStrikeOut((style_bits & 16) != 0);
  font.setStyleStrategy(QFont::NoAntialias);
  const QFontMetricsF metrics(font);
  const QString text = QString::fromStdString(caption);
  const double text_height = metrics.height();
  // Rounded up first because raster_power_of_two rounds to nearest: 64.3 would otherwise get 64
  // columns and lose its edge.
  width = raster_power_of_two(std::ceil(metrics.horizontalAdvance(text)));
  height = raster_power_of_two(std::ceil(text_height));
  const QColor back(background & 0xFF, (background >> 8) & 0xFF, (background >> 16) & 0xFF);
  QImage image(width, height, QImage::Format_RGBA8888);
  image.fill(back);
  {
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(QColor(font_colour & 0xFF, (font_colour >> 8) & 0xFF, (font_colour >> 16) & 0xFF));
    // The text's top is at height - text_height and the ascent leads down to the baseline: 32 - 20
    // + 16 = 28.
    painter.drawText(QPointF(0, height - text_height + metrics.ascent()), text);
  }
  const QImage flipped = image.mirrored();
  rgba.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0);
  for (int row = 0; row < height; ++row) {
    const auto* line = reinterpret_cast<const std::uint8_t*>(flipped.constScanLine(row));
    for (int col = 0; col < width; ++col) {
      const std::uint8_t* px = line + 4 * col;
      // Rows follow each other without padding: row 2, column 3 at width 64 starts at byte (128 +
      // 3) * 4 = 524.
      std::uint8_t* out = &rgba[(static_cast<std::size_t>(row) * static_cast<std::size_t>(width) + col) * 4];
      out[0] = px[0];
      out[1] = px[1];
      out[2] = px[2];
      out[3] = (px[0] == back.red() && px[1] == back.green() && px[2] == back.blue()) ? 0 : 255;
    }
  }
  return true;
}

}  // namespace

// Labels and fonts reach the code above through these registrations, so they have to be in place
// before a scene asks for either. Each maker call returns a new font that the receiver owns, and
// every outline font fills its own glyph cache.
void Install_Scene_Fonts() {
  Set_Label_Renderer(&render_label);
  Install_Legend_Canvas();
  Set_Outline_Font_Maker([](TS3DScene* owner, const std::string& name, float thickness) {
    return std::unique_ptr<TSceneOutlineFont>(std::make_unique<TGLFont>(owner, name, thickness));
  });
  Set_Raster_Font_Maker([](TS3DScene* owner, const std::string& name, std::int32_t size) {
    return std::unique_ptr<TSceneRasterFont>(std::make_unique<TGLRasterFont>(owner, name, size));
  });
}
