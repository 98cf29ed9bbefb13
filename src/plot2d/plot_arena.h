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
  // The first block is an ordinary one, as most documents hold a few items.
  // A document that outgrows it is a large plot, and its further blocks
  // are large blocks in huge pages: filling ten megabytes of vertices
  // through 4 KB pages costs a fault per page, more than writing them.
  static constexpr std::size_t Block_Size = 1 << 20;
  static constexpr std::size_t Large_Block_Size = std::size_t(4) << 20;

  struct TBlock_Free {
    bool large = false;
    void operator()(std::byte* block) const noexcept;
  };
  std::vector<std::unique_ptr<std::byte[], TBlock_Free>> m_blocks;
  std::byte* m_next = nullptr;
  std::size_t m_left = 0;
  std::size_t m_used = 0;
};
