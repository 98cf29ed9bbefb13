/*
 * Draws a grid of node values as a level sheet or as an upright panel between two corners, and
 * writes both as tagged-text records, XML and report lines. A colour update fills the triangle
 * list through AppendTriangle, and a later Draw reads that list, so colours must be brought up to
 * date before a solid fill by classes is drawn. The panel reuses the sheet's drawing sequence
 * through virtual style methods, but needs its steps worked out from the corners first and its
 * triangle list moved onto the panel after each build. The colour panel skips the list and draws
 * cell by cell. The record helpers at the top also serve other scene objects.
 */
#include "Scenaro3D/flat_grid.h"

#include <charconv>

#include <cmath>

#include "Scenaro3D/draw_base.h"
#include "Scenaro3D/scene_xml_values.h"
#include "core/format_text.h"
#include "plot2d/gconvert.h"

// Reals keep every digit a double needs and "." whatever the user's
// settings, so that a saved scene reads back unchanged; flags are the "Y"
// and "N" the reader takes for true and false.
std::string Scene_Record_Real(double value) {
  // The shortest form that reads back to the same double takes at most 24 characters, as in
  // -1.7976931348623157e+308, so the conversion cannot run out of room and its error code needs no
  // test.
  char buffer[40];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  // to_chars writes no terminating zero, so the end of the text must come from result.ptr.
  return std::string(buffer, result.ptr);
}
std::string Scene_Record_Flag(bool flag) { return flag ? "Y" : "N"; }
std::string Scene_Record_Name(const std::string& file_name) {
  const std::string name = T3DBase::File_Name_Only(file_name);
  // An empty name still takes up a line in a record, which keeps the values after it at their
  // places.
  return name.empty() ? "" : "\"" + name + "\"";
}
void Scene_Record_Header(std::ostream& F, std::int32_t level, const std::string& tag, bool checked,
                         const std::string& id) {
  T3DBase::Write_Text_Line(F, T3DBase::IndentTabs(level - 1) + "<" + tag + ">" + T3DBase::OnOffTag(checked) + id);
}

void Scene_Write_Record(std::ostream& F, std::int32_t level, const std::string& tag, bool checked,
                        const std::string& id, std::initializer_list<std::string> lines) {
  Scene_Record_Header(F, level, tag, checked, id);
  const std::string indent = T3DBase::IndentTabs(level);
  for (const std::string& line : lines) T3DBase::Write_Text_Line(F, indent + line);
  T3DBase::Write_Text_Line(F, indent + "</" + tag + ">");
}

// --- Flat grid ------------------------------------------------------------------

T3DFlatGrid::T3DFlatGrid(T3DKey AKey, const std::string& AnID, TSceneTreeItem* AParent)
    : T3DBaseGrid(AKey, AnID, AParent) {}

void T3DFlatGrid::UpdateGridColors() {
  T3DBaseGrid::UpdateGridColors();
  // The list is emptied before the early return, so a wire frame, a point style or an empty model
  // leaves no triangles of an earlier fill behind. The builders append from TriCount onward and
  // rely on it being 0 here.
  TriList.clear();
  TriCount = 0;
  if (FillType != ftSolid || Model->Empty()) return;
  // This is a range test on the colour types: a new type placed between these two constants takes
  // the class-region build, whose boundaries run half-way between nodes, instead of the banded
  // one.
  if (ColorType >= gcColorTable && ColorType <= gcWellConstruction) BuildClassTriList();
  else BuildTriList();
}

void T3DFlatGrid::SplitTriangle(double x0, double y0, double v0, double x1, double y1, double v1, double x2,
                                double y2, double v2) {
  // The flag true makes the edge crossings come out in single precision; 0 starts the depth count
  // that stops the recursion on overlapping classes.
  SplitTriangleImpl(true, 0, x0, y0, v0, x1, y1, v1, x2, y2, v2);
}

void T3DFlatGrid::AppendTriangle(std::int32_t ColorIndex, double x0, double y0, double v0, double x1, double y1,
                                 double v1, double x2, double y2, double v2) {
  // BuildClassTriList passes on the class of a node without checking it, so a value that belongs
  // to no class is dropped here.
  if (ColorIndex < 0) return;
  const double area = TriangleArea3({x0, y0, 0}, {x1, y1, 0}, {x2, y2, 0});
  // Slivers and collapsed triangles are only counted in Test. The absolute value makes the test
  // independent of the winding, which is not put right until further down.
  if (std::fabs(area * TriCutoff) <= 1E-7) {
    ++Test;
    return;
  }
  // Leaves at least one free entry beyond TriCount, which the indexed write below depends on. The
  // builders cut the spare entries off when they finish.
  GrowTriList();
  TTriDouble tri{x0, y0, v0, x1, y1, v1, x2, y2, v2, ColorIndex};
  // Every stored triangle faces up in drawing axes.
  const TFVector3 normal = TriangleNormalF3({static_cast<float>(x0), 0, static_cast<float>(y0)},
                                            {static_cast<float>(x1), 0, static_cast<float>(y1)},
                                            {static_cast<float>(x2), 0, static_cast<float>(y2)});
  // Exchanging two corners reverses the winding. The values are swapped along with the positions,
  // so each value stays at its own point.
  if (normal.y < 0) {
    std::swap(tri.x0, tri.x1);
    std::swap(tri.y0, tri.y1);
    std::swap(tri.v0, tri.v1);
  }
  TriList[static_cast<std::size_t>(TriCount)] = tri;
  ++TriCount;
}

void T3DFlatGrid::Draw(TDrawBase& dObj, bool Fast, TScenePass DrawMode) {
  // The pass matters for OpenGL only; on other targets DrawMode is not looked at here.
  if (dObj.Kind() == TDrawTargetKind::OpenGL && SkipInPass(DrawMode)) return;
  if (Model->Empty()) return;
  const TOffsetScope offset(*this, dObj);
  // DrawStyled receives two ways to draw: plain points without an outline, and the full style
  // followed by the outline. The methods named in them are virtual, so a panel passes through this
  // same switch with its own versions.
  DrawStyled(dObj, Fast, [&] { DrawPoints(dObj); }, [&] {
    switch (FillType) {
      case ftWire: DrawWireFrame(dObj); break;
      case ftSolid: DrawSolid(dObj); break;
      default: DrawPoints(dObj); break;
    }
    DrawOutline(dObj);
  });
}

void T3DFlatGrid::DrawSolid(TDrawBase& dObj) const {
  if (UsesTriangleList()) DrawTriangleList(dObj);
  else DrawSmoothFill(dObj);
}

void T3DFlatGrid::DrawOutline(TDrawBase& dObj) const {
  if (Outline) DrawModelOutline(*this, dObj);
}

void T3DFlatGrid::DrawSmoothFill(TDrawBase& dObj) const {
  const TNxMxLArray& values = *Model;
  const float up[3] = {0, 1, 0};
  // One strip per pair of neighbouring columns, going up the rows and giving column i before i +
  // 1. A grid of 4 by 3 nodes makes 3 strips of 6 vertices, 4 triangles each; a single column
  // makes none.
  for (std::int32_t i = 0; i + 1 < xnodes; ++i) {
    dObj.GBegin(scene_gl::TRIANGLE_STRIP);
    dObj.Normal3fv(up);
    for (std::int32_t j = 0; j < ynodes; ++j) {
      for (std::int32_t k = i; k <= i + 1; ++k) {
        const T3DColor c = Colors.GetColor(k, j, 0);
        dObj.Color4f(c.red, c.green, c.blue, c.alpha, values(k, j, 0));
        dObj.Vertex3d(NodeX(k), Elevation, NodeY(j));
      }
    }
    dObj.GEnd();
  }
}

void T3DFlatGrid::DrawTriangleList(TDrawBase& dObj) const {
  // The callback gives the height for a triangle and corner number; on a level sheet it is the
  // same for all of them.
  DrawListTriangles(dObj, [this](std::int32_t, int) { return static_cast<double>(Elevation); },
                    [](double, double) {});
}

void T3DFlatGrid::DrawWireFrame(TDrawBase& dObj) const {
  dObj.DirectLineWidth(LineWidth);
  const auto node = [&](std::int32_t i, std::int32_t j) {
    if (Cutouts.InCutouts(i, j, 0, true)) {
      // A node in a cutout is sent fully transparent rather than left out, so that each call
      // yields exactly one vertex and the lines keep their sequence.
      dObj.DirectColor4f(1, 1, 1, 0);
    } else {
      const T3DColor c = Colors.GetColor(i, j, 0);
      dObj.DirectColor4f(c.red, c.green, c.blue, c.alpha);
    }
    dObj.Vertex3d(xmin + i * xspacing, Elevation, ymin + j * yspacing);
  };
  DrawLatticeLines(dObj, node);
}

void T3DFlatGrid::DrawPoints(TDrawBase& dObj) const {
  const TNxMxLArray& values = *Model;
  dObj.PointSize(PtSize);
  dObj.GBegin(scene_gl::POINTS);
  float x = static_cast<float>(xmin);
  for (std::int32_t i = 0; i < xnodes; ++i, x += static_cast<float>(xspacing)) {
    float y = static_cast<float>(ymin);
    for (std::int32_t j = 0; j < ynodes; ++j, y += static_cast<float>(yspacing)) {
      // Skipping is harmless to the positions because y advances in the loop header, not in the
      // body.
      if (Cutouts.InCutouts(i, j, 0, true)) continue;
      const T3DColor c = Colors.GetColor(i, j, 0);
      dObj.Color4f(c.red, c.green, c.blue, c.alpha, values(i, j, 0));
      dObj.Vertex3d(x, Elevation, y);
    }
  }
  dObj.GEnd();
}

void T3DFlatGrid::OutlineBox(double box[6], bool& flat) const {
  T3DBaseGrid::OutlineBox(box, flat);
  // The base box spans the grid in plan; giving both height entries the same value makes it a box
  // without thickness.
  box[4] = box[5] = Elevation;
}

bool T3DFlatGrid::XMLReadExtra(pugi::xml_node child) {
  // False tells the caller that the element was not taken, which lets derived classes try their
  // own names first and fall back on this method.
  if (!Scene_Name_Is(child, "ELEVATION")) return false;
  Elevation = static_cast<float>(XMLReadFloat(child));
  return true;
}

void T3DFlatGrid::XMLWriteElevation(pugi::xml_node element) const { XMLWriteFloat(element, "ELEVATION", Elevation); }

void T3DFlatGrid::Write(std::ostream& F, std::int32_t level, bool checked) const {
  // The values carry no labels, so their order is the format. VERTGRID also has fifteen lines, but
  // differs from the seventh on: it has corners there, and no fill colour or elevation.
  Scene_Write_Record(F, level, "FLATGRID", checked, ID,
                     {Scene_Record_Name(ModelName), std::to_string(FillType), std::to_string(ColorType),
        Scene_Record_Name(ColorTabName), Scene_Record_Real(gmin), Scene_Record_Real(gmax),
        Scene_Record_Flag(SmoothFill), Scene_Record_Flag(Filter), Scene_Record_Real(MinFilter),
        Scene_Record_Real(MaxFilter), RGBAFloatToText(FillColor), Scene_Record_Real(FTransparency),
        Scene_Record_Real(Elevation), Scene_Record_Real(PtSize), Scene_Record_Real(LineWidth)});
}

void T3DFlatGrid::PrepareReport(std::vector<std::string>& Text, std::int32_t dec) const {
  T3DBaseGrid::PrepareReport(Text, dec);
  // The precision is passed as an argument: with dec = 2 an elevation of 12.5 reads "Elevation =
  // 12.50".
  Text.push_back("Elevation = " + Format_Text("%.*f", dec, static_cast<double>(Elevation)));
  Text.push_back("");
  Text.push_back("Minimum Grade = " + Format_Text("%.*f", dec, gmin));
  Text.push_back("Maximum Grade = " + Format_Text("%.*f", dec, gmax));
}

// --- Vertical grid --------------------------------------------------------------

T3DVerticalGrid::T3DVerticalGrid(T3DKey AKey, const std::string& AnID, TSceneTreeItem* AParent)
    : T3DFlatGrid(AKey, AnID, AParent) {}

// Derives the node steps from the corners and node counts, so it must run again whenever either
// changes. A single column or row gets step 0 instead of a division by zero. With p0 = (0, 30, 0),
// p1 = (100, 10, 50) and 11 by 5 nodes, xinc is 10, yinc 5 and zinc (30 - 10) / 4 = 5.
void T3DVerticalGrid::ComputeSteps() {
  xinc = xnodes > 1 ? (static_cast<double>(p1.x) - p0.x) / (xnodes - 1) : 0;
  yinc = xnodes > 1 ? (static_cast<double>(p1.z) - p0.z) / (xnodes - 1) : 0;
  zinc = ynodes > 1 ? (static_cast<double>(p0.y) - p1.y) / (ynodes - 1) : 0;
  // The middle point lies straight below p0 at the elevation of p1, so the normal comes from one
  // level and one upright edge of the panel.
  Normal = TriangleNormalF3(p1, {p0.x, p1.y, p0.z}, p0);
}

void T3DVerticalGrid::ReadModel() {
  T3DFlatGrid::ReadModel();
  // Must follow the base read, which supplies the node counts the steps are divided by.
  ComputeSteps();
}

// With the corners from the ComputeSteps example, node (2, 3) lies at x = 0 + 2 * 10 = 20,
// elevation 10 + 3 * 5 = 25 and northing 0 + 2 * 5 = 10.
TFVector3 T3DVerticalGrid::PanelNode(std::int32_t ix, std::int32_t iy) const {
  return {static_cast<float>(p0.x + ix * xinc), static_cast<float>(p1.y + iy * zinc),
          static_cast<float>(p0.z + ix * yinc)};
}

void T3DVerticalGrid::UpdateGridColors() {
  TriZList.clear();
  // The base call rebuilds TriList in grid coordinates, and the mapping after it overwrites them
  // in place. Mapping the same list twice would treat panel positions as grid positions.
  T3DFlatGrid::UpdateGridColors();
  BuildTriZList();
}

void T3DVerticalGrid::BuildTriZList() {
  if (TriCount == 0) return;
  TriZList.assign(static_cast<std::size_t>(TriCount), {});
  const double w = xmax - xmin;
  // Turns a grid point into a plan position and an elevation. For the corners above, with xmin =
  // 0, xmax = 200, ymin = 0, yspacing = 10 and zinc = 5, the point (50, 20) is a quarter of the
  // way along: X = 25, Y = 12.5, elevation 10 + 20 * 5 / 10 = 20.
  const auto place = [&](double& x, double& y, double& z) {
    const double along = w != 0 ? (x - xmin) / w : 0;
    const float X = static_cast<float>(p0.x + along * (static_cast<double>(p1.x) - p0.x));
    const float Y = static_cast<float>(p0.z + along * (static_cast<double>(p1.z) - p0.z));
    const float elevation = static_cast<float>(p1.y + (yspacing != 0 ? (y - ymin) * zinc / yspacing : 0));
    // x and y refer to the stored triangle, so all three results are worked out before the first
    // of them is overwritten.
    x = X;
    y = Y;
    z = elevation;
  };
  for (std::int32_t n = 0; n < TriCount; ++n) {
    TTriDouble& t = TriList[static_cast<std::size_t>(n)];
    TTriZDouble& z = TriZList[static_cast<std::size_t>(n)];
    place(t.x0, t.y0, z.z0);
    place(t.x1, t.y1, z.z1);
    place(t.x2, t.y2, z.z2);
  }
}

bool T3DVerticalGrid::PanelUsesTriangleList() const { return UsesTriangleList(); }

void T3DVerticalGrid::Draw(TDrawBase& dObj, bool Fast, TScenePass DrawMode) {
  // Repeats the base test so that a skipped pass also leaves out the error check below.
  if (dObj.Kind() == TDrawTargetKind::OpenGL && SkipInPass(DrawMode)) return;
  T3DFlatGrid::Draw(dObj, Fast, DrawMode);
  dObj.ErrorCheck("Vertical Grid");
}

void T3DVerticalGrid::DrawSolid(TDrawBase& dObj) const {
  if (PanelUsesTriangleList()) DrawPanelTriangleList(dObj);
  else DrawPanelCells(dObj);
}

// A panel has no outline.
void T3DVerticalGrid::DrawOutline(TDrawBase&) const {}

void T3DVerticalGrid::DrawPanelCells(TDrawBase& dObj) const {
  const TNxMxLArray& values = *Model;
  dObj.GBegin(scene_gl::TRIANGLES);
  dObj.Normal3fv(&Normal.x);
  for (std::int32_t i = 0; i + 1 < xnodes; ++i)
    for (std::int32_t j = 0; j + 1 < ynodes; ++j) {
      // The corners run round the cell, which makes 0-1-2 and 2-3-0 its two halves.
      const std::int32_t ci[4] = {i, i + 1, i + 1, i};
      const std::int32_t cj[4] = {j, j, j + 1, j + 1};
      int visible[4];
      int count = 0;
      for (int k = 0; k < 4; ++k)
        if (Colors.Alpha(ci[k], cj[k], 0) > 0) visible[count++] = k;
      const auto vertex = [&](int k) {
        const T3DColor c = Colors.GetColor(ci[k], cj[k], 0);
        dObj.Color4f(c.red, c.green, c.blue, c.alpha, values(ci[k], cj[k], 0));
        const TFVector3 p = PanelNode(ci[k], cj[k]);
        dObj.Vertex3d(p.x, p.y, p.z);
      };
      if (count == 4) {
        for (int k : {0, 1, 2, 2, 3, 0}) vertex(k);
      } else if (count == 3) {
        for (int n = 0; n < 3; ++n) vertex(visible[n]);
      }
    }
  dObj.GEnd();
}

void T3DVerticalGrid::DrawPanelTriangleList(TDrawBase& dObj) const {
  // The height callback indexes TriZList by triangle number, so nothing is drawn while the heights
  // do not cover the whole list.
  if (TriZList.size() < static_cast<std::size_t>(TriCount)) return;
  dObj.Normal3fv(&Normal.x);
  DrawListTriangles(
      dObj,
      [this](std::int32_t n, int k) {
        const TTriZDouble& z = TriZList[static_cast<std::size_t>(n)];
        return k == 0 ? z.z0 : k == 1 ? z.z1 : z.z2;
      },
      [](double, double) {});
}

void T3DVerticalGrid::DrawWireFrame(TDrawBase& dObj) const {
  const TNxMxLArray& values = *Model;
  dObj.LineWidth(LineWidth);
  const auto node = [&](std::int32_t i, std::int32_t j) {
    const T3DColor c = Colors.GetColor(i, j, 0);
    dObj.Color4f(c.red, c.green, c.blue, c.alpha, values(i, j, 0));
    const TFVector3 p = PanelNode(i, j);
    dObj.Vertex3d(p.x, p.y, p.z);
  };
  DrawLatticeLines(dObj, node);
}

void T3DVerticalGrid::DrawPoints(TDrawBase& dObj) const {
  dObj.PointSize(PtSize);
  dObj.GBegin(scene_gl::POINTS);
  for (std::int32_t i = 0; i < xnodes; ++i)
    for (std::int32_t j = 0; j < ynodes; ++j) {
      const T3DColor c = Colors.GetColor(i, j, 0);
      dObj.Color4f(c.red, c.green, c.blue, c.alpha, 0);
      const TFVector3 p = PanelNode(i, j);
      dObj.Vertex3d(p.x, p.y, p.z);
    }
  dObj.GEnd();
}

void T3DVerticalGrid::AdjustCoordinates(TGConvert& Converter) {
  T3DFlatGrid::AdjustCoordinates(Converter);
  // Corners are held as x, elevation, northing, while the converter takes the elevation last;
  // hence z before y.
  Converter.ConvertXYZ(p0.x, p0.z, p0.y);
  Converter.ConvertXYZ(p1.x, p1.z, p1.y);
  Converter.ConvertHeight(Height);
  // The steps and the normal still describe the old corners until this call.
  ComputeSteps();
}

bool T3DVerticalGrid::XMLCorners(pugi::xml_node corners) {
  int found = 0;
  for (pugi::xml_node child : corners.children()) {
    // The first child that reads as a vertex becomes p0 and the next one p1. Others are passed
    // over, and once both are set further vertices are ignored.
    if (found == 0 && XMLReadFVertex3D(child, p0)) ++found;
    else if (found == 1 && XMLReadFVertex3D(child, p1)) ++found;
  }
  return found == 2;
}

bool T3DVerticalGrid::XMLReadExtra(pugi::xml_node child) {
  // Names other than CORNERS go on to the flat grid, so an ELEVATION child is still accepted even
  // though a panel writes none.
  if (Scene_Name_Is(child, "CORNERS")) {
    XMLCorners(child);
    return true;
  }
  return T3DFlatGrid::XMLReadExtra(child);
}

// A vertical grid has no sheet elevation of its own.
void T3DVerticalGrid::XMLWriteElevation(pugi::xml_node) const {}

void T3DVerticalGrid::XMLWriteCornersElement(pugi::xml_node element) const { XMLWriteCorners(element, p0, p1); }

void T3DVerticalGrid::Write(std::ostream& F, std::int32_t level, bool checked) const {
  const auto point = [](const TFVector3& p) {
    // Written as easting, northing, elevation with tabs between: the corner (100, 10, 50) gives
    // 100, 50, 10.
    return Scene_Record_Real(p.x) + "\t" + Scene_Record_Real(p.z) + "\t" + Scene_Record_Real(p.y);
  };
  Scene_Write_Record(F, level, "VERTGRID", checked, ID,
                     {Scene_Record_Name(ModelName), std::to_string(FillType), std::to_string(ColorType),
                      Scene_Record_Name(ColorTabName), Scene_Record_Real(gmin), Scene_Record_Real(gmax), point(p0),
                      point(p1), Scene_Record_Flag(SmoothFill), Scene_Record_Flag(Filter), Scene_Record_Real(MinFilter),
                      Scene_Record_Real(MaxFilter), Scene_Record_Real(FTransparency), Scene_Record_Real(PtSize),
                      Scene_Record_Real(LineWidth)});
}

void T3DVerticalGrid::PrepareReport(std::vector<std::string>& Text, std::int32_t dec) const {
  const auto line = [&](const char* label, double value) { Text.push_back(label + Format_Text("%.*f", dec, value)); };
  // The corners may be given in either order, so each axis is sorted here. The report's Y is the
  // stored z and its Z the stored y.
  line("Minimum X = ", std::min(p0.x, p1.x));
  line("Maximum X = ", std::max(p0.x, p1.x));
  line("Minimum Y = ", std::min(p0.z, p1.z));
  line("Maximum Y = ", std::max(p0.z, p1.z));
  line("Minimum Z = ", std::min(p0.y, p1.y));
  line("Maximum Z = ", std::max(p0.y, p1.y));
  line("Minimum Grade = ", abs_gmin);
  line("Maximum Grade = ", abs_gmax);
}

// --- Vertical colour grid ----------------------------------------------------------

T3DVerticalColorGrid::T3DVerticalColorGrid(T3DKey AKey, const std::string& AnID, TSceneTreeItem* AParent)
    : T3DVerticalGrid(AKey, AnID, AParent) {}

// Replaces the panel's update altogether, so neither triangle list is built; this fits
// PanelUsesTriangleList, which returns false and sends solid fills to DrawPanelCells.
void T3DVerticalColorGrid::UpdateGridColors() { UpdateRGBColors(ColorFilter, Color3D(), Include, ToleranceRange); }

bool T3DVerticalColorGrid::XMLRead(pugi::xml_node PXNode) {
  const bool read = T3DVerticalGrid::XMLRead(PXNode);
  // A second pass over the same children picks out the colour filter; the result returned is that
  // of the base read alone.
  for (pugi::xml_node child : PXNode.children()) XMLReadColorFilterChild(child);
  return read;
}

void T3DVerticalColorGrid::XMLWrite(pugi::xml_node PXNode) const {
  // The element is put together here without the base writer, so a setting added there must be
  // added here as well to be saved.
  pugi::xml_node element = XMLWriteHead(PXNode, "COLORFENCE");
  if (Embedded) WriteEmbeddedGrid(element);
  else XMLWriteText(element, "GRID_NAME", File_Name_Only(ModelName));
  XMLWriteFillType(element, FillType, LineWidth, PtSize);
  XMLWriteEnabledChild(element, "SMOOTH_FILL", SmoothFill);
  XMLWriteColorFilterChild(element);
  XMLWriteFloat(element, "TRANSPARENCY", FTransparency);
  XMLWriteEnabledChild(element, "MODEL_OUTLINE", Outline);
  XMLWriteCorners(element, p0, p1);
  WriteCutoutElements(element);
}
