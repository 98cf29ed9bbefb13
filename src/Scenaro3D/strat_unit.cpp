/*
 * Holds a layer between two surfaces, with a top and a base height at each node of one regular x/y
 * lattice, and draws it in a scene. The heights come from Base64 data in the scene XML, decoded
 * while XMLRead runs, or from a pair of text grid files, loaded later by ReadModel. Both ways fill
 * the shared Model array and widen zmin and zmax. ReadModel then computes the normals and sets
 * ModelLoaded, without which Draw shows nothing. Nodes without a height are nulls, and lines,
 * surfaces and walls break off there.
 */
#include "Scenaro3D/strat_unit.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>

#include "Scenaro3D/draw_base.h"
#include "Scenaro3D/scene_xml_values.h"
#include "core/format_text.h"
#include "core/loop_progress.h"
#include "core/ranges.h"
#include "core/run_messages.h"
#include "core/text_conversions.h"
#include "modeling/base64.h"
#include "platform/errors/ov_error.h"
#include "plot2d/gconvert.h"

namespace strat_unit_detail {

bool element_is(pugi::xml_node n, const char* name) { return Scene_Name_Is(n, name); }

std::int32_t element_count(pugi::xml_node node) {
  std::int32_t n = 0;
  for (pugi::xml_node child : node.children())
    if (child.type() == pugi::node_element) ++n;
  return n;
}

std::string fixed_real(double v) { return Real_To_Text_Plain(6, v); }

// One line of a grid file, without its line end; false at the end.
bool next_line(std::ifstream& in, std::string& line) {
  // The grid files are opened in binary mode, so a Windows line end leaves a '\r' behind, which
  // the loop below strips.
  if (!std::getline(in, line)) return false;
  while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
  return true;
}

double user_real(const std::string& text) {
  double v = 0;
  if (!Try_Text_To_Real(Trim_Text(text), v)) throw EOvError(text + " is not a valid number");
  return v;
}

}  // namespace strat_unit_detail

T3DStratUnit::T3DStratUnit(T3DKey AKey, const std::string& AnID, TSceneTreeItem* AParent)
    : T3DBase(AKey, AnID, AParent) {}

// DecodeGridData takes these values as a sign that a header element was missing. zmin and zmax
// start inverted, so a first height of 120 sets both to 120.
void T3DStratUnit::ResetGridHeader() {
  xmin = ymin = 1E27;
  xnodes = ynodes = -1;
  xspacing = yspacing = -1;
  zmin = 1E27;
  zmax = -1E27;
}

// Looks at one surface only, since a node can have a top without a base. The indices are not
// checked and must lie within Model.
bool T3DStratUnit::Defined(std::int32_t i, std::int32_t j, bool top) const {
  const TStratVertex& v = Model[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)];
  return !Is_No_Data(top ? v.Top : v.Base);
}

T3DColor T3DStratUnit::NodeColor(std::int32_t i, std::int32_t j) const {
  const TStratVertex& v = Model[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)];
  T3DColor c = FillColor;
  // With FTransparency 0.8, MinHeight 1 and MinTransp 0.2, a node 2 thick gets 0.8 and one 0.5
  // thick gets 0.2. The minimum keeps thin nodes from being more opaque than the rest when
  // MinTransp is the higher value.
  c.alpha = static_cast<float>(v.Top - v.Base >= MinHeight ? FTransparency : std::min(FTransparency, MinTransp));
  return c;
}

void T3DStratUnit::Allocate() {
  if (xnodes <= 0 || ynodes <= 0) return;
  // An array of the right size is kept with its heights, so a caller that wants a fresh one must
  // clear Model first. The first column stands for all, as assign makes them equally long.
  if (static_cast<std::int32_t>(Model.size()) == xnodes && !Model.empty() &&
      static_cast<std::int32_t>(Model[0].size()) == ynodes)
    return;
  Model.assign(static_cast<std::size_t>(xnodes),
               std::vector<TStratVertex>(static_cast<std::size_t>(ynodes), TStratVertex{No_Data_Value, No_Data_Value}));
}

bool T3DStratUnit::DecodeGridData(const std::string& text, bool isTop) {
  if (xmin >= 1E27 || ymin >= 1E27 || xnodes < 0 || ynodes < 0 || xspacing < 0 || yspacing < 0) {
    char buffer[400];
    std::snprintf(buffer, sizeof buffer,
                  "The grid header is incomplete:\r\n  minimum x=%s  y=%s\r\n  nodes   x=%d  y=%d\r\n  spacing x=%s  "
                  "y=%s",
                  strat_unit_detail::fixed_real(xmin).c_str(), strat_unit_detail::fixed_real(ymin).c_str(), xnodes,
                  ynodes, strat_unit_detail::fixed_real(xspacing).c_str(),
                  strat_unit_detail::fixed_real(yspacing).c_str());
    throw EOvError(buffer);
  }
  xmax = xmin + (xnodes - 1) * xspacing;
  ymax = ymin + (ynodes - 1) * yspacing;
  // Short or garbled data would show as a unit of missing or stray nodes:
  // the damage is kept for the scene's reader, before anything of the
  // lattice's size is made.
  const std::size_t count = static_cast<std::size_t>(xnodes) * static_cast<std::size_t>(ynodes);
  std::vector<double> values;
  const std::string damage = Decode_Embedded_Lattice(text, count, values);
  if (!damage.empty()) {
    EmbeddedDamage = std::string("The ") + (isTop ? "top" : "base") + " grid embedded in the scene is damaged: " +
                     damage + ".";
    // True although nothing was stored: the damage is not raised while the scene is read but by
    // ReadModel, when the surfaces are wanted.
    return true;
  }
  // Both grids go into the array of the first one read; a second grid of
  // another lattice fills only the nodes the array has.
  if (Model.empty()) Allocate();
  for (std::size_t k = 0; k < count; ++k) {
    // Values run with y fastest: with 4 y nodes, value 9 belongs to i = 2, j = 1. When ynodes is 0
    // so is count, and the division is not reached.
    const std::size_t i = k / static_cast<std::size_t>(ynodes), j = k % static_cast<std::size_t>(ynodes);
    if (i >= Model.size() || j >= Model[i].size()) continue;
    const double v = values[k];
    (isTop ? Model[i][j].Top : Model[i][j].Base) = v;
    if (!Is_No_Data(v)) {
      zmin = std::min(zmin, v);
      zmax = std::max(zmax, v);
    }
  }
  ModelLoaded = true;
  return true;
}

bool T3DStratUnit::ReadEmbeddedGrid(pugi::xml_node element, bool isTop) {
  // Each grid brings its own header, so values of the first must not fill gaps in the second. zmin
  // and zmax are left alone because they span both surfaces.
  xmin = ymin = 1E27;
  xnodes = ynodes = -1;
  xspacing = yspacing = -1;
  Embedded = YNToBool(XMLReadAttributeText(element, "Embedded"));
  // Six header elements and DATA make 7. With fewer, or with Embedded off, the grid counts as not
  // read and ReadModel turns to the files.
  if (!Embedded || strat_unit_detail::element_count(element) < 7) return false;
  bool read = false;
  // DATA must come after the six header elements, because DecodeGridData uses them as soon as it
  // is met.
  for (pugi::xml_node child : element.children()) {
    if (Scene_Name_Is(child, "X")) xmin = XMLReadFloat(child);
    else if (Scene_Name_Is(child, "X_NODES")) xnodes = XMLReadInteger(child);
    else if (Scene_Name_Is(child, "X_SPACING")) xspacing = XMLReadFloat(child);
    else if (Scene_Name_Is(child, "Y")) ymin = XMLReadFloat(child);
    else if (Scene_Name_Is(child, "Y_NODES")) ynodes = XMLReadInteger(child);
    else if (Scene_Name_Is(child, "Y_SPACING")) yspacing = XMLReadFloat(child);
    else if (Scene_Name_Is(child, "DATA")) read = DecodeGridData(child.child_value(), isTop);
  }
  return read;
}

bool T3DStratUnit::XMLRead(pugi::xml_node PXNode) {
  T3DBase::XMLRead(PXNode);
  ResetGridHeader();
  EmbeddedDamage.clear();
  for (pugi::xml_node child : PXNode.children()) {
    if (child.type() != pugi::node_element) continue;
    if (XMLReadNameOrOffset(child)) continue;
    if (Scene_Name_Is(child, "TOP_GRID")) TopName = child.child_value();
    else if (Scene_Name_Is(child, "BASE_GRID")) BaseName = child.child_value();
    else if (Scene_Name_Is(child, "TOP_MGRID")) TopEmbedded = ReadEmbeddedGrid(child, true);
    else if (Scene_Name_Is(child, "BASE_MGRID")) BaseEmbedded = ReadEmbeddedGrid(child, false);
    else if (Scene_Name_Is(child, "SIDES")) Sides = XMLReadEnabled(child);
    else if (Scene_Name_Is(child, "COLOR")) {
      FillColor = ColorToRGBAFloat(XMLReadColor(child));
      FillColor.alpha = 1;
    } else if (Scene_Name_Is(child, "FILL_TYPE")) {
      FillType = XMLReadFillType(child, PtSize, LineWidth);
      // Draw has no case for a hidden fill and would draw full surfaces, so the value is stored as
      // the solid fill it amounts to.
      if (FillType == ftHidden) FillType = ftSolid;
    } else if (Scene_Name_Is(child, "SMOOTH_FILL")) SmoothFill = XMLReadEnabled(child);
    else if (Scene_Name_Is(child, "TRANSPARENCY")) SetTransparency(XMLReadFloatInRange(child, 0, 1));
    else if (Scene_Name_Is(child, "MIN_THICK")) {
      for (pugi::xml_node part : child.children()) {
        if (Scene_Name_Is(part, "HEIGHT")) MinHeight = XMLReadFloat(part);
        else if (Scene_Name_Is(part, "TRANSPARENCY")) MinTransp = XMLReadFloatInRange(part, 0, 1);
      }
    }
  }
  return true;
}

void T3DStratUnit::WriteGrids(pugi::xml_node element) const {
  for (const bool top : {true, false}) {
    pugi::xml_node grid = element.append_child(top ? "TOP_MGRID" : "BASE_MGRID");
    grid.append_attribute("Embedded").set_value(BoolToYN(Embedded).c_str());
    XMLWriteFloat(grid, "X", xmin);
    XMLWriteInteger(grid, "X_NODES", xnodes);
    XMLWriteFloat(grid, "X_SPACING", xspacing);
    XMLWriteFloat(grid, "Y", ymin);
    XMLWriteInteger(grid, "Y_NODES", ynodes);
    XMLWriteFloat(grid, "Y_SPACING", yspacing);
    // Counts still at -1 are taken as 0, since -1 cast to size_t would ask for an enormous array.
    // Nodes that Model does not have stay null.
    std::vector<double> values(static_cast<std::size_t>(std::max(xnodes, 0)) * static_cast<std::size_t>(std::max(ynodes, 0)),
                               No_Data_Value);
    for (std::int32_t i = 0; i < xnodes && i < static_cast<std::int32_t>(Model.size()); ++i)
      for (std::int32_t j = 0; j < ynodes && j < static_cast<std::int32_t>(Model[i].size()); ++j) {
        const TStratVertex& v = Model[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)];
        values[static_cast<std::size_t>(i) * static_cast<std::size_t>(ynodes) + static_cast<std::size_t>(j)] =
            top ? v.Top : v.Base;
      }
    pugi::xml_node data = grid.append_child("DATA");
    data.append_attribute("Encoded").set_value("Base64");
    data.text().set(Base64_Encode_Lines(values.data(), values.size() * sizeof(double)).c_str());
  }
}

void T3DStratUnit::XMLWrite(pugi::xml_node PXNode) const {
  pugi::xml_node element = XMLWriteHead(PXNode, "STRATUNIT");
  // Without embedding only the file names are written, and ReadModel has to locate the files
  // again.
  if (Embedded) {
    WriteGrids(element);
  } else {
    XMLWriteText(element, "TOP_GRID", File_Name_Only(TopName));
    XMLWriteText(element, "BASE_GRID", File_Name_Only(BaseName));
  }
  XMLWriteEnabledChild(element, "SIDES", Sides);
  XMLWriteColor(element, RGBAFloatToColor(FillColor), "COLOR");
  XMLWriteFillType(element, FillType, LineWidth, PtSize);
  XMLWriteEnabledChild(element, "SMOOTH_FILL", SmoothFill);
  XMLWriteFloat(element, "TRANSPARENCY", FTransparency);
  pugi::xml_node thin = element.append_child("MIN_THICK");
  XMLWriteFloat(thin, "HEIGHT", MinHeight);
  XMLWriteFloat(thin, "TRANSPARENCY", MinTransp);
}

void T3DStratUnit::AdjustCoordinates(TGConvert& Converter) {
  T3DBase::AdjustCoordinates(Converter);
  // The two opposite corners are converted as points, the spacings as widths and MinHeight as a
  // height. ConvertXYZ is given floats, so the extents pass through single precision.
  std::array<float, 3> low{static_cast<float>(xmin), static_cast<float>(ymin), static_cast<float>(zmin)};
  std::array<float, 3> high{static_cast<float>(xmax), static_cast<float>(ymax), static_cast<float>(zmax)};
  Converter.ConvertXYZ(low);
  Converter.ConvertXYZ(high);
  xmin = low[0];
  ymin = low[1];
  zmin = low[2];
  xmax = high[0];
  ymax = high[1];
  zmax = high[2];
  Converter.ConvertWidth(xspacing);
  Converter.ConvertWidth(yspacing);
  Converter.ConvertZ(MinHeight);
}

void T3DStratUnit::LoadGridFiles(const std::string& top_file, const std::string& base_file) {
  using namespace strat_unit_detail;
  std::ifstream top(top_file, std::ios::binary), base(base_file, std::ios::binary);
  if (!top || !base) {
    // errno is read first, since later library calls may change it.
    const int code = errno;
    char buffer[600];
    std::snprintf(buffer, sizeof buffer, "I/O Error %d: Unable to open grid %s - %s", code,
                  (!top ? top_file : base_file).c_str(), std::strerror(code));
    Report_Run_Error("Error", buffer);
    return;
  }
  try {
    // One number a line: minimum x and y, node counts in x and y, spacing in x and y. Row 0 is the
    // top file, row 1 the base file.
    double header[2][6];
    for (int f = 0; f < 2; ++f) {
      std::ifstream& in = f == 0 ? top : base;
      for (double& value : header[f]) {
        std::string line;
        if (!next_line(in, line)) throw EOvError("The grid file ends in its header");
        value = user_real(line);
      }
    }
    xmin = header[0][0];
    ymin = header[0][1];
    xnodes = static_cast<std::int32_t>(header[0][2]);
    ynodes = static_cast<std::int32_t>(header[0][3]);
    xspacing = header[0][4];
    yspacing = header[0][5];
    // The lattices must agree because one Model node takes a height from each file. Minimums and
    // spacings may differ by up to 1e-7, so 100 and 100.00000001 match, while the counts must be
    // equal once cut to integers.
    const auto differs = [](double a, double b) { return std::fabs(a - b) > 1e-7; };
    if (differs(header[1][0], xmin) || differs(header[1][1], ymin) || differs(header[1][4], xspacing) ||
        differs(header[1][5], yspacing) || static_cast<std::int32_t>(header[1][2]) != xnodes ||
        static_cast<std::int32_t>(header[1][3]) != ynodes)
      throw EOvError("The grids dimensions do not match");
    if (xnodes <= 0 || ynodes <= 0) throw EOvError("The grid has no nodes");
    xmax = xmin + (xnodes - 1) * xspacing;
    ymax = ymin + (ynodes - 1) * yspacing;
    // Without the clear, Allocate would keep an array of the same size, old heights included.
    Model.clear();
    Allocate();
    zmin = 1E27;
    zmax = -1E27;
    for (std::int32_t i = 0; i < xnodes; ++i) {
      for (std::int32_t j = 0; j < ynodes; ++j) {
        std::string a, b;
        if (!next_line(top, a) || !next_line(base, b)) throw EOvError("The grid file ends early");
        TStratVertex& v = Model[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)];
        v.Top = Text_To_Real_Strict(Trim_Text(a));
        v.Base = user_real(b);
        for (const double z : {v.Top, v.Base})
          if (!Is_No_Data(z)) {
            zmin = std::min(zmin, z);
            zmax = std::max(zmax, z);
          }
      }
      Zardoz_Step(i + 1, xnodes);
    }
  } catch (const EZardozAbort&) {
    // A cancelled load leaves the unit without surfaces, said no more about.
    Model.clear();
    Normals.clear();
    // A cancel is handed on to the caller, while the failures caught below end in a message.
    throw;
  } catch (const std::exception& failure) {
    // The method returns nothing, so an empty Model is how ReadModel learns of the failure.
    // Clearing also drops a lattice filled only in part.
    Model.clear();
    Normals.clear();
    Report_Run_Error("Error", std::string(failure.what()) + " - Unable to load grids " + top_file + " or " + base_file +
                                  " in object " + ID);
  }
}

// Sums the directions of the triangles that meet at a node and normalizes the result. A node
// inside the lattice has four such triangles, one on the first row or column two, and node (0, 0)
// one.
void T3DStratUnit::CalculateNormals() {
  Normals.assign(static_cast<std::size_t>(xnodes), std::vector<TStratNormal>(static_cast<std::size_t>(ynodes)));
  for (const bool top : {true, false}) {
    const auto point = [&](std::int32_t i, std::int32_t j) {
      const TStratVertex& v = Model[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)];
      return TVector3{xmin + i * xspacing, top ? v.Top : v.Base, ymin + j * yspacing};
    };
    for (std::int32_t i = 0; i < xnodes - 1; ++i)
      for (std::int32_t j = 0; j < ynodes - 1; ++j) {
        const TVector3 p0 = point(i, j);
        TVector3 sum{0, 0, 0};
        const auto add = [&](std::int32_t ai, std::int32_t aj, std::int32_t bi, std::int32_t bj) {
          const TVector3 A = point(ai, aj), B = point(bi, bj);
          // The order of A and B makes the normal point up. On flat ground with p0 = (0, 0, 0), A
          // = (1, 0, 0) and B = (0, 0, 1), the cross product of (0, 0, -1) and (-1, 0, 1) is (0,
          // 1, 0). Each normal is brought to length 1 first, so a large triangle weighs no more
          // than a small one.
          sum = AddVector3(sum, NormalizeVector3(CrossVector3(SubtractVector3(p0, B), SubtractVector3(B, A))));
        };
        if (i >= 1) add(i, j + 1, i - 1, j);
        add(i + 1, j, i, j + 1);
        if (j >= 1) add(i, j - 1, i + 1, j);
        if (i >= 1 && j >= 1) add(i - 1, j, i, j - 1);
        TStratNormal& n = Normals[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)];
        (top ? n.Top : n.Base) = VectorToFVector3(NormalizeVector3(sum));
      }
  }
}

void T3DStratUnit::ReadModel() {
  ModelLoaded = false;
  Embedded = TopEmbedded && BaseEmbedded;
  if (!EmbeddedDamage.empty()) throw EOvError(EmbeddedDamage);
  if (!Embedded) {
    // The search works on copies, so TopName and BaseName change together or not at all.
    std::string top = TopName, base = BaseName;
    if (LocateDataFile(top, "*.OvGrd") && LocateDataFile(base, "*.OvGrd")) {
      TopName = top;
      BaseName = base;
      LoadGridFiles(top, base);
      if (Model.empty()) return;
    } else if (Model.empty()) {
      // Files that cannot be located count as missing only when Model holds no heights; otherwise
      // the unit goes on with those it has.
      MissingFile = true;
      return;
    }
  }
  if (Model.empty() || xnodes <= 0 || ynodes <= 0) return;
  // The normals come before ModelLoaded, the flag that lets Draw use them.
  CalculateNormals();
  ModelLoaded = true;
}

// --- Drawing ----------------------------------------------------------------------------

void T3DStratUnit::Vertex(TDrawBase& dObj, std::int32_t i, std::int32_t j, bool top) const {
  const TStratVertex& v = Model[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)];
  // Top and base of a node share one colour, as it depends on the thickness. Colour and normal go
  // before the position, since a vertex takes the values current when it is sent.
  const T3DColor c = NodeColor(i, j);
  const double value = top ? v.Top : v.Base;
  dObj.Color4f(c.red, c.green, c.blue, c.alpha, value);
  if (!Normals.empty()) {
    const TStratNormal& n = Normals[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)];
    dObj.Normal3fv(top ? &n.Top.x : &n.Base.x);
  }
  dObj.Vertex3d(xmin + i * xspacing, value, ymin + j * yspacing);
}

void T3DStratUnit::DrawWire(TDrawBase& dObj) const {
  dObj.LineWidth(LineWidth);
  for (const bool top : {false, true}) {
    // Along y for every x column, then along x for every y row.
    for (int pass = 0; pass < 2; ++pass) {
      const std::int32_t outer = pass == 0 ? xnodes : ynodes, inner = pass == 0 ? ynodes : xnodes;
      for (std::int32_t a = 0; a < outer; ++a) {
        bool open = false;
        for (std::int32_t b = 0; b < inner; ++b) {
          const std::int32_t i = pass == 0 ? a : b, j = pass == 0 ? b : a;
          // A null ends the strip and the next node with a height begins another: with 6 nodes and
          // a null at 3, the strips cover 0 to 2 and 4 to 5. Otherwise a line would bridge the
          // gap.
          if (!Defined(i, j, top)) {
            if (open) dObj.GEnd();
            open = false;
            continue;
          }
          if (!open) dObj.GBegin(scene_gl::LINE_STRIP);
          open = true;
          Vertex(dObj, i, j, top);
        }
        if (open) dObj.GEnd();
      }
    }
  }
}

void T3DStratUnit::DrawPoints(TDrawBase& dObj) const {
  dObj.PointSize(PtSize);
  dObj.GBegin(scene_gl::POINTS);
  for (std::int32_t i = 0; i < xnodes; ++i)
    for (std::int32_t j = 0; j < ynodes; ++j) {
      if (Defined(i, j, false)) Vertex(dObj, i, j, false);
      if (Defined(i, j, true)) Vertex(dObj, i, j, true);
    }
  dObj.GEnd();
}

void T3DStratUnit::DrawSurfaces(TDrawBase& dObj) const {
  // Each pair of neighbouring x columns is joined by a strip sent in zigzag: 5 y rows give 10
  // vertices and 8 triangles. A null in either column breaks it, as each triangle has nodes from
  // both.
  for (const bool top : {false, true})
    for (std::int32_t i = 0; i + 1 < xnodes; ++i) {
      bool open = false;
      for (std::int32_t j = 0; j < ynodes; ++j) {
        if (!Defined(i, j, top) || !Defined(i + 1, j, top)) {
          if (open) dObj.GEnd();
          open = false;
          continue;
        }
        if (!open) dObj.GBegin(scene_gl::TRIANGLE_STRIP);
        open = true;
        Vertex(dObj, i, j, top);
        Vertex(dObj, i + 1, j, top);
      }
      if (open) dObj.GEnd();
    }
}

void T3DStratUnit::DrawSides(TDrawBase& dObj) const {
  // The walls are sent as triangle strips whatever the fill type; the polygon mode turns them into
  // lines or points.
  switch (FillType) {
    case ftWire:
      dObj.LineWidth(LineWidth);
      dObj.PolygonMode(scene_gl::FRONT_AND_BACK, scene_gl::LINE);
      break;
    case ftPoints:
      dObj.PointSize(PtSize);
      dObj.PolygonMode(scene_gl::FRONT_AND_BACK, scene_gl::POINT);
      break;
    default:
      dObj.PolygonMode(scene_gl::FRONT_AND_BACK, scene_gl::FILL);
      break;
  }
  // node turns a running number into an (i, j) pair, so one loop serves all four edges. A wall
  // joins top to base and so needs both heights.
  const auto wall = [&](auto node, std::int32_t count) {
    bool open = false;
    for (std::int32_t k = 0; k < count; ++k) {
      const auto [i, j] = node(k);
      if (!Defined(i, j, true) || !Defined(i, j, false)) {
        if (open) dObj.GEnd();
        open = false;
        continue;
      }
      if (!open) dObj.GBegin(scene_gl::TRIANGLE_STRIP);
      open = true;
      Vertex(dObj, i, j, true);
      Vertex(dObj, i, j, false);
    }
    if (open) dObj.GEnd();
  };
  using P = std::pair<std::int32_t, std::int32_t>;
  wall([&](std::int32_t k) { return P{k, 0}; }, xnodes);
  wall([&](std::int32_t k) { return P{xnodes - 1, k}; }, ynodes);
  wall([&](std::int32_t k) { return P{k, ynodes - 1}; }, xnodes);
  wall([&](std::int32_t k) { return P{0, k}; }, ynodes);
  // Polygon mode stays in force after this method, so filled polygons are restored for whatever is
  // drawn next.
  dObj.PolygonMode(scene_gl::FRONT_AND_BACK, scene_gl::FILL);
}

void T3DStratUnit::Draw(TDrawBase& dObj, bool Fast, TScenePass DrawMode) {
  // The pass is tested for OpenGL alone; on other targets the unit is drawn in whatever pass is
  // asked for.
  if (dObj.Kind() == TDrawTargetKind::OpenGL && SkipInPass(DrawMode)) return;
  if (!ModelLoaded || Model.empty()) return;
  TOffsetScope offset(*this, dObj);
  if (Fast) {
    dObj.ShadeModel(scene_gl::FLAT);
    DrawPoints(dObj);
  } else {
    dObj.ShadeModel(SmoothFill ? scene_gl::SMOOTH : scene_gl::FLAT);
    dObj.SetObjName(FParent ? FParent->Text : ID);
    switch (FillType) {
      case ftWire: DrawWire(dObj); break;
      case ftPoints: DrawPoints(dObj); break;
      default: DrawSurfaces(dObj); break;
    }
    if (Sides) DrawSides(dObj);
  }
  // Undoes the flat shading that either branch may have set.
  dObj.ShadeModel(scene_gl::SMOOTH);
  dObj.ErrorCheck("Strat Unit");
}
