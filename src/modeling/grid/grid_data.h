#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/large_buffers.h"

// The node block of a grid: X columns of Y values in one contiguous array,
// column after column, so that data[x][y] is element x * Y + y. This is also
// the byte order of the grid file's payload, which is therefore the raw
// memory of the block on a little-endian machine.
template <typename T>
class TGridColumns {
 public:
  // Raises std::bad_alloc or std::length_error when the block cannot be had.
  void Resize(std::int32_t columns, std::int32_t rows, T fill) {
    const std::size_t count = static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows);
    m_values.assign(count, fill);
    m_columns = columns;
    m_rows = rows;
  }
  // The same block with its values left unset, for a caller that writes
  // every one of them next.
  void Resize_Unset(std::int32_t columns, std::int32_t rows) {
    const std::size_t count = static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows);
    m_values.clear();
    m_values.resize(count);
    m_columns = columns;
    m_rows = rows;
  }
  void Clear() {
    m_values.clear();
    m_values.shrink_to_fit();
    m_columns = m_rows = 0;
  }
  bool Empty() const { return m_values.empty(); }
  std::int32_t Columns() const { return m_columns; }
  std::int32_t Rows() const { return m_rows; }
  T* operator[](std::int32_t x) { return m_values.data() + static_cast<std::size_t>(x) * m_rows; }
  const T* operator[](std::int32_t x) const { return m_values.data() + static_cast<std::size_t>(x) * m_rows; }
  std::span<T> Column(std::int32_t x) { return {(*this)[x], static_cast<std::size_t>(m_rows)}; }
  std::span<const T> Column(std::int32_t x) const { return {(*this)[x], static_cast<std::size_t>(m_rows)}; }
  T* Data() { return m_values.data(); }
  const T* Data() const { return m_values.data(); }
  std::size_t Size() const { return m_values.size(); }

 private:
  // A large block takes huge pages: filled page by page it would cost a
  // fault per 4 KB on the one thread that fills it.
  std::vector<T, platform::TUninitialised_Allocator<T>> m_values;
  std::int32_t m_columns = 0;
  std::int32_t m_rows = 0;
};

using TGridData = TGridColumns<double>;
using TGridBooleanData = TGridColumns<std::uint8_t>;
