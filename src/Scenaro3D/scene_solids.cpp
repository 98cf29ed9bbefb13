/*
 * Draws, reads, writes and converts the solid scene objects: borings, arrows, cones, spheres,
 * disks and tanks. XMLRead fills the fields or the record list Data, AdjustCoordinates can then
 * move them to other coordinates, and Draw and XMLWrite work from the result. The list readers set
 * Count from the list, and the drawing and writing loops run to Count, so the two must agree.
 * Drawing runs inside solid_frame, which applies the object's offset and checks for errors; the
 * shapes other than tanks also pass their points through TSolidExaggeration. In scene points y is
 * the elevation, and angles are kept in radians while the scene file holds degrees.
 */
#include "Scenaro3D/scene_solids.h"

#include <cmath>

#include "Scenaro3D/draw_base.h"
#include "Scenaro3D/shape_builders.h"
#include "plot2d/gconvert.h"

namespace {

constexpr double solid_deg = M_PI / 180.0;

// Undoes the vertical exaggeration on the screen: the elevation axis is
// scaled by 1 / exaggeration and every point's elevation is exaggerated
// about the world's bottom instead, so shapes stay round. Exports get the
// points unchanged.
class TSolidExaggeration {
 public:
  // For an export target, an object without a ParentFrame or compensate false, nothing is pushed,
  // and the member defaults of 1 and 0 make operator() return the elevation unchanged. Callers can
  // therefore pass their points through it without testing for these cases.
  TSolidExaggeration(const T3DBase& object, TDrawBase& target, bool compensate) : m_target(target) {
    if (!compensate || target.Kind() != TDrawTargetKind::OpenGL || !object.ParentFrame) return;
    m_exag = object.ParentFrame->VertExag;
    m_down = object.ParentFrame->WorldDown;
    // The scale below divides by the exaggeration, so 0 is taken as 1, which changes nothing.
    if (m_exag == 0) m_exag = 1;
    m_target.PushMatrix();
    m_target.Scaled(1, 1 / m_exag, 1);
    m_pushed = true;
  }
  // Pops only if the constructor pushed, which keeps the matrix stack balanced. Callers declare
  // the object inside the body given to solid_frame, so its matrix is gone before the offset scope
  // around it ends.
  ~TSolidExaggeration() {
    if (m_pushed) m_target.PopMatrix();
  }
  // A copy would pop the same matrix a second time.
  TSolidExaggeration(const TSolidExaggeration&) = delete;
  TSolidExaggeration& operator=(const TSolidExaggeration&) = delete;
  // With an exaggeration of 2 and WorldDown at 100, elevation 150 becomes 100 + 50 * 2 = 200, and
  // the matrix then halves y for the point and for the shape built around it. Only positions
  // belong here: a radius or length put through it would be stretched again.
  TVector3 operator()(const TVector3& p) const { return {p.x, m_down + (p.y - m_down) * m_exag, p.z}; }

 private:
  TDrawBase& m_target;
  double m_exag = 1, m_down = 0;
  bool m_pushed = false;
};

// Replaces the alpha of the record's colour with the object's opacity, so one FTransparency value
// governs all parts of an object. Despite that field's name, 1 gives full alpha.
T3DColor solid_alpha(T3DColor c, double opacity) {
  c.alpha = static_cast<float>(opacity);
  return c;
}

// The converter takes the elevation last, while scene points hold it in y, hence the swapped z and
// y. Passing them in plain order would convert an elevation as a horizontal coordinate.
void solid_convert(TGConvert& converter, TVector3& p) { converter.ConvertXYZ(p.x, p.z, p.y); }

// Handles the child elements that the solids have in common. True means the child has been used
// up, and the readers then skip their own name tests for it.
bool solid_common(T3DBase& object, pugi::xml_node child) {
  if (object.XMLReadNameOrOffset(child)) return true;
  if (Scene_Name_Is(child, "TRANSPARENCY")) {
    object.SetTransparency(XMLReadFloatInRange(child, 0, 1));
    return true;
  }
  return false;
}

// For solids that cannot be shown as points: that fill type becomes solid. The point size and line
// width are read because XMLReadFillType needs somewhere to put them, and are then dropped.
TFillType solid_fill(pugi::xml_node child) {
  float point_size = 1, line_width = 1;
  const TFillType fill = XMLReadFillType(child, point_size, line_width);
  return fill == ftPoints ? ftSolid : fill;
}

// Runs body with the object's offset in force and the target's object name set, using the parent
// item's text or, without a parent, the object's own ID. The inner block ends the offset scope
// before ErrorCheck, so the check also covers the work done on leaving it.
template <typename F>
void solid_frame(const T3DBase& object, TDrawBase& target, const char* context, F&& body) {
  {
    TOffsetScope offset(object, target);
    target.SetObjName(object.FParent ? object.FParent->Text : object.ID);
    body();
  }
  target.ErrorCheck(context);
}

// Fills the two value colour arguments of SetCylinderStyle for shapes that switch both value bars
// off.
const T3DColor solid_default_value_colour{1, 0, 0, 1};

}  // namespace

// --- Borings --------------------------------------------------------------------

T3DBoring::T3DBoring(T3DKey AKey, const std::string& AnID, TSceneTreeItem* AParent) : T3DBase(AKey, AnID, AParent) {}

// Joins the Top points of neighbouring stations, so three stations give two cylinders and fewer
// than two give none. Each cylinder takes its colour and values from its upper index neighbour's
// predecessor, station i, which leaves the last station to supply just an end point.
void T3DBoring::Draw(TDrawBase& dObj, bool, TScenePass DrawMode) {
  // Exports receive borings whatever their opacity.
  if (dObj.Kind() == TDrawTargetKind::OpenGL && SkipInPass(DrawMode)) return;
  solid_frame(*this, dObj, "Boring", [&] {
    // The side count reaches the shape builders through this call and not through DrawCylinder, so
    // it has to come before the loop.
    SetCylinderStyle(Sides, PlotValue1, PlotValue2, Radius, ValueColor1, ValueColor2);
    TSolidExaggeration exag(*this, dObj, true);
    for (std::int32_t i = 0; i + 1 < Count; ++i) {
      const TSectionRec& station = Data[static_cast<std::size_t>(i)];
      const TVector3 A = exag(station.Top), B = exag(Data[static_cast<std::size_t>(i) + 1].Top);
      DrawCylinder(dObj, solid_alpha(station.Color, FTransparency), A, B, false);
      DrawValueBars(dObj, A, B, station.Value1, station.Value2);
    }
  });
}

// T3DBoring::Draw uses just the Top of a section; Base and the section's own radius matter to
// T3DRadiusBoring::Draw, which works on the same records.
void T3DBoring::AdjustCoordinates(TGConvert& Converter) {
  T3DBase::AdjustCoordinates(Converter);
  for (TSectionRec& section : Data) {
    solid_convert(Converter, section.Top);
    solid_convert(Converter, section.Base);
    Converter.ConvertWidth(section.Radius);
  }
}

T3DRadiusBoring::T3DRadiusBoring(T3DKey AKey, const std::string& AnID, TSceneTreeItem* AParent)
    : T3DBoring(AKey, AnID, AParent) {}

// Unlike the plain boring, each section is a cylinder of its own from Top to Base with its own
// radius. Sections need not touch, and a single one is enough to draw something.
void T3DRadiusBoring::Draw(TDrawBase& dObj, bool, TScenePass DrawMode) {
  if (dObj.Kind() == TDrawTargetKind::OpenGL && SkipInPass(DrawMode)) return;
  solid_frame(*this, dObj, "Radius Boring", [&] {
    SetCylinderStyle(Sides, false, false, Radius, solid_default_value_colour, solid_default_value_colour);
    TSolidExaggeration exag(*this, dObj, true);
    for (std::int32_t i = 0; i < Count; ++i) {
      const TSectionRec& section = Data[static_cast<std::size_t>(i)];
      DrawCylinderRadius(dObj, solid_alpha(section.Color, FTransparency), exag(section.Top), exag(section.Base),
                         section.Radius, Capped);
    }
  });
}

// The list is emptied first, so reading again replaces the sections instead of adding to them.
// Cylinders that XMLReadCylinder rejects are left out, and the result is false when none remain.
bool T3DRadiusBoring::XMLRead(pugi::xml_node PXNode) {
  T3DBase::XMLRead(PXNode);
  Data.clear();
  for (pugi::xml_node child : PXNode.children()) {
    if (child.type() != pugi::node_element || solid_common(*this, child)) continue;
    if (Scene_Name_Is(child, "CAPPED")) {
      Capped = XMLReadEnabled(child);
    } else if (Scene_Name_Is(child, "CYLINDER")) {
      TSectionRec section;
      if (XMLReadCylinder(child, section)) Data.push_back(section);
    }
  }
  Count = static_cast<std::int32_t>(Data.size());
  return Count >= 1;
}

void T3DRadiusBoring::XMLWrite(pugi::xml_node PXNode) const {
  pugi::xml_node element = XMLWriteHead(PXNode, "CYLINDERS");
  XMLWriteFloat(element, "TRANSPARENCY", FTransparency);
  XMLWriteEnabledChild(element, "CAPPED", Capped);
  for (std::int32_t i = 0; i < Count; ++i) {
    const TSectionRec& s = Data[static_cast<std::size_t>(i)];
    XMLWriteCylinder(element, RGBAFloatToColor(s.Color), s.Top, s.Radius, s.Base);
  }
}

// --- Arrows ---------------------------------------------------------------------

T3DArrow::T3DArrow(T3DKey AKey, const std::string& AnID, TSceneTreeItem* AParent) : T3DBase(AKey, AnID, AParent) {}

// Splits the length into shaft and head and stores each as an offset along the arrow's direction.
// The head is 1.5 times Radius long but at most the whole length: Radius 2 and Length 10 give a
// head of 3 and a shaft of 7, while Radius 10 and Length 10 leave no shaft. Plunge is the angle
// from straight up. In these names Z is the vertical part, which Tip and Draw add to y, and
// azimuth 0 points along the scene's z axis.
void T3DArrow::DeriveShape() {
  CylRadius = Radius / 2;
  ConeLength = 1.5 * Radius < Length ? 1.5 * Radius : Length;
  const double shaft = Length - ConeLength;
  mX_offset = shaft * std::sin(Plunge) * std::sin(Azimuth);
  mY_offset = shaft * std::sin(Plunge) * std::cos(Azimuth);
  mZ_offset = shaft * std::cos(Plunge);
  eX_offset = ConeLength * std::sin(Plunge) * std::sin(Azimuth);
  eY_offset = ConeLength * std::sin(Plunge) * std::cos(Azimuth);
  eZ_offset = ConeLength * std::cos(Plunge);
}

TVector3 T3DArrow::Tip() const {
  return {Origin.x + mX_offset + eX_offset, Origin.y + mZ_offset + eZ_offset, Origin.z + mY_offset + eY_offset};
}

// Only the origin is exaggerated. The stored offsets are added afterwards as they are, so the
// arrow keeps its length and direction at any exaggeration; running the tip through exag instead
// would stretch it.
void T3DArrow::Draw(TDrawBase& dObj, bool, TScenePass DrawMode) {
  if (SkipInPass(DrawMode)) return;
  solid_frame(*this, dObj, "Arrow", [&] {
    SetCylinderStyle(Sides, false, false, CylRadius, solid_default_value_colour, solid_default_value_colour);
    TSolidExaggeration exag(*this, dObj, true);
    const T3DColor colour = solid_alpha(Color, FTransparency);
    const TVector3 O = exag(Origin);
    const TVector3 S{O.x + mX_offset, O.y + mZ_offset, O.z + mY_offset};
    const TVector3 E{S.x + eX_offset, S.y + eZ_offset, S.z + eY_offset};
    DrawCylinder(dObj, colour, O, S, true);
    DrawCone(dObj, colour, E, S, Radius);
  });
}

bool T3DArrow::XMLRead(pugi::xml_node PXNode) {
  T3DBase::XMLRead(PXNode);
  for (pugi::xml_node child : PXNode.children()) {
    if (child.type() != pugi::node_element || solid_common(*this, child)) continue;
    if (Scene_Name_Is(child, "FILL_TYPE")) FillType = solid_fill(child);
    else if (Scene_Name_Is(child, "COLOR")) Color = ColorToRGBAFloat(XMLReadColor(child));
    else if (Scene_Name_Is(child, "RADIUS")) Radius = XMLReadFloat(child);
    else if (Scene_Name_Is(child, "LENGTH")) Length = XMLReadFloat(child);
    else if (Scene_Name_Is(child, "AZIMUTH")) Azimuth = XMLReadFloat(child) * solid_deg;
    else if (Scene_Name_Is(child, "PLUNGE")) Plunge = (90 - XMLReadFloat(child)) * solid_deg;
    else if (Scene_Name_Is(child, "VERTEX_3D")) XMLReadVertex3D(child, Origin);
  }
  // The children may come in any order, and the offsets depend on four of them, so they are
  // derived once after the loop. The arrow is accepted even if children are absent; those fields
  // keep the values they had.
  DeriveShape();
  return true;
}

void T3DArrow::XMLWrite(pugi::xml_node PXNode) const {
  pugi::xml_node element = XMLWriteHead(PXNode, "ARROW");
  XMLWriteFloat(element, "TRANSPARENCY", FTransparency);
  XMLWriteFillType(element, FillType, 1, 1);
  XMLWriteColor(element, RGBAFloatToColor(Color), "COLOR");
  XMLWriteFloat(element, "RADIUS", Radius);
  XMLWriteFloat(element, "LENGTH", Length);
  XMLWriteFloat(element, "AZIMUTH", Azimuth / solid_deg);
  // Reverses the reader's step: a file plunge of 30 is stored as 60 degrees from the vertical, in
  // radians, and comes back out as 90 - 60 = 30.
  XMLWriteFloat(element, "PLUNGE", 90 - Plunge / solid_deg);
  XMLWriteSceneVertex(element, Origin);
}

void T3DArrow::AdjustCoordinates(TGConvert& Converter) {
  T3DBase::AdjustCoordinates(Converter);
  solid_convert(Converter, Origin);
  Converter.ConvertWidth(Radius);
  Converter.ConvertWidth(Length);
}

// --- Cones ----------------------------------------------------------------------

T3DCones::T3DCones(T3DKey AKey, const std::string& AnID, TSceneTreeItem* AParent) : T3DBase(AKey, AnID, AParent) {}

// The polygon mode is set in both branches, so it does not depend on what was drawn before, and
// PopAttrib puts the earlier mode back for the next object.
void T3DCones::Draw(TDrawBase& dObj, bool, TScenePass DrawMode) {
  if (SkipInPass(DrawMode)) return;
  solid_frame(*this, dObj, "Cones", [&] {
    dObj.PushAttrib(scene_gl::POLYGON_BIT);
    if (FillType == ftWire) {
      dObj.PolygonMode(scene_gl::FRONT_AND_BACK, scene_gl::LINE);
      dObj.LineWidth(1);
    } else {
      dObj.PolygonMode(scene_gl::FRONT_AND_BACK, scene_gl::FILL);
    }
    SetCylinderStyle(Sides, false, false, Radius, solid_default_value_colour, solid_default_value_colour);
    {
      // The extra block pops the exaggeration matrix before the attributes are restored, undoing
      // the two in the reverse of the order they were set.
      TSolidExaggeration exag(*this, dObj, true);
      for (std::int32_t i = 0; i < Count; ++i) {
        const TConeRec& cone = Data[static_cast<std::size_t>(i)];
        DrawCone(dObj, solid_alpha(cone.Color, FTransparency), exag(cone.Top), exag(cone.Base), Radius);
      }
    }
    dObj.PopAttrib();
  });
}

bool T3DCones::XMLRead(pugi::xml_node PXNode) {
  T3DBase::XMLRead(PXNode);
  Data.clear();
  for (pugi::xml_node child : PXNode.children()) {
    if (child.type() != pugi::node_element || solid_common(*this, child)) continue;
    if (Scene_Name_Is(child, "FILL_TYPE")) {
      FillType = solid_fill(child);
    } else if (Scene_Name_Is(child, "RADIUS")) {
      Radius = XMLReadFloat(child);
    } else if (Scene_Name_Is(child, "CONE")) {
      TConeRec cone;
      bool base = false, top = false;
      // BASE and TOP wrap their vertex element, which must be the first node inside them. A cone
      // missing either point is dropped, whereas one without a colour is kept with the default of
      // its record.
      for (pugi::xml_node part : child.children()) {
        if (Scene_Name_Is(part, "COLOR")) cone.Color = ColorToRGBAFloat(XMLReadColor(part));
        else if (Scene_Name_Is(part, "BASE")) base = XMLReadVertex3D(part.first_child(), cone.Base);
        else if (Scene_Name_Is(part, "TOP")) top = XMLReadVertex3D(part.first_child(), cone.Top);
      }
      if (base && top) Data.push_back(cone);
    }
  }
  Count = static_cast<std::int32_t>(Data.size());
  return Count >= 1;
}

void T3DCones::XMLWrite(pugi::xml_node PXNode) const {
  pugi::xml_node element = XMLWriteHead(PXNode, "CONES");
  XMLWriteFloat(element, "TRANSPARENCY", FTransparency);
  XMLWriteFillType(element, FillType, 1, 1);
  XMLWriteFloat(element, "RADIUS", Radius);
  for (std::int32_t i = 0; i < Count; ++i) {
    const TConeRec& cone = Data[static_cast<std::size_t>(i)];
    XMLWriteCone(element, RGBAFloatToColor(cone.Color), cone.Base, cone.Top);
  }
}

void T3DCones::AdjustCoordinates(TGConvert& Converter) {
  T3DBase::AdjustCoordinates(Converter);
  for (TConeRec& cone : Data) {
    solid_convert(Converter, cone.Base);
    solid_convert(Converter, cone.Top);
  }
  // One radius serves all the cones, so it is converted once, outside the loop; inside, it would
  // be converted again for every cone.
  Converter.ConvertWidth(Radius);
}

// --- Spheres --------------------------------------------------------------------

T3DSpheres::T3DSpheres(T3DKey AKey, const std::string& AnID, TSceneTreeItem* AParent)
    : T3DBase(AKey, AnID, AParent) {}

// The Key, not the class, decides between spheres and oblates, here and in XMLWrite. A sphere uses
// just HorzRadius, while an oblate uses both radii.
void T3DSpheres::Draw(TDrawBase& dObj, bool, TScenePass DrawMode) {
  if (SkipInPass(DrawMode)) return;
  const bool oblate = Key == tdOblates;
  solid_frame(*this, dObj, oblate ? "Oblates" : "Spheres", [&] {
    dObj.PushAttrib(scene_gl::POLYGON_BIT);
    if (FillType == ftWire) {
      dObj.PolygonMode(scene_gl::FRONT_AND_BACK, scene_gl::LINE);
      dObj.LineWidth(1);
    } else {
      dObj.PolygonMode(scene_gl::FRONT_AND_BACK, scene_gl::FILL);
    }
    {
      TSolidExaggeration exag(*this, dObj, true);
      for (std::int32_t i = 0; i < Count; ++i) {
        const TSPhereRec& s = Data[static_cast<std::size_t>(i)];
        const T3DColor colour = solid_alpha(s.Color, FTransparency);
        if (oblate)
          DrawSpheroid(dObj, colour, exag(s.XYZ), s.HorzRadius, s.VertRadius, 2);
        else
          DrawSphere(dObj, colour, exag(s.XYZ), s.HorzRadius, 2);
      }
    }
    dObj.PopAttrib();
  });
}

bool T3DSpheres::XMLRead(pugi::xml_node PXNode) {
  T3DBase::XMLRead(PXNode);
  Data.clear();
  for (pugi::xml_node child : PXNode.children()) {
    if (child.type() != pugi::node_element || solid_common(*this, child)) continue;
    if (Scene_Name_Is(child, "FILL_TYPE")) {
      float point_size = 1, line_width = 1;
      // Unlike solid_fill, this keeps the points type, so XMLWrite passes it on as read. Draw
      // tests for wire alone and shows points as filled surfaces.
      FillType = XMLReadFillType(child, point_size, line_width);
    } else if (Scene_Name_Is(child, "SPHERE")) {
      TSPhereRec sphere;
      if (XMLReadSphere(child, sphere)) Data.push_back(sphere);
    }
  }
  Count = static_cast<std::int32_t>(Data.size());
  return Count >= 1;
}

void T3DSpheres::XMLWrite(pugi::xml_node PXNode) const {
  const bool oblate = Key == tdOblates;
  pugi::xml_node element = XMLWriteHead(PXNode, oblate ? "OBLATES" : "SPHERES");
  XMLWriteFillType(element, FillType, 1, 1);
  XMLWriteFloat(element, "TRANSPARENCY", FTransparency);
  for (std::int32_t i = 0; i < Count; ++i) {
    const TSPhereRec& s = Data[static_cast<std::size_t>(i)];
    XMLWriteSphere(element, RGBAFloatToColor(s.Color), s.XYZ, oblate, s.VertRadius, s.HorzRadius);
  }
}

void T3DSpheres::AdjustCoordinates(TGConvert& Converter) {
  T3DBase::AdjustCoordinates(Converter);
  for (TSPhereRec& s : Data) {
    solid_convert(Converter, s.XYZ);
    // Horizontal and vertical units can differ after conversion, so each radius goes through the
    // conversion for its own direction.
    Converter.ConvertWidth(s.HorzRadius);
    Converter.ConvertHeight(s.VertRadius);
  }
}

T3DOblates::T3DOblates(T3DKey AKey, const std::string& AnID, TSceneTreeItem* AParent)
    : T3DSpheres(AKey, AnID, AParent) {}

// --- Disks ----------------------------------------------------------------------

T3DDisks::T3DDisks(T3DKey AKey, const std::string& AnID, TSceneTreeItem* AParent) : T3DBase(AKey, AnID, AParent) {}

void T3DDisks::Draw(TDrawBase& dObj, bool, TScenePass DrawMode) {
  if (SkipInPass(DrawMode)) return;
  solid_frame(*this, dObj, "Disks", [&] {
    // The radius of 1 is just a filler for the style, because DrawThickDisk is given the radius of
    // each disk.
    SetCylinderStyle(Sides, false, false, 1, solid_default_value_colour, solid_default_value_colour);
    // With Stretch set there is no compensation, and the disks take on the vertical exaggeration
    // like the rest of the scene.
    TSolidExaggeration exag(*this, dObj, !Stretch);
    for (std::int32_t i = 0; i < Count; ++i) {
      const TDiskRec& d = Data[static_cast<std::size_t>(i)];
      DrawThickDisk(dObj, exag(d.xyz), solid_alpha(d.Color, FTransparency), d.Radius, d.Azi, d.Dip, d.Thickness);
    }
  });
}

bool T3DDisks::XMLRead(pugi::xml_node PXNode) {
  T3DBase::XMLRead(PXNode);
  Data.clear();
  for (pugi::xml_node child : PXNode.children()) {
    if (child.type() != pugi::node_element || solid_common(*this, child)) continue;
    if (Scene_Name_Is(child, "STRETCH")) {
      Stretch = XMLReadEnabled(child);
    } else if (Scene_Name_Is(child, "DISK")) {
      TDiskRec disk;
      bool point = false;
      for (pugi::xml_node part : child.children()) {
        // The read stands before the || so that it runs for each vertex found, even after an
        // earlier success. A later vertex that fails does not cancel a point already read.
        if (Scene_Name_Is(part, "VERTEX_3D")) point = XMLReadVertex3D(part, disk.xyz) || point;
        else if (Scene_Name_Is(part, "AZIMUTH")) disk.Azi = XMLReadFloat(part) * solid_deg;
        else if (Scene_Name_Is(part, "PLUNGE")) disk.Dip = (90 - XMLReadFloat(part)) * solid_deg;
        else if (Scene_Name_Is(part, "COLOR")) disk.Color = ColorToRGBAFloat(XMLReadColor(part));
        else if (Scene_Name_Is(part, "RADIUS")) disk.Radius = XMLReadFloat(part);
        else if (Scene_Name_Is(part, "THICKNESS")) disk.Thickness = XMLReadFloat(part);
      }
      // Drops disks without a point and those whose radius or thickness is practically zero. The
      // test is on magnitude, so negative sizes pass.
      if (point && std::fabs(disk.Radius) > 1E-7 && std::fabs(disk.Thickness) > 1E-7) Data.push_back(disk);
    }
  }
  Count = static_cast<std::int32_t>(Data.size());
  return Count >= 1;
}

void T3DDisks::XMLWrite(pugi::xml_node PXNode) const {
  pugi::xml_node element = XMLWriteHead(PXNode, "DISKS");
  XMLWriteFloat(element, "TRANSPARENCY", FTransparency);
  XMLWriteEnabledChild(element, "STRETCH", Stretch);
  for (std::int32_t i = 0; i < Count; ++i) {
    const TDiskRec& d = Data[static_cast<std::size_t>(i)];
    // The writer takes the plunge before the azimuth. Both go back to degrees, and the plunge is
    // again counted from the horizontal.
    XMLWriteDisk(element, d.xyz, RGBAFloatToColor(d.Color), d.Thickness, d.Radius, 90 - d.Dip / solid_deg,
                 d.Azi / solid_deg);
  }
}

void T3DDisks::AdjustCoordinates(TGConvert& Converter) {
  T3DBase::AdjustCoordinates(Converter);
  for (TDiskRec& d : Data) {
    solid_convert(Converter, d.xyz);
    Converter.ConvertWidth(d.Radius);
    Converter.ConvertHeight(d.Thickness);
  }
}

// --- Tanks ----------------------------------------------------------------------

T3DVTank::T3DVTank(T3DKey AKey, const std::string& AnID, TSceneTreeItem* AParent) : T3DBase(AKey, AnID, AParent) {}

// Center is the middle of the bottom, not of the body: at elevation 100 with Height 20 the tank
// spans 100 to 120. No exaggeration is undone here, so the height stretches with the scene and the
// top stays level with other geometry at that elevation.
void T3DVTank::Draw(TDrawBase& dObj, bool, TScenePass DrawMode) {
  if (SkipInPass(DrawMode)) return;
  solid_frame(*this, dObj, "VTank", [&] {
    SetCylinderStyle(Sides, false, false, Radius, solid_default_value_colour, solid_default_value_colour);
    DrawCylinder(dObj, solid_alpha(Color, FTransparency), Center, TVector3{Center.x, Center.y + Height, Center.z},
                 true);
  });
}

bool T3DVTank::XMLRead(pugi::xml_node PXNode) {
  T3DBase::XMLRead(PXNode);
  bool point = false;
  for (pugi::xml_node child : PXNode.children()) {
    if (child.type() != pugi::node_element || solid_common(*this, child)) continue;
    if (Scene_Name_Is(child, "COLOR")) Color = ColorToRGBAFloat(XMLReadColor(child));
    else if (Scene_Name_Is(child, "RADIUS")) Radius = XMLReadFloat(child);
    else if (Scene_Name_Is(child, "HEIGHT")) Height = XMLReadFloat(child);
    else if (Scene_Name_Is(child, "VERTEX_3D")) point = XMLReadVertex3D(child, Center);
  }
  // A position is the one thing a tank cannot do without; colour, radius and height may be missing
  // and then keep their values. With several vertices, the last one read decides the result.
  return point;
}

void T3DVTank::XMLWrite(pugi::xml_node PXNode) const {
  pugi::xml_node element = XMLWriteHead(PXNode, "VTANK");
  XMLWriteColor(element, RGBAFloatToColor(Color), "COLOR");
  XMLWriteFloat(element, "TRANSPARENCY", FTransparency);
  XMLWriteFloat(element, "RADIUS", Radius);
  XMLWriteFloat(element, "HEIGHT", Height);
  XMLWriteSceneVertex(element, Center);
}

void T3DVTank::AdjustCoordinates(TGConvert& Converter) {
  T3DBase::AdjustCoordinates(Converter);
  solid_convert(Converter, Center);
  Converter.ConvertHeight(Height);
  Converter.ConvertWidth(Radius);
}

T3DHTank::T3DHTank(T3DKey AKey, const std::string& AnID, TSceneTreeItem* AParent) : T3DVTank(AKey, AnID, AParent) {}

void T3DHTank::Draw(TDrawBase& dObj, bool, TScenePass DrawMode) {
  if (SkipInPass(DrawMode)) return;
  solid_frame(*this, dObj, "HTank", [&] {
    SetCylinderStyle(Sides, false, false, Radius, solid_default_value_colour, solid_default_value_colour);
    DrawCylinder(dObj, solid_alpha(Color, FTransparency), V0, V1, true);
  });
}

// Calls the T3DBase reader directly, so the upright tank's HEIGHT and Center are not read for this
// shape. The first two readable vertices become V0 and V1 and later ones are ignored; a vertex
// that fails leaves the count alone, so the next one fills the same end.
bool T3DHTank::XMLRead(pugi::xml_node PXNode) {
  T3DBase::XMLRead(PXNode);
  std::int32_t points = 0;
  for (pugi::xml_node child : PXNode.children()) {
    if (child.type() != pugi::node_element || solid_common(*this, child)) continue;
    if (Scene_Name_Is(child, "COLOR")) Color = ColorToRGBAFloat(XMLReadColor(child));
    else if (Scene_Name_Is(child, "RADIUS")) Radius = XMLReadFloat(child);
    else if (Scene_Name_Is(child, "VERTEX_3D") && points < 2 && XMLReadVertex3D(child, points == 0 ? V0 : V1))
      ++points;
  }
  return points == 2;
}

void T3DHTank::XMLWrite(pugi::xml_node PXNode) const {
  pugi::xml_node element = XMLWriteHead(PXNode, "HTANK");
  XMLWriteColor(element, RGBAFloatToColor(Color), "COLOR");
  XMLWriteFloat(element, "TRANSPARENCY", FTransparency);
  XMLWriteFloat(element, "RADIUS", Radius);
  XMLWriteSceneVertex(element, V0);
  XMLWriteSceneVertex(element, V1);
}

void T3DHTank::AdjustCoordinates(TGConvert& Converter) {
  // The inherited method already converts Radius, so only the two end points are left to do;
  // converting the radius here as well would apply the change twice.
  T3DVTank::AdjustCoordinates(Converter);
  solid_convert(Converter, V0);
  solid_convert(Converter, V1);
}

// Shifts both ends by one radius, down when Save is true and up when it is false. With Radius 5,
// ends at 100 go to 95 and return to 100 on the opposite call. Calls need to come in such pairs
// with Radius unchanged in between, since repeating one direction adds up. XMLRead and XMLWrite do
// not call it themselves.
void T3DHTank::AdjustBase(bool Save) {
  const double shift = Save ? -Radius : Radius;
  V0.y += shift;
  V1.y += shift;
}
