/*
 * Serves a fill's triangles from one of two stores: the lattice while its pointer is set, the list
 * otherwise. Each reader therefore tests the pointer first, and resetting it is what makes the
 * list current.
 */
#include "plot2d/fill_triangles.h"

#include <algorithm>

#include "plot2d/lattice_triangles.h"

TFill_Triangles::TFill_Triangles(std::shared_ptr<const TLattice_Triangles> lattice) : m_lattice(std::move(lattice)) {}

std::size_t TFill_Triangles::size() const { return m_lattice ? m_lattice->Size() : m_list.size(); }

triangle_item_type TFill_Triangles::operator[](std::size_t k) const {
  return m_lattice ? m_lattice->At(k) : m_list[k];
}

void TFill_Triangles::Copy(std::size_t first, std::size_t count, triangle_item_type* out) const {
  if (m_lattice)
    m_lattice->Copy(first, count, out);
  else
    std::copy_n(m_list.begin() + static_cast<std::ptrdiff_t>(first), count, out);
}

TTriangleArray& TFill_Triangles::Edit() {
  if (m_lattice) {
    // The list is filled before the lattice is released, because its records come from there.
    TTriangleArray list(m_lattice->Size());
    m_lattice->Copy(0, list.size(), list.data());
    m_list = std::move(list);
    m_lattice.reset();
  }
  return m_list;
}

void TFill_Triangles::clear() {
  m_lattice.reset();
  m_list.clear();
}
