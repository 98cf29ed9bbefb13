/*
 * Reads, writes, converts and draws the simple scene objects: groups, notes, lines, polygons,
 * triangles and boxes. XMLRead fills the vertices and reports whether there were enough of them,
 * AdjustCoordinates converts them in place, and Draw sends them to a TDrawBase inside an offset
 * scope. Groups own no geometry and pass calls on to the objects of their child tree items. In the
 * list types Count has to equal the size of Data, because loops run to Count and index Data.
 * Normals are derived from the vertices and have to be renewed when these move.
 */
#include "Scenaro3D/scene_primitives.h"

#include <cmath>

#include "Scenaro3D/draw_base.h"
#include "Scenaro3D/scene_xml_values.h"
#include "core/ranges.h"
#include "plot2d/gconvert.h"

namespace {

double prim_packed(const T3DColor& c) { return static_cast<double>(RGBAFloatToColor(c)); }

// The alpha is passed apart from the colour: callers give FTransparency, and the alpha inside `c`
// is not used.
void prim_colour(TDrawBase& target, const T3DColor& c, double alpha, double value) {
  target.Color4f(c.red, c.green, c.blue, static_cast<float>(alpha), value);
}

void prim_vertex(TDrawBase& target, const TVector3& p) { target.Vertex3d(p.x, p.y, p.z); }

void prim_normal(TDrawBase& target, const TFVector3& n) {
  const float v[3] = {n.x, n.y, n.z};
  target.Normal3fv(v);
}

void prim_convert(TGConvert& converter, TVector3& p) {
  // Scene space holds (easting, elevation, northing).
  converter.ConvertXYZ(p.x, p.z, p.y);
}

// Reads the children every element of this family shares: NAME, OFFSET,
// COLOR and TRANSPARENCY. True when the child was one of them.
bool prim_common(T3DBase& object, pugi::xml_node child, T3DColor* colour) {
  if (object.XMLReadNameOrOffset(child)) return true;
  // T3DCubes passes null here because its cubes carry colours of their own.
  if (colour && Scene_Name_Is(child, "COLOR")) {
    *colour = ColorToRGBAFloat(XMLReadColor(child));
    // The opacity of a filled shape comes from TRANSPARENCY, so the colour itself is kept at full
    // alpha.
    colour->alpha = 1;
    return true;
  }
  if (Scene_Name_Is(child, "TRANSPARENCY")) {
    object.SetTransparency(XMLReadFloatInRange(child, 0, 1));
    return true;
  }
  return false;
}

// Runs the frame every draw method shares: offset scope, caption, error check.
template <typename F>
void prim_draw_frame(const T3DBase& object, TDrawBase& target, const std::string& context, F&& body) {
  {
    // The inner braces end the offset scope before ErrorCheck runs, so the check also covers the
    // calls made on leaving the scope.
    TOffsetScope offset(object, target);
    target.SetObjName(object.FParent ? object.FParent->Text : object.ID);
    body();
  }
  target.ErrorCheck(context);
}

}  // namespace

// The normal is the cross product of a - b and b - c, scaled to length 1. For a = (1,0,0), b =
// (0,0,0) and c = (0,0,1) it is (0,1,0). Swapping a and c reverses it, so the order of the
// arguments picks the side it points to.
TFVector3 Scene_Face_Normal(const TVector3& a, const TVector3& b, const TVector3& c) {
  const TVector3 n = CrossVector3(SubtractVector3(a, b), SubtractVector3(b, c));
  const double length = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
  // Equal or collinear points span no face; returning here avoids a division by almost zero.
  if (length < 1E-30) return {};
  return {static_cast<float>(n.x / length), static_cast<float>(n.y / length), static_cast<float>(n.z / length)};
}

// Each bit of the mask stands for one pixel along the line: style 1 leaves eight out and draws
// eight. Styles outside 0 to 5 are solid.
std::uint16_t Scene_Stipple_Pattern(std::int32_t style) {
  static constexpr std::uint16_t patterns[6] = {0xFFFF, 0xFF00, 0x1010, 0xF010, 0xF088, 0x0000};
  return style >= 0 && style < 6 ? patterns[style] : 0xFFFF;
}

// --- Groups and notes -----------------------------------------------------------

T3DGroup::T3DGroup(T3DKey AKey, const std::string& AnID, TSceneTreeItem* AParent) : T3DBase(AKey, AnID, AParent) {}

// Only checked children are drawn, so unchecking a nested group hides all that lies below it.
void T3DGroup::Draw(TDrawBase& dObj, bool Fast, TScenePass DrawMode) {
  if (!FParent) return;
  for (std::int32_t i = 0; i < FParent->Count(); ++i) {
    TSceneTreeItem* child = FParent->Child(i);
    if (child->Checked && child->Data()) child->Data()->Draw(dObj, Fast, DrawMode);
  }
}

// Reads the group's own attributes and no members. The result is true from two attributes on,
// which the Name and Enabled written by XMLWrite satisfy.
bool T3DGroup::XMLRead(pugi::xml_node PXNode) {
  std::int32_t attributes = 0;
  for (pugi::xml_attribute a = PXNode.first_attribute(); a; a = a.next_attribute()) ++attributes;
  if (const pugi::xml_attribute name = Scene_Attribute(PXNode, "NAME")) {
    ID = name.value();
    if (FParent) FParent->Text = ID;
  }
  if (FParent) FParent->Checked = XMLReadEnabled(PXNode);
  return attributes > 1;
}

// Each member appends itself to the new element, so nested groups become nested elements.
// Unchecked members are written too.
void T3DGroup::XMLWrite(pugi::xml_node PXNode) const {
  pugi::xml_node element = PXNode.append_child("GROUP");
  element.append_attribute("Name").set_value(ID.c_str());
  element.append_attribute("Enabled").set_value(BoolToYN(Checked()).c_str());
  if (!FParent) return;
  for (std::int32_t i = 0; i < FParent->Count(); ++i)
    if (const T3DBase* member = FParent->Child(i)->Data()) member->XMLWrite(element);
}

// Converts the members as well, checked or not. Conversion changes the coordinates in place, so a
// caller that also visited the members itself would convert them twice.
void T3DGroup::AdjustCoordinates(TGConvert& Converter) {
  T3DBase::AdjustCoordinates(Converter);
  if (!FParent) return;
  for (std::int32_t i = 0; i < FParent->Count(); ++i)
    if (T3DBase* member = FParent->Child(i)->Data()) member->AdjustCoordinates(Converter);
}

// Gives the group's value to every member, replacing what the member had, and goes on into nested
// groups.
void T3DGroup::UpdateChildTransparency() {
  if (!FParent) return;
  for (std::int32_t i = 0; i < FParent->Count(); ++i) {
    T3DBase* member = FParent->Child(i)->Data();
    if (!member) continue;
    member->SetTransparency(FTransparency);
    // The cast relies on every object with the key tdGroup being a T3DGroup.
    if (member->Key == tdGroup) static_cast<T3DGroup*>(member)->UpdateChildTransparency();
  }
}

T3DInfo::T3DInfo(T3DKey AKey, const std::string& AnID, TSceneTreeItem* AParent) : T3DBase(AKey, AnID, AParent) {}

// The element's text is the note itself and doubles as the tree item's caption. An empty note
// counts as a failed read.
bool T3DInfo::XMLRead(pugi::xml_node PXNode) {
  ID = PXNode.child_value();
  if (FParent) FParent->Text = ID;
  return !ID.empty();
}

void T3DInfo::XMLWrite(pugi::xml_node PXNode) const { PXNode.append_child("INFO").text().set(ID.c_str()); }

T3DLegendItem::T3DLegendItem(T3DKey AKey, const std::string& AnID, TSceneTreeItem* AParent)
    : T3DInfo(AKey, AnID, AParent) {}

// --- Lines ----------------------------------------------------------------------

T3DLine::T3DLine(T3DKey AKey, const std::string& AnID, TSceneTreeItem* AParent) : T3DBase(AKey, AnID, AParent) {}

void T3DLine::Draw(TDrawBase& dObj, bool, TScenePass DrawMode) {
  if (SkipInPass(DrawMode)) return;
  if (LineStyle == 5) return;  // a clear pen draws nothing
  prim_draw_frame(*this, dObj, "Line", [&] {
    // Unlike the other shapes, a line takes its alpha from Color, which is 1 once a COLOR child
    // has been read.
    const float colour[4] = {Color.red, Color.green, Color.blue, Color.alpha};
    dObj.Color4fv(colour, 0);
    // Width and stipple are set before GBegin because OpenGL rejects these calls between begin and
    // end.
    dObj.LineWidth(Thickness);
    const bool stippled = LineStyle != 0;
    if (stippled) {
      dObj.Enable(scene_gl::LINE_STIPPLE);
      dObj.LineStipple(1, Scene_Stipple_Pattern(LineStyle));
    }
    dObj.GBegin(scene_gl::LINES);
    prim_vertex(dObj, v0);
    prim_vertex(dObj, v1);
    dObj.GEnd();
    // Stippling is a lasting state of the target; left on, it would break up the solid lines drawn
    // next.
    if (stippled) dObj.Disable(scene_gl::LINE_STIPPLE);
  });
}

bool T3DLine::XMLRead(pugi::xml_node PXNode) {
  T3DBase::XMLRead(PXNode);
  std::int32_t points = 0;
  for (pugi::xml_node child : PXNode.children()) {
    if (child.type() != pugi::node_element || prim_common(*this, child, &Color)) continue;
    if (Scene_Name_Is(child, "LINE_WIDTH")) {
      // The upper bound is at least 64, whatever the device offers: with a largest width of 10 a
      // file's 20 is still accepted.
      const TSceneGLLimits& limits = Scene_GL_Limits();
      Thickness = static_cast<float>(
          XMLReadFloatInRange(child, limits.SmallestLineWidth, std::max(limits.LargestLineWidth, 64.0f)));
    } else if (Scene_Name_Is(child, "PEN_STYLE")) {
      LineStyle = XMLReadInteger(child);
    } else if (Scene_Name_Is(child, "VERTEX_3D") && points < 2) {
      // A vertex that cannot be read does not count, so the next one fills the same end. Vertices
      // after the second are ignored.
      if (XMLReadVertex3D(child, points == 0 ? v0 : v1)) ++points;
    }
  }
  return points == 2;
}

void T3DLine::XMLWrite(pugi::xml_node PXNode) const {
  pugi::xml_node element = XMLWriteHead(PXNode, "LINE");
  XMLWriteColor(element, RGBAFloatToColor(Color), "COLOR");
  XMLWriteFloat(element, "LINE_WIDTH", Thickness);
  XMLWritePenStyle(element, LineStyle);
  XMLWriteSceneVertex(element, v0);
  XMLWriteSceneVertex(element, v1);
}

void T3DLine::AdjustCoordinates(TGConvert& Converter) {
  T3DBase::AdjustCoordinates(Converter);
  prim_convert(Converter, v0);
  prim_convert(Converter, v1);
}

T3DPolyline::T3DPolyline(T3DKey AKey, const std::string& AnID, TSceneTreeItem* AParent)
    : T3DBase(AKey, AnID, AParent) {}

// The key, not the C++ class, selects the tag. XMLRead and XMLWrite test the same key, so it has
// to match the class that was created.
const char* T3DPolyline::ElementTag() const {
  return Key == tdLines ? "LINES" : Key == tdPolygon ? "POLYGON" : "POLYLINE";
}

// The shared body of polylines and separate lines: `mode` tells OpenGL whether to join all
// vertices or take them in pairs, and `context` names the object in the error check.
void T3DPolyline::DrawLines(TDrawBase& dObj, TScenePass DrawMode, std::uint32_t mode, const char* context) {
  if (SkipInPass(DrawMode)) return;
  if (LineStyle == 5) return;
  prim_draw_frame(*this, dObj, context, [&] {
    prim_colour(dObj, Color, FTransparency, 0);
    dObj.LineWidth(Thickness);
    const bool stippled = LineStyle != 0;
    if (stippled) {
      dObj.Enable(scene_gl::LINE_STIPPLE);
      dObj.LineStipple(1, Scene_Stipple_Pattern(LineStyle));
    }
    dObj.GBegin(mode);
    for (std::int32_t i = 0; i < Count; ++i) prim_vertex(dObj, Data[static_cast<std::size_t>(i)]);
    dObj.GEnd();
    if (stippled) dObj.Disable(scene_gl::LINE_STIPPLE);
  });
}

void T3DPolyline::Draw(TDrawBase& dObj, bool, TScenePass DrawMode) {
  DrawLines(dObj, DrawMode, scene_gl::LINE_STRIP, "Polyline");
}

bool T3DPolyline::XMLRead(pugi::xml_node PXNode) {
  T3DBase::XMLRead(PXNode);
  // Cleared first, so that reading again replaces the old vertices instead of adding to them.
  Data.clear();
  for (pugi::xml_node child : PXNode.children()) {
    if (child.type() != pugi::node_element || prim_common(*this, child, &Color)) continue;
    if (Scene_Name_Is(child, "LINE_WIDTH")) {
      Thickness = static_cast<float>(XMLReadFloat(child));
    } else if (Scene_Name_Is(child, "PEN_STYLE")) {
      LineStyle = XMLReadInteger(child);
    } else if (Scene_Name_Is(child, "VERTEX_3D")) {
      TVector3 p;
      if (XMLReadVertex3D(child, p)) Data.push_back(p);
    }
  }
  Count = static_cast<std::int32_t>(Data.size());
  // Separate lines use up two vertices each, so five vertices are refused here but would do for a
  // polyline.
  if (Key == tdLines) return Count >= 2 && Count % 2 == 0;
  if (Key == tdPolygon) return Count >= 3;
  return Count >= 2;
}

void T3DPolyline::XMLWrite(pugi::xml_node PXNode) const {
  pugi::xml_node element = XMLWriteHead(PXNode, ElementTag());
  XMLWriteColor(element, RGBAFloatToColor(Color), "COLOR");
  // A polygon is filled and stores its opacity; the line types store their width in its place.
  if (Key == tdPolygon)
    XMLWriteFloat(element, "TRANSPARENCY", FTransparency);
  else
    XMLWriteFloat(element, "LINE_WIDTH", Thickness);
  XMLWritePenStyle(element, LineStyle);
  for (std::int32_t i = 0; i < Count; ++i) XMLWriteSceneVertex(element, Data[static_cast<std::size_t>(i)]);
}

void T3DPolyline::AdjustCoordinates(TGConvert& Converter) {
  T3DBase::AdjustCoordinates(Converter);
  for (TVector3& p : Data) prim_convert(Converter, p);
}

T3DLines::T3DLines(T3DKey AKey, const std::string& AnID, TSceneTreeItem* AParent) : T3DPolyline(AKey, AnID, AParent) {}

void T3DLines::Draw(TDrawBase& dObj, bool, TScenePass DrawMode) { DrawLines(dObj, DrawMode, scene_gl::LINES, "Lines"); }

T3DPolygon::T3DPolygon(T3DKey AKey, const std::string& AnID, TSceneTreeItem* AParent)
    : T3DPolyline(AKey, AnID, AParent) {}

// Each vertex gets the normal of the corner it forms with its two neighbours, wrapping round at
// both ends. The arguments for vertex 0 are rotated but keep the same turning direction, so all
// normals of a flat convex polygon agree.
void T3DPolygon::CalculateNormals() {
  const std::size_t n = Data.size();
  Normals.assign(n, TFVector3{});
  // The array already has its full size here, so Draw can index it even for a shape with too few
  // vertices.
  if (n < 3) return;
  Normals[0] = Scene_Face_Normal(Data[0], Data[1], Data[n - 1]);
  for (std::size_t i = 1; i + 1 < n; ++i) Normals[i] = Scene_Face_Normal(Data[i - 1], Data[i], Data[i + 1]);
  Normals[n - 1] = Scene_Face_Normal(Data[n - 2], Data[n - 1], Data[0]);
}

void T3DPolygon::Draw(TDrawBase& dObj, bool, TScenePass DrawMode) {
  if (SkipInPass(DrawMode)) return;
  // Only the sizes are compared. Code that moves vertices without changing their number has to
  // call CalculateNormals itself, as AdjustCoordinates does.
  if (Normals.size() != Data.size()) CalculateNormals();
  prim_draw_frame(*this, dObj, "Polygon", [&] {
    dObj.GBegin(scene_gl::POLYGON);
    prim_colour(dObj, Color, FTransparency, prim_packed(Color));
    for (std::int32_t i = 0; i < Count; ++i) {
      prim_normal(dObj, Normals[static_cast<std::size_t>(i)]);
      prim_vertex(dObj, Data[static_cast<std::size_t>(i)]);
    }
    dObj.GEnd();
  });
}

void T3DPolygon::AdjustCoordinates(TGConvert& Converter) {
  T3DPolyline::AdjustCoordinates(Converter);
  CalculateNormals();
}

// --- Triangles ------------------------------------------------------------------

T3DTriangle::T3DTriangle(T3DKey AKey, const std::string& AnID, TSceneTreeItem* AParent)
    : T3DBase(AKey, AnID, AParent) {}

// The vertices go in reversed, so the normal is opposite to the one Scene_Face_Normal gives for
// v0, v1, v2.
void T3DTriangle::CreateNormal() { Normal = Scene_Face_Normal(v2, v1, v0); }

void T3DTriangle::Draw(TDrawBase& dObj, bool, TScenePass DrawMode) {
  // Exports receive triangles whatever their opacity.
  if (dObj.Kind() == TDrawTargetKind::OpenGL && SkipInPass(DrawMode)) return;
  prim_draw_frame(*this, dObj, "Triangle", [&] {
    dObj.GBegin(scene_gl::TRIANGLES);
    prim_colour(dObj, Color, FTransparency, prim_packed(Color));
    prim_normal(dObj, Normal);
    const auto tri = [&](const TVector3& a, const TVector3& b, const TVector3& c) {
      for (const TVector3* p : {&a, &b, &c}) {
        const double v[3] = {p->x, p->y, p->z};
        dObj.Vertex3dv(v);
      }
    };
    // Without a thickness one flat triangle is enough; otherwise a closed prism of eight triangles
    // is built around it.
    if (std::fabs(Thickness) <= 1E-7) {
      tri(v0, v1, v2);
    } else {
      // Half the thickness goes to either side, so the given vertices lie in the middle: a
      // thickness of 4 moves the caps 2 up and 2 down the normal. Normal must already match the
      // vertices.
      const TVector3 h = ScaleVector3(NormalizeVector3(TVector3{Normal.x, Normal.y, Normal.z}), Thickness / 2.0);
      const TVector3 T0 = AddVector3(v0, h), T1 = AddVector3(v1, h), T2 = AddVector3(v2, h);
      const TVector3 B0 = SubtractVector3(v0, h), B1 = SubtractVector3(v1, h), B2 = SubtractVector3(v2, h);
      // Both caps are sent under the triangle's own normal, which is still the current one.
      tri(T0, T1, T2);
      tri(B0, B1, B2);
      // Each side wall is a rectangle cut into two triangles, and both use the one normal set just
      // before them.
      prim_normal(dObj, Scene_Face_Normal(T1, B1, B0));
      tri(T1, B1, B0);
      tri(T1, B0, T0);
      prim_normal(dObj, Scene_Face_Normal(T2, B2, B1));
      tri(T2, B2, B1);
      tri(T2, B1, T1);
      prim_normal(dObj, Scene_Face_Normal(T0, B0, B2));
      tri(T0, B0, B2);
      tri(T0, B2, T2);
    }
    dObj.GEnd();
  });
}

bool T3DTriangle::XMLRead(pugi::xml_node PXNode) {
  T3DBase::XMLRead(PXNode);
  std::int32_t points = 0;
  // Reset so that an element without THICKNESS reads as a flat triangle even when the object held
  // another value.
  Thickness = 0;
  for (pugi::xml_node child : PXNode.children()) {
    if (child.type() != pugi::node_element || prim_common(*this, child, &Color)) continue;
    if (Scene_Name_Is(child, "THICKNESS")) {
      Thickness = static_cast<float>(XMLReadFloat(child));
    } else if (Scene_Name_Is(child, "VERTEX_3D") && points < 3) {
      if (XMLReadVertex3D(child, points == 0 ? v0 : points == 1 ? v1 : v2)) ++points;
    }
  }
  return points == 3;
}

void T3DTriangle::XMLWrite(pugi::xml_node PXNode) const {
  pugi::xml_node element = XMLWriteHead(PXNode, "TRIANGLE");
  XMLWriteColor(element, RGBAFloatToColor(Color), "COLOR");
  XMLWriteFloat(element, "THICKNESS", Thickness);
  XMLWriteFloat(element, "TRANSPARENCY", FTransparency);
  XMLWriteSceneVertex(element, v0);
  XMLWriteSceneVertex(element, v1);
  XMLWriteSceneVertex(element, v2);
}

void T3DTriangle::AdjustCoordinates(TGConvert& Converter) {
  T3DBase::AdjustCoordinates(Converter);
  prim_convert(Converter, v0);
  prim_convert(Converter, v1);
  prim_convert(Converter, v2);
  double thickness = Thickness;
  // ConvertHeight works on a double, so the float member goes through a local variable.
  Converter.ConvertHeight(thickness);
  Thickness = static_cast<float>(thickness);
  // Has to follow the conversion, which may scale the axes differently and so tilt the face.
  CreateNormal();
}

T3DTriangleList::T3DTriangleList(T3DKey AKey, const std::string& AnID, TSceneTreeItem* AParent)
    : T3DBase(AKey, AnID, AParent) {}

// Gives every vertex of the strip a normal. Triangles in a strip alternate their winding, so the
// order of the arguments is reversed for every other triangle to keep the normals on one side.
void T3DTriangleList::CreateNormals() {
  const std::int32_t n = Count;
  Normals.assign(static_cast<std::size_t>(std::max(n, 0)), TFVector3{});
  if (n <= 2) return;
  const auto D = [&](std::int32_t i) { return Data[static_cast<std::size_t>(i)]; };
  const auto N = [&](std::int32_t a, std::int32_t b, std::int32_t c) { return Scene_Face_Normal(D(a), D(b), D(c)); };
  const auto set = [&](std::int32_t i, const TFVector3& v) { Normals[static_cast<std::size_t>(i)] = v; };
  // A single triangle has one normal, shared by its three vertices.
  if (n == 3) {
    const TFVector3 v = N(2, 1, 0);
    for (std::int32_t i = 0; i < 3; ++i) set(i, v);
    return;
  }
  // Works in blocks of four. For k = 1 the vertices 4, 5 and 6 share the normal of triangle 6, 5,
  // 4, and vertex 7 takes that of 5, 6, 7.
  for (std::int32_t k = 0; k < n / 4; ++k) {
    const TFVector3 v = N(4 * k + 2, 4 * k + 1, 4 * k);
    set(4 * k, v);
    set(4 * k + 1, v);
    set(4 * k + 2, v);
    set(4 * k + 3, N(4 * k + 1, 4 * k + 2, 4 * k + 3));
  }
  switch (n % 4) {
    case 1:
      set(n - 1, N(n - 3, n - 2, n - 1));
      break;
    case 2:
      set(n - 1, N(n - 1, n - 2, n - 3));
      set(n - 2, N(n - 4, n - 3, n - 2));
      break;
    case 3:
      set(n - 1, N(n - 3, n - 2, n - 1));
      set(n - 2, N(n - 2, n - 3, n - 4));
      set(n - 3, N(n - 5, n - 4, n - 3));
      break;
    default:
      break;
  }
}

void T3DTriangleList::Draw(TDrawBase& dObj, bool, TScenePass DrawMode) {
  // The pass matters to OpenGL alone; other targets get the list in whichever pass they ask for.
  if (dObj.Kind() == TDrawTargetKind::OpenGL && SkipInPass(DrawMode)) return;
  if (Count <= 2) return;
  if (static_cast<std::int32_t>(Normals.size()) != Count) CreateNormals();
  {
    TOffsetScope offset(*this, dObj);
    bool open = false;
    for (std::int32_t i = 0; i < Count; ++i) {
      const TVector3& p = Data[static_cast<std::size_t>(i)];
      // A vertex whose elevation is missing ends the current strip, and the next good one starts
      // another. With vertex 5 of 0 to 9 missing, the strips are 0 to 4 and 6 to 9.
      if (Is_No_Data(p.y)) {
        // GEnd is called only while a strip is open, so several missing vertices in a row or at
        // the start cause no unmatched call.
        if (open) dObj.GEnd();
        open = false;
        continue;
      }
      if (!open) {
        dObj.GBegin(scene_gl::TRIANGLE_STRIP);
        dObj.SetObjName(FParent ? FParent->Text : ID);
        prim_colour(dObj, Color, FTransparency, prim_packed(Color));
        open = true;
      }
      prim_normal(dObj, Normals[static_cast<std::size_t>(i)]);
      dObj.Vertex3d(p.x, p.y, p.z);
    }
    // Closes the last strip; after a missing final vertex none is open.
    if (open) dObj.GEnd();
  }
  dObj.ErrorCheck("Triangle List");
}

bool T3DTriangleList::XMLRead(pugi::xml_node PXNode) {
  T3DBase::XMLRead(PXNode);
  Data.clear();
  for (pugi::xml_node child : PXNode.children()) {
    if (child.type() != pugi::node_element || prim_common(*this, child, &Color)) continue;
    if (Scene_Name_Is(child, "VERTEX_3D")) {
      TVector3 p;
      if (XMLReadVertex3D(child, p)) Data.push_back(p);
    }
  }
  Count = static_cast<std::int32_t>(Data.size());
  return Count > 2;
}

void T3DTriangleList::XMLWrite(pugi::xml_node PXNode) const {
  pugi::xml_node element = XMLWriteHead(PXNode, "TRI_LIST");
  XMLWriteColor(element, RGBAFloatToColor(Color), "COLOR");
  XMLWriteFloat(element, "TRANSPARENCY", FTransparency);
  for (std::int32_t i = 0; i < Count; ++i) XMLWriteSceneVertex(element, Data[static_cast<std::size_t>(i)]);
}

void T3DTriangleList::AdjustCoordinates(TGConvert& Converter) {
  T3DBase::AdjustCoordinates(Converter);
  for (TVector3& p : Data) prim_convert(Converter, p);
  // The old normals belong to the unconverted vertices, and Draw would not notice, since the count
  // is unchanged.
  CreateNormals();
}

// --- Boxes ----------------------------------------------------------------------

T3DHeightCube::T3DHeightCube(T3DKey AKey, const std::string& AnID, TSceneTreeItem* AParent)
    : T3DBase(AKey, AnID, AParent) {}

// Raises the base rectangle v0 to v3 by Height and draws the six sides. The normals are fixed, so
// they suit a base along the axes in which v0 to v1 is the side of low z and v1 to v2 the side of
// high x.
void T3DHeightCube::Draw(TDrawBase& dObj, bool, TScenePass DrawMode) {
  if (SkipInPass(DrawMode)) return;
  prim_draw_frame(*this, dObj, "Height Cube", [&] {
    // The second scene coordinate is the elevation, so a corner at 5 with Height 10 has its upper
    // partner at 15.
    const auto up = [&](const TVector3& p) { return TVector3{p.x, p.y + Height, p.z}; };
    const auto face = [&](const TFVector3& n, const TVector3& a, const TVector3& b, const TVector3& c,
                          const TVector3& d) {
      prim_normal(dObj, n);
      for (const TVector3* p : {&a, &b, &c, &d}) prim_vertex(dObj, *p);
    };
    prim_colour(dObj, Color, FTransparency, prim_packed(Color));
    dObj.GBegin(scene_gl::QUADS);
    face({0, 1, 0}, up(v0), up(v1), up(v2), up(v3));
    face({0, -1, 0}, v0, v3, v2, v1);
    face({0, 0, -1}, v0, v1, up(v1), up(v0));
    face({0, 0, 1}, v2, v3, up(v3), up(v2));
    face({-1, 0, 0}, v3, v0, up(v0), up(v3));
    face({1, 0, 0}, v1, v2, up(v2), up(v1));
    dObj.GEnd();
  });
}

bool T3DHeightCube::XMLRead(pugi::xml_node PXNode) {
  T3DBase::XMLRead(PXNode);
  bool rectangle = false;
  for (pugi::xml_node child : PXNode.children()) {
    if (child.type() != pugi::node_element || prim_common(*this, child, &Color)) continue;
    if (Scene_Name_Is(child, "HEIGHT")) {
      Height = XMLReadFloat(child);
    } else if (Scene_Name_Is(child, "RECTANGLE_3D")) {
      // Read into a copy and stored only on success, so a rectangle that fails to read leaves the
      // corners as they were.
      std::array<TVector3, 4> corners{v0, v1, v2, v3};
      rectangle = XMLReadRectangle3D(child, corners);
      if (rectangle) {
        v0 = corners[0];
        v1 = corners[1];
        v2 = corners[2];
        v3 = corners[3];
      }
    }
  }
  // Only the rectangle is required; without a HEIGHT child the present height stays.
  return rectangle;
}

void T3DHeightCube::XMLWrite(pugi::xml_node PXNode) const {
  pugi::xml_node element = XMLWriteHead(PXNode, "HT_CUBE");
  XMLWriteColor(element, RGBAFloatToColor(Color), "COLOR");
  XMLWriteFloat(element, "TRANSPARENCY", FTransparency);
  XMLWriteFloat(element, "HEIGHT", Height);
  XMLWriteRectangle3D(element, {v0, v1, v2, v3});
}

void T3DHeightCube::AdjustCoordinates(TGConvert& Converter) {
  T3DBase::AdjustCoordinates(Converter);
  for (TVector3* p : {&v0, &v1, &v2, &v3}) prim_convert(Converter, *p);
  // Height is a length and not a position, so it goes through ConvertHeight apart from the
  // corners.
  Converter.ConvertHeight(Height);
}

T3DCubes::T3DCubes(T3DKey AKey, const std::string& AnID, TSceneTreeItem* AParent) : T3DBase(AKey, AnID, AParent) {}

// Draws each box from two opposite corners, all in one run of quads. The normals are fixed per
// face and point outwards only when MinVtx is the lower corner on every axis.
void T3DCubes::Draw(TDrawBase& dObj, bool, TScenePass DrawMode) {
  if (SkipInPass(DrawMode)) return;
  {
    TOffsetScope offset(*this, dObj);
    dObj.SetObjName(FParent ? FParent->Text : ID);
    dObj.GBegin(scene_gl::QUADS);
    for (std::int32_t i = 0; i < Count; ++i) {
      const TCube& cube = Data[static_cast<std::size_t>(i)];
      const double x0 = cube.MinVtx.x, y0 = cube.MinVtx.y, z0 = cube.MinVtx.z;
      const double x1 = cube.MaxVtx.x, y1 = cube.MaxVtx.y, z1 = cube.MaxVtx.z;
      // Each cube has its own colour, but all of them share the object's opacity.
      prim_colour(dObj, cube.Color, FTransparency, prim_packed(cube.Color));
      const auto face = [&](const TFVector3& n, std::initializer_list<TVector3> corners) {
        prim_normal(dObj, n);
        for (const TVector3& p : corners) prim_vertex(dObj, p);
      };
      face({0, 1, 0}, {{x0, y1, z0}, {x1, y1, z0}, {x1, y1, z1}, {x0, y1, z1}});
      face({0, -1, 0}, {{x0, y0, z0}, {x1, y0, z0}, {x1, y0, z1}, {x0, y0, z1}});
      face({0, 0, -1}, {{x0, y0, z0}, {x1, y0, z0}, {x1, y1, z0}, {x0, y1, z0}});
      face({0, 0, 1}, {{x0, y0, z1}, {x1, y0, z1}, {x1, y1, z1}, {x0, y1, z1}});
      face({1, 0, 0}, {{x1, y0, z0}, {x1, y0, z1}, {x1, y1, z1}, {x1, y1, z0}});
      face({-1, 0, 0}, {{x0, y0, z0}, {x0, y0, z1}, {x0, y1, z1}, {x0, y1, z0}});
    }
    dObj.GEnd();
  }
  // Names the last cube's index: three cubes give "index=2".
  dObj.ErrorCheck("Cubes (index=" + std::to_string(Count - 1) + ")");
}

bool T3DCubes::XMLRead(pugi::xml_node PXNode) {
  T3DBase::XMLRead(PXNode);
  Data.clear();
  for (pugi::xml_node child : PXNode.children()) {
    if (child.type() != pugi::node_element || prim_common(*this, child, nullptr)) continue;
    if (!Scene_Name_Is(child, "CUBE")) continue;
    TCube cube;
    std::int32_t points = 0;
    for (pugi::xml_node part : child.children()) {
      // Reading stops at the second vertex, so a cube's COLOR has to come before it; XMLWrite puts
      // it first.
      if (points >= 2) break;
      if (Scene_Name_Is(part, "COLOR")) {
        cube.Color = ColorToRGBAFloat(XMLReadColor(part));
      } else if (Scene_Name_Is(part, "VERTEX_3D")) {
        if (XMLReadVertex3D(part, points == 0 ? cube.MinVtx : cube.MaxVtx)) ++points;
      }
    }
    // A cube with fewer than two readable vertices is left out and the rest are kept. The read as
    // a whole fails only when no cube remains.
    if (points == 2) Data.push_back(cube);
  }
  Count = static_cast<std::int32_t>(Data.size());
  return Count >= 1;
}

void T3DCubes::XMLWrite(pugi::xml_node PXNode) const {
  pugi::xml_node element = XMLWriteHead(PXNode, "CUBES");
  XMLWriteFloat(element, "TRANSPARENCY", FTransparency);
  for (std::int32_t i = 0; i < Count; ++i) {
    const TCube& cube = Data[static_cast<std::size_t>(i)];
    pugi::xml_node box = element.append_child("CUBE");
    XMLWriteColor(box, RGBAFloatToColor(cube.Color), "COLOR");
    XMLWriteSceneVertex(box, cube.MinVtx);
    XMLWriteSceneVertex(box, cube.MaxVtx);
  }
}

// Only the two corners are converted and Draw derives the other six, so the boxes stay parallel to
// the axes after a conversion that turns the coordinates.
void T3DCubes::AdjustCoordinates(TGConvert& Converter) {
  T3DBase::AdjustCoordinates(Converter);
  for (TCube& cube : Data) {
    prim_convert(Converter, cube.MinVtx);
    prim_convert(Converter, cube.MaxVtx);
  }
}
