#include <gtest/gtest.h>
#include <malloc.h>
#include <sys/mman.h>

#include <cerrno>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "platform/large_buffers.h"

namespace {

using platform::Allocate_Large_Block;
using platform::Free_Large_Block;

constexpr std::size_t MB = std::size_t(1) << 20;

// A block given back is handed out again for a request of about its size,
// and not for one it would hold twice over; whatever block comes, all of it
// can be written and read back.
TEST(large_buffers, a_freed_large_block_serves_the_next_request_of_about_its_size) {
  auto* first = static_cast<unsigned char*>(Allocate_Large_Block(100 * MB));
  std::memset(first, 0x5A, 100 * MB);
  Free_Large_Block(first);
  auto* again = static_cast<unsigned char*>(Allocate_Large_Block(90 * MB));
  EXPECT_EQ(again, first);
  std::memset(again, 0xA5, 90 * MB);
  EXPECT_EQ(again[90 * MB - 1], 0xA5);
  Free_Large_Block(again);
  // Far smaller: a block of its own.
  auto* small = static_cast<unsigned char*>(Allocate_Large_Block(40 * MB));
  EXPECT_NE(small, first);
  small[0] = 1;
  small[40 * MB - 1] = 2;
  EXPECT_EQ(small[0] + small[40 * MB - 1], 3);
  // Larger: a block of its own too; the kept one is given back in its place.
  auto* larger = static_cast<unsigned char*>(Allocate_Large_Block(120 * MB));
  EXPECT_NE(larger, first);
  Free_Large_Block(small);
  Free_Large_Block(larger);
  EXPECT_EQ(Allocate_Large_Block(110 * MB), static_cast<void*>(larger));
  Free_Large_Block(larger);
}

// Blocks of up to a megabyte go two to a huge page: each can be written in
// full without touching the other, and a half given back is handed out
// again before another page is taken.
TEST(large_buffers, blocks_of_half_a_huge_page_share_one_and_are_reused) {
  auto* a = static_cast<unsigned char*>(Allocate_Large_Block(MB));
  auto* b = static_cast<unsigned char*>(Allocate_Large_Block(MB / 2));
  const auto address = [](const void* p) { return reinterpret_cast<std::uintptr_t>(p); };
  ASSERT_EQ(address(a) / (2 * MB), address(b) / (2 * MB));
  EXPECT_EQ(address(a) % MB, 0u);
  EXPECT_EQ(address(b) % MB, 0u);
  std::memset(a, 0x11, MB);
  std::memset(b, 0x22, MB);
  EXPECT_EQ(a[0], 0x11);
  EXPECT_EQ(a[MB - 1], 0x11);
  EXPECT_EQ(b[0], 0x22);
  Free_Large_Block(a);
  EXPECT_EQ(Allocate_Large_Block(MB - 1), static_cast<void*>(a));
  // Over half a page: a block of its own, on a huge-page boundary.
  auto* whole = static_cast<unsigned char*>(Allocate_Large_Block(MB + 1));
  EXPECT_EQ(address(whole) % (2 * MB), 0u);
  EXPECT_NE(address(whole) / (2 * MB), address(a) / (2 * MB));
  std::memset(whole, 0x33, MB + 1);
  EXPECT_EQ(b[MB - 1], 0x22);
  Free_Large_Block(whole);
  Free_Large_Block(a);
  Free_Large_Block(b);
}

// Threads taking and giving back blocks at once each get a block of their
// own at any moment.
TEST(large_buffers, threads_taking_and_freeing_blocks_never_share_one) {
  std::vector<std::thread> threads;
  std::vector<int> clashes(4, 0);
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([t, &clashes] {
      for (int round = 0; round < 20; ++round) {
        // Half pages and blocks of their own, the largest of them kept.
        const std::size_t bytes = round % 2 ? MB : 64 * MB;
        auto* block = static_cast<std::uint32_t*>(Allocate_Large_Block(bytes));
        const std::size_t words = bytes / sizeof(std::uint32_t);
        for (std::size_t k = 0; k < words; k += 1024) block[k] = static_cast<std::uint32_t>(t);
        for (std::size_t k = 0; k < words; k += 1024)
          if (block[k] != static_cast<std::uint32_t>(t)) ++clashes[static_cast<std::size_t>(t)];
        Free_Large_Block(block);
      }
    });
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(clashes, std::vector<int>(4, 0));
}

// A block given back on one thread serves the next request of its size on
// another, as the heap's own room of one thread served that thread only;
// once a command has ended (Return_Freed_Heap_Memory) the kept blocks are
// the system's again, and what comes next is a fresh block that works.
TEST(large_buffers, a_block_given_back_on_one_thread_serves_another_until_memory_is_returned) {
  void* given_back = nullptr;
  std::thread([&] {
    auto* block = static_cast<unsigned char*>(Allocate_Large_Block(3 * MB));
    std::memset(block, 0x5A, 3 * MB);
    given_back = block;
    Free_Large_Block(block);
  }).join();
  void* taken = nullptr;
  std::thread([&] { taken = Allocate_Large_Block(3 * MB); }).join();
  EXPECT_EQ(taken, given_back);
  Free_Large_Block(taken);

  platform::Return_Freed_Heap_Memory();
  // A range that is no longer mapped is one the system names as such.
  unsigned char resident = 0;
  errno = 0;
  EXPECT_EQ(::mincore(given_back, 4096, &resident), -1);
  EXPECT_EQ(errno, ENOMEM);
  auto* fresh = static_cast<unsigned char*>(Allocate_Large_Block(3 * MB));
  std::memset(fresh, 0x33, 3 * MB);
  EXPECT_EQ(fresh[3 * MB - 1], 0x33);
  Free_Large_Block(fresh);
}

}  // namespace

// Once the heap keeps freed memory, a buffer of a few megabytes comes from
// the heap and its room stays there after it is freed, for the next one;
// a far larger one is still a mapping of its own.
TEST(large_buffers, the_heap_keeps_freed_buffers_of_a_few_megabytes_for_the_next_one) {
  platform::Keep_Freed_Heap_Memory();
  const std::size_t mapped_before = mallinfo2().hblkhd;
  void* buffer = std::malloc(8 * MB);
  ASSERT_NE(buffer, nullptr);
  std::memset(buffer, 1, 8 * MB);
  EXPECT_EQ(mallinfo2().hblkhd, mapped_before);
  const std::size_t heap_with_buffer = mallinfo2().arena;
  std::free(buffer);
  EXPECT_EQ(mallinfo2().arena, heap_with_buffer);
  void* large = std::malloc(64 * MB);
  ASSERT_NE(large, nullptr);
  EXPECT_GE(mallinfo2().hblkhd, mapped_before + 64 * MB);
  std::free(large);
  EXPECT_EQ(mallinfo2().hblkhd, mapped_before);
}
