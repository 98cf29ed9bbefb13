#pragma once

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Scenaro3D/scene_texts.h"

// The fonts of scene texts, built from the system's typefaces.
//
// TGLFont: extruded outline glyphs, one em high, their front face at z 0
// and their depth along -z. Each glyph is tessellated once (on first use)
// and replayed through the drawing target as triangles, so the screen
// receives real geometry; the DXF target receives the insertion point, the
// height and the characters instead (a TEXT entity).
//
// TGLRasterFont: text rendered into a power-of-two bitmap drawn at a scene
// point, facing the viewer; only the OpenGL target shows it.

struct TGlyphMesh {
  // Triangles of the front face: x, y per corner, three corners each.
  std::vector<double> Face;
  // Closed outlines (x, y pairs) whose edges make the side walls.
  std::vector<std::vector<double>> Outlines;
  double Advance = 0;
};

class TGLFont : public TSceneOutlineFont {
 public:
  TGLFont(TS3DScene* AnOwner, const std::string& AFontName, float AThickness);
  std::string FontName;
  float Thickness = 0;
  void DrawGLText(TDrawBase& dObj, const std::string& st, double x, double y, double z, float AScale, float Angle,
                  float Azimuth, const T3DColor& Color) override;
  // The glyph of a character code 0 to 254, built on first use.
  const TGlyphMesh& Glyph(char16_t code);
  // How many glyphs were tessellated so far.
  std::size_t Built() const { return m_glyphs.size(); }

 private:
  TS3DScene* m_owner;
  std::map<char16_t, TGlyphMesh> m_glyphs;
};

class TGLRasterFont : public TSceneRasterFont {
 public:
  TGLRasterFont(TS3DScene* AnOwner, const std::string& AFontName, std::int32_t ASize);
  std::string FontName;
  std::int32_t Size = 0;
  void DrawGLText(TDrawBase& dObj, const std::string& st, double x, double y, double z,
                  const T3DColor& Color) override;
  // The bitmap's side lengths for a text (powers of two), as drawn.
  std::array<std::int32_t, 2> BitmapSize(const std::string& st) const;
  // The point size the text is rendered at, for the owner's zoom and printing.
  std::int32_t PointSize() const;

 private:
  TS3DScene* m_owner;
};

// Installs both font makers for scene texts, the label renderer and the
// legends' painting surface.
void Install_Scene_Fonts();
// The legends' painting surface alone.
void Install_Legend_Canvas();
