#include "plot2d/plot_arena.h"

#include <cstdint>

#include "platform/large_buffers.h"

void TPlotArena::TBlock_Free::operator()(std::byte* block) const noexcept {
  if (large)
    platform::Free_Large_Block(block);
  else
    delete[] block;
}

void* TPlotArena::Allocate(std::size_t bytes, std::size_t alignment) {
  auto aligned = [&](std::byte* p) {
    const auto address = reinterpret_cast<std::uintptr_t>(p);
    return static_cast<std::size_t>((alignment - address % alignment) % alignment);
  };
  std::size_t padding = m_next ? aligned(m_next) : 0;
  if (!m_next || padding + bytes > m_left) {
    // Large requests get a block of their own so that the current block
    // keeps its free space.
    const std::size_t block_size = m_blocks.empty() ? Block_Size : Large_Block_Size;
    const bool own = bytes + alignment > block_size / 4;
    const std::size_t size = own ? bytes + alignment : block_size;
    std::unique_ptr<std::byte[], TBlock_Free> fresh;
    if (size >= platform::Large_Block_Bytes)
      fresh = {static_cast<std::byte*>(platform::Allocate_Large_Block(size)), TBlock_Free{true}};
    else
      fresh = {new std::byte[size], TBlock_Free{false}};
    m_blocks.push_back(std::move(fresh));
    std::byte* block = m_blocks.back().get();
    if (own) {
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
