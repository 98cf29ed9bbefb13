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
bool keep_block(void* block) {
#ifdef MADV_FREE
  const std::size_t bytes = ::malloc_usable_size(block);
  if (bytes < Kept_Block_Bytes || bytes > largest_kept_block()) return false;
  advise_whole_pages(block, bytes, Page_Size(), MADV_FREE);
  void* older = nullptr;
  {
    const std::lock_guard lock(kept_mutex);
    older = kept_block;
    kept_block = block;
    kept_bytes = bytes;
  }
  std::free(older);
  return true;
#else
  (void)block;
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
  auto* base = static_cast<std::byte*>(std::aligned_alloc(Huge_Page_Bytes, Huge_Page_Bytes));
  if (base == nullptr) throw std::bad_alloc();
  try {
    all.pages.push_back({base, {true, false}});
  } catch (...) {
    std::free(base);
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
  std::free(empty);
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
}

void Return_Freed_Heap_Memory() { (void)malloc_trim(0); }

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
  void* block = std::aligned_alloc(Huge_Page_Bytes, rounded);
  if (block == nullptr) throw std::bad_alloc();
  Prefer_Huge_Pages(block, rounded);
  return block;
}

void Free_Large_Block(void* block) noexcept {
  if (block != nullptr && !give_back_half_page(block) && !keep_block(block)) std::free(block);
}

}  // namespace platform
