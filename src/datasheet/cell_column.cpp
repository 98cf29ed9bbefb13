/*
 * Packs each cell's text into one 64-bit word, or into a shared character pool that the word
 * points to. Set writes both stores, Get decodes a word into a view, and row moves touch words
 * alone. Whenever a word is overwritten or removed, Drop first adds its pool text to m_dead_bytes,
 * and Set uses that sum to decide when Compact_Pool rebuilds the pool. An index past the stored
 * words is an empty cell, not an error.
 */
#include "datasheet/cell_column.h"

#include <algorithm>
#include <cstring>

namespace {

// Copied out with memcpy because a length may start at any byte of the pool, so it need not be
// aligned for a direct 32-bit read.
std::uint32_t pooled_length(const char* pool, std::uint64_t offset) {
  std::uint32_t length = 0;
  std::memcpy(&length, pool + offset, sizeof length);
  return length;
}

// Room of half a megabyte and more is taken as a large block, which lies
// in huge pages: the column of a sheet of 100,000 rows is faulted in a few
// times instead of some two hundred.
template <typename T>
std::size_t room_for(std::size_t count) {
  const std::size_t bytes = count * sizeof(T);
  // Only sizes from half a block up to a whole one are rounded up. With a block of 1 MB, 100,000
  // words of 8 bytes (800,000 bytes) become room for 131,072 words.
  if (bytes < platform::Large_Block_Bytes / 2 || bytes >= platform::Large_Block_Bytes) return count;
  return platform::Large_Block_Bytes / sizeof(T);
}

}  // namespace

void TCellColumn::Reserve(std::int32_t count, std::size_t pool_bytes) {
  if (count > 0) m_cells.reserve(room_for<std::uint64_t>(static_cast<std::size_t>(count)));
  m_pool.reserve(room_for<char>(pool_bytes));
}

void TCellColumn::Resize(std::int32_t count) {
  // Growing changes the count alone; no words are stored for the new cells.
  m_count = std::max(count, 0);
  if (m_cells.size() > static_cast<std::size_t>(m_count)) {
    for (std::size_t k = static_cast<std::size_t>(m_count); k < m_cells.size(); ++k) Drop(m_cells[k]);
    m_cells.resize(static_cast<std::size_t>(m_count));
  }
  if (m_cells.empty()) {
    m_pool.clear();
    m_dead_bytes = 0;
  }
}

std::string_view TCellColumn::Get(std::int32_t index) const {
  // The cast turns a negative index into a huge number, so this one test covers both ends.
  if (static_cast<std::size_t>(index) >= m_cells.size()) return {};
  const std::uint64_t& word = m_cells[static_cast<std::size_t>(index)];
  const std::uint64_t tag = word & 0xFF;
  // The tag of a short text is its length. The view points into the stored word itself, just past
  // the low byte, so word has to be a reference: a view into a local copy would dangle.
  if (tag != Pooled) return std::string_view(reinterpret_cast<const char*>(&word) + 1, tag);
  const std::uint64_t offset = word >> 8;
  return std::string_view(m_pool.data() + offset + 4, pooled_length(m_pool.data(), offset));
}

// Only counts. The caller must replace or remove the word afterwards, or the same text would be
// counted dead twice.
void TCellColumn::Drop(std::uint64_t word) {
  if ((word & 0xFF) == Pooled) m_dead_bytes += 4 + pooled_length(m_pool.data(), word >> 8);
}

void TCellColumn::Set(std::int32_t index, std::string_view text) {
  // A text taken from this column itself must survive its storage growing.
  const auto* cells = reinterpret_cast<const char*>(m_cells.data());
  const bool own_pool = !m_pool.empty() && text.data() >= m_pool.data() && text.data() < m_pool.data() + m_pool.size();
  const bool own_cell = !m_cells.empty() && text.data() >= cells && text.data() < cells + m_cells.size() * 8;
  if (own_pool || own_cell) {
    // The copy lies outside both stores, so the nested call passes this test and goes on to write.
    const std::string copy(text);
    Set(index, copy);
    return;
  }
  if (static_cast<std::size_t>(index) >= m_cells.size()) {
    if (text.empty()) return;
    if (static_cast<std::size_t>(index) == m_cells.size())
      m_cells.push_back(0);
    else
      m_cells.resize(static_cast<std::size_t>(index) + 1, 0);
  }
  std::uint64_t& word = m_cells[static_cast<std::size_t>(index)];
  Drop(word);
  // "12.5" gives tag 4 followed by its four bytes. The unused bytes stay zero, so an empty text
  // packs to the word 0, which Is_Empty tests for.
  if (text.size() <= 7) {
    std::uint64_t packed = text.size();
    std::memcpy(reinterpret_cast<char*>(&packed) + 1, text.data(), text.size());
    word = packed;
  } else {
    const std::uint64_t offset = m_pool.size();
    const auto length = static_cast<std::uint32_t>(text.size());
    m_pool.resize(m_pool.size() + 4 + text.size());
    std::memcpy(m_pool.data() + offset, &length, 4);
    std::memcpy(m_pool.data() + offset + 4, text.data(), text.size());
    // A text placed at pool offset 300 gets the word 300 * 256 + 255 = 77055.
    word = offset << 8 | Pooled;
  }
  // Both limits must be passed: with 1.6 MB dead, a pool of 3 MB is rebuilt and one of 4 MB is
  // not.
  if (m_dead_bytes > 1 << 20 && m_dead_bytes * 2 > m_pool.size()) Compact_Pool();
}

void TCellColumn::Clear_From(std::int32_t first) {
  const auto keep = static_cast<std::size_t>(std::max(first, 0));
  if (keep >= m_cells.size()) return;
  for (std::size_t k = keep; k < m_cells.size(); ++k) Drop(m_cells[k]);
  m_cells.resize(keep);
}

void TCellColumn::Insert(std::int32_t index, std::int32_t count) {
  if (count <= 0) return;
  m_count += count;
  if (static_cast<std::size_t>(index) < m_cells.size())
    m_cells.insert(m_cells.begin() + index, static_cast<std::size_t>(count), 0);
}

void TCellColumn::Erase(std::int32_t index, std::int32_t count) {
  if (count <= 0) return;
  m_count -= count;
  if (static_cast<std::size_t>(index) >= m_cells.size()) return;
  const auto end = std::min(m_cells.size(), static_cast<std::size_t>(index) + static_cast<std::size_t>(count));
  for (std::size_t k = static_cast<std::size_t>(index); k < end; ++k) Drop(m_cells[k]);
  m_cells.erase(m_cells.begin() + index, m_cells.begin() + static_cast<std::ptrdiff_t>(end));
}

void TCellColumn::Reorder(std::int32_t first, const std::vector<std::int32_t>& order) {
  if (static_cast<std::size_t>(first) >= m_cells.size()) return;
  const std::size_t end = static_cast<std::size_t>(first) + order.size();
  // Rows past the stored words can be part of the order, so they are first given empty words to
  // move.
  if (m_cells.size() < end) m_cells.resize(end, 0);
  std::vector<std::uint64_t> moved(order.size());
  // Order entries count from first and must not repeat: two words sharing one pool text would both
  // count it dead when dropped.
  for (std::size_t k = 0; k < order.size(); ++k) moved[k] = m_cells[static_cast<std::size_t>(first + order[k])];
  std::copy(moved.begin(), moved.end(), m_cells.begin() + first);
}

void TCellColumn::Compact_Pool() {
  TStore<char> pool;
  pool.reserve(m_pool.size() - m_dead_bytes);
  for (std::uint64_t& word : m_cells) {
    if ((word & 0xFF) != Pooled) continue;
    const std::uint64_t offset = word >> 8;
    const std::uint32_t length = pooled_length(m_pool.data(), offset);
    const std::uint64_t moved_to = pool.size();
    pool.insert(pool.end(), m_pool.begin() + static_cast<std::ptrdiff_t>(offset),
                m_pool.begin() + static_cast<std::ptrdiff_t>(offset + 4 + length));
    word = moved_to << 8 | Pooled;
  }
  m_pool.swap(pool);
  m_dead_bytes = 0;
}
