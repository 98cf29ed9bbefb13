/*
 * Draws, measures and stores one plane of nodes of the lattice held by ModelParent. Plane() turns
 * the slice type and index into two free-axis counts and a drawable flag, and PlaneNode() maps a
 * (u, v) pair back to model indices; the draw styles and the filtered areas loop over that pair.
 * Draw() sets offset and shading, then hands over to one of three virtual style methods. The solid
 * style asks the virtual NodeValid(), so the colour slice reuses its triangles and changes just
 * the test. The colour slice keeps its tolerance in AdjCRange, which must be refreshed before
 * nodes are tested.
 */
#include "Scenaro3D/slice.h"

#include <cmath>

#include "Scenaro3D/draw_base.h"
#include "Scenaro3D/flat_grid.h"
#include "core/format_text.h"

T3DSlice::T3DSlice(T3DKey AKey, const std::string& AnID, TSceneTreeItem* AParent, T3DSolidModel* model)
    : T3DSolidModel(AKey, AnID, AParent) {
  ModelParent = model;
  // AParent is the slice's own item, so the model is looked up one level higher. If that item
  // holds another kind of object the cast gives null, and the slice stays without a model: Plane()
  // then reports nothing to draw.
  if (!ModelParent && AParent && AParent->Parent())
    ModelParent = dynamic_cast<T3DSolidModel*>(AParent->Parent()->Data());
  if (ModelParent) {
    // These settings are copied once, as starting values. The slice owns its copies, so a later
    // change of the model's filter or opacity does not reach it.
    ColorType = ModelParent->ColorType;
    SmoothFill = ModelParent->SmoothFill;
    Filter = ModelParent->Filter;
    MinFilter = ModelParent->MinFilter;
    MaxFilter = ModelParent->MaxFilter;
    SetTransparency(ModelParent->Transparency());
    gmin = ModelParent->gmin;
    gmax = ModelParent->gmax;
    // A range of practically zero is replaced by the span of the limits: with gmin 2, gmax 10 and
    // grange 0 the slice gets 8.
    grange = std::fabs(ModelParent->grange) <= 1E-7 ? gmax - gmin : ModelParent->grange;
  }
  SetSliceType(stHorz);
  // -1 lies outside every axis, so a new slice draws nothing until an index is set.
  SetSliceIndex(-1);
  LineWidth = Scene_GL_Limits().SmallestLineWidth;
  PtSize = Scene_GL_Limits().SmallestPointSize;
}

void T3DSlice::SetSliceType(TSliceType Value) {
  FSliceType = Value;
  if (FParent)
    FParent->ImageIndex = Value == stHorz ? 21 : Value == stNorth ? 22 : Value == stEast ? 23 : 16;
}

// The position is the axis minimum plus index times spacing: zmin 100, zspacing 5 and index 3 give
// "Horizontal: 115.00". The index is not range-checked here. For other types ID stays as it is and
// is copied to the item unchanged.
void T3DSlice::SetTitle() {
  if (!ModelParent) return;
  const T3DSolidModel& m = *ModelParent;
  switch (FSliceType) {
    case stHorz: ID = Format_Text("Horizontal: %.2f", m.zmin + FSliceIndex * m.zspacing); break;
    case stNorth: ID = Format_Text("North-South: %.2f", m.xmin + FSliceIndex * m.xspacing); break;
    case stEast: ID = Format_Text("East=West: %.2f", m.ymin + FSliceIndex * m.yspacing); break;
    default: break;
  }
  if (FParent) FParent->Text = ID;
}

// Without a loaded model the default plane is returned, with zero counts, so loops over it do not
// run. The counts are filled in even when the index is out of range; callers that read nodes must
// test drawable first.
T3DSlice::TPlane T3DSlice::Plane() const {
  TPlane plane;
  if (!ModelParent || !ModelParent->IsLoaded()) return plane;
  const T3DSolidModel& m = *ModelParent;
  switch (FSliceType) {
    case stNorth:
      plane.drawable = FSliceIndex >= 0 && FSliceIndex < m.xnodes;
      plane.u_count = m.ynodes;
      plane.v_count = m.znodes;
      plane.normal[0] = 1;
      break;
    case stEast:
      plane.drawable = FSliceIndex >= 0 && FSliceIndex < m.ynodes;
      plane.u_count = m.xnodes;
      plane.v_count = m.znodes;
      // Model y is drawn along the third axis and model z along the second, so the normal of a
      // fixed y index goes in slot 2 and that of a fixed z index in slot 1. This has to agree with
      // the swap in SendModelVertex().
      plane.normal[2] = 1;
      break;
    case stHorz:
      plane.drawable = FSliceIndex >= 0 && FSliceIndex < m.znodes;
      plane.u_count = m.xnodes;
      plane.v_count = m.ynodes;
      plane.normal[1] = 1;
      break;
    default:
      break;
  }
  return plane;
}

// The fixed axis takes FSliceIndex and the free ones take u and v. For stNorth with index 4, (u,
// v) = (2, 7) becomes (i, j, k) = (4, 2, 7). The order must match the counts set in Plane(), or
// loops would run past an axis.
void T3DSlice::PlaneNode(std::int32_t u, std::int32_t v, std::int32_t& i, std::int32_t& j, std::int32_t& k) const {
  switch (FSliceType) {
    case stNorth: i = FSliceIndex, j = u, k = v; break;
    case stEast: i = u, j = FSliceIndex, k = v; break;
    default: i = u, j = v, k = FSliceIndex; break;
  }
}

// The product of the spacings along the two free axes. ModelParent is dereferenced unchecked, so
// callers test it first.
double T3DSlice::CellArea() const {
  const T3DSolidModel& m = *ModelParent;
  switch (FSliceType) {
    case stHorz: return m.xspacing * m.yspacing;
    case stNorth: return m.yspacing * m.zspacing;
    case stEast: return m.xspacing * m.zspacing;
    default: return 0;
  }
}

double T3DSlice::GetArea(bool DoFilter, double MinG, double MaxG) const {
  if (!ModelParent || !ModelParent->ModelLoaded) return 0;
  const TPlane plane = Plane();
  // Without the filter only the counts matter, so an index of -1 still gives the full plane. Every
  // node stands for one whole cell: 3 by 4 nodes with 10 by 5 cells give 12 * 50 = 600. The cast
  // makes the product run in double rather than in 32 bits.
  if (!DoFilter) return static_cast<double>(plane.u_count) * plane.v_count * CellArea();
  if (!plane.drawable) return 0;
  std::int64_t count = 0;
  for (std::int32_t u = 0; u < plane.u_count; ++u)
    for (std::int32_t v = 0; v < plane.v_count; ++v) {
      std::int32_t i, j, k;
      PlaneNode(u, v, i, j, k);
      const double value = (*ModelParent->Model)(i, j, k);
      if (MinG <= value && value <= MaxG) ++count;
    }
  return static_cast<double>(count) * CellArea();
}

// Three valid corners are never returned as 3, since the negative code also tells which one is
// missing: if only c has no data, the result is -3. Validity uses this slice's own filter limits.
std::int32_t T3DSlice::ClassifyCell(double a, double b, double c, double d) const {
  const auto valid = [this](double v) { return !Is_No_Data(v) && (!Filter || PassesFilter(v)); };
  const bool va = valid(a), vd = valid(d), vc = valid(c), vb = valid(b);
  const std::int32_t count = va + vd + vc + vb;
  if (count == 3) return !va ? -1 : !vd ? -2 : !vc ? -3 : -4;
  return count;
}

// The no-data test applies even with the filter off. ModelParent and the indices must be valid,
// which DrawSliceSolid() ensures by testing drawable first.
bool T3DSlice::NodeValid(std::int32_t i, std::int32_t j, std::int32_t k) const {
  const double v = (*ModelParent->Model)(i, j, k);
  return !Is_No_Data(v) && (!Filter || PassesFilter(v));
}

void T3DSlice::SendModelVertex(TDrawBase& dObj, std::int32_t i, std::int32_t j, std::int32_t k) const {
  // Elevation goes second because the drawing's y axis points up; model y becomes the third
  // coordinate.
  dObj.Vertex3d(ModelParent->NodeX(i), ModelParent->NodeZ(k), ModelParent->NodeY(j));
}

void T3DSlice::Draw(TDrawBase& dObj, bool Fast, TScenePass DrawMode) {
  // Passes are skipped for the OpenGL target only; any other target gets the slice whatever
  // DrawMode says.
  if (dObj.Kind() == TDrawTargetKind::OpenGL && SkipInPass(DrawMode)) return;
  // The scope object needs a name so that it lasts until the end of Draw(); a temporary would be
  // gone before the first vertex.
  const TOffsetScope offset(*this, dObj);
  dObj.ShadeModel(SmoothFill ? scene_gl::SMOOTH : scene_gl::FLAT);
  dObj.SetObjName(FParent ? FParent->Text : ID);
  // Fast overrides the fill type, so solid and point slices are drawn as wires then.
  if (Fast || FillType == ftWire) DrawSliceWire(dObj);
  else if (FillType == ftSolid) DrawSliceSolid(dObj);
  else DrawSlicePoints(dObj);
  // Smooth shading is put back so that a flat slice does not affect what is drawn next.
  dObj.ShadeModel(scene_gl::SMOOTH);
  dObj.ErrorCheck("Slice");
}

void T3DSlice::DrawSliceSolid(TDrawBase& dObj) {
  dObj.ShadeModel(SmoothFill ? scene_gl::SMOOTH : scene_gl::FLAT);
  dObj.GBegin(scene_gl::TRIANGLES);
  const TPlane plane = Plane();
  if (plane.drawable) {
    dObj.Normal3fv(plane.normal);
    const float alpha = static_cast<float>(FTransparency);
    const TNxMxLArray& values = *ModelParent->Model;
    // Cells lie between neighbouring nodes, so each loop stops one node early; an axis with a
    // single node yields no cells.
    for (std::int32_t u = 0; u + 1 < plane.u_count; ++u)
      for (std::int32_t v = 0; v + 1 < plane.v_count; ++v) {
        // Corners A, B, C, D = (u, v), (u + 1, v), (u + 1, v + 1), (u, v + 1).
        std::int32_t ci[4], cj[4], ck[4];
        const std::int32_t du[4] = {0, 1, 1, 0}, dv[4] = {0, 0, 1, 1};
        bool valid[4];
        int count = 0;
        for (int n = 0; n < 4; ++n) {
          PlaneNode(u + du[n], v + dv[n], ci[n], cj[n], ck[n]);
          // The inner assignment stores the corner's flag while the same expression counts it.
          count += (valid[n] = NodeValid(ci[n], cj[n], ck[n])) ? 1 : 0;
        }
        const auto vertex = [&](int n) {
          const T3DColor c = ModelParent->Colors.GetColor(ci[n], cj[n], ck[n]);
          // The colour goes out before its vertex, because a vertex takes the colour current at
          // that moment. The slice's own opacity replaces the alpha of the node colour.
          dObj.Color4f(c.red, c.green, c.blue, alpha, values(ci[n], cj[n], ck[n]));
          SendModelVertex(dObj, ci[n], cj[n], ck[n]);
        };
        if (count == 4) {
          // The quad is split along the diagonal A-C into A, B, C and A, C, D.
          for (int n : {0, 1, 2, 0, 2, 3}) vertex(n);
        } else if (count == 3) {
          // Walking the corners in ring order leaves one triangle: with B missing it is A, C, D.
          // Cells with fewer than three valid corners are left empty.
          for (int n = 0; n < 4; ++n)
            if (valid[n]) vertex(n);
        }
      }
  }
  dObj.GEnd();
  dObj.ShadeModel(scene_gl::SMOOTH);
}

void T3DSlice::DrawSliceWire(TDrawBase& dObj) {
  dObj.LineWidth(LineWidth);
  dObj.GBegin(scene_gl::LINES);
  const TPlane plane = Plane();
  if (plane.drawable) {
    const TNxMxLArray& values = *ModelParent->Model;
    const auto end = [&](std::int32_t u, std::int32_t v) {
      std::int32_t i, j, k;
      PlaneNode(u, v, i, j, k);
      const T3DColor c = ModelParent->Colors.GetColor(i, j, k);
      dObj.Color4fv(&c.red, values(i, j, k));
      SendModelVertex(dObj, i, j, k);
    };
    const auto passes = [&](std::int32_t u, std::int32_t v) {
      std::int32_t i, j, k;
      PlaneNode(u, v, i, j, k);
      return PassesFilter(values(i, j, k));
    };
    const auto segment = [&](std::int32_t u0, std::int32_t v0, std::int32_t u1, std::int32_t v1) {
      // With the filter on, one failing end drops the whole segment, so no line reaches into
      // filtered-out nodes.
      if (Filter && !(passes(u0, v0) && passes(u1, v1))) return;
      end(u0, v0);
      end(u1, v1);
    };
    // Lines along v come first, then lines along u, so no segment is sent twice. A plane of 3 by 4
    // nodes gives 3 * 3 + 4 * 2 = 17 segments.
    for (std::int32_t u = 0; u < plane.u_count; ++u)
      for (std::int32_t v = 0; v + 1 < plane.v_count; ++v) segment(u, v, u, v + 1);
    for (std::int32_t v = 0; v < plane.v_count; ++v)
      for (std::int32_t u = 0; u + 1 < plane.u_count; ++u) segment(u, v, u + 1, v);
  }
  dObj.GEnd();
}

void T3DSlice::DrawSlicePoints(TDrawBase& dObj) {
  dObj.PointSize(PtSize);
  dObj.GBegin(scene_gl::POINTS);
  const TPlane plane = Plane();
  if (plane.drawable) {
    const TNxMxLArray& values = *ModelParent->Model;
    // Both loops run to the last node, since a point needs no neighbour; a plane one node wide
    // still shows its points.
    for (std::int32_t u = 0; u < plane.u_count; ++u)
      for (std::int32_t v = 0; v < plane.v_count; ++v) {
        std::int32_t i, j, k;
        PlaneNode(u, v, i, j, k);
        const double value = values(i, j, k);
        if (Filter && !PassesFilter(value)) continue;
        const T3DColor c = ModelParent->Colors.GetColor(i, j, k);
        dObj.Color4fv(&c.red, value);
        SendModelVertex(dObj, i, j, k);
      }
  }
  dObj.GEnd();
}

bool T3DSlice::ReadSliceChildren(pugi::xml_node PXNode) {
  for (pugi::xml_node child : PXNode.children()) {
    if (XMLReadNameOrOffset(child)) continue;
    if (Scene_Name_Is(child, "ORIENTATION")) {
      // The index starts from the current one and is stored after the call, while the type goes
      // through its setter so that the item's image follows.
      std::int32_t index = FSliceIndex;
      SetSliceType(XMLReadSliceOrientation(child, index));
      FSliceIndex = index;
    } else if (Scene_Name_Is(child, "FILL_TYPE")) {
      FillType = XMLReadFillType(child, PtSize, LineWidth);
    } else if (Scene_Name_Is(child, "SMOOTH_FILL")) {
      SmoothFill = XMLReadEnabled(child);
    } else if (Scene_Name_Is(child, "TRANSPARENCY")) {
      SetTransparency(XMLReadFloatInRange(child, 0, 1));
    }
  }
  return true;
}

bool T3DSlice::XMLRead(pugi::xml_node PXNode) {
  // The base class reads first, so what the slice's own children set afterwards is what stays. Its
  // result is not used.
  T3DSolidModel::XMLRead(PXNode);
  return ReadSliceChildren(PXNode);
}

void T3DSlice::XMLWrite(pugi::xml_node PXNode) const {
  pugi::xml_node element = XMLWriteHead(PXNode, "SLICE");
  XMLWriteSliceOrientation(element, FSliceType, FSliceIndex);
  XMLWriteColorScheme(element, ColorType, ColorTabName, &ColorTable, 1, ValueInterval, MaxColor, MidColor, MinColor,
                      gmax, gmin, FillColor);
  XMLWriteFillType(element, FillType, LineWidth, PtSize);
  // Element names written here must match the ones ReadSliceChildren() compares, or the setting is
  // lost on reload.
  XMLWriteEnabledChild(element, "SMOOTH_FILL", SmoothFill);
  XMLWriteFilter(element, Filter, MaxFilter, MinFilter);
  XMLWriteFloat(element, "TRANSPARENCY", FTransparency);
}

void T3DSlice::Write(std::ostream& F, std::int32_t level, bool checked) const {
  Scene_Write_Record(F, level, "SLICE", checked, ID,
                     {std::to_string(FSliceType), std::to_string(FSliceIndex), std::to_string(ColorType), std::to_string(FillType),
        Scene_Record_Flag(SmoothFill), Scene_Record_Flag(Filter), Scene_Record_Real(MinFilter),
        Scene_Record_Real(MaxFilter), Scene_Record_Real(FTransparency), Scene_Record_Real(PtSize),
        Scene_Record_Real(LineWidth)});
}

// --- Colour slice ---------------------------------------------------------------

T3DColorSlice::T3DColorSlice(T3DKey AKey, const std::string& AnID, TSceneTreeItem* AParent, T3DColorModel* model)
    : T3DSlice(AKey, AnID, AParent, model) {
  // ModelParent is tested rather than the argument, because the base constructor may have found
  // the model through the tree. If it is no colour model, the settings copied by the base
  // constructor remain.
  if (auto* colour_model = dynamic_cast<T3DColorModel*>(ModelParent)) {
    SmoothFill = colour_model->SmoothFill;
    SetTransparency(colour_model->Transparency());
    // The cast limits the assignment to the colour filter part of the object and leaves the rest
    // of the slice alone.
    static_cast<TSceneColorFilter&>(*this) = *colour_model;
  }
  SetSliceType(stHorz);
  SetSliceIndex(-1);
  LineWidth = Scene_GL_Limits().SmallestLineWidth;
  PtSize = Scene_GL_Limits().SmallestPointSize;
}

bool T3DColorSlice::ColorMatches(const T3DColor& colour) const {
  const double d = RGBAFloatDistance(colour, Color3D());
  return Include ? d <= AdjCRange : d >= AdjCRange;
}

// The value filter plays no part here; a node needs data and, with the colour filter on, a
// matching colour. All three draw styles of this class use this test.
bool T3DColorSlice::NodeValid(std::int32_t i, std::int32_t j, std::int32_t k) const {
  if (Is_No_Data((*ModelParent->Model)(i, j, k))) return false;
  return !ColorFilter || ColorMatches(ModelParent->Colors.GetColor(i, j, k));
}

// This hides the three-argument GetArea() of the base for callers holding a T3DColorSlice. Before
// the first draw AdjCRange is 0, so with Include only exact colour matches count.
double T3DColorSlice::GetArea() const {
  if (!ModelParent || !ModelParent->ModelLoaded) return 0;
  const TPlane plane = Plane();
  if (!ColorFilter) return static_cast<double>(plane.u_count) * plane.v_count * CellArea();
  if (!plane.drawable) return 0;
  std::int64_t count = 0;
  for (std::int32_t u = 0; u < plane.u_count; ++u)
    for (std::int32_t v = 0; v < plane.v_count; ++v) {
      std::int32_t i, j, k;
      PlaneNode(u, v, i, j, k);
      if (ColorMatches(ModelParent->Colors.GetColor(i, j, k))) ++count;
    }
  return static_cast<double>(count) * CellArea();
}

void T3DColorSlice::DrawSliceSolid(TDrawBase& dObj) {
  // The tolerance must be set first, since the base method reaches ColorMatches() through the
  // virtual NodeValid().
  AdjCRange = ToleranceDistance();
  T3DSlice::DrawSliceSolid(dObj);
}

void T3DColorSlice::DrawSliceWire(TDrawBase& dObj) {
  AdjCRange = ToleranceDistance();
  dObj.LineWidth(LineWidth);
  dObj.GBegin(scene_gl::LINES);
  const TPlane plane = Plane();
  if (plane.drawable) {
    const TNxMxLArray& values = *ModelParent->Model;
    const float alpha = static_cast<float>(FTransparency);
    const auto segment = [&](std::int32_t u0, std::int32_t v0, std::int32_t u1, std::int32_t v1) {
      std::int32_t i0, j0, k0, i1, j1, k1;
      PlaneNode(u0, v0, i0, j0, k0);
      PlaneNode(u1, v1, i1, j1, k1);
      // Both ends are tested even with the colour filter off, so segments touching a node without
      // data are left out.
      if (!NodeValid(i0, j0, k0) || !NodeValid(i1, j1, k1)) return;
      for (const auto& n : {std::array{i0, j0, k0}, std::array{i1, j1, k1}}) {
        T3DColor c = ModelParent->Colors.GetColor(n[0], n[1], n[2]);
        // c is a copy, so setting the slice's opacity does not alter the model's colours.
        c.alpha = alpha;
        dObj.Color4fv(&c.red, values(n[0], n[1], n[2]));
        SendModelVertex(dObj, n[0], n[1], n[2]);
      }
    };
    for (std::int32_t u = 0; u < plane.u_count; ++u)
      for (std::int32_t v = 0; v + 1 < plane.v_count; ++v) segment(u, v, u, v + 1);
    for (std::int32_t v = 0; v < plane.v_count; ++v)
      for (std::int32_t u = 0; u + 1 < plane.u_count; ++u) segment(u, v, u + 1, v);
  }
  dObj.GEnd();
}

void T3DColorSlice::DrawSlicePoints(TDrawBase& dObj) {
  AdjCRange = ToleranceDistance();
  dObj.PointSize(PtSize);
  dObj.GBegin(scene_gl::POINTS);
  const TPlane plane = Plane();
  if (plane.drawable) {
    const TNxMxLArray& values = *ModelParent->Model;
    for (std::int32_t u = 0; u < plane.u_count; ++u)
      for (std::int32_t v = 0; v < plane.v_count; ++v) {
        std::int32_t i, j, k;
        PlaneNode(u, v, i, j, k);
        if (!NodeValid(i, j, k)) continue;
        T3DColor c = ModelParent->Colors.GetColor(i, j, k);
        c.alpha = static_cast<float>(FTransparency);
        dObj.Color4fv(&c.red, values(i, j, k));
        SendModelVertex(dObj, i, j, k);
      }
  }
  dObj.GEnd();
}

bool T3DColorSlice::XMLRead(pugi::xml_node PXNode) {
  T3DSlice::XMLRead(PXNode);
  // A second walk over the same children picks up the colour filter; ReadSliceChildren() passes
  // over names it does not know.
  for (pugi::xml_node child : PXNode.children()) XMLReadColorFilterChild(child);
  return true;
}

// Unlike the base version this writes no colour scheme and no value filter; the colour filter
// takes their place.
void T3DColorSlice::XMLWrite(pugi::xml_node PXNode) const {
  pugi::xml_node element = XMLWriteHead(PXNode, "COLOR_SLICE");
  XMLWriteSliceOrientation(element, FSliceType, FSliceIndex);
  XMLWriteFillType(element, FillType, LineWidth, PtSize);
  XMLWriteEnabledChild(element, "SMOOTH_FILL", SmoothFill);
  XMLWriteColorFilterChild(element);
  XMLWriteFloat(element, "TRANSPARENCY", FTransparency);
}
