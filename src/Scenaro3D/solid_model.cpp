/*
 * Loads, saves and draws a block model, a three-dimensional lattice of node values, and a variant
 * whose values are packed colours. Values come either from a model file, through ReadModel, or
 * from Base64 blocks inside the scene XML, through XMLRead and ReadEmbeddedModel. Both paths set
 * the extents, size the shared Model array, fill it and set ModelLoaded last. Draw then turns the
 * nodes into points, cubes, lines or quads, with the model's y and z axes swapped on the way out.
 * WriteEmbeddedModel lays values out in the order ReadEmbeddedModel expects, so the two must
 * change together.
 */
#include "Scenaro3D/solid_model.h"

#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <new>

#include "Scenaro3D/draw_base.h"
#include "Scenaro3D/flat_grid.h"
#include "Scenaro3D/slice.h"
#include "core/file_utilities.h"
#include "core/format_text.h"
#include "core/loop_progress.h"
#include "core/ranges.h"
#include "core/run_messages.h"
#include "core/text_conversions.h"
#include "core/zardoz.h"
#include "modeling/base64.h"
#include "modeling/block/solid.h"
#include "platform/errors/ov_error.h"

// WriteEmbeddedModel encodes its floats byte for byte as they lie in memory, and TSolidStage::Next
// copies stored bytes straight into a float, so neither swaps bytes.
static_assert(std::endian::native == std::endian::little, "embedded models are raw little-endian floats");

namespace {

// The decoded bytes of an embedded model: one buffer for the whole model,
// or a temporary file when that much memory cannot be had.
class TSolidStage {
 public:
  // Reserving the full size at once brings a lack of memory to light before any block is decoded,
  // while changing to the file is still simple. From then on a non-empty m_file_name marks that
  // the file is in use.
  explicit TSolidStage(std::size_t size) {
    try {
      m_bytes.reserve(size);
    } catch (const std::bad_alloc&) {
      Zardoz_Show_Line("Switching to very large model system...");
      m_file_name = Make_Temp_File_Name("solid");
      m_file.open(m_file_name, std::ios::binary | std::ios::in | std::ios::out | std::ios::trunc);
      if (!m_file) throw EOvError("Unable to create " + m_file_name);
    }
  }
  ~TSolidStage() {
    if (!m_file_name.empty()) {
      m_file.close();
      std::remove(m_file_name.c_str());
    }
  }
  TSolidStage(const TSolidStage&) = delete;
  TSolidStage& operator=(const TSolidStage&) = delete;

  void Append(const std::uint8_t* data, std::size_t size) {
    if (m_file_name.empty()) m_bytes.insert(m_bytes.end(), data, data + size);
    else m_file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    m_size += size;
  }
  std::size_t Size() const { return m_size; }
  // Writing leaves the file position at the end, so this must come between the last Append and the
  // first Next. It does not touch m_read and so cannot restart a reading already begun.
  void Rewind() {
    if (!m_file_name.empty()) m_file.seekg(0);
  }
  // The next float, or false past the end.
  bool Next(float& value) {
    if (m_read + 4 > m_size) return false;
    if (m_file_name.empty()) {
      std::memcpy(&value, m_bytes.data() + m_read, 4);
    } else {
      char raw[4];
      m_file.read(raw, 4);
      std::memcpy(&value, raw, 4);
    }
    m_read += 4;
    return true;
  }

 private:
  std::vector<std::uint8_t> m_bytes;
  std::string m_file_name;
  std::fstream m_file;
  std::size_t m_size = 0, m_read = 0;
};

// A minimum of 1E27, or a negative count or spacing, marks a header field without a usable value.
// Zero nodes pass here; such a model has no values to read later.
void solid_header_check(const T3DBaseGrid& g) {
  if (g.xmin == 1E27 || g.ymin == 1E27 || g.zmin == 1E27 || g.xnodes < 0 || g.ynodes < 0 || g.znodes < 0 ||
      g.xspacing < 0 || g.yspacing < 0 || g.zspacing < 0)
    throw EOvError(Format_Text("The model header is incomplete:\r\n  minimum x=%f  y=%f z=%f\r\n  nodes   x=%d  y=%d "
                               "z=%d\r\n  spacing x=%f  y=%f z=%f",
                               g.xmin, g.ymin, g.zmin, g.xnodes, g.ynodes, g.znodes, g.xspacing, g.yspacing,
                               g.zspacing));
}

}  // namespace

T3DSolidModel::T3DSolidModel(T3DKey AKey, const std::string& AnID, TSceneTreeItem* AParent)
    : T3DBaseGrid(AKey, AnID, AParent) {}

bool T3DSolidModel::LoadSolidFile(TSolid& solid, bool silent, const char* failure) {
  std::string name = ModelName;
  if (!LocateDataFile(name, "*.OvMod")) return false;
  ModelName = name;
  // Load_Model works on a copy, so ModelName keeps the located name whatever the call does to its
  // argument.
  std::string file = name;
  if (!solid.Load_Model(file, silent)) throw EOvError(failure);
  return true;
}

void T3DSolidModel::TakeLattice(const TSolid& solid) {
  Zardoz_Close();
  // Back to the whole lattice: a start index left over from a narrowed view would hide the first
  // nodes of the new model.
  xstart = ystart = zstart = 0;
  xmin = solid.x_min;
  xmax = solid.x_max;
  ymin = solid.y_min;
  ymax = solid.y_max;
  zmin = solid.z_min;
  zmax = solid.z_max;
  xspacing = solid.x_spacing;
  yspacing = solid.y_spacing;
  zspacing = solid.z_spacing;
  xnodes = solid.X_Nodes;
  ynodes = solid.Y_Nodes;
  znodes = solid.Z_Nodes;
  // With a spacing of 10 the half is 4.9999999, which leaves neighbouring cubes 2E-7 apart.
  xhalf = 0.49999999 * xspacing;
  yhalf = 0.49999999 * yspacing;
  zhalf = 0.49999999 * zspacing;
  SizeLattice();
  abs_gmin = 1E308;
  abs_gmax = -1E308;
}

bool T3DSolidModel::LoadModelValues(bool silent, const char* failure) {
  try {
    TSolid solid;
    if (!LoadSolidFile(solid, silent, failure)) return false;
    TakeLattice(solid);
    TNxMxLArray& values = *Model;
    bool any = false;
    for (std::int32_t k = 0; k < znodes; ++k)
      for (std::int32_t j = 0; j < ynodes; ++j)
        for (std::int32_t i = 0; i < xnodes; ++i) {
          values(i, j, k) = solid.model[i][j][k];
          TakeNodeValue(values(i, j, k), any);
        }
    return true;
  } catch (const std::exception& error) {
    // A failure part way leaves a half-filled array, so it is emptied and the model counts as not
    // loaded. The error is reported here, and false tells the caller to stop without raising it
    // again.
    ModelLoaded = false;
    Model->Clear();
    Report_Run_Error("Error", std::string(error.what()) + " - Unable to load model " + ModelName + " in object " + ID);
    return false;
  }
}

void T3DSolidModel::ReadModel() {
  if (ModelLoaded || !LoadModelValues(true, "Load_Model failed")) return;
  FinishDataRange();
  // A model of equal values has a range of about 0; the floor of 2E-6 keeps abs_grange above zero.
  if (std::fabs(abs_grange) <= 1E-7) abs_grange = 2E-6;
  double major = 0;
  Nice_Contour_Interval(20, FContourInterval, major, gmin, gmax);
  ModelLoaded = true;
}

// Works in three stages: find and measure the blocks, decode them into one byte stream, then read
// that stream into the lattice. The checks on header, blocks and length all come before
// SizeLattice, so data that fails them leaves the Model array as it was.
bool T3DSolidModel::ReadEmbeddedModel(pugi::xml_node DataNode) {
  struct TCloseProgress {
    ~TCloseProgress() { Zardoz_Close(); }
  } close_progress;
  Zardoz_Show_Line("Extracting embedded model...");
  solid_header_check(*this);
  // The extents run from first to last node, one spacing less than the count suggests: xmin 100, 5
  // nodes and spacing 10 give xmax 140.
  xmax = xmin + (xnodes - 1) * xspacing;
  ymax = ymin + (ynodes - 1) * yspacing;
  zmax = zmin + (znodes - 1) * zspacing;
  xhalf = 0.49999999 * xspacing;
  yhalf = 0.49999999 * yspacing;
  zhalf = 0.49999999 * zspacing;
  // Each factor is widened before it is multiplied: 2000 x 2000 x 2000 nodes make 8,000,000,000,
  // too many for a 32-bit integer.
  const std::size_t count =
      static_cast<std::size_t>(xnodes) * static_cast<std::size_t>(ynodes) * static_cast<std::size_t>(znodes);
  const pugi::xml_attribute blocks_attribute = Scene_Attribute(DataNode, "Block_Count");
  const std::int32_t blocks = blocks_attribute ? Text_To_Integer_Strict(blocks_attribute.value()) : 0;
  if (blocks < 1) throw EOvError("No Solid Model Data Found (old file format)");
  // The blocks are found and measured before anything is sized: a header
  // that announces more nodes than the blocks hold would otherwise take
  // memory for values the scene file does not have.
  std::vector<std::string_view> texts;
  // The reservation is capped at 65536 entries, so a huge Block_Count takes no memory before its
  // blocks are found. With more blocks than that the vector simply grows.
  texts.reserve(static_cast<std::size_t>(std::min(blocks, 1 << 16)));
  std::size_t encoded = 0;
  for (std::int32_t b = 1; b <= blocks; ++b) {
    // Blocks are found by number, so their order in the element does not matter. Of two with the
    // same name the first one counts.
    const std::string name = "BLOCK" + std::to_string(b);
    pugi::xml_node block;
    for (pugi::xml_node child : DataNode.children())
      if (Scene_Name_Is(child, name.c_str())) {
        block = child;
        break;
      }
    if (!block) throw EOvError(Format_Text("Missing Data BLOCK%d of %d", b, blocks));
    // The view points into the document's own text, so the document must stay unchanged until the
    // blocks are decoded.
    texts.push_back(block.child_value());
    encoded += texts.back().size();
  }
  // Raised by two checks. The first estimates from the text length: 1000 characters hold at most
  // 750 bytes, or 187 values, and the 1 added for rounding allows 188. Line breaks in the text
  // only make it more lenient. The second counts the bytes really decoded.
  const auto too_few = [&] {
    return EOvError(Format_Text("The model data holds fewer values than its header announces (%d x %d x %d)", xnodes,
                                ynodes, znodes));
  };
  // Base64 holds 3 bytes in every 4 characters, a value takes 4 bytes.
  if (count > encoded / 4 * 3 / 4 + 1) throw too_few();
  TSolidStage stage(count * 4);
  std::vector<std::uint8_t> decoded;
  for (std::size_t b = 0; b < texts.size(); ++b) {
    // The 3 spare bytes cover what the division drops: 10 characters give 7 + 3 = 10 bytes.
    decoded.resize(texts[b].size() * 3 / 4 + 3);
    const std::size_t size = Base64_Decode(texts[b], decoded.data(), decoded.size());
    stage.Append(decoded.data(), std::min(size, decoded.size()));
    Zardoz_Step(static_cast<double>(b + 1), static_cast<double>(texts.size()));
  }
  if (stage.Size() / 4 < count) throw too_few();
  SizeLattice();
  abs_gmin = 1E308;
  abs_gmax = -1E308;
  stage.Rewind();
  TNxMxLArray& values = *Model;
  bool any = false;
  // The blocks now form one stream with z running fastest and x slowest, so block borders play no
  // part. With 3 y nodes and 4 z nodes, node (2, 1, 3) is value 2 * 12 + 1 * 4 + 3 = 31, counted
  // from 0.
  for (std::int32_t i = 0; i < xnodes; ++i) {
    for (std::int32_t j = 0; j < ynodes; ++j)
      for (std::int32_t k = 0; k < znodes; ++k) {
        float f = 0;
        // The result is not tested, since the length check left at least count values.
        stage.Next(f);
        values(i, j, k) = static_cast<double>(f);
        TakeNodeValue(values(i, j, k), any);
      }
    Zardoz_Step(i + 1, xnodes);
  }
  if (!any) return false;
  FinishDataRange();
  // A null is no usable lower limit, so a value just under the maximum stands in for it: gmax 50
  // gives 49.9999995.
  if (Is_No_Data(gmin)) gmin = 0.99999999 * gmax;
  grange = gmax - gmin;
  ModelLoaded = true;
  return true;
}

void T3DSolidModel::WriteModelHeader(pugi::xml_node Node) const {
  XMLWriteModel(Node, xnodes, ynodes, nullptr, zspacing, znodes, zmin, yspacing, ymin, xspacing, xmin);
}

void T3DSolidModel::WriteEmbeddedModel(pugi::xml_node Node) const {
  pugi::xml_node model =
      XMLWriteModel(Node, xnodes, ynodes, nullptr, zspacing, znodes, zmin, yspacing, ymin, xspacing, xmin);
  // attribute() finds but does not create, so this relies on XMLWriteModel having added Embedded;
  // pugixml ignores set_value on a missing attribute.
  model.attribute("Embedded").set_value(BoolToYN(Embedded).c_str());
  pugi::xml_node data = model.append_child("DATA");
  data.append_attribute("Encoded").set_value("Base64");
  const TNxMxLArray& values = *Model;
  std::vector<float> block(static_cast<std::size_t>(ynodes) * static_cast<std::size_t>(znodes));
  for (std::int32_t i = 0; i < xnodes; ++i) {
    for (std::int32_t j = 0; j < ynodes; ++j)
      for (std::int32_t k = 0; k < znodes; ++k)
        block[static_cast<std::size_t>(j) * static_cast<std::size_t>(znodes) + static_cast<std::size_t>(k)] =
            static_cast<float>(values(i, j, k));
    data.append_child(("BLOCK" + std::to_string(i + 1)).c_str())
        .text()
        .set(Base64_Encode_Lines(block.data(), block.size() * sizeof(float)).c_str());
  }
  data.append_attribute("Block_Count").set_value(xnodes);
}

// Both limits are included. With a spacing of 10 x 10 x 5 a cell is 500, so 3 nodes in range give
// 1500.
double T3DSolidModel::GetVolume(bool DoFilter, double MinG, double MaxG) const {
  if (!ModelLoaded) return 0;
  const double cell = xspacing * yspacing * zspacing;
  if (!DoFilter) return static_cast<double>(xnodes) * ynodes * znodes * cell;
  const TNxMxLArray& values = *Model;
  std::int64_t count = 0;
  for (std::int32_t i = 0; i < values.XCount(); ++i)
    for (std::int32_t j = 0; j < values.YCount(); ++j)
      for (std::int32_t k = 0; k < values.ZCount(); ++k) {
        const double v = values(i, j, k);
        if (MinG <= v && v <= MaxG) ++count;
      }
  return static_cast<double>(count) * cell;
}

// Nodes are cell centres, so nodes from 100 to 140 with a spacing of 10 fill 95 to 145. The limits
// stand in low and high pairs in model axes.
void T3DSolidModel::OutlineBox(double box[6], bool& flat) const {
  box[0] = xmin - 0.5 * xspacing;
  box[1] = xmax + 0.5 * xspacing;
  box[2] = ymin - 0.5 * yspacing;
  box[3] = ymax + 0.5 * yspacing;
  box[4] = zmin - 0.5 * zspacing;
  box[5] = zmax + 0.5 * zspacing;
  flat = znodes <= 1;
}

void T3DSolidModel::DrawChildren(TDrawBase& dObj, bool Fast, TScenePass DrawMode) {
  if (!FParent || dObj.Kind() == TDrawTargetKind::Shape || dObj.Kind() == TDrawTargetKind::Collada) return;
  for (std::int32_t n = 0; n < FParent->Count(); ++n) {
    TSceneTreeItem* child = FParent->Child(n);
    if (child->Checked && child->Data()) child->Data()->Draw(dObj, Fast, DrawMode);
  }
}

void T3DSolidModel::Draw(TDrawBase& dObj, bool Fast, TScenePass DrawMode) {
  // Children are drawn whatever the state of the model itself, even when it is not loaded, and
  // before its offset scope begins.
  DrawChildren(dObj, Fast, DrawMode);
  const TDrawTargetKind kind = dObj.Kind();
  const bool export_target =
      kind == TDrawTargetKind::Shape || kind == TDrawTargetKind::DXF || kind == TDrawTargetKind::Collada;
  if ((export_target || !SkipInPass(DrawMode)) && IsLoaded()) {
    const TOffsetScope offset(*this, dObj);
    if (Fast) {
      dObj.ShadeModel(scene_gl::FLAT);
      DrawPoints(dObj);
    } else {
      dObj.SetObjName(FParent ? FParent->Text : ID);
      switch (ModelType) {
        case mtWireFrame: DrawWireFrame(dObj); break;
        case mtXYZPlanes:
          // The six outer faces are enough only when nothing is missing or can be seen through,
          // because DrawBoundaryPlane tests neither alpha nor cutouts. With a filter,
          // transparency, cutouts or nulls the inner planes can show, so they are drawn and tested
          // cell by cell.
          if (Filter || FTransparency != 1 || Cutouts.Count() > 0 || HasNulls) {
            DrawNodePlanes(dObj);
          } else {
            dObj.ShadeModel(SmoothFill ? scene_gl::SMOOTH : scene_gl::FLAT);
            // The near faces sit at the start indices, so a narrowed block shows its own first
            // layer and not the lattice's edge.
            DrawBoundaryPlane(dObj, 0, xstart);
            DrawBoundaryPlane(dObj, 0, xnodes - 1);
            DrawBoundaryPlane(dObj, 1, ystart);
            DrawBoundaryPlane(dObj, 1, ynodes - 1);
            DrawBoundaryPlane(dObj, 2, zstart);
            DrawBoundaryPlane(dObj, 2, znodes - 1);
            dObj.ShadeModel(scene_gl::SMOOTH);
          }
          break;
        case mtPoints: DrawPoints(dObj); break;
        case mtVoxels: DrawVoxels(dObj); break;
        case mtNone: break;
      }
    }
    if (Outline) DrawModelOutline(*this, dObj);
  }
  dObj.ErrorCheck("Solid Model");
}

// The colour goes first, since it applies to the vertices sent after it. The drawing's second axis
// points up, so y and z change places: a node at model (10, 20, 5) is sent as (10, 5, 20).
void T3DSolidModel::SendNode(TDrawBase& dObj, std::int32_t i, std::int32_t j, std::int32_t k) const {
  const T3DColor c = Colors.GetColor(i, j, k);
  dObj.Color4f(c.red, c.green, c.blue, c.alpha, (*Model)(i, j, k));
  dObj.Vertex3d(NodeX(i), NodeZ(k), NodeY(j));
}

void T3DSolidModel::DrawPoints(TDrawBase& dObj) const {
  dObj.PointSize(PtSize);
  dObj.GBegin(scene_gl::POINTS);
  for (std::int32_t i = xstart; i < xnodes; ++i)
    for (std::int32_t j = ystart; j < ynodes; ++j)
      for (std::int32_t k = zstart; k < znodes; ++k)
        if (NodeVisible(i, j, k) && !Cutouts.InCutouts(i, j, k, false)) SendNode(dObj, i, j, k);
  dObj.GEnd();
}

void T3DSolidModel::DrawVoxels(TDrawBase& dObj) const {
  dObj.GBegin(scene_gl::QUADS);
  for (std::int32_t i = xstart; i < xnodes; ++i)
    for (std::int32_t j = ystart; j < ynodes; ++j)
      for (std::int32_t k = zstart; k < znodes; ++k) {
        if (!NodeVisible(i, j, k) || Cutouts.InCutouts(i, j, k, false)) continue;
        // One colour serves all 24 vertices of the cube. Color4fv gets the address of red, so red,
        // green, blue and alpha must stay next to each other in T3DColor.
        const T3DColor c = Colors.GetColor(i, j, k);
        dObj.Color4fv(&c.red, (*Model)(i, j, k));
        DrawVoxel(dObj, NodeX(i), NodeY(j), NodeZ(k));
      }
  dObj.GEnd();
}

// Must run between GBegin(QUADS) and GEnd with the colour already set, as DrawVoxels does. x, y
// and z are the cube's centre in model axes.
void T3DSolidModel::DrawVoxel(TDrawBase& dObj, double x, double y, double z) const {
  // Faces as normal (drawing axes) and four corners (model axes, -1 the low
  // side and +1 the high side of each axis).
  struct TFace {
    double normal[3];
    int corners[4][3];
  };
  // In the third row, for example, the normal (0, -1, 0) points down in the drawing, and all four
  // corners have -1 for the model's z.
  static constexpr TFace faces[6] = {
      {{-1, 0, 0}, {{-1, -1, -1}, {-1, -1, 1}, {-1, 1, 1}, {-1, 1, -1}}},
      {{1, 0, 0}, {{1, -1, -1}, {1, 1, -1}, {1, 1, 1}, {1, -1, 1}}},
      {{0, -1, 0}, {{1, -1, -1}, {-1, -1, -1}, {-1, 1, -1}, {1, 1, -1}}},
      {{0, 1, 0}, {{-1, -1, 1}, {1, -1, 1}, {1, 1, 1}, {-1, 1, 1}}},
      {{0, 0, 1}, {{-1, 1, -1}, {-1, 1, 1}, {1, 1, 1}, {1, 1, -1}}},
      {{0, 0, -1}, {{1, -1, 1}, {-1, -1, 1}, {-1, -1, -1}, {1, -1, -1}}},
  };
  for (const TFace& face : faces) {
    dObj.Normal3dv(face.normal);
    for (const auto& c : face.corners) dObj.Vertex3d(x + c[0] * xhalf, z + c[2] * zhalf, y + c[1] * yhalf);
  }
}

// Draws a quad between each four neighbouring nodes, so 5 nodes on an axis make 4 cells and a
// single node makes none. Nodes are sent untested, so the caller must rule out hidden ones first.
void T3DSolidModel::DrawBoundaryPlane(TDrawBase& dObj, std::int32_t axis, std::int32_t index) const {
  dObj.GBegin(scene_gl::QUADS);
  if (axis == 0) {
    dObj.Normal3d(1, 0, 0);
    for (std::int32_t j = ystart; j + 1 < ynodes; ++j)
      for (std::int32_t k = zstart; k + 1 < znodes; ++k) {
        SendNode(dObj, index, j, k);
        SendNode(dObj, index, j, k + 1);
        SendNode(dObj, index, j + 1, k + 1);
        SendNode(dObj, index, j + 1, k);
      }
  } else if (axis == 1) {
    dObj.Normal3d(0, 0, 1);
    for (std::int32_t i = xstart; i + 1 < xnodes; ++i)
      for (std::int32_t k = zstart; k + 1 < znodes; ++k) {
        SendNode(dObj, i, index, k);
        SendNode(dObj, i + 1, index, k);
        SendNode(dObj, i + 1, index, k + 1);
        SendNode(dObj, i, index, k + 1);
      }
  } else {
    dObj.Normal3d(0, 1, 0);
    for (std::int32_t i = xstart; i + 1 < xnodes; ++i)
      for (std::int32_t j = ystart; j + 1 < ynodes; ++j) {
        SendNode(dObj, i, j, index);
        SendNode(dObj, i + 1, j, index);
        SendNode(dObj, i + 1, j + 1, index);
        SendNode(dObj, i, j + 1, index);
      }
  }
  dObj.GEnd();
}

// Draws the planes through all node layers on the three axes. A block of 5 x 4 x 3 nodes has 30 +
// 32 + 36 = 98 cells.
void T3DSolidModel::DrawNodePlanes(TDrawBase& dObj) const {
  // A cell is drawn when its four corners are visible and not all four cut.
  const auto cell = [&](const std::int32_t (&n)[4][3]) {
    // One hidden corner drops the cell at once. Cells with one to three cut corners stay, so the
    // planes reach the edge of a cutout without a gap.
    int cut = 0;
    for (const auto& c : n) {
      if (!NodeVisible(c[0], c[1], c[2])) return;
      if (Cutouts.InCutouts(c[0], c[1], c[2], false)) ++cut;
    }
    if (cut == 4) return;
    for (const auto& c : n) SendNode(dObj, c[0], c[1], c[2]);
  };
  dObj.GBegin(scene_gl::QUADS);
  dObj.Normal3d(1, 0, 0);
  for (std::int32_t i = xstart; i < xnodes; ++i)
    for (std::int32_t j = ystart; j + 1 < ynodes; ++j)
      for (std::int32_t k = zstart; k + 1 < znodes; ++k) cell({{i, j, k}, {i, j, k + 1}, {i, j + 1, k + 1}, {i, j + 1, k}});
  dObj.Normal3d(0, 0, 1);
  for (std::int32_t j = ystart; j < ynodes; ++j)
    for (std::int32_t i = xstart; i + 1 < xnodes; ++i)
      for (std::int32_t k = zstart; k + 1 < znodes; ++k) cell({{i, j, k}, {i + 1, j, k}, {i + 1, j, k + 1}, {i, j, k + 1}});
  dObj.Normal3d(0, 1, 0);
  for (std::int32_t k = zstart; k < znodes; ++k)
    for (std::int32_t i = xstart; i + 1 < xnodes; ++i)
      for (std::int32_t j = ystart; j + 1 < ynodes; ++j) cell({{i, j, k}, {i + 1, j, k}, {i + 1, j + 1, k}, {i, j + 1, k}});
  dObj.GEnd();
}

void T3DSolidModel::DrawWireFrame(TDrawBase& dObj) const {
  dObj.LineWidth(LineWidth);
  dObj.GBegin(scene_gl::LINES);
  // A segment needs both ends visible and uncut, which is stricter than DrawNodePlanes, where
  // partly cut cells stay. The loops below stop one node early on the axis they follow, so the far
  // end exists.
  const auto segment = [&](std::int32_t i0, std::int32_t j0, std::int32_t k0, std::int32_t i1, std::int32_t j1,
                           std::int32_t k1) {
    if (!NodeVisible(i0, j0, k0) || !NodeVisible(i1, j1, k1)) return;
    if (Cutouts.InCutouts(i0, j0, k0, false) || Cutouts.InCutouts(i1, j1, k1, false)) return;
    SendNode(dObj, i0, j0, k0);
    SendNode(dObj, i1, j1, k1);
  };
  for (std::int32_t i = xstart; i < xnodes; ++i)
    for (std::int32_t j = ystart; j < ynodes; ++j)
      for (std::int32_t k = zstart; k + 1 < znodes; ++k) segment(i, j, k, i, j, k + 1);
  for (std::int32_t i = xstart; i < xnodes; ++i)
    for (std::int32_t k = zstart; k < znodes; ++k)
      for (std::int32_t j = ystart; j + 1 < ynodes; ++j) segment(i, j, k, i, j + 1, k);
  for (std::int32_t j = ystart; j < ynodes; ++j)
    for (std::int32_t k = zstart; k < znodes; ++k)
      for (std::int32_t i = xstart; i + 1 < xnodes; ++i) segment(i, j, k, i + 1, j, k);
  dObj.GEnd();
}

void T3DSolidModel::PrepareReport(std::vector<std::string>& Text, std::int32_t dec) const {
  T3DBaseGrid::PrepareReport(Text, dec);
  Text.push_back("Minimum Z = " + Format_Text("%.*f", dec, zmin));
  Text.push_back("Maximum Z = " + Format_Text("%.*f", dec, zmax));
  Text.push_back("Z Nodes = " + std::to_string(znodes));
  Text.push_back("");
  // The grades are the limits of the data, not the display range gmin to gmax.
  Text.push_back("Minimum Grade = " + Format_Text("%.*f", dec, abs_gmin));
  Text.push_back("Maximum Grade = " + Format_Text("%.*f", dec, abs_gmax));
}

void T3DSolidModel::WriteChildElements(pugi::xml_node element) const {
  // Each child with data is written, checked or not; unlike WriteChildRecords, the checked state
  // is not passed on.
  if (!FParent) return;
  for (std::int32_t n = 0; n < FParent->Count(); ++n)
    if (const T3DBase* child = FParent->Child(n)->Data()) child->XMLWrite(element);
}

void T3DSolidModel::WriteChildRecords(std::ostream& F, std::int32_t level) const {
  if (!FParent) return;
  for (std::int32_t n = 0; n < FParent->Count(); ++n) {
    const TSceneTreeItem* child = FParent->Child(n);
    if (child->Data()) child->Data()->Write(F, level + 1, child->Checked);
  }
}

void T3DSolidModel::XMLWrite(pugi::xml_node PXNode) const {
  pugi::xml_node element = XMLWriteHead(PXNode, "MODEL3D");
  if (Embedded) {
    WriteEmbeddedModel(element);
  } else {
    XMLWriteText(element, "GRID_NAME", File_Name_Only(ModelName));
    WriteModelHeader(element);
  }
  XMLWriteModelType(element, ModelType, LineWidth, PtSize);
  XMLWriteColorScheme(element, ColorType, ColorTabName, &ColorTable, 1, ValueInterval, MaxColor, MidColor, MinColor,
                      gmax, gmin, FillColor);
  XMLWriteEnabledChild(element, "SMOOTH_FILL", SmoothFill);
  XMLWriteFilter(element, Filter, MaxFilter, MinFilter);
  XMLWriteFloat(element, "TRANSPARENCY", FTransparency);
  XMLWriteEnabledChild(element, "MODEL_OUTLINE", Outline);
  WriteChildElements(element);
}

bool T3DSolidModel::ReadSolidChildren(pugi::xml_node PXNode) {
  bool result = true;
  for (pugi::xml_node child : PXNode.children()) {
    if (child.type() != pugi::node_element) continue;
    if (XMLReadNameOrOffset(child)) continue;
    if (Scene_Name_Is(child, "MODEL_NAME")) {
      ModelName = child.child_value();
    } else if (Scene_Name_Is(child, "MODEL_TYPE")) {
      ModelType = XMLReadModelType(child, PtSize, LineWidth);
    } else if (XMLReadDisplaySetting(child)) {
      continue;
    } else if (Scene_Name_Is(child, "SLICE") && FParent) {
      // The tree item comes first because the slice is built on it. Once read, the slice belongs
      // to the item; if it cannot be read, the item is deleted so that no empty entry stays in the
      // tree.
      TSceneTreeItem* item = FParent->AddChild("");
      SetTreeItemCheckBox(*item, true);
      auto slice = std::make_unique<T3DSlice>(tdSlice, "", item, this);
      if (slice->XMLRead(child)) item->SetData(std::move(slice));
      else FParent->DeleteChild(item);
    } else if (Scene_Name_Is(child, "MODEL")) {
      Embedded = YNToBool(XMLReadAttributeText(child, "Embedded"));
      if (!Embedded) continue;
      for (pugi::xml_node part : child.children()) {
        // The header elements must stand before DATA, which is decoded at once with the counts and
        // spacings read so far.
        if (ReadLatticeChild(part)) continue;
        if (Scene_Name_Is(part, "DATA")) result = ReadEmbeddedModel(part);
      }
    }
  }
  return result;
}

bool T3DSolidModel::XMLRead(pugi::xml_node PXNode) {
  const bool base = T3DBaseGrid::XMLRead(PXNode);
  // An embedded model without X_NODES then fails the header check.
  xnodes = -1;
  const bool result = ReadSolidChildren(PXNode);
  // The colour scheme follows the embedded model in the element, so its
  // range is checked again once both are read: a display range that is not
  // valid takes the data's, and a null minimum a value just below the
  // maximum.
  if (Embedded && ModelLoaded) {
    // Written as a negation so that equal limits and NaN count as not valid too. With gmin and
    // gmax both 0 and data from 2 to 8, the range becomes 2 to 8.
    if (!(gmax > gmin)) {
      gmin = abs_gmin;
      gmax = abs_gmax;
    }
    if (Is_No_Data(gmin)) gmin = 0.99999999 * gmax;
    grange = gmax - gmin;
  }
  return base && result;
}

void T3DSolidModel::Write(std::ostream& F, std::int32_t level, bool checked) const {
  Scene_Record_Header(F, level, "MODEL3D", checked, ID);
  const std::string indent = IndentTabs(level);
  // The lines carry no names, so their order is part of the format and a new value must not be
  // slipped in between.
  for (const std::string& line :
       {Scene_Record_Name(ModelName), std::to_string(ModelType), std::to_string(ColorType),
        Scene_Record_Name(ColorTabName), Scene_Record_Real(gmin), Scene_Record_Real(gmax),
        Scene_Record_Flag(SmoothFill), Scene_Record_Flag(Filter), Scene_Record_Real(MinFilter),
        Scene_Record_Real(MaxFilter), RGBAFloatToText(FillColor), Scene_Record_Real(FTransparency),
        Scene_Record_Real(PtSize), Scene_Record_Real(LineWidth)})
    Write_Text_Line(F, indent + line);
  WriteChildRecords(F, level);
  Write_Text_Line(F, indent + "</MODEL3D>");
}

// --- True-colour model ------------------------------------------------------------

T3DColorModel::T3DColorModel(T3DKey AKey, const std::string& AnID, TSceneTreeItem* AParent)
    : T3DSolidModel(AKey, AnID, AParent) {}

void T3DColorModel::ReadModel() {
  if (ModelLoaded || !LoadModelValues(false, "load_model failed")) return;
  // Packed colours: the value range is that of the colours, not the data's.
  gmin = abs_gmin = 0;
  gmax = abs_gmax = 16777215;
  ModelLoaded = true;
}

void T3DColorModel::UpdateGridColors() {
  // The colours come first, because GetVisibleVolume counts nodes by the alpha they have been
  // given.
  UpdateRGBColors(ColorFilter, Color3D(), Include, ToleranceRange);
  FVolume = GetVisibleVolume();
}

void T3DColorModel::Write(std::ostream&, std::int32_t, bool) const {}

double T3DColorModel::GetVisibleVolume() const {
  const TNxMxLArray& values = *Model;
  if (values.Empty()) return 0;
  // An alpha of 1 out of 255 is about 0.0039, well above 1E-7, so in effect just an alpha of 0 is
  // left out, along with the nulls.
  std::int64_t count = 0;
  for (std::int32_t i = 0; i < values.XCount(); ++i)
    for (std::int32_t j = 0; j < values.YCount(); ++j)
      for (std::int32_t k = 0; k < values.ZCount(); ++k)
        if (Colors.Alpha(i, j, k) / 255.0 > 1E-7 && !Is_No_Data(values(i, j, k))) ++count;
  return static_cast<double>(count) * xspacing * yspacing * zspacing;
}

bool T3DColorModel::XMLRead(pugi::xml_node PXNode) {
  // The base class handles the shared elements in its own run over the children. Its result is not
  // passed on, so this method returns true even when the model has no values.
  T3DSolidModel::XMLRead(PXNode);
  // Set before the loop, as afterwards the default would overwrite whatever the filter child had
  // read.
  ToleranceRange = 10;
  for (pugi::xml_node child : PXNode.children()) {
    if (XMLReadColorFilterChild(child)) continue;
    if (Scene_Name_Is(child, "COLOR_SLICE") && FParent) {
      TSceneTreeItem* item = FParent->AddChild("");
      SetTreeItemCheckBox(*item, true);
      auto slice = std::make_unique<T3DColorSlice>(tdColorSlice, "", item, this);
      if (slice->XMLRead(child)) item->SetData(std::move(slice));
      else FParent->DeleteChild(item);
    }
  }
  return true;
}

// No colour scheme is written, since the colours are the node values themselves; the colour filter
// is written in its place.
void T3DColorModel::XMLWrite(pugi::xml_node PXNode) const {
  pugi::xml_node element = XMLWriteHead(PXNode, "COLOR3D");
  if (Embedded) WriteEmbeddedModel(element);
  else WriteModelHeader(element);
  XMLWriteText(element, "MODEL_NAME", File_Name_Only(ModelName));
  XMLWriteModelType(element, ModelType, LineWidth, PtSize);
  XMLWriteEnabledChild(element, "SMOOTH_FILL", SmoothFill);
  XMLWriteColorFilterChild(element);
  XMLWriteFloat(element, "TRANSPARENCY", FTransparency);
  XMLWriteEnabledChild(element, "MODEL_OUTLINE", Outline);
  WriteChildElements(element);
}
