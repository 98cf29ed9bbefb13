#include "platform/large_buffers.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <new>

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

}  // namespace

void Prefer_Huge_Pages(void* data, std::size_t bytes) {
#ifdef MADV_HUGEPAGE
  advise_whole_pages(data, bytes, std::uintptr_t(2) << 20, MADV_HUGEPAGE);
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
  constexpr std::size_t huge_page = std::size_t(2) << 20;
  const std::size_t rounded = (bytes + huge_page - 1) & ~(huge_page - 1);
  if (rounded < bytes) throw std::bad_alloc();
  void* block = std::aligned_alloc(huge_page, rounded);
  if (block == nullptr) throw std::bad_alloc();
  Prefer_Huge_Pages(block, rounded);
  return block;
}

void Free_Large_Block(void* block) noexcept { std::free(block); }

}  // namespace platform
