#include "Scenaro3D/cutout.h"

#include <algorithm>
#include <cmath>

#include "Scenaro3D/base_grid.h"
#include "Scenaro3D/draw_base.h"

T3DCutout::T3DCutout(T3DKey AKey, const std::string& AnID, TSceneTreeItem* AParent) : T3DBase(AKey, AnID, AParent) {
  fCutout.Quadrant = 0;
  fCutout.Level = 1;
  fCutout.xmin = fCutout.ymin = fCutout.zmin = 999999;
  fCutout.xmax = fCutout.ymax = fCutout.zmax = -999999;
}

T3DCutout::~T3DCutout() {
  if (ModelParent) ModelParent->Cutouts.Remove(this);
}

bool Cutout_Box_Empty(const TCutout& c) {
  // Every range is closed at both ends, as the editor shows it: equal bounds
  // cut that one column, row or level (a surface grid's only level), and a
  // bound below its partner (as in a cutout never set) cuts nothing.
  return c.xmax < c.xmin || c.ymax < c.ymin || c.zmax < c.zmin;
}

bool T3DCutout::InCutout(std::int32_t x, std::int32_t y, std::int32_t z, bool) const {
  if (FParent && !FParent->Checked) return false;
  const TCutout& c = fCutout;
  if (Cutout_Box_Empty(c)) return false;
  // The cut-off node itself is removed in every corner: the editor labels
  // the cut at the far side of that node and stores it as the range's inner
  // bound, so a range open at that end would keep a column or row the user
  // was shown as gone.
  if (c.Quadrant > 3) return false;
  return c.xmin <= x && x <= c.xmax && c.ymin <= y && y <= c.ymax && c.zmin <= z && z <= c.zmax;
}

void T3DCutout::Draw(TDrawBase&, bool, TScenePass) {}

bool T3DCutout::XMLRead(pugi::xml_node PXNode) {
  T3DBase::XMLRead(PXNode);
  for (pugi::xml_node child : PXNode.children()) {
    if (Scene_Name_Is(child, "NAME")) {
      ID = child.child_value();
      if (FParent) FParent->Text = ID;
    } else if (Scene_Name_Is(child, "OFFSET")) {
      SetOffset(XMLReadFloat(child));
    }
  }
  FVisible = XMLReadEnabled(PXNode);
  XMLReadCutout(PXNode, fCutout);
  return true;
}

void T3DCutout::XMLWrite(pugi::xml_node PXNode) const {
  pugi::xml_node element = PXNode.append_child("CUTOUT");
  element.append_attribute("Enabled").set_value(BoolToYN(Checked()).c_str());
  XMLWriteFloat(element, "OFFSET", FOffset);
  XMLWriteText(element, "NAME", ID);
  XMLWriteCutout(element, fCutout);
}

void T3DCutoutList::Remove(T3DCutout* cutout) {
  m_items.erase(std::remove(m_items.begin(), m_items.end(), cutout), m_items.end());
}

bool T3DCutoutList::InCutouts(std::int32_t x, std::int32_t y, std::int32_t z, bool grid) const {
  for (const T3DCutout* cutout : m_items)
    if (cutout->InCutout(x, y, z, grid)) return true;
  return false;
}

namespace {

using TOutlinePoint = std::array<double, 3>;

// Removes from every axis-parallel segment the part that runs inside the
// closed block lo..hi (the notch), keeping what lies outside.
void outline_clip(std::vector<TOutlineSegment>& segments, const double lo[3], const double hi[3]) {
  constexpr double eps = 1E-9;
  std::vector<TOutlineSegment> kept;
  for (const TOutlineSegment& s : segments) {
    int axis = -1;
    for (int k = 0; k < 3; ++k)
      if (std::fabs(s.a[k] - s.b[k]) > eps) axis = k;
    bool inside_fixed = axis >= 0;
    for (int k = 0; k < 3 && inside_fixed; ++k)
      if (k != axis && (s.a[k] < lo[k] - eps || s.a[k] > hi[k] + eps)) inside_fixed = false;
    if (!inside_fixed) {
      kept.push_back(s);
      continue;
    }
    const double s0 = std::min(s.a[axis], s.b[axis]), s1 = std::max(s.a[axis], s.b[axis]);
    const double c0 = std::max(s0, lo[axis]), c1 = std::min(s1, hi[axis]);
    if (c1 - c0 <= eps) {
      kept.push_back(s);
      continue;
    }
    TOutlineSegment fragment = s;
    if (c0 - s0 > eps) {
      fragment.a[axis] = s0;
      fragment.b[axis] = c0;
      kept.push_back(fragment);
    }
    if (s1 - c1 > eps) {
      fragment.a[axis] = c1;
      fragment.b[axis] = s1;
      kept.push_back(fragment);
    }
  }
  segments.swap(kept);
}

void outline_add(std::vector<TOutlineSegment>& segments, const TOutlinePoint& a, const TOutlinePoint& b) {
  TOutlineSegment s{{a[0], a[1], a[2]}, {b[0], b[1], b[2]}};
  for (const TOutlineSegment& t : segments) {
    const bool same = std::equal(t.a, t.a + 3, s.a) && std::equal(t.b, t.b + 3, s.b);
    const bool reversed = std::equal(t.a, t.a + 3, s.b) && std::equal(t.b, t.b + 3, s.a);
    if (same || reversed) return;
  }
  segments.push_back(s);
}

}  // namespace

std::vector<TOutlineSegment> Model_Outline_Segments(const T3DBaseGrid& grid) {
  double box[6];
  bool flat = false;
  grid.OutlineBox(box, flat);
  const double X0 = box[0], X1 = box[1], Y0 = box[2], Y1 = box[3], Z0 = box[4], Z1 = box[5];
  std::vector<TOutlineSegment> segments;
  const auto rectangle = [&](double z) {
    outline_add(segments, {X0, Y0, z}, {X1, Y0, z});
    outline_add(segments, {X1, Y0, z}, {X1, Y1, z});
    outline_add(segments, {X1, Y1, z}, {X0, Y1, z});
    outline_add(segments, {X0, Y1, z}, {X0, Y0, z});
  };
  rectangle(Z0);
  if (!flat) {
    rectangle(Z1);
    outline_add(segments, {X0, Y0, Z0}, {X0, Y0, Z1});
    outline_add(segments, {X1, Y0, Z0}, {X1, Y0, Z1});
    outline_add(segments, {X1, Y1, Z0}, {X1, Y1, Z1});
    outline_add(segments, {X0, Y1, Z0}, {X0, Y1, Z1});
  }
  for (std::int32_t n = 0; n < grid.Cutouts.Count(); ++n) {
    const T3DCutout* cutout = grid.Cutouts.Items(n);
    if (cutout->FParent && !cutout->FParent->Checked) continue;
    const TCutout& c = cutout->Cutout();
    if (!flat && Cutout_Box_Empty(c)) continue;
    // The inner corner K of the notch, as node indexes of the box, where
    // what stays begins. A block model's box is widened by half a spacing,
    // so its index k is the lower face of the blocks of node k: the blocks
    // of the removed nodes end at max + 1 and begin at min. A surface's box
    // runs node to node and a cell needs all four of its nodes: what stays
    // ends at node min - 1 and begins at node max + 1.
    const bool faces = box[0] < grid.xmin;
    const std::int32_t low_side = faces ? 0 : 1;
    const bool from_bottom = flat || c.Level == 1;
    const bool high_x = c.Quadrant == 1 || c.Quadrant == 2;
    const bool high_y = c.Quadrant == 2 || c.Quadrant == 3;
    const double kx = high_x ? c.xmin - low_side : c.xmax + 1;
    const double ky = high_y ? c.ymin - low_side : c.ymax + 1;
    const double kz = from_bottom ? c.zmax + 1 : c.zmin;
    const double K[3] = {std::clamp(X0 + kx * grid.xspacing, X0, X1), std::clamp(Y0 + ky * grid.yspacing, Y0, Y1),
                         flat ? Z0 : std::clamp(Z0 + kz * grid.zspacing, Z0, Z1)};
    // The notch runs from the box corner of its quadrant to K.
    double lo[3], hi[3];
    lo[0] = high_x ? K[0] : X0;
    hi[0] = high_x ? X1 : K[0];
    lo[1] = high_y ? K[1] : Y0;
    hi[1] = high_y ? Y1 : K[1];
    if (flat) {
      lo[2] = hi[2] = Z0;
    } else if (from_bottom) {
      lo[2] = Z0;
      hi[2] = K[2];
    } else {
      lo[2] = K[2];
      hi[2] = Z1;
    }
    outline_clip(segments, lo, hi);
    const double ox = high_x ? X1 : X0, oy = high_y ? Y1 : Y0;
    if (flat) {
      outline_add(segments, {K[0], oy, Z0}, {K[0], K[1], Z0});
      outline_add(segments, {ox, K[1], Z0}, {K[0], K[1], Z0});
      continue;
    }
    const double oz = from_bottom ? Z0 : Z1;
    // The edges of the notch's three inner faces (x = K, y = K, z = K).
    const TOutlinePoint k{K[0], K[1], K[2]};
    outline_add(segments, {K[0], oy, oz}, {K[0], K[1], oz});
    outline_add(segments, {K[0], K[1], oz}, k);
    outline_add(segments, {K[0], oy, K[2]}, k);
    outline_add(segments, {K[0], oy, oz}, {K[0], oy, K[2]});
    outline_add(segments, {ox, K[1], oz}, {K[0], K[1], oz});
    outline_add(segments, {ox, K[1], K[2]}, k);
    outline_add(segments, {ox, K[1], oz}, {ox, K[1], K[2]});
    outline_add(segments, {ox, oy, K[2]}, {K[0], oy, K[2]});
    outline_add(segments, {ox, oy, K[2]}, {ox, K[1], K[2]});
  }
  return segments;
}

void DrawModelOutline(const T3DBaseGrid& grid, TDrawBase& dObj) {
  const std::vector<TOutlineSegment> segments = Model_Outline_Segments(grid);
  dObj.DirectLineWidth(1);
  dObj.DirectColor4f(0, 0, 0, 1);
  dObj.GBegin(scene_gl::LINES);
  for (const TOutlineSegment& s : segments) {
    dObj.Vertex3d(s.a[0], s.a[2], s.a[1]);
    dObj.Vertex3d(s.b[0], s.b[2], s.b[1]);
  }
  dObj.GEnd();
}

std::array<std::uint8_t, Cutout_Record_Size> Cutout_To_Bytes(const TCutout& cut) {
  std::array<std::uint8_t, Cutout_Record_Size> bytes{};
  bytes[0] = cut.Quadrant;
  bytes[1] = cut.Level;
  const std::int32_t bounds[6] = {cut.xmin, cut.xmax, cut.ymin, cut.ymax, cut.zmin, cut.zmax};
  for (std::size_t i = 0; i < 6; ++i) {
    const auto v = static_cast<std::uint32_t>(bounds[i]);
    for (std::size_t b = 0; b < 4; ++b) bytes[4 + 4 * i + b] = static_cast<std::uint8_t>(v >> (8 * b));
  }
  return bytes;
}

bool Cutout_From_Bytes(const std::uint8_t* bytes, std::size_t count, TCutout& cut) {
  if (!bytes || count < Cutout_Record_Size) return false;
  std::int32_t bounds[6];
  for (std::size_t i = 0; i < 6; ++i) {
    std::uint32_t v = 0;
    for (std::size_t b = 0; b < 4; ++b) v |= static_cast<std::uint32_t>(bytes[4 + 4 * i + b]) << (8 * b);
    bounds[i] = static_cast<std::int32_t>(v);
  }
  cut.Quadrant = bytes[0];
  cut.Level = bytes[1];
  cut.xmin = bounds[0];
  cut.xmax = bounds[1];
  cut.ymin = bounds[2];
  cut.ymax = bounds[3];
  cut.zmin = bounds[4];
  cut.zmax = bounds[5];
  return true;
}
