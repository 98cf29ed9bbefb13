#pragma once

#include <cstddef>
#include <memory>
#include <vector>

// The memory the items of a plot document live in: items and their vertex
// blocks are carved one after the other out of large blocks, so that a plot
// of a million items costs a few hundred allocations instead of millions,
// and neighbouring items lie next to each other in memory. Nothing is given
// back until the arena itself goes; the document runs the items'
// destructors. Documents that take over another document's items keep that
// document's arena alive with them (it is shared).
class TPlotArena {
 public:
  TPlotArena() = default;
  TPlotArena(const TPlotArena&) = delete;
  TPlotArena& operator=(const TPlotArena&) = delete;

  void* Allocate(std::size_t bytes, std::size_t alignment);
  // Bytes handed out so far.
  std::size_t Used() const { return m_used; }

 private:
  static constexpr std::size_t Block_Size = 1 << 20;

  std::vector<std::unique_ptr<std::byte[]>> m_blocks;
  std::byte* m_next = nullptr;
  std::size_t m_left = 0;
  std::size_t m_used = 0;
};
