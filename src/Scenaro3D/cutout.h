#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Scenaro3D/scene_base.h"
#include "Scenaro3D/scene_xml_values.h"

class T3DBaseGrid;

// True when the block cuts nothing whatever its corner: a range whose upper
// bound lies below its lower one on any axis (a new, unset cutout).
bool Cutout_Box_Empty(const TCutout& cut);

// A cutout removes a box-shaped corner block from a grid or block model so
// that the inside can be seen. It is a scene object of its own, a child item
// of its grid's tree item, switched on and off by that item's check box.
//
// Every quadrant (0 low x and y, 1 high x low y, 2 high x and y, 3 low x
// high y) cuts the nodes xmin <= x <= xmax, ymin <= y <= ymax and
// zmin <= z <= zmax; the quadrant places the block's corner for the outline
// and the editor. Level 0: the block reaches the top of the model; 1: the
// bottom.
class T3DCutout : public T3DBase {
 public:
  TCutout fCutout;
  T3DBaseGrid* ModelParent = nullptr;

  // Quadrant 0, level 1, an empty box (minima 999999, maxima -999999).
  T3DCutout(T3DKey AKey, const std::string& AnID, TSceneTreeItem* AParent);
  // Leaves its grid's cutout list.
  ~T3DCutout() override;

  TCutout& Cutout() { return fCutout; }
  const TCutout& Cutout() const { return fCutout; }

  // True when the item is checked, the box is not empty on any axis and the
  // node lies in the quadrant's ranges. `grid` has no effect.
  bool InCutout(std::int32_t x, std::int32_t y, std::int32_t z, bool grid) const;

  void Draw(TDrawBase& dObj, bool Fast, TScenePass DrawMode) override;
  // Enabled, OFFSET, NAME and the eight bound attributes; the reader raises
  // "Invalid cutout parameters" for inverted bounds.
  bool XMLRead(pugi::xml_node PXNode) override;
  void XMLWrite(pugi::xml_node PXNode) const override;
};

// The grid's cutouts; it does not own them (their tree items do).
class T3DCutoutList {
 public:
  std::int32_t Count() const { return static_cast<std::int32_t>(m_items.size()); }
  T3DCutout* Items(std::int32_t index) const { return m_items[static_cast<std::size_t>(index)]; }
  void SetItems(std::int32_t index, T3DCutout* cutout) { m_items[static_cast<std::size_t>(index)] = cutout; }
  void Add(T3DCutout* cutout) { m_items.push_back(cutout); }
  void Remove(T3DCutout* cutout);
  // Any cutout of the list (tried in order) cuts the node.
  bool InCutouts(std::int32_t x, std::int32_t y, std::int32_t z, bool grid) const;

 private:
  std::vector<T3DCutout*> m_items;
};

// The wire box around a grid or model, notched at each enabled cutout:
// black lines of width 1, set on the screen only, one line batch through the
// target.
void DrawModelOutline(const T3DBaseGrid& grid, TDrawBase& dObj);

// The segments of that outline in model axes (x, y, z up), each as two
// points; what DrawModelOutline sends.
struct TOutlineSegment {
  double a[3];
  double b[3];
};
std::vector<TOutlineSegment> Model_Outline_Segments(const T3DBaseGrid& grid);

// The 28-byte record copied cutouts travel in between viewers: corner and
// level bytes, two zero bytes, then the six bounds as little-endian signed
// 32-bit integers (xmin, xmax, ymin, ymax, zmin, zmax).
constexpr std::size_t Cutout_Record_Size = 28;
std::array<std::uint8_t, Cutout_Record_Size> Cutout_To_Bytes(const TCutout& cut);
// False (cut unchanged) when fewer than 28 bytes are given.
bool Cutout_From_Bytes(const std::uint8_t* bytes, std::size_t count, TCutout& cut);
