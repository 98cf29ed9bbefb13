#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/large_buffers.h"

// The cells of one datasheet column, kept compact so that a sheet of a
// million rows and a few dozen columns fits comfortably in memory: one
// 8-byte word per cell and no allocation per cell.
//
// A word's low byte says where the text lies. 0 to 7: that many bytes of
// text held in the word's other seven bytes (most numbers and flags fit);
// 0xFF: the text lies in the column's pool at the offset held in the upper
// seven bytes, as a 4-byte length followed by the bytes. Replaced pool texts
// are left behind until they outweigh the live ones, then the pool is
// rebuilt. Rows move by moving words only. Words are stored only up to the
// last cell ever written, so the many empty columns of a wide sheet and the
// empty rows at its end cost nothing.
class TCellColumn {
 public:
  std::int32_t Count() const { return m_count; }
  // New cells are empty; a smaller count drops cells from the end.
  void Resize(std::int32_t count);

  // Valid until the next change of this column.
  std::string_view Get(std::int32_t index) const;
  bool Is_Empty(std::int32_t index) const {
    return static_cast<std::size_t>(index) >= m_cells.size() || m_cells[static_cast<std::size_t>(index)] == 0;
  }
  // The cells from this index on are empty.
  std::int32_t Stored_Count() const { return static_cast<std::int32_t>(m_cells.size()); }
  // Room for `count` stored cells and `pool_bytes` of long texts, for a
  // column about to be filled row by row.
  void Reserve(std::int32_t count, std::size_t pool_bytes);
  void Set(std::int32_t index, std::string_view text);
  void Clear_Cell(std::int32_t index) { Set(index, {}); }
  // Every cell from `first` to the end empty.
  void Clear_From(std::int32_t first);

  // `count` empty cells inserted before `index`; cells removed from `index`.
  void Insert(std::int32_t index, std::int32_t count);
  void Erase(std::int32_t index, std::int32_t count);
  // Cell first + k takes the cell that stood at first + order[k].
  void Reorder(std::int32_t first, const std::vector<std::int32_t>& order);

 private:
  static constexpr std::uint64_t Pooled = 0xFF;
  void Drop(std::uint64_t word);
  void Compact_Pool();

  // A column of a large sheet grows into huge pages, without clearing the
  // room it is about to write: fresh memory taken 4 KB at a time costs more
  // than reading the cells.
  template <typename T>
  using TStore = std::vector<T, platform::TUninitialised_Allocator<T>>;
  std::int32_t m_count = 0;
  TStore<std::uint64_t> m_cells;
  TStore<char> m_pool;
  std::size_t m_dead_bytes = 0;
};
