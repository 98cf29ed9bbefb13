#include "platform/large_buffers.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <new>
#include <unordered_map>
#include <vector>

namespace platform {

namespace {

// Gives the system `advice` for the whole pages of `page` bytes inside
// [data, data + bytes); nothing when the range holds none.
void advise_whole_pages(const void* data, std::size_t bytes, std::uintptr_t page, int advice) {
  const std::uintptr_t begin = reinterpret_cast<std::uintptr_t>(data);
  const std::uintptr_t first = (begin + page - 1) & ~(page - 1), last = (begin + bytes) & ~(page - 1);
  if (data == nullptr || last <= first) return;
  ::madvise(reinterpret_cast<void*>(first), last - first, advice);
}

std::uintptr_t Page_Size() { return static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE)); }

constexpr std::size_t Huge_Page_Bytes = std::size_t(2) << 20;

// Large blocks are mappings of their own on huge-page boundaries, whichever
// thread asks. Taken from the heap, a worker thread's block came from that
// thread's arena, where the memory it gave back stayed for that thread
// alone: the three threads of a map's picture held 14 MB so. Blocks given
// back are kept, up to Kept_Free_Bytes in all, for the next request of
// their size on any thread, as the heap kept them for its own thread; the
// rest go back to the system, and so do the kept ones once a command ends.
constexpr std::size_t Kept_Free_Bytes = std::size_t(8) << 20;

struct TMapped_Blocks {
  std::mutex mutex;
  // The size of every block mapped here, in use or kept.
  std::unordered_map<void*, std::size_t> sizes;
  // Blocks given back and kept, newest last.
  std::vector<std::pair<void*, std::size_t>> kept;
  std::size_t kept_bytes = 0;
};

// Never destroyed: blocks may be given back by other objects' destructors
// at exit, in any order.
TMapped_Blocks& mapped_blocks() {
  static auto* blocks = new TMapped_Blocks;
  return *blocks;
}

// A fresh mapping of `bytes` (a multiple of the huge page) on a huge-page
// boundary; nullptr when the system has none.
void* map_fresh(std::size_t bytes) {
  const std::size_t span = bytes + Huge_Page_Bytes;
  void* raw = ::mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (raw == MAP_FAILED) return nullptr;
  const auto begin = reinterpret_cast<std::uintptr_t>(raw);
  const std::uintptr_t aligned = (begin + Huge_Page_Bytes - 1) & ~(Huge_Page_Bytes - 1);
  if (aligned > begin) ::munmap(raw, aligned - begin);
  const std::uintptr_t end = begin + span, used_end = aligned + bytes;
  if (end > used_end) ::munmap(reinterpret_cast<void*>(used_end), end - used_end);
  return reinterpret_cast<void*>(aligned);
}

// A block of at least `bytes` (a multiple of the huge page): a kept one of
// that size, else a fresh mapping. Raises std::bad_alloc.
void* map_block(std::size_t bytes) {
  TMapped_Blocks& all = mapped_blocks();
  {
    const std::lock_guard lock(all.mutex);
    for (std::size_t k = all.kept.size(); k-- > 0;)
      if (all.kept[k].second == bytes) {
        void* block = all.kept[k].first;
        all.kept.erase(all.kept.begin() + static_cast<std::ptrdiff_t>(k));
        all.kept_bytes -= bytes;
        return block;
      }
  }
  void* block = map_fresh(bytes);
  if (block == nullptr) throw std::bad_alloc();
  try {
    const std::lock_guard lock(all.mutex);
    all.sizes.emplace(block, bytes);
  } catch (...) {
    ::munmap(block, bytes);
    throw;
  }
  return block;
}

// The size of a block map_block gave; 0 for any other.
std::size_t mapped_size(void* block) {
  TMapped_Blocks& all = mapped_blocks();
  const std::lock_guard lock(all.mutex);
  const auto found = all.sizes.find(block);
  return found == all.sizes.end() ? 0 : found->second;
}

void unmap_block(void* block, std::size_t bytes) {
  {
    TMapped_Blocks& all = mapped_blocks();
    const std::lock_guard lock(all.mutex);
    all.sizes.erase(block);
  }
  ::munmap(block, bytes);
}

// Keeps a block map_block gave for the next request while the kept ones
// stay within Kept_Free_Bytes (the oldest make room), else unmaps it.
void release_block(void* block, std::size_t bytes) noexcept {
  std::vector<std::pair<void*, std::size_t>> dropped;
  {
    TMapped_Blocks& all = mapped_blocks();
    const std::lock_guard lock(all.mutex);
    if (bytes <= Kept_Free_Bytes) {
      while (all.kept_bytes + bytes > Kept_Free_Bytes) {
        dropped.push_back(all.kept.front());
        all.kept_bytes -= all.kept.front().second;
        all.kept.erase(all.kept.begin());
      }
      try {
        all.kept.emplace_back(block, bytes);
        all.kept_bytes += bytes;
        block = nullptr;
      } catch (const std::bad_alloc&) {
        // Not kept then: unmapped below.
      }
    }
  }
  for (const auto& [kept, size] : dropped) unmap_block(kept, size);
  if (block != nullptr) unmap_block(block, bytes);
}

// Unmaps every kept block.
void drop_kept_blocks() {
  std::vector<std::pair<void*, std::size_t>> dropped;
  {
    TMapped_Blocks& all = mapped_blocks();
    const std::lock_guard lock(all.mutex);
    dropped.swap(all.kept);
    all.kept_bytes = 0;
  }
  for (const auto& [kept, size] : dropped) unmap_block(kept, size);
}

// The last large block given back, kept for the next request it fits. A
// map's colour fill is built in a few hundred megabytes, freed once its
// plot file is written, and the picture of that file then reads the same
// triangles into a block of the same size: a kept block has its pages
// already, while fresh ones each cost the system a clearing, which on a
// virtual machine takes longer than the copy into them. The kept pages are
// marked free to reclaim, so memory that is needed elsewhere is not held.
// Below Kept_Block_Bytes the cost is small and the heap reuses memory
// itself; a block over an eighth of the machine's memory is not kept.
constexpr std::size_t Kept_Block_Bytes = std::size_t(64) << 20;
std::mutex kept_mutex;
void* kept_block = nullptr;
std::size_t kept_bytes = 0;

std::size_t largest_kept_block() {
  static const std::size_t largest = [] {
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    return pages > 0 ? static_cast<std::size_t>(pages) * static_cast<std::size_t>(Page_Size()) / 8 : std::size_t(0);
  }();
  return largest;
}

// The kept block when it holds `bytes` without wasting more than they take.
void* take_kept_block(std::size_t bytes) {
  if (bytes < Kept_Block_Bytes) return nullptr;
  const std::lock_guard lock(kept_mutex);
  if (kept_block == nullptr || kept_bytes < bytes || kept_bytes / 2 > bytes) return nullptr;
  void* block = kept_block;
  kept_block = nullptr;
  kept_bytes = 0;
  return block;
}

// Keeps a freed block in place of the one kept before, which is freed; false
// when the block is not one to keep.
bool keep_block(void* block, std::size_t bytes) {
#ifdef MADV_FREE
  if (bytes < Kept_Block_Bytes || bytes > largest_kept_block()) return false;
  advise_whole_pages(block, bytes, Page_Size(), MADV_FREE);
  void* older = nullptr;
  std::size_t older_bytes = 0;
  {
    const std::lock_guard lock(kept_mutex);
    older = kept_block;
    older_bytes = kept_bytes;
    kept_block = block;
    kept_bytes = bytes;
  }
  if (older != nullptr) unmap_block(older, older_bytes);
  return true;
#else
  (void)block;
  (void)bytes;
  return false;
#endif
}

// Blocks of at most half a huge page are taken two to a huge page. A block
// of a megabyte would otherwise have a huge page to itself, and a fault
// there clears the whole page: a tracing that keeps half a dozen such
// buffers had every second megabyte cleared for nothing, and clearing fresh
// memory is what costs most on a virtual machine. One emptied page is kept
// for the next such block; further ones are given back.
constexpr std::size_t Half_Page_Bytes = Huge_Page_Bytes / 2;

struct THalf_Page_Pages {
  struct TPage {
    std::byte* base;
    bool used[2];
  };
  std::mutex mutex;
  std::vector<TPage> pages;
};

// Never destroyed: blocks may be given back by other objects' destructors
// at exit, in any order.
THalf_Page_Pages& half_page_pages() {
  static auto* pages = new THalf_Page_Pages;
  return *pages;
}

void* take_half_page() {
  THalf_Page_Pages& all = half_page_pages();
  const std::lock_guard lock(all.mutex);
  for (THalf_Page_Pages::TPage& page : all.pages)
    for (int k = 0; k < 2; ++k)
      if (!page.used[k]) {
        page.used[k] = true;
        return page.base + k * Half_Page_Bytes;
      }
  auto* base = static_cast<std::byte*>(map_block(Huge_Page_Bytes));
  try {
    all.pages.push_back({base, {true, false}});
  } catch (...) {
    release_block(base, Huge_Page_Bytes);
    throw;
  }
  Prefer_Huge_Pages(base, Huge_Page_Bytes);
  return base;
}

// False when the block is not a half page.
bool give_back_half_page(void* block) {
  THalf_Page_Pages& all = half_page_pages();
  std::byte* empty = nullptr;
  {
    const std::lock_guard lock(all.mutex);
    const auto at = std::find_if(all.pages.begin(), all.pages.end(), [block](const THalf_Page_Pages::TPage& page) {
      return block == page.base || block == page.base + Half_Page_Bytes;
    });
    if (at == all.pages.end()) return false;
    at->used[block == at->base ? 0 : 1] = false;
    if (!at->used[0] && !at->used[1]) {
      const auto empties = std::count_if(all.pages.begin(), all.pages.end(), [](const THalf_Page_Pages::TPage& page) {
        return !page.used[0] && !page.used[1];
      });
      if (empties > 1) {
        empty = at->base;
        all.pages.erase(at);
      }
    }
  }
  if (empty != nullptr) release_block(empty, Huge_Page_Bytes);
  return true;
}

}  // namespace

void Keep_Freed_Heap_Memory() {
  // The figures set here also stop the heap's own adjustment of them, which
  // would only learn them after many blocks had been mapped and dropped.
  constexpr int Own_Mapping_Bytes = 32 << 20;
  constexpr int Free_Top_Bytes = 128 << 20;
  (void)mallopt(M_MMAP_THRESHOLD, Own_Mapping_Bytes);
  (void)mallopt(M_TRIM_THRESHOLD, Free_Top_Bytes);
  // One heap for every thread: a worker thread's own heap keeps what it
  // frees at its top for that thread alone, and no trimming hands it back
  // (the threads of a map and its picture left 6 MB so). The heap's cache
  // of small blocks per thread spares the threads each other's lock for
  // the frequent small allocations; large buffers are mappings of their
  // own (Allocate_Large_Block).
  (void)mallopt(M_ARENA_MAX, 1);
}

void Return_Freed_Heap_Memory() {
  drop_kept_blocks();
  (void)malloc_trim(0);
}

void Prefer_Huge_Pages(void* data, std::size_t bytes) {
#ifdef MADV_HUGEPAGE
  advise_whole_pages(data, bytes, Huge_Page_Bytes, MADV_HUGEPAGE);
#else
  (void)data;
  (void)bytes;
#endif
}

void Populate_Pages(void* data, std::size_t bytes) {
#ifdef MADV_POPULATE_WRITE
  advise_whole_pages(data, bytes, Page_Size(), MADV_POPULATE_WRITE);
#else
  (void)data;
  (void)bytes;
#endif
}

void Release_Mapped_File_Pages(const void* data, std::size_t bytes) {
  advise_whole_pages(data, bytes, Page_Size(), MADV_DONTNEED);
}

void* Allocate_Large_Block(std::size_t bytes) {
  if (bytes <= Half_Page_Bytes) return take_half_page();
  const std::size_t rounded = (bytes + Huge_Page_Bytes - 1) & ~(Huge_Page_Bytes - 1);
  if (rounded < bytes) throw std::bad_alloc();
  if (void* kept = take_kept_block(rounded)) return kept;
  void* block = map_block(rounded);
  Prefer_Huge_Pages(block, rounded);
  return block;
}

void Free_Large_Block(void* block) noexcept {
  if (block == nullptr || give_back_half_page(block)) return;
  const std::size_t bytes = mapped_size(block);
  if (bytes == 0 || keep_block(block, bytes)) return;
  release_block(block, bytes);
}

}  // namespace platform
