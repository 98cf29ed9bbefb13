#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/large_buffers.h"

// The node block of a block model: X_Nodes x Y_Nodes x Z_Nodes values in one
// contiguous array, x outermost and z innermost, so that lattice[x][y][z]
// is element (x * Y_Nodes + y) * Z_Nodes + z and each (x, y) column holds its
// z values side by side. A block of a megabyte or more takes huge pages:
// filling fresh memory 4 KB page by page costs more than the fill itself.
template <typename T>
class TSolidLattice {
 public:
  class TPlane {
   public:
    TPlane(T* first, std::int32_t z_nodes) : m_first(first), m_z_nodes(z_nodes) {}
    T* operator[](std::int32_t y) const { return m_first + static_cast<std::size_t>(y) * m_z_nodes; }

   private:
    T* m_first;
    std::int32_t m_z_nodes;
  };
  class TConstPlane {
   public:
    TConstPlane(const T* first, std::int32_t z_nodes) : m_first(first), m_z_nodes(z_nodes) {}
    const T* operator[](std::int32_t y) const { return m_first + static_cast<std::size_t>(y) * m_z_nodes; }

   private:
    const T* m_first;
    std::int32_t m_z_nodes;
  };

  // Raises std::bad_alloc or std::length_error when the block cannot be had.
  void Resize(std::int32_t x_nodes, std::int32_t y_nodes, std::int32_t z_nodes, T fill) {
    m_values.assign(
        static_cast<std::size_t>(x_nodes) * static_cast<std::size_t>(y_nodes) * static_cast<std::size_t>(z_nodes),
        fill);
    m_x = x_nodes;
    m_y = y_nodes;
    m_z = z_nodes;
  }
  // Sizes the block for a reader that then writes every node itself: the
  // values are left as the memory holds them, since filling the block first
  // would touch every page once more for nothing.
  void Resize_For_Overwrite(std::int32_t x_nodes, std::int32_t y_nodes, std::int32_t z_nodes) {
    m_values.resize(static_cast<std::size_t>(x_nodes) * static_cast<std::size_t>(y_nodes) *
                    static_cast<std::size_t>(z_nodes));
    m_x = x_nodes;
    m_y = y_nodes;
    m_z = z_nodes;
  }
  void Clear() {
    m_values.clear();
    m_values.shrink_to_fit();
    m_x = m_y = m_z = 0;
  }
  bool Empty() const { return m_values.empty(); }
  std::int32_t X_Nodes() const { return m_x; }
  std::int32_t Y_Nodes() const { return m_y; }
  std::int32_t Z_Nodes() const { return m_z; }
  TPlane operator[](std::int32_t x) { return {m_values.data() + static_cast<std::size_t>(x) * m_y * m_z, m_z}; }
  TConstPlane operator[](std::int32_t x) const {
    return {m_values.data() + static_cast<std::size_t>(x) * m_y * m_z, m_z};
  }
  T* Data() { return m_values.data(); }
  const T* Data() const { return m_values.data(); }
  std::size_t Size() const { return m_values.size(); }

 private:
  std::vector<T, platform::TUninitialised_Allocator<T>> m_values;
  std::int32_t m_x = 0;
  std::int32_t m_y = 0;
  std::int32_t m_z = 0;
};
