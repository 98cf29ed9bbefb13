#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>

#include "core/records.h"
#include "plot2d/ov_writer.h"

class TLattice_Triangles;

// The triangles of a colour fill: a list of records, or the network of a
// grid's cells cut at their centres made on demand from the grid's nodes
// (TLattice_Triangles), which a large map's fill is. Read by index or in
// runs, the two give the same records; whatever changes the triangles
// (clipping, moving, converting coordinates) turns a network into a list
// first (Edit).
class TFill_Triangles : public TOVTriangleSource {
 public:
  TFill_Triangles() = default;
  TFill_Triangles(TTriangleArray list) : m_list(std::move(list)) {}  // NOLINT: a list is a fill's triangles
  explicit TFill_Triangles(std::shared_ptr<const TLattice_Triangles> lattice);

  std::size_t size() const;
  bool empty() const { return size() == 0; }
  triangle_item_type operator[](std::size_t k) const;
  std::size_t Count() const override { return size(); }
  void Copy(std::size_t first, std::size_t count, triangle_item_type* out) const override;
  // A network's records are made on up to `threads` threads when written;
  // a list's are copied on one.
  void Set_Copy_Threads(std::int32_t threads) { m_copy_threads = std::max(threads, 1); }
  std::int32_t Copy_Threads() const override { return m_lattice ? m_copy_threads : 1; }

  // The records in memory, or nullptr when they are made on demand.
  const triangle_item_type* data() const { return m_lattice ? nullptr : m_list.data(); }
  const TLattice_Triangles* Lattice() const { return m_lattice.get(); }
  // The list to change: a network is made into one first.
  TTriangleArray& Edit();
  void clear();

  // Reading through the triangles in order, a record at a time.
  class const_iterator {
   public:
    using iterator_category = std::input_iterator_tag;
    using value_type = triangle_item_type;
    using difference_type = std::ptrdiff_t;
    using pointer = const triangle_item_type*;
    using reference = triangle_item_type;
    const_iterator(const TFill_Triangles* owner, std::size_t k) : m_owner(owner), m_k(k) {}
    triangle_item_type operator*() const { return (*m_owner)[m_k]; }
    const_iterator& operator++() {
      ++m_k;
      return *this;
    }
    bool operator==(const const_iterator& other) const { return m_k == other.m_k; }
    bool operator!=(const const_iterator& other) const { return m_k != other.m_k; }

   private:
    const TFill_Triangles* m_owner;
    std::size_t m_k;
  };
  const_iterator begin() const { return const_iterator(this, 0); }
  const_iterator end() const { return const_iterator(this, size()); }

 private:
  TTriangleArray m_list;
  std::shared_ptr<const TLattice_Triangles> m_lattice;
  std::int32_t m_copy_threads = 1;
};
