/*
 * Turns a lattice of node values into a lit 3D surface, using each value as the height along the
 * drawing's y axis. ReadModel derives the vertex normals, UpdateGridColors rebuilds the triangle
 * list for a solid fill, and Draw then picks triangles, a smooth fill, a wire frame or points.
 * TriList, TriZList and TriCount describe one list and have to be cleared, filled and trimmed
 * together. The drape grid reuses the nodes, normals and cell corners but lays an image over the
 * cells, or shows blue points instead.
 */
#include "Scenaro3D/elev_grid.h"

#include <cmath>

#include "Scenaro3D/draw_base.h"
#include "Scenaro3D/flat_grid.h"
#include "Scenaro3D/scene_xml_values.h"
#include "core/format_text.h"
#include "core/run_messages.h"
#include "plot2d/gconvert.h"

T3DElevGrid::T3DElevGrid(T3DKey AKey, const std::string& AnID, TSceneTreeItem* AParent)
    : T3DBaseGrid(AKey, AnID, AParent) {}

// The flag drops first, so a read that fails or finds an empty model leaves NormalsLoaded false.
// An exception while computing the normals is reported and goes no further: the model itself stays
// loaded.
void T3DElevGrid::ReadModel() {
  NormalsLoaded = false;
  T3DBaseGrid::ReadModel();
  if (!ModelLoaded || Model->Empty()) return;
  try {
    ComputeNormals();
    NormalsLoaded = true;
  } catch (const std::exception& error) {
    Report_Run_Error("Error", std::string(error.what()) + " - Unable to calculate vertex normals for " + ModelName +
                                  " in object " + ID);
  }
}

// With at least two nodes each way, an inner node has four neighbour pairs, an edge node two and a
// corner node one; pairs that reach outside the lattice are left out.
void T3DElevGrid::ComputeNormals() {
  const TNxMxLArray& values = *Model;
  Normals.assign(static_cast<std::size_t>(xnodes) * static_cast<std::size_t>(ynodes), TVector3{0, 1, 0});
  const auto point = [&](std::int32_t i, std::int32_t j) { return TVector3{NodeX(i), values(i, j, 0), NodeY(j)}; };
  // Neighbour pairs (west-north, east-north, east-south, west-south).
  const std::int32_t pairs[4][2][2] = {{{-1, 0}, {0, 1}}, {{1, 0}, {0, 1}}, {{1, 0}, {0, -1}}, {{-1, 0}, {0, -1}}};
  for (std::int32_t i = 0; i < xnodes; ++i)
    for (std::int32_t j = 0; j < ynodes; ++j) {
      TVector3 sum{0, 0, 0};
      for (const auto& pair : pairs) {
        const std::int32_t ai = i + pair[0][0], aj = j + pair[0][1];
        const std::int32_t bi = i + pair[1][0], bj = j + pair[1][1];
        if (ai < 0 || ai >= xnodes || bi < 0 || bi >= xnodes || aj < 0 || aj >= ynodes || bj < 0 || bj >= ynodes)
          continue;
        TVector3 n = TriangleNormal3(point(i, j), point(ai, aj), point(bi, bj));
        // The pairs do not all turn the same way round: on a flat grid the west-north and
        // east-north triangles give normals of opposite sign. Without the flip they would cancel
        // in the sum instead of both pointing up.
        if (n.y < 0) n = ScaleVector3(n, -1);
        sum = AddVector3(sum, n);
      }
      // Normals is stored flat with j running fastest: with ynodes = 5, node (2, 3) goes to 2 * 5
      // + 3 = 13. NodeNormal uses the same formula, so both must change together.
      Normals[static_cast<std::size_t>(i) * static_cast<std::size_t>(ynodes) + static_cast<std::size_t>(j)] =
          NormalizeVector3(sum);
    }
}

TVector3 T3DElevGrid::NodeNormal(std::int32_t i, std::int32_t j) const {
  if (i < 0 || i >= xnodes || j < 0 || j >= ynodes || Normals.empty()) return {0, 1, 0};
  return Normals[static_cast<std::size_t>(i) * static_cast<std::size_t>(ynodes) + static_cast<std::size_t>(j)];
}

// List triangles carry a colour index, so new colours make the list stale. It is emptied for every
// fill type but rebuilt here only for a solid one. TriCount must be 0 first, because
// AppendTriangle writes at that index.
void T3DElevGrid::UpdateGridColors() {
  T3DBaseGrid::UpdateGridColors();
  TriList.clear();
  TriZList.clear();
  TriCount = 0;
  if (FillType == ftSolid && !Model->Empty()) BuildTriList();
}

// AppendTriangle sizes TriZList like TriList, which may have room beyond the triangles in use;
// once the base has added them all, the heights are cut to TriCount entries.
void T3DElevGrid::BuildTriList() {
  T3DBaseGrid::BuildTriList();
  TriZList.resize(static_cast<std::size_t>(TriCount));
}

void T3DElevGrid::SplitTriangle(double x0, double y0, double v0, double x1, double y1, double v1, double x2,
                                double y2, double v2) {
  SplitTriangleImpl(false, 0, x0, y0, v0, x1, y1, v1, x2, y2, v2);
}

void T3DElevGrid::AppendTriangle(std::int32_t ColorIndex, double x0, double y0, double v0, double x1, double y1,
                                 double v1, double x2, double y2, double v2) {
  const double area = TriangleArea3({x0, y0, v0}, {x1, y1, v1}, {x2, y2, v2});
  // Slivers are dropped and only counted in Test. With TriCutoff = 1 an area of 5E-8 falls under
  // the limit; with TriCutoff = 10 the product is 5E-7 and the triangle is kept.
  if (std::fabs(area * TriCutoff) <= 1E-7) {
    ++Test;
    return;
  }
  GrowTriList();
  TriZList.resize(TriList.size());
  TTriDouble tri{x0, y0, v0, x1, y1, v1, x2, y2, v2, ColorIndex};
  const TFVector3 normal = TriangleNormalF3(
      {static_cast<float>(x0), static_cast<float>(v0), static_cast<float>(y0)},
      {static_cast<float>(x1), static_cast<float>(v1), static_cast<float>(y1)},
      {static_cast<float>(x2), static_cast<float>(v2), static_cast<float>(y2)});
  // Exchanging two corners reverses the turn of the triangle and so makes its normal point up.
  // Position and value have to move together, and TriZList is filled only afterwards, so that z0
  // still belongs to corner 0.
  if (normal.y < 0) {
    std::swap(tri.x0, tri.x1);
    std::swap(tri.y0, tri.y1);
    std::swap(tri.v0, tri.v1);
  }
  TriList[static_cast<std::size_t>(TriCount)] = tri;
  TriZList[static_cast<std::size_t>(TriCount)] = {tri.v0, tri.v1, tri.v2};
  ++TriCount;
}

void T3DElevGrid::AdjustCoordinates(TGConvert& Converter) {
  T3DBaseGrid::AdjustCoordinates(Converter);
  Converter.ConvertHeight(gmin);
  Converter.ConvertHeight(gmax);
  TNxMxLArray& values = *Model;
  for (std::int32_t i = 0; i < values.XCount(); ++i)
    for (std::int32_t j = 0; j < values.YCount(); ++j)
      if (!Is_No_Data(values(i, j, 0))) Converter.ConvertHeight(values(i, j, 0));
  // The old triangles hold unconverted coordinates, so the list is built afresh from the converted
  // nodes. TriCount returns to 0 first because AppendTriangle continues from it.
  TriList.clear();
  TriZList.clear();
  TriCount = 0;
  BuildTriList();
}

bool T3DElevGrid::CornerValid(std::int32_t i, std::int32_t j) const {
  return !Is_No_Data((*Model)(i, j, 0)) && !Cutouts.InCutouts(i, j, 0, true);
}

// Corners run round the cell, not row by row: cell (2, 3) gives (2, 3), (3, 3), (3, 4), (2, 4), so
// a polygon through them does not cross itself. Nodes i + 1 and j + 1 are read, so callers stop
// one short of the last node each way.
int T3DElevGrid::CellCorners(std::int32_t i, std::int32_t j, std::int32_t (&ci)[4], std::int32_t (&cj)[4],
                             bool (&valid)[4]) const {
  int count = 0;
  for (int k = 0; k < 4; ++k) {
    ci[k] = k == 1 || k == 2 ? i + 1 : i;
    cj[k] = k >= 2 ? j + 1 : j;
    valid[k] = CornerValid(ci[k], cj[k]);
    count += valid[k] ? 1 : 0;
  }
  return count;
}

void T3DElevGrid::Draw(TDrawBase& dObj, bool Fast, TScenePass DrawMode) {
  // Only OpenGL is drawn in passes that can be skipped; any other target gets the surface on every
  // call.
  if (dObj.Kind() == TDrawTargetKind::OpenGL && SkipInPass(DrawMode)) return;
  if (Model->Empty()) return;
  const TOffsetScope offset(*this, dObj);
  DrawSurface(dObj, Fast);
  dObj.ErrorCheck("Elevation Grid");
}

void T3DElevGrid::DrawSurface(TDrawBase& dObj, bool Fast) {
  DrawStyled(dObj, Fast, [&] { DrawPoints(dObj); }, [&] {
    switch (FillType) {
      case ftWire: DrawWireFrame(dObj); break;
      case ftPoints: DrawPoints(dObj); break;
      default:
        if (UsesTriangleList()) DrawTriangleList(dObj);
        else DrawSmoothFill(dObj);
        break;
    }
  });
}

void T3DElevGrid::DrawTriangleList(TDrawBase& dObj) const {
  if (TriZList.size() < static_cast<std::size_t>(TriCount)) return;
  // Each vertex is lit with the normal of its nearest node.
  const auto nearest = [](double ratio) { return static_cast<std::int32_t>(std::nearbyint(ratio)); };
  DrawListTriangles(
      dObj,
      [this](std::int32_t n, int k) {
        const TTriZDouble& z = TriZList[static_cast<std::size_t>(n)];
        return k == 0 ? z.z0 : k == 1 ? z.z1 : z.z2;
      },
      [&](double x, double y) {
        // With xmin = 100 and xspacing = 10, x = 127 gives 2.7 and so node 3. A zero spacing
        // cannot be divided by and picks node 0 instead; NodeNormal catches a number outside the
        // lattice.
        const TVector3 normal = NodeNormal(xspacing != 0 ? nearest((x - xmin) / xspacing) : 0,
                                           yspacing != 0 ? nearest((y - ymin) / yspacing) : 0);
        dObj.Normal3dv(&normal.x);
      });
}

void T3DElevGrid::DrawSmoothFill(TDrawBase& dObj) const {
  const TNxMxLArray& values = *Model;
  dObj.GBegin(scene_gl::TRIANGLES);
  for (std::int32_t i = 0; i + 1 < xnodes; ++i)
    for (std::int32_t j = 0; j + 1 < ynodes; ++j) {
      std::int32_t ci[4], cj[4];
      bool valid[4];
      const int count = CellCorners(i, j, ci, cj, valid);
      if (count < 3) continue;
      const auto vertex = [&](int k) {
        const TFVector3 n = VectorToFVector3(NodeNormal(ci[k], cj[k]));
        dObj.Normal3fv(&n.x);
        const T3DColor c = Colors.GetColor(ci[k], cj[k], 0);
        const double v = values(ci[k], cj[k], 0);
        dObj.Color4f(c.red, c.green, c.blue, c.alpha, v);
        dObj.Vertex3d(NodeX(ci[k]), v, NodeY(cj[k]));
      };
      // A full cell is cut along its A-C diagonal. With one corner missing, the other three taken
      // in order make one triangle: without corner 1 that is 0, 2, 3.
      if (count == 4) {
        for (int k : {0, 1, 2, 0, 2, 3}) vertex(k);
      } else {
        for (int k = 0; k < 4; ++k)
          if (valid[k]) vertex(k);
      }
    }
  dObj.GEnd();
}

void T3DElevGrid::DrawWireFrame(TDrawBase& dObj) const {
  const TNxMxLArray& values = *Model;
  dObj.LineWidth(LineWidth);
  // A cut node or one with alpha 0 breaks the line.
  const auto walk = [&](std::int32_t count, auto node_of) {
    bool open = false;
    for (std::int32_t n = 0; n < count; ++n) {
      const auto [i, j] = node_of(n);
      const bool drawable = !Cutouts.InCutouts(i, j, 0, true) && Colors.Alpha(i, j, 0) > 0;
      if (!drawable) {
        if (open) dObj.GEnd();
        open = false;
        continue;
      }
      if (!open) dObj.GBegin(scene_gl::LINE_STRIP);
      open = true;
      const T3DColor c = Colors.GetColor(i, j, 0);
      const double v = values(i, j, 0);
      dObj.Color4f(c.red, c.green, c.blue, c.alpha, v);
      dObj.Vertex3d(NodeX(i), v, NodeY(j));
    }
    if (open) dObj.GEnd();
  };
  for (std::int32_t i = 0; i < xnodes; ++i) walk(ynodes, [i](std::int32_t n) { return std::pair{i, n}; });
  for (std::int32_t j = 0; j < ynodes; ++j) walk(xnodes, [j](std::int32_t n) { return std::pair{n, j}; });
}

void T3DElevGrid::DrawPoints(TDrawBase& dObj) const {
  const TNxMxLArray& values = *Model;
  dObj.PointSize(PtSize);
  dObj.GBegin(scene_gl::POINTS);
  for (std::int32_t i = 0; i < xnodes; ++i)
    for (std::int32_t j = 0; j < ynodes; ++j) {
      const double v = values(i, j, 0);
      // A missing node has no height: placing it at the no-data value would
      // stretch every export's extent to -1E27.
      if (Is_No_Data(v) || Cutouts.InCutouts(i, j, 0, true)) continue;
      const T3DColor c = Colors.GetColor(i, j, 0);
      dObj.Color4f(c.red, c.green, c.blue, c.alpha, v);
      dObj.Vertex3d(NodeX(i), v, NodeY(j));
    }
  dObj.GEnd();
}

void T3DElevGrid::Write(std::ostream& F, std::int32_t level, bool checked) const {
  Scene_Write_Record(F, level, "ELEVGRID", checked, ID,
                     {Scene_Record_Name(ModelName), std::to_string(FillType), std::to_string(ColorType),
        Scene_Record_Name(ColorTabName), Scene_Record_Real(gmin), Scene_Record_Real(gmax),
        Scene_Record_Flag(SmoothFill), Scene_Record_Flag(Filter), Scene_Record_Real(MinFilter),
        Scene_Record_Real(MaxFilter), RGBAFloatToText(FillColor), Scene_Record_Real(FTransparency),
        Scene_Record_Real(PtSize), Scene_Record_Real(LineWidth)});
}

void T3DElevGrid::PrepareReport(std::vector<std::string>& Text, std::int32_t dec) const {
  T3DBaseGrid::PrepareReport(Text, dec);
  Text.push_back("Minimum Z = " + Format_Text("%.*f", dec, abs_gmin));
  Text.push_back("Maximum Z = " + Format_Text("%.*f", dec, abs_gmax));
}

// --- Drape grid -------------------------------------------------------------------

T3DDrapeGrid::T3DDrapeGrid(T3DKey AKey, const std::string& AnID, TSceneTreeItem* AParent)
    : T3DElevGrid(AKey, AnID, AParent) {}

// The search pattern comes from the extension: "photo.png" looks for "*.png", a name without a dot
// for "*". BitmapName changes only when a file is located, and MissingFile is set both when none
// is found and when loading fails.
void T3DDrapeGrid::LoadBitmapData() {
  std::string name = BitmapName;
  const std::string base = File_Name_Only(name);
  const std::size_t dot = base.find_last_of('.');
  const std::string pattern = "*" + (dot == std::string::npos ? std::string() : base.substr(dot));
  bool loaded = false;
  if (LocateDataFile(name, pattern)) {
    BitmapName = name;
    loaded = BmpData.LoadFromFile(name, Color >= 0, Color, true, true, false, TRect{0, 0, 0, 0});
  }
  MissingFile = !loaded;
}

void T3DDrapeGrid::Draw(TDrawBase& dObj, bool Fast, TScenePass DrawMode) {
  if (dObj.Kind() == TDrawTargetKind::OpenGL && SkipInPass(DrawMode)) return;
  if (Model->Empty()) return;
  const TOffsetScope offset(*this, dObj);
  // A printing context may take smaller textures than the screen's.
  std::int32_t saved_limit = 0;
  if (ParentFrame && ParentFrame->Printing) {
    const std::int32_t context_limit = dObj.CurrentMaxTextureSize();
    // Only a known limit below the current one matters: with 4096 in force and 1024 for the
    // printer, the image is dropped and loaded again under 1024. A saved_limit of 0 means nothing
    // was changed.
    if (context_limit > 0 && context_limit < Get_Max_Texture_Size()) {
      saved_limit = Get_Max_Texture_Size();
      Set_Max_Texture_Size(context_limit);
      BmpData.Clear();
      LoadBitmapData();
    }
  }
  if (MissingFile || Fast || dObj.Kind() == TDrawTargetKind::DXF) DrawBluePoints(dObj);
  else if (!BmpData.Empty()) DrawTexture(dObj);
  // The texture limit is kept outside this object, so it is put back and the image loaded again
  // under it; otherwise later drawing would keep the smaller one.
  if (saved_limit > 0) {
    Set_Max_Texture_Size(saved_limit);
    BmpData.Clear();
    LoadBitmapData();
  }
  dObj.ErrorCheck("Drape Grid");
}

void T3DDrapeGrid::DrawBluePoints(TDrawBase& dObj) const {
  const TNxMxLArray& values = *Model;
  dObj.SetObjName(File_Base_Name(ModelName));
  dObj.ShadeModel(scene_gl::FLAT);
  const TSceneGLLimits& limits = Scene_GL_Limits();
  dObj.PointSize(static_cast<float>(
      static_cast<std::int32_t>(limits.SmallestPointSize + limits.LargestPointSize) / 2));
  dObj.Color4f(0, 0, 1, static_cast<float>(FTransparency), 0);
  dObj.GBegin(scene_gl::POINTS);
  for (std::int32_t i = 0; i < xnodes; ++i)
    for (std::int32_t j = 0; j < ynodes; ++j) {
      const double v = values(i, j, 0);
      if (Is_No_Data(v)) continue;
      dObj.Vertex3d(NodeX(i), v, NodeY(j));
    }
  dObj.GEnd();
}

void T3DDrapeGrid::DrawTexture(TDrawBase& dObj) const {
  using namespace scene_gl;
  const TNxMxLArray& values = *Model;
  dObj.TexParameteri(TEXTURE_2D, TEXTURE_WRAP_S, CLAMP);
  dObj.TexParameteri(TEXTURE_2D, TEXTURE_WRAP_T, CLAMP);
  dObj.TexParameteri(TEXTURE_2D, TEXTURE_MIN_FILTER, NEAREST);
  dObj.TexParameteri(TEXTURE_2D, TEXTURE_MAG_FILTER, NEAREST);
  dObj.TexEnvi(TEXTURE_ENV, TEXTURE_ENV_MODE, MODULATE);
  dObj.Enable(TEXTURE_2D);
  dObj.TexImage2D(TEXTURE_2D, 0, 4, BmpData.Width, BmpData.Height, 0, RGBA, UNSIGNED_BYTE, BmpData.PBits, BmpData);
  dObj.Enable(ALPHA_TEST);
  // Pixels whose alpha comes to 0 are discarded, not blended, so they leave nothing in the depth
  // buffer to hide what lies behind.
  dObj.AlphaFunc(GREATER, 0);
  // The last node lands exactly on TextCoordW: with 5 nodes and a TextCoordW of 0.8, du is 0.2 and
  // node 4 gets 0.8. A single node would mean dividing by zero.
  const double du = xnodes > 1 ? BmpData.TextCoordW / (xnodes - 1) : 0;
  const double dv = ynodes > 1 ? BmpData.TextCoordH / (ynodes - 1) : 0;
  const float alpha = static_cast<float>(FTransparency);
  dObj.DirectColor4f(1, 1, 1, alpha);
  for (std::int32_t i = 0; i + 1 < xnodes; ++i)
    for (std::int32_t j = 0; j + 1 < ynodes; ++j) {
      std::int32_t ci[4], cj[4];
      bool valid[4];
      const int count = CellCorners(i, j, ci, cj, valid);
      if (count <= 2) continue;
      dObj.GBegin(POLYGON);
      for (int k = 0; k < 4; ++k) {
        if (!valid[k]) continue;
        if (k > 0) dObj.DirectColor4f(1, 1, 1, alpha);
        const TVector3 n = NodeNormal(ci[k], cj[k]);
        dObj.Normal3dv(&n.x);
        // Row 0 gets 1 and the coordinate falls as j rises; TexCoord2d of TDrawCollada undoes this
        // with another 1 - t.
        dObj.TexCoord2d(ci[k] * du, 1 - cj[k] * dv);
        dObj.Vertex3d(NodeX(ci[k]), values(ci[k], cj[k], 0), NodeY(cj[k]));
      }
      dObj.GEnd();
    }
  dObj.Disable(TEXTURE_2D);
  dObj.Disable(ALPHA_TEST);
}

bool T3DDrapeGrid::XMLRead(pugi::xml_node PXNode) {
  // The base reads its own elements first and its result alone is returned, so a missing image
  // name does not change the answer.
  const bool read = T3DElevGrid::XMLRead(PXNode);
  for (pugi::xml_node child : PXNode.children()) {
    if (Scene_Name_Is(child, "BITMAP_NAME")) BitmapName = child.child_value();
    else if (Scene_Name_Is(child, "MASK_COLOR")) Color = XMLReadMaskColor(child);
  }
  return read;
}

void T3DDrapeGrid::XMLWrite(pugi::xml_node PXNode) const {
  pugi::xml_node element = XMLWriteHead(PXNode, "IMAGE_DRAPE");
  XMLWriteText(element, "BITMAP_NAME", File_Name_Only(BitmapName));
  if (Embedded) WriteEmbeddedGrid(element);
  else XMLWriteText(element, "GRID_NAME", File_Name_Only(ModelName));
  XMLWriteFloat(element, "TRANSPARENCY", FTransparency);
  XMLWriteMaskColor(element, Color);
  WriteCutoutElements(element);
}

void T3DDrapeGrid::Write(std::ostream& F, std::int32_t level, bool checked) const {
  Scene_Write_Record(F, level, "IMAGE_DRAPE", checked, ID,
                     {Scene_Record_Name(BitmapName), Scene_Record_Name(ModelName), Scene_Record_Real(FTransparency)});
}

void T3DDrapeGrid::PrepareReport(std::vector<std::string>& Text, std::int32_t dec) const {
  T3DElevGrid::PrepareReport(Text, dec);
  Text.push_back("");
  Text.push_back("Image = " + File_Name_Only(BitmapName));
}
