/*
 * Reads, draws and writes images that hang in the scene: flat ones, cut-out parts of them, and
 * billboards. XMLRead takes the placement and file name from an element, while LoadBitmapData
 * fetches the pixels in a separate step and settles MissingFile. Draw loads nothing itself, so it
 * relies on that step having run; it then chooses between outline and texture through helpers the
 * subclasses share. Height lies in the scene's y axis, so points swap y and z on their way through
 * the map converter.
 */
#include "Scenaro3D/scene_images.h"

#include <cmath>

#include "Scenaro3D/draw_base.h"
#include "Scenaro3D/scene_primitives.h"
#include "Scenaro3D/scene_xml_values.h"
#include "plot2d/gconvert.h"

namespace {

// ConvertXYZ gets the two plan axes first and the height last, while a scene point holds its
// height in y; hence x, z, y. The point is changed in place.
void image_convert(TGConvert& converter, TVector3& p) { converter.ConvertXYZ(p.x, p.z, p.y); }

// Builds the search wildcard from the last dot: "site.v2.png" gives "*.png", and a name without a
// dot gives "*.*".
std::string image_pattern(const std::string& file_name) {
  const std::string name = T3DBase::File_Name_Only(file_name);
  const std::size_t dot = name.find_last_of('.');
  return dot == std::string::npos ? "*.*" : "*" + name.substr(dot);
}

}  // namespace

T3DBitmap::T3DBitmap(T3DKey AKey, const std::string& AnID, TSceneTreeItem* AParent) : T3DBase(AKey, AnID, AParent) {}

// Filename changes only when the file is located, so a failed search keeps the scene's own name
// for the next write. m_file_found keeps the outcome for XMLRead.
bool T3DBitmap::ReadImageName(pugi::xml_node child) {
  Filename = child.child_value();
  std::string located = Filename;
  m_file_found = LocateDataFile(located, image_pattern(Filename));
  if (m_file_found) Filename = located;
  return m_file_found;
}

void T3DBitmap::LoadBitmapData() {
  // Starting from true makes a file that is not located fall back to the outline.
  MissingFile = true;
  std::string located = Filename;
  if (LocateDataFile(located, "*.bmp")) {
    Filename = located;
    MissingFile = !BmpData.LoadFromFile(Filename, Color >= 0, Color, true, true, false, TRect{0, 0, 0, 0});
  }
  // The normal depends on the corners alone, so it is set with or without an image; the corners
  // must be read by then.
  Normal = Scene_Face_Normal(v1, v0, v2);
}

void T3DBitmap::DrawOutline(TDrawBase& dObj, const std::array<TVector3, 4>& corners) {
  dObj.Color4f(0.2f, 0.2f, 0.8f, 1, 0);
  dObj.GBegin(scene_gl::LINE_LOOP);
  for (const TVector3& p : corners) dObj.Vertex3d(p.x, p.y, p.z);
  dObj.GEnd();
}

void T3DBitmap::DrawTextured(TDrawBase& dObj, const std::array<TVector3, 4>& corners,
                             const std::array<std::array<double, 2>, 4>& tex) {
  dObj.Enable(scene_gl::TEXTURE_2D);
  dObj.TexParameteri(scene_gl::TEXTURE_2D, scene_gl::TEXTURE_WRAP_S, static_cast<std::int32_t>(scene_gl::CLAMP));
  dObj.TexParameteri(scene_gl::TEXTURE_2D, scene_gl::TEXTURE_WRAP_T, static_cast<std::int32_t>(scene_gl::CLAMP));
  dObj.TexParameteri(scene_gl::TEXTURE_2D, scene_gl::TEXTURE_MAG_FILTER, static_cast<std::int32_t>(scene_gl::NEAREST));
  // Only level 0 is uploaded, so the minifying filter must be one without mipmaps; with OpenGL's
  // default the texture would be incomplete.
  dObj.TexParameteri(scene_gl::TEXTURE_2D, scene_gl::TEXTURE_MIN_FILTER, static_cast<std::int32_t>(scene_gl::NEAREST));
  dObj.TexEnvi(scene_gl::TEXTURE_ENV, scene_gl::TEXTURE_ENV_MODE, static_cast<std::int32_t>(scene_gl::MODULATE));
  dObj.TexImage2D(scene_gl::TEXTURE_2D, 0, 4, BmpData.Width, BmpData.Height, 0, scene_gl::RGBA,
                  scene_gl::UNSIGNED_BYTE, BmpData.PBits, BmpData);
  // The test drops texels whose alpha is zero, so they neither show nor write depth.
  dObj.Enable(scene_gl::ALPHA_TEST);
  dObj.AlphaFunc(scene_gl::GREATER, 0);
  // MODULATE multiplies each texel by this colour: white leaves the hues alone, and FTransparency
  // scales the alpha, 1 being opaque.
  dObj.DirectColor4f(1, 1, 1, static_cast<float>(FTransparency));
  dObj.GBegin(scene_gl::POLYGON);
  const float n[3] = {Normal.x, Normal.y, Normal.z};
  dObj.Normal3fv(n);
  for (std::size_t i = 0; i < 4; ++i) {
    dObj.TexCoord2d(tex[i][0], tex[i][1]);
    dObj.Vertex3d(corners[i].x, corners[i].y, corners[i].z);
  }
  dObj.GEnd();
  dObj.Disable(scene_gl::TEXTURE_2D);
  dObj.Disable(scene_gl::ALPHA_TEST);
}

void T3DBitmap::Draw(TDrawBase& dObj, bool Fast, TScenePass DrawMode) {
  if (SkipInPass(DrawMode)) return;
  {
    // The enclosing block ends the offset's lifetime before the error check below.
    TOffsetScope offset(*this, dObj);
    dObj.SetObjName(FParent ? FParent->Text : ID);
    const std::array<TVector3, 4> corners{v0, v1, v2, v3};
    if (MissingFile || Fast || dObj.Kind() == TDrawTargetKind::DXF) {
      DrawOutline(dObj, corners);
    } else if (!BmpData.Empty()) {
      // The image lies at s from 0 to W and t from 1 - H to 1. With W 0.75 and H 0.5, v0 gets
      // (0.75, 0.5), v1 (0, 0.5), v2 (0, 1) and v3 (0.75, 1).
      const double W = BmpData.TextCoordW, H = BmpData.TextCoordH;
      DrawTextured(dObj, corners, {{{W, 1 - H}, {0, 1 - H}, {0, 1}, {W, 1}}});
    }
  }
  if (dObj.ErrorCheck("Bitmap - " + (FParent ? FParent->Text : ID)) && FParent) FParent->Checked = false;
}

// Returns true for a child it consumed, so a subclass can try its own names on the rest. A
// RECTANGLE_3D that fails to read leaves v0 to v3 as they were.
bool T3DBitmap::ReadBitmapChild(pugi::xml_node child, bool& rectangle) {
  if (XMLReadNameOrOffset(child)) return true;
  if (Scene_Name_Is(child, "MASK_COLOR")) {
    Color = XMLReadMaskColor(child);
  } else if (Scene_Name_Is(child, "BITMAP_NAME")) {
    ReadImageName(child);
  } else if (Scene_Name_Is(child, "RECTANGLE_3D")) {
    std::array<TVector3, 4> corners{v0, v1, v2, v3};
    rectangle = XMLReadRectangle3D(child, corners);
    if (rectangle) v0 = corners[0], v1 = corners[1], v2 = corners[2], v3 = corners[3];
  } else {
    return false;
  }
  return true;
}

bool T3DBitmap::XMLRead(pugi::xml_node PXNode) {
  T3DBase::XMLRead(PXNode);
  bool rectangle = false;
  for (pugi::xml_node child : PXNode.children())
    if (child.type() == pugi::node_element) ReadBitmapChild(child, rectangle);
  return rectangle && m_file_found;
}

void T3DBitmap::WriteBitmapChildren(pugi::xml_node element) const {
  XMLWriteMaskColor(element, Color);
  // Only the bare name is stored, so reading depends on LocateDataFile to find the folder again.
  XMLWriteText(element, "BITMAP_NAME", File_Name_Only(Filename));
  XMLWriteRectangle3D(element, {v0, v1, v2, v3});
}

void T3DBitmap::XMLWrite(pugi::xml_node PXNode) const { WriteBitmapChildren(XMLWriteHead(PXNode, "BITMAP")); }

void T3DBitmap::AdjustCoordinates(TGConvert& Converter) {
  T3DBase::AdjustCoordinates(Converter);
  for (TVector3* p : {&v0, &v1, &v2, &v3}) image_convert(Converter, *p);
}

// --- Clipped bitmaps ----------------------------------------------------------------

T3DBitmapClipped::T3DBitmapClipped(T3DKey AKey, const std::string& AnID, TSceneTreeItem* AParent)
    : T3DBitmap(AKey, AnID, AParent) {}

void T3DBitmapClipped::LoadBitmapData() {
  MissingFile = true;
  std::string located = Filename;
  if (LocateDataFile(located, "*.bmp")) {
    Filename = located;
    MissingFile = !BmpData.LoadFromFile(Filename, Color >= 0, Color, true, true, true, Pixels);
  }
  Normal = Scene_Face_Normal(v1, v0, v2);
}

bool T3DBitmapClipped::XMLRead(pugi::xml_node PXNode) {
  T3DBase::XMLRead(PXNode);
  bool rectangle = false;
  for (pugi::xml_node child : PXNode.children()) {
    if (child.type() != pugi::node_element || ReadBitmapChild(child, rectangle)) continue;
    if (Scene_Name_Is(child, "PIXELS")) XMLReadPixels(child, Pixels);
  }
  // A found file with non-negative bounds is enough here; otherwise the rectangle alone decides.
  if (m_file_found && Pixels.Left >= 0 && Pixels.Top >= 0 && Pixels.Right >= 0 && Pixels.Bottom >= 0) return true;
  return rectangle;
}

void T3DBitmapClipped::XMLWrite(pugi::xml_node PXNode) const {
  pugi::xml_node element = XMLWriteHead(PXNode, "CLIP_BITMAP");
  WriteBitmapChildren(element);
  XMLWritePixels(element, Pixels);
}

// --- Billboards -----------------------------------------------------------------------

T3DBillboard::T3DBillboard(T3DKey AKey, const std::string& AnID, TSceneTreeItem* AParent)
    : T3DBitmap(AKey, AnID, AParent) {}

void T3DBillboard::Draw(TDrawBase& dObj, bool Fast, TScenePass DrawMode) {
  if (SkipInPass(DrawMode)) return;
  dObj.PushMatrix();
  // Identity remains if the target leaves m untouched. The matrix has to be fetched before
  // LoadIdentity replaces it.
  double m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  dObj.ModelViewMatrix(m);
  dObj.LoadIdentity();
  double ox = 0, oy = 0, oz = 0;
  dObj.Origin(ox, oy, oz);
  // Into eye space; the target subtracts its origin again, so it is added
  // back to what it receives.
  const auto eye = [&](const TVector3& p) {
    // The matrix is stored by columns, with the translation in m[12] to m[14]. With no rotation, a
    // translation of -10 in z and an origin of (100, 0, 0), the point (105, 2, 0) becomes (105, 2,
    // -10).
    const double x = p.x - ox, y = p.y - oy, z = p.z - oz;
    return TVector3{m[0] * x + m[4] * y + m[8] * z + m[12] + ox, m[1] * x + m[5] * y + m[9] * z + m[13] + oy,
                    m[2] * x + m[6] * y + m[10] * z + m[14] + oz};
  };
  const double scale = ParentFrame ? ParentFrame->WorldScale * ParentFrame->Zoom : 1;
  // The width is applied along x after the move to eye space, which keeps the image facing the
  // viewer however the scene turns. WorldScale 0.5, Zoom 2 and Width 4 give a half width of 2.
  const double hw = scale * Width / 2;
  const TVector3 top = eye(Vtop), base = eye(VBase);
  const std::array<TVector3, 4> c{TVector3{top.x - hw, top.y, top.z}, TVector3{top.x + hw, top.y, top.z},
                                  TVector3{base.x + hw, base.y, base.z}, TVector3{base.x - hw, base.y, base.z}};
  // The corners depend on the view, so the normal is renewed at each draw and replaces the one
  // LoadBitmapData took from v0 to v2.
  Normal = Scene_Face_Normal(c[1], c[0], c[2]);
  dObj.SetObjName(FParent ? FParent->Text : ID);
  if (MissingFile || Fast) {
    DrawOutline(dObj, c);
  } else if (!BmpData.Empty()) {
    const double W = BmpData.TextCoordW, H = BmpData.TextCoordH;
    DrawTextured(dObj, c, {{{0, 1 - H}, {W, 1 - H}, {W, 1}, {0, 1}}});
  }
  dObj.PopMatrix();
  dObj.ErrorCheck("Billboard");
}

bool T3DBillboard::XMLRead(pugi::xml_node PXNode) {
  T3DBase::XMLRead(PXNode);
  // Counts only vertices that read successfully: the first fills Vtop, the second VBase, and later
  // ones are ignored.
  std::int32_t points = 0;
  for (pugi::xml_node child : PXNode.children()) {
    if (child.type() != pugi::node_element || XMLReadNameOrOffset(child)) continue;
    if (Scene_Name_Is(child, "MASK_COLOR")) Color = XMLReadMaskColor(child);
    else if (Scene_Name_Is(child, "BITMAP_NAME")) ReadImageName(child);
    else if (Scene_Name_Is(child, "WIDTH")) Width = XMLReadFloat(child);
    else if (Scene_Name_Is(child, "VERTEX_3D") && points < 2 && XMLReadVertex3D(child, points == 0 ? Vtop : VBase))
      ++points;
  }
  if (points < 2 || !m_file_found) return false;
  // Draw expects Vtop to be the higher end, so vertices at heights 10 and 40 are exchanged.
  if (Vtop.y < VBase.y) std::swap(Vtop, VBase);
  return true;
}

void T3DBillboard::XMLWrite(pugi::xml_node PXNode) const {
  pugi::xml_node element = XMLWriteHead(PXNode, "BILLBOARD");
  XMLWriteMaskColor(element, Color);
  XMLWriteText(element, "BITMAP_NAME", File_Name_Only(Filename));
  XMLWriteFloat(element, "WIDTH", Width);
  XMLWriteSceneVertex(element, Vtop);
  XMLWriteSceneVertex(element, VBase);
}

void T3DBillboard::AdjustCoordinates(TGConvert& Converter) {
  T3DBitmap::AdjustCoordinates(Converter);
  image_convert(Converter, Vtop);
  image_convert(Converter, VBase);
}
