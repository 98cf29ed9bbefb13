#include "platform/large_buffers.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <new>

namespace platform {

namespace {

// The whole pages of `page` bytes inside [data, data + bytes), or, when
// `outward`, those the range touches; empty (first >= last) for none.
struct TPage_Range {
  std::uintptr_t first, last;
};
TPage_Range Page_Range(const void* data, std::size_t bytes, std::uintptr_t page, bool outward) {
  const std::uintptr_t begin = reinterpret_cast<std::uintptr_t>(data);
  if (outward) return {begin & ~(page - 1), (begin + bytes + page - 1) & ~(page - 1)};
  return {(begin + page - 1) & ~(page - 1), (begin + bytes) & ~(page - 1)};
}

std::uintptr_t Page_Size() { return static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE)); }

}  // namespace

void Prefer_Huge_Pages(void* data, std::size_t bytes) {
#ifdef MADV_HUGEPAGE
  const auto [first, last] = Page_Range(data, bytes, std::uintptr_t(2) << 20, false);
  if (data == nullptr || last <= first) return;
  ::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
#else
  (void)data;
  (void)bytes;
#endif
}

void Populate_Pages(void* data, std::size_t bytes) {
#ifdef MADV_POPULATE_WRITE
  const auto [first, last] = Page_Range(data, bytes, Page_Size(), false);
  if (data == nullptr || last <= first) return;
  ::madvise(reinterpret_cast<void*>(first), last - first, MADV_POPULATE_WRITE);
#else
  (void)data;
  (void)bytes;
#endif
}

void Populate_Mapped_File_Pages(const void* data, std::size_t bytes) {
#ifdef MADV_POPULATE_READ
  const auto [first, last] = Page_Range(data, bytes, Page_Size(), true);
  if (data == nullptr || last <= first) return;
  ::madvise(reinterpret_cast<void*>(first), last - first, MADV_POPULATE_READ);
#else
  (void)data;
  (void)bytes;
#endif
}

void Release_Mapped_File_Pages(const void* data, std::size_t bytes) {
  const auto [first, last] = Page_Range(data, bytes, Page_Size(), false);
  if (data == nullptr || last <= first) return;
  ::madvise(reinterpret_cast<void*>(first), last - first, MADV_DONTNEED);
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
