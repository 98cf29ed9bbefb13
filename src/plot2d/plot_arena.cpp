#include "plot2d/plot_arena.h"

#include <cstdint>

void* TPlotArena::Allocate(std::size_t bytes, std::size_t alignment) {
  auto aligned = [&](std::byte* p) {
    const auto address = reinterpret_cast<std::uintptr_t>(p);
    return static_cast<std::size_t>((alignment - address % alignment) % alignment);
  };
  std::size_t padding = m_next ? aligned(m_next) : 0;
  if (!m_next || padding + bytes > m_left) {
    // Large requests get a block of their own so that the current block
    // keeps its free space.
    const std::size_t size = bytes + alignment > Block_Size / 4 ? bytes + alignment : Block_Size;
    m_blocks.push_back(std::make_unique_for_overwrite<std::byte[]>(size));
    std::byte* block = m_blocks.back().get();
    if (size != Block_Size) {
      m_used += bytes;
      return block + aligned(block);
    }
    m_next = block;
    m_left = size;
    padding = aligned(m_next);
  }
  std::byte* result = m_next + padding;
  m_next += padding + bytes;
  m_left -= padding + bytes;
  m_used += bytes;
  return result;
}
